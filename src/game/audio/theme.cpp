/*
 * Plays music tracks one after another on a single stream. Read_Themes builds the track list and
 * the stream, Check_Files marks the tracks whose files are there, and the AI step starts what
 * Pending asks for once the stream is silent. Score names the theme last started, Current the same
 * one if a stream took it, and Pending an index or one of the negative codes. Check_Files must run
 * before an automatic choice, since May_Choose refuses a theme not marked available. A fade-out
 * leaves the stream running with Fading set until Stop_Faded ends it.
 */
#include "game/audio/theme.h"

#include <cstring>
#include <strings.h>

#include "ai/house.h"
#include "audio/audio_engine.h"
#include "audio/audio_format.h"
#include "audio/audio_stream.h"
#include "audio/wave_header.h"
#include "foundation/debug.h"
#include "foundation/random.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "rules/ini_getters.h"
#include "scenario/scenario.h"
#include "ui/options.h"

bool ThemeArchiveReady = false;

namespace {

constexpr const char* THEMES_SECTION = "Themes";
constexpr uint64_t MUSIC_BUFFER_TIME = 20000;
// The shuffle gives up after this many draws.
constexpr int32_t SHUFFLE_DRAWS = 1000;

}  // namespace

void ThemeControl::Read_Section(const GameINIClass& ini)
{
    if (ini.Find_Section(Name) == nullptr) {
        return;
    }
    char sound[SOUND_LENGTH + 1];
    ini.Get_String(Name, "Sound", "", sound, sizeof(sound));
    const char* bare = sound;
    // Leading '$' and '#' marks are not part of the file name, so "$#tune" becomes "tune".
    while (*bare == '$' || *bare == '#') {
        ++bare;
    }
    // The name becomes a file name that a stream may find on disk.
    if (!Is_Bare_File_Name(bare, SOUND_LENGTH)) {
        bare = "";
    }
    // `bare` may point at the end of the local buffer or at an empty literal; its length plus one
    // copies the terminator too.
    std::memmove(Sound, bare, std::strlen(bare) + 1);
    // Each getter is given the present value as its default, so a second reading changes just the
    // entries that the new section has.
    Scenario = ini.Get_Int(Name, "Scenario", Scenario);
    Normal = ini.Get_Bool(Name, "Normal", Normal);
    Repeat = ini.Get_Bool(Name, "Repeat", Repeat);
    Side = Get_Side(ini, Name, "Side", Side);
    if (Normal) {
        ini.Get_Text(Name, "Name", DisplayName, DISPLAY_LENGTH);
    }
}

void ThemeControl::File_Name(char (&name)[SOUND_LENGTH + 5]) const
{
    name[0] = '\0';
    if (Sound[0] != '\0') {
        // The longest sound name, 255 characters, with the 4 of ".WAV" and the terminator makes
        // 260, exactly the SOUND_LENGTH + 5 of the buffer.
        std::strcpy(name, Sound);
        std::strcat(name, ".WAV");
    }
}

ThemeClass::ThemeClass()
{
    Themes.Set_Growth_Step(10);
}

ThemeClass::~ThemeClass()
{
    for (int32_t i = 0; i < Themes.Count(); ++i) {
        delete Themes[i];
    }
    Themes.Clear();
}

bool ThemeClass::Guards_Pass() const
{
    return ThemeArchiveReady && Audio_Is_Available() && !QuietMode;
}

const ThemeControl* ThemeClass::Control(int32_t theme) const
{
    return theme >= 0 && theme < Themes.Count() ? Themes[theme] : nullptr;
}

bool ThemeClass::Is_Repeating(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return RepeatAll || (control != nullptr && control->Repeat);
}

void ThemeClass::Stop_Faded()
{
    // Fading alone does not show that the fade is over: it stays set from Fade_Out until the
    // stream reports no fade any more. Callers run this before they ask whether the stream is
    // playing, so that a faded-out theme does not hold up the next one.
    if (Stream != nullptr && Fading && !AudioStream_Is_Fading(Stream)) {
        AudioStream_Stop(Stream);
        Fading = false;
    }
}

