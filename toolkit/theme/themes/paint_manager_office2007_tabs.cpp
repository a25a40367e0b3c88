// Tab strips of the Office 2007/2010 family: items and the band under them
// from the skin images, tinted copies for custom colours, and the strip
// metrics of the family.
#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/core/paint_tabs.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <algorithm>

namespace {

// Paints the tab strips: the skinned item, the band under the items, the non-client area and the
// strip buttons. Each painter first asks IsHighContrast and, if so, hands over to a base class
// body and leaves. PaintTabItem resolves its owner, turns hover, press and selection into a part
// of a skin image, draws that part, has the shared painter add text and icon, and draws the
// separator last. Items and band pick their images by the same side index, 0 to 3. kNoColor marks
// a colour as not given; its high byte is set, so no RGB() value can equal it.
const COLORREF kNoColor = COLORREF(-1);
// PaintTabItem compares the running theme's name resource with this id to shorten the top
// separator for that one theme.
const UINT kObsidianR2NameId = IDS_EXT_PM_OFFICE2007_R2_OBSIDIAN;

// The orientation index of a strip side: 0 top, 1 bottom, 2 left, 3 right.
int TabSkinIndex(bool bTopLeft, bool bHorz)
{
    // The value indexes the per-side skin arrays, so it must stay within 0 to 3. The pairs differ
    // in the lowest bit alone, which lets PaintTabItem flip to the opposite side with an exclusive
    // or.
    return bHorz ? (bTopLeft ? 0 : 1) : (bTopLeft ? 2 : 3);
}

// Sets the layout of the device context left to right while it lives, when
// asked (composited text on glass is drawn that way).
class LayoutLeftToRight
{
public:
    // GDI_ERROR serves as "nothing to restore". It is stored when bActive is false and is also
    // what GetLayout returns on failure, so in both cases neither the constructor nor the
    // destructor touches the layout.
    LayoutLeftToRight(HDC hDC, bool bActive) : m_hDC(hDC), m_dwOld(bActive ? ::GetLayout(hDC) : GDI_ERROR)
    {
        if (m_dwOld != GDI_ERROR)
            ::SetLayout(hDC, 0);
    }
    // Puts the saved layout back at the end of the enclosing block, so the extent of that block
    // decides which drawing calls run left to right.
    ~LayoutLeftToRight()
    {
        if (m_dwOld != GDI_ERROR)
            ::SetLayout(m_hDC, m_dwOld);
    }
    // Copying is ruled out because two objects holding the same saved layout would each restore
    // it, the first of them too early.
    LayoutLeftToRight(const LayoutLeftToRight&) = delete;
    LayoutLeftToRight& operator=(const LayoutLeftToRight&) = delete;

private:
    // The device context is borrowed and must outlive this object, since the destructor still uses
    // it.
    HDC m_hDC;
    DWORD m_dwOld;
};

// A strip button of the dark themes: fixed glyph colours.
void PaintDarkTabButton(CExtPaintManager& pm, CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz,
                        bool bEnabled, bool bHover, bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                        bool bNoFrame, COLORREF clrEnabled)
{
    COLORREF clrGlyph = RGB(141, 141, 141);
    // Enabled glyphs take the caller's colour, except on a popup menu window, where they are
    // black. Disabled ones keep the grey set above, whatever the owner.
    if (bEnabled)
        clrGlyph = IsKindOfClassNamed(pOwner, ext_class_name::kPopupMenuWnd) ? RGB(0, 0, 0) : clrEnabled;
    COLORREF clrLight = pm.GetColor(COLOR_BTNHIGHLIGHT, pOwner, lParam);
    COLORREF clrDark = pm.GetColor(COLOR_3DDKSHADOW, pOwner, lParam);
    // Swapping the light and dark edge colours makes the frame of a pushed button look sunken
    // instead of raised.
    if (bPushed)
        std::swap(clrLight, clrDark);
    PaintStandardGlyph(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, clrGlyph, clrLight,
                       clrDark, bNoFrame);
}

} // namespace

