/*
 * Places, shows, hovers, paints and clicks the small buttons in a docking bar's caption, and fills
 * in their tooltips. The base class derives geometry and state from the bar, which may be docked,
 * floating in a mini frame or slid out of an auto-hide area; the Close, Auto Hide and Options
 * classes refine visibility, glyph and hit code on top of it. The bar's OnNcButton hooks are asked
 * first, and a hook that returns true replaces the built-in behaviour. Button rectangles are
 * relative to the window's top left corner, and Reposition has to set them before painting or hit
 * testing can find a button.
 */
#include "toolkit/docking/bars/bar_nc_area_button.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_area.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_toolbar_services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExtBarNcAreaButton, CObject)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonClose, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonAutoHide, CExtBarNcAreaButton)
IMPLEMENT_DYNCREATE(CExtBarNcAreaButtonMenu, CExtBarNcAreaButton)

namespace {

// GetKeyState is negative while a key is down. A button looks pushed only while the left mouse
// button is held without the middle or right one.
bool IsLeftButtonOnlyDown()
{
    return ::GetKeyState(VK_LBUTTON) < 0 && ::GetKeyState(VK_MBUTTON) >= 0 && ::GetKeyState(VK_RBUTTON) >= 0;
}

// The button's own hit: the code of the Close, Auto Hide and Options
// buttons.
UINT ButtonHit(UINT nBaseHit)
{
    // The base UpdateHover answers HTCLIENT for a miss and HTNOWHERE for a hit; this turns the
    // latter into the toolkit's own button code.
    return nBaseHit == HTCLIENT ? HTCLIENT : CExtBarNcAreaButton::HT_BUTTON;
}

} // namespace

// ---------------------------------------------------------------------------
// CExtBarNcAreaButton

CExtBarNcAreaButton::CExtBarNcAreaButton(CExtControlBar* pBar)
    : m_pBar(pBar), m_rc(0, 0, 0, 0), m_bHover(false), m_bPushed(false), m_bDisabled(false), m_bPaintingInMenu(false)
{}

CExtBarNcAreaButton::~CExtBarNcAreaButton() {}

CObject* CExtBarNcAreaButton::GetBarOrNull()
{
    return m_pBar;
}

// Each output pointer may be null, and the outputs are reset first so that a failure leaves them
// empty. False means the bar has no window, or it floats in a frame that does not hold it. True
// does not promise a caption: a docked bar that shows none leaves the rectangle empty and *pbShown
// false, so callers test those too.
bool CExtBarNcAreaButton::GetBarNcAreaRects(CRect* pRcCaption, CRect* pRcWnd, bool* pbOnTop, bool* pbShown) const
{
    if (pRcCaption != nullptr)
        pRcCaption->SetRectEmpty();
    if (pRcWnd != nullptr)
        pRcWnd->SetRectEmpty();
    if (pbOnTop != nullptr)
        *pbOnTop = false;
    if (pbShown != nullptr)
        *pbShown = false;
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return false;
    // A floating bar's caption is its floating frame's: the toolkit's mini
    // frame holding it has one.
    if (m_pBar->IsFloating())
    {
        CExtMiniDockFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_pBar->GetParentFrame());
        // The frame's caption is used only when the frame names this very bar as its floating one;
        // otherwise the caption is not this button's to sit in.
        if (pMiniFrame == nullptr || pMiniFrame->FindFloatingBarImpl(false) != m_pBar)
            return false;
        CRect rcFrame;
        pMiniFrame->GetWindowRect(&rcFrame);
        // Only the size is kept: a frame at (200,100)-(500,400) gives (0,0,300,300).
        if (pRcWnd != nullptr)
            pRcWnd->SetRect(0, 0, rcFrame.Width(), rcFrame.Height());
        if (pRcCaption != nullptr)
            *pRcCaption = pMiniFrame->m_rcFrameCaption;
        if (pbOnTop != nullptr)
            *pbOnTop = true;
        if (pbShown != nullptr)
            *pbShown = true;
        return true;
    }
    CRect rcWnd;
    m_pBar->GetWindowRect(&rcWnd);
    // A bar slid out of its auto-hide area: its caption is the slider's
    // (the slider keeps the bar's caption rectangle on its own).
    CExtDynAutoHideSlider* pSlider = FindAutoHideSlider();
    if (pSlider != nullptr && pSlider->GetShownBar() == m_pBar)
        pSlider->GetWindowRect(&rcWnd);
    if (pRcWnd != nullptr)
        pRcWnd->SetRect(0, 0, rcWnd.Width(), rcWnd.Height());
    bool bOnTop = false, bShown = false;
    if (m_pBar->IsCaptionVisible(&bOnTop, &bShown))
    {
        if (pRcCaption != nullptr)
            *pRcCaption = m_pBar->GetCaptionRect();
        if (pbOnTop != nullptr)
            *pbOnTop = bOnTop;
        if (pbShown != nullptr)
            *pbShown = bShown;
    }
    return true;
}

