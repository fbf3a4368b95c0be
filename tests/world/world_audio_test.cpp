// Sound on the loaded battle world: the generated sounds and their bank,
// running sounds following their objects, trigger sounds, and the game's
// checksums with and without the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_handle.h"
#include "audio/ds_driver.h"
#include "ai/house.h"
#include "display/tactical.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "game/audio/theme.h"
#include "game/audio/voc.h"
#include "audio/audio_stream.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "ui/options.h"
#include "audio/audio_level.h"
#include "objects/core/mission_type.h"
#include "objects/effects/anim.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/bullet.h"
#include "rules/anim_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/t_action.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Sound_Names()
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < Vocs.Count(); ++i) names.push_back(Vocs[i]->Name());
    return names;
}

// Every sound the rules name has a definition whose samples the bank holds,
// under the number it had without the engine.
TEST(WorldAudio, EverySoundIsEnabledFromTheGeneratedBank)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const std::vector<std::string> before = Sound_Names();
    ASSERT_GT(before.size(), 50u);
    for (int32_t i = 0; i < Vocs.Count(); ++i) EXPECT_EQ(Vocs[i]->Definition, nullptr);

    ASSERT_TRUE(world.Open_Audio());
    EXPECT_EQ(Sound_Names(), before);
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        const AudioEventDef* def = Vocs[i]->Definition;
        ASSERT_NE(def, nullptr) << before[size_t(i)];
        EXPECT_NE(def->Enabled, 0) << before[size_t(i)];
        EXPECT_GT(def->SampleCount, 0) << before[size_t(i)];
    }
    const AudioEventDef* storm = VocClass::From_Name("StormSound", VocClass::SOUND)->Definition;
    EXPECT_TRUE(AudioEventDef_Is_Endless(storm));
}

// A view of 800 x 600 pixels over the battle world whose left edge lies
// west of picture cell (col, row) and that holds the ford.
void Open_View(TestWorld& world, int32_t col, int32_t row)
{
    if (TacticalMap == nullptr) TacticalMap = new Tactical();
    TacticalRect = TRect<int32_t>(0, 0, 800, 600);
    TacticalMap->Set_View_Rect(TacticalRect);
    const ::Cell cell = world.At(col, row);
    TacticalMap->Set_Tactical_Position(Coordinate{cell.X * 256 + 128, cell.Y * 256 + 128, 0});
}

int32_t Pan_Of(const AudioEvent* event)
{
    return AudioLevel_Get(&event->Levels.Pan);
}

// A vehicle driven across the view keeps one move-sound instance whose pan
// follows it east; the sound ends a few frames after the vehicle stops.
TEST(WorldAudio, AMovingVehicleKeepsOneMoveSoundThatFollowsIt)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    UnitTypeClass* const type = world.Type<UnitTypeClass>("TANK");
    ASSERT_NE(type, nullptr);
    const TypeList<int32_t> kept = type->MoveSound;
    type->MoveSound.Clear();
    type->MoveSound.Add(VocClass::From_Name("BombTickingSound"));
    std::unique_ptr<UnitClass> tank = world.Make_Unit(type, world.House("Azure"), 12, 23);
    Open_View(world, 12, 23);

    ASSERT_TRUE(world.Order(*tank, MISSION_MOVE, nullptr, &world.Cell(21, 23)));
    const AudioEvent* instance = nullptr;
    uint32_t generation = 0;
    std::vector<int32_t> pans;
    int32_t stopped = -1;
    int32_t silent = -1;
    Coordinate last = tank->Coord;
    for (int32_t frame = 0; frame < 400 && silent < 0; ++frame) {
        world.Frame(1);
        Audio_Thread_Pass();
        const bool moved = tank->Coord.X != last.X || tank->Coord.Y != last.Y;
        last = tank->Coord;
        const AudioEvent* event = AudioHandle_Get_Event(tank->MoveSound);
        if (moved && event != nullptr) {
            if (instance == nullptr) {
                instance = event;
                generation = event->Generation;
            }
            ASSERT_EQ(event, instance) << "frame " << frame;
            ASSERT_EQ(event->Generation, generation) << "frame " << frame;
            pans.push_back(Pan_Of(event));
        }
        if (!moved && instance != nullptr && stopped < 0) stopped = frame;
        if (moved) stopped = -1;
        if (stopped >= 0 && !AudioHandle_Is_Playing(tank->MoveSound)) silent = frame;
    }
    ASSERT_NE(instance, nullptr) << "the move sound never played";
    ASSERT_GE(stopped, 0) << "the tank never stopped";
    ASSERT_GE(silent, 0) << "the move sound outlived the move";
    EXPECT_LE(silent - stopped, 4);
    ASSERT_GE(pans.size(), 10u);
    EXPECT_TRUE(std::is_sorted(pans.begin(), pans.end()));
    EXPECT_GT(pans.back(), pans.front() + 1000);
    type->MoveSound = kept;
    tank.reset();
}

