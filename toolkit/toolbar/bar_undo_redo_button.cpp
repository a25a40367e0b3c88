/*
 * Builds the undo/redo list popup of a tool-bar button and answers the popup's requests about
 * content, drawing, measuring, caption and selection. CreateListPopup copies the button's settings
 * into a new popup and registers static call-backs with the button as cookie, which lead back to
 * the virtual methods here. These ask the bar's customization site first; content, drawing,
 * measuring, margins and size have a fallback in the button, while selection events and the
 * caption are left to the site. Measuring, drawing and GetListSize share one font and
 * GetItemMargins, so a change to one must be carried to the others.
 */
#include "toolkit/toolbar/bar_undo_redo_button.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

// Dynamic creation constructs the button without arguments, which is why each constructor
// parameter has a default.
IMPLEMENT_DYNCREATE(CExtBarUndoRedoButton, CExtBarButton)

namespace {

// What an empty action text is measured as.
constexpr char kEmptyActionSample[] = "AaWwPpQqRrWwZz";
constexpr DWORD kStyleHasStrings = LBS_HASSTRINGS;                            // 0x40
// A mask of both owner-draw styles: a list with either one counts as owner-drawn. The default
// style 0x50200168 matches through its 0x20 bit.
constexpr DWORD kStyleOwnerDraw = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE; // 0x30
// With this style the scroll bar is shown disabled instead of hidden when all items fit, so
// GetListSize has to reserve its width even then.
constexpr DWORD kStyleScrollBarAlways = LBS_DISABLENOSCROLL;                  // 0x1000
// DT_VCENTER takes effect only together with DT_SINGLELINE. DT_NOPREFIX keeps an ampersand in an
// action text as a plain character instead of an underline mark.
constexpr UINT kItemTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;    // 0x824

// Tests the style of the live window and not m_dwListBoxStyle, because the site may have replaced
// the style when the popup was created. A list without a window counts as having no strings.
bool HasStrings(CListBox& wndListBox)
{
    return wndListBox.GetSafeHwnd() != nullptr && (wndListBox.GetStyle() & kStyleHasStrings) != 0;
}

// Measures with the font that is selected into the device context at the time, so the caller
// selects it first. DT_CALCRECT makes DrawText grow the empty rectangle to the text without
// drawing anything.
CSize MeasureSingleLine(HDC hDC, const CString& sText)
{
    CRect rc(0, 0, 0, 0);
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return rc.Size();
}

} // namespace

CExtBarUndoRedoButton::CExtBarUndoRedoButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle), m_lParamCookie(0), m_dwListBoxStyle(DEFAULT_LIST_BOX_STYLE),
      m_nListWidth(-1), m_nListHeight(250)
{}

