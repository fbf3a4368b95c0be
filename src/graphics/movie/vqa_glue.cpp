#include "graphics/movie/vqa_glue.h"

#include <cstdlib>
#include <cstring>

#include "foundation/debug.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/movie/movie_colors.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/subtitles.h"
#include "graphics/movie/vq_audio_handler.h"
#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "io/file/bare_name.h"
#include "io/file/mix_file.h"

uint8_t VQA_Options[3] = {};
MovieShellHooks MovieShell;

namespace {

// Movies whose share of the color table is still held; the last one to let
// go frees it.
int32_t ColorTableUsers = 0;

VQAClass& Owner(VQAPlayer* player)
{
    return *static_cast<VQAClass*>(player->Config.UserData);
}

bool Key_Escape_Released()
{
    if (MovieShell.Key_Check == nullptr || MovieShell.Key_Get == nullptr || !MovieShell.Key_Check()) {
        return false;
    }
    return MovieShell.Key_Get() == MOVIE_KEY_ESCAPE_RELEASED;
}

bool Game_Running_Normally()
{
    return MovieShell.Game_Running_Normally == nullptr || MovieShell.Game_Running_Normally();
}

}  // namespace

void VQA_Clear_Options()
{
    std::memset(VQA_Options, 0, sizeof(VQA_Options));
}

void VQA_Set_Option(int32_t bit)
{
    if (bit >= 0 && bit < VQAOPT_GLUE_COUNT) {
        VQA_Options[bit / 8] |= uint8_t(1u << (bit % 8));
    }
}

void VQA_Clear_Option(int32_t bit)
{
    if (bit >= 0 && bit < VQAOPT_GLUE_COUNT) {
        VQA_Options[bit / 8] &= uint8_t(~(1u << (bit % 8)));
    }
}

bool VQA_Test_Option(int32_t bit)
{
    return bit >= 0 && bit < VQAOPT_GLUE_COUNT && (VQA_Options[bit / 8] & (1u << (bit % 8))) != 0;
}

bool VQA_Toggle_Option(int32_t bit)
{
    if (VQA_Test_Option(bit)) {
        VQA_Clear_Option(bit);
    } else {
        VQA_Set_Option(bit);
    }
    return VQA_Test_Option(bit);
}

bool Copy_Movie_Name(char* buffer, size_t size, const char* name)
{
    if (buffer == nullptr || size == 0) {
        return false;
    }
    buffer[0] = '\0';
    if (!Is_Bare_File_Name(name, size - 1)) {
        return false;
    }
    std::memcpy(buffer, name, std::strlen(name) + 1);
    return true;
}

void Movie_Log(const char* line)
{
    Mono_Printf("%s\n", line);
    if (MovieShell.Log != nullptr) {
        MovieShell.Log(line);
    }
}

VQAClass::VQAClass(const char* name, uint32_t flags, VQALockCallback lock, VQAUnlockCallback unlock,
                   VQADrawCallback draw, int32_t frame_rate, int32_t draw_rate)
    : Flags(flags), LockCallback(lock), UnlockCallback(unlock), DrawCallback(draw)
{
    Copy_Movie_Name(FileName, sizeof(FileName), name);

    VQA_DefaultConfig(&Settings);
    Settings.StreamHandler = (flags & FLAG_ARCHIVE) != 0 ? Archive_Stream_Handler : Stream_Handler;
    Settings.MemoryHandler = Memory_Handler;
    Settings.EventHandler = Event_Handler;
    Settings.FrameHook = nullptr;
    const bool plain_clock = VQA_Test_Option(VQAOPT_GLUE_PLAIN_CLOCK);
    Settings.ClockReader = plain_clock ? Ahandle_Plain_Clock : Ahandle_Clock;
    Settings.ClockRate = 60;
    Settings.SoundHandler = Ahandle_Handler;
    if (!plain_clock && MovieShell.Sound_Latency != nullptr) {
        Settings.LatencyAdjust = int16_t(MovieShell.Sound_Latency());
    }
    Settings.ImageBuffer = nullptr;
    Settings.ImageWidth = -1;
    Settings.ImageHeight = -1;
    Settings.ImageX = 0;
    Settings.ImageY = 0;
    Settings.FrameRate = frame_rate;
    Settings.DrawRate = draw_rate;

    uint32_t draw_flags = 0;
    if (!VQA_Test_Option(VQAOPT_GLUE_NO_SCREEN)) {
        draw_flags |= VQADRAW_AT_ONCE;
    }
    if (!VQA_Test_Option(VQAOPT_GLUE_DROP_FRAMES)) {
        draw_flags |= VQADRAW_NO_DROP;
    }
    if (VQA_Test_Option(VQAOPT_GLUE_HALF)) {
        draw_flags |= VQADRAW_HALF;
    }
    if (VQA_Test_Option(VQAOPT_GLUE_OPAQUE)) {
        draw_flags |= VQADRAW_OPAQUE;
    }
    Settings.DrawFlags = draw_flags;

    uint32_t options = Settings.Options | 8;
    if ((flags & FLAG_LOOPS) != 0) {
        options |= VQAOPT_LOOPS;
        if ((flags & FLAG_CACHE) != 0) {
            options |= VQAOPT_LOOP_CACHE;
        }
    } else {
        options &= ~uint32_t(VQAOPT_LOOPS);
    }
    if (VQA_Test_Option(VQAOPT_GLUE_OPTION_4)) {
        options |= 4;
    } else {
        options &= ~4u;
    }
    const bool no_sound = VQA_Test_Option(VQAOPT_GLUE_NO_SOUND);
    if (no_sound) {
        options &= ~uint32_t(VQAOPT_SOUND);
    } else {
        options |= VQAOPT_SOUND;
    }
    Settings.Options = options;
    Settings.FrameBuffers = no_sound ? 1 : 14;
    Settings.CodebookBuffers = -1;
    Settings.SoundBlockSize = 8192;
    Settings.UserData = this;
}

