// "MPModes.ini" of any bytes: every section read into the registry, which
// must hold each mode's four fields and stay in ascending order of ID.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "net/modes/game_mode.h"

namespace {

// Makes a plain mode without loading the INI file the entry names, which
// could be any file.
struct NameOnly : MultiplayerGameMode::InitializerBase {
    MultiplayerGameMode* Create(const WideString& name, const WideString& description, const Kstring& ini,
                                const Kstring& filter, bool random, int32_t id) const override
    {
        auto* mode = new MultiplayerManBattle(name, description, Kstring(), filter, random, id);
        mode->ININame = ini;
        return mode;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    const NameOnly creator;
    for (const char* section : {"Battle", "ManBattle", "Siege", "Unholy", "FreeForAll", "Cooperative"}) {
        MultiplayerGameMode::Read_Mode_Entries(ini, section, creator);
    }
    DynamicVectorClass<MultiplayerGameMode*>& modes = MultiplayerGameMode::Mode_List();
    for (int32_t i = 0; i < modes.Count(); ++i) {
        const MultiplayerGameMode& mode = *modes[i];
        if (mode.ID < 0 || mode.ININame.Is_Empty() || mode.MapFilter.Is_Empty() || mode.Name.Is_Empty() ||
            (i > 0 && modes[i - 1]->ID > mode.ID)) {
            std::abort();
        }
        if (MultiplayerGameMode::Find_Mode(mode.ID) == nullptr) {
            std::abort();
        }
    }
    MultiplayerGameMode::Delete_Modes();
    return 0;
}
