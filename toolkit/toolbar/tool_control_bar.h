// CExtToolControlBar: the control bar that shows a row of bar buttons. It
// owns the button array, creates buttons from a tool-bar resource or command
// ids, lays them out (one row until the layout engine exists), paints them
// through the installed paint manager and routes the mouse, tool tips and
// command-UI updates to them. CExtBarContentExpandButton is its chevron, the
// last button, which lists the buttons the layout could not show.
#pragma once

#include "framework/framework.h"

#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/bars/docked_position_record.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/bar_button.h"
#include "toolkit/toolbar/customize/customize_site.h"

#include <algorithm>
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

    static UINT g_nMsgTrackButtonMenu;
    static UINT g_nMsgContinueTrackMenu;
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
    // makes its buttons (then the chevron); pixels of the key colour
    // (COLORREF(-1): none) become transparent.
    virtual bool LoadToolBar(UINT nResourceID, COLORREF clrKey = COLORREF(-1));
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
    // The body of a ribbon page (client coordinates), whose thirds place the
    // labels of buttons laid out in rows; empty: a plain bar has none.
    virtual CRect GetPageBodyRect() { return CRect(0, 0, 0, 0); }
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
    // negative: the cursor position), notifies the buttons entered and
    // left, and starts the hover check; true when something changed.
    virtual bool UpdateHover(int x, int y, bool bUpdateNow = false);
    // Mouse moves over the bar: the pressed button's look while the mouse
    // button is held, else the hover and the bar's tip.
    bool HandleMouseMove(UINT nFlags, CPoint ptClient) override;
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

    // ---- layout engine (tool_bar_layout.cpp) ------------------------------
    // The last size calculation wrapped into rows while a chevron exists.
    virtual bool IsContentWrapped() const;
    // The smallest size a docked bar may take: the chevron and the narrowest
    // (lowest when vertical) shown button with the non-client extent.
    virtual CSize CalcMinimalSize();
    // Takes the four borders and the gripper extents from the theme (false:
    // the defaults 1, 1, 0, 0 and 10, 8) and hands a docked bar's gripper
    // rectangle to the control bar.
    virtual bool ApplyThemeMetrics();
    // The menu bar keeps its buttons in reverse order on right-to-left
    // language layouts; tool bars never do.
    virtual bool IsRightToLeftOrder() const;
    // The size for a layout mode (LM_* bits) and length (-1: none); stores
    // the remembered size of the bar's state.
    virtual CSize CalcLayout(DWORD dwMode, int nLength = -1);
    // The content size that the buttons' current wrap flags give.
    virtual CSize CalcSize();
    // Sets the wrap flags for a length (a height when bVert).
    virtual void SizeToolBar(int nLength, bool bVert);
    // Wraps into columns no higher than nHeight; the number of columns.
    virtual int WrapToolBarVertical(int nHeight);
    // Wraps into rows no wider than nWidth; the number of rows. Wrapping is
    // allowed only floating, in multi-row layout or with nHeight 32767.
    virtual int WrapToolBar(int nWidth, int nHeight = 32767);
    // A docked bar shows every button in several rows instead of moving the
    // overflow into the chevron (customize mode).
    virtual bool IsMultiRowLayout() const;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    // Lines between the rows of a wrapped horizontal bar when the theme asks
    // for them: the row rectangles are appended to pRows, painted into pDC
    // (each may be null); false when the theme draws none.
    bool PaintRowSeparators(CDC* pDC, std::vector<CRect>* pRows);
    // The panel bar's mode: plain horizontal rows, no overflow, no chevron
    // rules, no theme offset.
    bool IsPanelMode() const { return (m_nLayoutKind & LAYOUT_KIND_PANEL) != 0; }
    // Control windows of buttons stay where they are while locked (the
    // ribbon's pages raise and lower the lock around their own passes).
    virtual void LockControls() { ++m_nControlLock; }
    virtual void UnlockControls() { --m_nControlLock; }
    virtual bool AreControlsLocked() const { return m_nControlLock != 0; }
    virtual bool CanRepositionControls(const CExtBarButton* pButton) const;
    // Attaches a child control of the bar (its id the button's command id)
    // to the button at the index, releasing the previous one; null only
    // detaches. Re-lays the bar out. False for a bad index or window.
    bool AttachControlWindow(int nIndex, CWnd* pWnd, bool bKeepObject = false);
    // Gives the button at the index a drop-down menu; false without a button.
    bool SetButtonMenu(int nIndex, HMENU hMenu, bool bFirstSubMenu = true, bool bOwn = true, bool bRelayout = true);
    // Replaces the button at the index (-1: the count) with a new button of
    // the command; the old button is released. False for a bad index and
    // for the chevron. No re-layout.
    virtual bool SetButtonAt(int nIndex, UINT nCmdID);

    // ---- customization (tool_bar_customize.cpp) ----------------------------
    // Stores the site that registers the bar; false when the bar cannot be
    // customized (customize flag 0x2 clear) or has another site.
    virtual bool SetCustomizeSite(CExtCustomizeSite* pSite);
    // Names the bar's initial tree and fills it with one node per button.
    virtual void OnCustomizeInitInfo(CExtCustomizeSite::CustomizeBarInfo& info);
    // Every button with an initial node is replaced by the site's button
    // for it, bound to the tree's child of the same rank.
    virtual void ReplaceButtonsFromTree(CExtCustomizeCmdTreeNode* pTree, bool bRelayout);
    // The node of a button made for the customization tree (nullptr for a
    // separator); appended to the tree.
    virtual CExtCustomizeCmdTreeNode* OnCustomizeCreateNode(CExtCustomizeSite* pSite, CExtBarButton* pButton,
                                                            CExtCustomizeCmdTreeNode* pTree);
    // The buttons with an active node before the index (after it on
    // right-to-left bars); *pbSeparatorBefore: the neighbour on that side
    // is a separator.
    virtual int CountNodeButtonsBefore(int nIndex, bool* pbSeparatorBefore = nullptr);
    // Add-or-remove menu: a customizable, visible tool bar (not fixed
    // horizontal, not a panel or menu bar) with a plain button whose active
    // node lacks flag 0x200 offers it; the menu gets one check item per such
    // button (checked while shown) with OnToggleButtonItem as call-back.
    virtual bool HasAddRemoveButtons();
    virtual void FillAddRemoveButtonsMenu(CExtPopupMenuWnd* pPopup);
    // Appends the add-or-remove submenu of a tool bar (with its bar's row
    // neighbours and the reset entries) to a popup; the dock bars' menus
    // reach it through the docking services.
    static bool AppendAddRemoveButtonsSubmenu(CExtPopupMenuWnd* pPopup, CExtToolControlBar* pBar);

    // ---- customize mode (tool_bar_customize_drop.cpp) -----------------------
    // Customize mode starts: the bar is registered as a drop target and a
    // docked bar whose chevron hides buttons gets a row of its own.
    void DisableClientWindow() override;
    // Only while the bar takes part in customizing (customize flag 0x2).
    void AddToCustomizeBarList(CObject* pToolbarsList) override;
    int OnCustomizeTargetOver(const CmdDragData& data, CPoint point, DWORD dwKeyState) override;
    void OnCustomizeTargetLeave() override;
    bool OnCustomizeTargetDrop(const CmdDragData& data, CPoint point, DWORD dwDropEffect) override;
    void OnCustomizeSourceDragComplete(DWORD dwEffect, bool bCancelled, bool* pbKeepActiveItem) override;
    // The buttons a drop can land beside: all less the chevron and the MDI
    // document buttons at the ends.
    int CountRealButtons() const;
    // The drop mark: the drop-target button and its position (-1 before,
    // -2 on, 1 after it); the button being dragged from this bar.
    CExtBarButton* GetCustomizeDropTarget(int* pnPosition = nullptr) const
    {
        if (pnPosition != nullptr)
            *pnPosition = m_nDropTargetPosition;
        return m_pDropTargetButton;
    }
    CExtBarButton* GetCustomizeDragSource() const { return m_pDragSourceButton; }
    void SetCustomizeDragSource(CExtBarButton* pButton) { m_pDragSourceButton = pButton; }

    // Bit 1: the bar can be customized; bit 2: shown when customize mode
    // starts; bit 3: hidden when it ends.
    BYTE GetCustomizeFlags() const { return m_nCustomizeFlags; }
    void ModifyCustomizeFlags(BYTE nAdd, BYTE nRemove)
    {
        m_nCustomizeFlags = BYTE((m_nCustomizeFlags & ~nRemove) | nAdd);
    }

    // ---- overrides ---------------------------------------------------------
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // Only a bar that can be customized (customize flags bit 1) is in its
    // site's customize mode: a dialog's own tool bar under the site's frame
    // keeps working while the site customizes.
    bool IsCustomizeMode() override;
    // The button under the point answers (its -1 and -2 become -2, no help
    // here); -1 without a button.
    INT_PTR OnHelpHitTest(CPoint ptClient) override;
    // Nothing without a dock site or dock bar; a floating bar's frame is
    // hidden first; then the dock context toggles, the docking frame lays
    // out when idle and the bar refreshes its frame.
    void ToggleDocking() override;
    // The button under the point may set the customize cursor first.
    void UpdateCursor(CPoint ptClient) override;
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
    // The smallest docked size of the button layout (the chevron and the
    // narrowest button) without the window's non-client part; a panel, or
    // an orientation the bar is not docked in, answers the control bar's.
    CSize GetMinSize(bool bHorz) const override;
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
    // Marks the button's menu as the MDI window list; false for a bad index.
    bool SetButtonAppendMdiWindowsMenu(int nIndex, bool bOn);
    // The next (or previous) button from the index that takes part in
    // keyboard navigation (shown, not hidden, no separator, no child
    // buttons; not disabled when asked), wrapping around; the index itself
    // when none does; -1 for an empty bar (tool_bar_navigation.cpp).
    int GetNextNavigableIndex(int nIndex, bool bForward, bool bSkipDisabled) const;
    // The first shown command button (no chevron, no MDI button) whose text
    // carries "&" before the character (compared upper-cased); the
    // chevron's index when the layout hid that button; -1 when none.
    int FindButtonByMnemonic(TCHAR chKey) const;
    // Allows keyboard navigation between the buttons along the rows
    // (Left, Right) and across them (Up, Down); both off at first.
    void SetKeyboardNavigation(bool bHorizontal, bool bVertical);
    // Keyboard navigation from the button at the index, -1 while neither
    // direction is allowed or for a key other than Tab and the arrows.
    // Tab (Shift: backwards) goes through the navigable buttons in order,
    // wrapping. An arrow of a direction not allowed answers the index; from
    // no navigable button it answers the leftmost (then topmost) one;
    // otherwise the nearest button beyond this one in the arrow's direction
    // (key-tip rectangle centres), preferring in turn buttons of the same
    // class level with it, then any level with it, then any button; the
    // index when there is none. AcceptNavigationTarget has the last word.
    virtual int HandleNavigationKey(UINT nVirtKey, int nIndex);
    // The last word on a navigation step to the button at nTo, found in
    // pass nPass (1-3); a refusal makes the step answer -1.
    virtual bool AcceptNavigationTarget(UINT nVirtKey, int nPass, int nFrom, int nTo);
    // Paints the tracked button into the popup that is combined with it
    // (the popup's combined-area call-back; the cookie is the bar).
    static void CALLBACK PaintCombinedButton(LPVOID pCookie, CDC& dc, const CWnd& wndPopup, const RECT& rcExclude,
                                             int nCombineAlign);
    int IndexOfButton(const CExtBarButton* pButton) const;
    // Ends menu tracking in every tool bar, posts WM_CANCELMODE to the
    // tracked top menu and cancels the tool tips (tool_bar_tracking.cpp).
    static void CancelAllBarsTracking();
    // Asks every tool bar to close its own popups (not re-entrant).
    static void CloseAllBarPopups();
    // Tool bars have no popups of their own; the ribbon's pages close theirs.
    virtual void CloseOwnPopups();
    // The bar is drawn into its parent's caption (the ribbon bar undocked
    // with its frame-caption integration active): the parent window under
    // the cursor counts as the bar for hit testing and the mouse capture,
    // and a button redrawn in the caption band repaints the parent's
    // non-client area. False in tool bars.
    virtual bool IsDrawnInParentCaption() const;
    // The bar is shown in a popup state (a ribbon page opened from its
    // collapsed ribbon): a field button whose edit would start above the
    // parent's client area edits in a popup window owned by the parent.
    // False in tool bars.
    virtual bool IsFieldEditPopupState() const { return false; }
    // The click call-back of a check entry of the add-or-remove-buttons
    // list, whose item object is a button of a tool bar: the check mark
    // toggles, the button is shown or hidden with it, its bar re-lays out
    // and repaints at once, and the frame lays out once no menu tracks.
    // True (the list stays open); false for an entry whose button no live
    // tool bar holds any more.
    static bool OnToggleButtonItem(CExtPopupMenuWnd* pPopup, CExtPopupMenuWnd::MENUITEMDATA* pItem);
    // The click call-back of the "reset" entry of a bar's add-or-remove
    // list, whose item object is that tool bar: the customization site of
    // the popup's window (else of the bar's) takes the bar as its active
    // bar, so that the entry's command resets that bar. Always false: the
    // command then runs its ordinary way.
    static bool OnResetToolBarItem(CExtPopupMenuWnd* pPopup, CExtPopupMenuWnd::MENUITEMDATA* pItem);
    // The context-help loop after a drop-down button opened its menu:
    // the help id of a clicked bar button, a chosen command id, a system
    // command (0x1EF00 + index of the standard ones), or -3 when the help
    // mode ends or the program quits (WM_QUIT is posted again).
    static int RunHelpModeLoop(CExtToolControlBar* pBar);
    // Calls fn for every live tool bar of the global list, from a snapshot
    // of their windows: each object is re-checked before it is visited.
    template <class Fn>
    static void ForEachToolBar(Fn fn);
    // Moves the tracked (menu-open) look to the button (-1: none).
    void SetTrackingButton(int nIndex);
    int GetTrackingButtonIndex() const { return m_nTrackingIndex; }
    int GetPressedButtonIndex() const { return m_nPressedIndex; }
    int GetHoverButtonIndex() const { return m_nHoverIndex; }
    // 2 fixed, floating or without window; 1 docked vertically; else 0.
    int WrapMode() const;
    int FindButtonAtPoint(int x, int y, DWORD dwRequiredStyle, DWORD dwExcludedStyle, bool bNearest) const;
    BYTE GetBarFlags() const { return m_nBarFlags; }
    bool IsFixedHorizontal() const { return (m_nBarFlags & BAR_FLAG_FIXED_HORIZONTAL) != 0; }
    void SetTipForDropDown(bool bOn);
    // The tool the last tool-tip query answered shows a command screen tip
    // (the initial node's): recorded here, out of band, by the button. The
    // tool's text is an ordinary text and never decides it.
    void SetScreenTipTool(UINT_PTR nToolId, CExtCustomizeCmdScreenTip* pTip);
    // The screen tip of the tool, nullptr for a tool that shows a plain text.
    CExtCustomizeCmdScreenTip* GetScreenTipOfTool(UINT_PTR nToolId) const;
    // A hovered button whose tool is marked with a screen tip shows that tip
    // in the bar's own screen-tip window instead of the given plain tip
    // window; any other tip goes where it was sent.
    void ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText) override;
    // Hides the bar's tip and its node screen tip (a press ends them).
    void HideBarTips();
    CExtPopupScreenTipWnd* GetScreenTipWnd() { return &m_wndNodeScreenTip; }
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
    // The press on a button in customize mode (or with Alt): selects,
    // resizes or drags the button; true when it handled the press.
    bool OnCustomizePress(CPoint point);
    // WM_RBUTTONUP on a button in customize mode: the button context menu.
    bool OnCustomizeContextMenu(CPoint point);
    // After a separator change or a drop: the bar and its frame laid out.
    void RefreshAfterCustomizeDrop();
    // The insertion mark at the drop-target button.
    void PaintCustomizeDropMark(CDC& dc);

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
    BYTE m_nCustomizeFlags;
    CExtPopupMenuWnd* m_pTrackedPopup;
    DockedPositionRecord m_dockedPosition;
    UINT_PTR m_nScreenTipToolId;
    CExtCustomizeCmdScreenTip* m_pScreenTipOfTool;
    CExtPopupScreenTipWnd m_wndNodeScreenTip;
    // Customize mode: the button dragged from this bar, the button a drop
    // would land beside and where (-1 before, -2 on, 1 after).
    CExtBarButton* m_pDragSourceButton = nullptr;
    CExtBarButton* m_pDropTargetButton = nullptr;
    int m_nDropTargetPosition = 0;

    // Wrap state: 0x01 the last size calculation wrapped with a chevron,
    // 0x02 a nested size calculation runs.
    enum : BYTE
    {
        WRAP_STATE_WRAPPED = 0x01,
        WRAP_STATE_NESTED = 0x02,
    };
    enum : BYTE
    {
        LAYOUT_KIND_PANEL = 0x02,
    };
    bool m_bDropDownHover = false;
    // The hover button came under a still cursor: its enter notice waits
    // for the next move.
    bool m_bHoverEnterPending = false;
    BYTE m_nWrapState = 0;
    BYTE m_nLayoutKind = 0;
    int m_nControlLock = 0;

    // The enter notice of the hover button (not while a bar menu is tracked
    // over a disabled button, nor in customize mode).
    void NotifyHoverEnter(int nIndex, POINT point);
    // Floating for the layout: never for a bar hosted outside a frame.
    bool IsFloatingLayout() const;
    // The window under the screen point is the bar (or the parent the bar
    // is drawn into).
    bool IsBarWindowAt(POINT ptScreen) const;

