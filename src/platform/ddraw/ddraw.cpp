/*
 * Emulates a small part of DirectDraw in ordinary memory and hands finished pictures to a
 * VideoBackend. Set_Video_Backend must run before DirectDrawCreate; the IDirectDraw made there
 * creates surfaces, palettes and clippers, and surfaces keep it alive by a reference. Drawing goes
 * through Lock and Unlock or through Blt, and a change to the shown primary sets the flag
 * PrimaryChanged, which DirectDraw_Present reads and clears. Loss is found lazily: a surface
 * compares the loss generation it last saw with the owner's current one when it is used, and
 * Restore brings it up to date.
 */
#include "platform/ddraw/ddraw.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "foundation/clock.h"
#include "platform/ddraw/video_backend.h"

namespace {

// Not owned. An IDirectDraw binds to the backend set at its creation, so a later Set_Video_Backend
// affects new objects only, and the old backend must outlive the objects made on it.
VideoBackend* Backend = nullptr;
PresentGuard Guard = nullptr;

// The primary surface that DirectDraw_Present shows, and whether it changed.
// The mouse thread marks changes while the main thread presents.
IDirectDrawSurface* ShownPrimary = nullptr;
std::atomic<bool> PrimaryChanged = false;
// Needed because LastPresent starts at 0: without it, a first frame in the clock's first 16 ms
// would be held back as too early.
bool EverPresented = false;
uint32_t LastPresent = 0;

// Largest side accepted for a requested display mode or an offscreen surface. At two bytes a
// pixel, 16384 x 16384 takes 536870912 bytes, so the size still fits the 32-bit video memory
// counter.
constexpr int32_t MAX_SIDE = 16384;
constexpr uint32_t PRESENT_INTERVAL_MS = 16;

int32_t Bytes_Of(int32_t bits)
{
    // Rounds up to whole bytes, so 15 bits and 16 bits both take 2.
    return (bits + 7) / 8;
}

// Rows are kept 4-byte aligned, as display memory usually is, so that callers
// must go by the pitch.
int32_t Pitch_Of(int32_t width, int32_t bits)
{
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: 5 pixels at 8 bits give
    // 8 bytes, and 3 pixels at 16 bits take 6 bytes and also give 8.
    return (width * Bytes_Of(bits) + 3) & ~3;
}

// True for a rectangle that is not empty and lies wholly inside. Since right and bottom are one
// past the edge, they may equal the width and height.
bool Rect_On(const DDRECT& r, int32_t width, int32_t height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && r.left < r.right &&
           r.top < r.bottom;
}

void Fill_Pixel_Format(DDPIXELFORMAT& format, int32_t bits, VideoBackend& backend)
{
    format = DDPIXELFORMAT();
    format.dwRGBBitCount = uint32_t(bits);
    // Palette pixels carry no colour bits of their own, so the masks stay 0; for other depths the
    // backend decides the layout.
    if (bits == 8) {
        format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    } else {
        format.dwFlags = DDPF_RGB;
        backend.Pixel_Masks(format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    }
}

}  // namespace

void Set_Video_Backend(VideoBackend* backend)
{
    Backend = backend;
}

VideoBackend* Get_Video_Backend()
{
    return Backend;
}

uint32_t DirectDrawObjectBase::Release()
{
    // The count is kept in a local because the object, with its References member, may be gone by
    // the time of the return.
    const uint32_t left = --References;
    if (left == 0) {
        delete this;
    }
    return left;
}

int32_t IDirectDrawClipper::SetHWnd(uint32_t /*flags*/, HWND window)
{
    // The window is only remembered. Blt looks at whether a clipper is attached and then cuts to
    // the surface's edges, not to this window.
    Window = window;
    return DD_OK;
}

int32_t IDirectDrawClipper::GetHWnd(HWND* window)
{
    if (window == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *window = Window;
    return DD_OK;
}

int32_t IDirectDrawPalette::SetEntries(uint32_t /*flags*/, uint32_t start, uint32_t count,
                                       const PALETTEENTRY* entries)
{
    // Testing count against 256 - start avoids a sum that could wrap. With start 250, a count of 6
    // passes and 7 is refused; start 256 passes only with count 0.
    if (entries == nullptr || start > 256 || count > 256 - start) {
        return DDERR_INVALIDPARAMS;
    }
    std::copy_n(entries, count, Entries + start);
    // Set for any palette, attached to the shown primary or not; for an unrelated one the cost is
    // at most a repeated frame.
    PrimaryChanged = true;
    return DD_OK;
}

int32_t IDirectDrawPalette::GetEntries(uint32_t /*flags*/, uint32_t start, uint32_t count, PALETTEENTRY* entries)
{
    if (entries == nullptr || start > 256 || count > 256 - start) {
        return DDERR_INVALIDPARAMS;
    }
    std::copy_n(Entries + start, count, entries);
    return DD_OK;
}

IDirectDrawSurface::IDirectDrawSurface(IDirectDraw* owner, int32_t width, int32_t height, int32_t bits,
                                       uint32_t caps)
    : Owner(owner), Width(width), Height(height), Bits(bits), Pitch(Pitch_Of(width, bits)), Caps(caps),
      LossSeen(owner->Loss_Generation()), Memory(size_t(Pitch_Of(width, bits)) * size_t(height), 0)
{
    // The surface uses Owner throughout its life, so it holds a reference until the end of its
    // destructor. The caller may therefore release the IDirectDraw before its surfaces.
    Owner->AddRef();
}

IDirectDrawSurface::~IDirectDrawSurface()
{
    // The surface owns one reference to each attached object. A back buffer the caller also got
    // from GetAttachedSurface lives on until that reference is released.
    if (BackBuffer != nullptr) {
        BackBuffer->Release();
    }
    if (Clipper != nullptr) {
        Clipper->Release();
    }
    if (Palette != nullptr) {
        Palette->Release();
    }
    if (Caps & DDSCAPS_VIDEOMEMORY) {
        Owner->VideoMemoryUsed -= std::min<uint32_t>(Owner->VideoMemoryUsed, uint32_t(Memory.size()));
    }
    // Owner->Primary and ShownPrimary are plain pointers without a reference, so they must be
    // cleared here. This also lets CreateSurface make a new primary.
    if (Owner->Primary == this) {
        Owner->Primary = nullptr;
    }
    if (ShownPrimary == this) {
        ShownPrimary = nullptr;
    }
    // Must come last: it may delete the owner, which the steps above still use.
    Owner->Release();
}

bool IDirectDrawSurface::Check_Lost()
{
    // A surface is lost once the generation has moved since it was created or restored: one that
    // saw 2 is lost when the owner reports 3. Offscreen surfaces in system memory are exempt. Lost
    // stays set until Restore.
    if (!Lost && (Caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_PRIMARYSURFACE)) != 0 &&
        Owner->Loss_Generation() != LossSeen) {
        Lost = true;
        // The memory went away under any lock.
        Locked = false;
    }
    return Lost;
}

void IDirectDrawSurface::Describe(DDSURFACEDESC& desc) const
{
    desc = DDSURFACEDESC();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = uint32_t(Width);
    desc.dwHeight = uint32_t(Height);
    desc.lPitch = Pitch;
    desc.ddsCaps.dwCaps = Caps;
    // The backend supplies the colour masks here, so callers of Lock and GetSurfaceDesc learn the
    // real 16-bit layout.
    Fill_Pixel_Format(desc.ddpfPixelFormat, Bits, Owner->Backend);
    if (BackBuffer != nullptr) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
    }
}

