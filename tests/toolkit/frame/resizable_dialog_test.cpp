// CExtResizableDialog and its layers: anchored children under resizing, the
// minimum tracking size, the gripper window (place, hit test, painting),
// Tab navigation through a nested child dialog, button mnemonics, colour
// answers, the background colour and Enter/Escape in an embedded dialog, the
// focus a dialog gives back to the child that last had it (not taken from
// focus changes inside a move loop, and watched without a window-procedure
// hook).
#include <gtest/gtest.h>

#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/wrb.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "frame_test_res.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace resizable_dialog_test {

namespace {

CRect ChildRect(HWND hWnd)
{
    return test_support::WindowRectIn(hWnd, ::GetParent(hWnd));
}

class ResizableDialogFrameTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_pInner != nullptr && ::IsWindow(m_pInner->m_hWnd))
            m_pInner->DestroyWindow();
        if (m_pDlg != nullptr && ::IsWindow(m_pDlg->m_hWnd))
            m_pDlg->DestroyWindow();
        m_pInner.reset();
        m_pDlg.reset();
        test_support::PumpPending();
    }
    CExtResizableDialog* Open(UINT nIDD = IDD_FRAME_OUTER)
    {
        m_pDlg = std::make_unique<CExtResizableDialog>();
        EXPECT_TRUE(m_pDlg->Create(nIDD, nullptr));
        m_pDlg->SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_pDlg->ShowWindow(SW_SHOWNORMAL);
        m_pDlg->UpdateWindow();
        return m_pDlg.get();
    }
    // Sizes the dialog so that its client area is cx by cy.
    void SetClientSize(int cx, int cy)
    {
        CRect rc(0, 0, cx, cy);
        ::AdjustWindowRectEx(&rc, m_pDlg->GetStyle(), FALSE, m_pDlg->GetExStyle());
        m_pDlg->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rcClient;
        m_pDlg->GetClientRect(&rcClient);
        ASSERT_EQ(CSize(cx, cy), rcClient.Size());
    }
    std::unique_ptr<CExtResizableDialog> m_pDlg;
    std::unique_ptr<CExtResizableDialog> m_pInner;
};

struct AnchorCase
{
    const char* name;
    CRect rcStart; // at a client size of 200 x 100
    int l, t, r, b;
    CRect rc300x160;
    CRect rc301x161; // odd sizes: positions round half away from zero
};

TEST_F(ResizableDialogFrameTest, AnchoredChildrenFollowTheClientSize)
{
    const AnchorCase cases[] = {
        {"stretch with the width", {10, 10, 110, 30}, 0, 0, 100, 0, {10, 10, 210, 30}, {10, 10, 211, 30}},
        {"stretch both ways", {10, 40, 110, 90}, 0, 0, 100, 100, {10, 40, 210, 150}, {10, 40, 211, 151}},
        {"move with the corner", {150, 70, 190, 90}, 100, 100, 100, 100, {250, 130, 290, 150}, {251, 131, 291, 151}},
        {"half of the growth, no resize", {120, 20, 140, 30}, 50, 50, -1, -1, {170, 50, 190, 60}, {171, 51, 191, 61}},
    };
    const UINT ids[] = {IDC_OUTER_EDIT1, IDC_OUTER_SAVE, IDC_OUTER_EDIT2, IDC_OUTER_STATIC};
    CExtResizableDialog* pDlg = Open();
    pDlg->SetMinTrackSize(CSize(1, 1)); // the sizes below are smaller than the template's
    SetClientSize(200, 100);
    for (int i = 0; i < 4; ++i)
    {
        const CRect& r = cases[i].rcStart;
        ::MoveWindow(::GetDlgItem(pDlg->m_hWnd, ids[i]), r.left, r.top, r.Width(), r.Height(), TRUE);
        ASSERT_TRUE(pDlg->AnchorControlById(ids[i], cases[i].l, cases[i].t, cases[i].r, cases[i].b)) << cases[i].name;
    }
    EXPECT_FALSE(pDlg->AnchorControlById(4242, 0, 0, 100, 100)) << "no such child";
    EXPECT_FALSE(pDlg->AnchorControlById(IDC_OUTER_EDIT1, -1, -1, 100, 100)) << "left and top -1";
    EXPECT_FALSE(pDlg->AnchorByHwnd(::GetDesktopWindow(), 0, 0, 100, 100)) << "not a descendant";

    SetClientSize(300, 160);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cases[i].rc300x160, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[i]))) << cases[i].name;
    SetClientSize(301, 161);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cases[i].rc301x161, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[i]))) << cases[i].name;
    SetClientSize(200, 100);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cases[i].rcStart, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[i]))) << cases[i].name << ": back";

    // Minimizing leaves the children alone; restoring arranges for the
    // restored size.
    pDlg->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(cases[2].rcStart, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[2])));
    pDlg->ShowWindow(SW_RESTORE);
    EXPECT_EQ(cases[2].rcStart, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[2])));

    // A child destroyed while anchored leaves the map at the next
    // arrangement; the others are still arranged.
    ::DestroyWindow(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_STATIC));
    EXPECT_EQ(4, pDlg->GetAnchorCount());
    SetClientSize(300, 160);
    EXPECT_EQ(3, pDlg->GetAnchorCount());
    EXPECT_EQ(cases[2].rc300x160, ChildRect(::GetDlgItem(pDlg->m_hWnd, ids[2])));
}

