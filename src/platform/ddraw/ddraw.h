#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/hwnd.h"

// The DirectDraw calls the graphics layer makes, over a VideoBackend. Every
// surface lives in system memory; "video memory" is a budget that surfaces
// without DDSCAPS_SYSTEMMEMORY draw on while it lasts, and only surfaces in
// it (and the primary) can be lost. Blits finish before they return. The
// primary surface is a memory page shown by DirectDraw_Present on the main
// thread.

struct HDC__;
using HDC = HDC__*;

class VideoBackend;

// Shows the primary surface through the backend when it changed since it was
// last shown (or always, with force) and at least 16 ms have passed by the
// program's clock (not checked with force). Main thread only. True when a
// frame went out.
bool DirectDraw_Present(bool force = false);

// Called with true before a frame is read from the primary and with false
// after, so that another thread drawing on the primary (the mouse cursor) can
// be kept out meanwhile. Null: no guard.
using PresentGuard = void (*)(bool enter);
void Set_Present_Guard(PresentGuard guard);

constexpr int32_t Make_DD_Result(int32_t code)
{
    return int32_t(0x88760000u | uint32_t(code));
}

constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_GENERIC = int32_t(0x80004005u);
constexpr int32_t DDERR_UNSUPPORTED = int32_t(0x80004001u);
constexpr int32_t DDERR_INVALIDPARAMS = int32_t(0x80070057u);
constexpr int32_t DDERR_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr int32_t DDERR_INVALIDMODE = Make_DD_Result(90);
constexpr int32_t DDERR_INVALIDPIXELFORMAT = Make_DD_Result(145);
constexpr int32_t DDERR_INVALIDRECT = Make_DD_Result(150);
constexpr int32_t DDERR_NOCOOPERATIVELEVELSET = Make_DD_Result(212);
constexpr int32_t DDERR_NOTFOUND = Make_DD_Result(255);
constexpr int32_t DDERR_NOSTRETCHHW = Make_DD_Result(310);
constexpr int32_t DDERR_SURFACEBUSY = Make_DD_Result(430);
constexpr int32_t DDERR_SURFACELOST = Make_DD_Result(450);
constexpr int32_t DDERR_WASSTILLDRAWING = Make_DD_Result(540);
constexpr int32_t DDERR_PRIMARYSURFACEALREADYEXISTS = Make_DD_Result(564);
constexpr int32_t DDERR_NODIRECTDRAWHW = Make_DD_Result(565);
constexpr int32_t DDERR_NOBLTHW = Make_DD_Result(575);
constexpr int32_t DDERR_CANTCREATEDC = Make_DD_Result(581);
constexpr int32_t DDERR_NOTLOCKED = Make_DD_Result(584);
constexpr int32_t DDERR_WRONGMODE = Make_DD_Result(587);

constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
constexpr uint32_t DDSCL_NORMAL = 0x8;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_LPSURFACE = 0x800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;

constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;

constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;

constexpr uint32_t DDCAPS_BLT = 0x40;
constexpr uint32_t DDCAPS_BLTQUEUE = 0x80;
constexpr uint32_t DDCAPS_BLTSTRETCH = 0x200;
constexpr uint32_t DDCAPS_PALETTEVSYNC = 0x10000;
constexpr uint32_t DDCAPS_NOHARDWARE = 0x02000000;
constexpr uint32_t DDCAPS_BLTCOLORFILL = 0x04000000;
constexpr uint32_t DDCAPS_BANKSWITCHED = 0x08000000;
constexpr uint32_t DDCAPS_CANCLIP = 0x20000000;

constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDLOCK_DONOTWAIT = 0x4000;

constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_WAIT = 0x1000000;

constexpr uint32_t DDGBS_CANBLT = 0x1;
constexpr uint32_t DDGBS_ISBLTDONE = 0x2;

constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;

constexpr int32_t DDENUMRET_CANCEL = 0;
constexpr int32_t DDENUMRET_OK = 1;

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

