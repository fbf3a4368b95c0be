/*
 * Keeps trees and similar terrain objects on the map, from placement through animation, fire and
 * damage to crumbling and removal, and moves them to and from scenario text and saved games.
 * Stage, StageRate and StageTimer drive both the idle animation and the crumbling; AI steps them
 * and the drawing code turns Stage into a frame. A fire is a separate animation: Catch_Fire
 * attaches it, its end arrives through Attached_Anim_Ended, and Fire_Out then decides whether
 * crumbling starts. Place_On_Map and Remove_From_Map must mirror each other, because a placed
 * object is counted in its eight neighbouring cells.
 */
#include "map/objects/terrain.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/random.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "rules/armor_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/terrain_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"

namespace {

// A [Terrain] value is read up to this many characters.
constexpr int32_t ENTRY_LENGTH = 128;
// The first scenario format that numbers cells X + 1000 Y.
constexpr int32_t THOUSAND_FORMAT = 4;
constexpr int32_t OLD_ROW = 128;
constexpr int32_t NEW_ROW = 1000;

// A burning tree's fire stands this high above its centre.
constexpr int32_t FIRE_HEIGHT = 80;
constexpr int32_t FIRE_DEPTH = 20;
// What a destroyed resource tree lets loose.
constexpr int32_t TREE_BLAST = 100;

// Drawing flags of the picture: animated or crumbling, standing, plain.
constexpr uint32_t ANIMATED_FLAGS = 0x2E00;
constexpr uint32_t STANDING_FLAGS = 0x4E00;
constexpr uint32_t RENDER_FLAGS = 0xE00;
constexpr uint32_t RENDER_SHADOW_FLAGS = 0x601;
constexpr int32_t NEUTRAL_LIGHT = 1000;
// Resource trees stand out above the ground they seed.
constexpr int32_t RESOURCE_TREE_LIFT = 16;

constexpr uint8_t SPOT_FLAGS = 0x04 | 0x08 | 0x10;

// One list serves Load and Save, so both sides keep the same order. That order is the layout of
// the saved record: moving, adding or dropping a field makes existing records read wrongly.
template <class Stream, class Terrain>
void Transfer_Fields(Stream& stream, Terrain& t)
{
    for (auto* field : {&t.Stage, &t.StageTimer.Started, &t.StageTimer.Reserved, &t.StageTimer.Duration,
                        &t.StageRate, &t.StageStep}) {
        Transfer(stream, *field);
    }
    Transfer(stream, t.Class);
    Transfer(stream, t.IsOnFire);
    Transfer(stream, t.IsCrumbling);
    Transfer(stream, t.Reserved5);
    Transfer(stream, t.Reserved6);
    Transfer(stream, t.ScreenPoint.X);
    Transfer(stream, t.ScreenPoint.Y);
}

// A [Terrain] key: a non-negative decimal number and nothing after it but
// blanks.
bool Read_Cell_Number(const char* text, int32_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // Where long has 64 bits, ERANGE alone would let through numbers too big for int32_t, hence
    // the INT32_MAX test. A key of "-1" is refused here, "2570x" by the test for trailing text.
    if (end == text || errno == ERANGE || number < 0 || number > INT32_MAX) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    value = int32_t(number);
    return true;
}

int32_t Current_Theater()
{
    return Scen != nullptr ? Scen->Theater : 0;
}

// Null both for an object that is not terrain and for terrain without a type; the free functions
// at the end turn either into 0 or false.
const TerrainTypeClass* Type_Of(const ObjectClass& object)
{
    const auto* const terrain = dynamic_cast<const TerrainClass*>(&object);
    return terrain != nullptr ? terrain->Class : nullptr;
}

Point2D Scroll_Origin()
{
    return TacticalMap != nullptr ? TacticalMap->TopLeft : Point2D();
}

}  // namespace

TerrainClass::TerrainClass()
    : Class(nullptr)
    , IsOnFire(false)
    , IsCrumbling(false)
    , Reserved5(0)
    , Reserved6(0)
{
    Terrains.Add(this);
}

TerrainClass::TerrainClass(TerrainTypeClass* type, const Cell& cell)
    : Class(type)
    , IsOnFire(false)
    , IsCrumbling(false)
    , Reserved5(0)
    , Reserved6(0)
{
    if (type != nullptr) {
        Strength = type->Strength;
    }
    Create_ID();
    Terrains.Add(this);
    // Aims at the cell's centre. A refused placement ends the object's life at once, although the
    // caller of the constructor still receives the object.
    if (cell != Cell() && !Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0)) {
        Un_Init();
    }
    // A rate of 0 means that no animation runs, which is the state in which AI may draw for a new
    // one.
    StageTimer.Start(0);
    StageRate = 0;
}

