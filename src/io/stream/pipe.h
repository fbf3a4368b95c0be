#pragma once
#include <cstdint>

// Push end of a byte stream filter chain. Data are put into the first pipe;
// each pipe hands its (possibly transformed) output to ChainTo. Counts that
// come back are what the end of the chain reports, in output bytes.
class Pipe {
public:
    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Splices the chain around this pipe: the upstream pipe is linked to the
    // downstream one, which is flushed once when both neighbours exist.
    virtual ~Pipe();

    // Pushes out whatever the chain still holds; returns the bytes pushed.
    virtual int32_t Flush();
    // Ends the stream: flushes, and lets file ends close what they opened.
    virtual int32_t End() { return Flush(); }
    // Links this pipe's output to pipe (null detaches and flushes the old one).
    virtual void Put_To(Pipe* pipe);
    // Passes the bytes on; without a downstream pipe accepts them all.
    virtual int32_t Put(const void* source, int32_t length);

    Pipe* ChainTo = nullptr;    // receives this pipe's output
    Pipe* ChainFrom = nullptr;  // feeds this pipe
};
