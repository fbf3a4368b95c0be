#include "platform/os/scratch_paths.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int SLOTS = 256;
constexpr size_t PATH_SIZE = 512;
// Folders nested deeper than this are left: each level holds a descriptor.
constexpr int MAX_DEPTH = 24;

enum SlotState : int { FREE, BUSY, LISTED };

struct Slot {
    std::atomic<int> State{FREE};
    pid_t Owner = 0;
    char Path[PATH_SIZE] = {};
};

Slot Slots[SLOTS];
std::once_flag Installed;

constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The record getdents64 fills; glibc gives the call no declaration of it.
struct FolderEntry {
    uint64_t Inode;
    int64_t Next;
    uint16_t Length;
    uint8_t Type;
    char Name[1];
};

bool Is_Dot_Or_Dot_Dot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Removes name within the folder at, a folder with all it holds. A signal
// handler runs it, so only calls safe there: no allocation, no stdio, no
// opendir.
void Remove_At(int at, const char* name, int depth)
{
    if (::unlinkat(at, name, 0) == 0 || errno == ENOENT) {
        return;
    }
    if (errno != EISDIR || depth >= MAX_DEPTH) {
        return;
    }
    const int folder = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    // Listed again from the start after each pass that removed something,
    // since removing entries while listing may skip others; a pass that
    // removes nothing ends it.
    alignas(8) char listing[4096];
    for (bool removed = true; removed;) {
        removed = false;
        if (::lseek(folder, 0, SEEK_SET) != 0) {
            break;
        }
        for (;;) {
            const long got = ::syscall(SYS_getdents64, folder, listing, sizeof(listing));
            if (got <= 0) {
                break;
            }
            for (long offset = 0; offset < got;) {
                const auto* entry = reinterpret_cast<const FolderEntry*>(listing + offset);
                offset += entry->Length;
                if (!Is_Dot_Or_Dot_Dot(entry->Name)) {
                    Remove_At(folder, entry->Name, depth + 1);
                    removed = true;
                }
            }
        }
        if (::unlinkat(at, name, AT_REMOVEDIR) == 0) {
            break;
        }
    }
    ::close(folder);
}

// What this process listed, removed; the slots freed.
void Remove_Own()
{
    const pid_t self = ::getpid();
    for (Slot& slot : Slots) {
        int listed = LISTED;
        if (slot.Owner != self || !slot.State.compare_exchange_strong(listed, BUSY)) {
            continue;
        }
        Remove_At(AT_FDCWD, slot.Path, 0);
        slot.State.store(FREE);
    }
}

void On_Signal(int signal)
{
    const int saved = errno;
    Remove_Own();
    // Blocked while this runs: delivered with its usual action on return.
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    ::raise(signal);
    errno = saved;
}

void Install()
{
    for (const int signal : SIGNALS) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
            before.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = On_Signal;
        // No other signal breaks into the removal.
        sigfillset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    std::atexit(Remove_Own);
}

}  // namespace

int Scratch_Path_Add(const std::string& path)
{
    std::call_once(Installed, Install);
    if (path.empty() || path.size() >= PATH_SIZE) {
        return -1;
    }
    for (int i = 0; i < SLOTS; ++i) {
        Slot& slot = Slots[i];
        int free = FREE;
        if (!slot.State.compare_exchange_strong(free, BUSY)) {
            continue;
        }
        std::memcpy(slot.Path, path.c_str(), path.size() + 1);
        slot.Owner = ::getpid();
        slot.State.store(LISTED);
        return i;
    }
    return -1;
}

void Scratch_Path_Drop(int ticket)
{
    if (ticket < 0 || ticket >= SLOTS) {
        return;
    }
    int listed = LISTED;
    Slots[ticket].State.compare_exchange_strong(listed, FREE);
}

void Scratch_Paths_Remove()
{
    Remove_Own();
}
