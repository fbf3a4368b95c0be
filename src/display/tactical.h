#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/map_constants.h"
#include "foundation/matrix3d.h"
#include "foundation/rect.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "foundation/wide_char.h"

class Surface;

// Height projection: one level (LevelHeight leptons) rises 15 pixels. Fixed
// numbers so that they are ready before any static initialiser runs; a test
// checks them against their table definitions:
//   HeightPixelsPerLepton = Fast_Sin(60 degrees) * 60 / CellDiagonal
//   HeightLeptonsPerPixel = CellDiagonal / (Fast_Sin(60 degrees) * 60)
// where the table sine of 60 degrees is the float 0.865897536277771.
inline constexpr double HeightPixelsPerLepton = double(0.865897536277771f) * 60 / double(CellDiagonal);
inline constexpr double HeightLeptonsPerPixel = double(CellDiagonal) / (double(0.865897536277771f) * 60);

// The tactical view's rectangle on the screen. The display layer sets it;
// the view reads it for the centre clamp and the visible-object bounds.
extern TRect<int32_t> TacticalRect;

// Steps of the view that other parts of the game answer. Each is null until
// its owner fills it in; a null step is skipped.
struct TacticalViewRows {
    // Recorded player input is being played back: the recording moves the
    // view, so AI leaves it alone.
    bool (*Playback_Active)();
};
extern TacticalViewRows TacticalRows;

