/*
 * Gives a test one complete game world at a time, built on the game's own global lists and
 * readers. A constructor claims the process, scans the world's text for its layout, and Load then
 * opens the archives, reads the rules and the scenario and sets up the cells. Tests step or draw
 * the world and compare it by checksum or by a text dump that can be loaded again. Archives and
 * rules live in a process-wide store, so that worlds of one profile share them. The destructor
 * undoes the rest in a fixed order and frees the claim, so test objects must be gone before their
 * world is.
 */
#include "world/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <type_traits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/class_factories.h"
#include "app/clear_lists.h"
#include "app/side_archives.h"
#include "app/theater_setup.h"
#include "display/tactical_overlays.h"
#include "platform/com/class_objects.h"
#include "ai/house.h"
#include "ai/ai_trigger_type.h"
#include "ai/factory.h"
#include "ai/script.h"
#include "ai/house_ai_rows.h"
#include "ai/house_rows.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "app/setup_rows.h"
#include "audio/vox.h"
#include "game/chat_rows.h"
#include "game/peer_digest.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "display/tactical_pick.h"
#include "graphics/surface/dsurface.h"
#include "map/cell_draw.h"
#include "map/theater/theater_rows.h"
#include "mapgen/map_seed.h"
#include "objects/core/save_game.h"
#include "foundation/crc.h"
#include "game/audio/voc.h"
#include "app/shell_rows.h"
#include "audio/audio_engine.h"
#include "audio/audio_event.h"
#include "audio/ds_driver.h"
#include "game/audio/audio_archive.h"
#include "game/audio/sound_effect_rows.h"
#include "game/audio/speech_rows.h"
#include "audio/audio_stream.h"
#include "game/audio/theme.h"
#include "game/audio/theme_rows.h"
#include "ai/team_script_rows.h"
#include "scenario/scenario_start.h"
#include "platform/dsound/sound_backend.h"
#include "scenario/t_action.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/convert_helpers.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "locomotion/tube.h"
#include "map/bridges/bridge_vocab.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/objects/overlay.h"
#include "map/objects/smudge.h"
#include "map/objects/terrain.h"
#include "rules/terrain_type.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"
#include "rules/unit_type.h"
#include "objects/units/infantry.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/tile_sets.h"
#include "display/map_section_rows.h"
#include "game/event.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "game/main_loop.h"
#include "foundation/clock.h"
#include "foundation/crc.h"
#include "graphics/surface/ddraw_setup.h"
#include "game/layer_type.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "net/session/session.h"
#include "objects/core/crc_stream.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/mission.h"
#include "platform/com/memory_stream.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "world/test_object.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "world/test_techno.h"

namespace {

// The rules INI of the loaded rules profile: the one chosen at start-up.
GameINIClass& RulesText = RulesINI;
// True from a successful Claim until the owning world's destructor ends. The game's lists are
// globals, so two worlds would write into each other.
bool Live = false;

// ---- Files ----

// One profile's files, generated once, packed into one archive in a
// folder of their own.
struct ProfileArchive {
    TempFolder Folder;
    // Full path of the packed archive inside Folder; it is good for as long as Folder is.
    std::string Path;
};

// The profiles generated so far and the archives open now. Built on first
// use, so it goes before the game's globals at exit.
struct FileStore {
    std::map<std::string, std::unique_ptr<ProfileArchive>> Profiles;
    // The name of the profile that Open holds. It is empty while a folder's archive is open, which
    // makes the next Use_Profile open its own even for a name used before.
    std::string OpenProfile;
    std::unique_ptr<MixFileClass> Open;
    // The packed form of the last folder used. Open may read from its file, so Open has to be
    // closed before this is replaced.
    std::unique_ptr<ProfileArchive> FolderArchive;
    std::unique_ptr<TempFolder> WorldFolder;
    std::unique_ptr<MixFileClass> World;
    std::unique_ptr<TempFolder> SideFolder;
    std::unique_ptr<MixFileClass> Sides;
    // The rules profile whose three INI files were last read. Clearing it forces the next
    // Start_Rules to read them again.
    std::string RulesProfile;
    // The worlds' save folder: one for the process, emptied as each world
    // goes, so that a program of many worlds (a fuzz run) makes one.
    std::unique_ptr<TempFolder> Saves;

    // Members die in reverse order, which would take FolderArchive away before the Open archive
    // made from its file. Closing by hand puts the open archives ahead of the files behind them.
    ~FileStore()
    {
        World.reset();
        Sides.reset();
        Open.reset();
        FolderArchive.reset();
    }
};

FileStore& Store()
{
    static FileStore store;
    return store;
}

std::unique_ptr<MixFileClass> Open_Archive(const std::string& path)
{
    auto archive = std::make_unique<MixFileClass>(path.c_str(), nullptr);
    archive->Cache();
    return archive;
}

// Turns generated files into the name and bytes pairs that the archive writer takes, in the
// generator's order.
std::vector<MixMember> Members(const content::FileList& files)
{
    std::vector<MixMember> members;
    for (const content::GeneratedFile& file : files) {
        members.push_back({file.Name, file.Bytes});
    }
    return members;
}

// The profile's archive opened (generated on first use); the one open
// before is closed, so each name has one archive to come from.
bool Use_Profile(const std::string& profile, std::string& error)
{
    FileStore& store = Store();
    // Nothing is reopened for a run of worlds on one profile; the name alone decides, which is why
    // Use_Folder blanks it.
    if (store.Open != nullptr && store.OpenProfile == profile) {
        return true;
    }
    // The lookup inserts an empty entry for a new name. The reference points into the map, so both
    // failure paths erase the entry and return at once without touching it again; a later call
    // then starts afresh.
    auto& entry = store.Profiles[profile];
    if (entry == nullptr) {
        content::FileList files;
        if (!content::Generate_Profile(profile, files, &error)) {
            store.Profiles.erase(profile);
            return false;
        }
        auto archive = std::make_unique<ProfileArchive>();
        archive->Path = archive->Folder / (profile + ".MIX");
        if (!Write_Mix_File(archive->Path.c_str(), Members(files), {})) {
            error = "cannot write " + archive->Path;
            store.Profiles.erase(profile);
            return false;
        }
        entry = std::move(archive);
    }
    // Closed in a step of its own: a plain assignment would open the new archive while the old one
    // still stood, and two archives would offer the same file names.
    store.Open.reset();
    store.Open = Open_Archive(entry->Path);
    store.OpenProfile = profile;
    return true;
}

// The text world's scenario file in an archive of its own.
bool Use_World_File(const content::GeneratedFile& file, std::string& error)
{
    FileStore& store = Store();
    // Text worlds share the one path WORLD.MIX, so the former archive is closed before its file is
    // written over.
    store.World.reset();
    if (store.WorldFolder == nullptr) {
        store.WorldFolder = std::make_unique<TempFolder>();
    }
    const std::string path = *store.WorldFolder / "WORLD.MIX";
    if (!Write_Mix_File(path.c_str(), {{file.Name, file.Bytes}}, {})) {
        error = "cannot write " + path;
        return false;
    }
    store.World = Open_Archive(path);
    return true;
}

// A folder's files, by name, as an archive's members; false, with
// `error`, when one cannot be read.
bool Read_Folder(const std::string& folder, std::vector<MixMember>& members, std::string& error)
{
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        error = "cannot list " + folder;
        return false;
    }
    bool good = true;
    while (const dirent* const entry = ::readdir(listing)) {
        // Leaves out "." and ".." along with hidden files.
        if (entry->d_name[0] == '.') {
            continue;
        }
        // Opened by name within the folder, without walking its path again.
        const int file = ::openat(::dirfd(listing), entry->d_name, O_RDONLY);
        struct stat status {};
        // An entry that cannot be opened or examined stops the whole reading. A subfolder passes
        // this test but is no regular file, so it is skipped without an error.
        good = file >= 0 && ::fstat(file, &status) == 0;
        if (good && S_ISREG(status.st_mode)) {
            MixMember member{entry->d_name, std::vector<uint8_t>(size_t(status.st_size))};
            // The byte count must match the size just asked for; an empty file reads 0 of 0 and
            // counts as good. A short read still adds its member, but the false result tells the
            // caller to drop the list.
            good = ::read(file, member.Data.data(), member.Data.size()) == ssize_t(member.Data.size());
            members.push_back(std::move(member));
        }
        if (file >= 0) {
            ::close(file);
        }
        if (!good) {
            error = "cannot read " + folder + "/" + entry->d_name;
            break;
        }
    }
    ::closedir(listing);
    // The system lists a folder in no promised order. Sorting by name makes the packed archive the
    // same from run to run.
    std::sort(members.begin(), members.end(),
              [](const MixMember& a, const MixMember& b) { return a.Name < b.Name; });
    return good;
}

// A folder's files packed into one archive, opened in place of the one open
// before, just as a generated profile's are: the world reads the same bytes
// the same way. The archive goes to a folder of its own, as a profile's does,
// so that the archives packed in it open as members. The rules are read
// again.
bool Use_Folder(const std::string& folder, std::string& error)
{
    std::vector<MixMember> members;
    if (!Read_Folder(folder, members, error)) {
        return false;
    }
    FileStore& store = Store();
    // Both names are forgotten before anything can fail, so after a failed call the next profile
    // world opens its archive and reads its rules anew. The rules name must go in any case: a
    // folder's RULES.INI may differ from the profile's under the same name.
    store.Open.reset();
    store.OpenProfile.clear();
    store.RulesProfile.clear();
    store.FolderArchive = std::make_unique<ProfileArchive>();
    store.FolderArchive->Path = store.FolderArchive->Folder / "FOLDER.MIX";
    if (!Write_Mix_File(store.FolderArchive->Path.c_str(), members, {})) {
        error = "cannot pack " + folder + " into one archive";
        return false;
    }
    // Frees the files' bytes before the archive is read back, so a large folder is not held twice.
    members.clear();
    store.Open = Open_Archive(store.FolderArchive->Path);
    // Open_Archive reports nothing itself, so the result is checked here. On failure no half-open
    // archive stays in the store.
    if (!store.Open->Is_Loaded()) {
        store.Open.reset();
        error = "cannot read back the archive of " + folder;
        return false;
    }
    return true;
}

bool Load_INI(GameINIClass& ini, const char* name)
{
    GameFileClass file(name);
    // A missing file returns before Clear, so the INI keeps what it held. A file that is present
    // but gives nothing to load has already cleared it.
    if (!file.Is_Available()) {
        return false;
    }
    ini.Clear();
    return ini.Load(file, false, false) > 0;
}


// The file's bytes from the open archives; empty when there is none.
std::vector<uint8_t> Archived_Bytes(const char* name)
{
    GameFileClass file(name);
    std::vector<uint8_t> bytes;
    if (file.Is_Available() && file.Size() > 0) {
        bytes.resize(size_t(file.Size()));
        // A short read is treated like a missing file, so callers need to test for emptiness
        // alone.
        if (file.Read(bytes.data(), int32_t(bytes.size())) != int32_t(bytes.size())) {
            bytes.clear();
        }
        file.Close();
    }
    return bytes;
}

// A scenario whose player is of the second side (or of no known house)
// opens the second side's archive; a folder of files without one gets one
// made with the first's interface settings. Once per process.
bool Use_Second_Side(std::string& error)
{
    FileStore& store = Store();
    // Done when an earlier world made the archive or when the open files already supply one.
    // Availability is asked through the open archives, which is why Load calls this after the
    // profile or folder is in place.
    if (store.Sides != nullptr || GameFileClass("SIDEC02.MIX").Is_Available()) {
        return true;
    }
    std::vector<uint8_t> ui;
    {
        // Open for this block alone: long enough for UI.INI to be found by its plain name, and
        // closed again before the new archives are written.
        MixFileClass first("SIDEC01.MIX", nullptr);
        ui = Archived_Bytes("UI.INI");
    }
    if (ui.empty()) {
        error = "the profile has no SIDEC01.MIX with a UI.INI";
        return false;
    }
    store.SideFolder = std::make_unique<TempFolder>();
    const std::string inner = *store.SideFolder / "SIDEC02.MIX";
    const std::string outer = *store.SideFolder / "SIDES.MIX";
    std::vector<MixMember> side;
    // The order of the three steps carries the result. The inner archive is written first, the
    // folder is then listed while it holds nothing else, and the outer archive is written last, so
    // it contains SIDEC02.MIX but not itself.
    if (!Write_Mix_File(inner.c_str(), {{"UI.INI", ui}}, {}) || !Read_Folder(store.SideFolder->Path.string(), side, error) ||
        !Write_Mix_File(outer.c_str(), side, {})) {
        error = "cannot write " + outer;
        return false;
    }
    store.Sides = Open_Archive(outer);
    return true;
}

