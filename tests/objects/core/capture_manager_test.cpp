// The capture manager's record: the registry, detach, the checksum and the
// saved record with its three pointers; capture and release.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "objects/core/capture_manager.h"
#include "objects/core/mission_type.h"
#include "objects/effects/bullet.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

class CaptureManagerTest : public ::testing::Test {
protected:
    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    TestTechno Master{Tank, Azure};
    TestTechno Slave{Tank, Azure};
    TestTechno Other{Tank, Crimson};
};

std::vector<CaptureManagerClass*> Registry()
{
    std::vector<CaptureManagerClass*> list;
    for (int32_t i = 0; i < CaptureManagers.Count(); ++i) {
        list.push_back(CaptureManagers[i]);
    }
    return list;
}

TEST_F(CaptureManagerTest, ManagersAreListedFromBirthToDeath)
{
    ASSERT_EQ(CaptureManagers.Count(), 0);
    auto first = std::make_unique<CaptureManagerClass>(&Master);
    auto second = std::make_unique<CaptureManagerClass>();
    auto third = std::make_unique<CaptureManagerClass>(&Other);
    { CaptureManagerClass loading{NoInitClass()}; }
    EXPECT_EQ(first->Owner, &Master);
    EXPECT_EQ(second->Owner, nullptr);
    EXPECT_EQ(first->Controlled, nullptr);
    EXPECT_EQ(first->FormerOwner, nullptr);
    EXPECT_EQ(Registry(), (std::vector<CaptureManagerClass*>{first.get(), second.get(), third.get()}));

    first->Controlled = &Slave;
    second.reset();
    EXPECT_EQ(Registry(), (std::vector<CaptureManagerClass*>{first.get(), third.get()}));
    first.reset();
    EXPECT_EQ(Registry(), (std::vector<CaptureManagerClass*>{third.get()}));
    EXPECT_EQ(Slave.Owner, Azure);  // nobody is handed back
}

TEST_F(CaptureManagerTest, DetachForgetsOnlyTheControlledObject)
{
    CaptureManagerClass manager(&Master);
    manager.Controlled = &Slave;
    manager.FormerOwner = Crimson;
    EXPECT_TRUE(manager.Detach(&Other));
    EXPECT_EQ(manager.Controlled, &Slave);
    EXPECT_EQ(manager.FormerOwner, Crimson);
    EXPECT_TRUE(manager.Detach(nullptr));
    EXPECT_TRUE(manager.Detach(&Slave));
    EXPECT_EQ(manager.Controlled, nullptr);
    EXPECT_EQ(manager.FormerOwner, nullptr);
    EXPECT_EQ(manager.Owner, &Master);
    EXPECT_EQ(Slave.Owner, Azure);

    // The same through the object's detach.
    manager.Controlled = &Slave;
    manager.FormerOwner = Crimson;
    static_cast<AbstractClass&>(manager).Detach(&Slave, false);
    EXPECT_EQ(manager.Controlled, nullptr);
    EXPECT_EQ(manager.FormerOwner, nullptr);
}

TEST_F(CaptureManagerTest, ChecksumFoldsThePointersPresent)
{
    CaptureManagerClass manager(&Master);
    manager.ID = 500;
    Master.ID = 501;
    Slave.ID = 502;
    manager.Controlled = &Slave;

    CRCAccumulator by_hand;
    by_hand.Add_Long(500);
    by_hand.Add_Bool(manager.Dirty);
    by_hand.Add_Long(502);
    by_hand.Add_Long(501);
    CRCAccumulator crc;
    manager.Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());

    manager.Dirty = false;
    manager.FormerOwner = Crimson;
    // Its own ID, whatever the world's rules made before it: the object's,
    // which the house's number hides.
    static_cast<AbstractClass*>(Crimson)->ID = 503;
    CRCAccumulator golden;
    manager.Compute_CRC(golden);
    EXPECT_EQ(static_cast<uint32_t>(golden.Value()), 0x77E72B01u);
}

// The record by hand: key 50, ID 9, flags 0, no Reserved1, Reserved2 0,
// Dirty 1, then Controlled 61, FormerOwner 62, Owner 63.
std::vector<uint8_t> Hand_Record(uint32_t controlled, uint32_t former, uint32_t owner)
{
    std::vector<uint8_t> bytes;
    Append_LE32(bytes, 50);
    Append_LE32(bytes, 9);
    bytes.push_back(0);
    Append_LE32(bytes, 0);
    Append_LE32(bytes, 0);
    bytes.push_back(1);
    Append_LE32(bytes, controlled);
    Append_LE32(bytes, former);
    Append_LE32(bytes, owner);
    return bytes;
}

HRESULT Load_From(AbstractClass& object, const std::vector<uint8_t>& bytes)
{
    StreamRef stream(bytes);
    return object.Load(stream);
}

