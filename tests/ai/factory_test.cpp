// The stages, payments, holds, queue and record of a factory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "platform/memory_stream_ref.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "slot_check.h"
#include "world/test_world.h"

namespace {

// Built on first use and kept for the whole test run, so a test has to clear it before reading.
// The sink lambda captures nothing and needs a list it can reach without the fixture.
std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// Reached from the Play_Sound lambda, which captures nothing. It outlives each test, so SetUp
// empties it.
std::vector<int32_t>& Sounds()
{
    static std::vector<int32_t> sounds;
    return sounds;
}

// Gives each factory test a small world with one house, one vehicle type and one building type,
// and money to spare. Game time stands still unless a test moves GameFrame, so a test decides
// exactly when a stage falls due.
class FactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Tank = World.Type<UnitTypeClass>("TANK");
        Power = World.Type<BuildingTypeClass>("POWER");
        ASSERT_TRUE(Azure && Tank && Power);
        // Lifts the limit out of the way, so that a refusal comes from the build limit just where
        // a test lowers it.
        Tank->BuildLimit = 0x7FFFFFFF;
        Azure->Credits = 100000;
        Sounds().clear();
        HouseRows.Play_Sound = [](int32_t sound, float, int32_t) { Sounds().push_back(sound); };
    }
    void TearDown() override
    {
        HouseRows.Play_Sound = nullptr;
        Set_Mono_Sink(nullptr);
        // Ends because deleting a factory takes it out of Factories; going from the back keeps the
        // remaining indexes valid. Factories that are locals of a test body are already gone by
        // now, so this catches those made with new.
        while (Factories.Count() > 0) {
            delete Factories[Factories.Count() - 1];
        }
    }

    // Frames pass until the factory has taken its next stage (or tried to).
    void Next_Stage(FactoryClass& factory)
    {
        // Moving the frame by the full Rate lets the stage timer run out before AI looks at it. A
        // completed factory has Rate 0, so the frame then stays where it is.
        GameFrame += factory.Rate;
        factory.AI();
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    UnitTypeClass* Tank = nullptr;
    BuildingTypeClass* Power = nullptr;
};

TEST(FactorySlots, DeclaredByTheFactory)
{
    slot_check::Expect_Slots({
        BUILT(FactoryClass, GetClassID),
        BUILT(FactoryClass, Load),
        BUILT(FactoryClass, Save),
        BUILT(FactoryClass, Detach),
        BUILT(FactoryClass, Get_RTTI),
        BUILT(FactoryClass, Size_Of),
        BUILT(FactoryClass, Compute_CRC),
        BUILT(FactoryClass, AI),
    });
}

TEST_F(FactoryTest, StagesArePaidInNearEqualParts)
{
    Tank->Cost = 100;
    FactoryClass factory;
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory.Start(false));
    // Read after Start, so the total checked below is what the stages themselves take.
    const int32_t credits = Azure->Credits;
    std::vector<int32_t> paid;
    for (int32_t stage = 1; stage <= FactoryClass::STAGES; ++stage) {
        const int32_t before = Azure->Credits;
        Next_Stage(factory);
        // Stops at the first stage that is not taken, since the payments below are matched to
        // stages by index.
        ASSERT_EQ(factory.Completion(), stage);
        paid.push_back(before - Azure->Credits);
    }
    for (int32_t stage = 1; stage <= FactoryClass::STAGES; ++stage) {
        // The amounts fit the balance divided by the stages left after this one, rounded down.
        // Stage 1 pays 100 / 53 = 1; after six stages 94 is left over 47, so stages 7 to 53 pay 2
        // each. That makes 6 + 94 = 100, and stage 54 has nothing left to pay.
        const int32_t expected = stage <= 6 ? 1 : stage <= 53 ? 2 : 0;
        EXPECT_EQ(paid[size_t(stage - 1)], expected) << "stage " << stage;
    }
    EXPECT_EQ(credits - Azure->Credits, 100);
    EXPECT_TRUE(factory.Has_Completed());
    EXPECT_TRUE(factory.IsSuspended);
    EXPECT_EQ(factory.Rate, 0);
    // Complete: no further stage, and no restart.
    Next_Stage(factory);
    // Rate is 0 here, so this shows that a further AI call alone does not count past the last
    // stage.
    EXPECT_EQ(factory.Completion(), FactoryClass::STAGES);
    EXPECT_FALSE(factory.Start(false));
}

