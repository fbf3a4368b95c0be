/*
 * Turns sound-effect settings given as text and numbers into event definitions held in one shared
 * list, AudioEvents.Definitions. Keywords become priorities or flag bits through tables, and a
 * definition is found or made by name, ignoring case, then filled in by the adders and setters.
 * Most setters store what they are given, so AudioEventDef_Validate has to run last, once samples,
 * counts, delays and pitch shifts are in place. Lookups and most getters depend on
 * AudioEvents.Initialised and give null or a neutral value while it is off.
 */
#include "audio/audio_event_def.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/audio_engine.h"
#include "audio/audio_event_state.h"
#include "audio/sample_bank.h"
#include "foundation/text_ops.h"

// The closing entry carries 2 because an unknown keyword resolves to that entry, which makes
// NORMAL the fallback.
const AudioEventKeyword AudioEventPriority[] = {
    {"LOWEST", 0}, {"LOW", 1}, {"NORMAL", 2}, {"HIGH", 3}, {"CRITICAL", 4}, {nullptr, 2},
};

const AudioEventKeyword AudioEventControl[] = {
    {"ALL", AUDIO_CONTROL_ALL},
    {"LOOP", AUDIO_CONTROL_LOOP},
    {"RANDOM", AUDIO_CONTROL_RANDOM},
    {"PREDELAY", AUDIO_CONTROL_PREDELAY},
    {"INTERRUPT", AUDIO_CONTROL_INTERRUPT},
    {"ATTACK", AUDIO_CONTROL_ATTACK},
    {"DECAY", AUDIO_CONTROL_DECAY},
    {"AMBIENT", AUDIO_CONTROL_AMBIENT},
    {nullptr, 0},
};

// NORMAL has the value 0, the same as the closing entry, so a caller tells a match from a miss by
// the entry's Keyword, not its Value.
const AudioEventKeyword AudioEventType[] = {
    {"AMBIENT", AUDIO_TYPE_AMBIENT},     {"VIOLENT", AUDIO_TYPE_VIOLENT},     {"MOVEMENT", AUDIO_TYPE_MOVEMENT},
    {"QUIET", AUDIO_TYPE_QUIET},         {"LOUD", AUDIO_TYPE_LOUD},           {"GLOBAL", AUDIO_TYPE_GLOBAL},
    {"SCREEN", AUDIO_TYPE_SCREEN},       {"LOCAL", AUDIO_TYPE_LOCAL},         {"PLAYER", AUDIO_TYPE_PLAYER},
    {"NORMAL", AUDIO_TYPE_NORMAL},       {"GUN_SHY", AUDIO_TYPE_GUN_SHY},     {"NOISE_SHY", AUDIO_TYPE_NOISE_SHY},
    {"UNSHROUD", AUDIO_TYPE_UNSHROUD},   {"SHROUD", AUDIO_TYPE_SHROUD},       {nullptr, 0},
};

namespace {

// Never returns null: an unknown or null keyword walks to the closing entry, whose Value serves as
// the default. A table without that entry would be read past its end.
const AudioEventKeyword* Find_Keyword(const AudioEventKeyword* table, const char* keyword)
{
    for (; table->Keyword != nullptr; ++table) {
        if (keyword != nullptr && text_ops::Equal(table->Keyword, keyword, true)) {
            return table;
        }
    }
    return table;
}

// The record comes from a plain new, which leaves its numeric fields unset, so a field added to
// AudioEventDef needs a starting value here too.
void Set_Defaults(AudioEventDef* def, const char* name)
{
    AudioNode_Init(&def->Node);
    def->Enabled = 1;
    def->Control = 0;
    def->Type = AUDIO_TYPE_SCREEN;
    AudioLevel_Init(&def->Volume, 16384);
    def->Priority = 2;
    def->ActiveCount = 0;
    def->Limit = 3;
    def->LoopCount = 0;
    def->Range = 10;
    def->MinVolume = 0.2f;
    def->DelayMin = def->DelayMax = 0;
    def->PitchShiftMin = def->PitchShiftMax = 0;
    def->VolumeShift = 0;
    // Zeroing the whole array first supplies the terminator, as the copy below takes at most 31
    // characters.
    std::memset(def->Name, 0, sizeof(def->Name));
    std::memcpy(def->Name, name, std::min<size_t>(std::strlen(name), AUDIO_EVENT_NAME_LENGTH - 1));
    AudioList_Init(&def->Loudness);
    def->LoudnessStamp = 0;
    def->BucketStamp = 0;
    def->BucketPriority = 0;
    AudioNode_Init(&def->BucketNode);
    def->BucketVolume = 0;
    std::memset(def->Samples, 0, sizeof(def->Samples));
    def->SampleCount = 0;
    def->AttackCount = 0;
    def->DecayCount = 0;
}

}  // namespace

