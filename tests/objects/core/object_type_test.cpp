/*
 * Checks how an object type gets its settings from rules and art text, its pictures from shape and
 * voxel archives, and its state from a saved record. Typically a test sets up an archive and
 * perhaps a theater, feeds rules text to a PlainObjectType through Read, and inspects the fields.
 * Archive and theater have to be in place first, because reading also loads the pictures. The art
 * rules, the current scenario, the shared shapes and the voxel image arena are global, so what one
 * test leaves there would be seen by the next.
 */
#include "objects/core/object_type.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "graphics/voxel/image_arena.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "map/theater/theater_type.h"
#include "objects/core/core_objects.h"
#include "objects/core/save_stream.h"
#include "rules/type_art_fixture.h"

namespace {

using type_art::Bytes;

// An object type of the tests: the object type's record and nothing more.
class PlainObjectType : public ObjectTypeClass {
public:
    // Without a name the type starts with no ID, which suits an object that is only a target for
    // Load.
    explicit PlainObjectType(const char* name = nullptr)
        : ObjectTypeClass(name)
    {
    }

    // An empty class ID will do: the tests call Load on objects they made themselves, never
    // through a class ID.
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        // The callback adds no fields after the common ones. Load passes an equally empty one, so
        // both sides agree on where the record ends.
        return Save_Record(stream, clear_dirty, [](SaveStream&, ObjectTypeClass&) {});
    }
    HRESULT Load(IStream* stream) override
    {
        return Load_Record(stream, [](LoadStream&, ObjectTypeClass&) {});
    }
    // Borrows an existing kind, as the test class has none of its own.
    RTTIType Get_RTTI() const override { return RTTI_TERRAINTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

class ObjectTypeTest : public CoreTest {
protected:
    // Scen may point at this fixture's own Scenario, which dies with it, so the global must be
    // reset here. The art text is global as well and would leak into later tests.
    ~ObjectTypeTest() override
    {
        ArtINI.Clear();
        Scen = nullptr;
    }

    // Each call starts from a fresh ini holding just the given text. Keys missing from it leave
    // the type as the last read set it, which several tests rely on.
    static bool Read(ObjectTypeClass& type, const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return type.Read_INI(ini);
    }

    // Call it before Read when the picture depends on the theater. Until then Scen is not set by
    // the fixture.
    void Set_Theater(int32_t theater)
    {
        Scenario.Theater = theater;
        Scen = &Scenario;
    }

    ScenarioClass Scenario;
};

// The rules section names the art section: the ID without "Image".
TEST_F(ObjectTypeTest, ReadsTheRulesAndTheArtSectionItNames)
{
    ArtText art("[TREE]\nTheater=yes\nLineTrailColor=1,2,3\n[PINE]\nVoxel=yes\n");
    PlainObjectType type("TREE");
    // There is no [TREE] section in this text, so the read reports false and Strength stays at 0.
    EXPECT_FALSE(Read(type, "[OAK]\nStrength=5\n"));
    EXPECT_EQ(type.Strength, 0);

    ASSERT_TRUE(Read(type, "[TREE]\nStrength=300\nArmor=steel\nCrushSound=nosuch\nBombable=no\nRadialColor=4,5,6\n"));
    EXPECT_STREQ(type.ImageName, "TREE");
    EXPECT_TRUE(type.Theater);
    EXPECT_FALSE(type.Voxel);
    EXPECT_EQ(type.LineTrailColor.Blue, 3);
    // Neither text sets the decrement, so 16 is the default.
    EXPECT_EQ(type.LineTrailColorDecrement, 16);
    EXPECT_EQ(type.Strength, 300);
    EXPECT_EQ(type.Armor, ARMOR_STEEL);
    // A sound name that is not known gives -1 and does not fail the read.
    EXPECT_EQ(type.CrushSound, -1);
    EXPECT_FALSE(type.Bombable);
    EXPECT_TRUE(type.Selectable);
    EXPECT_EQ(type.RadialColor.Green, 5);

    // A second read of the same type: Image now leads to the art section [PINE]. An unknown armour
    // falls back to ARMOR_NONE instead of keeping steel, while Strength, not mentioned, stays 300.
    ASSERT_TRUE(Read(type, "[TREE]\nImage=PINE\nArmor=unknown\n"));
    EXPECT_STREQ(type.ImageName, "PINE");
    EXPECT_TRUE(type.Voxel);
    EXPECT_EQ(type.Armor, ARMOR_NONE);
    EXPECT_EQ(type.Strength, 300);
}

// Names from the rules become file names only when bare: a member of that
// very name in the archive is not found through anything else.
TEST_F(ObjectTypeTest, OnlyBareImageNamesAreLookedFor)
{
    const ArtArchive archive({{"GOOD.SHP", type_art::Shape(3, 3)},
                              {"DIR/EVIL.SHP", type_art::Shape(3, 3)},
                              {"..EVIL.SHP", type_art::Shape(3, 3)},
                              {"C:EVIL.SHP", type_art::Shape(3, 3)},
                              {"..\\EVIL.SHP", type_art::Shape(3, 3)}});
    const struct {
        const char* Image;
        bool Found;
    } cases[] = {{"GOOD", true}, {"DIR/EVIL", false}, {"..EVIL", false}, {"C:EVIL", false}, {"..\\EVIL", false}};
    for (const auto& c : cases) {
        PlainObjectType type("T");
        // One name serves both keys, so each row tries both lookups. A refused name costs the
        // picture but the read still succeeds.
        ASSERT_TRUE(Read(type, std::string("[T]\nImage=") + c.Image + "\nAlphaImage=" + c.Image + "\n"));
        EXPECT_EQ(type.Image != nullptr, c.Found) << c.Image;
        EXPECT_EQ(type.AlphaImage != nullptr, c.Found) << c.Image;
    }
}

// In snow the name takes one "A", however often it is read; elsewhere it is
// the name the rules give.
TEST_F(ObjectTypeTest, ArcticArtAddsOneLetter)
{
    // The widths tell the files apart: 9 is the snow picture of TREE, 3 the plain one.
    const ArtArchive archive({{"TREEA.SHP", type_art::Shape(9, 2)},
                              {"TREE.SHP", type_art::Shape(3, 3)},
                              {"PINEA.SHP", type_art::Shape(10, 2)}});
    Set_Theater(THEATER_SNOW);
    PlainObjectType type("TREE");
    // The second pass would give "TREEAA" if the letter were added to the name already in use.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Read(type, "[TREE]\nAlternateArcticArt=yes\n"));
        EXPECT_STREQ(type.ImageName, "TREEA");
        ASSERT_NE(type.Image, nullptr);
        EXPECT_EQ(type.Image->Get_Width(), 9);
    }
    for (int pass = 0; pass < 2; ++pass) {
        // AlternateArcticArt is not repeated here; it holds from the earlier read, so PINE becomes
        // PINEA.
        ASSERT_TRUE(Read(type, "[TREE]\nImage=PINE\n"));
        EXPECT_STREQ(type.ImageName, "PINEA");
    }
    ASSERT_TRUE(Read(type, "[TREE]\nImage=TREE\n"));
    EXPECT_STREQ(type.ImageName, "TREEA");
    // Scen points at this Scenario, so the change takes effect at once. Load_Image alone, with no
    // new read, has to take the letter off again and swap the 9 wide picture for the 3 wide one.
    Scenario.Theater = THEATER_TEMPERATE;
    type.Load_Image();
    EXPECT_STREQ(type.ImageName, "TREE");
    EXPECT_FALSE(type.ArcticArtInUse);
    ASSERT_NE(type.Image, nullptr);
    EXPECT_EQ(type.Image->Get_Width(), 3);
}

// In these rows the second letter changes when the first is G, N or C and the second is A or T, in
// either case. The new letter is a capital: "ctx" in urban becomes "cUx". "GBX" and "XAWALL.SHP"
// each miss one condition and stay as they are.
TEST_F(ObjectTypeTest, TheaterLetterGoesIntoMatchingNames)
{
    const struct {
        const char* Name;
        int32_t Theater;
        const char* Fixed;
    } cases[] = {
        {"GAWALL.SHP", THEATER_TEMPERATE, "GTWALL.SHP"}, {"XAWALL.SHP", THEATER_TEMPERATE, "XAWALL.SHP"},
        {"ga.shp", THEATER_TEMPERATE, "gT.shp"},         {"NTX", THEATER_SNOW, "NAX"},
        {"ctx", THEATER_URBAN, "cUx"},                   {"GBX", THEATER_TEMPERATE, "GBX"},
        {"GAX", THEATER_NONE, "GAX"},                    {"GAX", THEATER_COUNT, "GAX"},
        {"G", THEATER_SNOW, "G"},                        {"", THEATER_SNOW, ""},
    };
    for (const auto& c : cases) {
        // The fixup writes into the name, so the literal is copied to a buffer. The longest row,
        // "GAWALL.SHP", needs 11 of its 16 bytes.
        char name[16];
        std::snprintf(name, sizeof(name), "%s", c.Name);
        // THEATER_NONE and THEATER_COUNT stand for no theater and change nothing. Neither do names
        // too short to have a second letter.
        ObjectTypeClass::Theater_Fixup(name, c.Theater);
        EXPECT_STREQ(name, c.Fixed) << c.Name << " " << c.Theater;
    }
    char generic[] = "GTWALL";
    ObjectTypeClass::Generic_Fixup(generic);
    EXPECT_STREQ(generic, "GGWALL");
    // The second place of a one-letter name is its terminating null, which must survive.
    char single[] = "G";
    ObjectTypeClass::Generic_Fixup(single);
    EXPECT_STREQ(single, "G");
}

// The picture's file: ".SHP", the theater's extension or the theater letter;
// only cached archives lend pictures.
TEST_F(ObjectTypeTest, ShapePictureAndItsSize)
{
    // ROCK exists only with the snow extension and the pole only with the temperate letter, so in
    // other theaters they have no picture.
    const ArtArchive archive({{"BOX.SHP", type_art::Shape(6, 4)},
                              {"WIDE.SHP", type_art::Shape(20, 12)},
                              {"ROCK.SNO", type_art::Shape(7, 11)},
                              {"GTPOLE.SHP", type_art::Shape(2, 30)}});
    const ArtArchive uncached({{"LOOSE.SHP", type_art::Shape(6, 4)}}, false);
    ArtText art("[ROCK]\nTheater=yes\n[GAPOLE]\nNewTheater=yes\n");
    const struct {
        const char* ID;
        int32_t Theater;
        // The longer side of the shape, but at least 8: BOX at 6 by 4 gives 8, ROCK at 7 by 11
        // gives 11.
        int32_t Dimension;  // 0: no picture
    } cases[] = {
        {"BOX", THEATER_NONE, 8},        {"WIDE", THEATER_NONE, 20},    {"ROCK", THEATER_SNOW, 11},
        {"ROCK", THEATER_TEMPERATE, 0},  {"ROCK", THEATER_NONE, 0},     {"GAPOLE", THEATER_TEMPERATE, 30},
        {"GAPOLE", THEATER_URBAN, 0},    {"LOOSE", THEATER_NONE, 0},
    };
    for (const auto& c : cases) {
        Set_Theater(c.Theater);
        PlainObjectType type(c.ID);
        ASSERT_TRUE(Read(type, std::string("[") + c.ID + "]\n"));
        EXPECT_EQ(type.Image != nullptr, c.Dimension != 0) << c.ID << " " << c.Theater;
        // The picture is lent by the archive, so the type must not count it as its own to free.
        EXPECT_FALSE(type.ImageAllocated);
        EXPECT_EQ(type.MaxDimension, c.Dimension) << c.ID << " " << c.Theater;
    }
}

// The body, with its pieces when their files are there; a bad piece or no
// body keeps no model.
TEST_F(ObjectTypeTest, VoxelBodyAndPieces)
{
    // Motion for the models of one section; BODY has two and gets its own.
    const Bytes motion = type_art::Voxel_Motion(1);
    const ArtArchive archive({
        {"BODY.VXL", type_art::Voxel_Model({{3, 12, 5}, {4, 4, 4}}, 0.5f)},
        {"BODY.HVA", type_art::Voxel_Motion(2)},
        {"TANK.VXL", type_art::Voxel_Model({{2, 2, 2}})},
        {"TANK.HVA", motion},
        {"TANKTUR.VXL", type_art::Voxel_Model({{3, 3, 3}})},
        {"TANKTUR.HVA", motion},
        {"TANKBARL.VXL", type_art::Voxel_Model({{1, 4, 1}})},
        {"TANKBARL.HVA", motion},
        {"TANKTUR2.VXL", type_art::Voxel_Model({{3, 3, 3}})},
        {"TANKTUR2.HVA", motion},
        {"BAD.VXL", type_art::Voxel_Model({{2, 2, 2}})},
        {"BAD.HVA", motion},
        {"BADTUR.VXL", Bytes(40, 7)},
        {"BADTUR.HVA", motion},
        {"NOBODYTUR.VXL", type_art::Voxel_Model({{2, 2, 2}})},
        {"NOBODYTUR.HVA", motion},
    });

    PlainObjectType body("BODY");
    ASSERT_TRUE(body.Load_Voxel());
    // The longest side over all sections: 12, from the first one.
    EXPECT_EQ(body.MaxDimension, 12);
    EXPECT_EQ(body.TurretVoxel.Voxel, nullptr);
    ASSERT_NE(body.MainVoxel.Motion, nullptr);
    // The motion is scaled by the first section's scale.
    EXPECT_FLOAT_EQ(body.MainVoxel.Motion->Matrices[0].Row[0][3], 1.0f);

    PlainObjectType tank("TANK");
    ASSERT_TRUE(tank.Load_Voxel());
    // The longest side among body, turret and barrel is 4, so the lower bound of 8 applies.
    EXPECT_EQ(tank.MaxDimension, 8);
    EXPECT_NE(tank.TurretVoxel.Voxel, nullptr);
    EXPECT_NE(tank.BarrelVoxel.Motion, nullptr);
    // Number 2 leads to TANKTUR2. There is no TANKTUR1, so number 1 fails and its slot stays
    // empty.
    EXPECT_TRUE(tank.Load_Turret_Voxel(2));
    EXPECT_NE(tank.TurretVoxels[2].Voxel, nullptr);
    EXPECT_FALSE(tank.Load_Turret_Voxel(1));
    EXPECT_EQ(tank.TurretVoxels[1].Voxel, nullptr);
    // The numbers just outside the slots, at either end, are refused.
    EXPECT_FALSE(tank.Load_Barrel_Voxel(ObjectTypeClass::MAX_TURRETS));
    EXPECT_FALSE(tank.Load_Barrel_Voxel(-1));

    // BAD has a sound body but 40 junk bytes for a turret, so the body is not kept either. NOBODY
    // has a turret file and no body.
    for (const char* id : {"BAD", "NOBODY"}) {
        PlainObjectType type(id);
        EXPECT_FALSE(type.Load_Voxel()) << id;
        EXPECT_EQ(type.MainVoxel.Voxel, nullptr) << id;
        EXPECT_EQ(type.MainVoxel.Motion, nullptr) << id;
        EXPECT_EQ(type.TurretVoxel.Voxel, nullptr) << id;
    }
}

// Pictures are not saved: a loaded type has none until its class loads it,
// but fetches its alpha shape at once.
TEST_F(ObjectTypeTest, LoadClearsThePictureAndFetchesTheAlphaShape)
{
    const ArtArchive archive({{"LAMP.SHP", type_art::Shape(3, 3)}, {"GLOW.SHP", type_art::Shape(5, 5)}});
    PlainObjectType type("LAMP");
    ASSERT_TRUE(Read(type, "[LAMP]\nAlphaImage=GLOW\nStrength=77\nImage=LAMP\nCrushable=yes\n"));
    ASSERT_NE(type.AlphaImage, nullptr);

    StreamRef stream;
    ASSERT_EQ(type.Save(stream, 1), S_OK);
    EXPECT_FALSE(type.Dirty);
    const Bytes record = stream->Bytes();

    // Starts with another ID and a picture of its own, so the checks below show that Load replaces
    // the one and drops the other.
    PlainObjectType loaded("OTHER");
    ASSERT_TRUE(Read(loaded, "[OTHER]\nImage=LAMP\n"));
    ASSERT_NE(loaded.Image, nullptr);
    StreamRef in(record);
    ASSERT_EQ(loaded.Load(in), S_OK);
    EXPECT_STREQ(loaded.IniName, "LAMP");
    EXPECT_STREQ(loaded.AlphaImageName, "GLOW");
    EXPECT_EQ(loaded.Strength, 77);
    EXPECT_TRUE(loaded.Crushable);
    EXPECT_EQ(loaded.Image, nullptr);
    ASSERT_NE(loaded.AlphaImage, nullptr);
    EXPECT_EQ(loaded.AlphaImage->Get_Width(), 5);

    // A record short by a single byte must fail.
    StreamRef cut(Bytes(record.begin(), record.end() - 1));
    PlainObjectType broken;
    EXPECT_TRUE(FAILED(broken.Load(cut)));

    // An armour past the last fails: its byte is where the records of two
    // armours differ.
    type.Armor = ARMOR_FLAK;
    StreamRef other;
    ASSERT_EQ(type.Save(other, 1), S_OK);
    Bytes bad = other->Bytes();
    // Equal sizes let the loop below use one index for both records.
    ASSERT_EQ(bad.size(), record.size());
    size_t at = 0;
    while (at < bad.size() && bad[at] == record[at]) {
        ++at;
    }
    // Had the records been equal, the index would now be past the end and the write below out of
    // bounds.
    ASSERT_LT(at, bad.size());
    // ARMOR_COUNT is the first value that is no armour.
    bad[at] = ARMOR_COUNT;
    StreamRef out_of_range(bad);
    EXPECT_EQ(broken.Load(out_of_range), E_FAIL);
}

// A copy in the data folder is the program's own; otherwise the archive's
// memory is lent.
TEST_F(ObjectTypeTest, SharedShapesFromTheFolderOrTheArchives)
{
    const ArtArchive archive({{"PIPBRD.SHP", type_art::Shape(4, 4)}, {"PIPS.SHP", type_art::Shape(1, 1)}});
    // Shared shapes are looked for in the current folder first. That folder belongs to the whole
    // process, so the old one is kept to go back to.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(archive.Folder.Path);
    // Width 2 here against 1 in the archive shows which copy was taken.
    Write_Bytes("PIPS.SHP", type_art::Shape(2, 2));

    ObjectTypeClass::Load_Shared_Shapes();
    const auto& shared = ObjectTypeClass::SharedShapes;
    ASSERT_NE(shared[ObjectTypeClass::SHARED_PIPS].Shape, nullptr);
    EXPECT_TRUE(shared[ObjectTypeClass::SHARED_PIPS].Allocated);
    EXPECT_EQ(shared[ObjectTypeClass::SHARED_PIPS].Shape->Get_Width(), 2);
    ASSERT_NE(shared[ObjectTypeClass::SHARED_PIP_BOARD].Shape, nullptr);
    EXPECT_FALSE(shared[ObjectTypeClass::SHARED_PIP_BOARD].Allocated);
    // In neither place: the slot stays empty and the others still load.
    EXPECT_EQ(shared[ObjectTypeClass::SHARED_PIPS2].Shape, nullptr);

    // Must run while the archive is alive, as one slot still points into its memory. Lent and
    // owned slots alike end up empty.
    ObjectTypeClass::Free_Shared_Shapes();
    std::filesystem::current_path(before);
    for (const auto& shape : shared) {
        EXPECT_EQ(shape.Shape, nullptr);
        EXPECT_FALSE(shape.Allocated);
    }
}

// Cached voxel images lie in the arena, so rewinding it while a cache still held entries would
// leave them pointing at memory about to be reused. Two types with different cache slots show that
// the clearing reaches beyond one object or one slot.
TEST_F(ObjectTypeTest, ClearingTheVoxelCachesRewindsTheArena)
{
    PlainObjectType a("A");
    PlainObjectType b("B");
    int image = 0;
    a.VoxelImageCaches[0].Add_Index(1, &image);
    b.VoxelImageCaches[3].Add_Index(2, &image);
    // Moved by hand, so that the rewind can be seen.
    ImageArena.Cursor = ImageArena.Base + 100;

    ObjectTypeClass::Clear_Voxel_Caches();
    EXPECT_EQ(a.VoxelImageCaches[0].Count, 0);
    EXPECT_EQ(b.VoxelImageCaches[3].Count, 0);
    EXPECT_EQ(ImageArena.Cursor, ImageArena.Base);
}

}  // namespace
