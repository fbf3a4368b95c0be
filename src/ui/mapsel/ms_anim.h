#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "graphics/shape/shape_flags.h"
#include "ui/screens/ui_art.h"

class BSurface;
class ConvertClass;
class MSFont;
class MovieHandle;
class ShapeFile;
class Surface;

// How the menu-system screens open a movie: the movie library's handle for
// a base name drawing into the surface at the rectangle (null: the whole
// surface). The program's start-up fills it; while it is null every movie
// counts as missing.
struct UIMovieRowTable {
    MovieHandle* (*Create_Movie_Handle)(const char* name, Surface* surface, const TRect<int>* rect) = nullptr;
};
extern UIMovieRowTable UIMovieRows;

// A converter for the primary surface from the named palette file (256
// entries of 6-bit components, widened × 4 into MSPalette); the caller owns
// it. Null for an empty, unsafe, missing or short file.
ConvertClass* MS_Load_Palette(const char* name);
// The palette the last MS_Load_Palette or MSFont load read.
extern uint8_t MSPalette[768];

// The animation list an element redraws within an area it changed.
using MSAnimList = DynamicVectorClass<class MSAnim*>;

// One element of an MSEngine screen. Every kind erases itself by copying
// from the AlternateSurface (the background) and reports the rectangle it
// changed. A frame countdown in ticks of Get_Tick_Count paces it: it has
// run out when Started is not -1 and the time since Started reaches
// Remaining, or when paused (Started -1) with Remaining 0. File names from
// data that are not bare names count as missing.
class MSAnim {
public:
    MSAnim() = default;
    MSAnim(const MSAnim&) = delete;
    MSAnim& operator=(const MSAnim&) = delete;
    virtual ~MSAnim() = default;
    virtual void Set_Active(bool active) { IsActive = active; }
    // Freezes the countdown with its remaining time; restarts it from now.
    virtual void Pause();
    virtual void Resume();
    // Advances when due and draws; fills the changed rectangle (empty when
    // nothing was drawn). True: finished, the engine deletes it.
    virtual bool Update(Surface& surface, TRect<int>& changed) = 0;
    // The current picture; with a clip, only when the rectangle meets it.
    virtual void Draw(Surface& surface, const TRect<int>* clip) = 0;
    virtual TRect<int> Get_Rect() = 0;
    virtual bool Is_Done() { return false; }
    // Draws the current picture into the background for good.
    virtual void Bake(const TRect<int>* /*rect*/) {}

    int32_t X = 0;
    int32_t Y = 0;
    bool IsActive = true;
    int32_t Started = -1;
    int32_t Remaining = 0;

protected:
    bool Due() const;
    void Restart(int32_t ticks);
    // Draw of every other animation of the list within the area.
    void Redraw_Others(const MSAnimList* list, Surface& surface, const TRect<int>& area);
};

// A shape file played frame by frame at Rate ticks a frame.
class MSShapeAnim : public MSAnim {
public:
    MSShapeAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate, bool loop,
                uint32_t flags);
    ~MSShapeAnim() override;
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override { return Frame_Rect(Frame); }

    void Set_First_Frame(uint32_t frame);
    void Set_Last_Frame(uint32_t frame);
    // Erases the old frame from the HiddenSurface when the rectangle
    // changes; the new one is drawn at the next update.
    void Set_Frame(uint32_t frame);
    int32_t Frame_Count() const;
    // The frame's rectangle on the screen; empty past the count.
    TRect<int> Frame_Rect(uint32_t frame) const;

    // The file image, as the artwork cache holds one.
    UIShapeSlot Image;
    ShapeFile* Shape = nullptr;
    ConvertClass* Convert = nullptr;
    int32_t Rate = 0;
    uint32_t Frame = 0;
    uint32_t FirstFrame = 0;
    uint32_t LastFrame = 0;
    bool Loop = false;
    uint32_t Flags = 0;
    // The cache read the file itself (it lay in no cached archive).
    bool OwnsShape = false;

protected:
    // When due: the countdown restarted and the current frame erased, its
    // rectangle in erased.
    bool Begin_Step(Surface& surface, TRect<int>& erased);
    void Draw_Frame(Surface& surface, uint32_t flags);
    void Erase(Surface& surface, const TRect<int>& rect);
};

// A shape that fades in: FadeStep 0 to 3 draw with the translucency sets
// 0x406, 0x404, 0x402, 0x400; 4 and on opaque.
class MSFadeAnim : public MSShapeAnim {
public:
    MSFadeAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate, uint32_t flags,
               const MSAnimList* list);
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    static uint32_t Fade_Flags(int32_t step);

    int32_t FadeStep = 0;
    const MSAnimList* List;
};

