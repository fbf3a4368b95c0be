#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "foundation/coordinate.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A kind of crater or scorch mark. A placed mark is no object: each covered
// cell keeps the type's HeapID and its piece number, y * Width + x from the
// origin cell, cut to 8 bits; the cell asks the type to draw its piece.
class SmudgeTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE78-0634-11D2-ACA4-006008055BB5");

    // Joins SmudgeTypeHeap (keeping its index). A null name is a nameless
    // type, as the class factory makes it.
    explicit SmudgeTypeClass(const char* name = nullptr);
    ~SmudgeTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static SmudgeTypeClass* Find_Or_Make(const char* name);
    // The heap index of that ID; -1 for none or a null name.
    static int32_t From_Name(const char* name);
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section, in reading order.
    static std::span<const TypeKey> Keys();
    // Theater set-up: each Theater type's picture is its ID with the
    // theater's extension.
    static void Init(int32_t theater);
    // A random burn mark or crater that fits at the coordinate's cell (none
    // at cell 0, 0). Small marks (`big` false) prefer one-cell types unless
    // both sizes pass 60 and 50; big ones prefer types over one cell wide
    // and high; either falls back to any placeable type of the kind.
    static void Create_Scorch(const Coordinate& coord, int32_t a, int32_t b, bool big);
    static void Create_Crater(const Coordinate& coord, int32_t a, int32_t b, bool big);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SMUDGETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The object type's keys, the own rows, then the picture again. False,
    // reading nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // A smudge object of the type at the cell's centre, for no house; true
    // when one was made.
    bool Create_And_Place(Cell cell, HouseClass* house) override;
    // A smudge object of the type at (0, 0, 0), for no house.
    ObjectClass* Create_One_Of(HouseClass* house) override;

    // Every covered cell is in the map, flat, free of smudges and overlays,
    // of a Morphable tile, and (unless allowed) without a building.
    bool Can_Place_Here(const Cell& cell, bool allow_buildings) const;
    // Stamps the mark into every covered cell inside the map.
    void Place(const Cell& cell) const;
    // Draws the whole mark anchored at the origin cell, given the point of
    // the cell holding `piece`. Frame 0 through the cell's light converter.
    virtual void Draw_It(const Point2D& point, const TRect<int>& window, int32_t piece, int32_t height,
                         const Cell& cell);

    int32_t HeapID;
    int32_t Width;
    int32_t Height;
    bool Crater;
    bool Burn;
};

// The smudge object (map/objects/smudge.h).
ObjectClass* Make_Smudge_Object(SmudgeTypeClass& type, const Coordinate& coord, HouseClass* house);

// What the smudge types ask of the smudge object. While the entry is null no
// mark is made.
struct SmudgeTypeRows {
    // A smudge object of the type at the coordinate for the house; it marks
    // the map and leaves the game. Null when none was made.
    ObjectClass* (*Make_Smudge)(SmudgeTypeClass& type, const Coordinate& coord,
                                HouseClass* house) = ::Make_Smudge_Object;
};

extern SmudgeTypeRows SmudgeRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Smudge_Type_Missing_Rows();
