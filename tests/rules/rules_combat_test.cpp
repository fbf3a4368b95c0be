/*
 * Checks the combat side of the rules: damage, radiation, elevation and wall settings, the types
 * their keys name, and the bomb icon. The first test calls the four section readers directly
 * through a table; the others send whole texts through Process, where type lists such as
 * [Warheads] are read as well. Object and the type registries keep their contents between the
 * reads of one test, so later steps build on earlier ones. Deleting a type at the end of a test
 * shows that the rules drop their pointers to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "io/file/mix_file.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_types.h"
#include "rules/smudge_type.h"
#include "rules/type_fixture.h"
#include "rules/type_art_fixture.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

using RulesCombatTest = RulesTypeTest;

// Gives one "Key=value" text for each row in table order, so a whole section can be compared
// before and after a read.
std::vector<std::string> Texts(const RulesClass& rules, std::span<const RulesKey> keys)
{
    std::vector<std::string> texts;
    for (const RulesKey& row : keys) {
        texts.push_back(std::string(row.Key) + "=" + Field_Text(rules, row));
    }
    return texts;
}

using SectionReader = bool (RulesClass::*)(GameINIClass& ini);

// Ties a section to its reader, its key table and one numeric key. Keys is a function rather than
// a span, so the table is fetched while the test runs and not during static initialization.
struct SectionCase {
    const char* Section;
    SectionReader Read;
    std::span<const RulesKey> (*Keys)();
    const char* Key;  // one key of the section, set to 7
};

const SectionCase SectionCases[] = {
    {"CombatDamage", &RulesClass::Combat_Damage, &Combat_Damage_Keys, "MaxDamage"},
    {"Radiation", &RulesClass::Radiation, &Radiation_Keys, "RadLevelMax"},
    {"ElevationModel", &RulesClass::Elevation_Model, &Elevation_Model_Keys, "ElevationIncrement"},
    {"WallModel", &RulesClass::Wall_Model, &Wall_Model_Keys, "WallPenetratorThreshold"},
};

TEST_F(RulesCombatTest, EachReaderNeedsItsSectionAndAbsentKeysKeepTheirFields)
{
    const std::vector<std::string> radiation = Texts(Object, Radiation_Keys());
    EXPECT_EQ(radiation, (std::vector<std::string>{
                             "RadDurationMultiple=0", "RadApplicationDelay=0", "RadLevelMax=0", "RadLevelDelay=0",
                             "RadLightDelay=0", "RadLevelFactor=0", "RadLightFactor=0", "RadTintFactor=0",
                             "RadColor=0,0,0", "RadSiteWarhead=",
                         }));
    for (const SectionCase& test : SectionCases) {
        SCOPED_TRACE(test.Section);
        // Taken anew for each section, because Object is shared by the whole loop.
        const std::vector<std::string> before = Texts(Object, test.Keys());
        GameINIClass other;
        // The right key under the wrong section must change nothing and make the reader return
        // false.
        Load_Text(other, "[General]\n" + std::string(test.Key) + "=7\n");
        EXPECT_FALSE((Object.*test.Read)(other));
        EXPECT_EQ(Texts(Object, test.Keys()), before);

        GameINIClass own;
        Load_Text(own, "[" + std::string(test.Section) + "]\n" + test.Key + "=7\n");
        EXPECT_TRUE((Object.*test.Read)(own));
        std::vector<std::string> expected = before;
        for (std::string& text : expected) {
            // The "=" keeps a longer key that begins with the same letters from matching.
            if (text.starts_with(std::string(test.Key) + "=")) {
                text = std::string(test.Key) + "=7";
            }
            // Read radiation delays are at least 1.
            if (text == "RadLevelDelay=0" || text == "RadLightDelay=0") {
                text.back() = '1';
            }
        }
        EXPECT_EQ(Texts(Object, test.Keys()), expected);
    }
}

struct ValueCase {
    const char* Key;
    const char* Value;  // null: the key is absent
    const char* Stored;
};

// Each over a field holding what the previous case left.
const ValueCase ValueCases[] = {
    {"Incoming", "100", "255"},
    {"Incoming", "50", "128"},
    {"Incoming", nullptr, "128"},
    {"Incoming", "150", "255"},
    {"Incoming", "-5", "0"},
    {"BallisticScatter", "0.5", "128"},
    {"Crush", nullptr, "384"},
    {"HomingScatter", "3", "768"},
    {"TurboBoost", "150%", "1.5"},
    {"C4Delay", nullptr, "0.029999999999999999"},
    {"CanDetonateDeathBomb", "yes", "1"},
    {"RadColor", "10,20,30", "10,20,30"},
    {"RadColor", "1,2,300", "1,2,44"},
    {"RadColor", nullptr, "1,2,44"},
    {"ElevationIncrement", "-3", "-3"},
    {"ElevationBonusCap", "2.5", "2.5"},
    {"AlliedWallTransparency", "T", "1"},
};

// Incoming is a percentage of 256 held to 0..255: 50 gives 128, 100 would give 256 and is stored
// as 255, and -5 gives 0. The scatter keys are stored times 256, so 0.5 becomes 128 and 3 becomes
// 768. A colour part keeps only its low byte, so 300 becomes 300 - 256 = 44.
TEST_F(RulesCombatTest, ValuesAreStoredAsTheirKindsSay)
{
    // Object lives through all rows, so their order matters: the absent Incoming expects the 128
    // left by the row before it.
    for (const ValueCase& test : ValueCases) {
        std::string text;
        // A row does not say where its key belongs, so the key is written into all four sections.
        // "Unused" makes each section exist, so its reader also runs in the rows with an absent
        // key.
        for (const char* section : {"CombatDamage", "Radiation", "ElevationModel", "WallModel"}) {
            text += "[" + std::string(section) + "]\nUnused=1\n";
            if (test.Value != nullptr) {
                text += std::string(test.Key) + "=" + test.Value + "\n";
            }
        }
        Process(text);
        EXPECT_EQ(Field_Text(Object, test.Key), test.Stored) << test.Key << "=" << (test.Value ? test.Value : "");
    }
}

TEST_F(RulesCombatTest, TypeKeysFindOrMakeTheirTypesAtTheEndOfTheirRegistries)
{
    // HE takes index 0 from the list. "Charge" is new and goes to 1, "he" finds HE despite its
    // case, and "Rad" follows at 2 because radiation is read after combat damage. The empty entry
    // in SplashList is skipped.
    Process("[Warheads]\n0=HE\n"
            "[CombatDamage]\nC4Warhead=Charge\nFlameDamage=he\nDeathWeapon=Boom\nSplashList=Splash1,,Splash2\n"
            "[Radiation]\nRadSiteWarhead=Rad\n");
    ASSERT_EQ(WarheadTypeHeap.Count(), 3);
    EXPECT_STREQ(WarheadTypeHeap[1]->IniName, "Charge");
    EXPECT_EQ(Object.C4Warhead, WarheadTypeHeap[1]);
    EXPECT_EQ(Object.FlameDamage, WarheadTypeHeap[0]);
    EXPECT_EQ(Object.RadSiteWarhead, WarheadTypeHeap[2]);
    EXPECT_EQ(Field_Text(Object, "DeathWeapon"), "Boom");
    EXPECT_EQ(Field_Text(Object, "SplashList"), "Splash1,Splash2");

    Process("[CombatDamage]\nSplashList=none\nC4Warhead=<none>\n[Radiation]\nRadLevelMax=1\n");
    EXPECT_EQ(Field_Text(Object, "SplashList"), "");
    EXPECT_EQ(Object.C4Warhead, nullptr);
    EXPECT_EQ(Object.FlameDamage, WarheadTypeHeap[0]);
    EXPECT_EQ(Object.RadSiteWarhead, WarheadTypeHeap[2]);

    // A named list is replaced, not extended; the second read does not name it and leaves it
    // alone.
    Process("[CombatDamage]\nSplashList=Splash2\n");
    Process("[CombatDamage]\nMaxDamage=9\n");
    EXPECT_EQ(Field_Text(Object, "SplashList"), "Splash2");

    // Splash2 was the last animation made, so it is the last in the registry, and reading its name
    // again added no second one.
    AnimTypeClass* const splash = AnimTypeRegistry[AnimTypeRegistry.Count() - 1];
    WarheadTypeClass* const flame = Object.FlameDamage;
    // A second field on the same warhead shows that the deletion clears each of them.
    Object.V3Warhead = flame;
    delete splash;
    delete flame;
    EXPECT_EQ(Field_Text(Object, "SplashList"), "");
    EXPECT_EQ(Object.FlameDamage, nullptr);
    EXPECT_EQ(Object.V3Warhead, nullptr);
    // With HE gone from index 0 the heap closes the gap, and Rad moves from 2 to 1. Indexes are
    // therefore not stable across deletions, but the pointer is.
    EXPECT_EQ(Object.RadSiteWarhead, WarheadTypeHeap[1]);
}

// The particle system keys make their types through the list step and the
// keys alike; a deleted type leaves no pointer in the rules.
TEST_F(RulesCombatTest, ParticleSystemKeysMakeTheirTypes)
{
    // "smoke" finds the listed Smoke at index 0 and "Sparks" is added at 1. HoldsWhat stores the
    // index of Bit, which already exists, so the particle count stays at 1.
    Process("[ParticleSystems]\n0=Smoke\n[Particles]\n0=Bit\n"
            "[CombatDamage]\nDefaultSparkSystem=Sparks\nDefaultLargeGreySmokeSystem=smoke\n"
            "[Smoke]\nHoldsWhat=Bit\n");
    ASSERT_EQ(ParticleSystemTypeRegistry.Count(), 2);
    EXPECT_EQ(Object.DefaultLargeGreySmokeSystem, ParticleSystemTypeRegistry[0]);
    EXPECT_EQ(Object.DefaultSparkSystem, ParticleSystemTypeRegistry[1]);
    EXPECT_STREQ(Object.DefaultSparkSystem->IniName, "Sparks");
    EXPECT_EQ(ParticleSystemTypeRegistry[0]->HoldsWhat, 0);
    EXPECT_EQ(ParticleTypeRegistry.Count(), 1);
    delete ParticleSystemTypeRegistry[1];
    EXPECT_EQ(Object.DefaultSparkSystem, nullptr);
    EXPECT_EQ(Object.DefaultLargeGreySmokeSystem, ParticleSystemTypeRegistry[0]);
}

// The scorch lists make their smudge types; a deleted one leaves the lists.
TEST_F(RulesCombatTest, ScorchListsMakeAndHoldTheirSmudgeTypes)
{
    for (const std::span<const RulesKey> table :
         {Combat_Damage_Keys(), Radiation_Keys(), Elevation_Model_Keys(), Wall_Model_Keys()}) {
        EXPECT_TRUE(Keys_Not_Read(table).empty());
    }
    // Crater2 is made once, by Scorches2, and "crater2" then finds it, so the heap holds two types
    // and the first spelling stays.
    Process("[SmudgeTypes]\n0=Crater1\n[CombatDamage]\nScorches2=Crater1,Crater2\nScorches4=crater2\n");
    ASSERT_EQ(SmudgeTypeHeap.Count(), 2);
    EXPECT_STREQ(SmudgeTypeHeap[1]->IniName, "Crater2");
    EXPECT_EQ(SmudgeTypeHeap[1]->HeapID, 1);
    EXPECT_EQ(Field_Text(Object, "Scorches2"), "Crater1,Crater2");
    EXPECT_EQ(Field_Text(Object, "Scorches4"), "Crater2");

    delete SmudgeTypeHeap[1];
    EXPECT_EQ(Field_Text(Object, "Scorches2"), "Crater1");
    EXPECT_EQ(Field_Text(Object, "Scorches4"), "");
    EXPECT_EQ(Object.Scorches2.Count(), 1);
    EXPECT_EQ(Object.Scorches2[0], SmudgeTypeHeap[0]);
}

TEST_F(RulesCombatTest, TheBombIconIsTheCachedArchivesBytesOrNull)
{
    const type_art::Bytes icon = type_art::Shape(4, 3);
    {
        // The archive lasts only to the end of this block, so the reads after it run without the
        // file.
        ArtArchive art({{"BOMBCURS.SHP", icon}});
        ASSERT_NE(art.Archive, nullptr);
        Process("[General]\n");
        EXPECT_EQ(Object.TavoIcon, nullptr);  // no [CombatDamage]: not fetched

        Process("[CombatDamage]\nTavoTimedDelay=90\n");
        ASSERT_NE(Object.TavoIcon, nullptr);
        // Equal pointers mean that the icon refers to the archive's own bytes and holds no copy of
        // them.
        EXPECT_EQ(Object.TavoIcon->Data, MixFileClass::Retrieve("BOMBCURS.SHP"));
        EXPECT_EQ(type_art::Bytes(Object.TavoIcon->Data, Object.TavoIcon->Data + Object.TavoIcon->Size), icon);
        EXPECT_EQ(Object.TavoIcon->Get_Width(), 4);
    }
    // Each read of [CombatDamage] fetches the icon again, so a file that is no longer found sets
    // the field back to null instead of leaving the old pointer. MaxDamage is there only to make
    // the section exist.
    Process("[CombatDamage]\nMaxDamage=5\n");
    EXPECT_EQ(Object.TavoIcon, nullptr);

    // The same file in an archive that is open but not cached is not enough.
    ArtArchive uncached({{"BOMBCURS.SHP", icon}}, false);
    Process("[CombatDamage]\nMaxDamage=6\n");
    EXPECT_EQ(Object.TavoIcon, nullptr);
}

}  // namespace
