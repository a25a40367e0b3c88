// CExtResizableDialog: placement kept in the application profile through the
// real registry, anchored children following the dialog's size, the size
// gripper; and the pass-through skin template over it.
#include <gtest/gtest.h>

#include "toolkit/toolkit.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "tests/support/toolkit_fixture_res.h"

#include <string>

namespace resizable_dialog_placement_test {

namespace {

const char kSection[] = "Positions";
const char kEntry[] = "DialogTeste-Position";

CRect ChildRect(HWND hWnd)
{
    return test_support::WindowRectIn(hWnd, ::GetParent(hWnd));
}

std::string StoredEntry()
{
    return std::string(AfxGetApp()->GetProfileString(kSection, kEntry, ""));
}

void ClearPositions()
{
    AfxGetApp()->WriteProfileString(kSection, nullptr, nullptr);
}

// A client dialog as the client writes them: on the skin template, with its
// own message map and the run-time class of the framework base.
class CTestDialog : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CTestDialog)
public:
    explicit CTestDialog(bool bSave = true, bool bForceHide = false)
        : CExtNCW<CExtResizableDialog>(IDD_TEST_RESIZABLE), m_bSave(bSave), m_bForceHide(bForceHide)
    {}
    BOOL OnInitDialog() override
    {
        CExtNCW<CExtResizableDialog>::OnInitDialog();
        ShowSizeGripper(m_bGripper);
        if (m_bSave)
            m_bRestored = EnableSaveRestore(kSection, kEntry, m_bForceHide);
        if (m_bEndAtOnce)
            PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    bool m_bSave, m_bForceHide;
    bool m_bGripper = true;
    bool m_bRestored = false;
    bool m_bEndAtOnce = false;
    int m_nCloses = 0;

protected:
    afx_msg void OnClose()
    {
        ++m_nCloses;
        CExtNCW<CExtResizableDialog>::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CTestDialog, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CTestDialog, CExtNCW<CExtResizableDialog>)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class ResizableDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearPositions(); }
    void TearDown() override
    {
        if (m_pDlg != nullptr && ::IsWindow(m_pDlg->m_hWnd))
            m_pDlg->DestroyWindow();
        delete m_pDlg;
        ClearPositions();
        test_support::PumpPending();
    }
    CTestDialog* Open(bool bSave = true, bool bForceHide = false)
    {
        delete m_pDlg;
        m_pDlg = new CTestDialog(bSave, bForceHide);
        EXPECT_TRUE(m_pDlg->Create(IDD_TEST_RESIZABLE, nullptr));
        m_pDlg->ShowWindow(SW_SHOWNORMAL);
        return m_pDlg;
    }
    void Close()
    {
        m_pDlg->DestroyWindow();
        delete m_pDlg;
        m_pDlg = nullptr;
    }
    CTestDialog* m_pDlg = nullptr;
};

TEST_F(ResizableDialogTest, PlacementRoundTripThroughTheProfile)
{
    CTestDialog* pDlg = Open();
    EXPECT_FALSE(pDlg->m_bRestored) << "nothing stored yet";
    pDlg->SetWindowPos(nullptr, 110, 120, 420, 330, SWP_NOZORDER | SWP_NOACTIVATE);
    Close();
    EXPECT_EQ("110,120,530,450,1,0", StoredEntry());

    // The key is the application's profile: HKCU\Software\<key>\<app>\Positions.
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\LeilaoTests\\toolkit_frame_tests\\Positions",
                                             0, KEY_READ, &hKey));
    char sz[64] = "";
    DWORD cb = sizeof sz, type = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(hKey, kEntry, nullptr, &type, reinterpret_cast<BYTE*>(sz), &cb));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_STREQ("110,120,530,450,1,0", sz);
    ::RegCloseKey(hKey);

    pDlg = Open();
    EXPECT_TRUE(pDlg->m_bRestored);
    CRect rect;
    pDlg->GetWindowRect(&rect);
    EXPECT_EQ(CRect(110, 120, 530, 450), rect);
    EXPECT_TRUE(pDlg->IsWindowVisible());
}