// Returns nullptr while there is no bar or the bar has no window, and callers then use their own
// fallback. The active node is not tested, so a site call-back can be handed a null node.
CExtCustomizeSite* CExtBarUndoRedoButton::NodeSite() const
{
    if (m_pBar == nullptr || m_pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    return m_pBar->GetCustomizeSite();
}

// The value lives in the active command node when there is one, otherwise in the button. SetLParam
// makes the same choice, so both must keep the same condition; a value stored in the button stays
// hidden while a node is active.
LPARAM CExtBarUndoRedoButton::GetLParam() const
{
    return m_pCmdNodeActive != nullptr ? m_pCmdNodeActive->GetLParam() : m_lParamCookie;
}

void CExtBarUndoRedoButton::SetLParam(LPARAM lParam)
{
    if (m_pCmdNodeActive != nullptr)
        m_pCmdNodeActive->SetLParam(lParam);
    else
        m_lParamCookie = lParam;
}

// ---- the popup ------------------------------------------------------------------------

CExtPopupUndoRedoMenuWnd* CExtBarUndoRedoButton::CreateListPopup()
{
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::InstantiatePopupMenu(
        m_pBar != nullptr ? m_pBar->GetSafeHwnd() : nullptr, RUNTIME_CLASS(CExtPopupUndoRedoMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupUndoRedoMenuWnd*>(pMenu);
    // Reached for a failed creation as well as for a popup of another class. Deleting a null
    // pointer does nothing, and the popup of the other class has no other owner yet.
    if (pPopup == nullptr)
    {
        delete pMenu;
        return nullptr;
    }
    pPopup->m_lParamCookie = GetLParam();
    // The call-backs cast the cookie back from void* to CExtBarUndoRedoButton*, so it has to be
    // stored from exactly that pointer type. The button must also outlive every call the popup can
    // make through it.
    pPopup->m_pCbSelection = &CExtBarUndoRedoButton::OnPopupListBoxSelection;
    pPopup->m_pSelectionCookie = this;
    pPopup->m_pCbInitContent = &CExtBarUndoRedoButton::OnPopupListBoxInitContent;
    pPopup->m_pInitContentCookie = this;
    pPopup->m_pCbItemDraw = &CExtBarUndoRedoButton::OnPopupListBoxItemDraw;
    pPopup->m_pCbItemMeasure = &CExtBarUndoRedoButton::OnPopupListBoxItemMeasure;
    pPopup->m_pDrawMeasureCookie = this;
    pPopup->m_pCbFormatCaption = &CExtBarUndoRedoButton::OnPopupUndoRedoFormatCaption;
    pPopup->m_pFormatCaptionCookie = this;
    DWORD dwStyle = m_dwListBoxStyle;
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        // The site works on a copy, so whatever it writes there is dropped unless it answers true.
        DWORD dwSiteStyle = dwStyle;
        if (pSite->OnPopupListBoxGetStyle(this, m_pCmdNodeActive, dwSiteStyle))
            dwStyle = dwSiteStyle;
    }
    pPopup->m_dwListBoxStyle = dwStyle;
    const CSize sizeList = GetListSize();
    pPopup->m_nControlWidth = sizeList.cx;
    pPopup->m_nControlHeight = sizeList.cy;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    // Comes after the fields are set, so the popup already has its call-backs, style and size when
    // it is initialized. Without a command target it receives a null window handle.
    pPopup->InitPopupMenu(pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : nullptr);
    return pPopup;
}

bool CExtBarUndoRedoButton::HasMenu(bool bForCustomize) const
{
    return !bForCustomize;
}

CExtPopupMenuWnd* CExtBarUndoRedoButton::CreatePopupMenu()
{
    return CreateListPopup();
}

// There is nothing to insert here: the list gets its texts later through
// OnPopupListBoxInitContent. The answer just tells whether the popup is of the undo/redo kind.
bool CExtBarUndoRedoButton::FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND /*hWndCmdTarget*/)
{
    return dynamic_cast<CExtPopupUndoRedoMenuWnd*>(pPopup) != nullptr;
}

INT_PTR CExtBarUndoRedoButton::OnHelpHitTest(CPoint /*point*/)
{
    return static_cast<INT_PTR>(GetCmdID(true));
}

bool CExtBarUndoRedoButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    if (pPopup == nullptr || m_pCmdNodeActive == nullptr)
        return false;
    CWnd* pCmdTarget = GetCmdTargetWnd();
    HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : nullptr;
    // Taken before the insertion, because the old count is the index of the appended item: with 3
    // items present the new one is found at 3.
    const int nNewIndex = pPopup->ItemGetCount();
    if (!pPopup->ItemInsert(GetCmdID(true), -1, nullptr, CExtCmdIcon(), hWndCmdTarget))
        return false;
    CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(nNewIndex);
    // The item was inserted without text or icon and gets its content from the node here. The
    // check mark is set afterwards from the button's own style.
    item.InitFromCommandNode(hWndCmdTarget, m_pCmdNodeActive, nNewIndex, pPopup);
    item.SetCmdNode(m_pCmdNodeActive);
    item.Check((m_dwStyle & STYLE_CHECKED) != 0);
    return true;
}

