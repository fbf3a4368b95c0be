// The demo's audio set: the effects bank, the announcer's lines of both
// sides, the taunts and the music, with VAZ.INI and THEME.INI.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_synth_writer.h"
#include "audio/ima_adpcm_encoder.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "content_internal.h"
#include "foundation/crc.h"
#include "game/audio/audio_ini_writer.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

// Synthesises the demo's sounds from formulas and packs them for the game, so the same sound list
// gives the same samples wherever the synthesiser and packers are deterministic. The item builders
// for bank, speech and themes each return named 16-bit samples with a codec flag. Add_Demo_Audio
// sends bank samples to the bank packer as raw samples, but turns speech and themes into wave
// images first. It then writes the two INI files from the same tables that produced the sounds,
// which keeps names and files in step. Demo_ADPCM_Sources runs the same builders again to return
// the samples as they were before encoding.
constexpr int32_t WAVE_BLOCK = 512;
// Samples per millisecond. The integer division drops any remainder, so at a rate that is not a
// multiple of 1000 a length such as 1000 * MS falls slightly short of a second, while Compose
// multiplies whole seconds by the full rate.
constexpr int32_t MS = SYNTH_RATE / 1000;

// Numbered from 0 in this order. The numbers pass unchanged through Lines to Write_VAZ_INI, so
// reordering the names changes what is written; the same holds for the priorities below.
enum : int32_t { STANDARD, QUEUE, INTERRUPT, QUEUED_INTERRUPT };
enum : int32_t { LOW, NORMAL, IMPORTANT, CRITICAL };

// Every announcer line the game speaks, with how it queues.
const struct {
    // Serves as the INI entry's name and also as the text given to the voice synthesiser. A row's
    // position gives its file number, so inserting a row renumbers the files of all rows after it.
    const char* Name;
    int32_t Type;
    int32_t Priority;
} Lines[] = {
    {"EVA_AllianceBroken", STANDARD, IMPORTANT},
    {"EVA_AllianceFormed", STANDARD, IMPORTANT},
    {"EVA_AllianceRequested", STANDARD, NORMAL},
    {"EVA_BattleControlTerminated", STANDARD, CRITICAL},
    {"EVA_BeaconDetected", STANDARD, NORMAL},
    {"EVA_BeaconPlaced", STANDARD, NORMAL},
    {"EVA_BridgeRepaired", STANDARD, NORMAL},
    {"EVA_Building", STANDARD, NORMAL},
    {"EVA_BuildingCaptured", STANDARD, NORMAL},
    {"EVA_BuildingInfCashStolen", STANDARD, NORMAL},
    {"EVA_BuildingInfRadarSabotaged", STANDARD, NORMAL},
    {"EVA_BuildingInfiltrated", STANDARD, NORMAL},
    {"EVA_BuildingOffLine", STANDARD, NORMAL},
    {"EVA_BuildingOnLine", STANDARD, NORMAL},
    {"EVA_Canceled", STANDARD, NORMAL},
    {"EVA_CannotDeployHere", STANDARD, LOW},
    {"EVA_CashStolen", STANDARD, IMPORTANT},
    {"EVA_ChronosphereActivated", QUEUE, IMPORTANT},
    {"EVA_ChronosphereDetected", QUEUE, IMPORTANT},
    {"EVA_ChronosphereReady", QUEUE, IMPORTANT},
    {"EVA_ConstructionComplete", STANDARD, NORMAL},
    {"EVA_EnemyAllianceFormed", STANDARD, NORMAL},
    {"EVA_EnemyBasePoweredDown", STANDARD, NORMAL},
    {"EVA_IncomingTransmission", QUEUED_INTERRUPT, IMPORTANT},
    {"EVA_InsufficientFunds", STANDARD, NORMAL},
    {"EVA_IronCurtainActivated", QUEUE, IMPORTANT},
    {"EVA_IronCurtainDetected", QUEUE, IMPORTANT},
    {"EVA_IronCurtainReady", QUEUE, IMPORTANT},
    {"EVA_LightningStormCreated", QUEUE, IMPORTANT},
    {"EVA_LightningStormReady", QUEUE, IMPORTANT},
    {"EVA_LowPower", STANDARD, NORMAL},
    {"EVA_MissionAccomplished", STANDARD, CRITICAL},
    {"EVA_MissionFailed", STANDARD, CRITICAL},
    {"EVA_NewConstructionOptions", STANDARD, NORMAL},
    {"EVA_NewRallyPointEstablished", STANDARD, LOW},
    {"EVA_NewTechnologyAcquired", STANDARD, NORMAL},
    {"EVA_NewTerrainDiscovered", STANDARD, LOW},
    {"EVA_NuclearMissileLaunched", QUEUE, CRITICAL},
    {"EVA_NuclearMissileReady", QUEUE, IMPORTANT},
    {"EVA_NuclearSiloDetected", QUEUE, IMPORTANT},
    {"EVA_OnHold", STANDARD, NORMAL},
    {"EVA_OreMinerUnderAttack", STANDARD, IMPORTANT},
    {"EVA_OurAllyIsUnderAttack", STANDARD, NORMAL},
    {"EVA_OurBaseIsUnderAttack", STANDARD, IMPORTANT},
    {"EVA_PlayerDefeated", QUEUE, IMPORTANT},
    {"EVA_PowerSabotaged", STANDARD, NORMAL},
    {"EVA_PrimaryBuildingSelected", STANDARD, LOW},
    {"EVA_RadarSabotaged", STANDARD, NORMAL},
    {"EVA_ReinforcementsReady", STANDARD, NORMAL},
    {"EVA_Repairing", STANDARD, LOW},
    {"EVA_RequestingAlliance", STANDARD, NORMAL},
    {"EVA_SelectTarget", STANDARD, NORMAL},
    {"EVA_StructureAbandoned", STANDARD, NORMAL},
    {"EVA_StructureGarrisoned", STANDARD, NORMAL},
    {"EVA_StructureSold", STANDARD, LOW},
    {"EVA_TechBuildingCaptured", STANDARD, NORMAL},
    {"EVA_TechBuildingLost", STANDARD, NORMAL},
    {"EVA_TechnologyStolen", STANDARD, NORMAL},
    {"EVA_Training", STANDARD, NORMAL},
    {"EVA_UnableToComply", STANDARD, LOW},
    {"EVA_UnitArmorUpgraded", STANDARD, NORMAL},
    {"EVA_UnitFirePowerUpgraded", STANDARD, NORMAL},
    {"EVA_UnitLost", STANDARD, NORMAL},
    {"EVA_UnitPromoted", STANDARD, NORMAL},
    {"EVA_UnitReady", STANDARD, NORMAL},
    {"EVA_UnitRepaired", STANDARD, LOW},
    {"EVA_UnitSold", STANDARD, LOW},
    {"EVA_UnitSpeedUpgraded", STANDARD, NORMAL},
    {"EVA_WeatherDeviceReady", QUEUE, IMPORTANT},
    {"EVA_YouAreVictorious", STANDARD, CRITICAL},
    {"EVA_YouHaveLost", STANDARD, CRITICAL},
};

