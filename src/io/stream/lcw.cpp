#include "io/stream/lcw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"

namespace {

// Candidate search: earlier positions with the same three leading bytes,
// newest first. Only matches of 3 or more bytes are ever used, and the
// longest one wins, the nearest among equals.
//
// A chain holds every earlier position of its hash, so the table's size only
// changes how many others share a chain, never the match found: it grows
// with the input, and the arrays are kept between calls, as a writer
// compresses many small blocks in a row.
struct MatchFinder {
    static constexpr int MIN_HASH_BITS = 8;
    static constexpr int MAX_HASH_BITS = 15;
    std::vector<int32_t>& Head;
    std::vector<int32_t>& Previous;  // written before it is read
    std::vector<int32_t>& RunStart;
    std::vector<int32_t>& RunEnd;
    std::vector<int32_t>& Noted;  // the first positions of the runs found
    const uint8_t* In;
    int32_t Length;
    int HashBits = MIN_HASH_BITS;
    int32_t Inserted = 0;  // positions below this are in the chains

    MatchFinder(const uint8_t* in, int32_t length)
        : Head(Kept().Head), Previous(Kept().Previous), RunStart(Kept().RunStart), RunEnd(Kept().RunEnd),
          Noted(Kept().Noted), In(in), Length(length)
    {
        while (HashBits < MAX_HASH_BITS && (int32_t{1} << HashBits) < length) {
            ++HashBits;
        }
        Head.assign(size_t{1} << HashBits, -1);
        if (Previous.size() < static_cast<size_t>(length)) {
            Previous.resize(static_cast<size_t>(length));
        }
        // The runs' bounds are found as the search meets them: a block that
        // is one run is coded without any.
        if (RunStart.size() < static_cast<size_t>(length)) {
            RunStart.assign(static_cast<size_t>(length), -1);
            RunEnd.resize(static_cast<size_t>(length));
        }
    }

    // The noted runs are cleared for the next input.
    ~MatchFinder()
    {
        for (const int32_t first : Noted) {
            for (int32_t i = first; i <= RunEnd[size_t(first)]; ++i) {
                RunStart[size_t(i)] = -1;
            }
        }
        Noted.clear();
    }

    // The first and last positions of the run of equal bytes that holds
    // `at`, noted for each of its positions.
    void Find_Run(int32_t at)
    {
        if (RunStart[size_t(at)] >= 0) {
            return;
        }
        int32_t first = at;
        while (first > 0 && In[first - 1] == In[at]) {
            --first;
        }
        int32_t last = at;
        while (last + 1 < Length && In[last + 1] == In[at]) {
            ++last;
        }
        for (int32_t i = first; i <= last; ++i) {
            RunStart[size_t(i)] = first;
            RunEnd[size_t(i)] = last;
        }
        Noted.push_back(first);
    }

    struct Arrays {
        std::vector<int32_t> Head;
        std::vector<int32_t> Previous;
        std::vector<int32_t> RunStart;
        std::vector<int32_t> RunEnd;
        std::vector<int32_t> Noted;
    };
    static Arrays& Kept()
    {
        thread_local Arrays arrays;
        return arrays;
    }

    uint32_t Hash(const uint8_t* p) const
    {
        const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        return (v * 2654435761u) >> (32 - HashBits);
    }

    void Insert_Up_To(int32_t end)
    {
        end = std::min(end, Length - 2);
        for (; Inserted < end; ++Inserted) {
            const uint32_t h = Hash(In + Inserted);
            Previous[static_cast<size_t>(Inserted)] = Head[h];
            Head[h] = Inserted;
        }
    }

