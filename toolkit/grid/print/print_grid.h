// CExtPPVW<CExtGridWnd>: the printable grid. Before anything is printed the
// grid measures every column and row on the printer, splits its inner rows
// and columns into bands that fit the printable area, and draws each page
// (one row band by one column band) into its own metafile, repeating the
// outer rows and columns (the headers) on every page; the print job only
// plays those pages.
//
// Page coordinates are screen pixels at 1:1 on a metafile whose reference
// and attribute DC is the printer, so the text is measured with the
// printer's fonts; the page playback scales the screen pixels to the page.
#pragma once

#include "framework/framework.h"

#include "toolkit/grid/grid_wnd.h"
#include "toolkit/grid/print/printable.h"

#include <set>
#include <tuple>
#include <utility>
#include <vector>

class CExtGridCell;

template <class Base>
class CExtPPVW;

template <>
class CExtPPVW<CExtGridWnd> : public CExtGridWnd, public CExtPPVW_Printable
{
public:
    // Bits of m_nPpvGridPrintOptions.
    enum : BYTE
    {
        PPVW_GRID_WHITE_FILL = 0x01,
        PPVW_GRID_BLACK_FRAME = 0x02,
    };
    // The most pages one rendering makes.
    static constexpr int MAX_PAGES = 65535;
    // The paint flags of the cells' measuring on the printer.
    static constexpr DWORD MEASURE_FLAGS = 0x1C00;

    CExtPPVW();

    // ---- the mix-in's operations --------------------------------------------
    // The frame that holds the grid when the grid is its view (its pane),
    // else the grid.
    CWnd* GetPrintableWnd() override;
    // And the window exists, no scrolling mode is 3 and there is at least
    // one inner column and one inner row.
    bool IsPrintingEnabled() override;
    // Renders every page into the page store.
    bool PreparePages(CPrintInfo* pInfo) override;
    // The grid's font into the DC.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void EndPreview(CDC* pPreviewDC, CPrintInfo* pInfo, POINT point, CExtPPVW_HostWnd* pHost) override;
    // The mix-in's, then the preview container lays out.
    void SyncPreviewScrollBars() override;

    // Paints one cell into a page; a joined block is painted whole from its
    // origin, or from its first cell on the page when the origin lies on an
    // earlier band, and once a page.
    virtual void PrintPaintCell(CPrintInfo* pInfo, const int arrOuterCounts[4], const std::vector<int>& arrWidths,
                                const std::vector<int>& arrHeights, int nInnerColumnCount, int nInnerRowCount,
                                int nPageIndex, int nBandColumnFirst, int nBandColumnLast, int nBandRowFirst,
                                int nBandRowLast, CExtGridCell* pCell, CDC& dcPage, int nColumn, int nRow,
                                int nColumnType, int nRowType, RECT& rcExtra, RECT& rcCell, const RECT& rcVisibleRange,
                                DWORD dwAreaCode, DWORD dwPaintFlags);

    // The area code the cell painters get for a cell of these area types.
    static DWORD PrintAreaCode(int nColumnType, int nRowType);
    // Splits items of the given extents, in order, into bands of at most
    // nAvailable each; an item alone larger than that is a band by itself.
    static void SplitIntoBands(const std::vector<int>& arrExtents, int nAvailable,
                               std::vector<std::pair<int, int>>& arrBands);
    // The page count of so many row and column bands; -1 above MAX_PAGES.
    static int CountPages(size_t nRowBands, size_t nColumnBands);

    // The print commands: print setup (the application's, the preview's
    // while previewing), print, print direct and print preview (toggling
    // the preview); all disabled while a job runs. While the preview
    // container exists it has the first chance at every other command.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The preview's keys first while previewing.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // While previewing: no wheel scrolling, no scroll bars of the grid's own,
    // and the client area goes to the preview container.
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void UpdateScrollBars() override;
    void CalcClientRectNoBars(RECT& rc, bool bReposition, const RECT* pRectInput = nullptr) override;

    BYTE m_nPpvGridPrintOptions;

protected:
    // The preview container when its window exists.
    CWnd* GetLivePreviewContainer() const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The joined blocks painted on the page being drawn (origin column and
    // row, column and row area types).
    std::set<std::tuple<int, int, int, int>> m_setPpvJoinsPainted;
};
