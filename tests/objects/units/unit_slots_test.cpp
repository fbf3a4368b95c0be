// Which operations the vehicle declares itself, and which still wait for
// their owner.
#include <gtest/gtest.h>

#include "objects/units/unit.h"
#include "slot_check.h"

namespace {


// Lists operations of UnitClass in six tables and hands each table to slot_check::Expect_Slots,
// which does the checking. No vehicle, house or map is created here, so the test looks at how the
// class is declared and not at what its operations do; the behaviour is exercised by the tests
// built on a loaded world. The tables share no state, and their grouping by subject only helps the
// reader.
TEST(UnitSlots, OverridesAndNewSlots)
{
    // Each row pairs the class with one operation name, so renaming or removing an operation in
    // UnitClass means changing its row too. All rows in this test use BUILT.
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
    // The array is passed whole, with no count beside it, so a new row needs no second edit here.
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
        BUILT(UnitClass, Mission_Attack),
        BUILT(UnitClass, Mission_Guard),
        BUILT(UnitClass, Mission_Area_Guard),
        BUILT(UnitClass, Mission_Move),
        BUILT(UnitClass, Mission_Patrol),
        BUILT(UnitClass, Mission_Repair),
        BUILT(UnitClass, Ready_To_Commence),
        BUILT(UnitClass, What_Action_Cell),
        BUILT(UnitClass, Scatter),
        BUILT(UnitClass, Crush_Cell),
        BUILT(UnitClass, Approach_Target),
        BUILT(UnitClass, Should_Crush),
        BUILT(UnitClass, Assign_Destination),
        BUILT(UnitClass, Can_Crush),
        BUILT(UnitClass, Is_Long_Trip),
        BUILT(UnitClass, Plan_Tunnel_Route),
    };
    // Only six of the Mission_ operations are in this table; Harvest, Unload and Hunt are in the
    // last one. Look in both before adding a mission, or it may be listed twice.
    slot_check::Expect_Slots(missions_and_destinations);

    // Reactions: damage, radio, cells, clicks, idling.
    const slot_check::Slot reactions[] = {
        BUILT(UnitClass, What_Action_Object),
        BUILT(UnitClass, Active_Click_With_Object),
        BUILT(UnitClass, Active_Click_With_Cell),
        BUILT(UnitClass, Take_Damage),
        BUILT(UnitClass, Per_Cell_Process),
        BUILT(UnitClass, Receive_Message),
        BUILT(UnitClass, Can_Enter_Cell),
        BUILT(UnitClass, Fire_Delay_AI),
        BUILT(UnitClass, Should_Deploy_To_Fire),
        BUILT(UnitClass, Enter_Idle_Mode),
        BUILT(UnitClass, Destruction_Effects),
    };
    // What_Action_Object is checked here, while its cell counterpart, What_Action_Cell, is in the
    // table before.
    slot_check::Expect_Slots(reactions);

    // Firing, disguise and the small overrides.
    const slot_check::Slot firing_and_small[] = {
        BUILT(UnitClass, Can_Fire),
        BUILT(UnitClass, Fire_At),
        BUILT(UnitClass, Greatest_Threat),
        BUILT(UnitClass, Is_Disguised_To),
        BUILT(UnitClass, Get_Disguise),
        BUILT(UnitClass, Get_Disguise_House),
        BUILT(UnitClass, Clear_Disguised_Flag),
        BUILT(UnitClass, Full_Name),
        BUILT(UnitClass, Pip_Count),
        BUILT(UnitClass, Fill_Ratio),
        BUILT(UnitClass, Turret_Facing),
        BUILT(UnitClass, Firing_Facing),
        BUILT(UnitClass, Change_Owner),
        BUILT(UnitClass, Record_Death),
        BUILT(UnitClass, Receive_Notice),
        BUILT(UnitClass, Remove_From_Map),
        BUILT(UnitClass, Init),
        BUILT(UnitClass, Set_Occupy_Bit),
        BUILT(UnitClass, Clear_Occupy_Bit),
        BUILT(UnitClass, Passenger_Entered),
        BUILT(UnitClass, Passenger_Left),
        BUILT(UnitClass, Is_EMP_Locked),
        BUILT(UnitClass, Is_Grounded),
        BUILT(UnitClass, Is_Undeployed),
        BUILT(UnitClass, Crew_Type),
        BUILT(UnitClass, Can_Attack_Move),
        BUILT(UnitClass, Is_Ground_Foot_Type),
    };
    // Some pairs are split between tables: Remove_From_Map is here but Place_On_Map is in the
    // first, and Can_Fire is here but Fire_Delay_AI is with the reactions.
    slot_check::Expect_Slots(firing_and_small);

    // The harvester's, transport's and hunter's missions.
    const slot_check::Slot harvesting[] = {
        BUILT(UnitClass, Mission_Harvest),
        BUILT(UnitClass, Mission_Unload),
        BUILT(UnitClass, Mission_Hunt),
        BUILT(UnitClass, Unload_Direction),
    };
    slot_check::Expect_Slots(harvesting);
}

}  // namespace
