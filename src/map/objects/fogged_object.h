#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

struct NoInitClass;

// What a house last saw of an object before the fog covered it: a building
// with its animations, a terrain object, an overlay or a smudge, drawn in
// place of the real thing until the fog over its cells lifts.
//
// Saved record after the common part, in this order: OverlayType, Owner (save
// key), OverlayFrame, Kind, Coord (X, Y, Z), Bounds (X, Y, Width, Height),
// Level, SmudgeType, SmudgeFrame, Visible (one byte); then the number of
// draw records (at most MAX_DRAW_RECORDS) and each record's Type (save key),
// Frame, Flag and Extra.
class FoggedObjectClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("1C470B0E-69D7-11D2-B8F2-006008C809ED");
    // A building and its 18 animations.
    static constexpr int32_t MAX_DRAW_RECORDS = 19;

    // One image to draw: a building, animation or terrain type at a frame.
    struct DrawRecord {
        ObjectTypeClass* Type = nullptr;
        int32_t Frame = 0;
        // The building's own image: its type draws it in its alternate form.
        int32_t Flag = 0;
        // An animation's value that the drawing passes on.
        int32_t Extra = 0;
    };

    // Listed in FoggedObjects only; the class factory's form.
    FoggedObjectClass();
    // Load form: nothing is registered; Load does that.
    explicit FoggedObjectClass(const NoInitClass& marker);
    // A smudge image at the coordinate, whose Z becomes the cell's height.
    FoggedObjectClass(const Coordinate& coord, int32_t smudge_type, int32_t smudge_frame);
    // An overlay image of the type at a frame on the cell of the coordinate;
    // its bounds cover the overlay and its shadow there.
    FoggedObjectClass(const Coordinate& coord, const OverlayTypeClass& overlay, int32_t frame);
    // A terrain object's image at frame 0 where it stands; its bounds are
    // the object's picture with its shadow.
    explicit FoggedObjectClass(const TerrainClass& terrain);
    // A building's image with its animations (objects/units/building_fog.cpp):
    // its picture frame, drawn in its second form for a laser fence that is
    // down or a firestorm wall, then each animation's frame. The building
    // is marked as having an image.
    FoggedObjectClass(BuildingClass& building, bool visible);
    // Leaves both lists and asks for the screen under it to be redrawn.
    ~FoggedObjectClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_FOGGEDOBJECT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // The cell of Coord, into out.
    virtual Cell& Get_Cell(Cell& out) const;

    // The first record's type; null without records.
    ObjectTypeClass* First_Type() const;
    // A building image's foundation offsets (ended by (32767, 32767)); null
    // for every other kind.
    const Cell* Building_Occupy_List() const;
    // The draw-list key: greater X + Y first, then greater X - Y, then the
    // greater kind.
    int32_t Draw_Key() const;

    // Draws every visible image that meets the window (screen pixels).
    static void Draw_All(const TRect<int32_t>& window);
    // Marks every cell under an image as holding fogged objects.
    static void Mark_All_Cells();

    int32_t OverlayType = -1;
    HouseClass* Owner = nullptr;
    int32_t OverlayFrame = 0;
    // RTTI_BUILDING, RTTI_OVERLAY, RTTI_SMUDGE or RTTI_TERRAIN.
    int32_t Kind = 0;
    Coordinate Coord;
    // The drawing rectangle in map pixels (client pixels plus the view's
    // TopLeft).
    TRect<int32_t> Bounds;
    int32_t Level = 0;
    int32_t SmudgeType = -1;
    int32_t SmudgeFrame = 0;
    DynamicVectorClass<DrawRecord> DrawRecords;
    bool Visible = true;

private:
    void Draw_It(const TRect<int32_t>& screen, const TRect<int32_t>& window);
};

// Every fogged object.
extern DynamicVectorClass<FoggedObjectClass*> FoggedObjects;

// The fogged objects in drawing order: entries sorted by key on demand.
// Several images may share a key (one cell, one kind).
class FoggedDrawListClass {
public:
    struct Entry {
        int32_t Key;
        FoggedObjectClass* Object;
    };

    void Add(FoggedObjectClass* object);
    // Takes out the object's own entry, leaving any other of the same key.
    void Remove(const FoggedObjectClass* object);
    // Ascending keys; entries of one key keep the order they came in.
    void Sort();
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
    bool Is_Sorted() const { return Sorted; }
    const Entry& operator[](int32_t index) const { return Entries[size_t(index)]; }

private:
    std::vector<Entry> Entries;
    bool Sorted = true;
};
extern FoggedDrawListClass FoggedDrawList;

// Work of other parts of the game on fogged objects. Each is null until its
// owner fills it in; a null step is skipped.
// The player's detail setting (Options.DetailLevel).
int32_t Options_Detail_Level();

// The cell of the image draws the image's overlay in place of its own.
void Fogged_Draw_Overlay(FoggedObjectClass& image, const Point2D& at, const TRect<int32_t>& window);
// The building under the image loses its mark (objects/units/building_fog.cpp).
void Building_Image_Gone(FoggedObjectClass& image);

struct FoggedObjectStepRows {
    // Draw_All: an overlay image drawn on its cell, `at` being the cell's
    // drawing point (its diamond box's top-left corner at height 0).
    void (*Draw_Overlay)(FoggedObjectClass& image, const Point2D& at,
                         const TRect<int32_t>& window) = Fogged_Draw_Overlay;
    // The building image goes: the building on its cell and its
    // animations no longer have an image.
    void (*Building_Image_Gone)(FoggedObjectClass& image) = ::Building_Image_Gone;
    // Draw_All: the game's detail setting, which an animation record's
    // type may not exceed, and whether shadows are drawn.
    int32_t (*Detail_Level)() = Options_Detail_Level;
    bool (*Shadows_On)() = nullptr;
};
extern FoggedObjectStepRows FoggedRows;

// The rows still null and the image constructors still to come, with their
// owners.
std::vector<RowOwner> Fogged_Missing_Rows();
