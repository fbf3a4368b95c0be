/*
 * Tests a warhead type from its rules text to its saved record and checksum. A warhead holds plain
 * values but only points at its animations and its particle system, so the tests follow those
 * pointers along three paths: made by name while reading, cleared when the target is deleted, and
 * stored as keys that are resolved after a load. The damage factors per armour get the closest
 * look, because their text is cut, split and converted piece by piece.
 */
#include "rules/warhead_type.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/globals.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/particle_system_type.h"
#include "rules/type_fixture.h"
#include "rules/type_key.h"
#include "rules/weapon_type.h"

namespace {

class WarheadTest : public RulesTypeTest {
protected:
    // The warhead "HE" after reading the text.
    WarheadTypeClass& Read_HE(const std::string& text)
    {
        WarheadTypeClass* const warhead = WarheadTypeClass::Find_Or_Make("HE");
        EXPECT_TRUE(Read(*warhead, text));
        return *warhead;
    }

    static std::vector<std::string> Anims(const WarheadTypeClass& warhead)
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < warhead.AnimList.Count(); ++i) {
            ids.push_back(warhead.AnimList[i]->IniName);
        }
        return ids;
    }
};

struct VersesCase {
    const char* Value;  // null: no "Verses" key
    std::vector<double> Expected;
};

