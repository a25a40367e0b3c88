// The print job of a printable window on the tests' printer: pages forward,
// backward and through the last one, Cancel between pages, StartDoc failing,
// print to file, the print dialog, no printer, no job inside a job and a
// WM_QUIT during a job; OnPrintPage's rectangle with and without margins.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/framework_ids.h"
#include "tests/support/dialog_responder.h"
#include "tests/support/modal_steps.h"
#include "tests/support/test_printer.h"
#include "tests/toolkit/grid/print/print_test_app.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/base/services.h"
#include "toolkit/grid/cells/grid_cell_browse_services.h"
#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/grid/print/print_ids.h"
#include "toolkit/grid/print/printable.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A printable window of three pages (rectangles of growing width), which
// records the pages it prints and can act after one.
class CJobPrintable : public CExtPPVW_Printable
{
public:
    CJobPrintable()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Documento de teste", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0);
    }
    ~CJobPrintable() override { m_wnd.DestroyWindow(); }

    CWnd* GetPrintableWnd() override { return &m_wnd; }

    bool PreparePages(CPrintInfo* pInfo) override
    {
        if (!CExtPPVW_Printable::PreparePages(pInfo))
            return false;
        ++m_nPrepared;
        m_bDirect = pInfo->m_bDirect != FALSE;
        m_bPreview = pInfo->m_bPreview != FALSE;
        m_dwFlagsSeen = pInfo->m_pPD->m_pd.Flags;
        if (m_bNotAPrinter)
        {
            // A DC on which no job starts.
            ::DeleteDC(pInfo->m_pPD->m_pd.hDC);
            pInfo->m_pPD->m_pd.hDC = ::CreateCompatibleDC(nullptr);
        }
        HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC;
        if (!BeginCollect(3))
            return false;
        for (int i = 0; i < 3; ++i)
        {
            const CString strPath = IsTempFileMode() ? MakeMetafilePath(i) : CString();
            HDC hDC = ::CreateEnhMetaFileA(hDcPrinter, strPath.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strPath),
                                           nullptr, nullptr);
            ::Rectangle(hDC, 10, 10, 100 + 50 * i, 60);
            SetPage(i, ::CloseEnhMetaFile(hDC), strPath);
        }
        EndCollect(true);
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(3);
        pInfo->m_pPD->m_pd.nFromPage = m_nFrom;
        pInfo->m_pPD->m_pd.nToPage = m_nTo;
        pInfo->m_pPD->m_pd.Flags |= m_dwExtraFlags;
        return true;
    }
    bool OnPrintPage(CDC* pDC, CPrintInfo* pInfo) override
    {
        m_arrPrinted.push_back(static_cast<int>(pInfo->m_nCurPage));
        const bool bResult = CExtPPVW_Printable::OnPrintPage(pDC, pInfo);
        if (m_fnAfterPage)
            m_fnAfterPage(static_cast<int>(pInfo->m_nCurPage));
        return bResult;
    }

    CWnd m_wnd;
    WORD m_nFrom = 1;
    WORD m_nTo = 0xFFFF;
    DWORD m_dwExtraFlags = 0;
    bool m_bNotAPrinter = false;
    bool m_bDirect = false;
    bool m_bPreview = false;
    DWORD m_dwFlagsSeen = 0;
    int m_nPrepared = 0;
    std::vector<int> m_arrPrinted;
    std::function<void(int)> m_fnAfterPage;
};

std::string JobPortFile()
{
    const std::string strPort = test_support::TestPrinterPortFile();
    ::DeleteFileA(strPort.c_str());
    return strPort;
}