// ---- Drawing ----

// The tile surface the world gives the theater for its lit converters: made
// by the first drawing, gone with the world. The converters only read its
// pixel size, which a headless display leaves at 0.
struct SixteenBitTiles : DSurface {
    SixteenBitTiles() : DSurface(8, 8, true) {}
    int Get_Bytes_Per_Pixel() const override { return 2; }
};
// Null until Draw_Cells finds no tile surface in place. It is separate from TileSurface so that
// teardown can tell the world's own surface from one a test has set.
DSurface* WorldTileSurface = nullptr;

void Drop_World_Tile_Surface()
{
    if (WorldTileSurface == nullptr) {
        return;
    }
    // The global is cleared only if it still points at this surface; one that a test put there
    // stays. The converters go before the delete because they were made for this surface.
    if (TileSurface == WorldTileSurface) {
        TileSurface = nullptr;
    }
    Drop_Tile_Light_Converts();
    delete WorldTileSurface;
    WorldTileSurface = nullptr;
}

}  // namespace

// Lets code outside the anonymous namespace drop the tile surface early; calling it with none made
// does nothing, and the next Draw_Cells makes another.
void Drop_World_Tiles()
{
    Drop_World_Tile_Surface();
}

namespace {

// The spy that receives the recorded calls. The Spy_ functions use it without a null check, so
// they may be installed in CellDraws only while a DrawSpy lives, which its constructor and
// destructor see to.
DrawSpy* ActiveSpy = nullptr;

void Spy_Shape(Surface* surface, ConvertClass* converter, const ShapeFile* shape, int32_t frame,
               const Point2D* position, const TRect<int>* window, ShapeFlags flags, const uint8_t*, int32_t z_level,
               int32_t mode, int32_t intensity, const ShapeFile* z_shape, int32_t z_frame, int32_t z_x, int32_t z_y)
{
    // Records the arguments and draws nothing. A null position or window is stored as a default
    // point or rectangle, so the record cannot tell the two apart. Shapes and converters are kept
    // as pointers and have to outlive any check that looks through them.
    ActiveSpy->Shapes.push_back({surface, converter, shape, frame, position != nullptr ? *position : Point2D(),
                                 window != nullptr ? *window : TRect<int>(), uint32_t(flags), z_level, mode,
                                 intensity, z_shape, z_frame, z_x, z_y});
}

void Spy_SubTile(IsometricTileTypeClass& type, LightConvertClass* converter, int32_t subtile, Surface*, int32_t x,
                 int32_t y, const TRect<int>& clip, int32_t level, int32_t brightness, bool use_depth,
                 int32_t variant, bool fill, bool depth_only, bool fog, uint16_t)
{
    // Keeps the type's address, not a copy. The target surface and the last argument are dropped,
    // so a test cannot check those two.
    ActiveSpy->SubTiles.push_back(
        {&type, converter, subtile, Point2D(x, y), clip, level, brightness, use_depth, variant, fill, depth_only, fog});
}

void Spy_Raised_Part(IsometricTileTypeClass& type, int32_t subtile, Surface*, int32_t x, int32_t y,
                     const TRect<int>& clip, int32_t depth)
{
    ActiveSpy->RaisedParts.push_back({&type, subtile, Point2D(x, y), clip, depth});
}

void Spy_Smudge(SmudgeTypeClass& type, const Point2D& point, const TRect<int>& window, int32_t piece, int32_t height,
                const ::Cell& cell)
{
    ActiveSpy->Smudges.push_back({&type, point, window, piece, height, cell});
}

// ---- Start-up ----

// What the display set-up leaves for the colour schemes: a 16-bit screen.
void Start_Screen()
{
    // Once per process: the schemes hold a pointer to the static screen below, which therefore has
    // to stay at one address across worlds.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Use_565();
    static BSurface screen(8, 8, 2);
    ColorScheme::TargetSurface = &screen;
    Install_Tactical_Pick_Rows();
    // The cell table is allocated only when it is too small, so a table that another path has
    // already made is kept.
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
}

// The rules and art INIs of the profile, read when they change.
bool Start_Rules(const std::string& rules_profile, std::string& error)
{
    FileStore& store = Store();
    // Worlds that share a rules profile share its parsed INI text; the RulesClass object made from
    // it is still new for each Load.
    if (store.RulesProfile == rules_profile) {
        return true;
    }
    // The name is stored only after all three files are in. If one fails, the old name stays
    // although some texts may have been replaced, and the error makes Load give up.
    if (!Load_INI(RulesText, "RULES.INI") || !Load_INI(ArtINI, "ART.INI") || !Load_INI(AIINI, "AI.INI")) {
        error = "the rules profile " + rules_profile + " has no RULES.INI, ART.INI or AI.INI";
        return false;
    }
    store.RulesProfile = rules_profile;
    return true;
}

// ---- Load steps ----

// What start-up does before any scenario: the sounds are numbered before
// any rules name them, the movie list is read outside the rules' steps.
// The mission control records start as the program's do: their reading
// keeps what they hold, so an earlier world's rules would carry over.
void Start_Up_Lists()
{
    // Runs on each Load, after the new RulesClass exists, because the movie list below is read
    // into it. A profile without SOUND.INI leaves the sound list empty and is no error.
    for (int32_t i = 0; i < MISSION_COUNT; ++i) {
        MissionControl[i] = MissionControlClass();
    }
    GameINIClass sounds;
    VocClass::Clear();
    if (Load_INI(sounds, "SOUND.INI")) {
        VocClass::Init(sounds);
    }
    Rules->Movies(ArtINI);
}

// The scenario's vehicles and infantry make their locomotors through the
// game's class factories, registered once per program as the game does.
void Register_Factories()
{
    const std::span<const ClassFactoryRow> rows = Class_Factory_Table();
    IUnknown* probe = nullptr;
    if (!rows.empty()) {
        // The first row stands for the whole table: if its class can be created, the factories are
        // registered and the probe object is released again. Otherwise all rows are registered.
        // That makes repeated calls harmless, also after something has revoked the factories.
        if (SUCCEEDED(CoCreateInstance(rows.front().ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&probe)))) {
            probe->Release();
        } else {
            Register_Class_Factories(rows);
        }
    }
}

void Register_Factories_For(GameINIClass& scenario)
{
    // A scenario with neither section needs no locomotors, so it loads without registering
    // anything.
    if (scenario.Entry_Count(UnitClass::SECTION) > 0 || scenario.Entry_Count(InfantryClass::SECTION) > 0) {
        Register_Factories();
    }
}

// The registry's address is a template argument, so each use yields a plain function without
// parameters. That is what lets World_Registries keep them all in one table.
template <auto* Registry>
int32_t Count_Of()
{
    return Registry->Count();
}

// ---- Dump ----

// The tile count of the set that starts at `start` (0 when none does).
int32_t Set_Count(int32_t start)
{
    // The length is the distance to the next set's start, so TileSetStart needs one entry beyond
    // the last set. Starts of 100 and 116 give 16 tiles.
    for (int32_t set = 0; set < TileSetCount; ++set) {
        if (TileSetStart[set] == start) {
            return TileSetStart[set + 1] - start;
        }
    }
    return 0;
}

int32_t Set_Start(const char* key)
{
    // -1 answers both a legend row without a key and a name the theater table does not know.
    if (key == nullptr) {
        return -1;
    }
    for (const TheaterSetKey& row : Theater_Set_Keys()) {
        if (std::string(row.Name) == key) {
            return *row.Global;
        }
    }
    return -1;
}

bool In_Named_Set(int32_t tile, const char* key)
{
    // The key's start is read from the theater's global on each call, so the answer follows the
    // theater loaded now.
    const int32_t start = Set_Start(key);
    return In_Tile_Set(tile, start, Set_Count(start));
}

// The picture character of a cell's ground, '?' for a tile no row draws.
char Ground_Char(const CellClass& cell)
{
    const int32_t tile = cell.IsoTileTypeIndex;
    if (tile == CellClass::CLEAR_TILE) {
        return '.';
    }
    // A high bridge's run is its symbol; the rest of its pieces stand on
    // the water (middle pieces) or the banks (the heads).
    for (const auto& [key, symbol] : {std::pair<const char*, char>{"BridgeSet", '='}, {"WoodBridgeSet", '+'}}) {
        const int32_t start = Set_Start(key);
        // A bridge set counts as 16 pieces here. The null and width tests also guard the divisions
        // below, since a tile type may be unset or have no size.
        if (!In_Tile_Set(tile, start, 16) || IsoTileTypes[tile] == nullptr || IsoTileTypes[tile]->Width <= 0) {
            continue;
        }
        const int32_t place = tile - start;
        const int32_t width = IsoTileTypes[tile]->Width;
        const int32_t height = IsoTileTypes[tile]->Height;
        const int32_t sub = cell.IsoTileSubIndex;
        // Pieces 0 to 2 and 6 to 10 run along X, 3 to 5 and 11 to 15 along Y. The run is the
        // middle line of the piece: for one 2 wide and 5 high along X, sub-tile 4 lies in row 4 /
        // 2 = 2, which equals 5 / 2, and shows the symbol.
        const bool along_x = place <= 2 || (place >= 6 && place <= 10);
        if (along_x ? sub / width == height / 2 : sub % width == width / 2) {
            return symbol;
        }
        // Off the run, pieces from 6 up show water and the first six show clear ground.
        return place >= 6 ? '~' : '.';
    }
    for (const content::LegendRow& row : content::World_Legend()) {
        // These kinds are overlays, objects, heights or markers, not ground tiles. Dump and
        // Overlay_Char put them in from other data, so matching them here could give a wrong
        // character.
        if (row.Kind == content::LegendKind::Reserved || row.Kind == content::LegendKind::Tree ||
            row.Kind == content::LegendKind::Veinhole || row.Kind == content::LegendKind::Vein ||
            row.Kind == content::LegendKind::Waypoint ||
            row.Kind == content::LegendKind::Raised || row.Kind == content::LegendKind::Resource ||
            row.Kind == content::LegendKind::Wall) {
            continue;
        }
        // The first matching legend row wins, by its own tile set or by the set that blends it
        // into its neighbours, so the order of the legend decides between rows that share a set.
        if (In_Named_Set(tile, row.SetKey) || In_Named_Set(tile, row.LatKey)) {
            return row.Symbol;
        }
        // The attribute pass smooths a ramp into the smooth ramp set.
        if (row.Kind == content::LegendKind::Ramp && In_Named_Set(tile, "RampSmooth")) {
            return row.Symbol;
        }
    }
    return '?';
}

std::string Upper(std::string text)
{
    // Changes ASCII letters alone and ignores the locale, so names come out the same on any
    // machine.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return text;
}

// A stored shroud or fog frame as one letter: # solid, . none, the edge
// frames 1 to 46 as 1-9, a-z, A-K.
char Frame_Char(int32_t frame)
{
    // The three letter ranges meet without a gap: 9 gives '9', 10 gives 'a', 35 gives 'z', 36
    // gives 'A' and 46 gives 'K'. Any other number shows as '?' instead of being taken for a valid
    // frame.
    if (frame == -2) {
        return '#';
    }
    if (frame == -1) {
        return '.';
    }
    if (frame >= 1 && frame <= 9) {
        return char('0' + frame);
    }
    if (frame >= 10 && frame <= 35) {
        return char('a' + frame - 10);
    }
    if (frame >= 36 && frame <= 46) {
        return char('A' + frame - 36);
    }
    return '?';
}

