/*
 * Writes text reports of the game state for comparing players' machines after a checksum mismatch.
 * Handle_Out_Of_Sync starts the work: it writes either one dump of the live game or, with extra
 * logging, one for each of the 256 slots of SyncLogs, and then asks the player whether to go on.
 * Both kinds pass through a SyncFrameLog, which Fill_Sync_Log captures from the live objects, so
 * the same line printers serve both and Form picks the differences in wording. The checksum tables
 * walk the live objects directly and appear only in the live dump.
 */
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/build_record.h"
#include "app/globals.h"
#include "app/machine_profile.h"
#include "app/version.h"
#include "display/display.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/string_table.h"
#include "locomotion/tube.h"
#include "map/objects/xelorite.h"
#include "map/theater/light_source.h"
#include "net/session/session.h"
#include "net/transport/winsock_interface.h"
#include "objects/core/foot.h"
#include "objects/effects/anim.h"
#include "objects/effects/building_light.h"
#include "objects/effects/bullet.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/particle.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/voxel_anim.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "platform/os/user_folder.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/side.h"
#include "rules/smudge_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "scenario/t_action.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"
#include "ui/message_box.h"
#include "ui/options.h"

namespace {

// Declared apart from its definition to carry the format attribute, which lets the compiler check
// the arguments against the format: parameter 2 is the format and the values start at 3.
void Print(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Print(std::string& out, const char* format, ...)
{
    // Limits one call to 511 characters; what goes beyond is cut, a closing newline included.
    // Longer text has to be appended to `out` directly.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

const char* Or_Not_Available(const char* text)
{
    return text != nullptr && text[0] != 0 ? text : "Not available";
}

// Becomes part of the dump's file name, so players who share a folder write different files.
// Without a player the files are those of house 0.
int32_t Local_House_ID()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : 0;
}

// Empty text instead of null, because the result goes into "%s" and strcmp.
const char* House_Type_Name(const HouseClass* house)
{
    return house != nullptr && house->Type != nullptr ? house->Type->IniName : "";
}

const char* Color_Name(const HouseClass& house)
{
    // The index is checked against the list since a dump may be taken from a damaged game state.
    const int32_t index = house.ColorSchemeIndex;
    if (index < 0 || index >= ColorSchemes.Count() || ColorSchemes[index]->Name == nullptr) {
        return "";
    }
    return ColorSchemes[index]->Name;
}

int32_t Type_Index(const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    return type != nullptr ? type->Get_Heap_ID() : -1;
}

const char* Type_Name(const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    return type != nullptr ? type->IniName : "";
}

// A target as its kind's name and its value: (Y << 16) | X for a cell, the
// object's ID otherwise.
struct TargetText {
    const char* Kind;
    int32_t Value;
};
TargetText Target_Text(const AbstractClass* target)
{
    if (target == nullptr) {
        return {Name_From_RTTI(RTTI_NONE), 0};
    }
    const RTTIType kind = target->Get_RTTI();
    if (kind == RTTI_CELL) {
        // A cell is 256 units wide, so dividing its centre gives the cell position: X 2688 and Y
        // 5248 give cell 10,20 and the value (20 << 16) | 10 = 1310730. The shift is done unsigned
        // because a large Y would reach the sign bit.
        const Coordinate coord = target->Center_Coord();
        const int32_t x = coord.X / 256;
        const int32_t y = coord.Y / 256;
        return {Name_From_RTTI(kind), static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                                           static_cast<uint32_t>(x & 0xFFFF))};
    }
    return {Name_From_RTTI(kind), target->ID};
}

uint32_t Coord_Of(const ObjectClass& object)
{
    return Packed_Coord(object.Center_Coord());
}

void Version_Lines(std::string& out)
{
    out += "KVO Sync\n";
    Print(out, "\nVersion %s\n", Product_Version_Text());
    Print(out, "Internal Version %s\n", ProgramVersion.Version_Name());
    char number[16];
    char builder[40];
    char date[32] = {};
    Get_Build_Date_Text(date, sizeof(date));
    // Some lines end in CR LF and others in LF alone. Write_Text opens the file in binary mode, so
    // both reach the disk exactly as they stand here.
    Print(out, "Release Build: %s by %s - %s\r\n", Get_Version_Number_Text(number, sizeof(number)),
          Get_Builder_Text(builder, sizeof(builder)), date);
    int32_t family = 0;
    bool mmx = false;
    char vendor[16] = {};
    Get_CPU_Name(family, mmx, vendor, sizeof(vendor));
    Print(out, "CPU %s, MMX %s, Vendor: %s\r\n", Or_Not_Available(CPUText), mmx ? "Yes" : "No",
          Or_Not_Available(vendor));
}

void Session_Lines(std::string& out)
{
    Print(out, "Frames: %d\n", GameFrame);
    // The per-second frame counts belong to the frame loop, which keeps
    // none yet.
    Print(out, "Average FPS: %d\n", 0);
    Print(out, "Max MaxAhead: %d\n", Session.MaxMaxAhead);
    Print(out, "Latency setting: %d\n", Session.LatencyFudge);
    Print(out, "Game speed setting: %d\n", Options.GameSpeed);
    Print(out, "FrameSendRate: %d\n", Session.FrameSendRate);
    if (PacketTransport != nullptr) {
        for (int32_t i = 0; i < PacketTransport->Num_Local_Addresses(); ++i) {
            if (const uint8_t* a = PacketTransport->Local_Address(i)) {
                Print(out, "Local address: %d.%d.%d.%d\n", a[0], a[1], a[2], a[3]);
            }
        }
    }
    for (const SessionData::PlayerStats& stats : Session.Stats) {
        // An empty name marks a slot without a player, which gets no block.
        if (stats.Name[0] == 0) {
            continue;
        }
        Print(out, "\nName: %s\n", stats.Name);
        Print(out, "Address: %d.%d.%d.%d\n", stats.Address[0], stats.Address[1], stats.Address[2],
              stats.Address[3]);
        Print(out, "Max avg round trip: %d\n", stats.MaxAvgRoundTrip);
        Print(out, "Max round trip: %d\n", stats.MaxRoundTrip);
        Print(out, "Resends: %d\n", stats.Resends);
        Print(out, "Frame sync stalls: %d\n", stats.FrameSyncStalls);
        Print(out, "Command cound stalls: %d\n", stats.CommandCountStalls);
        Print(out, "Lost: %d\n", stats.Lost);
        Print(out, "Percent lost: %d\n", stats.PercentLost);
    }
}

// Cut to the field's length, always terminated.
template <size_t N>
void Copy_Text(char (&to)[N], const char* from)
{
    // With N = 4, "ABCDE" becomes "ABC": the test i + 1 < N holds back the last place for the
    // zero. A null `from` gives empty text.
    size_t i = 0;
    for (; from != nullptr && i + 1 < N && from[i] != 0; ++i) {
        to[i] = from[i];
    }
    to[i] = 0;
}

// Copies values and text instead of keeping pointers, so the entry still describes its frame after
// the object has moved, changed or been deleted.
SyncLogObject Capture(const TechnoClass& object)
{
    SyncLogObject entry = {};
    entry.Kind = object.Get_RTTI();
    entry.Coord = Coord_Of(object);
    entry.TypeIndex = Type_Index(object);
    Copy_Text(entry.TypeName, Type_Name(object));
    entry.Owner = object.Owner != nullptr ? object.Owner->ID : -1;
    const TargetText target = Target_Text(object.Target);
    entry.Target = target.Value;
    Copy_Text(entry.TargetKind, target.Kind);
    // These stand for "does not apply" and remain for objects that do not move, such as buildings.
    // The track fields are unsigned 16-bit; Object_Lines casts them back, so 0xFFFF is printed as
    // -1.
    entry.NavCom = -1;
    Copy_Text(entry.NavKind, "None");
    entry.SpeedAccum = -1;
    entry.TrackNumber = 0xFFFF;
    entry.TrackIndex = 0xFFFF;
    entry.Facing = static_cast<uint8_t>(Facing_Byte(object.BodyFacing.Current().Get_Raw()));
    entry.Turret = static_cast<uint8_t>(Facing_Byte(object.Turret_Facing().Get_Raw()));
    entry.Mission = static_cast<int32_t>(object.Get_Mission());
    entry.Speed = -1;
    // The cast to FootClass is valid only behind this flag.
    if (object.IsFoot) {
        const auto& foot = static_cast<const FootClass&>(object);
        const TargetText destination = Target_Text(foot.Destination);
        entry.NavCom = destination.Value;
        Copy_Text(entry.NavKind, destination.Kind);
        entry.Speed = foot.Get_Speed();
        // The track state is the locomotor's; a dump taken after a fault
        // must not fail on an object that lost it.
        if (foot.Locomotor) {
            entry.SpeedAccum = foot.Locomotor->Get_Speed_Accum();
            entry.TrackNumber = static_cast<uint16_t>(foot.Locomotor->Get_Track_Number());
            entry.TrackIndex = static_cast<uint16_t>(foot.Locomotor->Get_Track_Index());
        }
    }
    return entry;
}

// Filters null entries and animations whose ID is -2 out of every captured layer.
bool Left_Out(const ObjectClass* object)
{
    return object == nullptr || (object->Get_RTTI() == RTTI_ANIM && object->ID == -2);
}

void Capture_Layer(std::vector<SyncLogEntry>& entries, const LayerClass& layer)
{
    // Emptied first because the log slots are filled again and again.
    entries.clear();
    for (int32_t i = 0; i < layer.Count(); ++i) {
        const ObjectClass* const object = layer[i];
        if (Left_Out(object)) {
            continue;
        }
        SyncLogEntry entry = {};
        // The position in the layer, not in `entries`: when entry 1 is left out, the dump lists
        // objects 0 and 2. The numbers therefore still match the layer itself.
        entry.Index = i;
        entry.Coord = Coord_Of(*object);
        entry.TypeIndex = Type_Index(*object);
        Copy_Text(entry.TypeName, Type_Name(*object));
        const HouseClass* const owner = object->Owner_House();
        // The owner is held in one byte, with 255 for none; Entry_Owner tests for the same value.
        entry.Owner = owner != nullptr ? static_cast<uint8_t>(owner->ID) : 255;
        entry.Kind = static_cast<uint16_t>(object->Get_RTTI());
        entries.push_back(entry);
    }
}

// Which form of the text: the dump of the live game, or of a frame's log.
enum class Form { LIVE, LOG };

// Searches by house ID, since the position in the list need not match it. The -1 test keeps the
// padding entries, whose Index is -1, from being found. The returned text belongs to `log` and
// lasts only as long as its house list is unchanged.
const char* Log_House_Type(const SyncFrameLog& log, int32_t id)
{
    for (const SyncLogHouse& house : log.Houses) {
        if (house.Index == id && id != -1) {
            return house.Type;
        }
    }
    return nullptr;
}

// Goes through all the objects once for each pair of section and house, which groups them under
// headings without sorting. An object whose owner is not among the log's houses, or is -1, is not
// printed here; it can still show up in the layer lists. A heading is printed even when no object
// follows.
void Object_Lines(std::string& out, const SyncFrameLog& log, Form form)
{
    const struct {
        RTTIType Kind;
        const char* Title;
    } sections[] = {
        {RTTI_INFANTRY, "Infantry"}, {RTTI_UNIT, "Units"}, {RTTI_BUILDING, "Buildings"}, {RTTI_AIRCRAFT, "Aircraft"}};
    for (const auto& section : sections) {
        for (const SyncLogHouse& house : log.Houses) {
            if (house.Index == -1) {
                continue;
            }
            Print(out, "-------------------- %s %s -------------------\n", house.Type, section.Title);
            for (const SyncLogObject& o : log.Objects) {
                if (o.Kind != section.Kind || o.Owner != house.Index) {
                    continue;
                }
                switch (o.Kind) {
                case RTTI_INFANTRY:
                    Print(out, "COORD:%x   Facing:%d   Mission:%d   Type:%d(%s)   Tgt:%s(%d) Speed:%d NavCom:%s(%d)\n",
                          o.Coord, o.Facing, o.Mission, o.TypeIndex, o.TypeName, o.TargetKind, o.Target, o.Speed,
                          o.NavKind, o.NavCom);
                    break;
                case RTTI_UNIT:
                    Print(out,
                          "COORD:%x   Facing:%d   Facing2:%d   Mission:%d   Type:%d(%s)   Tgt:%s(%d)  "
                          "NavCom:%s(%d)   TrkNum:%d TrkInd:%d SpdAc:%d\n",
                          o.Coord, o.Facing, o.Turret, o.Mission, o.TypeIndex, o.TypeName, o.TargetKind, o.Target,
                          o.NavKind, o.NavCom, static_cast<int16_t>(o.TrackNumber),
                          static_cast<int16_t>(o.TrackIndex), o.SpeedAccum);
                    break;
                case RTTI_AIRCRAFT:
                    // Aircraft have a line of their own only in the log form. In the live form
                    // they fall through and share the line used for buildings.
                    if (form == Form::LOG) {
                        Print(out, "COORD:%x   Facing:%d   Mission:%d   Type:%d(%s)   Tgt:%s(%d)  NavCom:%s(%d)\n",
                              o.Coord, o.Facing, o.Mission, o.TypeIndex, o.TypeName, o.TargetKind, o.Target,
                              o.NavKind, o.NavCom);
                        break;
                    }
                    [[fallthrough]];
                default:
                    if (form == Form::LOG) {
                        Print(out, "COORD:%x   Facing:%d   Mission:%d   Type:%d(%s)   Tgt:%s(%d)\n", o.Coord,
                              o.Facing, o.Mission, o.TypeIndex, o.TypeName, o.TargetKind, o.Target);
                    } else {
                        // The live form prints the target as bare hexadecimal without its kind:
                        // the cell value 1310730 appears as 14000a.
                        Print(out, "COORD:%x   Facing:%d   Mission:%d   Type:%d(%s)   Tgt:%x\n", o.Coord, o.Facing,
                              o.Mission, o.TypeIndex, o.TypeName, static_cast<uint32_t>(o.Target));
                    }
                    break;
                }
            }
        }
    }
}

void Entry_Owner(std::string& out, const SyncFrameLog& log, const SyncLogEntry& entry, Form form)
{
    // An owner that is set but missing from the log's houses is printed the same way as no owner.
    const char* const owner = entry.Owner != 255 ? Log_House_Type(log, entry.Owner) : nullptr;
    if (owner != nullptr) {
        Print(out, "Owner: %s\n", owner);
    } else {
        out += form == Form::LIVE ? "Owner: NONE\n" : "Owner: None\n";
    }
}

// Layers holds one list more than there are map layers: index LAYER_COUNT is the logic layer,
// stored there by Fill_Sync_Log.
void Layer_Lines(std::string& out, const SyncFrameLog& log, Form form)
{
    for (int32_t n = 0; n < LAYER_COUNT; ++n) {
        Print(out, ">>>> MAP LAYER %d <<<<\n", n);
        for (const SyncLogEntry& entry : log.Layers[n]) {
            const RTTIType kind = static_cast<RTTIType>(entry.Kind);
            Print(out, "Object %d: %x ", entry.Index, entry.Coord);
            // For these two kinds the number printed is that of the kind itself, and no type name
            // follows.
            if (kind == RTTI_LIGHT || kind == RTTI_WAVE) {
                Print(out, "%s (Type:%d) ", Name_From_RTTI(kind), static_cast<int32_t>(kind));
            } else {
                Print(out, "%s (Type:%d(%s)) ", Name_From_RTTI(kind), entry.TypeIndex, entry.TypeName);
            }
            Entry_Owner(out, log, entry, form);
        }
    }
    out += ">>>> LOGIC LAYER <<<<\n";
    for (const SyncLogEntry& entry : log.Layers[LAYER_COUNT]) {
        const RTTIType kind = static_cast<RTTIType>(entry.Kind);
        Print(out, "Object %d: %x ", entry.Index, entry.Coord);
        if (form == Form::LOG) {
            Print(out, "%s (Type:%d(%s)) ", Name_From_RTTI(kind), entry.TypeIndex, entry.TypeName);
        } else {
            // In the live form only the kinds listed here get a label and type, padded to ten
            // characters so the columns line up. Other kinds show just position, coordinate and
            // owner.
            const char* label = nullptr;
            switch (kind) {
            case RTTI_AIRCRAFT: label = "Aircraft  "; break;
            case RTTI_ANIM: label = "Anim      "; break;
            case RTTI_BUILDING: label = "Building  "; break;
            case RTTI_BULLET: label = "Bullet    "; break;
            case RTTI_INFANTRY: label = "Infantry  "; break;
            case RTTI_OVERLAY: label = "Overlay   "; break;
            case RTTI_SMUDGE: label = "Smudge    "; break;
            case RTTI_TERRAIN: label = "Terrain   "; break;
            case RTTI_UNIT: label = "Unit      "; break;
            default: break;
            }
            if (label != nullptr) {
                Print(out, "%s(Type:%d(%s)) ", label, entry.TypeIndex, entry.TypeName);
            }
        }
        Entry_Owner(out, log, entry, form);
    }
}

// Appends to `objects` without clearing, so that several lists can be gathered in one vector.
// Entries of `list` must not be null.
template <class T>
void Capture_All(std::vector<SyncLogObject>& objects, const DynamicVectorClass<T*>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        objects.push_back(Capture(*list[i]));
    }
}

