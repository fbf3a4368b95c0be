// Any bytes as a recording, played back on the "tiny" world: no crash, the
// ring never holds more than it can, and the same recording from the same
// start plays the same frame checksums twice.
//
// Input: a recording as Queue_Record writes it (per frame a u32 count and
// that many 111-byte records), at most 64 frames of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "play_state.h"
#include "game/event.h"
#include "game/game_loop.h"
#include "game/game_crc.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "io/file/ram_file.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/effects/anim.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "ui/options.h"
#include "world/test_world.h"

namespace {

constexpr int32_t MAX_FRAMES = 64;

struct World {
    World()
    {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            Allies.push_back(Houses[i]->Allies);
        }
    }
    TestWorld Tiny{"tiny"};
    std::vector<uint32_t> Allies;
    SessionData Start = Session;
    int32_t StartSpeed = Options.GameSpeed;
};

std::vector<uint32_t> Play(const World& world, const uint8_t* data, std::size_t size)
{
    // What the played events may have changed, from a fixed start.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Houses[i]->Allies = world.Allies[i];
    }
    while (AnimList.Count() > 0) {
        AnimClass* const anim = AnimList[0];
        anim->Remove_From_Map();
        delete anim;
    }
    Scen->Special.Set_Word(0);
    Reset_Play_State(world.Start, world.StartSpeed);
    GameActive = true;
    Scen->RandomNumber = R250RandomClass(1);
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Open(FILE_READ);
    Session.RecordFile = &file;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    std::vector<uint32_t> trail;
    for (int32_t frame = 0; frame < MAX_FRAMES && GameActive; ++frame) {
        Queue_AI();
        Check(DoList.Count >= 0 && DoList.Count <= 16384);
        trail.push_back(GameCRC);
        ++GameFrame;
    }
    Session.RecordFile = nullptr;
    Session.DebugFlags = 0;
    return trail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static World world;
    if (size > (1u << 20)) {
        return 0;
    }
    const std::vector<uint32_t> first = Play(world, data, size);
    Check(Play(world, data, size) == first);
    return 0;
}
