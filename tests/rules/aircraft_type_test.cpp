/*
 * Checks which keys an aircraft type takes from its rules section and which from its art section,
 * and the exact end of its saved record. Types come from Find_Or_Make, are filled by
 * Read_With_Art, and are then compared field by field or through Saved and Load_Bytes.
 */
#include "rules/aircraft_type.h"

#include <gtest/gtest.h>

#include <string>

#include "objects/core/techno_type_fixture.h"
#include "rules/anim_type.h"

namespace {

using AircraftTypeTest = TechnoTypeTest;

// Rotors and the trailer are art; the rules section's "Rotors" is not read.
TEST_F(AircraftTypeTest, KeysAndTrailer)
{
    AircraftTypeClass& plane = *AircraftTypeClass::Find_Or_Make("ORCA");
    // Image=ORCAART moves the art to that section, so neither Rotors=yes in the rules nor the one
    // under [ORCA] in the art may count.
    EXPECT_TRUE(Read_With_Art(plane, "[ORCA]\nRotors=yes\nFighter=yes\nLandable=yes\nImage=ORCAART\n",
                              "[ORCAART]\nTrailer=NEWTRAIL\nSpawnDelay=9\n[ORCA]\nRotors=yes\n"));
    EXPECT_FALSE(plane.Rotors);
    EXPECT_TRUE(plane.Fighter);
    EXPECT_TRUE(plane.Landable);
    EXPECT_EQ(plane.SpawnDelay, 9);
    AnimTypeClass* const trail = plane.Trailer;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail, AnimTypeClass::Find_Or_Make("NEWTRAIL"));

    // The image name from the first reading still leads to [ORCAART], and an empty Trailer keeps
    // the earlier one.
    EXPECT_TRUE(Read_With_Art(plane, "[ORCA]\n", "[ORCAART]\nTrailer=\nRotors=yes\n"));
    EXPECT_EQ(plane.Trailer, trail);
    EXPECT_TRUE(plane.Rotors);

    const Cell* cells = plane.Occupy_List();
    EXPECT_EQ(cells[0], Cell(0, 0));
    EXPECT_EQ(cells[1], Cell(0x7FFF, 0x7FFF));
}

TEST_F(AircraftTypeTest, SaveLoad)
{
    AircraftTypeClass& plane = *AircraftTypeClass::Find_Or_Make("ORCA");
    EXPECT_TRUE(Read_With_Art(plane, "[ORCA]\nCarryall=yes\nAirportBound=yes\n", "[ORCA]\nCustomRotor=yes\n"));
    const Bytes saved = Saved(plane);

    // HeapID, Carryall, Trailer (no key), SpawnDelay, Rotors .. Fighter.
    Bytes tail;
    Append_LE32(tail, 0);
    Append_Bools(tail, {true});
    Append_LE32(tail, 0);
    // Not given in the text, so this is the default delay.
    Append_LE32(tail, 3);
    Append_Bools(tail, {false, true, false, true, false});
    ASSERT_GE(saved.size(), tail.size());
    EXPECT_EQ(Bytes(saved.end() - tail.size(), saved.end()), tail);

    AircraftTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(plane));
    EXPECT_TRUE(loaded.Carryall);
    // One byte short must fail.
    EXPECT_TRUE(FAILED(Load_Bytes(loaded, Bytes(saved.begin(), saved.end() - 1))));
}

}  // namespace
