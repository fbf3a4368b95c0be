/*
 * Turns whole pictures into the codebook, palette and pointer chunks of movie frames.
 * VQA_Encode_Movie works in two passes: the first cuts the pictures into block codes while the
 * codebook of each group grows, the second writes the chunks. The passes cannot be merged, because
 * frames carry pieces of the next group's finished codebook. Block codes become pointer data
 * through VQA_Plain_Pointers or, row by row, through the run-length writers, and a code that a
 * form cannot express leaves that form empty.
 */
#include "graphics/movie/vqa/vqa_encoder.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include "foundation/byte_order.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Length of the run of equal codes from block i of a row, at most limit.
uint32_t Run(const VQABlockCode* row, uint32_t i, uint32_t per_row, uint32_t limit)
{
    // Block i itself counts, so the result is at least 1 and a caller that steps by it moves on.
    uint32_t n = 1;
    while (i + n < per_row && n < limit && row[i + n] == row[i]) {
        ++n;
    }
    return n;
}

// Appends a row as 16-bit words: below 0x8000 an entry number, from there up a command or a marked
// value. On false, out may hold part of the row, so the caller must drop it.
bool Row_Mode0(const VQABlockCode* row, uint32_t per_row, Bytes& out)
{
    for (uint32_t i = 0; i < per_row;) {
        const VQABlockCode& b = row[i];
        const uint32_t r = Run(row, i, per_row, 4095);
        switch (b.Type) {
        case VQABlockCode::ENTRY:
            if (b.Value > 0x7FFF) {
                return false;
            }
            if (r >= 2) {
                Append_LE16(out, 0xA000 | r);
            }
            Append_LE16(out, b.Value);
            break;
        case VQABlockCode::FILL: {
            if (b.Value > 0xFF) {
                return false;
            }
            // A single fill is joined with the fills after it, two colors to a word. Colors 1, 2,
            // 3 give m = 3 and n = 2, so 0xC002, 0x0102 are written and the third is left for the
            // next turn.
            if (r == 1) {
                uint32_t m = 0;
                while (i + m < per_row && m < 4094 && row[i + m].Type == VQABlockCode::FILL && row[i + m].Value <= 0xFF) {
                    ++m;
                }
                if (m >= 2) {
                    const uint32_t n = m & ~1u;
                    Append_LE16(out, 0xC000 | n);
                    for (uint32_t k = 0; k < n; k += 2) {
                        Append_LE16(out, row[i + k].Value << 8 | row[i + k + 1].Value);
                    }
                    i += n;
                    continue;
                }
                Append_LE16(out, 0xF000 | b.Value);
            } else if (r <= 15) {
                // Up to 15 blocks fit one word, three of color 0x20 being 0xB320; longer runs take
                // a repeat word and a marked color.
                Append_LE16(out, 0xB000 | r << 8 | b.Value);
            } else {
                Append_LE16(out, 0xA000 | r);
                Append_LE16(out, 0x8000 | b.Value);
            }
            break;
        }
        case VQABlockCode::CLEAR_ENTRY:
            if (b.Value > 0x0FFF) {
                return false;
            }
            if (r >= 2) {
                // 0xC000 marks a transparent entry only right after a repeat word. Elsewhere it
                // opens a list of fills, so a single entry needs 0xE000.
                Append_LE16(out, 0xA000 | r);
                Append_LE16(out, 0xC000 | b.Value);
            } else {
                Append_LE16(out, 0xE000 | b.Value);
            }
            break;
        case VQABlockCode::SKIP:
            return false;
        }
        i += r;
    }
    return true;
}

// Appends a row as command words, four bits of kind over a 12-bit count, followed by one value for
// a run, one per block for a list and none for a skip.
bool Row_Mode1(const VQABlockCode* row, uint32_t per_row, Bytes& out)
{
    // Both tables are indexed by VQABlockCode::Kind and must keep its order.
    static const uint32_t run_command[] = {0x2000, 0x0000, 0x3000, 0x1000};  // by kind
    static const uint32_t list_command[] = {0x6000, 0x5000, 0x7000, 0};
    for (uint32_t i = 0; i < per_row;) {
        const VQABlockCode& b = row[i];
        if (b.Value > 0xFFFF) {
            return false;
        }
        const uint32_t r = Run(row, i, per_row, 4095);
        if (r >= 3 || b.Type == VQABlockCode::SKIP) {
            Append_LE16(out, run_command[b.Type] | r);
            if (b.Type != VQABlockCode::SKIP) {
                Append_LE16(out, b.Value);
            }
            i += r;
            continue;
        }
        // Blocks of this kind that are not in long runs, one value each.
        uint32_t m = 0;
        // Entries 5, 6, 6, 7, 7, 7 give the list 0x6003, 5, 6, 6 and then the run 0x2003, 7. The
        // first block is in a run below three, so m ends above zero and i advances. Each step adds
        // at most 2, so m stays within 4094 and the 12-bit count.
        while (i + m < per_row && m < 4093 && row[i + m].Type == b.Type && row[i + m].Value <= 0xFFFF) {
            const uint32_t run = Run(row, i + m, per_row, 3);
            if (run >= 3) {
                break;
            }
            m += run;
        }
        Append_LE16(out, list_command[b.Type] | m);
        for (uint32_t k = 0; k < m; ++k) {
            Append_LE16(out, row[i + k].Value);
        }
        i += m;
    }
    return true;
}

