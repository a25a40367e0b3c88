// The ribbon in the frame caption: the window title in two colours (split at
// the separator the ribbon passes, " - "), its format and offset, the command
// buttons at the bottom of the application menu, the theme's answers about
// the shared caption, and the file (application) button's place and look.
// The base look draws the title in the system caption colours and lets the
// ribbon paint its file button; the Office 2007/2010 skin engine draws the
// round file button from its skin.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_ribbon.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace ribbon_paint;

namespace {

using RibbonFileMenuButtonData = CExtPaintManager::RibbonFileMenuButtonData;

// The contrast ratio of two colours (relative luminance), 1 to 21.
double CaptionContrast(COLORREF a, COLORREF b)
{
    // Undoes the sRGB curve of one channel, with the straight piece near black that the luminance
    // formula prescribes; 0 gives 0, 255 gives 1 and 128 gives about 0.216.
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&channel](COLORREF clr) {
        return 0.2126 * channel(GetRValue(clr)) + 0.7152 * channel(GetGValue(clr)) + 0.0722 * channel(GetBValue(clr));
    };
    const double la = luminance(a), lb = luminance(b);
    // The larger luminance goes on top, so the order of the two colours does not matter. The 0.05
    // also keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21, two equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The bar's client rectangle; empty for a bar without window.
CRect ClientRectOf(CObject* pBar)
{
    CRect rc(0, 0, 0, 0);
    if (HWND hWnd = WindowOf(pBar))
        ::GetClientRect(hWnd, &rc);
    return rc;
}

// The top-level window of the bar's window is maximized.
bool IsBarFrameMaximized(CObject* pBar)
{
    HWND hWnd = WindowOf(pBar);
    // The WS_CHILD test has to stop the climb: for a popup window GetParent returns the owner, and
    // the loop would go on into another top-level window.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(hWnd) != nullptr)
        hWnd = ::GetParent(hWnd);
    return hWnd != nullptr && ::IsZoomed(hWnd) != FALSE;
}

// The bar draws into a skinned frame caption that is not composited.
bool SharesPlainSkinnedCaption(CExtRibbonBarThemeServices* pBar)
{
    // The null test comes first, so callers may pass the result of RibbonBar unchecked.
    return pBar != nullptr && pBar->IsCaptionShared() && pBar->IsFrameSkinActive() && !pBar->IsCaptionComposited();
}

// The title in two colours (the steps of every theme; only the colours and
// the mirroring rule differ).
void PaintCaptionTitle(CExtPaintManager& pm, CDC& dc, LPCTSTR lpszText, CRect rc, LPCTSTR lpszSeparator,
                       CObject* pRibbonBar, LPARAM lParam, COLORREF clrFirst, COLORREF clrSecond, bool bMirror)
{
    if (lpszText == nullptr || *lpszText == '\0' || rc.left >= rc.right || !dc.RectVisible(&rc))
        return;
    HWND hBar = WindowOf(pRibbonBar);
    const bool bRtl = hBar != nullptr && (::GetWindowLong(hBar, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    if (bRtl && bMirror)
    {
        // Reflects the rectangle in the bar's client area and keeps its width: in a client area
        // 1000 wide, 100..400 becomes 600..900. rc is a copy, so the caller's rectangle stays as
        // it was.
        const CRect rcClient = ClientRectOf(pRibbonBar);
        const int nWidth = rc.Width();
        rc.left = rcClient.right - rc.right;
        rc.right = rc.left + nWidth;
    }
    // DT_CALCRECT must not survive here, or the draw calls below would only measure.
    UINT nFormat = pm.GetRibbonCaptionTextFormat(pRibbonBar, lParam) & ~UINT(DT_CALCRECT);
    // On a right-to-left bar left and right alignment change places; a centred title needs no
    // swap.
    if (bRtl && (nFormat & DT_CENTER) == 0)
        nFormat = (nFormat & DT_RIGHT) != 0 ? (nFormat & ~UINT(DT_RIGHT)) : (nFormat | DT_RIGHT);

    const CString strText(lpszText);
    CString strFirst = strText;
    CString strSeparator;
    CString strSecond;
    // The first separator found decides: "A - B - C" becomes "A" and "B - C". With a null or empty
    // separator, or none in the title, the whole title is the first part.
    const int nAt = lpszSeparator != nullptr && *lpszSeparator != '\0' ? strText.Find(lpszSeparator) : -1;
    if (nAt >= 0)
    {
        strFirst = strText.Left(nAt);
        strSecond = strText.Mid(nAt + int(std::strlen(lpszSeparator)));
        // The separator is kept only when something follows it, so "Report - " is drawn as plain
        // "Report" with no dangling dash.
        if (!strSecond.IsEmpty())
            strSeparator = lpszSeparator;
    }

    DcTextState state(dc);
    dc.SelectObject(&pm.m_FontCaption);
    dc.SetBkMode(TRANSPARENT);
    // The ellipsis is taken out for the leading pieces and put back below where a piece may really
    // be cut.
    nFormat &= ~UINT(DT_END_ELLIPSIS);
    // The window's title, as a caption shows it: an "&" in it (a name it
    // holds, such as a room's) is no mnemonic, drawn and measured as it is.
    nFormat |= DT_NOPREFIX;
    // Uses the font selected above, so it may run only after that SelectObject. An empty piece
    // counts as width 0 without a call.
    const auto measure = [&dc](const CString& str) {
        RECT rcCalc = {0, 0, 0, 0};
        if (!str.IsEmpty())
            ExtDrawText(dc.GetSafeHdc(), str, -1, &rcCalc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        return int(rcCalc.right - rcCalc.left);
    };
    const int w1 = measure(strFirst);
    const int ws = measure(strSeparator);
    const int w2 = measure(strSecond);
    // Each piece gets a rectangle from its own x to the right edge of the whole area, so the
    // position lies in x alone and the right edge still bounds the text.
    const auto draw = [&dc](const CString& str, int x, const CRect& rcArea, UINT nFlags) {
        CRect rcPart(x, rcArea.top, rcArea.right, rcArea.bottom);
        ExtDrawText(dc.GetSafeHdc(), str, -1, &rcPart, nFlags);
    };
    const int nTotal = w1 + ws + w2;
    dc.SetTextColor(clrFirst);
    // The strict comparison sends a title exactly as wide as the rectangle to the truncating path
    // below.
    if (!strSecond.IsEmpty() && nTotal < rc.Width())
    {
        // Aligns the pieces as one block. In a rectangle 100..500 with a total of 200, x is 100
        // for left, 300 for right and 200 for centred.
        int x = rc.left;
        if ((nFormat & DT_RIGHT) != 0)
            x = rc.right - nTotal;
        else if ((nFormat & DT_CENTER) != 0)
            x = rc.left + (rc.Width() - nTotal) / 2;
        // The alignment is now in x. Left in the format, these flags would shift each piece again
        // within its own rectangle and tear the title apart.
        nFormat &= ~UINT(DT_CENTER | DT_RIGHT);
        draw(strFirst, x, rc, nFormat);
        x += w1;
        draw(strSeparator, x, rc, nFormat);
        dc.SetTextColor(clrSecond);
        x += ws;
        draw(strSecond, x, rc, nFormat | DT_END_ELLIPSIS);
        return;
    }
    // Reached when there is no second part or the pieces do not fit together. The text starts at
    // the left edge, and whichever piece hits the right edge ends in an ellipsis.
    nFormat &= ~UINT(DT_CENTER | DT_RIGHT);
    nFormat |= DT_END_ELLIPSIS;
    if (bRtl)
        nFormat |= DT_RTLREADING;
    draw(strFirst, rc.left, rc, nFormat);
    if (strSecond.IsEmpty())
        return;
    // What follows the first part only where room is left after it: the
    // title never runs past its rectangle (the caption buttons lie there).
    int x = rc.left + w1;
    // In a rectangle 100..300 with a first part of 150 and a separator of 10, 260 is below 300, so
    // the second part gets the last 40 pixels. With a first part of 250 nothing more is drawn.
    if (x + ws < rc.right)
    {
        draw(strSeparator, x, rc, nFormat);
        dc.SetTextColor(clrSecond);
        x += ws;
        draw(strSecond, x, rc, nFormat);
    }
}

// The text width of an application-menu button's caption in a font, on a
// screen DC.
int MeasureMenuButtonText(CFont& font, LPCTSTR lpszText)
{
    if (lpszText == nullptr || *lpszText == '\0')
        return 0;
    // A measuring call may come without a device context, so the screen's is borrowed for the
    // moment.
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return 0;
    CDC dc;
    dc.Attach(hDC);
    CRect rc;
    MeasureTextRect(rc, &dc, static_cast<HFONT>(font.GetSafeHandle()), lpszText, DT_SINGLELINE);
    // Detach has to come before the release: the CDC destructor would otherwise delete a handle
    // that came from GetDC and must go back through ReleaseDC.
    dc.Detach();
    ::ReleaseDC(nullptr, hDC);
    return rc.Width();
}

int IconWidth(CExtCmdIcon* pIcon)
{
    // A missing and an empty icon both give 0, which the callers take as "no icon" and then also
    // leave out the gap beside the text.
    return pIcon != nullptr && !pIcon->IsEmpty() ? pIcon->GetSize().cx : 0;
}

// The bar's ribbon font: its own, else the theme's first ribbon font.
CFont& BarRibbonFont(CExtPaintManager& pm, CObject* pBar)
{
    CExtRibbonPageThemeServices* pPage = RibbonPage(pBar);
    CFont* pFont = pPage != nullptr ? pPage->GetRibbonFont() : nullptr;
    // A font object without a created handle is passed over as well. The result is a reference to
    // the page's or the theme's font, so the caller must not delete it.
    return pFont != nullptr && pFont->GetSafeHandle() != nullptr ? *pFont : pm.m_FontRibbonA;
}

// The file button's text in white: as composited themed text of the
// "WINDOW" class on Windows Vista and later; measured with DT_CALCRECT.
void DrawFileButtonText(CDC& dc, LPCTSTR lpszText, RECT& rc, UINT nFormat)
{
    // Plain GDI text does not write proper alpha on a composited caption, hence the themed call,
    // which takes its white from the options. The other branch uses the colour and background mode
    // set in the device context, so a painting caller must set both first.
    if (g_PaintManager.m_bOsVistaPlus)
    {
        DTTOPTS options = {};
        options.dwSize = sizeof options;
        options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
        options.crText = RGB(255, 255, 255);
        ExtDrawText(dc.GetSafeHdc(), lpszText, -1, &rc, nFormat, 0, ::GetDesktopWindow(), L"WINDOW", 0, 0, 0, &options);
        return;
    }
    ExtDrawText(dc.GetSafeHdc(), lpszText, -1, &rc, nFormat);
}

} // namespace

// Sets the file button on the bottom edge of the tab row. The width comes from the text or the
// start size, the height from the start size or the first shown top button. Without a button or a
// ribbon bar it returns false and changes nothing.
bool ribbon_paint::LayoutFileButtonInTabRow(CExtPaintManager& pm, CDC& dc, CObject* pFileButton, SIZE sizeStart,
                                            int nWidthAdded)
{
    CExtBarButtonThemeServices* pButton = BarButton(pFileButton);
    CObject* pBarObject = OwnerBar(pFileButton);
    CExtRibbonBarThemeServices* pBar = RibbonBar(pBarObject);
    if (pButton == nullptr || pBar == nullptr)
        return false;
    int nTextWidth = 0;
    const CString strText = pButton->GetButtonText();
    if (pBar->IsFileButtonTextShown() && !strText.IsEmpty())
    {
        // Measures in the font PaintRibbonFileButton uses for the text. The 10 added pixels are
        // the 5 it takes off at each side, so a text of 60 asks for 70.
        DcTextState state(dc);
        dc.SelectObject(&BarRibbonFont(pm, pBarObject));
        RECT rcCalc = {0, 0, 0, 0};
        DrawFileButtonText(dc, strText, rcCalc,
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX |
                               DT_END_ELLIPSIS);
        nTextWidth = rcCalc.right - rcCalc.left + 10;
    }
    CSize size(sizeStart);
    // Only the first shown button counts, hidden ones are skipped. It can raise the height but not
    // lower it: a start of 18 and a button of 22 give 22, a button of 16 leaves 18.
    for (int i = 0; i < pBar->GetTopButtonCount(); ++i)
    {
        CExtBarButtonThemeServices* pChild = BarButton(pBar->GetTopButtonAt(i));
        if (pChild == nullptr || !pChild->IsButtonShown())
            continue;
        CRect rcChild;
        pChild->GetRect(rcChild);
        size.cy = std::max<LONG>(size.cy, rcChild.Height());
        break;
    }
    // The added width comes on top of the larger value: a start width of 35, a text width of 70
    // and 8 added give 78.
    size.cx = std::max<LONG>(size.cx, nTextWidth) + nWidthAdded;
    const CRect rcClient = ClientRectOf(pBarObject);
    int nExtra = 0;
    const int nBand = pBar->GetCaptionBandHeight(nExtra);
    const int nTabRow = pBar->GetTabRowHeight();
    // With the client top at 0, a band of 30 and a tab row of 24 the bottom is 54. A plain skinned
    // caption moves it down by band plus extra, the same offset the skin engine's
    // LayoutRibbonFileButton uses as its top.
    int nBottom = rcClient.top + nBand + nTabRow;
    if (SharesPlainSkinnedCaption(pBar))
        nBottom += nBand + nExtra;
    pBar->OnRibbonTabRowRect(CRect(rcClient.left, nBottom - nTabRow, rcClient.right, nBottom));
    const int nLeft = pm.UiScale(2, 0);
    pButton->SetSize(size);
    // The button hangs from the row's bottom edge, so one taller than the row reaches up towards
    // the caption and not down into the page.
    pButton->SetRect(CRect(nLeft, nBottom - size.cy, nLeft + size.cx, nBottom));
    return true;
}

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::PaintRibbonCaptionText(CDC& dc, bool bActive, LPCTSTR lpszText, RECT rcText,
                                              LPCTSTR lpszSeparator, CObject* pRibbonBar, LPARAM lParam)
{
    const COLORREF clrActive = GetColor(COLOR_CAPTIONTEXT, pRibbonBar, lParam);
    const COLORREF clrInactive = GetColor(COLOR_INACTIVECAPTIONTEXT, pRibbonBar, lParam);
    const COLORREF clrFirst = bActive ? clrActive : clrInactive;
    // The loop below can only replace this colour by clrFirst, so failing at one end of the
    // gradient is enough and failing at both changes nothing more.
    COLORREF clrSecond = bActive ? clrInactive : clrActive;
    // The second part in the other state's caption text colour only where
    // that reads on this caption's gradient (4.5:1 at both ends); else in
    // the first part's colour.
    for (const int nBack : {bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION,
                            bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION})
        if (CaptionContrast(clrSecond, GetColor(nBack, pRibbonBar, lParam)) < 4.5)
            clrSecond = clrFirst;
    PaintCaptionTitle(*this, dc, lpszText, rcText, lpszSeparator, pRibbonBar, lParam, clrFirst, clrSecond, true);
}

UINT CExtPaintManager::GetRibbonCaptionTextFormat(CObject*, LPARAM)
{
    // Being centred, this format is left unswapped by PaintCaptionTitle on a right-to-left bar.
    return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

void CExtPaintManager::AdjustRibbonCaptionTextRect(RECT&, CObject*, LPARAM) {}

// Works in two modes. Without a device context it measures and stores the width in data; with one
// it paints and returns the width stored there, so the measuring call has to come first. Both
// modes mark the data as handled.
int CExtPaintManager::PaintRibbonFileMenuButton(RibbonFileMenuButtonData& data, CExtCmdIcon* pIcon, LPCTSTR lpszText,
                                                LPARAM lParam)
{
    data.m_nStateFlags |= RibbonFileMenuButtonData::STATE_HANDLED;
    if (data.m_pDC != nullptr)
    {
        PushButtonPaintData paint(data.m_pOwner, true, data.m_rcButton, lpszText, pIcon, false,
                                  (data.m_nStateFlags & RibbonFileMenuButtonData::STATE_HOT) != 0,
                                  (data.m_nStateFlags & RibbonFileMenuButtonData::STATE_PRESSED) != 0, false, true,
                                  true, false, false, 9);
        paint.m_lParam = lParam;
        PaintPushButtonPart(*data.m_pDC, paint);
        return data.m_nWidth;
    }
    const int w = IconWidth(pIcon);
    // A text of 80 with an icon of 16 gives 80 + 16 + 10 + 5 = 111; without an icon the gap of 5
    // falls away and it gives 90.
    data.m_nWidth = MeasureMenuButtonText(m_FontNormal, lpszText) + w + 10 + (w > 0 ? 5 : 0);
    return data.m_nWidth;
}

bool CExtPaintManager::IsNcFrameIconShownWithRibbon()
{
    return true;
}

int CExtPaintManager::GetRibbonFileMenuOverlap()
{
    return 0;
}

bool CExtPaintManager::LayoutRibbonFileButton(CDC& dc, CObject*, CObject* pFileButton, LPARAM)
{
    // The second argument of UiScale follows the axis: 0 for widths and horizontal offsets, 1 for
    // heights.
    return LayoutFileButtonInTabRow(*this, dc, pFileButton, CSize(UiScale(35, 0), UiScale(18, 1)), 0);
}

bool CExtPaintManager::PaintRibbonFileButton(CDC&, CObject*, LPARAM)
{
    return false;
}

// ---------------------------------------------------------------------------
// Office 2007/2010 skin engine

void CExtPaintManagerOffice2007_Impl::PaintRibbonCaptionText(CDC& dc, bool bActive, LPCTSTR lpszText, RECT rcText,
                                                             LPCTSTR lpszSeparator, CObject* pRibbonBar, LPARAM lParam)
{
    // The same test opens each method of this class here, so in high contrast measuring, layout
    // and painting all go over to the parent theme together and their sizes still match.
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonCaptionText(dc, bActive, lpszText, rcText, lpszSeparator, pRibbonBar,
                                                           lParam);
        return;
    }
    // The skin's two colours serve active and inactive frames alike; bActive matters only in high
    // contrast. Themes of the R1 kind pass false for mirroring and keep the rectangle as given on
    // a right-to-left bar.
    PaintCaptionTitle(*this, dc, lpszText, rcText, lpszSeparator, pRibbonBar, lParam, m_arrClrRibbonCaptionText[0],
                      m_arrClrRibbonCaptionText[1], !IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)));
}

UINT CExtPaintManagerOffice2007_Impl::GetRibbonCaptionTextFormat(CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonCaptionTextFormat(pRibbonBar, lParam);
    return m_nRibbonCaptionTextFormat;
}

void CExtPaintManagerOffice2007_Impl::AdjustRibbonCaptionTextRect(RECT& rcText, CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::AdjustRibbonCaptionTextRect(rcText, pRibbonBar, lParam);
        return;
    }
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    if (pBar != nullptr && pBar->IsCaptionComposited())
        return;
    // The title starts after the quick-access bar's caption background,
    // whose right end reaches past the bar's last button, a few pixels
    // apart from its border (the text rectangle is in the frame window's
    // coordinates).
    const int xImagesRight = GetQuickAccessCaptionImagesRight(pRibbonBar, lParam);
    // INT_MIN means there is no such background; it must be ruled out before the value is used as
    // a coordinate.
    if (HWND hBar = WindowOf(pRibbonBar); hBar != nullptr && xImagesRight != INT_MIN)
    {
        HWND hTop = hBar;
        while ((::GetWindowLong(hTop, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(hTop) != nullptr)
            hTop = ::GetParent(hTop);
        // Goes from the bar's client area through the screen to the top-level window. With an
        // images' end of 200, a bar origin at screen x 108 and a window left of 100, the result is
        // 308 - 100 = 208, plus the scaled gap of 4. The maximum lets the title's start move only
        // to the right.
        POINT pt = {xImagesRight, 0};
        ::ClientToScreen(hBar, &pt);
        RECT rcTop;
        ::GetWindowRect(hTop, &rcTop);
        rcText.left = std::max<LONG>(rcText.left, pt.x - rcTop.left + UiScale(4, 0));
    }
    if (IsBarFrameMaximized(pRibbonBar))
        ::OffsetRect(&rcText, 0, 3);
}

// Follows the same two modes as the base version, measuring without a device context and painting
// with one, but with the skin's font and margins.
int CExtPaintManagerOffice2007_Impl::PaintRibbonFileMenuButton(RibbonFileMenuButtonData& data, CExtCmdIcon* pIcon,
                                                               LPCTSTR lpszText, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintRibbonFileMenuButton(data, pIcon, lpszText, lParam);
    data.m_nStateFlags |= RibbonFileMenuButtonData::STATE_HANDLED;
    const int w = IconWidth(pIcon);
    if (data.m_pDC == nullptr)
    {
        // These margins must match the painting below: 20 is the 10 taken off at each side, 3 the
        // gap after the icon. A text of 80 with an icon of 16 gives 119, which leaves exactly 80
        // for the text.
        data.m_nWidth = MeasureMenuButtonText(m_FontRibbonA, lpszText) + w + 20 + (w > 0 ? 3 : 0);
        return data.m_nWidth;
    }
    CDC& dc = *data.m_pDC;
    const bool bPressed = (data.m_nStateFlags & RibbonFileMenuButtonData::STATE_PRESSED) != 0;
    const bool bHot = (data.m_nStateFlags & RibbonFileMenuButtonData::STATE_HOT) != 0;
    // Pressed wins over hot, and hot over normal. The icon's state below is chosen in the same
    // order, so background and icon agree.
    const int nCell = m_arrRibbonButtonPartIndex[bPressed ? 2 : bHot ? 1 : 0];
    const CExtBitmap& bmp = m_arrBmpRibbonToolGroupButton[0];
    const CRect rcButton(data.m_rcButton);
    DrawSkinCell(dc, bmp, rcButton, SkinCell(bmp, nCell, m_sizeRibbonSmallButton.cy), m_arrRcRibbonButtonPadding[0],
                 false);
    CRect rcContent(rcButton);
    rcContent.DeflateRect(10, 0);
    CRect rcText(rcContent);
    if (w > 0)
    {
        const CSize size = pIcon->GetSize();
        const int nState = bPressed ? CExtCmdIcon::STATE_3 : bHot ? CExtCmdIcon::STATE_2 : CExtCmdIcon::STATE_NORMAL;
        pIcon->Paint(this, dc.GetSafeHdc(), rcContent.left, rcContent.top + (rcContent.Height() - size.cy) / 2, size.cx,
                     size.cy, nState, 255);
        rcText.left = rcContent.left + size.cx + 3;
    }
    // Leaves only after the icon is drawn, so a button without text still shows its icon.
    if (lpszText == nullptr || *lpszText == '\0')
        return data.m_nWidth;
    CRect rcMeasured;
    MeasureTextRect(rcMeasured, &dc, static_cast<HFONT>(m_FontRibbonA.GetSafeHandle()), lpszText, DT_SINGLELINE);
    // The text is drawn without DT_VCENTER, so its place is worked out here: a text 14 high in a
    // content height of 22 starts 4 pixels down.
    rcText.top = rcContent.top + (rcContent.Height() - rcMeasured.Height()) / 2;
    rcText.bottom = rcText.top + rcMeasured.Height();
    DcTextState state(dc);
    dc.SelectObject(&m_FontRibbonA);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_arrClrRibbonText[1]);
    PaintRibbonButtonText(dc, lpszText, rcText, DT_SINGLELINE, false, &m_bmpDropDownArrow, data.m_pOwner, lParam);
    return data.m_nWidth;
}

bool CExtPaintManagerOffice2007_Impl::IsNcFrameIconShownWithRibbon()
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::IsNcFrameIconShownWithRibbon();
    return false;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonFileMenuOverlap()
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonFileMenuOverlap();
    // The menu overlaps the file button only while the ribbon is integrated into the caption;
    // otherwise the overlap is 0.
    return IsRibbonCaptionIntegrationEnabled() ? UiScale(m_nRibbonFileMenuOverlap, 1) : 0;
}

