// Captions, grippers and docking frames of control bars in the base, XP,
// Office 2003, Studio 2005/2008, Studio 2010 (caption images, dotted
// grippers, frames in one colour) and native looks and the Office 2007/2010
// skin engine, with the caption and frame records and what the bar painters
// share. Every body paints inside its record's rectangle and leaves the DC's
// clip region as it found it.
#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_bar_support.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <algorithm>
#include <utility>
#include <vssym32.h>

using BarCaptionPaintData = CExtPaintManager::BarCaptionPaintData;
using BarFramePaintData = CExtPaintManager::BarFramePaintData;

// ---------------------------------------------------------------------------
// The records

CExtPaintManager::BarCaptionPaintData::BarCaptionPaintData(CObject* pOwner, const RECT& rcGripper, const RECT& rcText,
                                                           bool bActive, bool bFloatingCaption, bool bHorzBar,
                                                           bool bBarCaption, LPCTSTR sText, bool bRightToLeft)
    : m_pOwner(pOwner), m_lParam(0), m_rcGripper(rcGripper), m_rcText(rcText), m_bActive(bActive),
      m_bFloatingCaption(bFloatingCaption), m_bHorzBar(bHorzBar), m_bBarCaption(bBarCaption), m_bReserved4(false),
      m_bReserved5(false), m_bReserved6(false), m_bReserved7(false), m_sText(sText != nullptr ? sText : ""),
      m_bTextOnly(false), m_bTransparent(false), m_bRightToLeft(bRightToLeft), m_bUseCustomColors(false),
      m_bReserved12(false), m_bReserved13(false), m_bReserved14(false), m_bReserved15(false), m_clrText(COLORREF(-1)),
      m_clrBackground(COLORREF(-1))
{}

// The window rectangle is the outer edge of the frame and the client rectangle the hole in it,
// which the frame painters exclude from the clip; both must be in the coordinates of the DC.
// m_lParam starts at 0 and is handed on to GetColor, so a caller with a value to pass sets it
// after construction.
CExtPaintManager::BarFramePaintData::BarFramePaintData(CObject* pOwner, const RECT& rcWindow, const RECT& rcClient,
                                                       bool bActive, bool bFloating, bool bResizableBar,
                                                       bool bNoDottedOutline)
    : m_pOwner(pOwner), m_lParam(0), m_rcWindow(rcWindow), m_rcClient(rcClient), m_bActive(bActive),
      m_bFloating(bFloating), m_bResizableBar(bResizableBar), m_bNoDottedOutline(bNoDottedOutline), m_bReserved4(false),
      m_bReserved5(false), m_bReserved6(false), m_bReserved7(false)
{}

// ---------------------------------------------------------------------------
// Shared helpers

namespace bar_paint {

// GetClipRgn copies into a region that must already exist, so an empty one is created first.
ClipKeeper::ClipKeeper(CDC& dc) : m_hDC(dc.GetSafeHdc()), m_hSaved(::CreateRectRgn(0, 0, 0, 0))
{
    // Only the answer 1 means that the DC had a clip region and that it was copied.
    if (m_hSaved != nullptr && ::GetClipRgn(m_hDC, m_hSaved) != 1)
    {
        ::DeleteObject(m_hSaved);
        // Null is then what Restore passes to SelectClipRgn, which removes the clip and so brings
        // back a DC that had none.
        m_hSaved = nullptr;
    }
}

// Keepers on one DC nest by scope: an inner one is destroyed first and gives back the clip the
// outer one had narrowed.
ClipKeeper::~ClipKeeper()
{
    Restore();
    if (m_hSaved != nullptr)
        ::DeleteObject(m_hSaved);
}

// This can only narrow the current clip, so a painter never draws beyond what its caller allowed.
void ClipKeeper::Intersect(const RECT& rc)
{
    ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

void ClipKeeper::Exclude(const RECT& rc)
{
    ::ExcludeClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
}

// SelectClipRgn copies the region, so the saved handle stays owned by the keeper and Restore can
// run more than once.
void ClipKeeper::Restore()
{
    ::SelectClipRgn(m_hDC, m_hSaved);
}

// Draws the title on one line, centred across the strip and cut with an ellipsis when too long.
// The font, background mode and text colour of the DC are put back afterwards.
void PaintCaptionText(CDC& dc, const BarCaptionPaintData& data, COLORREF clrText, HFONT hFont)
{
    // Callers need not test for an empty title or text rectangle; such a caption simply keeps its
    // band without text.
    if (data.m_sText == nullptr || data.m_sText[0] == '\0' || !IsProperRect(data.m_rcText))
        return;
    // The record's own text colour wins over clrText, including any contrast correction the caller
    // made to it.
    const COLORREF clr = data.m_bUseCustomColors ? data.m_clrText : clrText;
    const COLORREF clrOld = dc.SetTextColor(clr);
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    // With a null font the text is drawn in whatever font the DC holds, and nothing is selected
    // back at the end.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    RECT rc = data.m_rcText;
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (data.m_bRightToLeft)
        nFormat |= DT_RIGHT;
    // The caption of a horizontal bar is an upright strip at its side, so its text is turned by
    // 270 degrees; otherwise the text runs level.
    ExtDrawTextRotated(0, data.m_bHorzBar ? 270 : 0, dc.GetSafeHdc(), data.m_sText, -1, &rc, nFormat);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetBkMode(nOldMode);
    dc.SetTextColor(clrOld);
}

// Finds one ink for both ends of a gradient. ReadableInk is run against clr1 and then against
// clr2, and the first result that reaches dMinRatio on both ends is taken.
COLORREF InkReadableOnGradient(COLORREF clrInk, COLORREF clr1, COLORREF clr2, double dMinRatio)
{
    auto readsOnBoth = [&](COLORREF clr) {
        return ContrastRatio(clr, clr1) >= dMinRatio && ContrastRatio(clr, clr2) >= dMinRatio;
    };
    for (const COLORREF clrGround : {clr1, clr2})
    {
        const COLORREF clr = ReadableInk(clrInk, clrGround, dMinRatio);
        if (readsOnBoth(clr))
            return clr;
    }
    const COLORREF clrBlack = RGB(0, 0, 0), clrWhite = RGB(255, 255, 255);
    // If neither attempt worked, black and white are compared by their worse end. On a gradient
    // from pure black to pure white each meets itself at one end, the two minima are equal and the
    // tie goes to black. The chosen ink may still lie below dMinRatio.
    const double dBlack = std::min(ContrastRatio(clrBlack, clr1), ContrastRatio(clrBlack, clr2));
    const double dWhite = std::min(ContrastRatio(clrWhite, clr1), ContrastRatio(clrWhite, clr2));
    return dBlack >= dWhite ? clrBlack : clrWhite;
}

// The gradient follows the length of the caption: vertical for a horizontal bar's upright strip,
// left to right otherwise.
void FillCaptionGradient(CDC& dc, const BarCaptionPaintData& data, const RECT& rc, COLORREF clr1, COLORREF clr2,
                         bool bMirrored)
{
    // Only a gradient that runs left to right has a reading direction, so the upright strip of a
    // horizontal bar is not swapped.
    if (bMirrored && !data.m_bHorzBar && data.m_bRightToLeft)
        std::swap(clr1, clr2);
    FillGradientRect(&dc, rc, clr1, clr2, data.m_bHorzBar, 256);
}

// Gives both rectangles relative to the window's top left corner, as a window DC needs them. A
// window at screen (100, 50) to (400, 90) whose client starts at (112, 53) yields a window
// rectangle of (0, 0) to (300, 40) and a client corner of (12, 3).
bool GetOwnerWindowRects(CObject* pOwner, RECT& rcWindow, RECT& rcClient)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pOwner);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // On failure the two output rectangles are left untouched, so callers must test the result
    // before using them.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    RECT rcScreen = {};
    ::GetWindowRect(hWnd, &rcScreen);
    ::GetClientRect(hWnd, &rcClient);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    ::OffsetRect(&rcClient, -rcScreen.left, -rcScreen.top);
    rcWindow = rcScreen;
    ::OffsetRect(&rcWindow, -rcScreen.left, -rcScreen.top);
    return true;
}

} // namespace bar_paint

