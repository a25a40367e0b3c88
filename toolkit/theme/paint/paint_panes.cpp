// Panes: background and border, large item buttons, the header band, group
// headers, the small drop-down glyph, the splitter and its grip dots, in the
// base look, XP, the Office 2003 line and the Office 2007/2010 family (which
// fall back to the XP or base bodies in high contrast; palette displays get
// flat fills). No painter draws outside its rectangle.
#include "toolkit/base/cmd_icon.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <cstring>

namespace {

// Paints panes in layers on the caller's DC: a painter leaves early when nothing of its rectangle
// can show, fills the background, adds edge lines over the fill, then draws glyph, text and icon
// on top. An item body hands over to PaintPaneItemContent, which places icon and caption; the
// caption step picks font and colour and calls PaintPaneItemText, which draws with whatever the DC
// then holds. Headers and group headers split text in the same way. Theme bodies choose between
// high contrast, palette and full colour before painting, and pass the first case to the XP body
// by qualified name.
constexpr int kPaneGlyphExpand = 49;   // 7 x 8 double chevron down
constexpr int kPaneGlyphCollapse = 48; // 7 x 8 double chevron up
constexpr int kPaneGlyphMenu = 46;     // 7 x 12 chevrons over a down arrow
constexpr int kPaneGlyphArrow = 47;    // 5 x 3 down arrow

// Empty and inverted rectangles are turned away before the DC is asked; RectVisible then tests
// against the current clip region, so the answer depends on any PaneClip alive at the time.
bool IsPaneRectVisible(CDC& dc, const RECT& rc)
{
    return rc.right > rc.left && rc.bottom > rc.top && dc.RectVisible(&rc);
}

// At 8 bits per pixel or fewer the screen has at most 256 colours, and the callers replace
// gradients with flat fills. The depth is asked for anew on each call, not cached here.
bool IsPanePaletteDisplay()
{
    return GetThemeScreenBitsPerPixel() <= 8;
}

// Null and empty text count as the same. The char functions used on LPCTSTR strings in these
// helpers (strlen, strchr, strncpy) require a build in which TCHAR is char.
bool PaneHasText(LPCTSTR lpszText)
{
    return lpszText != nullptr && lpszText[0] != '\0';
}

// While alive, drawing on the DC is clipped to the rectangle as well; the
// caller's clip region comes back afterwards.
class PaneClip
{
public:
    // SaveDC keeps the whole DC state, not just the clip, so fonts, colours or modes changed on
    // the DC during this object's life are undone too. IntersectClipRect can only shrink the
    // region, which keeps the caller's own clip in force.
    PaneClip(CDC& dc, const RECT& rc) : m_hDC(dc.GetSafeHdc()), m_nSaved(::SaveDC(m_hDC))
    {
        ::IntersectClipRect(m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    ~PaneClip()
    {
        // SaveDC answers 0 on failure, and then there is no level to go back to. Naming the saved
        // level also drops any states that were pushed later and left on the stack.
        if (m_nSaved != 0)
            ::RestoreDC(m_hDC, m_nSaved);
    }
    // A copy would restore the same saved level a second time, so copying is ruled out.
    PaneClip(const PaneClip&) = delete;
    PaneClip& operator=(const PaneClip&) = delete;

private:
    // Has to stay declared before m_nSaved: members are initialised in declaration order, and
    // SaveDC reads this handle.
    HDC m_hDC;
    int m_nSaved;
};

// The system's icon-title font with another face (unless lpszFace is empty)
// and weight (unless nWeight is negative) and, when nHeight is not 0, a
// height and width 0.
void CreatePaneFont(CFont& font, LPCTSTR lpszFace, LONG nWeight, LONG nHeight = 0)
{
    LOGFONT lf = {};
    // If the system setting can't be read, the stock GUI font supplies the starting values, so the
    // fields left alone below still describe a usable font.
    if (!::SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (lpszFace != nullptr && lpszFace[0] != '\0')
    {
        // strncpy adds no terminator when the name fills the count, so the last element is set by
        // hand; longer face names are cut to LF_FACESIZE - 1 characters.
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    if (nWeight >= 0)
        lf.lfWeight = nWeight;
    if (nHeight != 0)
    {
        // A positive lfHeight asks for a cell height and a negative one for a character height, so
        // the sign passed in matters. Width 0 lets the font mapper choose a width to suit the new
        // height instead of keeping the one of the system font.
        lf.lfHeight = nHeight;
        lf.lfWidth = 0;
    }
    // The CFont owns the GDI font and deletes it when it goes out of scope, so callers must select
    // their old font back before that.
    font.CreateFontIndirect(&lf);
}

// The theme's item text in bold Arial of the given colour; the DC's font and
// text colour are given back.
void PaintBoldPaneItemText(CExtPaintManager& pm, CDC& dc, const RECT& rc, LPCTSTR lpszText, COLORREF clrText)
{
    CFont font;
    CreatePaneFont(font, "Arial", FW_BOLD);
    const HDC hDC = dc.GetSafeHdc();
    // The local font must be out of the DC again before this function returns, because its
    // destructor deletes it. PaintPaneItemText relies on the font and colour selected here and
    // sets neither.
    const HGDIOBJ hOldFont = ::SelectObject(hDC, font.GetSafeHandle());
    const COLORREF clrOld = ::SetTextColor(hDC, clrText);
    pm.PaintPaneItemText(dc, rc, lpszText);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

// The text in the DC's font and colour: measured with nFormat | DT_CALCRECT
// from the rectangle's left edge plus nIndent, centred vertically, clipped to
// the rectangle and drawn with nFormat | nDrawExtra.
void PaintPaneTextBox(CDC& dc, const RECT& rc, LPCTSTR lpszText, UINT nFormat, int nIndent, UINT nDrawExtra)
{
    if (!PaneHasText(lpszText))
        return;
    const HDC hDC = dc.GetSafeHdc();
    // The flag goes into nFormat itself, so measuring and drawing expand tabs alike; with
    // different flags the measured width would not fit the drawn text.
    if (std::strchr(lpszText, '\t') != nullptr)
        nFormat |= DT_EXPANDTABS;
    const int nLength = static_cast<int>(std::strlen(lpszText));
    CRect rcMeasure(rc.left + nIndent, rc.top, rc.right, rc.bottom);
    // nDrawExtra is left out of the measurement. A caller that wants the ellipsis only at drawing
    // time thus gets the full extent here, and the cut to the rectangle below decides whether the
    // text must be shortened.
    ExtDrawText(hDC, lpszText, nLength, &rcMeasure, nFormat | DT_CALCRECT);
    CRect rcText(rc.left + nIndent, 0, rc.left + nIndent + rcMeasure.Width(), 0);
    // In a rectangle 40 high, text 16 high starts (40 - 16) / 2 = 12 below the top. Text 32 high
    // in a rectangle of 20 would start 6 above it.
    rcText.top = rc.top + ((rc.bottom - rc.top) - rcMeasure.Height()) / 2;
    rcText.bottom = rcText.top + rcMeasure.Height();
    // Cuts overhanging text to the rectangle on all sides. Text taller than the rectangle
    // therefore starts at its top edge and loses its end, and text that is too wide gets a right
    // edge at which DT_END_ELLIPSIS can take effect.
    rcText.IntersectRect(&rcText, &rc);
    if (rcText.IsRectEmpty())
        return;
    // With an opaque background mode the text would lay boxes of the DC's background colour over
    // the fill painted before it.
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    ExtDrawText(hDC, lpszText, nLength, &rcText, nFormat | nDrawExtra);
    ::SetBkMode(hDC, nOldMode);
}

// A glyph of the table centred in the rectangle, in one colour.
void PaintPaneGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rc, int nGlyph, COLORREF clr)
{
    // Entry 0 is fixed at 0 and entry 1 carries the wanted colour. nGlyph must be a valid index
    // into g_pGlyphTable with a non-null entry.
    const COLORREF arrColors[2] = {0, clr};
    pm.PaintGlyphCentered(&dc, rc, *g_pGlyphTable[nGlyph], arrColors);
}

// The expand (or, expanded, collapse) chevron of a group header, its box
// ending 6 pixels left of the rectangle's right edge.
void PaintPaneGroupGlyph(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bExpanded, COLORREF clr)
{
    const int nGlyph = bExpanded ? kPaneGlyphCollapse : kPaneGlyphExpand;
    CRect rcGlyph(rc);
    rcGlyph.right -= 6;
    // The box is the glyph's width plus 2. For a glyph 7 wide and a header ending at 200 it runs
    // from 185 to 194, and the glyph is centred within it.
    rcGlyph.left = rcGlyph.right - (g_pGlyphTable[nGlyph]->GetSize().cx + 2);
    // In a very narrow header the box begins left of the rectangle, so the glyph is clipped to the
    // header and not just to its box.
    PaneClip clip(dc, rc);
    PaintPaneGlyph(pm, dc, rcGlyph, nGlyph, clr);
}

// Takes edges, not sizes, and skips strips without area. It doesn't clip: a strip such as top + 1
// to top + 2 lies outside a rectangle one pixel high, so callers that use one need a PaneClip.
void FillPaneRect(CDC& dc, int nLeft, int nTop, int nRight, int nBottom, COLORREF clr)
{
    if (nRight > nLeft && nBottom > nTop)
        dc.FillSolidRect(nLeft, nTop, nRight - nLeft, nBottom - nTop, clr);
}

// Two stacked vertical gradients: the top 2/5 from arrColors[0] to [1], the
// rest from [2] to [3].
void FillPaneItemGradient(CDC& dc, const RECT& rc, const COLORREF* arrColors)
{
    CRect rcTop(rc), rcBottom(rc);
    // Integer division rounds the upper band down: a height of 25 splits into 10 and 15, and a
    // height of 2 gives 0 and 2. Such an empty band is skipped, and the lower one starts where the
    // upper ends, so no row is left out. arrColors must hold four entries.
    rcTop.bottom = rc.top + (rc.bottom - rc.top) * 2 / 5;
    rcBottom.top = rcTop.bottom;
    if (!rcTop.IsRectEmpty())
        FillGradientRect(&dc, rcTop, arrColors[1], arrColors[0], true);
    if (!rcBottom.IsRectEmpty())
        FillGradientRect(&dc, rcBottom, arrColors[3], arrColors[2], true);
}

} // namespace

// ---- base class --------------------------------------------------------------------------

void CExtPaintManager::PaintPaneBackground(CDC& dc, const RECT& rc, CObject*)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    dc.FillSolidRect(&rc, GetColor(COLOR_WINDOW, this));
}

void CExtPaintManager::PaintPaneBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Shadow goes on the left and top edges and the window colour on the right and bottom ones,
    // which makes the pane look sunken.
    dc.Draw3dRect(&rc, GetColor(COLOR_3DSHADOW, this), GetColor(COLOR_WINDOW, this));
}

void CExtPaintManager::PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder,
                                     bool bSelected, bool bPressed, bool bHover)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    CRect r(rc);
    if (bBorder)
    {
        // A bordered item leaves one pixel at the left, right and bottom unpainted. The top row
        // stays in the area, because the dark line below is drawn there.
        r.left += 1;
        r.right -= 1;
        r.bottom -= 1;
    }
    const bool bActive = bHover || bPressed || bSelected;
    if (!r.IsRectEmpty())
    {
        dc.FillSolidRect(&r, GetColor(bActive ? COLOR_3DSHADOW : COLOR_3DFACE, this));
        if (bBorder)
            FillPaneRect(dc, r.left, r.top, r.right, r.top + 1, GetColor(COLOR_3DDKSHADOW, this));
        if (bActive)
        {
            const COLORREF clrWindow = GetColor(COLOR_WINDOW, this), clrDark = GetColor(COLOR_3DDKSHADOW, this);
            // Hover alone gives a raised edge, light at the top left. Pressed or selected gives a
            // sunken one, with or without hover. The edge is drawn after the dark top line and so
            // replaces it on active items.
            if (bHover && !bPressed && !bSelected)
                dc.Draw3dRect(&r, clrWindow, clrDark);
            else
                dc.Draw3dRect(&r, clrDark, clrWindow);
        }
    }
    // The content gets the full rectangle, not the reduced one, so icon and text don't move by a
    // pixel with the border. COLORREF(-1) leaves the text colour to the caption step.
    PaintPaneItemContent(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover, true, COLORREF(-1));
}

