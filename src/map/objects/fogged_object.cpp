/*
 * Keeps a picture of what a cell last showed and draws it from there. A constructor fills in the
 * image, measures its rectangle in map pixels and enters it in two global lists: FoggedObjects for
 * walks over the images, and FoggedDrawList, which holds them by drawing key. Draw_All sorts that
 * list when needed, turns each visible image's rectangle into screen pixels at the current scroll,
 * and draws those that meet the window. Coord and Kind must be set before an image joins the draw
 * list and must stay unchanged while it is there, since the key comes from them. Hooks in
 * FoggedRows reach the other game parts and are tested for null before each call.
 */
#include "map/objects/fogged_object.h"

#include <algorithm>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/crc.h"
#include "foundation/map_constants.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"
#include "rules/terrain_type.h"
#include "ui/options.h"

DynamicVectorClass<FoggedObjectClass*> FoggedObjects;
FoggedDrawListClass FoggedDrawList;
FoggedObjectStepRows FoggedRows;

namespace {

constexpr Cell OCCUPY_END{0x7FFF, 0x7FFF};

// Drawing flags of the images.
constexpr int32_t SMUDGE_FLAGS = 0x0E00;
constexpr int32_t TERRAIN_FLAGS = 0x4E00;
constexpr int32_t TERRAIN_SHADOW_FLAGS = 0x4601;
constexpr int32_t BUILDING_FLAGS = 0x4E00;
constexpr int32_t BUILDING_SHADOW_FLAGS = 0x4E01;
constexpr int32_t ANIMATION_FLAGS = 0x2E00;

// The view's scroll offset, which turns client pixels into map pixels.
Point2D Scroll_Offset()
{
    // Without a view the scroll counts as zero, so the callers need no test of their own.
    return TacticalMap != nullptr ? TacticalMap->TopLeft : Point2D();
}

// A map-pixel rectangle on the screen.
TRect<int32_t> To_Screen(const TRect<int32_t>& bounds)
{
    // The scroll is read at each call, so stored map-pixel bounds stay right when the view moves.
    // Bounds at X 1170 with a scroll of 1000 and TacticalRect.X 0 land at screen X 170.
    const Point2D scroll = Scroll_Offset();
    return TRect<int32_t>(bounds.X - scroll.X + TacticalRect.X, bounds.Y - scroll.Y + TacticalRect.Y, bounds.Width,
                          bounds.Height);
}

// The screen point of a coordinate; false without a view.
bool Screen_Point(const Coordinate& coord, Point2D& out)
{
    if (TacticalMap == nullptr) {
        return false;
    }
    TacticalMap->Coord_To_Client(coord, out);
    out.X += TacticalRect.X;
    out.Y += TacticalRect.Y;
    return true;
}

// The drawing point of a cell: the top-left corner of its diamond box at
// height 0, in client pixels; false without a view.
bool Cell_Draw_Point(const Cell& cell, Point2D& out)
{
    if (TacticalMap == nullptr) {
        return false;
    }
    // The product is the cell's corner, not its centre: cell (10, 5) gives (2560, 1280). That
    // corner is the top tip of the diamond, and 30 pixels to the left is the edge of its 60-pixel
    // box.
    TacticalMap->Coord_To_Client(Coordinate(cell.X * 256, cell.Y * 256, 0), out);
    out.X -= 30;
    return true;
}

// The smallest rectangle holding both; an empty one adds nothing.
TRect<int32_t> Bounding_Union(const TRect<int32_t>& a, const TRect<int32_t>& b)
{
    // An empty rectangle must not take part in the minimum below, or its corner would stretch the
    // result. Two empty ones give an empty one.
    if (!a.Is_Valid()) {
        return b.Is_Valid() ? b : TRect<int32_t>();
    }
    if (!b.Is_Valid()) {
        return a;
    }
    // For (10, 10, 20, 10) and (25, 5, 10, 10) the edges are 10, 5, 35 and 20, so the result is
    // (10, 5, 25, 15).
    const int32_t left = std::min(a.X, b.X);
    const int32_t top = std::min(a.Y, b.Y);
    const int32_t right = std::max(a.X + a.Width, b.X + b.Width);
    const int32_t bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return TRect<int32_t>(left, top, right - left, bottom - top);
}

// Puts the image's overlay on its cell for the call, then the cell's own
// back.
template <class Use>
void With_Image_Overlay(CellClass& cell, const FoggedObjectClass& image, Use&& use)
{
    // The cell's overlay code reads these two fields, so the image borrows them to be measured or
    // drawn. They are put back by plain assignment after the call: the callback has to return
    // normally and must not count on its own changes to them.
    const int32_t type = cell.OverlayTypeIndex;
    const uint8_t data = cell.OverlayData;
    cell.OverlayTypeIndex = image.OverlayType;
    cell.OverlayData = uint8_t(image.OverlayFrame);
    use();
    cell.OverlayTypeIndex = type;
    cell.OverlayData = data;
}

// A fogged draw record's type: a building, animation or terrain type only.
void* Draw_Record_Type(AbstractClass* object)
{
    // The result ends up in an ObjectTypeClass pointer by way of void*, so each branch converts to
    // that base first. Handing out the derived pointer could store a different address.
    if (auto* building = dynamic_cast<BuildingTypeClass*>(object)) {
        return static_cast<ObjectTypeClass*>(building);
    }
    if (auto* anim = dynamic_cast<AnimTypeClass*>(object)) {
        return static_cast<ObjectTypeClass*>(anim);
    }
    if (auto* terrain = dynamic_cast<TerrainTypeClass*>(object)) {
        return static_cast<ObjectTypeClass*>(terrain);
    }
    return nullptr;
}

void Draw_Image(const ShapeFile* image, int32_t frame, const Point2D& at, const TRect<int32_t>& window,
                int32_t flags, ConvertClass* converter, int32_t height, int32_t intensity)
{
    // A type without a picture is skipped here, so callers may pass Get_Image straight on.
    if (image == nullptr) {
        return;
    }
    const TRect<int> clip(window.X, window.Y, window.Width, window.Height);
    Draw_Shape_Frame(DrawingSurface, converter, image, frame, &at, &clip, ShapeFlags(flags), nullptr, height, 0,
                     intensity, nullptr, 0, 0, 0);
}

}  // namespace