TEST_F(ResizableDialogTest, ModalRunStoresAVisibleShowCommand)
{
    // A modal dialog is hidden by its end before it is destroyed; the stored
    // show command must still let the next run show the dialog. (The test
    // template has no place of its own: it starts from a stored one, as a
    // place at the screen's corner is not given back.)
    AfxGetApp()->WriteProfileString(kSection, kEntry, "110,120,530,450,1,0");
    CTestDialog dlg;
    dlg.m_bEndAtOnce = true;
    EXPECT_EQ(IDOK, dlg.DoModal());
    const std::string entry = StoredEntry();
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(",1,0", entry.substr(entry.size() - 4)) << entry;

    CTestDialog again;
    again.m_bEndAtOnce = true;
    EXPECT_EQ(IDOK, again.DoModal());
    EXPECT_TRUE(again.m_bRestored);
}

// The resizable dialog is a toolkit dialog base: its template comes through
// the resource manager, and a missing one ends the modal run with -1.
TEST_F(ResizableDialogTest, StandsOnTheDialogBase)
{
    CTestDialog dlg(false);
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CExtResDlg)));
    EXPECT_STREQ("Dialog", dlg.GetDialogKindName());
    dlg.m_bEndAtOnce = true;
    EXPECT_EQ(IDOK, dlg.DoModal());

    class CMissingTemplate : public CExtResizableDialog
    {
    public:
        CMissingTemplate() : CExtResizableDialog(999) {}
    } missing;
    EXPECT_EQ(-1, missing.DoModal());
}

TEST_F(ResizableDialogTest, ForceHiddenRestoresHidden)
{
    AfxGetApp()->WriteProfileString(kSection, kEntry, "50,60,450,360,1,0");
    CTestDialog* pDlg = new CTestDialog(true, true);
    m_pDlg = pDlg;
    ASSERT_TRUE(pDlg->Create(IDD_TEST_RESIZABLE, nullptr));
    EXPECT_TRUE(pDlg->m_bRestored);
    EXPECT_FALSE(pDlg->IsWindowVisible());
    CRect rect;
    pDlg->GetWindowRect(&rect);
    EXPECT_EQ(CRect(50, 60, 450, 360), rect);
}

TEST_F(ResizableDialogTest, UnusableEntriesLeaveTheDialogWhereItIs)
{
    const char* const entries[] = {
        "",                                // nothing
        "abc",                             // not numbers
        "10,20,300",                       // too few
        "10,20,300,200,1,0,7",             // too many
        "300,200,10,20,1,0",               // empty rectangle
        "10,20,300,200,99,0",              // no such show command
        "-60000,-60000,-59000,-59500,1,0", // on no monitor
        "0,0,300,200,1,0",                 // where a never placed window lands
        "100,-150,400,40,1,0",             // the caption above the screen
        "-290,100,10,300,1,0",             // all but a sliver left of the screen
    };
    for (const char* entry : entries)
    {
        AfxGetApp()->WriteProfileString(kSection, kEntry, entry);
        CTestDialog* pDlg = Open();
        CRect before;
        pDlg->GetWindowRect(&before);
        EXPECT_FALSE(pDlg->m_bRestored) << entry;
        EXPECT_TRUE(pDlg->IsWindowVisible()) << entry;
        EXPECT_FALSE(before.IsRectEmpty()) << entry;
        EXPECT_TRUE(::MonitorFromRect(&before, MONITOR_DEFAULTTONULL) != nullptr) << entry;
        Close();
    }
}

TEST_F(ResizableDialogTest, PlacementTextFormat)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    wp.rcNormalPosition = {-5, 7, 300, 200};
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.flags = WPF_RESTORETOMAXIMIZED;
    EXPECT_STREQ("-5,7,300,200,3,2", FormatPlacementText(wp));
    WINDOWPLACEMENT back = {};
    ASSERT_TRUE(ParsePlacementText("-5,7,300,200,3,2", back));
    EXPECT_EQ(CRect(-5, 7, 300, 200), CRect(back.rcNormalPosition));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), back.showCmd);
    EXPECT_EQ(static_cast<UINT>(WPF_RESTORETOMAXIMIZED), back.flags);
}

