#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "net/transport/conn_man.h"
#include "net/transport/ipx_address.h"

class CommBufferClass;
class IPXConnClass;
class IPXGlobalConnClass;
struct NodeNameType;

// The connections to the other players over IPX or UDP: the global channel
// of the lobbies, the router channel to the packet router, the multicast
// connection of router games and up to seven private connections, in the
// order they were made. Static construction only stores the sizes; the
// channels exist from Init on.
class IPXManagerClass : public ConnManClass {
public:
    static constexpr int32_t MAX_CONNECTIONS = 7;
    static constexpr uint16_t GLOBAL_MAGIC = 0x1236;
    static constexpr uint16_t ROUTER_MAGIC = 0xCDEF;
    // The one-way key that lets a frame-sync packet move a player to a new
    // address.
    static constexpr int32_t TOKEN_SIZE = 8;

    IPXManagerClass() = default;
    // The socket is kept with its two bytes exchanged.
    IPXManagerClass(int32_t glb_max_len, int32_t pvt_max_len, int32_t glb_num, int32_t pvt_num, uint16_t socket,
                    uint16_t product_id)
        : Glb_MaxPacketLen(glb_max_len)
        , Glb_NumPackets(glb_num)
        , Pvt_MaxPacketLen(pvt_max_len)
        , Pvt_NumPackets(pvt_num)
        , Rtr_MaxPacketLen(glb_max_len)
        , Rtr_NumPackets(pvt_num)
        , ProductID(product_id)
        , Socket(uint16_t((socket << 8) | (socket >> 8)))
    {
    }
    ~IPXManagerClass() override;
    IPXManagerClass(const IPXManagerClass&) = delete;
    IPXManagerClass& operator=(const IPXManagerClass&) = delete;

