// What the tactical view draws on top of a techno: selection box and marks,
// health bar, pips, insignia, labels, group number, talk bubble and the
// marker of a techno hidden behind something.
#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/int_format.h"
#include "foundation/saturate.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/surface.h"
#include "io/text/string_table.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/effects/anim.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "ui/text_draw.h"

// The drawing methods below test an entry before they call it, so an entry can be filled or
// cleared between two draws. With the defaults of the struct only Spawns_At_Home starts as null.
TechnoOverlayStepRows TechnoOverlayRows;

namespace {

constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";

constexpr uint32_t PIP_FLAGS = 0x600;
constexpr uint32_t INSIGNIA_FLAGS = 0xE00;
constexpr int32_t INSIGNIA_DEPTH = -2;
constexpr uint32_t GROUP_STYLE = 0x49;
constexpr uint32_t LABEL_STYLE = 0x149;

// Pip frames.
constexpr int32_t PIP_EMPTY = 0;
// Frame numbers are tied to the shape they are drawn from, so equal values are no clash: the
// health bar takes 4 from SHARED_PIPS as its red pip, while a vehicle's passenger row takes 4 from
// SHARED_PIPS2 as part of a large passenger.
constexpr int32_t PIP_FULL = 1;
constexpr int32_t PIP_YELLOW = 2;
constexpr int32_t PIP_RED = 4;
constexpr int32_t PIP_PASSENGER_BODY = 4;
constexpr int32_t PIP_PASSENGER_END = 5;
constexpr int32_t PIP_SLOT_EMPTY = 6;
constexpr int32_t PIP_SLOT_TAKEN = 7;
constexpr int32_t PIP_AMMO = 12;
constexpr int32_t PIP_WRAP_EMPTY = 13;
constexpr int32_t PIP_WRAP_FIRST = 14;
constexpr int32_t BAR_GREEN = 15;
constexpr int32_t BAR_YELLOW = 16;
constexpr int32_t BAR_RED = 17;
constexpr int32_t INSIGNIA_VETERAN = 13;
constexpr int32_t INSIGNIA_ELITE = 14;
constexpr int32_t INSIGNIA_UNTRAINED = 18;

// Entries of the palette's colour table.
constexpr int32_t COLOR_BOX = 15;
constexpr int32_t COLOR_DEEP = 12;

const ShapeFile* Shared(ObjectTypeClass::SharedShapeType which)
{
    return ObjectTypeClass::SharedShapes[which].Shape;
}

void Draw_Frame(const ShapeFile* shape, int32_t frame, const Point2D& at, const TRect<int32_t>& clip,
                uint32_t flags = PIP_FLAGS, int32_t depth = 0)
{
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    Draw_Shape_Frame(DrawingSurface, PaletteDrawer, shape, frame, &at, &window, ShapeFlags(flags), nullptr, depth, 0,
                     1000, nullptr, 0, 0, 0);
}

// How many pips of a row from `start_x` (relative to the clip) with step
// `step_x` can show: a frame lies inside its shape's box, so past the
// clip's right edge by the box's width nothing more is seen.
int32_t Visible_Pips(int32_t start_x, int32_t step_x, const TRect<int32_t>& clip, const ShapeFile* shape)
{
    // A null shape or a step that does not advance gives 0, which ends the callers' loops before
    // the first pip and keeps the division below away from zero.
    if (shape == nullptr || step_x <= 0) {
        return 0;
    }
    // With a clip 100 wide, a shape 10 wide, a start at 5 and a step of 4, room is 105 and the
    // result 105 / 4 + 1 = 27: the last pip starts at 109, just inside 110. The sum is made in 64
    // bits so that extreme coordinates cannot overflow.
    const int64_t room = int64_t(clip.Width) + shape->Get_Width() - start_x;
    return room < 0 ? 0 : Saturate_32(room / step_x + 1);
}

// Entry `index` of the standard palette's colour table, as a pixel of the
// drawing surface.
unsigned Table_Color(int32_t index)
{
    // Without a palette or its table the colour is 0. The index is not checked here, so callers
    // must pass an entry that exists; the table is read as bytes or as 16-bit values depending on
    // BytesPerPixel.
    if (PaletteDrawer == nullptr || PaletteDrawer->MidShade == nullptr) {
        return 0;
    }
    if (PaletteDrawer->BytesPerPixel == 1) {
        return static_cast<const uint8_t*>(PaletteDrawer->MidShade)[index];
    }
    return static_cast<const uint16_t*>(PaletteDrawer->MidShade)[index];
}

unsigned Pixel_Of(const RGBClass& color)
{
    return DSurface::Pack_RGB(color.Red, color.Green, color.Blue);
}

// Weighted mean of two points; the weights must not add up to 0. Weights 3 and 1 stay near a: X
// values 0 and 400 give 100. The products are made in 64 bits, and the division drops the fraction
// toward zero.
Coordinate Blend(const Coordinate& a, const Coordinate& b, int32_t weight_a, int32_t weight_b)
{
    const auto mix = [&](int32_t p, int32_t q) {
        return int32_t((int64_t(p) * weight_a + int64_t(q) * weight_b) / (weight_a + weight_b));
    };
    return Coordinate(mix(a.X, b.X), mix(a.Y, b.Y), mix(a.Z, b.Z));
}

// Passes the end with the smaller Z first, whichever way round the caller names the ends. At equal
// heights the caller's order stays.
void Ground_First_Line(const Coordinate& a, const Coordinate& b, unsigned color)
{
    if (b.Z < a.Z) {
        TacticalMap->Draw_Coord_Line(b, a, color, false);
    } else {
        TacticalMap->Draw_Coord_Line(a, b, color, false);
    }
}

// The first and last quarters of the edge from a to b.
void Bracket_Line(const Coordinate& a, const Coordinate& b, unsigned color)
{
    // The middle half stays open, so an edge from 0 to 400 is drawn from 0 to 100 and from 300 to
    // 400.
    Ground_First_Line(a, Blend(a, b, 3, 1), color);
    Ground_First_Line(Blend(a, b, 1, 3), b, color);
}

unsigned Mark_Color(const TechnoClass& techno)
{
    return Table_Color(techno.Get_Height() < -4 ? COLOR_DEEP : COLOR_BOX);
}

// The twelve edges of the type's box around the techno's centre; deep
// under the ground in the darker colour.
void Draw_Box(const TechnoClass& techno)
{
    const TechnoTypeClass* type = techno.Techno_Type_Class();
    if (type == nullptr || TacticalMap == nullptr) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    type->Get_Box_Size(x, y, z);
    const unsigned color = Mark_Color(techno);
    const Coordinate centre = techno.Center_Coord();
    // Each sign picks one side of the centre. The size is halved as an integer before the sign is
    // applied, so both sides lie equally far out and an odd size loses one lepton: 5 gives 2
    // either way.
    const auto corner = [&](int32_t sx, int32_t sy, int32_t sz) {
        return Coordinate(centre.X + sx * (x / 2), centre.Y + sy * (y / 2), centre.Z + sz * (z / 2));
    };
    // Each of the four sign pairs draws one edge along X, one along Y and one along Z, with s and
    // t fixing the other two axes. That makes twelve edges, none of them drawn twice.
    for (int32_t s : {-1, 1}) {
        for (int32_t t : {-1, 1}) {
            Bracket_Line(corner(-1, s, t), corner(1, s, t), color);
            Bracket_Line(corner(s, -1, t), corner(s, 1, t), color);
            Bracket_Line(corner(s, t, -1), corner(s, t, 1), color);
        }
    }
}

bool Allied_With_Player(const TechnoClass& techno)
{
    return techno.Owner != nullptr && PlayerPtr != nullptr && techno.Owner->Is_Ally(PlayerPtr);
}

// A filled box behind a text, then the text over it in white.
void Draw_Text_Box(const WideChar* text, const Point2D& at, const TRect<int32_t>& clip, uint32_t style,
                   int32_t x_margin, int32_t y_margin, unsigned fill, bool widen_left)
{
    if (DrawingSurface == nullptr) {
        return;
    }
    // The text box is worked out relative to the clip, then moved to surface coordinates and cut
    // to the clip. The text itself is printed from the unmoved point, because Text_Print_Core gets
    // the clip as well.
    TRect<int32_t> box;
    Compute_Text_Rect(box, text, at.X, at.Y, style, x_margin, y_margin);
    box.X += clip.X;
    box.Y += clip.Y;
    box = Rect_Intersect(box, clip);
    if (widen_left) {
        box.X -= 1;
        box.Width += 1;
    }
    if (box.Is_Valid()) {
        DrawingSurface->Fill_Rect(box, fill);
    }
    Point2D printed;
    Text_Print_Core(printed, text, DrawingSurface, clip, at, Pixel_Of(RGBClass(255, 255, 255)), fill, style, 1);
}

}  // namespace