FoggedObjectClass::FoggedObjectClass()
{
    FoggedObjects.Add(this);
}

FoggedObjectClass::FoggedObjectClass(const NoInitClass& marker)
    : AbstractClass(marker)
{
}

FoggedObjectClass::FoggedObjectClass(const Coordinate& coord, int32_t smudge_type, int32_t smudge_frame)
    : Kind(RTTI_SMUDGE)
    , SmudgeType(smudge_type)
    , SmudgeFrame(smudge_frame)
{
    Level = TheMap.Cell_At_Coord(coord)->Level;
    Coord = coord;
    // The height passed in is dropped for the cell's own: with Level 2 the image stands at 2 *
    // LevelHeight.
    Coord.Z = Level * LevelHeight;
    if (TacticalMap != nullptr) {
        Point2D client;
        TacticalMap->Coord_To_Client(Coord, client);
        const Point2D scroll = Scroll_Offset();
        // The box is 60 by 30 pixels, centred on the projected point. A client point of (200, 100)
        // with a scroll of (1000, 500) gives (1170, 585, 60, 30), and Draw_It finds the point
        // again as the middle of the box.
        Bounds = TRect<int32_t>(client.X - 30 + scroll.X, client.Y - 15 + scroll.Y, 60, 30);
    }
    FoggedObjects.Add(this);
    // Comes last because Add computes the key from Coord and Kind at once.
    FoggedDrawList.Add(this);
}

