// How a techno draws a shape frame: the converter of the colours it shows,
// the translucency of cloaking, warping and disguise, flashing and the
// invulnerability glow, its shadow, and the composition rectangle a
// composing vehicle fills.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/float_to_long.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/core/techno_type.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"

TechnoDrawStepRows TechnoDrawRows;
TechnoDrawCalls TechnoDraws;

namespace {

constexpr const char* VEHICLES = "Vehicles";

constexpr uint32_t FLAG_SHADOW = 0x1;
constexpr uint32_t FLAG_LUCENT_LIGHT = 0x2;
constexpr uint32_t FLAG_LUCENT_HEAVY = 0x4;
constexpr uint32_t FLAG_OPAQUE = 0x20;
// Two bits added at the draw calls themselves, after `suppress` has been applied, so a caller
// cannot mask them out.
constexpr uint32_t FLAG_PLACED = 0x600;
constexpr uint32_t FLAG_ALPHA = 0x800;
constexpr uint32_t FLAG_DEPTH_READ = 0x2000;
constexpr uint32_t FLAG_DEPTH_WRITE = 0x4000;

// From this visibility on Draw_Shape draws nothing. Cloak_Translucency covers the stages below it,
// 1 to 4.
constexpr int32_t CLOAK_HIDDEN = 5;
constexpr int32_t NORMAL_LIGHT = 1000;
constexpr int32_t FLASH_BRIGHT = 2000;
constexpr int32_t FLASH_DIM = 500;
constexpr int32_t FLASH_THRESHOLD = 1500;
// A carried techno's shadow lies this many pixels higher.
constexpr int32_t CARRIED_SHADOW_LIFT = 14;
constexpr int32_t PHASE_PERIOD = 400;
// The disguise fails against its owner's own eyes while its shimmer is in
// this part of the period.
constexpr int32_t BLINK_SEEN_FIRST = 72;
constexpr int32_t BLINK_SEEN_LAST = 119;

// The converter of `house`'s colour scheme in `schemes` (the global ones or
// a type palette's set); null when either has none.
ConvertClass* Scheme_Converter(const DynamicVectorClass<ColorScheme*>& schemes, const HouseClass* house)
{
    if (house == nullptr) {
        return nullptr;
    }
    const int32_t index = house->ColorSchemeIndex;
    // The bounds are tested before the entry is read, so a house with index -1 or one past the end
    // gives null instead of a bad read.
    if (index < 0 || index >= schemes.Count() || schemes[index] == nullptr) {
        return nullptr;
    }
    return schemes[index]->Converter;
}

}  // namespace

// Cloak visibility 1..4 as translucency: light while it starts to fade,
// heavy when nearly gone; the last stage is heavy while a cloak stage runs.
uint32_t Cloak_Translucency(int32_t visibility, int32_t cloak_stage)
{
    switch (visibility) {
    case 1:
        return FLAG_LUCENT_LIGHT;
    case 2:
    case 3:
        return FLAG_LUCENT_HEAVY;
    case 4:
        return cloak_stage != 0 ? FLAG_LUCENT_HEAVY : FLAG_LUCENT_LIGHT;
    default:
        return 0;
    }
}

std::vector<RowOwner> Techno_Draw_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, TechnoDrawRows, Is_Composing, VEHICLES)
    LIST_MISSING_ROW(missing, TechnoDrawRows, Composition_Surface, VEHICLES)
    LIST_MISSING_ROW(missing, TechnoDrawRows, Composition_Converter, VEHICLES)
    return missing;
}

ConvertClass* TechnoClass::Get_Draw_Converter() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // A type with its own palette set is settled here: the owner's scheme in that set is used even
    // while disguised, and null comes back if the set lacks it.
    if (type != nullptr && type->PaletteScheme != nullptr) {
        return Scheme_Converter(*type->PaletteScheme, Owner);
    }
    if (!Sees_True_Self(PlayerPtr)) {
        // A disguise that names no house falls through to the owner's scheme.
        if (const HouseClass* shown = Get_Disguise_House(true)) {
            return Scheme_Converter(ColorSchemes, shown);
        }
    }
    return Scheme_Converter(ColorSchemes, Owner);
}

// The tests run in order of precedence. A running expose timer reveals a techno the player does
// not control, an undisguised one is plain to everyone, the player's own follows the shimmer
// whatever `house` is, and the rest depends on that house's counter in the cell.
bool TechnoClass::Sees_True_Self(const HouseClass* house) const
{
    const bool player_owned = Owner != nullptr && Owner->Is_Player_Control();
    if (DisguiseExposeTimer.Remaining() > 0 && !player_owned) {
        return true;
    }
    if (!Is_Disguised()) {
        return true;
    }
    if (player_owned) {
        // The phase of Disguise_Blink_Flags.
        const int32_t phase = (GameFrame - DisguiseStartFrame + 64) % 256;
        // A new disguise starts at phase 64, so the true look stays for 8 frames, gives way to the
        // disguise for 48 (phases 72 to 119) and returns for the rest of the 256. Both changes
        // fall in the heavy part of a pulse of Disguise_Blink_Flags, which covers the swap.
        return phase < BLINK_SEEN_FIRST || phase > BLINK_SEEN_LAST;
    }
    const CellClass* cell = Get_Cell_Ptr();
    if (cell == nullptr) {
        return true;
    }
    return cell->Cell_Counter_B(house != nullptr ? house->ID : -1);
}

