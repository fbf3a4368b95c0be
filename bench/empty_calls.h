#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// What a per-frame reference calls: objects whose virtual AI does nothing.
class EmptyCalls {
public:
    explicit EmptyCalls(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            Objects.push_back(std::make_unique<Empty>());
        }
    }

    // One empty virtual call on every object.
    void Call() const
    {
        for (const auto& empty : Objects) {
            Empty* const object = empty.get();
            benchmark::DoNotOptimize(object);
            object->AI();
        }
    }

private:
    struct Empty {
        virtual ~Empty() = default;
        virtual void AI() {}
    };
    std::vector<std::unique_ptr<Empty>> Objects;
};
