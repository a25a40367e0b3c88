// Menu items: the record, and every theme's bodies of the items, their
// icons and hosted fields, menu and bar separators, the expand row and the
// scroll buttons: the base look (raised and sunken 3-D frames, an embossed
// disabled text), the XP line (an icon-area band, flat selections with a
// one-colour frame, and the skin hooks), Office 2003 (etched separators, the
// shaded expand ball), the Studio line (gutter lines and selection images),
// the Office 2007/2010 skin engine (skinned backgrounds and check marks) and
// the native theme (the visual style's "MENU" and "TOOLBAR" parts).
#include "toolkit/theme/core/paint_menu_items.h"

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_control_frames.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <algorithm>

namespace {

using MenuItemPaintData = CExtPaintManager::MenuItemPaintData;

// Added to the base format for right-to-left menus. The same flags go into the measuring call and
// the drawing call, so the measured size belongs to the text as it is drawn.
constexpr UINT kFormatRtl = DT_RTLREADING | DT_RIGHT;
// The width of the accelerator margin and of the sub-menu arrow box.
constexpr int kArrowBox = 16;

// Turns a null string into an empty one, so the record's constructor stores no null for the
// caption or the accelerator.
LPCTSTR NonNull(LPCTSTR psz)
{
    return psz != nullptr ? psz : "";
}

bool IsEmptyText(LPCTSTR psz)
{
    return psz == nullptr || psz[0] == '\0';
}

// Selects a font, a text colour and a transparent background for the time of
// one painter and puts them back.
class MenuTextState
{
public:
    // The members are initialised in the order they are declared, and the later initialisers use
    // m_hDC, so m_hDC has to stay the first member. With a null font nothing is selected and
    // m_hOldFont stays null, which the destructor takes as nothing to put back. The fonts belong
    // to the caller; this class only selects them.
    MenuTextState(CDC& dc, HFONT hFont, COLORREF clrText)
        : m_hDC(dc.GetSafeHdc()), m_hOldFont(hFont != nullptr ? ::SelectObject(m_hDC, hFont) : nullptr),
          m_clrOldText(::SetTextColor(m_hDC, clrText)), m_nOldBkMode(::SetBkMode(m_hDC, TRANSPARENT))
    {}
    ~MenuTextState()
    {
        ::SetBkMode(m_hDC, m_nOldBkMode);
        ::SetTextColor(m_hDC, m_clrOldText);
        if (m_hOldFont != nullptr)
            ::SelectObject(m_hDC, m_hOldFont);
    }
    // A copy would put the old font and colours back a second time, at a moment when other code
    // may have selected its own.
    MenuTextState(const MenuTextState&) = delete;
    MenuTextState& operator=(const MenuTextState&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOldFont;
    COLORREF m_clrOldText;
    int m_nOldBkMode;
};

// An item may bring its own font; without one it uses the paint manager's normal font.
HFONT ItemFont(CExtPaintManager& pm, const MenuItemPaintData& data)
{
    return data.m_hFont != nullptr ? data.m_hFont : static_cast<HFONT>(pm.m_FontNormal.GetSafeHandle());
}

// The size of one line of text in the DC's font (base format of the item).
CSize MeasureLine(CDC& dc, LPCTSTR pszText, UINT nBaseFormat)
{
    // An empty line measures 0 by 0, so SplitMenuItemTextLines gets a height of 0 and no drawing
    // call is made for it. The caller must have selected the item's font first, because the size
    // comes from whatever font the DC holds.
    if (IsEmptyText(pszText))
        return CSize(0, 0);
    CRect rc(0, 0, 0, 0);
    ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nBaseFormat | DT_CALCRECT | DT_SINGLELINE);
    return rc.Size();
}

// The rectangle comes by value because the text call takes a pointer to it; the caller's rectangle
// stays as it was and can be used again for the next line.
void DrawLine(CDC& dc, LPCTSTR pszText, RECT rc, UINT nFormat, const TextDrawOptions* pOptions = nullptr)
{
    if (IsEmptyText(pszText))
        return;
    ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nFormat, 0, nullptr, nullptr, 0, 0, 0, nullptr, pOptions);
}

// The icon-area and text-area parts of a row.
void SplitRow(const RECT& rcRow, int nIconAreaWidth, bool bRtl, CRect& rcIconArea, CRect& rcTextArea)
{
    // For a row from 0 to 200 with an icon area of 24, the icon area is 0 to 24 and the text area
    // 24 to 200. In right-to-left they are 176 to 200 and 0 to 176. The two parts meet without a
    // gap, so filling both covers the row. A width of 0 leaves the icon area empty and gives the
    // text the whole row.
    rcIconArea = rcRow;
    rcTextArea = rcRow;
    if (bRtl)
    {
        rcIconArea.left = rcIconArea.right - nIconAreaWidth;
        rcTextArea.right = rcIconArea.left;
    }
    else
    {
        rcIconArea.right = rcIconArea.left + nIconAreaWidth;
        rcTextArea.left = rcIconArea.right;
    }
}

// The sub-menu arrow box: the item deflated by 3, its last 16 pixels (first
// in right-to-left).
CRect ArrowBox(const RECT& rcItem, bool bRtl)
{
    // For an item from 0 to 200 and 22 high, the box runs from 181 to 197, or from 3 to 19 in
    // right-to-left, and is 16 high. The accelerator's gap is chosen by the callers so that its
    // text ends before this box.
    CRect rcBox(rcItem);
    rcBox.DeflateRect(3, 3);
    if (bRtl)
        rcBox.right = rcBox.left + kArrowBox;
    else
        rcBox.left = rcBox.right - kArrowBox;
    return rcBox;
}

// The Marlett sub-menu arrow drawn in the box.
void DrawMarlettArrow(CExtPaintManager& pm, CDC& dc, const CRect& rcBox, bool bRtl, COLORREF clr)
{
    // The characters "3" and "4" are the left and right arrows only in the Marlett font. The font
    // must therefore be selected before the draw, and the state object puts the former font and
    // colour back on return.
    MenuTextState state(dc, static_cast<HFONT>(pm.m_FontMarlett.GetSafeHandle()), clr);
    CRect rc(rcBox);
    ::DrawTextA(dc.GetSafeHdc(), bRtl ? "3" : "4", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Layout shared by the icon bodies: the icon's size and rectangle, and the
// side check box (empty when none is drawn).
struct IconLayout
{
    CSize sizeIcon;
    CRect rcIcon;
    CRect rcSideBox;
};

// Works out where the icon, its mark and the side check box go, so that the painters of the
// different themes agree. nCentreShift moves the icon that many pixels towards the outer edge of
// the icon area; it has no effect on items with a side check box.
IconLayout LayOutIcon(const MenuItemPaintData& data, bool bRtl, int nCentreShift)
{
    IconLayout layout;
    // 16 by 16 is the place kept when the item has no icon; the check mark, bullet or
    // window-command glyph is then drawn in it.
    layout.sizeIcon = CSize(16, 16);
    if (data.HasIcon())
    {
        layout.sizeIcon = data.m_pIcon->GetSize();
        // Small icons get a rectangle at least as high as it is wide. A 16 by 12 icon is laid out
        // as 16 by 16, so the box drawn around it for a mark or a hover stays square. Icons wider
        // than 18 keep their own height.
        if (layout.sizeIcon.cx <= 18)
            layout.sizeIcon.cy = std::max(layout.sizeIcon.cx, layout.sizeIcon.cy);
    }
    const CRect rcItem(data.m_rcItem);
    const int cx = layout.sizeIcon.cx, cy = layout.sizeIcon.cy;
    const int nW = data.m_nIconAreaWidth;
    int nOffset;
    if (data.m_bSideCheckBox)
    {
        // With a side check box the icon area is shared by two columns, and the icon is centred in
        // the inner half, moved 2 pixels outwards. For a width of 44 and a 16-pixel icon this
        // gives (22 - 2) + (22 - 16) / 2 = 23 pixels from the outer edge.
        nOffset = (nW / 2 - 2) + (nW / 2 - cx) / 2;
        if (data.m_bSideChecked)
        {
            const int nHeight = rcItem.Height();
            // A square two pixels smaller than the item is high, one pixel in from its outer edge.
            // For an item at 0, 0 that is 22 high it is 1, 1 to 21, 21. An item with the side box
            // but not checked leaves it empty, and painters test for that before drawing.
            layout.rcSideBox =
                bRtl ? CRect(rcItem.right + 1 - nHeight, rcItem.top + 1, rcItem.right - 1, rcItem.bottom - 1)
                     : CRect(rcItem.left + 1, rcItem.top + 1, rcItem.left - 1 + nHeight, rcItem.bottom - 1);
        }
    }
    else
        nOffset = (nW - cx) / 2 - nCentreShift;
    // The offset is measured from the outer edge: the left one, or the right one in right-to-left.
    // For an icon area of 24 and a 16-pixel icon it is 4, or 3 when the centre shift is 1.
    const int y = rcItem.top + (rcItem.Height() - cy) / 2;
    if (bRtl)
        layout.rcIcon = CRect(rcItem.right - nOffset - cx, y, rcItem.right - nOffset, y + cy);
    else
        layout.rcIcon = CRect(rcItem.left + nOffset, y, rcItem.left + nOffset + cx, y + cy);
    return layout;
}

// A ribbon gallery drop-down without an application-menu band: separators
// span its client width.
bool IsGalleryPopup(CObject* pPopup)
{
    if (!IsKindOfClassNamed(pPopup, ext_class_name::kRibbonGalleryPopupMenuWnd))
        return false;
    // The owner may not provide the menu services, so the pointer is tested before its style and
    // item count are read. An empty menu does not count as a gallery here.
    CExtPopupMenuThemeServices* pMenu = PopupMenuServices(pPopup);
    return pMenu != nullptr && (pMenu->GetPopupMenuStyle() & 0x200000) == 0 && pMenu->GetMenuItemCount() > 0;
}

CRect GalleryClientRect(CObject* pPopup)
{
    // Stays an empty rectangle when the owner gives no menu services.
    CRect rc(0, 0, 0, 0);
    if (CExtPopupMenuThemeServices* pMenu = PopupMenuServices(pPopup))
        pMenu->GetMenuClientRect(rc);
    return rc;
}

} // namespace

// ---------------------------------------------------------------------------
// The record

CExtPaintManager::MenuItemPaintData::MenuItemPaintData()
    : m_pOwner(nullptr), m_lParam(0), m_rcItem{0, 0, 0, 0}, m_rcItemRow{0, 0, 0, 0}, m_nIconAreaWidth(0), m_sText(""),
      m_sAccelText(""), m_sSubText(""), m_pIcon(nullptr), m_nSysCmdId(0), m_hFont(nullptr), m_bSubMenu(false),
      m_bHighlighted(false), m_bCheckMark(false), m_bRadioMark(false), m_bIndeterminate(false), m_bEnabled(false),
      m_bRarelyUsed(false), m_bRarelyUsedAbove(false), m_bRarelyUsedBelow(false), m_bOwnerPaintsIconArea(false),
      m_bCustomizeList(false), m_bSplitSubMenu(false), m_bSideCheckBox(false), m_bSideChecked(false),
      m_bLargeItem(false), m_bReserved(false), m_rcHostedControl{0, 0, 0, 0}, m_bSubMenuOpen(false),
      m_clrIconTint(COLORREF(-1)), m_clrTextOverride(COLORREF(-1))
{}

// The arguments cover the common state of an item. The second line of text, the split, side-check,
// large and customise flags, the hosted field, the open sub-menu and lParam get neutral values
// here, and the caller sets them afterwards. COLORREF(-1) stands for "no colour given" in the tint
// and the text override; RGB() leaves the top byte zero, so it cannot produce that value.
CExtPaintManager::MenuItemPaintData::MenuItemPaintData(CObject* pOwner, const RECT& rcItem, const RECT& rcItemRow,
                                                       int nIconAreaWidth, LPCTSTR sText, LPCTSTR sAccelText,
                                                       CExtCmdIcon* pIcon, bool bSubMenu, bool bHighlighted,
                                                       bool bCheckMark, bool bRadioMark, bool bIndeterminate,
                                                       bool bEnabled, bool bRarelyUsed, bool bRarelyUsedAbove,
                                                       bool bRarelyUsedBelow, UINT nSysCmdId, HFONT hFont)
    : m_pOwner(pOwner), m_lParam(0), m_rcItem(rcItem), m_rcItemRow(rcItemRow), m_nIconAreaWidth(nIconAreaWidth),
      m_sText(NonNull(sText)), m_sAccelText(NonNull(sAccelText)), m_sSubText(""), m_pIcon(pIcon),
      m_nSysCmdId(nSysCmdId), m_hFont(hFont), m_bSubMenu(bSubMenu), m_bHighlighted(bHighlighted),
      m_bCheckMark(bCheckMark), m_bRadioMark(bRadioMark), m_bIndeterminate(bIndeterminate), m_bEnabled(bEnabled),
      m_bRarelyUsed(bRarelyUsed), m_bRarelyUsedAbove(bRarelyUsedAbove), m_bRarelyUsedBelow(bRarelyUsedBelow),
      m_bOwnerPaintsIconArea(false), m_bCustomizeList(false), m_bSplitSubMenu(false), m_bSideCheckBox(false),
      m_bSideChecked(false), m_bLargeItem(false), m_bReserved(false), m_rcHostedControl{0, 0, 0, 0},
      m_bSubMenuOpen(false), m_clrIconTint(COLORREF(-1)), m_clrTextOverride(COLORREF(-1))
{}

// The direction is asked of the owning menu on each call, not stored in the record. Painters that
// have no item, such as those of separators, can therefore fill in just m_pOwner and ask. An owner
// without menu services counts as left-to-right.
bool CExtPaintManager::MenuItemPaintData::IsRightToLeft() const
{
    CExtPopupMenuThemeServices* pMenu = PopupMenuServices(m_pOwner);
    return pMenu != nullptr && pMenu->IsPopupRightToLeft();
}

bool CExtPaintManager::MenuItemPaintData::IsRibbonStyleChain() const
{
    CExtPopupMenuThemeServices* pMenu = PopupMenuServices(m_pOwner);
    return pMenu != nullptr && pMenu->IsRibbonStyleChain();
}

// Tests a style bit of the owning menu itself, whereas IsRibbonStyleChain leaves the answer to the
// menu. This one decides about skinned backgrounds and check marks, the other about the ribbon
// text colour.
bool CExtPaintManager::MenuItemPaintData::IsRibbonStyleMenu() const
{
    CExtPopupMenuThemeServices* pMenu = PopupMenuServices(m_pOwner);
    return pMenu != nullptr && (pMenu->GetPopupMenuStyle() & 0x100000) != 0;
}

// An icon object that holds no image counts as no icon. The layout and the painters both ask here,
// so such an item falls back to the mark or the window-command glyph.
bool CExtPaintManager::MenuItemPaintData::HasIcon() const
{
    return m_pIcon != nullptr && !m_pIcon->IsEmpty();
}

// The order of the tests settles mixed flags. A radio mark without a check mark gives the round
// bullet even when the item is indeterminate; otherwise indeterminate gives the square bullet; the
// rest, including check and radio together, give the check mark. The glyph starts 3 pixels left of
// and above the centre, so a rectangle from 4 to 20 puts it at 9.
void DrawMenuItemMark(CDC& dc, const CExtPaintManager::MenuItemPaintData& data, const RECT& rcIcon, COLORREF clr)
{
    const CPoint pt = CRect(rcIcon).CenterPoint();
    if (data.m_bRadioMark && !data.m_bCheckMark)
        DrawRoundBulletGlyph(&dc, pt.x - 3, pt.y - 3, clr);
    else if (data.m_bIndeterminate)
        DrawSquareBulletGlyph(&dc, pt.x - 3, pt.y - 3, clr);
    else
        DrawCheckMarkGlyph(&dc, pt.x - 3, pt.y - 3, clr);
}

// Changes rcText in place. With a second line, the first keeps the top cyText pixels and rcSub
// takes what is left below. Without one, the single line is centred: 22 pixels of height and a
// 13-pixel text give a top 4 pixels down. rcSub is left untouched in that case, so callers draw it
// only when there is a second line.
void SplitMenuItemTextLines(CRect& rcText, CRect& rcSub, int cyText, bool bSubText)
{
    if (bSubText)
    {
        rcSub = rcText;
        rcText.bottom = rcText.top + cyText;
        rcSub.top = rcText.bottom;
    }
    else
    {
        rcText.top += (rcText.Height() - cyText) / 2;
        rcText.bottom = rcText.top + cyText;
    }
}

// Places the accelerator at the trailing end, nGap pixels in, and centres it in the full height
// given. For an area from 100 to 200, a text 30 wide and a gap of 16, it lies at 154 to 184, or at
// 116 to 146 in right-to-left. Callers pass the area as it was before the caption's lines were
// split, else the centring would follow the first line only.
CRect MenuItemAccelRect(const CRect& rcArea, const CSize& sizeAccel, int nGap, bool bRtl)
{
    CRect rcAccel(rcArea);
    rcAccel.top += (rcArea.Height() - sizeAccel.cy) / 2;
    rcAccel.bottom = rcAccel.top + sizeAccel.cy;
    if (bRtl)
    {
        rcAccel.left = rcArea.left + nGap;
        rcAccel.right = rcAccel.left + sizeAccel.cx;
    }
    else
    {
        rcAccel.right = rcArea.right - nGap;
        rcAccel.left = rcAccel.right - sizeAccel.cx;
    }
    return rcAccel;
}

// Gives other painters the layout that is private to this file's helper. rcSideBox comes back
// empty unless the item has a side check box that is checked.
void GetMenuItemIconLayout(const CExtPaintManager::MenuItemPaintData& data, int nCentreShift, RECT& rcIcon,
                           RECT& rcSideBox)
{
    const IconLayout layout = LayOutIcon(data, data.IsRightToLeft(), nCentreShift);
    rcIcon = layout.rcIcon;
    rcSideBox = layout.rcSideBox;
}

// ---------------------------------------------------------------------------
// Base theme

const MenuItemColorIds g_menuItemColorIdsBase = {1000, 1018, 1020, COLOR_HIGHLIGHT, 1019, 1006, 1018,
                                                 1018, 1019, false};

// The drawing itself takes its colours from a table of ids. The native theme can thus run the same
// body with system colours when its own drawing fails.
void CExtPaintManager::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    PaintMenuItemBody(*this, dc, data, g_menuItemColorIdsBase);
}

