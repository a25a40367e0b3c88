// The ribbon around its groups: the page body and its padding, the tab row
// (height, overlap, background, the page tabs), the minimized ribbon, the
// band below the ribbon that holds the quick-access bar, the quick-access
// bar in the frame caption, the margins of popup pages and of the glass, the
// corner regions of a frame whose caption the ribbon shares, and the caption
// text on glass (the skin engine first lays the quick-access bar's caption
// background under it, the native theme its sheen over the tab row).
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <climits>
#include <cstring>

using namespace ribbon_paint;

namespace {

// The top-level window of a window (walking up while it is a child).
HWND TopLevelOf(HWND hWnd)
{
    // The style is tested before the parent is asked for, because GetParent answers the owner for
    // a popup window and the walk must not leave the popup for it. A null handle skips the loop
    // and comes back as null.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) != 0)
    {
        HWND hParent = ::GetParent(hWnd);
        // A child without a parent ends the walk, so the answer is then that child itself and not
        // null.
        if (hParent == nullptr)
            break;
        hWnd = hParent;
    }
    return hWnd;
}

// The frame the object's window sits in is maximized.
bool IsFrameOfWindowMaximized(CObject* pObject)
{
    HWND hTop = TopLevelOf(WindowOf(pObject));
    // Without a window there is no frame to ask, and the answer is not maximized, which callers
    // treat like a normal frame.
    return hTop != nullptr && ::IsZoomed(hTop) != FALSE;
}

// A new region with the kept one's shape (the caller owns it).
HRGN CopyOfRegion(CRgn& rgnKept)
{
    // Nothing kept yet means no copy. KeptCornerRegion reaches this point only after a region was
    // attached.
    if (rgnKept.GetSafeHandle() == nullptr)
        return nullptr;
    // CombineRgn needs an existing region as its destination, so an empty one is made first and
    // its shape is then replaced.
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    // Only ERROR counts as a failure. An empty result (NULLREGION) is a valid shape and is passed
    // on. A failed copy is deleted here, since the caller gets no handle to free.
    if (hCopy != nullptr && ::CombineRgn(hCopy, static_cast<HRGN>(rgnKept.GetSafeHandle()), nullptr, RGN_COPY) == ERROR)
    {
        ::DeleteObject(hCopy);
        return nullptr;
    }
    return hCopy;
}

// Keeps, once, the image's rectangle less the pixels that are not of the
// key colour (the part of the frame the corner cuts away), and answers a
// copy of what is kept.
HRGN KeptCornerRegion(CRgn& rgnKept, const CExtBitmap& bmpCorner, bool bMirror, DWORD dwKey)
{
    // The image is turned into a region while nothing is kept; after that the call goes straight
    // to the copy. The failure paths leave rgnKept empty, so a later call tries again.
    if (rgnKept.GetSafeHandle() == nullptr)
    {
        if (bmpCorner.IsEmpty())
            return nullptr;
        HRGN hOpaque = bmpCorner.CreateRegionByColorKey(bMirror, dwKey, 0);
        if (hOpaque == nullptr)
            return nullptr;
        const CSize size = bmpCorner.GetSize();
        HRGN hCut = ::CreateRectRgn(0, 0, size.cx, size.cy);
        // The cut region serves as both source and destination, which CombineRgn allows: the full
        // image rectangle goes in and the rectangle less hOpaque comes out. hOpaque is freed next
        // on success and failure alike.
        const bool bMade = hCut != nullptr && ::CombineRgn(hCut, hCut, hOpaque, RGN_DIFF) != ERROR;
        ::DeleteObject(hOpaque);
        if (!bMade)
        {
            if (hCut != nullptr)
                ::DeleteObject(hCut);
            return nullptr;
        }
        // Attach hands the handle to the kept region, so it must not be deleted here. The caller
        // gets a copy instead and can free that without harming the kept one.
        rgnKept.Attach(hCut);
    }
    return CopyOfRegion(rgnKept);
}

// Desktop composition is supported and on.
bool IsCompositionOn()
{
    // The system test comes first, so the composition query is not made on a system older than
    // Vista.
    return g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_DWM.IsCompositionEnabled();
}

// The bar has a skinned frame whose caption is on glass.
bool IsBarCaptionOnGlass(CObject* pBar)
{
    // An object that is no ribbon bar answers false, so callers can pass an owner bar without
    // testing it first.
    CExtRibbonBarThemeServices* p = RibbonBar(pBar);
    return p != nullptr && p->IsFrameSkinActive() && p->IsFrameCaptionOnGlass();
}

// The tab item of a page tab: the item two pixels lower (a tab that is not
// selected two pixels shorter too), its text measured in its font.
void PaintPageTab(CExtPaintManager& pm, CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem, HFONT hFont,
                  LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex, COLORREF clrText,
                  COLORREF clrBk, COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited)
{
    // COLORREF(-1) stands for a colour the caller did not give. The text and the separator fall
    // back to the button text colour; the background, light and dark colours go on unchanged, even
    // when they are unset.
    if (clrText == COLORREF(-1))
        clrText = pm.GetColor(COLOR_BTNTEXT, pTabButton);
    if (clrSeparator == COLORREF(-1))
        clrSeparator = pm.GetColor(COLOR_BTNTEXT, pTabButton);
    // For an item from 0 to 22, a selected tab gets 2 to 22 and the others 2 to 20. The selected
    // tab thus reaches the bottom of the row while the others end above it.
    CRect rc(rcItem);
    rc.top += 2;
    if (!bSelected)
        rc.bottom -= 2;
    CRect rcText;
    // PaintTabItem takes the text's width and height as arguments, so they are measured first with
    // the same font it will draw in.
    MeasureTextRect(rcText, &dc, hFont, lpszText, DT_SINGLELINE);
    pm.PaintTabItem(dc, rcStrip, true, true, bSelected, true, false, false, false, rc, rcText.Width(), rcText.Height(),
                    hFont, lpszText, pIcon, pTabButton, nIndex, clrText, clrBk, clrLight, clrDark, clrSeparator,
                    bComposited);
}

// The glowing caption text is painted for a ribbon bar, when enabled, into
// a caption rectangle, with a text.
bool IsCaptionGlowTextWanted(CObject* pRibbonBar, bool bEnabled, const RECT& rcCaption, LPCTSTR lpszText)
{
    // The bar is tested here because PaintCaptionIconAndGlowText uses its services pointer without
    // a test. An empty string counts as no text, and then the icon is not painted either.
    return RibbonBar(pRibbonBar) != nullptr && bEnabled && !::IsRectEmpty(&rcCaption) && lpszText != nullptr &&
           *lpszText != '\0';
}

// The frame's caption icon at the left of the caption (mirrored in a
// right-to-left layout) and the text centred in the caption narrowed by 5
// on both sides, drawn through the top-level window's "WINDOW" visual style
// with a glow of 10 in the caption font: black when active, grey when not
// (white on a maximized frame before Windows 7).
void PaintCaptionIconAndGlowText(CExtPaintManager& pm, CDC& dc, bool bActive, const RECT& rcCaption, LPCTSTR lpszText,
                                 CObject* pRibbonBar)
{
    // The bar must be a ribbon bar: pBar is used below without a null test. The callers make sure
    // of it with IsCaptionGlowTextWanted.
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    HWND hTop = TopLevelOf(WindowOf(pRibbonBar));
    const bool bMaximized = hTop != nullptr && ::IsZoomed(hTop) != FALSE;
    const CRect rcArea(rcCaption);
    CExtCmdIcon* pIcon = pBar->IsFrameSkinActive() ? pBar->GetFrameCaptionIcon() : nullptr;
    if (pIcon != nullptr && !pIcon->IsEmpty())
    {
        const CSize size = pIcon->GetSize();
        // With a frame width of 8 the icon starts at 10 on a maximized frame and at 6 otherwise.
        // In a right-to-left layout the same distance is taken from the right edge: for a caption
        // ending at 500 and an icon 16 wide, 500 - 6 - 16 = 478.
        int x = ::GetSystemMetrics(SM_CXFRAME) + (bMaximized ? 2 : -2);
        if ((dc.GetLayout() & LAYOUT_RTL) != 0)
            x = rcArea.right - x - size.cx;
        // The icon is centred and then shifted by the frame's state. In a caption 30 high starting
        // at 0, an icon 16 high is centred at 7, which gives 10 on a normal frame and 5 on a
        // maximized one.
        const int y = rcArea.top + (rcArea.Height() - size.cy) / 2 + (bMaximized ? -2 : 3);
        pIcon->Paint(&pm, dc.GetSafeHdc(), x, y, size.cx, size.cy, CExtCmdIcon::STATE_NORMAL, 255);
    }
    CRect rcText(rcArea);
    rcText.DeflateRect(5, 0);
    // The active state picks black or grey, but the maximized case below replaces both, so before
    // Windows 7 a maximized frame shows the same white whether it is active or not.
    COLORREF clrText = bActive ? RGB(0, 0, 0) : RGB(96, 96, 96);
    if (bMaximized && !g_PaintManager.m_bOsWin7Plus)
        clrText = RGB(255, 255, 255);
    DcTextState state(dc);
    dc.SelectObject(&pm.m_FontCaption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    // The structure is zeroed and its size filled in as the theme API expects, and the flags name
    // the members that are to be read. DTT_COMPOSITED makes the text carry its alpha; plain GDI
    // text leaves the alpha at zero and would look see-through on glass.
    DTTOPTS options = {};
    options.dwSize = sizeof options;
    options.dwFlags = DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED;
    options.crText = clrText;
    options.iGlowSize = 10;
    // DT_NOPREFIX keeps an ampersand in a title as a character, and DT_END_ELLIPSIS shortens a
    // title that is wider than the narrowed caption.
    ExtDrawTextSz(dc.GetSafeHdc(), lpszText, &rcText,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, 0, hTop, L"WINDOW", 0, 0, 0,
                  &options);
}

// The rectangle that holds the bar's quick-access buttons (its shown top
// buttons that are quick-access buttons); empty for none.
CRect QuickAccessButtonsRect(CExtRibbonBarThemeServices* pBar)
{
    // The rectangle starts empty and stays so when no button qualifies.
    // GetQuickAccessCaptionImagesRight relies on that to tell that there is nothing to lay a
    // background under.
    CRect rcAll(0, 0, 0, 0);
    for (int i = 0; i < pBar->GetTopButtonCount(); ++i)
    {
        CObject* pButton = pBar->GetTopButtonAt(i);
        CExtBarButtonThemeServices* p = BarButton(pButton);
        // A negative quick-access index marks a top button that is not part of the quick-access
        // bar, such as one that merely shares the list.
        if (p == nullptr || !p->IsButtonShown() || pBar->GetQuickAccessButtonIndex(pButton) < 0)
            continue;
        CRect rc;
        p->GetRect(rc);
        // A shown button with an empty rectangle has no place yet and must not count towards the
        // union.
        if (rc.IsRectEmpty())
            continue;
        // The first usable rectangle is taken as it is and the later ones widen it: buttons at 30
        // to 52 and 52 to 74 give 30 to 74.
        if (rcAll.IsRectEmpty())
            rcAll = rc;
        else
            rcAll.UnionRect(&rcAll, &rc);
    }
    return rcAll;
}

} // namespace

// ---------------------------------------------------------------------------
// Base theme

void CExtPaintManager::PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return;
    // A page in a popup gets no body from this theme. An object without page services is not taken
    // for a popup page and is painted.
    CExtRibbonPageThemeServices* pPage = RibbonPage(pRibbonPage);
    if (pPage != nullptr && pPage->IsPageInPopup())
        return;
    CRect r(rc);
    // The body stays 2 pixels clear of the left and right edges and keeps its full height: 0 to
    // 800 becomes 2 to 798.
    r.DeflateRect(2, 0);
    FillGradientRect(&dc, r, GetColor(COLOR_BTNHIGHLIGHT, pRibbonPage, lParam),
                     GetColor(COLOR_BTNFACE, pRibbonPage, lParam), true, 256);
    // The frame comes after the gradient, which fills the same rectangle and would otherwise cover
    // it.
    dc.Draw3dRect(&r, GetColor(COLOR_BTNHIGHLIGHT, pRibbonPage, lParam),
                  GetColor(COLOR_BTNSHADOW, pRibbonPage, lParam));
}

