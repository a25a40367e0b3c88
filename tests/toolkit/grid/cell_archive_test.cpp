// The cells' archive records: golden bytes of the string cell, long
// strings, repeated class records, the sort order and the colour block;
// every class of the text, variant and yes/no cells and both layer chains stored,
// loaded, compared and stored again; truncated records.
#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_file.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_hyperlink.h"
#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_picture.h"
#include "toolkit/grid/cells/grid_cell_progress.h"
#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/data_provider_memory.h"
#include "toolkit/grid/sort_order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CBytes = std::vector<BYTE>;

using test_support::StoredBytes;

// Loads from the bytes; answers the bytes left unread.
size_t LoadBytes(CBytes bytes, const std::function<void(CArchive&)>& fnLoad)
{
    // An empty vector may answer a null data(). The reserve gives it a block, so that the
    // zero-length case of the truncation loop still hands CMemFile a real pointer.
    if (bytes.empty())
        bytes.reserve(1);
    // The file works directly on the vector's block and copies nothing. The parameter is declared
    // before it and so outlives both the file and the archive.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    // The count starts after fnLoad returns. A test that expects 0 here proves the load consumed
    // its record to the last byte; a field skipped or read too short would leave a rest.
    size_t nLeft = 0;
    {
        // The archive has its own block, because it must be closed and gone before the file below
        // it is detached.
        CArchive ar(&file, CArchive::load);
        fnLoad(ar);
        BYTE buffer[64];
        UINT nRead = 0;
        // CArchive::Read answers a short count at the end of the file instead of throwing, so the
        // loop ends on the first 0. A rest of 100 bytes is counted as 64, then 36.
        while ((nRead = ar.Read(buffer, sizeof(buffer))) != 0)
            nLeft += nRead;
        ar.Close();
    }
    // Detach takes the buffer back from the file; the vector stays the owner that frees it.
    file.Detach();
    return nLeft;
}

// The cause of the archive exception fnLoad raises; -1 for none.
int ArchiveFailure(const CBytes& bytes, const std::function<void(CArchive&)>& fnLoad)
{
    // -1 stands for a load that did not throw, so a test expecting a cause fails on a load that
    // quietly succeeds. The causes of CArchiveException start at 0 (none), so -1 cannot be
    // mistaken for one of them.
    int nCause = -1;
    try
    {
        // The count of unread bytes is dropped: on the failing path there is no return value, and
        // the callers look at the cause alone.
        LoadBytes(bytes, fnLoad);
    }
    catch (CArchiveException* pException)
    {
        // MFC throws a pointer, and the catcher has to release it with Delete. The cause is copied
        // out first because the object is gone afterwards. Exceptions of other types pass through
        // and fail the test.
        nCause = pException->m_cause;
        pException->Delete();
    }
    return nCause;
}

// Takes a braced list, so the expected records below can be written out byte by byte in stored
// order.
void Append(CBytes& bytes, std::initializer_list<BYTE> more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Low byte first, as CArchive writes a DWORD on Windows: 0x12345678 becomes 78 56 34 12. The BYTE
// casts cut off the higher bits.
void AppendDword(CBytes& bytes, DWORD dw)
{
    Append(bytes, {BYTE(dw), BYTE(dw >> 8), BYTE(dw >> 16), BYTE(dw >> 24)});
}

// The value chain of a cell at its defaults but the extended style word,
// with a colour block of the given pairs.
CBytes ValueChainRecord(DWORD dwStyleEx, const std::vector<std::pair<DWORD, DWORD>>& colours)
{
    // Built by hand and not by storing a cell, so that a change of the stored layout shows up as a
    // difference. With ten colour pairs the record is 20 + 1 + 4 + 80 + 27 = 132 bytes long.
    CBytes bytes;
    // The root cell's five DWORDs: the style word, the extended style word, two items at -1 and
    // the user data at 0. They take bytes 0 to 19; the tests that patch the style word or the tip
    // text count on these offsets.
    for (DWORD dw : {DWORD(0x40000000), dwStyleEx, DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFF), DWORD(0)})
        AppendDword(bytes, dw);
    // An empty string is a single length byte of 0. It sits at offset 20, where the UTF-16 test
    // swaps in a longer form.
    Append(bytes, {0}); // no tip
    // The number of pairs is stored ahead of them, which lets a record carry more or fewer than
    // the ten a cell holds.
    AppendDword(bytes, static_cast<DWORD>(colours.size()));
    for (const auto& pair : colours)
    {
        // The text colour comes first and the background second; the colour block test gives the
        // two different values and would catch a swap.
        AppendDword(bytes, pair.first);
        AppendDword(bytes, pair.second);
    }
    Append(bytes, {1, 1, 1});
    // Five 16-bit items at -1, two bytes apiece.
    for (int i = 0; i < 5; ++i)
        Append(bytes, {0xFF, 0xFF});
    Append(bytes, {1});
    AppendDword(bytes, 1);
    AppendDword(bytes, 1);
    AppendDword(bytes, 0xFFFFFFFF); // no text limit
    Append(bytes, {0});             // no cursor
    return bytes;
}

// Ten pairs of -1, the block of a cell without own colours. Unset colours are written out as well,
// so a default record still has the full 80 bytes.
const std::vector<std::pair<DWORD, DWORD>> g_noColours(10, {0xFFFFFFFF, 0xFFFFFFFF});

