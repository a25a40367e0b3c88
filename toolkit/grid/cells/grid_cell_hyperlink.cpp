// The hyperlink and button cells.
#include "toolkit/grid/cells/grid_cell_hyperlink.h"

#include "toolkit/frame/hyper_link_button.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/grid/grid_wnd.h"

#include <algorithm>
#include <initializer_list>

// The two text-based cells here react to the mouse in different ways. The link cell lets the
// string cell handle a click first, picks its target with GetLinkToOpen and passes it to OpenLink,
// which classifies the text and tries the opener routes in turn until one succeeds. That success
// sets the visited bit, which GetTextColor reads at the next paint, so the click and key handlers
// invalidate the grid after opening. The button cell changes only layout and painting:
// CalcPartRects makes the ellipsis button cover the cell, and PaintForeground draws the face, then
// icon and check mark, then the caption. Neither cell ever supplies an in-place editor.
IMPLEMENT_SERIAL(CExtGridCellHyperLink, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

namespace {

// Shared by the constructor and by Assign from a cell of another kind, so both start from the same
// colour.
constexpr COLORREF kVisitedLinkColor = RGB(128, 0, 128);
constexpr int kHyperLinkCursorId = 30264;
// The pointer is over the cell only when both bits are set; one bit alone means it is elsewhere in
// the same column or row. Tests must therefore compare the masked value with the whole mask, not
// with zero.
constexpr DWORD kLinkCellHovered = EGCPF_HOVER_BY_COLUMN | EGCPF_HOVER_BY_ROW;

// The toolkit's hand cursor resource, else the hand the frame's hyperlink
// button draws.
HCURSOR MakeHyperLinkCursor()
{
    // With width and height 0, LR_DEFAULTSIZE takes the system's cursor size. The result is null
    // when the resource module holds no such cursor.
    auto hCursor = static_cast<HCURSOR>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kHyperLinkCursorId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    return hCursor != nullptr ? hCursor : CExtHyperLinkButton::CreateHandCursor();
}

// The text handed to the shell for a link, or false for a refused one.
bool AcceptedLinkText(LPCTSTR pszLink, CString& strOpen)
{
    // strOpen receives the text to hand to the opener. The three routes call this themselves, so a
    // direct call to one of them is filtered just as a call through OpenLink is.
    return ClassifyHyperLinkTarget(pszLink, strOpen) != EHyperLinkRoute::Refused;
}

} // namespace

// ---- CExtGridCellHyperLink ------------------------------------------------------------------

CExtGridCellHyperLink::CExtGridCellHyperLink(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider), m_clrVisited(kVisitedLinkColor), m_bUnderlineOnHover(true),
      m_bUseVisitedColor(true), m_nLinkFlags(0)
{
    // OnCellKeyDown reads this style too: while it is set, releasing Enter opens the link.
    // Clearing it leaves only Space.
    ModifyStyle(EGCS_NO_INPLACE_CONTROL);
    // Only the hover slot gets a colour. Slot 0 is left alone because GetTextColor tries it before
    // the visited colour, so a value there would hide the visited state.
    SetTextColorAt(3, RGB(0, 0, 255));
    SetCursor(MakeHyperLinkCursor());
}

CExtGridCell* CExtGridCellHyperLink::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Storing and loading must keep the same order and widths: base record, DWORD colour, two BYTE
// flags, string. A field added on one side only would shift everything read after it.
void CExtGridCellHyperLink::Serialize(CArchive& ar)
{
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << static_cast<DWORD>(m_clrVisited) << static_cast<BYTE>(m_bUnderlineOnHover ? 1 : 0)
           << static_cast<BYTE>(m_bUseVisitedColor ? 1 : 0) << m_strURL;
        return;
    }
    // The values are read into locals first. If the archive throws part way, the link members
    // still hold their old values, though the base part has already been loaded.
    DWORD dwVisited = 0;
    BYTE nUnderline = 0, nUseVisited = 0;
    CString strURL;
    ar >> dwVisited >> nUnderline >> nUseVisited >> strURL;
    // The members are set only after all four reads have succeeded. m_nLinkFlags is not touched,
    // so a load into an existing cell keeps that cell's visited state.
    m_clrVisited = dwVisited;
    m_bUnderlineOnHover = nUnderline != 0;
    m_bUseVisitedColor = nUseVisited != 0;
    m_strURL = strURL;
}

