// Putting objects on the map and taking them off as their number grows:
// Place_On_Map (the ground layer keeps them in depth order, Logic lists them)
// and Remove_From_Map (the global detach walks every object), each per object
// at 250, 1,000 and 4,000 objects on cells taken in a shuffled order.
// "ratio" is the time per object at that size over the time per object at
// 250 in the same run: the 4,000 case gives the growth. Each object is new
// and placed once into layers that start empty, as in a scenario start;
// times are the thread's processor time.
// The layer is one array, so a sorted add moves every entry behind its place.
// "shift_ns_per_object" times that move alone (the same places, a bare
// array), and "ratio_floor" is the ratio Place_On_Map would show if all but
// that move cost at this size what it costs at 250.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "display/display.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"

namespace {

// The thread's own processor time: the other programs of a shared machine
// do not count.
struct Clock {
    using rep = int64_t;
    using period = std::nano;
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock>;
    static constexpr bool is_steady = true;
    static time_point now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(int64_t(now.tv_sec) * 1000000000 + now.tv_nsec));
    }
};

constexpr int32_t SIDE = 64;
constexpr int32_t REFERENCE_COUNT = 250;
constexpr int32_t REFERENCE_WARM_PASSES = 3;

// A logic object of no particular kind.
class PieceType : public ObjectTypeClass {
public:
    PieceType() { IsLogicObject = true; }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNITTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

class Piece : public ObjectClass {
public:
    explicit Piece(ObjectTypeClass* type)
        : Type(type)
    {
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override { return Type; }

    ObjectTypeClass* Type;
};

// A flat SIDE×SIDE map and the centres of its cells in a shuffled order.
std::vector<Coordinate> Make_Map()
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
    std::vector<Coordinate> spots;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        spots.push_back(cell->Center_Coord());
    }
    uint32_t seed = 1;
    for (size_t i = spots.size(); i > 1; --i) {
        seed = seed * 1103515245 + 12345;
        std::swap(spots[i - 1], spots[(seed >> 8) % i]);
    }
    return spots;
}

// Reads every cell in map order, as loading the map does, so that each size
// finds the cells as a scenario start does: a run repeated on the same few
// cells would find them at hand instead.
void Read_Cells()
{
    uint8_t sum = 0;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        const volatile uint8_t* const bytes = reinterpret_cast<const volatile uint8_t*>(cell);
        for (size_t offset = 0; offset < sizeof(CellClass); offset += 64) {
            sum = uint8_t(sum + bytes[offset]);
        }
    }
    benchmark::DoNotOptimize(sum);
}

struct Times {
    Clock::duration Place{};
    Clock::duration Remove{};
};

// Makes `count` objects, places them on the first `count` spots, takes them
// off in the same order and deletes them. False when a placement fails.
// Objects are made a batch at a time just before they are placed, as a
// scenario start makes each one as it places it: made all at once, the
// objects of a large run would have left the cache before their turn.
bool Place_And_Remove(const std::vector<Coordinate>& spots, ObjectTypeClass* type, int32_t count, Times& times)
{
    std::vector<std::unique_ptr<Piece>> pieces;
    pieces.reserve(size_t(count));
    // Emptied by the last pass, but still holding their storage.
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    Logic.Clear();
    Read_Cells();
    bool placed = true;
    for (int32_t first = 0; first < count; first += REFERENCE_COUNT) {
        const int32_t end = std::min(count, first + REFERENCE_COUNT);
        for (int32_t i = first; i < end; ++i) {
            pieces.push_back(std::make_unique<Piece>(type));
        }
        const auto t0 = Clock::now();
        for (int32_t i = first; i < end; ++i) {
            placed &= pieces[size_t(i)]->Place_On_Map(spots[size_t(i)], 0);
        }
        times.Place += Clock::now() - t0;
    }
    const auto t1 = Clock::now();
    for (const auto& piece : pieces) {
        piece->Remove_From_Map();
    }
    times.Remove += Clock::now() - t1;
    // The lists drop a deleted object from their ends fastest.
    while (!pieces.empty()) {
        pieces.pop_back();
    }
    return placed;
}

