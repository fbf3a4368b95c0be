#pragma once
#include <cstdint>

#include "graphics/surface/xsurface.h"
#include "platform/ddraw/ddraw.h"

// A surface whose pixels live in a DirectDraw surface: the primary surface
// (the screen), its back buffer and the display's off-screen pages. Copies
// and fills go to the blitter when that is safe and to the XSurface software
// otherwise; lost surfaces are restored on the next access. Creating the
// primary publishes the screen's 16-bit pixel format, which every converter
// of 8-bit colors uses: an 8-bit component goes into a pixel shifted right
// by its dropped bits and then left by its low bit.
class DSurface : public XSurface {
public:
    // An off-screen surface, in system memory or wherever DirectDraw puts it.
    // When creation fails DDSurface stays null and BytesPerPixel 0.
    DSurface(int width, int height, bool system_memory);
    // Wraps an existing surface, taking over one reference.
    explicit DSurface(IDirectDrawSurface* surface);
    ~DSurface() override;

    // The screen, with its back buffer stored in *back_buffer when that is
    // given; null (reported) on failure.
    static DSurface* Create_Primary(DSurface** back_buffer);

    bool Copy_From_Clipped(const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                           const TRect<int>& source_window, const TRect<int>& source_rect, bool transparent,
                           bool software_shortcut) override;
    bool Fill_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color) override;
    // Blends the color into the rectangle by the percentage (above 100
    // counts as 100).
    bool Fill_Rect_Trans(const TRect<int>& rect, const RGBClass& color, int percentage) override;

    // Effect lines, 16-bit surfaces only. They are hidden by ZBuffer depths
    // nearer than theirs, lit by ABuffer values (0 hides, 127 is neutral) and
    // drawn only where both buffers cover the screen.
    bool Draw_Line_Special_A(const TRect<int>& window, const Point2D& p1, const Point2D& p2, unsigned color,
                             int height1, int height2, bool write_depth) override;
    bool Draw_Line_Special_B(const TRect<int>& window, const Point2D& p1, const Point2D& p2, int brightness,
                             int height1, int height2, bool write_depth) override;
    bool Draw_Line_Special_C(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                             const RGBClass& color, int height1, int height2, bool write_depth, bool red,
                             bool green, bool blue, float intensity) override;
    bool Draw_Line_Special_D(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                             const RGBClass& color, float intensity, int height1, int height2) override;
    bool Draw_Line_Translucent(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                               const RGBClass& color, int opacity, int height1, int height2);
    // Drawn only where the ABuffer holds 0 (mask set) or anything else (mask
    // clear).
    int Draw_Line_Pattern_Masked(const Point2D& p1, const Point2D& p2, unsigned color, const uint8_t* pattern,
                                 int phase, bool mask) override;
    bool Draw_Line_Masked(const Point2D& p1, const Point2D& p2, unsigned color, bool mask) override;
    // A gradient between two colors; ratio and step carry on from segment to
    // segment, the step turning back at 0 and 1.
    virtual bool Draw_Line_Blended(const TRect<int>& window, const Point2D& p1, const Point2D& p2,
                                   const RGBClass& color_a, const RGBClass& color_b, float& step, float& ratio);
    virtual bool Can_Hardware_Blit();

    void* Lock(int x, int y) override;
    bool Unlock() override;
    bool Can_Lock(int a, int b) override;
    int Get_Bytes_Per_Pixel() const override { return BytesPerPixel; }
    int Get_Pitch() const override { return Description.lPitch; }
    bool Is_DSurface() const override { return true; }

    // There is no GDI behind the surfaces: null, and text is drawn with the
    // game's own font.
    HDC Get_DC();
    bool Release_DC(HDC dc);
    bool Is_Surface_Lost();
    bool Restore_If_Lost();

    // levels × 256 native pixels: level i of N is the palette at i × 2 ÷ (N − 1)
    // of its brightness, so the levels run from black to double.
    static void Build_Shade_Tables(uint16_t* table, int levels, const uint8_t* palette);
    // Reads the six shift numbers, the format code and the intensity masks
    // from a pixel format (Create_Primary does this for the screen).
    static void Set_Pixel_Format(const DDPIXELFORMAT& format);
    // Components 0 to 255 into a native pixel, and back.
    static uint16_t Pack_RGB(int red, int green, int blue);
    static void Unpack_RGB(unsigned pixel, int& red, int& green, int& blue);

    static int Get_Red_Low_Bit() { return Red_Low_Bit; }
    static int Get_Red_Dropped_Bits() { return Red_Dropped_Bits; }
    static int Get_Green_Low_Bit() { return Green_Low_Bit; }
    static int Get_Green_Dropped_Bits() { return Green_Dropped_Bits; }
    static int Get_Blue_Low_Bit() { return Blue_Low_Bit; }
    static int Get_Blue_Dropped_Bits() { return Blue_Dropped_Bits; }
    static int Get_Pixel_Format_Code() { return Pixel_Format_Code; }

    int32_t BytesPerPixel = 0;
    uint8_t* LockedPixels = nullptr;
    bool IsPrimary = false;
    bool InVideoMemory = false;
    IDirectDrawSurface* DDSurface = nullptr;
    DDSURFACEDESC Description;

    static bool AllowHWFill;
    static bool AllowStretchBlits;
    static int Red_Low_Bit;
    static int Green_Low_Bit;
    static int Blue_Low_Bit;
    static int Red_Dropped_Bits;
    static int Green_Dropped_Bits;
    static int Blue_Dropped_Bits;
    // 0 for 5-5-5, 1 for 5-5-6 (blue-heavy), 2 for 5-6-5, −1 for anything else.
    static int Pixel_Format_Code;
    static uint16_t Half_Intensity_Mask;
    static uint16_t Quarter_Intensity_Mask;
    static uint16_t Eighth_Intensity_Mask;
    static DDPIXELFORMAT PixelFormat;
    static IDirectDrawClipper* Clipper;

private:
    DSurface();
    void Take_Description(const DDSURFACEDESC& desc);
    // Restores a lost surface and takes its lock again when it was locked;
    // false when that fails.
    bool Recover();
    // The DirectDraw lock behind the outermost Lock.
    bool Lock_Surface();
};

// The screen and the five drawing pages; null until start-up makes them.
extern DSurface *PrimarySurface, *HiddenSurface, *AlternateSurface, *CompositeSurface, *TileSurface, *SidebarSurface;
