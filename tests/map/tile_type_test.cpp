// Tile files read in place and the tile type's sub-tile queries, radar
// shades, variants and persistence.
#include "map/theater/isometric_tile_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../graphics/convert_helpers.h"
#include "graphics/shape/shape.h"
#include "map/theater/bit_array.h"
#include "map/theater/tile_sets.h"
#include "objects/core/swizzle.h"
#include "rules/anim_type.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "tile_fixture.h"

namespace {

using namespace tile_fixture;

// A main type holding the bytes (which must outlive it) as its file.
std::unique_ptr<IsometricTileTypeClass> Type_Of(const Bytes& bytes, int32_t index = 0)
{
    // The last argument is false for a main type and true for a variant, as in VariantChain below.
    auto type = std::make_unique<IsometricTileTypeClass>(index, -9, 0, "tile01", false);
    type->Take_Image(bytes.data(), int32_t(bytes.size()), false);
    return type;
}

// Walks the list up to the entry whose X is 0x7FFF and leaves that entry out; its Y is not looked
// at. A list that begins with it gives an empty vector. The list itself must not be null.
std::vector<std::pair<int, int>> Cells_Of(const Cell* list)
{
    std::vector<std::pair<int, int>> cells;
    for (; list->X != 0x7FFF; ++list) {
        cells.emplace_back(list->X, list->Y);
    }
    return cells;
}

TEST_F(TileTypeTest, HandMadeFileIsReadInPlace)
{
    const Bytes bytes = Hand_Made_Tile();
    Bytes written;
    // The same tile is made twice, by hand and by the writer, and must match byte for byte. The
    // queries below read the hand-made bytes, so they do not depend on the writer being right.
    ASSERT_TRUE(Build_Tile_Image(Hand_Made_Description(), written));
    EXPECT_EQ(written, bytes);

    auto tile = Type_Of(bytes);
    ASSERT_TRUE(tile->Is_Loaded());
    EXPECT_EQ(tile->Width, 2);
    EXPECT_EQ(tile->Height, 2);
    // Sub-tile n lies at column n % 2, row n / 2: 0 is (0, 0), 2 is (0, 1) and 3 is (1, 1). The
    // hole, sub-tile 1, would be (1, 0) and is missing from the list.
    EXPECT_EQ(Cells_Of(tile->Occupy_List()), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(tile->Has_SubTile(1, false));
    EXPECT_TRUE(tile->Has_SubTile(3, false));
    // This test of presence does not wrap: 4 is past the last sub-tile here, while the queries
    // below take 4 as sub-tile 0.
    EXPECT_FALSE(tile->Has_SubTile(4, false));

    // Queries wrap around the tile's sub-tiles.
    for (const int32_t n : {0, 4, 8, -4}) {
        EXPECT_EQ(tile->SubTile_Land_Type(n), LAND_WATER) << n;
        EXPECT_EQ(tile->SubTile_Ramp(n), -2) << n;
        EXPECT_TRUE(tile->SubTile_Is_Damageable(n)) << n;
    }
    // A hole has no record to read, so it answers with clear land.
    EXPECT_EQ(tile->SubTile_Land_Type(1), LAND_CLEAR);
    EXPECT_EQ(tile->SubTile_Land_Type(2), LAND_ROUGH);
    EXPECT_FALSE(tile->SubTile_Is_Damageable(2));
    EXPECT_EQ(int8_t(tile->SubTile_Record(0)[TileFileView::HEIGHT]), 1);

    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(tile->SubTile_Extent(0, width, height));
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 30);
    ASSERT_TRUE(tile->SubTile_Extent(3, width, height));
    // The diamond of sub-tile 3 covers Y 30 to 60 and its extra image starts at Y 20, so the box
    // round both is 60 - 20 = 40 high. The rise is the image's top against the diamond's, 20 - 30
    // = -10.
    EXPECT_EQ(height, 40);
    EXPECT_EQ(tile->SubTile_Rise(3), -10);
    // Wrapped, 7 would be sub-tile 3 and give -10. The 0 shows that the rise takes its index as
    // given and answers 0 beyond the last sub-tile.
    EXPECT_EQ(tile->SubTile_Rise(7), 0);
}

TEST(TileType, SubTilePixelOffsets)
{
    // A column step moves 30 right and 15 down, a row step 30 left and 15 down. For (2, 3) that is
    // (2 - 3) * 30 = -30 and (2 + 3) * 15 = 75.
    const struct {
        int32_t Column, Row, X, Y;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 30, 15}, {0, 1, -30, 15}, {2, 3, -30, 75}};
    for (const auto& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        IsometricTileTypeClass::SubTile_Pixel_Offset(c.Column, c.Row, x, y);
        EXPECT_EQ(x, c.X) << c.Column << "," << c.Row;
        EXPECT_EQ(y, c.Y) << c.Column << "," << c.Row;
    }
}

