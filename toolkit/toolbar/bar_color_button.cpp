/*
 * Implements a button that holds a default and a selected colour, shows the selected one in its
 * icon and offers a colour popup. Values are kept in members, but an active command node takes
 * over the notification value and the two visibility flags, and the customization site of a live
 * bar can replace colours, texts and the icon. ConfigureColorPopup collects all of this through
 * the getters, both for the drop-down and for the sub-menu that PutToPopupMenu builds. A new
 * selected colour runs through SetColor to RefreshColorIcon, which files the icon under the
 * command, while ExecuteCommand reports the colour to the site or the command target.
 */
#include "toolkit/toolbar/bar_color_button.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_ids.h"

IMPLEMENT_DYNCREATE(CExtBarColorButton, CExtBarButton)

namespace {

constexpr int kColorIconSize = 16;

// The site of the button's bar when the button has an active node.
CExtCustomizeSite* NodeSiteOf(const CExtBarButton& button, CExtCustomizeCmdTreeNode* pNode)
{
    // Null means the caller goes on with its own stored value, which covers a button without a
    // node, without a bar, or on a bar whose window does not exist.
    CExtToolControlBar* pBar = button.GetBar();
    if (pNode == nullptr || pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    return pBar->GetCustomizeSite();
}

// The bar font turned into the letter font: "Times New Roman", 3/2 as
// high, weight 900.
HFONT CreateLetterFont()
{
    LOGFONTA lf = {};
    CFont& fontBar = g_PaintManager.CurrentPaintManager()->m_FontNormal;
    // Without a usable bar font the height starts at -11, and the integer arithmetic below makes
    // it -16. The caller owns the returned font and must delete it.
    if (fontBar.GetSafeHandle() == nullptr ||
        ::GetObjectA(static_cast<HFONT>(fontBar.GetSafeHandle()), sizeof(lf), &lf) == 0)
        lf.lfHeight = -11;
    lf.lfHeight = lf.lfHeight * 3 / 2;
    // Zero width lets the system choose one that suits the new height, rather than keeping the bar
    // font's.
    lf.lfWidth = 0;
    lf.lfWeight = 900;
    ::lstrcpynA(lf.lfFaceName, "Times New Roman", LF_FACESIZE);
    return ::CreateFontIndirectA(&lf);
}

bool LoadPictureWithColorBar(UINT nResourceId, COLORREF clr, CExtBitmap& bmp)
{
    if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, nullptr, true, false))
        return false;
    // The steps depend on their order: 32 bits per pixel gives room for alpha, and magenta is
    // cleared before the bar is drawn, since a bar in that same magenta would otherwise be wiped
    // out too.
    if (!bmp.ConvertTo32Bpp())
        return false;
    bmp.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
    for (int y = 12; y <= 15; ++y)
        for (int x = 1; x <= 14; ++x)
            bmp.SetPixelColor(x, y, clr, 255);
    return true;
}

} // namespace

CExtBarColorButton::CExtBarColorButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle, COLORREF clrDefault,
                                       COLORREF clrSelected, int nIconKind)
    : CExtBarButton(pBar, nCmdID, dwStyle), m_clrDefault(clrDefault), m_clrSelected(clrSelected), m_lParamCookie(0),
      m_nOptions(OPTION_DEFAULT_COLOR_BUTTON | OPTION_CUSTOM_COLOR_BUTTON), m_nIconKind(nIconKind)
{
    // The virtual calls made from here resolve to this class, as a derived part is not yet
    // constructed; a derived class with its own icon has to refresh again.
    RefreshColorIcon();
}

