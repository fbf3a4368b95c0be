// Writes seed inputs for the warhead and weapon fuzz target:
//   make_weapon_corpus <corpus folder>
// fills <corpus folder>/weapon_warhead_fuzz/ with rules texts (case 0), key
// values (case 1) and saved records of a warhead and a weapon (case 2).
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

using CorpusWriter::Bytes;

constexpr const char* TARGET = "weapon_warhead_fuzz";

// Puts the case selector in front of the text. No length or terminator follows, so the text runs
// to the end of the seed.
Bytes Seed(uint8_t selector, const std::string& text)
{
    Bytes bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// Saves one object into a fresh memory stream and returns its bytes, or empty bytes if the stream
// cannot be made or the save fails.
Bytes Record(AbstractClass& type)
{
    Bytes bytes;
    MemoryStream* const stream = MemoryStream::Create();
    SwizzleManager.Start_Save();
    if (stream != nullptr && SUCCEEDED(type.Save(stream, 1))) {
        // The bytes are copied out here because the stream is released just below.
        bytes = stream->Bytes();
    }
    if (stream != nullptr) {
        stream->Release();
    }
    return bytes;
}

// Case 2: the length byte, the warhead record padded to 8n bytes, the weapon
// record.
Bytes Records()
{
    // Find_Or_Make keeps these objects in the type registries, so the raw pointers are good until
    // the registries are emptied at the end.
    WarheadTypeClass* const warhead = WarheadTypeClass::Find_Or_Make("HE");
    warhead->AnimList.Add(AnimTypeClass::Find_Or_Make("Boom"));
    warhead->AnimList.Add(AnimTypeClass::Find_Or_Make("Puff"));
    warhead->Verses[4] = 0.0;
    WeaponTypeClass* const weapon = WeaponTypeClass::Find_Or_Make("Gun");
    weapon->Warhead = warhead;
    weapon->Projectile = BulletTypeClass::Find_Or_Make("Shell");
    weapon->Anim.Add(AnimTypeClass::Find_Or_Make("Flash"));
    weapon->Report.Add(0);
    weapon->Report.Add(3);

    Bytes head = Record(*warhead);
    // Rounds up to whole blocks of 8: 61 bytes give (61 + 7) / 8 = 8 blocks, padded with zeros to
    // 64, while 64 bytes stay at 8. The count travels in one byte, which covers records up to 255
    // * 8 = 2040 bytes.
    const size_t blocks = (head.size() + 7) / 8;
    head.resize(blocks * 8);
    Bytes bytes{2, static_cast<uint8_t>(blocks)};
    bytes.insert(bytes.end(), head.begin(), head.end());
    const Bytes tail = Record(*weapon);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    // Must follow the second Record call, which still reads the weapon and the types it points to.
    Empty_Type_Registries();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_weapon_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Ordinary entries are mixed with awkward ones: HE listed again in lower case, empty list
    // items, 1e999 beyond the range of a double, and a color part of 300.
    const std::string rules =
        "[Warheads]\n0=HE\n1=AP\n2=he\n[Weapons]\n0=Gun\n1=Laser\n"
        "[HE]\nVerses=100%,50%,25%,0,0.125,1e999,inf,abc,,12.5%\nAnimList=Boom,,none, Puff,Boom\n"
        "CellSpread=1.5\nWall=yes\nParticle=Sparks\n"
        "[Gun]\nWarhead=HE\nProjectile=Shell\nAnim=Flash\nReport=Invalid Voc,<none>,Bang\nSpeed=150\n"
        "Range=5.5\nLaserDuration=200\nAssaultAnim=Claw\nLaserInnerColor=1,2,300\n"
        "[Laser]\nWarhead=none\nProjectile=<none>\nRange=1e10\nIsLaser=yes\n";
    CorpusWriter::Maker maker("make_weapon_corpus");
    int i = 0;
    maker.Save_Seed(folder, TARGET, i++, Seed(0, rules));
    maker.Save_Seed(folder, TARGET, i++, Seed(1, "50%,25%,,0.125,,none,x,Invalid Voc"));
    // 200 commas give 200 empty items before the single value.
    maker.Save_Seed(folder, TARGET, i++, Seed(1, std::string(200, ',') + "1"));
    // Records writes its own selector byte, so it does not go through Seed.
    maker.Save_Seed(folder, TARGET, i++, Records());
    return maker.Status();
}
