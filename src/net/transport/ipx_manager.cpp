/*
 * Owns the game's packet channels and moves packets between them and PacketTransport. Init must
 * run before any channel is used: it builds the global and router channels, while private
 * connections and the multicast channel are added later. Service is the pump to be called
 * regularly: it reads arrived packets, hands each to a channel by its magic number and then
 * services the channels, whose queues the Send and Get methods fill and empty. In a packet router
 * game players are told apart by the router mask in the packet, otherwise by the sender's address.
 * Connections fill the front of the Connection array without gaps, so a position is not a lasting
 * name for a player, but an ID is.
 */
#include "net/transport/ipx_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/house.h"
#include "foundation/byte_order.h"
#include "foundation/countdown.h"
#include "game/event_type.h"
#include "game/frame_sync.h"
#include "graphics/shape/color_scheme.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/ipx_global_conn.h"
#include "net/transport/ipx_interface.h"
#include "net/transport/owner_talk.h"
#include "objects/core/game_flags.h"

namespace {

// Ticks of Get_Tick_Count in milliseconds.
constexpr int32_t MSEC_PER_TICK = 16;

bool Router_Game()
{
    return Session.Type == GAME_INTERNET && Session.ViaPacketRouter;
}

}  // namespace

IPXManagerClass::~IPXManagerClass()
{
    Shutdown();
}

// A temporary interface is initialised once to learn whether networking works, and the answer is
// kept in IPXStatus. Later calls return at once and leave IPXStatus alone.
void IPXManagerClass::Probe_Winsock()
{
    if (Probed) {
        return;
    }
    Probed = true;
    IPXInterfaceClass probe;
    IPXStatus = probe.Init();
}

// The manager owns all its channels, so pointers obtained from it end here. Every pointer and
// counter is reset as well, because Init builds on the same fields and the other methods test them
// for null or zero.
void IPXManagerClass::Delete_Channels()
{
    for (int32_t i = 0; i < NumConnections; ++i) {
        delete Connection[i];
        Connection[i] = nullptr;
    }
    NumConnections = 0;
    CurConnection = 0;
    delete GlobalChannel;
    GlobalChannel = nullptr;
    delete RouterChannel;
    RouterChannel = nullptr;
    delete MulticastChannel;
    MulticastChannel = nullptr;
}

bool IPXManagerClass::Init()
{
    Probe_Winsock();
    // An internet game does not depend on the probe and does not start listening below. Listening
    // is still set at the end, since the send and receive methods refuse to work without it.
    if (Session.Type == GAME_INTERNET) {
        IPXStatus = true;
    } else {
        if (!IPXStatus) {
            return false;
        }
        if (Listening) {
            IPXConnClass::Stop_Listening();
            Listening = false;
        }
    }
    Delete_Channels();
    // The receive queues are twice as deep as the send queues. These are new objects, so a router
    // address or redirect setting given to earlier channels is gone and has to be set again after
    // Init.
    GlobalChannel = new IPXGlobalConnClass(Glb_NumPackets, Glb_NumPackets * 2, Glb_MaxPacketLen, ProductID,
                                           GLOBAL_MAGIC);
    RouterChannel = new IPXGlobalConnClass(Rtr_NumPackets, Rtr_NumPackets * 2, Rtr_MaxPacketLen, ProductID,
                                           ROUTER_MAGIC);
    for (IPXGlobalConnClass* channel : {GlobalChannel, RouterChannel}) {
        channel->Init();
        channel->RetryDelta = RetryDelta;
        channel->MaxRetries = MaxRetries;
        channel->Timeout = Timeout;
    }
    // PacketTransport is tested only after Configure. When this or the next test fails, the new
    // channels remain allocated until Shutdown or the next Init frees them.
    IPXConnClass::Configure(Socket, 0);
    if (PacketTransport == nullptr) {
        return false;
    }
    if (Session.Type != GAME_INTERNET && !IPXConnClass::Start_Listening()) {
        return false;
    }
    Listening = true;
    return true;
}

