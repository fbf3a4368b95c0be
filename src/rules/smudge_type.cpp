/*
 * Defines the kinds of crater and scorch mark, from their rules keys to the marks on the map.
 * Create_Scorch and Create_Crater pick a random type that passes Can_Place_Here and ask for a
 * smudge object through SmudgeRows. Place writes the type's HeapID and a piece number into the
 * covered cells, and Draw_It turns a piece number back into the position of the whole mark.
 * Placing and drawing must therefore agree on how pieces are numbered.
 */
#include "rules/smudge_type.h"

#include <algorithm>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "objects/core/save_stream.h"
#include "scenario/scenario.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<SmudgeTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<SmudgeTypeClass*>* Registry = &SmudgeTypeHeap;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t SmudgeTypeClass::*HeapField = &SmudgeTypeClass::HeapID;
};

namespace {

using Registry = TypeRegistry<SmudgeTypeClass>;
using S = SmudgeTypeClass;

// What the cell drawing passes for every mark.
constexpr int32_t SMUDGE_DRAW_FLAGS = 0xE00;

constexpr TypeKey SmudgeKeys[] = {
    Plain_Key<&S::Crater>("Crater"),
    Plain_Key<&S::Burn>("Burn"),
    Plain_Key<&S::Width>("Width"),
    Plain_Key<&S::Height>("Height"),
};

// Saving and loading both run this one list, so the fields are read in the order they were
// written. Adding, removing or moving a line changes the saved record.
template <class Stream, class Smudge>
void Transfer_Fields(Stream& stream, Smudge& s)
{
    Transfer(stream, s.HeapID);
    Transfer(stream, s.Width);
    Transfer(stream, s.Height);
    Transfer(stream, s.Crater);
    Transfer(stream, s.Burn);
}

// The cast down holds because only SmudgeTypeClass::Save passes this function to Save_Record;
// Load_Fields relies on Load in the same way.
void Save_Fields(SaveStream& out, ObjectTypeClass& type)
{
    Transfer_Fields(out, static_cast<const S&>(type));
}

void Load_Fields(LoadStream& in, ObjectTypeClass& type)
{
    Transfer_Fields(in, static_cast<S&>(type));
}

// No covered cell past this distance from the origin can be in the map.
constexpr int32_t GRID_SPAN = 512;

// A tile index outside the theater's list stands for its first tile type.
bool Tile_Is_Morphable(int32_t index)
{
    // With an empty list even the fallback index 0 would name nothing.
    if (IsoTileTypes.Count() == 0) {
        return false;
    }
    if (index < 0 || index >= IsoTileTypes.Count()) {
        index = 0;
    }
    return IsoTileTypes[index] != nullptr && IsoTileTypes[index]->Morphable;
}

ObjectClass* Make_Smudge(SmudgeTypeClass& type, const Coordinate& coord)
{
    return SmudgeRows.Make_Smudge != nullptr ? SmudgeRows.Make_Smudge(type, coord, nullptr) : nullptr;
}

// Create_Scorch and Create_Crater over the type flag that makes a candidate.
void Create_Mark(bool SmudgeTypeClass::*kind, const Coordinate& coord, int32_t a, int32_t b, bool big)
{
    // A cell is 256 coordinate units wide, so X = 1000 falls in cell 3. Cell (0, 0) counts as no
    // place and gets no mark.
    const Cell cell(coord.X / 256, coord.Y / 256);
    if (cell == Cell()) {
        return;
    }
    std::vector<SmudgeTypeClass*> placeable;
    for (int32_t i = 0; i < SmudgeTypeHeap.Count(); ++i) {
        SmudgeTypeClass* const type = SmudgeTypeHeap[i];
        // `big` also serves as allow_buildings: a big mark may cover cells with a building, a
        // small one may not.
        if (type->*kind && type->Can_Place_Here(cell, big)) {
            placeable.push_back(type);
        }
    }
    std::vector<SmudgeTypeClass*> sized;
    for (SmudgeTypeClass* type : placeable) {
        const bool single = type->Width == 1 && type->Height == 1;
        // The conditional binds looser than ||, so the a and b test belongs to small marks only.
        // With a = 61 and b = 51 every placeable type qualifies; with a = 60 only one-cell types
        // do. For a big mark a 3 by 1 type does not qualify, as both sides must exceed 1.
        if (big ? type->Width > 1 && type->Height > 1 : single || (a > 60 && b > 50)) {
            sized.push_back(type);
        }
    }
    const std::vector<SmudgeTypeClass*>& pool = sized.empty() ? placeable : sized;
    // Leaving on an empty pool keeps the upper bound of the random pick from becoming -1.
    if (pool.empty() || Scen == nullptr) {
        return;
    }
    const int32_t pick = Scen->RandomNumber(0, int32_t(pool.size()) - 1);
    // The mark gets the coordinate as given, not the centre of the cell that was tested.
    Make_Smudge(*pool[size_t(pick)], coord);
}

}  // namespace

