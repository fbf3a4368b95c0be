// Which operations the vehicle declares itself, and which still wait for
// their owner.
#include <gtest/gtest.h>

#include "objects/units/unit.h"
#include "slot_check.h"

namespace {

constexpr const char* VEHICLES = "Vehicles";
constexpr const char* HARVESTING = "Harvesting and deploying, building capture, crate pick-up";

TEST(UnitSlots, OverridesAndNewSlots)
{
    const slot_check::Slot object_and_persistence[] = {
        BUILT(UnitClass, Place_On_Map),
        BUILT(UnitClass, Load),
        BUILT(UnitClass, Save),
        BUILT(UnitClass, Get_RTTI),
        BUILT(UnitClass, Size_Of),
        BUILT(UnitClass, Compute_CRC),
        BUILT(UnitClass, Detach),
        BUILT(UnitClass, Get_Type),
    };
    slot_check::Expect_Slots(object_and_persistence);

    // Per-frame logic and drawing.
    const slot_check::Slot logic_and_drawing[] = {
        BUILT(UnitClass, AI),
        BUILT(UnitClass, Draw_Clipped),
        BUILT(UnitClass, Draw_It),
        BUILT(UnitClass, Draw_Voxel),
        BUILT(UnitClass, Draw_Shape),
        BUILT(UnitClass, Draw_Voxel_Image),
    };
    slot_check::Expect_Slots(logic_and_drawing);

    // Missions, making way, crushing, destinations.
    const slot_check::Slot missions_and_destinations[] = {
        PENDING(UnitClass, Mission_Attack, VEHICLES),
        PENDING(UnitClass, Mission_Guard, VEHICLES),
        PENDING(UnitClass, Mission_Area_Guard, VEHICLES),
        PENDING(UnitClass, Mission_Move, VEHICLES),
        PENDING(UnitClass, Mission_Patrol, VEHICLES),
        PENDING(UnitClass, Mission_Repair, VEHICLES),
        PENDING(UnitClass, Ready_To_Commence, VEHICLES),
        PENDING(UnitClass, What_Action_Cell, VEHICLES),
        PENDING(UnitClass, Scatter, VEHICLES),
        PENDING(UnitClass, Crush_Cell, VEHICLES),
        PENDING(UnitClass, Approach_Target, VEHICLES),
        PENDING(UnitClass, Should_Crush, VEHICLES),
        PENDING(UnitClass, Assign_Destination, VEHICLES),
    };
    slot_check::Expect_Slots(missions_and_destinations);

    // Reactions: damage, radio, cells, clicks, idling.
    const slot_check::Slot reactions[] = {
        PENDING(UnitClass, What_Action_Object, VEHICLES),
        PENDING(UnitClass, Active_Click_With_Object, VEHICLES),
        PENDING(UnitClass, Active_Click_With_Cell, VEHICLES),
        PENDING(UnitClass, Take_Damage, VEHICLES),
        PENDING(UnitClass, Per_Cell_Process, VEHICLES),
        PENDING(UnitClass, Receive_Message, VEHICLES),
        PENDING(UnitClass, Can_Enter_Cell, VEHICLES),
        PENDING(UnitClass, Fire_Delay_AI, VEHICLES),
        PENDING(UnitClass, Should_Deploy_To_Fire, VEHICLES),
        PENDING(UnitClass, Enter_Idle_Mode, VEHICLES),
    };
    slot_check::Expect_Slots(reactions);

    // Firing, disguise and the small overrides.
    const slot_check::Slot firing_and_small[] = {
        PENDING(UnitClass, Can_Fire, VEHICLES),
        PENDING(UnitClass, Fire_At, VEHICLES),
        PENDING(UnitClass, Greatest_Threat, VEHICLES),
        PENDING(UnitClass, Get_Disguise, VEHICLES),
        PENDING(UnitClass, Get_Disguise_House, VEHICLES),
        PENDING(UnitClass, Full_Name, VEHICLES),
        PENDING(UnitClass, Pip_Count, VEHICLES),
        PENDING(UnitClass, Change_Owner, VEHICLES),
        PENDING(UnitClass, Remove_From_Map, VEHICLES),
        PENDING(UnitClass, Crew_Type, VEHICLES),
    };
    slot_check::Expect_Slots(firing_and_small);

    // The harvester's, transport's and hunter's missions: base handlers
    // answer until then.
    const slot_check::Slot harvesting[] = {
        PENDING(UnitClass, Mission_Harvest, HARVESTING),
        PENDING(UnitClass, Mission_Unload, HARVESTING),
        PENDING(UnitClass, Mission_Hunt, HARVESTING),
        PENDING(UnitClass, Unload_Direction, HARVESTING),
    };
    slot_check::Expect_Slots(harvesting);
}

}  // namespace
