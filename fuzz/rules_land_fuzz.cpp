// One INI text of any bytes through the land, jump-jet, movie, command bar
// and colour readers, twice over the same rules object; the command bar must
// stay within its slots and the movie list must hold each name once and no
// "<none>".
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "display/tab.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/color_scheme.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    {
        RulesClass rules;
        for (int pass = 0; pass < 2; ++pass) {
            rules.Land_Characteristics(ini);
            rules.Jumpjet_Controls(ini);
            rules.Movies(ini);
            rules.Colors(ini);
            rules.Advanced_Command_Bar(ini, pass == 1);
            if (TabClass::CommandSlotCount < 0 || TabClass::CommandSlotCount > TabClass::COMMAND_SLOTS) {
                std::abort();
            }
            for (int32_t slot : TabClass::CommandSlots) {
                if (slot < -1 || slot >= TabClass::COMMAND_COUNT) {
                    std::abort();
                }
            }
        }
        for (int32_t i = 0; i < MovieNames.Count(); ++i) {
            if (strcasecmp(MovieNames[i], "<none>") == 0 || Movie_From_Name(MovieNames[i]) != i) {
                std::abort();
            }
        }
    }
    if (MovieNames.Count() != 0) {
        std::abort();
    }
    while (ColorSchemes.Count() > 0) {
        delete ColorSchemes[ColorSchemes.Count() - 1];
    }
    ColorSchemeRegistry::Clear_Colors();
    return 0;
}
