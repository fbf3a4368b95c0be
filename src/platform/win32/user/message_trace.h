#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/win32/win_types.h"

// Records every message that reaches a window procedure through
// SendMessageA (and so DispatchMessageA and the layer's own sends) while it
// lives: (window, message) in the order they were sent. A procedure called
// through CallWindowProcA by a subclass is not a second message. One trace
// at a time: a newer one takes over until it ends.
struct TracedMessage {
    HWND Window = nullptr;
    uint32_t Message = 0;

    bool operator==(const TracedMessage&) const = default;
};

class MessageTrace {
public:
    MessageTrace();
    ~MessageTrace();
    MessageTrace(const MessageTrace&) = delete;
    MessageTrace& operator=(const MessageTrace&) = delete;

    const std::vector<TracedMessage>& Messages() const { return Recorded; }
    // The recorded messages of these numbers only, in order.
    std::vector<TracedMessage> Only(std::initializer_list<uint32_t> messages) const;
    // The recorded messages of this window only.
    std::vector<uint32_t> Of(HWND window) const;
    void Clear() { Recorded.clear(); }

    // Called by SendMessageA.
    static void Record(HWND window, uint32_t message);

private:
    MessageTrace* Outer = nullptr;
    std::vector<TracedMessage> Recorded;
};
