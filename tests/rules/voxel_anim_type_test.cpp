/*
 * Tests a voxel animation type that either borrows one piece of a vehicle's model or loads a model
 * file of its own. Reading, deletion and loading come back to the same rule: a borrowed model
 * belongs to the vehicle, so the type may point at it but must not free it. After a load the steps
 * have an order, since the saved pointers are resolved first and the model is borrowed again only
 * then.
 */
#include "rules/voxel_anim_type.h"

#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"

namespace {

class VoxelAnimTypeTest : public RulesTypeTest {
protected:
    static VoxelAnimTypeClass& Read_Anim(const char* id, const std::string& text)
    {
        VoxelAnimTypeClass* const type = VoxelAnimTypeClass::Find_Or_Make(id);
        EXPECT_NE(type, nullptr);
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }

    // A vehicle type with a body, a turret and a barrel model of its own.
    static UnitTypeClass& Tank()
    {
        // Call this once per test. The loop puts new models into the type without looking at what
        // is there, so a second call would lose the first three. The vehicle owns them from here
        // on.
        UnitTypeClass* const tank = UnitTypeClass::Find_Or_Make("TANK");
        for (ObjectTypeClass::VoxelModel* model : {&tank->MainVoxel, &tank->TurretVoxel, &tank->BarrelVoxel}) {
            model->Voxel = new VoxLibClass();
            model->Motion = new MotLibClass();
        }
        return *tank;
    }
};

TEST_F(VoxelAnimTypeTest, KeysAndTheirDefaults)
{
    // Angles are given in degrees and kept in radians with 3.1415 for pi: the default matches 10 *
    // 3.1415 / 180 = 0.174527..., and the 20 read further down gives 0.349055.... The elasticity
    // default is 0.8 as a float widened to double, hence its odd digits.
    VoxelAnimTypeClass& rock = Read_Anim("ROCK", "[ROCK]\nDuration=40\n");
    EXPECT_EQ(rock.MinAngularVelocity, 0.0);
    EXPECT_EQ(rock.MaxAngularVelocity, 0.17452777777777778);
    EXPECT_EQ(rock.Elasticity, 0.800000011920929);
    EXPECT_EQ(rock.Duration, 40);
    EXPECT_EQ(rock.MaxXYVel, 15.0);
    EXPECT_EQ(rock.StartSound, -1);
    EXPECT_TRUE(rock.IsLogicObject);
    EXPECT_FALSE(rock.LegalTarget);
    EXPECT_TRUE(rock.RadarInvisible && rock.Insignificant && rock.Immune);
    EXPECT_FALSE(rock.CellMarkingFlag);
    EXPECT_EQ(rock.Create_One_Of(nullptr), nullptr);
    EXPECT_FALSE(rock.Create_And_Place(Cell{1, 1}, nullptr));

    // Spawns=ROCK names the type being read. It is already registered, so the lookup finds it and
    // the type points at itself without a second one being made, as the heap count of 1 shows
    // later.
    ASSERT_TRUE(Read(rock, "[ROCK]\nMaxAngularVelocity=20\nMinAngularVelocity=0\nSpawns=ROCK\nSpawnCount=3\n"
                           "IsMeteor=yes\nWarhead=HE\nBounceAnim=DUST\nExpireAnim=BOOM\nTrailerAnim=TRAIL\n"
                           "AttachedSystem=Sparks\nElasticity=0.5\nMaxZVel=7.5\n"));
    EXPECT_EQ(rock.MaxAngularVelocity, 0.34905555555555556);
    EXPECT_EQ(rock.MinAngularVelocity, 0.0);
    EXPECT_EQ(rock.Spawns, &rock);
    EXPECT_EQ(rock.SpawnCount, 3);
    EXPECT_TRUE(rock.IsMeteor);
    ASSERT_NE(rock.Warhead, nullptr);
    EXPECT_STREQ(rock.Warhead->IniName, "HE");
    ASSERT_NE(rock.TrailerAnim, nullptr);
    EXPECT_STREQ(rock.TrailerAnim->IniName, "TRAIL");
    ASSERT_NE(rock.AttachedSystem, nullptr);
    EXPECT_STREQ(rock.AttachedSystem->IniName, "Sparks");
    EXPECT_EQ(rock.Elasticity, 0.5);
    EXPECT_EQ(rock.MaxZVel, 7.5);

    // Absent keys keep; "none" names no type; an angle of -1 keeps.
    ASSERT_TRUE(Read(rock, "[ROCK]\nSpawns=none\nMaxAngularVelocity=-1\nWarhead=\n"));
    EXPECT_EQ(rock.Spawns, nullptr);
    EXPECT_EQ(rock.MaxAngularVelocity, 0.34905555555555556);
    EXPECT_NE(rock.Warhead, nullptr);
    EXPECT_EQ(rock.SpawnCount, 3);
    EXPECT_EQ(VoxelAnimTypeHeap.Count(), 1);
    EXPECT_FALSE(Read(rock, "[OTHER]\nDuration=1\n"));
    EXPECT_EQ(VoxelAnimTypeClass::Find_Or_Make("<none>"), nullptr);
    EXPECT_EQ(VoxelAnimTypeClass::Find_Or_Make(""), nullptr);
    EXPECT_EQ(VoxelAnimTypeClass::From_Name("rock"), 0);
}

// The first flag set picks the piece; the model stays the source's.
TEST_F(VoxelAnimTypeTest, SharedModelsComeFromTheSourcePiece)
{
    UnitTypeClass& tank = Tank();
    struct Case {
        const char* Flags;
        ObjectTypeClass::VoxelModel* Piece;
    };
    // All three rows read into the same BITS, which is not deleted in between. The last one names
    // only the barrel and still gets it, although turret sharing was on before, so a share key
    // that is absent counts as off rather than keeping its old value.
    for (const Case& c : {Case{"ShareBodyData=yes\nShareTurretData=yes\n", &tank.MainVoxel},
                          Case{"ShareTurretData=yes\nShareBarrelData=yes\n", &tank.TurretVoxel},
                          Case{"ShareBarrelData=yes\n", &tank.BarrelVoxel}}) {
        VoxelAnimTypeClass& bits = Read_Anim("BITS", std::string("[BITS]\nShareSource=TANK\n") + c.Flags);
        EXPECT_TRUE(bits.IsSharing) << c.Flags;
        EXPECT_EQ(bits.ShareSource, &tank) << c.Flags;
        EXPECT_EQ(bits.MainVoxel.Voxel, c.Piece->Voxel) << c.Flags;
        EXPECT_EQ(bits.MainVoxel.Motion, c.Piece->Motion) << c.Flags;
        EXPECT_FALSE(bits.OwnsModel);
    }
    // Deleting the sharing type leaves the source's model alone (the
    // source frees it once, at the end of the test).
    delete VoxelAnimTypeClass::Find_Or_Make("BITS");
    VoxLibClass* const turret = tank.TurretVoxel.Voxel;
    EXPECT_NE(turret, nullptr);
}

// An unknown source gives no model, and the image's file is not loaded;
// the own model comes when the share keys go, and the source's stays.
TEST_F(VoxelAnimTypeTest, OwnModelOnlyWithoutSharing)
{
    // The file is on offer from the start, so a null model while sharing means that it was passed
    // over, not that it was missing.
    const ArtArchive archive({{"BITS.VXL", type_art::Voxel_Model({{2, 2, 2}})}});
    UnitTypeClass& tank = Tank();
    VoxLibClass* const body = tank.MainVoxel.Voxel;

    VoxelAnimTypeClass& bits = Read_Anim("BITS", "[BITS]\nShareBodyData=yes\nShareSource=NOPE\n");
    // Sharing depends on the keys, not on success: with an unknown source the flag stays set, and
    // the type still does not turn to its own file.
    EXPECT_TRUE(bits.IsSharing);
    EXPECT_EQ(bits.MainVoxel.Voxel, nullptr);

    ASSERT_TRUE(Read(bits, "[BITS]\nShareBodyData=yes\nShareSource=TANK\n"));
    EXPECT_EQ(bits.MainVoxel.Voxel, body);
    // With no share key the type must let go of the borrowed body before it loads its own; freeing
    // that body would leave the vehicle with a dangling pointer.
    ASSERT_TRUE(Read(bits, "[BITS]\nDuration=5\n"));
    EXPECT_FALSE(bits.IsSharing);
    EXPECT_EQ(bits.ShareSource, nullptr);
    EXPECT_TRUE(bits.OwnsModel);
    ASSERT_NE(bits.MainVoxel.Voxel, nullptr);
    EXPECT_NE(bits.MainVoxel.Voxel, body);
    EXPECT_FALSE(bits.MainVoxel.Voxel->Failed);
    EXPECT_EQ(bits.MainVoxel.Motion, nullptr);
    EXPECT_EQ(tank.MainVoxel.Voxel, body);

    // A name that is no bare file name finds nothing.
    VoxelAnimTypeClass& outside = Read_Anim("FAR", "[FAR]\nImage=../BITS\n");
    EXPECT_EQ(outside.MainVoxel.Voxel, nullptr);
}

// Deleting the source drops the borrowed model; deleting any named type
// clears its pointer.
TEST_F(VoxelAnimTypeTest, DetachClearsEachPointerAndTheShare)
{
    UnitTypeClass& tank = Tank();
    VoxelAnimTypeClass& bits = Read_Anim(
        "BITS", "[BITS]\nShareTurretData=yes\nShareSource=TANK\nSpawns=CHIP\nWarhead=HE\nBounceAnim=DUST\n"
                "ExpireAnim=BOOM\nTrailerAnim=TRAIL\nAttachedSystem=Sparks\n");
    EXPECT_GE(TypeTrackers.Index_Of(&bits), 0);
    delete &tank;
    EXPECT_EQ(bits.ShareSource, nullptr);
    EXPECT_EQ(bits.MainVoxel.Voxel, nullptr);
    EXPECT_EQ(bits.MainVoxel.Motion, nullptr);
    EXPECT_TRUE(bits.IsSharing);

    // The parameter target is a copy of the pointer, so the field may go null during the delete. A
    // fatal check in here leaves only this lambda, not the test.
    const auto gone = [&bits](AbstractClass* target, auto field) {
        ASSERT_NE(bits.*field, nullptr);
        delete target;
        EXPECT_EQ(bits.*field, nullptr);
    };
    gone(bits.Spawns, &VoxelAnimTypeClass::Spawns);
    gone(bits.Warhead, &VoxelAnimTypeClass::Warhead);
    gone(bits.BounceAnim, &VoxelAnimTypeClass::BounceAnim);
    gone(bits.ExpireAnim, &VoxelAnimTypeClass::ExpireAnim);
    gone(bits.TrailerAnim, &VoxelAnimTypeClass::TrailerAnim);
    gone(bits.AttachedSystem, &VoxelAnimTypeClass::AttachedSystem);
    delete &bits;
    // CHIP and HE were trackers too, and they are gone by now; the count reaches 0 only if each
    // deleted type takes its own entry out.
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

TEST_F(VoxelAnimTypeTest, ReadingTwiceChangesNothing)
{
    Tank();
    const std::string text = "[BITS]\nShareBarrelData=yes\nShareSource=TANK\nSpawns=BITS\nWarhead=HE\n"
                             "MaxAngularVelocity=30\nDuration=9\nIsXelorite=yes\n";
    VoxelAnimTypeClass& bits = Read_Anim("BITS", text);
    const Bytes saved = Saved(bits);
    const int32_t crc = CRC_Of(bits);
    VoxLibClass* const model = bits.MainVoxel.Voxel;
    ASSERT_TRUE(Read(bits, text));
    // Comparing the saved bytes also covers fields that the checksum leaves out, such as the
    // pointers to other types.
    EXPECT_EQ(Saved(bits), saved);
    EXPECT_EQ(CRC_Of(bits), crc);
    EXPECT_EQ(bits.MainVoxel.Voxel, model);
    EXPECT_EQ(VoxelAnimTypeHeap.Count(), 1);
}

// The share source and piece travel with the record; the model is taken
// again once the pointers are fixed up.
TEST_F(VoxelAnimTypeTest, SaveLoadSharesAgain)
{
    // A sharing type never loads the image's own file.
    const ArtArchive archive({{"BITS.VXL", type_art::Voxel_Model({{2, 2, 2}})}});
    UnitTypeClass& tank = Tank();
    VoxelAnimTypeClass& bits = Read_Anim(
        "BITS", "[BITS]\nShareTurretData=yes\nShareSource=TANK\nSpawns=BITS\nWarhead=HE\nExpireAnim=BOOM\n"
                "AttachedSystem=Sparks\nDuration=12\nMinZVel=1.25\nVoxelIndex=2\n");
    const Bytes bytes = Saved(bits);
    // The source's save key, then the piece, end the record.
    ASSERT_GE(bytes.size(), 8u);
    // The piece is a 32-bit number with its low byte first, and 1 stands for the turret.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{1, 0, 0, 0}));

    VoxelAnimTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    EXPECT_EQ(loaded.MainVoxel.Voxel, nullptr);
    // The vehicle and the named types are still alive, so each is announced as its own
    // replacement. BITS needs no such line, although Spawns names it.
    Announce(&tank, &tank);
    Announce(bits.Warhead, bits.Warhead);
    Announce(bits.ExpireAnim, bits.ExpireAnim);
    Announce(bits.AttachedSystem, bits.AttachedSystem);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    // This has to follow Resolve, because until then ShareSource does not point at the vehicle
    // whose model is borrowed.
    VoxelAnimTypeClass::Share_After_Load();
    EXPECT_EQ(loaded.ShareSource, &tank);
    // The record announces the loaded type under the saved one's key.
    EXPECT_EQ(loaded.Spawns, &loaded);
    EXPECT_EQ(loaded.AttachedSystem, bits.AttachedSystem);
    EXPECT_EQ(loaded.MainVoxel.Voxel, tank.TurretVoxel.Voxel);
    EXPECT_FALSE(loaded.OwnsModel);
    EXPECT_EQ(loaded.Duration, 12);
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(bits));
    EXPECT_EQ(Saved(loaded), bytes);

    // Loading over a sharing type leaves the source's model alone.
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    EXPECT_NE(tank.TurretVoxel.Voxel, nullptr);

    // Every shorter length is tried, from no bytes to one too few, with a new object each time so
    // that no half-read state carries over.
    for (size_t size = 0; size < bytes.size(); ++size) {
        VoxelAnimTypeClass cut;
        EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.begin() + long(size))))) << size;
    }
    Bytes bad_piece = bytes;
    // This is the low byte of the piece, the last field of the record; 3 names no piece.
    bad_piece[bad_piece.size() - 4] = 3;
    VoxelAnimTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, bad_piece)));
}

