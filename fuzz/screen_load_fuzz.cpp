// The whole screen's record with its map, of any bytes. A refused record
// leaves no map and the cursor as it was; a loaded one holds a cursor row of
// the table with a frame of that row, and saves again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/class_factories.h"
#include "display/mouse.h"
#include "display/mouse_table.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

bool Row_Ok(MouseType row)
{
    return row >= 0 && row < MOUSE_COUNT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        Register_Class_Factories();
        std::atexit(Revoke_Class_Factories);
        return true;
    }();
    (void)registered;
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    GameMap.CurrentMouseShape = MOUSE_SELL;
    GameMap.NormalMouseShape = MOUSE_NORMAL;
    GameMap.Frame = 1;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = GameMap.Load(stream);
    stream->Release();
    if (result != S_OK) {
        if (!FAILED(result) || !(GameMap.MapRect == TRect<int32_t>()) || GameMap.CurrentMouseShape != MOUSE_SELL ||
            GameMap.Frame != 1) {
            std::abort();
        }
    } else {
        if (!Row_Ok(GameMap.CurrentMouseShape) || !Row_Ok(GameMap.NormalMouseShape) || GameMap.Frame < 0 ||
            GameMap.Frame >= MouseControl[GameMap.CurrentMouseShape].Count) {
            std::abort();
        }
        SwizzleManager.Reset();
        SwizzleManager.Start_Save();
        MemoryStream* again = MemoryStream::Create();
        if (GameMap.Save(again) != S_OK) {
            std::abort();
        }
        again->Release();
    }
    SwizzleManager.Reset();
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    return 0;
}
