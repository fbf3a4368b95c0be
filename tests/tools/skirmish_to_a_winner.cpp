// Computer houses alone play demo4 to its end: the local house played by the
// computer too, each seed run by the soak in two processes at once (every
// seed in parallel). Each game ends with one side standing, and on the way
// every player harvests while it can, no factory sits on a finished product
// and no vehicle stands stuck on its way; the houses' counters match their
// objects; both processes play the same game. WINNER_FRAMES (100000),
// WINNER_COMPUTERS (3) and WINNER_SEEDS ("1,2,3") change the games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "soak_files.h"
#include "world/test_world.h"

namespace {

constexpr long MAX_HOLD = 1000;
constexpr long MAX_STILL = 2000;

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

std::vector<std::string> Seeds()
{
    const char* const text = std::getenv("WINNER_SEEDS");
    return Split(text != nullptr && *text != '\0' ? text : "1,2,3");
}

long Number(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

// What a summary shows against a game played to its end, one line each;
// empty when all holds. The players are the houses named "Computer", the
// local one included; a line's pairs follow its kind and state.
std::vector<std::string> Faults(const std::string& summary)
{
    std::vector<std::string> faults;
    bool winner = false;
    int32_t players = 0;
    for (const std::string& line : Lines(summary)) {
        const std::vector<std::string> w = Words(line);
        winner = winner || (!w.empty() && w[0] == "winner");
        if (w.size() < 5 || w[0] != "house" || w[2] != "Computer") {
            continue;
        }
        ++players;
        std::map<std::string, std::string> value = House_Values(w);
        const std::string house = "house " + w[1] + ": ";
        const std::vector<std::string> windows = Split(value["windows"]);
        std::string idle;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i] == "0*") {
                idle += (idle.empty() ? "" : ",") + std::to_string(i + 1);
            }
        }
        if (!idle.empty()) {
            faults.push_back(house + "harvested nothing in windows " + idle +
                             " with a refinery and resource on the map");
        }
        if (Number(value["hold"]) > MAX_HOLD) {
            faults.push_back(house + "a factory held a finished product " + value["hold"]);
        }
        if (Number(value["still"]) > MAX_STILL) {
            faults.push_back(house + "a vehicle with a destination stood still " + value["still"]);
        }
        if (value["counts"] != "ok") {
            faults.push_back(house + "counters missed the live objects " + value["counts"]);
        }
    }
    if (players < 2) faults.push_back("fewer than two players");
    if (!winner) faults.push_back("no side left alone: the game did not end");
    return faults;
}

struct Game {
    std::string Seed;
    std::string Command[2];
    std::string Trail[2];
    std::string Summary[2];
};

TEST(SkirmishToAWinner, EverySeedPlaysToOneSideStandingAliveAllTheWay)
{
    const int32_t frames = From_Environment("WINNER_FRAMES", 100000);
    const int32_t computers = From_Environment("WINNER_COMPUTERS", 3);
    TempFolder folder;
    std::vector<Game> games;
    for (const std::string& seed : Seeds()) {
        Game game;
        game.Seed = seed;
        for (int p = 0; p < 2; ++p) {
            const std::string name = folder / ("s" + seed + "p" + std::to_string(p));
            game.Command[p] = std::string(SOAK_PROGRAM) + " --skirmish --world demo4 --local computer --computers " +
                              std::to_string(computers) + " --seed " + seed + " --frames " +
                              std::to_string(frames) + " --trail " + name + ".t --summary " + name + ".s";
            game.Trail[p] = name + ".t.1";
            game.Summary[p] = name + ".s.1";
        }
        games.push_back(game);
    }
    std::vector<std::future<std::string>> runs;
    for (const Game& game : games) {
        for (const std::string& command : game.Command) {
            runs.push_back(std::async(std::launch::async, [command] { return Program_Output(command + " 2>&1"); }));
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].get(), "") << games[i / 2].Command[i % 2];
    }

    for (const Game& game : games) {
        SCOPED_TRACE("seed " + game.Seed);
        const std::string summary = Read_Text(game.Summary[0]);
        std::string faults;
        for (const std::string& fault : Faults(summary)) {
            faults += "  " + fault + "\n";
        }
        EXPECT_EQ(faults, "") << "summary:\n" << summary;
        const std::vector<std::string> first = Lines(Read_Text(game.Trail[0]));
        const std::vector<std::string> second = Lines(Read_Text(game.Trail[1]));
        ASSERT_FALSE(first.empty());
        const size_t line = First_Difference(first, second);
        EXPECT_EQ(line, 0u) << "the second process's trail differs at line " << line << ":\n  "
                            << (line <= first.size() ? first[line - 1] : "(none)") << "\n  "
                            << (line <= second.size() ? second[line - 1] : "(none)");
        EXPECT_EQ(Read_Text(game.Summary[1]), summary);
    }
}

}  // namespace
