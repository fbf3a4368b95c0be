/*
 * Connects the announcer and the taunts to the rows their callers use. It only stores pointers,
 * some of them lambdas that fix an argument or turn a name into an index first; nothing is spoken
 * until a caller goes through a row.
 */
#include "game/audio/speech_rows.h"

#include "ai/house_ai_rows.h"
#include "ai/house_rows.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "app/setup_rows.h"
#include "app/shell_rows.h"
#include "audio/audio_engine.h"
#include "audio/vox.h"
#include "game/chat_rows.h"
#include "graphics/movie/movie_play_hooks.h"
#include "net/session/session.h"
#include "scenario/t_action.h"

void Install_Speech_Rows(MoviePlayHooks* movie)
{
    AudioRows.VoxClass_Init_Speech = [] { VoxClass::Init_Speech(); };
    AudioRows.VoxClass_Init_Taunts = [] { VoxClass::Init_Taunts(); };
    AudioRows.VoxClass_Shutdown_Speech = VoxClass::Shutdown_Speech;
    AudioRows.VoxClass_Shutdown_Taunts = VoxClass::Shutdown_Taunts;
    AudioRows.VoxClass_Update = VoxClass::Update;
    AudioRows.VoxClass_Pause_Speech = VoxClass::Pause_Speech;
    AudioRows.VoxClass_Pause_Taunt = VoxClass::Pause_Taunt;
    AudioRows.VoxClass_Resume_Taunt = VoxClass::Resume_Taunt;
    AudioRows.VoxClass_Resume_Speech = VoxClass::Resume_Speech;
    HouseRows.Speak_Name = VoxClass::Speak_Name;
    HouseAIRows.Is_Speaking = VoxClass::Is_Speaking;
    SuperRows.Speak = [](const char* name) { VoxClass::Speak_Name(name); };
    // Cancel works on an index, so the name is looked up at each call, against the list as it
    // stands then.
    SuperFireRows.Speech_Remove = [](const char* name) { VoxClass::Cancel(VoxClass::From_Name(name)); };
    ShellRows.Test_Speak = VoxClass::Speak;
    // The count is taken when the debug screen asks, so lines loaded after this installation are
    // included.
    ShellRows.Speech_Count = [] { return Voxs.Count(); };
    ChatRows.Play_Taunt = [](uint8_t taunt) { VoxClass::Play_Taunt(taunt); };
    SetupRows.Speech_Side = VoxClass::Set_Side;
    SessionRows.Stop_Speech = [] { VoxClass::Stop_Speaking(false); };
    SessionRows.Stop_Taunts = VoxClass::Stop_Taunt;
    // A trigger's line cuts in with its own priority.
    TActionRows.Speak = [](int32_t speech) { VoxClass::Speak(speech, SPEECH_INTERRUPT, -1); };
    // A caller without movie playback passes null or leaves the argument out; the movie's two
    // speech pointers then stay as they were.
    if (movie != nullptr) {
        movie->Pause_Speech = VoxClass::Pause_Speech;
        movie->Resume_Speech = VoxClass::Resume_Speech;
    }
}
