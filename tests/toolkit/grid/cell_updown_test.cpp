// The up-down cells: their styles and steps (a decimal by one), the colour
// part's bounds, swatch pixels and list, the font weight's bounds and the
// choice of a named weight, and the rect part's edge icons.
#include <gtest/gtest.h>

#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"

#include <memory>
#include <string>

namespace {

std::string UpDownTextOf(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return static_cast<LPCTSTR>(strText);
}

// A list box like the popup's, in a hidden window.
class UpDownListHost
{
public:
    UpDownListHost()
    {
        // STATIC is a window class the system registers itself, so the host needs no registration
        // of its own. Without WS_VISIBLE the window stays hidden.
        m_hWndParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr);
        // LBS_HASSTRINGS makes the list keep the item texts, which the font weight test reads back
        // with GetText.
        m_listBox.Create(WS_CHILD | LBS_HASSTRINGS | LBS_NOTIFY, CRect(0, 0, 150, 150), CWnd::FromHandle(m_hWndParent),
                         1);
    }
    ~UpDownListHost()
    {
        // The child goes first: destroying the parent takes its children along, and the list box
        // object would then have no window left to destroy.
        m_listBox.DestroyWindow();
        ::DestroyWindow(m_hWndParent);
    }
    // A copy would destroy the same parent window a second time.
    UpDownListHost(const UpDownListHost&) = delete;
    UpDownListHost& operator=(const UpDownListHost&) = delete;

    CExtPopupInplaceListBox m_listBox;

private:
    HWND m_hWndParent = nullptr;
};

} // namespace

TEST(GridCellUpDown, StylesAndSteps)
{
    CExtGridCellUpDown cell;
    // The mask also holds EGCS_BUTTON_DROPDOWN while the expected value does not, so this checks
    // that the plain up-down cell has no drop-down button.
    EXPECT_EQ(EGCS_BUTTON_UPDOWN | EGCS_TA_HORZ_RIGHT,
              cell.GetStyle() & (EGCS_BUTTON_UPDOWN | EGCS_TA_HORZ_RIGHT | EGCS_BUTTON_DROPDOWN));
    cell.AssignInt32(5);
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(6, cell.GetInt32Value());
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(4, cell.GetInt32Value());
    // The largest 32-bit signed value; one more step would overflow, so the step is refused
    // beforehand.
    cell.AssignInt32(2147483647);
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));

    // A decimal steps by one and refuses to overflow.
    VARIANT var;
    ::VariantInit(&var);
    ASSERT_EQ(S_OK, ::VarDecFromR8(2.5, &var.decVal));
    // A DECIMAL covers the whole VARIANT, and its reserved first word lies over vt. The type must
    // be set after the decimal is written, or the write could overwrite it.
    var.vt = VT_DECIMAL;
    cell.AssignVariant(var);
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    VARIANT varValue;
    ::VariantInit(&varValue);
    cell.GetVariant(varValue);
    EXPECT_EQ(VT_DECIMAL, varValue.vt);
    double dValue = 0.0;
    ::VarR8FromDec(&varValue.decVal, &dValue);
    EXPECT_EQ(3.5, dValue);
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    cell.GetVariant(varValue);
    ::VarR8FromDec(&varValue.decVal, &dValue);
    EXPECT_EQ(1.5, dValue);
    // All 96 bits of the number set, with scale and sign 0, is the largest DECIMAL. Adding one
    // cannot be represented, while subtracting one can.
    DECIMAL decMax = {};
    decMax.Hi32 = 0xFFFFFFFF;
    decMax.Lo64 = ~0ULL;
    var.decVal = decMax;
    var.vt = VT_DECIMAL;
    cell.AssignVariant(var);
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
}

