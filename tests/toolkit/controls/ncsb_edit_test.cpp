// CExtNCSB<CExtEdit> as the message box uses it (deferred containers, no
// outer one), over real multi-line edits: the containers appear only once
// the edit has painted, lie over the platform's own scroll-bar areas and
// follow size, show, enable and style changes; a range no larger than the
// page disables the themed bar; repeated mouse moves reach the edit once;
// custom margins make and fill the non-client ring.
#include <gtest/gtest.h>

#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/controls/ncsb_test_support.h"
#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <memory>
#include <string>

namespace {

using ncsb_test::IsShown;
using ncsb_test::Text;

// Counts the mouse moves that reach the edit itself.
class CCountingEdit : public CExtEdit
{
public:
    int m_nMouseMoves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
            ++m_nMouseMoves;
        return CExtEdit::WindowProc(message, wParam, lParam);
    }
};

using CNcsbEdit = CExtNCSB<CCountingEdit>;

std::string ScreenRectOf(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return Text(rc);
}

std::string SystemBarRect(HWND hWnd, LONG idObject)
{
    SCROLLBARINFO sbi = {};
    sbi.cbSize = sizeof sbi;
    EXPECT_TRUE(::GetScrollBarInfo(hWnd, idObject, &sbi));
    return Text(sbi.rcScrollBar);
}

// Where the bars of a window with both of them lie (screen): beside and
// below the client area, the scroll-bar sizes wide and high. (The platform's
// own answer for such a window reaches one pixel into the corner.)
std::string BarRectBesideClient(HWND hWnd, bool bHorz)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    if (bHorz)
        return Text(CRect(rc.left, rc.bottom, rc.right, rc.bottom + ::GetSystemMetrics(SM_CYHSCROLL)));
    return Text(CRect(rc.right, rc.top, rc.right + ::GetSystemMetrics(SM_CXVSCROLL), rc.bottom));
}

CString ManyLines(int nLines)
{
    CString s;
    for (int i = 0; i < nLines; ++i)
        s += "uma linha de texto bastante comprida para passar da largura\r\n";
    return s;
}

class NcsbEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallNcsbContainerServices();
        ASSERT_TRUE(g_PaintManager.m_bNcScrollBars);
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
    }
    void TearDown() override
    {
        if (m_pEdit != nullptr && ::IsWindow(m_pEdit->GetSafeHwnd()))
            m_pEdit->DestroyWindow();
        m_pEdit.reset();
        m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // A read-only multi-line edit as the message box makes it, not yet
    // shown; pMargins gives own non-client margins.
    CNcsbEdit* CreateEdit(DWORD dwScrollStyle, const CString& strText, const RECT* pMargins = nullptr,
                          COLORREF clrFrame = static_cast<COLORREF>(-1))
    {
        m_pEdit = std::make_unique<CNcsbEdit>(true, false);
        if (pMargins != nullptr)
            m_pEdit->m_rcNcMargins = *pMargins;
        m_pEdit->m_clrNcFrame = clrFrame;
        const DWORD dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL |
                              ES_READONLY | dwScrollStyle;
        EXPECT_TRUE(m_pEdit->CreateEx(0, "EDIT", "", dwStyle, CRect(20, 20, 220, 120), &m_parent, 0xFFFF));
        m_pEdit->SetWindowText(strText);
        return m_pEdit.get();
    }
    void ShowEdit()
    {
        m_pEdit->ShowWindow(SW_SHOWNA);
        m_pEdit->UpdateWindow();
        test_support::PumpPending();
    }
    CWnd* Container(int nKind) { return m_pEdit->GetScrollContainer(nKind); }

    test_support::TestWindow m_window{400, 300};
    CWnd m_parent;
    std::unique_ptr<CNcsbEdit> m_pEdit;
};

TEST_F(NcsbEditTest, DeferredContainersComeAfterTheFirstPaintAndFollowTheEdit)
{
    CreateEdit(WS_VSCROLL | WS_HSCROLL, ManyLines(30));
    // Moving and sizing before the first paint makes nothing.
    m_pEdit->MoveWindow(20, 20, 220, 110);
    EXPECT_EQ(nullptr, Container(CNcsbEdit::NCSB_KIND_VERT));
    ShowEdit();
    CWnd* pVert = Container(CNcsbEdit::NCSB_KIND_VERT);
    CWnd* pHorz = Container(CNcsbEdit::NCSB_KIND_HORZ);
    CWnd* pCorner = Container(CNcsbEdit::NCSB_KIND_CORNER);
    ASSERT_NE(nullptr, pVert);
    ASSERT_NE(nullptr, pHorz);
    ASSERT_NE(nullptr, pCorner);
    EXPECT_EQ(nullptr, Container(CNcsbEdit::NCSB_KIND_OUTER));
    EXPECT_EQ(m_parent.GetSafeHwnd(), ::GetParent(pVert->GetSafeHwnd()));
    EXPECT_TRUE(IsShown(pVert));
    EXPECT_TRUE(IsShown(pHorz));
    EXPECT_TRUE(IsShown(pCorner));
    const HWND hWnd = m_pEdit->GetSafeHwnd();
    EXPECT_EQ(BarRectBesideClient(hWnd, false), ScreenRectOf(pVert));
    EXPECT_EQ(BarRectBesideClient(hWnd, true), ScreenRectOf(pHorz));

    // Size.
    m_pEdit->MoveWindow(30, 40, 300, 150);
    EXPECT_EQ(BarRectBesideClient(hWnd, false), ScreenRectOf(pVert));
    EXPECT_EQ(BarRectBesideClient(hWnd, true), ScreenRectOf(pHorz));
    // Enable.
    m_pEdit->EnableWindow(FALSE);
    EXPECT_FALSE(pVert->IsWindowEnabled());
    m_pEdit->EnableWindow(TRUE);
    EXPECT_TRUE(pVert->IsWindowEnabled());
    // The themed bar mirrors the edit's own scroll state.
    CScrollBar* pBar = m_pEdit->GetNcsbScrollBar(false);
    ASSERT_NE(nullptr, pBar);
    m_pEdit->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(::GetScrollPos(hWnd, SB_VERT), pBar->GetScrollPos());
    EXPECT_LT(0, pBar->GetScrollPos());
    // Show.
    m_pEdit->ShowWindow(SW_HIDE);
    EXPECT_FALSE(IsShown(pVert));
    EXPECT_FALSE(IsShown(pHorz));
    EXPECT_FALSE(IsShown(pCorner));
    ShowEdit();
    EXPECT_TRUE(IsShown(pVert));
    // Removing WS_VSCROLL hides the vertical bar and the corner at the next
    // size message.
    m_pEdit->ModifyStyle(WS_VSCROLL, 0);
    m_pEdit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_FALSE(IsShown(pVert));
    EXPECT_FALSE(IsShown(pCorner));
    EXPECT_TRUE(IsShown(pHorz));
    // The containers go with the edit.
    const HWND hWndVert = pVert->GetSafeHwnd();
    m_pEdit->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hWndVert));
}