// Copies the base part, then the link settings if the source has them. The visited bit is not
// copied in either case: this cell keeps its own.
void CExtGridCellHyperLink::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    // The source may be any grid cell, so the link fields are taken only when the cast succeeds;
    // otherwise they are reset below.
    if (const auto* pOther = dynamic_cast<const CExtGridCellHyperLink*>(&other))
    {
        m_clrVisited = pOther->m_clrVisited;
        m_bUnderlineOnHover = pOther->m_bUnderlineOnHover;
        m_strURL = pOther->m_strURL;
        m_bUseVisitedColor = pOther->m_bUseVisitedColor;
        return;
    }
    // Without this reset, a cell that was a link would keep its old URL beside the new text, and
    // GetLinkToOpen would still prefer that URL. Underlining ends up off here, while a newly
    // constructed cell has it on.
    m_clrVisited = kVisitedLinkColor;
    m_bUnderlineOnHover = false;
    m_strURL.Empty();
    m_bUseVisitedColor = true;
}

void CExtGridCellHyperLink::SetVisited(bool bVisited)
{
    // The operands are promoted to int, hence the cast back to BYTE. Only the visited bit changes:
    // 0x00 becomes 0x01 when set, and 0x01 becomes 0x00 when cleared.
    m_nLinkFlags = static_cast<BYTE>(bVisited ? (m_nLinkFlags | LINK_VISITED) : (m_nLinkFlags & ~LINK_VISITED));
}

CString CExtGridCellHyperLink::GetLinkToOpen() const
{
    CString strLink = m_strURL;
    strLink.Trim();
    if (strLink.IsEmpty())
    {
        GetText(strLink);
        strLink.Trim();
    }
    return strLink;
}

// Classifies the link once to choose the order of the routes, then passes each route the original
// text, which it classifies again for itself. Overrides of a single route therefore see the
// caller's string, not the accepted form.
bool CExtGridCellHyperLink::OpenLink(LPCTSTR pszLink, INT nVerb, bool bShowErrors)
{
    // Leaves before the link is looked at, so a true result here does not mean that anything
    // opened, and the visited bit stays as it was.
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return true;
    CString strOpen;
    bool bOpened = false;
    switch (ClassifyHyperLinkTarget(pszLink, strOpen))
    {
    case EHyperLinkRoute::WebLike:
        // The || chain stops at the first route that succeeds, so the order of the operands is the
        // order of the attempts, and a later route runs only after the earlier ones have failed.
        bOpened = OpenByHtmlAssociation(pszLink, nVerb, bShowErrors) ||
                  OpenByInternetShortcut(pszLink, nVerb, bShowErrors) ||
                  OpenByShellExecute(pszLink, nVerb, bShowErrors);
        break;
    case EHyperLinkRoute::Other:
        // Messages are switched off for all three attempts, whatever the caller asked for in
        // bShowErrors.
        bOpened = OpenByInternetShortcut(pszLink, nVerb, false) || OpenByShellExecute(pszLink, nVerb, false) ||
                  OpenByHtmlAssociation(pszLink, nVerb, false);
        break;
    case EHyperLinkRoute::Refused:
    default:
        break;
    }
    // The state changes only on success. An earlier visited mark is kept when a later attempt
    // fails.
    if (bOpened)
        SetVisited(true);
    return bOpened;
}

// This route returns only success or failure and shows no message, so bShowErrors has no effect on
// it.
bool CExtGridCellHyperLink::OpenByInternetShortcut(LPCTSTR pszLink, INT nVerb, bool /*bShowErrors*/)
{
    CString strOpen;
    return AcceptedLinkText(pszLink, strOpen) &&
           CExtHyperLinkOpener::Get().OpenWithInternetShortcut(strOpen, static_cast<int>(nVerb));
}

