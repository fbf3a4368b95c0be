#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/rtti.h"

// The per-frame checksum of the game state that every player computes and
// compares, so that players who fall out of step find out.
//
// It is folded by rotate-and-add (Add_CRC), not by CRC-32: one value per
// object, cheap enough for every frame. Each computation draws twice from
// the scenario's synchronised generator, so every player must compute it on
// exactly the same frames.

// checksum = (checksum rotated left by 1) + value, in 32 bits.
constexpr void Add_CRC(uint32_t& checksum, uint32_t value)
{
    checksum = ((checksum << 1) | (checksum >> 31)) + value;
}

// X / 10 + (Y / 10) * 65536, the divisions truncating toward zero, in 32
// bits.
constexpr uint32_t Packed_Coord(const Coordinate& coord)
{
    return static_cast<uint32_t>(coord.X / 10) + static_cast<uint32_t>(coord.Y / 10) * 65536u;
}

// A 16-bit facing rounded to the nearest of 256 steps (0xFFC0 wraps to 0).
constexpr uint32_t Facing_Byte(uint16_t facing)
{
    return static_cast<uint32_t>((((facing >> 7) + 1) >> 1) & 255);
}

// The checksum of the current frame.
extern uint32_t GameCRC;

// While ExtraSyncLogging (game_loop.h) is set, every checksum computation
// also keeps a log of the frame's objects in SyncLogs, from which the
// per-frame dumps are written.
//
// One frame's log: the checksum, the second draw, the houses and every
// combat object and layer entry as they stood.
struct SyncLogHouse {
    char Name[20];
    uint8_t IsHuman;
    char Color[31];
    // -1 for the entries past the last house.
    int32_t Index;
    char Type[31];
};
struct SyncLogObject {
    RTTIType Kind;
    uint32_t Coord;
    int32_t TypeIndex;
    char TypeName[23];
    int32_t Owner;
    int32_t Target;
    char TargetKind[23];
    int32_t NavCom;
    char NavKind[23];
    int32_t SpeedAccum;
    uint16_t TrackNumber;
    uint16_t TrackIndex;
    uint8_t Facing;
    uint8_t Turret;
    int32_t Mission;
    int32_t Speed;
};
struct SyncLogEntry {
    int32_t Index;
    uint32_t Coord;
    // -1 when the kind has no type.
    int32_t TypeIndex;
    char TypeName[23];
    // 255 for none.
    uint8_t Owner;
    uint16_t Kind;
};
struct SyncFrameLog {
    uint32_t CRC = 0;
    uint32_t Random = 0;
    int32_t Frame = -1;
    // 8 entries in a log; every house in the live dump.
    std::vector<SyncLogHouse> Houses;
    // Infantry, vehicles, aircraft and buildings, in that order.
    std::vector<SyncLogObject> Objects;
    // The 5 map layers, then the logic layer.
    std::vector<SyncLogEntry> Layers[6];
};
extern SyncFrameLog SyncLogs[256];
// Fills a log with the current state (the checksum and draw fields
// aside). A frame's log keeps 8 house entries named by the players' names
// (the neutral and special houses by their type); the live dump's keeps
// every house by its own name.
void Fill_Sync_Log(SyncFrameLog& log, bool live = false);
// The checksum of frame F at index F & 255.
extern uint32_t CRCHistory[256];
// The second draw of the last computation.
extern uint32_t LastRandomValue;

// Folds every infantry, vehicle and building, every object of the map's
// layers and of the logic layer and one generator draw into GameCRC, then
// draws once more (Log_Sync_Frame).
void Compute_Game_CRC();
// The last step of Compute_Game_CRC: the second draw, with the frame's
// log filled at `index` while ExtraSyncLogging is on.
void Log_Sync_Frame(int32_t index);
// Compute_Game_CRC, stored in CRCHistory at the current frame.
void Record_Game_CRC();

// Whether a FRAMEINFO record's CRC (of frame `frame` - `delay`) differs
// from the local one.
bool Frame_CRC_Differs(int32_t frame, int32_t delay, uint32_t crc);

// "SYNC<house>.TXT" in the user's data folder: the game state in text, the
// offending frame record when there is one, and the object checksum tables
// ("Scenario" first). Writing it draws once from the synchronised generator.
// False (after a debug line) when the file cannot be opened.
bool Write_Sync_Dump(const EventClass* offending);
// The dump's text, as written.
std::string Sync_Dump_Text(const EventClass* offending);
// The file the dump goes to.
std::string Sync_Dump_Path();
// "SYNC<house>_<index>.TXT" from the frame log of that index; no object
// checksum tables.
bool Write_Sync_Log_Dump(int32_t index, const EventClass* offending);
std::string Sync_Log_Dump_Text(int32_t index, const EventClass* offending);
std::string Sync_Log_Dump_Path(int32_t index);

// The out-of-sync handling of a FRAMEINFO record: dump, ask the player
// ("TXT_OUT_OF_SYNC", Continue or Stop). True to go on.
bool Handle_Out_Of_Sync(const EventClass& record);
// What "Continue" does once the player chose it: leave the network (the
// connection manager's). Null until its owner lands.
extern void (*Continue_Out_Of_Sync)();

// The dump's fields that later work fills; each listed while it prints its
// placeholder (-1 or "none").
std::vector<RowOwner> Missing_Sync_Dump_Rows();
