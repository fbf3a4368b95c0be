/*
 * Checks locomotors from the outside, through their COM interfaces, with a test locomotor that can
 * carry another and a bare one that cannot. The fixture registers the test classes, builds a small
 * world with one foot object, and attaches each locomotor it creates to that foot. On top of this
 * the tests cover base answers, matrices, stepping and carrying. The record tests build the
 * expected bytes by hand and compare them with a real save, or feed them to a load and then let
 * SwizzleManager turn saved keys back into pointers. Live counters and reference counts show
 * whether an object was leaked or freed too early.
 */
#include "locomotion/locomotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "foundation/com_error.h"
#include "graphics/voxel/slope_matrices.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/hover_locomotion.h"
#include "locomotion/tube.h"
#include "display/tactical.h"
#include "map/map.h"
#include "map/cell.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A locomotor with nothing of its own: the base behaviour, and a class of
// its own to be carried. It cannot carry.
class BareLocomotor : public LocomotionClass {
public:
    // Written into records as the carried class, so a load can create the right object from the id
    // alone.
    static constexpr CLSID ClassID = Make_GUID("7E57100C-0000-4000-8000-0000000000BA");
    BareLocomotor() { ++Live; }
    ~BareLocomotor() override { --Live; }
    HRESULT GetClassID(CLSID* class_id) override { return Report_Class_ID(ClassID, class_id); }
    // Adds nothing to the base image, so its record is just the key and the base part.
    int32_t Size_Of() const override { return BASE_SIZE; }
    LayerType Get_Layer() override { return LAYER_GROUND; }
    // Counts constructed minus destroyed objects, derived ones included. Tests compare it before
    // and after a step, as other locomotors may be alive at the time.
    static inline int32_t Live = 0;
};

// One that cannot be saved: it hides its IPersistStream.
class UnsavedLocomotor final : public BareLocomotor {
public:
    // Both persistence ids are refused and the out pointer is cleared, so a carrier asking for a
    // way to save this object gets nothing. Other ids go to the base.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IPersistStream || iid == IID_IPersist) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return BareLocomotor::QueryInterface(iid, object);
    }
};

// The test classes once per program; Revoke_Class_Factories is never
// called here.
void Register_Locomotors()
{
    // A static local is initialised once, on the first call, so each test may call this freely
    // without registering the same factories twice.
    static const bool done = [] {
        Register_Test_Locomotor();
        Register_Class_Factories(std::initializer_list<ClassFactoryRow>{
            {0, "BareLocomotor", BareLocomotor::ClassID, Make_Class_Factory<TClassFactory<BareLocomotor>>}});
        // A factory alone is not enough: creation and loading also check that the id is a
        // locomotor class, and refuse others with E_ACCESSDENIED.
        Allow_Test_Locomotor_Class(BareLocomotor::ClassID);
        return true;
    }();
    (void)done;
}

// A made locomotor and its one reference.
template <class T>
ComPtr<ILocomotion> Make(const CLSID& id = T::ClassID)
{
    ComPtr<ILocomotion> made;
    made.CreateInstance(id);
    return made;
}

// Borrows the object without adding a reference, so the ComPtr must outlive the result.
TestLocomotor& As_Test(const ComPtr<ILocomotion>& held)
{
    return TestLocomotor::Of(held.Get());
}

