// Shared entry point of the test programs.
#include <gtest/gtest.h>
#include "framework/platform.h"

namespace {

// The test prefixes start no debugger, so a fault would end the program
// without a word: it says its code and where it happened (module and offset,
// for addr2line) before it ends.
LONG WINAPI ReportFaultAndEnd(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    HMODULE hModule = nullptr;
    char szModule[MAX_PATH] = "?";
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCSTR>(pRecord->ExceptionAddress), &hModule))
        ::GetModuleFileNameA(hModule, szModule, MAX_PATH);
    char sz[MAX_PATH + 96];
    const int n =
        wsprintfA(sz, "fault %08lX at %p (%s + %p)\n", pRecord->ExceptionCode, pRecord->ExceptionAddress, szModule,
                  reinterpret_cast<void*>(static_cast<const char*>(pRecord->ExceptionAddress) -
                                          reinterpret_cast<const char*>(hModule)));
    DWORD nWritten = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), sz, static_cast<DWORD>(n), &nWritten, nullptr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Before any static object of the program is built (a program's own filter,
// set later, takes over).
__attribute__((constructor(101))) void ReportFaultsFromTheStart()
{
    ::SetUnhandledExceptionFilter(ReportFaultAndEnd);
}

} // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                ICC_COOL_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    // A failed assertion must not open a message box that waits for a click.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
