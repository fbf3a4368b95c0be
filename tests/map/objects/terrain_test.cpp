/*
 * Checks that a terrain object keeps its fields and its type through a save and a load, and that
 * the class answers its own operations. The save test builds the expected end of the record by
 * hand, compares it with the saved bytes, loads them, and then lets the swizzle manager turn the
 * type's key back into a pointer. Objects and types sit in global lists, so the fixture empties
 * them after a test.
 */
#include "map/objects/terrain.h"

#include <gtest/gtest.h>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "map/map_fixture.h"
#include "objects/core/game_flags.h"
#include "rules/rules_types.h"
#include "rules/terrain_type.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"
#include "slot_check.h"

namespace {

class TerrainObjectTest : public MapTest {
protected:
    ~TerrainObjectTest() override
    {
        // The objects go before the types, because a terrain object points at its type through
        // Class. The loop ends because deleting an object takes it out of Terrains.
        Delete_Dead_Objects();
        while (Terrains.Count() > 0) {
            delete Terrains[0];
        }
        Empty_Type_Registries();
    }
};

// After the object part: the stage, its timer and step, the type as a save
// key, the two flags, the reserved words and the screen point. A record
// cut anywhere fails and leaves no fix-up behind.
TEST_F(TerrainObjectTest, SaveAndLoadKeepTheFieldsAndTheType)
{
    TerrainTypeClass* const type = TerrainTypeClass::Find_Or_Make("TREE");
    auto* terrain = static_cast<TerrainClass*>(type->Create_One_Of(nullptr));
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->InLimbo);
    terrain->Stage = 3;
    terrain->StageTimer.Started = 40;
    terrain->StageTimer.Duration = 2;
    terrain->StageRate = 2;
    terrain->StageStep = 1;
    terrain->IsCrumbling = true;
    terrain->Reserved6 = -7;
    terrain->ScreenPoint = Point2D(300, -20);

    const Bytes bytes = Saved(*terrain);
    Bytes tail;
    // Stage 3, the timer's start 40, a zero word, its duration 2, then rate 2 and step 1.
    for (const int32_t value : {3, 40, 0, 2, 2, 1}) {
        Append_LE32(tail, uint32_t(value));
    }
    Append_LE32(tail, uint32_t(SwizzleManager.Save_Key(type)));
    // One byte per flag, IsOnFire 0 before IsCrumbling 1.
    tail.insert(tail.end(), {0, 1});
    for (const int32_t value : {0, -7, 300, -20}) {
        Append_LE32(tail, uint32_t(value));
    }
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - long(tail.size()), bytes.end()), tail);

    TerrainClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // The loaded type is still a pending request here; Class is good to compare after Resolve.
    Announce(type, type);
    SwizzleManager.Resolve();
    EXPECT_EQ(loaded.Class, type);
    EXPECT_EQ(loaded.Stage, 3);
    EXPECT_EQ(loaded.StageTimer.Started, 40);
    EXPECT_TRUE(loaded.IsCrumbling);
    EXPECT_FALSE(loaded.IsOnFire);
    EXPECT_EQ(loaded.Reserved6, -7);
    EXPECT_EQ(loaded.ScreenPoint, Point2D(300, -20));
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(*terrain));
    // The tail is 24 + 4 + 2 + 16 = 46 bytes, so the second size stops where the terrain's own
    // fields begin.
    for (size_t size : {size_t(0), bytes.size() - tail.size(), bytes.size() - 1}) {
        TerrainClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << size;
        EXPECT_EQ(cut.Class, nullptr);
    }
}

TEST(TerrainSlots, TheTerrainObjectAnswersItsOwnOperations)
{
    const slot_check::Slot slots[] = {
        BUILT(TerrainClass, GetClassID),      BUILT(TerrainClass, Load),
        BUILT(TerrainClass, Save),            BUILT(TerrainClass, Detach),
        BUILT(TerrainClass, Compute_CRC),     BUILT(TerrainClass, AI),
        BUILT(TerrainClass, Get_Type),        BUILT(TerrainClass, Remove_From_Map),
        BUILT(TerrainClass, Place_On_Map),    BUILT(TerrainClass, Set_Occupy_Bit),
        BUILT(TerrainClass, Clear_Occupy_Bit), BUILT(TerrainClass, Draw_Clipped),
        BUILT(TerrainClass, Draw_It),         BUILT(TerrainClass, Render),
        BUILT(TerrainClass, Mark),            BUILT(TerrainClass, Get_Image_Rect),
        BUILT(TerrainClass, Take_Damage),     BUILT(TerrainClass, Attached_Anim_Ended),
        BUILT(TerrainClass, Can_Enter_Cell),
    };
    slot_check::Expect_Slots(slots);
}

}  // namespace
