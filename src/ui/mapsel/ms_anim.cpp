/*
 * Runs the moving parts of a menu screen: shapes, fades, overlays, movies, pictures and revealed
 * texts, held together in one list. The caller passes a surface to Update, which decides whether a
 * step is due, paints it there and hands back the rectangle it touched; a true result means the
 * element has finished. Shapes and texts are wiped by copying from the global AlternateSurface,
 * while movies and pictures are first put into a background surface and shown from there. Because
 * a wipe also removes neighbours, kinds that hold a list then call Draw on the other elements that
 * meet the area. Missing files leave null pointers, which the methods test instead of reporting an
 * error.
 */
#include "ui/mapsel/ms_anim.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/clock.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/picture/pcx.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"
#include "ui/mapsel/ms_font.h"
#include "ui/screens/ui_art.h"

UIMovieRowTable UIMovieRows;
uint8_t MSPalette[768] = {};

namespace {

// Names from data longer than this name no file.
constexpr size_t NAME_LIMIT = 255;

bool Safe_Name(const char* name)
{
    return Is_Bare_File_Name(name, NAME_LIMIT);
}

int32_t Now()
{
    return int32_t(Get_Tick_Count());
}

// The smallest rectangle around both. An empty one must not take part, or its position would
// stretch the result: (10, 10, 20, 20) with (25, 5, 10, 10) gives left 10, top 5, right 35, bottom
// 30, so (10, 5, 25, 25), while an empty rectangle at (0, 0) leaves the other as it is.
TRect<int> Union(const TRect<int>& a, const TRect<int>& b)
{
    if (a.Is_Empty()) return b;
    if (b.Is_Empty()) return a;
    const int left = a.X < b.X ? a.X : b.X;
    const int top = a.Y < b.Y ? a.Y : b.Y;
    const int right = a.Right() > b.Right() ? a.Right() : b.Right();
    const int bottom = a.Bottom() > b.Bottom() ? a.Bottom() : b.Bottom();
    return {left, top, right - left, bottom - top};
}

bool Overlap(const TRect<int>& a, const TRect<int>& b)
{
    return Rect_Intersect(a, b, nullptr, nullptr).Is_Valid();
}

TRect<int> Whole(Surface& surface)
{
    TRect<int> rect;
    surface.Get_Rect(rect);
    return rect;
}

// The name up to its first dot, then ".PCX".
std::string Picture_Name(const char* name)
{
    std::string stem = name != nullptr ? name : "";
    // Without a dot, find gives npos and substr keeps the whole name. "INTRO.VQA" and "INTRO.A.B"
    // both become "INTRO.PCX".
    stem = stem.substr(0, stem.find('.'));
    return stem + ".PCX";
}

// A PCX picture in the screen's 16-bit format: an 8-bit one through its
// own palette. Null when missing or unreadable.
BSurface* Read_Picture(const std::string& name)
{
    // Checked here even if the caller checked the name it came from: a name without a dot has
    // grown by four characters and may now pass the limit.
    if (!Safe_Name(name.c_str())) {
        return nullptr;
    }
    GameFileClass file(name.c_str());
    if (!file.Is_Available()) {
        return nullptr;
    }
    PaletteClass palette;
    std::unique_ptr<BSurface> picture(Read_PCX_File(file, &palette));
    // Two bytes per pixel needs no conversion, so ownership simply passes to the caller. In the
    // other paths the unique_ptr frees the source picture on return.
    if (picture == nullptr || picture->Get_Bytes_Per_Pixel() == 2) {
        return picture.release();
    }
    auto* wide = new (std::nothrow) BSurface(picture->Get_Width(), picture->Get_Height(), 2);
    if (wide == nullptr) {
        return nullptr;
    }
    const TRect<int> rect(0, 0, picture->Get_Width(), picture->Get_Height());
    const Point2D origin(0, 0);
    // The converter maps the picture's own palette to the pixel format of the new surface; the
    // whole picture is then drawn through it as if it were a single shape frame.
    ConvertClass converter(palette, palette, *wide, 1, false);
    Draw_Shape_Frame_With_Blitter(wide, &converter, picture.get(), &rect, &origin, &rect, nullptr, nullptr, 0, 0, 0,
                                  0);
    return wide;
}

// Copies a rectangle between two surfaces at the same place.
void Copy(Surface& to, Surface* from, const TRect<int>& rect)
{
    // With no source surface nothing is copied, so an erase without an AlternateSurface leaves the
    // old pixels standing.
    if (from != nullptr && rect.Is_Valid()) {
        to.Copy_From_Rect(rect, *from, rect, false, false);
    }
}

MovieHandle* Open_Movie(const char* name, Surface* surface, const TRect<int>* rect)
{
    if (UIMovieRows.Create_Movie_Handle == nullptr || !Safe_Name(name)) {
        return nullptr;
    }
    return UIMovieRows.Create_Movie_Handle(name, surface, rect);
}

}  // namespace

