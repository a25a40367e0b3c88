// The text cells: the string cell's text and value, the IP address parser
// and typed digits, the hot key's text and value, the masked cell's
// behaviour, assignment across the classes and their runtime classes.
#include <gtest/gtest.h>

#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/text/draw_text.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

CString CellText(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return strText;
}

TEST(GridCellText, StringCell)
{
    CExtGridCellString cell;
    EXPECT_TRUE(cell.IsUndefined());
    cell.SetText(nullptr);
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_STREQ("", CellText(cell));
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    EXPECT_EQ(VT_BSTR, var.vt);
    EXPECT_EQ(0u, ::SysStringLen(var.bstrVal));
    cell.SetText("\xE9t\xE9");
    cell.GetVariant(var);
    EXPECT_EQ(3u, ::SysStringLen(var.bstrVal));
    EXPECT_EQ(L'\u00E9', var.bstrVal[0]);
    ::VariantClear(&var);
    // Hidden states show no text; ResetValue empties it.
    cell.ModifyStyleEx(EGCSEX_EMPTY);
    EXPECT_STREQ("", CellText(cell));
    cell.ModifyStyleEx(0, EGCSEX_EMPTY);
    cell.ResetValue();
    EXPECT_TRUE(cell.IsUndefined());
    cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    EXPECT_STREQ("", CellText(cell));
}

TEST(GridCellText, StringCellsOrderAsTheirTextsByteWise)
{
    // Texts that tie in their first 8 bytes or end inside them, and bytes
    // above 0x7F: every pair orders as strcmp orders the texts (a tie goes
    // to the styles, here equal), a masked cell alike; a hidden cell
    // compares as the empty text.
    const char* const texts[] = {"",          "a", "ab",         "abcdefgh", "abcdefghi", "abcdefgg", "abcdefgh\x01",
                                 "\xE9t\xE9", "B", "zzzzzzzzzz", "abcdefgha"};
    const auto fnSign = [](int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
    for (const char* pszLeft : texts)
        for (const char* pszRight : texts)
        {
            SCOPED_TRACE(std::string(pszLeft) + " | " + pszRight);
            CExtGridCellString left;
            CExtGridCellStringMasked right;
            left.SetText(pszLeft);
            right.SetText(pszRight);
            const int nExpected = fnSign(std::strcmp(pszLeft, pszRight));
            EXPECT_EQ(nExpected, fnSign(left.Compare(0, right, 0xB0000, 0x80, 0)));
            EXPECT_EQ(-nExpected, fnSign(right.Compare(0, left, 0xB0000, 0x80, 0)));
        }
    CExtGridCellString hidden, empty;
    hidden.SetText("zzz");
    hidden.ModifyStyleEx(EGCSEX_INVISIBLE);
    empty.SetText("");
    EXPECT_EQ(0, hidden.Compare(0, empty, 0, 0, 0));
}

// A string cell of an application that shows another text than it holds
// and keeps the string cell's runtime class (it declares none of its own).
class CShownReversedStringCell : public CExtGridCellString
{
public:
    void GetText(CString& strText) const override
    {
        CExtGridCellString::GetText(strText);
        strText.MakeReverse();
    }
};

TEST(GridCellText, DerivedStringCellsOrderAsTheTextsTheyShow)
{
    // Held "ab", "ac" and "ca", shown "ba", "ac" and "ac": the shown texts
    // decide, whichever side the derived cell is on.
    CShownReversedStringCell reversed;
    CExtGridCellString plain;
    reversed.SetText("ab");
    plain.SetText("ac");
    ASSERT_STREQ("ba", CellText(reversed));
    EXPECT_GT(reversed.Compare(0, plain, 0, 0, 0), 0);
    EXPECT_LT(plain.Compare(0, reversed, 0, 0, 0), 0);
    CShownReversedStringCell other;
    other.SetText("ca");
    EXPECT_GT(reversed.Compare(0, other, 0, 0, 0), 0);
    EXPECT_LT(other.Compare(0, reversed, 0, 0, 0), 0);
}

TEST(GridCellText, IPAddressParserAndTypedDigits)
{
    struct
    {
        const char* pszText;
        bool bParsed;
        DWORD dwAddress;
    } rows[] = {
        {"192.168. 1.10", true, 0xC0A8010A},
        {"300.1.1.1", true, 0xFF010101},
        {"1.2.3.4.5", true, 0x01020304},
        {"a.b.c.d", true, 0},
        {"1.2.3.", true, 0x01020300},
        {"1.2", false, 0},
        {"1.2.3", false, 0},
        {"", false, 0},
        {"   ", false, 0},
    };
    CExtGridCellIPAddress cell;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pszText);
        DWORD dwAddress = 0xDEADBEEF;
        EXPECT_EQ(row.bParsed, ParseIPAddressText(row.pszText, dwAddress));
        if (row.bParsed)
        {
            EXPECT_EQ(row.dwAddress, dwAddress);
        }
        EXPECT_EQ(row.bParsed ? S_OK : E_FAIL, cell.ParseText(row.pszText));
    }
    // A text that parses changes the address; any other does not.
    cell.SetText("10.1.2.3");
    EXPECT_EQ(0x0A010203u, cell.GetAddress());
    EXPECT_STREQ("10.1.2.3", CellText(cell));
    cell.SetText("1.2");
    EXPECT_EQ(0x0A010203u, cell.GetAddress());
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    EXPECT_EQ(VT_UINT, var.vt);
    EXPECT_EQ(0x0A010203u, var.uintVal);
    // Typing 1 on 10.1.2.3 starts with 1.1.2.3; 3 is refused.
    CString strText = "1";
    EXPECT_TRUE(cell.IsTextAcceptable(strText));
    EXPECT_STREQ("1.1.2.3", strText);
    strText = "3";
    EXPECT_FALSE(cell.IsTextAcceptable(strText));
    strText = "8.8.8.8";
    EXPECT_TRUE(cell.IsTextAcceptable(strText));
    EXPECT_STREQ("8.8.8.8", strText);
    // Applying an edited address stores it only when saving.
    const RECT rc = {0, 0, 1, 1};
    cell.ApplyEditedIPAddress(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x7F000001, false);
    EXPECT_EQ(0x0A010203u, cell.GetAddress());
    cell.ApplyEditedIPAddress(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x7F000001, true);
    EXPECT_STREQ("127.0.0.1", CellText(cell));
    cell.ResetValue();
    EXPECT_EQ(0u, cell.GetAddress());
    EXPECT_TRUE(cell.IsUndefined());
}