void CExtPaintManager::GetRibbonPagePadding(RECT& rcPadding, CObject*, LPARAM)
{
    ::SetRect(&rcPadding, 3, 3, 3, 3);
}

// The height follows the ribbon font plus a scaled 10 pixels: a text height of 15 gives 25 without
// scaling. AdjustRibbonGlassMargins uses the same value, so the row and the glass over it stay in
// step.
int CExtPaintManager::GetRibbonTabRowHeight(CObject*, LPARAM)
{
    return FontTextHeight(m_FontRibbonA) + UiScale(10, 1);
}

int CExtPaintManager::GetRibbonTabRowOverlap(CObject*, LPARAM)
{
    return 0;
}

// The base look paints nothing behind the tabs; the skin engine fills this in for a tab row that
// belongs to the caption band.
void CExtPaintManager::PaintRibbonTabRowBackground(CDC&, const RECT&, const RECT&, const RECT&, CObject*, LPARAM) {}

void CExtPaintManager::PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem,
                                            HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton,
                                            int nIndex, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                            COLORREF clrDark, COLORREF clrSeparator)
{
    // The test uses the whole item, before PaintPageTab lowers it, so a tab is skipped only when
    // no part of its item needs painting.
    if (!dc.RectVisible(&rcItem))
        return;
    PaintPageTab(*this, dc, rcStrip, bSelected, rcItem, hFont, lpszText, pIcon, pTabButton, nIndex, clrText, clrBk,
                 clrLight, clrDark, clrSeparator, false);
}