void CExtBarColorButton::BuildColorIcon(int nIconKind, COLORREF clr, CExtCmdIcon& icon)
{
    icon.Empty();
    // The value -1 stands for no colour, and this test comes before the kind, so each kind gives
    // the same blank icon.
    if (clr == COLORREF(-1))
    {
        icon.m_bmpNormal.CreateFilled(RGB(0, 0, 0), CSize(kColorIconSize, kColorIconSize), 0);
        return;
    }
    switch (nIconKind)
    {
    case ICON_KIND_FRAMED_SWATCH:
        icon.AssignFromHICON(CreateFramedColorSwatchIcon(clr), false);
        return;
    case ICON_KIND_LETTER:
    {
        HFONT hFont = CreateLetterFont();
        icon.AssignFromHICON(CreateColorLetterAIcon(clr, hFont), false);
        // The font is needed only while the icon is drawn, so it is released here.
        if (hFont != nullptr)
            ::DeleteObject(hFont);
        return;
    }
    case ICON_KIND_PICTURE_A:
    case ICON_KIND_PICTURE_B:
    {
        CExtBitmap bmp;
        const UINT nId =
            nIconKind == ICON_KIND_PICTURE_A ? IDB_EXT_COLOR_BUTTON_PICTURE_A : IDB_EXT_COLOR_BUTTON_PICTURE_B;
        if (LoadPictureWithColorBar(nId, clr, bmp))
        {
            icon.m_bmpNormal = bmp;
            return;
        }
        // A picture that cannot be loaded or converted falls through to the plain swatch, so the
        // button still shows its colour.
        break;
    }
    default:
        break;
    }
    icon.AssignFromHICON(CreateColorSwatchIcon(clr), false);
}

void CExtBarColorButton::GenerateColorIcon(CExtCmdIcon* pIcon)
{
    if (pIcon == nullptr)
        return;
    pIcon->Empty();
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
    {
        pSite->OnColorItemGenerateIcon(this, m_pCmdNodeActive, GetColor(true), *pIcon);
        // A site that leaves the icon empty has declined, and the button's own kind is drawn
        // instead.
        if (!pIcon->IsEmpty())
            return;
    }
    BuildColorIcon(m_nIconKind, GetColor(true), *pIcon);
}

void CExtBarColorButton::RefreshColorIcon()
{
    CExtCmdIcon icon;
    GenerateColorIcon(&icon);
    // The icon lives in the command manager, not in the button, so without a bar window, a valid
    // command id or a profile there is nowhere to put it and the generated one is dropped.
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr || !CExtCmdManager::IsCommandId(GetCmdID(true)))
        return;
    if (LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_pBar->GetSafeHwnd()))
        g_CmdManager->SetCommandIcon(lpszProfile, GetCmdID(true), icon);
}

COLORREF CExtBarColorButton::GetColor(bool bSelected) const
{
    // The stored colour is only the starting value; the site receives it by reference and may
    // overwrite it.
    COLORREF clr = bSelected ? m_clrSelected : m_clrDefault;
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
        pSite->OnColorItemValueGet(const_cast<CExtBarColorButton*>(this), m_pCmdNodeActive, clr, bSelected);
    return clr;
}

void CExtBarColorButton::SetColor(COLORREF clr, bool bSelected)
{
    // The site is told before the comparison, so it hears of equal colours too, and before the
    // refresh, because the icon is made from GetColor, which asks the site again.
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
        pSite->OnColorItemValueSet(this, m_pCmdNodeActive, clr, bSelected);
    COLORREF& clrStored = bSelected ? m_clrSelected : m_clrDefault;
    if (clrStored == clr)
        return;
    clrStored = clr;
    // The icon shows the selected colour alone, so a new default leaves it as it is.
    if (bSelected)
        RefreshColorIcon();
}

LPARAM CExtBarColorButton::GetLParam() const
{
    // Getter and setter choose the same place, node or member. A value set before a node became
    // active stays in the member and is not seen while the node is there.
    return m_pCmdNodeActive != nullptr ? m_pCmdNodeActive->GetLParam() : m_lParamCookie;
}

void CExtBarColorButton::SetLParam(LPARAM lParam)
{
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->SetLParam(lParam);
    else
        m_lParamCookie = lParam;
}

bool CExtBarColorButton::IsDefaultColorBtnVisible() const
{
    // A node alone decides here, with no need for a bar window or site, unlike the colours and
    // texts.
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_DEFAULT) != 0;
    return (m_nOptions & OPTION_DEFAULT_COLOR_BUTTON) != 0;
}

