// The printable grid's pages, rendered on the tests' printer and read back
// from the page metafiles themselves (their text records): bands across and
// down, headers on every page lined up with the body, hidden rows and
// columns, a join across a band edge, the progress answers, the rows
// scrolled into view for provider counts, the print options, the commands.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_printer.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/grid/print/print_test_app.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/print/print_grid.h"

#include <map>
#include <string>
#include <vector>

namespace {

class CTestPrintGrid : public CExtPPVW<CExtGridWnd>
{
public:
    bool CreateIn(HWND hParent)
    {
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, 300, 200), 1,
                      CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS | GBS_FOCUS_UNIT_CELLS,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    bool OnProgress(int nPass, int, int, int, int, int nItem, int, int, int, double dPercent) override
    {
        m_arrPercents.push_back(dPercent);
        return !(nPass == m_nStopPass && nItem == m_nStopItem);
    }
    bool EnsureRowVisible(int nRow, bool bRedraw) override
    {
        ++m_nRowsEnsured;
        return CExtPPVW<CExtGridWnd>::EnsureRowVisible(nRow, bRedraw);
    }
    int m_nStopPass = -1;
    int m_nStopItem = -1;
    int m_nRowsEnsured = 0;
    std::vector<double> m_arrPercents;
};

struct PageText
{
    std::string strText;
    int x;
    int y;
};

int CALLBACK CollectPageText(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    auto* pTexts = reinterpret_cast<std::vector<PageText>*>(lParam);
    if (pRecord->iType == EMR_EXTTEXTOUTW)
    {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
        const auto* pChars =
            reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(pRecord) + pText->emrtext.offString);
        std::string str;
        for (DWORD i = 0; i < pText->emrtext.nChars; ++i)
            str += static_cast<char>(pChars[i]);
        pTexts->push_back({str, pText->emrtext.ptlReference.x, pText->emrtext.ptlReference.y});
    }
    else if (pRecord->iType == EMR_EXTTEXTOUTA)
    {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTA*>(pRecord);
        const char* pChars = reinterpret_cast<const char*>(pRecord) + pText->emrtext.offString;
        pTexts->push_back(
            {std::string(pChars, pText->emrtext.nChars), pText->emrtext.ptlReference.x, pText->emrtext.ptlReference.y});
    }
    return 1;
}

int CALLBACK CountPageRecords(HDC, HANDLETABLE*, const ENHMETARECORD*, int, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return 1;
}

// The texts of a page by text, with their positions (first one kept).
std::map<std::string, PageText> PageTexts(CExtPPVW_MetafileCache& cache, int nPage)
{
    std::map<std::string, PageText> mapTexts;
    HANDLE hPage = cache.GetPage(nPage);
    if (hPage == nullptr)
        return mapTexts;
    std::vector<PageText> arrTexts;
    ::EnumEnhMetaFile(nullptr, static_cast<HENHMETAFILE>(hPage), &CollectPageText, &arrTexts, nullptr);
    cache.ReleasePage(nPage);
    for (const PageText& text : arrTexts)
        mapTexts.emplace(text.strText, text);
    return mapTexts;
}

class PrintGridTest : public ::testing::Test
{
protected:
    static constexpr int kColumns = 12;
    static constexpr int kRows = 120;

    void SetUp() override
    {
        ASSERT_TRUE(m_grid.CreateIn(m_parent));
        m_grid.SetLeftOuterColumnCount(1, false);
        m_grid.SetTopOuterRowCount(1, false);
        ASSERT_TRUE(m_grid.InsertColumns(-1, kColumns, false));
        ASSERT_TRUE(m_grid.InsertRows(-1, kRows, false));
        for (int c = 0; c < kColumns; ++c)
            Cell(c, 0, 0, -1)->SetText(ColumnHeader(c));
        for (int r = 0; r < kRows; ++r)
        {
            Cell(0, r, -1, 0)->SetText(RowHeader(r));
            for (int c = 0; c < kColumns; ++c)
                Cell(c, r, 0, 0)->SetText(Body(c, r));
        }
    }

    CExtGridCell* Cell(int nColumn, int nRow, int nColumnType, int nRowType)
    {
        return m_grid.GetCell(nColumn, nRow, nColumnType, nRowType, RUNTIME_CLASS(CExtGridCellString));
    }
    static CString ColumnHeader(int c)
    {
        CString s;
        s.Format("Coluna %02d", c);
        return s;
    }
    static CString RowHeader(int r)
    {
        CString s;
        s.Format("L%03d", r);
        return s;
    }
    static CString Body(int c, int r)
    {
        CString s;
        s.Format("Valor %03d-%02d", r, c);
        return s;
    }
    bool Render()
    {
        m_pInfo.reset(new CPrintInfo);
        return m_grid.PreparePages(m_pInfo.get());
    }

