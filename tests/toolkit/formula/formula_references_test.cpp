// The references of a formula: the cells and ranges it reads, the spans of
// its subtrees, and the rewriting of its references when it moves.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_item.h"
#include "toolkit/formula/formula_parser.h"
#include "toolkit/formula/formula_value.h"
#include "toolkit/grid/range_set.h"

#include <memory>
#include <string>

namespace {

// Ten columns and ten rows of data past one outer column and row; the named
// range Tot holds B2:B3.
class FormulaReferencesTest : public ::testing::Test
{
protected:
    FormulaReferencesTest() : m_manager(11, 11, 1, 1)
    {
        // The rectangles here hold zero-based cell positions with right and bottom included, so
        // left 1, top 1, right 1, bottom 2 is column B, rows 2 to 3.
        CExtGridRangeSet setTotal(CRect(1, 1, 1, 2));
        m_manager.SetNamedRange("Tot", &setTotal);
    }

    // The one parser of the manager serves each call; detaching the root hands the tree to the
    // caller, so it outlives the next SetText. A failed parse is only recorded here and the test
    // runs on, hence the callers' own check of the pointer.
    std::unique_ptr<CExtFormulaItem> Parse(const char* pszFormula)
    {
        CExtFormulaParser* pParser = m_manager.GetParser();
        pParser->SetText(pszFormula);
        EXPECT_TRUE(pParser->Parse()) << pszFormula;
        return std::unique_ptr<CExtFormulaItem>(pParser->DetachRoot());
    }

    // "A1,B1:C2": the ranges of a set in its order.
    std::string Describe(const CExtGridRangeSet& setRanges)
    {
        CExtFormulaAlphabet* pAlphabet = m_manager.GetAlphabet();
        std::string strResult;
        for (INT_PTR nIndex = 0; nIndex < setRanges.GetSize(); ++nIndex)
        {
            const CRect& rc = setRanges[nIndex];
            if (!strResult.empty())
                strResult += ",";
            strResult += std::string(pAlphabet->FormatCell(rc.left, rc.top));
            // A range of one cell is written as a single name: (0,0,0,0) gives "A1", while
            // (1,1,1,2) gives "B2:B3".
            if (rc.left != rc.right || rc.top != rc.bottom)
                strResult += ":" + std::string(pAlphabet->FormatCell(rc.right, rc.bottom));
        }
        return strResult;
    }

    // Stores the text without parsing it; a test that needs the tree calls Parse on the cell
    // itself.
    CExtFormulaGridCell* FormulaCell(LONG nColumn, LONG nRow, const char* pszFormula)
    {
        CExtFormulaGridCell* pCell = m_manager.GetFormulaCell(nColumn, nRow);
        pCell->SetFormulaText(pszFormula);
        return pCell;
    }

