#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "graphics/color/rgb.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"
#include "rules/building_type.h"

// Cells of the largest foundation (6 x 4) and the end entry.
inline constexpr int32_t TERRAIN_FOUNDATION_ROW = 25;
// One row per foundation number: the W x H cells row by row from the
// object's own cell, then (CELL_LIST_END, CELL_LIST_END).
using TerrainFoundationRow = std::array<Cell, TERRAIN_FOUNDATION_ROW>;
extern const std::array<TerrainFoundationRow, FOUNDATION_COUNT> Foundation_Cells;

// A kind of tree, rock, resource tree, veinhole or other fixed scenery.
class TerrainTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE7B-0634-11D2-ACA4-006008055BB5");
    // The bits of a cell's OccupyFlags that occupation bit 1 stands for;
    // bits 2 and 4 are the next two.
    static constexpr uint8_t FIRST_SPOT_FLAG = 0x04;

    // Joins TerrainTypeHeap (keeping its index). A null name is a nameless
    // type, as the class factory makes it.
    explicit TerrainTypeClass(const char* name = nullptr);
    ~TerrainTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static TerrainTypeClass* Find_Or_Make(const char* name);
    // The heap index of that ID; -1 for none or a null name.
    static int32_t From_Name(const char* name);
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section and of the art section, in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();
    // Theater set-up: each Theater type's picture becomes its ID with the
    // theater's extension. A theater set up again (`changed` false) keeps
    // the pictures it has.
    static void Init(int32_t theater, bool changed = true);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TERRAINTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The object type's keys, "Strength" from the rules' TreeStrength when
    // none was given, the own rows, the foundation from the art, the ".SHP"
    // picture unless the art is the theater's, and the radar colour of the
    // picture's first frame. False, reading nothing, without the section.
    bool Read_INI(GameINIClass& ini) override;
    // The coordinate, raised to the ground under it.
    Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const override;
    // A terrain object of the type on the cell (which deletes itself when it
    // cannot stand there); true when one was made. The house is not used.
    bool Create_And_Place(Cell cell, HouseClass* house) override;
    // A terrain object of the type off the map; null when none was made.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    // The foundation's cells; only the end entry before the first reading.
    const Cell* Occupy_List(bool placement = false) const override;

    // The occupation bits (1, 2, 4) in use on the theater: the snow ones on
    // snow, the temperate ones elsewhere.
    int32_t Occupation_Bits(int32_t theater) const;
    // The same as the spot flags of a cell's OccupyFlags.
    uint8_t Occupy_Spot_Flags(int32_t theater) const;

    int32_t HeapID;
    int32_t Foundation;
    RGBClass RadarColor;
    int32_t AnimationRate;
    float AnimationProbability;
    int32_t TemperateOccupationBits;
    int32_t SnowOccupationBits;
    bool WaterBound;
    bool SpawnsXelorite;
    bool IsFlammable;
    bool IsAnimated;
    bool IsVeinhole;
    const Cell* OccupyList;
};

// The terrain object (map/objects/terrain.h).
ObjectClass* Make_Terrain_Object(TerrainTypeClass& type, Cell cell);

// What the terrain types ask of the terrain object. While the entry is null
// no object is made.
struct TerrainTypeRows {
    // A terrain object of the type on the cell, placed there unless the cell
    // is (0, 0); null when none was made.
    ObjectClass* (*Make_Terrain)(TerrainTypeClass& type, Cell cell) = ::Make_Terrain_Object;
};

extern TerrainTypeRows TerrainRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Terrain_Type_Missing_Rows();
