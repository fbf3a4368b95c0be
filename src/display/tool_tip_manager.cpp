/*
 * Turns the window's mouse and timer messages into one tip at a time. A single timer serves both
 * the wait and the display time, and Current tells which of the two has run out. Tips owns the
 * records and gives the search order, while Index finds them by ID, so Add and Remove must keep
 * both in step. Prepare_Current fills Text and TipRect, and Process later draws from them.
 */
#include "display/tool_tip_manager.h"

#include <new>

#include "foundation/debug.h"
#include "foundation/wide_string.h"
#include "io/text/string_table.h"
#include "platform/win32/win32.h"

ToolTipManager::ToolTipManager(HWND window) : Window(window)
{
    Tips.Set_Growth_Step(TIPS_GROWTH);
}

ToolTipManager::~ToolTipManager()
{
    KillTimer(Window, TIMER_ID);
    // The derived manager is gone by now: the base erases.
    if (Current != nullptr) {
        ToolTipManager::Erase(TipRect);
    }
    for (int32_t i = 0; i < Tips.Count(); ++i) {
        delete Tips[i];
    }
    Tips.Clear();
}

bool ToolTipManager::Allow_Tip(TRect<int32_t>&)
{
    return true;
}

void ToolTipManager::Erase(const TRect<int32_t>&)
{
    Drop_Current();
}

void ToolTipManager::Process(bool refresh)
{
    // Preparing comes first because it may drop the tip, and then nothing is drawn.
    if (refresh) {
        Prepare_Current();
    }
    if (Current != nullptr) {
        Draw(TipRect);
    }
}

void ToolTipManager::Draw(const TRect<int32_t>&)
{
    Mono_Printf("ToolTip: %s\n", Wide_To_Narrow_Temp(Text));
}

const WideChar* ToolTipManager::Get_Text(int32_t)
{
    return nullptr;
}

void ToolTipManager::Set_Active(bool on)
{
    if (on == Active) {
        return;
    }
    Active = on;
    if (!on) {
        KillTimer(Window, TIMER_ID);
        Erase_Current();
    }
    Mono_Printf("Tooltips are %s.\n", on ? "on" : "off");
}

bool ToolTipManager::Add(const ToolTip& tip)
{
    if (Index.Is_Present(tip.ID)) {
        return false;
    }
    ToolTip* copy = new (std::nothrow) ToolTip(tip);
    if (copy == nullptr) {
        return false;
    }
    if (!Tips.Add(copy)) {
        delete copy;
        return false;
    }
    if (!Index.Add_Index(tip.ID, copy)) {
        // The copy was appended last, so the last slot is the one to undo; left there, it would
        // point to a freed record.
        Tips.Delete(Tips.Count() - 1);
        delete copy;
        return false;
    }
    return true;
}

void ToolTipManager::Remove(int32_t id)
{
    ToolTip* tip = Index.Fetch_Index(id);
    if (tip == nullptr) {
        return;
    }
    if (Current == tip) {
        Erase(TipRect);
        // A derived Erase that kept the pointer must not keep a freed record.
        Current = nullptr;
    }
    Index.Remove_Index(id);
    Tips.Delete_Item(tip);
    delete tip;
}

bool ToolTipManager::Get(int32_t id, ToolTip& tip)
{
    const ToolTip* found = Index.Fetch_Index(id);
    if (found == nullptr) {
        return false;
    }
    tip = *found;
    return true;
}

ToolTip* ToolTipManager::Find_At(const Point2D& point)
{
    for (int32_t i = 0; i < Tips.Count(); ++i) {
        ToolTip* tip = Tips[i];
        // X 10 with Width 20 holds 10 through 30; where two areas share an edge, the one
        // registered first wins.
        if (point.X >= tip->X && point.X <= tip->X + tip->Width && point.Y >= tip->Y &&
            point.Y <= tip->Y + tip->Height) {
            return tip;
        }
    }
    return nullptr;
}

void ToolTipManager::Process_Message(const MSG& msg)
{
    if (!Active) {
        return;
    }
    if (msg.message == WM_TIMER) {
        if (msg.wParam != TIMER_ID) {
            return;
        }
        // A window timer keeps firing until killed; this makes each wait a single shot.
        KillTimer(Window, TIMER_ID);
        if (Current != nullptr) {
            // Its time is up.
            Erase(TipRect);
            return;
        }
        Show(Hit_Test());
    } else if (msg.message == WM_MOUSEMOVE) {
        if (Delay == 0) {
            Show(Hit_Test());
            return;
        }
        // Every move restarts the wait: with a Delay of 1000, moves 600 ms apart never bring up a
        // tip.
        KillTimer(Window, TIMER_ID);
        SetTimer(Window, TIMER_ID, uint32_t(Delay), nullptr);
        Erase_Current();
    } else if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) {
        // A press, release or double click of any of the three buttons.
        KillTimer(Window, TIMER_ID);
        Erase_Current();
    }
}

void ToolTipManager::Erase_Current()
{
    if (Current != nullptr) {
        Erase(TipRect);
    }
}

bool ToolTipManager::Prepare_Current()
{
    if (Current == nullptr) {
        return false;
    }
    const WideChar* text =
        Current->Text != nullptr ? StringTable_Fetch(Current->Text, __FILE__, __LINE__) : Get_Text(Current->ID);
    if (text == nullptr || text[0] == 0) {
        Drop_Current();
        return false;
    }
    // Text is filled before Allow_Tip so that a derived manager can measure it there.
    Wide_Copy(Text, text, TEXT_UNITS);
    // MousePos dates from the last Hit_Test, so a refresh does not read the cursor again.
    TipRect = TRect<int32_t>(MousePos.X, MousePos.Y, 0, 0);
    if (!Allow_Tip(TipRect)) {
        Drop_Current();
        return false;
    }
    return true;
}

ToolTip* ToolTipManager::Hit_Test()
{
    POINT cursor;
    GetCursorPos(&cursor);
    // GetCursorPos reports screen coordinates, while the areas are in client pixels.
    ScreenToClient(Window, &cursor);
    MousePos = Point2D(cursor.x, cursor.y);
    return Find_At(MousePos);
}

void ToolTipManager::Show(ToolTip* tip)
{
    // Prepare_Current works on Current, so it is set first; a null tip ends there and starts no
    // timer.
    Current = tip;
    if (Prepare_Current()) {
        SetTimer(Window, TIMER_ID, uint32_t(Duration), nullptr);
    }
}

void ToolTipManager::Drop_Current()
{
    // Only clears state and never calls Erase, which itself ends up here in the base class.
    TipRect = TRect<int32_t>();
    Current = nullptr;
}
