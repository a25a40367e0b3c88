/*
 * Builds popup menus as lists of item records, sizes those records and looks items up by index,
 * id, text or mnemonic. A menu is filled from a Windows menu, from a command tree node or by
 * single inserts; an item record initialises and measures itself, then goes into m_arrItems and
 * the menu is laid out again with RecalcContentSize. Sub-menus are built by recursion and belong
 * to the item holding them, with a parent link leading back up. Texts and icons of command items
 * come from the shared command manager, under the profile of the receiver window, so the receiver
 * must be set before items are built.
 */
#include "toolkit/menu/popup_menu_wnd.h"

#include "toolkit/base/startup_order.h"

#include "toolkit/menu/popup_menu_tip_wnd.h"

#include "toolkit/menu/popup_menu_frame_services.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_node_items.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/menu_internal.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/theme_ids.h"

#include <algorithm>

using ext_menu_detail::PaintManagerOf;

bool CExtPopupMenuWnd::g_bMenuWithShadows = true;
bool CExtPopupMenuWnd::g_bMenuExpanding = true;
bool CExtPopupMenuWnd::g_bMenuHighlightRarely = true;
bool CExtPopupMenuWnd::g_bMenuShowCoolTips = true;
bool CExtPopupMenuWnd::g_bMenuExpandAnimation = true;
bool CExtPopupMenuWnd::g_bMenuShowFullAfterDelay = true;
bool CExtPopupMenuWnd::g_bUseDesktopWorkArea = true;
int CExtPopupMenuWnd::g_nDefAnimationType = 0;
// Doubles the scaled icon size in MeasureItem; items measured before a change keep their old size
// until measured again.
bool CExtPopupMenuWnd::g_bMenuLargeIcons = false;
// Lets the first character of a text without an ampersand serve as its mnemonic; see
// UpdateAccelChar.
bool CExtPopupMenuWnd::g_bMenuFirstCharMnemonic = false;
// This flag and the next are read when ExpandRecentFiles writes the command texts, so a change
// shows after the next rebuild of the menu.
bool CExtPopupMenuWnd::g_bMruFullPathInMenu = false;
bool CExtPopupMenuWnd::g_bMruFullPathInTips = false;
// When true, the active document in the window list gets a plain check mark; when false, the mark
// is a radio mark.
bool CExtPopupMenuWnd::g_bMdiActiveCheckMark = false;

namespace {

// The registry behind GetAllMenus: the constructor adds a menu and the destructor takes it out. A
// function-local static is built on first use, so a menu created during static initialisation
// finds the list ready.
std::vector<CExtPopupMenuWnd*>& LiveMenus()
{
    static std::vector<CExtPopupMenuWnd*> s_menus;
    static ExtStartupMark s_mark(4, "popup menu list");
    return s_menus;
}

// ItemGetIcon returns a reference, so it needs an object that lives on when an item has no icon.
// This shared one is never written to.
const CExtCmdIcon& EmptyIcon()
{
    static const CExtCmdIcon s_icon;
    return s_icon;
}

// The id that stands for a sub-menu. Passing it to ItemInsert or ItemInsertSpecial asks for a
// popup item, and GetCmdID returns it for a popup that has no command of its own.
constexpr UINT kPopupCmdId = static_cast<UINT>(-1);

// Upper-cases one character by the rules of the system's ANSI language, not the C locale.
// Mnemonics are stored and searched through this function, so both sides compare alike.
char UpperChar(char ch)
{
    char sz[2] = {ch, '\0'};
    ::CharUpperBuffA(sz, 1);
    return sz[0];
}

// Both ends of the range count as placeholders.
bool IsMruPlaceholder(UINT nCmdID)
{
    return nCmdID >= CExtPopupMenuWnd::ID_FILE_MRU_FIRST_PLACEHOLDER &&
           nCmdID <= CExtPopupMenuWnd::ID_FILE_MRU_LAST_PLACEHOLDER;
}

// A toolkit string, or its default when the resource is missing.
CString ToolkitString(UINT nId, LPCTSTR sDefault)
{
    CString s;
    if (!g_ResourceManager->LoadString(s, nId) || s.IsEmpty())
        s = sDefault;
    return s;
}

// Returns null only when the allocation does, and the callers then give up building the list.
CExtCmdItem* FindOrAllocCommand(LPCTSTR sProfile, UINT nCmdID)
{
    CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, nCmdID);
    return pCmd != nullptr ? pCmd : g_CmdManager->AllocCommand(sProfile, nCmdID);
}

// Reads item `index` of a menu (by position) with its id, type, state,
// sub-menu and text (at most 1024 characters).
bool ReadMenuItem(HMENU hMenu, int index, MENUITEMINFOA& mii, char (&text)[1025])
{
    // Clears what an earlier call left in the structure, so that a failed read leaves no stale id
    // or sub-menu behind.
    mii = {};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA;
    text[0] = '\0';
    mii.dwTypeData = text;
    mii.cch = sizeof text - 1;
    if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(index), TRUE, &mii))
        return false;
    text[sizeof text - 1] = '\0';
    // Points the structure at the caller's buffer again, whatever the system left in the field.
    // The pointer is good only as long as that buffer.
    mii.dwTypeData = text;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// MENUITEMDATA

CExtPopupMenuWnd::MENUITEMDATA::MENUITEMDATA(CExtPopupMenuWnd* pOwner)
    : m_pCmdNode(nullptr), m_pWndChild(nullptr), m_nItemIndex(-100), m_nCmdID(0), m_nWidth(0), m_nHeight(0),
      m_rcKeyTipAnchor(0, 0, 0, 0), m_rcItem(0, 0, 0, 0), m_nIconAreaWidth(0), m_nMarginLeft(-1), m_nMarginTop(-1),
      m_nMarginRight(-1), m_nMarginBottom(-1), m_nFlagsA(0), m_nFlagsB(B_ENABLED), m_nFlagsC(0),
      m_pCbItemPaint(nullptr), m_pCbItemSplit(nullptr), m_cAccelChar(0),
      m_hWndSpecCmdReceiver(pOwner != nullptr ? pOwner->GetCmdReceiverHwnd() : nullptr), m_pInplaceEditWnd(nullptr),
      m_pInplaceEditStr(nullptr), m_pCbInplaceEditValidation(nullptr), m_pCbInplaceEditValueChanged(nullptr),
      m_pCbInplaceEditKey(nullptr), m_pInplaceEditCookie(nullptr), m_nInplaceEditWidth(0), m_nInplaceBits(0x01),
      m_dwLParam(0), m_pOwner(pOwner), m_bEnabledAppearance(true)
{}

// Decides in order of strength: a separator is disabled, a popup marked A_DISABLED_POPUP is
// disabled even if force-enabled, and a popup without a command is enabled whatever its B_ENABLED
// bit says. For the rest, either enable bit is enough.
bool CExtPopupMenuWnd::MENUITEMDATA::IsEnabled() const
{
    if (IsSeparator())
        return false;
    if (IsPopup())
    {
        if ((m_nFlagsA & A_DISABLED_POPUP) != 0)
            return false;
        // With no command behind the popup, no command update could ever enable it, so it has to
        // count as enabled to be opened.
        if (m_pCmdNode == nullptr || GetCmd() == nullptr)
            return true;
    }
    return (m_nFlagsB & (B_FORCE_ENABLED | B_ENABLED)) != 0;
}

// Tells whether choosing the item can run a command. A popup normally just opens; it is executable
// when its node is a separated drop-down or a date button and its command is registered.
bool CExtPopupMenuWnd::MENUITEMDATA::IsExecutable() const
{
    if (IsSeparator() || IsInplaceEdit())
        return false;
    if (!IsPopup())
        return true;
    const CExtCmdItem* pCmd = GetCmd();
    return pCmd != nullptr && m_pCmdNode != nullptr &&
           (m_pCmdNode->GetFlags() &
            (CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN | CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE)) != 0;
}

// A popup built from a node answers by the node's flags: 0 when hidden, the node's own id for a
// separated drop-down or date button, and the popup id otherwise. Without a node the stored id is
// returned, which MakePopup has set to the popup id.
UINT CExtPopupMenuWnd::MENUITEMDATA::GetCmdID() const
{
    if (!IsPopup() || m_pCmdNode == nullptr)
        return m_nCmdID;
    const DWORD dwFlags = m_pCmdNode->GetFlags();
    if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_HIDDEN) != 0)
        return 0;
    if ((dwFlags &
         (CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN | CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE)) != 0)
        return m_pCmdNode->GetCmdID();
    return kPopupCmdId;
}

// Finds the registered command behind the item, or null. Null is a normal answer for separators,
// for items that opted out of command updates, for plain popups and for ids outside the command
// range, so callers must test it.
CExtCmdItem* CExtPopupMenuWnd::MENUITEMDATA::GetCmd() const
{
    if (IsSeparator() || IsNoCmdUI())
        return nullptr;
    UINT nCmdID = m_nCmdID;
    if (IsPopup())
    {
        if (m_pCmdNode == nullptr)
            return nullptr;
        // Popups with one of these flags, or with an edit field, act as commands too; other popups
        // merely open.
        const DWORD dwCmdFlags = CExtCustomizeCmdTreeNode::__ECTN_TBB_COLOR |
                                 CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN |
                                 CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE;
        if ((m_pCmdNode->GetFlags() & dwCmdFlags) == 0 && !IsInplaceEdit())
            return nullptr;
        nCmdID = m_pCmdNode->GetCmdID();
    }
    if (!CExtCmdManager::IsCommandId(nCmdID))
        return nullptr;
    // The item's receiver selects the command profile unless the item sits under a ribbon-mode
    // menu. The walk goes from the owning menu to its parents, and the nearest such menu with a
    // live notification window wins.
    HWND hWndProfile = m_hWndSpecCmdReceiver;
    for (CExtPopupMenuWnd* pMenu = m_pOwner; pMenu != nullptr; pMenu = pMenu->GetParentMenuWnd())
    {
        if ((pMenu->TrackFlagsGet() & TPMX_RIBBON_MODE) != 0 && pMenu->m_hWndNotifyMenuClosed != nullptr &&
            ::IsWindow(pMenu->m_hWndNotifyMenuClosed))
        {
            hWndProfile = pMenu->m_hWndNotifyMenuClosed;
            break;
        }
    }
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(hWndProfile);
    return g_CmdManager->FindCommand(sProfile, nCmdID);
}

