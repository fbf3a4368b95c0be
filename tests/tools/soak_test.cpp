/*
 * Checks the soak from three sides: as a separate program whose runs must repeat byte for byte,
 * through Soak_Main called inside the test process, and through its order and option parsers and
 * the skirmish watch called directly. The runs leave trails, summaries and recordings in a
 * temporary folder, and the tests read them back as text and compare them. File names are reused
 * by reruns and by later turns of a loop, so results have to be read before the next run starts.
 * In-process runs that use relative names depend on the working folder being the temporary one.
 */
#include "soak.h"
#include "skirmish_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "io/temp_folder.h"
#include "soak_files.h"
#include "tool_run.h"
#include "world/test_world.h"

namespace {

// What the summary says of each house: start, end, min_col, max_col.
std::map<std::string, std::vector<int>> Houses_Of(const std::string& summary)
{
    // A line such as "house Azure start 8 end 5 min_col 3 max_col 27" gives Azure the values 8, 5,
    // 3, 27. On any other line a label differs or stays empty after a failed read, and the line is
    // passed over. A name met twice keeps its last values.
    std::map<std::string, std::vector<int>> houses;
    for (const std::string& line : Lines(summary)) {
        std::istringstream in(line);
        std::string word, name, start, end, min_col, max_col;
        std::vector<int> values(4);
        in >> word >> name >> start >> values[0] >> end >> values[1] >> min_col >> values[2] >> max_col >> values[3];
        if (word == "house" && start == "start" && end == "end" && min_col == "min_col" && max_col == "max_col") {
            houses[name] = values;
        }
    }
    return houses;
}

// One played run and where its results lie. Runs of one process share a Command and differ in
// their files: with --repeat 2 the names given end in .1 and .2, while a single run without
// --repeat writes the plain name.
struct SoakRun {
    std::string Name;
    // Kept whole so that a run can be repeated with --print-frame added at the end; the repeat
    // writes to the same output names.
    std::string Command;
    std::string Trail;
    std::string Summary;
};

// Seed 7, 3,000 frames of the battle world from the milestone script:
// played live twice in one process and once in another, and the first live
// run's recording played back in a third. Every run must give the same
// trail, recording and summary, and the battle must have been one.
TEST(Soak, TheBattleReplaysTheSameLiveInOneProcessInAnotherAndFromItsRecording)
{
    TempFolder folder;
    const std::string base = std::string(SOAK_PROGRAM) + " --world battle --frames 3000 --seed 7 ";
    const std::string orders = std::string("--orders ") + SOAK_ORDERS + " ";
    const std::string a = base + orders + "--repeat 2 --record " + (folder / "a.rec") + " --trail " +
                          (folder / "a.trail") + " --summary " + (folder / "a.sum");
    const std::string b = base + orders + "--record " + (folder / "b.rec") + " --trail " + (folder / "b.trail") +
                          " --summary " + (folder / "b.sum");
    // The play-back gets no --orders, which --play refuses, so what the houses did has to come
    // from the recording alone. It reads a.rec.1, so the loop below must run a before c.
    const std::string c = base + "--play " + (folder / "a.rec.1") + " --trail " + (folder / "c.trail") +
                          " --summary " + (folder / "c.sum");
    for (const std::string& command : {a, b, c}) {
        // Standard error is folded into the output, so an empty string means that the run had
        // nothing to complain of. Stopping here avoids comparing files that were never written.
        ASSERT_EQ(Program_Output(command + " 2>&1"), "") << command;
    }

    const std::vector<SoakRun> runs = {{"A run 1", a, folder / "a.trail.1", folder / "a.sum.1"},
                                   {"A run 2", a, folder / "a.trail.2", folder / "a.sum.2"},
                                   {"B", b, folder / "b.trail", folder / "b.sum"},
                                   {"C (play-back)", c, folder / "c.trail", folder / "c.sum"}};
    // Read before a mismatch's reruns write over them.
    const std::string recording = Read_Text(folder / "a.rec.1");
    // Read_Text gives an empty string for a file it cannot open, so without this check missing
    // recordings would compare as equal.
    EXPECT_FALSE(recording.empty());
    for (const char* other : {"a.rec.2", "b.rec"}) {
        const std::string bytes = Read_Text(folder / other);
        // The form with both ends stops at the end of the shorter file. The offset counts from 0:
        // "abc" against "abd" gives 2, and "ab" against "abc" gives 2 as well, the shorter length.
        const size_t at = std::mismatch(bytes.begin(), bytes.end(), recording.begin(), recording.end()).first -
                          bytes.begin();
        EXPECT_TRUE(bytes == recording) << other << " differs from a.rec.1 from byte " << at;
    }
    const std::string summary = Read_Text(runs[0].Summary);
    for (const SoakRun& run : runs) {
        EXPECT_EQ(Read_Text(run.Summary), summary) << run.Name;
    }
    // All four trails are in memory before the first comparison, because a mismatch reruns
    // commands that write over the trail files, those of runs still to be compared among them.
    std::vector<std::vector<std::string>> trails;
    for (const SoakRun& run : runs) {
        trails.push_back(Lines(Read_Text(run.Trail)));
    }
    const std::vector<std::string>& first = trails[0];
    EXPECT_EQ(first.size(), 3000u);
    for (size_t i = 1; i < runs.size(); ++i) {
        // The result counts lines from 1 and gives 0 for equal trails; a trail that is merely
        // shorter differs at its first missing line.
        const size_t line = First_Difference(first, trails[i]);
        if (line == 0) {
            continue;
        }
        // Each trail line is a frame: both runs stop there with their dumps.
        const std::string frame = " --print-frame " + std::to_string(line - 1);
        ADD_FAILURE() << runs[i].Name << "'s trail differs from " << runs[0].Name << "'s at line " << line << "\n"
                      << runs[0].Name << " at frame " << line - 1 << ":\n"
                      << Program_Output(runs[0].Command + frame + " 2>&1") << "\n"
                      << runs[i].Name << " at frame " << line - 1 << ":\n"
                      << Program_Output(runs[i].Command + frame + " 2>&1");
    }

    const auto houses = Houses_Of(summary);
    // Both names must be there before the calls of at() below, which throw for a missing key.
    ASSERT_TRUE(houses.count("Azure") == 1 && houses.count("Crimson") == 1) << summary;
    int lost = 0;
    for (const char* name : {"Azure", "Crimson"}) {
        const std::vector<int>& house = houses.at(name);
        EXPECT_EQ(house[0], 8) << name;
        // Start less end, summed over both houses: 8 to 8 for one and 8 to 3 for the other make 5
        // lost.
        lost += house[0] - house[1];
    }
    // A battle was fought: vehicles were lost (the side that strikes first
    // may lose none).
    EXPECT_GE(lost, 1) << "no vehicle was lost";
    // Index 3 is max_col and index 2 is min_col. The houses advance in opposite directions, so
    // Azure is judged by the highest column it reached and Crimson by the lowest.
    EXPECT_GE(houses.at("Azure")[3], 25) << "Azure never crossed the river";
    EXPECT_LE(houses.at("Crimson")[2], 21) << "Crimson never crossed the river";
}

TEST(SoakOrders, ReadsEachFormOfOrder)
{
    // Seven lines hold five orders, since the comment and the blank line give none. The others try
    // a carriage return before the line end, leading spaces, a target or destination left out, and
    // "-" standing for none.
    const std::string text =
        "# a comment\n"
        "\n"
        "0 Azure 3 AREA_GUARD\r\n"
        "0 Crimson 9 ATTACK_MOVE - C:30,12\n"
        "  7 Azure 0 ATTACK U:12 -\n"
        "7 Azure 1 IDLE -\n"
        "9 Crimson 8 SCATTER\n";
    std::vector<SoakOrder> orders;
    std::string error;
    // The 10 is the number of frames in the run, so orders may name frames 0 to 9.
    ASSERT_TRUE(Parse_Soak_Orders(text, 10, orders, error)) << error;
    ASSERT_EQ(orders.size(), 5u);
    // Line counts comments and blank lines too, so an error found later, when the world is known,
    // can still point into the file as written.
    EXPECT_EQ(orders[0].Line, 3);
    EXPECT_EQ(orders[0].Mission, MISSION_AREA_GUARD);
    EXPECT_EQ(orders[0].Target.What, SoakTarget::Kind::NONE);
    EXPECT_EQ(orders[1].House, "Crimson");
    EXPECT_EQ(orders[1].Unit, 9);
    EXPECT_EQ(orders[1].Mission, MISSION_ATTACK_MOVE);
    // The "-" fills the target's place, which is how C:30,12 comes to be the destination; without
    // it the cell would be read as the target.
    EXPECT_EQ(orders[1].Dest.What, SoakTarget::Kind::CELL);
    EXPECT_EQ(orders[1].Dest.Col, 30);
    EXPECT_EQ(orders[1].Dest.Row, 12);
    EXPECT_EQ(orders[2].Frame, 7);
    EXPECT_EQ(orders[2].Target.What, SoakTarget::Kind::UNIT);
    EXPECT_EQ(orders[2].Target.Unit, 12);
    // IDLE and SCATTER are kinds of order rather than missions, so they are told by What and not
    // by Mission.
    EXPECT_EQ(orders[3].What, SoakOrder::Kind::IDLE);
    EXPECT_EQ(orders[4].What, SoakOrder::Kind::SCATTER);
}

TEST(SoakOrders, NamesTheLineOfEachBadOrder)
{
    // Each text fails for one reason, and the whole message is compared. Frames may repeat but not
    // go back, order names must match in case and carry no MISSION_ prefix, and the line number is
    // that of the bad order, not of the first.
    const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"0 Azure 0", "line 1: an order is FRAME HOUSE UNIT ORDER [TARGET [DEST]]"},
        {"0 Azure 0 MOVE - - -", "line 1: an order is FRAME HOUSE UNIT ORDER [TARGET [DEST]]"},
        {"# one\n10 Azure 0 MOVE", "line 2: frame '10' is not 0..9"},
        {"-1 Azure 0 MOVE", "line 1: frame '-1' is not 0..9"},
        {"4 Azure 0 MOVE\n3 Azure 0 MOVE", "line 2: frame 3 comes after frame 4"},
        {"0 Azure x MOVE", "line 1: bad vehicle 'x'"},
        {"0 Azure 0 FLY", "line 1: unknown order 'FLY'"},
        {"0 Azure 0 MISSION_MOVE", "line 1: unknown order 'MISSION_MOVE'"},
        {"0 Azure 0 Area_Guard", "line 1: unknown order 'Area_Guard'"},
        {"0 Azure 0 MOVE C:3", "line 1: bad target 'C:3' (-, C:col,row or U:n)"},
        {"0 Azure 0 MOVE - C:3,-1", "line 1: bad target 'C:3,-1' (-, C:col,row or U:n)"},
        {"0 Azure 0 ATTACK U:", "line 1: bad vehicle 'U:'"},
        {"0 Azure 0 IDLE C:1,1", "line 1: IDLE takes no target"},
        {"0 Azure 0 SCATTER - U:2", "line 1: SCATTER takes no target"},
    };
    for (const auto& c : cases) {
        std::vector<SoakOrder> orders;
        std::string error;
        EXPECT_FALSE(Parse_Soak_Orders(c.Text, 10, orders, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
    // The outgoing list holds 128 orders a frame.
    std::string full;
    for (int i = 0; i <= 128; ++i) {
        full += "5 Azure 0 STOP\n";
    }
    std::vector<SoakOrder> orders;
    std::string error;
    EXPECT_FALSE(Parse_Soak_Orders(full, 10, orders, error));
    EXPECT_EQ(error, "line 129: more than 128 orders on frame 5");
}

// Options and orders that the loaded world refuses, and a world that is
// not there: nothing is written.
TEST(Soak, RefusesBadOptionsAndOrdersTheWorldCannotTake)
{
    TempFolder folder;
    // Makes the temporary folder the working one, so the relative names in the options below, such
    // as house.txt and t, belong to it.
    InFolder in(folder.Path.string());
    const auto orders = [&](const char* name, const char* text) {
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before any run reads it.
        std::ofstream(folder / name) << text;
    };
    orders("house.txt", "0 Azure 0 MOVE\n1 Violet 0 MOVE\n");
    orders("theirs.txt", "0 Azure 8 MOVE\n");
    // Crimson may order vehicle 15, so what fails is the target: vehicle 16 does not exist.
    orders("unit.txt", "0 Crimson 15 ATTACK U:16\n");
    orders("cell.txt", "0 Azure 0 MOVE - C:48,3\n");
    orders("frame.txt", "3 Azure 0 MOVE\n");
    // Taken after the order files are made and before any refusal, to be compared with the folder
    // at the end.
    const std::vector<std::string> files = Folder_Names(folder.Path.string());
    // The added options follow a complete set, so repeating one of that set tests "given twice". A
    // bad value for --frames therefore needs its list written out in full, as the zero frames case
    // does.
    const auto run = [](std::vector<std::string> more) {
        std::vector<std::string> words = {"--world", "battle", "--frames", "3", "--trail", "t", "--summary", "s"};
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    Expect_Failures(
        Soak_Main, "soak", folder.Path.string(),
        {
            {"no arguments", {}, 1, "usage: soak --world NAME"},
            {"no trail", {"--world", "battle", "--frames", "3", "--summary", "s"}, 1,
             "--world, --frames, --trail and --summary are needed"},
            {"frames", run({"--frames", "0"}), 1, "--frames given twice"},
            {"zero frames", {"--world", "battle", "--frames", "0", "--trail", "t", "--summary", "s"}, 1,
             "--frames '0' is not 1..1000000"},
            {"seed", run({"--seed", "-4"}), 1, "--seed '-4' is not 0..4294967295"},
            {"print frame", run({"--print-frame", "3"}), 1, "--print-frame 3 is not below --frames"},
            {"play and orders", run({"--play", "x", "--orders", "house.txt"}), 1,
             "--play takes no --record, --orders or --repeat"},
            {"unknown option", run({"--fast", "1"}), 1, "unknown option --fast"},
            {"value missing", run({"--seed"}), 1, "--seed wants a value"},
            {"unknown last option", run({"--fast"}), 1, "unknown option --fast"},
            {"no orders file", run({"--orders", "none.txt"}), 1, "cannot read none.txt"},
            {"orders frame", run({"--orders", "frame.txt"}), 1, "frame.txt: line 1: frame '3' is not 0..2"},
            {"house", run({"--orders", "house.txt"}), 1, "house.txt: line 2: no house Violet"},
            {"another's vehicle", run({"--orders", "theirs.txt"}), 1, "theirs.txt: line 1: vehicle 8 is not Azure's"},
            {"no such vehicle", run({"--orders", "unit.txt"}), 1, "unit.txt: line 1: no vehicle 16"},
            {"cell", run({"--orders", "cell.txt"}), 1, "cell.txt: line 1: cell 48,3 lies outside the picture"},
            {"no recording", run({"--play", "none.rec"}), 1, "cannot read none.rec"},
            {"trail folder", {"--world", "battle", "--frames", "3", "--trail", "no/t", "--summary", "s"}, 1,
             "cannot write no/t"},
            {"world", {"--world", "nowhere", "--frames", "3", "--trail", "t", "--summary", "s"}, 2,
             "no standard world is named nowhere"},
            {"net alone", run({"--net", "udp"}), 1, "--net, --seat, --bind and --peer go together"},
            {"net kind", run({"--net", "tcp", "--seat", "0", "--bind", "127.0.0.2", "--peer", "127.0.0.3"}), 1,
             "--net 'tcp' is not ipx or udp"},
            {"seat", run({"--net", "udp", "--seat", "2", "--bind", "127.0.0.2", "--peer", "127.0.0.3"}), 1,
             "--seat '2' is not 0..1"},
            {"address", run({"--net", "ipx", "--seat", "1", "--bind", "127.0.0", "--peer", "127.0.0.3"}), 1,
             "--bind and --peer are IPv4 addresses"},
            {"net twice", run({"--net", "udp", "--net", "udp"}), 1, "--net given twice"},
            {"net and play",
             run({"--net", "udp", "--seat", "0", "--bind", "127.0.0.2", "--peer", "127.0.0.3", "--play", "x"}), 1,
             "--net takes no --play, --record, --repeat or --print-frame"},
        });
    // A refused run that had opened its trail or summary would show here as an extra t or s.
    EXPECT_EQ(Folder_Names(folder.Path.string()), files);
}

// A recording that cannot be written whole (the disk full) fails the run
// with the reason, and no cut recording is left to play back short; a name
// that is no plain file stays.
TEST(Soak, ARecordingThatCannotBeWrittenFailsAndLeavesNoCutFile)
{
    TempFolder folder;
    const std::vector<std::string> run = {"--world", "tiny", "--frames", "40", "--trail", "t", "--summary", "s"};
    const auto recording = [&run](const char* name) {
        std::vector<std::string> words = run;
        words.insert(words.end(), {"--record", name});
        return words;
    };
    // The world's files are made once a process, here, before any limit.
    {
        // Ends with this block, so the working folder is put back before the failing runs, which
        // are handed the folder by path.
        InFolder in(folder.Path.string());
        const ToolRun whole = Run_Tool(Soak_Main, "soak", recording("whole.rec"));
        ASSERT_EQ(whole.Status, 0) << whole.Err;
        // Shows that a complete recording is longer than the 256 bytes allowed below; otherwise
        // the limit might never be met and the cut case would prove nothing.
        ASSERT_GT(std::filesystem::file_size(folder / "whole.rec"), 256u);
        std::filesystem::remove(folder / "whole.rec");
    }
    ToolFailure cut{"cut recording", recording("cut.rec"), 1, "cannot write cut.rec: File too large"};
    cut.FileLimit = 256;
    // On Linux /dev/full refuses writes with "No space left on device", which gives a full disk
    // without filling one. It is also the name that is no plain file.
    Expect_Failures(Soak_Main, "soak", folder.Path.string(),
                    {cut, {"full recording", recording("/dev/full"), 1,
                           "cannot write /dev/full: No space left on device"}});
}

// A recording that runs out before the last frame, whole or cut inside a
// record, ends the play-back with status 3 on the frame that found it short.
TEST(Soak, PlayBackThatRunsOutEndsWithStatusThree)
{
    TempFolder folder;
    InFolder in(folder.Path.string());
    std::ofstream("orders.txt") << "0 Azure 0 MOVE - C:27,21\n3 Crimson 8 AREA_GUARD\n";
    const ToolRun live = Run_Tool(Soak_Main, "soak",
                                  {"--world", "battle", "--frames", "5", "--orders", "orders.txt", "--record",
                                   "five.rec", "--trail", "live.trail", "--summary", "live.sum"});
    ASSERT_EQ(live.Status, 0) << live.Err;
    const std::string whole = Read_Text("five.rec");
    // Losing one byte spoils just the last record, so frames 0 to 3 can still be read whole and
    // frame 4 comes up short.
    std::ofstream("cut.rec", std::ios::binary) << whole.substr(0, whole.size() - 1);

    const std::vector<std::string> live_trail = Lines(Read_Text("live.trail"));
    ASSERT_EQ(live_trail.size(), 5u);

    // Same: the trail lines the play-back shares with the live run.
    const struct {
        const char* Recording;
        const char* Frames;
        int Status;
        const char* Error;
        // The frame that finds the recording short still leaves a trail line: asking for 8 frames
        // of five.rec plays 0 to 4, fails on 5 and leaves 6 lines, of which the first 5 match the
        // live run.
        size_t Lines;
        size_t Same;
    } cases[] = {
        {"five.rec", "5", 0, "", 5, 5},
        {"five.rec", "8", 3, "soak: five.rec: the play-back ended on frame 5\n", 6, 5},
        {"cut.rec", "5", 3, "soak: cut.rec: the play-back ended on frame 4\n", 5, 4},
    };
    for (const auto& c : cases) {
        const ToolRun played = Run_Tool(Soak_Main, "soak",
                                        {"--world", "battle", "--frames", c.Frames, "--play", c.Recording, "--trail",
                                         "play.trail", "--summary", "play.sum"});
        EXPECT_EQ(played.Status, c.Status) << c.Recording << " " << c.Frames;
        // The whole error output is compared, prefix and line end included, so the first case must
        // print nothing.
        EXPECT_EQ(played.Err, c.Error);
        const std::vector<std::string> trail = Lines(Read_Text("play.trail"));
        EXPECT_EQ(trail.size(), c.Lines) << c.Recording << " " << c.Frames;
        // The size check above does not stop the test, so the loop also has to stay inside a trail
        // that came out too short.
        for (size_t i = 0; i < c.Same && i < trail.size(); ++i) {
            EXPECT_EQ(trail[i], live_trail[i]) << c.Recording << " " << c.Frames;
        }
    }
}

// --print-frame stops after that frame with the synchronisation dump.
TEST(Soak, PrintFrameStopsThereWithTheDump)
{
    TempFolder folder;
    InFolder in(folder.Path.string());
    const ToolRun run = Run_Tool(Soak_Main, "soak",
                                 {"--world", "battle", "--frames", "10", "--print-frame", "2", "--trail", "t",
                                  "--summary", "s"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> trail = Lines(Read_Text("t"));
    // Frames 0, 1 and 2 were played, the printed one included, which makes three lines although
    // ten frames were asked for. The dump's "Frames: 3" is that same count.
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail[2].rfind("2 ", 0), 0u) << trail[2];
    EXPECT_NE(run.Out.find("Frames: 3"), std::string::npos) << run.Out.substr(0, 400);
    EXPECT_NE(run.Out.find("CRC[2]=" + [&] {
        // Skips "2 " and takes the eight digits of the second column, so "2 0A1B2C3D" gives
        // "0a1b2c3d", the lower case in which the dump is searched. The cast matters because
        // tolower is undefined for a negative char.
        std::string crc = trail[2].substr(2, 8);
        for (char& ch : crc) {
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        }
        return crc;
    }()),
              std::string::npos);
}

// The skirmish's command line: what it takes and each thing it refuses.
TEST(SoakSkirmish, ReadsItsOptionsAndNamesWhatItRefuses)
{
    const auto parse = [](std::vector<std::string> more, SkirmishOptions& options, std::string& error) {
        std::vector<std::string> words = {"soak", "--skirmish", "--world", "demo4", "--computers", "3",
                                          "--frames", "100", "--trail", "t", "--summary", "s"};
        words.insert(words.end(), more.begin(), more.end());
        // The pointers lead into the strings of words, so they are gathered after the last
        // insertion, which could move the strings, and are used before words goes away.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        return Parse_Skirmish_Options(int(argv.size()), argv.data(), options, error);
    };
    // One object serves every call below, so a parse must not keep values from the one before: the
    // second leaves out --difficulty and must end with an empty list, though the first stored
    // three values.
    SkirmishOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--difficulty", "0,2,1", "--seed", "9", "--save-at", "40", "--save", "p", "--load", "p"},
                      options, error))
        << error;
    EXPECT_EQ(options.Computers, 3);
    EXPECT_EQ(options.Difficulties, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(options.Seed, 9u);
    EXPECT_EQ(options.Repeat, 1);
    EXPECT_EQ(options.SaveAt, 40);
    EXPECT_FALSE(options.LocalComputer);
    ASSERT_TRUE(parse({"--repeat", "0", "--load", "p", "--local", "computer"}, options, error)) << error;
    EXPECT_TRUE(options.Difficulties.empty());
    EXPECT_TRUE(options.LocalComputer);
    ASSERT_TRUE(parse({"--local", "idle"}, options, error)) << error;
    EXPECT_FALSE(options.LocalComputer);

    // The base list asks for 3 computers and 100 frames, which decides several cases: two
    // difficulties are one too few, saving at 100 is already too late, and print frame 101 is one
    // past the end.
    const struct {
        std::vector<std::string> More;
        const char* Error;
    } cases[] = {
        {{"--difficulty", "1,1"}, "--difficulty gives 2 values for 3 computers"},
        {{"--difficulty", "1,3,1"}, "--difficulty '1,3,1' is not a list of 0..2"},
        {{"--difficulty", "1,,1"}, "--difficulty '1,,1' is not a list of 0..2"},
        {{"--save-at", "40"}, "--save-at and --save go together"},
        {{"--save", "p"}, "--save-at and --save go together"},
        {{"--save-at", "100", "--save", "p"}, "--save-at 100 is not below --frames"},
        {{"--repeat", "0"}, "--repeat 0 wants --load"},
        {{"--repeat", "0", "--save-at", "4", "--save", "p", "--load", "p"}, "--save wants a live run"},
        {{"--print-frame", "101"}, "--print-frame 101 is past --frames"},
        {{"--computers", "2"}, "--computers given twice"},
        {{"--orders", "o"}, "unknown option --orders"},
        {{"--seed"}, "--seed wants a value"},
        {{"--local", "human"}, "--local 'human' is not idle or computer"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parse(c.More, options, error)) << c.Error;
        EXPECT_EQ(error, c.Error);
    }
    const ToolRun run = Run_Tool(Soak_Main, "soak", {"--skirmish", "--world", "demo4", "--computers", "8",
                                                     "--frames", "3", "--trail", "t", "--summary", "s"});
    EXPECT_EQ(run.Status, 1);
    // Soak_Main puts "soak: " in front and ends the line, while the parser's own error, compared
    // above, is the bare reason.
    EXPECT_EQ(run.Err, "soak: --computers '8' is not 1..7\n");
    // Every house has a start point of its own or the run is refused.
    const ToolRun crowded = Run_Tool(Soak_Main, "soak", {"--skirmish", "--world", "demo2", "--computers", "2",
                                                         "--frames", "3", "--trail", "t", "--summary", "s"});
    EXPECT_EQ(crowded.Status, 1);
    EXPECT_EQ(crowded.Err, "soak: world demo2 has 2 start points for 3 houses\n");
    const ToolRun missing = Run_Tool(Soak_Main, "soak", {"--skirmish", "--world", "demo4", "--frames", "3"});
    EXPECT_EQ(missing.Err, "soak: --world, --computers, --frames, --trail and --summary are needed\n");
}

// A game won before the frame of its save leaves nothing to load: the run
// says so and fails instead of leaving the loads to find no file.
TEST(SoakSkirmish, AGameWonBeforeItsSaveFails)
{
    TempFolder folder;
    const std::string save = folder / "p.sav";
    // Seed 1: the three computers, allied, beat the idle local house near
    // frame 4,240.
    const ToolRun run = Run_Tool(Soak_Main, "soak",
                                 {"--skirmish", "--world", "demo4", "--computers", "3", "--seed", "1", "--frames",
                                  "20000", "--save-at", "10000", "--save", save, "--trail", folder / "t",
                                  "--summary", folder / "s"});
    // Status 4 sets this apart from the 1 of refused options, the 2 of an unknown world and the 3
    // of a recording that ran out.
    EXPECT_EQ(run.Status, 4);
    // The match starts at the comma, so the test does not depend on the exact frame of the
    // victory.
    EXPECT_NE(run.Err.find(", before --save-at 10000: nothing was saved"), std::string::npos) << run.Err;
    // The summary is written even though the run fails, and it names the winner.
    EXPECT_NE(Read_Text(folder / "s.1").find("winner "), std::string::npos);
}

// The skirmish's watch tells a counter that drifted from the objects, and
// names the side left once no enemies remain: alone, or allies together.
TEST(SoakSkirmish, TheWatchTellsDriftingCountersAndTheSideLeft)
{
    TestWorld world = TestWorld::Start_Skirmish("demo4", 3);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    SkirmishWatch watch;
    watch.Sample();
    EXPECT_NE(watch.House_Text(*Houses[1]).find(" counts ok"), std::string::npos) << watch.House_Text(*Houses[1]);
    // Raises the counter with no infantryman behind it, so it no longer agrees with the objects;
    // the two samples that follow must both meet the drift.
    ++Houses[1]->CurInfantry;
    watch.Sample();
    watch.Sample();
    const std::string text = watch.House_Text(*Houses[1]);
    EXPECT_NE(text.find(" counts 2:0:infantry"), std::string::npos) << text;
    // Undoes the change, so the counter agrees with the objects again for the rest of the test.
    --Houses[1]->CurInfantry;

    EXPECT_EQ(SkirmishWatch::Winner(), "");
    // The alliance is made from both sides. It names no winner yet, because house 0 is still in
    // the game and is an enemy of both.
    Houses[2]->Make_Ally(Houses[1], false);
    Houses[1]->Make_Ally(Houses[2], false);
    EXPECT_EQ(SkirmishWatch::Winner(), "");
    Houses[0]->IsDefeated = true;
    EXPECT_EQ(SkirmishWatch::Winner(), "1+2");
    Houses[1]->IsDefeated = true;
    // Noted after the defeat is set, so that the watch can record the frame at which house 1 went
    // out. Winner needs no such call: it is static and follows the houses as they stand.
    watch.Note_Frame();
    EXPECT_EQ(SkirmishWatch::Winner(), "2");
    // The space after the number keeps a longer one from matching: " out 1 " is not found in " out
    // 12 ".
    EXPECT_NE(watch.House_Text(*Houses[1]).find(" out " + std::to_string(GameFrame) + " "), std::string::npos);
}

}  // namespace
