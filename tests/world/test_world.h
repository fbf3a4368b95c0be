#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "graphics/surface/ring_buffer.h"
#include "objects/core/abstract_type.h"
#include "rules/type_registry.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "objects/units/unit.h"
#include "net/session/session_data.h"
#include "platform/dsound/null_sound.h"
#include "scenario/scenario_file.h"

class ConvertClass;
class MapSeedClass;
class LightConvertClass;
class ShapeFile;
class Surface;
class TestObject;
enum MissionType : int32_t;

// Where a world's picture lies and which rules it takes, from its text.
struct WorldPicture {
    std::string Name;           // the world's name, upper case: its map is <Name>.MAP
    std::string Rules = "tiny";  // the rules profile
    content::WorldGeometry Geometry;
};
// Reads the layout lines of world text (world, rules, size, picture,
// levels); false, with `error`, for text without a picture.
bool Scan_World(const std::string& text, WorldPicture& out, std::string& error);

// A generated world read through the game's scenario reader
// (Read_Scenario_INI, INI form), addressed by the
// coordinates of its picture. One lives at a time in a process: the
// registries, the map and the scenario are global.
//
//   TestWorld w("tiny");                      // a standard world
//   TestWorld w = TestWorld::From_Text(text); // a world written in the test
//   TestWorld w = TestWorld::From_Folder("demo4", folder);  // from files on disk
//
// A failure (a generation error, a reader that refuses the file, a second
// world) fails the running test, or ends a program that is no test.
//
// Objects are the test's: each is deleted before the world goes. What is
// left then (the scenario's own objects, the houses, the types, and any
// object the test let go of) the world clears with Clear_Scenario, as the
// game clears a scenario.
class TestWorld {
public:
    explicit TestWorld(const std::string& name);
    static TestWorld From_Text(const std::string& text);
    // A standard world read from a folder that holds its profile's files as
    // the generator writes them (mkcontent --profile P --out FOLDER), which
    // spares generating them: every file of the folder goes into the
    // world's archive in place of the generated ones. Its CRC is the
    // standard world's as long as the folder holds what the generator
    // makes; nothing here checks that.
    static TestWorld From_Folder(const std::string& name, const std::string& folder);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Whether the world loaded; Error() says why not.
    bool Loaded() const { return IsLoaded; }
    const std::string& Error() const { return Problem; }