// What the player knows of each picture cell, as comment lines (only when
// anything was uncovered): black, fogged or open, then the stored shroud
// and fog frames side by side.
void Dump_Shroud(std::ostringstream& out, const TestWorld& world, const content::WorldGeometry& g)
{
    std::vector<std::string> cover(size_t(g.Rows), std::string(size_t(g.Columns), '#'));
    std::vector<std::string> shroud = cover;
    std::vector<std::string> fog = cover;
    bool any = false;
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const CellClass& cell = world.Cell(c, r);
            char& ch = cover[size_t(r)][size_t(c)];
            // The fog bit is looked at only for a mapped cell; without the mapped bit the cell
            // stays '#' whatever the second flag word says.
            if ((cell.Flags & CELL_MAPPED) != 0) {
                ch = (cell.Flags2 & CELL2_FOG_CLEAR) != 0 ? '.' : '+';
            }
            shroud[size_t(r)][size_t(c)] = Frame_Char(cell.ShroudFrame);
            fog[size_t(r)][size_t(c)] = Frame_Char(cell.FogFrame);
            // One cell that is uncovered, or that has a frame other than -2, makes the whole block
            // appear. A world no one has looked at gives no lines at all, which keeps its dump
            // short.
            any |= ch != '#' || cell.ShroudFrame != -2 || cell.FogFrame != -2;
        }
    }
    if (!any) {
        return;
    }
    out << "// shroud and fog: # black, + fogged, . open; frames (shroud, fog): # solid, . none, 1-9 a-z A-K\n";
    for (const std::string& row : cover) {
        out << "// shroud " << row << "\n";
    }
    for (size_t r = 0; r < shroud.size(); ++r) {
        out << "// frames " << shroud[r] << " " << fog[r] << "\n";
    }
}

const OverlayTypeClass* Overlay_Type_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    // An index of -1 or one past the registry gives null, so callers need no range check of their
    // own.
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// The picture character of a cell's overlay: '$' a field of the first
// resource type, '#' a wall; 0 for none or any other overlay.
char Overlay_Char(const CellClass& cell)
{
    const OverlayTypeClass* const type = Overlay_Type_Of(cell);
    if (type == nullptr) {
        return 0;
    }
    // The tests run from special to general. Resource fields are settled first, and the plain wall
    // test comes last, after the bridges have returned.
    if (cell.Get_Xelorite_Type() == 0) {
        return '$';
    }
    // Thin vein cells, below FULL_VEIN, fall through and get no vein character.
    if (type->ArrayIndex == VeinholeMonsterClass::VEIN_OVERLAY && cell.OverlayData >= VeinholeMonsterClass::FULL_VEIN) {
        return 'v';
    }
    if (type->ArrayIndex == OverlayClass::VEINHOLE) {
        return 'V';
    }
    // An overlay bridge's run is the middle lane of its three-cell
    // sections: the cells with a cell of the bridge on both sides across it.
    for (const auto& [family_entry, symbol] :
         {std::pair<const bridge::Family*, char>{&bridge::WOOD, '-'}, {&bridge::CONCRETE, '%'}}) {
        // A plain copy: lambdas may not capture a structured binding.
        const bridge::Family* const family = family_entry;
        // A negative result means the overlay is not of this family, so the next family is tried.
        // The overlay number is first brought to its wooden counterpart, so one direction test
        // serves both families.
        const int32_t wood = bridge::Wood_Overlay(*family, type->ArrayIndex);
        if (wood < 0) {
            continue;
        }
        // The neighbours are taken at right angles to the run. For a bridge along X with lanes at
        // Y 9, 10 and 11, the cell at Y 10 finds bridge on both sides and gets the symbol; the one
        // at Y 9 finds none at Y 8 and gives 0.
        const Cell across = bridge::Overlay_Along_X(wood) ? Cell(0, 1) : Cell(1, 0);
        const auto in_bridge = [&](int32_t sign) {
            const Cell at(int16_t(cell.MapCoords.X + sign * across.X), int16_t(cell.MapCoords.Y + sign * across.Y));
            return bridge::Wood_Overlay(*family, TheMap[at]->OverlayTypeIndex) >= 0;
        };
        return in_bridge(-1) && in_bridge(1) ? symbol : 0;
    }
    return type->Wall ? '#' : 0;
}

// The overlays and smudges of the picture as world text: crates and the
// top-left pieces of smudges as their keyword lines; other overlays than
// fields of the first resource, walls and crates as comment lines; then,
// when such a field lies in the picture, each cell's stage (0-9, a, b; '.'
// for none) as comments.
void Dump_Overlays(std::ostringstream& out, const TestWorld& world, const content::WorldGeometry& g)
{
    std::vector<std::string> stages(size_t(g.Rows), std::string(size_t(g.Columns), '.'));
    bool any_field = false;
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const CellClass& cell = world.Cell(c, r);
            const std::string at = std::to_string(c) + "," + std::to_string(r);
            // Piece 0 speaks for the whole smudge, so one that covers several cells is written
            // once and not again for each cell.
            if (cell.SmudgeTypeIndex >= 0 && cell.SmudgeTypeIndex < SmudgeTypeHeap.Count() && cell.SmudgeData == 0) {
                out << "smudge " << SmudgeTypeHeap[cell.SmudgeTypeIndex]->IniName << " " << at << "\n";
            }
            const OverlayTypeClass* const type = Overlay_Type_Of(cell);
            if (type == nullptr) {
                continue;
            }
            if (cell.Get_Xelorite_Type() == 0) {
                const int32_t stage = cell.OverlayData;
                // Stages 0 to 9 are digits, 10 is 'a' and 11 is 'b'; a larger value shows as '?'.
                stages[size_t(r)][size_t(c)] = stage <= 9 ? char('0' + stage) : stage <= 11 ? char('a' + stage - 10) : '?';
                any_field = true;
            } else if (type->Crate) {
                out << "crate " << at;
                // Data 0xFF is left off, so such a crate is written with its place alone; any
                // other value follows as a number.
                if (cell.OverlayData != 0xFF) {
                    out << " " << int32_t(cell.OverlayData);
                }
                out << "\n";
            } else if (!type->Wall) {
                out << "// overlay " << type->IniName << " at " << at << " data=" << int32_t(cell.OverlayData) << "\n";
            }
        }
    }
    if (any_field) {
        for (const std::string& row : stages) {
            out << "// stages " << row << "\n";
        }
    }
}

// An object of Objects as a comment line of world text (vehicles on the
// picture are objects lines instead).
std::string Object_Line(const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    const Coordinate at = object.Coord;
    std::ostringstream line;
    line << "// object " << Name_From_RTTI(object.Get_RTTI()) << " "
         << (type != nullptr ? type_registry::ID_Of(type) : "-") << " at " << at.X << "," << at.Y << "," << at.Z
         << " strength=" << object.Strength;
    if (const HouseClass* const owner = object.Owner_House(); owner != nullptr) {
        line << " house=" << owner->IniName;
    }
    // The words come out in table order, so two dumps of the same object match as text. "inactive"
    // is the one word that stands for a cleared flag.
    const struct {
        bool Set;
        const char* Name;
    } flags[] = {{object.InLimbo, "limbo"},       {object.IsDown, "down"},         {object.OnBridge, "bridge"},
                 {object.IsFalling, "falling"},   {object.IsSelected, "selected"}, {!object.IsActive, "inactive"},
                 {object.IsInLogic, "logic"}};
    for (const auto& flag : flags) {
        if (flag.Set) {
            line << " " << flag.Name;
        }
    }
    line << " layer=" << object.Layer;
    return line.str();
}

// The standard world's profile: its own, or "demo" for the demo maps.
std::string Profile_Of(const std::string& world)
{
    // An exact profile name wins over the prefix rule. Otherwise "demo4" gives "demo", and any
    // other name is passed on unchanged, to fail in Use_Profile if no such profile exists.
    for (const char* profile : content::Profile_Names()) {
        if (world == profile) {
            return world;
        }
    }
    return world.rfind("demo", 0) == 0 ? "demo" : world;
}

}  // namespace

// Fills in the name, the rules and the geometry. A line that is absent leaves the field of `out`
// as it was, so a name that the caller set beforehand survives a text without a world line.
bool Scan_World(const std::string& text, WorldPicture& out, std::string& error)
{
    std::vector<std::string> picture;
    std::vector<std::string> levels;
    int32_t size_w = 0;
    int32_t size_h = 0;
    // The generator's own reading decides which lines are rows and where
    // each row's cells start.
    content::Walk_World_Lines(text, [&](const content::WorldLine& line) {
        if (!line.Keyword) {
            if (line.Row.empty()) {
                return;
            }
            if (line.Block == content::WorldBlock::PICTURE) {
                picture.push_back(line.Row);
            } else if (line.Block == content::WorldBlock::LEVELS) {
                levels.push_back(line.Row);
            }
            return;
        }
        // A keyword without a value is passed over here.
        if (line.Words.size() < 2) {
            return;
        }
        const std::string& word = line.Words[0];
        if (word == "world") {
            out.Name = Upper(line.Words[1]);
        } else if (word == "rules") {
            out.Rules = line.Words[1];
        } else if (word == "size") {
            // Reads a pair such as "40,30". Without a size line both numbers stay 0 and go to
            // World_Geometry like that.
            std::istringstream pair(line.Words[1]);
            char comma = 0;
            pair >> size_w >> comma >> size_h;
        }
    });
    if (picture.empty()) {
        error = "the world has no picture";
        return false;
    }
    // The geometry depends on the highest level, so it is gathered over the whole picture first.
    // Rows may differ in length; the longest one sets the column count.
    int32_t highest = 0;
    int32_t columns = 0;
    for (size_t r = 0; r < picture.size(); ++r) {
        columns = std::max(columns, int32_t(picture[r].size()));
        for (size_t c = 0; c < picture[r].size(); ++c) {
            int32_t level = 0;
            // The levels block may be absent or shorter than the picture; what it does not cover
            // counts as level 0.
            if (r < levels.size() && c < levels[r].size() && levels[r][c] >= '0' && levels[r][c] <= '9') {
                level = levels[r][c] - '0';
            }
            const content::LegendRow* row = content::Legend_Row(picture[r][c]);
            if (row != nullptr && (row->Kind == content::LegendKind::Raised || row->Kind == content::LegendKind::Ramp)) {
                // Raised ground and ramps reach one level above their digit: a ramp over a '2'
                // counts as 3.
                ++level;
            }
            highest = std::max(highest, level);
        }
    }
    out.Geometry = content::World_Geometry(columns, int32_t(picture.size()), highest, size_w, size_h);
    return true;
}

// ---- The world ----

TestWorld::TestWorld(const std::string& name)
{
    // A failure at any stage has been reported by Fail and leaves an object that is not loaded, so
    // a test asks Loaded() before it touches the world.
    if (!Claim() || !Scan_Standard(name)) {
        return;
    }
    Load(Profile_Of(name), Layout.Name + ".MAP");
}

TestWorld::TestWorld(FolderTag, const std::string& name, const std::string& folder)
{
    if (!Claim() || !Scan_Standard(name)) {
        return;
    }
    std::string error;
    // The folder is opened before Load, and FromFolder is set only once that has worked. The flag
    // keeps Load from opening a profile over it and makes the destructor forget the folder's
    // rules.
    if (!Use_Folder(folder, error)) {
        Fail(error);
        return;
    }
    FromFolder = true;
    Load(Profile_Of(name), Layout.Name + ".MAP");
}

TestWorld TestWorld::From_Folder(const std::string& name, const std::string& folder)
{
    // The returned temporary is built directly in the caller's variable, so the teardown in the
    // destructor runs once, for the final object.
    return TestWorld(FolderTag{}, name, folder);
}