// Recolours a copy, so the shared skin member stays as loaded for items without a custom colour.
// Returns false for an empty skin or when any step fails; bmpTinted may then be half processed and
// must not be drawn. The conversion to 32 bits comes before the colour steps, and the grayscale
// step, which brings in clrCustom, comes last.
bool CExtPaintManagerOffice2007_Impl::MakeTintedTabSkin(const CExtBitmap& bmpSkin, COLORREF clrCustom,
                                                        CExtBitmap& bmpTinted)
{
    if (bmpSkin.IsEmpty() || !bmpTinted.AssignFrom(bmpSkin) || !bmpTinted.ConvertTo32Bpp())
        return false;
    return bmpTinted.AdjustHLS(kNoColor, 0, 0.0, -0.5, -1.0) && bmpTinted.MakeGrayscale(clrCustom);
}

// Draws in a fixed order: skin part, then text and icon, then separator, each over the one before.
// The arguments clrLight, clrDark and clrSeparator matter in high contrast alone; otherwise the
// skin images replace them. clrText and clrBk count just for the owners tested further down.
void CExtPaintManagerOffice2007_Impl::PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz,
                                                   bool bSelected, bool bCenteredText, bool bGroupedMode,
                                                   bool bInGroupActive, bool bInvertedVerticalMode,
                                                   const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont,
                                                   LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner,
                                                   int nItemIndex, COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                                   COLORREF clrDark, COLORREF clrSeparator, bool bComposited)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabItem(dc, rcTabItemsArea, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                                         bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxItem, cyItem, hFont,
                                         lpszText, pIcon, pOwner, nItemIndex, clrText, clrBk, clrLight, clrDark,
                                         clrSeparator, bComposited);
        return;
    }
    const TabItemOwner owner = ResolveTabItemOwner(pOwner, nItemIndex, pIcon);
    // Two selection flags are kept. In grouped mode the shared painter is told the item is not
    // selected, while the local bSelected still picks the skin part and the text colour.
    bool bSelectedShared = bGroupedMode ? false : bSelected;
    bool bHover = false, bPressed = false;
    // A tab window reports hover and press as item indexes, so both are compared with nItemIndex;
    // a bar button reports them for itself. A disabled tab window item fails the first test and,
    // without a bar button, keeps both flags false.
    if (owner.pTabWnd != nullptr && owner.bEnabled)
    {
        bHover = owner.pTabWnd->GetTabHoverIndex() == nItemIndex;
        bPressed = owner.pTabWnd->GetTabPushedIndex() == nItemIndex;
    }
    else if (owner.pBarButton != nullptr)
    {
        bHover = owner.pBarButton->IsButtonHovered();
        bPressed = owner.pBarButton->IsButtonPressed();
    }
    COLORREF clrArgText = clrText, clrArgBk = clrBk;
    // A flashing caption swaps in its own colour pair and counts as selected for both flags, even
    // in grouped mode. This has to happen before the text colour and the skin part are chosen
    // below.
    if (owner.bFlashing)
    {
        clrArgText = owner.clrFlashText;
        clrArgBk = owner.clrFlashBack;
        bSelected = bSelectedShared = true;
    }

    // The text colour.
    COLORREF clrItemText = bComposited ? m_arrClrTabItemText2010[bSelected ? 1 : 0] : kNoColor;
    if (clrItemText == kNoColor)
    {
        // The ordinary choice asks GetControlTextColor first and then falls back to the theme's
        // table or the disabled colour. For an enabled, selected item outside composition the
        // result is replaced by entry 1, so hover does not alter the text of a selected tab.
        clrItemText = GetControlTextColor(dc, owner.bEnabled, false, bHover, bPressed, pOwner, nItemIndex);
        if (clrItemText == kNoColor)
            clrItemText = owner.bEnabled ? m_arrClrTabItemText[0] : GetColor(1017, pOwner, nItemIndex);
        if (bSelected && owner.bEnabled && !bComposited)
            clrItemText = m_arrClrTabItemText[1];
    }

    // The skin part of the state, and the side the skin faces.
    int nPart;
    // Entries 1 to 5 of the table stand for resting, hovered, pressed, selected, and selected with
    // hover. Press wins over hover: an unselected item that is both uses entry 3, and a selected
    // one goes back to entry 4. A negative part means that the state has no skin.
    if (bSelected)
        nPart = m_arrTabItemPartIndex[bHover && !bPressed ? 5 : 4];
    else
        nPart = m_arrTabItemPartIndex[bPressed ? 3 : bHover ? 2 : 1];
    int nSide = TabSkinIndex(bTopLeft, bHorz);
    // Grouped items use the skin of the opposite side: 0 becomes 1 and 1 becomes 0, 2 becomes 3
    // and 3 becomes 2. The changed index also selects the padding, the part size and the separator
    // below.
    if (bGroupedMode)
        nSide ^= 1;

    // Custom colours of flashing captions and of docked, auto-hide and MDI
    // strips.
    COLORREF clrCustomBk = kNoColor;
    // Without a background colour the custom text colour is ignored too, because both are taken
    // inside this one test. When they apply, the text colour overrides all choices made above.
    if (pOwner != nullptr && clrArgBk != kNoColor &&
        (owner.bFlashing || IsKindOfClassNamed(pOwner, ext_class_name::kDynTabWnd) ||
         IsKindOfClassNamed(pOwner, ext_class_name::kDynAutoHideArea) ||
         (owner.pTabWnd != nullptr && owner.pTabWnd->IsMdiTabStrip())))
    {
        clrCustomBk = clrArgBk;
        if (clrArgText != kNoColor)
            clrItemText = clrArgText;
    }

    // The selected page tab of a ribbon in its tab-highlight mode takes the
    // alternate skin, or the hover part of the usual one when there is none.
    CExtRibbonTabPageThemeServices* pRibbonTab = IsKindOfClassNamed(pOwner, ext_class_name::kRibbonButtonTabPage)
                                                     ? dynamic_cast<CExtRibbonTabPageThemeServices*>(pOwner)
                                                     : nullptr;
    // pSkin points at a member of this object and owns nothing. The alternate skin is read with
    // the part index, part size and padding of the usual one, so both images need the same cell
    // layout.
    const CExtBitmap* pSkin = &m_arrBmpTabItem[nSide];
    if (nPart >= 0 && pRibbonTab != nullptr && pRibbonTab->IsRibbonTabHighlighted())
    {
        if (!m_arrBmpTabItemAlt[nSide].IsEmpty())
            pSkin = &m_arrBmpTabItemAlt[nSide];
        else
            nPart = m_arrTabItemPartIndex[2];
    }

    const HDC hDC = dc.GetSafeHdc();
    const CExtBitmap& bmpSkin = *pSkin;
    // With a negative part or an empty image no item background is drawn here, but the text and
    // the separator still follow.
    if (nPart >= 0 && !bmpSkin.IsEmpty())
    {
        // The scope of this object ends before PaintTabItemCommon is called, so the shared painter
        // gets the device context in its original layout.
        const LayoutLeftToRight layout(hDC, bComposited);
        const SIZE& sizePart = m_arrSizeTabItem[nSide];
        CRect rcSrc(0, 0, sizePart.cx, sizePart.cy);
        // The parts are stacked from top to bottom. With parts 23 high, part 2 covers rows 46 to
        // 68 of the image.
        rcSrc.OffsetRect(0, sizePart.cy * nPart);
        CRect rcDst(rcEntireItem);
        if (bHorz)
            rcDst.right -= 1;
        else
            rcDst.bottom -= 1;
        if (clrCustomBk == kNoColor)
        {
            bmpSkin.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabItemPadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                                   false, 255);
        }
        else
        {
            // The tinted copy is built again on each paint of such an item and covers the whole
            // image, not just the part in use. If tinting fails, the item gets no background.
            CExtBitmap bmpTinted;
            if (MakeTintedTabSkin(bmpSkin, clrCustomBk, bmpTinted))
                bmpTinted.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabItemPadding[nSide], CExtBitmap::SKIN_STRETCH,
                                         true, false, 255);
        }
    }

    CRect rcContent(rcEntireItem);
    // Takes back the 3 pixels per side that AdjustTabItemSize adds to the item, 6 in each
    // direction. Change the two together, or the text loses room or gains a gap.
    rcContent.DeflateRect(3, 3);
    // The four kNoColor values stand where background, light, dark and separator colours would go,
    // as this method draws the background and the separator itself.
    PaintTabItemCommon(dc, rcTabItemsArea, bTopLeft, bHorz, bSelectedShared, owner.bEnabled, bCenteredText,
                       bGroupedMode, bInGroupActive, bInvertedVerticalMode, owner.bDrawIcon, rcContent, cxItem, cyItem,
                       hFont, lpszText, owner.bNoPrefix, pIcon, owner.pCloseIcon, owner.nCloseState, owner.rcClose,
                       clrItemText, kNoColor, kNoColor, kNoColor, kNoColor, !owner.bBarButton, pOwner, bComposited);

    // The separator at the far end of the item.
    const CExtBitmap& bmpLine = m_arrBmpTabAreaLine[nSide];
    // Drawn after the content so that the line stays on top. It needs a loaded line image but not
    // an item skin, so items without a part still get their separator.
    if (!bmpLine.IsEmpty())
    {
        const LayoutLeftToRight layout(hDC, bComposited);
        const CRect rcItem(rcEntireItem);
        const SIZE& sizeLine = m_arrSizeTabAreaLine[nSide];
        CRect rcDst;
        switch (nSide)
        {
        // Horizontal strips put the line at the right end, vertical ones at the bottom end. Each
        // case also leaves a pixel free at one edge across the strip: the bottom for 0, the top
        // for 1, the right for 2 and the left for 3. One theme leaves 3 pixels at the bottom in
        // case 0.
        case 0:
            rcDst.SetRect(rcItem.right - sizeLine.cx, rcItem.top, rcItem.right,
                          rcItem.bottom - (GetThemeNameResourceId() == kObsidianR2NameId ? 3 : 1));
            break;
        case 1:
            rcDst.SetRect(rcItem.right - sizeLine.cx, rcItem.top + 1, rcItem.right, rcItem.bottom);
            break;
        case 2:
            rcDst.SetRect(rcItem.left, rcItem.bottom - sizeLine.cy, rcItem.right - 1, rcItem.bottom);
            break;
        default:
            rcDst.SetRect(rcItem.left + 1, rcItem.bottom - sizeLine.cy, rcItem.right, rcItem.bottom);
            break;
        }
        const CRect rcSrc(0, 0, sizeLine.cx, sizeLine.cy);
        // A ribbon page tab supplies the opacity of its own separator; other owners get a fully
        // opaque line.
        const BYTE nAlpha = pRibbonTab != nullptr ? pRibbonTab->GetRibbonTabSeparatorAlpha() : BYTE(255);
        bmpLine.AlphaBlendSkin(hDC, rcDst, rcSrc, m_arrRcTabAreaLinePadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                               false, nAlpha);
    }
}

