// The tests' printer: installed once per prefix, the default printer, and a
// job on it is a PostScript file whose pages and title can be read back.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include <winspool.h>
#include "tests/support/test_printer.h"

#include <string>

namespace {

std::string TempFile(const char* pszName)
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    std::string strPath = std::string(szTemp) + pszName;
    ::DeleteFileA(strPath.c_str());
    return strPath;
}

TEST(TestPrinter, InstallsOnceAndIsTheDefault)
{
    ASSERT_TRUE(test_support::InstallTestPrinter());
    // A second call finds it and changes nothing.
    ASSERT_TRUE(test_support::InstallTestPrinter());
    char szDefault[MAX_PATH] = {};
    DWORD cch = MAX_PATH;
    ASSERT_TRUE(::GetDefaultPrinterA(szDefault, &cch));
    EXPECT_STREQ(test_support::TestPrinterName(), szDefault);
}

// A job goes to the file the job names, else to the file that is the
// printer's port.
TEST(TestPrinter, ThreePageJobIsCountedInItsFile)
{
    ASSERT_TRUE(test_support::InstallTestPrinter());
    const std::string strOwnFile = TempFile("leilao_three_pages.ps");
    const std::string strPortFile = test_support::TestPrinterPortFile();
    ::DeleteFileA(strPortFile.c_str());
    for (const std::string* pOutput : {&strOwnFile, static_cast<const std::string*>(nullptr)})
    {
        SCOPED_TRACE(pOutput != nullptr ? "own file" : "port file");
        HDC hDC = ::CreateDCA(nullptr, test_support::TestPrinterName(), nullptr, nullptr);
        ASSERT_NE(nullptr, hDC);
        EXPECT_EQ(300, ::GetDeviceCaps(hDC, LOGPIXELSX));
        EXPECT_EQ(2479, ::GetDeviceCaps(hDC, PHYSICALWIDTH));
        EXPECT_EQ(3508, ::GetDeviceCaps(hDC, PHYSICALHEIGHT));
        EXPECT_EQ(75, ::GetDeviceCaps(hDC, PHYSICALOFFSETX));
        DOCINFOA di = {};
        di.cbSize = sizeof di;
        di.lpszDocName = "Tres paginas";
        di.lpszOutput = pOutput != nullptr ? pOutput->c_str() : nullptr;
        ASSERT_GT(::StartDocA(hDC, &di), 0);
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_GT(::StartPage(hDC), 0);
            ::Rectangle(hDC, 100, 100, 400, 400);
            ASSERT_GT(::EndPage(hDC), 0);
        }
        ASSERT_GT(::EndDoc(hDC), 0);
        ::DeleteDC(hDC);
        const std::string& strFile = pOutput != nullptr ? *pOutput : strPortFile;
        const test_support::PrintedJob job = test_support::ReadPrintedJob(strFile);
        ASSERT_TRUE(job.bRead);
        EXPECT_EQ(3, job.nPages);
        EXPECT_EQ("Tres paginas", job.strTitle);
        ::DeleteFileA(strFile.c_str());
    }
}

} // namespace