// Draws from the back to the front: the row's background, the band of rarely used items, the
// selection, the texts, the sub-menu arrow, and last the icon and the hosted field. The fills are
// opaque, so moving one of them later would cover what was already drawn.
void PaintMenuItemBody(CExtPaintManager& pm, CDC& dc, CExtPaintManager::MenuItemPaintData& data,
                       const MenuItemColorIds& ids)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return pm.GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const CRect rcRow(data.m_rcItemRow);
    COLORREF clrBk = color(ids.nBackground);
    COLORREF clrText = color(data.m_bEnabled ? ids.nText : ids.nTextDisabled);
    // The fill covers the whole row in the plain background colour. Only after it does clrBk
    // change to the selection colour, which is then used for the text rectangle alone.
    dc.FillSolidRect(&rcRow, clrBk);
    if (data.m_bHighlighted)
    {
        clrBk = color(ids.nSelection);
        clrText = color(ids.nTextSelected);
    }
    // The system-colour form leaves the arrow part of a split item out of
    // the selection instead of filling it.
    const bool bShortSelection =
        ids.bShortSplitSelection && data.m_bSplitSubMenu && data.m_bHighlighted && !data.m_bSubMenuOpen;
    // Neighbouring rarely used items form one sunken band. The dark line is drawn only above the
    // first and the light line only below the last; in a run of three the middle one draws
    // neither, so no line crosses the band.
    if (data.m_bRarelyUsed)
    {
        dc.FillRect(&rcRow, &pm.m_brushLight);
        if (!data.m_bRarelyUsedAbove)
            dc.FillSolidRect(rcRow.left, rcRow.top, rcRow.Width(), 1, color(COLOR_BTNSHADOW));
        if (!data.m_bRarelyUsedBelow)
            dc.FillSolidRect(rcRow.left, rcRow.bottom - 1, rcRow.Width(), 1, color(COLOR_BTNHIGHLIGHT));
    }

    // The text rectangle: the selection of an item without icon or mark
    // covers the icon area, that of one with either starts after it.
    CRect rcText(data.m_rcItem);
    const bool bIconColumn = data.HasIcon() || data.m_bCheckMark || data.m_bRadioMark;
    auto cutIconArea = [&]() {
        if (bRtl)
            rcText.right -= data.m_nIconAreaWidth;
        else
            rcText.left += data.m_nIconAreaWidth;
    };
    // The icon area is cut off either before or after the fill, but just once, so the text starts
    // at the same place both ways. For an item from 0 to 200 with an icon area of 24, the fill is
    // 25 to 200 with an icon or mark and 1 to 200 without, and the text area is 31 to 194 in both
    // cases.
    if (bIconColumn)
        cutIconArea();
    rcText.left += 1;
    // A rarely used item that is not highlighted skips this fill, which would otherwise cover the
    // band's light brush.
    if (data.m_bHighlighted || !data.m_bRarelyUsed)
    {
        CRect rcFill(rcText);
        // The compound expression moves the trailing edge in by 16 pixels: the left edge to the
        // right in right-to-left, the right edge to the left otherwise.
        if (bShortSelection)
            (bRtl ? rcFill.left : rcFill.right) += bRtl ? kArrowBox : -kArrowBox;
        dc.FillSolidRect(&rcFill, clrBk);
    }
    if (!bIconColumn)
        cutIconArea();
    rcText.DeflateRect(3, 3);
    rcText.DeflateRect(3, 0);
    // Kept before the caption's lines are split, because the accelerator and the split separator
    // use the full height of the text area.
    const CRect rcTextArea(rcText);

    {
        MenuTextState state(dc, ItemFont(pm, data), clrText);
        const UINT nBase = bRtl ? kFormatRtl : 0;
        const CSize sizeText = MeasureLine(dc, data.m_sText, nBase);
        // Stays empty without a second line; drawSubText then returns before using it.
        CRect rcSub(0, 0, 0, 0);
        const bool bSubText = !IsEmptyText(data.m_sSubText);
        SplitMenuItemTextLines(rcText, rcSub, sizeText.cy, bSubText);
        const bool bOverride = data.m_clrTextOverride != COLORREF(-1);
        // Changes the colour within the scope of the state object, which still puts the DC's
        // former colour back. The later read of the current colour picks up the override, so the
        // second line follows it too.
        if (bOverride)
            dc.SetTextColor(data.m_clrTextOverride);
        const COLORREF clrDisabled = color(ids.nTextDisabled);
        // A line drawn the right-to-left way: DT_SINGLELINE, the disabled
        // text etched unless its colour is overridden.
        auto drawEtched = [&](LPCTSTR pszText, const CRect& rc, UINT nFormat) {
            if (!data.m_bEnabled && !bOverride)
            {
                // The light copy, one pixel right and down, goes first so that the disabled colour
                // lies on top of it. The former text colour is put back afterwards because the
                // lines that follow rely on it.
                CRect rcLight(rc);
                rcLight.OffsetRect(1, 1);
                const COLORREF clrOld = dc.SetTextColor(color(COLOR_BTNHIGHLIGHT));
                DrawLine(dc, pszText, rcLight, nFormat);
                dc.SetTextColor(clrDisabled);
                DrawLine(dc, pszText, rc, nFormat);
                dc.SetTextColor(clrOld);
            }
            else
                DrawLine(dc, pszText, rc, nFormat);
        };
        // A line drawn the left-to-right way: an embossed disabled text.
        auto drawEmbossed = [&](LPCTSTR pszText, const CRect& rc) {
            // The embossed look is left to the text call, which gets the paint manager's menu text
            // flags just for a disabled item. An enabled one passes its options unchanged.
            TextDrawOptions options;
            if (!data.m_bEnabled)
                options.nStateFlags |= pm.m_dwMenuTextFlags;
            DrawLine(dc, pszText, rc, 0, &options);
        };
        auto drawSubText = [&](UINT nFormat, COLORREF clr) {
            if (!bSubText)
                return;
            // The second line uses the paint manager's normal font even when the item has a font
            // of its own. The state object is nested in the outer one, so on return the item's
            // font and colour are back for the accelerator.
            MenuTextState subState(dc, static_cast<HFONT>(pm.m_FontNormal.GetSafeHandle()), clr);
            DrawLine(dc, data.m_sSubText, rcSub, nFormat);
        };
        // Read once, after a possible override, as the colour handed to the second line.
        const COLORREF clrCurrent = dc.GetTextColor();
        if (bRtl)
        {
            // Narrows the rectangle to the measured width, held at the right edge, where a
            // right-to-left caption begins.
            rcText.left = rcText.right - sizeText.cx;
            drawEtched(data.m_sText, rcText, nBase | DT_SINGLELINE);
            drawSubText(nBase, data.m_bEnabled || bOverride ? clrCurrent : clrDisabled);
        }
        else if (bOverride)
        {
            DrawLine(dc, data.m_sText, rcText, DT_SINGLELINE);
            drawSubText(0, clrCurrent);
        }
        else
        {
            drawEmbossed(data.m_sText, rcText);
            drawSubText(0, data.m_bEnabled ? clrCurrent : color(COLOR_BTNSHADOW));
        }

        if (!IsEmptyText(data.m_sAccelText))
        {
            const CSize sizeAccel = MeasureLine(dc, data.m_sAccelText, nBase);
            // The gap of 16 keeps the accelerator clear of the sub-menu arrow. For an item ending
            // at 200 the text area ends at 194, so the accelerator ends at 178, three pixels
            // before the arrow box at 181. The gap is kept for items without an arrow too, so
            // accelerators line up down the menu.
            const CRect rcAccel = MenuItemAccelRect(rcTextArea, sizeAccel, kArrowBox, bRtl);
            if (bRtl)
                drawEtched(data.m_sAccelText, rcAccel, nBase | DT_SINGLELINE);
            else if (bOverride)
                DrawLine(dc, data.m_sAccelText, rcAccel, DT_SINGLELINE);
            else
                drawEmbossed(data.m_sAccelText, rcAccel);
        }
    }

    if (data.m_bSubMenu)
    {
        // Three looks follow. A customise list uses a glyph in place of the Marlett arrow. A
        // highlighted split item treats the arrow as a part of its own. A split item that is not
        // highlighted gets a separator before the arrow.
        CRect rcBox = ArrowBox(data.m_rcItem, bRtl);
        const COLORREF arrGlyph[2] = {0, color(data.m_bHighlighted ? ids.nCustomizeSelected : ids.nCustomize)};
        if (data.m_bCustomizeList)
            pm.PaintGlyphCentered(&dc, rcBox, data.m_bSplitSubMenu ? g_glyphMenuArrowBar : g_glyphMenuArrow, arrGlyph);
        else
        {
            COLORREF clrArrow = clrText;
            // The edge of the arrow box that faces the text. The separator is called with a
            // rectangle of zero width at this x; PaintSeparator centres its two-pixel line on it,
            // so 181 gives 180 to 182.
            const int xInner = bRtl ? rcBox.right : rcBox.left;
            if (data.m_bSplitSubMenu && data.m_bHighlighted)
            {
                // While the sub-menu is open the arrow part keeps the selection colour. While it
                // is closed that part is painted back to the unselected background, so that only
                // the main part of the item looks selected.
                if (data.m_bSubMenuOpen)
                    clrArrow = color(ids.nArrowSplitOpen);
                else
                {
                    clrArrow = color(ids.nArrowSplitClosed);
                    CRect rcPart(data.m_rcItem);
                    (bRtl ? rcPart.right : rcPart.left) = xInner;
                    if (bShortSelection)
                    {
                        // The selection stopped before the arrow part.
                    }
                    else if (data.m_bRarelyUsed)
                        dc.FillRect(&rcPart, &pm.m_brushLight);
                    else
                        dc.FillSolidRect(&rcPart, color(ids.nBackground));
                }
            }
            else if (data.m_bSplitSubMenu)
                pm.PaintSeparator(dc, CRect(xInner, rcTextArea.top, xInner, rcTextArea.bottom), true, true,
                                  data.m_pOwner, data.m_lParam);
            (bRtl ? rcBox.right : rcBox.left) += bRtl ? -2 : 2;
            DrawMarlettArrow(pm, dc, rcBox, bRtl, clrArrow);
        }
    }
    // These follow the fills above, because the selection of an item without icon or mark also
    // covers the icon area where glyphs are drawn.
    pm.PaintMenuItemIcon(dc, data);
    pm.PaintMenuItemInPlaceWnd(dc, data);
}

