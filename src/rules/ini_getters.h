#pragma once
#include <cstdint>

#include "objects/core/forward.h"
#include "display/action_type.h"
#include "objects/core/veterancy.h"
#include "rules/armor_type.h"
#include "rules/powerup_type.h"
#include "rules/speed_type.h"

// The INI getters that name game types. The INI library knows no game code,
// so each is a free function over the INI, in the form
//   Value Get_Name(const GameINIClass& ini, const char* section, const char* entry, Value defvalue);
// and comes with the type it names.

// A side by name: its SideHeap index, the side made when no side has that
// name; defvalue for an empty or absent value.
int32_t Get_Side(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);

// Country indices from a ',' list: a country's name or ID adds its index, a
// side's ID adds the side's countries in order, other names add nothing.
// An empty or absent value gives a copy of defvalue.
TypeList<int32_t> Get_Country_List(const GameINIClass& ini, const char* section, const char* entry,
                                   const TypeList<int32_t>& defvalue);

// The index in ColorSchemes of the one-shade scheme of that name (case
// ignored); defvalue when none has it. Without the entry the name of the
// scheme at defvalue is looked up.
int32_t Get_ColorScheme(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);

// The armour of that name (case ignored; an unknown name is ARMOR_NONE);
// defvalue for an empty or absent value.
ArmorType Get_Armor(const GameINIClass& ini, const char* section, const char* entry, ArmorType defvalue);

// The type of that ID, made on first mention; null for "none" and "<none>";
// defvalue for an empty or absent value.
WarheadTypeClass* Get_Warhead(const GameINIClass& ini, const char* section, const char* entry,
                              WarheadTypeClass* defvalue);
AnimTypeClass* Get_Anim(const GameINIClass& ini, const char* section, const char* entry, AnimTypeClass* defvalue);

// Building-type indices from a ',' list: a group word (POWER, FACTORY,
// BARRACKS, RADAR, TECH, PROC; case ignored) gives its PrerequisiteGroup
// code, any other name the index of the building type of that ID, made on
// first mention ("none" adds nothing). An empty or absent value gives a copy
// of defvalue.
TypeList<int32_t> Get_Prerequisite_List(const GameINIClass& ini, const char* section, const char* entry,
                                        const TypeList<int32_t>& defvalue);

// The building types of a ',' list, each made on first mention, in order
// ("none" adds nothing; pieces are not trimmed). An empty or absent value
// gives a copy of defvalue.
TypeList<BuildingTypeClass*> Get_BuildingType_List(const GameINIClass& ini, const char* section, const char* entry,
                                                   const TypeList<BuildingTypeClass*>& defvalue);

// The infantry, vehicle, aircraft or building type of that ID, looked for in
// that order; null when none has it or the value is empty. Makes nothing.
TechnoTypeClass* Get_Techno_Type(const GameINIClass& ini, const char* section, const char* entry);
// The same lookup by name.
TechnoTypeClass* Techno_Type_From_Name(const char* name);

// The index of the first name equal to the whole text, ASCII letters folded;
// -1 for none or a null text.
int32_t Name_Table_Index(const char* text, const char* const* names, int32_t count);

// A land type by name: the land sections' names, case ignored; -1 for null,
// "<none>" or an unknown name (rules/rules_land.cpp).
int32_t Land_From_Name(const char* name);

// The name tables of the INI vocabularies. A name is looked up case
// ignored: -1 for null or an unknown name. An index is taken unsigned, so a
// negative one is out of range and gives the table's "no value" text.
// Lands: "<none>" from 12 on.
const char* Name_From_Land(uint32_t land);
// Speeds "Foot" .. "FloatBeach": "<none>" is an unknown name (SPEED_NONE)
// and the text from 8 on.
::SpeedType Speed_From_Name(const char* name);
const char* Name_From_Speed(uint32_t speed);
// Layers (Layer_Names: "Underground" .. "Top"): "<none>" is an unknown name
// and the text from 5 on.
int32_t Layer_From_Name(const char* name);
const char* Name_From_Layer(uint32_t layer);
// Edges North 0, East 1, South 2, West 3, Air 4: "None" from 5 on.
int32_t Edge_From_Name(const char* name);
const char* Name_From_Edge(uint32_t edge);
// The owner bit of the country of that name or ID: 1 shifted left by its
// index modulo 32; 0 when the name names no one country ("<random>" too).
uint32_t Owner_From_Name(const char* name);

