/*
 * Runs a scripted game for a number of frames and writes a trail of digests by frame and a summary
 * by house. Soak_Main takes the network options out of the command line, parses the rest and the
 * order script, then calls Run_Net once or Run_Once for each repeat. Both load a TestWorld, match
 * its vehicles to the world's text, let Make_Events turn orders into events and put these on
 * OutList as their frames come up. The game's state is global, so the steps of a run depend on
 * their order. Errors go through Fail, whose status Soak_Main returns.
 */
#include "soak.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <arpa/inet.h>

#include "ai/house.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "foundation/clock.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/peer_digest.h"
#include "game/game_crc.h"
#include "game/main_game.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "graphics/blit/fpu_control.h"
#include "io/file/raw_file.h"
#include "io/file/tool_file_writer.h"
#include "net/session/session.h"
#include "net/transport/ipx_interface.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/udp_interface.h"
#include "app/timer_period.h"
#include "graphics/surface/ddraw_setup.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/target.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

constexpr const char* USAGE =
    "usage: soak --world NAME --frames N [--seed S] [--orders FILE] [--record FILE | --play FILE] "
    "[--repeat K] --trail FILE --summary FILE [--print-frame F] "
    "[--net ipx|udp --seat 0|1 --bind ADDRESS --peer ADDRESS]";
// Upper limits of --frames and --repeat; MAX_FRAMES also bounds the frames in a network run's
// script.
constexpr int64_t MAX_FRAMES = 1000000;
constexpr int64_t MAX_REPEAT = 1000;

// What Soak_Main returns for a soak. After PLAYBACK_SHORT and NET_STOPPED the trail and summary
// are still written, with the frames that ran.
enum Status { DONE = 0, BAD_INPUT = 1, NO_WORLD = 2, PLAYBACK_SHORT = 3, NO_NETWORK = 5, NET_STOPPED = 6 };

// --net: this machine's seat and transport, its address and the peer's.
struct NetOptions {
    bool Ipx = false;
    int32_t Seat = 0;
    uint8_t Bind[4] = {};
    uint8_t Peer[4] = {};
    std::string BindText;
};

std::string Line_Error(int32_t line, const std::string& why)
{
    return "line " + std::to_string(line) + ": " + why;
}

// Reads one target word of the script; "-" leaves the cleared target. Only the form is checked
// here, as no world is loaded yet: Make_Events later tests the cell or vehicle against the world.
bool Parse_Target(const std::string& word, int32_t line, SoakTarget& target, std::string& error)
{
    target = SoakTarget();
    if (word == "-") {
        return true;
    }
    int64_t a = 0;
    int64_t b = 0;
    if (word.rfind("U:", 0) == 0) {
        if (!ToolFile::Parse_Number(word.substr(2), 0, INT32_MAX, a)) {
            error = Line_Error(line, "bad vehicle '" + word + "'");
            return false;
        }
        target.What = SoakTarget::Kind::UNIT;
        target.Unit = int32_t(a);
        return true;
    }
    const size_t comma = word.find(',');
    // With the prefix matched, the comma stands at index 2 or later, so comma - 2 cannot wrap. For
    // "C:12,7" it is at 4, which gives "12" and "7".
    if (word.rfind("C:", 0) == 0 && comma != std::string::npos &&
        ToolFile::Parse_Number(word.substr(2, comma - 2), 0, INT32_MAX, a) &&
        ToolFile::Parse_Number(word.substr(comma + 1), 0, INT32_MAX, b)) {
        target.What = SoakTarget::Kind::CELL;
        target.Col = int32_t(a);
        target.Row = int32_t(b);
        return true;
    }
    error = Line_Error(line, "bad target '" + word + "' (-, C:col,row or U:n)");
    return false;
}

// The script's word for a mission: its enum name without "MISSION_".
MissionType Mission_Of_Word(const std::string& word)
{
    for (int32_t m = 0; m < MISSION_COUNT; ++m) {
        std::string name = Name_From_Mission(MissionType(m));
        for (char& c : name) {
            // Only the game's name is converted, not the script's word: a name "Area Guard" is
            // matched by AREA_GUARD, and a word in lower case finds nothing. The cast is needed
            // because toupper is undefined for negative char values.
            c = c == ' ' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
        }
        if (name == word) {
            return MissionType(m);
        }
    }
    return MISSION_NONE;
}

std::string Hex8(uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof(text), "%08" PRIX32, value);
    return text;
}

// ---- One run ----

// The world's vehicles by their place among its objects lines.
struct Vehicles {
    // Entry i of both lists is the same vehicle, and i is the number a script uses for it.
    std::vector<UnitClass*> List;
    std::vector<std::string> Houses;
};