namespace {

using namespace bar_paint;

// A tool bar that takes its parent's background in place of its own frame.
bool IsInheritingToolBar(const CObject* pOwner)
{
    // All three conditions must hold: the class, a dock site and option bit 0x08. A tool bar
    // outside a dock site therefore keeps its own frame whatever its bits say.
    return IsKindOfClassNamed(pOwner, ext_class_name::kToolControlBar) && theme_bars::GetDockSite(pOwner) != nullptr &&
           (theme_bars::GetToolBarOptionBits(pOwner) & 0x08) != 0;
}

HFONT FontOf(CFont& font)
{
    return static_cast<HFONT>(font.GetSafeHandle());
}

// The caption font of the base and XP bodies: the plain one for a docked
// bar caption, the bold one otherwise.
HFONT BaseCaptionFont(CExtPaintManager& pm, const BarCaptionPaintData& data)
{
    // The XP gripper does not use this rule. It looks at m_bBarCaption alone, so a floating bar
    // caption is bold here and plain there.
    return FontOf(data.m_bBarCaption && !data.m_bFloatingCaption ? pm.m_FontBarCaption : pm.m_FontBarCaptionBold);
}

// The Office 2003 gripper dots: n 2 x 2 dots of 3003 with their 3002 shadow
// at (+1, +1), 4 pixels apart, packed against the end of the strip.
void PaintGripperDots(CExtPaintManager& pm, CDC& dc, const RECT& rcStrip, bool bVerticalStrip, int nCount,
                      CObject* pOwner, LPARAM lParam)
{
    // A strip shorter than its insets gives a zero or negative count, which ends here.
    if (nCount < 1)
        return;
    const COLORREF clrShadow = pm.GetColor(3002, pOwner, lParam);
    const COLORREF clrDot = pm.GetColor(3003, pOwner, lParam);
    for (int i = 0; i < nCount; ++i)
    {
        // Dots are counted back from the far end. Three dots in a level strip ending at 40 start
        // at x = 28, 32 and 36, and any spare pixels gather at the near end.
        const int x = bVerticalStrip ? rcStrip.left : rcStrip.right - 4 * nCount + 4 * i;
        const int y = bVerticalStrip ? rcStrip.bottom - 4 * nCount + 4 * i : rcStrip.top;
        // The shadow goes first because its top left pixel lies under the dot, which must cover
        // it.
        dc.FillSolidRect(x + 1, y + 1, 2, 2, clrShadow);
        dc.FillSolidRect(x, y, 2, 2, clrDot);
    }
}

// Where the gripper dots of a bar stand: a 2-pixel strip centred across the
// gripper rcG (moved one pixel towards the bar's start across), spanning the
// client along the bar less the insets at its two ends, then moved one pixel
// back along.
struct GripperDotInsets
{
    // Insets count inwards from the client's edges, before the strip is moved one pixel back.
    int nHorzStart, nHorzEnd; // a horizontal bar's (a vertical strip's) top and bottom insets
    int nVertStart, nVertEnd; // a vertical bar's left and right insets
    // This lowers only the number of dots; the strip itself keeps its place and its end.
    int nVertSlack;           // pixels of a vertical bar's strip no dot stands in
};

// The gripper rectangle fixes the position across the bar, while the client rectangle fixes the
// extent along it. A horizontal bar with a client from 0 to 40 and insets of 5 gets a strip from 5
// to 35, moved to 4 to 34; 30 / 4 gives 7 dots, starting at y = 6 and ending with the one at 30.
void PaintGripperDotStrip(CExtPaintManager& pm, CDC& dc, const RECT& rcG, const RECT& rcClient, bool bHorzBar,
                          const GripperDotInsets& insets, CObject* pOwner, LPARAM lParam)
{
    RECT rcStrip = rcG;
    int nCount = 0;
    if (bHorzBar)
    {
        rcStrip.top = rcClient.top;
        rcStrip.bottom = rcClient.bottom;
        ::OffsetRect(&rcStrip, 1, 0);
        // For a gripper from 0 to 9, moved to 1 to 10, this adds (9 - 2) / 2 = 3, so the strip
        // covers x = 4 and 5.
        rcStrip.left += (rcStrip.right - rcStrip.left - 2) / 2;
        rcStrip.right = rcStrip.left + 2;
        rcStrip.top += insets.nHorzStart;
        rcStrip.bottom -= insets.nHorzEnd;
        ::OffsetRect(&rcStrip, 0, -1);
        nCount = (rcStrip.bottom - rcStrip.top) / 4;
    }
    else
    {
        rcStrip.left = rcClient.left;
        rcStrip.right = rcClient.right;
        ::OffsetRect(&rcStrip, 0, 1);
        rcStrip.top += (rcStrip.bottom - rcStrip.top - 2) / 2;
        rcStrip.bottom = rcStrip.top + 2;
        rcStrip.left += insets.nVertStart;
        rcStrip.right -= insets.nVertEnd;
        ::OffsetRect(&rcStrip, -1, 0);
        // With the Studio 2010 insets a client 100 wide leaves a strip of 92 pixels. The slack of
        // 3 makes it 89 / 4 = 22 dots where 23 would fit.
        nCount = (rcStrip.right - rcStrip.left - insets.nVertSlack) / 4;
    }
    PaintGripperDots(pm, dc, rcStrip, bHorzBar, nCount, pOwner, lParam);
}

// The XP docking frame; bSkinned: the Office 2007/2010 form (clrOuter for
// the two outer rings and the corners of a floating frame, no focus
// rectangle and no dotted outline).
void PaintXpDockingFrame(CExtPaintManagerXP& pm, CDC& dc, const BarFramePaintData& data, COLORREF clrOuter,
                         bool bSkinned)
{
    if (!IsProperRect(data.m_rcWindow))
        return;
    ClipKeeper clip(dc);
    // With the client cut out, the fills and rings below can use the whole window rectangle
    // without touching the bar's content.
    clip.Exclude(data.m_rcClient);
    clip.Intersect(data.m_rcWindow);
    // FillSolidRect changes the DC's background colour as a side effect, so the old one is kept
    // and put back at the end.
    const COLORREF clrOldBk = dc.GetBkColor();
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    RECT rc = data.m_rcWindow;
    if (data.m_bFloating)
    {
        // For a window from 0 to 100 the outer colour takes rings 0 and 1, and the inner colour
        // takes ring 2. A floating frame gets no fill, so anything between ring 2 and the client
        // keeps what was there.
        FrameRect(dc, rc, clrOuter);
        Deflate(rc, 1, 1);
        FrameRect(dc, rc, clrOuter);
        Deflate(rc, 1, 1);
        FrameRect(dc, rc, pm.GetColor(data.m_bResizableBar ? 2009 : 2010, pOwner, lParam));
        // These four pixels are the corners of the inner ring, at 2 and 97 in the same example;
        // recoloured, they make the inner line look rounded. They must follow the ring or it would
        // cover them.
        dc.SetPixel(rc.left, rc.top, clrOuter);
        dc.SetPixel(rc.right - 1, rc.top, clrOuter);
        dc.SetPixel(rc.left, rc.bottom - 1, clrOuter);
        dc.SetPixel(rc.right - 1, rc.bottom - 1, clrOuter);
    }
    else
    {
        // An inheriting tool bar shows its parent's background, so neither the fill nor the border
        // is laid over it.
        if (!IsInheritingToolBar(pOwner))
        {
            dc.FillSolidRect(&rc, pm.GetColor(1000, pOwner, lParam));
            if (!data.m_bResizableBar)
                FrameRect(dc, rc, pm.GetColor(COLOR_BTNFACE, pOwner, lParam));
        }
        // Menu bars are tool bars by class too, so they have to be ruled out by name.
        if (!bSkinned && IsKindOfClassNamed(pOwner, ext_class_name::kToolControlBar) &&
            !IsKindOfClassNamed(pOwner, ext_class_name::kMenuControlBar) && pm.IsHighContrast())
        {
            // The focus rectangle depends on the DC's text colour, which is changed for this one
            // call only.
            const COLORREF clrOldText = dc.SetTextColor(pm.GetColor(COLOR_BTNSHADOW, pOwner, lParam));
            dc.DrawFocusRect(&rc);
            dc.SetTextColor(clrOldText);
        }
        // The dotted outline is kept for palette displays; in true colour the docked frame ends
        // with its fill and border.
        if (!bSkinned && !data.m_bNoDottedOutline && IsPaletteDisplay())
        {
            // CreateBitmap expects each row of bits to fill whole words, so every row of 8 pixels
            // takes one WORD.
            static const WORD arrPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
            HPEN hPen = nullptr;
            HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, arrPattern);
            if (hPattern != nullptr)
            {
                LOGBRUSH lb = {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hPattern)};
                // Only a geometric pen can take its ink from a pattern brush; a cosmetic one
                // accepts solid colour alone.
                hPen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &lb, 0, nullptr);
            }
            // If the bitmap or the patterned pen could not be made, a solid line replaces the
            // dots, and the stock black pen stands in if that fails as well.
            if (hPen == nullptr)
                hPen = ::CreatePen(PS_SOLID, 1, pm.GetColor(COLOR_BTNSHADOW, pOwner, lParam));
            HGDIOBJ hPenToUse = hPen != nullptr ? static_cast<HGDIOBJ>(hPen) : ::GetStockObject(BLACK_PEN);
            HDC hDC = dc.GetSafeHdc();
            HGDIOBJ hOldPen = ::SelectObject(hDC, hPenToUse);
            if (pm.m_bXpSquareDockingFrame)
            {
                // The right and bottom of a rectangle lie outside it, so the line runs on right -
                // 1 and bottom - 1. The first point is repeated because Polyline does not close
                // the figure.
                const POINT arr[5] = {{rc.left, rc.top},
                                      {rc.right - 1, rc.top},
                                      {rc.right - 1, rc.bottom - 1},
                                      {rc.left, rc.bottom - 1},
                                      {rc.left, rc.top}};
                ::Polyline(hDC, arr, 5);
            }
            else
            {
                // The outline with cut corners: a window of 100 by 50 at the origin is traced
                // through (2, 0), (97, 0), (99, 2), (99, 47), (97, 49), (2, 49), (0, 47) and (0,
                // 2) back to the start.
                const POINT arr[9] = {
                    {rc.left + 2, rc.top},         {rc.right - 3, rc.top},        {rc.right - 1, rc.top + 2},
                    {rc.right - 1, rc.bottom - 3}, {rc.right - 3, rc.bottom - 1}, {rc.left + 2, rc.bottom - 1},
                    {rc.left, rc.bottom - 3},      {rc.left, rc.top + 2},         {rc.left + 2, rc.top}};
                ::Polyline(hDC, arr, 9);
            }
            ::SelectObject(hDC, hOldPen);
            // The pen was deselected just before, as GDI objects must be before they are deleted.
            // A stock pen never arrives here, since hPen is null in that case.
            if (hPen != nullptr)
                ::DeleteObject(hPen);
            if (hPattern != nullptr)
                ::DeleteObject(hPattern);
        }
    }
    dc.SetBkColor(clrOldBk);
}

} // namespace

