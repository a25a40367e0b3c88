// The application's printer: the default printer remembered, a test
// application without a printer, the print-setup command keeping the
// choice, and the command line's print-to form.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// An application whose printer can be switched off. With m_bHasPrinter false the override answers
// FALSE before the base class is asked, so no default printer is fetched or remembered, even
// though the fixture has installed one.
class CPrinterTestApp : public CWinApp
{
public:
    explicit CPrinterTestApp(bool bHasPrinter = true) : CWinApp("PrinterTests"), m_bHasPrinter(bHasPrinter) {}

    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) override
    {
        return m_bHasPrinter && CWinApp::GetPrinterDeviceDefaults(pPrintDlg);
    }

    bool m_bHasPrinter;
};

// DEVNAMES holds its strings behind the structure and gives their offsets in characters from its
// own start, which are bytes here as the names are read as char.
CString DeviceOf(HGLOBAL hDevNames)
{
    const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    // The text is copied while the block is locked; the pointer must not be used after the unlock.
    CString str(reinterpret_cast<const char*>(pNames) + pNames->wDeviceOffset);
    ::GlobalUnlock(hDevNames);
    return str;
}

short PaperOf(HGLOBAL hDevMode)
{
    const auto* pMode = static_cast<const DEVMODE*>(::GlobalLock(hDevMode));
    const short nPaper = pMode->dmPaperSize;
    ::GlobalUnlock(hDevMode);
    return nPaper;
}

// Drives the platform dialog a command opens on this thread: once a dialog
// window of the thread is visible, the step runs on it from a thread timer.
class DialogDriver
{
public:
    using Step = std::function<void(HWND)>;

    // Build the driver before the call that opens the modal dialog: that call returns only once
    // the dialog is closed, and meanwhile the dialog's own message loop delivers the timer.
    explicit DialogDriver(Step step)
    {
        // A timer procedure gets no pointer of the caller's, so Tick finds the driver through this
        // static. It holds one driver, so two must not live at the same time.
        Current() = this;
        m_step = std::move(step);
        // Without a window the system chooses the timer's id, and the destructor needs that id to
        // stop it.
        m_nTimer = ::SetTimer(nullptr, 0, 40, &Tick);
    }
    ~DialogDriver()
    {
        ::KillTimer(nullptr, m_nTimer);
        Current() = nullptr;
    }
    // A copy would stop the same timer and clear Current while the first driver still needs both.
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool m_bRan = false;

private:
    static DialogDriver*& Current()
    {
        static DialogDriver* p = nullptr;
        return p;
    }
    static BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
    {
        char szClass[16] = {};
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        // "#32770" is the window class of the platform's dialogs. Invisible ones are passed over,
        // so the step does not run on a dialog still being set up.
        if (std::string(szClass) == "#32770" && ::IsWindowVisible(hWnd))
        {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            // FALSE ends the enumeration at the first hit; TRUE goes on to the next window.
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DialogDriver* p = Current();
        if (p == nullptr || p->m_bRan)
            return;
        HWND hDialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&hDialog));
        // The dialog is not up yet; the timer keeps running and the next tick looks again.
        if (hDialog == nullptr)
            return;
        // Set before the step runs: if the step pumps messages, another tick can arrive inside it
        // and would run it a second time.
        p->m_bRan = true;
        p->m_step(hDialog);
    }

    Step m_step;
    UINT_PTR m_nTimer = 0;
};

// Chooses a paper size in the setup dialog's paper list by its name.
void ChoosePaper(HWND hDialog, const char* pszPaper)
{
    const int nComboID = 0x0471; // the paper-size list of the print-setup dialog
    // Selecting an entry by message raises no CBN_SELCHANGE, so the notice is sent by hand below;
    // without it the dialog would not learn of the new paper.
    HWND hCombo = ::GetDlgItem(hDialog, nComboID);
    // A failed ASSERT leaves this function alone; the calling step still posts its button, so the
    // dialog closes and the test does not hang.
    ASSERT_NE(nullptr, hCombo);
    // Searches from the top of the list for the whole text, so "Letter" does not stop at a longer
    // name that begins with it.
    const LRESULT nIndex =
        ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszPaper));
    ASSERT_NE(CB_ERR, nIndex);
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(nComboID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

class PrinterAppTest : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so the tests do not go on without
    // the test printer.
    void SetUp() override { ASSERT_TRUE(test_support::InstallTestPrinter()); }
};

TEST_F(PrinterAppTest, WithoutAPrinterThereIsNoPrinterDC)
{
    CPrinterTestApp app(false);
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    EXPECT_FALSE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ(nullptr, pd.hDevNames);
    CDC dc;
    EXPECT_FALSE(app.CreatePrinterDC(dc));
    EXPECT_EQ(nullptr, dc.m_hDC);
    // The refusal leaves nothing remembered in the application either.
    EXPECT_EQ(nullptr, app.m_hDevNames);
}

