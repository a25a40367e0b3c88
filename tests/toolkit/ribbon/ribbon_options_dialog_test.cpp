// The ribbon's Options dialog run for real (DoModal) over a ribbon bar whose
// AddOptionsPages hands it test pages: the button strip, the tracking limits
// and the minimize box, the page shown first, a bad page class, OK and
// Cancel through the pages, the bar's two commands; and the page's small
// controls: the arrow glyph's size, the label over the page's picture and
// the command list's themed scroll bars.
#include <gtest/gtest.h>

#include "tests/support/modal_steps.h"
#include "tests/support/pixel_capture.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "tests/toolkit/ribbon/ribbon_options_test_res.h"
#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/wff.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/ribbon/ribbon_options_page.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <string>
#include <vector>

namespace ribbon_options_dialog_test {

using namespace ribbon_test;

// What the pages heard, in order.
std::vector<std::string>& Log()
{
    // The function-local static lives for the whole test process, so entries outlast a test unless
    // cleared. The fixture's SetUp clears it, and the OK/Cancel test clears it again before each
    // case.
    static std::vector<std::string> log;
    return log;
}

// A page from the test template under any template id, with one of each
// small control of the pages.
class TestPage : public CExtRibbonOptionsPage
{
public:
    // The base is always built from the test template. The id given here is kept apart and merely
    // reported by GetTemplateId, so several pages with different ids can share one dialog
    // resource.
    TestPage(UINT nTemplateId, const char* pszName)
        : CExtRibbonOptionsPage(IDD_TEST_OPTIONS_PAGE), m_nTemplateId(nTemplateId), m_sName(pszName)
    {
        // With no margins of its own, the list's client area differs from its window by the scroll
        // bars alone. ThePagesSmallControls relies on this when it subtracts the bars' system
        // metrics from the window size.
        m_wndList.m_rcNcMargins = CRect(0, 0, 0, 0);
        m_wndList.m_clrNcFrame = RGB(0, 0, 0);
    }
    UINT GetTemplateId() const override { return m_nTemplateId; }
    BOOL Create(LPCTSTR /*lpszTemplateName*/, CWnd* pParentWnd) override
    {
        // The requested template name is ignored, because a page's reported id, such as 3605 for
        // page A, need not name a dialog resource.
        return CExtRibbonOptionsPage::Create(MAKEINTRESOURCE(IDD_TEST_OPTIONS_PAGE), pParentWnd);
    }
    // The entry joins the verb and the page name, as in "apply A", so one log shows both which
    // pages were told and in what order.
    void OnApply() override { Log().push_back("apply " + m_sName); }
    void OnCancel() override { Log().push_back("cancel " + m_sName); }
    const CString& GetTitle() const { return m_sTitle; }
    CExtBitmap& Picture() { return m_bmpBackground; }

    CConsistentLabel m_wndLabel;
    CSimpleMarlettButton m_wndArrow;
    CSimpleCommandsListBox m_wndList;
    CSimpleButton m_wndButton;

protected:
    BOOL OnInitDialog() override
    {
        // The base must run first: the style changes below need the list to have its window
        // already.
        if (!CExtRibbonOptionsPage::OnInitDialog())
            return FALSE;
        // The caption is the page's short name, which the tests compare with "A" or "Q" to tell
        // which page is shown.
        m_sCaption = m_sName.c_str();
        // As the quick access page does: the list computes its non-client
        // area itself.
        m_wndList.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        // SWP_FRAMECHANGED makes the window recalculate its non-client area at once. Without it
        // the old border would go on taking room until the next frame change.
        m_wndList.ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        CExtRibbonOptionsPage::DoDataExchange(pDX);
        // The first exchange subclasses the template's controls, which gives these members their
        // windows. Later exchanges find them attached and leave them so.
        DDX_Control(pDX, IDC_TEST_OPTIONS_LABEL, m_wndLabel);
        DDX_Control(pDX, IDC_TEST_OPTIONS_ARROW, m_wndArrow);
        DDX_Control(pDX, IDC_TEST_OPTIONS_LIST, m_wndList);
        DDX_Control(pDX, IDC_TEST_OPTIONS_BUTTON, m_wndButton);
    }

