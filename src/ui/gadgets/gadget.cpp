/*
 * Runs one pass of a gadget list: Input reads a key or the mouse, works out which gadget is
 * hovered, turns the key into event flags and offers them to gadgets through Clicked_On and then
 * Action. A gadget holding the mouse (StuckOn) comes first, then for keys the one with focus
 * (Focused), then the list in order until one takes the event. Those two pointers, LastList and
 * Hovered are shared by all lists, so just one list is live at a time. Gadgets redraw during the
 * same pass when flagged.
 */
#include "ui/gadget.h"

#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/color_scheme.h"

GadgetClass* GadgetClass::StuckOn = nullptr;
GadgetClass* GadgetClass::LastList = nullptr;
GadgetClass* GadgetClass::Focused = nullptr;
GadgetClass* GadgetClass::Hovered = nullptr;

namespace {

// The largest gadget that can be the hovered one.
constexpr int64_t HOVER_AREA = 1024 * 768;

// A key that is not a mouse code counts as KEYBOARD, and a mouse code gives its single press or
// release flag. The state of the buttons is reported just for key 0, so a pass without an event is
// what delivers LEFTHELD to a gadget being dragged.
uint32_t Flags_Of(int32_t key)
{
    switch (key) {
    case 0:
        break;
    case KeyboardClass::MOUSE_LEFT:
        return GadgetClass::LEFTPRESS;
    case KeyboardClass::MOUSE_RIGHT:
        return GadgetClass::RIGHTPRESS;
    case KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT:
        return GadgetClass::LEFTRELEASE;
    case KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_RIGHT:
        return GadgetClass::RIGHTRELEASE;
    default:
        return GadgetClass::KEYBOARD;
    }
    const bool left = Keyboard != nullptr && Keyboard->Down(KeyboardClass::MOUSE_LEFT);
    const bool right = Keyboard != nullptr && Keyboard->Down(KeyboardClass::MOUSE_RIGHT);
    return (left ? GadgetClass::LEFTHELD : GadgetClass::LEFTUP) | (right ? GadgetClass::RIGHTHELD : GadgetClass::RIGHTUP);
}

}  // namespace

GadgetClass::GadgetClass(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags, bool sticky)
    : X(x), Y(y), Width(width), Height(height), IsSticky(sticky ? 1 : 0), Flags(flags)
{
    // Clicked_On masks events with Flags, so a sticky gadget has to accept both the press that
    // captures the mouse and the release that lets it go.
    if (sticky) {
        Flags |= LEFTPRESS | LEFTRELEASE;
    }
}

// The links start out null rather than copied: the copy belongs to no list until it is added to
// one.
GadgetClass::GadgetClass(const GadgetClass& gadget)
    : LinkClass(), X(gadget.X), Y(gadget.Y), Width(gadget.Width), Height(gadget.Height),
      IsToRepaint(gadget.IsToRepaint), IsSticky(gadget.IsSticky), IsDisabled(gadget.IsDisabled), Flags(gadget.Flags)
{
}

GadgetClass::~GadgetClass()
{
    // The shared pointers must not outlive the gadget. Clearing LastList also makes the next Input
    // start over as if on a new list.
    if (Focused == this) {
        Flags &= ~KEYBOARD;
        Focused = nullptr;
    }
    if (StuckOn == this) {
        StuckOn = nullptr;
    }
    if (LastList == this) {
        LastList = nullptr;
    }
    if (Hovered == this) {
        Hovered = nullptr;
    }
}

GadgetClass* GadgetClass::Get_Next() const
{
    return static_cast<GadgetClass*>(LinkClass::Get_Next());
}

GadgetClass* GadgetClass::Get_Prev() const
{
    return static_cast<GadgetClass*>(LinkClass::Get_Prev());
}

LinkClass* GadgetClass::Remove()
{
    // Focus goes first, so that keys are not sent to a gadget that has left the list.
    Clear_Focus();
    return LinkClass::Remove();
}

