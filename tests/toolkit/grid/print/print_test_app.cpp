/*
 * Sets up the application object and the printer that the print tests run against, and can make
 * that printer disappear for a while. One flag, read whenever the application is asked for its
 * default printer, is what the scope object and the setter switch.
 */
#include "tests/toolkit/grid/print/print_test_app.h"

#include "tests/support/test_printer.h"
#include "toolkit/grid/print/metafile_cache.h"
#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

namespace {

bool g_bNoPrinter = false;

class CPrintTestApp : public CWinApp
{
public:
    CPrintTestApp() : CWinApp("toolkit_grid_print_tests") { SetRegistryKey("LeilaoTests"); }
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) override
    {
        return g_bNoPrinter ? FALSE : CWinApp::GetPrinterDeviceDefaults(pPrintDlg);
    }
};

CPrintTestApp thePrintTestApp;

class CPrintTestsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InstallToolkitServices();
        ASSERT_TRUE(test_support::InstallTestPrinter());
    }
};

// The initializer registers the environment before main runs; GoogleTest owns the object and
// deletes it, so it must not be deleted here.
const ::testing::Environment* const g_pPrintEnvironment =
    ::testing::AddGlobalTestEnvironment(new CPrintTestsEnvironment);

} // namespace

namespace print_tests {

void SetNoPrinter(bool bNoPrinter)
{
    g_bNoPrinter = bNoPrinter;
}

NoPrinterScope::NoPrinterScope() : m_hDevMode(AfxGetApp()->m_hDevMode), m_hDevNames(AfxGetApp()->m_hDevNames)
{
    // The saved handles are only set aside, not freed, so the destructor can put the same ones
    // back.
    AfxGetApp()->m_hDevMode = nullptr;
    AfxGetApp()->m_hDevNames = nullptr;
    g_bNoPrinter = true;
}

NoPrinterScope::~NoPrinterScope()
{
    g_bNoPrinter = false;
    AfxGetApp()->m_hDevMode = m_hDevMode;
    AfxGetApp()->m_hDevNames = m_hDevNames;
}

int CountOwnPageFiles()
{
    CString strPattern;
    // The process id keeps files of other processes out of the count: process 1234 matches only
    // "1234-*.Metafile".
    strPattern.Format("%s%d-*.Metafile", static_cast<LPCTSTR>(CExtPPVW_MetafileCache::GetTempFolderPath()),
                      static_cast<int>(::GetCurrentProcessId()));
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(strPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    int nCount = 0;
    do
        ++nCount;
    while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return nCount;
}

} // namespace print_tests
