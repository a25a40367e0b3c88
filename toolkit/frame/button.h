// CExtButton: the toolkit's themed push button, subclassing a dialog's
// button by data exchange (DDX_Control) or created like the framework's
// CButton. The control turns owner-drawn and paints through the installed
// paint manager (PaintPushButtonPart) into an off-screen memory DC, tracks
// hover and press with the theme's animation, shows a default-button look,
// an icon, forced colours, a cursor and a tool tip, clicks on Enter, Space
// and its mnemonic, and can open an attached menu as a toolkit popup menu
// (a menu button, optionally split into a main and a drop-down part).
// It is the base of the check box, radio, hyperlink and icon buttons.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/animation.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/theme/core/theme_services.h"

class CExtButton : public CButton,
                   public CExtMouseCaptureSink,
                   public CExtAnimationSingleton,
                   public CExtButtonThemeServices
{
    DECLARE_DYNCREATE(CExtButton)
public:
    // State-flag bits.
    enum : BYTE
    {
        STATE_DRAW_FOCUS = 0x01,
        STATE_DRAW_BORDER = 0x02,
        STATE_HOVER = 0x04,
        STATE_PRESSED = 0x08,
        STATE_TRACKING = 0x10,
        STATE_KEYBOARD = 0x20,
        STATE_SPLIT = 0x40,
        STATE_COMMAND_FROM_MENU = 0x80,
    };
    // Mnemonic-flag bits.
    enum : BYTE
    {
        MNEMONIC_ON = 0x01,
        MNEMONIC_SPLIT_OPENS_MENU = 0x02,
        MNEMONIC_KEY_HELD = 0x04,
    };
    // Animation kinds of the state changes.
    enum : int
    {
        ANIM_HOVER_IN = 0,
        ANIM_HOVER_OUT = 1,
        ANIM_PRESS = 2,
        ANIM_RELEASE = 3,
    };

    CExtButton();
    ~CExtButton() override;

    CMenu m_menu;
    bool m_bStandaloneMenu = false;
    UINT m_nMenuTrackFlags = 4;
    int m_nMenuLeftAreaWidth = 0;
    // 0: the platform tool-tip control; other values: the popup tip window
    // (not offered by this build: the platform control is used).
    int m_nTipStyle = 6;
    BYTE m_nMnemonicFlags = MNEMONIC_ON | MNEMONIC_SPLIT_OPENS_MENU;
    int m_nIconAlignment = -1;
    CRect m_rcIconMargins{3, 3, 3, 3};
    CRect m_rcTextMargins{3, 3, 3, 3};
    int m_nIconOnly = 0;
    bool m_bDefaultButton = false;
    int m_nButtonType = 0;
    int m_nCheck = 0;
    BYTE m_nStateFlags = STATE_DRAW_FOCUS | STATE_DRAW_BORDER;
    bool m_bAdoptCommandLook = false;
    int m_nPartAtPress = 0;
    bool m_bIconStyle = false;
    HCURSOR m_hCursor = nullptr;
    CExtCmdIcon m_icon;
    COLORREF m_clrBackground = COLORREF(-1);
    COLORREF m_clrTextDisabled = COLORREF(-1);
    COLORREF m_clrTextNormal = COLORREF(-1);
    COLORREF m_clrTextHover = COLORREF(-1);
    COLORREF m_clrTextPressed = COLORREF(-1);
    CString m_sTooltip;
    bool m_bTipActive = false;

    virtual bool IsButtonEnabled() const;
    virtual void OnClick(bool bKeyboard, bool bDropDownPart);
    virtual bool TrackButtonMenu(bool bSelectFirst);
    virtual bool HasMenu() const { return m_menu.GetSafeHmenu() != nullptr; }
    virtual int GetDropDownWidth();
    virtual bool OnMnemonicActivate(bool bCheckState);
    // A check box or radio button activated by its mnemonic or BM_CLICK
    // takes the focus (enabled and visible).
    void FocusCheckOrRadio();
    virtual bool IsMnemonicMatch(UINT nKey, bool bCheckState);
    virtual bool IsDefaultButton(bool bAsCreated = true) const;
    virtual bool IsPushButtonType() const;
    virtual bool IsCheckOrRadioType() const;
    virtual bool IsAutoType() const;
    virtual int GetButtonType() const { return m_nButtonType; }
    virtual bool IsTriStateType() const;
    virtual bool GetCommandFromMenu() const { return (m_nStateFlags & STATE_COMMAND_FROM_MENU) != 0; }
    virtual void SetCommandFromMenu(bool bSet);
    virtual bool GetAdoptCommandLook() const { return m_bAdoptCommandLook; }
    virtual void SetAdoptCommandLook(bool bSet) { m_bAdoptCommandLook = bSet; }
    virtual void SetFlat(bool bFlat = true);
    virtual bool GetFlat() const;
    virtual bool GetDrawBorder() const { return (m_nStateFlags & STATE_DRAW_BORDER) != 0; }
    virtual void SetDrawBorder(bool bSet = true);
    virtual bool GetDrawFocusRect() const { return (m_nStateFlags & STATE_DRAW_FOCUS) != 0; }
    virtual void SetDrawFocusRect(bool bSet = true);
    virtual void BeginPress();
    virtual void PaintBuffered(CDC& dc, bool bTransparentBackground = false);
    virtual void Paint(CDC& dc, bool bTransparentBackground = false, bool bCombinedArea = false);
    virtual int GetMultiLineTipWidth() const { return 250; }
    virtual void GetDisplayText(CString& sText) const;
    virtual HFONT GetButtonFont() const;
    virtual CRect GetContentInsets() const { return CRect(1, 1, 1, 1); }
    virtual int GetTextAlignment() const;
    // The text alignment code of a button style (0 left, 1 centre, 2 right;
    // 4 top, 8 middle, 16 bottom); nDefaultHorizontal when the style names
    // no horizontal alignment.
    static int TextAlignmentFromStyle(LONG_PTR nStyle, int nDefaultHorizontal);
    virtual int GetIconAlignment() const;
    virtual CRect GetTextMargins() const { return m_rcTextMargins; }
    virtual CRect GetIconMargins() const { return m_rcIconMargins; }

    // Split button: a separate drop-down part at the right.
    void SetSplit(bool bSplit = true);
    bool IsSplit() const { return (m_nStateFlags & STATE_SPLIT) != 0; }

    // Forced colours (-1: the theme's); each repaints.
    void SetBkColor(COLORREF clr);
    void SetTextColorDisabled(COLORREF clr);
    void SetTextColorNormal(COLORREF clr);
    void SetTextColorHover(COLORREF clr);
    void SetTextColorPressed(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // CExtButtonThemeServices.
    COLORREF GetTextColorNormal() override { return m_clrTextNormal; }
    COLORREF GetTextColorHover() override { return m_clrTextHover; }
    COLORREF GetTextColorPressed() override { return m_clrTextPressed; }
    COLORREF GetTextColorDisabled() override { return m_clrTextDisabled; }

    // Icon images (each may be null; see the source); the handles are
    // destroyed.
    void SetButtonIcon(HICON hIconHover, HICON hIconNormal = nullptr, HICON hIconDisabled = nullptr,
                       HICON hIconPressed = nullptr);
    CExtCmdIcon& GetButtonIcon() { return m_icon; }
    // A cursor resource of the module (-1: none); false when none is set.
    bool SetButtonCursor(int nCursorId);

    // The tool tip: with a tip style other than 0 the toolkit's shared tip
    // window of the popup menus, shown over the button while the mouse is
    // on it (when the popup menus are not installed, and with style 0, the
    // platform's tool-tip control).
    void SetTooltipText(LPCTSTR sText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    CString GetTooltipText() const { return m_sTooltip; }
    HWND GetTooltipWnd() const { return m_hWndTip; }

    // Mnemonic keys: the dialog gives the button the focus when its
    // mnemonic (the character after a single '&' of its text) is typed.
    bool IsMnemonicHandlingEnabled() const { return m_bMnemonics; }
    void EnableMnemonicHandling(bool bEnable = true) { m_bMnemonics = bEnable; }
    // Whether an upper-case character is the button's mnemonic; with
    // bCheckVisible a hidden button has none.
    bool IsMnemonicChar(char chUpper, bool bCheckVisible) const;
    // 1 main part, 2 drop-down part, 0 outside.
    int HitTestPoint(const POINT& ptClient);
    int HitTestCursor();
    void GetPartRects(CRect& rcMain, CRect& rcDropDown);

    // Some popup menu tracks (the menu folder's answer; false without it).
    static bool IsAnyMenuTracking();
    // The combined-area paint callback of the button's popup menu: the
    // button painted through the menu's DC at the menu's offset.
    static void CALLBACK PaintButtonOntoMenu(LPVOID pCookie, CDC& dc, const CWnd& refWndPopup,
                                             const RECT& rcExcludeArea, int nSide);
    // The menu whose combined area is being painted, nullptr otherwise.
    static const CWnd* g_pMenuPaintingCombinedArea;
    // Alt was down at the last mnemonic activation.
    static bool g_bAltWasDown;

    // CExtAnimationSite / CExtAnimationClient.
    HWND GetAnimationHostWindow() override { return m_hWnd; }
    // Another theme: the icon drops its derived state images first.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    void PaintAnimatedElement(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    HWND m_hWndTip = nullptr;
    bool m_bPopupTipShown = false; // the shared tip window shows this button's tip
    bool m_bMnemonics = true;
    // The Space key went down on this button (keyboard press seen).
    bool m_bSpaceDownSeen = false;

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Changes state bits with the animation kinds of the change.
    void ChangeState(BYTE nSet, BYTE nClear, int nStartKind, int nEndKind);
    // Enter and Space; true when the key was consumed.
    bool HandleActivationKey(UINT message, WPARAM wParam);
    bool AncestorsVisibleAndEnabled() const;
    void CheckMnemonicKeyHeld();
    bool IsHovered() const { return (m_nStateFlags & STATE_HOVER) != 0 && !IsAnyMenuTracking(); }
    // The background behind a button: the parent's through the theme when
    // it inherits it and no colour is forced, else a fill.
    void PaintButtonBackground(CDC& dc, const CRect& rcClient, bool bThemeBackground);
    // A font for painting (the theme's or a copy of GetButtonFont, bold for
    // a default button, underlined on request); the caller deletes it.
    HFONT CreatePaintFont(bool bUnderline) const;
    void SyncTooltip();
    // Whether the tip is the toolkit's shared tip window.
    bool UsesPopupTip() const;
    // Shows the shared tip over the button, or hides it.
    void ShowPopupTip(bool bShow);
    void OnMouseMoveImpl(UINT nFlags);
    void OnLButtonUpImpl();
    void CancelModeImpl();
};
