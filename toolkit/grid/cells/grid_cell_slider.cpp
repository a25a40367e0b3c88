#include "toolkit/grid/cells/grid_cell_slider.h"

#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/editors/grid_inplace_slider.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(CExtGridCellSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellInplaceSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

const CExtGridCellInplaceSlider* CExtGridCellInplaceSlider::g_pTracked = nullptr;
INT CExtGridCellInplaceSlider::g_nPressedPart = -1;
INT CExtGridCellInplaceSlider::g_nHighlightedPart = -1;

namespace {

constexpr int kSliderMinThumb = 6;

bool SliderGridHasWindow(CExtGridWnd* pGrid)
{
    return pGrid != nullptr && ::IsWindow(CellGridBase(pGrid)->GetSafeHwnd());
}

// The left mouse button (the primary one) held, and no other: asked by the
// thumb's tracking loop of the buttons as they are now (physically), so
// that a release the loop has not taken yet still ends the tracking.
bool SliderOnlyLeftButtonDown()
{
    const bool bSwapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const int nPrimary = bSwapped ? VK_RBUTTON : VK_LBUTTON, nSecondary = bSwapped ? VK_LBUTTON : VK_RBUTTON;
    return (::GetAsyncKeyState(nPrimary) & 0x8000) != 0 && (::GetAsyncKeyState(nSecondary) & 0x8000) == 0 &&
           (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) == 0;
}

// The length of a rectangle along the slider's axis.
int AxisLength(const RECT& rc, bool bVertical)
{
    return bVertical ? rc.bottom - rc.top : rc.right - rc.left;
}

// A small filled triangle pointing to the start or the end of the axis.
void PaintSliderArrow(CDC& dc, const CRect& rc, bool bVertical, bool bToStart, COLORREF clr)
{
    const int nSize = std::max(1, std::min(rc.Width(), rc.Height()) / 4);
    const CPoint ptCenter = rc.CenterPoint();
    POINT pts[3];
    if (!bVertical)
    {
        const int nTip = bToStart ? ptCenter.x - nSize / 2 - 1 : ptCenter.x + nSize / 2 + 1;
        const int nBase = bToStart ? nTip + nSize : nTip - nSize;
        pts[0] = {nTip, ptCenter.y};
        pts[1] = {nBase, ptCenter.y - nSize};
        pts[2] = {nBase, ptCenter.y + nSize};
    }
    else
    {
        const int nTip = bToStart ? ptCenter.y - nSize / 2 - 1 : ptCenter.y + nSize / 2 + 1;
        const int nBase = bToStart ? nTip + nSize : nTip - nSize;
        pts[0] = {ptCenter.x, nTip};
        pts[1] = {ptCenter.x - nSize, nBase};
        pts[2] = {ptCenter.x + nSize, nBase};
    }
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
    HGDIOBJ hOldBrush = ::SelectObject(dc.GetSafeHdc(), hBrush);
    HGDIOBJ hOldPen = ::SelectObject(dc.GetSafeHdc(), hPen);
    ::Polygon(dc.GetSafeHdc(), pts, 3);
    ::SelectObject(dc.GetSafeHdc(), hOldBrush);
    ::SelectObject(dc.GetSafeHdc(), hOldPen);
    ::DeleteObject(hBrush);
    ::DeleteObject(hPen);
}

} // namespace

// ---- CExtGridCellSlider ---------------------------------------------------------------

CExtGridCellSlider::CExtGridCellSlider(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider), m_nLineSize(1), m_nPageSize(20), m_nRangeMin(0), m_nRangeMax(100)
{
    AssignInt32(0);
}

CExtGridCell* CExtGridCellSlider::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << DWORD(m_nLineSize) << DWORD(m_nPageSize) << DWORD(m_nRangeMin) << DWORD(m_nRangeMax);
        return;
    }
    DWORD dw[4];
    for (DWORD& d : dw)
        ar >> d;
    m_nLineSize = INT(dw[0]);
    m_nPageSize = INT(dw[1]);
    m_nRangeMin = INT(dw[2]);
    m_nRangeMax = INT(dw[3]);
}