bool AudioEvent_Parse_Priority(const char* keyword, int32_t& value)
{
    const AudioEventKeyword* entry = Find_Keyword(AudioEventPriority, keyword);
    value = int32_t(entry->Value);
    return entry->Keyword != nullptr;
}

bool AudioEvent_Parse_Control(uint32_t& flags, const char* keyword)
{
    const AudioEventKeyword* entry = Find_Keyword(AudioEventControl, keyword);
    // A miss ORs in 0, which leaves flags as they were.
    flags |= entry->Value;
    return entry->Keyword != nullptr;
}

bool AudioEvent_Parse_Type(uint32_t& flags, const char* keyword)
{
    const AudioEventKeyword* entry = Find_Keyword(AudioEventType, keyword);
    if (entry->Keyword == nullptr) {
        return false;
    }
    // Clear before set: flags 0x0020 (SCREEN) with LOCAL drops to 0, then becomes 0x0040. PLAYER,
    // 0x0080, has no bit of 0x0060 and leaves SCREEN in place.
    if ((entry->Value & 0x0060) != 0) {
        flags &= ~0x0060u;
    }
    if ((entry->Value & 0x0C00) != 0) {
        flags &= ~0x0C00u;
    }
    flags |= entry->Value;
    return true;
}

// Walks the list from its head and compares the name as given, without cutting it to the stored
// length; AudioEventDef_Find_Or_Create passes in its cut copy.
AudioEventDef* AudioEventDef_Find(const char* name)
{
    if (!AudioEvents.Initialised || name == nullptr) {
        return nullptr;
    }
    for (AudioNode* node = AudioList_First(&AudioEvents.Definitions); node != nullptr; node = AudioList_Next(node)) {
        auto* def = Audio_Record<AudioEventDef>(node);
        if (text_ops::Equal(def->Name, name, true)) {
            return def;
        }
    }
    return nullptr;
}

AudioEventDef* AudioEventDef_Find_Or_Create(const char* name)
{
    if (!AudioEvents.Initialised || name == nullptr) {
        return nullptr;
    }
    // Names are kept cut to their 31 characters, so a long name finds the
    // definition it made.
    char cut[AUDIO_EVENT_NAME_LENGTH] = {};
    std::memcpy(cut, name, std::min<size_t>(std::strlen(name), AUDIO_EVENT_NAME_LENGTH - 1));
    if (AudioEventDef* def = AudioEventDef_Find(cut)) {
        return def;
    }
    auto* def = new AudioEventDef;
    Set_Defaults(def, cut);
    AudioList_Add_Tail(&AudioEvents.Definitions, &def->Node);
    return def;
}

bool AudioEventDef_Add_Sample(AudioEventDef* def, const char* name)
{
    // Tested before anything else, so a full definition reports false even when the name is null
    // or the bank is absent.
    if (def->SampleCount >= AUDIO_EVENT_MAX_SAMPLES) {
        return false;
    }
    if (!AudioEvents.Initialised || AudioEvents.Bank == nullptr || name == nullptr) {
        // True here means there was room, not that a sample was added.
        return true;
    }
    // Strips any run of the two marks, so "$#shot" is looked up as "shot".
    while (*name == '$' || *name == '#') {
        ++name;
    }
    const int32_t index = SampleBank_Find(AudioEvents.Bank, name);
    if (index < 0) {
        char line[96];
        std::snprintf(line, sizeof(line), "Missing sample %s", name);
        Audio_Log(line);
        // One missing sample disables the whole definition, and AudioEvent_Create then gives null
        // for it. Later samples are still added, but Enabled stays 0.
        def->Enabled = 0;
        return true;
    }
    def->Samples[def->SampleCount++] = index;
    return true;
}

void AudioEventDef_Set_Volume(AudioEventDef* def, int32_t volume)
{
    AudioLevel_Init(&def->Volume, std::clamp(volume, 0, 16384));
}

// Replaces all control flags, then brings the counts into line. With ATTACK, a count of 3 set
// earlier stays 3 and a count of 0 becomes 1; without it the count drops to 0. A count set after
// this call is not checked against the flags.
void AudioEventDef_Set_Control(AudioEventDef* def, uint32_t flags)
{
    def->Control = flags;
    if ((flags & AUDIO_CONTROL_ATTACK) == 0) {
        def->AttackCount = 0;
    } else if (def->AttackCount == 0) {
        def->AttackCount = 1;
    }
    if ((flags & AUDIO_CONTROL_DECAY) == 0) {
        def->DecayCount = 0;
    } else if (def->DecayCount == 0) {
        def->DecayCount = 1;
    }
}