// Pairs the world's text lines with the loaded vehicles by position alone, so the number of
// vehicles and the owner of each are checked; a mismatch would send orders to the wrong vehicle.
// It has to run before the first frame, while Units still has its loading order.
bool Collect_Vehicles(const std::string& world, Vehicles& vehicles, std::string& error)
{
    content::Walk_World_Lines(content::Standard_World(world), [&](const content::WorldLine& line) {
        // Buildings' lines stand among them too.
        if (line.Block == content::WorldBlock::OBJECTS && !line.Keyword && line.Words.size() >= 2 &&
            UnitTypeClass::From_Name(line.Words[1].c_str()) >= 0) {
            vehicles.Houses.push_back(line.Words[0]);
        }
    });
    // The scenario reader makes them in the order of the lines.
    if (Units.Count() != int32_t(vehicles.Houses.size())) {
        error = "the world has " + std::to_string(vehicles.Houses.size()) + " vehicle lines but " +
                std::to_string(Units.Count()) + " vehicles";
        return false;
    }
    for (int32_t i = 0; i < Units.Count(); ++i) {
        const HouseClass* const owner = Units[i]->Owner_House();
        if (owner == nullptr || vehicles.Houses[size_t(i)] != owner->IniName) {
            error = "vehicle " + std::to_string(i) + " is not " + vehicles.Houses[size_t(i)] + "'s";
            return false;
        }
        vehicles.List.push_back(Units[i]);
    }
    return true;
}

// Each order as the event its line becomes; false, with the line, for a
// house or vehicle the world does not have.
bool Make_Events(const TestWorld& world, const Vehicles& vehicles, const std::vector<SoakOrder>& orders,
                 std::vector<EventClass>& events, std::string& error)
{
    const content::WorldGeometry& g = world.Picture().Geometry;
    // Turns a script target into the game's own form. NONE is valid and leaves out cleared; a
    // failure sets error with the script's line.
    const auto target = [&](const SoakTarget& t, int32_t line, TargetClass& out) {
        out = TargetClass();
        switch (t.What) {
        case SoakTarget::Kind::NONE:
            return true;
        case SoakTarget::Kind::CELL:
            // Only the upper bounds need a test, as the parser takes no number below 0.
            if (t.Col >= g.Columns || t.Row >= g.Rows) {
                error = Line_Error(line, "cell " + std::to_string(t.Col) + "," + std::to_string(t.Row) +
                                             " lies outside the picture");
                return false;
            }
            out.Kind = TargetClass::KIND_CELL;
            out.Value = TargetClass::Pack_Cell(world.At(t.Col, t.Row));
            return true;
        case SoakTarget::Kind::UNIT:
            if (t.Unit >= int32_t(vehicles.List.size())) {
                error = Line_Error(line, "no vehicle " + std::to_string(t.Unit));
                return false;
            }
            out = TargetClass(vehicles.List[size_t(t.Unit)]);
            return true;
        }
        return false;
    };
    for (const SoakOrder& order : orders) {
        const HouseClass* const house = world.House(order.House.c_str());
        if (house == nullptr) {
            error = Line_Error(order.Line, "no house " + order.House);
            return false;
        }
        if (order.Unit >= int32_t(vehicles.List.size())) {
            error = Line_Error(order.Line, "no vehicle " + std::to_string(order.Unit));
            return false;
        }
        // The owner is compared through the world's text, which Collect_Vehicles has matched to
        // the real owners.
        if (vehicles.Houses[size_t(order.Unit)] != house->IniName) {
            error = Line_Error(order.Line, "vehicle " + std::to_string(order.Unit) + " is not " + order.House + "'s");
            return false;
        }
        const TargetClass whom(vehicles.List[size_t(order.Unit)]);
        TargetClass aim;
        TargetClass dest;
        if (!target(order.Target, order.Line, aim) || !target(order.Dest, order.Line, dest)) {
            return false;
        }
        // Stamped with the frame that runs it.
        GameFrame = order.Frame;
        // The constructors get no frame as an argument: the stamp comes from GameFrame, set just
        // above, and the run loops later compare it with their own frame to decide when to queue
        // the event.
        switch (order.What) {
        case SoakOrder::Kind::MISSION:
            events.emplace_back(house->ID, whom, order.Mission, aim, dest, TargetClass());
            break;
        case SoakOrder::Kind::IDLE:
            events.emplace_back(house->ID, EventType::IDLE, whom);
            break;
        case SoakOrder::Kind::SCATTER:
            events.emplace_back(house->ID, EventType::SCATTER, whom);
            break;
        }
    }
    // GameFrame was only borrowed for the stamps, and play has to begin on frame 0, where the run
    // loops start counting. The early returns leave it changed; both callers give up the run in
    // that case.
    GameFrame = 0;
    return true;
}

// What the summary says of a house.
struct HouseTally {
    // Live vehicles before the first frame and after the last one run.
    int32_t Start = 0;
    int32_t End = 0;
    // The lowest and highest picture column a vehicle of the house was seen in; -1 while none has
    // been seen.
    int32_t MinCol = -1;
    int32_t MaxCol = -1;
};

