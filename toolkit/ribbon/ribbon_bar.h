// CExtRibbonBar: the ribbon of a frame window. A ribbon page whose root holds
// the file node, the quick-access collection, the tab-page collection and the
// right-side collection; it adds tab selection, the file button, the
// minimized ribbon, keyboard navigation and key tips, the context menus, the
// quick access tool bar, the ribbon state and the shared frame caption.
#pragma once

#include "toolkit/frame/nc_frame_impl.h"
#include "toolkit/ribbon/ribbon_page.h"

class CExtPopupMenuWnd;
class CExtRibbonButtonFile;
class CExtRibbonOptionsDialog;

class CExtRibbonBar : public CExtRibbonPage,
                      public CExtNcFrameImpl::IExtNcFrameImplBridge,
                      public CExtRibbonBarThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonBar)
public:
    CExtRibbonBar();
    ~CExtRibbonBar() override;

    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    // Bits of the bar's options.
    enum : BYTE
    {
        OPTION_FILE_BUTTON_TEXT = 0x01, // the file button shows its text (the theme's look)
        OPTION_QATB_UNIQUE = 0x02,      // the quick access bar holds a command once
        OPTION_DIALOG_MINIMIZE = 0x04,  // the options dialog offers the minimize box
    };
    // Bits of the caption painting flags.
    enum : BYTE
    {
        CAPTION_PAINT_FOR_FRAME = 0x01, // painting for the frame's non-client area
        CAPTION_TOP_KEY_TIPS = 0x02,    // the next key-tip mode shows the top-level tips
    };
    // The two buttons at the bottom of the file menu.
    static constexpr UINT kFileMenuOptions = 0x00400000;
    static constexpr UINT kFileMenuExit = 0x00800000;
    // Their bitmaps and strings.
    static constexpr UINT kFileMenuExitResource = 30520;
    static constexpr UINT kFileMenuOptionsResource = 30521;
    // The off-screen rectangle of a caption element the ribbon replaces.
    static constexpr LONG kOffScreen = -32761;
    // A point the bar cannot resolve.
    static constexpr LONG kNoPoint = 0x7FFF;
    // The track options of the minimized ribbon's page popup.
    static constexpr UINT kMinimizedPopupTrackFlags = 0x00188900;

    // The popup host: no part of the system attaches one, so these answer
    // as a bar without host.
    virtual bool HasPopupHost() const { return false; }
    virtual bool IsPopupHostShown() const { return false; }
    virtual bool TogglePopupHost(bool /*bByKeyboard*/) { return false; }
    virtual bool ShowPopupHost(bool /*bByKeyboard*/) { return false; }
    virtual bool HidePopupHost() { return false; }
    virtual bool PreTranslatePopupHost(MSG* /*pMsg*/) { return false; }

    // Tabs. The selected index of the tab-page collection (-1 without one).
    int GetSelectedTabIndex() const override;
    // Switches to the tab: popups and tracking cancelled, the groups of the
    // new page built, animated with kinds 3/5 (losing) and 2/4 (gaining).
    // True also when the index is already selected; false out of range or
    // refused by OnTabSelecting.
    virtual bool SelectTab(int nIndex, bool bAnimate = true);
    // Hooks around a tab change: true lets it go on (false without a
    // tab-page collection); the second does nothing.
    virtual bool OnTabSelecting(int nOldIndex, int nNewIndex, bool bAnimate);
    virtual void OnTabSelected(int nOldIndex, int nNewIndex);
    // A button executed its command: a tab selects its page; then the
    // ribbon expands, or (minimized popup mode) shows the page popup.
    virtual void OnButtonExecute(CExtBarButton* pButton);
    bool OnButtonExecuteLate(CExtBarButton* pButton) override;
    // Expands or minimizes, lays the bar and the frame out and repaints.
    virtual void SetExpandedAndRelayout(bool bExpanded);
    // The wheel over the tab row steps through the tabs (no wrap-around);
    // true when it selected one.
    virtual bool OnTabRowMouseWheel(UINT nKeys, short nDelta, CPoint point);
    // The wheel of the active window's family over the bar or its parent
    // goes to the tab row; a theme change drops the caption caches.
    bool TranslateKeyboard(MSG* pMsg) override;
    // A clicked tab of a minimized ribbon opens its page in a popup.
    bool IsMinimizedPopupMode() const { return (m_nPopupModeFlags & 0x01) != 0; }
    virtual void SetMinimizedPopupMode(bool bOn);
    virtual bool ShowMinimizedPagePopup(CExtBarButton* pTabButton, bool bByKeyboard);
    // Closes the popups, the minimized ribbon's page popup with a group
    // popup opened from it too.
    void CloseOwnPopups() override;

    // The file button and the two buttons at the bottom of its menu.
    virtual bool CreateFileButton();
    virtual CExtRibbonButtonFile* GetFileButton() const { return m_pFileButton; }
    // The icon and text of a bottom button: bitmap and string 30521
    // (Options) or 30520 (Exit), else no icon and "Options"/"Exit"; an icon
    // or text given keeps it. False for another kind.
    virtual bool QueryFileMenuButton(UINT nKind, CExtCmdIcon* pIcon, CString* pText);
    // A bottom button was pressed: Options opens the options dialog, Exit
    // closes the application. False for another kind.
    virtual bool InvokeFileMenuButton(UINT nKind);
    // WM_SYSCOMMAND SC_CLOSE to the parent (not to a child window).
    virtual void ExitApplication();
    // Runs the Options dialog (CExtRibbonOptionsDialog) modally, opened on
    // the page whose template id is nPageId (0: the quick access page, or
    // the first page without one).
    virtual void ShowOptionsDialog(UINT nPageId);
    // The Options dialog asks for its page classes while it initialises.
    virtual void AddOptionsPages(CExtRibbonOptionsDialog& dialog);
    bool IsQatbUniqueCommands() const { return (m_nBarOptions & OPTION_QATB_UNIQUE) != 0; }
    BYTE GetBarOptions() const { return m_nBarOptions; }

    // Keyboard: the ribbon's sections (file button, quick access, tabs,
    // right-side buttons, groups) in navigation.
    int OnKeyNavigate(UINT nVirtKey, int nIndex) override;
    // Left and Right never go from a button nested in a group into a tab.
    bool CanNavigate(UINT nVirtKey, int nFrom, int nTo) override;
    bool CollectNavigableButtons(std::vector<CExtBarButton*>& arrButtons) override;
    // Buttons small enough that navigation looks at their row (ribbon
    // buttons below the large size, buttons of tool groups).
    virtual bool IsSmallNavigationTarget(CExtBarButton* pButton) const;
    // Key-tip mode: the top-level tips (file button, quick access, right
    // side, tabs) or those of the groups.
    using CExtMenuControlBar::ShowKeyTips;
    void ShowKeyTips(HDWP* phDefer) override;
    void HideKeyTips() override;
    virtual void ShowKeyTips(bool bTop, bool bGroups);
    bool IsNextKeyTipsTop() const { return (m_nCaptionPaintFlags & CAPTION_TOP_KEY_TIPS) != 0; }
    void SetNextKeyTipsTop(bool bTop);

    // The caption shared with the frame's skin.
    bool IsCaptionIntegrated() const override;
    bool IsCompositedCaption() const override;
    int GetCaptionHeight() override;
    // And the frame border below the caption.
    virtual int GetCaptionHeight(int& nBorder);
    int GetTabRowHeight() override;
    int GetTabOverlap() override;
    // The band of the client area the frame's caption occupies.
    CRect GetCaptionBandRect();
    CExtNcFrameImpl* GetNcFrameImpl() const { return m_pNcFrameImpl; }
    // Finds the frame's skin again and marks it as serving a ribbon.
    virtual CExtNcFrameImpl* FindFrameSkin();
    // Client mouse messages in the caption band go to the frame as its
    // non-client messages; always false (the bar handles them too).
    virtual bool ForwardCaptionMouse(UINT nMsg, UINT nFlags, CPoint point);
    virtual LRESULT OnNcHitTest(CPoint ptScreen);
    int GetLastCaptionHitTest() const { return m_nLastCaptionHitTest; }
    // Places the quick-access buttons in the caption.
    virtual bool LayoutCaptionQatb(CDC& dc);
    virtual int GetCaptionQatbLeft();
    virtual bool IsQatbInCaption();
    const CRect& GetCaptionQatbRect() const { return m_rcCaptionQatb; }
    const CRect& GetCaptionTextRect() const { return m_rcCaptionText; }
    void LayoutTabRow(CDC& dc, const CRect& rcTabRow) override;
    // The quick-access buttons outside the caption: after the file button in
    // the tab row (the answer is where the tabs start), or in the strip
    // below the ribbon by its alignment (the answer is the row's left).
    int LayoutQatbOutsideCaption(CDC& dc, const CRect& rcTabRow);
    bool InstallNodeTree(CExtRibbonNode* pRoot) override;
    // The bar's categories start at the tab-page collection (the root
    // without one): groups outside the tabs get no category of their own.
    CExtCustomizeCmdTreeNode* GetCategoriesStartNode() override;
    void ResolvePoint(POINT& point) const override;
    // Always while the caption is shared (the frame's caption is the bar's).
    bool IsInActiveWindowFamily() const override;
    // The frame's system menu opened at the caption's top-left square (where
    // the file button replaces the frame's icon, as Alt+Space does) drops
    // below that square, neither animated nor faded.
    static constexpr int kCaptionMenuTrackFlags = 0x01008000;
    bool TrackSystemMenu(HWND hWnd, const POINT* pPoint, bool bByKeyboard, const RECT* pRectExclude, int nAlign,
                         bool bFromDocButton) override;
    // That square (client coordinates); empty without a shared caption.
    CRect GetCaptionCornerSquare();

    // Painting: the caption band, the file button, the minimized edge.
    void DoPaint(CDC* pDC) override;
    void PaintClientBackground(CDC& dc) override;

    // CExtNcFrameImpl::IExtNcFrameImplBridge.
    HWND NcFrameImplBridge_GetSafeHwnd() const override;
    bool NcFrameImplBridge_OnQueryCaptionShowsInBridge() const override;
    void NcFrameImplBridge_OnOverPaint(CDC& dc, const RECT& rcWnd, const RECT& rcClient) const override;
    bool NcFrameImplBridge_OnQueryDrawDwmCaption() const override;
    void NcFrameImplBridge_OnDrawCaptionText(CDC& dc, LPCTSTR lpszText, const RECT& rcText) const override;
    HRGN NcFrameImplBridge_GetNcExcludeHRGN() const override;
    HRGN NcFrameImplBridge_GetNcResizingHRGN() const override;
    bool NcFrameImplBridge_GetNcSysButtonRect(UINT nSC, RECT& rc) const override;
    bool NcFrameImplBridge_GetNcHtRect(RECT& rc, UINT nHT, bool bScreenCoordinates, bool bResizableH, bool bResizableV,
                                       const MINMAXINFO* pMinMaxInfo, const RECT* pRectWnd) const override;
    bool NcFrameImplBridge_OnQueryCaptionIconRect(RECT& rcIcon) const override;
    bool NcFrameImplBridge_OnQueryCaptionTextRect(RECT& rcText, UINT& nDrawTextFlags) const override;
    void NcFrameImplBridge_OnDwmPlacementStart(RECT&) override {}
    void NcFrameImplBridge_OnDwmPlacementEnd(RECT&) override {}
    void NcFrameImplBridge_OnDwmPlacementMargins(MARGINS& margins) override;

    // CExtRibbonBarThemeServices.
    int GetQuickAccessButtonIndex(const CObject* pButton) override;
    bool IsFrameSkinActive() override;
    bool IsFrameCaptionOnGlass() override { return IsCompositedCaption(); }
    bool IsFrameCaptionActive() override;
    CExtCmdIcon* GetFrameCaptionIcon() override;
    bool IsCaptionShared() override { return IsCaptionIntegrated(); }
    bool IsCaptionComposited() override { return IsCompositedCaption(); }
    int GetCaptionBandHeight(int& nExtra) override;
    int GetQuickAccessBelowHeight() override { return GetBottomQatbHeight(); }
    int GetTopButtonCount() override { return GetButtonsCount(); }
    CObject* GetTopButtonAt(int nIndex) override;
    bool IsFileButtonTextShown() override { return (m_nBarOptions & OPTION_FILE_BUTTON_TEXT) != 0; }
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // The node flag of a button the user added to the quick access tool bar.
    static constexpr DWORD kUserQatbNodeFlag = 0x01000000;
    // The single size rule of such a node: the small form at level 30.
    static constexpr DWORD kUserQatbSizeRule = 30;
    // The key tips the quick access buttons take in order: "1".."9",
    // "09".."01", then "0A".."0Z", "1A".."1Z" up to "9A".."9Z".
    static constexpr int kQatbKeyTipCount = 278;
    static CString GetQatbKeyTipText(int nIndex);
    // Asks whether the quick access tool bar goes back to its default
    // contents (text, caption, MB_* style → button id); the toolkit message
    // box unless a test answers instead.
    static int (*g_pfnQatbResetQuestion)(HWND hWndParent, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle);

    // The button the context menu was opened for (-1: none); consumed by
    // Add and Remove.
    int GetContextMenuButtonIndex() const { return m_nContextMenuButtonIndex; }
    // A fresh key tip for every shown quick access button in list order,
    // from the table, the chevron (last) included.
    virtual void AssignQatbKeyTips();
    // Menu 30510 for a button (a launcher stands for its parent button, a
    // button of a group for its outermost group); none for the file button,
    // the chevron, tabs and right-side buttons. Point in client coordinates.
    virtual bool TrackButtonContextMenu(CExtBarButton* pButton, UINT nFlags, CPoint point);
    // Menu 30510 for the ribbon's background (client point): Customize,
    // Reset, the other placement and Minimize.
    virtual bool TrackRibbonContextMenu(UINT nFlags, CPoint point);
    // The context menu from the keyboard (Shift+F10 or the menu key while
    // the keyboard is on the ribbon): the menu of the button the keyboard
    // is on, else the ribbon's own, below the button (or the selected tab);
    // the keyboard tracking and the key tips end. False when none opened.
    virtual bool TrackContextMenuByKeyboard();
    // A right click on the bar: the button's menu, else the background's.
    virtual void OnBarRightButtonDown(UINT nFlags, CPoint point);
    // Hooks before a menu is tracked; false vetoes it.
    virtual bool OnButtonContextMenu(CExtBarButton* pButton, CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point);
    virtual bool OnRibbonContextMenu(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point);
    // The Add command's conditions for the button the menu was opened for.
    virtual bool CanAddToQatb() const;
    // The page's state, then the built-in count, the entry list and the
    // added nodes; reading checks everything before it changes anything.
    bool SerializeState(CArchive& ar, bool bRethrow = false) override;
    // The quick access commands 30511-30516, 30522 and the Options dialog's
    // 30524.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnAddToQatb();
    virtual void OnUpdateAddToQatb(CCmdUI* pCmdUI);
    virtual void OnRemoveFromQatb();
    virtual void OnResetQatb();
    virtual void OnQatbBelow();
    virtual void OnQatbAbove();
    virtual void OnToggleMinimize();
    // The Options dialog on its quick access page (30513), and on its
    // default page (30524).
    virtual void OnCustomizeQatb();
    virtual void OnRibbonOptions();
    // (end of the quick-access and state part)

