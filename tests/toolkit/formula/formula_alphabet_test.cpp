// The cell-reference alphabet: column letters in base 26 with A as 0, cells,
// ranges, the whole-column and whole-row forms read through a data manager,
// and the transposed orientation.
#include <gtest/gtest.h>

#include "tests/toolkit/formula/test_data_manager.h"
#include "toolkit/formula/formula_alphabet.h"
#include "toolkit/formula/formula_parser.h"

#include <string>

namespace {

// Overriding this one query is the whole difference: the inherited parsing and formatting must ask
// IsTransposed() and swap the axes themselves, which TransposedForms checks.
class TransposedAlphabet : public CExtFormulaAlphabet
{
public:
    bool IsTransposed() const override { return true; }
};

// Reads one text as a cell and returns what ParseCell stored. The point starts as (0, 0), so the
// (-1, -1) expected for a refused text has to be written by ParseCell itself.
CPoint ParseCellText(const CExtFormulaAlphabet& alphabet, LPCSTR pszText)
{
    CPoint ptCell(0, 0);
    LPCSTR pszCursor = pszText;
    alphabet.ParseCell(ptCell, pszCursor);
    return ptCell;
}

TEST(FormulaAlphabet, Defaults)
{
    CExtFormulaAlphabet alphabet;
    EXPECT_EQ(26, alphabet.GetLetterCount());
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ", alphabet.GetLetters());
    EXPECT_EQ(4, alphabet.GetMaxColumnLetters());
    // 26 to the 6th power minus 1, the index of ZZZZZZ. This bounds the index, not the typed text:
    // a cell takes at most four letters.
    EXPECT_EQ(308915775, alphabet.GetMaxColumn());
    EXPECT_EQ(1073741822, alphabet.GetMaxRow());
    EXPECT_EQ(CPoint(308915775, 1073741822), alphabet.GetMaxCell());
    // Transposed, the same two limits trade places: x carries the row limit and y the column
    // limit.
    EXPECT_EQ(CPoint(1073741822, 308915775), TransposedAlphabet().GetMaxCell());
    EXPECT_FALSE(alphabet.IsTransposed());
    EXPECT_TRUE(alphabet.IsAbsoluteMark('$'));
    EXPECT_FALSE(alphabet.IsAbsoluteMark('#'));
    EXPECT_EQ(0, alphabet.LetterIndex('A'));
    EXPECT_EQ(0, alphabet.LetterIndex('a'));
    EXPECT_EQ(25, alphabet.LetterIndex('z'));
    // '@' and '[' are the ASCII neighbours of 'A' and 'Z', so these two checks pin both ends of
    // the letter range.
    EXPECT_EQ(-1, alphabet.LetterIndex('@'));
    EXPECT_EQ(-1, alphabet.LetterIndex('['));
    EXPECT_EQ(-1, alphabet.LetterIndex('1'));
    EXPECT_TRUE(alphabet.IsLetter('q'));
    EXPECT_FALSE(alphabet.IsLetter('_'));
    char chr = 'b';
    // The result says whether the character was changed, not whether it is a letter: 'b' becomes
    // 'B' and gives true, then the same 'B' gives false, as does the digit.
    EXPECT_TRUE(alphabet.MakeUpperChar(chr));
    EXPECT_EQ('B', chr);
    EXPECT_FALSE(alphabet.MakeUpperChar(chr));
    chr = '1';
    EXPECT_FALSE(alphabet.MakeUpperChar(chr));
    for (char space : {' ', '\t', '\r', '\n'})
        EXPECT_TRUE(alphabet.IsSpace(space)) << int(space);
    // The set is narrower than the C isspace, which also takes the vertical tab.
    EXPECT_FALSE(alphabet.IsSpace('\v'));
}

// Text to cell and back. Kept as they are: A is the digit 0, so AB reads as
// B and Z is followed by BA; one '$' may stand before the letters (alone it
// is column A), none before the digits.
TEST(FormulaAlphabet, CellsReadAndWritten)
{
    // Rows are written from 1 and stored from 0, so B10 is (1, 9). Letters are plain base 26
    // digits: BB is 1 * 26 + 1 = 27 and BAA is 1 * 676 = 676. A leading A adds nothing, so AB1 is
    // stored as (1, 0) and written back as B1; reading and writing need not give the same text.
    const struct
    {
        const char* pszText;
        CPoint ptCell;          // (-1, -1): not a cell
        const char* pszWritten; // FormatCell of the cell
    } cases[] = {
        {"A1", CPoint(0, 0), "A1"},
        {"b10", CPoint(1, 9), "B10"},
        {"BB10", CPoint(27, 9), "BB10"},
        {"Z1", CPoint(25, 0), "Z1"},
        {"BA1", CPoint(26, 0), "BA1"},
        {"ZZ3", CPoint(675, 2), "ZZ3"},
        {"BAA1", CPoint(676, 0), "BAA1"},
        {"AB1", CPoint(1, 0), "B1"},
        {"AA1", CPoint(0, 0), "A1"},
        {"ZZZZ1", CPoint(456975, 0), "ZZZZ1"}, // 26 to the 4th power minus 1
        {"ZZZZZ1", CPoint(-1, -1), nullptr},
        {"A1073741822", CPoint(0, 1073741821), "A1073741822"},
        {"A1073741823", CPoint(-1, -1), nullptr},
        {"A99999999999", CPoint(-1, -1), nullptr},
        {"A0", CPoint(-1, -1), nullptr},
        {"A", CPoint(-1, -1), nullptr},
        {"1", CPoint(-1, -1), nullptr},
        {"$B$2", CPoint(-1, -1), nullptr},
        {"$A1", CPoint(0, 0), "A1"},
        {"$1", CPoint(0, 0), "A1"},
        {"A1 ", CPoint(-1, -1), nullptr},
        {"  C3", CPoint(2, 2), "C3"},
        {"A-1", CPoint(-1, -1), nullptr},
        {"", CPoint(-1, -1), nullptr},
    };
    CExtFormulaAlphabet alphabet;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.ptCell, ParseCellText(alphabet, c.pszText)) << c.pszText;
        // Refused texts have no written form, so FormatCell is called only for real cells.
        if (c.pszWritten != nullptr)
        {
            EXPECT_EQ(std::string(c.pszWritten), std::string(alphabet.FormatCell(c.ptCell.x, c.ptCell.y))) << c.pszText;
        }
    }
    // Starting from (5, 5) shows that a null text still sets the output to (-1, -1) instead of
    // leaving it alone.
    CPoint ptCell(5, 5);
    LPCSTR pszNull = nullptr;
    alphabet.ParseCell(ptCell, pszNull);
    EXPECT_EQ(CPoint(-1, -1), ptCell);
}