// A refused link returns false before the opener is called and shows no message even when
// bShowErrors is set.
bool CExtGridCellHyperLink::OpenByShellExecute(LPCTSTR pszLink, INT nVerb, bool bShowErrors)
{
    CString strOpen;
    if (!AcceptedLinkText(pszLink, strOpen))
        return false;
    const int nCode = CExtHyperLinkOpener::Get().OpenWithShellExecute(strOpen, static_cast<int>(nVerb));
    // ShellExecute's convention: values above 32 mean success, and 32 or less is an error code. A
    // result of 33 is a success, while 2 goes to DescribeHyperLinkError.
    if (nCode > 32)
        return true;
    if (bShowErrors)
        CExtHyperLinkOpener::Get().ShowOpenError(DescribeHyperLinkError(nCode));
    return false;
}

// Works like OpenByShellExecute but through the HTML handler, and with one error code that never
// brings up a message.
bool CExtGridCellHyperLink::OpenByHtmlAssociation(LPCTSTR pszLink, INT nVerb, bool bShowErrors)
{
    CString strOpen;
    if (!AcceptedLinkText(pszLink, strOpen))
        return false;
    const int nCode = CExtHyperLinkOpener::Get().OpenWithHtmlHandler(strOpen, static_cast<int>(nVerb));
    if (nCode > 32)
        return true;
    // No ".htm" handler is a quiet failure.
    if (bShowErrors && nCode != SE_ERR_FNF)
        CExtHyperLinkOpener::Get().ShowOpenError(DescribeHyperLinkError(nCode));
    return false;
}

// Runs the string cell's click and then, if the grid still exists, opens the link. Apart from a
// vanished grid, the base's answer is what the caller gets, whether or not the link opened.
bool CExtGridCellHyperLink::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton,
                                        UINT nEvent, UINT nFlags)
{
    if (IsInvisible())
        return false;
    // The handle is taken before the base call, because that call can run grid callbacks that
    // destroy the window. Afterwards only the handle is tested, and pGrid is not used again.
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    const bool bAnswer = CExtGridCellString::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags);
    // Once the window is gone, neither the cell nor the grid is touched again. The null test also
    // protects the InvalidateRect below, since a null handle there would repaint every window on
    // the desktop.
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return true;
    // The check mark and the buttons have reactions of their own in the base click; without this
    // test, toggling a check mark would also open the link.
    if ((GetStyle() & EGCS_READ_ONLY) != 0 || nButton != 1 || (nEvent != 1 && nEvent != 2) ||
        (htInfo.m_dwAreaFlags & (CExtGridHitTestInfo::HT_PART_CHECK | CExtGridHitTestInfo::HT_PART_BUTTONS)) != 0)
        return bAnswer;
    const CString strLink = GetLinkToOpen();
    if (!strLink.IsEmpty())
    {
        // Opened without messages. The cell is repainted even after a failure, since the result is
        // not examined.
        OpenLink(strLink, 0, false);
        ::InvalidateRect(hWndGrid, &htInfo.m_rcItem, FALSE);
    }
    return bAnswer;
}

// Opens on release, not on press, so a key held down and auto-repeating opens the link once. The
// press itself goes to the string cell.
bool CExtGridCellHyperLink::OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    // Enter counts only while in-place editing is off; with editing allowed it is left to the
    // string cell.
    const bool bOurKey = nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & EGCS_NO_INPLACE_CONTROL) != 0);
    if (bKeyDown || !bOurKey)
        return CExtGridCellString::OnCellKeyDown(pGrid, bKeyDown, nChar, nRepCnt, nFlags);
    const CString strLink = GetLinkToOpen();
    if (!strLink.IsEmpty())
    {
        OpenLink(strLink, 0, false);
        // The window is tested again because opening a link runs code outside the cell. No cell
        // rectangle is at hand here, so the whole grid is invalidated.
        if (pGrid != nullptr && ::IsWindow(CellGridBase(pGrid)->GetSafeHwnd()))
            CellGridBase(pGrid)->Invalidate();
    }
    // The release counts as handled even when there was no link to open.
    return true;
}

