// Pip counts and pip rows of a vehicle, a soldier or a building whose type
// holds any values: no or negative rounds, seats and storage, wraps wider
// than the pips, huge counts and loads. Nothing may divide by them, read
// past the art's frames or draw without end; a type holding nothing shows
// no pips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "fuzz_reader.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/bsurface.h"
#include "kept_object.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_overlay_rows.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// One world with a vehicle, a soldier and a building is kept between inputs. Each input picks one
// of them, overwrites the fields its pips depend on, then counts and draws the pips. The occupant
// count sits at file scope because the hook that reports it captures nothing.
int32_t Occupants = 0;

// Members are built in declaration order, so Palette and Page must stay above Converter, which
// takes both, and World above the technos, which are then destroyed before it. PaletteDrawer and
// DrawingSurface point into this object, so it has to outlive every draw.
struct Pips {
    Pips()
        : World("tiny")
        , Page(160, 120, 2)
        , Converter(Palette, Palette, Page, 1, false)
    {
        PaletteDrawer = &Converter;
        TechnoOverlayRows.Occupant_Count = [](const TechnoClass&) { return Occupants; };
        DrawingSurface = &Page;
        ObjectTypeClass::Load_Shared_Shapes();
        HouseClass* azure = World.House("Azure");
        Unit = std::make_unique<TestTechno>(World.Type<UnitTypeClass>("APC"), azure);
        Soldier = std::make_unique<TestTechno>(World.Type<InfantryTypeClass>("RIFLE"), azure, RTTI_INFANTRY);
        Building = std::make_unique<TestBuilding>(World.Type<BuildingTypeClass>("REFINERY"), azure);
    }
    TestWorld World;
    PaletteClass Palette;
    BSurface Page;
    ConvertClass Converter;
    std::unique_ptr<TechnoClass> Unit;
    std::unique_ptr<TechnoClass> Soldier;
    std::unique_ptr<TechnoClass> Building;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Pips& pips = Make_Kept<Pips>();
    FuzzReader in{data, size};
    const uint8_t kind = in.Take<uint8_t>() % 3;
    // A first byte of 7 gives kind 1, the soldier.
    TechnoClass& techno = kind == 0 ? *pips.Unit : kind == 1 ? *pips.Soldier : *pips.Building;
    TechnoTypeClass& type = *techno.Techno_Type_Class();
    type.PipScale = in.Take<int8_t>();
    type.PipWrap = in.Take<int32_t>();
    type.Ammo = in.Take<int32_t>();
    type.Passengers = in.Take<int32_t>();
    type.Storage = in.Take<int32_t>();
    type.Gunner = in.Flag();
    // Only a building consumes these extra values, so the bytes after them shift with the kind.
    if (auto* building = dynamic_cast<BuildingTypeClass*>(&type)) {
        building->MaxNumberOccupants = in.Take<int32_t>();
        building->ShowOccupantPips = in.Flag();
        Occupants = in.Take<int8_t>();
    }
    techno.Ammo = in.Take<int32_t>();
    techno.Cargo.Count = in.Take<int32_t>();
    techno.Group = in.Take<int8_t>();
    for (int32_t i = 0; i < 4; ++i) {
        techno.ResourceLoad.Amounts[i] = in.Take<float>();
    }
    const Point2D at(in.Take<int16_t>(), in.Take<int16_t>());

    const int32_t count = techno.Pip_Count();
    const bool ammo = type.PipScale == TechnoTypeClass::PIP_AMMO;
    const bool seats = type.PipScale == TechnoTypeClass::PIP_PASSENGERS;
    // The zero rule applies only when PipScale selects that quantity: Ammo of -3 demands no pips
    // under PIP_AMMO, while under another scale the count need only not be negative.
    if (count < 0 || (ammo && type.Ammo <= 0 && count != 0) || (seats && type.Passengers <= 0 && count != 0)) {
        std::abort();
    }
    techno.Draw_Pips(at, at, TRect<int32_t>(0, 0, 160, 120));
    // The count was set without linking any cargo, so it is cleared before the kept techno is used
    // again.
    techno.Cargo.Count = 0;
    return 0;
}
