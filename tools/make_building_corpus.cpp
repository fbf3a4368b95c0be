// Writes seed inputs for the building fuzz targets:
//   make_building_corpus <corpus folder>
// fills <corpus folder>/building_load_fuzz/ with saved buildings whose type
// is save key 1 or 2 (a fresh yard, a worked power plant with an upgrade,
// one of the class factory's form), and
// <corpus folder>/building_read_ini_fuzz/ with a cell-form byte
// (bit 0: x and y apart) and [Structures] sections of good and bad lines
// on the tiny world, whose picture cell (c, r) is map cell (c + 18, r + 18).
#include <cstdio>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/units/building.h"
#include "platform/com/memory_stream.h"
#include "rules/building_type.h"
#include "rules/type_registry.h"

namespace {

using CorpusWriter::Bytes;

// The types take keys 1 and 2 before the building's own pointers.
Bytes Saved(BuildingClass& building, BuildingTypeClass* first, BuildingTypeClass* second)
{
    SwizzleManager.Start_Save();
    SwizzleManager.Save_Key(first);
    SwizzleManager.Save_Key(second);
    MemoryStream* stream = MemoryStream::Create();
    building.Save(stream, false);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Saved_Buildings()
{
    BuildingTypeClass* const yard = BuildingTypeClass::Find_Or_Make("YARD");
    BuildingTypeClass* const power = BuildingTypeClass::Find_Or_Make("POWER");
    for (BuildingTypeClass* type : {yard, power}) {
        type->Strength = 500;
    }
    std::vector<Bytes> seeds;
    {
        BuildingClass fresh(yard, nullptr);
        seeds.push_back(Saved(fresh, yard, power));
    }
    {
        BuildingClass worked(power, nullptr);
        worked.Strength = 120;
        worked.Upgrades[0] = yard;
        worked.UpgradeLevel = 1;
        worked.CurrentMode = 1;
        worked.SurvivorCount = 2;
        worked.IsPowered = false;
        worked.IsWaiting = true;
        worked.FenceState = 12;
        worked.LinkedValue = 9;
        seeds.push_back(Saved(worked, yard, power));
    }
    {
        BuildingClass blank;
        seeds.push_back(Saved(blank, yard, power));
    }
    return seeds;
}

Bytes Section(bool apart, const std::string& lines)
{
    Bytes bytes{static_cast<uint8_t>(apart ? 1 : 0)};
    const std::string text = "[Structures]\n" + lines;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_building_corpus <corpus folder>\n");
        return 2;
    }
    Register_Class_Factories();
    CorpusWriter::Maker maker("make_building_corpus");
    maker.Save_Seeds(argv[1], "building_load_fuzz", Saved_Buildings());
    // 24,24 and 30,24 are picture cells 6,6 and 12,6; 24 + 128 * 30 the old
    // number of picture cell 6,12.
    const std::vector<Bytes> sections = {
        Section(true, "1=Azure,YARD,256,24,24,64,None,1,0,1,0,7,POWER,None,None,1,0\n"
                      "2=Crimson,POWER,128,30,24,0,None,0,1,0,0,1,None,None,None,0,1\n"),
        Section(true, "1=Azure,BARRACKS,255,24,24,0,None\n2=Azure,REFINERY,100,30,24\n"),
        Section(false, "1=Azure,TURRET,256,3864,0\n2=Azure,WALL,256,3865,0,None\n"),
        Section(true, "1=Azure,YARD\n2=Nobody,YARD,256,24,24\n3=Azure,YARD,256,9999,9999\n"
                      "4=Azure,POWER,9999,24,24,999,None,0,0,1,9,1,POWER,POWER,POWER\n5=Azure,YARD,-4,30,24\n"),
    };
    for (int32_t i = 0; i < int32_t(sections.size()); ++i) {
        maker.Save_Seed(argv[1], "building_read_ini_fuzz", i, sections[i]);
    }
    Empty_Type_Registries();
    return maker.Status();
}
