// CExtToolControlBar: the control bar that shows a row of bar buttons. It
// owns the button array, creates buttons from a tool-bar resource or command
// ids, lays them out (one row until the layout engine exists), paints them
// through the installed paint manager and routes the mouse, tool tips and
// command-UI updates to them. CExtBarContentExpandButton is its chevron, the
// last button, which lists the buttons the layout could not show.
#pragma once

#include "framework/framework.h"

#include "toolkit/docking/control_bar.h"
#include "toolkit/docking/docked_position_record.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/bar_button.h"

#include <vector>

class CExtBarContentExpandButton;
class CExtCustomizeCmdScreenTip;
class CExtPopupMenuWnd;

class CExtToolControlBar : public CExtControlBar, public CExtToolBarMenuThemeServices
{
    DECLARE_DYNCREATE(CExtToolControlBar)
public:
    // The command-UI object the buttons are updated through; it changes a
    // button through the bar's index-based style operations and leaves the
    // chevron alone.
    class CExtToolControlBarCmdUI : public CCmdUI
    {
    public:
        void Enable(BOOL bOn = TRUE) override;
        // Clears checked and indeterminate, sets the check-box bit, then
        // checked for 1 or indeterminate for 2.
        void SetCheck(int nCheck = 1) override;
        void SetRadio(BOOL bOn = TRUE) override;
        void SetText(LPCTSTR lpszText) override;
    };

    // Bar flags.
    enum : BYTE
    {
        BAR_FLAG_CHEVRON_MENU_EXTRAS = 0x01,
        BAR_FLAG_FIXED_HORIZONTAL = 0x02,
        BAR_FLAG_KEY_TIP_MODE = 0x10,
        BAR_FLAG_KEY_TIPS_SUPPORTED = 0x20,
    };

    static const UINT g_nMsgTrackButtonMenu;
    static const UINT g_nMsgContinueTrackMenu;
    static bool g_bMenuTracking;
    static bool g_bMenuTrackingByKeyboard;
    static CExtBarButton* g_pTrackedMenuButton;
    static bool g_bLargeIcons;
    static bool g_bShowScreenTips;
    static bool g_bShowShortcutInTips;
    static bool g_bToggleDockingOnEmptyDblClick;

    CExtToolControlBar();
    ~CExtToolControlBar() override;

