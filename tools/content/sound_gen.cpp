// SOUND.INI's sections and the sample bank "AUDIO.MIX" that plays them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_synth_writer.h"
#include "audio/ima_adpcm_encoder.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "content_internal.h"
#include "game/audio/audio_ini_writer.h"
#include "io/file/mix_writer.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

// About 50 ms: long enough to span a few audio passes, short enough to keep
// the bank small.
constexpr int32_t TONE_FRAMES = 1024;
// The block size goes both to the encoder and into the sample's record, and the two must agree for
// the data to be split correctly.
constexpr int32_t IMA_BLOCK = 512;

// Sounds whose sections show the play-list forms.
struct SpecialSound {
    // Name is compared exactly, case included. Keys override or extend the generated rows in
    // Put_Sound_INI, and Samples replaces the count that Sample_Count would work out.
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
// The five priorities and four types are both picked by the sound's index, so their pairings
// repeat only after 20 sounds.
const char* const Priorities[] = {"LOW", "NORMAL", "HIGH", "NORMAL", "CRITICAL"};
const char* const Types[] = {"SCREEN", "LOCAL", "GLOBAL", "SCREEN SHROUD"};

// Returns null for an ordinary sound, which callers take as "use the generated values".
const SpecialSound* Special_Of(const std::string& name)
{
    for (const SpecialSound& special : Specials) {
        if (name == special.Name) return &special;
    }
    return nullptr;
}

// Sound 7, part 1 becomes "snd007b". The name depends on the sound's place in the list, so
// reordering the list renames samples, and the INI and the bank must be made from the same list.
std::string Sample_Name(size_t sound, int32_t part)
{
    char text[16];
    std::snprintf(text, sizeof(text), "snd%03zu%c", sound, char('a' + part));
    return text;
}

// Every other sample PCM, the rest IMA ADPCM.
SampleBankSample Sample_Of(const std::string& name, size_t seed)
{
    // The frequency runs from 220 to 1048 in steps of 23; seed 40 gives 220 + 3 * 23 = 289. Seeds
    // 37 apart share a tone but differ in parity, so one is stored as PCM and the other as ADPCM.
    const double frequency = 220.0 + double(seed % 37) * 23.0;
    return Bank_Sample(name, Synthesise_Tone(frequency, TONE_FRAMES, 9000, true), seed % 2 != 0);
}

// A sound's samples: its own count of tones named after its place in the
// list.
int32_t Sample_Count(const std::string& sound, size_t index)
{
    const SpecialSound* special = Special_Of(sound);
    // Ordinary sounds at indexes 0, 3, 6 and so on get two samples, the rest one.
    return special != nullptr ? special->Samples : 1 + int32_t(index % 3 == 0);
}

}  // namespace

