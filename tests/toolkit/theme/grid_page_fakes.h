// Stand-ins for the later subsystems' grid window, report grid, report
// column, page container and zoom slider, as the grid, page-container and
// pane painters see them through their theme-service interfaces.
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/theme/core/paint_grid_cells.h"
#include "toolkit/theme/core/paint_page_container.h"
#include "toolkit/theme/core/theme_services.h"

#include <map>
#include <utility>

namespace grid_page_fakes {

// A grid with two left and one right outer columns, its own colour for
// COLOR_3DDKSHADOW and a brush of a distinct colour per code.
class CFakeGrid : public CObject, public CExtGridWndThemeServices
{
public:
    static constexpr COLORREF kDarkShadow = RGB(1, 2, 3);
    static COLORREF BrushColor(int nCode) { return RGB(10 * -nCode, 0, 7); }

    CFakeGrid()
    {
        for (int nCode = -3; nCode <= -1; ++nCode)
            m_arrBrush[-nCode - 1].CreateSolidBrush(BrushColor(nCode));
    }
    COLORREF GetCellBackgroundColor(CDC&, LONG, LONG, LONG nColNo, LONG nRowNo, CObject*, CObject*, DWORD,
                                    DWORD) override
    {
        auto it = m_custom.find({nColNo, nRowNo});
        return it != m_custom.end() ? it->second : COLORREF(-1);
    }
    COLORREF GetGridColor(int nSysColorIndex) override
    {
        return nSysColorIndex == COLOR_3DDKSHADOW ? kDarkShadow : ::GetSysColor(nSysColorIndex);
    }
    HBRUSH GetGridBrush(int nCode) override
    {
        return nCode >= -3 && nCode <= -1 ? static_cast<HBRUSH>(m_arrBrush[-nCode - 1].GetSafeHandle()) : nullptr;
    }
    LONG GetOuterColumnCountLeft() override { return 2; }
    LONG GetOuterColumnCountRight() override { return 1; }
    DWORD GetGridStyle() override { return m_dwGridStyle; }
    LONG GetColumnCount() override { return m_nColumns; }
    CObject* GetTopHeaderCell(LONG nColNo) override
    {
        auto it = m_headerCells.find(nColNo);
        return it != m_headerCells.end() ? it->second : nullptr;
    }

    std::map<std::pair<LONG, LONG>, COLORREF> m_custom;
    std::map<LONG, CObject*> m_headerCells;
    DWORD m_dwGridStyle = 0;
    LONG m_nColumns = 0;

private:
    CBrush m_arrBrush[3];
};

// A report grid with its shared 8 x 22 header image built from the rows the
// report grid loads: 19 rows of RGB(236,233,216), then three darker rows.
class CFakeReportGrid : public CFakeGrid, public CExtReportGridThemeServices
{
public:
    static constexpr COLORREF kHeaderFace = RGB(236, 233, 216);
    static constexpr COLORREF kHeaderRow19 = RGB(220, 216, 200);
    static constexpr COLORREF kHeaderRow20 = RGB(210, 207, 190);
    static constexpr COLORREF kHeaderRow21 = RGB(197, 194, 178);

    explicit CFakeReportGrid(bool bWithImage = true)
    {
        if (!bWithImage)
            return;
        m_bmpHeader.CreateFilled(kHeaderFace, CSize(8, 22));
        m_bmpHeader.FillRect(kHeaderRow19, CRect(0, 19, 8, 20));
        m_bmpHeader.FillRect(kHeaderRow20, CRect(0, 20, 8, 21));
        m_bmpHeader.FillRect(kHeaderRow21, CRect(0, 21, 8, 22));
    }
    DWORD GetReportGridFlags() override { return m_dwFlags; }
    DWORD GetReportGridStyle() override { return m_dwStyle; }
    HWND GetReportGridHwnd() override { return nullptr; }
    const CExtBitmap& GetHeaderImage() override { return m_bmpHeader; }

    DWORD m_dwFlags = 0;
    DWORD m_dwStyle = 0;
    CExtBitmap m_bmpHeader;
};

class CFakeReportColumn : public CObject, public CExtReportGridColumnThemeServices
{
public:
    explicit CFakeReportColumn(CFakeReportGrid* pGrid) : m_pGrid(pGrid) {}
    CObject* GetReportGrid() override { return m_pGrid; }

private:
    CFakeReportGrid* m_pGrid;
};

// A page container with one page item (the address of m_nItem) whose
// window is a real window (enabled or not), or none.
class CFakePageContainer : public CObject, public CExtPageContainerThemeServices
{
public:
    DWORD GetPageContainerStyle() override { return m_dwStyle; }
    bool IsHorizontalLayout() override { return m_bHorzLayout; }
    DWORD GetPageItemFlags(const void*) override { return m_dwItemFlags; }
    HWND GetPageItemHwnd(const void*) override { return m_hWndPage; }
    CExtCmdIcon* GetPageItemIcon(const void*) override { return nullptr; }
    CString GetPageItemCaption(const void*) override { return m_strCaption; }
    HFONT GetPageItemCaptionFont(const void*) override
    {
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    const CExtPaintManager::GlyphImage* GetPageItemExpandGlyph(const void*, bool) override { return m_pGlyph; }
    int GetScrollPos() override { return 0; }
    int GetScrollRange() override { return 0; }

    const void* Item() const { return &m_nItem; }

    DWORD m_dwStyle = 0;
    bool m_bHorzLayout = false;
    DWORD m_dwItemFlags = ITEM_VISIBLE | ITEM_EXPANDED;
    HWND m_hWndPage = nullptr;
    CString m_strCaption;
    const CExtPaintManager::GlyphImage* m_pGlyph = nullptr;

private:
    int m_nItem = 0;
};

// A scroll bar that is a zoom slider (or not).
class CFakeZoomBar : public CObject, public CExtScrollBarThemeServices
{
public:
    explicit CFakeZoomBar(bool bZoom = true) : m_bZoom(bZoom) {}
    int GetScrollBarPlacementCode() override { return 0; }
    int GetScrollBarButtonLength(bool) override { return 16; }
    int GetScrollBarMinThumbLength(bool) override { return 9; }
    bool IsZoomSlider() override { return m_bZoom; }
    CExtPaintManager* GetScrollBarPaintManager() override { return nullptr; }

private:
    bool m_bZoom;
};

} // namespace grid_page_fakes