// Appends a row as words of three command bits over a 13-bit field, some with bytes behind them,
// so words may start at odd offsets.
bool Row_Mode4(const VQABlockCode* row, uint32_t per_row, Bytes& out)
{
    for (uint32_t i = 0; i < per_row;) {
        const VQABlockCode& b = row[i];
        const uint32_t r = Run(row, i, per_row, 255);
        if (b.Type != VQABlockCode::SKIP && b.Value > 0x1FFF) {
            return false;
        }
        switch (b.Type) {
        case VQABlockCode::SKIP:
            Append_LE16(out, r);
            i += r;
            break;
        case VQABlockCode::ENTRY:
            if (r >= 2) {
                // The short form counts in pairs from 2 to 64 and has eight bits for the entry:
                // six blocks of entry 0x12 give 0x2212. Other runs take three bytes, the last one
                // the count, hence the limit of 255 above.
                if (b.Value <= 0xFF && (r & 1) == 0 && r <= 64) {
                    Append_LE16(out, 0x2000 | (r - 2) / 2 << 8 | b.Value);
                } else {
                    Append_LE16(out, 0xA000 | b.Value);
                    out.push_back(static_cast<uint8_t>(r));
                }
                i += r;
                break;
            }
            if (b.Value <= 0xFF) {
                uint32_t m = 0;
                // The first entry goes into the command and an even number of the small ones after
                // it follow as bytes. Entries 1, 2, 3, 4 give 0x4001 with bytes 2 and 3, and leave
                // 4 for a word of its own, 0x6004.
                while (i + 1 + m < per_row && m < 64 && row[i + 1 + m].Type == VQABlockCode::ENTRY &&
                       row[i + 1 + m].Value <= 0xFF) {
                    ++m;
                }
                const uint32_t k = m & ~1u;
                if (k >= 2) {
                    Append_LE16(out, 0x4000 | (k - 2) / 2 << 8 | b.Value);
                    for (uint32_t j = 0; j < k; ++j) {
                        out.push_back(static_cast<uint8_t>(row[i + 1 + j].Value));
                    }
                    i += 1 + k;
                    break;
                }
            }
            Append_LE16(out, 0x6000 | b.Value);
            ++i;
            break;
        case VQABlockCode::CLEAR_ENTRY:
            if (r >= 2) {
                Append_LE16(out, 0xC000 | b.Value);
                out.push_back(static_cast<uint8_t>(r));
            } else {
                Append_LE16(out, 0x8000 | b.Value);
            }
            i += r;
            break;
        case VQABlockCode::FILL:
            return false;
        }
    }
    return true;
}

// The chunk for data: packed when asked and smaller.
VQAChunk Chunk(uint32_t plain_tag, uint32_t packed_tag, const Bytes& data, const VQAMovieOptions& options)
{
    // Tag and data are chosen together, since the tag tells the reader whether to expand.
    if (options.Compress) {
        Bytes packed = VQA_Pack(data, options.Relative);
        if (!packed.empty() && packed.size() < data.size()) {
            return {packed_tag, packed};
        }
    }
    return {plain_tag, data};
}

}  // namespace