TerrainClass::~TerrainClass()
{
    Detach_This_From_All(this, true);
    Terrains.Delete(this);
    if (GameActive && Class != nullptr) {
        IsActive = true;
        Remove_From_Map();
    }
    Class = nullptr;
}

HRESULT TerrainClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Record(in, [&] {
        Transfer_Fields(in, *this);
        return in.Result();
    });
    if (FAILED(result)) {
        Class = nullptr;
    }
    return result;
}

HRESULT TerrainClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Transfer_Fields(out, std::as_const(*this));
    return out.Result();
}

void TerrainClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    // Happens when the type itself goes away. From here on AI, drawing, damage and fire stop at
    // their null tests.
    if (target != nullptr && target == static_cast<AbstractClass*>(Class)) {
        Class = nullptr;
    }
}

void TerrainClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    if (Class != nullptr) {
        crc.Add_Long(Class->Get_RTTI());
        crc.Add_Long(Class->Fetch_ID());
    }
    crc.Add_Bool(IsOnFire);
    crc.Add_Bool(IsCrumbling);
    crc.Add_Long(Reserved5);
    crc.Add_Long(Reserved6);
}

void TerrainClass::AI()
{
    ObjectClass::AI();
    if (Class == nullptr || !IsActive) {
        return;
    }
    // Only an idle object draws, and each draw advances the scenario's random sequence. A draw of
    // 2000 becomes 0.002 and starts the animation at a probability of 0.003; 4000 becomes 0.004
    // and does not.
    if (Class->IsAnimated && StageRate == 0 && Scen != nullptr) {
        const int32_t draw = Random_Abs(Scen->RandomNumber, 1000000);
        if (draw * 0.000001 < Class->AnimationProbability) {
            Stage = 0;
            StageRate = Class->AnimationRate;
            StageTimer.Start(StageRate);
        }
    }
    // An idle object's timer was started with 0, so the rate test is what keeps its Stage still.
    // An animation begun just above holds its first stage for StageRate before it steps.
    if (StageTimer.Expired() && StageRate != 0) {
        Stage += StageStep;
        StageTimer.Start(StageRate);
    }
    const ShapeFile* const image = Get_Image();
    const int32_t frames = image != nullptr ? image->Get_Frame_Count() : 0;
    if (IsCrumbling && Stage == frames - 1) {
        Un_Init();
        return;
    }
    // The back half of the image holds shadows, so frames / 2 is the first stage past the
    // pictures: with 22 frames and a step of 1, stages 0 to 10 play and stage 11 rewinds. Clearing
    // the rate makes the object idle again, so the resource spreads once per run of the animation.
    if (Class->SpawnsXelorite && Class->IsAnimated && Stage == frames / 2) {
        Stage = 0;
        StageRate = 0;
        StageTimer.Start(0);
        Get_Cell_Ptr()->Spread_Xelorite(true);
    }
}

ObjectTypeClass* TerrainClass::Get_Type() const
{
    return Class;
}

// Undoes what Place_On_Map did to the neighbours, and frees the cell, before the base call takes
// the object off the map; InLimbo has to be read while it still tells whether the object stood
// there.
bool TerrainClass::Remove_From_Map()
{
    CellClass& cell = *Get_Cell_Ptr();
    if (!InLimbo) {
        for (int32_t direction = 0; direction < 8; ++direction) {
            CellClass& next = *cell.Adjacent_Cell(direction);
            if (next.AdjacentCount > 0) {
                --next.AdjacentCount;
            }
        }
        cell.OccupyFlags &= uint8_t(~OCCUPY_OBJECT);
    }
    const bool removed = ObjectClass::Remove_From_Map();
    // An object that was in limbo changed no cell.
    if (!removed) {
        return false;
    }
    // The cell's attributes are worked out only after the object is gone, and the zones after
    // them, since both depend on what the cell now holds. Scenario set-up leaves the zone and
    // radar updates out.
    cell.Recalc_Attributes(-1);
    if (ScenarioInit == 0) {
        TheMap.Patch_Zone_Passable(cell.MapCoords);
        TheMap.Update_Subzones(cell.MapCoords);
        if (MapRows.Radar_Mark_Cell != nullptr) {
            MapRows.Radar_Mark_Cell(cell.MapCoords);
        }
    }
    return true;
}