BOOL CALLBACK FindPrintingDialogProc(HWND hWnd, LPARAM lParam)
{
    if (::GetDlgItem(hWnd, IDC_EXT_PPVW_PRINTING_PAGE) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The printing dialog of the running job (a window of this thread with the
// page field).
HWND FindPrintingDialog()
{
    HWND hFound = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindPrintingDialogProc, reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

TEST(PrintJob, PagesForwardBackwardAndThroughTheLast)
{
    struct Case
    {
        WORD nFrom, nTo;
        std::vector<int> arrPages;
    };
    const Case arrCases[] = {
        {1, 3, {1, 2, 3}},
        {3, 1, {3, 2, 1}},
        {2, 0xFFFF, {2, 3}},
        {2, 2, {2}},
    };
    for (const Case& c : arrCases)
    {
        SCOPED_TRACE(testing::Message() << c.nFrom << " to " << c.nTo);
        const std::string strPort = JobPortFile();
        CJobPrintable printable;
        printable.m_nFrom = c.nFrom;
        printable.m_nTo = c.nTo;
        ASSERT_TRUE(printable.DoPrintPreview(false));
        // The host's print information: a print-setup record that returns
        // no DC, for the preview's drawing.
        EXPECT_EQ(static_cast<DWORD>(PD_PRINTSETUP), printable.m_dwFlagsSeen & (PD_PRINTSETUP | PD_RETURNDC));
        EXPECT_TRUE(printable.m_bPreview);
        EXPECT_FALSE(printable.m_bDirect);
        EXPECT_EQ(c.arrPages, printable.m_arrPrinted);
        EXPECT_EQ(nullptr, printable.GetPreviewHost());
        EXPECT_FALSE(printable.IsPrintJobRunning());
        EXPECT_EQ(0, printable.GetPageCount());
        const test_support::PrintedJob job = test_support::ReadPrintedJob(strPort);
        ASSERT_TRUE(job.bRead);
        EXPECT_EQ(static_cast<int>(c.arrPages.size()), job.nPages);
        EXPECT_EQ("Documento de teste", job.strTitle);
    }
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

TEST(PrintJob, CancelAfterThePageFirstAbortsTheJob)
{
    JobPortFile();
    CJobPrintable printable;
    printable.m_fnAfterPage = [](int nPage) {
        if (nPage == 1)
            if (HWND hDialog = FindPrintingDialog())
                ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, IDCANCEL)));
    };
    EXPECT_TRUE(printable.DoPrintPreview(false));
    EXPECT_EQ(std::vector<int>{1}, printable.m_arrPrinted);
    EXPECT_TRUE(CExtPPVW_Printable::g_bPrintingCancelled);
    EXPECT_EQ(nullptr, FindPrintingDialog());
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// The printing dialog while page 1 prints: caption the application's name,
// the document, page, printer and port fields, its statics and buttons
// themed; the owner window waits meanwhile.
TEST(PrintJob, PrintingDialogShowsTheJob)
{
    const std::string strPort = JobPortFile();
    CJobPrintable printable;
    CWnd* pMainBefore = AfxGetApp()->m_pMainWnd;
    CWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), "Dono", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
    AfxGetApp()->m_pMainWnd = &owner;
    std::map<int, std::string> mapFields;
    std::string strCaption;
    int nThemed = 0, nChildren = 0;
    bool bOwnerEnabled = true;
    printable.m_fnAfterPage = [&](int nPage) {
        if (nPage != 1)
            return;
        const HWND hDialog = FindPrintingDialog();
        if (hDialog == nullptr)
            return;
        char szText[256] = {};
        ::GetWindowTextA(hDialog, szText, sizeof(szText));
        strCaption = szText;
        for (const int nID : {IDC_EXT_PPVW_PRINTING_DOCUMENT, IDC_EXT_PPVW_PRINTING_PAGE, IDC_EXT_PPVW_PRINTING_PRINTER,
                              IDC_EXT_PPVW_PRINTING_PORT})
        {
            ::GetDlgItemTextA(hDialog, nID, szText, sizeof(szText));
            mapFields[nID] = szText;
        }
        for (HWND hChild = ::GetWindow(hDialog, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            char szClass[32] = {};
            ::GetClassNameA(hChild, szClass, sizeof(szClass));
            if (lstrcmpiA(szClass, "STATIC") != 0 && lstrcmpiA(szClass, "BUTTON") != 0)
                continue; // the dialog's own size gripper
            ++nChildren;
            CWnd* pChild = CWnd::FromHandlePermanent(hChild);
            if (pChild != nullptr &&
                (pChild->IsKindOf(RUNTIME_CLASS(CExtLabel)) || pChild->IsKindOf(RUNTIME_CLASS(CExtButton))))
                ++nThemed;
        }
        bOwnerEnabled = ::IsWindowEnabled(owner.GetSafeHwnd()) != FALSE;
    };
    EXPECT_TRUE(printable.DoPrintPreview(false));
    AfxGetApp()->m_pMainWnd = pMainBefore;
    EXPECT_EQ(std::string(AfxGetAppName()), strCaption);
    EXPECT_EQ("Documento de teste", mapFields[IDC_EXT_PPVW_PRINTING_DOCUMENT]);
    EXPECT_EQ("Page 1", mapFields[IDC_EXT_PPVW_PRINTING_PAGE]);
    EXPECT_EQ(test_support::TestPrinterName(), mapFields[IDC_EXT_PPVW_PRINTING_PRINTER]);
    EXPECT_EQ(0u, mapFields[IDC_EXT_PPVW_PRINTING_PORT].find("on ")) << mapFields[IDC_EXT_PPVW_PRINTING_PORT];
    EXPECT_EQ(10, nChildren);
    EXPECT_EQ(nChildren, nThemed);
    EXPECT_FALSE(bOwnerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

// While a job runs no other job or preview starts: the abort procedure runs
// the thread's messages, a print command among them.
TEST(PrintJob, NoJobInsideAJob)
{
    JobPortFile();
    CJobPrintable printable;
    bool bNestedPreview = true, bNestedPrint = true, bRunning = false;
    printable.m_fnAfterPage = [&](int nPage) {
        if (nPage != 1)
            return;
        bRunning = printable.IsPrintJobRunning();
        bNestedPreview = printable.DoPrintPreview(false);
        bNestedPrint = printable.DoPrint(false);
    };
    EXPECT_TRUE(printable.DoPrintPreview(false));
    EXPECT_TRUE(bRunning);
    EXPECT_FALSE(bNestedPreview);
    EXPECT_FALSE(bNestedPrint);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), printable.m_arrPrinted);
    EXPECT_EQ(1, printable.m_nPrepared);
}

// A WM_QUIT during a job cancels it and stays for the thread's own loop.
TEST(PrintJob, QuitDuringAJobCancelsItAndStaysQueued)
{
    JobPortFile();
    CJobPrintable printable;
    printable.m_fnAfterPage = [](int nPage) {
        if (nPage == 1)
            ::PostQuitMessage(7);
    };
    EXPECT_TRUE(printable.DoPrintPreview(false));
    EXPECT_EQ(std::vector<int>{1}, printable.m_arrPrinted);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

class CScriptedBrowse : public CExtGridCellBrowseServices
{
public:
    bool BrowseForFile(bool bOpenFileDialog, CString& strPath, LPCTSTR lpszDefaultExtension, DWORD, LPCTSTR lpszFilter,
                       CWnd*) override
    {
        ++m_nCalls;
        m_bOpen = bOpenFileDialog;
        m_strFilter = lpszFilter != nullptr ? lpszFilter : "";
        m_strDefaultExtension = lpszDefaultExtension != nullptr ? lpszDefaultExtension : "";
        if (m_strAnswer.empty())
            return false;
        strPath = m_strAnswer.c_str();
        return true;
    }
    std::string m_strAnswer;
    std::string m_strFilter;
    std::string m_strDefaultExtension;
    bool m_bOpen = true;
    int m_nCalls = 0;
};

TEST(PrintJob, PrintToFileAsksTheFileName)
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    const std::string strOutput = std::string(szTemp) + "leilao_print_to_file.prn";
    ::DeleteFileA(strOutput.c_str());
    CScriptedBrowse browse;
    CExtServices::Scope<CExtGridCellBrowseServices> scope(&browse);
    {
        // Cancelled: nothing printed, the host gone.
        CJobPrintable printable;
        printable.m_dwExtraFlags = PD_PRINTTOFILE;
        EXPECT_TRUE(printable.DoPrintPreview(false));
        EXPECT_EQ(1, browse.m_nCalls);
        EXPECT_TRUE(printable.m_arrPrinted.empty());
        EXPECT_EQ(nullptr, printable.GetPreviewHost());
    }
    browse.m_strAnswer = strOutput;
    CJobPrintable printable;
    printable.m_dwExtraFlags = PD_PRINTTOFILE;
    EXPECT_TRUE(printable.DoPrintPreview(false));
    EXPECT_FALSE(browse.m_bOpen);
    EXPECT_EQ("Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||", browse.m_strFilter);
    EXPECT_EQ("prn", browse.m_strDefaultExtension);
    const test_support::PrintedJob job = test_support::ReadPrintedJob(strOutput);
    ASSERT_TRUE(job.bRead);
    EXPECT_EQ(3, job.nPages);
    EXPECT_EQ("Documento de teste", job.strTitle);
    ::DeleteFileA(strOutput.c_str());
}

// StartDoc fails (a DC on which no job starts): "Could not start print
// job." through the toolkit's message box, then everything is undone.
TEST(PrintJob, StartDocFailingTellsAndCleansUp)
{
    CJobPrintable printable;
    printable.m_bNotAPrinter = true;
    std::string strShown;
    bool bShown = false;
    // The print without preview still answers true: its host was made.
    const bool bResult =
        test_support::ModalSteps::RunAround([&] { return printable.DoPrintPreview(false); }, {[&](HWND hWnd) {
                                                for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr;
                                                     hChild = ::GetWindow(hChild, GW_HWNDNEXT))
                                                {
                                                    char szText[256] = {};
                                                    ::GetWindowTextA(hChild, szText, sizeof(szText));
                                                    strShown += szText;
                                                    strShown += '\n';
                                                }
                                                ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
                                            }},
                                            &bShown);
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(bShown);
    EXPECT_NE(std::string::npos, strShown.find("Could not start print job.")) << strShown;
    EXPECT_TRUE(printable.m_arrPrinted.empty());
    EXPECT_EQ(nullptr, printable.GetPreviewHost());
    EXPECT_FALSE(printable.IsPrintJobRunning());
    EXPECT_EQ(nullptr, FindPrintingDialog());
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

TEST(PrintJob, PrintDialogFirstWhenAsked)
{
    const std::string strPort = JobPortFile();
    CJobPrintable printable;
    printable.m_nPpvOptions |= CExtPPVW_Printable::PPVW_DIALOG_WITHOUT_PREVIEW;
    {
        test_support::DialogResponder responder("Print", IDOK);
        EXPECT_TRUE(printable.DoPrintPreview(false));
        EXPECT_EQ(1, responder.Answered());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), printable.m_arrPrinted);
    const test_support::PrintedJob job = test_support::ReadPrintedJob(strPort);
    EXPECT_EQ(3, job.nPages);
}

TEST(PrintJob, NoPrinterCreatesNothing)
{
    print_tests::NoPrinterScope noPrinter;
    CJobPrintable printable;
    EXPECT_FALSE(printable.IsPrinterAvailable());
    EXPECT_FALSE(printable.IsPrintingEnabled());
    EXPECT_FALSE(printable.DoPrintPreview(false));
    EXPECT_EQ(nullptr, printable.GetPreviewHost());
    EXPECT_EQ(0, printable.m_nPrepared);
}

// The direct print's printer from the command line: one that cannot be made
// is told ("Could not start print job.") and nothing prints.
TEST(PrintJob, DirectPrintToAMissingPrinter)
{
    CCommandLineInfo cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    cmdInfo.m_strPrinterName = "Impressora inexistente";
    cmdInfo.m_strDriverName = "WINSPOOL";
    cmdInfo.m_strPortName = "LPT9:";
    CCommandLineInfo* pBefore = AfxGetApp()->m_pCmdInfo;
    AfxGetApp()->m_pCmdInfo = &cmdInfo;
    CJobPrintable printable;
    bool bShown = false;
    const bool bResult =
        test_support::ModalSteps::RunAround([&] { return printable.DoPrintPreview(false, true); },
                                            {[](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0); }}, &bShown);
    AfxGetApp()->m_pCmdInfo = pBefore;
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(bShown);
    EXPECT_EQ(0, printable.m_nPrepared);
    EXPECT_EQ(nullptr, printable.GetPreviewHost());
}

// The direct print on the command line's print-to printer.
TEST(PrintJob, DirectPrintToTheCommandLinePrinter)
{
    const std::string strPort = JobPortFile();
    CCommandLineInfo cmdInfo;
    cmdInfo.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    cmdInfo.m_strPrinterName = test_support::TestPrinterName();
    cmdInfo.m_strDriverName = "WINSPOOL";
    CCommandLineInfo* pBefore = AfxGetApp()->m_pCmdInfo;
    AfxGetApp()->m_pCmdInfo = &cmdInfo;
    CJobPrintable printable;
    const bool bResult = printable.DoPrintPreview(false, true);
    AfxGetApp()->m_pCmdInfo = pBefore;
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(printable.m_bDirect);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), printable.m_arrPrinted);
    EXPECT_EQ(3, test_support::ReadPrintedJob(strPort).nPages);
}

