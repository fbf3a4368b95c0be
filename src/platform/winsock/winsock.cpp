/*
 * Offers datagram sockets with Winsock's calls and error codes over either the system's sockets or
 * an in-process LoopbackFabric. Open_Datagram picks the kind once per socket, and the later calls
 * branch on whether the socket has a Fabric. WSAStartup must come first: it permits opening
 * sockets and hands Socket_Events to the message queue. From then on the queue's polling turns
 * readiness into window messages for sockets registered with WSAAsyncSelect, while sends and
 * receives set the flags that decide when the next message is due. The socket table has no lock,
 * so these calls belong on one thread.
 */
#include "platform/winsock/winsock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <map>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "foundation/clock.h"
#include "platform/win32/message.h"
#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

namespace {

// A socket's end inside a fabric. The fabric is not owned, and Send_To reaches through this
// pointer, so it must outlive the sockets opened on it.
struct FabricSocket {
    LoopbackFabric* Fabric = nullptr;
    bool Bound = false;
    Ipv4Endpoint Local;
    // Kept in order of arrival; each datagram stays unreadable until its Due time.
    std::deque<LoopbackFabric::Datagram> In;
};

// Either Fd is a system descriptor or Fabric is set and Fd stays -1; the close paths rely on that
// -1 to leave fabric sockets alone.
struct Socket {
    int Fd = -1;
    std::unique_ptr<FabricSocket> Fabric;
    // Null, with Events 0, means no registration, and Socket_Events then passes the socket over.
    HWND Window = nullptr;
    uint32_t Message = 0;
    int32_t Events = 0;
    // An FD_READ is in the message queue and no receive has followed it.
    bool ReadPosted = false;
    // A send would have blocked; FD_WRITE comes when it can go on.
    bool WriteBlocked = false;
    int32_t Error = 0;
};

struct State {
    std::map<SOCKET, Socket> Sockets;
    // Handles count up and are not reused after a close, so a message still queued for a closed
    // socket finds no entry instead of a newer socket.
    SOCKET Next = 1;
    int32_t Started = 0;
    LoopbackFabric* Fabric = nullptr;
};

State& S()
{
    static State state;
    return state;
}

// One value per thread. Successful calls leave it as it was, so it means something only right
// after a failure.
thread_local int32_t LastError = 0;

int32_t Fail(int32_t error)
{
    LastError = error;
    return SOCKET_ERROR;
}

// EAGAIN also covers EWOULDBLOCK, which has the same value on Linux. Errors without a case of
// their own come out as WSAEINVAL.
int32_t From_Errno(int error)
{
    switch (error) {
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EINTR:
        return WSAEINTR;
    case EFAULT:
        return WSAEFAULT;
    default:
        return WSAEINVAL;
    }
}

Socket* Find(SOCKET socket)
{
    auto it = S().Sockets.find(socket);
    return it == S().Sockets.end() ? nullptr : &it->second;
}

// The four address bytes are already in network order and are copied as they stand; only the port
// is swapped.
sockaddr_in To_Sockaddr(const Ipv4Endpoint& endpoint)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(endpoint.Port);
    std::memcpy(&a.sin_addr.s_addr, endpoint.Address, 4);
    return a;
}

Ipv4Endpoint From_Sockaddr(const sockaddr_in& a)
{
    Ipv4Endpoint e;
    std::memcpy(e.Address, &a.sin_addr.s_addr, 4);
    e.Port = ntohs(a.sin_port);
    return e;
}

bool Any_Address(const uint8_t address[4])
{
    return address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0;
}

// Looks at the front datagram only, so one behind it waits even if its own time has come.
// Comparing the signed difference instead of the two times keeps the test right when the
// millisecond counter wraps: 5 ms after the wrap, a datagram due 16 ms before it gives 21, not a
// huge negative number.
bool Fabric_Readable(const FabricSocket& f)
{
    return !f.In.empty() && int32_t(Get_Msec_Count() - f.In.front().Due) >= 0;
}