    UINT m_nTemplateId;
    std::string m_sName;
};

// Page "A" (its own id) and page "Q" (the quick access page's id).
constexpr UINT kPageAId = 3605;

// Pages are created from a runtime class, which needs a constructor without arguments. Each pair
// of id and name therefore needs a class of its own.
class TestPageA : public TestPage
{
    DECLARE_DYNCREATE(TestPageA)
public:
    TestPageA() : TestPage(kPageAId, "A") {}
};
// The base named here is CExtRibbonOptionsPage, because TestPage declares no runtime class.
// IsKindOf on the real page base still works through this chain.
IMPLEMENT_DYNCREATE(TestPageA, CExtRibbonOptionsPage)

class TestPageQ : public TestPage
{
    DECLARE_DYNCREATE(TestPageQ)
public:
    // Reporting the quick access page's id makes this the page that is shown when the dialog is
    // opened with first page id 0.
    TestPageQ() : TestPage(ID_EXT_RIBBON_OPTIONS_QATB_PAGE, "Q") {}
};
IMPLEMENT_DYNCREATE(TestPageQ, CExtRibbonOptionsPage)

// A bar that offers the test's page classes and remembers the pages its
// Options dialog was opened on.
class OptionsTestBar : public CExtRibbonBar
{
public:
    // The test's pages only (not the bar's own).
    void AddOptionsPages(CExtRibbonOptionsDialog& dialog) override
    {
        // The order of m_pageClasses matters: it is the order in which pages hear OK and Cancel,
        // and its first entry is shown when no page matches the requested id.
        for (CRuntimeClass* pClass : m_pageClasses)
            dialog.AddPageClass(pClass);
    }
    void ShowOptionsDialog(UINT nPageId) override
    {
        // The id is noted before the base call, which runs the dialog modally and returns only
        // after it has closed.
        m_shownPageIds.push_back(nPageId);
        CExtRibbonBar::ShowOptionsDialog(nPageId);
    }
    // This replaces the whole option byte, so a caller must pass every flag that is to stay on,
    // not just the one it wants to change.
    void SetBarOptions(BYTE nOptions) { m_nBarOptions = nOptions; }

