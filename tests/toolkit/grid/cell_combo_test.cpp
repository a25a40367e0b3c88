// The combo box cells without a grid: the item operations, enumeration
// mode's SetText and ParseText, stepping (the keys and the wheel of an
// editor following the spin buttons), the first-letter search, the check
// list's text, ResetValue, SortItems, Assign (a text from another class
// kept), the image list in the record, and the font face list; the boolean
// cell's editor keys and wheel.
#include <gtest/gtest.h>

#include "framework/imagelist.h"
#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/grid/cells/grid_cell_grid.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The text comes back by value, so in an EXPECT_STREQ the temporary converts to a const char* that
// stays valid until the comparison is done.
CString ComboText(const CExtGridCell& cell)
{
    CString str;
    cell.GetText(str);
    return str;
}

// On an empty cell the items land at indices 0, 1 and 2 with data 1, 2 and 3. The tests count on
// this order, so a new colour belongs at the end.
void AddColours(CExtGridCellComboBox& cell)
{
    cell.AddItem("Red", 1);
    cell.AddItem("Green", 2);
    cell.AddItem("Blue", 3);
}

// A check list with "," as its separator whatever the locale says.
class CCommaCheckList : public CExtGridCellCheckListComboBox
{
public:
    // The separator has no blank in it, yet the joined text is expected as "A, C": the cell adds
    // the blank itself.
    void GetItemSeparator(CString& strSeparator) const override { strSeparator = ","; }
};

// A plain edit window standing in for the in-place editor.
class CComboEditorWindow
{
public:
    // The style leaves out WS_VISIBLE, so the popup stays off the screen. Creation can fail, which
    // is why the tests assert IsWindow before sending anything.
    CComboEditorWindow()
        : m_hWnd(::CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr))
    {}
    ~CComboEditorWindow()
    {
        // The cell may have destroyed the window already, as the boolean cell does on Enter, so
        // the handle is checked first.
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    CString Text() const
    {
        // The zeroed buffer makes the result an empty string when the window is gone. A text
        // longer than 63 characters is cut.
        char sz[64] = {};
        ::GetWindowTextA(m_hWnd, sz, 64);
        return sz;
    }
    // Calls the cell's handler directly instead of posting, so no focus or message loop is needed
    // and the effect can be checked on return. The result is the cell's own answer: true when it
    // consumed the message.
    bool Send(CExtGridCell& cell, UINT message, WPARAM wParam)
    {
        MSG msg = {};
        msg.hwnd = m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        const RECT rc = {0, 0, 100, 20};
        return cell.OnEditorMessage(msg, m_hWnd, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc);
    }
    HWND m_hWnd;
};

} // namespace

