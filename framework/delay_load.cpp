// The loader behind the delay-import thunks (see delay_load.h).
#include "framework/delay_load.h"

#include "framework/system_library.h"

#include <cstdio>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

void ShowAndEnd(const char* pszText)
{
    ::MessageBoxA(nullptr, pszText, "Erro", MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ::ExitProcess(1);
}

AFX_DELAY_LOAD_FAILURE_HANDLER g_pfnFailureHandler = ShowAndEnd;

template <class T>
T* FromRva(DWORD rva)
{
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(&__ImageBase) + rva);
}

// The descriptor's library: a system library from the system directory
// only; a library the system does not have at all (one the program ships
// itself) from the program's own folder. Never from the current directory
// or the search path, where a planted copy could lie.
HMODULE LoadDelayedLibrary(const char* pszLibrary)
{
    if (HMODULE hModule = AfxLoadSystemLibrary(pszLibrary))
        return hModule;
    // The system's own library failed to load: never another copy of it.
    if (AfxSystemHasLibrary(pszLibrary))
        return nullptr;
    return AfxLoadProgramLibrary(pszLibrary);
}

FARPROC Fail(const std::string& strText)
{
    g_pfnFailureHandler(strText.c_str());
    return nullptr;
}

// Writes a resolved address into its import entry. GNU ld leaves the entries
// writable; lld, like the platform's own linker, puts them with the read-only
// data, so a read-only entry's page is made writable for the write and read-
// only again after it. One write at a time, so that a thread's restoring
// never takes the page from another thread still writing to it.
SRWLOCK g_entryWriteLock = SRWLOCK_INIT;

void WriteImportEntry(FARPROC* ppfnEntry, FARPROC pfn)
{
    ::AcquireSRWLockExclusive(&g_entryWriteLock);
    MEMORY_BASIC_INFORMATION info = {};
    const DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    DWORD dwProtectBefore = 0;
    const bool bMadeWritable = ::VirtualQuery(ppfnEntry, &info, sizeof info) == sizeof info &&
                               (info.Protect & kWritable) == 0 &&
                               ::VirtualProtect(ppfnEntry, sizeof *ppfnEntry, PAGE_READWRITE, &dwProtectBefore);
    *ppfnEntry = pfn;
    if (bMadeWritable)
        ::VirtualProtect(ppfnEntry, sizeof *ppfnEntry, dwProtectBefore, &dwProtectBefore);
    ::ReleaseSRWLockExclusive(&g_entryWriteLock);
}

} // namespace

AFX_DELAY_LOAD_FAILURE_HANDLER AfxSetDelayLoadFailureHandler(AFX_DELAY_LOAD_FAILURE_HANDLER pfnHandler)
{
    AFX_DELAY_LOAD_FAILURE_HANDLER pfnBefore = g_pfnFailureHandler;
    g_pfnFailureHandler = pfnHandler != nullptr ? pfnHandler : ShowAndEnd;
    return pfnBefore;
}

std::string AfxDelayLoadFailureText(const char* pszLibrary)
{
    return std::string("Não foi possível carregar a biblioteca ") + pszLibrary + ". O programa será encerrado.";
}

std::string AfxDelayLoadFailureText(const char* pszLibrary, const char* pszFunction, WORD wOrdinal)
{
    std::string strFunction;
    if (pszFunction != nullptr)
    {
        strFunction = pszFunction;
    }
    else
    {
        char szOrdinal[16];
        std::snprintf(szOrdinal, sizeof szOrdinal, "%u", unsigned(wOrdinal));
        strFunction = std::string("de número ") + szOrdinal;
    }
    return "A função " + strFunction + " não foi encontrada na biblioteca " + pszLibrary +
           ". O programa será encerrado.";
}

extern "C" FARPROC AfxResolveDelayLoadImport(PCImgDelayDescr pDescr, FARPROC* ppfnEntry)
{
    // The linker writes the descriptor with addresses relative to the image.
    if ((pDescr->grAttrs & dlattrRva) == 0)
        return Fail(AfxDelayLoadFailureText("(descritor de importação inválido)"));
    const char* pszLibrary = FromRva<const char>(pDescr->rvaDLLName);
    HMODULE* phModule = FromRva<HMODULE>(pDescr->rvaHmod);
    FARPROC* pEntries = FromRva<FARPROC>(pDescr->rvaIAT);
    const IMAGE_THUNK_DATA* pNames = FromRva<const IMAGE_THUNK_DATA>(pDescr->rvaINT);

    HMODULE hModule = static_cast<HMODULE>(
        ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(phModule), nullptr, nullptr));
    if (hModule == nullptr)
    {
        hModule = LoadDelayedLibrary(pszLibrary);
        if (hModule == nullptr)
            return Fail(AfxDelayLoadFailureText(pszLibrary));
        // Another thread may have loaded it meanwhile: one reference is kept.
        HMODULE hBefore = static_cast<HMODULE>(
            ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(phModule), hModule, nullptr));
        if (hBefore != nullptr)
        {
            ::FreeLibrary(hModule);
            hModule = hBefore;
        }
    }

    const IMAGE_THUNK_DATA& name = pNames[ppfnEntry - pEntries];
    FARPROC pfn = nullptr;
    if (IMAGE_SNAP_BY_ORDINAL(name.u1.Ordinal))
    {
        const WORD wOrdinal = static_cast<WORD>(IMAGE_ORDINAL(name.u1.Ordinal));
        pfn = ::GetProcAddress(hModule, MAKEINTRESOURCEA(wOrdinal));
        if (pfn == nullptr)
            return Fail(AfxDelayLoadFailureText(pszLibrary, nullptr, wOrdinal));
    }
    else
    {
        const char* pszFunction = reinterpret_cast<const char*>(
            FromRva<const IMAGE_IMPORT_BY_NAME>(static_cast<DWORD>(name.u1.AddressOfData))->Name);
        pfn = ::GetProcAddress(hModule, pszFunction);
        if (pfn == nullptr)
            return Fail(AfxDelayLoadFailureText(pszLibrary, pszFunction, 0));
    }
    WriteImportEntry(ppfnEntry, pfn);
    return pfn;
}

// The entry the thunks call. Their shared code keeps the integer argument
// registers across the call but not the floating-point ones: on x64 the
// entry keeps xmm0-xmm3 itself, so that a function taking floating-point
// arguments gets them whole on its first call too. On x86 every argument is
// on the stack.
#if defined(_WIN64)
asm(R"(
    .text
    .p2align 4
    .globl __delayLoadHelper2
    .def __delayLoadHelper2; .scl 2; .type 32; .endef
    .seh_proc __delayLoadHelper2
__delayLoadHelper2:
    subq $0x68, %rsp
    .seh_stackalloc 0x68
    .seh_endprologue
    movups %xmm0, 0x20(%rsp)
    movups %xmm1, 0x30(%rsp)
    movups %xmm2, 0x40(%rsp)
    movups %xmm3, 0x50(%rsp)
    call AfxResolveDelayLoadImport
    movups 0x20(%rsp), %xmm0
    movups 0x30(%rsp), %xmm1
    movups 0x40(%rsp), %xmm2
    movups 0x50(%rsp), %xmm3
    addq $0x68, %rsp
    ret
    .seh_endproc
)");
#else
extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr pDescr, FARPROC* ppfnEntry)
{
    return AfxResolveDelayLoadImport(pDescr, ppfnEntry);
}
#endif
