// CExtRibbonBar: construction, the node tree, the window's life, the popup
// host (none), the file button and the two buttons at the bottom of its
// menu, and what the theme asks of the bar.
#include "toolkit/ribbon/ribbon_bar.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_options_dialog.h"
#include "toolkit/ribbon/ribbon_options_page_qatb.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_ribbon.h"

// Ties three lifetimes together: the installed node tree, the bar's window and the skin of the
// frame whose caption the bar can share. The window hooks find the skin and let it go again, and
// installing a tree adds the file button and then lays out frame and bar. WindowProc sorts
// messages between the bar, the frame and the base class, and takes the file menu's queries, which
// go first to the file button and then to the theme or the built-in commands. The skin pointer and
// the file button pointer are the shared state; both can be null, so each user tests them.
IMPLEMENT_DYNCREATE(CExtRibbonBar, CExtRibbonPage)

CExtRibbonBar::CExtRibbonBar() : m_sCaptionSeparator(" - ") {}

CExtRibbonBar::~CExtRibbonBar()
{
    // In a destructor a virtual call reaches this class's own version, so popups are closed while
    // the bar's members still exist.
    CloseOwnPopups();
}

// ---- the node tree -------------------------------------------------------------------

bool CExtRibbonBar::InstallNodeTree(CExtRibbonNode* pRoot)
{
    // Popups go first, before the tree and the buttons they were opened from are exchanged.
    CloseOwnPopups();
    // A search that found nothing when the window was attached is repeated here; a pointer already
    // held is kept.
    if (m_pNcFrameImpl == nullptr)
        FindFrameSkin();
    m_pFileButton = nullptr;
    const bool bAlreadyInstalled = pRoot != nullptr && pRoot == GetInstalledRoot();
    if (!CExtRibbonPage::InstallNodeTree(pRoot))
        return false;
    if (pRoot == nullptr || bAlreadyInstalled)
        return true;
    // Reached only for a new, non-null root. The button has to be in the list before the layout
    // steps below, or they would work without it.
    CreateFileButton();
    ResetLayoutCache();
    RecalcCollapseRange();
    if (m_pNcFrameImpl != nullptr)
        m_pNcFrameImpl->RecalcFrame();
    RecalcLayout();
    return true;
}

// ---- the window's life ---------------------------------------------------------------

void CExtRibbonBar::PreSubclassWindow()
{
    CExtRibbonPage::PreSubclassWindow();
    // MFC has set m_hWnd by the time this hook runs, which the search depends on.
    FindFrameSkin();
}

void CExtRibbonBar::PostNcDestroy()
{
    CloseOwnPopups();
    m_rcCaptionQatb.SetRectEmpty();
    m_rcCaptionText.SetRectEmpty();
    m_nCaptionHeightCache = m_nFrameBorderCache = -1;
    // Disconnects only if the frame still points at this bar; a bridge that belongs to another
    // object stays as it is.
    if (m_pNcFrameImpl != nullptr && m_pNcFrameImpl->m_pBridge == this)
    {
        // The frame takes its caption back.
        m_pNcFrameImpl->m_pBridge = nullptr;
        m_pNcFrameImpl->m_nState &= static_cast<BYTE>(~CExtNcFrameImpl::STATE_BRIDGE_CONNECTED);
        // A frame that is gone or already being destroyed must not be laid out again, so both are
        // ruled out before RecalcFrame.
        const HWND hFrame = m_pNcFrameImpl->HostHwnd();
        if (hFrame != nullptr && ::IsWindow(hFrame) &&
            (m_pNcFrameImpl->m_nLifeState & CExtNcFrameImpl::LIFE_DESTROYING) == 0)
            m_pNcFrameImpl->RecalcFrame();
    }
    m_pNcFrameImpl = nullptr;
    m_nLastCaptionHitTest = -1;
    m_nContextMenuButtonIndex = -1;
    // The base call stays last because PostNcDestroy is where MFC windows may delete themselves;
    // members are touched only before it.
    CExtRibbonPage::PostNcDestroy();
}