// Hover tracking is wanted because PaintTabItem has separate skin parts for hovered items. In high
// contrast those parts are not used.
bool CExtPaintManagerOffice2007_Impl::QueryTabWndHoverTracking(CObject*, LPARAM)
{
    return !IsHighContrast();
}

void CExtPaintManagerOffice2007_Impl::PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                         const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                         bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabClientArea(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                               bGroupedMode, pOwner, lParam);
        return;
    }
    // The docker background comes first because the band skin is blended over it. In grouped mode
    // the background is all that is drawn.
    CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, DYNAMIC_DOWNCAST(CWnd, pOwner), lParam);
    if (bGroupedMode)
        return;
    // The mask keeps the index within the four-entry skin arrays whatever other bits the
    // orientation carries.
    const int nSide = static_cast<int>(dwOrientation & 3);
    const CExtBitmap& bmpArea = m_arrBmpTabArea[nSide];
    if (bmpArea.IsEmpty())
        return;
    // The band under the items, as thick as the skin, reaching into the
    // items area by the overlap.
    const CRect rcAll(rcClient), rcItems(rcTabItemsArea);
    const CSize sizeSkin = bmpArea.GetSize();
    const int nOverlap = m_arrTabAreaItemsOverlap[nSide];
    CRect rcBand;
    switch (nSide)
    {
    // The band starts nOverlap pixels inside the items area and is cut to the skin's thickness.
    // With items ending at 30, an overlap of 1, a client bottom of 40 and a skin 4 high, it runs
    // from 29 to min(40, 33) = 33.
    case 0:
        rcBand.SetRect(rcAll.left, rcItems.bottom - nOverlap, rcAll.right, rcAll.bottom);
        rcBand.bottom = std::min(rcBand.bottom, rcBand.top + sizeSkin.cy);
        break;
    // Mirror image of case 0: the edge next to the items is fixed and the outer edge is pulled in.
    // With items starting at 10, an overlap of 1 and a skin 4 high, the band runs from max(0, 7) =
    // 7 to 11 in a client area starting at 0.
    case 1:
        rcBand.SetRect(rcAll.left, rcAll.top, rcAll.right, rcItems.top + nOverlap);
        rcBand.top = std::max(rcBand.top, rcBand.bottom - sizeSkin.cy);
        break;
    case 2:
        rcBand.SetRect(rcItems.right - nOverlap, rcAll.top, rcAll.right, rcAll.bottom);
        rcBand.right = std::min(rcBand.right, rcBand.left + sizeSkin.cx);
        break;
    default:
        rcBand.SetRect(rcAll.left, rcAll.top, rcItems.left + nOverlap, rcAll.bottom);
        rcBand.left = std::max(rcBand.left, rcBand.right - sizeSkin.cx);
        break;
    }
    // A client area too small to leave room beside the items gives an empty or reversed rectangle,
    // and nothing is blended.
    if (rcBand.IsRectEmpty())
        return;
    const CRect rcSrc(0, 0, sizeSkin.cx, sizeSkin.cy);
    bmpArea.AlphaBlendSkin(dc.GetSafeHdc(), rcBand, rcSrc, m_arrRcTabAreaPadding[nSide], CExtBitmap::SKIN_STRETCH, true,
                           false, 255);
}