TEST_F(ResizableDialogTest, NoSaveWithoutEnableSaveRestore)
{
    CTestDialog* pDlg = Open(false);
    pDlg->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, pDlg->m_nCloses) << "the derived map runs through the skin template";
    Close();
    EXPECT_EQ("", StoredEntry());
}

struct AnchorCase
{
    const char* name;
    UINT nID;
    int l, t, r, b;
    // Expected change of each edge for a growth of (dx, dy) = (100, 60).
    int dl, dt, dr, db;
};

TEST_F(ResizableDialogTest, AnchoredChildrenFollowTheSize)
{
    const AnchorCase cases[] = {
        {"stretch with the width", IDC_TEST_EDIT, 0, 0, 100, 0, 0, 0, 100, 0},
        {"stretch both ways", IDC_TEST_LIST, 0, 0, 100, 100, 0, 0, 100, 60},
        {"move with the corner", IDOK, 100, 100, 100, 100, 100, 60, 100, 60},
        {"half of the growth", IDC_TEST_HALF, 50, 50, 50, 50, 50, 30, 50, 30},
    };
    CTestDialog* pDlg = Open(false);
    CRect before[4];
    for (int i = 0; i < 4; ++i)
    {
        before[i] = ChildRect(::GetDlgItem(pDlg->m_hWnd, cases[i].nID));
        ASSERT_TRUE(pDlg->AnchorControlById(cases[i].nID, cases[i].l, cases[i].t, cases[i].r, cases[i].b));
    }
    EXPECT_FALSE(pDlg->AnchorControlById(4242, 0, 0, 100, 100)) << "no such child";

    CRect rect;
    pDlg->GetWindowRect(&rect);
    pDlg->SetWindowPos(nullptr, 0, 0, rect.Width() + 100, rect.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 4; ++i)
    {
        // Percent of the new size minus percent of the old one, each truncated:
        // a half of an odd size may land one pixel either way.
        const AnchorCase& c = cases[i];
        const CRect now = ChildRect(::GetDlgItem(pDlg->m_hWnd, c.nID));
        EXPECT_NEAR(before[i].left + c.dl, now.left, 1) << c.name;
        EXPECT_NEAR(before[i].top + c.dt, now.top, 1) << c.name;
        EXPECT_NEAR(before[i].right + c.dr, now.right, 1) << c.name;
        EXPECT_NEAR(before[i].bottom + c.db, now.bottom, 1) << c.name;
        if (c.l == 0 && c.r == 100)
        {
            EXPECT_EQ(before[i].Width() + 100, now.Width()) << c.name;
        }
        if (c.l == c.r)
        {
            EXPECT_EQ(before[i].Width(), now.Width()) << c.name;
        }
    }
    // Back to the first size: back to the first rectangles.
    pDlg->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before[i], ChildRect(::GetDlgItem(pDlg->m_hWnd, cases[i].nID))) << cases[i].name;

    // Right and bottom -1: the child moves by the percentages, keeping its size.
    HWND hEdit = ::GetDlgItem(pDlg->m_hWnd, IDC_TEST_EDIT);
    const CRect edit = ChildRect(hEdit);
    ASSERT_TRUE(pDlg->AnchorByHwnd(hEdit, 100, 0, -1, -1));
    pDlg->SetWindowPos(nullptr, 0, 0, rect.Width() + 40, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(CRect(edit.left + 40, edit.top, edit.right + 40, edit.bottom), ChildRect(hEdit));
    EXPECT_FALSE(pDlg->AnchorByHwnd(hEdit, -1, -1, 100, 100)) << "left and top -1";
    EXPECT_FALSE(pDlg->AnchorByHwnd(::GetDesktopWindow(), 0, 0, 100, 100)) << "not a descendant";
}

