#include "game/audio/voc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/stream/buffer_straw.h"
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

}  // namespace