    std::vector<CRuntimeClass*> m_pageClasses;
    std::vector<UINT> m_shownPageIds;
};

// The dialog on another template, its placement not kept.
class TestDialog : public CExtRibbonOptionsDialog
{
public:
    TestDialog(UINT nFirstPageId, CExtRibbonBar* pBar, CWnd* pParent, UINT nTemplateId = kTemplateId)
        : CExtRibbonOptionsDialog(nFirstPageId, pBar, pParent)
    {
        // DoModal loads the template named here, so replacing the name after the base constructor
        // is early enough to swap the layout.
        m_lpszTemplateName = MAKEINTRESOURCE(nTemplateId);
        m_sSection.Empty();
    }
};

// CreateDirectory makes one level at a time, so the parent is made first: for "out/shots" that is
// "out", then "out/shots". The results are ignored because the directories usually exist already;
// a real failure shows up when the picture is saved.
std::string ScreenshotPath(const char* pszName)
{
    const std::string sDir = LEILAO_RIBBON_SCREENSHOT_DIR;
    ::CreateDirectoryA(sDir.substr(0, sDir.rfind('/')).c_str(), nullptr);
    ::CreateDirectoryA(sDir.c_str(), nullptr);
    return sDir + "/" + pszName + ".png";
}

// The rectangle is returned in the dialog's client coordinates. GetWindowRect gives screen
// coordinates, and mapping both corners in one call moves the whole rectangle.
CRect ChildRect(HWND hWndDialog, UINT nId)
{
    CRect rc;
    const HWND hWnd = ::GetDlgItem(hWndDialog, static_cast<int>(nId));
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hWndDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The cast is unchecked and the result is dereferenced, so hWnd must belong to a live TestDialog
// of this thread. Use it inside steps run on such a dialog.
TestDialog& DialogOf(HWND hWnd)
{
    return *static_cast<TestDialog*>(CWnd::FromHandlePermanent(hWnd));
}

// Adds a second bar to the base fixture, one whose Options dialog offers the test pages. Tests
// change m_pageClasses or the options before they open a dialog, since the bar is asked for its
// pages at that time.
class RibbonOptionsDialogTest : public RibbonBarTest
{
protected:
    void SetUp() override
    {
        RibbonBarTest::SetUp();
        Log().clear();
        InstallInto(m_optionsBar, MakeTree(), kBarId + 1);
        m_optionsBar.m_pageClasses = {RUNTIME_CLASS(TestPageA), RUNTIME_CLASS(TestPageQ)};
    }
    void TearDown() override
    {
        // Teardown mirrors SetUp: the extra bar goes while the base fixture it was installed on is
        // still up.
        Uninstall(m_optionsBar);
        RibbonBarTest::TearDown();
    }
    // Runs the dialog with the steps, then Cancel; the dialog's result.
    int Run(TestDialog& dialog, std::vector<test_support::ModalSteps::Step> steps, bool* pbShown = nullptr)
    {
        // Cancel is posted rather than sent, so the step returns before the dialog starts to
        // close. Tests that end the dialog another way call ModalSteps::Run themselves, without
        // this extra step.
        steps.push_back([](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0); });
        return test_support::ModalSteps::Run(dialog, std::move(steps), pbShown);
    }

    OptionsTestBar m_optionsBar;
};

TEST_F(RibbonOptionsDialogTest, OkAndCancelAreCentredInTheStripUnderThePageArea)
{
    // The templates leave different room under the page area, so a fixed button position could not
    // satisfy all three.
    for (const UINT nTemplateId :
         {UINT(CExtRibbonOptionsDialog::kTemplateId), UINT(IDD_TEST_OPTIONS_TIGHT), UINT(IDD_TEST_OPTIONS_LOOSE)})
    {
        SCOPED_TRACE(nTemplateId);
        TestDialog dialog(0, &m_optionsBar, m_pFrame, nTemplateId);
        bool bShown = false;
        Run(dialog, {[](HWND hWnd) {
                CRect rcClient;
                ::GetClientRect(hWnd, &rcClient);
                const CRect rcArea = ChildRect(hWnd, CExtRibbonOptionsDialog::kPageAreaId);
                const CRect rcOK = ChildRect(hWnd, IDOK);
                const CRect rcCancel = ChildRect(hWnd, IDCANCEL);
                // Half of the height left over in the strip goes above the button. With a strip of
                // 45 and a button of 24, 21 / 2 gives 10 pixels above and 11 below.
                EXPECT_EQ(rcArea.bottom + (rcClient.bottom - rcArea.bottom - rcOK.Height()) / 2, rcOK.top);
                EXPECT_EQ(rcOK.top, rcCancel.top);
                EXPECT_LT(rcOK.right, rcCancel.left);
            }},
            &bShown);
        // The expectations above sit in a step, so they would pass unnoticed if the dialog did not
        // open. This check rules that out.
        EXPECT_TRUE(bShown);
    }
}

TEST_F(RibbonOptionsDialogTest, TrackingLimitsAndTheMinimizeBoxFollowTheBar)
{
    // The two option bytes differ in the minimize flag alone, so a difference between the two runs
    // comes from that flag.
    const BYTE nWithMinimize = CExtRibbonBar::OPTION_QATB_UNIQUE | CExtRibbonBar::OPTION_DIALOG_MINIMIZE;
    for (const BYTE nOptions : {nWithMinimize, BYTE(CExtRibbonBar::OPTION_QATB_UNIQUE)})
    {
        SCOPED_TRACE(nOptions);
        m_optionsBar.SetBarOptions(nOptions);
        const bool bMinimize = (nOptions & CExtRibbonBar::OPTION_DIALOG_MINIMIZE) != 0;
        TestDialog dialog(0, &m_optionsBar, m_pFrame);
        Run(dialog, {[bMinimize](HWND hWnd) {
                CRect rcWindow;
                ::GetWindowRect(hWnd, &rcWindow);
                MINMAXINFO mmi = {};
                ::SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
                // The limits are fractions of the size the dialog opened with, and nothing has
                // resized it yet. MulDiv rounds to nearest: a width of 601 gives 501, where plain
                // integer division would give 500.
                EXPECT_EQ(::MulDiv(rcWindow.Width(), 5, 6), mmi.ptMinTrackSize.x);
                EXPECT_EQ(::MulDiv(rcWindow.Height(), 7, 8), mmi.ptMinTrackSize.y);
                EXPECT_EQ(bMinimize, (::GetWindowLong(hWnd, GWL_STYLE) & WS_MINIMIZEBOX) != 0);
                // GetMenuState returns -1 for an item that is not there, which has every bit set,
                // MF_GRAYED included. A removed Minimize item thus counts as disabled, like a
                // grayed one.
                const UINT nState = ::GetMenuState(::GetSystemMenu(hWnd, FALSE), SC_MINIMIZE, MF_BYCOMMAND);
                EXPECT_EQ(bMinimize, (nState & MF_GRAYED) == 0);
            }});
    }
}

TEST_F(RibbonOptionsDialogTest, TheFirstPageIdChoosesThePageShown)
{
    struct Case
    {
        std::vector<CRuntimeClass*> classes;
        UINT nFirstPageId;
        const char* pszShown;
    };
    // With id 0 the quick access page wins although it is second in the list, and without that
    // page the first one is shown. Id 3605 matches page A, while 777 matches nothing and falls
    // back to the first page.
    const Case cases[] = {
        {{RUNTIME_CLASS(TestPageA), RUNTIME_CLASS(TestPageQ)}, 0, "Q"},
        {{RUNTIME_CLASS(TestPageA), RUNTIME_CLASS(TestPageQ)}, kPageAId, "A"},
        {{RUNTIME_CLASS(TestPageA), RUNTIME_CLASS(TestPageQ)}, 777, "A"},
        {{RUNTIME_CLASS(TestPageA)}, 0, "A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszShown);
        m_optionsBar.m_pageClasses = c.classes;
        TestDialog dialog(c.nFirstPageId, &m_optionsBar, m_pFrame);
        Run(dialog, {[&c](HWND hWnd) {
                TestDialog& d = DialogOf(hWnd);
                CExtRibbonOptionsPage* pShown = d.GetShownPage();
                // A failed ASSERT leaves just this lambda. The Cancel step that Run appended still
                // follows and closes the dialog.
                ASSERT_NE(nullptr, pShown);
                EXPECT_STREQ(c.pszShown, pShown->GetCaption());
                EXPECT_EQ(CString("Teste das opcoes"), static_cast<TestPage*>(pShown)->GetTitle());
                EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWnd, CExtRibbonOptionsDialog::kPageAreaId)));
                // The list holds one item per page; the shown page's is selected.
                CExtRibbonOptionsTabsWnd& list = d.GetPageList();
                const int nIndex = list.IndexOfPage(pShown);
                ASSERT_GE(nIndex, 0);
                auto* pItem = list.FindPageItem(pShown);
                ASSERT_NE(nullptr, pItem);
                EXPECT_NE(0u, pItem->GetState() & CExtToolBoxWnd::ITEM_SELECTED);
                EXPECT_EQ(static_cast<int>(c.classes.size()), pItem->m_pParent->ChildCount());
                // Masking first means that every bit of kPageListStyle must be set, while other
                // style bits may be set as well.
                EXPECT_EQ(CExtRibbonOptionsTabsWnd::kPageListStyle,
                          list.GetToolBoxWndStyle() & CExtRibbonOptionsTabsWnd::kPageListStyle);
                // Choosing the other page in the list shows it.
                for (auto* pOther = pItem->m_pParent->m_pFirstChild; pOther != nullptr; pOther = pOther->m_pNext)
                    if (pOther != pItem)
                    {
                        // Selecting the item must switch the page before the call returns, since
                        // the next line compares at once. In the case with one page the loop finds
                        // no other item and checks nothing.
                        list.ItemSelect(pOther, false);
                        EXPECT_EQ(list.GetItemPage(pOther), d.GetShownPage());
                    }
            }});
    }
}

