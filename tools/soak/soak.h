#pragma once
// soak: a standard world played headless, frame by frame, from a script of
// orders or from a recording, with a line of checksums per frame (the
// trail) and a line per house at the end (the summary). Two runs of the
// same script, in one process or in two, or a recording and its play-back,
// must give the same bytes.
//
//   soak --world battle --frames 3000 --seed 7 --orders m1_orders.txt
//        --record a.rec --trail a.trail --summary a.sum
//
// With --skirmish it starts a map as a skirmish of computer houses and a
// local house that gives no orders (or, with --local computer, is played
// by the computer too), and plays it until a frame or until one side is
// left, live (saving once on the way) and from a save:
//
//   soak --skirmish --world demo4 --computers 2 --seed 5 --frames 6000
//        --repeat 2 --save-at 3000 --save p.sav --load p.sav
//        --trail t --summary s      (t.1, t.2, t.load; s.1, s.2, s.load)
//
// With --net it is one machine of a two-player network game (ipx or udp,
// seat 0 the host) played against the peer's soak; each queues only its own
// house's orders, unpaced, on the real clock. The trail carries the peers'
// digest, the summary the resends and stalls:
//
//   soak --net udp --seat 0 --bind 127.0.0.2 --peer 127.0.1.3 --world battle
//        --frames 2000 --orders m1_orders.txt --trail a.trail --summary a.sum
//
// Every mode takes --help.
//
// Exit status: 0 done; 1 bad options or orders (the line named); 2 the
// world did not load; 3 the play-back ended before the last frame; 4 a
// skirmish stopped short (a save or load failed, the game ended); 5 the
// network could not be opened; 6 the network game stopped short.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/mission_type.h"

// A script's target: nothing ("-"), a picture cell ("C:col,row") or a
// vehicle by its place among the world's objects lines ("U:n").
struct SoakTarget {
    enum class Kind : uint8_t { NONE, CELL, UNIT };
    Kind What = Kind::NONE;
    int32_t Col = 0;
    int32_t Row = 0;
    int32_t Unit = -1;
};

// One line of a script: FRAME HOUSE UNIT ORDER [TARGET [DEST]].
struct SoakOrder {
    enum class Kind : uint8_t { MISSION, IDLE, SCATTER };
    int32_t Line = 0;
    int32_t Frame = 0;
    std::string House;
    int32_t Unit = -1;
    Kind What = Kind::MISSION;
    MissionType Mission = MISSION_NONE;
    SoakTarget Target;
    SoakTarget Dest;
};

// The orders of a script for a run of `frames` frames. Blank lines and
// lines starting with '#' are skipped; frames run 0..frames-1 and never
// go back. A MissionType name without its prefix (AREA_GUARD), IDLE or
// SCATTER is an order; IDLE and SCATTER take no target. Houses and vehicles
// are checked once the world is loaded. False, with "line N: why".
bool Parse_Soak_Orders(const std::string& text, int32_t frames, std::vector<SoakOrder>& orders,
                       std::string& error);

struct SoakOptions {
    std::string World;
    int32_t Frames = 0;
    uint32_t Seed = 1;
    std::string Orders;
    std::string Record;
    std::string Play;
    int32_t Repeat = 1;
    // Run k's files carry ".k" once --repeat is given.
    bool Numbered = false;
    std::string Trail;
    std::string Summary;
    // -1: every frame runs.
    int32_t PrintFrame = -1;
    // --help: the usage, and nothing run.
    bool Help = false;
};
// The command line; false, with a message, for anything the usage does not
// allow.
bool Parse_Soak_Options(int argc, char** argv, SoakOptions& options, std::string& error);
// An option's value as a number in low..high; false, with "NAME 'VALUE' is
// not LOW..HIGH", for anything else.
bool Parse_Option_Number(const std::string& name, const std::string& value, int64_t low, int64_t high,
                         int64_t& number, std::string& error);

struct SkirmishOptions {
    std::string World;
    int32_t Computers = 0;
    // One per computer house, 0 hard .. 2 easy; empty: all 1.
    std::vector<int32_t> Difficulties;
    uint32_t Seed = 1;
    int32_t Frames = 0;
    // Live runs; 0 only with --load.
    int32_t Repeat = 1;
    // The first live run saves into Save once GameFrame reaches SaveAt.
    int32_t SaveAt = -1;
    std::string Save;
    std::string Load;
    // Run k's files carry ".k", the loaded run's ".load".
    std::string Trail;
    std::string Summary;
    // -1: every frame runs.
    int32_t PrintFrame = -1;
    // --local computer: the local house is played by the computer and no
    // computer sides with another; idle (the default): it gives no orders.
    bool LocalComputer = false;
    // --help: the usage, and nothing run.
    bool Help = false;
};
// The command line after "--skirmish"; false, with a message, for anything
// the usage does not allow.
bool Parse_Skirmish_Options(int argc, char** argv, SkirmishOptions& options, std::string& error);

// Prints a mode's usage on the standard output: 0, or 1 with the line that
// says the output was lost.
int Print_Soak_Usage(const char* usage);

// soak --skirmish ...: argv[1] is "--skirmish".
int Skirmish_Main(int argc, char** argv);

// The headless main window a network soak's transport posts its socket
// events to; false when none could be made.
bool Open_Headless_Window();

int Soak_Main(int argc, char** argv);
