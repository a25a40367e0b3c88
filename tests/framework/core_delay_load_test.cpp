// Libraries loaded on first use: the probe library through the thunks the
// build makes, and the loader's resolution and failures through descriptors
// made here.
#include <gtest/gtest.h>

#include "framework/delay_load.h"
#include "tests/framework/delay_probe/delay_probe.h"

#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

extern "C" {
__declspec(dllimport) double DelayProbeFloatsFirst(double a, int b, double c, int d, double e);
__declspec(dllimport) double DelayProbeIntsFirst(int a, double b, int c, double d, int e);
}

namespace {

bool InThisProgram(const void* p)
{
    const BYTE* pBase = reinterpret_cast<const BYTE*>(&__ImageBase);
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + __ImageBase.e_lfanew);
    const BYTE* pByte = static_cast<const BYTE*>(p);
    return pByte >= pBase && pByte < pBase + pNt->OptionalHeader.SizeOfImage;
}

void* ImportEntryOf(double (*pfn)(double, int, double, int, double))
{
    return reinterpret_cast<void*>(pfn);
}
void* ImportEntryOf(double (*pfn)(int, double, int, double, int))
{
    return reinterpret_cast<void*>(pfn);
}

// The probe is loaded by the first call of one of its functions, and each
// function is looked up on its own first call; the floating-point arguments
// in the argument registers reach the function whole although the library is
// loaded in between.
TEST(DelayLoad, FirstCallsLoadTheLibraryAndKeepEveryArgument)
{
    ASSERT_EQ(nullptr, ::GetModuleHandleA("delay_probe.dll"));
    EXPECT_TRUE(InThisProgram(ImportEntryOf(&DelayProbeFloatsFirst)));
    EXPECT_TRUE(InThisProgram(ImportEntryOf(&DelayProbeIntsFirst)));

    EXPECT_EQ(DelayProbeExpected(1.5, 2, 3.25, 4, 5.125), DelayProbeFloatsFirst(1.5, 2, 3.25, 4, 5.125));
    const HMODULE hProbe = ::GetModuleHandleA("delay_probe.dll");
    ASSERT_NE(nullptr, hProbe);
    EXPECT_EQ(reinterpret_cast<void*>(::GetProcAddress(hProbe, "DelayProbeFloatsFirst")),
              ImportEntryOf(&DelayProbeFloatsFirst));
    EXPECT_TRUE(InThisProgram(ImportEntryOf(&DelayProbeIntsFirst)));

    EXPECT_EQ(DelayProbeExpected(6, 7.75, 8, 9.5, 3), DelayProbeIntsFirst(6, 7.75, 8, 9.5, 3));
    EXPECT_EQ(reinterpret_cast<void*>(::GetProcAddress(hProbe, "DelayProbeIntsFirst")),
              ImportEntryOf(&DelayProbeIntsFirst));
    // Later calls go straight to the functions.
    EXPECT_EQ(DelayProbeExpected(-1, 0, 2, -3, 0.5), DelayProbeFloatsFirst(-1, 0, 2, -3, 0.5));
}

// One import of a descriptor as the linker lays it out: every address is
// relative to the program's image, so all of it lives in static storage.
struct TestImport
{
    char szLibrary[64];
    HMODULE hModule;
    FARPROC entries[2]; // the import and the one after it, untouched
    IMAGE_THUNK_DATA names[2];
    struct
    {
        WORD wHint;
        char szName[64];
    } byName;
};
TestImport g_import;

DWORD RvaOf(const void* p)
{
    return static_cast<DWORD>(static_cast<const BYTE*>(p) - reinterpret_cast<const BYTE*>(&__ImageBase));
}

// A descriptor of g_import for the function by name, or by ordinal when
// pszFunction is nullptr.
ImgDelayDescr MakeImport(const char* pszLibrary, const char* pszFunction, WORD wOrdinal)
{
    g_import = TestImport();
    lstrcpynA(g_import.szLibrary, pszLibrary, sizeof g_import.szLibrary);
    if (pszFunction != nullptr)
    {
        lstrcpynA(g_import.byName.szName, pszFunction, sizeof g_import.byName.szName);
        g_import.names[0].u1.AddressOfData = RvaOf(&g_import.byName);
    }
    else
    {
        g_import.names[0].u1.Ordinal = IMAGE_ORDINAL_FLAG | wOrdinal;
    }
    ImgDelayDescr descr = {};
    descr.grAttrs = dlattrRva;
    descr.rvaDLLName = RvaOf(g_import.szLibrary);
    descr.rvaHmod = RvaOf(&g_import.hModule);
    descr.rvaIAT = RvaOf(g_import.entries);
    descr.rvaINT = RvaOf(g_import.names);
    return descr;
}

