/*
 * Switches the game to a theater by replacing its archives, loading the palettes found in them and
 * rebuilding what depends on the colours. The order matters: palettes are looked up in the cached
 * archives, and the colour schemes are then built from the palettes. Init_Theater compares the
 * wanted theater with LastMapTheater, which it only reads, to skip a reload. Progress reports and
 * Call_Back calls are spread between the steps.
 */
#include "app/theater_setup.h"

#include <algorithm>
#include <cstdio>

#include "app/globals.h"
#include "display/map_section_rows.h"
#include "game/game_loop.h"
#include "graphics/shape/color_scheme.h"
#include "io/file/mix_file.h"
#include "map/theater/theater.h"
#include "net/session/session.h"
#include "objects/core/techno_type.h"
#include "scenario/scenario.h"

MixFileClass* TheaterMix = nullptr;
MixFileClass* TheaterSuffixMix = nullptr;
MixFileClass* IsoTheaterMix = nullptr;
MixFileClass* IsoGenericMix = nullptr;
MixFileClass* GenericMix = nullptr;

namespace {

void Progress(int32_t percent)
{
    SessionClass::Loading_Callback(percent);
}

// The archive in place of the one held: null when it cannot be opened;
// cached when asked.
void Replace_Archive(MixFileClass*& held, const char* name, bool cache)
{
    // The old archive goes before the new one is made, so a failed load leaves null and not the
    // former archive.
    delete held;
    held = new MixFileClass(name, &FastKey);
    if (!held->Is_Loaded()) {
        delete held;
        held = nullptr;
        return;
    }
    if (cache) {
        held->Cache();
    }
}

// A whole 768-byte palette of the cached archives, widened from 6 to 8 bits.
bool Fetch_Palette(const char* name, PaletteClass& palette)
{
    const void* data = nullptr;
    int32_t size = 0;
    // A palette that is absent or shorter than BYTE_SIZE is refused before the first colour is
    // written, so on false the caller's palette is unchanged.
    if (!MixFileClass::Offset(name, &data, nullptr, nullptr, &size) || data == nullptr ||
        size < PaletteClass::BYTE_SIZE) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < PaletteClass::COLOR_COUNT; ++i) {
        // Shifting by two multiplies by 4, so the largest 6-bit value, 63, becomes 252.
        palette[i] = RGBClass(uint8_t(bytes[i * 3] << 2), uint8_t(bytes[i * 3 + 1] << 2),
                              uint8_t(bytes[i * 3 + 2] << 2));
    }
    return true;
}

// The progress after colour scheme `index` of `count`: 12 to 25 over the
// schemes. Fewer than 13 schemes spread the same range over the count.
int32_t Scheme_Progress(int32_t index, int32_t count)
{
    const int32_t step = count / 13;
    // With 26 schemes the step is 2, so index 4 gives 12 + 4 / 2 = 14. With 5 schemes the step is
    // 0 and index 4 gives 12 + 52 / 5 = 22; the max guards the division against a count of 0.
    const int32_t progress = step > 0 ? 12 + index / step : 12 + 13 * index / std::max(count, 1);
    // Rounding the step down can overshoot: with 20 schemes the step is 1 and index 19 would give
    // 31, so the result is held at 25.
    return std::min(progress, 25);
}

}  // namespace

void Init_Theater(TheaterType theater)
{
    const TheaterRecord* const record = Theater_Record(theater);
    // An unknown theater returns before anything is changed or reported.
    if (record == nullptr) {
        return;
    }
    char root_name[32];
    char iso_name[32];
    char suffix_name[32];
    std::snprintf(root_name, sizeof(root_name), "%s.MIX", record->Root);
    std::snprintf(iso_name, sizeof(iso_name), "%s.MIX", record->IsoRoot);
    std::snprintf(suffix_name, sizeof(suffix_name), "%s.MIX", record->Suffix);
    if (Scen != nullptr) {
        Scen->Theater = theater;
    }
    Progress(8);

    // Only snow does without the generic archive's members.
    if (theater != THEATER_SNOW && (LastMapTheater == THEATER_SNOW || LastMapTheater == THEATER_NONE)) {
        Replace_Archive(GenericMix, "GENERIC.MIX", true);
    }
    // The same theater again keeps its archives, palettes and schemes; only the scenario's theater
    // and the first progress report come before this point.
    if (theater == LastMapTheater) {
        return;
    }

    delete TheaterMix;
    TheaterMix = nullptr;
    Replace_Archive(TheaterSuffixMix, suffix_name, true);
    // Cached, as the palette lookups below need the data in memory; the two iso archives are
    // opened without caching.
    Replace_Archive(TheaterMix, root_name, true);
    Progress(6);
    Replace_Archive(IsoTheaterMix, iso_name, false);
    Replace_Archive(IsoGenericMix, "ISOGEN.MIX", false);
    Progress(12);

    char palette_name[32];
    std::snprintf(palette_name, sizeof(palette_name), "%s.PAL", record->Root);
    if (!Fetch_Palette(palette_name, GamePalette)) {
        for (int32_t i = 0; i < PaletteClass::COLOR_COUNT; ++i) {
            GamePalette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t((i * 4) % 256));
        }
    }
    // Copied after the fallback, so both palettes agree in either case.
    GamePaletteTwin = GamePalette;

    std::snprintf(palette_name, sizeof(palette_name), "UNIT%s.PAL", record->Suffix);
    PaletteClass unit;
    const bool have_unit = Fetch_Palette(palette_name, unit);
    Call_Back();
    // Without a unit palette UnitPalette keeps its former colours, and the schemes below are built
    // from those.
    if (have_unit) {
        UnitPalette = unit;
    }

    const int32_t count = ColorSchemes.Count();
    // Starts at the value reported last, so the loop reports only when the number changes; with 26
    // schemes the first new report is 13, at index 2.
    int32_t shown = 12;
    for (int32_t i = 0; i < count; ++i) {
        ColorSchemes[i]->Init(UnitPalette, GamePalette, 1000, 1000, 1000);
        const int32_t progress = Scheme_Progress(i, count);
        if (progress != shown) {
            shown = progress;
            Progress(progress);
        }
        Call_Back();
    }

    // Runs once the game palette is final, since the registry is given that palette along with the
    // theater.
    ColorSchemeRegistry::Set_Theater(theater, GamePalette);
    TechnoTypeClass::Reload_Theater_Art();
    Progress(25);
}

void Release_Theater_Mixfiles()
{
    // Goes through the addresses of the pointers, so that the globals themselves become null and a
    // later release or Init_Theater does not delete an archive twice.
    for (MixFileClass** held : {&TheaterMix, &TheaterSuffixMix, &IsoTheaterMix, &IsoGenericMix, &GenericMix}) {
        delete *held;
        *held = nullptr;
    }
}
