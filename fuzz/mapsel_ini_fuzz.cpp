// MAPSEL.INI text of any bytes read as a side's stages: whatever is taken
// stays within its limits (two overlays, 256 target points, selection
// numbers 0 to 255), and every look-up answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "io/file/ram_file.h"
#include "io/text/game_ini.h"
#include "ui/mapsel/ms_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    GameINIClass ini;
    ini.Load(file, false, false);
    MSChoice choice;
    for (const char* side : {"Blue", "Red"}) {
        if (!choice.Load(ini, side)) {
            continue;
        }
        for (int32_t i = 0; i < choice.Stages.Count(); ++i) {
            const MapStage& stage = *choice.Stages[i];
            if (stage.OverlayCount < 0 || stage.OverlayCount > 2 || stage.Targets.Count() > 256 ||
                stage.Selections.Count() > 256) {
                std::abort();
            }
            if (choice.Find_Stage(stage.Name.Peek()) == nullptr || choice.Stage_Index(&stage) != i) {
                std::abort();
            }
            for (int32_t n = 0; n < stage.Selections.Count(); ++n) {
                (void)choice.Find_Stage(stage.Selection_Name(stage.Selections[n]->Number).Peek());
            }
        }
    }
    return 0;
}