// Draws the side check box, then the box behind a mark, then the icon or glyph, and last the
// frame. An item with an icon shows its checked state only by the filled and framed box; the mark
// itself is drawn just when there is no icon.
void CExtPaintManager::PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const IconLayout layout = LayOutIcon(data, bRtl, 0);
    if (!layout.rcSideBox.IsRectEmpty())
    {
        // The fill comes before the glyph and the frame, as it covers the whole box.
        dc.FillRect(&layout.rcSideBox, &m_brushLight);
        const CPoint pt = layout.rcSideBox.CenterPoint();
        DrawCheckMarkGlyph(&dc, pt.x - 3, pt.y - 3, color(1018));
        dc.Draw3dRect(&layout.rcSideBox, color(1009), color(1006));
    }
    // Two pixels larger than the icon on each side, so a 16-pixel icon gets a 20-pixel box and the
    // frame does not touch the image.
    CRect rcMarkBox(layout.rcIcon);
    rcMarkBox.InflateRect(2, 2);
    const bool bMarked = data.m_bCheckMark || data.m_bRadioMark;
    // The indeterminate state has its own brush and is tested first, so it also wins over a check
    // or radio mark set at the same time.
    if (data.m_bIndeterminate)
        dc.FillRect(&rcMarkBox, &m_brushLightestSys);
    else if (bMarked)
        dc.FillRect(&rcMarkBox, &m_brushLight);
    if (!data.HasIcon())
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, layout.rcIcon, data.m_bHighlighted, false, data.m_bEnabled,
                         COLORREF(-1));
    else
    {
        data.m_pIcon->Paint(this, dc.GetSafeHdc(), layout.rcIcon.left, layout.rcIcon.top, -1, -1,
                            data.m_bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED);
        // A hovered icon and a marked one use the same two frame colours in opposite order, which
        // turns a raised frame into a sunken one. A marked item keeps the sunken frame while
        // hovered.
        if (data.m_bHighlighted && data.m_bEnabled && !bMarked)
            dc.Draw3dRect(&rcMarkBox, color(1006), color(1009));
    }
    if (bMarked)
    {
        if (!data.HasIcon())
            DrawMenuItemMark(dc, data, layout.rcIcon, color(1018));
        dc.Draw3dRect(&rcMarkBox, color(1009), color(1006));
    }
}

namespace {

// A drop-down field hosted in a menu item wears the combo-box frame of the
// theme over its whole box, button included; the menu draws no outer ring.
void PaintHostedFieldComboFrame(CExtPaintManager& pm, CDC& dc, CExtPaintManager::MenuItemPaintData& data,
                                const RECT& rcBox)
{
    // The frame is told of the highlight by itself, and of the open sub-menu only together with
    // the highlight.
    CExtPaintManager::ComboBoxPaintData combo(data.m_pOwner, rcBox, data.m_bHighlighted,
                                              data.m_bHighlighted && data.m_bSubMenuOpen, data.m_bEnabled, false);
    combo.m_bNoOuterFrame = true;
    pm.PaintComboFrame(dc, combo);
}

} // namespace