void IPXManagerClass::Shutdown()
{
    if (Listening) {
        IPXConnClass::Stop_Listening();
        Listening = false;
    }
    Delete_Channels();
}

// GlobalChannel stands for a completed channel setup, so Init has to come first. Duplicate IDs are
// not rejected, and lookups return the first match; the caller must keep them unique.
bool IPXManagerClass::Create_Connection(int32_t id, const WideChar* name, const IPXAddressClass* address)
{
    if (GlobalChannel == nullptr || NumConnections >= MAX_CONNECTIONS) {
        return false;
    }
    auto* connection =
        new IPXConnClass(Pvt_NumPackets, Pvt_NumPackets, Pvt_MaxPacketLen, ProductID, address, id, name);
    connection->Init();
    connection->RetryDelta = RetryDelta;
    connection->MaxRetries = MaxRetries;
    connection->Timeout = Timeout;
    Connection[NumConnections++] = connection;
    return true;
}

// Replaces an existing multicast channel along with whatever it had queued. Its address is that of
// the first session player, or null when there is none, and its ID -1 is the same number that
// Send_Private_Message takes to mean everyone.
bool IPXManagerClass::Create_Multicast_Connection()
{
    if (GlobalChannel == nullptr) {
        return false;
    }
    const IPXAddressClass* first =
        Session.Players.Count() > 0 && Session.Players[0] != nullptr ? &Session.Players[0]->Address : nullptr;
    static const WideChar NAME[] = {'M', 'u', 'l', 't', 'i', 'c', 'a', 's', 't', 0};
    delete MulticastChannel;
    MulticastChannel = new IPXConnClass(Pvt_NumPackets, Pvt_NumPackets, Pvt_MaxPacketLen, ProductID, first, -1, NAME);
    MulticastChannel->Init();
    MulticastChannel->RetryDelta = RetryDelta;
    MulticastChannel->MaxRetries = MaxRetries;
    MulticastChannel->Timeout = Timeout;
    return true;
}

bool IPXManagerClass::Delete_Connection(int32_t id)
{
    const int32_t index = Connection_Index(id);
    if (index < 0) {
        return false;
    }
    delete Connection[index];
    // Later connections move down to close the gap: deleting B from A, B, C leaves A, C, and C
    // changes from index 2 to index 1. Indices obtained before the call are no longer valid.
    for (int32_t i = index; i + 1 < NumConnections; ++i) {
        Connection[i] = Connection[i + 1];
    }
    Connection[--NumConnections] = nullptr;
    // Keeps the position of the round robin in Get_Private_Message inside the shortened array.
    if (CurConnection >= NumConnections) {
        CurConnection = 0;
    }
    return true;
}

IPXConnClass* IPXManagerClass::Find(int32_t id)
{
    const int32_t index = Connection_Index(id);
    return index >= 0 ? Connection[index] : nullptr;
}

const WideChar* IPXManagerClass::Connection_Name(int32_t id)
{
    IPXConnClass* connection = Find(id);
    return connection != nullptr ? connection->Name : nullptr;
}

// The pointer refers into the connection itself: it shows later address changes and is valid only
// until the connection is deleted.
const IPXAddressClass* IPXManagerClass::Connection_Address(int32_t id)
{
    IPXConnClass* connection = Find(id);
    return connection != nullptr ? &connection->Address : nullptr;
}

void IPXManagerClass::Set_Connection_Address(int32_t id, const IPXAddressClass& address)
{
    if (IPXConnClass* connection = Find(id)) {
        connection->Address = address;
    }
}

int32_t IPXManagerClass::Connection_ID_Of(const IPXAddressClass& address)
{
    for (int32_t i = 0; i < NumConnections; ++i) {
        if (Connection[i]->Address == address) {
            return Connection[i]->ID;
        }
    }
    return -1;
}

int32_t IPXManagerClass::Connection_ID(int32_t index)
{
    return index >= 0 && index < NumConnections ? Connection[index]->ID : -1;
}