TEST(GridCellArchive, GoldenBytes)
{
    // The string cell "abc": the value chain, then the text.
    CExtGridCellString cell;
    // The other items stay at their defaults, so the expected record is the plain chain followed
    // by the length byte 3 and the characters.
    cell.SetText("abc");
    CBytes expected = ValueChainRecord(0, g_noColours);
    Append(expected, {3, 'a', 'b', 'c'});
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { cell.Serialize(ar); }));

    // A 300-character string: 0xFF, the WORD 300, the characters.
    cell.SetText(std::string(300, 'x').c_str());
    // One length byte cannot express 300, so CArchive writes the escape 0xFF and a WORD: 300 is
    // 0x012C, stored as 2C 01. The characters follow without a terminator.
    expected = ValueChainRecord(0, g_noColours);
    Append(expected, {0xFF, 0x2C, 0x01});
    expected.insert(expected.end(), 300, BYTE('x'));
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { cell.Serialize(ar); }));

    // Two cells of one class: one class record, then the repeat 0x8000 | 1.
    CExtGridCellString second;
    second.SetText("abc");
    // Both stores go through one archive on purpose: the class table that turns the second class
    // record into a short reference lives in the archive and is lost with it.
    const CBytes bytes = StoredBytes([&](CArchive& ar) {
        EXPECT_TRUE(StoreGridCellToArchive(second, ar));
        EXPECT_TRUE(StoreGridCellToArchive(second, ar));
    });
    CBytes record = ValueChainRecord(0, g_noColours);
    Append(record, {3, 'a', 'b', 'c'});
    expected.clear();
    // The MFC class record: the new-class tag 0xFFFF, the schema number 1 and the name's length 18
    // as WORDs, then the name without a terminator. Renaming the class or changing its schema
    // would therefore change stored data.
    Append(expected, {0xFF, 0xFF, 0x01, 0x00, 18, 0x00});
    for (char ch : std::string("CExtGridCellString"))
        expected.push_back(BYTE(ch));
    expected.insert(expected.end(), record.begin(), record.end());
    // The WORD 0x8001, low byte first: the class bit 0x8000 with index 1, the first entry of the
    // archive's table. The cell's own bytes follow in full again, because the class is shortened
    // but not the content.
    Append(expected, {0x01, 0x80});
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(expected, bytes);

    // The tree node's base: the root's record and the five extents, the
    // current one first.
    CExtGCE<CExtGridCell> node;
    // Clears the undefined flag, which a fresh cell carries; without this the second DWORD of the
    // expected record would not be 0.
    node.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    node.SetUserData(-2);
    // The second argument selects the extent: 0 the current one, -1 the lower and 1 the upper. The
    // three values differ, so the golden bytes 50, 10, 90 pin down the stored order and not just
    // the presence of the fields.
    node.SetExtent(50, 0);
    node.SetExtent(10, -1);
    node.SetExtent(90, 1);
    node.SetExtraSpace(3, true);
    node.SetExtraSpace(4, false);
    expected.clear();
    // The user data -2 appears as 0xFFFFFFFE in the fifth DWORD. The five extents follow directly,
    // since this cell has the root's record without the value layers in between.
    for (DWORD dw : {DWORD(0x40000000), DWORD(0), DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFE), DWORD(50),
                     DWORD(10), DWORD(90), DWORD(3), DWORD(4)})
        AppendDword(expected, dw);
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { node.Serialize(ar); }));
    CExtGCE<CExtGridCell> nodeLoaded;
    // Loading the handwritten bytes, not the stored ones, checks the reading side independently of
    // the writing side.
    EXPECT_EQ(0u, LoadBytes(expected, [&](CArchive& ar) { nodeLoaded.Serialize(ar); }));
    INT nExtent = 0;
    EXPECT_TRUE(nodeLoaded.GetExtent(nExtent, -1));
    EXPECT_EQ(10, nExtent);
    EXPECT_TRUE(nodeLoaded.GetExtraSpace(nExtent, false));
    EXPECT_EQ(4, nExtent);
    EXPECT_EQ(-2, nodeLoaded.GetUserData());

    // The sort order (column 2 descending, column 0 ascending).
    CExtGridDataSortOrder order;
    // Expected below: the count 2 as a DWORD, then five bytes per column, its number as a DWORD
    // and one byte that is 1 for ascending. That makes 4 + 2 * 5 = 14 bytes, with the columns in
    // the order they were added.
    order.Add(2, false);
    order.Add(0, true);
    EXPECT_EQ((CBytes{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
              StoredBytes([&](CArchive& ar) { order.Serialize(ar); }));
}

// The yes/no cells at their defaults, checked: their style word, the
// string record's empty text, then their own items.
TEST(GridCellArchive, GoldenBytesOfTheYesNoCells)
{
    // The style word is the first DWORD of the chain, so its four bytes are overwritten in place,
    // low byte first: 0xC0090000 becomes 00 00 09 C0. The rest of the chain stays at the defaults.
    const auto fnChain = [](DWORD dwStyle) {
        CBytes bytes = ValueChainRecord(0, g_noColours);
        for (int i = 0; i < 4; ++i)
            bytes[size_t(i)] = BYTE(dwStyle >> (8 * i));
        return bytes;
    };
    CExtGridCellCheckBox box;
    box.SetCheck(1);
    // The checked state has no byte of its own after the chain: what follows is the text, the
    // options and the three state texts. It travels in the style word, so changing the value of a
    // style bit would change the meaning of stored cells.
    CBytes expected = fnChain(0xC0090000);
    Append(expected, {0, 0}); // empty text, no options
    Append(expected, {4, 'T', 'r', 'u', 'e', 5, 'F', 'a', 'l', 's', 'e'});
    // The third state's text is stored even though the box is not in three-state mode.
    Append(expected, {13, 'I', 'n', 'd', 'e', 't', 'e', 'r', 'm', 'i', 'n', 'a', 't', 'e'});
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { box.Serialize(ar); }));

    CExtGridCellRadioButton radio;
    // The text is set to empty explicitly, so the record ends in the single length byte 0 whatever
    // text the constructor gives.
    radio.SetText("");
    expected = fnChain(0xC0020000);
    Append(expected, {0});
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { radio.Serialize(ar); }));

    CExtGridCellBool boolean;
    boolean.SetValue(true);
    // No empty text stands between the chain and the state texts here, unlike in the check box's
    // record: the two value texts come straight after the chain, the one for true first.
    expected = fnChain(0x42080000);
    Append(expected, {4, 'T', 'r', 'u', 'e', 5, 'F', 'a', 'l', 's', 'e'});
    EXPECT_EQ(expected, StoredBytes([&](CArchive& ar) { boolean.Serialize(ar); }));
}