// The taunt file names of each country, as the speech player forms them.
constexpr const char* TauntCountries[] = {"am", "ko", "fr", "ge", "br", "li", "ir", "cu", "ru"};
// Taunts per country, numbered from 1: nine countries with eight each make 72 files.
constexpr int32_t TAUNTS = 8;

// The music: the menu's theme loops, the loading theme plays once, and each
// side has a theme of its own that the game may choose.
const ThemeINITheme Themes[] = {
    {"INTRO", "INTRO", "", 0, false, true, ""},
    {"LOADING", "LOADING", "", 0, false, false, ""},
    {"BLUEMARCH", "BLUEMARCH", "THEME:BlueMarch", 0, true, false, "Blue"},
    {"REDSTORM", "REDSTORM", "THEME:RedStorm", 0, true, false, "Red"},
};
constexpr int32_t THEME_SECONDS = 20;

// One sound of the set before it is stored.
struct AudioItem {
    // The name as stored. Speech lines and themes already carry ".WAV" here and taunts their
    // folder, while bank samples keep the name Sound_Samples gave them.
    std::string Name;
    std::vector<int16_t> PCM;
    // Speech and themes rely on this default; Bank_Items sets the flag itself.
    bool ADPCM = true;
};

// Turns a theme's name into the starting state of Compose, so renaming a theme changes its tune.
uint32_t Hash_Of(const std::string& text)
{
    CRCAccumulator crc;
    crc.Add_String(text.c_str());
    return uint32_t(crc.Value());
}

