// What the themes ask of objects of later subsystems, which the theme code
// may not include: each interface is implemented by the class named in its
// comment, and a theme reaches it from the object it is given
// (dynamic_cast from CObject*). Until that class exists, nothing implements
// the interface and the themes take the object for one that answers nothing.
#pragma once

#include "framework/framework.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <cstring>

class CExtCmdIcon;

// Implemented by CExtBarButton. Its enabled, hovered and pressed states are
// answered through CExtBarButtonStateThemeServices (tab_services.h).
class CExtBarButtonThemeServices
{
public:
    virtual ~CExtBarButtonThemeServices() = default;

    // The bar that owns the button, nullptr for a detached button.
    virtual CObject* GetBarOrNull() = 0;
    // The button that contains this one, nullptr for a top-level button.
    virtual CObject* GetParentButton() = 0;
    // The button's rectangle in its bar's client coordinates (empty here).
    virtual void GetRect(RECT& rc) { ::SetRectEmpty(&rc); }
    // The button paints no frame around its tracked background (false
    // here).
    virtual bool IsNoFrame() { return false; }

    // What a button on a ribbon answers. The defaults are those of a button
    // without ribbon node, icon, caption or children.

    // 0 small icon only, 1 icon and one text line, 2 large icon above the
    // text: 2 for a button without ribbon node, 0 for one whose node sits in
    // the quick-access or right-side collection, else the node's kind.
    virtual int GetRibbonLayoutKind() { return 2; }
    // The content padding (the button asks the theme's
    // GetRibbonButtonLayoutPadding); empty here.
    virtual void GetLayoutPadding(RECT& rcPadding) { ::SetRectEmpty(&rcPadding); }
    // The command icon, nullptr for none (an empty icon object is an icon
    // object all the same).
    virtual CExtCmdIcon* GetCmdIcon() { return nullptr; }
    // The caption, line feeds kept.
    virtual CString GetButtonText() { return CString(); }
    virtual bool HasDropDown() { return false; }
    virtual bool IsSeparator() { return false; }
    // Shown on its bar: not hidden by the layout (flag bit 3) and without
    // the hidden style bit 0x80000.
    virtual bool IsButtonShown() { return true; }
    // The buttons this one contains (tool groups and groups), in order.
    virtual int GetChildCount() { return 0; }
    virtual CObject* GetChildAt(int nIndex) { return nullptr; }
    // The position of a child among the children, -1 for another object.
    virtual int GetChildIndex(const CObject* pChild) { return -1; }
    // The ribbon node the button was made from, nullptr for none.
    virtual CObject* GetRibbonNode() { return nullptr; }
    // Where the theme places the button (the ribbon's file button).
    virtual void SetRect(const RECT& rc) {}
    virtual void SetSize(const SIZE& size) {}
};

// Implemented by CExtRibbonNode: the node a ribbon button was made from.
class CExtRibbonNodeThemeServices
{
public:
    virtual ~CExtRibbonNodeThemeServices() = default;

    // The node's own large or small icon object (the theme may fill an empty
    // one from the other); nullptr when the node keeps none.
    virtual CExtCmdIcon* GetRibbonNodeIcon(bool bLarge) = 0;
    // The collection or node that holds this one, nullptr for a root.
    virtual CObject* GetParentNode() = 0;
};

// Implemented by CExtRibbonButtonGroup: what the group painters read of a
// group.
class CExtRibbonButtonThemeServices
{
public:
    virtual ~CExtRibbonButtonThemeServices() = default;

    // The group shows as one button (its own collapsed flag, or it sits on
    // the quick-access bar).
    virtual bool IsGroupCollapsed() { return false; }
    // Where the group's layout put its caption text (room left for a dialog
    // launcher), empty when not laid out.
    virtual void GetGroupCaptionRect(RECT& rc) { ::SetRectEmpty(&rc); }
};

// Implemented by CExtRibbonPage (and so by CExtRibbonBar).
class CExtRibbonPageThemeServices
{
public:
    // Bits of the page's option byte.
    enum : BYTE
    {
        PAGE_OPTION_HIDE_LAUNCHERS = 0x01,
        PAGE_OPTION_SHOW_LAUNCHERS_ALWAYS = 0x02, // overrides the bit above
    };

    virtual ~CExtRibbonPageThemeServices() = default;

    // The page body (its group area) is shown: bit 0 of the state word.
    virtual bool IsPageExpanded() { return true; }
    // The quick-access bar sits above the ribbon: bit 1 of the state word.
    virtual bool IsQuickAccessAbove() { return true; }
    // The page is shown in a popup (CExtRibbonPopupMenuWnd), and that popup
    // shows a whole tab page (the minimized ribbon's drop-down) rather than
    // the content of one collapsed group.
    virtual bool IsPageInPopup() { return false; }
    virtual bool IsPopupWholeTabPage() { return false; }
    virtual BYTE GetPageOptions() { return 0; }
    // The font of the page's texts; nullptr: the theme's m_FontRibbonA.
    virtual CFont* GetRibbonFont() { return nullptr; }
    // The page's top-level group buttons.
    virtual int GetGroupCount() { return 0; }
    virtual CObject* GetGroupAt(int nIndex) { return nullptr; }
};