    // The map cell under picture (col, row); also outside the picture.
    ::Cell At(int32_t col, int32_t row) const;
    // The cell object there (the map's null cell where the map has none).
    CellClass& Cell(int32_t col, int32_t row) const;
    // Place_On_Map at the centre of picture cell (col, row), on its ground.
    bool Place(ObjectClass& object, int32_t col, int32_t row) const;
    // The house of that name, or null.
    HouseClass* House(const char* name) const;
    // Makes `house` the local player's (PlayerPtr, human and player
    // controlled) and hands the former player's house to the computer;
    // null leaves no player.
    void Set_Player(HouseClass* house) const;
    // A combat object of that type for that house, Init-ed and placed at
    // the centre of picture cell (col, row): a real BuildingClass (its
    // top-left cell there) for a building type, else a TestTechno of the
    // type's kind. A placement that fails
    // fails the running test; the object comes back in limbo.
    //
    //   auto tank = world.Make(world.Type<UnitTypeClass>("TANK"), world.House("Azure"), 4, 6);
    std::unique_ptr<TechnoClass> Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row);
    // A real vehicle made as the type's Create_And_Place makes it: its
    // facing drawn from the scenario's generator, placed at the centre of
    // picture cell (col, row) on its ground. A placement that fails fails
    // the running test; the vehicle comes back in limbo. Before it goes a
    // placed vehicle is taken off the map (outside a game its destructor
    // leaves the map alone).
    std::unique_ptr<UnitClass> Make_Unit(UnitTypeClass* type, HouseClass* house, int32_t col, int32_t row);
    // A team of the type for the house, made as the game makes one (a new
    // TeamClass: it joins Teams, counts itself in the type and takes its
    // tag and script). The team is the game's: it deletes itself, or the
    // world's clearing deletes it; a test that deletes it does so while the
    // world lives.
    //
    //   TeamClass* team = world.Make_Team(TeamTypes[0], world.House("Azure"));
    //   team->Add(tank.get());
    TeamClass* Make_Team(TeamTypeClass* type, HouseClass* house) const;
    // Every team of Teams, in order, for failure messages: one line a team
    // (type, house, ID, member count, threat, the six entry counts, the set
    // state flags, the script's current line as line:action,argument), then
    // one "  member" line a member in list order (kind, type, ID and its
    // joined and left flags).
    std::string Team_Dump() const;
    // Take the world's own vehicles, infantry or buildings (its objects
    // lines) off the map and delete them, for tests that want the bare map.
    void Clear_Vehicles();
    void Clear_Infantry();
    void Clear_Buildings();
    // The type of class T with that ID, or null.
    template <class T>
    T* Type(const char* id) const
    {
        for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
            if (type_registry::Matches_ID(AbstractTypes[i], id)) {
                if (T* const type = dynamic_cast<T*>(AbstractTypes[i])) {
                    return type;
                }
            }
        }
        return nullptr;
    }

    // The state every machine must agree on: the types, the houses, the
    // scenario, each cell's saved bytes in map-walk order, every object in
    // Objects order (terrain objects and veinholes among them), every team
    // in Teams order, then each
    // veinhole's state, vein size and queue size, and each resource type's
    // growth and spread queue sizes (-1 while a queue is not built).
    // The cells' bytes are fed to the CRC as they are saved; COLLECTED
    // gathers them whole in a memory stream first, the plain way, kept to
    // show that both give the same value.
    enum class CellBytes { STREAMED, COLLECTED };
    int32_t Crc(CellBytes cells = CellBytes::STREAMED) const;
    // The loaded world as world text: picture, levels when needed, houses;
    // fields of the first resource ('$'), walls ('#'), trees of the
    // first terrain type ('T'), veinholes ('V') and full veins ('v') in the
    // picture,
    // crates and smudges as their lines, the fields' stages and any other
    // overlay as comment lines; vehicles, infantry (with their spots) and
    // buildings as objects lines with their tags, the cells' tags as celltag lines, the trigger and
    // tag types as the triggers block; any other object a comment line
    // (kind, type, coordinate, flags), each veinhole's state, vein size and queue size
    // and each resource type's growth and spread queue sizes as comment
    // lines, the teams (Team_Dump) as comment lines, and, once anything was
    // uncovered, the player's
    // shroud and fog with the stored edge frames as comment lines, which a
    // world made from the text leaves out.
    std::string Dump() const;
    // The picture's cells as numbers, one row a line: their passability
    // regions, or with layer 0..2 their subzones in that layer.
    std::string Dump_Regions(int32_t layer = -1) const;
    // The live tags for failure messages, one a line: type, persistence,
    // holders and cell, then each trigger with its type, whether it is
    // enabled, its latched events and the time left on its timer.
    std::string Tags() const;

    // n bare logic steps, each what the frame loop does around the logic:
    // one sort pass of the ground layer, Logic.AI(), Queue_AI, GameFrame + 1
    // and Delete_Dead_Objects. No drawing, input or pacing.
    void Logic_Step(int32_t n = 1);
    // n whole frames of the game loop (Main_Loop), each's GameCRC added to
    // Crc_Trail. The first call installs a clock (Set_Clock_Source) that the
    // loop's waits advance in place of sleeping, from 0, and sets
    // GameInFocus, so the inactive-window wait never runs; the world puts
    // the real clock back when it goes. A frame after the game ended
    // (GameActive clear) runs nothing and adds nothing. The houses' own AI
    // (in the logic pass) makes the computer's teams and charges the supers.
    void Frame(int32_t n = 1);
    // The milliseconds of that clock.
    static uint32_t Frame_Clock();
    // One CRCAccumulator over Compute_CRC of every object, kind (RTTI) by
    // kind and in Objects order within a kind (the order a load makes them),
    // every house in Houses order, every team, script, factory, super
    // weapon, AI trigger type and team type in their lists' order, the
    // scenario (which leaves out its
    // wall-clock timer) and, with `with_generator`, the state words of
    // Scen->RandomNumber, which a load restarts from seed 0. Cells stay out:
    // a play back skips the screen step that marks them.
    uint32_t State_Digest(bool with_generator = true) const;
    // Saves the running world with Save_Game into the worlds' save folder
    // (a temporary one, made once for the process and emptied as each
    // world goes, which every save uses, the autosave too) as "world.sav", and loads it back with Load_Game;
    // Crc() and Crc_Trail() go on across it. A running game has a tactical
    // view: one is made when the world has none. False when either fails.
    //
    //   world.Frame(1000);
    //   const uint32_t before = world.State_Digest(false);
    //   ASSERT_TRUE(world.Save_Load());
    //   EXPECT_EQ(world.State_Digest(false), before);
    bool Save_Load();
    // The local player's order to the object, as a click gives it
    // (Player_Assign_Mission): the next Logic_Step executes it, on the
    // frame it was given. An object of another house ignores it there.
    // The object and the objects the order names are listed by ID first.
    //
    //   world.Order(*tank, MISSION_ATTACK, enemy.get());
    //   world.Logic_Step();                  // the tank now attacks
    bool Order(TechnoClass& object, MissionType mission, AbstractClass* target,
               AbstractClass* destination = nullptr);
    // The house's production and placement orders, as its sidebar gives
    // them: a PRODUCE of the type, a PLACE of its finished object with its
    // top-left cell at picture (col, row), queued in OutList for the next
    // Logic_Step to execute on its frame (the type's Naval as the flag).
    // Only a human or player-controlled house's orders execute there. False
    // for a null argument or a full list.
    //
    //   world.Order_Produce(azure, world.Type<BuildingTypeClass>("POWER"));
    //   ... steps until the factory has completed ...
    //   world.Order_Place(azure, world.Type<BuildingTypeClass>("POWER"), 5, 12);
    bool Order_Produce(HouseClass* house, TechnoTypeClass* type);
    bool Order_Place(HouseClass* house, TechnoTypeClass* type, int32_t col, int32_t row);
    // GameCRC of every frame run since the world loaded, in order.
    const std::vector<uint32_t>& Crc_Trail() const { return Trail; }

    // Draws the picture cells of `area` (col, row, width, height) into a
    // 16-bit surface, pass after pass: tiles, raised parts, overlays,
    // overlay shadows, then the shroud and fog. Within a pass the cells go
    // in painter's order (X + Y, then X, rising). The area's diamonds at
    // height 0 are centred in the surface, which is TacticalRect for the
    // call. The depth and alpha rings cover the surface, are reset first and
    // stay installed (Alpha_Buffer) until the next call or the world goes;
    // the world gives the theater a tile surface for its lit converters.
    void Draw_Cells(const TRect<int32_t>& area, Surface& surface);
    ABufferClass* Alpha_Buffer() const { return Alpha.get(); }

    // The session of a game made without a lobby: the game type, the
    // registry's mode of that ID as the current mode (none while the
    // registry lacks it: a test may set Session.GameMode itself), `players`
    // human players, player i on house i of Houses, and `computers` computer slots of normal difficulty. The
    // world puts the session back (no players, no mode, a campaign game)
    // when it goes. The game's class factories are registered, as for a
    // world whose scenario has vehicles.
    //
    //   world.Session_Setup(GAME_SKIRMISH, 1, 1, 1);
    //   ASSERT_TRUE(world.Start_Forces());
    void Session_Setup(GameType type, int32_t mode_id, int32_t players, int32_t computers);
    // A standard demo world (demo2, demo4) started as a skirmish, the way
    // the game starts one: the session of one human player (on the world's
    // first house) and `slots` - 1 computer players of random countries and
    // colours in the "Battle" mode (Session_Setup), its random choices
    // resolved, then Start_Scenario of the world's map: the houses come
    // from Assign_Houses, the forces from the mode. A start that fails
    // fails the running test and leaves the world not Loaded().
    //
    // `setup`, when given, runs once the slots are set, before their random
    // choices are resolved: a caller's own options, names and seed.
    //
    //   TestWorld w = TestWorld::Start_Skirmish("demo4", 4);
    static TestWorld Start_Skirmish(const std::string& map, int32_t slots,
                                    const std::function<void()>& setup = {});
    // A random map: the settings saved as "RANDMAP.SED" in the user's map
    // folder (the caller points XDG_DATA_HOME at a folder of its own) and
    // started as Start_Skirmish starts a map, in a skirmish of `slots` slots
    // over the standard world's rules and data; 0 slots: a single-player
    // game.
    //
    //   TestWorld w = TestWorld::From_Seed(settings, "tiny", 2);
    static TestWorld From_Seed(const MapSeedClass& settings, const std::string& world, int32_t slots);
    // The current mode's Assign_Start_Points, then its Generate_Units, on
    // the houses of the world: what Generate_Units answers; false without
    // a mode.
    bool Start_Forces(bool official = true);

    // The sound engine over a null sound device (NullSoundBackend, moved
    // only by Audio_Backend()->Advance), with the audio threads off so a
    // test runs their pass (Audio_Thread_Pass): the engine's rows as the
    // program installs them, Audio_Open_Bank(true), the profile's
    // "AUDIO.MIX" bank, and the world's SOUND.INI read again so that every
    // sound has its definition (its number stays). The music player's rows
    // are in too; it plays once THEME.INI is read and ThemeArchiveReady is
    // set. The world empties the player, closes the engine and puts the
    // rows back when it goes. False when the device or
    // the bank did not open. With `enabled` false the engine starts as
    // "-noaudio" starts it (no device, no bank, no definitions): true when
    // none opened.
    //
    //   ASSERT_TRUE(world.Open_Audio());
    //   VocClass::Play(VocClass::From_Name("GenericClick"));
    bool Open_Audio(bool enabled = true);
    NullSoundBackend* Audio_Backend() const { return Sound.get(); }

    // The game's screen for pictures of the map view (on the clock of Frame,
    // which it installs when Frame has not). The first call starts
    // a headless screen of that size (a memory display in 16 bits, 5-6-5;
    // the primary, composite, tile and sidebar pages; the drawing
    // converters from "PALETTE.PAL" and "MOUSEPAL.PAL"; the view over the
    // whole screen; the software mouse over the primary with the cursor
    // shapes and the default cursor, hidden and released as it starts);
    // from then on every Frame renders as the game loop does.
    // Each call renders once more (GameMap.Render) and answers the
    // CRCAccumulator of the frame the display was given. With XE_FRAME_PNG
    // naming a folder, each call also writes the frame there as
    // "<Suite>.<Test>-<n>.png". The world takes the screen down as it goes.
    // A screen that cannot start fails the running test and answers 0.
    //
    //   const uint32_t crc = world.Render(800, 600);
    //   EXPECT_EQ(world.Shown_Pixel(10, 10), 0x000000u);
    uint32_t Render(int32_t width = 1024, int32_t height = 768);
    // The last shown frame's pixel as 0x00RRGGBB; 0 off the frame or before
    // the first Render.
    uint32_t Shown_Pixel(int32_t x, int32_t y) const;
    // The last shown frame as 0xFFRRGGBB rows, top first, with its size.
    std::vector<uint32_t> Shown_Frame(int32_t& width, int32_t& height) const;
    // Whether a screen is up, and how many frames it has shown.
    bool Has_Screen() const { return Screen != nullptr; }
    int32_t Shown_Frames() const;

    // Mouse input on the map view, on the screen of Render (started at
    // 1024 x 768 when there is none). Mouse_Message hands a mouse message at
    // tactical pixel (x, y) straight to ScrollClass::Window_Message, as the
    // main window's procedure does: the world makes a headless window of
    // the window layer its MainWindow (so capture works), a software mouse
    // when there is none, keeps the button state through Inject_Input
    // records and marks the in-game screen up. Any other message only moves
    // the mouse there. The world puts all of it back when it goes.
    //
    //   world.Mouse_Message(ScrollClass::MESSAGE_LEFT_DOWN, 100, 80);
    void Mouse_Message(uint32_t message, int32_t x, int32_t y);
    // The tactical pixel of picture cell (col, row)'s centre on its ground.
    Point2D Cell_Pixel(int32_t col, int32_t row) const;
    // At that pixel: the mouse rests, then one Frame; a left or right click
    // (press, Frame, release, Frame); a left drag from one pixel to another
    // (press, Frame, move, two Frames, release, Frame). The frames hand
    // OutList's orders on: Press_Release leaves out the last one, so the
    // orders of the release are still there.
    void Mouse_To(int32_t col, int32_t row);
    void Left_Click(int32_t col, int32_t row);
    void Right_Click(int32_t col, int32_t row);
    void Drag(const Point2D& from, const Point2D& to);
    void Press_Release(int32_t col, int32_t row);
    // The pointer at screen pixel (x, y) with the cursor shown over the
    // game, as the next Render draws it.
    void Show_Cursor_At(int32_t x, int32_t y);

    // Picture (col, row) of a map cell.
    void Picture_Of(const ::Cell& cell, int32_t& col, int32_t& row) const;
    const WorldPicture& Picture() const { return Layout; }