struct DDPIXELFORMAT {
    uint32_t dwSize = sizeof(DDPIXELFORMAT);
    uint32_t dwFlags = 0;
    uint32_t dwFourCC = 0;
    uint32_t dwRGBBitCount = 0;
    uint32_t dwRBitMask = 0;
    uint32_t dwGBitMask = 0;
    uint32_t dwBBitMask = 0;
    uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS {
    uint32_t dwCaps = 0;
};

struct DDSURFACEDESC {
    uint32_t dwSize = sizeof(DDSURFACEDESC);
    uint32_t dwFlags = 0;
    uint32_t dwHeight = 0;
    uint32_t dwWidth = 0;
    int32_t lPitch = 0;
    uint32_t dwBackBufferCount = 0;
    uint32_t dwRefreshRate = 0;
    void* lpSurface = nullptr;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

struct DDCAPS {
    uint32_t dwSize = sizeof(DDCAPS);
    uint32_t dwCaps = 0;
    uint32_t dwCaps2 = 0;
    uint32_t dwVidMemTotal = 0;
    uint32_t dwVidMemFree = 0;
};

struct DDBLTFX {
    uint32_t dwSize = sizeof(DDBLTFX);
    uint32_t dwFillColor = 0;
};

// Rectangle of DirectDraw calls: right and bottom are one past the edge.
struct DDRECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class IDirectDraw;
class IDirectDrawSurface;

// Objects count references; the last Release deletes them.
class DirectDrawObjectBase {
public:
    DirectDrawObjectBase() = default;
    DirectDrawObjectBase(const DirectDrawObjectBase&) = delete;
    DirectDrawObjectBase& operator=(const DirectDrawObjectBase&) = delete;
    uint32_t AddRef() { return ++References; }
    uint32_t Release();

protected:
    virtual ~DirectDrawObjectBase() = default;

private:
    uint32_t References = 1;
};

class IDirectDrawClipper : public DirectDrawObjectBase {
public:
    int32_t SetHWnd(uint32_t flags, HWND window);
    int32_t GetHWnd(HWND* window);

private:
    friend class IDirectDraw;
    IDirectDrawClipper() = default;
    HWND Window = nullptr;
};

class IDirectDrawPalette : public DirectDrawObjectBase {
public:
    int32_t SetEntries(uint32_t flags, uint32_t start, uint32_t count, const PALETTEENTRY* entries);
    int32_t GetEntries(uint32_t flags, uint32_t start, uint32_t count, PALETTEENTRY* entries);

private:
    friend class IDirectDraw;
    friend class IDirectDrawSurface;
    friend bool DirectDraw_Present(bool force);
    IDirectDrawPalette() = default;
    PALETTEENTRY Entries[256];
};

class IDirectDrawSurface : public DirectDrawObjectBase {
public:
    // The whole surface only: a rectangle is refused. A surface locks once.
    int32_t Lock(const DDRECT* rect, DDSURFACEDESC* desc, uint32_t flags, void* event);
    int32_t Unlock(void* pixels);
    // Copy (stretched when the sizes differ) or DDBLT_COLORFILL. Null
    // rectangles mean the whole surface. Without a clipper both rectangles
    // must lie on their surfaces; with one the destination is cut to the
    // surface and the source follows.
    int32_t Blt(const DDRECT* dest_rect, IDirectDrawSurface* source, const DDRECT* source_rect, uint32_t flags,
                const DDBLTFX* fx);
    int32_t GetBltStatus(uint32_t flags);
    int32_t IsLost();
    // Brings the memory back (a new, cleared block; not the picture).
    int32_t Restore();
    // There is no GDI: always DDERR_CANTCREATEDC.
    int32_t GetDC(HDC* dc);
    int32_t ReleaseDC(HDC dc);
    int32_t GetSurfaceDesc(DDSURFACEDESC* desc);
    int32_t GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface);
    int32_t SetClipper(IDirectDrawClipper* clipper);
    int32_t SetPalette(IDirectDrawPalette* palette);
    int32_t GetCaps(DDSCAPS* caps);

protected:
    ~IDirectDrawSurface() override;

private:
    friend class IDirectDraw;
    friend bool DirectDraw_Present(bool force);
    IDirectDrawSurface(IDirectDraw* owner, int32_t width, int32_t height, int32_t bits, uint32_t caps);
    bool Check_Lost();
    uint8_t* Pixel_Row(int32_t y) { return Memory.data() + intptr_t(y) * Pitch; }
    void Describe(DDSURFACEDESC& desc) const;

    IDirectDraw* Owner;
    int32_t Width;
    int32_t Height;
    int32_t Bits;
    int32_t Pitch;
    uint32_t Caps;
    uint32_t LossSeen = 0;
    bool Lost = false;
    bool Locked = false;
    std::vector<uint8_t> Memory;
    // Blocks given up by restores: a pointer handed out before a loss must
    // stay writable.
    std::vector<std::vector<uint8_t>> Retired;
    IDirectDrawSurface* BackBuffer = nullptr;
    IDirectDrawClipper* Clipper = nullptr;
    IDirectDrawPalette* Palette = nullptr;
};

using LPDDENUMMODESCALLBACK = int32_t (*)(DDSURFACEDESC* desc, void* context);

class IDirectDraw : public DirectDrawObjectBase {
public:
    int32_t SetCooperativeLevel(HWND window, uint32_t flags);
    int32_t SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits);
    int32_t RestoreDisplayMode();
    int32_t GetDisplayMode(DDSURFACEDESC* desc);
    int32_t GetCaps(DDCAPS* driver, DDCAPS* emulation);
    int32_t EnumDisplayModes(uint32_t flags, const DDSURFACEDESC* filter, void* context,
                             LPDDENUMMODESCALLBACK callback);
    int32_t CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer);
    int32_t CreatePalette(uint32_t flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette, void* outer);
    int32_t CreateClipper(uint32_t flags, IDirectDrawClipper** clipper, void* outer);

protected:
    ~IDirectDraw() override;

private:
    friend int32_t DirectDrawCreate(void* guid, IDirectDraw** object, void* outer);
    friend class IDirectDrawSurface;
    friend bool DirectDraw_Present(bool force);
    explicit IDirectDraw(VideoBackend& backend);
    // Changes with the backend's losses and with every mode change.
    uint32_t Loss_Generation() const;
    int32_t Surface_Bits() const;

    VideoBackend& Backend;
    uint32_t CooperativeFlags = 0;
    bool ModeSet = false;
    int32_t ModeWidth = 0;
    int32_t ModeHeight = 0;
    int32_t ModeBits = 0;
    uint32_t ModeChanges = 0;
    uint32_t VideoMemoryUsed = 0;
    IDirectDrawSurface* Primary = nullptr;
};

// guid must be null (the default driver).
int32_t DirectDrawCreate(void* guid, IDirectDraw** object, void* outer);
