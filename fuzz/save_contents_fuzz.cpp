// Parts of a save's "CONTENTS" from any bytes: the first byte picks the
// record of loose values or the tubes' registry record. A loaded record
// leaves only values the game can use; a refused registry record makes
// nothing but tubes, which the sequence then deletes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "locomotion/tube.h"
#include "objects/core/mission.h"
#include "objects/core/save_game.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/powerup_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        Register_Class_Factories();
        return true;
    }();
    Check(registered);
    if (size == 0) {
        return 0;
    }
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    if (data[0] % 2 == 0) {
        if (SUCCEEDED(Load_Misc_Values(stream))) {
            for (const LandCharacteristicsStruct& land : LandCharacteristics) {
                for (const float speed : land.Speeds) {
                    Check(speed >= 0.0f && speed <= LAND_SPEED_MAX);
                }
            }
            for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
                Check(PowerupTable.Weight[i] >= 0 && PowerupTable.Weight[i] <= RulesClass::MAX_POWERUP_SHARE);
                Check(PowerupTable.Anim[i] >= -1 && PowerupTable.Anim[i] < AnimTypeRegistry.Count());
            }
            for (const MissionControlClass& control : MissionControl) {
                Check(control.Mission >= MISSION_NONE && control.Mission < MISSION_COUNT);
                Check(control.Rate >= 0.0 && control.Rate <= MissionControlClass::MAXIMUM_RATE);
            }
            Check(GameFrame >= 0);
        }
        CurrentObjects.Clear();
        TagListA.Clear();
        TagListB.Clear();
        PlayerPtr = nullptr;
    } else {
        const HRESULT result = Load_Vector(stream, Saved_Registries()[1]);
        if (FAILED(result)) {
            // Only tubes were made.
            Check(Objects.Count() == 0);
        }
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
    }
    stream->Release();
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    return 0;
}
