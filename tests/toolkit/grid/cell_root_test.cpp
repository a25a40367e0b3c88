// The cell root and the classes of the two layer stacks: defaults, style
// words, the core operations, the provider's icon and font tables.
#include <gtest/gtest.h>

#include "tests/toolkit/grid/test_cell.h"
#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/data_provider_memory.h"

#include <functional>
#include <memory>

namespace {

using CTreeNodeBase = CExtGCE<CExtGridCell>;

// One row per class, with the answers that differ between the classes. The flags are read
// independently, so a class that has both the extents and the proportion, like the header, needs
// bHeader and bExtents both set. fnCreate hands out a raw new cell that the caller must own.
struct CellKind
{
    const char* pszName;
    std::function<CExtGridCell*()> fnCreate;
    bool bHeader;     // extents, proportion and the end ellipsis
    bool bExtents;    // extents only (the tree node's base)
    bool bValueStack; // colours, fonts, join and tip text
};

const CellKind g_rootTestKinds[] = {
    {"root", [] { return new CExtGridCell; }, false, false, false},
    {"value", [] { return new CExtGridCellEx; }, false, false, true},
    {"compact text", [] { return new CExtGridCellStringDM; }, false, false, false},
    {"header", [] { return new CExtGridCellHeader; }, true, true, false},
    {"tree node base", [] { return new CTreeNodeBase; }, false, true, false},
};

TEST(GridCellRoot, NewCellDefaultsPerClass)
{
    for (const CellKind& kind : g_rootTestKinds)
    {
        // The trace names the class in a failure message, because every expectation below runs
        // once for each row.
        SCOPED_TRACE(kind.pszName);
        std::unique_ptr<CExtGridCell> pCell(kind.fnCreate());
        // The root's default word is 0x40000000. The header adds bit 0x8 to it and is the only row
        // that differs.
        EXPECT_EQ(kind.bHeader ? 0x40000008u : 0x40000000u, pCell->GetStyle());
        // Bit 0x80 is the undefined state, so this word and IsUndefined below must agree. A new
        // cell is undefined but not empty, and those are separate bits.
        EXPECT_EQ(0x80u, pCell->GetStyleEx());
        EXPECT_EQ(-1, pCell->GetIconIndex());
        EXPECT_EQ(-1, pCell->GetFontIndex());
        EXPECT_EQ(0, pCell->GetUserData());
        EXPECT_TRUE(pCell->IsUndefined());
        EXPECT_FALSE(pCell->IsEmpty());
        EXPECT_FALSE(pCell->IsInvisible());
        // The string starts filled, so the check passes only if GetText really clears it. A getter
        // that returned without writing would leave "x".
        CString strText = "x";
        pCell->GetText(strText);
        EXPECT_TRUE(strText.IsEmpty());
        VARIANT var;
        ::VariantInit(&var);
        pCell->GetVariant(var);
        // The compact text cell always answers a string, an empty one here.
        if (pCell->IsKindOf(RUNTIME_CLASS(CExtGridCellStringDM)))
        {
            EXPECT_EQ(VT_BSTR, var.vt);
            EXPECT_EQ(0u, ::SysStringLen(var.bstrVal));
        }
        else
            EXPECT_EQ(VT_EMPTY, var.vt);
        ::VariantClear(&var);
        // The colour layer belongs to the value stack and to the header. The compact text cell and
        // the tree node base do without it and drop whatever colour is set.
        const bool bColours = kind.bValueStack || kind.bHeader;
        for (INT i = 0; i < 10; ++i)
        {
            EXPECT_EQ(COLORREF(-1), pCell->GetTextColorAt(i));
            EXPECT_EQ(COLORREF(-1), pCell->GetBackColorAt(i));
        }
        // Sentinel values: a font getter that answers false must leave its output alone, so 77 and
        // "keep" have to survive all the calls below.
        LONG nLong = 77;
        BYTE nByte = 77;
        CString strFace = "keep";
        EXPECT_FALSE(pCell->GetFontHeight(nLong) || pCell->GetFontWidth(nLong) || pCell->GetFontWeight(nLong));
        EXPECT_FALSE(pCell->GetFontItalic(nByte) || pCell->GetFontUnderline(nByte) || pCell->GetFontStrikeOut(nByte) ||
                     pCell->GetFontCharSet(nByte) || pCell->GetFontQuality(nByte) || pCell->GetFontFaceName(strFace));
        EXPECT_EQ(77, nLong);
        EXPECT_EQ(77, nByte);
        EXPECT_EQ(CString("keep"), strFace);
        EXPECT_EQ(CSize(1, 1), pCell->GetJoin());
        // Only the value stack keeps a tip text; the others answer null.
        if (kind.bValueStack)
            EXPECT_STREQ("", pCell->GetCustomTipText());
        else
            EXPECT_EQ(nullptr, pCell->GetCustomTipText());
        // -5 marks an output that was never written. The second argument of GetExtent picks the
        // value: -1 the minimum, 0 the current extent, 1 the maximum.
        INT nMin = -5, nCurrent = -5, nMax = -5, nAfter = -5, nBefore = -5;
        EXPECT_EQ(kind.bExtents, pCell->GetExtent(nMin, -1));
        EXPECT_EQ(kind.bExtents, pCell->GetExtent(nCurrent, 0));
        EXPECT_EQ(kind.bExtents, pCell->GetExtent(nMax, 1));
        EXPECT_EQ(kind.bExtents, pCell->GetExtraSpace(nAfter, true));
        EXPECT_EQ(kind.bExtents, pCell->GetExtraSpace(nBefore, false));
        if (kind.bExtents)
        {
            // The default extent follows the system's horizontal scroll bar height plus one pixel,
            // so it is computed here and not written as a constant.
            EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL) + 1, nCurrent);
            EXPECT_EQ(0, nMin);
            EXPECT_EQ(32767, nMax);
            EXPECT_EQ(0, nAfter);
            EXPECT_EQ(0, nBefore);
        }
        else
            EXPECT_EQ(-5, nCurrent);
        // Unlike GetExtent, GetExtentPercent writes its output even when it answers false: 3.0
        // becomes 0.0 for the classes without a proportion and 0.5 for the header.
        double dShare = 3.0;
        EXPECT_EQ(kind.bHeader, pCell->GetExtentPercent(dShare));
        EXPECT_EQ(kind.bHeader ? 0.5 : 0.0, dShare);
        // Colours are kept only by the classes with the colour layer.
        EXPECT_EQ(COLORREF(-1), pCell->SetTextColorAt(3, RGB(1, 2, 3)));
        // The setter answers the previous colour, which is -1 for every class, so only reading the
        // colour back tells a class that stored it from one that ignored it.
        EXPECT_EQ(bColours ? RGB(1, 2, 3) : COLORREF(-1), pCell->GetTextColorAt(3));
    }
}

