/*
 * Keeps the packet queues, record pools and check words that a protocol class builds on, and
 * passes socket events from the main window to the current transport. Queue_Packet copies a packet
 * into a record, adds its check word and sends the window a write event; the protocol class then
 * frames the record, sends it and releases it. Incoming data passes Receive_Datagram and
 * Accept_Datagram into InBuffers, where Read takes it out. A record taken from Take_Record must
 * end in a queue or go back through Release_Record. Init comes before the sockets are opened, and
 * Shutdown undoes both.
 */
#include "net/transport/winsock_interface.h"

#include <cstring>

#include "foundation/debug.h"
#include "foundation/random.h"
#include "app/shell_rows.h"
#include "game/keyboard.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "net/transport/udp_interface.h"

WinsockInterfaceClass* PacketTransport = nullptr;

namespace {

// The top bit comes back at the bottom: 0x80000001 becomes 0x00000003.
uint32_t Rotate_Left(uint32_t value)
{
    return (value << 1) | (value >> 31);
}

}  // namespace

// Both ends must compute this alike, so words are assembled byte by byte, whatever the machine's
// byte order. For the bytes 1 0 0 0 2 the first word gives 1; the tail word is 2, and 1 rotated is
// 2, so the result is 4.
uint32_t WinsockInterfaceClass::Packet_CRC(const uint8_t* data, int32_t length)
{
    uint32_t crc = 0;
    int32_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint32_t word =
            uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16 | uint32_t(data[i + 3]) << 24;
        crc = Rotate_Left(crc) + word;
    }
    // One to three bytes are left over; they fill the word from the low end.
    if (i < length) {
        uint32_t word = 0;
        for (int32_t k = 0; i + k < length; ++k) {
            word |= uint32_t(data[i + k]) << (8 * k);
        }
        crc = Rotate_Left(crc) + word;
    }
    return crc;
}

WinsockInterfaceClass::WinsockInterfaceClass()
{
    for (auto* queue : {&InBuffers, &OutBuffers, &AltOutBuffers}) {
        queue->Set_Growth_Step(10);
    }
    // Pools has no initialiser of its own, and Take_Record relies on InUse being false in each
    // unused record.
    std::memset(Pools, 0, sizeof(Pools));
}

// Sockets go before the queues, so no new event can fill them again. The global pointer is cleared
// last, and only if it names this object, so that Transport_Socket_Event does not reach a
// destroyed transport.
WinsockInterfaceClass::~WinsockInterfaceClass()
{
    if (Initialised) {
        Stop_Socket_Async();
        WinsockInterfaceClass::Close();
        WSACleanup();
        Initialised = false;
    }
    Clear_Buffers();
    Clear_Out_Buffers();
    if (PacketTransport == this) {
        PacketTransport = nullptr;
    }
}

bool WinsockInterfaceClass::Init()
{
    if (Initialised) {
        return true;
    }
    // The flag is static, so the warning appears once per run, not once per transport.
    if (PacketLoss != 0 && !LossWarningShown) {
        LossWarningShown = true;
        MessageBoxA(MainWindow, "Warning - Packet Loss Simulation mode enabled", "Note", MB_OK);
    }
    Socket = INVALID_SOCKET;
    Clear_Buffers();
    Clear_Out_Buffers();
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) {
        Mono_Printf("Winsock start failed\n");
        return false;
    }
    // The start itself succeeded, so refusing another version than 1.1 still needs its matching
    // WSACleanup.
    if (data.wVersion != 0x0101) {
        WSACleanup();
        return false;
    }
    // The datagrams' largest size is fixed here: no protocol list to ask.
    MaxFrameSize = 546;
    Initialised = true;
    return true;
}

// The order matters: the notifications are cancelled while the handles are still open, and the
// socket layer ends last. Queued records stay until the next Init or the destructor. A second call
// does nothing.
void WinsockInterfaceClass::Shutdown()
{
    if (!Initialised) {
        return;
    }
    Stop_Socket_Async();
    Close();
    WSACleanup();
    Initialised = false;
}

void WinsockInterfaceClass::Close()
{
    if (Socket != INVALID_SOCKET) {
        closesocket(Socket);
        Socket = INVALID_SOCKET;
    }
    if (AltSocket != INVALID_SOCKET) {
        closesocket(AltSocket);
        AltSocket = INVALID_SOCKET;
    }
}

DynamicVectorClass<WinsockBufferType*>& WinsockInterfaceClass::Queue_Of(PoolType pool)
{
    return pool == POOL_IN ? InBuffers : pool == POOL_OUT ? OutBuffers : AltOutBuffers;
}

