// Stand-ins of the ribbon's objects for the ribbon painter tests: bars,
// pages, buttons, groups, nodes, galleries and the gallery's scroll bar,
// named after the ribbon's classes (the themes recognise them by run-time
// class name) and answering the theme's interfaces from plain members.
// Besides, a recorder of the texts the painters draw, with the text colour
// of the moment (read when the toolkit's text drawing asks for the text's
// kind), so captions are checked without reading glyph pixels.
#pragma once

#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/core/paint_menu_frame.h"
#include "toolkit/theme/core/paint_ribbon.h"
#include "toolkit/theme/core/tab_services.h"
#include "toolkit/theme/core/theme_services.h"

#include <string>
#include <utility>
#include <vector>

namespace ribbon_stand_ins {

// ---- nodes ---------------------------------------------------------------------

class CExtRibbonNode : public CObject, public CExtRibbonNodeThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonNode)
public:
    CExtCmdIcon* GetRibbonNodeIcon(bool bLarge) override { return bLarge ? &m_iconLarge : &m_iconSmall; }
    CObject* GetParentNode() override { return m_pParent; }

    CExtCmdIcon m_iconLarge;
    CExtCmdIcon m_iconSmall;
    CObject* m_pParent = nullptr;
};

class CExtRibbonNodeQuickAccessButtonsCollection : public CExtRibbonNode
{
    DECLARE_DYNAMIC(CExtRibbonNodeQuickAccessButtonsCollection)
};

class CExtRibbonNodeRightButtonsCollection : public CExtRibbonNode
{
    DECLARE_DYNAMIC(CExtRibbonNodeRightButtonsCollection)
};

// ---- bars ----------------------------------------------------------------------

// A window object without a window of its own unless one is lent to it.
class CExtControlBar : public CWnd
{
    DECLARE_DYNAMIC(CExtControlBar)
public:
    ~CExtControlBar() override { m_hWnd = nullptr; }
    // Uses a window made elsewhere (its client rectangle, layout direction
    // and frame) for as long as the bar lives.
    void LendWindow(HWND hWnd) { m_hWnd = hWnd; }
};

class CExtToolControlBar : public CExtControlBar, public CExtToolBarMenuThemeServices
{
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    DWORD GetDockingStateBits() const override { return 0; }
    CObject* GetTrackedButton() override { return m_pTracked; }

    CObject* m_pTracked = nullptr;
};

class CExtMenuControlBar : public CExtToolControlBar
{
    DECLARE_DYNAMIC(CExtMenuControlBar)
};

class CExtRibbonPage : public CExtMenuControlBar, public CExtRibbonPageThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonPage)
public:
    bool IsPageExpanded() override { return m_bExpanded; }
    bool IsQuickAccessAbove() override { return m_bQuickAccessAbove; }
    bool IsPageInPopup() override { return m_bInPopup; }
    bool IsPopupWholeTabPage() override { return m_bWholeTabPage; }
    BYTE GetPageOptions() override { return m_nOptions; }
    int GetGroupCount() override { return int(m_arrGroups.size()); }
    CObject* GetGroupAt(int nIndex) override { return m_arrGroups[size_t(nIndex)]; }

    std::vector<CObject*> m_arrGroups;
    bool m_bExpanded = true;
    bool m_bQuickAccessAbove = true;
    bool m_bInPopup = false;
    bool m_bWholeTabPage = false;
    BYTE m_nOptions = 0;
};

