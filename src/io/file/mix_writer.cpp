/*
 * Builds a complete archive in memory and, on request, saves it to disk. Build_Mix_Image sorts the
 * members by name CRC, lays out the index with running offsets, and then appends header, index,
 * data and digest to the output in file order. The index and the data must follow the same sorted
 * order, since an offset is simply the sum of the sizes before it. Write_Mix_File writes the
 * finished image in a single call.
 */
#include "io/file/mix_writer.h"

#include <algorithm>
#include <cstdint>

#include "foundation/byte_order.h"
#include "io/file/mix_file.h"
#include "io/stream/pipe.h"
#include "io/crypto/pk_pipe.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"
#include "io/file/raw_file.h"
#include "io/crypto/sha.h"

namespace {

// The end of a pipe chain: bytes are appended to a vector it only refers to, which must outlive
// it, and are not passed on.
class VectorPipe : public Pipe {
public:
    explicit VectorPipe(std::vector<uint8_t>& out) : Out(out) {}
    int32_t Put(const void* source, int32_t length) override
    {
        if (source != nullptr && length > 0) {
            const auto* bytes = static_cast<const uint8_t*>(source);
            Out.insert(Out.end(), bytes, bytes + length);
        }
        return length > 0 ? length : 0;
    }
    std::vector<uint8_t>& Out;
};

}  // namespace

bool Build_Mix_Image(const std::vector<MixMember>& members, const MixWriteOptions& options,
                     std::vector<uint8_t>& out)
{
    // Cleared first, and nothing is appended until the last check has passed, so every failure
    // leaves out empty.
    out.clear();
    // The reader takes the count as a signed 16-bit number, hence the limit. The old form can't be
    // empty, because a leading zero count would read as the mark of the newer form.
    if (members.size() > 32767 ||
        (options.OldForm && (members.empty() || options.Digest || options.Key != nullptr)) ||
        (options.Key != nullptr && options.Key->Plain_Block_Size() < 1)) {
        return false;
    }

    struct Slot {
        int32_t CRC;
        const MixMember* Member;
    };
    std::vector<Slot> slots;
    slots.reserve(members.size());
    for (const MixMember& member : members) {
        slots.push_back({MixFileClass::Name_CRC(member.Name.c_str()), &member});
    }
    // Signed comparison, as in MixFileClass::Find, whose binary search depends on this order.
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.CRC < b.CRC; });
    for (size_t i = 1; i < slots.size(); ++i) {
        // Sorting has put equal CRCs side by side, so comparing neighbours is enough. Names that
        // differ only in case, such as "a.shp" and "A.SHP", collide here.
        if (slots[i].CRC == slots[i - 1].CRC) {
            return false;
        }
    }

    std::vector<uint8_t> index;
    Append_LE16(index, static_cast<uint16_t>(slots.size()));
    Append_LE32(index, 0);  // the data size, filled in below
    uint64_t offset = 0;
    for (const Slot& slot : slots) {
        const uint64_t size = slot.Member->Data.size();
        // Keeps each offset, each size and the total within the signed 32-bit fields the reader
        // uses.
        if (offset + size > INT32_MAX) {
            return false;
        }
        Append_LE32(index, static_cast<uint32_t>(slot.CRC));
        Append_LE32(index, static_cast<uint32_t>(offset));
        Append_LE32(index, static_cast<uint32_t>(size));
        offset += size;
    }
    // The total is known only now; it goes after the 2-byte count. Two members of 10 and 5 bytes
    // get offsets 0 and 10 and a total of 15.
    Write_LE32(index.data() + 2, static_cast<uint32_t>(offset));

    if (!options.OldForm) {
        Append_LE16(out, 0);
        Append_LE16(out, (options.Digest ? MixFileClass::FLAG_DIGEST : 0) |
                             (options.Key != nullptr ? MixFileClass::FLAG_ENCRYPTED : 0));
    }
    if (options.Key != nullptr) {
        // Rounds up to a multiple of 8: two records make 6 + 24 = 30 bytes, padded to 32.
        index.resize((index.size() + 7) & ~size_t{7}, 0);
        RandomStraw random;
        VectorPipe sink(out);
        PKPipe cipher(0, random);
        cipher.Put_To(&sink);
        cipher.Key(options.Key);
        cipher.Put(index.data(), static_cast<int32_t>(index.size()));
        // Must come before the members' data are added, since the cipher's output goes to the same
        // vector and any bytes still held back would land after them.
        cipher.Flush();
    } else {
        out.insert(out.end(), index.begin(), index.end());
    }

    out.reserve(out.size() + offset + (options.Digest ? SHAHasher::DIGEST_SIZE : 0));
    SHAHasher sha;
    for (const Slot& slot : slots) {
        const std::vector<uint8_t>& data = slot.Member->Data;
        out.insert(out.end(), data.begin(), data.end());
        if (options.Digest) {
            // The digest covers the members' data alone, not the header or index, as the reader
            // expects.
            sha.Hash(data.data(), static_cast<int32_t>(data.size()));
        }
    }
    if (options.Digest) {
        uint8_t digest[SHAHasher::DIGEST_SIZE];
        sha.Result(digest);
        out.insert(out.end(), digest, digest + sizeof(digest));
    }
    return true;
}

bool Write_Mix_File(const char* path, const std::vector<MixMember>& members, const MixWriteOptions& options)
{
    std::vector<uint8_t> image;
    // The data alone may reach INT32_MAX, so with header and index the image can be larger than
    // the int32_t length that Write takes.
    if (path == nullptr || !Build_Mix_Image(members, options, image) || image.size() > INT32_MAX) {
        return false;
    }
    RawFileClass file(path);
    if (!file.Open(FILE_WRITE)) {
        return false;
    }
    const bool written = file.Write(image.data(), static_cast<int32_t>(image.size())) ==
                         static_cast<int32_t>(image.size());
    file.Close();
    return written;
}