FoggedObjectClass::FoggedObjectClass(const Coordinate& coord, const OverlayTypeClass& overlay, int32_t frame)
    : OverlayType(overlay.ArrayIndex)
    , OverlayFrame(frame)
    , Kind(RTTI_OVERLAY)
{
    CellClass& cell = *TheMap.Cell_At_Coord(coord);
    Level = cell.Level;
    Coord = coord;
    if (TacticalMap != nullptr) {
        TRect<int32_t> rect;
        // The rectangles are asked of the cell while it wears this image's overlay, so OverlayType
        // and OverlayFrame must already be set, as the initializers do.
        With_Image_Overlay(cell, *this,
                           [&] { rect = Bounding_Union(cell.Overlay_Rect(), cell.Overlay_Shadow_Rect()); });
        // Screen pixels to map pixels.
        const Point2D scroll = Scroll_Offset();
        Bounds = TRect<int32_t>(rect.X + scroll.X - TacticalRect.X, rect.Y + scroll.Y - TacticalRect.Y, rect.Width,
                                rect.Height);
    }
    FoggedObjects.Add(this);
    FoggedDrawList.Add(this);
}

FoggedObjectClass::FoggedObjectClass(const TerrainClass& terrain)
    : Kind(RTTI_TERRAIN)
{
    Coord = terrain.Coord;
    Level = TheMap.Cell_At_Coord(Coord)->Level;
    if (TacticalMap != nullptr) {
        const TRect<int32_t> rect = terrain.Get_Image_Rect();
        const Point2D scroll = Scroll_Offset();
        // This rectangle is taken as client pixels, so only the scroll is added; the overlay form
        // also subtracts the origin of TacticalRect.
        Bounds = TRect<int32_t>(rect.X + scroll.X, rect.Y + scroll.Y, rect.Width, rect.Height);
    }
    DrawRecord record;
    // Frame keeps its default of 0, which Draw_It later reads back from this first record.
    record.Type = terrain.Class;
    DrawRecords.Add(record);
    FoggedObjects.Add(this);
    FoggedDrawList.Add(this);
}

FoggedObjectClass::~FoggedObjectClass()
{
    FoggedObjects.Delete_Item(this);
    // The entry is found through Draw_Key, so Coord and Kind must still hold the values they had
    // when the image was added.
    FoggedDrawList.Remove(this);
    // The hook gets the image while its fields are still intact, but when it is already out of
    // both lists.
    if (Kind == RTTI_BUILDING && FoggedRows.Building_Image_Gone != nullptr) {
        FoggedRows.Building_Image_Gone(*this);
    }
    // An image made without a view kept empty bounds and has no area to redraw.
    if (TacticalMap != nullptr && Bounds.Is_Valid()) {
        Tactical::Register_Dirty_Area(To_Screen(Bounds), false);
    }
}

Cell& FoggedObjectClass::Get_Cell(Cell& out) const
{
    // Drops the position within the cell: 2688 / 256 gives 10, the same as 2560 / 256.
    out = Cell(Coord.X / 256, Coord.Y / 256);
    return out;
}

ObjectTypeClass* FoggedObjectClass::First_Type() const
{
    return DrawRecords.Count() > 0 ? DrawRecords[0].Type : nullptr;
}

const Cell* FoggedObjectClass::Building_Occupy_List() const
{
    // A building image without records, or whose type is still null, also gives null;
    // Mark_All_Cells then falls back to the home cell.
    ObjectTypeClass* type = First_Type();
    return Kind == RTTI_BUILDING && type != nullptr ? type->Occupy_List() : nullptr;
}

int32_t FoggedObjectClass::Draw_Key() const
{
    Cell cell;
    Get_Cell(cell);
    // 32-bit arithmetic, wrapping as it goes.
    const uint32_t place = uint32_t(512) * uint32_t(cell.X + cell.Y) + uint32_t(cell.X - cell.Y);
    return int32_t(uint32_t(0x7FFFFFFF) - uint32_t(71) * place - uint32_t(Kind));
}

void FoggedObjectClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    // Only the number of draw records goes in, not their contents; Owner and Visible are left out
    // too. The order of the values is part of the result.
    for (const int32_t value : {OverlayType, OverlayFrame, Kind, Coord.X, Coord.Y, Coord.Z, Bounds.X, Bounds.Y,
                                Bounds.Width, Bounds.Height, Level, SmudgeType, SmudgeFrame, DrawRecords.Count()}) {
        crc.Add_Long(value);
    }
}

