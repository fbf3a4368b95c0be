#include "game/audio/voc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_handle.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "display/tactical.h"
#include "io/file/ram_file.h"
#include "io/stream/buffer_straw.h"
#include "platform/com/memory_stream.h"
#include "io/text/game_ini.h"

namespace {

class Voc : public ::testing::Test {
protected:
    ~Voc() override { VocClass::Clear(); }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Vocs.Count(); ++i) {
            names.push_back(Vocs[i]->Name());
        }
        return names;
    }

    static void Init(const std::string& text)
    {
        GameINIClass ini;
        BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
        ini.Load_Straw(straw, false, false);
        VocClass::Init(ini);
    }
};

// With no audio engine a sound has no definition and answers to the name it
// was made with.
TEST_F(Voc, SoundsWithoutTheEngineAnswerToTheirOwnNames)
{
    VocClass* const first = new VocClass("GunFire");
    VocClass* const second = new VocClass("Boom");
    VocClass* const nameless = new VocClass("");
    ASSERT_EQ(Vocs.Count(), 3);
    EXPECT_EQ(first->Definition, nullptr);
    EXPECT_STREQ(second->Name(), "Boom");
    EXPECT_STREQ(nameless->Name(), "Invalid Voc");

    EXPECT_EQ(VocClass::From_Name("gunfire"), 0);
    EXPECT_EQ(VocClass::From_Name("BOOM"), 1);
    EXPECT_EQ(VocClass::From_Name("Bang"), -1);
    EXPECT_EQ(VocClass::From_Name(nullptr), -1);
    EXPECT_EQ(VocClass::From_Name("boom", VocClass::SOUND), second);
    EXPECT_EQ(VocClass::From_Name("<NONE>", VocClass::SOUND), nullptr);
    EXPECT_EQ(VocClass::From_Name(nullptr, VocClass::SOUND), nullptr);
    EXPECT_EQ(VocClass::Index_Of(second), 1);
    EXPECT_EQ(VocClass::Index_Of(nullptr), -1);
    EXPECT_STREQ(VocClass::Name_Of(1), "Boom");
    EXPECT_STREQ(VocClass::Name_Of(3), "<none>");
    EXPECT_STREQ(VocClass::Name_Of(-1), "<none>");

    delete first;
    EXPECT_EQ(VocClass::Index_Of(second), 0);
    VocClass::Clear();
    EXPECT_EQ(Vocs.Count(), 0);
}

TEST_F(Voc, TheSoundListNumbersNamesInOrderOfFirstAppearance)
{
    Init("[Defaults]\nVolume=50\n"
         "[SoundList]\n0=GunFire\n1=\n2=Boom\n3=GUNFIRE\nx=Whistle\n"
         "5=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n6=abcdefghijklmnopqrstuvwxyz01234\n");
    // The long name cut to 31 characters meets the later one.
    EXPECT_EQ(Names(), (std::vector<std::string>{"GunFire", "Boom", "Whistle", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}));

    VocClass::Clear();
    Init("[Other]\n0=GunFire\n");
    EXPECT_EQ(Vocs.Count(), 0);
}

// The event system's definitions over a small bank, without a device:
// sounds get their definitions and read their sections, nothing plays.
class VocDefinitions : public Voc {
protected:
    VocDefinitions()
    {
        std::vector<SampleBankSample> samples;
        for (const char* name : {"gun1", "gun2", "hum"}) {
            SampleBankSample sample;
            sample.Name = name;
            sample.Data.assign(64, 0x80);
            samples.push_back(sample);
        }
        Write_Sample_Bank(samples, 0, Index, Data);
        Bank = SampleBank_Open_Files(new RAMFileClass(Index.data(), int32_t(Index.size())),
                                     new RAMFileClass(Data.data(), int32_t(Data.size())), nullptr);
        AudioEvent_Init(nullptr, Bank);
        VocSectionDefaults = VocDefaults{};
    }
    ~VocDefinitions() override
    {
        VocClass::Clear();
        AudioEvent_Shutdown();
        SampleBank_Close(Bank);
        VocSectionDefaults = VocDefaults{};
    }

    static AudioEventDef* Def(const char* name) { return VocClass::From_Name(name, VocClass::SOUND)->Definition; }

    std::vector<uint8_t> Index;
    std::vector<uint8_t> Data;
    SampleBank* Bank = nullptr;
};

