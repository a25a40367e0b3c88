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

// Implemented by CExtBarButton.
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
};

// Implemented by CExtRibbonBar.
class CExtRibbonBarThemeServices
{
public:
    virtual ~CExtRibbonBarThemeServices() = default;

    // The position of a button among the bar's quick-access buttons,
    // negative when it is not one of them.
    virtual int GetQuickAccessButtonIndex(const CObject* pButton) = 0;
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
};