TEST(GridCellArchive, ColourBlocksAndUtf16Strings)
{
    // Twelve pairs: the first ten load, two are read and dropped; three
    // pairs leave the rest at -1.
    for (DWORD nPairs : {12u, 3u})
    {
        // Names the number of pairs in a failure message, since both passes run the same checks.
        SCOPED_TRACE(nPairs);
        std::vector<std::pair<DWORD, DWORD>> colours;
        for (DWORD n = 0; n < nPairs; ++n)
            colours.push_back({RGB(n, 1, 2), RGB(n, 3, 4)});
        // The ten slots are filled with other colours first. With three pairs loaded, slots 3 to 9
        // must come back as -1; on an untouched cell a load that skipped them would pass
        // unnoticed.
        CExtGridCellEx cell;
        for (INT n = 0; n < 10; ++n)
        {
            cell.SetTextColorAt(n, RGB(9, 9, 9));
            cell.SetBackColorAt(n, RGB(8, 8, 8));
        }
        // The 0 matters most with twelve pairs: the two surplus ones have to be read off the
        // archive, or the 16 bytes left over would be taken for the fields that follow.
        EXPECT_EQ(0u, LoadBytes(ValueChainRecord(0, colours), [&](CArchive& ar) { cell.Serialize(ar); }));
        for (INT n = 0; n < 10; ++n)
        {
            // For n = 4 the expected colour is RGB(4, 1, 2) with twelve pairs and -1 with three.
            EXPECT_EQ(DWORD(n) < nPairs ? RGB(n, 1, 2) : COLORREF(-1), cell.GetTextColorAt(n)) << n;
            EXPECT_EQ(DWORD(n) < nPairs ? RGB(n, 3, 4) : COLORREF(-1), cell.GetBackColorAt(n)) << n;
        }
    }
    // A tip text in the UTF-16 form reads back in the ANSI code page.
    CBytes bytes = ValueChainRecord(0x80, g_noColours);
    // Five DWORDs precede the tip text, 5 * 4 = 20. The one byte there is the empty tip's length;
    // it is removed and the long form put in its place, which moves the rest of the record back by
    // seven bytes.
    const size_t nTipAt = 20;
    bytes.erase(bytes.begin() + nTipAt);
    // MFC's mark for a wide string: 0xFF, then the WORD 0xFFFE, then the length 2 counted in
    // characters and not in bytes, then two UTF-16 units, low byte first.
    const CBytes tip = {0xFF, 0xFE, 0xFF, 2, 'h', 0, 0xE9, 0};
    bytes.insert(bytes.begin() + nTipAt, tip.begin(), tip.end());
    CExtGridCellEx cell;
    EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { cell.Serialize(ar); }));
    // The expected text is converted at run time, because the byte for the accented letter depends
    // on the machine's ANSI code page. Two bytes and the terminator are enough as long as that
    // page uses one byte per character.
    char szExpected[3] = {};
    const wchar_t szWide[] = L"h\u00E9";
    ::WideCharToMultiByte(CP_ACP, 0, szWide, 2, szExpected, 2, nullptr, nullptr);
    EXPECT_STREQ(szExpected, cell.GetCustomTipText());
}

// A cell of every class with state in every layer, and whether it needs
// the provider for its text (the compact text cells: loaded by Serialize
// into a cell linked to the provider, not through the class record).
struct CArchiveRow
{
    // Goes into the trace and is what tells a failing row apart from the others.
    const char* pszName;
    // Answers a new cell that the caller owns. The provider passed in has to outlive it, since the
    // compact text cells keep working with it.
    std::function<CExtGridCell*(CExtGridDataProvider&)> fnMake;
    // Decides the whole path in the round trip test: how a cell is stored, created, loaded and
    // destroyed.
    bool bCompactText;
};

// Gives the fields values that differ from one another and from the defaults, so a field lost or
// swapped on loading shows up in the comparison or in the second store. The styles are added, not
// replaced, which keeps the check state a row has set before.
void FillValueLayers(CExtGridCell& cell)
{
    cell.ModifyStyle(EGCS_TA_HORZ_RIGHT | EGCS_BUTTON_ELLIPSIS);
    cell.ModifyStyleEx(EGCSEX_WRAP_WORDS);
    cell.SetIconIndex(3);
    cell.SetFontIndex(2);
    cell.SetUserData(-5);
    cell.SetCustomTipText("tip");
    // Different slots for the two colours, with 9 the last of the ten, so the block's end is
    // covered as well.
    cell.SetTextColorAt(1, RGB(1, 2, 3));
    cell.SetBackColorAt(9, RGB(4, 5, 6));
    cell.SetFontHeight(-13);
    cell.SetFontWeight(700);
    cell.SetFontItalic(1);
    cell.SetFontCharSet(204);
    cell.SetFontFaceName("Tahoma");
    // Two different numbers, so a record that mixed up rows and columns would not compare equal.
    cell.SetJoin(2, 3);
}

// For the cells built on CExtGridCellEx. The rows call it last, after their own setters, and pass
// its result on. The compact text rows and the hyperlink row call FillValueLayers directly and so
// keep the default text limit.
CExtGridCell* MakeValueCell(CExtGridCellEx* pCell)
{
    FillValueLayers(*pCell);
    pCell->SetTextLimit(40);
    return pCell;
}

