// Writes seed inputs for the super weapon type fuzz target:
//   make_super_weapon_corpus <corpus folder>
// fills <corpus folder>/super_weapon_type_fuzz/ with a selector byte (bit 0:
// a saved record) and then INI text naming every key of the class, or a
// record the class saved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "rules/super_weapon_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_super_weapon_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "super_weapon_type_fuzz";

    const std::string text = "[FUZZ]\nName=Strike\nWeaponType=Gun\nAction=Nuke\nIsPowered=no\n"
                             "DisableableFromShell=yes\nPreClick=yes\nPostClick=yes\nShowTimer=yes\n"
                             "Type=MultiMissile\nPreDependent=ironcurtain\nAuxBuilding=SILO\nUseChargeDrain=yes\n"
                             "ManualControl=yes\nRechargeTime=1e12\nSidebarImage=../ABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    CorpusWriter::Bytes full{0};
    full.insert(full.end(), text.begin(), text.end());
    SuperWeaponTypeClass* const strike = SuperWeaponTypeClass::Find_Or_Make("STRIKE");
    strike->Type = SUPER_CHRONO_WARP;
    strike->Action = ActionType::ChronoWarp;
    strike->RechargeTime = 900;

    CorpusWriter::Maker maker("make_super_weapon_corpus");
    maker.Save_Seed(folder, target, 0, full);
    maker.Save_Seed(folder, target, 1, TypeKeyText::Record(1, *strike));
    Empty_Type_Registries();
    return maker.Status();
}
