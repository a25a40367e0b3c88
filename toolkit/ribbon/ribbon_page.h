// CExtRibbonPage: the control bar that shows ribbon content. It is a menu bar
// (buttons, hit testing, tracking) and a customization site (the buttons of
// plain command nodes are made by the site). Here the page files the buttons
// made from a node tree into its group, tab, right-side and quick-access
// lists, and answers what the groups ask of it: margins, gaps, caption and
// content geometry, the layout flags of a node and whether a group may widen
// to its caption.
#pragma once

#include "framework/framework.h"

#include "toolkit/menu/popup_screen_tip_wnd.h"
#include "toolkit/ribbon/toolbox_wnd.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/menu_control_bar.h"

#include <string>
#include <vector>

class CExtBarButton;
class CExtRibbonButtonGallery;
class CExtRibbonButtonGroup;
class CExtRibbonGalleryPopupMenuWnd;
class CExtRibbonGalleryWnd;
class CExtRibbonNode;
class CExtRibbonPopupMenuWnd;

class CExtRibbonPage : public CExtMenuControlBar, public CExtCustomizeSite, public CExtRibbonPageThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonPage)
public:
    // The thickness of a separator between the buttons of a group.
    static constexpr int kSeparatorWidth = 2;
    // The layout cache's "not measured yet".
    static constexpr int kNotMeasured = -32767;
    // The level every page starts from, and the collapse level of a group
    // that never collapses.
    static constexpr int kFullLevel = 30;
    static constexpr int kNeverCollapse = 31;
    // Tabs are shrunk down to this width, no further.
    static constexpr int kMinTabWidth = 20;
    // Layout flags.
    enum : BYTE
    {
        LAYOUT_GROUP_WISE = 0x01,
        LAYOUT_COLLAPSING = 0x02, // the search has reached the pass that collapses groups
        LAYOUT_DIRTY = 0x04,
    };
    // Ribbon state.
    enum : BYTE
    {
        STATE_EXPANDED = 0x01,
        STATE_QATB_ABOVE = 0x02,
    };
    // Tool-bar flags a page sets: bit 3, and key tips supported.
    static constexpr BYTE kPageBarFlags = 0x08 | 0x20;

    CExtRibbonPage();
    ~CExtRibbonPage() override;

    // ---- the node tree -------------------------------------------------------
    // Shows the tree: its commands registered in the page's profile, one
    // button per node filed into the lists, the "Default" menu context, the
    // command categories, then the layout. The root installed already
    // changes nothing; null empties the page; a node that is not a ribbon
    // node leaves the page empty and answers false. The page does not own
    // the root.
    virtual bool InstallNodeTree(CExtRibbonNode* pRoot);
    CExtRibbonNode* GetInstalledRoot() const { return m_pRoot; }
    bool SetButtonsFromNode(CExtCustomizeCmdTreeNode* pNode) override;
    // The buttons of a page with a tree come from the tree, never from a
    // menu: a menu arriving (the frame's taken away, an MDI child's through
    // the MDI client) or the site's rebuild keeps them and lays them out
    // again; the MDI buttons follow the active child. Without a tree, the
    // menu bar's rebuild. In an MDI frame the rehook of the active child
    // (with its settings refresh: a layout of the frame and a repaint of
    // the page) is made when the child, its maximized state, the page's or
    // the frame's client size or the size the page asks for changed since
    // the last update made it; an update that finds all of them as they
    // were syncs the MDI buttons and lays the page out only.
    bool UpdateMenuBar(bool bDoRecalcLayout = true) override;
    bool SetButtonsFromIds(const UINT* pIds, int nCount) override;
    // The categories of the options dialog: the commands under each tab page
    // (and each group at the root) go into "<caption> Tab".
    virtual void RegisterCommandCategories(CExtCustomizeCmdTreeNode* pNode, const CString& sCategory);
    // Where the categories start: the installed root.
    virtual CExtCustomizeCmdTreeNode* GetCategoriesStartNode();

    // The system buttons of a maximized MDI child: the last right-side
    // button when it is one, shown while the active child is maximized (that
    // child its icon source), hidden otherwise; true when that changed.
    bool SyncMdiButtons(bool bRefresh = false) override;

    // ---- popups (ribbon_page_messages.cpp) ------------------------------------
    // Page kind: a page inside a ribbon popup, and one showing a whole tab
    // page of a minimized ribbon (only with the first).
    enum : BYTE
    {
        PAGE_KIND_POPUP = 0x01,
        PAGE_KIND_MINIMIZED_POPUP = 0x02,
    };
    virtual bool IsPopupPage() const { return (m_nPageKind & PAGE_KIND_POPUP) != 0; }
    bool IsMinimizedPopupPage() const { return (m_nPageKind & (PAGE_KIND_POPUP | PAGE_KIND_MINIMIZED_POPUP)) == 3; }
    BYTE GetPageKind() const { return m_nPageKind; }
    void SetPageKind(BYTE nKind) { m_nPageKind = nKind; }
    // On a popup page: the ribbon page whose popup hosts it, and the page
    // that opened the popup (the chain of nested popups).
    HWND GetOwnerHwnd() const { return m_hWndOwner; }
    void SetOwnerHwnd(HWND hWnd) { m_hWndOwner = hWnd; }
    HWND GetParentPageHwnd() const { return m_hWndParentPage; }
    void SetParentPageHwnd(HWND hWnd) { m_hWndParentPage = hWnd; }
    // The ribbon page a popup page acts for (through nested popups); null
    // for a page that is not in a popup and when an owner died.
    CExtRibbonPage* GetRibbonOwnerPage();
    // The page's popups: the collapsed groups' one (made on first use,
    // reused) and the minimized ribbon's one (the bar makes it); owned.
    CExtRibbonPopupMenuWnd* GetCollapsedGroupPopup(bool bCreate = false);
    CExtRibbonPopupMenuWnd* GetMinimizedPopup() const { return m_pMinimizedPopup; }
    void SetMinimizedPopup(CExtRibbonPopupMenuWnd* pPopup);
    // Closes the page's open popups (every bar's, through CloseAllBarPopups).
    void CloseOwnPopups() override;
    // A menu of the page closed; a non-zero value closes the chain of ribbon
    // popups this page belongs to.
    virtual void OnNotifyMenuClosed(WPARAM nValue);
    // Posts WM_CLOSE to the popup of this page and of each parent popup page.
    void PostPopupChainClose();
    // A command run from a popup page closes the chain of popups.
    bool OnButtonExecuteVeto(CExtBarButton* pButton) override;
    // Nothing on a popup page: the ribbon keeps the focus where it is.
    void FocusOwnerWindow() override;
    // Keyboard navigation of a ribbon page: the index of the button to track
    // next from the button at nIndex (-1: none), -1 for a key the page does
    // not handle. Left and Right from a button of the groups go to the
    // previous and the next of the groups' navigable buttons in their order
    // (so every one of them is reached, a column of small buttons beside a
    // large one too); past the first and the last, and for Tab, Up and
    // Down, the page passes the key to the tool bar's navigation. The
    // ribbon bar adds its sections on top.
    virtual int OnKeyNavigate(UINT nVirtKey, int nIndex);
    // A button of the groups: neither a tab, a right-side or a quick access
    // button, the quick access chevron, nor the file button.
    bool IsGroupAreaButton(const CExtBarButton* pButton) const;
    // Whether a navigation step may go from the button at nFrom to the one
    // at nTo; every step may on a page.
    virtual bool CanNavigate(UINT nVirtKey, int nFrom, int nTo);
    // The tool bar's navigation step and its last word answer with the
    // page's own operations above.
    int HandleNavigationKey(UINT nVirtKey, int nIndex) final;
    bool AcceptNavigationTarget(UINT nVirtKey, int nPass, int nFrom, int nTo) final;
    // On a minimized ribbon's popup page, keys go first to the page of the
    // collapsed group's popup open in it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The command-UI update of the page's buttons; the minimized ribbon's
    // popup page, a window outside the frame that the frame's idle update
    // never reaches, is updated with the page that opened it.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // Runs the update handlers of pTarget for every button of the page,
    // shown or not yet (a popup page updates before it shows), and repaints
    // the page when a state changed.
    void UpdateButtonsFrom(CWnd* pTarget, bool bDisableIfNoHandler);
    // The screen tip of a button: kept clear of the ribbon's height, the
    // accelerator appended (" (Ctrl+N)").
    // In a screen-tip window, the node's screen tip (the accelerator after
    // its caption, or after its main text when it has no caption).
    void ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText) override;
    // The page's own screen-tip window, while the bar shows tips at all.
    CExtPopupMenuTipWnd* GetTipWnd() override;
    // The framework's tip control shows no tip for the page's own mouse
    // messages while the page shows its screen tips itself (one tip per
    // command); the controls in the page still ask the page for theirs.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    // No button under the group scroll buttons.
    int HitTest(int x, int y) const override;
    // Command refreshes asked by the customize site: the visible buttons of
    // one command (the number of them), and all of them.
    int UpdateCommandButtons(UINT nCmdID, bool bUpdateNow);
    void UpdateAllButtons();
    // The site's refresh requests are those two (all buttons: 1 when the
    // page was shown and updated, else 0).
    int RedrawCommandButtons(UINT nCmdID, bool bUpdateNow = false) override
    {
        return UpdateCommandButtons(nCmdID, bUpdateNow);
    }
    int RedrawAllBars() override;
    // The theme's page services.
    bool IsPageInPopup() override { return IsPopupPage(); }
    bool IsPopupWholeTabPage() override { return IsMinimizedPopupPage(); }

    // ---- gallery hooks (ribbon_gallery_wnd.cpp) ----------------------------------
    // Every gallery window is filled right after its creation and tells of
    // its clicks, insertions, removals, group, selection and hover changes.
    // The popup is the gallery popup the gallery lives in (nullptr inline),
    // the button the gallery button (nullptr for a popup opened without one).
    using GalleryItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;
    virtual void OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                            CExtRibbonButtonGallery* pButton);
    // Closes the gallery popup (unless a key of its own chose the item) and
    // ends every bar's and menu's tracking.
    virtual void OnRibbonGalleryItemClick(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                          CExtRibbonButtonGallery* pButton, GalleryItem* pItem);
    virtual void OnRibbonGalleryItemInserted(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                             CExtRibbonButtonGallery* pButton, GalleryItem* pItem);
    virtual void OnRibbonGalleryItemRemoving(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                             CExtRibbonButtonGallery* pButton, GalleryItem* pItem);
    virtual void OnRibbonGalleryActiveGroupChanged(CExtRibbonGalleryWnd& wndGallery,
                                                   CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                   CExtRibbonButtonGallery* pButton, GalleryItem* pOld,
                                                   GalleryItem* pNew);
    virtual void OnRibbonGallerySelectionChanged(CExtRibbonGalleryWnd& wndGallery,
                                                 CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                 CExtRibbonButtonGallery* pButton, GalleryItem* pOld,
                                                 GalleryItem* pNew);
    virtual void OnRibbonGalleryHoverChanged(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                             CExtRibbonButtonGallery* pButton, GalleryItem* pOld, GalleryItem* pNew);

    // ---- state -----------------------------------------------------------------
    virtual bool IsExpanded() const { return (m_nRibbonState & STATE_EXPANDED) != 0; }
    // Shows or hides the groups (groups with the hidden style stay hidden).
    virtual void SetExpanded(bool bExpanded, bool bRelayout = true);
    virtual bool IsQatbAboveRibbon() const { return (m_nRibbonState & STATE_QATB_ABOVE) != 0; }
    virtual void SetQatbAboveRibbon(bool bAbove, bool bRelayout = true);
    // The page's layout, the frame's, then a repaint.
    virtual void RecalcFrameLayout();
    virtual int GetSelectedTabIndex() const { return -1; }
    // The quick-access chevron: made with the first quick-access button and
    // always the last of that list.
    CExtBarButton* GetQatbChevron() const { return m_pChevron; }
    // The site's state, then the ribbon flags (bit 0 quick access tool bar
    // above, bit 1 expanded); false when the site's part failed or, without
    // bRethrow, on an archive exception.
    bool SerializeState(CArchive& ar, bool bRethrow = false) override;
    // The site's own part of the state (the page's buttons stay as its tree
    // made them).
    bool SerializeSiteState(CArchive& ar, bool bRethrow);
    // Applies the site's part read by ReadStateChecked, the page standing
    // aside as the site's menu bar.
    void ApplySiteState(const LoadedState& loaded);
    // The site's menu context is its first one, whenever that is marked
    // active (customize mode or not); the customize frame is the page's
    // parent window.
    CustomizeMenuContext* MenuContextGetCurrent() override;
    CustomizeMenuContext* MenuContextFindForActiveView() override;
    // The page keeps its one menu context: a context chosen from outside
    // changes nothing (the answer is none).
    CustomizeMenuContext* MenuContextSetCurrent(CustomizeMenuContext* pContext) override;
    CWnd* GetCustomizeFrame() override;
    // The customize bar: the page itself once it has a window (a page in a
    // popup: its owner page's bar); nullptr before.
    CWnd* GetHostWnd() override;
    // The options the page customizes itself with: the tool-bar, command,
    // user-bar, keyboard and options pages.
    static constexpr DWORD kPageCustomizeOptions =
        OPTION_PAGE_TOOLBARS | OPTION_PAGE_COMMANDS | OPTION_USER_BARS | OPTION_PAGE_KEYBOARD | OPTION_PAGE_PARMS;
    // Enables the customization of the page in its own site (done when the
    // window is subclassed; never on a popup page). The site hooks no window:
    // the page's own hooks answer the site query and its window procedure
    // the accelerator resync, so the frame is hooked no second time. The
    // page is the site's one bar. When its window goes the site forgets
    // everything and is disabled. False when it was not enabled (a popup
    // page, no window, no command profile, enabled already).
    bool EnablePageCustomization();
    // The site registers the page itself as its bar.
    void OnRegisterBars() override;
    // A page is its own bar's site (also before the parent window answers
    // the site query, and where that window is another site's).
    CExtCustomizeSite* GetCustomizeSite() override;
    // The site's rebuild of its menu bar: a page's buttons come from its
    // tree, never from a menu; with a tree they are laid out again.
    void RebuildButtons(bool bRecalc) override;
    // The accelerators of the window the page answers the site query for
    // follow the page's key map; a window another site serves keeps its own.
    void UpdateAccelerators(bool bPost = false) override;
    // The ribbon runs no customize mode (none is offered) and drags no
    // commands.
    bool OffersCustomizeMode() override { return false; }
    bool DoCustomize(bool /*bDelay*/ = false) override { return false; }
    bool DoDragCmdNode(CExtCustomizeSite::ICustomizeDropSource*, CExtCustomizeCmdTreeNode*, CExtCustomizeCmdTreeNode*,
                       const RECT&) override
    {
        return false;
    }
    // The page's parent window answers the customize-site query with the
    // page's site (1, the site in the reply pointer) while no customizing is
    // in progress. A popup page hooks nothing.
    class CParentSiteHook : public CExtHookSink
    {
    public:
        explicit CParentSiteHook(CExtRibbonPage& page) : CExtHookSink(false), m_page(page) {}
        bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

    private:
        CExtRibbonPage& m_page;
    };
    bool IsParentSiteHooked() const;
    // The page's hook (the menu bar's and the site's are one): a popup page
    // hooks no window; the notices that a popup menu's keyboard left it to
    // the next or previous menu pass on (the ribbon does not walk its
    // buttons' menus like a menu bar); the rest is the menu bar's.
    bool HookWindow(HWND hWnd, bool bRemove = false, bool bAddToHead = false) override;
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

    // ---- what a popup page passes on to its owner page (ribbon_page_forwarding.cpp)
    // The field buttons' and drop-downs' requests: a popup page asks its
    // owner page's site, any other page its own. After a text, a list item or
    // a final colour was committed, the chain of popups closes.
    CSize OnPopupListBoxGetMargins(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode) override;
    bool OnPopupListBoxInitContent(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    CSize OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    CSize OnPopupListBoxCalcDropDownSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode) override;
    bool OnTextFieldVerify(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, LPCTSTR lpszOld,
                           LPCTSTR lpszNew) override;
    void OnTextFieldQueryText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sText) override;
    bool OnTextFieldSetText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sFieldText,
                            LPCTSTR lpszNewText) override;
    void GetFieldWidthLimits(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, int& nMin, int& nMax) override;
    bool OnPopupListBoxGetStyle(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, DWORD& dwStyle) override;
    bool OnPopupListBoxItemDraw(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list,
                                   LPMEASUREITEMSTRUCT pMIS) override;
    bool OnPopupListBoxSelChange(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    bool OnPopupListBoxSelEndOK(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    bool OnPopupListBoxSelEndCancel(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    bool OnPopupListBoxClose(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list) override;
    void OnPopupDatePickerGetParams(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, int& nColumns, int& nRows,
                                    DWORD& dwStyle) override;
    bool OnPopupDatePickerInitContent(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CWnd& wnd) override;
    bool OnPopupDatePickerSelChange(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, WPARAM wParam) override;
    bool OnTextFieldInplaceEditMessage(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, LRESULT& lResult,
                                       UINT message, WPARAM wParam, LPARAM lParam, CWnd* pEdit) override;
    CExtPopupMenuWnd* OnPopupCreate(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CObject* pSource) override;
    void OnColorItemGenerateIcon(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF clr,
                                 CExtCmdIcon& icon) override;
    bool OnColorItemValueGet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF& clr,
                             bool bSelected) override;
    bool OnColorItemValueSet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF& clr,
                             bool bSelected) override;
    bool OnColorItemChangedFinally(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, bool bFinal, COLORREF clr,
                                   LPARAM lParam) override;

    // ---- layout ------------------------------------------------------------------
    // The whole layout: fits the groups into the width, arranges them and
    // lays the tab row out. Nothing without a window or while locked.
    virtual void RecalcLayout();
    virtual void InvalidateLayout(bool bNoImmediateLayout = false);
    // Drops the cache and brings every group back to full size.
    virtual void ResetLayoutCache();
    // The highest and lowest level of the shown groups' rules and collapse
    // levels (30 when none lies outside it); a collapse level counts at most
    // as CExtRibbonNode::kMaxLevel, so the fitting walks 32 levels at most.
    virtual void RecalcCollapseRange();
    int GetHighestLevel() const { return m_nHighestLevel; }
    int GetLowestLevel() const { return m_nLowestLevel; }
    // Gives the level to the children of the button (nullptr: the groups),
    // deeply; shows or hides children of buttons; restore un-collapses the
    // groups.
    virtual void ApplyCollapseLevel(CExtBarButton* pParent, int nLevel, bool bShow, bool bHide, bool bRestore);
    // Brings a group (or a button's children) to the level; the number of
    // changes.
    virtual int CollapseGroup(CExtBarButton* pButton, int nLevel, bool bAllowCollapse);
    // One step of the global mode; the number of changes.
    virtual int StepCollapse(CExtBarButton* pParent, int nLevel, int nAtMost, bool bRaise, bool bCollapsingPass);
    // Lays the shown groups out in a row from the origin; zero when
    // minimized.
    virtual void MeasureGroups(CSize& size, CDC& dc, int x, int y, int& nCount);
    virtual void ArrangeGroups(CDC& dc, const CRect& rcGroupArea);
    // A page narrower than its groups at their smallest (every group that
    // can collapse collapsed) scrolls them sideways: two arrow buttons at
    // the ends of the group area, each shown while there is more to see on
    // its side, move the row by the area's width less both buttons.
    // Position 0 shows the first group; the maximum shows the last.
    int GetGroupScrollPos() const { return m_nGroupScrollPos; }
    int GetGroupScrollMax() const { return m_nGroupScrollMax; }
    // Empty when that side has nothing more to show.
    CRect GetGroupScrollButtonRect(bool bLeft) const;
    void ScrollGroups(bool bLeft);
    void SetGroupScrollPos(int nPos);
    // Scrolls the row so that the group of the button (its top-level group)
    // lies whole between the scroll buttons, as far as the row allows; the
    // keyboard's way to a group scrolled out (the arrows, a key tip).
    void ScrollGroupIntoView(CExtBarButton* pButton);
    // The keyboard's button highlighted, its group scrolled into view first.
    void UpdateKeyboardHighlight(bool bRedraw) override;
    virtual void LayoutTabRow(CDC& dc, const CRect& rcTabRow);
    // The fitting of the groups into the area's width (the area grows down
    // to the tallest group); false when the groups stay where they are.
    virtual bool FitGroups(CDC& dc, CRect& rcGroupArea);
    // The preferred size (nWidth < 0: the parent's client width).
    virtual CSize CalcRibbonSize(int nWidth);
    virtual void AdjustTabRowRect(CRect&) {}
    // The bar draws the frame caption and its quick-access buttons there.
    virtual bool IsCaptionIntegrated() const { return false; }
    // The bar's caption is drawn by the desktop composition.
    virtual bool IsCompositedCaption() const { return false; }
    // The tool bar's own button layout and size are the ribbon's here. The
    // layout a WM_SIZE asks for within the page's own WM_WINDOWPOSCHANGED
    // is left to that message, which lays out once its default handling
    // (the one that sent the WM_SIZE) is done: a resize lays out once.
    void RecalcButtonsLayout() override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

    // ---- painting ------------------------------------------------------------------
    // Group area, tab row (with the overlap band) and the quick-access
    // strip below the ribbon.
    void PaintClientBackground(CDC& dc) override;
    // One memory DC: backgrounds, groups when expanded, tabs with the
    // selected one last, right-side buttons, quick-access buttons.
    void DoPaint(CDC* pDC) override;
    // The group scroll buttons, over the groups they cover.
    void PaintGroupScrollButtons(CDC& dc);
    // The bar's paint goes onto black for a composited caption: the page's
    // memory image starts black and the bar background leaves the caption
    // band black (the composition shows it as glass).
    enum : BYTE
    {
        PAINT_ON_BLACK = 0x01,
    };
    bool IsPaintingOnBlack() const { return (m_nPaintFlags & PAINT_ON_BLACK) != 0; }
    void SetPaintingOnBlack(bool bOn)
    {
        m_nPaintFlags = static_cast<BYTE>(bOn ? (m_nPaintFlags | PAINT_ON_BLACK) : (m_nPaintFlags & ~PAINT_ON_BLACK));
    }
    bool IsGroupWiseCollapse() const { return (m_nLayoutFlags & LAYOUT_GROUP_WISE) != 0; }
    void SetGroupWiseCollapse(bool bGroupWise);
    BYTE GetLayoutFlags() const { return m_nLayoutFlags; }
    int GetFittedWidth() const { return m_nFittedWidth; }
    int GetAvailableWidth() const { return m_nAvailableWidth; }
    int GetFittedLevel() const { return m_nFittedLevel; }
    BYTE GetTabSeparatorAlpha() const { return m_nTabSeparatorAlpha; }
    bool IsLayoutLocked() const { return m_nLayoutLock != 0; }
    // The sizes the buttons and groups measured are kept between layouts
    // (a resize re-fits the groups many times at the same levels) until the
    // generation changes: a new tree, InvalidateLayout, a theme or system
    // change. Off, every layout measures afresh.
    UINT GetMeasureGeneration() const { return m_nMeasureGeneration; }
    void DropMeasureCache() { ++m_nMeasureGeneration; }
    bool IsMeasureCacheEnabled() const { return m_bMeasureCache; }
    void EnableMeasureCache(bool bEnable)
    {
        m_bMeasureCache = bEnable;
        DropMeasureCache();
    }
    // The theme's group caption and group area heights, asked by every group
    // at every measurement, are read once per layout pass while the page
    // keeps its measures (each answer selects a font into a screen DC); -1
    // until read. What a pass read is kept for the next passes while the
    // measuring generation, the theme, the page's state and kind stay the
    // same (a resize lays out several times a step).
    struct MetricsKey
    {
        UINT nGeneration = 0;
        const void* pTheme = nullptr;
        BYTE nRibbonState = 0;
        BYTE nPageKind = 0;
        bool operator==(const MetricsKey& other) const
        {
            return nGeneration == other.nGeneration && pTheme == other.pTheme && nRibbonState == other.nRibbonState &&
                   nPageKind == other.nPageKind;
        }
    };
    struct PassMetrics
    {
        bool bActive = false;
        UINT nSerial = 0; // of the pass, counted by the page
        int nCaptionHeight = -1;
        int nAreaHeight[2] = {-1, -1}; // for no group, for a group
        MetricsKey key;                // what the heights were read with
    };
    MetricsKey GetMetricsKey() const;
    // The serial number of the layout pass running now (what the groups
    // keep of their captions is valid within one pass); 0 outside a pass
    // and while the page measures afresh.
    UINT GetLayoutPassSerial() const { return m_passMetrics.bActive ? m_passMetrics.nSerial : 0; }

    // ---- buttons -----------------------------------------------------------
    // The inherited insertion, then the button is filed: tab buttons, the
    // buttons of the right-side and of the quick-access collection, groups.
    // A button nested in another button is not filed.
    bool InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout = true) override;
    // Empties the lists, then removes the buttons (child buttons are
    // buttons of the page too: each is deleted once).
    void RemoveAllButtons() override;
    // Takes the button (and its child buttons) out of the lists, then the
    // inherited removal; the layout starts again.
    bool RemoveButton(int nIndex, bool bRelayout = true) override;
    // A ribbon button for the command (the site makes the buttons of plain
    // command nodes through it).
    CExtBarButton* CreateButton(UINT nCmdID, DWORD dwStyle) override;
    virtual int GetGroupButtonCount() const { return static_cast<int>(m_arrGroupButtons.size()); }
    virtual CExtRibbonButtonGroup* GetGroupButton(int nIndex) const;
    virtual int FindGroupButton(const CExtBarButton* pButton) const;
    virtual int GetTabButtonCount() const { return static_cast<int>(m_arrTabButtons.size()); }
    virtual CExtBarButton* GetTabButton(int nIndex) const;
    virtual int FindTabButton(const CExtBarButton* pButton) const;
    virtual int GetRightButtonCount() const { return static_cast<int>(m_arrRightButtons.size()); }
    virtual CExtBarButton* GetRightButton(int nIndex) const;
    virtual int FindRightButton(const CExtBarButton* pButton) const;
    // The quick-access list; with bVisibleOnly the hidden buttons are left
    // out of the count and the indexes.
    virtual int GetQatbButtonCount(bool bVisibleOnly = false) const;
    virtual CExtBarButton* GetQatbButton(int nIndex, bool bVisibleOnly = false) const;
    virtual int FindQatbButton(const CExtBarButton* pButton, bool bVisibleOnly = false) const;

    // ---- metrics and group geometry ----------------------------------------
    // The margins of a group, and of any other ribbon button: the button's own
    // outer margins, which the theme gives.
    virtual CRect GetGroupMargins(CExtBarButton* pButton);
    virtual CRect GetRibbonButtonMargins(CExtBarButton* pButton);
    // The theme's gap before (bLeading) or after a group; 0 for a group
    // inside another button.
    virtual int GetGroupGap(CExtBarButton* pGroup, bool bLeading);
    virtual int GetSeparatorWidth() { return kSeparatorWidth; }
    // The height of the row of groups: the theme's group area when
    // expanded, its minimized strip when minimized with the quick-access
    // bar above, else 0.
    virtual int GetGroupAreaHeight(CExtBarButton* pGroup);
    // The row of groups between the tab row and the quick-access strip
    // below; empty while the page is minimized.
    CRect GetPageBodyRect() override;
    // The theme's margins around the row of groups.
    virtual CRect GetGroupAreaMargins();
    // A plain page has no caption, tab row or overlap (the bar has).
    virtual int GetCaptionHeight() { return 0; }
    // What lies above the tab row besides the caption (the bar's skinned
    // caption band).
    virtual int GetCaptionBandExtra() { return 0; }
    virtual int GetTabRowHeight() { return 0; }
    virtual int GetTabOverlap() { return 0; }
    virtual int GetQatbBelowHeight();
    virtual int GetQatbBelowAlignment();
    // 0 with the quick-access bar above, else its strip's height.
    virtual int GetBottomQatbHeight();
    virtual bool IsGroupCaptionOnTop(CExtBarButton* pGroup);
    // 0 for none and for a group inside another button.
    virtual int GetGroupCaptionHeight(CExtBarButton* pGroup);
    // Shown for every group that is not inside another button.
    virtual bool IsGroupCaptionVisible(CExtBarButton* pGroup);
    // The caption band of the group's rectangle; empty when not shown.
    virtual CRect GetGroupCaptionRect(CExtBarButton* pGroup);
    // The group's rectangle less the caption band and the group margins.
    virtual CRect GetGroupContentRect(CExtBarButton* pGroup);
    // Node flags 0x00200000 (centre) and 0x00400000 (spread); false without
    // node.
    virtual void GetButtonLayoutFlags(CExtBarButton* pButton, bool& bCentre, bool& bSpread);
    // And 0x00800000 (centre in the row).
    virtual void GetButtonLayoutFlagsEx(CExtBarButton* pButton, bool& bCentre, bool& bSpread, bool& bCentreInRow);
    // The page lets a group widen to its caption (a page inside a popup asks
    // its owner page).
    virtual bool CanWidenGroupToCaption(CExtBarButton* pGroup);
    // The group's caption is clipped: its caption tool tip is on (a page
    // inside a popup asks its owner page).
    virtual bool IsGroupTipEnabled(CExtBarButton* pGroup);
    // The font of button texts: the theme's ribbon font.
    virtual CFont* GetButtonFont();

    // ---- CExtRibbonPageThemeServices ----------------------------------------
    int GetGroupCount() override { return GetGroupButtonCount(); }
    CObject* GetGroupAt(int nIndex) override;
    bool IsPageExpanded() override { return IsExpanded(); }
    bool IsQuickAccessAbove() override { return IsQatbAboveRibbon(); }