ConvertClass* MS_Load_Palette(const char* name)
{
    if (name == nullptr || name[0] == '\0' || !Safe_Name(name) || PrimarySurface == nullptr) {
        return nullptr;
    }
    GameFileClass file(name);
    // Read into a local buffer first, so that a missing or short file leaves the shared MSPalette
    // as it was.
    uint8_t bytes[768];
    if (!file.Is_Available() || file.Read(bytes, 768) != 768) {
        return nullptr;
    }
    for (int i = 0; i < 768; ++i) {
        // The largest 6-bit value, 63, becomes 252. Larger input loses its upper bits in the cast:
        // 64 becomes 256 and is stored as 0.
        MSPalette[i] = uint8_t(bytes[i] << 2);
    }
    const PaletteClass palette(MSPalette);
    return new (std::nothrow) ConvertClass(palette, palette, *PrimarySurface, 1, false);
}

// ---- the countdown ----

bool MSAnim::Due() const
{
    if (Started == -1) {
        return Remaining == 0;
    }
    // The difference is taken unsigned so that it survives the tick counter passing the signed
    // limit: from 0x7FFFFFFF to 0x80000001 is 2 ticks, where a signed subtraction would overflow.
    return int32_t(uint32_t(Now()) - uint32_t(Started)) >= Remaining;
}

void MSAnim::Restart(int32_t ticks)
{
    Started = Now();
    Remaining = ticks;
}

// Turns the running countdown into a stored rest: with Remaining 10 and 4 ticks gone, 6 are kept
// and Resume counts those 6 from its own call. A second Pause must return early, since Started
// then holds the marker -1 and not a time.
void MSAnim::Pause()
{
    if (Started == -1) {
        return;
    }
    const int32_t elapsed = int32_t(uint32_t(Now()) - uint32_t(Started));
    Remaining = elapsed >= Remaining ? 0 : Remaining - elapsed;
    Started = -1;
}

// Does nothing on a running countdown; setting Started again would lengthen the current wait.
void MSAnim::Resume()
{
    if (Started == -1) {
        Started = Now();
    }
}

// Called after an erase or a paint, which may have covered neighbours. The area serves the others
// as their clip, and for shapes and pictures that is only a test: one that meets it is drawn
// whole, not cut to it. List order decides which of them ends on top.
void MSAnim::Redraw_Others(const MSAnimList* list, Surface& surface, const TRect<int>& area)
{
    if (list == nullptr || area.Is_Empty()) {
        return;
    }
    for (int32_t i = 0; i < list->Count(); ++i) {
        MSAnim* other = (*list)[i];
        if (other != this) {
            other->Draw(surface, &area);
        }
    }
}

// ---- shapes ----

MSShapeAnim::MSShapeAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate, bool loop,
                         uint32_t flags)
    : Convert(convert), Rate(rate), Loop(loop), Flags(flags)
{
    // Restart(0) makes the first step due at once. If the file is missing, Shape stays null and
    // LastFrame 0, so an element that does not loop finishes at its first active step instead of
    // lingering.
    X = x;
    Y = y;
    IsActive = true;
    Restart(0);
    if (!Safe_Name(name)) {
        return;
    }
    // Image keeps the loaded file; Shape and OwnsShape only mirror it. The destructor therefore
    // frees Image alone, and Shape must not be used after that.
    Load_UI_Shape(name, Image);
    Shape = Image.Shape;
    OwnsShape = Image.Owned;
    if (Frame_Count() > 0) {
        LastFrame = uint32_t(Frame_Count() - 1);
    }
}

MSShapeAnim::~MSShapeAnim()
{
    Free_UI_Shape(Image);
}

int32_t MSShapeAnim::Frame_Count() const
{
    return Shape != nullptr ? Shape->Get_Frame_Count() : 0;
}