int CExtPaintManager::GetRibbonMinimizedPageHeight(CObject*, LPARAM)
{
    return 0;
}

void CExtPaintManager::PaintRibbonMinimizedBottomLines(CDC&, CObject*, LPARAM) {}

int CExtPaintManager::GetRibbonQuickAccessBarBelowHeight(CObject*, LPARAM)
{
    return UiScale(24, 1);
}

int CExtPaintManager::GetRibbonQuickAccessBarBelowAlignment(CObject*, LPARAM)
{
    return 0;
}

void CExtPaintManager::PaintRibbonQuickAccessBarBelowBackground(CDC&, const RECT&, CObject*, LPARAM) {}

// The two starting positions are plain pixels and do not grow with the DPI, unlike the heights
// above, which go through UiScale.
int CExtPaintManager::GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM)
{
    return IsBarCaptionOnGlass(pRibbonBar) ? 24 : 20;
}

int CExtPaintManager::GetRibbonQuickAccessBarCaptionTop(bool bOnGlass, CObject*, LPARAM)
{
    return bOnGlass ? 1 : 0;
}

int CExtPaintManager::GetRibbonQuickAccessBarCaptionTail(bool, CObject*, LPARAM)
{
    return 0;
}

void CExtPaintManager::AdjustRibbonQuickAccessButtonRect(CObject*, RECT&, LPARAM) {}

