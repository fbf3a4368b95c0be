/*
 * Reads infantry types from rules and art texts and checks the fields, the animation sequences,
 * the frozen checksum and the saved form. Read_Infantry works on one registered type, RIFLE, so
 * tests that try several texts empty the registries between them. The save test builds the
 * expected end of the record by hand and then uses its length to find and damage single values,
 * which ties its offsets to the layout. The last test checks that a country's veteran lists make
 * infantry, unit and aircraft types.
 */
#include "rules/infantry_type.h"

#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "objects/core/techno_type_fixture.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/house_type.h"
#include "rules/unit_type.h"

namespace {

class InfantryTypeTest : public TechnoTypeTest {
protected:
    // The rules argument holds bare keys, as the section line is added here, while the art
    // argument brings its own section lines. A second call rereads the same RIFLE and keeps what
    // the new text does not mention.
    static InfantryTypeClass& Read_Infantry(const std::string& rules, const std::string& art = "")
    {
        InfantryTypeClass* const infantry = InfantryTypeClass::Find_Or_Make("RIFLE");
        EXPECT_TRUE(Read_With_Art(*infantry, "[RIFLE]\n" + rules, art));
        return *infantry;
    }

    // The art of RIFLE naming a sequence section with these entries.
    static std::string Sequence_Art(const std::string& entries)
    {
        // The art key only names the section; the entries themselves are read from there.
        return "[RIFLE]\nSequence=RifleSeq\n[RifleSeq]\n" + entries;
    }
};

TEST_F(InfantryTypeTest, PipColours)
{
    const struct {
        const char* Rules;
        int32_t Pip;
    } cases[] = {{"", 1}, {"Pip=rEd\n", 4}, {"Pip=blue\n", 5}, {"Pip=purple\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rules);
        EXPECT_EQ(Read_Infantry(c.Rules).Pip, c.Pip);
        // The next case needs a new RIFLE: otherwise "purple" would be read into a type whose pip
        // is already 5 from "blue".
        Empty_Type_Registries();
    }
}

// Each entry sets its record; the facing word only when it names a facing
// exactly; an absent entry keeps the record.
TEST_F(InfantryTypeTest, Sequences)
{
    InfantryTypeClass& infantry = *InfantryTypeClass::Find_Or_Make("RIFLE");
    // A facing set beforehand makes a kept value distinguishable from the starting value, -1, that
    // "Panic" still shows.
    infantry.Sequence[0].Facing = 5;
    infantry.Sequence[1].Facing = 5;
    infantry.Sequence[2].Facing = 5;
    infantry.Sequence[4].Facing = 5;
    EXPECT_TRUE(Read_With_Art(infantry, "[RIFLE]\n",
                              Sequence_Art("Ready=1,2,3\nGuard=4,5,6,e\nProne=7,8,9,NWNWNWNWNWNWNWNWNWNWNW\n"
                                           "Walk=8,6,6,E\nFireUp=x,1,2,N\n")));
    const struct {
        int32_t Record;
        SequenceRecord Expected;
    } cases[] = {
        {0, {1, 2, 3, 5}},  {1, {4, 5, 6, 5}}, {2, {7, 8, 9, 5}},
        {3, {8, 6, 6, 2}},  {4, {0, 0, 0, 5}},
        // "Panic" is absent.
        {37, {0, 0, 0, -1}},
    };
    // Lower case "e" and the long run of NW are not exact names, so the numbers are taken and
    // facing 5 stays; E gives 2. FireUp does not start with a number, so its whole record is left
    // alone, including the facing.
    for (const auto& c : cases) {
        const SequenceRecord& record = infantry.Sequence[size_t(c.Record)];
        EXPECT_EQ(record.StartFrame, c.Expected.StartFrame) << c.Record;
        EXPECT_EQ(record.FrameCount, c.Expected.FrameCount) << c.Record;
        EXPECT_EQ(record.FacingStep, c.Expected.FacingStep) << c.Record;
        EXPECT_EQ(record.Facing, c.Expected.Facing) << c.Record;
    }
    EXPECT_EQ(InfantryTypeClass::Sequence_Names()[37], std::string("Panic"));
}

TEST_F(InfantryTypeTest, AbilitiesImplyInfiltrate)
{
    // Infiltrate=no is given explicitly in each case, and the ability still wins over it.
    for (const char* rules : {"Engineer=yes\n", "C4=yes\n", "Agent=yes\n"}) {
        SCOPED_TRACE(rules);
        EXPECT_TRUE(Read_Infantry(std::string("Infiltrate=no\n") + rules).Infiltrate);
        // Without this, Infiltrate could still be true from the previous ability and hide a
        // failure.
        Empty_Type_Registries();
    }
    EXPECT_FALSE(Read_Infantry("Thief=yes\n").Infiltrate);
}

TEST_F(InfantryTypeTest, ListsAndArtKeys)
{
    const InfantryTypeClass& infantry =
        Read_Infantry("DeathAnims=NEWDIE,,OLDDIE\nDeadBodies=BODY\n", "[RIFLE]\nCrawls=no\nFireUp=3\nFireProne=4\n");
    // The empty entry between the commas is skipped and does not become a null in the list.
    ASSERT_EQ(infantry.DeathAnims.Count(), 2);
    // Looking the name up again returns the type that the reading made, so comparing pointers is
    // enough.
    EXPECT_EQ(infantry.DeathAnims[0], AnimTypeClass::Find_Or_Make("NEWDIE"));
    EXPECT_EQ(infantry.DeathAnims[1], AnimTypeClass::Find_Or_Make("OLDDIE"));
    ASSERT_EQ(infantry.DeadBodies.Count(), 1);
    EXPECT_FALSE(infantry.Crawls);
    EXPECT_EQ(infantry.FireUp, 3);
    EXPECT_EQ(infantry.FireProne, 4);
    EXPECT_EQ(infantry.RotCount, 8);
    EXPECT_TRUE(infantry.Crushable);
}

// The digest of a fixed reading is frozen: peers compare it.
TEST_F(InfantryTypeTest, CRCIsFrozen)
{
    InfantryTypeClass& infantry =
        Read_Infantry("Pip=red\nEngineer=yes\nDetectionDistance=3\n", Sequence_Art("Walk=8,6,6,E\n"));
    const int32_t frozen = CRC_Of(infantry);
    EXPECT_EQ(frozen, -79870115);
    // Changes one facing only, to show that the sequence records are part of the digest.
    infantry.Sequence[20].Facing = 1;
    EXPECT_NE(CRC_Of(infantry), frozen);
}

TEST_F(InfantryTypeTest, SaveLoad)
{
    InfantryTypeClass& infantry =
        Read_Infantry("DeathAnims=DIE1,DIE2\nPip=white\nDoggie=yes\n", Sequence_Art("Walk=8,6,6,E\nPanic=1,2,3,SW\n"));
    const Bytes saved = Saved(infantry);
    ASSERT_FALSE(saved.empty());

    // The own tail: Pip, the 38 records, then FireUp to Deployer.
    Bytes tail;
    // White is pip 3.
    Append_LE32(tail, 3);
    for (int32_t i = 0; i < InfantryTypeClass::SEQUENCE_COUNT; ++i) {
        // Walk is record 3 and Panic record 37, with E as 2 and SW as 5. The others keep their
        // starting values.
        const SequenceRecord r = i == 3 ? SequenceRecord{8, 6, 6, 2} : i == 37 ? SequenceRecord{1, 2, 3, 5}
                                                                              : SequenceRecord{};
        for (const int32_t v : {r.StartFrame, r.FrameCount, r.FacingStep, r.Facing}) {
            Append_LE32(tail, uint32_t(v));
        }
    }
    for (const int32_t v : {0, 0, -1, -1}) {
        Append_LE32(tail, uint32_t(v));
    }
    Append_Bools(tail, {false, false, false});
    Append_LE32(tail, 0);
    // Occupier .. Deployer; Crawls and Doggie set.
    Append_Bools(tail, {false, false, false, true, false, false, false, false, false, false, false, false,
                        false, true, false});
    ASSERT_GE(saved.size(), tail.size());
    EXPECT_EQ(Bytes(saved.end() - tail.size(), saved.end()), tail);

    InfantryTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(infantry));
    EXPECT_EQ(loaded.DeathAnims.Count(), 2);
    EXPECT_EQ(loaded.Sequence[37].Facing, 5);

    // The lists' counts come before HeapID: a count past the bytes left, or
    // a record cut short, fails the load.
    const size_t voice = saved.size() - tail.size() - 4 - 4 * 3 - 4 * 2;
    ASSERT_EQ(Read_LE32(&saved[voice + 8]), 2u);
    Bytes huge = saved;
    // 200 keys would need 800 bytes, and only 662 follow the count: 8 of keys, 4 of HeapID and 650
    // of tail.
    Write_LE32(&huge[voice + 8], 200);
    InfantryTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, huge)));
    EXPECT_TRUE(FAILED(Load_Bytes(refused, Bytes(saved.begin(), saved.end() - 1))));
    // A pip colour or a facing outside its table is refused.
    const size_t pip = saved.size() - tail.size();
    // The first offset is Pip, where 6 is too large. The second skips Pip (4), three records of 16
    // and three numbers (12) to reach the facing of Walk, where 8 is too large.
    for (const auto& [offset, value] : {std::pair{pip, 6u}, std::pair{pip + 4 + 3 * 16 + 12, 8u}}) {
        Bytes bad = saved;
        Write_LE32(&bad[offset], value);
        EXPECT_TRUE(FAILED(Load_Bytes(refused, bad))) << offset;
    }
}