// ---------------------------------------------------------------------------
// The base look

void CExtPaintManager::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    // A record with neither caption flag set asks for the plain gripper; the others get a band and
    // then the title on it.
    if (!IsProperRect(dataIn.m_rcGripper))
        return;
    const BarCaptionPaintData& data = dataIn;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcGripper);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const RECT& rcG = data.m_rcGripper;
    if (!data.m_bFloatingCaption && !data.m_bBarCaption)
    {
        // Two raised bars.
        const COLORREF clrLight = GetColor(1006, pOwner, lParam);
        const COLORREF clrDark = GetColor(1009, pOwner, lParam);
        // Each bar is 3 pixels thick and the step is 3, so the two touch: in a gripper starting at
        // 0 they cover 4 to 6 and 7 to 9.
        for (int i = 0; i < 2; ++i)
        {
            if (data.m_bHorzBar)
                dc.Draw3dRect(rcG.left + 4 + 3 * i, rcG.top + 1, 3, rcG.bottom - rcG.top - 1, clrLight, clrDark);
            else
                dc.Draw3dRect(rcG.left + 1, rcG.top + 4 + 3 * i, rcG.right - rcG.left - 1, 3, clrLight, clrDark);
        }
        return;
    }
    RECT rc = rcG;
    // A docked caption leaves a margin of one pixel around its band, while a floating one fills
    // the whole rectangle.
    if (!data.m_bFloatingCaption)
        Deflate(rc, 1, 1);
    COLORREF clrText = GetColor(COLOR_HIGHLIGHTTEXT, pOwner, lParam);
    // Custom colours are tested first and override m_bTransparent. The title then takes m_clrText
    // in PaintCaptionText, so clrText no longer matters.
    if (data.m_bUseCustomColors)
        dc.FillSolidRect(&rc, data.m_clrBackground);
    else if (!data.m_bBarCaption)
    {
        // The selection colours of the platform, whose text need not read
        // on its band (white on a light blue): it turns as far towards
        // black or white as it takes.
        const COLORREF clrBand = GetColor(COLOR_HIGHLIGHT, pOwner, lParam);
        dc.FillSolidRect(&rc, clrBand);
        clrText = ReadableInk(clrText, clrBand, 4.5);
    }
    if (!data.m_bUseCustomColors && data.m_bBarCaption)
    {
        // A transparent caption keeps this colour as it is, because the ground below it was
        // painted elsewhere and its colour is not known here.
        clrText = GetColor(data.m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT, pOwner, lParam);
        if (!data.m_bTransparent)
        {
            const bool bGradients =
                (g_PaintManager.m_bOsWin98Plus || g_PaintManager.m_bOsWin2000Plus) && !IsPaletteDisplay();
            const COLORREF clr1 =
                GetColor(data.m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, pOwner, lParam);
            // Without gradients clr2 equals clr1, so the contrast check further down tests just
            // the one colour that was filled.
            const COLORREF clr2 =
                bGradients ? GetColor(data.m_bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION,
                                      pOwner, lParam)
                           : clr1;
            if (bGradients)
                FillCaptionGradient(dc, data, rc, clr1, clr2, true);
            else
                dc.FillSolidRect(&rc, clr1);
            // The platform's caption text need not read on its caption
            // colours (the inactive ones: light grey on grey).
            clrText = InkReadableOnGradient(clrText, clr1, clr2);
        }
    }
    PaintCaptionText(dc, data, clrText, BaseCaptionFont(*this, data));
}

