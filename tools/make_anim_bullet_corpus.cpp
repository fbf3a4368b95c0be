// Writes seed inputs for the animation and projectile type fuzz target:
//   make_anim_bullet_corpus <corpus folder>
// fills <corpus folder>/anim_bullet_type_fuzz/ with a selector byte (bit 0:
// projectile, bit 1: a saved record) and then INI text naming every key of
// the class, or a record the class saved.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "corpus_writer.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/type_registry.h"
#include "type_key_text.h"

namespace {

using CorpusWriter::Bytes;
using TypeKeyText::Record;
using TypeKeyText::Section;

// The type "FUZZ" and its art "ART", every key given.
template <class T>
Bytes Full_Text(uint8_t selector)
{
    const std::string text = Section("FUZZ", ObjectTypeClass::Keys()) + Section("FUZZ", T::Keys()) +
                             Section("ART", ObjectTypeClass::Art_Keys()) + Section("ART", T::Art_Keys());
    Bytes bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_anim_bullet_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "anim_bullet_type_fuzz";

    AnimTypeClass* const anim = AnimTypeClass::Find_Or_Make("FIRE");
    anim->Next = AnimTypeClass::Find_Or_Make("SMOKE");
    anim->Spawns = anim;
    anim->Rate = 60;
    BulletTypeClass* const bullet = BulletTypeClass::Find_Or_Make("SHELL");
    bullet->Trailer = anim->Next;
    bullet->AnimLow = 44;

    CorpusWriter::Maker maker("make_anim_bullet_corpus");
    int i = 0;
    maker.Save_Seed(folder, target, i++, Full_Text<AnimTypeClass>(0));
    maker.Save_Seed(folder, target, i++, Full_Text<BulletTypeClass>(1));
    maker.Save_Seed(folder, target, i++, Record(2, *anim));
    maker.Save_Seed(folder, target, i++, Record(3, *bullet));
    Empty_Type_Registries();
    return maker.Status();
}
