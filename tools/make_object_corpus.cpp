// Writes seed inputs for the object root fuzz targets:
//   make_object_corpus <corpus folder>
// fills <corpus folder>/object_load_fuzz/ with saved object records: a new
// object, one on the map falling under a parachute with a cargo successor,
// a tag and a bomb, and one at the far corners of the value ranges;
// <corpus folder>/abstract_load_fuzz/ with type records (named, with texts
// of full length, unterminated texts); and <corpus folder>/swizzle_reset_fuzz/
// with the announcements and requests of a load, in order, out of order and
// with each kind of fault.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench/record_object.h"
#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "objects/core/abstract_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Saved_Record;

// A type whose saved record is the type part alone.
class RecordType : public AbstractTypeClass {
public:
    using AbstractTypeClass::AbstractTypeClass;
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        return Save_Type(out, clear_dirty != 0);
    }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

std::vector<Bytes> Type_Records()
{
    RecordType named("GI");
    std::strcpy(named.UIName, "Name:GI");
    std::strcpy(named.Name, "Rifle");
    named.Dirty = true;
    RecordType full(std::string(AbstractTypeClass::INI_NAME_LENGTH, 'I').c_str());
    std::memset(full.UIName, 'U', AbstractTypeClass::UI_NAME_LENGTH);
    std::memset(full.Name, 'N', AbstractTypeClass::NAME_LENGTH);
    const Bytes record = Saved_Record(named, false);
    // The texts' slots filled to the end, no terminator: the common part,
    // then 25, 32 and 49 bytes.
    Bytes unterminated(18, 0);
    unterminated[0] = 1;
    unterminated.insert(unterminated.end(), 25, 'A');
    unterminated.insert(unterminated.end(), 32, 'B');
    unterminated.insert(unterminated.end(), 49, 'C');
    return {record, Saved_Record(full, false), unterminated, Bytes(record.begin(), record.begin() + 18)};
}

// swizzle_reset_fuzz's records: what (bit 0 clear: an announcement; set: a
// request, bits 1-2 the field's class: none, any object, unit, building),
// which object (bits 0-1 its number, then 0 a unit, 1 a building, 2 a plain
// address), the key.
enum Field : uint8_t { UNTYPED = 1, ANY_OBJECT = 3, UNIT_FIELD = 5, BUILDING_FIELD = 7 };
enum Object : uint8_t { UNIT = 0, BUILDING = 4, PLAIN = 8 };

void Add(Bytes& seed, uint8_t what, uint8_t which, int32_t key)
{
    seed.insert(seed.end(), {what, which});
    Append_LE32(seed, uint32_t(key));
}

void Announce(Bytes& seed, uint8_t object, int32_t key)
{
    Add(seed, 0, object, key);
}

void Request(Bytes& seed, Field field, int32_t key)
{
    Add(seed, field, 0, key);
}

std::vector<Bytes> Swizzle_Loads()
{
    // A load: every object announces itself, every field asks for its key.
    Bytes load;
    for (uint8_t i = 0; i < 4; ++i) {
        Announce(load, UNIT + i, 100 + i);
        Announce(load, BUILDING + i, 200 + i);
    }
    Announce(load, PLAIN + 1, 300);
    Request(load, UNIT_FIELD, 101);
    Request(load, BUILDING_FIELD, 203);
    Request(load, ANY_OBJECT, 100);
    Request(load, ANY_OBJECT, 202);
    Request(load, UNTYPED, 300);
    Request(load, UNIT_FIELD, 0);

    // Fields asked for before their objects announce themselves.
    Bytes reversed;
    Request(reversed, UNIT_FIELD, 7);
    Request(reversed, ANY_OBJECT, 8);
    Request(reversed, UNIT_FIELD, 7);
    Announce(reversed, UNIT + 2, 7);
    Announce(reversed, BUILDING, 8);

    // Faults: a key never announced, a field of the wrong class, a key two
    // objects announce, a plain address asked for as an object; and one
    // object announced twice, which is no fault.
    Bytes faults;
    Announce(faults, UNIT, 1);
    Announce(faults, BUILDING, 2);
    Announce(faults, BUILDING + 1, 3);
    Announce(faults, UNIT + 3, 3);
    Announce(faults, PLAIN, 4);
    Announce(faults, UNIT + 1, 5);
    Announce(faults, UNIT + 1, 5);
    Request(faults, UNIT_FIELD, 99);
    Request(faults, UNIT_FIELD, 2);
    Request(faults, BUILDING_FIELD, 1);
    Request(faults, ANY_OBJECT, 3);
    Request(faults, ANY_OBJECT, 4);
    Request(faults, UNIT_FIELD, 5);
    Request(faults, UNTYPED, -1);
    return {load, reversed, faults};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_object_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    SwizzleManager.Start_Save();
    CorpusWriter::Maker maker("make_object_corpus");

    RecordObject fresh;
    maker.Save_Seed(folder, "object_load_fuzz", 0, Saved_Record(fresh, false));

    RecordObject cargo;
    auto* tag = CorpusWriter::Key_Only<TagClass>(0x1000);
    auto* bomb = CorpusWriter::Key_Only<BombClass>(0x2000);
    RecordObject falling;
    falling.ID = 12;
    falling.Next = &cargo;
    falling.AttachedTag = tag;
    falling.AttachedBomb = bomb;
    falling.Strength = 180;
    falling.InLimbo = false;
    falling.IsDown = true;
    falling.IsFalling = true;
    falling.HasParachute = true;
    falling.FallRate = -3;
    falling.CustomSound = 4;
    falling.Layer = 3;
    falling.Coord = Coordinate(25728, 25728, 1040);
    maker.Save_Seed(folder, "object_load_fuzz", 1, Saved_Record(falling, false));

    RecordObject extreme;
    extreme.ID = INT_MAX;
    extreme.Strength = INT_MIN;
    extreme.FallRate = INT_MIN;
    extreme.Layer = INT_MAX;
    extreme.Coord = Coordinate(INT_MIN, INT_MAX, INT_MIN);
    maker.Save_Seed(folder, "object_load_fuzz", 2, Saved_Record(extreme, false));
    maker.Save_Seeds(folder, "abstract_load_fuzz", Type_Records());
    maker.Save_Seeds(folder, "swizzle_reset_fuzz", Swizzle_Loads());
    return maker.Status();
}