// Gives nullptr unless the bar is in auto-hide mode and its dock bar has an area with a slider.
// The slider found may be showing a different bar, so callers compare GetShownBar with m_pBar.
CExtDynAutoHideSlider* CExtBarNcAreaButton::FindAutoHideSlider() const
{
    if (m_pBar == nullptr || !m_pBar->AutoHideModeGet() || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtDockBar* pDockBar = m_pBar->GetExtDockBar();
    CExtDynAutoHideArea* pArea = pDockBar != nullptr ? pDockBar->GetAutoHideArea() : nullptr;
    return pArea != nullptr ? pArea->GetSlider() : nullptr;
}

// The return value says only that the bar is in auto-hide mode with a slider at hand; whether the
// bar is slid out right now comes through pbShown. Active implies shown, so a focused slider that
// holds another bar does not make this one active.
bool CExtBarNcAreaButton::IsInAutoHideSlider(bool* pbShown, bool* pbActive) const
{
    if (pbShown != nullptr)
        *pbShown = false;
    if (pbActive != nullptr)
        *pbActive = false;
    CExtDynAutoHideSlider* pSlider = FindAutoHideSlider();
    if (pSlider == nullptr)
        return false;
    const bool bShown = pSlider->GetShownBar() == m_pBar && pSlider->IsWindowVisible();
    if (pbShown != nullptr)
        *pbShown = bShown;
    if (pbActive != nullptr)
        *pbActive = bShown && (pSlider->m_nState & CExtDynAutoHideSlider::STATE_FOCUSED) != 0;
    return true;
}

bool CExtBarNcAreaButton::IsBarFloating() const
{
    return m_pBar != nullptr && m_pBar->IsFloating();
}

bool CExtBarNcAreaButton::IsBarVisible() const
{
    // This reads the bar's own style bit, so a hidden parent window does not make the bar count as
    // hidden.
    return m_pBar != nullptr && m_pBar->GetSafeHwnd() != nullptr && (m_pBar->GetStyle() & WS_VISIBLE) != 0;
}

bool CExtBarNcAreaButton::IsBarActive() const
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return false;
    // A floating bar counts as active while the keyboard focus is on its frame or on a window
    // inside it; a docked one answers for itself.
    if (IsBarFloating())
    {
        CFrameWnd* pFrame = m_pBar->GetParentFrame();
        HWND hFocus = ::GetFocus();
        return pFrame != nullptr && hFocus != nullptr &&
               (hFocus == pFrame->m_hWnd || ::IsChild(pFrame->m_hWnd, hFocus));
    }
    return m_pBar->IsCaptionActive();
}

bool CExtBarNcAreaButton::IsBarFixedSize() const
{
    return m_pBar != nullptr && (m_pBar->IsFixedSize() || m_pBar->IsFixedSizeForLayout());
}

// Buttons are placed in a chain, each against the previous visible one, so pPrevVisible must
// already have its rectangle for this layout. If the hook takes over or there is no caption, m_rc
// is left as it was.
void CExtBarNcAreaButton::Reposition(CExtBarNcAreaButton* pPrevVisible)
{
    if (m_pBar == nullptr || m_pBar->OnNcButtonReposition(this, pPrevVisible))
        return;
    CRect rcCaption;
    bool bOnTop = false;
    if (!GetBarNcAreaRects(&rcCaption, nullptr, &bOnTop) || rcCaption.IsRectEmpty())
        return;
    if (bOnTop)
    {
        RECT rcTheme = {0, 0, 0, 0};
        // The theme gets the first say; the fixed margins below are used only when it declines.
        CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
        if (pPM->GetBarNcButtonRect(rcTheme, rcCaption, this, pPrevVisible, m_pBar))
        {
            m_rc = rcTheme;
            return;
        }
        // A square at the right end, then leftwards with a gap of 3. For a caption (0,0,200,22)
        // the first button is (182,4,197,19), and the next one is shifted by 182 - 3 - 197 = -18
        // to (164,4,179,19).
        CRect rc = rcCaption;
        rc.top += 4;
        rc.bottom -= 3;
        rc.right -= 3;
        rc.left = rc.right - rc.Height();
        if (pPrevVisible != nullptr)
            rc.OffsetRect(pPrevVisible->GetRect().left - 3 - rc.right, 0);
        m_rc = rc;
        return;
    }
    // In a caption at the side the buttons run downwards. For a caption (0,0,20,200) the first is
    // (3,3,17,17), and the next is moved down by 17 + 3 - 3 = 17 to (3,20,17,34).
    CRect rc = rcCaption;
    rc.DeflateRect(3, 2);
    rc.bottom = rc.top + rc.Width();
    rc.OffsetRect(0, 1);
    if (pPrevVisible != nullptr)
        rc.OffsetRect(0, pPrevVisible->GetRect().bottom + 3 - rc.top);
    m_rc = rc;
}