// Vehicles alive per house, by the house's index.
std::map<int32_t, int32_t> Count_Vehicles()
{
    // A house without live vehicles gets no entry, so callers rely on a tally's default of 0.
    // Vehicles in limbo count here, though Note_Columns passes over them.
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        const HouseClass* const owner = Units[i]->Owner_House();
        if (owner != nullptr && Units[i]->IsActive && Units[i]->Strength > 0) {
            ++counts[owner->ID];
        }
    }
    return counts;
}

void Note_Columns(const TestWorld& world, std::map<int32_t, HouseTally>& tallies)
{
    for (int32_t i = 0; i < Units.Count(); ++i) {
        UnitClass* const unit = Units[i];
        const HouseClass* const owner = unit->Owner_House();
        if (owner == nullptr || unit->InLimbo || !unit->IsActive) {
            continue;
        }
        int32_t col = 0;
        int32_t row = 0;
        world.Picture_Of(unit->Get_Cell(), col, row);
        HouseTally& tally = tallies[owner->ID];
        // The starting -1 would win any minimum, so the first column replaces it outright; for the
        // maximum it already lies below the picture's columns. Columns 12 and then 9 give 12/12
        // and then 9/12.
        tally.MinCol = tally.MinCol < 0 ? col : std::min(tally.MinCol, col);
        tally.MaxCol = std::max(tally.MaxCol, col);
    }
}

// The summary's line per house, its vehicles counted now as the end.
std::string House_Lines(std::map<int32_t, HouseTally>& tallies)
{
    // Only houses that still have vehicles are visited, so one that lost them all keeps an end of
    // 0.
    for (const auto& [house, count] : Count_Vehicles()) {
        tallies[house].End = count;
    }
    std::string lines;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        // Indexing adds a default tally for a house that never had a vehicle, and its line then
        // reads start 0 end 0 min_col -1 max_col -1.
        const HouseTally& tally = tallies[Houses[i]->ID];
        lines += std::string("house ") + Houses[i]->IniName + " start " + std::to_string(tally.Start) + " end " +
                 std::to_string(tally.End) + " min_col " + std::to_string(tally.MinCol) + " max_col " +
                 std::to_string(tally.MaxCol) + "\n";
    }
    return lines;
}

// The output names of one run, with the repeat's number already added. An empty Record means
// nothing is recorded.
struct RunFiles {
    std::string Trail;
    std::string Summary;
    std::string Record;
};

// Hands the status back so that a caller can report and return in one statement.
int Fail(const std::string& message, int status)
{
    std::fprintf(stderr, "soak: %s\n", message.c_str());
    return status;
}

// The recording's file: the game writes it unchecked, so the file keeps
// the reason of its first failed write or close for the run to report (a
// play-back's short reads are the play-back's own matter).
class RecordingFile : public RawFileClass {
public:
    RecordingFile()
        : RawFileClass(nullptr)
    {
    }
    void Error(int32_t error, bool, const char*) override
    {
        // Only the first failure is kept, since later ones may just follow from it. An error code
        // of 0 is reported as EIO.
        if (Failure.empty()) {
            Failure = std::strerror(error != 0 ? error : EIO);
        }
    }
    std::string Failure;
};