// The result is marked in use and its address, length and flags are reset, but CRC and Buffer keep
// old contents; the caller fills them.
WinsockBufferType* WinsockInterfaceClass::Take_Record(PoolType pool)
{
    // The limit counts queued records, pool and heap together: with 1024 waiting, the next packet
    // is dropped.
    if (Queue_Of(pool).Count() >= MAX_QUEUED) {
        ++Stats.QueueFull;
        return nullptr;
    }
    WinsockBufferType* record = nullptr;
    if (InUse[pool] >= POOL_SIZE) {
        record = new WinsockBufferType{};
        record->IsAllocated = true;
    } else {
        // The search goes on from where the last one stopped and wraps from 127 to 0. As fewer
        // than POOL_SIZE records are in use, one full round is enough to find a free one.
        for (int32_t probe = 0; probe < POOL_SIZE; ++probe) {
            WinsockBufferType& candidate = Pools[pool][NextRecord[pool]];
            NextRecord[pool] = (NextRecord[pool] + 1) % POOL_SIZE;
            if (!candidate.InUse) {
                record = &candidate;
                ++InUse[pool];
                break;
            }
        }
        if (record == nullptr) {
            return nullptr;
        }
        record->IsAllocated = false;
    }
    record->InUse = true;
    record->IsAlternate = pool == POOL_ALT;
    record->IsDirect = false;
    record->IsBroadcast = false;
    record->BufferLen = 0;
    std::memset(record->Address, 0, sizeof(record->Address));
    return record;
}

// The caller must also take the pointer out of its queue, because a heap record no longer exists
// after this.
void WinsockInterfaceClass::Release_Record(WinsockBufferType* record)
{
    if (record == nullptr) {
        return;
    }
    if (record->IsAllocated) {
        delete record;
        return;
    }
    record->InUse = false;
    for (int32_t pool = 0; pool < 3; ++pool) {
        // The record does not store its pool, so its address tells which count to lower.
        if (record >= Pools[pool] && record < Pools[pool] + POOL_SIZE) {
            --InUse[pool];
        }
    }
}

int32_t WinsockInterfaceClass::Read(void* buf, int32_t* length, void* address, int32_t* address_length)
{
    // Waiting socket messages are handled first, so a datagram that has just arrived can be
    // returned by this same call.
    Pump();
    const int32_t room = length != nullptr ? *length : 0;
    const int32_t address_room = address_length != nullptr ? *address_length : 0;
    while (InBuffers.Count() > 0) {
        WinsockBufferType* record = InBuffers[0];
        // The record leaves the queue before it is judged, so one that does not fit cannot block
        // those behind it. With room for 50 bytes, a packet of 100 is dropped and the next is
        // tried.
        InBuffers.Delete(0);
        if (buf == nullptr || record->BufferLen > room || address_room < 10) {
            ++Stats.ReadTooSmall;
            Release_Record(record);
            continue;
        }
        const int32_t len = record->BufferLen;
        std::memcpy(buf, record->Buffer, size_t(len));
        // The caller gets as much of the 64-byte address field as it has room for, at least the 10
        // bytes of a whole address.
        const int32_t address_len = address_room < 64 ? address_room : 64;
        if (address != nullptr) {
            std::memcpy(address, record->Address, size_t(address_len));
        }
        *length = len;
        *address_length = address_len;
        Release_Record(record);
        return len;
    }
    if (length != nullptr) {
        *length = 0;
    }
    return 0;
}

void WinsockInterfaceClass::Queue_Packet(const void* buf, int32_t length, const void* address,
                                         int32_t address_length, bool alternate, bool broadcast, bool direct)
{
    // 636 bytes is the longest packet accepted; with the check word it makes a datagram of 640. A
    // null buffer or negative length is counted here as well.
    if (buf == nullptr || length < 0 || length > MAX_PACKET) {
        ++Stats.Oversized;
        return;
    }
    WinsockBufferType* record = Take_Record(alternate ? POOL_ALT : POOL_OUT);
    if (record == nullptr) {
        return;
    }
    std::memcpy(record->Buffer, buf, size_t(length));
    record->BufferLen = length;
    if (address != nullptr && address_length > 0) {
        std::memcpy(record->Address, address, size_t(address_length < 64 ? address_length : 64));
    }
    record->IsBroadcast = broadcast;
    record->IsDirect = direct;
    // The check word covers the buffer and its length, so both must be set by now.
    Add_CRC(record);
    (alternate ? AltOutBuffers : OutBuffers).Add(record);
    const SOCKET socket = alternate ? AltSocket : Socket;
    // SendMessageA returns only after the window procedure has dealt with the event, so the send
    // is normally tried before this method ends. The high word of the last argument is zero, which
    // the handler reads as no error. Without a window the record just waits in its queue.
    if (MainWindow != nullptr) {
        SendMessageA(MainWindow, uint32_t(Get_Message_Number(socket)), WPARAM(socket), FD_WRITE);
    }
}

