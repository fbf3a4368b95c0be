/*
 * Reads, saves and loads the scenery types and asks the terrain row for their objects. Key tables
 * drive the rules and art reading, then the foundation number picks a row of Foundation_Cells and
 * the picture's first frame gives the radar colour. OccupyList only points into that shared table:
 * it is not saved or owned, and must be set again when Foundation changes, as Read_INI and Load
 * both do. Init fetches the picture of a Theater type, while Read_INI loads that of the others.
 */
#include "rules/terrain_type.h"

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "map/theater/theater.h"
#include "objects/core/save_stream.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<TerrainTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<TerrainTypeClass*>* Registry = &TerrainTypeHeap;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t TerrainTypeClass::*HeapField = &TerrainTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<TerrainTypeClass>;
using T = TerrainTypeClass;

constexpr Cell LIST_END(CELL_LIST_END, CELL_LIST_END);

// Where the radar colour lies in a frame header's unread bytes (header bytes
// 12 to 14).
constexpr int32_t RADAR_COLOR_BYTE = 3;

// Each reader passes the field's present value as the default, so an absent key leaves what the
// constructor or an earlier reading set.
constexpr TypeKey TerrainKeys[] = {
    Plain_Key<&T::IsVeinhole>("IsVeinhole"),
    Plain_Key<&T::WaterBound>("WaterBound"),
    Plain_Key<&T::SpawnsXelorite>("SpawnsXelorite"),
    Plain_Key<&T::IsFlammable>("IsFlammable"),
    Plain_Key<&T::IsAnimated>("IsAnimated"),
    Plain_Key<&T::AnimationRate>("AnimationRate"),
    Plain_Key<&T::AnimationProbability>("AnimationProbability"),
    Plain_Key<&T::TemperateOccupationBits>("TemperateOccupationBits"),
    Plain_Key<&T::SnowOccupationBits>("SnowOccupationBits"),
};

void Read_Foundation(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    T& terrain = static_cast<T&>(type);
    terrain.Foundation = Get_Foundation(ini, section, key, terrain.Foundation);
}

constexpr TypeKey TerrainArtKeys[] = {
    {"Foundation", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Foundation},
};

// Every row from its foundation's size, so each holds exactly its cells and
// ends where they do.
std::array<TerrainFoundationRow, FOUNDATION_COUNT> Build_Foundation_Cells()
{
    std::array<TerrainFoundationRow, FOUNDATION_COUNT> rows{};
    for (int32_t foundation = 0; foundation < FOUNDATION_COUNT; ++foundation) {
        TerrainFoundationRow& row = rows[size_t(foundation)];
        // Filled with the end entry first, so whatever follows the last cell already ends the
        // list.
        row.fill(LIST_END);
        size_t next = 0;
        for (int32_t y = 0; y < Foundation_Height(foundation); ++y) {
            // The test on next + 1 keeps the last of the 25 entries as an end, so at most 24 cells
            // fit. A foundation 2 wide and 2 high gives (0,0), (1,0), (0,1), (1,1), then end
            // entries.
            for (int32_t x = 0; x < Foundation_Width(foundation) && next + 1 < row.size(); ++x) {
                row[next++] = Cell(x, y);
            }
        }
    }
    return rows;
}

// A foundation number from a record or a hostile text picks no row past
// the table.
const Cell* Foundation_Row(int32_t foundation)
{
    // Any number out of range uses row 0; the type's Foundation field itself is not changed.
    if (foundation < 0 || foundation >= FOUNDATION_COUNT) {
        foundation = 0;
    }
    return Foundation_Cells[size_t(foundation)].data();
}

// One list serves both directions, so saving and loading cannot differ in order. That order is the
// record's layout: moving, adding or removing a line shifts everything read after it in existing
// records.
template <class Stream, class Terrain>
void Transfer_Fields(Stream& stream, Terrain& t)
{
    Transfer(stream, t.HeapID);
    Transfer(stream, t.Foundation);
    Transfer(stream, t.RadarColor.Red);
    Transfer(stream, t.RadarColor.Green);
    Transfer(stream, t.RadarColor.Blue);
    Transfer(stream, t.AnimationRate);
    Transfer(stream, t.AnimationProbability);
    Transfer(stream, t.TemperateOccupationBits);
    Transfer(stream, t.SnowOccupationBits);
    Transfer(stream, t.WaterBound);
    Transfer(stream, t.SpawnsXelorite);
    Transfer(stream, t.IsFlammable);
    Transfer(stream, t.IsAnimated);
    Transfer(stream, t.IsVeinhole);
}

void Save_Fields(SaveStream& out, ObjectTypeClass& type)
{
    Transfer_Fields(out, static_cast<const T&>(type));
}

void Load_Fields(LoadStream& in, ObjectTypeClass& type)
{
    Transfer_Fields(in, static_cast<T&>(type));
}

ObjectClass* Make_Terrain(TerrainTypeClass& type, Cell cell)
{
    return TerrainRows.Make_Terrain != nullptr ? TerrainRows.Make_Terrain(type, cell) : nullptr;
}

}  // namespace

const std::array<TerrainFoundationRow, FOUNDATION_COUNT> Foundation_Cells = Build_Foundation_Cells();

TerrainTypeRows TerrainRows;

std::vector<RowOwner> Terrain_Type_Missing_Rows()
{
    std::vector<RowOwner> missing;
    return missing;
}