// Outside high contrast this draws the docker background alone, and just for an owner that is a
// window and offers the tab window services. For any other owner nothing is painted.
void CExtPaintManagerOffice2007_Impl::PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                                              const RECT& rcTabNearBorderArea, DWORD dwOrientation,
                                                              bool bGroupedMode, CObject* pOwner, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManager::PaintTabClientAreaPlain(dc, rcClient, rcTabItemsArea, rcTabNearBorderArea, dwOrientation,
                                                  bGroupedMode, pOwner, lParam);
        return;
    }
    CWnd* pWnd = DYNAMIC_DOWNCAST(CWnd, pOwner);
    if (TabWndServicesOf(pOwner) != nullptr && pWnd != nullptr)
        CExtPaintManagerOffice2003::PaintDockerBackground(true, &dc, pWnd, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
        return;
    }
    // Strips other than notebook strips get a flat fill over the whole rectangle. Notebook strips,
    // and owners without the services, go to the base class.
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    if (pServices != nullptr && !pServices->IsNotebookTabStrip())
        dc.FillSolidRect(&rcWnd, GetColor(3001, pTabWnd, lParam));
    else
        CExtPaintManager::PaintTabNcAreaRect(dc, rcWnd, pTabWnd, lParam);
}

// Makes room for the skin's border; PaintTabItem removes the same 3 pixels per side before it lays
// out the content. High contrast leaves the size alone because the classic body there does no such
// deflating in this class.
void CExtPaintManagerOffice2007_Impl::AdjustTabItemSize(CObject*, const void*, bool, SIZE& sizeItem)
{
    if (IsHighContrast())
        return;
    sizeItem.cx += 6;
    sizeItem.cy += 6;
}

