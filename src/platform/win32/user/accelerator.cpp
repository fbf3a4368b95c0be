/*
 * Keeps the live accelerator tables in one process-wide list and matches key-downs against them. A
 * handle is the address of a table the list owns. Translation and destruction both look that
 * address up in the list first, so creation must come before either.
 */
#include "platform/win32/user/accelerator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/win32/input.h"
#include "platform/win32/message.h"

struct HACCEL__ {
    std::vector<ACCEL> Entries;
};

namespace {

std::vector<std::unique_ptr<HACCEL__>>& Tables()
{
    static std::vector<std::unique_ptr<HACCEL__>> tables;
    return tables;
}

// Compares addresses without reading through the handle; one that is not in the list gives null.
HACCEL__* Live(HACCEL table)
{
    for (const auto& each : Tables()) {
        if (each.get() == table) {
            return each.get();
        }
    }
    return nullptr;
}

bool Held(int32_t key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int32_t count)
{
    if (entries == nullptr || count < 1) {
        return nullptr;
    }
    auto table = std::make_unique<HACCEL__>();
    table->Entries.assign(entries, entries + count);
    Tables().push_back(std::move(table));
    return Tables().back().get();
}

bool DestroyAcceleratorTable(HACCEL table)
{
    auto& tables = Tables();
    const auto found =
        std::find_if(tables.begin(), tables.end(), [&](const auto& each) { return each.get() == table; });
    if (found == tables.end()) {
        return false;
    }
    tables.erase(found);
    return true;
}

bool TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg)
{
    const HACCEL__* live = Live(table);
    if (live == nullptr || window == nullptr || msg == nullptr ||
        (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return false;
    }
    uint8_t held = 0;
    held |= Held(VK_SHIFT) ? FSHIFT : 0;
    held |= Held(VK_CONTROL) ? FCONTROL : 0;
    held |= Held(VK_MENU) ? FALT : 0;
    // The first matching entry wins. With only Ctrl down, held is 0x08: fVirt 0x09 matches, since
    // 0x09 & 0x1C is 0x08, while 0x0D (Shift too) does not.
    for (const ACCEL& entry : live->Entries) {
        if (entry.key == msg->wParam && (entry.fVirt & (FSHIFT | FCONTROL | FALT)) == held) {
            // The window's handler may destroy the table, so the entries are not read after this
            // call.
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return true;
        }
    }
    return false;
}