    // Longest match for the bytes at current; its length, 0 when under 3.
    int32_t Find(int32_t current, int32_t& best_position)
    {
        if (Length - current < 3) {
            return 0;
        }
        Insert_Up_To(current);
        const int32_t limit = Length - current;
        const auto match = [&](int32_t p) {
            int32_t n = 0;
            while (n < limit && In[p + n] == In[current + n]) {
                ++n;
            }
            return n;
        };
        // The bytes at current open with `lead` copies of one byte. Inside a
        // run of that byte every position (newest first) is a candidate in a
        // row: its match is the run's rest while that is shorter than lead,
        // lead plus what follows both where the rest equals lead, and lead
        // where it is longer. The run is judged at once, as its walk would.
        const uint8_t first = In[current];
        Find_Run(current);
        const int32_t lead = std::min(RunEnd[size_t(current)] - current + 1, limit);
        int32_t best = 2;
        for (int32_t p = Head[Hash(In + current)]; p >= 0; p = Previous[static_cast<size_t>(p)]) {
            if (lead >= 3 && In[p] == first && In[p + 1] == first && In[p + 2] == first) {
                Find_Run(p);
                // Candidates p, p - 1, ... down to the run's first position
                // that starts three of the byte.
                const int32_t start = RunStart[size_t(p)];
                const int32_t rest = RunEnd[size_t(p)] - p + 1;  // at p; one more each step down
                int32_t n;
                int32_t at;
                if (rest >= lead) {
                    at = p;
                    n = rest == lead ? match(p) : lead;
                } else if (rest + (p - start) >= lead) {
                    at = p - (lead - rest);
                    n = match(at);
                } else {
                    at = start;
                    n = rest + (p - start);
                }
                if (n > best) {
                    best = n;
                    best_position = at;
                    if (n == limit) {
                        break;
                    }
                }
                p = start;
                continue;
            }
            // Only a match longer than best can win; best < limit here.
            if (In[p + best] != In[current + best]) {
                continue;
            }
            const int32_t n = match(p);
            if (n > best) {
                best = n;
                best_position = p;
                if (n == limit) {
                    break;
                }
            }
        }
        return best >= 3 ? best : 0;
    }
};

// How many bytes from `at` on (at most `most`) equal the one at `at`. A
// plain scan, left out of the sanitizers' and the fuzzers' instrumentation:
// a block of one byte is one long run.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("address", "coverage")))
#endif
int32_t Run_Length(const uint8_t* in, int32_t at, int32_t most)
{
    int32_t run = 1;
    while (run < most && in[at + run] == in[at]) {
        ++run;
    }
    return run;
}

// Writes a 16-bit operand and moves past it.
void Put16(uint8_t*& out, int32_t value)
{
    Write_LE16(out, static_cast<uint16_t>(value));
    out += 2;
}

}  // namespace