void House_Lines(std::string& out, const SyncFrameLog& log)
{
    for (const SyncLogHouse& house : log.Houses) {
        if (house.Index != -1) {
            Print(out, "%s: IsHuman:%d  Color:%s  ID:%d  HouseType:%s\n", house.Name, house.IsHuman, house.Color,
                  house.Index, house.Type);
        }
    }
}

// Reads the data of the record at the FrameInfo offsets whatever its type, so the last three lines
// mean something only for an event that carries frame information.
void Offending_Lines(std::string& out, const EventClass& record)
{
    out += "Offending event:\n";
    Print(out, "Type:         %d\n", static_cast<int32_t>(record.Type()));
    Print(out, "Frame:        %d\n", record.Frame());
    Print(out, "ID:           %x\n", static_cast<uint32_t>(record.ID()));
    Print(out, "CRC:          %x\n", record.U32(EventClass::FrameInfo::CRC));
    Print(out, "CommandCount: %d\n", record.U16(EventClass::FrameInfo::COMMAND_COUNT));
    Print(out, "Delay:        %d\n", record.U8(EventClass::FrameInfo::DELAY));
}

// One table of object checksums; the accumulator runs on across tables.
void Table_Head(std::string& out, const char* heading)
{
    out += heading;
    out += "Index     CRC\n";
    out += "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n";
}