TerrainTypeClass::TerrainTypeClass(const char* name)
    : ObjectTypeClass(name)
    , HeapID(-1)
    , Foundation(0)
    , RadarColor()
    , AnimationRate(0)
    , AnimationProbability(0.0f)
    , TemperateOccupationBits(7)
    , SnowOccupationBits(7)
    , WaterBound(false)
    , SpawnsXelorite(false)
    , IsFlammable(false)
    , IsAnimated(false)
    , IsVeinhole(false)
    , OccupyList(nullptr)
{
    Selectable = false;
    RadarInvisible = true;
    LegalTarget = false;
    Insignificant = true;
    IsLogicObject = true;
    // Not a real strength: Read_INI looks for this -1 and puts the rules' TreeStrength in its
    // place.
    Strength = -1;
    Armor = ARMOR_WOOD;
    Registry::Enter(this);
}

TerrainTypeClass::~TerrainTypeClass()
{
    Registry::Leave(this);
}

TerrainTypeClass* TerrainTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t TerrainTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

const char* TerrainTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> TerrainTypeClass::Keys()
{
    return TerrainKeys;
}

std::span<const TypeKey> TerrainTypeClass::Art_Keys()
{
    return TerrainArtKeys;
}

void TerrainTypeClass::Init(int32_t theater, bool changed)
{
    const TheaterRecord* const record = Theater_Record(theater);
    // Without a record there is no suffix to fetch with, so the present pictures stay.
    if (!changed || record == nullptr) {
        return;
    }
    for (int32_t i = 0; i < TerrainTypeHeap.Count(); ++i) {
        TerrainTypeClass* const type = TerrainTypeHeap[i];
        if (!type->Theater) {
            continue;
        }
        type->Fetch_Theater_Image(record->Suffix);
    }
}

bool TerrainTypeClass::Read_INI(GameINIClass& ini)
{
    if (!Read_Object_INI(ini, false)) {
        return false;
    }
    // Still -1 when no strength was given; without Rules it stays so.
    if (Strength == -1 && Rules != nullptr) {
        Strength = Rules->TreeStrength;
    }
    Read_Type_Keys(*this, ini, IniName, TerrainKeys);
    if (IsVeinhole) {
        IsLogicObject = false;
        LegalTarget = true;
    }
    Read_Type_Keys(*this, ArtINI, ImageName, TerrainArtKeys);
    // Must come after the art keys, since they may change Foundation.
    OccupyList = Foundation_Row(Foundation);
    // A theater type holds what the theater set-up fetched.
    if (!Theater) {
        Load_Image();
    }
    // Cleared first, so a type read again without a picture or a first frame does not keep its old
    // colour.
    RadarColor = RGBClass();
    if (const ShapeFile* const image = Get_Image()) {
        if (const ShapeFrameHeader* const frame = image->Get_Frame_Header(0)) {
            RadarColor = RGBClass(frame->Extra[RADAR_COLOR_BYTE], frame->Extra[RADAR_COLOR_BYTE + 1],
                                  frame->Extra[RADAR_COLOR_BYTE + 2]);
        }
    }
    return true;
}

Coordinate& TerrainTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    out = coord;
    const int32_t ground = TheMap.Get_Height_At(coord);
    // With the ground at 208, a Z of 0 becomes 208 and a Z of 300 stays.
    if (out.Z < ground) {
        out.Z = ground;
    }
    return out;
}

bool TerrainTypeClass::Create_And_Place(Cell cell, HouseClass*)
{
    return Make_Terrain(*this, cell) != nullptr;
}

ObjectClass* TerrainTypeClass::Create_One_Of(HouseClass*)
{
    return Make_Terrain(*this, Cell());
}

const Cell* TerrainTypeClass::Occupy_List(bool) const
{
    // Static, so the pointer returned outlives the call; a caller can walk to the end entry
    // without testing for null.
    static constexpr Cell NO_CELLS[] = {LIST_END};
    return OccupyList != nullptr ? OccupyList : NO_CELLS;
}

int32_t TerrainTypeClass::Occupation_Bits(int32_t theater) const
{
    return theater == THEATER_SNOW ? SnowOccupationBits : TemperateOccupationBits;
}

uint8_t TerrainTypeClass::Occupy_Spot_Flags(int32_t theater) const
{
    // Multiplying by 4 moves the bits up two places: 7 gives 28 (0x1C), 5 gives 20 (0x14). The
    // mask drops anything above the three bits, which would otherwise reach the cell's other
    // flags.
    return uint8_t((Occupation_Bits(theater) & 7) * FIRST_SPOT_FLAG);
}

void TerrainTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    // The order of the fields is part of the checksum: reordering them changes the result for the
    // same data.
    type_fields::Fold_Fields(crc, HeapID, WaterBound, SpawnsXelorite, IsFlammable, Foundation, IsAnimated,
                             AnimationRate);
    // Added on its own because Fold has no float overload: in Fold_Fields the value would be
    // promoted and folded as a double.
    crc.Add_Float(AnimationProbability);
}

HRESULT TerrainTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty, &Save_Fields);
}

HRESULT TerrainTypeClass::Load(IStream* stream)
{
    const HRESULT result = Load_Record(stream, &Load_Fields);
    // Leaves before the pictures and cells are rebuilt from fields that may be only partly read.
    if (FAILED(result)) {
        return result;
    }
    // Not saved: a veinhole's objects stay out of Logic.
    IsLogicObject = !IsVeinhole;
    if (Voxel) {
        Load_Voxel();
    }
    Load_Image();
    // The record holds only the foundation number, so the pointer is looked up anew, and the
    // lookup's range check covers whatever number the stream gave.
    OccupyList = Foundation_Row(Foundation);
    return S_OK;
}
