// Writes seed inputs for the voxel animation type fuzz target:
//   make_voxel_anim_corpus <corpus folder>
// fills <corpus folder>/voxel_anim_type_fuzz/ with a selector byte (bit 0: a
// saved record) and then INI text naming every key of the class, or a record
// the class saved.
#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus_writer.h"
#include "rules/type_registry.h"
#include "rules/voxel_anim_type.h"
#include "type_key_text.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_voxel_anim_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const char* const target = "voxel_anim_type_fuzz";

    const std::string text = TypeKeyText::Section("FUZZ", ObjectTypeClass::Keys()) +
                             TypeKeyText::Section("FUZZ", VoxelAnimTypeClass::Keys());
    CorpusWriter::Bytes full(text.begin(), text.end());
    full.insert(full.begin(), 0);

    VoxelAnimTypeClass* const meteor = VoxelAnimTypeClass::Find_Or_Make("METEOR");
    meteor->IsMeteor = true;
    meteor->Spawns = meteor;
    meteor->SpawnCount = 2;
    VoxelAnimTypeClass* const bits = VoxelAnimTypeClass::Find_Or_Make("BITS");
    bits->IsSharing = true;
    bits->SharePiece = VOXEL_SHARE_TURRET;

    CorpusWriter::Maker maker("make_voxel_anim_corpus");
    int i = 0;
    maker.Save_Seed(folder, target, i++, full);
    maker.Save_Seed(folder, target, i++, TypeKeyText::Record(1, *meteor));
    maker.Save_Seed(folder, target, i++, TypeKeyText::Record(1, *bits));
    Empty_Type_Registries();
    return maker.Status();
}
