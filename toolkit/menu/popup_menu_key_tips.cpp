// Key tips of popup menus: in key-tip mode (track flag TPMX_RIBBON_KEYTIPS on
// the menu or a parent) every visible item shows up to two key-tip windows;
// typed characters narrow them down and a completed key tip selects, opens
// or executes its item, or presses a bottom button of a ribbon application
// menu. Also the screen tip of an item built from a command-tree node.
#include "toolkit/menu/popup_menu_key_tips.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

using ext_menu_detail::IsWnd;

namespace {

// The typed character as key tips store it (upper case).
DWORD KeyTipCharOf(char ch)
{
    // CharUpperBuffA works in place, so the character is copied to a buffer first. The cast
    // through unsigned char prevents sign extension: byte 0xC9 becomes 201, not 0xFFFFFFC9, and so
    // compares equal to the masked character in ContinuesWith.
    char sz[2] = {ch, 0};
    ::CharUpperBuffA(sz, 1);
    return static_cast<DWORD>(static_cast<unsigned char>(sz[0]));
}

// Matching relies on this test: a key tip whose window is hidden or not yet made does not react to
// typing.
bool IsShownWnd(const CExtPopupKeyTipWnd* pWnd)
{
    return pWnd != nullptr && IsWnd(pWnd->GetSafeHwnd()) && ::IsWindowVisible(pWnd->GetSafeHwnd());
}

// The record begins with the typed characters and continues with ch.
bool ContinuesWith(const CExtCustomizeCmdKeyTip& record, const CExtCustomizeCmdKeyTip& typed, DWORD dwChar)
{
    // With the record "AB" and "A" typed, nTyped is 1 and the character at index 1 is compared, so
    // B continues it. Once "AB" is typed, 2 >= 2 ends the test, which also keeps GetCharAt within
    // the record.
    const int nTyped = typed.GetCharCount();
    if (nTyped >= record.GetCharCount() || !record.MatchPrefix(typed))
        return false;
    return KeyTipCharOf(static_cast<char>(record.GetCharAt(nTyped) & 0xFF)) == dwChar;
}

// Compares addresses, not contents, so a copy of an item gives -1; the item must be the very
// element the menu holds.
int IndexOfItem(CExtPopupMenuWnd* pMenu, const CExtPopupMenuWnd::MENUITEMDATA* pItem)
{
    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
    {
        if (&pMenu->ItemGetAt(i) == pItem)
            return i;
    }
    return -1;
}

} // namespace

// ---- the pair of key tips ---------------------------------------------------

CExtMenuKeyTipPair::CExtMenuKeyTipPair(const CExtMenuKeyTipPair& other)
{
    *this = other;
}

// The windows are closed first because they show the old records. Assignment to itself returns
// before that, or it would close its own windows. The copy constructor comes through here too,
// with the slots still null from their initialisers.
CExtMenuKeyTipPair& CExtMenuKeyTipPair::operator=(const CExtMenuKeyTipPair& other)
{
    if (this == &other)
        return *this;
    DestroyWnds();
    for (int i = 0; i < 2; ++i)
        m_pRecord[i].reset(other.m_pRecord[i] != nullptr ? new CExtCustomizeCmdKeyTip(*other.m_pRecord[i]) : nullptr);
    return *this;
}

CExtMenuKeyTipPair::~CExtMenuKeyTipPair()
{
    DestroyWnds();
}

// The pair keeps ownership of the record; the pointer is good until the pair is assigned to or
// destroyed.
CExtCustomizeCmdKeyTip* CExtMenuKeyTipPair::GetRecord(bool bFirst, bool bCreate)
{
    std::unique_ptr<CExtCustomizeCmdKeyTip>& pRecord = m_pRecord[bFirst ? 0 : 1];
    if (pRecord == nullptr && bCreate)
        pRecord = std::make_unique<CExtCustomizeCmdKeyTip>();
    return pRecord.get();
}

CExtPopupKeyTipWnd* CExtMenuKeyTipPair::GetOrMakeWnd(bool bFirst)
{
    CExtPopupKeyTipWnd*& pWnd = m_pWnd[bFirst ? 0 : 1];
    if (pWnd == nullptr)
        pWnd = new CExtPopupKeyTipWnd;
    return pWnd;
}