// Plays the world once from its start and writes the run's files. Each call builds its own
// TestWorld, so a repeat loads the world afresh. The returns on bad input come before
// Start_Game_Play; from there on the code runs through to End_Game_Play.
int Run_Once(const SoakOptions& options, const std::vector<SoakOrder>& orders, const RunFiles& files)
{
    TestWorld world(options.World);
    if (!world.Loaded()) {
        return Fail("world " + options.World + " not loaded: " + world.Error(), NO_WORLD);
    }
    Vehicles vehicles;
    std::string error;
    if (!Collect_Vehicles(options.World, vehicles, error)) {
        return Fail("world " + options.World + " not loaded: " + error, NO_WORLD);
    }
    std::vector<EventClass> events;
    if (!Make_Events(world, vehicles, orders, events, error)) {
        return Fail(options.Orders + ": " + error, BAD_INPUT);
    }

    RecordingFile record;
    // The option parser refuses --play together with --record, so at most one of these two blocks
    // opens the file.
    if (!options.Play.empty()) {
        record.Set_Name(options.Play.c_str());
        if (!record.Open(FILE_READ)) {
            return Fail("cannot read " + options.Play, BAD_INPUT);
        }
    }
    if (!files.Record.empty()) {
        record.Set_Name(files.Record.c_str());
        if (!record.Open(FILE_WRITE)) {
            return Fail("cannot write " + files.Record, BAD_INPUT);
        }
    }
    // The session is given the address of a local object. There is no return between here and the
    // lines that clear RecordFile and the flags, so the pointer does not outlive the file.
    if (record.Is_Open()) {
        Session.RecordFile = &record;
        Session.DebugFlags |= options.Play.empty() ? SessionData::RECORD_ON : SessionData::RECORD_PLAYBACK;
    }

    // Set after the world is loaded and before play starts, so the game's numbers begin from the
    // seed whatever loading has drawn.
    Scen->RandomNumber = R250RandomClass(options.Seed);
    // A game without network executes only these houses' events.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->IsPlayerControl = true;
    }
    // As after a load: no autosave.
    AutosaveDone = true;
    Start_Game_Play();

    // Taken before the first frame, so losses on frame 0 already show as a difference between
    // start and end.
    std::map<int32_t, HouseTally> tallies;
    for (const auto& [house, count] : Count_Vehicles()) {
        tallies[house].Start = count;
    }
    std::string trail;
    std::string summary;
    int status = DONE;
    size_t next = 0;
    for (int32_t frame = 0; frame < options.Frames; ++frame) {
        // One cursor is enough because the parser refuses frames that go backwards and Make_Events
        // keeps the order. The events are queued before the frame runs, so they are there for the
        // frame they are stamped with.
        for (; next < events.size() && events[next].Frame() == frame; ++next) {
            OutList.Add(events[next]);
        }
        world.Frame(1);
        // CRCHistory is indexed as a ring of 256 entries, so frame 300 reads entry 44. It has to
        // be read as the run goes, before a later frame takes the same entry.
        trail += std::to_string(frame) + " " + Hex8(CRCHistory[frame & 255]) + " " + Hex8(world.State_Digest()) + " " +
                 Hex8(world.State_Digest(false)) + "\n";
        Note_Columns(world, tallies);
        // A recording shorter than --frames ends here. The line of this frame is already in the
        // trail, and both output files are still written below.
        if (!GameActive && !options.Play.empty()) {
            status = Fail(options.Play + ": the play-back ended on frame " + std::to_string(frame), PLAYBACK_SHORT);
            break;
        }
        // PrintFrame is negative when it was not asked for and then matches no frame. A match
        // prints the dump and ends the run early with DONE, so the trail stops at this frame.
        if (frame == options.PrintFrame) {
            const std::string dump = Sync_Dump_Text(nullptr);
            std::fwrite(dump.data(), 1, dump.size(), stdout);
            break;
        }
    }
    // Counted before End_Game_Play, so the end numbers are those of the last frame run.
    summary += House_Lines(tallies);

    End_Game_Play();
    // Closing comes before Failure is looked at, because a write error may only show up on close.
    record.Close();
    Session.RecordFile = nullptr;
    Session.DebugFlags &= ~uint32_t(SessionData::RECORD_ON | SessionData::RECORD_PLAYBACK);
    if (!files.Record.empty() && !record.Failure.empty()) {
        // A cut recording would play back short: none is left. Only a
        // plain file goes; a device or pipe given as the name stays.
        std::error_code gone;
        // The error_code argument keeps both filesystem calls from throwing; if the removal fails,
        // the run still reports the write error.
        if (std::filesystem::is_regular_file(files.Record, gone)) {
            std::filesystem::remove(files.Record, gone);
        }
        return Fail("cannot write " + files.Record + ": " + record.Failure, BAD_INPUT);
    }
    // The trail goes first, and if it cannot be written the summary is not tried.
    if (!ToolFile::Write(files.Trail, trail, error) || !ToolFile::Write(files.Summary, summary, error)) {
        return Fail(error, BAD_INPUT);
    }
    return status;
}


// ---- A network game of two machines ----

void Set_Wide(WideChar* to, const std::string& text, size_t size)
{
    // Here size counts characters including the closing zero and must be at least 1. Longer text
    // is cut: a size of 4 turns "Seat0" into "Sea".
    size_t n = 0;
    for (; n + 1 < size && n < text.size(); ++n) {
        to[n] = WideChar(text[n]);
    }
    to[n] = 0;
}

