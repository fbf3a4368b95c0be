/*
 * Builds, saves, loads and queries one map cell. Saving, measuring and loading the record all walk
 * the same list, Cell_Record_Fields, with different visitors, so the field order has a single
 * source. Save gathers the fields in memory and writes them at once, then the fogged list; Load
 * reads that block back, checks it and puts the cell into TheMap. Tag counts and light release go
 * through optional functions in MapRows, and the coordinate methods take their ground height from
 * Height_At.
 */
#include "map/cell.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "foundation/byte_order.h"
#include "foundation/map_constants.h"
#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "map/cell_fields.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/rad_site.h"
#include "rules/building_type.h"
#include "scenario/tag.h"

namespace {

// Height_At's planes: h = A * x * k + B * y * k + C + D, clamped to 0..M,
// with k the rise of one lepton of run. Row 0 (flat) is never read.
struct SlopePlane {
    // Levels gained per cell of run along X, as B is along Y: 1 climbs, -1 falls, 0 ignores the
    // axis.
    double A;
    double B;
    // Height at the cell's origin corner before D and the clamp; -H keeps the ground at 0 until x
    // + y passes 256.
    double C;
    double M;
    double D;
};
constexpr double H = LevelHeight;
constexpr double RISE = H / 256;
constexpr SlopePlane SlopePlanes[CellClass::LAST_SLOPE + 1] = {
    {0, 0, 0, 0, 0},
    // Ramps rising one level along an axis.
    {1, 0, 0, H, 0}, {0, 1, 0, H, 0}, {-1, 0, H, H, 0}, {0, -1, H, H, 0},
    // One corner raised.
    {1, 1, -H, H, 0}, {-1, 1, 0, H, 0}, {-1, -1, H, H, 0}, {1, -1, 0, H, 0},
    // One corner of a raised cell lowered.
    {1, 1, 0, H, 0}, {-1, 1, H, H, 0}, {-1, -1, 2 * H, H, 0}, {1, -1, H, H, 0},
    // Steep corners rising two levels.
    {1, 1, 0, 2 * H, 0}, {-1, 1, H, 2 * H, 0}, {-1, -1, 2 * H, 2 * H, 0}, {1, -1, H, 2 * H, 0},
    // Flat at half a level.
    {0, 0, 0, H / 2, H / 2}, {0, 0, H, H / 2, -H / 2}, {0, 0, 0, H / 2, H / 2}, {0, 0, H, H / 2, -H / 2},
};

// The most bytes of a record's fields gathered in one block.
constexpr uint32_t RECORD_BLOCK = 1024;

// Where saved fields go: a SaveStream, or a RecordBytes gathering them.
template <class Out>
void Write_Field(Out& out, double value)
{
    out.Write(std::bit_cast<uint64_t>(value));
}
template <class Out>
void Write_Field(Out& out, const Cell& cell)
{
    out.Write(cell.X);
    out.Write(cell.Y);
}
template <class Out>
void Write_Field(Out& out, const TRect<int32_t>& rect)
{
    out.Write(rect.X);
    out.Write(rect.Y);
    out.Write(rect.Width);
    out.Write(rect.Height);
}
template <class Out, class T>
void Write_Field(Out& out, T* const& object)
{
    out.Write_Pointer(object);
}
template <class Out, SavedValue T>
void Write_Field(Out& out, const T& value)
{
    out.Write(value);
}
// No element count is written, because the length belongs to the type; resizing an array changes
// the record's layout.
template <class Out, SavedValue T, size_t N>
void Write_Field(Out& out, const T (&values)[N])
{
    for (const T& value : values) {
        out.Write(value);
    }
}

// Saved values laid out as SaveStream writes them (little-endian at the
// width of their type, pointers as 32-bit save keys), into a block of
// memory. A record that does not fit is marked Overflow.
class RecordBytes {
public:
    template <SavedValue T>
    void Write(T value)
    {
        // Negative values are sign-extended to 64 bits, but only the low sizeof(T) bytes are
        // stored: an int16_t of -1 becomes FF FF.
        uint64_t raw = 0;
        if constexpr (std::is_enum_v<T>) {
            raw = static_cast<uint64_t>(static_cast<std::underlying_type_t<T>>(value));
        } else {
            raw = static_cast<uint64_t>(value);
        }
        // A value that does not fit is dropped while later, smaller ones may still be stored, so
        // once Overflow is set the whole of Data is unusable.
        if (Size + sizeof(T) > sizeof(Data)) {
            Overflow = true;
            return;
        }
        uint8_t bytes[8];
        Write_LE64(bytes, raw);
        std::memcpy(Data + Size, bytes, sizeof(T));
        Size += sizeof(T);
    }
    void Write_Pointer(const void* object) { Write(SwizzleManager.Save_Key(object)); }

