/*
 * Connects other parts of the game to the gadgets and the message list by storing functions in
 * their rows. Calls made through a row then end in MessageList or in the gadget list passed in.
 * The stored lambdas capture nothing and read globals such as TacticalRect when called, not when
 * installed.
 */
#include "ui/gadgets/gadget_hooks.h"

#include "ai/house_rows.h"
#include "display/drawing_surface.h"
#include "display/gscreen.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "game/chat_rows.h"
#include "game/main_loop.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/dsurface.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "ui/gadget.h"
#include "ui/message_list.h"
#include "ui/text_draw.h"

namespace {

int32_t Gadget_Input(GScreenClass& screen, GadgetClass& list)
{
    // This has to be asked before Input, whose drawing clears the repaint flags it looks at.
    if (list.Is_List_To_Redraw()) {
        screen.Flag_To_Redraw(0);
    }
    return list.Input();
}

void Print_Text(const char* text, int32_t x, int32_t y, const char* scheme)
{
    Surface* surface = CompositeSurface;
    if (surface == nullptr || text == nullptr) {
        return;
    }
    // A missing or unknown scheme name falls back to the gadgets' own scheme.
    int32_t index = scheme != nullptr ? ColorScheme::Find_Index(scheme, 1) : -1;
    if (index < 0) {
        index = Gadget_Color_Scheme_Index();
    }
    const TRect<int32_t> window(0, 0, surface->Get_Width(), surface->Get_Height());
    Point2D at;
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it is.
    Text_Print(at, u"%hs", surface, window, Point2D(x, y), index, 0, 0, text);
}

}  // namespace

void Message_List_Setup(const TRect<int32_t>& view)
{
    MessageList.Init(view.X + 3, view.Y, 6, 98, 18, -1, -1, true, 20, 98, view.Width - 6);
}

void Install_Gadget_Hooks()
{
    ScreenRows.Gadget_Input = Gadget_Input;
    ScreenRows.Gadget_Draw_All = [](GadgetClass& list, bool forced) { list.Draw_All(forced); };
    ScreenRows.Message_List_Draw = [] { MessageList.Draw(); };
    ScreenRows.Message_List_Setup = Message_List_Setup;

    HouseRows.Add_Message = [](const char* name, int32_t id, const WideChar* text, int32_t scheme, uint32_t style,
                               int32_t duration, bool quiet) {
        MessageList.Add_Message(name, id, text, scheme, style, duration, quiet);
    };

    ChatRows.Input = [](int32_t& key) { return MessageList.Input(key); };
    ChatRows.Input_Char = [](WideChar character) {
        // The character is the real input here; whatever Input does to this key is dropped.
        int32_t key = 0;
        return MessageList.Input(key, character);
    };
    ChatRows.Add_Edit = [](int32_t scheme, uint32_t style, const WideChar* prompt, int32_t max_chars,
                           bool beacon_line) {
        MessageList.Add_Edit(scheme, style, prompt, 0, 0, max_chars);
        MessageList.EditKind = beacon_line ? 0 : 1;
    };
    ChatRows.Get_Edit_Text = []() -> const WideChar* { return MessageList.Get_Edit_Buf(); };
    ChatRows.Pending_Text = []() -> WideChar* { return MessageList.OverflowBuf; };

    MainLoopRows.Message_List_Manage = [] { MessageList.Manage(); };
    MainLoopRows.Print_Text = Print_Text;
    ScenarioStartRows.Message_List_Init = [] { Message_List_Setup(TacticalRect); };
    TActionRows.Add_Message = [](const WideChar* text, int32_t scheme, int32_t style, int32_t ticks) {
        MessageList.Add_Message(nullptr, 0, text, scheme, uint32_t(style), ticks, false);
    };
}