// One row for a cell and its state. The memory provider, the allocator and the checks are shared
// by the test below, so a new cell class needs just a row here; its setters should leave values
// that differ from the constructor's, or the trip proves nothing about them.
const CArchiveRow g_archiveRows[] = {
    {"root",
     [](CExtGridDataProvider&) {
         CExtGridCell* pCell = new CExtGridCell;
         // The second argument takes styles away: the default style is removed while the check
         // style is added, so the stored word differs from the constructor's in both directions.
         pCell->ModifyStyle(EGCS_CHK_CHECK, EGCS_DEFAULT);
         pCell->SetUserData(0x12345678);
         return pCell;
     },
     false},
    {"value with a cursor",
     [](CExtGridDataProvider&) {
         CExtGridCellEx* pCell = new CExtGridCellEx;
         // LoadCursor answers a shared system cursor, which must not be destroyed. CopyIcon makes
         // a separate handle, so the cell is not given the shared one.
         pCell->SetCursor(
             reinterpret_cast<HCURSOR>(::CopyIcon(reinterpret_cast<HICON>(::LoadCursor(nullptr, IDC_CROSS)))));
         return MakeValueCell(pCell);
     },
     false},
    {"string",
     [](CExtGridDataProvider&) {
         CExtGridCellString* pCell = new CExtGridCellString;
         pCell->SetText("text");
         return MakeValueCell(pCell);
     },
     false},
    {"masked",
     [](CExtGridDataProvider&) {
         CExtGridCellStringMasked* pCell = new CExtGridCellStringMasked;
         pCell->SetText("12-ab");
         pCell->GetBehavior().SetMaskText("##-@@");
         // A character above 0x7F, negative as a signed char, so a sign extension on the way
         // through the archive would be noticed.
         pCell->GetBehavior().SetPlaceholderChar('\xB7');
         pCell->GetBehavior().SetInsertMode(true);
         pCell->GetBehavior().SetSkipToNextField(true);
         return MakeValueCell(pCell);
     },
     false},
    {"password",
     [](CExtGridDataProvider&) {
         CExtGridCellPassword* pCell = new CExtGridCellPassword;
         pCell->SetText("secret");
         return MakeValueCell(pCell);
     },
     false},
    {"IP address",
     [](CExtGridDataProvider&) {
         CExtGridCellIPAddress* pCell = new CExtGridCellIPAddress;
         pCell->SetAddress(0xC0A80A01);
         return MakeValueCell(pCell);
     },
     false},
    {"hot key",
     [](CExtGridDataProvider&) {
         CExtGridCellHotKey* pCell = new CExtGridCellHotKey;
         pCell->SetHotKey(0x00090053);
         return MakeValueCell(pCell);
     },
     false},
    {"variant I4",
     [](CExtGridDataProvider&) {
         CExtGridCellVariant* pCell = new CExtGridCellVariant;
         pCell->AssignInt32(-7);
         return MakeValueCell(pCell);
     },
     false},
    {"variant string",
     [](CExtGridDataProvider&) {
         CExtGridCellVariant* pCell = new CExtGridCellVariant;
         pCell->AssignString("value");
         return MakeValueCell(pCell);
     },
     false},
    {"variant date",
     [](CExtGridDataProvider&) {
         CExtGridCellVariant* pCell = new CExtGridCellVariant;
         // A quarter of a day, 06:00, is exact in binary, so the value can be compared without a
         // tolerance. The explicit type matters: the same double as a plain number would be
         // another variant.
         pCell->AssignDouble(46000.25, VT_DATE);
         return MakeValueCell(pCell);
     },
     false},
    {"variant undefined",
     [](CExtGridDataProvider&) {
         CExtGridCellVariant* pCell = new CExtGridCellVariant;
         // No value is assigned, so the variant is stored in the state its constructor leaves.
         return MakeValueCell(pCell);
     },
     false},
    {"check box",
     [](CExtGridDataProvider&) {
         CExtGridCellCheckBox* pCell = new CExtGridCellCheckBox;
         pCell->SetText("own");
         // The third state has to be allowed before SetCheck(2) selects it. The text of state 1 is
         // left at its default, so the record mixes own and default texts.
         pCell->SetThreeState(true);
         // The hex escape ends before the o because that is no hex digit. A following letter from
         // a to f would be taken into the escape.
         pCell->SetStateText(0, "N\xE3o");
         pCell->SetStateText(2, "Talvez");
         pCell->SetCheck(2);
         return MakeValueCell(pCell);
     },
     false},
    {"check box with state texts",
     [](CExtGridDataProvider&) {
         CExtGridCellCheckBox* pCell = new CExtGridCellCheckBox;
         pCell->SetAutoText(true);
         pCell->SetStateText(1, "Sim");
         pCell->SetCheck(1);
         return MakeValueCell(pCell);
     },
     false},
    {"radio button",
     [](CExtGridDataProvider&) {
         CExtGridCellRadioButton* pCell = new CExtGridCellRadioButton;
         pCell->SetText("radio");
         pCell->ModifyStyle(EGCS_CHECKED);
         return MakeValueCell(pCell);
     },
     false},
    {"boolean",
     [](CExtGridDataProvider&) {
         CExtGridCellBool* pCell = new CExtGridCellBool;
         pCell->SetValueText(true, "Sim");
         pCell->SetValueText(false, "N\xE3o");
         pCell->SetValue(true);
         return MakeValueCell(pCell);
     },
     false},
    // (The image list's stream form is the platform's: its round trip is
    // the combo tests'.)
    {"combo box",
     [](CExtGridDataProvider&) {
         CExtGridCellComboBox* pCell = new CExtGridCellComboBox;
         pCell->AddItem("Aberto", 7);
         // The items come first: the calls below address them by index, and item 1 is the one
         // selected at the end. One item is disabled and the other carries an image, an indent and
         // a colour, so a mix-up between items would show.
         pCell->AddItem("Fechado", 8);
         pCell->GetItem(1)->m_nImageList = 0;
         pCell->GetItem(1)->m_nIndent = 2;
         pCell->GetItem(1)->m_clrBack = RGB(1, 2, 3);
         pCell->GetItem(0)->Enable(false);
         pCell->SetEnumMode(true);
         pCell->SetCurSel(1);
         return MakeValueCell(pCell);
     },
     false},
    {"drop-list combo box",
     [](CExtGridDataProvider&) {
         CExtGridCellDropListComboBox* pCell = new CExtGridCellDropListComboBox;
         pCell->AddItem("um");
         // The text matches no item of the list, so the text has to be stored for itself and
         // cannot be rebuilt from a selection.
         pCell->SetText("livre");
         return MakeValueCell(pCell);
     },
     false},
    {"check-list combo box",
     [](CExtGridDataProvider&) {
         CExtGridCellCheckListComboBox* pCell = new CExtGridCellCheckListComboBox;
         pCell->AddItem("A");
         pCell->AddItem("B");
         // Item 0 stays unchecked, so the two check states differ and belong to a definite item.
         pCell->SetItemCheck(1, 1);
         return MakeValueCell(pCell);
     },
     false},
    {"font face",
     [](CExtGridDataProvider&) {
         CExtGridCellFontFaceName* pCell = new CExtGridCellFontFaceName;
         // Whatever list the constructor made is dropped first. The record then holds these two
         // faces and does not depend on the fonts of the machine.
         pCell->RemoveAllItems();
         pCell->AddItem("Tahoma", 0x2);
         pCell->AddItem("Symbol", 0x40000);
         pCell->SetCurSel(0);
         return MakeValueCell(pCell);
     },
     false},
    {"slider",
     [](CExtGridDataProvider&) {
         CExtGridCellSlider* pCell = new CExtGridCellSlider;
         pCell->AssignInt32(33);
         pCell->SetLineSize(2);
         pCell->SetPageSize(15);
         pCell->SetRange(-10, 250);
         return MakeValueCell(pCell);
     },
     false},
    {"in-place slider",
     [](CExtGridDataProvider&) {
         CExtGridCellInplaceSlider* pCell = new CExtGridCellInplaceSlider;
         // The total comes first, so that the page of 20 and the position 70 fall within it when
         // they are set. The four extents further down differ, which keeps the horizontal and
         // vertical ones apart.
         pCell->SetScrollTotalRange(200);
         pCell->SetScrollPageSize(20);
         pCell->SetScrollPos(70);
         pCell->SetButtonExtentH(16);
         pCell->SetButtonExtentV(12);
         pCell->SetSliderExtentH(80);
         pCell->SetSliderExtentV(40);
         pCell->SetText("volume");
         return MakeValueCell(pCell);
     },
     false},
    {"progress",
     [](CExtGridDataProvider&) {
         CExtGridCellProgress* pCell = new CExtGridCellProgress;
         pCell->SetText("lote");
         // The range precedes the position, and 120 lies between 5 and 500. The four colours below
         // are distinct as well, so no two fields of the record can be exchanged unseen.
         pCell->SetRange(5, 500);
         pCell->SetPos(120);
         pCell->SetStep(7);
         pCell->SetProgressFlags(CExtGridCellProgress::kVertical | CExtGridCellProgress::kReversed);
         pCell->SetBarColors(RGB(1, 2, 3), RGB(4, 5, 6));
         pCell->SetTextColors(RGB(7, 8, 9), RGB(10, 11, 12));
         pCell->SetGradientFlag(true);
         pCell->SetTextInBar(true);
         pCell->SetTextMode(CExtGridCellProgress::kTextCellAndPercent);
         return MakeValueCell(pCell);
     },
     false},
    {"date-time",
     [](CExtGridDataProvider&) {
         CExtGridCellDateTime* pCell = new CExtGridCellDateTime;
         pCell->SetDateTime(2026, 12, 15, 9, 45, 10);
         pCell->SetMode(CExtGridCellDateTime::kDateOnly);
         pCell->SetHourFormat(CExtGridCellDateTime::kHour24);
         return MakeValueCell(pCell);
     },
     false},
    {"date-time null", [](CExtGridDataProvider&) { return MakeValueCell(new CExtGridCellDateTime); }, false},
    {"duration",
     [](CExtGridDataProvider&) {
         CExtGridCellDuration* pCell = new CExtGridCellDuration;
         pCell->SetText("2.25");
         pCell->SetOptions(1);
         pCell->SetUpperLimit(99);
         return MakeValueCell(pCell);
     },
     false},
    {"latitude/longitude",
     [](CExtGridDataProvider&) {
         CExtGridCellLL* pCell = new CExtGridCellLL;
         pCell->SetLayoutMode(CExtLLBaseControlProperties::LAYOUT_LATITUDE_LONGITUDE);
         pCell->m_chFieldSeparator = '-';
         pCell->m_nFractionDigits = 2;
         pCell->m_nCookie = -1;
         pCell->m_bShowCityMarkers = true;
         // The range is set ahead of the value, and the latitude -166320.5 lies inside it. Both
         // halves of the value are exact in binary and compare equal after the trip.
         pCell->SetLatitudeRange(-300000.0, 300000.0);
         pCell->SetValue(-166320.5, 84600.25);
         return MakeValueCell(pCell);
     },
     false},
    {"compact text",
     [](CExtGridDataProvider& provider) {
         // Built on the provider, which the text setter needs; the loaded counterpart is linked to
         // the same provider before it reads.
         CExtGridCellStringDM* pCell = new CExtGridCellStringDM(&provider);
         pCell->SetText("compact");
         FillValueLayers(*pCell);
         return pCell;
     },
     true},
    {"header",
     [](CExtGridDataProvider& provider) {
         CExtGridCellHeader* pCell = new CExtGridCellHeader(&provider);
         pCell->SetText("Column");
         FillValueLayers(*pCell);
         // The extents use the selectors of the tree node above, 0, -1 and 1. With the two extra
         // spaces and the percentage they form the part a header adds to the compact text cell.
         pCell->SetExtent(120, 0);
         pCell->SetExtent(30, -1);
         pCell->SetExtent(400, 1);
         pCell->SetExtraSpace(2, true);
         pCell->SetExtraSpace(5, false);
         pCell->SetExtentPercent(0.25);
         return pCell;
     },
     true},
    {"header filter",
     [](CExtGridDataProvider& provider) {
         CExtGridCellHeaderFilter* pCell = new CExtGridCellHeaderFilter(&provider);
         pCell->SetText("Lote");
         FillValueLayers(*pCell);
         pCell->SetExtent(90, 0);
         pCell->SetConditionTextAt(CExtGridCellHeaderFilter::COND_BEGINS, "P");
         pCell->ModifyFilterFlags(0, CExtGridCellHeaderFilter::FILTER_SHOW_ALL |
                                         CExtGridCellHeaderFilter::FILTER_VALUES_FROM_GRID);
         // The shown values are a part of the full list, and the list is deliberately not in
         // sorted order, so a load that exchanged or sorted the two lists would be caught.
         pCell->GetShownValues().AddValue("P2");
         pCell->GetValueList().AddValue("P2");
         pCell->GetValueList().AddValue("P1");
         pCell->SetConditionEditWidth(150);
         return pCell;
     },
     true},
    {"number",
     [](CExtGridDataProvider&) {
         CExtGridCellNumber* pCell = new CExtGridCellNumber;
         pCell->AssignDouble(1234.5);
         pCell->SetNumberFlags(CExtGridCellNumber::NUMBER_AUTO_DIGITS);
         pCell->SetNumDigits(3);
         pCell->SetNegativeOrder(2);
         // The Windows locale form of grouping: three digits, then groups of two, so 1234567 is
         // split as 12,34,567.
         pCell->SetGrouping("3;2;0");
         pCell->SetThousandSeparator(" ");
         return MakeValueCell(pCell);
     },
     false},
    {"number base",
     [](CExtGridDataProvider&) {
         CExtGridCellNumberBase* pCell = new CExtGridCellNumberBase;
         pCell->AssignInt32(77);
         return MakeValueCell(pCell);
     },
     false},
    {"currency",
     [](CExtGridDataProvider&) {
         CExtGridCellCurrency* pCell = new CExtGridCellCurrency;
         pCell->AssignDouble(-12.25);
         pCell->SetAutoNumDigits(true);
         pCell->SetNumericEditing(false);
         pCell->SetPositiveOrder(3);
         pCell->SetCurrencySymbol("R$");
         return MakeValueCell(pCell);
     },
     false},
    {"percentage",
     [](CExtGridDataProvider&) {
         CExtGridCellPercentage* pCell = new CExtGridCellPercentage;
         pCell->AssignDouble(0.125);
         pCell->SetPercentSignPosition(3);
         return MakeValueCell(pCell);
     },
     false},
    {"object size",
     [](CExtGridDataProvider&) {
         CExtGridCellObjectSize* pCell = new CExtGridCellObjectSize;
         pCell->AssignInt32(1536);
         pCell->SetUnitMode(2);
         return MakeValueCell(pCell);
     },
     false},
    {"fraction",
     [](CExtGridDataProvider&) {
         CExtGridCellFraction* pCell = new CExtGridCellFraction;
         pCell->AssignDouble(1.5);
         pCell->SetFractionType(6);
         return MakeValueCell(pCell);
     },
     false},
    {"scientific",
     [](CExtGridDataProvider&) {
         CExtGridCellScientific* pCell = new CExtGridCellScientific;
         pCell->AssignDouble(12345.678);
         pCell->SetDigitCount(4);
         return MakeValueCell(pCell);
     },
     false},
    {"system number",
     [](CExtGridDataProvider&) {
         CExtGridCellSystemNumber* pCell = new CExtGridCellSystemNumber;
         // The range goes in before the value, which lies inside it. The negative digit count
         // below checks that the sign survives.
         pCell->SetRange(-10.0, 1e6);
         pCell->SetValue(1234.5);
         pCell->SetIntegerDigits(-6);
         pCell->SetFractionDigits(3);
         pCell->SetEditorSetting3(0x00FF00);
         return MakeValueCell(pCell);
     },
     false},
    {"system currency",
     [](CExtGridDataProvider&) {
         CExtGridCellSystemCurrency* pCell = new CExtGridCellSystemCurrency;
         pCell->SetValue(-99.95);
         pCell->SetEditorSetting6(0x0000FF);
         return MakeValueCell(pCell);
     },
     false},
    {"up-down",
     [](CExtGridDataProvider&) {
         CExtGridCellUpDown* pCell = new CExtGridCellUpDown;
         pCell->AssignInt32(5);
         pCell->SetNumDigits(1);
         return MakeValueCell(pCell);
     },
     false},
    {"up-down colour part",
     [](CExtGridDataProvider&) {
         CExtGridCellUpDownColorPart* pCell = new CExtGridCellUpDownColorPart;
         pCell->AssignInt32(200);
         pCell->SetColorPart(CExtGridCellUpDownColorPart::PART_GREEN);
         pCell->SetSwatchSize(12, 10);
         return MakeValueCell(pCell);
     },
     false},
    {"up-down font weight",
     [](CExtGridDataProvider&) {
         CExtGridCellUpDownFontWeight* pCell = new CExtGridCellUpDownFontWeight;
         pCell->AssignInt32(700);
         return MakeValueCell(pCell);
     },
     false},
    {"up-down rect part",
     [](CExtGridDataProvider&) {
         CExtGridCellUpDownRectPart* pCell = new CExtGridCellUpDownRectPart;
         pCell->AssignInt32(-12);
         pCell->SetRectPart(CExtGridCellUpDownRectPart::PART_BOTTOM);
         return MakeValueCell(pCell);
     },
     false},
    {"colour",
     [](CExtGridDataProvider&) {
         CExtGridCellColor* pCell = new CExtGridCellColor(nullptr, 0, 24, 11, true, true, false);
         // The byte 0x44 lies above the 24 bits of RGB, so the row also checks that the top byte
         // of the colour comes back.
         pCell->SetColor(RGB(1, 2, 3) | 0x44000000, true);
         pCell->SetColorTextForm(6);
         pCell->m_strMoreCaption = "More";
         pCell->m_strDefaultCaption = "Auto";
         pCell->SetDefaultColor(RGB(9, 8, 7));
         return MakeValueCell(pCell);
     },
     false},
    {"colour without a value",
     [](CExtGridDataProvider&) {
         CExtGridCellColor* pCell = new CExtGridCellColor;
         pCell->SetSysColor(COLOR_WINDOW);
         // A colour is set and then reset, so the row covers a cell that once had a value and not
         // just a new one.
         pCell->ResetValue();
         return MakeValueCell(pCell);
     },
     false},
    {"font",
     [](CExtGridDataProvider&) {
         CExtGridCellFont* pCell = new CExtGridCellFont;
         LOGFONT lf;
         // Clears the whole structure, including the part of lfFaceName behind the terminator of
         // "Tahoma". Otherwise leftovers of the stack could reach the cell.
         std::memset(&lf, 0, sizeof(lf));
         lf.lfHeight = -13;
         lf.lfWidth = 5;
         lf.lfEscapement = 900;
         // The sign is opposite to the escapement's, so the two neighbouring fields cannot be
         // exchanged unnoticed.
         lf.lfOrientation = -900;
         lf.lfWeight = 700;
         lf.lfItalic = 1;
         lf.lfCharSet = 204;
         lf.lfQuality = 5;
         lf.lfPitchAndFamily = 0x22;
         std::strcpy(lf.lfFaceName, "Tahoma");
         pCell->SetLogFont(lf);
         pCell->SetFontColor(RGB(10, 20, 30));
         return MakeValueCell(pCell);
     },
     false},
    {"picture",
     [](CExtGridDataProvider&) {
         CExtGridCellPicture* pCell = new CExtGridCellPicture;
         const HDC hScreen = ::GetDC(nullptr);
         const RECT rc = {0, 0, 3, 2};
         // The picture as taken from the screen: its first record is the
         // one every later store writes.
         pCell->GetPicture()->FromDC(hScreen, rc);
         ::ReleaseDC(nullptr, hScreen);
         pCell->SetDrawingMode(CExtGridCellPictureBase::DRAW_FIT);
         return MakeValueCell(pCell);
     },
     false},
    {"picture reference to nothing",
     [](CExtGridDataProvider&) {
         CExtGridCellPictureRef* pCell = new CExtGridCellPictureRef;
         // No picture is attached; the drawing mode is the one item here that belongs to the
         // picture classes.
         pCell->SetDrawingMode(CExtGridCellPictureBase::DRAW_TILE);
         return MakeValueCell(pCell);
     },
     false},
    {"file",
     [](CExtGridDataProvider&) {
         CExtGridCellFile* pCell = new CExtGridCellFile;
         pCell->SetText("C:\\dados\\lances.txt");
         pCell->SetOpenFileDialog(false);
         pCell->SetDefaultExtension("txt");
         pCell->SetFileDialogOptions(0x200);
         // The form of the MFC file dialog: description and pattern in pairs, parted by bars, with
         // a double bar at the end.
         pCell->SetFilter("Texto|*.txt||");
         return MakeValueCell(pCell);
     },
     false},
    {"file image",
     [](CExtGridDataProvider&) {
         CExtGridCellFileImage* pCell = new CExtGridCellFileImage;
         pCell->SetText("a.ico");
         return MakeValueCell(pCell);
     },
     false},
    {"folder",
     [](CExtGridDataProvider&) {
         CExtGridCellFolder* pCell = new CExtGridCellFolder;
         pCell->SetText("C:\\dados");
         pCell->SetCaption("Pasta");
         pCell->SetRootFolder("C:\\");
         pCell->SetFolderDialogOptions(0x4001);
         return MakeValueCell(pCell);
     },
     false},
    {"hyperlink",
     [](CExtGridDataProvider&) {
         CExtGridCellHyperLink* pCell = new CExtGridCellHyperLink;
         pCell->SetText("site");
         pCell->m_strURL = "http://example.org/";
         pCell->m_clrVisited = RGB(1, 1, 1);
         pCell->m_bUnderlineOnHover = false;
         pCell->SetVisited(true);
         // The public fields are set directly and the value layers added afterwards, without the
         // text limit that MakeValueCell would give.
         FillValueLayers(*pCell);
         return pCell;
     },
     false},
    {"button",
     [](CExtGridDataProvider&) {
         CExtGridCellButton* pCell = new CExtGridCellButton;
         pCell->SetText("Enviar");
         return MakeValueCell(pCell);
     },
     false},
};

