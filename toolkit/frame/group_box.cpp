/*
 * Paints a button control as a group frame with a caption, leaving none of the drawing to the
 * system. WindowProc takes the paint, print, text and enable messages and leads them to DoPaint,
 * which cuts the sibling controls out of the target's clip, lays the background into a memory DC
 * and has PaintFrame and PaintCaption draw on it. CalcCaptionRect ties those two together, giving
 * both the caption's place and the height at which the frame starts. Colours left at kNoColor are
 * resolved through the paint manager at paint time, so the members keep just what the setters
 * stored.
 */
#include "toolkit/frame/group_box.h"

#include "toolkit/frame/control_font.h"
#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtGroupBox, CButton)

using ext_frame_detail::kNoColor;
using ext_frame_detail::kThemeColorBackground;

namespace {

constexpr int kCaptionInset = 9; // between the frame's sides and the caption area
constexpr int kCaptionGap = 2;   // the frame stops this far short of the caption
constexpr int kNoCaptionTop = 6; // the frame's top without a caption
constexpr int kThemeColorFrame = 1032;

bool IsSizeGripper(HWND hWnd)
{
    // Zeroed first, so a failed name lookup leaves an empty string that does not match. The
    // comparison ignores case, as window class names do.
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    return ::lstrcmpiA(szClass, "Talvex-SizeGripper") == 0;
}

} // namespace

CExtGroupBox::CExtGroupBox()
    : m_nTextAlign(TEXT_ALIGN_FROM_STYLE), m_nStyle(STYLE_THEMED), m_nCaptionHeaderHeight(18),
      m_clrBackground(kNoColor), m_clrTextNormal(kNoColor), m_clrTextDisabled(kNoColor), m_clrFrameNormal(kNoColor),
      m_clrFrameDisabled(kNoColor)
{
    // Paired with LeavePaintManagerList in the destructor, so the object is joined for its whole
    // life, with or without a window.
    JoinPaintManagerList();
}

CExtGroupBox::~CExtGroupBox()
{
    LeavePaintManagerList();
}

// The redraw is synchronous: RDW_UPDATENOW has the window painted before the setter returns, so
// three setters in a row on a visible window paint it three times. Before the window exists a
// setter just stores its value.
void CExtGroupBox::Repaint()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
}

void CExtGroupBox::SetTextAlign(int nTextAlign)
{
    m_nTextAlign = nTextAlign;
    Repaint();
}

void CExtGroupBox::SetGroupBoxStyle(int nStyle)
{
    m_nStyle = nStyle;
    Repaint();
}

void CExtGroupBox::SetCaptionHeaderHeight(int nHeight)
{
    m_nCaptionHeaderHeight = nHeight;
    Repaint();
}

void CExtGroupBox::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    Repaint();
}

void CExtGroupBox::SetTextColor(COLORREF clr, bool bEnabled)
{
    (bEnabled ? m_clrTextNormal : m_clrTextDisabled) = clr;
    Repaint();
}

void CExtGroupBox::SetFrameColor(COLORREF clr, bool bEnabled)
{
    (bEnabled ? m_clrFrameNormal : m_clrFrameDisabled) = clr;
    Repaint();
}

COLORREF CExtGroupBox::GetTextColor(bool bEnabled)
{
    return bEnabled ? m_clrTextNormal : m_clrTextDisabled;
}

COLORREF CExtGroupBox::GetFrameColor(bool bEnabled)
{
    return bEnabled ? m_clrFrameNormal : m_clrFrameDisabled;
}

HFONT CExtGroupBox::GetCaptionFont()
{
    return GetWindowFontOrDefault(m_hWnd);
}