bool Alive(const AnimClass* anim)
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        if (AnimList[i] == anim && AnimList[i]->IsActive) return true;
    }
    return false;
}

// An animation's looping start sound is one instance over the animation's
// whole life, however many frames follow it, and ends with it.
TEST(WorldAudio, AnAnimationKeepsOneInstanceOfItsStartSound)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    Open_View(world, 12, 23);
    AnimTypeClass* const type = world.Type<AnimTypeClass>("EXPMED");
    ASSERT_NE(type, nullptr);
    const int32_t kept_start = type->StartSound;
    type->StartSound = VocClass::From_Name("BombTickingSound");
    world.Frame(1);
    Audio_Thread_Pass();
    const int32_t before = AudioEvent_Live_Count();

    auto* anim = new AnimClass(type, world.Cell(14, 23).Center_Coord(), 0, 3, AnimClass::DEFAULT_FLAGS, 0);
    const AudioEvent* instance = nullptr;
    int32_t frames = 0;
    for (; frames < 300 && Alive(anim); ++frames) {
        world.Frame(1);
        Audio_Thread_Pass();
        if (!Alive(anim)) break;
        const AudioEvent* event = AudioHandle_Get_Event(anim->KeptSound);
        ASSERT_NE(event, nullptr) << "frame " << frames;
        if (instance == nullptr) instance = event;
        ASSERT_EQ(event, instance) << "frame " << frames;
        ASSERT_EQ(AudioEvent_Live_Count(), before + 1) << "frame " << frames;
    }
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(Alive(anim));
    for (int32_t i = 0; i < 5; ++i) {
        world.Frame(1);
        Audio_Thread_Pass();
    }
    EXPECT_EQ(AudioEvent_Live_Count(), before);
    type->StartSound = kept_start;
}

// A SHROUD sound is silent over a cell the player has not mapped and heard
// once it is; a louder than full request plays at the sound's full level.
TEST(WorldAudio, ShroudedSoundsAreHeardOnlyOverMappedCells)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    Open_View(world, 40, 23);
    const VocClass* const sound = VocClass::From_Name("GUITabSound", VocClass::SOUND);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->Definition->Type & AUDIO_TYPE_SHROUD, 0u);
    CellClass& cell = world.Cell(40, 23);
    ASSERT_EQ(cell.Flags & (CELL_MAPPED | CELL_SEEN), 0u) << "the far bank starts shrouded";
    float volume = -1.0f;
    int32_t pan = -1;
    VocClass::Volume_At(cell.Center_Coord(), sound->Definition, volume, pan);
    EXPECT_EQ(volume, 0.0f);
    cell.Flags |= CELL_MAPPED;
    VocClass::Volume_At(cell.Center_Coord(), sound->Definition, volume, pan);
    EXPECT_FLOAT_EQ(volume, 1.0f);

    const int32_t index = VocClass::From_Name("GUITabSound");
    const AudioEvent* loud = VocClass::Play(index, VocClass::Pan(), VocClass::Volume(2.0f));
    const AudioEvent* full = VocClass::Play(index, VocClass::Pan(), VocClass::Volume(1.0f));
    ASSERT_NE(loud, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(AudioLevel_Get(&loud->Levels.Volume), AudioLevel_Get(&full->Levels.Volume));
    EXPECT_EQ(AudioLevel_Get(&full->Levels.Volume), AudioLevel_Current(&sound->Definition->Volume));
}

void Frames(TestWorld& world, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        world.Frame(1);
        Audio_Thread_Pass();
    }
}

