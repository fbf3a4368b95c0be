/*
 * Checks how a house's money, power and stores are counted, mostly with tables of cases run on a
 * single house. Each row sets the fields it depends on, calls the method and compares the result,
 * so rows do not build on one another. The limits matter most: sums stop at 0 and at the top of
 * the 32-bit range, and fractions stay between 0 and 1 even with nothing to divide by. The later
 * tests carry money and difficulty from one player's house to the next through an end-game record,
 * and turn ore into money.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "map/objects/xelorite.h"
#include "rules/house_type.h"
#include "scenario/end_game.h"

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

TEST_F(HouseTest, MoneyStaysWithinItsRange)
{
    auto* house = new HouseClass(Country("Alpha"));
    // A plain sum would overflow in the rows with MAX, and negating the amount would overflow in
    // the last one; the result must stop at MAX or 0 instead.
    const struct {
        int32_t credits;
        int32_t amount;
        int32_t expected;
    } cases[] = {
        {100, 50, 150},
        {100, -30, 70},
        {100, -500, 0},
        {MAX - 5, 10, MAX},
        {MAX, MAX, MAX},
        {0, std::numeric_limits<int32_t>::min(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.credits << " + " << c.amount);
        house->Credits = c.credits;
        house->Add_Money(c.amount);
        EXPECT_EQ(house->Credits, c.expected);
    }
}

TEST_F(HouseTest, SpendingTakesWhatThereIs)
{
    auto* house = new HouseClass(Country("Alpha"));
    // CreditsSpent grows by what was really paid, not by what was asked, and in the last row stops
    // at MAX instead of wrapping.
    const struct {
        int32_t credits;
        int32_t spent_before;
        int32_t amount;
        int32_t credits_after;
        int32_t spent_after;
    } cases[] = {
        {500, 0, 200, 300, 200},
        {10, 7, 100, 0, 17},  // only the 10 on hand are paid
        {10, 0, 0, 10, 0},
        {10, 0, -50, 10, 0},  // nothing is paid back
        {MAX, MAX - 1, MAX, 0, MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.credits << " pay " << c.amount);
        house->Credits = c.credits;
        house->CreditsSpent = c.spent_before;
        house->Spend_Money(c.amount);
        EXPECT_EQ(house->Credits, c.credits_after);
        EXPECT_EQ(house->CreditsSpent, c.spent_after);
    }
}

TEST_F(HouseTest, FractionsOfPowerAndStores)
{
    auto* house = new HouseClass(Country("Alpha"));
    // No drain counts as full power, with no division by zero, and a surplus such as 120 of 100 is
    // capped at 1.
    const struct {
        int32_t power;
        int32_t drain;
        double expected;
    } power[] = {{50, 100, 0.5}, {0, 100, 0.0}, {0, 0, 1.0}, {120, 100, 1.0}};
    for (const auto& c : power) {
        house->Power = c.power;
        house->Drain = c.drain;
        EXPECT_DOUBLE_EQ(house->Power_Fraction(), c.expected) << c.power << " / " << c.drain;
    }

    // Both results use whole units, so 0.5 held leaves all 100 free. The room may be negative,
    // which callers must expect.
    const struct {
        float held;
        int32_t capacity;
        double expected;
        int32_t room;
    } ore[] = {
        {25.0f, 100, 0.25, 75},
        {0.5f, 100, 0.0, 100},  // less than a whole unit
        {30.0f, 0, 1.0, -30},   // a sold silo: held with no room
        {0.0f, 0, 0.0, 0},
    };
    for (const auto& c : ore) {
        SCOPED_TRACE(testing::Message() << c.held << " in " << c.capacity);
        // Increase_Amount adds to what is there, so each row starts from an empty store.
        house->OreStorage = StorageClass();
        house->OreStorage.Increase_Amount(c.held, 1);
        house->Capacity = c.capacity;
        EXPECT_DOUBLE_EQ(house->Ore_Fraction(), c.expected);
        EXPECT_EQ(house->Available_Storage(), c.room);
    }

    TestRules.WeedCapacity = 4;
    house->Add_Weed(10, 0);
    EXPECT_FLOAT_EQ(house->SecondaryStorage.Get_Total_Amount(), 4.0f) << "filled to the capacity";
    EXPECT_DOUBLE_EQ(house->Weed_Fraction(), 1.0);
    TestRules.WeedCapacity = 0;
    EXPECT_DOUBLE_EQ(house->Weed_Fraction(), 1.0) << "no capacity";
    // The capacity is still 0 here: with nothing held the fraction is 0, while the 4 units held
    // before made it 1.
    house->SecondaryStorage = StorageClass();
    EXPECT_DOUBLE_EQ(house->Weed_Fraction(), 0.0);
}

TEST_F(HouseTest, TheEndGameRecordCarriesThePlayersMoneyAndDifficulty)
{
    PlayerPtr = new HouseClass(Country("Alpha"));
    PlayerPtr->Credits = 5000;
    PlayerPtr->Assign_Handicap(2);
    // Set after the first house took its handicap, so the CostBias of 1.5 expected at the end
    // needs the rules looked up again for the new house.
    TestRules.Difficulties[2].Cost = 1.5;
    EndGameRecord record;
    record.Record();
    EXPECT_EQ(record.Money, 5000);
    EXPECT_EQ(record.Difficulty, 2);

    // The next mission's house, with its own money.
    delete PlayerPtr;
    PlayerPtr = new HouseClass(Country("Beta"));
    PlayerPtr->Credits = 100;
    PlayerPtr->InitialCredits = 100;
    // Half of 5000 is 2500, cut to the cap of 1000; added to the 100 already there, that makes
    // 1100.
    Scen->CarryOverMoney = 0.5;
    Scen->CarryOverCap = 1000;
    record.Apply();
    EXPECT_EQ(PlayerPtr->Credits, 1100);
    EXPECT_EQ(PlayerPtr->InitialCredits, 1100);
    EXPECT_EQ(PlayerPtr->Difficulty, 2);
    EXPECT_DOUBLE_EQ(PlayerPtr->CostBias, 1.5);
}

}  // namespace

namespace {

// A load is worth its ore's Value times the income multiplier; stored ore
// counts toward the money a house has, an ore naming no type for nothing.
TEST_F(HouseTest, HarvestedOreAndStoredOreAreWorthTheirValue)
{
    XeloriteClass ore("Ore");
    ore.Value = 25;
    HouseTypeClass* const country = Country("Alpha");
    country->IncomeMult = 1.5f;
    auto* house = new HouseClass(country);
    house->Credits = 100;
    house->HarvestedTally = 0;
    // Returns the load, not its worth. 2.5 * 25 * 1.5 = 93.75 is paid as 93, and the tally grows
    // by 5 a unit: 12.5, kept as 12.
    EXPECT_EQ(house->Add_Harvested_Ore(2.5f, 0), 2.5f);
    EXPECT_EQ(house->Credits, 100 + 93);
    EXPECT_EQ(house->HarvestedTally, 12);
    // No ore has number 3, so no money is paid, but the tally still grows by 20.
    EXPECT_EQ(house->Add_Harvested_Ore(4.0f, 3), 4.0f);
    EXPECT_EQ(house->Credits, 193);
    EXPECT_EQ(house->HarvestedTally, 32);

    // 3 * 25 * 1.5 = 112.5 counts as 112; the 10 units in slot 2 belong to no ore type and add
    // nothing.
    house->OreStorage.Amounts[0] = 3.0f;
    house->OreStorage.Amounts[2] = 10.0f;
    EXPECT_EQ(house->Available_Money(), 193 + 112);
}

}  // namespace
