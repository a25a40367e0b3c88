// CExtNcFrameImpl: the caption layout, the caption icon, the one off-screen
// paint pass of the non-client area through the theme, and the tips of the
// caption buttons.
#include "toolkit/frame/memory_dc.h"
#include "toolkit/frame/nc_frame_impl.h"

#include "framework/framework_ids.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/paint_manager.h"

#include <commctrl.h>

#include <algorithm>

// Clears the stored layout first, so that an early return of RecalcCaptionLayout leaves empty
// rectangles and not those of an earlier caption.
void CExtNcFrameImpl::EmptyCaptionLayout()
{
    for (RECT* pRect : {&m_rcCaptionIcon, &m_rcCaptionText, &m_rcButtonHelp, &m_rcButtonClose,
                        &m_rcButtonMaximizeRestore, &m_rcButtonMinimize})
        ::SetRectEmpty(pRect);
}

// Destroys the owned handle; the next CaptionIconHandle call makes a new one. The image in
// m_iconCaption stays, so a changed window icon shows only once that is emptied as well.
void CExtNcFrameImpl::ResetCaptionIconHandle()
{
    if (m_hCaptionIconHandle != nullptr)
        ::DestroyIcon(m_hCaptionIconHandle);
    m_hCaptionIconHandle = nullptr;
}

// The handle is made on first use and kept, so a paint does not convert the icon again. The skin
// owns it and the caller must not destroy it. Without an icon the result is nullptr, and the
// search runs again at the next call.
HICON CExtNcFrameImpl::CaptionIconHandle()
{
    if (m_hCaptionIconHandle == nullptr)
    {
        CExtCmdIcon icon;
        GetCaptionIcon(icon);
        if (!icon.IsEmpty())
            m_hCaptionIconHandle = icon.CreateHICON();
    }
    return m_hCaptionIconHandle;
}

// Answers from m_iconCaption while that holds an image; otherwise it searches the host and stores
// what it finds there. The result stays empty when there is no host or no icon.
void CExtNcFrameImpl::GetCaptionIcon(CExtCmdIcon& icon)
{
    icon.Empty();
    if (!m_iconCaption.IsEmpty())
    {
        icon = m_iconCaption;
        return;
    }
    if (!HostExists())
        return;
    const HWND hWnd = HostHwnd();
    // The window's own icons go before those of its class, and in each pair the small one before
    // the big one, as the caption image is 16 by 16.
    HICON hIcon = reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCLP_HICON));
    // Nothing is stored on failure, so a later call searches again.
    if (hIcon == nullptr || !icon.AssignFromHICON(hIcon, true))
        return;
    // A 32 by 32 icon found through ICON_BIG is scaled to 16 by 16 here, before it is stored, so
    // the scaling is done once.
    const CSize size = icon.GetSize();
    if (size.cx != 16 || size.cy != 16)
        icon.AssignScaled(CSize(16, 16));
    m_iconCaption = icon;
}

// Takes the rectangles from the theme and then lets the bridge replace those of the buttons.
// PaintNcArea runs it at each paint that has a host and a theme, so the stored layout follows the
// window's present text and size.
void CExtNcFrameImpl::RecalcCaptionLayout()
{
    EmptyCaptionLayout();
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr || !HostExists())
        return;
    CString strText;
    HostWnd()->GetWindowText(strText);
    // The stored limits are passed only once a WM_GETMINMAXINFO has filled them; before that the
    // theme gets nullptr, not unset numbers.
    pPM->NcFrameLayoutCaption(CaptionIconHandle(), strText, 4, m_rcCaptionIcon, m_rcCaptionText, m_rcButtonHelp,
                              m_rcButtonMinimize, m_rcButtonMaximizeRestore, m_rcButtonClose, HostWnd(),
                              m_bMinMaxStored ? &m_mmiStored : nullptr);
    if (m_pBridge != nullptr)
    {
        // The answers can be ignored: each rectangle already holds the theme's value, and a bridge
        // that answers false leaves the skin's own in force.
        m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(SC_CLOSE, m_rcButtonClose);
        m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(SC_MAXIMIZE, m_rcButtonMaximizeRestore);
        m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(SC_MINIMIZE, m_rcButtonMinimize);
        m_pBridge->NcFrameImplBridge_GetNcSysButtonRect(SC_CONTEXTHELP, m_rcButtonHelp);
    }
}