void CExtGridCellSlider::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    if (const CExtGridCellSlider* pOther = DYNAMIC_DOWNCAST(CExtGridCellSlider, const_cast<CExtGridCell*>(&other)))
    {
        m_nLineSize = pOther->m_nLineSize;
        m_nPageSize = pOther->m_nPageSize;
        m_nRangeMin = pOther->m_nRangeMin;
        m_nRangeMax = pOther->m_nRangeMax;
        return;
    }
    m_nLineSize = 1;
    m_nPageSize = 20;
    m_nRangeMin = 0;
    m_nRangeMax = 100;
}

void CExtGridCellSlider::ApplyEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                            INT nValue, bool bSave)
{
    if (bSave)
        AssignInt32(nValue);
    if (pGrid != nullptr)
        pGrid->HookIntegerEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                 rcCellExtra, rcCell, rcEditor, nValue, bSave);
}

// ---- CExtGridCellInplaceSlider: value and record ------------------------------------

CExtGridCellInplaceSlider::CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider)
    : CExtGridCellVariant(pDataProvider), m_nTotalRange(0), m_nPageSize(0), m_nButtonExtentH(0), m_nButtonExtentV(0),
      m_nSliderExtentH(0), m_nSliderExtentV(0)
{
    ModifyStyleEx(EGCSEX_TEXT_AS_MEASURED);
    AssignUInt32(0);
}

CExtGridCell* CExtGridCellInplaceSlider::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellInplaceSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_strDisplayText;
        ar << DWORD(m_nTotalRange) << DWORD(m_nPageSize) << DWORD(m_nButtonExtentH) << DWORD(m_nButtonExtentV)
           << DWORD(m_nSliderExtentH) << DWORD(m_nSliderExtentV);
        return;
    }
    CString strText;
    ar >> strText;
    DWORD dw[6];
    for (DWORD& d : dw)
        ar >> d;
    m_strDisplayText = strText;
    m_nTotalRange = dw[0];
    m_nPageSize = dw[1];
    m_nButtonExtentH = INT(dw[2]);
    m_nButtonExtentV = INT(dw[3]);
    m_nSliderExtentH = INT(dw[4]);
    m_nSliderExtentV = INT(dw[5]);
}

void CExtGridCellInplaceSlider::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    if (const CExtGridCellInplaceSlider* pOther =
            DYNAMIC_DOWNCAST(CExtGridCellInplaceSlider, const_cast<CExtGridCell*>(&other)))
    {
        m_strDisplayText = pOther->m_strDisplayText;
        m_nTotalRange = pOther->m_nTotalRange;
        m_nPageSize = pOther->m_nPageSize;
        m_nButtonExtentH = pOther->m_nButtonExtentH;
        m_nButtonExtentV = pOther->m_nButtonExtentV;
        m_nSliderExtentH = pOther->m_nSliderExtentH;
        m_nSliderExtentV = pOther->m_nSliderExtentV;
        return;
    }
    m_strDisplayText.Empty();
    m_nTotalRange = m_nPageSize = 0;
    m_nButtonExtentH = m_nButtonExtentV = m_nSliderExtentH = m_nSliderExtentV = 0;
}

void CExtGridCellInplaceSlider::ResetValue()
{
    CExtGridCellVariant::ResetValue();
    m_strDisplayText.Empty();
    m_nTotalRange = m_nPageSize = 0;
    m_nButtonExtentH = m_nButtonExtentV = m_nSliderExtentH = m_nSliderExtentV = 0;
}

void CExtGridCellInplaceSlider::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    m_strDisplayText = pszText != nullptr ? pszText : "";
}