int32_t TechnoClass::Flash_Brightness(int32_t brightness) const
{
    // Testing bit 1 makes the flash two counts on and two off: counts 7 and 6 flash, 5 and 4 do
    // not, 3 and 2 do.
    if ((FlashCount & 2) == 0) {
        return brightness;
    }
    // The flash goes against the present light so that it shows: 1000 jumps to 2000, while 1800
    // drops to 500.
    return brightness <= FLASH_THRESHOLD ? FLASH_BRIGHT : FLASH_DIM;
}

int32_t TechnoClass::Drawn_Brightness(int32_t brightness) const
{
    // The flash comes first because it replaces the brightness outright; the other way round it
    // would wipe out the invulnerability glow.
    brightness = Flash_Brightness(brightness);
    if (IronCurtainTimer.Remaining() > 0) {
        brightness = Invulnerable_Light(brightness);
    }
    return brightness;
}

int32_t TechnoClass::Phase_Frame() const
{
    // Adding the ID keeps technos with the same phase value out of step. ID 390 with a value of 25
    // gives 415, which wraps to frame 15.
    return (ID + Float_To_Long(PhaseValue)) % PHASE_PERIOD;
}

int32_t TechnoClass::Tactical_Depth_Base()
{
    return TacticalRect.Y;
}

void TechnoClass::Set_ZAdjust(int32_t x, int32_t y)
{
    int32_t adjust = Tactical_Depth_Base() + y - 10 + x;
    // Adding one before halving rounds sixteenths of a turn to the nearest eighth: 14 gives 7,
    // while 15 gives 8, which the remainder wraps to 0.
    const int32_t octant = (((BodyFacing.Current().Get_Raw() >> 12) + 1) >> 1) % 8;
    if (octant == 0 || octant == 6) {
        adjust -= 8;
    } else if (octant == 7) {
        adjust -= 12;
    }
    ZAdjust = int16_t(adjust);
}

bool TechnoClass::Is_Composing() const
{
    // The kind is tested first, so the row is called for units alone. With no row nothing
    // composes.
    return Get_RTTI() == RTTI_UNIT && TechnoDrawRows.Is_Composing != nullptr && TechnoDrawRows.Is_Composing(*this);
}

ConvertClass* TechnoClass::Body_Converter() const
{
    if (Is_Composing()) {
        return TechnoDrawRows.Composition_Converter != nullptr ? TechnoDrawRows.Composition_Converter() : nullptr;
    }
    return Get_Draw_Converter();
}

void TechnoClass::Merge_Composition_Rect(const TRect<int32_t>& rect)
{
    if (rect.Is_Empty()) {
        return;
    }
    TRect<int32_t>& into = CompositionRect;
    // The first piece replaces the empty rectangle, whose own X and Y must not take part in the
    // minimum.
    if (into.Is_Empty()) {
        into = rect;
        return;
    }
    // All four edges are worked out before the store, since `into` is CompositionRect itself and
    // an earlier write would upset the later comparisons.
    const int32_t left = std::min(into.X, rect.X);
    const int32_t top = std::min(into.Y, rect.Y);
    const int32_t right = rect.Right() > into.Right() ? rect.Right() + 1 : into.Right();
    const int32_t bottom = rect.Bottom() > into.Bottom() ? rect.Bottom() + 1 : into.Bottom();
    into = TRect<int32_t>(left, top, right - left, bottom - top);
}