// Lays a flat fill over the frame area and then draws edges on it. A docked bar gets a raised edge
// only when it is not resizable; a resizable one stays flat.
void CExtPaintManager::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    if (!IsProperRect(data.m_rcWindow))
        return;
    ClipKeeper clip(dc);
    clip.Exclude(data.m_rcClient);
    clip.Intersect(data.m_rcWindow);
    if (IsInheritingToolBar(data.m_pOwner))
        return;
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    RECT rc = data.m_rcWindow;
    dc.FillSolidRect(&rc, GetColor(1000, pOwner, lParam));
    if (data.m_bFloating)
    {
        // The top and left of this outer ring have the colour of the fill, so only its bottom and
        // right show. The ring inside it carries the visible relief.
        dc.Draw3dRect(&rc, GetColor(1000, pOwner, lParam), GetColor(1012, pOwner, lParam));
        Deflate(rc, 1, 1);
        dc.Draw3dRect(&rc, GetColor(1006, pOwner, lParam), GetColor(1009, pOwner, lParam));
    }
    else if (!data.m_bResizableBar)
        dc.Draw3dRect(&rc, GetColor(1006, pOwner, lParam), GetColor(1009, pOwner, lParam));
}

// ---------------------------------------------------------------------------
// XP

void CExtPaintManagerXP::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    if (!IsProperRect(dataIn.m_rcGripper))
        return;
    const BarCaptionPaintData& data = dataIn;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcGripper);
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    const RECT& rcG = data.m_rcGripper;
    if (data.m_bBarCaption || data.m_bFloatingCaption)
    {
        const bool bDockedCaption = data.m_bBarCaption && !data.m_bFloatingCaption;
        // COLORREF(-1) means that this body filled no band of its own, so the contrast correction
        // below is skipped.
        COLORREF clrBand = COLORREF(-1);
        if (data.m_bUseCustomColors)
            dc.FillSolidRect(&rcG, data.m_clrBackground);
        else if (!data.m_bTransparent)
        {
            // Floating captions take the shadow colour whether active or not; only a docked
            // caption tells active from inactive, by the selection colour or 2000.
            const int nColor = !bDockedCaption ? COLOR_BTNSHADOW : data.m_bActive ? COLOR_HIGHLIGHT : 2000;
            clrBand = GetColor(nColor, pOwner, lParam);
            dc.FillSolidRect(&rcG, clrBand);
            if (bDockedCaption && !data.m_bActive)
            {
                const COLORREF clrFrame = GetColor(COLOR_BTNSHADOW, pOwner, lParam);
                Draw3dRectCutCornersRc(&dc, rcG, clrFrame, clrFrame);
            }
        }
        const UINT nThemeName = GetThemeNameResourceId();
        int nTextColor = COLOR_BTNTEXT;
        // This test has to stand before the next one: under Studio 2005 and 2008 on Vista or later
        // it keeps the button text colour even for active and floating captions.
        if ((nThemeName == IDS_EXT_PM_STUDIO2005 || nThemeName == IDS_EXT_PM_STUDIO2008) &&
            g_PaintManager.m_bOsVistaPlus)
            nTextColor = COLOR_BTNTEXT;
        else if (data.m_bActive || data.m_bFloatingCaption)
            nTextColor = (nThemeName == IDS_EXT_PM_OFFICE2003 || nThemeName == IDS_EXT_PM_STUDIO2005) &&
                                 GetVisualStyleKind() == 3
                             ? COLOR_WINDOW
                             : COLOR_HIGHLIGHTTEXT;
        // On a band it filled itself, the text turns as far towards black or
        // white as it takes to read there (the platform's selection text on
        // its selection colour, white on the shadow colour).
        COLORREF clrText = GetColor(nTextColor, pOwner, lParam);
        if (clrBand != COLORREF(-1))
            clrText = ReadableInk(clrText, clrBand, 4.5);
        // The title is drawn last, over the band. A transparent caption reaches this point with
        // nothing filled, which the Office 2003 and Studio painters use to put text on bands of
        // their own.
        PaintCaptionText(dc, data, clrText, FontOf(data.m_bBarCaption ? m_FontBarCaption : m_FontBarCaptionBold));
        return;
    }
    // The gripper: a row of short lines packed against the far end.
    if (!IsInheritingToolBar(pOwner))
    {
        RECT rcFill = rcG;
        Deflate(rcFill, 1, 1);
        dc.FillSolidRect(&rcFill, GetColor(1000, pOwner, lParam));
    }
    const COLORREF clrLine = GetColor(2013, pOwner, lParam);
    if (data.m_bHorzBar)
    {
        // Lines are one pixel high and two apart. A gripper from 0 to 30 gives (28 - 1) / 2 = 13
        // lines, at y = 3, 5 and so on to 27.
        const int nCount = (rcG.bottom - 2 - (rcG.top + 1)) / 2;
        for (int k = 0; k < nCount; ++k)
            dc.FillSolidRect(rcG.left + 5, rcG.bottom - 2 - 2 * nCount + 1 + 2 * k, 3, 1, clrLine);
    }
    else
    {
        // The same count along x: from 0 to 30 it gives (29 - 2) / 2 = 13 lines, at x = 4 to 28.
        const int nCount = (rcG.right - 1 - (rcG.left + 2)) / 2;
        for (int k = 0; k < nCount; ++k)
            dc.FillSolidRect(rcG.right - 1 - 2 * nCount + 1 + 2 * k, rcG.top + 5, 1, 3, clrLine);
    }
}