// Little-endian record bytes built field by field from the layout.
struct Bytes {
    std::vector<uint8_t> Data;
    // The lowest byte goes first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    // Signed fields are cast to uint32_t first, so -1 becomes four FF bytes.
    Bytes& Word(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            Data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& Byte(uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    // Gives 16 bytes: the first three GUID parts are numbers and go low byte first, while the last
    // eight are plain bytes and keep their order.
    Bytes& Id(const CLSID& id)
    {
        Word(id.Data1);
        Byte(uint8_t(id.Data2)).Byte(uint8_t(id.Data2 >> 8));
        Byte(uint8_t(id.Data3)).Byte(uint8_t(id.Data3 >> 8));
        for (const uint8_t b : id.Data4) {
            Byte(b);
        }
        return *this;
    }
    // The base part: key, two table words, owner and link keys, Powered,
    // Dirty, alignment, count.
    Bytes& Base(uint32_t key, uint32_t owner, uint8_t powered = 1, uint8_t dirty = 1)
    {
        return Word(key).Word(0).Word(0).Word(owner).Word(owner).Byte(powered).Byte(dirty).Byte(0).Byte(0).Word(0);
    }
    // A test locomotor's own part after the base: the carrier word, then
    // destination, frames, countdown, layer and the three track values.
    Bytes& Test_Fields(const Coordinate& to, int32_t frames, int32_t layer, int32_t track)
    {
        Word(0).Word(uint32_t(to.X)).Word(uint32_t(to.Y)).Word(uint32_t(to.Z)).Word(uint32_t(frames));
        return Word(uint32_t(frames)).Word(uint32_t(layer)).Word(uint32_t(track)).Word(uint32_t(-1)).Word(uint32_t(-1));
    }
};

// Release returns the count left after it, so the pair reads the count and leaves it unchanged.
// The caller must already hold a reference, or the Release would destroy the object.
uint32_t Count_Of(IUnknown* face)
{
    face->AddRef();
    return face->Release();
}

}  // namespace

// ---------------------------------------------------------------------------
// COM identity, counting and creation

TEST(LocomotorCom, FacesAndCountsFollowTheInterfaceRules)
{
    Register_Locomotors();
    // A new object starts at count 0 and belongs to nobody. It is held by a raw pointer so that
    // the test can follow every reference by hand.
    auto* made = new TestLocomotor;
    EXPECT_EQ(made->RefCount, 0);

    struct Face {
        const IID* Iid;
        void* Expected;
    };
    // IUnknown must give the same address as ILocomotion, and IPersist the same as IPersistStream.
    // The casts matter because each base of the object can sit at a different address.
    const Face faces[] = {
        {&IID_IUnknown, static_cast<ILocomotion*>(made)},
        {&IID_ILocomotion, static_cast<ILocomotion*>(made)},
        {&IID_IPersist, static_cast<IPersistStream*>(made)},
        {&IID_IPersistStream, static_cast<IPersistStream*>(made)},
        {&IID_IPiggyback, static_cast<IPiggyback*>(made)},
    };
    int32_t count = 0;
    for (const Face& face : faces) {
        void* out = nullptr;
        ASSERT_EQ(made->QueryInterface(*face.Iid, &out), S_OK);
        EXPECT_EQ(out, face.Expected);
        // Each successful query adds one reference, so the count runs from 1 to 5 over the five
        // faces.
        EXPECT_EQ(made->RefCount, ++count);
    }

    // Starts as a non-null pointer, so the check below proves that a failed query clears it.
    void* out = made;
    EXPECT_EQ(made->QueryInterface(IID_IStream, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(made->QueryInterface(IID_ILocomotion, nullptr), E_POINTER);
    // A carrier's IPiggyback is asked on a face that cannot carry.
    ComPtr<ILocomotion> bare(static_cast<ILocomotion*>(new BareLocomotor));
    void* piggyback = bare.Get();
    EXPECT_EQ(bare->QueryInterface(IID_IPiggyback, &piggyback), E_NOINTERFACE);
    EXPECT_EQ(piggyback, nullptr);
    EXPECT_EQ(made->RefCount, count);

    const int32_t live = TestLocomotor::Live;
    // Gives back all but one of the five references, with Release returning 4, 3, 2 and 1.
    for (int32_t i = count; i > 1; --i) {
        EXPECT_EQ(static_cast<ILocomotion*>(made)->Release(), uint32_t(i - 1));
    }
    // The last reference goes through another face, to show that the faces share one count and
    // that the whole object is destroyed. After this line made must not be used.
    EXPECT_EQ(static_cast<IPersistStream*>(made)->Release(), 0u);
    EXPECT_EQ(TestLocomotor::Live, live - 1);
}

TEST(LocomotorCom, CreateInstanceMakesOneReferenceAndRaisesFailures)
{
    Register_Locomotors();
    ComPtr<ILocomotion> held;
    // The second round creates into a pointer that already holds an object, and the new one must
    // still have just one reference.
    for (const uint32_t context : {1u, 7u}) {
        ASSERT_EQ(held.CreateInstance(TestLocomotor::ClassID, nullptr, context), S_OK);
        EXPECT_EQ(Count_Of(held.Get()), 1u);
    }

    struct Refusal {
        const char* Name;
        CLSID Id;
        IUnknown* Outer;
        HRESULT Raised;
    };
    ComPtr<ILocomotion> outer(static_cast<ILocomotion*>(new BareLocomotor));
    // The rows stop at different gates: the first id is not a locomotor class, the second passes
    // that check but has no factory registered, and the third has a factory that rejects an outer
    // object.
    const Refusal refusals[] = {
        {"not a locomotor class", TubeClass::ClassID, nullptr, E_ACCESSDENIED},
        {"a locomotor with no factory", DriveLocomotionClass::ClassID, nullptr, REGDB_E_CLASSNOTREG},
        {"aggregated", TestLocomotor::ClassID, outer.Get(), CLASS_E_NOAGGREGATION},
    };
    for (const Refusal& refusal : refusals) {
        const int32_t live = TestLocomotor::Live;
        try {
            held.CreateInstance(refusal.Id, refusal.Outer);
            ADD_FAILURE() << refusal.Name << ": nothing raised";
        } catch (const ComErrorException& error) {
            EXPECT_EQ(error.Code(), refusal.Raised) << refusal.Name;
        }
        // What it held went first.
        EXPECT_FALSE(held) << refusal.Name;
        // Less or equal, because the first refusal also drops the locomotor held from above and
        // lowers the count by one. A rise would mean that a refused creation leaked an object.
        EXPECT_LE(TestLocomotor::Live, live) << refusal.Name;
    }
}

TEST(LocomotorCom, ALocomotorSlotTakesTheElevenClassesOnly)
{
    const std::span<const CLSID> ids(LocomotorClassIDs);
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.front(), DriveLocomotionClass::ClassID);
    EXPECT_EQ(ids[1], HoverLocomotionClass::ClassID);
    for (const CLSID& id : ids) {
        EXPECT_TRUE(Is_Locomotor_Class_ID(id));
    }
    EXPECT_FALSE(Is_Locomotor_Class_ID(TubeClass::ClassID));
    EXPECT_FALSE(Is_Locomotor_Class_ID(CLSID()));
}

// ---------------------------------------------------------------------------
// Base behaviour over a foot object

class LocomotorOnFoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        Register_Locomotors();
        Foot = std::make_unique<TestFoot>(nullptr, World.House("Azure"));
        // The centre of cell (5, 6): a cell is 256 wide, so X is 1408 and Y is 1664.
        Foot->Coord = Coordinate(5 * 256 + 128, 6 * 256 + 128, 0);
    }
    void TearDown() override { Foot.reset(); }

