/*
 * Walks an owner cell by cell along its stored path on a frame countdown, with no speed or track
 * arithmetic. Move_To sets the goal and arms the countdown, and Process_Movement then spends one
 * count a call and makes a step when it runs out. A default Coordinate as Destination means
 * standing still, so clearing it is how a drive ends. The class has to be registered before a slot
 * can create it.
 */
#include "world/test_locomotor.h"

#include "foundation/map_constants.h"
#include "objects/core/com_identity.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "platform/com/class_objects.h"

HRESULT TestLocomotor::GetClassID(CLSID* class_id)
{
    return Report_Class_ID(ClassID, class_id);
}

void TestLocomotor::Move_To(Coordinate to)
{
    Destination = to;
    Countdown = FramesPerCell;
}

bool TestLocomotor::Process_Movement()
{
    // The test order matters: the countdown runs only while there is a goal and an owner. With
    // FramesPerCell 3, two calls just count down and the third steps.
    if (!Is_Moving() || Owner == nullptr || --Countdown > 0) {
        return true;
    }
    Countdown = FramesPerCell;
    const Cell here = Cell_Of(Owner->Coord);
    const int32_t step = Owner->Path[0];
    // Reaching the goal's cell, or a path entry outside 0 to 7 such as the -1 filler, ends the
    // drive.
    if (here == Cell_Of(Destination) || step < 0 || step > 7) {
        Destination = Coordinate();
        return true;
    }
    for (int32_t i = 0; i + 1 < FootClass::PATH_DIRECTIONS; ++i) {
        Owner->Path[i] = Owner->Path[i + 1];
    }
    Owner->Path[FootClass::PATH_DIRECTIONS - 1] = -1;

    Cell next = here;
    next += AdjacentCellOffsets[step];
    const Coordinate to(next.X * 256 + 128, next.Y * 256 + 128, Owner->Coord.Z);
    const bool down = Owner->IsDown;
    // Marked up at the old coordinate and down at the new one, so the right cells are told.
    if (down) {
        Owner->Mark(MARK_UP);
    }
    Owner->Set_Coord(to);
    if (down) {
        Owner->Mark(MARK_DOWN);
    }
    if (next == Cell_Of(Destination)) {
        Destination = Coordinate();
    }
    return true;
}

namespace {

// The saved fields in record order, one list for both directions.
template <class Stream, class Fields>
void Transfer_Fields(Stream& stream, Fields& fields)
{
    Transfer(stream, fields.Destination.X);
    Transfer(stream, fields.Destination.Y);
    Transfer(stream, fields.Destination.Z);
    Transfer(stream, fields.FramesPerCell);
    Transfer(stream, fields.Countdown);
    Transfer(stream, fields.Layer);
    Transfer(stream, fields.TrackNumber);
    Transfer(stream, fields.TrackIndex);
    Transfer(stream, fields.SpeedAccum);
}

}  // namespace

void TestLocomotor::Save_Fields(SaveStream& out) const
{
    PiggybackLocomotionClass::Save_Fields(out);
    Transfer_Fields(out, static_cast<const TestLocomotorFields&>(*this));
}

void TestLocomotor::Load_Fields(LoadStream& in, bool commit)
{
    PiggybackLocomotionClass::Load_Fields(in, commit);
    TestLocomotorFields read;
    Transfer_Fields(in, read);
    // A failed or uncommitted read leaves the live fields untouched.
    if (commit && SUCCEEDED(in.Result())) {
        static_cast<TestLocomotorFields&>(*this) = read;
    }
}

namespace {

const ClassFactoryRow TestRows[] = {
    {0, "TestLocomotor", TestLocomotor::ClassID, Make_Class_Factory<TClassFactory<TestLocomotor>>},
};

}  // namespace

std::span<const ClassFactoryRow> Test_Class_Factory_Table()
{
    return TestRows;
}

void Register_Test_Locomotor()
{
    Allow_Test_Locomotor_Class(TestLocomotor::ClassID);
    IUnknown* probe = nullptr;
    if (SUCCEEDED(CoCreateInstance(TestLocomotor::ClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&probe)))) {
        probe->Release();
        return;
    }
    Register_Class_Factories(Test_Class_Factory_Table());
}
