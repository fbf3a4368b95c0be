#pragma once
#include <cstddef>
#include <cstdint>

// Faults reach the program as structured exceptions: a fatal signal (or an
// exception nobody caught) becomes an exception record with a code of the
// Windows set and a context of the x86-64 registers, and one filter of the
// program sees it.

// The codes a fault is mapped to.
constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr uint32_t EXCEPTION_BREAKPOINT = 0x80000003;
constexpr uint32_t EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr uint32_t EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr uint32_t EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
constexpr uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr uint32_t EXCEPTION_INVALID_DISPOSITION = 0xC0000026;
constexpr uint32_t EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025;
constexpr uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr uint32_t EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr uint32_t EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
// An uncaught C++ exception other than a COM error (whose record carries
// its HRESULT as the code).
constexpr uint32_t EXCEPTION_CPP = 0xE06D7363;

// What a filter answers.
constexpr int32_t EXCEPTION_CONTINUE_SEARCH = 0;
constexpr int32_t EXCEPTION_EXECUTE_HANDLER = 1;

struct EXCEPTION_RECORD {
    uint32_t ExceptionCode = 0;
    uint32_t ExceptionFlags = 0;
    uint64_t ExceptionAddress = 0;
    uint32_t NumberParameters = 0;
    // Access violations: [0] nonzero for a write, [1] the address touched.
    uint64_t ExceptionInformation[2] = {};
};

// The registers at the fault. The kernel keeps no DS and ES for a 64-bit
// thread: they read 0.
struct CONTEXT {
    uint64_t Rip = 0, Rsp = 0, Rbp = 0;
    uint64_t Rax = 0, Rbx = 0, Rcx = 0, Rdx = 0, Rsi = 0, Rdi = 0;
    uint64_t R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
    uint64_t EFlags = 0;
    uint16_t SegCs = 0, SegSs = 0, SegDs = 0, SegEs = 0, SegFs = 0, SegGs = 0;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord = nullptr;
    CONTEXT* ContextRecord = nullptr;
};

// The exception code of a fatal signal and its si_code. SIGSEGV is an
// access violation unless `near_stack_guard` (the fault lies at the end of
// a thread's stack: a stack overflow); SIGBUS is a misalignment for
// BUS_ADRALN, else an in-page error; SIGABRT is a non-continuable
// exception; 0 for a signal that is not a fault.
uint32_t Exception_Code_Of_Signal(int signal, int code, bool near_stack_guard);

// The filter runs on the thread that faulted, inside the signal handler
// (on the alternate stack for the thread that installed it): it may only do
// what is async-signal-safe, or leave by siglongjmp. When it returns the
// fault goes on to the system: the signal's default action ends the
// process. An uncaught C++ exception reaches it from std::terminate.
using ExceptionFilter = int32_t (*)(EXCEPTION_POINTERS* pointers);
// Takes the six fatal signals (SEGV, BUS, FPE, ILL, TRAP, ABRT) and the
// terminate handler, and gives the calling thread an alternate signal stack;
// the calling thread's stack bounds mark its guard. Again: replaces the
// filter. Not async-signal-safe.
void Install_Exception_Filter(ExceptionFilter filter);
// The signal of the last fault given to the filter (SIGABRT for an uncaught
// C++ exception); 0 before any.
int Last_Fault_Signal();
// Hands a fault to the system after all: the signal's default action (for
// SIGSEGV and the like, the process ends by the signal).
[[noreturn]] void Fault_Default_Action(int signal);

// Probes of the process's own memory, safe inside the filter: a copy of
// `size` bytes at `address` when all can be read (process_vm_readv), and
// whether `address` lies in an executable mapping (the mappings are read
// again by Refresh_Code_Ranges).
bool Read_Process_Bytes(uint64_t address, void* out, size_t size);
void Refresh_Code_Ranges();
bool Is_Code_Address(uint64_t address);
// The dynamic symbol holding the address (dladdr): its name and the offset
// into it; false when none is known.
bool Symbol_Of_Address(uint64_t address, const char** name, uint64_t* offset);
