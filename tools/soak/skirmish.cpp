// soak --skirmish: a map played by computer houses alone, live and from a
// save, with a trail line per frame and a summary of each house.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <strings.h>

#include "ai/ai_trigger_type.h"
#include "ai/base.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/super.h"
#include "ai/team.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "display/tactical.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/main_loop.h"
#include "graphics/blit/fpu_control.h"
#include "io/file/tool_file_writer.h"
#include "net/session/map_list.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_game.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "skirmish_watch.h"
#include "soak.h"
#include "world/test_world.h"

namespace {

constexpr const char* USAGE =
    "usage: soak --skirmish --world NAME --computers N [--difficulty d,...] [--seed S] --frames F "
    "[--local idle|computer] [--repeat K] [--save-at M --save FILE] [--load FILE] --trail FILE --summary FILE "
    "[--print-frame F]";
constexpr int64_t MAX_FRAMES = 1000000;
constexpr int64_t MAX_REPEAT = 1000;
// A house of the first slot is the local one; the rest are computers.
constexpr int64_t MAX_COMPUTERS = SessionOptions::SLOTS - 1;
// Main_Loop calls in a row that leave GameFrame where it was, end lines
// aside, before the run counts as stuck.
constexpr int32_t MAX_STILL_CALLS = 8;

// The statuses handed up through the run functions to Skirmish_Main, which stops at the first one
// that is not DONE.
enum Status { DONE = 0, BAD_INPUT = 1, NO_WORLD = 2, STOPPED = 4 };

int Fail(const std::string& message, int status)
{
    std::fprintf(stderr, "soak: %s\n", message.c_str());
    return status;
}

// Zero padding keeps the trail's columns at a fixed width; eight digits and the terminator fit the
// buffer.
std::string Hex8(uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof(text), "%08" PRIX32, value);
    return text;
}

// The options the skirmish screen gives a game: bases on, the mode's
// money, five units, no crates or super weapons, and the short game of a
// fresh skirmish set-up (a house with no buildings left is out); the map's
// place in the map list; the local player's name and the computers'
// difficulties.
void Set_Session_Options(const SkirmishOptions& options)
{
    // The list is read only while empty, so repeated runs in one process reuse it.
    if (Session.Scenarios.Count() == 0) {
        Session.Read_Scenario_Descriptions();
    }
    // Stays -1 when no entry of the list has the scenario's file name, compared without regard to
    // case.
    Session.Options.ScenarioIndex = -1;
    for (int32_t i = 0; i < Session.Scenarios.Count(); ++i) {
        if (Scen != nullptr && strcasecmp(Session.Scenarios[i]->Filename, Scen->ScenarioName) == 0) {
            Session.Options.ScenarioIndex = i;
            break;
        }
    }
    Session.Options.Bases = true;
    Session.Options.Credits = Rules->Money;
    Session.Options.UnitCount = 5;
    Session.Options.Goodies = false;
    Session.Options.SuperWeaponsAllowed = false;
    Session.Options.ShortGame = true;
    // Computers beyond the difficulty list get 1. The option parser refuses a list of the wrong
    // length, so this serves the case of no list at all.
    for (int32_t slot = 0; slot < options.Computers; ++slot) {
        Session.Options.AISlotKind[slot] =
            slot < int32_t(options.Difficulties.size()) ? options.Difficulties[size_t(slot)] : 1;
    }
    if (Session.Players.Count() > 0) {
        NodeNameType& local = *Session.Players[0];
        // The whole field is zeroed first, so the short name copied next is terminated and nothing
        // of an earlier name remains.
        std::fill(std::begin(local.Name), std::end(local.Name), 0);
        const std::string name = "Soak";
        std::copy(name.begin(), name.end(), local.Name);
    }
}

// What a summary says of a house, gathered frame by frame.
struct HouseTally {
    // Set once and never cleared, so a yard that is later lost still counts.
    bool Yard = false;
    // Teams seen of the AI triggers' team types, and those seen running
    // their script.
    std::set<int32_t> Teams;
    // Both sets hold team IDs, so a team seen on many frames counts once.
    std::set<int32_t> Running;
};

