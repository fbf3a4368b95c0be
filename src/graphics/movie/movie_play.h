#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"
#include "foundation/vector.h"
#include "graphics/movie/subtitles.h"

class MovieHandle;

// Room for a movie's file name with its extension.
constexpr size_t MOVIE_FILE_NAME_SIZE = 260;

// The rules' movie names in file order: movie number N is entry N. The
// rules reader fills it; the names are not owned.
extern DynamicVectorClass<const char*> MovieNames;
// The number of the movie of that name in MovieNames (case ignored); -1 for
// null, "<none>" or a name not in the list.
int32_t Movie_From_Name(const char* name);
// The radar movies waiting to play; entry 0 plays.
extern DynamicVectorClass<MovieHandle*> MovieHandles;
// The game's audio is held for a movie.
extern bool MovieAudioHeld;

// Looks for the movie's Bink file, then its VQA file (archives first, then
// the data folders), after cutting the name at its first '.'. The options
// hear of the base name either way. True with the file name found copied to
// buffer (when given and large enough). Names that are not plain base names
// are refused.
bool Find_Movie_File(const char* name, char* buffer, size_t size);
// The name's last extension is ".bik", case ignored.
bool Is_Bink_File_Name(const char* name);

// Plays the movie full screen to its end or until the player interrupts it,
// with the game's audio held: the Bink file first, else the VQA file,
// stretched to the screen width when allowed. Single-player sessions only.
void Play_Movie(const char* name, int32_t theme, bool clear_after, bool stretch_allowed, bool clear_before,
                bool uninterruptible = true);
// Movie number N of the rules' list, with the game screen put away; nothing
// for a number out of range. The theme is not passed on.
void Play_Movie_By_Number(int32_t number, int32_t theme, bool clear_after, bool stretch_allowed,
                          bool clear_before);
// Plays the movie on the hidden page through a movie handle.
void Play_Movie_Through_Handle(const char* name);

// Where a small VQA movie lands when stretched to the screen's width,
// centred in height.
TRect<int> Stretched_Movie_Rect(int32_t width, int32_t height, int32_t screen_width, int32_t screen_height);
// A VQA movie is stretched only when the caller, the settings and the
// blitter allow it and it is smaller than the screen both ways.
bool Movie_Should_Stretch(bool stretch_allowed, int32_t width, int32_t height, int32_t screen_width,
                          int32_t screen_height);

// Queues a movie for the radar (single-player sessions only).
void Start_Radar_Movie(const char* name, bool pause_game);
void Start_Radar_Movie_By_Number(int32_t number, bool pause_game);
// Shows a radar movie's subtitle in the message list.
void Radar_Movie_Subtitle_Callback(const SubTitle* line);
// Deletes every radar movie and releases the audio.
void Close_All_Movies();
void Pause_Radar_Movie(bool pause);
bool Is_Radar_Movie_Playing();

// Quiets the game's speech, streams and effects for a movie, once however
// often it is asked; Release_Movie_Audio undoes it once.
void Hold_Movie_Audio();
void Release_Movie_Audio();

bool Is_Movie_Playing();
void Redraw_Current_Movie();
