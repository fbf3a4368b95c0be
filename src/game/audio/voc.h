#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "audio/audio_handle.h"
#include "platform/com/com.h"

// A sound effect of the game: a named entry of the sound list, played by its
// index in Vocs. The definition it plays belongs to the audio engine; a sound
// made while no engine is available has none, and answers to the name it was
// made with.
class VocClass {
public:
    // The name of a sound without a definition or a name.
    static constexpr const char* INVALID_NAME = "Invalid Voc";
    static constexpr int32_t NAME_LENGTH = 31;

    // Joins Vocs at the end; the name is cut to NAME_LENGTH characters.
    explicit VocClass(const char* name);
    // Leaves Vocs; later entries move down. The definition is not freed.
    ~VocClass();
    VocClass(const VocClass&) = delete;
    VocClass& operator=(const VocClass&) = delete;

    // The definition's name when there is one, else the name it was made
    // with (INVALID_NAME for a null or empty one): sound numbers never
    // depend on whether a sound device opened.
    const char* Name() const;

    // SOUND.INI: the static-sound pool, "Defaults", then each "SoundList"
    // value (at most NAME_LENGTH characters, empty ones skipped) makes a
    // sound unless one of that name, letters folded, exists, and reads its
    // own section. Vocs thus holds the names in order of first appearance.
    // Run after Clear.
    static void Init(const GameINIClass& ini);
    // Deletes every sound, ends the static sounds and frees their pool.
    static void Clear();

    // Index of the first sound of that name (letters folded); -1 for a null
    // name or no match.
    static int32_t From_Name(const char* name);
    // The sound itself; null for a null name, "<none>" or no match.
    struct SoundForm {};
    static constexpr SoundForm SOUND{};
    static VocClass* From_Name(const char* name, SoundForm);
    // Its index in Vocs, -1 when absent.
    static int32_t Index_Of(const VocClass* sound);
    // The name of sound `index`; "<none>" outside the registry.
    static const char* Name_Of(int32_t index);

    // A pan of 0 (left) .. 8192 (centre) .. 16384 (right), and a volume of
    // 0.0 .. 1.0 (more plays at full level): distinct types so that callers
    // cannot swap them.
    struct Pan {
        constexpr explicit Pan(int32_t value = 8192) : Value(value) {}
        int32_t Value;
    };
    struct Volume {
        constexpr explicit Volume(float value = 1.0f) : Value(value) {}
        float Value;
    };

    // Reads the sound's own section into its definition; false without a
    // definition or a section.
    bool Read_INI(const GameINIClass& ini);

    // Sound `index` without a position. With a handle, an instance of
    // another sound that it holds ends, and the handle is attached to what
    // plays (or nothing) and the definition. An index outside the registry
    // plays nothing.
    static AudioEvent* Play(int32_t index, Pan pan = Pan(), Volume volume = Volume(), AudioHandle* handle = nullptr);
    // Sound `index` at a map coordinate, its volume and pan by Volume_At;
    // out of earshot a held instance ends and nothing plays.
    static AudioEvent* Play_At(int32_t index, const Coordinate& coord, AudioHandle& handle);
    // The sound a handle holds re-evaluated for a position that may have
    // moved: objects call it every frame. An ended one-shot stays silent; a
    // sound that loops until stopped falls silent out of earshot and starts
    // again (without its attack) when it comes back.
    static AudioEvent* Play_Attached(const Coordinate& coord, AudioHandle& handle);
    // Plays at the coordinate and keeps the sound in the static-sound list
    // with the owner mask (also when nothing plays); none when the pool of
    // STATIC_SOUNDS records is used up.
    static AudioEvent* Play_At_Checked(int32_t index, const Coordinate& coord, uint32_t owner);
    // Stops every static sound at exactly that coordinate whose owner mask
    // shares a bit with the given one.
    static void Stop_At(const Coordinate& coord, uint32_t owner);
    // Ends every static sound at once and returns its record.
    static void Stop_All();
    // The static sounds re-evaluated; those that hold nothing and do not
    // loop until stopped leave the list.
    static void Update();
    static void Pause_All();
    static void Resume_All();
    // The static sounds in a save game: a count, then per record the sound
    // index (-1 for none) and X, Y, Z (int32, little-endian). Load keeps
    // only sounds that loop until stopped.
    static HRESULT Save(IStream* stream);
    static HRESULT Load(IStream* stream);
    // Volume 0..1 and pan 0..16384 of a sound of the definition at the
    // coordinate, by its distance to the tactical view.
    static void Volume_At(const Coordinate& coord, const AudioEventDef* def, float& volume, int32_t& pan);

    static constexpr int32_t STATIC_SOUNDS = 100;
    // Static sounds in use now and at most since Init.
    static int32_t Static_Count();
    static int32_t Static_Max();

    // The definition played; null while the engine is not available.
    AudioEventDef* Definition;

private:
    // The pool of STATIC_SOUNDS records, made by Init and freed by Clear.
    static void Make_Static_Pool();
    static void Free_Static_Pool();

    char MadeName[NAME_LENGTH + 1];
};

// What a sound's own section does not say, overwritten by "Defaults".
struct VocDefaults {
    float Volume = 80.0f;     // percent
    float MinVolume = 20.0f;  // percent
    uint32_t Control = 0;
    uint32_t Type = 0x0020;   // the "SCREEN" type flag
    int32_t Limit = 5;
    int32_t Range = 10;       // cells
};

// Every sound effect; the index of an entry is the sound number stored
// elsewhere. Empty until the sound list is read.
extern DynamicVectorClass<VocClass*> Vocs;

// A sound kept at a map position by Play_At_Checked (or a loaded game).
struct StaticSound {
    AudioHandle Handle;
    Coordinate Position;
    // The caller's mask; 0 for sounds restored from a save game.
    uint32_t Owner = 0;
    int32_t PauseCount = 0;
};
extern VocDefaults VocSectionDefaults;