void ThemeClass::Read_Themes(const GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(THEMES_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        char id[ThemeControl::NAME_LENGTH + 1];
        if (ini.Get_String(THEMES_SECTION, ini.Get_Entry(THEMES_SECTION, i), "", id, sizeof(id)) == 0) {
            continue;
        }
        ThemeControl* control = nullptr;
        const int32_t found = From_Name(id);
        // A known identifier updates its theme in place, so indices already held in Score or
        // Pending stay right.
        if (found >= 0) {
            control = Themes[found];
        } else {
            control = new ThemeControl;
            // The copy fits, as `id` holds at most NAME_LENGTH (31) characters and Name has room
            // for 256.
            std::strcpy(control->Name, id);
            Themes.Add(control);
        }
        control->Read_Section(ini);
    }
    // A second reading keeps the stream it has.
    if (Stream == nullptr && Audio_Get_Device() != nullptr) {
        Stream = AudioStream_Create(Audio_Get_Device(), MUSIC_BUFFER_TIME);
        if (Stream != nullptr) {
            AudioStream_Set_Name(Stream, "Music Stream");
            AudioStream_Set_Category(Stream, Audio_Music_Levels);
            AudioStream_Set_Fader(Stream, Audio_Music_Fader);
        }
    }
}

void ThemeClass::Check_Files()
{
    if (!Guards_Pass()) {
        return;
    }
    for (int32_t i = 0; i < Themes.Count(); ++i) {
        ThemeControl& control = *Themes[i];
        char name[ThemeControl::SOUND_LENGTH + 5];
        control.File_Name(name);
        // Cleared first, so a theme without a sound name, or whose file has gone since the last
        // check, ends up unavailable.
        control.Available = false;
        if (name[0] == '\0') {
            continue;
        }
        GameFileClass file(name);
        control.Available = file.Is_Available();
        // A file that is there but will not open stays available and keeps the playing time it
        // had.
        if (!control.Available || !file.Open(FILE_READ)) {
            continue;
        }
        AudioFormat format;
        AudioFormat_Clear(&format);
        int32_t size = 0;
        AudioFormat_Read_Wave(&file, &format, &size);
        control.Seconds = float(AudioFormat_Milliseconds(&format, size) / 1000);
        file.Close();
    }
}

void ThemeClass::Free_All()
{
    for (int32_t i = 0; i < Themes.Count(); ++i) {
        delete Themes[i];
    }
    Themes.Clear();
    if (Stream != nullptr) {
        // The order matters: the fade needs a live stream, the wait lets it finish, and only then
        // is the stream stopped and destroyed. This call blocks until the fade is over.
        AudioStream_Fade_Out(Stream);
        AudioStream_Wait_Fade(Stream);
        AudioStream_Stop(Stream);
        AudioStream_Destroy(Stream);
        Stream = nullptr;
    }
    // Nothing plays any more, and the old indices name no theme.
    Current = THEME_NONE;
    Score = THEME_NONE;
    Fading = false;
}

void ThemeClass::AI()
{
    if (!Guards_Pass() || Volume <= 0) {
        return;
    }
    if (Stream != nullptr) {
        Stop_Faded();
        // While a theme plays, or is still fading, Pending waits. This is how a queued theme
        // starts after the old one has faded out.
        if (AudioStream_Is_Playing(Stream)) {
            return;
        }
    }
    // While ScenarioInit is not 0 nothing starts, but Pending is kept for a later step.
    if (Pending == THEME_NONE || Pending == THEME_QUIET || ScenarioInit != 0) {
        return;
    }
    if (Pending == THEME_PICK_ANOTHER) {
        // The choice starts from Score, not Current. After Stop, Score is THEME_NONE and a choice
        // in list order begins at theme 0.
        Pending = Choose_Next(Score);
        Mono_Printf("Theme::AI(Next song = %d)\n", Pending);
    }
    // The number is passed by value, which matters because PlaySong may go through Stop_Now, and
    // that clears Pending.
    PlaySong(Pending);
    // Set after PlaySong, replacing what it left in Pending. A repeating theme still comes again,
    // as Choose_Next returns it for itself.
    Pending = THEME_PICK_ANOTHER;
}