TEST_F(RibbonOptionsDialogTest, APageClassOfTheWrongKindOrNoBarFailsTheDialog)
{
    // The valid page comes first, so the dialog has to fail even after a good class was accepted.
    // CExtLabel has a runtime class but is no options page.
    m_optionsBar.m_pageClasses = {RUNTIME_CLASS(TestPageA), RUNTIME_CLASS(CExtLabel)};
    CExtRibbonBar barWithoutWindow;
    for (CExtRibbonBar* pBar : {static_cast<CExtRibbonBar*>(&m_optionsBar), &barWithoutWindow})
    {
        TestDialog dialog(0, pBar, m_pFrame);
        // Starts as true so that the check below proves Run set it to false.
        bool bShown = true;
        EXPECT_EQ(IDCANCEL, test_support::ModalSteps::Run(dialog, {}, &bShown));
        EXPECT_FALSE(bShown);
    }
}

TEST_F(RibbonOptionsDialogTest, OkAndCancelReachThePagesInChildOrder)
{
    struct Case
    {
        UINT nCommand;
        std::vector<std::string> expected;
    };
    // Both pages are told, not just the visible one: id 0 shows Q, yet A is in the log too, and
    // ahead of Q because its class was added first.
    const Case cases[] = {
        {IDOK, {"apply A", "apply Q"}},
        {IDCANCEL, {"cancel A", "cancel Q"}},
    };
    for (const Case& c : cases)
    {
        // SetUp runs once per test, not per case, so the entries of the OK run must be dropped
        // before the Cancel run.
        Log().clear();
        TestDialog dialog(0, &m_optionsBar, m_pFrame);
        // The fixture's Run is not used here because it would add a Cancel after the command under
        // test.
        const int nResult = test_support::ModalSteps::Run(
            dialog, {[&c](HWND hWnd) { ::PostMessage(hWnd, WM_COMMAND, c.nCommand, 0); }});
        EXPECT_EQ(static_cast<int>(c.nCommand), nResult);
        EXPECT_EQ(c.expected, Log());
    }
}

