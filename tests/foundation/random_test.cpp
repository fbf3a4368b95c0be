/*
 * Checks the random generators against known values, against their own recurrence and against twin
 * generators that must stay in step. Many tests build two generators in the same state, treat one
 * differently, and compare the streams that follow, which reveals any extra or missing draw. Two
 * tests also fix the memory layout by reading objects as raw bytes or words, so reordering the
 * members would break them.
 */
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace {

// The generator is taken by reference, so the draws are used up and later calls continue after
// them. Some tests call this just to advance the state.
std::vector<uint32_t> Draw(R250RandomClass& r, int count)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(r());
    return out;
}

// Published known-answer values of the four-round pseudo-DES hash.
TEST(PseudoDESHash, KnownAnswers)
{
    EXPECT_EQ(Pseudo_DES_Hash(1, 1), 0x509C0C23u);
    EXPECT_EQ(Pseudo_DES_Hash(1, 99), 0xA66CB41Au);
    // Swapping the arguments of the line above gives another value, so the two are not
    // interchangeable.
    EXPECT_EQ(Pseudo_DES_Hash(99, 1), 0x64300984u);
    EXPECT_EQ(Pseudo_DES_Hash(99, 99), 0x59BA89EBu);
}

TEST(R250RandomClass, EqualSeedsGiveEqualStreamsAndSeedsDiffer)
{
    const uint32_t seeds[] = {0, 1, 2, 12345, 0xFFFFFFFFu};
    std::vector<std::vector<uint32_t>> streams;
    for (uint32_t seed : seeds) {
        R250RandomClass a(seed), b(seed);
        // Past 250 draws the register has been rewritten completely.
        auto sa = Draw(a, 600);
        EXPECT_EQ(sa, Draw(b, 600)) << seed;
        for (const auto& other : streams) EXPECT_NE(sa, other) << seed;
        streams.push_back(sa);
    }
}

TEST(R250RandomClass, FollowsItsRecurrence)
{
    R250RandomClass r(7);
    auto x = Draw(r, 700);
    // The check starts at 250 because x[n - 250] must itself be a recorded draw. For n = 250 it
    // compares x[250] with x[147] ^ x[0].
    for (size_t n = 250; n < x.size(); ++n) ASSERT_EQ(x[n], x[n - 103] ^ x[n - 250]) << n;
}

TEST(R250RandomClass, CopyCarriesTheWholeState)
{
    R250RandomClass a(99);
    // 317 is 250 + 67, so the copy is taken partway through the register. A copy that lost the
    // position would soon diverge.
    Draw(a, 317);
    R250RandomClass b(5);
    b = a;
    EXPECT_EQ(Draw(a, 300), Draw(b, 300));
}

TEST(R250RandomClass, RangedDrawHitsBothBoundsAndStaysInside)
{
    const struct {
        int32_t min, max;
    } ranges[] = {{-3, 3}, {0, 1}, {1, 5}, {10, 17}, {0, 99}};
    R250RandomClass r(3);
    for (const auto& c : ranges) {
        bool low = false, high = false;
        // The widest range here has 100 values, so missing a given bound in 5000 even draws has a
        // chance of about 0.99^5000, practically nil. The fixed seed makes the outcome repeatable
        // as well.
        for (int i = 0; i < 5000; ++i) {
            int32_t v = r(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            low |= v == c.min;
            high |= v == c.max;
        }
        EXPECT_TRUE(low && high) << c.min << ".." << c.max;
    }
    // The widest range needs no rejection and must not loop or overflow.
    for (int i = 0; i < 10; ++i) r(INT32_MIN, INT32_MAX);
}

TEST(R250RandomClass, ReversedBoundsAreExchangedAndEqualBoundsDoNotDraw)
{
    R250RandomClass a(11), b(11);
    // Both generators are compared draw by draw, so the exchange must happen before the range is
    // used and must not cost a draw of its own.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(a(9, 2), b(2, 9));

    EXPECT_EQ(a(42, 42), 42);
    EXPECT_EQ(a(INT32_MIN, INT32_MIN), INT32_MIN);
    EXPECT_EQ(a(), b());  // a drew nothing for the equal bounds
}

TEST(R250RandomClass, DisabledDrawsZeroWithoutMovingTheState)
{
    R250RandomClass a(21), twin(21);
    Draw(a, 10);
    // The twin stands where a stands before it is disabled and makes no further draws until the
    // end, so it records the state a has to keep.
    Draw(twin, 10);

    a.Disabled = true;
    EXPECT_EQ(reinterpret_cast<const unsigned char&>(a), 1u);  // the flag is the first byte
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a(), 0u);
    EXPECT_EQ(a(5, 9), 5);  // raw draws of 0 give the lower bound
    a.Disabled = false;

    // 300 draws reach beyond the 250 values of the register, so a change anywhere in it would
    // show.
    EXPECT_EQ(Draw(a, 300), Draw(twin, 300));
}

