#include "foundation/debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<MonoSink> Sink{nullptr};

}  // namespace

void Mono_Printf(const char* format, ...)
{
    const MonoSink sink = Sink.load(std::memory_order_acquire);
    if (sink == nullptr || format == nullptr) {
        return;
    }
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    sink(buffer);
}

void Empty_Function(const char*, ...) {}

void Set_Mono_Sink(MonoSink sink)
{
    Sink.store(sink, std::memory_order_release);
}