// The fabric socket a datagram to `to` reaches: the exact binding first,
// else the port on every address.
FabricSocket* Fabric_Target(LoopbackFabric* fabric, const Ipv4Endpoint& to)
{
    FabricSocket* wildcard = nullptr;
    for (auto& [id, s] : S().Sockets) {
        FabricSocket* f = s.Fabric.get();
        if (f == nullptr || f->Fabric != fabric || !f->Bound || f->Local.Port != to.Port) {
            continue;
        }
        if (f->Local == to) {
            return f;
        }
        if (Any_Address(f->Local.Address) && wildcard == nullptr) {
            wildcard = f;
        }
    }
    return wildcard;
}

// The handler finds the socket in wParam and the event in the low word of lParam; the high word,
// the error, is always 0 here.
void Post(SOCKET id, Socket& s, int32_t event)
{
    PostMessageA(s.Window, s.Message, WPARAM(id), MAKELPARAM(uint32_t(event), 0));
}

// The message queue's look at the sockets: posts the events that became due,
// waiting up to wait_msec for one of them. False when no socket is
// registered (the queue then waits its own way).
bool Socket_Events(int32_t wait_msec)
{
    State& st = S();
    std::vector<pollfd> fds;
    std::vector<SOCKET> ids;
    bool any = false;
    bool fabric_ready = false;
    for (auto& [id, s] : st.Sockets) {
        if (s.Window == nullptr || s.Events == 0) {
            continue;
        }
        any = true;
        // At most one FD_READ is outstanding per socket. Without ReadPosted each look at the queue
        // would post another for the same unread datagram.
        const bool want_read = (s.Events & FD_READ) != 0 && !s.ReadPosted;
        // FD_WRITE is posted only after a send has blocked; a socket that can merely be written
        // would otherwise produce it endlessly.
        const bool want_write = (s.Events & FD_WRITE) != 0 && s.WriteBlocked;
        if (s.Fabric != nullptr) {
            if (want_read && Fabric_Readable(*s.Fabric)) {
                s.ReadPosted = true;
                Post(id, s, FD_READ);
                fabric_ready = true;
            }
            if (want_write) {
                s.WriteBlocked = false;
                Post(id, s, FD_WRITE);
                fabric_ready = true;
            }
            continue;
        }
        if (want_read || want_write) {
            fds.push_back(pollfd{s.Fd, short((want_read ? POLLIN : 0) | (want_write ? POLLOUT : 0)), 0});
            ids.push_back(id);
        }
    }
    if (!any) {
        return false;
    }
    // An event already posted must not be held up by the wait, so the system sockets are then only
    // glanced at. A negative wait is raised to 0 because poll would take it as waiting forever.
    const int timeout = fabric_ready ? 0 : std::max(0, wait_msec);
    // Nothing to poll: the registered sockets are on a fabric or have no event to wait for. The
    // empty poll below merely sleeps for the wait, and a fabric datagram that falls due meanwhile
    // is posted by the next call.
    if (fds.empty()) {
        if (timeout > 0) {
            ::poll(nullptr, 0, timeout);
        }
        return true;
    }
    // A timeout and a failed or interrupted poll end alike: true, since sockets are registered
    // even though nothing was posted.
    if (::poll(fds.data(), nfds_t(fds.size()), timeout) <= 0) {
        return true;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
        Socket* s = Find(ids[i]);
        if (s == nullptr) {
            continue;
        }
        // A pending socket error counts as readable, so that the program's next receive collects
        // it. The flags are tested again because POLLERR is reported even when only writing was
        // asked for.
        if ((fds[i].revents & (POLLIN | POLLERR)) != 0 && (s->Events & FD_READ) != 0 && !s->ReadPosted) {
            s->ReadPosted = true;
            Post(ids[i], *s, FD_READ);
        }
        if ((fds[i].revents & POLLOUT) != 0 && s->WriteBlocked) {
            s->WriteBlocked = false;
            Post(ids[i], *s, FD_WRITE);
        }
    }
    return true;
}

}  // namespace

Ipv4Endpoint Ipv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port)
{
    Ipv4Endpoint e;
    e.Address[0] = a;
    e.Address[1] = b;
    e.Address[2] = c;
    e.Address[3] = d;
    e.Port = port;
    return e;
}