private:
    // The client DC one layout pass shares with the passes it runs.
    class LayoutPassDC;
    CDC* m_pLayoutPassDC = nullptr;
    // Measures a button with the bar's row-layout flag (tool_bar_layout.cpp).
    CSize MeasureForLayout(CDC& dc, CExtBarButton* pButton, bool bRowLayout) const;
    // The button is skipped by every pass: hidden, or a separator before a
    // hidden button.
    bool IsSkippedByLayout(int nIndex) const;
};

template <class Fn>
void CExtToolControlBar::ForEachToolBar(Fn fn)
{
    std::vector<HWND> arrWindows;
    for (CExtControlBar* pBar : CExtControlBar::GetAllBars())
    {
        if (dynamic_cast<CExtToolControlBar*>(pBar) != nullptr && pBar->GetSafeHwnd() != nullptr)
            arrWindows.push_back(pBar->GetSafeHwnd());
    }
    for (HWND hWnd : arrWindows)
    {
        if (!::IsWindow(hWnd))
            continue;
        auto* pToolBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(hWnd));
        if (pToolBar == nullptr)
            continue;
        const auto& arrBars = CExtControlBar::GetAllBars();
        if (std::find(arrBars.begin(), arrBars.end(), pToolBar) == arrBars.end())
            continue;
        fn(*pToolBar);
    }
}