TRect<int> MSShapeAnim::Frame_Rect(uint32_t frame) const
{
    if (Shape == nullptr || frame >= uint32_t(Frame_Count())) {
        return {};
    }
    TRect<int> rect = Shape_Frame_Rect(Shape, int32_t(frame));
    if (rect.Is_Empty()) {
        return {};
    }
    rect.X += X;
    rect.Y += Y;
    // Centring uses the size of the whole shape, not of the frame, so frames keep their places
    // relative to each other. With X 200, a shape 101 wide and a frame 10 from its left edge, the
    // result is 200 + 10 - 50 = 160.
    if ((Flags & SHAPE_CENTER) != 0) {
        rect.X -= Shape->Get_Width() / 2;
        rect.Y -= Shape->Get_Height() / 2;
    }
    return rect;
}

// Clamped to the last frame of the file, or to 0 without a shape, so that a loop restarts on a
// frame that exists.
void MSShapeAnim::Set_First_Frame(uint32_t frame)
{
    const uint32_t last = Frame_Count() > 0 ? uint32_t(Frame_Count() - 1) : 0;
    FirstFrame = frame < last ? frame : last;
}

void MSShapeAnim::Set_Last_Frame(uint32_t frame)
{
    const uint32_t last = Frame_Count() > 0 ? uint32_t(Frame_Count() - 1) : 0;
    LastFrame = frame < last ? frame : last;
}

void MSShapeAnim::Set_Frame(uint32_t frame)
{
    const uint32_t last = Frame_Count() > 0 ? uint32_t(Frame_Count() - 1) : 0;
    const uint32_t next = frame < last ? frame : last;
    const TRect<int> old_rect = Frame_Rect(Frame);
    // The next step erases only the rectangle of the frame that is current by then, so parts of
    // the old frame outside it would stay on the screen. Equal rectangles need no extra wipe here.
    if (old_rect != Frame_Rect(next) && HiddenSurface != nullptr) {
        Erase(*HiddenSurface, old_rect);
    }
    Frame = next;
}

void MSShapeAnim::Erase(Surface& surface, const TRect<int>& rect)
{
    Copy(surface, AlternateSurface, rect);
}

void MSShapeAnim::Draw_Frame(Surface& surface, uint32_t flags)
{
    if (Shape == nullptr || Convert == nullptr) {
        return;
    }
    const Point2D at(X, Y);
    const TRect<int> window = Whole(surface);
    Draw_Shape_Frame(&surface, Convert, Shape, int32_t(Frame), &at, &window, ShapeFlags(flags), nullptr, 0, 0, 1000,
                     nullptr, 0, 0, 0);
}

void MSShapeAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    if (clip != nullptr && !Overlap(Get_Rect(), *clip)) {
        return;
    }
    Draw_Frame(surface, Flags | 0x400);
}

// The common start of a step. The countdown restarts from now, so a late update is not made up by
// faster ones. The erase has to come before the caller changes Frame, because the rectangle is
// found from it.
bool MSShapeAnim::Begin_Step(Surface& surface, TRect<int>& erased)
{
    if (!IsActive || !Due()) {
        return false;
    }
    Restart(Rate);
    erased = Frame_Rect(Frame);
    Erase(surface, erased);
    return true;
}

bool MSShapeAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    TRect<int> old_rect;
    if (!Begin_Step(surface, old_rect)) {
        return false;
    }
    // Frame moves on before drawing, so frame 0 shows only through Draw. With FirstFrame 2,
    // LastFrame 4 and Loop set, the steps draw 1, 2, 3, 4, 2, 3, 4.
    ++Frame;
    if (Frame > LastFrame) {
        if (!Loop) {
            // The last frame is already erased and nothing replaces it; its rectangle is still
            // reported so that the caller can bring the emptied area to the screen.
            changed = old_rect;
            return true;
        }
        Frame = FirstFrame;
    }
    Draw_Frame(surface, Flags | 0x400);
    changed = Union(old_rect, Frame_Rect(Frame));
    return false;
}

// ---- fades and overlays ----

MSFadeAnim::MSFadeAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate, uint32_t flags,
                       const MSAnimList* list)
    : MSShapeAnim(name, x, y, convert, rate, false, flags), List(list)
{
}

uint32_t MSFadeAnim::Fade_Flags(int32_t step)
{
    static constexpr uint32_t LEVELS[] = {0x406, 0x404, 0x402, 0x400};
    return step >= 0 && step < 4 ? LEVELS[step] : 0x400;
}

void MSFadeAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    if (clip != nullptr && !Overlap(Get_Rect(), *clip)) {
        return;
    }
    Draw_Frame(surface, Flags | Fade_Flags(FadeStep));
}

bool MSFadeAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    TRect<int> old_rect;
    if (!Begin_Step(surface, old_rect)) {
        return false;
    }
    // The neighbours go first, since the erase removed them and the translucent frame has to blend
    // over them, not over the bare background.
    Redraw_Others(List, surface, old_rect);
    ++Frame;
    if (Frame > LastFrame) {
        changed = old_rect;
        return true;
    }
    // Raised before drawing, so the first update already uses level 1 (0x404), the next 0x402 and
    // then 0x400; level 0 (0x406) shows only through Draw before that. Later steps may count on
    // past 3, which Fade_Flags maps to 0x400.
    ++FadeStep;
    Draw_Frame(surface, Flags | Fade_Flags(FadeStep));
    changed = Union(old_rect, Frame_Rect(Frame));
    return false;
}

// Without fade_in the step starts at 4, which Update takes as complete: it then draws nothing, and
// the frame shows through Draw or Bake. The frame number is not clamped; past the count its
// rectangle is empty.
MSOverlayAnim::MSOverlayAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate,
                             const MSAnimList* list, bool keep, uint32_t frame, bool fade_in)
    : MSFadeAnim(name, x, y, convert, rate, 0, list), Keep(keep)
{
    Frame = frame;
    FadeStep = fade_in ? 0 : 4;
}

void MSOverlayAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    if (IsActive) {
        MSFadeAnim::Draw(surface, clip);
    }
}

void MSOverlayAnim::Bake(const TRect<int>*)
{
    // Uses the current fade level, so baking in the middle of a fade leaves the translucent
    // picture in the background.
    if (IsActive && AlternateSurface != nullptr) {
        Draw_Frame(*AlternateSurface, Flags | Fade_Flags(FadeStep));
    }
}

bool MSOverlayAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    if (!IsActive || !Due() || FadeStep >= 4) {
        return false;
    }
    Restart(Rate);
    changed = Frame_Rect(Frame);
    Erase(surface, changed);
    // Frame stays the same and only the level changes. Unlike the plain fade, this draws with
    // FadeStep before raising it, and the neighbours are drawn afterwards, so they lie over the
    // overlay.
    Draw_Frame(surface, Flags | Fade_Flags(FadeStep));
    Redraw_Others(List, surface, changed);
    ++FadeStep;
    // When the step goes from 3 to 4 the frame is also put into AlternateSurface. From then on an
    // erase by a neighbour restores the overlay instead of wiping it.
    if (FadeStep == 4 && AlternateSurface != nullptr) {
        Draw_Frame(*AlternateSurface, Flags | 0x400);
    }
    return !Keep;
}

// ---- movies ----

MSBinkAnim::MSBinkAnim(const char* name, Surface* background, const MSAnimList* list, const TRect<int>& rect,
                       bool keep)
    : Background(background), List(list), Rect(rect), Keep(keep)
{
    Restart(0);
    Movie = Open_Movie(name, background, &Rect);
}

// The handle belongs to this element; Background and List are borrowed and must outlive it.
MSBinkAnim::~MSBinkAnim()
{
    delete Movie;
}

bool MSBinkAnim::Is_Done()
{
    return Movie == nullptr || Movie->Is_Finished();
}

void MSBinkAnim::Draw(Surface& surface, const TRect<int>*)
{
    Copy(surface, Background, Rect);
}

// Paced by the movie, not by the countdown: a frame is copied when Advance_Frame returns true, and
// neither Due nor IsActive is asked. A missing movie finishes at once, even with Keep; a finished
// one held by Keep is no longer advanced.
bool MSBinkAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    if (Movie == nullptr) {
        return true;
    }
    if (!Movie->Is_Finished() && Movie->Advance_Frame()) {
        Draw(surface, nullptr);
        changed = Rect;
        Redraw_Others(List, surface, Rect);
    }
    return Movie->Is_Finished() && !Keep;
}

MSVQAnim::MSVQAnim(const char* name, Surface* background, const MSAnimList* list, bool keep)
    : Background(background), List(list), Keep(keep)
{
    IsActive = false;
    Restart(0);
    TRect<int> screen(0, 0, 640, 400);
    if (background != nullptr) {
        // On an 800 × 600 background the movie starts at (80, 100). Without a background it stays
        // at (0, 0).
        screen.X = (background->Get_Width() - 640) / 2;
        screen.Y = (background->Get_Height() - 400) / 2;
    }
    Rect = screen;
    Open(name, &Rect);
}