bool TestWorld::Scan_Standard(const std::string& name)
{
    // The name is set before the text is scanned, so that a standard world without a world line
    // still has one to build its map file name from.
    Layout.Name = Upper(name);
    const std::string text = content::Standard_World(name);
    if (text.empty()) {
        Fail("no standard world is named \"" + name + "\"");
        return false;
    }
    std::string error;
    if (!Scan_World(text, Layout, error)) {
        Fail(name + ": " + error);
        return false;
    }
    return true;
}

TestWorld::TestWorld(TextTag, const std::string& text)
{
    if (!Claim()) {
        return;
    }
    std::string error;
    if (!Scan_World(text, Layout, error)) {
        Fail(error);
        return;
    }
    content::GeneratedFile file;
    if (!content::Generate_World(text, file, &error)) {
        Fail(error);
        return;
    }
    // The rules profile goes first and the world's own archive second; both stay open together,
    // the profile for rules and art and the other for the single scenario file.
    if (!Use_Profile(Layout.Rules, error) || !Use_World_File(file, error)) {
        Fail(error);
        return;
    }
    Load(Layout.Rules, file.Name);
}

void TestWorld::Session_Setup(GameType type, int32_t mode_id, int32_t players, int32_t computers)
{
    // Tells the destructor to put the session back to an empty normal game; without it the players
    // and options would reach the next world.
    SessionSet = true;
    // The starting forces make vehicles and infantry.
    Register_Factories();
    Clear_Pointer_List(Session.Players);
    Session.Type = type;
    Session.GameMode = MultiplayerGameMode::Find_Mode(mode_id);
    Session.Options.AIPlayers = computers;
    // The first `computers` slots are marked 1 and the rest -1. With 3 computers, slots 0, 1 and 2
    // are taken.
    for (int32_t slot = 0; slot < SessionOptions::SLOTS; ++slot) {
        Session.Options.AISlotKind[slot] = slot < computers ? 1 : -1;
    }
    for (int32_t i = 0; i < players; ++i) {
        auto* const player = new NodeNameType;
        const std::string name = "Player" + std::to_string(i + 1);
        std::copy(name.begin(), name.end(), player->Name);
        // IDs start at 0 while the names start at "Player1". Colours repeat after eight players,
        // so the ninth has colour 0 again.
        player->ID = i;
        player->Color = i % 8;
        // A player takes the country of the house with the same index; one beyond the house list
        // keeps the country of a new node.
        if (i < Houses.Count() && Houses[i]->Type != nullptr) {
            player->Country = Houses[i]->Type->CountryIndex;
        }
        Session.Players.Add(player);
    }
    Session.NumPlayers = players;
}

namespace {

// The scenario reader makes a tactical view; a test world has none: the
// tests that draw set their own.
void Drop_Reader_View()
{
    delete TacticalMap;
    TacticalMap = nullptr;
}

}  // namespace

TestWorld TestWorld::Start_Skirmish(const std::string& map, int32_t slots, const std::function<void()>& setup)
{
    return TestWorld(SkirmishTag{}, map, slots, setup);
}

// Delegates to the standard constructor, so the map is first loaded as a plain world, with the
// claim, the rules and the houses in place, and is then started over as a skirmish. If the first
// load failed there is nothing to start.
TestWorld::TestWorld(SkirmishTag, const std::string& map, int32_t slots, const std::function<void()>& setup)
    : TestWorld(map)
{
    if (!IsLoaded) {
        return;
    }
    // Taken back until the second start has gone through, so that a failure on the way does not
    // leave a world that looks loaded.
    IsLoaded = false;
    // One slot belongs to the human player: 4 slots give 3 computers, while 1 or 0 give none.
    const int32_t computers = std::clamp(slots - 1, 0, int32_t(SessionOptions::SLOTS));
    Session_Setup(GAME_SKIRMISH, 1, 1, computers);
    for (int32_t slot = 0; slot < computers; ++slot) {
        Session.Options.AISlotCountry[slot] = CHOICE_RANDOM;
        Session.Options.AISlotColor[slot] = CHOICE_RANDOM;
    }
    // Runs after the default choices and before they are resolved, so the callback can still fix a
    // country or colour, change the session type or name another scenario.
    if (setup) {
        setup();
    }
    if (!Session.Resolve_Random_Choices()) {
        Fail("the skirmish's random choices of " + map + " could not be resolved");
        return;
    }
    // The game options as start-up leaves them: what an earlier world chose
    // or copied in does not carry over into this game.
    GlobalSpecial.Init();
    // The game selection starts the game before the scenario does: the
    // set-up's objects come and go inside the game.
    Enter_Chosen_Game();
    // Read after the callback so that its scenario name counts, and copied so that the start does
    // not work from a buffer inside the scenario object it sets up.
    const std::string file = std::string(Scen->ScenarioName);
    if (!Start_Scenario(file.c_str(), false, -1)) {
        Fail("Start_Scenario refused " + file);
        return;
    }
    Drop_Reader_View();
    IsLoaded = true;
}

TestWorld TestWorld::From_Seed(const MapSeedClass& settings, const std::string& world, int32_t slots)
{
    const MapSeedClass seed = settings;
    // The settings travel by value inside the callback. They are const there, so a second copy is
    // made for Save_File to work on.
    return TestWorld(SkirmishTag{}, world, std::max(slots, 1), [seed, slots] {
        MapSeedClass file = seed;
        if (!file.Save_File("RANDMAP.SED", nullptr)) {
            ADD_FAILURE() << "test world: RANDMAP.SED cannot be written into " << User_Map_Folder();
        }
        Scen->Set_Scenario_Name("RANDMAP.SED");
        // A request for 0 slots is raised to 1 above, which gives one player and no computers;
        // here the session also becomes a normal game.
        if (slots == 0) {
            Session.Type = GAME_NORMAL;
        }
    });
}

bool TestWorld::Start_Forces(bool official)
{
    // Without a game mode, as when Session_Setup has not run, there are no rules to place forces
    // by. The start points are assigned before the units are generated.
    if (Session.GameMode == nullptr) {
        return false;
    }
    Session.GameMode->Assign_Start_Points(official);
    return Session.GameMode->Generate_Units();
}

TestWorld TestWorld::From_Text(const std::string& text)
{
    return TestWorld(TextTag{}, text);
}

void TestWorld::Fail(const std::string& problem)
{
    Problem = problem;
    // A failure can be added to a test only while one runs. The world is also used by a program of
    // its own, where the message goes to the error output. Problem keeps the latest message.
    if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
        ADD_FAILURE() << "test world: " << problem;
    } else {
        std::fprintf(stderr, "test world: %s\n", problem.c_str());
    }
}

bool TestWorld::Claim()
{
    // The refused world keeps Owner false, so its destructor returns at once and leaves the
    // globals of the living world alone.
    if (Live) {
        Fail("a second world while one lives: one world at a time");
        return false;
    }
    Live = true;
    Owner = true;
    FileStore& store = Store();
    if (store.Saves == nullptr) {
        store.Saves = std::make_unique<TempFolder>();
    }
    // The store owns the folder, and each world only borrows its path and empties it on the way
    // out.
    SaveFolder = store.Saves->Path.string();
    if (!SaveFolder.empty()) {
        Set_Save_Folder(SaveFolder);
    }
    return true;
}

void TestWorld::Load(const std::string& profile, const std::string& map_name)
{
    std::string error;
    Start_Screen();
    // The map view's overlays, for the worlds that draw.
    Install_Tactical_Overlay_Rows();
    // The parts are tried from left to right and stop at the first failure. The rules and the
    // second side's check read through whatever archive the first part opened, so the order cannot
    // change.
    if ((!FromFolder && !Use_Profile(profile, error)) || !Start_Rules(Layout.Rules, error) ||
        !Use_Second_Side(error)) {
        Fail(error);
        return;
    }
    GameINIClass scenario;
    // Checked before the global rules are replaced below, so a wrong map name fails early.
    if (!Load_INI(scenario, map_name.c_str())) {
        Fail("no scenario file " + map_name);
        return;
    }

    // Rules start from a fresh object, so no value from an earlier world's rules remains. The
    // lists read next write into it.
    delete Rules;
    Rules = new RulesClass();
    if (Scen == nullptr) {
        Scen = new ScenarioClass();
    }
    Start_Up_Lists();
    Register_Factories_For(scenario);
    // The scenario's frame timers start from the frame counter: a second
    // world of the process starts on frame 0 like the first.
    GameFrame = 0;
    std::snprintf(Scen->ScenarioName, sizeof(Scen->ScenarioName), "%s", map_name.c_str());
    // Reading the objects draws from the scenario's generator (an
    // infantry's spot): every world starts it where a new scenario does.
    Scen->RandomNumber = R250RandomClass(0);
    // Every load begins as a normal game. The skirmish constructor sets its own type after this
    // load has ended.
    Session.Type = GAME_NORMAL;
    // As the game selection leaves it: the scenario is read inside the game
    // (an upgrade finds its building on the map).
    Enter_Chosen_Game();
    {
        // Holds the scenario-set-up state until the end of this block. The early returns inside
        // leave it too, so a failed load does not keep the game in that state.
        ScenarioInitScope scope;
        if (!Read_Scenario_INI(scenario, false)) {
            Fail("Read_Scenario_INI refused " + map_name);
            return;
        }
        Distribute_Tags();
        // The cells take their playing state; walls and fields change
        // where movers go, so the zones follow.
        TheMap.Setup_Cell_States();
        if (!TheMap.Rebuild_Zone_Data()) {
            Fail("the zones of " + map_name + " could not be built");
            return;
        }
        // The objects that only carried marks to the cells.
        Delete_Dead_Objects();
    }
    Drop_Reader_View();
    // Reached only when all the steps above succeeded; the returns before it leave the world
    // unloaded.
    IsLoaded = true;
}

namespace {

// The ID table's entries whose objects are gone: the test's objects that
// orders listed, and objects a test took out of their lists before deleting
// them. Only vehicles, infantry and buildings list themselves.
void Drop_Stale_IDs()
{
    // The table's pointers are compared with the addresses of the listed objects and are not
    // followed, since a stale one may point at freed memory.
    std::set<const AbstractClass*> live;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        live.insert(Units[i]);
    }
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        live.insert(Infantry[i]);
    }
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        live.insert(Buildings[i]);
    }
    // The keys are collected first and removed afterwards, because removing an entry changes the
    // array this loop walks.
    std::vector<int32_t> stale;
    for (int32_t i = 0; i < TargetIndex.Count; ++i) {
        if (live.count(TargetIndex.Items[i].Value) == 0) {
            stale.push_back(TargetIndex.Items[i].Key);
        }
    }
    for (const int32_t id : stale) {
        TargetIndex.Remove_Index(id);
    }
}

}  // namespace

// The rows Open_Audio fills, as they were before.
struct TestWorld::AudioRowsKept {
    // The initialisers copy the global tables at the moment this object is made. It therefore has
    // to be created before any Install call in Open_Audio, and Close_Audio copies the members
    // back. A table that an Install call newly fills needs a member here and a line there.
    AudioEngineRows Audio = AudioRows;
    HouseRowTable House = HouseRows;
    ShellRowTable Shell = ShellRows;
    SessionRowTable Session = SessionRows;
    TActionStepRows TAction = TActionRows;
    HouseAIRowTable HouseAI = HouseAIRows;
    SuperRowTable Super = SuperRows;
    SuperFireRowTable SuperFire = SuperFireRows;
    ChatRowTable Chat = ChatRows;
    SetupRowTable Setup = SetupRows;
    MainLoopRowTable MainLoop = MainLoopRows;
    ScenarioStartRowTable ScenarioStart = ScenarioStartRows;
    TeamScriptRowTable TeamScript = TeamScriptRows;
};

