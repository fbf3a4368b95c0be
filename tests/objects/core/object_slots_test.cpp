// The object's virtual operations and the steps of its life that other
// subsystems still have to fill in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/core/object.h"
#include "objects/core/object_rows.h"
#include "slot_check.h"

namespace {

constexpr const char* BUILDINGS =
    "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";

// Each row names ObjectClass itself, so the question is put to the base class and not to an
// override in some derived class. The whole table goes to slot_check in one call. A virtual
// operation added to ObjectClass is not covered until it gets a row here, because nothing in this
// test derives the list from the class.
TEST(ObjectSlots, EveryOperationButTheFactorySearchIsBuilt)
{
    // The array takes its length from its initializer, so a row can be added or removed without
    // changing a count elsewhere. BUILT takes the class and the operation as separate arguments. A
    // renamed operation therefore has to be renamed in its row too.
    const slot_check::Slot slots[] = {
        BUILT(ObjectClass, Load),
        BUILT(ObjectClass, Detach),
        BUILT(ObjectClass, Compute_CRC),
        BUILT(ObjectClass, Is_Inactive),
        BUILT(ObjectClass, Center_Coord),
        BUILT(ObjectClass, On_Ground),
        BUILT(ObjectClass, In_Air),
        BUILT(ObjectClass, AI),

        BUILT(ObjectClass, Is_Selectable),
        BUILT(ObjectClass, Mouse_Action),
        BUILT(ObjectClass, Get_Image),
        BUILT(ObjectClass, What_Action_Cell),
        BUILT(ObjectClass, What_Action_Object),
        BUILT(ObjectClass, Get_Layer),
        BUILT(ObjectClass, Is_Surfaced),
        BUILT(ObjectClass, Is_Grounded),
        BUILT(ObjectClass, Techno_Type_Class),
        BUILT(ObjectClass, Get_Type),
        BUILT(ObjectClass, Get_Ownable),
        BUILT(ObjectClass, Full_Name),
        BUILT(ObjectClass, Can_Repair),
        BUILT(ObjectClass, Is_Docked_Close),
        BUILT(ObjectClass, Can_Player_Fire),
        BUILT(ObjectClass, Can_Player_Move),
        BUILT(ObjectClass, Alternate_Coord),
        BUILT(ObjectClass, Exit_Coord),
        BUILT(ObjectClass, Docking_Coord),
        BUILT(ObjectClass, Fire_Coord),
        BUILT(ObjectClass, Fire_At_Coord),
        BUILT(ObjectClass, Sort_Y),
        BUILT(ObjectClass, Bridge_Level),
        BUILT(ObjectClass, Is_Allowed_To_Select),
        BUILT(ObjectClass, Is_Disguised),
        BUILT(ObjectClass, Is_Disguised_To),
        BUILT(ObjectClass, Get_Disguise),
        BUILT(ObjectClass, Get_Disguise_House),
        BUILT(ObjectClass, Remove_From_Map),
        BUILT(ObjectClass, Place_On_Map),
        BUILT(ObjectClass, Detach_All),
        BUILT(ObjectClass, Destroyed_By),
        BUILT(ObjectClass, Drop_Into_Cell),
        BUILT(ObjectClass, Fall),
        BUILT(ObjectClass, Set_Occupy_Bit),
        BUILT(ObjectClass, Clear_Occupy_Bit),
        BUILT(ObjectClass, Un_Init),
        BUILT(ObjectClass, Object_Hook_61),
        BUILT(ObjectClass, Object_Hook_62),
        BUILT(ObjectClass, Draw_Clipped),
        BUILT(ObjectClass, Occupy_List),
        BUILT(ObjectClass, Draw_Selection_Box),
        BUILT(ObjectClass, Draw_Overlays),
        BUILT(ObjectClass, Draw_It),
        BUILT(ObjectClass, Render),
        BUILT(ObjectClass, Clear_Discovery_If_Not_Player),
        BUILT(ObjectClass, Reveal_Around),
        BUILT(ObjectClass, Mark),
        BUILT(ObjectClass, Get_Screen_Rect),
        BUILT(ObjectClass, Get_Image_Rect),
        BUILT(ObjectClass, Object_Hook_74),
        BUILT(ObjectClass, Mark_For_Redraw),
        BUILT(ObjectClass, Can_Player_Select),
        BUILT(ObjectClass, Active_Click_With_Object),
        BUILT(ObjectClass, Active_Click_With_Cell),
        BUILT(ObjectClass, Flash),
        BUILT(ObjectClass, Select),
        BUILT(ObjectClass, Unselect),
        BUILT(ObjectClass, Iron_Curtain),
        BUILT(ObjectClass, Object_Hook_83),
        BUILT(ObjectClass, Can_Fire_At_Coord),
        BUILT(ObjectClass, Weapon_Range),
        BUILT(ObjectClass, Take_Damage),
        BUILT(ObjectClass, Scatter),
        BUILT(ObjectClass, Attached_Anim_Ended),
        BUILT(ObjectClass, Object_Hook_89),
        BUILT(ObjectClass, Get_Value),
        BUILT(ObjectClass, Get_Mission),
        BUILT(ObjectClass, Object_Hook_92),
        BUILT(ObjectClass, Per_Cell_Process),
        BUILT(ObjectClass, Find_Factory),
        BUILT(ObjectClass, Receive_Message),
        BUILT(ObjectClass, Revealed),
        BUILT(ObjectClass, Repair),
        BUILT(ObjectClass, Sell_Back),
        BUILT(ObjectClass, Set_Waypoint_Path),
        BUILT(ObjectClass, Move_To_Coord),
        BUILT(ObjectClass, Can_Enter_Cell),
        BUILT(ObjectClass, Cell_Entry_Check),
        BUILT(ObjectClass, Set_Coord),
        BUILT(ObjectClass, Get_Cell),
        BUILT(ObjectClass, Get_Cell_Ptr),
        BUILT(ObjectClass, Target_Cell),
        BUILT(ObjectClass, Target_Cell_Ptr),
        BUILT(ObjectClass, Get_Height),
        BUILT(ObjectClass, Set_Height),
        BUILT(ObjectClass, Get_Z),
        BUILT(ObjectClass, Is_Being_Warped),
        BUILT(ObjectClass, Is_Warping_In),
        BUILT(ObjectClass, Has_Temporal_Target),
        BUILT(ObjectClass, Is_Not_Warping),
        BUILT(ObjectClass, Get_Remap_Color),
    };
    // The array is passed as a whole, and the test has no expectation of its own. Every pass or
    // failure comes out of this one call.
    slot_check::Expect_Slots(slots);
}

// Pins the exact list of steps that still have no implementation, each with the subsystem that
// owes it. The test fills no row itself. When a subsystem supplies its step, the matching line has
// to leave the expected list. A step newly left open has to be added to it, at the place where
// Object_Missing_Rows reports it.
TEST(ObjectRows, StepsStillMissing)
{
    // Rows are flattened to text so that a mismatch prints as readable lines and one vector
    // comparison covers both the step and its owner.
    std::vector<std::string> missing;
    for (const ObjectRowOwner& row : Object_Missing_Rows()) {
        // The std::string around Row makes both + signs string appends; two plain character
        // pointers could not be added. A row "Release_Trail" owned by "Waves and screen effect
        // lines" becomes "Release_Trail: Waves and screen effect lines".
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // Two of the expected rows share this owner, so its wording is kept in one place.
    const std::string waves = "Waves and screen effect lines";
    // Vector equality checks length, content and order, so an extra, absent or moved row fails.
    // The parentheses around the expected vector are needed: the preprocessor does not treat
    // braces as grouping and would split the macro's arguments at the commas inside them.
    EXPECT_EQ(missing,
              (std::vector<std::string>{
                  "Make_Alpha_Shape: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                  "Make_Line_Trail: " + waves,
                  "Release_Trail: " + waves,
              }));
}

}  // namespace
