#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A program this one starts and ends: launched from an argument list (no
// shell, no search of PATH), in a process group of its own, with nothing
// of this program's open files but /dev/null as its standard streams.
class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is ended.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program's absolute path. False when one is already
    // running or it could not be started.
    bool Start(const std::vector<std::string>& argv);
    // Started and not yet seen to end.
    bool Running();
    // Waits at most msec for the end; true once it ended.
    bool Wait(uint32_t msec);
    // Asks the group to end (SIGTERM), waits at most grace_msec, then kills
    // it (SIGKILL); true once it ended.
    bool Terminate(uint32_t grace_msec);
    // The exit status once ended (-1 when it was killed by a signal or is
    // not known).
    int32_t Exit_Code() const { return ExitCode; }
    pid_t Pid() const { return Child; }

private:
    // Collects the child's end without waiting.
    bool Reap(bool block);

    pid_t Child = -1;
    int32_t ExitCode = -1;
};

// Whether a program file may be started: an absolute path to a regular,
// executable file that neither its group nor others may write.
bool Is_Safe_Program(const std::string& path);
