// What the popup-menu frame painters read of the popup menus, tool bars and
// bar buttons, which live in later subsystems. Each interface is implemented
// by the class named in its comment; a theme reaches it from the object it is
// given (dynamic_cast from CObject*). An object that implements none of them
// counts as a plain popup: no style bits, no ribbon chain, no owner bar.
#pragma once

#include "framework/framework.h"

class CExtPaintManager;

// Implemented by CExtPopupMenuWnd.
class CExtPopupMenuFrameThemeServices
{
public:
    // Style bits of a popup menu read by the frame painters.
    enum : DWORD
    {
        MENU_STYLE_NO_SHADOW = 0x00001000,
        MENU_STYLE_DOCKER_BACKGROUND = 0x00020000,
        MENU_STYLE_RIBBON = 0x00100000,
        MENU_STYLE_APPLICATION_MENU = 0x00200000, // own bottom band, in a ribbon-style chain
        MENU_STYLE_RESIZABLE = 0x04000000,
        MENU_STYLE_RESIZABLE_VERT_ONLY = 0x08000000, // with MENU_STYLE_RESIZABLE
    };

    virtual ~CExtPopupMenuFrameThemeServices() = default;

    // The menu's style word.
    virtual DWORD GetPopupMenuStyle() = 0;
    // The menu or one of its parent menus is ribbon-style.
    virtual bool IsRibbonStyleChain() = 0;
    // The menu lays its items out mirrored.
    virtual bool IsPopupRightToLeft() = 0;
    // The menu shows a shadow (its style word lacks MENU_STYLE_NO_SHADOW).
    virtual bool IsPopupShadowShown() = 0;
    // The bar from whose button the menu dropped, or nullptr.
    virtual CObject* GetPopupOwnerBar() = 0;
    // The menu paints its items with its own default item painter.
    virtual bool IsDefaultItemPainting() = 0;
};

// Implemented by CExtToolControlBar.
class CExtToolBarMenuThemeServices
{
public:
    virtual ~CExtToolBarMenuThemeServices() = default;

    // The bar's docking-state flag word (bit 0x04 read by the themes).
    virtual DWORD GetDockingStateBits() const = 0;
    // The button whose menu the bar tracks, nullptr for none.
    virtual CObject* GetTrackedButton() = 0;
};

// Implemented by CExtBarButton.
class CExtBarButtonIconThemeServices
{
public:
    virtual ~CExtBarButtonIconThemeServices() = default;

    // The button has a command icon that is not empty.
    virtual bool HasCommandIcon() = 0;
};

// The caption text of a popup menu in the caption font, transparent, on one
// line with an ellipsis, right-aligned for a right-to-left menu.
void PaintPopupMenuCaptionText(CExtPaintManager& pm, CDC& dc, const RECT& rcText, LPCTSTR lpszCaption, COLORREF clrText,
                               CObject* pPopup, LPARAM lParam);