// The slot is emptied before the window is destroyed, so code that runs during DestroyWindow and
// looks here finds no window and cannot delete it twice.
void CExtMenuKeyTipPair::DestroyWnd(bool bFirst)
{
    CExtPopupKeyTipWnd*& pWnd = m_pWnd[bFirst ? 0 : 1];
    CExtPopupKeyTipWnd* pGone = pWnd;
    pWnd = nullptr;
    if (pGone == nullptr)
        return;
    if (IsWnd(pGone->GetSafeHwnd()))
        pGone->DestroyWindow();
    delete pGone;
}

void CExtMenuKeyTipPair::DestroyWnds()
{
    DestroyWnd(true);
    DestroyWnd(false);
}

// ---- items --------------------------------------------------------------------

CExtCustomizeCmdKeyTip* CExtPopupMenuWnd::MENUITEMDATA::GetKeyTip(bool bFirst)
{
    // A command-tree node takes precedence over the item's own records; the own record is made
    // here so the caller can fill it in.
    if (m_pCmdNode != nullptr)
        return m_pCmdNode->GetKeyTip(bFirst);
    return m_keyTips.GetRecord(bFirst, true);
}

CString CExtPopupMenuWnd::MENUITEMDATA::GetKeyTipText(int nTypedLength, bool bFirst)
{
    // Looks the record up without creating it, so asking for the text of an item without key tips
    // leaves it without one.
    const CExtCustomizeCmdKeyTip* pRecord =
        m_pCmdNode != nullptr ? m_pCmdNode->GetKeyTip(bFirst) : m_keyTips.GetRecord(bFirst, false);
    return pRecord != nullptr ? pRecord->GetText(nTypedLength) : CString();
}

// The first key tip sits at the item's bottom edge just past the icon area, the second at its
// bottom right corner. With left 2 and an icon area of 24, the first is at x = 26. Without an
// owner window the point stays in client coordinates.
POINT CExtPopupMenuWnd::MENUITEMDATA::GetKeyTipPosition(bool bFirst)
{
    POINT pt = {bFirst ? m_rcItem.left + m_nIconAreaWidth : m_rcItem.right, m_rcItem.bottom};
    if (m_pOwner != nullptr && IsWnd(m_pOwner->GetSafeHwnd()))
        ::ClientToScreen(m_pOwner->GetSafeHwnd(), &pt);
    return pt;
}

void CExtPopupMenuWnd::MENUITEMDATA::ShowKeyTips(bool bShow, const CExtCustomizeCmdKeyTip* pTyped, HDWP* phDefer)
{
    // Hiding needs no owner, and a missing owner window is treated as a request to hide, so no key
    // tip outlasts its menu.
    if (!bShow || m_pOwner == nullptr || !IsWnd(m_pOwner->GetSafeHwnd()))
    {
        m_keyTips.DestroyWnds();
        return;
    }
    const int nTyped = pTyped != nullptr ? pTyped->GetCharCount() : 0;
    HDWP hNoDefer = nullptr;
    for (const bool bFirst : {true, false})
    {
        const CString sText = GetKeyTipText(nTyped, bFirst);
        if (sText.IsEmpty())
            continue;
        CExtPopupKeyTipWnd* pWnd = m_keyTips.GetOrMakeWnd(bFirst);
        const POINT pt = GetKeyTipPosition(bFirst);
        // A key tip that could not be shown is dropped at once, so IsShownWnd finds none and a
        // later call starts with a new window.
        if (!pWnd->ShowKeyTip(m_pOwner, pt.x, pt.y, sText, IsEnabled(), phDefer != nullptr ? phDefer : &hNoDefer))
            m_keyTips.DestroyWnd(bFirst);
    }
}

