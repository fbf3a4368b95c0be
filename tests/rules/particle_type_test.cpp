/*
 * Exercises particle types and particle system types side by side, since a system refers to its
 * particle by registry index. Text goes through Read_Type into the registries, and naming a
 * particle in NextParticle or HoldsWhat makes it when it does not exist, so the order of reading
 * decides the indices the tests expect. From there the tests check fields, reported problems,
 * saved bytes and checksums. The load reports are caught through the mono sink, which the test
 * that sets it also takes down.
 */
#include "rules/particle_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/debug.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/particle_checks.h"
#include "rules/particle_system_type.h"
#include "rules/type_fixture.h"
#include "rules/warhead_type.h"

namespace {

class ParticleTypeTest : public RulesTypeTest {
protected:
    // Serves both kinds of type, which offer the same Find_Or_Make. The section in the text must
    // be named like id for Read to succeed.
    template <class T>
    static T& Read_Type(const char* id, const std::string& text)
    {
        T* const type = T::Find_Or_Make(id);
        EXPECT_NE(type, nullptr);
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }

    // The names in registry order, so that a position in the list is the index NextParticle and
    // HoldsWhat store.
    static std::vector<std::string> Particle_IDs()
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < ParticleTypeRegistry.Count(); ++i) {
            ids.push_back(ParticleTypeRegistry[i]->IniName);
        }
        return ids;
    }
};

// The rules load mends the lives and states the particles divide by, and
// reports every value a modulus or divisor is taken of that is below what
// the particles need.
TEST_F(ParticleTypeTest, DivisorsBelowOneAreMendedOrReported)
{
    // Static, because the sink is a lambda without captures and could not reach an ordinary local.
    static std::string reported;
    Set_Mono_Sink([](const char* text) { reported += text; });
    // Some values are mended and some just reported. MaxEC=0 becomes 1 with one line and no
    // problem left, and 40000 is held to 32767. StateAIAdvance=0 and WindEffect=11 give two lines
    // and both problems stay. A railgun keeps MaxEC=-7 without a report, and FinalDamageState=-3
    // is mended only when Normalized is on.
    struct Case {
        const char* Text;
        int32_t MaxEC;
        int8_t FinalState;
        int32_t Reported;
        size_t Left;
    };
    // Reported: the lines the load logs; left: the problems after its mends.
    const Case cases[] = {
        {"BehavesLike=Smoke\nMaxEC=0\n", 1, 0, 1, 0},
        {"BehavesLike=Fire\nMaxEC=-7\n", 1, 0, 1, 0},
        {"BehavesLike=Railgun\nMaxEC=-7\nColorList=(1,2,3),(4,5,6)\n", -7, 0, 0, 0},
        {"BehavesLike=Gas\nMaxEC=40000\n", 32767, 0, 1, 0},
        {"BehavesLike=Fire\nMaxEC=5\nNormalized=yes\nFinalDamageState=-3\n", 5, 0, 1, 0},
        {"BehavesLike=Fire\nMaxEC=5\nFinalDamageState=-3\n", 5, -3, 0, 0},
        {"BehavesLike=Gas\nMaxEC=5\nStateAIAdvance=0\nWindEffect=11\n", 5, 0, 2, 2},
        {"BehavesLike=Spark\nMaxEC=5\nXVelocity=0\nYVelocity=-2\nZVelocityRange=0\nColorList=(1,2,3)\n", 5, 0,
         4, 4},
        {"BehavesLike=Smoke\nMaxEC=5\nNextParticle=PtNext\nRadius=7\n", 5, 0, 1, 1},
    };
    // Counts line ends, as one report is one line.
    const auto lines = [] { return int32_t(std::count(reported.begin(), reported.end(), '\n')); };
    // Runs on through both tables, so each case reads into a new type; one used before would keep
    // the fields its text does not name.
    int32_t n = 0;
    for (const Case& c : cases) {
        const std::string id = "PTCHECK" + std::to_string(n++);
        // Emptied right before the read, so the count below belongs to this case alone.
        reported.clear();
        ParticleTypeClass& type = Read_Type<ParticleTypeClass>(id.c_str(), "[" + id + "]\n" + c.Text);
        EXPECT_EQ(type.MaxEC, c.MaxEC) << c.Text;
        EXPECT_EQ(type.FinalDamageState, c.FinalState) << c.Text;
        EXPECT_EQ(lines(), c.Reported) << c.Text << reported;
        EXPECT_EQ(Particle_Type_Problems(type).size(), c.Left) << c.Text;
    }

    struct SystemCase {
        const char* Text;
        int32_t Reported;
    };
    // The same value counts by behaviour: SpawnFrames=0 is reported for smoke and fire but not for
    // gas. SpawnRadius=0 is accepted where -1 is not, and a spark system needs a ParticleCap of at
    // least 2.
    const SystemCase systems[] = {
        {"BehavesLike=Smoke\nSpawnFrames=0\nSpawnRadius=-1\n", 2},
        {"BehavesLike=Smoke\nSpawnFrames=3\nSpawnRadius=0\n", 0},
        {"BehavesLike=Fire\nSpawnFrames=0\n", 1},
        {"BehavesLike=Spark\nParticleCap=1\n", 1},
        {"BehavesLike=Spark\nParticleCap=2\n", 0},
        {"BehavesLike=Gas\nSpawnFrames=0\n", 0},
    };
    for (const SystemCase& c : systems) {
        const std::string id = "PSCHECK" + std::to_string(n++);
        reported.clear();
        Read_Type<ParticleSystemTypeClass>(id.c_str(), "[" + id + "]\n" + c.Text);
        EXPECT_EQ(lines(), c.Reported) << c.Text << reported;
    }
    // Takes the sink down, so that later tests do not add to this string.
    Set_Mono_Sink(nullptr);
}

