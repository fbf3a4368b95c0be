/*
 * Checks StorageClass, a record with one float amount per slot: adding, taking away, totals, the
 * search for a used slot, and the worth of the contents. A table of cases runs one operation each
 * on a record built by Holding() and compares both the result and the amounts left behind. The
 * last test also needs XeloriteClass objects, since the worth of a slot comes from the type that
 * belongs to it.
 */
#include "objects/core/storage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "map/objects/xelorite.h"

namespace {

using Amounts = std::array<float, StorageClass::SLOTS>;

// Sets the slots directly, so cases can start from states such as negative amounts without going
// through the methods under test.
StorageClass Holding(const Amounts& amounts)
{
    StorageClass storage;
    for (int32_t i = 0; i < StorageClass::SLOTS; ++i) {
        storage.Amounts[i] = amounts[i];
    }
    return storage;
}

TEST(StorageTest, AmountsMoveAndTotalAsWholeUnits)
{
    const struct {
        const char* name;
        Amounts before;
        // Returns float for all operations; slot numbers are cast to it, which is exact for such
        // small values.
        std::function<float(StorageClass&)> operation;
        float result;
        // The amounts expected afterwards; an empty list stands for zeros in every slot.
        Amounts after;
    } cases[] = {
        {"new record", {}, [](StorageClass& s) { return s.Get_Total_Amount(); }, 0.0f, {}},
        {"increase", {0, 1, 0, 0}, [](StorageClass& s) { return s.Increase_Amount(1.5f, 1); }, 2.5f, {0, 2.5f, 0, 0}},
        {"decrease past the stock", {0, 3, 0, 0}, [](StorageClass& s) { return s.Decrease_Amount(5, 1); }, 3, {}},
        {"decrease within the stock", {0, 3, 0, 0}, [](StorageClass& s) { return s.Decrease_Amount(2, 1); }, 2,
         {0, 1, 0, 0}},
        {"halves truncate away", {0.5f, 0.5f, 0, 0}, [](StorageClass& s) { return s.Get_Total_Amount(); }, 0,
         {0.5f, 0.5f, 0, 0}},
        {"truncated after each type", {1.5f, 1.5f, 0, 0}, [](StorageClass& s) { return s.Get_Total_Amount(); }, 2,
         {1.5f, 1.5f, 0, 0}},
        {"fractions never add up", {0.6f, 0.6f, 0.6f, 0.6f}, [](StorageClass& s) { return s.Get_Total_Amount(); },
         0, {0.6f, 0.6f, 0.6f, 0.6f}},
        {"first used slot", {0, 0, 0.1f, 3}, [](StorageClass& s) { return float(s.First_Used_Slot()); }, 2,
         {0, 0, 0.1f, 3}},
        {"no used slot", {}, [](StorageClass& s) { return float(s.First_Used_Slot()); }, -1, {}},
        {"subtraction leaves negatives",
         {1, 2, 0, 0},
         [](StorageClass& s) {
             // Subtraction does not stop at zero as Decrease_Amount() does: 1 - 2 gives -1 and 2 -
             // 1 gives 1, so slot 1 is the first used one.
             s -= Holding({2, 1, 0, 0});
             return float(s.First_Used_Slot());
         },
         1,
         {-1, 1, 0, 0}},
        {"negatives are not used slots", {-1, 0, 0, 2}, [](StorageClass& s) { return float(s.First_Used_Slot()); },
         3, {-1, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StorageClass storage = Holding(c.before);
        EXPECT_EQ(c.operation(storage), c.result);
        for (int32_t i = 0; i < StorageClass::SLOTS; ++i) {
            // Also run for the queries, whose cases repeat their starting amounts: rounding a
            // total must not change what is stored.
            EXPECT_EQ(storage.Amounts[i], c.after[i]) << i;
        }
    }
}

TEST(StorageTest, AnIndexOutsideTheTypesMovesNothing)
{
    StorageClass storage = Holding({1, 2, 3, 4});
    // An empty record's First_Used_Slot, passed on.
    const int32_t none = StorageClass().First_Used_Slot();
    // none is -1 here, as the "no used slot" case shows, and 4 is the first index past the end. A
    // caller may thus pass on a failed search without testing it first.
    for (const int32_t index : {none, 4, 1000, INT32_MIN}) {
        EXPECT_EQ(storage.Get_Amount(index), 0.0f) << index;
        EXPECT_EQ(storage.Increase_Amount(5, index), 0.0f) << index;
        EXPECT_EQ(storage.Decrease_Amount(5, index), 0.0f) << index;
    }
    for (int32_t i = 0; i < StorageClass::SLOTS; ++i) {
        // Slot i started as i + 1, so a stray write from the calls above would show.
        EXPECT_EQ(storage.Get_Amount(i), float(i + 1));
    }
}

}  // namespace

namespace {

// Each type's Value times its amount, truncated as the total runs; empty,
// negative and typeless slots add nothing.
TEST(StorageTest, ValueIsEachTypesWorth)
{
    // The order of construction matters: ore is matched with slot 0 and gems with slot 1.
    XeloriteClass ore("Ore");
    XeloriteClass gems("Gems");
    ore.Value = 25;
    gems.Value = 50;
    // 2.5 of ore at 25 is 62.5, cut to 62; adding 0.5 of gems at 50 gives 87.
    const struct {
        Amounts Held;
        int32_t Value;
    } cases[] = {
        {{2.5f, 0, 0, 0}, 62},
        {{2.5f, 0.5f, 0, 0}, 87},
        {{1.0f, -3.0f, 0, 0}, 25},
        // Slots 2 and 3 name no type here.
        {{0, 1.0f, 9.0f, 9.0f}, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Holding(c.Held).Get_Total_Value(), c.Value);
    }
}

}  // namespace