// Draws the look of a field inside a menu item: box, frame, drop-down button and the text. An item
// whose hosted rectangle is empty has no field and returns at once, so callers need not test for
// it.
void CExtPaintManager::PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem) || ::IsRectEmpty(&data.m_rcHostedControl))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    CRect rcBox(data.m_rcHostedControl);
    // The box is 2 pixels larger at the left, top and right and 3 below, and then widened by the
    // drop-down button. A field at 50, 4 to 150, 18 with a 12-pixel button gets a box at 48, 2 to
    // 164, 21.
    rcBox.InflateRect(2, 2, 2, 3);
    const int nButton = data.m_bSubMenu ? GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam) : 0;
    rcBox.right += nButton;
    dc.FillSolidRect(&rcBox, color(data.m_bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // Remembers which frame was drawn, because the text of a disabled field without a drop-down is
    // placed differently below.
    bool bPlainDisabled = false;
    if (data.m_bSubMenu)
    {
        // An enabled field's drop-down frame is the combo-box frame's.
        if (data.m_bEnabled)
            PaintHostedFieldComboFrame(*this, dc, data, rcBox);
        else
        {
            // The box was filled with the button-face colour, so this window-coloured frame, two
            // pixels in, is what still outlines a disabled field.
            CRect rcFrame(rcBox);
            rcFrame.DeflateRect(2, 2);
            dc.Draw3dRect(&rcFrame, color(COLOR_WINDOW), color(COLOR_WINDOW));
            const CRect rcButton(rcBox.right - nButton, rcBox.top, rcBox.right, rcBox.bottom);
            const COLORREF arrColors[2] = {0, color(1018)};
            PaintGlyphCentered(&dc, rcButton, g_glyphCustomizeArrow, arrColors);
        }
    }
    else if (data.m_bEnabled)
    {
        // Two rings lie inside one another. The outer one has the menu's face colour; the inner
        // one turns sunken on hover and otherwise has the face colour as well, so the field shows
        // no visible border at rest.
        dc.Draw3dRect(&rcBox, color(COLOR_BTNFACE), color(COLOR_BTNFACE));
        CRect rcInner(rcBox);
        rcInner.DeflateRect(1, 1);
        if (data.m_bHighlighted)
            dc.Draw3dRect(&rcInner, color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT));
        else
            dc.Draw3dRect(&rcInner, color(COLOR_BTNFACE), color(COLOR_BTNFACE));
    }
    else
    {
        CRect rcFrame(rcBox);
        rcFrame.DeflateRect(2, 2);
        dc.Draw3dRect(&rcFrame, color(COLOR_WINDOW), color(COLOR_WINDOW));
        bPlainDisabled = true;
    }
    if (data.m_sHostedControlText.IsEmpty())
        return;
    CRect rcText(data.m_rcHostedControl);
    // The negative value moves the left edge inwards. A field at 50, 4 to 150, 18 gives a text
    // rectangle of 53, 4 to 150, 19 when plain and disabled, and of 54, 5 to 149, 18 otherwise.
    if (bPlainDisabled)
        rcText.InflateRect(-3, 0, 0, 1);
    else
        rcText.DeflateRect(4, 1, 1, 0);
    // DT_NOPREFIX below makes an ampersand in the field's text show as typed; in an item's caption
    // it would underline the next letter.
    MenuTextState state(dc, ItemFont(*this, data), color(data.m_bEnabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    DrawLine(dc, data.m_sHostedControlText, rcText, DT_SINGLELINE | DT_NOPREFIX | (bRtl ? kFormatRtl : 0));
}

// The native theme's hosted field: the box a little larger than the base
// one, in system colours; a plain field framed by the visual style's edit
// frame.
void CExtPaintManagerNativeXP::PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data)
{
    // While visual styles are off the base drawing is used with the colours of the paint manager.
    if (!g_PaintManager.m_UxTheme.IsControlThemingActive())
    {
        CExtPaintManager::PaintMenuItemInPlaceWnd(dc, data);
        return;
    }
    if (::IsRectEmpty(&data.m_rcItem) || ::IsRectEmpty(&data.m_rcHostedControl))
        return;
    const bool bRtl = data.IsRightToLeft();
    CRect rcBox(data.m_rcHostedControl);
    // One pixel less at the right and below than the base box. The field's button is still added
    // after this, so the box ends exactly at the button's right edge.
    rcBox.InflateRect(2, 2, 1, 2);
    const int nButton = data.m_bSubMenu ? GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam) : 0;
    rcBox.right += nButton;
    dc.FillSolidRect(&rcBox, ::GetSysColor(data.m_bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
    bool bPlainDisabled = false;
    if (data.m_bSubMenu)
    {
        if (data.m_bEnabled)
            PaintHostedFieldComboFrame(*this, dc, data, rcBox);
        else
        {
            CRect rcFrame(rcBox);
            rcFrame.DeflateRect(2, 2);
            dc.Draw3dRect(&rcFrame, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
            const CRect rcButton(rcBox.right - nButton, rcBox.top, rcBox.right, rcBox.bottom);
            const COLORREF arrColors[2] = {0, GetColor(1018, data.m_pOwner, data.m_lParam)};
            PaintGlyphCentered(&dc, rcButton, g_glyphCustomizeArrow, arrColors);
        }
    }
    else if (data.m_bEnabled)
    {
        // Unlike the base, which draws two rings, one call draws the frame here, on a rectangle 3
        // pixels inside the box. The highlight flag goes into it so the visual style can show the
        // hover.
        CRect rcFrame(rcBox);
        rcFrame.DeflateRect(3, 3);
        ControlFramePaintData frame(data.m_pOwner, rcFrame, true, data.m_bHighlighted, true, data.m_bHighlighted,
                                    false);
        PaintControlFrame(dc, frame);
    }
    else
    {
        CRect rcFrame(rcBox);
        rcFrame.DeflateRect(2, 2);
        dc.Draw3dRect(&rcFrame, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
        bPlainDisabled = true;
    }
    if (data.m_sHostedControlText.IsEmpty())
        return;
    CRect rcText(data.m_rcHostedControl);
    if (bPlainDisabled)
        rcText.InflateRect(-3, 0, 0, 1);
    else
        rcText.DeflateRect(4, 1, 1, 0);
    MenuTextState state(dc, ItemFont(*this, data),
                        GetColor(data.m_bEnabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW, data.m_pOwner, data.m_lParam));
    DrawLine(dc, data.m_sHostedControlText, rcText, DT_SINGLELINE | DT_NOPREFIX | (bRtl ? kFormatRtl : 0));
}

// Draws a two-pixel etched line over a filled row. A ribbon gallery is the exception: its line
// follows the client width of the menu, not the row, and the row gets no fill.
void CExtPaintManager::PaintMenuSeparator(CDC& dc, const RECT& rcRow, int, bool bRarelyUsed, bool, CObject* pPopup,
                                          LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    auto color = [&](int nColor) { return GetColor(nColor, pPopup, lParam); };
    if (IsGalleryPopup(pPopup))
    {
        CRect rcLine = GalleryClientRect(pPopup);
        rcLine.DeflateRect(3, 3);
        rcLine.top = rcRow.top;
        // The gallery's line sits at the top of its row, while the ordinary one below is centred.
        rcLine.bottom = rcLine.top + 2;
        dc.Draw3dRect(&rcLine, color(COLOR_BTNSHADOW), color(COLOR_BTNHIGHLIGHT));
        return;
    }
    CRect rc(rcRow);
    if (bRarelyUsed)
        dc.FillRect(&rc, &m_brushLight);
    else
        dc.FillSolidRect(&rc, color(1000));
    // The line stops half a small icon short of both ends, so 8 pixels when small icons are 16
    // wide. Then the two-pixel line is centred: in a row 6 high it covers the pixels 2 and 3.
    rc.DeflateRect(::GetSystemMetrics(SM_CXSMICON) / 2, 0);
    rc.top += (rc.Height() - 2) / 2;
    rc.bottom = rc.top + 2;
    dc.Draw3dRect(&rc, color(bRarelyUsed ? 1000 : 1009), color(1006));
}

// Draws a two-pixel etched line centred across the rectangle's thin side. A rectangle of zero
// width is allowed and is what the menu items pass: x of 181 gives 180 to 182. The background is
// filled only for an opaque call with an area to fill. The line ends one pixel short at the bottom
// or the right.
void CExtPaintManager::PaintSeparator(CDC& dc, const RECT& rcIn, bool bVert, bool bTransparent, CObject* pHelperSrc,
                                      LPARAM lParam)
{
    auto color = [&](int nColor) { return GetColor(nColor, pHelperSrc, lParam); };
    if (!bTransparent && !::IsRectEmpty(&rcIn))
        dc.FillSolidRect(&rcIn, color(1000));
    CRect rc(rcIn);
    if (bVert)
    {
        rc.left = (rcIn.left + rcIn.right) / 2 - 1;
        rc.right = rc.left + 2;
        rc.bottom -= 1;
    }
    else
    {
        rc.top = (rcIn.top + rcIn.bottom) / 2 - 1;
        rc.bottom = rc.top + 2;
        rc.right -= 1;
    }
    dc.Draw3dRect(&rc, color(1009), color(1006));
}

// Draws the row that shows the rest of a shortened menu. Highlighted, it gets the light brush and
// a raised frame. Otherwise it is painted as an enabled item with no text, icon or icon area,
// which gives it the same background as the rows around it. The chevron goes on top in both cases.
void CExtPaintManager::PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool, CObject* pPopup,
                                             LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    CRect rcInner(rcRow);
    rcInner.DeflateRect(1, 0);
    if (bHighlighted)
    {
        dc.FillRect(&rcInner, &m_brushLight);
        dc.Draw3dRect(&rcInner, GetColor(1006, pPopup, lParam), GetColor(1009, pPopup, lParam));
    }
    else
    {
        // Only the rectangles and the enabled flag carry meaning here. An icon area width of 0
        // leaves no gutter, and the id of 0 names no window command.
        MenuItemPaintData data(pPopup, rcInner, rcRow, 0, "", "", nullptr, false, false, false, false, false, true,
                               false, false, false, 0, nullptr);
        data.m_lParam = lParam;
        PaintMenuItem(dc, data);
    }
    const COLORREF arrColors[2] = {0, GetColor(1018, pPopup, lParam)};
    PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
}

// A menu's scroll button: a flat push button with the Marlett arrow.
static void PaintMenuScrollPushButton(CExtPaintManager& pm, CDC& dc, const RECT& rc, bool bUp, bool bHover,
                                      bool bPushed, bool bBorder, bool bTransparent, CObject* pHelperSrc, LPARAM lParam)
{
    // In the Marlett font "t" and "u" are the up and down arrows, so the font handed over with the
    // caption is needed for them to appear as arrows.
    CExtPaintManager::PushButtonPaintData data(
        pHelperSrc, true, rc, bUp ? "t" : "u", nullptr, true, bHover, bPushed, false, true, bBorder, false, false, 9,
        static_cast<HFONT>(pm.m_FontMarlett.GetSafeHandle()), false, 0, bTransparent);
    data.m_lParam = lParam;
    pm.PaintPushButtonPart(dc, data);
}

void CExtPaintManager::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp, const RECT& rc,
                                             CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    // Hovering and pressing look the same in the base theme: both are passed on as the pushed
    // state, and the hover state is not used.
    PaintMenuScrollPushButton(*this, dc, rc, bUp, false, bHover || bPushed, true, false, pHelperSrc, lParam);
}

// Uses the system's height for menu check marks; the Office 2003 theme builds on this value and
// enlarges it.
int CExtPaintManager::GetMenuCheckMarkSize()
{
    return ::GetSystemMetrics(SM_CYMENUCHECK);
}

// ---------------------------------------------------------------------------
// XP line

// The icon-area colours: a gradient over the triple of m_nClrIdXp (the
// rarely used one when bRarelyUsed) above 8 bits per pixel, else flat.
static void FillMenuIconArea(CExtPaintManagerXP& pm, CDC& dc, const RECT& rcIconArea, bool bRarelyUsed,
                             CObject* pHelperSrc, LPARAM lParam)
{
    // The id array holds two triples, the usual one from index 0 and the rarely used one from
    // index 3. Within a triple the order is start, end, middle, while the gradient call takes
    // start, middle, end, so the names matter here. A negative id means the theme names no
    // gradient, and the flat colour is used then.
    const int nFirst = bRarelyUsed ? 3 : 0;
    const int nStart = pm.m_nClrIdXp[nFirst], nEnd = pm.m_nClrIdXp[nFirst + 1], nMiddle = pm.m_nClrIdXp[nFirst + 2];
    if (GetThemeScreenBitsPerPixel() > 8 && nStart >= 0 && nMiddle >= 0 && nEnd >= 0)
        FillTwoPartGradient(&dc, rcIconArea, pm.GetColor(nStart, pHelperSrc, lParam),
                            pm.GetColor(nMiddle, pHelperSrc, lParam), pm.GetColor(nEnd, pHelperSrc, lParam), false, 1,
                            2, 256);
    else
        dc.FillSolidRect(&rcIconArea, pm.GetColor(bRarelyUsed ? 2006 : 1000, pHelperSrc, lParam));
}

// Fills the two parts of the row, lets the skin hooks have their turn, and falls back to a flat
// selection. A skinned background replaces both the selection and the sub-menu arrow. A selection
// skin replaces only the flat fill and its frame. Texts, icon and hosted field are drawn here in
// either case.
void CExtPaintManagerXP::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const COLORREF clrText = color(!data.m_bEnabled ? 1020 : data.m_bHighlighted ? 1019 : 1018);

    CRect rcIconArea, rcTextArea;
    // The bands are cut from the full row, while the selection below uses the item's own
    // rectangle; where that is smaller, a rim of the bands stays visible around it.
    SplitRow(data.m_rcItemRow, data.m_nIconAreaWidth, bRtl, rcIconArea, rcTextArea);
    // When the owner has painted the icon area, the text area is left alone as well, so that the
    // owner's background is kept under the whole row.
    if (!data.m_bOwnerPaintsIconArea)
    {
        FillMenuIconArea(*this, dc, rcIconArea, data.m_bRarelyUsed, data.m_pOwner, data.m_lParam);
        dc.FillSolidRect(&rcTextArea, color(2001));
    }
    // Has to follow the two fills. The overriding themes draw one line on each side of the border
    // between the areas, and a later fill would wipe them out.
    PaintMenuIconAreaSeparator(dc, data, rcIconArea, rcTextArea);

    // Called for items that are not highlighted too, as a skin may have a look for the resting
    // state. A result of true means that the hook has also drawn the sub-menu arrow, so the code
    // below must not draw a second one.
    const bool bSkinned = PaintMenuItemSkinBackground(dc, data, data.m_rcItem);
    bool bSelectionSkinned = false;
    if (data.m_bHighlighted && !bSkinned)
    {
        // Remembered beyond this block, because the arrow part of an open split item is filled
        // with a flat colour only when no image lies beneath it.
        bSelectionSkinned = PaintMenuItemSelectionSkin(dc, data, data.m_rcItem);
        if (!bSelectionSkinned)
        {
            dc.FillSolidRect(&data.m_rcItem, color(1001));
            const COLORREF clrFrame = color(2004);
            dc.Draw3dRect(&data.m_rcItem, clrFrame, clrFrame);
        }
    }

    CRect rcText(rcTextArea);
    // Adds 5 pixels on the side where the text starts. A text area from 24 to 200 gives 32 to 197,
    // or 3 to 168 for one from 0 to 176 in right-to-left.
    rcText.DeflateRect(3, 1);
    (bRtl ? rcText.right : rcText.left) += bRtl ? -5 : 5;
    // The area before the lines are split; the accelerator and the split separator need its full
    // height.
    const CRect rcTextBox(rcText);
    {
        // The override replaces the disabled and selected colours too, so whoever sets it decides
        // for which states it should apply.
        const COLORREF clrDraw = data.m_clrTextOverride != COLORREF(-1) ? data.m_clrTextOverride : clrText;
        MenuTextState state(dc, ItemFont(*this, data), clrDraw);
        const UINT nBase = bRtl ? kFormatRtl : 0;
        const CSize sizeText = MeasureLine(dc, data.m_sText, nBase);
        CRect rcSub(0, 0, 0, 0);
        const bool bSubText = !IsEmptyText(data.m_sSubText);
        SplitMenuItemTextLines(rcText, rcSub, sizeText.cy, bSubText);
        DrawLine(dc, data.m_sText, rcText, nBase | DT_SINGLELINE);
        if (bSubText)
        {
            MenuTextState subState(dc, static_cast<HFONT>(m_FontNormal.GetSafeHandle()), clrDraw);
            DrawLine(dc, data.m_sSubText, rcSub, nBase);
        }
        if (!IsEmptyText(data.m_sAccelText))
        {
            const CSize sizeAccel = MeasureLine(dc, data.m_sAccelText, nBase);
            // The gap is the 16 of the arrow box and 5 more. With a text box ending at 197 the
            // accelerator ends at 176, five pixels before an arrow box that starts at 181.
            const CRect rcAccel = MenuItemAccelRect(rcTextBox, sizeAccel, 5 + kArrowBox, bRtl);
            DrawLine(dc, data.m_sAccelText, rcAccel, nBase | DT_SINGLELINE);
        }
    }

    if (data.m_bSubMenu && !bSkinned)
    {
        CRect rcBox = ArrowBox(data.m_rcItem, bRtl);
        if (data.m_bCustomizeList)
        {
            const COLORREF arrGlyph[2] = {0, color(1018)};
            PaintGlyphCentered(&dc, rcBox, data.m_bSplitSubMenu ? g_glyphMenuArrowBar : g_glyphMenuArrow, arrGlyph);
        }
        else
        {
            COLORREF clrArrow = clrText;
            const int xInner = bRtl ? rcBox.right : rcBox.left;
            if (data.m_bSplitSubMenu && data.m_bHighlighted)
            {
                clrArrow = color(1019);
                // The arrow part lies inside the selection's frame and reaches one pixel beyond
                // the arrow box towards the text. For an item from 0 to 200 it is 180 to 199 and
                // the divider is at 180; in right-to-left it is 1 to 20 with the divider at 19.
                CRect rcPart(data.m_rcItem);
                rcPart.DeflateRect(0, 1);
                if (bRtl)
                {
                    rcPart.left = data.m_rcItem.left + 1;
                    rcPart.right = xInner + 1;
                }
                else
                {
                    rcPart.left = xInner - 1;
                    rcPart.right = data.m_rcItem.right - 1;
                }
                if (data.m_bSubMenuOpen && !bSelectionSkinned)
                    dc.FillSolidRect(&rcPart, color(2003));
                // The divider follows the fill of the open state, which would otherwise cover it.
                const int xDivider = bRtl ? rcPart.right - 1 : rcPart.left;
                dc.FillSolidRect(xDivider, rcPart.top, 1, rcPart.Height(), color(2004));
            }
            else if (data.m_bSplitSubMenu)
                PaintSeparator(dc, CRect(xInner, rcTextBox.top, xInner, rcTextBox.bottom), true, true, data.m_pOwner,
                               data.m_lParam);
            rcBox.left += 2;
            DrawMarlettArrow(*this, dc, rcBox, bRtl, clrArrow);
        }
    }
    PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
}

// Follows the order of the base version, with flat frames and with gradients or skins for the
// checked boxes. The icon is laid out with a shift of 1, so in a 24-pixel area a 16-pixel icon
// starts at 3 where the base starts at 4.
void CExtPaintManagerXP::PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    const IconLayout layout = LayOutIcon(data, bRtl, 1);
    // Checked boxes are offered to the skin only in ribbon-style menus. Elsewhere the hook is not
    // called at all, and the flat or gradient box is drawn.
    const bool bSkinOwner = data.IsRibbonStyleMenu();
    const COLORREF clrFrame = color(data.m_bHighlighted ? 2005 : 2004);
    // The checked fill: the theme's gradient for the highlight state when it
    // names one, else a flat colour.
    auto fillChecked = [&](const CRect& rc, COLORREF clrFlat) {
        // The array holds the colour ids in pairs: 4 and 5 for a highlighted item, 2 and 3
        // otherwise. Both ids of a pair must be set, since a gradient needs two colours; else the
        // flat colour passed in is used.
        const int nPair = data.m_bHighlighted ? 4 : 2;
        const int nTop = m_nClrIdXpItem[nPair], nBottom = m_nClrIdXpItem[nPair + 1];
        if (nTop >= 0 && nBottom >= 0)
            FillGradientRect(&dc, rc, color(nBottom), color(nTop), true, 256);
        else
            dc.FillSolidRect(&rc, clrFlat);
    };
    if (!layout.rcSideBox.IsRectEmpty() &&
        !(bSkinOwner && PaintMenuItemCheckMarkSkin(dc, data, layout.rcSideBox, false)))
    {
        fillChecked(layout.rcSideBox, color(data.m_bHighlighted ? 2003 : 1001));
        const CPoint pt = layout.rcSideBox.CenterPoint();
        DrawCheckMarkGlyph(&dc, pt.x - 3, pt.y - 3, color(1018));
        dc.Draw3dRect(&layout.rcSideBox, clrFrame, clrFrame);
    }
    CRect rcMarkBox(layout.rcIcon);
    rcMarkBox.InflateRect(2, 2);
    const bool bMarked = data.m_bCheckMark || data.m_bRadioMark;
    if (bMarked && !(bSkinOwner && PaintMenuItemCheckMarkSkin(dc, data, rcMarkBox, true)))
    {
        // The highlight is tested before the indeterminate state, so a hovered box looks the same
        // for both. At rest, an indeterminate box gets the selection colour changed in lightness
        // and saturation, matched to a colour the device can show.
        if (data.m_bHighlighted)
            fillChecked(rcMarkBox, color(2003));
        else if (data.m_bIndeterminate)
            dc.FillSolidRect(&rcMarkBox, dc.GetNearestColor(AdjustColorHLS(color(1001), 0, 0.85, 0.5)));
        else
            fillChecked(rcMarkBox, color(1001));
    }
    if (!data.HasIcon())
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, layout.rcIcon, data.m_bHighlighted, false, data.m_bEnabled,
                         COLORREF(-1));
    else
    {
        PaintIcon(dc, true, data.m_pIcon, layout.rcIcon, bMarked, data.m_bEnabled, data.m_bHighlighted, 4, bRtl,
                  nullptr, nullptr, nullptr, data.m_clrIconTint);
        // The hovered icon's frame, in the line's one frame colour.
        if (data.m_bHighlighted && data.m_bEnabled && !bMarked)
            dc.Draw3dRect(&rcMarkBox, clrFrame, clrFrame);
    }
    if (bMarked)
    {
        // An item with an icon keeps its image and shows the mark only as the box behind it and
        // the frame around it.
        if (!data.HasIcon())
            DrawMenuItemMark(dc, data, layout.rcIcon, color(1018));
        dc.Draw3dRect(&rcMarkBox, clrFrame, clrFrame);
    }
}

