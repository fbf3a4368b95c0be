#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "graphics/color/rgb.h"

// Called once per point by Walk_Line.
using WalkLineCallback = void (*)(Point2D& point);

// A rectangle of pixels, one byte (palette index) or two (native 16-bit
// color) each, reached by locking. The operations below are in a fixed order
// shared by every kind; what the base answers here is the reply of a kind
// that does not support the operation. Colors are pixel values in the
// surface's own format; only their low 8 or 16 bits are stored.
class Surface {
public:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    virtual ~Surface() = default;

    virtual bool Copy_From(Surface& /*source*/, bool /*transparent*/, bool /*software_shortcut*/) { return false; }
    virtual bool Copy_From_Rect(const TRect<int>& /*dest_rect*/, Surface& /*source*/, const TRect<int>& /*source_rect*/,
                                bool /*transparent*/, bool /*software_shortcut*/)
    {
        return false;
    }
    virtual bool Copy_From_Clipped(const TRect<int>& /*dest_window*/, const TRect<int>& /*dest_rect*/,
                                   Surface& /*source*/, const TRect<int>& /*source_window*/,
                                   const TRect<int>& /*source_rect*/, bool /*transparent*/,
                                   bool /*software_shortcut*/)
    {
        return false;
    }
    virtual bool Fill_Rect_Clipped(const TRect<int>& /*window*/, const TRect<int>& /*rect*/, unsigned /*color*/)
    {
        return false;
    }
    virtual bool Fill_Rect(const TRect<int>& /*rect*/, unsigned /*color*/) { return false; }
    virtual bool Fill(unsigned /*color*/) { return false; }
    virtual bool Fill_Rect_Trans(const TRect<int>& /*rect*/, const RGBClass& /*color*/, int /*percentage*/)
    {
        return false;
    }
    virtual void Draw_Ellipse(int /*cx*/, int /*cy*/, int /*rx*/, int /*ry*/, TRect<int> /*clip*/, unsigned /*color*/)
    {
    }
    virtual bool Put_Pixel(const Point2D& /*point*/, unsigned /*color*/) { return false; }
    virtual unsigned Get_Pixel(const Point2D& /*point*/) { return 0; }
    virtual bool Draw_Line_Clipped(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                                   unsigned /*color*/)
    {
        return false;
    }
    virtual bool Draw_Line(const Point2D& /*p1*/, const Point2D& /*p2*/, unsigned /*color*/) { return false; }
    virtual bool Draw_Line_Special_A(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                                     unsigned /*color*/, int /*height1*/, int /*height2*/, bool /*write_depth*/)
    {
        return false;
    }
    virtual bool Draw_Line_Special_B(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                                     int /*brightness*/, int /*height1*/, int /*height2*/, bool /*write_depth*/)
    {
        return false;
    }
    virtual bool Draw_Line_Special_C(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                                     const RGBClass& /*color*/, int /*height1*/, int /*height2*/,
                                     bool /*write_depth*/, bool /*red*/, bool /*green*/, bool /*blue*/,
                                     float /*intensity*/)
    {
        return false;
    }
    virtual bool Draw_Line_Special_D(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                                     const RGBClass& /*color*/, float /*intensity*/, int /*height1*/,
                                     int /*height2*/)
    {
        return false;
    }
    virtual bool Walk_Line(const TRect<int>& /*window*/, const Point2D& /*p1*/, const Point2D& /*p2*/,
                           WalkLineCallback /*callback*/)
    {
        return false;
    }
    // The pattern is 16 bytes; non-zero draws. Returns the pattern index
    // after the last pixel.
    virtual int Draw_Line_Pattern(const Point2D& /*p1*/, const Point2D& /*p2*/, unsigned /*color*/,
                                  const uint8_t* /*pattern*/, int /*phase*/)
    {
        return 0;
    }
    virtual int Draw_Line_Pattern_Masked(const Point2D& /*p1*/, const Point2D& /*p2*/, unsigned /*color*/,
                                         const uint8_t* /*pattern*/, int /*phase*/, bool /*mask*/)
    {
        return 0;
    }
    virtual bool Draw_Line_Masked(const Point2D& /*p1*/, const Point2D& /*p2*/, unsigned /*color*/, bool /*mask*/)
    {
        return false;
    }
    virtual bool Draw_Rect_Clipped(const TRect<int>& /*window*/, const TRect<int>& /*rect*/, unsigned /*color*/)
    {
        return false;
    }
    virtual bool Draw_Rect(const TRect<int>& /*rect*/, unsigned /*color*/) { return false; }
    // Address of pixel (x, y); every non-null answer is matched by Unlock.
    virtual void* Lock(int /*x*/, int /*y*/) { return nullptr; }
    virtual bool Unlock() { return false; }
    virtual bool Can_Lock(int /*a*/, int /*b*/) { return true; }
    virtual bool Can_Blit(int /*a*/, int /*b*/) { return true; }
    virtual bool Is_Locked() const { return false; }
    virtual int Get_Bytes_Per_Pixel() const { return 0; }
    virtual int Get_Pitch() const { return 0; }
    virtual TRect<int> Get_Rect(TRect<int>& rect) const
    {
        rect = TRect<int>(0, 0, Width, Height);
        return rect;
    }
    virtual int Get_Width() const { return Width; }
    virtual int Get_Height() const { return Height; }
    virtual bool Is_DSurface() const { return false; }
    virtual bool Put_Pixel_Clipped(const Point2D& point, unsigned color, const TRect<int>& clip) = 0;
    virtual unsigned Get_Pixel_Clipped(const Point2D& point, const TRect<int>& clip) = 0;

    // Draw_Line_Pattern from step `start` (taken modulo 16) of the 16-entry
    // pattern. Only the plain form (`alternate` false) is built: the other
    // draws nothing and returns `start`.
    int Draw_Line_Pattern_B(const Point2D& p1, const Point2D& p2, unsigned color, const uint8_t* pattern, int start,
                            bool alternate)
    {
        if (alternate) {
            return start;
        }
        return Draw_Line_Pattern(p1, p2, color, pattern, start & 15);
    }

    int32_t Width = 0;
    int32_t Height = 0;
    // Lock calls not yet matched by Unlock.
    int32_t LockCount = 0;

protected:
    Surface(int width, int height) : Width(width), Height(height) {}
};
