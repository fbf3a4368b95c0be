#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "platform/win32/win_types.h"
#include "platform/winsock/winsock.h"

// One queued datagram, in memory only.
struct WinsockBufferType {
    uint8_t Address[64];  // an IPXAddressClass in the first 10 bytes, the rest 0
    int32_t BufferLen;
    bool IsBroadcast;
    bool InUse;
    bool IsAllocated;  // from the heap, the pool being exhausted; freed after use
    bool IsAlternate;  // belongs to the alternate socket
    bool IsDirect;     // the UDP transport sends it past the packet router
    uint32_t CRC;
    uint8_t Buffer[640];
};

// The datagram transport under the connection managers. A datagram on the
// wire is a 32-bit check word followed by the packet; received packets queue
// for Read, written ones until the socket's FD_WRITE sends them. Socket
// events arrive as window messages to the main window, which hands them to
// Message_Handler. The protocol classes (IPX emulation, UDP) open the sockets
// and move datagrams between them and the queues.
//
// Bounds: a packet is at most MAX_PACKET bytes, so that every datagram fits a
// receiver's 640-byte buffer; each queue holds at most MAX_QUEUED records
// (128 from its pool, the rest from the heap). What does not fit is dropped
// and counted in Stats.
class WinsockInterfaceClass {
public:
    static constexpr int32_t RECEIVE_SIZE = 640;
    static constexpr int32_t MAX_PACKET = RECEIVE_SIZE - 4;
    static constexpr int32_t POOL_SIZE = 128;
    static constexpr int32_t MAX_QUEUED = 1024;
    static constexpr int32_t SOCKET_BUFFER_SIZE = 131072;

    // What was dropped, and why.
    struct StatsType {
        int32_t BadCRC = 0;         // check word wrong
        int32_t Short = 0;          // shorter than a check word and a connection header
        int32_t Oversized = 0;      // a written packet, or a datagram, too long
        int32_t QueueFull = 0;      // a queue at MAX_QUEUED
        int32_t ReadTooSmall = 0;   // Read's buffers too small for the packet or address
        int32_t Lost = 0;           // packet-loss simulation
        int32_t Own = 0;            // this machine's own broadcast
        int32_t SendFailed = 0;     // sendto refused; the record stays queued
    };

    WinsockInterfaceClass();
    virtual ~WinsockInterfaceClass();
    WinsockInterfaceClass(const WinsockInterfaceClass&) = delete;
    WinsockInterfaceClass& operator=(const WinsockInterfaceClass&) = delete;

    virtual void Close();
    // The oldest received packet into buf (*length bytes of room on entry)
    // and its address into address (*address_length bytes of room); the
    // packet's length, 0 when nothing waits. A packet or address larger than
    // its room is dropped and counted; the next one is tried.
    virtual int32_t Read(void* buf, int32_t* length, void* address, int32_t* address_length);
    virtual void Write(const void* buf, int32_t length, const void* address, int32_t address_length, bool alternate,
                       bool direct);
    virtual void Broadcast(const void* buf, int32_t length, bool alternate);
    virtual void Clear_Buffers();
    virtual void Clear_Out_Buffers();
    virtual bool Set_Socket_Async();
    virtual void Stop_Socket_Async();
    virtual void Clear_Socket_Error(SOCKET socket);
    virtual bool Set_Buffer_Sizes(SOCKET socket);
    virtual void Add_Broadcast_Address(const char* text);
    virtual void Clear_Broadcast_Addresses();
    // 1 IPX, 2 UDP.
    virtual int32_t Get_Protocol();
    // The window message of a socket (INVALID_SOCKET: the primary one).
    virtual int32_t Get_Message_Number(SOCKET socket);
    virtual bool Open_Socket(uint16_t socket_number);
    // 0 when the message was this transport's and handled, 1 otherwise.
    virtual LRESULT Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
    virtual bool Get_Host_Name(char* buffer, int32_t size);
    virtual int32_t Num_Local_Addresses();
    // Four bytes, most significant first; null past the list.
    virtual const uint8_t* Local_Address(int32_t index);
    virtual void Set_Network_Card(int32_t card);
    virtual void Add_CRC(WinsockBufferType* record);
    virtual bool Check_CRC(const WinsockBufferType* record);

    // Starts the socket layer once; false when it cannot.
    bool Init();
    void Shutdown();

    // The share of received datagrams dropped on purpose, in percent (0 off);
    // the command line sets it before any transport exists.
    static void Set_Packet_Loss(int32_t percent) { PacketLoss = percent; }
    static int32_t Get_Packet_Loss() { return PacketLoss; }

    // The check word of a packet: rotate left by one and add each
    // little-endian 32-bit word, a short tail zero-filled above.
    static uint32_t Packet_CRC(const uint8_t* data, int32_t length);

    int32_t MaxFrameSize = 576;
    DynamicVectorClass<WinsockBufferType*> InBuffers;
    DynamicVectorClass<WinsockBufferType*> OutBuffers;
    DynamicVectorClass<WinsockBufferType*> AltOutBuffers;
    bool Initialised = false;
    SOCKET Socket = INVALID_SOCKET;
    SOCKET AltSocket = INVALID_SOCKET;
    uint8_t ReceiveBuffer[RECEIVE_SIZE] = {};
    int32_t NetworkCard = 0;
    StatsType Stats;

    // Pools for the in, out and alternate-out queues.
    enum PoolType : int32_t { POOL_IN = 0, POOL_OUT = 1, POOL_ALT = 2 };
    int32_t Pool_In_Use(PoolType pool) const { return InUse[pool]; }

protected:
    // A record of the pool, or null when its queue holds MAX_QUEUED already
    // (counted).
    WinsockBufferType* Take_Record(PoolType pool);
    void Release_Record(WinsockBufferType* record);
    // Queues a copy of the packet (and of the address, at most 64 bytes)
    // for the primary or alternate socket and asks for the write event now.
    // Nothing when it is too long or its queue is full (counted).
    void Queue_Packet(const void* buf, int32_t length, const void* address, int32_t address_length, bool alternate,
                      bool broadcast, bool direct);
    // The datagram of a record: check word, then packet; its length.
    static int32_t Frame_Datagram(const WinsockBufferType& record, uint8_t out[RECEIVE_SIZE]);
    // Receives one datagram of the socket into ReceiveBuffer; its length, or
    // -1 when none came (socket errors cleared, oversized ones counted).
    int32_t Receive_Datagram(SOCKET socket, Ipv4Endpoint& from);
    // Checks a datagram of that length in ReceiveBuffer and makes its
    // incoming record (address still zero); null when it is dropped
    // (counted): too short, lost on purpose, no record, wrong check word.
    WinsockBufferType* Accept_Datagram(int32_t received, bool alternate);
    // Draws from the unsynchronised generator: true when this datagram is to
    // be lost on purpose.
    static bool Lose_On_Purpose();
    // Lets waiting window messages be handled.
    static void Pump();

    inline static int32_t PacketLoss = 0;
    inline static bool LossWarningShown = false;

private:
    DynamicVectorClass<WinsockBufferType*>& Queue_Of(PoolType pool);

    WinsockBufferType Pools[3][POOL_SIZE];
    int32_t NextRecord[3] = {};
    int32_t InUse[3] = {};
};

// The transport of the network game, null when there is none.
extern WinsockInterfaceClass* PacketTransport;

// The main window's share of the socket events: the transport's handler for
// its own message numbers; -1 without a transport or for other messages.
int32_t Transport_Socket_Event(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// Fills the shell's socket-event row.
void Install_Transport_Hooks();
