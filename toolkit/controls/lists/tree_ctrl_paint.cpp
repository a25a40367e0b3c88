// CExtTreeCtrl: the row layout (eight part rectangles computed afresh from
// the control's label rectangle on every call), the hit test, the label
// measure, the fonts and colours of an item and the painting of the whole
// tree in one memory DC.
#include "toolkit/controls/lists/tree_ctrl.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_progress_bar.h"

#include <algorithm>
#include <cstring>

namespace {

// COLORREF(-1) stands for a colour that is not set; RGB() cannot produce it, as its top byte is
// zero. Calls nest to form a chain of fallbacks, as in the line colour: the caller's, then the
// tree's, then black.
COLORREF TreeColourOr(COLORREF clr, COLORREF clrDefault)
{
    return clr != COLORREF(-1) ? clr : clrDefault;
}

// ExtTextOut with ETO_OPAQUE and no text paints just the background colour, so no brush has to be
// made or freed. The old background colour is put back, so callers can rely on the DC state they
// set.
void FillSolid(CDC& dc, const RECT& rc, COLORREF clr)
{
    const COLORREF clrOld = ::SetBkColor(dc.GetSafeHdc(), clr);
    ::ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(dc.GetSafeHdc(), clrOld);
}

// TVM_GETITEMRECT with the text-only flag: the item handle goes in where the
// rectangle comes out.
bool QueryTreeLabelRect(HWND hWnd, HTREEITEM hItem, RECT& rc)
{
    static_assert(sizeof(RECT) >= sizeof(HTREEITEM), "the handle fits the rectangle");
    std::memset(&rc, 0, sizeof rc);
    // The handle is copied byte by byte, which avoids writing through a pointer of another type.
    // The message reads it from the start of the buffer and then overwrites the buffer with the
    // rectangle.
    std::memcpy(&rc, &hItem, sizeof hItem);
    // The result is zero for an item that has no place on screen, such as a child of a collapsed
    // parent. Callers then skip the item and must not use the rectangle.
    return ::SendMessageA(hWnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)) != 0;
}

// An empty or inverted rectangle counts as not visible. Otherwise the clip region decides, which
// is how the clip set in OnPaintMessage makes the paint methods skip untouched rows and parts.
bool RectVisibleIn(CDC& dc, const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top && ::RectVisible(dc.GetSafeHdc(), &rc) != 0;
}

} // namespace

// ---- layout --------------------------------------------------------------------------------------------------

CRect CExtTreeCtrl::GetTreeClientRect()
{
    CRect rc;
    GetClientRect(&rc);
    // reposQuery moves no window; it only computes what child bars leave of the client area. The
    // layout takes its left, right and bottom edges from this rectangle, while PaintTree fills the
    // whole client area.
    RepositionBars(0, 0xFFFF, 0, reposQuery, &rc, &rc);
    return rc;
}

int CExtTreeCtrl::GetCheckBoxWidth() const
{
    // The box column follows the indent but never gets narrower than 16 pixels: an indent of 19
    // gives 19, an indent of 10 gives 16.
    return std::max(16, static_cast<int>(GetIndent()));
}