class CExtRibbonBar : public CExtRibbonPage, public CExtRibbonBarThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonBar)
public:
    int GetQuickAccessButtonIndex(const CObject* pButton) override
    {
        for (size_t i = 0; i < m_arrQuickAccess.size(); ++i)
            if (m_arrQuickAccess[i] == pButton)
                return int(i);
        return -1;
    }
    bool IsFrameSkinActive() override { return m_bFrameSkin; }
    bool IsFrameCaptionOnGlass() override { return m_bOnGlass; }
    bool IsFrameCaptionActive() override { return m_bCaptionActive; }
    bool IsCaptionShared() override { return m_bCaptionShared; }
    bool IsCaptionComposited() override { return m_bComposited; }
    int GetTabRowHeight() override { return m_nTabRowHeight; }
    int GetCaptionBandHeight(int& nExtra) override
    {
        nExtra = m_nCaptionExtra;
        return m_nCaptionBand;
    }
    int GetQuickAccessBelowHeight() override { return m_nQuickAccessBelow; }
    int GetTopButtonCount() override { return int(m_arrTopButtons.size()); }
    CObject* GetTopButtonAt(int nIndex) override { return m_arrTopButtons[size_t(nIndex)]; }
    bool IsFileButtonTextShown() override { return m_bFileButtonText; }
    void OnRibbonTabRowRect(const RECT& rc) override { m_rcTabRow = rc; }
    bool IsMdiDocumentButtonsShown() override { return m_bMdiButtons; }

    bool m_bFrameSkin = false;
    bool m_bOnGlass = false;
    bool m_bCaptionActive = true;
    bool m_bCaptionShared = false;
    bool m_bComposited = false;
    int m_nTabRowHeight = 0;
    int m_nCaptionBand = 0;
    int m_nCaptionExtra = 0;
    int m_nQuickAccessBelow = 0; // the strip's height while the bar is below the ribbon
    std::vector<CObject*> m_arrTopButtons;
    bool m_bFileButtonText = false;
    RECT m_rcTabRow = {0, 0, 0, 0};
    bool m_bMdiButtons = false;
    // The top buttons that are quick-access buttons, in their order.
    std::vector<const CObject*> m_arrQuickAccess;
};

// ---- buttons -------------------------------------------------------------------

class CExtBarButton : public CObject, public CExtBarButtonThemeServices, public CExtBarButtonStateThemeServices
{
    DECLARE_DYNAMIC(CExtBarButton)
public:
    CObject* GetBarOrNull() override { return m_pBar; }
    CObject* GetParentButton() override { return m_pParent; }
    void GetRect(RECT& rc) override { rc = m_rc; }
    int GetRibbonLayoutKind() override { return m_nLayoutKind; }
    // As the bar button does: the theme's padding for this button.
    void GetLayoutPadding(RECT& rc) override;
    CExtCmdIcon* GetCmdIcon() override { return m_pIcon; }
    CString GetButtonText() override { return m_strText; }
    bool HasDropDown() override { return m_bDropDown; }
    bool IsSeparator() override { return m_bSeparator; }
    bool IsButtonShown() override { return m_bShown; }
    int GetChildCount() override { return int(m_arrChildren.size()); }
    CObject* GetChildAt(int nIndex) override { return m_arrChildren[size_t(nIndex)]; }
    int GetChildIndex(const CObject* pChild) override;
    CObject* GetRibbonNode() override { return m_pNode; }
    void SetRect(const RECT& rc) override { m_rc = rc; }
    void SetSize(const SIZE& size) override { m_size = size; }
    bool IsButtonEnabled() override { return m_bEnabled; }
    bool IsButtonHovered() override { return m_bHover; }
    bool IsButtonPressed() override { return m_bPressed; }

    // Puts the child into this button (its parent and bar become this
    // button and this button's bar).
    void AddChild(CExtBarButton& child);

    CObject* m_pBar = nullptr;
    CObject* m_pParent = nullptr;
    RECT m_rc = {0, 0, 0, 0};
    SIZE m_size = {0, 0};
    int m_nLayoutKind = 2;
    CExtPaintManager* m_pPaddingTheme = nullptr;
    CExtCmdIcon* m_pIcon = nullptr;
    CString m_strText;
    bool m_bDropDown = false;
    bool m_bSeparator = false;
    bool m_bShown = true;
    std::vector<CObject*> m_arrChildren;
    CObject* m_pNode = nullptr;
    bool m_bEnabled = true;
    bool m_bHover = false;
    bool m_bPressed = false;
};

class CExtRibbonButton : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtRibbonButton)
};

class CExtRibbonButtonGroup : public CExtRibbonButton, public CExtRibbonButtonThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonButtonGroup)
public:
    bool IsGroupCollapsed() override { return m_bCollapsed; }
    void GetGroupCaptionRect(RECT& rc) override { rc = m_rcCaption; }

    bool m_bCollapsed = false;
    RECT m_rcCaption = {0, 0, 0, 0};
};

class CExtRibbonButtonToolGroup : public CExtRibbonButtonGroup
{
    DECLARE_DYNAMIC(CExtRibbonButtonToolGroup)
};

class CExtRibbonButtonFile : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtRibbonButtonFile)
};

class CExtRibbonButtonDialogLauncher : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtRibbonButtonDialogLauncher)
};

class CExtRibbonButtonQuickAccessContentExpand : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtRibbonButtonQuickAccessContentExpand)
};

// ---- galleries -----------------------------------------------------------------