TEST(GridCellText, HotKeyCell)
{
    CExtGridCellHotKey cell;
    EXPECT_STREQ("", CellText(cell));
    // Ctrl+S: the accelerator's text and VT_UI4 0x00090053; a text changes
    // nothing.
    const RECT rc = {0, 0, 1, 1};
    cell.ApplyEditedHotKey(nullptr, nullptr, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x00090053, true);
    ACCEL accel = {FVIRTKEY | FCONTROL, 'S', 0};
    EXPECT_STREQ(KeyCombinationToText(accel), CellText(cell));
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    EXPECT_EQ(VT_UI4, var.vt);
    EXPECT_EQ(0x00090053u, var.ulVal);
    cell.SetText("Alt+X");
    EXPECT_EQ(0x00090053u, cell.GetHotKey());
    // The flags word decides before the key.
    CExtGridCellHotKey cellShiftA;
    cellShiftA.SetHotKey(0x00050041);
    EXPECT_EQ(-1, cellShiftA.Compare(0, cell, 0, 0, 0));
    EXPECT_EQ(1, cell.Compare(0, cellShiftA, 0, 0, 0));
}

// A 32-bit memory DC of 60 x 20 filled white, with the GUI font.
struct CPasswordCanvas
{
    CPasswordCanvas() : hDC(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 60;
        bmi.bmiHeader.biHeight = -20;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
        hOldBitmap = ::SelectObject(hDC, hBitmap);
        hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(hDC, TRANSPARENT);
        const RECT rc = {0, 0, 60, 20};
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        dc.Attach(hDC);
    }
    ~CPasswordCanvas()
    {
        dc.Detach();
        ::SelectObject(hDC, hOldFont);
        ::SelectObject(hDC, hOldBitmap);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
    }
    std::vector<DWORD> Pixels() const { return std::vector<DWORD>(pBits, pBits + 60 * 20); }
    HDC hDC;
    HBITMAP hBitmap;
    HGDIOBJ hOldBitmap, hOldFont;
    DWORD* pBits = nullptr;
    CDC dc;
};

