// The tab page container: a window that holds a stack of page windows and a
// tab strip with one tab per page. The selected tab's page fills the room the
// strip leaves; every other page is hidden. The pages are ordinary children
// of the container whose handles are the tabs' data; page i has the control
// id 0x101 + i (renumbered after every insertion, removal and move) and the
// strip the id 0x100. Ctrl+PgUp/PgDn, Ctrl+Tab and Alt+mnemonic switch pages
// while the focus is inside the container (a thread keyboard hook and
// PreTranslateMessage). When the container is the document area of a frame
// with a dynamic bar site, the strip's buttons and tab close buttons go to
// that site (through CExtTabWndSiteServices).
//
// CExtTWPC<TTabWnd> is the inner strip over a strip class (CExtTabWnd or
// CExtTabOneNoteWnd): it docks into the container's layout, forwards its
// decisions to the container and deletes itself after its window is gone.
//
// CExtTabPageContainerWnd (classic tabs) and CExtTabPageContainerOneNoteWnd
// (notebook tabs; it can paint its pages' inherited backgrounds in the
// selected tab's colours) register the window class "Talvex-TabPageContainer"
// (tabs_class_names.h).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_spy.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/tabs/tab_one_note_wnd.h"
#include "toolkit/tabs/tab_wnd.h"

class CExtTabPageContainerWnd;

template <class TTabWnd>
class CExtTWPC : public TTabWnd
{
public:
    typedef CExtTabWnd::TAB_ITEM_INFO TAB_ITEM_INFO;

    CExtTWPC() { this->m_bReflectParentSizing = true; }

    // The container this strip belongs to: the framework object of its parent
    // window when that is a CExtTabPageContainerWnd, else null.
    CExtTabPageContainerWnd* GetContainer() const;

    // With a live page: the page's WS_DISABLED gives TIS_DISABLED; the
    // visibility is not touched.
    void QueryItemStyle(const TAB_ITEM_INFO* pTii, DWORD& dwItemStyle) const override;
    void OnUpdateItems() override;
    bool OnButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags) override;
    void OnItemCloseClicked(int nIndex) override;
    // The base decides first, then the container; false without a container.
    bool OnSelectionChange(int nOldIndex, int nNewIndex, bool bBefore) override;
    void OnItemMoved(int nFrom, int nTo) override;

    // The window that receives the strip's context-menu commands: the parent
    // frame (for a floating mini frame the frame above it); without one the
    // parent window, or its parent when the parent is a child window.
    virtual HWND GetCmdTargetHwnd();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // Raises event kind 16 and tracks the menu a handler built; false when
    // there is no command target (the strip's own processing then runs).
    bool TrackContextMenu(LPARAM lParamScreenPoint);
};

extern template class CExtTWPC<CExtTabWnd>;
extern template class CExtTWPC<CExtTabOneNoteWnd>;

