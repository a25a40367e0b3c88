// Untrusted rich content: mark-up nested far deeper than any real document,
// tables inside tables, a border and a font of absurd sizes, and archives of
// containers nested thousands deep. None of them may crash the program, loop
// for ever or take memory out of proportion to its size; what goes beyond a
// limit is handled as each test says.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_doc_object.h"

#include "dib_dc.h"
#include "rich_test_layout.h"
#include "text_fakes.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

typedef CExtRichContentItem Item;

// Counts the text measurements of the layout passes: the work a document
// costs, in a unit that does not depend on the machine.
class CountingLayout : public FixedRunLayout
{
public:
    void MeasureTextRun(SIZE& size, HDC hDC, const char* pszText, int nLength) override
    {
        ++m_nMeasured;
        FixedRunLayout::MeasureTextRun(size, hDC, pszText, nLength);
    }
    int m_nMeasured = 0;
};

std::string Repeat(const char* pszPiece, int nCount)
{
    std::string str;
    for (int i = 0; i < nCount; ++i)
        str += pszPiece;
    return str;
}

// The number of elements from the root down to the item.
int DepthOf(Item* pItem)
{
    int nDepth = 0;
    for (Item* p = pItem; p != nullptr; p = p->m_pParent)
        ++nDepth;
    return nDepth;
}

int DeepestElement(CExtRichContentLayout& layout)
{
    int nDeepest = 0;
    for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
    {
        if (pItem->IsElement())
            nDeepest = std::max(nDeepest, DepthOf(pItem));
        if (pItem->GetNextInDocument() == layout.GetRootItem())
            break;
    }
    return nDeepest;
}

Item* FindWord(CExtRichContentLayout& layout, const char* pszText)
{
    for (Item* pItem = layout.GetRootItem(); pItem != nullptr; pItem = pItem->GetNextInDocument())
    {
        if (pItem->m_nKind == Item::ITEM_WORD && pItem->m_strText == pszText)
            return pItem;
        if (pItem->GetNextInDocument() == layout.GetRootItem())
            break;
    }
    return nullptr;
}

// Parses the mark-up into the document and lays it out in a width.
void LayOut(CExtRichContentLayout& layout, const std::string& strMarkup, LONG nWidth = 800)
{
    layout.ParseMarkup(strMarkup.c_str());
    DibDC dc(8, 8);
    layout.Layout(dc, RECT{0, 0, nWidth, 600});
}

class RichUntrustedInput : public ::testing::Test
{
protected:
    RichUntrustedInput() { m_holder.ApplyScreenDpi(96, 96); }

    FakePmHolder m_holder{6, 1};
};

} // namespace

// Elements nested thousands deep: parsed, styled, laid out and painted
// without running out of stack. Below a fixed depth the document keeps its
// shape; deeper start tags are kept flat (their content stays with the
// deepest element), and their end tags still close what they opened, so the
// text after them lands where it belongs.
TEST_F(RichUntrustedInput, DeepNestingIsKeptFlatBelowAFixedDepth)
{
    // nKept: how deep the word inside stays at least.
    const struct
    {
        const char* pszOpen;
        const char* pszClose;
        int nCount;
        int nKept;
    } rows[] = {
        {"<div>", "</div>", 5000, 100},
        {"<ul><li>", "</li></ul>", 3000, 100},
        {"<b>", "</b>", 12000, 100},
        // End tags of elements never opened, among those of flattened ones.
        {"<b>", "</x></b>", 12000, 100},
        // Tables nest at most MAX_TABLE_DEPTH deep.
        {"<table><tr><td>", "</td></tr></table>", 1500, 3 * CExtRichContentLayout::MAX_TABLE_DEPTH},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pszOpen);
        const std::string strMarkup = Repeat(row.pszOpen, row.nCount) + "deep" + Repeat(row.pszClose, row.nCount) +
                                      "<p>after</p>" + Repeat(row.pszOpen, 3) + "shallow";
        FixedRunLayout layout;
        layout.ParseMarkup(strMarkup.c_str());
        EXPECT_LE(DeepestElement(layout), 600) << "far below what the stack can take";
        Item* pDeep = FindWord(layout, "deep");
        ASSERT_NE(nullptr, pDeep) << "the content of the deepest elements is kept";
        EXPECT_GT(DepthOf(pDeep), row.nKept) << "nesting below the limit is kept";
        Item* pAfter = FindWord(layout, "after");
        ASSERT_NE(nullptr, pAfter);
        EXPECT_EQ(3, DepthOf(pAfter)) << "the root, the paragraph and the word: every end tag closed its element";
        Item* pShallow = FindWord(layout, "shallow");
        ASSERT_NE(nullptr, pShallow);
        EXPECT_LT(DepthOf(pShallow), 20);

        DibDC dc(300, 200);
        layout.Layout(dc, RECT{0, 0, 300, 200});
        layout.Paint(dc, RECT{0, 0, 300, 200}, POINT{0, 0});
        bool bPainted = false;
        for (const FixedRunLayout::DrawnRun& run : layout.m_drawn)
            bPainted |= run.strText == "after";
        EXPECT_TRUE(bPainted);
    }
}