TEST_F(ResizableDialogFrameTest, CannotBeTrackedSmallerThanItsFirstSize)
{
    CExtResizableDialog* pDlg = Open();
    CRect rcFirst;
    pDlg->GetWindowRect(&rcFirst);
    ASSERT_TRUE(pDlg->IsMinTrackSizeSet());
    EXPECT_EQ(rcFirst.Size(), pDlg->GetMinTrackSize());
    pDlg->SetWindowPos(nullptr, 0, 0, rcFirst.Width() + 50, rcFirst.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    MINMAXINFO mmi = {};
    mmi.ptMinTrackSize.x = mmi.ptMinTrackSize.y = 1;
    pDlg->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(rcFirst.Width(), mmi.ptMinTrackSize.x) << "the size it had when it first appeared";
    EXPECT_EQ(rcFirst.Height(), mmi.ptMinTrackSize.y);

    pDlg->SetMaxTrackSize(CSize(900, 700));
    pDlg->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(900, mmi.ptMaxTrackSize.x);
    EXPECT_EQ(700, mmi.ptMaxTrackSize.y);
}

TEST_F(ResizableDialogFrameTest, SkinnedDialogKeepsItsTrackingLimits)
{
    CRuntimeClass* pPrevTheme = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtNCW<CExtResizableDialog> dlg;
    ASSERT_TRUE(dlg.Create(IDD_FRAME_OUTER, nullptr));
    dlg.ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(dlg.IsSkinActive());
    ASSERT_TRUE(dlg.IsMinTrackSizeSet());
    MINMAXINFO mmi = {};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(dlg.GetMinTrackSize(), CSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y))
        << "the skin's limits and then the dialog's";
    EXPECT_GT(mmi.ptMaxSize.x, 0) << "the skin's maximized size";
    dlg.DestroyWindow();
    g_PaintManager.InstallTheme(pPrevTheme);
}