TEST_F(NcsbEditTest, WithoutScrollStylesEveryContainerStaysHidden)
{
    CreateEdit(0, ManyLines(30));
    ShowEdit();
    for (int nKind : {CNcsbEdit::NCSB_KIND_HORZ, CNcsbEdit::NCSB_KIND_VERT, CNcsbEdit::NCSB_KIND_CORNER})
    {
        SCOPED_TRACE(nKind);
        CWnd* pContainer = Container(nKind);
        ASSERT_NE(nullptr, pContainer);
        EXPECT_FALSE(IsShown(pContainer));
    }
}

TEST_F(NcsbEditTest, ARangeNoLargerThanThePageDisablesTheBar)
{
    struct Case
    {
        int nLines;
        bool bEnabled;
    } const kCases[] = {{1, false}, {40, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.nLines);
        CreateEdit(WS_VSCROLL, ManyLines(c.nLines));
        ShowEdit();
        CWnd* pVert = Container(CNcsbEdit::NCSB_KIND_VERT);
        ASSERT_NE(nullptr, pVert);
        EXPECT_TRUE(IsShown(pVert));
        EXPECT_TRUE(pVert->IsWindowEnabled());
        CScrollBar* pBar = m_pEdit->GetNcsbScrollBar(false);
        ASSERT_NE(nullptr, pBar);
        EXPECT_EQ(c.bEnabled, pBar->IsWindowEnabled() != FALSE);
        m_pEdit->DestroyWindow();
    }
}

TEST_F(NcsbEditTest, RepeatedMouseMovesReachTheEditOnce)
{
    CreateEdit(WS_VSCROLL, ManyLines(5));
    ShowEdit();
    const int nBefore = m_pEdit->m_nMouseMoves;
    m_pEdit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 12));
    m_pEdit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 12));
    m_pEdit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 12));
    EXPECT_EQ(nBefore + 1, m_pEdit->m_nMouseMoves);
    m_pEdit->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(11, 12));
    EXPECT_EQ(nBefore + 2, m_pEdit->m_nMouseMoves);
}

TEST_F(NcsbEditTest, OwnMarginsMakeAndFillTheNonClientRing)
{
    struct Case
    {
        RECT rcMargins;
        COLORREF clrFrame;
    } const kCases[] = {
        {{0, 0, 0, 0}, static_cast<COLORREF>(-1)},
        {{3, 4, 5, 6}, RGB(255, 0, 0)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.rcMargins.left);
        CreateEdit(WS_VSCROLL, ManyLines(20), &c.rcMargins, c.clrFrame);
        m_pEdit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        ShowEdit();
        CRect rcWindow, rcClient;
        m_pEdit->GetWindowRect(&rcWindow);
        m_pEdit->GetClientRect(&rcClient);
        m_pEdit->ClientToScreen(&rcClient);
        // The non-client area is the margins and the bar's room, nothing else.
        EXPECT_EQ(rcWindow.left + c.rcMargins.left, rcClient.left);
        EXPECT_EQ(rcWindow.top + c.rcMargins.top, rcClient.top);
        EXPECT_EQ(rcWindow.right - c.rcMargins.right - ::GetSystemMetrics(SM_CXVSCROLL), rcClient.right);
        EXPECT_EQ(rcWindow.bottom - c.rcMargins.bottom, rcClient.bottom);
        CWnd* pVert = Container(CNcsbEdit::NCSB_KIND_VERT);
        ASSERT_NE(nullptr, pVert);
        EXPECT_EQ(SystemBarRect(m_pEdit->GetSafeHwnd(), OBJID_VSCROLL), ScreenRectOf(pVert));
        if (c.clrFrame != static_cast<COLORREF>(-1))
        {
            // The ring is painted in the colour (read from the parent's
            // screen area, where the edit's frame shows).
            test_support::PixelCapture capture;
            ASSERT_TRUE(capture.CaptureWindow(m_pEdit->GetSafeHwnd(), false));
            EXPECT_EQ(c.clrFrame, capture.GetPixel(1, rcWindow.Height() / 2));
            EXPECT_EQ(c.clrFrame, capture.GetPixel(rcWindow.Width() / 2, 1));
            EXPECT_EQ(c.clrFrame, capture.GetPixel(rcWindow.Width() / 2, rcWindow.Height() - 2));
        }
        m_pEdit->DestroyWindow();
    }
}

} // namespace
