#include "app/crash.h"

#include <fcntl.h>
#include <setjmp.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/build_record.h"
#include "app/globals.h"
#include "app/machine_profile.h"
#include "app/os_record.h"
#include "app/version.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/resources.h"
#include "platform/os/user_folder.h"
#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/rect_keep_on_screen.h"

std::atomic<int32_t> ExceptionRecursion{-1};
std::atomic<bool> ExceptionDialogPending{true};

namespace {

struct ExceptionDescription {
    uint32_t Code;
    const char* Text;
};

const ExceptionDescription DESCRIPTIONS[] = {
    {EXCEPTION_ACCESS_VIOLATION,
     "Error code: EXCEPTION_ACCESS_VIOLATION\r\r\nDescription: The thread tried to read from or write to a "
     "virtual address for which it does not have the appropriate access."},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED,
     "Error code: EXCEPTION_ARRAY_BOUNDS_EXCEEDED\r\r\nDescription: The thread tried to access an array element "
     "that is out of bounds."},
    {EXCEPTION_BREAKPOINT, "Error code: EXCEPTION_BREAKPOINT\r\r\nDescription: A breakpoint was encountered."},
    {EXCEPTION_DATATYPE_MISALIGNMENT,
     "Error code: EXCEPTION_DATATYPE_MISALIGNMENT\r\r\nDescription: The thread tried to read or write data that "
     "is misaligned for its type."},
    {EXCEPTION_FLT_DENORMAL_OPERAND,
     "Error code: EXCEPTION_FLT_DENORMAL_OPERAND\r\r\nDescription: One of the operands of a floating-point "
     "operation is too small to be represented as a normal floating-point value."},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO,
     "Error code: EXCEPTION_FLT_DIVIDE_BY_ZERO\r\r\nDescription: The thread tried to divide a floating-point "
     "value by a floating-point divisor of zero."},
    {EXCEPTION_FLT_INEXACT_RESULT,
     "Error code: EXCEPTION_FLT_INEXACT_RESULT\r\r\nDescription: The result of a floating-point operation cannot "
     "be represented exactly as a decimal fraction."},
    {EXCEPTION_FLT_INVALID_OPERATION,
     "Error code: EXCEPTION_FLT_INVALID_OPERATION\r\r\nDescription: A floating-point operation was invalid."},
    {EXCEPTION_FLT_OVERFLOW,
     "Error code: EXCEPTION_FLT_OVERFLOW\r\r\nDescription: The exponent of a floating-point operation is greater "
     "than the magnitude allowed by its type."},
    {EXCEPTION_FLT_STACK_CHECK,
     "Error code: EXCEPTION_FLT_STACK_CHECK\r\r\nDescription: The floating-point stack overflowed or underflowed "
     "during an operation."},
    {EXCEPTION_FLT_UNDERFLOW,
     "Error code: EXCEPTION_FLT_UNDERFLOW\r\r\nDescription: The exponent of a floating-point operation is less "
     "than the magnitude allowed by its type."},
    {EXCEPTION_ILLEGAL_INSTRUCTION,
     "Error code: EXCEPTION_ILLEGAL_INSTRUCTION\r\r\nDescription: The thread tried to execute an invalid "
     "instruction."},
    {EXCEPTION_IN_PAGE_ERROR,
     "Error code: EXCEPTION_IN_PAGE_ERROR\r\r\nDescription: The thread tried to access a page that was not "
     "present and could not be loaded."},
    {EXCEPTION_INT_DIVIDE_BY_ZERO,
     "Error code: EXCEPTION_INT_DIVIDE_BY_ZERO\r\r\nDescription: The thread tried to divide an integer value by "
     "an integer divisor of zero."},
    {EXCEPTION_INT_OVERFLOW,
     "Error code: EXCEPTION_INT_OVERFLOW\r\r\nDescription: The result of an integer operation carried out of its "
     "most significant bit."},
    {EXCEPTION_INVALID_DISPOSITION,
     "Error code: EXCEPTION_INVALID_DISPOSITION\r\r\nDescription: An exception handler returned an invalid "
     "disposition to the exception dispatcher."},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION,
     "Error code: EXCEPTION_NONCONTINUABLE_EXCEPTION\r\r\nDescription: The thread tried to continue execution "
     "after a non-continuable exception occurred."},
    {EXCEPTION_PRIV_INSTRUCTION,
     "Error code: EXCEPTION_PRIV_INSTRUCTION\r\r\nDescription: The thread tried to execute an instruction whose "
     "operation is not allowed in the current machine mode."},
    {EXCEPTION_SINGLE_STEP,
     "Error code: EXCEPTION_SINGLE_STEP\r\r\nDescription: A trace trap signalled that one instruction has been "
     "executed."},
    {EXCEPTION_STACK_OVERFLOW,
     "Error code: EXCEPTION_STACK_OVERFLOW\r\r\nDescription: The thread used up its stack."},
};
constexpr const char* UNKNOWN_EXCEPTION = "Error code: ?????\r\r\nDescription: Unknown exception.";