// Paints the whole skin in window coordinates with one NcFramePaint call, either for the host's
// frame or, with bForBridge, into the DC of the caption bridge. Only the frame's paint leaves out
// the client area; the bridge lies inside it and needs those pixels.
void CExtNcFrameImpl::PaintNcArea(CDC* pDC, bool bForBridge)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pDC == nullptr || pPM == nullptr || !HostExists())
        return;
    const HWND hWnd = HostHwnd();
    CWnd* pHost = HostWnd();
    const bool bActive = IsCaptionActive();
    const HWND hWndBridge = BridgeHwnd();
    const bool bBridgeCaption = hWndBridge != nullptr && m_pBridge->NcFrameImplBridge_OnQueryCaptionShowsInBridge();
    const int nBridgeCaption = bBridgeCaption ? pPM->NcFrameGetCaptionHeight(true, pHost) : 0;

    CRect rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // The order counts: rcClient needs the window's screen origin, which the next line sets to
    // zero. A window at (100, 50) with its client area at (108, 80) gives a client origin of (8,
    // 30).
    rcClient.OffsetRect(-rcWnd.TopLeft());
    rcWnd.OffsetRect(-rcWnd.TopLeft());
    CRect rcClientNoCaption(rcClient);
    // The bridge's caption band counts as frame although it lies in the client area. With a client
    // top of 30 and a caption height of 22 the excluded part starts at 52, so rows 30 to 51 are
    // painted.
    rcClientNoCaption.top += nBridgeCaption;

    // The rectangles count from the window's left edge, so a mirrored DC is switched to
    // left-to-right for the paint. Both ways out below put the old layout back.
    const DWORD dwOldLayout = ::GetLayout(pDC->GetSafeHdc());
    ::SetLayout(pDC->GetSafeHdc(), 0);
    // The bridge's caption part is painted below, over this paint, by the
    // bridge itself (a window DC does not leave the children out): the
    // bridge need not repaint it in its own window first.
    if (!bForBridge)
        pDC->ExcludeClipRect(&rcClientNoCaption);
    // A frame that shows nothing (a hidden window's) is laid out, not painted.
    RECT rcShown;
    if (::GetClipBox(pDC->GetSafeHdc(), &rcShown) == NULLREGION)
    {
        // The layout is stored state that is read outside the paint too, so it is refreshed even
        // when no pixel shows.
        RecalcCaptionLayout();
        ::SetLayout(pDC->GetSafeHdc(), dwOldLayout);
        return;
    }
    {
        // The surface covers only what the target shows (a bridge asks for
        // its band alone), but always from the window's top edge down: a
        // skin piece stretched smoothly into a surface that cuts it at its
        // top gets its rows shifted, while cuts at the other sides are exact.
        CRect rcSurface(rcWnd);
        // For a window of 800 by 600 and a clip box from (8, 30) to (792, 52), the surface runs
        // from (8, 0) to (792, 52).
        rcSurface.left = std::max(rcWnd.left, rcShown.left);
        rcSurface.right = std::min(rcWnd.right, rcShown.right);
        rcSurface.bottom = std::min(rcWnd.bottom, rcShown.bottom);
        // A clip box wholly outside the window leaves no area in common; the surface is then the
        // whole window.
        if (rcSurface.IsRectEmpty())
            rcSurface = rcWnd;
        // The inner block ends the life of dc before the target's old layout is restored below.
        CExtMemoryDC dc(pDC, &rcSurface, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        // The surface leaves out what the target leaves out: where the
        // client area covers the skin's middle part, that part is not
        // stretched at all (a smoothed stretch over a large client area
        // costs more than the rest of the paint together).
        if (!bForBridge)
            dc.ExcludeClipRect(&rcClientNoCaption);
        // This must come before the icon and text rectangles are copied and the button rectangles
        // are handed to the theme, or they would show the caption of the last layout.
        RecalcCaptionLayout();
        const bool bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
        const bool bZoomed = ::IsZoomed(hWnd) != FALSE;
        const int nStateClose = CaptionButtonState(SC_CLOSE);
        const int nStateMaximize = CaptionButtonState(SC_MAXIMIZE);
        const int nStateMinimize = CaptionButtonState(SC_MINIMIZE);
        const int nStateHelp = CaptionButtonState(SC_CONTEXTHELP);

        bool bShowIcon = true, bSkinDrawsText = true;
        UINT nTextFlags = DT_SINGLELINE | DT_VCENTER;
        // The bridge adjusts copies, so its changes last for this paint and the stored layout is
        // untouched.
        CRect rcIcon(m_rcCaptionIcon), rcText(m_rcCaptionText);
        if (m_pBridge != nullptr)
        {
            bShowIcon = m_pBridge->NcFrameImplBridge_OnQueryCaptionIconRect(rcIcon);
            bSkinDrawsText = m_pBridge->NcFrameImplBridge_OnQueryCaptionTextRect(rcText, nTextFlags);
        }
        const HICON hIcon = bShowIcon ? CaptionIconHandle() : nullptr;
        CString strText;
        pHost->GetWindowText(strText);
        // When the bridge draws the text, the theme is not given the window's title, which would
        // otherwise appear twice. The bridge adds it further down, on top of the finished skin.
        pPM->NcFramePaint(dc, hIcon, bSkinDrawsText ? static_cast<LPCTSTR>(strText) : "", nTextFlags, rcWnd, rcClient,
                          rcIcon, rcText, m_rcButtonHelp, m_rcButtonMinimize, m_rcButtonMaximizeRestore,
                          m_rcButtonClose, bActive, bEnabled, bZoomed, nStateHelp, nStateMinimize, nStateMaximize,
                          nStateClose, pHost, 0);
        if (m_pBridge != nullptr)
        {
            // A bridge that asked for the paint itself gets the plain skin without its own
            // over-paint. The caption text below is drawn in both cases.
            if (!bForBridge)
                m_pBridge->NcFrameImplBridge_OnOverPaint(dc, rcWnd, rcClient);
            if (!bSkinDrawsText)
                m_pBridge->NcFrameImplBridge_OnDrawCaptionText(dc, strText, rcText);
        }
    }
    ::SetLayout(pDC->GetSafeHdc(), dwOldLayout);
}

