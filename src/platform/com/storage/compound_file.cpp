/*
 * Reads and writes structured storage files through libgsf, behind the IStorage and IStream
 * interfaces. StgCreateDocfile yields a storage that gathers its streams in memory and hands them
 * to Write_File at each Commit, the first one inside StgCreateDocfile itself. StgOpenStorage
 * yields a storage over an opened file, whose OpenStream wraps a child of the gsf root in a
 * read-only stream. Both entry points call Start_Gsf before they touch the library.
 */
#include "platform/com/storage/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/memory_stream.h"

namespace {

// The longest element name, in units, without its terminator.
constexpr size_t MAX_NAME = 31;

// A damaged file makes the library complain through GLib's log as it
// refuses it; the refusal is the answer here, so the complaints go to the
// debug print.
void Log_Gsf(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    Mono_Printf("%s: %s\n", domain != nullptr ? domain : "", message != nullptr ? message : "");
}

// Must run before any other gsf call. Threads that arrive together wait until the first has
// finished; later calls return at once.
void Start_Gsf()
{
    static std::once_flag started;
    std::call_once(started, [] {
        gsf_init();
        for (const char* domain : {"libgsf", "libgsf:msole"}) {
            // G_LOG_LEVEL_ERROR stays with GLib's default handler, since GLib aborts the program
            // after such a message.
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR), Log_Gsf, nullptr);
        }
    });
}

// A GObject is counted, so the holder gives back one reference instead of deleting. unique_ptr
// skips the call for null, which g_object_unref does not accept.
template <class T>
struct GObjectDrop {
    void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectHeld = std::unique_ptr<T, GObjectDrop<T>>;

// Owns the error a gsf call may leave behind. GLib wants the pointer null on entry, so a holder
// can serve a second call if the first set no error.
struct GErrorHeld {
    ~GErrorHeld()
    {
        if (Error != nullptr) {
            g_error_free(Error);
        }
    }
    GError* Error = nullptr;
};

// The UTF-8 form of a UTF-16 text; false for text that is not UTF-16.
bool To_UTF8(const char16_t* text, std::string& out)
{
    // The length -1 means the text ends at its zero, so it must not be null; callers test that
    // first. An unpaired surrogate makes the conversion fail.
    gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text), -1, nullptr, nullptr, nullptr);
    if (converted == nullptr) {
        return false;
    }
    out = converted;
    g_free(converted);
    return true;
}

bool Valid_Name(const char16_t* name)
{
    if (name == nullptr) {
        return false;
    }
    size_t length = 0;
    for (; name[length] != 0; ++length) {
        const char16_t unit = name[length];
        // MAX_NAME is met at index 31, the 32nd unit: a name of 31 units ends there and passes, a
        // longer one is refused without reading on.
        if (length == MAX_NAME || unit == u'/' || unit == u'\\' || unit == u':' || unit == u'!') {
            return false;
        }
    }
    return length > 0;
}

// Element names compare as the file format does for the names the program
// uses: ASCII letters without regard to case.
char32_t Fold(char32_t unit)
{
    // 'b' (98) becomes 'B' (66). The bytes of a non-ASCII letter in UTF-8 pass unchanged, so such
    // letters have to match exactly.
    return unit >= 'a' && unit <= 'z' ? unit - ('a' - 'A') : unit;
}

template <class A, class B>
bool Same_Name(const A& a, const B& b)
{
    // Given both ends, std::equal answers false for different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](auto x, auto y) { return Fold(char32_t(x)) == Fold(char32_t(y)); });
}

