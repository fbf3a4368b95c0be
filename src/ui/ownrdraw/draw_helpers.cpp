/*
 * Draws what dialogs and owner-drawn controls share: blended areas, lines, frames, bevels,
 * progress bars, arrows, text and window backgrounds. Code that writes pixels itself locks the
 * surface through Locked, cuts to the surface's bounds and mixes colours in Blend_With; the rest
 * goes through the surface's and the font's own calls. Window backgrounds are built once, kept in
 * the window's record and copied to AlternateSurface on later paints, except for the shell
 * screens, which are drawn anew.
 */
#include "ui/ownrdraw/draw_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "net/session/session.h"
#include "platform/win32/window.h"
#include "scenario/scenario.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"

namespace {

// The pixel's address, or null outside the surface.
uint16_t* Pixel_At(uint8_t* base, int pitch, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    // The pitch counts bytes and x counts pixels, so x is added after the cast: with pitch 1280, x
    // = 3 and y = 2 the byte offset is 2560 + 6.
    return reinterpret_cast<uint16_t*>(base + y * pitch) + x;
}

// The surface locked for one call's pixel work.
class Locked {
public:
    explicit Locked(Surface& surface) : Target(surface)
    {
        // Null when the lock fails; users must test Base before touching pixels.
        Base = static_cast<uint8_t*>(surface.Lock(0, 0));
    }
    // Unlocks on every way out of the using function, but not after a failed lock, which has
    // nothing to give back.
    ~Locked()
    {
        if (Base != nullptr) {
            Target.Unlock();
        }
    }
    // A copy would unlock the same surface a second time.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    Surface& Target;
    uint8_t* Base = nullptr;
};

}  // namespace

OwnerDrawColourSet OwnerDraw_Colours;
OwnerDrawChannelMasks OwnerDraw_Channel_Masks;

// Puts the colours back to their defaults on every call, so changes made to them last until the
// next one. The masks are taken on the first call alone, so the surface's pixel format must be
// known by then.
void OwnerDraw_Set_Dialog_Colours()
{
    static bool masks_taken = false;
    OwnerDraw_Colours = OwnerDrawColourSet{};
    if (!masks_taken) {
        OwnerDraw_Channel_Masks = OwnerDraw_Init_Channel_Masks();
        masks_taken = true;
    }
}

// Builds each mask by cutting 0xFF to the channel's bits and moving it into place: with 3 bits
// dropped and low bit 11, 0xFF becomes 0x1F and then 0xF800.
OwnerDrawChannelMasks OwnerDraw_Init_Channel_Masks()
{
    OwnerDrawChannelMasks masks;
    masks.Red = uint16_t((0xFF >> DSurface::Get_Red_Dropped_Bits()) << DSurface::Get_Red_Low_Bit());
    masks.Green = uint16_t((0xFF >> DSurface::Get_Green_Dropped_Bits()) << DSurface::Get_Green_Low_Bit());
    masks.Blue = uint16_t((0xFF >> DSurface::Get_Blue_Dropped_Bits()) << DSurface::Get_Blue_Low_Bit());
    return masks;
}