// Returns the text width plus both label pads, so an item with empty text still has a label as
// wide as its padding. An item without info is measured in the plain font.
int CExtTreeCtrl::MeasureItemLabel(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    const CString strText = GetItemText(hItem);
    int nWidth = 0;
    if (!strText.IsEmpty())
    {
        // The screen DC serves for measuring because the layout is also needed outside painting,
        // as in HitTestItem, where there is no paint DC.
        const HDC hDC = ::GetDC(nullptr);
        // Bold adds 1 and italic adds 2, the same numbering as in GetItemFont but without its 4
        // for underline. The label width therefore does not change when hovering toggles the
        // underline.
        const int nFont = (pInfo != nullptr && pInfo->m_bBold ? 1 : 0) + (pInfo != nullptr && pInfo->m_bItalic ? 2 : 0);
        // A missing styled font falls back to the plain one, and that to the stock GUI font, so
        // there is a font to measure with even before the font array is filled.
        HFONT hFont = m_arrFonts[nFont] != nullptr ? m_arrFonts[nFont] : m_arrFonts[0];
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        RECT rc = {0, 0, 0, 0};
        ExtDrawText(hDC, strText, strText.GetLength(), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        nWidth = rc.right - rc.left;
        // Slanted glyphs can lean past their measured width; the three extra pixels keep the last
        // one inside the label rectangle.
        if (pInfo != nullptr && pInfo->m_bItalic)
            nWidth += 3;
    }
    return nWidth + m_nLabelPadLeft + m_nLabelPadRight;
}

// Walks x from the left edge of the native label rectangle through check box, icon, label, control
// and right part, adding each part's gaps and width. Null pointers mark parts the caller does not
// want; x still moves past them.
bool CExtTreeCtrl::GetItemPartRects(HTREEITEM hItem, RECT* prcRow, RECT* prcIndent, RECT* prcButton, RECT* prcCheck,
                                    RECT* prcIcon, RECT* prcLabel, RECT* prcControl, RECT* prcRight)
{
    // The wanted rectangles are emptied before anything can fail, so a false result, or a part the
    // item lacks, leaves an empty rectangle and not old values.
    for (RECT* p : {prcRow, prcIndent, prcButton, prcCheck, prcIcon, prcLabel, prcControl, prcRight})
        if (p != nullptr)
            ::SetRectEmpty(p);
    if (hItem == nullptr || m_hWnd == nullptr)
        return false;
    RECT rcText = {};
    if (!QueryTreeLabelRect(m_hWnd, hItem, rcText))
        return false;
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return false;
    const CRect C = GetTreeClientRect();
    const CRect T(rcText);
    if (prcRow != nullptr)
        ::SetRect(prcRow, C.left, T.top, C.right, T.bottom);
    // Indent and button reach one pixel above and below the row. HitTestItem tests the row
    // rectangle first, so this overlap does not take clicks from the neighbouring rows.
    if (prcIndent != nullptr)
        ::SetRect(prcIndent, C.left, T.top - 1, T.left, T.bottom + 1);
    // The button takes the last indent cell before the label rectangle: with an indent of 19 and
    // T.left at 57 it spans 38 to 57.
    if (prcButton != nullptr)
        ::SetRect(prcButton, T.left - static_cast<int>(GetIndent()), T.top - 1, T.left, T.bottom + 1);
    int x = T.left;
    // A part that is absent takes neither width nor gaps. With T.left at 57, gaps of 2 and a width
    // of 19, the check box spans 59 to 78 and x goes on from 80; without one, x stays at 57.
    if (pInfo->m_eCheckType != CheckNone)
    {
        x += m_nCheckGapLeft;
        const int nWidth = GetCheckBoxWidth();
        if (prcCheck != nullptr)
            ::SetRect(prcCheck, x, T.top, x + nWidth, T.bottom);
        x += nWidth + m_nCheckGapRight;
    }
    if (CExtCmdIcon* pIcon = GetItemIcon(hItem))
    {
        x += m_nIconGapLeft;
        // The width comes from the icon itself, while the rectangle takes the full row height;
        // PaintItemIcon centres the image in it.
        const int nWidth = pIcon->GetSize().cx;
        if (prcIcon != nullptr)
            ::SetRect(prcIcon, x, T.top, x + nWidth, T.bottom);
        x += nWidth + m_nIconGapRight;
    }
    x += m_nLabelGapLeft;
    // Measuring needs a DC and a font, so it is skipped when no part from the label onwards is
    // wanted, as in PaintTree's row query. From here on x is then too small, but nothing is
    // written from it.
    const int nLabelWidth =
        prcLabel != nullptr || prcControl != nullptr || prcRight != nullptr ? MeasureItemLabel(hItem) : 0;
    if (prcLabel != nullptr)
        ::SetRect(prcLabel, x, T.top, x + nLabelWidth, T.bottom);
    x += nLabelWidth + m_nLabelGapRight;
    // The gaps around the control need both a positive width and some text. A progress bar without
    // text still takes its width, but no gaps.
    const bool bValueGaps = pInfo->m_nControlWidth > 0 && !pInfo->m_strControlText.IsEmpty();
    if (bValueGaps)
        x += m_nControlGapLeft;
    const int nControlWidth = std::max(0, pInfo->m_nControlWidth);
    if (prcControl != nullptr)
        ::SetRect(prcControl, x, T.top, x + nControlWidth, T.bottom + 1);
    x += nControlWidth;
    if (bValueGaps)
        x += m_nControlGapRight;
    // The right part takes what is left of the client width. If the earlier parts already pass the
    // client edge, it comes out inverted, which counts as empty in the hit test.
    if (prcRight != nullptr)
        ::SetRect(prcRight, x, T.top, C.right, T.bottom + 1);
    return true;
}

// Fetches one part by placing the caller's rectangle in the slot of that part and leaving the
// other seven null. The Part constants must therefore keep the parameter order of
// GetItemPartRects.
bool CExtTreeCtrl::GetItemPartRect(HTREEITEM hItem, RECT& rc, int nPart)
{
    RECT* parts[8] = {};
    if (nPart < PartRow || nPart > PartRight)
    {
        ::SetRectEmpty(&rc);
        return false;
    }
    parts[nPart] = &rc;
    if (!GetItemPartRects(hItem, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]))
        return false;
    // GetItemPartRects succeeds for an item without a check box and leaves that rectangle empty;
    // here the missing part becomes a failure. The info pointer cannot be null, since that call
    // fails for items without info.
    if (nPart == PartCheck && FindItemInfo(hItem)->m_eCheckType == CheckNone)
        return false;
    if (nPart == PartIcon && GetItemIcon(hItem) == nullptr)
        return false;
    return true;
}

// Lays out the visible rows from the top until one contains the point, so the result matches what
// PaintItem draws. The coordinates are client coordinates.
HTREEITEM CExtTreeCtrl::HitTestItem(int x, int y, DWORD& dwHitFlags)
{
    dwHitFlags = TVHT_NOWHERE;
    if (m_hWnd == nullptr)
        return nullptr;
    CRect rcClient;
    GetClientRect(&rcClient);
    const POINT pt = {x, y};
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h))
    {
        CRect rcRow, rcIndent, rcButton, rcCheck, rcIcon, rcLabel, rcControl, rcRight;
        if (!GetItemPartRects(h, &rcRow, &rcIndent, &rcButton, &rcCheck, &rcIcon, &rcLabel, &rcControl, &rcRight))
            continue;
        // Visible items come in order from top to bottom, so once a row starts below the client
        // area no later one can contain the point.
        if (rcClient.bottom < rcRow.top)
            break;
        if (!rcRow.PtInRect(pt))
            continue;
        // The first match wins, so the order matters. The button lies inside the indent rectangle
        // and has to come before it, or a click on the button would be reported as plain indent.
        const std::pair<const CRect*, DWORD> order[] = {
            {&rcLabel, TVHT_ONITEMLABEL},   {&rcIcon, TVHT_ONITEMICON},
            {&rcCheck, HitCheck},           {&rcButton, TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT},
            {&rcIndent, TVHT_ONITEMINDENT}, {&rcControl, HitControl},
            {&rcRight, TVHT_ONITEMRIGHT}};
        for (const auto& part : order)
            if (!part.first->IsRectEmpty() && part.first->PtInRect(pt))
            {
                dwHitFlags = part.second;
                break;
            }
        // The item is returned even if the point lies in a gap between parts; the flags then stay
        // at TVHT_NOWHERE. Callers have to check the flags as well as the handle.
        return h;
    }
    return nullptr;
}