void ThemeClass::QueueSong(int32_t theme)
{
    if (!Guards_Pass()) {
        return;
    }
    Pending = theme;
    // These requests let the playing theme go on to its end. Another index, or THEME_QUIET, fades
    // it out below.
    if (theme == THEME_NONE || theme == THEME_PICK_ANOTHER || theme == Score) {
        return;
    }
    Mono_Printf("Theme::QueueSong(%d)\n", theme);
    if (Stream != nullptr) {
        Stop_Faded();
        if (AudioStream_Is_Playing(Stream)) {
            Fade_Out();
        }
    }
}

int32_t ThemeClass::PlaySong(int32_t theme)
{
    if (!Guards_Pass()) {
        return Current;
    }
    if (Stream != nullptr) {
        Stop_Faded();
        // Asking for the theme that is already playing does not restart it.
        if (AudioStream_Is_Playing(Stream) && Score == theme) {
            return Current;
        }
    }
    // Stop_Now also clears Pending, so a theme queued earlier does not outlive a direct start.
    if (Current != THEME_NONE) {
        Stop_Now();
    }
    Fading = false;
    if (theme == THEME_NONE || theme == THEME_QUIET) {
        return Current;
    }
    // THEME_PICK_ANOTHER cannot be played itself, so it is left in Pending for AI to resolve. A
    // theme asked for at volume 0 waits there too, until the volume is raised.
    if (theme < 0 || Volume <= 0) {
        Pending = theme;
        return Current;
    }
    Score = theme;
    if (Stream != nullptr) {
        char name[ThemeControl::SOUND_LENGTH + 5] = {};
        if (const ThemeControl* control = Control(theme); control != nullptr) {
            control->File_Name(name);
        }
        AudioStream_Play(Stream, name, true);
        Current = theme;
    } else {
        // Without a stream Score still records the request, while Current says that nothing plays.
        Current = THEME_NONE;
    }
    const bool repeating = Is_Repeating(theme);
    Mono_Printf("Theme::PlaySong(%d) - %s\n", Score, repeating ? "Repeating" : "Playing");
    if (repeating) {
        Pending = theme;
    }
    return Current;
}

void ThemeClass::Stop(bool fade)
{
    if (!Guards_Pass() || Current == THEME_NONE) {
        return;
    }
    if (fade && Stream != nullptr) {
        Stop_Faded();
        if (AudioStream_Is_Playing(Stream)) {
            // The stream goes on sounding during the fade, but the numbers are cleared now. A
            // theme queued straight after this waits in AI until the fade has ended.
            Mono_Printf("Theme::Stop(%d) - Fading\n", Score);
            Fade_Out();
            Current = THEME_NONE;
            Score = THEME_NONE;
            Pending = THEME_NONE;
            return;
        }
    }
    Stop_Now();
}

void ThemeClass::Stop_Now()
{
    Mono_Printf("Theme::Stop(%d)\n", Score);
    if (Stream != nullptr) {
        AudioStream_Stop(Stream);
    }
    Current = THEME_NONE;
    Score = THEME_NONE;
    Pending = THEME_NONE;
}

void ThemeClass::Suspend()
{
    if (!Guards_Pass() || Stream == nullptr || !AudioStream_Is_Playing(Stream)) {
        return;
    }
    Mono_Printf("Theme::Suspend(%d)\n", Score);
    AudioStream_Stop(Stream);
    Current = THEME_NONE;
    // Score is copied to Pending before it is cleared, which lets AI start the same theme again.
    // Stop_Now would have lost it.
    Pending = Score;
    Score = THEME_NONE;
}

void ThemeClass::Fade_Out()
{
    if (Stream != nullptr) {
        AudioStream_Fade_Out(Stream);
        Fading = true;
    }
}

bool ThemeClass::Still_Playing()
{
    if (Stream == nullptr) {
        return false;
    }
    Stop_Faded();
    return AudioStream_Is_Playing(Stream);
}

