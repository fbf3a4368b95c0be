// Any bytes as a session recording, played back frame by frame through the
// game loop on the "tiny" world: per frame the view and selection block, then
// the event queue's block. No crash, the selection never holds more than the
// game's objects, and the same recording from the same start plays the same
// frame checksums and the same frame count twice.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "play_state.h"
#include "game/event.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "game/selection.h"
#include "io/file/ram_file.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/effects/anim.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

constexpr int32_t MAX_FRAMES = 48;

// The frames run move the world's vehicles, so each play has a world of its
// own, from the same start.
std::vector<uint32_t> Play(const uint8_t* data, std::size_t size)
{
    static const SessionData start = Session;
    static const int32_t start_speed = Options.GameSpeed;
    // What a play changes outside the world, put back before the next
    // world loads (its frame countdowns start at the load's frame).
    Reset_Play_State(start, start_speed);
    TestWorld world("tiny");
    Scen->RandomNumber = R250RandomClass(1);
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Open(FILE_READ);
    Session.RecordFile = &file;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    std::vector<uint32_t> trail;
    for (int32_t frame = 0; frame < MAX_FRAMES && GameActive && !PlayerAborts; ++frame) {
        world.Frame();
        Check(CurrentObjects.Count() <= Objects.Count());
        Check(DoList.Count >= 0 && DoList.Count <= 16384);
        trail.push_back(GameCRC);
    }
    trail.push_back(uint32_t(GameFrame));
    Session.RecordFile = nullptr;
    Session.DebugFlags = 0;
    Unselect_All();
    while (AnimList.Count() > 0) {
        AnimClass* const anim = AnimList[0];
        anim->Remove_From_Map();
        delete anim;
    }
    return trail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    const std::vector<uint32_t> first = Play(data, size);
    Check(Play(data, size) == first);
    return 0;
}