// A file is checked once: a bad header or table refuses it whole, a bad
// record loses only its sub-tile.
TEST_F(TileTypeTest, FilesAreCheckedWhenTheyArrive)
{
    const Bytes good = Hand_Made_Tile();
    // Works on a copy, so each case differs from the good file in just one 32-bit field.
    const auto patch = [&good](size_t at, uint32_t value) {
        Bytes bytes = good;
        Write_LE32(bytes.data() + at, value);
        return bytes;
    };
    // Where the record of sub-tile 3 starts: 16 bytes of header, 16 of table, then two records of
    // 952.
    const size_t sub3 = 1936;
    // The numbers sit close to the limits. The last record is 1868 bytes long and ends the file,
    // so 8 bytes of extra data fit at 1860 but run two bytes over at 1862. A table of 120 entries
    // would still fit in the 3804 bytes, so that case is refused for its count and not for its
    // length.
    const struct {
        const char* What;
        Bytes File;
        bool Refused;
        // The sub-tile that must go missing, or -1 where the whole file is refused and the value
        // is not read.
        int32_t LostSubTile;
    } cases[] = {
        {"header cut", Bytes(good.begin(), good.begin() + 12), true, -1},
        {"block width 61", patch(8, 61), true, -1},
        {"block height 29", patch(12, 29), true, -1},
        {"offset table past the end", Bytes(good.begin(), good.begin() + 28), true, -1},
        {"120 sub-tiles", patch(0, 60) /* 60 x 2 */, true, -1},
        {"record past the end", Bytes(good.begin(), good.begin() + 1936 + 900), false, 3},
        {"offset past the end", patch(16, 0xFFFFFFF0u), false, 0},
        {"depth past the end", patch(sub3 + TileFileView::DEPTH_OFFSET, 0x7FFFFFF0u), false, 3},
        {"negative depth offset", patch(sub3 + TileFileView::DEPTH_OFFSET, uint32_t(-10)), false, 3},
        {"extra past the end", patch(sub3 + TileFileView::EXTRA_OFFSET, 1862), false, 3},
        {"extra depth past the end", patch(sub3 + TileFileView::EXTRA_DEPTH_OFFSET, 1862), false, 3},
        {"negative extra width", patch(sub3 + TileFileView::EXTRA_WIDTH, uint32_t(-4)), false, 3},
        {"extra height past any picture", patch(sub3 + TileFileView::EXTRA_HEIGHT, 0x10000), false, 3},
        {"diamond far off", patch(sub3 + TileFileView::X, 0x40000000), false, 3},
    };
    for (const auto& c : cases) {
        auto tile = Type_Of(c.File);
        if (c.Refused) {
            EXPECT_FALSE(tile->Is_Loaded()) << c.What;
            // A refused file must leave no size behind either, since the queries take their
            // sub-tile count from it.
            EXPECT_EQ(tile->Width * tile->Height, 0) << c.What;
            continue;
        }
        ASSERT_TRUE(tile->Is_Loaded()) << c.What;
        for (int32_t n = 0; n < 4; ++n) {
            // Sub-tile 1 is a hole in the good file already, so it is absent in each case; the
            // other sub-tiles must survive their bad neighbour.
            const bool expected = n != 1 && n != c.LostSubTile;
            EXPECT_EQ(tile->Has_SubTile(n, false), expected) << c.What << " sub-tile " << n;
        }
    }
}