// Looks for the item's own icon first and for the command's icon second, the latter for plain
// command items only. The result may point into the item itself, so don't keep it across an insert
// into or a removal from m_arrItems.
const CExtCmdIcon* CExtPopupMenuWnd::MENUITEMDATA::GetIconPtr() const
{
    if (IsSeparator())
        return nullptr;
    if (!m_iconPopup.IsEmpty())
        return &m_iconPopup;
    if (IsNoCmdUI() || IsPopup())
        return nullptr;
    if (!CExtCmdManager::IsCommandId(m_nCmdID))
        return nullptr;
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndSpecCmdReceiver);
    const CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(sProfile, m_nCmdID);
    // An empty icon is reported as null, so callers need a single test.
    return pIcon != nullptr && !pIcon->IsEmpty() ? pIcon : nullptr;
}

// MeasureItem leaves the margins out of the stored width and height; they are added here.
CSize CExtPopupMenuWnd::MENUITEMDATA::GetOuterSize() const
{
    return CSize(m_nWidth + GetMarginLeft() + GetMarginRight(), m_nHeight + GetMarginTop() + GetMarginBottom());
}

// Null counts as an empty text. The size is not updated, so MeasureItem must follow, as it must
// after the other text setters.
void CExtPopupMenuWnd::MENUITEMDATA::SetText(LPCTSTR sText)
{
    if (!IsSeparator())
        m_sItemText = sText != nullptr ? sText : "";
}

void CExtPopupMenuWnd::MENUITEMDATA::SetAccelText(LPCTSTR sText)
{
    if (!IsSeparator())
        m_sAccelText = sText != nullptr ? sText : "";
}

// Splits at the first tab: "Open\tCtrl+O" has it at index 4 and gives "Open" and "Ctrl+O". A text
// without a tab replaces the item text and leaves the accelerator text as it was.
void CExtPopupMenuWnd::MENUITEMDATA::SetTextWithAccel(LPCTSTR sText)
{
    if (IsSeparator())
        return;
    const CString s = sText != nullptr ? sText : "";
    const int nTab = s.Find('\t');
    if (nTab >= 0)
    {
        m_sItemText = s.Left(nTab);
        m_sAccelText = s.Mid(nTab + 1);
    }
    else
        m_sItemText = s;
}

// Returns the earlier state of the B_ENABLED bit. That is not the same as IsEnabled, which also
// weighs the force bit and the popup flags. A separator is left unchanged.
bool CExtPopupMenuWnd::MENUITEMDATA::Enable(bool bEnable)
{
    const bool bOld = (m_nFlagsB & B_ENABLED) != 0;
    if (!IsSeparator())
        m_nFlagsB = static_cast<BYTE>(bEnable ? (m_nFlagsB | B_ENABLED) : (m_nFlagsB & ~B_ENABLED));
    return bOld;
}

// Returns the earlier state. The radio bit is separate and stays as it is.
bool CExtPopupMenuWnd::MENUITEMDATA::Check(bool bCheck)
{
    const bool bOld = IsChecked();
    m_nFlagsB = static_cast<BYTE>(bCheck ? (m_nFlagsB | B_CHECKED) : (m_nFlagsB & ~B_CHECKED));
    return bOld;
}

// Selects the look of the mark, not whether it is set: a chosen radio item needs Check(true) as
// well.
bool CExtPopupMenuWnd::MENUITEMDATA::SetRadio(bool bRadio)
{
    const bool bOld = IsRadio();
    m_nFlagsB = static_cast<BYTE>(bRadio ? (m_nFlagsB | B_RADIO) : (m_nFlagsB & ~B_RADIO));
    return bOld;
}

// Bold text uses another font and 5 more units of width, so the item must be measured again after
// a change.
void CExtPopupMenuWnd::MENUITEMDATA::SetBold(bool bBold)
{
    m_nFlagsA = static_cast<BYTE>(bBold ? (m_nFlagsA | A_BOLD) : (m_nFlagsA & ~A_BOLD));
}

// This bit and the one in SetForceDisplayed are independent. ItemInsert sets this one, while
// ItemInsertSpecial and ItemInsertPopup set the other.
void CExtPopupMenuWnd::MENUITEMDATA::SetDisplayed(bool bDisplayed)
{
    m_nFlagsA = static_cast<BYTE>(bDisplayed ? (m_nFlagsA | A_DISPLAYED) : (m_nFlagsA & ~A_DISPLAYED));
}

void CExtPopupMenuWnd::MENUITEMDATA::SetForceDisplayed(bool bForce)
{
    m_nFlagsA = static_cast<BYTE>(bForce ? (m_nFlagsA | A_FORCE_DISPLAYED) : (m_nFlagsA & ~A_FORCE_DISPLAYED));
}

// Once on, GetCmd and the command half of GetIconPtr return null, so the item lives on the text,
// icon and state stored in it.
void CExtPopupMenuWnd::MENUITEMDATA::SetNoCmdUI(bool bOn)
{
    m_nFlagsC = static_cast<BYTE>(bOn ? (m_nFlagsC | C_NO_CMD_UI) : (m_nFlagsC & ~C_NO_CMD_UI));
}

// Turns an existing item into a separator. The sub-menu goes first, while the pointer to it is
// still known, and the id drops to 0, the value the builders also give their separators.
void CExtPopupMenuWnd::MENUITEMDATA::MakeSeparator(int nPosition)
{
    if (m_pWndChild != nullptr && m_pOwner != nullptr)
        m_pOwner->DestroySubMenu(*this);
    m_pWndChild = nullptr;
    m_sItemText.Empty();
    m_sAccelText.Empty();
    m_nCmdID = 0;
    m_nItemIndex = nPosition;
    MeasureItem();
}

// Turns the item into a popup, with the given sub-menu, the one it already has, or a new one. If
// creation fails, m_pWndChild stays null, and the callers test that. A sub-menu passed in will
// later be deleted by DestroySubMenu, so it must come from the heap.
void CExtPopupMenuWnd::MENUITEMDATA::MakePopup(int nPosition, LPCTSTR sText, const CExtCmdIcon& icon,
                                               CExtPopupMenuWnd* pSubMenu)
{
    if (pSubMenu != nullptr)
    {
        m_pWndChild = pSubMenu;
        pSubMenu->SetCmdReceiverHwnd(m_hWndSpecCmdReceiver);
    }
    else if (m_pWndChild == nullptr)
        CreateSubMenu();
    m_nCmdID = kPopupCmdId;
    m_sItemText.Empty();
    // Cleared first because SetTextWithAccel keeps the old accelerator text when the new text has
    // no tab.
    m_sAccelText.Empty();
    m_nItemIndex = nPosition;
    if (icon.IsEmpty())
        m_iconPopup.Empty();
    else
        m_iconPopup = icon;
    SetTextWithAccel(sText);
    MeasureItem();
}

bool CExtPopupMenuWnd::MENUITEMDATA::CreateSubMenu()
{
    // The owner chain of the item's receiver, else of the menu's, chooses
    // the sub-menu's class.
    const HWND hWndStart = m_hWndSpecCmdReceiver != nullptr ? m_hWndSpecCmdReceiver
                           : m_pOwner != nullptr            ? m_pOwner->GetCmdReceiverHwnd()
                                                            : nullptr;
    // The new sub-menu holds no items yet; the caller fills it.
    m_pWndChild = CExtPopupMenuWnd::InstantiatePopupMenu(hWndStart, RUNTIME_CLASS(CExtPopupMenuWnd), m_pOwner);
    if (m_pWndChild == nullptr)
        return false;
    m_pWndChild->SetCmdReceiverHwnd(m_hWndSpecCmdReceiver);
    // Links the child before it is filled, because reading direction, customize mode and help mode
    // are found by walking up the parents.
    m_pWndChild->m_pWndParentMenu = m_pOwner;
    return true;
}

// Derives the mnemonic from the text: "Save &As" gives 'A'. An ampersand at the very end gives
// none. Without an ampersand, "Open" gives 'O' if g_bMenuFirstCharMnemonic is on, and otherwise 0,
// which means no mnemonic.
void CExtPopupMenuWnd::MENUITEMDATA::UpdateAccelChar()
{
    m_cAccelChar = 0;
    const int nAmp = m_sItemText.Find('&');
    if (nAmp >= 0)
    {
        if (nAmp + 1 < m_sItemText.GetLength())
            m_cAccelChar = UpperChar(m_sItemText[nAmp + 1]);
    }
    else if (g_bMenuFirstCharMnemonic && !m_sItemText.IsEmpty())
        m_cAccelChar = UpperChar(m_sItemText[0]);
}