// A skinned dialog dragged by its bottom border (real mouse) stops at the
// size it showed with: its client area never gets smaller than at first, so
// a child anchored to the bottom keeps its place.
TEST_F(ResizableDialogFrameTest, SkinnedDialogCannotBeDraggedSmallerThanItShowed)
{
    CRuntimeClass* pPrevTheme = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtNCW<CExtResizableDialog> dlg;
    ASSERT_TRUE(dlg.Create(IDD_FRAME_OUTER, nullptr));
    dlg.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg.ShowWindow(SW_SHOWNORMAL);
    dlg.UpdateWindow();
    ::SetForegroundWindow(dlg.m_hWnd);
    test_support::PumpPending();
    ASSERT_TRUE(dlg.IsSkinActive());
    const HWND hSave = ::GetDlgItem(dlg.m_hWnd, IDC_OUTER_SAVE);
    ASSERT_TRUE(dlg.AnchorByHwnd(hSave, 0, 100, -1, -1));
    CRect rcShown, rcClient;
    dlg.GetWindowRect(&rcShown);
    dlg.GetClientRect(&rcClient);
    const CRect rcSave = ChildRect(hSave);
    // A point of the bottom border.
    POINT pt = {rcShown.CenterPoint().x, rcShown.bottom - 1};
    while (pt.y > rcShown.bottom - 12 &&
           dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)) != static_cast<LRESULT>(HTBOTTOM))
        --pt.y;
    ASSERT_EQ(static_cast<LRESULT>(HTBOTTOM), dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    test_support::MoveOver(dlg.m_hWnd, pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::MouseMoveTo({pt.x, pt.y - 30});
    test_support::MouseMoveTo({pt.x, pt.y - 60});
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    CRect rcAfter, rcClientAfter;
    dlg.GetWindowRect(&rcAfter);
    dlg.GetClientRect(&rcClientAfter);
    EXPECT_EQ(rcShown.Height(), rcAfter.Height());
    EXPECT_EQ(rcClient.Height(), rcClientAfter.Height());
    EXPECT_EQ(rcSave, ChildRect(hSave)) << "the bottom-anchored child";
    dlg.DestroyWindow();
    g_PaintManager.InstallTheme(pPrevTheme);
}

TEST_F(ResizableDialogFrameTest, GripperWindowSitsInTheCornerAndSizesFromIt)
{
    CExtResizableDialog* pDlg = Open();
    const HWND hGripper = pDlg->GetSizeGripperHwnd();
    ASSERT_NE(nullptr, hGripper);
    char szClass[64] = "";
    ::GetClassNameA(hGripper, szClass, sizeof szClass);
    EXPECT_STREQ("Talvex-SizeGripper", szClass);
    EXPECT_EQ(0x7FFE, ::GetDlgCtrlID(hGripper));
    EXPECT_TRUE(::IsWindowVisible(hGripper)) << "a dialog with a sizing border shows it";

    pDlg->SetMinTrackSize(CSize(1, 1));
    SetClientSize(250, 150);
    const CSize size = g_PaintManager->GetSizeGripperSize();
    EXPECT_EQ(CRect(250 - size.cx, 150 - size.cy, 250, 150), ChildRect(hGripper)) << "follows the corner";

    // Only the lower-right triangle belongs to the gripper.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(hGripper, hRgn));
    EXPECT_FALSE(::PtInRegion(hRgn, 1, 1));
    EXPECT_TRUE(::PtInRegion(hRgn, size.cx - 2, size.cy - 2));
    ::DeleteObject(hRgn);

    CRect rc;
    ::GetWindowRect(hGripper, &rc);
    const LPARAM lp = MAKELPARAM(rc.right - 2, rc.bottom - 2);
    EXPECT_EQ(HTBOTTOMRIGHT, ::SendMessage(hGripper, WM_NCHITTEST, 0, lp));
    EXPECT_EQ(MA_NOACTIVATEANDEAT, ::SendMessage(hGripper, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pDlg->m_hWnd),
                                                 MAKELPARAM(HTBOTTOMRIGHT, WM_LBUTTONDOWN)));
    pDlg->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    EXPECT_EQ(HTBOTTOMLEFT, ::SendMessage(hGripper, WM_NCHITTEST, 0, lp)) << "right-to-left sizes from the left";
    pDlg->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);

    // Painting: the theme's gripper over the background; a maximized dialog
    // shows the background only and cannot be sized from the corner.
    auto paint = [&](test_support::PixelCapture& cap) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        ::SendMessage(hGripper, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
        cap.CaptureDC(dc.GetSafeHdc(), CRect(0, 0, size.cx, size.cy));
        dc.SelectObject(pOld);
    };
    test_support::PixelCapture normal, maximized;
    paint(normal);
    pDlg->ShowWindow(SW_MAXIMIZE);
    EXPECT_EQ(HTNOWHERE, ::SendMessage(hGripper, WM_NCHITTEST, 0, lp));
    paint(maximized);
    pDlg->ShowWindow(SW_RESTORE);
    const COLORREF clrCorner = maximized.GetPixel(size.cx - 3, size.cy - 3);
    EXPECT_TRUE(maximized.IsUniform(CRect(size.cx / 2, size.cy / 2, size.cx, size.cy), clrCorner)) << "background only";
    EXPECT_LT(normal.CountColor(clrCorner, CRect(size.cx / 2, size.cy / 2, size.cx, size.cy)),
              (size.cx / 2) * (size.cy / 2))
        << "the gripper's marks";

    pDlg->ShowSizeGripper(false);
    EXPECT_FALSE(::IsWindowVisible(hGripper));
    EXPECT_FALSE(pDlg->IsSizeGripperVisible());
    pDlg->ShowSizeGripper(true);
    EXPECT_TRUE(::IsWindowVisible(hGripper));
}

// The system menu's run is replaced: it records where and how it was
// opened and answers a command, or that no menu could be made.
class SystemMenuRun : public CExtSystemMenuServices
{
public:
    int m_nRuns = 0;
    POINT m_pt = {0, 0};
    bool m_bRightToLeft = false;
    bool m_bSelectFirst = false;
    UINT m_nAnswer = 0;
    bool m_bMade = true;
    bool RunSystemMenu(HMENU hMenu, POINT pt, bool bRightToLeft, bool bSelectFirst, HWND, UINT& nCmd) override
    {
        ++m_nRuns;
        m_pt = pt;
        m_bRightToLeft = bRightToLeft;
        m_bSelectFirst = bSelectFirst;
        nCmd = hMenu != nullptr && m_bMade ? m_nAnswer : 0;
        return m_bMade;
    }
};

