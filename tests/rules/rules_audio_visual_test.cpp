/*
 * Checks how the [AudioVisual] section fills the rules: scaled numbers, colours, sounds stored as
 * indexes, and types looked up by name. The fixture registers its sounds first, because a sound
 * name is resolved against that list during the read. INI text then goes through Read or Process,
 * and Field_Text turns the fields back into text for comparison. Other tests read a second text
 * over the first, or delete types, to see which fields keep, lose or reset their values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "game/audio/voc.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_types.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"

namespace {

// The rules object in Rules, with the sounds "Click", "Beep" and "Tick"
// numbered 0 to 2.
class AudioVisualTest : public RulesSectionTest {
protected:
    AudioVisualTest()
    {
        // Creation order gives the numbers. The objects register themselves, which is why no
        // pointer is kept here, and Clear in the destructor empties the list again for the next
        // test.
        for (const char* name : {"Click", "Beep", "Tick"}) {
            new VocClass(name);
        }
    }
    ~AudioVisualTest() override { VocClass::Clear(); }

    bool Read(const std::string& text) { return Object.Audio_Visual(Text(text)); }

    static std::vector<std::string> Texts(const RulesClass& rules)
    {
        std::vector<std::string> texts;
        for (const RulesKey& row : Audio_Visual_Keys()) {
            texts.push_back(std::string(row.Key) + "=" + Field_Text(rules, row));
        }
        return texts;
    }
};

TEST_F(AudioVisualTest, WithoutItsSectionNothingChanges)
{
    // ConditionGreen is checked by itself because reading the section sets it to 1.0 even when no
    // key names it, as the second-file test shows. Without the section that reset must not happen
    // either.
    Object.ConditionGreen = 0.25;
    EXPECT_FALSE(Read("[General]\nGravity=9\n"));
    EXPECT_EQ(Texts(Object), Texts(RulesClass()));
    EXPECT_EQ(Object.ConditionGreen, 0.25);
    EXPECT_EQ(Object.Gravity, 3);
    EXPECT_EQ(Object.WaypointAnimationSpeed, 12);
    EXPECT_EQ(Field_Text(Object, "LocalRadarColor"), "255,255,255");
    EXPECT_EQ(Object.DropZoneRadius, 1024);
    EXPECT_TRUE(Object.AllyReveal);
    EXPECT_EQ(Object.GUIBuildSound, -1);
}

struct ValueCase {
    const char* Key;
    const char* Value;  // null: the key is absent
    const char* Stored;
};

// Each read over the field's value before it: ExtraUnitLight 500.
const ValueCase ValueCases[] = {
    {"ExtraUnitLight", "0.25", "250"},
    {"ExtraUnitLight", nullptr, "500"},
    {"ExtraUnitLight", "0.0015", "1"},
    {"ExtraUnitLight", "-0.0019", "-1"},
    {"ExtraUnitLight", "50%", "500"},
    {"GUIBuildSound", "Beep", "1"},
    {"GUIBuildSound", "beep", "1"},
    {"GUIBuildSound", "Crash", "-1"},
    {"GUIBuildSound", "", "-1"},
    {"CreditTicks", "Tick,Crash, click", "2,0"},
    {"CreditTicks", "", ""},
    {"DropZoneRadius", "2.5", "640"},
    {"ChronoBeamColor", "10,20,30", "10,20,30"},
    {"ShroudGrow", "yes", "1"},
    {"ScrollMultiplier", "50%", "0.5"},
    {"UnloadingHarvester", "HARV", "HARV"},
    {"BarrelDebris", "Bits,none,Chunk", "Bits,Chunk"},
    {"BarrelParticle", "Sparks", "Sparks"},
    {"DropPod", "none", ""},
};

TEST_F(AudioVisualTest, EachKindReadsItsForms)
{
    for (const ValueCase& test : ValueCases) {
        // With a new object for each row, the rows do not depend on their order.
        RulesClass rules;
        rules.ExtraUnitLight = 500;
        // The unrelated key makes the section exist, so the reader runs and returns true even in
        // the row whose own key is absent.
        std::string text = "[AudioVisual]\nUnrelated=1\n";
        if (test.Value != nullptr) {
            text += std::string(test.Key) + "=" + test.Value + "\n";
        }
        GameINIClass ini;
        Load_Text(ini, text);
        EXPECT_TRUE(rules.Audio_Visual(ini));
        EXPECT_EQ(Field_Text(rules, test.Key), test.Stored)
            << test.Key << "=" << (test.Value != nullptr ? test.Value : "(absent)");
    }
}

TEST_F(AudioVisualTest, AnimationListsFindMakeKeepAndEmpty)
{
    AnimTypeClass::Find_Or_Make("FIRE1");
    ASSERT_TRUE(Read("[AudioVisual]\nTreeFire=FIRE1,FIRE9\nDropPod=POD1,POD2\nSmoke=SMOKE\n"));
    EXPECT_EQ(Field_Text(Object, "TreeFire"), "FIRE1,FIRE9");
    // "DropPod" reads first: FIRE1, POD1, POD2, FIRE9, SMOKE.
    ASSERT_EQ(AnimTypeRegistry.Count(), 5);
    EXPECT_EQ(Object.TreeFire[1], AnimTypeRegistry[3]);
    // One name fills both smoke fields.
    EXPECT_NE(Object.Smoke, nullptr);
    EXPECT_EQ(Object.Smoke2, Object.Smoke);

    // An empty value and "none" differ: the first leaves the list alone, the second clears it.
    ASSERT_TRUE(Read("[AudioVisual]\nDropPod=\n"));
    EXPECT_EQ(Field_Text(Object, "DropPod"), "POD1,POD2");
    ASSERT_TRUE(Read("[AudioVisual]\nDropPod=none\n"));
    EXPECT_EQ(Object.DropPod.Count(), 0);
}

// A later file (a map's rules) changes only what it names.
TEST_F(AudioVisualTest, ASecondFileChangesOnlyItsKeysButEmptiesTheIceSounds)
{
    ASSERT_TRUE(Read("[AudioVisual]\nIceCrackSounds=Click,Tick\nCreditTicks=Beep\nExtraUnitLight=0.25\n"
                     "GUIBuildSound=Tick\nParachute=CHUTE\n"));
    EXPECT_EQ(Field_Text(Object, "IceCrackSounds"), "0,2");
    std::vector<std::string> before = Texts(Object);

    Object.ConditionGreen = 0.75;
    ASSERT_TRUE(Read("[AudioVisual]\nScrollMultiplier=50%\n"));
    EXPECT_EQ(Object.ScrollMultiplier, 0.5);
    EXPECT_EQ(Object.ConditionGreen, 1.0);
    EXPECT_EQ(Object.IceCrackSounds.Count(), 0);

    std::vector<std::string> after = Texts(Object);
    // Stops the test on unequal sizes, since the loop below uses one index for both vectors.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) changed.push_back(after[i]);
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"ScrollMultiplier=0.5", "IceCrackSounds="}));
}

TEST_F(AudioVisualTest, DetachDropsEveryReferenceReadHere)
{
    // CHUTE is held by two pointers and twice by one list, so a single deletion has to clear four
    // places.
    ASSERT_TRUE(Read("[AudioVisual]\nParachute=CHUTE\nBombParachute=CHUTE\nDamageFireTypes=CHUTE,FIRE,CHUTE\n"
                     "BarrelDebris=Bits\nBarrelParticle=Sparks\nUnloadingHarvester=HARV\n"));
    // Find_Or_Make finds the type that the read registered, so the delete hits the very object the
    // rules point to.
    delete AnimTypeClass::Find_Or_Make("CHUTE");
    EXPECT_EQ(Object.Parachute, nullptr);
    EXPECT_EQ(Object.BombParachute, nullptr);
    EXPECT_EQ(Field_Text(Object, "DamageFireTypes"), "FIRE");
    delete VoxelAnimTypeClass::Find_Or_Make("Bits");
    delete ParticleSystemTypeClass::Find_Or_Make("Sparks");
    delete UnitTypeClass::Find_Or_Make("HARV");
    EXPECT_EQ(Object.BarrelDebris.Count(), 0);
    EXPECT_EQ(Object.BarrelParticle, nullptr);
    EXPECT_EQ(Object.UnloadingHarvester, nullptr);
}

TEST_F(AudioVisualTest, ProcessReadsTheSection)
{
    GameINIClass ini;
    Load_Text(ini, "[AudioVisual]\nGravity=5\nCheerSound=Click\n");
    Object.Process(ini);
    EXPECT_EQ(Object.Gravity, 5);
    EXPECT_EQ(Object.CheerSound, 0);
}

}  // namespace