void CExtGridCellInplaceSlider::FormatNonTextValue(CString& strText, const VARIANT* /*pValue*/) const
{
    strText = m_strDisplayText;
}

void CExtGridCellInplaceSlider::GetTextForEditing(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    strText.Format("%lu", GetScrollPos());
}

HWND CExtGridCellInplaceSlider::OnBeginEdit(CWnd*, CExtGridWnd*, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                            const RECT&, const RECT&, LONG, LONG)
{
    return nullptr;
}

void CExtGridCellInplaceSlider::ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                const RECT& rcEditor, LPCTSTR pszText, bool bSave)
{
    if (bSave && pszText != nullptr)
    {
        const unsigned long nValue = std::strtoul(pszText, nullptr, 10);
        if (ULONG(nValue) != ULONG(-1))
            SetScrollPosEx(std::min(ULONG(nValue), m_nTotalRange), pGrid, nColNo, nRowNo, nColType, nRowType);
    }
    if (pGrid != nullptr)
        pGrid->HookTextEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                              rcCellExtra, rcCell, rcEditor, pszText, bSave);
}

ULONG CExtGridCellInplaceSlider::GetScrollTotalRange() const
{
    return m_nTotalRange;
}

ULONG CExtGridCellInplaceSlider::SetScrollTotalRange(ULONG nTotalRange)
{
    if (GetScrollPos() > nTotalRange)
        SetScrollPos(nTotalRange);
    const ULONG nOld = m_nTotalRange;
    m_nTotalRange = nTotalRange;
    return nOld;
}

ULONG CExtGridCellInplaceSlider::GetScrollPos() const
{
    VARIANT var;
    ::VariantInit(&var);
    GetVariant(var);
    const ULONG nPos = var.vt == VT_UI4 ? var.ulVal : 0;
    ::VariantClear(&var);
    return nPos;
}

ULONG CExtGridCellInplaceSlider::SetScrollPos(ULONG nPos)
{
    return SetScrollPosEx(nPos, nullptr);
}

ULONG CExtGridCellInplaceSlider::SetScrollPosEx(ULONG nPos, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType)
{
    const ULONG nOld = GetScrollPos();
    AssignUInt32(nPos);
    if (pGrid != nullptr)
        pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
    return nOld;
}

ULONG CExtGridCellInplaceSlider::GetScrollPageSize() const
{
    return m_nPageSize;
}

ULONG CExtGridCellInplaceSlider::SetScrollPageSize(ULONG nPageSize)
{
    const ULONG nOld = m_nPageSize;
    m_nPageSize = nPageSize;
    return nOld;
}

INT CExtGridCellInplaceSlider::GetButtonExtentH() const
{
    return m_nButtonExtentH;
}

INT CExtGridCellInplaceSlider::SetButtonExtentH(INT nExtent)
{
    std::swap(m_nButtonExtentH, nExtent);
    return nExtent;
}

INT CExtGridCellInplaceSlider::GetButtonExtentV() const
{
    return m_nButtonExtentV;
}

INT CExtGridCellInplaceSlider::SetButtonExtentV(INT nExtent)
{
    std::swap(m_nButtonExtentV, nExtent);
    return nExtent;
}

INT CExtGridCellInplaceSlider::GetSliderExtentH() const
{
    return m_nSliderExtentH;
}

INT CExtGridCellInplaceSlider::SetSliderExtentH(INT nExtent)
{
    std::swap(m_nSliderExtentH, nExtent);
    return nExtent;
}

INT CExtGridCellInplaceSlider::GetSliderExtentV() const
{
    return m_nSliderExtentV;
}

INT CExtGridCellInplaceSlider::SetSliderExtentV(INT nExtent)
{
    std::swap(m_nSliderExtentV, nExtent);
    return nExtent;
}

