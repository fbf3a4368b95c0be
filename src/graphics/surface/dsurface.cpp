/*
 * Backs a surface with DirectDraw memory: it creates or wraps the DirectDraw surface, locks it for
 * direct access, and sends copies and fills to the blitter or to the XSurface routines.
 * Create_Primary settles the shared blitter flags, the clipper and, on a 16-bit screen, the shifts
 * and masks behind Pack_RGB and Unpack_RGB, so it has to run before colors are converted. Locks
 * nest by LockCount: the first takes the DirectDraw lock, the last Unlock gives it up, and a
 * device context counts as one too. Lock, Unlock and the blitter paths call Recover first, because
 * lost memory has to be restored before use.
 */
#include "graphics/surface/dsurface.h"

#include <algorithm>

#include "foundation/debug.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/surface_copy.h"

// Create_Primary only clears this flag and never sets it, so a false stored beforehand stays in
// force.
bool DSurface::AllowHWFill = true;
bool DSurface::AllowStretchBlits = false;
int DSurface::Red_Low_Bit = 0;
int DSurface::Green_Low_Bit = 0;
int DSurface::Blue_Low_Bit = 0;
int DSurface::Red_Dropped_Bits = 0;
int DSurface::Green_Dropped_Bits = 0;
int DSurface::Blue_Dropped_Bits = 0;
int DSurface::Pixel_Format_Code = -1;
uint16_t DSurface::Half_Intensity_Mask = 0;
uint16_t DSurface::Quarter_Intensity_Mask = 0;
uint16_t DSurface::Eighth_Intensity_Mask = 0;
DDPIXELFORMAT DSurface::PixelFormat;
IDirectDrawClipper* DSurface::Clipper = nullptr;

namespace {

// In full screen the screen's memory may only be touched with the focus.
bool Screen_Available()
{
    return WindowedMode || GameInFocus;
}

TRect<int> Rect_Of(const Surface& surface)
{
    TRect<int> rect;
    return surface.Get_Rect(rect);
}

// Right and bottom are exclusive: a window at X 10 and a rectangle at X 5, 20 wide, give left 15
// and right 35.
DDRECT To_DD_Rect(const TRect<int>& window, const TRect<int>& rect)
{
    const int left = window.X + rect.X;
    const int top = window.Y + rect.Y;
    return DDRECT{left, top, left + rect.Width, top + rect.Height};
}

// Green in 5-6-5, mask 0x07E0, moves right 5 times to 0x3F (low bit 5), then left twice until bit
// 7 is set (2 dropped bits). The limits of 16 and 8 end the loops for a zero mask.
void Analyse_Mask(uint32_t mask, int& low_bit, int& dropped_bits)
{
    low_bit = 0;
    while ((mask & 1) == 0 && low_bit < 16) {
        mask >>= 1;
        ++low_bit;
    }
    dropped_bits = 0;
    while ((mask & 0x80) == 0 && dropped_bits < 8) {
        mask <<= 1;
        ++dropped_bits;
    }
}

}  // namespace

DSurface::DSurface() : XSurface(0, 0) {}

DSurface::DSurface(int width, int height, bool system_memory) : XSurface(width, height)
{
    if (DirectDrawObject == nullptr) {
        // The object keeps its size but has no memory, so a later Lock returns null.
        return;
    }
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = system_memory ? DDSCAPS_SYSTEMMEMORY : 0;
    // A negative size would turn into a huge unsigned one, so it is raised to 0 first.
    desc.dwWidth = uint32_t(std::max(width, 0));
    desc.dwHeight = uint32_t(std::max(height, 0));
    if (DirectDrawObject->CreateSurface(&desc, &DDSurface, nullptr) != DD_OK) {
        DDSurface = nullptr;
        return;
    }
    // The request named no pixel format, so the one DirectDraw chose is read back.
    DDSURFACEDESC actual;
    if (DDSurface->GetSurfaceDesc(&actual) == DD_OK) {
        Take_Description(actual);
    }
}