// Letters and digits alone: at most four letters before another character,
// five at the end of the text; the row digits run to the end.
TEST(FormulaAlphabet, ColumnsAndRowsAlone)
{
    CExtFormulaAlphabet alphabet;
    // The cursor stops at the first character not taken: "$ZZZZ1" stops at 5, past the mark and
    // four letters, and "$$" stops at 1 because only one mark is read.
    const struct
    {
        const char* pszText;
        int nColumn;
        int nStop; // where the cursor stays on success
    } columns[] = {
        {"ZZZZZ", 11881375, 5}, // 26 to the 5th power minus 1
        {"ZZZZZZ", -1, 0},      {"ZZZZ1", 456975, 4}, {"ZZZZZ1", -1, 0}, {"$ZZZZ1", 456975, 5}, {"$", 0, 1},
        {"$$", 0, 1},           {"C:", 2, 1},         {"1", -1, 0},      {"", -1, 0},
    };
    for (const auto& c : columns)
    {
        LPCSTR pszCursor = c.pszText;
        EXPECT_EQ(c.nColumn, alphabet.ParseColumn(pszCursor)) << c.pszText;
        // The stop is compared only on success; the 0 given with a refused text is a filler.
        if (c.nColumn >= 0)
        {
            EXPECT_EQ(c.nStop, pszCursor - c.pszText) << c.pszText;
        }
    }
    // Leading zeros are allowed, so 007 is row 7 with index 6, but row 0 does not exist and a
    // trailing letter refuses the whole text.
    const struct
    {
        const char* pszText;
        int nRow;
    } rows[] = {{"1", 0}, {"0", -1}, {"007", 6}, {"1073741822", 1073741821}, {"1073741823", -1}, {"12a", -1}, {"", -1}};
    for (const auto& r : rows)
    {
        LPCSTR pszCursor = r.pszText;
        EXPECT_EQ(r.nRow, alphabet.ParseRow(pszCursor)) << r.pszText;
    }
}

