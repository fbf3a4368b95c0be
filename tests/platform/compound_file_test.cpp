/*
 * Writes compound files with named streams inside, reads them back and checks which calls are
 * refused. Streams are filled through a storage made by StgCreateDocfile and reach the file at
 * Commit; reading goes through a second storage from StgOpenStorage. The helpers return result
 * codes instead of asserting, so the same helpers serve the tests that expect a failure. Known
 * byte patterns make lost, cut or misplaced data visible. The fixture's temporary folder holds the
 * files.
 */
#include "platform/com/storage/compound_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "io/fifo_guard.h"
#include "io/temp_folder.h"
#include "platform/com/com_ptr.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each char becomes one UTF-16 unit, which is right for ASCII text only, so names and folder paths
// have to keep to that.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Bytes that differ from block to block, so a misplaced sector shows.
Bytes Pattern(size_t n, uint32_t seed)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so a given seed yields the same bytes each time. The i >> 9
        // term changes every 512 bytes.
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = static_cast<uint8_t>((seed >> 24) ^ (i >> 9));
    }
    return bytes;
}

struct NamedStream {
    std::string Name;
    Bytes Data;
};

// The save game's shape: one large stream and thirteen small ones, sizes on
// both sides of the 4 KB line between the two kinds of sectors.
std::vector<NamedStream> Save_Like_Streams()
{
    const char* names[] = {"Scenario Description", "Player House", "Version", "Internal Version",
                           "Start Time", "Last Save Time", "Play Time", "Executable Name", "Player Name",
                           "Player Name2", "Scenario Number", "Campaign", "GameType"};
    // Matched with the names by position: "Player House" is empty, and "Player Name", "Player
    // Name2" and "Scenario Number" have 4095, 4096 and 4097 bytes.
    const size_t sizes[] = {60, 0, 4, 4, 8, 8, 8, 16, 4095, 4096, 4097, 12000, 4};
    // The large stream has to stay first, because a test compares "contents" with streams[0].
    std::vector<NamedStream> streams{{"CONTENTS", Pattern(300000, 1)}};
    for (size_t i = 0; i < std::size(names); ++i) {
        // Seeds run from 2 upwards, so no stream shares its pattern with another or with the large
        // one.
        streams.push_back({names[i], Pattern(sizes[i], static_cast<uint32_t>(i + 2))});
    }
    return streams;
}

class CompoundFileTest : public ::testing::Test {
protected:
    std::u16string Path(const std::string& name) const { return Wide(Folder / name); }

    ComPtr<IStorage> Create(const std::u16string& path, uint32_t mode = STGM_CREATE | STGM_READWRITE |
                                                                         STGM_SHARE_EXCLUSIVE)
    {
        ComPtr<IStorage> storage;
        // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(StgCreateDocfile(path.c_str(), mode, 0, storage.Put()), S_OK);
        return storage;
    }

    static HRESULT Open(const std::u16string& path, ComPtr<IStorage>& storage)
    {
        // Put gives back what the pointer held before, so a test can open file after file with the
        // same variable.
        return StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, storage.Put());
    }

    static HRESULT Put_Stream(IStorage* storage, const std::string& name, const Bytes& data,
                              uint32_t mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE)
    {
        // Released on return, before the caller commits, so the storage has to keep the data
        // without it.
        ComPtr<IStream> stream;
        const HRESULT made = storage->CreateStream(Wide(name).c_str(), mode, 0, 0, stream.Put());
        if (FAILED(made)) {
            return made;
        }
        uint32_t done = 0;
        const HRESULT written = stream->Write(data.data(), static_cast<uint32_t>(data.size()), &done);
        // A write that succeeds but takes fewer bytes than given is turned into E_FAIL, so callers
        // need to check one value only.
        return SUCCEEDED(written) && done != data.size() ? E_FAIL : written;
    }

    // The whole stream, read in pieces of `piece` bytes.
    static HRESULT Get_Stream(IStorage* storage, const std::string& name, Bytes& data, uint32_t piece = 1000)
    {
        data.clear();
        ComPtr<IStream> stream;
        const HRESULT opened = storage->OpenStream(Wide(name).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                                   0, stream.Put());
        if (FAILED(opened)) {
            return opened;
        }
        Bytes chunk(piece);
        for (;;) {
            uint32_t done = 0;
            const HRESULT read = stream->Read(chunk.data(), piece, &done);
            if (FAILED(read)) {
                return read;
            }
            data.insert(data.end(), chunk.begin(), chunk.begin() + done);
            // A read shorter than asked marks the end. A stream of 12000 bytes read in pieces of
            // 1000 needs a thirteenth read, which brings 0 bytes. A piece of 0 would never end the
            // loop.
            if (done < piece) {
                return S_OK;
            }
        }
    }

    TempFolder Folder;
};

