// Writes seed inputs for the vehicle, infantry, aircraft and building type
// fuzz target:
//   make_unit_infantry_aircraft_corpus <corpus folder>
// fills <corpus folder>/unit_infantry_aircraft_type_fuzz/ with a selector
// byte (0 vehicle, 1 infantry, 2 aircraft, 3 building; bit 2: a saved
// record) and then
// INI text naming every key of the class, or a record the class saved.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>

#include "corpus_writer.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "type_key_text.h"

namespace {

using CorpusWriter::Bytes;
using TypeKeyText::Record;
using TypeKeyText::Section;

// The type "FUZZ" (and "FV") and its own art, every own key given; the
// infantry's sequence section names every record.
template <class T>
Bytes Full_Text(uint8_t selector)
{
    std::string text = Section("FUZZ", T::Keys()) + Section("FUZZ", T::Art_Keys());
    if constexpr (std::is_same_v<T, UnitTypeClass>) {
        text += "[FV]\nNormalTurretIndex=2\nNormalTurretWeapon=0\nFlakTurretWeapon=14\nCowTurretWeapon=15\n";
    }
    if constexpr (std::is_same_v<T, BuildingTypeClass>) {
        text += "[FUZZ]\nUpgrades=5\nNumberOfDocks=40\nToTile=BRIDGE\nDeployingAnim=GTDEPL\nBibShape=..\\BIB\n";
    }
    if constexpr (std::is_same_v<T, InfantryTypeClass>) {
        text += "[FUZZ]\nSequence=SEQ\n[SEQ]\n";
        for (const char* name : InfantryTypeClass::Sequence_Names()) {
            text += std::string(name) + "=1,2,3,NE\n";
        }
    }
    Bytes bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_unit_infantry_aircraft_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "unit_infantry_aircraft_type_fuzz";

    UnitTypeClass* const unit = UnitTypeClass::Find_Or_Make("TANK");
    unit->Facings = 32;
    InfantryTypeClass* const infantry = InfantryTypeClass::Find_Or_Make("RIFLE");
    infantry->DeathAnims.Add(AnimTypeClass::Find_Or_Make("DIE"));
    infantry->Sequence[3] = {8, 6, 6, 2};
    AircraftTypeClass* const aircraft = AircraftTypeClass::Find_Or_Make("ORCA");
    aircraft->Trailer = AnimTypeClass::Find_Or_Make("TRAIL");
    BuildingTypeClass* const building = BuildingTypeClass::Find_Or_Make("REFINERY");
    building->FreeUnit = unit;
    building->NumberOfDocks = 2;
    building->DockingOffsets.resize(2);

    CorpusWriter::Maker maker("make_unit_infantry_aircraft_corpus");
    int i = 0;
    maker.Save_Seed(folder, target, i++, Full_Text<UnitTypeClass>(0));
    maker.Save_Seed(folder, target, i++, Full_Text<InfantryTypeClass>(1));
    maker.Save_Seed(folder, target, i++, Full_Text<AircraftTypeClass>(2));
    maker.Save_Seed(folder, target, i++, Record(4, *unit));
    maker.Save_Seed(folder, target, i++, Record(5, *infantry));
    maker.Save_Seed(folder, target, i++, Record(6, *aircraft));
    maker.Save_Seed(folder, target, i++, Full_Text<BuildingTypeClass>(3));
    maker.Save_Seed(folder, target, i++, Record(7, *building));
    Empty_Type_Registries();
    return maker.Status();
}
