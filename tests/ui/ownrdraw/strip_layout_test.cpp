/*
 * Checks where owner-drawn shell dialogs put their controls, how they frame and shade them, and
 * how their button strip slides in and out. The first tests compare constant tables and lookup
 * functions with lists written out here; Numbers and Runs_Of turn both sides into sets, so order
 * does not matter. The slide tests ask Slide_Step for the pieces of one step without a window.
 * StripLayoutTest builds real dialogs: Shell_At supplies the button grid, Make creates and
 * subclasses a dialog and gives it its ID, and the tests read the results back from windows and
 * records.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/layout.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/strip.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/virtual_clock.h"
#include "ui/screens/shell_frames.h"

namespace {

using namespace OwnerDrawStrip;

// "107, 115, 1310-1314" → its numbers.
std::set<int32_t> Numbers(const std::string& text)
{
    std::set<int32_t> out;
    std::stringstream in(text);
    std::string part;
    // stoi skips the blank after a comma and throws on a part without a number, so a mistyped list
    // cannot pass as a shorter one.
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        // A part without a dash is a range of one, since substr takes the whole part when dash is
        // npos. For " 1310-1314" the dash is at 5, so first comes from " 1310" and last from
        // "1314".
        const int32_t first = std::stoi(part.substr(0, dash));
        const int32_t last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int32_t i = first; i <= last; ++i) out.insert(i);
    }
    return out;
}

std::map<int32_t, std::set<int32_t>> Runs_Of(std::span<const ControlRun> runs)
{
    // First and Last are both included, and several runs of one dialog merge under its key, so the
    // way a table splits its runs has no effect on the comparison.
    std::map<int32_t, std::set<int32_t>> out;
    for (const ControlRun& run : runs) {
        for (int32_t c = run.First; c <= run.Last; ++c) out[run.Dialog].insert(c);
    }
    return out;
}

// Rows of (dialogs, controls) as written in the lists.
std::map<int32_t, std::set<int32_t>> Runs_Of(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // A row stands for every pairing of its dialogs and controls: "270, 284" with "1760-1764" puts
    // five controls under each of the two dialogs.
    std::map<int32_t, std::set<int32_t>> out;
    for (const auto& [dialogs, controls] : rows) {
        for (int32_t d : Numbers(dialogs)) {
            for (int32_t c : Numbers(controls)) out[d].insert(c);
        }
    }
    return out;
}

// A set forgets order and repeats, so an ID entered twice shows only where the array's size is
// checked as well.
std::set<int32_t> Set_Of(std::span<const int32_t> ids)
{
    return {ids.begin(), ids.end()};
}

TEST(OwnerDrawStripTables, MatchTheirLists)
{
    EXPECT_EQ(Set_Of(STRIP_DIALOGS), Numbers("107, 115, 148, 163, 181, 183, 184, 187, 188, 189, 213, 214, 215, "
                                             "216, 226, 245, 255, 256, 257, 258, 259, 261, 264, 268, 297, 692, 693, "
                                             "3002, 3003, 3014, 3015"));
    // The list above holds 31 different numbers, so an array of 31 entries that equals it as a set
    // cannot repeat one.
    EXPECT_EQ(std::size(STRIP_DIALOGS), 31u);
    EXPECT_EQ(Set_Of(STRIP_FRAME_DIALOGS),
              Numbers("107, 115, 148, 163, 181, 182, 183, 184, 187, 188, 189, 194, 201, 212, 213, 214, 215, 216, "
                      "226, 230, 231, 234, 243, 244, 245, 251, 254, 255, 256, 257, 258, 259, 261, 264, 267, 268, "
                      "270, 271, 274, 275, 276, 278, 279, 284, 285, 290, 293, 297, 692, 693, 700, 3002, 3003, "
                      "3014, 3015"));
    EXPECT_EQ(std::size(STRIP_FRAME_DIALOGS), 55u);
    EXPECT_EQ(Set_Of(SMALL_FRAME_DIALOGS),
              Numbers("195, 196, 206, 207, 208, 211, 217, 225, 240, 252, 269, 277, 283, 286, 287, 288, 289, 294"));
    EXPECT_EQ(Set_Of(ANIMATED_DIALOGS),
              Numbers("148, 187, 213, 214, 215, 216, 226, 230, 231, 243, 244, 245, 254, 256, 257, 270, 271, 274, "
                      "276, 278, 279, 284, 285, 290, 293, 297, 700, 3014, 3015"));
    EXPECT_EQ(std::size(ANIMATED_DIALOGS), 29u);
    EXPECT_EQ(Set_Of(TITLE_DIALOGS),
              Numbers("107, 115, 148, 163, 181, 183, 184, 187, 188, 189, 194, 201, 213, 214, 215, 216, 226, 230, "
                      "231, 243, 244, 245, 255, 256, 257, 258, 259, 261, 264, 265, 268, 270, 271, 275, 276, 278, "
                      "279, 284, 285, 293, 297, 692, 693, 700, 3002, 3003, 3014, 3015"));
    EXPECT_EQ(Set_Of(MAP_PICTURE_DIALOGS), Numbers("107, 188, 189, 194, 201, 258, 261, 275"));

    EXPECT_EQ(Runs_Of(STRIP_BUTTONS),
              Runs_Of({{"107", "1411, 1733"},
                       {"148", "1038"},
                       {"181", "1310-1314"},
                       {"182", "1316, 1737, 1810"},
                       {"183", "1039"},
                       {"187", "1740, 1741"},
                       {"188, 194", "1416, 1448, 1450, 1772"},
                       {"189, 201", "1439, 1448, 1772"},
                       {"213", "1485, 1486"},
                       {"215, 230, 243, 244", "1"},
                       {"216", "1739"},
                       {"226", "1372, 1400, 1667, 1668, 1670"},
                       {"231", "1, 1398"},
                       {"278", "1474, 1579, 1581, 1794, 1795"},
                       {"692", "1735"},
                       {"700", "1, 1594"},
                       {"3003", "1324, 1325"},
                       {"251", "1, 6"},
                       {"254", "1"},
                       {"255", "1313, 1314"},
                       {"256", "1401, 1672, 1673"},
                       {"257", "1677, 1678, 1679"},
                       {"258", "1448, 1450, 1559, 1772"},
                       {"261", "1730-1733"},
                       {"265", "1, 1339, 1573"},
                       {"270, 284", "1760-1764"},
                       {"271, 285", "1337, 1770-1772"},
                       {"274, 290", "1, 2"},
                       {"275", "1341, 1368, 1567, 1579, 1581, 1673"},
                       {"276", "1671, 1672, 1770-1772"},
                       {"297", "1861"},
                       {"693", "1736"},
                       {"3002", "1313, 1314"},
                       {"3014, 3015", "1745"}}));
    // A control number has its role only within a dialog: 1670 is the back button of 148, but in
    // 226 it is a strip button and 1006 is the back button.
    EXPECT_EQ(Runs_Of(BACK_BUTTONS),
              Runs_Of({{"148, 163, 181, 182, 183, 184, 213, 214, 216, 245, 256, 257, 265, 270, 271, 275, 276, 278, "
                        "284, 285, 293, 297, 692, 693, 3002, 3003",
                        "1670"},
                       {"107, 187, 258, 261, 279, 3014", "1472"},
                       {"115, 259, 268", "1059"},
                       {"188, 189, 194, 201, 215, 230, 231, 234, 243, 244, 252, 254, 274, 290, 700", "2"},
                       {"226", "1006"},
                       {"212", "1"},
                       {"251", "7"},
                       {"255", "1653"},
                       {"264", "1745"}}));
    // A dialog may be in this table and in the one above: 234 has its buttons 1600-1607 here and
    // its back button 2 there.
    EXPECT_EQ(Runs_Of(SMALL_DIALOG_BUTTONS),
              Runs_Of({{"163", "1231, 1232"}, {"184", "1329, 1333"}, {"195", "1, 2"},      {"196", "1421"},
                       {"206", "1454"},       {"207", "2, 1474"},   {"208", "1"},         {"211", "2"},
                       {"217", "1473, 1738"}, {"225", "1, 2"},      {"234", "1600-1607"}, {"240", "1472"},
                       {"252", "1, 2"},       {"261", "1568, 1569"}, {"269", "1472, 1473"}, {"277", "1670, 1794"},
                       {"283", "1474, 1670"}, {"286", "1474, 1670"}, {"287", "1472"},      {"288", "2, 1454"},
                       {"289", "2, 1454, 1455"}, {"294", "6, 7"}}));
    EXPECT_EQ(Set_Of(FADE_TITLE_DIALOGS),
              Numbers("230, 231, 243, 244, 265, 270, 271, 275, 276, 278, 279, 284, 285, 293, 194, 201, 700"));
    EXPECT_EQ(Runs_Of(FADE_SCORE_CONTROLS),
              Runs_Of({{"259, 3015",
                        "1002, 1041, 1042, 1049, 1050, 1695, 1699-1704, 1775-1780, 1782, 1835, 1842, 1843, "
                        "1845-1856"},
                       {"264, 3014", "1002, 1041-1056, 1480, 1693-1697, 1699-1722, 1746, 1802-1809, 1819, 1842, "
                                     "1843, 1845"}}));
}

// A nudge is a last correction to a control's computed place. It depends on the screen width and
// the scaled layout as well as on the two IDs: 1684 in dialog 259 goes 7 down and gets 1 taller at
// 640 unscaled but is left alone at 800 scaled, and 1775 in the same dialog goes up 60 at 800 but
// not at 640.
TEST(OwnerDrawLayoutTables, NudgesMatchTheirList)
{
    using OwnerDrawLayout::Nudge_Of;
    struct Case {
        std::string Dialogs, Controls;
        TRect<int> Nudge;  // x, y, width, height
        int32_t Width;
        bool Scaled;
    };
    // The zero rows pin the cases that must get no nudge, such as 1695 and 1777 in dialog 3015 at
    // 1024, where its other score controls go up 60.
    const Case cases[] = {
        {"115, 148, 163, 181, 183, 184, 187, 213, 214, 215, 216, 226, 245, 255, 256, 257, 259, 264, 268, 297, "
         "692, 693, 3002, 3003, 3014, 3015",
         "1684", {0, 7, 0, 1}, 640, false},
        {"226, 259", "1684", {0, 0, 0, 0}, 800, true},
        {"107, 188, 189, 258, 261", "1684", {0, 1, 0, 0}, 800, false},
        {"107", "1684", {0, 0, 0, 0}, 800, true},
        {"230, 231, 243, 244, 265, 270, 271, 276, 278, 279, 284, 285, 293, 700", "1684", {0, 2, 0, 0}, 640, true},
        {"188, 189", "1000, 1357, 1358, 1690", {-1, 0, 0, 0}, 640, false},
        {"258", "1358, 1690, 1683, 1686", {-1, 0, 0, 0}, 640, false},
        {"188, 189", "1359", {0, -1, 0, 0}, 640, false},
        {"258", "1292", {0, -1, 0, 0}, 640, false},
        {"188, 189", "1343", {0, 0, 1, 0}, 640, false},
        {"187", "1344", {0, 0, -1, 0}, 640, false},
        {"259", "1695, 1775-1780, 1782", {0, -60, 0, 0}, 800, false},
        {"259", "1695, 1775-1780, 1782", {0, 0, 0, 0}, 640, false},
        {"3015", "1002, 1041, 1042, 1049, 1050, 1699-1704, 1842, 1843, 1845-1856", {0, -60, 0, 0}, 1024, false},
        {"3015", "1695, 1777", {0, 0, 0, 0}, 1024, false},
        {"194, 201, 275", "1684", {0, 0, 0, 0}, 640, false},
        {"187", "1343", {0, 0, 0, 0}, 640, false},
    };
    for (const Case& c : cases) {
        for (int32_t d : Numbers(c.Dialogs)) {
            for (int32_t control : Numbers(c.Controls)) {
                SCOPED_TRACE(std::to_string(d) + "/" + std::to_string(control));
                const TRect<int> nudge = Nudge_Of(d, control, c.Width, c.Scaled);
                EXPECT_EQ(nudge.X, c.Nudge.X);
                EXPECT_EQ(nudge.Y, c.Nudge.Y);
                EXPECT_EQ(nudge.Width, c.Nudge.Width);
                EXPECT_EQ(nudge.Height, c.Nudge.Height);
            }
        }
    }
}

TEST(OwnerDrawLayoutTables, SpecialRectangles)
{
    // OwnerDraw_Special_Rect takes no scenario argument; the file-read flag reaches it through the
    // global Scen, which points at this local one during the checks.
    ScenarioClass scenario;
    ScenarioClass* kept = Scen;
    Scen = &scenario;
    struct Case {
        int32_t Dialog, Control, Width;
        bool FileRead;
        std::optional<TRect<int>> Rect;
    };
    // nullopt means no special place at that width: 1770 in dialog 148 has one at 800 and none at
    // 640. The 3015 rows lie 80 to the right of those of 259, x 103 against 23, and 201 at 1024
    // lies 80 right of and 60 below 188 at 640.
    const Case cases[] = {
        {148, 1770, 800, false, TRect<int>{30, 26, 570, 135}},
        {148, 1770, 640, false, std::nullopt},
        {148, 1771, 640, false, TRect<int>{82, 187, 468, 108}},
        {148, 1648, 1024, false, TRect<int>{309, 476, 141, 20}},
        {259, 1835, 640, false, TRect<int>{23, 130, 424, 230}},
        {259, 1835, 640, true, TRect<int>{24, 142, 424, 220}},
        {3015, 1835, 800, false, TRect<int>{103, 130, 424, 230}},
        {3015, 1835, 1024, true, TRect<int>{104, 142, 424, 220}},
        {188, 1839, 640, false, TRect<int>{19, 78, 430, 143}},
        {201, 1839, 1024, false, TRect<int>{99, 138, 430, 143}},
        {194, 1839, 1280, false, std::nullopt},
        {226, 1835, 800, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Dialog) + "/" + std::to_string(c.Control) + " at " + std::to_string(c.Width));
        // For 1835 in dialog 259 the flag moves the top from 130 to 142 and cuts the height from
        // 230 to 220.
        scenario.ScenarioFileRead = c.FileRead;
        const auto rect = OwnerDraw_Special_Rect(c.Dialog, c.Control, c.Width);
        // Stops here if only one side has a value, so that neither optional is opened while empty.
        ASSERT_EQ(rect.has_value(), c.Rect.has_value());
        if (rect) {
            EXPECT_EQ(std::vector<int>({rect->X, rect->Y, rect->Width, rect->Height}),
                      std::vector<int>({c.Rect->X, c.Rect->Y, c.Rect->Width, c.Rect->Height}));
        }
    }
    Scen = kept;
}

// The first step at which a piece drawn at (x, y) shows `frame`; -1 never.
int32_t First_Step(const SlideInputs& in, bool moving_in, SlideShape shape, int32_t y, int32_t frame)
{
    // Steps are tried in ascending order, so the first hit is the earliest. X is not compared:
    // shape, y and frame have to pick out the piece by themselves.
    for (int32_t step = 0; step < Slide_Steps(in.Buttons); ++step) {
        for (const SlideDraw& piece : Slide_Step(in, step, moving_in)) {
            if (piece.Shape == shape && piece.Y == y && piece.Frame == frame) return step;
        }
    }
    return -1;
}

// Ten 40-pixel slots from y 60 end at 60 + 10 × 40 = 460, the sidebar bottom. Slots 0 to 2 carry
// buttons, 3 to 8 are empty, and the back button takes slot 9 at 460 − 40 = 420. Shell_At(640,
// 480) builds the same grid.
SlideInputs Ten_Slots()
{
    SlideInputs in;
    in.Buttons = 10;
    in.SlotHeight = 40;
    in.StripX = 480;
    in.StripY = 60;
    in.SidebarBottomY = 460;
    in.WarningY = 0;
    in.SidebarTopY = 0;
    in.Visible = 3;
    in.HasBack = true;
    return in;
}

TEST(OwnerDrawSlide, StepsAndStarts)
{
    SlideInputs in = Ten_Slots();
    // Ten slots take 19 steps and, in the empty-art test, none take 9: both fit slots + 9.
    EXPECT_EQ(Slide_Steps(10), 19);
    // The first ten entries are the starts of the slots, one step apart; 13 is the step from which
    // the warning panel runs.
    EXPECT_EQ(Slide_Offsets(10), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 13, 0}));
    // Moving out, a slot leaves its resting frame (1, or 0 empty) at its
    // start: frame 5 (11 empty) at k = 0.
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 60, 5), 1);
    // Slot 3 is the first without a button, and its start is step 4.
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 60 + 3 * 40, 11), 4);
    // Moving in, a strip slot runs 10 … 5 from its start and rests at 1.
    EXPECT_EQ(First_Step(in, true, SLIDE_BUTTONS, 60, 9), 2);
    // Slot 0 starts at step 1 with frame 10, shows 5 at step 6 and goes straight to its resting
    // frame at step 7.
    EXPECT_EQ(First_Step(in, true, SLIDE_BUTTONS, 60, 1), 7);
    // Empty slots use frames 6 higher than buttons: slot 8 starts at step 9 with 16 and shows 15
    // at step 10.
    EXPECT_EQ(First_Step(in, true, SLIDE_BUTTONS, 60 + 8 * 40, 15), 10);
    // The back slot sits one slot above the sidebar bottom and starts with
    // slot B − 1.
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 420, 5), 10);
    // Without the back button slot 9 is an empty slot, starting at step 10.
    in.HasBack = false;
    // Slot 9 has the same y, 420, as the back slot had, so only the frame, 11 instead of 5, tells
    // the two apart.
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 60 + 9 * 40, 11), 10);
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 420, 5), -1);
    // The sidebar top's warning panel runs from step 13.
    in.Chat = true;
    // The frame is 5 − k at step 13 + k, so 0 comes at step 18, the last of the 19.
    EXPECT_EQ(First_Step(in, true, SLIDE_WARNING, 0, 5), 13);
    EXPECT_EQ(First_Step(in, true, SLIDE_WARNING, 0, 0), 18);
    // A lobby dialog's slots are one slot lower; the multiplayer button runs
    // from step 0, 6 − k moving in.
    in.Lobby = true;
    // The changes to the inputs add up: HasBack is still false and Chat still true here. The first
    // slot moves from 60 to 60 + 40 = 100 and keeps its start at step 1.
    EXPECT_EQ(First_Step(in, false, SLIDE_BUTTONS, 100, 5), 1);
    EXPECT_EQ(First_Step(in, true, SLIDE_MULTIPLAYER, 0, 1), 5);
    const std::vector<SlideDraw> last = Slide_Step(in, 18, true);
    EXPECT_EQ(last.front().Frame, 0);
}

// Missing art: no rows at all and still the steps; every slot at the top.
TEST(OwnerDrawSlide, EmptyArtTakesItsStepsWithoutRows)
{
    // Visible and HasBack draw nothing by themselves: with no slots there is no row to put a
    // button in.
    SlideInputs in;
    in.Visible = 4;
    in.HasBack = true;
    EXPECT_EQ(Slide_Steps(0), 9);
    for (int32_t step = 0; step < 9; ++step) EXPECT_TRUE(Slide_Step(in, step, true).empty());
    in = Ten_Slots();
    in.SlotHeight = 0;
    for (const SlideDraw& piece : Slide_Step(in, 3, true)) {
        // With a height of 0, slot i lies at 60 + i × 0 = 60 and the back slot at 460 − 0 = 460.
        EXPECT_TRUE(piece.Y == 60 || piece.Y == 460) << piece.Y;
    }
}

DialogItem Item(const char* class_name, uint32_t style, uint32_t id)
{
    return Test_Dialog_Item(class_name, style, id);
}

// A dialog of given controls subclassed with the given ID; painting by the
// owner-draw rows. A shell layout by hand: top 60 of 168, then rows of 40
// down to the sidebar bottom.
class StripLayoutTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        // The base comes first: it opens the window layer, the input recorder and a 640 × 480
        // screen with its surfaces.
        OwnerDrawScreenTest::SetUp();
        Install_Owner_Draw_Hooks();
        // The lambda captures nothing and reaches Sounds because that is static; for the same
        // reason the list carries over between tests and is cleared here.
        OwnerDraw_Sound_Spy = [](int32_t index) { Sounds.push_back(index); };
        Sounds.clear();
        Session.DialogLayoutScaled = false;
        Rules = &TestRules;
        // Three different numbers, so the log shows which sound was asked for and in what order.
        TestRules.GUIMoveInSound = MOVE_IN;
        TestRules.GUIMoveOutSound = MOVE_OUT;
        TestRules.ShellButtonSlideSound = SLID;
    }
    void TearDown() override
    {
        OwnerDraw_Sound_Spy = nullptr;
        Session.DialogLayoutScaled = false;
        // Rules points into this fixture and must be cleared before TestRules dies with it.
        Rules = nullptr;
        delete ShellFrame;
        ShellFrame = nullptr;
        OwnerDrawScreenTest::TearDown();
    }

    // Replaces ShellFrame with a layout for a screen. On a large screen an 800 × 600 area is
    // centred: at 1024 × 768, ox = (1024 − 800) / 2 = 112 and oy = (768 − 600) / 2 = 84, so the
    // strip's right edge is 912, the grid starts at 144, it has (768 − 168 − 60) / 40 = 13 rows,
    // and the sidebar bottom lies at 144 + 13 × 40 = 664.
    void Shell_At(int32_t width, int32_t height, int32_t step = 40)
    {
        delete ShellFrame;
        ShellFrame = new ShellLayout;
        const int32_t ox = width >= 1024 ? (width - 800) / 2 : 0;
        const int32_t oy = height >= 768 ? (height - 600) / 2 : 0;
        const int32_t right = width - ox;
        ShellFrame->ButtonBackground = {right - 168, oy + 60, 168, step};
        // A step of 0 cannot be divided by; it gives no rows, and the sidebar bottom then falls on
        // the grid's top.
        ShellFrame->ButtonCount = step > 0 ? (height - 2 * oy - 60) / step : 0;
        ShellFrame->AnimatedButtons = {right - 160, oy + 60, 160, step};
        ShellFrame->SidebarBottom = {right - 168, oy + 60 + ShellFrame->ButtonCount * step, 168, 20};
    }

    // Subclassing comes before the ID, because OwnerDraw_Set_Dialog_Id does nothing for a window
    // without a record. Tables are looked up by that ID, so a template with a few controls can
    // take the part of a large dialog. Insets, frames and layout are left to the caller.
    HWND Make(int32_t id, std::vector<DialogItem> items, int16_t width = 426, int16_t height = 295)
    {
        DialogTemplate dialog;
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.Width = width;
        dialog.Height = height;
        dialog.Items = std::move(items);
        // Images keeps the template bytes for the life of the fixture; when the outer vector
        // grows, the bytes themselves stay where they are.
        Images.push_back(Write_Dialog_Template(dialog));
        HWND window = CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main,
                                                 Dialog_Null_Proc, 0);
        EXPECT_NE(window, nullptr);
        OwnerDraw_Subclass_Dialog(window, 0);
        OwnerDraw_Set_Dialog_Id(window, id);
        return window;
    }

    // The child's place in its dialog, {x, y, width, height}.
    static std::vector<int32_t> Place(HWND child)
    {
        RECT rect;
        GetWindowRect(child, &rect);
        RECT dialog;
        GetWindowRect(GetParent(child), &dialog);
        return {rect.left - dialog.left, rect.top - dialog.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    static constexpr int32_t MOVE_IN = 21;
    static constexpr int32_t MOVE_OUT = 22;
    static constexpr int32_t SLID = 23;
    static inline std::vector<int32_t> Sounds;
    RulesClass TestRules;
    std::vector<std::vector<uint8_t>> Images;
};

TEST_F(StripLayoutTest, PlacementsAtTheLargeScreen)
{
    // Screen and shell layout must have the same size before the dialog is laid out; SetUp left a
    // 640 × 480 screen and no ShellFrame.
    Start_Screen(1024, 768);
    Shell_At(1024, 768);
    HWND dialog = Make(226, {Item("Button", BS_OWNERDRAW, 1667), Item("Button", BS_OWNERDRAW, 1668),
                             Item("Button", BS_OWNERDRAW, 1400), Item("Static", 0, 1684),
                             Item("Button", BS_OWNERDRAW, 1006), Item("Static", 0, 1685), Item("Static", 0, 1821),
                             Item("Static", 0, 1818), Item("Static", SS_BLACKFRAME, 1820)});
    // Design places in pixels: the buttons 19, 20 and 21 pixels below a
    // row (d = y − 60 at 1024 × 768: half a step goes down).
    const std::pair<int32_t, std::vector<int32_t>> design[] = {
        {1667, {480, 79, 100, 30}},  {1668, {480, 80, 100, 30}}, {1400, {480, 141, 100, 30}},
        {1684, {480, 20, 150, 14}},  {1006, {480, 300, 100, 30}}, {1685, {10, 460, 300, 14}},
        {1821, {480, 462, 100, 12}}, {1818, {0, 0, 472, 400}},   {1820, {480, 300, 94, 60}},
    };
    // Places are set in pixels after creation, since a template counts in dialog units. With a
    // step of 40, 1667 is 19 below the grid's top and goes to row 0, 1668 is 20 below and goes to
    // row 1, and 1400 is 81 below and goes to row 2: 144, 184 and 224.
    for (const auto& [id, rect] : design) {
        MoveWindow(GetDlgItem(dialog, id), rect[0], rect[1], rect[2], rect[3], false);
    }
    // A window of another parent enumerated by the callback stays put.
    HWND stranger = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 5, 6, 30, 10, Main, nullptr, nullptr,
                                    nullptr);
    // The insets have to be in the records before the layout uses them, as for 1820 and its 37.
    OwnerDraw_Set_Insets(dialog);
    OwnerDraw_Layout_Dialog(dialog, {640, 480});
    OwnerDrawSize design_size{640, 480};
    // Called as the enumeration would call it: lparam carries the address of the design size,
    // which therefore needs a variable that lives through the call.
    OwnerDraw_Layout_Child(stranger, LPARAM(&design_size));

    RECT whole;
    GetWindowRect(dialog, &whole);
    // The dialog takes the whole screen, not just the centred 800 × 600 area.
    EXPECT_EQ(std::vector<int32_t>({whole.left, whole.top, whole.right, whole.bottom}),
              std::vector<int32_t>({0, 0, 1024, 768}));
    // Offsets (112, 84): the strip hugs the right edge less 112; the grid
    // starts at 84 + 60. The art is missing, so the buttons take 0 × 0.
    const std::pair<int32_t, std::vector<int32_t>> placed[] = {
        {1667, {756, 144, 0, 0}},
        {1668, {756, 184, 0, 0}},
        {1400, {756, 224, 0, 0}},
        // Centred on the strip, 84 lower, then 7 lower and 1 taller.
        {1684, {1024 - 9 - 150 - 112, 20 + 84 + 7, 150, 15}},
        // The last row above the sidebar bottom (144 + 13 × 40).
        {1006, {756, 144 + 12 * 40, 0, 0}},
        {1685, {122, 768 - 14 - 84 - 1, 300, 14}},
        {1821, {1024 - 34 - 100 - 112, 664 + 20 - 12, 100, 12}},
        {1818, {192, 144, 472, 400}},
        // The emblem's inset is 37.
        {1820, {1024 - 37 - 94 - 112, 300 + 84, 94, 60}},
    };
    // 1818 lands at (1024 − 640) / 2 = 192 and (768 − 480) / 2 = 144, which centres the design on
    // the screen. The 9 of 1684 is (168 − 150) / 2 and the 34 of 1821 is (168 − 100) / 2, the
    // margins that centre them on the 168-pixel strip.
    for (const auto& [id, rect] : placed) {
        EXPECT_EQ(Place(GetDlgItem(dialog, id)), rect) << id;
    }
    RECT kept;
    GetWindowRect(stranger, &kept);
    EXPECT_EQ(kept.left, 5);
    EXPECT_EQ(kept.top, 6);
}

// Art whose grid step is 0: the buttons go to the grid's origin.
TEST_F(StripLayoutTest, NoGridStepPutsButtonsAtTheOrigin)
{
    Shell_At(640, 480, 0);
    HWND dialog = Make(256, {Item("Button", BS_OWNERDRAW, 1672), Item("Button", BS_OWNERDRAW, 1670)});
    // y 150 is 90 below the grid's top, but without a step there is no row to round to.
    MoveWindow(GetDlgItem(dialog, 1672), 480, 150, 100, 30, false);
    OwnerDraw_Layout_Dialog(dialog, {640, 480});
    // 484 is AnimatedButtons.X, 480, plus 4, just as 756 is 752 + 4 on the large screen.
    EXPECT_EQ(Place(GetDlgItem(dialog, 1672)), (std::vector<int32_t>{484, 60, 0, 0}));
    EXPECT_EQ(Place(GetDlgItem(dialog, 1670)), (std::vector<int32_t>{484, 60, 0, 0}));
}

TEST_F(StripLayoutTest, InsetsShadesAndFrames)
{
    struct Case {
        int32_t Dialog;
        const char* Class;
        uint32_t Style;
        int32_t Id;
        int32_t Shade, Inset, ButtonFrame;
        bool Scaled;
    };
    // 269 is in SMALL_FRAME_DIALOGS: its edit and its drop-down with an edit field get a shade of
    // 192, a pure drop-down list gets none, nor does an edit in 213. Buttons get frame 3 in the
    // small dialog, 1 in the strip, and 2 in the strip when scaled. A listed button without
    // BS_OWNERDRAW and an owner-drawn one that is not listed, 1818, get 0.
    const Case cases[] = {
        {269, "Edit", 0, 1000, 192, 0, 0, false},
        {269, "ComboBox", CBS_DROPDOWN, 1001, 192, 0, 0, false},
        {269, "ComboBox", CBS_DROPDOWNLIST, 1002, 0, 0, 0, false},
        {269, "Static", 0, 1003, 0, 0, 0, false},
        {269, "Button", BS_OWNERDRAW, 1473, 0, 0, 3, false},
        {213, "Edit", 0, 1000, 0, 0, 0, false},
        {226, "Static", SS_BLACKFRAME, 1820, 0, 37, 0, false},
        {188, "Static", 0, 1448, 0, 14, 0, false},
        {226, "Button", BS_OWNERDRAW, 1667, 0, 0, 1, false},
        {226, "Button", BS_OWNERDRAW, 1006, 0, 0, 1, false},
        {226, "Button", BS_OWNERDRAW, 1667, 0, 0, 2, true},
        {226, "Button", BS_PUSHBUTTON, 1667, 0, 0, 0, false},
        {226, "Button", BS_OWNERDRAW, 1818, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Dialog) + "/" + std::to_string(c.Id));
        // Set before the dialog is made, so that creation and classification see the same layout
        // mode.
        Session.DialogLayoutScaled = c.Scaled;
        HWND dialog = Make(c.Dialog, {Item(c.Class, c.Style, c.Id)});
        HWND child = GetDlgItem(dialog, c.Id);
        OwnerDraw_Set_Insets(dialog);
        OwnerDraw_Classify_Frames(dialog);
        // A reference to the live record, which goes away with its window; the checks must come
        // before DestroyWindow.
        const OwnerDraw::WindowData& record = *OwnerDraw_Find_Record(child);
        EXPECT_EQ(record.ShadeAlpha, c.Shade);
        EXPECT_EQ(record.StripInset, c.Inset);
        EXPECT_EQ(record.FrameKind, c.ButtonFrame);
        EXPECT_EQ(OwnerDraw_Find_Record(dialog)->FrameKind, c.Dialog == 269 ? 2 : 0);
        DestroyWindow(dialog);
    }
}

TEST_F(StripLayoutTest, FadeMarksHideTheStrip)
{
    HWND dialog = Make(226, {Item("Static", 0, 1684), Item("Static", 0, 1685), Item("Static", 0, 1820),
                             Item("Button", BS_OWNERDRAW, 1667), Item("Button", BS_OWNERDRAW, 1006),
                             Item("Static", 0, 1818), Item("Static", 0, 1821), Item("Button", BS_PUSHBUTTON, 1668)});
    OwnerDraw_Mark_Fade_Children(dialog);
    std::set<int32_t> marked;
    // 1668 stays unmarked although STRIP_BUTTONS lists it for 226, because here it is a plain push
    // button. 1818 and 1821 are not part of what the fade hides.
    for (int32_t id : {1684, 1685, 1820, 1667, 1006, 1818, 1821, 1668}) {
        if (OwnerDraw_Fade_Mark(GetDlgItem(dialog, id))) marked.insert(id);
    }
    EXPECT_EQ(marked, (std::set<int32_t>{1684, 1685, 1820, 1667, 1006}));
    // Only 1667 counts: 1006 is the back button, asked for separately, and 1668 is not
    // owner-drawn. Being marked does not take a button out of the count.
    EXPECT_EQ(OwnerDraw_Count_Strip_Buttons(dialog), 1);
    EXPECT_TRUE(OwnerDraw_Has_Back_Button(dialog));
    OwnerDraw_Unmark_Fade_Children(dialog);
    EXPECT_FALSE(OwnerDraw_Fade_Mark(GetDlgItem(dialog, 1684)));
}

// The slides on the virtual clock: 30 ms a step; in the scaled layout none
// runs and nothing sounds; the closing path gives up after its wait.
TEST_F(StripLayoutTest, SlidesOnTheVirtualClock)
{
    VirtualClock clock;
    // This grid has 10 slots, hence 10 + 9 = 19 steps and 19 × 30 = 570 ms for a whole slide.
    Shell_At(640, 480);
    HWND dialog = Make(226, {Item("Button", BS_OWNERDRAW, 1667), Item("Button", BS_OWNERDRAW, 1006)});
    ASSERT_TRUE(OwnerDraw_Set_Strip_Frame(dialog));

    uint32_t start = clock.Now;
    EXPECT_TRUE(OwnerDraw_Fade_In(dialog));
    EXPECT_EQ(clock.Now - start, 19u * 30u);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{MOVE_IN, SLID}));
    // After the slide the dialog can be used again: it is enabled and its strip children have lost
    // their marks.
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_FALSE(OwnerDraw_Fade_Mark(GetDlgItem(dialog, 1667)));

    Session.DialogLayoutScaled = true;
    Sounds.clear();
    start = clock.Now;
    EXPECT_FALSE(OwnerDraw_Fade_In(dialog));
    EXPECT_FALSE(OwnerDraw_Fade_In_Async(dialog));
    EXPECT_EQ(clock.Now, start);
    EXPECT_TRUE(Sounds.empty());
    Session.DialogLayoutScaled = false;

    // Nothing runs the pending slide (the dialog's procedure is not the
    // common one): back after 5 s, enabled and unmarked, still pending. The
    // dialog counts as painted, so no opening slide comes between.
    OwnerDraw_Find_Record(dialog)->PaintStage = 3;
    start = clock.Now;
    EXPECT_TRUE(OwnerDraw_Fade_In_Async(dialog, 5000));
    EXPECT_GE(clock.Now - start, 5000u);
    // The wait may overrun its limit, but by less than 100 ms.
    EXPECT_LT(clock.Now - start, 5100u);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_FALSE(OwnerDraw_Fade_Mark(GetDlgItem(dialog, 1667)));
    EXPECT_TRUE(OwnerDraw_Find_Record(dialog)->FadePending);
    // SLID is missing from the log because the slide itself has not run yet.
    EXPECT_EQ(Sounds, (std::vector<int32_t>{MOVE_OUT}));
    // Fade_Control runs it: 19 steps again, then it is no longer pending.
    start = clock.Now;
    OwnerDraw_Fade_Control(dialog);
    EXPECT_EQ(clock.Now - start, 19u * 30u);
    EXPECT_FALSE(OwnerDraw_Find_Record(dialog)->FadePending);
}

}  // namespace