    ComPtr<ILocomotion> Attached(const CLSID& id = TestLocomotor::ClassID)
    {
        ComPtr<ILocomotion> made;
        made.CreateInstance(id);
        // EXPECT is used because a fatal ASSERT can only stand in a function that returns void.
        EXPECT_EQ(made->Attach_To_Object(static_cast<IPersistStream*>(Foot.get())), S_OK);
        return made;
    }

    // Declared before Foot, so it is destroyed after it; the foot's house comes from this world.
    TestWorld World{"tiny"};
    std::unique_ptr<TestFoot> Foot;
};

TEST_F(LocomotorOnFoot, BaseAnswersWhatCallersRelyOn)
{
    ComPtr<ILocomotion> bare = Attached(BareLocomotor::ClassID);
    auto* base = static_cast<LocomotionClass*>(bare.Get());
    EXPECT_EQ(base->Owner, Foot.get());
    EXPECT_EQ(base->LinkedTo, Foot.get());
    EXPECT_TRUE(base->Powered);
    EXPECT_TRUE(base->Dirty);

    EXPECT_EQ(bare->Get_Next_Position(), Foot->Coord);
    EXPECT_EQ(bare->Get_Destination(), Coordinate());
    // The sync log reads -1 from a locomotor without tracks.
    EXPECT_EQ(bare->Get_Track_Number(), -1);
    EXPECT_EQ(bare->Get_Track_Index(), -1);
    EXPECT_EQ(bare->Get_Speed_Accum(), -1);
    // Power_Off and Power_On return the state they leave behind, so switching off answers false.
    EXPECT_FALSE(bare->Power_Off());
    EXPECT_FALSE(bare->Is_Powered());
    EXPECT_TRUE(bare->Power_On());

    // Lifts the foot 312 units above the ground under it. On the ground the offset could be zero,
    // and the comparison would prove little.
    Foot->Coord.Z = TheMap.Get_Height_At(Foot->Coord) + 3 * 104;
    EXPECT_EQ(bare->Get_Shadow_Offset(), Point2D(0, Tactical::Z_To_Pixels(Foot->Get_Height())));
    EXPECT_GT(bare->Get_Shadow_Offset().Y, 0);

    // Is_Moving_Now and Is_Stepping follow a locomotor's own Is_Moving.
    ComPtr<ILocomotion> test = Attached();
    test->Move_To(Coordinate(9 * 256, 6 * 256, 0));
    EXPECT_TRUE(test->Is_Moving_Now());
    EXPECT_TRUE(test->Is_Stepping());

    // Only a foot object can be moved.
    TestTechno building(nullptr, World.House("Azure"));
    EXPECT_EQ(bare->Attach_To_Object(static_cast<IPersistStream*>(&building)), E_INVALIDARG);
    // A refused attach must leave the old owner in place, not clear it or keep the building.
    EXPECT_EQ(base->Owner, Foot.get());
}

