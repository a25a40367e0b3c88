// Dynamic bars: CExtDynamicControlBar, a bar a frame's dynamic bar site
// creates at run time, with an explicit state (0 floating, 1 docked, 2
// document, 3 auto-hidden) and a hidden bit, an options menu (menu 30378:
// Floating, Dockable, Tabbed Document, MDI Document, Auto Hide, Hide) on a
// caption button of its own, and a four-DWORD archive form of its state. In
// state 2 its client window lives in a document: a page of the site's tab
// page container, or an MDI child frame of the dock site.
//
// CExtDynamicBarSite is the least site the bars need: an object owned by the
// frame (it watches the frame's messages through a hook sink) that answers
// g_nMsgFindDynamicBarSite with its address, creates dynamic bars, tells
// their document mode (0 none, 1 MDI children, 2 and 3 pages of a
// CExtTabPageContainerWnd), makes the MDI child frames, keeps the list of
// bars in document state (newest first), closes a document page's bar when
// the close button of the page container's strip is clicked, and hears of a
// bar's destruction.
// The bars it creates delete themselves when their window goes; the site
// forgets them then.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/control_bar.h"

#include <vector>

class CExtDynamicControlBar;
class CExtTabPageContainerWnd;
class CExtTabWnd;

class CExtDynamicBarSite : public CExtHookSink
{
public:
    // The document modes.
    enum : int
    {
        DOC_MODE_NONE = 0,
        DOC_MODE_MDI = 1,
        DOC_MODE_TAB_PAGES = 2,
        DOC_MODE_TAB_PAGES_ALT = 3,
    };
    // Sent to a window (and up its parents): a site watching it answers its
    // own address, else 0.
    static UINT g_nMsgFindDynamicBarSite;

    CExtDynamicBarSite();
    ~CExtDynamicBarSite() override;

    // Watches the frame (one frame per site); false for no frame.
    bool Install(CFrameWnd* pFrame);
    CFrameWnd* GetFrame() const { return m_pFrame; }

    // The site watching the window or one of its ancestors; nullptr when
    // none answers.
    static CExtDynamicBarSite* FindFromHwnd(HWND hWnd);
    static CExtDynamicBarSite* FindFromWnd(const CWnd* pWnd);

    // Creates a dynamic bar in the frame (docking enabled on every side, not
    // yet docked); nullptr on failure.
    virtual CExtDynamicControlBar* CreateDynamicBar(UINT nCmdID, LPCTSTR lpszCaption,
                                                    DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER |
                                                                    CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    // The dynamic bars of the frame the site made and that still exist.
    const std::vector<CExtDynamicControlBar*>& GetBars() const { return m_arrBars; }

    virtual int GetDocumentMode() const { return m_nDocumentMode; }
    void SetDocumentMode(int nMode) { m_nDocumentMode = nMode; }
    virtual CExtTabPageContainerWnd* GetTabPageContainer() const { return m_pTabPageContainer; }
    void SetTabPageContainer(CExtTabPageContainerWnd* pContainer) { m_pTabPageContainer = pContainer; }
    // Whether a new MDI child starts maximized; false in *pbKnown when the
    // site cannot tell.
    virtual bool IsMdiChildMaximizedOnCreate(bool* pbKnown) const;
    // A new (not yet created) MDI child frame object for the bar's document.
    virtual CMDIChildWnd* CreateMdiChildFrameObject(CExtDynamicControlBar* pBar);
    // The bar's window is being destroyed (bDestroyed true, nReason 0).
    virtual void OnBarDestroyNotify(CExtDynamicControlBar* pBar, bool bDestroyed, int nReason);
    // The bar's notification (OnDestroyNotifySite); nothing here.
    virtual void OnBarNotify(CExtDynamicControlBar* pBar) {}

    // The bars in document state, newest first.
    bool DocumentListFind(const CExtDynamicControlBar* pBar) const;
    void DocumentListAddHead(CExtDynamicControlBar* pBar);
    void DocumentListRemove(const CExtDynamicControlBar* pBar);
    const std::vector<CExtDynamicControlBar*>& GetDocumentList() const { return m_arrDocuments; }
    // The bar of the document list whose client window is the page;
    // nullptr when none.
    CExtDynamicControlBar* FindDocumentBar(HWND hWndPage) const;

    // A button of the document area's strip (the tab page container's) was
    // pressed or released (hit code, mouse button 1, 2 or 16, key flags).
    // The close button released by the left button closes the bar of the
    // selected page: the bar keeps its document state, hidden, and its
    // client window goes back into it. True when the site handled it.
    virtual bool OnDocumentAreaButton(CExtTabWnd* pStrip, LONG nHitTest, bool bPressed, int nMouseButton,
                                      UINT nKeyFlags);

    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

private:
    CFrameWnd* m_pFrame;
    int m_nDocumentMode;
    CExtTabPageContainerWnd* m_pTabPageContainer;
    std::vector<CExtDynamicControlBar*> m_arrBars;
    std::vector<CExtDynamicControlBar*> m_arrDocuments;
};

class CExtDynamicControlBar : public CExtControlBar
{
    DECLARE_SERIAL(CExtDynamicControlBar)
public:
    // The states.
    enum eDynamicBarState_t : int
    {
        STATE_FLOATING = 0,
        STATE_DOCKED = 1,
        STATE_DOCUMENT = 2,
        STATE_AUTO_HIDDEN = 3,
    };
    // Bit 0 of m_dwStateFlags: hidden in the current state.
    static constexpr DWORD STATE_FLAG_HIDDEN = 0x1;
    // A new document tab page goes to the front (the class-wide default).
    static bool g_bInsertDocTabFirst;

