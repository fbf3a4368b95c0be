// Which operations the infantry declares itself.
#include <gtest/gtest.h>

#include "objects/units/infantry.h"
#include "slot_check.h"

namespace {

// Lists the InfantryClass operations in five groups and hands each group to
// slot_check::Expect_Slots. The groups are independent, so their order carries no meaning; they
// follow areas of behaviour to make a row easy to find. The test calls none of the operations on a
// soldier, so it says nothing about what they do. Some rows carry a trailing comment with a second
// name for the same slot.
TEST(InfantrySlots, OverridesAndNewSlots)
{
    const slot_check::Slot life[] = {
        BUILT(InfantryClass, GetClassID),   BUILT(InfantryClass, Load),        BUILT(InfantryClass, Save),
        BUILT(InfantryClass, Init),         BUILT(InfantryClass, Detach),      BUILT(InfantryClass, Get_RTTI),
        BUILT(InfantryClass, Size_Of),      BUILT(InfantryClass, Compute_CRC), BUILT(InfantryClass, Get_Type),
        BUILT(InfantryClass, Is_Deployed),  BUILT(InfantryClass, Do_Action),
    };
    // An array counts for nothing until it is passed on like this. A row added to an existing
    // group is covered at once, but a new group needs its own call.
    slot_check::Expect_Slots(life);

    // Sequences and drawing; the idle and reset hooks.
    const slot_check::Slot sequences[] = {
        BUILT(InfantryClass, Draw_It),
        BUILT(InfantryClass, Infantry_Query_A),        // Can_Cheer
        BUILT(InfantryClass, Infantry_Hook_A),         // Cheer
        BUILT(InfantryClass, Is_Countdown_B_Expired),  // Is_Idle_Ready
        BUILT(InfantryClass, Infantry_Query_B),        // Check_Idle_Animation
        BUILT(InfantryClass, Stop_Step_Animation),     // Stop_Walk_Sequence
        BUILT(InfantryClass, Movement_Stopped),        // Deploy_If_Pending
    };
    // Several of these hooks are run on a soldier in the sequence tests: Infantry_Hook_A starts a
    // cheer there, and Movement_Stopped starts a pending deploy. Check_Idle_Animation is also
    // called there under its second name.
    slot_check::Expect_Slots(sequences);

    // Per-frame logic and movement.
    const slot_check::Slot logic[] = {
        BUILT(InfantryClass, AI),
        BUILT(InfantryClass, Remove_From_Map),
        BUILT(InfantryClass, Place_On_Map),
        BUILT(InfantryClass, Drop_Into_Cell),
        BUILT(InfantryClass, Set_Occupy_Bit),
        BUILT(InfantryClass, Clear_Occupy_Bit),
        BUILT(InfantryClass, Scatter),
        BUILT(InfantryClass, Can_Enter_Cell),
        BUILT(InfantryClass, Start_Driver),
        BUILT(InfantryClass, Stop_Driver),
        BUILT(InfantryClass, Get_Speed),  // Movement_Speed
    };
    // Paired operations, such as setting and clearing the occupy bit or starting and stopping the
    // driver, are listed side by side, so a missing half is easy to notice.
    slot_check::Expect_Slots(logic);

    // Abilities, disguise and the team scripts' hooks.
    const slot_check::Slot abilities[] = {
        BUILT(InfantryClass, Full_Name),
        BUILT(InfantryClass, Is_Disguised_To),
        BUILT(InfantryClass, Get_Disguise),
        BUILT(InfantryClass, Get_Disguise_House),
        BUILT(InfantryClass, Iron_Curtain),
        BUILT(InfantryClass, Per_Cell_Process),
        BUILT(InfantryClass, Mission_Unload),
        BUILT(InfantryClass, Can_Target_Friendlies),  // Is_Engineer
        BUILT(InfantryClass, Set_Disguised_Flag),
        BUILT(InfantryClass, Clear_Disguised_Flag),
        BUILT(InfantryClass, Team_Hook_A),  // Script_Mark
        BUILT(InfantryClass, Team_Hook_B),  // Panic
        BUILT(InfantryClass, Team_Hook_C),  // Calm
        BUILT(InfantryClass, Team_Hook_D),  // Play_Idle
        BUILT(InfantryClass, Approach_Target),
    };
    // The four team hooks have neutral slot names, so the trailing comments are the only hint here
    // of what each one stands for. Keep them in step when a hook gets another use.
    slot_check::Expect_Slots(abilities);

    // Fear, damage, firing; missions; cursor and clicks.
    const slot_check::Slot combat_and_orders[] = {
        BUILT(InfantryClass, Take_Damage),
        BUILT(InfantryClass, Get_Weapon_Index),
        BUILT(InfantryClass, Fire_Coord),
        BUILT(InfantryClass, Can_Fire),
        BUILT(InfantryClass, Greatest_Threat),
        BUILT(InfantryClass, Assign_Target),
        BUILT(InfantryClass, Fire_At),
        BUILT(InfantryClass, Infantry_Hook_B),  // Seek_Target
        BUILT(InfantryClass, Ready_To_Commence),
        BUILT(InfantryClass, Mission_Attack),
        BUILT(InfantryClass, Mission_Guard),
        BUILT(InfantryClass, Mission_Area_Guard),
        BUILT(InfantryClass, Mission_Hunt),
        BUILT(InfantryClass, Mission_Move),
        BUILT(InfantryClass, Assign_Destination),
        BUILT(InfantryClass, Enter_Idle_Mode),
        BUILT(InfantryClass, What_Action_Cell),
        BUILT(InfantryClass, What_Action_Object),
        BUILT(InfantryClass, Active_Click_With_Cell),
        BUILT(InfantryClass, Active_Click_With_Object),
    };
    // Infantry_Hook_B belongs to this group because it seeks a target, although Infantry_Hook_A is
    // listed with the sequences.
    slot_check::Expect_Slots(combat_and_orders);
}

}  // namespace