bool TestWorld::Open_Audio(bool enabled)
{
    // Success is judged against the wish: with `enabled` false the call succeeds when audio is not
    // available.
    const auto opened = [enabled] {
        return enabled ? Audio_Is_Available() && Audio_Bank != nullptr : !Audio_Is_Available();
    };
    // A second call changes nothing and only checks the present state against its own argument. To
    // switch, Close_Audio has to come first.
    if (Sound != nullptr) {
        return opened();
    }
    // The tables are saved before the installs below overwrite them. The backend is set and the
    // threads are turned off before the bank is opened.
    KeptRows = std::make_unique<AudioRowsKept>();
    Sound = std::make_unique<NullSoundBackend>();
    Sound->Set_Clocked(true);
    Set_Sound_Backend(Sound.get());
    Audio_Set_Threads(false);
    Install_Audio_Rows();
    Install_Sound_Effect_Rows();
    Install_Speech_Rows();
    Install_Theme_Rows();
    Audio_Open_Bank(enabled);
    GameINIClass sounds;
    // Reads the sound list again now that the audio tables are filled; Load read it the first time
    // without them.
    VocClass::Clear();
    if (Load_INI(sounds, "SOUND.INI")) {
        VocClass::Init(sounds);
    }
    return opened();
}

void TestWorld::Close_Audio()
{
    // The destructor calls this for each world, and it does nothing when audio was not opened.
    if (Sound == nullptr) {
        return;
    }
    // The music stream goes before the engine, as at the program's end;
    // stopped first, since no audio pass would move its fade.
    if (Theme.Stream != nullptr) {
        AudioStream_Stop(Theme.Stream);
    }
    Theme.Free_All();
    Audio_Shutdown();
    // Put back after the shutdown, so that the engine goes down with the tables it ran on.
    AudioRows = KeptRows->Audio;
    HouseRows = KeptRows->House;
    ShellRows = KeptRows->Shell;
    SessionRows = KeptRows->Session;
    TActionRows = KeptRows->TAction;
    HouseAIRows = KeptRows->HouseAI;
    SuperRows = KeptRows->Super;
    SuperFireRows = KeptRows->SuperFire;
    ChatRows = KeptRows->Chat;
    SetupRows = KeptRows->Setup;
    MainLoopRows = KeptRows->MainLoop;
    ScenarioStartRows = KeptRows->ScenarioStart;
    TeamScriptRows = KeptRows->TeamScript;
    VoxClass::Clear();
    KeptRows.reset();
    // The global backend is unset before Sound frees the object, or the game would be left with a
    // pointer to freed memory.
    Set_Sound_Backend(nullptr);
    Audio_Set_Threads(true);
    Sound.reset();
}

TestWorld::~TestWorld()
{
    // A world that was refused by Claim has changed no globals and must not tear down the other
    // one.
    if (!Owner) {
        return;
    }
    Pointer.reset();
    Screen.reset();
    if (SessionSet) {
        Clear_Pointer_List(Session.Players);
        Session.GameMode = nullptr;
        Session.Type = GAME_NORMAL;
        Session.NumPlayers = 0;
        Session.Options = SessionOptions();
    }
    if (!SaveFolder.empty()) {
        // The folder is emptied but not removed, since the store hands it to the next world. The
        // error_code forms are used so that a file that cannot be deleted does not throw out of a
        // destructor.
        std::error_code error;
        for (std::filesystem::directory_iterator entry(SaveFolder, error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry->path(), ignored);
        }
        Set_Save_Folder("");
    }
    // The real clock returns only if Use_Virtual_Clock replaced it, so a clock source that a test
    // set itself is left for the test to undo.
    if (ClockInstalled) {
        Set_Clock_Source(nullptr);
        Frame_Sleep = Default_Frame_Sleep;
    }
    // Orders still waiting name objects and houses of this world, so the queues are emptied before
    // those go.
    OutList.Clear();
    DoList.Clear();
    MissionBatch.Clear();
    GameMap.Set_Follow_Object(nullptr);
    // The scenario goes as the game clears it; what outlives a scenario
    // (the theater's tiles, the side archives, the rules object, the view)
    // goes after it.
    // The world's own vehicles, infantry and buildings go first, while the
    // game is on: they leave the map as they go.
    Delete_Dead_Objects();
    // These run while Scen and the map still exist, since each object takes itself off the map.
    // The ID table is cleaned after them, when the three lists are empty and so every entry left
    // counts as stale.
    Clear_Vehicles();
    Clear_Infantry();
    Clear_Buildings();
    Drop_Stale_IDs();
    if (Scen != nullptr) {
        Clear_Scenario();
    }
    GameActive = false;
    // The view may be one that a test or Save_Load made; deleting a null pointer is harmless.
    delete TacticalMap;
    TacticalMap = nullptr;
    Release_Side_Mixfiles();
    TheMap.MapRect = TRect<int32_t>();
    TheMap.LocalRect = TRect<int32_t>();
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
    LastMapTheater = -1;
    Release_Theater_Mixfiles();
    // Set to null so that the next Load, which deletes Rules first, does not free it twice.
    delete Rules;
    Rules = nullptr;
    VocClass::Clear();
    Close_Audio();
    // The rules' [Colors] made these; the next world makes them again.
    while (ColorSchemes.Count() > 0) {
        // Deleting a scheme has to take it off the list for this loop to end. Going from the back
        // avoids moving the others.
        delete ColorSchemes[ColorSchemes.Count() - 1];
    }
    ColorSchemeRegistry::Clear_Colors();
    ColorSchemeRegistry::Destroy();
    // The draw buffers belong to this object. The globals are cleared before the buffers are
    // freed, and only when they still point at them.
    if (ABuffer == Alpha.get()) {
        ABuffer = nullptr;
    }
    CellClass::Forget_Darkness_Shapes();
    if (ZBuffer == Depth.get()) {
        ZBuffer = nullptr;
    }
    Alpha.reset();
    Depth.reset();
    Drop_World_Tile_Surface();
    // Closes the text world's archive alone. The profile's stays open in the store, so the next
    // world of that profile starts without reopening it.
    Store().World.reset();
    if (FromFolder) {
        // The rules came from the folder's files.
        Store().RulesProfile.clear();
    }
    // Cleared last, so that no new world can claim the globals while they are still being taken
    // down.
    Live = false;
}

void TestWorld::Logic_Step(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // The step follows a fixed order: sort the ground layer, run the objects, handle the
        // queue, note the checksum, advance the frame, then delete the dead. The checksum is noted
        // under the old frame number, and dead objects stay valid memory until the step is over.
        DisplayClass::Layer[LAYER_GROUND].Sort();
        Logic.AI();
        Queue_AI();
        Trail.push_back(GameCRC);
        ++GameFrame;
        Delete_Dead_Objects();
    }
}

namespace {

// The time that the game reads once the virtual clock is installed. It moves only through
// Virtual_Sleep, so a frame's timing does not depend on the machine's speed.
uint32_t VirtualMsec = 0;

uint32_t Virtual_Clock()
{
    return VirtualMsec;
}

// A wait of the loop: the time passes at once (a wait of 0 passes 1 ms, so
// a polling wait ends too).
void Virtual_Sleep(uint32_t milliseconds)
{
    VirtualMsec += std::max<uint32_t>(milliseconds, 1);
}

}  // namespace

uint32_t TestWorld::Frame_Clock()
{
    return VirtualMsec;
}

void TestWorld::Use_Virtual_Clock()
{
    // The time is set to 0 at the first call only. Later Frame calls go on from where the last one
    // stopped, so Frame(1) twice runs on one continuous clock.
    if (!ClockInstalled) {
        VirtualMsec = 0;
        Set_Clock_Source(Virtual_Clock);
        Frame_Sleep = Virtual_Sleep;
        ClockInstalled = true;
    }
}

void TestWorld::Frame(int32_t n)
{
    Use_Virtual_Clock();
    GameInFocus = true;
    // The game state is asked before each frame, so a game that ends stops the loop and the trail
    // may gain fewer than n entries.
    for (int32_t i = 0; i < n && GameActive; ++i) {
        Main_Loop();
        Trail.push_back(GameCRC);
    }
}

bool TestWorld::Save_Load()
{
    // A loaded world has no tactical view, because Load drops the reader's. One is made for the
    // save and stays until the destructor deletes it.
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    // The load is tried only after a successful save, so a false result may come from either half.
    return Save_Game("world.sav", u"Test world") && Load_Game("world.sav");
}

uint32_t TestWorld::State_Digest(bool with_generator) const
{
    return ::State_Digest(with_generator);
}

bool TestWorld::Order(TechnoClass& object, MissionType mission, AbstractClass* target, AbstractClass* destination)
{
    // Orders name objects by ID; the concrete classes will take their IDs
    // and list themselves when made, the test's objects do it here.
    for (AbstractClass* named : {static_cast<AbstractClass*>(&object), target, destination}) {
        // Target and destination may be null, and cells or other things that are not objects need
        // no entry.
        if (named == nullptr || !named->IsObject) {
            continue;
        }
        // An ID of -1 means none has been given yet. An object that already has one keeps it, and
        // the table gets a single entry per ID. Drop_Stale_IDs removes these entries when the
        // world ends.
        if (named->Fetch_ID() == -1) {
            named->Create_ID();
        }
        if (!TargetIndex.Is_Present(named->Fetch_ID())) {
            TargetIndex.Add_Index(named->Fetch_ID(), named);
        }
    }
    return object.Player_Assign_Mission(mission, target, destination);
}

bool TestWorld::Order_Produce(HouseClass* house, TechnoTypeClass* type)
{
    if (house == nullptr || type == nullptr) {
        return false;
    }
    // Only queues the event; production starts when the queue is worked off in a later step. The
    // result is whether OutList took it.
    return OutList.Add(EventClass(house->ID, EventType::PRODUCE, uint32_t(type->Get_RTTI()),
                                  uint32_t(type->Get_Heap_ID()), uint32_t(type->Naval ? 1 : 0)));
}

bool TestWorld::Order_Place(HouseClass* house, TechnoTypeClass* type, int32_t col, int32_t row)
{
    if (house == nullptr || type == nullptr) {
        return false;
    }
    // The place is given in picture columns and rows and goes into the event as a map cell. Like
    // Order_Produce this only queues, so the building appears in a later step at the earliest.
    return OutList.Add(EventClass(house->ID, EventType::PLACE, type->Get_RTTI(), type->Get_Heap_ID(),
                                  uint32_t(type->Naval ? 1 : 0), At(col, row)));
}

