/*
 * Turns overlay objects into cell contents and moves those contents to and from the scenario file.
 * An overlay object is short-lived: its constructor places it, Mark writes the overlay number and
 * data byte into the cell or cells, and the object then ends, leaving the cell as the record.
 * Read_INI unpacks a plane of overlay numbers, places one object for each, and only then applies a
 * second plane of data bytes, because placing resets them. Write_INI gathers both planes straight
 * from the cells. Placer carries the placing house from the constructor into Mark and is -1 at
 * other times.
 */
#include "map/objects/overlay.h"

#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/lcw_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

// Read_INI and Write_INI use one index for both a byte of the plane and a slot of the grid, which
// works only while the sizes agree.
static_assert(OVERLAY_PACK_SIZE == MapClass::GRID_SLOTS, "a pack holds one byte per grid slot");

// Set only while the constructor is placing; -1 means no house placed the overlay.
int32_t OverlayClass::Placer = -1;
OverlayMarkRows OverlayMarks;

namespace {

// A cell animation stands this far from the object's coordinate.
constexpr int32_t CELL_ANIM_SHIFT = 0x180;
constexpr uint32_t RENDER_FLAGS = 0xE00;
constexpr int32_t VEINHOLE_LIFT = 0x26;
constexpr int32_t FULL_BRIGHTNESS = 1000;

OverlayTypeClass* Overlay_Type(int32_t overlay)
{
    // An empty cell's -1 and a number past the registry both give null, so callers can pass a
    // cell's field unchecked.
    return overlay >= 0 && overlay < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[overlay] : nullptr;
}

bool Is_Bridge_Deck(int32_t overlay)
{
    return overlay == OverlayClass::BRIDGE_DECK_A || overlay == OverlayClass::BRIDGE_DECK_A + 1 ||
           overlay == OverlayClass::BRIDGE_DECK_B || overlay == OverlayClass::BRIDGE_DECK_B + 1;
}

// The span head's table: start offset, head direction, head piece type of
// each family, search direction; by k = overlay - first span head.
struct SpanRow {
    // Start and HeadDirection give the three cells across the span, with the object's own cell in
    // the middle: from (0, -1), direction 4 passes (0, 0) and (0, 1).
    Cell Start;
    int32_t HeadDirection;
    int32_t Piece[2];
    int32_t SearchDirection;
};
constexpr SpanRow SpanRows[4] = {
    {Cell(0, -1), 4, {92, 223}, 6},
    {Cell(0, -1), 4, {94, 225}, 2},
    {Cell(-1, 0), 2, {96, 227}, 4},
    {Cell(-1, 0), 2, {98, 229}, 0},
};
// The far head each search direction d looks for, at d / 2.
constexpr int32_t FarHeads[2][4] = {{96, 92, 98, 94}, {227, 223, 229, 225}};
// The span pieces: the base type of a span along Y (m 0) or X (m 1), plus
// a random 0..3.
constexpr int32_t SpanBase[2][2] = {{83, 74}, {214, 205}};
constexpr Cell SpanCross[2][3] = {{Cell(-1, 0), Cell(0, 0), Cell(1, 0)}, {Cell(0, -1), Cell(0, 0), Cell(0, 1)}};

void Put_Piece(CellClass& cell, int32_t overlay, uint8_t data)
{
    cell.OverlayTypeIndex = overlay;
    cell.OverlayData = data;
    // Comes after both fields are written, so the attributes are worked out from the new overlay.
    cell.Recalc_Attributes(-1);
}


// The first byte of the plane from `at` on (below `end`) that is not
// `none`; `end` when every one is. Most of a pack is none: a plain scan, left
// out of the sanitizers' and the fuzzers' instrumentation.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("address", "coverage")))
#endif
int32_t Next_Byte_Not(const uint8_t* plane, int32_t at, int32_t end, uint8_t none)
{
    for (; at < end; ++at) {
        if (plane[at] != none) {
            return at;
        }
    }
    return end;
}

}  // namespace

std::vector<RowOwner> Overlay_Mark_Missing_Rows()
{
    std::vector<RowOwner> missing;
    return missing;
}