// Implemented by CExtRibbonBar. Its window (a CWnd) gives the client
// rectangle, the layout direction and the frame it sits in; its tracked
// button comes from CExtToolBarMenuThemeServices (paint_menu_frame.h).
class CExtRibbonBarThemeServices
{
public:
    virtual ~CExtRibbonBarThemeServices() = default;

    // The position of a button among the bar's quick-access buttons,
    // negative when it is not one of them.
    virtual int GetQuickAccessButtonIndex(const CObject* pButton) = 0;

    // The skinned frame whose caption the bar shares: it exists and is
    // active; its caption is on glass (composition draws it); it draws the
    // caption active; its caption icon (nullptr for none).
    virtual bool IsFrameSkinActive() { return false; }
    virtual bool IsFrameCaptionOnGlass() { return false; }
    virtual bool IsFrameCaptionActive() { return true; }
    virtual CExtCmdIcon* GetFrameCaptionIcon() { return nullptr; }
    // The bar draws its file button and quick-access bar in the skinned
    // frame's caption; that shared caption is composited by the desktop
    // window manager.
    virtual bool IsCaptionShared() { return false; }
    virtual bool IsCaptionComposited() { return false; }
    // Heights of the bar's bands: the tab row; the caption band, with the
    // extra value the bar reports beside it; the quick-access bar below
    // the ribbon.
    virtual int GetTabRowHeight() { return 0; }
    virtual int GetCaptionBandHeight(int& nExtra)
    {
        nExtra = 0;
        return 0;
    }
    virtual int GetQuickAccessBelowHeight() { return 0; }
    // The bar's top-level buttons.
    virtual int GetTopButtonCount() { return 0; }
    virtual CObject* GetTopButtonAt(int nIndex) { return nullptr; }
    // The file button shows a text instead of its round image (bit 0 of
    // the bar's option byte).
    virtual bool IsFileButtonTextShown() { return false; }
    // The bar shows the buttons of a maximized MDI child (false here).
    virtual bool IsMdiDocumentButtonsShown() { return false; }
    // Receives the tab row's rectangle that the file button's layout
    // computed (nothing here).
    virtual void OnRibbonTabRowRect(const RECT& rcTabRow) {}
};

// Implemented by CExtRibbonGalleryWnd (a CWnd), a tool-box window whose
// items are its TOOLBOX_ITEM_DATA records, handed to the theme as const
// void*.
class CExtRibbonGalleryThemeServices
{
public:
    // Bits of the gallery's style word.
    enum : DWORD
    {
        GALLERY_STYLE_INPLACE = 0x00001,
        GALLERY_STYLE_CHECK_FLAG_ALT = 0x00080, // the check state is item bit 0x4000, not 0x10
        GALLERY_STYLE_CHECK_AREA = 0x00100,
        GALLERY_STYLE_NARROW_LIST_A = 0x01000, // either narrows list items by 2 each side
        GALLERY_STYLE_NARROW_LIST_B = 0x04000,
        GALLERY_STYLE_NO_GROUP_CAPTIONS = 0x10000,
    };
    // Bits of an item's state word.
    enum : DWORD
    {
        ITEM_VISIBLE = 0x0001,
        ITEM_ENABLED = 0x0002,
        ITEM_SELECTED = 0x0004,
        ITEM_HOT = 0x0008,
        ITEM_CHECKED = 0x0010,
        ITEM_HOT_ALT = 0x0040,
        ITEM_LIST_MODE = 0x0200, // of a group item: its items in list mode
        ITEM_CHECKED_ALT = 0x4000,
    };

    virtual ~CExtRibbonGalleryThemeServices() = default;

    virtual DWORD GetGalleryStyle() = 0;
    // The root item; its children are the group-caption items.
    virtual const void* GetRootItem() = 0;
    virtual DWORD GetItemState(const void* pItem) = 0;
    virtual CString GetItemText(const void* pItem) = 0;
    virtual const void* GetItemParent(const void* pItem) = 0;
    // The item's icon, nullptr for none.
    virtual CExtCmdIcon* GetItemIcon(const void* pItem) = 0;
    // The gallery's own font for an item.
    virtual CFont* GetItemFont(const void* pItem) = 0;
    // Paints the check box of an item's check area.
    virtual void PaintItemCheck(CDC& dc, const RECT& rc, bool bChecked) = 0;
    // The in-place scroll bar (CExtRibbonGalleryInplaceScrollBar), nullptr
    // when the gallery has none.
    virtual CObject* GetInplaceScrollBar() = 0;
    // The gallery's drop-down popup is open.
    virtual bool IsPopupOpen() = 0;
    // The popup menu whose content the gallery is (a
    // CExtRibbonGalleryPopupMenuWnd), nullptr when it has no such parent.
    virtual CObject* GetHostMenu() = 0;
};