TEST(GridCellArchive, EveryClassRoundTrips)
{
    for (const CArchiveRow& row : g_archiveRows)
    {
        SCOPED_TRACE(row.pszName);
        CExtGridDataProviderMemory provider;
        // Declared after the provider and therefore destroyed before it, which a compact text cell
        // linked to that provider relies on.
        std::unique_ptr<CExtGridCell> pCell(row.fnMake(provider));
        // Counts the live cells of this row. A new one for each row keeps a leak from spilling
        // into the next row's result.
        CCountingAlloc alloc(1);
        const auto fnStore = [&](CArchive& ar, CExtGridCell& cell) {
            if (row.bCompactText)
                cell.Serialize(ar);
            else
                EXPECT_TRUE(StoreGridCellToArchive(cell, ar, true));
        };
        // Loads a cell: through the class record into the allocator, or a
        // compact text cell linked to the provider.
        const auto fnLoad = [&](CArchive& ar) -> CExtGridCell* {
            if (!row.bCompactText)
                return LoadGridCellFromArchive(ar, &alloc, true);
            // Held by a unique_ptr until the load is through: a truncated record makes Serialize
            // throw, and the half-loaded cell must still be freed. The object comes without a
            // provider, so the link has to be made before Serialize.
            std::unique_ptr<CExtGridCell> pLoaded(static_cast<CExtGridCell*>(pCell->GetRuntimeClass()->CreateObject()));
            pLoaded->SetDataProvider(&provider);
            pLoaded->Serialize(ar);
            return pLoaded.release();
        };
        // A cell must go back the way it came: plain delete for the ones from CreateObject, the
        // allocator for the ones loaded through it.
        const auto fnDestroy = [&](CExtGridCell* pLoaded) {
            if (row.bCompactText)
                delete pLoaded;
            else
                DestroyGridCell(pLoaded, &alloc);
        };
        const CBytes bytes = StoredBytes([&](CArchive& ar) { fnStore(ar, *pCell); });
        CExtGridCell* pLoaded = nullptr;
        EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { pLoaded = fnLoad(ar); }));
        ASSERT_NE(nullptr, pLoaded);
        EXPECT_EQ(pCell->GetRuntimeClass(), pLoaded->GetRuntimeClass());
        // Compared in both directions with all mask bits set, because a Compare overridden for one
        // class might look at the two sides differently.
        EXPECT_EQ(0, pLoaded->Compare(0, *pCell, 0xFFFFFFFF, 0xFFFFFFFF, 0));
        EXPECT_EQ(0, pCell->Compare(0, *pLoaded, 0xFFFFFFFF, 0xFFFFFFFF, 0));
        EXPECT_EQ(pCell->GetUserData(), pLoaded->GetUserData());
        CString strText, strLoaded;
        pCell->GetText(strText);
        pLoaded->GetText(strLoaded);
        EXPECT_STREQ(strText, strLoaded);
        // The second store catches what Compare and GetText do not look at. Together with the
        // count of 0 unread bytes it shows that no stored field got lost in the loaded cell.
        EXPECT_EQ(bytes, StoredBytes([&](CArchive& ar) { fnStore(ar, *pLoaded); }));
        fnDestroy(pLoaded);
        EXPECT_EQ(0, alloc.m_nLive);

        // Every truncated copy ends in endOfFile and leaves no cell behind.
        for (size_t nLength = 0; nLength < bytes.size(); ++nLength)
        {
            const CBytes truncated(bytes.begin(), bytes.begin() + nLength);
            CExtGridCell* pPartial = nullptr;
            EXPECT_EQ(CArchiveException::endOfFile,
                      ArchiveFailure(truncated,
                                     [&](CArchive& ar) {
                                         if (!row.bCompactText)
                                         {
                                             // When the load throws, the assignment does not
                                             // happen, so pPartial is still null below. For the
                                             // compact cells the unique_ptr frees the target while
                                             // the exception unwinds.
                                             pPartial = fnLoad(ar);
                                             return;
                                         }
                                         std::unique_ptr<CExtGridCell> pTarget(
                                             static_cast<CExtGridCell*>(pCell->GetRuntimeClass()->CreateObject()));
                                         pTarget->SetDataProvider(&provider);
                                         pTarget->Serialize(ar);
                                     }))
                << nLength;
            EXPECT_EQ(nullptr, pPartial);
            // Proves that a cell already made by the allocator was handed back before the
            // exception left the loader.
            EXPECT_EQ(0, alloc.m_nLive) << nLength;
        }
    }
}

