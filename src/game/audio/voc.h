#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"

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

    // The name it was made with; INVALID_NAME for a null or empty one.
    const char* Name() const;

    // The sound list of SOUND.INI: each "SoundList" value (at most
    // NAME_LENGTH characters, empty ones skipped) makes a sound unless one
    // of that name, letters folded, exists. Vocs thus holds the names in
    // order of first appearance. Run after Clear.
    static void Init(const GameINIClass& ini);
    // Deletes every sound.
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

    // Sound `index` at a map coordinate; the handle follows what plays. No
    // engine is available yet: nothing plays, the answer is null and the
    // handle is left as it was.
    static AudioEvent* Play_At(int32_t index, const Coordinate& coord, AudioHandle& handle);
    // Sound `index` without a position, at full volume; as Play_At, nothing
    // plays yet.
    static AudioEvent* Play(int32_t index);

    // The definition played; null while the engine is not available.
    AudioEventDef* Definition;

private:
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
extern VocDefaults VocSectionDefaults;
