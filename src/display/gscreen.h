#pragma once
#include <cstdint>

#include "display/game_map_interface.h"
#include "objects/core/forward.h"

class Surface;
struct Cell;
struct Point2D;
template <typename T>
struct TRect;
enum MouseType : int32_t;

// The root of the screen layers. The screen is one static object that is
// never counted or deleted through its interface: AddRef and Release answer 1.
//
// Every layer above overrides some of the virtual operations and calls its
// base's version: One_Time, Init_Clear and Init_IO call the base first, AI
// after the layer's own work.
class GScreenClass : public IGameMap {
public:
    GScreenClass();

    // IUnknown: the screen answers for IUnknown and IGameMap.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // Whether a cell is revealed; the map answers.
    virtual bool Is_Visible(Cell cell);
    virtual ~GScreenClass();
    // Once per program run: what outlives scenarios.
    virtual void One_Time();
    // For each scenario: Init_Clear, then Init_IO. The argument is not used.
    virtual void Init(int32_t unused);
    virtual void Init_Clear();
    // Rebuilds the input list.
    virtual void Init_IO();
    // The frame's input: the mouse position, the key from the gadgets or
    // the keyboard, then AI down the chain.
    virtual void Input(int32_t& key, int32_t& x, int32_t& y);
    // The frame's work of every layer; here, the shake decay.
    virtual void AI(int32_t& key, Point2D& point);
    // Whether the gadget's list is the input list.
    virtual bool Is_Button_Listed(GadgetClass& gadget);
    // Appends the gadget to the input list; false when it is there already.
    virtual bool Add_A_Button(GadgetClass& gadget);
    // Takes the gadget out of the input list; false when it is not there.
    virtual bool Remove_A_Button(GadgetClass& gadget);
    // 1 redraws what changed, 2 everything; 0 only asks the tactical view.
    // A pending complete redraw is never lowered.
    virtual void Flag_To_Redraw(int32_t complete);
    // Draws the frame on the composite surface and shows it.
    virtual void Render();
    // The layer's own drawing; the root draws nothing.
    virtual void Draw_It(bool complete);
    // Copies the composite surface to the window.
    virtual void Blit_Display();
    // The cursor slots; the root has no cursor.
    virtual void Set_Default_Mouse(MouseType shape, bool small);
    virtual bool Override_Mouse_Shape(MouseType shape, bool small);
    virtual void Revert_Mouse_Shape();
    virtual void Mouse_Small(bool small);

    // Copies the rectangle of the surface (all of it without one) to the
    // window's client area on the primary surface and shows the result,
    // moved by the shake with the uncovered strips black, beside the
    // sidebar, through the view's zoom and without the command bar when the
    // bar did not change. With the mouse, the cursor is drawn onto the
    // surface for the copy and taken off BlitMouseWait milliseconds later.
    // Nothing is drawn while the client area is empty (a minimised window).
    void Blit_Hidden_Page(bool with_mouse, Surface* surface, const TRect<int>* rect = nullptr);

    // The wait while the cursor shows on a blitted page; sleeps by default.
    static void (*BlitMouseWait)(uint32_t milliseconds);
    static constexpr uint32_t BLIT_MOUSE_MS = 50;

    // Shake offsets in pixels (positive moves the picture right and down);
    // explosions set them, AI decays them.
    int32_t ShakeX = 0;
    int32_t ShakeY = 0;
    // 0 nothing requested, 1 what changed, 2 everything.
    int32_t RedrawLevel = 2;

    // The first gadget of the input list; null when it is empty.
    static GadgetClass* InputList;
};

// The screen's blit, for callers outside the chain (dialogs, movies).
void Blit_Hidden_Page(bool with_mouse, Surface* surface, const TRect<int>* rect = nullptr);