TEST(GridCellRoot, StyleWordsAndReset)
{
    // Declared before the cell so that it is destroyed after it; the cell holds only a pointer to
    // the provider.
    CExtGridDataProviderMemory provider;
    CExtGridCell cell(&provider);
    EXPECT_EQ(&provider, cell.GetDataProvider());
    // Removal before addition; two zeros only read.
    EXPECT_EQ(0x40000000u, cell.ModifyStyle(0x3, 0x3));
    // ModifyStyle answers the word as it was before the call. The first call removed and added 0x3
    // together, and the bits are set now, which proves the order: (word & ~3) | 3. Adding first
    // would have left them clear.
    EXPECT_EQ(0x40000003u, cell.ModifyStyle(0, 0));
    EXPECT_EQ(0x40000003u, cell.GetStyle());
    // The answer is again the old word, 0x80. Afterwards the cell is empty and invisible at once
    // and no longer undefined.
    EXPECT_EQ(0x80u, cell.ModifyStyleEx(EGCSEX_EMPTY | EGCSEX_INVISIBLE, EGCSEX_UNDEFINED));
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_TRUE(cell.IsInvisible());
    EXPECT_FALSE(cell.IsUndefined());
    cell.SetExtStyleBit12(true);
    EXPECT_TRUE(cell.IsExtStyleBit12());
    cell.SetExtStyleBit12(false);
    EXPECT_FALSE(cell.IsExtStyleBit12());
    // The setters return the value they replace: -1 for an index not set yet, then the 4 stored by
    // the first call, and 0 for the user data.
    EXPECT_EQ(-1, cell.SetIconIndex(4));
    EXPECT_EQ(4, cell.SetIconIndex(2));
    EXPECT_EQ(-1, cell.SetFontIndex(1));
    EXPECT_EQ(0, cell.SetUserData(9));
    // Reset: undefined again, both words back to their defaults, indices and
    // user data cleared, and the provider link gone.
    cell.Reset();
    // The provider link is cleared with the rest, so a cell that is reset must be given its
    // provider again before its icon or font index can find anything.
    EXPECT_EQ(nullptr, cell.GetDataProvider());
    EXPECT_EQ(0x40000000u, cell.GetStyle());
    EXPECT_EQ(0x80u, cell.GetStyleEx());
    EXPECT_EQ(-1, cell.GetIconIndex());
    EXPECT_EQ(-1, cell.GetFontIndex());
    EXPECT_EQ(0, cell.GetUserData());
}

