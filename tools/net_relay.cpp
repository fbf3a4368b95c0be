// net_relay: stands between test machines on one host and loses, duplicates
// and reorders their datagrams.
//
//   net_relay --endpoint A ... (two to eight) --ports LIST [--loss P] [--dup P]
//             [--reorder P] [--seed S] [--log F] [--max-seconds N]
//
// Endpoint k is 127.0.0.k; the relay binds its alias 127.0.1.k on every
// listed port (LIST: "1234,1236" or "18451-18458") and prints "ready". A
// datagram from endpoint i's port q to alias j's port p leaves alias i's
// port q for endpoint j's port p, so each machine sees every other at one
// stable address. Datagrams from anywhere else are dropped and counted.
// Faults are drawn per direction from generators seeded by S: P percent are
// dropped, duplicated (the copy follows 1 to 3 datagrams later) or held back
// (until the direction's next datagram, 50 ms at most). Runs until stdin
// closes or N seconds (600) have passed; --log gets the counts per direction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<uint8_t> Endpoints;  // the k of 127.0.0.k
    std::vector<uint16_t> Ports;
    double Loss = 0;
    double Dup = 0;
    double Reorder = 0;
    uint64_t Seed = 1;
    std::string Log;
    int MaxSeconds = 600;
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr,
                 "net_relay: %s\nusage: net_relay --endpoint 127.0.0.K ... --ports LIST [--loss P] [--dup P] "
                 "[--reorder P] [--seed S] [--log FILE] [--max-seconds N]\n",
                 why);
    std::exit(2);
}

bool Parse_Number(const char* text, double low, double high, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= low && out <= high;
}

bool Parse_Ports(const std::string& text, std::vector<uint16_t>& ports)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned a = 0;
        unsigned b = 0;
        char tail = 0;
        if (std::sscanf(item.c_str(), "%u-%u%c", &a, &b, &tail) == 2) {
        } else if (std::sscanf(item.c_str(), "%u%c", &a, &tail) == 1) {
            b = a;
        } else {
            return false;
        }
        if (a == 0 || b < a || b > 65535 || b - a > 64) {
            return false;
        }
        for (unsigned p = a; p <= b; ++p) {
            ports.push_back(uint16_t(p));
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return !ports.empty() && ports.size() <= 64;
}

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            Usage(("missing value after " + a).c_str());
        }
        const char* v = argv[++i];
        double n = 0;
        if (a == "--endpoint") {
            unsigned b[4];
            char tail = 0;
            if (std::sscanf(v, "%u.%u.%u.%u%c", &b[0], &b[1], &b[2], &b[3], &tail) != 4 || b[0] != 127 ||
                b[1] != 0 || b[2] != 0 || b[3] < 1 || b[3] > 254) {
                Usage("an endpoint is 127.0.0.K, K 1 to 254");
            }
            o.Endpoints.push_back(uint8_t(b[3]));
        } else if (a == "--ports") {
            if (!Parse_Ports(v, o.Ports)) {
                Usage("bad port list");
            }
        } else if (a == "--loss" || a == "--dup" || a == "--reorder") {
            if (!Parse_Number(v, 0, 100, n)) {
                Usage("a percentage is 0 to 100");
            }
            (a == "--loss" ? o.Loss : a == "--dup" ? o.Dup : o.Reorder) = n;
        } else if (a == "--seed") {
            if (!Parse_Number(v, 0, 1e18, n)) {
                Usage("bad seed");
            }
            o.Seed = uint64_t(n);
        } else if (a == "--log") {
            o.Log = v;
        } else if (a == "--max-seconds") {
            if (!Parse_Number(v, 1, 86400, n)) {
                Usage("bad --max-seconds");
            }
            o.MaxSeconds = int(n);
        } else {
            Usage(("unknown option " + a).c_str());
        }
    }
    if (o.Endpoints.size() < 2 || o.Endpoints.size() > 8) {
        Usage("two to eight endpoints");
    }
    if (o.Ports.empty()) {
        Usage("no ports");
    }
    return o;
}

// splitmix64: one generator per direction.
struct Generator {
    uint64_t State;
    double Percent()
    {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) / double(1ull << 53) * 100.0;
    }
};

struct Datagram {
    std::vector<uint8_t> Bytes;
    int From = 0;  // socket index sent from (alias i, port q)
    uint16_t ToPort = 0;
};

struct Direction {
    Generator Draw{0};
    // Copies due after this many more datagrams of the direction.
    std::deque<std::pair<int, Datagram>> Duplicates;
    bool Holding = false;
    Datagram Held;
    std::chrono::steady_clock::time_point HeldSince;
    long Forwarded = 0, Dropped = 0, Duplicated = 0, HeldBack = 0;
};

