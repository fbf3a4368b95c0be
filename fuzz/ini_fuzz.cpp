// INI text of any bytes: load (with the digest check), then every getter over
// every entry held and over names that are absent, then save and reload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/kstring.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "io/stream/pipe.h"
#include "io/crypto/pkey.h"

namespace {

// Loads the input as an INI, calls the typed getters on it and checks that its saved text is
// stable. StringPipe collects what Save writes, and the harness walks that text to learn the
// section names, handing them and their entries to Every_Getter. The getters' results feed one sum
// that ends in a volatile. Last, the saved text is loaded into a second object and saved again,
// and the run aborts unless both text and unique ID match.
class StringPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        Text.append(static_cast<const char*>(source), static_cast<std::size_t>(length));
        return length;
    }
    std::string Text;
};

struct GUIDFields {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

int64_t Every_Getter(const GameINIClass& ini, const char* section, const char* entry)
{
    int64_t sum = 0;
    // The seven letters of the default do not fit in four bytes, so even an absent entry exercises
    // the cut to the buffer's size.
    char small[4];
    char text[128];
    WideChar wide[16];
    sum += ini.Get_String(section, entry, "default", small, sizeof(small));
    sum += ini.Get_String(section, entry, nullptr, text, sizeof(text));
    Kstring result;
    sum += ini.Get_String(Kstring(section), Kstring(entry), Kstring("d"), result);
    sum += ini.Get_Int(section, entry, 1);
    sum += ini.Get_Bool(section, entry, true) ? 1 : 0;
    sum += static_cast<int64_t>(ini.Get_Double(section, entry, 0.5) != 0.0);
    sum += ini.Get_Point(section, entry, {}).X;
    sum += ini.Get_Coordinate_Triple(section, entry, {}).Z;
    TRect<int32_t> rect;
    sum += ini.Get_Rect(rect, section, entry, {}).Width;
    sum += ini.Get_Time(section, entry, 0);
    // The last argument counts elements, not bytes: sizeof(wide) would claim 32 for a buffer of
    // 16.
    sum += ini.Get_Wide_String(section, entry, u"x", wide, 16);
    sum += ini.Get_GUID(section, entry, GUIDFields{}).Data1;
    int32_t a, b, c;
    ini.Get_Int_Triple(section, entry, a, b, c, 0, 0, 0);
    // The cast widens before adding, so 2147483647 + 1 cannot overflow an int32_t. a, b and c
    // start unset, so the call above has to write them even when the entry is absent.
    sum += int64_t(a) + b + c;
    sum += ini.Get_Fixed(section, entry, 0);
    sum += ini.Get_Lepton(section, entry, 0);
    sum += ini.Get_RGB(section, entry, {})[0];
    sum += ini.Get_HSV(section, entry, {})[2];
    sum += ini.Get_Color_List(section, entry, {}).Count();
    sum += ini.Get_Integer_List(section, entry, {}).Count();
    sum += static_cast<int64_t>(ini.Get_Float_Triple(section, entry, {})[1] != 0.0f);
    sum += ini.Get_Layer(section, entry, 0);
    sum += Read_INI_List(ini, section, entry, TypeList<int32_t>(), [](const char* name) -> int32_t {
               return name[0] == 'A' ? 1 : -1;
           }).Count();
    uint8_t block[64];
    sum += ini.Get_UUBlock(section, block, sizeof(block));
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    const int32_t result = ini.Load_Straw(straw, true, true);
    if (result < 0 || result > 2) {
        std::abort();
    }

    int64_t sum = Every_Getter(ini, "Absent", "Absent");
    sum += ini.Get_PKey(false).BitPrecision + ini.Get_PKey(true).BitPrecision;
    StringPipe saved;
    ini.Save(saved);

    // The saved text names every section on a line "[name]" of its own.
    const std::string& text = saved.Text;
    int sections = 0;
    for (std::size_t at = 0; at < text.size() && sections < 64;) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (text[at] == '[' && end > at + 1 && text[end - 1] == ']') {
            // For "[AB]" at 0, end is 4 and the name is substr(1, 2), "AB"; "[]" passes with an
            // empty name.
            const std::string section = text.substr(at + 1, end - at - 2);
            ++sections;
            sum += Every_Getter(ini, section.c_str(), "Absent");
            const int32_t count = ini.Entry_Count(section.c_str());
            for (int32_t e = 0; e < count && e < 64; ++e) {
                const std::string entry = ini.Get_Entry(section.c_str(), e);
                sum += Every_Getter(ini, section.c_str(), entry.c_str());
            }
        }
        // Steps over the two-byte line break; after a last line without one, at is size + 2 and
        // the loop ends.
        at = end + 2;
    }

    GameINIClass again;
    BufferStraw saved_straw(text.data(), static_cast<int32_t>(text.size()));
    again.Load_Straw(saved_straw, false, true);
    // text refers to saved.Text, so a second save into the same pipe would append to the text
    // being compared.
    StringPipe saved_again;
    again.Save(saved_again);
    if (saved_again.Text != text || ini.Get_Unique_ID() != again.Get_Unique_ID()) {
        std::abort();  // what the writer writes reads back the same
    }
    volatile int64_t sink = sum;
    (void)sink;
    return 0;
}