TEST_F(VocDefinitions, SectionsFillTheirDefinitions)
{
    Init("[Defaults]\nVolume=50\nLimit=7\nRange=4\nType=GLOBAL\n"
         "[SoundList]\n0=Gun\n1=Bare\n2=Gun\n3=Odd\n4=Hum\n"
         "[Gun]\nSounds=gun1 $gun2\nDelay=10\nFShift=10,20\nVolume=150\nMinVolume=150\nType=LOCAL\n"
         "[Odd]\nSounds=gun1 gun2 hum\nVolume=-5\nControl=ATTACK DECAY\nAttack=3\nDecay=2\n"
         "Delay=300 100\nPriority=SHOUT\n"
         "[Hum]\nSounds=hum nothere\nControl=LOOP\nPriority=HIGH\nLimit=0\n");
    ASSERT_EQ(Vocs.Count(), 4);
    const AudioEventDef* gun = Def("Gun");
    // Read twice: its samples come twice.
    EXPECT_EQ(gun->SampleCount, 4);
    EXPECT_EQ(gun->DelayMin, 10);
    EXPECT_EQ(gun->DelayMax, 10);
    EXPECT_EQ(gun->PitchShiftMin, 10);
    EXPECT_EQ(gun->PitchShiftMax, 10);
    EXPECT_EQ(AudioLevel_Current(&gun->Volume), 16384);
    EXPECT_FLOAT_EQ(gun->MinVolume, 1.0f);
    EXPECT_EQ(gun->Type, uint32_t(AUDIO_TYPE_LOCAL));
    EXPECT_EQ(gun->Limit, 7);
    EXPECT_EQ(gun->Range, 4);

    // No section: the engine's defaults, not those of "Defaults".
    const AudioEventDef* bare = Def("Bare");
    EXPECT_EQ(bare->Limit, 3);
    EXPECT_EQ(bare->Type, uint32_t(AUDIO_TYPE_SCREEN));
    EXPECT_EQ(AudioLevel_Current(&bare->Volume), 16384);
    EXPECT_EQ(bare->DelayMin, 0);

    const AudioEventDef* odd = Def("Odd");
    EXPECT_EQ(AudioLevel_Current(&odd->Volume), 0);
    EXPECT_EQ(odd->Priority, 2);
    EXPECT_EQ(odd->Type, uint32_t(AUDIO_TYPE_GLOBAL | AUDIO_TYPE_SCREEN));
    EXPECT_EQ(odd->AttackCount, 3);
    EXPECT_EQ(odd->DecayCount, 0);
    EXPECT_EQ(odd->DelayMin, 100);
    EXPECT_EQ(odd->DelayMax, 300);

    const AudioEventDef* hum = Def("Hum");
    EXPECT_EQ(hum->Enabled, 0);
    EXPECT_EQ(hum->Priority, 3);
    EXPECT_TRUE(AudioEventDef_Is_Endless(hum));
}

// Sound numbers never depend on the device: a sound keeps the name it was
// made with, and a definition's name is that same name.
TEST_F(VocDefinitions, NumbersAreTheSameWithAndWithoutTheEngine)
{
    const std::string text = "[SoundList]\n0=GunFire\n1=Boom\n2=gunfire\n";
    Init(text);
    const std::vector<std::string> with = Names();
    VocClass::Clear();
    AudioEvent_Shutdown();
    Init(text);
    EXPECT_EQ(Names(), with);
    EXPECT_EQ(VocClass::From_Name("BOOM"), 1);
    EXPECT_EQ(Vocs[1]->Definition, nullptr);
}