TEST_F(ResizableDialogFrameTest, SystemMenuOpensBelowTheCaptionOrAtTheCursorAndRunsItsCommand)
{
    SystemMenuRun run;
    CExtServices::Scope<CExtSystemMenuServices> scope(&run);
    CExtResizableDialog* pDlg = Open();

    // From the caption icon: below the caption at the frame edge.
    EXPECT_TRUE(pDlg->TrackSystemMenu(nullptr, false));
    CRect rcWnd, rcClient;
    pDlg->GetWindowRect(&rcWnd);
    pDlg->GetClientRect(&rcClient);
    pDlg->ClientToScreen(&rcClient);
    EXPECT_EQ(CPoint(rcWnd.left + ::GetSystemMetrics(SM_CXFRAME), rcClient.top), CPoint(run.m_pt));
    // A right click on the caption: at the cursor.
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    pDlg->SendMessage(WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(ptCursor.x, ptCursor.y));
    EXPECT_EQ(2, run.m_nRuns);
    EXPECT_EQ(ptCursor, CPoint(run.m_pt));
    EXPECT_FALSE(run.m_bSelectFirst);
    // Alt+Space: the popup dialog takes the key, and the menu opens with
    // its first item selected; no key is posted for that.
    MSG msg = {pDlg->m_hWnd, WM_SYSKEYDOWN, VK_SPACE, 1 | (1 << 29), 0, {0, 0}};
    EXPECT_TRUE(pDlg->PreTranslateMessage(&msg));
    EXPECT_EQ(3, run.m_nRuns);
    EXPECT_TRUE(run.m_bSelectFirst);
    EXPECT_FALSE(run.m_bRightToLeft);
    MSG posted;
    EXPECT_FALSE(::PeekMessage(&posted, pDlg->m_hWnd, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));

    // A menu that could not be made is no success, and runs no command.
    run.m_bMade = false;
    EXPECT_FALSE(pDlg->TrackSystemMenu(nullptr, false));
    EXPECT_FALSE(::PeekMessage(&posted, pDlg->m_hWnd, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
    run.m_bMade = true;

    // The chosen command reaches the dialog as a system command.
    run.m_nAnswer = SC_CLOSE;
    const HWND hWnd = pDlg->m_hWnd;
    EXPECT_TRUE(pDlg->TrackSystemMenu(nullptr, false));
    test_support::PumpUntil([&] { return !::IsWindowVisible(hWnd) || !::IsWindow(hWnd); }, 5000);
    EXPECT_FALSE(::IsWindowVisible(hWnd)) << "closed (a modeless dialog hides on Cancel)";

    // An embedded dialog has no system menu of its own.
    m_pInner = std::make_unique<CExtResizableDialog>();
    ASSERT_TRUE(m_pInner->Create(IDD_FRAME_INNER, pDlg));
    const int nRuns = run.m_nRuns;
    EXPECT_FALSE(m_pInner->TrackSystemMenu(nullptr, false));
    EXPECT_EQ(nRuns, run.m_nRuns);
}

TEST_F(ResizableDialogFrameTest, HostedDialogHasAOnePixelThemedBorder)
{
    CExtResizableDialog* pDlg = Open();
    CExtWRB<CExtResizableDialog> hosted;
    ASSERT_TRUE(hosted.Create(IDD_FRAME_INNER, pDlg));
    hosted.SetWindowPos(&CWnd::wndTop, 0, 0, 120, 60, SWP_FRAMECHANGED | SWP_NOACTIVATE);
    CRect rcWnd, rcClient;
    hosted.GetWindowRect(&rcWnd);
    hosted.GetClientRect(&rcClient);
    hosted.ClientToScreen(&rcClient);
    EXPECT_EQ(CRect(rcWnd.left + 1, rcWnd.top + 1, rcWnd.right - 1, rcWnd.bottom - 1), rcClient) << "no caption";

    // The border is the theme's child-window border, as the theme draws it
    // into a rectangle of the window's size.
    pDlg->UpdateWindow();
    hosted.SendMessage(WM_NCPAINT, 1, 0);
    test_support::PixelCapture cap, ref;
    ASSERT_TRUE(cap.CaptureWindow(hosted.m_hWnd, false));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(120, 60, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    g_PaintManager->PaintControlBorder(dc, CRect(0, 0, 120, 60), &hosted);
    ref.CaptureDC(dc.GetSafeHdc(), CRect(0, 0, 120, 60));
    dc.SelectObject(pOld);
    for (const CPoint& pt :
         {CPoint(0, 0), CPoint(60, 0), CPoint(0, 30), CPoint(119, 30), CPoint(60, 59), CPoint(119, 59)})
        EXPECT_EQ(ref.GetPixel(pt.x, pt.y), cap.GetPixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    hosted.DestroyWindow();
}

TEST_F(ResizableDialogFrameTest, FixedSizeDialogCreatesItsGripperHidden)
{
    CExtResizableDialog* pDlg = Open(IDD_FRAME_FIXED);
    ASSERT_NE(nullptr, pDlg->GetSizeGripperHwnd());
    EXPECT_FALSE(::IsWindowVisible(pDlg->GetSizeGripperHwnd()));
    EXPECT_FALSE(pDlg->IsSizeGripperVisible());
}

class TabNavigationTest : public ResizableDialogFrameTest
{
protected:
    void SetUp() override
    {
        CExtResizableDialog* pDlg = Open();
        m_pInner = std::make_unique<CExtResizableDialog>();
        ASSERT_TRUE(m_pInner->Create(IDD_FRAME_INNER, pDlg));
        // The nested dialog comes right after the first edit in Tab order.
        m_pInner->SetWindowPos(CWnd::FromHandle(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_EDIT1)), 10, 30, 0, 0,
                               SWP_NOSIZE | SWP_NOACTIVATE);
        // The read-only edit and the label are no stops.
        ::SetWindowLongPtr(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_READONLY), GWL_STYLE,
                           ::GetWindowLongPtr(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_READONLY), GWL_STYLE) & ~WS_TABSTOP);
        ::GetKeyboardState(m_keys);
    }
    void TearDown() override
    {
        ::SetKeyboardState(m_keys);
        ResizableDialogFrameTest::TearDown();
    }
    HWND Item(UINT nID) const
    {
        HWND h = ::GetDlgItem(m_pDlg->m_hWnd, static_cast<int>(nID));
        return h != nullptr ? h : ::GetDlgItem(m_pInner->m_hWnd, static_cast<int>(nID));
    }
    void SetShift(bool bDown)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Offers Tab to the dialog as the message loop does.
    BOOL PressTab()
    {
        MSG msg = {::GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        return m_pDlg->PreTranslateMessage(&msg);
    }
    BYTE m_keys[256] = {};
};

TEST_F(TabNavigationTest, TabWalksThroughTheNestedDialogAndWraps)
{
    const UINT forward[] = {IDC_INNER_EDIT1, IDC_INNER_EDIT2, IDC_OUTER_SAVE, IDC_OUTER_EDIT2, IDC_OUTER_EDIT1};
    ::SetFocus(Item(IDC_OUTER_EDIT1));
    SetShift(false);
    for (UINT nID : forward)
    {
        EXPECT_TRUE(PressTab());
        EXPECT_EQ(Item(nID), ::GetFocus()) << "forward to " << nID;
    }
    const UINT backward[] = {IDC_OUTER_EDIT2, IDC_OUTER_SAVE, IDC_INNER_EDIT2, IDC_INNER_EDIT1, IDC_OUTER_EDIT1};
    SetShift(true);
    for (UINT nID : backward)
    {
        EXPECT_TRUE(PressTab());
        EXPECT_EQ(Item(nID), ::GetFocus()) << "backward to " << nID;
    }
    SetShift(false);

    // The search itself, from no current window and from the last stop of
    // the nested dialog.
    EXPECT_EQ(Item(IDC_OUTER_EDIT1),
              CExtResizableDialog::FindNextTabStop(m_pDlg->m_hWnd, m_pDlg->m_hWnd, nullptr, false));
    EXPECT_EQ(Item(IDC_OUTER_EDIT2),
              CExtResizableDialog::FindNextTabStop(m_pDlg->m_hWnd, m_pDlg->m_hWnd, nullptr, true));
    EXPECT_EQ(Item(IDC_OUTER_SAVE),
              CExtResizableDialog::FindNextTabStop(m_pDlg->m_hWnd, m_pInner->m_hWnd, Item(IDC_INNER_EDIT2), false));
    // A hidden nested dialog is skipped.
    m_pInner->ShowWindow(SW_HIDE);
    EXPECT_EQ(Item(IDC_OUTER_SAVE),
              CExtResizableDialog::FindNextTabStop(m_pDlg->m_hWnd, m_pDlg->m_hWnd, Item(IDC_OUTER_EDIT1), false));
}

TEST_F(TabNavigationTest, MnemonicFocusesTheToolkitButton)
{
    CExtButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_OUTER_SAVE, m_pDlg.get()));
    SetShift(false);
    auto key = [&](UINT nMsg, UINT vk, bool bAlt) {
        const LPARAM lp = 1 | (static_cast<LPARAM>(::MapVirtualKey(vk, 0)) << 16) | (bAlt ? (1 << 29) : 0);
        MSG msg = {::GetFocus(), nMsg, vk, lp, 0, {0, 0}};
        return m_pDlg->PreTranslateMessage(&msg);
    };
    ::SetFocus(Item(IDC_OUTER_EDIT1));
    // (Keys no button takes go on to the platform's dialog handling.)
    key(WM_KEYDOWN, 'S', false);
    EXPECT_EQ(Item(IDC_OUTER_EDIT1), ::GetFocus()) << "the edit takes plain characters";
    key(WM_SYSKEYDOWN, 'Q', true);
    EXPECT_EQ(Item(IDC_OUTER_EDIT1), ::GetFocus()) << "no button has Q";
    EXPECT_TRUE(key(WM_SYSKEYDOWN, 'S', true));
    EXPECT_EQ(button.m_hWnd, ::GetFocus());

    button.EnableMnemonicHandling(false);
    ::SetFocus(Item(IDC_OUTER_EDIT1));
    key(WM_SYSKEYDOWN, 'S', true);
    EXPECT_EQ(Item(IDC_OUTER_EDIT1), ::GetFocus()) << "mnemonics off";

    struct
    {
        const char* text;
        char ch;
        bool is;
    } texts[] = {{"&Salvar", 'S', true},
                 {"&Salvar", 'A', false},
                 {"A&&B", 'B', false},
                 {"A&&&B", 'B', true},
                 {"Sem", 'S', false}};
    for (const auto& t : texts)
    {
        button.SetWindowText(t.text);
        EXPECT_EQ(t.is, button.IsMnemonicChar(t.ch, true)) << t.text << " " << t.ch;
    }
    button.UnsubclassWindow();
}

