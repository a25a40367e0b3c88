// The native theme's menu parts: items, separators and window-command
// glyphs through the visual style's "MENU" class, bar separators and expand
// rows through its "TOOLBAR" class, a classic body on system colours when a
// themed call fails, and the base bodies while visual styles are off.
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/core/theme_class_names.h"

namespace {

// Parts and states of the visual style's "MENU" class.
constexpr int kPartMenuCheck = 11;
// Goes behind check and radio marks, behind the side box, and behind the icon of a highlighted
// item. The icon painter uses state 2 for enabled items and 1 for disabled ones.
constexpr int kPartMenuCheckBackground = 12;
constexpr int kPartMenuGutter = 13;
constexpr int kPartMenuItem = 14;
constexpr int kPartMenuSeparator = 15;
constexpr int kPartMenuSubMenu = 16;
// PaintMenuSysCmdGlyphNative reaches the next three parts by adding to this one: 18 for maximize,
// 19 for minimize and 20 for restore, so this value is also a base for arithmetic.
constexpr int kPartMenuSysClose = 17;
// "TOOLBAR": the button and the two separators.
constexpr int kPartToolBarButton = 1;
constexpr int kPartToolBarSeparator = 5;
constexpr int kPartToolBarSeparatorVert = 6;

// These are system colour indices, not RGB values. PaintMenuItem hands the set to
// PaintMenuItemBody when theming is on but the native painter returned false.
const MenuItemColorIds g_menuItemColorIdsSystem = {
    COLOR_MENU,          COLOR_MENUTEXT, COLOR_BTNSHADOW, COLOR_HIGHLIGHT,     COLOR_HIGHLIGHTTEXT,
    COLOR_HIGHLIGHTTEXT, COLOR_BTNTEXT,  COLOR_MENUTEXT,  COLOR_HIGHLIGHTTEXT, true};

HWND OwnerWindow(CObject* pObject)
{
    // A null object, or one that is not a window, ends as a null handle.
    // PaintMenuSysCmdGlyphNative relies on this when it passes no owner.
    const CWnd* pWnd = dynamic_cast<const CWnd*>(pObject);
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

CExtUxTheme& UxTheme()
{
    // The helpers below all share this one wrapper, so what ScopedThemeData opens is what DrawPart
    // paints with.
    return g_PaintManager.m_UxTheme;
}

bool HasText(LPCTSTR psz)
{
    return psz != nullptr && psz[0] != '\0';
}

bool Drawn(HRESULT hr)
{
    // Stricter than SUCCEEDED: a code such as S_FALSE also counts as not drawn and sends the
    // caller to its fallback.
    return hr == S_OK;
}

// Opens a class of the visual style for a window for the time of one
// painter.
class ScopedThemeData
{
public:
    ScopedThemeData(CObject* pOwner, LPCWSTR pszClass)
        : m_bOpen(UxTheme().OpenThemeForWindow(OwnerWindow(pOwner), pszClass) != nullptr)
    {}
    // The call takes no handle and acts on the shared wrapper. A scope should therefore end before
    // another painter opens its own, which is why several painters below wrap theirs in a block.
    ~ScopedThemeData() { UxTheme().CloseCachedTheme(); }
    // A copy would run the destructor a second time and close the theme while the first scope
    // still paints.
    ScopedThemeData(const ScopedThemeData&) = delete;
    ScopedThemeData& operator=(const ScopedThemeData&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

// Needs a live ScopedThemeData that reports IsOpen. The class is not an argument, so the part
// number must belong to the class opened last: MENU parts under "MENU", button and separator parts
// under "TOOLBAR".
bool DrawPart(CDC& dc, int nPart, int nState, const RECT& rc)
{
    return Drawn(UxTheme().DrawThemeBackground(dc.GetSafeHdc(), nPart, nState, &rc, nullptr));
}

} // namespace

void CExtPaintManagerNativeXP::PaintMenuItem(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return;
    // Three outcomes: the base painter with theming off, the native painter with it on, and the
    // classic body if the native one gives up. The classic body then paints over whatever the
    // native one had already drawn.
    if (!UxTheme().IsControlThemingActive())
        CExtPaintManager::PaintMenuItem(dc, data);
    else if (!PaintMenuItemNative(dc, data))
        PaintMenuItemBody(*this, dc, data, g_menuItemColorIdsSystem);
}

// Paints from back to front: gutter, item background, texts, sub-menu arrow, then icon and hosted
// window. False means that the theme did not open or that one of its parts failed, and the caller
// must paint the item anew.
bool CExtPaintManagerNativeXP::PaintMenuItemNative(CDC& dc, MenuItemPaintData& data)
{
    // True here means there is nothing to do; false would start the fallback for an empty item.
    if (::IsRectEmpty(&data.m_rcItem))
        return true;
    HWND hWnd = OwnerWindow(data.m_pOwner);
    {
        ScopedThemeData theme(data.m_pOwner, L"MENU");
        if (!theme.IsOpen())
            return false;
        const bool bRtl = data.IsRightToLeft();
        // Disabled is tested first, so a disabled item gets state 3 even while highlighted. The
        // same state is used for the texts below.
        const int nState = !data.m_bEnabled ? 3 : data.m_bHighlighted ? 2 : 1;
        CRect rcItem(data.m_rcItem);
        // The background keeps one pixel free at each side, and one above and below only when no
        // hosted control has a rectangle in the item.
        rcItem.DeflateRect(1, ::IsRectEmpty(&data.m_rcHostedControl) ? 1 : 0);
        // Keeps the highlight of a split item off its arrow while the sub-menu is closed. For an
        // item from 0 to 200 the background runs from 1 to 199 and is cut to 183, where the arrow
        // box starts; right to left it runs from 17 to 199.
        if (data.m_bSplitSubMenu && data.m_bHighlighted && !data.m_bSubMenuOpen)
            (bRtl ? rcItem.left : rcItem.right) += bRtl ? 16 : -16;
        if (data.m_nIconAreaWidth > 0)
        {
            // Measured from the row, not the item. With a row from 0 to 200 and an icon area of
            // 24, the gutter spans 0 to 24, or 176 to 200 right to left.
            CRect rcGutter(data.m_rcItemRow);
            if (bRtl)
                rcGutter.left = rcGutter.right - data.m_nIconAreaWidth;
            else
                rcGutter.right = rcGutter.left + data.m_nIconAreaWidth;
            if (!DrawPart(dc, kPartMenuGutter, 1, rcGutter))
                return false;
        }
        if (!DrawPart(dc, kPartMenuItem, nState, rcItem))
            return false;

        // The text column as the base lays it out.
        CRect rcText(data.m_rcItem);
        // For an item from 0 to 200 and an icon area of 24, the column ends up as 31 to 194, or 7
        // to 170 right to left. The extra pixel is added on the left in both directions.
        if (bRtl)
            rcText.right -= data.m_nIconAreaWidth;
        else
            rcText.left += data.m_nIconAreaWidth;
        rcText.left += 1;
        rcText.DeflateRect(6, 3);
        // Copied before the split into lines, so that the accelerator is placed in the whole
        // column whatever becomes of rcText.
        const CRect rcTextArea(rcText);
        const UINT nBase = bRtl ? DT_RTLREADING | DT_RIGHT : 0;
        HFONT hFont = data.m_hFont != nullptr ? data.m_hFont : static_cast<HFONT>(m_FontNormal.GetSafeHandle());
        // No path returns between here and the restoring of font and background mode below; a new
        // early return in between would leave the caller's DC changed.
        HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
        const int nOldBkMode = dc.SetBkMode(TRANSPARENT);
        // The rectangle is taken by value, so drawing one text cannot move the rectangle of
        // another.
        auto drawThemed = [&](LPCTSTR pszText, CRect rc, UINT nFormat) {
            if (HasText(pszText))
                ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nFormat, 0, hWnd, L"MENU", 0, kPartMenuItem, nState);
        };
        // DT_CALCRECT only grows the empty rectangle to the text's size and draws nothing. A null
        // or empty text measures 0 by 0.
        auto measure = [&](LPCTSTR pszText) {
            CRect rc(0, 0, 0, 0);
            if (HasText(pszText))
                ExtDrawTextSz(dc.GetSafeHdc(), pszText, &rc, nBase | DT_CALCRECT | DT_SINGLELINE);
            return rc.Size();
        };
        const CSize sizeText = measure(data.m_sText);
        CRect rcSub(rcText);
        // Only the height of the main text matters for the split; the sub-text, if there is one,
        // gets rcSub.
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
            // An item from 0 to 200 gives a box from 183 to 197, or 3 to 17 right to left.
            rcBox.DeflateRect(3, 3);
            if (bRtl)
                rcBox.right = rcBox.left + 14;
            else
                rcBox.left = rcBox.right - 14;
            // Customize lists draw the arrow as a glyph, with a bar variant for split items, so
            // only the other branch can fail with the theme.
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
    // The MENU scope has ended by now, as the icon painter opens its own. The qualified call on
    // failure goes straight to the base body and bypasses this class's PaintMenuItemIcon, which
    // paints with TOOLBAR parts.
    if (!PaintMenuItemIconNative(dc, data))
        CExtPaintManager::PaintMenuItemIcon(dc, data);
    PaintMenuItemInPlaceWnd(dc, data);
    return true;
}

// Returns false for a command without a part, a theme that does not open or a failed draw;
// PaintMenuItemIconNative then draws the glyph by PaintSysCmdGlyph.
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
    // Leaves before the theme is opened, so items with any other command id cost no theme access.
    default:
        return false;
    }
    ScopedThemeData theme(nullptr, L"MENU");
    return theme.IsOpen() && DrawPart(dc, nPart, bEnabled ? 1 : 2, rc);
}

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
    // Reached with theming on. If a part fails, the plain line below is drawn instead, over any
    // parts that did succeed.
    if (PaintMenuSeparatorNative(dc, rcRow, nIconAreaWidth, bRarelyUsed, bOwnerPaintsIconArea, pPopup, lParam))
        return;
    CRect rcLine(rcRow);
    rcLine.DeflateRect(3, 3);
    if (IsKindOfClassNamed(pPopup, ext_class_name::kRibbonGalleryPopupMenuWnd))
    {
        // For a gallery popup with items and without this style bit, the line takes its width from
        // the menu's client area, not from the row. A null menu leaves the row's width in place.
        CExtPopupMenuThemeServices* pMenu = PopupMenuServices(pPopup);
        if (pMenu != nullptr && (pMenu->GetPopupMenuStyle() & 0x200000) == 0 && pMenu->GetMenuItemCount() > 0)
        {
            CRect rcClient(0, 0, 0, 0);
            pMenu->GetMenuClientRect(rcClient);
            rcLine.left = rcClient.left + 3;
            rcLine.right = rcClient.right - 3;
        }
    }
    // One pixel high at the middle of the row: a row from 10 to 16 gives a line from 13 to 14.
    rcLine.top = (rcRow.top + rcRow.bottom) / 2;
    rcLine.bottom = rcLine.top + 1;
    dc.FillSolidRect(&rcLine, GetColor(COLOR_BTNSHADOW, pPopup, lParam));
}