// ---------------------------------------------------------------------------
// Caption-button tips

LPCTSTR CExtNcFrameImpl::CaptionButtonTipText(UINT nSC)
{
    if (!HostExists())
        return nullptr;
    // An empty close rectangle is taken as the sign that no layout has been made yet.
    if (::IsRectEmpty(&m_rcButtonClose))
        RecalcCaptionLayout();
    const HWND hWnd = HostHwnd();
    CString* pText = nullptr;
    UINT nMenuCmd = nSC;
    UINT nString = 0;
    LPCTSTR lpszDefault = nullptr;
    switch (nSC)
    {
    case SC_MINIMIZE:
        // The button restores a minimized window, so the text follows the window's state at the
        // time of the call. The restore text is shared with the maximize button.
        if (::IsIconic(hWnd))
            pText = &m_strTipRestore, nMenuCmd = SC_RESTORE, nString = AFX_IDS_SCRESTORE, lpszDefault = "Restore";
        else
            pText = &m_strTipMinimize, nString = AFX_IDS_SCMINIMIZE, lpszDefault = "Minimize";
        break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        if (::IsZoomed(hWnd))
            pText = &m_strTipRestore, nMenuCmd = SC_RESTORE, nString = AFX_IDS_SCRESTORE, lpszDefault = "Restore";
        else
            pText = &m_strTipMaximize, nMenuCmd = SC_MAXIMIZE, nString = AFX_IDS_SCMAXIMIZE, lpszDefault = "Maximize";
        break;
    case SC_CLOSE:
        pText = &m_strTipClose, nString = AFX_IDS_SCCLOSE, lpszDefault = "Close";
        break;
    case SC_CONTEXTHELP:
        // Help has no string resource here: nString stays 0, and the text comes from the system
        // menu or the default word.
        pText = &m_strTipHelp, lpszDefault = "Help";
        break;
    default:
        return nullptr;
    }
    // The lookup runs once for each text; later calls return the stored string.
    if (pText->IsEmpty())
    {
        // The window command's text in the program's language, as the other
        // toolkit texts (the tip after a line break, where it has one); then
        // the system menu's item, then the English word.
        CString strText;
        if (nString != 0 && g_ResourceManager->LoadString(strText, nString))
        {
            // "Close the window\nClose" gives "Close". A break at the very end leaves nothing,
            // which sends the search on to the system menu.
            const int nBreak = strText.Find('\n');
            if (nBreak >= 0)
                strText = strText.Mid(nBreak + 1);
        }
        if (strText.IsEmpty())
        {
            HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
            if (hMenu != nullptr)
            {
                char szText[256] = {};
                if (::GetMenuStringA(hMenu, nMenuCmd, szText, static_cast<int>(sizeof(szText)), MF_BYCOMMAND) > 0)
                    strText = szText;
            }
            // The shortcut after the tab and the mnemonic mark do not belong in a tip:
            // "&Close\tAlt+F4" becomes "Close".
            const int nTab = strText.Find('\t');
            if (nTab >= 0)
                strText = strText.Left(nTab);
            strText.Remove('&');
        }
        *pText = strText.IsEmpty() ? CString(lpszDefault) : strText;
    }
    // The pointer leads into a member string, so it holds only until that string changes or the
    // skin is destroyed.
    return *pText;
}