// The trigger actions' positioned sounds: a one-shot leaves the list once
// played, the stop at a place ends only the sounds whose owner mask it
// shares, and a save keeps the endless loop left.
TEST(WorldAudio, TriggerSoundsAtAPlaceAreKeptStoppedAndSaved)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    Open_View(world, 12, 23);
    const int32_t loop = VocClass::From_Name("BombTickingSound");
    const int32_t shot = VocClass::From_Name("GenericClick");
    const Coordinate here = world.Cell(14, 23).Center_Coord();
    const Coordinate there = world.Cell(16, 23).Center_Coord();
    TActionRows.Play_Sound_At(loop, here, 0);
    TActionRows.Play_Sound_At(loop, here, 1);
    TActionRows.Play_Sound_At(shot, there, 1);
    ASSERT_EQ(VocClass::Static_Count(), 3);
    Frames(world, 20);
    EXPECT_EQ(VocClass::Static_Count(), 2) << "the one-shot has played";

    TActionRows.Stop_Sounds_At(there);
    Frames(world, 2);
    EXPECT_EQ(VocClass::Static_Count(), 2) << "nothing plays there";
    TActionRows.Stop_Sounds_At(here);
    Frames(world, 20);
    ASSERT_EQ(VocClass::Static_Count(), 1) << "the sound of mask 0 stays";

    ASSERT_TRUE(world.Save_Load());
    Frames(world, 2);
    EXPECT_EQ(VocClass::Static_Count(), 1);
    EXPECT_GE(AudioEvent_Live_Count(), 1);
    TActionRows.Stop_Sounds_At(here);
    Frames(world, 2);
    EXPECT_EQ(VocClass::Static_Count(), 1) << "saved with its mask";
}

// Planting is heard by the planter's own player only; the bomb then ticks
// over its carrier as one instance from pass to pass, falls silent in limbo
// and stops when it is disarmed.
TEST(WorldAudio, APlantedBombTicksOverItsCarrier)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    Open_View(world, 12, 23);
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    world.Set_Player(azure);
    auto* const bomber = world.Type<InfantryTypeClass>("BOMBER");
    auto* const tank = world.Type<UnitTypeClass>("TANK");
    ASSERT_TRUE(bomber && tank);
    ASSERT_NE(Rules->BombAttachSound, -1);
    ASSERT_NE(Rules->BombTickingSound, -1);
    std::unique_ptr<TechnoClass> ours = world.Make(bomber, azure, 13, 22);
    std::unique_ptr<TechnoClass> theirs = world.Make(bomber, crimson, 13, 24);
    std::unique_ptr<UnitClass> first = world.Make_Unit(tank, crimson, 14, 22);
    std::unique_ptr<UnitClass> second = world.Make_Unit(tank, azure, 14, 24);
    const auto live_after = [] {
        Audio_Thread_Pass();
        return AudioEvent_Live_Count();
    };
    const int32_t quiet = live_after();
    BulletRows.Plant_Bomb(*theirs, *second);
    EXPECT_EQ(live_after(), quiet) << "the other house's planting is not heard";
    BulletRows.Plant_Bomb(*ours, *first);
    EXPECT_EQ(live_after(), quiet + 1) << "the player's planting is heard";
    BombClass* const bomb = first->AttachedBomb;
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(AudioHandle_Is_Playing(bomb->TickingHandle)) << "the list starts the ticking";

    BombList.BombList_AI();
    const AudioEvent* const ticking = AudioHandle_Get_Event(bomb->TickingHandle);
    ASSERT_NE(ticking, nullptr);
    EXPECT_EQ(AudioHandle_Get_Definition(bomb->TickingHandle), Vocs[Rules->BombTickingSound]->Definition);
    for (int32_t pass = 0; pass < 3; ++pass) {
        BombList.BombList_AI();
        Audio_Thread_Pass();
        EXPECT_EQ(AudioHandle_Get_Event(bomb->TickingHandle), ticking) << pass;
    }
    first->Remove_From_Map();
    ASSERT_TRUE(first->InLimbo);
    BombList.BombList_AI();
    EXPECT_FALSE(AudioHandle_Is_Playing(bomb->TickingHandle)) << "silent in limbo";
    EXPECT_FALSE(bomb->IsTicking);

    BombClass* const other = second->AttachedBomb;
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(AudioHandle_Is_Playing(other->TickingHandle));
    other->Disarm();
    EXPECT_FALSE(AudioHandle_Is_Playing(other->TickingHandle)) << "a disarmed bomb is silent";
    bomb->Disarm();
    BombList.BombList_AI();
    EXPECT_EQ(BombList.Planted.Count(), 0);
    for (TechnoClass* techno : {static_cast<TechnoClass*>(ours.get()), static_cast<TechnoClass*>(theirs.get()),
                                static_cast<TechnoClass*>(second.get())}) {
        techno->Remove_From_Map();
    }
}

