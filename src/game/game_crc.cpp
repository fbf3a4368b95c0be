/*
 * Reduces the game state to one number per frame and keeps 256 frames of them for comparison.
 * Record_Game_CRC runs the whole chain: Compute_Game_CRC rebuilds GameCRC from zero,
 * Log_Sync_Frame makes the second draw, and the result goes into CRCHistory, where
 * Frame_CRC_Differs looks it up. Because Add_CRC rotates before adding, the order of the lists and
 * of the objects in them counts as well as their values.
 */
#include "game/game_crc.h"

#include "app/globals.h"
#include "display/display.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "game/net_frame.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "scenario/scenario.h"

uint32_t GameCRC = 0;
uint32_t CRCHistory[256] = {};
uint32_t LastRandomValue = 0;
SyncFrameLog SyncLogs[256];
void (*Continue_Out_Of_Sync)() = Continue_Alone;

namespace {

uint32_t Draw()
{
    return Scen != nullptr ? Scen->RandomNumber() : 0;
}

// Animations that are going (ID -2) are left out of the layer sums.
void Add_Layer(const LayerClass& layer)
{
    for (int32_t i = 0; i < layer.Count(); ++i) {
        const ObjectClass* const object = layer[i];
        // A skipped entry does not even rotate the checksum, so it leaves no trace in the result.
        if (object == nullptr || (object->Get_RTTI() == RTTI_ANIM && object->ID == -2)) {
            continue;
        }
        Add_CRC(GameCRC, Packed_Coord(object->Center_Coord()) + static_cast<uint32_t>(object->Get_RTTI()));
    }
}

}  // namespace

void Compute_Game_CRC()
{
    GameCRC = 0;
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* const soldier = Infantry[i];
        Add_CRC(GameCRC, Packed_Coord(soldier->Center_Coord()) + Facing_Byte(soldier->BodyFacing.Current().Get_Raw()));
    }
    for (int32_t i = 0; i < Units.Count(); ++i) {
        const UnitClass* const unit = Units[i];
        Add_CRC(GameCRC, Packed_Coord(unit->Center_Coord()) + Facing_Byte(unit->BodyFacing.Current().Get_Raw()) +
                             Facing_Byte(unit->Turret_Facing().Get_Raw()));
    }
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        Add_CRC(GameCRC,
                Packed_Coord(building->Center_Coord()) + Facing_Byte(building->BodyFacing.Current().Get_Raw()));
    }
    for (const LayerClass& layer : DisplayClass::Layer) {
        Add_Layer(layer);
    }
    Add_Layer(Logic);
    Add_CRC(GameCRC, Draw());
    Log_Sync_Frame(GameFrame & 255);
}

void Log_Sync_Frame(int32_t index)
{
    // Drawn outside the logging test, so that the generator advances equally with logging on or
    // off.
    LastRandomValue = Draw();
    if (ExtraSyncLogging) {
        SyncFrameLog& log = SyncLogs[index & 255];
        Fill_Sync_Log(log);
        log.CRC = GameCRC;
        log.Random = LastRandomValue;
        log.Frame = GameFrame;
    }
}

void Record_Game_CRC()
{
    Compute_Game_CRC();
    CRCHistory[GameFrame & 255] = GameCRC;
}

bool Frame_CRC_Differs(int32_t frame, int32_t delay, uint32_t crc)
{
    // The mask also handles a negative difference: frame 3 with delay 5 gives -2, slot 254. A slot
    // is reused 256 frames later.
    return CRCHistory[(frame - delay) & 255] != crc;
}