int32_t IPXManagerClass::Connection_Index(int32_t id)
{
    for (int32_t i = 0; i < NumConnections; ++i) {
        if (Connection[i]->ID == id) {
            return i;
        }
    }
    return -1;
}

bool IPXManagerClass::Send_Private_Message(const void* buf, int32_t buflen, bool ack_req, int32_t id)
{
    if (!IPXStatus || !Listening || NumConnections == 0) {
        return false;
    }
    // In a router game one packet with mask 0xFF serves all players. Dispatch_Private uses the
    // same mask to bring acknowledgements back to this channel.
    if (id == -1 && Router_Game() && MulticastChannel != nullptr) {
        if (MulticastChannel->Queue->SendCount >= MulticastChannel->Queue->MaxSend) {
            ++SendOverflows;
            return false;
        }
        return MulticastChannel->Send_Packet(buf, buflen, ack_req, 0xFF);
    }
    if (id == -1) {
        // All queues are checked for room before anything is queued, so a full one cannot leave
        // the message sent to some players and not to others. If the third of three is full,
        // nobody gets it and SendOverflows rises by one.
        for (int32_t i = 0; i < NumConnections; ++i) {
            if (Connection[i]->Queue->SendCount >= Connection[i]->Queue->MaxSend) {
                ++SendOverflows;
                return false;
            }
        }
        bool all = true;
        for (int32_t i = 0; i < NumConnections; ++i) {
            // Send_Packet stands to the left of &&, so it runs for every connection even after one
            // has failed.
            all = Connection[i]->Send_Packet(buf, buflen, ack_req) && all;
        }
        return all;
    }
    IPXConnClass* connection = Find(id);
    // An unknown ID is counted as an overflow too, just like a packet that the connection refused.
    if (connection == nullptr || !connection->Send_Packet(buf, buflen, ack_req)) {
        ++SendOverflows;
        return false;
    }
    return true;
}

bool IPXManagerClass::Get_Private_Message(void* buf, int32_t buf_size, int32_t* buflen, int32_t* id)
{
    if (!IPXStatus || !Listening || NumConnections == 0) {
        return false;
    }
    if (CurConnection >= NumConnections || CurConnection < 0) {
        CurConnection = 0;
    }
    for (int32_t tried = 0; tried < NumConnections; ++tried) {
        IPXConnClass* connection = Connection[CurConnection];
        // Advancing before the read makes the search fair: the next call starts behind the
        // connection that delivered. With three connections and CurConnection 1 the order is 1, 2,
        // 0; if 2 has a packet, the next call starts at 0, so a busy player cannot starve the
        // others.
        CurConnection = (CurConnection + 1) % NumConnections;
        if (connection->Get_Packet(buf, buf_size, buflen)) {
            if (id != nullptr) {
                *id = connection->ID;
            }
            return true;
        }
    }
    return false;
}

bool IPXManagerClass::Send_Global_Message(const void* buf, int32_t buflen, bool ack_req,
                                          const IPXAddressClass* address)
{
    if (!IPXStatus || !Listening || GlobalChannel == nullptr) {
        return false;
    }
    if (address == nullptr || address->Is_Broadcast()) {
        ack_req = false;
    }
    if (!GlobalChannel->Send_Packet(buf, buflen, address, ack_req)) {
        ++SendOverflows;
        return false;
    }
    return true;
}

bool IPXManagerClass::Get_Global_Message(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                                         uint16_t* product_id)
{
    if (!IPXStatus || !Listening || GlobalChannel == nullptr) {
        return false;
    }
    return GlobalChannel->Get_Packet(buf, buf_size, buflen, address, product_id);
}

bool IPXManagerClass::Send_Router_Message(const void* buf, int32_t buflen, bool ack_req)
{
    if (!IPXStatus || !Listening || RouterChannel == nullptr) {
        return false;
    }
    // The destination is the address stored in the channel, so Set_Router_Address must have been
    // called after Init.
    if (!RouterChannel->Send_Packet(buf, buflen, &RouterChannel->Address, ack_req)) {
        ++SendOverflows;
        return false;
    }
    return true;
}