// Every case starts from entries of 0.7: pieces replace them in armour
// order, a missing piece keeps one, and only an absent key resets them all.
TEST_F(WarheadTest, VersesPieces)
{
    // 0.7 is in none of the texts and is not the reset value 1, so an entry that still holds it
    // was not touched.
    const double k = 0.7;
    // A percentage is cut to a whole number first, so 12.5% gives 0.12 while 0.125 without the
    // sign stays as it is. Empty pieces are dropped without using up an armour, which is why the
    // 0.5 after two commas lands in entry 0. A piece like inf does use up its entry but leaves the
    // value there, so the +.5 in sixth place ends in entry 5. Pieces past the eleventh are
    // ignored.
    const VersesCase cases[] = {
        {"50%,25%", {0.5, 0.25, k, k, k, k, k, k, k, k, k}},
        {"12.5%,0.125,-3%, 7%x", {0.12, 0.125, -0.03, 0.07, k, k, k, k, k, k, k}},
        {",,0.5,,,0.25,", {0.5, 0.25, k, k, k, k, k, k, k, k, k}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"0,0,0,0,0,0,0,0,0", {0, 0, 0, 0, 0, 0, 0, 0, 0, k, k}},
        {"", {k, k, k, k, k, k, k, k, k, k, k}},
        {nullptr, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // Words read as 0; what is no finite double keeps the entry.
        {"abc,inf,nan,1e999,--2,+.5", {0, k, k, k, 0, 0.5, k, k, k, k, k}},
        // Integer percentages saturate instead of overflowing.
        {"99999999999%,-99999999999%", {INT32_MAX * 0.01, INT32_MIN * 0.01, k, k, k, k, k, k, k, k, k}},
    };
    for (const VersesCase& c : cases) {
        WarheadTypeClass warhead("HE");
        for (double& verses : warhead.Verses) {
            verses = k;
        }
        std::string text = "[HE]\nWall=yes\n";
        if (c.Value != nullptr) {
            text += std::string("Verses=") + c.Value + "\n";
        }
        ASSERT_TRUE(Read(warhead, text));
        for (int32_t armor = 0; armor < ARMOR_COUNT; ++armor) {
            // The comparison allows a few last bits, because a percentage times 0.01 need not
            // equal the decimal literal exactly.
            EXPECT_DOUBLE_EQ(warhead.Verses[armor], c.Expected[armor]) << (c.Value ? c.Value : "absent") << " " << armor;
        }
    }
}

// The value is cut to 127 characters before it is split: the tenth piece
// loses its tail, the eleventh is never read.
TEST_F(WarheadTest, VersesBeyondTheBufferAreNotRead)
{
    std::string value;
    // Eleven pieces of 12 characters and ten commas make 142. The tenth piece starts at 9 * 13 =
    // 117, so the cut at 127 leaves it 10 of its 12 characters, and the eleventh would start at
    // 130.
    for (int i = 0; i < ARMOR_COUNT; ++i) {
        value += (i > 0 ? "," : "") + std::string("0.2500000000");
    }
    ASSERT_EQ(value.size(), 142u);
    WarheadTypeClass warhead("HE");
    warhead.Verses[9] = warhead.Verses[10] = 3.0;
    // Past the cut the tenth piece would read 0.2500000009.
    Read(warhead, "[HE]\nVerses=" + value.substr(0, 127) + "9" + value.substr(128) + "\n");
    EXPECT_EQ(warhead.Verses[0], 0.25);
    EXPECT_EQ(warhead.Verses[9], 0.25);
    EXPECT_EQ(warhead.Verses[10], 3.0);
}

TEST_F(WarheadTest, SparesMediumAndWoodFollowsEveryReading)
{
    // The flag is set when entries 4 and 6 are both 0. It is worked out from the whole table after
    // each reading, so a text that names only five pieces still counts the older entry 6, and a
    // text without the key resets both to 1 and clears the flag.
    const struct {
        const char* Verses;
        bool Spares;
    } cases[] = {
        {"Verses=100%,100%,100%,100%,0%,100%,0%,100%\n", true},
        {"Verses=0,0,0,0,0,0,0.01,0,0,0,0\n", false},
        // Wood keeps the 0 of the first reading.
        {"Verses=1,1,1,1,0\n", true},
        {"Verses=1,1,1,1,1\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        WarheadTypeClass warhead("HE");
        Read(warhead, std::string("[HE]\nVerses=0,0,0,0,0,0,0\n"));
        ASSERT_TRUE(warhead.SparesMediumAndWood);
        Read(warhead, std::string("[HE]\n") + c.Verses);
        EXPECT_EQ(warhead.SparesMediumAndWood, c.Spares) << c.Verses;
    }
}

TEST_F(WarheadTest, AnimListMakesItsTypesInTextOrder)
{
    // Made beforehand so that BIG in the list can be seen to find it: names match in any case, and
    // the existing type keeps its own spelling.
    AnimTypeClass* const known = AnimTypeClass::Find_Or_Make("Big");
    WarheadTypeClass& warhead = Read_HE("[HE]\nAnimList=Small,,none,BIG, Spark,Small\n");
    // Empty pieces and none are dropped, a repeat stays, and a blank after a comma becomes part of
    // the name.
    EXPECT_EQ(Anims(warhead), (std::vector<std::string>{"Small", "Big", " Spark", "Small"}));
    EXPECT_EQ(warhead.AnimList[1], known);
    EXPECT_EQ(AnimTypeRegistry.Count(), 3);

    Read(warhead, "[HE]\nAnimList=\n");
    // An empty value leaves the list as it was, while the none value below clears it.
    EXPECT_EQ(warhead.AnimList.Count(), 4);
    Read(warhead, "[HE]\nAnimList=<none>\n");
    EXPECT_EQ(warhead.AnimList.Count(), 0);
}

TEST_F(WarheadTest, KeysReadIntoTheirFields)
{
    // The value $10 is hexadecimal and gives 16. The flags are written as yes, true, Y and 1, and
    // each form has to read as true. Name is not taken from the text, so the type keeps HE.
    WarheadTypeClass& warhead = Read_HE(
        "[HE]\nCellSpread=1.5\nPercentAtMax=50%\nCausesDelayKill=yes\nDelayKillFrames=$10\nDeform=0.25\n"
        "DeformThreshhold=7\nInfDeath=3\nWallAbsoluteDestroyer=true\nXelorite=Y\nCLDisableBlue=1\nParalyzes=4\n"
        "ProneDamage=200%\nVeinhole=yes\nShakeXlo=-2\nShakeYhi=9\nParticle=Sparks\nName=Ignored\n");
    EXPECT_EQ(warhead.CellSpread, 1.5f);
    EXPECT_EQ(warhead.PercentAtMax, 0.5f);
    EXPECT_TRUE(warhead.CausesDelayKill);
    EXPECT_EQ(warhead.DelayKillFrames, 16);
    EXPECT_EQ(warhead.Deform, 0.25);
    EXPECT_EQ(warhead.DeformThreshhold, 7);
    EXPECT_EQ(warhead.InfDeath, 3);
    EXPECT_TRUE(warhead.WallAbsoluteDestroyer);
    EXPECT_TRUE(warhead.Xelorite);
    EXPECT_TRUE(warhead.CLDisableBlue);
    EXPECT_EQ(warhead.Paralyzes, 4);
    EXPECT_EQ(warhead.ProneDamage, 2.0);
    EXPECT_TRUE(warhead.Veinhole);
    EXPECT_EQ(warhead.ShakeXlo, -2);
    EXPECT_EQ(warhead.ShakeYhi, 9);
    EXPECT_STREQ(warhead.Name, "HE");
    ASSERT_EQ(ParticleSystemTypeRegistry.Count(), 1);
    EXPECT_EQ(warhead.Particle, ParticleSystemTypeRegistry[0]);
    EXPECT_STREQ(warhead.Particle->IniName, "Sparks");
    for (const TypeKey& key : WarheadTypeClass::Keys()) {
        EXPECT_NE(key.Read, nullptr) << key.Key;
    }
}

// Without its section nothing changes; a second reading of the same text
// changes nothing either.
TEST_F(WarheadTest, ReadingIsRepeatable)
{
    WarheadTypeClass warhead("HE");
    // Both values differ from those in the [AP] text, so a reading that took the wrong section
    // would show in the saved bytes.
    warhead.Wall = true;
    warhead.Verses[3] = 0.5;
    const Bytes before = Saved(warhead);
    EXPECT_FALSE(Read(warhead, "[AP]\nWall=no\nVerses=0\n"));
    EXPECT_EQ(Saved(warhead), before);

    const std::string text = "[HE]\nAnimList=A,B\nVerses=10%,20%\nCellSpread=2\nSonic=yes\n";
    Read(warhead, text);
    const Bytes once = Saved(warhead);
    const int32_t crc = CRC_Of(warhead);
    Read(warhead, text);
    // The second reading has to replace the animation list; adding to it would double the count in
    // the record.
    EXPECT_EQ(Saved(warhead), once);
    EXPECT_EQ(CRC_Of(warhead), crc);
    EXPECT_EQ(AnimTypeRegistry.Count(), 2);
}

// The list section makes the warheads in its order, before [General] names
// more of them and its weapon.
TEST_F(WarheadTest, TheRulesMakeListedWarheadsFirst)
{
    GameINIClass ini;
    // [General] stands first in the text, yet Bolt ends up last, so the order comes from how the
    // rules are processed. The entry ap finds AP and none makes nothing, which leaves three
    // warheads.
    Load_Text(ini, "[General]\nLightningWarhead=Bolt\nDropPodWeapon=Pod\n[Warheads]\n1=AP\n2=HE\n3=ap\n4=none\n");
    Object.Process(ini);
    ASSERT_EQ(WarheadTypeHeap.Count(), 3);
    EXPECT_STREQ(WarheadTypeHeap[0]->IniName, "AP");
    EXPECT_STREQ(WarheadTypeHeap[1]->IniName, "HE");
    EXPECT_EQ(Object.LightningWarhead, WarheadTypeHeap[2]);
    ASSERT_NE(Object.DropPodWeapon, nullptr);
    EXPECT_STREQ(Object.DropPodWeapon->IniName, "Pod");

    // Deleting a warhead must also clear the pointer in the rules, or it would dangle.
    delete WarheadTypeHeap[2];
    EXPECT_EQ(Object.LightningWarhead, nullptr);
}

TEST_F(WarheadTest, LookupsByName)
{
    WarheadTypeClass* const he = WarheadTypeClass::Find_Or_Make("HE");
    EXPECT_EQ(WarheadTypeClass::Find("gas"), nullptr);
    EXPECT_EQ(WarheadTypeClass::Find("he"), he);
    EXPECT_EQ(WarheadTypeClass::Find(nullptr), nullptr);
    EXPECT_EQ(WarheadTypeHeap.Count(), 1);

    for (const char* none : {"none", "NONE", "<None>"}) {
        EXPECT_EQ(WarheadTypeClass::Find_Or_Make(none), nullptr);
        EXPECT_EQ(WarheadTypeClass::Find_Or_Make_Index(none), -1);
    }
    EXPECT_EQ(WarheadTypeClass::Find_Or_Make_Index("He"), 0);
    // Unlike Find, this lookup makes the missing AP, which takes the next index.
    EXPECT_EQ(WarheadTypeClass::Find_Or_Make_Index("AP"), 1);
    EXPECT_STREQ(WarheadTypeClass::Name_From_Index(1), "AP");
    EXPECT_EQ(WarheadTypeClass::Name_From_Index(2), nullptr);
    EXPECT_EQ(WarheadTypeClass::Name_From_Index(-1), nullptr);
}

TEST_F(WarheadTest, ArmorNames)
{
    // An unknown name, a trailing blank and null all end as ARMOR_NONE, the same answer as the
    // real name none, so a caller cannot tell them apart.
    const struct {
        const char* Name;
        ArmorType Armor;
    } cases[] = {
        {"none", ARMOR_NONE},  {"Flak", ARMOR_FLAK},      {"CONCRETE", ARMOR_CONCRETE}, {"concrete", ARMOR_CONCRETE},
        {"wood", ARMOR_WOOD},  {"special_2", ARMOR_SPECIAL_2}, {"special", ARMOR_NONE}, {"heavy ", ARMOR_NONE},
        {nullptr, ARMOR_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Armor_From_Name(c.Name), c.Armor) << (c.Name ? c.Name : "null");
    }

    GameINIClass ini;
    Load_Text(ini, "[T]\nArmor=Steel\nBad=paper\nEmpty=\n");
    EXPECT_EQ(Get_Armor(ini, "T", "Armor", ARMOR_WOOD), ARMOR_STEEL);
    // A bad name gives ARMOR_NONE and not the caller's default; the default comes back for an
    // empty or absent key.
    EXPECT_EQ(Get_Armor(ini, "T", "Bad", ARMOR_WOOD), ARMOR_NONE);
    EXPECT_EQ(Get_Armor(ini, "T", "Empty", ARMOR_WOOD), ARMOR_WOOD);
    EXPECT_EQ(Get_Armor(ini, "T", "Absent", ARMOR_HEAVY), ARMOR_HEAVY);
}

// Warheads hear of every type that goes: a deleted animation leaves the
// list wherever it stood, however often.
TEST_F(WarheadTest, DetachLetsGoOfParticleAndEveryListedAnimation)
{
    WarheadTypeClass& warhead = Read_HE("[HE]\nAnimList=Boom,Puff,Boom\n");
    EXPECT_GE(TypeTrackers.Index_Of(&warhead), 0);
    Concrete<ParticleSystemTypeClass> sparks;
    warhead.Particle = &sparks;
    Concrete<ParticleSystemTypeClass> other;
    warhead.Detach(&other, true);
    EXPECT_EQ(warhead.Particle, &sparks);
    warhead.Detach(&sparks, true);
    EXPECT_EQ(warhead.Particle, nullptr);

    // Boom stands at both ends of the list, so a removal that stopped at the first match would
    // leave a dangling pointer behind.
    delete AnimTypeClass::Find_Or_Make("Boom");
    EXPECT_EQ(Anims(warhead), std::vector<std::string>{"Puff"});

    WarheadTypeClass* const ap = new WarheadTypeClass("AP");
    delete ap;
    EXPECT_EQ(TypeTrackers.Index_Of(ap), -1);
    EXPECT_EQ(WarheadTypeHeap.Count(), 1);
}

// The record after the type body: the plain fields in declaration order,
// then the animation list's count and keys.
Bytes Warhead_Record(uint32_t anims)
{
    // Builds the record by hand, so the loader is checked without help from the saver. The count
    // is a parameter, so the same layout can be made with too many animations. Order and width of
    // each line matter, as the format carries no field names.
    Bytes bytes;
    Append_Type_Body(bytes, 0x40, "HE");
    Append_Double(bytes, 0.5);  // Deform
    for (int i = 0; i < ARMOR_COUNT; ++i) {
        Append_Double(bytes, 0.1 * i);
    }
    Append_Double(bytes, 2.0);  // ProneDamage
    Append_LE32(bytes, 6);      // DeformThreshhold
    Append_LE32(bytes, 4);      // InfDeath
    Append_Float(bytes, 1.5f);  // CellSpread
    Append_Float(bytes, 0.25f); // CellInset
    Append_Float(bytes, 0.5f);  // PercentAtMax
    bytes.push_back(1);         // CausesDelayKill
    Append_LE32(bytes, 8);      // DelayKillFrames
    Append_Float(bytes, 0.75f); // DelayKillAtMax
    Append_Float(bytes, 2.0f);  // CombatLightSize
    Append_LE32(bytes, 0x70);   // Particle
    // Wall, WallAbsoluteDestroyer, Wood, Xelorite, SparesMediumAndWood, Sparky,
    // Sonic, Fire, Conventional, Rocker, Bright, CLDisableRed, -Green, -Blue
    Append_Bools(bytes, {true, false, true, false, true, false, false, true, false, false, false, false, false, true});
    // EMEffect, MindControl, TavoBomb, ElectricAssault, Parasite, Temporal, BombDisarm
    Append_Bools(bytes, {false, true, false, false, false, false, true});
    Append_LE32(bytes, 3);  // Paralyzes
    // Culling, MakesDisguise, NukeMaker, Radiation, PsychicDamage, Bullets, Veinhole
    Append_Bools(bytes, {false, false, false, true, false, false, true});
    // 0xFFFFFFFE is -2 as a signed 32-bit number, which checks that the bounds are read with their
    // sign.
    for (const uint32_t shake : {0xFFFFFFFEu, 2u, 3u, 4u}) {
        Append_LE32(bytes, shake);
    }
    Append_List(bytes, anims, 0x80);
    return bytes;
}

TEST_F(WarheadTest, LoadsAHandMadeRecord)
{
    WarheadTypeClass warhead;
    ASSERT_EQ(Load_Bytes(warhead, Warhead_Record(2)), S_OK);
    EXPECT_STREQ(warhead.IniName, "HE");
    EXPECT_EQ(warhead.ID, 9);
    EXPECT_EQ(warhead.Deform, 0.5);
    EXPECT_EQ(warhead.Verses[10], 0.1 * 10);
    EXPECT_EQ(warhead.ProneDamage, 2.0);
    EXPECT_EQ(warhead.DeformThreshhold, 6);
    EXPECT_EQ(warhead.InfDeath, 4);
    EXPECT_EQ(warhead.CellInset, 0.25f);
    EXPECT_TRUE(warhead.CausesDelayKill);
    EXPECT_EQ(warhead.DelayKillFrames, 8);
    EXPECT_EQ(warhead.CombatLightSize, 2.0f);
    EXPECT_TRUE(warhead.Wall && warhead.Wood && warhead.SparesMediumAndWood && warhead.Fire && warhead.CLDisableBlue);
    EXPECT_FALSE(warhead.Xelorite || warhead.Bright || warhead.CLDisableGreen);
    EXPECT_TRUE(warhead.MindControl && warhead.BombDisarm && warhead.Radiation && warhead.Veinhole);
    EXPECT_EQ(warhead.Paralyzes, 3);
    EXPECT_EQ(warhead.ShakeXlo, -2);
    EXPECT_EQ(warhead.ShakeYhi, 4);
    EXPECT_EQ(warhead.AnimList.Count(), 2);
    // Particle and the two animations wait for their objects.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 3);

    // A record that claims one animation more than MAX_ANIMS has to be refused.
    Expect_Refused<WarheadTypeClass>(Warhead_Record, WarheadTypeClass::MAX_ANIMS + 1);
}

TEST_F(WarheadTest, SaveLoadKeepsFieldsPointersAndChecksum)
{
    WarheadTypeClass& warhead = Read_HE("[HE]\nAnimList=A,B,C\nVerses=10%,0.3,50%\nWood=yes\nShakeXhi=5\n");
    Concrete<ParticleSystemTypeClass> sparks;
    warhead.Particle = &sparks;
    const Bytes bytes = Saved(warhead);

    WarheadTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // These play the part of objects loaded from the same save. Announcing each under the address
    // of its old counterpart lets Resolve turn the stored keys into the new pointers; an animation
    // left out would stay unresolved.
    Concrete<ParticleSystemTypeClass> sparks2;
    AnimTypeClass a2("A2");
    AnimTypeClass b2("B2");
    AnimTypeClass c2("C2");
    Announce(&sparks, &sparks2);
    Announce(warhead.AnimList[0], &a2);
    Announce(warhead.AnimList[1], &b2);
    Announce(warhead.AnimList[2], &c2);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Particle, &sparks2);
    ASSERT_EQ(loaded.AnimList.Count(), 3);
    EXPECT_EQ(loaded.AnimList[0], &a2);
    EXPECT_EQ(loaded.AnimList[2], &c2);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(warhead));

    // The pointers are written as keys of what they point at, so they go back to the old objects
    // before the two records can be compared.
    loaded.Particle = &sparks;
    for (int32_t i = 0; i < 3; ++i) {
        loaded.AnimList[i] = warhead.AnimList[i];
    }
    EXPECT_EQ(Saved(loaded), bytes);
}