void Draw_Mark_Line(const TechnoClass& techno, const Coordinate& a, const Coordinate& b)
{
    if (TacticalMap != nullptr) {
        Ground_First_Line(a, b, Mark_Color(techno));
    }
}

std::vector<RowOwner> Techno_Overlay_Missing_Rows()
{
    std::vector<RowOwner> missing;
// The macro pairs an entry with the title of its work. A further entry that starts as null needs
// its own line here, or the list will leave it out.
#define OVERLAY_ROW(name, owner) LIST_MISSING_ROW(missing, TechnoOverlayRows, name, owner)
    OVERLAY_ROW(Draw_Bomb_Icon, EFFECTS)
    OVERLAY_ROW(Spawns_At_Home, SPAWNS)
#undef OVERLAY_ROW
    return missing;
}

// Technos other than buildings get their marks from Draw_Overlays instead. The point and the clip
// are not used, since the box is placed by the techno's own coordinates.
void TechnoClass::Draw_Selection_Box(const Point2D&, const TRect<int32_t>&)
{
    if (IsSelected && Get_RTTI() == RTTI_BUILDING) {
        Draw_Box(*this);
    }
}

// Later steps paint over earlier ones: bomb and repair icons first, then insignia, selection
// marks, health bar and talk bubble. A sinking techno shows none of them.
void TechnoClass::Draw_Overlays(const Point2D& point, const TRect<int32_t>& clip)
{
    if (IsSinking) {
        return;
    }
    const bool building = Get_RTTI() == RTTI_BUILDING;
    // An unselected techno more than 20 below the ground in a revealed cell gets the same marks as
    // a selected one, so the player can tell where it is.
    const bool marked = !IsSelected && Get_Height() < -20 && Is_Cell_Revealed();
    const Coordinate centre = Center_Coord();
    if (FlagK && AttachedBomb != nullptr && !TheMap.Is_Shrouded(centre) && TechnoOverlayRows.Draw_Bomb_Icon) {
        TechnoOverlayRows.Draw_Bomb_Icon(*this, point, clip);
    }
    if (building && !TheMap.Is_Shrouded(centre) && TechnoOverlayRows.Draw_Repair_Indicator) {
        TechnoOverlayRows.Draw_Repair_Indicator(*this, point, clip);
    }
    // Insignia would give a disguise away, so they are left out while the player sees the
    // disguise.
    if (!Is_Disguised_To(PlayerPtr) && Cloak_Visibility(false, nullptr) != 5) {
        Draw_Insignia(point, clip);
    }
    if (IsSelected || marked) {
        if (Get_RTTI() == RTTI_INFANTRY) {
            if (TechnoOverlayRows.Draw_Infantry_Mark) {
                TechnoOverlayRows.Draw_Infantry_Mark(*this, point, clip);
            }
        } else {
            Draw_Box(*this);
        }
        // Marks alone do not bring a health bar: the techno must have strength left and be allied
        // with the player, unless the rules show the health of enemies too.
        if (Strength > 0 && (Allied_With_Player(*this) || (Rules != nullptr && Rules->EnemyHealth))) {
            Draw_Destination_Marks();
            Draw_Health_Bar(point, clip, false);
        }
    }
    // A bar asked for through HealthBarRequested skips the ally test above. Selected technos are
    // left out because the block above deals with them, and one disguised to the player needs a
    // disguise house to show a bar.
    if (HealthBarRequested && !IsSelected && (!Is_Disguised_To(PlayerPtr) || Get_Disguise_House(true) != nullptr)) {
        Draw_Health_Bar(point, clip, false);
    }
    // There is one bubble for the whole game, held by the techno last passed to Set_Talk_Bubble.
    // Kinds count from 1 and frames from 0, so kind 1 shows frame 0.
    if (TalkingTechno == this && TalkBubbleKind > 0 && TalkBubbleTimer.Remaining() > 0) {
        Draw_Frame(Shared(ObjectTypeClass::SHARED_TALK_BUBBLE), TalkBubbleKind - 1, point, clip);
    }
}

