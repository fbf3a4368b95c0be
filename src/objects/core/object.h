#pragma once
#include <cstdint>

#include "audio/audio_handle.h"
#include "display/action_type.h"
#include "foundation/dir_struct.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "objects/core/abstract.h"
#include "objects/core/damage_result_type.h"
#include "objects/core/mission_type.h"

class LoadStream;
class SaveStream;

// How Mark changes an object's presence on the cells it covers.
enum MarkType : int32_t {
    MARK_UP = 0,       // taken off the cells
    MARK_DOWN = 1,     // put onto the cells
    MARK_CHANGE = 2,   // redraw only
    MARK_DOWN_ALT = 3, // down as well; derived classes treat it differently
};

// Everything that can be placed on the map, drawn and selected.
//
// An object is born in limbo. Place_On_Map puts it on the map (marked down
// onto its cells, in its display layer and, when its type asks, in Logic);
// Remove_From_Map takes it back. Un_Init ends its life: every holder lets go
// of it and it waits in DeadObjects for Delete_Dead_Objects.
//
// Saved record after the common part, in declaration order: Reserved3,
// Reserved4, FallRate, Next, AttachedTag, AttachedBomb, CustomSound,
// IsBombed, Strength, EstimatedStrength, then the flags IsDown to IsVisible one byte
// each, Layer, Coord. Sound handles and the trail are not saved.
// The swizzle manager's lists as a load found them; Undo drops what a failed
// load queued or announced since, so that nothing points into its object.
class FixupMark {
public:
    FixupMark();
    void Undo() const;

private:
    int32_t Requests;
    int32_t Registrations;
};

class ObjectClass : public AbstractClass {
public:
    // The height of one level and of a bridge deck above its ground.
    static constexpr int32_t BRIDGE_HEIGHT = 416;
    // In the air from two levels above the ground or deck.
    static constexpr int32_t AIR_HEIGHT = 208;

    // In limbo, active, strength 255; joins Objects and the object, type and
    // tag trackers, in that order.
    ObjectClass();
    // Load form: the fields are about to be read.
    explicit ObjectClass(const NoInitClass& marker);
    // Leaves DeadObjects, Objects and the three trackers; stops its sounds
    // and lets go of its trail.
    ~ObjectClass() override;

    // The record alone (what every object class loads first).
    HRESULT Load(IStream* stream) override;
    // Drops the tag when it is the target; with `all`, cuts the target out
    // of the cargo chain.
    void Detach(AbstractClass* target, bool all) override;
    void Compute_CRC(CRCAccumulator& crc) const override;
    bool Is_Inactive() const override { return !IsActive; }
    Coordinate Center_Coord() const override { return Coord; }
    bool On_Ground() const override;
    bool In_Air() const override;
    // Sounds, then falling and landing.
    void AI() override;