// ---- the list ----------------------------------------------------------------------------

bool CExtBarUndoRedoButton::OnListBoxInit(CExtPopupInplaceListBox& wndListBox)
{
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        if (pSite->OnPopupListBoxInitContent(this, m_pCmdNodeActive, wndListBox))
            return true;
    }
    if (!HasStrings(wndListBox))
        return false;
    for (INT_PTR i = 0; i < m_arrActionTexts.GetSize(); ++i)
        wndListBox.AddString(m_arrActionTexts[i]);
    // LB_SETSEL, which SetSel sends, works on multiple-selection lists, as the default style
    // creates. An empty list is left without a selection but still counts as initialized.
    if (m_arrActionTexts.GetSize() > 0)
        wndListBox.SetSel(0, TRUE);
    return true;
}

// The button has no reaction of its own to the selection events: this method and the three after
// it pass the event to the site and answer false when there is none.
bool CExtBarUndoRedoButton::OnListBoxSelChange(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeSite* pSite = NodeSite();
    return pSite != nullptr && pSite->OnPopupListBoxSelChange(this, m_pCmdNodeActive, wndListBox);
}

bool CExtBarUndoRedoButton::OnListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeSite* pSite = NodeSite();
    return pSite != nullptr && pSite->OnPopupListBoxSelEndOK(this, m_pCmdNodeActive, wndListBox);
}

bool CExtBarUndoRedoButton::OnListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeSite* pSite = NodeSite();
    return pSite != nullptr && pSite->OnPopupListBoxSelEndCancel(this, m_pCmdNodeActive, wndListBox);
}

bool CExtBarUndoRedoButton::OnListBoxClose(CExtPopupInplaceListBox& wndListBox)
{
    CExtCustomizeSite* pSite = NodeSite();
    return pSite != nullptr && pSite->OnPopupListBoxClose(this, m_pCmdNodeActive, wndListBox);
}

bool CExtBarUndoRedoButton::OnListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, LPDRAWITEMSTRUCT pDIS)
{
    if (pDIS == nullptr)
        return false;
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        if (pSite->OnPopupListBoxItemDraw(this, m_pCmdNodeActive, wndListBox, pDIS))
            return true;
    }
    if (!HasStrings(wndListBox))
        return false;
    const int nCount = wndListBox.GetCount();
    const int nItem = static_cast<int>(pDIS->itemID);
    // The system uses item ID -1 for an empty list; as an int it is negative and is turned away
    // here, before GetText could be asked for it.
    if (nItem < 0 || nItem >= nCount)
        return false;
    // A change of focus alone needs no drawing, as no focus rectangle is shown; it is reported as
    // handled.
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return true;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    CRect rcItem(pDIS->rcItem);
    CRect rcFill = rcItem;
    // The last item also clears the area below it down to the client edge, which belongs to no
    // item and would otherwise keep old pixels. With an item bottom of 54 and a client bottom of
    // 80, the fill reaches 80 while the highlight still ends at 54.
    if (nItem == nCount - 1)
    {
        CRect rcClient;
        wndListBox.GetClientRect(&rcClient);
        rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
    }
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    ::FillRect(pDIS->hDC, &rcFill, pPM->GetBrush(COLOR_WINDOW));
    ::FillRect(pDIS->hDC, &rcItem, pPM->GetBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString sText;
    wndListBox.GetText(nItem, sText);
    if (sText.IsEmpty())
        return true;
    const CSize sizeMargins = GetItemMargins();
    CRect rcText = rcItem;
    rcText.DeflateRect(sizeMargins.cx, sizeMargins.cy);
    // The device context belongs to the caller, so mode, colour and font are remembered and put
    // back after the text is drawn.
    const int nOldMode = ::SetBkMode(pDIS->hDC, TRANSPARENT);
    const COLORREF clrOld =
        ::SetTextColor(pDIS->hDC, pPM->GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, m_pBar, 0));
    HGDIOBJ hOldFont = ::SelectObject(pDIS->hDC, pPM->m_FontNormal.GetSafeHandle());
    ::DrawTextA(pDIS->hDC, sText, sText.GetLength(), &rcText, kItemTextFormat);
    ::SelectObject(pDIS->hDC, hOldFont);
    ::SetTextColor(pDIS->hDC, clrOld);
    ::SetBkMode(pDIS->hDC, nOldMode);
    return true;
}