// The caption of the page the active Options dialog showed when the timer
// below first saw it.
CString g_sShownPage;

// Once an Options dialog is active and shown: notes its page, cancels it.
void CALLBACK NoteShownPageAndCancel(HWND, UINT, UINT_PTR, DWORD)
{
    // The callback runs from the dialog's own message loop, on the same thread, so GetActiveWindow
    // can see the dialog. With no active window the lookup gives null, and so does the
    // dynamic_cast.
    const HWND hWnd = ::GetActiveWindow();
    auto* pDialog = dynamic_cast<CExtRibbonOptionsDialog*>(CWnd::FromHandlePermanent(hWnd));
    // Returning early just waits for the next tick, 50 ms later. The last condition stops a
    // further tick from posting a second Cancel while the dialog is closing.
    if (pDialog == nullptr || !::IsWindowVisible(hWnd) || !g_sShownPage.IsEmpty())
        return;
    CExtRibbonOptionsPage* pPage = pDialog->GetShownPage();
    // The dash stands for "no page". It keeps the string non-empty, so the guard above still
    // works, and it makes the test's comparison with "Q" fail.
    g_sShownPage = pPage != nullptr ? pPage->GetCaption() : CString("-");
    ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(RibbonOptionsDialogTest, TheBarsCommandsOpenTheDialogOnItsPage)
{
    struct Case
    {
        UINT nCommand;
        UINT nPageId;
    };
    for (const Case& c :
         {Case{ID_EXT_RIBBON_QATB_CUSTOMIZE, ID_EXT_RIBBON_OPTIONS_QATB_PAGE}, Case{ID_EXT_RIBBON_OPTIONS, 0}})
    {
        m_optionsBar.m_shownPageIds.clear();
        // This must be emptied for each case: a caption left from the previous one would make the
        // callback return on every tick, and the dialog would stay open.
        g_sShownPage.Empty();
        // The timer has to exist before the command is sent, because SendMessage does not return
        // until the dialog closes. Without a window the system chooses the timer's id, so the
        // returned value is the one to kill.
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 50, &NoteShownPageAndCancel);
        m_optionsBar.SendMessage(WM_COMMAND, c.nCommand, 0);
        ::KillTimer(nullptr, nTimer);
        // Comparing the whole vector also proves that the command opened the dialog exactly once.
        EXPECT_EQ(std::vector<UINT>{c.nPageId}, m_optionsBar.m_shownPageIds);
        EXPECT_EQ(CString("Q"), g_sShownPage);
    }
}

