// The command list of the Customize dialog: lines of command-tree nodes,
// their measuring and painting as menu items, and the command drag.
#include "toolkit/toolbar/customize/customize_command_list_box.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/toolbar/customize/customize_form.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtCustomizeCommandListBox, CListBox)

namespace {

// A press must move this far (in x or in y) before it drags.
constexpr int kCommandDragThreshold = 3;
// The height of a line before anything was measured.
constexpr int kDefaultCommandLineHeight = 16;
// The least height of a command line.
constexpr int kMinCommandLineHeight = 22;

// Inserting, measuring and painting take the separator's text from here, so the measured size
// matches what is drawn. The literal serves as the fallback text.
CString CommandListSeparatorText()
{
    return CExtCustomizeForm::LoadFormString(IDS_EXT_CUSTOMIZE_SEPARATOR, "  <Separator>  ");
}

// The single-line extent of the text in the theme's normal font.
CSize MeasureCommandLineText(CWnd& wnd, CExtPaintManager* pPM, const CString& sText)
{
    CClientDC dc(&wnd);
    CFont* pOldFont = nullptr;
    // Without a theme font the text is measured in the font the device context already has.
    if (pPM != nullptr && pPM->m_FontNormal.GetSafeHandle() != nullptr)
        pOldFont = dc.SelectObject(&pPM->m_FontNormal);
    CRect rc(0, 0, 0, 0);
    // An empty text is measured as one blank, which keeps the height of a text line instead of
    // zero.
    dc.DrawText(sText.IsEmpty() ? CString(" ") : sText, &rc, DT_CALCRECT | DT_SINGLELINE);
    // The old font is put back before the device context goes, since a font must not stay selected
    // in a context that is being released.
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return rc.Size();
}

} // namespace

// Joining the paint manager list here is paired with leaving it in the destructor.
CExtCustomizeCommandListBox::CExtCustomizeCommandListBox()
    : m_bDragEnabled(true), m_bHighlightSelected(false), m_nIconWidth(16), m_nIconHeight(16), m_nIconAreaWidth(16),
      m_bPressed(false), m_ptPress(0, 0)
{
    JoinPaintManagerList();
}

CExtCustomizeCommandListBox::~CExtCustomizeCommandListBox()
{
    LeavePaintManagerList();
}

CExtCustomizeSite* CExtCustomizeCommandListBox::GetCustomizeSite() const
{
    return m_hWnd != nullptr ? CExtCustomizeSite::FindSiteForWindow(m_hWnd) : nullptr;
}

// Looks the profile up late, so a window bound to its profile after creation is still served. The
// returned pointer refers to m_sProfileName and holds only until that string changes.
LPCTSTR CExtCustomizeCommandListBox::GetCmdProfileName()
{
    if (m_sProfileName.IsEmpty())
        CaptureProfileName();
    return m_sProfileName.IsEmpty() ? nullptr : m_sProfileName.GetString();
}

// A name that is already set is kept, so an owner can choose the profile by filling m_sProfileName
// beforehand.
void CExtCustomizeCommandListBox::CaptureProfileName()
{
    if (!m_sProfileName.IsEmpty() || m_hWnd == nullptr)
        return;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(m_hWnd);
    if (lpszProfile != nullptr)
        m_sProfileName = lpszProfile;
}

void CExtCustomizeCommandListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    CaptureProfileName();
}

// Null has two meanings, a separator or an index out of range. A caller that must tell them apart
// compares the index with the array size, as DrawItem does.
CExtCustomizeCmdTreeNode* CExtCustomizeCommandListBox::GetNodeAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrNodes.size()))
        return nullptr;
    return m_arrNodes[static_cast<size_t>(nIndex)];
}

// The array is cleared even without a window. The nodes themselves are not deleted: the list only
// refers to them.
void CExtCustomizeCommandListBox::ResetContent()
{
    m_arrNodes.clear();
    if (m_hWnd == nullptr)
        return;
    CListBox::ResetContent();
    SendMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(kDefaultCommandLineHeight, 0));
}