int32_t ThemeClass::Choose_Next(int32_t theme) const
{
    // A repeating theme follows itself without a May_Choose test.
    if (theme >= 0 && Is_Repeating(theme)) {
        return theme;
    }
    const int32_t count = Themes.Count();
    // Without themes there is nothing to choose, and 0 would name none.
    if (count == 0) {
        return THEME_NONE;
    }
    if (Shuffle) {
        // The loop makes up to 999 draws and the one after it is the 1000th. If no draw fits,
        // theme 0 is the answer; with a single theme that just played, every draw equals it and
        // this is what happens.
        for (int32_t draw = 1; draw < SHUFFLE_DRAWS; ++draw) {
            const int32_t r = NonSync_Random(0, count - 1);
            if (r != theme && May_Choose(r)) {
                return r;
            }
        }
        NonSync_Random(0, count - 1);
        return 0;
    }
    int32_t next = theme;
    // Walks the list in order and wraps round. With 3 themes and theme 1 just played it tries 2,
    // 0, 1, 2, so the same theme may come again if no other fits.
    for (int32_t step = 0; step <= count; ++step) {
        next = next >= 0 && next < count - 1 ? next + 1 : 0;
        if (May_Choose(next)) {
            return next;
        }
    }
    return 0;
}

bool ThemeClass::May_Choose(int32_t theme) const
{
    if (theme == THEME_PICK_ANOTHER || theme == THEME_QUIET) {
        return true;
    }
    const ThemeControl* control = Control(theme);
    if (control == nullptr || !control->Available || !control->Normal) {
        return false;
    }
    // A side of -1 suits every side. Others must match the player's house, and without a player
    // house the test is left out.
    if (PlayerPtr != nullptr && control->Side != -1 && control->Side != PlayerPtr->SideIndex) {
        return false;
    }
    // In a GAME_NORMAL session a theme is held back until its mission: one with Scenario 5 is
    // refused in mission 3 and allowed from mission 5 on.
    if (Session.Type == GAME_NORMAL && Scen != nullptr && control->Scenario > Scen->MissionNumber) {
        return false;
    }
    return true;
}

int32_t ThemeClass::From_Name(const char* name) const
{
    if (name == nullptr || *name == '\0') {
        return THEME_NONE;
    }
    for (int32_t i = 0; i < Themes.Count(); ++i) {
        if (strcasecmp(Themes[i]->Name, name) == 0) {
            return i;
        }
    }
    return THEME_NONE;
}

const char* ThemeClass::Theme_Id(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return control != nullptr ? control->Name : "No theme";
}

const char* ThemeClass::Id_Or_None(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return control != nullptr ? control->Name : "none";
}

const WideChar* ThemeClass::Display_Name(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return control != nullptr ? control->DisplayName : nullptr;
}

int32_t ThemeClass::Seconds(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return control != nullptr ? int32_t(control->Seconds) : 0;
}

bool ThemeClass::Is_Normal_Theme(int32_t theme) const
{
    const ThemeControl* control = Control(theme);
    return control != nullptr && control->Normal;
}

void ThemeClass::Set_Volume(int32_t value)
{
    // A negative value is stored as it is and works like 0, since AI and PlaySong test for 0 or
    // less.
    Volume = value > 254 ? 255 : value;
}

HRESULT ThemeClass::Save(IStream* stream) const
{
    SaveStream out(stream);
    out.Write(Score);
    out.Write(Pending);
    return out.Result();
}

HRESULT ThemeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    int32_t score = THEME_NONE;
    int32_t pending = THEME_NONE;
    in.Read(score);
    in.Read(pending);
    // Both numbers are read before either is used, so a failed read leaves the player as it was.
    if (FAILED(in.Result())) {
        return in.Result();
    }
    if (Options.InGameMusic) {
        PlaySong(score);
        // Queued second, because PlaySong can write Pending itself. With a score of 3 and a
        // pending -2, theme 3 starts and the next one is chosen after it.
        QueueSong(pending);
    }
    return S_OK;
}
