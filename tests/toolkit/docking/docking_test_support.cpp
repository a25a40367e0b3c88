/*
 * Builds and drives the window that the docking tests run against. SetUp creates a visible
 * foreground frame, DockBoth gives it two bars with list boxes, and TearDown destroys it. The
 * input helpers only queue events through SendInput, so nothing reacts until a settle or pump call
 * dispatches them. DragLeft combines both steps, and TagThemeScope swaps the global theme for its
 * lifetime.
 */
#include "docking_test_support.h"

#include <cstdlib>

namespace docking_test {

BEGIN_MESSAGE_MAP(CDockTestFrame, CFrameWnd)
    ON_REGISTERED_MESSAGE(CExtControlBar::g_nMsgDrawTrackedArea, &CDockTestFrame::OnDrawTrackedArea)
END_MESSAGE_MAP()

void DockingFixture::SetUp()
{
    // Allocated with new because a CFrameWnd deletes itself once its window is destroyed.
    m_pFrame = new CDockTestFrame;
    ASSERT_TRUE(m_pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 540)));
    m_hFrame = m_pFrame->m_hWnd;
    m_pFrame->SetActiveWindow();
    m_pFrame->SetForegroundWindow();
    test_support::PumpPending();
}

void DockingFixture::TearDown()
{
    // This flag is static, so a test that set it would otherwise pass it on to the next one.
    CExtControlBar::g_bDockingLocked = false;
    // The saved handle is tested, not m_pFrame, which dangles if the test has already destroyed
    // the frame.
    if (::IsWindow(m_hFrame))
        ::DestroyWindow(m_hFrame);
    test_support::PumpPending();
}

bool DockingFixture::MakeBar(CExtControlBar& bar, CListBox& list, LPCTSTR lpszText, UINT nID, DWORD dwExtraStyle)
{
    const DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC;
    if (!bar.CreateBar(lpszText, m_pFrame, nID, dwStyle | dwExtraStyle))
        return false;
    if (!list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 0, 0), &bar, nID))
        return false;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return true;
}

void DockingFixture::DockBoth(UINT nSide)
{
    for (CExtControlBar* pBar : {&m_history, &m_bids})
    {
        pBar->m_sizeDockedH = CSize(400, 200);
        pBar->m_sizeDockedV = CSize(200, 400);
    }
    // A failed ASSERT returns from this function only; the calling test runs on unless it checks
    // for fatal failures.
    ASSERT_TRUE(MakeBar(m_history, m_historyList, "", ID_HISTORY));
    ASSERT_TRUE(MakeBar(m_bids, m_bidsList, "", ID_BIDS));
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(m_history.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
    ASSERT_TRUE(m_bids.DockControlBarIntoCircle(nSide, 1, m_pFrame, true));
    Layout();
}

void DockingFixture::Layout()
{
    m_pFrame->RecalcLayout();
    m_pFrame->RecalcLayout();
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test_support::PumpPending();
}

void SettleTranslated()
{
    test_support::SettlePreTranslated([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
}

void MouseMoveTo(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute input spans 0 to 65535 across the primary screen. Adding the divisor less one
    // rounds up, so converting back does not fall a pixel short: at width 1920, x = 100 gives
    // 6555418 / 1919 = 3416, where plain division gives 3415.
    in.mi.dx = (pt.x * 65535 + (::GetSystemMetrics(SM_CXSCREEN) - 2)) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = (pt.y * 65535 + (::GetSystemMetrics(SM_CYSCREEN) - 2)) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
}

void MouseButton(bool bDown, bool bRight)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    if (bRight)
        in.mi.dwFlags = bDown ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    else
        in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
}

void KeyPress(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[0].ki.wScan = in[1].ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof in[0]);
}

void DragLeft(POINT ptFrom, POINT ptTo, bool bRelease)
{
    MouseMoveTo(ptFrom);
    test_support::Settle();
    MouseButton(true);
    const POINT ptMid = {(ptFrom.x + ptTo.x) / 2, (ptFrom.y + ptTo.y) / 2};
    MouseMoveTo(ptMid);
    MouseMoveTo(ptTo);
    // Without the release the left button stays down, and the caller has to send it up.
    if (bRelease)
        MouseButton(false);
    test_support::Settle();
}

// Keeps the class of the current theme, read before the body replaces it, not a pointer to the
// object.
TagThemeScope::TagThemeScope() : m_pSaved(g_PaintManager.CurrentPaintManager()->GetRuntimeClass())
{
    g_PaintManager.SetPaintManager(new CTagTheme);
}

TagThemeScope::~TagThemeScope()
{
    InstallTheme(m_pSaved);
}

bool IsNear(COLORREF clr, COLORREF clrExpected, int nTolerance)
{
    // The channels promote to int, so a difference can go negative before abs. Each is judged
    // alone: with tolerance 3, 0x99 matches 0x9C but not 0x9D.
    return std::abs(GetRValue(clr) - GetRValue(clrExpected)) <= nTolerance &&
           std::abs(GetGValue(clr) - GetGValue(clrExpected)) <= nTolerance &&
           std::abs(GetBValue(clr) - GetBValue(clrExpected)) <= nTolerance;
}

} // namespace docking_test
