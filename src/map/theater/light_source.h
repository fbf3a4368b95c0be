#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

class LightConvertClass;

// A light that tints the cells around it: a lit building, a radiation site.
// It is created off; switching, changing or deleting it has the cells in its
// reach recompute their light, at once or queued over several frames.
//
// Saved record after the common part: Intensity, RedTint, GreenTint,
// BlueTint, DetailLevel, Location (X, Y, Z), Radius, IsActive. A loaded light
// is not applied again.
class LightSourceClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("6F9C48F0-1207-11D2-8174-006008055BB5");
    // Farthest reach, in cells, of the square a light walks: the whole
    // 512 x 512 cell space.
    static constexpr int32_t MAX_REACH = 512;

    // A cell waiting for its new light values.
    struct PendingCellClass {
        LightConvertClass* Converter = nullptr;
        int32_t Intensity = 0x10000;
        int16_t Level = 0;
        int16_t Red = 1000;
        int16_t Green = 1000;
        int16_t Blue = 1000;
        Cell Where;
    };

    // Off, detail level 2; joins LightSources.
    LightSourceClass(const Coordinate& location, int32_t radius, int32_t intensity, int32_t red, int32_t green,
                     int32_t blue);
    // All zero, for loading; joins LightSources.
    LightSourceClass();
    explicit LightSourceClass(const NoInitClass& marker);
    // Leaves LightSources; an active light takes its light off at once.
    ~LightSourceClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_LIGHTSOURCE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    void Enable(bool queue);
    void Disable(bool queue);
    // Nothing when all four values are the stored ones.
    void Change_Light(int32_t intensity, int32_t red, int32_t green, int32_t blue, bool queue);
    // Marks the cells within the radius for new lighting: queued, or at once.
    void Apply(bool queue);

    // Computes queued cells until `budget` milliseconds are used (the clock
    // read every 16 cells) unless `all`, then gives every queued cell its
    // values in one go once all are computed.
    static void Process_Pending_Cells(int32_t budget, bool all);
    // Deletes every light and every queued cell without relighting.
    static void Delete_All();

    int32_t Intensity = 0;
    int32_t RedTint = 0;
    int32_t GreenTint = 0;
    int32_t BlueTint = 0;
    // The light counts only while the game's detail level is at least this.
    int32_t DetailLevel = 2;
    Coordinate Location{0, 0, 0};
    int32_t Radius = 0;
    bool IsActive = false;
};

extern DynamicVectorClass<LightSourceClass*> LightSources;
// Owned records.
extern DynamicVectorClass<LightSourceClass::PendingCellClass*> PendingCells;
// While off, Apply does nothing (lights being deleted, a scenario being
// cleared or read).
extern bool LightApplication;

// The tile light converters, owned: entry 0 the neutral one, every other a
// distinct quantised tint. Empty until the tile lighting builds them.
extern DynamicVectorClass<LightConvertClass*> TileLightConverts;

// Each channel within 0..1000, then rounded down to a multiple of 128, 64
// or 32 by the detail level 0, 1 or 2.
void Quantize_Tint(int32_t& red, int32_t& green, int32_t& blue);
// Splits a tint into a 16.16 brightness scale and a tint whose largest
// channel is 1000; level is scaled with it (at most 2000). A scale below
// 66/65536 is black: neutral tint, scale 1.0, level 0.
void Normalize_Tint(int32_t& scale, int32_t& level, int32_t& red, int32_t& green, int32_t& blue);