TEST(GridCellComboBox, ItemsAndTheCurrentItem)
{
    CExtGridCellComboBox cell;
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    // Starts as true so that the false expected below must have been written by the call.
    bool bEnabled = true;
    EXPECT_TRUE(cell.QueryButtonInfo(CExtGridCell::BUTTON_DROPDOWN, nullptr, 0, 0, 0, 0, &bEnabled));
    EXPECT_FALSE(bEnabled) << "no items: the drop-down button is disabled";
    AddColours(cell);
    // The order is now Red, Black, Green, Blue: Green moves from index 1 to 2.
    EXPECT_EQ(1, cell.InsertItem("Black", 9, 1));
    // An index past the end appends, so 99 becomes 4.
    EXPECT_EQ(4, cell.InsertItem("White", 8, 99));
    EXPECT_STREQ("Black", cell.GetItemText(1));
    EXPECT_EQ(nullptr, cell.GetItemText(5));
    EXPECT_EQ(0u, cell.GetItemData(-1));
    EXPECT_EQ(COLORREF(-1), cell.GetItemTextColor(0));
    EXPECT_TRUE(cell.QueryButtonInfo(CExtGridCell::BUTTON_DROPDOWN, nullptr, 0, 0, 0, 0, &bEnabled));
    EXPECT_TRUE(bEnabled);
    EXPECT_EQ(1, cell.FindItemIndex(cell.GetItem(1)));

    // The cyclic search starts after the given item.
    cell.InsertItem("red", 0, -1); // 5
    EXPECT_EQ(0, cell.FindItemByText("RED"));
    // The start item itself is looked at last: after 0 come 1 to 4 without a match, then "red" at
    // 5.
    EXPECT_EQ(5, cell.FindItemByText("RED", 0));
    EXPECT_EQ(0, cell.FindItemByText("RED", 5));
    // The last argument asks for a match of case, so "Red" at 0 is passed over.
    EXPECT_EQ(5, cell.FindItemByText("red", -1, true));
    // With six items 6 is no valid start, and the search fails although "Red" is in the list.
    EXPECT_EQ(-1, cell.FindItemByText("Red", 6));
    EXPECT_EQ(-1, cell.FindItemByText("Purple"));

    // Adding items gives the cell no value; that takes a selection or a text.
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_TRUE(cell.SetCurSel(2));
    EXPECT_STREQ("Green", ComboText(cell));
    EXPECT_FALSE(cell.SetCurSel(7));
    EXPECT_EQ(2, cell.GetCurSel());
    // With false as the second argument the selection is dropped but the text stays.
    EXPECT_TRUE(cell.SetCurSel(-1, false));
    EXPECT_STREQ("Green", ComboText(cell));
    EXPECT_FALSE(cell.SetItemCheck(9, 1));
    // The check state is a number, not a flag: 2 is kept as 2.
    EXPECT_TRUE(cell.SetItemCheck(3, 2));
    EXPECT_EQ(2, cell.GetItemCheck(3));

    // ResetValue removes the items, not just the text.
    cell.ResetValue();
    EXPECT_EQ(0, cell.GetItemCount());
    EXPECT_TRUE(cell.IsUndefined());
}

TEST(GridCellComboBox, EnumerationModeTextTable)
{
    struct Row
    {
        bool bEnum;
        const char* pszText;
        HRESULT hrParse;
        // The text and the current item after SetText, which starts from "Red" at 0. In
        // enumeration mode an unknown text clears both, while an empty one clears the text and
        // leaves the current item.
        const char* pszAfter;
        INT nCurrent;
    } rows[] = {
        {true, "green", S_OK, "Green", 1},
        {true, "Purple", DISP_E_PARAMNOTFOUND, "", -1},
        {true, "", DISP_E_PARAMNOTFOUND, "", 0},
        {true, "RED", S_OK, "RED", 0}, // the current item's: the typed form stays
        {false, "Purple", S_OK, "Purple", 0},
        {false, "green", S_OK, "green", 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszText);
        // A new cell for each row, so that no selection or text carries over from the row before.
        CExtGridCellComboBox cell;
        AddColours(cell);
        cell.SetEnumMode(row.bEnum);
        cell.SetCurSel(0);
        EXPECT_EQ(row.hrParse, cell.ParseText(row.pszText));
        cell.SetText(row.pszText);
        EXPECT_STREQ(row.pszAfter, ComboText(cell));
        EXPECT_EQ(row.nCurrent, cell.GetCurSel());
        EXPECT_EQ(!row.bEnum, cell.IsClearedByDeleteKey());
    }
}

