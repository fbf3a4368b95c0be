#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

class LightSourceClass;

// A patch of radiation that decays over time: it adds radiation to the cells
// within Spread of BaseCell, lights them with a tinted light and takes both
// away again step by step until it deletes itself. Listed in RadSites from
// construction to destruction.
//
// Saved after the common part: the light's save key, then the numbers; the
// countdowns restart at load, so the first frame after it takes a step of
// each kind.
class RadSiteClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4104D740-D507-11D3-8C38-00A0C933BE44");

    // No light, both countdowns run out now, everything 0; joins RadSites.
    RadSiteClass();
    explicit RadSiteClass(const NoInitClass& marker)
        : AbstractClass(marker)
    {
    }
    // Clears the base cell's reference, deletes the light and leaves
    // RadSites; radiation left on the cells stays there.
    ~RadSiteClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_RADSITE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Detach(AbstractClass* target, bool all) override;
    // One frame older: a radiation step and a light step when their
    // countdowns run out; the site deletes itself when its time is up.
    void AI() override;

    void Set_Base_Cell(const Cell& cell) { BaseCell = cell; }
    void Set_Spread(int32_t cells);
    // The level and a fresh duration of RadDurationMultiple x level.
    void Set_Rad_Level(int32_t level);
    // Starts the countdowns, sets up the light and radiates the cells.
    void Activate();
    // Takes back what is still on the cells, then reactivates with the
    // decayed level plus `amount` and a fresh duration.
    void Add_Rad_Level(int32_t amount);
    // The decayed level now; 0 for a site without duration.
    int32_t Get_Rad_Level() const;
    int32_t Get_Spread() const { return Spread; }
    // The site's full contribution at a cell: its weight times RadLevel.
    double Level_At(const Cell& cell) const;

    LightSourceClass* LightSource = nullptr;
    FrameCountdown LevelTimer;
    FrameCountdown LightTimer;
    Cell BaseCell{0, 0};
    int32_t Spread = 0;
    int32_t SpreadLeptons = 0;
    int32_t RadLevel = 0;
    int32_t LevelSteps = 0;
    int32_t Intensity = 0;
    int32_t TintRed = 0;
    int32_t TintGreen = 0;
    int32_t TintBlue = 0;
    int32_t LightSteps = 0;
    int32_t IntensityDecrement = 0;
    int32_t RadDuration = 0;
    int32_t RadTimeLeft = 0;

private:
    // From 1 down to 0 at SpreadLeptons from the base cell's centre.
    double Weight_At(const CellClass& cell) const;
    // Every map cell of the square BaseCell +- Spread, rows outside.
    template <class Visit>
    void For_Each_Cell(Visit visit) const;
};

// Every radiation site; the logic pass runs them from the last to the first.
extern DynamicVectorClass<RadSiteClass*> RadSites;

// An explosion of a weapon with radiation at the cell: the site recorded
// there grows by `level`, else a new one of that level and spread starts
// there.
void RadSite_Irradiate(const Cell& cell, int32_t level, int32_t spread);