// A file of no sub-tiles, and a lazy type whose file is not there: queries
// answer nothing and divide by nothing.
TEST_F(TileTypeTest, TypesWithoutSubTilesAnswerNothing)
{
    TileImage empty;
    empty.Width = 0;
    empty.Height = 3;
    Bytes bytes;
    ASSERT_TRUE(Build_Tile_Image(empty, bytes));
    auto none = Type_Of(bytes);
    IsometricTileTypeClass lazy(1, -9, 0, "gone01", false);
    lazy.IsLazy = true;
    std::strcpy(lazy.FileName, "gone01.tem");
    for (IsometricTileTypeClass* tile : {none.get(), &lazy}) {
        EXPECT_EQ(tile->SubTile_Land_Type(5), LAND_CLEAR);
        EXPECT_EQ(tile->SubTile_Ramp(5), 0);
        EXPECT_FALSE(tile->SubTile_Is_Damageable(5));
        EXPECT_EQ(tile->SubTile_Rise(5), 0);
        EXPECT_EQ(tile->Radar_Shade_Pair(0, 0), nullptr);
        EXPECT_EQ(Cells_Of(tile->Occupy_List()).size(), 0u);
        uint8_t buffer[60 * 30];
        EXPECT_FALSE(tile->Copy_SubTile(5, buffer, 60, 30));
    }
    // A file with no sub-tiles still counts as loaded, so being loaded does not promise that there
    // is a sub-tile to read.
    EXPECT_TRUE(none->Is_Loaded());
    EXPECT_FALSE(lazy.Is_Loaded());
}

TEST_F(TileTypeTest, RadarShadesBrightenToTwelve)
{
    // The pixel format is set before the type takes its file, so that its shades and the expected
    // colours are packed alike.
    Use_565();
    const Bytes bytes = Hand_Made_Tile();
    auto tile = Type_Of(bytes);
    // One entry per sub-tile, the hole included, so that a sub-tile's number is its index here.
    ASSERT_EQ(tile->RadarColors.Count(), 4);
    EXPECT_EQ(tile->Radar_Shade(0, 0, false), DSurface::Pack_RGB(200, 100, 0));
    // Shade 12 is 1.4 times the file's colour, capped at 255: 200 would become 280 and stays at
    // 255, 100 becomes 140. The last argument picks the right colour instead of the left, where
    // 10, 20, 30 become 14, 28, 42.
    EXPECT_EQ(tile->Radar_Shade(0, 12, false), DSurface::Pack_RGB(255, 140, 0));
    EXPECT_EQ(tile->Radar_Shade(0, 0, true), DSurface::Pack_RGB(10, 20, 30));
    EXPECT_EQ(tile->Radar_Shade(0, 12, true), DSurface::Pack_RGB(14, 28, 42));
    // A hole has no shades: black, and no pair.
    EXPECT_EQ(tile->RadarColors[1], nullptr);
    EXPECT_EQ(tile->Radar_Shade_Pair(1, 0), nullptr);
    EXPECT_EQ(tile->Radar_Shade(1, 6, true), 0);
    // Shades run from 0 to 12, so 13 is the first one refused.
    EXPECT_EQ(tile->Radar_Shade_Pair(0, 13), nullptr);
}

// A chain of three: the main type and two variants, the counts 3, 2, 1.
struct VariantChain {
    VariantChain()
        : Main(new IsometricTileTypeClass(0, -9, 0, "var01", false))
    {
        Main->NextVariant = new IsometricTileTypeClass(0, -9, 0, "var01a", true);
        Main->NextVariant->NextVariant = new IsometricTileTypeClass(0, -9, 0, "var01b", true);
        // Each count covers the type itself and those after it, so it must fall by one with each
        // link.
        Main->VariantCount = 3;
        Main->NextVariant->VariantCount = 2;
        Main->NextVariant->NextVariant->VariantCount = 1;
    }
    // Deletes just the head and leaves the linked variants to it. A test that cuts a variant out
    // of the chain has to delete that one itself.
    ~VariantChain() { delete Main; }
    // Takes 0 to 2 steps for a type; 3 steps give null, and more would follow a null pointer.
    IsometricTileTypeClass* At(int steps) const
    {
        IsometricTileTypeClass* type = Main;
        while (steps-- > 0) {
            type = type->NextVariant;
        }
        return type;
    }
    IsometricTileTypeClass* Main;
};