bool IPXManagerClass::Get_Router_Message(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                                         uint16_t* product_id)
{
    if (!IPXStatus || !Listening || RouterChannel == nullptr) {
        return false;
    }
    return RouterChannel->Get_Packet(buf, buf_size, buflen, address, product_id);
}

void IPXManagerClass::Set_Router_Address(const IPXAddressClass& address)
{
    if (RouterChannel != nullptr) {
        RouterChannel->Address = address;
    }
}

void IPXManagerClass::Global_Router_Redirect_On()
{
    if (GlobalChannel != nullptr) {
        GlobalChannel->RouterRedirect = true;
    }
}

void IPXManagerClass::Global_Router_Redirect_Off()
{
    if (GlobalChannel != nullptr) {
        GlobalChannel->RouterRedirect = false;
    }
}

void IPXManagerClass::Set_Bridge(const uint8_t* network)
{
    if (GlobalChannel != nullptr) {
        GlobalChannel->Set_Bridge(network);
    }
}

// Which address counts as the router's depends on where it runs. While RouterProcess is running,
// the sender must match the local router address byte for byte; otherwise it is compared with the
// session's router address by operator==.
bool From_Packet_Router(const IPXAddressClass& sender)
{
    if (OwnerTalk.RouterProcess.Running()) {
        return sender.Same_Bytes(Session.LocalRouterAddress);
    }
    return sender == Session.RouterAddress;
}

// The result steers the read loop in Service: false stops it for this call, true lets it go on.
// Packets that are merely ignored, being too short, of unknown magic or from a stranger, therefore
// return true.
bool IPXManagerClass::Dispatch(const uint8_t* packet, int32_t length, const IPXAddressClass& sender)
{
    if (length < CommHeaderType::SIZE) {
        return true;
    }
    // The length test above guarantees a whole header, so the magic here and the code and mask
    // bytes in Dispatch_Private can be read without further checks.
    const uint16_t magic = Read_LE16(packet);
    if (GlobalChannel != nullptr && magic == GlobalChannel->MagicNum) {
        if (!GlobalChannel->Receive_Packet(packet, length, sender)) {
            ++ReceiveOverflows;
            return false;
        }
        return true;
    }
    if (RouterChannel != nullptr && magic == RouterChannel->MagicNum) {
        // Only the router may speak on its channel; a stranger's packet is
        // not a refusal.
        if (!Router_Game()) {
            // Outside a router game a packet with the router's magic does count as a refusal, and
            // it ends the reading.
            ++ReceiveOverflows;
            return false;
        }
        if (!From_Packet_Router(sender)) {
            return true;
        }
        if (!RouterChannel->Receive_Packet(packet, length, sender)) {
            ++ReceiveOverflows;
            return false;
        }
        return true;
    }
    // Private connections are built with ProductID, which serves as their magic number.
    if (magic == ProductID) {
        return Dispatch_Private(packet, length, sender);
    }
    return true;
}

bool IPXManagerClass::Dispatch_Private(const uint8_t* packet, int32_t length, const IPXAddressClass& sender)
{
    const uint8_t mask = packet[3];
    IPXConnClass* target = nullptr;
    if (Router_Game()) {
        // All packets of a router game come from the router's address, so the sender only proves
        // that the router passed the packet on; the mask has to name the player.
        if (!From_Packet_Router(sender)) {
            return true;
        }
        if (mask == 0xFF) {
            // An acknowledgement with mask 0xFF answers something this side sent through the
            // multicast channel. Any other packet with that mask goes to the first connection.
            if (packet[2] == PACKET_ACK) {
                target = MulticastChannel;
            } else {
                target = NumConnections > 0 ? Connection[0] : nullptr;
            }
        } else {
            for (int32_t i = 0; i < NumConnections && target == nullptr; ++i) {
                // Mask 0 is excluded so that it cannot match a connection for which Router_Mask_Of
                // returns 0.
                if (mask != 0 && OwnerTalk.Router_Mask_Of(&Connection[i]->Address) == mask) {
                    target = Connection[i];
                }
            }
        }
    } else {
        for (int32_t i = 0; i < NumConnections && target == nullptr; ++i) {
            if (Connection[i]->Address == sender) {
                target = Connection[i];
            }
        }
        // An unknown sender in an internet game may be a known player whose address has changed.
        // This packet is used up by the test and not delivered; once the address is accepted,
        // later packets find the connection in the loop above.
        if (target == nullptr && Session.Type == GAME_INTERNET) {
            Accept_Address_Change(packet, length, sender);
            return true;
        }
    }
    if (target == nullptr) {
        return true;
    }
    if (!target->Receive_Packet(packet, length)) {
        ++ReceiveOverflows;
        return false;
    }
    return true;
}