MSVQAnim::MSVQAnim(const char* name, Surface* background, const TRect<int>& rect, bool keep)
    : Background(background), Rect(rect), Keep(keep)
{
    IsActive = false;
    Restart(0);
    Open(name, &Rect);
    // The movie's size is known only once it is open, so it is opened at the given rectangle and
    // then moved. A 320 × 200 movie on 800 × 600 goes to (240, 200). If the movie is missing, the
    // given rectangle stays in force for the picture.
    if (Movie != nullptr && background != nullptr) {
        Rect = {(background->Get_Width() - Movie->Width) / 2, (background->Get_Height() - Movie->Height) / 2,
                Movie->Width, Movie->Height};
        Movie->Set_Position(Rect.X, Rect.Y);
    }
}

void MSVQAnim::Open(const char* name, const TRect<int>* rect)
{
    Movie = Open_Movie(name, Background, rect);
    // The original name is tested before Picture_Name cuts it, as the cut could drop the very part
    // that makes a name unacceptable.
    if (Safe_Name(name)) {
        LastFrame = Read_Picture(Picture_Name(name));
    }
}

MSVQAnim::~MSVQAnim()
{
    delete LastFrame;
    delete Movie;
}

TRect<int> MSVQAnim::Get_Rect()
{
    return Movie != nullptr || LastFrame != nullptr ? Rect : TRect<int>();
}

void MSVQAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    // Once finished there is nothing to repeat here: Show_Last_Frame has left the final image in
    // Background.
    if (Movie == nullptr || Finished) {
        return;
    }
    if (clip == nullptr || Overlap(Rect, *clip)) {
        Copy(surface, Background, Rect);
    }
}

// Ends the movie. The picture goes into Background at the corner of Rect in its own size, clipped
// to that surface, and Rect alone is then copied to the screen. Without a picture, what the movie
// last drew in Background remains. Setting Finished keeps this from running again.
void MSVQAnim::Show_Last_Frame(Surface& surface, TRect<int>& changed)
{
    if (LastFrame != nullptr && Background != nullptr) {
        const TRect<int> picture(0, 0, LastFrame->Get_Width(), LastFrame->Get_Height());
        Background->Copy_From_Clipped(Whole(*Background), TRect<int>(Rect.X, Rect.Y, picture.Width, picture.Height),
                                      *LastFrame, picture, picture, false, false);
    }
    Copy(surface, Background, Rect);
    changed = Rect;
    Redraw_Others(List, surface, Rect);
    Finished = true;
}

bool MSVQAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    if (Movie != nullptr && !Finished) {
        if (Movie->Advance_Frame()) {
            Draw(surface, nullptr);
            changed = Rect;
            Redraw_Others(List, surface, Rect);
        }
        // Tested in the same update as the last advance, so the final picture follows without a
        // wait. With no movie but a picture, the branch below shows the picture at the first
        // update.
        if (Movie->Is_Finished()) {
            Show_Last_Frame(surface, changed);
        }
    } else if (Movie == nullptr && !Finished && LastFrame != nullptr) {
        Show_Last_Frame(surface, changed);
    }
    return Finished && !Keep;
}

void MSVQAnim::Bake(const TRect<int>*)
{
    // Before the end the area still belongs to the running movie, so only the closing picture is
    // baked.
    if (Finished && LastFrame != nullptr && Background != nullptr) {
        const TRect<int> picture(0, 0, LastFrame->Get_Width(), LastFrame->Get_Height());
        Background->Copy_From_Clipped(Whole(*Background), TRect<int>(Rect.X, Rect.Y, picture.Width, picture.Height),
                                      *LastFrame, picture, picture, false, false);
    }
}

// ---- pictures ----

MSPCXAnim::MSPCXAnim(const char* name, const MSAnimList* list, const Point2D& origin, bool keep)
    : Background(AlternateSurface), List(list), Keep(keep)
{
    // Background was set to AlternateSurface as it stood at construction; a later change of that
    // global does not reach this element.
    X = origin.X;
    Y = origin.Y;
    IsActive = true;
    Restart(0);
    if (Safe_Name(name)) {
        Picture = Read_Picture(Picture_Name(name));
    }
}

