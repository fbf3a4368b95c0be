#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"
#include "objects/core/forward.h"

// Walks its owner cell by cell along the owner's Path, in a straight line to
// a free sub-cell spot of each cell it enters, at the owner's own speed.
// Infantry use it, and so does any type that names its class. The owner
// keeps the path, the move verdicts, the speed and the missions; the walk
// decides when a path is asked for, how a refused cell is answered and
// where in a cell the walker stands.
//
// Saved fields after the carrier's word: Destination and
// ImmediateDestination (X, Y, Z, 4 bytes each), IsMoving, IsProcessing and
// IsStepping (one byte each, 0 or 1), a zero byte and a zero word (where the
// carried locomotor's pointer would lie; the carrier's record brings it).
class WalkLocomotionClass : public PiggybackLocomotionClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582744-9839-11D1-B709-00A024DDAFD1");
    // The image Save writes after the key.
    static constexpr int32_t IMAGE_SIZE = 60;
    // A step ends closer than this to its spot.
    static constexpr int32_t ARRIVAL_RADIUS = 17;
    // Silent path retries before the walker scolds.
    static constexpr int32_t PATH_RETRIES = 10;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    int32_t Size_Of() const override { return IMAGE_SIZE; }

    // ILocomotion, in slot order.
    bool Is_Moving() override { return IsMoving; }
    Coordinate Get_Destination() override;
    Coordinate Get_Next_Position() override;
    bool Process_Movement() override;
    void Move_To(Coordinate to) override;
    void Stop_Moving() override;
    // At once: walkers do not turn gradually.
    void Turn_To(DirStruct facing) override;
    LayerType Get_Layer() override { return LAYER_GROUND; }
    void Set_Immediate_Destination(Coordinate to) override;
    bool Is_Moving_Now() override;
    // Mark 0 lifts the owner's spot mark at the next position.
    void Mark_Occupation(int32_t mark) override;
    bool Is_Moving_Into_Cell_Of(Coordinate coord) override;
    bool Is_Stepping() override { return IsStepping; }
    void Stop_Stepping() override { IsStepping = false; }

    // IPiggyback: never while Process_Movement runs.
    bool Can_End_Piggyback() override;

    // Claims a free spot near `point` as ImmediateDestination (the null
    // coordinate closes the step in progress); true when a step begins.
    bool Begin_Step(const Coordinate& point);

    // Where the move order ends; null for none.
    Coordinate Destination;
    // The spot of the step in progress (or a tube's exit); null for none.
    Coordinate ImmediateDestination;
    bool IsMoving = false;
    bool IsProcessing = false;
    bool IsStepping = false;

protected:
    void Save_Fields(SaveStream& out) const override;
    void Load_Fields(LoadStream& in, bool commit) override;

private:
    // One frame of the walk; a refused cell may run it once more without
    // retry.
    void Walk_Step(bool retry);
    void Step_Toward_Spot();
    void Arrive();
    void Need_Path(bool retry);
    void Follow_Path(bool retry);
    void Enter_Tube();
    // The answers to a refused cell.
    void Refused(int32_t verdict, CellClass& next, const Coordinate& point, bool retry);
    void Retry_Now();
    void Give_Way_Or_Stop(CellClass& next);
    void Wait_For_Blocker();
    void Halt();
    // Speed 0 and the order stopped.
    void Stand();
    // The body facing from the owner's centre toward `spot`.
    DirStruct Facing_To(const Coordinate& spot) const;
};