// There are two ways to be visible: the bar's window is visible and shows a non-empty caption, or
// the window is hidden but the bar is slid out in its auto-hide slider. The derived classes narrow
// this result with their own conditions.
bool CExtBarNcAreaButton::IsVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    if (m_pBar->OnNcButtonQueryVisible(const_cast<CExtBarNcAreaButton*>(this), bVisible))
        return bVisible;
    if (IsBarVisible())
    {
        CRect rcCaption;
        bool bShown = false;
        return GetBarNcAreaRects(&rcCaption, nullptr, nullptr, &bShown) && bShown && !rcCaption.IsRectEmpty();
    }
    bool bShown = false;
    return IsInAutoHideSlider(&bShown) && bShown;
}

// The base button has no glyph, so the bar's hook is the only thing that can paint here.
void CExtBarNcAreaButton::Draw(CDC& dc)
{
    if (m_rc.IsRectEmpty() || m_pBar == nullptr || m_pBar->OnNcButtonDraw(this, dc))
        return;
}

UINT CExtBarNcAreaButton::UpdateHover(CPoint ptWnd)
{
    UINT nHit = HTCLIENT;
    if (m_pBar != nullptr && m_pBar->OnNcButtonHover(this, ptWnd, nHit))
        return nHit;
    if (!m_rc.IsRectEmpty() && m_rc.PtInRect(ptWnd))
    {
        m_bHover = true;
        // The pushed state is sampled anew on each call, so dragging off the button releases its
        // look and dragging back with the left button held presses it again.
        m_bPushed = IsLeftButtonOnlyDown();
        return HTNOWHERE;
    }
    m_bHover = false;
    m_bPushed = false;
    return HTCLIENT;
}

HCURSOR CExtBarNcAreaButton::QueryCursor(CPoint ptWnd)
{
    HCURSOR hCursor = nullptr;
    if (m_pBar != nullptr && m_pBar->OnNcButtonQueryCursor(this, ptWnd, hCursor))
        return hCursor;
    return (!m_rc.IsRectEmpty() && m_rc.PtInRect(ptWnd)) ? CExtControlBar::g_hCursorArrow : nullptr;
}

// Returns whether the click fell on the button. OnNcButtonClickDone is called for a miss too,
// provided the bar has a window and its click hook did not take over.
bool CExtBarNcAreaButton::OnClick(CPoint ptWnd)
{
    if (m_pBar == nullptr)
        return false;
    bool bResult = false;
    if (m_pBar->OnNcButtonClickHook(this, ptWnd, bResult))
        return bResult;
    const bool bInside = !m_rc.IsRectEmpty() && m_rc.PtInRect(ptWnd);
    if (bInside)
        ClearState();
    if (m_pBar->GetSafeHwnd() != nullptr)
        m_pBar->OnNcButtonClickDone(this, ptWnd);
    return bInside;
}

INT_PTR CExtBarNcAreaButton::OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI)
{
    INT_PTR nResult = -1;
    if (m_pBar != nullptr && m_pBar->OnNcButtonQueryTip(this, ptWnd, pTI, nResult))
        return nResult;
    return -1;
}

