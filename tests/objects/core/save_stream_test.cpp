/*
 * Checks the byte format that SaveStream writes and LoadStream reads back, for plain values,
 * texts, counts, pointers and containers. Most tests write to a memory stream, compare its bytes,
 * seek to the start and read again, since writing and reading share the stream's one position.
 * Pointers are stored as keys from the global SwizzleManager; loading queues a request for each
 * non-null key, and Resolve() fills the fields once the objects have been announced under their
 * keys. The expected keys and request counts therefore need a manager that is clean when a test
 * starts. Damaged input must give an error and leave the target as it was.
 */
#include "objects/core/save_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/counter.h"
#include "foundation/type_list.h"
#include "objects/core/core_objects.h"
#include "objects/core/techno_type.h"
#include "rules/unit_type.h"

namespace {

using Bytes = std::vector<uint8_t>;
using SaveStreamTest = CoreTest;

// The enum is written at the width of its underlying type, so DARK takes two bytes, FD FF.
enum class Shade : int16_t { DARK = -3 };

TEST_F(SaveStreamTest, ValuesAreLittleEndianAtTheirWidth)
{
    StreamRef stream;
    SaveStream out(stream);
    out.Write(int16_t(-2));
    out.Write(uint32_t(0x01020304));
    out.Write(int64_t(-1));
    out.Write(true);
    out.Write(Shade::DARK);
    // The second argument is the fixed width of the field: "Tank" is filled up with zeros to 6
    // bytes.
    out.Write_Text("Tank", 6);
    // Width 4 leaves room for three letters and the zero, so "Ove" is stored.
    out.Write_Text("Overlong", 4);
    ASSERT_EQ(out.Result(), S_OK);
    // Values follow each other without alignment: the 32-bit word starts at byte 2, right after
    // the 16-bit one.
    const Bytes golden = {
        0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0x01, 0xFD, 0xFF, 'T',  'a',  'n',  'k',  0,    0,    'O',  'v',  'e',  0,
    };
    EXPECT_EQ(stream->Bytes(), golden);

    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    LoadStream in(stream);
    int16_t small = 0;
    uint32_t word = 0;
    int64_t wide = 0;
    bool flag = false;
    Shade shade{};
    // The array's length sets how many bytes are read, so 6 and 4 must match the widths used for
    // writing, or what follows would be read from the wrong place.
    char text[6];
    char cut[4];
    in.Read(small);
    in.Read(word);
    in.Read(wide);
    in.Read(flag);
    in.Read(shade);
    in.Read_Text(text);
    in.Read_Text(cut);
    ASSERT_EQ(in.Result(), S_OK);
    EXPECT_EQ(small, -2);
    EXPECT_EQ(word, 0x01020304u);
    EXPECT_EQ(wide, -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(shade, Shade::DARK);
    EXPECT_STREQ(text, "Tank");
    EXPECT_STREQ(cut, "Ove");
}

TEST_F(SaveStreamTest, CountsAreCheckedAgainstTheirMaximum)
{
    // The maximum passed below is 10 and is itself allowed; 11 and -1 fall just outside the range.
    const struct {
        int32_t count;
        HRESULT result;
    } cases[] = {{0, S_OK}, {10, S_OK}, {11, E_FAIL}, {-1, E_FAIL}};
    for (const auto& c : cases) {
        StreamRef stream;
        // Two short-lived writers on one stream: the position belongs to the stream, so the second
        // value lands behind the first.
        SaveStream(stream).Write(c.count);
        SaveStream(stream).Write(int32_t(5));
        ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        LoadStream in(stream);
        // A marker that differs from each count written, to show that a refused count is not
        // stored.
        int32_t count = 77;
        EXPECT_EQ(in.Read_Count(count, 10), c.result) << c.count;
        EXPECT_EQ(count, c.result == S_OK ? c.count : 77) << c.count;
        // A failure sticks: nothing more is read.
        int32_t next = 0;
        // For a count of 11 this returns E_FAIL although the four bytes of the 5 are there, and
        // next stays 0.
        EXPECT_EQ(in.Read(next), c.result) << c.count;
        EXPECT_EQ(next, c.result == S_OK ? 5 : 0) << c.count;
    }
}

TEST_F(SaveStreamTest, PointersTravelAsSaveKeys)
{
    int target = 0;
    StreamRef stream;
    SaveStream out(stream);
    out.Write_Pointer(&target);
    out.Write_Pointer(nullptr);
    out.Write_Pointer(&target);
    // The first pointer gets key 1, null is key 0, and the repeated pointer gets key 1 again: 4
    // bytes each.
    EXPECT_EQ(stream->Bytes(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    LoadStream in(stream);
    // The fields start out non-null, so the null seen after each read was put there by
    // Read_Pointer().
    int* fields[3] = {&target, &target, &target};
    // Must be a reference: the manager records the address of the field to fill later, and a copy
    // in the loop would be gone by then.
    for (int*& field : fields) {
        ASSERT_EQ(in.Read_Pointer(field), S_OK);
        EXPECT_EQ(field, nullptr);
    }
    // Three pointers were read but the null one queues nothing, so request 1 belongs to the third
    // field.
    ASSERT_EQ(SwizzleManager.Requests.Count(), 2);
    EXPECT_EQ(SwizzleManager.Requests[1].Pointer, &fields[2]);
}

TEST_F(SaveStreamTest, NullStreamsAndShortReadsFail)
{
    int32_t value = 3;
    // A wrapper may be built on a null stream; the error comes from the first call.
    EXPECT_EQ(SaveStream(nullptr).Write(value), E_POINTER);
    EXPECT_EQ(LoadStream(nullptr).Read(value), E_POINTER);

    StreamRef stream(Bytes{1, 2, 3});
    LoadStream in(stream);
    EXPECT_EQ(in.Read(value), E_FAIL);  // three bytes for four, reported as success by the stream
    EXPECT_EQ(value, 3);
    char text[8];
    EXPECT_EQ(in.Read_Text(text), E_FAIL);
}

TEST_F(SaveStreamTest, ContainersRoundTripEmptyOneAndGrown)
{
    for (const int32_t size : {0, 1, 25}) {
        SCOPED_TRACE(size);
        TypeList<int32_t> list;
        CounterClass counter;
        for (int32_t i = 0; i < size; ++i) {
            // The first entry is -3, so that a negative number is covered too.
            list.Add(i * 7 - 3);
            // Even slots go up and odd ones down, so the table holds 1 and -1 in turn.
            counter.Increment(i * 2);
            counter.Decrement(i * 2 + 1);
        }
        StreamRef stream;
        SaveStream out(stream);
        out.Write(list);
        out.Write(counter);
        ASSERT_EQ(out.Result(), S_OK);
        // Taken from the counter instead of computed, as the table's length need not equal the
        // number of slots in use.
        const int32_t slots = counter.Table().Length();
        // Each container is a 4-byte count followed by 4 bytes per entry.
        ASSERT_EQ(stream->Bytes().size(), size_t(4 + 4 * size + 4 + 4 * slots));
        if (size == 1) {
            EXPECT_EQ(Bytes(stream->Bytes().begin(), stream->Bytes().begin() + 8), (Bytes{1, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}));
        }

        ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        LoadStream in(stream);
        TypeList<int32_t> loaded{NoInitClass()};
        CounterClass loaded_counter;
        // Slot 70 lies beyond the saved data, so a read that merged instead of replacing would
        // leave a longer table.
        loaded_counter.Increment(70);  // replaced, not added to
        // The largest list has exactly 25 entries, so the inclusive limit is tested as well.
        ASSERT_EQ(in.Read(loaded, 25), S_OK);
        ASSERT_EQ(in.Read(loaded_counter, slots), S_OK);
        EXPECT_EQ(loaded, list);
        ASSERT_EQ(loaded_counter.Table().Length(), slots);
        for (int32_t i = 0; i < slots; ++i) {
            EXPECT_EQ(loaded_counter.Value(i), counter.Value(i)) << i;
        }
        // Numbers need no fixing up, so nothing may be queued.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    }
}

TEST_F(SaveStreamTest, TypeListsOfPointersAreQueuedForFixUpByClass)
{
    Concrete<UnitTypeClass> tank;
    Concrete<UnitTypeClass> truck;
    TestType plain;  // a type, but no techno type
    TypeList<TechnoTypeClass*> list;
    // The casts give all four entries one type, which a braced list in a range-for needs to deduce
    // its element type.
    for (TechnoTypeClass* type : {static_cast<TechnoTypeClass*>(&tank), static_cast<TechnoTypeClass*>(nullptr),
                                  static_cast<TechnoTypeClass*>(&truck), static_cast<TechnoTypeClass*>(&tank)}) {
        list.Add(type);
    }
    StreamRef saved;
    SaveStream out(saved);
    out.Write(list);
    // The manager hands out a key without any pointer being written; plain is the third object it
    // sees, so the key is 3.
    out.Write(SwizzleManager.Save_Key(&plain));
    // Count 4, then the keys of tank (1), null (0), truck (2) and tank again (1), then the lone
    // key of plain (3).
    const Bytes golden = {4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(saved->Bytes(), golden);

    // Then the same list with its last entry replaced by the key of the plain
    // type: a damaged save.
    Bytes bytes = golden;
    bytes.insert(bytes.end(), {4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
    StreamRef stream(bytes);
    LoadStream in(stream);
    TypeList<TechnoTypeClass*> loaded{NoInitClass()};
    TypeList<TechnoTypeClass*> damaged{NoInitClass()};
    int32_t skipped = 0;
    ASSERT_EQ(in.Read(loaded, 4), S_OK);
    // Steps over the lone key between the two lists; without it the second list would take 3 for
    // its count.
    ASSERT_EQ(in.Read(skipped), S_OK);
    ASSERT_EQ(in.Read(damaged, 4), S_OK);
    // Each list has three non-null keys.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 6);
    // The keys are those given out on saving; an object announced under another key would end up
    // in the wrong fields.
    SwizzleManager.Here_I_Am(1, static_cast<AbstractClass*>(&tank));
    SwizzleManager.Here_I_Am(2, static_cast<AbstractClass*>(&truck));
    SwizzleManager.Here_I_Am(3, static_cast<AbstractClass*>(&plain));
    // One fault among six requests: key 3 leads to an object that is no TechnoTypeClass.
    EXPECT_EQ(SwizzleManager.Resolve(), (SwizzleFaults{0, 1, 0}));
    EXPECT_EQ(loaded, list);
    ASSERT_EQ(damaged.Count(), 4);
    EXPECT_EQ(damaged[2], &truck);
    // The mismatched entry becomes null but keeps its place, so the count stays 4.
    EXPECT_EQ(damaged[3], nullptr);
}

TEST_F(SaveStreamTest, ContainerCountsBeyondTheMaximumOrTheDataAreRefused)
{
    const struct {
        const char* name;
        Bytes bytes;
        int32_t maximum;
    } cases[] = {
        {"above the maximum", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, 2},
        {"far above the maximum", {0xFF, 0xFF, 0xFF, 0x7F}, 100},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF}, 100},
        {"past the data", {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, 10},
        {"no count", {3, 0}, 10},
    };
    Concrete<UnitTypeClass> kept;
    // Each form reads into a container holding one known entry, which must survive all three
    // refusals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypeList<int32_t> numbers;
        numbers.Add(42);
        TypeList<TechnoTypeClass*> types;
        types.Add(&kept);
        CounterClass counter;
        counter.Increment(1);
        for (int form = 0; form < 3; ++form) {
            // A new stream and reader per form, because the position moves and a failure sticks.
            StreamRef stream(c.bytes);
            LoadStream in(stream);
            const HRESULT result = form == 0   ? in.Read(numbers, c.maximum)
                                   : form == 1 ? in.Read(types, c.maximum)
                                               : in.Read(counter, c.maximum);
            EXPECT_EQ(result, E_FAIL) << form;
        }
        EXPECT_EQ(numbers.Count(), 1);
        EXPECT_EQ(numbers[0], 42);
        ASSERT_EQ(types.Count(), 1);
        EXPECT_EQ(types[0], &kept);
        EXPECT_EQ(counter.Value(1), 1);
        // Also holds for "past the data", where two of the three keys are present: a refused list
        // leaves no request pointing into it.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    }
}

}  // namespace
