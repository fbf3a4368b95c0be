#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/effects/em_pulse_answers.h"

// An electromagnetic pulse that disables the machines around a cell. It
// strikes once, when made: vehicles and low aircraft in the circle lose
// their locomotors' power, buildings go offline, hovering aircraft come
// down, each for Duration frames on its own countdown. The pulse itself
// only remembers its area and its time; it is deleted once that is up.
// Listed in EMPulses from construction to destruction.
//
// Saved after the common part: BaseCell X and Y, Spread, StartFrame,
// Duration.
class EMPulseClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("B825CB22-200E-11D2-9FA9-0060089AD458");

    // Load form: the empty pulse a load fills; joins EMPulses.
    EMPulseClass();
    // Starts now, joins EMPulses and strikes at once for `source` (or
    // none).
    EMPulseClass(const Cell& cell, int32_t spread, int32_t duration, TechnoClass* source);
    // Holders forget it; it leaves EMPulses. What it struck stays struck.
    ~EMPulseClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_EMPULSE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Once a frame: every pulse whose time is up goes, last to first.
    static void Update_All();
    // Every pulse goes.
    static void Clear_All();

    Cell BaseCell{0, 0};
    int32_t Spread = 0;
    int32_t StartFrame = 0;
    int32_t Duration = 0;

private:
    void Pulse(TechnoClass* source);
    void Strike_Building(CellClass& cell, const Cell& where);
    void Strike_Foot(CellClass& cell);
};

// Every pulse.
extern DynamicVectorClass<EMPulseClass*> EMPulses;
