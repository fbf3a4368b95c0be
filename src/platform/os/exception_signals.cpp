/*
 * Turns fatal signals and uncaught C++ exceptions into an exception record plus a register
 * context, and hands both to a single filter. Install_Exception_Filter comes first: it stores the
 * filter and prepares the alternate stack and stack bound before hooking the signals and
 * std::terminate. On_Signal and On_Terminate then build the record, note the signal, run the
 * filter, and let the default action end the process if the filter returns. The probes at the end
 * help a filter examine the process; Refresh_Code_Ranges has to fill the shared table before
 * Is_Code_Address can find anything.
 */
#include "platform/os/exception_signals.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <exception>

#include "foundation/com_error.h"

namespace {

// Each signal here needs its own case in Exception_Code_Of_Signal, or its record would carry code
// 0.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// The filter formats a 64 KB report with a few calls deep on this stack.
constexpr size_t ALTERNATE_STACK_SIZE = 256 * 1024;
// A fault this close to the stack pointer is the stack running out.
constexpr uint64_t STACK_GUARD_REACH = 64 * 1024;

// Atomic because a handler on any thread may load it while another call to
// Install_Exception_Filter replaces it.
std::atomic<ExceptionFilter> Filter{nullptr};
std::atomic<int> LastSignal{0};
bool Installed = false;
void* AlternateStack = nullptr;
// The lowest address of the installing thread's stack.
uint64_t GuardLow = 0;

struct CodeRange {
    uint64_t Start;
    uint64_t End;
};
constexpr size_t MAX_CODE_RANGES = 1024;
// A fixed table, so that a refresh inside the filter allocates nothing.
CodeRange CodeRanges[MAX_CODE_RANGES];
size_t CodeRangeCount = 0;

// Two tests: the fault lies within 64 KB of the stack pointer on either side, or around the low
// end of the installing thread's stack. With GuardLow at 0x7f0000100000, the second accepts
// 0x7f00000f0000 up to 0x7f0000100fff. While GuardLow is 0 only the first applies.
bool Near_Stack_Guard(uint64_t address, uint64_t stack_pointer)
{
    const uint64_t distance = address > stack_pointer ? address - stack_pointer : stack_pointer - address;
    if (distance <= STACK_GUARD_REACH) {
        return true;
    }
    return GuardLow != 0 && address + STACK_GUARD_REACH >= GuardLow && address < GuardLow + 4096;
}

CONTEXT Registers_Of(const mcontext_t& machine)
{
    const greg_t* regs = machine.gregs;
    CONTEXT registers;
    registers.Rip = uint64_t(regs[REG_RIP]);
    registers.Rsp = uint64_t(regs[REG_RSP]);
    registers.Rbp = uint64_t(regs[REG_RBP]);
    registers.Rax = uint64_t(regs[REG_RAX]);
    registers.Rbx = uint64_t(regs[REG_RBX]);
    registers.Rcx = uint64_t(regs[REG_RCX]);
    registers.Rdx = uint64_t(regs[REG_RDX]);
    registers.Rsi = uint64_t(regs[REG_RSI]);
    registers.Rdi = uint64_t(regs[REG_RDI]);
    registers.R8 = uint64_t(regs[REG_R8]);
    registers.R9 = uint64_t(regs[REG_R9]);
    registers.R10 = uint64_t(regs[REG_R10]);
    registers.R11 = uint64_t(regs[REG_R11]);
    registers.R12 = uint64_t(regs[REG_R12]);
    registers.R13 = uint64_t(regs[REG_R13]);
    registers.R14 = uint64_t(regs[REG_R14]);
    registers.R15 = uint64_t(regs[REG_R15]);
    registers.EFlags = uint64_t(regs[REG_EFL]);
    // cs, gs, fs and ss, 16 bits each from the low end.
    const auto segments = uint64_t(regs[REG_CSGSFS]);
    // For example, 0x002b000000000033 gives SegCs 0x33 and SegSs 0x2b, with SegGs and SegFs 0.
    registers.SegCs = uint16_t(segments);
    registers.SegGs = uint16_t(segments >> 16);
    registers.SegFs = uint16_t(segments >> 32);
    registers.SegSs = uint16_t(segments >> 48);
    return registers;
}

void Default_Action_Of(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

void Pass_On(int signal)
{
    // Has to come before the raise: with On_Signal still in place, the pending signal would enter
    // it again.
    Default_Action_Of(signal);
    // Blocked while the handler runs: delivered, with the default action,
    // when it returns.
    raise(signal);
}

void On_Signal(int signal, siginfo_t* info, void* raw)
{
    const auto* context = static_cast<ucontext_t*>(raw);
    // A copy: what the filter changes in it never reaches the interrupted thread.
    CONTEXT registers = Registers_Of(context->uc_mcontext);
    const greg_t* regs = context->uc_mcontext.gregs;
    EXCEPTION_RECORD record;
    const auto address = reinterpret_cast<uint64_t>(info->si_addr);
    const bool overflow = signal == SIGSEGV && Near_Stack_Guard(address, registers.Rsp);
    record.ExceptionCode = Exception_Code_Of_Signal(signal, info->si_code, overflow);
    record.ExceptionAddress = registers.Rip;
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        // Bit 1 of the page-fault error code: the access was a write.
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = (uint64_t(regs[REG_ERR]) & 2) != 0 ? 1 : 0;
        record.ExceptionInformation[1] = address;
    }
    EXCEPTION_POINTERS pointers{&record, &registers};
    // Stored before the filter runs, so the filter can already ask Last_Fault_Signal.
    LastSignal.store(signal);
    if (const ExceptionFilter filter = Filter.load(); filter != nullptr) {
        // The answer is ignored; a filter that wants to keep the process alive must not return
        // here.
        filter(&pointers);
    }
    Pass_On(signal);
}

[[noreturn]] void On_Terminate()
{
    EXCEPTION_RECORD record;
    record.ExceptionCode = EXCEPTION_CPP;
    if (std::exception_ptr current = std::current_exception(); current != nullptr) {
        // Rethrowing is how the type of the pending exception is found out. Without a current
        // exception, as when std::terminate is called directly, the code stays EXCEPTION_CPP.
        try {
            std::rethrow_exception(current);
        } catch (const ComErrorException& error) {
            record.ExceptionCode = uint32_t(error.Code());
        } catch (...) {
        }
    }
    ucontext_t here;
    getcontext(&here);
    CONTEXT registers = Registers_Of(here.uc_mcontext);
    // This is a place inside On_Terminate, not where the exception was thrown.
    record.ExceptionAddress = registers.Rip;
    EXCEPTION_POINTERS pointers{&record, &registers};
    LastSignal.store(SIGABRT);
    if (const ExceptionFilter filter = Filter.load(); filter != nullptr) {
        filter(&pointers);
    }
    // The abort that follows is this exception's end, not a second fault.
    Fault_Default_Action(SIGABRT);
}

// Parses "start-end perms ..." into the range when it is executable.
bool Parse_Map_Line(const char* line, size_t length, CodeRange& range)
{
    uint64_t values[2] = {};
    size_t i = 0;
    // Traced on "00400000-00452000 r-xp": the first pass stops at the dash and the second at the
    // space, each stepping over its stop. That leaves i at 18, so line[20] is the x, and the range
    // becomes 0x400000 to 0x452000.
    for (uint64_t& value : values) {
        while (i < length) {
            const char c = line[i];
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            }
            if (digit < 0) {
                break;
            }
            value = value * 16 + uint64_t(digit);
            ++i;
        }
        ++i;
    }
    // i is past the space after the end; the permissions are "rwxp".
    if (i + 2 >= length || line[i + 2] != 'x') {
        return false;
    }
    range = {values[0], values[1]};
    return true;
}

}  // namespace