std::vector<VQABlockCode> VQA_Encode_Picture(const uint8_t* pixels, uint32_t width, uint32_t height,
                                             uint32_t block_height, uint32_t pixel_bytes, bool fills,
                                             std::vector<uint8_t>& codebook)
{
    const uint32_t row_bytes = 4 * pixel_bytes;
    const uint32_t entry_bytes = row_bytes * block_height;
    std::map<Bytes, uint32_t> known;
    // Entries already in the codebook keep their numbers, so one codebook can serve all pictures
    // of a group. Of equal entries, the first is used.
    for (uint32_t e = 0; (e + 1) * entry_bytes <= codebook.size(); ++e) {
        known.emplace(Bytes(codebook.begin() + e * entry_bytes, codebook.begin() + (e + 1) * entry_bytes), e);
    }
    std::vector<VQABlockCode> blocks;
    const size_t pitch = size_t{width} * pixel_bytes;
    for (uint32_t by = 0; by + block_height <= height; by += block_height) {
        for (uint32_t bx = 0; bx + 4 <= width; bx += 4) {
            Bytes image;
            for (uint32_t y = 0; y < block_height; ++y) {
                const uint8_t* from = pixels + (by + y) * pitch + size_t{bx} * pixel_bytes;
                image.insert(image.end(), from, from + row_bytes);
            }
            uint32_t color = pixel_bytes == 2 ? Read_LE16(image.data()) : image[0];
            // A 16-bit color with its top bit set goes to the codebook, because fill pointers use
            // that bit as their mark.
            bool solid = fills && (pixel_bytes == 1 || color < 0x8000);
            for (size_t i = 0; solid && i < image.size(); i += pixel_bytes) {
                solid = std::equal(image.begin() + static_cast<long>(i),
                                   image.begin() + static_cast<long>(i + pixel_bytes), image.begin());
            }
            if (solid) {
                blocks.push_back({VQABlockCode::FILL, color});
                continue;
            }
            // The number offered is the position the image would get at the end of the codebook.
            // When the image is known, emplace leaves the old number in place and nothing is
            // appended, which keeps numbers and positions in step.
            const auto [at, added] = known.emplace(image, static_cast<uint32_t>(codebook.size() / entry_bytes));
            if (added) {
                codebook.insert(codebook.end(), image.begin(), image.end());
            }
            blocks.push_back({VQABlockCode::ENTRY, at->second});
        }
    }
    return blocks;
}

// Mode 4 gives one little-endian word per block. The other modes store all low bytes first and
// then all high bytes, so block i lies at i and n + i.
std::vector<uint8_t> VQA_Plain_Pointers(const std::vector<VQABlockCode>& blocks, uint8_t color_mode)
{
    const size_t n = blocks.size();
    Bytes out;
    if (color_mode == VQA_COLOUR_MODE4) {
        for (const VQABlockCode& b : blocks) {
            if (b.Type == VQABlockCode::FILL || (b.Type != VQABlockCode::SKIP && b.Value > 0x1FFF)) {
                return {};
            }
            static const uint32_t command[] = {0x0000, 0, 0x2000, 0x4000};
            Append_LE16(out, command[b.Type] | (b.Type == VQABlockCode::SKIP ? 0 : b.Value));
        }
        return out;
    }
    out.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const VQABlockCode& b = blocks[i];
        uint32_t v = b.Value;
        if (b.Type == VQABlockCode::FILL) {
            if (color_mode == VQA_COLOUR_8BIT) {
                if (v > 0xFF) {
                    return {};
                }
                // A high byte of 0xFF marks the fill: color 0x12 becomes 0xFF12, stored as 0x12 in
                // the first half and 0xFF in the second. Entries therefore end at 0xFEFF.
                v |= 0xFF00;
            } else {
                if (v > 0x7FFF) {
                    return {};
                }
                v |= 0x8000;
            }
        } else if (b.Type != VQABlockCode::ENTRY || v > (color_mode == VQA_COLOUR_8BIT ? 0xFEFFu : 0x7FFFu)) {
            return {};
        }
        out[i] = static_cast<uint8_t>(v);
        out[n + i] = static_cast<uint8_t>(v >> 8);
    }
    return out;
}

std::vector<uint8_t> VQA_Run_Length_Pointers(const std::vector<VQABlockCode>& blocks, uint8_t color_mode,
                                             uint32_t blocks_per_row)
{
    // Zero is tested first, since taking a remainder by it is undefined.
    if (blocks_per_row == 0 || blocks.size() % blocks_per_row != 0) {
        return {};
    }
    Bytes out;
    for (size_t start = 0; start < blocks.size(); start += blocks_per_row) {
        const VQABlockCode* row = blocks.data() + start;
        bool ok = false;
        switch (color_mode) {
        case VQA_COLOUR_8BIT:
            ok = Row_Mode0(row, blocks_per_row, out);
            break;
        case VQA_COLOUR_16BIT:
            ok = Row_Mode1(row, blocks_per_row, out);
            break;
        case VQA_COLOUR_MODE4:
            ok = Row_Mode4(row, blocks_per_row, out);
            break;
        default:
            break;
        }
        if (!ok) {
            return {};
        }
    }
    return out;
}

