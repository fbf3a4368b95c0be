/*
 * Small helpers for the content generator: turning an INI into bytes, deriving a seed per item,
 * ordering a file list and looking up glyph pixels. INI_Bytes hands Save a pipe that appends to a
 * local vector, so the text is gathered in memory and returned whole. The functions share no state
 * and can be called in any order.
 */
#include <algorithm>

#include "content_internal.h"
#include "foundation/crc.h"
#include "io/stream/pipe.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

// Collects what a chain puts into a byte vector.
class VectorPipe : public Pipe {
public:
    explicit VectorPipe(std::vector<uint8_t>& out) : Out(out) {}
    int32_t Put(const void* source, int32_t length) override
    {
        // A null source or a length of zero or less adds nothing and reports 0 bytes taken.
        if (source == nullptr || length <= 0) {
            return 0;
        }
        const auto* bytes = static_cast<const uint8_t*>(source);
        Out.insert(Out.end(), bytes, bytes + length);
        return length;
    }

private:
    // Held by reference, so the vector must outlive the pipe.
    std::vector<uint8_t>& Out;
};

}  // namespace

std::vector<uint8_t> INI_Bytes(const GameINIClass& ini, bool with_digest)
{
    std::vector<uint8_t> out;
    VectorPipe pipe(out);
    ini.Save(pipe, with_digest);
    return out;
}

uint32_t Item_Seed(const char* profile, const char* item)
{
    CRCAccumulator crc;
    crc.Add_String(profile);
    // Marks where the profile ends, so that "ab" with "c" and "a" with "bc" feed different
    // sequences.
    crc.Add_Char(0);
    crc.Add_String(item);
    return uint32_t(crc.Value());
}

void Sort_Files(FileList& files)
{
    // std::sort is not stable: files of equal name may end in either order.
    std::sort(files.begin(), files.end(),
              [](const GeneratedFile& a, const GeneratedFile& b) { return a.Name < b.Name; });
}

// A 3x5 pixel font of the characters that IDs use.
const char* Glyph(char ch)
{
    static constexpr struct {
        char Ch;
        const char* Rows;
    } Font[] = {
        {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
        {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
        {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
        {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
        {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
        {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
        {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
        {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
        {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
    };
    for (const auto& g : Font) {
        // The match is exact, so lower-case letters get the blank pattern.
        if (g.Ch == ch) return g.Rows;
    }
    return "000000000000000";
}

}  // namespace content
