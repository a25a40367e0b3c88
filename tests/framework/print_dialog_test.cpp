// The print dialog and the print information on the tests' printer: the
// record's defaults, the default printer's names, and both forms of the
// platform's dialog run through the framework's hook procedure.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "framework/framework_ids.h"
#include "tests/support/modal_steps.h"
#include "tests/support/test_printer.h"

#include <string>
#include <vector>

namespace {

// Checks the state that CPrintInfo and CPrintDialog start with, then the device data a dialog
// object holds after it has run. The first three tests install no printer; the later ones do so in
// the fixture, and a failed install ends the test before its body. In those, GetDefaults or
// DoModal fills m_pd, the accessors read names and mode out of it, and FreeBlocks releases the
// handles last. A new dialog object is made for each form, so no handle carries over from one pass
// to the next.
TEST(PrintInfo, DefaultsCoverEveryPageFromTheFirst)
{
    CPrintInfo info;
    // Fatal, because the next check reads through this pointer.
    ASSERT_NE(nullptr, info.m_pPD);
    EXPECT_EQ(sizeof(PRINTDLG), info.m_pPD->m_pd.lStructSize);
    EXPECT_EQ(1u, info.GetMinPage());
    // The page fields of PRINTDLG are 16 bits wide, so 0xFFFF is the highest page number they can
    // hold.
    EXPECT_EQ(0xFFFFu, info.GetMaxPage());
    EXPECT_EQ(1u, info.GetFromPage());
    EXPECT_EQ(0xFFFFu, info.GetToPage());
    EXPECT_EQ(1u, info.m_nCurPage);
    EXPECT_EQ(0u, info.m_nNumPreviewPages);
    EXPECT_TRUE(info.m_bContinuePrinting);
    EXPECT_FALSE(info.m_bPreview);
    EXPECT_FALSE(info.m_bDirect);
    EXPECT_EQ(nullptr, info.m_lpUserData);
    EXPECT_TRUE(info.m_rectDraw.IsRectNull());
    // Both values differ from the defaults 1 and 0xFFFF, so a setter that wrote nothing, or wrote
    // the other's field, would show.
    info.SetMinPage(2);
    info.SetMaxPage(7);
    EXPECT_EQ(2u, info.GetMinPage());
    EXPECT_EQ(7u, info.GetMaxPage());
}

// The printing strings are the framework's resources, texts exactly so.
TEST(PrintStrings, LoadWithTheirTexts)
{
    struct Case
    {
        UINT nID;
        const char* pszText;
    };
    // %1 is a slot for AfxFormatString1, %u one for printf-style formatting. In the filter text
    // single bars part each description from its pattern and the double bar ends the list.
    const Case cases[] = {
        {61504, "on %1"},
        {61507, "Page %u"},
        {61509, "prn"},
        {61510, "Output.prn"},
        {61511, "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||"},
        {61512, "Print to File"},
        {61513, "to %1"},
        {61702, "Could not start print job."},
    };
    for (const Case& c : cases)
    {
        CString str;
        EXPECT_TRUE(str.LoadString(c.nID)) << c.nID;
        EXPECT_STREQ(c.pszText, str) << c.nID;
    }
    CString strPort;
    AfxFormatString1(strPort, AFX_IDS_PRINTONPORT, "LPT1:");
    EXPECT_STREQ("on LPT1:", strPort);
}

TEST(PrintDialog, FormsAndHooks)
{
    struct Case
    {
        BOOL bSetupOnly;
        DWORD dwSet;
        DWORD dwClear;
        UINT nHelp;
    };
    const Case cases[] = {
        {FALSE, PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK, PD_PRINTSETUP, 0},
        {TRUE, PD_PRINTSETUP | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK, PD_RETURNDC, 0x7009},
    };
    for (const Case& c : cases)
    {
        CPrintDialog dlg(c.bSetupOnly);
        SCOPED_TRACE(c.bSetupOnly ? "setup" : "print");
        // The platform's own size for this build: 66 bytes is the packed
        // 32-bit structure and fails here (CDERR_STRUCTSIZE).
        EXPECT_EQ(sizeof(PRINTDLG), dlg.m_pd.lStructSize);
        // Compared with the whole mask, so each of its bits must be set; a test for nonzero would
        // pass on one alone. Flags outside both masks are left open.
        EXPECT_EQ(c.dwSet, dlg.m_pd.Flags & c.dwSet);
        EXPECT_EQ(0u, dlg.m_pd.Flags & c.dwClear);
        EXPECT_EQ(&AfxCommDlgProc, dlg.m_pd.lpfnPrintHook);
        EXPECT_EQ(&AfxCommDlgProc, dlg.m_pd.lpfnSetupHook);
    }
}

class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test_support::InstallTestPrinter()); }
    // The blocks and the DC belong to the caller once the dialog has filled them in. Null handles
    // are skipped, and nulling them afterwards makes a second call do nothing.
    static void FreeBlocks(PRINTDLG& pd)
    {
        if (pd.hDevMode != nullptr)
            ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames != nullptr)
            ::GlobalFree(pd.hDevNames);
        if (pd.hDC != nullptr)
            ::DeleteDC(pd.hDC);
        pd.hDevMode = pd.hDevNames = nullptr;
        pd.hDC = nullptr;
    }
};

