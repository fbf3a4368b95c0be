// The queues' dump on the debug page, apart from the queues themselves so
// that programs holding connections need not link the debug pages.
#include <algorithm>
#include <cstdio>

#include "app/mono_page.h"
#include "net/transport/comm_buffer.h"
#include "net/transport/connection.h"

namespace {

// What the debug dump shows of a slot: its transmissions (a received packet:
// its read flag) and its done flag (acknowledged, or read).
uint32_t Debug_Count(const SendQueueType& slot) { return slot.SendCount; }
uint32_t Debug_Count(const ReceiveQueueType& slot) { return slot.IsRead; }
bool Debug_Flag(const SendQueueType& slot) { return slot.IsACK; }
bool Debug_Flag(const ReceiveQueueType& slot) { return slot.IsRead; }

}  // namespace

// The layout depends on MaxSend alone: up to 16 send slots give two detailed lists side by side,
// more give the compact three-column form, whatever MaxReceive is. Nothing is drawn while there is
// no current page.
void CommBufferClass::Mono_Debug_Print(bool refresh)
{
    MonoPage* page = Mono_Current_Page();
    if (page == nullptr) {
        return;
    }
    // Clearing and the detailed layout's headings are left to a refresh, since the other calls
    // overwrite the slot rows in place and never touch rows 0 and 1.
    if (refresh) {
        page->Clear();
    }
    if (MaxSend <= 16) {
        if (refresh) {
            page->Print_At("Send Queue", 0, 0, MonoPage::NORMAL);
            page->Print_At("Receive Queue", 40, 0, MonoPage::NORMAL);
            page->Print_At("      ID Cnt Cmd    Value Name       A", 0, 1, MonoPage::NORMAL);
            page->Print_At("      ID  Rd Cmd    Value Name", 40, 1, MonoPage::NORMAL);
        }
        Mono_Debug_Print_Slots();
    } else {
        Mono_Debug_Print_Dense();
    }
}

// Walks the slot arrays themselves, not the queue order, so a slot keeps its row for as long as it
// is active and inactive slots show as gaps.
void CommBufferClass::Mono_Debug_Print_Slots()
{
    MonoPage* page = Mono_Current_Page();
    // The two heading rows are taken off the page height; slots beyond that are not shown.
    const int32_t rows = std::min(std::max(MaxSend, MaxReceive), MonoPage::ROWS - 2);
    for (int32_t i = 0; i < rows; ++i) {
        char fields[40];
        char line[64];
        uint32_t id;
        // Starting from 39 blanks wipes what an earlier call left in a slot that has since gone
        // inactive. A filled send line has the same width: 8 + 1 + 3 + 1 + 24 + 1 + 1 = 39.
        std::snprintf(line, sizeof(line), "%-39s", "");
        if (i < MaxSend && SendQueue[i].IsActive) {
            const SendQueueType& slot = SendQueue[i];
            Debug_Fields(slot.Buffer, slot.BufLen, id, fields, sizeof(fields));
            std::snprintf(line, sizeof(line), "%8u %3u %-24.24s %c", id, slot.SendCount, fields,
                          slot.IsACK ? 'Y' : 'N');
        }
        page->Print_At(line, 0, i + 2, MonoPage::NORMAL);
        std::snprintf(line, sizeof(line), "%-39s", "");
        if (i < MaxReceive && ReceiveQueue[i].IsActive) {
            const ReceiveQueueType& slot = ReceiveQueue[i];
            Debug_Fields(slot.Buffer, slot.BufLen, id, fields, sizeof(fields));
            std::snprintf(line, sizeof(line), "%8u %3d %-24.24s", id, int32_t(slot.IsRead), fields);
        }
        page->Print_At(line, 40, i + 2, MonoPage::NORMAL);
    }
}

void CommBufferClass::Mono_Debug_Print_Dense()
{
    MonoPage* page = Mono_Current_Page();
    constexpr int32_t COLUMNS = 3;
    constexpr int32_t WIDTH = 26;
    int32_t row = 0;
    // Slot i as "ID count flag", blank while inactive.
    auto print_queue = [&](const char* heading, int32_t count, auto&& slot_of) {
        page->Print_At(heading, 0, row++, MonoPage::NORMAL);
        // One pass fills one row with up to COLUMNS slots, so 32 slots take 11 rows, the last
        // holding two. The row test cuts a long queue off at the foot of the page.
        for (int32_t i = 0; i < count && row < MonoPage::ROWS; i += COLUMNS, ++row) {
            for (int32_t column = 0; column < COLUMNS && i + column < count; ++column) {
                const auto& slot = slot_of(i + column);
                char text[32];
                std::snprintf(text, sizeof(text), "%-25s", "");
                if (slot.IsActive) {
                    // A slot too short for a header shows ID 0, which keeps Read within the bytes
                    // the slot holds.
                    const uint32_t id = slot.BufLen >= CommHeaderType::SIZE ? CommHeaderType::Read(slot.Buffer).PacketID : 0;
                    std::snprintf(text, sizeof(text), "%8u %3u %c", id, Debug_Count(slot), Debug_Flag(slot) ? 'Y' : 'N');
                }
                page->Print_At(text, column * WIDTH, row, MonoPage::NORMAL);
            }
        }
    };
    print_queue("Send Queue", MaxSend, [&](int32_t i) -> const SendQueueType& { return SendQueue[i]; });
    // The shared row counter has moved past the send slots, so this heading lands directly below
    // them.
    print_queue("Receive Queue", MaxReceive, [&](int32_t i) -> const ReceiveQueueType& { return ReceiveQueue[i]; });
}