    uint8_t Data[RECORD_BLOCK];
    uint32_t Size = 0;
    bool Overflow = false;
};

// The fields of a cell's record after the common part, up to its fogged
// list.
template <class Out>
void Write_Record_Fields(const CellClass& cell, Out& out)
{
    Cell_Record_Fields([&cell, &out](auto member) {
        // The mark is no member but a place in the field order, telling Load whether a list
        // follows the block.
        if constexpr (std::is_same_v<decltype(member), FoggedListMark>) {
            out.Write(uint32_t(cell.FoggedObjects != nullptr ? 1 : 0));
        } else {
            Write_Field(out, cell.*member);
        }
    });
}

// A list that exists but is empty still writes its count of 0, to match the mark of 1; without it
// Load would take the next bytes of the stream for the count.
void Write_Fogged_List(const CellClass& cell, SaveStream& out)
{
    if (cell.FoggedObjects != nullptr) {
        out.Write(cell.FoggedObjects->Count());
        for (int32_t i = 0; i < cell.FoggedObjects->Count(); ++i) {
            out.Write_Pointer((*cell.FoggedObjects)[i]);
        }
    }
}

// The bytes of the fields Write_Record_Fields writes: each value at the
// width of its type, each pointer 4.
class RecordSize {
public:
    template <SavedValue T>
    void Write(T)
    {
        Size += sizeof(T);
    }
    void Write_Pointer(const void*) { Size += 4; }

    uint32_t Size = 0;
};

// Each branch has to count exactly what the matching Write_Field overload writes, or Load takes
// the wrong number of bytes and reads whatever follows out of step.
uint32_t Record_Field_Bytes()
{
    RecordSize size;
    // Used only inside decltype, which does not evaluate its operand, so the null pointer is never
    // followed.
    const CellClass* const none = nullptr;
    Cell_Record_Fields([&size, none](auto member) {
        if constexpr (std::is_same_v<decltype(member), FoggedListMark>) {
            size.Write(uint32_t(0));
        } else {
            using Field = std::remove_cvref_t<decltype(none->*member)>;
            if constexpr (std::is_same_v<Field, double>) {
                size.Write(uint64_t(0));
            } else if constexpr (std::is_same_v<Field, Cell>) {
                size.Size += 2 * sizeof(Cell{}.X);
            } else if constexpr (std::is_same_v<Field, TRect<int32_t>>) {
                size.Size += 4 * sizeof(int32_t);
            } else if constexpr (std::is_pointer_v<Field>) {
                size.Write_Pointer(nullptr);
            } else {
                // Arrays are counted whole: 24 counters of int16_t make 48 bytes.
                size.Size += sizeof(Field);
            }
        }
    });
    return size.Size;
}

// Reads the values of a block LoadStream has read whole, as LoadStream reads
// them from the stream; save keys go to the swizzle manager through it. After
// a failed read of the block every value stays as it was.
class RecordReader {
public:
    // Copies nothing, so the stream and the block must outlive the reader. At is not compared with
    // a length; the block has to hold every value that will be read.
    RecordReader(LoadStream& in, const uint8_t* block)
        : In(in)
        , Block(block)
    {
    }

    template <SavedValue T>
    void Read(T& value)
    {
        // After a failed read the block may not have been filled in, so nothing is decoded from
        // it.
        if (FAILED(In.Result())) {
            return;
        }
        uint8_t bytes[8] = {};
        std::memcpy(bytes, Block + At, sizeof(T));
        At += sizeof(T);
        value = Saved_Value<T>(Read_LE64(bytes));
    }
    template <class T>
    void Read_Pointer(T*& field)
    {
        int32_t key = 0;
        Read(key);
        if (SUCCEEDED(In.Result())) {
            In.Read_Pointer_Key(key, field);
        }
    }

private:
    LoadStream& In;
    const uint8_t* Block;
    uint32_t At = 0;
};

template <class In>
void Read_Field(In& in, double& value)
{
    // Starts from the present value, because a failed Read leaves bits alone and the field then
    // comes back unchanged.
    uint64_t bits = std::bit_cast<uint64_t>(value);
    in.Read(bits);
    value = std::bit_cast<double>(bits);
}
template <class In>
void Read_Field(In& in, Cell& cell)
{
    in.Read(cell.X);
    in.Read(cell.Y);
}
template <class In>
void Read_Field(In& in, TRect<int32_t>& rect)
{
    in.Read(rect.X);
    in.Read(rect.Y);
    in.Read(rect.Width);
    in.Read(rect.Height);
}
template <class In, class T>
void Read_Field(In& in, T*& object)
{
    in.Read_Pointer(object);
}
template <class In, SavedValue T>
void Read_Field(In& in, T& value)
{
    in.Read(value);
}
template <class In, SavedValue T, size_t N>
void Read_Field(In& in, T (&values)[N])
{
    for (T& value : values) {
        in.Read(value);
    }
}

// Where a loaded cell may stand: inside the array, and on the diamond once
// the map has one.
bool Loadable_Position(const Cell& cell)
{
    if (cell.X < 0 || cell.X >= MapClass::GRID_SIDE || cell.Y < 0 || cell.Y >= MapClass::GRID_SIDE) {
        return false;
    }
    return !TheMap.MapRect.Is_Valid() || TheMap.In_Map(cell);
}

// The tag's count of the objects and cells that carry it.
void Count_Tag(TagClass* tag, int32_t change)
{
    if (MapRows.Count_Tag != nullptr) {
        MapRows.Count_Tag(*tag, change);
    }
}

}  // namespace