TEST_F(TabNavigationTest, EmbeddedDialogIgnoresEnterAndEscape)
{
    m_pInner->SendMessage(WM_COMMAND, IDOK);
    m_pInner->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(m_pInner->m_hWnd));
    EXPECT_TRUE(m_pInner->IsWindowVisible());
}

TEST_F(TabNavigationTest, ColourAnswersOfTopLevelAndEmbeddedDialogs)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CClientDC dc(m_pDlg.get());
    const WPARAM wDC = reinterpret_cast<WPARAM>(dc.GetSafeHdc());
    auto brushColor = [](LRESULT lBrush) {
        LOGBRUSH lb = {};
        ::GetObject(reinterpret_cast<HBRUSH>(lBrush), sizeof lb, &lb);
        return lb.lbColor;
    };
    // The top-level dialog answers with the shared brush of colour 1000.
    const LRESULT lDlg = m_pDlg->SendMessage(WM_CTLCOLORDLG, wDC, reinterpret_cast<LPARAM>(m_pDlg->m_hWnd));
    ASSERT_NE(0, lDlg);
    EXPECT_EQ(pPM->GetColor(1000, m_pDlg.get()), brushColor(lDlg));
    const LRESULT lStatic =
        m_pDlg->SendMessage(WM_CTLCOLORSTATIC, wDC, reinterpret_cast<LPARAM>(Item(IDC_OUTER_STATIC)));
    EXPECT_EQ(lDlg, lStatic) << "a label of a top-level dialog";
    EXPECT_EQ(TRANSPARENT, dc.GetBkMode());
    // A read-only edit keeps the default answer.
    EXPECT_NE(lDlg, m_pDlg->SendMessage(WM_CTLCOLORSTATIC, wDC, reinterpret_cast<LPARAM>(Item(IDC_OUTER_READONLY))));

    // In an embedded dialog under a theme that paints backgrounds, labels
    // are transparent (null brush).
    CStatic label;
    label.Create("Texto", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 10), m_pInner.get(), 3001);
    const LRESULT lInner = m_pInner->SendMessage(WM_CTLCOLORSTATIC, wDC, reinterpret_cast<LPARAM>(label.m_hWnd));
    if (pPM->IsDockerBackgroundInherited(m_pInner.get()))
    {
        EXPECT_EQ(reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)), lInner);
    }
    else
    {
        EXPECT_EQ(lDlg, lInner);
    }
}

