// Dialog templates of any bytes: the parser reads only what it is given
// (the input is copied into a buffer of exactly its size, so a read past it
// is the sanitizer's to catch), holds no more items than the bytes can
// carry, and what it accepts is written and read back the same. Accepted
// templates are then built into windows and destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win32/user/dialog.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/window_system.h"

namespace {

INT_PTR Quiet_Proc(HWND, uint32_t, WPARAM, LPARAM)
{
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    DialogTemplate dialog;
    if (!Parse_Dialog_Template(bytes.data(), bytes.size(), dialog)) {
        return 0;
    }
    // The smallest item is 24 bytes.
    if (dialog.Items.size() * 24 > size) {
        std::abort();
    }
    const std::vector<uint8_t> written = Write_Dialog_Template(dialog);
    DialogTemplate again;
    if (!Parse_Dialog_Template(written.data(), written.size(), again) || !(again == dialog)) {
        std::abort();
    }
    Reset_Window_Layer();
    if (const HWND window = CreateDialogIndirectParamA(nullptr, bytes.data(), bytes.size(), nullptr, Quiet_Proc, 0)) {
        DestroyWindow(window);
    }
    return 0;
}
