#include "objects/core/save_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/core/core_objects.h"

namespace {

using Bytes = std::vector<uint8_t>;
using SaveStreamTest = CoreTest;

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
    out.Write_Text("Tank", 6);
    out.Write_Text("Overlong", 4);
    ASSERT_EQ(out.Result(), S_OK);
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
    const struct {
        int32_t count;
        HRESULT result;
    } cases[] = {{0, S_OK}, {10, S_OK}, {11, E_FAIL}, {-1, E_FAIL}};
    for (const auto& c : cases) {
        StreamRef stream;
        SaveStream(stream).Write(c.count);
        SaveStream(stream).Write(int32_t(5));
        ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
        LoadStream in(stream);
        int32_t count = 77;
        EXPECT_EQ(in.Read_Count(count, 10), c.result) << c.count;
        EXPECT_EQ(count, c.result == S_OK ? c.count : 77) << c.count;
        // A failure sticks: nothing more is read.
        int32_t next = 0;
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
    EXPECT_EQ(stream->Bytes(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    LoadStream in(stream);
    int* fields[3] = {&target, &target, &target};
    for (int*& field : fields) {
        ASSERT_EQ(in.Read_Pointer(field), S_OK);
        EXPECT_EQ(field, nullptr);
    }
    ASSERT_EQ(SwizzleManager.Requests.Count(), 2);
    EXPECT_EQ(SwizzleManager.Requests[1].Pointer, &fields[2]);
}

TEST_F(SaveStreamTest, NullStreamsAndShortReadsFail)
{
    int32_t value = 3;
    EXPECT_EQ(SaveStream(nullptr).Write(value), E_POINTER);
    EXPECT_EQ(LoadStream(nullptr).Read(value), E_POINTER);

    StreamRef stream(Bytes{1, 2, 3});
    LoadStream in(stream);
    EXPECT_EQ(in.Read(value), E_FAIL);  // three bytes for four, reported as success by the stream
    EXPECT_EQ(value, 3);
    char text[8];
    EXPECT_EQ(in.Read_Text(text), E_FAIL);
}

}  // namespace
