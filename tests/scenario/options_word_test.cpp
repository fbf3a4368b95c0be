/*
 * Checks a word of scenario option bits: how its defaults are set, which bit each option occupies,
 * how two words compare, and how the bits travel to and from the "SpecialFlags" section of an INI
 * file. Tests build a word from raw bits with the fixture's helper, run one operation and compare
 * the whole word, so a stray change to another bit fails too. Reading also depends on the global
 * session type and random map flag, and Init on the current registry store, so tests that change
 * these must set them before the call.
 */
#include "scenario/options_word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/text/game_ini.h"
#include "objects/core/game_flags.h"
#include "scenario/scenario_fixture.h"

namespace {

constexpr const char* PRODUCT_KEY = "SOFTWARE\\Vantmoor\\Iron Gale 2";
// Kept out of the defaults because its value comes from the registry.
constexpr uint32_t BIT_3 = 1u << 3;
// The defaults Init sets: IsXSpread and IsDestroyableBridges.
constexpr uint32_t DEFAULTS = (1u << 7) | (1u << 15);
// The thirteen bits that have keys.
constexpr uint32_t KEYED = 0x0007DFE0;

class SpecialTest : public ScenarioTest {
protected:
    // The flag is a global that outlives the fixture, so a test that leaves it true would make
    // later network reads accept every key.
    ~SpecialTest() override { RandomMapActive = false; }