// Moves a player to the sender's address if the packet proves to belong to this game. The checks
// depend on their order: the length must cover the frame record and the token before either is
// read. Frames up to 8 and a nonzero ScenarioInit rule a change out.
void IPXManagerClass::Accept_Address_Change(const uint8_t* packet, int32_t length, const IPXAddressClass& sender)
{
    constexpr int32_t PAYLOAD = CommHeaderType::SIZE;
    // The frame record whole, then the game's token: a guessed player ID
    // alone moves nobody.
    if (ScenarioInit != 0 || GameFrame <= 8 || length < PAYLOAD + FRAME_RECORD_SIZE + TOKEN_SIZE ||
        packet[2] != PACKET_DATA_NOACK || packet[PAYLOAD] != uint8_t(EventType::FRAMESYNC)) {
        return;
    }
    if (std::memcmp(packet + PAYLOAD + FRAME_RECORD_SIZE, Session.GameToken, TOKEN_SIZE) != 0) {
        return;
    }
    // The ID is a signed byte, so 250 is read as -6. The search starts at entry 1, which means
    // that entry 0 can never be moved by a packet.
    const int32_t player = int8_t(packet[PAYLOAD + 2]);
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        NodeNameType* entry = Session.Players[i];
        if (entry != nullptr && entry->ID == player) {
            // The session's player list and the connection each keep an address. Both must change
            // together, or sending and player lookups would disagree.
            entry->Address = sender;
            Set_Connection_Address(player, sender);
            return;
        }
    }
}

// Arrived packets are dispatched before the channels are serviced, so each channel works with
// everything read in this call. The result is false if any channel serviced here failed.
bool IPXManagerClass::Service()
{
    bool result = true;
    if (PacketTransport != nullptr) {
        uint8_t buffer[1024];
        uint8_t address[128];
        for (;;) {
            // Both lengths are passed by pointer and may be changed by Read, so they are set to
            // the full buffer sizes again for each packet.
            int32_t length = int32_t(sizeof(buffer));
            int32_t address_length = int32_t(sizeof(address));
            if (PacketTransport->Read(buffer, &length, address, &address_length) <= 0) {
                break;
            }
            IPXAddressClass sender;
            std::memcpy(&sender, address, sizeof(sender));
            // After a refusal the remaining packets are left in the transport for the next call,
            // when the reader may have made room in the queues.
            if (!Dispatch(buffer, length, sender)) {
                break;
            }
        }
    }
    if (GlobalChannel != nullptr && !GlobalChannel->Service()) {
        // The global and router channels serve more than one exchange, so their failed packets are
        // thrown out and the channel carries on. A private connection that fails is reported
        // through BadConnection instead.
        GlobalChannel->Discard_Failed_Packets();
        result = false;
    }
    if (Router_Game()) {
        if (RouterChannel != nullptr && !RouterChannel->Service()) {
            RouterChannel->Discard_Failed_Packets();
            result = false;
        }
        if (!Session.RouterLinkPaused) {
            OwnerTalk.Service_Router_Link();
        }
        if (MulticastChannel != nullptr && !MulticastChannel->Service()) {
            result = false;
        }
    }
    for (int32_t i = 0; i < NumConnections; ++i) {
        if (!Connection[i]->Service()) {
            result = false;
            // When several connections fail, the last one in the array is reported. BadConnection
            // returns to -1 only after a call in which everything succeeded; a failure of a shared
            // channel alone leaves it as it was.
            BadConnection = Connection[i]->ID;
        }
    }
    if (result) {
        BadConnection = -1;
    }
    return result;
}