void CExtPaintManager::PaintPaneItemContent(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder,
                                            bool bSelected, bool bPressed, bool bHover, bool bLightOnActive,
                                            COLORREF clrText)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    CSize sizeIcon(0, 0);
    if (pIcon != nullptr && !pIcon->IsEmpty())
        sizeIcon = pIcon->GetSize();
    // The icon column is one and a half times the icon's width: an icon 32 wide gets 48 and sits 8
    // from the left. Without an icon it is 0, and the caption takes the whole width.
    const int nIconArea = sizeIcon.cx + sizeIcon.cx / 2;
    // bBorder also selects the layout: a caption is drawn only for bordered items. If the icon
    // column uses up the width, the caption's rectangle is empty and the caption step returns
    // without drawing.
    if (bBorder && PaneHasText(lpszText))
    {
        CRect rcCaption(rc);
        rcCaption.left += nIconArea;
        PaintPaneItemCaption(dc, rcCaption, lpszText, bSelected, bPressed, bHover, bLightOnActive, clrText);
    }
    // Size is tested as well as emptiness, since an icon that reports content but no extent has
    // nothing to place.
    if (pIcon == nullptr || pIcon->IsEmpty() || sizeIcon.cx <= 0 || sizeIcon.cy <= 0)
        return;
    // Without a border the icon is centred over the full width; with one it keeps to its column,
    // even when there is no text beside it.
    const int nAreaLeft = rc.left, nAreaWidth = bBorder ? nIconArea : (rc.right - rc.left);
    CRect rcIcon;
    rcIcon.left = nAreaLeft + (nAreaWidth - sizeIcon.cx) / 2;
    rcIcon.top = rc.top + ((rc.bottom - rc.top) - sizeIcon.cy) / 2;
    rcIcon.right = rcIcon.left + sizeIcon.cx;
    rcIcon.bottom = rcIcon.top + sizeIcon.cy;
    // An icon larger than the item gets a negative offset from the centring above and would spill
    // over its neighbours.
    PaneClip clip(dc, rc);
    PaintIcon(dc, true, pIcon, rcIcon, bPressed, true, bHover, 4, false, nullptr, nullptr, nullptr, COLORREF(-1));
}