ULONG CExtGridCellInplaceSlider::GetScrollExtent() const
{
    const ULONG nTotal = GetScrollTotalRange(), nPage = GetScrollPageSize();
    if (nPage >= nTotal)
        return 0;
    const INT nButton = IsExtStyleBit8() ? GetButtonExtentV() : GetButtonExtentH();
    return nButton >= 1 ? nTotal - nPage : nTotal;
}

// ---- stepping ----------------------------------------------------------------------------

bool CExtGridCellInplaceSlider::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType) const
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookCanIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return false;
    return ULONGLONG(GetScrollPos()) + 1 <= ULONGLONG(GetScrollExtent());
}

bool CExtGridCellInplaceSlider::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType) const
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookCanDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    return GetScrollPos() >= 1;
}

bool CExtGridCellInplaceSlider::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookIncrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    if (!CanIncrementValue(nullptr, nColNo, nRowNo, nColType, nRowType))
        return false;
    SetScrollPos(GetScrollPos() + 1);
    return true;
}

bool CExtGridCellInplaceSlider::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    if (pGrid != nullptr)
    {
        bool bHandled = false;
        const bool bAnswer = pGrid->HookDecrement(*this, nColNo, nRowNo, nColType, nRowType, bHandled);
        if (bHandled)
            return bAnswer;
    }
    if (!CanDecrementValue(nullptr, nColNo, nRowNo, nColType, nRowType))
        return false;
    SetScrollPos(GetScrollPos() - 1);
    return true;
}

// ---- layout and painting ---------------------------------------------------------------

void CExtGridCellInplaceSlider::GetContentMargins(RECT& rcMargins, CExtGridWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT,
                                                  const RECT&, const RECT&, const RECT&, DWORD, DWORD) const
{
    ::SetRect(&rcMargins, 2, 2, 2, 2);
}

void CExtGridCellInplaceSlider::CalcSliderLayout(const RECT& rcCell, RECT* pParts) const
{
    for (int i = 0; i < kPartCount; ++i)
        ::SetRectEmpty(&pParts[i]);
    const bool bVertical = IsExtStyleBit8();
    const CRect rc(rcCell);
    const int nWhole = AxisLength(rc, bVertical);
    int nSlider = bVertical ? GetSliderExtentV() : GetSliderExtentH();
    if (nSlider <= 0 || nSlider > nWhole)
        nSlider = nWhole;
    CRect rcSlider(rc), rcText(rc);
    if (bVertical)
    {
        rcSlider.top = rc.bottom - nSlider;
        rcText.bottom = rcSlider.top;
    }
    else
    {
        rcSlider.left = rc.right - nSlider;
        rcText.right = rcSlider.left;
    }
    pParts[kPartText] = rcText;
    pParts[kPartSlider] = rcSlider;
    const int nButton = std::max(0, bVertical ? GetButtonExtentV() : GetButtonExtentH());
    CRect rcTrack(rcSlider), rcFirst(rcSlider), rcSecond(rcSlider);
    if (bVertical)
    {
        rcTrack.DeflateRect(0, nButton);
        rcFirst.bottom = rcFirst.top + nButton;
        rcSecond.top = rcSecond.bottom - nButton;
    }
    else
    {
        rcTrack.DeflateRect(nButton, 0);
        rcFirst.right = rcFirst.left + nButton;
        rcSecond.left = rcSecond.right - nButton;
    }
    pParts[kPartTrack] = rcTrack;
    if (nButton > 0)
    {
        pParts[kPartArrowFirst] = rcFirst;
        pParts[kPartArrowSecond] = rcSecond;
    }

    const ULONG nExtent = GetScrollExtent(), nPage = GetScrollPageSize(), nTotal = GetScrollTotalRange();
    const ULONG nPos = std::min(GetScrollPos(), nExtent);
    int nThumb = 0;
    ULONG nRatio = 0;
    if (nExtent != 0 && nPage != 0)
        nRatio = nPage < nTotal ? nTotal / nPage : 0;
    else
        nThumb = nExtent == 0 ? 0 : (nButton != 0 ? nButton : kSliderMinThumb);
    const int nTrack = AxisLength(rcTrack, bVertical);
    if (nTrack < kSliderMinThumb)
        return;
    if (nThumb == 0)
    {
        if (nRatio == 0)
            return;
        nThumb = ::MulDiv(nTrack, int(nPage), int(nTotal));
        if (nThumb == 0)
            return;
    }
    nThumb = std::max(nThumb, kSliderMinThumb);
    CRect rcThumb(rcTrack);
    if (bVertical)
        rcThumb.bottom = rcThumb.top + nThumb;
    else
        rcThumb.right = rcThumb.left + nThumb;
    if (nExtent != 0)
    {
        const int nOffset = ::MulDiv(std::max(nTrack - nThumb, 0), int(nPos), int(nExtent));
        if (bVertical)
            rcThumb.OffsetRect(0, nOffset);
        else
            rcThumb.OffsetRect(nOffset, 0);
        if (nPos > 0)
        {
            CRect rcBefore(rcTrack);
            if (bVertical)
                rcBefore.bottom = rcThumb.top;
            else
                rcBefore.right = rcThumb.left;
            pParts[kPartPageBefore] = rcBefore;
        }
        if (nPos < nExtent)
        {
            CRect rcAfter(rcTrack);
            if (bVertical)
                rcAfter.top = rcThumb.bottom;
            else
                rcAfter.left = rcThumb.right;
            pParts[kPartPageAfter] = rcAfter;
        }
    }
    pParts[kPartThumb] = rcThumb;
}

