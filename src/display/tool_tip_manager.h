#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/sorted_index.h"
#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "platform/win32/win_types.h"

// A registered hot area of the window: the tip of a button or region.
struct ToolTip {
    // Unique in the registry.
    int32_t ID = 0;
    // The area in client pixels; both right and bottom edges belong to it.
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    // A string-table label; null asks Get_Text with the ID.
    const char* Text = nullptr;
    // Kept with the record for the derived manager; the manager never
    // reads it.
    uint8_t Flag = 0;
};

// The tips shown when the mouse rests over a registered area. The window's
// mouse messages and its own window timer decide when a tip appears and
// goes: it appears once the mouse rested Delay milliseconds over an area,
// stays Duration milliseconds, and goes at a move or at any button. With
// Delay 0 the tip follows the mouse. A derived manager measures, places and
// draws the tip; this one logs it.
//
// The manager is idle (no tip, no timer), waiting (the timer set to Delay
// after a move) or showing (a tip, the timer set to Duration). All of it
// runs on the main thread.
class ToolTipManager {
public:
    // The window timer's identifier: "TTIP" as one 32-bit constant.
    static constexpr uintptr_t TIMER_ID = 0x54544950;
    static constexpr int32_t DEFAULT_DELAY = 1000;
    static constexpr int32_t DEFAULT_DURATION = 10000;
    // Units of Text, the terminator included: a longer text is cut.
    static constexpr int32_t TEXT_UNITS = 256;
    static constexpr int32_t TIPS_GROWTH = 10;

    explicit ToolTipManager(HWND window);
    ToolTipManager(const ToolTipManager&) = delete;
    ToolTipManager& operator=(const ToolTipManager&) = delete;
    // Kills the timer, erases a tip shown and deletes the records.
    virtual ~ToolTipManager();
    // A tip is about to show, its rectangle at the cursor: a derived manager
    // sizes and places it, and may refuse the tip.
    virtual bool Allow_Tip(TRect<int32_t>& rect);
    // Takes the shown tip down.
    virtual void Erase(const TRect<int32_t>& rect);
    // With refresh, prepares the current tip again; then draws it when one
    // is current.
    virtual void Process(bool refresh);
    virtual void Draw(const TRect<int32_t>& rect);
    // The text of an area without a label; none here.
    virtual const WideChar* Get_Text(int32_t id);

    // Switching off kills the timer and erases a tip shown.
    void Set_Active(bool on);
    bool Is_Active() const { return Active; }
    // A copy of the record joins the registry; false for an ID registered
    // already (the old record stays) or when memory fails.
    bool Add(const ToolTip& tip);
    // Erases the tip first when it shows; an unknown ID does nothing.
    void Remove(int32_t id);
    bool Get(int32_t id, ToolTip& tip);
    // The first area in registration order that holds the point; null none.
    ToolTip* Find_At(const Point2D& point);
    // Every message of the pump passes through here.
    void Process_Message(const MSG& msg);
    void Set_Delay(int32_t milliseconds) { Delay = milliseconds; }
    void Save_Delay() { SavedDelay = Delay; }
    void Restore_Delay() { Delay = SavedDelay; }
    int32_t Get_Duration() const { return Duration; }
    void Set_Duration(int32_t milliseconds) { Duration = milliseconds; }
    int32_t Tip_Count() const { return Tips.Count(); }
    bool Has_Current() const { return Current != nullptr; }
    void Erase_Current();

    ToolTip* Current = nullptr;
    HWND Window = nullptr;
    bool Active = false;
    // The last cursor position, in client pixels of Window.
    Point2D MousePos;
    TRect<int32_t> TipRect;
    WideChar Text[TEXT_UNITS] = {};
    int32_t Delay = DEFAULT_DELAY;
    int32_t SavedDelay = 0;
    int32_t Duration = DEFAULT_DURATION;
    DynamicVectorClass<ToolTip*> Tips;
    SortedIndexClass<ToolTip*> Index;

protected:
    // The text, the rectangle at the cursor and Allow_Tip for the current
    // tip; false, and no tip current, when it has no text or is refused.
    bool Prepare_Current();

private:
    // The cursor in client pixels into MousePos; the area under it.
    ToolTip* Hit_Test();
    // The found tip (or none) becomes current; the timer runs Duration when
    // it shows.
    void Show(ToolTip* tip);
    void Drop_Current();
};