// Implemented by CExtRibbonGalleryInplaceScrollBar (a CWnd): the three
// buttons of an in-place gallery's scroll bar.
class CExtRibbonGalleryScrollBarThemeServices
{
public:
    // The buttons and their states.
    enum : int
    {
        BUTTON_UP = 0,
        BUTTON_DOWN = 1,
        BUTTON_MORE = 2,
        STATE_DISABLED = 0,
        STATE_NORMAL = 1,
        STATE_HOT = 2,
        STATE_PRESSED = 3,
    };

    virtual ~CExtRibbonGalleryScrollBarThemeServices() = default;

    virtual void GetScrollButtonRect(int nButton, RECT& rc) = 0;
    virtual int GetScrollButtonState(int nButton) = 0;
    // The gallery the bar belongs to.
    virtual CObject* GetGallery() = 0;
};

class CExtPaintManager;

// Implemented by CExtScrollBar (and so by its zoom-slider form): what the
// scroll-bar paint data reads of the bar.
class CExtScrollBarThemeServices
{
public:
    virtual ~CExtScrollBarThemeServices() = default;

    // 0 horizontal at the top, 1 horizontal at the bottom, 2 vertical at the
    // left, 3 vertical otherwise; any other value: the bar has no geometry.
    virtual int GetScrollBarPlacementCode() = 0;
    // The arrow-button length and the shortest thumb for that orientation.
    virtual int GetScrollBarButtonLength(bool bHorz) = 0;
    virtual int GetScrollBarMinThumbLength(bool bHorz) = 0;
    // A zoom slider (CExtZoomScrollBar): its thumb keeps the length of its
    // skin image.
    virtual bool IsZoomSlider() = 0;
    // The paint manager the bar paints with (its own or the installed one).
    virtual CExtPaintManager* GetScrollBarPaintManager() = 0;
};

// Implemented by CExtButton: the caption colours the button was given, each
// COLORREF(-1) when it has none of its own.
class CExtButtonThemeServices
{
public:
    virtual ~CExtButtonThemeServices() = default;

    virtual COLORREF GetTextColorNormal() = 0;
    virtual COLORREF GetTextColorHover() = 0;
    virtual COLORREF GetTextColorPressed() = 0;
    virtual COLORREF GetTextColorDisabled() = 0;
};

// Implemented by CExtGroupBox: the caption colour for a state, COLORREF(-1)
// when it has none of its own.
class CExtGroupBoxThemeServices
{
public:
    virtual ~CExtGroupBoxThemeServices() = default;

    virtual COLORREF GetTextColor(bool bEnabled) = 0;
};

// Whether the object is of the run-time class of that name or derived from
// it: the themes recognise classes of later subsystems by name.
inline bool IsKindOfClassNamed(const CObject* pObject, const char* pszClassName)
{
    if (pObject == nullptr)
        return false;
    for (const CRuntimeClass* pClass = pObject->GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, pszClassName) == 0)
            return true;
    return false;
}

// Implemented by CExtPopupMenuWnd: what the menu painters read of the menu
// that asks.
class CExtPopupMenuThemeServices
{
public:
    virtual ~CExtPopupMenuThemeServices() = default;

    // The menu's style word (0x100000 ribbon-style, 0x200000 application
    // menu with its own bottom band).
    virtual DWORD GetPopupMenuStyle() = 0;
    // The style word or, recursively, a parent menu's has 0x100000.
    virtual bool IsRibbonStyleChain() = 0;
    // The menu lays its items out mirrored.
    virtual bool IsPopupRightToLeft() = 0;
    virtual void GetMenuClientRect(RECT& rcClient) = 0;
    virtual int GetMenuItemCount() = 0;
    // Whether an item (0 .. count - 1) is a separator and, when not, its
    // icon-area width.
    virtual bool IsMenuItemSeparator(int nIndex) = 0;
    virtual int GetMenuItemIconAreaWidth(int nIndex) = 0;
};

// The popup menu's services, nullptr for any other object.
inline CExtPopupMenuThemeServices* PopupMenuServices(CObject* pObject)
{
    return IsKindOfClassNamed(pObject, ext_class_name::kPopupMenuWnd)
               ? dynamic_cast<CExtPopupMenuThemeServices*>(pObject)
               : nullptr;
}
// Implemented by CExtStatusControlBar: what the zoom-slider painter reads of
// the status bar it sits on.
class CExtStatusBarThemeServices
{
public:
    virtual ~CExtStatusBarThemeServices() = default;

    // Bit 1 of the bar's option flags: it paints itself and its panes
    // through the theme.
    virtual bool IsThemedPainting() = 0;
    // The pane showing a command id, -1 when none does.
    virtual int CommandToPaneIndex(UINT nCommandId) = 0;
    // The pane's rectangle in the bar's client coordinates; false for a
    // pane that does not exist.
    virtual bool GetPaneRect(int nPane, RECT& rc) = 0;
    // How many panes the bar has.
    virtual int GetPaneCount() const = 0;
    // The group a pane belongs to: 1 the main group (the skinned themes
    // paint it with the main image), 2 the right-hand group.
    virtual int GetPaneDrawKind(int nPane) const = 0;
    // Bit 8 of the bar's option flags: a disabled pane shows no text.
    virtual bool IsDisabledPaneTextHidden() const = 0;
};