void CExtPaintManagerXP::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    PaintXpDockingFrame(*this, dc, data, GetColor(COLOR_BTNSHADOW, data.m_pOwner, data.m_lParam), false);
}

// ---------------------------------------------------------------------------
// The Office 2003 line

void CExtPaintManagerOffice2003::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    // Has its own drawing for two things, docked captions and the dotted gripper. High contrast,
    // palette displays, floating captions and owners of other classes go to the XP body.
    CObject* pOwner = dataIn.m_pOwner;
    const bool bSlider = IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideSlider);
    if (IsHighContrast() || dataIn.m_bFloatingCaption || IsPaletteDisplay() ||
        (!bSlider && !IsKindOfClassNamed(pOwner, ext_class_name::kControlBar)))
    {
        CExtPaintManagerXP::PaintGripper(dc, dataIn);
        return;
    }
    bool bNoBand = false;
    if (!bSlider)
    {
        const bool bToolBar = IsKindOfClassNamed(pOwner, ext_class_name::kToolControlBar);
        const DWORD dwOptions = theme_bars::GetToolBarOptionBits(pOwner);
        const bool bDockSite = theme_bars::GetDockSite(pOwner) != nullptr;
        // The band is left out for panel bars, for tool bars that inherit their background, and
        // for bars outside a dock site unless they are tool bars with bit 0x04.
        bNoBand = IsKindOfClassNamed(pOwner, ext_class_name::kPanelControlBar) ||
                  (bToolBar && bDockSite && (dwOptions & 0x08) != 0) ||
                  (!bDockSite && !(bToolBar && (dwOptions & 0x04) != 0));
        // A bar can float although the record does not say floating caption, so the bar itself is
        // asked as well.
        if (bDockSite && theme_bars::IsFloating(pOwner))
        {
            CExtPaintManagerXP::PaintGripper(dc, dataIn);
            return;
        }
    }
    RECT rcWindow = {}, rcClient = {};
    if (!GetOwnerWindowRects(pOwner, rcWindow, rcClient) || !IsProperRect(dataIn.m_rcGripper))
    {
        CExtPaintManagerXP::PaintGripper(dc, dataIn);
        return;
    }
    // The flags are changed below, so work goes on in a copy and the caller's record stays as it
    // was.
    BarCaptionPaintData data = dataIn;
    const LPARAM lParam = data.m_lParam;
    const RECT& rcG = data.m_rcGripper;
    ClipKeeper clip(dc);
    clip.Intersect(rcG);
    if (data.m_bBarCaption || bSlider)
    {
        // An inactive caption is made transparent so that the XP body adds only the title and
        // leaves the gradient strip visible; an active one still gets its XP band.
        data.m_bTransparent = !data.m_bActive;
        data.m_bTextOnly = !data.m_bActive;
        if (!data.m_bActive || (bSlider && !data.m_bBarCaption))
        {
            // The strip reaches 4 pixels past the client's top, but the clip still ends it at the
            // gripper's edge.
            const RECT rcStrip = {rcG.left, rcG.top, rcG.right, rcClient.top + 4};
            if (IsProperRect(rcStrip))
            {
                COLORREF clrLeft = GetColor(3000, pOwner, lParam), clrRight = GetColor(3001, pOwner, lParam);
                // Here the gradient runs left to right, so a right-to-left bar exchanges its ends.
                if (data.m_bRightToLeft)
                    std::swap(clrLeft, clrRight);
                FillGradientRect(&dc, rcStrip, clrLeft, clrRight, false, 256);
            }
        }
        CExtPaintManagerXP::PaintGripper(dc, data);
        return;
    }
    // The bar's band behind the gripper (the part of the bar's gradient that
    // lies under it).
    if (!IsKindOfClassNamed(pOwner, ext_class_name::kMenuControlBar) && !bNoBand)
    {
        const RECT rcBand = BandToBarEnd(rcWindow, rcClient, data.m_bHorzBar);
        // The rounded clip concerns only the band. This keeper ends with the block, and the dots
        // that follow are bound by the gripper rectangle alone.
        ClipKeeper bandClip(dc);
        int nEdgeColor = -1;
        const CSize sizeShift = GetBarButtonShift();
        // Both radii must be positive for rounded ends, and the edge line belongs to that form
        // alone: with square ends nEdgeColor stays -1 and no line is drawn.
        if (sizeShift.cx > 0 && sizeShift.cy > 0)
        {
            HRGN hRgn =
                ::CreateRoundRectRgn(rcBand.left, rcBand.top, rcBand.right, rcBand.bottom, sizeShift.cx, sizeShift.cy);
            // The clip takes a copy of the region, so it can be deleted at once. If it could not
            // be created, the band is painted with square corners.
            if (hRgn != nullptr)
            {
                ::ExtSelectClipRgn(dc.GetSafeHdc(), hRgn, RGN_AND);
                ::DeleteObject(hRgn);
            }
            nEdgeColor = m_nClrIdToolBarEdge;
        }
        PaintGradientRect(dc, rcBand, data.m_bHorzBar, pOwner, lParam);
        if (nEdgeColor >= 0)
        {
            const COLORREF clrEdge = GetColor(nEdgeColor, pOwner, lParam);
            // The edge stands one pixel inside the band: a band ending at bottom = 30 has it in
            // row 28.
            if (data.m_bHorzBar)
                dc.FillSolidRect(rcBand.left, rcBand.bottom - 2, rcBand.right - rcBand.left, 1, clrEdge);
            else
                dc.FillSolidRect(rcBand.right - 2, rcBand.top, 1, rcBand.bottom - rcBand.top, clrEdge);
        }
    }
    // The dots.
    const GripperDotInsets insets = {5, 5, 5, 5, 0};
    PaintGripperDotStrip(*this, dc, rcG, rcClient, data.m_bHorzBar, insets, pOwner, lParam);
}

void CExtPaintManagerOffice2003::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    // A docked control bar gets no frame at all in this look; floating frames, palette displays,
    // high contrast and other owners still use the XP frame.
    if (!IsHighContrast() && !data.m_bFloating && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kControlBar) &&
        !IsPaletteDisplay())
        return;
    CExtPaintManagerXP::PaintDockingFrame(dc, data);
}

// ---------------------------------------------------------------------------
// Studio 2005 and 2008

int CExtPaintManagerStudio2005::GetEffectiveStyleVariant() const
{
    // Every value other than 1 or 2 counts as variant 3, so callers can compare without checking
    // the range.
    return m_nStyleVariant == 1 || m_nStyleVariant == 2 ? m_nStyleVariant : 3;
}

