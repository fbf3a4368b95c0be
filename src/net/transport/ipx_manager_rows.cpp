/*
 * Fills the row tables of the chat, main loop, session, frame-sync and connection-loss code with
 * functions that forward to IPXManager, OwnerTalk and PacketTransport. The installed functions
 * look those globals up when they are called, so the rows can be filled before a transport or any
 * channel exists. A network game passes through Init_Network first, then Connect_Player for the
 * session's players and Connect_Router for a router game, both reached through SessionRows.
 * Shutdown_Network ends it by deleting the transport, and rows that touch the transport directly
 * test it for null.
 */
#include "net/transport/ipx_manager.h"

#include <cstring>

#include "ai/house.h"
#include "foundation/text_ops.h"
#include "game/chat_rows.h"
#include "game/frame_sync.h"
#include "game/game_loop.h"
#include "game/main_game.h"
#include "game/main_loop.h"
#include "game/net_frame.h"
#include "net/session/connection_loss.h"
#include "net/session/load_wait.h"
#include "net/session/session.h"
#include "net/transport/connection.h"
#include "net/transport/ipx_conn.h"
#include "net/transport/owner_talk.h"
#include "net/transport/winsock_interface.h"

bool Init_Network()
{
    if (!IPXManager.Init()) {
        return false;
    }
    // The bridge network is set only outside internet games, and only when the session holds a
    // destination network.
    if (Session.Type != GAME_INTERNET && Session.DestNetSet != 0) {
        IPXManager.Set_Bridge(Session.DestNetAddress.NetworkNumber);
    }
    return true;
}

void Shutdown_Network()
{
    Session.GameName[0] = 0;
    delete PacketTransport;
    // Nulling the pointer matters: the Local_Addresses and Clear_Transport_Buffers rows and
    // OwnerTalk's Start_Router tell by it that no transport is left.
    PacketTransport = nullptr;
}

namespace {

// Copies what the session knows of a player into the house and opens the connection. A bad index,
// an empty player entry or a null house is ignored without a report.
void Connect_Player(int32_t index, HouseClass* house)
{
    if (index < 0 || index >= Session.Players.Count() || Session.Players[index] == nullptr || house == nullptr) {
        return;
    }
    NodeNameType& player = *Session.Players[index];
    if (player.ID == Session.HostHouseID) {
        IPXManager.Set_Router_Address(Session.RouterAddress);
    }
    house->Clan = player.Clan;
    const uint8_t* node = player.Address.NodeAddress;
    house->NetAddress = uint32_t(node[0]) << 24 | uint32_t(node[1]) << 16 | uint32_t(node[2]) << 8 | node[3];
    house->IsAddressReported = false;
    // Entry 0 is the local machine, which needs its house filled in but gets no connection to
    // itself.
    if (index > 0) {
        IPXManager.Create_Connection(player.ID, player.Name, &player.Address);
        player.ProcessTime = -1;
    }
}

// Every machine builds the player list, since Router_Mask_Of and Choose_Router_Host read it later,
// but only the host starts the router process. The list must be built before Send_Player_List,
// which sends from it, and the router must have answered Start_Router, because until then
// Send_Player_List refuses to send.
bool Connect_Router(bool host)
{
    if (!IPXManager.Create_Multicast_Connection()) {
        return false;
    }
    OwnerTalk.Build_Player_List();
    if (!host) {
        return true;
    }
    return OwnerTalk.Start_Router(nullptr) && OwnerTalk.Send_Player_List();
}

}  // namespace