VQAClass::~VQAClass()
{
    Close();
    Release_Color_Table();
}

bool VQAClass::Open()
{
    if (IsOpen) {
        return true;
    }
    Settings.UserData = this;
    // A movie read whole into memory plays from there.
    if (MemoryBuffer != nullptr && MemorySize > 0 && MemoryRead == MemorySize) {
        Settings.StreamHandler = Memory_Copy_Handler;
    }
    const int32_t result = VQA_Open(FileName, &Settings, &Player);
    if (result != VQAERR_NONE || Player == nullptr) {
        Player = nullptr;
        IsOpen = false;
        return false;
    }
    // A picture without width or height cannot be placed or scaled.
    if (Player->ImageWidth == 0 || Player->ImageHeight == 0) {
        VQA_Close(Player);
        Player = nullptr;
        IsOpen = false;
        return false;
    }
    FrameCount = int32_t(Player->FrameCount);
    ColorMode = Player->ColorMode;
    Width = Player->ImageWidth;
    Height = Player->ImageHeight;
    IsOpen = true;
    return true;
}

void VQAClass::Close()
{
    if (IsOpen && Player != nullptr) {
        VQA_Close(Player);
    }
    Player = nullptr;
    IsOpen = false;
    if (FileOpen) {
        File.Close();
        FileOpen = false;
    }
    Free_Memory_Copy();
}

void VQAClass::Free_Memory_Copy()
{
    std::free(MemoryBuffer);
    MemoryBuffer = nullptr;
    MemorySize = 0;
    MemoryRead = 0;
    MemoryPosition = 0;
}

uint32_t VQAClass::Set_Volume(int32_t v)
{
    const uint32_t old = Settings.Volume;
    if (v != -1) {
        Settings.Volume = uint32_t(v);
    }
    return old;
}

bool VQAClass::Set_Draw_Buffer(void* buffer, int32_t width, int32_t height, int32_t x, int32_t y)
{
    if (width != -1) {
        DrawWidth = width;
    }
    if (height != -1) {
        DrawHeight = height;
    }
    if (x == -1) {
        x = 0;
    }
    if (y == -1) {
        y = 0;
    }
    if (Player == nullptr) {
        return false;
    }
    return VQA_SetDrawBuffer(Player, static_cast<uint8_t*>(buffer), DrawWidth, DrawHeight, x, y) == VQAERR_NONE;
}

void VQAClass::Seek(int32_t frame)
{
    if (Player == nullptr || frame == CurrentFrame) {
        return;
    }
    if (VQA_SeekFrame(Player, frame) != VQAERR_SEEK) {
        CurrentFrame = frame;
    }
}

bool VQAClass::Play_Loop(int32_t loop, int32_t count)
{
    if (Player == nullptr) {
        return false;
    }
    return VQA_PlayLoop(Player, loop, count < 0 ? -1 : count, 1) == VQAERR_NONE;
}