TEST_F(PrinterAppTest, TheDefaultPrinterIsRememberedAndLent)
{
    CPrinterTestApp app;
    EXPECT_EQ(nullptr, app.m_hDevMode);
    EXPECT_EQ(nullptr, app.m_hDevNames);
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    ASSERT_NE(nullptr, app.m_hDevNames);
    // The same handles, not copies: the blocks stay the application's, so the borrower must not
    // free them.
    EXPECT_EQ(app.m_hDevNames, pd.hDevNames);
    EXPECT_EQ(app.m_hDevMode, pd.hDevMode);
    EXPECT_STREQ(test_support::TestPrinterName(), DeviceOf(pd.hDevNames));
    // The second call lends the same blocks.
    PRINTDLG pd2 = {};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd2));
    EXPECT_EQ(pd.hDevNames, pd2.hDevNames);
    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(300, dc.GetDeviceCaps(LOGPIXELSX));
    // VERTRES counts the printable height: A4 is 297 mm, about 3508 pixels at 300 dpi, and 150 of
    // them are margin.
    EXPECT_EQ(3358, dc.GetDeviceCaps(VERTRES));
}

// The setup command (routed to the application by its id) keeps the paper
// chosen in the dialog; a cancelled dialog keeps what there was.
TEST_F(PrinterAppTest, PrintSetupKeepsTheChoice)
{
    CPrinterTestApp app;
    PRINTDLG pd = {};
    // Loads the default first, so that there is a paper size to compare with before the dialog
    // changes it.
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    ASSERT_EQ(DMPAPER_A4, PaperOf(app.m_hDevMode));
    {
        // The inner scope ends this driver before the next is built. The step posts its button
        // instead of sending it, so the dialog closes after the step has returned.
        DialogDriver driver([](HWND hDialog) {
            ChoosePaper(hDialog, "Letter");
            ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
        });
        ASSERT_TRUE(app.OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(driver.m_bRan);
    }
    // Read from the application again, as the dialog may have replaced the blocks that pd still
    // names.
    ASSERT_NE(nullptr, app.m_hDevMode);
    EXPECT_EQ(DMPAPER_LETTER, PaperOf(app.m_hDevMode));
    EXPECT_STREQ(test_support::TestPrinterName(), DeviceOf(app.m_hDevNames));
    // The printer DC follows the choice: Letter is 2550 pixels wide at 300 dpi.
    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(2550, dc.GetDeviceCaps(PHYSICALWIDTH));

    // The handles are compared as well as the paper, since a cancelled dialog must neither free
    // nor replace the blocks.
    const HGLOBAL hModeBefore = app.m_hDevMode;
    const HGLOBAL hNamesBefore = app.m_hDevNames;
    {
        DialogDriver driver([](HWND hDialog) {
            // A different paper is chosen before cancelling, so a choice that slipped through
            // would show as A4.
            ChoosePaper(hDialog, "A4");
            ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
        });
        app.OnFilePrintSetup();
        EXPECT_TRUE(driver.m_bRan);
    }
    EXPECT_EQ(hModeBefore, app.m_hDevMode);
    EXPECT_EQ(hNamesBefore, app.m_hDevNames);
    EXPECT_EQ(DMPAPER_LETTER, PaperOf(app.m_hDevMode));
}

TEST(CommandLineInfo, PrintToAndOtherForms)
{
    struct Case
    {
        std::vector<const char*> args;
        int nShellCommand;
        const char* pszFile;
        const char* pszPrinter;
        const char* pszDriver;
        const char* pszPort;
    };
    // After the print-to flag the plain arguments fill file, printer, driver and port in that
    // order. The last row also covers the dash and capital letters.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", "", "", ""},
        {{"lotes.txt"}, CCommandLineInfo::FileOpen, "lotes.txt", "", "", ""},
        {{"/p", "lotes.txt"}, CCommandLineInfo::FilePrint, "lotes.txt", "", "", ""},
        {{"/pt", "lotes.txt", "Impressora", "winspool", "LPT1:"},
         CCommandLineInfo::FilePrintTo,
         "lotes.txt",
         "Impressora",
         "winspool",
         "LPT1:"},
        {{"-PT", "a.txt", "P", "D", "C:\\saida.prn"},
         CCommandLineInfo::FilePrintTo,
         "a.txt",
         "P",
         "D",
         "C:\\saida.prn"},
    };
    for (const Case& c : cases)
    {
        // A fresh object for each row, since parsing collects its results in the fields. The empty
        // row makes no ParseParam call and so checks the initial values.
        CCommandLineInfo info;
        for (size_t i = 0; i < c.args.size(); ++i)
        {
            const char* p = c.args[i];
            const BOOL bFlag = p[0] == '/' || p[0] == '-';
            // The flag goes in without its prefix, and the last argument is marked: "/pt" is
            // passed as "pt", TRUE, FALSE and the closing "LPT1:" as itself, FALSE, TRUE.
            info.ParseParam(bFlag ? p + 1 : p, bFlag, i + 1 == c.args.size());
        }
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(c.nShellCommand, info.m_nShellCommand);
        EXPECT_STREQ(c.pszFile, info.m_strFileName);
        EXPECT_STREQ(c.pszPrinter, info.m_strPrinterName);
        EXPECT_STREQ(c.pszDriver, info.m_strDriverName);
        EXPECT_STREQ(c.pszPort, info.m_strPortName);
    }
}

} // namespace
