// CExtTabOneNoteWnd: the notebook strip's items and palette, its colours,
// metrics, item sizes, background and item move. One tab is painted by
// PaintNotebookItem (tab_one_note_paint.cpp).
#include "toolkit/tabs/tab_one_note_wnd.h"

#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"

// Lets the strip be created from its runtime class, which needs the default constructor; the
// second name must stay the direct base class.
IMPLEMENT_DYNCREATE(CExtTabOneNoteWnd, CExtTabWnd)

namespace {

// The table below fills the pair by position, so the light colour must remain the first member.
struct NotebookPalettePair
{
    COLORREF clrLight;
    COLORREF clrDark;
};

// The fixed palette: it does not follow the theme.
constexpr NotebookPalettePair kNotebookPalette[7] = {
    {RGB(221, 230, 247), RGB(138, 168, 228)}, {RGB(255, 244, 213), RGB(255, 216, 105)},
    {RGB(234, 240, 226), RGB(183, 201, 151)}, {RGB(249, 225, 226), RGB(238, 149, 151)},
    {RGB(234, 227, 245), RGB(180, 158, 222)}, {RGB(224, 236, 232), RGB(145, 186, 174)},
    {RGB(252, 233, 217), RGB(246, 176, 120)},
};
// Checks that RGB puts red in the lowest byte: 221, 230, 247 are DD, E6, F7 and read 0x00F7E6DD.
static_assert(RGB(221, 230, 247) == 0x00F7E6DD && RGB(246, 176, 120) == 0x0078B0F6, "palette byte order");

} // namespace

CExtTabOneNoteWnd::CExtTabOneNoteWnd() {}

CExtTabOneNoteWnd::~CExtTabOneNoteWnd() {}

// The base class goes first. A strip that was not made through Create, such as one from a dialog
// template, then has all its style bits replaced by kSubclassedTabStyle, so bits set earlier do
// not survive.
void CExtTabOneNoteWnd::PreSubclassWindow()
{
    CExtTabWnd::PreSubclassWindow();
    if (!m_bCreatedThroughCreate)
        ModifyTabStyle(0xFFFFFFFF, kSubclassedTabStyle, false);
}

// ---- items ----------------------------------------------------------------------------------------

CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE* CExtTabOneNoteWnd::InsertItem(const char* lpszText, const CExtCmdIcon* pIcon,
                                                                        DWORD dwItemStyle, int nIndex, LPARAM lParam,
                                                                        COLORREF clrBkLight, COLORREF clrBkDark,
                                                                        bool bUpdate)
{
    // One missing colour is enough to replace both, so a light colour given alone is overwritten
    // and the pair stays matched. The counter moves only here: tabs with two given colours use up
    // no pair, and removing a tab does not give one back. The eighth tab coloured this way starts
    // again with the first pair.
    if (clrBkLight == COLORREF(-1) || clrBkDark == COLORREF(-1))
    {
        GetPaletteColors(m_nPaletteCounter, &clrBkLight, &clrBkDark);
        ++m_nPaletteCounter;
    }
    TAB_ITEM_INFO* pPrev = nullptr;
    TAB_ITEM_INFO* pNext = nullptr;
    // Gives the index really used and the two neighbours, which the constructor below needs; from
    // here on the requested index is gone.
    nIndex = InsertionPlace(nIndex, pPrev, pNext);
    // The selection bit belongs to the selection index alone.
    auto* pTii = new TAB_ITEM_INFO_ONENOTE(this, pPrev, pNext, lpszText, pIcon, dwItemStyle & ~TIS_SELECTED, lParam,
                                           clrBkLight, clrBkDark);
    AdoptInsertedItem(pTii, nIndex, bUpdate);
    return pTii;
}

CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE* CExtTabOneNoteWnd::InsertItem(const char* lpszText, HICON hIcon,
                                                                        bool bKeepIcon, DWORD dwItemStyle, int nIndex,
                                                                        LPARAM lParam, COLORREF clrBkLight,
                                                                        COLORREF clrBkDark, bool bUpdate)
{
    // A null handle leaves this icon empty; the other overload then gets the address of an empty
    // icon, not a null pointer.
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, bKeepIcon);
    return InsertItem(lpszText, &icon, dwItemStyle, nIndex, lParam, clrBkLight, clrBkDark, bUpdate);
}