// The values are stored for channels created later and also copied into the existing ones, since
// each channel keeps its own. The router channel is left out here and has Set_Router_Timing.
void IPXManagerClass::Set_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout, bool also_global)
{
    RetryDelta = retry_delta;
    MaxRetries = max_retries;
    Timeout = timeout;
    if (also_global) {
        Set_Global_Timing(retry_delta, max_retries, timeout);
    }
    for (int32_t i = 0; i < NumConnections; ++i) {
        Connection[i]->RetryDelta = retry_delta;
        Connection[i]->MaxRetries = max_retries;
        Connection[i]->Timeout = timeout;
    }
    if (MulticastChannel != nullptr) {
        MulticastChannel->RetryDelta = retry_delta;
        MulticastChannel->MaxRetries = max_retries;
        MulticastChannel->Timeout = timeout;
    }
}

// Changes only the live channel. The next Init builds it again with the values stored by
// Set_Timing.
void IPXManagerClass::Set_Global_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout)
{
    if (GlobalChannel != nullptr) {
        GlobalChannel->RetryDelta = retry_delta;
        GlobalChannel->MaxRetries = max_retries;
        GlobalChannel->Timeout = timeout;
    }
}

void IPXManagerClass::Set_Router_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout)
{
    // The casts give both pointers one common type, which the braced list needs. Either channel
    // may be missing.
    for (ConnectionClass* c : {static_cast<ConnectionClass*>(RouterChannel),
                               static_cast<ConnectionClass*>(MulticastChannel)}) {
        if (c != nullptr) {
            c->RetryDelta = retry_delta;
            c->MaxRetries = max_retries;
            c->Timeout = timeout;
        }
    }
}

void IPXManagerClass::Configure_Debug(int32_t index, int32_t offset, int32_t size, const char* const* names,
                                      int32_t namebase, int32_t maxnames)
{
    // The index is a position in the array, not a connection ID; -1 selects the global channel,
    // and any other value outside the array does nothing.
    ConnectionClass* target = index == -1 ? GlobalChannel : (index >= 0 && index < NumConnections ? Connection[index]
                                                                                                 : nullptr);
    if (target != nullptr) {
        target->Queue->Configure_Debug(offset, size, names, namebase, maxnames);
    }
}

int32_t IPXManagerClass::Global_Num_Send()
{
    return Listening && GlobalChannel != nullptr ? GlobalChannel->Queue->SendCount : 0;
}

int32_t IPXManagerClass::Global_Num_Receive()
{
    return Listening && GlobalChannel != nullptr ? GlobalChannel->Queue->ReceiveCount : 0;
}

int32_t IPXManagerClass::Router_Num_Send()
{
    return Listening && RouterChannel != nullptr ? RouterChannel->Queue->SendCount : 0;
}

int32_t IPXManagerClass::Router_Num_Receive()
{
    return Listening && RouterChannel != nullptr ? RouterChannel->Queue->ReceiveCount : 0;
}

// The member pointer selects which queue counter is read, so sending and receiving share this
// code. For ID -1 the result is the fullest queue and not the sum: counts of 2, 5 and 1 give 5.
int32_t IPXManagerClass::Private_Count(int32_t id, int32_t CommBufferClass::*count)
{
    if (!Listening || NumConnections == 0) {
        return 0;
    }
    if (id == -1) {
        int32_t most = 0;
        for (int32_t i = 0; i < NumConnections; ++i) {
            most = std::max(most, Connection[i]->Queue->*count);
        }
        return most;
    }
    IPXConnClass* connection = Find(id);
    return connection != nullptr ? connection->Queue->*count : 0;
}

int32_t IPXManagerClass::Private_Num_Send(int32_t id)
{
    return Private_Count(id, &CommBufferClass::SendCount);
}