void CExtPaintManager::GetRibbonPopupPageMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 2, 2, 2, 2);
}

bool CExtPaintManager::IsRibbonTabRowInCaptionBand()
{
    return false;
}

void CExtPaintManager::AdjustRibbonGlassMargins(CObject* pRibbonBar, MARGINS& margins, LPARAM lParam)
{
    // The height is added to what the caller already has, so the margins must be fresh for each
    // call. A top margin of 30 and a tab row of 25 give 55 in a theme such as Office 2010, whose
    // tab row lies in the caption band; in the others the margins stay as they came.
    if (IsRibbonTabRowInCaptionBand())
        margins.cyTopHeight += GetRibbonTabRowHeight(pRibbonBar, lParam);
}

HRGN CExtPaintManager::GetRibbonQuickAccessCornerRegion(CWnd*, LPARAM)
{
    return nullptr;
}

HRGN CExtPaintManager::GetRibbonQuickAccessCornerRegionEx(CWnd*, LPARAM)
{
    return nullptr;
}

void CExtPaintManager::PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool, bool bEnabled, const RECT& rcCaption,
                                                  LPCTSTR lpszText, CObject* pRibbonBar, LPARAM)
{
    // The test must come first: it rules out an object that is no ribbon bar, which the painting
    // below does not check.
    if (IsCaptionGlowTextWanted(pRibbonBar, bEnabled, rcCaption, lpszText))
        PaintCaptionIconAndGlowText(*this, dc, bActive, rcCaption, lpszText, pRibbonBar);
}

// ---------------------------------------------------------------------------
// XP line

void CExtPaintManagerXP::GetRibbonPopupPageMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

// ---------------------------------------------------------------------------
// Studio line

void CExtPaintManagerStudio2005::PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam)
{
    if (!dc.RectVisible(&rc))
        return;
    CExtRibbonPageThemeServices* pPage = RibbonPage(pRibbonPage);
    if (pPage != nullptr && pPage->IsPageInPopup())
        return;
    CRect r(rc);
    r.DeflateRect(2, 0);
    // The two colours are swapped against the base theme, so the gradient runs from the face
    // colour to the highlight.
    FillGradientRect(&dc, r, GetColor(COLOR_BTNFACE, pRibbonPage, lParam),
                     GetColor(COLOR_BTNHIGHLIGHT, pRibbonPage, lParam), true, 256);
    const COLORREF clrFrame = GetColor(COLOR_BTNSHADOW, pRibbonPage, lParam);
    // One shadow colour on all four sides gives a flat outline, where the base theme draws a
    // raised edge from highlight and shadow.
    dc.Draw3dRect(&r, clrFrame, clrFrame);
}

// ---------------------------------------------------------------------------
// Office 2007/2010 skin engine

void CExtPaintManagerOffice2007_Impl::PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                                LPARAM lParam)
{
    // High contrast must use system colours, so the skin images are left aside and the theme below
    // answers. The other skin engine methods here follow the same pattern.
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonPageBackground(dc, rc, pRibbonPage, lParam);
        return;
    }
    // Without the group image nothing is painted and no plainer body takes its place.
    if (m_bmpRibbonGroup.IsEmpty() || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    CRect rcDst(rc);
    // With a bottom padding above 1, the body grows one pixel downwards unless the ribbon font is
    // Segoe UI: 0 to 90 becomes 0 to 91. A missing font, or one that cannot be read, counts as
    // another font. A bottom padding of 1 or less leaves the rectangle alone for all fonts.
    LOGFONT lf = {};
    if (m_rcRibbonGroupPadding.bottom > 1 &&
        (m_FontRibbonA.GetSafeHandle() == nullptr || m_FontRibbonA.GetLogFont(&lf) == 0 ||
         std::strcmp(lf.lfFaceName, "Segoe UI") != 0))
        rcDst.bottom += 1;
    // The image is a vertical gradient between its sides: once its section
    // is made (by the first paint), the middle is blended one column wide
    // and copied across (the same pixels).
    const HBITMAP hSection = m_bmpRibbonGroup.GetCachedBitmap();
    // The result of the pixel scan is kept in the theme together with the section and the padding
    // it was made for. A new section or a changed padding makes it stale and starts another scan.
    UniformMiddleCheck& check = m_ribbonGroupMiddle;
    if (hSection != nullptr && (check.hSection != hSection || !::EqualRect(&check.rcPadding, &m_rcRibbonGroupPadding)))
    {
        // The section and padding are stored whatever the scan finds, so a negative result is
        // remembered too and the image is not scanned on each paint.
        check.hSection = hSection;
        check.rcPadding = m_rcRibbonGroupPadding;
        check.bUniform = HasUniformOpaqueMiddle(m_bmpRibbonGroup, m_rcRibbonGroupPadding);
    }
    // The quick way needs a section and a uniform middle, and it may still report failure. In each
    // of these cases the full stretch below paints the body, so no case leaves it blank.
    if (hSection != nullptr && check.bUniform &&
        AlphaBlendSkinByMiddleColumn(dc, m_bmpRibbonGroup, rcDst, m_rcRibbonGroupPadding))
        return;
    m_bmpRibbonGroup.AlphaBlendSkin(dc.GetSafeHdc(), rcDst, CRect(CPoint(0, 0), m_bmpRibbonGroup.GetSize()),
                                    m_rcRibbonGroupPadding, CExtBitmap::SKIN_STRETCH, true, false, 255);
}