// Where each of the first `count` objects lands in the sorted layer, by its
// key (x + y, equal keys after the ones already there), worked out untimed.
std::vector<int32_t> Sorted_Places(const std::vector<Coordinate>& spots, int32_t count)
{
    std::vector<int32_t> keys;
    std::vector<int32_t> places;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = spots[size_t(i)].X + spots[size_t(i)].Y;
        const auto at = std::upper_bound(keys.begin(), keys.end(), key);
        places.push_back(int32_t(at - keys.begin()));
        keys.insert(at, key);
    }
    return places;
}

// Inserts at those places into a bare array of pointers: the move of the
// entries behind each place and nothing else.
Clock::duration Shift_Only(const std::vector<int32_t>& places)
{
    std::vector<const void*> items(places.size() + 1);
    const void** const first = items.data();
    int32_t count = 0;
    const auto t0 = Clock::now();
    for (const int32_t place : places) {
        std::move_backward(first + place, first + count, first + count + 1);
        first[place] = first;
        ++count;
        benchmark::ClobberMemory();
    }
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(first);
    return t1 - t0;
}

void Layer_Growth(benchmark::State& state, Clock::duration Times::*path)
{
    const int32_t count = int32_t(state.range(0));
    const std::vector<Coordinate> spots = Make_Map();
    if (int32_t(spots.size()) < count) {
        state.SkipWithError("map too small");
        return;
    }
    PieceType type;
    Times ours;
    Times reference;
    // The place of each sorted add, for the bare array.
    const std::vector<int32_t> places = Sorted_Places(spots, count);
    const std::vector<int32_t> reference_places = Sorted_Places(spots, REFERENCE_COUNT);
    Clock::duration shift{};
    Clock::duration reference_shift{};
    // A larger run leaves the caches and the heap far from what the small
    // one finds when repeated alone: each size is timed after untimed runs
    // of its own size, one for the larger and a few for the reference.
    const auto timed_pass = [&](int32_t objects, int32_t warm_passes, Times& times) {
        Times untimed;
        for (int32_t pass = 0; pass < warm_passes; ++pass) {
            if (!Place_And_Remove(spots, &type, objects, untimed)) {
                return false;
            }
        }
        return Place_And_Remove(spots, &type, objects, times);
    };
    for (auto _ : state) {
        if (!timed_pass(count, 1, ours) || !timed_pass(REFERENCE_COUNT, REFERENCE_WARM_PASSES, reference)) {
            state.SkipWithError("a placement failed");
            break;
        }
        if (path == &Times::Place) {
            shift += Shift_Only(places);
            reference_shift += Shift_Only(reference_places);
        }
    }
    TheMap.Free_Cells();
    const auto per_object = [&state](Clock::duration time, int32_t objects) {
        return std::chrono::duration<double, std::nano>(time).count() / (double(state.iterations()) * objects);
    };
    const double ours_per_object = per_object(ours.*path, count);
    const double reference_per_object = per_object(reference.*path, REFERENCE_COUNT);
    state.counters["ns_per_object"] = ours_per_object;
    state.counters["ns_per_object_at_250"] = reference_per_object;
    if (reference_per_object > 0) {
        state.counters["ratio"] = ours_per_object / reference_per_object;
    }
    if (path == &Times::Place) {
        const double shift_per_object = per_object(shift, count);
        state.counters["shift_ns_per_object"] = shift_per_object;
        if (reference_per_object > 0) {
            state.counters["ratio_floor"] =
                (reference_per_object + shift_per_object - per_object(reference_shift, REFERENCE_COUNT)) /
                reference_per_object;
        }
    }
}

void BM_Place_On_Map(benchmark::State& state)
{
    Layer_Growth(state, &Times::Place);
}
BENCHMARK(BM_Place_On_Map)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_Remove_From_Map(benchmark::State& state)
{
    Layer_Growth(state, &Times::Remove);
}
BENCHMARK(BM_Remove_From_Map)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
