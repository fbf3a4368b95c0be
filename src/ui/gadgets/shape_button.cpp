/*
 * Draws a button from one frame of a shape and keeps its flash timer. Flash_AI, called once a
 * frame, flips FlashOn; Shape_Frame turns that and the button's state into a frame number, which
 * Draw_Me draws. The shape is borrowed unless IsShapeOwned is set, in which case Set_Shape and the
 * destructor delete it.
 */
#include "ui/gadgets/shape_button.h"

#include "display/drawing_surface.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"

ShapeButtonClass::ShapeButtonClass() : ToggleClass(0, 0, 0, 0, 0), Drawer(GadgetDrawer) {}

ShapeButtonClass::ShapeButtonClass(uint32_t id, const ShapeFile* shape, int32_t x, int32_t y, int32_t width,
                                   int32_t height, bool translucent)
    : ToggleClass(id, x, y, 0, 0), Drawer(GadgetDrawer), IsTranslucent(translucent ? 1 : 0)
{
    Set_Shape(shape, width, height);
}

ShapeButtonClass::~ShapeButtonClass()
{
    Free_Shape();
}

void ShapeButtonClass::Free_Shape()
{
    if (IsShapeOwned != 0) {
        delete Shape;
    }
    Shape = nullptr;
}

void ShapeButtonClass::Set_Shape(const ShapeFile* shape, int32_t width, int32_t height)
{
    // An owned shape is deleted before its replacement goes in, but passing the same pointer again
    // must not delete it, as it is read just below. IsShapeOwned stays set, so the new shape is
    // owned too.
    if (IsShapeOwned != 0 && shape != Shape) {
        Free_Shape();
        Width = 0;
        Height = 0;
    }
    Shape = shape;
    if (shape != nullptr) {
        Width = shape->Get_Width();
        Height = shape->Get_Height();
    }
    if (width != 0) {
        Width = width;
    }
    if (height != 0) {
        Height = height;
    }
}

bool ShapeButtonClass::Set_Flash(int32_t rate, int32_t delay, bool phase)
{
    if (Is_Flashing()) {
        return false;
    }
    FlashRate = rate;
    // The delay only puts off the first flip: rate 10 and delay 5 flip on call 15 of Flash_AI,
    // then every 10 calls.
    FlashCountdown = rate + delay;
    FlashOn = phase ? 1 : 0;
    return true;
}

bool ShapeButtonClass::Stop_Flash()
{
    if (!Is_Flashing()) {
        return false;
    }
    FlashOn = 0;
    FlashCountdown = 0;
    FlashRate = 0;
    return true;
}

bool ShapeButtonClass::Flash_AI()
{
    if (!Is_Enabled()) {
        return Stop_Flash();
    }
    if (FlashCountdown > 0 && --FlashCountdown == 0) {
        FlashOn = FlashOn != 0 ? 0 : 1;
        FlashCountdown = FlashRate;
        return true;
    }
    return false;
}

int32_t ShapeButtonClass::Shape_Frame() const
{
    if (!Is_Enabled()) {
        return 2;
    }
    if (FlashFrames != 0) {
        // With flash frames the pressed look is not shown: lit gives 3 or 4, unlit 0 or 1, by
        // IsOn.
        return FlashOn != 0 ? 3 + IsOn : IsOn;
    }
    return IsPressed;
}

bool ShapeButtonClass::Draw_Me(bool forced)
{
    if (!ControlClass::Draw_Me(forced) || Shape == nullptr) {
        return false;
    }
    Surface* surface = DrawOnSidebar != 0 ? static_cast<Surface*>(SidebarSurface) : DrawingSurface;
    const Point2D at(X + DrawX, Y + DrawY);
    Draw_Shape_Frame(surface, Drawer, Shape, Shape_Frame(), &at, &GadgetScreenWindow,
                     IsTranslucent != 0 ? SHAPE_ALPHA : ShapeFlags(0), nullptr, 0, 0, 1000, nullptr, 0, 0, 0);
    WasDrawn = 1;
    return true;
}
