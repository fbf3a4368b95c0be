// A running battle saved and loaded: the loaded game goes on as one game,
// in this process and in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/theater/isometric_tile_type.h"
#include "display/tactical.h"
#include "game/logic.h"
#include "net/session/session.h"
#include "objects/core/cstream.h"
#include "objects/core/save_info.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"
#include "platform/memory_stream_ref.h"
#include "objects/core/save_game.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

constexpr int32_t FRAMES = 1000;

// Whether a step the whole game needs is still empty.
bool Whole_Game_Incomplete(std::string& which)
{
    for (const RowOwner& row : Save_Game_Missing_Rows()) {
        if (std::string(row.Row) == "rules" || std::string(row.Row) == "map") {
            which = row.Row;
            return true;
        }
    }
    return false;
}

// What a refused load leaves: every registry empty and no fix-up waiting;
// the theater's tiles outlive a scenario.
void Expect_Empty_Game()
{
    for (const SavedRegistry& registry : Saved_Registries()) {
        if (registry.Count != nullptr) {
            EXPECT_EQ(registry.Count(), 0) << registry.Class;
        }
    }
    EXPECT_EQ(Objects.Count(), 0);
    EXPECT_EQ(Logic.Count(), 0);
    EXPECT_EQ(TargetIndex.Count, 0);
    int32_t tiles = 0;
    for (int32_t t = 0; t < IsoTileTypes.Count(); ++t) {
        for (const IsometricTileTypeClass* tile = IsoTileTypes[t]; tile != nullptr; tile = tile->NextVariant) {
            ++tiles;
        }
    }
    EXPECT_EQ(AbstractTypes.Count(), tiles);
    EXPECT_EQ(PlayerPtr, nullptr);
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
}

// What Put_All writes of the running game (a running game has a tactical
// view: one is made when there is none); empty when it fails.
std::vector<uint8_t> Running_Contents()
{
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    SwizzleManager.Start_Save();
    StreamRef whole;
    return Put_All(whole) ? whole->Bytes() : std::vector<uint8_t>();
}

// The battle fought for FRAMES frames, hunting on both sides.
void Start_Battle(TestWorld& world)
{
    ASSERT_TRUE(world.Loaded()) << world.Error();
    for (int32_t i = 0; i < Units.Count(); ++i) {
        Units[i]->Assign_Mission(MISSION_HUNT, true);
    }
    world.Frame(FRAMES);
}

// The checksums of the next FRAMES frames.
std::vector<uint32_t> Next_Trail(TestWorld& world)
{
    const std::size_t from = world.Crc_Trail().size();
    world.Frame(FRAMES);
    return std::vector<uint32_t>(world.Crc_Trail().begin() + from, world.Crc_Trail().end());
}

TEST(WholeGameSave, ALoadedBattleGoesOnAsOneGameInEveryProcess)
{
    std::string which;
    if (Whole_Game_Incomplete(which)) {
        GTEST_SKIP() << "the " << which << " step of the save is still empty";
    }
    // The same game saved and loaded in another process, first: one world
    // lives at a time.
    const std::optional<std::vector<uint32_t>> child = Trail_From_Child([] {
        TestWorld other("battle");
        Start_Battle(other);
        if (!other.Save_Load()) {
            return std::vector<uint32_t>{};
        }
        return Next_Trail(other);
    });
    ASSERT_TRUE(child.has_value());

    TestWorld world("battle");
    Start_Battle(world);
    const uint32_t before = world.State_Digest(false);
    const int32_t objects = Objects.Count();
    ASSERT_TRUE(world.Save_Load());
    // The generator restarts: only the rest of the state is the same.
    EXPECT_EQ(world.State_Digest(false), before);
    EXPECT_EQ(Objects.Count(), objects);
    const std::vector<uint32_t> first = Next_Trail(world);

    // The summary's game type is the loaded game's; the menus' artwork is
    // let go after the load's refresh.
    Session.Type = GAME_SKIRMISH;
    static int refreshes = 0;
    refreshes = 0;
    SaveGameRows.UI_Art_Refresh = [] { ++refreshes; };
    ASSERT_TRUE(Load_Game("world.sav"));
    SaveGameRows.UI_Art_Refresh = nullptr;
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Session.Type, GAME_NORMAL);
    EXPECT_EQ(world.State_Digest(false), before);
    EXPECT_EQ(Next_Trail(world), first);

    EXPECT_EQ(*child, first);
}