// An explicit alignment wins over the window style. BS_CENTER is BS_LEFT and BS_RIGHT together, so
// both bits are masked and compared as a value; a plain bit test for BS_RIGHT would also catch
// centred captions.
int CExtGroupBox::GetEffectiveTextAlign() const
{
    if (m_nTextAlign != TEXT_ALIGN_FROM_STYLE)
        return m_nTextAlign;
    const DWORD dwStyle = m_hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) : 0;
    if ((dwStyle & BS_CENTER) == BS_CENTER)
        return TEXT_ALIGN_CENTER;
    if ((dwStyle & BS_CENTER) == BS_RIGHT)
        return TEXT_ALIGN_RIGHT;
    return TEXT_ALIGN_LEFT;
}

CRect CExtGroupBox::CalcCaptionRect(CDC& dc, const CRect& rcClient, const CString& sText, int* pnFrameTop)
{
    // STYLE_CAPTION counts as having no caption here because PaintFrame draws its text inside the
    // band. The null rectangle returned is what tells DoPaint to cut no gap and skip PaintCaption.
    if (sText.IsEmpty() || m_nStyle == STYLE_CAPTION)
    {
        if (pnFrameTop != nullptr)
            *pnFrameTop = rcClient.top + kNoCaptionTop;
        return CRect(0, 0, 0, 0);
    }
    const CRect rcArea(rcClient.left + kCaptionInset, rcClient.top, rcClient.right - kCaptionInset, rcClient.bottom);
    UINT nFormat = DT_CALCRECT | DT_SINGLELINE;
    if (sText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    // DT_CALCRECT draws nothing and grows this rectangle to the text's size. The caption font has
    // to be selected for it, or the width would be that of whatever font the DC holds.
    CRect rcMeasure(0, 0, 0, 0);
    const HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), GetCaptionFont());
    ExtDrawTextSz(dc.GetSafeHdc(), sText, &rcMeasure, nFormat);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // A caption wider than the area ends in an ellipsis inside it rather
    // than running over the frame's sides.
    const int nWidth = std::max(0, std::min(rcMeasure.Width(), rcArea.Width()));
    const int nHeight = rcMeasure.Height();
    int nLeft = rcArea.left;
    // With a client 200 wide the area runs from 9 to 191. A caption 60 wide starts at 9 when left
    // aligned, at 191 - 60 = 131 when right aligned and at 9 + (182 - 60) / 2 = 70 when centred.
    switch (GetEffectiveTextAlign())
    {
    case TEXT_ALIGN_RIGHT:
        nLeft = rcArea.right - nWidth;
        break;
    case TEXT_ALIGN_CENTER:
        nLeft = rcArea.left + (rcArea.Width() - nWidth) / 2;
        break;
    default:
        break;
    }
    // The frame's top line runs through the middle of the caption: a height of 16 puts it 8 below
    // the client top.
    if (pnFrameTop != nullptr)
        *pnFrameTop = rcClient.top + nHeight / 2;
    return CRect(nLeft, rcClient.top, nLeft + nWidth, rcClient.top + nHeight);
}

