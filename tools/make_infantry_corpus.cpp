// Writes seed inputs for the infantry fuzz targets:
//   make_infantry_corpus <corpus folder>
// fills <corpus folder>/infantry_load_fuzz/ with saved infantry whose type
// is save key 1 or 2 (a fresh rifleman, a frightened, prone and disguised
// engineer in the water, one of the class factory's form), and
// <corpus folder>/infantry_read_ini_fuzz/ with a byte of reading flags
// (bit 0: x and y apart; bit 1: read as a scenario is, with no move
// verdict) and [Infantry] sections of good and bad lines on the tiny world,
// whose picture cell (c, r) is map cell (c + 18, r + 18).
#include <cstdio>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "corpus_writer.h"
#include "locomotion/walk_locomotion.h"
#include "objects/core/swizzle.h"
#include "objects/units/infantry.h"
#include "platform/com/memory_stream.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;

// The types take keys 1 and 2 before the infantry's own pointers.
Bytes Saved(InfantryClass& infantry, InfantryTypeClass* first, InfantryTypeClass* second)
{
    SwizzleManager.Start_Save();
    SwizzleManager.Save_Key(first);
    SwizzleManager.Save_Key(second);
    MemoryStream* stream = MemoryStream::Create();
    infantry.Save(stream, false);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Saved_Infantry()
{
    InfantryTypeClass* const rifle = InfantryTypeClass::Find_Or_Make("RIFLE");
    InfantryTypeClass* const engineer = InfantryTypeClass::Find_Or_Make("ENGINEER");
    for (InfantryTypeClass* type : {rifle, engineer}) {
        type->Locomotor = WalkLocomotionClass::ClassID;
        type->Strength = 100;
    }
    std::vector<Bytes> seeds;
    {
        InfantryClass fresh(rifle, nullptr);
        seeds.push_back(Saved(fresh, rifle, engineer));
    }
    {
        InfantryClass worked(engineer, nullptr);
        worked.Strength = 40;
        worked.Sequence = SEQUENCE_SWIM;
        worked.Countdown.Start(11);
        worked.Fear = 120;
        worked.IsProne = true;
        worked.IsBlocked = true;
        worked.IsDeployPending = true;
        worked.CountdownFlag = true;
        worked.WaterState = InfantryClass::IN_WATER;
        worked.IsSecondLifeUsed = true;
        worked.IsDisguised = true;
        worked.DisguiseType = rifle;
        worked.Destination = Key_Only<AbstractClass>(0x100);
        seeds.push_back(Saved(worked, rifle, engineer));
        worked.Destination = nullptr;
        worked.DisguiseType = nullptr;
    }
    {
        InfantryClass blank;
        seeds.push_back(Saved(blank, rifle, engineer));
    }
    return seeds;
}

Bytes Section(uint8_t flags, const std::string& lines)
{
    Bytes bytes{flags};
    const std::string text = "[Infantry]\n" + lines;
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_infantry_corpus <corpus folder>\n");
        return 2;
    }
    Register_Class_Factories();
    CorpusWriter::Maker maker("make_infantry_corpus");
    maker.Save_Seeds(argv[1], "infantry_load_fuzz", Saved_Infantry());
    // 22,24 and 24,24 are picture cells 4,6 and 6,6; 22 + 128 * 24 and
    // 24 + 128 * 24 their old numbers.
    const std::vector<Bytes> sections = {
        Section(1, "0=Azure,RIFLE,256,22,24,2,Guard,96,None,100,2,0,0,1\n"
                   "1=Crimson,ENGINEER,256,22,24,4,Sleep,0,None,0,-1,0,1,0\n"
                   "2=Crimson,RIFLE,256,24,24,3,Guard,192,None,0,-1,0,1,1\n"),
        Section(3, "0=Azure,RIFLE,256,22,24,2,Guard\n1=Azure,RIFLE,256,22,24,3,Guard\n"
                   "2=Azure,RIFLE,256,22,24,4,Guard\n3=Azure,RIFLE,256,22,24,1,Guard\n"
                   "4=Azure,ENGINEER,128,22,24,0,Area Guard,32,None,0,-1,1\n"),
        Section(0, "0=Azure,RIFLE,250,3094,2,Guard\n1=Azure,ENGINEER,0,3096,3,Guard\n"),
        Section(1, "0=Azure,RIFLE\n1=Nobody,RIFLE,256,22,24,2,Guard\n2=Azure,RIFLE,256,9999,9999,2,Guard\n"
                   "3=Azure,RIFLE,256,22,24,2,Dance\n4=Azure,RIFLE,256,22,24,7,Guard\n"
                   "5=Azure,RIFLE,9999,22,24,-1,Guard,300,None,100000,0,0,77\n6=Azure,RIFLE,256,22,24\n"),
    };
    for (int32_t i = 0; i < int32_t(sections.size()); ++i) {
        maker.Save_Seed(argv[1], "infantry_read_ini_fuzz", i, sections[i]);
    }
    Empty_Type_Registries();
    return maker.Status();
}