uint16_t OwnerDraw_Colour_To_Pixel(COLORREF colour)
{
    // A COLORREF keeps red in the lowest byte, so 0x0000FF is pure red.
    return DSurface::Pack_RGB(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

namespace {

// One blend, the channels spelled out: this runs once a pixel.
inline uint16_t Blend_With(const OwnerDrawChannelMasks& masks, uint16_t pixel, uint16_t colour, int32_t alpha)
{
    // alpha must lie in 0 to 255; outside it one of the two weights wraps round to a huge unsigned
    // value.
    const uint32_t a = uint32_t(alpha);
    const uint32_t rest = uint32_t(255 - alpha);
    // Each channel is mixed in its place in the pixel, and the mask drops the bits that fall below
    // it. The weights add up to 255 but the shift divides by 256, so results come out slightly
    // low: blue 31 under black at alpha 128 gives 31 × 127 >> 8 = 15, and at alpha 0 it gives 30,
    // not 31.
    const auto channel = [&](uint32_t mask) { return (((colour & mask) * a + (pixel & mask) * rest) >> 8) & mask; };
    return uint16_t(channel(masks.Red) | channel(masks.Green) | channel(masks.Blue));
}

}  // namespace

// Works the masks out on each call; the loops below take them once and call Blend_With directly.
uint16_t OwnerDraw_Blend_Pixel(uint16_t pixel, uint16_t colour, int32_t alpha)
{
    return Blend_With(OwnerDraw_Init_Channel_Masks(), pixel, colour, alpha);
}

// Fails when the surface cannot be locked. A rectangle wholly outside the surface changes nothing
// and still returns true. The pixels are taken as 16 bits wide.
bool OwnerDraw_Blend_Rect(const TRect<int>& rect, Surface& surface, uint16_t colour, int32_t alpha)
{
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const OwnerDrawChannelMasks masks = OwnerDraw_Init_Channel_Masks();
    const int left = std::max(rect.X, 0);
    const int top = std::max(rect.Y, 0);
    const int right = std::min(rect.X + rect.Width, surface.Get_Width());
    const int bottom = std::min(rect.Y + rect.Height, surface.Get_Height());
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(lock.Base + y * surface.Get_Pitch());
        for (int x = left; x < right; ++x) {
            row[x] = Blend_With(masks, row[x], colour, alpha);
        }
    }
    return true;
}

// Draws a line with both end points included. Points outside are skipped one by one, so a line
// that is partly outside keeps its slope. On a surface with one byte a pixel the low byte of the
// colour is written as it is and alpha has no effect.
bool OwnerDraw_Draw_Line(Surface& surface, Point2D from, Point2D to, uint16_t colour, int32_t alpha)
{
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const int width = surface.Get_Width();
    const int height = surface.Get_Height();
    const int pitch = surface.Get_Pitch();
    const bool bytes = surface.Get_Bytes_Per_Pixel() == 1;
    const OwnerDrawChannelMasks masks = OwnerDraw_Init_Channel_Masks();
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        if (bytes) {
            lock.Base[y * pitch + x] = uint8_t(colour & 0xFF);
        } else if (uint16_t* p = Pixel_At(lock.Base, pitch, width, height, x, y)) {
            *p = Blend_With(masks, *p, colour, alpha);
        }
    };
    const int dx = std::abs(to.X - from.X);
    const int dy = std::abs(to.Y - from.Y);
    const int sx = to.X >= from.X ? 1 : -1;
    const int sy = to.Y >= from.Y ? 1 : -1;
    int x = from.X;
    int y = from.Y;
    // Steps along the longer axis and moves on the other when the error falls below 0. From 0, 0
    // to 4, 2 it plots 0, 0, then 1, 0, then 2, 1, then 3, 1 and 4, 2. Equal end points give one
    // pixel.
    if (dx >= dy) {
        int error = dx / 2;
        for (int i = 0; i <= dx; ++i, x += sx) {
            plot(x, y);
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        }
    } else {
        int error = dy / 2;
        for (int i = 0; i <= dy; ++i, y += sy) {
            plot(x, y);
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
    return true;
}

// The rings lie outside the rectangle: at 10, 10 with size 20 by 5 and thickness 1, the lines run
// at x 9 and 30 and at y 9 and 15. The colour is 64 bits wide so that -1, the default colour,
// differs from every 32-bit COLORREF.
void OwnerDraw_Draw_Frame(Surface& surface, const TRect<int>& rect, int32_t thickness, int64_t colour)
{
    const uint16_t pixel = OwnerDraw_Colour_To_Pixel(colour == -1 ? OWNER_DRAW_FRAME_COLOUR : COLORREF(colour));
    for (int32_t ring = thickness; ring >= 1; --ring) {
        const int left = rect.X - ring;
        const int top = rect.Y - ring;
        const int right = rect.X + rect.Width - 1 + ring;
        const int bottom = rect.Y + rect.Height - 1 + ring;
        surface.Draw_Line({left, top}, {right, top}, pixel);
        surface.Draw_Line({left, bottom}, {right, bottom}, pixel);
        surface.Draw_Line({left, top}, {left, bottom}, pixel);
        surface.Draw_Line({right, top}, {right, bottom}, pixel);
    }
}

bool OwnerDraw_Fill_Progress(const TRect<int>& rect, Surface& surface, int32_t fraction, uint16_t colour)
{
    // An empty rectangle has no fraction to take (and nothing to divide by).
    if (rect.Width <= 0 || rect.Height <= 0) {
        return false;
    }
    // The fraction counts in 65536ths: 32768 of a width of 200 fills 100 columns. The product
    // needs 64 bits.
    const int64_t filled = (int64_t(fraction) * rect.Width) >> 16;
    if (filled < 0) {
        return false;
    }
    // At least one column shows even at fraction 0, and a fraction above 65536 stops at the full
    // width.
    const int columns = int(std::min<int64_t>(std::max<int64_t>(filled, 1), rect.Width));
    Locked lock(surface);
    if (lock.Base == nullptr) {
        return false;
    }
    const int width = surface.Get_Width();
    const int height = surface.Get_Height();
    const OwnerDrawChannelMasks masks = OwnerDraw_Init_Channel_Masks();
    // The middle half gets the plain colour and the rows above and below are blended: with height
    // 16, rows 4 to 11 are plain.
    const int band_top = rect.Height / 4;
    const int band_bottom = 3 * rect.Height / 4;
    for (int row = 0; row < rect.Height; ++row) {
        const bool plain = row >= band_top && row < band_bottom;
        for (int column = 0; column < columns; ++column) {
            // In the blended rows alpha grows with the column, measured against the full width and
            // not the filled part: at width 200, column 49 has alpha 63 and column 199 has 255.
            uint16_t* p =
                Pixel_At(lock.Base, surface.Get_Pitch(), width, height, rect.X + column, rect.Y + row);
            if (p == nullptr) {
                continue;
            }
            *p = plain ? colour : Blend_With(masks, *p, colour, 255 * (column + 1) / rect.Width);
        }
    }
    return true;
}

// Draws rings from the edge inwards, white at the top and left and black at the bottom and right
// when raised, the other way round when not. Returns false if any line failed; the others are
// still tried.
bool OwnerDraw_Draw_Bevel(Surface& surface, const TRect<int>& rect, bool raised, int32_t rings,
                          const OwnerDrawBevelAlphas& alphas)
{
    const uint16_t light = raised ? 0xFFFF : 0;
    const uint16_t dark = raised ? 0 : 0xFFFF;
    bool drawn = true;
    for (int32_t i = 0; i < rings; ++i) {
        const int left = rect.X + i;
        const int top = rect.Y + i;
        const int right = rect.X + rect.Width - 1 - i;
        const int bottom = rect.Y + rect.Height - 1 - i;
        // The rings have met in the middle, so further ones would turn inside out.
        if (left > right || top > bottom) {
            break;
        }
        drawn &= OwnerDraw_Draw_Line(surface, {left, top}, {right, top}, light, alphas.Top);
        // The lines share out the corners so that, in a ring at least two wide and three high, no
        // pixel is blended twice.
        drawn &= OwnerDraw_Draw_Line(surface, {left, top + 1}, {left, bottom}, light, alphas.Left);
        drawn &= OwnerDraw_Draw_Line(surface, {left + 1, bottom}, {right, bottom}, dark, alphas.Bottom);
        drawn &= OwnerDraw_Draw_Line(surface, {right, top + 1}, {right, bottom - 1}, dark, alphas.Right);
    }
    return drawn;
}

bool OwnerDraw_Draw_Arrow_Button(Surface& surface, const TRect<int>& rect, bool up, bool pressed)
{
    char name[16];
    // Gives names such as uparrowp.pcx for a pressed up arrow and dnarrowr.pcx for a released down
    // arrow.
    std::snprintf(name, sizeof(name), "%sarrow%c.pcx", up ? "up" : "dn", pressed ? 'p' : 'r');
    BSurface* picture = OwnerDraw_Get_Picture(name);
    if (picture == nullptr) {
        // Stands in for a missing picture. Draw_Frame draws outside its rectangle, so this one is
        // a pixel smaller all round to put the line on the button's edge.
        OwnerDraw_Draw_Frame(surface, {rect.X + 1, rect.Y + 1, rect.Width - 2, rect.Height - 2}, 1, -1);
        return false;
    }
    const TRect<int> whole{0, 0, picture->Get_Width(), picture->Get_Height()};
    return surface.Copy_From_Rect({rect.X, rect.Y, whole.Width, whole.Height}, *picture, whole, false, true);
}

namespace {

// The font ready to print in the colour, clipped to the edges (inclusive).
BitFont* Prepare_Font(BitFont* font, COLORREF colour, int left, int top, int right, int bottom)
{
    BitFont* chosen = font != nullptr ? font : GameFont;
    if (chosen != nullptr) {
        // The clip and the colour stay in the font afterwards, so whoever prints with it must set
        // them again first, as both text functions below do.
        chosen->Reset_Clip(true);
        chosen->Set_Clip_Rect(left, top, right, bottom);
        chosen->Set_Color(OwnerDraw_Colour_To_Pixel(colour));
    }
    return chosen;
}

}  // namespace

void OwnerDraw_Draw_Text(Surface& surface, const WideChar* text, const RECT& box, BitFont* font, COLORREF colour,
                         uint32_t flags)
{
    // The 12 and the first 0 go to parameters that OwnerDraw_Draw_Text_Box leaves unnamed and
    // ignores.
    OwnerDraw_Draw_Text_Box(surface, text, box, font, colour, flags, 12, 0, 0, 0);
}

void OwnerDraw_Draw_Text_Box(Surface& surface, const WideChar* text, const RECT& box, BitFont* font,
                             COLORREF colour, uint32_t flags, int32_t, int32_t, int32_t shown, int32_t highlight)
{
    // The box's right and bottom lie just outside it while the clip's edges are inclusive, hence
    // the - 1.
    BitFont* chosen = Prepare_Font(font, colour, box.left, box.top, box.right - 1, box.bottom - 1);
    if (chosen == nullptr || text == nullptr || GameText == nullptr) {
        return;
    }
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    int top = box.top;
    if ((flags & OWNER_DRAW_PRINT_VCENTER) != 0) {
        int text_height = 0;
        chosen->Text_Extent(text, nullptr, &text_height, width);
        // Text 12 high in a box 20 high moves down by 4. Text taller than the box starts at its
        // top, so the end is cut and not the beginning.
        top += std::max(0, (height - text_height) / 2);
    }
    GameText->Print_Rect(chosen, &surface, text, box.left, top, width, box.bottom - top,
                         flags & (PRINT_CENTER | PRINT_RIGHT), shown, highlight);
}

// Places one text by codes for each axis and returns what Print returns, or 0 with nothing printed
// when the game is not in focus or something needed is absent. A null surface means
// AlternateSurface and a null font GameFont.
int32_t OwnerDraw_Print_Aligned(COLORREF colour, BitFont* font, const TRect<int>& rect, const WideChar* text,
                                int32_t horizontal, int32_t vertical, Surface* surface, int32_t shown,
                                int32_t highlight)
{
    Surface* target = surface != nullptr ? surface : AlternateSurface;
    BitFont* chosen = font != nullptr ? font : GameFont;
    if (!GameInFocus || target == nullptr || chosen == nullptr || text == nullptr || GameText == nullptr) {
        return 0;
    }
    int text_width = 0;
    int text_height = 0;
    chosen->Text_Extent(text, &text_width, &text_height);
    int x = rect.X;
    // With X 100, width 50 and text 21 wide: 1 centres in the rectangle at 115, 2 centres on X at
    // 90, 3 ends just left of X at 78 and 4 aligns right at 128. Other codes start at X.
    switch (horizontal) {
    case 1: x = rect.X + (rect.Width - text_width + 1) / 2; break;
    case 2: x = rect.X - text_width / 2; break;
    case 3: x = rect.X - text_width - 1; break;
    case 4: x = rect.X + rect.Width - text_width - 1; break;
    default: break;
    }
    int y = rect.Y;
    // The same codes for Y, except that 4 has no meaning here and starts at the top.
    switch (vertical) {
    case 1: y = rect.Y + (rect.Height - text_height + 1) / 2; break;
    case 2: y = rect.Y - text_height / 2; break;
    case 3: y = rect.Y - text_height - 1; break;
    default: break;
    }
    // Placed by a point the text lies outside the rectangle on that axis:
    // there the surface clips.
    const bool by_x = horizontal == 2 || horizontal == 3;
    const bool by_y = vertical == 2 || vertical == 3;
    const int left = by_x ? 0 : rect.X;
    const int right = by_x ? target->Get_Width() - 1 : rect.X + rect.Width - 1;
    const int top = by_y ? 0 : rect.Y;
    const int bottom = by_y ? target->Get_Height() - 1 : rect.Y + rect.Height - 1;
    Prepare_Font(chosen, colour, left, top, right, bottom);
    return GameText->Print(chosen, target, text, x, y, shown, highlight);
}

namespace {

// The window's rectangle in main-window client coordinates, at least its
// client size.
bool Drawn_Rect(HWND window, TRect<int>& drawn)
{
    RECT rect;
    RECT client;
    if (!Window_Rect_In_Parent(window, &rect) || !GetClientRect(window, &client)) {
        return false;
    }
    drawn = {rect.left, rect.top, std::max(rect.right - rect.left, client.right - client.left),
             std::max(rect.bottom - rect.top, client.bottom - client.top)};
    // An empty window counts as not drawable, so no background surface of size 0 is made for it.
    return drawn.Width > 0 && drawn.Height > 0;
}

// The frame of a small dialog: the neutral one on the shell screens, the
// player's side's in the game.
ShapeFile* Small_Dialog_Frame()
{
    if (!Session.Is_Dialog_Layout_Scaled()) {
        return UIShapes[UI_PUDLGBGN].Shape;
    }
    return UIShapes[Get_Player_Side() == 0 ? UI_PUDLGBGA : UI_PUDLGBGS].Shape;
}

// Needs AlternateSurface to exist, which OwnerDraw_Draw_Background has checked. With a scaled
// dialog layout the sidebar art is the whole picture; otherwise the shell comes first, and the
// main picture and the parts chosen by the record's flags go over it.
void Draw_Shell_Screen(const OwnerDraw::WindowData& record, const TRect<int>& window)
{
    Surface& surface = *AlternateSurface;
    if (Session.Is_Dialog_Layout_Scaled()) {
        Draw_Sidebar_Art(surface, window, false);
        return;
    }
    if (!Shell_Art_Loaded()) {
        return;
    }
    Draw_Shell(surface, window, !record.OptionFlag);
    UIShapeSlot small;
    small.Shape = record.DialogPicture;
    UIShapeSlot large;
    large.Shape = record.DialogPictureLarge;
    Draw_Main_Screen_Picture(surface, window, record.Convert, small, large);
    if (record.ChatFlag) {
        Draw_Sidebar_Top_Lit(surface, window);
    }
    if (record.LobbyFlag) {
        Draw_Multiplayer_Button(surface, window);
    }
    if (record.ScoreFlag) {
        Draw_Score_Title(surface, window);
    }
}

// The saved picture of a new Background: what it shows behind the window.
void Fill_New_Background(const OwnerDraw::WindowData& record, BSurface& background, const TRect<int>& drawn)
{
    const TRect<int> whole{0, 0, drawn.Width, drawn.Height};
    if (record.FrameKind == 2) {
        // This takes what AlternateSurface holds behind the dialog at this moment, so it must
        // happen before the dialog's own contents are drawn there.
        background.Copy_From_Rect(whole, *AlternateSurface, drawn, false, true);
        const Point2D corner{0, 0};
        Draw_Shape_Frame(&background, Dialog_Convert(), Small_Dialog_Frame(), 0, &corner, &whole, ShapeFlags(0),
                         nullptr, 0, 0, 0, nullptr, 0, 0, 0);
        return;
    }
    BSurface* backdrop = OwnerDraw_Get_Picture("dbak6440.pcx");
    if (backdrop == nullptr) {
        background.Fill(0);
        return;
    }
    // The picture is centred on the screen and the window takes the part it covers. With a 640 by
    // 400 picture on an 800 by 600 screen the offset is 80, 100, so a window at 200, 150 copies
    // from 120, 50. A picture larger than the screen starts at 0.
    const int x = std::max(0, (ScreenRect.Width - backdrop->Get_Width()) / 2);
    const int y = std::max(0, (ScreenRect.Height - backdrop->Get_Height()) / 2);
    // Leaves black where the window reaches beyond the picture.
    background.Fill(0);
    background.Copy_From_Rect(whole, *backdrop, {drawn.X - x, drawn.Y - y, drawn.Width, drawn.Height}, false, true);
}

}  // namespace

// Draws nothing while the window is suspended or has no size. Once made, a Background is reused as
// it is, so a new look needs the old one removed from the record first.
void OwnerDraw_Draw_Background(HWND window)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    TRect<int> drawn;
    if (record == nullptr || record->Suspended != 0 || AlternateSurface == nullptr || !Drawn_Rect(window, drawn)) {
        return;
    }
    if (record->FrameKind == 1) {
        Draw_Shell_Screen(*record, drawn);
        return;
    }
    if (record->Background == nullptr) {
        auto* background = new BSurface(drawn.Width, drawn.Height, 2);
        // The record holds the surface before it is filled; filling reads the record but not its
        // Background.
        record->Set_Background(background);
        Fill_New_Background(*record, *background, drawn);
    }
    BSurface& background = *record->Background;
    AlternateSurface->Copy_From_Rect(drawn, background, {0, 0, background.Get_Width(), background.Get_Height()},
                                     false, true);
}

// Copies a darkened picture of what lies behind a control. alpha counts just when the picture is
// made, so a different value on a later call changes nothing while that picture is kept.
void OwnerDraw_Draw_Shaded_Background(const TRect<int>& rect, HWND window, int32_t alpha)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    RECT control;
    RECT client;
    if (record == nullptr || AlternateSurface == nullptr || !Window_Rect_In_Parent(window, &control) ||
        !GetClientRect(window, &client)) {
        return;
    }
    if (record->Background == nullptr) {
        // One pixel more than the client area each way, so a rectangle reaching one pixel past it
        // still finds shaded pixels.
        const int width = client.right - client.left + 1;
        const int height = client.bottom - client.top + 1;
        auto* shade = new BSurface(width, height, 2);
        record->Set_Background(shade);
        shade->Fill(0);
        HWND parent = GetParent(window);
        const OwnerDraw::WindowData* dialog = parent != nullptr ? OwnerDraw_Find_Record(parent) : nullptr;
        RECT dialog_rect;
        // The dialog's saved picture is preferred because it holds no controls; without it the
        // pixels now on the primary surface are used. A control at 120, 90 in a dialog at 100, 50
        // copies from 20, 40.
        if (dialog != nullptr && dialog->Background != nullptr && Window_Rect_In_Parent(parent, &dialog_rect)) {
            shade->Copy_From_Rect({0, 0, width, height}, *dialog->Background,
                                  {control.left - dialog_rect.left, control.top - dialog_rect.top, width, height},
                                  false, true);
        } else if (PrimarySurface != nullptr) {
            shade->Copy_From_Rect({0, 0, width, height}, *PrimarySurface, {control.left, control.top, width, height},
                                  false, true);
        }
        // Blending with black: each channel × (255 − alpha) >> 8.
        OwnerDraw_Blend_Rect({0, 0, width, height}, *shade, 0, alpha);
    }
    // rect is in main-window client coordinates and may be just a part of the control, so the
    // control's corner is taken off to find the matching part of the saved picture.
    AlternateSurface->Copy_From_Rect(
        rect, *record->Background, {rect.X - control.left, rect.Y - control.top, rect.Width, rect.Height}, false,
        true);
}
