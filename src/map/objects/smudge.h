#pragma once
#include <cstdint>

#include "objects/core/com_identity.h"
#include "objects/core/object.h"

class GameINIClass;
class INIClass;
class SmudgeTypeClass;

// A crater or scorch mark on its way to the ground.
//
// The object only carries a mark to the cells: made at a coordinate it
// places itself, marking it down writes its type into the cells of the
// footprint from the coordinate's cell (SmudgeTypeClass::Place), and it
// leaves the game at once (Un_Init, and out of Smudges), whether or not the
// mark was written. Made at the no-coordinate value (0, 0, 0) it waits in
// limbo in Smudges until it is placed or deleted.
//
//   new SmudgeClass(crater, Coordinate(10 * 256 + 128, 20 * 256 + 128, 0));
//   // cells (10, 20) .. hold the crater; the object waits in DeadObjects
//
// A mark goes only where SmudgeTypeClass::Can_Place_Here allows (buildings
// may stand there), except while a scenario is set up (ScenarioInit above
// 0) or the generator places (MapEditing): then it overwrites whatever lies
// in its cells.
//
// Saved record: the object part, then Class as a save key.
class SmudgeClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC5-9C0F-11D1-B709-00A024DDAFD1");
    // The scenario section of the marks.
    static constexpr const char* SECTION = "Smudge";

    // No type, in limbo; joins Smudges.
    SmudgeClass();
    // Joins Smudges, then is placed at `coord` unless that is (0, 0, 0); a
    // refused placement ends its life as well.
    SmudgeClass(SmudgeTypeClass* type, const Coordinate& coord);
    // Leaves Smudges; taken off the map while the world is active.
    ~SmudgeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part, then Class as a typed fix-up; a failure leaves the
    // object and the fix-up manager as they were.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_SMUDGE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override;
    // The cells draw the marks.
    void Draw_It(const Point2D&, const TRect<int32_t>&) override {}
    // Marked down (1 or 3): the mark goes into the cells and the object
    // leaves the game; true. Other kinds are the object's own.
    bool Mark(MarkType kind) override;

    // [Smudge]: every entry "ID,X,Y[,piece]" makes a mark with its top-left
    // piece at cell (X, Y). An entry is skipped when its type is unknown,
    // X or Y is missing, not a number or outside 0..511, or its piece is
    // not 0. Entry names are not read.
    static void Read_INI(GameINIClass& ini);
    // Replaces [Smudge] by one entry per mark whose top-left piece lies in
    // a cell, in rows of Y then X, numbered from 0; a cell whose type index
    // is no smudge type writes nothing.
    static void Write_INI(GameINIClass& ini);
    // Entry `number` of [Smudge]: the type ID and the top-left cell, piece
    // 0. What Write_INI writes for each mark.
    static bool Put_Entry(INIClass& ini, int32_t number, const char* id, const Cell& cell);

    SmudgeTypeClass* Class;

private:
    // Out of the game and out of Smudges.
    void Leave_Game();
};

// The ground marks that animations leave (the animation rows Scorch and
// Crater): a random scorch or crater for a blast of `size` at the
// coordinate, the size standing for both of Create_Scorch's sizes. A blast
// of SMUDGE_BIG_MARK or more (a forced big crater) asks for a mark over
// several cells.
inline constexpr int32_t SMUDGE_BIG_MARK = 300;
void Smudge_Scorch(const Coordinate& coord, int32_t size);
void Smudge_Crater(const Coordinate& coord, int32_t size);
// The smudge object a type makes (SmudgeRows.Make_Smudge); the house is
// not used.
ObjectClass* Make_Smudge_Object(SmudgeTypeClass& type, const Coordinate& coord, HouseClass* house);