// Lays the gutter, a normal item background and the separator line side by side and over each
// other. The result is true only if each part drew.
bool CExtPaintManagerNativeXP::PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool, bool,
                                                        CObject* pPopup, LPARAM)
{
    if (::IsRectEmpty(&rcRow))
        return true;
    ScopedThemeData theme(pPopup, L"MENU");
    if (!theme.IsOpen())
        return false;
    // A temporary record that serves only to ask for the reading direction of the popup.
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
        // With a row from 0 to 200 and an icon area of 24, the gutter spans 1 to 26 and the item
        // background 26 to 199, so the two meet without overlap.
        if (bRtl)
            rcGutter.left = rcGutter.right - (nIconAreaWidth + 1);
        else
            rcGutter.right = rcGutter.left + nIconAreaWidth + 1;
        (bRtl ? rcItem.right : rcItem.left) = bRtl ? rcGutter.left : rcGutter.right;
        // Extends the gutter one pixel into the rows above and below, which bridges the gap
        // between them.
        rcGutter.InflateRect(0, 1);
        bOk = DrawPart(dc, kPartMenuGutter, 1, rcGutter);
    }
    // DrawPart stands before bOk so that it runs even after an earlier failure; the other order
    // would skip the remaining parts.
    bOk = DrawPart(dc, kPartMenuItem, 1, rcItem) && bOk;
    CRect rcLine(rcRow);
    // Starts again from the full row: for 0 to 200 and an icon area of 24 the line runs from 27 to
    // 197.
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
        // The scope lies inside the if, so the theme is closed again before the base painter takes
        // over.
        ScopedThemeData theme(pHelperSrc, L"TOOLBAR");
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
        // The alternate highlight wins over the plain one: state 2, then 3, then 1. The chevron is
        // drawn only on a button that succeeded, otherwise the base paints the whole row.
        if (theme.IsOpen() && DrawPart(dc, kPartToolBarButton, bHighlightedAlt ? 2 : bHighlighted ? 3 : 1, rcInner))
        {
            const COLORREF arrColors[2] = {0, GetColor(COLOR_BTNTEXT, pPopup, lParam)};
            PaintGlyphCentered(&dc, rcInner, g_glyphChevron90, arrColors);
            return;
        }
    }
    CExtPaintManager::PaintMenuExpandButton(dc, rcRow, bHighlighted, bHighlightedAlt, pPopup, lParam);
}

