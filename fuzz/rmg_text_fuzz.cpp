// Random-map texts of any bytes: the first byte picks RMG.INI or a seed
// file, served from an archive in memory. A seed file that loads leaves
// every setting in its range and its description terminated; RMG.INI
// leaves lists of readable values. The building types a lamp list makes
// go again after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "mapgen/map_seed.h"
#include "mapgen/rmg_settings.h"
#include "rules/building_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const bool seed_file = (data[0] & 1) != 0;
    std::vector<uint8_t> text(data + 1, data + size);
    std::vector<uint8_t> image;
    if (!Build_Mix_Image({{seed_file ? "FUZZ.SED" : "RMG.INI", text}}, {}, image)) {
        return 0;
    }
    auto archive = std::make_unique<MixFileClass>("RMGFUZZ.MIX", image, nullptr);
    if (seed_file) {
        MapSeedClass seed;
        if (seed.Load_File("FUZZ.SED")) {
            for (const SeedSettingRange& range : Seed_Setting_Ranges()) {
                const int32_t v = seed.*range.Field;
                if (v < range.Minimum || v > range.Maximum) {
                    std::abort();
                }
            }
            if (seed.Description[MapSeedClass::DESCRIPTION_LENGTH - 1] != 0) {
                std::abort();
            }
        }
    } else {
        const int32_t types = BuildingTypeRegistry.Count();
        RMG_Read_Ini(RMG_Settings);
        for (int32_t i = 0; i < RMG_Settings.TemperateOrePatchLamps.Count(); ++i) {
            if (RMG_Settings.TemperateOrePatchLamps[i] == nullptr) {
                std::abort();
            }
        }
        RMG_Settings_Init();
        while (BuildingTypeRegistry.Count() > types) {
            delete BuildingTypeRegistry[BuildingTypeRegistry.Count() - 1];
        }
    }
    return 0;
}