// Draws the hosted field with a single-colour frame. Unlike the base version, the combo-box frame
// is painted for a disabled drop-down field as well, and one text rectangle serves all states.
void CExtPaintManagerXP::PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem) || ::IsRectEmpty(&data.m_rcHostedControl))
        return;
    const bool bRtl = data.IsRightToLeft();
    auto color = [&](int nColor) { return GetColor(nColor, data.m_pOwner, data.m_lParam); };
    CRect rcBox(data.m_rcHostedControl);
    rcBox.InflateRect(1, 2);
    if (data.m_bSubMenu)
        rcBox.right += GetFieldDropDownButtonWidth(data.m_pOwner, data.m_lParam);
    dc.FillSolidRect(&rcBox, ::GetSysColor(data.m_bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (data.m_bSubMenu)
        PaintHostedFieldComboFrame(*this, dc, data, rcBox);
    // Picks the frame drawn last. -1 means none: a highlighted drop-down field keeps just the
    // combo-box frame painted above. Otherwise a disabled field gets 2012, an enabled one 2011,
    // and a highlighted field without a drop-down 2004.
    const int nFrame = data.m_bSubMenu       ? (data.m_bHighlighted ? -1
                                                : data.m_bEnabled   ? 2011
                                                                    : 2012)
                       : data.m_bHighlighted ? 2004
                       : data.m_bEnabled     ? 2011
                                             : 2012;
    if (nFrame >= 0)
        dc.Draw3dRect(&rcBox, color(nFrame), color(nFrame));
    if (data.m_sHostedControlText.IsEmpty())
        return;
    CRect rcText(data.m_rcHostedControl);
    rcText.DeflateRect(4, 1, 1, 0);
    MenuTextState state(dc, ItemFont(*this, data), color(data.m_bEnabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW));
    DrawLine(dc, data.m_sHostedControlText, rcText, DT_SINGLELINE | DT_NOPREFIX | (bRtl ? kFormatRtl : 0));
}

// Paints the row's two bands as an item's are painted, so that the icon area runs on through the
// separator, and then a line one pixel high. In an ordinary menu that line lies in the text area
// only, starting 3 pixels in.
void CExtPaintManagerXP::PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                            bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    // A record made for this call only: IsRightToLeft and the icon-area hook need the owner and
    // the flag from it. Its rectangles stay empty.
    MenuItemPaintData data;
    data.m_pOwner = pPopup;
    data.m_lParam = lParam;
    data.m_bOwnerPaintsIconArea = bOwnerPaintsIconArea;
    const bool bRtl = data.IsRightToLeft();
    CRect rcIconArea, rcTextArea;
    SplitRow(rcRow, nIconAreaWidth, bRtl, rcIconArea, rcTextArea);
    if (!bOwnerPaintsIconArea)
    {
        FillMenuIconArea(*this, dc, rcIconArea, bRarelyUsed, pPopup, lParam);
        dc.FillSolidRect(&rcTextArea, GetColor(2001, pPopup, lParam));
    }
    PaintMenuIconAreaSeparator(dc, data, rcIconArea, rcTextArea);
    CRect rcLine(rcTextArea);
    (bRtl ? rcLine.right : rcLine.left) += bRtl ? -3 : 3;
    if (IsGalleryPopup(pPopup))
    {
        const CRect rcClient = GalleryClientRect(pPopup);
        // In a gallery the line crosses the icon area as well and reaches to one pixel from both
        // client edges.
        rcLine.left = rcClient.left + 1;
        rcLine.right = rcClient.right - 1;
    }
    // For a row 5 pixels high this is 5 / 2 - 1 = 1 pixel below the top.
    rcLine.top = rcRow.top + (rcRow.bottom - rcRow.top) / 2 - 1;
    rcLine.bottom = rcLine.top + 1;
    dc.FillSolidRect(&rcLine, GetColor(2002, pPopup, lParam));
}

// A line one pixel wide in place of the base's etched pair. A rectangle of zero width works as
// well: x of 181 gives 180 to 181.
void CExtPaintManagerXP::PaintSeparator(CDC& dc, const RECT& rcIn, bool bVert, bool bTransparent, CObject* pHelperSrc,
                                        LPARAM lParam)
{
    if (!bTransparent && !::IsRectEmpty(&rcIn))
        dc.FillSolidRect(&rcIn, GetColor(1000, pHelperSrc, lParam));
    CRect rc(rcIn);
    if (bVert)
    {
        rc.left = (rcIn.left + rcIn.right) / 2 - 1;
        rc.right = rc.left + 1;
        rc.DeflateRect(0, 1);
    }
    else
    {
        rc.top = (rcIn.top + rcIn.bottom) / 2 - 1;
        rc.bottom = rc.top + 1;
        rc.DeflateRect(1, 0);
    }
    // Taking one pixel off both ends can use up a very short separator; nothing is drawn then.
    if (!rc.IsRectEmpty())
        dc.FillSolidRect(&rc, GetColor(2002, pHelperSrc, lParam));
}

void CExtPaintManagerXP::PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool, CObject* pPopup,
                                               LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    PaintMenuExpandRowBackground(*this, dc, rcRow, bHighlighted, pPopup, lParam);
    CRect rcInner(rcRow);
    rcInner.DeflateRect(1, 0);
    const COLORREF arrColors[2] = {0, GetColor(1018, pPopup, lParam)};
    PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
}

// Paints the expand row without its glyph, so that the callers can put their own picture on top. A
// row at rest is painted as an empty item. A highlighted one tries the background skin, then the
// selection skin, and then a push button; the first that succeeds ends the work.
void PaintMenuExpandRowBackground(CExtPaintManagerXP& pm, CDC& dc, const RECT& rcRow, bool bHighlighted,
                                  CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    CRect rcInner(rcRow);
    rcInner.DeflateRect(1, 0);
    // The width is taken from the menu's last item, so that the gutter of the expand row continues
    // the one above it. An empty menu, or one that ends with a separator, leaves it at 0 and the
    // row gets no gutter.
    int nIconAreaWidth = 0;
    if (CExtPopupMenuThemeServices* pMenu = PopupMenuServices(pPopup))
    {
        const int nLast = pMenu->GetMenuItemCount() - 1;
        if (nLast >= 0 && !pMenu->IsMenuItemSeparator(nLast))
            nIconAreaWidth = pMenu->GetMenuItemIconAreaWidth(nLast);
    }
    MenuItemPaintData data(pPopup, rcInner, rcRow, nIconAreaWidth, "", "", nullptr, false, false, false, false, false,
                           true, false, false, false, 0, nullptr);
    data.m_lParam = lParam;
    if (!bHighlighted)
    {
        pm.PaintMenuItem(dc, data);
        return;
    }
    // Set only now because the record was built for the resting state; the selection hooks return
    // false for a record that is not highlighted.
    data.m_bHighlighted = true;
    if (pm.PaintMenuItemSkinBackground(dc, data, rcInner) || pm.PaintMenuItemSelectionSkin(dc, data, rcInner))
        return;
    CExtPaintManager::PushButtonPaintData button(pPopup, true, rcInner, "", nullptr, true, true, false, false, true,
                                                 true, false, false, 9);
    button.m_lParam = lParam;
    pm.PaintPushButtonPart(dc, button);
}

// A hovered or pressed button is first offered to the item skins, so that it matches the menu's
// selection.
void CExtPaintManagerXP::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp, const RECT& rc,
                                               CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    bool bSkinned = false;
    if (bHover || bPushed)
    {
        // The hooks expect a menu item, so the button poses as a highlighted, enabled one that
        // fills the whole rectangle. The second hook is tried only if the first has drawn nothing.
        MenuItemPaintData data;
        data.m_pOwner = pHelperSrc;
        data.m_lParam = lParam;
        data.m_rcItem = data.m_rcItemRow = rc;
        data.m_bHighlighted = true;
        data.m_bEnabled = true;
        bSkinned = PaintMenuItemSkinBackground(dc, data, rc) || PaintMenuItemSelectionSkin(dc, data, rc);
    }
    // Over a skin the push button is transparent, without border, hover or pressed state, so it
    // adds just the arrow and leaves the skin visible.
    if (bSkinned)
        PaintMenuScrollPushButton(*this, dc, rc, bUp, false, false, false, true, pHelperSrc, lParam);
    else
        PaintMenuScrollPushButton(*this, dc, rc, bUp, bHover, bHover || bPushed, true, false, pHelperSrc, lParam);
}

// A hook for lines between the icon area and the text area. This theme draws none there; themes
// with gutter lines override it.
void CExtPaintManagerXP::PaintMenuIconAreaSeparator(CDC&, MenuItemPaintData&, const RECT&, const RECT&) {}

// The hooks share one contract: true means the part has been painted and the caller leaves out its
// own version, false means nothing was drawn. An override should therefore test what it needs
// before it draws. True from this one also stands for the selection and the sub-menu arrow.
bool CExtPaintManagerXP::PaintMenuItemSkinBackground(CDC&, MenuItemPaintData&, const RECT&)
{
    return false;
}

// True replaces the flat selection fill and its frame only; the caller still draws the sub-menu
// arrow.
bool CExtPaintManagerXP::PaintMenuItemSelectionSkin(CDC&, MenuItemPaintData&, const RECT&)
{
    return false;
}

// The last argument tells the two uses apart: true for the box behind an icon or mark, false for
// the side check box.
bool CExtPaintManagerXP::PaintMenuItemCheckMarkSkin(CDC&, MenuItemPaintData&, const RECT&, bool)
{
    return false;
}

// Shared with the themes that keep the XP scroll-button look but try only
// the selection skin.
void PaintMenuScrollButtonSelectionSkinned(CExtPaintManagerXP& pm, CDC& dc, bool bHover, bool bPushed, bool bUp,
                                           const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    if (::IsRectEmpty(&rc))
        return;
    bool bSkinned = false;
    if (bHover || bPushed)
    {
        CExtPaintManager::MenuItemPaintData data;
        data.m_pOwner = pHelperSrc;
        data.m_lParam = lParam;
        data.m_rcItem = data.m_rcItemRow = rc;
        data.m_bHighlighted = true;
        data.m_bEnabled = true;
        bSkinned = pm.PaintMenuItemSelectionSkin(dc, data, rc);
    }
    // The button stays transparent with its border in both cases. It is shown as pushed only when
    // no skin was drawn, else the pushed look would lie over the selection image.
    PaintMenuScrollPushButton(pm, dc, rc, bUp, false, (bHover || bPushed) && !bSkinned, true, true, pHelperSrc, lParam);
}

// ---------------------------------------------------------------------------
// The Office 2003 line's menu parts: etched bar separators, the expand row
// with its shaded ball and the larger check-mark size.

namespace {

// The intensity of each pixel of the expand row's ball (rows from the top,
// columns from the left); 255 is transparent.
const BYTE g_arrExpandBall[16][16] = {
    {255, 255, 255, 255, 255, 234, 234, 198, 198, 198, 198, 255, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {255, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 255},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {255, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 255},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 255, 90, 36, 18, 0, 0, 54, 255, 255, 255, 255, 255},
};

// Mixes two colour channels: an intensity of 0 gives c2, and higher values move towards c1. With
// c1 of 100, c2 of 200 and an intensity of 51 the result is 200 - 100 * 51 / 255 = 180. The
// product is formed before the division, so the integer arithmetic keeps its precision.
int BallChannel(int c1, int c2, int a)
{
    return c2 - (c2 - c1) * a / 255;
}

} // namespace