void Table_Row(std::string& out, int32_t index, const CRCAccumulator& crc)
{
    Print(out, "%05d      %08x\n", index, static_cast<uint32_t>(crc.Value()));
}

// Builds the common form of heading. Tables whose heading differs from it pass their full text to
// Table instead.
std::string Heading(const char* name)
{
    return std::string("\n\n*************** ") + name + " CRCs**************\n\n";
}

// `crc` is never reset, so each row covers its own object and everything added before it. When two
// players' dumps are compared, the first row that differs points to the first object whose state
// differs; the rows after it carry that difference along and say little about their own objects.
template <class T>
void Table(std::string& out, CRCAccumulator& crc, const std::string& heading, const DynamicVectorClass<T*>& list)
{
    Table_Head(out, heading.c_str());
    for (int32_t i = 0; i < list.Count(); ++i) {
        static_cast<const AbstractClass*>(list[i])->Compute_CRC(crc);
        Table_Row(out, i, crc);
    }
}

// The order of the tables is part of the result, because one accumulator runs through them all.
// Moving or adding a table changes the sums of every later one, so dumps can be compared only
// between builds with the same order.
void Crc_Tables(std::string& out)
{
    CRCAccumulator crc;
    // The scenario's settings and timers first.
    Table_Head(out, Heading("Scenario").c_str());
    // Without a scenario the table keeps its heading but has no row, and the accumulator enters
    // the next table untouched.
    if (Scen != nullptr) {
        Scen->Compute_CRC(crc);
        Table_Row(out, 0, crc);
    }
    Table(out, crc, Heading("House Type"), HouseTypeRegistry);
    Table(out, crc, "\n\n*************** House CRCs*******************\n\n", Houses);
    Table(out, crc, Heading("Unit Type"), UnitTypeHeap);
    Table(out, crc, Heading("Unit"), Units);
    Table(out, crc, Heading("Infantry Type"), InfantryTypeRegistry);
    Table(out, crc, Heading("Infantry"), Infantry);
    Table(out, crc, Heading("BuildingType"), BuildingTypeRegistry);
    Table(out, crc, Heading("Building"), Buildings);
    Table(out, crc, Heading("Aircraft Type"), AircraftTypeRegistry);
    Table(out, crc, Heading("Aircraft"), Aircraft);
    Table(out, crc, Heading("Anim"), AnimList);
    Table(out, crc, Heading("Anim Type"), AnimTypeRegistry);
    Table(out, crc, Heading("Task Force"), TaskForces);
    Table(out, crc, Heading("Team Type"), TeamTypes);
    Table(out, crc, Heading("Team"), Teams);
    Table(out, crc, Heading("Script Type"), ScriptTypes);
    Table(out, crc, Heading("Script"), Scripts);
    Table(out, crc, Heading("Tag Type"), TagTypes);
    Table(out, crc, Heading("Tag"), Tags);
    Table(out, crc, Heading("Trigger Type"), TriggerTypes);
    Table(out, crc, Heading("Trigger"), Triggers);
    Table(out, crc, Heading("Action"), TActions);
    Table(out, crc, Heading("Event"), TEvents);
    Table(out, crc, Heading("Factory"), Factories);
    Table(out, crc, Heading("Voxel Anim Type"), VoxelAnimTypeHeap);
    Table(out, crc, Heading("Voxel Anim"), VoxelAnimList);
    Table(out, crc, Heading("Warhead"), WarheadTypeHeap);
    Table(out, crc, Heading("Weapon"), WeaponTypeHeap);
    Table(out, crc, Heading("Particle Type"), ParticleTypeRegistry);
    Table(out, crc, Heading("Particle"), ParticleList);
    Table(out, crc, Heading("Particle System"), ParticleSystemList);
    Table(out, crc, Heading("Particle System Type"), ParticleSystemTypeRegistry);
    Table(out, crc, "\n\n*************** Bullet Type's**************\n\n", BulletTypeRegistry);
    Table(out, crc, Heading("Bullet"), Bullets);
    Table(out, crc, Heading("Waypoint Path"), WaypointPathHeap);
    Table(out, crc, Heading("Smudge Type"), SmudgeTypeHeap);
    Table(out, crc, Heading("Overlay Type"), OverlayTypeRegistry);
    Table(out, crc, Heading("Light Source"), LightSources);
    Table(out, crc, Heading("Building Light"), BuildingLights);
    Table(out, crc, Heading("Tube"), Tubes);
    Table(out, crc, Heading("Sides"), SideHeap);
    Table(out, crc, Heading("Xelorite"), Xelorites);
    Table(out, crc, Heading("Em Pulse"), EMPulses);
}

}  // namespace