uint32_t Exception_Code_Of_Signal(int signal, int code, bool near_stack_guard)
{
    switch (signal) {
    case SIGSEGV:
        return near_stack_guard ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        return code == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
            return EXCEPTION_FLT_STACK_CHECK;
        // An si_code not listed, such as that of a signal sent by kill, also ends up here.
        case FPE_FLTINV:
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return code == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
    case SIGABRT:
        return EXCEPTION_NONCONTINUABLE_EXCEPTION;
    default:
        return 0;
    }
}

void Install_Exception_Filter(ExceptionFilter filter)
{
    Filter.store(filter);
    // Later calls only swap the filter. The alternate stack and GuardLow stay those of the first
    // calling thread.
    if (Installed) {
        return;
    }
    if (AlternateStack == nullptr) {
        void* stack = mmap(nullptr, ALTERNATE_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // Without the mapping the handlers are still installed, and run on the ordinary stack.
        AlternateStack = stack == MAP_FAILED ? nullptr : stack;
    }
    if (AlternateStack != nullptr) {
        stack_t alternate{};
        alternate.ss_sp = AlternateStack;
        alternate.ss_size = ALTERNATE_STACK_SIZE;
        sigaltstack(&alternate, nullptr);
    }
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* low = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
            GuardLow = reinterpret_cast<uint64_t>(low);
        }
        pthread_attr_destroy(&attributes);
    }
    for (const int signal : FATAL_SIGNALS) {
        struct sigaction action {};
        action.sa_sigaction = On_Signal;
        // SA_ONSTACK lets the handler run after a stack overflow, when the ordinary stack has no
        // room for its frame.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(On_Terminate);
    Installed = true;
}