void CExtBarColorButton::SetDefaultColorBtnVisible(bool bVisible)
{
    // With a node the flag is changed there and m_nOptions keeps its old bit; writing the member
    // instead would have no effect on the getter.
    if (m_pCmdNodeActive != nullptr)
    {
        if (bVisible)
            m_pCmdNodeActive->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_DEFAULT, 0);
        else
            m_pCmdNodeActive->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_DEFAULT);
        return;
    }
    m_nOptions = static_cast<BYTE>(bVisible ? (m_nOptions | OPTION_DEFAULT_COLOR_BUTTON)
                                            : (m_nOptions & ~OPTION_DEFAULT_COLOR_BUTTON));
}

bool CExtBarColorButton::IsCustomColorBtnVisible() const
{
    if (m_pCmdNodeActive != nullptr)
        return (m_pCmdNodeActive->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_CUSTOM) != 0;
    return (m_nOptions & OPTION_CUSTOM_COLOR_BUTTON) != 0;
}

void CExtBarColorButton::SetCustomColorBtnVisible(bool bVisible)
{
    // Same split as for the default colour button: the node's flag if there is a node, else the
    // option bit.
    if (m_pCmdNodeActive != nullptr)
    {
        if (bVisible)
            m_pCmdNodeActive->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_CUSTOM, 0);
        else
            m_pCmdNodeActive->ModifyFlags(0, CExtCustomizeCmdTreeNode::__ECTN_TBB_MCB_CUSTOM);
        return;
    }
    m_nOptions = static_cast<BYTE>(bVisible ? (m_nOptions | OPTION_CUSTOM_COLOR_BUTTON)
                                            : (m_nOptions & ~OPTION_CUSTOM_COLOR_BUTTON));
}

CString CExtBarColorButton::GetDefaultColorBtnText() const
{
    // The site works on a copy, so its text is asked for on each call and never stored in the
    // button.
    CString sText = m_sBtnTextColorDefault;
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
        pSite->OnColorItemDefaultBtnTextGet(const_cast<CExtBarColorButton*>(this), m_pCmdNodeActive, sText);
    return sText;
}

void CExtBarColorButton::SetDefaultColorBtnText(LPCTSTR lpszText)
{
    // Null is stored as an empty text, which makes ConfigureColorPopup leave the popup's own label
    // in place.
    m_sBtnTextColorDefault = lpszText != nullptr ? lpszText : "";
}

CString CExtBarColorButton::GetCustomColorBtnText() const
{
    CString sText = m_sBtnTextColorCustom;
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
        pSite->OnColorItemCustomBtnTextGet(const_cast<CExtBarColorButton*>(this), m_pCmdNodeActive, sText);
    return sText;
}

void CExtBarColorButton::SetCustomColorBtnText(LPCTSTR lpszText)
{
    m_sBtnTextColorCustom = lpszText != nullptr ? lpszText : "";
}

// ---- the popup and execution ------------------------------------------------------------

bool CExtBarColorButton::HasMenu(bool bForCustomize) const
{
    return !bForCustomize;
}

CExtPopupMenuWnd* CExtBarColorButton::CreatePopupMenu()
{
    return CExtPopupMenuWnd::InstantiatePopupMenu(m_pBar != nullptr ? m_pBar->GetSafeHwnd() : nullptr,
                                                  RUNTIME_CLASS(CExtPopupColorMenuWnd), this);
}

void CExtBarColorButton::ConfigureColorPopup(CExtPopupMenuWnd* pPopup) const
{
    // Any other kind of popup is left untouched without notice, so callers that need to know must
    // test the type themselves, as FillDropDownPopup does.
    auto* pColorPopup = dynamic_cast<CExtPopupColorMenuWnd*>(pPopup);
    if (pColorPopup == nullptr)
        return;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    pColorPopup->m_hWndNotifyColorChanged = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : nullptr;
    pColorPopup->m_lParamCookie = GetLParam();
    BYTE nFlags = 0;
    if (IsDefaultColorBtnVisible())
        nFlags |= CExtPopupColorMenuWnd::BUTTON_DEFAULT_COLOR;
    if (IsCustomColorBtnVisible())
        nFlags |= CExtPopupColorMenuWnd::BUTTON_CUSTOM_COLOR;
    pColorPopup->m_nButtonFlags = nFlags;
    // The colours come through the getters, so the popup opens with the site's values where a site
    // supplies them.
    pColorPopup->m_clrDefault = GetColor(false);
    pColorPopup->m_clrInitial = GetColor(true);
    const CString sDefault = GetDefaultColorBtnText();
    if (!sDefault.IsEmpty())
        pColorPopup->m_sBtnTextColorDefault = sDefault;
    const CString sCustom = GetCustomColorBtnText();
    if (!sCustom.IsEmpty())
        pColorPopup->m_sBtnTextColorCustom = sCustom;
    pColorPopup->SetCmdNode(m_pCmdNodeActive);
}

