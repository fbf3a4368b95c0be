#pragma once

#include "graphics/surface/surface.h"

// The software half shared by every surface kind: fills, pixel access,
// clipped rectangle copies, lines, outlines, ellipses and circles, all drawn
// through Lock and the pitch. Kinds supply Lock, Get_Bytes_Per_Pixel and
// Get_Pitch.
class XSurface : public Surface {
public:
    bool Copy_From(Surface& source, bool transparent, bool software_shortcut) override;
    bool Copy_From_Rect(const TRect<int>& dest_rect, Surface& source, const TRect<int>& source_rect,
                        bool transparent, bool software_shortcut) override;
    // Rectangles are relative to their windows; a window is first cut to its
    // surface. Rectangles of equal size are trimmed together; otherwise each
    // is cut to its own window and the runs cover the smaller width and
    // height. Transparency is the source pixel value 0. Surfaces of different
    // pixel widths are not copied.
    bool Copy_From_Clipped(const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                           const TRect<int>& source_window, const TRect<int>& source_rect, bool transparent,
                           bool software_shortcut) override;
    // The rectangle is moved by the window's origin and cut to the window's
    // part on the surface.
    bool Fill_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color) override;
    bool Fill_Rect(const TRect<int>& rect, unsigned color) override;
    bool Fill(unsigned color) override;
    // Midpoint ellipse on 16-bit surfaces; pixels outside the clip rectangle
    // (in surface coordinates) or outside the surface are left alone.
    void Draw_Ellipse(int cx, int cy, int rx, int ry, TRect<int> clip, unsigned color) override;
    // Points off the surface draw nothing (false) and read 0.
    bool Put_Pixel(const Point2D& point, unsigned color) override;
    unsigned Get_Pixel(const Point2D& point) override;
    // Points are relative to the window's part on the surface. Sloped lines
    // leave out their right-hand end (for steep lines, their last row).
    bool Draw_Line_Clipped(const TRect<int>& window, const Point2D& p1, const Point2D& p2, unsigned color) override;
    bool Draw_Line(const Point2D& p1, const Point2D& p2, unsigned color) override;
    // Visits every point of the clipped line, both ends included, in surface
    // coordinates, without locking.
    bool Walk_Line(const TRect<int>& window, const Point2D& p1, const Point2D& p2, WalkLineCallback callback) override;
    // Unclipped: a line with an end off the surface draws nothing and returns
    // the starting index. The pattern runs from the caller's first point.
    int Draw_Line_Pattern(const Point2D& p1, const Point2D& p2, unsigned color, const uint8_t* pattern,
                          int phase) override;
    bool Draw_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color) override;
    bool Draw_Rect(const TRect<int>& rect, unsigned color) override;
    void* Lock(int x, int y) override;
    bool Unlock() override;
    bool Is_Locked() const override { return LockCount != 0; }
    bool Put_Pixel_Clipped(const Point2D& point, unsigned color, const TRect<int>& clip) override;
    unsigned Get_Pixel_Clipped(const Point2D& point, const TRect<int>& clip) override;

    // Midpoint circle of horizontal spans through Draw_Line_Clipped; the centre
    // is in window coordinates.
    void Fill_Circle(int cx, int cy, int radius, TRect<int> window, unsigned color);

protected:
    XSurface(int width, int height) : Surface(width, height) {}
};
