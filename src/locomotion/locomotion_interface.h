#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/dir_struct.h"
#include "foundation/matrix3d.h"
#include "foundation/point.h"
#include "game/layer_type.h"
#include "objects/core/move_type.h"
#include "platform/com/com.h"
#include "platform/com/com_ptr.h"

// How a mobile object drives the locomotor that moves it. The object hands
// it destinations and asks it every game frame to advance; the locomotor
// calls back into the object for path, speed and facing. Operations are in
// table order; the comments give what every locomotor does unless it says
// otherwise.
struct ILocomotion : IUnknown {
    // Moves `object` (a FootClass behind its IUnknown) from now on; called
    // once, by the creator, right after creation.
    virtual HRESULT Attach_To_Object(IUnknown* object) = 0;
    // The object is under way. False.
    virtual bool Is_Moving() = 0;
    // The final destination; (0, 0, 0) for none.
    virtual Coordinate Get_Destination() = 0;
    // The point the object heads for now: its own coordinate.
    virtual Coordinate Get_Next_Position() = 0;
    // The locomotor's own verdict on entering the cell: MOVE_OK.
    virtual MoveType Can_Enter_Cell(Cell cell) = 0;
    // Whether the object's shadow is drawn: true.
    virtual bool Casts_Shadow() = 0;
    // The voxel body transform: the body facing to the nearest 32nd of a
    // turn. A key other than -1 is widened by the five facing bits, so that
    // the drawing can reuse an image drawn for the same key.
    virtual Matrix3D Get_Body_Matrix(int32_t* key) = 0;
    // The voxel shadow transform: the slope of the cell under the object,
    // turned as the body; a key other than -1 gains six slope bits, then
    // five facing bits.
    virtual Matrix3D Get_Shadow_Matrix(int32_t* key) = 0;
    // Pixel offset of the drawn body: (0, 0).
    virtual Point2D Get_Body_Offset() = 0;
    // Pixel offset of the shadow: (0, the object's height in pixels).
    virtual Point2D Get_Shadow_Offset() = 0;
    // Non-zero replaces the object's own visual character: 0.
    virtual int32_t Get_Visual_Mode(bool raw) = 0;
    // Added to the object's sorting depth: 0.
    virtual int32_t Get_Z_Adjust() = 0;
    // Depth gradient of the drawn object: 2.
    virtual int32_t Get_Z_Gradient() = 0;
    // One game frame of movement; the logic pass ignores the answer. True.
    virtual bool Process_Movement() = 0;
    virtual void Move_To(Coordinate to) = 0;
    // Stops as soon as the locomotor can.
    virtual void Stop_Moving() = 0;
    virtual void Turn_To(DirStruct dir) = 0;
    // The object was placed on the map.
    virtual void On_Unlimbo() = 0;
    // Nobody calls it.
    virtual void Reserved_Notify() = 0;
    // Power switches; each answers Is_Powered afterwards.
    virtual bool Power_On() = 0;
    virtual bool Power_Off() = 0;
    virtual bool Is_Powered() = 0;
    // Whether an ion storm affects the locomotor: false.
    virtual bool Is_Ion_Storm_Sensitive() = 0;
    // Pushes of a hovering object: false.
    virtual bool Push_Toward(DirStruct dir) = 0;
    virtual bool Shove_Toward(DirStruct dir) = 0;
    // Forces the track from the start coordinate.
    virtual void Set_Track(int32_t track, Coordinate start) = 0;
    // The layer in which the logic pass and the drawing keep the object;
    // every locomotor gives its own.
    virtual LayerType Get_Layer() = 0;
    // Sets the next step point directly.
    virtual void Set_Immediate_Destination(Coordinate to) = 0;
    // The slope type (0-20) of the cell the object stands on.
    virtual void Set_Slope(int32_t slope) = 0;
    // Turning or actually advancing at present: Is_Moving.
    virtual bool Is_Moving_Now() = 0;
    // The object's present speed.
    virtual int32_t Get_Apparent_Speed() = 0;
    virtual bool Is_Drop_Active() = 0;
    // Non-zero replaces the object's mouse action: 0.
    virtual int32_t Get_Action_Override() = 0;
    // Aircraft missions test for 1: 0.
    virtual int32_t Get_Flight_Status() = 0;
    virtual void Select_Random_Target() = 0;
    virtual bool Is_Emerging() = 0;
    // Marks (MarkType) the cells the movement under way claims.
    virtual void Mark_Occupation(int32_t mark) = 0;
    // Whether the movement under way reaches the coordinate's cell: false.
    virtual bool Is_Moving_Into_Cell_Of(Coordinate coord) = 0;
    virtual bool Will_Jump_Track() = 0;
    // Is_Moving_Now.
    virtual bool Is_Stepping() = 0;
    virtual void Stop_Stepping() = 0;
    // Between these two a carrier does not hand its object back.
    virtual void Forbid_Piggyback_End() = 0;
    virtual void Allow_Piggyback_End() = 0;
    // The track state the sync log writes; -1 without tracks.
    virtual int32_t Get_Track_Number() = 0;
    virtual int32_t Get_Track_Index() = 0;
    virtual int32_t Get_Speed_Accum() = 0;

protected:
    ~ILocomotion() = default;
};
inline constexpr IID IID_ILocomotion = Make_GUID("070F3290-9841-11D1-B709-00A024DDAFD1");

// How a locomotor carries another one for a while and hands control back.
struct IPiggyback : IUnknown {
    // Carries `carried` (counting a reference): E_POINTER for null, E_FAIL
    // when one is carried already (that one stays).
    virtual HRESULT Begin_Piggyback(ILocomotion* carried) = 0;
    // Hands the carried locomotor and its reference to *carried: S_OK;
    // S_FALSE with *carried untouched when nothing is carried.
    virtual HRESULT End_Piggyback(ILocomotion** carried) = 0;
    // Not moving, carrying, and the carrier's own condition holds.
    virtual bool Can_End_Piggyback() = 0;
    // The carried locomotor's class id, or the carrier's own when it
    // carries nothing; E_FAIL when the one asked has no IPersist.
    virtual HRESULT Get_Piggyback_Class_ID(CLSID* class_id) = 0;
    virtual bool Is_Piggybacking() = 0;

protected:
    ~IPiggyback() = default;
};
inline constexpr IID IID_IPiggyback = Make_GUID("92FEA800-A184-11D1-B70A-00A024DDAFD1");

// Makes the locomotor of the class into the pointer (what it held is
// released first) and answers S_OK. Every failure is raised through
// Com_Issue_Error: a class id that names no locomotor class as
// E_ACCESSDENIED, a failed creation with its result, an empty result as
// E_POINTER. Only the program's own class factories are used, in process,
// whatever `context` asks.
template <>
HRESULT ComPtr<ILocomotion>::CreateInstance(const CLSID& class_id, IUnknown* outer, uint32_t context);

template <>
struct ComInterface<ILocomotion> {
    static constexpr const IID& ID = IID_ILocomotion;
};
template <>
struct ComInterface<IPiggyback> {
    static constexpr const IID& ID = IID_IPiggyback;
};