TEST(FormulaAlphabet, ColumnLetters)
{
    CExtFormulaAlphabet alphabet;
    // Indexes outside 0 to 308915775 give an empty text, tried here with -1 and with one past the
    // limit. Writing goes up to six letters, more than ParseColumn reads back.
    const struct
    {
        int nIndex;
        const char* pszLetters;
    } cases[] = {{0, "A"},       {25, "Z"},        {26, "BA"},
                 {27, "BB"},     {675, "ZZ"},      {676, "BAA"},
                 {-1, ""},       {456975, "ZZZZ"}, {308915775, "ZZZZZZ"},
                 {308915776, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.pszLetters), std::string(alphabet.FormatColumn(c.nIndex))) << c.nIndex;
}

// One pair of texts with the expected result. The rectangle holds two inclusive corners, left and
// top from the first text, right and bottom from the second; the flags tell which text is refused.
struct RangeCase
{
    const char* pszFirst;
    const char* pszSecond;
    CRect rcRange;
    bool bFirstBad, bSecondBad;
};

void CheckRanges(const CExtFormulaAlphabet& alphabet, CExtFormulaDataManager* pManager, const RangeCase* pCases,
                 size_t nCases)
{
    for (size_t i = 0; i < nCases; ++i)
    {
        const RangeCase& c = pCases[i];
        LPCSTR pszFirst = c.pszFirst, pszSecond = c.pszSecond;
        // The rectangle starts with a value no case expects and each flag with the opposite of its
        // expected value, so an output that ParseRange fails to write shows up as a mismatch.
        CRect rcRange(7, 7, 7, 7);
        bool bFirstBad = !c.bFirstBad, bSecondBad = !c.bSecondBad;
        alphabet.ParseRange(rcRange, pszFirst, pszSecond, &bFirstBad, &bSecondBad, pManager);
        // A std::string cannot be built from a null pointer, so null texts are named in the
        // message instead.
        const std::string strCase =
            std::string(c.pszFirst ? c.pszFirst : "(null)") + ":" + (c.pszSecond ? c.pszSecond : "(null)");
        EXPECT_EQ(c.rcRange, rcRange) << strCase;
        EXPECT_EQ(c.bFirstBad, bFirstBad) << strCase;
        EXPECT_EQ(c.bSecondBad, bSecondBad) << strCase;
    }
}

// The result of a refused range: all four sides are -1, even when one of the two texts was good.
const CRect g_rcNone(-1, -1, -1, -1);