double Now_Msec()
{
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    const size_t ne = o.Endpoints.size();
    const size_t np = o.Ports.size();
    // Socket of alias i on port index pi: fds[i * np + pi].
    std::vector<int> fds(ne * np, -1);
    for (size_t i = 0; i < ne; ++i) {
        for (size_t pi = 0; pi < np; ++pi) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(o.Ports[pi]);
            a.sin_addr.s_addr = htonl(0x7F000100u | o.Endpoints[i]);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
                std::fprintf(stderr, "net_relay: cannot bind 127.0.1.%u:%u: %s\n", o.Endpoints[i], o.Ports[pi],
                             std::strerror(errno));
                return 1;
            }
            // Room for bursts; the system may grant less.
            const int room = 1 << 20;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
            fds[i * np + pi] = fd;
        }
    }
    std::vector<Direction> dirs(ne * ne);
    for (size_t i = 0; i < ne; ++i) {
        for (size_t j = 0; j < ne; ++j) {
            dirs[i * ne + j].Draw.State = o.Seed * 0x100000001B3ull + i * 131 + j * 7 + 1;
        }
    }
    long strangers = 0;
    std::printf("ready\n");
    std::fflush(stdout);

    auto send = [&](size_t j, const Datagram& d) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(d.ToPort);
        to.sin_addr.s_addr = htonl(0x7F000000u | o.Endpoints[j]);
        ::sendto(fds[size_t(d.From)], d.Bytes.data(), d.Bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof(to));
    };
    // One datagram of direction i -> j through the faults.
    auto pass = [&](size_t i, size_t j, const Datagram& d) {
        Direction& dir = dirs[i * ne + j];
        const double draw = dir.Draw.Percent();
        // What was held goes out behind this one, duplicates when due.
        auto release = [&] {
            for (auto it = dir.Duplicates.begin(); it != dir.Duplicates.end();) {
                if (--it->first <= 0) {
                    send(j, it->second);
                    it = dir.Duplicates.erase(it);
                } else {
                    ++it;
                }
            }
        };
        if (draw < o.Loss) {
            ++dir.Dropped;
        } else if (draw < o.Loss + o.Dup) {
            ++dir.Duplicated;
            ++dir.Forwarded;
            send(j, d);
            dir.Duplicates.push_back({1 + int(dir.Draw.Percent() * 3 / 100.0), d});
        } else if (draw < o.Loss + o.Dup + o.Reorder && !dir.Holding) {
            ++dir.HeldBack;
            dir.Holding = true;
            dir.Held = d;
            dir.HeldSince = std::chrono::steady_clock::now();
            release();
            return;
        } else {
            ++dir.Forwarded;
            send(j, d);
        }
        if (dir.Holding) {
            ++dir.Forwarded;
            send(j, dir.Held);
            dir.Holding = false;
        }
        release();
    };

    std::vector<pollfd> polls;
    for (const int fd : fds) {
        polls.push_back(pollfd{fd, POLLIN, 0});
    }
    polls.push_back(pollfd{0, POLLIN, 0});
    const double end = Now_Msec() + o.MaxSeconds * 1000.0;
    bool stopping = false;
    while (Now_Msec() < end) {
        const int ready = ::poll(polls.data(), nfds_t(polls.size()), stopping ? 0 : 10);
        // Once stdin has closed, what the sockets still hold is relayed first.
        if (stopping && ready <= 0) {
            break;
        }
        if (!stopping && (polls.back().revents & (POLLIN | POLLHUP)) != 0) {
            char junk[256];
            if (::read(0, junk, sizeof(junk)) <= 0) {
                stopping = true;
                polls.back().fd = -1;
            }
        }
        for (size_t s = 0; s < fds.size(); ++s) {
            if ((polls[s].revents & POLLIN) == 0) {
                continue;
            }
            uint8_t buffer[2048];
            sockaddr_in from{};
            socklen_t len = sizeof(from);
            const ssize_t got =
                ::recvfrom(fds[s], buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
            if (got < 0) {
                continue;
            }
            const size_t j = s / np;
            const uint32_t source = ntohl(from.sin_addr.s_addr);
            const uint16_t q = ntohs(from.sin_port);
            size_t i = ne;
            for (size_t k = 0; k < ne; ++k) {
                if (source == (0x7F000000u | o.Endpoints[k])) {
                    i = k;
                }
            }
            size_t qi = np;
            for (size_t k = 0; k < np; ++k) {
                if (o.Ports[k] == q) {
                    qi = k;
                }
            }
            if (i == ne || qi == np) {
                ++strangers;
                continue;
            }
            Datagram d;
            d.Bytes.assign(buffer, buffer + got);
            d.From = int(i * np + qi);
            d.ToPort = o.Ports[s % np];
            pass(i, j, d);
        }
        // Held datagrams go after 50 ms without a successor.
        for (size_t k = 0; k < dirs.size(); ++k) {
            Direction& dir = dirs[k];
            if (dir.Holding && std::chrono::steady_clock::now() - dir.HeldSince >= std::chrono::milliseconds(50)) {
                ++dir.Forwarded;
                send(k % ne, dir.Held);
                dir.Holding = false;
            }
        }
    }
    if (!o.Log.empty()) {
        FILE* f = std::fopen(o.Log.c_str(), "w");
        if (f == nullptr) {
            std::fprintf(stderr, "net_relay: cannot write %s\n", o.Log.c_str());
            return 1;
        }
        for (size_t i = 0; i < ne; ++i) {
            for (size_t j = 0; j < ne; ++j) {
                const Direction& d = dirs[i * ne + j];
                std::fprintf(f, "127.0.0.%u -> 127.0.0.%u: forwarded %ld dropped %ld duplicated %ld held %ld\n",
                             o.Endpoints[i], o.Endpoints[j], d.Forwarded, d.Dropped, d.Duplicated, d.HeldBack);
            }
        }
        std::fprintf(f, "strangers %ld\n", strangers);
        std::fclose(f);
    }
    for (const int fd : fds) {
        ::close(fd);
    }
    return 0;
}