// Handles separators of tool bars, status bars and bar buttons only, and not in high contrast or
// with 8 bits per pixel or less. False means that nothing was drawn and the caller has to draw its
// plain separator. The insets shorten the line at both ends, except on status bars, where it keeps
// its full length.
bool PaintEtchedBarSeparator(CExtPaintManagerOffice2003& pm, CDC& dc, const RECT& rcIn, bool bVert, bool bTransparent,
                             CObject* pHelperSrc, LPARAM lParam, int nInsetVert, int nInsetHorz)
{
    const bool bStatusBar = IsKindOfClassNamed(pHelperSrc, ext_class_name::kStatusControlBar);
    if (pm.IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8 ||
        !(bStatusBar || IsKindOfClassNamed(pHelperSrc, ext_class_name::kToolControlBar) ||
          IsKindOfClassNamed(pHelperSrc, ext_class_name::kBarButton)))
        return false;
    if (!bTransparent && !::IsRectEmpty(&rcIn))
        dc.FillSolidRect(&rcIn, pm.GetColor(1000, pHelperSrc, lParam));
    CRect rc(rcIn);
    if (bVert)
    {
        rc.left = (rcIn.left + rcIn.right) / 2 - 1;
        // With an inset of 2, a vertical separator from 0 to 22 gives a line from 2 to 20.
        rc.right = rc.left + 2;
        if (!bStatusBar)
            rc.DeflateRect(0, nInsetVert);
    }
    else
    {
        rc.top = (rcIn.top + rcIn.bottom) / 2 - 1;
        rc.bottom = rc.top + 2;
        if (!bStatusBar)
            rc.DeflateRect(nInsetHorz, 0);
    }
    if (!rc.IsRectEmpty())
        dc.Draw3dRect(&rc, pm.GetColor(3011, pHelperSrc, lParam), pm.GetColor(3010, pHelperSrc, lParam));
    // Also true when the insets left no line to draw: the separator counts as handled, and the
    // caller must not draw another one.
    return true;
}

// The insets are 2 for vertical and 3 for horizontal lines. Separators inside menus have another
// kind of owner and get the XP line.
void CExtPaintManagerOffice2003::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    if (!PaintEtchedBarSeparator(*this, dc, rc, bVert, bTransparent, pHelperSrc, lParam, 2, 3))
        CExtPaintManagerXP::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
}

// Draws the row's background, a shaded ball in its middle and the chevron on top. The shading
// needs more than 256 colours, so high contrast and low colour depths use the XP version.
void CExtPaintManagerOffice2003::PaintMenuExpandButton(CDC& dc, const RECT& rcRowIn, bool bHighlighted,
                                                       bool bHighlightedAlt, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRowIn))
        return;
    if (IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8)
    {
        CExtPaintManagerXP::PaintMenuExpandButton(dc, rcRowIn, bHighlighted, bHighlightedAlt, pPopup, lParam);
        return;
    }
    MenuItemPaintData owner;
    owner.m_pOwner = pPopup;
    CRect rcRow(rcRowIn);
    // An odd width loses one pixel at the trailing edge, so that the ball and the chevron are
    // centred without a remainder. A row of 101 becomes 100, the inner part 98, and the ball
    // starts (98 - 16) / 2 = 41 pixels in.
    if ((rcRow.Width() & 1) != 0)
        (owner.IsRightToLeft() ? rcRow.left : rcRow.right) += owner.IsRightToLeft() ? 1 : -1;
    // The background follows bHighlightedAlt; bHighlighted matters only to the fallback above.
    PaintMenuExpandRowBackground(*this, dc, rcRow, bHighlightedAlt, pPopup, lParam);

    CRect rcInner(rcRow);
    rcInner.DeflateRect(1, 0);
    const COLORREF clr1 = GetColor(3037, pPopup, lParam), clr2 = GetColor(3038, pPopup, lParam);
    const int x0 = rcInner.left + (rcInner.Width() - 16) / 2, y0 = rcInner.top + (rcInner.Height() - 16) / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int a = g_arrExpandBall[y][x];
            // These pixels are left out so that the row's background shows around the round shape;
            // the formula would otherwise give them the plain first colour.
            if (a == 255)
                continue;
            dc.SetPixel(x0 + x, y0 + y,
                        RGB(BallChannel(GetRValue(clr1), GetRValue(clr2), a),
                            BallChannel(GetGValue(clr1), GetGValue(clr2), a),
                            BallChannel(GetBValue(clr1), GetBValue(clr2), a)));
        }
    const COLORREF arrColors[2] = {0, GetColor(1018, pPopup, lParam)};
    PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
}

// Makes the check-mark area at least 18 pixels, except in high contrast. A system value of 15
// becomes 18, and 19 stays 19.
int CExtPaintManagerOffice2003::GetMenuCheckMarkSize()
{
    const int nSize = CExtPaintManagerXP::GetMenuCheckMarkSize();
    if (IsHighContrast())
        return nSize;
    return nSize < 19 ? 18 : nSize;
}

// ---------------------------------------------------------------------------
// The Studio line's menu parts: thin tool-bar separators, the two gutter
// lines of Studio 2008 and the selection images of Studio 2008 and 2010.

void CExtPaintManagerStudio2005::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                CObject* pHelperSrc, LPARAM lParam)
{
    // The thin line is for tool bars only. Other owners go to the Office 2003 version, which
    // etches status bars and bar buttons and passes the rest on to XP.
    if (IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8 ||
        !IsKindOfClassNamed(pHelperSrc, ext_class_name::kToolControlBar))
    {
        CExtPaintManagerOffice2003::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
        return;
    }
    if (!bTransparent && !::IsRectEmpty(&rc))
        dc.FillSolidRect(&rc, GetColor(1000, pHelperSrc, lParam));
    const COLORREF clrLine = GetColor(2002, pHelperSrc, lParam);
    // A vertical line takes the full height. A horizontal one starts 1 pixel in and is 4 shorter
    // than the rectangle, so 0 to 100 gives 1 to 97. The width test keeps the length above zero.
    if (bVert)
        dc.FillSolidRect((rc.left + rc.right) / 2, rc.top, 1, rc.bottom - rc.top, clrLine);
    else if (rc.right - rc.left > 4)
        dc.FillSolidRect(rc.left + 1, (rc.top + rc.bottom) / 2, rc.right - rc.left - 4, 1, clrLine);
}

// Draws two lines side by side at the inner edge of the icon area, one on each side of the border.
// An area from 0 to 24 gets them at 23 and 24; in right-to-left, one from 176 to 200 gets them at
// 176 and 175. The second lies in the text area, so that must have been filled before.
void CExtPaintManagerStudio2008::PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                                            const RECT&)
{
    if (data.m_bOwnerPaintsIconArea || IsHighContrast() || ::IsRectEmpty(&rcIconArea))
        return;
    const bool bRtl = data.IsRightToLeft();
    const int nHeight = rcIconArea.bottom - rcIconArea.top;
    dc.FillSolidRect(bRtl ? rcIconArea.left : rcIconArea.right - 1, rcIconArea.top, 1, nHeight,
                     GetColor(5000, data.m_pOwner, data.m_lParam));
    dc.FillSolidRect(bRtl ? rcIconArea.left - 1 : rcIconArea.right, rcIconArea.top, 1, nHeight,
                     GetColor(5001, data.m_pOwner, data.m_lParam));
}

// A selection image drawn as a nine-part skin with padding 3 over the item.
static bool PaintSelectionImage(CDC& dc, const CExtBitmap& bmp, const RECT& rcItem)
{
    // A missing image is reported as not drawn, so the item falls back to the flat selection and
    // does not lose its highlight.
    if (bmp.IsEmpty())
        return false;
    // The outer 3 pixels on each side keep their size, and only the middle is stretched, so the
    // image's border stays sharp at item widths of many sizes.
    const RECT rcPadding = {3, 3, 3, 3};
    const CSize size = bmp.GetSize();
    bmp.AlphaBlendSkin(dc.GetSafeHdc(), rcItem, CRect(0, 0, size.cx, size.cy), rcPadding, CExtBitmap::SKIN_STRETCH,
                       true, true, 255);
    return true;
}

// On Vista and later one image is used whatever the visual style is. Before that the kind of
// visual style picks it, and kinds not listed share the last one. The numbers are positions in
// m_arrBmpStudio2008Glyph, so the array's order and this switch have to change together.
bool CExtPaintManagerStudio2008::PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast() || !data.m_bHighlighted)
        return false;
    int nImage;
    if (g_PaintManager.m_bOsVistaPlus)
        nImage = 4;
    else
        switch (GetVisualStyleKind())
        {
        case 1:
            nImage = 0;
            break;
        case 2:
            nImage = 1;
            break;
        case 4:
            nImage = 3;
            break;
        case 3:
        case 5:
        case 6:
            nImage = 2;
            break;
        default:
            nImage = 5;
            break;
        }
    return PaintSelectionImage(dc, m_arrBmpStudio2008Glyph[nImage], rcItem);
}

bool CExtPaintManagerStudio2010::PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast() || !data.m_bHighlighted)
        return false;
    return PaintSelectionImage(dc, m_bmpMenuSelection, rcItem);
}

// ---------------------------------------------------------------------------
// The Office 2007/2010 skin engine's menu items: skinned item backgrounds
// with the sub-menu arrow, skinned check marks and their boxes, the gutter
// lines of the icon area, the ribbon text colour, bar separators and menu
// scroll buttons.

namespace {

// A source cell of a stacked skin, moved down by whole parts.
CRect PartRect(int nWidth, int nPartHeight, int nPart)
{
    // A skin 16 wide with parts 22 high has its part 2 at 0, 44 to 16, 66.
    return CRect(0, nPart * nPartHeight, nWidth, (nPart + 1) * nPartHeight);
}

} // namespace

// Sets the ribbon text colour and leaves the drawing to the parent theme. Only enabled items get
// it, because an override would also hide the disabled colour. A colour that the caller has set is
// kept. The value is written into the caller's record and stays there after the call.
void CExtPaintManagerOffice2007_Impl::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    if (!IsHighContrast() && data.m_bEnabled && m_clrRibbonButtonText != COLORREF(-1) &&
        data.m_clrTextOverride == COLORREF(-1) && data.IsRibbonStyleChain())
        data.m_clrTextOverride = m_clrRibbonButtonText;
    CExtPaintManagerOffice2003::PaintMenuItem(dc, data);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data,
                                                                 const RECT& rcIconArea, const RECT&)
{
    if (data.m_bOwnerPaintsIconArea || IsHighContrast() || ::IsRectEmpty(&rcIconArea))
        return;
    // The lines lie at the icon area's inner edge: its right edge, its left
    // edge in right-to-left menus.
    const bool bRtl = data.IsRightToLeft();
    const int xFirst = bRtl ? rcIconArea.left : rcIconArea.right - 1;
    const int xSecond = bRtl ? rcIconArea.left - 1 : rcIconArea.right;
    const int nHeight = rcIconArea.bottom - rcIconArea.top;
    // The first two entries of this array serve as the colours of the two gutter lines. Either one
    // may be COLORREF(-1), and that line is then left out.
    if (m_arrClrCheckRadio[0] != COLORREF(-1))
        dc.FillSolidRect(xFirst, rcIconArea.top, 1, nHeight, m_arrClrCheckRadio[0]);
    if (m_arrClrCheckRadio[1] != COLORREF(-1))
        dc.FillSolidRect(xSecond, rcIconArea.top, 1, nHeight, m_arrClrCheckRadio[1]);
}