bool TerrainClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    if (!ObjectClass::Place_On_Map(coord, facing)) {
        return false;
    }
    CellClass& cell = *Get_Cell_Ptr();
    // The neighbours are counted only once the base has accepted the place, so a refusal leaves
    // them alone. An object at (10, 20) raises the count of the eight cells around it, not its
    // own.
    for (int32_t direction = 0; direction < 8; ++direction) {
        ++cell.Adjacent_Cell(direction)->AdjacentCount;
    }
    if (TacticalMap != nullptr) {
        Point2D point;
        TacticalMap->Coord_To_Client(Docking_Coord(), point);
        // Stores a point that scrolling does not change: client X 300 with the view's corner at
        // 1000 gives 1300. Get_Image_Rect subtracts the corner of the moment, so after a scroll to
        // 1100 the object is found at 200.
        ScreenPoint = point + Scroll_Origin();
    }
    if (Class != nullptr && Class->SpawnsXelorite) {
        CellClass& under = *TheMap.Cell_At_Coord(Coord);
        under.OverlayTypeIndex = -1;
        under.OverlayData = 0;
    }
    return true;
}

void TerrainClass::Set_Occupy_Bit(const Coordinate& coord)
{
    if (Class != nullptr) {
        TheMap.Cell_At_Coord(coord)->OccupyFlags |= Class->Occupy_Spot_Flags(Current_Theater());
    }
}

void TerrainClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    if (Class != nullptr) {
        // Only bits within SPOT_FLAGS are cleared: for type flags of 0x24 the 0x04 goes, while the
        // 0x20, which Set_Occupy_Bit had raised as well, stays.
        TheMap.Cell_At_Coord(coord)->OccupyFlags &= uint8_t(~(Class->Occupy_Spot_Flags(Current_Theater()) & SPOT_FLAGS));
    }
}

bool TerrainClass::Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t)
{
    if (!MapEditing && MainWindow != nullptr) {
        if (!force && !IsToDisplay) {
            return false;
        }
        if (InLimbo) {
            return false;
        }
    }
    if (!IsActive || TacticalMap == nullptr) {
        return false;
    }
    // The request is used up even when the object turns out to lie outside the clip.
    IsToDisplay = false;
    const TRect<int32_t>& view = Tactical::ViewRect;
    const TRect<int32_t> image = Get_Image_Rect();
    const TRect<int32_t> on_view(image.X + view.X, image.Y + view.Y, image.Width, image.Height);
    if (image.Is_Empty() || Rect_Intersect(on_view, clip).Is_Empty()) {
        return false;
    }
    Point2D point;
    TacticalMap->Coord_To_Client(Docking_Coord(), point);
    clip = Rect_Intersect(clip, view);
    // Draw_It gets the point relative to the clip's corner. With the view at X 160 and the clip at
    // X 200, a point at 70 moves to 30.
    if (clip.X > view.X) {
        point.X -= clip.X - view.X;
    }
    if (clip.Y > view.Y) {
        point.Y -= clip.Y - view.Y;
    }
    Draw_It(point, clip);
    return true;
}

void TerrainClass::Draw_It(const Point2D& point, const TRect<int32_t>& window)
{
    if (Class == nullptr) {
        return;
    }
    // Animation comes before crumbling, and crumbling before strength. Frame 0 is the tree with
    // strength 2 or more, so crumbling stage 0 starts at frame 1, the one also shown at strength 0
    // or 1.
    int32_t frame = 0;
    if (Class->IsAnimated) {
        frame = Stage;
    } else if (IsCrumbling) {
        frame = Stage + 1;
    } else {
        frame = Strength < 2 ? 1 : 0;
    }
    const int32_t height = Tactical::Z_To_Pixels(Get_Z());
    const uint32_t flags = Class->IsAnimated || IsCrumbling ? ANIMATED_FLAGS : STANDING_FLAGS;
    Draw_Frames(point, window, frame, flags, -height - 12, flags | 1, -height - 3);
}

void TerrainClass::Render(const Point2D& point, const TRect<int32_t>& window)
{
    const int32_t height = Tactical::Z_To_Pixels(Get_Z());
    Draw_Frames(point, window, IsCrumbling ? Stage + 1 : 0, RENDER_FLAGS, -height - 4, RENDER_SHADOW_FLAGS,
                -height - 2);
}

