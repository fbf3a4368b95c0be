#pragma once
#include <cstdint>
#include <vector>

#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

// The overlay packs of a scenario: "OverlayPack" holds each position's
// overlay number (OVERLAY_PACK_NONE for none), "OverlayDataPack" its overlay
// data byte. Each is the Base64 block of an INI section (Put_UUBlock) that
// holds an LCW block stream (io/stream/lcw_block_header.h) of blocks of at
// most OVERLAY_PACK_BLOCK bytes, expanding to one byte per position of the
// 512 x 512 grid, Y outer and X inner. A stream that ends early reads as
// none (or data 0) for the positions it does not reach.
//
// Example: overlay 5 at (3, 0) and nothing else is 32 blocks. The first is
// the header 0B 00 00 20 (11 coded bytes, 0x2000 expanded) and the LCW
// commands FE 03 00 FF (three 0xFF), 81 05 (the literal 5), FE FC 1F FF
// (8188 0xFF), 80 (end); each of the other 31 is 05 00 00 20 FE 00 20 FF 80.
inline constexpr int32_t OVERLAY_PACK_BLOCK = 0x2000;
inline constexpr int32_t OVERLAY_PACK_SIDE = 512;
inline constexpr int32_t OVERLAY_PACK_SIZE = OVERLAY_PACK_SIDE * OVERLAY_PACK_SIDE;
inline constexpr uint8_t OVERLAY_PACK_NONE = 0xFF;
// The most coded bytes a pack may hold.
inline constexpr int32_t OVERLAY_PACK_CODED_LIMIT = 0x7D000;
inline constexpr const char* OVERLAY_PACK = "OverlayPack";
inline constexpr const char* OVERLAY_DATA_PACK = "OverlayDataPack";

// Replaces the section with the plane (OVERLAY_PACK_SIZE bytes) packed as
// above. False, the section gone, when the coder fails or the INI refuses
// the block.
bool Store_Overlay_Pack(INIClass& ini, const char* section, const uint8_t* plane);
// The section's plane, `fill` where its stream ends early: 1. 0 when the
// section is absent or empty, -1 when its block does not decode (a bad LCW
// block, or more than OVERLAY_PACK_CODED_LIMIT bytes); `plane` is then
// untouched.
int32_t Read_Overlay_Pack(const INIClass& ini, const char* section, uint8_t fill, std::vector<uint8_t>& plane);