constexpr int32_t STACK_WORDS = 1024;
constexpr int32_t CODE_BYTES = 32;

char Report[EXCEPTION_REPORT_SIZE];
size_t ReportLength = 0;

// Fixed while installing; the handler only reads them.
char ReportPath[4096] = "except.txt";
char VersionLines[1024];
pid_t MainThread = 0;

sigjmp_buf GuardJump;
std::atomic<bool> GuardArmed{false};

// One piece of the report, formatted without allocation; what does not fit
// is cut.
class Piece {
public:
    Piece& Text(const char* text)
    {
        while (*text != 0 && Length < sizeof(Buffer) - 1) {
            Buffer[Length++] = *text++;
        }
        Buffer[Length] = 0;
        return *this;
    }
    Piece& Hex(uint64_t value, int digits, bool lower = false)
    {
        const char* set = lower ? "0123456789abcdef" : "0123456789ABCDEF";
        char text[17];
        for (int i = digits - 1; i >= 0; --i) {
            text[i] = set[value & 15];
            value >>= 4;
        }
        text[digits] = 0;
        return Text(text);
    }
    const char* Data() const { return Buffer; }
    size_t Size() const { return Length; }

private:
    char Buffer[512] = {};
    size_t Length = 0;
};

// Only a piece that leaves the buffer a terminating zero is added.
void Append(const char* text, size_t length)
{
    if (ReportLength + length < EXCEPTION_REPORT_SIZE - 1) {
        std::memcpy(Report + ReportLength, text, length);
        ReportLength += length;
    }
}

void Append(const char* text)
{
    Append(text, std::strlen(text));
}

void Append(const Piece& piece)
{
    Append(piece.Data(), piece.Size());
}

void Say(const char* text)
{
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t wrote = write(STDERR_FILENO, text, left);
        if (wrote <= 0) {
            return;
        }
        text += wrote;
        left -= size_t(wrote);
    }
}

void Prepare_Version_Lines()
{
    char number[16];
    char builder[40];
    char date[32] = {};
    Get_Build_Date_Text(date, sizeof(date));
    int32_t family = 0;
    bool mmx = false;
    char vendor[16];
    Get_CPU_Name(family, mmx, vendor, sizeof(vendor));
    std::snprintf(VersionLines, sizeof(VersionLines),
                  "\r\nVersion %s\r\nInternal Version %s\r\nRelease Build: %s by %s - %s\r\nCPU %s, MMX %s, "
                  "Vendor: %s\r\n",
                  Product_Version_Text(), ProgramVersion.Version_Name(),
                  Get_Version_Number_Text(number, sizeof(number)), Get_Builder_Text(builder, sizeof(builder)),
                  date, Get_CPU_Type_Name(), mmx ? "Yes" : "No", vendor);
}

// " - name + offset" when a symbol holds the address.
void Add_Symbol(Piece& piece, uint64_t address)
{
    const char* name = nullptr;
    uint64_t offset = 0;
    if (Symbol_Of_Address(address, &name, &offset)) {
        piece.Text(" - ").Text(name).Text(" + ").Hex(offset, 8);
    }
}

void Write_Report()
{
    const int file = open(ReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0) {
        return;
    }
    // An older report of another mode keeps its name, not its mode.
    fchmod(file, 0600);
    bool written = true;
    for (size_t done = 0; done < ReportLength;) {
        const ssize_t wrote = write(file, Report + done, ReportLength - done);
        if (wrote <= 0) {
            written = false;
            break;
        }
        done += size_t(wrote);
    }
    close(file);
    if (written) {
        Say("Crash report written to ");
        Say(ReportPath);
        Say("\n");
    }
}

bool Surface_Locked()
{
    for (const DSurface* surface :
         {PrimarySurface, HiddenSurface, CompositeSurface, TileSurface, SidebarSurface, AlternateSurface}) {
        if (surface != nullptr && surface->Is_Locked()) {
            return true;
        }
    }
    return false;
}