// OnPrintPage plays the page over the printer's page scaled from screen
// pixels and moved by the left and top margins (the page was laid out
// inside the margins already, so it is not shrunk by them): a page filled
// black, played into a bitmap whose DC stands for the printer, covers
// exactly that rectangle.
TEST(PrintJob, PrintPageRectangleWithMargins)
{
    for (const LONG nMargin : {0L, 1000L})
    {
        SCOPED_TRACE(nMargin);
        CJobPrintable printable;
        printable.m_nPpvMarginLeft = printable.m_nPpvMarginTop = nMargin;
        printable.m_nPpvMarginRight = printable.m_nPpvMarginBottom = nMargin;
        printable.SetTempFileMode(false);
        ASSERT_TRUE(printable.BeginCollect(1));
        CPrintInfo info;
        HDC hDcPrinter = ::CreateDCA(nullptr, test_support::TestPrinterName(), nullptr, nullptr);
        ASSERT_NE(nullptr, hDcPrinter);
        info.m_pPD->m_pd.hDC = hDcPrinter;
        // A page as the grid makes them: the printer as reference, the
        // whole printable area as frame, here all of it black.
        const int nHorzRes = ::GetDeviceCaps(hDcPrinter, HORZRES), nVertRes = ::GetDeviceCaps(hDcPrinter, VERTRES);
        const RECT rcFrame = {0, 0, ::MulDiv(nHorzRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSX)),
                              ::MulDiv(nVertRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSY))};
        HDC hDcPage = ::CreateEnhMetaFileA(hDcPrinter, nullptr, &rcFrame, nullptr);
        ::PatBlt(hDcPage, 0, 0, nHorzRes, nVertRes, BLACKNESS);
        printable.SetPage(0, ::CloseEnhMetaFile(hDcPage), nullptr);
        printable.EndCollect(true);

        info.SetMinPage(1);
        info.m_nCurPage = 1;
        info.m_rectDraw.SetRect(0, 0, 96, 192);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 400;
        bmi.bmiHeader.biHeight = -700;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        CDC dc;
        dc.Attach(::CreateCompatibleDC(nullptr));
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
        ::PatBlt(dc.m_hDC, 0, 0, 400, 700, WHITENESS);
        EXPECT_TRUE(printable.OnPrintPage(&dc, &info));
        ::GdiFlush();
        // The black area's bounds.
        const int nStride = (400 * 3 + 3) & ~3;
        CRect rcBlack(400, 700, -1, -1);
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 400; ++x)
            {
                const BYTE* p = static_cast<const BYTE*>(pBits) + y * nStride + x * 3;
                if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                {
                    rcBlack.left = std::min<LONG>(rcBlack.left, x);
                    rcBlack.top = std::min<LONG>(rcBlack.top, y);
                    rcBlack.right = std::max<LONG>(rcBlack.right, x + 1);
                    rcBlack.bottom = std::max<LONG>(rcBlack.bottom, y + 1);
                }
            }
        // 96 x 192 screen pixels of a 300-dpi printer: 300 x 600 device
        // pixels of this DC; the margins in this DC's HIMETRIC.
        const int nMarginPixels = ::MulDiv(nMargin, ::GetDeviceCaps(dc.m_hDC, LOGPIXELSX), 2540);
        const CSize sizeScreen(::GetDeviceCaps(dc.m_hDC, LOGPIXELSX), ::GetDeviceCaps(dc.m_hDC, LOGPIXELSY));
        const int nRight = ::MulDiv(96, 300, sizeScreen.cx), nBottom = ::MulDiv(192, 300, sizeScreen.cy);
        EXPECT_NEAR(nMarginPixels, rcBlack.left, 1);
        EXPECT_NEAR(nMarginPixels, rcBlack.top, 1);
        EXPECT_NEAR(nMarginPixels + nRight, rcBlack.right, 1);
        EXPECT_NEAR(nMarginPixels + nBottom, rcBlack.bottom, 1);
        ::SelectObject(dc.m_hDC, hOld);
        ::DeleteDC(dc.Detach());
        ::DeleteObject(hBitmap);
    }
}