protected:
    // Menu 30510 for the ribbon's background at the client point, wherever
    // the point lies (the keyboard's point is the bar's own choice); opened
    // by the keyboard, its first item selected.
    bool TrackRibbonMenuAt(UINT nFlags, CPoint point, bool bByKeyboard = false);
    // ---- tabs, file button, minimized ribbon, keyboard, caption --------------
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    // Measures the caption height and border once per frame state.
    void ResetCaptionCaches();
    // The file-menu bottom-button query of the menu: icon and text, then the
    // theme measures or paints the button.
    LRESULT OnFileMenuButtonQuery(WPARAM wParam);
    LRESULT OnFileMenuButtonInvocation(WPARAM wParam);
    // WM_PAINT: a composited caption paints the client area onto black.
    void PaintComposited();
    // The caption band of a skinned frame that is not composited.
    void PaintSkinnedCaptionBand(CDC& dc);
    // True while the band is painted over the frame's own non-client paint
    // (which holds the skin under the band already): the band then adds
    // only what the bar draws on the skin instead of painting it again.
    virtual bool IsFramePaintUnderBand() const;
    // The caption text the bar draws for the frame, in frame window
    // coordinates.
    void PaintFrameCaptionText(CDC& dc);
    // Quick-access buttons in the caption (on glass through a keyed image).
    void PaintCaptionQatbButtons(CDC& dc);
    // The file button in the caption through the theme; false when the
    // theme leaves it to the button.
    virtual bool PaintCaptionFileButton(CDC& dc);
    void PaintFileButton(CDC& dc);
    // The top-level ancestor (the frame whose caption the bar shares).
    HWND TopLevelFrame() const;
    // The tab of the index, or -1 for a button that is none.
    int TabIndexOf(CExtBarButton* pButton) const;
    int IndexOfTab(int nTab) const;
    // Every tab loses its hover and the pressed and tracked style bits.
    void ClearTabsHover(CExtBarButton* pExcept);

    BYTE m_nBarOptions = OPTION_QATB_UNIQUE | OPTION_DIALOG_MINIMIZE;
    int m_nCaptionHeightCache = -1;
    int m_nFrameBorderCache = -1;
    CExtNcFrameImpl* m_pNcFrameImpl = nullptr;
    CString m_sCaptionSeparator;
    BYTE m_nCaptionPaintFlags = CAPTION_TOP_KEY_TIPS;
    int m_nLastCaptionHitTest = -1;
    BYTE m_nPopupModeFlags = 0x01;
    CRect m_rcCaptionQatb{0, 0, 0, 0};
    CRect m_rcCaptionText{0, 0, 0, 0};
    CExtRibbonButtonFile* m_pFileButton = nullptr;
    // The frame's caption icon as the theme last asked for it.
    CExtCmdIcon m_iconFrameCaption;
    // (end of the tabs and caption part)

    // ---- quick access tool bar, context menus, ribbon state ------------------
    // Loads 30510 into a new menu for the bar; nullptr on failure.
    CExtPopupMenuWnd* CreateQatbMenu();
    // The Minimize item: a check item of its own, checked while minimized,
    // with a separator before it unless it is first.
    void PrepareMinimizeItem(CExtPopupMenuWnd* pPopup, int nIndex);
    // Removes a user-added quick access button from the list, the bar and
    // its node from the tree.
    void RemoveUserQatbButton(CExtBarButton* pButton);
    // Asks the frame for a new non-client paint after the quick access
    // content changed while it stands in the caption.
    void RequestCaptionRepaint();
    // Files a new quick access button before the chevron (making the chevron
    // when there is none).
    bool AppendQatbButton(CExtBarButton* pButton);
    // The quick access collection node of the installed root.
    CExtCustomizeCmdTreeNode* GetQatbCollectionNode() const;
    // Moves the quick access tool bar above or below the ribbon and lays the
    // frame out again.
    void PlaceQatb(bool bAbove);

    int m_nContextMenuButtonIndex = -1;
    // (end of the quick-access and state part)
};