bool CExtBarColorButton::FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND /*hWndCmdTarget*/)
{
    // False tells the caller that nothing was filled in. The window passed in is not used, as
    // ConfigureColorPopup finds the command target itself.
    if (dynamic_cast<CExtPopupColorMenuWnd*>(pPopup) == nullptr)
        return false;
    ConfigureColorPopup(pPopup);
    return true;
}

void CExtBarColorButton::ExecuteCommand()
{
    // The bar has two chances to stop the command, a veto first and then a late handler; true from
    // either ends it before site or target hears anything.
    if (m_pBar == nullptr || m_pBar->OnButtonExecuteVeto(this))
        return;
    if (m_pBar->OnButtonExecuteLate(this))
        return;
    // Read once, so that the site and the command target are given the same colour and value.
    const COLORREF clr = GetColor(true);
    const LPARAM lParam = GetLParam();
    if (CExtCustomizeSite* pSite = NodeSiteOf(*this, m_pCmdNodeActive))
    {
        // True means the site has dealt with the change, and no message goes out. Otherwise the
        // message is sent synchronously and its handler finishes before this method returns.
        if (pSite->OnColorItemChangedFinally(this, m_pCmdNodeActive, true, clr, lParam))
            return;
    }
    CWnd* pCmdTarget = GetCmdTargetWnd();
    if (pCmdTarget == nullptr || pCmdTarget->GetSafeHwnd() == nullptr)
        return;
    ::SendMessageA(pCmdTarget->GetSafeHwnd(), CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally,
                   static_cast<WPARAM>(clr), lParam);
}

INT_PTR CExtBarColorButton::OnHelpHitTest(CPoint /*point*/)
{
    return static_cast<INT_PTR>(GetCmdID(true));
}

bool CExtBarColorButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr || m_pBar == nullptr)
        return false;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : nullptr;
    // Inserting at -1 appends, so the count taken beforehand is the new item's index: with 5 items
    // present, the new one is number 5.
    const int nNewIndex = pPopup->ItemGetCount();
    // On a bar with a dock site, a button with a node becomes an item initialised from that node;
    // other buttons get a ready-made colour popup as a sub-menu.
    if (m_pBar->m_pDockSite != nullptr && m_pCmdNodeActive != nullptr)
    {
        if (!pPopup->ItemInsert(GetCmdID(true), -1, nullptr, CExtCmdIcon(), hWndCmdTarget))
            return false;
        CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNewIndex);
        item.InitFromCommandNode(hWndCmdTarget, m_pCmdNodeActive, nNewIndex, pPopup);
        item.SetCmdNode(m_pCmdNodeActive);
        // The checked style is carried over only to popups laid out in rows.
        if ((pPopup->TrackFlagsGet() & TPMX_ROW_LAYOUT) != 0)
            item.Check((m_dwStyle & STYLE_CHECKED) != 0);
        return true;
    }
    CExtPopupMenuWnd* pColorPopup = CExtPopupMenuWnd::InstantiatePopupMenu(
        m_pBar->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupColorMenuWnd), const_cast<CExtBarColorButton*>(this));
    if (pColorPopup == nullptr)
        return false;
    pColorPopup->InitPopupMenu(hWndCmdTarget);
    ConfigureColorPopup(pColorPopup);
    CExtCmdItem* pCmdItem = FindCmdItem(true);
    const CString sText = pCmdItem != nullptr ? pCmdItem->m_sMenuText : CString();
    // A refused insertion leaves the popup with this method, which has to delete it; after success
    // it belongs to the menu and must not be deleted here.
    if (!pPopup->ItemInsertPopup(pColorPopup, -1, sText, GetIconOrEmpty()))
    {
        delete pColorPopup;
        return false;
    }
    pPopup->ItemGetAt(nNewIndex).Enable(!IsDisabled());
    return true;
}