// Draws an item from two skins side by side, a main piece and a 16-pixel piece for the arrow, and
// adds the arrow image itself. For that reason the caller leaves out its own arrow when this
// returns true.
bool CExtPaintManagerOffice2007_Impl::PaintMenuItemSkinBackground(CDC& dc, MenuItemPaintData& data, const RECT& rcItem)
{
    if (IsHighContrast())
        return false;
    // In an ordinary pop-up menu the skin is used only with the 2010 menu style; a menu in ribbon
    // style has it either way. Without it the XP selection is drawn.
    if (!m_bOffice2010MenuStyle && IsKindOfClassNamed(data.m_pOwner, ext_class_name::kPopupMenuWnd) &&
        !data.IsRibbonStyleMenu())
        return false;
    // All five images are checked before the first one is drawn. Returning false half-way would
    // leave parts of the skin beneath the flat version.
    if (m_bmpMenuItemLarge.IsEmpty() || m_bmpMenuItemLargeArrow.IsEmpty() || m_bmpMenuItemSmall.IsEmpty() ||
        m_bmpMenuItemSmallArrow.IsEmpty() || m_bmpMenuSubArrow.IsEmpty())
        return false;
    const bool bLarge = data.m_bLargeItem;
    const CExtBitmap& bmpMain = bLarge ? m_bmpMenuItemLarge : m_bmpMenuItemSmall;
    const CExtBitmap& bmpArrow = bLarge ? m_bmpMenuItemLargeArrow : m_bmpMenuItemSmallArrow;
    const int nPartHeight = bLarge ? m_nMenuItemSkinHeightLarge : m_nMenuItemSkinHeightSmall;
    // The paddings are stored as large main, large arrow, small main, small arrow. They are copied
    // because the inner ones are set to 0 below for items that are not split, and the theme's own
    // values must not change.
    CRect rcPadMain(m_arrRcMenuItemPadding[bLarge ? 0 : 2]);
    CRect rcPadArrow(m_arrRcMenuItemPadding[bLarge ? 1 : 3]);

    const bool bRtl = data.IsRightToLeft();
    CRect rcMainDst(rcItem), rcArrowDst(rcItem);
    // The pieces meet here: an item from 0 to 200 is divided at 184, or at 16 in right-to-left.
    const int xSplit = bRtl ? rcItem.left + 16 : rcItem.right - 16;
    rcMainDst.right = xSplit;
    rcArrowDst.left = xSplit;

    // The skins of the first release stack their parts in another order, so a highlighted item is
    // part 2 there and part 1 in the other themes. Part 0 is the resting state in both.
    const bool bRelease1 = IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1));
    int nMainPart = data.m_bHighlighted ? (bRelease1 ? 2 : 1) : 0;
    int nArrowPart = nMainPart;
    // A split item shows which half is active by giving the halves different parts. In the first
    // release an open sub-menu gives main 2 and arrow 1, and a closed one 2 for both. Elsewhere
    // open gives main 2 and arrow 1, closed main 1 and arrow 2.
    if (data.m_bHighlighted && data.m_bSplitSubMenu)
    {
        if (bRelease1)
        {
            if (data.m_bSubMenuOpen)
                nArrowPart = 1;
        }
        else if (data.m_bSubMenuOpen)
            nMainPart = 2;
        else
            nArrowPart = 2;
    }
    CRect rcMainSrc = PartRect(bmpMain.GetSize().cx, nPartHeight, nMainPart);
    CRect rcArrowSrc = PartRect(bmpArrow.GetSize().cx, nPartHeight, nArrowPart);
    // An item that is not split should look like one piece. The borders where the skins meet are
    // cut from the source and their padding is set to 0: a main skin 20 wide with a right padding
    // of 3 is read from 0 to 17. Cutting only one of the two would leave a seam or stretch the
    // border.
    if (!data.m_bSplitSubMenu)
    {
        rcMainSrc.right -= rcPadMain.right;
        rcPadMain.right = 0;
        rcArrowSrc.left += rcPadArrow.left;
        rcPadArrow.left = 0;
    }
    HDC hDC = dc.GetSafeHdc();
    // HALFTONE gives smoother stretching but is used only on NT systems. The former mode is put
    // back once both skins are drawn.
    const int nOldMode = dc.SetStretchBltMode(g_PaintManager.m_bOsNT ? HALFTONE : COLORONCOLOR);
    bmpMain.AlphaBlendSkin(hDC, rcMainDst, rcMainSrc, rcPadMain, CExtBitmap::SKIN_STRETCH, true, true, 255);
    bmpArrow.AlphaBlendSkin(hDC, rcArrowDst, rcArrowSrc, rcPadArrow, CExtBitmap::SKIN_STRETCH, true, true, 255);
    dc.SetStretchBltMode(nOldMode);

    if (data.m_bSubMenu)
    {
        // The arrow belongs in the 16-pixel strip. In right-to-left that strip is the left piece,
        // which is rcMainDst here.
        const CRect& rcPiece = bRtl ? rcMainDst : rcArrowDst;
        CExtBitmap bmpMirrored;
        const CExtBitmap* pGlyph = &m_bmpMenuSubArrow;
        if (bRtl)
        {
            // The mirroring works on a copy, so the theme's own arrow image stays as it is for
            // later left-to-right menus.
            bmpMirrored = m_bmpMenuSubArrow;
            bmpMirrored.FlipHorizontal();
            pGlyph = &bmpMirrored;
        }
        const CSize sizeGlyph = pGlyph->GetSize();
        const int x = rcPiece.left + (rcPiece.Width() - sizeGlyph.cx) / 2;
        const int y = rcPiece.top + (rcPiece.Height() - sizeGlyph.cy) / 2;
        pGlyph->AlphaBlend(hDC, x, y, sizeGlyph.cx, sizeGlyph.cy, 0, 0, sizeGlyph.cx, sizeGlyph.cy, 255);
    }
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintMenuItemCheckMarkSkin(CDC& dc, MenuItemPaintData& data, const RECT& rc,
                                                                 bool bBox)
{
    // Both images must be present, although one call draws only one of them. A theme thus uses
    // skinned marks and boxes together or not at all.
    if (IsHighContrast() || m_bmpMenuCheckMark.IsEmpty() || m_bmpMenuCheckBkgnd.IsEmpty())
        return false;
    const CExtBitmap& bmp = bBox ? m_bmpMenuCheckBkgnd : m_bmpMenuCheckMark;
    const SIZE& sizePart = bBox ? m_sizeMenuCheckBkgnd : m_sizeMenuCheckMark;
    const bool bDisabled = !data.m_bEnabled;
    const RECT& rcPadding = bBox ? (bDisabled ? m_rcMenuCheckBkgndMargins : m_rcMenuCheckMarkMargins)
                                 : (bDisabled ? m_rcMenuCheckBkgndPadding : m_rcMenuCheckMarkPadding);
    // The skin holds two parts on top of each other, first the enabled and then the disabled look.
    const CRect rcSrc = PartRect(sizePart.cx, sizePart.cy, bDisabled ? 1 : 0);
    // There is no separate image for the indeterminate state; it is the same skin blended at 64 of
    // 255, about a quarter of its strength.
    bmp.AlphaBlendSkin(dc.GetSafeHdc(), rc, rcSrc, rcPadding, CExtBitmap::SKIN_STRETCH, true, true,
                       data.m_bIndeterminate ? 64 : 255);
    return true;
}

// Uses insets one pixel smaller than those of Office 2003, so the lines are longer. The fallback
// goes straight to XP, since the Office 2003 version would only repeat the test that has just
// failed.
void CExtPaintManagerOffice2007_Impl::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                                     CObject* pHelperSrc, LPARAM lParam)
{
    if (!PaintEtchedBarSeparator(*this, dc, rc, bVert, bTransparent, pHelperSrc, lParam, 1, 2))
        CExtPaintManagerXP::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
}

void CExtPaintManagerOffice2007_Impl::PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp,
                                                            const RECT& rc, CObject* pHelperSrc, LPARAM lParam)
{
    // High contrast uses the inherited button; otherwise only the selection skin is tried and the
    // item background skin is passed over.
    if (IsHighContrast())
        CExtPaintManagerOffice2003::PaintMenuScrollButton(dc, bHover, bPushed, bUp, rc, pHelperSrc, lParam);
    else
        PaintMenuScrollButtonSelectionSkinned(*this, dc, bHover, bPushed, bUp, rc, pHelperSrc, lParam);
}

// ---------------------------------------------------------------------------
// The native theme's menu parts: items, separators and window-command
// glyphs through the visual style's "MENU" class, bar separators and expand
// rows through its "TOOLBAR" class, a classic body on system colours when a
// themed call fails, and the base bodies while visual styles are off.

namespace {

// Parts and states of the visual style's "MENU" class.
constexpr int kPartMenuCheck = 11;
constexpr int kPartMenuCheckBackground = 12;
constexpr int kPartMenuGutter = 13;
constexpr int kPartMenuItem = 14;
constexpr int kPartMenuSeparator = 15;
constexpr int kPartMenuSubMenu = 16;
// The glyphs for maximise, minimise and restore follow this part in that order, so they are
// reached by adding 1, 2 and 3.
constexpr int kPartMenuSysClose = 17;
// "TOOLBAR": the button and the two separators.
constexpr int kPartToolBarButton = 1;
constexpr int kPartToolBarSeparator = 5;
constexpr int kPartToolBarSeparatorVert = 6;

// Used with the shared item body when a themed call fails. The final true makes the selection of a
// closed split item stop before the arrow, in place of painting over that part afterwards.
const MenuItemColorIds g_menuItemColorIdsSystem = {
    COLOR_MENU,          COLOR_MENUTEXT, COLOR_BTNSHADOW, COLOR_HIGHLIGHT,     COLOR_HIGHLIGHTTEXT,
    COLOR_HIGHLIGHTTEXT, COLOR_BTNTEXT,  COLOR_MENUTEXT,  COLOR_HIGHLIGHTTEXT, true};

// Gives a null handle when the owner is not a window, so painters can pass on whatever owner they
// were given.
HWND OwnerWindow(CObject* pObject)
{
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

CExtUxTheme& UxTheme()
{
    return g_PaintManager.m_UxTheme;
}

bool HasText(LPCTSTR psz)
{
    return psz != nullptr && psz[0] != '\0';
}

// Only S_OK counts as drawn. Other success codes such as S_FALSE are treated as a failure and lead
// to the fallback.
bool Drawn(HRESULT hr)
{
    return hr == S_OK;
}

// Opens a class of the visual style for a window for the time of one
// painter.
class ScopedThemeData
{
public:
    // The opened class is kept inside the one shared CExtUxTheme object; DrawPart passes no handle
    // and draws with what is open there. Scopes should therefore follow one another and not be
    // nested: the painters below end their block before they call another one that opens a class.
    ScopedThemeData(CObject* pOwner, LPCWSTR pszClass)
        : m_bOpen(UxTheme().OpenThemeForWindow(OwnerWindow(pOwner), pszClass) != nullptr)
    {}
    ~ScopedThemeData() { UxTheme().CloseCachedTheme(); }
    // A copy would close the shared theme a second time, perhaps while another painter has its
    // class open.
    ScopedThemeData(const ScopedThemeData&) = delete;
    ScopedThemeData& operator=(const ScopedThemeData&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

bool DrawPart(CDC& dc, int nPart, int nState, const RECT& rc)
{
    return Drawn(UxTheme().DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rc, nullptr));
}

} // namespace

// There are three levels: the base theme while visual styles are off, the themed drawing, and the
// shared body on system colours when that reports a failure.
void CExtPaintManagerNativeXP::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    if (!UxTheme().IsControlThemingActive())
        CExtPaintManager::PaintMenuItem(dc, data);
    else if (!PaintMenuItemNative(dc, data))
        PaintMenuItemBody(*this, dc, data, g_menuItemColorIdsSystem);
}

// Returns false as soon as a needed part cannot be drawn. The caller then paints the complete item
// again, starting with a fill of the row, so what was drawn up to then does not matter.
bool CExtPaintManagerNativeXP::PaintMenuItemNative(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return true;
    HWND hWnd = OwnerWindow(data.m_pOwner);
    {
        ScopedThemeData theme(data.m_pOwner, L"MENU");
        if (!theme.IsOpen())
            return false;
        const bool bRtl = data.IsRightToLeft();
        // These are the states of the menu item part: 1 normal, 2 hot, 3 disabled. A disabled item
        // stays in state 3 even when it is highlighted.
        const int nState = !data.m_bEnabled ? 3 : data.m_bHighlighted ? 2 : 1;
        CRect rcItem(data.m_rcItem);
        // One pixel is taken off the sides, and off the top and bottom too unless a field is
        // hosted.
        rcItem.DeflateRect(1, ::IsRectEmpty(&data.m_rcHostedControl) ? 1 : 0);
        // A closed split item is highlighted only up to its arrow, which takes the last 16 pixels,
        // or the first in right-to-left.
        if (data.m_bSplitSubMenu && data.m_bHighlighted && !data.m_bSubMenuOpen)
            (bRtl ? rcItem.left : rcItem.right) += bRtl ? 16 : -16;
        if (data.m_nIconAreaWidth > 0)
        {
            CRect rcGutter(data.m_rcItemRow);
            if (bRtl)
                rcGutter.left = rcGutter.right - data.m_nIconAreaWidth;
            else
                rcGutter.right = rcGutter.left + data.m_nIconAreaWidth;
            // The gutter comes before the item's background because the highlight crosses the icon
            // area and has to lie on top. The returns up to here leave the DC as it was.
            if (!DrawPart(dc, kPartMenuGutter, 1, rcGutter))
                return false;
        }
        if (!DrawPart(dc, kPartMenuItem, nState, rcItem))
            return false;

        // The text column as the base lays it out.
        CRect rcText(data.m_rcItem);
        if (bRtl)
            rcText.right -= data.m_nIconAreaWidth;
        else
            rcText.left += data.m_nIconAreaWidth;
        rcText.left += 1;
        // For an item from 0 to 200 with an icon area of 24 this gives 31 to 194, the same as in
        // the base body, so captions keep their place when the fallback is used.
        rcText.DeflateRect(6, 3);
        const CRect rcTextArea(rcText);
        const UINT nBase = bRtl ? DT_RTLREADING | DT_RIGHT : 0;
        HFONT hFont = data.m_hFont != nullptr ? data.m_hFont : static_cast<HFONT>(m_FontNormal.GetSafeHandle());
        // The font and the background mode are saved by hand and put back before the arrow is
        // drawn. A return added between here and there would leave the item's font selected in the
        // DC.
        HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
        const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
        // Draws with the class, part and state of the item, so the visual style can give the text
        // the colour that fits its background. The record's text override is not used here.
        auto drawThemed = [&](LPCTSTR pszText, CRect rc, UINT nFormat) {
            if (HasText(pszText))
                ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nFormat, 0, hWnd, L"MENU", 0, kPartMenuItem, nState);
        };
        auto measure = [&](LPCTSTR pszText) {
            CRect rc(0, 0, 0, 0);
            if (HasText(pszText))
                ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nBase | DT_CALCRECT | DT_SINGLELINE);
            return rc.Size();
        };
        const CSize sizeText = measure(data.m_sText);
        CRect rcSub(rcText);
        // The second line keeps the item's font here, whereas the base body switches to the normal
        // one.
        SplitMenuItemTextLines(rcText, rcSub, sizeText.cy, HasText(data.m_sSubText));
        drawThemed(data.m_sText, rcText, nBase | DT_SINGLELINE);
        if (HasText(data.m_sSubText))
            drawThemed(data.m_sSubText, rcSub, nBase);
        if (HasText(data.m_sAccelText))
        {
            const CSize sizeAccel = measure(data.m_sAccelText);
            const CRect rcAccel = MenuItemAccelRect(rcTextArea, sizeAccel, 16, bRtl);
            drawThemed(data.m_sAccelText, rcAccel, nBase | DT_SINGLELINE);
        }
        dc.SetBkMode(nOldBkMode);
        ::SelectObject(dc.GetSafeHdc(), hOldFont);

