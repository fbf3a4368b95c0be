// Dialog template text of any bytes: the compiler either refuses it with a
// line inside the text, or every template it makes reads back as a template.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "dlgc.h"
#include "platform/win32/user/dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<dlgc::Template> templates;
    dlgc::Error error;
    if (!dlgc::Compile(text, templates, error)) {
        if (error.Line < 1 || error.Message.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const dlgc::Template& t : templates) {
        DialogTemplate parsed;
        if (!Parse_Dialog_Template(t.Bytes.data(), t.Bytes.size(), parsed) || parsed.Extended != t.Extended) {
            std::abort();
        }
    }
    return 0;
}
