#include "platform/process/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

uint64_t Now_Msec()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

}  // namespace

ChildProcess::~ChildProcess()
{
    if (Running()) {
        Terminate(500);
    }
}

bool ChildProcess::Start(const std::vector<std::string>& argv)
{
    if (Running() || argv.empty() || argv[0].empty() || argv[0][0] != '/') {
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int fd = 0; fd < 3; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        return false;
    }
    Child = pid;
    ExitCode = -1;
    return true;
}

bool ChildProcess::Reap(bool block)
{
    if (Child <= 0) {
        return true;
    }
    int status = 0;
    pid_t got;
    do {
        got = waitpid(Child, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) {
        return false;
    }
    ExitCode = got == Child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    Child = -1;
    return true;
}

bool ChildProcess::Running()
{
    return Child > 0 && !Reap(false);
}

bool ChildProcess::Wait(uint32_t msec)
{
    const uint64_t start = Now_Msec();
    while (Running()) {
        if (Now_Msec() - start >= msec) {
            return false;
        }
        timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

bool ChildProcess::Terminate(uint32_t grace_msec)
{
    if (!Running()) {
        return true;
    }
    // The child leads its own group: everything it started goes with it.
    kill(-Child, SIGTERM);
    if (Wait(grace_msec)) {
        return true;
    }
    kill(-Child, SIGKILL);
    return Wait(1000);
}

bool Is_Safe_Program(const std::string& path)
{
    if (path.empty() || path[0] != '/') {
        return false;
    }
    struct stat s{};
    if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) {
        return false;
    }
    return (s.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (s.st_mode & S_IXUSR) != 0;
}