bool CExtBarUndoRedoButton::OnListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, LPMEASUREITEMSTRUCT pMIS)
{
    if (pMIS == nullptr)
        return false;
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        if (pSite->OnPopupListBoxItemMeasure(this, m_pCmdNodeActive, wndListBox, pMIS))
            return true;
    }
    if (!HasStrings(wndListBox))
        return false;
    // This size stands for an item ID outside the list and for an empty text; both are reported as
    // measured.
    pMIS->itemWidth = 10;
    pMIS->itemHeight = 10;
    const int nItem = static_cast<int>(pMIS->itemID);
    if (nItem < 0 || nItem >= wndListBox.GetCount())
        return true;
    CString sText;
    wndListBox.GetText(nItem, sText);
    if (sText.IsEmpty())
        return true;
    CClientDC dc(&wndListBox);
    HGDIOBJ hOldFont =
        ::SelectObject(dc.GetSafeHdc(), g_PaintManager.CurrentPaintManager()->m_FontNormal.GetSafeHandle());
    const CSize sizeText = MeasureSingleLine(dc.GetSafeHdc(), sText);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    const CSize sizeMargins = GetItemMargins();
    // Margins count on both sides, matching the deflated text rectangle in OnListBoxDrawItem. A
    // text of 60 x 13 with margins 2 x 1 gives an item of 64 x 15.
    pMIS->itemWidth = static_cast<UINT>(sizeText.cx + 2 * sizeMargins.cx);
    pMIS->itemHeight = static_cast<UINT>(sizeText.cy + 2 * sizeMargins.cy);
    return true;
}

CSize CExtBarUndoRedoButton::GetItemMargins()
{
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        const CSize sizeSite = pSite->OnPopupListBoxGetMargins(this, m_pCmdNodeActive);
        // Both values must be positive: a site answer of 4 x 0 is ignored as a whole and 2 x 1 is
        // used.
        if (sizeSite.cx > 0 && sizeSite.cy > 0)
            return sizeSite;
    }
    return CSize(2, 1);
}