namespace {

// The extent of a one-line (or, bMultiLine, wrapped-free multi-line) text in
// the font.
CSize MeasureMenuText(HFONT hFont, const CString& sText, bool bMultiLine)
{
    // The screen's device context serves for measuring, so no menu window has to exist yet.
    // Nothing is drawn, as DT_CALCRECT only computes the rectangle.
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return CSize(0, 0);
    // The earlier font must be selected back before the context is released. DT_NOPREFIX below
    // makes ampersands count as characters, so callers strip them first.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc,
                DT_CALCRECT | DT_LEFT | DT_TOP | DT_NOPREFIX | (bMultiLine ? 0u : DT_SINGLELINE));
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

} // namespace

// Computes width, height and icon area from text, icon, flags and theme. For example, at scale 1 a
// plain item with a 60 by 13 text and no icon becomes 64 by 17 with padding, then 22 high; its
// icon area is 22 + 2 = 24 and its width 64 + 26 + 24 + 16 = 130. Later steps use the height found
// by earlier ones, so their order matters.
void CExtPopupMenuWnd::MENUITEMDATA::MeasureItem(CExtPaintManager* pPM)
{
    // Without a theme the sizes stay unscaled and the fallbacks below apply.
    if (pPM == nullptr)
        pPM = PaintManagerOf(m_pOwner);
    auto scaleH = [pPM](int n) { return pPM != nullptr ? pPM->UiScale(n, 0) : n; };
    auto scaleV = [pPM](int n) { return pPM != nullptr ? pPM->UiScale(n, 1) : n; };
    const bool bCompact = IsCompact();
    // Final for separators and compact items; a normal item gets a new value once its height is
    // known.
    m_nIconAreaWidth = bCompact ? 0 : scaleH(16);
    if (IsSeparator())
    {
        // A separator claims no width of its own, so it can't widen the menu.
        m_nWidth = 0;
        m_nHeight = pPM != nullptr ? pPM->GetMenuSeparatorHeight() : 6;
        return;
    }
    const CExtCmdIcon* pIcon = GetIconPtr();
    // An icon-only item skips the text entirely, mnemonic update included; its size then comes
    // from the icon and the minimums below.
    if (pIcon != nullptr && IsIconOnly())
        m_nWidth = m_nHeight = 0;
    else
    {
        UpdateAccelChar();
        // Works on a copy, since the ampersands are removed for measuring but must stay in the
        // item's text.
        CString sMeasure = m_sItemText;
        // The accelerator text adds to the width unless the item has an edit field or is compact,
        // or the menu has no accelerator column.
        const UINT nOwnerFlags = m_pOwner != nullptr ? m_pOwner->TrackFlagsGet() : 0;
        if (!IsInplaceEdit() && !bCompact && (nOwnerFlags & TPMX_NO_ACCEL_COLUMN) == 0 && !m_sAccelText.IsEmpty())
            sMeasure += m_sAccelText;
        sMeasure.Replace("&", "");
        HFONT hFont = nullptr;
        if (pPM != nullptr)
            hFont = static_cast<HFONT>(IsBold() ? pPM->m_FontBold.GetSafeHandle() : pPM->m_FontNormal.GetSafeHandle());
        const CSize size = MeasureMenuText(hFont, sMeasure, false);
        m_nWidth = size.cx;
        m_nHeight = size.cy;
        if (!m_sDescription.IsEmpty())
        {
            // The description goes below the text, so heights add up while the wider of the two
            // sets the width. A text of 80 by 13 with a description of 120 by 26 gives 120 by 41
            // before padding. B_BIG_ACCENT doubles the height only where there is no description.
            const CSize sizeDesc = MeasureMenuText(hFont, m_sDescription, true);
            m_nHeight += sizeDesc.cy + 2;
            m_nWidth = std::max(m_nWidth, static_cast<int>(sizeDesc.cx));
        }
        else if ((m_nFlagsB & B_BIG_ACCENT) != 0)
            m_nHeight *= 2;
        m_nWidth += 4;
        m_nHeight += 4;
    }
    if (IsBold())
        m_nWidth += 5;
    int nIconWidth = 0;
    if (pIcon != nullptr)
    {
        // The order is scaling, then doubling for large icons, then the lower limit of 16. That
        // limit is not scaled.
        CSize sizeIcon = pIcon->GetSize();
        sizeIcon.cx = scaleH(sizeIcon.cx);
        sizeIcon.cy = scaleV(sizeIcon.cy);
        if (g_bMenuLargeIcons)
        {
            sizeIcon.cx *= 2;
            sizeIcon.cy *= 2;
        }
        sizeIcon.cx = std::max(sizeIcon.cx, 16L);
        sizeIcon.cy = std::max(sizeIcon.cy, 16L);
        nIconWidth = sizeIcon.cx;
        // A compact item has no icon column, so its icon widens the item directly.
        if (bCompact)
            m_nWidth += sizeIcon.cx + 4;
        else
            m_nIconAreaWidth = std::max(m_nIconAreaWidth, static_cast<int>(sizeIcon.cx));
        // An icon slightly wider than high counts as square: 18 by 16 is taken as 18 high and
        // needs a height of 22, while 32 by 16 stays 16 high.
        const int nIconHeight = (sizeIcon.cx > sizeIcon.cy && sizeIcon.cx <= 18) ? sizeIcon.cx : sizeIcon.cy;
        m_nHeight = std::max(m_nHeight, 4 + nIconHeight);
    }
    // Applied before the icon area is computed, which uses the height as its minimum width.
    m_nHeight = std::max(m_nHeight, scaleV(22));
    if (!bCompact)
    {
        // Keeps the icon cell at least as wide as the item is high. A split item that is no popup
        // gets room for two cells: a height of 22 gives 22 * 2 + 4 = 48, and 50 with the 2 added
        // below.
        m_nIconAreaWidth = std::max(m_nHeight, nIconWidth);
        if (!IsPopup() && IsSplitItem())
            m_nIconAreaWidth = m_nIconAreaWidth * 2 + 4;
        m_nIconAreaWidth += 2;
        m_nWidth += 26;
    }
    else if (pIcon == nullptr)
        m_nHeight -= 2;
    if (IsInplaceEdit())
    {
        // The edit field's width comes on top of the label's.
        m_nWidth += m_nInplaceEditWidth;
        if (!bCompact)
        {
            m_nWidth += 12;
            if (g_bMenuLargeIcons)
                m_nWidth += m_nIconAreaWidth;
            else
                m_nHeight -= 2;
        }
    }
    else if (bCompact)
    {
        // Extra room at the side of a popup, less of it when no text is shown.
        if (IsPopup())
            m_nWidth += IsIconOnly() ? 12 : 15;
        m_nWidth += 2;
    }
    else
        m_nWidth += m_nIconAreaWidth + 16;
    // A tool-button-like item is at least as large as the theme's tool button;
    // the skinned theme's buttons add their extra width instead.
    if (bCompact && pPM != nullptr)
    {
        const CSize sizeMin = pPM->GetBarButtonExtraSize(m_pOwner);
        if (pPM->GetThemeNameResourceId() == IDS_EXT_PM_SKIN)
            m_nWidth += sizeMin.cx;
        else
            m_nWidth = std::max(m_nWidth, static_cast<int>(sizeMin.cx));
        m_nHeight = std::max(m_nHeight, static_cast<int>(sizeMin.cy));
    }
}

// Places the edit field at the far end of the item, inset by 2 at top and bottom. For an item from
// 0 to 200 with a field width of 80 and no arrow, the field runs from 119 to 199; in a
// right-to-left menu it runs from 1 to 81. The popup arrow's width is taken off the right side in
// the left-to-right case.
CRect CExtPopupMenuWnd::MENUITEMDATA::GetInplaceEditRect(const RECT& rcItem, CExtPaintManager* pPM) const
{
    if (pPM == nullptr)
        pPM = PaintManagerOf(m_pOwner);
    CRect rc(rcItem);
    rc.DeflateRect(0, 2);
    int nRight = rc.right;
    if (IsPopup() && pPM != nullptr)
        nRight -= pPM->GetMenuPopupArrowWidth();
    const bool bRTL = m_pOwner != nullptr && m_pOwner->IsRightToLeft();
    if (bRTL)
    {
        rc.left = rc.left + 1;
        rc.right = rc.left + m_nInplaceEditWidth;
    }
    else
    {
        rc.right = nRight - 1;
        rc.left = rc.right - m_nInplaceEditWidth;
    }
    return rc;
}

// Bit 0x02 selects the text held in the item. Otherwise the text is read through the caller's
// string pointer, so that string must live as long as the item uses it.
CString CExtPopupMenuWnd::MENUITEMDATA::GetInplaceEditText() const
{
    if (!IsInplaceEdit())
        return CString();
    return (m_nInplaceBits & 0x02) != 0 ? m_sInplaceEditText : *m_pInplaceEditStr;
}