// Each call overwrites the cached pointer, with null while the bar has no window. The state bit
// set here is cleared again in PostNcDestroy.
CExtNcFrameImpl* CExtRibbonBar::FindFrameSkin()
{
    m_pNcFrameImpl = GetSafeHwnd() != nullptr ? CExtNcFrameImpl::FindNcFrameImpl(m_hWnd, this) : nullptr;
    if (m_pNcFrameImpl != nullptr)
        m_pNcFrameImpl->m_nState |= CExtNcFrameImpl::STATE_BRIDGE_CONNECTED;
    return m_pNcFrameImpl;
}

LRESULT CExtRibbonBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ExtIsRegisteredMessage(message, g_PaintManager.m_nMsgPaintManagerChanged))
    {
        // Only the last of the queued notices counts.
        MSG msg;
        // The filter takes out just this message for this window. The removed copies need no
        // reading because the paint manager is asked afresh: one notice dispatched with two more
        // queued gives a single update.
        while (::PeekMessageA(&msg, GetSafeHwnd(), message, message, PM_REMOVE))
        {}
        OnPaintManagerChanged(g_PaintManager.GetPM());
        return 0;
    }
    if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery))
        return OnFileMenuButtonQuery(wParam);
    if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation))
        return OnFileMenuButtonInvocation(wParam);
    switch (message)
    {
    case WM_NCHITTEST:
        // With a shared caption the bar answers hit tests itself. It can then receive non-client
        // mouse messages that concern the frame, which the next cases pass on.
        if (IsCaptionIntegrated())
            return OnNcHitTest(CPoint(lParam));
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        if (HWND hFrame = TopLevelFrame(); hFrame != nullptr && IsCaptionIntegrated())
        {
            // A right button released over one of the bar's buttons stays here and goes to the
            // base class. Non-client messages carry screen coordinates, hence the conversion
            // before HitTest.
            if (message == WM_NCRBUTTONUP)
            {
                CPoint point(lParam);
                ScreenToClient(&point);
                if (GetButton(HitTest(point.x, point.y)) != nullptr)
                    break;
            }
            return ::SendMessage(hFrame, message, wParam, lParam);
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    {
        const CPoint point(lParam);
        ForwardCaptionMouse(message, static_cast<UINT>(wParam), point);
        // In customize mode the base class gets the right click. Otherwise it ends here, so
        // default processing never turns the button release into a WM_CONTEXTMENU and no second
        // menu follows.
        if (static_cast<CExtCustomizeSite*>(this)->IsCustomizeMode())
            break;
        if (message == WM_RBUTTONDOWN)
            OnBarRightButtonDown(static_cast<UINT>(wParam), point);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // Forwarding does not consume the message; the base class handles it as well.
        ForwardCaptionMouse(message, static_cast<UINT>(wParam), CPoint(lParam));
        break;
    case WM_MOUSEWHEEL:
    {
        const CPoint point(lParam);
        if (OnTabRowMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), point))
            return 0;
        break;
    }
    case WM_PAINT:
        // Cleared before the path is chosen, so ordinary painting does not inherit the setting
        // from an earlier composited paint.
        SetPaintingOnBlack(false);
        if (IsCaptionIntegrated() && IsCompositedCaption())
        {
            PaintComposited();
            return 0;
        }
        break;
    case WM_THEMECHANGED:
        ResetCaptionCaches();
        break;
    default:
        break;
    }
    return CExtRibbonPage::WindowProc(message, wParam, lParam);
}

void CExtRibbonBar::OnBarRightButtonDown(UINT nFlags, CPoint point)
{
    // The button under the point offers its menu; where it has none (or
    // there is no button) the ribbon's background menu opens.
    const HWND hWndBar = GetSafeHwnd();
    CExtBarButton* pButton = GetButton(HitTest(point.x, point.y));
    if (pButton != nullptr && TrackButtonContextMenu(pButton, nFlags, point))
        return;
    // The handle was saved before the button's menu was tried, so this test does not read the
    // object if the bar was destroyed meanwhile.
    if (::IsWindow(hWndBar))
        TrackRibbonContextMenu(nFlags, point);
}

// ---- the file button -----------------------------------------------------------------