// Offers the tip to the popup services first and falls back on the skin's own control, which is
// made on first need and then used again.
void CExtNcFrameImpl::ShowCaptionTip(UINT nSC)
{
    LPCTSTR lpszText = CaptionButtonTipText(nSC);
    if (lpszText == nullptr || !HostExists())
        return;
    const HWND hWnd = HostHwnd();
    RECT rcButton;
    CaptionButtonRect(rcButton, nSC);
    // The button's rectangle is in window coordinates, while both the services and the control
    // take screen coordinates.
    CRect rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    ::OffsetRect(&rcButton, rcWnd.left, rcWnd.top);
    if (CExtServices::Get<CExtNcFramePopupServices>().ShowCaptionTip(hWnd, lpszText, rcButton))
        return;
    // The control is owned by the host window and is destroyed with it, so the stored handle can
    // be stale; a new control is made then.
    if (m_hWndTip == nullptr || !::IsWindow(m_hWndTip))
    {
        m_hWndTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                      0, 0, 0, 0, hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (m_hWndTip == nullptr)
            return;
        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        // A tracked tool shows only on TTM_TRACKACTIVATE, and an absolute one exactly at the given
        // point. The window and uId 1 together identify the tool, so the later messages must
        // repeat both.
        ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti.hwnd = hWnd;
        ti.uId = 1;
        ti.lpszText = const_cast<LPSTR>("");
        ::SendMessageA(m_hWndTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    // Text and position are set before the activation, so the tip does not first appear with the
    // last button's text or place. A button ending at 80 gets its tip at 82.
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hWnd;
    ti.uId = 1;
    ti.lpszText = const_cast<LPSTR>(lpszText);
    ::SendMessageA(m_hWndTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageA(m_hWndTip, TTM_TRACKPOSITION, 0, MAKELPARAM(rcButton.left, rcButton.bottom + 2));
    ::SendMessageA(m_hWndTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

// Hides the tip of the services and that of the own control alike, since services installed later
// do not remove a control made before.
void CExtNcFrameImpl::HideCaptionTip(bool bDestroy)
{
    const HWND hWnd = HostHwnd();
    if (hWnd != nullptr)
        CExtServices::Get<CExtNcFramePopupServices>().HideCaptionTip(hWnd, bDestroy);
    if (m_hWndTip == nullptr)
        return;
    if (!::IsWindow(m_hWndTip))
    {
        m_hWndTip = nullptr;
        return;
    }
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hWnd;
    ti.uId = 1;
    ::SendMessageA(m_hWndTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
    // Without bDestroy the hidden control stays for the next ShowCaptionTip.
    if (bDestroy)
    {
        ::DestroyWindow(m_hWndTip);
        m_hWndTip = nullptr;
    }
}