// Fills the item from one entry of a Windows menu. On false the item may be half set up, and the
// caller must pass it to DestroySubMenu. A sub-menu is created here but filled by UpdateFromMenu.
bool CExtPopupMenuWnd::MENUITEMDATA::InitFromHMenuItem(HWND hWndCmdRecv, HMENU hMenu, int nPosition, bool bStandalone)
{
    char szText[1025];
    MENUITEMINFOA mii;
    if (!ReadMenuItem(hMenu, nPosition, mii, szText))
        return false;
    m_nItemIndex = nPosition;
    if ((mii.fType & MFT_SEPARATOR) != 0)
    {
        m_nCmdID = 0;
        MeasureItem();
        return true;
    }
    // The default entry is shown in bold as well as flagged, the same pairing that ItemSetDefault
    // keeps.
    if ((mii.fState & MFS_DEFAULT) != 0)
    {
        SetBold(true);
        m_nFlagsC |= C_DEFAULT;
    }
    if (mii.hSubMenu != nullptr)
    {
        if (!CreateSubMenu())
            return false;
        m_nCmdID = kPopupCmdId;
        SetTextWithAccel(szText);
        // A greyed sub-menu is greyed whoever updates the commands: no
        // command stands behind it.
        if ((mii.fState & (MFS_GRAYED | MFS_DISABLED)) != 0)
            m_nFlagsA |= A_DISABLED_POPUP;
        MeasureItem();
        return true;
    }
    // One id outside the command range makes the whole menu load fail, because UpdateFromMenu
    // stops at the first false.
    if (!CExtCmdManager::IsCommandId(mii.wID))
        return false;
    m_nCmdID = mii.wID;
    if (bStandalone)
    {
        // A standalone menu has no commands behind it, so text, check and enabled state are taken
        // from the menu itself and command lookup is switched off.
        SetNoCmdUI(true);
        Enable((mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0);
        Check((mii.fState & MFS_CHECKED) != 0);
        SetTextWithAccel(szText);
    }
    else
    {
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(hWndCmdRecv);
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, mii.wID);
        // BuildFromHMenu imports the menu into the profile beforehand, which is why a command is
        // expected here. A direct call of UpdateFromMenu depends on the commands being registered
        // already.
        if (pCmd == nullptr)
            return false;
        // The text comes from the command, not from the menu entry, so a command renamed in the
        // manager shows its new name. The toolbar text stands in for a missing menu text.
        SetText(pCmd->m_sMenuText.IsEmpty() ? pCmd->m_sToolbarText : pCmd->m_sMenuText);
        SetAccelText(pCmd->m_sAccelText);
    }
    MeasureItem();
    return true;
}

// Sets the item up from a tree node. The node gets the first say, then the special control items,
// then the plain choice between popup and command. On false the caller has to clean up, as with
// InitFromHMenuItem.
bool CExtPopupMenuWnd::MENUITEMDATA::InitFromCommandNode(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode,
                                                         int nPosition, CExtPopupMenuWnd* pParentMenu)
{
    m_nItemIndex = nPosition;
    m_pCmdNode = pNode;
    // When the node's hook returns true it has taken over the item, and nothing more is set or
    // measured here.
    if (pNode->OnMenuItemInitializing(pParentMenu, *this, nPosition))
        return true;
    const DWORD dwFlags = pNode->GetFlags();
    if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_BOLD_IN_MENU) != 0)
        SetBold(true);
    if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_BIG_IN_MENU) != 0)
        m_nFlagsB |= B_BIG_ACCENT;
    // Text 4 of a node is the description line under its menu item.
    m_sDescription = pNode->GetText4();
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(hWndCmdRecv);
    // May be null; the node then has to supply the text without a command.
    CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, pNode->GetCmdID());
    // A list, undo/redo list or calendar in a popup of its own.
    if (InitControlItemFromCommandNode(*this, hWndCmdRecv, pNode, nPosition, pParentMenu, pCmd))
    {
        MeasureItem();
        return true;
    }
    // The flag allows a popup that has no children, such as one to be filled later.
    if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP) != 0 || pNode->GetNodeCount() > 0)
    {
        if (!CreateSubMenu())
            return false;
        m_nCmdID = kPopupCmdId;
        SetText(pNode->GetTextInMenu(pCmd));
    }
    else
    {
        // An id of 0 is left without text or notification.
        m_nCmdID = pNode->GetCmdID();
        if (m_nCmdID != 0)
        {
            SetText(pNode->GetTextInMenu(pCmd));
            if (pCmd != nullptr)
                SetAccelText(pCmd->m_sAccelText);
            // Called before the item is appended to the menu's list. The position passed is the
            // child's index in the tree, which differs from the index in m_arrItems once
            // separators or recent files are added.
            pNode->OnMenuItemInitialized(pParentMenu, nPosition);
        }
    }
    MeasureItem();
    return true;
}

// ---------------------------------------------------------------------------
// The menu object

CExtPopupMenuWnd::CExtPopupMenuWnd()
{
    m_rcScrollTop.SetRectEmpty();
    m_rcScrollBottom.SetRectEmpty();
    m_rcExpandBtn.SetRectEmpty();
    m_rcTearOffBtn.SetRectEmpty();
    m_rcRibbonBtnA.SetRectEmpty();
    m_rcRibbonBtnB.SetRectEmpty();
    m_rcItemArea.SetRectEmpty();
    m_sizeClient = CSize(0, 0);
    LiveMenus().push_back(this);
}

// Takes the menu out of the list and tells the site before the window is destroyed, so code
// running during the destruction no longer finds this menu in GetAllMenus.
CExtPopupMenuWnd::~CExtPopupMenuWnd()
{
    std::vector<CExtPopupMenuWnd*>& menus = LiveMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    CExtPopupMenuSite::GetSite().OnMenuDeleted(this);
    // Fading is ruled out first, since the window is about to be destroyed at once.
    m_nTrackFlags |= TPMX_NO_FADE_OUT;
    m_bFading = false;
    if (m_hWnd != nullptr)
        DestroyWindow();
    // Every menu empties itself (a sub-menu deleted by its creator too), so
    // no sub-menu outlives the menu that owns it.
    RemoveAllItems();
}

// Returns the live list, not a copy. Creating or deleting a menu while looping over it invalidates
// the iterators.
const std::vector<CExtPopupMenuWnd*>& CExtPopupMenuWnd::GetAllMenus()
{
    return LiveMenus();
}

CExtPopupMenuWnd* CExtPopupMenuWnd::InstantiatePopupMenu(HWND hWndCmdTarget, CObject* pContext)
{
    // The windows from the command target upward choose the class
    // (g_nMsgInstantiatePopupMenu); a plain menu when none does.
    CExtPopupMenuWnd* pMenu = InstantiatePopupMenu(hWndCmdTarget, RUNTIME_CLASS(CExtPopupMenuWnd), pContext);
    if (pMenu != nullptr)
        pMenu->SetCmdReceiverHwnd(hWndCmdTarget);
    return pMenu;
}

// Returns null when no menu in the chain is marked top-level, as for a sub-menu whose link to a
// parent isn't set.
CExtPopupMenuWnd* CExtPopupMenuWnd::GetTopMenu()
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        if (pMenu->IsTopLevel())
            return pMenu;
    return nullptr;
}

// Making a menu top-level also cuts its parent link. Turning the flag off sets no parent, so the
// caller must link one.
void CExtPopupMenuWnd::SetTopLevel(bool bTopLevel)
{
    m_nLayoutFlags =
        static_cast<BYTE>(bTopLevel ? (m_nLayoutFlags | LAYOUT_TOP_LEVEL) : (m_nLayoutFlags & ~LAYOUT_TOP_LEVEL));
    if (bTopLevel)
        m_pWndParentMenu = nullptr;
}

// Hides the ribbon file menu flag from sub-menus, so code that must see the raw flag reads
// m_nTrackFlags directly.
UINT CExtPopupMenuWnd::TrackFlagsGet() const
{
    return IsTopLevel() ? m_nTrackFlags : (m_nTrackFlags & ~static_cast<UINT>(TPMX_RIBBON_FILE_MENU));
}

// The topmost menu of the chain decides, so a sub-menu can't differ from its parent.
bool CExtPopupMenuWnd::IsRightToLeft()
{
    return m_pWndParentMenu != nullptr ? m_pWndParentMenu->IsRightToLeft() : CExtPopupBaseWnd::IsRightToLeft();
}

// A mode set on one menu holds for the sub-menus below it, which is why the chain is walked
// instead of copying the flag. Help mode and ribbon mode work in the same way.
bool CExtPopupMenuWnd::IsCustomizeMode()
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        if ((pMenu->m_nTrackFlags & TPMX_CUSTOMIZE_MODE) != 0)
            return true;
    return false;
}

bool CExtPopupMenuWnd::IsHelpMode()
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        if ((pMenu->m_nTrackFlags & TPMX_HELP_CTX_MODE) != 0)
            return true;
    return false;
}

bool CExtPopupMenuWnd::IsRibbonModeMenu()
{
    for (CExtPopupMenuWnd* pMenu = this; pMenu != nullptr; pMenu = pMenu->m_pWndParentMenu)
        if ((pMenu->m_nTrackFlags & TPMX_RIBBON_MODE) != 0)
            return true;
    return false;
}

// True for the application menu and its direct sub-menus, but not for menus two levels down.
bool CExtPopupMenuWnd::IsRibbonApplicationMenu()
{
    if (IsTopLevel() && (m_nTrackFlags & TPMX_RIBBON_FILE_MENU) != 0)
        return true;
    return m_pWndParentMenu != nullptr && m_pWndParentMenu->IsTopLevel() &&
           (m_pWndParentMenu->m_nTrackFlags & TPMX_RIBBON_FILE_MENU) != 0;
}

void CExtPopupMenuWnd::GetItemAreaRect(RECT& rcItemArea)
{
    rcItemArea = m_rcItemArea;
}

// ---------------------------------------------------------------------------
// Building

void CExtPopupMenuWnd::DestroySubMenu(MENUITEMDATA& item)
{
    CExtPopupMenuWnd* pSub = item.m_pWndChild;
    // The item's pointer is cleared before the deletion starts, so code that runs meanwhile can't
    // reach the dying menu through the item.
    item.m_pWndChild = nullptr;
    if (pSub == nullptr)
        return;
    pSub->SetCmdReceiverHwnd(m_hWndCmdReceiver);
    pSub->RemoveAllItems();
    if (pSub->m_hWnd != nullptr)
        pSub->DestroyWindow();
    // Items own their sub-menus, so this also frees menus handed in through ItemInsertPopup.
    delete pSub;
}

