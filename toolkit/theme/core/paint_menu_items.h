// The record the menu-item painters take: CExtPaintManager::MenuItemPaintData,
// filled by a popup menu (or the customization command list) for one item
// and one call of PaintMenuItem.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::MenuItemPaintData
{
public:
    // Every field zero or false, the three texts "", both colours -1.
    MenuItemPaintData();
    // m_lParam 0, m_sSubText "", the other flags of the second flag byte
    // false, no hosted control, sub-menu closed, both colours -1. Null texts
    // are stored as "".
    MenuItemPaintData(CObject* pOwner, const RECT& rcItem, const RECT& rcItemRow, int nIconAreaWidth, LPCTSTR sText,
                      LPCTSTR sAccelText, CExtCmdIcon* pIcon, bool bSubMenu, bool bHighlighted, bool bCheckMark,
                      bool bRadioMark, bool bIndeterminate, bool bEnabled, bool bRarelyUsed, bool bRarelyUsedAbove,
                      bool bRarelyUsedBelow, UINT nSysCmdId, HFONT hFont);

    // The item is laid out mirrored: its owner is a popup menu that lays
    // its items out right to left.
    bool IsRightToLeft() const;
    // The owner is a popup menu in a ribbon-style chain (the menu or one of
    // its parent menus has style bit 0x100000).
    bool IsRibbonStyleChain() const;
    // The owner is a popup menu whose own style word has bit 0x100000.
    bool IsRibbonStyleMenu() const;
    // An icon that is present and not empty.
    bool HasIcon() const;

    // The popup menu, command list or bar that paints the item; the helper
    // object of every colour query.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // Text, icon, selection and arrow are laid out in the item rectangle;
    // the background and the icon-area band fill the row.
    RECT m_rcItem;
    RECT m_rcItemRow;
    // The column left of the text (right of it in right-to-left menus).
    int m_nIconAreaWidth;
    // With "&" mnemonics; never null.
    LPCTSTR m_sText;
    LPCTSTR m_sAccelText;
    // A second line under the text, "" when absent.
    LPCTSTR m_sSubText;
    CExtCmdIcon* m_pIcon;
    // The window command whose glyph stands in for a missing icon, 0 none.
    UINT m_nSysCmdId;
    // nullptr: the theme's normal font.
    HFONT m_hFont;
    bool m_bSubMenu : 1;
    bool m_bHighlighted : 1;
    bool m_bCheckMark : 1;
    bool m_bRadioMark : 1;
    bool m_bIndeterminate : 1;
    bool m_bEnabled : 1;
    // The item belongs to the set hidden until the menu expands; the items
    // above and below it do too.
    bool m_bRarelyUsed : 1;
    bool m_bRarelyUsedAbove : 1;
    bool m_bRarelyUsedBelow : 1;
    // The popup painted the icon area and the row itself.
    bool m_bOwnerPaintsIconArea : 1;
    // Drawn in the customization command list: glyph arrows.
    bool m_bCustomizeList : 1;
    // A command and a sub-menu at once: the arrow part is separate.
    bool m_bSplitSubMenu : 1;
    // A check box beside the icon, and its state.
    bool m_bSideCheckBox : 1;
    bool m_bSideChecked : 1;
    // A large item of a ribbon-style menu.
    bool m_bLargeItem : 1;
    bool m_bReserved : 1;
    // The in-place edit or drop-down field hosted in the item (empty: none)
    // and its text.
    RECT m_rcHostedControl;
    CString m_sHostedControlText;
    // The item's sub-menu (or hosted drop-down) is open.
    bool m_bSubMenuOpen : 1;
    // -1: none.
    COLORREF m_clrIconTint;
    COLORREF m_clrTextOverride;
};

class CExtPaintManagerXP;

// Shared by the XP line's bodies: the background of a menu's expand row (an
// empty enabled item, or, highlighted, the skin hooks or a flat hover push
// button), without the chevron.
void PaintMenuExpandRowBackground(CExtPaintManagerXP& pm, CDC& dc, const RECT& rcRow, bool bHighlighted,
                                  CObject* pPopup, LPARAM lParam);
// A menu's scroll button of the themes that try only the selection skin: the
// button is never hovered, pushed unless the skin painted, always
// transparent.
void PaintMenuScrollButtonSelectionSkinned(CExtPaintManagerXP& pm, CDC& dc, bool bHover, bool bPushed, bool bUp,
                                           const RECT& rc, CObject* pHelperSrc, LPARAM lParam);

class CExtPaintManagerOffice2003;

// The Office 2003 line's etched bar separator (colour ids 3011 and 3010),
// for the tool bars, bar buttons and status bars it applies to outside high
// contrast above 8 bits per pixel; a vertical line loses nInsetVert pixels
// at its ends, a horizontal one nInsetHorz (none on a status bar). False
// when it does not apply.
bool PaintEtchedBarSeparator(CExtPaintManagerOffice2003& pm, CDC& dc, const RECT& rc, bool bVert, bool bTransparent,
                             CObject* pHelperSrc, LPARAM lParam, int nInsetVert, int nInsetHorz);

// The colours of the base form's menu-item body (colour ids or system colour
// indexes), so that a theme can run the same body on other colours.
struct MenuItemColorIds
{
    int nBackground;
    int nText;
    int nTextDisabled;
    int nSelection;
    int nTextSelected;
    int nArrowSplitOpen;
    int nArrowSplitClosed;
    int nCustomize;
    int nCustomizeSelected;
    // A highlighted split item whose sub-menu is closed: the selection stops
    // 16 pixels before the arrow side instead of the arrow part being
    // filled with the background.
    bool bShortSplitSelection;
};
// The base form's colours.
extern const MenuItemColorIds g_menuItemColorIdsBase;
// The base form's menu-item body on the given colours.
void PaintMenuItemBody(CExtPaintManager& pm, CDC& dc, CExtPaintManager::MenuItemPaintData& data,
                       const MenuItemColorIds& ids);

// The check, square or round mark of an item without an icon, centred on
// the icon's place.
void DrawMenuItemMark(CDC& dc, const CExtPaintManager::MenuItemPaintData& data, const RECT& rcIcon, COLORREF clr);
// The lines of an item's text in rcText: rcText becomes the first line, as
// tall as the text (cyText) and centred when there is no second line; with
// a second line (bSubText), rcSub becomes the rest below the first.
void SplitMenuItemTextLines(CRect& rcText, CRect& rcSub, int cyText, bool bSubText);
// Where an accelerator text of the size goes in the text area: centred
// across it, nGap from its far side (the left one in a right-to-left item).
CRect MenuItemAccelRect(const CRect& rcArea, const CSize& sizeAccel, int nGap, bool bRtl);

// Where an item's icon goes (16 x 16 without one) and its side check box
// (empty when none is drawn); the XP line centres the icon one pixel further
// out (nCentreShift 1).
void GetMenuItemIconLayout(const CExtPaintManager::MenuItemPaintData& data, int nCentreShift, RECT& rcIcon,
                           RECT& rcSideBox);
