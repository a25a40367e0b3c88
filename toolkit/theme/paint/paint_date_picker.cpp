// The parts of the month calendar (date picker): its buttons on the push
// button, separators, the background (the docker background on a control
// bar), the border of four nested 3-D frames and the month headers; the
// Office 2003 line's one-colour border and flat headers.
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"

// Draws the pieces of a month calendar into the caller's device context. The methods share no
// state and do not call one another, so the caller sets the order. The background has to come
// first, because it fills the whole client rectangle and the month area and would cover anything
// drawn earlier. Buttons are handed to the push-button painter inside a clip. The Office 2003
// versions draw flatter borders and headers, and pass high contrast on to the parent class.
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
    // Stays false for a picker that is no window, no control bar or does not inherit the docker
    // background, and also when the docker painter reports failure. Each of these ends in the
    // plain fill below.
    bool bPainted = false;
    CWnd* pWnd = dynamic_cast<CWnd*>(pDatePicker);
    if (pWnd != nullptr && theme_bars::IsControlBar(pDatePicker) && IsDockerBackgroundInherited(pDatePicker, lParam))
    {
        // The exclusion of child areas must not outlast the docker painting. Restoring the context
        // brings the old clip back, so the two fills below reach their full rectangles.
        const int nSaved = dc.SaveDC();
        ExcludeChildAreas(dc.GetSafeHdc(), pWnd->GetSafeHwnd());
        bPainted = PaintDockerBackground(true, &dc, pWnd, lParam);
        dc.RestoreDC(nSaved);
    }
    if (!bPainted)
        dc.FillSolidRect(&rcClient, GetColor(1000, pDatePicker, lParam));
    // Comes last because the month area lies on top of whichever background was painted.
    dc.FillSolidRect(&rcMonthArea, GetColor(COLOR_WINDOW, pDatePicker, lParam));
}

// Four nested frames: raised outside, sunken inside.
void CExtPaintManager::PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam)
{
    const COLORREF clrFace = GetColor(COLOR_3DFACE, pDatePicker, lParam);
    const COLORREF clrLight = GetColor(COLOR_3DHIGHLIGHT, pDatePicker, lParam);
    const COLORREF clrShadow = GetColor(COLOR_3DSHADOW, pDatePicker, lParam);
    const COLORREF clrDarkShadow = GetColor(COLOR_3DDKSHADOW, pDatePicker, lParam);
    // Each row holds the top-left colour, then the bottom-right colour, from the outermost frame
    // inwards.
    const COLORREF arrFrames[4][2] = {
        {clrFace, clrDarkShadow}, {clrLight, clrShadow}, {clrFace, clrFace}, {clrShadow, clrLight}};
    CRect rcFrame(rc);
    for (const COLORREF* pFrame : arrFrames)
    {
        dc.Draw3dRect(&rcFrame, pFrame[0], pFrame[1]);
        // Each frame is one pixel thick, so a rectangle from 0 to 100 gets frames starting at 0,
        // 1, 2 and 3. The inside from 4 to 96 is left untouched.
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
    // The same colour on both edge pairs gives one flat line, one pixel wide instead of four.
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
    // Uses the same colour number as the picker's plain background fill and draws no frame around
    // rcHeader.
    dc.FillSolidRect(&rcInner, GetColor(1000, pDatePicker, lParam));
}