// Plays one seat of a two-machine game. World, script, seed and frame count come from each
// machine's own command line and have to agree, as nothing here sends them across. The transport,
// session, players and connections are set up in that order before Start_Game_Play, and a failure
// on the way closes what was opened.
int Run_Net(const SoakOptions& options, const NetOptions& net, const std::vector<SoakOrder>& orders)
{
    TestWorld world(options.World);
    if (!world.Loaded()) {
        return Fail("world " + options.World + " not loaded: " + world.Error(), NO_WORLD);
    }
    Vehicles vehicles;
    std::string error;
    if (!Collect_Vehicles(options.World, vehicles, error)) {
        return Fail("world " + options.World + " not loaded: " + error, NO_WORLD);
    }
    if (Houses.Count() < 2) {
        return Fail("world " + options.World + " has fewer than two houses", NO_WORLD);
    }
    // The seats are the first two houses on both machines; Soak_Main has limited net.Seat to 0 or
    // 1.
    HouseClass* const seats[2] = {Houses[0], Houses[1]};
    HouseClass* const local = seats[net.Seat];
    // Each machine queues only its own house's orders.
    std::vector<SoakOrder> own;
    for (const SoakOrder& order : orders) {
        if (order.House == local->IniName) {
            own.push_back(order);
        }
    }
    std::vector<EventClass> events;
    // The whole script is turned into events first just to check it, so a bad order for the other
    // seat stops this machine too.
    if (!Make_Events(world, vehicles, orders, events, error)) {
        return Fail(options.Orders + ": " + error, BAD_INPUT);
    }
    // Make_Events appends, so the events of the check have to go before this seat's own are made.
    events.clear();
    if (!Make_Events(world, vehicles, own, events, error)) {
        return Fail(options.Orders + ": " + error, BAD_INPUT);
    }

    if (!Open_Headless_Window()) {
        return Fail("no window for the transport", NO_NETWORK);
    }
    TestHooksType hooks;
    hooks.HasNetBind = true;
    std::copy(net.Bind, net.Bind + 4, hooks.NetBind.begin());
    // The game's end shuts the network down and deletes the transport.
    WinsockInterfaceClass* const transport =
        net.Ipx ? static_cast<WinsockInterfaceClass*>(new IPXInterfaceClass(hooks)) : new UDPInterfaceClass(hooks);
    PacketTransport = transport;
    // The manager is shut down before the transport it works over is deleted, and the pointer is
    // cleared so that no stale transport is left behind.
    const auto close_network = [] {
        IPXManager.Shutdown();
        delete PacketTransport;
        PacketTransport = nullptr;
    };
    Install_Network_Manager_Rows();
    // The same session on both machines: two houses, seat 0 the host; the
    // local player comes first.
    world.Session_Setup(GAME_IPX, 1, 2, 0);
    Session.RouterAllowed = false;
    if (!IPXManager.Init() || !transport->Set_Socket_Async()) {
        close_network();
        return Fail("cannot open the network on " + net.BindText, NO_NETWORK);
    }
    // Both machines bind the same port on their own address.
    uint8_t node[6] = {};
    uint16_t port = 0;
    if (net.Ipx) {
        uint8_t network[4];
        static_cast<IPXInterfaceClass*>(transport)->Get_Network_Card_Address(0, network, node);
        // Bytes 4 and 5 of the card's address are read as the port, high byte first: 0x04 and 0xD2
        // give 1234. With UDP the port stays 0.
        port = uint16_t(node[4] << 8 | node[5]);
    }
    for (int32_t i = 0; i < 2; ++i) {
        // Player 0 is the local one, so on seat 1 the list runs seat 1, seat 0. Names and houses
        // follow the seat and not the list, so both machines give a house the same name.
        const int32_t seat = i == 0 ? net.Seat : 1 - net.Seat;
        NodeNameType& player = *Session.Players[i];
        const std::string name = "Seat" + std::to_string(seat);
        Set_Wide(player.Name, name, sizeof(player.Name) / sizeof(player.Name[0]));
        Set_Wide(seats[seat]->WideUIName, name, sizeof(seats[seat]->WideUIName) / sizeof(seats[seat]->WideUIName[0]));
        player.ID = seats[seat]->ID;
        const uint8_t* const ip = i == 0 ? net.Bind : net.Peer;
        // A node address is the four IP bytes followed by the port, high byte first. The peer's is
        // made with this machine's port, which holds because both use the same one.
        const uint8_t address_node[6] = {ip[0], ip[1], ip[2], ip[3], uint8_t(port >> 8), uint8_t(port)};
        const uint8_t zero[4] = {};
        player.Address = IPXAddressClass(zero, address_node);
    }
    Set_Wide(Session.HostName, "Seat0", sizeof(Session.HostName) / sizeof(Session.HostName[0]));
    Session.HostHouseID = -1;
    world.Set_Player(local);
    // Both seats are human players on both machines, alike.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        // Houses beyond the first two lose both flags. The test does not ask which seat is local,
        // so the result is the same on the two machines.
        const bool seated = Houses[i] == seats[0] || Houses[i] == seats[1];
        Houses[i]->IsHuman = seated;
        Houses[i]->IsPlayerControl = seated;
    }
    // The players' addresses and IDs have to be filled in before this call, which makes the
    // connections to them.
    if (!Session.Create_Connections()) {
        close_network();
        return Fail("the session's connections were not made", NO_NETWORK);
    }

    Scen->RandomNumber = R250RandomClass(options.Seed);
    AutosaveDone = true;
    Start_Game_Play();
    // The real clock, unpaced: each frame runs as soon as the peer allows.
    Set_Clock_Source(nullptr);
    GameInFocus = true;
    // The tally, the event cursor and the queueing before the frame work as in Run_Once.
    std::map<int32_t, HouseTally> tallies;
    for (const auto& [house, count] : Count_Vehicles()) {
        tallies[house].Start = count;
    }
    std::string trail;
    std::string summary;
    int status = DONE;
    size_t next = 0;
    for (int32_t frame = 0; frame < options.Frames; ++frame) {
        for (; next < events.size() && events[next].Frame() == frame; ++next) {
            OutList.Add(events[next]);
        }
        NetFrameCountdownTimer.Start(0);
        Main_Loop();
        // Main_Loop has to advance GameFrame by exactly one: after frame 41 it must be 42. The
        // check comes before the trail line, so the trail ends with the last frame that completed.
        if (!GameActive || GameFrame != frame + 1) {
            status = Fail("the network game stopped on frame " + std::to_string(frame), NET_STOPPED);
            break;
        }
        // Two digests follow the frame number here, where a run on one machine writes three.
        trail += std::to_string(frame) + " " + Hex8(CRCHistory[frame & 255]) + " " + Hex8(Peer_Digest()) + "\n";
        Note_Columns(world, tallies);
    }
    summary += House_Lines(tallies);
    // The figures in Session.Stats are brought up to date before they are summed, and both happen
    // before the game and the network are closed.
    IPXManager.Update_Statistics();
    int32_t resends = 0;
    int32_t stalls = 0;
    for (const SessionData::PlayerStats& stats : Session.Stats) {
        resends += stats.Resends;
        // Both kinds of stall go into the one number the summary shows.
        stalls += stats.FrameSyncStalls + stats.CommandCountStalls;
    }
    summary += "resends " + std::to_string(resends) + " stalls " + std::to_string(stalls) + "\n";
    End_Game_Play();
    close_network();
    if (!ToolFile::Write(options.Trail, trail, error) || !ToolFile::Write(options.Summary, summary, error)) {
        return Fail(error, BAD_INPUT);
    }
    return status;
}