TEST_F(FactoryTest, RateFollowsTheProductionTimeWithinItsBounds)
{
    FactoryClass factory;
    EXPECT_EQ(factory.Production_Rate(), 1) << "no object";
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    const struct {
        int32_t Cost;
    } cases[] = {{1}, {50}, {1000}, {2000000}};
    for (const auto& c : cases) {
        Tank->Cost = c.Cost;
        // The production time follows the type's present Cost, so changing it after Set is enough
        // and the object need not be made anew.
        const int32_t time = factory.Object->Production_Time();
        // One stage takes a 54th of the production time in whole frames, held between 1 and 255. A
        // time of 53 gives 0 and is raised to 1; anything from 256 * 54 = 13824 up is cut to 255.
        const int32_t expected = time / 54 < 1 ? 1 : time / 54 > 255 ? 255 : time / 54;
        EXPECT_EQ(factory.Production_Rate(), expected) << c.Cost;
    }
    Tank->Cost = 1;
    // Makes sure that the cheap case really falls below one frame a stage, so the lower bound is
    // what gives the 1.
    EXPECT_LT(factory.Object->Production_Time(), 54);
    EXPECT_EQ(factory.Production_Rate(), 1);
    Tank->Cost = 2000000;
    EXPECT_GT(factory.Object->Production_Time(), 54 * 255);
    EXPECT_EQ(factory.Production_Rate(), 255);
    // The house's rates follow a changed production time.
    ASSERT_TRUE(factory.Start(false));
    Tank->Cost = 1;
    HouseRows.Factory_Update_Rates(*Azure);
    EXPECT_EQ(factory.Rate, 1);
}

TEST_F(FactoryTest, NoMoneyBlocksAndMoneyResumes)
{
    Tank->Cost = 1000;
    FactoryClass factory;
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory.Start(false));
    Next_Stage(factory);
    ASSERT_EQ(factory.Completion(), 1);
    Azure->Credits = 0;
    // Two tries without money: the second one shows that a blocked factory neither advances nor
    // gives up.
    Next_Stage(factory);
    Next_Stage(factory);
    EXPECT_EQ(factory.Completion(), 1);
    EXPECT_TRUE(factory.Is_Blocked());
    EXPECT_FALSE(factory.StageTimer.Expired()) << "the timer restarts";
    Azure->Credits = 1000;
    Next_Stage(factory);
    EXPECT_EQ(factory.Completion(), 2);
    EXPECT_FALSE(factory.Is_Blocked());

    // Without money for the first stage a start says so, yet runs.
    FactoryClass poor;
    ASSERT_TRUE(poor.Set(*Tank, *Azure, false));
    Azure->Credits = 0;
    // False reports the missing money and not a refusal: the factory is running afterwards and can
    // take its stage once the house can pay.
    EXPECT_FALSE(poor.Start(false));
    EXPECT_FALSE(poor.IsSuspended);
    EXPECT_GT(poor.Rate, 0);
}