TEST_F(ResizableDialogTest, SizeGripperHitTestFollowsItsVisibility)
{
    // The gripper is a child window of its own in the corner; it sizes the
    // dialog from that corner while it is shown.
    CTestDialog* pDlg = Open(false);
    CRect client;
    pDlg->GetClientRect(&client);
    CPoint corner(client.right - 2, client.bottom - 2);
    pDlg->ClientToScreen(&corner);
    const LPARAM lp = MAKELPARAM(corner.x, corner.y);
    EXPECT_TRUE(pDlg->IsSizeGripperVisible());
    const HWND hGripper = pDlg->GetSizeGripperHwnd();
    ASSERT_NE(nullptr, hGripper);
    EXPECT_EQ(hGripper,
              ::ChildWindowFromPointEx(pDlg->m_hWnd, CPoint(client.right - 2, client.bottom - 2), CWP_SKIPINVISIBLE));
    EXPECT_EQ(HTBOTTOMRIGHT, ::SendMessage(hGripper, WM_NCHITTEST, 0, lp));
    pDlg->ShowSizeGripper(false);
    EXPECT_FALSE(::IsWindowVisible(hGripper));
    EXPECT_EQ(HTCLIENT, pDlg->SendMessage(WM_NCHITTEST, 0, lp));
}

TEST_F(ResizableDialogTest, StatusBarAlongTheBottomOfADialog)
{
    // The logon and room dialogs: a one-pane status bar laid out by the
    // framework's bar reposition over the control-bar ids.
    CTestDialog* pDlg = Open(false);
    CExtStatusControlBar bar;
    ASSERT_TRUE(bar.Create(pDlg, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {0};
    ASSERT_TRUE(bar.SetIndicators(ids, 1));
    pDlg->RepositionBars(0xE800, 0xE8FF, 0);
    CRect client;
    pDlg->GetClientRect(&client);
    const CRect rect = ChildRect(bar.m_hWnd);
    EXPECT_EQ(client.bottom, rect.bottom);
    EXPECT_EQ(client.left, rect.left);
    EXPECT_EQ(client.right, rect.right);
    EXPECT_GT(rect.Height(), 10);
    EXPECT_TRUE(bar.SetPaneText(0, " Conectando em 127.0.0.1"));
    EXPECT_STREQ(" Conectando em 127.0.0.1", bar.GetPaneText(0));
    char sz[64] = "";
    ::SendMessage(bar.m_hWnd, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(sz));
    EXPECT_STREQ(" Conectando em 127.0.0.1", sz);
    EXPECT_FALSE(bar.SetPaneText(3, "x")) << "no such pane";
}

TEST_F(ResizableDialogTest, StatusBarDrawsItsTextInDialogsNarrowerAndWiderThanItsPane)
{
    // The one pane is a quarter of the screen wide; the logon dialog is
    // narrower than that, a room dialog may be wider. The bar is built
    // before it gets its place, as the dialogs build it, and its text must
    // show either way: the bar's pixels with the text differ from its
    // pixels with none.
    for (const int cxDialog : {::GetSystemMetrics(SM_CXSCREEN) / 8, ::GetSystemMetrics(SM_CXSCREEN) / 2})
    {
        CTestDialog* pDlg = Open(false);
        CRect rect;
        pDlg->GetWindowRect(&rect);
        pDlg->SetWindowPos(nullptr, 0, 0, cxDialog, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
        CExtStatusControlBar bar;
        ASSERT_TRUE(bar.Create(pDlg, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
        const UINT ids[] = {0};
        ASSERT_TRUE(bar.SetIndicators(ids, 1));
        pDlg->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
        test_support::PixelCapture blank, written;
        ASSERT_TRUE(blank.CapturePrinted(bar.m_hWnd, PRF_CLIENT | PRF_ERASEBKGND));
        ASSERT_TRUE(bar.SetPaneText(0, " Conectando em 127.0.0.1"));
        ASSERT_TRUE(written.CapturePrinted(bar.m_hWnd, PRF_CLIENT | PRF_ERASEBKGND));
        ASSERT_EQ(blank.Width(), written.Width());
        ASSERT_EQ(blank.Height(), written.Height());
        int nInked = 0;
        for (int y = 0; y < written.Height(); ++y)
            for (int x = 0; x < written.Width(); ++x)
                nInked += blank.GetPixel(x, y) != written.GetPixel(x, y) ? 1 : 0;
        written.SaveForDebug(cxDialog < 400 ? "status_bar_narrow_dialog" : "status_bar_wide_dialog");
        EXPECT_GT(nInked, 20) << "a dialog " << cxDialog << " px wide shows no text in its status bar";
        bar.DestroyWindow();
        Close();
    }
}

} // namespace

} // namespace resizable_dialog_placement_test
