#include "foundation/counter.h"

namespace {

// Slack added when the table grows, so counting types in order does not
// reallocate for every new index.
constexpr int32_t GrowthSlack = 10;

} // namespace

int32_t CounterClass::Value(int32_t index) const
{
    if (index < 0 || index >= Counts.Length()) {
        return 0;
    }
    return Counts[index];
}

int32_t* CounterClass::Slot(int32_t index)
{
    if (index < 0) {
        return nullptr;
    }
    if (index >= Counts.Length()) {
        const int32_t size = index < INT32_MAX - GrowthSlack ? index + GrowthSlack : INT32_MAX;
        if (!Counts.Resize(size)) {
            return nullptr;
        }
    }
    return &Counts[index];
}

int32_t CounterClass::Increment(int32_t index)
{
    int32_t* count = Slot(index);
    return count != nullptr ? ++*count : 0;
}

int32_t CounterClass::Decrement(int32_t index)
{
    int32_t* count = Slot(index);
    return count != nullptr ? --*count : 0;
}

void CounterClass::Clear()
{
    Counts.Clear();
}

int32_t CounterClass::Total() const
{
    int64_t total = 0;
    for (int32_t i = 0; i < Counts.Length(); ++i) {
        total += Counts[i];
    }
    return static_cast<int32_t>(total);
}