TEST_F(LocomotorOnFoot, BodyMatrixTurnsToTheNearest32ndAndWidensTheKey)
{
    ComPtr<ILocomotion> loco = Attached();
    struct Case {
        uint16_t Direction;
        int32_t Facing;
        Vector3 East;  // where the body matrix takes (1, 0, 0)
    };
    // A step is 65536 / 32 = 2048, and half a step rounds up. 0x0400 is 1024, just half, and gives
    // 1, while 0x0200 is 512 and gives 0. 0xFE00 is 65024; adding 1024 passes 65536, so it wraps
    // to 0. The turn is a quarter circle less pi/16 per step, hence 7 pi / 16 for step 1.
    const Case cases[] = {
        {0x0000, 0, Vector3(0, 1, 0)},   // north: a quarter turn
        {0x4000, 8, Vector3(1, 0, 0)},   // east: none
        {0x8000, 16, Vector3(0, -1, 0)}, // south
        {0x0200, 0, Vector3(0, 1, 0)},   // less than half a step rounds down
        {0xFE00, 0, Vector3(0, 1, 0)},   // and wraps past the last step
        {0x0400, 1, Vector3(float(std::cos(7 * std::numbers::pi / 16)), float(std::sin(7 * std::numbers::pi / 16)), 0)},
    };
    for (const Case& c : cases) {
        Foot->BodyFacing.Set_Immediate(DirStruct(c.Direction));
        // The key is widened by 32 and the facing added, so 3 with facing 8 gives 104. A key of -1
        // must come back as -1, and a null key is accepted.
        int32_t key = 3;
        int32_t off = -1;
        const Matrix3D body = loco->Get_Body_Matrix(&key);
        loco->Get_Body_Matrix(&off);
        loco->Get_Body_Matrix(nullptr);
        EXPECT_EQ(key, 3 * 32 + c.Facing) << c.Direction;
        EXPECT_EQ(off, -1);
        const Vector3 east = body.Rotate_Vector(Vector3(1, 0, 0));
        EXPECT_NEAR(east.X, c.East.X, 1e-4) << c.Direction;
        EXPECT_NEAR(east.Y, c.East.Y, 1e-4) << c.Direction;
        EXPECT_NEAR(east.Z, 0, 1e-6);
        EXPECT_EQ(body.Get_Translation(), Vector3(0, 0, 0));
    }
}

TEST_F(LocomotorOnFoot, ShadowMatrixAddsTheSlopeOfTheCellUnderTheObject)
{
    ComPtr<ILocomotion> loco = Attached();
    Foot->BodyFacing.Set_Immediate(DirStruct(0x2000));
    CellClass& cell = *TheMap.Cell_At_Coord(Foot->Coord);
    ASSERT_EQ(cell.SlopeType, 0);

    int32_t body_key = 7;
    int32_t shadow_key = 7;
    const Matrix3D body = loco->Get_Body_Matrix(&body_key);
    Matrix3D shadow = loco->Get_Shadow_Matrix(&shadow_key);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(shadow.Row[r][c], body.Row[r][c]);
        }
    }
    // The slope takes a factor of 64 and the facing one of 32. Direction 0x2000 is 8192 / 2048 =
    // 4, so flat ground gives 14340 and slope 5 gives 14500. Different slopes therefore never
    // share a key.
    EXPECT_EQ(shadow_key, (7 * 64 + 0) * 32 + 4);

    cell.SlopeType = 5;
    shadow_key = 7;
    shadow = loco->Get_Shadow_Matrix(&shadow_key);
    EXPECT_EQ(shadow_key, (7 * 64 + 5) * 32 + 4);
    // The slope, then the body's turn.
    const Matrix3D expected = Facing_Matrix(5) * body;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(shadow.Row[r][c], expected.Row[r][c], 1e-6);
        }
    }
    int32_t off = -1;
    loco->Get_Shadow_Matrix(&off);
    EXPECT_EQ(off, -1);
    // Puts back the slope that the check at the top of the test found.
    cell.SlopeType = 0;
}

