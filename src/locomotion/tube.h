#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// A tunnel between two cells that tunnel movers travel through.
class TubeClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0B4CA41C-B3A7-11D1-B457-006097C6A979");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_TUBE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    static constexpr int32_t MAX_STEPS = 100;

    // Where the tube comes out.
    Cell ExitCell;
    // The direction the entrance faces, 0 (north) to 7 clockwise.
    int32_t EnterFace = 0;
    // The steps from the entrance, then -1.
    int32_t Directions[MAX_STEPS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t DirCount = 0;
};