void TestWorld::Draw_Cells(const TRect<int32_t>& area, Surface& surface)
{
    // A surface that is already set is used as it stands. Otherwise the world lends its own and
    // has the tiles' lighting worked out again for it.
    if (TileSurface == nullptr) {
        WorldTileSurface = new SixteenBitTiles();
        TileSurface = WorldTileSurface;
        IsometricTileTypeClass::Recalc_Lighting();
    }
    const TRect<int32_t> screen(0, 0, surface.Get_Width(), surface.Get_Height());
    // The two buffers are reused while the surface size stays the same and are cleared for each
    // drawing, so nothing of an earlier picture shows through. Afterwards the globals go on
    // pointing at them; the destructor unsets them.
    if (Alpha == nullptr || Alpha->Area != screen) {
        Alpha = std::make_unique<ABufferClass>(screen.X, screen.Y, screen.Width, screen.Height);
        Depth = std::make_unique<ZBufferClass>(screen.X, screen.Y, screen.Width, screen.Height);
    }
    Alpha->Clear(ABufferClass::NEUTRAL);
    Depth->Clear(ZBufferClass::NEUTRAL);
    ABuffer = Alpha.get();
    ZBuffer = Depth.get();

    std::vector<CellClass*> cells;
    for (int32_t row = area.Y; row < area.Y + area.Height; ++row) {
        for (int32_t col = area.X; col < area.X + area.Width; ++col) {
            const ::Cell cell = At(col, row);
            // The area may reach past the map; positions without a cell are left out.
            if (TheMap.Cell_Exists(cell)) {
                cells.push_back(TheMap[cell]);
            }
        }
    }
    // Sorts from back to front: cells with a smaller X + Y lie higher on the screen, and X settles
    // a tie. Cells (3,5) and (4,4) both have depth 8, so (3,5) is drawn first.
    std::sort(cells.begin(), cells.end(), [](const CellClass* a, const CellClass* b) {
        const int32_t a_depth = a->MapCoords.X + a->MapCoords.Y;
        const int32_t b_depth = b->MapCoords.X + b->MapCoords.Y;
        return a_depth != b_depth ? a_depth < b_depth : a->MapCoords.X < b->MapCoords.X;
    });
    // Each cell's diamond box at height 0, then the whole area centred.
    const auto box_of = [](const CellClass& cell) {
        // The top-left corner of a box 60 wide and 30 high. Cell (5,3) gives X = 2 * 30 - 30 = 30
        // and Y = 8 * 15 = 120. The cell's level is not counted in.
        return Point2D((cell.MapCoords.X - cell.MapCoords.Y) * 30 - 30, (cell.MapCoords.X + cell.MapCoords.Y) * 15);
    };
    Point2D low(INT32_MAX, INT32_MAX);
    Point2D high(INT32_MIN, INT32_MIN);
    for (const CellClass* cell : cells) {
        const Point2D box = box_of(*cell);
        low = Point2D(std::min(low.X, box.X), std::min(low.Y, box.Y));
        high = Point2D(std::max(high.X, box.X + 60), std::max(high.Y, box.Y + 30));
    }
    // Moves the joint box of the cells to the middle of the surface. On a surface 200 wide, cells
    // from 30 to 150 give (200 - 120) / 2 - 30 = 10, so they land on 40 to 160 with 40 free on
    // both sides.
    const Point2D shift((screen.Width - (high.X - low.X)) / 2 - low.X, (screen.Height - (high.Y - low.Y)) / 2 - low.Y);

    // The drawing code reads its view and target from these globals. They are lent for the passes
    // and put back after the last one, so a test's own view is not disturbed.
    const TRect<int32_t> saved_view = TacticalRect;
    Surface* const saved_surface = DrawingSurface;
    TacticalRect = screen;
    DrawingSurface = &surface;
    // One pass calls one drawing method for all the cells in the sorted order. Finishing a pass
    // before the next begins keeps a later cell's ground from covering an earlier cell's overlay.
    const auto pass = [&](bool overlays_only, void (CellClass::*draw)(const Point2D&, const TRect<int32_t>&)) {
        for (CellClass* cell : cells) {
            if (!overlays_only || cell->OverlayTypeIndex != -1) {
                const Point2D box = box_of(*cell);
                (cell->*draw)(Point2D(box.X + shift.X, box.Y + shift.Y), screen);
            }
        }
    };
    // The order is the stacking: ground, the raised parts of tiles, overlays, their shadows, and
    // the shroud over everything.
    pass(false, &CellClass::Draw_Tile);
    pass(false, &CellClass::Draw_Tile_Extra);
    pass(true, &CellClass::Draw_Overlay);
    pass(true, &CellClass::Draw_Overlay_Shadow);
    pass(false, &CellClass::Draw_Shroud_Fog);
    TacticalRect = saved_view;
    DrawingSurface = saved_surface;
}

::Cell TestWorld::At(int32_t col, int32_t row) const
{
    int32_t x = 0;
    int32_t y = 0;
    // Converts through the geometry that Scan_World worked out, so it is right only for a world
    // whose text was scanned. It does not check that the cell exists.
    Layout.Geometry.Picture_To_Cell(col, row, x, y);
    return ::Cell(x, y);
}

CellClass& TestWorld::Cell(int32_t col, int32_t row) const
{
    CellClass* const cell = TheMap[At(col, row)];
    // A missing cell gives the map's shared null cell, so that callers get a reference in any
    // case. Something written to it would be seen by every other lookup that misses.
    return cell != nullptr ? *cell : TheMap.NullCell;
}

void TestWorld::Picture_Of(const ::Cell& cell, int32_t& col, int32_t& row) const
{
    // The inverse of At. A cell outside the picture gives numbers below 0 or beyond the last row
    // or column, and callers have to check for that.
    Layout.Geometry.Cell_To_Picture(cell.X, cell.Y, col, row);
}

bool TestWorld::Place(ObjectClass& object, int32_t col, int32_t row) const
{
    const ::Cell cell = At(col, row);
    // A cell is 256 units wide, so column 10 has its centre at 10 * 256 + 128 = 2688. The height
    // is asked for at that point and filled in afterwards, which puts the object on the ground and
    // not at level 0.
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    return object.Place_On_Map(centre, 0);
}

HouseClass* TestWorld::House(const char* name) const
{
    return HouseClass::Find_By_ID(HouseClass::Find_By_Name(name));
}

void TestWorld::Set_Player(HouseClass* house) const
{
    // The former player loses both flags first, so at most the new house carries them through this
    // call. Null leaves the world without a player.
    if (PlayerPtr != nullptr) {
        PlayerPtr->IsHuman = false;
        PlayerPtr->IsPlayerControl = false;
    }
    PlayerPtr = house;
    if (house != nullptr) {
        house->IsHuman = true;
        house->IsPlayerControl = true;
    }
}

std::unique_ptr<TechnoClass> TestWorld::Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row)
{
    std::unique_ptr<TechnoClass> techno;
    // Building types give a real BuildingClass; the other kinds give a TestTechno that only
    // reports the matching kind. The caller owns the result and has to let it go before the world
    // ends, since the destructor deletes whatever is still in the building list itself.
    const RTTIType kind = type != nullptr ? type->Get_RTTI() : RTTI_NONE;
    if (kind == RTTI_BUILDINGTYPE) {
        // A real building, set up by its constructor.
        auto building = std::make_unique<BuildingClass>(static_cast<BuildingTypeClass*>(type), house);
        // Set down as a scenario's line sets it: the ground is not asked.
        ScenarioInitScope scenario;
        // A refused placement is reported as a test failure, but the object is still returned, off
        // the map.
        if (!Place(*building, col, row)) {
            Fail("cannot place a building at picture cell " + std::to_string(col) + "," + std::to_string(row));
        }
        return building;
    } else {
        // A vehicle is the fallback, so a null type also ends up here as a unit.
        const RTTIType object_kind = kind == RTTI_INFANTRYTYPE   ? RTTI_INFANTRY
                                     : kind == RTTI_AIRCRAFTTYPE ? RTTI_AIRCRAFT
                                                                 : RTTI_UNIT;
        techno = std::make_unique<TestTechno>(type, house, object_kind);
    }
    // Init comes before placing, so the object is fully set up when the map first sees it.
    techno->Init();
    if (!Place(*techno, col, row)) {
        Fail("cannot place a techno at picture cell " + std::to_string(col) + "," + std::to_string(row));
    }
    return techno;
}

std::unique_ptr<UnitClass> TestWorld::Make_Unit(UnitTypeClass* type, HouseClass* house, int32_t col, int32_t row)
{
    // Returns before the random draw below, so a missing type does not move the generator on.
    if (type == nullptr) {
        Fail("no vehicle type to make");
        return nullptr;
    }
    auto unit = std::make_unique<UnitClass>(type, house);
    // Drawn from the scenario's own generator, so making a vehicle shifts all later random results
    // of the world. Two runs compare equal only if they make the same vehicles in the same order.
    const int32_t facing = Scen->RandomNumber(0, 255);
    const ::Cell cell = At(col, row);
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    if (!unit->Place_On_Map(centre, facing)) {
        Fail("cannot place a vehicle at picture cell " + std::to_string(col) + "," + std::to_string(row));
    }
    return unit;
}

namespace {

template <class List>
void Clear_Objects(List& list)
{
    // Relies on each destructor taking its object off the list; otherwise the loop would not end.
    // The count is read anew each turn, so it stays right if a deletion removes others as well.
    while (list.Count() > 0) {
        auto* const object = list[list.Count() - 1];
        // An object in limbo is already off the map, so only the others are taken off.
        if (!object->InLimbo) {
            object->Remove_From_Map();
        }
        delete object;
    }
}

}  // namespace

void TestWorld::Clear_Vehicles()
{
    Clear_Objects(Units);
}

void TestWorld::Clear_Infantry()
{
    Clear_Objects(Infantry);
}

void TestWorld::Clear_Buildings()
{
    Clear_Objects(Buildings);
}

int32_t TestWorld::Crc(CellBytes cells) const
{
    // The order of the parts below belongs to the value: swapping two of them changes the checksum
    // of every world. A second process has to walk the same lists in the same order to agree.
    CRCAccumulator crc;
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        AbstractTypes[i]->Compute_CRC(crc);
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->Compute_CRC(crc);
    }
    if (Scen != nullptr) {
        Scen->Compute_CRC(crc);
    }
    // Saved cells write their pointers as keys that SwizzleManager hands out. Restarting it before
    // and after keeps earlier saves from shifting the keys and leaves none behind for later ones.
    SwizzleManager.Start_Save();
    // Two ways to take in the cells' saved bytes. The streamed one feeds them to the checksum as
    // they are written; the other collects them all in memory and adds them in one go.
    if (cells == CellBytes::STREAMED) {
        CRCStream stream(crc);
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr;) {
            // Cells lie scattered on the heap: the next one is fetched
            // while this one is saved.
            CellClass* const next = TheMap.Next_Cell();
            if (next != nullptr) {
                for (size_t at = 0; at < sizeof(CellClass); at += 64) {
                    __builtin_prefetch(reinterpret_cast<const char*>(next) + at);
                }
            }
            cell->Save_Gathered(&stream);
            cell = next;
        }
    } else {
        // Released by hand after its bytes have been added, since `bytes` refers to the stream's
        // own storage.
        MemoryStream* const stream = MemoryStream::Create();
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->Save(stream, 0);
        }
        const std::vector<uint8_t>& bytes = stream->Bytes();
        crc.Add_Buffer(bytes.data(), int32_t(bytes.size()));
        stream->Release();
    }
    SwizzleManager.Start_Save();
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        Objects[i]->Compute_CRC(crc);
    }
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        Teams[i]->Compute_CRC(crc);
    }
    // The number of monsters goes in as well as their contents. A missing heap counts as -1, which
    // keeps it apart from an empty one with 0.
    crc.Add_Long(VeinholeMonsters.Count());
    for (int32_t i = 0; i < VeinholeMonsters.Count(); ++i) {
        const VeinholeMonsterClass& veinhole = *VeinholeMonsters[i];
        crc.Add_Long(veinhole.State);
        crc.Add_Long(veinhole.VeinSize);
        crc.Add_Long(veinhole.Heap != nullptr ? veinhole.Heap->Count : -1);
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        const XeloriteClass& resource = *Xelorites[i];
        crc.Add_Long(resource.GrowthHeap != nullptr ? resource.GrowthHeap->Count : -1);
        crc.Add_Long(resource.SpreadHeap != nullptr ? resource.SpreadHeap->Count : -1);
    }
    return crc.Value();
}

TeamClass* TestWorld::Make_Team(TeamTypeClass* type, HouseClass* house) const
{
    return new TeamClass(type, house);
}

std::string TestWorld::Team_Dump() const
{
    std::ostringstream out;
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        const TeamClass& team = *Teams[i];
        out << "team " << (team.Type != nullptr ? team.Type->IniName : "-") << " house="
            << (team.House != nullptr ? team.House->IniName : "-") << " id=" << team.ID
            << " members=" << team.MemberCount << " threat=" << team.TotalThreat << " entries=";
        // All the entries are printed, also zeros, so the position in the list tells which entry a
        // number belongs to.
        for (int32_t e = 0; e < TeamClass::MAX_ENTRIES; ++e) {
            out << (e > 0 ? "," : "") << team.EntryCounts[e];
        }
        const struct {
            bool Set;
            const char* Name;
        } flags[] = {{team.IsTypeOwned, "typeowned"},
                     {team.StartAtOnce, "startatonce"},
                     {team.WasReady, "wasready"},
                     {team.IsFull, "full"},
                     {team.IsWeak, "weak"},
                     {team.NeedsRegroup, "regroup"},
                     {team.NeedsStrengthUpdate, "strength"},
                     {team.MembershipChanged, "changed"},
                     {team.IsUnderWay, "underway"},
                     {team.LineDone, "linedone"},
                     {team.IsLeavingMap, "leaving"},
                     {team.IsOnHold, "hold"},
                     {team.IsSuccess, "success"}};
        for (const auto& flag : flags) {
            if (flag.Set) {
                out << " " << flag.Name;
            }
        }
        if (team.Script != nullptr) {
            const ScriptLineStruct line = team.Script->Get_Current_Line();
            out << " line=" << team.Script->CurrentLine << ":" << line.Action << "," << line.Argument;
        } else {
            out << " line=none";
        }
        out << "\n";
        // Guards against a damaged member chain. At most MemberCount + 1 members are printed, so a
        // ring of links ends, and a chain longer than the count shows up as one member too many.
        int32_t steps = 0;
        for (const FootClass* member = team.FirstMember; member != nullptr && steps <= team.MemberCount;
             member = member->NextTeamMember, ++steps) {
            const ObjectTypeClass* const type = member->Get_Type();
            out << "  member " << Name_From_RTTI(member->Get_RTTI()) << " "
                << (type != nullptr ? type_registry::ID_Of(type) : "-") << " id=" << member->ID
                << (member->HasJoined ? " joined" : "") << (member->HasLeftTeam ? " left" : "") << "\n";
        }
    }
    return out.str();
}