// Judges by type alone: a team counts when some AI trigger names its type as either of its two
// team types. Which trigger really formed the team is not known here.
bool Made_By_AI_Trigger(const TeamClass& team)
{
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        const AITriggerTypeClass* const trigger = AITriggerTypes[i];
        if (team.Type != nullptr && (trigger->TeamType1 == team.Type || trigger->TeamType2 == team.Type)) {
            return true;
        }
    }
    return false;
}

// Adds what can be seen now to the tallies. Play calls it before the first frame and after each
// later one, because teams and yards may be gone by the time the summary is written.
void Note_Frame(std::map<int32_t, HouseTally>& tallies)
{
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        const HouseClass* const owner = building->Owner_House();
        if (owner != nullptr && building->IsActive && !building->InLimbo && building->Type != nullptr &&
            building->Type->ConstructionYard) {
            tallies[owner->ID].Yard = true;
        }
    }
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        TeamClass* const team = Teams[i];
        if (team->House == nullptr || !Made_By_AI_Trigger(*team)) {
            continue;
        }
        HouseTally& tally = tallies[team->House->ID];
        tally.Teams.insert(team->Fetch_ID());
        // A negative line means the script has not started, so the team is counted as seen but not
        // as running.
        if (team->Script != nullptr && team->Script->CurrentLine >= 0) {
            tally.Running.insert(team->Fetch_ID());
        }
    }
}

// One line a house: its kind, whether it still plays, a construction yard
// ever seen, its plan's first six nodes (type, '+' when built), what it
// harvested and built, its AI trigger teams and its present supers, then
// what the watch saw of it.
std::string Summary_Text(const std::map<int32_t, HouseTally>& tallies, const SkirmishWatch& watch,
                         const std::string& ends)
{
    std::string text;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass& house = *Houses[i];
        // A house nothing was noted for has no entry; it is reported with an empty tally instead
        // of being left out.
        const auto found = tallies.find(house.ID);
        const HouseTally tally = found == tallies.end() ? HouseTally() : found->second;
        std::string nodes;
        for (int32_t n = 0; n < std::min(house.Base.Nodes.Count(), int32_t(6)); ++n) {
            // A node's type may be no valid index into the registry; such a node is printed as "?"
            // rather than looked up.
            const BuildingTypeClass* const type = (house.Base.Nodes[n].Type >= 0 && house.Base.Nodes[n].Type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[house.Base.Nodes[n].Type] : nullptr);
            // Two nodes A and B of which only A stands give "A+,B-".
            nodes += std::string(nodes.empty() ? "" : ",") + (type != nullptr ? type->IniName : "?") +
                     (house.Base.Is_Node_Built(n) ? "+" : "-");
        }
        int32_t supers = 0;
        for (int32_t s = 0; s < house.Supers.Count(); ++s) {
            supers += house.Supers[s] != nullptr && house.Supers[s]->IsPresent ? 1 : 0;
        }
        // The local house is tested first, so it is reported as "local" even after it has been
        // handed to the computer.
        text += "house " + std::to_string(i) + " " + house.IniName + " " +
                (&house == PlayerPtr ? "local" : house.IsHuman ? "human" : "computer") + " " +
                (house.IsDefeated ? "defeated" : "playing") + " yard " + (tally.Yard ? "1" : "0") + " nodes " +
                (nodes.empty() ? "-" : nodes) + " harvested " + std::to_string(house.HarvestedTally) +
                " vehicles " + std::to_string(house.UnitsBuilt.Total()) + " infantry " +
                std::to_string(house.InfantryBuilt.Total()) + " teams " + std::to_string(tally.Teams.size()) +
                " running " + std::to_string(tally.Running.size()) + " supers " + std::to_string(supers) +
                watch.House_Text(house) + "\n";
    }
    return text + ends;
}

