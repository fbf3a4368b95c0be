// Terrain objects of generated worlds: trees from the picture and from
// [Terrain], on the cells and in the drawing, burning, crumbling, hurt only
// by wood warheads, and resource trees that seed and explode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "map/objects/terrain.h"
#include "objects/core/game_flags.h"
#include "objects/effects/anim.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_types.h"
#include "rules/terrain_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// A tree at (2, 1), a field at (4..5, 3..4), open ground around.
const char* const GROVE =
    "world grove\n"
    "picture\n"
    "..........\n"
    "..T.......\n"
    "..........\n"
    "....$$....\n"
    "....$$....\n"
    "..........\n"
    "..........\n"
    "..........\n";

class WorldTerrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tree = World.Type<TerrainTypeClass>("TREE01");
        Clump = World.Type<TerrainTypeClass>("CLUMP01");
        Resource = World.Type<TerrainTypeClass>("XTREE");
        ASSERT_TRUE(Tree && Clump && Resource);
        SavedFormat = NewINIFormat;
    }
    void TearDown() override
    {
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        NewINIFormat = SavedFormat;
    }

    TerrainClass* Make(TerrainTypeClass* type, int32_t col, int32_t row)
    {
        return new TerrainClass(type, World.At(col, row));
    }
    // The objects of [Terrain] as "cell number=type" lines.
    static std::vector<std::string> Section(const GameINIClass& ini)
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < ini.Entry_Count(TerrainClass::SECTION); ++i) {
            const char* const entry = ini.Get_Entry(TerrainClass::SECTION, i);
            char value[130];
            ini.Get_String(TerrainClass::SECTION, entry, "", value, sizeof(value));
            lines.push_back(std::string(entry) + "=" + value);
        }
        return lines;
    }
    // The overlays of the eight neighbours that hold a resource field.
    static int32_t Fields_Around(CellClass& cell)
    {
        int32_t fields = 0;
        for (int32_t direction = 0; direction < 8; ++direction) {
            fields += cell.Adjacent_Cell(direction)->Get_Xelorite_Type() >= 0 ? 1 : 0;
        }
        return fields;
    }
    // The object's logic on each of the next `frames` game frames.
    static void Run(TerrainClass& terrain, int32_t frames)
    {
        for (int32_t i = 0; i < frames && terrain.IsActive; ++i) {
            ++GameFrame;
            terrain.AI();
        }
    }

    TestWorld World = TestWorld::From_Text(GROVE);
    TerrainTypeClass* Tree = nullptr;
    TerrainTypeClass* Clump = nullptr;
    TerrainTypeClass* Resource = nullptr;
    int32_t SavedFormat = 0;
};

// The picture's tree comes through [Terrain] and back in the dump.
TEST_F(WorldTerrain, PictureTreeStandsOnItsCell)
{
    ASSERT_EQ(Terrains.Count(), 1);
    const TerrainClass& tree = *Terrains[0];
    EXPECT_EQ(tree.Class, Tree);
    EXPECT_EQ(tree.Get_Cell(), World.At(2, 1));
    EXPECT_FALSE(tree.InLimbo);
    EXPECT_EQ(World.Cell(2, 1).Cell_Terrain(false), &tree);
    EXPECT_EQ(tree.Strength, Tree->Strength);
    const std::string dump = World.Dump();
    EXPECT_NE(dump.find("picture\n..........\n..T.......\n"), std::string::npos) << dump;
}

// A remembered tree: the terrain kind at the tree's place with one draw
// record of its type at frame 0.
TEST_F(WorldTerrain, FoggedImageRemembersTheTree)
{
    const TerrainClass& tree = *Terrains[0];
    const int32_t before = FoggedObjects.Count();
    auto* const image = new FoggedObjectClass(tree);
    EXPECT_EQ(FoggedObjects.Count(), before + 1);
    EXPECT_EQ(image->Kind, RTTI_TERRAIN);
    EXPECT_EQ(image->Coord, tree.Coord);
    EXPECT_EQ(image->Level, World.Cell(2, 1).Level);
    ASSERT_EQ(image->DrawRecords.Count(), 1);
    EXPECT_EQ(image->First_Type(), static_cast<ObjectTypeClass*>(Tree));
    EXPECT_EQ(image->DrawRecords[0].Frame, 0);
    EXPECT_EQ(image->DrawRecords[0].Flag, 0);
    delete image;
    EXPECT_EQ(FoggedObjects.Count(), before);
}