ObjectClass* Make_Overlay_Object(OverlayTypeClass& type, const Cell& cell)
{
    // The -1 means no placing house, so a wall made this way leaves the cell's owner untouched.
    // The placement has already run when the pointer is returned.
    return new OverlayClass(&type, cell, -1);
}

OverlayClass::OverlayClass(OverlayTypeClass* type, const Cell& cell, int32_t placer)
    : Type(type)
{
    Overlays.Add(this);
    // Cell (0, 0) stands for no cell: the object is listed but not placed.
    if (cell == Cell(0, 0)) {
        return;
    }
    // Mark is given only the kind of mark, so the house travels in this static and is cleared
    // straight after, lest a later placement pick it up.
    Placer = placer;
    // Aims at the middle of the cell: cell (10, 5) becomes (2688, 1408).
    Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0);
    Placer = -1;
}

OverlayClass::~OverlayClass()
{
    Detach_This_From_All(this, true);
    Overlays.Delete(this);
    // The map is touched only while a game is active; at other times the object just leaves the
    // list.
    if (GameActive) {
        Remove_From_Map();
    }
    Type = nullptr;
}

HRESULT OverlayClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Transfer(out, Type);
    return out.Result();
}

HRESULT OverlayClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Record(in, [&] {
        // A key of 0 (no type) queues no fix-up.
        const int32_t requests = SwizzleManager.Requests.Count();
        Transfer(in, Type);
        if (SUCCEEDED(in.Result()) && SwizzleManager.Requests.Count() == requests) {
            return E_FAIL;
        }
        return in.Result();
    });
    if (FAILED(result)) {
        // A failed load leaves no half-read type behind and marks the object inactive.
        Type = nullptr;
        IsActive = false;
    }
    return result;
}

ObjectTypeClass* OverlayClass::Get_Type() const
{
    return Type;
}

bool OverlayClass::Cell_Allows(const CellClass& cell) const
{
    // While a scenario is being set up every cell is accepted, so map data is not turned down by
    // the rules of play.
    if (ScenarioInit != 0) {
        return true;
    }
    const int32_t overlay = Type->ArrayIndex;
    bool allowed = true;
    // The crate pictures come before the general rule: the water crate needs a cell clear for
    // floating, the land crates one clear for tracks. A bridge deck matches none of the branches
    // and stays allowed.
    if (Rules != nullptr && Type == Rules->WaterCrateImg) {
        allowed = cell.Is_Clear_To_Move(SPEED_FLOAT, false, false, -1, 0, -1, true);
    } else if (Rules != nullptr && (Type == Rules->WoodCrateImg || Type == Rules->CrateImg)) {
        allowed = cell.Is_Clear_To_Move(SPEED_TRACK, false, false, -1, 0, -1, true);
    } else if (!Is_Bridge_Deck(overlay)) {
        allowed = cell.Is_Clear_To_Move(SPEED_TRACK, true, true, -1, 0, -1, true) &&
                  (overlay != STEEP_REFUSED || cell.SlopeType <= STEEPEST_SLOPE);
    }
    // An overlay that overrides others keeps its cell.
    const OverlayTypeClass* const held = Overlay_Type(cell.OverlayTypeIndex);
    // This applies to bridge decks as well: a cell whose present overlay has Overrides set refuses
    // whatever the tests above said.
    return allowed && (held == nullptr || !held->Overrides);
}