// Each key keeps its field when absent, but for the ones that take a fixed
// default: the behaviour, the colour list and the final damage state.
TEST_F(ParticleTypeTest, ParticleKeysAndTheirDefaults)
{
    ParticleTypeClass& smoke = Read_Type<ParticleTypeClass>(
        "SMOKE", "[SMOKE]\nColorList=(1,2,3),(4,5,6),(7,8)\nWarhead=HE\nEndStateAI=200\nTranslucent50State=300\n"
                 "BehavesLike=gas\nNextParticle=none\nVelocity=2.5\nNextParticleOffset=1,2,3\nStartColor1=9,8,7\n");
    // The third group, (7,8), lacks a component and is dropped.
    ASSERT_EQ(smoke.ColorList.Count(), 2);
    EXPECT_EQ(smoke.ColorList[1].Green, 5);
    ASSERT_NE(smoke.Warhead, nullptr);
    EXPECT_STREQ(smoke.Warhead->IniName, "HE");
    // The field is a signed byte: 200 - 256 = -56. FinalDamageState was not given and takes the
    // same value.
    EXPECT_EQ(smoke.EndStateAI, -56);
    EXPECT_EQ(smoke.FinalDamageState, -56);
    // An unsigned byte this time: 300 - 256 = 44.
    EXPECT_EQ(smoke.Translucent50State, 44);
    EXPECT_EQ(smoke.Translucent25State, 255);
    EXPECT_EQ(smoke.BehavesLike, PARTICLE_BEHAVIOUR_GAS);
    // "none" is a name for the index look-up.
    EXPECT_EQ(smoke.NextParticle, 1);
    EXPECT_EQ(Particle_IDs(), (std::vector<std::string>{"SMOKE", "none"}));
    EXPECT_FLOAT_EQ(smoke.Velocity, 2.5f);
    EXPECT_EQ(smoke.NextParticleOffset.Z, 3);
    EXPECT_EQ(smoke.StartColor1.Blue, 7);
    EXPECT_EQ(smoke.StateAIAdvance, 4);
    EXPECT_EQ(smoke.MaxEC, 1);

    ASSERT_TRUE(Read(smoke, "[SMOKE]\nEndStateAI=3\nWarhead=\nNextParticle=<none>\n"));
    EXPECT_EQ(smoke.ColorList.Count(), 0);
    EXPECT_EQ(smoke.FinalDamageState, 3);
    EXPECT_STREQ(smoke.Warhead->IniName, "HE");
    EXPECT_EQ(smoke.NextParticle, -1);
    EXPECT_EQ(smoke.BehavesLike, PARTICLE_BEHAVIOUR_NONE);
    EXPECT_FLOAT_EQ(smoke.Velocity, 2.5f);

    // For the warhead the bare word none clears the pointer, unlike NextParticle above, where it
    // names a type. A FinalDamageState that is given wins over EndStateAI.
    ASSERT_TRUE(Read(smoke, "[SMOKE]\nWarhead=none\nNextParticle=Later\nFinalDamageState=9\n"));
    EXPECT_EQ(smoke.Warhead, nullptr);
    EXPECT_EQ(smoke.FinalDamageState, 9);
    // Later joins at the end, at index 2, behind the type called none.
    EXPECT_EQ(Particle_IDs(), (std::vector<std::string>{"SMOKE", "none", "Later"}));
    EXPECT_EQ(smoke.NextParticle, 2);
    EXPECT_FALSE(Read(smoke, "[OTHER]\nMaxDC=4\n"));
}

