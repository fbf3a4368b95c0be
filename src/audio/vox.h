#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "platform/com/com.h"

class INIClass;
struct AudioStream;

// How a spoken line joins the speech queue.
enum SpeechType : int32_t {
    // Waits alone in the pending slot, pushed out by a more urgent line.
    SPEECH_STANDARD = 0,
    // Waits its turn in the queue of its priority.
    SPEECH_QUEUE = 1,
    // Cuts off the line being spoken and empties the queue.
    SPEECH_INTERRUPT = 2,
    // Goes first of everything waiting.
    SPEECH_QUEUED_INTERRUPT = 3,
};

enum SpeechPriority : int32_t {
    SPEECH_LOW = 0,
    SPEECH_NORMAL = 1,
    SPEECH_IMPORTANT = 2,
    // Never pushed out by the pending rule.
    SPEECH_CRITICAL = 3,
};

// Where a line stands in the queue.
enum SpeechState : int32_t {
    SPEECH_SPEAKING = 0,
    SPEECH_WAITING = 1,
    SPEECH_IDLE = 2,
};

class VoxClass;

// An entry of the speech queue.
struct SpeechItem {
    VoxClass* Line;
    int32_t Priority;
    int32_t Type;
};

// A line of the announcer, spoken in the voice of the player's side, and the
// speech queue that decides which line is spoken next. The queue reads no
// game state: the side comes through Set_Side. Main thread only.
class VoxClass {
public:
    static constexpr int32_t NAME_LENGTH = 39;
    static constexpr int32_t FILE_LENGTH = 8;
    // The quiet time after a line before the next starts (ms).
    static constexpr uint64_t LINE_GAP = 500;
    static constexpr uint64_t STREAM_TIME = 3000;

    // Save-game tags.
    static constexpr uint32_t SAVE_START = 0x566F7853;
    static constexpr uint32_t SAVE_ENTRY = 0x566F7849;
    static constexpr uint32_t SAVE_END = 0x566F7845;

    // Joins Voxs at the end, idle, NORMAL and STANDARD with no files; the name
    // is cut to NAME_LENGTH characters.
    explicit VoxClass(const char* name);
    // Leaves Voxs and every queue entry; later lines move down.
    ~VoxClass();
    VoxClass(const VoxClass&) = delete;
    VoxClass& operator=(const VoxClass&) = delete;

    // The line's own section: "Type" and "Priority" keywords (an empty or
    // unknown one keeps the value), "Russian" and "Allied" file names (the
    // first FILE_LENGTH characters; a name that is no bare file name leaves
    // the file empty). False when the section is missing.
    bool Read_INI(const INIClass& ini);

    char Name[NAME_LENGTH + 1];
    char Russian[FILE_LENGTH + 1];
    char Allied[FILE_LENGTH + 1];
    int32_t Priority;
    int32_t Type;
    int32_t State;

    // "DialogList": each value names a line (the first NAME_LENGTH
    // characters; empty values are skipped), made unless one of that name,
    // case ignored, exists, then reads its section. Run after Clear.
    static void Init(const INIClass& ini);
    // Ends the line being spoken, stops the speech stream, empties the queue
    // and deletes every line.
    static void Clear();

    // The index of the first line of that name (case ignored); -1 for a null
    // name or none.
    static int32_t From_Name(const char* name);
    // The line's name; "none" for an index outside the list.
    static const char* Name_Of(int32_t index);

    // Asks for line `index`; -1 for type or priority takes the line's own.
    static void Speak(int32_t index, int32_t type = -1, int32_t priority = -1);
    // Speak of the named line; nothing for a null or unknown name.
    static void Speak_Name(const char* name, int32_t type = -1, int32_t priority = -1);
    // Drops every waiting entry of the line; a line being spoken goes on.
    static void Cancel(int32_t index);
    // Drops every waiting entry; the line being spoken goes on.
    static void Clear_Queue();
    // Ends the line being spoken; with clear the queue is emptied too.
    static void Stop_Speaking(bool clear);
    // Runs the queue first; then whether a line plays or waits.
    static bool Is_Speaking();
    // The line is idle; true outside the list.
    static bool Is_Done(int32_t index);
    // 0 speaks the Allied files, anything else the Russian ones.
    static void Set_Side(int32_t side);
    static int32_t Side();
    // While blocked, Speak takes nothing; counted.
    static void Block_Speech();
    static void Unblock_Speech();
    // While paused, the queue starts nothing; counted, with the stream.
    static void Pause_Speech();
    static void Resume_Speech();
    // Ends the line being spoken, empties the queue, and ends every block
    // and pause.
    static void Reset_Speech();
    // Starts the next line when the stream is quiet and the gap has passed.
    static void Update();

    // The speech stream, named "VAZ Stream"; false when it cannot be made.
    static bool Init_Speech();
    static void Shutdown_Speech();
    // The taunt stream, named "Taunt Stream".
    static bool Init_Taunts();
    static void Shutdown_Taunts();
    // Low four bits the taunt (1 to 8), high four the country (0 to 8):
    // plays that country's taunt file; whether it started.
    static bool Play_Taunt(int32_t code);
    static void Stop_Taunt();
    static void Pause_Taunt();
    static void Resume_Taunt();
    // The taunt file of the code; false (and nothing written) for a code
    // outside the ranges.
    static bool Taunt_File(int32_t code, char* name, int32_t size);

    // A save game holds the start and end tags only; Load ends any speech
    // and queues the entries it finds between them.
    static HRESULT Save(IStream* stream);
    static HRESULT Load(IStream* stream);

    // The line being spoken (null for none), the streams, and the gap.
    static const VoxClass* Current();
    static AudioStream* Speech_Stream();
    static AudioStream* Taunt_Stream();
    static uint64_t Gap();
};

// The announcer's lines in the order of first appearance in "DialogList";
// the index is the line number Speak takes. Lines are owned.
extern DynamicVectorClass<VoxClass*> Voxs;