private:
    struct TextTag {};
    TestWorld(TextTag, const std::string& text);
    struct SkirmishTag {};
    TestWorld(SkirmishTag, const std::string& map, int32_t slots, const std::function<void()>& setup);
    struct FolderTag {};
    TestWorld(FolderTag, const std::string& name, const std::string& folder);
    bool Scan_Standard(const std::string& name);
    bool Claim();
    void Load(const std::string& profile, const std::string& map_name);
    void Fail(const std::string& problem);

    void Close_Audio();
    bool Open_Screen(int32_t width, int32_t height);
    // The clock of Frame, from 0; installed once.
    void Use_Virtual_Clock();

    struct WorldScreen;
    struct ScreenDeleter {
        void operator()(WorldScreen* screen) const;
    };
    std::unique_ptr<WorldScreen, ScreenDeleter> Screen;
    struct WorldMouse;
    struct MouseDeleter {
        void operator()(WorldMouse* mouse) const;
    };
    std::unique_ptr<WorldMouse, MouseDeleter> Pointer;
    int32_t Renders = 0;

    struct AudioRowsKept;
    std::unique_ptr<NullSoundBackend> Sound;
    std::unique_ptr<AudioRowsKept> KeptRows;
    std::unique_ptr<ABufferClass> Alpha;
    std::unique_ptr<ZBufferClass> Depth;
    WorldPicture Layout;
    bool IsLoaded = false;
    bool Owner = false;
    bool FromFolder = false;
    bool ClockInstalled = false;
    bool SessionSet = false;
    std::string SaveFolder;
    std::string Problem;
    std::vector<uint32_t> Trail;
};