// Keys by format: X + 128 Y before format 4, X + 1000 Y from it; (0, 0)
// waits off the map; an empty value, an unknown type, a key off the map or
// no number makes nothing, and no type is made.
TEST_F(WorldTerrain, ReadingTakesKeysByFormatAndSkipsBadEntries)
{
    const Cell at = World.At(7, 4);
    ASSERT_TRUE(TheMap.In_Map(at));
    const std::string old_key = std::to_string(at.X + 128 * at.Y);
    const std::string new_key = std::to_string(at.X + 1000 * at.Y);
    const int32_t types = TerrainTypeHeap.Count();
    const struct {
        int32_t Format;
        std::string Entry;
        bool Made;
        bool Placed;
    } cases[] = {
        {3, old_key + "=TREE01", true, true},     {4, new_key + "=TREE01", true, true},
        {0, old_key + "=TREE01", true, true},     {4, "0=TREE01", true, false},
        {4, new_key + "=", false, false},         {4, new_key + "=NOSUCH", false, false},
        {4, "400400=TREE01", false, false},       {4, "-5=TREE01", false, false},
        {4, new_key + "x=TREE01", false, false},
    };
    for (const auto& c : cases) {
        GameINIClass ini;
        Load_Text(ini, "[Terrain]\n" + c.Entry + "\n");
        NewINIFormat = c.Format;
        const int32_t before = Terrains.Count();
        TerrainClass::Read_INI(ini);
        ASSERT_EQ(Terrains.Count(), before + (c.Made ? 1 : 0)) << c.Entry;
        if (c.Made) {
            TerrainClass* const made = Terrains[Terrains.Count() - 1];
            EXPECT_EQ(made->Class, Tree) << c.Entry;
            EXPECT_EQ(!made->InLimbo, c.Placed) << c.Entry;
            if (c.Placed) {
                EXPECT_EQ(made->Get_Cell(), at) << c.Entry;
            }
            delete made;
        }
        EXPECT_EQ(TerrainTypeHeap.Count(), types) << c.Entry;
    }
}

// One entry per object on the map in the 1000-based form, whatever the
// format read; objects in limbo or out of the game are left out.
TEST_F(WorldTerrain, WritingKeysEveryPlacedObjectByThousands)
{
    NewINIFormat = 3;
    TerrainClass* const waiting = new TerrainClass(Clump, Cell());
    TerrainClass* const gone = Make(Resource, 7, 6);
    gone->Un_Init();
    GameINIClass ini;
    Load_Text(ini, "[Terrain]\n1=CLUMP01\n");
    TerrainClass::Write_INI(ini);
    const Cell tree = World.At(2, 1);
    EXPECT_EQ(Section(ini), (std::vector<std::string>{std::to_string(tree.X + 1000 * tree.Y) + "=TREE01"}));
    delete waiting;
}

// On the map a terrain object counts on its eight neighbours and covers its
// type's spots; a resource tree clears the field under it and alone joins
// the logic. Taking them off gives everything back.
TEST_F(WorldTerrain, PlacementMarksTheCellsAndRemovalUndoesIt)
{
    CellClass& field = World.Cell(4, 3);
    ASSERT_GE(field.Get_Xelorite_Type(), 0);
    CellClass& open = World.Cell(7, 6);
    std::vector<int32_t> counts;
    for (int32_t direction = 0; direction < 8; ++direction) {
        counts.push_back(open.Adjacent_Cell(direction)->AdjacentCount);
    }

    TerrainClass* const tree = Make(Tree, 7, 6);
    // Only the scenario puts a tree into a field.
    ++ScenarioInit;
    TerrainClass* const resource = Make(Resource, 4, 3);
    --ScenarioInit;
    ASSERT_FALSE(tree->InLimbo);
    ASSERT_FALSE(resource->InLimbo);
    for (int32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(open.Adjacent_Cell(direction)->AdjacentCount, counts[size_t(direction)] + 1) << direction;
    }
    EXPECT_EQ(open.OccupyFlags & 0x1C, 0x1C);
    EXPECT_EQ(field.OccupyFlags & 0x1C, 0x0C);
    EXPECT_EQ(field.OverlayTypeIndex, -1);
    EXPECT_EQ(field.OverlayData, 0);
    EXPECT_FALSE(tree->IsInLogic);
    EXPECT_TRUE(resource->IsInLogic);
    EXPECT_FALSE(field.Can_Hold_Xelorite(nullptr));

    for (TerrainClass* terrain : {tree, resource}) {
        EXPECT_TRUE(terrain->Remove_From_Map());
    }
    for (int32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(open.Adjacent_Cell(direction)->AdjacentCount, counts[size_t(direction)]) << direction;
    }
    EXPECT_EQ(open.OccupyFlags & 0x5C, 0);
    EXPECT_EQ(field.OccupyFlags & 0x5C, 0);
    EXPECT_EQ(open.Cell_Terrain(false), nullptr);
    EXPECT_FALSE(resource->IsInLogic);
    delete tree;
    delete resource;
}