// The hidden states are read through GetStyleEx, so a class answering its
// own word changes them all.
class CWordCell : public CExtGridCell
{
public:
    // Replaces the stored word altogether; ModifyStyleEx has no influence on what this cell
    // answers.
    DWORD GetStyleEx() const override { return m_dwWord; }
    DWORD m_dwWord = 0;
};

TEST(GridCellRoot, StateTestsReadTheGetter)
{
    // Each row after the first sets a single bit and expects a single test to answer true, so a
    // test that looked at a neighbouring bit would fail in two rows. The first row shows that no
    // test is true for a zero word.
    struct
    {
        DWORD dwWord;
        bool bEmpty, bInvisible, bUndefined, bAutoSize, bBit8, bBit12;
    } rows[] = {
        {0, false, false, false, false, false, false},       {0x8, true, false, false, false, false, false},
        {0x100000, false, true, false, false, false, false}, {0x80, false, false, true, false, false, false},
        {0x800, false, false, false, true, false, false},    {0x100, false, false, false, false, true, false},
        {0x1000, false, false, false, false, false, true},
    };
    for (const auto& row : rows)
    {
        CWordCell cell;
        cell.m_dwWord = row.dwWord;
        SCOPED_TRACE(row.dwWord);
        EXPECT_EQ(row.bEmpty, cell.IsEmpty());
        EXPECT_EQ(row.bInvisible, cell.IsInvisible());
        EXPECT_EQ(row.bUndefined, cell.IsUndefined());
        EXPECT_EQ(row.bAutoSize, cell.IsEditorAutoSize());
        EXPECT_EQ(row.bBit8, cell.IsExtStyleBit8());
        EXPECT_EQ(row.bBit12, cell.IsExtStyleBit12());
    }
}