// Takes numeric IPv4 addresses only, not host names. inet_pton stores the bytes in network order
// and memcpy keeps them so, which makes address[0] the first number of the text.
bool Parse_Address(const std::string& text, uint8_t address[4])
{
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) {
        return false;
    }
    std::memcpy(address, &a.s_addr, 4);
    return true;
}

}  // namespace

// Reads the script up to its first error, which names the line; orders then holds the lines before
// it. The frames argument is an exclusive limit, so with 100 the last usable frame is 99. Houses
// and vehicles are only checked later, by Make_Events.
bool Parse_Soak_Orders(const std::string& text, int32_t frames, std::vector<SoakOrder>& orders, std::string& error)
{
    orders.clear();
    std::istringstream in(text);
    std::string raw;
    int32_t number = 0;
    int32_t last_frame = 0;
    std::map<int32_t, int32_t> per_frame;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        std::istringstream words_of(raw);
        std::vector<std::string> words;
        for (std::string word; words_of >> word;) {
            words.push_back(word);
        }
        // A '#' opens a comment only as the start of a line's first word; further along it is read
        // as an ordinary word.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (words.size() < 4 || words.size() > 6) {
            error = Line_Error(number, "an order is FRAME HOUSE UNIT ORDER [TARGET [DEST]]");
            return false;
        }
        SoakOrder order;
        order.Line = number;
        int64_t value = 0;
        if (!ToolFile::Parse_Number(words[0], 0, frames - 1, value)) {
            error = Line_Error(number, "frame '" + words[0] + "' is not 0.." + std::to_string(frames - 1));
            return false;
        }
        order.Frame = int32_t(value);
        // Several orders may share a frame, but none may go back, because the run loops walk the
        // events with a single cursor.
        if (order.Frame < last_frame) {
            error = Line_Error(number, "frame " + words[0] + " comes after frame " + std::to_string(last_frame));
            return false;
        }
        last_frame = order.Frame;
        // A run queues all of a frame's orders before the frame is played, so they must fit into
        // OutList together. Orders of different houses count towards the same limit.
        if (++per_frame[order.Frame] > OutList.SIZE) {
            error = Line_Error(number, "more than " + std::to_string(OutList.SIZE) + " orders on frame " + words[0]);
            return false;
        }
        order.House = words[1];
        if (!ToolFile::Parse_Number(words[2], 0, INT32_MAX, value)) {
            error = Line_Error(number, "bad vehicle '" + words[2] + "'");
            return false;
        }
        order.Unit = int32_t(value);
        if (words[3] == "IDLE" || words[3] == "SCATTER") {
            order.What = words[3] == "IDLE" ? SoakOrder::Kind::IDLE : SoakOrder::Kind::SCATTER;
            // Dashes are let through in the unused places: "SCATTER - -" passes, "SCATTER U:3"
            // does not.
            for (size_t i = 4; i < words.size(); ++i) {
                if (words[i] != "-") {
                    error = Line_Error(number, words[3] + " takes no target");
                    return false;
                }
            }
        } else {
            order.Mission = Mission_Of_Word(words[3]);
            if (order.Mission == MISSION_NONE) {
                error = Line_Error(number, "unknown order '" + words[3] + "'");
                return false;
            }
            // The fifth word is the target and the sixth the destination; whichever is left out
            // keeps its default.
            if ((words.size() > 4 && !Parse_Target(words[4], number, order.Target, error)) ||
                (words.size() > 5 && !Parse_Target(words[5], number, order.Dest, error))) {
                return false;
            }
        }
        orders.push_back(order);
    }
    return true;
}