// True when one of the words occurs anywhere in the name, with case respected: "Char" matches
// "Charge", while "Die" does not match "Soldier".
bool Has_Any(const std::string& name, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

// A bank sample fitting its sound: interface sounds click, destruction
// rumbles, weapons crack and the rest are tones.
std::vector<int16_t> Effect_For(const std::string& sound, size_t seed)
{
    // The tests run in order and the first match wins, so a name holding both "Storm" and "Fire"
    // rumbles instead of cracking. The seed varies the pitch within a group: seed 9 gives 1200 + 2
    // * 150 = 1500.
    if (Has_Any(sound, {"GUI", "Click", "Beep", "Tick", "Char", "Button", "Checkbox"})) {
        return Synthesise_Tone(1200.0 + double(seed % 7) * 150.0, 40 * MS, 8000, true);
    }
    if (Has_Any(sound, {"Die", "Slam", "Crack", "Lightning", "Storm", "Sinking", "Damage", "Drop", "Bomb"})) {
        return Synthesise_Noise(uint32_t(seed), 600 * MS, 14000, 0.9);
    }
    if (Has_Any(sound, {"Zap", "Fire", "Impact", "Chrono", "Cloak"})) {
        return Synthesise_Noise(uint32_t(seed), 150 * MS, 12000, 0.3);
    }
    // Twelve pitches from 330 to 770; seed 14 gives 330 + 2 * 40 = 410.
    return Synthesise_Tone(330.0 + double(seed % 12) * 40.0, 250 * MS, 9000, false);
}

// Every other sample PCM, the rest IMA ADPCM.
std::vector<AudioItem> Bank_Items(const std::vector<std::string>& sounds)
{
    std::vector<AudioItem> items;
    for (const BankSampleName& sample : Sound_Samples(sounds)) {
        // Taken before the push, so it is the item's own index: 0 is PCM, 1 is ADPCM, and so on.
        // Adding a sound early in the list shifts the seeds of the later samples and can swap
        // their codecs.
        const size_t seed = items.size();
        items.push_back({sample.Name, Effect_For(sample.Sound, seed), seed % 2 != 0});
    }
    return items;
}

std::string Line_File(size_t line, bool allied)
{
    char name[16];
    std::snprintf(name, sizeof(name), "VAZ%c%03zu", allied ? 'A' : 'R', line);
    return name;
}

// Country 0 with taunt 1 gives "taunts\tauam01.wav". The country must be a valid index into
// TauntCountries, as it is not checked here.
std::string Taunt_File(size_t country, int32_t taunt)
{
    char name[32];
    std::snprintf(name, sizeof(name), "taunts\\tau%s%02d.wav", TauntCountries[country], taunt);
    return name;
}

// The announcer in a middle voice for the first side and a deeper one for
// the second, a second a line; the taunts higher and half a second each.
std::vector<AudioItem> Speech_Items()
{
    std::vector<AudioItem> items;
    for (size_t i = 0; i < std::size(Lines); ++i) {
        // Both sides speak the same text at the same length; the file letter and the voice factor
        // differ.
        for (const bool allied : {true, false}) {
            items.push_back({Line_File(i, allied) + ".WAV",
                             Synthesise_Voice(Lines[i].Name, 1000 * MS, allied ? 1.0 : 0.75, 16000)});
        }
    }
    for (size_t country = 0; country < std::size(TauntCountries); ++country) {
        for (int32_t taunt = 1; taunt <= TAUNTS; ++taunt) {
            const std::string name = Taunt_File(country, taunt);
            items.push_back({name, Synthesise_Voice(name.c_str(), 500 * MS, 1.4, 14000)});
        }
    }
    return items;
}

// A tune of eighth notes on a minor pentatonic scale, its root, tempo and
// melody drawn from the theme's name, over a bass note each bar.
std::vector<int16_t> Compose(const std::string& name, int32_t seconds)
{
    // Semitones above the root, running past the octave at 12 so the melody has room to climb.
    static const int32_t Scale[] = {0, 3, 5, 7, 10, 12, 15};
    uint32_t state = Hash_Of(name);
    // A linear congruential generator whose unsigned arithmetic wraps by design. The upper 16 bits
    // are returned because the low bits of such a generator repeat after short periods. Root,
    // tempo and melody draw from one sequence, so an added or moved draw changes the rest of the
    // tune.
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    // Raises 196 by zero to six semitones, reaching about 277 at most.
    const double root = 196.0 * std::pow(2.0, double(next() % 7) / 12.0);
    // One note lasts 220 to 300 milliseconds in steps of 20, held as a sample count.
    const int32_t note = (220 + int32_t(next() % 5) * 20) * MS;
    const int32_t frames = seconds * SYNTH_RATE;
    std::vector<int32_t> mix(size_t(frames), 0);
    // Sums a part into the mix from sample `at` and drops whatever runs past the end. The 32-bit
    // sums leave headroom for overlapping parts until the final clamp.
    const auto add = [&](const std::vector<int16_t>& part, int32_t at) {
        for (size_t i = 0; i < part.size() && at + int32_t(i) < frames; ++i) mix[size_t(at) + i] += part[i];
    };
    int32_t degree = 2;
    for (int32_t at = 0, count = 0; at < frames; at += note, ++count) {
        // A random walk of at most two scale steps per note. The cast comes before the subtraction
        // so that a step can be negative; from degree 6 a draw of 4 asks for 8 and is held at 6.
        degree = std::clamp(degree + int32_t(next() % 5) - 2, 0, int32_t(std::size(Scale)) - 1);
        add(Synthesise_Tone(2.0 * root * std::pow(2.0, Scale[degree] / 12.0), note, 7000, true), at);
        // Eight notes make a bar. The bass sits an octave below the root and alternates with the
        // fifth above it: counts 0 and 16 take offset 0, counts 8 and 24 take 7. The last bass
        // note is shortened to the samples that remain.
        if (count % 8 == 0) {
            const int32_t bass = count % 16 == 0 ? 0 : 7;
            add(Synthesise_Tone(root / 2.0 * std::pow(2.0, bass / 12.0), std::min(8 * note, frames - at), 5000,
                                false),
                at);
        }
        // A short noise tick on every second note, seeded by the note count and so not by the
        // theme.
        if (count % 2 == 0) add(Synthesise_Noise(uint32_t(count), 30 * MS, 3000, 0.2), at);
    }
    std::vector<int16_t> out(static_cast<size_t>(frames));
    // Clamping before the narrowing keeps a loud sum at the limit instead of letting it wrap to
    // the opposite sign.
    for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::clamp(mix[i], -32768, 32767));
    return out;
}