// A system's own order of the behaviours differs from the particles'; its
// particle type comes from the index look-up, which refuses an empty name.
TEST_F(ParticleTypeTest, SystemKeysAndTheirDefaults)
{
    ParticleSystemTypeClass& sparks = Read_Type<ParticleSystemTypeClass>("Sparks", "[Sparks]\nSpawns=yes\n");
    EXPECT_TRUE(sparks.Spawns);
    EXPECT_EQ(sparks.ParticleCap, 50);
    EXPECT_EQ(sparks.SpawnFrames, 1);
    EXPECT_EQ(sparks.Lifetime, -1);
    EXPECT_EQ(sparks.BehavesLike, PARTICLE_SYSTEM_BEHAVIOUR_NONE);
    // Without the key the index is -1, and no particle type was made on the way.
    EXPECT_EQ(sparks.HoldsWhat, -1);
    EXPECT_EQ(ParticleTypeRegistry.Count(), 0);
    EXPECT_TRUE(sparks.IsLogicObject);

    ASSERT_TRUE(Read(sparks, "[Sparks]\nHoldsWhat=SparkBit\nBehavesLike=gas\nSpawnDirection=0.5,-1,2\n"
                             "LaserColor=1,2,300\nSpiralRadius=3\nSlowdown=0.25\n"));
    // SparkBit did not exist; reading the key made it as the first particle type, index 0.
    EXPECT_EQ(sparks.HoldsWhat, 0);
    EXPECT_EQ(Particle_IDs(), std::vector<std::string>{"SparkBit"});
    EXPECT_EQ(sparks.BehavesLike, PARTICLE_SYSTEM_BEHAVIOUR_GAS);
    EXPECT_FLOAT_EQ(sparks.SpawnDirection[1], -1.0f);
    // A colour component is a byte, so 300 wraps to 44.
    EXPECT_EQ(sparks.LaserColor.Blue, 44);
    EXPECT_DOUBLE_EQ(sparks.SpiralRadius, 3.0);
    EXPECT_FLOAT_EQ(sparks.Slowdown, 0.25f);

    // The fields the second text does not name stay; the two name keys
    // start over.
    ASSERT_TRUE(Read(sparks, "[Sparks]\nBehavesLike=Smokes\nHoldsWhat=\n"));
    // Smokes is no known behaviour, which gives none and not an error.
    EXPECT_EQ(sparks.BehavesLike, PARTICLE_SYSTEM_BEHAVIOUR_NONE);
    EXPECT_EQ(sparks.HoldsWhat, -1);
    EXPECT_EQ(ParticleTypeRegistry.Count(), 1);
    EXPECT_FLOAT_EQ(sparks.SpawnDirection[2], 2.0f);
    // A particle type is no logic object, whereas the system type above is one.
    EXPECT_FALSE(ParticleTypeClass(nullptr).IsLogicObject);
}