TEST_F(ResizableDialogFrameTest, BackgroundColourFillsTheClientAreaUnderAnyTheme)
{
    CExtResizableDialog* pDlg = Open();
    pDlg->SetMinTrackSize(CSize(1, 1));
    SetClientSize(200, 100);
    const COLORREF clr = RGB(10, 200, 30);
    pDlg->SetBkColor(clr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(200, 100, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 200, 100, RGB(255, 0, 255));
    pDlg->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    test_support::PixelCapture cap;
    cap.CaptureDC(dc.GetSafeHdc(), CRect(0, 0, 200, 100));
    dc.SelectObject(pOld);
    // Between the children (the edit at the top left ends above 40).
    CRect rcEdit = ChildRect(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_EDIT1));
    EXPECT_EQ(clr, cap.GetPixel(rcEdit.left, rcEdit.bottom + 3));
    EXPECT_EQ(clr, cap.GetPixel(2, 2));
}

// The frames the theme draws around the dialog's edits show the dialog's own
// background colour in their outer ring (a hovered frame shows all three).
TEST_F(ResizableDialogFrameTest, EditFramesShowTheDialogsBackgroundColour)
{
    CExtResizableDialog* pDlg = Open();
    CExtEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_OUTER_EDIT1, pDlg));
    CExtPaintManager pm;
    const COLORREF clr = RGB(10, 200, 30);
    for (COLORREF clrDialog : {static_cast<COLORREF>(-1), clr})
    {
        pDlg->SetBkColor(clrDialog);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(40, 20, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        CExtPaintManager::ControlFramePaintData data(&edit, CRect(0, 0, 40, 20), true, true, true, false, false);
        pm.PaintControlFrame(dc, data);
        test_support::PixelCapture cap;
        cap.CaptureDC(dc.GetSafeHdc(), CRect(0, 0, 40, 20));
        dc.SelectObject(pOld);
        EXPECT_EQ(clrDialog == clr, cap.GetPixel(0, 0) == clr);
        EXPECT_EQ(clrDialog == clr, cap.GetPixel(39, 19) == clr);
    }
    edit.UnsubclassWindow();
}