    test_support::TestWindow m_parent{400, 300, false};
    CTestPrintGrid m_grid;
    std::unique_ptr<CPrintInfo> m_pInfo;
};

// Several pages across and down; on every page the header row and the row
// headers, lined up with the body; every visible cell on exactly one page;
// a hidden row and a hidden column (width 0) print nowhere and the others
// close up.
TEST_F(PrintGridTest, PagesAcrossAndDownWithHeadersOnEveryPage)
{
    Cell(0, 0, -1, 0)->ModifyStyleEx(EGCSEX_BIT12); // row 0 hidden: the first row of the first band
    Cell(3, 0, 0, -1)->ModifyStyleEx(EGCSEX_BIT12); // column 3 hidden
    ASSERT_TRUE(Render());
    const int nPages = m_grid.GetPageCount();
    EXPECT_EQ(static_cast<UINT>(nPages), m_pInfo->m_nNumPreviewPages);
    EXPECT_EQ(static_cast<UINT>(nPages), m_pInfo->GetMaxPage());
    EXPECT_EQ(1u, m_pInfo->GetMinPage());
    EXPECT_EQ(1u, m_pInfo->GetFromPage());
    EXPECT_EQ(static_cast<UINT>(nPages), m_pInfo->GetToPage());
    std::map<std::string, int> mapSeen;
    int nPagesWithFirstRow = 0;
    for (int p = 0; p < nPages; ++p)
    {
        SCOPED_TRACE(p);
        const std::map<std::string, PageText> mapTexts = PageTexts(m_grid, p);
        int nBody = 0;
        for (const auto& entry : mapTexts)
        {
            const std::string& str = entry.first;
            if (str.compare(0, 6, "Valor ") != 0)
                continue;
            ++nBody;
            ++mapSeen[str];
            const int r = std::stoi(str.substr(6, 3)), c = std::stoi(str.substr(10, 2));
            const auto itHeader = mapTexts.find(std::string(ColumnHeader(c)));
            const auto itRow = mapTexts.find(std::string(RowHeader(r)));
            ASSERT_NE(mapTexts.end(), itHeader) << str;
            ASSERT_NE(mapTexts.end(), itRow) << str;
            EXPECT_EQ(itHeader->second.x, entry.second.x) << str;
            EXPECT_EQ(itRow->second.y, entry.second.y) << str;
            EXPECT_LT(itHeader->second.y, entry.second.y) << str;
            EXPECT_LT(itRow->second.x, entry.second.x) << str;
        }
        EXPECT_GT(nBody, 0);
        if (mapTexts.count(std::string(RowHeader(1))) != 0)
            ++nPagesWithFirstRow;
        EXPECT_EQ(0u, mapTexts.count(std::string(RowHeader(0))));
        EXPECT_EQ(0u, mapTexts.count(std::string(ColumnHeader(3))));
        // Column 3 hidden: 4 follows 2 at the pitch of 1 to 2.
        const auto it1 = mapTexts.find(std::string(ColumnHeader(1))), it2 = mapTexts.find(std::string(ColumnHeader(2))),
                   it4 = mapTexts.find(std::string(ColumnHeader(4)));
        if (it1 != mapTexts.end() && it2 != mapTexts.end() && it4 != mapTexts.end())
        {
            EXPECT_EQ(it2->second.x - it1->second.x, it4->second.x - it2->second.x);
        }
    }
    EXPECT_GE(nPagesWithFirstRow, 2);      // pages across
    EXPECT_GT(nPages, nPagesWithFirstRow); // and down
    EXPECT_EQ(nPages % nPagesWithFirstRow, 0);
    EXPECT_EQ(static_cast<size_t>((kRows - 1) * (kColumns - 1)), mapSeen.size());
    for (const auto& entry : mapSeen)
        EXPECT_EQ(1, entry.second) << entry.first;
    m_grid.RemoveAllPages();
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// A join from the last column of the first band into the next band: on the
// first page it starts at its column; on the next page across it is painted
// from the band's first column at its full width, so its text starts one
// column width left of that column.
TEST_F(PrintGridTest, JoinAcrossABandEdgeIsPaintedWhole)
{
    ASSERT_TRUE(Render());
    const std::map<std::string, PageText> mapFirst = PageTexts(m_grid, 0);
    int nLast = -1;
    for (int c = 0; c < kColumns; ++c)
        if (mapFirst.count(std::string(ColumnHeader(c))) != 0)
            nLast = c;
    ASSERT_GT(nLast, 0);
    ASSERT_LT(nLast, kColumns - 1);
    const int nPitch = mapFirst.at(std::string(ColumnHeader(1))).x - mapFirst.at(std::string(ColumnHeader(0))).x;
    ASSERT_TRUE(m_grid.JoinCells(2, 1, nLast, 5, 0, 0));
    Cell(nLast, 5, 0, 0)->SetText("Bloco unido");
    ASSERT_TRUE(Render());
    const std::map<std::string, PageText> mapPage0 = PageTexts(m_grid, 0), mapPage1 = PageTexts(m_grid, 1);
    ASSERT_EQ(1u, mapPage0.count("Bloco unido"));
    ASSERT_EQ(1u, mapPage1.count("Bloco unido"));
    EXPECT_EQ(mapPage0.at(std::string(ColumnHeader(nLast))).x, mapPage0.at("Bloco unido").x);
    ASSERT_EQ(1u, mapPage1.count(std::string(ColumnHeader(nLast + 1))));
    EXPECT_EQ(mapPage1.at(std::string(ColumnHeader(nLast + 1))).x - nPitch, mapPage1.at("Bloco unido").x);
    // The covered cell of the next band prints no text of its own.
    EXPECT_EQ(0u, mapPage1.count(std::string(Body(nLast + 1, 5))));
}

// A false progress answer while measuring fails with no page; while drawing
// it keeps the pages drawn and leaves the others blank.
TEST_F(PrintGridTest, ProgressStops)
{
    m_grid.m_nStopPass = 0;
    m_grid.m_nStopItem = 5;
    EXPECT_FALSE(Render());
    EXPECT_EQ(0, m_grid.GetPageCount());
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
    ASSERT_FALSE(m_grid.m_arrPercents.empty());
    EXPECT_DOUBLE_EQ(5 * 50.0 / kRows, m_grid.m_arrPercents.back());

    m_grid.m_nStopPass = 1;
    m_grid.m_nStopItem = kRows - 1;
    m_grid.m_arrPercents.clear();
    ASSERT_TRUE(Render());
    const int nPages = m_grid.GetPageCount();
    ASSERT_GT(nPages, 2);
    EXPECT_FALSE(PageTexts(m_grid, 0).empty());
    EXPECT_EQ(nullptr, m_grid.GetPage(nPages - 1));
    EXPECT_DOUBLE_EQ(50.0 + (kRows - 1) * 50.0 / kRows, m_grid.m_arrPercents.back());
    m_grid.RemoveAllPages();
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// With counts straight from the provider every row is scrolled into view
// before it is measured and drawn, and the scroll position comes back.
TEST_F(PrintGridTest, ProviderCountsScrollEveryRowIntoView)
{
    ASSERT_TRUE(Render());
    EXPECT_EQ(0, m_grid.m_nRowsEnsured);
    int nPagesAcross = 0;
    for (int p = 0; p < m_grid.GetPageCount(); ++p)
        nPagesAcross += static_cast<int>(PageTexts(m_grid, p).count(std::string(RowHeader(0))));
    ASSERT_GT(nPagesAcross, 1);
    m_grid.ModifySecondStyle(0x10000000, 0, false);
    m_grid.ScrollToPosition(CPoint(2, 7));
    const CPoint ptBefore = m_grid.GetScrollPositions();
    ASSERT_TRUE(Render());
    // Measured once, drawn once for every page across.
    EXPECT_EQ(kRows * (1 + nPagesAcross), m_grid.m_nRowsEnsured);
    EXPECT_EQ(ptBefore, m_grid.GetScrollPositions());
}

// White fill and black frame add a fill and a frame to every printed cell.
TEST_F(PrintGridTest, PrintOptionsAddFillAndFrame)
{
    auto records = [this] {
        int nRecords = 0;
        HANDLE hPage = m_grid.GetPage(0);
        ::EnumEnhMetaFile(nullptr, static_cast<HENHMETAFILE>(hPage), &CountPageRecords, &nRecords, nullptr);
        m_grid.ReleasePage(0);
        return nRecords;
    };
    ASSERT_TRUE(Render());
    const int nPlain = records();
    const size_t nCells = PageTexts(m_grid, 0).size();
    m_grid.m_nPpvGridPrintOptions = CTestPrintGrid::PPVW_GRID_WHITE_FILL | CTestPrintGrid::PPVW_GRID_BLACK_FRAME;
    ASSERT_TRUE(Render());
    EXPECT_GE(records() - nPlain, static_cast<int>(2 * nCells));
}

class CUpdateProbe : public CCmdUI
{
public:
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
    int m_nEnabled = -1;
};

// The print commands are enabled by a printer and something to print.
TEST_F(PrintGridTest, CommandsNeedAPrinter)
{
    for (const bool bPrinter : {true, false})
    {
        SCOPED_TRACE(bPrinter ? "printer" : "no printer");
        std::unique_ptr<print_tests::NoPrinterScope> pNoPrinter(bPrinter ? nullptr : new print_tests::NoPrinterScope);
        for (const UINT nID : {UINT(ID_FILE_PRINT_SETUP), UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_DIRECT)})
        {
            CUpdateProbe probe;
            probe.m_nID = nID;
            EXPECT_TRUE(m_grid.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr));
            EXPECT_EQ(bPrinter ? 1 : 0, probe.m_nEnabled) << nID;
        }
        if (!bPrinter)
        {
            EXPECT_TRUE(m_grid.OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr));
            EXPECT_EQ(nullptr, m_grid.GetPreviewHost());
        }
    }
}