// Draws the picture, then its shadow from the back half of the image: with 22 frames, frame 3
// takes shadow 14.
void TerrainClass::Draw_Frames(const Point2D& point, const TRect<int32_t>& window, int32_t frame, uint32_t flags,
                               int32_t depth, uint32_t shadow_flags, int32_t shadow_depth)
{
    const ShapeFile* const image = Get_Image();
    if (image == nullptr || Class == nullptr) {
        return;
    }
    CellClass& cell = *Get_Cell_Ptr();
    // Lights the cell first when it has no converter yet.
    LightConvertClass* const light = cell.Light_Convert();
    const TRect<int> clip(window.X, window.Y, window.Width, window.Height);
    // A resource tree's picture goes through UnitDrawer and the cell's DrawIntensity, while its
    // shadow still needs the cell's own converter.
    if (Class->SpawnsXelorite) {
        CellDraws.Shape(DrawingSurface, UnitDrawer, image, frame, &point, &clip, ShapeFlags(flags), nullptr,
                        depth - RESOURCE_TREE_LIFT, 0, cell.DrawIntensity, nullptr, 0, 0, 0);
    } else {
        CellDraws.Shape(DrawingSurface, light, image, frame, &point, &clip, ShapeFlags(flags), nullptr, depth, 0,
                        cell.Intensity, nullptr, 0, 0, 0);
    }
    CellDraws.Shape(DrawingSurface, light, image, image->Get_Frame_Count() / 2 + frame, &point, &clip,
                    ShapeFlags(shadow_flags), nullptr, shadow_depth, 0, NEUTRAL_LIGHT, nullptr, 0, 0, 0);
}

bool TerrainClass::Mark(MarkType kind)
{
    if (!ObjectClass::Mark(kind)) {
        return false;
    }
    // Other kinds, such as the MARK_CHANGE sent by Fire_Out, mark no cells here.
    if (kind == MARK_UP) {
        TheMap.Mark_Object_Cells_B(Get_Cell(), this);
    } else if (kind == MARK_DOWN || kind == MARK_DOWN_ALT) {
        TheMap.Mark_Object_Cells_A(Get_Cell(), this);
    }
    return true;
}

TRect<int32_t> TerrainClass::Get_Image_Rect() const
{
    const ShapeFile* const image = Get_Image();
    if (image == nullptr) {
        return {};
    }
    // Covers frame 0 and its shadow only; later frames are not measured.
    const TRect<int32_t> rect =
        Union_Rect(Shape_Frame_Rect(image, 0), Shape_Frame_Rect(image, image->Get_Frame_Count() / 2));
    const Point2D origin = Scroll_Origin();
    return TRect<int32_t>(rect.X + ScreenPoint.X - origin.X - image->Get_Width() / 2,
                          rect.Y + ScreenPoint.Y - origin.Y - image->Get_Height() / 2, rect.Width, rect.Height);
}

DamageResultType TerrainClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                           TechnoClass* source, bool forced, bool flag)
{
    if (warhead == nullptr || Class == nullptr || !warhead->Wood || Class->Insignificant) {
        return RESULT_NONE;
    }
    const DamageResultType result = ObjectClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    if (result != RESULT_DESTROYED) {
        return result;
    }
    if (Class->SpawnsXelorite) {
        WarheadTypeClass* const blast = Rules != nullptr ? Rules->C4Warhead : nullptr;
        // The position is taken and the blast done while the object still has its place on the
        // map; Un_Init comes after.
        const Coordinate at = Center_Coord();
        if (AnimTypeClass* const anim = Combat_Anim_For_Damage(TREE_BLAST, blast, Get_Cell_Ptr()->LandType, at)) {
            new AnimClass(anim, at, 0, 1, 0x600, 0);
        }
        Combat_Damage_Area(at, TREE_BLAST, nullptr, blast, true);
    }
    // A burning tree's fire lets go of it with the rest in Un_Init.
    if (TacticalMap != nullptr) {
        const TRect<int32_t> area = Get_Image_Rect();
        if (area.Is_Valid()) {
            Tactical::Register_Dirty_Area(area, false);
        }
    }
    Detach_All(true);
    Un_Init();
    return RESULT_DESTROYED;
}

bool TerrainClass::Attached_Anim_Ended()
{
    return Fire_Out();
}

int32_t TerrainClass::Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t)
{
    if (cell == nullptr) {
        return 7;
    }
    const SpeedType speed = Class != nullptr && Class->WaterBound ? SPEED_FLOAT : SPEED_TRACK;
    // Each cell of the footprint, listed as offsets up to the end marker, must exist and allow
    // building; one refusal gives 7, and 0 means the whole footprint fits.
    for (const Cell* offset = Occupy_List(false); *offset != Cell(CELL_LIST_END, CELL_LIST_END); ++offset) {
        Cell position = cell->MapCoords;
        position += *offset;
        if (!TheMap.Cell_Exists(position) || !TheMap[position]->Can_Place_Building(speed, nullptr, nullptr)) {
            return 7;
        }
    }
    return 0;
}