// Places the button at the top left, sized by the skin's image and not by the tab row. Returns
// false and places nothing when the skin has no such image or the button is missing.
bool CExtPaintManagerOffice2007_Impl::LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton,
                                                             LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::LayoutRibbonFileButton(dc, pFrameSkin, pFileButton, lParam);
    CExtBarButtonThemeServices* pButton = BarButton(pFileButton);
    if (m_bmpRibbonFileButton.IsEmpty() || pButton == nullptr)
        return false;
    CObject* pBarObject = OwnerBar(pFileButton);
    CExtRibbonBarThemeServices* pBar = RibbonBar(pBarObject);
    int nTop = 0;
    if (SharesPlainSkinnedCaption(pBar))
    {
        int nExtra = 0;
        nTop = pBar->GetCaptionBandHeight(nExtra) + nExtra;
    }
    // The image holds the states as cells of one part height, so the button takes the full image
    // width but only one part's height. Where scaling changes nothing, an image 42 wide with parts
    // of 42 and a top of 30 gives 0, 30, 42, 72.
    CRect rc(0, nTop, UiScale(m_bmpRibbonFileButton.GetSize().cx, 0), nTop + UiScale(m_nRibbonFileButtonPartHeight, 1));
    if (pBar != nullptr && pBar->IsCaptionComposited())
    {
        const bool bMaximized = IsBarFrameMaximized(pBarObject);
        // A maximized window's sizing frame lies beyond the screen edge, so the button is moved
        // inward, down by the whole frame height and across by a quarter of its width.
        if (bMaximized)
            rc.OffsetRect(::GetSystemMetrics(SM_CXFRAME) / 4, ::GetSystemMetrics(SM_CYFRAME));
        const bool bRelease3 = IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian)) ||
                               IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver));
        // These offsets add to the frame shift above. With a frame of 8 by 8, a maximized window
        // puts the button at (2 - 4, 8 + 3) = (-2, 11) for the three R3 themes and at (5, 8) for
        // the others; unmaximized it is (0, 3) and (3, 6).
        if (bRelease3)
            rc.OffsetRect(bMaximized ? -4 : 0, 3);
        else
            rc.OffsetRect(3, bMaximized ? 0 : 6);
    }
    pButton->SetSize(rc.Size());
    pButton->SetRect(rc);
    return true;
}

