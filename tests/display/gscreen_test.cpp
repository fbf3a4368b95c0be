/*
 * Tests the base screen's frame cycle: setup, input, AI, drawing, redraw requests, shaking and the
 * list of gadgets that receive input. ScreenRows hooks and the screen's trace record the steps in
 * order, and most checks are about that order. InputList is one static pointer shared by all
 * screens, so tests place local gadgets in it directly and look at where it points afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen_helpers.h"
#include "graphics/surface/dsurface.h"
#include "ui/gadget.h"

namespace {

using Trace = std::vector<std::string>;

class GScreenTest : public ScreenTest {};

TEST_F(GScreenTest, InitClearsThenRebuildsTheInputList)
{
    GadgetClass stray;
    GScreenClass::InputList = &stray;
    // Lowered first, so that the level of 2 checked below must come from Init.
    Screen.RedrawLevel = 0;
    Screen.Init(7);
    EXPECT_EQ(Screen_Trace(), (Trace{"Init_Clear", "Init_IO"}));
    EXPECT_EQ(Screen.RedrawLevel, 2);
    EXPECT_EQ(GScreenClass::InputList, Tactical_Click_Gadget()) << "the view's click gadget alone";
    EXPECT_EQ(Tactical_Click_Gadget()->Get_Next(), nullptr);

    // One_Time forgets the list before the display sizes the view.
    Screen_Trace().clear();
    GScreenClass::InputList = &stray;
    ScreenRows.Tactical_Rect = [] { return TRect<int32_t>(0, 0, 800, 568); };
    // Notes the state of the list at the moment the view is sized; looking only after One_Time
    // would not show which came first.
    ScreenRows.Click_Gadget_Place = [](const TRect<int32_t>&) {
        Screen_Trace().push_back(GScreenClass::InputList == nullptr ? "view sized, list empty" : "view sized");
    };
    Screen.One_Time();
    EXPECT_EQ(Screen_Trace(), (Trace{"One_Time", "Close_Layer_Window", "view sized, list empty"}));
    EXPECT_EQ(TacticalRect, TRect<int32_t>(0, 0, 800, 568));
}

TEST_F(GScreenTest, InitIOAppendsTheClickGadgetAfterEmptyingTheList)
{
    static GadgetClass click;
    static GadgetClass other;
    GadgetClass old_list;
    // Links the gadget behind another one. Init_IO must unlink it first, or the new input list
    // would still hang on old_list through Prev.
    click.Add_Tail(old_list);
    ScreenRows.Click_Gadget = [] { return &click; };
    GScreenClass::InputList = &other;

    Screen.Init_IO();
    EXPECT_EQ(GScreenClass::InputList, &click);
    EXPECT_EQ(click.Prev, nullptr) << "taken out of its old list first";
    EXPECT_EQ(old_list.Next, nullptr);
    click.Remove();
}

TEST_F(GScreenTest, InputRunsAIWithTheKey)
{
    ScreenRows.Keyboard_Key = [] { return int32_t(0x12345); };
    int32_t key = -1;
    int32_t x = -1;
    int32_t y = -1;
    Screen.Input(key, x, y);
    EXPECT_EQ(key, 0x2345) << "low 16 bits";
    // 9029 is 0x2345 in decimal: AI gets the key already cut down, the same value that Input hands
    // back.
    EXPECT_EQ(Screen_Trace(), (Trace{"AI 9029 0,0"}));

    // With gadgets listed the key is theirs, handed out while the hidden
    // page is the drawing surface.
    GadgetClass gadget;
    GScreenClass::InputList = &gadget;
    static Surface* drawn_on;
    ScreenRows.Gadget_Input = [](GScreenClass&, GadgetClass&) {
        // Caught inside the hook, because Input changes the drawing surface only for the length of
        // this call.
        drawn_on = DrawingSurface;
        return int32_t(0x8065);
    };
    DSurface hidden(8, 8, true);
    DSurface* const keep = HiddenSurface;
    HiddenSurface = &hidden;
    Screen_Trace().clear();
    Screen.Input(key, x, y);
    // The surface is local, so the global pointer goes back before any check runs.
    HiddenSurface = keep;
    EXPECT_EQ(key, 0x8065);
    EXPECT_EQ(drawn_on, &hidden);
    EXPECT_EQ(DrawingSurface, nullptr) << "put back";
    EXPECT_EQ(Screen_Trace(), (Trace{"AI 32869 0,0"}));
}

TEST_F(GScreenTest, RenderDrawsInChainOrder)
{
    ScreenRows.Tactical_Render = [](Surface*, bool forced, int32_t pass) {
        Screen_Trace().push_back("pass " + std::to_string(pass) + (forced ? " forced" : ""));
    };
    ScreenRows.Sidebar_Drew = [] {
        Screen_Trace().push_back("sidebar");
        return false;
    };
    ScreenRows.Gadget_Draw_All = [](GadgetClass&, bool) { Screen_Trace().push_back("gadgets"); };
    ScreenRows.Message_List_Draw = [] { Screen_Trace().push_back("messages"); };
    ScreenRows.Tool_Tips_Draw = [] { Screen_Trace().push_back("tips"); };
    GadgetClass gadget;
    GScreenClass::InputList = &gadget;

    Screen.Render();
    // The first frame is complete and the second is not, since Render uses up the redraw level.
    // The object drawing sits between passes 1 and 2, and the interface comes last so that it lies
    // on top.
    EXPECT_EQ(Screen_Trace(), (Trace{"pass 0 forced", "pass 1 forced", "Draw_It complete", "pass 2 forced",
                                     "sidebar", "gadgets", "messages", "tips"}));
    Screen_Trace().clear();
    Screen.Render();
    EXPECT_EQ(Screen_Trace(), (Trace{"pass 0", "pass 1", "Draw_It", "pass 2", "sidebar", "gadgets", "messages", "tips"}));
}

TEST_F(GScreenTest, RedrawLevelOnlyRises)
{
    static int stamps;
    stamps = 0;
    ScreenRows.Redraw_Stamp = [] { ++stamps; };
    struct Case {
        std::vector<int32_t> Calls;
        int32_t Level;
        int Stamps;
    };
    // Any request above 0 is stamped, even when it does not raise the level: 2 then 1 stays at 2
    // but counts two stamps. A request of 0 changes neither.
    const Case cases[] = {
        {{2, 1}, 2, 2},
        {{1}, 1, 1},
        {{1, 2}, 2, 2},
        {{0}, 0, 0},
        {{1, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        Screen.RedrawLevel = 0;
        stamps = 0;
        for (int32_t call : c.Calls) {
            Screen.Flag_To_Redraw(call);
        }
        EXPECT_EQ(Screen.RedrawLevel, c.Level) << c.Calls.size();
        EXPECT_EQ(stamps, c.Stamps) << c.Calls.size();
    }
    // The last case left the level at 1, so reaching 0 is Render's doing.
    Screen.Render();
    EXPECT_EQ(Screen.RedrawLevel, 0);
}

TEST_F(GScreenTest, EveryRedrawRequestReachesTheView)
{
    Tactical view;
    TacticalMap = &view;
    // Even a request of 0, which leaves the redraw level alone, has to mark the view as changed.
    for (int32_t complete : {0, 1, 2}) {
        view.IsViewChanged = false;
        Screen.Flag_To_Redraw(complete);
        EXPECT_TRUE(view.IsViewChanged) << complete;
    }
}

TEST_F(GScreenTest, ShakeSwingsBackOnEvenFrames)
{
    struct Case {
        int32_t Start;
        std::vector<int32_t> Even;
    };
    // On an even frame the offset changes sign and loses one step, so 5 goes to -4, 3, -2, 1 and
    // then rests at 0. X and Y start with opposite signs to show that both follow the rule on
    // their own.
    const Case cases[] = {
        {5, {-4, 3, -2, 1, 0, 0}},
        {-6, {5, -4, 3, -2, 1, 0}},
        {0, {0}},
    };
    for (const Case& c : cases) {
        Screen.ShakeX = c.Start;
        Screen.ShakeY = -c.Start;
        int32_t key = 0;
        Point2D point;
        GameFrame = 0;
        for (int32_t expected : c.Even) {
            Screen.AI(key, point);
            EXPECT_EQ(Screen.ShakeX, expected) << c.Start << " frame " << GameFrame;
            EXPECT_EQ(Screen.ShakeY, -expected) << c.Start << " frame " << GameFrame;
            ++GameFrame;
            // The frame number is odd now, and the offset must hold. Each expected value therefore
            // covers two frames.
            Screen.AI(key, point);
            EXPECT_EQ(Screen.ShakeX, expected) << "odd frame " << GameFrame;
            ++GameFrame;
        }
    }
}

TEST_F(GScreenTest, InputListKeepsEachGadgetOnce)
{
    GadgetClass a;
    GadgetClass b;
    GadgetClass c;
    EXPECT_FALSE(Screen.Remove_A_Button(a)) << "nothing listed";
    EXPECT_TRUE(Screen.Add_A_Button(a));
    EXPECT_EQ(GScreenClass::InputList, &a);
    EXPECT_FALSE(Screen.Add_A_Button(a));
    EXPECT_TRUE(Screen.Add_A_Button(b));
    EXPECT_TRUE(Screen.Add_A_Button(c));
    EXPECT_EQ(a.Next, &b);
    EXPECT_EQ(b.Next, &c);
    EXPECT_TRUE(Screen.Is_Button_Listed(c));

    GadgetClass stranger;
    EXPECT_FALSE(Screen.Is_Button_Listed(stranger));
    EXPECT_FALSE(Screen.Remove_A_Button(stranger));

    // Removes the head, then the tail, then the only gadget left. The head matters most: InputList
    // has to move on to its successor, or the rest of the list would be lost.
    EXPECT_TRUE(Screen.Remove_A_Button(a));
    EXPECT_EQ(GScreenClass::InputList, &b) << "the head's successor leads";
    EXPECT_TRUE(Screen.Remove_A_Button(c));
    EXPECT_EQ(GScreenClass::InputList, &b);
    EXPECT_TRUE(Screen.Remove_A_Button(b));
    EXPECT_EQ(GScreenClass::InputList, nullptr) << "the only gadget gone";
    EXPECT_FALSE(Screen.Is_Button_Listed(b));
}

}  // namespace
