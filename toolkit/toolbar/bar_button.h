// CExtBarButton: one item of a tool bar: a command button with an optional
// icon, text and drop-down menu, or a separator. The button owns no window:
// its bar measures it, gives it a rectangle, routes the mouse, tool-tip
// queries and command-UI updates to it, and lets it paint itself through the
// installed paint manager. Texts and icons come from the command profile of
// the bar's window, or from the command-tree node the button is bound to.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/menu/customize_drop_interfaces.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/core/tab_services.h"

#include <vector>

class CExtCmdIcon;
class CExtCmdItem;
class CExtCustomizeCmdKeyTip;
class CExtCustomizeCmdTreeNode;
class CExtPopupKeyTipWnd;
class CExtPopupMenuWnd;
class CExtToolControlBar;

// What a bar button asks the ribbon node it was made from: the ribbon's
// layout of the button at a size level (0 to 30). The ribbon's node class
// (a CExtCustomizeCmdTreeNode) implements it; a button whose active node
// does not answers with the bodies here.
class CExtRibbonNodeLayoutQueries
{
public:
    virtual ~CExtRibbonNodeLayoutQueries() = default;

    // The layout kind the button takes at a size level.
    virtual int RibbonQueryLayout(int /*nSizeLevel*/) { return 2; }
    // The layout kind the button has now, and setting it.
    virtual int RibbonGetLayout() { return 2; }
    virtual void RibbonSetLayout(int /*nLayoutKind*/) {}
    // The size level at which the button's group collapses into one button,
    // and whether it is collapsed at a level.
    virtual int RibbonGetCollapseLevel() { return 30; }
    virtual bool RibbonIsCollapsedAt(int /*nSizeLevel*/) { return false; }
    // The size level at which the button's tool group wraps, and whether it
    // is wrapped at a level.
    virtual int RibbonGetWrapLevel() { return 30; }
    virtual bool RibbonIsWrappedAt(int /*nSizeLevel*/) { return false; }
};

