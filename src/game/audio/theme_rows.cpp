/*
 * Connects the music player to the rows of its callers and holds the game loop's music step, which
 * brings the player into line with the music option each time it runs.
 */
#include "game/audio/theme_rows.h"

#include "ai/team_script_rows.h"
#include "audio/audio_engine.h"
#include "game/audio/theme.h"
#include "game/main_loop.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "ui/options.h"

namespace {

void Queue_Song(int32_t theme)
{
    Theme.QueueSong(theme);
}

}  // namespace

void Theme_Music_Step()
{
    const int32_t theme = Theme.Current != THEME_NONE ? Theme.Current : Theme.Pending;
    if (Options.InGameMusic) {
        if (theme == THEME_NONE) {
            Theme.QueueSong(THEME_PICK_ANOTHER);
        }
    } else if (theme != THEME_QUIET) {
        Theme.Stop(true);
        // Stop clears Pending, so silence is queued after it. The next step then finds THEME_QUIET
        // and does not stop the music again.
        Theme.QueueSong(THEME_QUIET);
    }
}

void Install_Theme_Rows()
{
    AudioRows.ThemeClass_AI = [] { Theme.AI(); };
    MainLoopRows.Theme_Music = Theme_Music_Step;
    ScenarioStartRows.Stop_Music = [] { Theme.Stop(); };
    // A name that is not in the list becomes THEME_NONE, which stops the current theme and starts
    // none.
    ScenarioStartRows.Play_Theme = [](const char* name) { Theme.PlaySong(Theme.From_Name(name)); };
    ScenarioStartRows.Queue_Theme = Queue_Song;
    TActionRows.Queue_Song = Queue_Song;
    TeamScriptRows.Queue_Song = Queue_Song;
}