// Runs a step from inside whatever message loop dispatches a posted message
// (a move loop's).
class PostedStep
{
public:
    PostedStep()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ResizableDialogTestStep";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~PostedStep() { ::DestroyWindow(m_hWnd); }
    void Post(std::function<void()> step)
    {
        m_step = std::move(step);
        ::PostMessageA(m_hWnd, WM_APP, 0, 0);
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        auto* pThis = reinterpret_cast<PostedStep*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMessage == WM_APP && pThis != nullptr && pThis->m_step)
        {
            pThis->m_step();
            return 0;
        }
        return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }
    HWND m_hWnd = nullptr;
    std::function<void()> m_step;
};

// The nested dialog, given the focus, passes it on to its child that last
// had it: the one the focus went to when another window lost it.
TEST_F(TabNavigationTest, FocusGoesBackToTheChildThatLastHadIt)
{
    const HWND hInner = m_pInner->m_hWnd;
    struct Case
    {
        const char* name;
        std::vector<UINT> focusPath; // controls focused in turn before the dialog is
        UINT nExpected;
    };
    // Without a remembered child the dialog manager would focus the first
    // stop (IDC_INNER_EDIT1).
    const Case cases[] = {
        {"left for the outer dialog", {IDC_OUTER_EDIT1, IDC_INNER_EDIT2, IDC_OUTER_EDIT2}, IDC_INNER_EDIT2},
        {"moved inside, then left",
         {IDC_OUTER_EDIT1, IDC_INNER_EDIT1, IDC_INNER_EDIT2, IDC_OUTER_SAVE},
         IDC_INNER_EDIT2},
        {"still there", {IDC_OUTER_EDIT2, IDC_INNER_EDIT2}, IDC_INNER_EDIT2},
        {"the first again", {IDC_OUTER_EDIT2, IDC_INNER_EDIT1, IDC_OUTER_EDIT1}, IDC_INNER_EDIT1},
    };
    for (const Case& c : cases)
    {
        for (UINT nID : c.focusPath)
            ::SetFocus(Item(nID));
        ::SetFocus(hInner);
        EXPECT_EQ(Item(c.nExpected), ::GetFocus()) << c.name;
    }
}