// Stored unchecked; AudioEventDef_Validate later fits both counts to the samples.
void AudioEventDef_Set_Attack(AudioEventDef* def, int32_t count) { def->AttackCount = count; }
void AudioEventDef_Set_Decay(AudioEventDef* def, int32_t count) { def->DecayCount = count; }
// Priority, type, limit, range, minimum volume and loop count are kept exactly as given, since
// AudioEventDef_Validate does not look at them.
void AudioEventDef_Set_Priority(AudioEventDef* def, int32_t priority) { def->Priority = priority; }
void AudioEventDef_Set_Type(AudioEventDef* def, uint32_t flags) { def->Type = flags; }
void AudioEventDef_Set_Limit(AudioEventDef* def, int32_t limit) { def->Limit = limit; }
void AudioEventDef_Set_Range(AudioEventDef* def, int32_t range) { def->Range = range; }
void AudioEventDef_Set_Min_Volume(AudioEventDef* def, float volume) { def->MinVolume = volume; }
void AudioEventDef_Set_Loop(AudioEventDef* def, int32_t count) { def->LoopCount = count; }

// A reversed or negative pair is accepted here and put right by AudioEventDef_Validate.
void AudioEventDef_Set_Delay(AudioEventDef* def, int32_t min, int32_t max)
{
    def->DelayMin = min;
    def->DelayMax = max;
}

void AudioEventDef_Set_Frequency_Shift(AudioEventDef* def, int32_t min, int32_t max)
{
    def->PitchShiftMin = min;
    def->PitchShiftMax = max;
}

void AudioEventDef_Set_Volume_Shift(AudioEventDef* def, int32_t percent)
{
    def->VolumeShift = std::clamp(percent, 0, 100);
}

// Works out corrected values in locals first, so the log line can show old and new side by side. A
// second call with nothing altered in between finds no difference, logs nothing and returns false.
bool AudioEventDef_Validate(AudioEventDef* def)
{
    const int32_t n = def->SampleCount;
    const int32_t attack = std::clamp(def->AttackCount, 0, n);
    // Attack has first claim on the samples: with 5 samples, attack 4 and decay 3 become 4 and 1.
    // With no samples both become 0, so samples must be added first.
    const int32_t decay = std::clamp(def->DecayCount, 0, n - attack);
    int32_t delay_min = std::max(def->DelayMin, 0);
    int32_t delay_max = std::max(def->DelayMax, 0);
    // Swapped after the clamp: 50,-5 becomes 50,0 and then 0,50.
    if (delay_min > delay_max) {
        std::swap(delay_min, delay_max);
    }
    // The rate is 100 + the shift percent: keep it above 0.
    int32_t pitch_min = std::max(def->PitchShiftMin, -99);
    // Only the low end is bounded: a pair of -150,20 becomes -99,20, a rate of 1 to 120 percent.
    int32_t pitch_max = std::max(def->PitchShiftMax, -99);
    if (pitch_min > pitch_max) {
        std::swap(pitch_min, pitch_max);
    }
    const bool changed = attack != def->AttackCount || decay != def->DecayCount || delay_min != def->DelayMin ||
                         delay_max != def->DelayMax || pitch_min != def->PitchShiftMin ||
                         pitch_max != def->PitchShiftMax;
    if (changed) {
        char line[160];
        std::snprintf(line, sizeof(line),
                      "Sound %s: attack %d decay %d delay %d,%d pitch %d,%d corrected to %d %d %d,%d %d,%d", def->Name,
                      def->AttackCount, def->DecayCount, def->DelayMin, def->DelayMax, def->PitchShiftMin,
                      def->PitchShiftMax, attack, decay, delay_min, delay_max, pitch_min, pitch_max);
        Audio_Log(line);
        def->AttackCount = attack;
        def->DecayCount = decay;
        def->DelayMin = delay_min;
        def->DelayMax = delay_max;
        def->PitchShiftMin = pitch_min;
        def->PitchShiftMax = pitch_max;
    }
    return changed;
}

// Both conditions count: a LoopCount of 0 without LOOP is not endless. A null definition gives
// false.
bool AudioEventDef_Is_Endless(const AudioEventDef* def)
{
    return def != nullptr && (def->Control & AUDIO_CONTROL_LOOP) != 0 && def->LoopCount == 0;
}

int32_t AudioEventDef_Range(const AudioEventDef* def)
{
    // Initialised is tested first, so def is not read while the system is down.
    return AudioEvents.Initialised && def != nullptr ? def->Range : 0;
}

float AudioEventDef_Min_Volume(const AudioEventDef* def)
{
    return AudioEvents.Initialised && def != nullptr ? def->MinVolume : 0.0f;
}

uint32_t AudioEventDef_Type(const AudioEventDef* def)
{
    return AudioEvents.Initialised && def != nullptr ? def->Type : 0;
}

const char* AudioEventDef_Name(const AudioEventDef* def)
{
    // Points into the definition's own Name array, so the text lasts only as long as the
    // definition; the fallback is a literal, and the result is never null.
    return AudioEvents.Initialised && def != nullptr ? def->Name : "no events";
}