// Writes a new file with the streams' bytes. The file appears whole or not
// at all: the sink writes a temporary file and renames it over the name when
// closed.
HRESULT Write_File(const std::string& path, const std::vector<std::pair<std::string, MemoryStream*>>& streams)
{
    GErrorHeld error;
    GObjectHeld<GsfOutput> sink(gsf_output_stdio_new(path.c_str(), &error.Error));
    // The path "saves/a" without a folder "saves" answers STG_E_PATHNOTFOUND; a bare "a" has an
    // empty parent, the current folder, and answers STG_E_ACCESSDENIED.
    if (!sink) {
        std::error_code missing;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        return folder.empty() || std::filesystem::is_directory(folder, missing) ? STG_E_ACCESSDENIED
                                                                                 : STG_E_PATHNOTFOUND;
    }
    GObjectHeld<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    bool written = root != nullptr;
    // Each child is closed before the next begins and before the root, whose close writes the
    // file's directory and tables.
    for (size_t i = 0; written && i < streams.size(); ++i) {
        GObjectHeld<GsfOutput> child(gsf_outfile_new_child(root.get(), streams[i].first.c_str(), FALSE));
        const std::vector<uint8_t>& bytes = streams[i].second->Bytes();
        written = child != nullptr && (bytes.empty() || gsf_output_write(child.get(), bytes.size(), bytes.data()));
        if (child) {
            // The close stands left of && so that it runs even after a failed write.
            written = gsf_output_close(child.get()) && written;
        }
    }
    if (root) {
        written = gsf_output_close(GSF_OUTPUT(root.get())) && written;
    }
    // The root's close may have closed the sink already, and a second close would count as a
    // failure.
    if (!gsf_output_is_closed(sink.get())) {
        written = gsf_output_close(sink.get()) && written;
    }
    return written ? S_OK : STG_E_WRITEFAULT;
}

// A stream of an opened file: reads, seeks within the stream and states its
// size. It holds its file open.
class CompoundInputStream final : public ComObject<IStream> {
public:
    // Takes over the caller's reference to input, so the caller must let go of its own holder
    // afterwards.
    CompoundInputStream(GsfInput* input, IStorage* owner)
        : Input(input)
        , Owner(owner)
    {
    }

    HRESULT QueryInterface(const IID& iid, void** object) override { return Query_Stream(this, iid, object); }

    // Delivers what is left when fewer bytes remain than asked for.
    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override
    {
        if (done != nullptr) {
            *done = 0;
        }
        if (count == 0) {
            return S_OK;
        }
        if (buffer == nullptr) {
            return E_POINTER;
        }
        // gsf answers null for a read past the end and for one of zero bytes, so the count is cut
        // first and a zero read is skipped. With 10 bytes left and 64 asked for, n is 10. At the
        // end the answer is S_OK with 0 done, which stops a reading loop.
        const gsf_off_t left = gsf_input_remaining(Input.get());
        const size_t n = static_cast<size_t>(std::clamp<gsf_off_t>(left, 0, count));
        if (n > 0 && gsf_input_read(Input.get(), n, static_cast<guint8*>(buffer)) == nullptr) {
            return STG_E_READFAULT;
        }
        if (done != nullptr) {
            *done = static_cast<uint32_t>(n);
        }
        return S_OK;
    }
    HRESULT Write(const void*, uint32_t, uint32_t* done) override
    {
        if (done != nullptr) {
            *done = 0;
        }
        return STG_E_ACCESSDENIED;
    }
    // Within the stream only: a position outside it is STG_E_INVALIDFUNCTION.
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* new_position) override
    {
        // The move is signed: -4 from STREAM_SEEK_END in a stream of 100 bytes leads to 96. On
        // failure new_position is not written.
        GSeekType whence = G_SEEK_SET;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            whence = G_SEEK_CUR;
            break;
        case STREAM_SEEK_END:
            whence = G_SEEK_END;
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // gsf answers true for a failed seek.
        if (gsf_input_seek(Input.get(), move, whence)) {
            return STG_E_INVALIDFUNCTION;
        }
        if (new_position != nullptr) {
            *new_position = static_cast<uint64_t>(gsf_input_tell(Input.get()));
        }
        return S_OK;
    }
    HRESULT SetSize(uint64_t) override { return STG_E_ACCESSDENIED; }
    HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Commit(uint32_t) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return STG_E_INVALIDFUNCTION; }
    // Size and type; no name.
    HRESULT Stat(STATSTG* stat, uint32_t) override
    {
        if (stat == nullptr) {
            return E_POINTER;
        }
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize = static_cast<uint64_t>(gsf_input_size(Input.get()));
        return S_OK;
    }
    // The out pointer is nulled although cloning is refused, so a caller does not go on to release
    // a stale one.
    HRESULT Clone(IStream** clone) override
    {
        if (clone != nullptr) {
            *clone = nullptr;
        }
        return STG_E_INVALIDFUNCTION;
    }

