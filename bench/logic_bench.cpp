// One logic pass (Logic.AI) over 1,000 and 5,000 idle objects in Logic,
// against the same number of empty virtual calls through a plain array.
// "time_ratio" is the pass's time over the calls': what the pass costs
// beyond calling each object once. No scenario is loaded, so the pass's
// scenario timers are not part of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/logic.h"
#include "objects/core/object.h"
#include "time_ratio.h"

namespace {

// An object with nothing to do: in limbo, not falling.
class Idle : public ObjectClass {
public:
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_SMUDGE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

struct Callee {
    virtual ~Callee() = default;
    virtual void AI() {}
};

// The compiler sees the one callee class here; it must not guess the call's
// target, as it cannot in the game.
[[gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void Call_All(
    const std::vector<Callee*>& callees)
{
    for (Callee* callee : callees) {
        callee->AI();
    }
}

void BM_Logic_AI_vs_virtual_calls(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<Idle>> objects;
    std::vector<std::unique_ptr<Callee>> owned;
    std::vector<Callee*> callees;
    for (size_t i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<Idle>());
        Logic.Submit(objects.back().get());
        owned.push_back(std::make_unique<Callee>());
        callees.push_back(owned.back().get());
    }
    Time_Ratio(state, [] { Logic.AI(); }, [&callees] { Call_All(callees); });
    for (const auto& object : objects) {
        Logic.Remove(object.get());
    }
}
BENCHMARK(BM_Logic_AI_vs_virtual_calls)->Arg(1000)->Arg(5000);

}  // namespace
