// The Studio looks: CExtPaintManagerStudio2005 on the Office 2003 line, and
// CExtPaintManagerStudio2008 and CExtPaintManagerStudio2010 on it.
#pragma once

#include "toolkit/theme/themes/paint_manager_office2003.h"

class CExtPaintManagerStudio2005 : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerStudio2005)
public:
    CExtPaintManagerStudio2005();
    ~CExtPaintManagerStudio2005() override;

    UINT GetThemeNameResourceId() const override;
    // The base class's colours (not the Office 2003 line's).
    void GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner, COLORREF& clrBorder,
                                 COLORREF& clrFillFrom, COLORREF& clrFillTo, COLORREF& clrText) override;
    // -1 in high contrast; by visual-style kind: 2 RGB(164,164,144), any
    // other RGB(0,0,128), none the Office 2003 rule.
    COLORREF GetDisabledIconTintColor() override;
    // 0 in high contrast; -0.7 with a visual style, else -0.5.
    double GetDisabledIconAlphaDelta() override;

    // Tab strips: the band is lighter while an item is selected, hovered
    // buttons get a flat push-button face, items grow by m_nStyleVariant.
    COLORREF GetTabBandColor(CObject* pOwner, LPARAM lParam) override;
    void PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                 const RECT& rcTabNearBorderArea, DWORD dwOrientation, bool bGroupedMode,
                                 CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    void AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd) override;
};

class CExtPaintManagerStudio2008 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2008)
public:
    CExtPaintManagerStudio2008();
    ~CExtPaintManagerStudio2008() override;

    UINT GetThemeNameResourceId() const override;

    // Tab strips: items as large as the "TAB" part (21 without control
    // theming), no indent, hover tracking with control theming.
    void AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM lParam = 0) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
};

class CExtPaintManagerStudio2010 : public CExtPaintManagerStudio2005
{
    DECLARE_SERIAL(CExtPaintManagerStudio2010)
public:
    CExtPaintManagerStudio2010();
    ~CExtPaintManagerStudio2010() override;

    UINT GetThemeNameResourceId() const override;

    // Tab strips on the docker background, borders of strips and of the MDI
    // client from it, larger items and gaps, hover tracking (the Studio 2005
    // bodies in high contrast).
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0) override;
    bool PaintTabMdiClientNcArea(CDC& dc, const RECT& rcWnd, const RECT& rcClient, const RECT& rcInner, HWND hWnd,
                                 CObject* pTabWnd, LPARAM lParam = 0) override;
    void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap) override;
    void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem) override;
    bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0) override;
    // The band colour of the strip (the bottom colour of the item-skin
    // record 16); white means none.
    COLORREF GetTabStripBandColor();
    // The Office 2003 line's tests without the class tests: a floating menu
    // or panel bar may look themed too.
    bool IsThemedFloatingToolBar(CObject* pBar) override;
};
