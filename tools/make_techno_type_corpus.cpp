// Writes seed inputs for the saved combat type fuzz target:
//   make_techno_type_corpus <corpus folder>
// fills <corpus folder>/techno_type_load_fuzz/ with saved vehicle types: one
// as made, one whose lists and type fields all hold something.
#include <cstdio>
#include <filesystem>

#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"

namespace {

using CorpusWriter::Bytes;

// Runs Start_Save anew for each type, so the two records are made as separate saves rather than as
// parts of one.
Bytes Record(AbstractClass& type)
{
    SwizzleManager.Start_Save();
    return CorpusWriter::Saved_Record(type, true);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_techno_type_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "techno_type_load_fuzz";
    RulesClass rules;
    // The global points at a local of main, so it must be cleared before main returns or it would
    // dangle.
    Rules = &rules;

    UnitTypeClass* const plain = UnitTypeClass::Find_Or_Make("PLAIN");
    UnitTypeClass* const full = UnitTypeClass::Find_Or_Make("FULL");
    AnimTypeClass* const fire = AnimTypeClass::Find_Or_Make("FIRE");
    WeaponTypeClass* const gun = WeaponTypeClass::Find_Or_Make("GUN");
    full->Dock.Add(BuildingTypeClass::Find_Or_Make("PAD"));
    full->DebrisAnims.Add(fire);
    // The one animation goes into three lists, and the one weapon below into three fields, so the
    // record repeats references to the same object.
    full->Explosion.Add(fire);
    full->DestroyAnim.Add(fire);
    full->VoiceSelect.Add(3);
    full->DieSound.Add(4);
    full->DebrisMaximums.Add(2);
    full->Prerequisite.Add(-1);
    full->Weapons[0].Weapon = gun;
    full->EliteWeapons[3].Weapon = gun;
    full->DeathWeapon = gun;
    // The type refers to itself, so its record holds a reference to the very object it describes.
    full->UndeploysInto = full;
    full->TurretCount = 2;
    full->WeaponCount = 3;

    CorpusWriter::Maker maker("make_techno_type_corpus");
    // Numbers the seeds in call order: plain gets 0, full gets 1.
    int i = 0;
    maker.Save_Seed(folder, target, i++, Record(*plain));
    maker.Save_Seed(folder, target, i++, Record(*full));
    // Comes after the last Record call, since plain and full are registry types, and before Rules
    // is cleared, so the rules object is still reachable while the registries empty.
    Empty_Type_Registries();
    Rules = nullptr;
    return maker.Status();
}