// House 2 writes SYNC2.TXT. The name is the same each time, so a later dump replaces the earlier
// one.
std::string Sync_Dump_Path()
{
    char name[32];
    std::snprintf(name, sizeof(name), "SYNC%01d.TXT", Local_House_ID());
    return User_Data_Folder() + "/" + name;
}

// Captures the game as it is at the moment of the call, in either mode, so a frame's log has to be
// filled during that frame. `live` decides only how houses are listed: all of them with their
// names, or exactly eight entries. The Frame and Random fields are not touched here.
void Fill_Sync_Log(SyncFrameLog& log, bool live)
{
    log.Houses.clear();
    for (int32_t i = 0; i < Houses.Count() && (live || i < 8); ++i) {
        const HouseClass& house = *Houses[i];
        SyncLogHouse entry = {};
        const char* const type = House_Type_Name(&house);
        if (live) {
            Copy_Text(entry.Name, house.IniName);
        } else if (std::strcmp(type, "Neutral") == 0 || std::strcmp(type, "Special") == 0) {
            // The players' names come with the session's player records.
            Copy_Text(entry.Name, type);
        }
        entry.IsHuman = house.IsHuman ? 1 : 0;
        Copy_Text(entry.Color, Color_Name(house));
        entry.Index = house.ID;
        Copy_Text(entry.Type, type);
        log.Houses.push_back(entry);
    }
    // Fills the list up to eight entries: three houses are followed by five with Index -1, which
    // the printers skip.
    while (!live && log.Houses.size() < 8) {
        SyncLogHouse empty = {};
        empty.Index = -1;
        log.Houses.push_back(empty);
    }
    log.Objects.clear();
    Capture_All(log.Objects, Infantry);
    Capture_All(log.Objects, Units);
    Capture_All(log.Objects, Aircraft);
    Capture_All(log.Objects, Buildings);
    for (int32_t n = 0; n < LAYER_COUNT; ++n) {
        Capture_Layer(log.Layers[n], DisplayClass::Layer[n]);
    }
    // Goes into the extra list behind the map layers, where Layer_Lines looks for it.
    Capture_Layer(log.Layers[LAYER_COUNT], Logic);
}