// The chevron: always the last button of a bar that is not fixed horizontal.
// The layout fills its list of the buttons it could not show; a press opens
// the chevron menu (chevron_button.cpp): those buttons, then, when the bar
// asks for them, the frame's bars and the add-or-remove-buttons entries.
class CExtBarContentExpandButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarContentExpandButton)
public:
    // The tool id of the chevron's tip.
    enum : UINT
    {
        TOOL_ID = 57345,
    };

    explicit CExtBarContentExpandButton(CExtToolControlBar* pBar = nullptr);

    bool HasMenu(bool bForCustomize = false) const override;
    // The theme's size when it gives one, else 11 pixels along the bar and
    // the minimum across it.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    // Adds nothing: the chevron never appears in a menu.
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    CExtCustomizeCmdTreeNode* GetCmdNode(bool bInitial = false) const override;
    void SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode) override;
    void SetCmdNode(CExtCustomizeCmdTreeNode* pNode) override;
    // Nothing in customize mode, else the plain hover.
    void OnHover(CPoint point, bool bEnter, bool* pbHandled = nullptr) override;
    // A press (not in customize mode, unless the bar vetoes it) opens the
    // chevron menu, or closes it when it is the one open.
    void HandleClick(CPoint point, bool bDown) override;
    // The chevron menu; always -1. Nothing opens in customize mode, for a
    // disabled chevron, while it is the bar's tracked button, or when
    // nothing is hidden and the bar asks for no extras (bar flag 0x01).
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    // "Toolbar Options" over the chevron (tool TOOL_ID); -1 without a
    // tool-info record.
    INT_PTR GetToolTipInfo(CPoint point, TOOLINFO* pTI) override;
    // The plain flags, the row layout (0x10000) as the bar's chevron-menu
    // style asks, the joined look (0x20) only when the theme wants it.
    DWORD GetTrackPopupFlags() const override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;

    // The buttons the layout could not show, in bar order (not owned).
    std::vector<CExtBarButton*> m_arrHiddenButtons;
    // 0x01: a layout or size pass runs with the chevron taking part.
    DWORD m_dwChevronFlags = 0;

protected:
    // Fills the chevron menu and tells the frame (events 12 to 14); the
    // popup may be left empty.
    void FillChevronMenu(CExtPopupMenuWnd* pPopup);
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