void CExtPaintManager::PaintPaneItemText(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Wraps to the rectangle's width and draws in the font and colour that the DC already holds,
    // so it is meant to be called through the caption step. The ellipsis flag plays no part in the
    // measured height.
    PaintPaneTextBox(dc, rc, lpszText, DT_WORDBREAK, 0, DT_END_ELLIPSIS);
}

void CExtPaintManager::PaintPaneItemCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bSelected, bool bPressed,
                                            bool bHover, bool bLightOnActive, COLORREF clrText)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // COLORREF(-1) means that the theme chooses; it can't clash with an RGB value, whose high byte
    // is 0. The light colour needs hover together with pressed or selected, and bLightOnActive: a
    // selected item without hover keeps the button text colour.
    if (clrText == COLORREF(-1))
        clrText = GetColor(((bPressed || bSelected) && bHover && bLightOnActive) ? COLOR_WINDOW : COLOR_BTNTEXT, this);
    PaintBoldPaneItemText(*this, dc, rc, lpszText, clrText);
}

void CExtPaintManager::PaintPaneHeaderText(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (!PaneHasText(lpszText) || !IsPaneRectVisible(dc, rc))
        return;
    CFont font;
    // The positive 20 is a cell height in logical units, so the header text doesn't follow the
    // size of the system's icon-title font.
    CreatePaneFont(font, "Arial", FW_BOLD, 20);
    const HDC hDC = dc.GetSafeHdc();
    const HGDIOBJ hOldFont = ::SelectObject(hDC, font.GetSafeHandle());
    const COLORREF clrOld = ::SetTextColor(hDC, GetColor(1031, this));
    // DT_NOPREFIX shows an ampersand as it stands, while item and group text leave prefix handling
    // on. Here the ellipsis flag applies to the measurement too.
    PaintPaneTextBox(dc, rc, lpszText, DT_END_ELLIPSIS | DT_NOPREFIX, 4, 0);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

void CExtPaintManager::PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    dc.FillSolidRect(&rc, GetColor(COLOR_3DSHADOW, this));
    PaintPaneHeaderText(dc, rc, lpszText);
}