void CExtGridCellInplaceSlider::PaintSliderPart(CDC& dc, CExtGridWnd* pGrid, INT nPart, const RECT& rcPart,
                                                bool bEnabled, bool bActive, bool bHighlighted) const
{
    if (GetScrollTotalRange() == 0 || GetScrollPageSize() >= GetScrollTotalRange())
        bEnabled = false;
    CExtPaintManager& pm = *CellGridPaintManager(pGrid);
    const bool bVertical = IsExtStyleBit8();
    const bool bButtons = (bVertical ? GetButtonExtentV() : GetButtonExtentH()) > 0;
    CRect rc(rcPart);
    switch (nPart)
    {
    case kPartTrack:
        if (bButtons)
        {
            dc.FillRect(&rc, (bActive && bEnabled) ? &pm.m_brushDarker : &pm.m_brushLighter);
            break;
        }
        {
            // The groove along the middle of the track.
            CRect rcGroove(rc);
            if (bVertical)
            {
                rcGroove.left = rcGroove.right = rc.left + rc.Width() / 2;
                rcGroove.InflateRect(1, 0);
            }
            else
            {
                rcGroove.top = rcGroove.bottom = rc.top + rc.Height() / 2;
                rcGroove.InflateRect(0, 1);
            }
            dc.Draw3dRect(&rcGroove, pm.GetColor(COLOR_3DSHADOW),
                          pm.GetColor((bActive && bEnabled) ? COLOR_3DDKSHADOW : COLOR_3DHIGHLIGHT));
        }
        break;
    case kPartPageBefore:
    case kPartPageAfter:
        if (!bButtons)
            break;
        if (bHighlighted)
            dc.FillRect(&rc, &pm.m_brushDarkest);
        else if (bActive)
            dc.FillRect(&rc, &pm.m_brushDarker);
        break;
    case kPartArrowFirst:
    case kPartArrowSecond:
    case kPartThumb:
    {
        // Over the cell's own background: a window owner's themed button
        // would otherwise paint the grid's whole docker background first.
        CExtPaintManager::PushButtonPaintData data(CellGridBase(pGrid), true, rc, "", nullptr, false, bHighlighted,
                                                   bActive, false, bEnabled, true, false, false, 0, nullptr, false, 0,
                                                   true);
        pm.PaintPushButtonPart(dc, data);
        if (nPart == kPartThumb)
            break;
        const COLORREF clrGlyph = pm.GetColor(!bEnabled ? 1017 : ((bActive || bHighlighted) ? 1016 : 1015));
        CRect rcGlyph(rc);
        if (bHighlighted)
        {
            const CSize sizeOffset = pm.GetPushedContentOffset();
            rcGlyph.OffsetRect(sizeOffset.cx, sizeOffset.cy);
        }
        PaintSliderArrow(dc, rcGlyph, bVertical, nPart == kPartArrowFirst, clrGlyph);
        break;
    }
    default:
        break;
    }
}