// The checksum takes the type part, then the flags, Deform, DeformThreshhold,
// ProneDamage, Veinhole, the shake bounds, Verses, the animation count and
// InfDeath, and nothing else.
TEST_F(WarheadTest, ChecksumSequenceAndGoldenValue)
{
    WarheadTypeClass& warhead = Read_HE("[HE]\nWall=yes\nBright=yes\nDeform=0.5\nShakeYlo=3\nVerses=50%\n"
                                        "AnimList=Boom\nInfDeath=2\nProneDamage=1.5\n");
    CRCAccumulator expected;
    expected.Add_Long(0);  // ID without a scenario
    expected.Add_Bool(false);
    expected.Add_String("HE");
    expected.Add_String("HE");
    expected.Add_String("");
    // Wall comes first and Bright tenth, one place earlier than in the saved record, so neither
    // order can be copied from the other.
    for (const bool flag : {true, false, false, false, false, false, false, false, false, true, false, false, false}) {
        expected.Add_Bool(flag);
    }
    expected.Add_Double(0.5);
    expected.Add_Long(0);
    expected.Add_Double(1.5);
    expected.Add_Bool(false);
    for (const int32_t shake : {0, 0, 3, 0}) {
        expected.Add_Long(shake);
    }
    expected.Add_Double(0.5);
    for (int i = 1; i < ARMOR_COUNT; ++i) {
        expected.Add_Double(1.0);
    }
    expected.Add_Long(1);
    expected.Add_Long(2);
    EXPECT_EQ(CRC_Of(warhead), expected.Value());
    // A fixed number also catches a change in the accumulator, which the comparison above would
    // miss since both sides use it.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(warhead)), 2026234710u);

    const int32_t crc = CRC_Of(warhead);
    // Verses=50% is repeated because an absent key resets the table to 1, which would change the
    // checksum. ShakeXlo=0 is the value already held, and the other keys are not part of the
    // sequence.
    Read(warhead, "[HE]\nCellSpread=4\nParalyzes=2\nMindControl=yes\nShakeXlo=0\nVerses=50%\n");
    EXPECT_EQ(CRC_Of(warhead), crc);
}

}  // namespace