void CExtTabOneNoteWnd::GetPaletteColors(int nIndex, COLORREF* pclrLight, COLORREF* pclrDark)
{
    COLORREF clrLight, clrDark;
    // A negative index gives a flat pair in the face colour, from the theme when there is a paint
    // manager and from the system otherwise.
    if (nIndex < 0)
    {
        CExtPaintManager* pPM = GetPaintManager();
        clrLight = clrDark = pPM != nullptr ? pPM->GetColor(COLOR_3DFACE, this) : ::GetSysColor(COLOR_3DFACE);
    }
    else
    {
        // The table repeats after seven entries: index 9 gives the same pair as index 2.
        clrLight = kNotebookPalette[nIndex % 7].clrLight;
        clrDark = kNotebookPalette[nIndex % 7].clrDark;
    }
    if (pclrLight != nullptr)
        *pclrLight = clrLight;
    if (pclrDark != nullptr)
        *pclrDark = clrDark;
}

// The move inserts a copy through the callback, which uses this class's InsertItem so that the
// copy is a notebook item again. The source item must still exist at that moment, because its
// colours are read there. Passing both colours on also keeps the palette counter where it is.
bool CExtTabOneNoteWnd::DoMoveItem(int nFrom, int nTo)
{
    return MoveItemThrough(nFrom, nTo,
                           [this](const TAB_ITEM_INFO* pFrom, const char* lpszText, const CExtCmdIcon* pIcon,
                                  DWORD dwStyle, int nIndex, LPARAM lParam) -> TAB_ITEM_INFO* {
                               // An item inserted through the base strip has no
                               // pair: its copy takes the next palette pair.
                               const auto* pNote = dynamic_cast<const TAB_ITEM_INFO_ONENOTE*>(pFrom);
                               const COLORREF clrLight = pNote != nullptr ? pNote->GetColorLight() : COLORREF(-1);
                               const COLORREF clrDark = pNote != nullptr ? pNote->GetColorDark() : COLORREF(-1);
                               return InsertItem(lpszText, pIcon, dwStyle, nIndex, lParam, clrLight, clrDark, false);
                           });
}

// ---- colours, metrics, sizes ------------------------------------------------------------------------

void CExtTabOneNoteWnd::GetItemColors(int nIndex, bool bSelected, bool bHover, bool bEnabled, COLORREF* pclrBorder1,
                                      COLORREF* pclrBorder2, COLORREF* pclrBkLight, COLORREF* pclrBkDark,
                                      COLORREF* pclrText)
{
    // Without a paint manager these stay at -1, and callers have to expect that value;
    // PaintBackground, for one, replaces it with the face colour.
    COLORREF clrBorder1 = COLORREF(-1), clrBorder2 = COLORREF(-1), clrLight = COLORREF(-1), clrDark = COLORREF(-1),
             clrText = COLORREF(-1);
    if (CExtPaintManager* pPM = GetPaintManager())
        pPM->GetOneNoteTabItemColors(bSelected, bHover, bEnabled, clrBorder1, clrBorder2, clrLight, clrDark, clrText);
    // A hovered, enabled tab shows the theme's fills as its highlight; a hovered but disabled tab
    // keeps its own pair. The borders and the text colour come from the theme in both cases. The
    // index test also keeps a negative index away from GetItemAt.
    if (!(bHover && bEnabled) && nIndex >= 0)
    {
        // Items inserted through the base strip have no pair of their own:
        // they keep the theme's fills.
        if (const auto* pNote = dynamic_cast<const TAB_ITEM_INFO_ONENOTE*>(GetItemAt(nIndex)))
        {
            clrLight = pNote->GetColorLight();
            clrDark = pNote->GetColorDark();
        }
    }
    if (pclrBorder1 != nullptr)
        *pclrBorder1 = clrBorder1;
    if (pclrBorder2 != nullptr)
        *pclrBorder2 = clrBorder2;
    if (pclrBkLight != nullptr)
        *pclrBkLight = clrLight;
    if (pclrBkDark != nullptr)
        *pclrBkDark = clrDark;
    if (pclrText != nullptr)
        *pclrText = clrText;
}

void CExtTabOneNoteWnd::QueryThemeMetrics(int& nItemsIndent, int& nButtonsEndGap, int& nPageGap)
{
    nItemsIndent = 1;
    nButtonsEndGap = 2;
    nPageGap = 3;
}