// The progress record after the string's: text mode first, the two
// direction bytes, eight numbers, the gradient and text-in-bar bytes.
TEST(GridCellArchive, ProgressRecordKeepsEveryFieldInPlace)
{
    CExtGridCellProgress cell;
    cell.SetRange(5, 100);
    cell.SetTextMode(CExtGridCellProgress::kTextPosition);
    cell.SetProgressFlags(CExtGridCellProgress::kReversed);
    cell.SetTextInBar(true);
    const CBytes bytes = StoredBytes([&](CArchive& ar) { cell.Serialize(ar); });
    CExtGridCellString plain;
    // A default string cell stores the part that precedes the progress fields. Just its length is
    // used, so a different style word in the two cells does no harm.
    const CBytes stringPart = StoredBytes([&](CArchive& ar) { plain.Serialize(ar); });
    // Four bytes of text mode, two direction bytes, eight numbers at four bytes and two flag
    // bytes: 40 bytes in all. An assertion, because the slice below counts back from the end and
    // needs at least that many.
    ASSERT_EQ(stringPart.size() + 4 + 2 + 32 + 2, bytes.size());
    CBytes tail;
    AppendDword(tail, 3);
    // Vertical is 0 and reversed 1, one byte per direction flag and not a combined flag word.
    Append(tail, {0, 1});
    // The bounds 5 and 100 come first, the step 10 is the fourth number, and the last four are the
    // colours, -1 while unset.
    for (DWORD dw : {DWORD(5), DWORD(100), DWORD(0), DWORD(10), DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFF),
                     DWORD(0xFFFFFFFF)})
        AppendDword(tail, dw);
    Append(tail, {0, 1});
    EXPECT_EQ(tail, CBytes(bytes.end() - tail.size(), bytes.end()));

    CExtGridCellProgress loaded;
    EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(5, loaded.GetLowerBound());
    EXPECT_EQ(100, loaded.GetUpperBound());
    EXPECT_EQ(10, loaded.GetStep());
    EXPECT_EQ(COLORREF(-1), loaded.GetTextOnBarColor());
    EXPECT_EQ(CExtGridCellProgress::kReversed, loaded.GetProgressFlags());
    EXPECT_TRUE(loaded.GetTextInBar());
    // The cast turns the enumerator into a plain int, the type the getter's result is compared in.
    EXPECT_EQ(int(CExtGridCellProgress::kTextPosition), loaded.GetTextMode());
}