std::string TestWorld::Tags() const
{
    std::ostringstream out;
    // The global list needs the :: because this method has the same name.
    for (int32_t i = 0; i < ::Tags.Count(); ++i) {
        const TagClass& tag = *::Tags[i];
        out << "tag " << (tag.Type != nullptr ? tag.Type->IniName : "(no type)") << " persistence "
            << (tag.Type != nullptr ? tag.Type->Persistence : -1) << " held " << tag.AttachCount << " cell "
            << tag.Get_Cell().X << "," << tag.Get_Cell().Y << (tag.IsDestroyed ? " destroyed" : "") << ":";
        // No tag can hold more triggers than exist, so the total bounds the walk and a ring of
        // links cannot hang the dump.
        int32_t steps = 0;
        for (const TriggerClass* trigger = tag.FirstTrigger; trigger != nullptr && steps < Triggers.Count();
             trigger = trigger->Next, ++steps) {
            out << " [" << (trigger->Type != nullptr ? trigger->Type->IniName : "(no type)")
                << (trigger->IsEnabled ? " on" : " off") << (trigger->IsDestroyed ? " destroyed" : "") << " latched 0x"
                << std::hex << trigger->EventsOccurred << std::dec << " timer " << trigger->Timer.Remaining() << "]";
        }
        out << "\n";
    }
    return out.str();
}

std::string TestWorld::Dump_Regions(int32_t layer) const
{
    const content::WorldGeometry& g = Layout.Geometry;
    std::string text;
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const int32_t index = TheMap.Zone_Grid_Index(At(c, r));
            int32_t number = 0;
            // A negative layer asks for the cells' regions; 0 up to SUBZONE_LAYERS - 1 asks for
            // that subzone layer. Any other layer, or a grid that has not been built, gives zeros,
            // so the text keeps its shape.
            if (layer < 0 && TheMap.PassabilityGrid != nullptr) {
                number = TheMap.PassabilityGrid[index].Region;
            } else if (layer >= 0 && layer < MapClass::SUBZONE_LAYERS && TheMap.SubzoneGrid != nullptr) {
                number = TheMap.SubzoneGrid[index].Subzone[layer];
            }
            // Numbers are parted by blanks and the last one in a row ends the line, so a row has
            // no trailing blank.
            text += std::to_string(number) + (c + 1 < g.Columns ? " " : "\n");
        }
    }
    return text;
}

// An objects line's word for the object's tag; empty without one.
std::string Tag_Word(const ObjectClass& object)
{
    // Begins with a blank so that it can be appended to an objects line as it is.
    const TagClass* const tag = object.AttachedTag;
    return tag != nullptr && tag->Type != nullptr ? std::string(" tag=") + tag->Type->IniName : std::string();
}

// The live trigger and tag types as triggers block lines, and the cells'
// tags as celltag lines, as the scenario would write them.
void Dump_Triggers(std::ostream& out, const TestWorld& world, const content::WorldGeometry& g)
{
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const TagClass* const tag = world.Cell(c, r).AttachedTag;
            if (tag != nullptr && tag->Type != nullptr) {
                out << "celltag " << c << "," << r << " " << tag->Type->IniName << "\n";
            }
        }
    }
    // Without trigger or tag types the block is left out altogether; the celltag lines above do
    // not depend on it.
    if (TriggerTypes.Count() == 0 && TagTypes.Count() == 0) {
        return;
    }
    GameINIClass ini;
    // The game's own writers fill a scratch INI and its entries are copied out. The dump thus
    // follows the scenario format without a second description of it here.
    TriggerTypeClass::Write_Scenario_INI(ini);
    TagTypeClass::Write_Scenario_INI(ini);
    out << "triggers\n";
    for (const char* const section : {"Triggers", "Events", "Actions", "Tags"}) {
        for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
            const char* const entry = ini.Get_Entry(section, i);
            char value[1024] = {};
            ini.Get_String(section, entry, "", value, sizeof(value));
            out << section << " " << entry << "=" << value << "\n";
        }
    }
}

// A vehicle or infantry on a picture cell as an objects line, in the terms
// of its [Units] or [Infantry] line (an infantry's with its spot in the
// cell); false for one in limbo or off the picture.
template <class Foot>
bool Foot_Line(const TestWorld& world, const Foot& foot, std::string& line)
{
    const content::WorldGeometry& g = world.Picture().Geometry;
    int32_t c = 0;
    int32_t r = 0;
    world.Picture_Of(foot.Get_Cell(), c, r);
    // Anything that fails here is not lost: Dump then writes the object as a comment line.
    if (foot.InLimbo || !foot.IsActive || foot.Type == nullptr || foot.Owner == nullptr || c < 0 || r < 0 ||
        c >= g.Columns || r >= g.Rows) {
        return false;
    }
    // Rounds the 16-bit facing to 256 steps. Raw 0x4000 gives 128, then 129, then 64; raw 0xFF80
    // gives 511, then 512, then 256, which the mask wraps round to 0.
    const int32_t facing = (((foot.BodyFacing.Current().Get_Raw() >> 7) + 1) >> 1) & 0xFF;
    // Full health is 256 and the fraction is cut off: half health gives 128, and a ratio of 0.999
    // gives 255.
    const int32_t strength = std::clamp(static_cast<int32_t>(foot.Health_Ratio() * 256), 0, 256);
    // A mission number outside the table has no name to write, so Guard stands in for it.
    const MissionType mission = foot.Mission >= 0 && foot.Mission < MISSION_COUNT ? foot.Mission : MISSION_GUARD;
    line = std::string(foot.Owner->IniName) + " " + foot.Type->IniName + " " + std::to_string(c) + "," +
           std::to_string(r) + " " + Name_From_Mission(mission) + " " + std::to_string(facing) + " " +
           std::to_string(strength);
    // Decided at compile time, so the vehicle form of this template carries no spot.
    if constexpr (std::is_same_v<Foot, InfantryClass>) {
        line += " spot=" + std::to_string(CellClass::Spot_Index(foot.Coord));
    }
    line += Tag_Word(foot);
    return true;
}

// A building on the map as an objects line at its top-left cell; its
// mission field means nothing and is written Guard.
bool Building_Line(const TestWorld& world, const BuildingClass& building, std::string& line)
{
    const content::WorldGeometry& g = world.Picture().Geometry;
    int32_t c = 0;
    int32_t r = 0;
    world.Picture_Of(building.Top_Left_Cell(), c, r);
    // The top-left cell alone has to lie in the picture; a building that reaches over the edge
    // from there is still written.
    if (building.InLimbo || !building.IsActive || building.Type == nullptr || building.Owner == nullptr || c < 0 ||
        r < 0 || c >= g.Columns || r >= g.Rows) {
        return false;
    }
    const int32_t facing = (((building.BodyFacing.Current().Get_Raw() >> 7) + 1) >> 1) & 0xFF;
    // Rounded to the nearest step, unlike a vehicle's strength: a ratio of 0.999 is 255.74 and
    // gives 256 here.
    const int32_t strength = std::clamp(static_cast<int32_t>(building.Health_Ratio() * 256 + 0.5), 0, 256);
    line = std::string(building.Owner->IniName) + " " + building.Type->IniName + " " + std::to_string(c) + "," +
           std::to_string(r) + " Guard " + std::to_string(facing) + " " + std::to_string(strength) +
           Tag_Word(building);
    return true;
}

std::string TestWorld::Dump() const
{
    const content::WorldGeometry& g = Layout.Geometry;
    std::vector<std::string> picture(size_t(g.Rows), std::string(size_t(g.Columns), '.'));
    std::vector<std::string> levels = picture;
    // Stays true while every raised cell is at level 1 and shows plain clear ground. Such a world
    // needs no levels block, because '^' in the picture says the same.
    bool raised_only = true;
    bool any_level = false;
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const CellClass& cell = Cell(c, r);
            char& ch = picture[size_t(r)][size_t(c)];
            ch = Ground_Char(cell);
            // Later layers cover earlier ones: an overlay replaces the ground character, and a
            // tree replaces both.
            if (const char overlay = Overlay_Char(cell); overlay != 0) {
                ch = overlay;
            }
            // Only the first terrain type has a picture character. Other terrain objects do not
            // change the picture and appear as object lines.
            if (const ObjectClass* const tree = cell.Cell_Terrain(false);
                tree != nullptr && TerrainTypeHeap.Count() > 0 &&
                tree->Get_Type() == static_cast<ObjectTypeClass*>(TerrainTypeHeap[0])) {
                ch = 'T';
            }
            const int32_t level = cell.Level;
            levels[size_t(r)][size_t(c)] = level >= 0 && level <= 9 ? char('0' + level) : '?';
            if (level != 0) {
                any_level = true;
                // Tested after the overlay and the tree are in, so a tree on a level 1 cell also
                // forces the levels block; one '^' could not show both.
                raised_only &= level == 1 && ch == '.';
            }
        }
    }
    // Runs after the whole picture is known, since one cell further on may still rule the '^' form
    // out.
    if (any_level && raised_only) {
        for (int32_t r = 0; r < g.Rows; ++r) {
            for (int32_t c = 0; c < g.Columns; ++c) {
                if (levels[size_t(r)][size_t(c)] == '1') {
                    picture[size_t(r)][size_t(c)] = '^';
                }
            }
        }
    }
    if (Scen != nullptr) {
        // The picture has one digit for a waypoint, so 0 to 9 are tried. One that lies on anything
        // but '.' is left out, including on a cell that has just become '^'.
        for (int32_t n = 0; n <= 9; ++n) {
            if (!Scen->Is_Valid_Waypoint(n)) {
                continue;
            }
            ::Cell where;
            Scen->Get_Waypoint_Location(where, n);
            int32_t c = 0;
            int32_t r = 0;
            Picture_Of(where, c, r);
            if (c >= 0 && r >= 0 && c < g.Columns && r < g.Rows && picture[size_t(r)][size_t(c)] == '.') {
                picture[size_t(r)][size_t(c)] = char('0' + n);
            }
        }
    }

    std::ostringstream out;
    out << "world " << (Layout.Name.empty() ? "DUMP" : Layout.Name) << "\n";
    out << "rules " << Layout.Rules << "\n";
    out << "size " << g.Width << "," << g.Height << "\n";
    if (PlayerPtr != nullptr) {
        out << "player " << PlayerPtr->IniName << "\n";
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass& house = *Houses[i];
        out << "house " << house.IniName;
        if (house.Type != nullptr) {
            out << " country=" << house.Type->IniName;
        }
        // Credits are written in hundreds, so the remainder of an amount that is not a multiple of
        // 100 is dropped.
        out << " credits=" << house.Credits / 100 << " control=" << (house.IsPlayerControl ? "player" : "computer")
            << " iq=" << house.IQ << " techlevel=" << house.TechLevel << "\n";
    }
    // The objects block has to come after the comment lines, so its lines are collected while the
    // others are written at once.
    std::vector<std::string> units;
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        std::string line;
        const auto* const unit = dynamic_cast<const UnitClass*>(Objects[i]);
        const auto* const building = dynamic_cast<const BuildingClass*>(Objects[i]);
        const auto* const man = dynamic_cast<const InfantryClass*>(Objects[i]);
        // Each object gives exactly one line. A vehicle, infantry or building whose line function
        // refuses it falls to the comment form, together with all the other kinds.
        if ((unit != nullptr && Foot_Line(*this, *unit, line)) || (man != nullptr && Foot_Line(*this, *man, line)) ||
            (building != nullptr && Building_Line(*this, *building, line))) {
            units.push_back(line);
        } else {
            out << Object_Line(*Objects[i]) << "\n";
        }
    }
    // The work lists that the map makes again on loading.
    for (int32_t i = 0; i < VeinholeMonsters.Count(); ++i) {
        const VeinholeMonsterClass& veinhole = *VeinholeMonsters[i];
        int32_t c = 0;
        int32_t r = 0;
        Picture_Of(veinhole.Where, c, r);
        out << "// veinhole at " << c << "," << r << " state=" << veinhole.State << " size=" << veinhole.VeinSize
            << " queue=" << (veinhole.Heap != nullptr ? veinhole.Heap->Count : -1) << "\n";
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        const XeloriteClass& resource = *Xelorites[i];
        out << "// resource " << resource.IniName
            << " growth=" << (resource.GrowthHeap != nullptr ? resource.GrowthHeap->Count : -1)
            << " spread=" << (resource.SpreadHeap != nullptr ? resource.SpreadHeap->Count : -1) << "\n";
    }
    // Teams have no form in world text, so each line of their dump becomes a comment and the
    // result can still be loaded.
    std::istringstream teams(Team_Dump());
    for (std::string line; std::getline(teams, line);) {
        out << "// " << line << "\n";
    }
    Dump_Shroud(out, *this, g);
    Dump_Overlays(out, *this, g);
    // Blocks follow one another from here on. An empty objects block is left out, while the
    // picture is always written.
    if (!units.empty()) {
        out << "objects\n";
        for (const std::string& line : units) {
            out << line << "\n";
        }
    }
    Dump_Triggers(out, *this, g);
    out << "picture\n";
    for (const std::string& row : picture) {
        out << row << "\n";
    }
    // Written only when '^' could not express the heights; Scan_World reads a missing block as
    // level 0.
    if (any_level && !raised_only) {
        out << "levels\n";
        for (const std::string& row : levels) {
            out << row << "\n";
        }
    }
    return out.str();
}

