#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Inputs for the block codecs, all from a fixed seed.

inline std::vector<uint8_t> Random_Bytes(size_t n, uint32_t seed = 1)
{
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Text-like data with repeats near and far, runs and a few random bytes.
inline std::vector<uint8_t> Structured_Bytes(size_t n, uint32_t seed = 7)
{
    static const char* const words[] = {"[General]\n", "Name=", "Strength=", "Cost=", "Armor=heavy\n",
                                        "Speed=",      "Owner=", "Sight=",   "0",     "1200\n"};
    std::vector<uint8_t> bytes;
    while (bytes.size() < n) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t pick = seed >> 16;
        if (pick % 17 == 0) {
            bytes.insert(bytes.end(), 70 + pick % 200, static_cast<uint8_t>(pick));
        } else if (pick % 5 == 0) {
            bytes.push_back(static_cast<uint8_t>(pick >> 3));
        } else {
            const std::string word = words[pick % 10];
            bytes.insert(bytes.end(), word.begin(), word.end());
        }
    }
    bytes.resize(n);
    return bytes;
}

// A block on which the LCW encoder does worst: 4,096 bytes without a
// repeated triple, then units of one literal byte and a 3-byte copy of a
// triple that lies beyond the 4,095-byte relative reach, so the copy takes
// the 3-byte absolute form and every 4 input bytes cost 5.
inline std::vector<uint8_t> LCW_Worst_Block(size_t n = 8192)
{
    std::vector<uint8_t> d;
    std::set<uint32_t> seen;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    auto triple = [](uint8_t a, uint8_t b, uint8_t c) { return uint32_t{a} | uint32_t{b} << 8 | uint32_t{c} << 16; };
    while (d.size() < 4096 && d.size() < n) {
        const uint8_t b = next();
        if (d.size() >= 2 && !seen.insert(triple(d[d.size() - 2], d.back(), b)).second) {
            continue;
        }
        d.push_back(b);
    }
    for (size_t j = 0; d.size() + 4 <= n; ++j) {
        const uint8_t a = d[4 * j], b = d[4 * j + 1], c = d[4 * j + 2];
        for (int x = 0; x < 256; ++x) {
            // x must neither extend the previous copy nor start or join a
            // triple seen before.
            if (j > 0 && x == d[4 * j - 1]) {
                continue;
            }
            const uint32_t t[3] = {triple(d[d.size() - 2], d.back(), static_cast<uint8_t>(x)),
                                   triple(d.back(), static_cast<uint8_t>(x), a),
                                   triple(static_cast<uint8_t>(x), a, b)};
            if (seen.count(t[0]) || seen.count(t[1]) || seen.count(t[2])) {
                continue;
            }
            seen.insert(t, t + 3);
            d.insert(d.end(), {static_cast<uint8_t>(x), a, b, c});
            break;
        }
    }
    while (d.size() < n) {
        d.push_back(next());
    }
    return d;
}