// Tests the first key tip, then the second, and takes the character with the first that fits. The
// character goes into typed, which the menu shares among its items, so the caller must stop at the
// first true: another item would otherwise be tested against the lengthened text.
bool CExtPopupMenuWnd::MENUITEMDATA::MatchKeyTipChar(char ch, CExtCustomizeCmdKeyTip& typed)
{
    if (m_pOwner == nullptr || !IsWnd(m_pOwner->GetSafeHwnd()) || IsSeparator())
        return false;
    // A disabled popup item, and a command item neither enabled nor always
    // enabled, never match.
    if (IsPopup() ? !IsEnabled() : (m_nFlagsB & (B_ENABLED | B_FORCE_ENABLED)) == 0)
        return false;
    const DWORD dwChar = KeyTipCharOf(ch);
    for (const bool bFirst : {true, false})
    {
        const CExtCustomizeCmdKeyTip* pRecord =
            m_pCmdNode != nullptr ? m_pCmdNode->GetKeyTip(bFirst) : m_keyTips.GetRecord(bFirst, false);
        if (pRecord == nullptr || !IsShownWnd(m_keyTips.GetWnd(bFirst)) || !ContinuesWith(*pRecord, typed, dwChar))
            continue;
        typed.AppendChar(dwChar);
        // The completed key tip activates the item (the menu, and typed
        // with it, may be gone afterwards).
        if (typed.GetCharCount() >= pRecord->GetCharCount())
            ActivateByKeyTip(bFirst);
        return true;
    }
    return false;
}

// Chooses between opening and running. A popup item opens on either key tip, unless its node has a
// separated drop-down: then the first runs the command and the second opens the menu. An item with
// an in-place part takes the focus on the first, and a plain command has no use for the second.
bool CExtPopupMenuWnd::MENUITEMDATA::ActivateByKeyTip(bool bFirst)
{
    CExtPopupMenuWnd* pOwner = m_pOwner;
    if (pOwner == nullptr || !IsWnd(pOwner->GetSafeHwnd()))
        return false;
    // Selection works by index, so the item is looked up in its owner; one that is no longer there
    // cannot be activated.
    const int nIndex = IndexOfItem(pOwner, this);
    if (nIndex < 0)
        return false;
    const bool bSplit = m_pCmdNode != nullptr &&
                        (m_pCmdNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN) != 0;
    if (IsPopup() && !IsInplaceEdit() && (!bFirst || !bSplit))
    {
        // The second argument is what opens the sub-menu here; the call further down passes false
        // and just selects.
        pOwner->SelectItem(nIndex, true, true, true, false);
        return true;
    }
    if (!bFirst)
        return false;
    pOwner->SelectItem(nIndex, false, true, false, false);
    if (IsInplaceEdit() && m_pInplaceEditWnd != nullptr && IsWnd(m_pInplaceEditWnd->GetSafeHwnd()) &&
        (m_nInplaceBits & 0x01) != 0)
    {
        pOwner->ActivateInplaceEdit(nIndex);
        return true;
    }
    pOwner->EndTrackingWithCommand(GetCmdID(), pOwner->GetCmdReceiverHwnd());
    return true;
}