TEST(HashRandomClass, DrawIsTheHashOfSeedAndIndexThenIndexRises)
{
    HashRandomClass h(1, 1);
    EXPECT_EQ(h(), 0x509C0C23u);
    EXPECT_EQ(h.Index, 2);

    HashRandomClass from_zero(0xC0FFEEu, 0);
    // Five draws raise Index from 0 to 5. The streams then agree, which shows that seed and index
    // are the whole state.
    for (int i = 0; i < 5; ++i) from_zero();
    HashRandomClass from_five(0xC0FFEEu, 5);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(from_zero(), from_five());

    // By now from_zero has made 5 + 20 draws and stands at index 25, so only the seed differs
    // between the two results.
    HashRandomClass other_seed(0xC0FFEFu, 25);
    EXPECT_NE(from_zero(), other_seed());
}

TEST(HashRandomClass, LaidOutAsSeedThenIndex)
{
    HashRandomClass table[32];
    for (int i = 0; i < 32; ++i) table[i] = HashRandomClass(uint32_t(i) * 3, -i);
    const auto* words = reinterpret_cast<const uint32_t*>(table);
    // Each element takes two 32-bit words, so element 7 starts at word 14 with seed 7 * 3 = 21,
    // and its index -7 follows in word 15.
    EXPECT_EQ(words[2 * 7], 21u);
    EXPECT_EQ(int32_t(words[2 * 7 + 1]), -7);
    EXPECT_EQ(int32_t(words[2 * 31 + 1]), -31);
}

// Worked by hand: 0 × 1103515245 + 12345 = 0x3039, bits 10-24 = 12; the next
// seeds are 0xD3DC167E, 0xA70427DF and 0xD6651C2C.
TEST(PlainRandomClass, ResultIsBitsTenToTwentyFourOfTheSeed)
{
    PlainRandomClass r(0);
    const int32_t expected[] = {12, 30469, 16649, 6471};
    for (int32_t e : expected) EXPECT_EQ(r(), e);
    EXPECT_EQ(r.Seed, 0xD6651C2Cu);
}

// Worked by hand: 1 × 214013 + 2531011 = 0x0029E2C0, bits 16-30 = 41; the
// later seeds wrap modulo 2^32.
TEST(RuntimeRandomClass, ResultIsBitsSixteenToThirtyOfTheSeed)
{
    RuntimeRandomClass r(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t e : expected) EXPECT_EQ(r(), e);
}

}  // namespace

TEST(RandomAbs, TakesTheDrawsMagnitudeInSixtyFourBitsThenTheModulo)
{
    struct Case {
        uint32_t Raw;
        int32_t Bound;
        int32_t Expected;
    };
    // The raw value is read as signed before its magnitude is taken: uint32_t(-7) counts as -7,
    // then 7, and 7 % 5 = 2. The magnitude of the most negative value does not fit in 32 signed
    // bits, hence the wider type.
    const Case cases[] = {
        {7, 5, 2},
        {uint32_t(-7), 5, 2},
        // The most negative draw: 2,147,483,648 % 50 = 48, % 3 = 2.
        {0x80000000u, 50, 48},
        {0x80000000u, 3, 2},
        {0x7FFFFFFFu, 50, 47},
        {12345, 1, 0},
        // No range: 0, the draw still made.
        {12345, 0, 0},
    };
    for (const Case& c : cases) {
        R250RandomClass random(0);
        // The next raw draw is Buffer[Index] ^ Buffer[Partner].
        std::fill(std::begin(random.Buffer), std::end(random.Buffer), 0u);
        // With all other entries zero, the partner contributes nothing to the XOR and the draw is
        // exactly c.Raw.
        random.Buffer[random.Index] = c.Raw;
        EXPECT_EQ(Random_Abs(random, c.Bound), c.Expected) << c.Raw << " % " << c.Bound;
        // The index starts at 0, so 1 means exactly one draw. This holds for the bound 0 too,
        // which keeps the stream in step whatever the bound.
        EXPECT_EQ(random.Index, 1) << "one draw";
    }
}