int Last_Fault_Signal()
{
    return LastSignal.load();
}

void Fault_Default_Action(int signal)
{
    Default_Action_Of(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // Inside On_Signal this signal is blocked, and raise would merely leave it pending; unblocked,
    // it takes effect before raise returns.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // A signal whose default is to go on (none of the six) still ends here.
    _exit(128 + signal);
}

bool Read_Process_Bytes(uint64_t address, void* out, size_t size)
{
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // The kernel does the copy, so an unreadable address gives an error rather than another fault.
    // A partial copy counts as failure, though out may have been partly written.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(size);
}

void Refresh_Code_Ranges()
{
    // Emptied first, so if the maps cannot be opened Is_Code_Address answers false for every
    // address.
    CodeRangeCount = 0;
    const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return;
    }
    // Only the start of each line matters; the rest of a long one is skipped.
    char line[128];
    // Kept across reads, so a line split between two chunks is joined again.
    size_t length = 0;
    char chunk[1024];
    ssize_t got = 0;
    while ((got = read(file, chunk, sizeof(chunk))) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                if (length < sizeof(line)) {
                    line[length++] = chunk[i];
                }
                continue;
            }
            CodeRange range;
            // Executable ranges beyond the first 1024 are dropped.
            if (CodeRangeCount < MAX_CODE_RANGES && Parse_Map_Line(line, length, range)) {
                CodeRanges[CodeRangeCount++] = range;
            }
            length = 0;
        }
    }
    close(file);
}

bool Is_Code_Address(uint64_t address)
{
    for (size_t i = 0; i < CodeRangeCount; ++i) {
        // End is exclusive, as in the maps file.
        if (address >= CodeRanges[i].Start && address < CodeRanges[i].End) {
            return true;
        }
    }
    return false;
}

bool Symbol_Of_Address(uint64_t address, const char** name, uint64_t* offset)
{
    Dl_info info{};
    // dladdr can succeed with a null symbol name when it knows the module but no matching symbol.
    // The outputs are left untouched then.
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr ||
        info.dli_saddr == nullptr) {
        return false;
    }
    *name = info.dli_sname;
    *offset = address - reinterpret_cast<uint64_t>(info.dli_saddr);
    return true;
}