// Save_Game and Load_Game take a name in the save folder: the file's own
// folder for the call.
template <class Call>
bool In_Save_Folder(const std::string& file, Call call)
{
    // Made absolute first, because a bare file name has an empty parent path and would give no
    // folder to set.
    const std::filesystem::path path = std::filesystem::absolute(file);
    const std::string before = Save_Folder();
    Set_Save_Folder(path.parent_path().string());
    const bool done = call(path.filename().string());
    // The old folder is put back whether or not the call succeeded.
    Set_Save_Folder(before);
    return done;
}

// The two output paths of a single run, with its suffix such as ".1" or ".load" already added.
struct RunFiles {
    std::string Trail;
    std::string Summary;
};

// Frames until GameFrame is the last: a trail line a Main_Loop call, an end
// line (trail and summary) for a call that ends the game, whose flags are
// then cleared so that the houses left play on.
int Play(TestWorld& world, const SkirmishOptions& options, bool save, std::string& trail, std::string& ends)
{
    std::map<int32_t, HouseTally> tallies;
    // Taken before any frame is run, so that a yard lost in the very first frame is still
    // recorded.
    Note_Frame(tallies);
    SkirmishWatch watch;
    watch.Sample();
    int32_t still = 0;
    bool saved = false;
    // The limit is a frame number, not a count of calls: a game loaded at frame 300 with --frames
    // 500 plays only the 200 that remain.
    while (GameFrame < options.Frames) {
        if (!GameActive) {
            return Fail("the game ended on frame " + std::to_string(GameFrame), STOPPED);
        }
        const int32_t before = GameFrame;
        world.Frame(1);
        // The columns are the frame reached, its CRC and the two state digests, all read after the
        // call. They are written before the checks below, so the trail also holds the frame on
        // which a run stops.
        trail += std::to_string(GameFrame) + " " + Hex8(GameCRC) + " " + Hex8(world.State_Digest()) + " " +
                 Hex8(world.State_Digest(false)) + "\n";
        // The end line is composed before the flags are cleared, since it reads them; if both are
        // set it says "wins".
        if (PlayerWins || PlayerLoses) {
            const std::string end =
                "end " + std::to_string(GameFrame) + " " + (PlayerWins ? "wins" : "loses") + "\n";
            trail += end;
            ends += end;
            PlayerWins = false;
            PlayerLoses = false;
            if (PlayerPtr != nullptr) {
                PlayerPtr->IsToLose = false;
            }
            still = 0;
        } else if (GameFrame == before && ++still > MAX_STILL_CALLS) {
            return Fail("frame " + std::to_string(GameFrame) + " does not advance", STOPPED);
        }
        // Noted before the search for a winner, so the deciding frame is part of the summary.
        Note_Frame(tallies);
        watch.Note_Frame();
        if (const std::string winner = SkirmishWatch::Winner(); !winner.empty()) {
            trail += "end " + std::to_string(GameFrame) + " winner " + winner + "\n";
            ends += "winner " + winner + " at " + std::to_string(GameFrame) + "\n";
            // A win ends the run, so a save still due could never be made, and that is an error.
            // The summary is composed first because the caller writes both files even for a failed
            // run.
            if (save && !saved) {
                ends = Summary_Text(tallies, watch, ends);
                return Fail("the game was won on frame " + std::to_string(GameFrame) + ", before --save-at " +
                                std::to_string(options.SaveAt) + ": nothing was saved",
                            STOPPED);
            }
            break;
        }
        // Saving comes after the frame's trail line, so the digests on that line describe the
        // state that is saved, and the first line of a loaded run can be compared with them. The
        // flag prevents a second save if a later call leaves the frame number unchanged.
        if (save && !saved && GameFrame == options.SaveAt) {
            // Saving needs a tactical map to exist here, as loading does in Run_Loaded, so one is
            // made if the run has none.
            if (TacticalMap == nullptr) {
                TacticalMap = new Tactical();
            }
            if (!In_Save_Folder(options.Save, [](const std::string& name) {
                    return Save_Game(name.c_str(), u"Soak skirmish");
                })) {
                return Fail("cannot save into " + options.Save, STOPPED);
            }
            saved = true;
        }
        // Tested after the save, so with both options at frame 100 the save is made before the
        // dump ends the run. The summary is still written and the status is DONE.
        if (GameFrame == options.PrintFrame) {
            const std::string dump = Sync_Dump_Text(nullptr);
            std::fwrite(dump.data(), 1, dump.size(), stdout);
            break;
        }
    }
    // Takes a closing sample when the run stops between two multiples of the period, so the
    // summary covers the last frames.
    if (GameFrame % SkirmishWatch::COUNT_PERIOD != 0) {
        watch.Sample();
    }
    // Until here the string held only the end lines; now it becomes the full summary, with the
    // house lines placed before them.
    ends = Summary_Text(tallies, watch, ends);
    return DONE;
}

