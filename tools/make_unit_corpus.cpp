// Writes seed inputs for the vehicle fuzz targets:
//   make_unit_corpus <corpus folder>
// fills <corpus folder>/unit_load_fuzz/ with saved vehicles whose type is
// save key 1 or 2 (a fresh tank, a damaged and linked transport under way,
// one of the class factory's form), and <corpus folder>/unit_read_ini_fuzz/
// with a cell-form byte (bit 0: x and y apart) and [Units] sections of good
// and bad lines on the tiny world, whose picture cell (c, r) is map cell
// (c + 18, r + 18).
#include <cstdio>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "corpus_writer.h"
#include "locomotion/drive_locomotion.h"
#include "objects/core/swizzle.h"
#include "objects/units/unit.h"
#include "platform/com/memory_stream.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;

// The types take keys 1 and 2 before the vehicle's own pointers.
Bytes Saved(UnitClass& unit, UnitTypeClass* first, UnitTypeClass* second)
{
    SwizzleManager.Start_Save();
    SwizzleManager.Save_Key(first);
    SwizzleManager.Save_Key(second);
    MemoryStream* stream = MemoryStream::Create();
    unit.Save(stream, false);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Saved_Vehicles()
{
    UnitTypeClass* const tank = UnitTypeClass::Find_Or_Make("TANK");
    UnitTypeClass* const apc = UnitTypeClass::Find_Or_Make("APC");
    for (UnitTypeClass* type : {tank, apc}) {
        type->Locomotor = DriveLocomotionClass::ClassID;
        type->Strength = 300;
    }
    std::vector<Bytes> seeds;
    {
        UnitClass fresh(tank, nullptr);
        seeds.push_back(Saved(fresh, tank, apc));
    }
    {
        UnitClass leader(tank, nullptr);
        UnitClass moving(apc, nullptr);
        moving.LinkedUnit = &leader;
        moving.Strength = 120;
        moving.FiringFrame = 3;
        moving.DeathCounter = 2;
        moving.FlagHouse = 1;
        moving.IsHarvesting = true;
        moving.KeepAboard = 1;
        moving.Destination = Key_Only<AbstractClass>(0x100);
        seeds.push_back(Saved(moving, tank, apc));
        moving.Destination = nullptr;
        moving.LinkedUnit = nullptr;
    }
    {
        UnitClass blank;
        seeds.push_back(Saved(blank, tank, apc));
    }
    return seeds;
}

Bytes Section(bool apart, const std::string& lines)
{
    Bytes bytes{static_cast<uint8_t>(apart ? 1 : 0)};
    const std::string text = "[Units]\n" + lines;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_unit_corpus <corpus folder>\n");
        return 2;
    }
    Register_Class_Factories();
    CorpusWriter::Maker maker("make_unit_corpus");
    maker.Save_Seeds(argv[1], "unit_load_fuzz", Saved_Vehicles());
    // 22,24 and 24,24 are picture cells 4,6 and 6,6; 2 + 128 * 24 the old
    // number of picture cell 2,6.
    const std::vector<Bytes> sections = {
        Section(true, "0=Azure,TANK,256,22,24,96,Guard,None,100,2,0,1,1,0\n"
                      "1=Crimson,APC,128,24,24,0,Sleep,None,0,-1,0,-1,0,1\n"),
        Section(true, "0=Azure,HARV,200,34,19,0,Harvest\n1=Azure,MCV,256,31,36,64,Guard,None,0,-1,1\n"),
        Section(false, "0=Azure,TANK,250,3074,0,Guard\n1=Azure,TANK,0,3075,0,Guard\n"),
        Section(true, "0=Azure,TANK\n1=Nobody,TANK,256,22,24,0,Guard\n2=Azure,TANK,256,9999,9999,0,Guard\n"
                      "3=Azure,TANK,256,22,24,0,Dance\n4=Azure,TANK,9999,22,24,300,Guard,None,100000,0,0,77\n"),
    };
    for (int32_t i = 0; i < int32_t(sections.size()); ++i) {
        maker.Save_Seed(argv[1], "unit_read_ini_fuzz", i, sections[i]);
    }
    Empty_Type_Registries();
    return maker.Status();
}