// Focus changes while a window of the thread runs the platform's move loop
// are not remembered: the child saved before the loop is given back.
TEST_F(TabNavigationTest, FocusChangesInsideAMoveLoopAreNotRemembered)
{
    ::SetFocus(Item(IDC_OUTER_EDIT1));
    ::SetFocus(Item(IDC_INNER_EDIT2));
    ::SetFocus(Item(IDC_OUTER_EDIT1));
    PostedStep step;
    bool bRan = false;
    bool bInLoop = false;
    step.Post([&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        bInLoop = ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE) != 0;
        ::SetFocus(Item(IDC_INNER_EDIT1));
        ::SetFocus(Item(IDC_OUTER_EDIT2));
        bRan = true;
        m_pDlg->PostMessage(WM_KEYDOWN, VK_RETURN, 0); // ends the loop
    });
    const CRect rcBefore = test_support::WindowRectIn(m_pDlg->m_hWnd, nullptr);
    m_pDlg->SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    ASSERT_TRUE(bRan);
    EXPECT_TRUE(bInLoop) << "the step ran inside the move loop";
    EXPECT_EQ(rcBefore, test_support::WindowRectIn(m_pDlg->m_hWnd, nullptr)) << "the loop moved nothing";
    ::SetFocus(m_pInner->m_hWnd);
    EXPECT_EQ(Item(IDC_INNER_EDIT2), ::GetFocus());
    // After the loop, focus changes count again.
    ::SetFocus(Item(IDC_INNER_EDIT1));
    ::SetFocus(Item(IDC_OUTER_EDIT2));
    ::SetFocus(m_pInner->m_hWnd);
    EXPECT_EQ(Item(IDC_INNER_EDIT1), ::GetFocus());
}

// The dialog watches focus changes through the thread's CBT hook: while
// only dialogs are open, no window-procedure hook runs for the messages
// their thread receives, such as another thread's hand-over.
class CountingDialog : public CExtResizableDialog
{
public:
    bool HookSpyCallWndProc(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam) override
    {
        ++m_nCallWndProc;
        return CExtResizableDialog::HookSpyCallWndProc(bCallNextHook, lResult, nCode, wParam, lParam);
    }
    int m_nCallWndProc = 0;
};

TEST_F(ResizableDialogFrameTest, NoWindowProcedureHookRunsWhileOnlyDialogsAreOpen)
{
    CountingDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_FRAME_OUTER, nullptr));
    dlg.ShowWindow(SW_SHOWNORMAL);
    EXPECT_NE(0u, dlg.GetHookSpyFlags() & CExtHookSpy::HSF_CBT);
    EXPECT_EQ(0u, dlg.GetHookSpyFlags() & (CExtHookSpy::HSF_CALL_WND_PROC | CExtHookSpy::HSF_CALL_WND_PROC_RET));
    EXPECT_EQ(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_CALL_WND_PROC)->GetHook());
    EXPECT_EQ(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_CALL_WND_PROC_RET)->GetHook());
    EXPECT_NE(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_CBT)->GetHook());
    // A hand-over from another thread, and the dialog's own messages.
    const HWND hWnd = dlg.m_hWnd;
    std::atomic<bool> bDone{false};
    std::thread sender([&] {
        ::SendMessageA(hWnd, WM_NULL, 0, 0);
        bDone = true;
    });
    EXPECT_TRUE(test_support::PumpUntil([&] { return bDone.load(); }, 5000));
    sender.join();
    ::SetFocus(::GetDlgItem(hWnd, IDC_OUTER_EDIT2));
    dlg.SendMessage(WM_SIZE, 0, 0);
    EXPECT_EQ(0, dlg.m_nCallWndProc);
    dlg.DestroyWindow();
    EXPECT_EQ(nullptr, CExtHookSpy::GetKindList(CExtHookSpy::HSF_CBT)->GetHook()) << "gone with the last dialog";
}

} // namespace

// A plain label of a top-level dialog whose background the theme paints
// shows that background in its rectangle, as the dialog around it does (not
// a block of the theme's one dialog colour).
TEST_F(ResizableDialogFrameTest, PlainLabelShowsTheThemedDialogBackground)
{
    CRuntimeClass* pPrevTheme = g_PaintManager->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtResizableDialog* pDlg = Open();
    ASSERT_TRUE(g_PaintManager->IsDockerBackgroundInherited(pDlg));
    pDlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test_support::PumpPending();
    test_support::PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(pDlg->m_hWnd));
    const CRect rcLabel = ChildRect(::GetDlgItem(pDlg->m_hWnd, IDC_OUTER_STATIC));
    // Right of the short text, inside the label, against the dialog just
    // right of the label on the same row.
    for (int y = rcLabel.top + 1; y < rcLabel.bottom - 1; y += 2)
    {
        const COLORREF clrLabel = cap.GetPixel(rcLabel.right - 2, y);
        const COLORREF clrDialog = cap.GetPixel(rcLabel.right + 4, y);
        EXPECT_NEAR(GetRValue(clrDialog), GetRValue(clrLabel), 3) << "y " << y;
        EXPECT_NEAR(GetGValue(clrDialog), GetGValue(clrLabel), 3) << "y " << y;
        EXPECT_NEAR(GetBValue(clrDialog), GetBValue(clrLabel), 3) << "y " << y;
    }
    pDlg->DestroyWindow();
    g_PaintManager.InstallTheme(pPrevTheme);
}

} // namespace resizable_dialog_test