    TestFormulaDataManager m_manager;
};

TEST_F(FormulaReferencesTest, ReferencedRanges)
{
    // Corners come out ordered, whole columns are cut to the ten data rows, and blanks intersect:
    // Tot is B2:B3, of which A1:C2 covers only B2. For "A1:C3 B2:D2 Q" the first two parts leave
    // B2:C2 before the unknown Q ends the walk.
    const struct
    {
        const char* pszFormula;
        const char* pszRanges;
    } cases[] = {
        {"=A1+SUM(B1:C2)", "A1,B1:C2"},
        {"=PI()", ""},
        {"=TRUE", ""},
        {"=A1+B1:C2", ""}, // (A1+B1):C2, whose left side is no cell
        {"=Tot*2", "B2:B3"},
        {"=C3:A1", "A1:C3"},
        {"=SUM(A:A)", "A1:A10"},
        {"=SUM(Tot A1:C2)", "B2"},
        // An intersection stops at its first bad part, keeping what it had.
        {"=SUM(A1:C3 B2:D2 Q)", "B2:C2"},
        {"=SUM(Q A1:C3)", ""},
        {"=A1&\"B2\"&tot", "A1"}, // a string is no reference; names are exact
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CExtFormulaItem> pRoot = Parse(c.pszFormula);
        ASSERT_TRUE(pRoot);
        CExtFormulaCellMap context;
        CExtGridRangeSet setRanges;
        pRoot->CollectReferencedRanges(context, &m_manager, setRanges);
        EXPECT_EQ(Describe(setRanges), c.pszRanges) << c.pszFormula;
    }
}

TEST_F(FormulaReferencesTest, SubtreeSpan)
{
    // =(A1+B22)*C3: the product's own span is its operator; its subtree
    // runs from the first reference to the last.
    std::unique_ptr<CExtFormulaItem> pRoot = Parse("=(A1+B22)*C3");
    ASSERT_TRUE(pRoot);
    CExtFormulaItem* pProduct = pRoot.get();
    // The product need not be the root, so first children are followed down to it; running out of
    // them leaves null, which the assertion below reports.
    while (pProduct != nullptr && pProduct->m_nKind != CExtFormulaItem::KIND_MULTIPLY)
        pProduct = pProduct->GetChild(0);
    ASSERT_NE(pProduct, nullptr);
    LONG nBegin = -1, nEnd = -1;
    pProduct->GetSubtreeSpan(nBegin, nEnd);
    // Offsets count from the "=" at 0 and the end is exclusive: A1 starts at 2, after the
    // parenthesis, and C3 takes 10 and 11, so the end is 12.
    EXPECT_EQ(nBegin, 2);
    EXPECT_EQ(nEnd, 12);
    CExtFormulaItem* pLeaf = pProduct->GetChild(1);
    pLeaf->GetSubtreeSpan(nBegin, nEnd);
    EXPECT_EQ(nBegin, pLeaf->m_nBegin);
    EXPECT_EQ(nEnd, pLeaf->m_nEnd);
}

TEST_F(FormulaReferencesTest, ShiftFormula)
{
    // With a filter only references inside it move: "=A1+B2" by (1, 1) becomes "=B2+B2", as A1
    // moves and B2 stays.
    CExtGridRangeSet setOnlyA1(CRect(0, 0, 0, 0));
    // Whole columns and rows and named ranges stay as they are. A moved reference is written anew,
    // in capitals and without its "$", while the blanks around it survive. One pushed before
    // column A or row 1 becomes #REF!, as B2 does when moved up by two.
    const struct
    {
        const char* pszFormula;
        LONG nColumnOffset, nRowOffset;
        const CExtGridRangeSet* pFilter;
        const char* pszShifted;
    } cases[] = {
        {"=A1+B2", 1, 1, nullptr, "=B2+C3"},
        {"=A1+B2", 1, 1, &setOnlyA1, "=B2+B2"},
        {"=SUM(A1:A3)", 0, 2, nullptr, "=SUM(A3:A5)"},
        {"=SUM(A:A)", 1, 2, nullptr, "=SUM(A:A)"},
        {"=SUM(3:5)", 1, 2, nullptr, "=SUM(3:5)"},
        {"=$A1", 1, 0, nullptr, "=B1"},
        {"=Tot+A1*2", 0, 1, nullptr, "=Tot+A2*2"},
        {"  =a1 + b1", 0, 3, nullptr, "  =A4 + B4"},
        {"=A1+B2", -1, 0, nullptr, "=#REF!+A2"},
        {"=B2", 0, -2, nullptr, "=#REF!"},
        {"=A1", 0, 0, nullptr, "=A1"},
    };
    for (const auto& c : cases)
    {
        CExtFormulaGridCell* pCell = FormulaCell(0, 9, c.pszFormula);
        EXPECT_TRUE(pCell->ShiftFormula(&m_manager, c.nColumnOffset, c.nRowOffset, c.pFilter)) << c.pszFormula;
        EXPECT_EQ(std::string(pCell->GetFormulaText()), c.pszShifted) << c.pszFormula;
        EXPECT_EQ(pCell->GetParsedFormula(), nullptr) << "the tree is dropped: " << c.pszFormula;
    }

    // A broken reference no longer parses: the cell shows error 1.
    CExtFormulaGridCell* pBroken = FormulaCell(0, 9, "=A1+1");
    // Breaking a reference still counts as a successful shift; the text is now "=#REF!+1", and the
    // failure appears only when ComputeValue parses it.
    ASSERT_TRUE(pBroken->ShiftFormula(&m_manager, -1, 0, nullptr));
    CExtFormulaValue value;
    EXPECT_FALSE(pBroken->ComputeValue(0, 9, value, &m_manager));
    EXPECT_EQ(pBroken->GetErrorCode(), FORMULA_ERROR_SYNTAX);

    CExtFormulaGridCell* pPlain = FormulaCell(1, 9, "");
    // Zero offsets succeed even without a formula, whereas a real move needs one that parses.
    EXPECT_TRUE(pPlain->ShiftFormula(&m_manager, 0, 0, nullptr)) << "zero offsets";
    EXPECT_FALSE(pPlain->ShiftFormula(&m_manager, 1, 0, nullptr)) << "no formula";
    CExtFormulaGridCell* pBad = FormulaCell(2, 9, "=1+");
    EXPECT_FALSE(pBad->ShiftFormula(&m_manager, 1, 0, nullptr));
    // A refused shift leaves the text untouched.
    EXPECT_EQ(std::string(pBad->GetFormulaText()), "=1+");
}

TEST_F(FormulaReferencesTest, CellReferencedRanges)
{
    CExtFormulaGridCell* pCell = FormulaCell(3, 3, "=A1+Tot");
    // The set starts with F6:G7 in it, so the empty result below also shows that the call discards
    // what the set held.
    CExtGridRangeSet setRanges(CRect(5, 5, 6, 6));
    pCell->GetReferencedRanges(&m_manager, setRanges);
    EXPECT_EQ(Describe(setRanges), "") << "a formula never parsed references nothing";
    // The ranges are read from the parsed tree, so Parse has to come first; the same call then
    // gives A1 and the cells of Tot.
    ASSERT_TRUE(pCell->Parse(&m_manager));
    pCell->GetReferencedRanges(&m_manager, setRanges);
    EXPECT_EQ(Describe(setRanges), "A1,B2:B3");
}

} // namespace
