// CExtRibbonGalleryWnd: the window of a ribbon gallery, a tool box in tree
// mode whose groups never collapse. It is used inline on a ribbon page (then
// its owner is the gallery button and a narrow three-part bar,
// CExtRibbonGalleryInplaceScrollBar, scrolls it) and as the content of the
// gallery popup. The theme paints and measures its items first and the tool
// box's own look is the fallback. Every click, insertion, removal, group,
// selection and hover change is passed on to the owner button or, for the
// popup's gallery, straight to the ribbon page's gallery hooks.
#pragma once

#include "framework/framework.h"

#include "toolkit/ribbon/ribbon_gallery_scroll_bar.h"
#include "toolkit/ribbon/toolbox_wnd.h"
#include "toolkit/theme/core/theme_services.h"

class CExtRibbonButtonGallery;
class CExtRibbonGalleryPopupMenuWnd;
class CExtRibbonPage;

class CExtRibbonGalleryWnd : public CExtToolBoxWnd, public CExtRibbonGalleryThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonGalleryWnd)
public:
    // Flags (m_nGalleryFlags).
    enum : BYTE
    {
        GALLERY_INPLACE = 0x01,  // set by the owning button for its inline window
        GALLERY_NO_WHEEL = 0x02, // the wheel is the popup's, never the window's own
    };
    // The tool-box style of every gallery window, and the same without tips
    // for icon items (the node's FLAG_GALLERY_NO_ITEM_TIPS).
    static constexpr DWORD kGalleryStyle =
        TBWS_TREE_MODE | TBWS_AUTO_VSCROLL | TBWS_PUSH_BUTTON_ITEMS | TBWS_CROSS_GROUPS | TBWS_TIPS_MASK;
    static constexpr DWORD kGalleryStyleNoItemTips = kGalleryStyle & ~TBWS_TIP_ICON_ITEM;
    // The least height of a measured item.
    static constexpr int kMinItemHeight = 22;

    CExtRibbonGalleryWnd();
    ~CExtRibbonGalleryWnd() override;

    CExtRibbonButtonGallery* m_pOwnerButton = nullptr;
    BYTE m_nGalleryFlags = GALLERY_NO_WHEEL;

    // ---- the tool box's operations -------------------------------------------------

    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    void GetClientRectNoBars(RECT& rc) override;
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    bool ScrollByOffset(int dx, int dy, bool bDoScroll) override;
    void UpdateScrollBars() override;
    void PaintToolBoxBackground(CDC& dc, const CRect& rcClient) override;
    void ItemPaint(TOOLBOX_ITEM_DATA* pItem, const CRect& rcItem, CDC& dc) override;
    CSize ItemMeasure(TOOLBOX_ITEM_DATA* pItem, CDC& dc) override;
    CFont* ItemFont(TOOLBOX_ITEM_DATA* pItem) override;
    bool CreateScrollBarCtrl() override;
    void OnItemClick(TOOLBOX_ITEM_DATA* pItem) override;
    void OnItemInserted(TOOLBOX_ITEM_DATA* pItem) override;
    void OnItemRemoving(TOOLBOX_ITEM_DATA* pItem) override;
    void OnActiveGroupChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew) override;
    void OnSelectionChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew) override;
    void OnHoverChanged(TOOLBOX_ITEM_DATA* pOld, TOOLBOX_ITEM_DATA* pNew) override;
    // Groups of a gallery cannot be collapsed: every action expands.
    bool ItemExpand(TOOLBOX_ITEM_DATA* pGroup, int nAction, bool bRedraw = true,
                    bool bKeepSelectionVisible = false) override;
    bool ItemExpandAll(int nAction, bool bRedraw = true, bool bKeepSelectionVisible = false) override;
    // Not for the gallery of a popup menu (its focus would activate the
    // popup).
    void FocusToolBoxWnd() override;

    // ---- the gallery's own -----------------------------------------------------------

    // An inline gallery whose owner button is the hot button of its bar.
    virtual bool IsOwnerButtonHot() const;
    // The ribbon bar's context menu for the owner button (a screen point);
    // a gallery on a page shown in a popup uses the bar's button with the
    // same command. False when there is no owner button or no ribbon bar.
    bool TrackOwnerButtonContextMenu(CPoint ptScreen);
    virtual bool IsInplaceGallery() const { return (m_nGalleryFlags & GALLERY_INPLACE) != 0; }
    // A part of the in-place bar was pressed or released; true when the
    // gallery handled it (the release of the popup part opens the popup).
    virtual bool OnInplaceScrollBarPart(int nPart, bool bPressed);

    CExtRibbonGalleryInplaceScrollBar& GetInplaceScrollBarWnd() { return m_wndInplaceScrollBar; }
    // The popup the gallery is the content of, nullptr when its parent is
    // no gallery popup.
    CExtRibbonGalleryPopupMenuWnd* GetHostPopup() const;
    // The page whose hooks hear of the gallery: the owner button's page, or
    // for a popup's gallery the page of the bar that opened the popup.
    CExtRibbonPage* GetNotifiedPage() const;

    // ---- CExtRibbonGalleryThemeServices -----------------------------------------------

    DWORD GetGalleryStyle() override;
    const void* GetRootItem() override { return m_pItemRoot; }
    DWORD GetItemState(const void* pItem) override;
    CString GetItemText(const void* pItem) override;
    const void* GetItemParent(const void* pItem) override;
    CExtCmdIcon* GetItemIcon(const void* pItem) override;
    CFont* GetItemFont(const void* pItem) override;
    void PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked) override;
    CObject* GetInplaceScrollBar() override;
    bool IsPopupOpen() override;
    CObject* GetHostMenu() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Whether the six notifications may be routed now (window, parent kind,
    // page).
    bool CanRouteNotifications() const;

    CExtRibbonGalleryInplaceScrollBar m_wndInplaceScrollBar;
};