// One gallery item: its state bits, text, parent and icon.
struct GalleryItem
{
    DWORD dwState = CExtRibbonGalleryThemeServices::ITEM_VISIBLE | CExtRibbonGalleryThemeServices::ITEM_ENABLED;
    CString strText;
    const GalleryItem* pParent = nullptr;
    CExtCmdIcon* pIcon = nullptr;
};

class CExtPopupMenuWnd : public CObject, public CExtPopupMenuThemeServices
{
    DECLARE_DYNAMIC(CExtPopupMenuWnd)
public:
    DWORD GetPopupMenuStyle() override { return m_dwStyle; }
    bool IsRibbonStyleChain() override { return true; }
    bool IsPopupRightToLeft() override { return false; }
    void GetMenuClientRect(RECT& rc) override { ::SetRectEmpty(&rc); }
    int GetMenuItemCount() override { return 0; }
    bool IsMenuItemSeparator(int) override { return false; }
    int GetMenuItemIconAreaWidth(int) override { return 0; }

    DWORD m_dwStyle = 0;
};

class CExtRibbonGalleryPopupMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNAMIC(CExtRibbonGalleryPopupMenuWnd)
};

class CExtRibbonGalleryWnd : public CWnd, public CExtRibbonGalleryThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonGalleryWnd)
public:
    ~CExtRibbonGalleryWnd() override { m_hWnd = nullptr; }
    void LendWindow(HWND hWnd) { m_hWnd = hWnd; }

    DWORD GetGalleryStyle() override { return m_dwStyle; }
    const void* GetRootItem() override { return &m_root; }
    DWORD GetItemState(const void* pItem) override { return Item(pItem).dwState; }
    CString GetItemText(const void* pItem) override { return Item(pItem).strText; }
    const void* GetItemParent(const void* pItem) override { return Item(pItem).pParent; }
    CExtCmdIcon* GetItemIcon(const void* pItem) override { return Item(pItem).pIcon; }
    CFont* GetItemFont(const void*) override { return nullptr; }
    void PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked) override;
    CObject* GetInplaceScrollBar() override { return m_pScrollBar; }
    bool IsPopupOpen() override { return m_bPopupOpen; }
    CObject* GetHostMenu() override { return m_pHostMenu; }

    // The colour PaintItemCheck fills its rectangle with, checked or not.
    static constexpr COLORREF kCheckedColor = RGB(250, 20, 120);
    static constexpr COLORREF kUncheckedColor = RGB(20, 250, 120);

    DWORD m_dwStyle = 0;
    GalleryItem m_root;
    CObject* m_pScrollBar = nullptr;
    bool m_bPopupOpen = false;
    CObject* m_pHostMenu = nullptr;

private:
    static const GalleryItem& Item(const void* pItem) { return *static_cast<const GalleryItem*>(pItem); }
};

class CExtRibbonGalleryInplaceScrollBar : public CWnd, public CExtRibbonGalleryScrollBarThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonGalleryInplaceScrollBar)
public:
    ~CExtRibbonGalleryInplaceScrollBar() override { m_hWnd = nullptr; }
    void LendWindow(HWND hWnd) { m_hWnd = hWnd; }

    void GetScrollButtonRect(int nButton, RECT& rc) override { rc = m_arrRects[nButton]; }
    int GetScrollButtonState(int nButton) override { return m_arrStates[nButton]; }
    CObject* GetGallery() override { return m_pGallery; }

    RECT m_arrRects[3] = {};
    int m_arrStates[3] = {1, 1, 1};
    CObject* m_pGallery = nullptr;
};

// ---- texts ---------------------------------------------------------------------

// While alive, every text drawn or measured through the toolkit's text
// drawing on the DC is recorded with the DC's text colour at that moment.
class TextRecorder
{
public:
    explicit TextRecorder(HDC hDC);
    ~TextRecorder();
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;

    const std::vector<std::pair<std::string, COLORREF>>& Texts() const;
    // Whether the text was recorded in that colour.
    bool Has(const std::string& strText, COLORREF clr) const;
    // Whether the text was recorded at all.
    bool Has(const std::string& strText) const;
    void Reset();
};

// While alive, the themes see this window under the cursor.
class WindowUnderCursor
{
public:
    explicit WindowUnderCursor(HWND hWnd);
    ~WindowUnderCursor();
    WindowUnderCursor(const WindowUnderCursor&) = delete;
    WindowUnderCursor& operator=(const WindowUnderCursor&) = delete;
};

// An icon that is one flat, opaque colour.
void MakeFlatIcon(CExtCmdIcon& icon, COLORREF clr, int cx, int cy);

} // namespace ribbon_stand_ins