TEST_F(PrintDialogTest, DefaultsNameTheTestPrinter)
{
    CPrintDialog dlg(TRUE);
    ASSERT_TRUE(dlg.GetDefaults());
    // PD_RETURNDEFAULT makes the platform fill the structure without showing a dialog, so it must
    // not stay set for a later run of the same object.
    EXPECT_EQ(0u, dlg.m_pd.Flags & PD_RETURNDEFAULT);
    EXPECT_STREQ(test_support::TestPrinterName(), dlg.GetDeviceName());
    EXPECT_STREQ(test_support::TestPrinterPortFile().c_str(), dlg.GetPortName());
    EXPECT_STREQ("wineps.drv", dlg.GetDriverName());
    // The block comes back locked; the GlobalUnlock below pairs with this call.
    LPDEVMODE pMode = dlg.GetDevMode();
    ASSERT_NE(nullptr, pMode);
    EXPECT_STREQ(test_support::TestPrinterName(), reinterpret_cast<const char*>(pMode->dmDeviceName));
    ::GlobalUnlock(dlg.m_pd.hDevMode);
    // A DC made from the names and mode is the printer's.
    HDC hDC = dlg.CreatePrinterDC();
    ASSERT_NE(nullptr, hDC);
    // The object keeps the same handle, so FreeBlocks deletes it and hDC must not be deleted
    // separately.
    EXPECT_EQ(hDC, dlg.m_pd.hDC);
    EXPECT_EQ(300, ::GetDeviceCaps(hDC, LOGPIXELSY));
    // The printable area is the 2479 x 3508 page less 75 pixels on each side: 2479 - 150 = 2329
    // and 3508 - 150 = 3358.
    EXPECT_EQ(2329, ::GetDeviceCaps(hDC, HORZRES));
    EXPECT_EQ(3358, ::GetDeviceCaps(hDC, VERTRES));
    FreeBlocks(dlg.m_pd);
}

// Both forms run the platform's dialog with the object attached to its
// window through the hook procedure; OK posted to that window ends it.
TEST_F(PrintDialogTest, DoModalRunsAttachedAndEndsOnOk)
{
    for (BOOL bSetupOnly : {FALSE, TRUE})
    {
        SCOPED_TRACE(bSetupOnly ? "setup" : "print");
        CPrintDialog dlg(bSetupOnly);
        bool bAttached = false;
        bool bShown = false;
        const int nResult = test_support::ModalSteps::Run(dlg, {[&](HWND hWnd) {
                                                              // FromHandlePermanent finds only objects really
                                                              // attached to a window and makes no temporary one,
                                                              // so equality proves the attachment. OK is posted,
                                                              // not sent, so the step returns before the dialog
                                                              // handles it.
                                                              bAttached = CWnd::FromHandlePermanent(hWnd) == &dlg;
                                                              ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
                                                          }},
                                                          &bShown);
        EXPECT_TRUE(bShown);
        EXPECT_TRUE(bAttached);
        EXPECT_EQ(IDOK, nResult);
        EXPECT_EQ(nullptr, dlg.m_hWnd); // detached with its window
        EXPECT_STREQ(test_support::TestPrinterName(), dlg.GetDeviceName());
        // Only the print form sets PD_RETURNDC, so only it comes back with a DC.
        if (bSetupOnly)
        {
            EXPECT_EQ(nullptr, dlg.GetPrinterDC());
        }
        else
        {
            ASSERT_NE(nullptr, dlg.GetPrinterDC());
            EXPECT_EQ(300, ::GetDeviceCaps(dlg.GetPrinterDC(), LOGPIXELSX));
        }
        // Comes after the checks, since the device name is read from the blocks freed here.
        FreeBlocks(dlg.m_pd);
    }
}

} // namespace