bool GadgetClass::Contains(int32_t x, int32_t y) const
{
    // The unsigned casts fold both bounds into one test: with X 10 and Width 5, x 9 gives -1,
    // which becomes huge and fails, 14 gives 4 and passes, and 15 gives 5 and fails.
    return uint32_t(x - X) < uint32_t(Width) && uint32_t(y - Y) < uint32_t(Height);
}

GadgetClass* GadgetClass::Find_Gadget_At(int32_t x, int32_t y)
{
    GadgetClass* best = nullptr;
    int64_t best_area = HOVER_AREA;
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        const int64_t area = int64_t(gadget->Width) * gadget->Height;
        // The smallest enabled gadget under the point wins, so a button on a large panel is found
        // before the panel. On equal areas the later one in the list wins.
        if (gadget->Is_Enabled() && gadget->Contains(x, y) && area <= best_area) {
            best = gadget;
            best_area = area;
        }
    }
    return best;
}

int32_t GadgetClass::Input()
{
    bool forced = false;
    // The list is known by the node Input is called on, so calling it on another node of the same
    // list also counts as a change: capture and focus are dropped and the pass draws with force.
    if (LastList != this) {
        LastList = this;
        StuckOn = nullptr;
        Focused = nullptr;
        forced = true;
    }

    int32_t key = 0;
    if (Keyboard != nullptr && Keyboard->Check() != 0) {
        key = Keyboard->Get() & 0xFFFF;
    }
    int32_t x = 0;
    int32_t y = 0;
    const int32_t low = key & 0xFF;
    // A nonzero key implies that Keyboard exists. Button events use the position held by the
    // keyboard, since the mouse may have moved on since the click; everything else uses the
    // current position.
    if (key != 0 && (low == KeyboardClass::MOUSE_LEFT || low == KeyboardClass::MOUSE_RIGHT)) {
        x = Keyboard->ButtonX;
        y = Keyboard->ButtonY;
    } else if (Mouse != nullptr) {
        x = Mouse->Get_Mouse_X();
        y = Mouse->Get_Mouse_Y();
    }

    GadgetClass* hovered = Find_Gadget_At(x, y);
    if (hovered != Hovered) {
        if (Hovered != nullptr) {
            Hovered->Mouse_Leave();
        }
        Hovered = hovered;
        if (hovered != nullptr) {
            hovered->Mouse_Enter();
        }
    }

    const uint32_t flags = Flags_Of(key);
    if (StuckOn != nullptr) {
        // Clicked_On may release the capture or pass it on, so the pointer is kept for the final
        // redraw. The gadget must therefore still exist after its own action.
        GadgetClass* stuck = StuckOn;
        stuck->Draw_Me(false);
        // The key goes in by reference: a gadget can change it or set it to 0, and the caller of
        // Input gets the result.
        stuck->Clicked_On(key, flags, x, y);
        (StuckOn != nullptr ? StuckOn : stuck)->Draw_Me(false);
        return key;
    }
    if (Focused != nullptr && (flags & KEYBOARD) != 0) {
        GadgetClass* focused = Focused;
        focused->Draw_Me(false);
        focused->Clicked_On(key, flags, x, y);
        // The action may have moved or dropped the focus, so the shared pointer is read again.
        if (Focused != nullptr) {
            Focused->Draw_Me(false);
        }
        return key;
    }
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        gadget->Draw_Me(forced);
        if (gadget->Is_Enabled() && gadget->Clicked_On(key, flags, x, y)) {
            gadget->Draw_Me(false);
            // Gadgets after the taker are neither offered the event nor drawn in this pass.
            break;
        }
    }
    return key;
}

void GadgetClass::Draw_All(bool forced)
{
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        gadget->Draw_Me(forced);
    }
}

void GadgetClass::Delete_List()
{
    // The next gadget is taken past the parts: deleting an owner takes its
    // parts with it.
    const auto whole = [](GadgetClass* gadget) {
        while (gadget != nullptr && gadget->IsPart != 0) {
            gadget = gadget->Get_Next();
        }
        return gadget;
    };
    GadgetClass* gadget = whole(static_cast<GadgetClass*>(&Head_Of_List()));
    while (gadget != nullptr) {
        gadget->Clear_Focus();
        GadgetClass* next = whole(gadget->Get_Next());
        delete gadget;
        gadget = next;
    }
}