SmudgeTypeRows SmudgeRows;

std::vector<RowOwner> Smudge_Type_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, SmudgeRows, Make_Smudge,
                     "Overlays, walls, resource cells, smudges, crates on the map, cell set-up pass");
    return missing;
}

SmudgeTypeClass::SmudgeTypeClass(const char* name)
    : ObjectTypeClass(name)
    , HeapID(-1)
    , Width(1)
    , Height(1)
    , Crater(false)
    , Burn(false)
{
    RadarInvisible = true;
    Selectable = false;
    LegalTarget = false;
    Insignificant = true;
    Immune = true;
    CellMarkingFlag = false;
    Registry::Enter(this);
}

SmudgeTypeClass::~SmudgeTypeClass()
{
    Registry::Leave(this);
}

SmudgeTypeClass* SmudgeTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t SmudgeTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

const char* SmudgeTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> SmudgeTypeClass::Keys()
{
    return SmudgeKeys;
}

void SmudgeTypeClass::Init(int32_t theater)
{
    const TheaterRecord* const record = Theater_Record(theater);
    if (record == nullptr) {
        return;
    }
    for (int32_t i = 0; i < SmudgeTypeHeap.Count(); ++i) {
        SmudgeTypeClass* const type = SmudgeTypeHeap[i];
        // Types without the Theater flag keep the picture they have, whatever the theater.
        if (!type->Theater) {
            continue;
        }
        type->Fetch_Theater_Image(record->Suffix);
    }
}

void SmudgeTypeClass::Create_Scorch(const Coordinate& coord, int32_t a, int32_t b, bool big)
{
    Create_Mark(&SmudgeTypeClass::Burn, coord, a, b, big);
}

void SmudgeTypeClass::Create_Crater(const Coordinate& coord, int32_t a, int32_t b, bool big)
{
    Create_Mark(&SmudgeTypeClass::Crater, coord, a, b, big);
}

bool SmudgeTypeClass::Create_And_Place(Cell cell, HouseClass*)
{
    // Half a cell is added to reach the centre: cell X 3 gives 3 * 256 + 128 = 896.
    return Make_Smudge(*this, Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0)) != nullptr;
}

ObjectClass* SmudgeTypeClass::Create_One_Of(HouseClass*)
{
    return Make_Smudge(*this, Coordinate());
}

bool SmudgeTypeClass::Read_INI(GameINIClass& ini)
{
    if (!Read_Object_INI(ini, false)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, SmudgeKeys);
    Load_Image();
    return true;
}

bool SmudgeTypeClass::Can_Place_Here(const Cell& cell, bool allow_buildings) const
{
    // A covered cell past the grid fails the map test all the same.
    const int32_t height = std::min(Height, GRID_SPAN);
    const int32_t width = std::min(Width, GRID_SPAN);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Cell covered(cell.X + x, cell.Y + y);
            // This test comes before the look-up, which answers a shared null cell for places
            // outside the map.
            if (!TheMap.In_Map(covered)) {
                return false;
            }
            const CellClass* const record = TheMap[covered];
            // An index of -1 means the cell has no smudge or overlay, so marks never stack and
            // never lie under an overlay.
            if (record->SlopeType != 0 || record->SmudgeTypeIndex != -1 || record->OverlayTypeIndex != -1) {
                return false;
            }
            if (!allow_buildings && record->Cell_Building() != nullptr) {
                return false;
            }
            if (!Tile_Is_Morphable(record->IsoTileTypeIndex)) {
                return false;
            }
        }
    }
    return true;
}