TEST(GridCellComboBox, SteppingFollowsTheSpinButtons)
{
    CExtGridCellComboBox cell;
    AddColours(cell);
    cell.SetText("x");
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0)) << "not in enumeration mode";
    cell.SetEnumMode(true);
    // Stepping is allowed although "x" matches no item: the mode and the items decide, not the
    // text.
    EXPECT_TRUE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    // Without a current item: up gives the last, down the first.
    cell.SetCurSel(-1, false);
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(2, cell.GetCurSel());
    cell.SetCurSel(-1, false);
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(0, cell.GetCurSel());
    EXPECT_STREQ("Red", ComboText(cell));
    // Up from the first wraps to the last, down from the last to the first.
    cell.IncrementValue(nullptr, 0, 0, 0, 0);
    // Incrementing moves towards lower indices, so a step up from 0 wraps to 2.
    EXPECT_EQ(2, cell.GetCurSel());
    cell.DecrementValue(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(0, cell.GetCurSel());

    // In the editor Down goes to the next item, Up to the previous; a wheel
    // turn towards the user as Down, away from the user as Up.
    CComboEditorWindow editor;
    ASSERT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(1, cell.GetCurSel());
    // The step has to reach the editor's window as well as the cell.
    EXPECT_STREQ("Green", editor.Text());
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_UP));
    EXPECT_EQ(0, cell.GetCurSel());
    // The wheel distance is the signed high word of wParam. WORD keeps the bits of -120 as 65416,
    // which reads back as -120 when taken as a short.
    EXPECT_TRUE(editor.Send(cell, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA))));
    EXPECT_EQ(1, cell.GetCurSel());
    EXPECT_TRUE(editor.Send(cell, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)));
    EXPECT_EQ(0, cell.GetCurSel());
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_DELETE)) << "swallowed in enumeration mode";
    EXPECT_STREQ("Red", ComboText(cell));
}

TEST(GridCellComboBox, FirstLetterSearchSkipsDisabledItemsOnlyWhenAsked)
{
    CExtGridCellComboBox cell;
    cell.AddItem("gamma");
    cell.AddItem("Alpha");
    cell.AddItem("Gold");
    cell.AddItem("");
    cell.AddItem("green");
    cell.GetItem(2)->Enable(false);
    // The search begins after item 0: Alpha does not match, Gold is disabled, the empty text has
    // no first letter, and green at 4 matches 'G' whatever the case.
    EXPECT_EQ(4, cell.FindItemByFirstChar('G', 0, true)) << "Gold is disabled";
    EXPECT_EQ(2, cell.FindItemByFirstChar('g', 0, false));
    EXPECT_EQ(0, cell.FindItemByFirstChar('g', 4, true)) << "wrapping";
    // A start of -1 lets item 0 be the first one tried.
    EXPECT_EQ(0, cell.FindItemByFirstChar('g', -1, true));
    EXPECT_EQ(-1, cell.FindItemByFirstChar('z', 0, false));
    for (char ch : std::string("aZ09~`!@#$%^&*()_-+={}[]:;\"'|\\<,>.?/ "))
        EXPECT_TRUE(CExtGridCellComboBox::IsSearchCharacter(ch)) << ch;
    EXPECT_FALSE(CExtGridCellComboBox::IsSearchCharacter('\t'));
    EXPECT_FALSE(CExtGridCellComboBox::IsSearchCharacter('\0'));
}

TEST(GridCellComboBox, CheckListJoinsAndSplitsItsText)
{
    CCommaCheckList cell;
    cell.AddItem("A");
    cell.AddItem("B");
    cell.AddItem("C");
    cell.SetItemCheck(0, 1);
    // A state other than 0 counts as checked in the joined text, so 3 serves as well as 1.
    cell.SetItemCheck(2, 3);
    EXPECT_STREQ("A, C", ComboText(cell));
    // Blanks around the parts and the case are ignored, and the order does not matter. The checks
    // are set anew: C goes from 3 to 1.
    cell.SetText("c ,  a");
    EXPECT_EQ(1, cell.GetItemCheck(0));
    EXPECT_EQ(0, cell.GetItemCheck(1));
    EXPECT_EQ(1, cell.GetItemCheck(2));
    // "x" names no item and is dropped; A and C lose their checks because the new text lacks them.
    cell.SetText("b,x");
    EXPECT_STREQ("B", ComboText(cell));
    cell.SetText("");
    EXPECT_STREQ("", ComboText(cell));
    cell.SetItemCheck(1, 1);
    cell.ResetValue();
    EXPECT_EQ(0, cell.GetItemCount());
    // The default separator: the locale's, or ";".
    CExtGridCellCheckListComboBox plain;
    CString strSeparator;
    plain.GetItemSeparator(strSeparator);
    EXPECT_FALSE(strSeparator.IsEmpty());
}

