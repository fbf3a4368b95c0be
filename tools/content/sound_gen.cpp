// SOUND.INI's sections and the sample bank "AUDIO.MIX" that plays them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/ima_adpcm_encoder.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "content_internal.h"
#include "io/file/mix_writer.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

constexpr int32_t SAMPLE_RATE = 22050;
// About 50 ms: long enough to span a few audio passes, short enough to keep
// the bank small.
constexpr int32_t TONE_FRAMES = 1024;
constexpr int32_t IMA_BLOCK = 512;

// Sounds whose sections show the play-list forms.
struct SpecialSound {
    const char* Name;
    Rows Keys;
    int32_t Samples;
};
const SpecialSound Specials[] = {
    {"StormSound", {{"Control", "LOOP AMBIENT"}, {"Delay", "40 300"}, {"Type", "GLOBAL AMBIENT"}}, 2},
    {"CreditTicks1", {{"Control", "LOOP"}, {"Limit", "1"}, {"Type", "GLOBAL"}}, 1},
    {"TeslaCharge", {{"Control", "ATTACK DECAY LOOP"}, {"Attack", "1"}, {"Decay", "1"}}, 3},
    {"BuildingDamageSound", {{"Control", "RANDOM INTERRUPT"}, {"Limit", "2"}, {"Type", "LOCAL"}}, 3},
    {"SinkingSound", {{"Control", "LOOP ALL"}, {"Loop", "2"}}, 2},
    {"BombTickingSound", {{"Control", "LOOP"}}, 1},
};
const char* const Priorities[] = {"LOW", "NORMAL", "HIGH", "NORMAL", "CRITICAL"};
const char* const Types[] = {"SCREEN", "LOCAL", "GLOBAL", "SCREEN SHROUD"};

const SpecialSound* Special_Of(const std::string& name)
{
    for (const SpecialSound& special : Specials) {
        if (name == special.Name) return &special;
    }
    return nullptr;
}

std::string Sample_Name(size_t sound, int32_t part)
{
    char text[16];
    std::snprintf(text, sizeof(text), "snd%03zu%c", sound, char('a' + part));
    return text;
}

// A tone whose pitch and fade differ from sample to sample.
std::vector<int16_t> Tone(size_t seed)
{
    std::vector<int16_t> frames(TONE_FRAMES);
    const double step = 2.0 * M_PI * (220.0 + double(seed % 37) * 23.0) / SAMPLE_RATE;
    for (int32_t i = 0; i < TONE_FRAMES; ++i) {
        const double fade = 1.0 - double(i) / TONE_FRAMES;
        frames[size_t(i)] = int16_t(std::lround(9000.0 * fade * std::sin(step * i)));
    }
    return frames;
}

// Every other sample PCM, the rest IMA ADPCM.
SampleBankSample Sample_Of(const std::string& name, size_t seed)
{
    SampleBankSample sample;
    sample.Name = name;
    sample.Rate = SAMPLE_RATE;
    const std::vector<int16_t> tone = Tone(seed);
    if (seed % 2 == 0) {
        sample.Flags = SAMPLE_16BIT;
        for (const int16_t value : tone) {
            sample.Data.push_back(uint8_t(uint16_t(value) & 0xFF));
            sample.Data.push_back(uint8_t(uint16_t(value) >> 8));
        }
    } else {
        sample.Flags = SAMPLE_16BIT | SAMPLE_IMA_ADPCM;
        sample.BlockSize = IMA_BLOCK;
        Encode_IMA_ADPCM(tone.data(), TONE_FRAMES, 1, IMA_BLOCK, sample.Data);
    }
    return sample;
}

// A sound's samples: its own count of tones named after its place in the
// list.
int32_t Sample_Count(const std::string& sound, size_t index)
{
    const SpecialSound* special = Special_Of(sound);
    return special != nullptr ? special->Samples : 1 + int32_t(index % 3 == 0);
}

}  // namespace

void Put_Sound_INI(const std::vector<std::string>& sounds, FileList& out)
{
    GameINIClass ini;
    ini.Put_Int("Defaults", "Volume", 80);
    ini.Put_Int("Defaults", "Limit", 3);
    ini.Put_Int("Defaults", "Range", 10);
    ini.Put_String("Defaults", "Type", "SCREEN");
    for (size_t i = 0; i < sounds.size(); ++i) {
        ini.Put_String("SoundList", std::to_string(i + 1).c_str(), sounds[i].c_str());
    }
    for (size_t i = 0; i < sounds.size(); ++i) {
        const char* section = sounds[i].c_str();
        const int32_t count = Sample_Count(sounds[i], i);
        std::string names;
        for (int32_t part = 0; part < count; ++part) names += (names.empty() ? "" : " ") + Sample_Name(i, part);
        ini.Put_String(section, "Sounds", names.c_str());
        ini.Put_Int(section, "Volume", 60 + int32_t(i * 7 % 41));
        ini.Put_String(section, "Priority", Priorities[i % std::size(Priorities)]);
        Rows keys = {{"Type", Types[i % std::size(Types)]},
                     {"Limit", std::to_string(1 + i % 4)},
                     {"Range", std::to_string(6 + i % 10)},
                     {"FShift", i % 5 == 0 ? "-4 4" : "0 0"}};
        if (count > 1) keys.emplace_back("Control", "RANDOM");
        if (const SpecialSound* special = Special_Of(sounds[i])) {
            for (const auto& entry : special->Keys) {
                auto row = std::find_if(keys.begin(), keys.end(),
                                        [&](const auto& kept) { return std::string(kept.first) == entry.first; });
                if (row != keys.end()) {
                    row->second = entry.second;
                } else {
                    keys.emplace_back(entry.first, entry.second);
                }
            }
        }
        for (const auto& [key, value] : keys) ini.Put_String(section, key, value.c_str());
    }
    out.push_back({"SOUND.INI", INI_Bytes(ini)});
}

bool Add_Sample_Bank(const std::vector<std::string>& sounds, FileList& out, std::string* error)
{
    std::vector<SampleBankSample> samples;
    for (size_t i = 0; i < sounds.size(); ++i) {
        for (int32_t part = 0; part < Sample_Count(sounds[i], i); ++part) {
            samples.push_back(Sample_Of(Sample_Name(i, part), samples.size()));
        }
    }
    std::vector<uint8_t> index, data;
    if (!Write_Sample_Bank(samples, 0, index, data)) {
        if (error != nullptr) *error = "the sample bank could not be written";
        return false;
    }
    const std::vector<MixMember> members = {{"audio.bag", data}, {"audio.idx", index}};
    GeneratedFile archive{"AUDIO.MIX", {}};
    if (!Build_Mix_Image(members, {}, archive.Bytes)) {
        if (error != nullptr) *error = "AUDIO.MIX could not be packed";
        return false;
    }
    out.push_back(std::move(archive));
    return true;
}

}  // namespace content
