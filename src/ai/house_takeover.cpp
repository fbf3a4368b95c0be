#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"

void HouseClass::Ally_Computer_Houses()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        if (house->IsDefeated || house->Is_Human_Control()) {
            continue;
        }
        house->IsComputerAllied = true;
        for (int32_t j = 0; j < Houses.Count(); ++j) {
            HouseClass* const other = Houses[j];
            if (other == house || other->IsDefeated) {
                continue;
            }
            if (other->Is_Human_Control()) {
                house->Make_Enemy(other, false);
            } else {
                house->Make_Ally(other, false);
            }
        }
    }
}