TEST(GridCellComboBox, SortAssignAndTheRecordsImageList)
{
    CExtGridCellComboBox cell;
    cell.AddItem("b", 2);
    cell.AddItem("a", 5);
    cell.AddItem("b", 1);
    // The "b" with data 2 is checked and the "b" with data 1 is not, so the ascending sort puts
    // data 1 first.
    cell.GetItem(0)->m_nCheck = 1;
    ASSERT_TRUE(cell.SortItems(true));
    EXPECT_STREQ("a", cell.GetItemText(0));
    EXPECT_EQ(1u, cell.GetItemData(1)) << "equal texts: the check state next";
    EXPECT_EQ(2u, cell.GetItemData(2));
    ASSERT_TRUE(cell.SortItems(false));
    EXPECT_STREQ("a", cell.GetItemText(2));

    // From another class the copied text stays and the items go.
    CExtGridCellString text;
    text.SetText("livre");
    cell.Assign(text);
    EXPECT_EQ(0, cell.GetItemCount());
    EXPECT_STREQ("livre", ComboText(cell));

    // An image list of two 16 x 16 images travels in the record.
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
    for (int i = 0; i < 2; ++i)
    {
        const HICON hIcon = ::LoadIcon(nullptr, i == 0 ? IDI_APPLICATION : IDI_WARNING);
        ASSERT_GE(images.Add(hIcon), 0);
    }
    CExtGridCellComboBox source;
    AddColours(source);
    source.GetItem(1)->m_nImageCell = 1;
    source.GetItem(1)->m_clrText = RGB(0, 128, 0);
    source.SetImageList(&images);
    // The source must hold its own duplicate by now, since its two images are still expected after
    // this list is gone.
    images.DeleteImageList();
    source.SetEnumMode(true);
    source.SetCurSel(1);
    ASSERT_NE(nullptr, source.GetImageList());
    EXPECT_EQ(2, source.GetImageList()->GetImageCount());
    EXPECT_EQ(CSize(16, 16), source.GetIconSize()) << "the current item's cell icon";

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(StoreGridCellToArchive(source, ar, true));
        // Closing flushes the archive's buffer into the file; the loading below reads from that
        // file.
        ar.Close();
    }
    file.SeekToBegin();
    CCountingAlloc alloc(1);
    CExtGridCell* pLoaded = nullptr;
    {
        CArchive ar(&file, CArchive::load);
        pLoaded = LoadGridCellFromArchive(ar, &alloc, true);
        ar.Close();
    }
    // Hands the cell back to the allocator it came from, even when an ASSERT leaves the test
    // early. It is declared after alloc and so is destroyed before it.
    std::unique_ptr<CExtGridCell, std::function<void(CExtGridCell*)>> pOwner(
        pLoaded, [&alloc](CExtGridCell* p) { DestroyGridCell(p, &alloc); });
    auto* pCombo = dynamic_cast<CExtGridCellComboBox*>(pLoaded);
    ASSERT_NE(nullptr, pCombo);
    EXPECT_EQ(3, pCombo->GetItemCount());
    EXPECT_EQ(1, pCombo->GetCurSel());
    EXPECT_TRUE(pCombo->IsEnumMode());
    EXPECT_EQ(RGB(0, 128, 0), pCombo->GetItemTextColor(1));
    ASSERT_NE(nullptr, pCombo->GetImageList());
    EXPECT_EQ(2, pCombo->GetImageList()->GetImageCount());
    EXPECT_STREQ("Green", ComboText(*pCombo));

    // Assign from a combo cell: every item, the current one, a duplicate
    // of the image list.
    CExtGridCellComboBox copy;
    copy.Assign(source);
    EXPECT_EQ(3, copy.GetItemCount());
    EXPECT_EQ(1, copy.GetCurSel());
    ASSERT_NE(nullptr, copy.GetImageList());
    // Different handles show that the image list was duplicated, not shared, so either cell can go
    // first.
    EXPECT_NE(source.GetImageList()->GetSafeHandle(), copy.GetImageList()->GetSafeHandle());
    EXPECT_NE(source.GetItem(0), copy.GetItem(0));
}