void CExtGroupBox::DoPaint(CDC* pDC, CRect& rcClient)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    // The controls it groups keep their pixels, wherever they lie in the Z
    // order: a dialog template lists the group box before its controls, so
    // they lie below it, and a group box that repaints alone (its caption
    // changed, its state changed) must not cover them. Only a sibling that
    // encloses the whole group box (a tab control, an outer frame) is its
    // background rather than one of its controls.
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent != nullptr)
    {
        CRect rcSelf;
        ::GetWindowRect(m_hWnd, &rcSelf);
        // Hidden siblings and the size gripper are left out, so the group box paints beneath them.
        for (HWND hWnd = ::GetWindow(hWndParent, GW_CHILD); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        {
            if (hWnd == m_hWnd || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0 || IsSizeGripper(hWnd))
                continue;
            CRect rcSibling;
            ::GetWindowRect(hWnd, &rcSibling);
            CRect rcUnion;
            // The union equals the sibling just when the sibling contains this window, equal
            // rectangles included. Both are still in screen coordinates here; the mapping to
            // client coordinates comes after the test.
            rcUnion.UnionRect(&rcSibling, &rcSelf);
            if (rcUnion == rcSibling)
                continue;
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcSibling), 2);
            CRect rcCommon;
            if (rcCommon.IntersectRect(&rcSibling, &rcClient))
                ::ExcludeClipRect(pDC->GetSafeHdc(), rcCommon.left, rcCommon.top, rcCommon.right, rcCommon.bottom);
        }
    }

    CExtPaintManager* pPM = GetPaintManager();
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    // Stays false when an own colour is set, when the manager does not report an inherited
    // background or when painting it fails; each case ends in the solid fill below.
    bool bBackground = false;
    if (m_clrBackground == kNoColor && pPM->IsDockerBackgroundInherited(this))
    {
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd, KeepTransparentChildFilter);
        bBackground = pPM->PaintDockerBackground(true, &dc, this);
    }
    if (!bBackground)
        dc.FillSolidRect(&rcClient,
                         m_clrBackground != kNoColor ? m_clrBackground : pPM->GetColor(kThemeColorBackground, this));

    dc.SetBkMode(TRANSPARENT);
    CString sText;
    GetWindowText(sText);
    // DT_VCENTER works just for single-line text, so DT_SINGLELINE is added where the caption is
    // painted.
    UINT nFormat = DT_VCENTER | DT_END_ELLIPSIS;
    if (sText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    int nFrameTop = rcClient.top;
    CRect rcCaption = CalcCaptionRect(dc, rcClient, sText, &nFrameTop);
    // Tests for all four coordinates being zero, not for an empty area. A caption squeezed to zero
    // width in a narrow window still has its height, so it still counts as a caption.
    const bool bCaption = !rcCaption.IsRectNull();
    if (bCaption)
    {
        // The gap is cut by clipping, so PaintFrame can draw a whole outline in any style. A
        // caption from 70 to 130 keeps the frame out of 68 to 132.
        CRect rcGap(rcCaption);
        rcGap.InflateRect(kCaptionGap, 0);
        ::ExcludeClipRect(dc.GetSafeHdc(), rcGap.left, rcGap.top, rcGap.right, rcGap.bottom);
    }
    CRect rcFrame(rcClient);
    rcFrame.top = nFrameTop;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    PaintFrame(dc, rcFrame, bEnabled);
    // The clip region is dropped before the caption is drawn, since the gap covers exactly the
    // caption's place. This also lifts the child areas excluded for the inherited background.
    if (bCaption)
    {
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
        PaintCaption(dc, rcCaption, sText, nFormat | DT_SINGLELINE, bEnabled);
    }
    pPM->OnPaintSessionComplete(this, 0);
}

void CExtGroupBox::PaintCaption(CDC& dc, CRect& rcText, const CString& sText, UINT nDrawTextFlags, bool bEnabled)
{
    GetPaintManager()->PaintGroupBoxText(dc, sText, GetTextColor(bEnabled), GetCaptionFont(), nDrawTextFlags, bEnabled,
                                         rcText, this);
}