// --local computer: no computer sides with another, and the local house is
// the computer's from the start, set up as a computer player's house is.
void Hand_Local_To_Computer(bool started)
{
    // Applies to live and loaded runs alike, whereas the conversion below is for a fresh start
    // only: a loaded house was already converted when it was saved.
    Rules->Paranoid = false;
    if (started && PlayerPtr != nullptr && PlayerPtr->Is_Human_Control()) {
        PlayerPtr->Make_Computer_Player();
        Start_Computer_Player(*PlayerPtr);
    }
}

// Closes the play that the caller opened with Begin_Play and writes both files, also when the run
// failed, so that its trail can be studied. A file that cannot be written replaces the run's own
// status.
int Finish(int status, const std::string& trail, const std::string& summary, const RunFiles& files)
{
    Session.End_Play();
    std::string error;
    if (!ToolFile::Write(files.Trail, trail, error) || !ToolFile::Write(files.Summary, summary, error)) {
        return Fail(error, BAD_INPUT);
    }
    return status;
}

// The world's start points: its waypoints 0, 1, ... up to the first it
// lacks, eight at most. A house seated past them would start wherever the
// map has room, far from any field.
int32_t Start_Points()
{
    // Waypoints 0, 1 and 3 give 2: the gap ends the count.
    int32_t count = 0;
    while (count < 8 && Scen->Is_Valid_Waypoint(count)) {
        ++count;
    }
    return count;
}

// Plays one game from the start. A world that does not start, or has too few start points, returns
// before Begin_Play and leaves no output files; after that, Finish is reached whatever Play
// returns.
int Run_Live(const SkirmishOptions& options, bool save, const RunFiles& files)
{
    // The extra house is the local one. Options and seed are passed in as a callback so that they
    // take part in the start itself instead of following it.
    TestWorld world = TestWorld::Start_Skirmish(options.World, options.Computers + 1, [&options] {
        Set_Session_Options(options);
        Scen->RandomNumber = R250RandomClass(options.Seed);
    });
    if (!world.Loaded()) {
        return Fail("world " + options.World + " not started: " + world.Error(), NO_WORLD);
    }
    const int32_t houses = options.Computers + 1;
    // Start points are read from the loaded scenario, so this cannot be checked with the options.
    // With --computers 3 the world needs four.
    if (Start_Points() < houses) {
        return Fail("world " + options.World + " has " + std::to_string(Start_Points()) + " start points for " +
                        std::to_string(houses) + " houses",
                    BAD_INPUT);
    }
    // Done before Play, so no frame runs with the local house idle.
    if (options.LocalComputer) {
        Hand_Local_To_Computer(true);
    }
    Session.Begin_Play();
    std::string trail;
    std::string summary;
    const int status = Play(world, options, save, trail, summary);
    return Finish(status, trail, summary, files);
}