class CExtTabPageContainerWnd : public CWnd, public CExtHookSpy, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtTabPageContainerWnd)
public:
    // The options byte.
    enum eOptions : BYTE
    {
        TPC_SHOW_STRIP = 0x01,       // show the strip while it has visible tabs
        TPC_CTRL_PAGE_KEYS = 0x02,   // Ctrl+PgUp / Ctrl+PgDn switch pages
        TPC_CTRL_TAB_KEYS = 0x04,    // Ctrl+Tab / Ctrl+Shift+Tab switch pages
        TPC_ALT_MNEMONICS = 0x08,    // Alt+mnemonic selects a page
        TPC_CREATED_BY_CREATE = 0x10 // made through Create (not from a template)
    };
    // The strip's control id and the first page's.
    static constexpr UINT kTabWndId = 0x100;
    static constexpr UINT kFirstPageId = 0x101;

    // The process-wide defaults of options 0x02, 0x04 and 0x08 that every new
    // container takes.
    static bool g_bDefaultCtrlPageKeys;
    static bool g_bDefaultCtrlTabKeys;
    static bool g_bDefaultAltMnemonics;
    // The container's cursor: the system's arrow, loaded when the start-up's
    // popup-controls step first asks for it and kept.
    static HCURSOR& PageContainerCursor();

    CExtTabPageContainerWnd();
    ~CExtTabPageContainerWnd() override;

    // Registers "Talvex-TabPageContainer" once per process; false on failure.
    static bool RegisterTabPageContainerClass();

    HWND GetBridgedHwnd() override { return GetSafeHwnd(); }

    // ---- overridable operations -------------------------------------------

    // Registers the class, creates the window and its strip; false on failure
    // (a strip that cannot be made fails the creation).
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rcWnd = CRect(0, 0, 0, 0), UINT nDlgCtrlID = AFX_IDW_PANE_FIRST,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        CCreateContext* pContext = nullptr);
    // Background of the client area around the visible children.
    virtual void PaintContainer(CDC& dc);
    // Makes the strip object and its window when missing; false on failure.
    virtual bool EnsureTabWnd();
    virtual void RenumberPages();
    virtual void RecalcLayout();
    // Gives every page the selected page's rectangle.
    virtual void SyncPageRects();
    virtual CExtTabWnd* CreateTabWnd();
    // WM_GETFONT's font, else the parent's, else DEFAULT_GUI_FONT, else
    // SYSTEM_FONT.
    virtual HFONT GetContainerFont();
    virtual bool OnTabButtonClick(LONG nHitTest, bool bPressed, int nMouseButton, UINT nKeyFlags);
    virtual void OnTabItemCloseClicked(int nIndex);
    virtual void OnTabItemMoved(int nFrom, int nTo);
    virtual bool OnTabSelectionChange(int nOldIndex, int nNewIndex, bool bBefore);
    // Shows the strip while it has visible tabs (and TPC_SHOW_STRIP), hides
    // it otherwise.
    virtual void OnTabUpdateItems();

    // ---- pages -------------------------------------------------------------

    CExtTabWnd* GetSafeTabWnd() const;
    CExtTabWnd* GetTabWnd() const { return GetSafeTabWnd(); }
    int GetPageCount() const;
    HWND GetPageHwnd(int nIndex) const;
    CWnd* GetPageWnd(int nIndex) const;
    int GetSelectedPageIndex() const;
    void SelectPage(int nIndex);
    // The next visible, enabled page forwards or backwards, wrapping; false
    // without a strip, with fewer than two pages or with the focus outside.
    bool SelectNextPage(bool bForward);
    bool AppendPageWnd(CWnd* pWndPage, CExtCmdIcon* pIcon = nullptr, const char* lpszText = nullptr, int nIndex = -1,
                       bool bSelect = false);
    bool AppendPageHwnd(HWND hWndPage, CExtCmdIcon* pIcon = nullptr, const char* lpszText = nullptr, int nIndex = -1,
                        bool bSelect = false);
    // The notebook container's insertion: the tab takes the two colours (-1
    // for either: the next palette pair). Needs the notebook strip.
    bool InsertPageWnd(CWnd* pWndPage, CExtCmdIcon* pIcon = nullptr, const char* lpszText = nullptr, int nIndex = -1,
                       bool bSelect = false, COLORREF clrLight = COLORREF(-1), COLORREF clrDark = COLORREF(-1));
    bool InsertPageHwnd(HWND hWndPage, CExtCmdIcon* pIcon = nullptr, const char* lpszText = nullptr, int nIndex = -1,
                        bool bSelect = false, COLORREF clrLight = COLORREF(-1), COLORREF clrDark = COLORREF(-1));
    // Removes up to nCount pages from nIndex (destroying them with
    // bDestroyPages); the number removed. The selected page stays selected
    // when it survives.
    int RemovePages(int nIndex, int nCount = 1, bool bDestroyPages = true);
    int GetTabOrientation() const;
    // Sets or clears tab-style bits on the strip; the old style (0 without a
    // strip).
    DWORD ModifyTabStyle(DWORD dwBits, bool bSet);
    DWORD EnableTabClose(bool bSet = true);
    bool HasTabCloseButton() const;

    BYTE GetContainerOptions() const { return m_nOptions; }
    // Answers the old options.
    BYTE ModifyContainerOptions(BYTE nRemove, BYTE nAdd);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool OnHookSpyKeyMsg(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The inserting work of both forms; bNotebook picks the notebook strip's
    // insertion with the colours.
    bool InsertPageImpl(HWND hWndPage, CExtCmdIcon* pIcon, const char* lpszText, int nIndex, bool bSelect,
                        bool bNotebook, COLORREF clrLight, COLORREF clrDark);
    // The Ctrl+PgUp/PgDn and Ctrl+Tab test of a key-down; true when it
    // switched pages (or would have: the key is then taken).
    bool HandlePageSwitchKey(UINT nVirtualKey);
    bool IsFocusInside() const;
    // The frame whose dynamic bar site uses this container as its document
    // area, else null.
    CFrameWnd* GetDocumentAreaFrame();

    HFONT m_hFont = nullptr;
    CExtTabWnd* m_pWndTab = nullptr;
    BYTE m_nOptions = TPC_SHOW_STRIP;
};

// The container with the notebook strip.
class CExtTabPageContainerOneNoteWnd : public CExtTabPageContainerWnd
{
    DECLARE_DYNCREATE(CExtTabPageContainerOneNoteWnd)
public:
    // Notebook options.
    enum eOneNoteOptions : BYTE
    {
        TPC_ONENOTE_PAGE_BACKGROUND = 0x01, // pages inherit the selected tab's dark colour
        TPC_ONENOTE_GRADIENT = 0x02         // ... as a gradient from dark (strip side) to light
    };

    CExtTabPageContainerOneNoteWnd();
    ~CExtTabPageContainerOneNoteWnd() override;

    CExtTabWnd* CreateTabWnd() override;

    BYTE GetOneNoteOptions() const { return m_nOneNoteOptions; }
    // Answers the old notebook options.
    BYTE ModifyOneNoteOptions(BYTE nRemove, BYTE nAdd);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The answer to g_nMsgPaintInheritedBackground; false when it did not
    // paint.
    bool PaintPageBackground(WPARAM wParam);

    BYTE m_nOneNoteOptions = 0;
};
