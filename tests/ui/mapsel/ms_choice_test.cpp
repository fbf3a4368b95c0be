/*
 * Feeds small INI texts to MSChoice and checks the stages, selections, targets, texts and
 * animation entries it builds from them. Load_Text turns a string into an in-memory file, parses
 * it and loads one side's section, leaving the result and the choice in a Loaded. Targets_Of wraps
 * that for a single Targets value. The last two tests call the one-argument Load instead, once
 * with the art files present and once without them.
 */
#include "ui/mapsel/ms_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/file/ram_file.h"
#include "io/text/game_ini.h"
#include "ui/ui_art_files.h"

namespace {

struct Loaded {
    bool Result = false;
    MSChoice Choice;
};

// The same Loaded may be passed again: each load replaces what the one before left in Choice. The
// text is copied because the RAM file is given a writable pointer, and the copy lives until
// parsing is over.
void Load_Text(const std::string& text, Loaded& out, const char* side = "Blue")
{
    std::string copy = text;
    RAMFileClass file(copy.data(), int32_t(copy.size()));
    GameINIClass ini;
    ini.Load(file, false, false);
    out.Result = out.Choice.Load(ini, side);
}

std::vector<Point2D> Targets_Of(const std::string& value)
{
    Loaded loaded;
    Load_Text("[Blue]\n1=S\n[S]\nTargets=" + value + "\n", loaded);
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_TRUE(loaded.Result);
    std::vector<Point2D> points;
    const MapStage& stage = *loaded.Choice.Stages[0];
    for (int32_t i = 0; i < stage.Targets.Count(); ++i) points.push_back(stage.Targets[i]);
    return points;
}

// The stage list stops at its first gap; a missing stage section is a
// stage of empty fields; no stage at all fails.
TEST(MSChoice, Stages)
{
    Loaded loaded;
    // Stage key 2 is absent, so THREE is not listed. In [ONE] the keys 0 and 255 become selections
    // and 256 does not, which gives the count of 2 below.
    Load_Text("[Blue]\n1=ONE\n3=THREE\n[ONE]\nScenario=One.map\nMapVQ=m1\n0=THREE\n255=ONE\n256=X\n", loaded);
    ASSERT_TRUE(loaded.Result);
    ASSERT_EQ(loaded.Choice.Stages.Count(), 1);
    MapStage* stage = loaded.Choice.Find_Stage("one");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(loaded.Choice.Find_Stage_By_Scenario("ONE.MAP"), stage);
    EXPECT_EQ(loaded.Choice.Get_Stage(0), stage);
    EXPECT_EQ(loaded.Choice.Get_Stage(1), nullptr);
    EXPECT_EQ(loaded.Choice.Stage_Index(stage), 0);
    EXPECT_STREQ(stage->MapVQ.Peek(), "m1");
    ASSERT_EQ(stage->Selections.Count(), 2);
    // Number keeps the INI key, while Selection_Name takes the position in the list: position 1
    // has key 255, and position 7 is past the end and gives an empty name.
    EXPECT_EQ(stage->Selections[1]->Number, 255);
    EXPECT_STREQ(stage->Selection_Name(0).Peek(), "THREE");
    EXPECT_TRUE(stage->Selection_Name(7).Is_Empty());
    EXPECT_EQ(stage->Find_Selection("three"), stage->Selections[0]);

    Loaded empty;
    // An empty value is a gap as well, so the list ends before TWO and the load fails.
    Load_Text("[Blue]\n1=\n2=TWO\n", empty);
    EXPECT_FALSE(empty.Result);
    Load_Text("[Blue]\n1=NOSECTION\n", empty, "Blue");
    ASSERT_TRUE(empty.Result);
    EXPECT_TRUE(empty.Choice.Stages[0]->Scenario.Is_Empty());
    // There is no [Blue] section here. The stage from the previous load must be gone even though
    // this load fails.
    Load_Text("[Red]\n1=R\n", empty, "Blue");
    EXPECT_FALSE(empty.Result);
    EXPECT_EQ(empty.Choice.Stages.Count(), 0);
}

// Comma fields skip empty ones; a missing coordinate is -1; a count past
// 256 reads as 256.
TEST(MSChoice, Targets)
{
    struct Case {
        const char* Value;
        std::vector<Point2D> Points;
    };
    // The first field is the count and the rest are x, y pairs. "2,5,6" gives (5, 6) and then a
    // second point with no fields left, (-1, -1). A count of zero or less gives no points.
    const std::vector<Case> cases = {
        {"2,5,6", {{5, 6}, {-1, -1}}},
        {"1,5,,6", {{5, 6}}},
        {"0,5,6", {}},
        {"-3,5,6", {}},
        {"", {}},
        {",1,7,8", {{7, 8}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Targets_Of(c.Value), c.Points) << c.Value;
    }
    const std::vector<Point2D> many = Targets_Of("2000000000,1,2");
    ASSERT_EQ(many.size(), 256u);
    EXPECT_EQ(many[0], (Point2D{1, 2}));
    EXPECT_EQ(many[255], (Point2D{-1, -1}));
}

// Overlays, texts, the animation list and its rectangle and palette.
TEST(MSChoice, StageFieldsAndAnimations)
{
    Loaded loaded;
    Load_Text("[Blue]\n1=S\nAnims=ANIMS\nTextRect=10,20\nPalette=MAP.PAL\n"
              "[ANIMS]\n1=GLOBE.SHP,1,2,3\n2=,4\n4=LATE.SHP\n"
              "[S]\nOverlays=A,B,C\nText1=1,,2,3,Hello there\nText7=5\nClickMap=CLICK.PCX\n",
              loaded);
    ASSERT_TRUE(loaded.Result);
    const MSChoice& choice = loaded.Choice;
    // Only x and y are given, so width and height keep their defaults of 640 and 400.
    EXPECT_EQ(choice.TextRect, (TRect<int>{10, 20, 640, 400}));
    EXPECT_STREQ(choice.Palette.Peek(), "MAP.PAL");
    // Key 3 is missing, so the list ends there and LATE.SHP is not read.
    ASSERT_EQ(choice.AnimEntries.Count(), 2);
    EXPECT_STREQ(choice.AnimEntries[0]->Name.Peek(), "GLOBE.SHP");
    EXPECT_EQ(choice.AnimEntries[0]->Values[2], 3);
    // A leading comma is skipped: "4" is the name.
    EXPECT_STREQ(choice.AnimEntries[1]->Name.Peek(), "4");
    const MapStage& stage = *choice.Stages[0];
    // Three overlays are listed but a stage keeps two; C is dropped.
    EXPECT_EQ(stage.OverlayCount, 2);
    EXPECT_STREQ(stage.Overlays[1].Peek(), "B");
    // Unlike stages and animations, texts may have gaps: Text7 is read although Text2 to Text6 are
    // absent.
    ASSERT_EQ(stage.Texts.Count(), 2);
    // The empty field does not count.
    EXPECT_EQ(stage.Texts[0]->Values[1], 2);
    EXPECT_EQ(stage.Texts[0]->Values[2], 3);
    EXPECT_TRUE(stage.Texts[0]->Text == u"Hello there");
    EXPECT_EQ(stage.Texts[1]->Values[0], 5);
    EXPECT_TRUE(stage.Texts[1]->Text.Is_Empty());

    Loaded one;
    Load_Text("[Blue]\n1=S\nTextRect=1,2,3,4\n[S]\nOverlays=A\n", one);
    EXPECT_EQ(one.Choice.TextRect, (TRect<int>{0, 0, 640, 400}));  // no Anims: not read
    EXPECT_EQ(one.Choice.Stages[0]->OverlayCount, 1);
    one.Choice.Clear();
    EXPECT_EQ(one.Choice.Stages.Count(), 0);
}

// The pack's MAPSEL.INI: three placeholder stages a side, each leading to
// the next.
TEST(MSChoice, TheGeneratedFile)
{
    // Must exist before Load, which finds MAPSEL.INI among these files.
    UIArtFiles files;
    MSChoice choice;
    ASSERT_TRUE(choice.Load("Red"));
    ASSERT_EQ(choice.Stages.Count(), 3);
    EXPECT_STREQ(choice.Stages[0]->Scenario.Peek(), "RED1.MAP");
    EXPECT_STREQ(choice.Stages[0]->Selection_Name(0).Peek(), "REDSTAGE2");
    // The last stage offers no selection, which ends the chain.
    EXPECT_EQ(choice.Stages[2]->Selections.Count(), 0);
    EXPECT_FALSE(choice.Load("Green"));
}

TEST(MSChoice, WithoutTheFile)
{
    MSChoice choice;
    EXPECT_FALSE(choice.Load("Blue"));
}

}  // namespace