bool Parse_Ipv4(const char* text, uint8_t address[4])
{
    if (text == nullptr) {
        return false;
    }
    unsigned v[4];
    char tail = 0;
    if (std::sscanf(text, "%u.%u.%u.%u%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (v[i] > 255) {
            return false;
        }
        address[i] = uint8_t(v[i]);
    }
    return true;
}

// Failures are returned directly rather than through WSAGetLastError, and they do not count as a
// start.
int32_t WSAStartup(uint16_t requested, WSADATA* data)
{
    if (data == nullptr) {
        return WSAEFAULT;
    }
    std::memset(data, 0, sizeof(*data));
    data->wHighVersion = 0x0101;
    // The low byte is the major version.
    if ((requested & 0xFF) < 1 || ((requested & 0xFF) == 1 && (requested >> 8) < 1)) {
        data->wVersion = 0x0101;
        return WSAVERNOTSUPPORTED;
    }
    data->wVersion = 0x0101;
    std::snprintf(data->szDescription, sizeof(data->szDescription), "Datagram sockets 1.1");
    std::snprintf(data->szSystemStatus, sizeof(data->szSystemStatus), "Running");
    data->iMaxSockets = 256;
    data->iMaxUdpDg = 65467;
    ++S().Started;
    win32_layer::Socket_Events = Socket_Events;
    return 0;
}

int32_t WSACleanup()
{
    State& st = S();
    if (st.Started == 0) {
        return Fail(WSANOTINITIALISED);
    }
    // Starts are counted, so only the cleanup matching the first start closes the sockets. The
    // descriptors are closed by hand because erasing a Socket does not close its Fd.
    if (--st.Started == 0) {
        for (auto& [id, s] : st.Sockets) {
            if (s.Fd >= 0) {
                ::close(s.Fd);
            }
        }
        st.Sockets.clear();
    }
    return 0;
}

int32_t WSAGetLastError()
{
    return LastError;
}

void WSASetLastError(int32_t error)
{
    LastError = error;
}

// Each call replaces the socket's earlier registration, and events of 0 cancels it. Messages
// already posted stay in the queue.
int32_t WSAAsyncSelect(SOCKET socket, HWND window, uint32_t message, int32_t events)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (events != 0 && (window == nullptr || !IsWindow(window))) {
        return Fail(WSAEINVAL);
    }
    s->Window = events != 0 ? window : nullptr;
    s->Message = message;
    s->Events = events;
    // Forgetting an earlier FD_READ lets data that is still waiting be announced to the new
    // window.
    s->ReadPosted = false;
    s->WriteBlocked = false;
    // A fresh registration tells at once that sending may start.
    if ((events & FD_WRITE) != 0) {
        Post(socket, *s, FD_WRITE);
    }
    return 0;
}

int32_t closesocket(SOCKET socket)
{
    auto it = S().Sockets.find(socket);
    if (it == S().Sockets.end()) {
        return Fail(WSAENOTSOCK);
    }
    if (it->second.Fd >= 0) {
        ::close(it->second.Fd);
    }
    S().Sockets.erase(it);
    return 0;
}