TEST(GridCellUpDown, ColourPart)
{
    test_support::PinnedLocale locale(test_support::kLangEnglishUS);
    CExtGridCellUpDownColorPart cell;
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    EXPECT_EQ("0", UpDownTextOf(cell));
    EXPECT_FALSE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    // Until a colour part is chosen there is no swatch, so the icon takes no room.
    EXPECT_EQ(CSize(0, 0), cell.GetIconSize());
    cell.SetColorPart(CExtGridCellUpDownColorPart::PART_RED);
    EXPECT_EQ(CSize(8, 8), cell.GetIconSize());
    cell.SetText("255");
    EXPECT_EQ(255, cell.GetInt32Value());
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(254, cell.GetInt32Value());
    // Values outside 0 to 255 are refused with an error, not clamped to the nearest bound.
    EXPECT_EQ(E_INVALIDARG, cell.ParseText("256"));
    EXPECT_EQ(E_INVALIDARG, cell.ParseText("-1"));
    EXPECT_EQ(S_OK, cell.ParseText("0"));
    cell.AssignInt32(255);

    // The swatch: pure red inside a black frame; undefined: a crossed box.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // 32 bits per pixel let GetPixel return the exact colours painted. The memory DC's own initial
    // bitmap is a single monochrome pixel.
    bitmap.CreateBitmap(10, 10, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // A grey that is neither the frame's black nor a swatch colour, so that pixels outside the
    // icon can be seen to stay unpainted.
    dc.FillSolidRect(0, 0, 10, 10, RGB(9, 9, 9));
    // Right and bottom are exclusive: the icon covers pixels 1 to 8, which makes (1,1) and (8,8)
    // its frame corners and (0,0) a pixel outside.
    const RECT rcIcon = {1, 1, 9, 9};
    const RECT rcCell = {0, 0, 10, 10};
    cell.PaintIcon(nullptr, rcIcon, nullptr, dc, 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcCell, 0, 0);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(4, 4));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(1, 1));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(8, 8));
    EXPECT_EQ(RGB(9, 9, 9), dc.GetPixel(0, 0));
    // The value stays 255; only the channel it is painted in changes, from red to blue.
    cell.SetColorPart(CExtGridCellUpDownColorPart::PART_BLUE);
    cell.PaintIcon(nullptr, rcIcon, nullptr, dc, 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcCell, 0, 0);
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(4, 4));
    cell.ResetValue();
    cell.PaintIcon(nullptr, rcIcon, nullptr, dc, 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcCell, 0, 0);
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(4, 4)); // on the diagonal
    // (5,2) lies inside the frame but on neither diagonal (x = y and x + y = 9), so it shows the
    // box's background. It must also have lost the blue of the swatch painted before.
    EXPECT_NE(RGB(0, 0, 0), dc.GetPixel(5, 2));
    EXPECT_NE(RGB(0, 0, 255), dc.GetPixel(5, 2));
    // The bitmap is declared after the DC and so is destroyed before it. It has to be deselected
    // first, because GDI does not delete a bitmap that is selected into a DC.
    dc.SelectObject(pOld);

    // The list: nine values, the cell's one selected.
    CArray<int, int> arrValues;
    cell.GetDropDownValues(arrValues);
    ASSERT_EQ(9, arrValues.GetSize());
    // The entries checked here are 32 times their index, 64 at index 2 and 224 at index 7, except
    // the last: 8 times 32 would be 256, past the upper bound, so it is 255.
    EXPECT_EQ(224, arrValues[7]);
    EXPECT_EQ(255, arrValues[8]);
    cell.AssignInt32(64);
    UpDownListHost host;
    const RECT rcNone = {0, 0, 0, 0};
    CExtGridCellActionContext context(&cell, nullptr, 0, rcNone, rcNone, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(cell.OnPopupListBoxInitContent(host.m_listBox, context));
    EXPECT_EQ(9, host.m_listBox.GetCount());
    EXPECT_EQ(2, host.m_listBox.GetCurSel());
    // Each checked item carries its colour value as item data, so a choice need not be parsed from
    // the item text.
    EXPECT_EQ(255u, host.m_listBox.GetItemData(8));
    MEASUREITEMSTRUCT mis = {};
    mis.itemID = 0;
    EXPECT_TRUE(cell.OnPopupListBoxMeasureItem(host.m_listBox, context, &mis));
    // The row must be at least as high as the 8-pixel swatch, and wider than it to leave room for
    // the text.
    EXPECT_LE(8u, mis.itemHeight);
    EXPECT_LT(8u, mis.itemWidth);
}

TEST(GridCellUpDown, FontWeight)
{
    test_support::PinnedLocale locale(test_support::kLangEnglishUS);
    CExtGridCellUpDownFontWeight cell;
    // A new cell starts at 400, not at 0, which is below its lowest weight of 1.
    EXPECT_EQ(400, cell.GetInt32Value());
    EXPECT_NE(0u, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    cell.AssignInt32(900);
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    cell.AssignInt32(1);
    EXPECT_FALSE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(E_INVALIDARG, cell.ParseText("0"));
    EXPECT_EQ(E_INVALIDARG, cell.ParseText("901"));
    EXPECT_EQ(S_OK, cell.ParseText("900"));

    cell.AssignInt32(400);
    UpDownListHost host;
    const RECT rcNone = {0, 0, 0, 0};
    CExtGridCellActionContext context(&cell, nullptr, 0, rcNone, rcNone, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(cell.OnPopupListBoxInitContent(host.m_listBox, context));
    ASSERT_EQ(9, host.m_listBox.GetCount());
    // The list runs in hundreds from 100, so an item's index is weight / 100 - 1: 400 is item 3
    // and 700 is item 6.
    EXPECT_EQ(3, host.m_listBox.GetCurSel());
    CString strItem;
    host.m_listBox.GetText(6, strItem);
    EXPECT_STREQ("700 - Bold", strItem);
    host.m_listBox.GetText(0, strItem);
    EXPECT_STREQ("100 - Thin", strItem);
    host.m_listBox.SetCurSel(6);
    // The false result does not mean the choice failed: the cell has taken 700, and the context
    // holds the chosen index for the caller.
    EXPECT_FALSE(cell.OnPopupListBoxSelEndOK(host.m_listBox, context));
    EXPECT_EQ(700, cell.GetInt32Value());
    EXPECT_EQ(6, context.m_nChosenIndex);
}

TEST(GridCellUpDown, RectPartIcons)
{
    CExtGridCellUpDownRectPart cell;
    EXPECT_EQ(0, cell.GetInt32Value());
    EXPECT_EQ(nullptr, cell.GetIcon());
    EXPECT_EQ(CSize(0, 0), cell.GetIconSize());
    const CExtCmdIcon* arrIcons[4] = {};
    for (int nPart = 1; nPart <= 4; ++nPart)
    {
        SCOPED_TRACE(nPart);
        cell.SetRectPart(nPart);
        arrIcons[nPart - 1] = cell.GetIcon();
        ASSERT_NE(nullptr, arrIcons[nPart - 1]);
        EXPECT_EQ(CSize(16, 16), cell.GetIconSize());
        CExtGridCellUpDownRectPart other;
        other.SetRectPart(nPart);
        // The pointers themselves are compared: two cells with the same part return one icon
        // object, so a caller must not delete or change what GetIcon returns.
        EXPECT_EQ(arrIcons[nPart - 1], other.GetIcon()); // shared
    }
    EXPECT_NE(arrIcons[0], arrIcons[1]);
    // A part outside 1 to 4 has no icon, and the cell does not keep showing the one for part 4.
    cell.SetRectPart(5);
    EXPECT_EQ(nullptr, cell.GetIcon());
}