class CExtBarButton : public CObject,
                      public CExtAnimationClient,
                      public CExtBarButtonThemeServices,
                      public CExtBarButtonStateThemeServices,
                      public CExtBarButtonIconThemeServices
{
    DECLARE_DYNCREATE(CExtBarButton)
public:
    // Style bits (also the tool bar's index-based style operations).
    enum : DWORD
    {
        STYLE_SEPARATOR = 0x00000001,
        STYLE_CHECK_BOX = 0x00000002,
        STYLE_CHECKED = 0x00010000,
        STYLE_MENU_TRACKED = 0x00020000,
        STYLE_DISABLED = 0x00040000,
        STYLE_HIDDEN = 0x00080000,
        STYLE_INDETERMINATE = 0x00100000,
    };
    // State flags A.
    enum : BYTE
    {
        FLAG_A_WRAP_H = 0x01,
        FLAG_A_WRAP_V = 0x02,
        FLAG_A_WRAP_F = 0x04,
        FLAG_A_VISIBLE = 0x08,
        FLAG_A_HOVER = 0x10,
        FLAG_A_CTRL_NOT_OWNED = 0x20,
        FLAG_A_VERT_DOCKED = 0x40,
        FLAG_A_MENU_FIRST_SUB = 0x80,
    };
    // State flags B.
    enum : BYTE
    {
        FLAG_B_OWN_MENU = 0x01,
        FLAG_B_APPEND_MDI = 0x02,
        FLAG_B_SEPARATED_DROPDOWN = 0x04,
        FLAG_B_AUTOCHANGE_ID = 0x08,
        FLAG_B_DROPDOWN_HOT = 0x10,
        FLAG_B_NO_ROTATE_TEXT = 0x20,
        FLAG_B_CTRL_VIS_VERT = 0x40,
        FLAG_B_HIGHLIGHT = 0x80,
    };

    explicit CExtBarButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    ~CExtBarButton() override;

    virtual CExtToolControlBar* GetBar() const;
    virtual void SetBar(CExtToolControlBar* pBar);
    virtual bool IsLargeIcons() const;
    virtual bool IsTipEnabled() const;
    virtual bool IsTipShortcutEnabled() const;
    virtual UINT GetCmdID(bool bEffective = true) const;
    // Sets the effective id, and unless bEffectiveOnly the basic id and the
    // separator bit (set for id 0).
    virtual void SetCmdID(UINT nCmdID, bool bEffectiveOnly = false, bool bNotify = false);
    virtual bool IsSeparatedDropDown() const;
    virtual void SetSeparatedDropDown(bool bOn = true);
    virtual bool IsAutoChangeID() const;
    virtual void SetAutoChangeID(bool bOn = true);
    virtual bool IsNoRotateVerticalText() const;
    virtual void SetNoRotateVerticalText(bool bOn = true);
    // An attached control stays shown on a vertical bar.
    virtual bool IsCtrlVisibleVertically() const;
    virtual void SetCtrlVisibleVertically(bool bOn = true);
    // The bar lets the button move its control window (not while the bar's
    // controls are locked).
    virtual bool CanShowCtrl() const;
    // Places the attached control at the button's rectangle (centred across
    // it, size kept), shows, enables and checks it as the button is.
    virtual void UpdateCtrl();
    // Releases the previous control (its window destroyed, its window
    // object deleted unless it was attached to be kept) and attaches hWnd.
    virtual void AttachCtrl(HWND hWnd, bool bKeepObject);
    HWND GetCtrl() const { return m_hWndCtrl; }
    virtual DWORD GetStyle() const;
    virtual void SetStyle(DWORD dwStyle);
    // (old | add) & ~remove; a separator loses both command ids. A change of
    // the pressed look (checked or tracked) plays a state animation: kind 2
    // when the button becomes pressed, 3 when it is released.
    virtual void ModifyStyle(DWORD dwAdd, DWORD dwRemove = 0);
    virtual void OnStateChanged();
    // The active command node's hidden flag follows the hidden style bit.
    virtual void SyncNodeHiddenFlag();
    virtual void HighlightOn();
    virtual void HighlightOff();
    virtual bool IsHighlighted() const;
    virtual void SetVertDocked(bool bVertDocked);
    virtual bool IsWrap(int nLayoutMode) const;
    virtual void SetWrap(int nLayoutMode, bool bWrap = true);
    bool IsSeparator() override;
    virtual bool IsDisabled() const;
    virtual bool IsIndeterminate() const;
    virtual bool IsCheckedOrTracked() const;
    virtual void Show(bool bShow = true);
    virtual bool IsVisible() const;
    virtual void SetHover(bool bHover = true);
    void PaintAnimatedElement(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    virtual bool IsHover() const;
    CString GetButtonText() override;
    virtual void SetRect(const RECT& rc);
    void GetRect(RECT& rc) override;
    virtual CRect GetRect() const;
    // The drop-down strip: GetDropDownSize pixels at the right edge (left on
    // right-to-left bars), at the bottom when laid out vertically with
    // rotated text.
    virtual CRect GetDropDownRect() const;
    virtual CRect GetRectWithoutDropDown() const;
    virtual void SetSize(const SIZE& size);
    virtual CSize GetSize() const;
    virtual void SetMenu(HMENU hMenu, bool bFirstSubMenu, bool bOwn);
    virtual HMENU GetMenu() const;
    virtual bool CanTrackMenuWhenDisabled() const;
    virtual bool HasDropDownArrow() const;
    virtual bool HasMenu(bool bForCustomize = false) const;
    virtual bool IsMenuFirstSubMenu() const;
    virtual int GetDropDownSize(bool bHorizontal) const;
    virtual CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal);
    virtual CExtCmdIcon* GetIconPtr();
    virtual CWnd* GetCmdTargetWnd() const;
    virtual bool IsHorizontalText() const;
    virtual bool IsVisibleForPaint(CDC& dc) const;
    virtual void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false, bool bChildFlag = false);
    virtual void PaintSimple(CDC& dc);
    virtual COLORREF QueryTextColor(CDC& dc) const;
    virtual CExtPopupMenuWnd* CreatePopupMenu();
    // Opens the drop-down menu; always -1.
    virtual UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation);
    virtual void OnHover(CPoint point, bool bEnter, bool* pbHandled = nullptr);
    // Hovering the button while a bar's menu is open moves the menu to it
    // (the bar's CanSwitchMenuOnHover).
    virtual bool CanSwitchTrackedMenu() const;
    virtual void HandleClick(CPoint point, bool bDown);
    // A right-button release on the button: the bar's OnButtonRClick; true
    // when handled (tool bars: false).
    virtual bool OnRClick(CPoint point, bool bDown);
    virtual bool OnDoubleClickVeto(CPoint point);
    virtual void ExecuteCommand();
    virtual INT_PTR GetToolTipInfo(CPoint point, TOOLINFO* pTI);
    // The context-help (Shift+F1) answer: -1 for a separator; a button with
    // a menu opens it and answers the bar's help loop (-3 when no frame is
    // in help mode); any other button its basic command id when the command
    // is in the profile, else -1.
    virtual INT_PTR OnHelpHitTest(CPoint point);
    virtual void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex);
    // Adds the button as an item of a popup menu (the chevron's menu); true
    // when added.
    virtual bool PutToPopupMenu(CExtPopupMenuWnd* pPopup);
    virtual CExtCustomizeCmdTreeNode* GetCmdNode(bool bInitial = false) const;
    virtual void SetBasicCmdNode(CExtCustomizeCmdTreeNode* pNode);
    virtual void SetCmdNode(CExtCustomizeCmdTreeNode* pNode);
    virtual void RedrawButton(bool bUpdateNow = false);
    // The customization site of the bar has this button selected.
    virtual bool IsCustomizeActiveItem() const;
    // Makes the button the customization site's active item and repaints it
    // (not a separator).
    virtual void CustomizeActivate();
    // The point lies on the button's resizing edge in customize mode (field
    // buttons answer true there).
    virtual bool IsCustomizeResizeHit(CPoint point) const;
    // For the selected button of a resizable node whose resizing edge is
    // under the point: sets the west-east sizing cursor and answers true.
    virtual bool ShowCustomizeCursor(CPoint point);
    virtual DWORD GetTrackPopupFlags() const;
    // Customize mode: the button can be selected, dragged and edited as a
    // command (separators cannot).
    virtual bool CanCustomizeAsCommand() const;
    // Where a dragged command would land, by quarters along the bar: -1
    // before, -2 on, 1 after the button; 0 for a separator or a button
    // without active node. With bShowMenu the site opens the node's
    // drop-down for a button with a menu, else closes the open one.
    virtual int CustomizeHitTest(CPoint point, const CmdDragData& data, bool bShowMenu);
    CObject* GetParentButton() override;
    virtual void SetParentButton(CExtBarButton* pParent);
    virtual int ChildCount() const;
    virtual CExtBarButton* ChildGet(int nIndex) const;
    virtual void ChildInsert(int nIndex, CExtBarButton* pChild);
    virtual int ChildRemove(int nIndex, int nCount = -1, bool bDestroy = true);
    virtual int ChildFind(const CExtBarButton* pChild) const;

    // Key tips: the active node's key tip, shown in a label under the button
    // while the bar is in key-tip mode, narrowed down by the typed
    // characters; the whole tip typed activates the button.
    virtual CExtCustomizeCmdKeyTip* GetKeyTipObject();
    virtual CString GetKeyTipText();
    // The frame of a floating bar, else the first ancestor that is no child.
    virtual CWnd* GetKeyTipHostWnd();
    // The centre of the label (screen): the button's horizontal centre on its
    // bottom edge. On a ribbon page a button laid out in rows (layout kind
    // below 2) whose centre lies in the page body takes its top edge, its
    // centre or its bottom edge by the third of the body it lies in, and an
    // icon-and-text button (kind 1) its left edge plus 18 scaled pixels.
    virtual CPoint GetKeyTipPosition();
    virtual CExtPopupKeyTipWnd* GetKeyTipWnd();
    // Shows the label, or hides and destroys it (bShow false, nothing to
    // show, the bar not in key-tip mode, the button inside a collapsed
    // ribbon group); true when shown.
    virtual bool ShowKeyTip(bool bShow, HDWP* phDefer = nullptr);
    virtual void ShowKeyTipDeep(bool bShowSelf, HDWP* phDefer = nullptr);
    // Whether the characters typed so far plus dwChar begin the key tip; the
    // whole tip typed activates the button (bActivated).
    virtual bool MatchKeyTipChar(const CExtCustomizeCmdKeyTip& typed, DWORD dwChar, bool& bActivated);
    virtual void HideKeyTipIfNotMatching(const CExtCustomizeCmdKeyTip& typed);
    // Executes the button, or opens its menu from the keyboard.
    virtual void ActivateByKeyTip();
    virtual bool ShowKeyTipInBarMode(HDWP* phDefer = nullptr);
    virtual void HideKeyTip();
    // Visible, not hidden, no separator, no children.
    virtual bool IsKeyTipTarget();
    // The rectangle keyboard navigation measures from: the button's, for a
    // button of a ribbon tool group the run of shown buttons of its row
    // around it (up to a separator).
    virtual CRect GetKeyTipRect();
    // Some button containing this one is a collapsed ribbon group.
    bool IsInCollapsedRibbonGroup() const;

    // ---- ribbon ------------------------------------------------------------
    // The bar is a ribbon page.
    virtual bool IsOnRibbonPage() const;
    // On a bar drawn into its parent's caption, the button reaches into the
    // caption band (the ribbon's file button). False here.
    virtual bool ReachesIntoParentCaption() const;
    virtual bool QueryRibbonFlag() const;
    // The active node when it is a ribbon node, else nullptr.
    virtual CExtCustomizeCmdTreeNode* QueryRibbonNode() const;
    // The ribbon node's layout answers; without a ribbon node those of
    // CExtRibbonNodeLayoutQueries, except that a button whose node sits in
    // the ribbon's right-side or quick-access collection has layout kind 0.
    virtual int RibbonQueryLayout(int nSizeLevel);
    virtual int RibbonGetLayout();
    virtual void RibbonSetLayout(int nLayoutKind);
    virtual int RibbonGetCollapseLevel();
    virtual bool RibbonIsCollapsedAt(int nSizeLevel);
    virtual int RibbonGetWrapLevel();
    virtual bool RibbonIsWrappedAt(int nSizeLevel);
    // 0 by 0 for a button not shown, else the theme's ribbon button size for
    // the layout kind.
    virtual CSize QueryThemeSize(CDC& dc, int nLayoutKind);
    // The space the theme keeps around the button where a ribbon page lays it
    // out (zero for a plain tool-bar button in every theme).
    virtual void GetOuterMargins(RECT* pMargins);
    // Passes the ribbon's layout pass on to every shown child.
    virtual void OnRibbonLayoutPass(int nPass);
    virtual int GetRibbonSizeLevels() const;
    // Widens [nLow, nHigh] to every size level (30 down to 0) at which the
    // layout kind differs from the level above, then asks the children.
    virtual void CollectRibbonSizeLevels(int& nLow, int& nHigh);

    virtual CRect GetPadding() const;
    virtual int GetTextAlignment() const;
    virtual int GetIconTextPlacement();
    virtual CRect GetTextMargins() const;
    virtual CRect GetIconMargins() const;
    virtual int GetTextWrapWidth() const;

    bool IsEnabled() const { return !IsDisabled(); }
    // The button's menu is the MDI window list (the children are appended).
    bool IsAppendMdiWindowsMenu() const { return (m_nFlagsB & FLAG_B_APPEND_MDI) != 0; }
    void SetAppendMdiWindowsMenu(bool bOn)
    {
        m_nFlagsB = static_cast<BYTE>(bOn ? (m_nFlagsB | FLAG_B_APPEND_MDI) : (m_nFlagsB & ~FLAG_B_APPEND_MDI));
    }
    static CExtToolControlBar* GetBarOrNull(const CExtBarButton* pButton)
    {
        return pButton != nullptr ? pButton->m_pBar : nullptr;
    }
    CExtCustomizeCmdTreeNode* GetCommandNode(bool bInitial = false) const { return GetCmdNode(bInitial); }
    // GetIconPtr, or a process-wide empty icon.
    CExtCmdIcon& GetIconOrEmpty();

    // CExtBarButtonThemeServices and CExtBarButtonStateThemeServices.
    CObject* GetBarOrNull() override;
    CExtCmdIcon* GetCmdIcon() override { return GetIconPtr(); }
    bool HasDropDown() override { return HasMenu(false); }
    bool IsButtonShown() override;
    int GetChildCount() override { return ChildCount(); }
    CObject* GetChildAt(int nIndex) override { return ChildGet(nIndex); }
    int GetChildIndex(const CObject* pChild) override;
    bool IsButtonEnabled() override { return IsEnabled(); }
    bool IsButtonHovered() override { return IsHover(); }
    bool IsButtonPressed() override { return IsCheckedOrTracked(); }
    int GetRibbonLayoutKind() override { return RibbonGetLayout(); }
    CObject* GetRibbonNode() override;
    // CExtBarButtonIconThemeServices.
    bool HasCommandIcon() override;

