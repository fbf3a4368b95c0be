/*
 * Prints text over what is already on DrawingSurface without leaving old text behind. The first
 * draw saves the pixels under the gadget and later draws put them back before printing, so
 * Draw_Background has to run before Draw_Text. The saved pixels belong to BackgroundRect and
 * BackgroundDepth, not to the gadget's present place, which lets a moved or resized gadget clean
 * up its old area.
 */
#include "ui/gadgets/static_button.h"

#include "display/drawing_surface.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/text_draw.h"

StaticButtonClass::StaticButtonClass() : GadgetClass(0, 0, 0, 0, 0, false) {}

StaticButtonClass::StaticButtonClass(uint32_t, const WideChar* text, uint32_t style, int32_t x, int32_t y,
                                     int32_t width, int32_t height)
    : GadgetClass(x, y, width, height, 0, false), Style(style)
{
    Set_Text(text, false);
    if (width == -1 || height == -1) {
        TRect<int32_t> box;
        Compute_Text_Rect(box, Text.get(), 0, 0, 0, 0, 0);
        Width = width == -1 ? box.Width : width;
        Height = height == -1 ? box.Height : height;
    }
}

bool StaticButtonClass::Draw_Me(bool forced)
{
    if (!GadgetClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Background();
    Draw_Text(Text.get());
    return true;
}

void StaticButtonClass::Set_Text(const WideChar* text, bool resize)
{
    Text.reset();
    if (text != nullptr) {
        const size_t length = Wide_Length(text);
        Text = std::make_unique<WideChar[]>(length + 1);
        Wide_Copy(Text.get(), text, length + 1);
    }
    Flag_To_Redraw();
    if (resize && Text != nullptr) {
        // Done before the size changes and the copy is dropped: a shorter text would otherwise
        // leave the end of the longer one on screen. Clearing Background makes the next draw save
        // the new area.
        Restore_Background();
        TRect<int32_t> box;
        Compute_Text_Rect(box, Text.get(), 0, 0, 0, 0, 0);
        Width = box.Width;
        Height = box.Height;
        Background.clear();
    }
}

void StaticButtonClass::Restore_Background()
{
    Surface* surface = DrawingSurface;
    // Pixels saved at another depth hold values in another format, so they are not written back.
    if (surface == nullptr || Background.empty() || surface->Get_Bytes_Per_Pixel() != BackgroundDepth) {
        return;
    }
    const TRect<int32_t>& area = BackgroundRect;
    const TRect<int> clip(0, 0, surface->Get_Width(), surface->Get_Height());
    size_t at = 0;
    for (int32_t y = 0; y < area.Height; ++y) {
        for (int32_t x = 0; x < area.Width; ++x) {
            // The index advances for clipped pixels too, which keeps the rows in step with the
            // order Draw_Background saved them in.
            surface->Put_Pixel_Clipped(Point2D(area.X + x, area.Y + y), Background[at++], clip);
        }
    }
}

void StaticButtonClass::Draw_Background()
{
    Surface* surface = DrawingSurface;
    if (surface == nullptr) {
        return;
    }
    const TRect<int32_t> area(X, Y, Width, Height);
    if (!Background.empty() && (area != BackgroundRect || surface->Get_Bytes_Per_Pixel() != BackgroundDepth)) {
        // The gadget moved, changed size or the surface its depth: the old
        // pixels go back where they came from, and the new area is taken.
        Restore_Background();
        Background.clear();
    }
    // Saved only when there is no copy: taking it again on a later draw would save the printed
    // text as background.
    if (Background.empty() && Width > 0 && Height > 0) {
        const TRect<int> clip(0, 0, surface->Get_Width(), surface->Get_Height());
        Background.resize(size_t(Width) * size_t(Height));
        size_t at = 0;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                Background[at++] = surface->Get_Pixel_Clipped(Point2D(X + x, Y + y), clip);
            }
        }
        BackgroundRect = area;
        BackgroundDepth = surface->Get_Bytes_Per_Pixel();
    }
    Restore_Background();
}

void StaticButtonClass::Draw_Text(const WideChar* text)
{
    Surface* surface = DrawingSurface;
    if (text == nullptr || surface == nullptr) {
        return;
    }
    int32_t x = X;
    // Text_Print gets an anchor, not a left edge: with X 10 and Width 100 it is 60 for centred
    // text and 109 for right-aligned.
    if ((Style & TPF_CENTER) != 0) {
        x += Width / 2;
    }
    if ((Style & TPF_RIGHT) != 0) {
        x += Width - 1;
    }
    const TRect<int32_t> window(0, 0, surface->Get_Width(), surface->Get_Height());
    Point2D at;
    Text_Print(at, u"%s", surface, window, Point2D(x, Y), Gadget_Color_Scheme_Index(), 0, Style, text);
}