MSPCXAnim::MSPCXAnim(const char* name) : MSPCXAnim(name, nullptr, Point2D(0, 0), false)
{
}

MSPCXAnim::~MSPCXAnim()
{
    delete Picture;
}

TRect<int> MSPCXAnim::Get_Rect()
{
    return Picture != nullptr ? TRect<int>(X, Y, Picture->Get_Width(), Picture->Get_Height()) : TRect<int>();
}

void MSPCXAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    // A baked picture is part of the background, so drawing it again would put it over elements
    // that should cover it.
    if (Picture == nullptr || Baked || !IsActive) {
        return;
    }
    const TRect<int> rect = Get_Rect();
    if (clip != nullptr && !Overlap(rect, *clip)) {
        return;
    }
    const TRect<int> picture(0, 0, rect.Width, rect.Height);
    surface.Copy_From_Clipped(Whole(surface), rect, *Picture, picture, picture, false, false);
}

void MSPCXAnim::Bake(const TRect<int>*)
{
    if (IsActive && Picture != nullptr && Background != nullptr) {
        const TRect<int> rect = Get_Rect();
        const TRect<int> picture(0, 0, rect.Width, rect.Height);
        Background->Copy_From_Clipped(Whole(*Background), rect, *Picture, picture, picture, false, false);
        Baked = true;
    }
}

bool MSPCXAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    // Painted by the first active update only; later calls report an empty rectangle. Until it is
    // baked, Draw still repeats the picture when a neighbour asks.
    if (!Drawn && IsActive) {
        if (Picture != nullptr) {
            const TRect<int> rect = Get_Rect();
            const TRect<int> picture(0, 0, rect.Width, rect.Height);
            if (Background != nullptr) {
                Background->Copy_From_Clipped(Whole(*Background), rect, *Picture, picture, picture, false, false);
            }
            Draw(surface, nullptr);
            changed = rect;
            Redraw_Others(List, surface, rect);
        }
        // Set even when the picture is missing, so that without Keep the element still leaves the
        // list.
        Drawn = true;
    }
    return Drawn && !Keep;
}

// ---- texts ----

MSBitPrintAnim::MSBitPrintAnim(const WideChar* text, const TRect<int>& box, uint32_t option)
    : Text(text != nullptr ? text : u""), Box(box), Option(option)
{
    X = box.X;
    Y = box.Y;
    Restart(0);
}

void MSBitPrintAnim::Print(Surface& surface, const TRect<int>& clip)
{
    if (GameFont == nullptr || GameText == nullptr) {
        return;
    }
    // The font takes inclusive edges, hence the -1: a clip from X 10 with width 100 ends at 109.
    // The text is still laid out in Box, so a smaller clip hides parts without moving lines.
    GameFont->Set_Clip_Rect(clip.X, clip.Y, clip.Right() - 1, clip.Bottom() - 1);
    const bool was = GameFont->Reset_Clip(true);
    GameText->Print_Rect(GameFont, &surface, Text.c_str(), Box.X, Box.Y, Box.Width, Box.Height, Option);
    // The font is shared, so the clip state found before printing is put back.
    GameFont->Reset_Clip(was);
}

// Prints at each call with no countdown and no erase. Without Hold one update is enough and the
// element is finished.
bool MSBitPrintAnim::Update(Surface& surface, TRect<int>& changed)
{
    Print(surface, Box);
    changed = Box;
    return !Hold;
}

void MSBitPrintAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    Print(surface, clip != nullptr ? *clip : Box);
}