void CExtPaintManagerOffice2007_Impl::GetRibbonPagePadding(RECT& rcPadding, CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetRibbonPagePadding(rcPadding, pRibbonPage, lParam);
        return;
    }
    rcPadding = m_rcRibbonPagePadding;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonTabRowOverlap(CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonTabRowOverlap(pRibbonBar, lParam);
    return m_nRibbonTabRowOverlap;
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow,
                                                                  const RECT&, CObject* pRibbonBar, LPARAM)
{
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    // A theme whose tab row lies outside the caption band paints nothing here. Past this test
    // there are two ways: the image on composited glass, or one flat colour.
    if (IsHighContrast() || pBar == nullptr || !IsRibbonTabRowInCaptionBand())
        return;
    if (!m_bmpRibbonTabRow2010.IsEmpty() && IsCompositionOn() && IsBarCaptionOnGlass(pRibbonBar))
    {
        // The image reaches up to the top of the client area, so it also covers the caption above
        // the tabs: a row starting at 30 in a client area starting at 0 is painted from 0.
        CRect rcDst(rcTabRow);
        rcDst.top = std::min(rcDst.top, rcClient.top);
        // The layout is switched to left-to-right so that a mirrored dc does not flip the image.
        // The earlier layout is put back right after, because the caller goes on drawing with the
        // same dc.
        const DWORD dwLayout = dc.SetLayout(0);
        DrawSkinCell(dc, m_bmpRibbonTabRow2010, rcDst, CRect(CPoint(0, 0), m_bmpRibbonTabRow2010.GetSize()),
                     m_rcRibbonTabRow2010Padding, true);
        dc.SetLayout(dwLayout);
        return;
    }
    if (m_arrClrRibbonPage2010[0] == COLORREF(-1) && m_arrClrRibbonPage2010[1] == COLORREF(-1))
        return;
    // The first colour is for an active caption and the second for an inactive one. When just one
    // of them is set, the other state is left unpainted.
    const COLORREF clr = pBar->IsFrameCaptionActive() ? m_arrClrRibbonPage2010[0] : m_arrClrRibbonPage2010[1];
    if (clr != COLORREF(-1) && dc.RectVisible(&rcTabRow))
        dc.FillSolidRect(&rcTabRow, clr);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected,
                                                           const RECT& rcItem, HFONT hFont, LPCTSTR lpszText,
                                                           CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex,
                                                           COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                                           COLORREF clrDark, COLORREF clrSeparator)
{
    CObject* pBar = OwnerBar(pTabButton);
    // Away from composited glass there is no alpha to keep, so the tab is painted straight into
    // the caller's dc by the theme below.
    if (IsHighContrast() || !IsCompositionOn() || !IsBarCaptionOnGlass(pBar))
    {
        CExtPaintManagerOffice2003::PaintRibbonTabButton(dc, rcStrip, bSelected, rcItem, hFont, lpszText, pIcon,
                                                         pTabButton, nIndex, clrText, clrBk, clrLight, clrDark,
                                                         clrSeparator);
        return;
    }
    if (!dc.RectVisible(&rcItem))
        return;
    // On glass: painted into a 32-bit surface over the item (its alpha kept
    // for the composition), the text as composited text of the desktop
    // window's "WINDOW" class, then written back.
    const CRect rcArea(rcItem);
    // A negative height makes the bitmap top-down, the row order that composited theme text needs,
    // and 32 bits leave room for the alpha.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = rcArea.Width();
    bmi.bmiHeader.biHeight = -rcArea.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HDC hMemDC = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hSurface =
        hMemDC != nullptr ? ::CreateDIBSection(hMemDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
    // When the memory dc or the bitmap cannot be made, the tab is still painted, directly into the
    // target and still as composited text. The dc may exist without the bitmap and is then freed
    // here.
    if (hSurface == nullptr)
    {
        if (hMemDC != nullptr)
            ::DeleteDC(hMemDC);
        PaintPageTab(*this, dc, rcStrip, bSelected, rcItem, hFont, lpszText, pIcon, pTabButton, nIndex, clrText, clrBk,
                     clrLight, clrDark, clrSeparator, true);
        return;
    }
    // The old bitmap is kept because the surface must be selected out again before it can be
    // deleted. What lies under the item is copied in first, so that partly transparent parts of
    // the tab blend with it. The shifted viewport lets the painting use the item's own
    // coordinates: with an item starting at x = 100, a point at 100 lands in column 0.
    HGDIOBJ hOld = ::SelectObject(hMemDC, hSurface);
    ::BitBlt(hMemDC, 0, 0, rcArea.Width(), rcArea.Height(), dc.GetSafeHdc(), rcArea.left, rcArea.top, SRCCOPY);
    ::SetViewportOrgEx(hMemDC, -rcArea.left, -rcArea.top, nullptr);
    CDC dcMem;
    dcMem.Attach(hMemDC);
    PaintPageTab(*this, dcMem, rcStrip, bSelected, rcItem, hFont, lpszText, pIcon, pTabButton, nIndex, clrText, clrBk,
                 clrLight, clrDark, clrSeparator, true);
    // The CDC only borrows the handle. Without the Detach its destructor would delete a dc that is
    // still needed to copy the surface back and is deleted by hand below. The origin then returns
    // to 0, so that copy reads from the surface's corner.
    dcMem.Detach();
    ::SetViewportOrgEx(hMemDC, 0, 0, nullptr);
    ::BitBlt(dc.GetSafeHdc(), rcArea.left, rcArea.top, rcArea.Width(), rcArea.Height(), hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteObject(hSurface);
    ::DeleteDC(hMemDC);
    g_PaintManager.CloseCachedTheme();
}

int CExtPaintManagerOffice2007_Impl::GetRibbonMinimizedPageHeight(CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonMinimizedPageHeight(pRibbonPage, lParam);
    return m_nRibbonMinimizedPageHeight;
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonMinimizedBottomLines(CDC& dc, CObject* pRibbonBar, LPARAM)
{
    // An unset first colour turns off both lines, even when the second colour is set.
    if (IsHighContrast() || m_arrClrRibbonMinimizedBottomLine[0] == COLORREF(-1))
        return;
    HWND hWnd = WindowOf(pRibbonBar);
    CRect rcClient;
    // The lines are placed by the bar's window and not by the dc, so a bar without a window gets
    // none.
    if (hWnd == nullptr || !::GetClientRect(hWnd, &rcClient))
        return;
    // The right and bottom edges of a rectangle are exclusive: in a client area 100 high this line
    // is row 99 and the one above it is row 98.
    const CRect rcLast(rcClient.left, rcClient.bottom - 1, rcClient.right, rcClient.bottom);
    if (dc.RectVisible(&rcLast))
        dc.FillSolidRect(&rcLast, m_arrClrRibbonMinimizedBottomLine[0]);
    if (m_arrClrRibbonMinimizedBottomLine[1] == COLORREF(-1))
        return;
    const CRect rcAbove(rcClient.left, rcClient.bottom - 2, rcClient.right, rcClient.bottom - 1);
    if (dc.RectVisible(&rcAbove))
        dc.FillSolidRect(&rcAbove, m_arrClrRibbonMinimizedBottomLine[1]);
}

int CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarBelowAlignment(CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessBarBelowAlignment(pRibbonPage, lParam);
    return m_nRibbonQatbBelowAlignment;
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonQuickAccessBarBelowBackground(CDC& dc, const RECT& rc,
                                                                               CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonQuickAccessBarBelowBackground(dc, rc, pRibbonPage, lParam);
        return;
    }
    DrawSkinCell(dc, m_bmpQatbBelowBkgnd, rc, CRect(CPoint(0, 0), m_bmpQatbBelowBkgnd.GetSize()),
                 m_rcQatbBelowBkgndPadding, true);
}

int CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessBarCaptionLeft(pRibbonBar, lParam);
    // The skin engine gives -1 in place of a position. The Office 2010 theme overrides this and
    // goes back to the base answer of 24 or 20.
    return -1;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarCaptionTop(bool bOnGlass, CObject* pRibbonBar,
                                                                       LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessBarCaptionTop(bOnGlass, pRibbonBar, lParam);
    return -1;
}

int CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarCaptionTail(bool bOnGlass, CObject* pRibbonBar,
                                                                        LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessBarCaptionTail(bOnGlass, pRibbonBar, lParam);
    // The tail is the stretch of background after the last button.
    // GetQuickAccessCaptionImagesRight adds it to the right end, so a change here moves the edge
    // of the painted images.
    return bOnGlass ? m_nQatbCaptionTailWidth : m_nQatbCaptionTail;
}

void CExtPaintManagerOffice2007_Impl::AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rc, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::AdjustRibbonQuickAccessButtonRect(pButton, rc, lParam);
        return;
    }
    // The button moves down only on composited glass, with the caption integration enabled and the
    // quick-access bar above the ribbon. It keeps its size: a button from 4 to 26 moves to 6 to
    // 28, or to 7 to 29 on a maximized frame.
    CObject* pBar = OwnerBar(pButton);
    CExtRibbonPageThemeServices* pPage = RibbonPage(pBar);
    if (!IsCompositionOn() || !IsRibbonCaptionIntegrationEnabled() || !IsBarCaptionOnGlass(pBar) || pPage == nullptr ||
        !pPage->IsQuickAccessAbove())
        return;
    ::OffsetRect(&rc, 0, IsFrameOfWindowMaximized(pBar) ? 3 : 2);
}

void CExtPaintManagerOffice2007_Impl::GetRibbonPopupPageMargins(RECT& rcMargins, CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::GetRibbonPopupPageMargins(rcMargins, pRibbonPage, lParam);
        return;
    }
    ::SetRect(&rcMargins, -1, 0, -1, -2);
}

