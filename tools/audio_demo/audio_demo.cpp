// A desktop check of the game's sound on the demo data: the engine opens on
// SDL's audio as the program opens it, and keys play a sound effect, a sound
// moving from left to right, an announcer line in each side's voice, a taunt
// and the music (shuffled, then faded out). --all plays each item once
// without a window and says what started; it fails when one did not.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/audio_handle.h"
#include "audio/audio_stream.h"
#include "audio/audio_timing.h"
#include "audio/vox.h"
#include "game/audio/movie_audio_glue.h"
#include "game/audio/theme.h"
#include "game/audio/voc.h"
#include "io/file/file.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "io/file/game_file.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/sdl_sound.h"

namespace {

constexpr const char* EFFECT = "GenericClick";
// A sound that loops until stopped, so that it can be heard moving.
constexpr const char* MOVING = "BombTickingSound";
constexpr const char* LINE = "EVA_LowPower";
// Country 3, taunt 1.
constexpr int32_t TAUNT = 0x31;
constexpr uint64_t SWEEP_MS = 2000;

void Say(const char* format, const std::string& text = {})
{
    std::printf(format, text.c_str());
    std::fflush(stdout);
}

// The engine's service pass and a short sleep, until `done` or `ms` pass;
// whether `done` came.
bool Serve_Until(const std::function<bool()>& done, uint64_t ms)
{
    const uint64_t until = Audio_Clock() + ms;
    while (!done()) {
        if (Audio_Clock() >= until) return false;
        Audio_Service();
        SDL_Delay(10);
    }
    return true;
}

void Serve_For(uint64_t ms)
{
    Serve_Until([] { return false; }, ms);
}

// The streams seen playing, by name.
std::set<std::string> StreamsStarted;

const char* Playing_File(const AudioStream* stream)
{
    if (stream == nullptr || !AudioStream_Is_Playing(stream) || stream->File == nullptr ||
        stream->File->File_Name() == nullptr) {
        return nullptr;
    }
    StreamsStarted.insert(AudioStream_Name(stream));
    return stream->File->File_Name();
}

void Engine_Line(const char* text)
{
    std::printf("engine: %s%s", text, text[0] != 0 && text[std::strlen(text) - 1] == '\n' ? "" : "\n");
}

bool Load(GameINIClass& ini, const char* name)
{
    GameFileClass file(name);
    return file.Is_Available() && ini.Load(file, false, false) > 0;
}

class Demo {
public:
    bool Open(const std::string& folder)
    {
        if (chdir(folder.c_str()) != 0) {
            std::fprintf(stderr, "audio_demo: cannot enter %s\n", folder.c_str());
            return false;
        }
        Set_Sound_Backend(&Backend);
        Set_Audio_Log_Handler(Engine_Line);
        Install_Movie_Audio_Hooks();
        if (!Audio_Open_Bank(true) || Audio_Bank == nullptr) {
            std::fprintf(stderr, "audio_demo: no sound device or no bank in AUDIO.MIX (%s)\n", SDL_GetError());
            return false;
        }
        GameINIClass sounds, speech, music;
        if (!Load(sounds, "SOUND.INI") || !Load(speech, "VAZ.INI") || !Load(music, "THEME.INI")) {
            std::fprintf(stderr, "audio_demo: %s lacks SOUND.INI, VAZ.INI or THEME.INI\n", folder.c_str());
            return false;
        }
        VocClass::Clear();
        VocClass::Init(sounds);
        VoxClass::Clear();
        VoxClass::Init(speech);
        Audio_Music_Archive = new MixFileClass("THEME.MIX", nullptr);
        ThemeArchiveReady = true;
        Theme.Free_All();
        Theme.Read_Themes(music);
        Theme.Check_Files();
        Say("audio_demo: %s\n", std::to_string(Vocs.Count()) + " sounds, " + std::to_string(Voxs.Count()) +
                                    " announcer lines, " + std::to_string(Theme.Themes.Count()) + " themes");
        return true;
    }

    void Close()
    {
        Theme.Free_All();
        VoxClass::Clear();
        VocClass::Clear();
        // The engine closes the archives it was given.
        Audio_Shutdown();
        Set_Sound_Backend(nullptr);
    }

    bool Effect()
    {
        AudioEvent* event = VocClass::Play(VocClass::From_Name(EFFECT));
        Say("effect: %s\n", event != nullptr ? std::string(EFFECT) + " started" : std::string(EFFECT) + " did not start");
        return event != nullptr;
    }

