// Any point list turned into spans, into a fresh list and into one kept from
// input to input: both give the same lines, and no write leaves the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/polygon_spans.h"
#include "fuzz_reader.h"

namespace {

SpanListClass Kept;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 4096) {
        return 0;
    }
    FuzzReader in{data, size};
    // Small coordinates reach the edge kinds' corners, wide ones the limits.
    const bool wide = in.Flag();
    std::vector<Point2D> points;
    while (in.Size > 0) {
        if (wide) {
            const int32_t x = in.Take<int32_t>();
            points.emplace_back(x, in.Take<int32_t>());
        } else {
            const int8_t x = in.Take<int8_t>();
            points.emplace_back(x, in.Take<int8_t>());
        }
    }
    const int32_t count = int32_t(points.size());
    SpanListClass fresh;
    Polygon_To_Spans(points.data(), count, fresh);
    Polygon_To_Spans(points.data(), count, Kept);
    if (fresh.Length < 0 || fresh.Length > fresh.Capacity || Kept.Length > Kept.Capacity) {
        std::abort();
    }
    if (fresh.Capacity == 0) {
        return 0;
    }
    if (Kept.Length != fresh.Length || Kept.YStart != fresh.YStart ||
        std::memcmp(Kept.Spans.get(), fresh.Spans.get(), sizeof(SpanStruct) * size_t(fresh.Length)) != 0) {
        std::abort();
    }
    return 0;
}