// Checks the node completely before touching the list, so a refused node leaves both the array and
// the window as they were.
int CExtCustomizeCommandListBox::InsertNodeLine(CExtCustomizeCmdTreeNode* pNode, int nIndex)
{
    if (m_hWnd == nullptr)
        return -1;
    const int nCount = GetCount();
    // One corrected index serves the array and the window, which keeps line and node numbers
    // equal. With 5 lines, an index of 9 or -1 becomes 5.
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    CString sText;
    if (pNode == nullptr)
        sText = CommandListSeparatorText();
    else
    {
        // The signed comparison rejects zero and also ids with the top bit set, which turn
        // negative.
        const UINT nCmdID = pNode->GetCmdID(false);
        LPCTSTR lpszProfile = GetCmdProfileName();
        CExtCmdItem* pCmdItem = (static_cast<int>(nCmdID) > 0 && lpszProfile != nullptr)
                                    ? g_CmdManager->FindCommand(lpszProfile, nCmdID)
                                    : nullptr;
        if (pCmdItem == nullptr)
            return -1;
        CExtCmdIcon icon;
        if (!pNode->BuildMenuItemText(this, GetCustomizeSite(), pCmdItem, sText, &icon, 16, 16))
            return -1;
        // Line breaks and tabs become blanks in the string handed to the list. Measuring and
        // painting build their own text from the node.
        sText.Replace('\r', ' ');
        sText.Replace('\n', ' ');
        sText.Replace('\t', ' ');
    }
    // The node goes in first: an owner-drawn list measures the line while
    // it is being inserted.
    m_arrNodes.insert(m_arrNodes.begin() + nIndex, pNode);
    const int nLine = static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(sText.GetString())));
    // The list reports failure with a negative value. The node is then taken out again, or the
    // nodes after it would be one line off.
    if (nLine < 0)
    {
        m_arrNodes.erase(m_arrNodes.begin() + nIndex);
        return -1;
    }
    return nLine;
}

// An index out of range, a missing command or a refused text leaves the structure as it came in.
void CExtCustomizeCommandListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr || static_cast<int>(lpMIS->itemID) < 0)
        return;
    const int nIndex = static_cast<int>(lpMIS->itemID);
    if (nIndex >= static_cast<int>(m_arrNodes.size()))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    CExtCustomizeCmdTreeNode* pNode = m_arrNodes[static_cast<size_t>(nIndex)];
    if (pNode == nullptr)
    {
        const CSize size = MeasureCommandLineText(*this, pPM, CommandListSeparatorText());
        // A separator is as high as its text plus 4: text 13 pixels high gives 17, and the icon
        // column grows to at least that.
        const int h = size.cy + 4;
        m_nIconAreaWidth = std::max(m_nIconAreaWidth, h);
        lpMIS->itemHeight = static_cast<UINT>(h);
        lpMIS->itemWidth = static_cast<UINT>(size.cx + 37 + m_nIconAreaWidth);
        return;
    }
    const UINT nCmdID = pNode->GetCmdID(false);
    LPCTSTR lpszProfile = GetCmdProfileName();
    CExtCmdItem* pCmdItem = (static_cast<int>(nCmdID) > 0 && lpszProfile != nullptr)
                                ? g_CmdManager->FindCommand(lpszProfile, nCmdID)
                                : nullptr;
    if (pCmdItem == nullptr)
        return;
    CString sText;
    CExtCmdIcon icon;
    if (!pNode->BuildMenuItemText(this, GetCustomizeSite(), pCmdItem, sText, &icon, m_nIconWidth, m_nIconHeight))
        return;
    const CSize size = MeasureCommandLineText(*this, pPM, sText);
    const int h = size.cy + 4;
    int cx = 0;
    int v = 0;
    if (!icon.IsEmpty())
    {
        const CSize sizeIcon = icon.GetSize();
        // The icon counts as at least 16 by 16, and one up to 18 wide as at least square: an 18 by
        // 16 icon gives cx = 18, cy = 18 and v = 22.
        cx = std::max(static_cast<int>(sizeIcon.cx), 16);
        int cy = std::max(static_cast<int>(sizeIcon.cy), 16);
        if (cx <= 18)
            cy = std::max(cy, cx);
        m_nIconAreaWidth = std::max(m_nIconAreaWidth, cx);
        v = cy + 4;
    }
    const int nHeight = std::max({v, h, kMinCommandLineHeight});
    // The icon column is at least as wide as the line is high. Text 100 wide and 13 high with an
    // 18 by 16 icon gives a height of max(22, 17, 22) = 22, a column of 22 and a width of 100 + 37
    // + 22 = 159. DrawItem places the text and the field by the same member.
    m_nIconAreaWidth = std::max(nHeight, cx);
    lpMIS->itemHeight = static_cast<UINT>(nHeight);
    lpMIS->itemWidth = static_cast<UINT>(size.cx + 37 + m_nIconAreaWidth);
}