bool CExtRibbonBar::CreateFileButton()
{
    auto* pButton = new CExtRibbonButtonFile(this);
    // Command 0 would make a separator of it; the file button never is one.
    pButton->ModifyStyle(0, CExtBarButton::STYLE_SEPARATOR);
    // A successful insert hands the button to the bar, and m_pFileButton merely refers to it.
    // After a failed insert it is still owned here and must be deleted.
    if (!InsertButton(0, pButton, false))
    {
        delete pButton;
        return false;
    }
    m_pFileButton = pButton;
    return true;
}

bool CExtRibbonBar::QueryFileMenuButton(UINT nKind, CExtCmdIcon* pIcon, CString* pText)
{
    if (nKind != kFileMenuOptions && nKind != kFileMenuExit)
        return false;
    const UINT nResource = nKind == kFileMenuOptions ? kFileMenuOptionsResource : kFileMenuExitResource;
    // Filled only when empty, so a caller can supply its own icon. A failed load leaves it empty
    // and is no error: the function still returns true.
    if (pIcon != nullptr && pIcon->IsEmpty())
    {
        CExtBitmap bitmap;
        // Conversion precedes the colour replacement because only a 32-bit image can hold
        // transparency per pixel.
        if (bitmap.LoadBitmapResource(MAKEINTRESOURCE(nResource)) && bitmap.ConvertTo32Bpp())
        {
            // Magenta is the bitmaps' transparent colour.
            bitmap.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
            pIcon->m_bmpNormal = bitmap;
        }
    }
    if (pText != nullptr && pText->IsEmpty())
    {
        // A missing and an empty string resource are treated alike, so the text is never left
        // empty.
        if (!g_ResourceManager->LoadString(*pText, nResource) || pText->IsEmpty())
            *pText = nKind == kFileMenuOptions ? "Options" : "Exit";
    }
    return true;
}

// The return value is 0 in every case; the answer travels in the query structure, where
// m_bQueryHandled tells the menu whether anyone took the button.
LRESULT CExtRibbonBar::OnFileMenuButtonQuery(WPARAM wParam)
{
    auto* pQuery = reinterpret_cast<CExtPopupMenuWnd::RibbonFileButtonQueryData*>(wParam);
    if (pQuery == nullptr)
        return 0;
    CExtCmdIcon icon;
    CString sText;
    // Other kinds end here unhandled, before the file button is asked. For the two known kinds its
    // hook receives icon and text already filled in and may change them.
    if (!QueryFileMenuButton(pQuery->m_nMenuTrackFlag, &icon, &sText))
        return 0;
    // The file button may answer for itself; otherwise the theme does.
    if (m_pFileButton != nullptr && m_pFileButton->OnQueryFileMenuButton(pQuery->m_nMenuTrackFlag, &icon, &sText))
    {
        pQuery->m_bQueryHandled = true;
        return 0;
    }
    CExtPaintManager::RibbonFileMenuButtonData data;
    data.m_pOwner = pQuery->m_pPopup;
    data.m_pDC = pQuery->m_pDC;
    data.m_rcButton = pQuery->m_rcButton;
    data.m_nWidth = pQuery->m_nMeasuredWidth;
    if (pQuery->m_bHover)
        data.m_nStateFlags |= CExtPaintManager::RibbonFileMenuButtonData::STATE_HOT;
    if (pQuery->m_bPressed)
        data.m_nStateFlags |= CExtPaintManager::RibbonFileMenuButtonData::STATE_PRESSED;
    const int nWidth = g_PaintManager.GetPM()->PaintRibbonFileMenuButton(data, icon.IsEmpty() ? nullptr : &icon,
                                                                         sText.IsEmpty() ? nullptr : sText.GetString());
    // The theme reports through this bit, not through its return value, that it did the work.
    // Without it the query stays unhandled.
    if ((data.m_nStateFlags & CExtPaintManager::RibbonFileMenuButtonData::STATE_HANDLED) != 0)
    {
        // No device context means the menu is only measuring: a returned width of 90 is stored as
        // 90. While painting, the measured width is left alone.
        if (pQuery->m_pDC == nullptr)
            pQuery->m_nMeasuredWidth = nWidth;
        pQuery->m_bQueryHandled = true;
    }
    return 0;
}

