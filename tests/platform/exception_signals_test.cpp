/*
 * Checks how POSIX signals are turned into Windows exception codes, and the helpers that answer
 * for raw addresses: whether bytes can be read, whether an address is code, and which symbol holds
 * it. The second test uses its own stack variables and the C library's write as known addresses,
 * and refreshes the code ranges before asking about code.
 */
#include "platform/os/exception_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

TEST(ExceptionSignals, CodesOfSignals)
{
    // The row with NearGuard set expects a stack overflow instead of an access violation. SI_TKILL
    // marks a signal sent by a call and not raised by the CPU, so SIGILL falls back to its general
    // code. An expected 0 means the signal maps to no exception.
    const struct {
        int Signal;
        int Code;
        bool NearGuard;
        uint32_t Expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, true, EXCEPTION_STACK_OVERFLOW},
        {SIGBUS, BUS_ADRALN, false, EXCEPTION_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGFPE, FPE_INTDIV, false, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, false, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, false, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTRES, false, EXCEPTION_FLT_INEXACT_RESULT},
        {SIGFPE, FPE_FLTINV, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGFPE, FPE_FLTOVF, false, EXCEPTION_FLT_OVERFLOW},
        {SIGFPE, FPE_FLTSUB, false, EXCEPTION_FLT_STACK_CHECK},
        {SIGFPE, FPE_FLTUND, false, EXCEPTION_FLT_UNDERFLOW},
        {SIGILL, ILL_ILLOPC, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, SI_TKILL, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGTRAP, TRAP_BRKPT, false, EXCEPTION_BREAKPOINT},
        {SIGTRAP, TRAP_TRACE, false, EXCEPTION_SINGLE_STEP},
        {SIGABRT, SI_TKILL, false, EXCEPTION_NONCONTINUABLE_EXCEPTION},
        {SIGINT, SI_USER, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Exception_Code_Of_Signal(c.Signal, c.Code, c.NearGuard), c.Expected) << c.Signal << " " << c.Code;
    }
}

// The probes answer for the process's own memory without faulting.
TEST(ExceptionSignals, MemoryProbes)
{
    const uint64_t value = 0x1122334455667788;
    uint64_t copy = 0;
    EXPECT_TRUE(Read_Process_Bytes(uint64_t(&value), &copy, sizeof(copy)));
    EXPECT_EQ(copy, value);
    EXPECT_FALSE(Read_Process_Bytes(0, &copy, 1));
    // Partly readable is unreadable.
    EXPECT_FALSE(Read_Process_Bytes(0x1000 - 4, &copy, 8));

    Refresh_Code_Ranges();
    EXPECT_TRUE(Is_Code_Address(uint64_t(&Exception_Code_Of_Signal)));
    EXPECT_TRUE(Is_Code_Address(uint64_t(&write)));
    EXPECT_FALSE(Is_Code_Address(uint64_t(&value)));
    EXPECT_FALSE(Is_Code_Address(0));

    const char* name = nullptr;
    uint64_t offset = 99;
    // One byte into the function must give an offset of 1; 99 would show an unwritten result. The
    // name is searched, not compared, because the library may know write by a longer alias.
    ASSERT_TRUE(Symbol_Of_Address(uint64_t(&write) + 1, &name, &offset));
    EXPECT_NE(std::strstr(name, "write"), nullptr) << name;
    EXPECT_EQ(offset, 1u);
    EXPECT_FALSE(Symbol_Of_Address(uint64_t(&value), &name, &offset));
}

}  // namespace
