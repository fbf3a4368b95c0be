/*
 * Tests how a vehicle type is read from rules and art text, laid out into animation frames, saved,
 * loaded, checksummed and placed on the ground. The fixture's helper finds or makes a type by name
 * in a shared registry and reads both texts into it, so a loop that reuses a name has to empty the
 * registries before its next case. The save test builds the expected bytes by hand and compares
 * them with the end of the real record, which ties it to the order of the fields.
 */
#include "rules/unit_type.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/map_constants.h"
#include "graphics/surface/bsurface.h"
#include "map/map_fixture.h"
#include "objects/core/techno_type_fixture.h"
#include "rules/infantry_type.h"

namespace {

class UnitTypeTest : public TechnoTypeTest {
protected:
    static UnitTypeClass& Read_Unit(const char* id, const std::string& rules, const std::string& art = "")
    {
        UnitTypeClass* const unit = UnitTypeClass::Find_Or_Make(id);
        EXPECT_TRUE(Read_With_Art(*unit, rules, art));
        return *unit;
    }
};

// The frame layout comes from the art section named by Image, and each
// unset start frame is laid out after the poses before it.
TEST_F(UnitTypeTest, FrameLayoutFromImageSection)
{
    // In the first row walking takes frames 0 to 47, six for each of 8 facings. One standing frame
    // per facing puts firing at 48 + 8 = 56, two firing frames per facing put death at 56 + 16 =
    // 72, and five death frames, counted once and not per facing, end at 77.
    const struct {
        const char* Art;
        int32_t Stand, Walk, Fire, Death, MaxDeath, Facings, Standing;
    } cases[] = {
        {"WalkFrames=6\nFiringFrames=2\nDeathFrames=5\nFacings=8\n", 48, 0, 56, 72, 77, 8, 1},
        {"WalkFrames=12\nFacings=8\n", 0, 0, 0, -1, -1, 8, 0},
        // No turret and no firing frames: one facing unless told.
        {"WalkFrames=12\n", 0, 0, 0, -1, -1, 1, 0},
        // Defaults are laid out before the start keys are read.
        {"Facings=8\nStartStandFrame=3\nMaxDeathCounter=9\n", 3, 0, 0, -1, 9, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Art);
        // The [MCV] art section is a decoy: its Facings=3 must not show up, because Image sends
        // the reading to [MCVART].
        const UnitTypeClass& unit =
            Read_Unit("MCV", "[MCV]\nImage=MCVART\n", std::string("[MCV]\nFacings=3\n[MCVART]\n") + c.Art);
        EXPECT_EQ(unit.StartStandFrame, c.Stand);
        EXPECT_EQ(unit.StartWalkFrame, c.Walk);
        EXPECT_EQ(unit.StartFiringFrame, c.Fire);
        EXPECT_EQ(unit.StartDeathFrame, c.Death);
        EXPECT_EQ(unit.MaxDeathCounter, c.MaxDeath);
        EXPECT_EQ(unit.Facings, c.Facings);
        EXPECT_EQ(unit.StandingFrames, c.Standing);
        // Every case reads the same name, and a computed layout survives later readings, so
        // without this the 48, 56 and 72 of the first row would leak into the second.
        Empty_Type_Registries();
    }
}

// A later reading keeps the layout an earlier one computed.
TEST_F(UnitTypeTest, SecondReadingKeepsLayout)
{
    // Facings is left out here, and 77 follows only from 8 of them: 6 * 8 + 8 + 2 * 8 + 5. With
    // these firing frames the default is therefore 8, not the 1 of a walk-only type.
    UnitTypeClass& unit = Read_Unit("MCV", "[MCV]\n", "[MCV]\nWalkFrames=6\nFiringFrames=2\nDeathFrames=5\n");
    ASSERT_EQ(unit.MaxDeathCounter, 77);
    // DeathFrames takes the new 9, but the start frames and the end counter do not move to fit it,
    // so MaxDeathCounter does not become 72 + 9.
    EXPECT_TRUE(Read_With_Art(unit, "[MCV]\n", "[MCV]\nDeathFrames=9\nFacings=4\n"));
    EXPECT_EQ(unit.DeathFrames, 9);
    EXPECT_EQ(unit.StartDeathFrame, 72);
    EXPECT_EQ(unit.MaxDeathCounter, 77);
}

TEST_F(UnitTypeTest, SpeedTypeAndRulesKeys)
{
    // Without a SpeedType key the crusher flag chooses between tracks and wheels. A key that is
    // there wins over the flag, and an unknown name ends as SPEED_NONE instead of falling back to
    // that choice.
    const struct {
        const char* Rules;
        SpeedType Speed;
    } cases[] = {
        {"Crusher=yes\n", SPEED_TRACK},
        {"", SPEED_WHEEL},
        {"Crusher=yes\nSpeedType=Hover\n", SPEED_HOVER},
        {"SpeedType=Bogus\n", SPEED_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rules);
        EXPECT_EQ(Read_Unit("TANK", std::string("[TANK]\n") + c.Rules).SpeedType, c.Speed);
        Empty_Type_Registries();
    }

    const UnitTypeClass& unit = Read_Unit("HARV",
                                          "[HARV]\nHarvester=yes\nMovementRestrictedTo=Water\nAltImage=HARVALT\n"
                                          "BurstDelay2=7\nHalfDamageSmokeLocation=1,2,3\nTurret=yes\n",
                                          "[HARV]\nDeathFrameRate=0\nFiringSyncFrame1=4\n");
    EXPECT_TRUE(unit.Harvester);
    EXPECT_EQ(unit.DefaultMission, MISSION_HARVEST);
    EXPECT_EQ(unit.MovementRestrictedTo, 2);
    EXPECT_STREQ(unit.AltImage, "HARVALT");
    EXPECT_EQ(unit.AltImageShape, nullptr);
    EXPECT_EQ(unit.BurstDelay[2], 7);
    EXPECT_EQ(unit.BurstDelay[3], -1);
    EXPECT_EQ(unit.HalfDamageSmokeLocation, Coordinate(1, 2, 3));
    EXPECT_FALSE(unit.IsTurretLocked);
    EXPECT_EQ(unit.DeathFrameRate, 1);
    EXPECT_EQ(unit.FiringSyncFrame[0], -1);
    EXPECT_EQ(unit.FiringSyncFrame[1], 4);
    // A later reading that drops the role hunts again.
    UnitTypeClass& harvester = *UnitTypeClass::Find_Or_Make("HARV");
    // The name finds the same object that unit refers to, so this reading starts from the
    // harvester state, and the mission has to be set back as well as the flag.
    EXPECT_TRUE(Read(harvester, "[HARV]\nHarvester=no\n"));
    EXPECT_EQ(harvester.DefaultMission, MISSION_HUNT);
    GameINIClass empty;
    EXPECT_FALSE(UnitTypeClass::Find_Or_Make("NOSECTION")->Read_INI(empty));
}

// Only "FV" (any case) reads the turret pairs; a weapon number outside the
// table changes nothing.
TEST_F(UnitTypeTest, TurretPairsOfFV)
{
    const std::string pairs =
        "RepairTurretWeapon=1\nNormalTurretIndex=4\nNormalTurretWeapon=0\n"
        "FlakTurretWeapon=15\nMachineGunTurretIndex=9\nPistolTurretIndex=7\nPistolTurretWeapon=-1\n";
    // Normal gives both halves, so weapon 0 gets turret 4. Repair names weapon 1 without an index,
    // and that slot ends at turret 1. The other lines must leave the slots above 1 alone, which
    // the loop below checks against the defaults taken from TANK before it reads anything.
    const UnitTypeClass& fv = Read_Unit("fv", "[fv]\n" + pairs);
    EXPECT_EQ(fv.Get_Weapon_Turret(0), 4);
    EXPECT_EQ(fv.Get_Weapon_Turret(1), 1);
    UnitTypeClass& other = *UnitTypeClass::Find_Or_Make("TANK");
    int32_t before[TechnoTypeClass::MAX_WEAPONS];
    for (int32_t i = 0; i < TechnoTypeClass::MAX_WEAPONS; ++i) {
        before[i] = other.Get_Weapon_Turret(i);
    }
    EXPECT_TRUE(Read(other, "[TANK]\n" + pairs));
    for (int32_t i = 0; i < TechnoTypeClass::MAX_WEAPONS; ++i) {
        EXPECT_EQ(other.Get_Weapon_Turret(i), before[i]) << i;
        if (i > 1) {
            EXPECT_EQ(fv.Get_Weapon_Turret(i), before[i]) << i;
        }
    }
}

TEST_F(UnitTypeTest, Geometry)
{
    UnitTypeClass& unit = *UnitTypeClass::Find_Or_Make("TANK");
    const struct {
        int32_t Max, Expected;
    } cases[] = {{40, 30}, {100, 60}, {0, 0}};
    for (const auto& c : cases) {
        unit.MaxDimension = c.Max;
        // Starting at -1 shows that the outputs are written even when the result is 0.
        int32_t x = -1, y = -1, z = -1;
        unit.Get_Dimensions(x, y, z);
        EXPECT_EQ(x, c.Expected);
        EXPECT_EQ(y, c.Expected);
        EXPECT_EQ(z, c.Expected);
    }
}

// The own part follows the techno record field by field.
TEST_F(UnitTypeTest, SaveLoadRoundTrip)
{
    UnitTypeClass& unit = Read_Unit("MCV",
                                    "[MCV]\nWeeder=yes\nMovementRestrictedTo=Rock\nAltImage=ALT\nBurstDelay0=3\n"
                                    "HalfDamageSmokeLocation=-1,2,5\n",
                                    "[MCV]\nWalkFrames=6\nFiringFrames=2\nDeathFrames=5\nFacings=8\n");
    const Bytes saved = Saved(unit);
    ASSERT_FALSE(saved.empty());

    Bytes own;
    Append_LE32(own, uint32_t(unit.HeapID));
    Append_LE32(own, 3);
    for (const int32_t v : {-1, 2, 5}) {
        Append_LE32(own, uint32_t(v));
    }
    // Passive .. NonVehicle; Weeder and IsTurretLocked (no turret) and IsTilter set.
    Append_Bools(own, {false, false, false, true, false, true, false, false, true, false, false, false, false,
                       false, false, false});
    // The frame numbers are those of the layout test: 48, 0, 56, 72 and 77 with 8 facings. The two
    // -1 after them are the unset sync frames, then come the burst delays with the 3 from
    // BurstDelay0.
    for (const int32_t v : {1, 5, 1, 48, 0, 56, 72, 77, 8, -1, -1, 3, -1, -1, -1}) {
        Append_LE32(own, uint32_t(v));
    }
    own.push_back(6);
    own.push_back(2);
    const char alt[25] = "ALT";
    own.insert(own.end(), alt, alt + 25);
    Append_LE32(own, MISSION_HARVEST);
    ASSERT_GE(saved.size(), own.size());
    // Only the tail is compared, since the techno part comes first; the size check above keeps the
    // iterator from moving before the start.
    EXPECT_EQ(Bytes(saved.end() - own.size(), saved.end()), own);

    UnitTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(unit));
    EXPECT_EQ(loaded.MaxDeathCounter, 77);
    EXPECT_EQ(loaded.BurstDelay[0], 3);
    EXPECT_STREQ(loaded.AltImage, "ALT");

    UnitTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, Bytes(saved.begin(), saved.end() - 1))));
    Bytes bad_mission = saved;
    // The mission is the last field, so its four bytes sit at the end. MISSION_COUNT lies just
    // past the missions and has to be refused.
    Write_LE32(&bad_mission[bad_mission.size() - 4], MISSION_COUNT);
    EXPECT_TRUE(FAILED(Load_Bytes(refused, bad_mission)));
}

TEST_F(UnitTypeTest, CRCTakesTheListedFieldsOnly)
{
    UnitTypeClass& unit = *UnitTypeClass::Find_Or_Make("TANK");
    const int32_t base = CRC_Of(unit);
    unit.BurstDelay[0] = 5;
    unit.Facings = 3;
    EXPECT_EQ(CRC_Of(unit), base);
    unit.Passive = true;
    EXPECT_NE(CRC_Of(unit), base);
}

// The shared surface is made once, cleared; without cached archives the
// visceroid shapes stay null.
TEST_F(UnitTypeTest, OneTimeMakesTheSharedSurfaceOnce)
{
    UnitTypeClass::One_Time();
    BSurface* const buffer = UnitTypeClass::ShapeBuffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Get_Width(), 256);
    EXPECT_EQ(buffer->Get_Height(), 256);
    // The far corner is looked at because a clear that stopped short would show there.
    EXPECT_EQ(buffer->Get_Pixel({255, 255}), 0u);
    EXPECT_NE(UnitTypeClass::ShapeBufferConvert, nullptr);
    EXPECT_EQ(UnitTypeClass::SmallVisceroidShape, nullptr);
    UnitTypeClass::One_Time();
    EXPECT_EQ(UnitTypeClass::ShapeBuffer, buffer);
}

// Vehicles and foot soldiers are only raised to the ground, never lowered.
using GroundFixupTest = MapTest;

TEST_F(GroundFixupTest, VehiclesAndInfantryRiseToTheGround)
{
    Make_Map(20, 20);
    TheMap[Cell(15, 10)]->Level = 3;
    UnitTypeClass unit("GROUNDTANK");
    InfantryTypeClass infantry("GROUNDMAN");
    // Cells are 256 units wide, so the offsets 40 and 200 keep the point inside cell 15, 10, the
    // one raised above.
    const Coordinate at(15 * 256 + 40, 10 * 256 + 200, 0);
    const int32_t ground = 3 * LevelHeight;
    for (const ObjectTypeClass* type : {static_cast<ObjectTypeClass*>(&unit), static_cast<ObjectTypeClass*>(&infantry)}) {
        for (const int32_t z : {0, ground - 1, ground, ground + 9}) {
            Coordinate out;
            EXPECT_EQ(&type->Coord_Fixup(out, Coordinate(at.X, at.Y, z)), &out);
            EXPECT_EQ(out, Coordinate(at.X, at.Y, std::max(z, ground))) << z;
        }
    }
}

}  // namespace
