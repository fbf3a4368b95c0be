/*
 * Plugs scenario and session answers into lower layers through calls they hold, with no scenario
 * logic here.
 */
#include "scenario/scenario_hooks.h"

#include "graphics/movie/movie_play_hooks.h"
#include "net/session/session.h"
#include "objects/effects/lightning_storm.h"

void Install_Scenario_Hooks()
{
    LightningStorm::Install_Lighting_Answers();
    MoviePlay.Session_Game_Type = [] { return static_cast<int32_t>(Session.Type); };
}