// Buildings get a slanting row of pips along the top of their box, other technos a flat bar above
// them. Both then go on to Draw_Pips if the player may see what the techno holds.
void TechnoClass::Draw_Health_Bar(const Point2D& point, const TRect<int32_t>& clip, bool)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || Rules == nullptr) {
        return;
    }
    const ShapeFile* pips = Shared(ObjectTypeClass::SHARED_PIPS);
    const double ratio = Health_Ratio();
    Point2D pips_at(point.X - 10, point.Y + 10);
    if (Get_RTTI() == RTTI_BUILDING) {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        type->Get_Box_Size(x, y, z);
        // The top edge along Y on the side facing the viewer, and the
        // foot of the box's left corner for the pips.
        const Point2D first = Tactical::Coord_To_Pixel(Coordinate(x / 2, y / 2, z));
        // The corners are given without the techno's position, so the pixels are offsets that are
        // added to `point` below.
        const Point2D second = Tactical::Coord_To_Pixel(Coordinate(x / 2, -(y / 2), z));
        const Point2D third = Tactical::Coord_To_Pixel(Coordinate(-(x / 2), y / 2, 0));
        // Pips lie two pixels apart in height, so an edge that spans 40 pixels from top to bottom
        // holds 20 of them.
        const int32_t length = (first.Y - second.Y) / 2;
        // A box too shallow for one pip has no bar.
        if (length >= 1) {
            // A nearly destroyed techno still shows one pip: with 20 pips a ratio of 0.01 gives 0,
            // raised to 1, and a ratio of 0.5 gives 10. The clamp needs a length of at least 1,
            // which the test above ensures.
            const int32_t filled = std::clamp(Truncate_Saturated(ratio * length), 1, length);
            int32_t frame = PIP_FULL;
            if (ratio > Rules->ConditionRed && ratio <= Rules->ConditionYellow) {
                frame = PIP_YELLOW;
            } else if (ratio <= Rules->ConditionRed && Strength >= 1) {
                frame = PIP_RED;
            }
            for (int32_t i = 0; i < length; ++i) {
                // Pip 0 is the upper right end, and each further one lies 4 pixels left and 2
                // down. For 20 pips the offsets from the corner run from (83, -36) to (7, 2), so
                // the filled part starts at the top right.
                const Point2D at(point.X + first.X + 4 * length + 3 - 4 * i, point.Y + first.Y + 4 - 2 * length + 2 * i);
                Draw_Frame(pips, i < filled ? frame : PIP_EMPTY, at, clip);
            }
        }
        pips_at = Point2D(point.X + third.X, point.Y + third.Y);
    } else {
        const bool infantry = Get_RTTI() == RTTI_INFANTRY;
        const int32_t length = infantry ? 8 : 17;
        const Point2D start = infantry ? Point2D(point.X - 5, point.Y - 24) : Point2D(point.X - 15, point.Y - 25);
        // The board has to come before the bar, which is painted on top of it. An unselected
        // techno shows the bar alone.
        if (IsSelected) {
            const Point2D board = infantry ? Point2D(point.X + 11, point.Y - 25) : Point2D(point.X + 1, point.Y - 26);
            Draw_Frame(Shared(ObjectTypeClass::SHARED_PIP_BOARD), infantry ? 1 : 0, board, clip);
        }
        // Half health fills 8 of 17 steps, or 4 of 8 for infantry. Unlike a building's row, the
        // steps that are not filled are not drawn, so the board or the ground shows there.
        const int32_t filled = std::clamp(Truncate_Saturated(ratio * length), 1, length);
        int32_t frame = BAR_GREEN;
        if (ratio <= Rules->ConditionRed) {
            frame = BAR_RED;
        } else if (ratio <= Rules->ConditionYellow) {
            frame = BAR_YELLOW;
        }
        for (int32_t i = 0; i < filled; ++i) {
            Draw_Frame(pips, frame, Point2D(start.X + 2 * i, start.Y), clip);
        }
    }
    const int32_t country = PlayerPtr != nullptr && PlayerPtr->Type != nullptr ? PlayerPtr->Type->CountryIndex : -1;
    // PipsVisibleTo holds one bit per country: a value of 5 shows the pips to countries 0 and 2.
    // The range test must come first, as a shift by a negative count or by 32 and more is
    // undefined; -1 stands for no player or no type.
    const bool shown_to_country = country >= 0 && country < 32 && (uint32_t(PipsVisibleTo) >> country & 1) != 0;
    if (Allied_With_Player(*this) || shown_to_country) {
        Draw_Pips(pips_at, point, clip);
    }
}