bool TerrainClass::Catch_Fire()
{
    if (IsCrumbling || IsOnFire || Class == nullptr || Class->Armor != ARMOR_WOOD || Class->SpawnsXelorite ||
        Scen == nullptr) {
        return false;
    }
    // Drawn before the list is looked at, so the random sequence advances even when there is no
    // fire to start.
    const uint32_t draw = Scen->RandomNumber();
    const DynamicVectorClass<AnimTypeClass*>* const fires = Rules != nullptr ? &Rules->TreeFire : nullptr;
    if (fires == nullptr || fires->Count() == 0) {
        return false;
    }
    // A one-entry list keeps the draw but has only entry 0 to give.
    const int32_t index = fires->Count() == 1 ? 0 : int32_t(draw & 1);
    Coordinate at = Center_Coord();
    at.Z += FIRE_HEIGHT;
    auto* const fire = new AnimClass((*fires)[index], at, 0, 255, 0x600, 0);
    fire->Attach_To(this);
    fire->ZAdjust -= FIRE_DEPTH;
    IsOnFire = true;
    return true;
}

bool TerrainClass::Fire_Out()
{
    if (!IsOnFire) {
        return false;
    }
    IsOnFire = false;
    // A tree with strength left only loses its fire and can burn again; at 0 it begins to crumble.
    // IsOnFire is already cleared, so a second call during these steps does nothing.
    if (!IsCrumbling && Strength == 0) {
        Detach_All(true);
        Mark(MARK_CHANGE);
        Start_To_Crumble();
    }
    return true;
}

void TerrainClass::Start_To_Crumble()
{
    IsCrumbling = true;
    Stage = 0;
    StageRate = CRUMBLE_RATE;
    StageTimer.Start(CRUMBLE_RATE);
}

void TerrainClass::Read_INI(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const entry = ini.Get_Entry(SECTION, i);
        if (entry == nullptr) {
            continue;
        }
        char value[ENTRY_LENGTH + 1] = {};
        ini.Get_String(SECTION, entry, "", value, sizeof(value));
        if (value[0] == '\0') {
            continue;
        }
        int32_t number = 0;
        if (!Read_Cell_Number(entry, number)) {
            continue;
        }
        // Key 2570 in an old format means X = 2570 % 128 = 10 and Y = 2570 / 128 = 20; from format
        // 4 on the same cell is 20010.
        const int32_t row = NewINIFormat >= THOUSAND_FORMAT ? NEW_ROW : OLD_ROW;
        const Cell cell(number % row, number / row);
        // (0, 0) makes an object that waits off the map.
        if (cell != Cell() && !TheMap.In_Map(cell)) {
            continue;
        }
        // The scenario names types; it does not make them.
        const int32_t index = TerrainTypeClass::From_Name(value);
        if (index < 0 || index >= TerrainTypeHeap.Count()) {
            Mono_Printf("[Terrain] %s: no terrain type %s\n", entry, value);
            continue;
        }
        new TerrainClass(TerrainTypeHeap[index], cell);
    }
}

void TerrainClass::Write_INI(GameINIClass& ini)
{
    ini.Clear(SECTION);
    for (int32_t i = 0; i < Terrains.Count(); ++i) {
        const TerrainClass* const terrain = Terrains[i];
        if (terrain == nullptr || !terrain->IsActive || terrain->InLimbo || terrain->Class == nullptr) {
            continue;
        }
        const Cell cell = terrain->Get_Cell();
        // Keys use the thousand numbering whatever format was read, so reading them back needs
        // format 4 or above.
        ini.Put_String(SECTION, std::to_string(cell.X + NEW_ROW * cell.Y).c_str(), terrain->Class->IniName);
    }
}

// The pointer comes back even when the placement was refused and the object's life has already
// ended.
ObjectClass* Make_Terrain_Object(TerrainTypeClass& type, Cell cell)
{
    return new TerrainClass(&type, cell);
}

int32_t Terrain_Occupation_Bits(const ObjectClass& terrain)
{
    const TerrainTypeClass* const type = Type_Of(terrain);
    return type != nullptr ? type->Occupation_Bits(Current_Theater()) : 0;
}

bool Terrain_Spawns_Xelorite(const ObjectClass& terrain)
{
    const TerrainTypeClass* const type = Type_Of(terrain);
    return type != nullptr && type->SpawnsXelorite;
}

// A plain tree answers false, and so does a resource type that is a veinhole.
bool Terrain_In_Logic(const ObjectClass& object)
{
    const TerrainTypeClass* const type = Type_Of(object);
    return type != nullptr && type->SpawnsXelorite && !type->IsVeinhole;
}
