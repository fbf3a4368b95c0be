#pragma once
#include <cstdint>
#include <span>

#include "app/class_factories.h"
#include "locomotion/locomotion.h"

// A locomotor of the tests. It moves its owner one cell every FramesPerCell
// game frames along the owner's Path (taking each step off the front), and
// stops when the path ends or the owner reaches the destination's cell. It
// answers Is_Moving, the layer and the track queries from fields that the
// tests set, and can carry another locomotor. Its class id is taken at a
// locomotor slot only after Register_Test_Locomotor.
//
//   Register_Test_Locomotor();          // once per program
//   ComPtr<ILocomotion> loco;
//   loco.CreateInstance(TestLocomotor::ClassID);
//   loco->Attach_To_Object(&foot);
//   TestLocomotor::Of(loco.Get()).FramesPerCell = 3;
//   loco->Move_To(goal);                // then Process_Movement once a frame
//
// Saved fields, after the carrier's word, 4 bytes each: Destination X, Y,
// Z, FramesPerCell, Countdown, Layer, TrackNumber, TrackIndex, SpeedAccum.
struct TestLocomotorFields {
    Coordinate Destination;
    int32_t FramesPerCell = 1;
    // Frames left before the next step.
    int32_t Countdown = 0;
    LayerType Layer = LAYER_GROUND;
    int32_t TrackNumber = -1;
    int32_t TrackIndex = -1;
    int32_t SpeedAccum = -1;
};

class TestLocomotor final : public PiggybackLocomotionClass, public TestLocomotorFields {
public:
    static constexpr CLSID ClassID = Make_GUID("7E57100C-0000-4000-8000-00000000000C");
    static constexpr int32_t OWN_SIZE = 36;

    TestLocomotor() { ++Live; }
    ~TestLocomotor() override { --Live; }

    // The test locomotor behind an ILocomotion of its class.
    static TestLocomotor& Of(ILocomotion* locomotor) { return static_cast<TestLocomotor&>(*locomotor); }

    HRESULT GetClassID(CLSID* class_id) override;
    int32_t Size_Of() const override { return BASE_SIZE + PIGGYBACK_SIZE + OWN_SIZE; }

    bool Is_Moving() override { return Destination != Coordinate(); }
    Coordinate Get_Destination() override { return Destination; }
    bool Process_Movement() override;
    void Move_To(Coordinate to) override;
    void Stop_Moving() override { Destination = Coordinate(); }
    LayerType Get_Layer() override { return Layer; }
    int32_t Get_Track_Number() override { return TrackNumber; }
    int32_t Get_Track_Index() override { return TrackIndex; }
    int32_t Get_Speed_Accum() override { return SpeedAccum; }

    // Test locomotors alive in the process.
    static inline int32_t Live = 0;

protected:
    void Save_Fields(SaveStream& out) const override;
    void Load_Fields(LoadStream& in, bool commit) override;
};

// The test classes' factory rows, registered by Register_Test_Locomotor.
std::span<const ClassFactoryRow> Test_Class_Factory_Table();

// Registers the test classes' factories unless they are registered (a
// Revoke_Class_Factories revokes them with the rest) and lets a locomotor
// slot take TestLocomotor::ClassID.
void Register_Test_Locomotor();