// The tests' locomotor walks the path it is given, one cell every
// FramesPerCell frames, and stops at the destination's cell.
TEST_F(LocomotorOnFoot, TheTestLocomotorStepsAlongThePath)
{
    ComPtr<ILocomotion> loco = Attached();
    As_Test(loco).FramesPerCell = 2;
    // Here 2 steps one cell along X and 4 one cell along Y, while -1 ends the path.
    const int32_t path[] = {2, 2, 4, -1};
    std::copy(std::begin(path), std::end(path), Foot->Path);
    loco->Move_To(Coordinate(7 * 256 + 128, 7 * 256 + 128, 0));

    // With two frames per cell the foot moves on the second, fourth and sixth call and stays put
    // on the others.
    const Cell expected[] = {{5, 6}, {6, 6}, {6, 6}, {7, 6}, {7, 6}, {7, 7}};
    for (const Cell& cell : expected) {
        EXPECT_TRUE(loco->Is_Moving());
        loco->Process_Movement();
        EXPECT_EQ(Cell_Of(Foot->Coord), cell);
    }
    EXPECT_FALSE(loco->Is_Moving());
    EXPECT_EQ(Foot->Coord, Coordinate(7 * 256 + 128, 7 * 256 + 128, 0));
    // Steps are taken off the front of the path, so the end marker is now first.
    EXPECT_EQ(Foot->Path[0], -1);
}

// ---------------------------------------------------------------------------
// Carrying

TEST_F(LocomotorOnFoot, ACarrierTakesOneLocomotorAndHandsItBack)
{
    ComPtr<ILocomotion> carrier = Attached();
    ComPtr<IPiggyback> piggy;
    ASSERT_EQ(carrier->QueryInterface(IID_IPiggyback, piggy.Put_Void()), S_OK);
    ComPtr<ILocomotion> first = Attached(BareLocomotor::ClassID);
    ComPtr<ILocomotion> second = Attached(BareLocomotor::ClassID);

    CLSID id;
    EXPECT_EQ(piggy->Get_Piggyback_Class_ID(nullptr), E_POINTER);
    ASSERT_EQ(piggy->Get_Piggyback_Class_ID(&id), S_OK);
    EXPECT_EQ(id, TestLocomotor::ClassID);
    EXPECT_FALSE(piggy->Can_End_Piggyback());
    // Filled with a valid pointer to show that S_FALSE, which counts as success in COM, leaves the
    // output alone. Callers cannot tell from SUCCEEDED alone that they got a locomotor back.
    ILocomotion* untouched = second.Get();
    EXPECT_EQ(piggy->End_Piggyback(&untouched), S_FALSE);
    EXPECT_EQ(untouched, second.Get());
    EXPECT_EQ(piggy->End_Piggyback(nullptr), E_POINTER);

    EXPECT_EQ(piggy->Begin_Piggyback(nullptr), E_POINTER);
    ASSERT_EQ(piggy->Begin_Piggyback(first.Get()), S_OK);
    // One reference is the test's own and one is the carrier's.
    EXPECT_EQ(Count_Of(first.Get()), 2u);
    EXPECT_EQ(piggy->Begin_Piggyback(second.Get()), E_FAIL);
    EXPECT_EQ(As_Test(carrier).CarriedLocomotor.Get(), first.Get());
    EXPECT_TRUE(piggy->Is_Piggybacking());
    // The answer depends on state: the carrier's own class while empty, the carried one's class
    // while carrying.
    ASSERT_EQ(piggy->Get_Piggyback_Class_ID(&id), S_OK);
    EXPECT_EQ(id, BareLocomotor::ClassID);

    carrier->Move_To(Coordinate(9 * 256, 6 * 256, 0));
    // Handing back needs both a carried locomotor and a carrier at rest. It was refused above
    // because nothing was carried, and here because the carrier moves.
    EXPECT_FALSE(piggy->Can_End_Piggyback());
    carrier->Stop_Moving();
    EXPECT_TRUE(piggy->Can_End_Piggyback());

    ILocomotion* back = nullptr;
    ASSERT_EQ(piggy->End_Piggyback(&back), S_OK);
    EXPECT_EQ(back, first.Get());
    // The carrier's reference went with it.
    EXPECT_EQ(Count_Of(first.Get()), 2u);
    // End_Piggyback passes its reference to the caller, and back is a raw pointer, so it has to be
    // released by hand.
    back->Release();
    EXPECT_FALSE(piggy->Is_Piggybacking());
}

