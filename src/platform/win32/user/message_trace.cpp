/*
 * Keeps a log of sent messages in the trace that is active. Traces nest through Active_Trace and
 * Outer: a new one takes the place of the current one and gives it back when it ends, so an inner
 * trace must end before its outer one. Without a trace, Record does nothing.
 */
#include "platform/win32/user/message_trace.h"

#include <algorithm>

#include "platform/win32/window_layer.h"

using win32_layer::Active_Trace;

MessageTrace::MessageTrace() : Outer(Active_Trace)
{
    Active_Trace = this;
}

MessageTrace::~MessageTrace()
{
    if (Active_Trace == this) {
        Active_Trace = Outer;
    }
}

void MessageTrace::Record(HWND window, uint32_t message)
{
    if (Active_Trace != nullptr) {
        Active_Trace->Recorded.push_back(TracedMessage{window, message});
    }
}

std::vector<TracedMessage> MessageTrace::Only(std::initializer_list<uint32_t> messages) const
{
    std::vector<TracedMessage> out;
    for (const TracedMessage& m : Recorded) {
        if (std::find(messages.begin(), messages.end(), m.Message) != messages.end()) {
            out.push_back(m);
        }
    }
    return out;
}

std::vector<uint32_t> MessageTrace::Of(HWND window) const
{
    std::vector<uint32_t> out;
    for (const TracedMessage& m : Recorded) {
        if (m.Window == window) {
            out.push_back(m.Message);
        }
    }
    return out;
}