TEST_F(CompoundFileTest, StreamsComeBackAfterReopening)
{
    const std::vector<NamedStream> streams = Save_Like_Streams();
    {
        // Released at the end of this scope, so that what is read below comes from the file and
        // not from the storage that wrote it.
        ComPtr<IStorage> storage = Create(Path("game.sav"));
        for (const NamedStream& stream : streams) {
            ASSERT_EQ(Put_Stream(storage.Get(), stream.Name, stream.Data), S_OK) << stream.Name;
        }
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage;
    ASSERT_EQ(Open(Path("game.sav"), storage), S_OK);
    for (const NamedStream& stream : streams) {
        // Byte by byte, in pieces that fit no sector size, and in pieces larger than all streams
        // but the first.
        for (const uint32_t piece : {1u, 777u, 65536u}) {
            // Keeps the byte by byte pass off the large stream, which would need 300000 calls.
            if (piece == 1 && stream.Data.size() > 20000) {
                continue;
            }
            Bytes read;
            ASSERT_EQ(Get_Stream(storage.Get(), stream.Name, read, piece), S_OK) << stream.Name;
            EXPECT_EQ(read, stream.Data) << stream.Name << " in pieces of " << piece;
        }
    }
    // Names match without regard to case.
    Bytes read;
    EXPECT_EQ(Get_Stream(storage.Get(), "contents", read), S_OK);
    EXPECT_EQ(read, streams[0].Data);
}

TEST_F(CompoundFileTest, OpenedStreamsSeekStateTheirSizeAndRefuseWrites)
{
    const Bytes data = Pattern(5000, 9);
    {
        ComPtr<IStorage> storage = Create(Path("f"));
        ASSERT_EQ(Put_Stream(storage.Get(), "Data", data), S_OK);
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ComPtr<IStorage> storage;
    ASSERT_EQ(Open(Path("f"), storage), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(storage->OpenStream(u"Data", nullptr, STGM_READ, 0, stream.Put()), S_OK);

    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize, data.size());
    EXPECT_EQ(stat.type, STGTY_STREAM);

    uint64_t at = 0;
    // Ten bytes before the end of 5000 is position 4990. The read of 16 then succeeds with just
    // 10, so a caller has to look at the count as well as at the result.
    ASSERT_EQ(stream->Seek(-10, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at, data.size() - 10);
    uint8_t tail[16] = {};
    uint32_t done = 0;
    ASSERT_EQ(stream->Read(tail, sizeof(tail), &done), S_OK);
    ASSERT_EQ(done, 10u);
    EXPECT_TRUE(std::equal(tail, tail + 10, data.end() - 10));
    // A stream opened for reading cannot be moved past its end.
    EXPECT_NE(stream->Seek(1, STREAM_SEEK_END, &at), S_OK);

    // The count still holds 10 from the read above, so the zero expected next shows that the
    // refused write reset it.
    EXPECT_EQ(stream->Write(data.data(), 1, &done), STG_E_ACCESSDENIED);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->SetSize(1), STG_E_ACCESSDENIED);
    ComPtr<IStream> made;
    EXPECT_EQ(storage->CreateStream(u"New", STGM_CREATE | STGM_READWRITE, 0, 0, made.Put()), STG_E_ACCESSDENIED);
    EXPECT_FALSE(made);
}

TEST_F(CompoundFileTest, StreamNamesAreChecked)
{
    ComPtr<IStorage> storage = Create(Path("names"));
    // An empty name, one of 32 units, and four that contain a character a name may not have.
    const char16_t* bad[] = {u"", u"0123456789012345678901234567890x", u"a/b", u"a\\b", u"a:b", u"a!b"};
    for (const char16_t* name : bad) {
        ComPtr<IStream> stream;
        EXPECT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE, 0, 0, stream.Put()), STG_E_INVALIDNAME)
            << std::string(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_FALSE(stream);
    }
    // 31 units is the longest name.
    EXPECT_EQ(Put_Stream(storage.Get(), "0123456789012345678901234567890", {1}), S_OK);

    // A name given twice replaces the stream only with STGM_CREATE; names
    // compare without regard to case.
    ASSERT_EQ(Put_Stream(storage.Get(), "Version", {1, 1}), S_OK);
    // Without STGM_CREATE a name already in use is refused, even when it is spelled in another
    // case.
    EXPECT_EQ(Put_Stream(storage.Get(), "VERSION", {2, 2}, STGM_READWRITE | STGM_SHARE_EXCLUSIVE),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(Put_Stream(storage.Get(), "VERSION", {3, 3, 3}), S_OK);
    ComPtr<IStream> again;
    // A storage being written does not open its streams for reading; that takes a storage opened
    // from the file.
    EXPECT_EQ(storage->OpenStream(u"Version", nullptr, STGM_READ, 0, again.Put()), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);

    ComPtr<IStorage> opened;
    ASSERT_EQ(Open(Path("names"), opened), S_OK);
    Bytes read;
    ASSERT_EQ(Get_Stream(opened.Get(), "Version", read), S_OK);
    EXPECT_EQ(read, (Bytes{3, 3, 3}));
    EXPECT_EQ(Get_Stream(opened.Get(), "Missing", read), STG_E_FILENOTFOUND);
    // Opening checks the name as well, so a bad name is told apart from one that is merely not
    // there.
    EXPECT_EQ(Get_Stream(opened.Get(), "a/b", read), STG_E_INVALIDNAME);
}

// The file exists from its creation; each Commit writes it again with the
// streams as they stand, and a release without one keeps the last.
TEST_F(CompoundFileTest, CommitWritesTheFileAsTheStreamsStand)
{
    const std::u16string path = Path("commit");
    ComPtr<IStorage> storage = Create(path);
    {
        // Opened while the creator is still held and before any Commit: the file is already a
        // valid storage, just without streams.
        ComPtr<IStorage> opened;
        ASSERT_EQ(Open(path, opened), S_OK);
        Bytes read;
        EXPECT_EQ(Get_Stream(opened.Get(), "CONTENTS", read), STG_E_FILENOTFOUND);
    }
    ComPtr<IStream> contents;
    ASSERT_EQ(storage->CreateStream(u"CONTENTS", STGM_CREATE | STGM_READWRITE, 0, 0, contents.Put()), S_OK);
    const Bytes first = Pattern(6000, 3);
    ASSERT_EQ(contents->Write(first.data(), static_cast<uint32_t>(first.size()), nullptr), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    const Bytes more = Pattern(100, 4);
    // Comes after the last Commit, so these 100 bytes must not reach the file: it keeps 6000
    // bytes, not 6100.
    ASSERT_EQ(contents->Write(more.data(), static_cast<uint32_t>(more.size()), nullptr), S_OK);
    // Releasing the stream and then the storage must not write anything more.
    contents.Reset();
    storage.Reset();

    ComPtr<IStorage> opened;
    ASSERT_EQ(Open(path, opened), S_OK);
    Bytes read;
    ASSERT_EQ(Get_Stream(opened.Get(), "CONTENTS", read), S_OK);
    EXPECT_EQ(read, first);
}

TEST_F(CompoundFileTest, CreationRefusals)
{
    const std::u16string path = Path("kept");
    // These three bytes have to outlive the refused creation, so the check for an existing file
    // must come before anything empties it.
    Write_Bytes(Folder / "kept", {1, 2, 3});
    ComPtr<IStorage> storage;
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put()),
              STG_E_FILEALREADYEXISTS);
    EXPECT_FALSE(storage);
    EXPECT_EQ(Read_Bytes(Folder / "kept"), (Bytes{1, 2, 3}));

    EXPECT_EQ(StgCreateDocfile(Path("no/such/folder/f").c_str(), STGM_CREATE | STGM_READWRITE, 0, storage.Put()),
              STG_E_PATHNOTFOUND);
    // The path names the temporary folder itself, which cannot be replaced by a file.
    EXPECT_EQ(StgCreateDocfile(Wide(Folder.Path.string()).c_str(), STGM_CREATE | STGM_READWRITE, 0, storage.Put()),
              STG_E_ACCESSDENIED);
    EXPECT_EQ(StgCreateDocfile(u"", STGM_CREATE, 0, storage.Put()), STG_E_INVALIDNAME);
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE, 0, nullptr), STG_E_INVALIDPARAMETER);
    EXPECT_FALSE(storage);
}