    // Sets all 32 bits, including those above 18 that belong to no option, so tests can see
    // whether an operation touches them.
    static SpecialClass Word(uint32_t bits)
    {
        SpecialClass special;
        special.Set_Word(bits);
        return special;
    }
};

// Only bit 0 of the number counts: 3 sets the option, 2 does not. A missing value or a text "1"
// clears it.
TEST_F(SpecialTest, InitTakesBitZeroOfANumberFromTheMachineKey)
{
    enum Kind { MISSING, NUMBER, TEXT };
    const struct {
        const char* name;
        Kind kind;
        uint32_t number;
        uint32_t expected_bit_3;
    } cases[] = {
        {"no value", MISSING, 0, 0},     {"1", NUMBER, 1, BIT_3},   {"2", NUMBER, 2, 0},
        {"3", NUMBER, 3, BIT_3},         {"text \"1\"", TEXT, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryStore store;
        store.Create_Key(HKEY_LOCAL_MACHINE, PRODUCT_KEY);
        if (c.kind == NUMBER) {
            store.Set_DWORD(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "EscapeMovies", c.number);
        } else if (c.kind == TEXT) {
            store.Set_String(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "EscapeMovies", "1");
        }
        Set_Registry(&store);
        // Starting from all ones shows that Init clears bits 0 to 18 before setting its defaults,
        // yet leaves bits 19 to 31 (0xFFF80000) alone.
        SpecialClass special = Word(0xFFFFFFFF);
        special.Init();
        EXPECT_EQ(special.Word(), 0xFFF80000 | DEFAULTS | c.expected_bit_3);
        // The local store dies at the end of this pass, so the fixture's store must be put back
        // first.
        Set_Registry(&Store);
    }

    // No key at all.
    SpecialClass special;
    special.Init();
    EXPECT_EQ(special.Word(), DEFAULTS);
}

TEST_F(SpecialTest, EachOptionHasItsBit)
{
    const struct {
        int bit;
        uint32_t (*get)(const SpecialClass&);
    } cases[] = {
        {2, [](const SpecialClass& s) -> uint32_t { return s.IsIntro; }},
        {3, [](const SpecialClass& s) -> uint32_t { return s.IsEscapeMovies; }},
        {5, [](const SpecialClass& s) -> uint32_t { return s.IsInert; }},
        {6, [](const SpecialClass& s) -> uint32_t { return s.IsXGrowth; }},
        {7, [](const SpecialClass& s) -> uint32_t { return s.IsXSpread; }},
        {8, [](const SpecialClass& s) -> uint32_t { return s.IsMCVDeploy; }},
        {9, [](const SpecialClass& s) -> uint32_t { return s.IsInitialVeteran; }},
        {10, [](const SpecialClass& s) -> uint32_t { return s.IsFixedAlliance; }},
        {11, [](const SpecialClass& s) -> uint32_t { return s.IsHarvesterImmune; }},
        {12, [](const SpecialClass& s) -> uint32_t { return s.IsFogOfWar; }},
        {14, [](const SpecialClass& s) -> uint32_t { return s.IsXExplosive; }},
        {15, [](const SpecialClass& s) -> uint32_t { return s.IsDestroyableBridges; }},
        {16, [](const SpecialClass& s) -> uint32_t { return s.IsMeteorites; }},
        {17, [](const SpecialClass& s) -> uint32_t { return s.IsIonStorms; }},
        {18, [](const SpecialClass& s) -> uint32_t { return s.IsVisceroids; }},
    };
    // One bit alone must read 1 and its complement 0, which proves that the option depends on that
    // bit and no other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(c.get(Word(1u << c.bit)), 1u);
        EXPECT_EQ(c.get(Word(~(1u << c.bit))), 0u);
    }
}

TEST_F(SpecialTest, ComparisonLooksAtBitsZeroToEighteen)
{
    // 0xFFF80000 covers bits 19 to 31, so the words differ only where the comparison does not
    // look; bit 18 below is the last that counts.
    EXPECT_TRUE(Word(0x12345) == Word(0xFFF80000 | 0x12345));
    EXPECT_FALSE(Word(0) == Word(1));
    EXPECT_FALSE(Word(0) == Word(1u << 18));
}

TEST_F(SpecialTest, ReadingKeepsTheMapKeysOfANetworkGame)
{
    GameINIClass ini;
    for (const char* key : {"XeloriteGrows", "XeloriteSpreads", "XeloriteExplosive", "DestroyableBridges",
                            "MCVDeploy", "InitialVeteran", "FixedAlliance", "HarvesterImmune", "FogOfWar", "Inert",
                            "IonStorms", "Meteorites", "Visceroids"}) {
        ini.Put_Bool("SpecialFlags", key, true);
    }
    // Read by every game: XeloriteExplosive, MCVDeploy, InitialVeteran,
    // IonStorms, Meteorites, Visceroids.
    constexpr uint32_t ALWAYS = (1u << 14) | (1u << 8) | (1u << 9) | (1u << 17) | (1u << 16) | (1u << 18);
    // A skirmish is treated like a network game: seven of the thirteen keys are skipped, unless
    // the random map flag is set. The word starts at zero, so a skipped key shows as a clear bit.
    const struct {
        GameType type;
        bool generator;
        uint32_t expected;
    } cases[] = {
        {GAME_NORMAL, false, KEYED},
        {GAME_IPX, false, ALWAYS},
        {GAME_SKIRMISH, false, ALWAYS},
        {GAME_IPX, true, KEYED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Session.Type = c.type;
        RandomMapActive = c.generator;
        SpecialClass special;
        special.Read_INI(ini);
        EXPECT_EQ(special.Word(), c.expected);
    }

    // A missing key keeps the bit.
    GameINIClass empty;
    // Bit 12 is not a default, so its survival shows that the old value is kept rather than the
    // defaults restored.
    SpecialClass special = Word(DEFAULTS | (1u << 12));
    Session.Type = GAME_NORMAL;
    special.Read_INI(empty);
    EXPECT_EQ(special.Word(), DEFAULTS | (1u << 12));
}

TEST_F(SpecialTest, WrittenBitsReadBackExceptThoseWithoutKeys)
{
    // Bits without keys are lost on the way: 0x0002A4A0 has bit 13 set and comes back as
    // 0x000284A0, while 0x00055A40 returns whole.
    for (const uint32_t bits : {0xFFFFFFFFu, 0x0002A4A0u, 0x00055A40u}) {
        SCOPED_TRACE(bits);
        GameINIClass ini;
        Word(bits).Write_INI(ini);
        SpecialClass back;
        // Relies on the fixture's session type letting every key be read; a network type would
        // drop seven of them.
        back.Read_INI(ini);
        EXPECT_EQ(back.Word(), bits & KEYED);
    }

    GameINIClass ini;
    // An all-clear word still writes all thirteen keys, and their order is fixed by the writer,
    // not by bit number.
    SpecialClass().Write_INI(ini);
    std::vector<std::string> order;
    for (int32_t i = 0; i < ini.Entry_Count("SpecialFlags"); ++i) {
        order.push_back(ini.Get_Entry("SpecialFlags", i));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"XeloriteGrows", "XeloriteSpreads", "XeloriteExplosive",
                                               "DestroyableBridges", "MCVDeploy", "InitialVeteran", "FixedAlliance",
                                               "HarvesterImmune", "FogOfWar", "Inert", "IonStorms", "Meteorites",
                                               "Visceroids"}));
}

TEST_F(SpecialTest, ANewScenarioHasTheDefaultWordAndResetKeepsIt)
{
    EXPECT_EQ(Scen->Special.Word(), DEFAULTS);
    // Bit 12, off by default, tells a kept word from one that Reset has initialised again.
    Scen->Special.IsFogOfWar = true;
    Scen->Reset();
    EXPECT_EQ(Scen->Special.Word(), DEFAULTS | (1u << 12));
}

}  // namespace