TEST_F(FactoryTest, AbandonRefundsWhatWasPaid)
{
    Tank->Cost = 1000;
    FactoryClass factory;
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory.Start(false));
    const int32_t credits = Azure->Credits;
    for (int32_t i = 0; i < 27; ++i) {
        Next_Stage(factory);
    }
    // With a cost of 1000 the first seven stages pay 18 and the next twenty 19: 126 + 380 = 506.
    EXPECT_EQ(credits - Azure->Credits, 506);
    Azure->BuildUnit = Tank->Get_Heap_ID();
    // Both flags are cleared so that the house counts as a computer's, for which abandoning also
    // resets BuildUnit.
    Azure->IsHuman = false;
    Azure->IsPlayerControl = false;
    factory.SpecialItem = 3;
    factory.Abandon();
    EXPECT_EQ(Azure->Credits, credits);
    EXPECT_EQ(factory.Get_Object(), nullptr);
    EXPECT_EQ(factory.Completion(), 0);
    EXPECT_EQ(factory.Get_Special_Item(), -1);
    EXPECT_TRUE(factory.IsSuspended);
    EXPECT_EQ(Azure->BuildUnit, -1) << "the computer's pending choice goes";
}

TEST_F(FactoryTest, SetBeginsQueuesOrRefuses)
{
    Rules->MaximumQueuedObjects = 2;
    Azure->IsHuman = true;
    FactoryClass factory;
    Azure->UnitFactory = &factory;
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    EXPECT_TRUE(factory.IsSuspended) << "a new object waits for its start";
    EXPECT_EQ(factory.Balance, Tank->Cost_Of(Azure));
    TechnoClass* const first = factory.Get_Object();
    ASSERT_TRUE(factory.Start(false));
    EXPECT_TRUE(factory.Set(*Tank, *Azure, false));
    EXPECT_TRUE(factory.Set(*Tank, *Azure, false));
    EXPECT_EQ(factory.Get_Object(), first);
    // The count takes in the object in production: one being built and two waiting.
    EXPECT_EQ(factory.Queued_Count(Tank), 3);
    EXPECT_TRUE(factory.Is_Queued(Tank));
    EXPECT_EQ(Sounds(), std::vector<int32_t>{});
    EXPECT_FALSE(factory.Set(*Tank, *Azure, false)) << "the queue is full";
    EXPECT_EQ(Sounds(), std::vector<int32_t>{Rules->ScoldSound});
    Sounds().clear();
    // At the build limit: refused, and only a player hears of it.
    EXPECT_TRUE(factory.Remove_From_Queue(Tank));
    Tank->BuildLimit = 2;
    EXPECT_FALSE(factory.Set(*Tank, *Azure, false));
    Azure->IsHuman = false;
    Azure->IsPlayerControl = false;
    EXPECT_FALSE(factory.Set(*Tank, *Azure, false));
    // Still the single sound from the human house's attempt; the computer house's refusal added
    // none.
    EXPECT_EQ(Sounds(), std::vector<int32_t>{Rules->ScoldSound});

    // A building type never queues: what runs is given up (refunded), the
    // building begun at once, marked as the computer's.
    const int32_t credits = Azure->Credits;
    Next_Stage(factory);
    ASSERT_TRUE(factory.Set(*Power, *Azure, false));
    EXPECT_EQ(Azure->Credits, credits);
    ASSERT_NE(factory.Get_Object(), nullptr);
    EXPECT_EQ(factory.Get_Object()->Techno_Type_Class(), Power);
    EXPECT_TRUE(static_cast<BuildingClass*>(factory.Get_Object())->IsComputerBuilt);
    EXPECT_EQ(factory.Completion(), 0);
}

TEST_F(FactoryTest, ResumeQueueBeginsTheNextEntryThroughTheHouse)
{
    auto yard = World.Make(World.Type<BuildingTypeClass>("FACTORY"), Azure, 6, 6);
    yard->InLimbo = false;
    // The house begins the queued entry through a building that can make it, so the yard is put on
    // the map and made ready by hand.
    static_cast<BuildingClass*>(yard.get())->IsFactoryReady = true;
    FactoryClass* const factory = new FactoryClass;
    Azure->UnitFactory = factory;
    ASSERT_TRUE(factory->Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory->Start(false));
    ASSERT_TRUE(factory->Set(*Tank, *Azure, false));
    factory->Resume_Queue();
    EXPECT_EQ(factory->QueuedObjects.Count(), 1) << "not while an object is in production";
    // Gives up the current object but keeps the waiting entry, which the next call then begins.
    factory->Abandon();
    factory->Resume_Queue();
    EXPECT_EQ(factory->QueuedObjects.Count(), 0);
    ASSERT_NE(factory->Get_Object(), nullptr);
    EXPECT_FALSE(factory->IsSuspended) << "started at once";
}