// The object and layer lines need the houses of the same capture, because they turn owner IDs into
// house names by looking there. `offending` may be null, which leaves its block out.
std::string Sync_Dump_Text(const EventClass* offending)
{
    std::string out;
    Version_Lines(out);
    Session_Lines(out);
    for (int32_t i = 0; i < 256; ++i) {
        Print(out, "CRC[%d]=%x\n", i, CRCHistory[i]);
    }
    SyncFrameLog live;
    Fill_Sync_Log(live, true);
    // The same three printers, in the same order, are used in Sync_Log_Dump_Text, so the two kinds
    // of dump can be read side by side.
    House_Lines(out, live);
    Object_Lines(out, live, Form::LIVE);
    Layer_Lines(out, live, Form::LIVE);
    Print(out, "\nRandom Number:%d\n", static_cast<int32_t>(Scen != nullptr ? Scen->RandomNumber() : 0));
    Print(out, "My Frame:%d\n", GameFrame);
    if (offending != nullptr) {
        Offending_Lines(out, *offending);
    }
    Crc_Tables(out);
    return out;
}

// Only the low eight bits of `index` count: for house 2, index 261 gives SYNC2_005.TXT, the same
// file as index 5.
std::string Sync_Log_Dump_Path(int32_t index)
{
    char name[32];
    std::snprintf(name, sizeof(name), "SYNC%01d_%03d.TXT", Local_House_ID(), index & 255);
    return User_Data_Folder() + "/" + name;
}