// Wraps the number parser to name the option and its range: a --seat of 2 gives "--seat '2' is not
// 0..1".
bool Parse_Option_Number(const std::string& name, const std::string& value, int64_t low, int64_t high,
                         int64_t& number, std::string& error)
{
    if (!ToolFile::Parse_Number(value, low, high, number)) {
        error = name + " '" + value + "' is not " + std::to_string(low) + ".." + std::to_string(high);
        return false;
    }
    return true;
}

// Fills options from the command line, starting at argv[1]. Checks that concern one option are
// made as it is read; those that compare options wait until the end, so the order on the command
// line does not matter.
bool Parse_Soak_Options(int argc, char** argv, SoakOptions& options, std::string& error)
{
    options = SoakOptions();
    bool frames_given = false;
    std::map<std::string, bool> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") {
            // Reading goes on after --help, so a mistake in another option is still reported, but
            // the checks for missing and clashing options are skipped.
            options.Help = true;
            continue;
        }
        if (seen[name]) {
            error = name + " given twice";
            return false;
        }
        seen[name] = true;
        if (i + 1 >= argc) {
            // This list only serves the message for an option that comes last without a value. A
            // new option belongs here as well as in the chain below, or it would be called unknown
            // in that case.
            static const std::set<std::string> known = {"--world",  "--frames", "--seed",   "--orders",
                                                        "--record", "--play",   "--repeat", "--trail",
                                                        "--summary", "--print-frame"};
            error = known.count(name) != 0 ? name + " wants a value" : "unknown option " + name;
            return false;
        }
        // The next word is taken as the value whatever it looks like, even if it starts with
        // dashes.
        const std::string value = argv[++i];
        int64_t number = 0;
        const auto numeric = [&](int64_t low, int64_t high) {
            return Parse_Option_Number(name, value, low, high, number, error);
        };
        if (name == "--world") {
            options.World = value;
        } else if (name == "--frames") {
            if (!numeric(1, MAX_FRAMES)) {
                return false;
            }
            options.Frames = int32_t(number);
            frames_given = true;
        } else if (name == "--seed") {
            if (!numeric(0, UINT32_MAX)) {
                return false;
            }
            options.Seed = uint32_t(number);
        } else if (name == "--orders") {
            options.Orders = value;
        } else if (name == "--record") {
            options.Record = value;
        } else if (name == "--play") {
            options.Play = value;
        } else if (name == "--repeat") {
            if (!numeric(1, MAX_REPEAT)) {
                return false;
            }
            options.Repeat = int32_t(number);
            // Giving the option is what numbers the files, not its value: --repeat 1 still writes
            // names ending in ".1".
            options.Numbered = true;
        } else if (name == "--trail") {
            options.Trail = value;
        } else if (name == "--summary") {
            options.Summary = value;
        } else if (name == "--print-frame") {
            if (!numeric(0, MAX_FRAMES - 1)) {
                return false;
            }
            options.PrintFrame = int32_t(number);
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (options.Help) {
        return true;
    }
    if (options.World.empty() || !frames_given || options.Trail.empty() || options.Summary.empty()) {
        error = "--world, --frames, --trail and --summary are needed";
        return false;
    }
    if (!options.Play.empty() && (!options.Record.empty() || !options.Orders.empty() || options.Numbered)) {
        error = "--play takes no --record, --orders or --repeat";
        return false;
    }
    // With --frames 100 the highest frame to print is 99. A negative PrintFrame, meaning not
    // given, passes.
    if (options.PrintFrame >= options.Frames) {
        error = "--print-frame " + std::to_string(options.PrintFrame) + " is not below --frames";
        return false;
    }
    return true;
}

int Print_Soak_Usage(const char* usage)
{
    std::printf("%s\n", usage);
    std::string error;
    // Flushed here so that a write failure on standard output becomes an error status and does not
    // go unnoticed.
    if (!ToolFile::Flush_Standard_Output(error)) {
        return Fail(error, BAD_INPUT);
    }
    return DONE;
}