bool TechnoClass::Is_Drawn_Off_Cell() const
{
    // A point drawn h pixels up lies over the ground point h * 128 / 15
    // leptons toward lower X and Y.
    const int64_t shift = int64_t(Tactical::Z_To_Pixels(Coord.Z)) * 128 / 15;
    // Cells are 256 leptons wide. A techno drawn 30 pixels up is shifted by 30 * 128 / 15 = 256
    // leptons, one whole cell on both axes.
    const Cell drawn(int16_t((Coord.X - shift) / 256), int16_t((Coord.Y - shift) / 256));
    return drawn != Get_Cell();
}

int32_t TechnoClass::Pip_Count() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return 0;
    }
    // A type that holds nothing shows no pips rather than dividing by it.
    int32_t held = 0;
    int32_t most = 0;
    if (type->PipScale == TechnoTypeClass::PIP_AMMO) {
        held = Ammo;
        most = type->Ammo;
    } else if (type->PipScale == TechnoTypeClass::PIP_PASSENGERS) {
        held = Cargo.Count;
        most = type->Passengers;
    }
    if (most <= 0) {
        return 0;
    }
    // Rounds to the nearest pip: 3 of 10 with 5 pips is 1.5 and gives 2. With 1 of 20 the result
    // would be 0, so the test below still shows one pip for a techno that is not empty.
    const int32_t pips = Truncate_Saturated(double(type->Max_Pips()) * held / most + 0.5);
    if (pips <= 0) {
        return held > 0 ? 1 : 0;
    }
    return pips;
}