TEST_F(TileTypeTest, VariantsAreSelectedModuloTheirCount)
{
    VariantChain chain;
    // Three types were made but one is listed: variants stay out of the registry and are reached
    // through their main type.
    EXPECT_EQ(IsoTileTypes.Count(), 1);
    // With a count of 3, asking for 3 gives 3 % 3 = 0 steps and 4 gives one. A negative number
    // gives the main type.
    const struct {
        int32_t Asked, Steps;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(chain.Main->Select_Variant(c.Asked), chain.At(c.Steps)) << c.Asked;
    }
    // Detaching a variant cuts the chain there.
    IsometricTileTypeClass* const cut = chain.At(1);
    chain.Main->Detach(cut, true);
    // The link becomes null and is not joined to the variant after the cut one, which still hangs
    // from the cut type.
    EXPECT_EQ(chain.Main->NextVariant, nullptr);
    delete cut;
}

using TileAnimTest = RulesTypeTest;

TEST_F(TileAnimTest, DetachDropsTheAnimation)
{
    AnimTypeClass* const anim = AnimTypeClass::Find_Or_Make("FALLS");
    IsometricTileTypeClass tile(0, -9, 0, "falls01", false);
    tile.AnimIndex = anim->HeapID;
    // The type holds its animation as an index, so detaching another animation must leave that
    // index alone.
    tile.Detach(AnimTypeClass::Find_Or_Make("OTHER"), true);
    EXPECT_EQ(tile.AnimIndex, anim->HeapID);
    tile.Detach(anim, true);
    EXPECT_EQ(tile.AnimIndex, -1);
}

// The saved record is the object type's, then the own fields; the chain is
// fixed up through the save keys and a type that had its file reads it
// again and rebuilds its shades.
TEST_F(TileTypeTest, SaveAndLoadKeepTheChainAndTheChecksum)
{
    // Locals are destroyed in reverse order, so the chain goes before the archive and the file
    // bytes declared ahead of it.
    const Bytes file = Single_Tile(6, 9);
    const Bytes variant_file = Single_Tile(7, 9);
    ArtArchive archive({{"var01.tem", file}, {"var01a.tem", variant_file}, {"var01b.tem", variant_file}});
    VariantChain chain;
    const char* names[] = {"var01.tem", "var01a.tem", "var01b.tem"};
    for (int i = 0; i < 3; ++i) {
        IsometricTileTypeClass* type = chain.At(i);
        type->IsLazy = true;
        std::strcpy(type->FileName, names[i]);
        type->TileIndex = 7;
        type->SetStart = 5;
        type->AnimAttachesTo = 2;
    }
    // Just the first two types read their files; the third stays without an image, so that the
    // save covers both states.
    ASSERT_GT(chain.At(0)->Load_Tile_File(), 0);
    ASSERT_GT(chain.At(1)->Load_Tile_File(), 0);

    std::vector<Bytes> saved;
    // One save session spans the three streams, because the link saved in one stream names a type
    // saved in another.
    SwizzleManager.Start_Save();
    for (int i = 0; i < 3; ++i) {
        StreamRef stream;
        ASSERT_EQ(chain.At(i)->Save(stream, 1), S_OK);
        saved.push_back(stream->Bytes());
    }

    // Emptied so that the unresolved total below counts this load alone.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    std::vector<std::unique_ptr<IsometricTileTypeClass>> loaded;
    for (int i = 0; i < 3; ++i) {
        loaded.push_back(std::make_unique<IsometricTileTypeClass>(0, 0, 0, nullptr, i > 0));
        ASSERT_EQ(Load_Bytes(*loaded.back(), saved[size_t(i)]), S_OK) << i;
        // Ties the old address to the new object. All three must be announced before Resolve,
        // since the first type's link points to one that is loaded after it.
        Announce(chain.At(i), loaded.back().get());
    }
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    // The old chain is still alive, so the test is that the links lead to the loaded objects and
    // not back to the old ones.
    EXPECT_EQ(loaded[0]->NextVariant, loaded[1].get());
    EXPECT_EQ(loaded[1]->NextVariant, loaded[2].get());
    EXPECT_EQ(loaded[2]->NextVariant, nullptr);
    // Loaded and unloaded files stay as they were.
    EXPECT_TRUE(loaded[0]->Image != nullptr);
    EXPECT_EQ(loaded[0]->RadarColors.Count(), 1);
    EXPECT_EQ(loaded[2]->Image, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CRC_Of(*loaded[size_t(i)]), CRC_Of(*chain.At(i))) << i;
    }
    // Each loaded type has its own unique_ptr, and a type also takes its linked variants with it.
    // Without these two lines the variants would be deleted twice.
    loaded[0]->NextVariant = nullptr;
    loaded[1]->NextVariant = nullptr;

    IsometricTileTypeClass refused(0, 0, 0, nullptr, true);
    // Tries cut streams from empty upwards in steps of 7 bytes, short of the full length; each
    // must fail, and the same object must withstand one failed load after another.
    for (size_t size = 0; size < saved[0].size(); size += 7) {
        EXPECT_TRUE(FAILED(Load_Bytes(refused, Bytes(saved[0].begin(), saved[0].begin() + long(size))))) << size;
    }
}

