#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "platform/com/com.h"

class GameINIClass;
struct AudioStream;

// Theme numbers besides the indices of the list: no theme, choose the next
// one automatically, and silence (nothing is chosen).
constexpr int32_t THEME_NONE = -1;
constexpr int32_t THEME_PICK_ANOTHER = -2;
constexpr int32_t THEME_QUIET = -3;

// Set by the game's archive set-up once it has tried to open the music
// archive; until then the player plays, queues and checks nothing.
extern bool ThemeArchiveReady;

// One music track of THEME.INI.
struct ThemeControl {
    static constexpr int32_t NAME_LENGTH = 31;
    static constexpr int32_t SOUND_LENGTH = 255;
    static constexpr int32_t DISPLAY_LENGTH = 64;

    // Reads the theme's own section; without one nothing changes. A sound
    // name that is not a bare file name is refused (left empty): the theme
    // has no file.
    void Read_Section(const GameINIClass& ini);
    // The sound name followed by ".WAV"; empty without a sound name.
    void File_Name(char (&name)[SOUND_LENGTH + 5]) const;

    char Name[256] = {};
    char Sound[256] = {};
    WideChar DisplayName[DISPLAY_LENGTH] = {};
    int32_t Scenario = 0;
    float Seconds = 0.0f;
    bool Normal = true;
    bool Repeat = false;
    bool Available = false;
    int32_t Side = -1;
};

// The music player: one theme at a time on its own stream ("Music Stream"),
// the one to come, and the rule that chooses it.
//
// PlaySong, QueueSong, Stop, Suspend, AI and Check_Files do nothing until
// ThemeArchiveReady, without an audio device and in quiet mode.
class ThemeClass {
public:
    ThemeClass();
    // Deletes the themes; the stream belongs to the audio engine by then.
    ~ThemeClass();
    ThemeClass(const ThemeClass&) = delete;
    ThemeClass& operator=(const ThemeClass&) = delete;

    // THEME.INI's [Themes] in entry order (an identifier met again reads
    // its section again), then the music stream when there is a device.
    void Read_Themes(const GameINIClass& ini);
    // Whether each theme's file is there, and its playing time.
    void Check_Files();
    // Deletes every theme; the stream fades out, is waited for and goes.
    void Free_All();
    // The service step: once the stream is silent, plays what is pending.
    void AI();
    // What plays next. Another theme than the one last started fades the
    // playing one out.
    void QueueSong(int32_t theme);
    // Starts the theme now, unless it is the one playing; the current theme.
    int32_t PlaySong(int32_t theme);
    void Stop(bool fade = false);
    // Stops the playing theme; the AI starts it again from the beginning.
    void Suspend();
    void Fade_Out();
    bool Still_Playing();
    // The theme to follow the given one.
    int32_t Choose_Next(int32_t theme) const;
    // Whether the automatic choice may take the theme.
    bool May_Choose(int32_t theme) const;

    // The index of the first theme whose identifier is the name (case
    // ignored); -1 for a null or empty name or none.
    int32_t From_Name(const char* name) const;
    // The theme's identifier; "No theme" for an index outside the list.
    const char* Theme_Id(int32_t theme) const;
    // The theme's identifier; "none" for an index outside the list.
    const char* Id_Or_None(int32_t theme) const;
    // Null for an index outside the list.
    const WideChar* Display_Name(int32_t theme) const;
    // Whole seconds; 0 outside the list.
    int32_t Seconds(int32_t theme) const;
    // False for -2, -3 and indices outside the list.
    bool Is_Normal_Theme(int32_t theme) const;
    // 0..255; above 254 is 255. While 0 no theme starts.
    void Set_Volume(int32_t value);

    // The last started theme and the pending one, 4 bytes each. A load
    // plays them again when the music switch is on.
    HRESULT Save(IStream* stream) const;
    HRESULT Load(IStream* stream);

    int32_t Current = THEME_NONE;
    int32_t Score = THEME_NONE;
    int32_t Pending = THEME_NONE;
    int32_t Volume = 255;
    bool RepeatAll = false;
    bool Fading = false;
    bool Shuffle = false;
    DynamicVectorClass<ThemeControl*> Themes;
    AudioStream* Stream = nullptr;

private:
    bool Guards_Pass() const;
    bool Is_Repeating(int32_t theme) const;
    const ThemeControl* Control(int32_t theme) const;
    // A stream whose fade-out is over is stopped.
    void Stop_Faded();
    // The stream stopped at once; nothing plays or waits.
    void Stop_Now();
};

extern ThemeClass Theme;