namespace winsock {

SOCKET Open_Datagram()
{
    State& st = S();
    if (st.Started == 0) {
        LastError = WSANOTINITIALISED;
        return INVALID_SOCKET;
    }
    Socket s;
    // Decided at opening: installing or removing a fabric later does not move sockets that already
    // exist.
    if (st.Fabric != nullptr) {
        s.Fabric = std::make_unique<FabricSocket>();
        s.Fabric->Fabric = st.Fabric;
    } else {
        // Non-blocking, so a send or receive that cannot proceed fails with WSAEWOULDBLOCK instead
        // of stalling the thread that runs the message loop.
        s.Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s.Fd < 0) {
            LastError = From_Errno(errno);
            return INVALID_SOCKET;
        }
        // Without SO_BROADCAST the system refuses sends to a broadcast address.
        const int on = 1;
        ::setsockopt(s.Fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    }
    const SOCKET id = st.Next++;
    st.Sockets.emplace(id, std::move(s));
    return id;
}

int32_t Bind(SOCKET socket, const Ipv4Endpoint& local)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (s->Fabric != nullptr) {
        FabricSocket& f = *s->Fabric;
        if (f.Bound) {
            return Fail(WSAEINVAL);
        }
        for (auto& [id, other] : S().Sockets) {
            const FabricSocket* o = other.Fabric.get();
            if (o != nullptr && o != &f && o->Fabric == f.Fabric && o->Bound && o->Local.Port == local.Port &&
                (o->Local == local || Any_Address(o->Local.Address) || Any_Address(local.Address))) {
                return Fail(WSAEADDRINUSE);
            }
        }
        f.Bound = true;
        f.Local = local;
        return 0;
    }
    const sockaddr_in a = To_Sockaddr(local);
    if (::bind(s->Fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
        return Fail(From_Errno(errno));
    }
    return 0;
}

// For a system socket, port 0 means it is not bound yet, and local is left alone. For a fabric
// socket local is overwritten even when the answer is false.
bool Bound_Endpoint(SOCKET socket, Ipv4Endpoint& local)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return false;
    }
    if (s->Fabric != nullptr) {
        local = s->Fabric->Local;
        return s->Fabric->Bound;
    }
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    if (::getsockname(s->Fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_port == 0) {
        return false;
    }
    local = From_Sockaddr(a);
    return true;
}

int32_t Send_To(SOCKET socket, const void* data, int32_t length, const Ipv4Endpoint& to)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (length < 0 || (data == nullptr && length > 0)) {
        return Fail(WSAEFAULT);
    }
    if (s->Fabric != nullptr) {
        FabricSocket& f = *s->Fabric;
        LoopbackFabric* fabric = f.Fabric;
        if (!f.Bound) {
            // As an unbound socket gets a port of its own on its first send.
            f.Bound = true;
            f.Local = Ipv4(127, 0, 0, 1, uint16_t(40000 + socket % 20000));
        }
        LoopbackFabric::Datagram d;
        d.From = f.Local;
        if (Any_Address(d.From.Address)) {
            d.From.Address[0] = 127;
            d.From.Address[3] = 1;
        }
        d.To = to;
        d.Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
        // Logged before delivery, so Sent also holds the datagrams that reach nobody. Those raise
        // Undelivered, yet the sender still gets the full length, as with UDP.
        fabric->Sent.push_back(d);
        if (!fabric->Inject(d.From, d.To, data, length)) {
            ++fabric->Undelivered;
        }
        return length;
    }
    const sockaddr_in a = To_Sockaddr(to);
    const ssize_t sent = ::sendto(s->Fd, data, size_t(length), 0, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    if (sent < 0) {
        const int32_t error = From_Errno(errno);
        if (error == WSAEWOULDBLOCK) {
            // Arms the FD_WRITE that Socket_Events posts once the descriptor can be written again.
            s->WriteBlocked = true;
        }
        return Fail(error);
    }
    return int32_t(sent);
}

int32_t Receive_From(SOCKET socket, void* buffer, int32_t size, Ipv4Endpoint* from)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return Fail(WSAENOTSOCK);
    }
    if (size < 0 || (buffer == nullptr && size > 0)) {
        return Fail(WSAEFAULT);
    }
    // Receiving allows the next FD_READ.
    s->ReadPosted = false;
    if (s->Fabric != nullptr) {
        FabricSocket& f = *s->Fabric;
        if (!Fabric_Readable(f)) {
            return Fail(WSAEWOULDBLOCK);
        }
        // Removed before the size check: a datagram too big for the buffer is lost, not kept for a
        // second try, though its sender is still reported.
        LoopbackFabric::Datagram d = std::move(f.In.front());
        f.In.pop_front();
        if (from != nullptr) {
            *from = d.From;
        }
        if (int32_t(d.Bytes.size()) > size) {
            return Fail(WSAEMSGSIZE);
        }
        if (!d.Bytes.empty()) {
            std::memcpy(buffer, d.Bytes.data(), d.Bytes.size());
        }
        return int32_t(d.Bytes.size());
    }
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    // MSG_TRUNC makes recvfrom return the datagram's real length: 600 bytes arriving for a
    // 512-byte buffer give 600, which the check below turns into WSAEMSGSIZE.
    const ssize_t got = ::recvfrom(s->Fd, buffer, size_t(size), MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
    if (got < 0) {
        return Fail(From_Errno(errno));
    }
    if (from != nullptr) {
        *from = From_Sockaddr(a);
    }
    if (got > size) {
        return Fail(WSAEMSGSIZE);
    }
    return int32_t(got);
}