TEST(GridCellRoot, IconAndFontOfTheProvider)
{
    CExtGridDataProviderMemory provider;
    CExtCmdIcon icon;
    // Five icons make the indices 0 to 4 valid, while the single font below makes only index 0
    // valid. Index 4 therefore finds an icon but no font.
    for (int i = 0; i < 5; ++i)
        provider.InsertIcon(&icon);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ASSERT_EQ(0, provider.InsertFont(hFont));
    // The rows cover the first index past the end (5), the "none" value (-1), a valid index
    // without a provider, and both ends of the valid range.
    struct
    {
        bool bProvider;
        INT nIndex;
        bool bIcon;
    } rows[] = {{true, 5, false}, {true, -1, false}, {false, 0, false}, {true, 0, true}, {true, 4, true}};
    for (const auto& row : rows)
    {
        CExtGridCell cell(row.bProvider ? &provider : nullptr);
        cell.SetIconIndex(row.nIndex);
        cell.SetFontIndex(row.nIndex);
        SCOPED_TRACE(row.nIndex);
        // The cell must answer the provider's own pointer, so it is compared with GetIconAt and
        // not with the local icon.
        EXPECT_EQ(row.bIcon ? provider.GetIconAt(row.nIndex) : nullptr, cell.GetIcon());
        // An empty icon measures 0 by 0 like a missing one.
        EXPECT_EQ(CSize(0, 0), cell.GetIconSize());
        const bool bFont = row.bProvider && row.nIndex == 0;
        EXPECT_EQ(bFont ? provider.GetFontAt(0) : nullptr, cell.GetFont());
        // Starts true because the cell must write false: the font belongs to the provider, and a
        // caller that deleted it would break every other cell using the same index.
        bool bDelete = true;
        EXPECT_EQ(cell.GetFont(), cell.OnQueryFont(nullptr, 0, 0, 0, 0, 0, 0, 0, bDelete));
        EXPECT_FALSE(bDelete);
    }
}

TEST(GridCellRoot, TextVariantAndEditing)
{
    CExtGridDataProviderMemory provider;
    CExtGridCellStringDM cell(&provider);
    // Byte 0xE9 is U+00E9 in Windows-1252, so the narrow text of three bytes must come out as
    // three wide characters on both conversion paths below.
    cell.SetText("\xE9t\xE9");
    VARIANT var;
    ::VariantInit(&var);
    // The root's conversion (through GetText) and the compact cell's own.
    cell.CExtGridCell::GetVariant(var);
    ASSERT_EQ(VT_BSTR, var.vt);
    EXPECT_EQ(std::wstring(L"\u00E9t\u00E9"), std::wstring(var.bstrVal));
    cell.GetVariant(var);
    ASSERT_EQ(VT_BSTR, var.vt);
    EXPECT_EQ(std::wstring(L"\u00E9t\u00E9"), std::wstring(var.bstrVal));
    ::VariantClear(&var);
    CString strText;
    cell.GetTextForEditing(strText);
    EXPECT_EQ(CString("\xE9t\xE9"), strText);
    // Each hidden state is tried alone and taken away again at the end of the pass. The text
    // itself stays stored; only the reading of it is suppressed, with an empty string for editing
    // and null for the buffer.
    for (DWORD dwHidden : {EGCSEX_EMPTY, EGCSEX_INVISIBLE, EGCSEX_UNDEFINED})
    {
        cell.ModifyStyleEx(dwHidden);
        cell.GetTextForEditing(strText);
        EXPECT_TRUE(strText.IsEmpty()) << dwHidden;
        EXPECT_EQ(nullptr, cell.GetTextBuffer()) << dwHidden;
        cell.ModifyStyleEx(0, dwHidden);
    }
}

// A cell whose value type refuses some texts.
class CDigitsCell : public CExtGridCell
{
public:
    // The base runs first, and only its 0 lets the digit check go on, so a null pointer, which the
    // base refuses, never reaches strspn. For "1a" strspn gives 1 and strlen 2, hence E_FAIL; an
    // empty text gives 0 and 0 and passes.
    HRESULT ParseText(LPCTSTR pszText) const override
    {
        HRESULT hr = CExtGridCell::ParseText(pszText);
        if (hr == 0 && std::strspn(pszText, "0123456789") != std::strlen(pszText))
            hr = E_FAIL;
        return hr;
    }
};