// The check word goes out low byte first, the order in which Accept_Datagram reads it: 0x11223344
// is sent as 44 33 22 11.
int32_t WinsockInterfaceClass::Frame_Datagram(const WinsockBufferType& record, uint8_t out[RECEIVE_SIZE])
{
    out[0] = uint8_t(record.CRC);
    out[1] = uint8_t(record.CRC >> 8);
    out[2] = uint8_t(record.CRC >> 16);
    out[3] = uint8_t(record.CRC >> 24);
    std::memcpy(out + 4, record.Buffer, size_t(record.BufferLen));
    return record.BufferLen + 4;
}

void WinsockInterfaceClass::Write(const void* buf, int32_t length, const void* address, int32_t address_length,
                                  bool alternate, bool direct)
{
    Queue_Packet(buf, length, address, address_length, alternate, false, direct);
    Pump();
}

// With no address given, the record keeps the zeros from Take_Record and only IsBroadcast marks
// it. UDP overrides this with one addressed copy for each peer.
void WinsockInterfaceClass::Broadcast(const void* buf, int32_t length, bool alternate)
{
    Queue_Packet(buf, length, nullptr, 0, alternate, true, false);
    Pump();
}

void WinsockInterfaceClass::Clear_Buffers()
{
    while (InBuffers.Count() > 0) {
        // Release comes before Delete because the queue's first entry is the pointer being
        // released.
        Release_Record(InBuffers[0]);
        InBuffers.Delete(0);
    }
    NextRecord[POOL_IN] = 0;
    InUse[POOL_IN] = 0;
}

void WinsockInterfaceClass::Clear_Out_Buffers()
{
    for (auto* queue : {&OutBuffers, &AltOutBuffers}) {
        while (queue->Count() > 0) {
            Release_Record((*queue)[0]);
            queue->Delete(0);
        }
    }
    // The queued records are back by now, so the counts and search positions of both pools start
    // again from zero.
    NextRecord[POOL_OUT] = NextRecord[POOL_ALT] = 0;
    InUse[POOL_OUT] = InUse[POOL_ALT] = 0;
}

// Needs MainWindow and open sockets; a socket not open is passed over. WSAAsyncSelect also makes a
// socket non-blocking, which is why WSAEWOULDBLOCK is an ordinary result elsewhere.
bool WinsockInterfaceClass::Set_Socket_Async()
{
    if (Socket != INVALID_SOCKET &&
        WSAAsyncSelect(Socket, MainWindow, uint32_t(Get_Message_Number(Socket)), FD_READ | FD_WRITE) != 0) {
        return false;
    }
    if (AltSocket != INVALID_SOCKET &&
        WSAAsyncSelect(AltSocket, MainWindow, uint32_t(Get_Message_Number(AltSocket)), FD_READ | FD_WRITE) != 0) {
        return false;
    }
    return true;
}

void WinsockInterfaceClass::Stop_Socket_Async()
{
    if (MainWindow == nullptr) {
        return;
    }
    for (const SOCKET s : {Socket, AltSocket}) {
        if (s != INVALID_SOCKET) {
            // An event mask of zero cancels the notifications for the socket.
            WSAAsyncSelect(s, MainWindow, 0, 0);
        }
    }
}

void WinsockInterfaceClass::Clear_Socket_Error(SOCKET socket)
{
    winsock::Take_Error(socket);
}

bool WinsockInterfaceClass::Set_Buffer_Sizes(SOCKET socket)
{
    // INVALID_SOCKET stands for the primary socket, as in Get_Message_Number.
    winsock::Set_Buffer_Sizes(socket == INVALID_SOCKET ? Socket : socket, SOCKET_BUFFER_SIZE);
    return true;
}

void WinsockInterfaceClass::Add_Broadcast_Address(const char*) {}

void WinsockInterfaceClass::Clear_Broadcast_Addresses() {}

int32_t WinsockInterfaceClass::Get_Protocol()
{
    return 0;
}

int32_t WinsockInterfaceClass::Get_Message_Number(SOCKET)
{
    return 0;
}