TEST(GridCellArchive, ADamagedValueRecordEndsTheLoadAndKeepsTheCell)
{
    // A number cell holding the text "ab" (a count of 6 bytes); the count
    // made odd or one byte, or a by-reference type: the rest could not be
    // found, so the load ends there and the loaded cell stays as it was.
    CExtGridCellNumber source;
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_BSTR;
    var.bstrVal = ::SysAllocString(L"ab");
    ASSERT_TRUE(source.AssignVariant(var));
    ::VariantClear(&var);
    // Stored after VariantClear has freed the string, so the record can hold the text only if the
    // cell kept a copy of its own.
    const CBytes bytes = StoredBytes([&](CArchive& ar) { source.Serialize(ar); });
    // The count 6 is in bytes and includes the terminator: (2 + 1) characters of 2 bytes.
    // Searching for this pattern spares the test a fixed offset that would move with each change
    // of the value chain.
    const BYTE arrText[] = {6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0};
    const auto itCount = std::search(bytes.begin(), bytes.end(), std::begin(arrText), std::end(arrText));
    ASSERT_NE(bytes.end(), itCount);
    const size_t nCountAt = size_t(itCount - bytes.begin());
    const struct
    {
        const char* pszName;
        size_t nAt;
        // The byte before the count is the high byte of the type word. The bit 0x40 there is
        // VT_BYREF, 0x4000 in the word; a pointer has no meaning in a stored record.
        BYTE nValue;
    } damages[] = {{"count 3", nCountAt, 3}, {"count 1", nCountAt, 1}, {"by reference", nCountAt - 1, 0x48}};
    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.pszName);
        CBytes damaged = bytes;
        damaged[damage.nAt] = damage.nValue;
        CExtGridCellNumber target;
        // Value, style and user data all differ from the source's. The last two stand ahead of the
        // value in the record, so they have been read by the time the damage is found.
        target.AssignInt32(42);
        target.ModifyStyle(EGCS_READ_ONLY);
        target.SetUserData(7);
        const CBytes before = StoredBytes([&](CArchive& ar) { target.Serialize(ar); });
        // The cause is genericException and not endOfFile: the bytes are all there, but their
        // meaning is refused.
        EXPECT_EQ(CArchiveException::genericException,
                  ArchiveFailure(damaged, [&](CArchive& ar) { target.Serialize(ar); }));
        EXPECT_EQ(42, target.GetInt32Value());
        // Equal bytes show that the load is all or nothing: neither the style nor the user data
        // read before the failure may have reached the cell.
        EXPECT_EQ(before, StoredBytes([&](CArchive& ar) { target.Serialize(ar); }));
    }
    // Undamaged, it loads whole.
    CExtGridCellNumber loaded;
    EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(bytes, StoredBytes([&](CArchive& ar) { loaded.Serialize(ar); }));
}

