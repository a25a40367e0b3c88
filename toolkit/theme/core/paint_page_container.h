// What the page-container painters ask of the page container
// (CExtPageContainerWnd, a later subsystem): it implements this interface
// and passes itself as the painters' container object. Page items are the
// container's own records, seen here only as opaque pointers.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtCmdIcon;

class CExtPageContainerThemeServices
{
public:
    enum : DWORD
    {
        // Container style bits.
        STYLE_FRAME_EXPANDED = 0x20,
        STYLE_FLAT_CAPTIONS = 0x200,
        STYLE_EXPAND_GLYPH = 0x1000,
        STYLE_CENTER_TEXT = 0x2000,
        // Page-item flags.
        ITEM_EXPANDED = 0x01,
        ITEM_VISIBLE = 0x02,
        ITEM_HOVER = 0x04,
        ITEM_PUSHED = 0x08,
    };

    virtual ~CExtPageContainerThemeServices() = default;

    virtual DWORD GetPageContainerStyle() = 0;
    // Pages side by side, captions running vertically.
    virtual bool IsHorizontalLayout() = 0;
    virtual DWORD GetPageItemFlags(const void* pPageItem) = 0;
    // The page's window (nullptr when none): its enabled state decides the
    // enabled look.
    virtual HWND GetPageItemHwnd(const void* pPageItem) = 0;
    // The page's icon (nullptr when none).
    virtual CExtCmdIcon* GetPageItemIcon(const void* pPageItem) = 0;
    virtual CString GetPageItemCaption(const void* pPageItem) = 0;
    // The caption font for the current layout.
    virtual HFONT GetPageItemCaptionFont(const void* pPageItem) = 0;
    // The expand/collapse glyph of an item (nullptr for none).
    virtual const CExtPaintManager::GlyphImage* GetPageItemExpandGlyph(const void* pPageItem, bool bExpanded) = 0;
    virtual int GetScrollPos() = 0;
    virtual int GetScrollRange() = 0;
};