// ---- Tables ----

const ScenarioReadStep* Find_Read_Step(const char* name)
{
    for (const ScenarioReadStep& step : Scenario_Read_Steps()) {
        // Compares the text, not the pointers, and gives null for a name that no step has.
        if (std::strcmp(step.Name, name) == 0) {
            return &step;
        }
    }
    return nullptr;
}

const std::vector<WorldRegistry>& World_Registries()
{
    // Pairs a registry's name with a function, not with a number, so that a reader of the table
    // gets the count at the time of the call. The table itself is built once, on first use.
    static const std::vector<WorldRegistry> registries = {
        {"AbstractTypes", Count_Of<&AbstractTypes>},
        {"ObjectTypes", Count_Of<&ObjectTypes>},
        {"TechnoTypeRegistry", Count_Of<&TechnoTypeRegistry>},
        {"IsoTileTypes", Count_Of<&IsoTileTypes>},
        {"HouseTypeRegistry", Count_Of<&HouseTypeRegistry>},
        {"SideHeap", Count_Of<&SideHeap>},
        {"Houses", Count_Of<&Houses>},
        {"WarheadTypeHeap", Count_Of<&WarheadTypeHeap>},
        {"WeaponTypeHeap", Count_Of<&WeaponTypeHeap>},
        {"BulletTypeRegistry", Count_Of<&BulletTypeRegistry>},
        {"AnimTypeRegistry", Count_Of<&AnimTypeRegistry>},
        {"UnitTypeHeap", Count_Of<&UnitTypeHeap>},
        {"InfantryTypeRegistry", Count_Of<&InfantryTypeRegistry>},
        {"BuildingTypeRegistry", Count_Of<&BuildingTypeRegistry>},
        {"AircraftTypeRegistry", Count_Of<&AircraftTypeRegistry>},
        {"OverlayTypeRegistry", Count_Of<&OverlayTypeRegistry>},
        {"SmudgeTypeHeap", Count_Of<&SmudgeTypeHeap>},
        {"TerrainTypeHeap", Count_Of<&TerrainTypeHeap>},
        {"VoxelAnimTypeHeap", Count_Of<&VoxelAnimTypeHeap>},
        {"ParticleTypeRegistry", Count_Of<&ParticleTypeRegistry>},
        {"ParticleSystemTypeRegistry", Count_Of<&ParticleSystemTypeRegistry>},
        {"SuperWeaponTypeHeap", Count_Of<&SuperWeaponTypeHeap>},
        {"TeamTypes", Count_Of<&TeamTypes>},
        {"TaskForces", Count_Of<&TaskForces>},
        {"ScriptTypes", Count_Of<&ScriptTypes>},
        {"Scripts", Count_Of<&Scripts>},
        {"Xelorites", Count_Of<&Xelorites>},
        {"TriggerTypes", Count_Of<&TriggerTypes>},
        {"TagTypes", Count_Of<&TagTypes>},
        {"TEvents", Count_Of<&TEvents>},
        {"TActions", Count_Of<&TActions>},
        {"Triggers", Count_Of<&Triggers>},
        {"Tags", Count_Of<&Tags>},
        {"Teams", Count_Of<&Teams>},
    };
    return registries;
}

// ---- The milestone script ----

ObjectMilestone::ObjectMilestone() = default;

ObjectMilestone::~ObjectMilestone()
{
    // Runs before the members free the objects, so the map and the layers let go of them first.
    // Pointers are null for objects the script did not get to. The milestone has to be declared
    // after its world so that it goes before it.
    for (TestObject* object : {Plain.get(), Plateau.get(), Ramp.get()}) {
        if (object != nullptr) {
            object->Remove_From_Map();
        }
    }
}

bool Run_Object_Milestone(TestWorld& world, ObjectMilestone& objects, std::string& error)
{
    // The type and the owner are looked up before anything on the map is touched, so a world that
    // lacks them is left as it was.
    ObjectTypeClass* const type = world.Type<ObjectTypeClass>("TANK");
    HouseClass* const owner = world.House("Azure");
    if (type == nullptr || owner == nullptr || Scen == nullptr) {
        error = "the world has no TANK, no house Azure or no scenario";
        return false;
    }
    // The script works on the bare map.
    world.Clear_Vehicles();
    world.Clear_Infantry();
    world.Clear_Buildings();
    // The plateau object is placed first although it lies deeper in the ground layer than the
    // plain one, so the layer's order has to come from sorting and not from the order of placing.
    const struct {
        std::unique_ptr<TestObject>& Object;
        int32_t Col;
        int32_t Row;
        const char* Name;
    } places[] = {
        {objects.Plateau, ObjectMilestone::PLATEAU_COL, ObjectMilestone::PLATEAU_ROW, "plateau"},
        {objects.Plain, ObjectMilestone::PLAIN_COL, ObjectMilestone::PLAIN_ROW, "plain"},
        {objects.Ramp, ObjectMilestone::RAMP_COL, ObjectMilestone::RAMP_ROW, "ramp"},
    };
    for (const auto& place : places) {
        place.Object = std::make_unique<TestObject>(type, owner);
        // Set before placing, because the placing is what marks the object down and adds it to its
        // cell's chain.
        place.Object->MarksCell = true;
        if (!world.Place(*place.Object, place.Col, place.Row)) {
            error = std::string("placing on the ") + place.Name + " failed";
            return false;
        }
    }
    // Direction 2 leads to the next picture column, so the plain object ends at PLAIN_COL + 1 and
    // its first cell is left empty.
    if (!objects.Plain->Move_To_Coord(2)) {
        error = "the plain object's step failed";
        return false;
    }
    if (!objects.Ramp->Remove_From_Map()) {
        error = "taking the ramp object off the map failed";
        return false;
    }

    SwizzleManager.Start_Save();
    MemoryStream* const saved = MemoryStream::Create();
    HRESULT result = Scen->Save(saved);
    // A failed save makes no loading stream, and `result` keeps its error for the check at the
    // end. The loading stream gets the saved bytes on its own, so the first one can be released at
    // once.
    MemoryStream* const loading = SUCCEEDED(result) ? MemoryStream::Create(saved->Bytes()) : nullptr;
    saved->Release();
    if (loading != nullptr) {
        // As in a loaded game, the types announce themselves under their keys.
        for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
            SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(AbstractTypes[i]), AbstractTypes[i]);
        }
        // Loads into the same scenario object that was saved, so the world goes on with what came
        // back from the stream.
        result = Scen->Load(loading);
        loading->Release();
    }
    // Fills in the pointers that were read as keys and counts those it could not match. A load may
    // succeed and still leave a pointer open, so both results are checked. The table is restarted
    // before either can return.
    const SwizzleFaults faults = SwizzleManager.Resolve();
    SwizzleManager.Start_Save();
    if (FAILED(result) || faults.Total() != 0) {
        error = "the scenario's save and load failed";
        return false;
    }
    return true;
}

// ---- Programs ----

std::string Program_Output(const std::string& command)
{
    // Captures the standard output alone; what the program writes to the error output is not part
    // of the result.
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "no process";
    }
    std::string out;
    char buffer[64];
    // Reads pieces of at most 63 characters and joins them, so longer lines come out whole.
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        out += buffer;
    }
    const int status = ::pclose(pipe);
    // The status is the raw one from pclose, so on Linux an exit code of 1 shows as 256. The text
    // stays in the result, which makes a failed comparison show what the program said.
    return status == 0 ? out : "exit " + std::to_string(status) + ": " + out;
}

DrawSpy::DrawSpy()
{
    // From here on the cells' drawing calls are recorded and not carried out. The target is set
    // before the functions that use it are installed.
    ActiveSpy = this;
    CellDraws.Shape = Spy_Shape;
    CellDraws.SubTile = Spy_SubTile;
    CellDraws.Raised_Part = Spy_Raised_Part;
    CellDraws.Smudge = Spy_Smudge;
}

DrawSpy::~DrawSpy()
{
    // Puts the default calls back, not those found at construction, so spies do not nest: the end
    // of an inner one also ends an outer one's recording.
    CellDraws = CellDrawCalls{};
    ActiveSpy = nullptr;
}

void DrawSpy::Clear()
{
    // Empties the records while the spy stays installed, so a test can look at one drawing at a
    // time.
    Shapes.clear();
    SubTiles.clear();
    RaisedParts.clear();
    Smudges.clear();
}

// Found by the test library through the type of the record, so a failed comparison prints the
// fields and not raw bytes. The flags are in hexadecimal, and the stream is set back to decimal
// for the numbers that follow.
void PrintTo(const DrawSpy::ShapeCall& call, std::ostream* out)
{
    *out << "{converter " << call.Converter << ", shape " << call.Shape << ", frame " << call.Frame << ", at ("
         << call.At.X << ", " << call.At.Y << "), window (" << call.Window.X << ", " << call.Window.Y << ", "
         << call.Window.Width << ", " << call.Window.Height << "), flags 0x" << std::hex << call.Flags << std::dec
         << ", depth " << call.Depth << ", argument 8 " << call.Argument8 << ", brightness " << call.Brightness
         << ", depth shape " << call.DepthShape << " frame " << call.DepthFrame << " at (" << call.DepthX << ", "
         << call.DepthY << ")}";
}

void PrintTo(const DrawSpy::SubTileCall& call, std::ostream* out)
{
    *out << "{type " << call.Type << ", converter " << call.Converter << ", sub-tile " << call.SubTile << ", at ("
         << call.At.X << ", " << call.At.Y << "), level " << call.Level << ", brightness " << call.Brightness
         << ", depth " << call.UseDepth << ", variant " << call.Variant << ", fill " << call.Fill << ", depth only "
         << call.DepthOnly << ", fog " << call.Fog << "}";
}
