// CExtPopupColorMenuWnd: a popup menu whose body is a grid of colour cells,
// with an optional "Default Color" button above the grid and an optional
// "Custom Color ..." button below it. Hovering a cell or a button reports
// its colour at once (live preview, g_nMsgNotifyColorChanged); a click or
// Enter ends the tracking with the chosen colour
// (g_nMsgNotifyColorChangedFinally, or g_nMsgNotifyCustColor for the custom
// button). Tracking, the menu site, animation, shadows and the tear-off
// caption work as for any menu; the layout, hit test, input and the painting
// of the body are the colour menu's own.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_menu_wnd.h"

#include <vector>

class CExtPopupColorMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupColorMenuWnd)
public:
    // Hot-index codes of the two buttons (cells are 0..count-1, -1 none).
    enum : int
    {
        IDX_DEFAULT_COLOR_BUTTON = -101,
        IDX_CUSTOM_COLOR_BUTTON = -102,
    };
    // Bits of the button flags.
    enum : BYTE
    {
        BUTTON_DEFAULT_COLOR = 0x01,
        BUTTON_CUSTOM_COLOR = 0x02,
    };
    // What a choice leaves in the site's result variable besides a colour.
    static constexpr COLORREF RESULT_CUSTOM_COLOR = static_cast<COLORREF>(-2);
    static constexpr COLORREF RESULT_DEFAULT_COLOR = static_cast<COLORREF>(-3);
    static constexpr COLORREF NO_COLOR = static_cast<COLORREF>(-1);

    // One colour of the grid: its name's string id, the colour and the
    // English name used when the resources have no such string.
    class COLORREF_TABLE_ENTRY
    {
    public:
        COLORREF_TABLE_ENTRY(UINT nNameResId, COLORREF clr, LPCTSTR sNameDefault);
        virtual ~COLORREF_TABLE_ENTRY() = default;
        virtual CString GetName() const;

        UINT m_nNameResId;
        COLORREF m_clrValue;
        CString m_sNameDefault;
    };

    // "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged",
    // "...g_nMsgNotifyColorChangedFinally" (WPARAM the colour, LPARAM the
    // cookie) and "...g_nMsgNotifyCustColor" (WPARAM 0, LPARAM the cookie),
    // posted to the notify window (the command receiver when it is null).
    static UINT g_nMsgNotifyColorChanged;
    static UINT g_nMsgNotifyColorChangedFinally;
    static UINT g_nMsgNotifyCustColor;
    // The tip style of the colour names over the cells.
    static int g_nColorMenuTipStyle;
    // The built-in table every new colour menu starts with.
    static constexpr int kBuiltInColorCount = 40;
    // The short palette: 16 of the built-in colours (the same ids, colours
    // and names), by their index in the built-in table, in display order.
    static constexpr int kShortPaletteCount = 16;
    static const int g_nShortPalette[kShortPaletteCount];

    CExtPopupColorMenuWnd();
    ~CExtPopupColorMenuWnd() override;

    // ---- added operations, in the order of the class ----------------------

    virtual CSize GetCellSize() const;
    virtual CSize GetCellGap() const;
    virtual int GetColorCount() const;
    virtual int GetColumnCount() const;
    // Values below 1 are taken as 1.
    virtual void SetColumnCount(int nColumns);
    // (columns, rows): rows = ceil(count / columns); a single row has as many
    // columns as colours.
    virtual CSize GetGridSize() const;
    virtual COLORREF_TABLE_ENTRY* GetColorEntry(int nIndex) const;
    virtual COLORREF GetColorAt(int nIndex) const;
    virtual CString GetColorName(int nIndex) const;
    // The cell reached from nIndex by an arrow key (VK_LEFT, VK_RIGHT,
    // VK_UP, VK_DOWN): rows and columns wrap; -1 without colours, 0 from an
    // index outside the grid.
    virtual int MoveHotIndex(int nIndex, UINT nVirtKey) const;
    virtual void RemoveAllColors();

    // Appends an entry (the menu owns it from now on).
    void AddColor(COLORREF_TABLE_ENTRY* pEntry);
    // The first index holding the colour, -1 when none.
    int FindColor(COLORREF clr) const;
    // A cell index, IDX_DEFAULT_COLOR_BUTTON, IDX_CUSTOM_COLOR_BUTTON or -1
    // (client coordinates).
    int HitTestColorMenu(POINT ptClient);
    // A cell's rectangle (client coordinates).
    CRect GetCellRect(int nIndex);
    // The rectangle of a button (client coordinates), empty when hidden.
    CRect GetButtonRect(int nButtonIndex);
    // Reports the hot colour: the preview while tracking, the choice with
    // bFinal (which also fills the result pointer). A call made while
    // another is being sent is dropped.
    void NotifyColor(bool bFinal);

    // The command-tree node the menu serves (its site takes the
    // notifications).
    void SetCmdNode(CExtCustomizeCmdTreeNode* pNode) { m_pNode = pNode; }
    int GetHotIndex() const { return m_nHotIndex; }
    int GetInitialIndex() const { return m_nInitialIndex; }

    // ---- overrides of the popup menu --------------------------------------

    bool CreatePopupWindow(HWND hWndParent) override;
    using CExtPopupMenuWnd::CalcWindowSize;
    void CalcWindowSize(SIZE& size) override;
    CSize CalcWindowSize() override;
    // Always -1: no plain item exists to be found.
    int HitTestItem(POINT ptClient, bool* pbOnInplacePart = nullptr, bool* pbOnArrowPart = nullptr) override;
    int GetItemTipStyle() const override;
    void PaintItems(CDC& dc) override;
    bool HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat) override;
    bool HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat) override;

    // ---- data ---------------------------------------------------------------

    HWND m_hWndNotifyColorChanged = nullptr;
    LPARAM m_lParamCookie = 0;
    COLORREF* m_pClrValueFinal = nullptr;
    COLORREF m_clrDefault = RGB(0, 0, 0);
    COLORREF m_clrInitial = NO_COLOR;
    BYTE m_nButtonFlags = BUTTON_DEFAULT_COLOR | BUTTON_CUSTOM_COLOR;
    CString m_sBtnTextColorDefault;
    CString m_sBtnTextColorCustom;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The button rectangles and the window size without the item-area
    // origin (both measured in the theme's menu font).
    void CalcColorLayout(SIZE& sizeWindow, CRect& rcDefault, CRect& rcCustom);
    // The origin that cells and buttons move by: the item area's corner and
    // the left area.
    CPoint GetItemAreaOrigin() const;
    // The hot index's result: -2 custom, -3 default, else the colour.
    COLORREF GetChoiceResult() const;
    // Hands the choice to the site's result variable and ends the tracking
    // without a command.
    void FinishWithChoice();
    // The "MenuCommand" sound of a choice, unless ending the tracking plays
    // it (it does when the menu has a command receiver).
    void PlayChoiceSound();
    // Closes this menu: a sub-menu returns the keyboard to its parent's
    // item, a top menu ends the tracking.
    void ReturnToParentOrClose();
    // Makes nIndex hot: tips, preview and repaint when it changed.
    void SetHotIndex(int nIndex, bool bShowTip);

    CRect m_rcDefaultColorButton;
    CRect m_rcCustomColorButton;
    int m_nHotIndex = -1;
    int m_nInitialIndex = -1;
    int m_nColumns = 8;
    std::vector<COLORREF_TABLE_ENTRY*> m_arrColors;
    bool m_bNotifying = false;
};