bool VQAClass::Set_Loop_Range(int32_t start, int32_t end, int32_t count)
{
    if (Player == nullptr) {
        return false;
    }
    if (start < 0 || start >= FrameCount) {
        start = 0;
    }
    if (end < 0 || end >= FrameCount) {
        end = FrameCount - 1;
    }
    return VQA_SetLoopRange(Player, start, end, count < 0 ? -1 : count, 0) == VQAERR_NONE;
}

void VQAClass::Reset()
{
    if (Player != nullptr) {
        VQA_Reset(Player);
    }
    if (Subtitles != nullptr) {
        Subtitles->Rewind();
    }
}

void VQAClass::Pause()
{
    if (IsOpen && !Paused) {
        VQA_Play(Player, 2);
        Paused = true;
    }
}

bool VQAClass::Take_Color_Table()
{
    if (!Build_Colour_Table(PixelFormat)) {
        return false;
    }
    if (!HoldsColorTable) {
        HoldsColorTable = true;
        ++ColorTableUsers;
    }
    return true;
}

void VQAClass::Release_Color_Table()
{
    if (!HoldsColorTable) {
        return;
    }
    HoldsColorTable = false;
    if (--ColorTableUsers <= 0) {
        ColorTableUsers = 0;
        Free_Colour_Table();
    }
}

void VQAClass::Frame_Shown(int32_t frame)
{
    if (PaletteChanged) {
        Set_Palette();
        PaletteChanged = false;
    }
    if (Subtitles != nullptr) {
        Subtitles->Update(uint32_t(VQA_GetTime(Player)));
    }
    if (DrawCallback != nullptr) {
        DrawCallback();
    }
    CurrentFrame = frame + 1;
}

int32_t VQAClass::Play(int32_t stop_frame, bool no_interrupt)
{
    if (!IsOpen || Player == nullptr) {
        return 0;
    }
    if (stop_frame < 0 || stop_frame >= FrameCount) {
        stop_frame = FrameCount - 1;
    }
    VQA_SetStopFrame(Player, stop_frame);

    if (PixelFormat != -1) {
        int32_t block_width = 0;
        int32_t block_height = 0;
        int32_t mode = 0;
        VQA_GetBlockInfo(Player, &block_width, &block_height, &mode);
        // The glue's routines draw 4x4 blocks only.
        const bool blocks_4x4 = block_width == 4 && block_height == 4;
        const bool interlaced = VQA_Test_Option(VQAOPT_GLUE_INTERLACED);
        if (mode == 1 && Take_Color_Table() && blocks_4x4) {
            if (interlaced) {
                VQA_SetUnVQ(Player, UnVQ_4x4_Interlaced, UnVQ_RLE_4x4_Interlaced);
            } else {
                VQA_SetUnVQ(Player, UnVQ_4x4_Table, UnVQ_RLE_4x4_Table);
            }
        } else if (mode == 4 && Take_Color_Table() && blocks_4x4 && interlaced) {
            VQA_SetUnVQ(Player, UnVQ_Mode4_4x4_Interlaced, UnVQ_Mode4_RLE_4x4_Interlaced);
        }
    }

    bool interrupted = false;
    int32_t result = 0;
    Sleeping = false;
    while (result >= 0 || result == VQAERR_NOTTIME || result == VQAERR_NOBUFFER || result == VQAERR_SLEEPING ||
           result == VQAERR_NONE) {
        if (interrupted) {
            break;
        }
        if (MovieShell.Message_Pump != nullptr) {
            MovieShell.Message_Pump();
        }
        const bool active = GameInFocus.load();
        if (Sleeping) {
            if (!active) {
                Movie_Wait(33);
                continue;
            }
            Movie_Log("Movie is awake");
            Sleeping = false;
            Paused = false;
        }
        if (active && !Paused) {
            result = VQA_Play(Player, 1);
            if (result >= 0) {
                Frame_Shown(result);
            }
        } else if (!Sleeping) {
            Sleeping = true;
            if (IsOpen && !Paused) {
                VQA_Play(Player, 2);
            }
            Paused = true;
            Movie_Log("Movie is sleeping");
        }
        if (!no_interrupt && Key_Escape_Released()) {
            interrupted = true;
        }
    }
    return interrupted ? 1 : 0;
}

int32_t VQAClass::Play_To(int32_t frame)
{
    if (!IsOpen) {
        return 0;
    }
    const int32_t target = frame < 0 || frame >= FrameCount ? FrameCount - 1 : frame;
    if (CurrentFrame > target) {
        Seek(0);
    }
    const int32_t result = Play(target, false);
    if (CurrentFrame >= FrameCount) {
        CurrentFrame = 0;
    }
    return result;
}

