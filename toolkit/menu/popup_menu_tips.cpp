// CExtPopupMenuWnd: the menu's own tip window, the tips of items under the
// mouse and of the tear-off caption, and the tip texts of items.
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

namespace {

// The tear-off caption's tip text.
const UINT kTearOffTipId = 30402;
// Fallback for ShowTearOffCaptionTip when the string resource cannot be loaded or is empty.
const char kTearOffTipDefault[] = "Drag to make this menu float";

// The platform's prompt strings of the system commands, by command.
struct SystemCommandPrompt
{
    UINT nCmdID;
    UINT nStringId;
};
const SystemCommandPrompt kSystemCommandPrompts[] = {
    {SC_SIZE, 0xEF00},       {SC_MOVE, 0xEF01},  {SC_MINIMIZE, 0xEF02}, {SC_MAXIMIZE, 0xEF03}, {SC_NEXTWINDOW, 0xEF04},
    {SC_PREVWINDOW, 0xEF05}, {SC_CLOSE, 0xEF06}, {SC_RESTORE, 0xEF12},  {SC_TASKLIST, 0xEF13},
};

// Tells whether the tip already stands at this target, so callers can skip a second Show. The
// rectangle compared is the target the tip was shown for, in screen coordinates, not the tip's own
// window. A tip still waiting for its delay is hidden and does not count.
bool IsShownAt(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen)
{
    if (pTip == nullptr || !::IsWindow(pTip->GetSafeHwnd()) || !::IsWindowVisible(pTip->GetSafeHwnd()))
        return false;
    return ::EqualRect(&pTip->GetTargetRect(), &rcScreen) != FALSE;
}

} // namespace

// The first source that applies wins: the item's own tip text, the platform's prompt for a system
// command, then the command's m_sTipStatus. Separators and submenu items give an empty text, which
// ShowItemTip takes as no tip.
void CExtPopupMenuWnd::MENUITEMDATA::GetTipText(CString& sOut) const
{
    sOut.Empty();
    if (IsSeparator() || IsPopup())
        return;
    if (!m_sTipText.IsEmpty())
    {
        sOut = m_sTipText;
        return;
    }
    const CExtCmdItem* pCmd = GetCmd();
    if (pCmd == nullptr)
        return;
    const UINT nCmdID = GetCmdID();
    for (const SystemCommandPrompt& prompt : kSystemCommandPrompts)
    {
        if (prompt.nCmdID != nCmdID)
            continue;
        CString sPrompt;
        if (g_ResourceManager->LoadString(sPrompt, prompt.nStringId) && !sPrompt.IsEmpty())
        {
            // Keeps what precedes the last line feed: "Close the window\nClose" gives "Close the
            // window".
            const int nLineFeed = sPrompt.ReverseFind('\n');
            sOut = nLineFeed >= 0 ? sPrompt.Left(nLineFeed) : sPrompt;
            return;
        }
        // The table lists each command once, so a prompt that fails to load goes straight to the
        // command's own text below.
        break;
    }
    sOut = pCmd->m_sTipStatus;
}

// Creates the tip object on first use. The menu keeps ownership through m_pTipWnd, so callers must
// not delete the result.
CExtPopupMenuTipWnd* CExtPopupMenuWnd::GetTipWnd()
{
    if (m_pTipWnd == nullptr)
        m_pTipWnd = std::make_unique<CExtPopupMenuTipWnd>();
    return m_pTipWnd.get();
}

bool CExtPopupMenuWnd::IsTipVisible()
{
    if (IsCustomizeMode() || m_hWnd == nullptr || !::IsWindow(m_hWnd) || IsRibbonModeMenu() ||
        GetMenuSite().GetActiveMenu() != this)
        return false;
    return m_pTipWnd != nullptr && ::IsWindow(m_pTipWnd->GetSafeHwnd()) && ::IsWindowVisible(m_pTipWnd->GetSafeHwnd());
}

int CExtPopupMenuWnd::GetItemTipStyle() const
{
    return IsRowLayout() ? CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON : CExtPopupMenuTipWnd::__ETS_NONE;
}

// Nothing is repainted when the plain tip has no window, because the function returns before that
// step. The screen tip is hidden in either case.
void CExtPopupMenuWnd::HideTipWindows(bool bRepaint)
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (m_pScreenTipWnd != nullptr && ::IsWindow(m_pScreenTipWnd->GetSafeHwnd()))
        m_pScreenTipWnd->Hide();
    if (m_pTipWnd == nullptr || !::IsWindow(m_pTipWnd->GetSafeHwnd()))
        return;
    // RDW_UPDATENOW paints before the call returns, so the menu is up to date by the time the tip
    // goes away. The repaint is left out while a menu locks the site.
    if (bRepaint && GetMenuSite().GetLockingMenu() == nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    m_pTipWnd->Hide();
}

bool CExtPopupMenuWnd::CanShowMouseTips()
{
    return g_bMenuShowCoolTips && (m_nLayoutFlags & LAYOUT_COVERING) == 0 && m_hWnd != nullptr &&
           GetMenuSite().GetActiveMenu() == this;
}

void CExtPopupMenuWnd::ShowItemTip(int nIndex)
{
    if (!IsIndexValid(nIndex) || !CanShowMouseTips())
        return;
    MENUITEMDATA& item = m_arrItems[nIndex];
    // In a ribbon menu, an item whose submenu window exists or whose edit window is open gets no
    // tip.
    if (IsRibbonModeMenu() && ((item.IsPopup() && item.m_pWndChild->m_hWnd != nullptr) ||
                               (item.m_pInplaceEditWnd != nullptr && item.m_pInplaceEditWnd->GetSafeHwnd() != nullptr)))
        return;
    // A ribbon menu shows the screen tip of an item's node when it has one.
    if (IsRibbonModeMenu() && item.ShowScreenTip(GetScreenTipWnd()))
        return;
    if (GetItemTipStyle() == CExtPopupMenuTipWnd::__ETS_NONE)
    {
        // Item tips of a column menu only hide the tip.
        HideTipWindows(false);
        return;
    }
    CString sTip;
    item.GetTipText(sTip);
    if (sTip.IsEmpty())
        return;
    CRect rcItem;
    GetItemRect(nIndex, rcItem, true);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    CExtPopupMenuTipWnd* pTip = GetTipWnd();
    // The text is compared too, since another item or a changed text can occupy the same
    // rectangle. Skipping Show leaves a matching tip undisturbed.
    if (IsShownAt(pTip, rcItem) && pTip->GetText() == sTip)
        return;
    // Text and style go first because the tip takes its size and shape from them.
    pTip->SetText(sTip);
    pTip->SetTipStyle(GetItemTipStyle());
    pTip->Show(this, rcItem, false, nullptr);
}

void CExtPopupMenuWnd::ShowTearOffCaptionTip()
{
    if (!CanShowMouseTips())
        return;
    CRect rcCaption;
    GetItemRect(IDX_TEAROFF, rcCaption, true);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
    CExtPopupMenuTipWnd* pTip = GetTipWnd();
    // The rectangle alone decides here, unlike in ShowItemTip, which compares the text as well.
    if (IsShownAt(pTip, rcCaption))
        return;
    CString sTip;
    if (!g_ResourceManager->LoadString(sTip, kTearOffTipId) || sTip.IsEmpty())
        sTip = kTearOffTipDefault;
    pTip->SetText(sTip);
    pTip->SetTipStyle(CExtPopupMenuTipWnd::__ETS_INV_RECTANGLE_NO_ICON);
    pTip->Show(this, rcCaption, false, nullptr);
}
