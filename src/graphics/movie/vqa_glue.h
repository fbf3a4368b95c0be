#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/movie/vqa/vqa_settings.h"
#include "io/file/game_file.h"

class SubTitleManager;
class Surface;
class VQAPlayer;

// The glue's option bits (18 of them). Start-up clears them all and sets
// VQAOPT_GLUE_ARCHIVE; the movie opener sets VQAOPT_GLUE_NO_SOUND when the
// audio engine is missing.
enum : int32_t {
    VQAOPT_GLUE_ARCHIVE = 0,      // read movies through the archive-aware stream handler
    VQAOPT_GLUE_DROP_FRAMES = 1,  // clear: frames are never dropped
    VQAOPT_GLUE_RECORD_PLAY = 2,  // Play_VQA_Movie takes range and repeats from the movie record
    VQAOPT_GLUE_NO_SOUND = 3,     // no sound, one frame buffer
    VQAOPT_GLUE_PLAIN_CLOCK = 4,  // the program's clock instead of the sound's
    VQAOPT_GLUE_HALF = 10,
    VQAOPT_GLUE_INTERLACED = 11,
    VQAOPT_GLUE_OPAQUE = 12,
    VQAOPT_GLUE_NO_SCREEN = 15,  // frames are decoded but never copied to the screen
    VQAOPT_GLUE_OPTION_4 = 17,   // settings option 4
    VQAOPT_GLUE_COUNT = 18,
};
extern uint8_t VQA_Options[3];
void VQA_Clear_Options();
// Bits outside 0..17 are never set.
void VQA_Set_Option(int32_t bit);
void VQA_Clear_Option(int32_t bit);
bool VQA_Test_Option(int32_t bit);
// Returns the new state.
bool VQA_Toggle_Option(int32_t bit);

// What movies need of the shell, the game loop and the display, which live
// above this library. The shell fills these in; while one is unset the
// movie code runs "off": no messages to pump, no key pressed, the game
// running normally, the client area at the screen's origin, no page
// surfaces (nothing reaches the screen), no music, real sleeping.
struct MovieShellHooks {
    // One window message through the input recorder, translated and
    // dispatched; false on the quit message.
    bool (*Message_Pump)() = nullptr;
    // KeyboardClass::Check and KeyboardClass::Get.
    bool (*Key_Check)() = nullptr;
    int32_t (*Key_Get)() = nullptr;
    // The game loop's two state words are clear.
    bool (*Game_Running_Normally)() = nullptr;
    // The main window's client origin on the screen.
    void (*Client_Origin)(int32_t& x, int32_t& y) = nullptr;
    // Copies the hidden page to the window.
    void (*Blit_Hidden_Page)() = nullptr;
    // ThemeClass::QueueSong.
    void (*Queue_Song)(int32_t theme) = nullptr;
    // The settings' SoundLatency.
    int32_t (*Sound_Latency)() = nullptr;
    // Waits while the window is inactive; null sleeps for real.
    void (*Sleep)(uint32_t milliseconds) = nullptr;
    // Receives the movie code's log lines (besides the debug print).
    void (*Log)(const char* line) = nullptr;

    Surface* PrimarySurface = nullptr;
    Surface* HiddenSurface = nullptr;
    Surface* AlternateSurface = nullptr;
};
extern MovieShellHooks MovieShell;

// The released Escape key as KeyboardClass::Get reports it.
constexpr int32_t MOVIE_KEY_ESCAPE_RELEASED = 0x81B;

// Longest movie name.
inline constexpr size_t MOVIE_NAME_LENGTH = 262;
// Movie names become file names: only a bare name (Is_Bare_File_Name) that
// fits the buffer is copied into buffer (size bytes, terminated); false, with
// buffer emptied, for any other name.
bool Copy_Movie_Name(char* buffer, size_t size, const char* name);

// Log line through the debug print and MovieShell.Log.
void Movie_Log(const char* line);

// The callbacks a movie's owner gives: lock returns the picture buffer (or
// null); unlock releases it; draw runs after every frame shown.
using VQALockCallback = void* (*)();
using VQAUnlockCallback = void (*)();
using VQADrawCallback = void (*)();

