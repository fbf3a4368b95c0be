/*
 * Tests the packet router from both sides, on loopback addresses and with four ports derived from
 * the process number. RouterProcessTest starts the real program and plays the game and the players
 * with plain sockets: Tell sends it control messages and Route shows which players a packet
 * reaches. RouterLinkTest sets up the game's side, with IPXManager on a UDP transport, and lets
 * OwnerTalk start, inform and stop the router. The program learns its ports from an environment
 * variable, so that variable must be set before the router is started.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/clock.h"
#include "game/chat_rows.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
#include "net/transport/connection.h"
#include "net/test_peer.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/owner_talk.h"
#include "net/transport/udp_interface.h"
#include "platform/process/child_process.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint16_t ROUTER_MAGIC = 0xCDEF;

// Four ports of this test process's own, so that runs side by side do not
// meet.
uint16_t Port_Base()
{
    // Process 12345 gets 20000 + 2345 * 4 = 29380. Base serves the game, Base + 1 the router's
    // local port, Base + 2 the alternate port and Base + 3 the router itself.
    return uint16_t(20000 + (getpid() % 10000) * 4);
}

std::string Router_Path()
{
    return std::string(PACKET_ROUTER_FOLDER) + "/packet_router";
}

ConnectionListStruct Record(int8_t house, uint8_t last, bool active)
{
    ConnectionListStruct r{};
    r.HouseIndex = house;
    std::snprintf(r.Name, sizeof(r.Name), "P%d", house);
    r.IPAddress[0] = 127;
    r.IPAddress[3] = last;
    r.RouterBit = uint8_t(1u << house);
    r.IsActive = active ? 1 : 0;
    return r;
}

// The real router program, driven by plain sockets: one stands for the
// game that started it, the others for players.
class RouterProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        Base = Port_Base();
        // The router started later inherits this variable and takes the same ports as the sockets
        // bound below.
        setenv("GAME_TEST_NET_PORT_BASE", std::to_string(Base).c_str(), 1);
        Game = std::make_unique<TestPeer>(Ipv4(127, 0, 0, 1, uint16_t(Base + 2)));
        ASSERT_TRUE(Game->Bound);
        for (uint8_t last : {3, 4, 5, 6, 9}) {
            Players[last] = std::make_unique<TestPeer>(Ipv4(127, 0, 0, last, Base));
            ASSERT_TRUE(Players[last]->Bound);
        }
    }
    void TearDown() override { unsetenv("GAME_TEST_NET_PORT_BASE"); }

    // The router's next packet to the game that is not a resent hello.
    std::optional<TestPeer::Datagram> From_Router(bool hello_too = false)
    {
        // The count is limited so that a router which keeps repeating its hello cannot hold the
        // test forever.
        for (int32_t i = 0; i < 50; ++i) {
            std::optional<TestPeer::Datagram> d = Game->Receive(2000);
            if (!d) {
                return d;
            }
            // Byte 10 is the first one after the ten-byte header. An acknowledgement is just a
            // header, so it fails the size check and is handed to the caller.
            const bool hello = d->Packet.size() > 10 && d->Packet[10] == TALK_HELLO;
            if (hello_too || !hello) {
                return d;
            }
        }
        return std::nullopt;
    }
    // A router message with acknowledgement, which must come back.
    void Tell(const std::vector<uint8_t>& message, uint32_t id)
    {
        Game->Send(TestPeer::Packet(ROUTER_MAGIC, PACKET_DATA_ACK, id, message, 0xAA03),
                   Ipv4(127, 0, 0, 1, uint16_t(Base + 1)));
        const std::optional<TestPeer::Datagram> ack = From_Router();
        ASSERT_TRUE(ack.has_value());
        // The answer is a bare header with the packet code at offset 2 and the ID at offset 4, and
        // it must repeat the ID that was sent.
        ASSERT_EQ(ack->Packet.size(), 10u);
        EXPECT_EQ(ack->Packet[2], PACKET_ACK);
        EXPECT_EQ(Read_LE32(ack->Packet.data() + 4), id);
    }
    // Who of the players received the packet, with the mask they saw.
    std::map<uint8_t, uint8_t> Route(uint8_t from, uint8_t mask)
    {
        std::vector<uint8_t> packet = TestPeer::Packet(0xAA03, PACKET_DATA_NOACK, 0, {42});
        // The mask is put in before Send, which adds the check word, so the packet still arrives
        // at the router intact.
        packet[3] = mask;
        Players[from]->Send(packet, Ipv4(127, 0, 0, 2, uint16_t(Base + 3)));
        std::map<uint8_t, uint8_t> got;
        // The sender listens too, so a packet echoed back to it would show up in the map. A player
        // who gets nothing costs 250 milliseconds.
        for (auto& [last, peer] : Players) {
            if (std::optional<TestPeer::Datagram> d = peer->Receive(250)) {
                EXPECT_TRUE(d->CrcGood);
                EXPECT_EQ(d->From, Ipv4(127, 0, 0, 2, uint16_t(Base + 3)));
                got[last] = d->Packet[3];
            }
        }
        return got;
    }

    uint16_t Base = 0;
    std::unique_ptr<TestPeer> Game;
    std::map<uint8_t, std::unique_ptr<TestPeer>> Players;
};

TEST_F(RouterProcessTest, PassesPrivatePacketsToTheMaskedPlayersOnly)
{
    ChildProcess router;
    ASSERT_TRUE(router.Start({Router_Path(), "127.0.0.2"}));
    const std::optional<TestPeer::Datagram> hello = From_Router(true);
    ASSERT_TRUE(hello.has_value());
    // Ten bytes of header and one byte of payload, the hello itself.
    ASSERT_EQ(hello->Packet.size(), 11u);
    EXPECT_EQ(Read_LE16(hello->Packet.data()), ROUTER_MAGIC);
    EXPECT_EQ(hello->Packet[2], PACKET_DATA_ACK);
    // The hello is acknowledged with its own ID, read from offset 4.
    Game->Send(TestPeer::Packet(ROUTER_MAGIC, PACKET_ACK, Read_LE32(hello->Packet.data() + 4), {}, 0xAA03),
               Ipv4(127, 0, 0, 1, uint16_t(Base + 1)));

    // Houses 1, 2 and 3 at .3, .4 and .5; house 4 at .6 has left.
    std::vector<uint8_t> list(ROUTER_MESSAGE_SIZE, 0);
    // Byte 0 holds the kind of message, byte 1 the number of records, and the records follow from
    // byte 2 in their memory layout, which the router has to share.
    list[0] = TALK_PLAYER_LIST;
    list[1] = 4;
    const ConnectionListStruct records[] = {Record(1, 3, true), Record(2, 4, true), Record(3, 5, true),
                                            Record(4, 6, false)};
    std::memcpy(list.data() + 2, records, sizeof(records));
    Tell(list, 1);

    // From and the keys of Reaches are last address bytes; the mapped value is the mask that
    // receiver saw. A mask naming particular houses arrives replaced by the sender's bit: from .4,
    // house 2, the mask 0x0A reaches .3 and .5 as 0x04.
    struct Case {
        uint8_t From;
        uint8_t Mask;
        std::map<uint8_t, uint8_t> Reaches;
    };
    const Case cases[] = {
        {3, 1 << 2, {{4, 1 << 1}}},                 // to house 2, stamped with house 1's bit
        {3, 0xFF, {{4, 0xFF}, {5, 0xFF}}},           // everyone else, mask kept
        {4, (1 << 1) | (1 << 3), {{3, 1 << 2}, {5, 1 << 2}}},
        {3, 1 << 4, {}},                            // a player who left
        {6, 0xFF, {}},                              // from a player who left
        {9, 0xFF, {}},                              // from a stranger
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Route(c.From, c.Mask), c.Reaches) << int(c.From) << " " << int(c.Mask);
    }

    std::vector<uint8_t> remove(ROUTER_MESSAGE_SIZE, 0);
    remove[0] = TALK_REMOVE_PLAYER;
    // This is the house number, not an address: house 3 sits at .5, so .4 is the one receiver left
    // for .3.
    remove[1] = 3;
    Tell(remove, 2);
    Tell(remove, 2);  // a resend is acknowledged again, and done once
    EXPECT_EQ(Route(3, 0xFF), (std::map<uint8_t, uint8_t>{{4, 0xFF}}));

    std::vector<uint8_t> shutdown(ROUTER_MESSAGE_SIZE, 0);
    shutdown[0] = TALK_SHUTDOWN;
    Tell(shutdown, 3);
    EXPECT_TRUE(router.Wait(3000));
    EXPECT_EQ(router.Exit_Code(), 0);
}

TEST_F(RouterProcessTest, RefusesABadCommandLineAndEndsWithItsParent)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{Router_Path()}, {Router_Path(), "1.2.3"}, {Router_Path(), "127.0.0.2", "x"}}) {
        ChildProcess router;
        // Start succeeds even with bad arguments, because the program itself judges them and then
        // exits with code 2.
        ASSERT_TRUE(router.Start(args));
        EXPECT_TRUE(router.Wait(3000));
        EXPECT_EQ(router.Exit_Code(), 2) << args.size();
    }
    // Started by a process that then ends: the router goes too.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // The router must be the child of a process that can end while the test goes on, hence the
    // process in between. The pipe brings back the router's process number.
    const pid_t middle = fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        auto* router = new ChildProcess;  // left running on purpose
        const pid_t pid = router->Start({Router_Path(), "127.0.0.2"}) ? router->Pid() : -1;
        (void)!write(pipe_fds[1], &pid, sizeof(pid));
        usleep(200 * 1000);
        _exit(0);
    }
    pid_t router_pid = -1;
    ASSERT_EQ(read(pipe_fds[0], &router_pid, sizeof(router_pid)), ssize_t(sizeof(router_pid)));
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    ASSERT_GT(router_pid, 0);
    int status = 0;
    // Reaping the middle process makes sure the router's parent has ended before the count of
    // tries begins.
    waitpid(middle, &status, 0);
    int tries = 0;
    // Signal 0 delivers nothing and just asks whether the process exists. An ended process counts
    // as existing until it is reaped by the one that adopted it, so up to 300 * 10 milliseconds
    // are allowed.
    while (kill(router_pid, 0) == 0 && ++tries < 300) {
        usleep(10 * 1000);
    }
    EXPECT_NE(kill(router_pid, 0), 0);
}

// The game's side: the program's manager on a real UDP transport at
// 127.0.0.1, the router link starting the router.
class RouterLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The four port globals are saved before they are replaced, and TearDown puts them back.
        // The new values follow the same Base layout that the router derives from the environment
        // variable.
        Base = Port_Base();
        Ports[0] = UDP_Game_Port;
        Ports[1] = UDP_Router_Local_Port;
        Ports[2] = UDP_Alternate_Port;
        Ports[3] = UDP_Router_Port;
        UDP_Game_Port = Base;
        UDP_Router_Local_Port = uint16_t(Base + 1);
        UDP_Alternate_Port = uint16_t(Base + 2);
        UDP_Router_Port = uint16_t(Base + 3);
        setenv("GAME_TEST_NET_PORT_BASE", std::to_string(Base).c_str(), 1);
        Reset_Window_Layer();
        ASSERT_TRUE(Open_Transport_Window());
        TestHooksType hooks;
        hooks.HasNetBind = true;
        hooks.NetBind = {127, 0, 0, 1};
        Transport = std::make_unique<UDPInterfaceClass>(hooks);
        ASSERT_TRUE(Transport->Open_Socket(0));
        PacketTransport = Transport.get();
        Session.Type = GAME_INTERNET;
        Session.ViaPacketRouter = true;
        Session.LocalRouterAddress = IPXAddressClass::Zero();
        Install_Network_Manager_Rows();
        ASSERT_TRUE(IPXManager.Init());
        ASSERT_TRUE(Transport->Set_Socket_Async());
        const uint8_t zero[4] = {};
        const uint8_t node[6] = {127, 0, 0, 2, 0, 0};
        Session.RouterAddress = IPXAddressClass(zero, node);
        IPXManager.Set_Router_Address(Session.RouterAddress);
        Folder = std::filesystem::temp_directory_path() / ("router_" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override
    {
        // The real clock returns first. The manager is then shut down while its transport still
        // exists, and PacketTransport is cleared before the transport is freed.
        Set_Clock_Source(nullptr);
        OwnerTalk.Clear();
        OwnerTalk.ProgramFolder.clear();
        IPXManager.Shutdown();
        ChatRows = ChatRowTable{};
        PacketTransport = nullptr;
        Transport.reset();
        Session.ViaPacketRouter = false;
        Session.Type = GAME_NORMAL;
        UDP_Game_Port = Ports[0];
        UDP_Router_Local_Port = Ports[1];
        UDP_Alternate_Port = Ports[2];
        UDP_Router_Port = Ports[3];
        unsetenv("GAME_TEST_NET_PORT_BASE");
        MainWindow = nullptr;
        Reset_Window_Layer();
        std::filesystem::remove_all(Folder);
    }
    // A stand-in router program in the test's own folder.
    void Write_Program(const char* script, mode_t mode)
    {
        // The mode given to fopen's new file depends on the umask, so chmod afterwards sets the
        // exact permission bits the test asks for.
        const std::string path = (Folder / "packet_router").string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script, f);
        std::fclose(f);
        ::chmod(path.c_str(), mode);
        OwnerTalk.ProgramFolder = Folder.string();
    }

    uint16_t Base = 0;
    uint16_t Ports[4] = {};
    std::unique_ptr<UDPInterfaceClass> Transport;
    std::filesystem::path Folder;
};

TEST_F(RouterLinkTest, StartsTheRouterTellsItThePlayersAndStopsIt)
{
    OwnerTalk.ProgramFolder = PACKET_ROUTER_FOLDER;
    const uint8_t address[4] = {127, 0, 0, 2};
    ASSERT_TRUE(OwnerTalk.Start_Router(address));
    EXPECT_TRUE(OwnerTalk.RouterRunning);
    for (int8_t house : {0, 1}) {
        OwnerTalk.Connections.Add(new ConnectionListStruct(Record(house, uint8_t(3 + house), true)));
    }
    EXPECT_TRUE(OwnerTalk.Send_Player_List());
    // Acknowledged by the router within the send wait.
    EXPECT_EQ(IPXManager.Router_Num_Send(), 0);
    OwnerTalk.Shutdown_Router();
    EXPECT_EQ(IPXManager.Router_Num_Send(), 0);
    EXPECT_TRUE(OwnerTalk.RouterProcess.Wait(3000));
    EXPECT_EQ(OwnerTalk.RouterProcess.Exit_Code(), 0);
    // The process has already been waited for, so even a wait of zero milliseconds reports
    // success.
    EXPECT_TRUE(OwnerTalk.Wait_For_Router_Shutdown(0));
}

// Time moves 40 milliseconds per reading, so a wait of 4000 milliseconds is over after 100
// readings. The static value carries on between the cases, so the clock does not jump back.
uint32_t Fast_Clock()
{
    static uint32_t now = 0;
    now += 40;
    return now;
}

TEST_F(RouterLinkTest, ASilentRouterIsEndedAndAnUnsafeOneNeverStarts)
{
    struct Case {
        const char* Name;
        mode_t Mode;
    };
    for (const Case& c : {Case{"silent", 0755}, Case{"group-writable", 0775}, Case{"world-writable", 0757}}) {
        // With exec the shell becomes the sleep, so ending the started process leaves no child of
        // a shell behind. The script never says hello; 0775 and 0757 add the write bit for group
        // and for others.
        Write_Program("#!/bin/sh\nexec sleep 60\n", c.Mode);
        Set_Clock_Source(Fast_Clock);
        EXPECT_FALSE(OwnerTalk.Start_Router(nullptr)) << c.Name;
        Set_Clock_Source(nullptr);
        EXPECT_FALSE(OwnerTalk.RouterRunning) << c.Name;
        // Started or not, nothing is left running.
        EXPECT_FALSE(OwnerTalk.RouterProcess.Running()) << c.Name;
        EXPECT_EQ(OwnerTalk.RouterProcess.Pid(), -1) << c.Name;
    }
    // Without a local address there is nothing to start.
    Transport->LocalAddresses.clear();
    Write_Program("#!/bin/sh\nexit 0\n", 0755);
    EXPECT_FALSE(OwnerTalk.Start_Router(nullptr));
}

}  // namespace