void CExtPaintManager::PaintPaneGroupText(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Without DT_SINGLELINE or DT_WORDBREAK, line breaks in the text are kept but long lines are
    // not wrapped; they are shortened at the rectangle's right edge. The text starts 7 pixels in.
    PaintPaneTextBox(dc, rc, lpszText, 0, 7, DT_END_ELLIPSIS);
}

void CExtPaintManager::PaintPaneGroupCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (!PaneHasText(lpszText) || !IsPaneRectVisible(dc, rc))
        return;
    CFont font;
    // A null face and a negative weight leave the system's icon-title font unchanged.
    CreatePaneFont(font, nullptr, -1);
    const HDC hDC = dc.GetSafeHdc();
    const HGDIOBJ hOldFont = ::SelectObject(hDC, font.GetSafeHandle());
    const COLORREF clrOld = ::SetTextColor(hDC, GetColor(COLOR_WINDOWTEXT, this));
    PaintPaneGroupText(dc, rc, lpszText);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

void CExtPaintManager::PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool, bool, bool bShowGlyph,
                                            bool bExpanded, bool)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The unnamed parameters have no effect in this body: there are no alternate colours and no
    // optional top line. The bottom line has to follow the fill, which covers the same row.
    dc.FillSolidRect(&rc, GetColor(COLOR_3DFACE, this));
    FillPaneRect(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, GetColor(COLOR_3DSHADOW, this));
    if (bShowGlyph)
        PaintPaneGroupGlyph(*this, dc, rc, bExpanded, GetColor(COLOR_3DDKSHADOW, this));
    PaintPaneGroupCaption(dc, rc, lpszText);
}

void CExtPaintManager::PaintPaneMenuGlyph(CDC& dc, const RECT& rc)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    PaneClip clip(dc, rc);
    PaintPaneGlyph(*this, dc, rc, kPaneGlyphMenu, GetColor(COLOR_BTNTEXT, this));
}

void CExtPaintManager::PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The light line in the second row falls below a splitter that is one pixel high, and the clip
    // keeps it inside.
    PaneClip clip(dc, rc);
    dc.FillSolidRect(&rc, GetColor(1000, this));
    FillPaneRect(dc, rc.left, rc.top, rc.right, rc.top + 1, GetColor(COLOR_3DSHADOW, this));
    const COLORREF clrWindow = GetColor(COLOR_WINDOW, this);
    FillPaneRect(dc, rc.left, rc.top + 1, rc.right, rc.top + 2, clrWindow);
    // The left column starts in the second row, so the shadow line keeps the whole top row, corner
    // included.
    FillPaneRect(dc, rc.left, rc.top + 1, rc.left + 1, rc.bottom, clrWindow);
    if (bGrip)
        PaintPaneSplitterGrip(dc, rc, 0);
}