    // ---- button array ------------------------------------------------------
    virtual int GetDropDownWidth(const CExtBarButton* pButton, bool bHorizontal);
    virtual void RemoveAllButtons();
    virtual int GetButtonsCount() const;
    virtual void RedrawBar();
    // Imports the tool-bar resource into the profile of the bar's window and
    // makes its buttons (then the chevron).
    virtual bool LoadToolBar(UINT nResourceID);
    virtual bool InsertButtonById(int nIndex, UINT nCmdID, bool bRelayout = true);
    // -1 appends (before a trailing chevron); false past the end or for a
    // button already in the bar.
    virtual bool InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout = true);
    // False for a bad index or the chevron.
    virtual bool RemoveButton(int nIndex, bool bRelayout = true);
    virtual bool CanCustomizeButton(const CExtBarButton* pButton) const;
    // Buttons for the ids (0: separator), then the chevron.
    virtual bool SetButtonsFromIds(const UINT* pIds, int nCount);
    // One button per child node (bound to it as its initial and active
    // node), then the chevron; false for a null node.
    virtual bool SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode);
    virtual bool GetButtonRect(int nIndex, RECT* pRect) const;
    virtual bool IsKeyTipMode() const;
    virtual void SetKeyTipMode(bool bOn);
    virtual CExtCustomizeCmdKeyTip& GetKeyTipHolder();
    virtual void SetKeyTipHolder(const CExtCustomizeCmdKeyTip& holder);
    // The index of the first button that takes the typed character after the
    // holder's characters (-1 when none); bActivated when that completed its
    // key tip (the button then ran).
    virtual int MatchKeyTipChar(DWORD dwChar, bool& bActivated);
    // Every button whose key tip no longer begins with the typed characters
    // hides it.
    virtual void HideNonMatchingKeyTips(const CExtCustomizeCmdKeyTip& typed);
    // Key-tip mode on (only where key tips are supported) and every button's
    // label shown; nothing while the bar's window family is not active.
    virtual void ShowKeyTips(HDWP* phDefer = nullptr);
    // Every label hidden, key-tip mode off, the typed characters forgotten.
    virtual void HideKeyTips();
    // The buttons that take part in key tips, in order.
    virtual bool CollectNavigableButtons(std::vector<CExtBarButton*>& arrButtons);
    virtual bool IsLargeIcons() const;
    virtual bool IsScreenTipEnabled() const;
    virtual bool IsShortcutInTipsEnabled() const;
    virtual CExtBarButton* CreateButton(UINT nCmdID, DWORD dwStyle);
    // Opens the menu of the button at the index (a menu moving from another
    // button while menus track): false in customize mode, for an invisible
    // bar, a missing, hidden or disabled button or one without menu; true
    // at once when the button's menu is the one tracked. lParam non-zero
    // selects the menu's first item.
    virtual bool TrackButtonMenu(int nIndex, bool bNoAnimation = false, bool bByKeyboard = false, LPARAM lParam = 0);
    virtual CExtBarContentExpandButton* CreateContentExpandButton();
    virtual COLORREF OnQueryButtonTextColor(const CExtBarButton* pButton) const;
    virtual bool OnButtonClickVeto(CExtBarButton* pButton, CPoint point, bool bDown);
    virtual bool OnButtonRClick(CExtBarButton* pButton, CPoint point);
    virtual bool OnButtonDblClick(CExtBarButton* pButton);
    virtual bool OnButtonExecuteVeto(CExtBarButton* pButton);
    virtual CExtBarButton* GetButton(int nIndex) const;
    virtual void InvalidateButton(int nIndex);
    virtual void UpdateButtonCmdUI(int nIndex);
    // A negative point becomes the cursor position in client coordinates.
    virtual void ResolvePoint(POINT& point) const;
    // Moves the hover to the button under the point ((0x7FFF, 0x7FFF): none;
    // negative: the cursor position) and starts the hover check.
    virtual void UpdateHover(int x, int y, bool bForce = false);
    virtual bool IsRightToLeftLayout() const;
    // The stand-in layout: every shown button in one row (or column).
    virtual void RecalcButtonsLayout();
    virtual CSize GetDefaultButtonSize() const;
    virtual bool QueryChevronMenuStyle() const;
    virtual void UpdateAllCtrls();
    virtual bool IsCustomizeDockedMode();
    virtual bool IsMenuBarLike() const;
    virtual bool KeepsHoverWhileTracking() const;
    virtual CFont* GetButtonFont(bool bVertical, bool bWanted, const CExtBarButton* pButton);
    virtual int HitTest(int x, int y) const;
    virtual bool CanSwitchMenuOnHover() const;
    virtual bool OnButtonExecuteLate(CExtBarButton* pButton);

    // ---- overrides ---------------------------------------------------------
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    void OnSystemSettingsChanged() override;
    bool IsSingleOnRow() const override;
    // The bar's own record of its last docked place.
    DockedPositionRecord* GetDockedPositionRecord() override;
    void SetDockedPositionRecord(const DockedPositionRecord& record) override;
    bool SharesRowThickness() const override;
    // CExtToolBarMenuThemeServices.
    DWORD GetDockingStateBits() const override { return CExtControlBar::GetDockingStateBits(); }
    CObject* GetTrackedButton() override { return GetButton(m_nTrackingIndex); }
    bool IsResizingWithContent() const override;
    bool CanTabWith(CExtControlBar* pBar) const override;

    // ---- non-virtual operations ------------------------------------------
    DWORD GetButtonStyle(int nIndex) const;
    // Stores and invalidates only when the style changed.
    void SetButtonStyle(int nIndex, DWORD dwStyle);
    bool IsChevronAt(int nIndex) const;
    int FindButtonIndexByCommand(UINT nCmdID) const;
    int IndexOfButton(const CExtBarButton* pButton) const;
    // Ends menu tracking in every tool bar and closes the open menu.
    static void CancelAllBarsTracking();
    // Moves the tracked (menu-open) look to the button (-1: none).
    void SetTrackingButton(int nIndex);
    int GetTrackingButtonIndex() const { return m_nTrackingIndex; }
    int GetPressedButtonIndex() const { return m_nPressedIndex; }
    int GetHoverButtonIndex() const { return m_nHoverIndex; }
    // 2 fixed, floating or without window; 1 docked vertically; else 0.
    int GetLayoutMode() const;
    int HitTestEx(int x, int y, DWORD dwRequiredStyle, DWORD dwExcludedStyle, bool bNearest) const;
    BYTE GetBarFlags() const { return m_nBarFlags; }
    bool IsFixedHorizontal() const { return (m_nBarFlags & BAR_FLAG_FIXED_HORIZONTAL) != 0; }
    void SetTipForDropDown(bool bOn);
    // The tool the last tool-tip query answered shows a command screen tip
    // (the initial node's): recorded here, out of band, by the button. The
    // tool's text is an ordinary text and never decides it.
    void SetScreenTipTool(UINT_PTR nToolId, CExtCustomizeCmdScreenTip* pTip);
    // The screen tip of the tool, nullptr for a tool that shows a plain text.
    CExtCustomizeCmdScreenTip* GetScreenTipOfTool(UINT_PTR nToolId) const;
    // The control id of the dock bar holding the bar, 0 when not docked.
    UINT GetDockBarId() const;
    CExtBarContentExpandButton* GetChevron() const { return m_pChevron; }
    // The rectangles (client coordinates) of the rows of visible buttons as
    // the layout wrapped them, each stretched along the whole bar; the row
    // index of each is its position in the array.
    void CollectRowRects(std::vector<CRect>& arrRows) const;
    // The menu a button of this bar opened; its close ends the tracking.
    void SetTrackedPopup(CExtPopupMenuWnd* pPopup) { m_pTrackedPopup = pPopup; }
    // Stops the animation of every button.
    void StopButtonAnimations();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnButtonPress(CPoint point);
    void OnButtonRelease(CPoint point);
    void OnButtonDoubleClick(CPoint point);
    void OnCancelModeMessage();
    // WM_RBUTTONUP on a button; false when the control bar handles it.
    bool OnButtonRightRelease(CPoint point);
    void OnHoverTimer();

    CExtBarContentExpandButton* m_pChevron;
    std::vector<CExtBarButton*> m_arrButtons;
    BYTE m_nBarFlags;
    CExtCustomizeCmdKeyTip m_keyTipHolder;
    BYTE m_nInputFlags;
    CPoint m_ptLastMouse;
    BYTE m_nSizingFlags;
    int m_nTrackingIndex;
    int m_nPressedIndex;
    int m_nHoverIndex;
    int m_nNesting;
    BYTE m_nCustomizeFlags;
    CExtPopupMenuWnd* m_pTrackedPopup;
    DockedPositionRecord m_dockedPosition;
    UINT_PTR m_nScreenTipToolId;
    CExtCustomizeCmdScreenTip* m_pScreenTipOfTool;
};