// The background is painted before the node is looked at, so a line whose command or text cannot
// be had shows background only.
void CExtCustomizeCommandListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || static_cast<int>(lpDIS->itemID) < 0 || lpDIS->hDC == nullptr)
        return;
    const int nIndex = static_cast<int>(lpDIS->itemID);
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    CDC* pTargetDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rcLine(lpDIS->rcItem);
    CExtMemoryDC dc(pTargetDC, &rcLine);

    // The list's background under the line: the theme's colour for the
    // window, then its control frame over the client area widened so that
    // only the background reaches the line.
    CRect rcClient;
    GetClientRect(&rcClient);
    rcClient.InflateRect(20, 20);
    const COLORREF clrBk = pPM->GetWindowBkColor(this);
    // The value -1 means that the theme gives no solid colour; the control frame is then painted
    // without a fill beneath it.
    if (clrBk != static_cast<COLORREF>(-1))
        dc.FillSolidRect(&rcClient, clrBk);
    {
        CExtPaintManager::ControlFramePaintData frame(this, rcClient, false, false, IsWindowEnabled() != FALSE, false,
                                                      false);
        pPM->PaintControlFrame(dc, frame);
    }

    const bool bHighlight =
        m_bHighlightSelected ? (lpDIS->itemState & ODS_SELECTED) != 0 : (lpDIS->itemState & ODS_FOCUS) != 0;
    CRect rcItem(rcLine);
    rcItem.DeflateRect(1, 0);
    CExtCustomizeCmdTreeNode* pNode = GetNodeAt(nIndex);
    CString sText;
    if (pNode == nullptr)
    {
        // A null node within the array is the separator; beyond the array there is nothing to
        // paint.
        if (nIndex >= static_cast<int>(m_arrNodes.size()))
            return;
        sText = CommandListSeparatorText();
        CExtPaintManager::MenuItemPaintData data(this, rcItem, rcLine, m_nIconAreaWidth + 2, sText, "", nullptr, false,
                                                 bHighlight, false, false, false, true, false, false, false, 0,
                                                 nullptr);
        data.m_bCustomizeList = true;
        pPM->PaintMenuItem(dc, data);
        return;
    }
    const UINT nCmdID = pNode->GetCmdID(false);
    LPCTSTR lpszProfile = GetCmdProfileName();
    CExtCmdItem* pCmdItem = (static_cast<int>(nCmdID) > 0 && lpszProfile != nullptr)
                                ? g_CmdManager->FindCommand(lpszProfile, nCmdID)
                                : nullptr;
    if (pCmdItem == nullptr)
        return;
    CExtCmdIcon icon;
    if (!pNode->BuildMenuItemText(this, GetCustomizeSite(), pCmdItem, sText, &icon, m_nIconWidth, m_nIconHeight))
        return;
    CExtPaintManager::MenuItemPaintData data(this, rcItem, rcLine, m_nIconAreaWidth + 2, sText, "",
                                             icon.IsEmpty() ? nullptr : &icon, pNode->IsPopup(), bHighlight, false,
                                             false, false, true, false, false, false, nCmdID, nullptr);
    data.m_bCustomizeList = true;
    data.m_bSplitSubMenu = (pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_SEPARATED_DROPDOWN) != 0;
    if ((pNode->GetFlags() & CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL) != 0)
    {
        // The field sits at the right of the line, at least 30 pixels wide,
        // leaving the text and the icon column their room.
        CRect rcField(rcLine);
        rcField.DeflateRect(1, 2, 1, 2);
        const int nTextWidth = MeasureCommandLineText(*this, pPM, sText).cx;
        rcField.left = rcField.right - std::max(30, rcField.Width() - nTextWidth - m_nIconAreaWidth - 15);
        // The right edge moves in after the left one is fixed, so the field of a popup node gets
        // narrower and leaves room at the right end of the line.
        if (pNode->IsPopup())
            rcField.right -= ::GetSystemMetrics(SM_CXHTHUMB);
        data.m_rcHostedControl = rcField;
    }
    pPM->PaintMenuItem(dc, data);
}