// The painted state is worked out here and passed to the theme as data; m_bHover and m_bPushed
// themselves are not changed.
void CExtBarNcAreaButton::PaintButton(CDC& dc, int nGlyph)
{
    const bool bMenuTracking = CExtPopupMenuWnd::IsAnyMenuTracking();
    bool bActive = false;
    bool bShownInSlider = false, bSliderActive = false;
    // For a bar in auto-hide mode the slider decides the active look, and a bar that is not slid
    // out is painted inactive.
    if (IsInAutoHideSlider(&bShownInSlider, &bSliderActive))
        bActive = bSliderActive;
    else
        bActive = IsBarActive();
    if (IsKindOfClassNamed(m_pBar, ext_class_name::kToolControlBar))
        bActive = false;
    // While a popup menu is being tracked, or when the button is itself painted inside a menu, the
    // highlight is held back even if the mouse is over the button.
    const bool bCanHighlight = !m_bDisabled && !bMenuTracking && !m_bPaintingInMenu;
    CExtPaintManager::NcButtonPaintData data(this, m_rc, nGlyph, m_bHover && bCanHighlight, m_bPushed && bCanHighlight,
                                             !m_bDisabled, !IsBarFixedSize() || m_bPaintingInMenu, bActive,
                                             IsBarFloating());
    g_PaintManager.CurrentPaintManager()->PaintBarNcAreaButton(dc, data);
}

// Fills the record with the button's rectangle and a copy of the text, unless the bar's tip hook
// answers first. The tool id is the bar's control ID, so the buttons of one bar share it.
INT_PTR CExtBarNcAreaButton::FillToolInfo(TOOLINFO* pTI, LPCTSTR lpszText, CPoint ptWnd)
{
    if (m_pBar == nullptr)
        return -1;
    INT_PTR nResult = -1;
    if (m_pBar->OnNcButtonQueryTip(this, ptWnd, pTI, nResult))
        return nResult;
    // In an auto-hide slider without a shared tip window the slider's own
    // tip control shows the text: the record is filled for it, but the
    // answer is no tool of the bar (0).
    const bool bSliderTips = IsInAutoHideSlider() && m_pBar->GetTipWnd() == nullptr;
    if (pTI == nullptr)
        return bSliderTips ? 0 : -1;
    // The rectangle in the client coordinates of the bar.
    CRect rcWnd, rcClient;
    m_pBar->GetWindowRect(&rcWnd);
    m_pBar->GetClientRect(&rcClient);
    m_pBar->ClientToScreen(&rcClient);
    // m_rc counts from the window corner while the record needs client coordinates. With the
    // window at (100,100) and its client area starting at (103,122) the shift is (-3,-22), so a
    // button at (180,4) becomes (177,-18); the negative top is right for a caption above the
    // client area.
    CRect rc = m_rc;
    rc.OffsetRect(rcWnd.left - rcClient.left, rcWnd.top - rcClient.top);
    pTI->rect = rc;
    pTI->uId = static_cast<UINT_PTR>(m_pBar->GetDlgCtrlID());
    pTI->hwnd = m_pBar->m_hWnd;
    const size_t nLength = lpszText != nullptr ? std::strlen(lpszText) : 0;
    // The text must come from malloc because MFC's tooltip code releases lpszText with free(). It
    // must also be a copy, as the string GetTipText passes in dies when that method returns.
    char* pszCopy = static_cast<char*>(::malloc(nLength + 1));
    // Without memory the record falls back to the callback value, which makes the tip control ask
    // for the text later and is not freed.
    if (pszCopy == nullptr)
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    else
    {
        if (nLength != 0)
            std::memcpy(pszCopy, lpszText, nLength);
        pszCopy[nLength] = '\0';
        pTI->lpszText = pszCopy;
    }
    return bSliderTips ? 0 : static_cast<INT_PTR>(pTI->uId);
}

INT_PTR CExtBarNcAreaButton::GetTipText(TOOLINFO* pTI, UINT nStringID, LPCTSTR lpszDefault, CPoint ptWnd)
{
    CString sText;
    // A string that is missing from the resources or empty there falls back to the built-in
    // default text.
    if (!g_ResourceManager->LoadString(sText, nStringID) || sText.IsEmpty())
        sText = lpszDefault;
    return FillToolInfo(pTI, sText, ptWnd);
}

// Shared hover step for the derived buttons. The hook's own answer is returned as it is; only the
// built-in result is translated to the button code.
UINT CExtBarNcAreaButton::UpdateCaptionButtonHover(CPoint ptWnd)
{
    UINT nHit = HTCLIENT;
    if (m_pBar != nullptr && m_pBar->OnNcButtonHover(this, ptWnd, nHit))
        return nHit;
    // The class name is needed in this call: the derived UpdateHover overrides call this method,
    // so a virtual call would recurse without end. The base asks the hook once more, so a hook
    // that declines is called twice per update.
    return ButtonHit(CExtBarNcAreaButton::UpdateHover(ptWnd));
}

