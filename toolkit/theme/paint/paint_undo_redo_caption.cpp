// The caption band of an undo/redo list: the menu background with the text
// centred, inside a sunken frame in the base look and without it in the XP
// line.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <algorithm>
#include <cstring>

namespace {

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