// Gathers flags, converter, position, depth and brightness, then draws the body and, if still
// wanted, its shadow. The order matters: the disguise overrides the converter chosen before it,
// and `suppress` removes flags after they have been gathered.
void TechnoClass::Draw_Shape(const ShapeFile* shape, int32_t frame, const Point2D& point,
                             const TRect<int32_t>& clip, int32_t depth, int32_t mode, bool zwrite,
                             int32_t brightness, const ShapeFile* z_shape, int32_t z_frame, int32_t z_x,
                             int32_t z_y, uint32_t suppress)
{
    if (shape == nullptr) {
        return;
    }
    const int32_t visibility = Cloak_Visibility(false, nullptr);
    bool shadow = true;

    // Any nonzero `suppress` drops the cloak's translucency altogether. The warp translucency
    // below is added regardless and goes only if `suppress` names its bit.
    uint32_t flags = suppress == 0 ? Cloak_Translucency(visibility, CloakStage) : 0;
    if (Is_Being_Warped() || Is_Warping_In()) {
        flags |= FLAG_LUCENT_HEAVY;
    }

    const RTTIType kind = Get_RTTI();
    const bool composing = Is_Composing();
    const TechnoTypeClass* type = Techno_Type_Class();
    ConvertClass* converter = nullptr;
    const auto* building_type = kind == RTTI_BUILDING ? static_cast<const BuildingTypeClass*>(type) : nullptr;
    // Such a building takes both colours and light from its cell, so the brightness passed in is
    // discarded, and without a cell or its converter nothing is drawn.
    if (building_type != nullptr && building_type->TerrainPalette) {
        CellClass* cell = Get_Cell_Ptr();
        converter = cell != nullptr ? cell->Light_Convert() : nullptr;
        if (converter == nullptr) {
            return;
        }
        brightness = cell->Intensity;
    } else {
        converter = Body_Converter();
    }

    Point2D at = point;
    const int32_t z_pixels = Tactical::Z_To_Pixels(Get_Z());
    // An aircraft is lifted on screen here by its height in pixels. Units and infantry off the
    // ground have just their depth changed, so their point is used as given.
    if (kind == RTTI_AIRCRAFT) {
        at.Y -= z_pixels;
        depth -= z_pixels;
    }
    if (kind == RTTI_UNIT) {
        const auto* unit_type = static_cast<const UnitTypeClass*>(type);
        if (unit_type != nullptr && (unit_type->SmallVisceroid || unit_type->LargeVisceroid)) {
            shadow = false;
        }
    }
    if (kind == RTTI_UNIT || kind == RTTI_INFANTRY) {
        if (Get_Height() == 0) {
            depth += Depth_Adjust();
        } else {
            depth -= z_pixels;
            shadow = false;
        }
    }
    if (type != nullptr && type->NoShadow) {
        shadow = false;
    }

    if (!Sees_True_Self(PlayerPtr)) {
        const ObjectTypeClass* disguise = Get_Disguise(true);
        const RTTIType disguise_kind = disguise != nullptr ? disguise->Get_RTTI() : RTTI_NONE;
        // A techno posing as an overlay or terrain object must match the ground, so it takes its
        // cell's converter and light. Other disguises use the shown house's colours, and if no
        // converter is found the viewing player's scheme stands in.
        if (disguise_kind == RTTI_OVERLAYTYPE || disguise_kind == RTTI_TERRAINTYPE) {
            CellClass* cell = Get_Cell_Ptr();
            converter = cell != nullptr ? cell->Light_Convert() : nullptr;
            if (cell != nullptr) {
                brightness = cell->Intensity;
            }
        } else {
            converter = Scheme_Converter(ColorSchemes, Get_Disguise_House(true));
        }
        if (converter == nullptr) {
            converter = Scheme_Converter(ColorSchemes, PlayerPtr);
        }
    }

    if (mode != -1) {
        flags |= FLAG_DEPTH_READ;
    }
    if (zwrite) {
        flags |= FLAG_DEPTH_WRITE;
    }
    flags |= FLAG_ALPHA;
    if (composing) {
        flags |= FLAG_OPAQUE;
        shadow = false;
    }
    // The blink flags are added after this mask, so `suppress` does not remove them.
    flags &= ~suppress;

    if (composing) {
        // The frame's used area is placed relative to the centred shape: a shape 60 wide at X 100
        // with a frame area starting at 12 gives a left edge of 100 - 30 + 12 = 82.
        const TRect<int> rect = Shape_Frame_Rect(shape, frame);
        Merge_Composition_Rect(TRect<int32_t>(at.X - shape->Get_Width() / 2 + rect.X,
                                              at.Y - shape->Get_Height() / 2 + rect.Y, rect.Width, rect.Height));
    }
    if (Owner != nullptr && Owner->Is_Player_Control() && Is_Disguised()) {
        flags = uint32_t(Disguise_Blink_Flags(int32_t(flags)));
    }
    brightness = Drawn_Brightness(brightness);

    // The test stands after the merge above, so a fully cloaked composing vehicle still adds to
    // its composition rectangle.
    if (visibility >= CLOAK_HIDDEN) {
        return;
    }
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    TechnoDraws.Shape(DrawingSurface, converter, shape, frame, &at, &window, ShapeFlags(flags | FLAG_PLACED),
                      nullptr, depth - 2, mode, brightness, z_shape, z_frame, z_x, z_y);
    // The first cloak stage keeps its shadow; from the second on it is gone.
    if (visibility > 1 || !shadow) {
        return;
    }
    Point2D shadow_at = at;
    if (IsBeingCarried) {
        shadow_at.Y -= CARRIED_SHADOW_LIFT;
    }
    const uint32_t shadow_flags = (flags & ~(FLAG_LUCENT_LIGHT | FLAG_LUCENT_HEAVY)) | FLAG_PLACED | FLAG_SHADOW;
    // The second half of the shape's frames holds the shadows: with 64 frames, body frame 5 has
    // its shadow in 37. The light is fixed, so flashing and the glow leave the shadow alone.
    TechnoDraws.Shape(DrawingSurface, converter, shape, frame + shape->Get_Frame_Count() / 2, &shadow_at, &window,
                      ShapeFlags(shadow_flags), nullptr, -4 - z_pixels, 0, NORMAL_LIGHT, nullptr, 0, 0, 0);
}