// The print command prints every page of the grid on the printer.
TEST_F(PrintGridTest, PrintCommandPrintsThePages)
{
    const std::string strPort = test_support::TestPrinterPortFile();
    ::DeleteFileA(strPort.c_str());
    m_grid.SetWindowText("Grade de teste");
    ASSERT_TRUE(m_grid.OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr));
    const test_support::PrintedJob job = test_support::ReadPrintedJob(strPort);
    ASSERT_TRUE(job.bRead);
    EXPECT_GT(job.nPages, 2);
    EXPECT_EQ("Grade de teste", job.strTitle);
    EXPECT_EQ(0, print_tests::CountOwnPageFiles());
}

// A grid that is its frame's view prints as the frame (its title is the
// document's); any other grid prints as itself.
TEST(PrintGridWindow, PrintableWindowIsTheFrameOfAView)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Quadro de teste", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CTestPrintGrid view, other;
    ASSERT_TRUE(view.Create(pFrame, CRect(0, 0, 100, 100), AFX_IDW_PANE_FIRST, CExtScrollItemWnd::SIWS_H_ITEMS,
                            WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(other.Create(pFrame, CRect(0, 0, 100, 100), 7, CExtScrollItemWnd::SIWS_H_ITEMS, WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(pFrame, view.GetPrintableWnd());
    EXPECT_EQ(&other, other.GetPrintableWnd());
    CString strTitle;
    view.GetDocumentTitle(strTitle);
    EXPECT_EQ(CString("Quadro de teste"), strTitle);
    view.DestroyWindow();
    other.DestroyWindow();
    pFrame->DestroyWindow();
}

TEST(PrintGridBands, SplitTable)
{
    struct Case
    {
        const char* pszName;
        std::vector<int> arrExtents;
        int nAvailable;
        std::vector<std::pair<int, int>> arrBands;
    };
    const Case arrCases[] = {
        {"rows that fit", {10, 10, 10, 10, 10}, 25, {{0, 1}, {2, 3}, {4, 4}}},
        {"exact fit", {10, 15, 25}, 25, {{0, 1}, {2, 2}}},
        {"a row alone taller than the page", {10, 40, 10}, 25, {{0, 0}, {1, 1}, {2, 2}}},
        {"two such rows in a row", {40, 50, 10, 10}, 25, {{0, 0}, {1, 1}, {2, 3}}},
        {"hidden rows (height 0) ride along", {20, 0, 0, 5, 0, 10}, 25, {{0, 4}, {5, 5}}},
        {"tall first row", {30}, 25, {{0, 0}}},
    };
    for (const Case& c : arrCases)
    {
        SCOPED_TRACE(c.pszName);
        std::vector<std::pair<int, int>> arrBands;
        CExtPPVW<CExtGridWnd>::SplitIntoBands(c.arrExtents, c.nAvailable, arrBands);
        EXPECT_EQ(c.arrBands, arrBands);
    }
    EXPECT_EQ(65535, CExtPPVW<CExtGridWnd>::CountPages(255, 257));
    EXPECT_EQ(-1, CExtPPVW<CExtGridWnd>::CountPages(256, 256));
}

} // namespace
