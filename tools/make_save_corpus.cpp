// Writes seed inputs for the save-game fuzz targets:
//   make_save_corpus <corpus folder>
// fills <corpus folder>/<target>/ for cstream_fuzz (block streams made by the
// compressed stream), compound_file_fuzz (compound files shaped like save
// games) and ole_load_fuzz (an allow-list selector, then objects saved by
// class id).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/cstream.h"
#include "objects/core/save_stream.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_ptr.h"
#include "platform/com/memory_stream.h"
#include "platform/com/storage/compound_file.h"

namespace {

using CorpusWriter::Bytes;
namespace fs = std::filesystem;

// The class id of ole_load_fuzz's saved object.
constexpr CLSID FUZZ_NODE_ID = Make_GUID("F0220001-0000-4000-8000-00000000F022");

// Small counts and keys with some noise, as object records are.
Bytes Record_Bytes(size_t n, uint32_t seed)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = i % 12 < 6 ? static_cast<uint8_t>(i / 36) : i % 12 < 9 ? 0 : static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

Bytes Noise(size_t n, uint32_t seed)
{
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// The linked stream the compressed stream makes of the data.
Bytes Packed(const Bytes& data)
{
    MemoryStream* target = MemoryStream::Create();
    {
        ComPtr<CStreamClass> stream(new CStreamClass);
        stream->Link_Stream(target);
        stream->Write(data.data(), static_cast<uint32_t>(data.size()), nullptr);
        stream->Unlink_Stream(nullptr);
    }
    Bytes bytes = target->Bytes();
    target->Release();
    return bytes;
}

// A compound file with the named streams, made through a scratch file that
// is removed afterwards; false with the reason in error.
bool Compound_File(const fs::path& scratch, const std::vector<std::pair<std::u16string, Bytes>>& streams,
                   Bytes& bytes, std::string& error)
{
    const std::string narrow = scratch.string();
    const std::u16string path(narrow.begin(), narrow.end());
    const auto made = [&] {
        ComPtr<IStorage> storage;
        if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                    storage.Put()))) {
            return false;
        }
        for (const auto& [name, data] : streams) {
            ComPtr<IStream> stream;
            if (FAILED(storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                             0, stream.Put())) ||
                FAILED(stream->Write(data.data(), static_cast<uint32_t>(data.size()), nullptr))) {
                return false;
            }
        }
        return SUCCEEDED(storage->Commit(STGC_DEFAULT));
    };
    bool good = made();
    if (!good) {
        error = "cannot write " + narrow + ": the compound file was not made";
    }
    good = good && ToolFile::Read(narrow, bytes, error);
    ::unlink(narrow.c_str());
    return good;
}

std::vector<std::pair<std::u16string, Bytes>> Save_Streams(size_t contents_size)
{
    std::vector<std::pair<std::u16string, Bytes>> streams{{u"CONTENTS", Packed(Record_Bytes(contents_size, 1))}};
    const char16_t* names[] = {u"Scenario Description", u"Player House", u"Version", u"Internal Version",
                               u"Start Time", u"Last Save Time", u"Play Time", u"Executable Name", u"Player Name",
                               u"Player Name2", u"Scenario Number", u"Campaign", u"GameType"};
    for (const char16_t* name : names) {
        streams.push_back({name, Record_Bytes(8, 2)});
    }
    return streams;
}

// ole_load_fuzz's object: the common record (key, ID, kind flags, reserved
// key, reserved value, dirty flag), then its partner's key and a value.
void Node_Record(IStream* stream, const CLSID& class_id, int32_t key, int32_t partner, int32_t value)
{
    WriteClassStm(stream, class_id);
    SaveStream out(stream);
    out.Write(key);
    out.Write(int32_t(100 + key));
    out.Write(uint8_t(0));
    out.Write(int32_t(0));
    out.Write(int32_t(0));
    out.Write(false);
    out.Write(partner);
    out.Write(value);
}

// The allow-list selector, then the records.
Bytes Node_Records(uint8_t selector, const std::vector<std::pair<CLSID, int32_t>>& nodes)
{
    MemoryStream* stream = MemoryStream::Create({selector});
    stream->Seek(0, STREAM_SEEK_END, nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node_Record(stream, nodes[i].first, int32_t(i + 1), nodes[i].second, int32_t(i * 7));
    }
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_save_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    CorpusWriter::Maker maker("make_save_corpus");

    int i = 0;
    for (const Bytes& data : {Bytes{0x42}, Record_Bytes(5000, 3), Record_Bytes(100000, 4), Noise(65536, 5)}) {
        maker.Save_Seed(folder, "cstream_fuzz", i++, Packed(data));
    }

    // The scratch file sits in the corpus folder, which the seeds above made.
    const fs::path scratch = folder / "compound.tmp";
    std::string error;
    Bytes file;
    i = 0;
    for (const size_t contents : {size_t(0), size_t(300), size_t(60000)}) {
        if (maker.Ok() && !Compound_File(scratch, Save_Streams(contents), file, error)) {
            maker.Fail(error);
        }
        maker.Save_Seed(folder, "compound_file_fuzz", i++, file);
    }
    if (maker.Ok() && !Compound_File(scratch, {}, file, error)) {
        maker.Fail(error);
    }
    maker.Save_Seed(folder, "compound_file_fuzz", i++, file);

    const CLSID unknown = Make_GUID("00000000-0000-0000-0000-000000000001");
    i = 0;
    maker.Save_Seed(folder, "ole_load_fuzz", i++,
                    Node_Records(0, {{FUZZ_NODE_ID, 2}, {FUZZ_NODE_ID, 3}, {FUZZ_NODE_ID, 1}, {FUZZ_NODE_ID, 0}}));
    maker.Save_Seed(folder, "ole_load_fuzz", i++, Node_Records(1, {{FUZZ_NODE_ID, 1}, {CStreamClass::ClassID, 0}}));
    maker.Save_Seed(folder, "ole_load_fuzz", i++, Node_Records(2, {{FUZZ_NODE_ID, 0}}));
    maker.Save_Seed(folder, "ole_load_fuzz", i++, Node_Records(0, {{FUZZ_NODE_ID, 5}, {unknown, 0}}));
    return maker.Status();
}