// A carried locomotor never carries: the carrier goes one deep.
TEST_F(LocomotorOnFoot, ALocomotorThatCarriesIsNotCarried)
{
    ComPtr<ILocomotion> outer = Attached();
    ComPtr<ILocomotion> inner = Attached();
    ComPtr<ILocomotion> own = Attached(BareLocomotor::ClassID);
    ComPtr<IPiggyback> outer_piggy;
    ComPtr<IPiggyback> inner_piggy;
    outer->QueryInterface(IID_IPiggyback, outer_piggy.Put_Void());
    inner->QueryInterface(IID_IPiggyback, inner_piggy.Put_Void());

    // An empty carrier may be carried, and nothing carries itself.
    EXPECT_EQ(outer_piggy->Begin_Piggyback(outer.Get()), E_FAIL);
    ASSERT_EQ(inner_piggy->Begin_Piggyback(own.Get()), S_OK);
    EXPECT_EQ(outer_piggy->Begin_Piggyback(inner.Get()), E_FAIL);
    EXPECT_FALSE(outer_piggy->Is_Piggybacking());

    // The carrier frees what it carries with itself.
    const int32_t live = BareLocomotor::Live;
    own.Reset();
    EXPECT_EQ(BareLocomotor::Live, live);
    // Both pointers hold the same object, so both must be reset before it is destroyed and lets go
    // of what it carries.
    inner_piggy.Reset();
    inner.Reset();
    EXPECT_EQ(BareLocomotor::Live, live - 1);
}

// ---------------------------------------------------------------------------
// Saving and loading

class LocomotorRecord : public LocomotorOnFoot {
protected:
    // The carrier's stream as its object saves it: class id, then record.
    std::vector<uint8_t> Saved(ILocomotion* locomotor)
    {
        // Starts the save keys afresh, so each record numbers its objects from 1 and can be
        // compared with fixed bytes.
        SwizzleManager.Start_Save();
        StreamRef stream;
        ComPtr<IPersistStream> persist;
        EXPECT_EQ(locomotor->QueryInterface(IID_IPersistStream, persist.Put_Void()), S_OK);
        // This library call writes the class id first, then calls Save with the request to clear
        // the dirty state.
        EXPECT_EQ(OleSaveToStream(persist.Get(), stream), S_OK);
        return stream->Bytes();
    }

    // The foot's save key in every record here: asked second, after the
    // carrier's own.
    static constexpr uint32_t FOOT_KEY = 2;
    const Coordinate To{9 * 256 + 128, 6 * 256 + 128, 0};
};

TEST_F(LocomotorRecord, ACarrierSavesItsImageAndWhatItCarries)
{
    ComPtr<ILocomotion> carrier = Attached();
    As_Test(carrier).Move_To(To);
    As_Test(carrier).FramesPerCell = 3;
    // Set equal to FramesPerCell, since the expected bytes use one value for both.
    As_Test(carrier).Countdown = 3;
    As_Test(carrier).TrackNumber = 66;

    // Nothing carried: 4 + Size_Of + 1 bytes after the class id, the last 0.
    Bytes alone;
    // Dirty is 1 in the bytes although the object is clean afterwards: the image is written before
    // the flag is cleared.
    alone.Id(TestLocomotor::ClassID).Base(1, FOOT_KEY).Test_Fields(To, 3, LAYER_GROUND, 66).Byte(0);
    const std::vector<uint8_t> saved = Saved(carrier.Get());
    EXPECT_EQ(saved, alone.Data);
    EXPECT_EQ(saved.size(), 16u + 4 + As_Test(carrier).Size_Of() + 1);
    uint64_t size_max = 0;
    ASSERT_EQ(As_Test(carrier).GetSizeMax(&size_max), S_OK);
    // Counts the key and the image only, without the class id, the carried flag or a carried
    // record.
    EXPECT_EQ(size_max, uint64_t(As_Test(carrier).Size_Of() + 4));
    // The save cleared the dirty state.
    EXPECT_EQ(As_Test(carrier).IsDirty(), S_FALSE);

    // Carrying: flag 1, the carried class id and its own record.
    ComPtr<ILocomotion> own = Attached(BareLocomotor::ClassID);
    // Makes the carried record's Powered byte differ from the carrier's.
    static_cast<LocomotionClass*>(own.Get())->Power_Off();
    ComPtr<IPiggyback> piggy;
    carrier->QueryInterface(IID_IPiggyback, piggy.Put_Void());
    ASSERT_EQ(piggy->Begin_Piggyback(own.Get()), S_OK);
    Bytes carrying;
    // Dirty is now 0, as the first save cleared it and taking a locomotor did not set it again.
    // The carried one has never been saved and still writes 1. Its key is 3, after the carrier's 1
    // and the foot's 2.
    carrying.Id(TestLocomotor::ClassID).Base(1, FOOT_KEY, 1, 0).Test_Fields(To, 3, LAYER_GROUND, 66).Byte(1);
    carrying.Id(BareLocomotor::ClassID).Base(3, FOOT_KEY, 0, 1);
    EXPECT_EQ(Saved(carrier.Get()), carrying.Data);
}