int32_t IPXManagerClass::Private_Num_Receive(int32_t id)
{
    return Private_Count(id, &CommBufferClass::ReceiveCount);
}

void IPXManagerClass::Reset_Response_Time(bool full)
{
    for (int32_t i = 0; i < NumConnections; ++i) {
        Connection[i]->Queue->Reset_Response_Time(full);
    }
    for (ConnectionClass* c : {static_cast<ConnectionClass*>(GlobalChannel),
                               static_cast<ConnectionClass*>(RouterChannel),
                               static_cast<ConnectionClass*>(MulticastChannel)}) {
        if (c != nullptr) {
            // The shared channels are always reset in full; the caller's choice applies to the
            // private connections only.
            c->Queue->Reset_Response_Time(true);
        }
    }
}

// Returns the worst average, not a mean over the players, in the ticks that the statistics
// multiply by MSEC_PER_TICK. The multicast channel counts too, because in a router game messages
// to everyone travel through it.
uint32_t IPXManagerClass::Response_Time()
{
    uint32_t most = 0;
    for (int32_t i = 0; i < NumConnections; ++i) {
        most = std::max(most, Connection[i]->Queue->Avg_Response_Time());
    }
    if (MulticastChannel != nullptr) {
        most = std::max(most, MulticastChannel->Queue->Avg_Response_Time());
    }
    return most;
}

// Takes a position in the array, unlike Private_Num_Send, which takes an ID. An index out of range
// gives 0.
uint32_t IPXManagerClass::Response_Time_Of(int32_t index)
{
    return index >= 0 && index < NumConnections ? Connection[index]->Queue->Avg_Response_Time() : 0;
}

uint32_t IPXManagerClass::Global_Response_Time()
{
    return GlobalChannel != nullptr ? GlobalChannel->Queue->Avg_Response_Time() : 0;
}

uint32_t IPXManagerClass::Router_Response_Time()
{
    return RouterChannel != nullptr ? RouterChannel->Queue->Avg_Response_Time() : 0;
}

uint32_t IPXManagerClass::Multicast_Response_Time()
{
    return MulticastChannel != nullptr ? MulticastChannel->Queue->Avg_Response_Time() : 0;
}

namespace {

// The house of another player that a connection names, null for none.
HouseClass* Other_House_Of(const IPXConnClass& connection)
{
    HouseClass* house = HouseClass::Find_By_ID(connection.ID);
    return house != nullptr && house != PlayerPtr ? house : nullptr;
}

}  // namespace

void IPXManagerClass::Update_Statistics()
{
    for (int32_t i = 0; i < NumConnections; ++i) {
        const IPXConnClass& connection = *Connection[i];
        if (Other_House_Of(connection) == nullptr || i >= int32_t(std::size(Session.Stats))) {
            continue;
        }
        SessionData::PlayerStats& stats = Session.Stats[i];
        // An empty name marks a record not filled yet, so name and address are copied only until a
        // name is present. Each character is narrowed to one byte, and the last byte is kept for
        // the terminating zero.
        if (stats.Name[0] == '\0') {
            int32_t n = 0;
            for (; n < int32_t(sizeof(stats.Name)) - 1 && connection.Name[n] != 0; ++n) {
                stats.Name[n] = char(connection.Name[n]);
            }
            stats.Name[n] = '\0';
            std::memcpy(stats.Address, connection.Address.NodeAddress, 4);
        }
        const int32_t max_ms = int32_t(connection.Queue->Max_Response_Time()) * MSEC_PER_TICK;
        const int32_t avg_ms = int32_t(connection.Queue->Avg_Response_Time()) * MSEC_PER_TICK;
        // The two maxima only rise, even after the queue's response times are reset, while the
        // counts below are overwritten with the latest values. 25 ticks are stored as 25 * 16 =
        // 400 milliseconds.
        stats.MaxRoundTrip = std::max(stats.MaxRoundTrip, max_ms);
        stats.MaxAvgRoundTrip = std::max(stats.MaxAvgRoundTrip, avg_ms);
        stats.Resends = connection.NumResends;
        stats.Lost = connection.NumLost;
        stats.PercentLost = connection.PercentLost;
    }
}