// Paints the caption band itself and leaves only the title to a parent class. Plain grippers go to
// Office 2003, and variant 1 goes whole to the base look.
void CExtPaintManagerStudio2005::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintGripper(dc, dataIn);
        return;
    }
    if (!dataIn.m_bBarCaption)
    {
        CExtPaintManagerOffice2003::PaintGripper(dc, dataIn);
        return;
    }
    if (GetEffectiveStyleVariant() == 1)
    {
        CExtPaintManager::PaintGripper(dc, dataIn);
        return;
    }
    if (!IsProperRect(dataIn.m_rcGripper))
        return;
    BarCaptionPaintData data = dataIn;
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    {
        // This clip covers only the band. It is released before the parent painter runs, which
        // sets and restores its own.
        ClipKeeper clip(dc);
        clip.Intersect(data.m_rcGripper);
        if (data.m_bUseCustomColors)
            dc.FillSolidRect(&data.m_rcGripper, data.m_clrBackground);
        else if (!data.m_bTransparent)
        {
            if (IsPaletteDisplay())
                dc.FillSolidRect(
                    &data.m_rcGripper,
                    GetColor(data.m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION, pOwner, lParam));
            else if (data.m_bActive)
                FillGradientRect(&dc, data.m_rcGripper, GetColor(4002, pOwner, lParam), GetColor(4001, pOwner, lParam),
                                 !data.m_bHorzBar, 256);
            else
            {
                // The inactive band in one colour, the text readable on it.
                const COLORREF clrBand = GetColor(4000, pOwner, lParam);
                dc.FillSolidRect(&data.m_rcGripper, clrBand);
                // Switching to custom colours makes the parent painter use m_clrText, which was
                // fitted to this band. It also fills again, in the same colour, so the band does
                // not change.
                data.m_bUseCustomColors = true;
                data.m_clrBackground = clrBand;
                data.m_clrText = ReadableInk(GetColor(COLOR_INACTIVECAPTIONTEXT, pOwner, lParam), clrBand, 4.5);
            }
        }
    }
    // Keeps the parent painter from laying its own caption band over the one just painted.
    data.m_bTransparent = true;
    data.m_bTextOnly = true;
    // The parents differ in the title's font and colour, so this choice decides both for a caption
    // without custom colours.
    if (IsStyleThemed())
        CExtPaintManagerXP::PaintGripper(dc, data);
    else
        CExtPaintManager::PaintGripper(dc, data);
}

void CExtPaintManagerStudio2005::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintDockingFrame(dc, data);
        return;
    }
    // Only a floating, resizable bar that is no tool bar has the frame drawn below; the rest pass
    // to Office 2003, which leaves docked control bars bare.
    if (IsKindOfClassNamed(data.m_pOwner, ext_class_name::kToolControlBar) || !data.m_bFloating ||
        !data.m_bResizableBar || !IsProperRect(data.m_rcWindow))
    {
        CExtPaintManagerOffice2003::PaintDockingFrame(dc, data);
        return;
    }
    CObject* pOwner = data.m_pOwner;
    const LPARAM lParam = data.m_lParam;
    ClipKeeper clip(dc);
    clip.Exclude(data.m_rcClient);
    clip.Intersect(data.m_rcWindow);
    RECT rc = data.m_rcWindow;
    dc.FillSolidRect(&rc, GetColor(1000, pOwner, lParam));
    // Top and left repeat the fill colour, so this outer ring shows only as a dark line at the
    // bottom and right.
    dc.Draw3dRect(&rc, GetColor(1000, pOwner, lParam), GetColor(COLOR_3DDKSHADOW, pOwner, lParam));
    Deflate(rc, 1, 1);
    dc.Draw3dRect(&rc, GetColor(COLOR_WINDOW, pOwner, lParam), GetColor(COLOR_BTNSHADOW, pOwner, lParam));
}

// ---------------------------------------------------------------------------
// Studio 2010

void CExtPaintManagerStudio2010::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    CObject* pOwner = dataIn.m_pOwner;
    if (IsHighContrast())
    {
        CExtPaintManagerStudio2005::PaintGripper(dc, dataIn);
        return;
    }
    // The owner may be the floating frame window itself, and its caption is left untouched here.
    // High contrast is tested earlier, so there it is still painted.
    if (IsKindOfClassNamed(pOwner, ext_class_name::kMiniDockFrameWnd))
        return;
    if (!IsKindOfClassNamed(pOwner, ext_class_name::kControlBar))
    {
        CExtPaintManagerStudio2005::PaintGripper(dc, dataIn);
        return;
    }
    const BarCaptionPaintData& data = dataIn;
    const RECT& rcG = data.m_rcGripper;
    if (!IsProperRect(rcG))
        return;
    const LPARAM lParam = data.m_lParam;
    // Everything stays inside the gripper rectangle; the caller's clip
    // region comes back at the end.
    ClipKeeper clip(dc);
    clip.Intersect(rcG);
    if (data.m_bBarCaption || data.m_bFloatingCaption)
    {
        // A caption that only floats, without m_bBarCaption, counts as inactive even when
        // m_bActive is set.
        const bool bActiveCaption = data.m_bActive && data.m_bBarCaption;
        if (data.m_bUseCustomColors && data.m_clrBackground != COLORREF(-1))
            dc.FillSolidRect(&rcG, data.m_clrBackground);
        else if (data.m_bHorzBar)
            dc.FillSolidRect(&rcG, bActiveCaption ? m_arrClrCaptionActive[2] : m_arrClrCaptionInactive[2]);
        else
        {
            const CExtBitmap& bmp = bActiveCaption ? m_bmpCaptionActive : m_bmpCaptionInactive;
            if (!bmp.IsEmpty())
            {
                // Padding marks the parts that are not stretched. An image 20 high keeps its upper
                // 20 / 2 + 1 = 11 rows and 2 columns at each side, and the 9 rows below stretch to
                // fill the height.
                const RECT rcPadding = {2, bmp.GetSize().cy / 2 + 1, 2, 0};
                bmp.AlphaBlendSkinAll(dc.GetSafeHdc(), rcG, rcPadding, CExtBitmap::SKIN_STRETCH, true, true, 255);
            }
        }
        // The title is drawn even if the image was empty and no band was painted.
        PaintCaptionText(dc, data, bActiveCaption ? m_clrCaptionTextActive : m_clrCaptionText,
                         FontOf(data.m_bBarCaption ? m_FontBarCaption : m_FontBarCaptionBold));
        return;
    }
    RECT rcWindow = {}, rcClient = {};
    if (!GetOwnerWindowRects(pOwner, rcWindow, rcClient))
        return;
    const GripperDotInsets insets = {6, 4, 4, 4, 3};
    PaintGripperDotStrip(*this, dc, rcG, rcClient, data.m_bHorzBar, insets, pOwner, lParam);
}

