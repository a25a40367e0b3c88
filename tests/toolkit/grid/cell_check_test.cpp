// The yes/no cells without a window: the check box's states and state
// texts (parse and set tables, the two kept oddities), the radio button's
// value, the boolean cell's parse and set table, its steps and texts, and
// the Assign, ResetValue and comparison rows of the three classes.
#include <gtest/gtest.h>

#include "toolkit/grid/cells/grid_cell_check.h"

namespace {

// Checks the three cell classes as plain objects, with no grid: a state goes in through SetCheck,
// SetValue, SetText or the style word and is read back as style bits, variant, text and comparison
// result. The two helpers read a cell's variant and shown text for these checks. Tables drive the
// stepping and parsing rules, and their rows either set the starting state anew or use a new cell,
// so no row depends on the one before. Order matters inside a test where an option, such as three
// states, decides what a later call accepts.
DWORD CheckVariantUi4(const CExtGridCell& cell)
{
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    // Not fatal: with another type the failure is recorded and the value is still returned. An
    // unsigned integer variant owns nothing, so it needs no clearing.
    EXPECT_EQ(VT_UI4, var.vt);
    return var.ulVal;
}

CString CheckText(const CExtGridCell& cell)
{
    CString str;
    cell.GetText(str);
    return str;
}

} // namespace