void CExtPaintManager::PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Draws nine dots here; the Office 2007 body draws five.
    PaintGripDots(dc, rc, GetColor(COLOR_3DDKSHADOW, this), GetColor(COLOR_WINDOW, this), nOffsetY, 9);
}

// A centred band of nCount dots, four pixels apart, each a 2 x 2 square over
// its shadow one pixel down and right; squares are clipped to the rectangle.
void CExtPaintManager::PaintGripDots(CDC& dc, const RECT& rc, COLORREF clrDot, COLORREF clrShadow, int nOffsetY,
                                     int nCount)
{
    if (nCount <= 0 || !IsPaneRectVisible(dc, rc))
        return;
    CRect rcBand(rc);
    // Nine dots take 36 pixels: in a width of 100 the band starts 32 in. In a width of 20 the
    // result is -8, so the band overhangs both sides and the outer dots are cut off or dropped.
    const int nDx = (rcBand.Width() - 4 * nCount) / 2;
    // A dot with its shadow covers three rows. In a height of 10 this gives 3 + 1 = 4, so the rows
    // 4 to 6 below the top are used, before nOffsetY is applied.
    const int nDy = (rcBand.Height() - 3) / 2 + 1;
    rcBand.left += nDx;
    rcBand.right -= nDx;
    rcBand.top += nDy;
    rcBand.bottom -= nDy;
    rcBand.OffsetRect(0, nOffsetY);
    auto fillClipped = [&](int x, int y, COLORREF clr) {
        CRect rcDot(x, y, x + 2, y + 2);
        if (rcDot.IntersectRect(&rcDot, &rc))
            dc.FillSolidRect(&rcDot, clr);
    };
    for (int i = 0; i < nCount; ++i)
    {
        const int x = rcBand.left + 4 * i, y = rcBand.top;
        // Shadow and dot share one pixel, so the dot must come second to stay whole.
        fillClipped(x + 1, y + 1, clrShadow);
        fillClipped(x, y, clrDot);
    }
}

// ---- XP ----------------------------------------------------------------------------------

void CExtPaintManagerXP::PaintPaneBorder(CDC& dc, const RECT& rc)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // One colour on all four sides, unlike the two-tone edge of the base body. FrameRect takes the
    // brush directly, so nothing is selected into the DC and the brush can go at the end of the
    // scope.
    CBrush brush;
    brush.CreateSolidBrush(GetColor(COLOR_3DSHADOW, this));
    ::FrameRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

// The XP and Office 2003 items: frame (with border), then normal items
// filled by fnFillNormal, active ones painted as a flat push button.
template <typename FillNormal>
static void PaintXpLinePaneItem(CExtPaintManager& pm, CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                bool bBorder, bool bSelected, bool bPressed, bool bHover, COLORREF clrBorder,
                                bool bLightOnActive, FillNormal&& fnFillNormal)
{
    CRect r(rc);
    if (bBorder)
    {
        CBrush brush;
        brush.CreateSolidBrush(clrBorder);
        ::FrameRect(dc.GetSafeHdc(), &r, static_cast<HBRUSH>(brush.GetSafeHandle()));
        // Keeps the fill off the frame. An item two pixels high or wide has nothing left inside
        // and is all frame.
        r.DeflateRect(1, 1);
    }
    if (!r.IsRectEmpty())
    {
        if (bHover || bPressed || bSelected)
        {
            // A selected item is passed as hovered and pressed as well, so it keeps its active
            // look when the mouse is elsewhere. The item's own text and icon are not part of this
            // data; PaintPaneItemContent adds them afterwards.
            CExtPaintManager::PushButtonPaintData data(nullptr, true, r, "", nullptr, true, bHover || bSelected,
                                                       bPressed || bSelected, false, true, true, false, bSelected, 0);
            // Limits the button to the area inside the frame, whatever the push button painter
            // draws at its edges.
            PaneClip clip(dc, r);
            pm.PaintPushButtonPart(dc, data);
        }
        else
            fnFillNormal(r);
    }
    pm.PaintPaneItemContent(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover, bLightOnActive,
                            COLORREF(-1));
}

void CExtPaintManagerXP::PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder,
                                       bool bSelected, bool bPressed, bool bHover)
{
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The fill callback runs only for items that are not hovered, pressed or selected, and before
    // this call returns, so capturing by reference is enough.
    PaintXpLinePaneItem(
        *this, dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover, GetColor(COLOR_3DSHADOW, this), true,
        [&](const CRect& r) { dc.FillSolidRect(&r, GetColor(IsPanePaletteDisplay() ? 2001 : 1000, this)); });
}

