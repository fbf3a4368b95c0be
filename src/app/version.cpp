/*
 * Answers version questions from values worked out on first request, tracks the version range
 * accepted for play, and runs the version box. Each getter first makes sure the text file was
 * read, then fills its field once and marks it with a bit in Flags. The box is a modeless dialog
 * driven by a frame loop, which ends when the dialog procedure writes the pressed button into the
 * loop's local result.
 */
#include "app/version.h"

#include <cstdio>
#include <cstring>

#include "app/build_record.h"
#include "app/machine_profile.h"
#include "io/file/raw_file.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"

VersionClass::VersionClass() = default;

void VersionClass::Read_File_Once()
{
    if ((Flags & FLAG_FILE) == 0) {
        Read_Text_File();
    }
}

uint32_t VersionClass::Version_Number()
{
    Read_File_Once();
    if ((Flags & FLAG_NUMBER) == 0) {
        VersionNumber = (uint32_t(Major_Version()) << 16) | Minor_Version();
        Flags |= FLAG_NUMBER;
    }
    return VersionNumber;
}

uint16_t VersionClass::Major_Version()
{
    Read_File_Once();
    if ((Flags & FLAG_MAJOR) == 0) {
        MajorVersion = 1;
        Flags |= FLAG_MAJOR;
    }
    return MajorVersion;
}

uint16_t VersionClass::Minor_Version()
{
    Read_File_Once();
    if ((Flags & FLAG_MINOR) == 0) {
        MinorVersion = 0;
        Flags |= FLAG_MINOR;
    }
    return MinorVersion;
}

const char* VersionClass::Version_Name()
{
    Read_File_Once();
    uint32_t minor = Minor_Version();
    // Drops trailing zero hexadecimal digits, at most four: 0x100 becomes 0x10, then 1, giving
    // "1.1" with major 1. A minor of 0 skips the loop and prints as "1.0".
    for (int32_t digit = 0; digit < 4 && minor != 0 && (minor & 0xF) == 0; ++digit) {
        minor >>= 4;
    }
    std::snprintf(VersionName, sizeof(VersionName), "%d.%d", int(Major_Version()), int(minor));
    return VersionName;
}

void VersionClass::Read_Text_File()
{
    std::memset(VersionFileText, 0, sizeof(VersionFileText));
    RawFileClass file("VERSION.TXT");
    if (file.Is_Available() && file.Open(FILE_READ)) {
        const int32_t got = file.Read(VersionFileText, FILE_TEXT_SIZE - 1);
        file.Close();
        // A failed or empty read counts as length 0, so the text ends up empty.
        VersionFileText[got > 0 ? got : 0] = '\0';
        for (size_t end = std::strlen(VersionFileText);
             end > 0 && (VersionFileText[end - 1] == '\r' || VersionFileText[end - 1] == '\n'); --end) {
            VersionFileText[end - 1] = '\0';
        }
    }
    // Set even when the file is missing, so the getters do not try the disk again.
    Flags |= FLAG_FILE;
}

void VersionClass::Init_Version_Range()
{
    MinimumVersion = DEFAULT_RANGE;
    MaximumVersion = DEFAULT_RANGE;
}

// Both rejections come before any change, so a refused call leaves the range as it was.
// Init_Version_Range must run first, because the fields start at 0 and any lowest above 0 would
// then answer -1. From the default range, 0x10000 to 0x30000 changes nothing and answers 0x20000.
int32_t VersionClass::Clip_Version_Range(uint32_t lowest, uint32_t highest)
{
    if (lowest > MaximumVersion) {
        return -1;
    }
    if (highest < MinimumVersion) {
        return 0;
    }
    if (lowest > MinimumVersion) {
        MinimumVersion = lowest;
    }
    if (highest < MaximumVersion) {
        MaximumVersion = highest;
    }
    return static_cast<int32_t>(MaximumVersion);
}

int32_t Version_Protocol(uint32_t version)
{
    static constexpr struct {
        uint32_t Version;
        int32_t Protocol;
    } table[] = {{0x1000, 0}, {0x2000, 1}, {0x10000, 2}};
    constexpr int32_t count = int32_t(sizeof(table) / sizeof(table[0]));
    // Goes from the newest row down, so the first match is the highest one: 0x1800 passes over
    // 0x10000 and 0x2000 and answers 0.
    for (int32_t i = count - 1; i >= 0; --i) {
        if (table[i].Version <= version) {
            return table[i].Protocol;
        }
    }
    return table[count - 1].Protocol;
}

const char* Product_Version_Text()
{
    const char* stamped = Program_Build_Record().ProductVersion;
    return stamped[0] != '\0' ? stamped : "zzz";
}

namespace {

constexpr uint32_t VERSION_DIALOG = 212;
constexpr int32_t VERSION_LIST = 1461;

INT_PTR Version_Info_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (DialogRows.Dialog_Proc != nullptr) {
        DialogRows.Dialog_Proc(dialog, message, wparam, lparam);
    }
    if (message == WM_INITDIALOG) {
        for (const std::string& line : Version_Info_Lines()) {
            SendDlgItemMessageA(dialog, VERSION_LIST, LB_ADDSTRING, 0, LPARAM(line.c_str()));
        }
        return 1;
    }
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        // The pointer is null until Version_Info_Dialog stores it, which happens after the dialog
        // has been created.
        if (auto* result = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dialog, DWL_USER)); result != nullptr) {
            *result = LOWORD(wparam);
        }
        return 1;
    }
    return 0;
}

}  // namespace

void Version_Info_Dialog()
{
    int32_t result = 0;
    HWND dialog = Dialog_Create(VERSION_DIALOG, Version_Info_Proc, 0);
    if (dialog == nullptr) {
        return;
    }
    // The procedure writes through this pointer to a local variable, so the dialog must be
    // finished with before this function returns.
    SetWindowLongPtrA(dialog, DWL_USER, LONG_PTR(&result));
    Dialog_Show(dialog);
    while (result == 0 && IsWindow(dialog)) {
        if (Dialog_Run_Frame()) {
            break;
        }
        if (DialogRows.Restore_Screen != nullptr) {
            DialogRows.Restore_Screen(false);
        }
    }
    Dialog_Destroy(dialog);
}