    // The looping sound panned from the left edge to the right one.
    bool Moving()
    {
        AudioHandle handle;
        AudioHandle_Init(handle);
        VocClass::Play(VocClass::From_Name(MOVING), VocClass::Pan(0), VocClass::Volume(), &handle);
        bool moved = AudioHandle_Is_Playing(handle);
        const uint64_t start = Audio_Clock();
        for (uint64_t now = start; moved && now < start + SWEEP_MS; now = Audio_Clock()) {
            AudioEvent* event = AudioHandle_Get_Event(handle);
            moved = event != nullptr;
            if (moved) AudioEvent_Set_Pan(event, int32_t((now - start) * 16384 / SWEEP_MS));
            Audio_Service();
            SDL_Delay(10);
        }
        AudioHandle_Stop(handle);
        Say("moving sound: %s\n", std::string(MOVING) + (moved ? " panned left to right" : " did not play"));
        return moved;
    }

    // The same line in the voice of side 0 and then of side 1.
    bool Announcer(int32_t side)
    {
        // The line asked for again is refused while it is still the current
        // one, which lasts until the gap after it has passed.
        Serve_Until([] { return !VoxClass::Is_Speaking() && VoxClass::Current() == nullptr; }, 5000);
        VoxClass::Set_Side(side);
        VoxClass::Speak_Name(LINE);
        const char* file = nullptr;
        const bool started = Serve_Until(
            [&] { return (file = Playing_File(VoxClass::Speech_Stream())) != nullptr; }, 3000);
        Say("announcer, side %s\n", std::to_string(side) + ": " + LINE + (started ? std::string(" as ") + file : " did not start"));
        return started;
    }

    bool Taunt()
    {
        const bool started = VoxClass::Play_Taunt(TAUNT);
        const char* file = Playing_File(VoxClass::Taunt_Stream());
        Say("taunt: %s\n", started && file != nullptr ? std::string(file) : std::string("did not start"));
        return started && file != nullptr;
    }

    // Shuffled music: the player chooses a theme itself.
    bool Music()
    {
        Theme.Shuffle = true;
        Theme.QueueSong(THEME_PICK_ANOTHER);
        const bool started = Serve_Until([] { return Playing_File(Theme.Stream) != nullptr; }, 3000);
        Say("music: %s\n", started ? std::string(Theme.Theme_Id(Theme.Current)) + " from " + Playing_File(Theme.Stream)
                                   : std::string("did not start"));
        return started;
    }

    bool Fade()
    {
        if (!Theme.Still_Playing()) {
            Say("music fade: %s\n", "nothing plays");
            return false;
        }
        Theme.Stop(true);
        const bool faded = Serve_Until([] { return !Theme.Still_Playing(); }, 5000);
        Say("music fade: %s\n", faded ? "faded out" : "still playing");
        return faded;
    }

    // Every item once, in order; whether each started.
    bool All()
    {
        bool ok = Effect();
        Serve_For(300);
        ok = Moving() && ok;
        ok = Announcer(0) && ok;
        ok = Announcer(1) && ok;
        ok = Taunt() && ok;
        Serve_For(600);
        ok = Music() && ok;
        Serve_For(1500);
        ok = Fade() && ok;
        // The engine's own account: the most event instances alive at once,
        // and the streams that played.
        AudioEvent_Report_Counts(Engine_Line);
        std::string streams;
        for (const std::string& name : StreamsStarted) streams += (streams.empty() ? "" : ", ") + name;
        Say("streams started: %s\n", streams.empty() ? std::string("none") : streams);
        return ok && StreamsStarted.size() == 3;
    }

private:
    SdlSoundBackend Backend;
};

const char* const HELP =
    "keys: 1 effect, 2 moving sound, 3 announcer (side 0), 4 announcer (side 1), 5 taunt,\n"
    "      6 music (shuffled), 7 fade the music out, Esc quit\n";

int Interactive(Demo& demo)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "audio_demo: no window (%s); --all plays without one\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("audio_demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 120, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "audio_demo: no window (%s)\n", SDL_GetError());
        return 1;
    }
    std::fputs(HELP, stdout);
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) running = false;
            if (event.type != SDL_KEYDOWN || event.key.repeat != 0) continue;
            switch (event.key.keysym.sym) {
            case SDLK_1: demo.Effect(); break;
            case SDLK_2: demo.Moving(); break;
            case SDLK_3: demo.Announcer(0); break;
            case SDLK_4: demo.Announcer(1); break;
            case SDLK_5: demo.Taunt(); break;
            case SDLK_6: demo.Music(); break;
            case SDLK_7: demo.Fade(); break;
            case SDLK_ESCAPE: running = false; break;
            default: break;
            }
        }
        Audio_Service();
        SDL_Delay(10);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder = AUDIO_DEMO_DATA;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: audio_demo [--data DIR] [--all]\n"
                         "  plays the demo data's sounds (DIR, default %s) on keys;\n"
                         "  --all plays each once without a window and fails when one does not start\n",
                         AUDIO_DEMO_DATA);
            return 2;
        }
    }
    Demo demo;
    if (!demo.Open(folder)) {
        demo.Close();
        return 1;
    }
    const int result = all ? (demo.All() ? 0 : 1) : Interactive(demo);
    demo.Close();
    return result;
}