void TechnoClass::Draw_Pips(const Point2D& point, const Point2D&, const TRect<int32_t>& clip)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    const bool building = Get_RTTI() == RTTI_BUILDING;
    // This return also skips the group number at the end of the method, not just the pips.
    if (building && type->PipScale == TechnoTypeClass::PIP_XELORITE) {
        return;
    }
    const ShapeFile* shape = Shared(building ? ObjectTypeClass::SHARED_PIPS : ObjectTypeClass::SHARED_PIPS2);
    const Point2D start = building ? Point2D(point.X + 6, point.Y - 1) : Point2D(point.X - 5, point.Y);
    // A building's pips step down to the right along the foot of its box; those of other technos
    // lie in a flat row.
    const Point2D step = building ? Point2D(4, 2) : Point2D(4, 0);
    const auto at = [&](int32_t i, int32_t lift) { return Point2D(start.X + i * step.X, start.Y + i * step.Y + lift); };
    // Rows longer than the clip stop where nothing more shows.
    const auto shown = [&](int32_t count) { return std::min(count, Visible_Pips(start.X, step.X, clip, shape)); };

    if (type->SpawnsNumber > 0 && SpawnManager != nullptr && TechnoOverlayRows.Spawns_At_Home) {
        const int32_t home = TechnoOverlayRows.Spawns_At_Home(*SpawnManager);
        for (int32_t i = 0; i < shown(type->SpawnsNumber); ++i) {
            Draw_Frame(shape, i < home ? PIP_FULL : PIP_EMPTY, at(i, 0), clip);
        }
    }
    if (building && TechnoOverlayRows.Occupant_Count) {
        const auto* building_type = dynamic_cast<const BuildingTypeClass*>(type);
        const int32_t occupants = TechnoOverlayRows.Occupant_Count(*this);
        // An empty building shows no row at all. Once someone is inside, the free places show too:
        // 2 occupants of 5 give two taken and three empty pips.
        if (building_type != nullptr && building_type->ShowOccupantPips && building_type->MaxNumberOccupants > 0 &&
            occupants > 0) {
            for (int32_t i = 0; i < shown(building_type->MaxNumberOccupants); ++i) {
                Draw_Frame(shape, i < occupants ? PIP_SLOT_TAKEN : PIP_SLOT_EMPTY, at(i, 0), clip);
            }
        }
    }

    const int32_t count = std::max(0, type->Max_Pips());
    if (type->Passengers > 0) {
        // Only the pips that can show are kept; a passenger's pips past
        // them would not be seen.
        const int32_t gap = type->Gunner ? 2 : 0;
        const int32_t visible = Visible_Pips(start.X, step.X, clip, shape);
        // The gap uses up places, so 10 visible places with a gap of 2 keep 8 slots, the last one
        // at place 9. At least one is kept if anything shows, since slot 0 lies before the gap.
        const int32_t kept = std::min(count, visible == 0 ? 0 : std::max(1, visible - gap));
        std::vector<int32_t> frames;
        try {
            frames.assign(size_t(kept), PIP_EMPTY);
        } catch (const std::bad_alloc&) {
            // If memory runs out, the size no longer matches and the passenger row is left out;
            // the rest of the overlays is still drawn.
            frames.clear();
        }
        if (frames.size() == size_t(kept)) {
            // Slots are filled from the last one taken down to 0. With a total size of 4, a
            // soldier first in the list takes slot 3, and a vehicle of size 3 after it takes 2 and
            // 1 as body and 0 as end. Slots beyond `kept` are counted but not stored, so the
            // visible ones stay right.
            int32_t slot = std::min(Cargo.Total_Size() - 1, count - 1);
            const auto put = [&](int32_t frame) {
                if (slot >= 0 && slot < kept) {
                    frames[size_t(slot)] = frame;
                }
                --slot;
            };
            int32_t walked = 0;
            for (ObjectClass* passenger = Cargo.First; passenger != nullptr && walked < Cargo.Count && slot >= 0;
                 passenger = passenger->Next, ++walked) {
                const TechnoTypeClass* passenger_type = passenger->Techno_Type_Class();
                if (passenger->Get_RTTI() == RTTI_INFANTRY && passenger_type != nullptr) {
                    const auto* infantry = dynamic_cast<const InfantryTypeClass*>(passenger_type);
                    put(infantry != nullptr ? infantry->Pip : PIP_FULL);
                } else if (passenger->Get_RTTI() == RTTI_UNIT && passenger_type != nullptr) {
                    const double extra = passenger_type->Size - 1.0;
                    // Slots below 0 are never written: a larger size stops there.
                    const int32_t body = extra >= 1.0 ? (extra > double(slot) + 1.0 ? slot + 1 : int32_t(extra)) : 0;
                    for (int32_t k = 0; k < body; ++k) {
                        put(PIP_PASSENGER_BODY);
                    }
                    put(PIP_PASSENGER_END);
                } else {
                    put(PIP_FULL);
                }
            }
            for (int32_t i = 0; i < kept; ++i) {
                Draw_Frame(shape, frames[size_t(i)], at(i == 0 ? 0 : i + gap, 0), clip);
            }
        }
    } else if (Get_RTTI() == RTTI_UNIT && type->PipScale == TechnoTypeClass::PIP_XELORITE) {
        int32_t other = 0;
        int32_t second = 0;
        if (type->Storage > 0) {
            // With 5 pips and a storage of 20, one unit of load is a quarter pip: 8 units of kinds
            // 0, 2 and 3 together give 2 pips, and 4 units of kind 1 give 1. Both are rounded
            // separately, so their sum may pass `count`; the loop below still stops there.
            const double scale = double(count) / type->Storage;
            const double others =
                double(ResourceLoad.Get_Amount(0)) + ResourceLoad.Get_Amount(2) + ResourceLoad.Get_Amount(3);
            other = Truncate_Saturated(others * scale + 0.5);
            second = Truncate_Saturated(double(ResourceLoad.Get_Amount(1)) * scale + 0.5);
        }
        for (int32_t i = 0; i < shown(count); ++i) {
            int32_t frame = PIP_EMPTY;
            // Kind 1 takes the first places and the other kinds follow; what is left of the row is
            // empty.
            if (second > 0) {
                frame = PIP_PASSENGER_END;
                --second;
            } else if (other > 0) {
                frame = PIP_FULL;
                --other;
            }
            Draw_Frame(shape, frame, at(i, 0), clip);
        }
    } else if (type->PipScale == TechnoTypeClass::PIP_AMMO) {
        const int32_t wrap = type->PipWrap;
        if (wrap <= 0) {
            // Without wrapping only the loaded pips are drawn, with no empty places after them.
            for (int32_t i = 0; i < shown(Pip_Count()); ++i) {
                Draw_Frame(shape, PIP_AMMO, at(i, -3), clip);
            }
        } else {
            const int32_t levels = count / wrap;
            // Past the shape's last frame the highest level shows.
            const int32_t last = shape != nullptr ? shape->Get_Frame_Count() - 1 : PIP_WRAP_FIRST;
            for (int32_t i = 0; i < shown(wrap); ++i) {
                int32_t frame = PIP_WRAP_EMPTY;
                if (levels > 0 && Ammo > i) {
                    // Ammo beyond one row raises the level of the pips from the left. With a wrap
                    // of 5, 3 levels and 7 rounds, places 0 and 1 reach level 1 (frame 15) and
                    // places 2 to 4 level 0 (frame 14). Ammo > i keeps the division from going
                    // negative, and a full row stays at the top level.
                    const int32_t level = int32_t(std::min<int64_t>(levels - 1, (int64_t(Ammo) - 1 - i) / wrap));
                    frame = int32_t(std::min<int64_t>(int64_t(PIP_WRAP_FIRST) + level, std::max(last, 0)));
                }
                Draw_Frame(shape, frame, at(i, -3), clip);
            }
        }
    }

    if (!building) {
        Draw_Labels(Point2D(point.X - 10, point.Y + 10), point, clip);
    }
    if (Group >= 0 && Group <= 9 && Owner != nullptr) {
        WideChar text[8];
        // Groups are numbered from 0 but shown as on the number keys: group 0 reads 1 and group 9
        // reads 0.
        Format_Integers(text, 8, u"%d", (Group + 1) % 10, 0);
        const int32_t lift = Get_RTTI() == RTTI_INFANTRY ? -39 : -36;
        Draw_Text_Box(text, Point2D(point.X - 4, point.Y + lift), clip, GROUP_STYLE, 2, -2, Pixel_Of(Owner->HouseColor),
                      true);
    }
}