// The length is added to the measured one, the thickness replaces it: on a horizontal strip a tab
// measured 60 wide becomes 64 by 19, and the first one 80 by 19.
void CExtTabOneNoteWnd::AdjustItemSize(TAB_ITEM_INFO* pTii, CDC&, SIZE& sizeItem)
{
    int nAlong = kItemExtraLength;
    // The first tab of the strip, or of a row, holds the lead curve of its
    // slanted edge inside its own rectangle.
    const TAB_ITEM_INFO* pPrevVisible = pTii != nullptr ? pTii->GetPrev() : nullptr;
    // Hidden tabs do not count, so the first tab that is shown gets the extra length.
    // PaintNotebookItem searches the same way when it moves the lead curve in by that length.
    while (pPrevVisible != nullptr && !pPrevVisible->IsVisible())
        pPrevVisible = pPrevVisible->GetPrev();
    if (pPrevVisible == nullptr || (IsMultiRow() && pPrevVisible->IsRowEnd()))
        nAlong += kFirstItemExtraLength;
    if (IsHorizontalLayout())
    {
        sizeItem.cx += nAlong;
        // The slants in BuildNotebookTabShape are drawn for this thickness; another value would
        // change their angle.
        sizeItem.cy = kItemThickness;
    }
    else
    {
        sizeItem.cy += nAlong;
        sizeItem.cx = kItemThickness;
    }
}

// ---- background -------------------------------------------------------------------------------------

void CExtTabOneNoteWnd::PaintBackground(CDC& dc, const RECT& rcClient, const RECT&, const RECT& rcTabNearBorderArea,
                                        int nOrientation, bool)
{
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return;
    // The theme paints the whole client area first; the line and the fill go on top of it. With an
    // empty margin area this background is all that is drawn.
    pPM->PaintTabAreaBackground(dc, rcClient, this, 0);
    const CRect rcMargin(rcTabNearBorderArea);
    if (rcMargin.IsRectEmpty())
        return;
    // line: the row or column just outside the margin area's edge that faces
    // the items; fill: the client rectangle on the margin's side of it.
    CRect rcLine(rcMargin), rcFill(rcClient);
    // The orientation is counted as in PaintNotebookItem. On a top strip with a client height of
    // 23 and a margin from 20 to 23, the line takes row 19 and the fill rows 20 to 22. The fill
    // runs the full length of the client area, the line only that of the margin.
    switch (nOrientation)
    {
    case 0:
        rcLine.bottom = rcMargin.top;
        rcLine.top = rcLine.bottom - 1;
        rcFill.top = rcMargin.top;
        break;
    case 1:
        rcLine.top = rcMargin.bottom;
        rcLine.bottom = rcLine.top + 1;
        rcFill.bottom = rcMargin.bottom;
        break;
    case 2:
        rcLine.right = rcMargin.left;
        rcLine.left = rcLine.right - 1;
        rcFill.left = rcMargin.left;
        break;
    default:
        rcLine.left = rcMargin.right;
        rcLine.right = rcLine.left + 1;
        rcFill.right = rcMargin.right;
        break;
    }
    dc.FillSolidRect(&rcLine, pPM->GetColor(COLOR_3DSHADOW, this));
    const int nSel = GetSelection();
    COLORREF clrFill = COLORREF(-1);
    // With few colours the fill must match the solid colours of PaintNotebookItem: the window
    // colour for the selected tab, the face colour when nothing is selected.
    if (GetThemeScreenBitsPerPixel() <= 8)
        clrFill = pPM->GetColor(nSel >= 0 ? COLOR_WINDOW : COLOR_3DFACE, this);
    else
    {
        // Hover is passed as false on purpose of the result: the margin keeps the selected tab's
        // own dark colour while the mouse is over that tab.
        if (nSel >= 0)
            GetItemColors(nSel, false, false, IsItemEnabled(nSel), nullptr, nullptr, nullptr, &clrFill, nullptr);
        // Catches both an empty selection and colours that GetItemColors left unset.
        if (clrFill == COLORREF(-1))
            clrFill = pPM->GetColor(COLOR_3DFACE, this);
    }
    dc.FillSolidRect(&rcFill, clrFill);
}

// ---- items painting -------------------------------------------------------------------------------------

void CExtTabOneNoteWnd::PaintItem(CDC& dc, const RECT& rcTabItemsArea, int nIndex, TAB_ITEM_INFO* pTii, bool bTopLeft,
                                  bool bHorz, bool bSelected, bool bCenteredText, bool bGroupedMode,
                                  bool bInGroupActive, bool bInvertedVerticalMode, const RECT& rcEntireItem, int cxText,
                                  int cyText, HFONT hFont, const char* lpszText, CExtCmdIcon* pIcon)
{
    // Passing this lets PaintNotebookItem find a notebook strip in its cast and call the virtual
    // GetItemColors; the three values of -1 leave those colours as they are.
    PaintNotebookItem(this, dc, rcTabItemsArea, nIndex, pTii, bTopLeft, bHorz, bSelected, bCenteredText, bGroupedMode,
                      bInGroupActive, bInvertedVerticalMode, rcEntireItem, cxText, cyText, hFont, lpszText, pIcon,
                      COLORREF(-1), COLORREF(-1), COLORREF(-1));
}