// Counts the rows that start above the bottom edge, including one that is cut off. With a bottom
// edge of 100 and rows 18 high from 0, the tops 0 to 90 give six rows, and the last, ending at
// 108, sets the flag.
int CExtTreeCtrl::GetPageItemCount(bool* pbLastCut)
{
    if (pbLastCut != nullptr)
        *pbLastCut = false;
    if (m_hWnd == nullptr)
        return 0;
    const CRect C = GetTreeClientRect();
    int nCount = 0;
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h))
    {
        RECT rc = {};
        // The native rectangle is enough here, since only top and bottom are compared; the parts
        // need not be laid out.
        if (!QueryTreeLabelRect(m_hWnd, h, rc))
            continue;
        if (rc.top >= C.bottom)
            break;
        ++nCount;
        if (rc.bottom > C.bottom && pbLastCut != nullptr)
            *pbLastCut = true;
    }
    return nCount;
}

// ---- fonts and colours ---------------------------------------------------------------------------------------

HFONT CExtTreeCtrl::GetItemFont(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    // Null tells the caller to keep the font that is already selected. PaintTree and
    // OnPaintItemContent select the plain font before they paint an item.
    if (pInfo == nullptr)
        return nullptr;
    bool bUnderline = pInfo->m_bUnderline;
    const DWORD dwStyle = GetStyle();
    // Hovering inverts the underline, so an item that is underlined anyway loses it under the
    // mouse. This needs TVS_TRACKSELECT and the mouse on the label, unless the whole row is
    // selectable; disabled items take part only with TreeStyleHotDisabled.
    if (hItem == m_hItemHover && (IsItemEffectivelyEnabled(hItem) || (m_dwTreeStyle & TreeStyleHotDisabled) != 0) &&
        (dwStyle & TVS_TRACKSELECT) != 0 &&
        ((m_dwHoverHitFlags & TVHT_ONITEMLABEL) != 0 || (dwStyle & TVS_FULLROWSELECT) != 0))
        bUnderline = !bUnderline;
    // Each attribute is one bit, giving indexes 0 to 7: bold and underlined is 1 + 4 = 5.
    const int nIndex = (pInfo->m_bBold ? 1 : 0) + (pInfo->m_bItalic ? 2 : 0) + (bUnderline ? 4 : 0);
    return nIndex == 0 ? nullptr : m_arrFonts[nIndex];
}

// ---- painting ------------------------------------------------------------------------------------------------