// The chevron: always the last button of a bar that is not fixed horizontal.
// The layout fills its list of the buttons it could not show; its menu comes
// with the chevron's own issue.
class CExtBarContentExpandButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarContentExpandButton)
public:
    explicit CExtBarContentExpandButton(CExtToolControlBar* pBar = nullptr);

    bool HasMenu(bool bForCustomize = false) const override;
    // 11 pixels along the bar, the minimum across it.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    CExtCustomizeCmdTreeNode* GetCmdNode(bool bInitial = false) const override;
    void SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode) override;
    void SetCmdNode(CExtCustomizeCmdTreeNode* pNode) override;
    void HandleClick(CPoint point, bool bDown) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;

    // The buttons the layout could not show, in bar order (not owned).
    std::vector<CExtBarButton*> m_arrHiddenButtons;
};

// Gathers the rows of the tool bar a window sits in (a control hosted in
// the bar), so that a theme can paint the rows' band behind that window.
class ToolBarRowBackground
{
public:
    // Walks from the window up its parents while they are child windows,
    // remembers the first floating mini frame, and lets the first tool bar
    // other than the window itself give its rows (screen coordinates);
    // false when the window is gone or no tool bar holds it.
    bool Collect(HWND hWnd);
    // The gathered rectangles in the host window's client or window
    // coordinates.
    void RectsToClient();
    void RectsToWindow();
    // Paints each visible row rectangle with its row index.
    void PaintBars(CDC& dc);

    std::vector<CRect> m_arrRects;
    std::vector<int> m_arrRowIndexes;
    CExtToolControlBar* m_pBar = nullptr;
    CWnd* m_pMiniFrame = nullptr;
    HWND m_hWndHost = nullptr;
};