TEST(RibbonOptionsPageControls, TheArrowGlyphSizeFollowsTheSmallerSide)
{
    struct Case
    {
        CSize size;
        int nPixelsPerInch;
        int nTenths;
    };
    // At 96 pixels per inch the result is ten times two thirds of the smaller side, with 6 as the
    // least: 24 gives 16 and so 160, while 8 gives 5, raised to 6 and so 60. Other resolutions
    // scale by 96 / dpi: 160 becomes 128 at 120, and 106.67 rounds to 107 at 144.
    const Case cases[] = {
        {{24, 24}, 96, 160},                        // 2/3 of 24
        {{30, 18}, 96, 120},                        // the smaller side
        {{9, 9}, 96, 60},                           // 6 is more than 5
        {{8, 8}, 96, 60},                           // 5 is not: 6
        {{2, 40}, 96, 60},    {{24, 24}, 120, 128}, // scaled to the screen
        {{24, 24}, 144, 107},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nTenths, CExtRibbonOptionsPage::CSimpleMarlettButton::CalcGlyphPointSize(c.size, c.nPixelsPerInch))
            << c.size.cx << "x" << c.size.cy << " at " << c.nPixelsPerInch;
}

TEST_F(RibbonOptionsDialogTest, ThePagesSmallControls)
{
    // The services and the theme are installed before the dialog exists, so its controls are
    // created with them in place.
    InstallNcsbContainerServices();
    ASSERT_TRUE(g_PaintManager.m_bNcScrollBars);
    // The client's theme, for the screenshot at the end (the fixture's
    // theme comes back with the fixture's tear-down).
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    TestDialog dialog(0, &m_optionsBar, m_pFrame);
    Run(dialog,
        {[](HWND hWnd) {
             auto* pPage = static_cast<TestPage*>(DialogOf(hWnd).GetShownPage());
             ASSERT_NE(nullptr, pPage);
             // Pending painting is carried out first, so the controls are looked at in their
             // painted state.
             pPage->UpdateWindow();
             // The arrow's font is "Marlett" at the size of the button.
             LOGFONT lf = {};
             ASSERT_NE(nullptr, pPage->m_wndArrow.GetFont());
             pPage->m_wndArrow.GetFont()->GetLogFont(&lf);
             EXPECT_STREQ("Marlett", lf.lfFaceName);
             // A framed push button whatever the template asks.
             EXPECT_EQ(0u, pPage->m_wndButton.GetStyle() & BS_FLAT);

             // The label shows the page's picture and white beside it.
             CExtLabel& label = pPage->m_wndLabel;
             label.RedrawWindow();
             test_support::PixelCapture shot;
             ASSERT_TRUE(shot.CaptureWindow(label.GetSafeHwnd()));
             // The label's origin in page coordinates is the offset between the two pictures:
             // label pixel (3, 5) must equal picture pixel (3 + ptLabel.x, 5 + ptLabel.y).
             CPoint ptLabel(0, 0);
             ::MapWindowPoints(label.GetSafeHwnd(), pPage->GetSafeHwnd(), &ptLabel, 1);
             const CSize sizePicture = pPage->Picture().GetSize();
             // These two conditions make sure the label straddles the picture's right edge.
             // Otherwise either the picture or the white beside it would have no pixels to check.
             ASSERT_GT(sizePicture.cx, ptLabel.x + 4);
             ASSERT_GT(shot.Width(), sizePicture.cx - ptLabel.x + 4);
             CBitmap bmp;
             // The reference is loaded afresh from the resource, so the comparison does not rest
             // on the page's own bitmap object.
             ASSERT_TRUE(bmp.Attach(
                 ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(CExtRibbonOptionsPage::kBackgroundBitmapId))));
             CDC dcPicture;
             dcPicture.CreateCompatibleDC(nullptr);
             CBitmap* pOld = dcPicture.SelectObject(&bmp);
             for (const CPoint pt : {CPoint(0, 0), CPoint(3, 5), CPoint(10, 8)})
             {
                 const CPoint ptPage = pt + ptLabel;
                 ASSERT_LT(ptPage.y, sizePicture.cy);
                 ASSERT_LT(pt.y, shot.Height());
                 EXPECT_EQ(dcPicture.GetPixel(ptPage.x, ptPage.y), shot.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
             }
             // The old bitmap goes back in before the locals are destroyed, since GDI does not
             // delete a bitmap that is still selected into a DC.
             dcPicture.SelectObject(pOld);
             // Column sizePicture.cx - ptLabel.x is the first one past the picture. With a picture
             // 100 wide and the label at 20 that is column 80, and 82 is read.
             EXPECT_EQ(RGB(255, 255, 255), shot.GetPixel(sizePicture.cx - ptLabel.x + 2, 1));

             // An empty command list is the button face; its own
             // margins leave exactly the bars' room around the client
             // area, and the themed vertical bar is enabled only while
             // the page is smaller than the range.
             CExtRibbonOptionsPage::CSimpleCommandsListBox& list = pPage->m_wndList;
             // This check has to come before the lines are added below, while the client area is
             // still empty.
             list.RedrawWindow();
             test_support::PixelCapture listShot;
             ASSERT_TRUE(listShot.CaptureWindow(list.GetSafeHwnd()));
             CRect rcClient;
             list.GetClientRect(&rcClient);
             EXPECT_TRUE(listShot.IsUniform(rcClient, ::GetSysColor(COLOR_BTNFACE)));
             for (const DWORD dwBars : {DWORD(WS_VSCROLL | WS_HSCROLL), DWORD(WS_VSCROLL), DWORD(WS_HSCROLL)})
             {
                 // Both bars are removed and the wanted ones added in a single change, so nothing
                 // carries over from the previous combination. The frame change recomputes the
                 // client area before it is measured.
                 list.ModifyStyle(WS_VSCROLL | WS_HSCROLL, dwBars, SWP_FRAMECHANGED);
                 CRect rcWindow;
                 list.GetWindowRect(&rcWindow);
                 list.GetClientRect(&rcClient);
                 const int cx = (dwBars & WS_VSCROLL) != 0 ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
                 const int cy = (dwBars & WS_HSCROLL) != 0 ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
                 EXPECT_EQ(rcWindow.Width() - cx, rcClient.Width()) << dwBars;
                 EXPECT_EQ(rcWindow.Height() - cy, rcClient.Height()) << dwBars;
             }
             // The loop ended with just the horizontal bar, so the styles are swapped to have a
             // vertical one for the checks that follow.
             list.ModifyStyle(WS_HSCROLL, WS_VSCROLL, SWP_FRAMECHANGED);
             for (int i = 0; i < 40; ++i)
                 list.AddString("linha");
             list.UpdateWindow();
             CScrollBar* pBar = list.GetNcsbScrollBar(false);
             ASSERT_NE(nullptr, pBar);
             // The range 0 to 100 holds 101 positions. A page of 101 covers them all and leaves
             // nothing to scroll, while a page of 100 leaves one step, so the bar must be enabled.
             for (const UINT nPage : {101u, 100u})
             {
                 // SIF_DISABLENOSCROLL asks for a disabled bar instead of a hidden one when
                 // everything fits. The position is not in the mask, so its zero is ignored.
                 SCROLLINFO si = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 100, nPage, 0, 0};
                 ::SetScrollInfo(list.GetSafeHwnd(), SB_VERT, &si, FALSE);
                 // SetScrollInfo changes the values kept by the list window; this call carries
                 // them over to the separate themed bar before its state is read.
                 list.SyncScrollBars();
                 EXPECT_EQ(nPage == 100u, pBar->IsWindowEnabled() != FALSE) << nPage;
             }
         },
         [](HWND hWnd) {
             // For a human to look at: the page list, a page with its
             // picture, title, arrow and a list with themed bars.
             ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
             ::UpdateWindow(hWnd);
             test_support::PixelCapture shot;
             ASSERT_TRUE(shot.CaptureWindow(hWnd, false));
             // The test checks that the file was saved, not what the picture shows.
             EXPECT_TRUE(shot.SavePng(ScreenshotPath("options_dialog")));
         }});
}

