// Writes seed inputs for the event fuzz target:
//   make_event_corpus <corpus folder>
// fills <corpus folder>/event_fuzz/ with runs of records: orders to the
// world's test objects (an object target's value 0..3 names one), by their
// owners and by others; settings and timing; production by kind and index.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "foundation/coordinate.h"
#include "game/event.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"

namespace {

using CorpusWriter::Bytes;

TargetClass Object(uint32_t index)
{
    TargetClass target;
    target.Value = index;
    target.Kind = TargetClass::KIND_OBJECT;
    return target;
}

Bytes Joined(const std::vector<EventClass>& records)
{
    Bytes bytes;
    for (const EventClass& record : records) {
        bytes.insert(bytes.end(), record.Bytes(), record.Bytes() + EventClass::SIZE);
    }
    return bytes;
}

EventClass Timing(int32_t house, uint16_t rate, uint16_t ahead, uint8_t send)
{
    EventClass event(house, EventType::TIMING);
    event.Put_U16(EventClass::Timing::FRAME_RATE, rate);
    event.Put_U16(EventClass::Timing::MAX_AHEAD, ahead);
    event.Put_U8(EventClass::Timing::SEND_RATE, send);
    return event;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_event_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_event_corpus");
    const Cell cell(5, 5);
    const std::vector<std::vector<EventClass>> seeds = {
        // Orders by the owner (house 0 owns objects 0 and 2) and by another.
        {EventClass(0, EventType::SELL, Object(2)), EventClass(1, EventType::REPAIR, Object(2)),
         EventClass(0, EventType::IDLE, Object(0)), EventClass(1, EventType::SCATTER, Object(0)),
         EventClass(1, EventType::DEPLOY, Object(1)), EventClass(0, EventType::POWEROFF, Object(2)),
         EventClass(0, EventType::ARCHIVE, Object(0), Object(3))},
        // A group order, one of them planned.
        {EventClass(0, Object(0), MISSION_MOVE, TargetClass(), Object(3), TargetClass()),
         EventClass(0, Object(0), MISSION_MOVE, TargetClass(), Object(3), TargetClass()),
         EventClass(1, Object(1), MISSION_ATTACK, Object(0), Object(0), Object(2)),
         EventClass(0, Object(0), MISSION_GUARD, TargetClass(), TargetClass(), 7u, 9u)},
        // Settings.
        {EventClass(0, EventType::ALLY, 1u), EventClass(1, EventType::ALLY, 0u), EventClass(1, 0x1080u),
         EventClass(1, EventType::GAMESPEED, 3u), EventClass(1, EventType::LATENCYFUDGE, 2u),
         EventClass(0, EventType::OPTIONS), EventClass(0, EventType::PAGEUSER), EventClass(0, EventType::EXIT)},
        // Timing and the processing-time report.
        {Timing(0, 30, 20, 5), Timing(0, 30, 12, 5), Timing(0, 60, 300, 0), EventClass(0, EventType::FALLBACKHOST),
         EventClass(1, EventType::PROCESS_TIME, 40u), EventClass(0, EventType::ADDPLAYER, 5u, 1u)},
        // Production, placement and the house's other rows.
        {EventClass(0, EventType::PRODUCE, uint32_t(RTTI_UNITTYPE), 0u, 0u),
         EventClass(0, EventType::PLACE, RTTI_BUILDINGTYPE, 0, cell), EventClass(0, EventType::SPECIAL_PLACE, 0u, cell),
         EventClass(0, EventType::SELLCELL, cell), EventClass(0, 0, 1, Point2D(1280, 1280)),
         EventClass(1, EventType::ALLCHEER, 0u), EventClass(1, EventType::REMOVEPLAYER, 0u)},
    };
    int index = 0;
    for (const auto& seed : seeds) {
        maker.Save_Seed(folder, "event_fuzz", index++, Joined(seed));
    }
    return maker.Status();
}
