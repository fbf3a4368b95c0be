#include "platform/os/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/clock.h"

namespace {

thread_local uint32_t LastError = 0;

struct MutexObject {
    std::string Name;
    int LockFile = -1;
    int OwnerFile = -1;
    bool Owned = false;
    int Listener = -1;
    std::thread Server;
    std::atomic<bool> Stopping{false};
};

bool Folder_Is_Ours(const std::string& folder, bool private_only)
{
    struct stat facts {};
    if (lstat(folder.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != getuid()) {
        return false;
    }
    return !private_only || (facts.st_mode & 077) == 0;
}

std::string Find_Folder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        if (Folder_Is_Ours(runtime, false)) {
            return runtime;
        }
    }
    const std::string folder = "/tmp/xengine-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return Folder_Is_Ours(folder, true) ? folder : std::string();
}

bool Name_Is_Sound(const char* name)
{
    return name != nullptr && name[0] != 0 && std::strchr(name, '/') == nullptr && std::strlen(name) < 80;
}

int Open_File(const std::string& path)
{
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

std::string Path_Of(const char* name, const char* suffix)
{
    return std::string(Named_Mutex_Folder()) + "/" + name + suffix;
}

bool Lock(int file, int how)
{
    while (flock(file, how | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Holds the lock file shared; answers whether another process held it.
MutexObject* Attach(const char* name, bool create, bool& existed)
{
    if (!Name_Is_Sound(name) || Named_Mutex_Folder()[0] == 0) {
        LastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    const int file = Open_File(Path_Of(name, ".lock"));
    if (file < 0) {
        LastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    // An exclusive lock that succeeds means nobody holds the mutex.
    existed = !Lock(file, LOCK_EX);
    if (!existed && !create) {
        close(file);
        LastError = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Converting to shared lets the others in; a holder converting at this
    // moment holds it exclusively for an instant, so retry briefly.
    bool shared = false;
    for (int attempt = 0; attempt < 1000 && !shared; ++attempt) {
        shared = Lock(file, LOCK_SH);
        if (!shared) {
            std::this_thread::yield();
        }
    }
    if (!shared) {
        close(file);
        LastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    auto* mutex = new MutexObject;
    mutex->Name = name;
    mutex->LockFile = file;
    return mutex;
}

bool Take_Ownership(MutexObject& mutex)
{
    if (mutex.Owned) {
        return true;
    }
    if (mutex.OwnerFile < 0) {
        mutex.OwnerFile = Open_File(Path_Of(mutex.Name.c_str(), ".owner"));
        if (mutex.OwnerFile < 0) {
            return false;
        }
    }
    mutex.Owned = Lock(mutex.OwnerFile, LOCK_EX);
    return mutex.Owned;
}

sockaddr_un Socket_Address(const std::string& path, bool& fits)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    fits = path.size() < sizeof(address.sun_path);
    if (fits) {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    }
    return address;
}

void Serve(MutexObject* mutex, void (*on_raise)())
{
    while (!mutex->Stopping.load()) {
        const int peer = accept(mutex->Listener, nullptr, nullptr);
        if (peer < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        uint8_t byte = 0;
        if (read(peer, &byte, 1) == 1 && byte == RAISE_REQUEST && !mutex->Stopping.load()) {
            on_raise();
        }
        close(peer);
    }
}

}  // namespace

uint32_t GetLastError()
{
    return LastError;
}

const char* Named_Mutex_Folder()
{
    static const std::string folder = Find_Folder();
    return folder.c_str();
}

HANDLE CreateMutexA(void*, bool initial_owner, const char* name)
{
    bool existed = false;
    MutexObject* mutex = Attach(name, true, existed);
    if (mutex == nullptr) {
        return nullptr;
    }
    if (initial_owner) {
        Take_Ownership(*mutex);
    }
    LastError = existed ? ERROR_ALREADY_EXISTS : 0;
    return mutex;
}

HANDLE OpenMutexA(uint32_t, bool, const char* name)
{
    bool existed = false;
    MutexObject* mutex = Attach(name, false, existed);
    if (mutex != nullptr) {
        LastError = 0;
    }
    return mutex;
}

uint32_t WaitForSingleObject(HANDLE handle, uint32_t milliseconds)
{
    auto* mutex = static_cast<MutexObject*>(handle);
    if (mutex == nullptr) {
        return WAIT_FAILED;
    }
    const uint32_t start = Get_Msec_Count();
    for (;;) {
        if (Take_Ownership(*mutex)) {
            return WAIT_OBJECT_0;
        }
        if (mutex->OwnerFile < 0) {
            return WAIT_FAILED;
        }
        if (milliseconds != INFINITE && Get_Msec_Count() - start >= milliseconds) {
            return WAIT_TIMEOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ReleaseMutex(HANDLE handle)
{
    auto* mutex = static_cast<MutexObject*>(handle);
    if (mutex == nullptr || !mutex->Owned) {
        return false;
    }
    flock(mutex->OwnerFile, LOCK_UN);
    mutex->Owned = false;
    return true;
}

bool CloseHandle(HANDLE handle)
{
    auto* mutex = static_cast<MutexObject*>(handle);
    if (mutex == nullptr) {
        return false;
    }
    if (mutex->Listener >= 0) {
        mutex->Stopping = true;
        shutdown(mutex->Listener, SHUT_RDWR);
        if (mutex->Server.joinable()) {
            mutex->Server.join();
        }
        close(mutex->Listener);
        unlink(Path_Of(mutex->Name.c_str(), ".sock").c_str());
    }
    if (mutex->OwnerFile >= 0) {
        close(mutex->OwnerFile);
    }
    close(mutex->LockFile);
    delete mutex;
    return true;
}

bool Serve_Raise_Requests(HANDLE handle, void (*on_raise)())
{
    auto* mutex = static_cast<MutexObject*>(handle);
    if (mutex == nullptr || on_raise == nullptr || mutex->Listener >= 0) {
        return false;
    }
    bool fits = false;
    const std::string path = Path_Of(mutex->Name.c_str(), ".sock");
    const sockaddr_un address = Socket_Address(path, fits);
    if (!fits) {
        return false;
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        return false;
    }
    // A socket left by a copy that died is in the way; the lock says it is
    // stale, since this process now holds the mutex first.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(listener, 4) != 0) {
        close(listener);
        return false;
    }
    mutex->Listener = listener;
    mutex->Server = std::thread(Serve, mutex, on_raise);
    return true;
}

bool Send_Raise_Request(const char* name)
{
    if (!Name_Is_Sound(name) || Named_Mutex_Folder()[0] == 0) {
        return false;
    }
    bool fits = false;
    const sockaddr_un address = Socket_Address(Path_Of(name, ".sock"), fits);
    if (!fits) {
        return false;
    }
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer < 0) {
        return false;
    }
    const bool sent = connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                      write(peer, &RAISE_REQUEST, 1) == 1;
    close(peer);
    return sent;
}
