// CExtBarColorButton: a tool-bar button that picks a colour. Its icon is
// made from the selected colour (a swatch, a framed swatch, the letter "A"
// or one of two pictures with a colour bar under them); its drop-down is the
// colour popup, and executing it sends
// CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally (WPARAM the
// selected colour, LPARAM the notification value) to its command target. A
// button made from a command-tree node asks the customization site first
// for its values, texts, icon and execution.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/bar_button.h"

class CExtBarColorButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarColorButton)
public:
    // Bits of the option byte.
    enum : BYTE
    {
        OPTION_DEFAULT_COLOR_BUTTON = 0x01,
        OPTION_CUSTOM_COLOR_BUTTON = 0x02,
    };
    // Icon kinds (any other value: a plain swatch).
    enum : int
    {
        ICON_KIND_SWATCH = 0,
        ICON_KIND_FRAMED_SWATCH = 1,
        ICON_KIND_LETTER = 2,
        ICON_KIND_PICTURE_A = 3,
        ICON_KIND_PICTURE_B = 4,
    };

    // Both popup buttons shown; the icon is generated once.
    explicit CExtBarColorButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0,
                                COLORREF clrDefault = RGB(0, 0, 0), COLORREF clrSelected = RGB(0, 0, 0),
                                int nIconKind = ICON_KIND_SWATCH);

    // ---- the colour button's operations -------------------------------------
    // Generates the icon and stores it as the effective command's icon in
    // the profile of the bar's window.
    virtual void RefreshColorIcon();
    virtual COLORREF GetColor(bool bSelected = true) const;
    // A changed selected colour refreshes the icon; an equal one does not.
    virtual void SetColor(COLORREF clr, bool bSelected = true);
    virtual LPARAM GetLParam() const;
    virtual void SetLParam(LPARAM lParam);
    virtual bool IsDefaultColorBtnVisible() const;
    virtual void SetDefaultColorBtnVisible(bool bVisible);
    virtual bool IsCustomColorBtnVisible() const;
    virtual void SetCustomColorBtnVisible(bool bVisible);
    virtual CString GetDefaultColorBtnText() const;
    virtual void SetDefaultColorBtnText(LPCTSTR lpszText);
    virtual CString GetCustomColorBtnText() const;
    virtual void SetCustomColorBtnText(LPCTSTR lpszText);
    // Empties the icon and fills it from the selected colour: the site's
    // picture for a button with an active node, else BuildColorIcon.
    virtual void GenerateColorIcon(CExtCmdIcon* pIcon);

    int GetIconKind() const { return m_nIconKind; }
    // Takes effect at the next RefreshColorIcon.
    void SetIconKind(int nIconKind) { m_nIconKind = nIconKind; }

    // The colour picture of an icon kind, 16 x 16: fully transparent for
    // colour -1; a framed swatch (1); the letter "A" in the bar font turned
    // to "Times New Roman", 3/2 as high, weight 900 (2); the pictures 30770
    // (3) and 30771 (4) with their magenta made transparent and a colour bar
    // at x 1 to 14, y 12 to 15; a plain swatch for any other kind. The
    // customization site's OnColorItemGenerateIcon builds with it too.
    static void BuildColorIcon(int nIconKind, COLORREF clr, CExtCmdIcon& icon);

    // ---- overrides ----------------------------------------------------------
    // True except when asked for customization.
    bool HasMenu(bool bForCustomize = false) const override;
    CExtPopupMenuWnd* CreatePopupMenu() override;
    void ExecuteCommand() override;
    INT_PTR OnHelpHitTest(CPoint point) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;

protected:
    bool FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND hWndCmdTarget) override;
    // Sets up a colour popup for tracking or as a sub-menu.
    void ConfigureColorPopup(CExtPopupMenuWnd* pPopup) const;

    COLORREF m_clrDefault;
    COLORREF m_clrSelected;
    LPARAM m_lParamCookie;
    BYTE m_nOptions;
    CString m_sBtnTextColorDefault;
    CString m_sBtnTextColorCustom;
    int m_nIconKind;
};