// True means that nGap was set, here to 0 so that the tabs touch. On false nGap is left untouched.
// An owner without the services still gets the zero gap.
bool CExtPaintManagerOffice2007_R1::QueryTabbedBarTabGap(int& nGap, bool, CObject* pTabWnd)
{
    CExtTabWndThemeServices* pServices = TabWndServicesOf(pTabWnd);
    if (IsHighContrast() || (pServices != nullptr && pServices->IsNotebookTabStrip()))
        return false;
    nGap = 0;
    return true;
}

// Uses white glyphs for enabled buttons. Apart from that colour it matches the button painter of
// the black 2010 theme, and both share PaintDarkTabButton.
void CExtPaintManagerOffice2007_R2_Obsidian::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft,
                                                            bool bHorz, bool bEnabled, bool bHover, bool bPushed,
                                                            bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                                            bool bNoFrame)
{
    if (IsHighContrast())
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                                         pOwner, lParam, bNoFrame);
    else
        PaintDarkTabButton(*this, dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, pOwner,
                           lParam, bNoFrame, RGB(255, 255, 255));
}

// Enabled glyphs are a light grey of 220 rather than pure white.
void CExtPaintManagerOffice2010_R2_Black::PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft,
                                                         bool bHorz, bool bEnabled, bool bHover, bool bPushed,
                                                         bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                                         bool bNoFrame)
{
    if (IsHighContrast())
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode,
                                         pOwner, lParam, bNoFrame);
    else
        PaintDarkTabButton(*this, dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGroupedMode, pOwner,
                           lParam, bNoFrame, RGB(220, 220, 220));
}
