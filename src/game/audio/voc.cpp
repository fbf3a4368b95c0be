#include "game/audio/voc.h"

#include <cstring>

#include "foundation/text_ops.h"
#include "io/text/game_ini.h"

DynamicVectorClass<VocClass*> Vocs;
VocDefaults VocSectionDefaults;

namespace {

constexpr const char* SOUND_LIST = "SoundList";

}  // namespace

// The definition comes from the audio engine's definitions by name; until
// those exist no engine is available, and every sound is made without one.
VocClass::VocClass(const char* name)
    : Definition(nullptr)
    , MadeName{}
{
    if (name != nullptr) {
        std::strncpy(MadeName, name, NAME_LENGTH);
    }
    Vocs.Add(this);
}

VocClass::~VocClass()
{
    Vocs.Delete(this);
}

const char* VocClass::Name() const
{
    return MadeName[0] != '\0' ? MadeName : INVALID_NAME;
}

void VocClass::Init(const GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(SOUND_LIST);
    char name[NAME_LENGTH + 1];
    for (int32_t i = 0; i < count; ++i) {
        if (ini.Get_String(SOUND_LIST, ini.Get_Entry(SOUND_LIST, i), "", name, sizeof(name)) == 0) {
            continue;
        }
        // A repeated name reads its sound again; what it reads comes with
        // the definitions.
        if (From_Name(name) < 0) {
            new VocClass(name);
        }
    }
}

void VocClass::Clear()
{
    while (Vocs.Count() > 0) {
        delete Vocs[Vocs.Count() - 1];
    }
}

int32_t VocClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        if (text_ops::Equal(Vocs[i]->Name(), name, true)) {
            return i;
        }
    }
    return -1;
}

VocClass* VocClass::From_Name(const char* name, SoundForm)
{
    if (name == nullptr || text_ops::Equal(name, "<none>", true)) {
        return nullptr;
    }
    const int32_t index = From_Name(name);
    return index >= 0 ? Vocs[index] : nullptr;
}

int32_t VocClass::Index_Of(const VocClass* sound)
{
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        if (Vocs[i] == sound) {
            return i;
        }
    }
    return -1;
}

const char* VocClass::Name_Of(int32_t index)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Vocs.Count())) {
        return "<none>";
    }
    return Vocs[index]->Name();
}

AudioEvent* VocClass::Play_At(int32_t, const Coordinate&, AudioHandle&)
{
    return nullptr;
}

AudioEvent* VocClass::Play(int32_t)
{
    return nullptr;
}
