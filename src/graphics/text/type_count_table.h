#pragma once
#include <cstdint>

// A house's counters of objects by type number (built, lost, killed), sent
// in network byte order with the game's results.
class TypeCountTable {
public:
    static constexpr int32_t MAX_TYPES = 512;

    TypeCountTable();

    // Count changes for type numbers in 0 .. Size() - 1; others are ignored.
    void Increment(int32_t type);
    void Decrement(int32_t type);
    // Sets one counter in use (a saved table read back).
    void Set(int32_t type, int32_t count);
    // Clears every counter and uses the first size (kept to 0 .. 512).
    void Reset(int32_t size);
    // Sum of the counters in use.
    int32_t Total() const;
    const int32_t* Counts() const { return Count; }
    int32_t Size() const { return Used; }
    // Clears the counters in use.
    void Clear();
    // Converts the counters in use to big-endian once.
    void To_Network_Order();
    bool Is_Network_Order() const { return NetworkOrder != 0; }

private:
    int32_t Count[MAX_TYPES];
    int32_t Used;
    int32_t NetworkOrder;
};
