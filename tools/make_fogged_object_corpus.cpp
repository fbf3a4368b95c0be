// Writes seed inputs for the fogged image's load target:
//   make_fogged_object_corpus <corpus folder>
// fills <corpus folder>/fogged_object_load_fuzz/ with saved images: a
// smudge, a building with its owner and no records, one with three
// animation records, an invisible one with the most records a load takes,
// and a terrain image.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "corpus_writer.h"
#include "map/objects/fogged_object.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

// Builds one draw record whose type is only a key made from type_key, so no object type has to
// exist for a seed to name one.
FoggedObjectClass::DrawRecord Record(uintptr_t type_key, int32_t frame, int32_t flag, int32_t extra)
{
    return FoggedObjectClass::DrawRecord{Key_Only<ObjectTypeClass>(type_key), frame, flag, extra};
}

std::vector<Bytes> Images()
{
    std::vector<Bytes> seeds;
    // Every image gets its own Start_Save before it is written, so each seed is a save pass of its
    // own and doesn't continue the one before.
    const auto save = [&seeds](FoggedObjectClass& image) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(image, false));
    };

    FoggedObjectClass smudge;
    smudge.Kind = RTTI_SMUDGE;
    smudge.Coord = Coordinate(10 * 256, 12 * 256, 208);
    smudge.Bounds = TRect<int32_t>(-30, 45, 60, 30);
    smudge.Level = 2;
    smudge.SmudgeType = 3;
    smudge.SmudgeFrame = 1;
    save(smudge);

    // Has an owner but an empty DrawRecords, the zero-length case of the list.
    FoggedObjectClass bare;
    bare.Kind = RTTI_BUILDING;
    bare.Owner = Key_Only<HouseClass>(0x100);
    bare.Coord = Coordinate(3000, 2800, 0);
    save(bare);

    FoggedObjectClass building;
    building.Kind = RTTI_BUILDING;
    building.Owner = Key_Only<HouseClass>(0x100);
    building.Coord = Coordinate(5 * 256 + 128, 7 * 256 + 128, 104);
    building.Bounds = TRect<int32_t>(100, 50, 120, 90);
    building.Level = 1;
    building.DrawRecords.Add(Record(0x200, 4, 1, 0));
    // Adds keys 0x300, 0x310 and 0x320 with frames 0 to 2 and last values 10 to 12; with the 0x200
    // record above, the list holds four.
    for (int32_t i = 0; i < 3; ++i) {
        building.DrawRecords.Add(Record(0x300 + 0x10 * uintptr_t(i), i, 0, 10 + i));
    }
    save(building);

    FoggedObjectClass full;
    full.Kind = RTTI_BUILDING;
    full.Visible = false;
    full.DrawRecords.Add(Record(0x200, 0, 0, 0));
    // Starts at 1 because one record is already in, so the list ends at exactly MAX_DRAW_RECORDS;
    // starting at 0 would go one over. The negated index also puts negative values into the last
    // field.
    for (int32_t i = 1; i < FoggedObjectClass::MAX_DRAW_RECORDS; ++i) {
        full.DrawRecords.Add(Record(0x400 + uintptr_t(i), i, 0, -i));
    }
    save(full);

    FoggedObjectClass terrain;
    terrain.Kind = RTTI_TERRAIN;
    terrain.Coord = Coordinate(40 * 256, 2 * 256, 0);
    terrain.DrawRecords.Add(Record(0x500, 0, 0, 0));
    save(terrain);
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage returns 2 before anything is built or saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fogged_object_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_fogged_object_corpus");
    maker.Save_Seeds(argv[1], "fogged_object_load_fuzz", Images());
    return maker.Status();
}