bool VQAClass::Resume_Last_Frame()
{
    if (!IsOpen || Player == nullptr) {
        return false;
    }
    if (VQA_SeekFrame(Player, LastFrameDrawn) == VQAERR_SEEK) {
        return false;
    }
    CurrentFrame = LastFrameDrawn;
    return true;
}

bool VQAClass::Advance_Frame(bool& finished)
{
    finished = false;
    if (!IsOpen || Player == nullptr) {
        finished = true;
        return false;
    }
    if (!Ready) {
        VQA_SetStopFrame(Player, FrameCount);
        if (PixelFormat != -1 && (ColorMode == 1 || ColorMode == 4) && Take_Color_Table() && ColorMode == 1) {
            int32_t block_width = 0;
            int32_t block_height = 0;
            int32_t mode = 0;
            VQA_GetBlockInfo(Player, &block_width, &block_height, &mode);
            if (block_width == 4 && block_height == 4) {
                VQA_SetUnVQ(Player, UnVQ_4x4_Table, UnVQ_RLE_4x4_Table);
            }
        }
        Movie_Log("VQAClass::Advance_Frame() - Ready");
        Ready = true;
    }
    const bool active = GameInFocus.load();
    if (Paused && Game_Running_Normally() && active) {
        Paused = false;
        Movie_Log("VQAClass::Advance_Frame() - Unpause");
    }
    if (active && !Paused) {
        const int32_t result = VQA_Play(Player, 1);
        if (result >= 0) {
            Frame_Shown(result);
            return true;
        }
        if (result == VQAERR_NOTTIME || result == VQAERR_SLEEPING || result == VQAERR_NONE) {
            return false;
        }
        finished = true;
        return false;
    }
    if (!Paused) {
        if (IsOpen) {
            VQA_Play(Player, 2);
        }
        Paused = true;
        Movie_Log("VQAClass::Advance_Frame() - Pause");
    }
    return false;
}

void VQAClass::Set_Palette()
{
    Set_Screen_Palette(Palette);
}

int32_t VQAClass::Load_File(int32_t bytes)
{
    if (!FileOpen) {
        File.Set_Name(FileName);
        if (FileName[0] == '\0' || !File.Open(FILE_READ)) {
            return -4;
        }
        FileOpen = true;
        if (MemoryBuffer == nullptr) {
            const int32_t size = File.Size();
            MemoryBuffer = size > 0 ? static_cast<uint8_t*>(std::malloc(size_t(size))) : nullptr;
            if (MemoryBuffer == nullptr) {
                File.Close();
                FileOpen = false;
                return -3;
            }
            MemorySize = size;
            MemoryRead = 0;
            MemoryPosition = 0;
        }
    }
    int32_t wanted = MemorySize - MemoryRead;
    if (bytes > 0 && bytes < wanted) {
        wanted = bytes;
    }
    const int32_t got = wanted > 0 ? File.Read(MemoryBuffer + MemoryRead, wanted) : 0;
    if (got != wanted) {
        File.Close();
        FileOpen = false;
        MemoryRead = 0;
        MemoryPosition = 0;
        return -5;
    }
    MemoryRead += got;
    if (MemoryRead >= MemorySize) {
        File.Close();
        FileOpen = false;
        return -2;
    }
    return -1;
}

int32_t VQAClass::Get_Version() const
{
    return Player != nullptr ? Player->Version : -1;
}

bool VQAClass::Message_Pump()
{
    return MovieShell.Message_Pump == nullptr || MovieShell.Message_Pump();
}