// Runs the part of a click the derived buttons share. True means the click is settled and bResult
// is the answer to return; false means it hit the button, and the caller then has to act and call
// OnNcButtonClickDone itself.
bool CExtBarNcAreaButton::SettleCaptionButtonClick(CPoint ptWnd, bool& bResult)
{
    bResult = false;
    if (m_pBar == nullptr)
        return true;
    if (m_pBar->OnNcButtonClickHook(this, ptWnd, bResult))
        return true;
    if (m_rc.IsRectEmpty() || !m_rc.PtInRect(ptWnd))
    {
        if (m_pBar->GetSafeHwnd() != nullptr)
            m_pBar->OnNcButtonClickDone(this, ptWnd);
        bResult = false;
        return true;
    }
    ClearState();
    return false;
}

// ---------------------------------------------------------------------------
// Close

CExtBarNcAreaButtonClose::CExtBarNcAreaButtonClose(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}

bool CExtBarNcAreaButtonClose::IsVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    if (m_pBar->OnNcButtonQueryVisible(const_cast<CExtBarNcAreaButtonClose*>(this), bVisible))
        return bVisible;
    if (!CExtBarNcAreaButton::IsVisible() || !m_pBar->IsCloseEnabled(m_pBar))
        return false;
    // A fixed-size bar gets a Close button only while it floats; a resizable one has it when
    // docked as well.
    return !IsBarFixedSize() || IsBarFloating();
}

void CExtBarNcAreaButtonClose::Draw(CDC& dc)
{
    if (m_rc.IsRectEmpty() || m_pBar == nullptr || m_pBar->OnNcButtonDraw(this, dc))
        return;
    PaintButton(dc, GLYPH);
}

UINT CExtBarNcAreaButtonClose::UpdateHover(CPoint ptWnd)
{
    return UpdateCaptionButtonHover(ptWnd);
}

bool CExtBarNcAreaButtonClose::OnClick(CPoint ptWnd)
{
    bool bResult = false;
    if (SettleCaptionButtonClick(ptWnd, bResult))
        return bResult;
    CExtControlBar* pBar = m_pBar;
    // The handle is saved up front because hiding the bar may destroy its window; the IsWindow
    // test at the end relies on this copy.
    const HWND hWndBar = pBar->m_hWnd;
    if (IsBarFixedSize())
        pBar->ShowBar(false, pBar->IsCloseDelayed());
    else if (pBar->AutoHideModeGet())
    {
        // The bar leaves auto-hide mode before it is hidden, so it is not left closed and still in
        // that mode.
        pBar->AutoHideModeSet(false, true, true);
        pBar->ShowBar(false, false);
    }
    else
    {
        CFrameWnd* pFrame = pBar->GetParentFrame();
        // FWS_SNAPTOBARS makes a mini frame size itself to the bar inside it; dropping the style
        // first stops that while the bar is being hidden.
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            pFrame->ModifyStyle(FWS_SNAPTOBARS, 0);
        pBar->ShowBar(false, pBar->IsCloseDelayed());
    }
    if (::IsWindow(hWndBar))
        pBar->OnNcButtonClickDone(this, ptWnd);
    return true;
}

INT_PTR CExtBarNcAreaButtonClose::OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI)
{
    return GetTipText(pTI, IDS_TIP, "Hide", ptWnd);
}

// ---------------------------------------------------------------------------
// Auto Hide

CExtBarNcAreaButtonAutoHide::CExtBarNcAreaButtonAutoHide(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}

void CExtBarNcAreaButtonAutoHide::Reposition(CExtBarNcAreaButton* pPrevVisible)
{
    // Outside auto-hide mode each new layout starts from a cleared state, so a highlight does not
    // follow the button to its new place.
    if (m_pBar != nullptr && !m_pBar->AutoHideModeGet())
        ClearState();
    CExtBarNcAreaButton::Reposition(pPrevVisible);
}