// ---- Office 2003 line --------------------------------------------------------------------

void CExtPaintManagerOffice2003::PaintPaneBorder(CDC& dc, const RECT& rc)
{
    if (IsHighContrast())
    {
        // The qualified name binds the call to the XP body, so it can't lead back to this
        // override. That body makes its own visibility test, which is why the fallback comes
        // first.
        CExtPaintManagerXP::PaintPaneBorder(dc, rc);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    CBrush brush;
    brush.CreateSolidBrush(GetColor(3027, this));
    ::FrameRect(dc.GetSafeHdc(), &rc, static_cast<HBRUSH>(brush.GetSafeHandle()));
}

void CExtPaintManagerOffice2003::PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                               bool bBorder, bool bSelected, bool bPressed, bool bHover)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneItem(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Passing false for bLightOnActive keeps the base caption in the button text colour in every
    // state, where the XP item turns light when it is active under the mouse.
    PaintXpLinePaneItem(*this, dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover, GetColor(3027, this),
                        false, [&](const CRect& r) {
                            if (IsPanePaletteDisplay())
                                dc.FillSolidRect(&r, GetColor(2001, this));
                            else
                                FillGradientRect(&dc, r, GetColor(3036, this), GetColor(3035, this), true);
                        });
}

void CExtPaintManagerOffice2003::PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    const int nKind = GetVisualStyleKind();
    // The gradient is used for the kinds 1 to 6 only. Any other kind takes the flat header, as do
    // high contrast and palette displays.
    if (IsHighContrast() || IsPanePaletteDisplay() || nKind < 1 || nKind > 6)
    {
        CExtPaintManagerXP::PaintPaneHeader(dc, rc, lpszText);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    FillGradientRect(&dc, rc, GetColor(3029, this), GetColor(3028, this), true);
    PaintPaneHeaderText(dc, rc, lpszText);
}

void CExtPaintManagerOffice2003::PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bAlternateColors,
                                                      bool bIgnored, bool bShowGlyph, bool bExpanded, bool bTopLine)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneGroupHeader(dc, rc, lpszText, bAlternateColors, bIgnored, bShowGlyph, bExpanded,
                                                 bTopLine);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The palette case replaces only the gradient; the edge lines, glyph and caption that follow
    // are the same in both.
    if (IsPanePaletteDisplay())
        dc.FillSolidRect(&rc, GetColor(COLOR_3DSHADOW, this));
    else
        FillGradientRect(&dc, rc, GetColor(bAlternateColors ? 3033 : 3031, this),
                         GetColor(bAlternateColors ? 3032 : 3030, this), true);
    FillPaneRect(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, GetColor(3034, this));
    // This body doesn't consult bTopLine: the top line is drawn in any case, and in the same
    // colour for both colour sets. Coming last, it wins over the bottom line in a header one pixel
    // high.
    FillPaneRect(dc, rc.left, rc.top, rc.right, rc.top + 1, GetColor(3031, this));
    if (bShowGlyph)
        PaintPaneGroupGlyph(*this, dc, rc, bExpanded, GetColor(COLOR_3DDKSHADOW, this));
    PaintPaneGroupCaption(dc, rc, lpszText);
}