intptr_t VQAClass::Stream_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    VQAClass& movie = Owner(player);
    GameFileClass& file = movie.File;
    switch (op) {
    case VQA_STREAM_OPEN: {
        const auto* name = reinterpret_cast<const char*>(a1);
        if (!Is_Bare_File_Name(name, MOVIE_NAME_LENGTH)) {
            return 1;
        }
        file.Set_Name(name);
        movie.FileOpen = file.Open(FILE_READ) != 0;
        return movie.FileOpen ? 0 : 1;
    }
    case VQA_STREAM_CLOSE:
        if (movie.FileOpen) {
            file.Close();
            movie.FileOpen = false;
        }
        return 0;
    case VQA_STREAM_READ:
        if (!movie.FileOpen || a2 < 0 || a2 > INT32_MAX) {
            return 1;
        }
        return file.Read(reinterpret_cast<void*>(a1), int32_t(a2)) == int32_t(a2) ? 0 : 1;
    case VQA_STREAM_SEEK:
    case VQA_STREAM_TOUCH: {
        if (!movie.FileOpen) {
            return 1;
        }
        const int64_t base = a1 == 0 ? 0 : file.Seek(0, FILE_SEEK_CURRENT);
        const int64_t target = base + a2;
        if (target < 0 || target > file.Size()) {
            return 1;
        }
        if (op == VQA_STREAM_TOUCH && target > 0) {
            // Read the byte before the target so that it has been touched.
            uint8_t byte = 0;
            if (file.Seek(int32_t(target - 1), FILE_SEEK_START) != int32_t(target - 1) || file.Read(&byte, 1) != 1) {
                return 1;
            }
        }
        return file.Seek(int32_t(target), FILE_SEEK_START) == int32_t(target) ? 0 : 1;
    }
    case VQA_STREAM_SIZE:
        if (!movie.FileOpen || a1 == 0) {
            return 1;
        }
        *reinterpret_cast<int64_t*>(a1) = file.Size();
        return 0;
    default:
        return 1;
    }
}

intptr_t VQAClass::Archive_Stream_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    if (op == VQA_STREAM_OPEN) {
        // The file class reads an archive member as a window of the archive's
        // own file; a name no archive holds is taken from the data folders.
        const auto* name = reinterpret_cast<const char*>(a1);
        if (!Is_Bare_File_Name(name, MOVIE_NAME_LENGTH)) {
            return 1;
        }
        MixFileClass::Offset(name);
    }
    return Stream_Handler(player, op, a1, a2);
}

intptr_t VQAClass::Memory_Copy_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    VQAClass& movie = Owner(player);
    switch (op) {
    case 1:
    case 2:
    case VQA_STREAM_OPEN:
    case VQA_STREAM_CLOSE:
        movie.MemoryPosition = 0;
        return 0;
    case VQA_STREAM_READ:
        if (movie.MemoryBuffer == nullptr || a2 < 0 || a2 > movie.MemoryRead - movie.MemoryPosition) {
            return 1;
        }
        std::memcpy(reinterpret_cast<void*>(a1), movie.MemoryBuffer + movie.MemoryPosition, size_t(a2));
        movie.MemoryPosition += int32_t(a2);
        return 0;
    case VQA_STREAM_SEEK:
    case VQA_STREAM_TOUCH: {
        if (a1 != 0 && a1 != 1) {
            return 1;
        }
        const int64_t target = (a1 == 0 ? 0 : movie.MemoryPosition) + int64_t(a2);
        if (target < 0 || target > movie.MemoryRead) {
            return 1;
        }
        movie.MemoryPosition = int32_t(target);
        return 0;
    }
    case VQA_STREAM_SIZE:
        if (a1 == 0) {
            return 1;
        }
        *reinterpret_cast<int64_t*>(a1) = movie.MemoryRead;
        return 0;
    default:
        return 1;
    }
}

intptr_t VQAClass::Memory_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    return VQA_Heap_Memory(player, op, a1, a2);
}

intptr_t VQAClass::Event_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    VQAClass& movie = Owner(player);
    switch (op) {
    case VQA_EVENT_PALETTE: {
        const auto* data = reinterpret_cast<const uint8_t*>(a1);
        const intptr_t count = a2 < intptr_t(sizeof(movie.Palette)) ? a2 : intptr_t(sizeof(movie.Palette));
        for (intptr_t i = 0; data != nullptr && i < count; ++i) {
            movie.Palette[i] = uint8_t((data[i] & 0x3F) * 4);
        }
        movie.PaletteChanged = true;
        return 0;
    }
    case VQA_EVENT_CODEBOOK:
        if (movie.PixelFormat != -1 && a1 != 0 && a2 > 0) {
            Convert_Codebook(reinterpret_cast<void*>(a1), int32_t(a2 / 2));
        }
        movie.LastFrameDrawn = movie.CurrentFrame;
        return 0;
    case VQA_EVENT_LOCK:
        return movie.LockCallback != nullptr ? reinterpret_cast<intptr_t>(movie.LockCallback()) : 0;
    case VQA_EVENT_UNLOCK:
        if (movie.UnlockCallback != nullptr) {
            movie.UnlockCallback();
        }
        return 0;
    default:
        return 0;
    }
}
