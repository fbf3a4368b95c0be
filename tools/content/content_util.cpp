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
        if (source == nullptr || length <= 0) {
            return 0;
        }
        const auto* bytes = static_cast<const uint8_t*>(source);
        Out.insert(Out.end(), bytes, bytes + length);
        return length;
    }

private:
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
    crc.Add_Char(0);
    crc.Add_String(item);
    return uint32_t(crc.Value());
}

void Sort_Files(FileList& files)
{
    std::sort(files.begin(), files.end(),
              [](const GeneratedFile& a, const GeneratedFile& b) { return a.Name < b.Name; });
}

}  // namespace content