// A voxel animation type that borrows a vehicle's turret draws it again
// after a load: the models are not saved, so the borrowed one is taken once
// the pointers are fixed up.
TEST(WholeGameSave, ASharingVoxelAnimationTypeBorrowsItsModelAgain)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    ASSERT_NE(tank->TurretVoxel.Voxel, nullptr);
    auto* const bits = new VoxelAnimTypeClass("BITS");
    bits->IsSharing = true;
    bits->ShareSource = tank;
    bits->SharePiece = VOXEL_SHARE_TURRET;
    bits->Share_Model();
    ASSERT_EQ(bits->MainVoxel.Voxel, tank->TurretVoxel.Voxel);

    ASSERT_TRUE(world.Save_Load());
    const UnitTypeClass* const loaded_tank = world.Type<UnitTypeClass>("TANK");
    const VoxelAnimTypeClass* const loaded = world.Type<VoxelAnimTypeClass>("BITS");
    ASSERT_NE(loaded_tank, nullptr);
    ASSERT_NE(loaded, nullptr);
    // The source's own models come again from the art files.
    EXPECT_NE(loaded_tank->MainVoxel.Voxel, nullptr);
    EXPECT_EQ(loaded->ShareSource, loaded_tank);
    EXPECT_NE(loaded->MainVoxel.Voxel, nullptr);
    EXPECT_EQ(loaded->MainVoxel.Voxel, loaded_tank->TurretVoxel.Voxel);
    EXPECT_EQ(loaded->MainVoxel.Motion, loaded_tank->TurretVoxel.Motion);
    EXPECT_FALSE(loaded->OwnsModel);
}

// Whatever part of "CONTENTS" a load meets cut short, no half-read game is
// left: every registry is empty and no fix-up waits.
TEST(WholeGameSave, ContentsCutAnywhereLeaveAnEmptyGame)
{
    TestWorld world("tiny");
    Start_Battle(world);
    const std::vector<uint8_t> bytes = Running_Contents();
    ASSERT_FALSE(bytes.empty());
    constexpr std::size_t CUTS = 40;
    for (std::size_t i = 0; i < CUTS; ++i) {
        const std::size_t cut = bytes.size() * i / CUTS;
        SCOPED_TRACE(cut);
        StreamRef stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_FALSE(Get_All(stream));
        Expect_Empty_Game();
        EXPECT_NE(TacticalMap, nullptr);
    }
}

// A save file laid out as Save_Game lays one out (its summary, "CONTENTS"
// packed by the compressed stream), holding `contents` as given.
bool Write_Save_File(const std::string& path, const std::vector<uint8_t>& contents)
{
    const std::u16string name = std::filesystem::path(path).u16string();
    ComPtr<IStorage> storage;
    if (FAILED(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                storage.Put()))) {
        return false;
    }
    SaveGameInfoClass summary;
    summary.Set_Game_Type(uint32_t(GAME_SKIRMISH));
    ComPtr<IStream> stored;
    if (FAILED(summary.Write(storage.Get())) ||
        FAILED(storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                     stored.Put()))) {
        return false;
    }
    ComPtr<CStreamClass> packed(new CStreamClass());
    if (FAILED(packed->Link_Stream(stored.Get()))) {
        return false;
    }
    uint32_t done = 0;
    const bool written = contents.empty() ||
                         SUCCEEDED(packed->Write(contents.data(), uint32_t(contents.size()), &done));
    return written && SUCCEEDED(packed->Unlink_Stream(nullptr)) && SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