// Tables inside tables: every level used to lay its cells out several
// times, so the work doubled with each level. The work now grows with the
// size of the document, not exponentially with its depth, and the depth of
// tables has a limit for what still costs a few layouts a level.
TEST_F(RichUntrustedInput, NestedTablesCostWorkInProportionToTheirDepth)
{
    const auto measured = [](int nLevels) {
        const std::string strMarkup = Repeat("<table><tr><td>", nLevels) + "x" + Repeat("</td></tr></table>", nLevels);
        CountingLayout layout;
        LayOut(layout, strMarkup);
        Item* pWord = FindWord(layout, "x");
        EXPECT_NE(nullptr, pWord);
        if (pWord != nullptr)
        {
            EXPECT_EQ(int(FixedRunLayout::RUN_CHAR_WIDTH), pWord->m_rcItem.right - pWord->m_rcItem.left) << nLevels;
        }
        return layout.m_nMeasured;
    };
    const int nEight = measured(8), nSixteen = measured(16);
    ASSERT_LE(nSixteen, 4 * nEight) << "eight levels cost " << nEight << " measurements, sixteen " << nSixteen;
    // Twenty-four levels (some 400 bytes) used to take minutes.
    EXPECT_LE(measured(24), 9 * nEight);

    // Narrow tables whose text wraps in the column still lay each cell out
    // a few times per level (twelve levels took a minute): tables nest no
    // deeper than MAX_TABLE_DEPTH, the deeper ones join the table around
    // them, and all of the text is laid out.
    const std::string strNarrow =
        Repeat("<table width=60><tr><td>aaa bbb ccc ddd eee ", 24) + "x" + Repeat("</td><td>q</td></tr></table>", 24);
    FixedRunLayout layout;
    layout.ParseMarkup(strNarrow.c_str());
    Item* pWord = FindWord(layout, "x");
    ASSERT_NE(nullptr, pWord);
    int nTables = 0;
    for (Item* p = pWord; p != nullptr; p = p->m_pParent)
        nTables += p->IsElement() && p->m_strText == "table" ? 1 : 0;
    ASSERT_EQ(int(CExtRichContentLayout::MAX_TABLE_DEPTH), nTables);
    DibDC dc(8, 8);
    layout.Layout(dc, RECT{0, 0, 300, 600});
    EXPECT_EQ(int(FixedRunLayout::RUN_CHAR_WIDTH), pWord->m_rcItem.right - pWord->m_rcItem.left);
}

// Tables made by style (display: table) count toward the depth of tables as
// "table" elements do: a table deeper than MAX_TABLE_DEPTH tables is laid
// out as a block, and all of its content still is.
TEST_F(RichUntrustedInput, TablesOfStyleNestNoDeeperThanTableElements)
{
    const char* pszCss = "<div style='display:table'><div style='display:table-row'><div style='display:table-cell'>";
    const char* pszCssClose = "</div></div></div>";
    for (bool bMixed : {false, true})
    {
        SCOPED_TRACE(bMixed ? "CSS tables and table elements" : "CSS tables");
        std::string strMarkup;
        for (int i = 0; i < 24; ++i)
            strMarkup += bMixed && i % 2 == 1 ? "<table><tr><td>" : pszCss;
        strMarkup += "x<br>y";
        for (int i = 24; i-- > 0;)
            strMarkup += bMixed && i % 2 == 1 ? "</td></tr></table>" : pszCssClose;
        FixedRunLayout layout;
        LayOut(layout, strMarkup);
        Item* pWord = FindWord(layout, "y");
        ASSERT_NE(nullptr, pWord);
        int nTables = 0;
        for (Item* p = pWord->m_pParent; p != nullptr; p = p->m_pParent)
        {
            const int nDisplay = p->IsElement() ? p->GetEffectiveDisplay() : 0;
            nTables += nDisplay == 7 || nDisplay == 4 ? 1 : 0;
        }
        EXPECT_EQ(int(CExtRichContentLayout::MAX_TABLE_DEPTH), nTables);
        EXPECT_EQ(int(FixedRunLayout::RUN_CHAR_WIDTH), pWord->m_rcItem.right - pWord->m_rcItem.left);
        EXPECT_GT(pWord->m_rcItem.top, FindWord(layout, "x")->m_rcItem.top) << "below the line break";
    }
}