std::string Sync_Log_Dump_Text(int32_t index, const EventClass* offending)
{
    // Refers to the slot in place, without copying it. As slots are chosen by the low eight bits,
    // the Frame printed below tells which frame the slot really holds.
    const SyncFrameLog& log = SyncLogs[index & 255];
    std::string out;
    Version_Lines(out);
    Session_Lines(out);
    Print(out, "\nFrame: %d\n", log.Frame);
    Print(out, "Slot: %d\n", index & 255);
    for (int32_t i = 0; i < 256; ++i) {
        // The checksum of the slot being dumped is marked with asterisks. Both formats take the
        // same two arguments, so they have to be changed together.
        Print(out, i == (index & 255) ? "CRC[%d]=%x  *****\n" : "CRC[%d]=%x\n", i, CRCHistory[i]);
    }
    House_Lines(out, log);
    Object_Lines(out, log, Form::LOG);
    Layer_Lines(out, log, Form::LOG);
    Print(out, "\nRandom Number:%d\n", static_cast<int32_t>(log.Random));
    if (offending != nullptr) {
        Offending_Lines(out, *offending);
    }
    // No checksum tables here: they are computed from the live objects, which no longer have the
    // state of the logged frame.
    return out;
}

namespace {

bool Write_Text(const std::string& path, const std::string& text)
{
    Mono_Printf("Writing sync data to file %s\n", path.c_str());
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        // Saved at once, since the logging call that follows may itself change errno.
        const int error = errno;
        Mono_Printf("Error - failed to open sync file for writing. Error code %d - %s\n", error, std::strerror(error));
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the condition so that the file is closed even after a short write.
    // Its result counts too, because buffered data may reach the disk only then and a full disk
    // can show up at that point.
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool Write_Sync_Log_Dump(int32_t index, const EventClass* offending)
{
    return Write_Text(Sync_Log_Dump_Path(index), Sync_Log_Dump_Text(index, offending));
}

bool Write_Sync_Dump(const EventClass* offending)
{
    const std::string path = Sync_Dump_Path();
    return Write_Text(path, Sync_Dump_Text(offending));
}

bool Handle_Out_Of_Sync(const EventClass& record)
{
    // The files are written before the question is asked, so they exist whatever the player
    // answers. A failed write is only logged and does not hold back the message. With extra
    // logging this makes 256 files, one for each slot.
    if (ExtraSyncLogging) {
        for (int32_t index = 0; index < 256; ++index) {
            Write_Sync_Log_Dump(index, &record);
        }
    } else {
        Write_Sync_Dump(&record);
    }
    const int32_t answer = Message_Box(StringTable_Fetch("TXT_OUT_OF_SYNC", __FILE__, __LINE__),
                                       StringTable_Fetch("TXT_CONTINUE", __FILE__, __LINE__),
                                       StringTable_Fetch("TXT_STOP", __FILE__, __LINE__));
    // Answer 0 is the first button, the one to continue. Any other answer returns false, which
    // tells the caller to stop the game.
    if (answer != 0) {
        return false;
    }
    // Called only when the player goes on. Without the hook the game continues all the same.
    if (Continue_Out_Of_Sync != nullptr) {
        Continue_Out_Of_Sync();
    }
    return true;
}

std::vector<RowOwner> Missing_Sync_Dump_Rows()
{
    std::vector<RowOwner> rows;
    if (Continue_Out_Of_Sync == nullptr) {
        rows.push_back({"Continue_Out_Of_Sync", "Connection manager, packet router, connection loss, kick voting"});
    }
    return rows;
}