// A country's veteran lists make the types they name; an empty value keeps
// a list.
TEST_F(InfantryTypeTest, CountryVeteranLists)
{
    HouseTypeClass& country = *HouseTypeClass::Find_Or_Make("Alpha");
    ASSERT_TRUE(Read(country, "[Alpha]\nVeteranInfantry=RIFLE,DOG\nVeteranUnits=TANK\nVeteranAircraft=ORCA\n"));
    ASSERT_EQ(country.VeteranInfantry.Count(), 2);
    // The list holds the registered type itself, so a later lookup by name gives the same pointer.
    EXPECT_EQ(country.VeteranInfantry[1], InfantryTypeClass::Find_Or_Make("DOG"));
    ASSERT_EQ(country.VeteranUnits.Count(), 1);
    EXPECT_EQ(country.VeteranUnits[0], UnitTypeClass::Find_Or_Make("TANK"));
    ASSERT_EQ(country.VeteranAircraft.Count(), 1);
    EXPECT_EQ(country.VeteranAircraft[0], AircraftTypeClass::Find_Or_Make("ORCA"));
    ASSERT_TRUE(Read(country, "[Alpha]\nVeteranUnits=\n"));
    EXPECT_EQ(country.VeteranUnits.Count(), 1);
}

}  // namespace