// The boxes one layout of the mark-up lays out in a width (each pass of
// each box counted).
unsigned long BoxLayouts(const std::string& strMarkup, LONG nWidth = 800)
{
    FixedRunLayout layout;
    LayOut(layout, strMarkup, nWidth);
    return layout.m_nBoxLayouts;
}

// No-wrap inlines with a width, nested: each level laid its content out in
// both passes of its box and again in each pass of its parent, twice the
// work a level (twenty levels of 880 bytes took seconds, forty never
// ended). Each box is now laid out once per box it is given, so the work
// grows with the depth, whatever makes the inline no-wrap and sized.
TEST_F(RichUntrustedInput, NestedNoWrapItemsWithAWidthCostWorkInProportionToTheirDepth)
{
    const struct
    {
        const char* pszHead;
        const char* pszOpen;
        const char* pszClose;
    } rows[] = {
        {"", "<nobr style='width:100px'>lorem ipsum dolor ", "</nobr>"},
        {"", "<span style='white-space:nowrap;width:100px'>lorem ipsum dolor ", "</span>"},
        // The content overflows a box that scrolls: the pass for the bars.
        {"", "<nobr style='width:100px;overflow:scroll'>lorem ipsum dolor ", "</nobr>"},
        {"", "<nobr style='height:20px;overflow:scroll'>lorem ipsum dolor ", "</nobr>"},
        {"<style>nobr { width: 100px }</style>", "<nobr>lorem ipsum dolor ", "</nobr>"},
        // A paragraph's rules do not reach a no-wrap item.
        {"<style>p { width: 100px }</style>", "<nobr>lorem ipsum dolor ", "</nobr>"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pszOpen);
        const auto markup = [&](int nLevels) {
            return std::string(row.pszHead) + Repeat(row.pszOpen, nLevels) + "x" + Repeat(row.pszClose, nLevels);
        };
        const unsigned long nTen = BoxLayouts(markup(10)), nTwenty = BoxLayouts(markup(20));
        EXPECT_LE(nTwenty, 4 * 20 + 4u) << "ten levels lay out " << nTen << " boxes";
        EXPECT_LE(nTwenty - nTen, 4 * 10u) << "each level adds a few boxes at most";
    }
    // Deep enough to have never ended, and still laid out in full.
    const std::string strDeep =
        Repeat("<nobr style='width:100px'>lorem ipsum dolor ", 200) + "x" + Repeat("</nobr>", 200);
    FixedRunLayout layout;
    layout.ParseMarkup(strDeep.c_str());
    DibDC dc(8, 8);
    layout.Layout(dc, RECT{0, 0, 800, 600});
    EXPECT_LE(layout.m_nBoxLayouts, 4 * 200 + 4u);
    Item* pWord = FindWord(layout, "x");
    ASSERT_NE(nullptr, pWord);
    EXPECT_EQ(int(FixedRunLayout::RUN_CHAR_WIDTH), pWord->m_rcItem.right - pWord->m_rcItem.left);
}

// Tables with a width inside tables: each level laid its cells out at
// their column's width and again at their row's height, in both passes of
// the table's box, three and a half times the work a level (six levels
// around a list of links took seconds). A box is laid out once per width
// it is given, so the nested tables cost a small multiple of the same list
// laid out alone. (Now that each level fits its page, narrower by the
// column beside it, the list is laid out at each level's own width: the
// third shape lays out 8.8 times the list's boxes at six levels, where the
// tables wider than the page laid it out at one width for all.)
TEST_F(RichUntrustedInput, NestedTablesWithAWidthCostASmallMultipleOfTheirContent)
{
    // A line break in each item (each "br" has a pixel height, which no box
    // around it depends on).
    for (const char* pszBreak : {"", "<br>"})
    {
        SCOPED_TRACE(pszBreak);
        std::string strList = "<ul>";
        for (int i = 0; i < 60; ++i)
            strList += "<li><a href='#l" + std::to_string(i) + "'>ligação de número " + std::to_string(i) + "</a>" +
                       pszBreak + " para a página</li>";
        strList += "</ul>";
        const unsigned long nFlat = BoxLayouts(strList, 300);
        for (const char* pszOpen : {"<table width='100%'><tr><td>", "<table width='50%'><tr><td>",
                                    "<table style='width:90%'><tr><td>x</td><td>"})
        {
            SCOPED_TRACE(pszOpen);
            const int nLevels = CExtRichContentLayout::MAX_TABLE_DEPTH;
            const std::string strNested = Repeat(pszOpen, nLevels) + strList + Repeat("</td></tr></table>", nLevels);
            const unsigned long nNested = BoxLayouts(strNested, 300);
            EXPECT_LE(nNested, 10 * nFlat) << "the list alone lays out " << nFlat << " boxes";
        }
    }
}