bool CExtGridCellInplaceSlider::PaintContent(const RECT& rcCellContent, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                             const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                             DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (!dc.RectVisible(&rcCellContent))
        return false;
    const bool bResult = CExtGridCellVariant::PaintContent(rcCellContent, pGrid, dc, nVisibleColNo, nVisibleRowNo,
                                                           nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                           rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    if (IsInvisible() || IsUndefined())
        return bResult;
    RECT parts[kPartCount];
    CalcSliderLayout(rcCellContent, parts);
    if (::IsRectEmpty(&parts[kPartSlider]) || !dc.RectVisible(&parts[kPartSlider]))
        return bResult;
    const bool bEnabled = (GetStyle() & EGCS_READ_ONLY) == 0;
    const DWORD f = dwHelperPaintFlags;
    const bool bMarked = (f & (EGCPF_OUTER_TRACKING_COLUMN | EGCPF_OUTER_TRACKING_ROW)) != 0 ||
                         ((f & EGCPF_HOVER_BY_COLUMN) != 0 && (f & EGCPF_HOVER_BY_ROW) != 0) ||
                         ((f & EGCPF_SELECTED_BY_COLUMN) != 0 && (f & EGCPF_SELECTED_BY_ROW) != 0) ||
                         ((f & EGCPF_FOCUSED_BY_COLUMN) != 0 && (f & EGCPF_FOCUSED_BY_ROW) != 0);
    const bool bActiveCell = (f & EGCPF_FOCUSED_CONTROL) != 0 && bMarked;
    const bool bTracked = g_pTracked == this;
    for (int nPart = kPartSlider; nPart < kPartCount; ++nPart)
    {
        if (::IsRectEmpty(&parts[nPart]) || !dc.RectVisible(&parts[nPart]))
            continue;
        // Only the pressed part of the tracked slider looks pressed.
        const bool bActive = bActiveCell || (bTracked && nPart == g_nPressedPart);
        const bool bHighlighted = bTracked && nPart == g_nHighlightedPart;
        PaintSliderPart(dc, pGrid, nPart, parts[nPart], bEnabled, bActive, bHighlighted);
    }
    return bResult;
}

// ---- input -----------------------------------------------------------------------------

ULONG CExtGridCellInplaceSlider::SteppedPos(int nPart) const
{
    const ULONG nExtent = GetScrollExtent();
    const ULONG nPos = std::min(GetScrollPos(), nExtent);
    ULONG nStep = 1;
    if (nPart == kPartPageBefore || nPart == kPartPageAfter)
        nStep = GetScrollPageSize() != 0 ? GetScrollPageSize() : 1;
    nStep = std::min(nStep, nExtent);
    if (nPart == kPartPageBefore || nPart == kPartArrowFirst)
        return nPos > nStep ? nPos - nStep : 0;
    return nExtent - nPos > nStep ? nPos + nStep : nExtent;
}

bool CExtGridCellInplaceSlider::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton,
                                            UINT nEvent, UINT nFlags)
{
    if (IsInvisible())
        return false;
    if (CExtGridCellVariant::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags) || !SliderGridHasWindow(pGrid))
        return true;
    if (nButton != 1 || (nFlags & (MK_CONTROL | MK_SHIFT)) != 0 || ::GetKeyState(VK_MENU) < 0)
        return false;
    if (nEvent == 2)
        return true;
    if ((GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    if (GetScrollExtent() == 0 || g_pTracked != nullptr)
        return true;
    const LONG nColNo = htInfo.m_nColNo, nRowNo = htInfo.m_nRowNo;
    const INT nColType = htInfo.GetAreaColumnType(), nRowType = htInfo.GetAreaRowType();
    CellGridFocusAndSelect(pGrid, nColNo, nRowNo, nColType, nRowType);
    CExtGridBaseWnd* pBase = CellGridBase(pGrid);
    const HWND hWndGrid = pBase->GetSafeHwnd();
    RECT rcCell, rcItem, cellParts[10];
    if (!pGrid->CalcCellPartRects(nColNo, nRowNo, nColType, nRowType, rcCell, rcItem, cellParts))
        return false;
    RECT parts[kPartCount];
    CalcSliderLayout(cellParts[0], parts);
    int nPart = -1;
    for (int i = kPartPageBefore; i <= kPartThumb; ++i)
        if (::PtInRect(&parts[i], htInfo.m_ptClient))
            nPart = i;
    if (nPart < 0)
        return false;

    const bool bVertical = IsExtStyleBit8();
    const bool bThumb = nPart == kPartThumb;
    const CPoint ptStart = htInfo.m_ptClient;
    const ULONG nStartPos = std::min(GetScrollPos(), GetScrollExtent());
    g_pTracked = this;
    g_nPressedPart = nPart;
    g_nHighlightedPart = nPart;
    ::InvalidateRect(hWndGrid, &rcCell, FALSE);
    ::SetCapture(hWndGrid);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (!bThumb)
        ::SetTimer(hWndGrid, kTrackTimerId, kTrackTimerPeriod, nullptr);

    const auto fnStep = [&]() {
        const ULONG nNew = SteppedPos(nPart);
        if (nNew != GetScrollPos())
            SetScrollPosEx(nNew, pGrid, nColNo, nRowNo, nColType, nRowType);
        CalcSliderLayout(cellParts[0], parts);
        ::InvalidateRect(hWndGrid, &rcCell, FALSE);
    };
    // The step of the press itself.
    if (!bThumb)
        fnStep();

    bool bQuit = false;
    int nQuitCode = 0;
    for (;;)
    {
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            // The program's end stays queued for the main loop.
            ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            bQuit = true;
            nQuitCode = int(msg.wParam);
            break;
        }
        const UINT m = msg.message;
        if (m == WM_CANCELMODE || m == WM_ACTIVATEAPP || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
            (m >= WM_LBUTTONDOWN && m <= WM_MOUSELAST && m != WM_MOUSEMOVE) ||
            (m == WM_CAPTURECHANGED && msg.hwnd == hWndGrid))
            break;
        if (!::IsWindow(hWndGrid) || ::GetCapture() != hWndGrid)
            break;
        if (!SliderOnlyLeftButtonDown() || CExtPopupMenuWnd::IsAnyMenuTracking())
            break;
        ::PeekMessage(&msg, nullptr, m, m, PM_REMOVE);
        if (m == WM_SETCURSOR)
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            continue;
        }
        const bool bTick = m == WM_TIMER && msg.hwnd == hWndGrid && msg.wParam == kTrackTimerId;
        if (m == WM_MOUSEMOVE || bTick)
        {
            CPoint ptCursor;
            ::GetCursorPos(&ptCursor);
            ::ScreenToClient(hWndGrid, &ptCursor);
            if (m == WM_MOUSEMOVE && msg.hwnd == hWndGrid)
                ptCursor = CPoint(short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam)));
            if (!bThumb)
            {
                if (::PtInRect(&parts[nPart], ptCursor))
                {
                    g_nHighlightedPart = nPart;
                    fnStep();
                }
                else if (g_nHighlightedPart >= 0)
                {
                    g_nHighlightedPart = -1;
                    ::InvalidateRect(hWndGrid, &rcCell, FALSE);
                }
            }
            else if (m == WM_MOUSEMOVE)
            {
                const ULONG nExtent = GetScrollExtent();
                const int nRoom = AxisLength(parts[kPartTrack], bVertical) - AxisLength(parts[kPartThumb], bVertical);
                if (nRoom >= 1)
                {
                    int nDistance = bVertical ? ptCursor.y - ptStart.y : ptCursor.x - ptStart.x;
                    nDistance = std::max(-nRoom, std::min(nDistance, nRoom));
                    const int nDelta = ::MulDiv(int(nExtent), std::abs(nDistance), nRoom);
                    LONGLONG nNew = LONGLONG(nStartPos) + (nDistance < 0 ? -nDelta : nDelta);
                    nNew = std::max<LONGLONG>(0, std::min<LONGLONG>(nNew, nExtent));
                    if (ULONG(nNew) != GetScrollPos())
                    {
                        SetScrollPosEx(ULONG(nNew), pGrid, nColNo, nRowNo, nColType, nRowType);
                        CalcSliderLayout(cellParts[0], parts);
                        ::InvalidateRect(hWndGrid, &rcCell, FALSE);
                    }
                }
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }

    g_pTracked = nullptr;
    g_nPressedPart = -1;
    g_nHighlightedPart = -1;
    if (::IsWindow(hWndGrid))
    {
        ::KillTimer(hWndGrid, kTrackTimerId);
        ::InvalidateRect(hWndGrid, &rcCell, FALSE);
        if (::GetCapture() == hWndGrid)
            ::ReleaseCapture();
    }
    if (bQuit)
        ::PostQuitMessage(nQuitCode);
    return true;
}

