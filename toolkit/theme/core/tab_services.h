// What the tab painters ask of the tab strips and bar buttons that own the
// items they paint; the strips and buttons belong to later subsystems, so a
// theme reaches these interfaces from the owner it is given (dynamic_cast
// from CObject*). An owner that implements neither is painted as "anything
// else": enabled, not hovered, no close button.
#pragma once

#include "framework/framework.h"

class CExtCmdIcon;

// Implemented by CExtTabWnd (and so by the MDI, docking and auto-hide strips).
class CExtTabWndThemeServices
{
public:
    virtual ~CExtTabWndThemeServices() = default;

    virtual int GetTabItemCount() = 0;
    // The index of an item record of the strip, -1 when it is none of its.
    virtual int GetTabItemIndex(const void* pItem) = 0;
    virtual bool IsTabItemEnabled(int nIndex) = 0;
    // The item's close-button icon, nullptr when it shows none; its state
    // (0 normal, 1 disabled look, 2 hover, 3 pressed, 4 not drawn) and its
    // rectangle.
    virtual CExtCmdIcon* GetTabItemCloseButtonIcon(int nIndex) = 0;
    virtual int GetTabItemCloseButtonState(int nIndex) = 0;
    virtual RECT GetTabItemCloseButtonRect(int nIndex) = 0;
    // While the docked bar linked to the item flashes its caption in its
    // lit phase: true, with the flash colours.
    virtual bool GetTabItemFlashColors(int nIndex, COLORREF& clrText, COLORREF& clrBack) = 0;
    // The strip's style bits and extended style bits.
    virtual DWORD GetTabWndStyle() = 0;
    virtual DWORD GetTabWndStyleEx() = 0;
    // 0 top, 1 bottom, 2 left, 3 right.
    virtual DWORD GetTabOrientation() = 0;
    // The hovered and the pushed item, -1 for none.
    virtual int GetTabHoverIndex() = 0;
    virtual int GetTabPushedIndex() = 0;
    virtual bool HasSelectedTabItem() = 0;
    // The MDI tab strip; the notebook-style strip; a strip that lays itself
    // out in its frame.
    virtual bool IsMdiTabStrip() = 0;
    virtual bool IsNotebookTabStrip() = 0;
    virtual bool IsTabStripLaidOutInFrame() = 0;
};

// Implemented by CExtBarButton: the states a tab painter reads of a bar
// button that owns the item.
class CExtBarButtonStateThemeServices
{
public:
    virtual ~CExtBarButtonStateThemeServices() = default;

    virtual bool IsButtonEnabled() = 0;
    virtual bool IsButtonHovered() = 0;
    virtual bool IsButtonPressed() = 0;
};

// Implemented by CExtRibbonButtonTabPage: what the tab painters read of a
// ribbon page's tab button.
class CExtRibbonTabPageThemeServices
{
public:
    virtual ~CExtRibbonTabPageThemeServices() = default;

    // The button is its ribbon's selected page button, and the ribbon is in
    // its tab-highlight mode with this button's index marked.
    virtual bool IsRibbonTabHighlighted() = 0;
    // The alpha of the separator drawn after the tab, as its ribbon reports.
    virtual BYTE GetRibbonTabSeparatorAlpha() = 0;
};
