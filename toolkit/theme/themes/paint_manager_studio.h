// The Studio looks: CExtPaintManagerStudio2005 on the Office 2003 line, and
// CExtPaintManagerStudio2008 and CExtPaintManagerStudio2010 on it.
#pragma once

#include "toolkit/base/bitmap_cache.h"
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

    // Bar captions by m_nStyleVariant (1 the base look, 2 and 3 the
    // Studio gradient; any other value counts as 3), floating frames of
    // resizable bars with a 3-D ring; grippers the Office 2003 line's.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    // The Studio control colours: a white face, shadow-coloured edges.
    void GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight, COLORREF* pclrDark,
                            CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // The Office 2003 answer, then fixed Studio colours for the visual-style
    // kinds 1, 2, 4, 5 and 6.
    bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent) override;
    // 1 (0 in high contrast).
    int GetDockMarkerStyle() override;
    int GetAutoHideAreaBorderStyle() override;

    // m_nStyleVariant when it is 1 or 2, else 3.
    int GetEffectiveStyleVariant() const;
    // Tool-bar separators: one-pixel lines of colour id 2002 (the Office
    // 2003 body for other owners, in high contrast and on palette displays).
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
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
    // 4 from Windows 2000 on, at 24 bits per pixel or more and outside high
    // contrast; otherwise the Studio 2005 answer.
    int GetDockMarkerStyle() override;
    // Two lines at the icon area's inner edge, colour ids 5000 and 5001.
    void PaintMenuIconAreaSeparator(CDC& dc, MenuItemPaintData& data, const RECT& rcIconArea,
                                    const RECT& rcTextArea) override;
    // A highlighted item's selection: the image of m_arrBmpStudio2008Glyph
    // for the system (the fifth on Windows Vista or later, else by the
    // visual-style kind: 1 the first, 2 the second, 3, 5 and 6 the third, 4
    // the fourth, none the sixth) as a nine-part skin with padding 3; false
    // in high contrast or when that image is empty.
    bool PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem) override;

    // The six 7 x 22 menu selection images.
    CExtBitmapCache m_arrBmpStudio2008Glyph[6];
    // Popup menus: an icon column of at least 28 pixels, no popup-themed
    // objects.
    int GetMinMenuIconAreaWidth() override;
    bool IsObjectPopupThemed(CObject* pObject) override;
    // From Windows 2000 on, at 24 bits per pixel and outside high contrast:
    // pictures kept as they are, markers at alpha 144 until hovered.
    bool IsDockMarkerBitmapAdjusted(int nMarkerKind) override;
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;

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
    // Markers at alpha 144 until hovered (as Studio 2008).
    BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0) override;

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
    // A highlighted item's selection: m_bmpMenuSelection as a nine-part skin
    // with padding 3; false in high contrast or while the image is empty.
    bool PaintMenuItemSelectionSkin(CDC& dc, MenuItemPaintData& data, const RECT& rcItem) override;

    // The 48 x 34 menu selection image.
    CExtBitmap m_bmpMenuSelection;
};