// A border far wider than any screen: painting covers what is visible and
// stops, whatever the border's width.
TEST_F(RichUntrustedInput, HugeBorderPaintsOnlyWhatIsVisible)
{
    FixedRunLayout layout;
    layout.ParseMarkup("<div style='border: 99999999px solid rgb(255,0,0)'>x</div>");
    DibDC dc(100, 60);
    layout.Layout(dc, RECT{0, 0, 100, 60});
    layout.Paint(dc, RECT{0, 0, 100, 60}, POINT{0, 0});
    EXPECT_EQ(0xFF0000u, dc.Pixel(0, 0));
    EXPECT_EQ(0xFF0000u, dc.Pixel(50, 30));
    EXPECT_EQ(0xFF0000u, dc.Pixel(99, 59));
}

// Font sizes multiplied without bound (a relative size of +99999, then a
// negative percentage) are held to a sane maximum: painting the text takes
// neither gigabytes nor minutes.
TEST_F(RichUntrustedInput, FontSizesAreHeldToASaneRange)
{
    CExtRichContentLayout layout;
    layout.ParseMarkup("<font size=+99999><div id=big style='font-size:-100%'>x</div><span id=huge>y</span></font>");
    DibDC dc(200, 100);
    layout.Layout(dc, RECT{0, 0, 200, 100});
    layout.Paint(dc, RECT{0, 0, 200, 100}, POINT{0, 0});
    for (const char* pszId : {"big", "huge"})
    {
        Item* pItem = layout.FindById(pszId);
        ASSERT_NE(nullptr, pItem) << pszId;
        const LONG nHeight = pItem->GetStyle().m_font.m_lf.lfHeight;
        EXPECT_LE(std::abs(nHeight), 1000) << pszId;
        EXPECT_GT(std::abs(nHeight), 0) << pszId;
    }
    EXPECT_GT(std::abs(layout.FindById("huge")->GetStyle().m_font.m_lf.lfHeight), 100)
        << "still far larger than the text around it";
}

// An archive of containers nested 11,000 deep is refused with the archive's
// exception, before the recursion exhausts the stack; shallow nesting loads
// as it was stored.
TEST(RichDocObjectArchive, DeeplyNestedContainersAreRefused)
{
    const auto archive = [](int nDepth) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < nDepth; ++i)
            {
                ar.WriteClass(RUNTIME_CLASS(CExtRichDocObjectContainer));
                ar << CString("level") + CString(std::to_string(i).c_str());
                const bool bLast = i + 1 == nDepth;
                ar << DWORD(bLast ? 0 : 1);
                if (!bLast)
                    ar << DWORD(1);
            }
            ar.Close();
        }
        const ULONGLONG nLength = file.GetLength();
        BYTE* p = file.Detach();
        std::string bytes(reinterpret_cast<char*>(p), static_cast<size_t>(nLength));
        std::free(p);
        return bytes;
    };
    const auto load = [](std::string bytes, CExtRichDocObjectBase*& pObject) {
        CMemFile file(reinterpret_cast<BYTE*>(&bytes[0]), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        try
        {
            SerializeRichDocObject(ar, pObject);
        }
        catch (CArchiveException* e)
        {
            e->Delete();
            return false;
        }
        return true;
    };
    CExtRichDocObjectBase* pObject = nullptr;
    ASSERT_TRUE(load(archive(20), pObject));
    int nDepth = 0;
    for (CExtRichDocObjectBase* p = pObject; p != nullptr; ++nDepth)
    {
        POSITION pos = p->GetStartPosition();
        p = pos != nullptr ? p->GetNextObject(pos) : nullptr;
    }
    EXPECT_EQ(20, nDepth);
    delete pObject;

    pObject = nullptr;
    EXPECT_FALSE(load(archive(11000), pObject));
    EXPECT_EQ(nullptr, pObject);
}
