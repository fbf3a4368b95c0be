#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "graphics/blit/convert.h"

// A converter whose 16-bit shade rows carry a red, green and blue tint (the
// map's lighting, or the lightning storm's) and are recomputed in place
// whenever the tint changes; the copiers point at the rows and need no
// rebuilding. Tints are in thousandths (1000 unchanged), kept within 0-2000.
class LightConvertClass : public ConvertClass {
public:
    // A red of −1 stands for the tint 1000, 1000, 1000. The rows start from
    // the storm's tint while a storm is on (see StormLighting), else from the
    // tint. A null lit mask lights every color. Deleting a light converter
    // also takes it off LightConverters.
    LightConvertClass(const PaletteClass& source, const PaletteClass& target, Surface& surface, int32_t red,
                      int32_t green, int32_t blue, bool defer, const uint8_t* lit_mask, int32_t shade_count);
    ~LightConvertClass() override;

    // Recomputes every row for a tint; a red of −1 keeps the stored tint of
    // the kind that storm selects. 8-bit converters keep their rows.
    virtual void Recalc_Lighting(int32_t red, int32_t green, int32_t blue, bool storm);

    const PaletteClass* SourcePalette = nullptr;
    const PaletteClass* TargetPalette = nullptr;
    // Per color index: non-zero takes the tint; 0 keeps the color's own
    // brightness above the darkest rows (lights, fire).
    const uint8_t* LitMask = nullptr;
    int32_t Tint[3] = {1000, 1000, 1000};
    int32_t StormTint[3] = {1000, 1000, 1000};
    // The rows were last built from StormTint.
    bool StormLit = false;
    // Cells drawn through this converter (the map's lighting keeps it).
    int32_t UseCount = 0;
};

// The light converters of the map's lighting, which adds them after
// construction; the lightning storm re-tints every entry.
extern DynamicVectorClass<LightConvertClass*> LightConverters;

// What a new light converter asks of its neighbours: whether the lightning
// storm is active (or in its state 1), and the scenario's ion-storm and second
// storm tints in whole percentages. The game installs its own answers; while
// a question has none, the storm is off.
struct StormLightingHooks {
    bool (*LightningStorm_Is_Active)() = nullptr;
    bool (*LightningStorm_Check_State)() = nullptr;
    // Fills red, green and blue percentages.
    void (*Ion_Tint)(int32_t percent[3]) = nullptr;
    void (*Storm_Tint)(int32_t percent[3]) = nullptr;
};
extern StormLightingHooks StormLighting;