void CExtPaintManagerOffice2003::PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip)
{
    if (IsHighContrast() || IsPanePaletteDisplay())
    {
        CExtPaintManagerXP::PaintPaneSplitter(dc, rc, bGrip);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    FillGradientRect(&dc, rc, GetColor(3029, this), GetColor(3028, this), true);
    // The grip sits one pixel higher than in the base splitter, which passes 0.
    if (bGrip)
        PaintPaneSplitterGrip(dc, rc, -1);
}

// ---- Office 2007/2010 family -------------------------------------------------------------

void CExtPaintManagerOffice2007_Impl::PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon,
                                                    bool bBorder, bool bSelected, bool bPressed, bool bHover)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneItem(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover);
        return;
    }
    if (IsPanePaletteDisplay())
    {
        CExtPaintManagerOffice2003::PaintPaneItem(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The state is 0 normal, 1 hover, 2 pressed, 3 selected, 4 selected under the mouse. Selection
    // outranks pressing, and pressing outranks hover: pressed with hover gives 2, selected and
    // pressed without hover gives 3. It indexes the skin, padding and text colour arrays together,
    // so these must agree in order.
    int nState = 0;
    if (bSelected)
        nState = bHover ? 4 : 3;
    else if (bPressed)
        nState = 2;
    else if (bHover)
        nState = 1;
    const CExtBitmap& bmpSkin = bBorder ? m_arrBmpPaneItem2010[nState] : m_arrBmpPaneItemAlt2010[nState];
    COLORREF clrText = COLORREF(-1);
    // Whether a skin bitmap is present for this very state decides between the skin and the drawn
    // gradient, so one item could change its look between states if a set were only partly filled.
    if (!bmpSkin.IsEmpty())
    {
        const RECT& rcPadding = bBorder ? m_arrRcPaneItemPadding2010[nState] : m_arrRcPaneItemAltPadding2010[nState];
        PaneClip clip(dc, rc);
        bmpSkin.AlphaBlendSkinAll(dc.GetSafeHdc(), rc, rcPadding, CExtBitmap::SKIN_STRETCH, true, false);
        if (bBorder)
        {
            // Only the left and right columns are drawn here, over the skin and inside the clip;
            // the top and bottom rows stay as the skin leaves them.
            const COLORREF clrLine = GetColor(3027, this);
            FillPaneRect(dc, rc.left, rc.top, rc.left + 1, rc.bottom, clrLine);
            FillPaneRect(dc, rc.right - 1, rc.top, rc.right, rc.bottom, clrLine);
            clrText = m_arrClrPaneItemText2010[nState];
        }
    }
    else
    {
        CRect r(rc);
        if (bBorder)
        {
            CBrush brush;
            brush.CreateSolidBrush(GetColor(3027, this));
            ::FrameRect(dc.GetSafeHdc(), &r, static_cast<HBRUSH>(brush.GetSafeHandle()));
            r.DeflateRect(1, 1);
        }
        // Each choice must point at four colours, since FillPaneItemGradient reads that many. The
        // highlight array holds them in sets at 0, 4 and 8: hover or selected takes 0, pressed
        // alone 4, and pressed with either of the others 8.
        const COLORREF* arrColors = m_arrClrMenuGradient;
        if (bPressed && (bHover || bSelected))
            arrColors = &m_arrClrHighlightGradient[8];
        else if (bHover || bSelected)
            arrColors = &m_arrClrHighlightGradient[0];
        else if (bPressed)
            arrColors = &m_arrClrHighlightGradient[4];
        if (!r.IsRectEmpty())
            FillPaneItemGradient(dc, r, arrColors);
    }
    // clrText is still COLORREF(-1) unless a bordered item was painted from a skin, and then
    // PaintPaneItemCaption picks the menu colour.
    PaintPaneItemContent(dc, rc, lpszText, pIcon, bBorder, bSelected, bPressed, bHover, false, clrText);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneHeader(dc, rc, lpszText);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    FillPaneRect(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, GetColor(3027, this));
    // Leaves a white row at the top and a white column at the left, but reaches the right edge.
    // For a header of 200 by 30 the inner part is 1 to 200 across and 1 to 29 down, with the line
    // in row 29.
    const CRect rcInner(rc.left + 1, rc.top + 1, rc.right, rc.bottom - 1);
    if (!rcInner.IsRectEmpty())
    {
        // Palette displays are handled here instead of by a base body, so they keep the white
        // edges and the bottom line.
        if (IsPanePaletteDisplay())
            dc.FillSolidRect(&rcInner, GetColor(COLOR_3DSHADOW, this));
        else
            FillGradientRect(&dc, rcInner, GetColor(3029, this), GetColor(3028, this), true);
    }
    PaintPaneHeaderText(dc, rc, lpszText);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneItemCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bSelected,
                                                           bool bPressed, bool bHover, bool bLightOnActive,
                                                           COLORREF clrText)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneItemCaption(dc, rc, lpszText, bSelected, bPressed, bHover, bLightOnActive,
                                                 clrText);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    // Only pressed or selected changes the colour. Hover and bLightOnActive have no say outside
    // high contrast, and a colour given by the skin takes precedence.
    if (clrText == COLORREF(-1))
        clrText = m_arrClrMenu[(bPressed || bSelected) ? 4 : 5];
    PaintBoldPaneItemText(*this, dc, rc, lpszText, clrText);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneGroupCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneGroupCaption(dc, rc, lpszText);
        return;
    }
    if (!PaneHasText(lpszText) || !IsPaneRectVisible(dc, rc))
        return;
    CFont font;
    // With no face name set, null keeps the system's icon-title face. The weight is set either
    // way, so a bold system font doesn't show through.
    CreatePaneFont(font, m_strFontFaceName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strFontFaceName),
                   m_bPaneGroupCaptionBold ? FW_BOLD : FW_NORMAL);
    const HDC hDC = dc.GetSafeHdc();
    const HGDIOBJ hOldFont = ::SelectObject(hDC, font.GetSafeHandle());
    const COLORREF clrOld = ::SetTextColor(hDC, m_arrClrMenu[3]);
    PaintPaneGroupText(dc, rc, lpszText);
    ::SetTextColor(hDC, clrOld);
    ::SelectObject(hDC, hOldFont);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText,
                                                           bool bAlternateColors, bool bIgnored, bool bShowGlyph,
                                                           bool bExpanded, bool bTopLine)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneGroupHeader(dc, rc, lpszText, bAlternateColors, bIgnored, bShowGlyph, bExpanded,
                                                 bTopLine);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    dc.FillSolidRect(&rc, RGB(255, 255, 255));
    // Without the top line the first row stays white. The inner fill starts one row lower and ends
    // above the bottom line, so it covers neither.
    if (bTopLine)
        FillPaneRect(dc, rc.left, rc.top, rc.right, rc.top + 1, GetColor(3027, this));
    FillPaneRect(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, GetColor(3034, this));
    const CRect rcInner(rc.left + 1, rc.top + 1, rc.right, rc.bottom - 1);
    if (!rcInner.IsRectEmpty())
    {
        if (IsPanePaletteDisplay())
            dc.FillSolidRect(&rcInner, GetColor(COLOR_3DSHADOW, this));
        else
        {
            const COLORREF clrEdge = GetColor(bAlternateColors ? 3033 : 3031, this);
            const COLORREF clrMiddle = GetColor(bAlternateColors ? 3032 : 3030, this);
            CRect rcLeft(rcInner), rcRight(rcInner);
            // The two halves share one boundary, so an odd width leaves no gap: 199 splits into 99
            // and 100. At a width of 1 the left half is empty and is skipped.
            rcLeft.right = rcInner.left + rcInner.Width() / 2;
            rcRight.left = rcLeft.right;
            // Runs across, not down: edge to middle colour in the left half and back again in the
            // right, so both halves meet in the same colour.
            if (!rcLeft.IsRectEmpty())
                FillGradientRect(&dc, rcLeft, clrEdge, clrMiddle, false);
            if (!rcRight.IsRectEmpty())
                FillGradientRect(&dc, rcRight, clrMiddle, clrEdge, false);
        }
    }
    if (bShowGlyph)
        PaintPaneGroupGlyph(*this, dc, rc, bExpanded, GetColor(COLOR_3DDKSHADOW, this));
    PaintPaneGroupCaption(dc, rc, lpszText);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneMenuGlyph(CDC& dc, const RECT& rc)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneMenuGlyph(dc, rc);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    // The second arrow's rectangle reaches one pixel above the given one, so the clip is set from
    // the original rectangle and covers both arrows.
    PaneClip clip(dc, rc);
    // The window-coloured arrow is drawn first and the menu-coloured one over it a pixel higher,
    // which leaves a light lower edge. In the reverse order the light arrow would cover the dark
    // one.
    PaintPaneGlyph(*this, dc, rc, kPaneGlyphArrow, GetColor(COLOR_WINDOW, this));
    CRect rcHigher(rc);
    rcHigher.OffsetRect(0, -1);
    PaintPaneGlyph(*this, dc, rcHigher, kPaneGlyphArrow, m_arrClrMenu[6]);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneSplitter(dc, rc, bGrip);
        return;
    }
    if (IsPanePaletteDisplay())
    {
        // The Office 2003 body makes the same palette test and passes on to the XP body, so
        // palette displays end up with the flat splitter.
        CExtPaintManagerOffice2003::PaintPaneSplitter(dc, rc, bGrip);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    FillGradientRect(&dc, rc, m_arrClrMenu[1], m_arrClrMenu[0], true);
    // Must follow the gradient, which covers the top row as well.
    FillPaneRect(dc, rc.left, rc.top, rc.right, rc.top + 1, GetColor(3027, this));
    if (bGrip)
        PaintPaneSplitterGrip(dc, rc, 0);
}