HRGN CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessCornerRegion(CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessCornerRegion(pWnd, lParam);
    // A maximized frame has no corner to cut, so it gets no region. A missing window is not taken
    // for a maximized one and still gets the shape.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && pWnd->IsZoomed())
        return nullptr;
    // The caller receives a new handle on each successful call and owns it; the shape itself stays
    // in m_rgnRibbonFrame.
    return KeptCornerRegion(m_rgnRibbonFrame, m_bmpQatbCaptionCorner, false, 0x00FF00FF);
}

HRGN CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessCornerRegionEx(CWnd* pWnd, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2003::GetRibbonQuickAccessCornerRegionEx(pWnd, lParam);
    const bool bDialogFrame =
        pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && (pWnd->GetStyle() & WS_DLGFRAME) == WS_DLGFRAME;
    // The same corner image is read with another key colour and kept in a region of its own, so
    // the two shapes do not overwrite each other.
    return KeptCornerRegion(m_rgnRibbonFrameDialog, m_bmpQatbCaptionCorner, bDialogFrame, 0x0000FF00);
}

// ---------------------------------------------------------------------------
// Luna-Blue (Release 2 and 3, and the plain Blue alias)

int CExtPaintManagerOffice2007_R2_LunaBlue::GetRibbonQuickAccessBarBelowHeight(CObject* pRibbonPage, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::GetRibbonQuickAccessBarBelowHeight(pRibbonPage, lParam);
    return UiScale(26, 1);
}

