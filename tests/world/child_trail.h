#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Runs `run` in a forked child and answers the bytes it sent back, so that a
// test can work on globals without leaving them changed for the tests after
// it. Nothing when the child failed.
inline std::optional<std::string> Bytes_From_Child(const std::function<std::string()>& run)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipe_ends[0]);
        const std::string bytes = run();
        const bool sent = write(pipe_ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        _exit(sent ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string bytes;
    char block[4096];
    for (ssize_t n; (n = read(pipe_ends[0], block, sizeof block)) > 0;) {
        bytes.append(block, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return bytes;
}

// The trail a forked child sent back, so that a test can compare checksums
// of one game across two processes. Nothing when the child failed.
inline std::optional<std::vector<uint32_t>> Trail_From_Child(const std::function<std::vector<uint32_t>()>& run)
{
    const std::optional<std::string> bytes = Bytes_From_Child([&run] {
        const std::vector<uint32_t> trail = run();
        return std::string(reinterpret_cast<const char*>(trail.data()), trail.size() * sizeof(uint32_t));
    });
    if (!bytes || bytes->size() % sizeof(uint32_t) != 0) {
        return std::nullopt;
    }
    std::vector<uint32_t> trail(bytes->size() / sizeof(uint32_t));
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<char*>(trail.data()));
    return trail;
}
