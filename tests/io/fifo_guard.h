#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A FIFO made at path, and a writer that keeps joining any reader that opens
// it and leaving at once, until the end of the scope: an open that waits for
// a writer then ends with an empty read instead of hanging the test.
// Joined counts the readers met.
class FifoGuard {
public:
    explicit FifoGuard(const std::string& path)
        : Path(path)
    {
        Made = ::mkfifo(path.c_str(), 0600) == 0;
        Writer = std::thread([this] {
            while (!Stop.load()) {
                // Without a reader a non-blocking open fails at once.
                const int fd = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++Joined;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoGuard()
    {
        Stop = true;
        Writer.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    std::string Path;
    bool Made = false;
    std::atomic<int> Joined{0};

private:
    std::atomic<bool> Stop{false};
    std::thread Writer;
};