void CExtPopupMenuWnd::RemoveAllItems()
{
    std::vector<MENUITEMDATA> items;
    // The list is emptied before the sub-menus are destroyed, so calls that come back to this menu
    // meanwhile see no items instead of half-destroyed ones.
    items.swap(m_arrItems);
    for (MENUITEMDATA& item : items)
        DestroySubMenu(item);
    m_nCurIndex = -1;
}

// Starts an empty top-level menu for the given receiver. The old items are gone even when the call
// returns false.
bool CExtPopupMenuWnd::InitPopupMenu(HWND hWndCmdRecv)
{
    RemoveAllItems();
    // A sub-menu is prepared by its parent, never as a top-level menu.
    if (m_pWndParentMenu != nullptr)
        return false;
    m_hWndCmdReceiver = hWndCmdRecv;
    RecalcContentSize();
    return true;
}

bool CExtPopupMenuWnd::LoadMenuResource(CWnd* pWndCmdRecv, UINT nResourceID, bool bPopupMenu, bool bStandalone)
{
    return LoadMenuResource(pWndCmdRecv != nullptr ? pWndCmdRecv->GetSafeHwnd() : nullptr, nResourceID, bPopupMenu,
                            bStandalone);
}

// The loaded menu is destroyed on return. That is fine, as the items copy their texts and keep no
// handle to it.
bool CExtPopupMenuWnd::LoadMenuResource(HWND hWndCmdRecv, UINT nResourceID, bool bPopupMenu, bool bStandalone)
{
    // Through the resource manager: a resource language or module chosen
    // there applies to menus too.
    CMenu menu;
    if (!g_ResourceManager->LoadMenu(menu, nResourceID))
        return false;
    return BuildFromHMenu(hWndCmdRecv, menu.m_hMenu, bPopupMenu, true, bStandalone);
}

bool CExtPopupMenuWnd::BuildFromHMenu(HWND hWndCmdRecv, HMENU hMenu, bool bPopupMenu, bool bTopLevel, bool bStandalone)
{
    // A null receiver keeps the one set earlier, which lets a caller set it once beforehand. The
    // new receiver stays in place even if the build fails.
    if (hWndCmdRecv != nullptr)
        m_hWndCmdReceiver = hWndCmdRecv;
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    if (bPopupMenu)
    {
        // A menu resource is usually a bar whose first entry holds the actual popup, so that
        // entry's sub-menu is used.
        hMenu = ::GetSubMenu(hMenu, 0);
        if (hMenu == nullptr || !::IsMenu(hMenu))
            return false;
    }
    if (!bStandalone)
    {
        // Must come before UpdateFromMenu, which fails on ids the profile doesn't know.
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
        if (!g_CmdManager->ImportMenu(sProfile, hMenu))
            return false;
    }
    return UpdateFromMenu(hMenu, bTopLevel, bStandalone);
}

// Replaces the items with those of the Windows menu and its sub-menus. Old items are dropped
// before the handle is checked. A null handle empties the menu and counts as success, which
// ItemRemove uses. After a failure, the items added before the bad entry remain.
bool CExtPopupMenuWnd::UpdateFromMenu(HMENU hMenu, bool bTopLevel, bool bStandalone)
{
    RemoveAllItems();
    if (hMenu == nullptr)
    {
        RecalcContentSize();
        return true;
    }
    if (!::IsMenu(hMenu))
        return false;
    SetTopLevel(bTopLevel);
    int nPlaceholder = -1;
    bool bPrevSeparator = false;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nID = ::GetMenuItemID(hMenu, i);
        if (IsMruPlaceholder(nID))
        {
            // Keeps the place of the first placeholder as an index into m_arrItems, since skipped
            // entries make it differ from i. Further placeholders are dropped.
            if (nPlaceholder < 0)
                nPlaceholder = ItemGetCount();
            continue;
        }
        MENUITEMDATA item(this);
        item.m_hWndSpecCmdReceiver = m_hWndCmdReceiver;
        if (!item.InitFromHMenuItem(m_hWndCmdReceiver, hMenu, i, bStandalone))
        {
            DestroySubMenu(item);
            RecalcContentSize();
            return false;
        }
        if (item.IsSeparator())
        {
            // Runs of separators shrink to one. A placeholder doesn't reset the flag, so in "Open,
            // separator, recent files, separator, Exit" the second separator is dropped here, and
            // ExpandRecentFiles adds it back only if there are entries.
            if (bPrevSeparator)
                continue;
            bPrevSeparator = true;
        }
        else
            bPrevSeparator = false;
        if (item.IsPopup())
        {
            HMENU hSub = ::GetSubMenu(hMenu, i);
            // Set before the recursion, so the sub-menu can already look up its chain while it is
            // being filled.
            item.m_pWndChild->m_pWndParentMenu = this;
            if (!item.m_pWndChild->UpdateFromMenu(hSub, false, bStandalone))
            {
                DestroySubMenu(item);
                RecalcContentSize();
                return false;
            }
            item.m_pWndChild->m_pWndParentMenu = this;
        }
        m_arrItems.push_back(item);
    }
    // Standalone menus get no recent files, because those need registered commands; their
    // placeholders simply disappear.
    if (nPlaceholder >= 0 && !bStandalone && !ExpandRecentFiles(nPlaceholder, true, nullptr))
    {
        RecalcContentSize();
        return false;
    }
    RecalcContentSize();
    return true;
}

// Inserts one item per recent file at the given index and writes the commands' texts. A missing
// application or file list counts as success with nothing inserted. The count is handed out only
// after the loop has finished, and stays 0 on an earlier failure.
bool CExtPopupMenuWnd::ExpandRecentFiles(int nPlaceholderIndex, bool bSeparatorAfter, int* pnInserted)
{
    if (pnInserted != nullptr)
        *pnInserted = 0;
    CWinApp* pApp = AfxGetApp();
    CRecentFileList* pList = pApp != nullptr ? pApp->m_pRecentFileList : nullptr;
    if (pList == nullptr)
        return true;
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
    char szCurDir[MAX_PATH + 1] = "";
    const DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    // A result of MAX_PATH or more means the path didn't fit the buffer; it is treated as having
    // no current directory.
    const int nCurDirLen = nCurDir > 0 && nCurDir < MAX_PATH ? static_cast<int>(nCurDir) : 0;
    if (nCurDirLen == 0)
        szCurDir[0] = '\0';
    const CString sToolbarFmt = ToolkitString(30004, "Recent file %d");
    const CString sTipFmt = ToolkitString(30005, "Recent file %d (\"%s\")");
    int nInserted = 0;
    // The counter starts at 1 and the list at 0. An empty slot is skipped without renumbering, so
    // the command id still leads to the right slot: slot 3 has id base + 3 even if slot 2 is
    // empty.
    for (int n = 1; n <= pList->GetSize(); ++n)
    {
        const CString& sPath = (*pList)[n - 1];
        if (sPath.IsEmpty())
            continue;
        CString sDisplay;
        if (!pList->GetDisplayName(sDisplay, n - 1, szCurDir, nCurDirLen) || sDisplay.IsEmpty())
            continue;
        if (sDisplay.GetLength() > MAX_PATH)
            sDisplay = sDisplay.Left(MAX_PATH);
        const UINT nCmdID = ID_FILE_MRU_BASE + static_cast<UINT>(n);
        CExtCmdItem* pCmd = FindOrAllocCommand(sProfile, nCmdID);
        if (pCmd == nullptr)
            return false;
        // Menu and tooltip choose between full path and short name independently.
        const CString& sMenuName = g_bMruFullPathInMenu ? sPath : sDisplay;
        const CString& sTipName = g_bMruFullPathInTips ? sPath : sDisplay;
        CString sMenuText;
        // The mnemonic is the last digit: entry 3 starts with "&3", entry 12 with "1&2". Entries 2
        // and 12 therefore share a key.
        if (n < 10)
            sMenuText.Format("&%d %s", n, static_cast<LPCTSTR>(sMenuName));
        else
            sMenuText.Format("%d&%d %s", n / 10, n % 10, static_cast<LPCTSTR>(sMenuName));
        // Must be written before ItemInsert, which copies the item's text from the command.
        pCmd->m_sMenuText = sMenuText;
        // The format may come from a resource, so a translated string has to keep %d here, and %d
        // followed by %s for the tooltip.
        pCmd->m_sToolbarText.Format(sToolbarFmt, n);
        pCmd->m_sTipTool.Format(sTipFmt, n, static_cast<LPCTSTR>(sTipName));
        pCmd->m_sTipStatus = pCmd->m_sTipTool;
        if (!ItemInsert(nCmdID, nPlaceholderIndex + nInserted))
            return false;
        ++nInserted;
    }
    if (pnInserted != nullptr)
        *pnInserted = nInserted;
    // A separator behind the entries, unless one follows them already.
    const int nAfter = nPlaceholderIndex + nInserted;
    // Looks at the item now standing right after the last entry; at the end of the menu there is
    // none, and a separator is added if asked for.
    const bool bSeparatorFollows = nAfter < ItemGetCount() && m_arrItems[nAfter].IsSeparator();
    if (bSeparatorAfter && nInserted > 0 && !bSeparatorFollows && !ItemInsert(0, nAfter))
        return false;
    return true;
}