void CExtTreeCtrl::OnPaintMessage()
{
    PAINTSTRUCT ps = {};
    const HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (hDC == nullptr)
        return;
    {
        CDC dcPaint;
        dcPaint.Attach(hDC);
        CRect rcClient;
        GetClientRect(&rcClient);
        {
            // The inner block destroys the memory DC while its target is still attached; the
            // Detach below must not come earlier.
            CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            // Only the rows the update touches are drawn: the target keeps
            // every other pixel anyway, and a click updates two rows.
            ::IntersectClipRect(dc.GetSafeHdc(), ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
            PaintTree(dc);
        }
        // The handle belongs to BeginPaint and is given back by EndPaint. Without Detach the CDC
        // destructor would delete it.
        dcPaint.Detach();
    }
    ::EndPaint(m_hWnd, &ps);
}

// Draws the tree into a DC supplied by the caller, so there is no BeginPaint and no update
// rectangle to clip to. The handle remains the caller's and is detached, not deleted.
void CExtTreeCtrl::OnPrintClient(HDC hDC)
{
    if (hDC == nullptr)
        return;
    CDC dcTarget;
    dcTarget.Attach(hDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    {
        CExtMemoryDC dc(&dcTarget, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        PaintTree(dc);
    }
    dcTarget.Detach();
}

// Sets up the DC state that the item methods build on (plain font, transparent text, default
// colours), paints the visible rows from top to bottom and restores the state at the end.
void CExtTreeCtrl::PaintTree(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const COLORREF clrBack = TreeColourOr(m_clrBackground, ::GetSysColor(COLOR_WINDOW));
    FillSolid(dc, rcClient, clrBack);
    const HDC hDC = dc.GetSafeHdc();
    // Items whose GetItemFont result is null are drawn with this font, so it has to be selected
    // before the first row.
    const HGDIOBJ hOldFont = m_arrFonts[0] != nullptr ? ::SelectObject(hDC, m_arrFonts[0]) : nullptr;
    const COLORREF clrOldBk = ::SetBkColor(hDC, clrBack);
    const COLORREF clrOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
    // Text must not paint its own background, or it would cover the row fill and the selection
    // behind the letters.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const bool bWindowFocused = IsTreeFocused();
    const HTREEITEM hFocused = GetFocusedItem();
    const HTREEITEM hDrop = GetDropHilightItem();
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h))
    {
        CRect rcRow;
        // Only the row is asked for, which avoids measuring the label of rows that PaintItem may
        // reject as outside the clip.
        if (!GetItemPartRects(h, &rcRow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            continue;
        if (rcClient.bottom < rcRow.top)
            break;
        // PaintItemLabel and PaintItemControl leave their text colour in the DC, so both colours
        // are set back after each item; otherwise an item without its own colour would inherit
        // that of the row above.
        PaintItem(h, dc, rcRow, bWindowFocused, !IsItemEffectivelyEnabled(h), IsItemSelected(h), h == hFocused,
                  h == hDrop);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkColor(hDC, clrBack);
    }
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    ::SetBkColor(hDC, clrOldBk);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
}

// Picks the colours from the item's state, then paints from back to front: background, lines,
// button, check box, icon, control, label, focus frame and insertion mark. Changing that order
// would let one part cover another.
void CExtTreeCtrl::PaintItem(HTREEITEM hItem, CDC& dc, const CRect& rcRow, bool bWindowFocused, bool bDisabled,
                             bool bSelected, bool bFocused, bool bDropHighlighted)
{
    if (!RectVisibleIn(dc, rcRow))
        return;
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return;
    const DWORD dwStyle = GetStyle();
    const bool bShowSelection = bWindowFocused || (dwStyle & TVS_SHOWSELALWAYS) != 0;
    // A selected item is shown as selected only while the tree has the focus or TVS_SHOWSELALWAYS
    // is set; otherwise it gets its normal colours.
    const bool bSelectedShown = bSelected && bShowSelection;
    const COLORREF clrTreeBack = TreeColourOr(m_clrBackground, ::GetSysColor(COLOR_WINDOW));
    // The default highlight of an unfocused tree, darkened under themed
    // controls of the version 6.0 system.
    auto selectedBackground = [&]() {
        // The item's own selection colour wins over focus and theme, and is also used unchanged
        // when the tree is not focused.
        if (pInfo->m_clrSelectedBackground != COLORREF(-1))
            return pInfo->m_clrSelectedBackground;
        if (bWindowFocused)
            return ::GetSysColor(COLOR_HIGHLIGHT);
        COLORREF clr = ::GetSysColor(COLOR_BTNFACE);
        if (g_PaintManager.m_bOsVista && g_PaintManager.m_UxTheme.IsControlThemingActive())
            clr = CExtPaintManager::AdjustColorHLS(clr, 0.0, -0.1, 0.0);
        return clr;
    };
    // Either colour may be unset. An unset background is not filled, so the tree background shows
    // through; an unset text colour leaves the one already in the DC.
    COLORREF clrText = pInfo->m_clrText;
    COLORREF clrBack = pInfo->m_clrBackground;
    // Disabled comes before selected, and selected before the drop highlight. A disabled item that
    // is selected keeps its disabled text colour on the selection background.
    if (bDisabled)
    {
        clrText = TreeColourOr(pInfo->m_clrDisabledText, ::GetSysColor(COLOR_BTNSHADOW));
        clrBack = bSelectedShown ? selectedBackground() : TreeColourOr(pInfo->m_clrDisabledBackground, clrTreeBack);
    }
    else if (bSelectedShown)
    {
        clrText =
            TreeColourOr(pInfo->m_clrSelectedText, ::GetSysColor(bWindowFocused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        clrBack = selectedBackground();
    }
    else if (bDropHighlighted)
    {
        clrText = TreeColourOr(pInfo->m_clrSelectedText, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        clrBack = TreeColourOr(pInfo->m_clrSelectedBackground, ::GetSysColor(COLOR_HIGHLIGHT));
    }
    // This comes after the choice above and replaces its text colour, even that of a drop target.
    // A visible selection is left out, so the hot colour does not land on the highlight.
    if (hItem == m_hItemHover && (!bDisabled || (m_dwTreeStyle & TreeStyleHotDisabled) != 0) && !bSelectedShown &&
        (dwStyle & TVS_TRACKSELECT) != 0 &&
        ((m_dwHoverHitFlags & TVHT_ONITEMLABEL) != 0 || (dwStyle & TVS_FULLROWSELECT) != 0))
        clrText = TreeColourOr(pInfo->m_clrHotText, RGB(0, 0, 255));
    const bool bFullRow = (dwStyle & TVS_FULLROWSELECT) != 0;
    CRect rcIndent, rcButton, rcCheck, rcIcon, rcLabel, rcControl;
    // The row is not asked for: the caller supplies it, and OnPaintItemContent passes the popup's
    // rectangle in its place.
    GetItemPartRects(hItem, nullptr, &rcIndent, &rcButton, &rcCheck, &rcIcon, &rcLabel, &rcControl, nullptr);
    const CRect rcBackground = bFullRow ? rcRow : rcLabel;
    PaintItemBackground(hItem, dc, rcBackground, clrBack);
    // On a selected full row the lines take the text colour, to stand out from the highlight.
    // COLORREF(-1) leaves the choice to PaintTreeLines.
    PaintTreeLines(hItem, dc, static_cast<int>(GetIndent()), rcIndent, bFullRow && bSelected ? clrText : COLORREF(-1));
    PaintExpandButton(hItem, dc, rcButton, bFullRow && bSelected ? clrText : COLORREF(-1),
                      bFullRow && bSelected ? clrBack : COLORREF(-1),
                      bFullRow && bShowSelection ? clrBack : COLORREF(-1));
    if (pInfo->m_eCheckType == CheckBox || pInfo->m_eCheckType == CheckTriState)
        PaintCheckBox(hItem, dc, rcCheck);
    else if (pInfo->m_eCheckType == CheckRadio)
        PaintRadioButton(hItem, dc, rcCheck);
    if (!rcIcon.IsRectEmpty() && RectVisibleIn(dc, rcIcon))
        if (CExtCmdIcon* pIcon = GetItemIcon(hItem))
            PaintItemIcon(hItem, dc, *pIcon, rcIcon, 255);
    if (pInfo->m_nControlWidth > 0)
        PaintItemControl(hItem, dc, rcControl, bFullRow ? clrText : COLORREF(-1));
    PaintItemLabel(hItem, dc, rcLabel, clrText);
    if (bFocused && bWindowFocused)
    {
        // The dotted focus frame is built from the DC's text and background colours. Fixed black
        // and white make it look the same whatever colours the item has used.
        const COLORREF clrOldText = ::SetTextColor(dc.GetSafeHdc(), RGB(0, 0, 0));
        const COLORREF clrOldBk = ::SetBkColor(dc.GetSafeHdc(), RGB(255, 255, 255));
        dc.DrawFocusRect(&rcBackground);
        ::SetTextColor(dc.GetSafeHdc(), clrOldText);
        ::SetBkColor(dc.GetSafeHdc(), clrOldBk);
    }
    if (hItem == m_hItemInsertMark)
        PaintInsertMark(hItem, dc, m_bInsertMarkAfter, GetInsertMarkColor(), rcRow, rcLabel);
}

void CExtTreeCtrl::PaintItemBackground(HTREEITEM, CDC& dc, const CRect& rc, COLORREF clr)
{
    // An unset colour means no fill, which keeps the background PaintTree has already painted.
    if (clr == COLORREF(-1) || !RectVisibleIn(dc, rc))
        return;
    FillSolid(dc, rc, clr);
}

// Starts in the indent cell next to the item and moves one cell left for each ancestor. For the
// last child of a parent that has a next sibling, the own cell gets the upper half and the branch,
// and the cell to its left a full vertical line.
void CExtTreeCtrl::PaintTreeLines(HTREEITEM hItem, CDC& dc, int nIndent, const CRect& rc, COLORREF clr)
{
    if ((GetStyle() & TVS_HASLINES) == 0 || nIndent <= 0 || rc.IsRectEmpty())
        return;
    const COLORREF clrLine = TreeColourOr(clr, TreeColourOr(m_clrLines, RGB(0, 0, 0)));
    const HDC hDC = dc.GetSafeHdc();
    const HPEN hPen = ::CreatePen(PS_SOLID, 1, clrLine);
    const HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    CRect rcCell(rc.right - nIndent, rc.top, rc.right, rc.bottom);
    // Style 0 draws solid lines, style 1 dots, and other values nothing. Dots depend on the y
    // coordinate itself and not on the start of the row, so the pattern runs on evenly from one
    // row to the next.
    auto vertical = [&](int x, int y0, int y1) {
        if (m_nLinesStyle == 0)
        {
            ::MoveToEx(hDC, x, y0, nullptr);
            ::LineTo(hDC, x, y1);
        }
        else if (m_nLinesStyle == 1)
            for (int y = y0; y < y1; ++y)
                if ((y & 1) == 0)
                    ::SetPixel(hDC, x, y, clrLine);
    };
    auto horizontal = [&](int x0, int x1, int y) {
        if (m_nLinesStyle == 0)
        {
            ::MoveToEx(hDC, x0, y, nullptr);
            ::LineTo(hDC, x1, y);
        }
        else if (m_nLinesStyle == 1)
            for (int x = x0; x < x1; ++x)
                if (((x + y) & 1) != 0)
                    ::SetPixel(hDC, x, y, clrLine);
    };
    // The second condition stops the walk once the cells leave the indent area, however deep the
    // item is.
    for (HTREEITEM h = hItem; h != nullptr && rcCell.right > rc.left; h = GetParentItem(h))
    {
        const int cx = (rcCell.left + rcCell.right) / 2;
        const int cy = (rcCell.top + rcCell.bottom) / 2;
        const bool bSelf = h == hItem;
        const bool bContinue = GetNextSiblingItem(h) != nullptr;
        // The item itself has an upper half that joins it to the line from above; an ancestor gets
        // one only if its line goes on to a later sibling.
        if (bSelf || bContinue)
            vertical(cx, rcCell.top, cy);
        // Without a later sibling the lower half stays out, which ends the line in an elbow at the
        // last child.
        if (bContinue)
            vertical(cx, cy, rcCell.bottom);
        if (bSelf)
            horizontal(cx, rcCell.right, cy);
        rcCell.OffsetRect(-nIndent, 0);
    }
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
}

void CExtTreeCtrl::PaintExpandButton(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clrSign, COLORREF clrFill,
                                     COLORREF clrGlyphBackground)
{
    if ((GetStyle() & TVS_HASBUTTONS) == 0 || !RectVisibleIn(dc, rc))
        return;
    const bool bHasChildren = GetChildItem(hItem) != nullptr;
    const bool bExpanded = IsItemExpanded(hItem);
    const bool bHot = hItem == m_hItemHover && (m_dwTreeHoverStyle & HoverStyleExpandButtons) != 0 &&
                      (m_dwHoverHitFlags & TVHT_ONITEMBUTTON) != 0;
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    // The box is 9 by 9 pixels around the centre: for a cell from 38 to 57, cx is 47 and the box
    // spans 43 to 52. The odd size gives the signs a true middle pixel.
    CRect rcBox(cx - 4, cy - 4, cx + 5, cy + 5);
    const HDC hDC = dc.GetSafeHdc();
    if (m_nExpandButtonStyle == 2)
    {
        if (!bHasChildren)
            return;
        CRect rcCircle = rcBox;
        // The circle is two pixels larger than the box on each side and is filled with the
        // background, so the tree lines stop short of the glyph and do not show through its
        // transparent parts.
        rcCircle.InflateRect(2, 2);
        const COLORREF clrCircle =
            TreeColourOr(clrGlyphBackground, TreeColourOr(m_clrBackground, ::GetSysColor(COLOR_WINDOW)));
        const HBRUSH hBrush = ::CreateSolidBrush(clrCircle);
        const HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        // A shape drawn with the null pen comes out one pixel smaller to the right and below,
        // hence the + 1 on both edges in the Ellipse call.
        const HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
        ::Ellipse(hDC, rcCircle.left, rcCircle.top, rcCircle.right + 1, rcCircle.bottom + 1);
        ::SelectObject(hDC, hOldPen);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
        const CExtBitmap& bmp =
            bExpanded ? (bHot ? m_bmpExpandedHot : m_bmpExpanded) : (bHot ? m_bmpCollapsedHot : m_bmpCollapsed);
        if (!bmp.IsEmpty())
            bmp.AlphaBlendAll(hDC, rcBox, 255);
        return;
    }
    const COLORREF clrSignPen = TreeColourOr(clrSign, TreeColourOr(m_clrButtonSign, RGB(0, 0, 0)));
    // Hovering beats the caller's fill as well as the tree's, so the hot button stays recognisable
    // on a selected row too.
    const COLORREF clrFillBrush =
        bHot ? ::GetSysColor(COLOR_BTNFACE) : TreeColourOr(clrFill, TreeColourOr(m_clrButtonFill, RGB(255, 255, 255)));
    const COLORREF clrOutline = TreeColourOr(clrSign, TreeColourOr(m_clrLines, RGB(0, 0, 0)));
    if (!bHasChildren)
        return;
    // Style 0 draws a square and style 1 a circle. Any other value that gets here has no outline
    // and shows the sign alone.
    if (m_nExpandButtonStyle == 0 || m_nExpandButtonStyle == 1)
    {
        const HPEN hPen = ::CreatePen(PS_SOLID, 1, clrOutline);
        const HBRUSH hBrush = ::CreateSolidBrush(clrFillBrush);
        const HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
        const HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        if (m_nExpandButtonStyle == 0)
            ::Rectangle(hDC, rcBox.left, rcBox.top, rcBox.right, rcBox.bottom);
        else
            ::Ellipse(hDC, rcBox.left, rcBox.top, rcBox.right, rcBox.bottom);
        ::SelectObject(hDC, hOldBrush);
        ::SelectObject(hDC, hOldPen);
        ::DeleteObject(hBrush);
        ::DeleteObject(hPen);
    }
    // LineTo leaves out its end point: in a box from 43 to 52 the line covers 45 to 49, five
    // pixels centred on 47.
    const HPEN hSign = ::CreatePen(PS_SOLID, 1, clrSignPen);
    const HGDIOBJ hOldPen = ::SelectObject(hDC, hSign);
    ::MoveToEx(hDC, rcBox.left + 2, cy, nullptr);
    ::LineTo(hDC, rcBox.right - 2, cy);
    // The horizontal stroke alone is the minus of an open item; a closed one gets the vertical
    // stroke as well, which makes a plus.
    if (!bExpanded)
    {
        ::MoveToEx(hDC, cx, rcBox.top + 2, nullptr);
        ::LineTo(hDC, cx, rcBox.bottom - 2);
    }
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hSign);
}

void CExtTreeCtrl::PaintItemLabel(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clr)
{
    if (!RectVisibleIn(dc, rc))
        return;
    const CString strText = GetItemText(hItem);
    if (strText.IsEmpty())
        return;
    const HDC hDC = dc.GetSafeHdc();
    // The colour is not restored here; the callers of PaintItem put the text colour back.
    if (clr != COLORREF(-1))
        ::SetTextColor(hDC, clr);
    // Takes off the same pads that MeasureItemLabel added, so the text gets exactly its measured
    // width.
    CRect rcText = rc;
    rcText.left += m_nLabelPadLeft;
    rcText.right -= m_nLabelPadRight;
    const HFONT hFont = GetItemFont(hItem);
    const HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    ExtDrawText(hDC, strText, strText.GetLength(), &rcText, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
}

// PaintItem has already turned away items without info, so the pointer is used unchecked. The box
// is drawn by the installed paint manager from a state number and the rectangle.
void CExtTreeCtrl::PaintCheckBox(HTREEITEM hItem, CDC& dc, const CRect& rc)
{
    if (!RectVisibleIn(dc, rc))
        return;
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    const bool bEnabled = IsItemEffectivelyEnabled(hItem);
    const bool bHot = hItem == m_hItemHover && (m_dwHoverHitFlags & HitCheck) != 0 &&
                      (m_dwTreeHoverStyle & HoverStyleCheckBoxes) != 0;
    int nState = pInfo->m_nCheck >= 0 && pInfo->m_nCheck <= 2 ? pInfo->m_nCheck : 0;
    // The check value 0 to 2 is shifted by 6 when hot and by 9 when disabled: value 1 gives 1, 7
    // or 10. Disabled is tested first, so a disabled box does not look hot.
    nState += !bEnabled ? 9 : (bHot ? 6 : 0);
    CExtPaintManager::CheckRadioPaintData data(this, nState, true, false, rc, "", false, false, bEnabled, false, 0,
                                               nullptr, true);
    g_PaintManager->PaintCheckButton(dc, data);
}

// Uses the same state numbers as PaintCheckBox, but hovering depends on its own style flag,
// HoverStyleRadioButtons.
void CExtTreeCtrl::PaintRadioButton(HTREEITEM hItem, CDC& dc, const CRect& rc)
{
    if (!RectVisibleIn(dc, rc))
        return;
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    const bool bEnabled = IsItemEffectivelyEnabled(hItem);
    const bool bHot = hItem == m_hItemHover && (m_dwHoverHitFlags & HitCheck) != 0 &&
                      (m_dwTreeHoverStyle & HoverStyleRadioButtons) != 0;
    int nState = pInfo->m_nCheck >= 0 && pInfo->m_nCheck <= 2 ? pInfo->m_nCheck : 0;
    // A check value outside 0 to 2 has been replaced by 0 above, so the sum stays within the range
    // of its state group.
    nState += !bEnabled ? 9 : (bHot ? 6 : 0);
    CExtPaintManager::CheckRadioPaintData data(this, nState, true, false, rc, "", false, false, bEnabled, false, 0,
                                               nullptr, true);
    g_PaintManager->PaintRadioButton(dc, data);
}

void CExtTreeCtrl::PaintItemIcon(HTREEITEM hItem, CDC& dc, CExtCmdIcon& icon, const CRect& rc, BYTE nAlpha)
{
    CRect rcIcon = rc;
    const CSize size = icon.GetSize();
    // Centres the image without scaling it: an icon 16 high in a row from 40 to 60 goes to 42 to
    // 58. An icon higher than the row sticks out above and below.
    if (size.cx != rc.Width() || size.cy != rc.Height())
    {
        rcIcon.left = rc.left + (rc.Width() - size.cx) / 2;
        rcIcon.top = rc.top + (rc.Height() - size.cy) / 2;
        rcIcon.right = rcIcon.left + size.cx;
        rcIcon.bottom = rcIcon.top + size.cy;
    }
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    const bool bDisabled = pInfo != nullptr && pInfo->m_bDisabled;
    icon.PaintInRect(g_PaintManager.GetInstalled(), dc.GetSafeHdc(), rcIcon,
                     bDisabled ? CExtCmdIcon::STATE_DISABLED : CExtCmdIcon::STATE_NORMAL, nAlpha);
}

void CExtTreeCtrl::PaintItemControl(HTREEITEM hItem, CDC& dc, const CRect& rc, COLORREF clr)
{
    if (!RectVisibleIn(dc, rc))
        return;
    TREEITEMINFO_t* pInfo = FindItemInfo(hItem);
    if (pInfo == nullptr)
        return;
    const HDC hDC = dc.GetSafeHdc();
    // A copy, because a themed bar may turn into a smooth one below without changing the item.
    int nKind = pInfo->m_eControlType;
    const int nMin = pInfo->m_nProgressMin, nMax = pInfo->m_nProgressMax, nPos = pInfo->m_nProgressPos;
    // Every kind in this range is painted as plain text in the base font; empty text paints
    // nothing.
    if (nKind >= ControlText && nKind <= ControlDropList)
    {
        if (pInfo->m_strControlText.IsEmpty())
            return;
        const HGDIOBJ hOld = m_arrFonts[0] != nullptr ? ::SelectObject(hDC, m_arrFonts[0]) : nullptr;
        if (clr != COLORREF(-1))
            ::SetTextColor(hDC, clr);
        CRect rcText = rc;
        ExtDrawText(hDC, pInfo->m_strControlText, pInfo->m_strControlText.GetLength(), &rcText,
                    DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        return;
    }
    if (nKind == ControlProgressThemed)
    {
        // Position and maximum are shifted so that the range starts at zero. Widening comes before
        // the subtraction, since the difference of two ints may not fit in an int.
        CExtPaintManager::ProgressPaintParams params(
            static_cast<long long>(nPos) - nMin, static_cast<long long>(nMax) - nMin, rc, true, false, true, this, 0);
        // When the paint manager does not draw the bar, it is painted below as a smooth one with
        // the tree's own colours.
        if (g_PaintManager->PaintProgress(dc, params))
            return;
        nKind = ControlProgressSmooth;
    }
    if (nKind < ControlProgressSegmented || nKind > ControlProgressEndless)
        return;
    const COLORREF clrBorder = TreeColourOr(m_clrProgressBorder, ::GetSysColor(COLOR_3DDKSHADOW));
    const COLORREF clrBack = TreeColourOr(m_clrProgressBackground, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    const COLORREF clrBar = TreeColourOr(m_clrProgressBar, ::GetSysColor(COLOR_HIGHLIGHT));
    CRect rcFrame(rc.left, rc.top + 1, rc.right, rc.bottom - 2);
    CRect rcInner = rcFrame;
    rcInner.DeflateRect(2, 2);
    // A segment is three fifths as wide as the inner height, rounded: a height of 10 gives 6. A
    // bar too flat for that gets segments of 2 pixels, which also keeps the step s + 2 positive.
    int s = ::MulDiv(rcInner.Height(), 3, 5);
    if (s <= 0)
        s = 2;
    // Segments are two pixels apart and the last one has no gap after it, hence the + 2: a width
    // of 100 with s = 6 gives 102 / 8 = 12.
    const int n = (rcInner.Width() + 2) / (s + 2);
    if (nKind == ControlProgressSegmented)
    {
        // Shrinks the bar to whole segments: 12 * 8 - 2 = 94 pixels inside, and a frame of 98 with
        // its two pixels on each side.
        rcInner.right = rcInner.left + n * (s + 2) - 2;
        rcFrame.right = rcFrame.left + rcInner.Width() + 4;
    }
    FillSolid(dc, rcFrame, clrBack);
    {
        const HPEN hPen = ::CreatePen(PS_SOLID, 1, clrBorder);
        const HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
        const HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(hDC, rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.bottom);
        ::SelectObject(hDC, hOldBrush);
        ::SelectObject(hDC, hOldPen);
        ::DeleteObject(hPen);
    }
    // An empty range or a position outside it leaves just the empty frame. This also keeps a zero
    // span away from the scaling below.
    if (!(nMin < nMax && nMin <= nPos && nPos <= nMax))
        return;
    // In 64 bits: the span of two int bounds reaches 2^32 - 1.
    const long long nSpan = static_cast<long long>(nMax) - nMin, nDone = static_cast<long long>(nPos) - nMin;
    if (nKind == ControlProgressEndless)
    {
        // The moving block has about a third of the segments, but at least one: 4 of 12.
        const int k = std::max(1, ::MulDiv(n, 1, 3));
        // The block may travel the inner width less its own length. For 4 segments with s = 6 it
        // is 4 * 8 - 2 = 30 long, so in a width of 100 it starts between 0 and 70 pixels from the
        // left.
        int x = rcInner.left +
                CExtPaintManager::ProgressPaintParams::ScaleToLength(rcInner.Width() - k * (s + 2) + 2, nDone, nSpan);
        for (int i = 0; i < k; ++i, x += s + 2)
            FillSolid(dc, CRect(x, rcInner.top, x + s, rcInner.bottom), clrBar);
        return;
    }
    CRect rcBar = rcInner;
    rcBar.right = rcInner.left + CExtPaintManager::ProgressPaintParams::ScaleToLength(rcInner.Width(), nDone, nSpan);
    if (nKind == ControlProgressSmooth)
    {
        FillSolid(dc, rcBar, clrBar);
        return;
    }
    // A segment that starts before the bar's end is drawn whole, so the bar grows in steps: with s
    // = 6, a length of 47 fills the six segments starting at 0, 8, 16, 24, 32 and 40.
    for (int x = rcInner.left; x < rcBar.right; x += s + 2)
        FillSolid(dc, CRect(x, rcInner.top, x + s, rcInner.bottom), clrBar);
}

void CExtTreeCtrl::PaintInsertMark(HTREEITEM, CDC& dc, bool bAfter, COLORREF clr, const CRect& rcRow,
                                   const CRect& rcLabel)
{
    if (!RectVisibleIn(dc, rcLabel))
        return;
    const int y = bAfter ? rcRow.bottom : rcRow.top;
    // The line is two pixels thick and stays inside the row on either side: for a row from 40 to
    // 58 it covers 40 to 42 before the item and 56 to 58 after it.
    const int yTop = bAfter ? y - 2 : y;
    FillSolid(dc, CRect(rcLabel.left, yTop, rcRow.right, yTop + 2), clr);
    // Arrow heads three columns wide pointing inwards: 8, 6 and 4 pixels high.
    const int cy = yTop + 1;
    for (int i = 0; i < 3; ++i)
    {
        const int h = 8 - 2 * i;
        FillSolid(dc, CRect(rcLabel.left + i, cy - h / 2, rcLabel.left + i + 1, cy - h / 2 + h), clr);
        // The right head mirrors the left one: its tallest column is at the row's outer edge and
        // the shorter ones follow inwards.
        FillSolid(dc, CRect(rcRow.right - 1 - i, cy - h / 2, rcRow.right - i, cy - h / 2 + h), clr);
    }
}

// Paints the hovered item into the content popup by running PaintItem with a shifted origin, so
// the popup shows the same fonts and colours as the tree. The result is 1 whether or not anything
// was drawn.
LRESULT CExtTreeCtrl::OnPaintItemContent(WPARAM wParam)
{
    auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
    if (m_hItemHover == nullptr || pData == nullptr || pData->m_pDC == nullptr)
        return 1;
    CDC& dc = *pData->m_pDC;
    const HDC hDC = dc.GetSafeHdc();
    const COLORREF clrBack = TreeColourOr(m_clrBackground, ::GetSysColor(COLOR_WINDOW));
    // The same state as in PaintTree, because PaintItem and its helpers expect the plain font,
    // transparent text and default colours to be set.
    const HGDIOBJ hOldFont = m_arrFonts[0] != nullptr ? ::SelectObject(hDC, m_arrFonts[0]) : nullptr;
    const COLORREF clrOldBk = ::SetBkColor(hDC, clrBack);
    const COLORREF clrOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    CRect rcLabel;
    if (GetItemPartRect(m_hItemHover, rcLabel, PartLabel))
    {
        // The popup's area is converted into the tree's client coordinates, since PaintItem uses
        // the row together with part rectangles in that system.
        CRect rcPopup;
        if (m_wndContentExpand.GetSafeHwnd() != nullptr)
        {
            m_wndContentExpand.GetClientRect(&rcPopup);
            m_wndContentExpand.ClientToScreen(&rcPopup);
            ScreenToClient(&rcPopup);
        }
        else
            rcPopup = rcLabel;
        // Moving the origin by the negative label position brings the label's corner to the
        // popup's zero point: a label at 60, 40 is drawn at 0, 0. The old origin is kept so that
        // the caller's DC can be restored.
        POINT ptOld = {};
        ::OffsetViewportOrgEx(hDC, -rcLabel.left, -rcLabel.top, &ptOld);
        PaintItem(m_hItemHover, dc, rcPopup, IsTreeFocused(), !IsItemEffectivelyEnabled(m_hItemHover),
                  IsItemSelected(m_hItemHover), m_hItemHover == GetFocusedItem(), false);
        ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
    }
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, clrOldText);
    ::SetBkColor(hDC, clrOldBk);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    return 1;
}