// The object type's part, then the own values the checksum takes, in order;
// no type pointer enters it.
TEST_F(VoxelAnimTypeTest, ChecksumSequenceAndGoldenValue)
{
    VoxelAnimTypeClass& rock = Read_Anim(
        "ROCK", "[ROCK]\nTranslucent=yes\nVoxelIndex=3\nDuration=7\nElasticity=0.25\nMaxAngularVelocity=90\n"
                "MinZVel=1\nMaxZVel=2\nMaxXYVel=4\nIsMeteor=yes\nSpawnCount=5\nDamage=6\nDamageRadius=8\n"
                "Spawns=ROCK\nWarhead=HE\n");
    CRCAccumulator expected;
    ObjectTypeClass& object = rock;
    // The qualified call runs the base part alone; a plain virtual call would add the voxel values
    // here and the lines below would add them again.
    object.ObjectTypeClass::Compute_CRC(expected);
    expected.Add_Bool(false);
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    expected.Add_Long(3);
    expected.Add_Long(7);
    // The angle has to come out bit for bit as the reading stores it, since a checksum has no
    // tolerance.
    for (const double value : {0.25, 0.0, 90 * 3.1415 / 180.0, 1.0, 2.0, 4.0}) {
        expected.Add_Double(value);
    }
    expected.Add_Bool(true);
    for (const int32_t value : {5, -1, -1, 6, 8}) {
        expected.Add_Long(value);
    }
    expected.Add_Bool(false);
    EXPECT_EQ(CRC_Of(rock), expected.Value());

    VoxelAnimTypeClass golden("GOLD");
    // The sequence above would follow a change in the accumulator itself, as both sides use it.
    // The fixed number for a type with default values does not, and it also stops matching when a
    // default that enters the checksum changes.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 2724943016u);
}

}  // namespace
