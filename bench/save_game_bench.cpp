// A running battle saved to a compound file and loaded back, against
// writing and reading as many bytes through the compressing stream alone
// into a compound file of the same shape. "time_ratio" is ours over the
// plain stream's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "display/tactical.h"
#include "objects/core/cstream.h"
#include "objects/core/save_game.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_ptr.h"
#include "platform/com/storage/compound_file.h"
#include "platform/memory_stream_ref.h"
#include "time_ratio.h"
#include "world/test_world.h"

namespace {

// The battle's objects after some fighting: every registry holds records.
constexpr int32_t FRAMES = 300;

// Writes `bytes` packed into "CONTENTS" of a new compound file, then reads
// them back; false on any failure.
bool Plain_Round_Trip(const std::u16string& path, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& back)
{
    for (const bool writing : {true, false}) {
        ComPtr<IStorage> storage;
        const HRESULT opened =
            writing ? StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                       storage.Put())
                    : StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                     storage.Put());
        ComPtr<IStream> contents;
        if (FAILED(opened) ||
            FAILED(writing ? storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                                   0, contents.Put())
                           : storage->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                                 contents.Put()))) {
            return false;
        }
        ComPtr<IUnknown> made;
        ComPtr<ILinkStream> link;
        ComPtr<IStream> packed;
        if (FAILED(CoCreateInstance(CStreamClass::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    made.Put_Void())) ||
            FAILED(made->QueryInterface(IID_ILinkStream, link.Put_Void())) ||
            FAILED(link->Link_Stream(contents.Get())) ||
            FAILED(link->QueryInterface(IID_IStream, packed.Put_Void()))) {
            return false;
        }
        const HRESULT moved = writing ? packed->Write(bytes.data(), uint32_t(bytes.size()), nullptr)
                                      : packed->Read(back.data(), uint32_t(back.size()), nullptr);
        packed.Reset();
        if (FAILED(moved) || FAILED(link->Unlink_Stream(nullptr))) {
            return false;
        }
        contents.Reset();
        if (writing && FAILED(storage->Commit(STGC_DEFAULT))) {
            return false;
        }
    }
    return true;
}

void BM_Save_Load_Game_vs_plain_stream(benchmark::State& state)
{
    TestWorld world("battle");
    if (!world.Loaded()) {
        state.SkipWithError(world.Error().c_str());
        return;
    }
    world.Frame(FRAMES);
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    // The unpacked size of what a save writes.
    SwizzleManager.Start_Save();
    StreamRef whole;
    if (!Put_All(whole)) {
        state.SkipWithError("the battle does not save");
        return;
    }
    const std::vector<uint8_t> bytes = whole->Bytes();
    std::vector<uint8_t> back(bytes.size());
    const std::u16string plain = Save_Path("plain.sav");
    bool fine = true;
    Time_Ratio(
        state, [&] { fine = fine && Save_Game("bench.sav", u"Bench") && Load_Game("bench.sav"); }, NoBetween{},
        [&] { fine = fine && Plain_Round_Trip(plain, bytes, back); });
    if (!fine) {
        state.SkipWithError("a save, a load or the plain stream failed");
        return;
    }
    state.counters["contents_bytes"] = double(bytes.size());
}
BENCHMARK(BM_Save_Load_Game_vs_plain_stream)->Unit(benchmark::kMillisecond);

}  // namespace