TEST_F(FactoryTest, SaveAndLoadKeepTheRecordAndItsChecksum)
{
    FactoryClass factory;
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory.Start(false));
    Next_Stage(factory);
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    ASSERT_TRUE(factory.Set(*Tank, *Azure, false));
    StreamRef stream;
    ASSERT_EQ(factory.Save(stream, true), S_OK);
    // Kept as a copy, since the same record is loaded whole, loaded under a smaller limit and
    // loaded cut short.
    const std::vector<uint8_t> bytes = stream->Bytes();

    Set_Mono_Sink([](const char* text) { Printed().push_back(text); });
    Printed().clear();
    CRCAccumulator before;
    factory.Compute_CRC(before);
    // Copied now because the loaded factory's checksum prints into the same list later.
    const std::vector<std::string> lines = Printed();
    const std::vector<std::string> expected = {
        "Frame == " + std::to_string(GameFrame) + "\n",
        "QueuedObjects.Count() == 2\n",
        "Object->RTTI == " + std::to_string(int32_t(RTTI_UNIT)) + "\n",
        "Object->HeapID == " + std::to_string(factory.Object->Get_Heap_ID()) + "\n",
        "IsSuspended\t= 0\n",
        "IsDifferent\t= 1\n",
        "Balance\t= " + std::to_string(factory.Balance) + "\n",
        "OriginalBalance = 0\n",
        "SpecialItem\t= -1\n",
        "House->Fetch_ID()\t= " + std::to_string(Azure->ID) + "\n",
        "ID\t= " + std::to_string(factory.ID) + "\n",
    };
    EXPECT_EQ(lines, expected);

    // Drops what earlier work left in the manager, so that Resolve reports on this load alone.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    FactoryClass loaded;
    StreamRef in(bytes);
    ASSERT_EQ(loaded.Load(in), S_OK);
    // A loaded pointer is a saved key until its object announces itself. The house, the object in
    // production and the queued type each register under their key before Resolve.
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Azure), Azure);
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(factory.Object), factory.Object);
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Tank), Tank);
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(loaded.House, Azure);
    EXPECT_EQ(loaded.Object, factory.Object);
    EXPECT_EQ(loaded.Queued_Count(Tank), 3);
    CRCAccumulator after;
    loaded.Compute_CRC(after);
    EXPECT_EQ(after.Value(), before.Value());
    // Both factories now point to the same object, so the copy lets go of it before it is
    // destroyed.
    loaded.Object = nullptr;

    // A queue count past "MaximumQueuedObjects" or past the bytes left is
    // refused, and the failed load leaves no fix-up behind.
    Rules->MaximumQueuedObjects = 1;
    const int32_t requests = SwizzleManager.Requests.Count();
    FactoryClass damaged;
    StreamRef too_many(bytes);
    EXPECT_TRUE(FAILED(damaged.Load(too_many)));
    EXPECT_EQ(SwizzleManager.Requests.Count(), requests);
    // With the limit out of the way, it is the shortened stream that makes the next load fail.
    Rules->MaximumQueuedObjects = 0x7FFFFFFF;
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
    StreamRef short_stream(cut);
    EXPECT_TRUE(FAILED(damaged.Load(short_stream)));
    // Neither failed load leaves a half-read queue or an unresolved house key in the factory.
    EXPECT_EQ(damaged.QueuedObjects.Count(), 0);
    EXPECT_EQ(damaged.House, nullptr);
}

}  // namespace