int32_t IDirectDrawSurface::Lock(const DDRECT* rect, DDSURFACEDESC* desc, uint32_t /*flags*/, void* /*event*/)
{
    if (desc == nullptr || rect != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    // Loss is tested before the lock, since Check_Lost drops a lock held when the memory went
    // away; the caller then hears of the loss and not of a busy surface.
    if (Check_Lost()) {
        return DDERR_SURFACELOST;
    }
    if (Locked) {
        return DDERR_SURFACEBUSY;
    }
    Locked = true;
    Describe(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    // The pointer leads straight into Memory, so callers write the pixels in place and must step
    // from row to row by lPitch.
    desc->lpSurface = Memory.data();
    return DD_OK;
}

int32_t IDirectDrawSurface::Unlock(void* /*pixels*/)
{
    if (Check_Lost()) {
        return DDERR_SURFACELOST;
    }
    if (!Locked) {
        return DDERR_NOTLOCKED;
    }
    Locked = false;
    // Pixels written under the lock are complete only now, so this is where the primary is marked
    // for showing.
    if (this == ShownPrimary) {
        PrimaryChanged = true;
    }
    return DD_OK;
}

int32_t IDirectDrawSurface::Blt(const DDRECT* dest_rect, IDirectDrawSurface* source, const DDRECT* source_rect,
                                uint32_t flags, const DDBLTFX* fx)
{
    VideoBackend& backend = Owner->Backend;
    const uint32_t caps = backend.Capabilities();
    if ((caps & DDCAPS_BLT) == 0) {
        return DDERR_NOBLTHW;
    }
    if (Check_Lost() || (source != nullptr && source->Check_Lost())) {
        return DDERR_SURFACELOST;
    }
    if (Locked || (source != nullptr && source->Locked)) {
        return DDERR_SURFACEBUSY;
    }
    if (backend.Fails(VideoCall::Blt)) {
        return DDERR_GENERIC;
    }
    DDRECT dest = dest_rect != nullptr ? *dest_rect : DDRECT{0, 0, Width, Height};
    const int32_t bytes = Bytes_Of(Bits);

    if (flags & DDBLT_COLORFILL) {
        if (fx == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        if ((caps & DDCAPS_BLTCOLORFILL) == 0) {
            return DDERR_UNSUPPORTED;
        }
        // With a clipper the fill is cut to the surface. A fill from -10 to 20 starts at 0, and
        // one that leaves nothing counts as success, while without a clipper the same rectangles
        // are refused.
        if (Clipper != nullptr) {
            dest.left = std::max(dest.left, 0);
            dest.top = std::max(dest.top, 0);
            dest.right = std::min(dest.right, Width);
            dest.bottom = std::min(dest.bottom, Height);
        }
        if (!Rect_On(dest, Width, Height)) {
            return Clipper != nullptr ? DD_OK : DDERR_INVALIDRECT;
        }
        for (int32_t y = dest.top; y < dest.bottom; ++y) {
            uint8_t* row = Pixel_Row(y) + intptr_t(dest.left) * bytes;
            const int32_t count = dest.right - dest.left;
            if (bytes == 1) {
                std::memset(row, int(fx->dwFillColor & 0xFF), size_t(count));
            } else {
                // Only the low 16 bits of the fill colour are used, already in the surface's own
                // pixel layout; at 8 bits the low byte is a palette index.
                const uint16_t value = uint16_t(fx->dwFillColor);
                for (int32_t x = 0; x < count; ++x) {
                    std::memcpy(row + x * 2, &value, 2);
                }
            }
        }
    } else {
        if (source == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        // Pixels are copied without conversion. Depths can differ because a surface keeps the
        // depth that was in force when it was created, even after a mode change.
        if (source->Bits != Bits) {
            return DDERR_INVALIDPIXELFORMAT;
        }
        DDRECT from = source_rect != nullptr ? *source_rect : DDRECT{0, 0, source->Width, source->Height};
        if (!Rect_On(from, source->Width, source->Height)) {
            return DDERR_INVALIDRECT;
        }
        // Sizes are taken in 64 bits so that extreme coordinates cannot overflow. A reversed
        // rectangle gives a negative size and is refused, so there is no mirroring.
        const int64_t dest_w = int64_t(dest.right) - dest.left;
        const int64_t dest_h = int64_t(dest.bottom) - dest.top;
        const int64_t from_w = int64_t(from.right) - from.left;
        const int64_t from_h = int64_t(from.bottom) - from.top;
        if (dest_w <= 0 || dest_h <= 0) {
            return DDERR_INVALIDRECT;
        }
        if ((dest_w != from_w || dest_h != from_h) && (caps & DDCAPS_BLTSTRETCH) == 0) {
            return DDERR_NOSTRETCHHW;
        }
        // Only cut is trimmed; dest stays whole because the scaling below needs the full size and
        // origin to find the matching source pixels.
        DDRECT cut = dest;
        if (Clipper != nullptr) {
            cut.left = std::max(cut.left, 0);
            cut.top = std::max(cut.top, 0);
            cut.right = std::min(cut.right, Width);
            cut.bottom = std::min(cut.bottom, Height);
            if (cut.left >= cut.right || cut.top >= cut.bottom) {
                return DD_OK;
            }
        } else if (!Rect_On(dest, Width, Height)) {
            return DDERR_INVALIDRECT;
        }
        // Read the source first: it may be this very surface.
        std::vector<uint8_t> copy(size_t(from_w * from_h * bytes));
        for (int64_t y = 0; y < from_h; ++y) {
            std::memcpy(copy.data() + y * from_w * bytes,
                        source->Pixel_Row(int32_t(from.top + y)) + intptr_t(from.left) * bytes,
                        size_t(from_w * bytes));
        }
        for (int32_t y = cut.top; y < cut.bottom; ++y) {
            // Nearest-row scaling, rounded down: stretching 240 rows to 480, destination row 101
            // reads source row 50. With equal heights it is simply the distance from dest.top.
            const int64_t sy = (int64_t(y) - dest.top) * from_h / dest_h;
            const uint8_t* in = copy.data() + sy * from_w * bytes;
            uint8_t* out = Pixel_Row(y);
            // With equal widths a row is one block copy, even if the height is stretched. If
            // dest.left is -10 and the cut starts at 0, copying begins 10 pixels into the source
            // row.
            if (dest_w == from_w) {
                std::memcpy(out + intptr_t(cut.left) * bytes, in + (int64_t(cut.left) - dest.left) * bytes,
                            size_t(cut.right - cut.left) * size_t(bytes));
                continue;
            }
            for (int32_t x = cut.left; x < cut.right; ++x) {
                // The same scaling across: 2 source pixels stretched over 4 give columns 0, 0, 1,
                // 1.
                const int64_t sx = (int64_t(x) - dest.left) * from_w / dest_w;
                std::memcpy(out + intptr_t(x) * bytes, in + sx * bytes, size_t(bytes));
            }
        }
    }
    if (this == ShownPrimary) {
        PrimaryChanged = true;
    }
    return DD_OK;
}

int32_t IDirectDrawSurface::GetBltStatus(uint32_t /*flags*/)
{
    if (Check_Lost()) {
        return DDERR_SURFACELOST;
    }
    if ((Owner->Backend.Capabilities() & DDCAPS_BLT) == 0) {
        return DDERR_NOBLTHW;
    }
    return DD_OK;
}

int32_t IDirectDrawSurface::IsLost()
{
    return Check_Lost() ? DDERR_SURFACELOST : DD_OK;
}

int32_t IDirectDrawSurface::Restore()
{
    if (!Check_Lost()) {
        return DD_OK;
    }
    VideoBackend& backend = Owner->Backend;
    const bool exclusive = (Owner->CooperativeFlags & DDSCL_EXCLUSIVE) != 0;
    // Under an exclusive level, memory comes back only while the program has focus. Until then the
    // surface stays lost, and the caller can try again later.
    if (backend.Fails(VideoCall::Restore) || (exclusive && !backend.Has_Focus())) {
        return DDERR_WRONGMODE;
    }
    // Moving the vector keeps its block at the same address, so old pointers from Lock still lead
    // to valid memory, though writes there no longer reach the picture. Retired blocks are freed
    // with the surface.
    Retired.push_back(std::move(Memory));
    Memory.assign(size_t(Pitch) * size_t(Height), 0);
    Lost = false;
    // Without taking the current generation, the next Check_Lost would report the surface lost
    // again at once.
    LossSeen = Owner->Loss_Generation();
    if (this == ShownPrimary) {
        PrimaryChanged = true;
    }
    return DD_OK;
}

int32_t IDirectDrawSurface::GetDC(HDC* dc)
{
    if (dc != nullptr) {
        *dc = nullptr;
    }
    return DDERR_CANTCREATEDC;
}

int32_t IDirectDrawSurface::ReleaseDC(HDC /*dc*/)
{
    return DDERR_INVALIDPARAMS;
}

int32_t IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc)
{
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    Describe(*desc);
    return DD_OK;
}

int32_t IDirectDrawSurface::GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface)
{
    if (caps == nullptr || surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    // The back buffer must have all the requested bits; extra bits on it do not matter. The caller
    // receives a reference of its own and must release it.
    if (BackBuffer == nullptr || (BackBuffer->Caps & caps->dwCaps) != caps->dwCaps) {
        return DDERR_NOTFOUND;
    }
    BackBuffer->AddRef();
    *surface = BackBuffer;
    return DD_OK;
}

int32_t IDirectDrawSurface::SetClipper(IDirectDrawClipper* clipper)
{
    // The new clipper gains its reference before the old one is released, so setting the same
    // clipper again cannot delete it in between. Null detaches.
    if (clipper != nullptr) {
        clipper->AddRef();
    }
    if (Clipper != nullptr) {
        Clipper->Release();
    }
    Clipper = clipper;
    return DD_OK;
}

int32_t IDirectDrawSurface::SetPalette(IDirectDrawPalette* palette)
{
    if (Bits != 8) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    // Same order as in SetClipper, for the same reason.
    if (palette != nullptr) {
        palette->AddRef();
    }
    if (Palette != nullptr) {
        Palette->Release();
    }
    Palette = palette;
    if (this == ShownPrimary) {
        PrimaryChanged = true;
    }
    return DD_OK;
}

int32_t IDirectDrawSurface::GetCaps(DDSCAPS* caps)
{
    if (caps == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    caps->dwCaps = Caps;
    return DD_OK;
}

IDirectDraw::IDirectDraw(VideoBackend& backend) : Backend(backend) {}

IDirectDraw::~IDirectDraw()
{
    // Runs only after the surfaces are gone, as each holds a reference. A mode set by the program
    // is undone here if RestoreDisplayMode was not called.
    if (ModeSet) {
        Backend.Restore_Mode();
    }
}

uint32_t IDirectDraw::Loss_Generation() const
{
    // For example, 2 backend losses and 1 mode change give 3. Surfaces only compare this for
    // inequality, so the value itself has no meaning.
    return Backend.Loss_Count() + ModeChanges;
}

int32_t IDirectDraw::Surface_Bits() const
{
    // Surfaces take the display's depth; anything but 8 is served in 16 bits.
    const int32_t bits = ModeSet ? ModeBits : Backend.Desktop_Mode().Bits;
    return bits == 8 ? 8 : 16;
}

int32_t IDirectDraw::SetCooperativeLevel(HWND /*window*/, uint32_t flags)
{
    // Full screen is accepted only together with exclusive. The flags replace the earlier ones,
    // and CreateSurface refuses a primary while they are 0.
    if ((flags & DDSCL_FULLSCREEN) != 0 && (flags & DDSCL_EXCLUSIVE) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    if (Backend.Fails(VideoCall::CooperativeLevel)) {
        return DDERR_GENERIC;
    }
    CooperativeFlags = flags;
    return DD_OK;
}

int32_t IDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bits)
{
    if (width == 0 || height == 0 || width > uint32_t(MAX_SIDE) || height > uint32_t(MAX_SIDE)) {
        return DDERR_INVALIDPARAMS;
    }
    const VideoMode mode{int32_t(width), int32_t(height), int32_t(bits)};
    // The full screen choice comes from the cooperative level, so SetCooperativeLevel has to be
    // called first for it to count. On failure the previous mode record stays untouched.
    if (Backend.Fails(VideoCall::SetMode) || !Backend.Set_Mode(mode, (CooperativeFlags & DDSCL_FULLSCREEN) != 0)) {
        return DDERR_INVALIDMODE;
    }
    ModeSet = true;
    ModeWidth = mode.Width;
    ModeHeight = mode.Height;
    ModeBits = mode.Bits;
    // Makes the primary and the surfaces in video memory count as lost; they need Restore before
    // further drawing.
    ++ModeChanges;
    return DD_OK;
}

int32_t IDirectDraw::RestoreDisplayMode()
{
    if (Backend.Fails(VideoCall::RestoreMode)) {
        return DDERR_GENERIC;
    }
    // Without a mode set by the program this succeeds and does nothing, so no surface is lost
    // needlessly.
    if (ModeSet) {
        Backend.Restore_Mode();
        ModeSet = false;
        ++ModeChanges;
    }
    return DD_OK;
}

int32_t IDirectDraw::GetDisplayMode(DDSURFACEDESC* desc)
{
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (Backend.Fails(VideoCall::GetDisplayMode)) {
        return DDERR_GENERIC;
    }
    // Reports the mode's own depth, unlike Surface_Bits: a 24-bit desktop is described as 24 bits
    // while surfaces on it are made with 16.
    const VideoMode mode = ModeSet ? VideoMode{ModeWidth, ModeHeight, ModeBits} : Backend.Desktop_Mode();
    *desc = DDSURFACEDESC();
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = uint32_t(mode.Width);
    desc->dwHeight = uint32_t(mode.Height);
    desc->lPitch = Pitch_Of(mode.Width, mode.Bits);
    Fill_Pixel_Format(desc->ddpfPixelFormat, mode.Bits, Backend);
    desc->ddpfPixelFormat.dwRGBBitCount = uint32_t(mode.Bits);
    return DD_OK;
}

int32_t IDirectDraw::GetCaps(DDCAPS* driver, DDCAPS* emulation)
{
    if (Backend.Fails(VideoCall::GetCaps)) {
        return DDERR_GENERIC;
    }
    if (driver != nullptr) {
        *driver = DDCAPS();
        driver->dwCaps = Backend.Capabilities();
        driver->dwVidMemTotal = Backend.Video_Memory();
        // The minimum keeps the unsigned result at 0 when more is in use than the backend now
        // reports as its total.
        driver->dwVidMemFree = driver->dwVidMemTotal - std::min(driver->dwVidMemTotal, VideoMemoryUsed);
    }
    if (emulation != nullptr) {
        *emulation = DDCAPS();
        emulation->dwCaps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH;
    }
    return DD_OK;
}

int32_t IDirectDraw::EnumDisplayModes(uint32_t /*flags*/, const DDSURFACEDESC* /*filter*/, void* context,
                                      LPDDENUMMODESCALLBACK callback)
{
    if (callback == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    for (const VideoMode& mode : Backend.Display_Modes()) {
        // A fresh description for each mode, so changes made by the callback do not carry over. It
        // lives only for that call, and the callback must copy what it wants to keep.
        DDSURFACEDESC desc;
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
        desc.dwWidth = uint32_t(mode.Width);
        desc.dwHeight = uint32_t(mode.Height);
        desc.lPitch = Pitch_Of(mode.Width, mode.Bits);
        Fill_Pixel_Format(desc.ddpfPixelFormat, mode.Bits, Backend);
        desc.ddpfPixelFormat.dwRGBBitCount = uint32_t(mode.Bits);
        if (callback(&desc, context) == DDENUMRET_CANCEL) {
            break;
        }
    }
    return DD_OK;
}

int32_t IDirectDraw::CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* /*outer*/)
{
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    if (desc == nullptr || (desc->dwFlags & DDSD_CAPS) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    if (Backend.Fails(VideoCall::CreateSurface)) {
        return DDERR_GENERIC;
    }
    const uint32_t wanted = desc->ddsCaps.dwCaps;
    const bool hardware = (Backend.Capabilities() & DDCAPS_NOHARDWARE) == 0;
    const int32_t bits = Surface_Bits();

    if (wanted & DDSCAPS_PRIMARYSURFACE) {
        // A primary needs a cooperative level, and one IDirectDraw has at most one primary at a
        // time. Its size comes from the current mode, whatever width and height the caller passed.
        if (CooperativeFlags == 0) {
            return DDERR_NOCOOPERATIVELEVELSET;
        }
        if (Primary != nullptr) {
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        }
        const bool flip = (wanted & DDSCAPS_FLIP) != 0;
        if (flip && ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc->dwBackBufferCount != 1)) {
            return DDERR_INVALIDPARAMS;
        }
        const VideoMode mode = ModeSet ? VideoMode{ModeWidth, ModeHeight, ModeBits} : Backend.Desktop_Mode();
        const uint32_t memory = hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
        auto* primary = new IDirectDrawSurface(this, mode.Width, mode.Height, bits,
                                               (wanted & (DDSCAPS_COMPLEX | DDSCAPS_FLIP)) | DDSCAPS_PRIMARYSURFACE |
                                                   (flip ? uint32_t(DDSCAPS_FRONTBUFFER) : 0u) | memory);
        if (flip) {
            // The primary takes over the creation reference of its back buffer and releases it in
            // its destructor.
            primary->BackBuffer = new IDirectDrawSurface(
                this, mode.Width, mode.Height, bits, DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP | memory);
        }
        Primary = primary;
        // The newest primary is the one shown, even if another IDirectDraw still has its own.
        // Marking it changed gets its first, cleared picture presented.
        ShownPrimary = primary;
        PrimaryChanged = true;
        *surface = primary;
        return DD_OK;
    }

    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) || desc->dwWidth == 0 ||
        desc->dwHeight == 0 || desc->dwWidth > uint32_t(MAX_SIDE) || desc->dwHeight > uint32_t(MAX_SIDE)) {
        return DDERR_INVALIDPARAMS;
    }
    const int32_t width = int32_t(desc->dwWidth);
    const int32_t height = int32_t(desc->dwHeight);
    const uint64_t size = uint64_t(Pitch_Of(width, bits)) * uint64_t(height);
    uint32_t memory = DDSCAPS_SYSTEMMEMORY;
    // Video memory is preferred while the budget lasts: 640 x 480 at 16 bits needs 614400 bytes.
    // If it does not fit, the surface falls back to system memory, unless the caller asked for
    // video memory outright.
    if (hardware && (wanted & DDSCAPS_SYSTEMMEMORY) == 0 && VideoMemoryUsed + size <= Backend.Video_Memory()) {
        memory = DDSCAPS_VIDEOMEMORY;
    } else if (wanted & DDSCAPS_VIDEOMEMORY) {
        return DDERR_OUTOFMEMORY;
    }
    auto* created = new IDirectDrawSurface(this, width, height, bits, DDSCAPS_OFFSCREENPLAIN | memory);
    if (memory == DDSCAPS_VIDEOMEMORY) {
        VideoMemoryUsed += uint32_t(size);
    }
    *surface = created;
    return DD_OK;
}

int32_t IDirectDraw::CreatePalette(uint32_t flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                   void* /*outer*/)
{
    if (palette == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *palette = nullptr;
    if ((flags & DDPCAPS_8BIT) == 0 || entries == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (Backend.Fails(VideoCall::CreatePalette)) {
        return DDERR_GENERIC;
    }
    auto* created = new IDirectDrawPalette();
    // Reads a full 256 entries, so the caller must pass an array of at least that length.
    std::copy_n(entries, 256, created->Entries);
    *palette = created;
    return DD_OK;
}

int32_t IDirectDraw::CreateClipper(uint32_t /*flags*/, IDirectDrawClipper** clipper, void* /*outer*/)
{
    if (clipper == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *clipper = nullptr;
    if (Backend.Fails(VideoCall::CreateClipper)) {
        return DDERR_GENERIC;
    }
    *clipper = new IDirectDrawClipper();
    return DD_OK;
}

int32_t DirectDrawCreate(void* guid, IDirectDraw** object, void* /*outer*/)
{
    if (object == nullptr || guid != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    // A missing backend is reported as missing hardware, so callers can handle it like any failed
    // creation.
    if (Backend == nullptr) {
        return DDERR_NODIRECTDRAWHW;
    }
    if (Backend->Fails(VideoCall::Create)) {
        return DDERR_GENERIC;
    }
    *object = new IDirectDraw(*Backend);
    return DD_OK;
}

void Set_Present_Guard(PresentGuard guard)
{
    Guard = guard;
}

bool DirectDraw_Present(bool force)
{
    IDirectDrawSurface* primary = ShownPrimary;
    if (primary == nullptr || (!force && !PrimaryChanged)) {
        return false;
    }
    const uint32_t now = Get_Msec_Count();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF8 to 8 is 16 ms. A
    // frame held back here leaves PrimaryChanged set, so a later call shows it.
    if (!force && EverPresented && now - LastPresent < PRESENT_INTERVAL_MS) {
        return false;
    }
    VideoBackend& backend = primary->Owner->Backend;
    uint32_t palette[256] = {};
    VideoFrame frame;
    frame.Width = primary->Width;
    frame.Height = primary->Height;
    frame.Pitch = primary->Pitch;
    frame.Bits = primary->Bits;
    if (primary->Bits == 8) {
        if (primary->Palette != nullptr) {
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY& e = primary->Palette->Entries[i];
                // Packs a colour as 0x00RRGGBB: red 255, green 128, blue 0 becomes 0xFF8000. With
                // no palette attached the table stays all zero.
                palette[i] = (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
            }
        }
        // The table is a local array, so this pointer is good only until DirectDraw_Present
        // returns.
        frame.Palette = palette;
    } else {
        backend.Pixel_Masks(frame.RedMask, frame.GreenMask, frame.BlueMask);
    }
    if (Guard != nullptr) {
        Guard(true);
    }
    frame.Pixels = primary->Memory.data();
    backend.Present(frame);
    // Cleared while the guard is still held: a thread kept out by it draws and marks its change
    // afterwards, so that mark is not wiped out by this frame.
    PrimaryChanged = false;
    if (Guard != nullptr) {
        Guard(false);
    }
    EverPresented = true;
    // Forced frames count too, so an unforced call straight after one waits out the interval.
    LastPresent = now;
    return true;
}
