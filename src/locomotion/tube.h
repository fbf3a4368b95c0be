#pragma once
#include <cstdint>
#include <span>

#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

class INIClass;

// A one-way passage under the map from an entrance cell, through up to 99
// steps in the eight map directions, to an exit cell. Every tube is listed
// in Tubes; its index there is what the entrance cell's TubeIndex holds.
//
// Scenario section "Tubes", one entry per tube; the keys are ignored when
// read and written "0", "1", ... The value: entrance X, Y, face, exit X, Y,
// then the 100 direction slots, the steps first and -1 for the rest. A tube
// from (10,20) facing east (2) through three steps east:
//
//   0=10,20,2,13,20,2,2,2,-1,-1,...   (ninety-seven -1)
//
// Scenario files travel between players, so an entry is refused (and
// logged) when a field is no decimal number, its face or a step lies
// outside 0..7, it has more than 99 steps, a cell it reaches lies off the
// map, or Tubes is full. An entry may end before its -1; the -1 after the
// last step is always kept.
//
// Saved record after the common part: EnterCell X, Y, ExitCell X, Y (16
// bits each), EnterFace, the 100 direction slots, DirCount (32 bits each).
// A loaded tube's common fields are those of a new object.
class TubeClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0B4CA41C-B3A7-11D1-B457-006097C6A979");

    // Direction slots; the last step leaves at least one -1 after it.
    static constexpr int32_t MAX_STEPS = 100;
    static constexpr int32_t MAX_DIRECTIONS = MAX_STEPS - 1;
    // A cell's tube index is 16 bits.
    static constexpr int32_t MAX_TUBES = 32767;

    // A tube without steps whose exit is its entrance; it joins Tubes, and
    // unless the entrance is (0, 0) the entrance cell takes its index (-1
    // when Tubes is full).
    TubeClass(const Cell& entrance, int32_t face);
    // At (0, 0) facing north: touches no cell.
    TubeClass();
    // Detaches it, clears the entrance cell's index when it names this
    // tube, and leaves Tubes (later tubes move down one).
    ~TubeClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TUBE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // One more step (while below 99 steps); the exit moves a cell that way
    // in any case.
    void Add_Direction(int32_t dir);
    // False for the cells the steps reach from the entrance, the exit
    // among them; true for every other cell and for the entrance itself.
    bool Is_Off_Route(const Cell& cell) const;

    // Adds a tube for each acceptable entry of "Tubes", in order; the
    // entrance cell takes the tube's index in Tubes. An entry whose entrance
    // holds a tube the tiles made (no steps, its exit its entrance) or one
    // of the same route gives that tube its route instead.
    static void Read_INI(INIClass& ini);
    // Renumber, then every tube into a fresh "Tubes" section.
    static void Write_INI(INIClass& ini);
    // Deletes every tube whose entrance cell is no longer a tube entrance
    // (clearing that cell's index), then gives each remaining tube's
    // entrance cell its new index.
    static void Renumber();
    // One entry of "Tubes" under the key "number": the steps (at most 99
    // are written), then -1 up to the 100th slot.
    static bool Put_Entry(INIClass& ini, int32_t number, const Cell& entrance, int32_t face, const Cell& exit,
                          std::span<const int32_t> steps);

    Cell EnterCell;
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

