#pragma once
#include <cstdint>

#include "objects/core/com_identity.h"
#include "objects/core/techno.h"

// A flying techno whose saved record is the techno's alone and which keeps
// the cell the techno tracker filed it under, for the mission and tracker
// benchmark, the fuzz target of the radio, capture and tracker records and
// its corpus maker.
class RecordTechno : public TechnoClass {
public:
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    RTTIType Get_RTTI() const override { return RTTI_AIRCRAFT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    Cell Get_Tracked_Cell() const override { return TrackedCell; }
    void Set_Tracked_Cell(const Cell& cell) override { TrackedCell = cell; }

    Cell TrackedCell;
};