void CExtPaintManagerStudio2010::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerStudio2005::PaintDockingFrame(dc, data);
        return;
    }
    CObject* pOwner = data.m_pOwner;
    if (!IsProperRect(data.m_rcWindow))
        return;
    // A tool bar gets a frame only while it floats, has a dock site and does not inherit its
    // background (bit 0x08 clear). Other owners pass this test freely.
    if (IsKindOfClassNamed(pOwner, ext_class_name::kToolControlBar) &&
        !(theme_bars::GetDockSite(pOwner) != nullptr && (theme_bars::GetToolBarOptionBits(pOwner) & 0x08) == 0 &&
          data.m_bFloating))
        return;
    ClipKeeper clip(dc);
    clip.Exclude(data.m_rcClient);
    clip.Intersect(data.m_rcWindow);
    dc.FillSolidRect(&data.m_rcWindow, m_clrDockingFrame);
}

// ---------------------------------------------------------------------------
// Office 2007 and 2010: the XP docking frame in the skin's colours, used by
// the skin engine's body.

void PaintSkinnedXpDockingFrame(CExtPaintManagerXP& pm, CDC& dc, const BarFramePaintData& data, COLORREF clrOuter)
{
    // PaintXpDockingFrame is local to this file, so this function is the way in for code
    // elsewhere. The fixed true leaves out the focus rectangle and the dotted outline.
    PaintXpDockingFrame(pm, dc, data, clrOuter, true);
}

// ---------------------------------------------------------------------------
// Native visual styles

namespace {

HWND WindowHandleOf(CObject* pObject)
{
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // The handle is checked with IsWindow as well, so a window destroyed behind its object counts
    // as having none.
    return hWnd != nullptr && ::IsWindow(hWnd) ? hWnd : nullptr;
}

} // namespace

void CExtPaintManagerNativeXP::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintGripper(dc, dataIn);
        return;
    }
    const BarCaptionPaintData& data = dataIn;
    if (!IsProperRect(data.m_rcGripper))
        return;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcGripper);
    const RECT& rcG = data.m_rcGripper;
    if (data.m_bBarCaption || data.m_bFloatingCaption)
    {
        // A floating caption without custom colours keeps this colour and gets no band here, only
        // its title.
        int nTextColor = COLOR_HIGHLIGHTTEXT;
        if (data.m_bUseCustomColors)
            dc.FillSolidRect(&rcG, data.m_clrBackground);
        else if (!data.m_bFloatingCaption)
        {
            nTextColor = data.m_bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT;
            if (!data.m_bTransparent)
            {
                // These colours come from the system directly and not through GetColor as in the
                // base body.
                const COLORREF clr1 = ::GetSysColor(data.m_bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
                const COLORREF clr2 =
                    ::GetSysColor(data.m_bActive ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
                if (IsPaletteDisplay())
                    dc.FillSolidRect(&rcG, clr1);
                else
                    FillCaptionGradient(dc, data, rcG, clr1, clr2, true);
                // The platform's caption text need not read on its caption
                // colours (the inactive ones: light grey on grey).
                PaintCaptionText(
                    dc, data, InkReadableOnGradient(::GetSysColor(nTextColor), clr1, IsPaletteDisplay() ? clr1 : clr2),
                    BaseCaptionFont(*this, data));
                return;
            }
        }
        // Reached by custom, transparent and floating captions, whose text colour gets no contrast
        // correction.
        PaintCaptionText(dc, data, ::GetSysColor(nTextColor), BaseCaptionFont(*this, data));
        return;
    }
    // The rebar's own gripper, centred in the gripper area.
    if (uxTheme.OpenThemeForWindow(WindowHandleOf(data.m_pOwner), L"REBAR") == nullptr)
        return;
    const int nPart = data.m_bHorzBar ? RP_GRIPPER : RP_GRIPPERVERT;
    SIZE size = {0, 0};
    // size starts at zero, so if the theme reports none the part rectangle has no extent in that
    // direction.
    uxTheme.GetThemePartSize(dc.GetSafeHdc(), nPart, 0, nullptr, TS_TRUE, &size);
    RECT rcPart = rcG;
    if (data.m_bHorzBar)
    {
        // The part keeps its natural width and is centred: a part 6 wide in a gripper 12 wide
        // covers 3 to 9. Along the bar it takes the full length.
        rcPart.left = rcG.left + (rcG.right - rcG.left - size.cx) / 2;
        rcPart.right = rcPart.left + size.cx;
    }
    else
    {
        rcPart.top = rcG.top + (rcG.bottom - rcG.top - size.cy) / 2;
        rcPart.bottom = rcPart.top + size.cy;
    }
    uxTheme.DrawThemeBackground(dc.GetSafeHdc(), nPart, 0, &rcPart, &rcG);
    // Pairs with the successful open above; the early return needs no close because nothing was
    // opened.
    uxTheme.CloseCachedTheme();
}

void CExtPaintManagerNativeXP::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    // The test for an inheriting tool bar comes before the theming test, so such a bar stays
    // unframed in both cases.
    if (!IsProperRect(data.m_rcWindow) || IsInheritingToolBar(data.m_pOwner))
        return;
    CExtUxTheme& uxTheme = g_PaintManager.m_UxTheme;
    if (!uxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintDockingFrame(dc, data);
        return;
    }
    CObject* pOwner = data.m_pOwner;
    ClipKeeper clip(dc);
    clip.Exclude(data.m_rcClient);
    clip.Intersect(data.m_rcWindow);
    dc.FillSolidRect(&data.m_rcWindow, ::GetSysColor(COLOR_BTNFACE));
    const HWND hWndBar = WindowHandleOf(pOwner);
    CWnd* pDockBar = theme_bars::GetDockBar(pOwner);
    const HWND hWndDockBar = pDockBar != nullptr ? pDockBar->GetSafeHwnd() : nullptr;
    // Only a docked bar of fixed size lets the dock bar's background through; a floating or
    // resizable one keeps the plain button face.
    if (hWndBar != nullptr && hWndDockBar != nullptr && ::IsWindow(hWndDockBar) &&
        IsKindOfClassNamed(pOwner, ext_class_name::kControlBar) && theme_bars::IsFixedSizeBar(pOwner) &&
        !theme_bars::IsFloating(pOwner) && !data.m_bFloating && !data.m_bResizableBar)
    {
        // The rebar behind the whole dock bar, seen through the frame.
        RECT rcDockBar = {};
        ::GetWindowRect(hWndDockBar, &rcDockBar);
        ::MapWindowPoints(nullptr, hWndBar, reinterpret_cast<POINT*>(&rcDockBar), 2);
        // The dock bar was mapped to the bar's client coordinates, while the frame is painted from
        // the window's corner. If the call turns the zero rectangle into {3, 3, -3, -3}, the sums
        // and differences below move all four sides by +3.
        RECT rcOffset = {0, 0, 0, 0};
        AdjustBarNcClientRect(pOwner, rcOffset);
        rcDockBar.left += rcOffset.left;
        rcDockBar.top += rcOffset.top;
        rcDockBar.right -= rcOffset.right;
        rcDockBar.bottom -= rcOffset.bottom;
        if (uxTheme.OpenThemeForWindow(hWndBar, L"REBAR") != nullptr)
        {
            // The background is laid out over the whole dock bar and clipped to this window, so it
            // runs on unbroken from bar to bar.
            uxTheme.DrawThemeBackground(dc.GetSafeHdc(), 0, 0, &rcDockBar, &data.m_rcWindow);
            COLORREF clrEdge = 0;
            // The edge is optional: a theme that does not define this colour leaves the background
            // without one.
            if (uxTheme.GetThemeColor(RP_BAND, 0, TMT_EDGESHADOWCOLOR, &clrEdge) == S_OK)
                dc.Draw3dRect(&data.m_rcWindow, ::GetSysColor(COLOR_BTNHIGHLIGHT), clrEdge);
            uxTheme.CloseCachedTheme();
        }
    }
    // Floating is tested first, so the theme is opened only when it will be used and closed below.
    if (data.m_bFloating && uxTheme.OpenThemeForWindow(hWndBar, L"WINDOW") != nullptr)
    {
        const int nState = data.m_bActive ? 1 : 2;
        const RECT& rcW = data.m_rcWindow;
        const RECT& rcC = data.m_rcClient;
        // The side strips take the full height, and the top and bottom ones fit between them. For
        // a window of 200 by 100 with its client from (4, 20) to (196, 96), the top strip is (4,
        // 0) to (196, 20) and the bottom one (4, 96) to (196, 100).
        const RECT strips[4] = {{rcW.left, rcW.top, rcC.left, rcW.bottom},
                                {rcC.right, rcW.top, rcW.right, rcW.bottom},
                                {rcC.left, rcW.top, rcC.right, rcC.top},
                                {rcC.left, rcC.bottom, rcC.right, rcW.bottom}};
        const int parts[4] = {WP_SMALLFRAMELEFT, WP_SMALLFRAMERIGHT, WP_SMALLCAPTION, WP_SMALLFRAMEBOTTOM};
        for (int i = 0; i < 4; ++i)
            if (IsProperRect(strips[i]))
                uxTheme.DrawThemeBackground(dc.GetSafeHdc(), parts[i], nState, &strips[i], &rcW);
        uxTheme.CloseCachedTheme();
    }
}