void Put_Sound_INI(const std::vector<std::string>& sounds, FileList& out)
{
    SoundINIImage image;
    image.Defaults = {{"Volume", "80"}, {"Limit", "3"}, {"Range", "10"}, {"Type", "SCREEN"}};
    for (size_t i = 0; i < sounds.size(); ++i) {
        SoundINISound sound{sounds[i], {}, {}};
        const int32_t count = Sample_Count(sounds[i], i);
        for (int32_t part = 0; part < count; ++part) sound.Samples.push_back(Sample_Name(i, part));
        AudioINIRows& keys = sound.Keys;
        // The values vary by index within fixed ranges: Volume 60 to 100, Limit 1 to 4, Range 6 to
        // 15. Sound 6 gets Volume 61 (42 % 41 = 1), NORMAL, GLOBAL, Limit 3, Range 12 and no
        // shift.
        keys = {{"Volume", std::to_string(60 + int32_t(i * 7 % 41))},
                {"Priority", Priorities[i % std::size(Priorities)]},
                {"Type", Types[i % std::size(Types)]},
                {"Limit", std::to_string(1 + i % 4)},
                {"Range", std::to_string(6 + i % 10)},
                {"FShift", i % 5 == 0 ? "-4 4" : "0 0"}};
        // This has to come before the special keys, so that a special's own Control wins:
        // StormSound has two samples, and its RANDOM becomes "LOOP AMBIENT".
        if (count > 1) keys.emplace_back("Control", "RANDOM");
        if (const SpecialSound* special = Special_Of(sounds[i])) {
            for (const auto& entry : special->Keys) {
                auto row = std::find_if(keys.begin(), keys.end(),
                                        [&](const auto& kept) { return kept.first == entry.first; });
                if (row != keys.end()) {
                    // Overwriting in place keeps one row per key. CreditTicks1 has its Limit
                    // replaced here, while its Control, absent with a single sample, is appended
                    // below.
                    row->second = entry.second;
                } else {
                    keys.emplace_back(entry.first, entry.second);
                }
            }
        }
        // The move also empties what keys refers to, so neither may be read after this.
        image.Sounds.push_back(std::move(sound));
    }
    GameINIClass ini;
    // The rules' own sound names always write.
    Write_Sound_INI(image, ini);
    out.push_back({"SOUND.INI", INI_Bytes(ini)});
}

// Uses the same Sample_Count and Sample_Name as Put_Sound_INI, so each sample named in the INI
// gets a bank entry.
std::vector<BankSampleName> Sound_Samples(const std::vector<std::string>& sounds)
{
    std::vector<BankSampleName> samples;
    for (size_t i = 0; i < sounds.size(); ++i) {
        for (int32_t part = 0; part < Sample_Count(sounds[i], i); ++part) {
            samples.push_back({Sample_Name(i, part), sounds[i]});
        }
    }
    return samples;
}

SampleBankSample Bank_Sample(const std::string& name, const std::vector<int16_t>& pcm, bool adpcm)
{
    SampleBankSample sample;
    sample.Name = name;
    sample.Rate = SYNTH_RATE;
    if (!adpcm) {
        sample.Flags = SAMPLE_16BIT;
        sample.Data = PCM_Bytes(pcm);
    } else {
        sample.Flags = SAMPLE_16BIT | SAMPLE_IMA_ADPCM;
        sample.BlockSize = IMA_BLOCK;
        // The 1 is the channel count: the tones are mono. The encoder writes straight into the
        // sample's Data.
        Encode_IMA_ADPCM(pcm.data(), int32_t(pcm.size()), 1, IMA_BLOCK, sample.Data);
    }
    return sample;
}

// Takes extra by value, so the bank's two members can be appended without changing the caller's
// list. The archive joins out only once both steps succeed, and error may be null.
bool Pack_Sample_Bank(const std::vector<SampleBankSample>& samples, std::vector<MixMember> extra, FileList& out,
                      std::string* error)
{
    std::vector<uint8_t> index, data;
    if (!Write_Sample_Bank(samples, 0, index, data)) {
        if (error != nullptr) *error = "the sample bank could not be written";
        return false;
    }
    extra.push_back({"audio.bag", std::move(data)});
    extra.push_back({"audio.idx", std::move(index)});
    GeneratedFile archive{"AUDIO.MIX", {}};
    if (!Build_Mix_Image(extra, {}, archive.Bytes)) {
        if (error != nullptr) *error = "AUDIO.MIX could not be packed";
        return false;
    }
    out.push_back(std::move(archive));
    return true;
}

bool Add_Sample_Bank(const std::vector<std::string>& sounds, FileList& out, std::string* error)
{
    std::vector<SampleBankSample> samples;
    for (const BankSampleName& sample : Sound_Samples(sounds)) {
        // The seed is the number of samples made so far, not the sound's index, so the two parts
        // of one sound differ in tone and in encoding.
        samples.push_back(Sample_Of(sample.Name, samples.size()));
    }
    return Pack_Sample_Bank(samples, {}, out, error);
}

}  // namespace content