// Replaces the items with the children of a command tree node, recursing for popups. A null node
// empties the menu and succeeds. As in UpdateFromMenu, a failure leaves the items added so far in
// place.
bool CExtPopupMenuWnd::BuildFromCommandNode(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, bool bTopLevel)
{
    m_pNode = pNode;
    if (hWndCmdRecv != nullptr)
        m_hWndCmdReceiver = hWndCmdRecv;
    RemoveAllItems();
    if (pNode == nullptr)
    {
        RecalcContentSize();
        return true;
    }
    SetTopLevel(bTopLevel);
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
    int nPlaceholder = -1;
    bool bPrevSeparator = false;
    const int nCount = pNode->GetNodeCount();
    for (int i = 0; i < nCount; ++i)
    {
        CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i);
        if (pChild == nullptr)
            continue;
        const DWORD dwFlags = pChild->GetFlags();
        // The group start is handled before the hidden check, so a hidden child still opens its
        // group. The flag then stays set, and a group start right after adds no second separator.
        if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_GROUP_START) != 0 && !bPrevSeparator)
        {
            MENUITEMDATA sep(this);
            // Shares the tree index with the child that follows it.
            sep.m_nItemIndex = i;
            sep.MeasureItem();
            m_arrItems.push_back(sep);
            bPrevSeparator = true;
        }
        if ((dwFlags & CExtCustomizeCmdTreeNode::__ECTN_HIDDEN) != 0)
            continue;
        if (IsMruPlaceholder(pChild->GetCmdID()))
        {
            if (nPlaceholder < 0)
                nPlaceholder = ItemGetCount();
            continue;
        }
        MENUITEMDATA item(this);
        item.m_hWndSpecCmdReceiver = m_hWndCmdReceiver;
        if (!item.InitFromCommandNode(m_hWndCmdReceiver, pChild, i, this))
        {
            DestroySubMenu(item);
            RecalcContentSize();
            return false;
        }
        // A separator node counts as a separator too, so that a following
        // group start adds no second one.
        bPrevSeparator = item.IsSeparator();
        if (item.IsPopup())
        {
            // The receiver goes in before the sub-menu is built, as it selects the profile for the
            // commands below.
            item.m_pWndChild->SetCmdReceiverHwnd(m_hWndCmdReceiver);
            item.m_pWndChild->m_pWndParentMenu = this;
            if (!item.m_pWndChild->BuildFromCommandNode(m_hWndCmdReceiver, pChild, false))
            {
                DestroySubMenu(item);
                RecalcContentSize();
                return false;
            }
            item.m_pWndChild->m_pWndParentMenu = this;
        }
        // Sets the text anew, also for items that a node hook or a control item has set up, so a
        // text put there is replaced by the node's. Measuring must follow because the text may
        // have changed.
        if (!item.IsSeparator())
        {
            CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, pChild->GetCmdID());
            if (!item.IsPopup() && !item.IsInplaceEdit() && pCmd != nullptr)
                item.SetAccelText(pCmd->m_sAccelText);
            item.SetText(pChild->GetTextInMenu(pCmd));
            item.MeasureItem();
        }
        m_arrItems.push_back(item);
    }
    if (nPlaceholder >= 0)
    {
        int nInserted = 0;
        if (!ExpandRecentFiles(nPlaceholder, false, &nInserted))
        {
            RecalcContentSize();
            return false;
        }
        // No double separator where an empty recent-file list was.
        if (nInserted == 0 && nPlaceholder > 0 && nPlaceholder < ItemGetCount() &&
            m_arrItems[nPlaceholder].IsSeparator() && m_arrItems[nPlaceholder - 1].IsSeparator())
            m_arrItems.erase(m_arrItems.begin() + nPlaceholder);
    }
    RecalcContentSize();
    return true;
}

// Makes a Windows menu from the items. The caller owns the result and must destroy it, which frees
// the attached sub-menus too. Only text, ids and structure are carried over, not check or enabled
// state.
HMENU CExtPopupMenuWnd::ExportToHMenu(bool bDeep) const
{
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == nullptr)
        return nullptr;
    for (const MENUITEMDATA& item : m_arrItems)
    {
        if (item.IsSeparator())
        {
            ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        CString sText = item.m_sItemText;
        // The reverse of the split in SetTextWithAccel.
        if (!item.m_sAccelText.IsEmpty())
            sText += "\t" + item.m_sAccelText;
        if (item.IsPopup())
        {
            // A shallow export still puts an empty popup in place, so the positions match those of
            // this menu.
            HMENU hSub = bDeep ? item.m_pWndChild->ExportToHMenu(true) : ::CreatePopupMenu();
            if (hSub == nullptr || !::AppendMenuA(hMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(hSub), sText))
            {
                // Attaching a sub-menu hands it to the parent menu. When that fails, nobody else
                // would free it.
                if (hSub != nullptr)
                    ::DestroyMenu(hSub);
            }
        }
        else
            ::AppendMenuA(hMenu, MF_STRING, item.GetCmdID(), sText);
    }
    return hMenu;
}

// Adds the open MDI document windows to the end of the menu: up to nine entries, then a separator
// and "More Windows". Returns false when no MDI frame is found from the given window upward.
bool CExtPopupMenuWnd::UpdateMdiWindowsList(CWnd* pWndFrame)
{
    HWND hWndStart = pWndFrame != nullptr ? pWndFrame->GetSafeHwnd() : m_hWndCmdReceiver;
    CMDIFrameWnd* pFrame = nullptr;
    // Looks up permanent objects only, so windows without an MFC object are passed over and no
    // temporary wrappers arise.
    for (HWND hWnd = hWndStart; hWnd != nullptr && pFrame == nullptr; hWnd = ::GetParent(hWnd))
        pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(hWnd));
    if (pFrame == nullptr || pFrame->m_hWndMDIClient == nullptr)
        return false;
    HWND hWndClient = pFrame->m_hWndMDIClient;
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(m_hWndCmdReceiver);
    // Sets the list off from what stands before it, unless the menu is empty or already ends in a
    // separator.
    if (!m_arrItems.empty() && !m_arrItems.back().IsSeparator() && !ItemInsert(0))
        return false;
    HWND hWndActive = reinterpret_cast<HWND>(::SendMessage(hWndClient, WM_MDIGETACTIVE, 0, 0));
    if (hWndActive != nullptr)
    {
        CMDIChildWnd* pActive = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(hWndActive));
        // An active child that is hidden and only pretends to be inactive must not be marked, so
        // the list then has no active entry.
        if (pActive != nullptr && pActive->m_bPseudoInactive && !::IsWindowVisible(hWndActive))
            hWndActive = nullptr;
    }
    const CString sDocFmt = ToolkitString(30006, "Document \"%s\"");
    int nCounter = 0;
    // The MDI client numbers its children in sequence, so the first missing id ends the list.
    for (UINT nID = ID_MDI_FIRST_CHILD;; ++nID)
    {
        HWND hWndChild = ::GetDlgItem(hWndClient, static_cast<int>(nID));
        // The MDI client may keep the "More Windows" id free and number the
        // tenth child after it.
        if (hWndChild == nullptr && nID == ID_MDI_MORE_WINDOWS)
            continue;
        if (hWndChild == nullptr)
            break;
        // Hidden windows are skipped before counting, so the visible entries are numbered without
        // gaps.
        if (!::IsWindowVisible(hWndChild))
            continue;
        // Reached at the tenth visible window, which itself gets no entry; "More Windows" stands
        // for it and the rest.
        if (++nCounter == 10)
        {
            if (!ItemInsert(0))
                return false;
            CExtCmdItem* pMore = FindOrAllocCommand(sProfile, ID_MDI_MORE_WINDOWS);
            if (pMore == nullptr)
                return false;
            pMore->m_sMenuText = pMore->m_sToolbarText = ToolkitString(30007, "More Windows");
            pMore->m_sTipTool = pMore->m_sTipStatus = ToolkitString(30008, "Manage opened document windows");
            if (!ItemInsert(ID_MDI_MORE_WINDOWS))
                return false;
            break;
        }
        CExtCmdItem* pCmd = FindOrAllocCommand(sProfile, nID);
        if (pCmd == nullptr)
            return false;
        const int nLen = ::GetWindowTextLengthA(hWndChild);
        CString sWindowText;
        if (nLen > 0)
        {
            // One more than the text length, for the terminating zero.
            std::vector<char> buf(static_cast<size_t>(nLen) + 1, '\0');
            ::GetWindowTextA(hWndChild, buf.data(), nLen + 1);
            sWindowText = buf.data();
        }
        // The number is the mnemonic, as in "&3 Report". The command must have its text before
        // ItemInsert copies it.
        pCmd->m_sMenuText.Format("&%d %s", nCounter, static_cast<LPCTSTR>(sWindowText));
        pCmd->m_sToolbarText = pCmd->m_sMenuText;
        pCmd->m_sTipStatus.Format(sDocFmt, static_cast<LPCTSTR>(sWindowText));
        pCmd->m_sTipTool = pCmd->m_sTipStatus;
        const bool bActive = hWndChild == hWndActive;
        pCmd->SetRadio(bActive);
        if (!ItemInsert(nID))
            return false;
        if (bActive)
        {
            // Relies on ItemInsert having put the new entry last.
            MENUITEMDATA& item = m_arrItems.back();
            item.Check(true);
            item.SetRadio(!g_bMdiActiveCheckMark);
        }
    }
    RecalcContentSize();
    return true;
}