TEST_F(CaptureManagerTest, RecordSavesTheThreePointersAsKeys)
{
    CaptureManagerClass manager(&Master);
    manager.ID = 9;
    manager.Controlled = &Slave;
    manager.FormerOwner = Crimson;
    manager.Dirty = true;
    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(manager.Save(saved, 0), S_OK);
    const int32_t own = SwizzleManager.Save_Key(&manager);
    std::vector<uint8_t> expected = Hand_Record(SwizzleManager.Save_Key(&Slave), SwizzleManager.Save_Key(Crimson),
                                                SwizzleManager.Save_Key(&Master));
    expected[0] = static_cast<uint8_t>(own);
    EXPECT_EQ(saved->Bytes(), expected);

    // Loaded from the hand record against objects announced under its keys.
    CaptureManagerClass loaded;
    ASSERT_EQ(Load_From(loaded, Hand_Record(61, 62, 63)), S_OK);
    SwizzleManager.Here_I_Am(61, static_cast<AbstractClass*>(&Slave));
    SwizzleManager.Here_I_Am(62, static_cast<AbstractClass*>(Crimson));
    SwizzleManager.Here_I_Am(63, static_cast<AbstractClass*>(&Master));
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.ID, 9);
    EXPECT_EQ(loaded.Controlled, &Slave);
    EXPECT_EQ(loaded.FormerOwner, Crimson);
    EXPECT_EQ(loaded.Owner, &Master);
    EXPECT_EQ(CaptureManagers.Count(), 2);
}

TEST_F(CaptureManagerTest, ForeignOrDamagedRecordsFailTheLoad)
{
    // A house where a techno belongs, and a techno where the house does.
    CaptureManagerClass crossed;
    ASSERT_EQ(Load_From(crossed, Hand_Record(62, 61, 0)), S_OK);
    SwizzleManager.Here_I_Am(61, static_cast<AbstractClass*>(&Slave));
    SwizzleManager.Here_I_Am(62, static_cast<AbstractClass*>(Crimson));
    EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 2);
    EXPECT_EQ(crossed.Controlled, nullptr);
    EXPECT_EQ(crossed.FormerOwner, nullptr);

    const std::vector<uint8_t> record = Hand_Record(61, 62, 63);
    for (size_t cut = 0; cut < record.size(); ++cut) {
        CaptureManagerClass loaded;
        StreamRef stream(record);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(loaded.Load(stream))) << cut;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
        SwizzleManager.Resolve();
    }
}

// Taking an object over and giving it back. A capture releases what was
// held first, even when the new target is refused.
TEST_F(CaptureManagerTest, CaptureTakesOverAndReleasesTheFormerCapture)
{
    CaptureManagerClass manager(&Master);
    Other.Target = &Slave;
    Other.Assign_Mission(MISSION_ATTACK, true);
    Other.EnterTarget = &Slave;

    ASSERT_TRUE(manager.Capture(&Other));
    EXPECT_EQ(manager.Controlled, &Other);
    EXPECT_EQ(manager.FormerOwner, Crimson);
    EXPECT_EQ(Other.Owner, Azure);
    EXPECT_EQ(Other.MindControlledBy, &Master);
    EXPECT_EQ(Other.Target, nullptr);
    EXPECT_EQ(Other.EnterTarget, nullptr);
    EXPECT_EQ(Other.Mission, MISSION_GUARD);

    // Another manager cannot take what this one holds.
    TestTechno rival_master{Tank, Crimson};
    CaptureManagerClass rival(&rival_master);
    EXPECT_FALSE(rival.Capture(&Other));
    EXPECT_EQ(Other.MindControlledBy, &Master);

    // One of the controller's own house is refused, after the release.
    EXPECT_FALSE(manager.Capture(&Slave));
    EXPECT_EQ(Other.Owner, Crimson);
    EXPECT_EQ(Other.MindControlledBy, nullptr);
    EXPECT_EQ(manager.Controlled, nullptr);
    EXPECT_EQ(manager.FormerOwner, nullptr);
    EXPECT_EQ(Slave.Owner, Azure);

    // Free_Controlled gives it back; with nothing held it does nothing.
    ASSERT_TRUE(manager.Capture(&Other));
    manager.Free_Controlled();
    EXPECT_EQ(Other.Owner, Crimson);
    EXPECT_EQ(manager.Controlled, nullptr);
    manager.Free_Controlled();
    EXPECT_EQ(Other.Owner, Crimson);
}

// The hit of a mind-control warhead goes to the firer's manager; a firer
// without one takes nothing.
TEST_F(CaptureManagerTest, MindControlHitCapturesThroughTheFirersManager)
{
    EXPECT_FALSE(BulletRows.Mind_Control(Master, Other));
    CaptureManagerClass manager(&Master);
    Master.CaptureManager = &manager;
    EXPECT_TRUE(BulletRows.Mind_Control(Master, Other));
    EXPECT_EQ(Other.Owner, Azure);
    manager.Free_Controlled();
    Master.CaptureManager = nullptr;
}

// A mobile controller leaving the game gives its capture back.
TEST_F(CaptureManagerTest, AMobileControllerLeavingTheGameGivesTheCaptureBack)
{
    auto controller = std::make_unique<TestFoot>(Tank, Azure);
    CaptureManagerClass manager(controller.get());
    controller->CaptureManager = &manager;
    ASSERT_TRUE(manager.Capture(&Other));
    controller->Un_Init();
    EXPECT_EQ(Other.Owner, Crimson);
    EXPECT_EQ(Other.MindControlledBy, nullptr);
    controller->CaptureManager = nullptr;
}

// The calls other work makes into the manager, by its title.
TEST(CaptureManagerCallers, LeftToTheirOwners)
{
    std::vector<std::string> callers;
    for (const RowOwner& row : Capture_Missing_Callers()) {
        callers.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(callers, std::vector<std::string>{});
}

}  // namespace