HRESULT FoggedObjectClass::Save(IStream* stream, int32_t clear_dirty)
{
    // Load reads the fields in exactly this order, so a change here needs the same change there.
    // Owner and the record types go out as keys, which Load hands to the swizzler.
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write(OverlayType);
    out.Write_Pointer(Owner);
    out.Write(OverlayFrame);
    out.Write(Kind);
    for (const int32_t value : {Coord.X, Coord.Y, Coord.Z, Bounds.X, Bounds.Y, Bounds.Width, Bounds.Height}) {
        out.Write(value);
    }
    out.Write(Level);
    out.Write(SmudgeType);
    out.Write(SmudgeFrame);
    out.Write(Visible);
    out.Write(DrawRecords.Count());
    for (int32_t i = 0; i < DrawRecords.Count(); ++i) {
        const DrawRecord& record = DrawRecords[i];
        out.Write_Pointer(record.Type);
        out.Write(record.Frame);
        out.Write(record.Flag);
        out.Write(record.Extra);
    }
    return out.Result();
}

HRESULT FoggedObjectClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixupMark mark;
    // Every failing exit after this point goes through here, so that fix-ups queued since the mark
    // do not outlive the failed load.
    const auto fail = [&mark](HRESULT result) {
        mark.Undo();
        return result;
    };
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        return fail(result);
    }
    int32_t owner = 0;
    in.Read(OverlayType);
    in.Read(owner);
    in.Read(OverlayFrame);
    in.Read(Kind);
    for (int32_t* value : {&Coord.X, &Coord.Y, &Coord.Z, &Bounds.X, &Bounds.Y, &Bounds.Width, &Bounds.Height}) {
        in.Read(*value);
    }
    in.Read(Level);
    in.Read(SmudgeType);
    in.Read(SmudgeFrame);
    in.Read(Visible);
    // A building and its animations at most: a larger count is a damaged
    // save, refused before anything is made.
    int32_t count = 0;
    in.Read_Count(count, MAX_DRAW_RECORDS);
    // The keys are kept apart from the records because a key is no pointer yet; index i is the
    // same record in both. A negative count is held at 0 before it becomes a size.
    std::vector<int32_t> type_keys(size_t(std::max(count, 0)));
    DynamicVectorClass<DrawRecord> records;
    // Stops at the first failed read, so a short stream does not go on filling records.
    for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
        DrawRecord record;
        in.Read(type_keys[size_t(i)]);
        in.Read(record.Frame);
        in.Read(record.Flag);
        in.Read(record.Extra);
        records.Add(record);
    }
    if (FAILED(in.Result())) {
        return fail(in.Result());
    }
    // The records are copied into the member before any address of them is queued. DrawRecords
    // must not grow until the pointers are resolved, since growing may move the slots the swizzler
    // writes to.
    DrawRecords = records;
    Owner = nullptr;
    // Queued only once the whole record is read, and against the records'
    // final places.
    SwizzleManager.Swizzle(owner, reinterpret_cast<void**>(&Owner),
                           [](AbstractClass* object) -> void* { return dynamic_cast<HouseClass*>(object); });
    for (int32_t i = 0; i < DrawRecords.Count(); ++i) {
        DrawRecords[i].Type = nullptr;
        SwizzleManager.Swizzle(type_keys[size_t(i)], reinterpret_cast<void**>(&DrawRecords[i].Type),
                               Draw_Record_Type);
    }
    // Coord and Kind have been read by now, which the key needs. A failed load never gets this far
    // and adds no entry.
    FoggedDrawList.Add(this);
    return S_OK;
}