// Takes the base's font and, while the cell is hovered, replaces it with an underlined copy.
// bFontMustBeDestroyed tells the caller who owns the result, so the flag and the returned handle
// must change together.
HFONT CExtGridCellHyperLink::OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                         LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                         bool& bFontMustBeDestroyed, DWORD dwStateFlags) const
{
    HFONT hFont = CExtGridCellString::OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                  nRowType, dwAreaFlags, bFontMustBeDestroyed, dwStateFlags);
    if ((dwStateFlags & kLinkCellHovered) != kLinkCellHovered || !m_bUnderlineOnHover)
        return hFont;
    LOGFONT lf;
    // A null base font means the grid's own font, which serves as the pattern. If its description
    // can't be read, the base's answer is returned with its ownership flag unchanged.
    if (::GetObjectA(hFont != nullptr ? hFont : CellGridFont(pGrid), sizeof(lf), &lf) != sizeof(lf))
        return hFont;
    // The base's font is about to be dropped, so it is deleted here if it was temporary; the
    // caller will see only the new handle. This has to come after GetObject has copied its
    // description.
    if (hFont != nullptr && bFontMustBeDestroyed)
        ::DeleteObject(hFont);
    lf.lfUnderline = TRUE;
    // The underlined font is created anew at each call, so the caller has to delete it or a GDI
    // handle leaks at every hovered paint.
    bFontMustBeDestroyed = true;
    return ::CreateFontIndirectA(&lf);
}

// The first source that has a colour wins, with COLORREF(-1) meaning none. The visited colour
// comes before the base colours, so a visited link does not turn blue under the pointer while
// m_bUseVisitedColor is set.
COLORREF CExtGridCellHyperLink::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                             LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                             DWORD dwHelperPaintFlags) const
{
    // Paper and preview use slot 9, else slot 0. The branch returns in either case, so hover and
    // visited colours never reach a printout.
    if ((dwHelperPaintFlags & (EGCPF_PRINTER | EGCPF_PRINT_PREVIEW)) != 0)
    {
        const COLORREF clrPrint = GetTextColorAt(9);
        return clrPrint != COLORREF(-1) ? clrPrint : GetTextColorAt(0);
    }
    const COLORREF clrGrid = CellGridQueryCellTextColor(pGrid, *this, dc, nColNo, nRowNo, dwAreaFlags);
    if (clrGrid != COLORREF(-1))
        return clrGrid;
    const COLORREF clrNormal = GetTextColorAt(0);
    if (clrNormal != COLORREF(-1))
        return clrNormal;
    if (m_bUseVisitedColor && IsVisited() && m_clrVisited != COLORREF(-1))
        return m_clrVisited;
    return CExtGridCellString::GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                            dwAreaFlags, dwHelperPaintFlags);
}

HWND CExtGridCellHyperLink::OnBeginEdit(CWnd* /*pWndParent*/, CExtGridWnd* /*pGrid*/, LONG /*nVisibleColNo*/,
                                        LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                        INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                        const RECT& /*rcEditor*/, LONG /*nLastEditedColNo*/, LONG /*nLastEditedRowNo*/)
{
    return nullptr;
}

// ---- CExtGridCellButton ---------------------------------------------------------------------

CExtGridCellButton::CExtGridCellButton(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    // The ellipsis bit makes the button present for the grid's button handling; CalcPartRects then
    // stretches that button over the cell.
    ModifyStyle(EGCS_NO_INPLACE_CONTROL | EGCS_BUTTON_ELLIPSIS);
}

