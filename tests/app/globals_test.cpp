/*
 * Pins down the life of the program's global objects: the order they are built in, the reverse
 * order they are destroyed in, and the state they hold before anything uses them. One table of
 * names and addresses serves the first two tests: it is compared with the recorded construction
 * order and, read backwards, with the names a child process reports as it exits. The later tests
 * work on the live globals of the test process itself, so they depend on nothing earlier having
 * left entries or new values behind. The test that fills a registry therefore clears it at its
 * end.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <type_traits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/application.h"
#include "app/get_cd.h"
#include "app/globals.h"
#include "app/message_pump.h"
#include "app/os_record.h"
#include "app/timer_period.h"
#include "app/version.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/sorted_index.h"
#include "game/audio/theme.h"
#include "game/command.h"
#include "game/event.h"
#include "game/logic.h"
#include "game/queue.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/dsurface.h"
#include "graphics/voxel/image_arena.h"
#include "objects/core/techno_tracker.h"
#include "graphics/voxel/mot_lib.h"
#include "graphics/voxel/vox_lib.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/text/game_ini.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/path/astar.h"
#include "net/serial/null_modem.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "objects/core/mission.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/effects/bomb_list.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

namespace {

// Takes name and address from one token, so an entry's text cannot disagree with its object. For a
// pointer such as Scen the address is that of the pointer variable, not of what it points to.
#define GLOBAL(name) GlobalRecord{#name, &name}

// The start-up order: the shell's services and the screen, the automation
// object, the registries of the game's classes in their fixed order, the
// single objects, the message pump's lists, then the object model's lists
// and what start-up makes.
const GlobalRecord StartUpOrder[] = {
    GLOBAL(PathFinder), GLOBAL(BombList), GLOBAL(HotkeyIndex), GLOBAL(Commands), GLOBAL(IsoTiles), GLOBAL(Logic),
    GLOBAL(Xelorites), GLOBAL(VeinholeMonsters), GLOBAL(GameMap), GLOBAL(GamePalette), GLOBAL(GamePaletteTwin),
    GLOBAL(GamePaletteCopy), GLOBAL(AuxPalette),
    GLOBAL(UnitPalette), GLOBAL(WaypointPalette), GLOBAL(VoxelPaletteColors), GLOBAL(FastKey), GLOBAL(ScreenRect),
    GLOBAL(ViewRect), GLOBAL(SidebarRect), GLOBAL(ArtINI), GLOBAL(AIINI), GLOBAL(Scripts),
    GLOBAL(FrameCountdownTimer), GLOBAL(NetDialogCountdown), GLOBAL(NetFrameCountdownTimer), GLOBAL(VoxelAnimList),
    GLOBAL(ImageArena), GLOBAL(WarheadTypeHeap), GLOBAL(WeaponTypeHeap), GLOBAL(OSVersion),

    GLOBAL(Application),

    GLOBAL(AITriggerTypes), GLOBAL(TriggerTypes), GLOBAL(Triggers), GLOBAL(BuildingLights),
    GLOBAL(ParticleSystemList), GLOBAL(Tubes), GLOBAL(Waves), GLOBAL(Bullets), GLOBAL(Overlays), GLOBAL(ParticleList),
    GLOBAL(Smudges), GLOBAL(Terrains), GLOBAL(Infantry), GLOBAL(Buildings), GLOBAL(Aircraft), GLOBAL(Units),
    GLOBAL(Houses), GLOBAL(AnimList), GLOBAL(Teams), GLOBAL(Factories), GLOBAL(Campaigns), GLOBAL(SideHeap),
    GLOBAL(HouseTypeRegistry), GLOBAL(TaskForces), GLOBAL(TeamTypes), GLOBAL(ScriptTypes), GLOBAL(OverlayTypeRegistry),
    GLOBAL(SmudgeTypeHeap), GLOBAL(TerrainTypeHeap), GLOBAL(BuildingTypeRegistry), GLOBAL(AircraftTypeRegistry),
    GLOBAL(UnitTypeHeap), GLOBAL(AnimTypeRegistry), GLOBAL(InfantryTypeRegistry), GLOBAL(BulletTypeRegistry),
    GLOBAL(VoxelAnimTypeHeap), GLOBAL(IsoTileTypes), GLOBAL(ParticleTypeRegistry), GLOBAL(ParticleSystemTypeRegistry),
    GLOBAL(SuperWeaponTypeHeap), GLOBAL(SuperHeap), GLOBAL(EnabledSupers), GLOBAL(Technos), GLOBAL(TechnoTypeRegistry),
    GLOBAL(Objects), GLOBAL(AbstractTypes), GLOBAL(SecondaryAnims),

    GLOBAL(ApplicationFactory), GLOBAL(MissionControl), GLOBAL(CryptRandom), GLOBAL(CurrentObjects),
    GLOBAL(ProgramVersion), GLOBAL(VoxLib), GLOBAL(MotLib), GLOBAL(Options), GLOBAL(Theme), GLOBAL(OutList),
    GLOBAL(DoList), GLOBAL(MissionBatch), GLOBAL(TagListA), GLOBAL(TagListB), GLOBAL(Session), GLOBAL(NullModem),
    GLOBAL(IPXManager), GLOBAL(CDList),

    GLOBAL(ModelessDialogs), GLOBAL(Accelerators),

    GLOBAL(ObjectTypes), GLOBAL(FootHeap), GLOBAL(CaptureManagers), GLOBAL(Parasites), GLOBAL(SpawnManagers),
    GLOBAL(ReservedObjects),
    GLOBAL(ObjectTrackers), GLOBAL(AnimTrackers), GLOBAL(HouseTrackers), GLOBAL(TypeTrackers), GLOBAL(FactoryTrackers),
    GLOBAL(TeamTrackers), GLOBAL(TriggerTrackers), GLOBAL(TagTrackers), GLOBAL(ActionEventTrackers),
    GLOBAL(WaypointTrackers), GLOBAL(NeuronTrackers), GLOBAL(DeadObjects), GLOBAL(TargetIndex), GLOBAL(SwizzleManager), GLOBAL(TechnoTracker),
    GLOBAL(Scen), GLOBAL(Rules), GLOBAL(TacticalMap), GLOBAL(PlayerPtr), GLOBAL(PrimarySurface), GLOBAL(HiddenSurface),
    GLOBAL(AlternateSurface), GLOBAL(CompositeSurface), GLOBAL(TileSurface), GLOBAL(SidebarSurface), GLOBAL(TileDrawer),
    GLOBAL(AnimDrawer), GLOBAL(PaletteDrawer), GLOBAL(UnitDrawer), GLOBAL(CameoDrawer), GLOBAL(GrafTextDrawer),
};

TEST(Globals, AreBuiltInStartUpOrder)
{
    const auto built = Globals_In_Construction_Order();
    // The sizes must agree before the loop runs: it indexes StartUpOrder by positions in the built
    // list and would read past the table if that list were longer.
    ASSERT_EQ(built.size(), std::size(StartUpOrder));
    for (size_t i = 0; i < built.size(); ++i) {
        // Compares characters, since equal names may be separate literals at different addresses.
        // The address check then catches a right name recorded for the wrong object.
        EXPECT_STREQ(built[i].Name, StartUpOrder[i].Name) << "position " << i;
        EXPECT_EQ(built[i].Address, StartUpOrder[i].Address) << StartUpOrder[i].Name;
    }
}

// Write end of the pipe, at file scope because the callback receives only a name. Only the child
// sets it; the parent's copy stays -1.
int DestructionPipe = -1;

// Runs in the child while its globals are being destroyed, so it writes straight to the descriptor
// instead of going through a stream. The result is dropped on purpose: lost text shows up in the
// parent's comparison.
void Report_Destruction(const char* name)
{
    const std::string line = std::string(name) + "\n";
    (void)!write(DestructionPipe, line.data(), line.size());
}

// The exit of a child process destroys everything; the names come back in
// the exact reverse of the start-up order.
TEST(Globals, AreDestroyedInReverseAtExit)
{
    // ends[0] is read by the parent and ends[1] is written by the child.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Text still buffered at the fork would be copied into the child and printed a second time
    // when its exit flushes the streams.
    std::fflush(nullptr);
    // The child destroys its own copy of the globals, so the parent's stay usable for the tests
    // that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ends[0]);
        DestructionPipe = ends[1];
        Watch_Global_Destruction(&Report_Destruction);
        // std::exit runs the destructors of static objects, which _exit would skip. It also keeps
        // the child from returning into the test runner and running the remaining tests.
        std::exit(0);
    }
    // The parent must give up its own write end, or read would never report the end of the data
    // and the loop below would hang.
    close(ends[1]);
    std::string text;
    char buffer[4096];
    // Reads until the child's end closes, and only then waits for it. Waiting first could block
    // both sides if the names filled the pipe.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof(buffer))) > 0;) {
        text.append(buffer, size_t(got));
    }
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A crash during destruction ends the child by a signal, which fails WIFEXITED even if all
    // names had already arrived.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Walks the table from its end, so the text starts with GrafTextDrawer, then CameoDrawer, and
    // finishes with PathFinder, one name to a line.
    std::string expected;
    for (auto at = std::rbegin(StartUpOrder); at != std::rend(StartUpOrder); ++at) {
        expected += std::string(at->Name) + "\n";
    }
    EXPECT_EQ(text, expected);
}

// The trace adds the list's name to a failure, which would otherwise show the same source line for
// every registry. The growth step of 10 is what makes the lengths 10 and 20 in the growth test.
template <class T>
void Expect_Untouched(const char* name, const DynamicVectorClass<T>& list)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.Items, nullptr);
    EXPECT_FALSE(list.IsAllocated);
    EXPECT_EQ(list.Growth_Step(), 10);
}

// The argument's text is used as written, so a member shows up as BombList.Planted.
#define UNTOUCHED(list) Expect_Untouched(#list, list)

// Before any object exists no registry holds storage.
TEST(Globals, RegistriesStartWithoutStorage)
{
    // GoogleTest runs a suite in the order of definition unless told to shuffle, so these checks
    // come before the growth test gives Objects its storage.
    UNTOUCHED(Commands); UNTOUCHED(IsoTiles); UNTOUCHED(Scripts); UNTOUCHED(VoxelAnimList);
    UNTOUCHED(WarheadTypeHeap); UNTOUCHED(WeaponTypeHeap); UNTOUCHED(AITriggerTypes); UNTOUCHED(TriggerTypes);
    UNTOUCHED(Triggers); UNTOUCHED(BuildingLights); UNTOUCHED(ParticleSystemList); UNTOUCHED(Tubes); UNTOUCHED(Waves);
    UNTOUCHED(Bullets); UNTOUCHED(Overlays); UNTOUCHED(ParticleList); UNTOUCHED(Smudges); UNTOUCHED(Terrains);
    UNTOUCHED(Infantry); UNTOUCHED(Buildings); UNTOUCHED(Aircraft); UNTOUCHED(Units); UNTOUCHED(Houses);
    UNTOUCHED(AnimList); UNTOUCHED(Teams); UNTOUCHED(Factories); UNTOUCHED(Campaigns); UNTOUCHED(SideHeap);
    UNTOUCHED(HouseTypeRegistry); UNTOUCHED(TaskForces); UNTOUCHED(TeamTypes); UNTOUCHED(ScriptTypes);
    UNTOUCHED(OverlayTypeRegistry); UNTOUCHED(SmudgeTypeHeap); UNTOUCHED(TerrainTypeHeap);
    UNTOUCHED(BuildingTypeRegistry); UNTOUCHED(AircraftTypeRegistry); UNTOUCHED(UnitTypeHeap);
    UNTOUCHED(AnimTypeRegistry); UNTOUCHED(InfantryTypeRegistry); UNTOUCHED(BulletTypeRegistry);
    UNTOUCHED(VoxelAnimTypeHeap); UNTOUCHED(IsoTileTypes); UNTOUCHED(ParticleTypeRegistry);
    UNTOUCHED(ParticleSystemTypeRegistry); UNTOUCHED(SuperWeaponTypeHeap); UNTOUCHED(SuperHeap);
    UNTOUCHED(EnabledSupers); UNTOUCHED(Technos); UNTOUCHED(TechnoTypeRegistry); UNTOUCHED(Objects);
    UNTOUCHED(AbstractTypes); UNTOUCHED(SecondaryAnims); UNTOUCHED(CurrentObjects); UNTOUCHED(TagListA);
    UNTOUCHED(TagListB); UNTOUCHED(ModelessDialogs); UNTOUCHED(Accelerators); UNTOUCHED(ObjectTypes);
    UNTOUCHED(FootHeap); UNTOUCHED(CaptureManagers); UNTOUCHED(Parasites); UNTOUCHED(SpawnManagers);
    UNTOUCHED(ReservedObjects);
    UNTOUCHED(ObjectTrackers); UNTOUCHED(AnimTrackers); UNTOUCHED(HouseTrackers); UNTOUCHED(TypeTrackers);
    UNTOUCHED(FactoryTrackers); UNTOUCHED(TeamTrackers); UNTOUCHED(TriggerTrackers); UNTOUCHED(TagTrackers);
    UNTOUCHED(ActionEventTrackers); UNTOUCHED(WaypointTrackers); UNTOUCHED(NeuronTrackers); UNTOUCHED(DeadObjects);
    UNTOUCHED(BombList.Planted); UNTOUCHED(BombList.Sighters);
}

// A registry grows by ten when full, keeps its order when an entry leaves,
// and keeps its storage when a scenario clear has removed everything.
TEST(Globals, RegistryGrowsKeepsOrderAndStorage)
{
    // Eleven bytes give eleven distinct addresses, one more than the growth step. No ObjectClass
    // lives there, so the pointers may be stored and compared but never dereferenced.
    std::array<char, 11> places {};
    std::vector<ObjectClass*> objects;
    for (char& place : places) {
        objects.push_back(reinterpret_cast<ObjectClass*>(&place));
    }

    // The first entry takes the length from 0 to 10; the next nine fit without growth.
    ASSERT_TRUE(Objects.Add(objects[0]));
    EXPECT_EQ(Objects.Length(), 10);
    for (size_t i = 1; i < 10; ++i) {
        ASSERT_TRUE(Objects.Add(objects[i]));
    }
    EXPECT_EQ(Objects.Length(), 10);
    // The eleventh entry finds all ten places taken, and one more step makes 20.
    ASSERT_TRUE(Objects.Add(objects[10]));
    EXPECT_EQ(Objects.Length(), 20);

    // objects[4] went in fifth, so its index 4 is the expected answer. Erasing the same position
    // in the local vector closes the gap the same way, and the ten left can be compared index by
    // index.
    EXPECT_EQ(Objects.Delete(objects[4]), 4);
    objects.erase(objects.begin() + 4);
    ASSERT_EQ(Objects.Count(), 10);
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        EXPECT_EQ(Objects[i], objects[size_t(i)]) << i;
    }

    // Entries leave one at a time, not through Clear, because the storage has to survive an
    // emptied list. The length stays 20 and the next Add must land in the same block.
    for (ObjectClass* object : objects) {
        Objects.Delete(object);
    }
    const ObjectClass* const* storage = Objects.Items;
    EXPECT_EQ(Objects.Count(), 0);
    EXPECT_EQ(Objects.Length(), 20);
    EXPECT_NE(storage, nullptr);
    ASSERT_TRUE(Objects.Add(objects[0]));
    EXPECT_EQ(Objects.Items, storage);
    // Without this the global registry would go on holding objects[0], an address inside the local
    // array that ends with this test.
    Objects.Clear();
}

// One non-zero channel in one entry is enough to fail the whole palette.
bool All_Black(const PaletteClass& palette)
{
    return std::all_of(std::begin(palette.Entries), std::end(palette.Entries),
                       [](const RGBClass& c) { return c.Red == 0 && c.Green == 0 && c.Blue == 0; });
}

// These values hold only while nothing has changed the globals. GameToolTipTest, for one, alters
// ViewRect and SidebarRect and puts both back in its TearDown.
TEST(Globals, SingleObjectsStartInTheirKnownState)
{
    EXPECT_EQ(ScreenRect, TRect<int32_t>(0, 0, 640, 400));
    EXPECT_EQ(ViewRect, TRect<int32_t>(0, 0, 640, 400));
    EXPECT_EQ(SidebarRect, TRect<int32_t>());

    // No exact Started value is expected, only that it is not -1; Duration must be exactly zero.
    const std::array<const MsecCountdown*, 2> countdowns = {&NetDialogCountdown, &NetFrameCountdownTimer};
    for (const MsecCountdown* countdown : countdowns) {
        EXPECT_NE(countdown->Started, -1);
        EXPECT_EQ(countdown->Duration, 0);
    }
    // The frame countdown counts 16-ms ticks.
    static_assert(std::is_same_v<decltype(FrameCountdownTimer), TickCountdown>);
    // Checked apart from the loop above, whose array holds MsecCountdown pointers.
    EXPECT_NE(FrameCountdownTimer.Started, -1);
    EXPECT_EQ(FrameCountdownTimer.Duration, 0);

    for (const PaletteClass* palette :
         {&GamePalette, &GamePaletteTwin, &GamePaletteCopy, &AuxPalette, &UnitPalette, &WaypointPalette,
          &VoxelPaletteColors}) {
        EXPECT_TRUE(All_Black(*palette));
    }

    // The size is a decimal 4000000, not 4 * 1024 * 1024 = 4194304. With Cursor equal to Base,
    // nothing has been taken from the arena yet.
    EXPECT_EQ(ImageArena.Size, 4000000);
    EXPECT_NE(ImageArena.Base, nullptr);
    EXPECT_EQ(ImageArena.Cursor, ImageArena.Base);

    // Taking the words by reference keeps an array's length for std::begin and std::end; by value
    // it would decay to a pointer and not compile.
    const auto all_zero = [](const auto& words) {
        return std::all_of(std::begin(words), std::end(words), [](uint32_t w) { return w == 0; });
    };
    EXPECT_EQ(FastKey.BitPrecision, 0);
    EXPECT_TRUE(all_zero(FastKey.Modulus) && all_zero(FastKey.Exponent));

    EXPECT_EQ(BombList.SightCountdown, 100);
    EXPECT_EQ(HotkeyIndex.Count, 0);
    EXPECT_EQ(TargetIndex.Count, 0);
    EXPECT_EQ(CDList.Count(), 0);

    // The network managers keep their construction values; the IPX socket is
    // kept byte-swapped, so 0x8813 puts the game on socket 0x1388.
    const struct {
        // The field's name is printed on failure, because one EXPECT_EQ serves the whole table.
        const char* field;
        int32_t value, expected;
    } network[] = {
        {"NumSend", NullModem.NumSend, 16},
        {"NumReceive", NullModem.NumReceive, 16},
        {"MaxLen", NullModem.MaxLen, 230},
        {"MagicNum", NullModem.MagicNum, 0x1234},
        {"Socket", IPXManager.Socket, 0x1388},
        {"ProductID", IPXManager.ProductID, 0xAA03},
        {"Glb_MaxPacketLen", IPXManager.Glb_MaxPacketLen, 455},
        {"Pvt_MaxPacketLen", IPXManager.Pvt_MaxPacketLen, 564},
        {"Glb_NumPackets", IPXManager.Glb_NumPackets, 160},
        {"Pvt_NumPackets", IPXManager.Pvt_NumPackets, 32},
        {"Rtr_MaxPacketLen", IPXManager.Rtr_MaxPacketLen, 455},
        {"Rtr_NumPackets", IPXManager.Rtr_NumPackets, 32},
    };
    for (const auto& f : network) {
        EXPECT_EQ(f.value, f.expected) << f.field;
    }

    // These globals appear in the start-up table by the address of the pointer; construction
    // itself leaves them null.
    EXPECT_EQ(VoxLib, nullptr);
    EXPECT_EQ(MotLib, nullptr);
    EXPECT_EQ(Scen, nullptr);
    EXPECT_EQ(Rules, nullptr);
    EXPECT_EQ(TacticalMap, nullptr);
    EXPECT_EQ(PlayerPtr, nullptr);
}

}  // namespace