TEST_F(LocomotorRecord, ALoadRecreatesTheCarrierAndTheCarriedAndFixesTheirObject)
{
    Bytes record;
    record.Id(TestLocomotor::ClassID).Base(41, 77).Test_Fields(To, 2, LAYER_AIR, 5).Byte(1);
    record.Id(BareLocomotor::ClassID).Base(42, 77, 0, 0);
    StreamRef stream(record.Data);

    ComPtr<ILocomotion> loaded;
    ASSERT_EQ(Load_Locomotor(stream, loaded), S_OK);
    // All 129 bytes must be used up, as whatever follows in a longer stream starts there.
    EXPECT_EQ(stream->Position(), record.Data.size());
    TestLocomotor& carrier = As_Test(loaded);
    EXPECT_EQ(carrier.Destination, To);
    EXPECT_EQ(carrier.FramesPerCell, 2);
    EXPECT_EQ(carrier.Get_Layer(), LAYER_AIR);
    EXPECT_EQ(carrier.Get_Track_Number(), 5);
    // The record holds a count of 0, yet the loaded object has one, so the stored count does not
    // replace the live one.
    EXPECT_EQ(Count_Of(loaded.Get()), 1u);
    ASSERT_TRUE(carrier.CarriedLocomotor);
    CLSID id;
    ASSERT_EQ(carrier.Get_Piggyback_Class_ID(&id), S_OK);
    EXPECT_EQ(id, BareLocomotor::ClassID);
    auto* carried = static_cast<LocomotionClass*>(carrier.CarriedLocomotor.Get());
    EXPECT_FALSE(carried->Powered);
    EXPECT_FALSE(carried->Dirty);

    // Both wait for their object until the fix-up.
    EXPECT_EQ(carrier.Owner, nullptr);
    // The loads only noted that they want object 77. The foot is announced under that key first,
    // and Resolve then fills in the pointers of both locomotors.
    SwizzleManager.Here_I_Am(77, static_cast<AbstractClass*>(Foot.get()));
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults{});
    EXPECT_EQ(carrier.Owner, Foot.get());
    EXPECT_EQ(carrier.LinkedTo, Foot.get());
    EXPECT_EQ(carried->Owner, Foot.get());
}

TEST_F(LocomotorRecord, ARefusedRecordLeavesTheLocomotorAsItWas)
{
    ComPtr<ILocomotion> model = Attached();
    As_Test(model).Move_To(To);
    ComPtr<ILocomotion> own = Attached(BareLocomotor::ClassID);
    ComPtr<IPiggyback> piggy;
    model->QueryInterface(IID_IPiggyback, piggy.Put_Void());
    piggy->Begin_Piggyback(own.Get());
    const std::vector<uint8_t> good = Saved(model.Get());
    // The length of the class id, which is skipped below because Load on an existing object
    // expects the record alone.
    const size_t id = 16;

    auto changed = [&](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    Bytes nested;  // a carried carrier that carries
    nested.Id(TestLocomotor::ClassID).Base(1, 0).Test_Fields(To, 1, LAYER_GROUND, -1).Byte(1);
    nested.Id(TestLocomotor::ClassID).Base(2, 0).Test_Fields(To, 1, LAYER_GROUND, -1).Byte(1);
    nested.Id(BareLocomotor::ClassID).Base(3, 0);
    Bytes unknown;  // the carried one's class is no locomotor
    unknown.Id(TestLocomotor::ClassID).Base(1, 0).Test_Fields(To, 1, LAYER_GROUND, -1).Byte(1);
    unknown.Id(TubeClass::ClassID).Base(2, 0);

    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        HRESULT Result;  // S_OK: any failure
    };
    // Each change hits one byte: the flag follows the 4-byte key and the image, and the carried
    // Powered byte is 8 from the end, before Dirty, two alignment bytes and the 4-byte count.
    std::vector<Case> cases = {
        {"Powered 2", changed(good, id + 20, 2), E_FAIL},
        {"Dirty 255", changed(good, id + 21, 255), E_FAIL},
        {"carried flag 2", changed(good, id + 4 + As_Test(model).Size_Of(), 2), E_FAIL},
        {"carried Powered 2", changed(good, good.size() - 8, 2), E_FAIL},
        {"nested two deep", nested.Data, E_FAIL},
        {"carried class unknown", unknown.Data, E_ACCESSDENIED},
    };
    // Every cut short of the whole record.
    for (size_t length = id; length < good.size(); ++length) {
        cases.push_back({"cut", std::vector<uint8_t>(good.begin(), good.begin() + length), S_OK});
    }

    for (const Case& c : cases) {
        ComPtr<ILocomotion> target = Attached();
        // A marker that a partly applied record would overwrite.
        As_Test(target).FramesPerCell = 9;
        ComPtr<IPersistStream> persist;
        target->QueryInterface(IID_IPersistStream, persist.Put_Void());
        StreamRef stream(std::vector<uint8_t>(c.Bytes.begin() + id, c.Bytes.end()));
        // Taken after the target is set up and just before the load, so that any difference comes
        // from the load alone.
        const int32_t requests = SwizzleManager.Requests.Count();
        const int32_t registrations = SwizzleManager.Registrations.Count();
        const int32_t live = BareLocomotor::Live;

        const HRESULT result = persist->Load(stream);
        if (c.Result == S_OK) {
            EXPECT_TRUE(FAILED(result)) << c.Name << " " << c.Bytes.size();
        } else {
            EXPECT_EQ(result, c.Result) << c.Name;
        }
        EXPECT_EQ(As_Test(target).Owner, Foot.get()) << c.Name;
        EXPECT_EQ(As_Test(target).FramesPerCell, 9) << c.Name;
        EXPECT_EQ(As_Test(target).Destination, Coordinate()) << c.Name;
        EXPECT_FALSE(As_Test(target).Is_Piggybacking()) << c.Name;
        // The failed load must also withdraw its pointer requests and keys. One left behind could
        // refer to a carried locomotor that has been freed.
        EXPECT_EQ(SwizzleManager.Requests.Count(), requests) << c.Name;
        EXPECT_EQ(SwizzleManager.Registrations.Count(), registrations) << c.Name;
        EXPECT_EQ(BareLocomotor::Live, live) << c.Name;
    }
}

