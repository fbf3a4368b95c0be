#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "app/globals.h"
#include "net/session/session_data.h"
#include "platform/com/com.h"

namespace {

constexpr uint32_t RECORD_SIZE = sizeof(SessionOptions);
constexpr int32_t COLORS = 8;
// Byte ranges of the record that hold no field.
constexpr std::pair<size_t, size_t> PADDING[] = {{9, 12}, {21, 24}, {30, 32}, {145, 146}, {234, 236}};

// The whole count moved.
bool Read_All(IStream* stream, void* buffer, uint32_t count)
{
    uint32_t done = 0;
    const HRESULT result = stream->Read(buffer, count, &done);
    return SUCCEEDED(result) && done == count;
}

// A country or colour of a slot: a value of 0..count-1, or random; anything
// else is unset.
int32_t Slot_Choice(int32_t value, int32_t count)
{
    return value == -2 || (value >= -1 && value < count) ? value : -1;
}

}  // namespace

bool SessionOptions::Save(IStream* stream) const
{
    if (stream == nullptr) {
        return false;
    }
    uint8_t bytes[4 + RECORD_SIZE];
    const uint32_t length = RECORD_SIZE;
    for (int32_t i = 0; i < 4; ++i) {
        bytes[i] = uint8_t(length >> (8 * i));
    }
    std::memcpy(bytes + 4, this, RECORD_SIZE);
    // The padding goes out as zeros: equal options give equal saves.
    for (const auto& [from, to] : PADDING) {
        std::memset(bytes + 4 + from, 0, to - from);
    }
    uint32_t done = 0;
    const HRESULT result = stream->Write(bytes, sizeof(bytes), &done);
    return SUCCEEDED(result) && done == sizeof(bytes);
}

bool SessionOptions::Load(IStream* stream)
{
    if (stream == nullptr) {
        ScenarioIndex = -1;
        return false;
    }
    uint8_t word[4] = {};
    if (!Read_All(stream, word, sizeof(word))) {
        ScenarioIndex = -1;
        return false;
    }
    const uint32_t length = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 |
                            uint32_t(word[3]) << 24;
    if (length != RECORD_SIZE) {
        ScenarioIndex = -1;
        return false;
    }
    // Read aside so that a short read leaves the record as it was; the bytes
    // then come from a file and are made sound before anything reads them.
    uint8_t bytes[RECORD_SIZE];
    const bool read = Read_All(stream, bytes, RECORD_SIZE);
    if (read) {
        for (const size_t offset : {offsetof(SessionOptions, Bases), offsetof(SessionOptions, BridgeDestruction),
                                    offsetof(SessionOptions, Goodies), offsetof(SessionOptions, ShortGame),
                                    offsetof(SessionOptions, SuperWeaponsAllowed),
                                    offsetof(SessionOptions, BuildOffAlly), offsetof(SessionOptions, MultiEngineer),
                                    offsetof(SessionOptions, Ghosts), offsetof(SessionOptions, Reserved_140),
                                    offsetof(SessionOptions, Reserved_140) + 1,
                                    offsetof(SessionOptions, Reserved_140) + 2,
                                    offsetof(SessionOptions, Reserved_140) + 3, offsetof(SessionOptions, MCVRepacks)}) {
            bytes[offset] = bytes[offset] != 0 ? 1 : 0;
        }
        std::memcpy(this, bytes, RECORD_SIZE);
        ScenarioDescription[DESCRIPTION_LENGTH - 1] = 0;
        GameSpeed = std::clamp(GameSpeed, 0, 6);
        AIDifficulty = std::clamp(AIDifficulty, 0, 2);
        const int32_t countries = HouseTypeRegistry.Count();
        for (int32_t slot = 0; slot < SLOTS; ++slot) {
            AISlotKind[slot] = std::clamp(AISlotKind[slot], -1, 2);
            AISlotCountry[slot] = Slot_Choice(AISlotCountry[slot], countries);
            AISlotColor[slot] = Slot_Choice(AISlotColor[slot], COLORS);
        }
    }
    ScenarioIndex = -1;
    return read;
}
