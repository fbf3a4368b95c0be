// The chain's slots and steps that other work still has to fill in. When an
// owner arrives its entries here flip; the lists below then lose them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/mouse.h"
#include "display/screen_rows.h"
#include "game/layer.h"
#include "slot_check.h"
#include "ui/gadgets/link.h"

namespace {

// Records which parts of the screen class chain are in place and which still wait for an owner.
// The first test marks methods as BUILT or PENDING, class by class, and hands the whole table to
// slot_check. The second turns the rows from Screen_Missing_Rows into text and compares them with
// a fixed list. The two share no data: the owner texts declared here serve the slot table, while
// the second test spells its owners out again. Work that fills both a slot and a row therefore
// changes both places.
constexpr const char* RADAR = "radar";
// The second test has no row with this owner, so when the power bar arrives only the seven
// PowerClass entries change here.
constexpr const char* POWER_BAR = "power bar";
// The row "Sidebar_Drew: sidebar" in the second test repeats this word as a literal. Rewording the
// constant leaves that expectation alone, because it follows the Owner text of the row.
constexpr const char* SIDEBAR = "sidebar";
// Stands for the TabClass entries; class and owner go by different names here. Two rows of the
// second test carry the same owner text.
constexpr const char* COMMAND_BAR = "command bar";
constexpr const char* LIGHTING = "Cell lighting, light sources, cell drawing";

// RadarClass, PowerClass, SidebarClass and TabClass are pending as a whole, and the other classes
// in the table are built as a whole. The state is still set per method, so a class can be half
// done: one finished slot goes from PENDING to BUILT by itself and drops its owner argument.
TEST(ScreenSlots, BuiltAndStillPending)
{
    // The array takes its length from the initialiser, so rows come and go without a count to keep
    // in step. A row is identified by class and method together: AI appears under GScreenClass,
    // DisplayClass and RadarClass among others, and flipping one of them says nothing about the
    // rest.
    const slot_check::Slot slots[] = {
        BUILT(GScreenClass, Is_Visible),
        BUILT(GScreenClass, One_Time),
        BUILT(GScreenClass, Init),
        BUILT(GScreenClass, Init_Clear),
        BUILT(GScreenClass, Init_IO),
        BUILT(GScreenClass, Input),
        BUILT(GScreenClass, AI),
        BUILT(GScreenClass, Is_Button_Listed),
        BUILT(GScreenClass, Add_A_Button),
        BUILT(GScreenClass, Remove_A_Button),
        BUILT(GScreenClass, Flag_To_Redraw),
        BUILT(GScreenClass, Render),
        BUILT(GScreenClass, Draw_It),
        BUILT(GScreenClass, Blit_Display),
        BUILT(GScreenClass, Set_Default_Mouse),
        BUILT(GScreenClass, Override_Mouse_Shape),
        BUILT(GScreenClass, Revert_Mouse_Shape),
        BUILT(GScreenClass, Mouse_Small),

        BUILT(MapClass, Is_Visible),
        BUILT(MapClass, One_Time),
        BUILT(MapClass, Init_Clear),
        BUILT(MapClass, Alloc_Cells),
        BUILT(MapClass, Free_Cells),
        BUILT(MapClass, Init_Cells),
        BUILT(MapClass, Detach),
        BUILT(MapClass, Is_View_Panning),
        BUILT(MapClass, Crate_AI),
        BUILT(MapClass, Resize_Map),
        BUILT(MapClass, Set_Map_Dimensions),

        BUILT(DisplayClass, One_Time),
        BUILT(DisplayClass, Init_Clear),
        BUILT(DisplayClass, Init_IO),
        BUILT(DisplayClass, AI),
        BUILT(DisplayClass, Load),
        BUILT(DisplayClass, Save),
        BUILT(DisplayClass, Read_INI),
        BUILT(DisplayClass, Help_Text),
        BUILT(DisplayClass, Close_Layer_Window),
        BUILT(DisplayClass, Abort_Drag_Select),
        BUILT(DisplayClass, Map_Cell),
        BUILT(DisplayClass, Sight_Cell),
        BUILT(DisplayClass, Clear_Fog_Cell),
        BUILT(DisplayClass, Reveal_Cell),
        BUILT(DisplayClass, Get_Mouse_Shape),
        BUILT(DisplayClass, Scroll_Map),
        BUILT(DisplayClass, Mouse_Right_Down),
        BUILT(DisplayClass, Start_Drag_Band),
        BUILT(DisplayClass, Mouse_Left_Press),
        BUILT(DisplayClass, Mouse_Left_Held),
        BUILT(DisplayClass, Mouse_Left_Release),
        BUILT(DisplayClass, Mouse_Right_Press),
        BUILT(DisplayClass, Set_Cursor_Shape),
        BUILT(DisplayClass, Set_Queued_Shape),
        BUILT(DisplayClass, Set_Cursor_Pos),
        BUILT(DisplayClass, Sell_Mode_Control),
        BUILT(DisplayClass, Waypoint_Mode_Control),
        BUILT(DisplayClass, Follow_Object),
        BUILT(DisplayClass, Center_On_Selection),
        BUILT(DisplayClass, Set_Path_Colors),
        BUILT(DisplayClass, Submit),
        BUILT(DisplayClass, Remove),
        BUILT(DisplayClass, Next_Object),
        BUILT(DisplayClass, Prev_Object),
        BUILT(DisplayClass, Cell_Find_Object),
        BUILT(DisplayClass, Closest_Free_Spot),
        BUILT(DisplayClass, Center_On_Owned),
        BUILT(DisplayClass, Find_Edge_Cell),
        BUILT(DisplayClass, Update_All_Cells),
        BUILT(DisplayClass, Reset_Cell_Lighting),

        PENDING(RadarClass, One_Time, RADAR),
        PENDING(RadarClass, Init_Clear, RADAR),
        PENDING(RadarClass, Init_IO, RADAR),
        PENDING(RadarClass, AI, RADAR),
        PENDING(RadarClass, Draw_It, RADAR),
        PENDING(RadarClass, Resize_Map, RADAR),
        PENDING(RadarClass, Set_Map_Dimensions, RADAR),
        PENDING(RadarClass, Load, RADAR),
        PENDING(RadarClass, Save, RADAR),
        PENDING(RadarClass, Help_Text, RADAR),
        PENDING(RadarClass, Close_Layer_Window, RADAR),
        PENDING(RadarClass, Map_Cell, RADAR),
        PENDING(RadarClass, Sight_Cell, RADAR),
        PENDING(RadarClass, Free_Art, RADAR),
        PENDING(RadarClass, Radar_Click, RADAR),
        PENDING(RadarClass, Set_Tactical_Position, RADAR),
        PENDING(RadarClass, Init_For_House, RADAR),

        PENDING(PowerClass, Init_Clear, POWER_BAR),
        PENDING(PowerClass, AI, POWER_BAR),
        PENDING(PowerClass, Draw_It, POWER_BAR),
        PENDING(PowerClass, Help_Text, POWER_BAR),
        PENDING(PowerClass, Close_Layer_Window, POWER_BAR),
        PENDING(PowerClass, Free_Art, POWER_BAR),
        PENDING(PowerClass, Init_For_House, POWER_BAR),

        PENDING(SidebarClass, One_Time, SIDEBAR),
        PENDING(SidebarClass, Init_Clear, SIDEBAR),
        PENDING(SidebarClass, Init_IO, SIDEBAR),
        PENDING(SidebarClass, AI, SIDEBAR),
        PENDING(SidebarClass, Draw_It, SIDEBAR),
        PENDING(SidebarClass, Load, SIDEBAR),
        PENDING(SidebarClass, Save, SIDEBAR),
        PENDING(SidebarClass, Help_Text, SIDEBAR),
        PENDING(SidebarClass, Close_Layer_Window, SIDEBAR),
        PENDING(SidebarClass, Free_Art, SIDEBAR),
        PENDING(SidebarClass, Init_For_House, SIDEBAR),
        PENDING(SidebarClass, Activate, SIDEBAR),

        PENDING(TabClass, Init_IO, COMMAND_BAR),
        PENDING(TabClass, AI, COMMAND_BAR),
        PENDING(TabClass, Draw_It, COMMAND_BAR),
        PENDING(TabClass, Free_Art, COMMAND_BAR),
        PENDING(TabClass, Init_For_House, COMMAND_BAR),
        PENDING(TabClass, Activate, COMMAND_BAR),

        BUILT(ScrollClass, AI),
        BUILT(ScrollClass, Is_View_Panning),
        BUILT(ScrollClass, Abort_Drag_Select),
        BUILT(ScrollClass, Mouse_Right_Down),
        BUILT(ScrollClass, Mouse_Right_Press),

        BUILT(MouseClass, One_Time),
        BUILT(MouseClass, Init_Clear),
        BUILT(MouseClass, AI),
        BUILT(MouseClass, Load),
        BUILT(MouseClass, Save),
        BUILT(MouseClass, Set_Default_Mouse),
        BUILT(MouseClass, Override_Mouse_Shape),
        BUILT(MouseClass, Revert_Mouse_Shape),
        BUILT(MouseClass, Mouse_Small),
        BUILT(MouseClass, Get_Mouse_Shape),

        BUILT(LayerClass, Init),
        BUILT(LayerClass, Save),
        BUILT(LayerClass, Load),
        BUILT(LayerClass, Submit),
        BUILT(LayerClass, Sorted_Add),
        BUILT(LayerClass, Sort),

        BUILT(LinkClass, Get_Next),
        BUILT(LinkClass, Get_Prev),
        BUILT(LinkClass, Add),
        BUILT(LinkClass, Add_Tail),
        BUILT(LinkClass, Add_Head),
        BUILT(LinkClass, Head_Of_List),
        BUILT(LinkClass, Tail_Of_List),
        BUILT(LinkClass, Zap),
        BUILT(LinkClass, Remove),
    };
    // The table is all this call receives, so a method without a row goes unchecked here.
    slot_check::Expect_Slots(slots);
}

// Checks the complete list: number of rows, their order and their exact text. If Radar_Click is
// delivered and its row leaves Screen_Missing_Rows, the test sees seven rows against eight until
// the same line goes from the list here. A new missing row or a changed owner fails in the same
// way.
TEST(ScreenRows, StepsStillMissing)
{
    // Plain strings compare and print without any help from ScreenRowOwner, so a mismatch shows
    // both lists in readable form.
    std::vector<std::string> missing;
    for (const ScreenRowOwner& row : Screen_Missing_Rows()) {
        // The explicit std::string makes the first + a string operation, as two plain C strings
        // cannot be joined with +.
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // Adjacent literals join into one string with nothing between them, so the comma and space
    // that end the first piece are part of the expected owner text.
    const std::string window = "Window and message layer, keyboard queue, main window, pump, IME, debug screen, "
                               "command line, machine profile";
    // The parentheses around the vector are needed: the preprocessor does not group by braces, and
    // the commas in the list would split it into many macro arguments.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Keyboard_Key: " + window,
                           "Sidebar_Drew: sidebar",
                           "Command_Bar_Drawn: command bar",
                           "Command_Bar_Height: command bar",
                           "Tactical_Rect: interface artwork",
                           "Radar_Ignore_Release: radar",
                           "Radar_Click: radar",
                           "Beacon_Allowed: beacons",
                       }));
}

}  // namespace
