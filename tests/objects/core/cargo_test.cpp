// The passenger hold: the chain through Next, its count, what is cut off,
// loops refused, removal and the total size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/core/cargo.h"
#include "rules/unit_type.h"
#include "world/test_object.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Members are built in the order declared, so World exists before Tank asks it for the type, and
// are destroyed in reverse, the hold first and the world last.
class CargoTest : public ::testing::Test {
protected:
    CargoTest()
    {
        for (int i = 0; i < 5; ++i) {
            Feet.push_back(std::make_unique<TestFoot>(Tank, World.House("Azure")));
        }
    }
    TestFoot* Foot(int i) { return Feet[i].get(); }
    std::vector<ObjectClass*> Chain() const
    {
        std::vector<ObjectClass*> chain;
        // Five feet cannot fill ten places, so the limit ends the walk on a chain that loops, and
        // the comparison fails instead of hanging.
        for (ObjectClass* o = Hold.First; o != nullptr && chain.size() < 10; o = o->Next) {
            chain.push_back(o);
        }
        return chain;
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    std::vector<std::unique_ptr<TestFoot>> Feet;
    CargoClass Hold;
};

TEST_F(CargoTest, PassengersComeOutLastInFirstOut)
{
    // Foot 0 starts on the map, so that InLimbo below shows that Attach took it off.
    ASSERT_TRUE(World.Place(*Foot(0), 4, 6));
    Hold.Attach(nullptr);
    EXPECT_EQ(Hold.Count, 0);
    for (int i = 0; i < 3; ++i) {
        Hold.Attach(Foot(i));
    }
    EXPECT_TRUE(Foot(0)->InLimbo);
    EXPECT_EQ(Hold.Count, 3);
    EXPECT_EQ(Chain(), (std::vector<ObjectClass*>{Foot(2), Foot(1), Foot(0)}));
    EXPECT_EQ(Hold.Attached_Object(), Foot(2));
    for (int i = 2; i >= 0; --i) {
        FootClass* const out = Hold.Detach_Object();
        EXPECT_EQ(out, Foot(i));
        EXPECT_EQ(out->Next, nullptr);
    }
    EXPECT_EQ(Hold.Detach_Object(), nullptr);
    EXPECT_EQ(Hold.Count, 0);
    EXPECT_EQ(Hold.First, nullptr);
}

TEST_F(CargoTest, AnObjectBringsItsFootChainAndDropsAnyOtherTail)
{
    Hold.Attach(Foot(0));
    // A chain of foot objects keeps its order ahead of the hold.
    Foot(1)->Next = Foot(2);
    Hold.Attach(Foot(1));
    EXPECT_EQ(Chain(), (std::vector<ObjectClass*>{Foot(1), Foot(2), Foot(0)}));
    EXPECT_EQ(Hold.Count, 3);

    // A tail that is no foot object is cut off.
    TestObject crate(nullptr, nullptr);
    Foot(3)->Next = Foot(4);
    Foot(4)->Next = &crate;
    Hold.Attach(Foot(3));
    // Foot 4 is dropped along with the crate behind it, so one passenger joins and the count goes
    // from 3 to 4.
    EXPECT_EQ(Chain(), (std::vector<ObjectClass*>{Foot(3), Foot(1), Foot(2), Foot(0)}));
    EXPECT_EQ(Hold.Count, 4);
    // The crate is a local and dies before the fixture's feet, so the link to it is cleared first.
    Foot(4)->Next = nullptr;
}

TEST_F(CargoTest, AnObjectThatWouldCloseALoopIsRefused)
{
    Hold.Attach(Foot(0));
    Hold.Attach(Foot(1));
    // Already in the hold; or its own chain leads into the hold; or its own
    // chain comes back to itself.
    Foot(2)->Next = Foot(0);
    Foot(3)->Next = Foot(4);
    Foot(4)->Next = Foot(3);
    for (TestFoot* again : {Foot(0), Foot(1), Foot(2), Foot(3)}) {
        // In a debug build the call dies in a child process; with NDEBUG it runs here and must
        // return, and the two checks below then show the hold unchanged.
        EXPECT_DEBUG_DEATH(Hold.Attach(again), "");
        EXPECT_EQ(Chain(), (std::vector<ObjectClass*>{Foot(1), Foot(0)}));
        EXPECT_EQ(Hold.Count, 2);
    }
    Foot(2)->Next = nullptr;
    Foot(3)->Next = nullptr;
    Foot(4)->Next = nullptr;
}

TEST_F(CargoTest, RemoveUnlinksAnywhereAndLowersTheCount)
{
    for (int i = 0; i < 4; ++i) {
        Hold.Attach(Foot(i));
    }
    Hold.Remove(Foot(2));
    EXPECT_EQ(Chain(), (std::vector<ObjectClass*>{Foot(3), Foot(1), Foot(0)}));
    EXPECT_EQ(Hold.Count, 3);
    EXPECT_EQ(Foot(2)->Next, nullptr);
    Hold.Remove(Foot(3));
    EXPECT_EQ(Hold.First, Foot(1));
    EXPECT_EQ(Hold.Count, 2);
    Hold.Remove(Foot(4));  // not aboard
    Hold.Remove(nullptr);
    EXPECT_EQ(Hold.Count, 2);
    // The chain is 1, 0 by now, so this takes the tail and the next call the sole passenger.
    Hold.Remove(Foot(0));
    Hold.Remove(Foot(1));
    EXPECT_EQ(Hold.Count, 0);
    EXPECT_EQ(Hold.First, nullptr);
}

TEST_F(CargoTest, TotalSizeTruncatesAfterEachPassenger)
{
    const double size = Tank->Size;
    Tank->Size = 1.5;
    Hold.Attach(Foot(0));
    EXPECT_EQ(Hold.Total_Size(), 1);
    Hold.Attach(Foot(1));
    // The running total is cut to a whole number at each step: 0 + 1.5 gives 1, then 1 + 1.5 gives
    // 2, where adding first would give 3.
    EXPECT_EQ(Hold.Total_Size(), 2);
    Tank->Size = size;
}

}  // namespace