// The result tells whether the button is dealt with. False means the skin cannot draw it; true is
// also returned when the rectangle is empty or clipped away, since there is nothing left to paint.
bool CExtPaintManagerOffice2007_Impl::PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::PaintRibbonFileButton(dc, pFileButton, lParam);
    CExtBarButtonThemeServices* pButton = BarButton(pFileButton);
    CObject* pBarObject = OwnerBar(pFileButton);
    CExtRibbonBarThemeServices* pBar = RibbonBar(pBarObject);
    if (m_bmpRibbonFileButton.IsEmpty() || pButton == nullptr || pBar == nullptr)
        return false;
    CRect rcButton;
    pButton->GetRect(rcButton);
    if (rcButton.IsRectEmpty() || !dc.RectVisible(&rcButton))
        return true;
    const FileButtonLook look = FileButtonLookOf(pFileButton);
    const int nCell = look.nCell;
    const int nIconState = look.nIconState;
    const CRect rcCell = SkinCell(m_bmpRibbonFileButton, nCell, m_nRibbonFileButtonPartHeight);
    // The text form of the button ends here, without icon or unmirroring. The cell's margins of 5
    // and 3 are also the text's inset, which keeps the text inside the stretched border.
    if (pBar->IsFileButtonTextShown() && IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl)))
    {
        DrawSkinCell(dc, m_bmpRibbonFileButton, rcButton, rcCell, CRect(5, 3, 5, 3), true);
        CRect rcText(rcButton);
        rcText.DeflateRect(5, 3);
        DcTextState state(dc);
        dc.SelectObject(&BarRibbonFont(*this, pBarObject));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        DrawFileButtonText(dc, pButton->GetButtonText(), rcText,
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        return true;
    }
    // Mirrored device contexts of a composited caption show the image and
    // the icon unmirrored.
    const bool bUnmirror = (dc.GetLayout() & LAYOUT_RTL) != 0 && pBar->IsCaptionComposited();
    // The bitmap belongs to the theme and is used for later paints too, so its flags are saved
    // here and put back after drawing. A return added in between would leave the changed flag
    // behind.
    const DWORD dwFlags = m_bmpRibbonFileButton.GetImageFlags();
    if (bUnmirror)
        m_bmpRibbonFileButton.SetImageFlags(dwFlags | CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL);
    // Scaling can make the button differ from the cell. The cell is then cut out first, so the
    // filter does not mix in neighbouring cells, and scaled to the exact button size. If either
    // step fails the image is left out, but the icon below is still drawn.
    if (rcCell.Size() != rcButton.Size())
    {
        CExtBitmap bmpCell;
        const double dParameter = 2.0;
        if (bmpCell.FromBitmapPart(m_bmpRibbonFileButton, &rcCell) &&
            bmpCell.Scale(rcButton.Width(), rcButton.Height(),
                          CExtBitmap::Filter(CExtBitmap::Filter::KERNEL_GAUSSIAN, &dParameter, 1)))
        {
            // The copy is what gets drawn here, so it needs the flag itself.
            bmpCell.SetImageFlags(bmpCell.GetImageFlags() |
                                  (bUnmirror ? DWORD(CExtBitmap::FLAG_PLATFORM_BLEND_ON_RTL) : DWORD(0)));
            DrawSkinCell(dc, bmpCell, rcButton, CRect(CPoint(0, 0), bmpCell.GetSize()), CRect(0, 0, 0, 0), true);
        }
    }
    else
        DrawSkinCell(dc, m_bmpRibbonFileButton, rcButton, rcCell, CRect(0, 0, 0, 0), true);
    if (bUnmirror)
        m_bmpRibbonFileButton.SetImageFlags(dwFlags);
    CExtCmdIcon* pIcon = pButton->GetCmdIcon();
    if (pIcon != nullptr && !pIcon->IsEmpty())
    {
        CExtBitmap& bmpState = pIcon->GetStateImage(nIconState, this);
        const CSize size = bmpState.GetSize();
        // Centres the icon at its own size: an icon of 32 in a button of 42 starts 5 pixels in.
        const CRect rcIcon(
            CPoint(rcButton.left + (rcButton.Width() - size.cx) / 2, rcButton.top + (rcButton.Height() - size.cy) / 2),
            size);
        if (bUnmirror)
        {
            // The device context mirrors what is drawn, so an image flipped beforehand comes out
            // the right way round. The flip works on a copy because bmpState refers to the icon's
            // own state image, which must stay unflipped for other paints.
            CExtBitmap bmpFlipped(bmpState);
            bmpFlipped.FlipHorizontal();
            bmpFlipped.AlphaBlendAll(dc.GetSafeHdc(), rcIcon, 255);
        }
        else
            bmpState.AlphaBlendAll(dc.GetSafeHdc(), rcIcon, 255);
    }
    return true;
}