bool VQA_Encode_Movie(VQAWriter& writer, const std::vector<std::vector<uint8_t>>& pictures,
                      const VQAMovieOptions& options)
{
    VQAHeader& header = writer.Header;
    const uint32_t pixel_bytes = header.ColorMode == VQA_COLOUR_8BIT ? 1 : 2;
    const uint32_t bh = header.BlockHeight;
    if (pictures.empty() || pictures.size() > 0xFFFF || header.BlockWidth != 4 || (bh != 2 && bh != 4)) {
        return false;
    }
    const size_t picture_bytes = size_t{header.Width} * header.Height * pixel_bytes;
    const uint32_t per_row = header.Width / 4;
    // Group size 0 makes the whole movie one group. Otherwise the count rounds up: 10 pictures in
    // groups of 4 make 3 groups, the last with 2 pictures.
    const size_t group = options.GroupSize != 0 ? options.GroupSize : pictures.size();
    const size_t groups = (pictures.size() + group - 1) / group;

    std::vector<Bytes> codebooks(groups);
    std::vector<std::vector<VQABlockCode>> codes;
    for (size_t f = 0; f < pictures.size(); ++f) {
        if (pictures[f].size() != picture_bytes) {
            return false;
        }
        codes.push_back(VQA_Encode_Picture(pictures[f].data(), header.Width, header.Height, bh, pixel_bytes,
                                           header.ColorMode != VQA_COLOUR_MODE4, codebooks[f / group]));
    }
    const size_t entry_bytes = size_t{4} * bh * pixel_bytes;
    // Starting at 1 keeps MaxBlocks above zero even when every block is a fill.
    size_t entries = 1;
    for (const Bytes& codebook : codebooks) {
        entries = std::max(entries, codebook.size() / entry_bytes);
    }
    if (entries > 0xFFFF) {
        return false;
    }
    header.MaxBlocks = static_cast<uint16_t>(entries);
    // Zero makes VQALoader fall back to CodebookSize as its limit.
    header.MaxCodebookSize = 0;
    header.CodebookParts = options.GroupSize;
    if (options.RunLength) {
        header.Flags |= VQAHD_RUN_LENGTH;
    }

    writer.Frames.clear();
    size_t largest = 0;
    for (size_t f = 0; f < pictures.size(); ++f) {
        std::vector<VQAChunk> chunks;
        const size_t g = f / group;
        if (f == 0) {
            chunks.push_back(Chunk(VQA_TAG_CBF0, VQA_TAG_CBFZ, codebooks[0], options));
        }
        // Each group carries the codebook of the one after it, one piece per frame. A group with a
        // successor is full, so all the pieces go out; the last group has none to send.
        if (options.GroupSize != 0 && g + 1 < groups) {
            Bytes data = codebooks[g + 1];
            uint32_t tag = VQA_TAG_CBP0;
            if (options.Compress) {
                // The codebook is packed whole and then cut, so a piece cannot be expanded alone;
                // the loader joins them first.
                Bytes packed = VQA_Pack(data, options.Relative);
                if (!packed.empty() && packed.size() < data.size()) {
                    data = packed;
                    tag = VQA_TAG_CBPZ;
                }
            }
            const size_t j = f - g * group;
            // Neighboring pieces share a bound, so no byte is lost or sent twice: 10 bytes in 4
            // pieces are cut at 0, 2, 5, 7 and 10.
            chunks.push_back({tag, Bytes(data.begin() + static_cast<long>(j * data.size() / group),
                                         data.begin() + static_cast<long>((j + 1) * data.size() / group))});
        }
        if (f == 0 && !options.Palette.empty()) {
            chunks.push_back(Chunk(VQA_TAG_CPL0, VQA_TAG_CPLZ, options.Palette, options));
        }
        Bytes pointers = VQA_Plain_Pointers(codes[f], header.ColorMode);
        uint32_t plain_tag = VQA_TAG_VPT0;
        uint32_t packed_tag = VQA_TAG_VPTZ;
        if (options.RunLength) {
            Bytes rle = VQA_Run_Length_Pointers(codes[f], header.ColorMode, per_row);
            // An empty plain form means it cannot express some block, and the run-length form is
            // then taken whatever its size.
            if (!rle.empty() && (pointers.empty() || rle.size() < pointers.size())) {
                pointers = rle;
                plain_tag = VQA_TAG_VPTR;
                packed_tag = VQA_TAG_VPRZ;
            }
        }
        if (pointers.empty()) {
            return false;
        }
        // Must stay the last chunk: the loader ends a frame at its pointers and would read
        // anything after them as part of the next frame.
        chunks.push_back(Chunk(plain_tag, packed_tag, pointers, options));
        largest = std::max(largest, chunks.back().Data.size());
        writer.Frames.push_back(chunks);
    }
    // Above version 2 the size counts in units of 256 bytes, rounded up: 1000 bytes give 4.
    const size_t units = header.Version > 2 ? (largest + 255) / 256 : largest;
    if (units > 0xFFFF) {
        return false;
    }
    header.MaxFrameSize = static_cast<uint16_t>(units);
    return true;
}
