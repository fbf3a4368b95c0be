/*
 * Keeps the input list, the redraw level and the shake offsets at the bottom of the screen layers,
 * and runs one frame's input and drawing over them. Input reads the mouse and the key and hands
 * both to AI; Flag_To_Redraw raises the level that Render uses up. Both passes set DrawingSurface
 * for the time they draw and then put the old value back. Most of the drawing goes through the
 * ScreenRows hooks, each of which is skipped when it is null.
 */
#include "display/gscreen.h"

#include <chrono>
#include <thread>

#include "display/drawing_surface.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/point.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/dsurface.h"
#include "objects/core/com_identity.h"
#include "ui/gadget.h"

GadgetClass* GScreenClass::InputList = nullptr;

// Blit_Hidden_Page calls this without a null test, so a replacement has to be a real function.
void (*GScreenClass::BlitMouseWait)(uint32_t milliseconds) = [](uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
};

GScreenClass::GScreenClass() = default;

GScreenClass::~GScreenClass() = default;

HRESULT GScreenClass::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_IGameMap, static_cast<IGameMap*>(this));
}

bool GScreenClass::Is_Visible(Cell)
{
    return false;
}

// The gadgets stay where they are: the list is only forgotten.
void GScreenClass::One_Time()
{
    InputList = nullptr;
}

void GScreenClass::Init(int32_t)
{
    Init_Clear();
    Init_IO();
}

void GScreenClass::Init_Clear()
{
    // Level 2 makes the next Render a complete one, whatever was drawn before.
    RedrawLevel = 2;
}

void GScreenClass::Init_IO()
{
    InputList = nullptr;
}

void GScreenClass::Input(int32_t& key, int32_t& x, int32_t& y)
{
    x = Mouse != nullptr ? Mouse->Get_Mouse_X() : 0;
    y = Mouse != nullptr ? Mouse->Get_Mouse_Y() : 0;
    key = 0;
    if (InputList != nullptr) {
        if (ScreenRows.Gadget_Input != nullptr) {
            // The gadgets' drawing target is the hidden page only for the length of this call.
            Surface* previous = DrawingSurface;
            DrawingSurface = HiddenSurface;
            key = ScreenRows.Gadget_Input(*this, *InputList);
            DrawingSurface = previous;
        }
    } else if (ScreenRows.Keyboard_Key != nullptr) {
        // The keyboard is read only when there is no gadget list; the mask keeps the low 16 bits.
        key = ScreenRows.Keyboard_Key() & 0xFFFF;
    }
    Point2D point(x, y);
    // AI works on a copy of the position, so only its change to the key reaches the caller.
    AI(key, point);
}

// Each offset swings to the other side one pixel closer to rest, on even
// frames only.
void GScreenClass::AI(int32_t&, Point2D&)
{
    if (GameFrame % 2 != 0) {
        return;
    }
    for (int32_t* shake : {&ShakeX, &ShakeY}) {
        // An offset of 5 runs 5, -4, 3, -2, 1, 0. Zero is passed over because the formula would
        // turn it into -1 and the picture would never rest.
        if (*shake != 0) {
            *shake = (*shake > 0 ? 1 : -1) - *shake;
        }
    }
}

bool GScreenClass::Is_Button_Listed(GadgetClass& gadget)
{
    // Compares list heads, so a gadget anywhere in the list is found; with no list the answer is
    // false.
    return InputList != nullptr && &gadget.Head_Of_List() == InputList;
}

bool GScreenClass::Add_A_Button(GadgetClass& gadget)
{
    if (Is_Button_Listed(gadget)) {
        return false;
    }
    if (InputList == nullptr) {
        InputList = &gadget;
    } else {
        gadget.Add_Tail(*InputList);
    }
    return true;
}

bool GScreenClass::Remove_A_Button(GadgetClass& gadget)
{
    if (!Is_Button_Listed(gadget)) {
        return false;
    }
    // The head is taken from the result, as the gadget removed may be the head itself.
    InputList = static_cast<GadgetClass*>(gadget.Remove());
    return true;
}

void GScreenClass::Flag_To_Redraw(int32_t complete)
{
    if (TacticalMap != nullptr) {
        TacticalMap->IsViewChanged = true;
    }
    if (complete == 0) {
        return;
    }
    if (RedrawLevel != 2) {
        RedrawLevel = complete;
    }
    // The stamp runs for each nonzero request, also when the level was 2 already.
    if (ScreenRows.Redraw_Stamp != nullptr) {
        ScreenRows.Redraw_Stamp();
    }
}

void GScreenClass::Render()
{
    Surface* previous = DrawingSurface;
    DrawingSurface = CompositeSurface;
    if (Mouse != nullptr) {
        Mouse->Erase_Mouse(CompositeSurface, 0);
    }
    const bool redraw = RedrawLevel != 0;
    // Level 1 gives redraw without complete; level 2 gives both.
    const bool complete = RedrawLevel == 2;
    // Cleared before drawing, so a request made during the passes below stays for the next frame.
    RedrawLevel = 0;

    // Pass 0 may exchange the composite and tile pages: each pass is given
    // the composite as it stands.
    if (ScreenRows.Tactical_Render != nullptr) {
        ScreenRows.Tactical_Render(CompositeSurface, redraw, 0);
        ScreenRows.Tactical_Render(CompositeSurface, redraw, 1);
    }
    Draw_It(complete);
    if (ScreenRows.Tactical_Render != nullptr) {
        ScreenRows.Tactical_Render(CompositeSurface, redraw, 2);
    }

    if (ScreenRows.Sidebar_Drew != nullptr && ScreenRows.Sidebar_Drew() && Mouse != nullptr) {
        Mouse->Erase_Mouse(SidebarSurface, 1);
    }
    // Gadgets, messages and tool tips go over the finished map and the cursor over them, so the
    // order of these calls decides what covers what.
    if (InputList != nullptr && ScreenRows.Gadget_Draw_All != nullptr) {
        ScreenRows.Gadget_Draw_All(*InputList, false);
    }
    if (ScreenRows.Message_List_Draw != nullptr) {
        ScreenRows.Message_List_Draw();
    }
    if (ScreenRows.Tool_Tips_Draw != nullptr) {
        ScreenRows.Tool_Tips_Draw();
    }
    if (Mouse != nullptr) {
        Mouse->Draw_Mouse(CompositeSurface, 0);
    }
    Blit_Display();
    DrawingSurface = previous;
}

void GScreenClass::Draw_It(bool) {}

// The renderer's 3-D device is never used here, so there is no empty scene
// to open and close first.
void GScreenClass::Blit_Display()
{
    Blit_Hidden_Page(false, CompositeSurface);
}

void GScreenClass::Set_Default_Mouse(MouseType, bool) {}

bool GScreenClass::Override_Mouse_Shape(MouseType, bool)
{
    return false;
}

void GScreenClass::Revert_Mouse_Shape() {}

void GScreenClass::Mouse_Small(bool) {}