TEST_F(CompoundFileTest, DamagedFilesAreRefusedCleanly)
{
    ComPtr<IStorage> storage;
    EXPECT_EQ(Open(Path("missing"), storage), STG_E_FILENOTFOUND);
    // No bytes at all, 100 equal bytes, which are fewer than the 512 of a header, and two patterns
    // long enough to hold a header but without a valid one.
    for (const Bytes& garbage : {Bytes{}, Bytes(100, 'x'), Pattern(8192, 5), Pattern(512, 6)}) {
        Write_Bytes(Folder / "garbage", garbage);
        EXPECT_EQ(Open(Path("garbage"), storage), STG_E_INVALIDHEADER) << garbage.size();
        EXPECT_FALSE(storage);
    }

    const std::vector<NamedStream> streams = Save_Like_Streams();
    {
        ComPtr<IStorage> made = Create(Path("whole"));
        for (const NamedStream& stream : streams) {
            ASSERT_EQ(Put_Stream(made.Get(), stream.Name, stream.Data), S_OK);
        }
        ASSERT_EQ(made->Commit(STGC_DEFAULT), S_OK);
    }
    const Bytes whole = Read_Bytes(Folder / "whole");
    // The large stream alone has 300000 bytes, so a smaller file could not hold everything and the
    // cuts below would prove little.
    ASSERT_GT(whole.size(), 300000u);
    // Cut anywhere: the file does not open, or a stream fails to open or to
    // read, or what comes is exactly what was written.
    int refused = 0;
    // Fine steps at the front, where the header is, and coarse ones after: 0, 97, 194 and on to
    // 4171, then 10322. Neither step is a multiple of 512, so the cuts fall at changing places
    // within the sectors.
    for (size_t cut = 0; cut < whole.size(); cut += cut < 4096 ? 97 : 6151) {
        Write_Bytes(Folder / "cut", Bytes(whole.begin(), whole.begin() + cut));
        // A refusal to open is a good outcome here, and there is nothing left to read for this
        // cut.
        if (FAILED(Open(Path("cut"), storage))) {
            ++refused;
            continue;
        }
        for (const NamedStream& stream : streams) {
            Bytes read;
            const HRESULT result = Get_Stream(storage.Get(), stream.Name, read, 4096);
            // A damaged file may lose a stream, but a read that reports success has to bring the
            // exact bytes.
            if (SUCCEEDED(result)) {
                EXPECT_EQ(read, stream.Data) << stream.Name << " cut at " << cut;
            } else {
                ++refused;
            }
        }
    }
    // Without this the loop would also pass if no cut were ever noticed.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(StgOpenStorage(Path("whole").c_str(), nullptr, STGM_READ, nullptr, 0, nullptr),
              STG_E_INVALIDPARAMETER);
}

// The reader would copy a pipe or a device into memory to its end first: it
// is refused before anything opens it.
TEST_F(CompoundFileTest, APipeIsRefusedUnopened)
{
    FifoGuard pipe(Folder / "pipe");
    // Where no pipe could be made there is nothing to test, and a later refusal could have some
    // other reason.
    ASSERT_TRUE(pipe.Made);
    ComPtr<IStorage> storage;
    EXPECT_EQ(Open(Path("pipe"), storage), STG_E_ACCESSDENIED);
    EXPECT_FALSE(storage);
    // The result code alone would not tell whether the pipe was opened before it was refused.
    EXPECT_EQ(pipe.Joined.load(), 0);
}

}  // namespace
