#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "foundation/wide_char.h"
#include "objects/core/forward.h"
#include "objects/core/rtti.h"

// The factories' side of the rows below (factory.cpp): Update_Rates of the
// house, and whether one of its factories is making an object of the type.
void Factory_Rates_Row(HouseClass& house);
bool Factory_Producing_Row(const HouseClass& house, const TechnoTypeClass& type);
// VocClass::Play_At with a handle of its own.
void Sound_At_Row(int32_t sound, const Coordinate& where);

// What the house has the speech, the message list and the display do for
// it. Each owner fills its entries as it arrives; while an entry is null its
// step is skipped, as the owner's off state would answer: no speech stream,
// no message list, no map shown.
// TagClass::Spring of a house's tag (scenario/tag_reports.cpp).
void Tag_Spring_For_House(TagClass& tag, int32_t event);
// BuildingClass::Show_Power_State of each of the house's buildings.
void Building_Power_State(HouseClass& house);
// The super weapons' side (super.cpp): Enable answers whether the super
// became present.
bool Super_Enable_Row(SuperClass& super, bool one_time, bool announce, bool hold);
bool Super_Suspend_Row(SuperClass& super, bool hold);
bool Super_Remove_Row(SuperClass& super);
void Super_Reset_Charge_Row(SuperClass& super);
// The map view stops picking a target for the super at the index.
void Super_Cancel_Target_Row(int32_t super);

// DisplayClass::Refresh_Objects of the game's map (display/display.cpp).
void Display_Refresh_Objects(int32_t skip_buildings, int32_t value);

struct HouseRowTable {
    // VoxClass::Speak_Name: an announcer line by name (-1, -1: the line's
    // own type and priority).
    void (*Speak_Name)(const char* name, int32_t type, int32_t priority) = nullptr;
    // MessageListClass::Add_Message: a timed message over the game view
    // (duration in 16-ms ticks; the last flag keeps it quiet).
    void (*Add_Message)(const char* name, int32_t id, const WideChar* text, int32_t color, uint32_t style,
                        int32_t duration, bool quiet) = nullptr;
    // The display's refresh pass over every techno, and
    // DisplayClass::Refresh_Objects.
    void (*Refresh_Technos)(int32_t a, int32_t b) = Display_Refresh_Objects;
    void (*Refresh_Objects)(int32_t a, int32_t b) = Display_Refresh_Objects;
    // A radar event of the kind at the cell.
    void (*Radar_Event)(int32_t kind, Cell cell) = nullptr;
    // VocClass::Play: a sound that has no place on the map.
    void (*Play_Sound)(int32_t sound, float volume, int32_t flags) = nullptr;
    // TagClass::Spring of the house's tag with no object, no cell, not
    // forced and no source.
    void (*Spring_Tag)(TagClass& tag, int32_t event) = Tag_Spring_For_House;
    // VocClass::Play_At: a sound at a map coordinate.
    void (*Sound_At)(int32_t sound, const Coordinate& where) = Sound_At_Row;
    // The local player's sidebar: a factory has begun the type of (kind,
    // index), its production was abandoned, or its strip needs a redraw.
    void (*Sidebar_Factory_Link)(FactoryClass& factory, RTTIType kind, int32_t index) = nullptr;
    void (*Sidebar_Abandon)(RTTIType kind, int32_t index) = nullptr;
    void (*Sidebar_Flag_Strip)(RTTIType kind, int32_t index) = nullptr;
    // Update_Power: the house's buildings, and its factories' rates, follow
    // the new power balance.
    void (*Buildings_Power_State)(HouseClass& house) = ::Building_Power_State;
    void (*Factory_Update_Rates)(HouseClass& house) = Factory_Rates_Row;
    // Can_Build at the build limit: one of the house's factories is making
    // an object of the type.
    bool (*Factory_Producing)(const HouseClass& house, const TechnoTypeClass& type) = Factory_Producing_Row;
    // SuperClass::Enable, Suspend and Remove; answer whether the state
    // changed. While null a super stays as it is.
    bool (*Super_Enable)(SuperClass& super, bool one_time, bool announce, bool hold) = Super_Enable_Row;
    bool (*Super_Suspend)(SuperClass& super, bool hold) = Super_Suspend_Row;
    bool (*Super_Remove)(SuperClass& super) = Super_Remove_Row;
    // SuperClass::Reset_Charge: the charge starts again from nothing.
    void (*Super_Reset_Charge)(SuperClass& super) = Super_Reset_Charge_Row;
    // The sidebar offers the local player's super and redraws its strip;
    // a pending target selection for the super is cancelled.
    void (*Sidebar_Add_Super)(int32_t super) = nullptr;
    void (*Super_Strip_Redraw)() = nullptr;
    // The whole sidebar is drawn again (new build options).
    void (*Sidebar_Redraw)() = nullptr;
    void (*Cancel_Super_Target)(int32_t super) = Super_Cancel_Target_Row;
};
extern HouseRowTable HouseRows;

// An entry still null and the work that fills it.
using HouseRowOwner = RowOwner;
std::vector<HouseRowOwner> House_Missing_Rows();