// No reference is added here, yet the destructor releases one: the caller's reference passes to
// this object.
DSurface::DSurface(IDirectDrawSurface* surface) : XSurface(0, 0), DDSurface(surface)
{
    DDSURFACEDESC desc;
    if (DDSurface != nullptr && DDSurface->GetSurfaceDesc(&desc) == DD_OK) {
        Take_Description(desc);
        Width = int32_t(desc.dwWidth);
        Height = int32_t(desc.dwHeight);
    }
}

DSurface::~DSurface()
{
    if (IsPrimary) {
        if (Clipper != nullptr) {
            // The clipper is detached before the shared reference goes. Create_Primary sets
            // IsPrimary only after creation succeeded, so DDSurface is not null here.
            DDSurface->SetClipper(nullptr);
            Clipper->Release();
            Clipper = nullptr;
        }
    }
    // The screen layer must not keep a surface that is about to go.
    if (DDSurface != nullptr && PaletteSurface == DDSurface) {
        PaletteSurface = nullptr;
        PaletteAttached = false;
    }
    if (DDSurface != nullptr) {
        DDSurface->Release();
    }
}

// Bits are rounded up to whole bytes, so 15 and 16 bits both give 2. Width and Height are left
// alone; constructors and Create_Primary that need them copy them separately.
void DSurface::Take_Description(const DDSURFACEDESC& desc)
{
    Description = desc;
    BytesPerPixel = int32_t((desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    InVideoMemory = (desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY) != 0;
}

DSurface* DSurface::Create_Primary(DSurface** back_buffer)
{
    Mono_Printf("DSurface::Create_Primary\n");
    const uint32_t caps = Get_Blitter_Capabilities();
    AllowStretchBlits = (caps & BLITTER_STRETCH) != 0;
    Mono_Printf("DSurface::AllowStretchBlits = %s\n", AllowStretchBlits ? "true" : "false");
    if ((caps & BLITTER_COLOUR_FILL) == 0) {
        AllowHWFill = false;
    }
    Mono_Printf("DSurface::AllowHWFill = %s\n", AllowHWFill ? "true" : "false");

    auto* primary = new DSurface();
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (back_buffer != nullptr) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps |= DDSCAPS_COMPLEX | DDSCAPS_FLIP;
        desc.dwBackBufferCount = 1;
    }
    Mono_Printf("DSurface::Create_Primary - Creating surface\n");
    const int32_t result = DirectDrawObject != nullptr
                               ? DirectDrawObject->CreateSurface(&desc, &primary->DDSurface, nullptr)
                               : DDERR_NODIRECTDRAWHW;
    if (result != DD_OK) {
        Report_DirectDraw_Error(result, false);
        Mono_Printf("CreateSurface failed with error code %08x\n", unsigned(result));
        // With a null DDSurface and IsPrimary still false, the destructor releases nothing and
        // leaves the shared clipper and palette state alone.
        primary->DDSurface = nullptr;
        delete primary;
        return nullptr;
    }
    Mono_Printf("CreateSurface OK\n");

    if (back_buffer != nullptr) {
        DDSCAPS back_caps;
        back_caps.dwCaps = DDSCAPS_BACKBUFFER;
        IDirectDrawSurface* back = nullptr;
        // GetAttachedSurface adds a reference, which the new wrapper takes over. When it fails,
        // *back_buffer keeps its old value and the primary is still returned.
        if (primary->DDSurface->GetAttachedSurface(&back_caps, &back) == DD_OK) {
            *back_buffer = new DSurface(back);
        }
    }

    DDSURFACEDESC actual;
    if (primary->DDSurface->GetSurfaceDesc(&actual) != DD_OK) {
        // This is not fatal: the primary is returned with size 0 and BytesPerPixel 0, which leads
        // to format code -1 below.
        Mono_Printf("Failed to get description of primary surface\n");
    } else {
        primary->Take_Description(actual);
        primary->Width = int32_t(actual.dwWidth);
        primary->Height = int32_t(actual.dwHeight);
    }
    primary->IsPrimary = true;
    PaletteSurface = primary->DDSurface;
    PaletteAttached = false;

    // A clipper left by an earlier primary is released before the static pointer is overwritten,
    // or its reference would be lost.
    if (Clipper != nullptr) {
        Clipper->Release();
        Clipper = nullptr;
    }
    IDirectDrawClipper* clipper = nullptr;
    if (DirectDrawObject->CreateClipper(0, &clipper, nullptr) == DD_OK) {
        // The clipper is kept even if SetHWnd fails and it never gets attached; the primary's
        // destructor releases it either way.
        Clipper = clipper;
        if (clipper->SetHWnd(0, MainWindow) == DD_OK) {
            primary->DDSurface->SetClipper(clipper);
        }
    }

    PixelFormat = primary->Description.ddpfPixelFormat;
    if (primary->BytesPerPixel == 2) {
        Set_Pixel_Format(PixelFormat);
    } else {
        Pixel_Format_Code = -1;
    }
    Mono_Printf("DSurface::Create_Primary done\n");
    return primary;
}

void DSurface::Set_Pixel_Format(const DDPIXELFORMAT& format)
{
    // The shifts must be in place before the masks below, which are built with Pack_RGB.
    Analyse_Mask(format.dwRBitMask, Red_Low_Bit, Red_Dropped_Bits);
    Analyse_Mask(format.dwGBitMask, Green_Low_Bit, Green_Dropped_Bits);
    Analyse_Mask(format.dwBBitMask, Blue_Low_Bit, Blue_Dropped_Bits);
    Pixel_Format_Code = -1;
    // Each mask clears the bits that slide into a neighbouring channel when a whole pixel is
    // shifted right by 1, 2 or 3. In 5-6-5 the half mask is 0x7BEF.
    Half_Intensity_Mask = Pack_RGB(127, 127, 127);
    Quarter_Intensity_Mask = Pack_RGB(63, 63, 63);
    Eighth_Intensity_Mask = Pack_RGB(31, 31, 31);
    const auto is = [](int blue_low, int blue_bits, int green_low, int green_bits, int red_low, int red_bits) {
        return Blue_Low_Bit == blue_low && 8 - Blue_Dropped_Bits == blue_bits && Green_Low_Bit == green_low &&
               8 - Green_Dropped_Bits == green_bits && Red_Low_Bit == red_low && 8 - Red_Dropped_Bits == red_bits;
    };
    if (is(0, 5, 5, 5, 10, 5)) {
        Pixel_Format_Code = 0;
    } else if (is(0, 5, 5, 6, 11, 5)) {
        Pixel_Format_Code = 2;
    } else if (is(0, 6, 6, 5, 11, 5)) {
        Pixel_Format_Code = 1;
    }
}

// Components are not clamped, and one above 255 would spill into the next field. In 5-6-5, (255,
// 128, 0) gives 0xF800 | 0x0400 = 0xFC00.
uint16_t DSurface::Pack_RGB(int red, int green, int blue)
{
    return uint16_t(((unsigned(red) >> Red_Dropped_Bits) << Red_Low_Bit) |
                    ((unsigned(green) >> Green_Dropped_Bits) << Green_Low_Bit) |
                    ((unsigned(blue) >> Blue_Dropped_Bits) << Blue_Low_Bit));
}

// The & 0xFF cuts off the fields above the wanted one. Dropped bits come back as 0, so white in
// 5-6-5 reads as 248, 252, 248.
void DSurface::Unpack_RGB(unsigned pixel, int& red, int& green, int& blue)
{
    red = int(((pixel >> Red_Low_Bit) << Red_Dropped_Bits) & 0xFF);
    green = int(((pixel >> Green_Low_Bit) << Green_Dropped_Bits) & 0xFF);
    blue = int(((pixel >> Blue_Low_Bit) << Blue_Dropped_Bits) & 0xFF);
}

void DSurface::Build_Shade_Tables(uint16_t* table, int levels, const uint8_t* palette)
{
    if (table == nullptr || palette == nullptr || levels < 1) {
        return;
    }
    for (int level = 0; level < levels; ++level) {
        // The factor is 16.16 fixed point: three levels give 0, 65536 (unchanged) and 131072
        // (double). At double, a component of 200 reaches 400 and is capped at 255. A single level
        // is the unchanged palette, which also avoids dividing by 0.
        const uint32_t factor = levels == 1 ? 65536u : uint32_t(int64_t(level) * 131072 / (levels - 1));
        for (int index = 0; index < 256; ++index) {
            int rgb[3];
            for (int c = 0; c < 3; ++c) {
                rgb[c] = int(std::min<uint64_t>(255, (uint64_t(palette[index * 3 + c]) * factor) >> 16));
            }
            *table++ = Pack_RGB(rgb[0], rgb[1], rgb[2]);
        }
    }
}

// LockCount is left to the callers: Lock raises it afterwards, while Recover locks again under a
// count that already stands.
bool DSurface::Lock_Surface()
{
    if (DDSurface == nullptr) {
        return false;
    }
    DDSURFACEDESC desc;
    if (DDSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        return false;
    }
    Take_Description(desc);
    LockedPixels = static_cast<uint8_t*>(desc.lpSurface);
    return true;
}

// True means only that no restore failed. It is also the answer without the focus or without a
// DDSurface, so callers test those themselves where they matter.
bool DSurface::Recover()
{
    if (!Screen_Available() || DDSurface == nullptr || DDSurface->IsLost() != DDERR_SURFACELOST) {
        return true;
    }
    if (DDSurface->Restore() != DD_OK || DDSurface->IsLost() == DDERR_SURFACELOST) {
        return false;
    }
    // The restored memory is new: outstanding locks need it locked again.
    return LockCount == 0 || Lock_Surface();
}

// Only the outermost call takes the DirectDraw lock; nested ones reuse LockedPixels. With a pitch
// of 1280 and 2 bytes a pixel, (3, 2) lies at byte 2566. Only negative positions are refused, so
// the caller keeps x and y inside the surface.
void* DSurface::Lock(int x, int y)
{
    if (!Recover() || x < 0 || y < 0) {
        return nullptr;
    }
    if (LockCount == 0 && !Lock_Surface()) {
        return nullptr;
    }
    ++LockCount;
    return LockedPixels + intptr_t(y) * Description.lPitch + intptr_t(x) * BytesPerPixel;
}

bool DSurface::Unlock()
{
    // The result is ignored because the count has to fall whether or not the memory came back.
    Recover();
    if (LockCount <= 0) {
        return false;
    }
    if (--LockCount == 0) {
        if (DDSurface != nullptr) {
            DDSurface->Unlock(nullptr);
        }
        LockedPixels = nullptr;
    }
    return true;
}

// A trial lock that does not wait and is undone at once. A surface already locked through this
// object answers true, since Lock nests.
bool DSurface::Can_Lock(int /*a*/, int /*b*/)
{
    if (LockCount > 0) {
        return true;
    }
    DDSURFACEDESC desc;
    if (DDSurface == nullptr || DDSurface->Lock(nullptr, &desc, DDLOCK_DONOTWAIT, nullptr) != DD_OK) {
        return false;
    }
    DDSurface->Unlock(nullptr);
    return true;
}

bool DSurface::Can_Hardware_Blit()
{
    return DDSurface != nullptr && DDSurface->GetBltStatus(DDGBS_CANBLT) == DD_OK;
}

bool DSurface::Copy_From_Clipped(const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                                 const TRect<int>& source_window, const TRect<int>& source_rect, bool transparent,
                                 bool software_shortcut)
{
    if (!dest_window.Is_Valid() || !dest_rect.Is_Valid() || !source_window.Is_Valid() || !source_rect.Is_Valid()) {
        return false;
    }
    // The blitter's color keys are never used: transparency is software.
    bool software = !source.Is_DSurface() || source.Is_Locked() || transparent ||
                    source.Get_Bytes_Per_Pixel() != BytesPerPixel;
    // Past this test the source is known to be a DSurface, which is what makes the cast valid.
    if (!software) {
        const auto& from = static_cast<const DSurface&>(source);
        // Blt obeys the clipper on a windowed primary, while direct memory writes would ignore it,
        // so the shortcut is not taken there.
        const bool shortcut = software_shortcut && !(IsPrimary && WindowedMode);
        const bool unscaled = dest_rect.Width == source_rect.Width && dest_rect.Height == source_rect.Height;
        // Unscaled copies go to software only if at least one side is outside video memory;
        // between two video surfaces the blitter still does the work.
        if (shortcut && unscaled && !(InVideoMemory && from.InVideoMemory)) {
            software = true;
        }
    }
    if (software) {
        return XSurface::Copy_From_Clipped(dest_window, dest_rect, source, source_window, source_rect, transparent,
                                           software_shortcut);
    }
    if (!Screen_Available() || !Recover()) {
        return false;
    }
    auto& from = static_cast<DSurface&>(source);
    if (DDSurface == nullptr || from.DDSurface == nullptr) {
        return false;
    }
    const TRect<int> to_window = Rect_Intersect(Rect_Of(*this), dest_window, nullptr, nullptr);
    const TRect<int> from_window = Rect_Intersect(Rect_Of(source), source_window, nullptr, nullptr);
    TRect<int> to = dest_rect;
    TRect<int> of = source_rect;
    if (!Clip_Blit_Rects(to_window, to, from_window, of)) {
        return false;
    }
    // Both rectangles are still relative to their windows, and Blt wants surface coordinates. If
    // their sizes differ, Blt stretches.
    const DDRECT dd_to = To_DD_Rect(to_window, to);
    const DDRECT dd_from = To_DD_Rect(from_window, of);
    return DDSurface->Blt(&dd_to, from.DDSurface, &dd_from, DDBLT_WAIT, nullptr) == DD_OK;
}

bool DSurface::Fill_Rect_Clipped(const TRect<int>& window, const TRect<int>& rect, unsigned color)
{
    if (DDSurface == nullptr || !rect.Is_Valid()) {
        return false;
    }
    // DirectDraw does not blit to a locked surface, so a fill made during a lock goes to the
    // software routine, as does one made while the blitter is busy.
    if (!AllowHWFill || LockCount > 0 || DDSurface->GetBltStatus(DDGBS_CANBLT) != DD_OK) {
        return XSurface::Fill_Rect_Clipped(window, rect, color);
    }
    if (!Screen_Available() || !Recover()) {
        return false;
    }
    const TRect<int> area = Place_Rect(*this, window, rect);
    if (!area.Is_Valid()) {
        return false;
    }
    DDBLTFX fx;
    fx.dwFillColor = color;
    const DDRECT target = To_DD_Rect(TRect<int>(), area);
    return DDSurface->Blt(&target, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) == DD_OK;
}

// Refused during a lock. The context itself raises LockCount, and Release_DC lowers it again.
HDC DSurface::Get_DC()
{
    if (LockCount > 0 || DDSurface == nullptr) {
        return nullptr;
    }
    HDC dc = nullptr;
    if (DDSurface->GetDC(&dc) != DD_OK) {
        return nullptr;
    }
    ++LockCount;
    return dc;
}

// The result is true even when ReleaseDC fails; only a successful release lowers the count.
bool DSurface::Release_DC(HDC dc)
{
    if (DDSurface != nullptr && DDSurface->ReleaseDC(dc) == DD_OK && LockCount > 0) {
        --LockCount;
    }
    return true;
}

bool DSurface::Is_Surface_Lost()
{
    return DDSurface != nullptr && DDSurface->IsLost() == DDERR_SURFACELOST;
}

// Unlike Recover, this answers false when the screen is unavailable or there is no DirectDraw
// surface.
bool DSurface::Restore_If_Lost()
{
    if (!Screen_Available() || DDSurface == nullptr) {
        return false;
    }
    return Recover();
}