TEST(GridCellCheckBox, StatesLiveInTheStyleWord)
{
    CExtGridCellCheckBox cell;
    // A new box is an unchecked check type that opens no in-place editor, and it counts as
    // undefined until a state is set.
    EXPECT_EQ(EGCS_CHK_CHECK | EGCS_NO_INPLACE_CONTROL, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_NO_INPLACE_CONTROL));
    EXPECT_TRUE(cell.IsUndefined());
    // SetCheck returns the state before the call: 0 here although the box is now checked, and
    // later 1 and 2 in the same way.
    EXPECT_EQ(0, cell.SetCheck(1));
    EXPECT_EQ(EGCS_CHK_CHECK | EGCS_CHECKED, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
    EXPECT_FALSE(cell.IsUndefined());
    // The third state only with three states; other requests change nothing.
    EXPECT_EQ(1, cell.SetCheck(2));
    EXPECT_EQ(1, cell.GetCheck());
    // 7 is no state; the call returns the current 1 and leaves it in place.
    EXPECT_EQ(1, cell.SetCheck(7));
    cell.SetThreeState(true);
    EXPECT_EQ(1, cell.SetCheck(2));
    EXPECT_EQ(EGCS_CHK_INDETERMINATE | EGCS_CHECKED, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
    // The variant holds the state number itself, so an indeterminate box gives 2 and not just a
    // yes or no.
    EXPECT_EQ(2u, CheckVariantUi4(cell));
    EXPECT_EQ(2, cell.SetCheck(0));
    EXPECT_EQ(EGCS_CHK_CHECK, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
    EXPECT_EQ(0u, CheckVariantUi4(cell));

    // The next state of a click or key: three states cycle; two states take
    // the opposite, the indeterminate state (set by style) going to unchecked.
    struct Row
    {
        bool bThree;
        DWORD dwStyle;
        INT nNext;
    } rows[] = {
        {true, EGCS_CHK_CHECK, 1},
        {true, EGCS_CHK_CHECK | EGCS_CHECKED, 2},
        {true, EGCS_CHK_INDETERMINATE | EGCS_CHECKED, 0},
        {false, EGCS_CHK_CHECK, 1},
        {false, EGCS_CHK_CHECK | EGCS_CHECKED, 0},
        {false, EGCS_CHK_INDETERMINATE | EGCS_CHECKED, 0},
    };
    for (const Row& row : rows)
    {
        cell.SetThreeState(row.bThree);
        // The style is written directly because SetCheck would not put a two-state box into the
        // indeterminate state that the last row needs.
        cell.ModifyStyle(row.dwStyle, EGCS_CHK_MASK | EGCS_CHECKED);
        EXPECT_EQ(row.nNext, cell.NextCheckState()) << row.bThree << " " << std::hex << row.dwStyle;
    }
}

TEST(GridCellCheckBox, StateTextsParseAndSetWithoutCase)
{
    CExtGridCellCheckBox cell;
    cell.SetText("own");
    EXPECT_STREQ("own", CheckText(cell));
    // Without the option the string cell's parsing.
    EXPECT_EQ(S_OK, cell.ParseText("anything"));
    // From here the cell shows the text of its state, and parsing accepts only the state texts;
    // the text stored above is no longer shown.
    cell.SetAutoText(true);
    cell.SetCheck(1);
    EXPECT_STREQ("True", CheckText(cell));

    struct Row
    {
        bool bThree;
        const char* pszText;
        HRESULT hrParse;
        // A refused text such as "maybe" leaves the 1. Empty and null texts are refused by
        // ParseText too, yet SetText moves the box: to 0 with two states, and for the empty text
        // to 2 with three.
        INT nStateAfter; // from the checked state
    } rows[] = {
        {false, "true", S_OK, 1},         {false, "FALSE", S_OK, 0},
        {false, "False", S_OK, 0},        {false, "indeterminate", E_FAIL, 1},
        {true, "INDETERMINATE", S_OK, 2}, {false, "maybe", E_FAIL, 1},
        {false, "", E_FAIL, 0},           {true, "", E_FAIL, 2},
        {false, nullptr, E_FAIL, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszText != nullptr ? row.pszText : "(null)");
        cell.SetThreeState(row.bThree);
        // Every row starts from checked, so a result of 0 or 2 shows that SetText changed the
        // state.
        cell.SetCheck(1);
        EXPECT_EQ(row.hrParse, cell.ParseText(row.pszText));
        cell.SetText(row.pszText);
        EXPECT_EQ(row.nStateAfter, cell.GetCheck());
    }
    cell.SetThreeState(true);
    cell.SetCheck(2);
    EXPECT_STREQ("Indeterminate", CheckText(cell));
    // The state text is the editor's text: the editor is read-only.
    bool bReadOnly = false, bHidden = false;
    COLORREF clrBack = 0, clrText = 0;
    // Both flags start as false, so a true read-only flag can only come from this call.
    cell.QueryEditorTextOptions(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, bReadOnly, bHidden, clrBack, clrText);
    EXPECT_TRUE(bReadOnly);
    // Hidden and undefined cells show nothing.
    cell.ModifyStyleEx(EGCSEX_INVISIBLE);
    EXPECT_STREQ("", CheckText(cell));
}

TEST(GridCellCheckBox, NewCellsTakeTheSharedDefaultTexts)
{
    const CExtGridCellCheckBox::DefaultTexts_t& texts = CExtGridCellCheckBox::GetDefaultTexts();
    EXPECT_STREQ("True", texts.m_strTrue);
    EXPECT_STREQ("False", texts.m_strFalse);
    EXPECT_STREQ("Indeterminate", texts.m_strIndeterminate);
    // The same address on each call: the defaults are one shared object, not a copy.
    EXPECT_EQ(&texts, &CExtGridCellCheckBox::GetDefaultTexts());
    CExtGridCellCheckBox cell;
    // Needed for index 2: without three states that index gives the checked text.
    cell.SetThreeState(true);
    const char* const kExpected[] = {"False", "True", "Indeterminate"};
    for (int nState = 0; nState < 3; ++nState)
    {
        CString str;
        cell.GetStateText(nState, str);
        EXPECT_STREQ(kExpected[nState], str) << nState;
    }
}

TEST(GridCellCheckBox, TheThirdStateTextWithoutThreeStatesIsTheCheckedText)
{
    CExtGridCellCheckBox cell;
    cell.SetAutoText(true);
    // With two states the request for text 2 lands on the checked text, so both indexes read "Sim"
    // afterwards.
    cell.SetStateText(2, "Sim");
    CString str;
    cell.GetStateText(1, str);
    EXPECT_STREQ("Sim", str);
    cell.GetStateText(2, str);
    EXPECT_STREQ("Sim", str);
    cell.SetThreeState(true);
    // With three states the third text has its own place. Null empties it, and the checked text
    // keeps "Sim".
    cell.SetStateText(2, nullptr);
    cell.GetStateText(2, str);
    EXPECT_STREQ("", str);
    cell.GetStateText(1, str);
    EXPECT_STREQ("Sim", str);
}

TEST(GridCellCheckBox, AssignResetAndCompare)
{
    CExtGridCellCheckBox source;
    source.SetText("own text");
    source.SetThreeState(true);
    source.SetStateText(1, "Sim");
    // Possible only because three states were switched on first; otherwise the box would refuse 2
    // and stay unchecked.
    source.SetCheck(2);
    CExtGridCellCheckBox copy;
    copy.Assign(source);
    EXPECT_TRUE(copy.IsThreeState());
    EXPECT_EQ(2, copy.GetCheck());
    EXPECT_STREQ("own text", CheckText(copy));
    CString str;
    copy.GetStateText(1, str);
    EXPECT_STREQ("Sim", str);
    EXPECT_EQ(0, copy.Compare(0, source, 0xFFFFFFFF, 0xFFFFFFFF, 0));

    // From a text cell: options cleared, texts emptied, the text copied.
    CExtGridCellString text;
    text.SetText("abc");
    // A string cell has no state texts to give, so the copy's become empty; they do not return to
    // the defaults such as "False".
    copy.Assign(text);
    EXPECT_FALSE(copy.IsThreeState());
    copy.GetStateText(0, str);
    EXPECT_STREQ("", str);
    EXPECT_STREQ("abc", CheckText(copy));

    // Showing state texts the texts take no part in the comparison.
    CExtGridCellCheckBox a, b;
    a.SetText("a");
    b.SetText("b");
    EXPECT_EQ(-1, a.Compare(0, b, 0, 0, 0));
    // Only the left cell shows state texts, and that is enough: "a" against "b" gave -1 before and
    // gives 0 now, as both boxes are unchecked.
    a.SetAutoText(true);
    EXPECT_EQ(0, a.Compare(0, b, 0, 0, 0));

    source.ResetValue();
    EXPECT_EQ(0, source.GetCheck());
    EXPECT_TRUE(source.IsUndefined());
    // An undefined cell shows nothing, and state texts would hide the stored one. With both out of
    // the way, the empty result proves that ResetValue dropped "own text".
    source.SetAutoText(false);
    source.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    EXPECT_STREQ("", CheckText(source));
}

TEST(GridCellRadioButton, IsARadioWithoutAThirdState)
{
    CExtGridCellRadioButton cell;
    EXPECT_EQ(EGCS_CHK_RADIO | EGCS_NO_INPLACE_CONTROL, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_NO_INPLACE_CONTROL));
    const RECT rc = {0, 0, 10, 10};
    // The request for state 2 is refused and the button stays off. The grid pointer is null, so
    // the call has to work without a window.
    EXPECT_FALSE(cell.SetCheckState(2, nullptr, 0, 0, 0, 0, rc, rc));
    EXPECT_EQ(0u, CheckVariantUi4(cell));
    cell.SetCheckState(1, nullptr, 0, 0, 0, 0, rc, rc);
    EXPECT_EQ(EGCS_CHK_RADIO | EGCS_CHECKED, cell.GetStyle() & (EGCS_CHK_MASK | EGCS_CHECKED));
    EXPECT_EQ(1u, CheckVariantUi4(cell));
}

TEST(GridCellBool, ParseAndSetTable)
{
    struct Row
    {
        const char* pszTrue;
        const char* pszFalse;
        const char* pszText;
        HRESULT hrParse;
        // Both 0 and -1 end as false, since each cell starts from false; the two are told apart by
        // the parse result.
        int nValue; // after SetText from false; -1: unchanged (stays false)
    } rows[] = {
        {"Yes", "No", "yes", S_OK, 1},
        {"Yes", "No", "y", S_OK, 1},
        {"Yes", "No", "n", S_OK, 0},
        {"Yes", "No", "Nope", S_OK, 0},
        {"Yes", "No", "1", S_OK, 1},
        {"Yes", "No", "0", S_OK, 0},
        {"Yes", "No", "x", E_FAIL, -1},
        {"Yes", "No", "", E_FAIL, -1},
        {"1", "0", "1", S_OK, 1},
        {"1", "0", "x", E_FAIL, -1},
        {"1", "0", "10", S_OK, 1},
        // Equal first letters: only the texts themselves.
        {"Sim", "Sem", "s", E_FAIL, -1},
        {"Sim", "Sem", "SIM", S_OK, 1},
        {"Sim", "Sem", "1", E_FAIL, -1},
        // An empty value text: only the other text itself.
        {"", "No", "n", E_FAIL, -1},
    };
    // With "Yes" and "No" the first letter decides, so "Nope" gives false, and the digits 1 and 0
    // work as well. "Sim" and "Sem" share their first letter, so "s" and even "1" are refused and
    // only a full text counts, in any case.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.pszTrue) + "/" + row.pszFalse + " <- " + row.pszText);
        CExtGridCellBool cell;
        cell.SetValueText(true, row.pszTrue);
        cell.SetValueText(false, row.pszFalse);
        cell.SetValue(false);
        EXPECT_EQ(row.hrParse, cell.ParseText(row.pszText));
        cell.SetText(row.pszText);
        EXPECT_EQ(row.nValue == 1, cell.GetValue());
    }
    CExtGridCellBool cell;
    // Null is answered with its own error here, while the check box with state texts gives the
    // same E_FAIL as for unknown text.
    EXPECT_EQ(E_INVALIDARG, cell.ParseText(nullptr));
}