// A press on a line is handled here from start to end and does not reach the base class.
// Selection, focus, capture and the notification to the parent therefore have to be done by these
// cases.
LRESULT CExtCustomizeCommandListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    {
        if (!m_bDragEnabled)
            break;
        // The casts to short keep the sign: with the mouse captured, coordinates left of or above
        // the list are negative.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const DWORD dwHit = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
        if (HIWORD(dwHit) != 0)
            break; // outside the lines: the list's own handling
        // The line is selected here; the notification follows the release
        // unless the press becomes a drag.
        if (::GetFocus() != m_hWnd)
            SetFocus();
        // Selecting a line by message sends no LBN_SELCHANGE, so the parent hears of it from the
        // button release.
        SetCurSel(static_cast<int>(LOWORD(dwHit)));
        m_bPressed = true;
        m_ptPress = pt;
        SetCapture();
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        if (!m_bPressed)
            break;
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // The press goes on while both distances are under the threshold: a move of 2 and 2 does
        // nothing, a move of 3 and 0 starts the drag.
        if (std::abs(pt.x - m_ptPress.x) < kCommandDragThreshold &&
            std::abs(pt.y - m_ptPress.y) < kCommandDragThreshold)
            return 0;
        // Ends the press and gives up the capture before the drag starts, so that later moves are
        // not taken for the same press. No selection notification follows in this case.
        SendMessage(WM_CANCELMODE);
        const int nSel = GetCurSel();
        if (nSel < 0)
            return 0;
        CExtCustomizeSite* pSite = GetCustomizeSite();
        if (pSite == nullptr)
            return 0;
        CRect rcLine;
        // The site is given the line's rectangle in screen coordinates.
        GetItemRect(nSel, &rcLine);
        ClientToScreen(&rcLine);
        pSite->DoDragCmdNode(this, nullptr, GetNodeAt(nSel), rcLine);
        return 0;
    }
    case WM_LBUTTONUP:
    {
        if (!m_bPressed)
            break;
        // The flag is cleared before the capture is released, because the release sends
        // WM_CAPTURECHANGED, which would otherwise treat the press as cancelled.
        m_bPressed = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        const HWND hWndParent = ::GetParent(m_hWnd);
        if (hWndParent != nullptr && GetCount() > 0)
            ::SendMessage(hWndParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(m_hWnd));
        return 0;
    }
    case WM_CANCELMODE:
        // Clearing the flag first also keeps the WM_CAPTURECHANGED that follows from sending
        // WM_CANCELMODE once more.
        m_bPressed = false;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse during a press: the press ends.
        if (m_bPressed && reinterpret_cast<HWND>(lParam) != m_hWnd)
            SendMessage(WM_CANCELMODE);
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CExtCustomizeCommandListBox::ShowCategory(CExtCustomizeCmdTreeNode* pCategoryRoot)
{
    // Drawing is off while the lines are added, to avoid a repaint for each one. It has to be
    // turned on again before the invalidation, which then paints the finished list at once.
    SetRedraw(FALSE);
    ResetContent();
    if (pCategoryRoot != nullptr)
    {
        // A child that InsertNodeLine refuses gets no line, so a line number may differ from the
        // child's index; GetNodeAt leads from a line to its node.
        for (int i = 0; i < pCategoryRoot->GetNodeCount(); ++i)
            AddNodeLine(pCategoryRoot->ElementAt(i));
    }
    SetRedraw(TRUE);
    Invalidate();
    UpdateWindow();
}