std::string g_strFailure;
void RecordFailure(const char* pszText)
{
    g_strFailure = pszText;
}

class DelayLoadResolve : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_strFailure.clear();
        m_pfnBefore = AfxSetDelayLoadFailureHandler(RecordFailure);
    }
    void TearDown() override { AfxSetDelayLoadFailureHandler(m_pfnBefore); }

private:
    AFX_DELAY_LOAD_FAILURE_HANDLER m_pfnBefore = nullptr;
};

TEST_F(DelayLoadResolve, ByNameAndByOrdinal)
{
    const HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    const FARPROC pfnByName = ::GetProcAddress(hKernel, "GetTickCount");
    ImgDelayDescr descr = MakeImport("kernel32.dll", "GetTickCount", 0);
    EXPECT_EQ(pfnByName, AfxResolveDelayLoadImport(&descr, &g_import.entries[0]));
    EXPECT_EQ(pfnByName, g_import.entries[0]);
    EXPECT_EQ(hKernel, g_import.hModule);
    EXPECT_EQ(nullptr, g_import.entries[1]);

    // The module kept from before is used as it is.
    const HMODULE hProbe = ::LoadLibraryA("delay_probe.dll");
    ASSERT_NE(nullptr, hProbe);
    descr = MakeImport("no-such-library-is-loaded.dll", nullptr, 1);
    g_import.hModule = hProbe;
    EXPECT_EQ(::GetProcAddress(hProbe, MAKEINTRESOURCEA(1)), AfxResolveDelayLoadImport(&descr, &g_import.entries[0]));
    EXPECT_NE(nullptr, g_import.entries[0]);
    EXPECT_EQ("", g_strFailure);
    ::FreeLibrary(hProbe);
}

// Import entries on a page of their own, which the test makes read-only as
// lld lays out a program's import entries.
struct alignas(4096) EntryPage
{
    FARPROC entries[4096 / sizeof(FARPROC)];
};
EntryPage g_entryPage;

TEST_F(DelayLoadResolve, AnEntryInReadOnlyDataIsWrittenAndStaysReadOnly)
{
    ImgDelayDescr descr = MakeImport("kernel32.dll", "GetTickCount", 0);
    descr.rvaIAT = RvaOf(g_entryPage.entries);
    DWORD dwBefore = 0;
    ASSERT_TRUE(::VirtualProtect(&g_entryPage, sizeof g_entryPage, PAGE_READONLY, &dwBefore));
    const FARPROC pfn = AfxResolveDelayLoadImport(&descr, &g_entryPage.entries[0]);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_EQ(sizeof info, ::VirtualQuery(&g_entryPage, &info, sizeof info));
    ASSERT_TRUE(::VirtualProtect(&g_entryPage, sizeof g_entryPage, dwBefore, &dwBefore));

    EXPECT_EQ(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount"), pfn);
    EXPECT_EQ(pfn, g_entryPage.entries[0]);
    EXPECT_EQ(nullptr, g_entryPage.entries[1]);
    EXPECT_EQ(DWORD(PAGE_READONLY), info.Protect);
    EXPECT_EQ("", g_strFailure);
}

TEST_F(DelayLoadResolve, FailuresNameTheLibraryAndTheFunction)
{
    EXPECT_EQ("Não foi possível carregar a biblioteca sem-tal.dll. O programa será encerrado.",
              AfxDelayLoadFailureText("sem-tal.dll"));
    EXPECT_EQ("A função Falta não foi encontrada na biblioteca kernel32.dll. O programa será encerrado.",
              AfxDelayLoadFailureText("kernel32.dll", "Falta", 0));
    EXPECT_EQ("A função de número 7 não foi encontrada na biblioteca kernel32.dll. O programa será encerrado.",
              AfxDelayLoadFailureText("kernel32.dll", nullptr, 7));

    struct Case
    {
        const char* pszLibrary;
        const char* pszFunction;
        WORD wOrdinal;
        std::string strText;
    };
    const Case cases[] = {
        {"no-such-library.dll", "Anything", 0, AfxDelayLoadFailureText("no-such-library.dll")},
        {"kernel32.dll", "NoSuchFunctionAnywhere", 0,
         AfxDelayLoadFailureText("kernel32.dll", "NoSuchFunctionAnywhere", 0)},
        {"kernel32.dll", nullptr, 65000, AfxDelayLoadFailureText("kernel32.dll", nullptr, 65000)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strText);
        g_strFailure.clear();
        ImgDelayDescr descr = MakeImport(c.pszLibrary, c.pszFunction, c.wOrdinal);
        EXPECT_EQ(nullptr, AfxResolveDelayLoadImport(&descr, &g_import.entries[0]));
        EXPECT_EQ(c.strText, g_strFailure);
        EXPECT_EQ(nullptr, g_import.entries[0]);
    }
}

} // namespace