MSPrintAnim::MSPrintAnim(const WideChar* text, int32_t x, int32_t y, MSFont* font, const TRect<int>& box,
                         int32_t count, int32_t step, bool erase, bool center)
    : Font(font), Box(box), Count(count), Step(step), Erase(erase)
{
    // Text is laid out once here, so that revealing it later never moves a word to another line.
    // Without a font widths count as 0 and nothing is wrapped.
    X = x;
    Y = y;
    Restart(step);
    // Wrapped to the box width at spaces, line feeds and '@'; a word wider
    // than the box is split.
    const std::u16string source = text != nullptr ? text : u"";
    std::u16string line;
    std::u16string laid;
    const auto width = [&](const std::u16string& s) { return Font != nullptr ? Font->Text_Width(s.c_str()) : 0; };
    const auto end_line = [&] {
        // Trailing spaces go first, or they would count in the width and push a centred line to
        // the left.
        std::u16string out = line;
        while (!out.empty() && out.back() == u' ') out.pop_back();
        if (center && Font != nullptr) {
            const int32_t space = Font->Char_Width(u' ');
            const int32_t pad = space > 0 ? (Box.Width - width(out)) / 2 / space : 0;
            out.insert(0, size_t(pad > 0 ? pad : 0), u' ');
        }
        laid += out;
        laid += u'\n';
        line.clear();
    };
    std::u16string word;
    const auto place_word = [&] {
        if (word.empty()) return;
        if (!line.empty() && width(line + word) > Box.Width) end_line();
        while (width(word) > Box.Width && word.size() > 1) {
            // Starts at 1 so that a piece is taken even when a single character is wider than the
            // box; otherwise the loop would not end. With characters 10 wide and a box of 25,
            // "ABCDE" becomes "AB", "CD" and "E".
            size_t cut = 1;
            while (cut < word.size() && width(word.substr(0, cut + 1)) <= Box.Width) ++cut;
            line += word.substr(0, cut);
            end_line();
            word.erase(0, cut);
        }
        line += word;
        word.clear();
    };
    for (char16_t ch : source) {
        if (ch == u'\n' || ch == u'@') {
            place_word();
            end_line();
        } else if (ch == u' ') {
            place_word();
            // Spaces at the start of a line are dropped, those between words kept.
            if (!line.empty()) line += u' ';
        } else {
            word += ch;
        }
    }
    place_word();
    if (!line.empty()) end_line();
    Text = laid;
}

void MSPrintAnim::Print(Surface& surface, bool variants)
{
    if (Font == nullptr) {
        return;
    }
    const int32_t shown = Count < int32_t(Text.size()) ? Count : int32_t(Text.size());
    int32_t x = X;
    int32_t y = Y;
    for (int32_t i = FirstVisible; i < shown; ++i) {
        const char16_t ch = Text[size_t(i)];
        if (ch == u'\n') {
            x = X;
            y += Font->Height;
            continue;
        }
        int32_t variant = 2;
        if (variants) {
            // The two newest characters get variants 0 and 1, older ones 2. With five shown, index
            // 4 has variant 0, index 3 variant 1 and the rest 2.
            variant = i == shown - 1 ? 0 : i == shown - 2 ? 1 : 2;
        }
        Font->Print_Char(surface, ch, x, y, variant, 0);
        x += Font->Char_Width(ch);
    }
}

bool MSPrintAnim::Is_Done()
{
    // Line feeds count as characters too: "AB" is laid out as three, so it is done when Count
    // reaches 6.
    return Count >= int32_t(Text.size()) + 3;
}

void MSPrintAnim::Draw(Surface& surface, const TRect<int>* clip)
{
    if (clip == nullptr || Overlap(Box, *clip)) {
        Print(surface, false);
    }
}

bool MSPrintAnim::Update(Surface& surface, TRect<int>& changed)
{
    changed = {};
    if (!IsActive || !Due()) {
        return false;
    }
    Restart(Step);
    if (Erase) {
        Copy(surface, AlternateSurface, Box);
    }
    // Scroll up while the revealed lines pass the bottom of the box.
    if (Font != nullptr && Font->Height > 0) {
        const int32_t shown = Count < int32_t(Text.size()) ? Count : int32_t(Text.size());
        for (;;) {
            int32_t lines = 1;
            for (int32_t i = FirstVisible; i < shown; ++i) {
                // A line feed that is the newest character opens no line yet, so the text scrolls
                // only when something follows it.
                if (Text[size_t(i)] == u'\n' && i + 1 < shown) ++lines;
            }
            // With Y 100, height 10 and the box bottom at 130, four lines would reach 140, so the
            // first is skipped; three end exactly at 130 and stay. One line is kept even in a box
            // too low for it.
            if (Y + lines * Font->Height <= Box.Bottom() || lines <= 1) break;
            const size_t next = Text.find(u'\n', size_t(FirstVisible));
            if (next == std::u16string::npos) break;
            FirstVisible = int32_t(next + 1);
        }
    }
    // Variants are used only with Erase, because the newest characters change their look at the
    // next step and the old look has to be wiped first.
    Print(surface, Erase);
    changed = Box;
    // Raised after printing, so the first step shows exactly the count given to the constructor.
    ++Count;
    return Is_Done() && !Hold;
}