void CExtGroupBox::PaintFrame(CDC& dc, CRect& rcFrame, bool bEnabled)
{
    CExtPaintManager* pPM = GetPaintManager();
    COLORREF clrFrame = GetFrameColor(bEnabled);
    // The themed frame gets the colour as it is, kNoColor included, and leaves the choice to the
    // manager. The other styles need a real colour, so the fallback comes after this return.
    if (m_nStyle == STYLE_THEMED)
    {
        pPM->PaintGroupBoxFrame(dc, rcFrame, clrFrame, this);
        return;
    }
    if (clrFrame == kNoColor)
        clrFrame = pPM->GetColor(kThemeColorFrame, this);
    switch (m_nStyle)
    {
    case STYLE_ETCHED:
    {
        // Two nested outlines with the colours swapped make the groove: the outer one is dark at
        // the top and left, the inner one light there.
        const COLORREF clrLight = pPM->GetColor(COLOR_WINDOW, this);
        CRect rc(rcFrame);
        dc.Draw3dRect(&rc, clrFrame, clrLight);
        rc.DeflateRect(1, 1);
        dc.Draw3dRect(&rc, clrLight, clrFrame);
        break;
    }
    case STYLE_ROUNDED:
    {
        CPen pen(PS_SOLID, 1, clrFrame);
        // The saved state puts the old pen back before the CPen goes out of scope; a GDI object
        // must not be deleted while selected. NULL_BRUSH keeps the background inside the frame.
        const int nSaved = dc.SaveDC();
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.RoundRect(rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.bottom, 10, 10);
        dc.RestoreDC(nSaved);
        break;
    }
    case STYLE_FLAT:
        dc.Draw3dRect(&rcFrame, clrFrame, clrFrame);
        break;
    case STYLE_CAPTION:
    {
        // The full client area is used instead of rcFrame, whose top was moved down by
        // kNoCaptionTop for a frame without a caption.
        CRect rcClient;
        GetClientRect(&rcClient);
        dc.Draw3dRect(&rcClient, clrFrame, clrFrame);
        CRect rcBand(rcClient);
        rcBand.bottom = rcBand.top + m_nCaptionHeaderHeight;
        dc.FillSolidRect(&rcBand, clrFrame);
        CString sText;
        GetWindowText(sText);
        if (sText.IsEmpty())
            break;
        // The bold font is derived from the caption font at each paint, so it follows a font
        // change without being cached.
        LOGFONT lf = {};
        ::GetObjectA(GetCaptionFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        CFont fontBold;
        fontBold.CreateFontIndirect(&lf);
        COLORREF clrText = GetTextColor(bEnabled);
        if (clrText == kNoColor)
            clrText = pPM->GetColor(COLOR_WINDOW, this);
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        switch (GetEffectiveTextAlign())
        {
        case TEXT_ALIGN_RIGHT:
            nFormat |= DT_RIGHT;
            break;
        case TEXT_ALIGN_CENTER:
            nFormat |= DT_CENTER;
            break;
        default:
            nFormat |= DT_LEFT;
            break;
        }
        if (sText.Find('\t') >= 0)
            nFormat |= DT_EXPANDTABS;
        CRect rcText(rcClient.left + 5, rcBand.top, rcFrame.right - 4, rcBand.bottom);
        const int nSaved = dc.SaveDC();
        dc.SelectObject(&fontBold);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(clrText);
        ExtDrawTextSz(dc.GetSafeHdc(), sText, &rcText, nFormat);
        dc.RestoreDC(nSaved);
        break;
    }
    // An unknown style draws no frame, yet DoPaint still places and paints the caption.
    default:
        break;
    }
}

void CExtGroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // Transparent to its siblings' clipping: a control over it that clips
    // its siblings (the toolkit's buttons do) still paints where the group
    // box lies above it, and the group box paints after them.
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
}

LRESULT CExtGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Reports the background as erased. DoPaint fills it in the memory DC, so an erase on screen
    // would just flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
    {
        // Created even for an empty client area, because BeginPaint validates the update region;
        // without it WM_PAINT would keep coming.
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty())
            DoPaint(&dcPaint, rcClient);
        return 0;
    }
    case WM_ENABLE:
    case WM_SETTEXT:
    {
        // The system must never paint its own group box in between.
        CButton::WindowProc(WM_SETREDRAW, FALSE, 0);
        const LRESULT lResult = CButton::WindowProc(message, wParam, lParam);
        // Redraw has to be on again before Invalidate, as an invalidation is dropped while it is
        // off.
        CButton::WindowProc(WM_SETREDRAW, TRUE, 0);
        Invalidate(TRUE);
        UpdateWindow();
        return lResult;
    }
    // Kept from the button class, which would otherwise repaint itself when the keyboard cues
    // change.
    case WM_UPDATEUISTATE:
        return 0;
    // Here wParam carries the target DC, so there is no BeginPaint and DoPaint draws straight to
    // the caller's surface.
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); pDC != nullptr && !rcClient.IsRectEmpty())
            DoPaint(pDC, rcClient);
        return 1;
    }
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}