// The drawn frame: the damage frame at strength 1, the stage of an animated
// type, the stage plus one while crumbling; the shadow half the frames on.
TEST_F(WorldTerrain, DrawingPicksFrameFlagsAndShadow)
{
    TerrainClass& tree = *Terrains[0];
    const struct {
        int32_t Strength;
        bool Crumbling;
        int32_t Stage;
        int32_t Frame;
        uint32_t Flags;
    } cases[] = {
        {2, false, 0, 0, 0x4E00},
        {Tree->Strength, false, 3, 0, 0x4E00},
        {1, false, 0, 1, 0x4E00},
        {0, true, 1, 2, 0x2E00},
    };
    const int32_t shadow_start = Tree->Get_Image()->Get_Frame_Count() / 2;
    ASSERT_EQ(shadow_start, 4);
    for (const auto& c : cases) {
        tree.Strength = c.Strength;
        tree.IsCrumbling = c.Crumbling;
        tree.Stage = c.Stage;
        DrawSpy spy;
        tree.Draw_It(Point2D(100, 80), TRect<int32_t>(0, 0, 640, 400));
        ASSERT_EQ(spy.Shapes.size(), 2u) << c.Strength;
        EXPECT_EQ(spy.Shapes[0].Frame, c.Frame) << c.Strength;
        EXPECT_EQ(spy.Shapes[0].Flags, c.Flags) << c.Strength;
        EXPECT_EQ(spy.Shapes[0].Depth, -12) << c.Strength;
        EXPECT_EQ(spy.Shapes[1].Frame, shadow_start + c.Frame) << c.Strength;
        EXPECT_EQ(spy.Shapes[1].Flags, c.Flags | 1) << c.Strength;
        EXPECT_EQ(spy.Shapes[1].Brightness, 1000) << c.Strength;
    }
    tree.IsCrumbling = false;
    tree.Stage = 0;

    TerrainClass* const resource = Make(Resource, 7, 6);
    resource->Stage = 3;
    DrawSpy spy;
    resource->Draw_It(Point2D(100, 80), TRect<int32_t>(0, 0, 640, 400));
    ASSERT_EQ(spy.Shapes.size(), 2u);
    EXPECT_EQ(spy.Shapes[0].Frame, 3);
    EXPECT_EQ(spy.Shapes[0].Flags, 0x2E00u);
    delete resource;
}

// A wooden tree catches fire once; a fire that ends above strength 0 only
// stops; at strength 0 the tree crumbles a frame every 2 frames and the
// last frame takes it out of the game.
TEST_F(WorldTerrain, FireBurnsOutIntoCrumbling)
{
    TerrainClass& tree = *Terrains[0];
    ASSERT_TRUE(tree.Catch_Fire());
    EXPECT_TRUE(tree.IsOnFire);
    EXPECT_FALSE(tree.Catch_Fire());
    ASSERT_EQ(AnimList.Count(), 1);
    EXPECT_EQ(AnimList[0]->AttachedTo, &tree);
    delete AnimList[0];
    EXPECT_FALSE(tree.IsOnFire);
    EXPECT_FALSE(tree.IsCrumbling);

    ASSERT_TRUE(tree.Catch_Fire());
    tree.Strength = 0;
    delete AnimList[0];
    EXPECT_FALSE(tree.IsOnFire);
    ASSERT_TRUE(tree.IsCrumbling);
    EXPECT_EQ(tree.Stage, 0);
    EXPECT_EQ(tree.StageRate, TerrainClass::CRUMBLE_RATE);
    EXPECT_FALSE(tree.Catch_Fire());

    const int32_t last = Tree->Get_Image()->Get_Frame_Count() - 1;
    for (int32_t stage = 1; stage < last; ++stage) {
        Run(tree, 2);
        ASSERT_EQ(tree.Stage, stage);
        ASSERT_TRUE(tree.IsActive) << stage;
    }
    Run(tree, 2);
    EXPECT_FALSE(tree.IsActive);
    EXPECT_EQ(World.Cell(2, 1).Cell_Terrain(false), nullptr);
}

