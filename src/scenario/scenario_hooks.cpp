#include "scenario/scenario_hooks.h"

#include "graphics/blit/light_convert.h"
#include "graphics/movie/movie_play_hooks.h"
#include "net/session/session.h"
#include "scenario/scenario.h"

namespace {

void Tint(int32_t percent[3], int32_t red, int32_t green, int32_t blue)
{
    percent[0] = red;
    percent[1] = green;
    percent[2] = blue;
}

}  // namespace

void Install_Scenario_Hooks()
{
    StormLighting.Ion_Tint = [](int32_t percent[3]) {
        if (Scen == nullptr) {
            Tint(percent, 100, 100, 100);
        } else {
            Tint(percent, Scen->IonRed, Scen->IonGreen, Scen->IonBlue);
        }
    };
    StormLighting.Storm_Tint = [](int32_t percent[3]) {
        if (Scen == nullptr) {
            Tint(percent, 100, 100, 100);
        } else {
            Tint(percent, Scen->StormLighting[1], Scen->StormLighting[2], Scen->StormLighting[3]);
        }
    };
    MoviePlay.Session_Game_Type = [] { return static_cast<int32_t>(Session.Type); };
}