TEST(GridCellBool, ValueTextsStepsAndRows)
{
    CExtGridCellBool cell;
    EXPECT_EQ(EGCS_BUTTON_DROPDOWN, cell.GetStyle() & EGCS_BUTTON_DROPDOWN);
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_STREQ("", CheckText(cell));
    // An undefined cell has no value to toggle, so stepping is not offered until SetValue has run.
    EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
    // The result is false although the cell now holds true, so it is not the new value.
    EXPECT_FALSE(cell.SetValue(true));
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_STREQ("True", CheckText(cell));
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    EXPECT_EQ(VT_BOOL, var.vt);
    // VARIANT_TRUE is -1, so a comparison with 1 would fail.
    EXPECT_EQ(VARIANT_TRUE, var.boolVal);
    // Both steps toggle.
    EXPECT_TRUE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(cell.GetValue());
    EXPECT_TRUE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_TRUE(cell.GetValue());
    EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_FALSE(cell.GetValue());
    // Each flag starts opposite to what is expected, so the call has to write both.
    bool bReadOnly = false, bHidden = true;
    COLORREF clrBack = 0, clrText = 0;
    cell.QueryEditorTextOptions(nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, bReadOnly, bHidden, clrBack, clrText);
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(bHidden);

    // Assign: the texts from a boolean cell, the defaults from another.
    cell.SetValueText(true, "Sim");
    cell.SetValue(true);
    CExtGridCellBool copy;
    copy.Assign(cell);
    EXPECT_STREQ("Sim", CheckText(copy));
    EXPECT_EQ(0, copy.Compare(0, cell, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    CExtGridCellString text;
    text.SetText("x");
    // The string cell brings no value texts, so "Sim" gives way to the default "True"; a check box
    // empties its state texts in the same case.
    copy.Assign(text);
    CString str;
    copy.GetValueText(true, str);
    EXPECT_STREQ("True", str);

    // False sorts before true; equal values ignore the value bit.
    CExtGridCellBool no, yes;
    no.SetValue(false);
    yes.SetValue(true);
    EXPECT_EQ(-1, no.Compare(0, yes, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    EXPECT_EQ(1, yes.Compare(0, no, 0xFFFFFFFF, 0xFFFFFFFF, 0));
    yes.ResetValue();
    EXPECT_FALSE(yes.GetValue());
    EXPECT_TRUE(yes.IsUndefined());
}