// The index look-up and the pointer look-up differ on the word none: the first makes a type of
// that name, the second answers null. An empty name makes nothing in either.
TEST_F(ParticleTypeTest, LookupsByName)
{
    struct Case {
        const char* Name;
        bool Makes;
    };
    // The cases run in order, which leaves none at index 0 and Fire at index 1 of both registries.
    // <NONE> in capitals is refused too, so case does not matter there.
    for (const Case& c : {Case{"<NONE>", false}, Case{"", false}, Case{"none", true}, Case{"Fire", true}}) {
        const int32_t systems = ParticleSystemTypeRegistry.Count();
        const int32_t index = ParticleSystemTypeClass::Find_Or_Make_Index(c.Name);
        EXPECT_EQ(index >= 0, c.Makes) << c.Name;
        // The count is checked as well as the index, because a type made in spite of a refusal
        // would not show in the answer.
        EXPECT_EQ(ParticleSystemTypeRegistry.Count(), systems + (c.Makes ? 1 : 0)) << c.Name;
        const int32_t particles = ParticleTypeRegistry.Count();
        EXPECT_EQ(ParticleTypeClass::Find_Or_Make_Index(c.Name) >= 0, c.Makes) << c.Name;
        EXPECT_EQ(ParticleTypeRegistry.Count(), particles + (c.Makes ? 1 : 0)) << c.Name;
    }
    EXPECT_EQ(ParticleSystemTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(ParticleTypeClass::Find_Or_Make(""), nullptr);
    // Found again in spite of the lower case, as the second entry.
    EXPECT_EQ(ParticleSystemTypeClass::Find_Or_Make("fire"), ParticleSystemTypeRegistry[1]);
}

TEST_F(ParticleTypeTest, DeletedWarheadLeavesNoPointer)
{
    ParticleTypeClass& fire = Read_Type<ParticleTypeClass>("FIRE", "[FIRE]\nWarhead=HE\n");
    // The type listens for deletions through TypeTrackers, which is how the warhead's deletion
    // reaches its pointer.
    EXPECT_GE(TypeTrackers.Index_Of(&fire), 0);
    delete fire.Warhead;
    EXPECT_EQ(fire.Warhead, nullptr);
    // The type must take itself off the list on its own deletion, or the list would go on pointing
    // at it.
    delete &fire;
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

TEST_F(ParticleTypeTest, ReadingTwiceChangesNothing)
{
    const std::string particle = "[P]\nColorList=1,2,3\nWarhead=HE\nNextParticle=Q\nBehavesLike=Spark\nMaxDC=4\n";
    const std::string system = "[S]\nHoldsWhat=P\nBehavesLike=Fire\nLifetime=9\nSpawnDirection=1,2,3\n";
    // P goes first: it takes index 0 and its NextParticle makes Q at 1, so the system's
    // HoldsWhat=P finds an existing type.
    ParticleTypeClass& p = Read_Type<ParticleTypeClass>("P", particle);
    ParticleSystemTypeClass& s = Read_Type<ParticleSystemTypeClass>("S", system);
    const Bytes saved_p = Saved(p);
    const Bytes saved_s = Saved(s);
    const int32_t crc_p = CRC_Of(p);
    const int32_t crc_s = CRC_Of(s);
    ASSERT_TRUE(Read(p, particle));
    ASSERT_TRUE(Read(s, system));
    EXPECT_EQ(Saved(p), saved_p);
    EXPECT_EQ(Saved(s), saved_s);
    EXPECT_EQ(CRC_Of(p), crc_p);
    EXPECT_EQ(CRC_Of(s), crc_s);
    // P and Q alone: the second read found both names again and added none.
    EXPECT_EQ(ParticleTypeRegistry.Count(), 2);
}

// After the record the colour count and three bytes a colour; the load
// bounds the count and refuses every cut.
TEST_F(ParticleTypeTest, SaveLoadKeepsFieldsColorsAndChecksum)
{
    ParticleTypeClass& p = Read_Type<ParticleTypeClass>(
        "P", "[P]\nColorList=1,2,3,4,5,6,7,8,9\nWarhead=HE\nNextParticle=Q\nEndStateAI=-3\nVelocity=1.5\n"
             "ColorSpeed=0.5\nBehavesLike=Fire\n");
    const Bytes bytes = Saved(p);
    ASSERT_GE(bytes.size(), 13u);
    // Four bytes of count, low byte first, then 3 colours of 3 bytes: 13 in all. The list is read
    // without brackets here, with the same result.
    EXPECT_EQ(Bytes(bytes.end() - 13, bytes.end()), (Bytes{3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ParticleTypeClass plain("PLAIN");
    const Bytes none = Saved(plain);
    // An empty list still writes its count of zero, so the load has a count to read in any case.
    EXPECT_EQ(Bytes(none.end() - 4, none.end()), (Bytes{0, 0, 0, 0}));

    ParticleTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // The warhead answers for its own key, so the loaded type ends up with the same pointer and
    // saves to the same bytes.
    Announce(p.Warhead, p.Warhead);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Warhead, p.Warhead);
    ASSERT_EQ(loaded.ColorList.Count(), 3);
    EXPECT_EQ(loaded.ColorList[2].Blue, 9);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(p));
    EXPECT_EQ(Saved(loaded), bytes);

    for (size_t size = 0; size < bytes.size(); ++size) {
        ParticleTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
    // A count past the bound is refused even with its colours all there.
    Bytes huge(bytes.begin(), bytes.end() - 13);
    const uint32_t too_many = ParticleTypeClass::MAX_SAVED_COLORS + 1;
    // Writes the count low byte first, the order in which the record stores it.
    for (int shift = 0; shift < 32; shift += 8) {
        huge.push_back(uint8_t(too_many >> shift));
    }
    // Supplies all the colours the count promises, so the refusal can come from the bound and not
    // from a short file.
    huge.resize(huge.size() + too_many * 3, 7);
    ParticleTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, huge)));
    huge.resize(huge.size() - 3);
    // With one colour less, the count sits 4 bytes before the remaining colours. Changing its
    // lowest byte is enough as long as taking one off does not borrow from the next byte.
    huge[huge.size() - too_many * 3 + 3 - 4] = uint8_t(too_many - 1);
    ParticleTypeClass most;
    ASSERT_EQ(Load_Bytes(most, huge), S_OK);
    EXPECT_EQ(most.ColorList.Count(), ParticleTypeClass::MAX_SAVED_COLORS);
}

// A colour that cannot be written fails the save.
TEST_F(ParticleTypeTest, AFailedColorWriteFailsTheSave)
{
    ParticleTypeClass& p = Read_Type<ParticleTypeClass>("P", "[P]\nColorList=1,2,3,4,5,6\n");
    const size_t size = Saved(p).size();
    // The two colours fill the last 6 bytes. The failures hit the last byte of the second colour,
    // the last byte of the first and the first byte of the first.
    for (const size_t at : {size - 1, size - 4, size - 6}) {
        SwizzleManager.Start_Save();
        StreamRef stream;
        stream->Fail_Writes_At(at, STG_E_MEDIUMFULL);
        EXPECT_EQ(p.Save(stream, 1), STG_E_MEDIUMFULL) << at;
    }
}

TEST_F(ParticleTypeTest, SystemSaveLoadKeepsFieldsAndChecksum)
{
    ParticleSystemTypeClass& s = Read_Type<ParticleSystemTypeClass>(
        "S", "[S]\nHoldsWhat=P\nBehavesLike=Railgun\nSpawnDirection=1,2,3\nLaserColor=4,5,6\nLaser=yes\n"
             "SpawnSparkPercentage=0.5\nSlowdown=0.75\n");
    const Bytes bytes = Saved(s);
    ParticleSystemTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // HoldsWhat is saved as an index and not as a pointer, so the system needs no fix-up before it
    // is compared.
    EXPECT_EQ(loaded.HoldsWhat, 0);
    EXPECT_EQ(loaded.BehavesLike, PARTICLE_SYSTEM_BEHAVIOUR_RAILGUN);
    EXPECT_FLOAT_EQ(loaded.SpawnDirection[2], 3.0f);
    EXPECT_EQ(loaded.LaserColor.Green, 5);
    EXPECT_TRUE(loaded.Laser);
    EXPECT_TRUE(loaded.IsLogicObject);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(s));
    EXPECT_EQ(Saved(loaded), bytes);
    for (size_t size = 0; size < bytes.size(); ++size) {
        ParticleSystemTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
    SwizzleManager.Start_Save();
    StreamRef stream;
    // Failing on the last byte shows that the final write's error reaches the caller.
    stream->Fail_Writes_At(bytes.size() - 1, STG_E_MEDIUMFULL);
    EXPECT_EQ(s.Save(stream, 1), STG_E_MEDIUMFULL);
}

// The object type's part, then the own fields the checksum takes, in order.
TEST_F(ParticleTypeTest, ChecksumSequencesAndGoldenValues)
{
    ParticleTypeClass& p = Read_Type<ParticleTypeClass>(
        "P", "[P]\nMaxDC=2\nDamage=7\nVelocity=1.5\nDeacc=0.25\nRadius=3\nEndStateAI=-2\nStateAIAdvance=5\n"
             "Translucent25State=10\nNormalized=yes\nNextParticle=P\nBehavesLike=Smoke\nColorSpeed=0.5\n"
             "ColorList=1,2,3\nXVelocity=99\nFinalDamageState=8\n");
    CRCAccumulator expected;
    ObjectTypeClass& object = p;
    // The qualified call adds the object type's part alone, whichever override the object has.
    object.ObjectTypeClass::Compute_CRC(expected);
    // The 2 is MaxDC and the 7 is Damage from the text.
    for (const int32_t value : {2, 1, 7, 0, 1, 0, 0}) {
        expected.Add_Long(value);
    }
    expected.Add_Float(1.5f);
    expected.Add_Float(0.25f);
    expected.Add_Long(3);
    expected.Add_Bool(false);
    // EndStateAI=-2 goes in as a single byte, 0xFE, so its width matters as much as its place.
    expected.Add_Char(uint8_t(-2));
    expected.Add_Char(0);
    expected.Add_Char(5);
    expected.Add_Long(10);
    expected.Add_Long(255);
    expected.Add_Bool(true);
    // NextParticle names P itself, which is index 0.
    expected.Add_Long(0);
    expected.Add_Long(PARTICLE_BEHAVIOUR_SMOKE);
    expected.Add_Double(0.5);
    // XVelocity, ColorList and FinalDamageState are set in the text but have no step above: they
    // must not change the checksum.
    EXPECT_EQ(CRC_Of(p), expected.Value());

    ParticleSystemTypeClass& s = Read_Type<ParticleSystemTypeClass>(
        "S", "[S]\nHoldsWhat=P\nSpawns=yes\nSpawnFrames=3\nSlowdown=0.5\nParticleCap=9\nSpawnRadius=4\n"
             "SpawnCutoff=0.25\nSpawnTranslucencyCutoff=0.75\nBehavesLike=Spark\nLifetime=6\nLightSize=99\n");
    CRCAccumulator expected_s;
    ObjectTypeClass& object_s = s;
    object_s.ObjectTypeClass::Compute_CRC(expected_s);
    // HoldsWhat, the index of P. LightSize=99 is left out of the sequence on purpose, as the
    // checksum does not take it.
    expected_s.Add_Long(0);
    expected_s.Add_Bool(true);
    expected_s.Add_Long(3);
    expected_s.Add_Float(0.5f);
    expected_s.Add_Long(9);
    expected_s.Add_Long(4);
    expected_s.Add_Float(0.25f);
    expected_s.Add_Float(0.75f);
    expected_s.Add_Long(PARTICLE_SYSTEM_BEHAVIOUR_SPARK);
    expected_s.Add_Long(6);
    EXPECT_EQ(CRC_Of(s), expected_s.Value());

    ParticleTypeClass golden_p("GOLD");
    ParticleSystemTypeClass golden_s("GOLD");
    // Fixed numbers for two types at their defaults; they notice a changed default or accumulator,
    // which the sequences above could follow without failing.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden_p)), 2998724681u);
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden_s)), 730778221u);
}

}  // namespace
