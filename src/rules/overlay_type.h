#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "graphics/color/rgb.h"
#include "map/land_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

class AnimTypeClass;

// A kind of overlay: wall, resource, crate, bridge piece, rock, fence. Its
// place in OverlayTypeRegistry is its overlay number, which the map stores
// per cell, so the list's order is part of every map.
//
// The picture is a shape fetched from the cached archives when the type is
// read and at each theater set-up (Init); a DemandLoad type reads its file
// whole on first use (Get_Image) and owns those bytes until the theater
// changes. Strength is the object type's.
class OverlayTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE79-0634-11D2-ACA4-006008055BB5");

    // Joins OverlayTypeRegistry (ArrayIndex is its place) and the holders of
    // type pointers. A null name is a nameless type, as the class factory
    // makes it.
    explicit OverlayTypeClass(const char* name = nullptr);
    ~OverlayTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static OverlayTypeClass* Find_Or_Make(const char* name);
    // The overlay number of that ID; -1 for none or a null name.
    static int32_t From_Name(const char* name);
    // The rows of the rules section in reading order: those before the
    // picture (LATE_KEYS_START of them), then those after it.
    static constexpr int32_t LATE_KEYS_START = 8;
    static std::span<const TypeKey> Keys();
    // The rows of the art section (named by ImageName).
    static std::span<const TypeKey> Art_Keys();
    // Theater set-up: every type that is not DemandLoad and is Theater
    // (image name and the theater's extension) or NewTheater (".SHP" with
    // the theater letter) fetches its picture again, with the generic "G"
    // letter when the theater's is missing. DemandLoad types of either kind
    // let go of the picture they read, to read the new theater's on use.
    static void Init(int32_t theater);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, then the own fields in declaration order;
    // the picture is fetched again unless DemandLoad.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // CellAnim lets go of the target.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_OVERLAYTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The type part, then ArrayIndex, Land, DamageLevels, Strength, Wall,
    // Xelorite, Crate, CrateTrigger, Explodes.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return ArrayIndex; }
    // The object type's keys (without its picture), the early rows, the art
    // rows, the resource's land and armour, the picture, the late rows.
    // False, reading nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // An overlay object of the type on the cell, for no house; true when one
    // was made.
    bool Create_And_Place(Cell cell, HouseClass* house) override;
    // An overlay object of the type at cell (0, 0), for no house.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    // The picture; a DemandLoad type without one reads it now (once per
    // theater) and says so on the debug output.
    const ShapeFile* Get_Image() override;

    // The colour stored in the frame's header, of the picture or else the
    // CellAnim's; black without either or for a frame past the count. The
    // resource runs 127-138 and 147-158 keep green and blue swapped.
    RGBClass Radar_Color(int32_t frame) const;
    // The frame at the point moved by the tactical view's place and
    // (30, 15), through the palette converter.
    virtual void Draw_It(const Point2D& point, const TRect<int>& window, int32_t frame);

    int32_t ArrayIndex;
    ::LandType Land;
    AnimTypeClass* CellAnim;
    int32_t DamageLevels;
    bool Wall;
    // One of the resource's images.
    bool Xelorite;
    bool Crate;
    bool CrateTrigger;
    // The overlay's land stands whatever the tile says.
    bool NoUseTileLandType;
    bool IsVeinholeMonster;
    bool IsVeins;
    bool DemandLoad;
    bool Explodes;
    bool ChainReaction;
    bool Overrides;
    bool DrawFlat;
    bool IsRubble;
    bool IsARock;
};

// The overlay object (map/objects/overlay.h).
ObjectClass* Make_Overlay_Object(OverlayTypeClass& type, const Cell& cell);

// What the overlay types ask of the overlay object. While the entry is null
// no overlay is made.
struct OverlayTypeRows {
    // An overlay object of the type on the cell, owned by no house; null
    // when none was made.
    ObjectClass* (*Make_Overlay)(OverlayTypeClass& type, const Cell& cell) = ::Make_Overlay_Object;
};

extern OverlayTypeRows OverlayRows;

// Where a cell draws the type's picture, in pixels from the cell's overlay
// point: 12 higher for resources, walls, crates and the veins, one more for
// railroad land and for the veins.
Point2D Overlay_Draw_Offset(const OverlayTypeClass& type);

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Overlay_Type_Missing_Rows();