void TechnoClass::Draw_Insignia(const Point2D& point, const TRect<int32_t>& clip)
{
    int32_t frame = -1;
    if (Veterancy.Is_Veteran()) {
        frame = INSIGNIA_VETERAN;
    } else if (Veterancy.Is_Elite()) {
        frame = INSIGNIA_ELITE;
    } else if (Veterancy.Is_Untrained()) {
        frame = INSIGNIA_UNTRAINED;
    }
    if (frame < 0) {
        return;
    }
    const Point2D at = Get_RTTI() == RTTI_INFANTRY ? Point2D(point.X + 5, point.Y + 2) : Point2D(point.X + 10, point.Y + 6);
    Draw_Frame(Shared(ObjectTypeClass::SHARED_PIPS), frame, at, clip, INSIGNIA_FLAGS, INSIGNIA_DEPTH);
}

void TechnoClass::Draw_Labels(const Point2D&, const Point2D& point, const TRect<int32_t>& clip)
{
    if (Owner == nullptr) {
        return;
    }
    const auto* building = Get_RTTI() == RTTI_BUILDING ? dynamic_cast<const BuildingTypeClass*>(Techno_Type_Class())
                                                       : nullptr;
    WideChar text[128];
    // The primary factory label wins over the power label, so a building that is both shows no
    // power figures. A building one cell wide gets the shorter text.
    if (IsPrimaryFactory) {
        const char* label = building != nullptr && building->Width() == 1 ? "TXT_PRI" : "TXT_PRIMARY";
        Wide_Copy(text, StringTable_Fetch(label, __FILE__, __LINE__), std::size(text));
    } else if (building != nullptr && building->PowerOutput > 0) {
        // A translated text is never a printf format: only its integer
        // conversions are filled.
        Format_Integers(text, int32_t(std::size(text)), StringTable_Fetch("TXT_POWER_DRAIN2", __FILE__, __LINE__),
                        Owner->Power_Output(), Owner->Power_Drain());
    } else {
        return;
    }
    Draw_Text_Box(text, point, clip, LABEL_STYLE, 4, 2, Pixel_Of(Owner->HouseColor), false);
}