    // The virtual operations every object answers; the base answers below
    // are the neutral ones the derived classes replace.
    virtual bool Is_Selectable() const { return false; }
    virtual int32_t Mouse_Action(int32_t, int32_t) { return 0; }
    virtual const ShapeFile* Get_Image() const;
    virtual ActionType What_Action_Cell(Cell, bool, bool) { return ActionType::None; }
    virtual ActionType What_Action_Object(ObjectClass*, bool) { return ActionType::None; }
    // 2 ground, 3 air, 4 top (at or above the rules' CruiseHeight).
    virtual int32_t Get_Layer() const;
    virtual bool Is_Surfaced() const;
    virtual bool Is_Grounded() const { return false; }
    virtual TechnoTypeClass* Techno_Type_Class() const { return nullptr; }
    virtual ObjectTypeClass* Get_Type() const { return nullptr; }
    virtual uint32_t Get_Ownable() const { return 0x7FFFFFFF; }
    virtual const WideChar* Full_Name() const;
    virtual bool Can_Repair() const { return false; }
    virtual bool Is_Docked_Close() const { return false; }
    virtual bool Can_Player_Fire() const { return false; }
    virtual bool Can_Player_Move() const { return false; }
    virtual Coordinate Alternate_Coord() const { return Center_Coord(); }
    virtual Coordinate Exit_Coord(int32_t) const { return Center_Coord(); }
    virtual Coordinate Docking_Coord() const { return Center_Coord(); }
    virtual Coordinate Fire_Coord(int32_t weapon) const;
    virtual Coordinate Fire_At_Coord(int32_t) const { return Center_Coord(); }
    // The depth order of the isometric view: x + y of Docking_Coord.
    virtual int32_t Sort_Y() const;
    // The key moves with another object's place (an animation glued to it).
    virtual bool Sort_Y_Follows() const { return false; }
    // Called wherever this object's Sort_Y may have changed: the display
    // layer holding it takes the new key.
    void Sort_Key_Changed();
    virtual bool Bridge_Level(bool flag) const;
    virtual bool Is_Allowed_To_Select() const { return true; }
    virtual bool Is_Disguised() const { return false; }
    virtual bool Is_Disguised_To(HouseClass*) const { return false; }
    virtual ObjectTypeClass* Get_Disguise(bool) const { return nullptr; }
    virtual HouseClass* Get_Disguise_House(bool) const { return nullptr; }
    virtual bool Remove_From_Map();
    virtual bool Place_On_Map(const Coordinate& coord, int32_t facing);
    virtual void Detach_All(bool all);
    virtual void Destroyed_By(TechnoClass*) {}
    virtual bool Drop_Into_Cell(const Coordinate& coord);
    virtual void Fall();
    virtual void Set_Occupy_Bit(const Coordinate& coord);
    virtual void Clear_Occupy_Bit(const Coordinate& coord);
    virtual void Un_Init();
    virtual void Object_Hook_61() {}
    virtual int32_t Object_Hook_62(int32_t) { return 0; }
    // Draws the object when it needs it (or when forced) into the part of
    // `clip` inside the tactical view; `clip` becomes that part.
    virtual bool Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t extra);
    // The cells the object covers, ended by (0x7FFF, 0x7FFF).
    virtual const Cell* Occupy_List(bool placement) const;
    // The tactical view's two passes over a drawn object at its client
    // point: the selection box, then the marks drawn on top of it.
    virtual void Draw_Selection_Box(const Point2D&, const TRect<int32_t>&) {}
    virtual void Draw_Overlays(const Point2D&, const TRect<int32_t>&) {}
    virtual void Draw_It(const Point2D&, const TRect<int32_t>&) {}
    virtual void Render(const Point2D& point, const TRect<int32_t>& clip) { Draw_It(point, clip); }
    // Remove_From_Map's last step: a stranger must be discovered again.
    virtual void Clear_Discovery_If_Not_Player() {}
    virtual void Reveal_Around(int32_t, int32_t) {}
    virtual bool Mark(MarkType kind);
    virtual TRect<int32_t> Get_Screen_Rect() const;
    virtual TRect<int32_t> Get_Image_Rect() const;
    virtual void Object_Hook_74(int32_t) {}
    virtual void Mark_For_Redraw();
    virtual bool Can_Player_Select() const;
    virtual bool Active_Click_With_Object(ActionType, ObjectClass*, int32_t, int32_t) { return false; }
    virtual bool Active_Click_With_Cell(ActionType, Cell, bool) { return false; }
    // Highlight flashing for `count` frames (a repair, an order).
    virtual void Flash(int32_t /*count*/) {}
    virtual bool Select();
    virtual void Unselect();
    virtual void Iron_Curtain(int32_t) {}
    virtual bool Object_Hook_83() { return false; }
    virtual bool Can_Fire_At_Coord(const Coordinate&, int32_t) const { return false; }
    virtual int32_t Weapon_Range(int32_t) const { return 0; }
    // The last flag is for the derived classes.
    virtual DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                         TechnoClass* source, bool forced, bool flag);
    // Moves off when something threatens at the coordinate; only movers
    // move.
    virtual void Scatter(const Coordinate&, bool /*forced*/, bool /*urgent*/) {}
    // The last animation glued to the object went away or elsewhere.
    virtual bool Attached_Anim_Ended() { return false; }
    virtual void Object_Hook_89() {}
    virtual int32_t Get_Value() const { return 0; }
    virtual MissionType Get_Mission() const { return MISSION_NONE; }
    virtual void Object_Hook_92(int32_t) {}
    virtual void Per_Cell_Process(int32_t) {}
    // The owner's building that can release the object (its type's
    // Who_Can_Build_Me, the house not asked).
    virtual BuildingClass* Find_Factory(bool ignore_docking, bool require_flag) const;
    virtual int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter);
    virtual bool Revealed(HouseClass* house) { return house != nullptr; }
    // Starts or stops a repair (-1 toggles); only buildings are repaired.
    virtual void Repair(int32_t) {}
    virtual void Sell_Back(int32_t) {}
    virtual void Set_Waypoint_Path(int32_t, int32_t) {}
    virtual bool Move_To_Coord(int32_t direction);
    // 0: the move is allowed.
    virtual int32_t Can_Enter_Cell(CellClass*, int32_t, int32_t, int32_t, int32_t) { return 0; }
    // The height rule of a step between neighbouring cells: 0 or 7, as
    // Can_Enter_Cell answers.
    virtual int32_t Cell_Entry_Check(const Cell&, int32_t, const Cell&, int32_t*, bool*) { return 0; }
    virtual void Set_Coord(const Coordinate& coord)
    {
        Coord = coord;
        Sort_Key_Changed();
    }
    virtual Cell Get_Cell() const;
    virtual CellClass* Get_Cell_Ptr() const;
    virtual Cell Target_Cell() const;
    virtual CellClass* Target_Cell_Ptr() const;
    // Above the ground, or above the deck when on a bridge.
    virtual int32_t Get_Height() const;
    virtual void Set_Height(int32_t height);
    virtual int32_t Get_Z() const { return Coord.Z; }
    virtual bool Is_Being_Warped() const { return false; }
    virtual bool Is_Warping_In() const { return false; }
    virtual bool Has_Temporal_Target() const { return false; }
    virtual bool Is_Not_Warping() const { return true; }
    virtual int32_t Get_Remap_Color() const { return 0; }

    // Position.
    DirStruct Direction_To(const ObjectClass* other) const;
    bool Is_Type_Named(const char* name) const;
    // Lepton distances between centres; 0 for null. A building loses its
    // foundation's half-perimeter.
    int32_t Distance_To(const ObjectClass* other) const;
    int32_t Horizontal_Distance_To(const ObjectClass* other) const;
    int32_t Distance_Squared_To(const ObjectClass* other) const;
    int32_t Distance_Squared_To_Coord(const Coordinate& coord) const;
    // The height; an object on the map is marked up and down around it.
    void Set_Z(int32_t z);
    void Set_Custom_Sound(int32_t sound);
    bool Sort_Y_Less(const ObjectClass* other) const { return Sort_Y() < other->Sort_Y(); }
    bool Sort_Y_Greater(const ObjectClass* other) const { return Sort_Y() > other->Sort_Y(); }
    // The level of the cell under the object, 4 more on a bridge.
    int32_t Cell_Level() const;

    // Strength against the type's.
    double Health_Ratio() const;
    void Set_Health_Ratio(double ratio);
    bool Is_Red() const;
    bool Is_Yellow() const;
    bool Is_Green() const;
    int32_t Health_Level() const;
    bool Attach_Tag(TagClass* tag);

    // Over lists of objects (a compressed order's members).
    static TRect<int32_t> Bounding_Rect_Of(const DynamicVectorClass<ObjectClass*>& list);
    static Coordinate Centroid_Of(const DynamicVectorClass<ObjectClass*>& list);
    static ObjectClass* Nearest_To(const DynamicVectorClass<ObjectClass*>& list, const Coordinate& coord);

    // Left for the derived classes.
    int32_t Reserved3;
    int32_t Reserved4;
    // Leptons per frame while falling, negative downward.
    int32_t FallRate;
    // The next object of the chain the object is in: a cell's ground or
    // bridge chain, or the cargo it is carried in. Null at the end.
    ObjectClass* Next;
    TagClass* AttachedTag;
    BombClass* AttachedBomb;
    AudioHandle AmbientSoundHandle;
    AudioHandle CustomSoundHandle;
    // Played continuously at the object; -1 for none.
    int32_t CustomSound;
    bool IsBombed;
    int32_t Strength;
    // Strength less the damage already on its way: shots that will land
    // lower it as they are fired.
    int32_t EstimatedStrength;
    bool IsDown;
    bool IsToDisplay;
    bool InLimbo;
    bool IsSelected;
    bool HasParachute;
    bool OnBridge;
    bool IsFalling;
    // An animation is glued to the object.
    bool HasAttachedAnim;
    bool IsFatalFall;
    bool IsActive;
    // The display layer the object is in, -1 for none; kept by the display.
    int32_t Layer;
    // Where that layer last placed it: its searches for the entry start
    // there. Never saved.
    int32_t LayerPlace = 0;
    // Kept by Logic.
    bool IsInLogic;
    bool IsVisible;
    Coordinate Coord;
    LineTrail* Trail;

protected:
    // The record of the object part; every object class saves and loads it
    // first. The load asks for Next, AttachedTag and AttachedBomb by kind.
    void Save_Object(SaveStream& stream, bool clear_dirty);
    HRESULT Load_Object(LoadStream& stream);

    // The object part, then `fields` (the class's own, answering the
    // stream's result); a failure of either takes back every fix-up the
    // record asked for.
    template <class Fields>
    HRESULT Load_Record(LoadStream& stream, Fields fields)
    {
        const FixupMark mark;
        HRESULT result = Load_Object(stream);
        if (SUCCEEDED(result)) {
            result = fields();
        }
        if (FAILED(result)) {
            mark.Undo();
        }
        return result;
    }
};