void Install_Network_Manager_Rows()
{
    ChatRows.Get_Global_Message = [](uint8_t* buffer, int32_t capacity, int32_t& length, IPXAddressClass& sender,
                                     uint16_t& product) {
        return IPXManager.Get_Global_Message(buffer, capacity, &length, &sender, &product);
    };
    ChatRows.Service_Private = [] { IPXManager.Service(); };
    // Goes out on the global channel to one address, not through a private connection, so the
    // receiver needs no connection ID. The result of the send is dropped.
    ChatRows.Send_Private = [](const uint8_t* buffer, int32_t length, bool acknowledged, const IPXAddressClass& to) {
        IPXManager.Send_Global_Message(buffer, length, acknowledged, &to);
    };
    ChatRows.Connection_By_Name = [](const WideChar* name) {
        for (int32_t i = 0; i < IPXManager.NumConnections; ++i) {
            // The first connection with a matching name wins; a null name matches nothing and
            // gives -1.
            if (name != nullptr && text_ops::Equal(IPXManager.Connection[i]->Name, name, true)) {
                return IPXManager.Connection[i]->ID;
            }
        }
        return -1;
    };
    ChatRows.Connection_By_Address = [](const IPXAddressClass& address) {
        return IPXManager.Connection_ID_Of(address);
    };
    ChatRows.Connection_Address = [](int32_t id, IPXAddressClass& address) {
        const IPXAddressClass* held = IPXManager.Connection_Address(id);
        if (held != nullptr) {
            address = *held;
        }
        // On false the caller's address is left as it was.
        return held != nullptr;
    };
    ChatRows.Router_Mask_Of = [](const IPXAddressClass& address) { return OwnerTalk.Router_Mask_Of(&address); };
    ChatRows.Stamp_Connection = [](int32_t id, uint32_t time) {
        const int32_t index = IPXManager.Connection_Index(id);
        // An ID without a connection gives a negative index, and the stamp is then skipped.
        if (index >= 0) {
            Stamp_Peer_Heard(index, time);
        }
    };
    MainLoopRows.Num_Connections = [] { return IPXManager.Num_Connections(); };
    MainLoopRows.Service_Stats = [] { IPXManager.Update_Statistics(); };
    MainLoopRows.Response_Time = [] { return int32_t(IPXManager.Response_Time()); };
    // The router reports this machine's time itself, in sixtieths.
    MainLoopRows.Router_Response_Time = [] { return int32_t(LocalRouterResponse); };
    // Print_Text is read at each drawing, so it may be filled in after this function has run.
    MainLoopRows.Draw_Stats = [] { IPXManager.Draw_Statistics(MainLoopRows.Print_Text); };
    MainGameRows.Shutdown_Network = Shutdown_Network;
    MainGameRows.Local_Addresses = [](uint8_t (*addresses)[4], int32_t most) {
        int32_t count = 0;
        const int32_t known = PacketTransport != nullptr ? PacketTransport->Num_Local_Addresses() : 0;
        // The count is both the next slot and the result, so the filled entries have no gaps. With
        // three known addresses and room for two, two are copied and 2 is returned; without a
        // transport the result is 0.
        for (; count < known && count < most; ++count) {
            const uint8_t* a = PacketTransport->Local_Address(count);
            if (a == nullptr) {
                break;
            }
            std::memcpy(addresses[count], a, 4);
        }
        return count;
    };
    ConnectionRows.Is_Router_Channel = [](const ConnectionClass& connection) {
        return IPXManager.Is_Router_Channel(&connection);
    };
    SessionRows.Clear_Transport_Buffers = [] {
        if (PacketTransport != nullptr) {
            PacketTransport->Clear_Buffers();
            PacketTransport->Clear_Out_Buffers();
        }
    };
    SessionRows.Connect_Player = Connect_Player;
    SessionRows.Connect_Router = Connect_Router;
    FrameSyncRows.Global_Router_Redirect_Off = [] { IPXManager.Global_Router_Redirect_Off(); };
    FrameSyncRows.Global_Router_Redirect_On = [] { IPXManager.Global_Router_Redirect_On(); };
    // While OwnerTalk waits for the router it now runs Call_Back; with this pointer null it would
    // service the manager alone.
    OwnerTalk.Wait_Service = Call_Back;
    ConnectionLossRows.Delete_Connection = [](int32_t id) { IPXManager.Delete_Connection(id); };
    ConnectionLossRows.Router_Remove_Player = [](int32_t id) { OwnerTalk.Remove_Player(id); };
    ConnectionLossRows.Router_New_Host = [] { return OwnerTalk.Choose_Router_Host(); };
    ConnectionLossRows.Set_Router_Address = [](const IPXAddressClass& address) {
        IPXManager.Set_Router_Address(address);
    };
    ConnectionLossRows.Send_Router_Player_List = [] { OwnerTalk.Send_Player_List(); };
    FrameSyncRows.Send_Still_Here = Send_Still_Here;
    // The first wait's report is the session's progress report.
    FrameSyncRows.Progress_Report = [](int32_t value) {
        // Tested at call time, so the session's row may be filled later than this one or stay
        // empty.
        if (SessionRows.Report_Peer_Progress != nullptr) {
            SessionRows.Report_Peer_Progress(value);
        }
    };
    // Both holders of the address must move together. If only the connection changed,
    // Router_Mask_Of would still compare against the old address in the player list and find no
    // bit for the new one.
    NetFrameRows.Set_Player_Address = [](int32_t house, const IPXAddressClass& address) {
        IPXManager.Set_Connection_Address(house, address);
        OwnerTalk.Set_Player_Address(&address, house);
    };
    // The serial games have a manager of their own.
    Network_Manager = []() -> ConnManClass* {
        // Other session types get null, so callers must be ready for no manager.
        return Session.Type == GAME_IPX || Session.Type == GAME_INTERNET ? &IPXManager : nullptr;
    };
}