// ---------------------------------------------------------------------------
// Bar captions and docking frames of the Office 2007/2010 skin engine:
// captions in the skin's caption colours, docking frames in its frame
// colour.

void CExtPaintManagerOffice2007_Impl::PaintGripper(CDC& dc, BarCaptionPaintData& dataIn)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintGripper(dc, dataIn);
        return;
    }
    CObject* pOwner = dataIn.m_pOwner;
    const bool bMiniFrame = IsKindOfClassNamed(pOwner, ext_class_name::kMiniDockFrameWnd);
    // Only captions of these owners take the skin's colours. The plain gripper goes on to Office
    // 2003, which draws the band and dots.
    const bool bCaption = dataIn.m_bBarCaption || dataIn.m_bFloatingCaption;
    const bool bKnownOwner = bMiniFrame || IsKindOfClassNamed(pOwner, ext_class_name::kControlBar) ||
                             IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideSlider);
    if (!bCaption || !bKnownOwner || IsPaletteDisplay())
    {
        CExtPaintManagerOffice2003::PaintGripper(dc, dataIn);
        return;
    }
    BarCaptionPaintData data = dataIn;
    if (bMiniFrame)
    {
        // A floating frame has no caption style of its own, so the bar inside it decides; with no
        // bar found, Office 2003 paints it.
        CObject* pBar = theme_bars::FindFloatingBarOfFrame(pOwner);
        if (pBar == nullptr)
        {
            CExtPaintManagerOffice2003::PaintGripper(dc, dataIn);
            return;
        }
        // Fixed-size and dynamic bars, tab bars excepted, are shown as mere floating captions.
        // Clearing m_bBarCaption is what leads to the colours at index 1 and 4 below, and the
        // active state no longer shows.
        if (!IsKindOfClassNamed(pBar, ext_class_name::kDynTabControlBar) &&
            (theme_bars::IsFixedSizeBar(pBar) || IsKindOfClassNamed(pBar, ext_class_name::kDynControlBar)))
        {
            data.m_bActive = false;
            data.m_bBarCaption = false;
            data.m_bFloatingCaption = true;
        }
    }
    if (!IsProperRect(data.m_rcGripper))
        return;
    const LPARAM lParam = data.m_lParam;
    ClipKeeper clip(dc);
    clip.Intersect(data.m_rcGripper);
    if (data.m_bUseCustomColors)
        dc.FillSolidRect(&data.m_rcGripper, data.m_clrBackground);
    else if (!data.m_bTransparent)
    {
        // If the skin has not set this colour, a floating caption falls through to the gradients
        // of the docked ones.
        if (data.m_bFloatingCaption && !data.m_bBarCaption && m_arrClrBarCaption[1] != COLORREF(-1))
            dc.FillSolidRect(&data.m_rcGripper, m_arrClrBarCaption[1]);
        else if (data.m_bActive)
            FillGradientRect(&dc, data.m_rcGripper, GetColor(3025, pOwner, lParam), GetColor(3026, pOwner, lParam),
                             !data.m_bHorzBar, 256);
        else
            PaintGradientRect(dc, data.m_rcGripper, !data.m_bHorzBar, pOwner, lParam);
    }
    // The skin's text colours are used as they are, with no contrast correction, unless the record
    // brings its own.
    const COLORREF clrText = !data.m_bBarCaption ? m_arrClrBarCaption[4]
                             : data.m_bActive    ? m_arrClrBarCaption[2]
                                                 : m_arrClrBarCaption[3];
    PaintCaptionText(dc, data, clrText, static_cast<HFONT>(m_FontBarCaptionBold.GetSafeHandle()));
}

void CExtPaintManagerOffice2007_Impl::PaintDockingFrame(CDC& dc, BarFramePaintData& data)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintDockingFrame(dc, data);
        return;
    }
    CObject* pOwner = data.m_pOwner;
    // The skinned frame is for mini frames and for control bars that are not of fixed size. Tool
    // bars of fixed size and palette displays keep the Office 2003 rules.
    const bool bSkinned =
        ((IsKindOfClassNamed(pOwner, ext_class_name::kControlBar) && !theme_bars::IsFixedSizeBar(pOwner)) ||
         IsKindOfClassNamed(pOwner, ext_class_name::kMiniDockFrameWnd)) &&
        !IsPaletteDisplay();
    if (!bSkinned)
    {
        CExtPaintManagerOffice2003::PaintDockingFrame(dc, data);
        return;
    }
    // A skin without its own frame colour gets the button shadow, the outer colour of the plain XP
    // frame.
    const COLORREF clrOuter = m_arrClrBarCaption[0] != COLORREF(-1) ? m_arrClrBarCaption[0]
                                                                    : GetColor(COLOR_BTNSHADOW, pOwner, data.m_lParam);
    PaintSkinnedXpDockingFrame(*this, dc, data, clrOuter);
}