// An overlay while it is an object: it exists to write its overlay into a
// cell. Made with a cell other than (0, 0) it goes on the map there, and
// its Mark writes the overlay into the cell, does the work of its kind
// (walls join their neighbours, resource fields settle, crates take data
// 0xFF, bridge span heads lay their span) and ends the object's life: the
// cell keeps the overlay, the object waits in DeadObjects.
//
//   new OverlayClass(OverlayTypeRegistry[2], Cell(40, 52), -1);  // a wall
//
// Saved record: the object part, then Type (save key).
class OverlayClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC7-9C0F-11D1-B709-00A024DDAFD1");

    // Overlay numbers that placement treats by number.
    static constexpr int32_t BRIDGE_DECK_A = 0x18;  // and 0x19
    static constexpr int32_t BRIDGE_DECK_B = 0xED;  // and 0xEE
    static constexpr int32_t SPAN_HEAD_A = 0x7A;    // to 0x7D
    static constexpr int32_t SPAN_HEAD_B = 0xE9;    // to 0xEC
    static constexpr int32_t VEINS = 0x7E;
    static constexpr int32_t VEINHOLE = 0xA7;
    static constexpr int32_t VEINHOLE_BORDER = 0xB2;
    static constexpr int32_t STEEP_REFUSED = 0x66;
    // Slope types above this take only the veinhole's border.
    static constexpr uint8_t STEEPEST_SLOPE = 4;

    // Listed in Overlays; a cell other than (0, 0) puts it on the map there,
    // with `placer` published as Placer for the placement (-1: none). The
    // defaults make the load form: no type, no place.
    explicit OverlayClass(OverlayTypeClass* type = nullptr, const Cell& cell = Cell(0, 0), int32_t placer = -1);
    // Every holder lets go; it leaves Overlays, and the map while a game
    // runs.
    ~OverlayClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A record without a type is refused.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_OVERLAY; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override;
    // Overlays are drawn by their cells; Render draws the object itself.
    void Draw_It(const Point2D&, const TRect<int32_t>&) override {}
    void Render(const Point2D& point, const TRect<int32_t>& clip) override;
    // Down (MARK_DOWN or MARK_DOWN_ALT) writes the overlay into the cell
    // and ends the object's life: true when the cell took it.
    bool Mark(MarkType kind) override;

    // "OverlayPack" and "OverlayDataPack" of a scenario whose format is
    // above 1 into the cells of the map's diamond, each overlay placed
    // through an object; overlay numbers the list lacks, types without a
    // picture or cell animation and, outside single-player games, crates
    // are skipped. A pack whose block does not decode is left unread
    // (logged) and the answer is false.
    static bool Read_INI(GameINIClass& ini);
    // Both packs from the cells (none and 0 where no cell stands). An
    // overlay number above 254 does not fit a byte: that cell is written
    // as none (logged) and the answer is false, as when a pack cannot be
    // stored.
    static bool Write_INI(GameINIClass& ini);
    // The index in Xelorites of the resource the overlay type draws; -1 for
    // -1 or a type that is no resource. A resource overlay no resource type
    // claims is logged and taken as resource 0.
    static int32_t To_Xelorite_Type(int32_t overlay);
    // Where the overlay type is drawn from a cell's overlay point; (0, 0)
    // for a number the list lacks.
    static Point2D Draw_Offset(int32_t overlay);
    // After the overlays are read: every vein goes, and the full ones grow
    // again where the cell may hold them (last first).
    static void Reset_Veins();

    // The placer value of the placement under way; -1 outside one.
    static int32_t Placer;

    OverlayTypeClass* Type = nullptr;

private:
    // The cell lets the type be placed (step of Mark for types that are
    // neither walls, rails nor span heads).
    bool Cell_Allows(const CellClass& cell) const;
    // The three-cell head at the object's cell and the span to the far
    // head of the same family, when one lies in the search direction.
    void Build_Span(int32_t first_head, bool second_family);
};

// The vein and veinhole steps of placement (map/objects/veinhole_monster.cpp).
void Place_Vein_In_Cell(CellClass& cell);
bool Veinhole_Accepts_Cell(CellClass& cell);
void Make_Veinhole_Monster_In_Cell(CellClass& cell);
// The deck step of a bridge-deck overlay (map/cell_bridge.cpp): both
// families lay their deck alike.
void Place_Bridge_Deck_In_Cell(CellClass& cell, int32_t direction, bool intact, bool second_family);

// Steps of overlay placement that other parts of the game carry out; while
// an entry is null its step is skipped: no deck changes, no veins, no
// veinhole.
struct OverlayMarkRows {
    // The bridge deck of the cell's state: direction 0 or 6, intact; the
    // second family's deck for overlays 0xED and 0xEE.
    void (*Set_Bridge_Deck)(CellClass& cell, int32_t direction, bool intact,
                            bool second_family) = Place_Bridge_Deck_In_Cell;
    // Veins outside scenario set-up: the cell's vein placement.
    void (*Place_Vein)(CellClass& cell) = Place_Vein_In_Cell;
    // The veinhole: whether the cell may take one, and its monster there.
    bool (*Veinhole_Accepts)(CellClass& cell) = Veinhole_Accepts_Cell;
    void (*Make_Veinhole_Monster)(CellClass& cell) = Make_Veinhole_Monster_In_Cell;
};
extern OverlayMarkRows OverlayMarks;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Overlay_Mark_Missing_Rows();