bool OverlayClass::Mark(MarkType kind)
{
    // The base class must agree first, and only the two down marks place anything. Lifting changes
    // no cell here, so the overlay stays when its object goes.
    if (!ObjectClass::Mark(kind) || (kind != MARK_DOWN && kind != MARK_DOWN_ALT) || Type == nullptr) {
        return false;
    }
    CellClass& cell = *TheMap[Get_Cell()];
    const int32_t overlay = Type->ArrayIndex;
    // Ground steeper than the limit takes only the veinhole border. This exit leaves the object
    // alive for its creator to dispose of, unlike a refused wall, which ends itself.
    if (cell.SlopeType > STEEPEST_SLOPE && overlay != VEINHOLE_BORDER) {
        return false;
    }

    // Tells the chain further down that the cell needs no more writing. The bridge deck branch
    // leaves it false, so a deck goes on to the general placement.
    bool placed = false;
    if (overlay == VEINHOLE) {
        if (OverlayMarks.Veinhole_Accepts != nullptr && OverlayMarks.Veinhole_Accepts(cell)) {
            // All eight neighbours become border before the centre is written; whatever overlay
            // they held is replaced.
            for (int32_t direction = 0; direction < 8; ++direction) {
                CellClass& around = *cell.Adjacent_Cell(direction);
                around.OverlayTypeIndex = VEINHOLE_BORDER;
                around.OverlayData = 0;
            }
            cell.OverlayTypeIndex = VEINHOLE;
            cell.OverlayData = 0;
            if (OverlayMarks.Make_Veinhole_Monster != nullptr) {
                OverlayMarks.Make_Veinhole_Monster(cell);
            }
        }
        // Set even when the cell was not accepted, so that a refused veinhole is not written by
        // the general code.
        placed = true;
    } else if (overlay == VEINS && ScenarioInit == 0) {
        // Only in play does a vein go through this step. During scenario setup it takes the
        // general path and is written like a plain overlay.
        if (OverlayMarks.Place_Vein != nullptr) {
            OverlayMarks.Place_Vein(cell);
        }
        placed = true;
    } else if (Is_Bridge_Deck(overlay) && OverlayMarks.Set_Bridge_Deck != nullptr) {
        // The first type of each pair gives direction 0 and the second gives 6; the last argument
        // tells pair B from pair A.
        const int32_t direction = (overlay == BRIDGE_DECK_A || overlay == BRIDGE_DECK_B) ? 0 : 6;
        OverlayMarks.Set_Bridge_Deck(cell, direction, true, overlay >= BRIDGE_DECK_B);
    }

    if (placed) {
        // Written by the vein or veinhole code.
    } else if (Type->Land == LAND_RAILROAD) {
        // Rails skip Cell_Allows: past the slope test above, they replace whatever overlay the
        // cell has.
        cell.OverlayTypeIndex = overlay;
        cell.OverlayData = 0;
    } else if (Type->Wall) {
        // Walls are tested as buildings are. On refusal the object ends here and the cell stays as
        // it was.
        if (!cell.Can_Place_Building(SPEED_TRACK, nullptr, nullptr)) {
            Un_Init();
            return false;
        }
        cell.OverlayTypeIndex = overlay;
        cell.OverlayData = 0;
        // The cell must already hold the wall when its shape is updated.
        cell.Wall_Update();
        // A new wall changes where units can pass, so the zones around it are brought up to date.
        // Scenario setup skips this for each single wall.
        if (ScenarioInit == 0) {
            TheMap.Patch_Zone_Same(cell.MapCoords);
            TheMap.Update_Subzones(cell.MapCoords);
        }
        // Placer only decides whether an owner is written; the owner itself is read from
        // GameMap.PlaceHouse.
        if (Placer != -1) {
            cell.OverlayOwnerIndex = GameMap.PlaceHouse;
        }
        for (int32_t direction = 0; direction < 8; ++direction) {
            // Each of the eight neighbours counts one more wall beside it, so whatever removes a
            // wall has to take the same counts back.
            ++cell.Adjacent_Cell(direction)->AdjacentCount;
        }
    } else if ((overlay >= SPAN_HEAD_A && overlay < SPAN_HEAD_A + 4) ||
               (overlay >= SPAN_HEAD_B && overlay < SPAN_HEAD_B + 4)) {
        const bool second = overlay >= SPAN_HEAD_B;
        // The builder writes all the cells itself, up to the far head; this cell is the middle one
        // of the head.
        Build_Span(second ? SPAN_HEAD_B : SPAN_HEAD_A, second);
    } else if (Cell_Allows(cell)) {
        cell.OverlayTypeIndex = overlay;
        // A deck's data byte is kept, because it may carry what Set_Bridge_Deck has just put
        // there. Every other overlay starts from 0 and may be changed below.
        if (!Is_Bridge_Deck(overlay)) {
            cell.OverlayData = 0;
        }
        if (Type->Land == LAND_XELORITE) {
            // The starting amount has to be in place before the cell settles it.
            cell.OverlayData = 1;
            cell.Settle_Xelorite();
        }
        if (Type->Crate) {
            cell.OverlayData = 0xFF;
        }
        if (Type->CellAnim != nullptr) {
            // The shift is one and a half cells: from (2688, 1408) the animation goes to (3072,
            // 1792). Its height is then taken at that shifted point, not at the overlay's own.
            Coordinate at(Coord.X + CELL_ANIM_SHIFT, Coord.Y + CELL_ANIM_SHIFT, 0);
            at.Z = TheMap.Get_Height_At(at);
            auto* const anim = new AnimClass(Type->CellAnim, at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
            const int32_t resource = To_Xelorite_Type(cell.OverlayTypeIndex);
            // Overlays that are not xelorite give -1 and keep the animation's default colours. The
            // upper test matters as well, since To_Xelorite_Type may answer 0 when the list is
            // empty.
            if (resource >= 0 && resource < Xelorites.Count()) {
                const int32_t scheme = Xelorites[resource]->Color;
                if (scheme >= 0 && scheme < ColorSchemes.Count() && ColorSchemes[scheme] != nullptr) {
                    anim->Converter = ColorSchemes[scheme]->Converter;
                    anim->ConverterIndex = scheme;
                }
            }
        }
    }

    // Also reached when Cell_Allows refused or Build_Span stopped early: the object is used up and
    // Mark returns true all the same. The result therefore does not tell whether the cell took the
    // overlay.
    cell.Recalc_Attributes(-1);
    // Off the map already: its life ends without lifting it again.
    IsDown = false;
    InLimbo = true;
    Un_Init();
    return true;
}

void OverlayClass::Build_Span(int32_t first_head, bool second_family)
{
    // Works in two stages: it lays the three-cell head, then looks along the span for the matching
    // head and fills the gap. With no match the head stays and waits for its partner.
    const int32_t family = second_family ? 1 : 0;
    const SpanRow& row = SpanRows[Type->ArrayIndex - first_head];
    const Cell origin = Get_Cell();
    const Cell start = Cell_Plus(origin, row.Start);
    Cell head[3] = {start, Adjacent_Cell(start, row.HeadDirection),
                    Adjacent_Cell(Adjacent_Cell(start, row.HeadDirection), row.HeadDirection)};
    // All three cells are tested before any is written, so a blocked head leaves nothing half
    // built.
    for (const Cell& at : head) {
        if (TheMap[at]->OverlayTypeIndex != -1) {
            return;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        // The data byte is the place across the span, so the middle cell gets 1. The search below
        // relies on that.
        Put_Piece(*TheMap[head[i]], row.Piece[family], uint8_t(i));
    }

    const int32_t far_head = FarHeads[family][row.SearchDirection / 2];
    Cell found = Adjacent_Cell(origin, row.SearchDirection);
    bool match = false;
    // Runs in a straight line until the map ends, whatever lies between. It follows the middle
    // row, so it asks for data 1, the far head's middle cell.
    while (TheMap.In_Map(found)) {
        const CellClass& cell = *TheMap[found];
        if (cell.OverlayTypeIndex == far_head && cell.OverlayData == 1) {
            match = true;
            break;
        }
        found = Adjacent_Cell(found, row.SearchDirection);
    }
    if (!match) {
        return;
    }
    // The opposite direction, kept within 0..7: 6 gives 2, and 0 gives 4. The filling starts
    // beside the far head and comes back to this one.
    const int32_t back = (row.SearchDirection - 4) & 7;
    Cell piece = Adjacent_Cell(found, back);
    // Head at (20, 10), far head at (10, 10): the first piece is at (11, 10) and start is (20, 9),
    // so the length is max(9, 1) = 9, which covers X 11 to 19.
    const int32_t length = std::max(std::abs(piece.X - start.X), std::abs(piece.Y - start.Y));
    // Directions 0 and 4 give 0, a span along Y; 2 and 6 give 1, a span along X.
    const int32_t m = (back % 4) / 2;
    for (int32_t step = 0; step < length; ++step) {
        for (int32_t i = 0; i < 3; ++i) {
            // Picks one of four looks at random, 74 to 77 for the first family along X. Each cell
            // draws once from the scenario's generator, so changing the count or order of the
            // draws changes the numbers that follow.
            const int32_t type = SpanBase[family][m] + Scen->RandomNumber(0, 3);
            Put_Piece(*TheMap[Cell_Plus(piece, SpanCross[m][i])], type, uint8_t(i));
        }
        piece = Adjacent_Cell(piece, back);
    }
}

void OverlayClass::Render(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr) {
        return;
    }
    const int32_t ground = TheMap.Get_Height_At(Coord);
    // Higher ground gives a smaller depth: a height of 15 pixels gives -17.
    const int32_t depth = -2 - Tactical::Z_To_Pixels(ground);
    const Point2D offset = Draw_Offset(Type->ArrayIndex);
    Point2D at(point.X + offset.X, point.Y + offset.Y);
    const ShapeFile* image = Type->Get_Image();
    int32_t brightness = FULL_BRIGHTNESS;
    if (Type->Xelorite) {
        const int32_t resource = To_Xelorite_Type(Type->ArrayIndex);
        // Every overlay of a resource is shown with the picture of its first image type; the
        // type's cell animation steps in when there is none. Xelorite also keeps full brightness
        // and ignores the cell's light.
        OverlayTypeClass* const first =
            resource >= 0 && resource < Xelorites.Count() ? Xelorites[resource]->Image : nullptr;
        image = first != nullptr ? first->Get_Image() : nullptr;
        if (image == nullptr && Type->CellAnim != nullptr) {
            image = Type->CellAnim->Get_Image();
        }
    } else {
        // The veins light by the point itself, the others by their cell.
        const CellClass* const cell = Type->IsVeins ? TheMap.Cell_At_Coord(Coord) : TheMap[Get_Cell()];
        brightness = cell->DrawIntensity;
        if (Type->ArrayIndex == VEINHOLE) {
            at.Y -= VEINHOLE_LIFT;
        }
    }
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    Draw_Shape_Frame(DrawingSurface, PaletteDrawer, image, 0, &at, &window, ShapeFlags(RENDER_FLAGS), nullptr, depth,
                     0, brightness, nullptr, 0, 0, 0);
}

Point2D OverlayClass::Draw_Offset(int32_t overlay)
{
    const OverlayTypeClass* const type = Overlay_Type(overlay);
    return type != nullptr ? Overlay_Draw_Offset(*type) : Point2D(0, 0);
}

int32_t OverlayClass::To_Xelorite_Type(int32_t overlay)
{
    const OverlayTypeClass* const type = Overlay_Type(overlay);
    // Gives -1 for anything that is not xelorite, so callers can use the sign as the test.
    if (type == nullptr || !type->Xelorite) {
        return -1;
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        const XeloriteClass& resource = *Xelorites[i];
        if (resource.Image == nullptr) {
            continue;
        }
        const int32_t first = resource.Image->ArrayIndex;
        const int32_t images = resource.NumImages;
        // A resource owns one run of numbers, the flat images and then the slopes. With a first of
        // 50, 12 images and 8 slopes, 50 to 61 and 62 to 69 both belong to it.
        if ((overlay >= first && overlay < first + images) ||
            (overlay >= first + images && overlay < first + images + resource.NumSlopes)) {
            return i;
        }
    }
    // The type is flagged as xelorite but lies in no resource's run; it is reported and treated as
    // the first resource.
    Mono_Printf("Overlay %s not really xelorite\n", type->IniName);
    return 0;
}

bool Store_Overlay_Pack(INIClass& ini, const char* section, const uint8_t* plane)
{
    // The old section goes first, so a failed store leaves no outdated pack behind.
    ini.Clear(section);
    if (plane == nullptr) {
        return false;
    }
    // The coded stream grows as the coder hands out blocks.
    BufferStraw source(plane, OVERLAY_PACK_SIZE);
    LCWStraw coder(BLOCK_COMPRESS, OVERLAY_PACK_BLOCK);
    coder.Get_From(&source);
    std::vector<uint8_t> coded;
    uint8_t chunk[OVERLAY_PACK_BLOCK];
    // A result of 0 or less ends the loop, whether the coder is finished or has failed; Failed
    // tells the two apart afterwards.
    for (int32_t got = coder.Get(chunk, sizeof(chunk)); got > 0; got = coder.Get(chunk, sizeof(chunk))) {
        coded.insert(coded.end(), chunk, chunk + got);
    }
    const bool failed = coder.Failed;
    coder.Get_From(nullptr);
    return !failed && ini.Put_UUBlock(section, coded.data(), int32_t(coded.size()));
}

int32_t Read_Overlay_Pack(const INIClass& ini, const char* section, uint8_t fill, std::vector<uint8_t>& plane)
{
    // One byte more than a pack may hold shows a block that was cut.
    std::vector<uint8_t> block(size_t(OVERLAY_PACK_CODED_LIMIT) + 1);
    // Returns 1 for a decoded pack, 0 for a missing or empty section and -1 for one that is too
    // long or does not decode. The caller's plane is replaced only on 1.
    const int32_t length = ini.Get_UUBlock(section, block.data(), int32_t(block.size()));
    if (length <= 0) {
        return 0;
    }
    if (length > OVERLAY_PACK_CODED_LIMIT) {
        return -1;
    }
    BufferStraw source(block.data(), length);
    LCWStraw expander(BLOCK_DECOMPRESS, OVERLAY_PACK_BLOCK);
    expander.Get_From(&source);
    // A pack that ends early leaves the rest of the plane at the fill value.
    std::vector<uint8_t> out(OVERLAY_PACK_SIZE, fill);
    int32_t at = 0;
    while (at < OVERLAY_PACK_SIZE) {
        // One call may deliver less than was asked for, so reading goes on from where it stopped.
        const int32_t got = expander.Get(out.data() + at, OVERLAY_PACK_SIZE - at);
        if (got <= 0) {
            break;
        }
        at += got;
    }
    const bool failed = expander.Failed;
    expander.Get_From(nullptr);
    if (failed) {
        return -1;
    }
    plane = std::move(out);
    return 1;
}

bool OverlayClass::Read_INI(GameINIClass& ini)
{
    bool read = true;
    // Older formats have no packs to read here, and the result is then true.
    if (NewINIFormat > 1) {
        std::vector<uint8_t> plane;
        const int32_t types = Read_Overlay_Pack(ini, OVERLAY_PACK, OVERLAY_PACK_NONE, plane);
        if (types < 0) {
            Mono_Printf("%s does not decode; left unread\n", OVERLAY_PACK);
            read = false;
        }
        int32_t unknown = 0;
        // When no pack was read the plane is still empty, and an end of 0 keeps the scan from
        // touching it.
        const int32_t end = types > 0 ? OVERLAY_PACK_SIZE : 0;
        for (int32_t i = Next_Byte_Not(plane.data(), 0, end, OVERLAY_PACK_NONE); i < end;
             i = Next_Byte_Not(plane.data(), i + 1, end, OVERLAY_PACK_NONE)) {
            const int32_t overlay = plane[size_t(i)];
            OverlayTypeClass* const type = Overlay_Type(overlay);
            if (type == nullptr) {
                ++unknown;
                continue;
            }
            // The plane runs row by row: index 5 * OVERLAY_PACK_SIDE + 10 is cell (10, 5).
            const Cell at(i % OVERLAY_PACK_SIDE, i / OVERLAY_PACK_SIDE);
            // Left out are types with neither a picture nor an animation, crates outside the
            // normal game type, and cells off the map. They are not counted as unknown.
            if ((type->Get_Image() == nullptr && type->CellAnim == nullptr) ||
                (Session.Type != GAME_NORMAL && type->Crate) || !TheMap.In_Map(at)) {
                continue;
            }
            CellClass& cell = *TheMap[at];
            // Remembered because placing a bridge deck may change this byte, which is put back
            // below.
            const uint8_t data = cell.OverlayData;
            // Its life ends in the placement; one the cell refused goes too.
            delete new OverlayClass(type, at, -1);
            if (Is_Bridge_Deck(overlay)) {
                cell.OverlayData = data;
            }
        }
        if (unknown > 0) {
            Mono_Printf("%s: %d overlays past the %d overlay types skipped\n", OVERLAY_PACK, int(unknown),
                        int(OverlayTypeRegistry.Count()));
        }

        // Must follow the placements, since Mark resets the data byte of most overlays. If this
        // pack is missing or bad, the plane still holds overlay numbers, so the loop runs only
        // when datas is above 0.
        const int32_t datas = Read_Overlay_Pack(ini, OVERLAY_DATA_PACK, 0, plane);
        if (datas < 0) {
            Mono_Printf("%s does not decode; left unread\n", OVERLAY_DATA_PACK);
            read = false;
        }
        // A position's byte and its cell share their index.
        for (int32_t i = TheMap.Next_Held_Slot(0); datas > 0 && i < OVERLAY_PACK_SIZE; i = TheMap.Next_Held_Slot(i + 1)) {
            if (TheMap.In_Map(Cell(i % OVERLAY_PACK_SIDE, i / OVERLAY_PACK_SIDE))) {
                TheMap.Cells.Items[i]->OverlayData = plane[size_t(i)];
            }
        }
    }
    Delete_Dead_Objects();
    return read;
}

bool OverlayClass::Write_INI(GameINIClass& ini)
{
    ini.Clear("OVERLAY");
    int32_t refused = 0;
    // A cell's overlay and data bytes; an overlay numbered past the pack's
    // bytes is refused and written as none.
    const auto bytes = [&refused](const CellClass& cell, uint8_t& type, uint8_t& data) {
        const int32_t overlay = cell.OverlayTypeIndex;
        // With 255 as the none byte, 254 is stored as it is, 300 is counted and stored as none,
        // and an empty cell's -1 is stored as none without being counted.
        refused += overlay >= OVERLAY_PACK_NONE ? 1 : 0;
        type = overlay >= 0 && overlay < OVERLAY_PACK_NONE ? uint8_t(overlay) : OVERLAY_PACK_NONE;
        data = cell.OverlayData;
    };
    // A slot without a cell writes the null cell; the held ones, found by a
    // walk over the slots, their own. A position's byte and its cell share
    // their index.
    uint8_t none_type = OVERLAY_PACK_NONE;
    uint8_t none_data = 0;
    bytes(MapClass::NullCell, none_type, none_data);
    const int32_t none_refused = refused;
    // Both planes start out as copies of the null cell's bytes, so only slots that hold a cell
    // need a visit.
    std::vector<uint8_t> types(OVERLAY_PACK_SIZE, none_type);
    std::vector<uint8_t> datas(OVERLAY_PACK_SIZE, none_data);
    int32_t held = 0;
    for (int32_t i = TheMap.Next_Held_Slot(0); i < OVERLAY_PACK_SIZE; i = TheMap.Next_Held_Slot(i + 1)) {
        bytes(*TheMap.Cells.Items[i], types[size_t(i)], datas[size_t(i)]);
        ++held;
    }
    // The null cell was counted once above but stands for every slot without a cell, so the others
    // are added here. With 100 slots, 90 of them held, a refused null cell counts 1 + 9 = 10.
    refused += none_refused * (OVERLAY_PACK_SIZE - held - 1);
    if (refused > 0) {
        Mono_Printf("%s: %d overlays numbered 255 or more do not fit; written as none\n", OVERLAY_PACK,
                    int(refused));
    }
    // The data pack is not attempted when the first one fails.
    const bool stored = Store_Overlay_Pack(ini, OVERLAY_PACK, types.data()) &&
                        Store_Overlay_Pack(ini, OVERLAY_DATA_PACK, datas.data());
    if (!stored) {
        Mono_Printf("The overlay packs could not be stored\n");
    }
    // False also when both packs were stored but some overlay had to be written as none, so the
    // caller learns that the file does not hold everything.
    return stored && refused == 0;
}