// Continues a saved game: the standard world is loaded first, then the session is set up, and the
// save is read over both. The order matters because the options look up the loaded scenario.
int Run_Loaded(const SkirmishOptions& options, const RunFiles& files)
{
    // The save reader copies a pipe or a device into memory to the end.
    std::string error;
    if (!ToolFile::Regular_File(options.Load, error)) {
        return Fail(error, BAD_INPUT);
    }
    TestWorld world(options.World);
    if (!world.Loaded()) {
        return Fail("world " + options.World + " not loaded: " + world.Error(), NO_WORLD);
    }
    world.Session_Setup(GAME_SKIRMISH, 1, 1, options.Computers);
    Set_Session_Options(options);
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    if (!In_Save_Folder(options.Load, [](const std::string& name) { return Load_Game(name.c_str()); })) {
        return Fail("cannot load " + options.Load, STOPPED);
    }
    // The save holds the houses as they were handed over.
    if (options.LocalComputer) {
        Hand_Local_To_Computer(false);
    }
    Session.Begin_Play();
    // The loaded state before any frame: no frame's CRC yet.
    std::string trail = std::to_string(GameFrame) + " " + Hex8(0) + " " + Hex8(world.State_Digest()) + " " +
                        Hex8(world.State_Digest(false)) + "\n";
    std::string summary;
    // A loaded run is never asked to save, even when --save was given for the live runs.
    const int status = Play(world, options, false, trail, summary);
    return Finish(status, trail, summary, files);
}

// "2,0,1" gives three values in the order of the computer slots. One bad item fails the whole
// list, and the items read before it stay in out.
bool Parse_Difficulties(const std::string& text, std::vector<int32_t>& out)
{
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        int64_t value = 0;
        if (!ToolFile::Parse_Number(text.substr(start, comma - start), 0, 2, value)) {
            return false;
        }
        out.push_back(int32_t(value));
        start = comma + 1;
    }
    return true;
}

}  // namespace

bool Parse_Skirmish_Options(int argc, char** argv, SkirmishOptions& options, std::string& error)
{
    options = SkirmishOptions();
    std::map<std::string, bool> seen;
    static const std::set<std::string> known = {"--world",  "--computers", "--difficulty", "--seed",
                                                "--frames", "--repeat",    "--save-at",    "--save",
                                                "--load",   "--trail",     "--summary",    "--print-frame",
                                                "--local"};
    std::string difficulties;
    // Entry 0 is the program and entry 1 the mode, so the options begin at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // Help takes no value and does not end the parsing: an unknown or repeated option after it
        // is still refused.
        if (name == "--help") {
            options.Help = true;
            continue;
        }
        if (known.count(name) == 0) {
            error = "unknown option " + name;
            return false;
        }
        // Looking the name up creates a false entry on first sight, so the test fails only the
        // second time.
        if (seen[name]) {
            error = name + " given twice";
            return false;
        }
        seen[name] = true;
        if (i + 1 >= argc) {
            error = name + " wants a value";
            return false;
        }
        // Whatever follows is taken as the value, even text that looks like another option.
        const std::string value = argv[++i];
        int64_t number = 0;
        // Binds the current name and value, so each branch states only its limits; the result
        // arrives in number and the message in error.
        const auto numeric = [&](int64_t low, int64_t high) {
            return Parse_Option_Number(name, value, low, high, number, error);
        };
        if (name == "--world") {
            options.World = value;
        } else if (name == "--computers") {
            if (!numeric(1, MAX_COMPUTERS)) return false;
            options.Computers = int32_t(number);
        } else if (name == "--difficulty") {
            difficulties = value;
            if (!Parse_Difficulties(value, options.Difficulties)) {
                error = "--difficulty '" + value + "' is not a list of 0..2";
                return false;
            }
        } else if (name == "--seed") {
            // The upper limit does not fit a signed 32-bit number, which is why numbers are parsed
            // as 64-bit ones.
            if (!numeric(0, UINT32_MAX)) return false;
            options.Seed = uint32_t(number);
        } else if (name == "--frames") {
            if (!numeric(1, MAX_FRAMES)) return false;
            options.Frames = int32_t(number);
        } else if (name == "--repeat") {
            // Zero is allowed here and means no live run; the checks below then insist on --load.
            if (!numeric(0, MAX_REPEAT)) return false;
            options.Repeat = int32_t(number);
        } else if (name == "--save-at") {
            if (!numeric(1, MAX_FRAMES)) return false;
            options.SaveAt = int32_t(number);
        } else if (name == "--local") {
            if (value != "idle" && value != "computer") {
                error = "--local '" + value + "' is not idle or computer";
                return false;
            }
            options.LocalComputer = value == "computer";
        } else if (name == "--save") {
            options.Save = value;
        } else if (name == "--load") {
            options.Load = value;
        } else if (name == "--trail") {
            options.Trail = value;
        } else if (name == "--summary") {
            options.Summary = value;
        } else if (name == "--print-frame") {
            if (!numeric(0, MAX_FRAMES)) return false;
            options.PrintFrame = int32_t(number);
        }
    }
    // Leaves before the checks for required options, so --help works alone.
    if (options.Help) {
        return true;
    }
    // Zero stands for "not given" here, which works because the accepted ranges of these two
    // numbers start at 1.
    if (options.World.empty() || options.Computers == 0 || options.Frames == 0 || options.Trail.empty() ||
        options.Summary.empty()) {
        error = "--world, --computers, --frames, --trail and --summary are needed";
        return false;
    }
    if (!difficulties.empty() && int32_t(options.Difficulties.size()) != options.Computers) {
        error = "--difficulty gives " + std::to_string(options.Difficulties.size()) + " values for " +
                std::to_string(options.Computers) + " computers";
        return false;
    }
    // A negative frame stands for "not given". The two sides differ exactly when one option is
    // present without the other.
    if ((options.SaveAt >= 0) != !options.Save.empty()) {
        error = "--save-at and --save go together";
        return false;
    }
    // With --frames 500 the last frame to save at is 499, which leaves a loaded run at least one
    // frame to play. A missing --save-at is negative and passes.
    if (options.SaveAt >= options.Frames) {
        error = "--save-at " + std::to_string(options.SaveAt) + " is not below --frames";
        return false;
    }
    // Only the first live run saves, so without live runs the file would never be made.
    if (!options.Save.empty() && options.Repeat == 0) {
        error = "--save wants a live run";
        return false;
    }
    if (options.Repeat == 0 && options.Load.empty()) {
        error = "--repeat 0 wants --load";
        return false;
    }
    if (options.PrintFrame > options.Frames) {
        error = "--print-frame " + std::to_string(options.PrintFrame) + " is past --frames";
        return false;
    }
    // The run stops at the print frame: a save after it would never be made.
    if (!options.Save.empty() && options.PrintFrame >= 0 && options.PrintFrame < options.SaveAt) {
        error = "--print-frame " + std::to_string(options.PrintFrame) + " comes before --save-at " +
                std::to_string(options.SaveAt) + ": nothing would be saved";
        return false;
    }
    return true;
}