TEST(GridCellText, PasswordPaintsItsCharacters)
{
    const RECT rc = {2, 0, 58, 20};
    CExtGridCellPassword cell;
    cell.SetText("abcde");
    CPasswordCanvas canvas, reference, blank;
    cell.PaintText(rc, nullptr, canvas.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    RECT rcReference = rc;
    ExtDrawText(reference.hDC, "*****", 5, &rcReference,
                cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, 0, true, true, true));
    EXPECT_EQ(reference.Pixels(), canvas.Pixels());
    EXPECT_NE(blank.Pixels(), canvas.Pixels());
    // An empty text and an empty cell paint nothing.
    CPasswordCanvas empty;
    cell.SetText("");
    cell.PaintText(rc, nullptr, empty.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    cell.SetText("abc");
    cell.ModifyStyleEx(EGCSEX_EMPTY);
    cell.PaintText(rc, nullptr, empty.dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
    EXPECT_EQ(blank.Pixels(), empty.Pixels());
}

TEST(GridCellText, AssignAcrossClassesAndRuntimeClasses)
{
    CExtGridCellString cellString;
    cellString.SetText("text");
    CExtGridCellIPAddress cellAddress;
    cellAddress.SetAddress(0x01020304);
    // The string cell takes the text of string cells only; the address and
    // hot-key cells their own value, else 0; each ends defined.
    CExtGridCellPassword cellPassword;
    cellPassword.Assign(cellString);
    EXPECT_STREQ("text", CellText(cellPassword));
    cellPassword.Assign(cellAddress);
    EXPECT_STREQ("", CellText(cellPassword));
    EXPECT_FALSE(cellPassword.IsUndefined());
    CExtGridCellIPAddress cellCopy;
    cellCopy.Assign(cellAddress);
    EXPECT_EQ(0x01020304u, cellCopy.GetAddress());
    cellCopy.Assign(cellString);
    EXPECT_EQ(0u, cellCopy.GetAddress());
    EXPECT_FALSE(cellCopy.IsUndefined());

    // The masked cell copies the behaviour from another masked cell and
    // accepts any text but the empty one.
    CExtGridCellStringMasked cellMasked, cellMaskedCopy;
    cellMasked.SetText("12-ab");
    cellMasked.GetBehavior().SetMaskText("##-@@");
    cellMasked.GetBehavior().SetPlaceholderChar('*');
    cellMasked.GetBehavior().SetFillMode(true);
    cellMaskedCopy.Assign(cellMasked);
    EXPECT_STREQ("##-@@", cellMaskedCopy.GetBehavior().GetMaskText());
    EXPECT_EQ('*', cellMaskedCopy.GetBehavior().GetPlaceholderChar());
    EXPECT_TRUE(cellMaskedCopy.GetBehavior().GetFillMode());
    EXPECT_STREQ("12-ab", CellText(cellMaskedCopy));
    CString strText = "anything";
    EXPECT_TRUE(cellMasked.IsTextAcceptable(strText));
    strText.Empty();
    EXPECT_FALSE(cellMasked.IsTextAcceptable(strText));

    // The password editor hides its characters.
    bool bReadOnly = true, bHidden = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cellPassword.QueryEditorTextOptions(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0x200, bReadOnly, bHidden, clrBack,
                                        clrText);
    EXPECT_FALSE(bReadOnly);
    EXPECT_TRUE(bHidden);

    // Every class is made by its runtime class and clones into its class.
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CExtGridCellString), RUNTIME_CLASS(CExtGridCellStringMasked),
                                  RUNTIME_CLASS(CExtGridCellPassword), RUNTIME_CLASS(CExtGridCellIPAddress),
                                  RUNTIME_CLASS(CExtGridCellHotKey), RUNTIME_CLASS(CExtGridCellVariant)})
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        std::unique_ptr<CExtGridCell> pCell(static_cast<CExtGridCell*>(pClass->CreateObject()));
        ASSERT_NE(nullptr, pCell);
        EXPECT_TRUE(pCell->IsUndefined());
        std::unique_ptr<CExtGridCell> pClone(pCell->Clone());
        ASSERT_NE(nullptr, pClone);
        EXPECT_EQ(pClass, pClone->GetRuntimeClass());
    }
}

} // namespace