std::vector<uint8_t> File_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put_File(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A running skirmish's save, damaged: its "CONTENTS" cut short or with one
// bit turned, and the file itself cut short. Each loads, or is refused and
// leaves an empty game (the game as it was when the file could not even be
// opened); nothing half-read stays behind for the clearing to trip over.
TEST(WholeGameSave, DamagedSkirmishSavesLoadOrLeaveAnEmptyGame)
{
    TestWorld world = TestWorld::Start_Skirmish("tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    world.Frame(300);
    ASSERT_GT(Units.Count(), 0);
    const std::vector<uint8_t> contents = Running_Contents();
    ASSERT_FALSE(contents.empty());
    const std::string path = Save_Folder() + "/damaged.sav";
    ASSERT_TRUE(Write_Save_File(path, contents));
    const std::vector<uint8_t> file = File_Bytes(path);

    struct Damaged {
        std::string Name;
        bool WholeFile;              // Bytes are the file's, else its contents'
        std::vector<uint8_t> Bytes;
    };
    std::vector<Damaged> forms;
    constexpr std::size_t CUTS = 16;
    for (std::size_t i = 0; i < CUTS; ++i) {
        const std::size_t cut = std::min(contents.size() * i / CUTS + i, contents.size() - 1);
        forms.push_back({"contents cut at " + std::to_string(cut), false,
                         std::vector<uint8_t>(contents.begin(), contents.begin() + cut)});
        const std::size_t file_cut = file.size() * i / CUTS;
        forms.push_back({"file cut at " + std::to_string(file_cut), true,
                         std::vector<uint8_t>(file.begin(), file.begin() + file_cut)});
    }
    // Flips spread over the whole record, and denser over the records of
    // the objects that hold other objects (locomotors, supers), each in a
    // bit of its own.
    const auto flip = [&](const std::string& where, std::size_t from, std::size_t length, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = from + (length * i / count + i * 7) % length;
            std::vector<uint8_t> flipped = contents;
            flipped[at] ^= uint8_t(1u << (i % 8));
            forms.push_back({where + ": bit " + std::to_string(i % 8) + " of byte " + std::to_string(at), false,
                             std::move(flipped)});
        }
    };
    flip("contents", 0, contents.size(), 64);
    for (const SavedRegistry& registry : Saved_Registries()) {
        const std::string name = registry.Class;
        if (name != "UnitClass" && name != "InfantryClass" && name != "BuildingClass" && name != "SuperClass") {
            continue;
        }
        StreamRef record;
        ASSERT_EQ(Save_Vector(record, registry), S_OK) << name;
        const std::vector<uint8_t> bytes = record->Bytes();
        if (registry.Count() == 0) {
            continue;
        }
        // Found by its count and first class id: pointers saved again may
        // take other ids.
        const auto found = std::search(contents.begin(), contents.end(), bytes.begin(), bytes.begin() + 20);
        ASSERT_LE(found + std::ptrdiff_t(bytes.size()), contents.end()) << name;
        flip(name, std::size_t(found - contents.begin()), bytes.size(), 48);
    }

    for (const Damaged& form : forms) {
        SCOPED_TRACE(form.Name);
        if (form.WholeFile) {
            Put_File(path, form.Bytes);
        } else {
            ASSERT_TRUE(Write_Save_File(path, form.Bytes));
        }
        const uint32_t before = world.State_Digest();
        if (!Load_Game("damaged.sav") && world.State_Digest() != before) {
            Expect_Empty_Game();
        }
    }
}

// A world saved as soon as it is read loads back as the same world: its
// resource queues, made again from the loaded cells, are the ones it had.
// (The load makes the theater's tiles again, with new IDs: the types stay
// out of the comparison.)
TEST(WholeGameSave, AFreshWorldLoadsBackEqual)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const std::string dump = world.Dump();
    const uint32_t digest = world.State_Digest(false);
    ASSERT_TRUE(world.Save_Load());
    EXPECT_EQ(world.Dump(), dump);
    EXPECT_EQ(world.State_Digest(false), digest);
}

}  // namespace
