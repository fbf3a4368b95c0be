#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/core/stage.h"

class GameINIClass;
class TerrainTypeClass;

// A tree, rock, resource tree or other fixed scenery on one cell.
//
// Made on a cell other than (0, 0) it places itself at the cell centre and
// leaves the game at once (Un_Init) when the cell refuses it; made on (0, 0)
// it waits in limbo. Every terrain object is in Terrains.
//
//   new TerrainClass(tree, Cell(12, 30));   // stands on (12, 30)
//
// On the map it counts itself on its eight neighbours (AdjacentCount),
// covers the type's occupation spots of its cell and, for a resource tree,
// clears the overlay under it. Only resource trees get per-frame logic: an
// animated one starts its animation now and then and, at the middle frame,
// seeds the resource into one neighbour. A wood-armoured tree may burn; a
// fire that ends at strength 0 starts the crumbling, one frame every 2
// frames, and the last frame removes the tree. Only "Wood" warheads hurt
// terrain; a destroyed resource tree explodes.
//
// Saved record: the object part, then Stage, StageTimer (Started, Reserved,
// Duration), StageRate, StageStep, Class (save key), IsOnFire, IsCrumbling,
// Reserved5, Reserved6, ScreenPoint (X, Y).
class TerrainClass : public ObjectClass, public StageClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCE-9C0F-11D1-B709-00A024DDAFD1");
    // The scenario section of terrain objects.
    static constexpr const char* SECTION = "Terrain";
    // Frames between two crumbling frames.
    static constexpr int32_t CRUMBLE_RATE = 2;

    // No type, in limbo; joins Terrains.
    TerrainClass();
    // Strength from the type; placed on the cell unless it is (0, 0).
    TerrainClass(TerrainTypeClass* type, const Cell& cell);
    // Leaves Terrains; taken off the map while a game is in progress.
    ~TerrainClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part, then the own fields; Class comes back as a typed
    // fix-up. A failure leaves the object and the fix-up manager as they
    // were.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_TERRAIN; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    void AI() override;
    ObjectTypeClass* Get_Type() const override;
    bool Remove_From_Map() override;
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    // The type's occupation spots (snow or temperate) in the cell.
    void Set_Occupy_Bit(const Coordinate& coord) override;
    void Clear_Occupy_Bit(const Coordinate& coord) override;
    // Draws the object when flagged (or forced) and its picture meets the
    // part of `clip` inside the tactical view.
    bool Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t extra) override;
    void Draw_It(const Point2D& point, const TRect<int32_t>& window) override;
    // The plain picture: no animation or damage frame.
    void Render(const Point2D& point, const TRect<int32_t>& window) override;
    bool Mark(MarkType kind) override;
    // Frame 0 and the first shadow frame around ScreenPoint, in view
    // pixels; empty without a picture.
    TRect<int32_t> Get_Image_Rect() const override;
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    // The fire went out (the last animation glued to the object ended).
    bool Attached_Anim_Ended() override;
    // 7 when a cell of the footprint cannot take it, else 0.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t) override;

    // Starts a fire of the rules' TreeFire list on a wood-armoured tree
    // that is not a resource tree, not burning and not crumbling; false
    // when refused or when the list is empty.
    bool Catch_Fire();
    // Stops burning; at strength 0 the crumbling starts. False when the
    // object was not burning.
    bool Fire_Out();
    // Crumbling from the first crumbling frame.
    void Start_To_Crumble();

    // [Terrain]: "cell number=type ID" entries. The number is X + 1000 Y
    // from format 4 ([Basic] NewINIFormat), X + 128 Y before. Entries with
    // an empty value, a type the rules do not know, or a cell off the map
    // other than (0, 0) make nothing.
    static void Read_INI(GameINIClass& ini);
    // Replaces [Terrain] by one entry per active object on the map, in the
    // 1000-based form.
    static void Write_INI(GameINIClass& ini);

    TerrainTypeClass* Class;
    bool IsOnFire;
    bool IsCrumbling;
    // Fed to the CRC; nothing changes them.
    int32_t Reserved5;
    int32_t Reserved6;
    // Where the object lies in the view's world picture, fixed when it is
    // placed.
    Point2D ScreenPoint;

private:
    // The picture's frame and shadow, from Draw_It and Render.
    void Draw_Frames(const Point2D& point, const TRect<int32_t>& window, int32_t frame, uint32_t flags,
                     int32_t depth, uint32_t shadow_flags, int32_t shadow_depth);
};