// Runs the live games one after another, then the loaded one, and stops at the first status that
// is not DONE.
int Skirmish_Main(int argc, char** argv)
{
    SkirmishOptions options;
    std::string error;
    // Only the mode itself was given, so the usage is printed as an error; with --help it goes
    // through Print_Soak_Usage instead.
    if (argc == 2) {
        return Fail(USAGE, BAD_INPUT);
    }
    if (!Parse_Skirmish_Options(argc, argv, options, error)) {
        return Fail(error, BAD_INPUT);
    }
    if (options.Help) {
        return Print_Soak_Usage(USAGE);
    }
    if (content::Standard_World(options.World).empty()) {
        return Fail("no standard world is named " + options.World, NO_WORLD);
    }
    Save_FPU_Control_Word();
    // Each repeat has the same options and seed but its own files: --repeat 2 --trail t writes t.1
    // and t.2. Only the first one saves.
    for (int32_t k = 1; k <= options.Repeat; ++k) {
        const std::string suffix = "." + std::to_string(k);
        const int status = Run_Live(options, k == 1 && !options.Save.empty(),
                                    {options.Trail + suffix, options.Summary + suffix});
        if (status != DONE) {
            return status;
        }
    }
    // Loading comes after the live runs, so --save and --load may name the same file: the save
    // just made is then the one played on, into the ".load" files.
    if (!options.Load.empty()) {
        const int status = Run_Loaded(options, {options.Trail + ".load", options.Summary + ".load"});
        if (status != DONE) {
            return status;
        }
    }
    // The frame dump goes to standard output, so a failure to deliver it must show in the status.
    if (!ToolFile::Flush_Standard_Output(error)) {
        return Fail(error, BAD_INPUT);
    }
    return DONE;
}