private:
    ~CompoundInputStream() override = default;

    GObjectHeld<GsfInput> Input;
    ComPtr<IStorage> Owner;
};

// A root storage: it answers for IUnknown and IStorage.
class CompoundStorage : public ComObject<IStorage> {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return Query_Face(this, iid, object, {IID_IUnknown, IID_IStorage});
    }
};

// The root of an opened file.
class CompoundFileReader final : public CompoundStorage {
public:
    explicit CompoundFileReader(GsfInfile* root)
        : Root(root)
    {
    }

    HRESULT CreateStream(const char16_t*, uint32_t, uint32_t, uint32_t, IStream** stream) override
    {
        if (stream != nullptr) {
            *stream = nullptr;
        }
        return STG_E_ACCESSDENIED;
    }

    HRESULT OpenStream(const char16_t* name, void*, uint32_t, uint32_t, IStream** stream) override
    {
        if (stream == nullptr) {
            return STG_E_INVALIDPARAMETER;
        }
        *stream = nullptr;
        std::string wanted;
        if (!Valid_Name(name) || !To_UTF8(name, wanted)) {
            return STG_E_INVALIDNAME;
        }
        const int children = gsf_infile_num_children(Root.get());
        // The first child whose name matches decides the answer, even when it cannot be opened or
        // is a storage.
        for (int i = 0; i < children; ++i) {
            const char* child_name = gsf_infile_name_by_index(Root.get(), i);
            if (child_name == nullptr || !Same_Name(std::string_view(child_name), std::string_view(wanted))) {
                continue;
            }
            GObjectHeld<GsfInput> child(gsf_infile_child_by_index(Root.get(), i));
            if (!child) {
                return STG_E_READFAULT;
            }
            // A storage below the root is not a stream.
            if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
                // gsf presents streams as infiles too, with a child count of -1. A storage counts
                // 0 or more, so an empty one is refused as well.
                return STG_E_FILENOTFOUND;
            }
            CompoundInputStream* opened = new (std::nothrow) CompoundInputStream(child.get(), this);
            if (opened == nullptr) {
                return E_OUTOFMEMORY;
            }
            // The stream owns the child from here; without the release both holders would unref
            // it. Until then the early returns drop it.
            child.release();
            *stream = opened;
            return S_OK;
        }
        return STG_E_FILENOTFOUND;
    }

    HRESULT Commit(uint32_t) override { return S_OK; }

private:
    ~CompoundFileReader() override = default;

    GObjectHeld<GsfInfile> Root;
};

// The root of a new file: the streams are kept in memory in the order made
// and the file is written from them at each Commit.
class CompoundFileWriter final : public CompoundStorage {
public:
    explicit CompoundFileWriter(std::string path)
        : Path(std::move(path))
    {
    }

    // The caller and the list share one MemoryStream, so bytes written after this call still go
    // out at the next Commit, even once the caller has released the stream.
    HRESULT CreateStream(const char16_t* name, uint32_t mode, uint32_t, uint32_t, IStream** stream) override
    {
        if (stream == nullptr) {
            return STG_E_INVALIDPARAMETER;
        }
        *stream = nullptr;
        std::string utf8;
        if (!Valid_Name(name) || !To_UTF8(name, utf8)) {
            return STG_E_INVALIDNAME;
        }
        const auto found = std::find_if(Streams.begin(), Streams.end(),
                                        [&](const auto& entry) { return Same_Name(entry.first, utf8); });
        if (found != Streams.end() && (mode & STGM_CREATE) == 0) {
            return STG_E_FILEALREADYEXISTS;
        }
        // Made before the old stream is given up, so running out of memory leaves the list as it
        // was.
        MemoryStream* made = MemoryStream::Create();
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        if (found != Streams.end()) {
            // A caller may still hold the replaced stream, but its bytes no longer reach the file.
            // The entry keeps its place and first spelling: "Save" made again as "SAVE" is still
            // written as "Save".
            found->second->Release();
            found->second = made;
        } else {
            try {
                Streams.emplace_back(std::move(utf8), made);
            } catch (const std::bad_alloc&) {
                // No entry holds the new stream when the list fails to grow, so it is released
                // here.
                made->Release();
                return E_OUTOFMEMORY;
            }
        }
        // The first reference belongs to the list, this second one to the caller.
        made->AddRef();
        *stream = made;
        return S_OK;
    }