bool Set_Buffer_Sizes(SOCKET socket, int32_t bytes)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return false;
    }
    // A fabric's queue has no size limit, so there is nothing to set.
    if (s->Fabric != nullptr) {
        return true;
    }
    const int value = bytes;
    const bool rcv = ::setsockopt(s->Fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof(value)) == 0;
    const bool snd = ::setsockopt(s->Fd, SOL_SOCKET, SO_SNDBUF, &value, sizeof(value)) == 0;
    return rcv && snd;
}

// Returns the error itself, not SOCKET_ERROR, and leaves LastError alone. Reading clears it: the
// system resets SO_ERROR when it is read, and the fabric branch does the same by exchange.
int32_t Take_Error(SOCKET socket)
{
    Socket* s = Find(socket);
    if (s == nullptr) {
        return WSAENOTSOCK;
    }
    if (s->Fabric != nullptr) {
        return std::exchange(s->Error, 0);
    }
    int error = 0;
    socklen_t len = sizeof(error);
    if (::getsockopt(s->Fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
        return From_Errno(errno);
    }
    return error == 0 ? 0 : From_Errno(error);
}

bool Host_Name(char* buffer, int32_t size)
{
    if (buffer == nullptr || size <= 0) {
        return false;
    }
    if (::gethostname(buffer, size_t(size)) != 0) {
        return false;
    }
    // gethostname may leave a name that was cut short without its ending zero.
    buffer[size - 1] = '\0';
    return true;
}

// Gives one entry per IPv4 address, so an interface with two addresses appears twice under the
// same name. A failed query gives an empty list.
std::vector<LocalInterface> Local_Interfaces()
{
    std::vector<LocalInterface> list;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) {
        return list;
    }
    for (const ifaddrs* i = all; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        LocalInterface li;
        li.Name = i->ifa_name != nullptr ? i->ifa_name : "";
        std::memcpy(li.Address, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr, 4);
        if (i->ifa_netmask != nullptr) {
            std::memcpy(li.Mask, &reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr, 4);
        }
        li.Up = (i->ifa_flags & IFF_UP) != 0;
        li.Loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // The flag must be tested as well, because on a point-to-point link the same field holds
        // the peer's address.
        li.Can_Broadcast = (i->ifa_flags & IFF_BROADCAST) != 0 && i->ifa_broadaddr != nullptr;
        if (li.Can_Broadcast) {
            std::memcpy(li.Broadcast, &reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr, 4);
        }
        list.push_back(li);
    }
    ::freeifaddrs(all);
    std::sort(list.begin(), list.end(), [](const LocalInterface& a, const LocalInterface& b) {
        if (a.Name != b.Name) {
            return a.Name < b.Name;
        }
        return std::memcmp(a.Address, b.Address, 4) < 0;
    });
    return list;
}

int32_t Open_Socket_Count()
{
    return int32_t(S().Sockets.size());
}

}  // namespace winsock

// Null makes sockets opened from now on system sockets again. The fabric stays the caller's.
void LoopbackFabric::Install(LoopbackFabric* fabric)
{
    S().Fabric = fabric;
}

LoopbackFabric* LoopbackFabric::Installed()
{
    return S().Fabric;
}

// Send_To delivers through here too. False means no socket is bound to the destination or the
// length is negative, and nothing is queued.
bool LoopbackFabric::Inject(const Ipv4Endpoint& from, const Ipv4Endpoint& to, const void* data, int32_t length)
{
    FabricSocket* f = Fabric_Target(this, to);
    if (f == nullptr || length < 0) {
        return false;
    }
    Datagram d;
    d.From = from;
    d.To = to;
    if (length > 0) {
        d.Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    }
    // With a latency of 50 a datagram injected at 1000 can be received from 1050 on.
    d.Due = Get_Msec_Count() + LatencyMsec;
    f->In.push_back(std::move(d));
    return true;
}