// The objects of the milestone script on the "tiny" world: placed on the
// plain, the plateau and the ramp (in the order plateau, plain, ramp), the
// plain one moved a cell along x (direction 2), the ramp one taken off the
// map; then the scenario saved and loaded back. Going, it takes its objects
// off the map and deletes them.
struct ObjectMilestone {
    // Picture cells of the three objects, as placed.
    static constexpr int32_t PLAIN_COL = 4, PLAIN_ROW = 6;
    static constexpr int32_t PLATEAU_COL = 11, PLATEAU_ROW = 11;
    static constexpr int32_t RAMP_COL = 11, RAMP_ROW = 8;

    ObjectMilestone();
    ~ObjectMilestone();
    ObjectMilestone(const ObjectMilestone&) = delete;
    ObjectMilestone& operator=(const ObjectMilestone&) = delete;

    std::unique_ptr<TestObject> Plain;
    std::unique_ptr<TestObject> Plateau;
    std::unique_ptr<TestObject> Ramp;
};
// Runs the script on a loaded "tiny" world, without the world's own
// vehicles; false, with `error`, at the first step that fails.
bool Run_Object_Milestone(TestWorld& world, ObjectMilestone& objects, std::string& error);

// What a shell command prints; "exit N: ..." when it does not end with 0.
std::string Program_Output(const std::string& command);