void TechnoClass::Set_Talk_Bubble(TechnoClass* techno, int32_t kind)
{
    // A null techno or kind 0 takes down the current bubble, whoever shows it.
    if (techno == nullptr || kind == 0) {
        TalkingTechno = nullptr;
        TalkBubbleKind = 0;
        TalkBubbleTimer.Start(0);
        return;
    }
    TalkingTechno = techno;
    TalkBubbleKind = kind;
    // The rules keep the time in sixtieths of a second; the bubble counts
    // milliseconds.
    const int64_t sixtieths = Rules != nullptr ? Rules->TalkBubbleTime : 0;
    // A rule value of 90 gives 1500 milliseconds. The product is made in 64 bits and then limited
    // to the timer's range.
    TalkBubbleTimer.Start(Saturate_32(sixtieths * 1000 / 60));
    if (PlayerPtr != nullptr) {
        TheMap.Sight_From(techno->Center_Coord(), 2, PlayerPtr, false, false, false, true, true);
    }
}

void TechnoClass::Start_Selection_Pause()
{
    SelectionPause.Start(25);
}

void TechnoClass::Show_Behind_Marker(const Point2D& point, const TRect<int32_t>&)
{
    // An AttachedEffect already in place ends the call, so repeated calls do not pile up markers.
    if (Cloak_Visibility(false, nullptr) != 0 || AttachedEffect != nullptr) {
        return;
    }
    if (Rules != nullptr && Rules->Behind != nullptr) {
        auto* marker = new (std::nothrow) AnimClass(Rules->Behind, Center_Coord(), 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        if (marker == nullptr) {
            return;
        }
        AttachedEffect = marker;
        if (Get_RTTI() != RTTI_BUILDING) {
            // Removing the techno before adding it keeps it in the list once, even if it was still
            // there from an earlier marker.
            AnimTrackers.Delete_Item(this);
            AnimTrackers.Add(this);
        }
        marker->Attach_To(this);
        marker->IsTranslucentBoost = true;
        return;
    }
    if (DrawingSurface == nullptr) {
        return;
    }
    // Bit 3 of the frame counter flips every 8 frames, so the figure pulses: frames 0 to 7 draw
    // the narrow form, 8 to 15 the wide one.
    const bool wide = (GameFrame & 8) != 0;
    const int32_t a = wide ? 8 : 6;
    const int32_t b = wide ? 12 : 10;
    const auto figure = [&](int32_t offset, unsigned color) {
        const auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            DrawingSurface->Draw_Line(Point2D(point.X + offset + x1, point.Y + offset + y1),
                                      Point2D(point.X + offset + x2, point.Y + offset + y2), color);
        };
        // Each corner of the square gets two arms of b - a = 4 pixels toward the middle in both
        // forms; the cross at the centre does not move.
        for (int32_t sx : {-1, 1}) {
            for (int32_t sy : {-1, 1}) {
                line(sx * b, sy * b, sx * a, sy * b);
                line(sx * b, sy * b, sx * b, sy * a);
            }
        }
        line(-4, 0, 4, 0);
        line(0, -4, 0, 4);
    };
    figure(0, Table_Color(COLOR_DEEP));
    if (PlayerPtr != nullptr) {
        // Drawn second and one pixel down and right, so the house colour lies over the dark figure
        // and leaves a dark rim.
        figure(1, Pixel_Of(PlayerPtr->HouseColor));
    }
}
