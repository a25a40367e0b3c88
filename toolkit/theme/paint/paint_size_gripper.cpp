// Small single-element painters: the size gripper in the corner of a status
// bar or dialog, the arrow of a spin button, the parts of the month calendar
// and the caption band of an undo/redo list; the base look with the XP,
// Office 2003 and native variants.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <algorithm>
#include <cstring>

namespace {

// The visual style's status-bar gripper.
constexpr int kStatusPartGripper = 3;

// Nothing is drawn into an inverted rectangle or one the DC does not show.
bool IsGripperRectPaintable(CDC& dc, const RECT& rc)
{
    return rc.right >= rc.left && rc.bottom >= rc.top && dc.RectVisible(&rc);
}

// The undo/redo caption: the menu background, optionally a sunken frame
// three pixels inside (one pixel lower), and the text centred in the framed
// area or in the whole band.
void PaintUndoRedoCaptionBody(CExtPaintManager& pm, CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bSunkenFrame,
                              CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    ScopedDcClip clip(dc, rc);
    dc.FillSolidRect(&rc, pm.GetMenuBackgroundColor(pHelperSrc, lParam));
    CRect rcText(rc);
    if (bSunkenFrame)
    {
        rcText.DeflateRect(3, 3);
        rcText.OffsetRect(0, 1);
        if (rcText.IsRectEmpty())
            return;
        dc.Draw3dRect(&rcText, pm.GetColor(COLOR_3DSHADOW, pHelperSrc, lParam),
                      pm.GetColor(COLOR_WINDOW, pHelperSrc, lParam));
    }
    if (lpszText == nullptr || lpszText[0] == '\0')
        return;
    LOGFONT lf = {};
    if (!::SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_NORMAL;
    HFONT hFont = ::CreateFontIndirect(&lf);
    const int nSaved = dc.SaveDC();
    if (hFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(pm.GetColor(COLOR_WINDOWTEXT, pHelperSrc, lParam));
    const UINT nFormat = std::strchr(lpszText, '\t') != nullptr ? DT_EXPANDTABS : 0;
    CRect rcMeasured(rcText);
    ExtDrawTextSz(dc.GetSafeHdc(), lpszText, &rcMeasured, nFormat | DT_CALCRECT);
    rcText.left += std::max(0, (rcText.Width() - rcMeasured.Width()) / 2);
    rcText.top += std::max(0, (rcText.Height() - rcMeasured.Height()) / 2);
    ExtDrawTextSz(dc.GetSafeHdc(), lpszText, &rcText, nFormat | DT_END_ELLIPSIS);
    dc.RestoreDC(nSaved);
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

} // namespace

// ---------------------------------------------------------------------------
// Size gripper

// Three groups of diagonal lines, two dark and one light each, every line
// running from the bottom row up to the right edge; kept inside the
// rectangle however small it is.
void CExtPaintManager::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    // The pens outlive the DC state that selects them.
    CPen penLight(PS_SOLID, 1, GetColor(COLOR_WINDOW, pHelperSrc, lParam));
    CPen penDark(PS_SOLID, 1, GetColor(COLOR_3DSHADOW, pHelperSrc, lParam));
    ScopedDcClip clip(dc, rc);
    const int r = rc.right, b = rc.bottom;
    for (int k = 0; k < 3; ++k)
    {
        const int s = 4 * k;
        dc.SelectObject(&penDark);
        dc.MoveTo(r - 2 - s, b - 1);
        dc.LineTo(r, b - 3 - s);
        dc.MoveTo(r - 3 - s, b - 1);
        dc.LineTo(r, b - 4 - s);
        dc.SelectObject(&penLight);
        dc.MoveTo(r - 4 - s, b - 1);
        dc.LineTo(r, b - 5 - s);
    }
}

// Six 2 x 2 dots in a triangle at the lower right corner, each a light
// square under a dark one moved a pixel up and left.
void CExtPaintManagerOffice2003::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    if (IsHighContrast() || dc.GetDeviceCaps(BITSPIXEL) <= 8)
    {
        CExtPaintManagerXP::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    ScopedDcClip clip(dc, rc);
    const COLORREF clrLight = GetColor(3002, pHelperSrc, lParam);
    const COLORREF clrDark = GetColor(3003, pHelperSrc, lParam);
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        for (int nDot = 0; nDot < 3 - nColumn; ++nDot)
        {
            const int x = rc.right - 2 - 4 * nColumn, y = rc.bottom - 2 - 4 * nDot;
            dc.FillSolidRect(x, y, 2, 2, clrLight);
            dc.FillSolidRect(x - 1, y - 1, 2, 2, clrDark);
        }
}

void CExtPaintManagerNativeXP::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (!IsGripperRectPaintable(dc, rc))
        return;
    if (g_PaintManager.m_UxTheme.IsControlThemingActive() &&
        !IsKindOfClassNamed(pHelperSrc, ext_class_name::kPopupMenuWnd))
    {
        const CWnd* pWnd = dynamic_cast<const CWnd*>(pHelperSrc);
        if (g_PaintManager.m_UxTheme.OpenThemeForWindow(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, L"STATUS") !=
            nullptr)
        {
            const HRESULT hr =
                g_PaintManager.m_UxTheme.DrawThemeBackground(dc.GetSafeHdc(), kStatusPartGripper, 0, &rc, &rc);
            g_PaintManager.m_UxTheme.CloseCachedTheme();
            if (hr == S_OK)
                return;
        }
    }
    CExtPaintManager::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
}

// The skin image at its own size in the lower right corner, kept inside the
// rectangle; the Office 2003 dots without it.
void CExtPaintManagerOffice2007_Impl::PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (dc.GetDeviceCaps(BITSPIXEL) <= 8 || m_bmpSizeGripper.IsEmpty())
    {
        CExtPaintManagerOffice2003::PaintSizeGripper(dc, rc, pHelperSrc, lParam);
        return;
    }
    if (rc.right < rc.left || rc.bottom < rc.top || !dc.RectVisible(&rc))
        return;
    ScopedDcClip clip(dc, rc);
    dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    const CSize size = m_bmpSizeGripper.GetSize();
    m_bmpSizeGripper.AlphaBlend(dc.GetSafeHdc(), rc.right - size.cx, rc.bottom - size.cy, size.cx, size.cy, 0, 0,
                                size.cx, size.cy, 255);
}