std::vector<AudioItem> Theme_Items()
{
    std::vector<AudioItem> items;
    for (const ThemeINITheme& theme : Themes) {
        // The file is named after Sound while the tune comes from Name, so the two may differ.
        items.push_back({theme.Sound + ".WAV", Compose(theme.Name, THEME_SECONDS)});
    }
    return items;
}

std::vector<uint8_t> Wave_Of(const AudioItem& item)
{
    if (!item.ADPCM) return Build_Wave_Image(WAVE_TAG_PCM, 1, SYNTH_RATE, 16, 2, PCM_Bytes(item.PCM));
    std::vector<uint8_t> data;
    // The encoder and the wave header must be given the same block size, or a reader would split
    // the data in the wrong places. A mono block of 512 bytes has a 4-byte header holding one
    // sample, then 508 bytes of two samples each, making 1017 samples.
    Encode_IMA_ADPCM(item.PCM.data(), int32_t(item.PCM.size()), 1, WAVE_BLOCK, data);
    return Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 1, SYNTH_RATE, 4, WAVE_BLOCK, data);
}

std::vector<MixMember> Wave_Members(const std::vector<AudioItem>& items)
{
    std::vector<MixMember> members;
    for (const AudioItem& item : items) members.push_back({item.Name, Wave_Of(item)});
    return members;
}

}  // namespace

// Appends to `out` in the order made, not by name. A false return does not take back files already
// added: THEME.MIX is in the list before the INI files are attempted. `error` may be null.
bool Add_Demo_Audio(const std::vector<std::string>& sounds, FileList& out, std::string* error)
{
    std::vector<SampleBankSample> bank;
    for (const AudioItem& item : Bank_Items(sounds)) bank.push_back(Bank_Sample(item.Name, item.PCM, item.ADPCM));
    if (!Pack_Sample_Bank(bank, Wave_Members(Speech_Items()), out, error)) return false;
    GeneratedFile music{"THEME.MIX", {}};
    if (!Build_Mix_Image(Wave_Members(Theme_Items()), {}, music.Bytes)) {
        if (error != nullptr) *error = "THEME.MIX could not be packed";
        return false;
    }
    out.push_back(std::move(music));

    std::vector<VazLine> lines;
    for (size_t i = 0; i < std::size(Lines); ++i) {
        // Uses the same index and Line_File as Speech_Items, which is what ties an INI entry to
        // its recordings.
        lines.push_back({Lines[i].Name, Lines[i].Type, Lines[i].Priority, Line_File(i, true), Line_File(i, false)});
    }
    GameINIClass vaz, themes;
    std::string why;
    // The second writer runs only if the first succeeds, so `why` comes from the one that failed.
    if (!Write_VAZ_INI(lines, vaz, &why) ||
        !Write_Theme_INI(std::vector<ThemeINITheme>(std::begin(Themes), std::end(Themes)), themes, &why)) {
        if (error != nullptr) *error = why;
        return false;
    }
    out.push_back({"VAZ.INI", INI_Bytes(vaz)});
    out.push_back({"THEME.INI", INI_Bytes(themes)});
    return true;
}

// The labels must match those in Themes; a new theme with a label needs its text added here.
std::vector<StringText> Theme_Texts()
{
    return {{"THEME:BlueMarch", u"Blue March"}, {"THEME:RedStorm", u"Red Storm"}};
}

// Builds the bank from Rules_Sound_Names, so the result matches the stored set only when
// Add_Demo_Audio was given that same list in the same order.
std::vector<DemoPCM> Demo_ADPCM_Sources()
{
    std::vector<DemoPCM> sources;
    for (const auto& items : {Bank_Items(Rules_Sound_Names()), Speech_Items(), Theme_Items()}) {
        for (const AudioItem& item : items) {
            // Leaves out the even-numbered bank samples, which are stored as PCM.
            if (item.ADPCM) sources.push_back({item.Name, item.PCM});
        }
    }
    return sources;
}

}  // namespace content