// A frame that fades in over four updates and then stays in the
// background; with Keep it waits in the list for Restart_Fade.
class MSOverlayAnim : public MSFadeAnim {
public:
    MSOverlayAnim(const char* name, int32_t x, int32_t y, ConvertClass* convert, int32_t rate,
                  const MSAnimList* list, bool keep, uint32_t frame, bool fade_in);
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    bool Is_Done() override { return !IsActive || FadeStep >= 4; }
    void Bake(const TRect<int>* rect) override;
    void Restart_Fade() { FadeStep = 0; }
    void Restart_Fade(uint32_t frame)
    {
        FadeStep = 0;
        Frame = frame;
    }

    bool Keep;
};

// A movie through the movie row (a Bink file or a VQA), drawing into the
// background surface at a rectangle.
class MSBinkAnim : public MSAnim {
public:
    MSBinkAnim(const char* name, Surface* background, const MSAnimList* list, const TRect<int>& rect, bool keep);
    ~MSBinkAnim() override;
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override { return Rect; }
    bool Is_Done() override;

    MovieHandle* Movie = nullptr;
    Surface* Background;
    const MSAnimList* List;
    TRect<int> Rect;
    bool Keep;
};

// A VQA movie 640 × 400 in the middle of the screen, with the picture
// NAME.PCX (the name to its first dot) shown once it ends.
class MSVQAnim : public MSAnim {
public:
    MSVQAnim(const char* name, Surface* background, const MSAnimList* list, bool keep);
    // The movie rectangle from the movie's own size, centred on the
    // background.
    MSVQAnim(const char* name, Surface* background, const TRect<int>& rect, bool keep);
    ~MSVQAnim() override;
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override;
    bool Is_Done() override { return Finished; }
    void Bake(const TRect<int>* rect) override;

    MovieHandle* Movie = nullptr;
    BSurface* LastFrame = nullptr;
    Surface* Background;
    const MSAnimList* List = nullptr;
    TRect<int> Rect;
    bool Keep;
    bool Finished = false;

private:
    void Open(const char* name, const TRect<int>* rect);
    void Show_Last_Frame(Surface& surface, TRect<int>& changed);
};

// A PCX picture (NAME.PCX, the name to its first dot) drawn once into the
// background; without Keep it then leaves the list.
class MSPCXAnim : public MSAnim {
public:
    MSPCXAnim(const char* name, const MSAnimList* list, const Point2D& origin, bool keep);
    explicit MSPCXAnim(const char* name);
    ~MSPCXAnim() override;
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override;
    bool Is_Done() override { return Drawn; }
    void Bake(const TRect<int>* rect) override;

    BSurface* Picture = nullptr;
    Surface* Background;
    const MSAnimList* List = nullptr;
    bool Keep = false;
    bool Drawn = false;
    bool Baked = false;
};

// A text printed in a box with the program's bitmap font.
class MSBitPrintAnim : public MSAnim {
public:
    MSBitPrintAnim(const WideChar* text, const TRect<int>& box, uint32_t option);
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override { return Box; }
    bool Is_Done() override { return Hold; }
    void Set_Mode_Flag(bool hold) { Hold = hold; }

    std::u16string Text;
    TRect<int> Box;
    uint32_t Option;
    bool Hold = false;

private:
    void Print(Surface& surface, const TRect<int>& clip);
};

// A text revealed one character per step in a box with an MSFont, wrapped
// to the box width (and centred), scrolling up when it passes the bottom.
class MSPrintAnim : public MSAnim {
public:
    MSPrintAnim(const WideChar* text, int32_t x, int32_t y, MSFont* font, const TRect<int>& box, int32_t count,
                int32_t step, bool erase, bool center);
    bool Update(Surface& surface, TRect<int>& changed) override;
    void Draw(Surface& surface, const TRect<int>* clip) override;
    TRect<int> Get_Rect() override { return Box; }
    // Finished: the whole text shown and three more steps gone.
    bool Is_Done() override;
    void Set_Hold(bool hold) { Hold = hold; }

    std::u16string Text;  // laid out: lines end with a line feed
    MSFont* Font;
    TRect<int> Box;
    int32_t Count;
    int32_t Step;
    bool Erase;
    bool Hold = false;
    int32_t FirstVisible = 0;

private:
    void Print(Surface& surface, bool variants);
};