int Soak_Main(int argc, char** argv)
{
    SoakOptions options;
    std::string error;
    if (argc < 2) {
        return Fail(USAGE, BAD_INPUT);
    }
    // Only recognised as the first argument; the whole command line then goes to Skirmish_Main and
    // nothing below runs.
    if (std::string(argv[1]) == "--skirmish") {
        return Skirmish_Main(argc, argv);
    }
    // The network options come out; the rest is a soak's command line.
    NetOptions net;
    bool networked = false;
    std::vector<char*> rest;
    std::map<std::string, std::string> net_values;
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        // The program name at index 0 is kept in rest, because Parse_Soak_Options starts reading
        // at index 1.
        if (i > 0 && (name == "--net" || name == "--seat" || name == "--bind" || name == "--peer")) {
            if (i + 1 >= argc) {
                return Fail(name + " wants a value", BAD_INPUT);
            }
            if (net_values.count(name) != 0) {
                return Fail(name + " given twice", BAD_INPUT);
            }
            net_values[name] = argv[++i];
            networked = true;
            continue;
        }
        rest.push_back(argv[i]);
    }
    if (networked) {
        // One network option calls for the other three, as neither the seat nor either address has
        // a default that would work.
        for (const char* needed : {"--net", "--seat", "--bind", "--peer"}) {
            if (net_values.count(needed) == 0) {
                return Fail("--net, --seat, --bind and --peer go together", BAD_INPUT);
            }
        }
        const std::string& kind = net_values["--net"];
        if (kind != "ipx" && kind != "udp") {
            return Fail("--net '" + kind + "' is not ipx or udp", BAD_INPUT);
        }
        net.Ipx = kind == "ipx";
        int64_t seat = 0;
        if (!Parse_Option_Number("--seat", net_values["--seat"], 0, 1, seat, error)) {
            return Fail(error, BAD_INPUT);
        }
        net.Seat = int32_t(seat);
        net.BindText = net_values["--bind"];
        if (!Parse_Address(net.BindText, net.Bind) || !Parse_Address(net_values["--peer"], net.Peer)) {
            return Fail("--bind and --peer are IPv4 addresses", BAD_INPUT);
        }
    }
    if (!Parse_Soak_Options(int(rest.size()), rest.data(), options, error)) {
        return Fail(error, BAD_INPUT);
    }
    // These can only be compared once both groups of options have been read. PrintFrame counts as
    // given from 0 up.
    if (networked && (!options.Play.empty() || !options.Record.empty() || options.Numbered ||
                      options.PrintFrame >= 0)) {
        return Fail("--net takes no --play, --record, --repeat or --print-frame", BAD_INPUT);
    }
    if (options.Help) {
        return Print_Soak_Usage(USAGE);
    }
    // A recording is read frame by frame: a pipe or a device would never end.
    if (!options.Play.empty() && !ToolFile::Regular_File(options.Play, error)) {
        return Fail(error, BAD_INPUT);
    }
    std::vector<SoakOrder> orders;
    if (!options.Orders.empty()) {
        std::string text;
        if (!ToolFile::Read(options.Orders, text, error)) {
            return Fail(error, BAD_INPUT);
        }
        // A network run may stop short of a longer game's script: the
        // orders past its last frame are never queued.
        if (!Parse_Soak_Orders(text, networked ? int32_t(MAX_FRAMES) : options.Frames, orders, error)) {
            return Fail(options.Orders + ": " + error, BAD_INPUT);
        }
        // Only matters for a network run, since for a plain one the parser has already refused
        // frames from options.Frames on.
        orders.erase(std::remove_if(orders.begin(), orders.end(),
                                    [&](const SoakOrder& order) { return order.Frame >= options.Frames; }),
                     orders.end());
    }
    // Looked up before a run starts, so a mistyped name gets its own message.
    if (content::Standard_World(options.World).empty()) {
        return Fail("no standard world is named " + options.World, NO_WORLD);
    }
    Save_FPU_Control_Word();
    if (networked && !options.Help) {
        const int status = Run_Net(options, net, orders);
        std::string flushed;
        // A failed run's status is returned as it is; the flush is tried only after DONE, and then
        // its own failure becomes the result.
        return status != DONE || ToolFile::Flush_Standard_Output(flushed) ? status : Fail(flushed, BAD_INPUT);
    }
    for (int32_t k = 1; k <= options.Repeat; ++k) {
        // With --repeat 3 a trail named t becomes t.1, t.2 and t.3; without the option the names
        // are used unchanged.
        const std::string suffix = options.Numbered ? "." + std::to_string(k) : "";
        RunFiles files{options.Trail + suffix, options.Summary + suffix,
                       options.Record.empty() ? std::string() : options.Record + suffix};
        const int status = Run_Once(options, orders, files);
        // The first repeat that fails ends the series, and files of earlier repeats stay.
        if (status != DONE) {
            return status;
        }
    }
    if (!ToolFile::Flush_Standard_Output(error)) {
        return Fail(error, BAD_INPUT);
    }
    return DONE;
}
