/*
 * Turns cursor requests into frames of the software mouse. Override_Mouse_Shape settles the row
 * and its form and restarts the timer and the frame, and AI steps the frame when the timer runs
 * out; both end in Show_Frame, which hands Mouse the frame and its hotspot. The shapes, the bytes
 * under them, the timer and the first-request flag are static or file-wide, and nothing is drawn
 * until One_Time has loaded the shapes.
 */
#include "display/mouse.h"

#include "display/mouse_table.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "io/file/game_file.h"

const ShapeFile* MouseClass::MouseShapes = nullptr;
TickCountdown MouseClass::MouseTimer;
bool MouseClass::MouseRequested = false;

namespace {

constexpr const char* MOUSE_FILE = "MOUSE.SHP";

// The bytes under MouseShapes; owned when Load_File_Data read them.
void* ShapeData = nullptr;
bool ShapeDataAllocated = false;

// The row's entry; a row outside the table is row 0.
const MouseControlStruct& Control(int32_t row)
{
    return MouseControl[row >= 0 && row < MOUSE_COUNT ? row : MOUSE_NORMAL];
}

MouseType Checked_Row(MouseType row)
{
    return row >= 0 && row < MOUSE_COUNT ? row : MOUSE_NORMAL;
}

// Only the two codes are resolved and any other value gives 0, so a plain pixel offset in the
// table would have no effect. With a width of 55, MIDDLE gives 27.
int32_t Hotspot_Code(int32_t code, int32_t size)
{
    switch (code) {
    case MouseControlStruct::MIDDLE:
        return size / 2;
    case MouseControlStruct::FAR_EDGE:
        return size;
    default:
        return 0;
    }
}

}  // namespace

void MouseClass::One_Time()
{
    ScrollClass::One_Time();
    Load_Mouse_Shapes();
}

void MouseClass::Init_Clear()
{
    ScrollClass::Init_Clear();
    IsSmall = false;
    NormalMouseShape = MOUSE_NORMAL;
}

void MouseClass::AI(int32_t& key, Point2D& point)
{
    const MouseControlStruct& control = Control(CurrentMouseShape);
    // A rate of 0 keeps the frame still. Otherwise the step wraps within the row: row 17 has 13
    // frames, so frame 12 is followed by 0.
    if (control.Rate != 0 && MouseTimer.Expired()) {
        Frame = control.Count > 0 ? (Frame + 1) % control.Count : 0;
        MouseTimer.Start(control.Rate);
        Show_Frame();
    }
    ScrollClass::AI(key, point);
}

void MouseClass::Set_Default_Mouse(MouseType shape, bool small)
{
    NormalMouseShape = Checked_Row(shape);
    Override_Mouse_Shape(NormalMouseShape, small);
}

bool MouseClass::Override_Mouse_Shape(MouseType shape, bool small)
{
    shape = Checked_Row(shape);
    // Must come before the comparison below: a repeated small request for a row without a small
    // form would otherwise differ from IsSmall each time and restart the animation.
    if (Control(shape).SmallFrame == -1) {
        small = false;
    }
    if (MouseRequested && (MouseShapes == nullptr || (shape == CurrentMouseShape && small == IsSmall))) {
        return false;
    }
    MouseRequested = true;
    MouseTimer.Start(Control(shape).Rate);
    Frame = 0;
    CurrentMouseShape = shape;
    IsSmall = small;
    Show_Frame();
    return true;
}

void MouseClass::Revert_Mouse_Shape()
{
    Override_Mouse_Shape(NormalMouseShape, false);
}

void MouseClass::Mouse_Small(bool small)
{
    if (small == IsSmall) {
        return;
    }
    IsSmall = small;
    Show_Frame();
}

MouseType MouseClass::Get_Mouse_Shape()
{
    return NormalMouseShape;
}

int32_t MouseClass::Get_Mouse_Start_Frame(int32_t row, bool small)
{
    const MouseControlStruct& control = Control(row);
    // Mouse_Small sets IsSmall without looking at the row, so the fallback to the normal frames
    // has to happen here.
    return small && control.SmallFrame != -1 ? control.SmallFrame : control.StartFrame;
}

int32_t MouseClass::Get_Mouse_Frame(int32_t row, bool small) const
{
    // Both forms share one Frame: with Frame 3, row 18 gives 34 in the normal form and 45 in the
    // small one.
    return Frame + Get_Mouse_Start_Frame(row, small);
}

void MouseClass::Get_Mouse_Hotspot(Point2D& hotspot, int32_t row)
{
    const MouseControlStruct& control = Control(row);
    const int32_t width = MouseShapes != nullptr ? MouseShapes->Get_Width() : 0;
    const int32_t height = MouseShapes != nullptr ? MouseShapes->Get_Height() : 0;
    hotspot = Point2D(Hotspot_Code(control.HotX, width), Hotspot_Code(control.HotY, height));
}

int32_t MouseClass::Get_Mouse_Start(int32_t row)
{
    return Control(row).StartFrame;
}

int32_t MouseClass::Get_Mouse_Count(int32_t row)
{
    return Control(row).Count;
}

void MouseClass::Show_Frame() const
{
    if (MouseShapes == nullptr || Mouse == nullptr) {
        return;
    }
    Point2D hotspot;
    Get_Mouse_Hotspot(hotspot, CurrentMouseShape);
    Mouse->Set_Cursor(hotspot, MouseShapes, uint32_t(Get_Mouse_Frame(CurrentMouseShape, IsSmall)));
}

void MouseClass::Load_Mouse_Shapes()
{
    Free_Mouse_Shapes();
    GameFileClass file(MOUSE_FILE);
    const int32_t size = file.Is_Available() ? file.Size() : 0;
    if (size <= 0) {
        return;
    }
    ShapeData = Load_File_Data(MOUSE_FILE, ShapeDataAllocated);
    if (ShapeData != nullptr) {
        MouseShapes = new ShapeFile(ShapeData, size);
    }
}

void MouseClass::Free_Mouse_Shapes()
{
    // The shape goes before the bytes it was built on. Bytes not marked as allocated are only
    // forgotten, and after the resets a second call changes nothing.
    delete MouseShapes;
    MouseShapes = nullptr;
    if (ShapeDataAllocated) {
        delete[] static_cast<uint8_t*>(ShapeData);
    }
    ShapeData = nullptr;
    ShapeDataAllocated = false;
}