CellClass::CellClass()
{
    Create_ID();
}

CellClass::CellClass(const NoInitClass& marker)
    : AbstractClass(marker)
{
}

CellClass::~CellClass()
{
    delete FoggedObjects;
    FoggedObjects = nullptr;
    if (PixelFX != nullptr && MapRows.Delete_Pixel_FX != nullptr) {
        MapRows.Delete_Pixel_FX(PixelFX);
    }
    PixelFX = nullptr;
    FirstObject = nullptr;
    // A cell still at the default position releases nothing. For a placed cell the converter is
    // released only while a game is active; otherwise just the pointer is dropped.
    if (MapCoords != Cell() && LightConvert != nullptr) {
        if (GameActive && MapRows.Release_Light != nullptr) {
            MapRows.Release_Light(LightConvert);
        }
        LightConvert = nullptr;
    }
}

HRESULT CellClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    RecordBytes bytes;
    Write_Record_Fields(*this, bytes);
    // None of the gathered bytes has reached the stream yet, so the fields can be written again
    // from the first without duplicates.
    if (bytes.Overflow) {
        Write_Record_Fields(*this, out);
    } else {
        out.Write_Bytes(bytes.Data, bytes.Size);
    }
    Write_Fogged_List(*this, out);
    return out.Result();
}

HRESULT CellClass::Save_Gathered(IStream* stream)
{
    return Save(stream, 0);
}

// Shares the field list and the Write_Field overloads with Save, so a field added to the list
// reaches both.
HRESULT CellClass::Save_Field_By_Field(IStream* stream)
{
    SaveStream out(stream);
    Save_Common(out, false);
    Write_Record_Fields(*this, out);
    Write_Fogged_List(*this, out);
    return out.Result();
}

// Fields are overwritten before they are checked. After a failure the map still has the cell it
// had, but this object may already hold values from the record.
HRESULT CellClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Common(in);
    if (FAILED(result)) {
        return result;
    }
    uint32_t fogged = 0;
    static const uint32_t field_bytes = Record_Field_Bytes();
    uint8_t block[RECORD_BLOCK];
    // The block is a fixed buffer, so the field list must stay within RECORD_BLOCK bytes for any
    // cell to load.
    if (field_bytes > RECORD_BLOCK) {
        return E_FAIL;
    }
    in.Read_Bytes(block, field_bytes);
    RecordReader from(in, block);
    Cell_Record_Fields([this, &from, &fogged](auto member) {
        if constexpr (std::is_same_v<decltype(member), FoggedListMark>) {
            from.Read(fogged);
        } else {
            Read_Field(from, this->*member);
        }
    });
    if (FAILED(in.Result())) {
        return in.Result();
    }
    // MapCoords is about to pick a slot in the map and SlopeType indexes a table of 21 rows, so
    // both are checked first: slope 20 passes, 21 fails.
    if (!Loadable_Position(MapCoords) || SlopeType > LAST_SLOPE) {
        return E_FAIL;
    }
    // These five are not in the record, so they return to their defaults instead of keeping the
    // object's former state.
    LightConvert = nullptr;
    PassabilityClass = 0;
    PixelFX = nullptr;
    DirtyFrame = -1;
    NeedsRedraw = 0;

    delete FoggedObjects;
    FoggedObjects = nullptr;
    if (fogged != 0) {
        auto* list = new TypeList<FoggedObjectClass*>(NoInitClass());
        // The list joins the cell only when read in full; on failure it is deleted and
        // FoggedObjects stays null.
        if (FAILED(in.Read(*list, MAX_FOGGED))) {
            delete list;
            return in.Result();
        }
        FoggedObjects = list;
    }

    // The cell replaces whatever stands at its place in the map.
    CellClass** const slot = TheMap.Cell_Slot(MapCoords);
    if (slot == nullptr) {
        return E_FAIL;
    }
    // The slot may already hold this very cell, and deleting it would destroy the object being
    // loaded.
    if (*slot != nullptr && *slot != this) {
        delete *slot;
    }
    *slot = this;

    // The data byte belongs to the overlay and goes with it: index 179 with data 5 loads as -1
    // with data 0.
    for (const int32_t dropped : DROPPED_OVERLAYS) {
        if (OverlayTypeIndex == dropped) {
            OverlayTypeIndex = -1;
            OverlayData = 0;
        }
    }
    return S_OK;
}

void CellClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr) {
        return;
    }
    if (AttachedTag == target) {
        Count_Tag(AttachedTag, -1);
        AttachedTag = nullptr;
        TheMap.TaggedCells.Delete_Item(MapCoords);
    }
    if (BridgeOwnerCell == target) {
        BridgeOwnerCell = nullptr;
    }
    // The list stays allocated when its last entry goes, so such a cell saves a mark of 1 and a
    // count of 0.
    if (FoggedObjects != nullptr && target->Get_RTTI() == RTTI_FOGGEDOBJECT) {
        FoggedObjects->Delete(dynamic_cast<FoggedObjectClass*>(target));
    }
}

Coordinate CellClass::Center_Coord() const
{
    // Cell (2, 3) gives X 640 and Y 896. Z can start at 0, as Height_At reads only X and Y.
    Coordinate centre(MapCoords.X * 256 + 128, MapCoords.Y * 256 + 128, 0);
    centre.Z = Height_At(centre);
    return centre;
}

Coordinate CellClass::Render_Coord() const
{
    Coordinate coord = Center_Coord();
    if ((Flags2 & CELL2_BRIDGE_DECK) != 0) {
        coord.Z += BridgeHeight;
    }
    return coord;
}

CellClass* CellClass::Adjacent_Cell(int32_t direction)
{
    if (direction < 0 || direction > 7) {
        return this;
    }
    Cell cell = MapCoords;
    cell += AdjacentCellOffsets[direction];
    return TheMap[cell];
}

void CellClass::Set_Tag(TagClass* tag)
{
    // Counting the old tag down before the new one up leaves the count unchanged when the cell is
    // given the tag it already has.
    if (AttachedTag != nullptr) {
        Count_Tag(AttachedTag, -1);
    }
    AttachedTag = tag;
    if (tag != nullptr) {
        TheMap.TaggedCells.Add(MapCoords);
        Count_Tag(tag, 1);
    }
}

int32_t CellClass::Has_Bridge_Deck() const
{
    return (Flags2 & CELL2_BRIDGE_DECK) != 0 ? 1 : 0;
}

int32_t CellClass::Height_At(const Coordinate& coord) const
{
    const int32_t base = static_cast<int32_t>(Level * H + 0.5);
    if (SlopeType == 0 || SlopeType > LAST_SLOPE) {
        return base;
    }
    const SlopePlane& plane = SlopePlanes[SlopeType];
    // The low 8 bits are the position inside a cell, so X 640 gives 128; nothing checks that the
    // point lies in this cell.
    const double x = coord.X & 0xFF;
    const double y = coord.Y & 0xFF;
    // Slope 1 at x = 128 gives H / 2. Slope 5 gives -H / 2 at x = y = 64, which becomes 0 below,
    // and H / 2 at x = y = 192.
    double h = plane.A * x * RISE + plane.B * y * RISE + plane.C + plane.D;
    if (h < 0) {
        h = 0;
    } else if (h > plane.M) {
        // The cap forms the flat part of a slope: slope 9 at x = y = 192 reaches 1.5 * H and is
        // cut to H.
        h = plane.M;
    }
    return static_cast<int32_t>(base + h);
}

int32_t CellClass::Effective_Level() const
{
    // Level 2 with the flag gives 6. This flag is not the CELL2_BRIDGE_DECK that Render_Coord and
    // Has_Bridge_Deck test.
    return Level + ((Flags2 & CELL2_BRIDGE_LEVEL) != 0 ? 4 : 0);
}

bool CellClass::Set_Jumpjet(FootClass* unit)
{
    // Null clears the claim whoever holds it, so the caller must know the claim is its own to give
    // up.
    if (unit == nullptr) {
        Jumpjet = nullptr;
        return true;
    }
    if (Jumpjet != nullptr && Jumpjet != unit) {
        return false;
    }
    Jumpjet = unit;
    return true;
}