// A printable of one page holding three one-letter texts, with the margins
// of 1 cm (the default); the positions the page metafile records for them
// are kept for the test.
class CLetterPagePrintable : public CJobPrintable
{
public:
    CLetterPagePrintable() { SetTempFileMode(false); }
    bool PreparePages(CPrintInfo* pInfo) override
    {
        if (!CExtPPVW_Printable::PreparePages(pInfo) || !BeginCollect(1))
            return false;
        HDC hDcPrinter = pInfo->m_pPD->m_pd.hDC;
        const int nHorzRes = ::GetDeviceCaps(hDcPrinter, HORZRES), nVertRes = ::GetDeviceCaps(hDcPrinter, VERTRES);
        const RECT rcFrame = {0, 0, ::MulDiv(nHorzRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSX)),
                              ::MulDiv(nVertRes, 2540, ::GetDeviceCaps(hDcPrinter, LOGPIXELSY))};
        HDC hDC = ::CreateEnhMetaFileA(hDcPrinter, nullptr, &rcFrame, nullptr);
        HFONT hFont = ::CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
        HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
        const POINT arrAt[] = {{10, 20}, {500, 20}, {10, 700}};
        const char* const arrLetters[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            ::TextOutA(hDC, arrAt[i].x, arrAt[i].y, arrLetters[i], 1);
        ::SelectObject(hDC, hOldFont);
        ::DeleteObject(hFont);
        HENHMETAFILE hPage = ::CloseEnhMetaFile(hDC);
        ::EnumEnhMetaFile(nullptr, hPage, &CollectLetters, &m_mapPage, nullptr);
        SetPage(0, hPage, nullptr);
        EndCollect(true);
        pInfo->SetMinPage(1);
        pInfo->SetMaxPage(1);
        return true;
    }
    static int CALLBACK CollectLetters(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
    {
        auto* pMap = reinterpret_cast<std::map<char, POINT>*>(lParam);
        if (pRecord->iType == EMR_EXTTEXTOUTA || pRecord->iType == EMR_EXTTEXTOUTW)
        {
            const auto* pText = reinterpret_cast<const EMREXTTEXTOUTA*>(pRecord);
            const BYTE* pChars = reinterpret_cast<const BYTE*>(pRecord) + pText->emrtext.offString;
            if (pText->emrtext.nChars == 1)
                pMap->emplace(static_cast<char>(pChars[0]),
                              POINT{pText->emrtext.ptlReference.x, pText->emrtext.ptlReference.y});
        }
        return 1;
    }
    std::map<char, POINT> m_mapPage;
};

// Where a PostScript job shows each one-letter glyph: the "x y moveto"
// before its "/X glyphshow", in the printer's pixels (first one kept).
std::map<char, POINT> JobLetterPositions(const std::string& strPath)
{
    std::map<char, POINT> mapJob;
    std::ifstream in(strPath, std::ios::binary);
    std::string strLine;
    POINT ptLast = {-1, -1};
    while (std::getline(in, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        long x = 0, y = 0;
        char szOp[16] = {};
        char szGlyph[16] = {};
        if (std::sscanf(strLine.c_str(), "%ld %ld %15s", &x, &y, szOp) == 3 && std::strcmp(szOp, "moveto") == 0)
            ptLast = {x, y};
        else if (std::sscanf(strLine.c_str(), "/%15s glyphshow", szGlyph) == 1 && std::strlen(szGlyph) == 1 &&
                 strLine.find("glyphshow") != std::string::npos)
            mapJob.emplace(szGlyph[0], ptLast);
    }
    return mapJob;
}

// A printed page keeps the screen-to-printer scale and lies inside the
// margins: in the job on the 300-dpi printer every text stands where the
// page metafile put it, times 300 / screen dpi, moved by the left and top
// margins (1 cm: 118 pixels).
TEST(PrintJob, PrintedPositionsAreThePagesScaledAndMovedByTheMargins)
{
    const std::string strPort = JobPortFile();
    CLetterPagePrintable printable;
    ASSERT_EQ(1000, printable.m_nPpvMarginLeft);
    ASSERT_EQ(1000, printable.m_nPpvMarginTop);
    ASSERT_TRUE(printable.DoPrintPreview(false));
    ASSERT_EQ(3u, printable.m_mapPage.size());
    const std::map<char, POINT> mapJob = JobLetterPositions(strPort);
    ASSERT_EQ(3u, mapJob.size()) << "letters in the job";
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    ASSERT_NE(pHolder, nullptr);
    const CSize sizeScreen(pHolder->m_nDpiX, pHolder->m_nDpiY);
    const int nMargin = ::MulDiv(1000, 300, 2540);
    const POINT ptA = printable.m_mapPage.at('A');
    for (const auto& entry : printable.m_mapPage)
    {
        SCOPED_TRACE(entry.first);
        const POINT ptPage = entry.second, ptJob = mapJob.at(entry.first);
        EXPECT_NEAR(nMargin + ::MulDiv(ptPage.x, 300, sizeScreen.cx), ptJob.x, 2);
        // The baseline lies below the reference point by the same height
        // for every letter: the distances from A scale as the page.
        EXPECT_NEAR(::MulDiv(ptPage.y - ptA.y, 300, sizeScreen.cy), ptJob.y - mapJob.at('A').y, 2);
        EXPECT_GT(ptJob.y, nMargin + ::MulDiv(ptPage.y, 300, sizeScreen.cy));
    }
}

} // namespace