    HRESULT OpenStream(const char16_t*, void*, uint32_t, uint32_t, IStream** stream) override
    {
        if (stream != nullptr) {
            *stream = nullptr;
        }
        return STG_E_INVALIDFUNCTION;
    }

    // Nothing is cleared, so the streams can be extended and committed again.
    HRESULT Commit(uint32_t) override { return Write_File(Path, Streams); }

private:
    ~CompoundFileWriter() override
    {
        for (auto& entry : Streams) {
            entry.second->Release();
        }
    }

    std::string Path;
    std::vector<std::pair<std::string, MemoryStream*>> Streams;
};

}  // namespace

HRESULT StgCreateDocfile(const char16_t* name, uint32_t mode, uint32_t, IStorage** storage)
{
    if (storage == nullptr) {
        return STG_E_INVALIDPARAMETER;
    }
    *storage = nullptr;
    std::string path;
    if (name == nullptr || name[0] == 0 || !To_UTF8(name, path)) {
        return STG_E_INVALIDNAME;
    }
    std::error_code error;
    // When exists cannot tell, it answers false, and the Commit below then shows whether the path
    // can be written.
    if ((mode & STGM_CREATE) == 0 && std::filesystem::exists(path, error)) {
        return STG_E_FILEALREADYEXISTS;
    }
    Start_Gsf();
    CompoundFileWriter* made = new (std::nothrow) CompoundFileWriter(std::move(path));
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    // *storage is set after this first write succeeds; on failure it stays null.
    const HRESULT written = made->Commit(STGC_DEFAULT);
    if (FAILED(written)) {
        made->Release();
        return written;
    }
    *storage = made;
    return S_OK;
}

HRESULT StgOpenStorage(const char16_t* name, IStorage* priority, uint32_t, char16_t** exclude, uint32_t,
                       IStorage** storage)
{
    if (storage == nullptr || priority != nullptr || exclude != nullptr) {
        return STG_E_INVALIDPARAMETER;
    }
    *storage = nullptr;
    std::string path;
    if (name == nullptr || name[0] == 0 || !To_UTF8(name, path)) {
        return STG_E_INVALIDNAME;
    }
    // The reader copies whatever is not a regular file into memory first:
    // a device or a pipe would be read without end.
    struct stat facts {};
    // A folder is refused here too. A path that stat cannot read goes on to the open below, which
    // answers STG_E_FILENOTFOUND.
    if (::stat(path.c_str(), &facts) == 0 && !S_ISREG(facts.st_mode)) {
        return STG_E_ACCESSDENIED;
    }
    Start_Gsf();
    GErrorHeld error;
    GObjectHeld<GsfInput> file(gsf_input_stdio_new(path.c_str(), &error.Error));
    if (!file) {
        return STG_E_FILENOTFOUND;
    }
    // The root takes its own reference to the input, so file can drop its one on return. The error
    // is still null, since the open succeeded.
    GsfInfile* root = gsf_infile_msole_new(file.get(), &error.Error);
    if (root == nullptr) {
        return STG_E_INVALIDHEADER;
    }
    CompoundFileReader* opened = new (std::nothrow) CompoundFileReader(root);
    if (opened == nullptr) {
        // No holder owns root yet, so it is given back by hand.
        g_object_unref(root);
        return E_OUTOFMEMORY;
    }
    *storage = opened;
    return S_OK;
}