CExtGridCell* CExtGridCellButton::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellButton::CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent,
                                       RECT& rcCellText, RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck,
                                       RECT& rcSortArrow, RECT& rcUp, RECT& rcDown, RECT& rcDropDown, RECT& rcEllipsis,
                                       const SIZE& /*sizeFocusArrow*/, const SIZE& sizeIcon, const SIZE& sizeCheck,
                                       const SIZE& /*sizeSortArrow*/, INT /*nButtonExtentUpDown*/,
                                       INT /*nButtonExtentDropDown*/, INT /*nButtonExtentEllipsis*/, INT& nFocusGlyph,
                                       CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                       LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                       const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                       DWORD dwHelperPaintFlags) const
{
    // All parts start empty, and an empty rectangle means "absent" to both painting and hit
    // testing. The early returns below therefore leave a valid layout.
    for (RECT* pRect : {&rcCellContent, &rcCellText, &rcFocusArrow, &rcIcon, &rcCheck, &rcSortArrow, &rcUp, &rcDown,
                        &rcDropDown, &rcEllipsis})
        ::SetRectEmpty(pRect);
    nFocusGlyph = -1;
    // An alias, so the adjustments below also change the caller's rectangle.
    RECT& rc = rcCellRest;
    const DWORD dwGridStyle = CellGridStyle(pGrid);
    if ((dwGridStyle & GBS_GRID_LINES_V) != 0)
        --rc.right;
    if ((dwGridStyle & GBS_GRID_LINES_H) != 0)
        --rc.bottom;
    if (::IsRectEmpty(&rc))
        return;
    // Set before icon and text are cut out, so the button lies beneath them. For a cell of
    // 0,0,100,20 with both grid lines, the button is 0,0,99,19. As the part hit test tries the
    // ellipsis first, a hit on the icon or caption counts as the button.
    rcEllipsis = rc;
    if (sizeIcon.cx > 0 || sizeCheck.cx > 0)
    {
        // The base layout places icon and check mark 2 pixels in; a button
        // face needs 3. No grid is handed on: its lines are off already, and
        // no part but icon and check mark is laid out.
        ++rc.left;
        // Eight slots take the parts this cell doesn't use: content, text, focus arrow, sort
        // arrow, up, down, drop-down and ellipsis. The base's own ellipsis must not overwrite
        // rcEllipsis.
        RECT rcUnused[8];
        INT nUnusedGlyph = -1;
        const SIZE sizeNone = {0, 0};
        CExtGridCellString::CalcPartRects(
            dwStyle & ~(EGCS_FOCUS_ARROW_ROOM | EGCS_FOCUS_ARROW_FOCUSED), dwStyleEx & ~EGCSEX_TEXT_AS_MEASURED, rc,
            rcUnused[0], rcUnused[1], rcUnused[2], rcIcon, rcCheck, rcUnused[3], rcUnused[4], rcUnused[5], rcUnused[6],
            rcUnused[7], sizeNone, sizeIcon, sizeCheck, sizeNone, 0, 0, 0, nUnusedGlyph, nullptr, dc, nVisibleColNo,
            nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
            dwHelperPaintFlags);
    }
    if (::IsRectEmpty(&rc))
        return;
    RECT rcMargins = {};
    GetTextMargins(rcMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                   rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    // Whatever is left of rc, less the margins. With no icon or check mark, 0,0,99,19 gives
    // 4,4,95,15. In a cell only 8 pixels high the text rectangle comes out empty, and
    // PaintForeground skips the caption.
    rcCellText = rc;
    rcCellText.left += rcMargins.left;
    rcCellText.top += rcMargins.top;
    rcCellText.right -= rcMargins.right;
    rcCellText.bottom -= rcMargins.bottom;
}

bool CExtGridCellButton::PaintForeground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                         const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                         DWORD dwHelperPaintFlags) const
{
    if (::IsRectEmpty(&rcCell) || !dc.RectVisible(&rcCell))
        return false;
    // The grid's hook comes first and can take over the painting of the whole cell, even of an
    // invisible one.
    if (CellGridHookPaintCell(pGrid, *this, dc, nColNo, nRowNo, nColType, nRowType, rcCell, dwAreaFlags,
                              dwHelperPaintFlags) ||
        IsInvisible())
        return false;
// The argument tail shared by the calls below. It expands to several arguments, so it must stand
// last in a call, and the local names must match it.
#define BUTTON_CELL_PAINT_CONTEXT                                                                                     \
    pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange, \
        dwAreaFlags, dwHelperPaintFlags
    const bool bHovered = (dwHelperPaintFlags & kLinkCellHovered) == kLinkCellHovered;
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    const bool bEnabled = (dwStyle & EGCS_READ_ONLY) == 0;
    const CSize sizeIcon = GetIconSize();
    const CSize sizeCheck = MeasureCheck(false, bHovered, bEnabled, BUTTON_CELL_PAINT_CONTEXT);
    const SIZE sizeNone = {0, 0};
    // CalcPartRects shrinks the rectangle it is given, so it gets a copy and rcCell keeps the full
    // cell.
    RECT rcRest = rcCell;
    RECT rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp, rcDown, rcDropDown, rcEllipsis;
    INT nFocusGlyph = -1;
    CalcPartRects(dwStyle, dwStyleEx, rcRest, rcContent, rcText, rcFocusArrow, rcIcon, rcCheck, rcSortArrow, rcUp,
                  rcDown, rcDropDown, rcEllipsis, sizeNone, sizeIcon, sizeCheck, sizeNone, 0, 0, 0, nFocusGlyph,
                  BUTTON_CELL_PAINT_CONTEXT);
    // Painted first because the button fills its whole rectangle; icon, check mark or caption
    // drawn earlier would be covered.
    if (!::IsRectEmpty(&rcEllipsis))
        PaintButton(rcEllipsis, BUTTON_ELLIPSIS, (dwStyle & EGCS_PRESSED_ELLIPSIS) != 0, bHovered, false,
                    IsButtonEnabled(BUTTON_ELLIPSIS, pGrid, nColNo, nRowNo, nColType, nRowType),
                    BUTTON_CELL_PAINT_CONTEXT);
    if (!::IsRectEmpty(&rcIcon))
    {
        const CExtCmdIcon* pIcon = GetIcon();
        PaintIcon(pIcon, rcIcon, BUTTON_CELL_PAINT_CONTEXT);
    }
    if (!::IsRectEmpty(&rcCheck))
        PaintCheck(rcCheck, false, bHovered, bEnabled, BUTTON_CELL_PAINT_CONTEXT);
    // An empty cell still shows its face, icon and check mark; only the caption is left out.
    if (IsEmpty() || IsUndefined() || IsInvisible())
        return false;
    if (!::IsRectEmpty(&rcText))
        PaintText(rcText, BUTTON_CELL_PAINT_CONTEXT);
#undef BUTTON_CELL_PAINT_CONTEXT
    return false;
}