// Popup items keep their own receiver and separators are passed over. The receiver also selects
// the profile in GetCmd and GetIconPtr, so a new target can change which command and icon an item
// finds. Sizes are not measured again here.
void CExtPopupMenuWnd::SetCmdTargetForItems(HWND hWndTarget, bool bThisLevelOnly)
{
    for (MENUITEMDATA& item : m_arrItems)
    {
        if (item.IsPopup())
        {
            if (!bThisLevelOnly)
                item.m_pWndChild->SetCmdTargetForItems(hWndTarget, true);
        }
        else if (!item.IsSeparator())
            item.m_hWndSpecCmdReceiver = hWndTarget;
    }
}

// ---------------------------------------------------------------------------
// Items

UINT CExtPopupMenuWnd::ItemGetCmdId(int nIndex) const
{
    // An invalid index gives 0, the same answer as for a separator.
    return IsIndexValid(nIndex) ? m_arrItems[nIndex].GetCmdID() : 0;
}

// The reference may point into the item, so it holds only until the item list changes.
const CExtCmdIcon& CExtPopupMenuWnd::ItemGetIcon(int nIndex) const
{
    const CExtCmdIcon* pIcon = IsIndexValid(nIndex) ? m_arrItems[nIndex].GetIconPtr() : nullptr;
    return pIcon != nullptr ? *pIcon : EmptyIcon();
}

CString CExtPopupMenuWnd::ItemGetText(int nIndex) const
{
    return IsIndexValid(nIndex) ? m_arrItems[nIndex].GetText() : CString();
}

CString CExtPopupMenuWnd::ItemGetAccelText(int nIndex) const
{
    return IsIndexValid(nIndex) ? m_arrItems[nIndex].GetAccelText() : CString();
}

// Searches behind nStartAfter without wrapping; a negative value starts at item 0. To go through
// equal ids, pass in the last hit.
int CExtPopupMenuWnd::ItemFindByCmdId(UINT nCmdID, int nStartAfter) const
{
    for (int i = nStartAfter < 0 ? 0 : nStartAfter + 1; i < ItemGetCount(); ++i)
        if (m_arrItems[i].GetCmdID() == nCmdID)
            return i;
    return -1;
}

bool CExtPopupMenuWnd::ItemSetIcon(int nIndex, const CExtCmdIcon& icon)
{
    if (!IsIndexValid(nIndex))
        return false;
    MENUITEMDATA& item = m_arrItems[nIndex];
    // Other items take their icon from the command, so giving them one here is refused.
    if (!item.IsPopup() && !item.IsNoCmdUI())
        return false;
    if (icon.IsEmpty())
        item.m_iconPopup.Empty();
    else
        item.m_iconPopup = icon;
    // The item is measured first, since the menu's layout works from the item sizes. The other
    // setters keep this order.
    item.MeasureItem();
    RecalcContentSize();
    return true;
}

bool CExtPopupMenuWnd::ItemSetText(int nIndex, LPCTSTR sText)
{
    if (!IsIndexValid(nIndex))
        return false;
    m_arrItems[nIndex].SetTextWithAccel(sText);
    m_arrItems[nIndex].MeasureItem();
    RecalcContentSize();
    return true;
}

bool CExtPopupMenuWnd::ItemSetAccelText(int nIndex, LPCTSTR sText)
{
    if (!IsIndexValid(nIndex))
        return false;
    m_arrItems[nIndex].SetAccelText(sText);
    m_arrItems[nIndex].MeasureItem();
    RecalcContentSize();
    return true;
}

CExtPopupMenuWnd* CExtPopupMenuWnd::ItemGetSubMenu(int nIndex) const
{
    return IsIndexValid(nIndex) ? m_arrItems[nIndex].m_pWndChild : nullptr;
}

bool CExtPopupMenuWnd::ItemIsDisplayed(int nIndex) const
{
    // An invalid index throws here, unlike in the getters above that return an empty value.
    return ItemGetAt(nIndex).IsDisplayed();
}

void CExtPopupMenuWnd::ItemSetDisplayed(int nIndex, bool bForceDisplayed)
{
    // Changes the force bit; A_DISPLAYED stays as it was.
    ItemGetAt(nIndex).SetForceDisplayed(bForceDisplayed);
    RecalcContentSize();
}

// A negative index removes all items and succeeds, while one past the end returns false and
// changes nothing.
bool CExtPopupMenuWnd::ItemRemove(int nIndex)
{
    if (nIndex < 0)
    {
        UpdateFromMenu(nullptr);
        RecalcContentSize();
        return true;
    }
    if (nIndex >= ItemGetCount())
        return false;
    // The sub-menu has to be destroyed before the item is erased, because afterwards nothing
    // points to it any more.
    DestroySubMenu(m_arrItems[nIndex]);
    m_arrItems.erase(m_arrItems.begin() + nIndex);
    // The current index may now mean another item or none, so the selection is dropped.
    m_nCurIndex = -1;
    RecalcContentSize();
    return true;
}

// Returns how many were removed. The selection is dropped in either case, but the layout is redone
// only after a real change.
int CExtPopupMenuWnd::ItemRemoveSeparators()
{
    const size_t nBefore = m_arrItems.size();
    m_arrItems.erase(std::remove_if(m_arrItems.begin(), m_arrItems.end(),
                                    [](const MENUITEMDATA& item) { return item.IsSeparator(); }),
                     m_arrItems.end());
    const int nRemoved = static_cast<int>(nBefore - m_arrItems.size());
    m_nCurIndex = -1;
    if (nRemoved > 0)
        RecalcContentSize();
    return nRemoved;
}

bool CExtPopupMenuWnd::ItemIsRowBreak(int nIndex) const
{
    return IsIndexValid(nIndex) && (m_arrItems[nIndex].m_nFlagsA & MENUITEMDATA::A_ROW_BREAK) != 0;
}

void CExtPopupMenuWnd::ItemSetRowBreak(int nIndex, bool bOn)
{
    if (!IsIndexValid(nIndex))
        return;
    BYTE& f = m_arrItems[nIndex].m_nFlagsA;
    f = static_cast<BYTE>(bOn ? (f | MENUITEMDATA::A_ROW_BREAK) : (f & ~MENUITEMDATA::A_ROW_BREAK));
}

bool CExtPopupMenuWnd::ItemIsCompact(int nIndex) const
{
    return IsIndexValid(nIndex) && m_arrItems[nIndex].IsCompact();
}

void CExtPopupMenuWnd::ItemSetCompact(int nIndex, bool bOn)
{
    // An unchanged value returns early and saves measuring and layout.
    if (!IsIndexValid(nIndex) || m_arrItems[nIndex].IsCompact() == bOn)
        return;
    BYTE& f = m_arrItems[nIndex].m_nFlagsA;
    f = static_cast<BYTE>(bOn ? (f | MENUITEMDATA::A_COMPACT) : (f & ~MENUITEMDATA::A_COMPACT));
    m_arrItems[nIndex].MeasureItem();
    RecalcContentSize();
}

bool CExtPopupMenuWnd::ItemIsEnabled(int nIndex) const
{
    return IsIndexValid(nIndex) && m_arrItems[nIndex].IsEnabled();
}

// Changes the B_ENABLED bit only, so ItemIsEnabled may still give the old answer for a popup
// without a command or a force-enabled item.
void CExtPopupMenuWnd::ItemEnable(int nIndex, bool bEnable)
{
    if (IsIndexValid(nIndex))
        m_arrItems[nIndex].Enable(bEnable);
}

// Stores a separate appearance flag that IsEnabled does not look at.
bool CExtPopupMenuWnd::ItemEnabledAppearanceSet(int nIndex, bool bEnabled)
{
    if (!IsIndexValid(nIndex))
        return false;
    m_arrItems[nIndex].m_bEnabledAppearance = bEnabled;
    return true;
}

bool CExtPopupMenuWnd::ItemIsBold(int nIndex) const
{
    return IsIndexValid(nIndex) && m_arrItems[nIndex].IsBold();
}

void CExtPopupMenuWnd::ItemSetBold(int nIndex, bool bOn)
{
    if (!IsIndexValid(nIndex) || m_arrItems[nIndex].IsBold() == bOn)
        return;
    m_arrItems[nIndex].SetBold(bOn);
    m_arrItems[nIndex].MeasureItem();
    RecalcContentSize();
}

bool CExtPopupMenuWnd::ItemIsDefault(int nIndex) const
{
    return IsIndexValid(nIndex) && (m_arrItems[nIndex].m_nFlagsC & MENUITEMDATA::C_DEFAULT) != 0;
}

// Default and bold go together: clearing the default also clears a bold set on its own. Other
// items keep their default flag, so the caller must clear the old default.
void CExtPopupMenuWnd::ItemSetDefault(int nIndex, bool bOn)
{
    if (!IsIndexValid(nIndex))
        return;
    BYTE& f = m_arrItems[nIndex].m_nFlagsC;
    f = static_cast<BYTE>(bOn ? (f | MENUITEMDATA::C_DEFAULT) : (f & ~MENUITEMDATA::C_DEFAULT));
    ItemSetBold(nIndex, bOn);
}

bool CExtPopupMenuWnd::ItemGetExtraFlag(int nIndex) const
{
    return IsIndexValid(nIndex) && (m_arrItems[nIndex].m_nFlagsB & MENUITEMDATA::B_EXTRA) != 0;
}

void CExtPopupMenuWnd::ItemSetExtraFlag(int nIndex, bool bOn)
{
    if (!IsIndexValid(nIndex))
        return;
    BYTE& f = m_arrItems[nIndex].m_nFlagsB;
    f = static_cast<BYTE>(bOn ? (f | MENUITEMDATA::B_EXTRA) : (f & ~MENUITEMDATA::B_EXTRA));
}