// Only wood-armoured trees that spawn nothing burn; a one-entry fire list
// gives its entry whatever the draw, an empty one gives no fire.
TEST_F(WorldTerrain, FireNeedsWoodAndAFireList)
{
    TerrainClass* const clump = Make(Clump, 7, 6);
    TerrainClass* const resource = Make(Resource, 7, 2);
    EXPECT_NE(Clump->Armor, ARMOR_WOOD);
    EXPECT_FALSE(clump->Catch_Fire());
    EXPECT_FALSE(resource->Catch_Fire());
    EXPECT_EQ(AnimList.Count(), 0);

    TerrainClass& tree = *Terrains[0];
    ASSERT_EQ(Rules->TreeFire.Count(), 1);
    // The draw picks entry 1 of a longer list.
    R250RandomClass ahead = Scen->RandomNumber;
    if ((ahead() & 1) == 0) {
        Scen->RandomNumber();
    }
    ASSERT_TRUE(tree.Catch_Fire());
    ASSERT_EQ(AnimList.Count(), 1);
    EXPECT_EQ(AnimList[0]->Type, Rules->TreeFire[0]);
    delete AnimList[0];

    AnimTypeClass* const fire = Rules->TreeFire[0];
    Rules->TreeFire.Clear();
    EXPECT_FALSE(tree.Catch_Fire());
    EXPECT_FALSE(tree.IsOnFire);
    EXPECT_EQ(AnimList.Count(), 0);
    Rules->TreeFire.Add(fire);
    delete clump;
    delete resource;
}

// Only "Wood" warheads hurt terrain, and only types that are not
// insignificant; a destroyed tree leaves the game at once, a destroyed
// resource tree blasts its surroundings with the C4 warhead.
TEST_F(WorldTerrain, OnlyWoodHurtsAndResourceTreesExplode)
{
    WarheadTypeClass* const axe = WarheadTypeClass::Find_Or_Make("TerrainTestAxe");
    WarheadTypeClass* const plain = WarheadTypeClass::Find_Or_Make("TerrainTestPlain");
    for (WarheadTypeClass* warhead : {axe, plain}) {
        for (double& share : warhead->Verses) {
            share = 1.0;
        }
        warhead->CellSpread = 1.0f;
        warhead->PercentAtMax = 1.0f;
    }
    axe->Wood = true;
    plain->Wood = false;
    TerrainClass& tree = *Terrains[0];
    TerrainClass* const clump = Make(Clump, 7, 6);
    ASSERT_TRUE(Clump->Insignificant);
    const int32_t full = tree.Strength;
    const struct {
        TerrainClass* Target;
        WarheadTypeClass* Warhead;
        bool Hurt;
    } cases[] = {{&tree, nullptr, false}, {&tree, plain, false}, {clump, axe, false}, {&tree, axe, true}};
    for (const auto& c : cases) {
        const int32_t before = c.Target->Strength;
        int32_t damage = 5;
        const DamageResultType result = c.Target->Take_Damage(damage, 0, c.Warhead, nullptr, false, false);
        EXPECT_EQ(c.Target->Strength < before, c.Hurt);
        EXPECT_EQ(result != RESULT_NONE, c.Hurt);
    }
    EXPECT_LT(tree.Strength, full);

    // The blast is wood too, so the tree next to the resource tree falls
    // with it and leaves the game at once.
    Rules->C4Warhead = axe;
    TerrainClass* const resource = Make(Resource, 3, 1);
    int32_t damage = 10000;
    EXPECT_EQ(resource->Take_Damage(damage, 0, axe, nullptr, true, false), RESULT_DESTROYED);
    EXPECT_FALSE(resource->IsActive);
    EXPECT_FALSE(tree.IsActive);
    EXPECT_EQ(World.Cell(2, 1).Cell_Terrain(false), nullptr);
    EXPECT_EQ(World.Cell(3, 1).Cell_Terrain(false), nullptr);
    Rules->C4Warhead = nullptr;
    delete clump;
}

// An animated resource tree seeds one neighbour when its animation reaches
// the middle frame, with spreading off, and stops; one that does not
// animate never seeds.
TEST_F(WorldTerrain, AnimatedResourceTreeSeedsOneNeighbour)
{
    Scen->Special.IsXSpread = false;
    Resource->AnimationProbability = 1.0f;
    TerrainClass* const resource = Make(Resource, 7, 6);
    CellClass& cell = World.Cell(7, 6);
    ASSERT_EQ(Fields_Around(cell), 0);
    const int32_t middle = Resource->Get_Image()->Get_Frame_Count() / 2;
    int32_t frames = 0;
    while (resource->Stage < middle - 1 && frames < 100) {
        Run(*resource, 1);
        ++frames;
    }
    EXPECT_EQ(Fields_Around(cell), 0);
    EXPECT_LT(frames, 100);
    for (int32_t i = 0; i < 2 * Resource->AnimationRate && Fields_Around(cell) == 0; ++i) {
        Run(*resource, 1);
    }
    EXPECT_EQ(Fields_Around(cell), 1);
    EXPECT_EQ(resource->StageRate, 0);
    EXPECT_EQ(resource->Stage, 0);
    delete resource;

    Resource->IsAnimated = false;
    TerrainClass* const still = Make(Resource, 2, 6);
    Run(*still, 100);
    EXPECT_EQ(Fields_Around(World.Cell(2, 6)), 0);
    delete still;
}

}  // namespace
