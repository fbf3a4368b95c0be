#include "io/stream/pipe.h"

Pipe::~Pipe()
{
    // Runs after any derived destructor, so the splice sees a plain Pipe and
    // its Flush reaches the downstream pipe exactly once.
    if (ChainTo != nullptr) {
        ChainTo->ChainFrom = ChainFrom;
    }
    if (ChainFrom != nullptr) {
        ChainFrom->Put_To(ChainTo);
    }
    ChainFrom = nullptr;
    ChainTo = nullptr;
}

int32_t Pipe::Flush()
{
    return ChainTo != nullptr ? ChainTo->Flush() : 0;
}

void Pipe::Put_To(Pipe* pipe)
{
    if (ChainTo == pipe) {
        return;
    }
    if (pipe != nullptr && pipe->ChainFrom != nullptr) {
        pipe->ChainFrom->Put_To(nullptr);
        pipe->ChainFrom = nullptr;
    }
    if (ChainTo != nullptr) {
        Pipe* old = ChainTo;
        old->ChainFrom = nullptr;
        old->Flush();
    }
    ChainTo = pipe;
    if (pipe != nullptr) {
        pipe->ChainFrom = this;
    }
}

int32_t Pipe::Put(const void* source, int32_t length)
{
    return ChainTo != nullptr ? ChainTo->Put(source, length) : length;
}