// The list's size for the action texts. Each text is measured in the bar
// font (an empty one as a sample line), an owner-drawn list adds the item
// margins; the height is the sum plus 2. A fitted width (-1) adds the frame
// on both sides, and once the list reaches its highest (or always shows its
// scroll bar) also a frame and the scroll bar. A set list width wins.
CSize CExtBarUndoRedoButton::GetListSize()
{
    if (CExtCustomizeSite* pSite = NodeSite())
    {
        const CSize sizeSite = pSite->OnPopupListBoxCalcDropDownSize(this, m_pCmdNodeActive);
        if (sizeSite.cx > 0 && sizeSite.cy > 0)
            return sizeSite;
    }
    // With no texts to measure, a width below 1, such as the -1 for fitting, becomes 150 and a
    // height below 1 becomes 100.
    if ((m_dwListBoxStyle & kStyleHasStrings) == 0 || m_arrActionTexts.GetSize() == 0)
        return CSize(m_nListWidth < 1 ? 150 : m_nListWidth, m_nListHeight < 1 ? 100 : m_nListHeight);
    const CSize sizeMargins = GetItemMargins();
    const bool bOwnerDraw = (m_dwListBoxStyle & kStyleOwnerDraw) != 0;
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, g_PaintManager.CurrentPaintManager()->m_FontNormal.GetSafeHandle());
    int nHeight = 0;
    int nWidest = 0;
    for (INT_PTR i = 0; i < m_arrActionTexts.GetSize(); ++i)
    {
        const CString& sText = m_arrActionTexts[i];
        CSize sizeItem = MeasureSingleLine(hDC, sText.IsEmpty() ? CString(kEmptyActionSample) : sText);
        if (bOwnerDraw)
            sizeItem += CSize(2 * sizeMargins.cx, 2 * sizeMargins.cy);
        nHeight += sizeItem.cy;
        nWidest = std::max(nWidest, static_cast<int>(sizeItem.cx));
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    // Owner-drawn example with margins 2 x 1 and texts 16 high, the widest 120: three items give 3
    // * 18 + 2 = 56, twenty give 362, which is cut to the limit of 250.
    nHeight += 2;
    int nWidth = nWidest;
    const bool bFitWidth = m_nListWidth == -1;
    if (bFitWidth)
        nWidth += 2 * ::GetSystemMetrics(SM_CXFRAME);
    const bool bFits = nHeight <= m_nListHeight;
    if (!bFits || (m_dwListBoxStyle & kStyleScrollBarAlways) != 0)
    {
        if (!bFits)
            nHeight = m_nListHeight;
        // With a widest item of 124, a frame of 4 and a scroll bar of 17, the fitted width is 132
        // without a scroll bar and 132 + 21 = 153 with one.
        if (bFitWidth)
            nWidth += ::GetSystemMetrics(SM_CXFRAME) + ::GetSystemMetrics(SM_CXVSCROLL);
    }
    if (m_nListWidth >= 1)
        nWidth = m_nListWidth;
    return CSize(nWidth, nHeight);
}

bool CExtBarUndoRedoButton::OnFormatCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup)
{
    CExtCustomizeSite* pSite = NodeSite();
    return pSite != nullptr && pSite->OnPopupUndoRedoFormatCaption(this, m_pCmdNodeActive, pPopup, sCaption);
}

// ---- the forwarding call-backs ---------------------------------------------------------------

bool CExtBarUndoRedoButton::OnPopupListBoxSelection(CExtPopupInplaceListBox& wndListBox, void* pCookie, int nEvent)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    if (pButton == nullptr)
        return false;
    switch (nEvent)
    {
    case CExtPopupInplaceListBox::SELECTION_CHANGED:
        return pButton->OnListBoxSelChange(wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_OK:
        return pButton->OnListBoxSelEndOK(wndListBox);
    case CExtPopupInplaceListBox::SELECTION_END_CANCEL:
        return pButton->OnListBoxSelEndCancel(wndListBox);
    // The destruction of the list is passed on as its closing.
    case CExtPopupInplaceListBox::SELECTION_DESTROYED:
        return pButton->OnListBoxClose(wndListBox);
    default:
        return false;
    }
}

bool CExtBarUndoRedoButton::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, void* pCookie)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnListBoxInit(wndListBox);
}

bool CExtBarUndoRedoButton::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, void* pCookie,
                                                   LPDRAWITEMSTRUCT pDIS)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnListBoxDrawItem(wndListBox, pDIS);
}

bool CExtBarUndoRedoButton::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, void* pCookie,
                                                      LPMEASUREITEMSTRUCT pMIS)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnListBoxMeasureItem(wndListBox, pMIS);
}

bool CExtBarUndoRedoButton::OnPopupUndoRedoFormatCaption(CString& sCaption, CExtPopupUndoRedoMenuWnd* pPopup,
                                                         void* pCookie)
{
    auto* pButton = static_cast<CExtBarUndoRedoButton*>(pCookie);
    return pButton != nullptr && pButton->OnFormatCaption(sCaption, pPopup);
}