int32_t LCW_Compress(const void* source, void* destination, int32_t length)
{
    if ((source == nullptr && length > 0) || destination == nullptr || length < 0 || length > LCW_MAX_INPUT) {
        return 0;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    auto* const out_start = out;
    if (length == 0) {
        *out++ = 0x80;
        return 1;
    }

    MatchFinder finder(in, length);
    uint8_t* literal = out;  // command byte of the current literal, or null
    *out++ = 0x81;
    *out++ = in[0];
    int32_t current = 1;

    while (current < length) {
        const int32_t remaining = length - current;
        if (remaining >= 65 && in[current + 64] == in[current]) {
            const int32_t run = Run_Length(in, current, remaining);
            if (run >= 65) {
                *out++ = 0xFE;
                Put16(out, run);
                *out++ = in[current];
                current += run;
                literal = nullptr;
                continue;
            }
        }

        int32_t position = 0;
        const int32_t best = finder.Find(current, position);
        if (best == 0) {
            if (literal == nullptr || *literal == 0xBF) {
                literal = out;
                *out++ = 0x80;
            }
            ++*literal;
            *out++ = in[current++];
            continue;
        }
        const int32_t distance = current - position;
        if (best <= 10 && distance <= 4095) {
            *out++ = static_cast<uint8_t>((best - 3) << 4 | distance >> 8);
            *out++ = static_cast<uint8_t>(distance);
        } else if (best <= 64) {
            *out++ = static_cast<uint8_t>(0xC0 | (best - 3));
            Put16(out, position);
        } else {
            *out++ = 0xFF;
            Put16(out, best);
            Put16(out, position);
        }
        current += best;
        literal = nullptr;
    }
    *out++ = 0x80;
    return static_cast<int32_t>(out - out_start);
}

namespace {

// The bounded decoder of both stream kinds. The medium (0xC0-0xFD) and long
// (0xFF) copies name a position from the output start, or with relative a
// distance back from the current output position.
int32_t Uncompress_Stream(const void* source, void* destination, int32_t capacity, int32_t source_length,
                          bool relative)
{
    if (source == nullptr || (destination == nullptr && capacity != 0) || capacity < 0 || source_length < 1) {
        return -1;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    const auto* const in_end = in + source_length;
    auto* const out_start = static_cast<uint8_t*>(destination);
    auto* out = out_start;
    auto* const out_end = out_start + capacity;

    // Copies byte by byte from lowest address up, so an overlapping source
    // repeats a pattern.
    auto copy = [&](const uint8_t* from, int32_t count) {
        if (count == 0) {
            return;
        }
        if (out - from >= count) {
            std::memcpy(out, from, static_cast<size_t>(count));
            out += count;
        } else {
            for (int32_t i = 0; i < count; ++i) {
                *out++ = *from++;
            }
        }
    };

    while (in < in_end) {
        const uint8_t command = *in++;
        const int64_t available = in_end - in;
        const int64_t room = out_end - out;
        const int64_t written = out - out_start;
        // How far back from out a medium or long copy starts.
        auto back = [&](int32_t value) -> int64_t { return relative ? value : written - value; };
        if (command < 0x80) {
            if (available < 1) {
                return -1;
            }
            const int32_t count = (command >> 4) + 3;
            const int32_t distance = (command & 0x0F) << 8 | *in++;
            if (distance < 1 || distance > written || count > room) {
                return -1;
            }
            copy(out - distance, count);
        } else if (command == 0x80) {
            return static_cast<int32_t>(written);
        } else if (command < 0xC0) {
            const int32_t count = command & 0x3F;
            if (count > available || count > room) {
                return -1;
            }
            std::memcpy(out, in, static_cast<size_t>(count));
            in += count;
            out += count;
        } else if (command < 0xFE) {
            if (available < 2) {
                return -1;
            }
            const int32_t count = (command & 0x3F) + 3;
            const int64_t distance = back(Read_LE16(in));
            in += 2;
            if (distance < 1 || distance > written || count > room) {
                return -1;
            }
            copy(out - distance, count);
        } else if (command == 0xFE) {
            if (available < 3) {
                return -1;
            }
            const int32_t count = Read_LE16(in);
            const uint8_t value = in[2];
            in += 3;
            if (count > room) {
                return -1;
            }
            if (count > 0) {
                std::memset(out, value, static_cast<size_t>(count));
                out += count;
            }
        } else {
            if (available < 4) {
                return -1;
            }
            const int32_t count = Read_LE16(in);
            const int64_t distance = back(Read_LE16(in + 2));
            in += 4;
            if (count > room || (count > 0 && (distance < 1 || distance > written))) {
                return -1;
            }
            copy(out - distance, count);
        }
    }
    return -1;
}

}  // namespace

int32_t LCW_Uncompress(const void* source, void* destination, int32_t capacity, int32_t source_length)
{
    return Uncompress_Stream(source, destination, capacity, source_length, false);
}

int32_t LCW_Uncompress_Relative(const void* source, void* destination, int32_t capacity, int32_t source_length)
{
    return Uncompress_Stream(source, destination, capacity, source_length, true);
}

int32_t Unpack_Data_Block(const void* block, int32_t block_length, void* destination, int32_t capacity)
{
    if (block == nullptr || destination == nullptr || block_length < 8) {
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(block);
    const auto method = static_cast<int8_t>(bytes[0]);
    const uint32_t size = Read_LE32(bytes + 2);
    const auto extra = static_cast<int16_t>(Read_LE16(bytes + 6));
    if (extra < 0 || extra > block_length - 8 || size > static_cast<uint32_t>(std::max(capacity, 0))) {
        return 0;
    }
    const uint8_t* data = bytes + 8 + extra;
    const int32_t data_length = block_length - 8 - extra;
    const auto unpacked = static_cast<int32_t>(size);
    switch (method) {
    case 3:
        return 0;
    case 4:
        return LCW_Uncompress(data, destination, unpacked, data_length) == unpacked ? unpacked : 0;
    default:
        if (unpacked > data_length) {
            return 0;
        }
        std::memcpy(destination, data, static_cast<size_t>(unpacked));
        return unpacked;
    }
}
