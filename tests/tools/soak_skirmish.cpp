// The computer skirmish on demo4, played by the soak in two processes: three
// live runs (the first saving on the way), and the save loaded in each
// process. Frames, the save's frame, the computer houses and the seed come
// from SOAK_FRAMES, SOAK_SAVE_AT, SOAK_COMPUTERS and SOAK_SEED.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "soak_files.h"
#include "world/test_world.h"

namespace {

// The trail's frame lines, end lines left out.
std::vector<std::string> Frame_Lines(const std::vector<std::string>& trail)
{
    std::vector<std::string> frames;
    for (const std::string& line : trail) {
        if (line.rfind("end ", 0) != 0) {
            frames.push_back(line);
        }
    }
    return frames;
}

int32_t Frame_Of(const std::string& line)
{
    return int32_t(std::strtol(line.c_str(), nullptr, 10));
}

// What a summary misses of a played game, one line each; empty when all is
// there. A house line reads "house I NAME KIND STATE yard Y nodes T+,..
// harvested H vehicles V infantry N teams T running R supers S", then the
// pairs of what the watch saw.
std::vector<std::string> Missing_Play(const std::string& summary)
{
    std::vector<std::string> missing;
    int32_t computers = 0;
    bool local = false;
    for (const std::string& line : Lines(summary)) {
        const std::vector<std::string> w = Words(line);
        if (w.size() < 21 || w[0] != "house") {
            continue;
        }
        if (w[3] == "local") {
            local = w[4] == "playing" || w[4] == "defeated";
            continue;
        }
        if (w[3] != "computer" || w[2] != "Computer") {
            continue;
        }
        ++computers;
        std::map<std::string, std::string> value = House_Values(w);
        const std::string house = "house " + w[1] + ": ";
        const auto number = [&](const char* key) { return std::strtol(value[key].c_str(), nullptr, 10); };
        if (value["yard"] != "1") missing.push_back(house + "no construction yard deployed");
        const std::string nodes = "," + value["nodes"] + ",";
        int32_t built = 0;
        for (size_t at = nodes.find("+,"); at != std::string::npos; at = nodes.find("+,", at + 1)) {
            ++built;
        }
        if (built < 6) missing.push_back(house + "of the plan's first six nodes only " + std::to_string(built) + " built: " + value["nodes"]);
        for (const char* type : {"POWER", "REFINERY", "BARRACKS", "FACTORY"}) {
            if (nodes.find("," + std::string(type) + "+,") == std::string::npos) {
                missing.push_back(house + "no " + type + " built among the first six nodes");
            }
        }
        if (number("harvested") <= 0) missing.push_back(house + "harvested nothing");
        if (number("vehicles") <= 0) missing.push_back(house + "produced no vehicle");
        if (number("infantry") <= 0) missing.push_back(house + "produced no infantry");
        if (number("teams") < 2) missing.push_back(house + "made " + value["teams"] + " teams from AI triggers");
        if (number("running") < 1) missing.push_back(house + "no team ran its script");
        if (number("supers") != 0) missing.push_back(house + value["supers"] + " super weapons present");
    }
    if (computers == 0) missing.push_back("no computer house");
    if (!local) missing.push_back("no fate of the local house");
    return missing;
}

struct SoakRun {
    std::string Name;
    std::string Command;
    std::string Trail;
    std::string Summary;
};

// The first line where b's trail differs from a's, and both runs' sync dumps
// at that line's frame.
void Report_Difference(const SoakRun& a, const SoakRun& b)
{
    const std::vector<std::string> x = Lines(Read_Text(a.Trail));
    const std::vector<std::string> y = Lines(Read_Text(b.Trail));
    const size_t line = First_Difference(x, y);
    if (line == 0) {
        return;
    }
    const std::string first = line <= x.size() ? x[line - 1] : "(none)";
    const std::string second = line <= y.size() ? y[line - 1] : "(none)";
    const std::string frame = " --print-frame " + std::to_string(Frame_Of(line <= x.size() ? first : second));
    ADD_FAILURE() << b.Name << "'s trail differs from " << a.Name << "'s at line " << line << ":\n  " << first
                  << "\n  " << second << "\n"
                  << a.Name << ":\n"
                  << Program_Output(a.Command + frame + " 2>&1") << "\n"
                  << b.Name << ":\n"
                  << Program_Output(b.Command + frame + " 2>&1");
}

// The frame a trail must reach: the run's last, or the one whose end line
// left a single side standing.
int32_t Last_Frame(const std::vector<std::string>& trail, int32_t frames)
{
    for (const std::string& line : trail) {
        const std::vector<std::string> words = Words(line);
        if (words.size() >= 3 && words[0] == "end" && words[2] == "winner") {
            return std::stoi(words[1]);
        }
    }
    return frames;
}

TEST(SoakSkirmish, ComputerHousesPlayTheSameLiveAndFromTheSaveInEveryProcess)
{
    const int32_t frames = From_Environment("SOAK_FRAMES", 6000);
    const int32_t save_at = From_Environment("SOAK_SAVE_AT", 3000);
    const int32_t computers = From_Environment("SOAK_COMPUTERS", 2);
    const int32_t seed = From_Environment("SOAK_SEED", 11);
    ASSERT_LT(save_at, frames);
    TempFolder folder;
    const std::string save = folder / "p.sav";
    const std::string base = std::string(SOAK_PROGRAM) + " --skirmish --world demo4 --computers " +
                             std::to_string(computers) + " --seed " + std::to_string(seed) + " --frames " +
                             std::to_string(frames) + " ";
    const std::string first = base + "--repeat 2 --save-at " + std::to_string(save_at) + " --save " + save +
                              " --load " + save + " --trail " + (folder / "a") + " --summary " + (folder / "s");
    const std::string second =
        base + "--repeat 1 --load " + save + " --trail " + (folder / "b") + " --summary " + (folder / "t");
    for (const std::string& command : {first, second}) {
        ASSERT_EQ(Program_Output(command + " 2>&1"), "") << command;
    }
    // The sync dumps rerun a run without its save: the first run's reruns
    // would write over the save the loaded runs read.
    const std::string first_again = base + "--repeat 1 --trail " + (folder / "x") + " --summary " + (folder / "y");
    const std::string load_again = base + "--repeat 0 --load " + save + " --trail " + (folder / "x") + " --summary " +
                                   (folder / "y");
    const std::vector<SoakRun> live = {{"process 1 run 1", first_again, folder / "a.1", folder / "s.1"},
                                   {"process 1 run 2", first_again, folder / "a.2", folder / "s.2"},
                                   {"process 2 run 1", first_again, folder / "b.1", folder / "t.1"}};
    const std::vector<SoakRun> loaded = {{"process 1 load", load_again, folder / "a.load", folder / "s.load"},
                                     {"process 2 load", load_again, folder / "b.load", folder / "t.load"}};

    // (1) Three live trails alike, to the last frame: the run's, or the one
    // that left a single side standing.
    const std::vector<std::string> live_trail = Lines(Read_Text(live[0].Trail));
    const std::vector<std::string> live_frames = Frame_Lines(live_trail);
    ASSERT_FALSE(live_frames.empty());
    const int32_t last = Last_Frame(live_trail, frames);
    ASSERT_GT(last, save_at) << "the game ended before its save";
    EXPECT_EQ(Frame_Of(live_frames.front()), 1);
    EXPECT_EQ(Frame_Of(live_frames.back()), last);
    for (size_t i = 1; i < live.size(); ++i) {
        Report_Difference(live[0], live[i]);
    }
    // (2) Two loaded trails alike, from the save's frame to the last.
    // A load restarts the generator, so the loaded game may end elsewhere.
    const std::vector<std::string> load_trail = Lines(Read_Text(loaded[0].Trail));
    const std::vector<std::string> load_frames = Frame_Lines(load_trail);
    ASSERT_FALSE(load_frames.empty());
    EXPECT_EQ(Frame_Of(load_frames.front()), save_at);
    EXPECT_EQ(Frame_Of(load_frames.back()), Last_Frame(load_trail, frames));
    Report_Difference(loaded[0], loaded[1]);
    // (3) The loaded game is the saved one, but for the generator a load
    // restarts: the last column of the live line of that frame.
    std::string saved_line;
    for (const std::string& line : live_frames) {
        if (Frame_Of(line) == save_at) {
            saved_line = line;
            break;
        }
    }
    ASSERT_FALSE(saved_line.empty()) << "no live line of frame " << save_at;
    const std::vector<std::string> saved = Words(saved_line);
    const std::vector<std::string> loaded_first = Words(load_frames.front());
    ASSERT_EQ(saved.size(), 4u) << saved_line;
    ASSERT_EQ(loaded_first.size(), 4u) << load_frames.front();
    EXPECT_EQ(loaded_first[1], "00000000") << "no frame ran before the loaded state's line";
    EXPECT_EQ(loaded_first[3], saved[3]) << "live: " << saved_line << "\nloaded: " << load_frames.front();

    // (4) What every run played.
    for (const std::vector<SoakRun>* runs : {&live, &loaded}) {
        for (const SoakRun& run : *runs) {
            const std::string summary = Read_Text(run.Summary);
            std::string missing;
            for (const std::string& line : Missing_Play(summary)) {
                missing += "  " + line + "\n";
            }
            EXPECT_EQ(missing, "") << run.Name << "'s summary:\n" << summary;
        }
    }
}

}  // namespace