void FoggedObjectClass::Mark_All_Cells()
{
    // Only sets the flag and never clears it, so a cell that has lost its image keeps an old mark
    // unless it was reset beforehand.
    for (int32_t i = 0; i < FoggedObjects.Count(); ++i) {
        const FoggedObjectClass* object = FoggedObjects[i];
        Cell home;
        object->Get_Cell(home);
        const Cell* offsets = object->Kind == RTTI_BUILDING ? object->Building_Occupy_List() : nullptr;
        if (offsets == nullptr) {
            if (TheMap.Cell_Exists(home)) {
                TheMap[home]->Flags2 |= CELL2_FOGGED_OBJECTS;
            }
            continue;
        }
        // The offsets count from the home cell: with home (10, 5), the offsets (0, 0) and (1, 0)
        // mark (10, 5) and (11, 5). The end marker must be present, as nothing else stops the
        // walk.
        for (const Cell* offset = offsets; *offset != OCCUPY_END; ++offset) {
            Cell position = home;
            position += *offset;
            // The null cell stands for every missing position.
            if (TheMap.Cell_Exists(position)) {
                TheMap[position]->Flags2 |= CELL2_FOGGED_OBJECTS;
            }
        }
    }
}

void FoggedObjectClass::Draw_All(const TRect<int32_t>& window)
{
    if (MainWindow == nullptr || FoggedDrawList.Count() == 0) {
        return;
    }
    // Adding only appends, so the cost of sorting is paid once here however many images came in
    // since the last frame.
    if (!FoggedDrawList.Is_Sorted()) {
        FoggedDrawList.Sort();
    }
    // Walks by index over the live list: a drawing hook that created or destroyed an image would
    // shift the entries under this loop.
    for (int32_t i = 0; i < FoggedDrawList.Count(); ++i) {
        FoggedObjectClass* object = FoggedDrawList[i].Object;
        if (!object->Visible) {
            continue;
        }
        const TRect<int32_t> screen = To_Screen(object->Bounds);
        if (!Rect_Intersect(window, screen).Is_Valid()) {
            continue;
        }
        object->Draw_It(screen, window);
    }
}

void FoggedObjectClass::Draw_It(const TRect<int32_t>& screen, const TRect<int32_t>& window)
{
    Cell home;
    // Overlays leave early because the cell draws them itself; the other kinds draw a shape with
    // the cell's light and a depth taken from the image's height.
    if (Kind == RTTI_OVERLAY) {
        Point2D at;
        if (FoggedRows.Draw_Overlay != nullptr && Cell_Draw_Point(Get_Cell(home), at)) {
            FoggedRows.Draw_Overlay(*this, at, window);
        }
        return;
    }
    CellClass& cell = *TheMap[Get_Cell(home)];
    // The depth falls as the ground rises. If Coord.Z comes to 15 pixels this is -15, a terrain
    // image uses -19 and its shadow -17.
    const int32_t height = -Tactical::Z_To_Pixels(Coord.Z);
    switch (Kind) {
    case RTTI_SMUDGE: {
        // The default of -1 and a number past the heap both draw nothing.
        if (SmudgeType < 0 || SmudgeType >= SmudgeTypeHeap.Count()) {
            break;
        }
        // Centred where the image was taken.
        const Point2D at(screen.X + screen.Width / 2, screen.Y + screen.Height / 2);
        Draw_Image(SmudgeTypeHeap[SmudgeType]->Get_Image(), SmudgeFrame, at, window, SMUDGE_FLAGS, cell.LightConvert,
                   height, cell.DrawIntensity);
        break;
    }
    case RTTI_TERRAIN: {
        ObjectTypeClass* type = First_Type();
        Point2D at;
        if (type == nullptr || !Screen_Point(Coord, at)) {
            break;
        }
        const ShapeFile* image = type->Get_Image();
        const int32_t frame = DrawRecords[0].Frame;
        Draw_Image(image, frame, at, window, TERRAIN_FLAGS, cell.LightConvert, height - 4, cell.DrawIntensity);
        if (image != nullptr && FoggedRows.Shadows_On != nullptr && FoggedRows.Shadows_On()) {
            // The second half of the shape's frames holds the shadows in the same order: with 6
            // frames, frame 1 has its shadow in frame 4.
            Draw_Image(image, frame + image->Get_Frame_Count() / 2, at, window, TERRAIN_SHADOW_FLAGS,
                       cell.LightConvert, height - 2, cell.DrawIntensity);
        }
        break;
    }
    case RTTI_BUILDING: {
        Point2D at;
        // Steps back half a cell on each axis, so 2688 becomes 2560. The building and its
        // animations all share this one point.
        if (DrawRecords.Count() == 0 || !Screen_Point(Coordinate(Coord.X - 128, Coord.Y - 128, Coord.Z), at)) {
            break;
        }
        const DrawRecord& own = DrawRecords[0];
        if (own.Type != nullptr) {
            const ShapeFile* image = own.Type->Get_Image();
            Draw_Image(image, own.Frame, at, window, BUILDING_FLAGS, cell.LightConvert, height - 2,
                       cell.DrawIntensity);
            if (image != nullptr) {
                Draw_Image(image, own.Frame + image->Get_Frame_Count() / 2, at, window, BUILDING_SHADOW_FLAGS,
                           cell.LightConvert, height - 2, cell.DrawIntensity);
            }
        }
        // Record 0 is the building itself. A later record whose type is null or not an animation
        // fails the cast and is passed over.
        for (int32_t i = 1; i < DrawRecords.Count(); ++i) {
            const DrawRecord& record = DrawRecords[i];
            auto* anim = dynamic_cast<AnimTypeClass*>(record.Type);
            if (anim == nullptr) {
                continue;
            }
            // An animation of detail level 2 is left out at a setting of 1 and drawn at 2. Without
            // the hook all animations are drawn.
            if (FoggedRows.Detail_Level != nullptr && anim->DetailLevel > FoggedRows.Detail_Level()) {
                continue;
            }
            Draw_Image(anim->Get_Image(), record.Frame, at, window, ANIMATION_FLAGS, cell.LightConvert, height,
                       cell.DrawIntensity);
        }
        break;
    }
    default:
        break;
    }
}