bool CExtRibbonBar::InvokeFileMenuButton(UINT nKind)
{
    // The file button can replace either built-in command, or handle further kinds, by returning
    // true.
    if (m_pFileButton != nullptr && m_pFileButton->OnInvokeFileMenuButton(nKind))
        return true;
    if (nKind == kFileMenuOptions)
    {
        ShowOptionsDialog(0);
        return true;
    }
    if (nKind == kFileMenuExit)
    {
        ExitApplication();
        return true;
    }
    return false;
}

LRESULT CExtRibbonBar::OnFileMenuButtonInvocation(WPARAM wParam)
{
    auto* pData = reinterpret_cast<CExtPopupMenuWnd::RibbonFileButtonInvocationData*>(wParam);
    if (pData != nullptr && InvokeFileMenuButton(static_cast<UINT>(pData->m_nButtonKind)))
        pData->m_nBits |= CExtPopupMenuWnd::RibbonFileButtonInvocationData::HANDLED;
    return 0;
}

void CExtRibbonBar::ExitApplication()
{
    CWnd* pParent = GetParent();
    // Only a parent that is not itself a child window is closed; otherwise the call does nothing.
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr || (pParent->GetStyle() & WS_CHILD) != 0)
        return;
    // Takes the same route as the frame's own close command, so its close handling can still
    // refuse. The call is synchronous and the bar may be gone when it returns;
    // InvokeFileMenuButton therefore touches no member afterwards.
    pParent->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CExtRibbonBar::ShowOptionsDialog(UINT nPageId)
{
    if (GetSafeHwnd() == nullptr)
        return;
    CExtRibbonOptionsDialog dialog(nPageId, this, GetTopLevelParent());
    dialog.DoModal();
}

void CExtRibbonBar::AddOptionsPages(CExtRibbonOptionsDialog& dialog)
{
    // Registers a class rather than a page object. A derived bar adds its pages by overriding this
    // and keeps this one by calling the base.
    dialog.AddPageClass(RUNTIME_CLASS(CExtRibbonOptionsPageCustomizeQATB));
}

// ---- what the theme asks ---------------------------------------------------------------

int CExtRibbonBar::GetQuickAccessButtonIndex(const CObject* pButton)
{
    const auto* pBarButton = dynamic_cast<const CExtBarButton*>(pButton);
    // Null and objects that are not bar buttons both fail the cast and give -1.
    return pBarButton != nullptr ? FindQatbButton(pBarButton) : -1;
}

bool CExtRibbonBar::IsFrameSkinActive()
{
    return m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsSkinActive();
}

bool CExtRibbonBar::IsFrameCaptionActive()
{
    // Without a skin the caption counts as active, whereas IsFrameSkinActive answers false in that
    // case.
    return m_pNcFrameImpl == nullptr || m_pNcFrameImpl->IsCaptionActive();
}

CExtCmdIcon* CExtRibbonBar::GetFrameCaptionIcon()
{
    if (m_pNcFrameImpl == nullptr)
        return nullptr;
    // The icon is refilled on each call and stays owned by the bar, so the caller must not delete
    // it.
    m_pNcFrameImpl->GetCaptionIcon(m_iconFrameCaption);
    return &m_iconFrameCaption;
}

int CExtRibbonBar::GetCaptionBandHeight(int& nExtra)
{
    int nBorder = 0;
    const int nHeight = GetCaptionHeight(nBorder);
    // The theme places the tab row at band + tab row + (band + extra) under
    // a skinned caption that is not composited; here the caption band is the
    // first one caption height of the client area, so the extra takes the
    // second band back.
    nExtra = IsCaptionIntegrated() && !IsCompositedCaption() ? -nHeight : nBorder;
    return nHeight;
}

CObject* CExtRibbonBar::GetTopButtonAt(int nIndex)
{
    // Indexes the bar's whole button list, matching GetTopButtonCount, which returns the count of
    // that same list.
    return GetButton(nIndex);
}