// Steps up to the dialog: the recording flushed, the report dumped and
// written by the first entrant; whether a window may be shown.
bool Report_Stage(EXCEPTION_POINTERS* pointers)
{
    InputRecorder_Flush();
    const int32_t level = ExceptionRecursion.fetch_add(1) + 1;
    if (level == 0) {
        Dump_Exception_Info(pointers);
        Write_Report();
    }
    if (Surface_Locked() && OSVersion.IsWin9x) {
        return false;
    }
    return MainThread != 0 && gettid() == MainThread;
}

// The dialog and what its OK does: 1 when closed with OK.
int32_t Dialog_Stage()
{
    if (Exception_Dialog() != CRASH_OK) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    ExceptionDialogPending.store(false);
    int32_t level = ExceptionRecursion.load();
    if (level == 2) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (level == 0) {
        ExceptionRecursion.compare_exchange_strong(level, -1);
    }
    if (HWND open = Dialog_Top_Window(); open != nullptr) {
        Dialog_Destroy(open);
    }
    return EXCEPTION_EXECUTE_HANDLER;
}

// In the signal handler. The first fault on the main thread inside the
// guard leaves it for the guard, where the dialog may run; a nested one
// needs no window and is finished here.
int32_t Crash_Filter(EXCEPTION_POINTERS* pointers)
{
    if (!Report_Stage(pointers)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (ExceptionRecursion.load() == 0) {
        if (GuardArmed.exchange(false)) {
            siglongjmp(GuardJump, 1);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    if (Exception_Dialog() == CRASH_OK) {
        Crash_Exit();
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int32_t Exception_Handler(uint32_t, EXCEPTION_POINTERS* pointers)
{
    if (!Report_Stage(pointers)) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    return Dialog_Stage();
}

void Dump_Exception_Info(EXCEPTION_POINTERS* pointers)
{
    std::memset(Report, 0, sizeof(Report));
    ReportLength = 0;
    if (VersionLines[0] == 0) {
        Prepare_Version_Lines();
    }
    Refresh_Code_Ranges();
    const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
    const CONTEXT& context = *pointers->ContextRecord;

    const char* description = UNKNOWN_EXCEPTION;
    for (const ExceptionDescription& entry : DESCRIPTIONS) {
        if (entry.Code == record.ExceptionCode) {
            description = entry.Text;
        }
    }
    Append(description);
    Append("\r\n");

    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        Piece access;
        access.Text("Access address:").Hex(record.ExceptionInformation[1], 16).Text(" ");
        access.Text(record.ExceptionInformation[0] != 0 ? "was written to.\r\n" : "was read from.\r\n");
        Append(access);
    }

    if (Is_Code_Address(context.Rip)) {
        Piece where;
        where.Text("Exception occurred at ").Hex(context.Rip, 16);
        Add_Symbol(where, context.Rip);
        Append(where.Text("\r\n"));
    }

    Append(VersionLines);

    Append("\r\nDetails:\r\n");
    const struct {
        const char* Name;
        uint64_t Value;
    } registers[] = {
        {"Rip:", context.Rip}, {"\tRsp:", context.Rsp}, {"\tRbp:", context.Rbp}, {"Rax:", context.Rax},
        {"\tRbx:", context.Rbx}, {"\tRcx:", context.Rcx}, {"Rdx:", context.Rdx}, {"\tRsi:", context.Rsi},
        {"\tRdi:", context.Rdi}, {"R8:", context.R8},     {"\tR9:", context.R9},   {"\tR10:", context.R10},
        {"R11:", context.R11}, {"\tR12:", context.R12}, {"\tR13:", context.R13}, {"R14:", context.R14},
        {"\tR15:", context.R15},
    };
    Piece line;
    for (size_t i = 0; i < std::size(registers); ++i) {
        line.Text(registers[i].Name).Hex(registers[i].Value, 16);
        if (i % 3 == 2 || i + 1 == std::size(registers)) {
            Append(line.Text("\r\n"));
            line = Piece();
        }
    }
    Piece flags;
    Append(flags.Text("EFlags:").Hex(context.EFlags, 8).Text(" \r\n"));
    Piece segments;
    const struct {
        const char* Name;
        uint16_t Value;
    } selectors[] = {{"CS:", context.SegCs},   {"  SS:", context.SegSs}, {"  DS:", context.SegDs},
                     {"  ES:", context.SegEs}, {"  FS:", context.SegFs}, {"  GS:", context.SegGs}};
    for (const auto& selector : selectors) {
        segments.Text(selector.Name).Hex(selector.Value, 4, true);
    }
    Append(segments.Text("\r\n"));

    Piece bytes;
    bytes.Text("\r\nBytes at CS:RIP (").Hex(context.Rip, 16).Text(")  : ");
    for (int32_t i = 0; i < CODE_BYTES; ++i) {
        uint8_t byte = 0;
        if (Read_Process_Bytes(context.Rip + uint64_t(i), &byte, 1)) {
            bytes.Hex(byte, 2).Text(" ");
        } else {
            bytes.Text("?? ");
        }
    }
    Append(bytes.Text("\r\n\r\n"));

    Append("Stack dump (* indicates possible code address) :\r\n");
    for (int32_t i = 0; i < STACK_WORDS; ++i) {
        const uint64_t address = context.Rsp + uint64_t(i) * 8;
        Piece word;
        word.Hex(address, 16).Text(": ");
        uint64_t value = 0;
        if (!Read_Process_Bytes(address, &value, sizeof(value))) {
            word.Text("????????????????");
        } else if (!Is_Code_Address(value)) {
#ifdef NDEBUG
            // A data word may be anything the player typed.
            word.Text("DATA_PTR");
#else
            word.Hex(value, 16).Text(" DATA_PTR");
#endif
        } else {
            word.Hex(value, 16);
            Add_Symbol(word, value);
        }
        Append(word.Text("\r\n"));
    }
    Append("\r\n\r\n");
}

int32_t Exception_Dialog()
{
    InputRecorder_Flush();
    switch (ExceptionRecursion.load()) {
    case 1: {
        Say("Error - Recursive exception detected. Program halted.\r\n See EXCEPT.TXT file for details\r\r\n");
        // Only someone at a terminal can read it and press the key.
        if (isatty(STDIN_FILENO) != 0) {
            const timespec pause{4, 0};
            nanosleep(&pause, nullptr);
            char key = 0;
            (void)read(STDIN_FILENO, &key, 1);
        }
        return CRASH_OK;
    }
    case 2:
        return CRASH_OK;
    case 3:
        _exit(1);
    default:
        break;
    }
    ShowCursor(true);
    size_t size = 0;
    const uint8_t* dialog = Load_Resource_Data(CRASH_DIALOG, RT_DIALOG, &size);
    // The layer finds templates only through the same table: without one
    // there is no dialog to run.
    const INT_PTR result = dialog == nullptr ? -1
                                             : DialogBoxIndirectParamA(nullptr, dialog, size, MainWindow,
                                                                       Exception_Dialog_Proc, 0);
    ShowCursor(false);
    return int32_t(result);
}

INT_PTR Exception_Dialog_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, CRASH_REPORT_TEXT, Report);
        SetFocus(dialog);
        if (MainWindow != nullptr) {
            RECT main;
            RECT own;
            GetClientRect(MainWindow, &main);
            GetWindowRect(dialog, &own);
            Dialog_Move(dialog, (main.right - (own.right - own.left)) / 2, (main.bottom - (own.bottom - own.top)) / 2);
        }
        ShowWindow(dialog, SW_SHOW);
        InputRecorder_Add_Window(dialog);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, CRASH_OK);
        InputRecorder_Remove_Window(dialog);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wparam) == CRASH_EMERGENCY_SAVE) {
            MessageBoxA(dialog,
                        "Sorry, you can only attempt an emergency save if you were in the map editor when the "
                        "exception occurred.",
                        "Bummer", MB_ICONEXCLAMATION);
        } else if (LOWORD(wparam) == CRASH_OK) {
            EndDialog(dialog, CRASH_OK);
        }
        return 0;
    case WM_MOVING:
        return Rect_Keep_On_Screen(dialog, wparam, reinterpret_cast<RECT*>(lparam)) ? 1 : 0;
    default:
        return 0;
    }
}

const char* Exception_Report()
{
    return Report;
}

size_t Exception_Report_Length()
{
    return ReportLength;
}

void Install_Crash_Handler()
{
    MainThread = gettid();
    const std::string path = User_State_Folder() + "/except.txt";
    std::snprintf(ReportPath, sizeof(ReportPath), "%s", path.c_str());
    Prepare_Version_Lines();
    Install_Exception_Filter(Crash_Filter);
}

void Crash_Guard(void (*body)())
{
    if (sigsetjmp(GuardJump, 1) == 0) {
        GuardArmed.store(true);
        body();
        GuardArmed.store(false);
        return;
    }
    if (Dialog_Stage() == EXCEPTION_EXECUTE_HANDLER) {
        Crash_Exit();
    }
    Fault_Default_Action(Last_Fault_Signal());
}

void Crash_Exit()
{
    Restore_Screen_Mode();
    _exit(1);
}