void CExtPaintManagerOffice2007_Impl::PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintPaneSplitterGrip(dc, rc, nOffsetY);
        return;
    }
    if (!IsPaneRectVisible(dc, rc))
        return;
    PaintGripDots(dc, rc, m_arrClrMenu[2], GetColor(COLOR_WINDOW, this), nOffsetY, 5);
}

// ---- Office 2010 -------------------------------------------------------------------------

void CExtPaintManagerOffice2010_Impl::PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip)
{
    // The whole Office 2007 splitter comes first, with its own fallbacks and tests, and the bottom
    // line goes over its gradient.
    CExtPaintManagerOffice2007_Impl::PaintPaneSplitter(dc, rc, bGrip);
    // In high contrast and on palette displays the call above has painted one of the older
    // splitters, which gets no extra line.
    if (IsHighContrast() || IsPanePaletteDisplay() || !IsPaneRectVisible(dc, rc))
        return;
    FillPaneRect(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, GetColor(3027, this));
}

void CExtPaintManagerOffice2010_Impl::PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY)
{
    // Outside high contrast this draws nothing, so the splitter stays without dots even when bGrip
    // is true.
    if (IsHighContrast())
        CExtPaintManagerOffice2007_Impl::PaintPaneSplitterGrip(dc, rc, nOffsetY);
}