TEST(GridCellArchive, LoadingRefusesWhatIsNotACell)
{
    CCountingAlloc alloc(1);
    CExtGridDataSortOrder order;
    // A class record of a class that is not a cell, and a null reference.
    const CBytes notACell = StoredBytes([&](CArchive& ar) { ar << &order; });
    // A WORD of 0 is how CArchive writes a null object pointer. It names no class, so the loader
    // must refuse it just like a foreign one.
    const CBytes nullReference = {0, 0};
    for (const CBytes& bytes : {notACell, nullReference})
    {
        EXPECT_EQ(CArchiveException::badClass,
                  ArchiveFailure(bytes, [&](CArchive& ar) { LoadGridCellFromArchive(ar, &alloc, true); }));
        // An impossible pointer as the start value, so the null found below must come from the
        // loader's answer and not from the initialisation.
        CExtGridCell* pCell = reinterpret_cast<CExtGridCell*>(1);
        LoadBytes(bytes, [&](CArchive& ar) { pCell = LoadGridCellFromArchive(ar, &alloc, false); });
        EXPECT_EQ(nullptr, pCell);
    }
    // A storing error is swallowed without the throw flag.
    CExtGridCellString cell;
    // The archive is opened for loading, which makes the attempt to store fail. The buffer is
    // small but real, as CMemFile needs one.
    CBytes bytes(4);
    CMemFile file(bytes.data(), 4);
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(StoreGridCellToArchive(cell, ar, false));
    // Abort lets go of the file without flushing and without throwing, which is wanted after the
    // failed store. It has to come before Detach, while the archive still refers to the file.
    ar.Abort();
    file.Detach();
    EXPECT_EQ(0, alloc.m_nLive);
}

// Loading a picture cell replaces its image; loading a reference cell leaves
// the picture it refers to untouched (the stored image is read and dropped).
TEST(GridCellArchive, PictureRecordsReplaceOwnImagesOnly)
{
    CExtGridCellPicture source;
    const HDC hScreen = ::GetDC(nullptr);
    // The sizes differ in both directions, so the checks on the size alone tell which image a cell
    // holds.
    const RECT rcSmall = {0, 0, 5, 4}, rcOther = {0, 0, 2, 7};
    ASSERT_TRUE(source.GetPicture()->FromDC(hScreen, rcSmall));
    const CBytes bytes = StoredBytes([&](CArchive& ar) { source.Serialize(ar); });
    CExtGridCellPicture owner;
    ASSERT_TRUE(owner.GetPicture()->FromDC(hScreen, rcOther));
    CExtBitmap referenced;
    ASSERT_TRUE(referenced.FromDC(hScreen, rcOther));
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { owner.Serialize(ar); }));
    // The owning cell held a 2 by 7 image and now answers 5 by 4: the stored one has taken its
    // place.
    EXPECT_EQ(CSize(5, 4), owner.GetPicture()->GetSize());
    CExtGridCellPictureRef ref(nullptr, &referenced);
    // The 0 shows that the image's bytes were read off the archive although they are not kept.
    // Left unread, they would be taken for the next object in a longer archive.
    EXPECT_EQ(0u, LoadBytes(bytes, [&](CArchive& ar) { ref.Serialize(ar); }));
    // Both the pointer and the size are checked: the cell must not turn to another bitmap, nor
    // write the stored image into the one it refers to.
    EXPECT_EQ(&referenced, ref.GetPicture());
    EXPECT_EQ(CSize(2, 7), referenced.GetSize());
    // A reference cell stores no image.
    const CBytes refBytes = StoredBytes([&](CArchive& ar) { ref.Serialize(ar); });
    const CBytes plainBytes = StoredBytes([&](CArchive& ar) {
        CExtGridCellPictureRef nothing;
        // The reference cell took over the source's styles with the record, while a new one still
        // carries the undefined flag. With the flag cleared the two records can differ in nothing
        // but a stored picture.
        nothing.ModifyStyleEx(0, EGCSEX_UNDEFINED);
        nothing.Serialize(ar);
    });
    EXPECT_EQ(plainBytes, refBytes);
}

} // namespace