    CExtDynamicControlBar();
    ~CExtDynamicControlBar() override;

    CExtDynamicBarSite* m_pBarSite;
    bool m_bInsertDocTabFirst : 1;
    bool m_bDocumentDragAllowed : 1;
    UINT m_nDocMenuId;
    BOOL m_bDocAccelerators;
    CString m_strCaptionText;
    CExtCmdIcon m_icon;
    DWORD m_dwStateFlags;
    int m_nBarState;
    CWnd* m_pClientWnd;
    int m_nRequestedState;
    bool m_bRequestedShow : 1;

    // The site, looked up once.
    CExtDynamicBarSite* GetBarSite();

    // ---- the operations it adds, in their order --------------------------------

    virtual bool OnStartDraggingDocument();
    // The state; with pbVisible also whether the bar counts as visible.
    virtual int BarStateGet(bool* pbVisible = nullptr);
    virtual bool BarStateSet(int nState, bool bShow);
    virtual bool IsPersistentChildPane() const { return false; }
    // Fills the options menu (the items of menu 30378 by the site's
    // document mode and the bar's state); false without a site or menu.
    virtual bool OnInsertDynamicBarCommandIntoPopupMenu(CExtPopupMenuWnd* pPopup, HWND hWndCmdReceiver,
                                                        CExtBarNcAreaButton* pButton);
    virtual void OnDestroyNotifySite();
    virtual void OnMoveChildToDocument();
    virtual void OnMoveChildToBar();
    virtual CWnd* GetClientWindow();
    // State, state flags, document menu id, accelerators flag (four DWORDs).
    virtual void SerializeState(CArchive& ar);
    virtual bool InsertCommandIntoPopupMenu(CExtPopupMenuWnd* pPopup, int nIndex);

    // The bar a document page's tab points at (its client window is the
    // page, and the strip's site has it in document state); nullptr for
    // other tabs.
    static CExtDynamicControlBar* FromDocumentPage(CExtTabWnd* pStrip, int nIndex);

    // ---- overrides -----------------------------------------------------------

    void OnFrameStateSerialized(bool bStored) override;
    // Another theme: the bar's icon drops the images the old theme derived
    // (its disabled image) before the bar's own handling.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    bool AutoHideModeSet(bool bOn, bool bRecalc, bool bNoShow) override;
    void NcButtonsInit() override;
    bool OnNcButtonClickHook(CExtBarNcAreaButton* pButton, CPoint ptWnd, bool& bResult) override;
    void OnNcButtonClickDone(CExtBarNcAreaButton* pButton, CPoint ptWnd) override;
    void GetBarCaptionText(int nPurpose, CString& sText) const override;
    // Ctrl counts as held while the bar floats.
    void DragMoveStep(CPoint ptScreen, bool bCtrl) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The client window's MDI child frame (document mode 1), else nullptr.
    CMDIChildWnd* FindDocumentFrame();
    // Floats the bar where it last floated (the drag docking's float).
    void FloatOut(bool bShow);
    // The visibility follows bShow through the bar command.
    void ToggleVisibility(bool bShow);
    // The container's tab of the page points at this bar.
    void PointDocumentPageAtBar(CExtTabPageContainerWnd* pContainer, HWND hWndPage);
};

// The caption buttons of dynamic bars.
class CExtDynamicBarNcAreaButtonClose : public CExtBarNcAreaButtonClose
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonClose)
public:
    explicit CExtDynamicBarNcAreaButtonClose(CExtControlBar* pBar = nullptr);
    bool OnClick(CPoint ptWnd) override;
};

class CExtDynamicBarNcAreaButtonAutoHide : public CExtBarNcAreaButtonAutoHide
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonAutoHide)
public:
    explicit CExtDynamicBarNcAreaButtonAutoHide(CExtControlBar* pBar = nullptr);
    bool OnClick(CPoint ptWnd) override;
};

class CExtDynamicBarNcAreaButtonMenu : public CExtBarNcAreaButtonMenu
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonMenu)
public:
    explicit CExtDynamicBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr);
    bool IsVisible() const override;
    bool OnClick(CPoint ptWnd) override;
    // The dynamic bar the menu is for: the bar itself, or the selected
    // (else the first) dynamic bar of a tabbed group.
    CExtDynamicControlBar* GetFocusBar() const;
};