void CExtPaintManagerOffice2007_Impl::PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool bIgnored, bool bEnabled,
                                                                 const RECT& rcCaption, LPCTSTR lpszText,
                                                                 CObject* pRibbonBar, LPARAM lParam)
{
    // Outside high contrast the work has a fixed order: the quick-access background first, then
    // the icon and text, which would otherwise be covered where they overlap.
    if (IsHighContrast())
    {
        CExtPaintManagerOffice2003::PaintRibbonCaptionGlowText(dc, bActive, bIgnored, bEnabled, rcCaption, lpszText,
                                                               pRibbonBar, lParam);
        return;
    }
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    if (pBar == nullptr)
        return;
    // The quick-access bar's background comes first, whether or not a text
    // follows (the skinned caption gives none: the frame's skin drew it),
    // while the bar stands above the ribbon, in the caption.
    const int xRight = GetQuickAccessCaptionImagesRight(pRibbonBar, lParam);
    // INT_MIN says there is no background to paint. It also covers a bar without usable buttons,
    // so the rectangle taken below is not empty.
    if (xRight != INT_MIN)
    {
        // The quick-access bar's background in two ends, centred on its
        // buttons: the left end from its curve before the first button to
        // the middle, the right end from there to its curve after the last
        // button and the bar's tail. Release 3 has ends of its own on glass.
        const CRect rcQat = QuickAccessButtonsRect(pBar);
        const bool bOnGlass = IsBarCaptionOnGlass(pRibbonBar);
        // Both Release 3 images must be present, or the ordinary pair is used, so the two ends
        // match. GetQuickAccessCaptionImagesRight makes the same choice, and the two must be
        // changed together.
        const bool bRelease3Ends = bOnGlass && !m_bmpQatbCaptionLeftR3.IsEmpty() && !m_bmpQatbCaptionRightR3.IsEmpty();
        const CExtBitmap& bmpLeft = bRelease3Ends ? m_bmpQatbCaptionLeftR3
                                    : bActive     ? m_bmpQatbCaptionLeftActive
                                                  : m_bmpQatbCaptionLeftInactive;
        const CExtBitmap& bmpRight = bRelease3Ends ? m_bmpQatbCaptionRightR3
                                     : bActive     ? m_bmpQatbCaptionRightActive
                                                   : m_bmpQatbCaptionRightInactive;
        // The ends meet at the middle with no gap. With buttons from 40 to 100, a left padding of
        // 12, a tail of 5 and a right padding of 14, the left end covers 28 to 70 and the right
        // end 70 to 119.
        const int xMiddle = rcQat.left + rcQat.Width() / 2;
        const int xLeft = rcQat.left - m_rcQatbCaptionLeftPadding.left;
        // The image keeps its own height and may stand out above and below the buttons: for
        // buttons 22 high starting at 4 and an image 26 high, y is 4 + (22 - 26) / 2 = 2, so it
        // covers 2 to 28.
        const auto centred = [&](const CExtBitmap& bmp, int x0, int x1) {
            const int cy = bmp.GetSize().cy;
            const int y = rcQat.top + (rcQat.Height() - cy) / 2;
            return CRect(x0, y, x1, y + cy);
        };
        DrawSkinCell(dc, bmpLeft, centred(bmpLeft, xLeft, xMiddle), CRect(CPoint(0, 0), bmpLeft.GetSize()),
                     m_rcQatbCaptionLeftPadding, true);
        DrawSkinCell(dc, bmpRight, centred(bmpRight, xMiddle, xRight), CRect(CPoint(0, 0), bmpRight.GetSize()),
                     m_rcQatbCaptionRightPadding, true);
    }
    // This test stands apart from the background above, so a caption without text still gets its
    // quick-access background.
    if (IsCaptionGlowTextWanted(pRibbonBar, bEnabled, rcCaption, lpszText))
        PaintCaptionIconAndGlowText(*this, dc, bActive, rcCaption, lpszText, pRibbonBar);
}