// The game's checksums never depend on the sound engine: a thousand frames
// with the engine on the null device, without any engine, and started as
// "-noaudio" give the same world and trail.
TEST(WorldAudio, ChecksumsAreTheSameWithAndWithoutSound)
{
    struct Run {
        std::vector<uint32_t> Trail;
        int32_t Crc = 0;
    };
    const auto run = [](int mode) {
        TestWorld world("battle");
        EXPECT_TRUE(world.Loaded()) << world.Error();
        if (mode > 0) EXPECT_TRUE(world.Open_Audio(mode == 1));
        // A vehicle on its way across the ford is heard (its move sound's
        // pick draws from the unsynchronised generator).
        UnitTypeClass* const type = world.Type<UnitTypeClass>("TANK");
        type->MoveSound.Clear();
        type->MoveSound.Add(VocClass::From_Name("BombTickingSound"));
        type->MoveSound.Add(VocClass::From_Name("DigSound"));
        std::unique_ptr<UnitClass> tank = world.Make_Unit(type, world.House("Azure"), 12, 23);
        EXPECT_TRUE(world.Order(*tank, MISSION_MOVE, nullptr, &world.Cell(30, 23)));
        Run out;
        out.Crc = world.Crc();
        world.Frame(1000);
        out.Trail = world.Crc_Trail();
        EXPECT_EQ(out.Trail.size(), 1000u);
        if (mode == 1) {
            static std::string report;
            report.clear();
            AudioEvent_Report_Counts([](const char* line) { report += std::string(line) + "\n"; });
            EXPECT_EQ(report.find("AudioEvents : 00000 - Max: 00000"), std::string::npos) << "nothing was heard:\n" << report;
        }
        return out;
    };
    const Run silent = run(0);
    const Run heard = run(1);
    const Run no_audio = run(2);
    EXPECT_EQ(heard.Crc, silent.Crc);
    EXPECT_EQ(no_audio.Crc, silent.Crc);
    EXPECT_TRUE(heard.Trail == silent.Trail);
    EXPECT_TRUE(no_audio.Trail == silent.Trail);
}

// With THEME.INI read and its archive open, the game loop's music step
// starts a theme; a save and load goes on with the same theme and keeps
// what was queued; with the music switch off the loop silences it.
TEST(WorldAudio, MusicFollowsTheGameLoopAndSurvivesASaveAndLoad)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(world.Open_Audio());
    const std::vector<uint8_t> data(44100 * 20, 0x11);
    const std::vector<uint8_t> wave = Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, data);
    std::vector<uint8_t> image;
    ASSERT_TRUE(Build_Mix_Image({{"MARCH.WAV", wave}, {"DRUMS.WAV", wave}}, {}, image));
    MixFileClass archive("THEME.MIX", image, nullptr);
    const std::string text = "[Themes]\n1=MARCH\n2=DRUMS\n[MARCH]\nSound=march\n[DRUMS]\nSound=drums\n";
    GameINIClass ini;
    BufferStraw straw(text.data(), int32_t(text.size()));
    ini.Load_Straw(straw, false, false);
    Theme.Read_Themes(ini);
    struct Ready {
        Ready() { ThemeArchiveReady = true; }
        ~Ready()
        {
            ThemeArchiveReady = false;
            Options.InGameMusic = true;
        }
    } ready;
    Theme.Check_Files();
    ASSERT_EQ(Theme.Seconds(1), 20);

    world.Frame(3);
    EXPECT_EQ(Theme.Current, 0);
    ASSERT_NE(Theme.Stream, nullptr);
    EXPECT_TRUE(AudioStream_Is_Playing(Theme.Stream));
    // Saved while the first theme fades out for the one queued.
    Theme.QueueSong(1);
    const uint64_t started = AudioStream_Time(Theme.Stream);
    ASSERT_TRUE(world.Save_Load());
    EXPECT_EQ(Theme.Current, 0);
    EXPECT_EQ(Theme.Score, 0);
    EXPECT_EQ(Theme.Pending, 1);
    EXPECT_TRUE(AudioStream_Is_Playing(Theme.Stream));
    EXPECT_EQ(AudioStream_Time(Theme.Stream), started) << "not started again";

    Options.InGameMusic = false;
    world.Frame(1);
    EXPECT_EQ(Theme.Current, THEME_NONE);
    EXPECT_EQ(Theme.Pending, THEME_QUIET);
    EXPECT_TRUE(Theme.Fading);
}

}  // namespace