protected:
    // The page out of its site's menu bar slot while the site's state loads.
    struct MenuBarAside;
    // Walks the shown groups from the last to the first (the fitting order).
    int CountChanges(int nLevel, bool bAllowCollapse, CDC& dc, CRect& rcGroupArea, int nWidth, bool& bFits);
    int MeasureInto(CDC& dc, CRect& rcGroupArea);
    bool FitGroupWise(CDC& dc, CRect& rcGroupArea, int nWidth);
    // Widening starts the fitting again from the highest level and measures
    // the row after each change until it fits. The sizes the row took along
    // that walk are kept with everything the groups measure by; a walk made
    // again over the same inputs changes the levels the same way and
    // measures only where the row may fit. Off for groups and buttons of
    // other kinds than the plain ones (they may measure by more).
    struct FittingWalk
    {
        std::string sInputs;      // empty: nothing kept
        std::vector<CSize> sizes; // of the row, in the walk's order
    };
    // What the groups' measurements depend on, besides their levels; false
    // when a group or button may measure by more.
    bool ReadLayoutInputs(std::string& sInputs);
    bool FitGlobal(CDC& dc, CRect& rcGroupArea, int nWidth);
    // Moves, shows and enables the control windows of the buttons (those
    // out of place, or shown or enabled otherwise than their buttons).
    void SyncControlWindows();
    // Within a layout pass, a group placed at the origin in the state it
    // has now (its own and its buttons' levels, shown and collapsed states)
    // is placed already: the fitting re-measures the row after each change,
    // and the groups before the changed one stay as they were. The size the
    // group took; false when it must be laid out.
    bool IsGroupPlacedAlready(size_t nIndex, CExtRibbonButtonGroup* pGroup, CPoint ptOrigin, CSize& size);
    void RememberGroupPlacement(size_t nIndex, CExtRibbonButtonGroup* pGroup, CPoint ptOrigin, CSize size);
    // A group placed in the same state at another origin moves there with
    // its buttons when that is all a new layout would do (a plain or tool
    // group of plain buttons without dialog launchers); false otherwise.
    bool MovePlacedGroup(CExtRibbonButtonGroup* pGroup, CSize sizeOffset);
    // Anything placed outside the measuring (the arrangement) forgets them.
    void ForgetGroupPlacements() { m_nPlacementPass = 0; }
    struct GroupPlacement
    {
        CExtRibbonButtonGroup* pGroup = nullptr;
        CPoint ptOrigin;
        CSize size;
        std::vector<int> state;
    };
    void ForgetLists();

    CExtRibbonNode* m_pRoot = nullptr;
    CExtBarButton* m_pChevron = nullptr;
    int m_nHighestLevel = kFullLevel;
    int m_nLowestLevel = kFullLevel;
    int m_nFittedWidth = kNotMeasured;
    int m_nGroupScrollPos = 0;
    int m_nGroupScrollMax = 0;
    CRect m_rcGroupScrollArea; // the group area of the last arrangement
    // Moves every shown group sideways (its children follow at the next
    // arrangement).
    void ShiftGroups(int nOffset);
    int m_nMeasuredHeight = 0; // of the last measured row
    int m_nAvailableWidth = kNotMeasured;
    int m_nFittedLevel = kNotMeasured;
    int m_nLaidOutHeight = kNotMeasured; // the client height of the last layout
    // What the rehook of an update of the menu bar read (see UpdateMenuBar).
    struct MdiRehookState
    {
        HWND hWndChild = nullptr;
        bool bMaximized = false;
        CSize sizePage{0, 0};
        CSize sizeFrameClient{0, 0};
        CSize sizeWanted{0, 0};
        bool operator==(const MdiRehookState& other) const
        {
            return hWndChild == other.hWndChild && bMaximized == other.bMaximized && sizePage == other.sizePage &&
                   sizeFrameClient == other.sizeFrameClient && sizeWanted == other.sizeWanted;
        }
    };
    MdiRehookState ReadMdiRehookState();
    MdiRehookState m_lastMdiRehook;
    bool m_bMdiRehooked = false;
    BYTE m_nLayoutFlags = LAYOUT_GROUP_WISE;
    BYTE m_nRibbonState = STATE_EXPANDED | STATE_QATB_ABOVE;
    BYTE m_nTabSeparatorAlpha = 0;
    BYTE m_nPaintFlags = 0;
    int m_nLayoutLock = 0;
    int m_nWindowPosDepth = 0;      // WM_WINDOWPOSCHANGED being handled, nested
    bool m_bSizeWithinMove = false; // a WM_SIZE sent from within one of them
    UINT m_nMeasureGeneration = 1;
    bool m_bMeasureCache = true;
    PassMetrics m_passMetrics;
    PassMetrics m_keptMetrics; // of the last pass
    UINT m_nPassCounter = 0;
    UINT m_nPlacementPass = 0; // the pass the placements belong to; 0: none
    std::vector<GroupPlacement> m_arrPlacements;
    FittingWalk m_walk;
    std::vector<CExtRibbonButtonGroup*> m_arrGroupButtons;
    std::vector<CExtBarButton*> m_arrTabButtons;
    std::vector<CExtBarButton*> m_arrRightButtons;
    std::vector<CExtBarButton*> m_arrQatbButtons;

    // Popups (ribbon_page_messages.cpp).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    // The mouse messages of the page.
    bool OnPageMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    // A right press on a popup page: the owner's button menu, else its
    // ribbon menu.
    void OnPopupPageRightButton(CPoint ptClient);
    // The paint manager changed: the bar, the open popup and the tree follow.
    void OnPaintManagerChanged();
    // The owner page that hears this page's gallery hooks: only a popup page
    // that lives in a ribbon popup has one.
    CExtRibbonPage* GetGalleryHookOwner();
    // The site that answers this page's field requests: the owner page's,
    // else the page's own inherited one (nullptr).
    CExtRibbonPage* GetFieldRequestOwner();
    // WM_SETTINGCHANGE, WM_SYSCOLORCHANGE, WM_DISPLAYCHANGE, WM_THEMECHANGED
    // after the bar's handling: the root node's icons hear of it and the
    // layout is measured afresh.
    virtual void OnSystemChange(UINT message, WPARAM wParam, LPARAM lParam);
    // Hooks the parent window for the site query (not on a popup page).
    void HookParentForSiteQuery();
    CParentSiteHook m_parentSiteHook{*this};
    CExtPopupScreenTipWnd m_wndScreenTip;
    HWND m_hWndOwner = nullptr;
    HWND m_hWndParentPage = nullptr;
    BYTE m_nPageKind = 0;
    CExtRibbonPopupMenuWnd* m_pCollapsedPopup = nullptr;
    CExtRibbonPopupMenuWnd* m_pMinimizedPopup = nullptr;
};