TEST(GridCellRoot, TextAcceptance)
{
    // Null is an invalid argument, while an empty string parses. Refusing the empty text is left
    // to IsTextAcceptable, as the rows below show.
    EXPECT_EQ(E_INVALIDARG, CExtGridCell().ParseText(nullptr));
    EXPECT_EQ(0, CExtGridCell().ParseText(""));
    // An empty text is refused even with the accept-any bit, although ParseText lets it through.
    // That bit otherwise overrides the parser: "1a" fails without it and passes with it.
    struct
    {
        const char* pszText;
        bool bAnyText;
        bool bAcceptable;
    } rows[] = {{"", true, false}, {"", false, false}, {"12", false, true}, {"1a", false, false}, {"1a", true, true}};
    for (const auto& row : rows)
    {
        CDigitsCell cell;
        if (row.bAnyText)
            cell.ModifyStyleEx(EGCSEX_ACCEPT_ANY_TEXT);
        CString strText = row.pszText;
        EXPECT_EQ(row.bAcceptable, cell.IsTextAcceptable(strText)) << row.pszText << " " << row.bAnyText;
    }
}

TEST(GridCellRoot, AccelCommands)
{
    // Three groups: 1 and 0x8000 are answered without touching the value, 2, 4, 512 and 0x10000
    // also make the cell undefined, and the rest are declined. Commands are matched as given, and
    // 0 is no command.
    struct
    {
        DWORD dwCommand;
        bool bAnswer, bReset;
    } rows[] = {{1, true, false},      {0x8000, true, false},  {2, true, true},   {4, true, true},
                {512, true, true},     {0x10000, true, true},  {8, false, false}, {0, false, false},
                {0x800, false, false}, {0x20000, false, false}};
    for (const auto& row : rows)
    {
        CExtGridCell cell;
        // A new cell is already undefined, so the bit is removed first. Otherwise the check for
        // the reset would pass without any reset.
        cell.ModifyStyleEx(0, EGCSEX_UNDEFINED);
        EXPECT_EQ(row.bAnswer, cell.OnBeforeAccelCommand(row.dwCommand, nullptr, nullptr, 0, 0)) << row.dwCommand;
        EXPECT_EQ(row.bReset, cell.IsUndefined()) << row.dwCommand;
        EXPECT_FALSE(cell.OnAfterAccelCommand(row.dwCommand, nullptr, nullptr, 0, 0));
    }
}

TEST(GridCellRoot, ButtonInfo)
{
    // Kind 0 is the ellipsis button, 1 the drop-down, 2 the up half and 3 the down half of the
    // spin pair. Pressed and enabled are independent, so a disabled down button can still read as
    // pressed. Disabling one half leaves the other enabled, and read-only disables the drop-down.
    // Kind 4 does not exist even with every style bit set.
    struct
    {
        INT nKind;
        DWORD dwStyle, dwStyleEx;
        bool bExists, bEnabled, bPressed, bStays;
        UINT nDelay;
    } rows[] = {
        {0, 0, 0, false, false, false, false, 0},
        {0, EGCS_BUTTON_ELLIPSIS | EGCS_PRESSED_ELLIPSIS, 0, true, true, true, true, 0},
        {0, EGCS_BUTTON_ELLIPSIS, EGCSEX_DISABLED_ELLIPSIS, true, false, false, true, 0},
        {1, EGCS_BUTTON_DROPDOWN, 0, true, true, false, false, 0},
        {1, EGCS_BUTTON_DROPDOWN | EGCS_READ_ONLY, 0, true, false, false, false, 0},
        {1, EGCS_BUTTON_ELLIPSIS, 0, false, false, false, false, 0},
        {2, EGCS_BUTTON_UPDOWN | EGCS_PRESSED_DOWN, EGCSEX_DISABLED_DOWN, true, true, false, true, 300},
        {3, EGCS_BUTTON_UPDOWN | EGCS_PRESSED_DOWN, EGCSEX_DISABLED_DOWN, true, false, true, true, 300},
        {4, 0xFFFFFFFF, 0, false, false, false, false, 0},
    };
    for (const auto& row : rows)
    {
        CExtGridCell cell;
        cell.ModifyStyle(row.dwStyle);
        cell.ModifyStyleEx(row.dwStyleEx);
        // The outputs start opposite to what a missing button reports, so the first row shows that
        // they are cleared even when the answer is false.
        bool bEnabled = true, bPressed = true, bStays = true;
        UINT nDelay = 7;
        SCOPED_TRACE(testing::Message() << row.nKind << " " << row.dwStyle << " " << row.dwStyleEx);
        EXPECT_EQ(row.bExists,
                  cell.QueryButtonInfo(row.nKind, nullptr, 0, 0, 0, 0, &bEnabled, &bPressed, &bStays, &nDelay));
        EXPECT_EQ(row.bEnabled, bEnabled);
        EXPECT_EQ(row.bPressed, bPressed);
        EXPECT_EQ(row.bStays, bStays);
        EXPECT_EQ(row.nDelay, nDelay);
        EXPECT_EQ(row.bEnabled, cell.IsButtonEnabled(row.nKind));
        // The four output pointers may be left out, and the answer must not depend on them.
        EXPECT_EQ(row.bExists, cell.QueryButtonInfo(row.nKind, nullptr, 0, 0, 0, 0)) << "no outputs";
    }
}