    // ---- ConnManClass ----
    bool Service() override;
    bool Send_Private_Message(const void* buf, int32_t buflen, bool ack_req, int32_t id) override;
    bool Get_Private_Message(void* buf, int32_t buf_size, int32_t* buflen, int32_t* id) override;
    int32_t Num_Connections() override { return NumConnections; }
    int32_t Connection_ID(int32_t index) override;
    int32_t Connection_Index(int32_t id) override;
    int32_t Global_Num_Send() override;
    int32_t Global_Num_Receive() override;
    int32_t Private_Num_Send(int32_t id) override;
    int32_t Private_Num_Receive(int32_t id) override;
    void Reset_Response_Time(bool full) override;
    uint32_t Response_Time() override;
    void Set_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout, bool also_global) override;
    void Set_Global_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout) override;
    void Configure_Debug(int32_t index, int32_t offset, int32_t size, const char* const* names, int32_t namebase,
                         int32_t maxnames) override;

    // ---- this manager's own slots ----
    virtual void Set_Router_Timing(uint32_t retry_delta, uint32_t max_retries, uint32_t timeout);
    virtual int32_t Router_Num_Send();
    virtual int32_t Router_Num_Receive();
    // Ticks; 0 for an index with no connection.
    virtual uint32_t Response_Time_Of(int32_t index);
    // The session's statistics records from the connections.
    virtual void Update_Statistics();
    virtual void Unused_Slot(int32_t, int32_t) {}

    // Probes the socket layer once (IPXStatus); Init and the card list call
    // it.
    void Probe_Winsock();
    // Before each network game, once the caller made the transport. False
    // without a transport, or (LAN) when the socket layer or listening
    // fails.
    bool Init();
    // Connections and channels deleted, listening stopped.
    void Shutdown();

    bool Create_Connection(int32_t id, const WideChar* name, const IPXAddressClass* address);
    bool Create_Multicast_Connection();
    bool Delete_Connection(int32_t id);
    const WideChar* Connection_Name(int32_t id);
    const IPXAddressClass* Connection_Address(int32_t id);
    void Set_Connection_Address(int32_t id, const IPXAddressClass& address);
    // The ID of the connection at that address, -1 for none.
    int32_t Connection_ID_Of(const IPXAddressClass& address);

    // Null address: broadcast, never acknowledged.
    bool Send_Global_Message(const void* buf, int32_t buflen, bool ack_req, const IPXAddressClass* address);
    bool Get_Global_Message(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                            uint16_t* product_id);
    bool Send_Router_Message(const void* buf, int32_t buflen, bool ack_req);
    bool Get_Router_Message(void* buf, int32_t buf_size, int32_t* buflen, IPXAddressClass* address,
                            uint16_t* product_id);
    void Set_Router_Address(const IPXAddressClass& address);
    void Global_Router_Redirect_On();
    void Global_Router_Redirect_Off();
    void Set_Socket(uint16_t socket) { Socket = uint16_t((socket << 8) | (socket >> 8)); }
    void Set_Bridge(const uint8_t* network);
    int32_t Bad_Connection() const { return BadConnection; }

    uint32_t Global_Response_Time();
    uint32_t Router_Response_Time();
    uint32_t Multicast_Response_Time();

    // The network lines of the statistics overlay, printed with print_text
    // (text, x, y, colour scheme name).
    using Print_Function = void (*)(const char* text, int32_t x, int32_t y, const char* scheme);
    void Draw_Statistics(Print_Function print_text);

    // Whether a connection is this manager's router channel.
    bool Is_Router_Channel(const void* connection) const
    {
        return connection != nullptr && connection == static_cast<const void*>(RouterChannel);
    }

    bool IPXStatus = false;
    bool Listening = false;
    // Largest payload and send-queue size of the global, private and router
    // channels.
    int32_t Glb_MaxPacketLen = 0;
    int32_t Glb_NumPackets = 0;
    int32_t Pvt_MaxPacketLen = 0;
    int32_t Pvt_NumPackets = 0;
    int32_t Rtr_MaxPacketLen = 0;
    int32_t Rtr_NumPackets = 0;
    // Magic number of the private connections and product of global packets.
    uint16_t ProductID = 0;
    // The socket number, kept in network byte order as the constructor keeps
    // it.
    uint16_t Socket = 0;
    IPXConnClass* Connection[MAX_CONNECTIONS] = {};
    int32_t NumConnections = 0;
    IPXGlobalConnClass* GlobalChannel = nullptr;
    IPXGlobalConnClass* RouterChannel = nullptr;
    IPXConnClass* MulticastChannel = nullptr;
    int32_t CurConnection = 0;
    uint32_t RetryDelta = 2;
    uint32_t MaxRetries = 0xFFFFFFFF;
    uint32_t Timeout = 60;
    int32_t SendOverflows = 0;
    int32_t ReceiveOverflows = 0;
    int32_t BadConnection = -1;

private:
    void Delete_Channels();
    // One datagram of the receive loop; false ends the loop.
    bool Dispatch(const uint8_t* packet, int32_t length, const IPXAddressClass& sender);
    bool Dispatch_Private(const uint8_t* packet, int32_t length, const IPXAddressClass& sender);
    // A frame-sync packet that moves its player to the sender's address.
    void Accept_Address_Change(const uint8_t* packet, int32_t length, const IPXAddressClass& sender);
    IPXConnClass* Find(int32_t id);
    // A queue count of connection `id`; the largest of all for -1.
    int32_t Private_Count(int32_t id, int32_t CommBufferClass::*count);
    bool Probed = false;
};

// The network manager of LAN and internet games.
extern IPXManagerClass IPXManager;

// Whether a router game's datagram came from the packet router: the local
// router's loopback address while this machine runs it, else the router
// host's.
bool From_Packet_Router(const IPXAddressClass& sender);

// The session player whose connection has that address; null for none
// (the local machine, entry 0, has no connection): who sent an in-game
// message.
NodeNameType* Session_Player_Of(const IPXAddressClass& address);

// The manager made ready for a network game (the caller made the
// transport); false when that fails.
bool Init_Network();
// The game name emptied and the transport deleted.
void Shutdown_Network();

// Fills the rows that the manager owns (ipx_manager_rows.cpp, apart so that
// programs holding the manager as data need not link the game loop).
void Install_Network_Manager_Rows();
