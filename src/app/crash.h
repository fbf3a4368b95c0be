#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/os/exception_signals.h"
#include "platform/win32/user/dialog.h"

// The crash report and the crash dialog. A fault on any thread writes the
// report "except.txt" (private to the user, in User_State_Folder) once; a
// fault on the main thread inside the crash guard then shows the dialog
// there, outside the signal handler, and the program ends with exit code 1.
// Nothing here saves the game or resumes after a fault.
//
//     Install_Crash_Handler();          // on the main thread
//     Crash_Guard(Main_Game);           // ends the process after a crash

// The crash dialog's template and controls.
constexpr uint32_t CRASH_DIALOG = 247;
constexpr int32_t CRASH_EMERGENCY_SAVE = 1149;
constexpr int32_t CRASH_LINE_2 = 1151;
constexpr int32_t CRASH_LINE_3 = 1152;
constexpr int32_t CRASH_OK = 1153;
constexpr int32_t CRASH_REPORT_TEXT = 1156;

constexpr size_t EXCEPTION_REPORT_SIZE = 65536;

// -1 while no fault is being handled; each entry raises it, so 0 is the
// first fault and 1 a fault while the first was handled. Only the entrant
// that raises it to 0 writes the report.
extern std::atomic<int32_t> ExceptionRecursion;
// Set until the dialog is closed with OK.
extern std::atomic<bool> ExceptionDialogPending;

// Writes the report (first fault only) and, where a window may be shown,
// runs the dialog: 1 when it was closed with OK (or its close box), else 0.
// The report's code is the record's; `code` is not used.
int32_t Exception_Handler(uint32_t code, EXCEPTION_POINTERS* pointers);
// Fills the report buffer from the record and the registers. Formats with
// no allocation and no lock, so that a signal handler may run it.
void Dump_Exception_Info(EXCEPTION_POINTERS* pointers);
// The dialog's end code (CRASH_OK for OK), or by ExceptionRecursion: 1
// prints the console message (waiting for a key only when the standard
// input is a terminal) and answers CRASH_OK, 2 answers CRASH_OK at once, 3
// ends the process with code 1.
int32_t Exception_Dialog();
INT_PTR Exception_Dialog_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// The report text of the last dump (zero-terminated) and its length.
const char* Exception_Report();
size_t Exception_Report_Length();

// Takes the fatal signals and uncaught C++ exceptions to the crash handler
// and records the calling thread as the main thread, the report's path and
// the version lines the report carries (read now: a signal handler may not).
void Install_Crash_Handler();
// Runs the body. A fault on this thread while it runs ends here: the dialog
// is shown, the display mode restored and the process ends with exit code
// 1. When the dialog cannot be shown the fault goes on to the system.
void Crash_Guard(void (*body)());
// After the crash dialog: the desktop's display mode back, and the process
// ends with code 1 (the report is on disk; nothing else is released).
[[noreturn]] void Crash_Exit();