// One movie of the VQA player, set up for the game.
class VQAClass {
public:
    // Construction flags.
    enum : uint32_t {
        FLAG_ARCHIVE = 1,  // the archive-aware stream handler
        FLAG_LOOPS = 2,    // looping allowed
        FLAG_CACHE = 4,    // with FLAG_LOOPS, a playing loop is cached
    };
    static constexpr size_t NAME_SIZE = MOVIE_NAME_LENGTH + 1;

    // A name that is not a plain base name is not kept; Open then fails.
    VQAClass(const char* name, uint32_t flags, VQALockCallback lock, VQAUnlockCallback unlock,
             VQADrawCallback draw, int32_t frame_rate = -1, int32_t draw_rate = -1);
    VQAClass(const VQAClass&) = delete;
    VQAClass& operator=(const VQAClass&) = delete;
    // Closes the movie; lets go of the color table, which is freed when no
    // other movie uses it.
    ~VQAClass();

    // False (closed) when the player refuses the file or the picture has no
    // width or height.
    bool Open();
    // Closes the player and frees the memory copy.
    void Close();
    // Stores v unless -1; returns the old value.
    uint32_t Set_Volume(int32_t v);
    bool Set_Draw_Buffer(void* buffer, int32_t width, int32_t height, int32_t x, int32_t y);
    void Set_Pixel_Format(int32_t code) { PixelFormat = code; }
    void Seek(int32_t frame);
    bool Play_Loop(int32_t loop, int32_t count);
    bool Set_Loop_Range(int32_t start, int32_t end, int32_t count);
    void Reset();
    void Pause();
    void Unpause() { Paused = false; }
    // Runs to the stop frame (-1 or out of range: the last); 1 when Escape
    // ended it, else 0.
    int32_t Play(int32_t stop_frame, bool no_interrupt);
    int32_t Play_To(int32_t frame);
    bool Resume_Last_Frame();
    // One step; true when a frame was shown. finished becomes true at the
    // movie's end or on an error.
    bool Advance_Frame(bool& finished);
    void Set_Palette();
    // Reads bytes more of the file into memory (0: all): -4 open failed,
    // -3 no memory, -5 short read, -2 complete, -1 more to read.
    int32_t Load_File(int32_t bytes);
    int32_t Get_Width() const { return Width; }
    int32_t Get_Height() const { return Height; }
    int32_t Get_Color_Mode() const { return ColorMode; }
    int32_t Get_Version() const;
    bool Message_Pump();

    // Whether this movie holds a share of the color table.
    bool Holds_Color_Table() const { return HoldsColorTable; }

    SubTitleManager* Subtitles = nullptr;  // not owned; the record owns it
    GameFileClass File;
    bool FileOpen = false;
    char FileName[NAME_SIZE] = {};
    VQASettings Settings;
    VQAPlayer* Player = nullptr;
    uint8_t Palette[768] = {};
    int32_t CurrentFrame = 0;
    int32_t FrameCount = 0;
    int32_t ColorMode = 0;
    int32_t PixelFormat = -1;
    bool IsOpen = false;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t DrawWidth = 0;
    int32_t DrawHeight = 0;
    bool PaletteChanged = false;
    uint32_t Flags = 0;
    int32_t MemorySize = 0;
    int32_t MemoryRead = 0;
    int32_t MemoryPosition = 0;
    uint8_t* MemoryBuffer = nullptr;
    VQALockCallback LockCallback = nullptr;
    VQAUnlockCallback UnlockCallback = nullptr;
    VQADrawCallback DrawCallback = nullptr;
    int32_t LastFrameDrawn = 0;
    bool Paused = false;
    bool Ready = false;

    // The handlers given to the player.
    static intptr_t Stream_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
    static intptr_t Archive_Stream_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
    static intptr_t Memory_Copy_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
    static intptr_t Memory_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);
    static intptr_t Event_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);

private:
    // Builds the color table and takes a share of it.
    bool Take_Color_Table();
    void Release_Color_Table();
    void Free_Memory_Copy();
    // Palette, subtitles and the draw callback after frame shown.
    void Frame_Shown(int32_t frame);

    bool HoldsColorTable = false;
    bool Sleeping = false;
};