// A speed type by name ("Foot", "Track", "Wheel", "Hover", "Winged",
// "Float", "Amphibious", "FloatBeach"; case ignored); SPEED_NONE for any
// other name; defvalue for an empty or absent value.
::SpeedType Get_SpeedType(const GameINIClass& ini, const char* section, const char* entry, ::SpeedType defvalue);
// A land type by name (Land_From_Name): -1 for an unknown name or "<none>";
// defvalue for an empty or absent value.
int32_t Get_LandType(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// A building foundation by name ("1x1" ... "0x0", case ignored; at most 31
// characters): 0 ("1x1") for an unknown name; defvalue when absent or empty.
int32_t Get_Foundation(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// An action by name (ActionNames, case ignored; at most 31 characters):
// None for an unknown or empty name; without the entry the name of defvalue
// is looked up.
ActionType Get_Action(const GameINIClass& ini, const char* section, const char* entry, ActionType defvalue);
// A powerup by name (Powerup_From_Name: an unknown name is POWERUP_MONEY);
// defvalue for an empty or absent value.
PowerupType Get_Powerup(const GameINIClass& ini, const char* section, const char* entry, PowerupType defvalue);

// Veteran abilities from a ',' list of their names: the flags of the known
// names, all others clear; defvalue for an empty or absent value.
AbilityFlags Get_Abilities(const GameINIClass& ini, const char* section, const char* entry,
                           const AbilityFlags& defvalue);

// A country by ID: its index (HouseTypeClass::From_Name), a country made
// under that ID when none has it; RANDOM_COUNTRY for "<random>", -1 for
// "none" and "<none>"; defvalue for an empty or absent value.
int32_t Get_House(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// The country's ID; "<random>" for RANDOM_COUNTRY, "<none>" for any other
// index without a country.
bool Put_House(GameINIClass& ini, const char* section, const char* entry, int32_t country);

// The edges by name: North 0, East 1, South 2, West 3, Air 4 (case
// ignored). An unknown name, like an empty or absent value, gives defvalue.
int32_t Get_Edge(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// Nothing is written for a number that is no edge.
bool Put_Edge(GameINIClass& ini, const char* section, const char* entry, int32_t edge);

// House names of a ',' list (HouseClass::Find_By_Name) as a mask of house
// ID bits; unknown names and houses numbered 32 or more add nothing.
// defvalue for an empty or absent value.
uint32_t Get_Houses(const GameINIClass& ini, const char* section, const char* entry, uint32_t defvalue);
// The names of the houses whose bits are set, in Houses order; "<none>"
// when that names no house.
bool Put_Houses(GameINIClass& ini, const char* section, const char* entry, uint32_t mask);

// A movie by name: its number in MovieNames (Movie_From_Name), -1 for an
// unknown name or "<none>"; defvalue for an absent or empty value.
int32_t Get_Movie(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// The movie's name; "<none>" for a number outside MovieNames.
bool Put_Movie(GameINIClass& ini, const char* section, const char* entry, int32_t movie);

// A music theme by name (ThemeClass::From_Name), -1 for an unknown name;
// defvalue for an absent or empty value.
int32_t Get_Theme(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue);
// The theme's identifier; "none" for a number outside the theme list.
bool Put_Theme(GameINIClass& ini, const char* section, const char* entry, int32_t theme);

// The name of the scheme at that index of ColorSchemes; nothing is written
// for an index outside the list or a scheme without a name.
bool Put_ColorScheme(GameINIClass& ini, const char* section, const char* entry, int32_t scheme);