TEST_F(LocomotorRecord, ANullCarriedClassIsNothingCarried)
{
    // As a carrier writes a carried locomotor it cannot save.
    ComPtr<ILocomotion> carrier = Attached();
    ComPtr<ILocomotion> unsaved(static_cast<ILocomotion*>(new UnsavedLocomotor));
    ComPtr<IPiggyback> piggy;
    carrier->QueryInterface(IID_IPiggyback, piggy.Put_Void());
    ASSERT_EQ(piggy->Begin_Piggyback(unsaved.Get()), S_OK);
    const std::vector<uint8_t> saved = Saved(carrier.Get());
    Bytes tail;
    // The flag still says that something is carried, but a null class id stands in its place and
    // no record follows.
    tail.Byte(1).Id(CLSID());
    ASSERT_GE(saved.size(), tail.Data.size());
    EXPECT_TRUE(std::equal(tail.Data.begin(), tail.Data.end(), saved.end() - tail.Data.size()));

    StreamRef stream(saved);
    ComPtr<ILocomotion> loaded;
    ASSERT_EQ(Load_Locomotor(stream, loaded), S_OK);
    EXPECT_FALSE(As_Test(loaded).Is_Piggybacking());
    // No Here_I_Am call in this test announces the foot, so the result is not compared.
    SwizzleManager.Resolve();
}

TEST_F(LocomotorRecord, AFailingStreamEndsTheSaveWithItsResult)
{
    ComPtr<ILocomotion> carrier = Attached();
    ComPtr<ILocomotion> own = Attached(BareLocomotor::ClassID);
    ComPtr<IPiggyback> piggy;
    carrier->QueryInterface(IID_IPiggyback, piggy.Put_Void());
    piggy->Begin_Piggyback(own.Get());
    ComPtr<IPersistStream> persist;
    carrier->QueryInterface(IID_IPersistStream, persist.Put_Void());
    EXPECT_EQ(persist->Save(nullptr, 1), E_POINTER);
    EXPECT_EQ(persist->Load(nullptr), E_POINTER);

    // Comes to 113 bytes, without the leading class id, because Save is called directly here.
    const int32_t full = 4 + As_Test(carrier).Size_Of() + 1 + 16 + 4 + LocomotionClass::BASE_SIZE;
    // The offsets hit the key, the image, the carried flag and the last byte of the carried
    // record. They must rise: once a save has cleared the dirty state it stays clear, and a later
    // failure inside the image would then report S_FALSE.
    for (const int32_t at : {0, 10, 4 + As_Test(carrier).Size_Of(), full - 1}) {
        StreamRef stream;
        stream->Fail_Writes_At(uint64_t(at), STG_E_MEDIUMFULL);
        EXPECT_EQ(persist->Save(stream, 1), STG_E_MEDIUMFULL) << at;
        // The image written whole counts as saved.
        EXPECT_EQ(persist->IsDirty(), at < 4 + As_Test(carrier).Size_Of() ? S_OK : S_FALSE) << at;
    }
}