protected:
    // The command item of the effective id in the profile of the bar's window.
    CExtCmdItem* FindCmdItem(bool bEffective = true) const;
    // The ribbon node's layout queries, nullptr without a ribbon node.
    CExtRibbonNodeLayoutQueries* RibbonLayoutNode() const;
    // Fills the popup OnTrackPopup made with CreatePopupMenu (the active
    // node's children, else the button's menu); false leaves nothing to show.
    // The colour and undo/redo buttons configure their own popups here.
    virtual bool FillDropDownPopup(CExtPopupMenuWnd* pPopup, HWND hWndCmdTarget);
    // An auto-change button's menu, run to its end: the chosen command
    // becomes the effective id and is executed.
    void TrackAutoChangeMenu(CExtPopupMenuWnd* pPopup, DWORD dwFlags, CPoint ptScreen, const CRect& rcButtonScreen);

    CExtToolControlBar* m_pBar;
    CExtBarButton* m_pParentButton;
    std::vector<CExtBarButton*> m_arrChildren;
    UINT m_nCmdIdBasic;
    UINT m_nCmdIdEffective;
    DWORD m_dwStyle;
    CSize m_size;
    CRect m_rc;
    BYTE m_nFlagsA;
    BYTE m_nFlagsB;
    BYTE m_nFlagsC;
    int m_nIconTextPlacement;
    int m_nTextAlignment;
    CRect m_rcIconMargins;
    CRect m_rcTextMargins;
    int m_nTextWrapWidth;
    CExtCustomizeCmdTreeNode* m_pCmdNodeInitial;
    CExtCustomizeCmdTreeNode* m_pCmdNodeActive;
    HWND m_hWndCtrl;
    HMENU m_hMenu;
    CExtPopupKeyTipWnd* m_pKeyTipWnd = nullptr;
};