TEST(GridCellRoot, HitFlagsFromAreaTypes)
{
    // Only the signs count, not the sizes. A column type below zero adds 4 and above zero 8, a row
    // type below zero adds 1 and above zero 2, all on top of 0x100. For example (-2, 3) gives
    // 0x100 + 4 + 2 = 0x106. Two zeros give 0x200 alone.
    struct
    {
        INT nColType, nRowType;
        DWORD dwFlags;
    } rows[] = {{0, 0, 0x200},   {-1, 0, 0x104}, {1, 0, 0x108},  {0, -1, 0x101}, {0, 1, 0x102},
                {-1, -1, 0x105}, {1, 1, 0x10A},  {-2, 3, 0x106}, {5, -7, 0x109}};
    for (const auto& row : rows)
        EXPECT_EQ(row.dwFlags, GridHitFlagsFromAreaTypes(row.nColType, row.nRowType))
            << row.nColType << "," << row.nRowType;
}

TEST(GridCellRoot, CheckGlyphIsTheLargerOfBothBoxStates)
{
    CExtGridCell cell;
    // Starts negative so that an output left unwritten fails the comparisons. The null DC makes
    // the cell measure with the desktop's.
    CSize sizeDesktop(-1, -1);
    cell.MeasureCheckGlyph(sizeDesktop, nullptr, nullptr);
    EXPECT_GE(sizeDesktop.cx, 13);
    EXPECT_GE(sizeDesktop.cy, 13);
    // A given DC measures the same as the desktop's on one screen.
    HDC hScreen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(hScreen);
    CSize sizeGiven;
    cell.MeasureCheckGlyph(sizeGiven, &dc, nullptr);
    // Detached before the release, because the CDC destructor deletes a handle it still holds, and
    // a DC from GetDC must be released instead.
    dc.Detach();
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(sizeDesktop, sizeGiven);
}

TEST(GridCellRoot, PopupCellClearedWhenItDies)
{
    CExtGridCell other;
    {
        // A derived cell is used so that the clearing is seen to work from the root's part of the
        // destruction.
        CExtGridCellEx cell;
        CExtGridCell::g_pCellMenuTracking = &cell;
    }
    EXPECT_EQ(nullptr, CExtGridCell::g_pCellMenuTracking);
    // The dying cell may clear the pointer only when it is the one being tracked; a popup open on
    // another cell must survive the death of this one.
    CExtGridCell::g_pCellMenuTracking = &other;
    {
        CExtGridCell cell;
    }
    EXPECT_EQ(&other, CExtGridCell::g_pCellMenuTracking);
    // The pointer is static and outlives the test, so it is put back for the tests that follow.
    CExtGridCell::g_pCellMenuTracking = nullptr;
}

} // namespace