bool CExtBarNcAreaButtonAutoHide::IsVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    if (m_pBar->OnNcButtonQueryVisible(const_cast<CExtBarNcAreaButtonAutoHide*>(this), bVisible))
        return bVisible;
    // Auto-hiding applies only to a docked, resizable bar, so fixed-size and floating bars are
    // ruled out before the dock bar is looked at.
    if (!CExtBarNcAreaButton::IsVisible() || !m_pBar->IsAutoHideEnabled(m_pBar) || IsBarFixedSize() || IsBarFloating())
        return false;
    CExtDockBar* pDockBar = m_pBar->GetExtDockBar();
    if (pDockBar == nullptr || pDockBar->GetAutoHideArea() == nullptr)
        return false;
    CFrameWnd* pFrame = m_pBar->GetParentFrame();
    // A bar with no parent frame passes; one whose frame is any kind of mini frame does not.
    return pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd));
}

void CExtBarNcAreaButtonAutoHide::Draw(CDC& dc)
{
    if (m_rc.IsRectEmpty() || m_pBar == nullptr || m_pBar->OnNcButtonDraw(this, dc))
        return;
    bool bShown = false;
    // The slider glyph needs both answers: a bar in auto-hide mode that is not slid out at the
    // moment still gets the plain glyph.
    PaintButton(dc, IsInAutoHideSlider(&bShown) && bShown ? GLYPH_SLIDER : GLYPH);
}

UINT CExtBarNcAreaButtonAutoHide::UpdateHover(CPoint ptWnd)
{
    return UpdateCaptionButtonHover(ptWnd);
}

bool CExtBarNcAreaButtonAutoHide::OnClick(CPoint ptWnd)
{
    bool bResult = false;
    if (SettleCaptionButtonClick(ptWnd, bResult))
        return bResult;
    CExtControlBar* pBar = m_pBar;
    // As with Close, the handle is taken before the mode switch so that the check afterwards does
    // not depend on the bar's window surviving it.
    const HWND hWndBar = pBar->m_hWnd;
    // A bar in a tabbed container switches the container (a later docking
    // part); a plain bar switches itself.
    pBar->AutoHideModeSet(!pBar->AutoHideModeGet(), true, false);
    if (::IsWindow(hWndBar))
        pBar->OnNcButtonClickDone(this, ptWnd);
    return true;
}

INT_PTR CExtBarNcAreaButtonAutoHide::OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI)
{
    return GetTipText(pTI, IDS_TIP, "Auto Hide", ptWnd);
}

// ---------------------------------------------------------------------------
// Options

CExtBarNcAreaButtonMenu::CExtBarNcAreaButtonMenu(CExtControlBar* pBar) : CExtBarNcAreaButton(pBar) {}

bool CExtBarNcAreaButtonMenu::IsVisible() const
{
    if (m_pBar == nullptr)
        return false;
    bool bVisible = false;
    if (m_pBar->OnNcButtonQueryVisible(const_cast<CExtBarNcAreaButtonMenu*>(this), bVisible))
        return bVisible;
    // The Options button is limited to fixed-size bars that are floating. Docking such a bar
    // removes the button, and a resizable bar does not get it unless the hook says so.
    return CExtBarNcAreaButton::IsVisible() && m_pBar->IsOptionsButtonEnabled(m_pBar) && IsBarFixedSize() &&
           IsBarFloating();
}

void CExtBarNcAreaButtonMenu::Draw(CDC& dc)
{
    if (m_rc.IsRectEmpty() || m_pBar == nullptr || m_pBar->OnNcButtonDraw(this, dc))
        return;
    // UpdateHover still records hover and push during customize mode, so the state is cleared here
    // to keep the button from being painted highlighted.
    if (m_pBar->IsCustomizeMode())
        ClearState();
    PaintButton(dc, GLYPH);
}

UINT CExtBarNcAreaButtonMenu::UpdateHover(CPoint ptWnd)
{
    UINT nHit = HTCLIENT;
    if (m_pBar != nullptr && m_pBar->OnNcButtonHover(this, ptWnd, nHit))
        return nHit;
    // The base runs before the customize test so that the hover state stays current, but in
    // customize mode the answer is HTCLIENT, and the button is not reported as hit.
    const UINT nBaseHit = CExtBarNcAreaButton::UpdateHover(ptWnd);
    if (m_pBar != nullptr && m_pBar->IsCustomizeMode())
        return HTCLIENT;
    return ButtonHit(nBaseHit);
}

INT_PTR CExtBarNcAreaButtonMenu::OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI)
{
    return GetTipText(pTI, IDS_TIP, "Options", ptWnd);
}