void IPXManagerClass::Draw_Statistics(Print_Function print_text)
{
    if (print_text == nullptr) {
        return;
    }
    char line[64];
    // All texts share the one line buffer, so print_text must be done with a text before the next
    // is formatted. Longer texts are cut to 63 characters.
    const auto print = [&line, print_text](int32_t x, int32_t y, const char* scheme, const char* format,
                                           auto... values) {
        std::snprintf(line, sizeof(line), format, values...);
        print_text(line, x, y, scheme);
    };
    print(0, 402, "Grey", "Rtry delta: %d", int32_t(RetryDelta) * MSEC_PER_TICK);
    print(0, 412, "Grey", "Rtry timeout: %d", int32_t(Timeout) * MSEC_PER_TICK);
    print(0, 422, "Grey", "Lat Fudge : %d", Session.LatencyFudge);
    if (Router_Game()) {
        print(0, 442, "Grey", "MC resp: %d", int32_t(Multicast_Response_Time()) * MSEC_PER_TICK);
    }
    int32_t x = 100;
    for (int32_t i = 0; i < NumConnections; ++i) {
        const IPXConnClass& connection = *Connection[i];
        const HouseClass* house = Other_House_Of(connection);
        if (house == nullptr) {
            continue;
        }
        const int32_t index = house->ColorSchemeIndex;
        // A house without a usable color scheme is drawn in grey instead of being left out.
        const char* scheme =
            index >= 0 && index < ColorSchemes.Count() && ColorSchemes[index] != nullptr ? ColorSchemes[index]->Name
                                                                                         : "Grey";
        print(x, 302, scheme, "%s", house->UIName);
        int32_t y = 311;
        // Each call moves y down by 8, from 311 to 319 and so on, so the order of the calls is the
        // layout, and an optional row fits best at the end.
        const auto row = [&](const char* format, auto... values) {
            print(x, y, scheme, format, values...);
            y += 8;
        };
        row("Average  : %d", int32_t(connection.Queue->Avg_Response_Time()) * MSEC_PER_TICK);
        row("Max      : %d", int32_t(connection.Queue->Max_Response_Time()) * MSEC_PER_TICK);
        row("Resends  : %d", connection.NumResends);
        row("Num lost : %d", std::max(connection.NumLost, 0));
        row("Pcnt lost: %d", connection.PercentLost);
        const NodeNameType* player = Session_Player_Of(connection.Address);
        row("Process : %d", player != nullptr ? player->ProcessTime : 0);
        row("Frame   : %d", i < PEER_RECORDS ? -PeerTable[i].TheirFrame : 0);
        row("Queue s/r: %d/%d", connection.Queue->SendCount, connection.Queue->ReceiveCount);
        row("Missed o/m: %d/%d", connection.NumOverflow, connection.NumBadMagic);
        // Multiplying first keeps the fraction: 7 sixtieths give 7000 / 60 = 116 milliseconds,
        // while 1000 / 60 taken first would give 112. The index test keeps the access within
        // PeerTable.
        if (Router_Game() && i < PEER_RECORDS) {
            // The router reports in sixtieths of a second.
            row("Rout resp: %d", int32_t(PeerTable[i].RouterResponse) * 1000 / 60);
        }
        // Only a connection that was drawn takes up a column, so skipped ones leave no gap on the
        // screen.
        x += 100;
    }
}

// Goes from address to connection ID and from there to the player entry with that ID. A player
// without a connection is therefore not found, and neither is entry 0, where the search does not
// look.
NodeNameType* Session_Player_Of(const IPXAddressClass& address)
{
    const int32_t id = IPXManager.Connection_ID_Of(address);
    if (id < 0) {
        return nullptr;
    }
    for (int32_t i = 1; i < Session.Players.Count(); ++i) {
        if (Session.Players[i] != nullptr && Session.Players[i]->ID == id) {
            return Session.Players[i];
        }
    }
    return nullptr;
}