// The first step of that name among Scenario_Read_Steps() (pointers into
// it compare by position); null when none.
const ScenarioReadStep* Find_Read_Step(const char* name);

// Every registry of types, houses and sides, with its name, for the checks
// that a teardown leaves nothing.
struct WorldRegistry {
    const char* Name;
    int32_t (*Count)();
};
const std::vector<WorldRegistry>& World_Registries();

// Records the drawing calls of the cell passes (CellDraws) in place of
// drawing them while it lives; the calls go back to drawing when it goes.
// One lives at a time.
//
//   DrawSpy spy;
//   cell.Draw_Overlay(point, window);
//   ASSERT_EQ(spy.Shapes.size(), 1u);
//   EXPECT_EQ(spy.Shapes[0].Frame, 3);
class DrawSpy {
public:
    // Draw_Shape_Frame's arguments in its order.
    struct ShapeCall {
        const Surface* Target;
        const ConvertClass* Converter;
        const ShapeFile* Shape;
        int32_t Frame;
        Point2D At;
        TRect<int> Window;
        uint32_t Flags;
        int32_t Depth;
        int32_t Argument8;
        int32_t Brightness;
        const ShapeFile* DepthShape;
        int32_t DepthFrame;
        int32_t DepthX;
        int32_t DepthY;
        bool operator==(const ShapeCall&) const = default;
    };
    struct SubTileCall {
        const IsometricTileTypeClass* Type;
        const LightConvertClass* Converter;
        int32_t SubTile;
        Point2D At;
        TRect<int> Window;
        int32_t Level;
        int32_t Brightness;
        bool UseDepth;
        int32_t Variant;
        bool Fill;
        bool DepthOnly;
        bool Fog;
        bool operator==(const SubTileCall&) const = default;
    };
    struct RaisedPartCall {
        const IsometricTileTypeClass* Type;
        int32_t SubTile;
        Point2D At;
        TRect<int> Window;
        int32_t Depth;
        bool operator==(const RaisedPartCall&) const = default;
    };
    struct SmudgeCall {
        const SmudgeTypeClass* Type;
        Point2D At;
        TRect<int> Window;
        int32_t Piece;
        int32_t Height;
        ::Cell Origin;
        bool operator==(const SmudgeCall&) const = default;
    };

    DrawSpy();
    ~DrawSpy();
    DrawSpy(const DrawSpy&) = delete;
    DrawSpy& operator=(const DrawSpy&) = delete;

    void Clear();
    // Every call recorded, of any kind.
    size_t Count() const { return Shapes.size() + SubTiles.size() + RaisedParts.size() + Smudges.size(); }

    std::vector<ShapeCall> Shapes;
    std::vector<SubTileCall> SubTiles;
    std::vector<RaisedPartCall> RaisedParts;
    std::vector<SmudgeCall> Smudges;
};
// The arguments as text, for failing comparisons.
void PrintTo(const DrawSpy::ShapeCall& call, std::ostream* out);
void PrintTo(const DrawSpy::SubTileCall& call, std::ostream* out);