void SmudgeTypeClass::Place(const Cell& cell) const
{
    // Only offsets that land on the grid can land in the map.
    const int32_t y_end = std::min(Height, GRID_SPAN - cell.Y);
    // Together with the loop starts, this clips the mark to cells 0 to 511 on each axis. For a
    // type 4 wide, an origin at X = 510 leaves x = 0 and 1, and one at X = -2 leaves x = 2 and 3.
    const int32_t x_end = std::min(Width, GRID_SPAN - cell.X);
    for (int32_t y = std::max(0, -int32_t(cell.Y)); y < y_end; ++y) {
        for (int32_t x = std::max(0, -int32_t(cell.X)); x < x_end; ++x) {
            const Cell covered(cell.X + x, cell.Y + y);
            // Outside the map the look-up answers the shared null cell,
            // which must keep no mark.
            if (!TheMap.In_Map(covered)) {
                continue;
            }
            CellClass* const record = TheMap[covered];
            record->SmudgeTypeIndex = HeapID;
            // The piece counts along the full Width even where the mark is clipped, since Draw_It
            // divides by that same Width. In a type 3 wide, y = 1 and x = 2 give piece 5. The
            // product is taken in 64 bits so that a huge Width cannot overflow, and only then cut
            // to 8 bits.
            record->SmudgeData = uint8_t(int64_t(y) * Width + x);
            record->Redraw_Cell();
        }
    }
}

void SmudgeTypeClass::Draw_It(const Point2D& point, const TRect<int>& window, int32_t piece, int32_t height,
                              const Cell& cell)
{
    const ShapeFile* const image = Get_Image();
    if (image == nullptr) {
        return;
    }
    Point2D at = point;
    if (piece != 0) {
        // A width made smaller by a later rules pass leaves no place for
        // pieces past the origin.
        if (Width < 1) {
            return;
        }
        // Walks back from the drawn cell to the origin cell, so each piece leads to the same
        // anchor for the whole picture. One column moves the point 30 pixels left and 15 up, one
        // row 30 right and 15 up. Piece 5 of a type 3 wide is row 1, column 2: X changes by -30
        // and Y by -45.
        const int32_t row = piece / Width;
        const int32_t column = piece % Width;
        at.X += (60 * (row - column)) / 2;
        at.Y -= 15 * (row + column);
    }
    CellClass* const record = TheMap[cell];
    if (record == nullptr) {
        return;
    }
    // Light converter and intensity come from the cell being drawn, not from the origin cell.
    Draw_Shape_Frame(DrawingSurface, record->LightConvert, image, 0, &at, &window, ShapeFlags(SMUDGE_DRAW_FLAGS),
                     nullptr, -1 - Tactical::Z_To_Pixels(height), 0, record->DrawIntensity, nullptr, 0, 0, 0);
}

void SmudgeTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    // Starts from AbstractTypeClass directly, passing over the ObjectTypeClass level, and then
    // adds the fields declared here.
    AbstractTypeClass::Compute_CRC(crc);
    type_fields::Fold_Fields(crc, HeapID, Crater, Burn, Width, Height);
}

HRESULT SmudgeTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty, &Save_Fields);
}

HRESULT SmudgeTypeClass::Load(IStream* stream)
{
    const HRESULT result = Load_Record(stream, &Load_Fields);
    if (FAILED(result)) {
        return result;
    }
    // Transfer_Fields moves no picture, so it is loaded again once the record has been read
    // without failure.
    Load_Image();
    return S_OK;
}