bool CExtGridCellInplaceSlider::OnCellSysKey(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bAlt = ::GetKeyState(VK_MENU) < 0;
    const bool bCtrlOrShift = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0;
    if (!bKeyDown || !bAlt || bCtrlOrShift || IsInvisible() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return CExtGridCellVariant::OnCellSysKey(pGrid, bKeyDown, nChar, nRepCnt, nFlags);
    const ULONG nExtent = GetScrollExtent(), nPos = GetScrollPos(), nPage = GetScrollPageSize();
    ULONG nNew = nPos;
    switch (nChar)
    {
    case VK_PRIOR:
        if (nPos >= nPage)
            nNew = nPos - nPage;
        break;
    case VK_NEXT:
        if (ULONGLONG(nPos) + nPage <= nExtent)
            nNew = nPos + nPage;
        break;
    case VK_END:
        nNew = nExtent;
        break;
    case VK_HOME:
        nNew = 0;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (nPos < nExtent)
            nNew = nPos + 1;
        break;
    case VK_LEFT:
    case VK_UP:
        if (nPos >= 1)
            nNew = nPos - 1;
        break;
    default:
        return CExtGridCellVariant::OnCellSysKey(pGrid, bKeyDown, nChar, nRepCnt, nFlags);
    }
    if (nNew != nPos && SliderGridHasWindow(pGrid))
    {
        CExtGridBaseWnd* pBase = CellGridBase(pGrid);
        const CPoint ptFocus = pBase->GetFocusCell();
        SetScrollPosEx(nNew, pGrid, ptFocus.x, ptFocus.y, 0, 0);
        pBase->Invalidate();
    }
    else if (nNew != nPos)
    {
        SetScrollPos(nNew);
    }
    return true;
}

HWND CExtGridCellSlider::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                     LONG nLastEditedRowNo)
{
    if (IsInvisible() || (GetStyle() & (EGCS_READ_ONLY | EGCS_NO_INPLACE_CONTROL)) != 0 || pGrid == nullptr)
        return nullptr;
    return BeginCellInplaceEditor<CExtGridInplaceSlider>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                         nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                         rcEditor, nLastEditedColNo, nLastEditedRowNo);
}
