/*
 * Checks the writers that turn sound, dialog-line and theme records into INI sections. Accepted
 * input is saved through TextPipe and compared with the exact file text, including section order
 * and line ends. Refused input must return false and leave the INI empty, so a bad entry may not
 * leave behind the sections of good ones before it. Cases just inside and just outside a length
 * limit are paired to fix where it lies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio_ini_writer.h"
#include "io/stream/pipe.h"
#include "io/text/game_ini.h"

namespace {

// Collects in memory whatever is saved and passes nothing on. Returning the full length reports
// that every byte was taken.
class TextPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        Text.append(static_cast<const char*>(source), size_t(length));
        return length;
    }
    std::string Text;
};

std::string Text_Of(const GameINIClass& ini)
{
    TextPipe pipe;
    ini.Save(pipe, false);
    return pipe.Text;
}

TEST(AudioINIWriter, FilesReadAsWritten)
{
    GameINIClass sound;
    ASSERT_TRUE(Write_Sound_INI({{{"Volume", "80"}},
                                 {{"Beep", {"beep1", "beep2"}, {{"Volume", "60"}, {"Control", "RANDOM"}}},
                                  {"Boom", {"boom"}, {}}}},
                                sound));
    // List keys count from 1 in input order, and the entries' sections follow in the same order.
    // Sample names are joined by blanks in Sounds, so a name with a blank in it would read back as
    // two.
    EXPECT_EQ(Text_Of(sound),
              "[Defaults]\r\nVolume=80\r\n\r\n"
              "[SoundList]\r\n1=Beep\r\n2=Boom\r\n\r\n"
              "[Beep]\r\nSounds=beep1 beep2\r\nVolume=60\r\nControl=RANDOM\r\n\r\n"
              "[Boom]\r\nSounds=boom\r\n\r\n");

    GameINIClass vaz;
    // The numbers are written as words: types 0 and 3 as STANDARD and QUEUED_INTERRUPT, priorities
    // 1 and 3 as NORMAL and CRITICAL.
    ASSERT_TRUE(Write_VAZ_INI({{"EVA_LowPower", 0, 1, "VAZA001", "VAZR001"}, {"EVA_YouHaveLost", 3, 3, "L", "R"}}, vaz));
    EXPECT_EQ(Text_Of(vaz),
              "[DialogList]\r\n1=EVA_LowPower\r\n2=EVA_YouHaveLost\r\n\r\n"
              "[EVA_LowPower]\r\nType=STANDARD\r\nPriority=NORMAL\r\nAllied=VAZA001\r\nRussian=VAZR001\r\n\r\n"
              "[EVA_YouHaveLost]\r\nType=QUEUED_INTERRUPT\r\nPriority=CRITICAL\r\nAllied=L\r\nRussian=R\r\n\r\n");

    GameINIClass theme;
    // The first theme's empty side leaves out the Side key altogether instead of writing it
    // without a value.
    ASSERT_TRUE(Write_Theme_INI({{"INTRO", "INTRO", "THEME:Intro", 0, false, true, ""},
                                 {"MARCH", "$MARCH", "THEME:March", 5, true, false, "Blue"}},
                                theme));
    EXPECT_EQ(Text_Of(theme),
              "[Themes]\r\n1=INTRO\r\n2=MARCH\r\n\r\n"
              "[INTRO]\r\nSound=INTRO\r\nScenario=0\r\nNormal=no\r\nRepeat=yes\r\n\r\n"
              "[MARCH]\r\nSound=$MARCH\r\nName=THEME:March\r\nScenario=5\r\nNormal=yes\r\nRepeat=no\r\nSide=Blue\r\n\r\n");
}

// What a reader would cut, refuse or read as something else is refused,
// and the INI stays empty.
TEST(AudioINIWriter, RefusesWhatWouldNotReadBack)
{
    // Wraps one entry in an image without defaults, so a refusal can only come from that entry.
    const auto sound = [](SoundINISound entry) { return SoundINIImage{{}, {std::move(entry)}}; };
    // The entries include a sound name of 32 characters, a sample name of 16, a setting that
    // clashes with the Sounds key in another case, a value with a semicolon, and two names that
    // differ only in case.
    const SoundINIImage sounds[] = {
        sound({"", {"a"}, {}}),
        sound({std::string(32, 'S'), {"a"}, {}}),
        sound({"Beep", {"sixteen_letters_"}, {}}),
        sound({"Beep", {"two words"}, {}}),
        sound({"Beep", {""}, {}}),
        sound({"Beep", {"a"}, {{"sounds", "b"}}}),
        sound({"Beep", {"a"}, {{"Volume", "60 ; loud"}}}),
        sound({"Be[ep", {"a"}, {}}),
        {{}, {{"Beep", {"a"}, {}}, {"BEEP", {"b"}, {}}}},
        {{{"Type", " SCREEN"}}, {}},
    };
    for (const SoundINIImage& image : sounds) {
        GameINIClass ini;
        std::string error;
        EXPECT_FALSE(Write_Sound_INI(image, ini, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Text_Of(ini), "");
    }

    // Type 4 and priority -1 lie outside the known values, the name of 40 characters and the file
    // name of nine are each one too long, and "eva_x" repeats "EVA_X" because section names are
    // compared without case.
    const std::vector<VazLine> lines[] = {
        {{std::string(40, 'L'), 0, 1, "A", "R"}},
        {{"EVA_X", 4, 1, "A", "R"}},
        {{"EVA_X", 0, -1, "A", "R"}},
        {{"EVA_X", 0, 1, "NINECHARS", "R"}},
        {{"EVA_X", 0, 1, "A", ""}},
        {{"EVA_X", 0, 1, "..\\A", "R"}},
        {{"EVA_X", 0, 1, "A", "R"}, {"eva_x", 0, 1, "B", "S"}},
    };
    for (const std::vector<VazLine>& image : lines) {
        GameINIClass ini;
        EXPECT_FALSE(Write_VAZ_INI(image, ini)) << image[0].Name;
        EXPECT_EQ(Text_Of(ini), "");
    }
    GameINIClass longest;
    // The longest accepted forms: 39 characters for the line's name and eight for a file name.
    EXPECT_TRUE(Write_VAZ_INI({{std::string(39, 'L'), 0, 1, "EIGHTCHR", "R"}}, longest));

    // A theme needs a sound, and that sound may not contain a path. As with the other writers,
    // names that differ only in case count as duplicates.
    const std::vector<ThemeINITheme> themes[] = {
        {{std::string(32, 'T'), "T", "", 0, true, false, ""}},
        {{"T", "music/T", "", 0, true, false, ""}},
        {{"T", "", "", 0, true, false, ""}},
        {{"T", std::string(252, 'S'), "", 0, true, false, ""}},
        {{"T", "T", "", 0, true, false, "Blue;"}},
        {{"T", "T", "", 0, true, false, ""}, {"t", "U", "", 0, true, false, ""}},
    };
    for (const std::vector<ThemeINITheme>& image : themes) {
        GameINIClass ini;
        EXPECT_FALSE(Write_Theme_INI(image, ini)) << image[0].Name;
        EXPECT_EQ(Text_Of(ini), "");
    }
    GameINIClass fits;
    // A sound of 251 characters is accepted, while the 252 above are refused.
    EXPECT_TRUE(Write_Theme_INI({{"T", std::string(251, 'S'), "", 0, true, false, ""}}, fits));
}

}  // namespace