bool CExtPopupMenuWnd::MENUITEMDATA::ShowScreenTip(CExtPopupScreenTipWnd* pTip)
{
    if (pTip == nullptr || m_pOwner == nullptr || !IsWnd(m_pOwner->GetSafeHwnd()) || m_pCmdNode == nullptr)
        return false;
    CExtCustomizeCmdScreenTip* pScreenTip = m_pCmdNode->GetScreenTipEx(true);
    const int nIndex = IndexOfItem(m_pOwner, this);
    if (pScreenTip == nullptr || pScreenTip->IsEmpty() || nIndex < 0)
        return false;
    CRect rcItem;
    m_pOwner->GetItemRect(nIndex, rcItem, true);
    if (rcItem.IsRectEmpty())
        return false;
    ::MapWindowPoints(m_pOwner->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    // A tip already showing for the same rectangle is left alone, so repeated calls do not hide it
    // and show it again.
    if (IsWnd(pTip->GetSafeHwnd()) && ::IsWindowVisible(pTip->GetSafeHwnd()) && pTip->GetTargetRect() == rcItem)
        return true;
    pTip->Hide();
    pTip->m_cmdScreenTip.Assign(*pScreenTip);
    const CExtCmdItem* pCmd = GetCmd();
    if (pCmd != nullptr && !pCmd->m_sAccelText.IsEmpty())
    {
        // The accelerator goes into the tip window's record, not the node's, so it does not pile
        // up from one showing to the next. "Save" with "Ctrl+S" becomes "Save (Ctrl+S)"; with no
        // main caption, the secondary one gets it.
        const CString sAccel = " (" + pCmd->m_sAccelText + ")";
        CExtCustomizeCmdScreenTip& tip = pTip->m_cmdScreenTip;
        if (!tip.GetCaptionMain().IsEmpty())
            tip.SetCaptionMain(tip.GetCaptionMain() + sAccel);
        else
            tip.SetCaptionSecondary(tip.GetCaptionSecondary() + sAccel);
    }
    HDWP hNoDefer = nullptr;
    pTip->Show(m_pOwner, rcItem, false, &hNoDefer);
    return true;
}

// ---- the menu -------------------------------------------------------------------

bool CExtPopupMenuWnd::RibbonFileButtonInvocationData::Notify()
{
    // Cleared first, so an answer left from an earlier call cannot count. The second target is
    // asked just when the first is gone or did not set the bit. The messages are sent, not posted,
    // because they carry a pointer to this record.
    m_nBits &= static_cast<BYTE>(~HANDLED);
    if (IsWnd(m_hWndTarget1))
        ::SendMessageA(m_hWndTarget1, g_nMsgRibbonFileMenuButtonInvocation, reinterpret_cast<WPARAM>(this), 0);
    if ((m_nBits & HANDLED) == 0 && IsWnd(m_hWndTarget2))
        ::SendMessageA(m_hWndTarget2, g_nMsgRibbonFileMenuButtonInvocation, reinterpret_cast<WPARAM>(this), 0);
    return (m_nBits & HANDLED) != 0;
}

bool CExtPopupMenuWnd::IsKeyTipModeInChain() const
{
    // Sub-menus take the mode from their parents: the flag on the top menu is enough for the whole
    // chain below it.
    for (const CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
    {
        if ((pMenu->m_nTrackFlags & TPMX_RIBBON_KEYTIPS) != 0)
            return true;
    }
    return false;
}

// Hiding also forgets the typed characters, so the next showing starts from the full key tips.
// Showing leaves them in place and hands them to the items, which ask for their text by the typed
// length.
void CExtPopupMenuWnd::ShowKeyTips(bool bShow)
{
    if (!bShow)
    {
        for (MENUITEMDATA& item : m_arrItems)
            item.ShowKeyTips(false);
        m_keyTipTyped.RemoveAllChars();
        m_ribbonFileButtonKeyTips.DestroyWnds();
        return;
    }
    if (!IsWnd(m_hWnd) || !IsKeyTipModeInChain() || IsCustomizeMode() || IsHelpMode())
        return;
    // Window moves are gathered and applied together at the end; 64 is a starting capacity, not a
    // limit. The handle is passed by address because deferring a move can return a different one.
    HDWP hDefer = ::BeginDeferWindowPos(64);
    visible_items_t arrVisible;
    if (HDC hDC = ::GetDC(m_hWnd))
    {
        CollectVisibleItems(hDC, arrVisible);
        ::ReleaseDC(m_hWnd, hDC);
    }
    for (const VisibleItemDefinition_t& vi : arrVisible)
    {
        if (IsIndexValid(vi.m_nIndex))
            m_arrItems[vi.m_nIndex].ShowKeyTips(true, &m_keyTipTyped, &hDefer);
    }
    // The bottom buttons of a ribbon application menu.
    const struct
    {
        bool bFirst;
        UINT nFlag;
        int nElement;
    } buttons[] = {{true, TPMX_RIBBON_FILE_BUTTON_A, IDX_RIBBON_FILE_MENU_BUTTON_A},
                   {false, TPMX_RIBBON_FILE_BUTTON_B, IDX_RIBBON_FILE_MENU_BUTTON_B}};
    for (const auto& b : buttons)
    {
        // A button needs both its track flag and a record with characters to get a key tip.
        const CExtCustomizeCmdKeyTip* pRecord = m_ribbonFileButtonKeyTips.GetRecord(b.bFirst, false);
        if ((m_nTrackFlags & b.nFlag) == 0 || pRecord == nullptr || pRecord->IsEmpty())
            continue;
        CExtPopupKeyTipWnd* pWnd = m_ribbonFileButtonKeyTips.GetWnd(b.bFirst);
        // An existing window is shown again without activation, keeping its place and text.
        if (pWnd != nullptr && IsWnd(pWnd->GetSafeHwnd()))
        {
            ::ShowWindow(pWnd->GetSafeHwnd(), SW_SHOWNA);
            continue;
        }
        CRect rcButton;
        GetItemRect(b.nElement, rcButton, true);
        ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
        pWnd = m_ribbonFileButtonKeyTips.GetOrMakeWnd(b.bFirst);
        const CPoint ptCentre = rcButton.CenterPoint();
        if (!pWnd->ShowKeyTip(this, ptCentre.x, ptCentre.y, pRecord->GetText(), true, &hDefer))
            m_ribbonFileButtonKeyTips.DestroyWnd(b.bFirst);
    }
    if (hDefer != nullptr)
        ::EndDeferWindowPos(hDefer);
    // Painting may run anything: nothing of the menu is read afterwards.
    PumpPaintMessages();
    CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll();
}

bool CExtPopupMenuWnd::HandleKeyTipChar(char ch, int* pnFoundIndex)
{
    // Set before the first exit, so the caller reads -1 on each path that does not end in a
    // matched item.
    if (pnFoundIndex != nullptr)
        *pnFoundIndex = -1;
    if (!IsWnd(m_hWnd) || !IsKeyTipModeInChain() || GetActiveMenu() != this || IsCustomizeMode() || IsHelpMode())
        return false;
    visible_items_t arrVisible;
    if (HDC hDC = ::GetDC(m_hWnd))
    {
        CollectVisibleItems(hDC, arrVisible);
        ::ReleaseDC(m_hWnd, hDC);
    }
    for (const VisibleItemDefinition_t& vi : arrVisible)
    {
        if (!IsIndexValid(vi.m_nIndex))
            continue;
        const int nIndex = vi.m_nIndex;
        // A match may end the tracking and take the menu with it.
        if (m_arrItems[nIndex].MatchKeyTipChar(ch, m_keyTipTyped))
        {
            // Writes to the caller's variable, which stays valid even if the match has destroyed
            // the menu; no member is read from here on.
            if (pnFoundIndex != nullptr)
                *pnFoundIndex = nIndex;
            return true;
        }
    }
    // The bottom buttons come after the items, so an item wins when both could take the character.
    const DWORD dwChar = KeyTipCharOf(ch);
    for (const bool bFirst : {true, false})
    {
        const CExtCustomizeCmdKeyTip* pRecord = m_ribbonFileButtonKeyTips.GetRecord(bFirst, false);
        if (pRecord == nullptr || !IsShownWnd(m_ribbonFileButtonKeyTips.GetWnd(bFirst)) ||
            !ContinuesWith(*pRecord, m_keyTipTyped, dwChar))
            continue;
        m_keyTipTyped.AppendChar(dwChar);
        // A partly typed key tip uses up the character and waits for the next one.
        if (m_keyTipTyped.GetCharCount() < pRecord->GetCharCount())
            return true;
        if ((m_nTrackFlags & TPMX_FREE_STANDING) == 0)
            SiteSetActiveMenu(this);
        InvokeRibbonFileButton(bFirst, false);
        return true;
    }
    return false;
}

void CExtPopupMenuWnd::InvokeRibbonFileButton(bool bFirst, bool bByMouse)
{
    // The record holds both targets: once the window is destroyed the menu
    // object may be gone, and nothing of it is read again.
    RibbonFileButtonInvocationData data;
    data.m_nButtonKind = static_cast<int>(bFirst ? TPMX_RIBBON_FILE_BUTTON_A : TPMX_RIBBON_FILE_BUTTON_B);
    data.m_hWndTarget1 = m_hWndCmdReceiver;
    data.m_hWndTarget2 = m_hWndNotifyMenuClosed;
    // The selection is dropped before the window goes, so no item stays current while it closes.
    m_nCurIndex = -1;
    if (IsWnd(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // Must come before DestroyWindow to have an effect on the closing; the first button leaves the
    // flag as it was.
    if (!bFirst)
        m_nTrackFlags |= TPMX_NO_FADE_OUT;
    if (IsWnd(m_hWnd))
        DestroyWindow();
    if (bByMouse)
        g_SoundPlayer->PlaySound(CExtSoundPlayer::SOUND_MENU_COMMAND);
    // Sent after the window is destroyed, so the targets act with this menu already down. The
    // record lives on the stack and does not depend on the menu object.
    data.Notify();
}

// Made on first request and owned by the menu, so callers must not delete it or keep it longer
// than the menu.
CExtPopupScreenTipWnd* CExtPopupMenuWnd::GetScreenTipWnd()
{
    if (m_pScreenTipWnd == nullptr)
        m_pScreenTipWnd = std::make_unique<CExtPopupScreenTipWnd>();
    return static_cast<CExtPopupScreenTipWnd*>(m_pScreenTipWnd.get());
}