// The checksum: the type part, then the own fields in their order, the
// variant by its ID; bytes and flags as one byte.
TEST_F(TileTypeTest, ChecksumSequenceAndGoldenValue)
{
    const Bytes bytes = Hand_Made_Tile();
    auto tile = Type_Of(bytes, 12);
    IsometricTileTypeClass variant(12, -9, 0, "tile01a", true);
    variant.ID = 77;
    tile->ID = 3;
    tile->NextVariant = &variant;
    tile->MarbleMadness = 40;
    tile->SetStart = 10;
    tile->AnimZAdjust = -3;
    tile->Morphable = true;
    tile->VariantCount = 2;

    CRCAccumulator expected;
    AbstractTypeClass& base = *tile;
    // The qualified call bypasses the virtual override, so that just the type part is added here
    // and the own fields can follow by hand.
    base.AbstractTypeClass::Compute_CRC(expected);
    // The 77 is the variant's ID, standing in for its pointer, which would differ from run to run.
    // The 247 is -9, the constructor's second argument, as an unsigned byte: 256 - 9.
    for (const int32_t value : {12, 40, 65535, 10, 4, 77, -1, -1, -1, -3, 247}) {
        expected.Add_Long(value);
    }
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    for (const int32_t value : {2, 2, 0, 2}) {
        expected.Add_Long(value);
    }
    EXPECT_EQ(CRC_Of(*tile), expected.Value());
    // The comparison above uses the same accumulator and type part on both sides, so a change in
    // either would go unseen there; the fixed number catches it.
    EXPECT_EQ(uint32_t(CRC_Of(*tile)), 0x88422783u);
    // The variant lives on the stack, so it must be unlinked before the tile is destroyed and
    // tries to delete it.
    tile->NextVariant = nullptr;
}

TEST(BitArray, SetGetAndScansWithALength)
{
    uint8_t bits[3] = {};
    Set_Bit(bits, 9, true);
    Set_Bit(bits, 17, true);
    // Bits count from the low end of each byte: bit 9 is byte 9 / 8 = 1, bit 9 % 8 = 1, which is
    // 0x02.
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(Get_Bit(bits, 9), 1);
    EXPECT_EQ(Get_Bit(bits, 8), 0);
    EXPECT_EQ(First_True_Bit(bits, 24), 9);
    Set_Bit(bits, 9, false);
    EXPECT_EQ(First_True_Bit(bits, 24), 17);
    // The length is a number of bits and its end is left out: 17 covers bits 0 to 16, so the set
    // bit 17 is not found.
    EXPECT_EQ(First_True_Bit(bits, 17), -1);
    EXPECT_EQ(First_True_Bit(bits, 0), -1);

    uint8_t full[2] = {0xFF, 0xFF};
    EXPECT_EQ(First_False_Bit(full, 16), -1);
    Set_Bit(full, 12, false);
    EXPECT_EQ(First_False_Bit(full, 16), 12);
    // Bit 12 is the clear one, and a length of 12 stops at bit 11, although the rest of that byte
    // is there to read.
    EXPECT_EQ(First_False_Bit(full, 12), -1);
}

}  // namespace