// The common last step of the inserting methods. A negative index appends, and an index equal to
// the count is valid. It does no layout, so callers follow with RecalcContentSize, and a
// sub-menu's parent link is theirs to set too.
bool CExtPopupMenuWnd::ItemInsertRecord(const MENUITEMDATA& record, int nIndex)
{
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    m_arrItems.insert(m_arrItems.begin() + nIndex, record);
    // The record may have been made for another menu; owner-based lookups must go to this one.
    m_arrItems[nIndex].m_pOwner = this;
    m_nCurIndex = -1;
    return true;
}

// The id selects the kind of item: the popup id makes a sub-menu, 0 a separator, and other ids a
// command item, which must already be registered in the profile. On false nothing has been
// inserted.
bool CExtPopupMenuWnd::ItemInsert(UINT nCmdID, int nIndex, LPCTSTR sText, const CExtCmdIcon& icon, HWND hWndCmdTarget)
{
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    MENUITEMDATA item(this);
    item.m_hWndSpecCmdReceiver = hWndCmdTarget != nullptr ? hWndCmdTarget : m_hWndCmdReceiver;
    item.m_nItemIndex = nIndex;
    if (nCmdID == kPopupCmdId)
    {
        item.MakePopup(nIndex, sText, icon);
        if (item.m_pWndChild == nullptr)
            return false;
        item.m_pWndChild->m_pWndParentMenu = this;
    }
    else if (nCmdID != 0)
    {
        LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(item.m_hWndSpecCmdReceiver);
        CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, nCmdID);
        if (pCmd == nullptr)
            return false;
        item.m_nCmdID = nCmdID;
        // A text passed in, even an empty one, replaces the command's text for this item alone. It
        // isn't split at a tab, as the accelerator text comes from the command.
        item.SetText(sText != nullptr ? CString(sText) : pCmd->m_sMenuText);
        item.SetAccelText(pCmd->m_sAccelText);
        item.MeasureItem();
    }
    else
        item.MeasureItem();
    item.SetDisplayed(true);
    ItemInsertRecord(item, nIndex);
    // In a sub-menu the parent is laid out first and then this menu.
    CExtPopupMenuWnd* pRecalc = IsTopLevel() || m_pWndParentMenu == nullptr ? this : m_pWndParentMenu;
    pRecalc->RecalcContentSize();
    if (pRecalc != this)
        RecalcContentSize();
    return true;
}

bool CExtPopupMenuWnd::ItemInsertWithIcon(UINT nCmdID, int nIndex, LPCTSTR sText, HICON hIcon, HWND hWndCmdTarget)
{
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, true);
    return ItemInsert(nCmdID, nIndex, sText, icon, hWndCmdTarget);
}

// Inserts an item that needs no registered command: text, icon and check state are the caller's.
// For a popup the accelerator text and nCheck are not used, and for id 0 the text is ignored.
bool CExtPopupMenuWnd::ItemInsertSpecial(UINT nCmdID, int nIndex, LPCTSTR sText, LPCTSTR sAccelText, int nCheck,
                                         const CExtCmdIcon& icon, HWND hWndCmdTarget)
{
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    MENUITEMDATA item(this);
    item.m_hWndSpecCmdReceiver = hWndCmdTarget != nullptr ? hWndCmdTarget : m_hWndCmdReceiver;
    // Set before the item is measured, because GetIconPtr would otherwise look for a command's
    // icon.
    item.SetNoCmdUI(true);
    item.SetForceDisplayed(true);
    if (nCmdID == kPopupCmdId)
    {
        item.MakePopup(nIndex, sText, icon);
        if (item.m_pWndChild == nullptr)
            return false;
        item.m_pWndChild->m_pWndParentMenu = this;
    }
    else
    {
        item.m_nCmdID = nCmdID;
        item.m_nItemIndex = nIndex;
        if (nCmdID != 0)
        {
            item.SetText(sText);
            item.SetAccelText(sAccelText);
            if (!icon.IsEmpty())
                item.m_iconPopup = icon;
            // nCheck 1 is a check mark, 2 the indeterminate state and 3 a checked radio mark;
            // other values leave the item unmarked.
            item.Check(nCheck == 1 || nCheck == 3);
            if (nCheck == 2)
                item.m_nFlagsB |= MENUITEMDATA::B_INDETERMINATE;
            if (nCheck == 3)
                item.SetRadio(true);
        }
        item.MeasureItem();
    }
    ItemInsertRecord(item, nIndex);
    RecalcContentSize();
    return true;
}

// Hands an existing menu over as a sub-menu. On true this menu owns it and will delete it; on
// false it stays with the caller untouched.
bool CExtPopupMenuWnd::ItemInsertPopup(CExtPopupMenuWnd* pSubMenu, int nIndex, LPCTSTR sText, const CExtCmdIcon& icon)
{
    if (pSubMenu == nullptr)
        return false;
    if (nIndex < 0)
        nIndex = ItemGetCount();
    if (nIndex > ItemGetCount())
        return false;
    MENUITEMDATA item(this);
    item.m_hWndSpecCmdReceiver = m_hWndCmdReceiver;
    // A menu that served as top-level before must lose that flag, or GetTopMenu would stop at it.
    pSubMenu->SetTopLevel(false);
    item.MakePopup(nIndex, sText, icon, pSubMenu);
    pSubMenu->m_pWndParentMenu = this;
    item.SetForceDisplayed(true);
    ItemInsertRecord(item, nIndex);
    RecalcContentSize();
    return true;
}

bool CExtPopupMenuWnd::ItemInsertPopupWithIcon(CExtPopupMenuWnd* pSubMenu, int nIndex, LPCTSTR sText, HICON hIcon)
{
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, true);
    return ItemInsertPopup(pSubMenu, nIndex, sText, icon);
}

// Finds the next item with the mnemonic, going round the list once. With 5 items and nStartAfter 2
// the order is 3, 4, 0, 1. The start item itself isn't tried, so -1 also comes back when it is the
// sole match.
int CExtPopupMenuWnd::ItemFindByMnemonic(char chAccel, int nStartAfter, bool bWrap, bool bDisplayedOnly) const
{
    const char ch = UpperChar(chAccel);
    // Zero marks items without a mnemonic and would match them all.
    if (ch == 0)
        return -1;
    const int nCount = ItemGetCount();
    auto matches = [&](int i) {
        const MENUITEMDATA& item = m_arrItems[i];
        if (item.m_cAccelChar != ch || (bDisplayedOnly && !item.IsDisplayed()))
            return false;
        if ((item.m_nFlagsA & MENUITEMDATA::A_DISABLED_POPUP) != 0)
            return false;
        // A popup without a command can be opened, so it matches without an enabled check; the
        // disabled popups are already out.
        return (item.IsPopup() && item.GetCmd() == nullptr) || item.IsEnabled();
    };
    int nStart = nStartAfter < 0 ? 0 : nStartAfter + 1;
    if (nStart >= nCount && bWrap)
        nStart = 0;
    for (int i = nStart; i < nCount; ++i)
        if (i != nStartAfter && matches(i))
            return i;
    // The items before startAfter, whether or not the first pass wrapped.
    for (int i = 0; i < nStartAfter && i < nCount; ++i)
        if (matches(i))
            return i;
    return -1;
}

// Searches like ItemFindByMnemonic, from behind the start item round to just before it. The
// comparison is exact, so case counts.
int CExtPopupMenuWnd::ItemFindByText(LPCTSTR sText, int nStartAfter) const
{
    if (sText == nullptr || *sText == '\0')
        return -1;
    const int nCount = ItemGetCount();
    for (int i = nStartAfter < 0 ? 0 : nStartAfter + 1; i < nCount; ++i)
        if (m_arrItems[i].GetText() == sText)
            return i;
    for (int i = 0; i < nStartAfter && i < nCount; ++i)
        if (m_arrItems[i].GetText() == sText)
            return i;
    return -1;
}

int CExtPopupMenuWnd::ItemFindBySubMenu(const CExtPopupMenuWnd* pSubMenu) const
{
    // Items without a sub-menu hold null, so a null argument would match the first of them.
    if (pSubMenu == nullptr)
        return -1;
    for (int i = 0; i < ItemGetCount(); ++i)
        if (m_arrItems[i].m_pWndChild == pSubMenu)
            return i;
    return -1;
}

// One displayed item is enough for false, and so is a split item that is no popup. An empty menu
// gives true.
bool CExtPopupMenuWnd::AreAllItemsRarelyUsed() const
{
    for (const MENUITEMDATA& item : m_arrItems)
        if (item.IsDisplayed() || (!item.IsPopup() && item.IsSplitItem()))
            return false;
    return true;
}

// Throws on an invalid index instead of returning a fallback. The reference is invalid after the
// next insert or removal.
CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetAt(int nIndex)
{
    if (!IsIndexValid(nIndex))
        AfxThrowInvalidArgException();
    return m_arrItems[nIndex];
}

const CExtPopupMenuWnd::MENUITEMDATA& CExtPopupMenuWnd::ItemGetAt(int nIndex) const
{
    if (!IsIndexValid(nIndex))
        AfxThrowInvalidArgException();
    return m_arrItems[nIndex];
}

// Forgets the places from an earlier layout. An empty rectangle contains no point, so an item left
// out of the next layout can't be found at its old place.
void CExtPopupMenuWnd::ResetItemRects()
{
    for (MENUITEMDATA& item : m_arrItems)
    {
        item.m_rcKeyTipAnchor.SetRectEmpty();
        item.m_rcItem.SetRectEmpty();
    }
}
