/*
 * Keeps the announcer's lines and decides which is spoken next on one speech stream. Speak turns
 * an index into a line, Enqueue files it in Queue by type and priority, and Update takes the next
 * entry once the stream is quiet and the gap has passed. Update has to be called regularly, since
 * nothing here runs it when a sound ends. Init_Speech comes first: with no speech stream, Speak
 * and Update return at once. Taunts have a stream of their own and bypass the queue.
 */
#include "audio/vox.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>

#include "audio/audio_engine.h"
#include "audio/audio_stream.h"
#include "audio/audio_timing.h"
#include "foundation/text_ops.h"
#include "io/file/bare_name.h"
#include "io/text/ini.h"

DynamicVectorClass<VoxClass*> Voxs;

namespace {

using SpeechList = std::deque<SpeechItem>;

// One list per priority, LOW (0) to CRITICAL (3), so a priority serves directly as an index into
// Queued.
constexpr int32_t QUEUE_LISTS = SPEECH_CRITICAL + 1;

// The speech queue. Queued interrupts go first, then critical lines, then
// the one pending standard line, then the queue lists by priority.
struct SpeechQueue {
    SpeechList Interrupts;
    SpeechList Critical;
    std::optional<SpeechItem> Pending;
    SpeechList Queued[QUEUE_LISTS];
    // Not owned. It stays set after the sound has ended, until Update finds the gap over, so the
    // line still counts as speaking during the gap.
    VoxClass* Current = nullptr;
    // Milliseconds added to the stream's time before the next start. It is 0 until a first line
    // has started, and again after an interrupt.
    uint64_t Gap = 0;
    // Holds back Speak, while Update goes on starting lines that already wait.
    int32_t BlockCount = 0;
    int32_t PauseCount = 0;
    int32_t Side = 0;
    bool Ready = false;
    AudioStream* Speech = nullptr;
    AudioStream* Taunt = nullptr;
};
SpeechQueue Queue;

void Set_State(VoxClass* line, int32_t state)
{
    if (line != nullptr) {
        line->State = state;
    }
}

void Drop(const SpeechItem& item)
{
    Set_State(item.Line, SPEECH_IDLE);
}

// The lines are set idle before the entries go. Clearing the list alone would leave them WAITING,
// and Is_Done would go on returning false for them.
void Drop_All(SpeechList& list)
{
    for (const SpeechItem& item : list) {
        Drop(item);
    }
    list.clear();
}

void Drop_Pending()
{
    if (Queue.Pending) {
        Drop(*Queue.Pending);
        Queue.Pending.reset();
    }
}

void Empty_Queue()
{
    Drop_All(Queue.Interrupts);
    Drop_All(Queue.Critical);
    Drop_Pending();
    for (SpeechList& list : Queue.Queued) {
        Drop_All(list);
    }
}

bool Anything_Waits()
{
    if (!Queue.Interrupts.empty() || !Queue.Critical.empty() || Queue.Pending) {
        return true;
    }
    for (const SpeechList& list : Queue.Queued) {
        if (!list.empty()) {
            return true;
        }
    }
    return false;
}

// The current line becomes idle and none.
void End_Current()
{
    Set_State(Queue.Current, SPEECH_IDLE);
    Queue.Current = nullptr;
}

// Drops the line's entries from the list (all of them, or those the test
// picks).
template <class Pick>
void Remove_From(SpeechList& list, Pick pick)
{
    // erase returns the entry after the removed one, so the iterator steps on by itself only when
    // nothing was removed. Drop has to run before erase, which destroys the entry.
    for (auto it = list.begin(); it != list.end();) {
        if (pick(*it)) {
            Drop(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void Remove_Line(const VoxClass* line)
{
    const auto of_line = [line](const SpeechItem& item) { return item.Line == line; };
    Remove_From(Queue.Interrupts, of_line);
    Remove_From(Queue.Critical, of_line);
    if (Queue.Pending && Queue.Pending->Line == line) {
        Drop_Pending();
    }
    for (SpeechList& list : Queue.Queued) {
        Remove_From(list, of_line);
    }
}

// The type of the first entry of the line, searching the critical list, the
// pending slot, the queue lists from the top and the queued interrupts; -1
// for none.
int32_t Queued_Type(const VoxClass* line)
{
    const auto first_in = [line](const SpeechList& list) -> const SpeechItem* {
        for (const SpeechItem& item : list) {
            if (item.Line == line) {
                return &item;
            }
        }
        return nullptr;
    };
    if (const SpeechItem* item = first_in(Queue.Critical)) {
        return item->Type;
    }
    if (Queue.Pending && Queue.Pending->Line == line) {
        return Queue.Pending->Type;
    }
    for (int32_t priority = QUEUE_LISTS - 1; priority >= 0; --priority) {
        if (const SpeechItem* item = first_in(Queue.Queued[priority])) {
            return item->Type;
        }
    }
    if (const SpeechItem* item = first_in(Queue.Interrupts)) {
        return item->Type;
    }
    return -1;
}

// A SPEECH_QUEUE line of CRITICAL priority goes to the top queue list, not to Critical; that list
// takes STANDARD and INTERRUPT lines of that priority. Duplicates are not looked for here, as
// Speak does that beforehand.
void Enqueue(VoxClass* line, int32_t type, int32_t priority)
{
    const SpeechItem item{line, priority, type};
    // Set before filing, because the refusals below undo it through Drop.
    Set_State(line, SPEECH_WAITING);
    if (type == SPEECH_QUEUED_INTERRUPT) {
        Queue.Interrupts.push_back(item);
    } else if (type == SPEECH_QUEUE) {
        // A priority outside the lists names no queue.
        if (priority < 0 || priority >= QUEUE_LISTS) {
            Drop(item);
            return;
        }
        Queue.Queued[priority].push_back(item);
    } else if (priority == SPEECH_CRITICAL) {
        Queue.Critical.push_back(item);
    } else if (Queue.Interrupts.empty() && Queue.Critical.empty() &&
               (!Queue.Pending || Queue.Pending->Priority < priority)) {
        // The newcomer must outrank the pending line. With NORMAL (1) pending, another NORMAL is
        // dropped because 1 < 1 fails, while IMPORTANT (2) takes the slot. A waiting queued
        // interrupt or critical line also turns it away; entries in the queue lists do not.
        Drop_Pending();
        Queue.Pending = item;
    } else {
        Drop(item);
    }
}

std::optional<SpeechItem> Take_Next()
{
    const auto pop = [](SpeechList& list) {
        // Copied out first, since pop_front destroys the entry that front refers to.
        SpeechItem item = list.front();
        list.pop_front();
        return item;
    };
    if (!Queue.Interrupts.empty()) {
        // A pending standard line gives way for good when a more urgent one is taken, so it does
        // not follow late.
        Drop_Pending();
        return pop(Queue.Interrupts);
    }
    if (!Queue.Critical.empty()) {
        Drop_Pending();
        return pop(Queue.Critical);
    }
    if (Queue.Pending) {
        const SpeechItem item = *Queue.Pending;
        Queue.Pending.reset();
        return item;
    }
    // Served from CRITICAL down and in order of arrival within a list, so a LOW entry waits as
    // long as a higher list holds something.
    for (int32_t priority = QUEUE_LISTS - 1; priority >= 0; --priority) {
        if (!Queue.Queued[priority].empty()) {
            return pop(Queue.Queued[priority]);
        }
    }
    return std::nullopt;
}

// Speech and taunts share the voice levels and the speech fader, so both follow the same settings.
// A null result is passed on by the Init methods as false.
AudioStream* Make_Stream(const char* name)
{
    AudioStream* stream = AudioStream_Create(Audio_Get_Device(), VoxClass::STREAM_TIME);
    if (stream != nullptr) {
        AudioStream_Set_Name(stream, name);
        AudioStream_Set_Category(stream, Audio_Voice_Levels);
        AudioStream_Set_Fader(stream, Audio_Speech_Fader);
    }
    return stream;
}

// Takes the pointer by reference in order to null it: the other methods test for null to see
// whether there is a stream, and the Init methods then make a new one.
void Destroy_Stream(AudioStream*& stream)
{
    if (stream != nullptr) {
        AudioStream_Stop(stream);
        AudioStream_Destroy(stream);
        stream = nullptr;
    }
}

// Returns the position of the matching word, which is also its enum value. The word tables must
// therefore keep the order of SpeechType and SpeechPriority: "INTERRUPT" stands at index 2, which
// is SPEECH_INTERRUPT. A missing key gives empty text, which matches no word, so value comes back.
int32_t Keyword(const INIClass& ini, const char* section, const char* key, const char* const (&words)[4],
                int32_t value)
{
    char text[32];
    ini.Get_String(section, key, "", text, sizeof(text));
    for (int32_t i = 0; i < 4; ++i) {
        if (text_ops::Equal(text, words[i], true)) {
            return i;
        }
    }
    return value;
}

void Read_File_Name(const INIClass& ini, const char* section, const char* key, char (&name)[VoxClass::FILE_LENGTH + 1])
{
    char text[VoxClass::FILE_LENGTH + 1];
    // The present name is passed as the default, so a missing key keeps it.
    ini.Get_String(section, key, name, text, sizeof(text));
    // The name becomes a file name: one that could leave the data folders is
    // refused.
    if (!Is_Bare_File_Name(text, VoxClass::FILE_LENGTH)) {
        text[0] = '\0';
    }
    std::memcpy(name, text, sizeof(name));
}

void Copy_Name(char* out, const char* name, size_t size)
{
    std::snprintf(out, size, "%s", name != nullptr ? name : "");
}

// Puts the word together low byte first, so a save does not depend on the byte order of the
// machine. A short read becomes E_FAIL even if the stream reports success, and value is then left
// as it was.
HRESULT Read_Word(IStream* stream, uint32_t& value)
{
    uint8_t bytes[4];
    uint32_t done = 0;
    const HRESULT result = stream->Read(bytes, sizeof(bytes), &done);
    if (FAILED(result)) {
        return result;
    }
    if (done != sizeof(bytes)) {
        return E_FAIL;
    }
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return S_OK;
}

// The mirror of Read_Word: SAVE_START, 0x566F7853, goes out as the bytes 53 78 6F 56.
HRESULT Write_Word(IStream* stream, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    uint32_t done = 0;
    const HRESULT result = stream->Write(bytes, sizeof(bytes), &done);
    if (FAILED(result)) {
        return result;
    }
    return done == sizeof(bytes) ? S_OK : E_FAIL;
}

constexpr const char* TYPE_WORDS[4] = {"STANDARD", "QUEUE", "INTERRUPT", "QUEUED_INTERRUPT"};
constexpr const char* PRIORITY_WORDS[4] = {"LOW", "NORMAL", "IMPORTANT", "CRITICAL"};

// The position is the country number of a taunt code, so reordering the patterns would change what
// existing codes play.
constexpr const char* TAUNT_PATTERNS[9] = {
    "taunts\\tauam%02i.wav", "taunts\\tauko%02i.wav", "taunts\\taufr%02i.wav",
    "taunts\\tauge%02i.wav", "taunts\\taubr%02i.wav", "taunts\\tauli%02i.wav",
    "taunts\\tauir%02i.wav", "taunts\\taucu%02i.wav", "taunts\\tauru%02i.wav",
};
constexpr int32_t TAUNTS = 8;

}  // namespace

VoxClass::VoxClass(const char* name)
    : Name{}
    , Russian{}
    , Allied{}
    , Priority(SPEECH_NORMAL)
    , Type(SPEECH_STANDARD)
    , State(SPEECH_IDLE)
{
    Copy_Name(Name, name, sizeof(Name));
    Voxs.Add(this);
}

VoxClass::~VoxClass()
{
    // Queue entries hold bare pointers to the line, so they must go before its memory does. The
    // same holds for Current below; the stream itself is not stopped here.
    Remove_Line(this);
    if (Queue.Current == this) {
        Queue.Current = nullptr;
    }
    Voxs.Delete_Item(this);
}

bool VoxClass::Read_INI(const INIClass& ini)
{
    if (ini.Find_Section(Name) == nullptr) {
        return false;
    }
    Type = Keyword(ini, Name, "Type", TYPE_WORDS, Type);
    Priority = Keyword(ini, Name, "Priority", PRIORITY_WORDS, Priority);
    Read_File_Name(ini, Name, "Russian", Russian);
    Read_File_Name(ini, Name, "Allied", Allied);
    return true;
}

void VoxClass::Init(const INIClass& ini)
{
    static constexpr const char* LIST = "DialogList";
    const int32_t count = ini.Entry_Count(LIST);
    for (int32_t i = 0; i < count; ++i) {
        char name[NAME_LENGTH + 1];
        if (ini.Get_String(LIST, ini.Get_Entry(LIST, i), "", name, sizeof(name)) == 0) {
            continue;
        }
        // A name listed twice finds the line made the first time and reads its section again, so
        // it takes up one index and not two.
        const int32_t index = From_Name(name);
        VoxClass* line = index >= 0 ? Voxs[index] : new VoxClass(name);
        line->Read_INI(ini);
    }
}

void VoxClass::Clear()
{
    Stop_Speaking(true);
    // The destructor takes the line out of Voxs, which is what ends this loop. Deleting from the
    // end leaves no later lines to move down.
    while (Voxs.Count() > 0) {
        delete Voxs[Voxs.Count() - 1];
    }
    Voxs.Clear();
}

int32_t VoxClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Voxs.Count(); ++i) {
        if (text_ops::Equal(Voxs[i]->Name, name, true)) {
            return i;
        }
    }
    return -1;
}

const char* VoxClass::Name_Of(int32_t index)
{
    return index >= 0 && index < Voxs.Count() ? Voxs[index]->Name : "none";
}

void VoxClass::Speak(int32_t index, int32_t type, int32_t priority)
{
    if (Queue.Speech == nullptr || index < 0 || index >= Voxs.Count() || Queue.BlockCount > 0) {
        return;
    }
    VoxClass* line = Voxs[index];
    // Asking for the line being spoken does nothing, even as an interrupt, so repeated requests do
    // not restart it.
    if (line == Queue.Current) {
        return;
    }
    if (type == -1) {
        type = line->Type;
    }
    if (priority == -1) {
        priority = line->Priority;
    }
    // With no current line an interrupt clears nothing and is filed by its priority like a
    // standard line. Otherwise the gap is zeroed as well, or Update below would hold the new line
    // back for up to LINE_GAP.
    if (Queue.Current != nullptr && type == SPEECH_INTERRUPT) {
        End_Current();
        AudioStream_Stop(Queue.Speech);
        Empty_Queue();
        Queue.Gap = 0;
    }
    // A repeated request is ignored while the first entry found for the line has the same type;
    // with another type the line can wait in two places.
    if (Queued_Type(line) != type) {
        Enqueue(line, type, priority);
    }
    Update();
}

void VoxClass::Speak_Name(const char* name, int32_t type, int32_t priority)
{
    const int32_t index = From_Name(name);
    if (index >= 0) {
        Speak(index, type, priority);
    }
}

void VoxClass::Cancel(int32_t index)
{
    if (index >= 0 && index < Voxs.Count()) {
        Remove_Line(Voxs[index]);
    }
}

void VoxClass::Clear_Queue()
{
    if (Queue.Ready) {
        Empty_Queue();
    }
}

// The gap is kept, so a line requested right after a stop still has to wait it out.
void VoxClass::Stop_Speaking(bool clear)
{
    End_Current();
    if (Queue.Speech != nullptr) {
        AudioStream_Stop(Queue.Speech);
    }
    if (clear) {
        Empty_Queue();
    }
}

// Waiting entries count as speaking, so this stays true while speech is paused with lines in the
// queue.
bool VoxClass::Is_Speaking()
{
    Update();
    if (Queue.Speech == nullptr) {
        return false;
    }
    return AudioStream_Is_Playing(Queue.Speech) || Anything_Waits();
}

bool VoxClass::Is_Done(int32_t index)
{
    return index < 0 || index >= Voxs.Count() || Voxs[index]->State == SPEECH_IDLE;
}

void VoxClass::Set_Side(int32_t side)
{
    Queue.Side = side;
}

int32_t VoxClass::Side()
{
    return Queue.Side;
}

void VoxClass::Block_Speech()
{
    ++Queue.BlockCount;
}

void VoxClass::Unblock_Speech()
{
    if (Queue.BlockCount > 0) {
        --Queue.BlockCount;
    }
}

void VoxClass::Pause_Speech()
{
    if (Queue.Speech != nullptr) {
        AudioStream_Pause(Queue.Speech);
    }
    ++Queue.PauseCount;
}

void VoxClass::Resume_Speech()
{
    // Ignoring an extra resume keeps the count from going negative, which Update would take for a
    // pause because it tests for != 0.
    if (Queue.PauseCount == 0) {
        return;
    }
    if (Queue.Speech != nullptr) {
        AudioStream_Resume(Queue.Speech);
    }
    --Queue.PauseCount;
}

void VoxClass::Reset_Speech()
{
    // The stream's own pauses end with the queue's, or the next line would
    // start on a paused stream.
    while (Queue.PauseCount > 0) {
        Resume_Speech();
    }
    Stop_Speaking(true);
    Queue.BlockCount = 0;
}

void VoxClass::Update()
{
    AudioStream* stream = Queue.Speech;
    // If the stream's time is 10000 and the gap 500, nothing starts before the clock reads 10500.
    // The entries stay queued until a later call.
    if (QuietMode || !Audio_Is_Available() || stream == nullptr || AudioStream_Is_Playing(stream) ||
        Audio_Clock() < AudioStream_Time(stream) + Queue.Gap || Queue.PauseCount != 0) {
        return;
    }
    End_Current();
    const std::optional<SpeechItem> next = Take_Next();
    if (!next) {
        return;
    }
    VoxClass* line = next->Line;
    line->State = SPEECH_IDLE;
    const char* base = Queue.Side != 0 ? line->Russian : line->Allied;
    // The entry has already left the queue, so a line with no file for this side is passed over
    // silently and the next call takes the following one.
    if (base[0] == '\0') {
        return;
    }
    // Eight characters, ".WAV" and the closing zero need 13 of these 16 bytes.
    char file[FILE_LENGTH + 8];
    std::snprintf(file, sizeof(file), "%s.WAV", base);
    // Gap and Current change only when the stream accepts the file. On failure the line stays
    // idle, and the next call tries the next entry.
    if (AudioStream_Play(stream, file, true)) {
        Queue.Gap = LINE_GAP;
        Queue.Current = line;
        line->State = SPEECH_SPEAKING;
    }
}

bool VoxClass::Init_Speech()
{
    Queue.PauseCount = 0;
    Queue.BlockCount = 0;
    Queue.Current = nullptr;
    Empty_Queue();
    Queue.Gap = 0;
    Queue.Ready = true;
    // A repeated call resets the queue but keeps the stream it already has.
    if (Queue.Speech == nullptr) {
        Queue.Speech = Make_Stream("VAZ Stream");
    }
    return Queue.Speech != nullptr;
}

void VoxClass::Shutdown_Speech()
{
    End_Current();
    Empty_Queue();
    Queue.Ready = false;
    Destroy_Stream(Queue.Speech);
}

bool VoxClass::Init_Taunts()
{
    if (Queue.Taunt == nullptr) {
        Queue.Taunt = Make_Stream("Taunt Stream");
    }
    return Queue.Taunt != nullptr;
}

void VoxClass::Shutdown_Taunts()
{
    Destroy_Stream(Queue.Taunt);
}

bool VoxClass::Taunt_File(int32_t code, char* name, int32_t size)
{
    // Code 0x23 is taunt 3 of country 2, "taunts\\taufr03.wav". Bits above the low eight are
    // ignored, so 0x123 gives the same file.
    const int32_t taunt = code & 0xF;
    const int32_t country = (code >> 4) & 0xF;
    if (taunt < 1 || taunt > TAUNTS || country >= int32_t(std::size(TAUNT_PATTERNS)) || name == nullptr ||
        size <= 0) {
        return false;
    }
    std::snprintf(name, size_t(size), TAUNT_PATTERNS[country], taunt);
    return true;
}

bool VoxClass::Play_Taunt(int32_t code)
{
    char file[32];
    if (Queue.Taunt == nullptr || !Taunt_File(code, file, sizeof(file))) {
        return false;
    }
    return AudioStream_Play(Queue.Taunt, file, false);
}

void VoxClass::Stop_Taunt()
{
    if (Queue.Taunt != nullptr) {
        AudioStream_Stop(Queue.Taunt);
    }
}

void VoxClass::Pause_Taunt()
{
    if (Queue.Taunt != nullptr) {
        AudioStream_Pause(Queue.Taunt);
    }
}

void VoxClass::Resume_Taunt()
{
    if (Queue.Taunt != nullptr) {
        AudioStream_Resume(Queue.Taunt);
    }
}

HRESULT VoxClass::Save(IStream* stream)
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    // A start tag followed directly by the end tag is a record with no entries, which Load
    // accepts.
    const HRESULT result = Write_Word(stream, SAVE_START);
    return FAILED(result) ? result : Write_Word(stream, SAVE_END);
}

HRESULT VoxClass::Load(IStream* stream)
{
    // Comes before the checks, so speech ends and the queue is emptied even when the load then
    // fails.
    Stop_Speaking(true);
    if (stream == nullptr) {
        return E_POINTER;
    }
    uint32_t tag = 0;
    HRESULT result = Read_Word(stream, tag);
    if (FAILED(result)) {
        return result;
    }
    // Anything else is no speech record: what follows cannot be read.
    if (tag != SAVE_START) {
        return E_FAIL;
    }
    for (;;) {
        result = Read_Word(stream, tag);
        if (FAILED(result)) {
            return result;
        }
        if (tag == SAVE_END) {
            return S_OK;
        }
        if (tag != SAVE_ENTRY) {
            return E_FAIL;
        }
        // Index, type and priority, in that order. They are read even for an entry that is then
        // skipped, so that the next read lands on a tag.
        uint32_t fields[3];
        for (uint32_t& field : fields) {
            result = Read_Word(stream, field);
            if (FAILED(result)) {
                return result;
            }
        }
        const int32_t index = int32_t(fields[0]);
        if (Queue.Speech != nullptr && index >= 0 && index < Voxs.Count()) {
            // Goes past Speak, so a block does not apply, and nothing starts until Update runs.
            // Entries queued before a later error stay queued.
            Enqueue(Voxs[index], int32_t(fields[1]), int32_t(fields[2]));
        }
    }
}

const VoxClass* VoxClass::Current()
{
    return Queue.Current;
}

AudioStream* VoxClass::Speech_Stream()
{
    return Queue.Speech;
}

AudioStream* VoxClass::Taunt_Stream()
{
    return Queue.Taunt;
}

uint64_t VoxClass::Gap()
{
    return Queue.Gap;
}