// Collects failures in bOk and paints on to the end, so a false result can come after the icon is
// already drawn; PaintMenuItemNative then lets the base paint it again.
bool CExtPaintManagerNativeXP::PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data)
{
    if (::IsRectEmpty(&data.m_rcItem))
        return true;
    CRect rcIcon, rcSideBox;
    GetMenuItemIconLayout(data, 0, rcIcon, rcSideBox);
    CRect rcMarkBox(rcIcon);
    rcMarkBox.InflateRect(2, 2);
    // An indeterminate item counts as marked even with neither check nor radio set.
    const bool bMarked = data.m_bCheckMark || data.m_bRadioMark || data.m_bIndeterminate;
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
            // An item with both a mark and an icon shows the mark only as the background behind
            // the icon.
            if (!data.HasIcon())
            {
                if (data.m_bIndeterminate)
                {
                    const CPoint pt = rcIcon.CenterPoint();
                    DrawSquareBulletGlyph(&dc, pt.x - 3, pt.y - 3, GetColor(1018, data.m_pOwner, data.m_lParam));
                }
                else
                {
                    const bool bBullet = data.m_bRadioMark && !data.m_bCheckMark;
                    // Checks use states 1 and 2, bullets 3 and 4, the higher one of each pair when
                    // disabled: a disabled radio item gives 3 + 1 = 4. An item with both marks
                    // shows the check.
                    const int nState = (bBullet ? 3 : 1) + (data.m_bEnabled ? 0 : 1);
                    bOk = DrawPart(dc, kPartMenuCheck, nState, rcIcon) && bOk;
                }
            }
        }
        if (data.HasIcon())
        {
            // A marked item already has this background, so only unmarked ones get it on
            // highlight.
            if (data.m_bHighlighted && data.m_bEnabled && !bMarked)
                bOk = DrawPart(dc, kPartMenuCheckBackground, 2, rcMarkBox) && bOk;
            data.m_pIcon->Paint(this, dc.GetSafeHdc(), rcIcon.left, rcIcon.top, -1, -1,
                                data.m_bEnabled ? CExtCmdIcon::STATE_NORMAL : CExtCmdIcon::STATE_DISABLED);
        }
    }
    // Runs after the scope has closed, because the native glyph painter opens MENU itself. Its
    // failure is handled here and does not change the result.
    if (!data.HasIcon() &&
        !PaintMenuSysCmdGlyphNative(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled))
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled, COLORREF(-1));
    return bOk;
}

// Draws the same layout as PaintMenuItemIconNative but on tool-bar buttons. Once the theme is
// open, the results of DrawPart are ignored, so a failed background still leaves the mark and the
// icon to be drawn.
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
            // Highlight is tested first, so a highlighted indeterminate mark gets state 6 and not
            // 3.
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
    // Only items without an icon get a command glyph; both would go into rcIcon.
    if (!data.HasIcon())
        PaintSysCmdGlyph(dc, data.m_nSysCmdId, rcIcon, data.m_bHighlighted, false, data.m_bEnabled, COLORREF(-1));
}