void FoggedDrawListClass::Add(FoggedObjectClass* object)
{
    // The key is stored, not recomputed at sorting, so the image has to be complete when it is
    // added.
    Entries.push_back({object->Draw_Key(), object});
    Sorted = false;
}

void FoggedDrawListClass::Sort()
{
    // Stability matters for images of one cell and kind: they keep their order of arrival and do
    // not swap between frames.
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
    Sorted = true;
}

void FoggedDrawListClass::Remove(const FoggedObjectClass* object)
{
    // The binary search below needs sorted entries. Erasing keeps the order, so a run of removals
    // sorts only once.
    if (!Sorted) {
        Sort();
    }
    const int32_t key = object->Draw_Key();
    // The comparison looks at keys alone, so the null object in the probe plays no part. The range
    // may hold several images.
    auto [first, last] = std::equal_range(Entries.begin(), Entries.end(), Entry{key, nullptr},
                                          [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
    // Keys are unique per cell and kind only: the entry must be this one's.
    const auto it = std::find_if(first, last, [object](const Entry& entry) { return entry.Object == object; });
    // An image that was never added is passed over quietly.
    if (it != last) {
        Entries.erase(it);
    }
}

void FoggedDrawListClass::Clear()
{
    // Drops the entries only; the images themselves are not deleted. An empty list counts as
    // sorted.
    Entries.clear();
    Sorted = true;
}

void Fogged_Draw_Overlay(FoggedObjectClass& image, const Point2D& at, const TRect<int32_t>& window)
{
    Cell home;
    CellClass& cell = *TheMap[image.Get_Cell(home)];
    // The cell draws as if it held the remembered overlay, then gets its real one back.
    With_Image_Overlay(cell, image, [&] { cell.Draw_Overlay(at, window); });
}

int32_t Options_Detail_Level()
{
    return Options.DetailLevel;
}

std::vector<RowOwner> Fogged_Missing_Rows()
{
    constexpr const char* OPTIONS = "game options";
    std::vector<RowOwner> missing;
#define FOGGED_ROW(name, owner) LIST_MISSING_ROW(missing, FoggedRows, name, owner)
    // The other hooks start out with a function, so Shadows_On is the one listed here.
    FOGGED_ROW(Shadows_On, OPTIONS)
#undef FOGGED_ROW
    return missing;
}
