// CExtRibbonGalleryPopupMenuWnd: the popup of a gallery. It hosts a gallery
// window above the node's menu commands (or, in side layout, at their
// right) and hands the keyboard between the gallery and the menu items: a
// hook spy sees the keys and the wheel while the popup is the innermost
// tracking popup. The gallery button mirrors the popup's open state.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_spy.h"
#include "toolkit/menu/popup_control_menu_wnd.h"
#include "toolkit/ribbon/ribbon_gallery_wnd.h"

class CExtBarButton;
class CExtRibbonButtonGallery;
class CExtRibbonNodeGallery;
class CExtRibbonPage;

class CExtRibbonGalleryPopupMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtRibbonGalleryPopupMenuWnd)
public:
    // Flags (m_nGalleryPopupFlags).
    enum : BYTE
    {
        GPF_GALLERY_KEYBOARD = 0x01, // the keyboard belongs to the gallery
        GPF_SIDE_LAYOUT = 0x02,      // the gallery stands right of the items
        GPF_KEY_HANDLING = 0x04,     // a key of the popup is being handled
    };
    // The gallery's control id in the popup.
    static constexpr UINT kGalleryCtrlID = 0xE805;
    // All hook kinds of the spy.
    static constexpr DWORD kSpyMask = 63;

    explicit CExtRibbonGalleryPopupMenuWnd(HWND hWndRibbonBar = nullptr, CExtRibbonButtonGallery* pButton = nullptr);
    ~CExtRibbonGalleryPopupMenuWnd() override;

    // Takes the node's three size pairs as the control size and its limits.
    void SetSizesFromNode(const CExtRibbonNodeGallery& node);
    // The gallery node's menu-item hook (CExtRibbonNodeGallery::
    // g_pfnPopupHook): in a menu of a ribbon page the item becomes a
    // sub-menu whose popup is a gallery popup of the node (its width grown
    // by a vertical scroll bar and the popup margins); false, and nothing
    // done, when no ribbon page is found.
    static bool MakeMenuItemPopup(CExtRibbonNodeGallery& node, CExtPopupMenuWnd* pMenu,
                                  CExtPopupMenuWnd::MENUITEMDATA& item, int nItemIndex);
    // Side layout: the gallery, the application menu's right pane over which
    // its sub-menus open (screen rectangle); false without one.
    bool GetRightPane(RECT& rcPaneScreen, SIZE& sizeMinimal) const;
    // The button the popup was opened from (the gallery button, or the
    // file button of the application menu).
    CExtBarButton* GetOpenedFromButton() const { return m_pOpenedFrom; }
    void SetOpenedFromButton(CExtBarButton* pButton) { m_pOpenedFrom = pButton; }

    // ---- the control popup's operations ----------------------------------------

    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    void CalcChildControlRect(RECT& rc) override;
    void AdjustItemAreaRect(RECT& rcMargins) override;
    using CExtPopupControlMenuWnd::CalcWindowSize;
    CSize CalcWindowSize() override;
    void CalcWindowSize(SIZE& size) override;
    void RecalcLayout() override;
    void OnResized(int dx, int dy) override;
    bool HandleMouseWheelEvent(UINT nMessage, const MOUSEHOOKSTRUCT* pData, bool& bNoEat) override;
    bool HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat) override;
    BOOL DestroyWindow() override;

    // ---- the popup's own ----------------------------------------------------------

    CExtRibbonGalleryWnd& GetGalleryWnd() { return m_wndGallery; }
    CExtRibbonButtonGallery* GetOriginButton() const { return m_pOriginButton; }
    HWND GetRibbonBarHwnd() const { return m_hWndRibbonBar; }
    // The page whose hooks hear of the gallery: the page of the bar that
    // opened the popup.
    CExtRibbonPage* GetNotifiedPage() const;
    BYTE m_nGalleryPopupFlags = GPF_GALLERY_KEYBOARD;

    // The key and wheel events of the spy (also called by tests).
    bool OnSpyKey(UINT nVirtKey);
    bool OnSpyWheel(const MOUSEHOOKSTRUCTEX* pData);

protected:
    class Spy : public CExtHookSpy
    {
    public:
        explicit Spy(CExtRibbonGalleryPopupMenuWnd& popup) : m_popup(popup) {}
        bool HookSpyKey(UINT nVirtualKey, UINT nRepeatCount, UINT nKeyFlags) override;
        bool HookSpyMouseWheel(WPARAM wParam, MOUSEHOOKSTRUCTEX* pMHS) override;
        bool HookSpyMouseMove(HWND hWnd, WPARAM wParam, int x, int y) override;
        bool HookSpyMouseClick(HWND hWnd, UINT nMessage, WPARAM wParam, int x, int y) override;

    private:
        CExtRibbonGalleryPopupMenuWnd& m_popup;
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The originating button is still the page's button at the remembered
    // index.
    bool IsOriginButtonValid() const;
    // The point (screen) lies over the gallery or one of its children.
    bool IsOverGallery(int x, int y) const;
    // Hands the keyboard to the menu items (bFirst: the first item, else the
    // last); false when the menu has no selectable item.
    bool GiveKeyboardToItems(bool bFirst);
    void GiveKeyboardToGallery(bool bLastItem);
    // Chooses the gallery's selected item as a click (Enter).
    bool ChooseSelectedItem();
    int FirstSelectableItem() const;
    int LastSelectableItem() const;

    Spy m_spy;
    HWND m_hWndRibbonBar;
    CExtRibbonButtonGallery* m_pOriginButton;
    CExtBarButton* m_pOpenedFrom = nullptr;
    int m_nOriginButtonIndex = -1;
    CExtRibbonGalleryWnd m_wndGallery;
};