GadgetClass* GadgetClass::Extract_Gadget(uint32_t id)
{
    // 0 is what gadgets without an ID report, so it can't be searched for.
    if (id == 0) {
        return nullptr;
    }
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        if (gadget->Get_ID() == id) {
            return gadget;
        }
    }
    return nullptr;
}

void GadgetClass::Forget_List()
{
    LastList = nullptr;
}

void GadgetClass::Disable()
{
    IsDisabled = 1;
    IsToRepaint = 1;
    Clear_Focus();
}

void GadgetClass::Enable()
{
    IsDisabled = 0;
    IsToRepaint = 1;
    Clear_Focus();
}

uint32_t GadgetClass::Get_ID() const
{
    return 0;
}

void GadgetClass::Flag_To_Redraw()
{
    IsToRepaint = 1;
}

void GadgetClass::Peer_To_Peer(uint32_t, int32_t&, GadgetClass&) {}

void GadgetClass::Set_Focus()
{
    // The old holder is flagged so that it repaints without its focused look, such as a text
    // cursor.
    if (Focused != nullptr) {
        Focused->Flag_To_Redraw();
        Focused->Clear_Focus();
    }
    // This flag lets keys through the mask in Clicked_On; Clear_Focus takes it away again.
    Flags |= KEYBOARD;
    Focused = this;
}

void GadgetClass::Clear_Focus()
{
    if (Focused == this) {
        Flags &= ~KEYBOARD;
        Focused = nullptr;
    }
}

bool GadgetClass::Has_Focus()
{
    return Focused == this;
}

bool GadgetClass::Is_List_To_Redraw()
{
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        if (gadget->IsToRepaint != 0) {
            return true;
        }
    }
    return false;
}

bool GadgetClass::Is_To_Redraw()
{
    return IsToRepaint != 0;
}

void GadgetClass::Set_Position(int32_t x, int32_t y)
{
    X = x;
    Y = y;
}

void GadgetClass::Set_Size(int32_t width, int32_t height)
{
    Width = width;
    Height = height;
}

bool GadgetClass::Draw_Me(bool forced)
{
    if (forced || IsToRepaint != 0) {
        IsToRepaint = 0;
        return true;
    }
    return false;
}

void GadgetClass::Mouse_Enter() {}

void GadgetClass::Mouse_Leave() {}

void GadgetClass::Sticky_Process(uint32_t flags)
{
    if (IsSticky != 0 && (flags & (LEFTPRESS | RIGHTPRESS)) != 0) {
        StuckOn = this;
        // A press and a release in the same flags leave nothing captured.
        if ((flags & (LEFTRELEASE | RIGHTRELEASE)) != 0) {
            StuckOn = nullptr;
        }
    } else if (StuckOn == this && (flags & (LEFTRELEASE | RIGHTRELEASE)) != 0) {
        StuckOn = nullptr;
    }
}

bool GadgetClass::Action(uint32_t flags, int32_t&)
{
    // Clicked_On can pass 0 for the capturing gadget when it accepts none of the flags; that is
    // not an action.
    if (flags == 0) {
        return false;
    }
    IsToRepaint = 1;
    Sticky_Process(flags);
    return true;
}

bool GadgetClass::Clicked_On(int32_t& key, uint32_t flags, int32_t x, int32_t y)
{
    const uint32_t effective = flags & Flags;
    // Capture and accepted keys skip the position test, so a drag goes on when the mouse leaves
    // the gadget.
    if (StuckOn == this || (effective & KEYBOARD) != 0) {
        return Action(effective, key);
    }
    if (effective == 0 || !Contains(x, y)) {
        return false;
    }
    return Action(effective, key);
}

int32_t Gadget_Color_Scheme_Index()
{
    const int32_t index = ColorScheme::Find_Index("Grey", 1);
    return index < 0 ? 0 : index;
}