        if (data.m_bSubMenu)
        {
            // The sub-menu arrow in the 14-pixel box beside the text.
            CRect rcBox(data.m_rcItem);
            rcBox.DeflateRect(3, 3);
            if (bRtl)
                rcBox.right = rcBox.left + 14;
            else
                rcBox.left = rcBox.right - 14;
            if (data.m_bCustomizeList)
            {
                const COLORREF arrColors[2] = {0, GetColor(COLOR_MENUTEXT, data.m_pOwner, data.m_lParam)};
                PaintGlyphCentered(&dc, rcBox, data.m_bSplitSubMenu ? g_glyphMenuArrowBar : g_glyphMenuArrow,
                                   arrColors);
            }
            else if (!DrawPart(dc, kPartMenuSubMenu, data.m_bEnabled ? 1 : 2, rcBox))
                return false;
        }
    }
    // Comes after the block above has closed its theme, as the icon painter opens the class again
    // for itself. If it reports a failure, the base version draws the icon and the mark again on
    // top.
    if (!PaintMenuItemIconNative(dc, data))
        CExtPaintManager::PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
    return true;
}

// Returns false for commands the visual style has no glyph for, and when drawing fails; the caller
// then uses the theme-independent glyph. An empty rectangle counts as done.
bool CExtPaintManagerNativeXP::PaintMenuSysCmdGlyphNative(CDC& dc, UINT nSysCmdID, const RECT& rc, bool, bool,
                                                          bool bEnabled)
{
    if (::IsRectEmpty(&rc))
        return true;
    int nPart;
    switch (nSysCmdID)
    {
    case SC_CLOSE:
        nPart = kPartMenuSysClose;
        break;
    case SC_MAXIMIZE:
        nPart = kPartMenuSysClose + 1;
        break;
    case SC_MINIMIZE:
        nPart = kPartMenuSysClose + 2;
        break;
    case SC_RESTORE:
        nPart = kPartMenuSysClose + 3;
        break;
    default:
        return false;
    }
    // No owner is passed to this function, so the class is opened without a window.
    ScopedThemeData theme(nullptr, L"MENU");
    return theme.IsOpen() && DrawPart(dc, nPart, bEnabled ? 1 : 2, rc);
}

// Tries the themed separator and draws a simple shadow-coloured line if it fails. In a gallery
// that line runs over the client width, 3 pixels in from both edges, and not over the row.
void CExtPaintManagerNativeXP::PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                                  bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    if (!UxTheme().IsControlThemingActive())
    {
        CExtPaintManager::PaintMenuSeparator(dc, rcRow, nIconAreaWidth, bRarelyUsed, bOwnerPaintsIconArea, pPopup,
                                             lParam);
        return;
    }
    if (PaintMenuSeparatorNative(dc, rcRow, nIconAreaWidth, bRarelyUsed, bOwnerPaintsIconArea, pPopup, lParam))
        return;
    CRect rcLine(rcRow);
    rcLine.DeflateRect(3, 3);
    if (IsKindOfClassNamed(pPopup, ext_class_name::kRibbonGalleryPopupMenuWnd))
    {
        CExtPopupMenuThemeServices* pMenu = PopupMenuServices(pPopup);
        if (pMenu != nullptr && (pMenu->GetPopupMenuStyle() & 0x200000) == 0 && pMenu->GetMenuItemCount() > 0)
        {
            CRect rcClient(0, 0, 0, 0);
            pMenu->GetMenuClientRect(rcClient);
            rcLine.left = rcClient.left + 3;
            rcLine.right = rcClient.right - 3;
        }
    }
    rcLine.top = (rcRow.top + rcRow.bottom) / 2;
    rcLine.bottom = rcLine.top + 1;
    dc.FillSolidRect(&rcLine, GetColor(COLOR_BTNSHADOW, pPopup, lParam));
}

// Draws the gutter, the plain item background beside it and the separator line. Even after a
// failure the remaining parts are still attempted; the result is true only if all of them were
// drawn.
bool CExtPaintManagerNativeXP::PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool, bool,
                                                        CObject* pPopup, LPARAM)
{
    if (::IsRectEmpty(&rcRow))
        return true;
    ScopedThemeData theme(pPopup, L"MENU");
    if (!theme.IsOpen())
        return false;
    MenuItemPaintData owner;
    owner.m_pOwner = pPopup;
    const bool bRtl = owner.IsRightToLeft();
    CRect rcNarrow(rcRow);
    rcNarrow.DeflateRect(1, 0);
    CRect rcItem(rcNarrow);
    bool bOk = true;
    if (nIconAreaWidth > 0)
    {
        CRect rcGutter(rcNarrow);
        if (bRtl)
            rcGutter.left = rcGutter.right - (nIconAreaWidth + 1);
        else
            rcGutter.right = rcGutter.left + nIconAreaWidth + 1;
        (bRtl ? rcItem.right : rcItem.left) = bRtl ? rcGutter.left : rcGutter.right;
        // Grown by one pixel above and below, so the gutter overlaps the neighbouring rows and
        // runs on without a break.
        rcGutter.InflateRect(0, 1);
        bOk = DrawPart(dc, kPartMenuGutter, 1, rcGutter);
    }
    // The drawing call stands before bOk on purpose: the other way round, an earlier failure would
    // skip it.
    bOk = DrawPart(dc, kPartMenuItem, 1, rcItem) && bOk;
    CRect rcLine(rcRow);
    // The line starts 3 pixels after the icon area: a row from 0 to 200 with an area of 24 gives
    // 27 to 197.
    rcLine.DeflateRect(3, 1);
    (bRtl ? rcLine.right : rcLine.left) += bRtl ? -nIconAreaWidth : nIconAreaWidth;
    bOk = DrawPart(dc, kPartMenuSeparator, 0, rcLine) && bOk;
    return bOk;
}

void CExtPaintManagerNativeXP::PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                                              CObject* pHelperSrc, LPARAM lParam)
{
    if (UxTheme().IsControlThemingActive())
    {
        ScopedThemeData theme(pHelperSrc, L"TOOLBAR");
        // The visual style names these parts after the direction of the tool bar: the plain
        // separator is the upright line of a horizontal bar, and the "vert" one is the lying line
        // of a vertical bar. If it is not drawn, the etched base line below is.
        if (theme.IsOpen() && DrawPart(dc, bVert ? kPartToolBarSeparator : kPartToolBarSeparatorVert, 1, rc))
            return;
    }
    CExtPaintManager::PaintSeparator(dc, rc, bVert, bTransparent, pHelperSrc, lParam);
}

void CExtPaintManagerNativeXP::PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted,
                                                     bool bHighlightedAlt, CObject* pPopup, LPARAM lParam)
{
    if (::IsRectEmpty(&rcRow))
        return;
    if (UxTheme().IsControlThemingActive())
    {
        CRect rcInner(rcRow);
        rcInner.DeflateRect(1, 0);
        ScopedThemeData theme(pPopup, L"TOOLBAR");
        // bHighlightedAlt is tested first and gives state 2, hot; bHighlighted alone gives state
        // 3, pressed; otherwise it is 1, normal. The glyph is drawn only if the button was, else
        // the base version paints both.
        if (theme.IsOpen() && DrawPart(dc, kPartToolBarButton, bHighlightedAlt ? 2 : bHighlighted ? 3 : 1, rcInner))
        {
            const COLORREF arrColors[2] = {0, GetColor(COLOR_BTNTEXT, pPopup, lParam)};
            PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
            return;
        }
    }
    CExtPaintManager::PaintMenuExpandButton(dc, rcRow, bHighlighted, bHighlightedAlt, pPopup, lParam);
}

// The icon column drawn with the "MENU" class. It goes on after a failed part and reports false at
// the end, upon which PaintMenuItemNative lets the base version draw the column again.
bool CExtPaintManagerNativeXP::PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return true;
    CRect rcIcon, rcSideBox;
    GetMenuItemIconLayout(data, 0, rcIcon, rcSideBox);
    CRect rcMarkBox(rcIcon);
    rcMarkBox.InflateRect(2, 2);
    // Here an indeterminate item counts as marked even without a check or radio flag; the
    // "TOOLBAR" version below needs one of the two.
    const bool bMarked = data.m_bCheckMark || data.m_bRadioMark || data.m_bIndeterminate;
    // The states of the check background are numbered unlike those of an item: 1 is disabled and 2
    // is normal.
    const int nBoxState = data.m_bEnabled ? 2 : 1;
    bool bOk = true;
    {
        ScopedThemeData theme(data.m_pOwner, L"MENU");
        if (!theme.IsOpen())
            return false;
        if (!rcSideBox.IsRectEmpty())
        {
            bOk = DrawPart(dc, kPartMenuCheckBackground, nBoxState, rcSideBox);
            const CPoint pt = rcSideBox.CenterPoint();
            DrawCheckMarkGlyph(&dc, pt.x - 3, pt.y - 3, GetColor(COLOR_BTNTEXT, data.m_pOwner, data.m_lParam));
        }
        if (bMarked)
        {
            bOk = DrawPart(dc, kPartMenuCheckBackground, nBoxState, rcMarkBox) && bOk;
            if (!data.HasIcon())
            {
                // The square bullet is drawn as a glyph, because the check states used below cover
                // just the check mark and the round bullet.
                if (data.m_bIndeterminate)
                {
                    const CPoint pt = rcIcon.CenterPoint();
                    DrawSquareBulletGlyph(&dc, pt.x - 3, pt.y - 3, GetColor(1018, data.m_pOwner, data.m_lParam));
                }
                else
                {
                    const bool bBullet = data.m_bRadioMark && !data.m_bCheckMark;
                    // The states run check mark, disabled check mark, bullet, disabled bullet,
                    // from 1 to 4. A disabled radio item gives 3 + 1 = 4.
                    const int nState = (bBullet ? 3 : 1) + (data.m_bEnabled ? 0 : 1);
                    bOk = DrawPart(dc, kPartMenuCheck, nState, rcIcon) && bOk;
                }
            }
        }
        if (data.HasIcon())
        {
            // A hovered icon without a mark gets the check background in its normal state as its
            // frame; it has to be drawn before the icon.
            if (data.m_bHighlighted && data.m_bEnabled && !bMarked)
                bOk = DrawPart(dc, kPartMenuCheckBackground, 2, rcMarkBox) && bOk;
            data.m_pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                                data.m_bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED);
        }
    }
    // Placed after the block because the glyph painter opens and closes the "MENU" class itself.
    if (!data.HasIcon() &&
        !PaintMenuSysCmdGlyphNative(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled))
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled, COLORREF(-1));
    return bOk;
}

// The icon column drawn with tool-bar buttons, used when the shared item body paints the item
// after a themed failure. The results of the single parts are not checked; only a class that
// cannot be opened leads to the base version.
void CExtPaintManagerNativeXP::PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    if (!UxTheme().IsControlThemingActive())
    {
        CExtPaintManager::PaintMenuItemIcon(dc, data);
        return;
    }
    CRect rcIcon, rcSideBox;
    GetMenuItemIconLayout(data, 0, rcIcon, rcSideBox);
    CRect rcMarkBox(rcIcon);
    rcMarkBox.InflateRect(2, 2);
    const bool bMarked = data.m_bCheckMark || data.m_bRadioMark;
    const COLORREF clrGlyph = GetColor(COLOR_BTNTEXT, data.m_pOwner, data.m_lParam);
    {
        ScopedThemeData theme(data.m_pOwner, L"TOOLBAR");
        if (!theme.IsOpen())
        {
            CExtPaintManager::PaintMenuItemIcon(dc, data);
            return;
        }
        if (!rcSideBox.IsRectEmpty())
        {
            DrawPart(dc, kPartToolBarButton, data.m_bHighlighted ? 6 : 5, rcSideBox);
            const CPoint pt = rcSideBox.CenterPoint();
            DrawCheckMarkGlyph(&dc, pt.x - 3, pt.y - 3, clrGlyph);
        }
        if (bMarked)
        {
            // These are tool-bar button states: 5 checked, 6 checked and hot, 3 pressed for the
            // indeterminate look, and 2 hot for a hovered icon without a mark. The highlight wins
            // over the indeterminate state.
            DrawPart(dc, kPartToolBarButton, data.m_bHighlighted ? 6 : data.m_bIndeterminate ? 3 : 5, rcMarkBox);
            if (!data.HasIcon())
                DrawMenuItemMark(dc, data, rcIcon, clrGlyph);
        }
        if (data.HasIcon())
        {
            if (data.m_bHighlighted && data.m_bEnabled && !bMarked)
                DrawPart(dc, kPartToolBarButton, 2, rcMarkBox);
            data.m_pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                                data.m_bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED);
        }
    }
    // Drawn for marked items as well, as in the base version; an item without a window command
    // passes an id that names none.
    if (!data.HasIcon())
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled, COLORREF(-1));
}