// As written, never normalized; the line forms only with a data manager,
// whose provider has 1 outer column of 11 and 1 outer row of 101: the data
// area is 10 columns by 100 rows.
TEST(FormulaAlphabet, RangesAndLineForms)
{
    CExtFormulaAlphabet alphabet;
    // In B:D only the first text is flagged, though D is no cell either; null with an empty text
    // flags both.
    const RangeCase withoutManager[] = {
        {"A1", "B2", CRect(0, 0, 1, 1), false, false},
        {"B2", "A1", CRect(1, 1, 0, 0), false, false},
        {"A1", "X", g_rcNone, false, true},
        {"B", "D", g_rcNone, true, false},
        {"3", "5", g_rcNone, true, false},
        {"", "A1", g_rcNone, true, false},
        {"A1", nullptr, g_rcNone, false, true},
        {nullptr, "", g_rcNone, true, true},
    };
    CheckRanges(alphabet, nullptr, withoutManager, sizeof(withoutManager) / sizeof(withoutManager[0]));

    TestFormulaDataManager manager(11, 101, 1, 1);
    // The first text picks the form and the second must follow it, so B with 5 or A1 with B blames
    // the second. B:D spans rows 0 to 99, and 3:5 becomes rows 2 to 4 across columns 0 to 9.
    const RangeCase withManager[] = {
        {"B", "D", CRect(1, 0, 3, 99), false, false},
        {"D", "B", CRect(3, 0, 1, 99), false, false},
        {" $B", "D", CRect(1, 0, 3, 99), false, false},
        {"3", "5", CRect(0, 2, 9, 4), false, false},
        {"B", "5", g_rcNone, false, true},
        {"3", "D", g_rcNone, false, true},
        {"B2X", "D", g_rcNone, true, false}, // letters followed by more are no column
        {"0", "5", g_rcNone, true, false},
        {"A1", "B2", CRect(0, 0, 1, 1), false, false},
        {"A1", "B", g_rcNone, false, true},
    };
    CheckRanges(alphabet, &manager, withManager, sizeof(withManager) / sizeof(withManager[0]));

    // A line form is written only when the range covers the full data area in that direction:
    // columns 0 to 9 give 3:5, but 0 to 8 give A3:I5. The whole area fits both forms and is
    // written as rows, 1:100. Without a manager the extent is unknown, so the same 3:5 rectangle
    // becomes A3:J5.
    const struct
    {
        CRect rcRange;
        bool bManager;
        const char* pszText;
    } formats[] = {
        {CRect(0, 2, 9, 4), true, "3:5"},    {CRect(1, 0, 3, 99), true, "B:D"},   {CRect(0, 0, 0, 0), true, "A1:A1"},
        {CRect(0, 0, 9, 99), true, "1:100"}, {CRect(0, 2, 8, 4), true, "A3:I5"},  {CRect(1, 0, 3, 98), true, "B1:D99"},
        {CRect(0, 2, 9, 4), false, "A3:J5"}, {CRect(1, 1, 0, 0), false, "B2:A1"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(std::string(f.pszText), std::string(alphabet.FormatRange(f.rcRange, f.bManager ? &manager : nullptr)))
            << f.pszText;
}

// Transposed, the letters name the row and the digits the column.
TEST(FormulaAlphabet, TransposedForms)
{
    TransposedAlphabet alphabet;
    // B is index 1 and now goes to y, while 10 is index 9 and goes to x. FormatCell still takes x
    // before y.
    EXPECT_EQ(CPoint(9, 1), ParseCellText(alphabet, "B10"));
    EXPECT_EQ(std::string("B10"), std::string(alphabet.FormatCell(9, 1)));
    TestFormulaDataManager manager(11, 101, 1, 1);
    // B:D now means rows 1 to 3 across the 10 columns, and 3:5 means columns 2 to 4 down the 100
    // rows. B10:C1 keeps its corners as written, so left 9 is greater than right 0.
    const RangeCase ranges[] = {
        {"B", "D", CRect(0, 1, 9, 3), false, false},
        {"3", "5", CRect(2, 0, 4, 99), false, false},
        {"B10", "C1", CRect(9, 1, 0, 2), false, false},
    };
    CheckRanges(alphabet, &manager, ranges, sizeof(ranges) / sizeof(ranges[0]));
    EXPECT_EQ(std::string("B:D"), std::string(alphabet.FormatRange(CRect(0, 1, 9, 3), &manager)));
    EXPECT_EQ(std::string("3:5"), std::string(alphabet.FormatRange(CRect(2, 0, 4, 99), &manager)));
    EXPECT_EQ(std::string("B10:C1"), std::string(alphabet.FormatRange(CRect(9, 1, 0, 2), &manager)));
}

// The manager makes its alphabet and parser on their first request and keeps
// them.
TEST(FormulaAlphabet, DataManagerMakesAlphabetAndParserOnce)
{
    TestFormulaDataManager manager(3, 3, 1, 1);
    CExtFormulaAlphabet* pAlphabet = manager.GetAlphabet();
    // Stops the test on null; otherwise two null results would pass the comparison below as the
    // same object.
    ASSERT_NE(nullptr, pAlphabet);
    EXPECT_EQ(pAlphabet, manager.GetAlphabet());
    CExtFormulaParser* pParser = manager.GetParser();
    ASSERT_NE(nullptr, pParser);
    EXPECT_EQ(pParser, manager.GetParser());
    // Compared by address: the manager hands out its own provider member, not a copy.
    EXPECT_EQ(manager.GetDataProvider(), &manager.m_provider);
}

} // namespace