// A window that notes the paint messages its own procedure gets and paints
// red into the DC a WM_PAINT brings.
class PaintRecorder : public CWnd
{
public:
    struct Entry
    {
        UINT message;
        HDC hDC;
        DWORD dwObjectType; // of the DC while the message runs
    };
    std::vector<Entry> m_entries;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT && message != WM_ERASEBKGND)
            return CWnd::WindowProc(message, wParam, lParam);
        // For WM_ERASEBKGND the wParam is the DC by definition, while an ordinary WM_PAINT carries
        // none and is recorded with type 0. The type is taken now because the handle may be gone
        // once the message has ended.
        m_entries.push_back(
            {message, reinterpret_cast<HDC>(wParam), ::GetObjectType(reinterpret_cast<HGDIOBJ>(wParam))});
        if (message == WM_PAINT && wParam != 0)
        {
            // An opaque text call with no text fills the rectangle with the background colour.
            // There is no BeginPaint here, because the DC came from the sender of the message.
            RECT rc;
            GetClientRect(&rc);
            ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
            ::ExtTextOut(reinterpret_cast<HDC>(wParam), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
            return 0;
        }
        // A nonzero answer tells the sender that the background is erased. A WM_PAINT without a DC
        // goes to the base, which validates the window; otherwise it would keep being asked to
        // paint.
        return message == WM_ERASEBKGND ? 1 : CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(RibbonOptionsPageControls, TheFlickerFreeListPaintsThroughOneMemoryDC)
{
    test_support::TestWindow parent(200, 120);
    // The wrapper's procedure comes before the recorder's, so m_entries shows what the wrapper
    // passes on and not what the system sent.
    CExtWFF<PaintRecorder> wnd;
    // The rectangle gives a borderless child of 100 by 60, the same area that is checked for red
    // below.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 70),
                             CWnd::FromHandle(parent.hwnd()), 1));
    // The paints caused by creating the window are let through first and then dropped, so that a
    // single paint cycle is recorded.
    test_support::PumpPending();
    wnd.m_entries.clear();
    wnd.Invalidate(TRUE);
    // UpdateWindow sends WM_PAINT directly, so the entries are complete when it returns.
    wnd.UpdateWindow();
    ASSERT_EQ(2u, wnd.m_entries.size());
    EXPECT_EQ(UINT(WM_ERASEBKGND), wnd.m_entries[0].message);
    EXPECT_EQ(UINT(WM_PAINT), wnd.m_entries[1].message);
    // Erasing and painting must share one DC, or the background and the content would end up in
    // different buffers.
    EXPECT_EQ(wnd.m_entries[0].hDC, wnd.m_entries[1].hDC);
    EXPECT_EQ(DWORD(OBJ_MEMDC), wnd.m_entries[1].dwObjectType);
    test_support::PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(wnd.GetSafeHwnd()));
    // The recorder painted into memory, so red pixels in the window prove that the buffer was
    // copied to it.
    EXPECT_TRUE(shot.IsUniform(CRect(0, 0, 100, 60), RGB(255, 0, 0)));
    // The system's erase does nothing.
    wnd.m_entries.clear();
    const HDC hDC = ::GetDC(wnd.GetSafeHwnd());
    // An erase from outside must be answered with 0 and kept from the recorder, as the background
    // is drawn during the paint cycle instead.
    EXPECT_EQ(0, wnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0));
    ::ReleaseDC(wnd.GetSafeHwnd(), hDC);
    EXPECT_TRUE(wnd.m_entries.empty());
    // The window is destroyed while the C++ object is still whole, and before the parent window
    // declared ahead of it goes away.
    wnd.DestroyWindow();
}

} // namespace ribbon_options_dialog_test