bool WinsockInterfaceClass::Open_Socket(uint16_t)
{
    return false;
}

// The base class handles no message, and 1 says so.
LRESULT WinsockInterfaceClass::Message_Handler(HWND, uint32_t, WPARAM, LPARAM)
{
    return 1;
}

bool WinsockInterfaceClass::Get_Host_Name(char* buffer, int32_t size)
{
    return winsock::Host_Name(buffer, size);
}

int32_t WinsockInterfaceClass::Num_Local_Addresses()
{
    return 0;
}

const uint8_t* WinsockInterfaceClass::Local_Address(int32_t)
{
    return nullptr;
}

void WinsockInterfaceClass::Set_Network_Card(int32_t card)
{
    NetworkCard = card;
}

void WinsockInterfaceClass::Add_CRC(WinsockBufferType* record)
{
    record->CRC = Packet_CRC(record->Buffer, record->BufferLen);
}

bool WinsockInterfaceClass::Check_CRC(const WinsockBufferType* record)
{
    // The length is tested first, so the sum cannot run past Buffer.
    if (record->BufferLen < 0 || record->BufferLen >= RECEIVE_SIZE) {
        return false;
    }
    return Packet_CRC(record->Buffer, record->BufferLen) == record->CRC;
}

int32_t WinsockInterfaceClass::Receive_Datagram(SOCKET socket, Ipv4Endpoint& from)
{
    const int32_t got = winsock::Receive_From(socket, ReceiveBuffer, RECEIVE_SIZE, &from);
    if (got == SOCKET_ERROR) {
        const int32_t error = WSAGetLastError();
        // A datagram larger than the buffer is only counted. WSAEWOULDBLOCK means that nothing was
        // waiting and needs no clearing; other errors are cleared from the socket.
        if (error == WSAEMSGSIZE) {
            ++Stats.Oversized;
        } else if (error != WSAEWOULDBLOCK) {
            Clear_Socket_Error(socket);
        }
        return -1;
    }
    return got;
}

WinsockBufferType* WinsockInterfaceClass::Accept_Datagram(int32_t received, bool alternate)
{
    // A check word and a connection header at least.
    if (received < 12) {
        ++Stats.Short;
        return nullptr;
    }
    // The loss is drawn before a record is taken, so a datagram lost on purpose uses no pool
    // space.
    if (Lose_On_Purpose()) {
        ++Stats.Lost;
        return nullptr;
    }
    WinsockBufferType* record = Take_Record(POOL_IN);
    if (record == nullptr) {
        return nullptr;
    }
    record->CRC = uint32_t(ReceiveBuffer[0]) | uint32_t(ReceiveBuffer[1]) << 8 | uint32_t(ReceiveBuffer[2]) << 16 |
                  uint32_t(ReceiveBuffer[3]) << 24;
    // Receive_Datagram reads at most 640 bytes, so at most 636 are copied here.
    record->BufferLen = received - 4;
    std::memcpy(record->Buffer, ReceiveBuffer + 4, size_t(received - 4));
    record->IsAlternate = alternate;
    if (!Check_CRC(record)) {
        ++Stats.BadCRC;
        // The record is in no queue yet, so it must be given back here or its pool place would
        // stay taken.
        Release_Record(record);
        return nullptr;
    }
    return record;
}

bool WinsockInterfaceClass::Lose_On_Purpose()
{
    // With the simulation off no random number is drawn.
    return PacketLoss != 0 && NonSync_Random(0, 99) <= PacketLoss;
}

// Socket messages handled here can add to or empty the queues, so a caller must not rely on an
// earlier count or record pointer after it.
void WinsockInterfaceClass::Pump()
{
    if (Keyboard != nullptr) {
        Keyboard->Check();
        return;
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The primary number depends on the transport in use and is asked for with INVALID_SOCKET; the
// alternate one is fixed. For its own messages the result is the handler's 0 or 1, so -1 stays
// free to mean not a socket event.
int32_t Transport_Socket_Event(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (PacketTransport == nullptr) {
        return -1;
    }
    if (message != uint32_t(PacketTransport->Get_Message_Number(INVALID_SOCKET)) &&
        message != UDP_ALTERNATE_MESSAGE) {
        return -1;
    }
    return int32_t(PacketTransport->Message_Handler(window, message, wparam, lparam));
}

// The installed function looks at PacketTransport at each event, so this can run before a
// transport exists and stays valid when it is replaced.
void Install_Transport_Hooks()
{
    ShellRows.Socket_Event = Transport_Socket_Event;
}