void CExtGridCellButton::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered,
                                     bool bReserved, bool bEnabled, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (::IsRectEmpty(&rcButton) || !dc.RectVisible(&rcButton))
        return;
    dc.FillSolidRect(&rcButton, CellGridColor(pGrid, COLOR_WINDOW));
    // Without the printing bits the base draws the face as it would on screen. The dots are
    // suppressed for the ellipsis only, as the caption takes their place.
    DWORD dwFlags = dwHelperPaintFlags & ~EGCPF_PRINTING_RENDER_MASK;
    if (nButtonType == BUTTON_ELLIPSIS)
        dwFlags |= EGCPF_NO_BUTTON_ELLIPSIS_DOTS;
    CExtGridCellString::PaintButton(rcButton, nButtonType, bPressed, bHovered, bReserved, bEnabled, pGrid, dc,
                                    nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                    rcCell, rcVisibleRange, dwAreaFlags, dwFlags);
}

void CExtGridCellButton::GetTextMargins(RECT& rcMargins, CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                        LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                        INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                        const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                        DWORD /*dwHelperPaintFlags*/) const
{
    ::SetRect(&rcMargins, 4, 4, 4, 4);
}

COLORREF CExtGridCellButton::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                          DWORD dwHelperPaintFlags) const
{
    // Removes the bits on a copy of the flags for this one call, so the caption keeps its colour
    // whether or not the grid has the focus or a header is being tracked.
    return CExtGridCellString::GetTextColor(
        pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
        dwHelperPaintFlags & ~(EGCPF_FOCUSED_CONTROL | EGCPF_OUTER_TRACKING_COLUMN | EGCPF_OUTER_TRACKING_ROW));
}

HWND CExtGridCellButton::OnBeginEdit(CWnd* /*pWndParent*/, CExtGridWnd* /*pGrid*/, LONG /*nVisibleColNo*/,
                                     LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                     INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                     const RECT& /*rcEditor*/, LONG /*nLastEditedColNo*/, LONG /*nLastEditedRowNo*/)
{
    return nullptr;
}