// ---------------------------------------------------------------------------
// Date picker

void CExtPaintManager::PaintDatePickerButton(CDC& dc, const RECT& rc, int, LPCTSTR lpszText, bool, bool, bool bHover,
                                             bool bPressed, HFONT hFont, CObject* pDatePicker, LPARAM lParam)
{
    PushButtonPaintData data(pDatePicker, true, rc, lpszText, nullptr, false, bHover, bPressed, false, true, true,
                             false, false, 1, hFont);
    data.m_lParam = lParam;
    // The push button's caption may be wider than a small button.
    ScopedDcClip clip(dc, rc);
    PaintPushButtonPart(dc, data);
}

void CExtPaintManager::PaintDatePickerSeparator(CDC& dc, const RECT& rc, CObject*, LPARAM)
{
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNSHADOW));
}

void CExtPaintManager::PaintDatePickerBackground(CDC& dc, const RECT& rcClient, const RECT& rcMonthArea,
                                                 CObject* pDatePicker, LPARAM lParam)
{
    bool bPainted = false;
    CWnd* pWnd = dynamic_cast<CWnd*>(pDatePicker);
    if (pWnd != nullptr && theme_bars::IsControlBar(pDatePicker) && IsDockerBackgroundInherited(pDatePicker, lParam))
    {
        const int nSaved = dc.SaveDC();
        ExcludeChildAreas(dc.GetSafeHdc(), pWnd->GetSafeHwnd());
        bPainted = PaintDockerBackground(true, &dc, pWnd, lParam);
        dc.RestoreDC(nSaved);
    }
    if (!bPainted)
        dc.FillSolidRect(&rcClient, GetColor(1000, pDatePicker, lParam));
    dc.FillSolidRect(&rcMonthArea, GetColor(COLOR_WINDOW, pDatePicker, lParam));
}

// Four nested frames: raised outside, sunken inside.
void CExtPaintManager::PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam)
{
    const COLORREF clrFace = GetColor(COLOR_3DFACE, pDatePicker, lParam);
    const COLORREF clrLight = GetColor(COLOR_3DHIGHLIGHT, pDatePicker, lParam);
    const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pDatePicker, lParam);
    const COLORREF clrDarkShadow = GetColor(COLOR_3DDKSHADOW, pDatePicker, lParam);
    const COLORREF arrFrames[4][2] = {
        {clrFace, clrDarkShadow}, {clrLight, clrShadow}, {clrFace, clrFace}, {clrShadow, clrLight}};
    CRect rcFrame(rc);
    for (const COLORREF* pFrame : arrFrames)
    {
        dc.Draw3dRect(&rcFrame, pFrame[0], pFrame[1]);
        rcFrame.DeflateRect(1, 1);
    }
}

void CExtPaintManager::PaintDatePickerHeader(CDC& dc, const RECT& rcHeader, const RECT& rcInner, int, int, bool, bool,
                                             CObject* pDatePicker, LPARAM lParam)
{
    dc.Draw3dRect(&rcHeader, GetColor(COLOR_3DHIGHLIGHT, pDatePicker, lParam),
                  GetColor(COLOR_3DSHADOW, pDatePicker, lParam));
    dc.FillSolidRect(&rcInner, GetColor(1000, pDatePicker, lParam));
}

void CExtPaintManagerOffice2003::PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintDatePickerBorder(dc, rc, pDatePicker, lParam);
        return;
    }
    const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pDatePicker, lParam);
    dc.Draw3dRect(&rc, clrShadow, clrShadow);
}

void CExtPaintManagerOffice2003::PaintDatePickerHeader(CDC& dc, const RECT& rcHeader, const RECT& rcInner, int nYear,
                                                       int nMonth, bool bFirstMonth, bool bLastMonth,
                                                       CObject* pDatePicker, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintDatePickerHeader(dc, rcHeader, rcInner, nYear, nMonth, bFirstMonth, bLastMonth,
                                                  pDatePicker, lParam);
        return;
    }
    dc.FillSolidRect(&rcInner, GetColor(1000, pDatePicker, lParam));
}

// ---------------------------------------------------------------------------
// Undo/redo list caption

void CExtPaintManager::PaintUndoRedoCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, CObject* pHelperSrc,
                                            LPARAM lParam)
{
    PaintUndoRedoCaptionBody(*this, dc, rc, lpszText, true, pHelperSrc, lParam);
}

void CExtPaintManagerXP::PaintUndoRedoCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, CObject* pHelperSrc,
                                              LPARAM lParam)
{
    PaintUndoRedoCaptionBody(*this, dc, rc, lpszText, false, pHelperSrc, lParam);
}