// Answers where the quick-access background ends on the right, or INT_MIN when none is painted.
// PaintRibbonCaptionGlowText takes both the decision and the edge from here.
int CExtPaintManagerOffice2007_Impl::GetQuickAccessCaptionImagesRight(CObject* pRibbonBar, LPARAM lParam)
{
    if (IsHighContrast())
        return INT_MIN;
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    // A height other than 0 below the ribbon means that the quick-access bar stands there, so the
    // caption holds no background for it.
    if (pBar == nullptr || pBar->GetQuickAccessBelowHeight() != 0)
        return INT_MIN;
    const CRect rcQat = QuickAccessButtonsRect(pBar);
    if (rcQat.IsRectEmpty())
        return INT_MIN;
    const bool bOnGlass = IsBarCaptionOnGlass(pRibbonBar);
    const bool bRelease3Ends = bOnGlass && !m_bmpQatbCaptionLeftR3.IsEmpty() && !m_bmpQatbCaptionRightR3.IsEmpty();
    // One right image, active or inactive, is enough to go on. This keeps the answer the same when
    // the caption changes between the two states.
    if (!bRelease3Ends && m_bmpQatbCaptionRightActive.IsEmpty() && m_bmpQatbCaptionRightInactive.IsEmpty())
        return INT_MIN;
    // For buttons ending at 100, a tail of 5 and a right padding of 14, the edge is 119.
    return rcQat.right + GetRibbonQuickAccessBarCaptionTail(bOnGlass, pRibbonBar, lParam) +
           m_rcQatbCaptionRightPadding.right;
}

// ---------------------------------------------------------------------------
// Native theme

void CExtPaintManagerNativeXP::PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool bIgnored, bool bEnabled,
                                                          const RECT& rcCaption, LPCTSTR lpszText, CObject* pRibbonBar,
                                                          LPARAM lParam)
{
    // This goes straight to the base theme, which paints the icon and the text without the sheen.
    if (IsHighContrast())
    {
        CExtPaintManager::PaintRibbonCaptionGlowText(dc, bActive, bIgnored, bEnabled, rcCaption, lpszText, pRibbonBar,
                                                     lParam);
        return;
    }
    // The test covers the sheen as well, so a caption without text gets neither. It also rules out
    // a null bar before pBar is used below.
    if (!IsCaptionGlowTextWanted(pRibbonBar, bEnabled, rcCaption, lpszText))
        return;
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    if (pBar->IsCaptionComposited() && !m_bmpNativeRibbonTabRowGlass.IsEmpty())
    {
        // The sheen stretched over the tab row (below the caption band,
        // across the bar; across the caption for a bar without window) with
        // a constant alpha of 96.
        CRect rcAcross(rcCaption);
        // GetClientRect replaces the caption rectangle, so the sheen is as wide as the bar and its
        // top is counted from the client area. Without a window the caption's own edges stay in
        // use.
        if (HWND hWnd = WindowOf(pRibbonBar))
            ::GetClientRect(hWnd, &rcAcross);
        int nExtra = 0;
        // With a top of 0, a caption band of 30 and a tab row of 25, the sheen covers 30 to 55.
        // The call needs nExtra as an argument, but its value is not used here.
        const int nTop = rcAcross.top + pBar->GetCaptionBandHeight(nExtra);
        const CRect rcTabRow(rcAcross.left, nTop, rcAcross.right, nTop + pBar->GetTabRowHeight());
        DrawSkinCell(dc, m_bmpNativeRibbonTabRowGlass, rcTabRow,
                     CRect(CPoint(0, 0), m_bmpNativeRibbonTabRowGlass.GetSize()), CRect(0, 0, 0, 0), true, 96);
    }
    // The icon and the text come last, so the sheen lies under them.
    PaintCaptionIconAndGlowText(*this, dc, bActive, rcCaption, lpszText, pRibbonBar);
}