TEST(GridCellFontFaceName, ListsEachFamilyOnceAndNoVerticalFaces)
{
    CExtGridCellFontFaceName cell;
    ASSERT_GT(cell.GetItemCount(), 0);
    std::set<std::string> setLower;
    for (INT i = 0; i < cell.GetItemCount(); ++i)
    {
        const CString strFace(cell.GetItemText(i));
        EXPECT_NE('@', strFace[0]) << strFace.GetString();
        CString strLower(strFace);
        strLower.MakeLower();
        // The insertion reports false for a name already in the set; lower case makes names that
        // differ just in case count as one family.
        EXPECT_TRUE(setLower.insert(std::string(strLower.GetString())).second) << strFace.GetString();
        EXPECT_EQ(0u, cell.GetItemData(i) % 2);
        EXPECT_NE(nullptr, cell.GetFontTypeIcon(i));
    }
    EXPECT_EQ(CSize(11, 11), cell.GetFontTypeIcon(0)->GetSize());
    EXPECT_EQ(CSize(24, 15), cell.GetIconSize());
    // The item font: the face, 13 / 8 of the grid font's height.
    const HFONT hFont = cell.CreateItemFont(nullptr, 0);
    // The caller owns the font, so the test deletes it once its LOGFONT has been read.
    ASSERT_NE(nullptr, hFont);
    LOGFONT lf = {}, lfBase = {};
    ::GetObject(hFont, sizeof(lf), &lf);
    ::DeleteObject(hFont);
    ::GetObject(CellGridFont(nullptr), sizeof(lfBase), &lfBase);
    // MulDiv rounds to the nearest and keeps the sign: a height of -11 gives -143 / 8 = -17.875,
    // so -18.
    EXPECT_EQ(::MulDiv(lfBase.lfHeight, 13, 8), lf.lfHeight);
    EXPECT_STREQ(cell.GetItemText(0), lf.lfFaceName);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
    // The character set is the item data divided by 131072 with the remainder dropped: 16777218
    // gives 128.
    EXPECT_EQ(BYTE(cell.GetItemData(0) / 131072), lf.lfCharSet);
    // The item count is one past the last index and yields no font.
    EXPECT_EQ(nullptr, cell.CreateItemFont(nullptr, cell.GetItemCount()));
}

TEST(GridCellBool, EditorKeysAndTheWheelToggle)
{
    CExtGridCellBool cell;
    cell.SetValue(false);
    CComboEditorWindow editor;
    ASSERT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(cell.GetValue());
    EXPECT_STREQ("True", editor.Text());
    // A second Up tells setting from toggling: a toggle would bring back false.
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_UP));
    EXPECT_TRUE(cell.GetValue()) << "Up sets true";
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_DOWN));
    EXPECT_FALSE(cell.GetValue());
    // Either wheel direction toggles.
    EXPECT_TRUE(editor.Send(cell, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)));
    EXPECT_TRUE(cell.GetValue());
    EXPECT_TRUE(editor.Send(cell, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA))));
    EXPECT_FALSE(cell.GetValue());
    EXPECT_STREQ("False", editor.Text());
    // Read-only: nothing.
    cell.ModifyStyle(EGCS_READ_ONLY);
    // The false result means the cell left the key alone, and the value stays as it was.
    EXPECT_FALSE(editor.Send(cell, WM_KEYDOWN, VK_UP));
    EXPECT_FALSE(cell.GetValue());
    // The second argument names the styles to remove, which makes the cell editable again for the
    // Enter key below.
    cell.ModifyStyle(0, EGCS_READ_ONLY);
    // Enter ends the editing.
    EXPECT_TRUE(editor.Send(cell, WM_KEYDOWN, VK_RETURN));
    // The cell has destroyed the window itself, so the helper's destructor finds nothing left to
    // destroy.
    EXPECT_FALSE(::IsWindow(editor.m_hWnd));
}