// The map view: where it looks and how the isometric world maps onto screen
// pixels. World pixels are a coordinate's projection; client pixels are world
// pixels less TopLeft.
//
// Saved record after the common part, in this order: CentreText (64 UTF-16
// units), CentreShapeFrame, LastAIFrame, TopLeft, LastTopLeft, PanStart,
// PanTarget, PanRate, PanProgress (float bits), DirtyCellCount, the 800
// DirtyCells slots (save keys), Centre, LastCentre, RequestedCentre,
// IsViewReset, IsViewChanged, BandStart, BandEnd, AnimationFrame,
// AnimationTimer (three words), VisibleObjectCount, PixelToLepton (12 float
// bits).
class Tactical : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("CF56B38A-240D-11D2-817C-006008055BB5");

    static constexpr int32_t CENTRE_TEXT_SIZE = 64;
    // The array has one place more than a queue may use.
    static constexpr int32_t DIRTY_CELL_SLOTS = 800;
    static constexpr int32_t MAX_DIRTY_CELLS = DIRTY_CELL_SLOTS - 1;
    static constexpr int32_t MAX_VISIBLE_OBJECTS = 500;
    // Pan rates per game frame, speed 0 to 4.
    static constexpr float PanRates[5] = {0.0015f, 0.003f, 0.0075f, 0.03f, 0.06f};

    Tactical();
    // Load form: the fields are about to be read.
    explicit Tactical(const NoInitClass& marker);
    // Forgets TacticalMap when it names this view.
    ~Tactical() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Nulls the visible entries of target; when it is the object waiting to
    // be placed, the display layer drops the placement.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TACTICALMAP; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // Once per game frame: the pan and the animation timer; every call: a
    // pending scroll request, unless the pan moved the view this frame.
    void AI() override;
    // A depth-tested line between two coordinates on the current drawing
    // surface, clipped to the tactical rectangle.
    virtual bool Draw_Coord_Line(const Coordinate& from, const Coordinate& to, unsigned color, bool style);

    // Conversions; divisions truncate toward zero.
    static Point2D Coord_To_Pixel(const Coordinate& coord);
    static Point2D Coord2D_To_Pixel(const Coordinate& coord);
    static Point2D Cell_Offset_To_Pixel(int32_t a, int32_t b);
    // X is moved by 15360 (512 cells) so that every X of the largest map is
    // non-negative.
    static Point2D Lepton_To_Pixel_Wide(int32_t a, int32_t b);
    static int32_t Z_To_Pixels(int32_t z);
    static int32_t Pixels_To_Z(int32_t pixels);
    // The shroud (fog false) or fog edge frame of a cell from which of its
    // eight neighbours are still covered: -1 no image, -2 solid black, else
    // an edge frame of the shape (1 to 46).
    static int8_t Cell_Shroud_Frame(const Cell& cell, bool fog);
    // The lepton X and Y of a world pixel, through PixelToLepton.
    Point2D Pixel_To_Coord2D(const Point2D& pixel) const;
    // False when the point lies beyond 360 pixels left or right of the view,
    // or 180 above or below it; out is set either way.
    bool Coord_To_Client(const Coordinate& coord, Point2D& out) const;
    // (0, 0, 0) outside the view.
    Coordinate Client_To_Coord(const Point2D& client) const;
    Coordinate World_Pixel_To_Coord(const Point2D& pixel) const;

    // View position.
    Point2D Get_Tactical_Centre() const { return Centre; }
    Point2D Centre_Offset() const { return Centre - TopLeft; }
    // Applies a centre at once, clamped to the local area unless the map is
    // being edited.
    void Set_Tactical_Centre(const Point2D& centre);
    void Set_Tactical_Position(const Coordinate& coord);
    void Set_View_Rect(const TRect<int32_t>& rect);
    // Direction 0 (north) to 7 clockwise; AI applies the request. Any other
    // direction does nothing.
    void Scroll(int32_t direction, int32_t distance);
    // -1 when a one-pixel move that way would leave the centre where it is.
    int32_t Can_Scroll(int32_t direction) const;
    // Starts a pan to the coordinate; speed 0 (slowest) to 4, others clamped.
    void Focus_On(const Coordinate& coord, int32_t speed);
    // Clamps a centre to the local area: true when the point changed.
    bool Clamp_Centre(Point2D& centre) const;

    // Visible objects, in client pixels on the way in and world pixels in
    // the list.
    bool Register_Visible_Object(ObjectClass* object, int32_t x, int32_t y);
    int32_t Visible_Object_Count() const { return VisibleObjectCount; }
    // Null past the count.
    ObjectClass* Visible_Object(int32_t index) const;

    // A null text empties the message; at most 63 units are kept.
    void Set_Centre_Message(const char16_t* text, int32_t frame);

    // The slope type of the cell under the point.
    int32_t Cell_Slope_At(const Coordinate& coord) const;
    // The cell whose raised image covers the point's cell on screen: the
    // point's own cell unless higher ground in front of it is drawn over it.
    static Cell Covering_Cell(const Coordinate& coord);
    // ---- Picking and band ----
    // The cell under a surface point, raised cells and bridge decks in front
    // of it taking it first.
    Cell Click_Cell(const Point2D& surface) const;
    // The object under a client point: the nearest pickable object drawn
    // within about 14 pixels, else the first object of the cell under it.
    ObjectClass* Object_At_Client(const Point2D& client) const;
    // The band runs while BandStart is not (0, 0).
    bool Band_Active() const { return BandStart != Point2D(); }
    void Band_Start(const Point2D& client);
    void Band_Update(const Point2D& client);
    // Ends the band, its rectangle handed to Select_In_Rect.
    void Band_Select(void (*callback)(ObjectClass& object));
    void Band_Clear();
    // Some drawn object on the map lies in the band.
    bool Band_Has_Objects() const;
    // The band's outline on the current drawing surface.
    void Draw_Band() const;
    // The drawn objects on the map inside a client rectangle (right and
    // bottom edges excluded), in list order: each goes to the callback, or
    // without one is selected when it is the player's to select.
    void Select_In_Rect(const TRect<int32_t>& rect, void (*callback)(ObjectClass& object));
    static void Tactical_Unselect_All();
    // A lone selected object of another house is unselected: true then.
    static bool Unselect_If_Not_Own();

    // Queues a cell whose look changed for the next render, once a game
    // frame: only a revealed cell or one flagged as needing it, never while
    // the whole view is to be redrawn, and only near the view. A cell past
    // the queue's room is dropped, its flag cleared all the same.
    void Mark_Cell_Dirty(CellClass* cell);

    // ---- Overlays (display/tactical_overlays.cpp) ----
    // The drawers of the overlay pass, on DrawingSurface within the
    // tactical rectangle. The late argument is false before the objects are
    // drawn and true after the band.
    // Every object of the five display layers; force goes to Draw_Clipped.
    void Draw_Objects(bool force);
    // Buildings live in the terrain image: those on the map, shown, whose
    // projection lies in the window (client pixels) join the visible-object
    // list.
    void Register_Visible_Buildings(const TRect<int32_t>& window);
    // The player's waypoint paths: flags over shrouded points only when
    // late, over the others only when not; lines over the shroud likewise.
    void Draw_Waypoint_Paths(bool late);
    // From each selected own factory to its rally point.
    void Draw_Rally_Lines(bool late);
    // The placement squares of the pending building, its connection
    // previews and the queued placement's squares.
    void Draw_Placement(bool late);
    // The selected buildings' ranges and the pending building's pulsing
    // range circle.
    void Draw_Range_Indicators();
    // The glints of resource and water cells within the rectangle (client
    // pixels), straight into the 16-bit surface; only at the detail setting
    // and frame rate that allow them.
    void Draw_Resource_Sparkles(const TRect<int32_t>& rect);
    // The pending building's circle moves toward black by this / 256, by
    // RANGE_PULSE_STEP a call, turning at 0 and 100.
    static constexpr int32_t RANGE_PULSE_STEP = 10;
    static inline int32_t RangePulse = 0;
    static inline bool RangePulseRising = true;

    // The dirty-area list (display/dirty_area.h), reachable through the view.
    static void Register_Dirty_Area(TRect<int32_t> rect, bool redraw_shroud);
    static void Clear_Dirty_Areas();

    // Rendering (display/tactical_render.cpp, display/tactical_passes.cpp).
    // The screen calls Render three times a frame with the composite page:
    // pass 0 scrolls the kept terrain image, pass 1 brings it up to date and
    // copies it onto the page, pass 2 draws what changes every frame on top.
    // forced redraws the whole view. Nothing happens without the drawing
    // pages.
    void Render(Surface* surface, bool forced, int32_t pass);
    // A building on the map, visible and asking for a redraw, whose sorting
    // point lies inside the window (client pixels, bounds included).
    bool Any_Building_Needs_Redraw(const TRect<int32_t>& window) const;
    // Each building of the ground layer that asks for a redraw and whose
    // picture overlaps the window (surface pixels) becomes a dirty area; its
    // request is taken.
    void Register_Redrawn_Buildings(const TRect<int32_t>& window);
    // Pass 1's eight passes over the exposed strips (v, h), the dirty cells
    // and the dirty areas, or the whole view when forced. Rectangles are in
    // surface pixels.
    void Prepare_Regions(bool forced, int32_t dx, int32_t dy, const TRect<int32_t>& interior);
    void Draw_Shroud_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, const TRect<int32_t>& interior,
                          bool forced);
    void Draw_Tile_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    void Draw_Fogged_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    void Draw_Overlay_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    void Draw_Terrain_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    void Draw_Tile_Extra_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    void Draw_Building_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced);
    // The rectangle drawers: the cells (or objects) covering the rectangle,
    // in screen order, each clipped to it.
    void Draw_Tiles_In_Rect(const TRect<int32_t>& rect);
    void Draw_Shroud_In_Rect(const TRect<int32_t>& rect);
    void Draw_Overlays_In_Rect(const TRect<int32_t>& rect);
    void Draw_Tile_Extras_In_Rect(const TRect<int32_t>& rect);
    void Draw_Static_Terrain(const TRect<int32_t>& rect);
    void Draw_Buildings_In_Rect(const TRect<int32_t>& rect);
    // The tiles seen in a dirty cell's box, then the raised cells in front
    // of it that cover that place, again on top.
    void Draw_Dirty_Cell_Tile(CellClass& cell, const TRect<int32_t>& box);
    // One timer line, right-aligned at row `row` from the view's bottom:
    // "label  h:mm:ss", or "label  mm:ss" under an hour. At 0 seconds, with
    // both flash arguments, the text blinks once a second in scheme 0.
    void Draw_Timer_Text(int32_t row, int32_t scheme, int32_t seconds, const WideChar* label,
                         uint64_t* flash_time = nullptr, bool* flash_flag = nullptr) const;
    // The timer line's text into out (capacity units with the terminator).
    static void Timer_Text(WideChar* out, int32_t capacity, const WideChar* label, int32_t seconds);
    // The mission timer, the supers' and the houses' blackout timers.
    void Draw_Timer_Texts() const;
    void Draw_Centre_Message(const char16_t* text) const;
    // Set by pass 0 when the scroll covers the whole view; passes 1 and 2
    // of the frame then redraw everything.
    static bool IsFullRedraw;
    // A test's look at the passes: each pass and region as it is taken (the
    // pass's name and the rectangle; for a "timer" line its point, the
    // seconds shown as the width and the scheme as the height). Null in the
    // game.
    static inline void (*Region_Trace)(const char* pass, const TRect<int32_t>& rect) = nullptr;

    struct VisibleObjectStruct {
        ObjectClass* Object;
        int32_t X;
        int32_t Y;
    };
    // Class-wide: the view's own copy of the tactical rectangle and the
    // objects drawn on screen in the current render.
    static TRect<int32_t> ViewRect;
    static VisibleObjectStruct VisibleObjects[MAX_VISIBLE_OBJECTS];

    char16_t CentreText[CENTRE_TEXT_SIZE];
    // Frame of the message shape shown instead of the text; -1 for none.
    int32_t CentreShapeFrame;
    int32_t LastAIFrame;
    Point2D TopLeft;
    Point2D LastTopLeft;
    Point2D PanStart;
    // (0, 0): no pan.
    Point2D PanTarget;
    float PanRate;
    float PanProgress;
    int32_t DirtyCellCount;
    CellClass* DirtyCells[DIRTY_CELL_SLOTS];
    Point2D Centre;
    Point2D LastCentre;
    // Where scrolling asks the centre to go.
    Point2D RequestedCentre;
    bool IsViewReset;
    bool IsViewChanged;
    // Selection band corners in client pixels; (0, 0) when there is none.
    Point2D BandStart;
    Point2D BandEnd;
    int32_t AnimationFrame;
    TickCountdown AnimationTimer;
    int32_t VisibleObjectCount;
    Matrix3D PixelToLepton;
    // Not saved: the blit shows the centred 1/Zoom part of the picture.
    double Zoom;
};

// Null until start-up creates the view.
extern Tactical* TacticalMap;