TEST_F(VocDefinitions, VolumeAndPanFollowTheDistanceToTheView)
{
    Init("[SoundList]\n0=Screen\n1=Global\n2=Local\n3=Deaf\n4=Shroud\n"
         "[Screen]\nRange=10\n[Global]\nRange=10\nType=GLOBAL\nMinVolume=30\n"
         "[Local]\nRange=10\nType=LOCAL\n[Deaf]\nRange=0\n[Shroud]\nType=SHROUD\n");
    Tactical view;
    Tactical* const kept_view = TacticalMap;
    const TRect<int32_t> kept_rect = TacticalRect;
    TacticalMap = &view;
    const Coordinate at{30000, 3000, 0};
    Point2D client{};
    view.Coord_To_Client(at, client);
    ASSERT_GT(client.X, 2000);
    ASSERT_GT(client.Y, 0);
    const auto volume_at = [&](const char* name, int32_t& pan) {
        float volume = -1.0f;
        VocClass::Volume_At(at, Def(name), volume, pan);
        return volume;
    };
    int32_t pan = 0;
    // Inside the view: full volume, the pan from the place across it.
    TacticalRect = TRect<int32_t>(0, 0, client.X * 2, client.Y * 2 + 100);
    EXPECT_FLOAT_EQ(volume_at("Screen", pan), 1.0f);
    EXPECT_EQ(pan, 8192);
    TacticalRect.Width = client.X * 4;
    volume_at("Screen", pan);
    EXPECT_EQ(pan, 8192 - 8192 / 4);
    // Exactly range × 60 pixels beyond the right edge: silent; a little
    // nearer, heard.
    TacticalRect.Width = client.X - 600;
    EXPECT_EQ(volume_at("Screen", pan), 0.0f);
    EXPECT_EQ(pan, 0);
    TacticalRect.Width = client.X - 570;
    EXPECT_NEAR(volume_at("Screen", pan), 0.05f, 1e-6);
    EXPECT_GT(pan, 8192);
    // Out of range a GLOBAL sound keeps its minimum, a range of 0 is
    // silent, and LOCAL measures from the centre.
    TacticalRect.Width = client.X - 2000;
    EXPECT_NEAR(volume_at("Global", pan), 0.3f, 1e-6);
    TacticalRect.Width = client.X * 2;
    EXPECT_EQ(volume_at("Deaf", pan), 0.0f);
    TacticalRect.Width = client.X * 2 - 600;
    EXPECT_LT(volume_at("Local", pan), 1.0f);
    // Before the view has a size the pan is the centre.
    TacticalRect = TRect<int32_t>(0, 0, 0, 0);
    view.Coord_To_Client({0, 0, 0}, client);
    float volume = 0.0f;
    VocClass::Volume_At({0, 0, 0}, Def("Global"), volume, pan);
    EXPECT_GT(volume, 0.0f);
    EXPECT_EQ(pan, 8192);
    // A SHROUD sound at cell (0, 0) is silent.
    TacticalRect = TRect<int32_t>(0, 0, 4000, 4000);
    VocClass::Volume_At({100, 100, 0}, Def("Shroud"), volume, pan);
    EXPECT_EQ(volume, 0.0f);
    TacticalMap = kept_view;
    TacticalRect = kept_rect;
}

TEST_F(VocDefinitions, StaticSoundsAreKeptStoppedAndSaved)
{
    Init("[SoundList]\n0=Shot\n1=Loop\n[Shot]\nSounds=gun1\n[Loop]\nSounds=hum\nControl=LOOP\n");
    EXPECT_EQ(VocClass::Play_At_Checked(0, {1, 2, 3}, 0), nullptr);
    VocClass::Play_At_Checked(1, {256, 512, 0}, 1);
    VocClass::Play_At_Checked(1, {256, 512, 0}, 2);
    VocClass::Play_At_Checked(-1, {0, 0, 0}, 1);
    EXPECT_EQ(VocClass::Static_Count(), 3);
    VocClass::Update();
    // The one-shot holds nothing and leaves; the loops stay.
    EXPECT_EQ(VocClass::Static_Count(), 2);

    MemoryStream* stream = MemoryStream::Create();
    ASSERT_EQ(VocClass::Save(stream), S_OK);
    const std::vector<uint8_t> golden = {2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0,
                                         1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(stream->Bytes(), golden);
    stream->Release();

    // Stopping by a mask that shares no bit leaves a sound.
    VocClass::Stop_At({256, 512, 0}, 1);
    VocClass::Update();
    EXPECT_EQ(VocClass::Static_Count(), 1);

    // Load keeps the endless loop, drops the one-shot and the unnamed.
    std::vector<uint8_t> saved = {3, 0, 0, 0};
    for (const int32_t index : {0, 1, -1}) {
        for (const int32_t value : {index, 7, 8, 9}) {
            for (int b = 0; b < 4; ++b) {
                saved.push_back(uint8_t(uint32_t(value) >> (8 * b)));
            }
        }
    }
    stream = MemoryStream::Create(saved);
    EXPECT_EQ(VocClass::Load(stream), S_OK);
    stream->Release();
    EXPECT_EQ(VocClass::Static_Count(), 1);

    // A count past the data fails the load.
    saved[0] = 4;
    stream = MemoryStream::Create(saved);
    EXPECT_TRUE(FAILED(VocClass::Load(stream)));
    stream->Release();
    VocClass::Stop_All();
    EXPECT_EQ(VocClass::Static_Count(), 0);
}

}  // namespace
