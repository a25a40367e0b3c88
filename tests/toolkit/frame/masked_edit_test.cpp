// The masked edit: typing, deleting and caret movement as tables driven by
// real keyboard input, paste and cut through the clipboard, text set from
// outside, the rule archive and the behaviour edit's clipboard filter.
#include <gtest/gtest.h>

#include "edit_test_support.h"
#include "toolkit/frame/edit_with_behavior.h"

#include <memory>

namespace masked_edit_test {

using namespace edit_test;

namespace {

using Masked = CExtEditWithBehavior::CBehaviorMasked;

const RECT kEditRect = {20, 20, 260, 48};

// Keys of a typing script besides the characters typed as they are.
constexpr char kBack = '\b';
constexpr char kDel = '\x7f';
constexpr char kHome = '\x01';
constexpr char kEnd = '\x02';

class MaskedEditTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host = std::make_unique<HostWnd>(); }
    void TearDown() override
    {
        m_edit.reset();
        m_host.reset();
    }
    void Create(const char* sMask, bool bFill = true, bool bInsert = false, bool bSkip = true)
    {
        m_edit = std::make_unique<CExtEditMasked>();
        m_edit->SetFillMode(bFill);
        m_edit->SetInsertMode(bInsert);
        m_edit->SetSkipToNextField(bSkip);
        ASSERT_TRUE(m_edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kEditRect,
                                     m_host.get(), 100));
        m_edit->SetMaskText(sMask);
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(Edit());
        m_edit->SetSel(0, 0);
        PumpWithPreTranslate();
    }
    HWND Edit() const { return m_edit->GetSafeHwnd(); }
    void Play(const std::string& script)
    {
        for (char c : script)
        {
            if (c == kBack || c == kDel || c == kHome || c == kEnd)
            {
                const WORD vk = c == kBack ? VK_BACK : c == kDel ? VK_DELETE : c == kHome ? VK_HOME : VK_END;
                KeyEvent(vk, false);
                KeyEvent(vk, true);
            }
            else
                TypeText(std::string(1, c));
        }
    }

    std::unique_ptr<HostWnd> m_host;
    std::unique_ptr<CExtEditMasked> m_edit;
};

} // namespace

TEST_F(MaskedEditTest, SettingTheMaskShowsPlaceholders)
{
    Create("##/##/####");
    EXPECT_EQ("__/__/____", WindowText(Edit()));
    m_edit->SetPlaceholderChar('*');
    EXPECT_EQ("**/**/****", WindowText(Edit())) << "the shown placeholders change with it";
    Play("1");
    m_edit->SetWindowText("1*/*4/****");
    m_edit->SetPlaceholderChar('_');
    EXPECT_EQ("1_/_4/____", WindowText(Edit())) << "nothing typed is lost";
    m_edit->SetMaskText("(###)");
    EXPECT_EQ("(___)", WindowText(Edit()));
}

TEST_F(MaskedEditTest, TypingTable)
{
    struct Case
    {
        const char* sName;
        const char* sMask;
        bool bFill, bInsert, bSkip;
        std::string script;
        std::string sExpect;
        int nCaret;
    };
    const Case cases[] = {
        {"a date fills its fields", "##/##/####", true, false, true, "25122026", "25/12/2026", 10},
        {"a letter in a digit position", "##/##/####", true, false, true, "a", "__/__/____", 0},
        {"the field after a complete one is selected", "##/##/####", true, false, true, "12", "12/__/____", 3},
        {"the slash on the slash", "##/##/####", true, false, false, "12/", "12/__/____", 3},
        {"a digit on a literal goes to the next field", "##/##/####", true, false, false, "123", "12/3_/____", 4},
        {"Backspace replaces by the placeholder", "##/##/####", true, false, false, "123\b", "12/__/____", 3},
        {"Backspace after a literal only moves", "##/##/####", true, false, false, "123\b\b", "12/__/____", 2},
        {"then it deletes before the literal", "##/##/####", true, false, false, "123\b\b\b", "1_/__/____", 1},
        {"Delete replaces and moves on", "##/##/####", true, false, false, "1234\x01\x7f", "_2/34/____", 1},
        {"overwrite", "####", true, false, true,
         "1234\x01"
         "9",
         "9234", 1},
        {"no room after the mask", "##", true, false, true, "123", "12", 2},
        {"without placeholders", "###-##", false, false, true, "12345", "123-45", 6},
        {"Backspace without placeholders", "###-##", false, false, true, "12345\b", "123-4", 5},
        {"trailing literals are completed", "##)", false, false, true, "12", "12)", 2},
        // The literal that ends the mask comes back by itself: Backspace
        // after it takes the digit before it.
        {"Backspace after the last literal", "##:##h", true, false, true,
         "1234\x02"
         "\b",
         "12:3_h", 4},
        {"Backspace after the last literal, no placeholders", "##:##h", false, false, true,
         "1234\x02"
         "\b",
         "12:3", 4},
        {"letters and digits", "@@-$$", true, false, true, "ab-1c", "ab-1c", 5},
        {"a digit refused by a letter position", "@@-$$", true, false, true, "1", "__-__", 0},
    };
    for (const Case& c : cases)
    {
        Create(c.sMask, c.bFill, c.bInsert, c.bSkip);
        Play(c.script);
        EXPECT_EQ(c.sExpect, WindowText(Edit())) << c.sName;
        EXPECT_EQ(c.nCaret, Selection(Edit()).first) << c.sName;
        m_edit.reset();
    }
}

// A paste the mask takes character by character goes in as the same keys
// typed would; a text the mask cannot take whole (a letter, a date in
// another order, more than the mask holds) is refused and the field keeps
// its text, its selection and its undo, never a cut part of the paste.
TEST_F(MaskedEditTest, PasteFillsTheMaskAsTypingWouldOrIsRefusedWhole)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sName;
        const char* sMask;
        const char* sTyped; // typed before the paste, caret then moved home
        const char* sClipboard;
        const char* sExpect;
    };
    const Case cases[] = {
        {"a date's digits", "##/##/####", "", "25122026", "25/12/2026"},
        {"part of a date", "##/##/####", "", "2512", "25/12/____"},
        {"a letter", "##/##/####", "", "25a", "__/__/____"},
        {"a date in another order", "##/##/####", "16122026", "2024-02-29", "16/12/2026"},
        {"longer than the mask", "##/##/####", "16122026", "16/12/20261", "16/12/2026"},
        {"a telephone number", "(###) ###-####", "", "5551234567", "(555) 123-4567"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sName);
        Create(c.sMask, true, false, false);
        Play(c.sTyped);
        if (*c.sTyped != '\0')
            Play(std::string(1, kHome));
        ASSERT_TRUE(ClipboardGuard::Set(c.sClipboard));
        PressCombo({VK_CONTROL, 'V'});
        EXPECT_EQ(c.sExpect, WindowText(Edit()));
        if (*c.sTyped != '\0')
        {
            EXPECT_EQ(std::make_pair(0, 0), Selection(Edit())) << "the caret where it was";
            PressCombo({VK_CONTROL, 'Z'});
            EXPECT_NE(c.sExpect, WindowText(Edit())) << "the undo of the typing is still there";
        }
        m_edit.reset();
    }
}

// Typing or pasting over one field of a full date changes that field alone:
// the skip to the next field selects it with its value kept, a key over a
// selection leaves every other position where it stands, a separator typed
// on its own place only passes it, the field's own shown form pastes back,
// nothing pasted changes nothing, and only '0'-'9' are digits.
TEST_F(MaskedEditTest, EditingOneFieldOfAFullDateKeepsTheOthers)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sName;
        int nStart, nEnd;    // the selection in 16/12/2026
        const char* sTyped;  // typed keys, or null
        const char* sPasted; // or a paste
        const char* sExpect;
        std::pair<int, int> selection;
    };
    const Case cases[] = {
        {"the month overtyped", 3, 3, "05", nullptr, "16/05/2026", {6, 10}},
        {"the day overtyped", 0, 0, "0", nullptr, "06/12/2026", {1, 1}},
        {"the whole day overtyped", 0, 0, "07", nullptr, "07/12/2026", {3, 5}},
        {"the year overtyped", 6, 6, "2027", nullptr, "16/12/2027", {10, 10}},
        {"a key over the selected month", 3, 5, "0", nullptr, "16/0_/2026", {4, 4}},
        {"a key over a selection across fields", 1, 7, "3", nullptr, "13/__/_026", {3, 5}},
        {"a key over the whole text", 0, 10, "5", nullptr, "5_/__/____", {1, 1}},
        {"a refused key over a selection", 3, 5, "x", nullptr, "16/12/2026", {3, 5}},
        // '\262' is '\xB2', the superscript two.
        {"a superscript digit", 0, 0, "1\2623", nullptr, "13/12/2026", {3, 5}},
        {"the separator typed after a skip", 3, 3, "05/20", nullptr, "16/05/20__", {8, 8}},
        {"pasted over the selected month", 3, 5, nullptr, "05", "16/05/2026", {6, 10}},
        {"the field's own form pasted over everything", 0, 10, nullptr, "25/11/2024", "25/11/2024", {10, 10}},
        {"a shown form with placeholders", 0, 10, nullptr, "25/__/2024", "25/__/2024", {10, 10}},
        {"a superscript digit pasted", 0, 0, nullptr, "1\2623", "16/12/2026", {0, 0}},
        {"other separators pasted", 0, 10, nullptr, "25-11-2024", "16/12/2026", {0, 10}},
        {"a separator typed on its own place", 2, 2, "/", nullptr, "16/12/2026", {3, 3}},
        {"nothing pasted over a selection", 3, 5, nullptr, "", "16/12/2026", {3, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sName);
        Create("##/##/####");
        m_edit->SetWindowText("16/12/2026");
        m_edit->SetSel(c.nStart, c.nEnd);
        if (c.sTyped != nullptr)
            TypeText(c.sTyped);
        else
        {
            ASSERT_TRUE(ClipboardGuard::Set(c.sPasted));
            PressCombo({VK_CONTROL, 'V'});
        }
        EXPECT_EQ(c.sExpect, WindowText(Edit()));
        EXPECT_EQ(c.selection, Selection(Edit()));
        ::SetFocus(m_host->GetSafeHwnd());
        PumpWithPreTranslate();
        EXPECT_EQ(c.sExpect, WindowText(Edit())) << "the focus leaving keeps it";
        m_edit.reset();
    }
}

// Ctrl+C of a full date, pasted into an empty date field, is the same date.
TEST_F(MaskedEditTest, TheFieldsOwnCopiedTextPastesBack)
{
    ClipboardGuard guard;
    Create("##/##/####");
    m_edit->SetWindowText("16/12/2026");
    m_edit->SetSel(0, -1);
    PressCombo({VK_CONTROL, 'C'});
    EXPECT_EQ("16/12/2026", ClipboardGuard::Get());
    m_edit.reset();
    Create("##/##/####");
    PressCombo({VK_CONTROL, 'V'});
    EXPECT_EQ("16/12/2026", WindowText(Edit()));
}

// A literal the next field would also take as data ("x" before a field of
// any characters, a letter before letter fields): right after the skip it
// is the literal, typed again it is data. What the field shows, typed or
// pasted back into it empty, holds the same.
TEST_F(MaskedEditTest, ALiteralTheNextFieldAlsoTakesIsTypedThrough)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sMask;
        bool bFill;
        const char* sTyped;
        const char* sShown;
    };
    const Case cases[] = {
        {"$$x$$", true, "12x34", "12x34"},  {"$$x$$", true, "12xx3", "12xx3"}, {"$$x$$", true, "12xab", "12xab"},
        {"$$x$$", false, "12x34", "12x34"}, {"$$x$$", true, "1234", "12x34"},  {"@@a@@", true, "xyazw", "xyazw"},
        {"@@a@@", true, "xyaaw", "xyaaw"},  {"@@a@@", true, "xyzw", "xyazw"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.sMask) + " typed " + c.sTyped);
        Create(c.sMask, c.bFill);
        Play(c.sTyped);
        const std::string sShown = WindowText(Edit());
        EXPECT_EQ(c.sShown, sShown);
        m_edit.reset();
        // The shown form typed, and pasted, into the empty field.
        Create(c.sMask, c.bFill);
        Play(sShown);
        EXPECT_EQ(sShown, WindowText(Edit())) << "typed back";
        m_edit.reset();
        Create(c.sMask, c.bFill);
        ASSERT_TRUE(ClipboardGuard::Set(sShown));
        PressCombo({VK_CONTROL, 'V'});
        EXPECT_EQ(sShown, WindowText(Edit())) << "pasted back";
        m_edit.reset();
    }
}

// A paste followed by keys gives what the whole text typed gives: after a
// paste the caret stands where typing the pasted text would have left it
// (it was put back at the start, and "2026" typed after "16/12" pasted gave
// 20/26/____). With the skip to the next field and without.
TEST_F(MaskedEditTest, APasteThenTypingIsTheWholeTextTyped)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sMask;
        const char* sPasted;
        const char* sTyped;
        const char* sExpect;
    };
    const Case cases[] = {
        {"##/##/####", "16/12", "2026", "16/12/2026"},
        {"##/##/####", "16", "122026", "16/12/2026"},
        {"##/##/####", "1612", "2026", "16/12/2026"},
        {"(##) ####-####", "(11) 2345", "6789", "(11) 2345-6789"},
        {"(##) ####-####", "11", "23456789", "(11) 2345-6789"},
        {"$$x$$", "12x", "34", "12x34"},
    };
    for (const bool bSkip : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.sMask << " pasted \"" << c.sPasted << "\" then typed \"" << c.sTyped
                                              << "\"" << (bSkip ? ", skipping" : ""));
            Create(c.sMask, true, false, bSkip);
            Play(std::string(c.sPasted) + c.sTyped);
            const std::string sAllTyped = WindowText(Edit());
            const auto selAllTyped = Selection(Edit());
            m_edit.reset();
            Create(c.sMask, true, false, bSkip);
            Play(c.sPasted);
            const auto selPartTyped = Selection(Edit());
            m_edit.reset();
            Create(c.sMask, true, false, bSkip);
            ASSERT_TRUE(ClipboardGuard::Set(c.sPasted));
            PressCombo({VK_CONTROL, 'V'});
            EXPECT_EQ(selPartTyped, Selection(Edit())) << "the caret after the paste";
            Play(c.sTyped);
            EXPECT_EQ(c.sExpect, WindowText(Edit()));
            EXPECT_EQ(sAllTyped, WindowText(Edit())) << "as the whole text typed";
            EXPECT_EQ(selAllTyped, Selection(Edit()));
            m_edit.reset();
        }
    }
}

// Undo (Ctrl+Z, the context menu's command) undoes the last change the user
// made and then itself; a text set by code leaves nothing to undo.
TEST_F(MaskedEditTest, UndoTakesBackTheLastChange)
{
    Create("##/##/####", true, false, false);
    EXPECT_FALSE(m_edit->CanUndo()) << "nothing typed yet";
    Play("1234");
    EXPECT_EQ("12/34/____", WindowText(Edit()));
    EXPECT_TRUE(m_edit->CanUndo());
    PressCombo({VK_CONTROL, 'Z'});
    EXPECT_EQ("12/3_/____", WindowText(Edit()));
    PressCombo({VK_CONTROL, 'Z'});
    EXPECT_EQ("12/34/____", WindowText(Edit())) << "an undo undoes itself";
    m_edit->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ("12/3_/____", WindowText(Edit()));
    m_edit->SetWindowText("11/11/2011");
    EXPECT_FALSE(m_edit->CanUndo());
}

TEST_F(MaskedEditTest, DeletingASelectionLeavesPlaceholders)
{
    Create("##/##/####", true, false, false);
    Play("1234");
    m_edit->SetSel(0, 4);
    Play(std::string(1, kDel));
    EXPECT_EQ("__/_4/____", WindowText(Edit()));
    EXPECT_EQ(std::make_pair(0, 0), Selection(Edit()));
    // A selection of literals only collapses.
    m_edit->SetSel(2, 3);
    Play(std::string(1, kDel));
    EXPECT_EQ("__/_4/____", WindowText(Edit()));
    EXPECT_EQ(std::make_pair(2, 2), Selection(Edit()));
}

TEST_F(MaskedEditTest, PasteAndCutKeepTheMask)
{
    ClipboardGuard guard;
    struct Case
    {
        const char* sName;
        std::string sClipboard;
        std::vector<WORD> keys;
        std::string sExpect;
    };
    const Case cases[] = {
        {"digits, a letter, a digit", "12a3", {VK_CONTROL, 'V'}, "____"},
        {"Shift+Insert", "12a3", {VK_SHIFT, VK_INSERT}, "____"},
        {"far longer than the mask", std::string(5000, '7'), {VK_CONTROL, 'V'}, "____"},
        {"a matching text", "4321", {VK_CONTROL, 'V'}, "4321"},
    };
    for (const Case& c : cases)
    {
        Create("####");
        ASSERT_TRUE(ClipboardGuard::Set(c.sClipboard));
        PressCombo(c.keys);
        EXPECT_EQ(c.sExpect, WindowText(Edit())) << c.sName;
        // Refused, the selection from before; taken, the caret where the
        // same text typed leaves it.
        const int nCaret = c.sExpect == "____" ? 0 : 4;
        EXPECT_EQ(std::make_pair(nCaret, nCaret), Selection(Edit())) << c.sName;
        m_edit.reset();
    }
    // The paste message itself (the context menu's command) is refused too.
    Create("####");
    ClipboardGuard::Set("9x");
    m_edit->SendMessage(WM_PASTE);
    EXPECT_EQ("____", WindowText(Edit()));
    ClipboardGuard::Set("98");
    m_edit->SendMessage(WM_PASTE);
    EXPECT_EQ("98__", WindowText(Edit()));

    // Cut copies the selection and leaves placeholders.
    Create("##/##", true, false, false);
    Play("1234");
    m_edit->SetSel(0, 4);
    PressCombo({VK_CONTROL, 'X'});
    EXPECT_EQ("12/3", ClipboardGuard::Get());
    EXPECT_EQ("__/_4", WindowText(Edit()));
}

TEST_F(MaskedEditTest, TextFromOutsideIsCutAtTheFirstRefusal)
{
    Create("##/##");
    struct Case
    {
        const char* sSet;
        const char* sExpect;
    };
    const Case cases[] = {
        {"12/34", "12/34"}, {"12a34", "12"}, {"12/345678", "12/34"}, {"1_/_4", "1_/_4"}, {"x", ""},
    };
    for (const Case& c : cases)
    {
        m_edit->SetWindowText(c.sSet);
        EXPECT_EQ(c.sExpect, WindowText(Edit())) << c.sSet;
    }
}

namespace {

UINT UpperCase(UINT nChar)
{
    return (nChar >= 'a' && nChar <= 'z') ? nChar - 'a' + 'A' : nChar;
}

// Accepts x and y in either case (what it converts to stays valid).
int OnlyXY(UINT nChar)
{
    return UpperCase(nChar) == 'X' || UpperCase(nChar) == 'Y';
}

std::vector<BYTE> Store(Masked::CharRuleArray& arr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        arr.Serialize(ar);
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

void Load(Masked::CharRuleArray& arr, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    arr.Serialize(ar);
}

} // namespace

TEST(MaskedEditRules, ArchiveRoundTripBindsTheFunctionsAgain)
{
    Masked::CharRuleArray arr;
    Masked::AddDefaultRules(arr);
    arr.Add(Masked::CharRule('U', OnlyXY, UpperCase, RGB(1, 2, 3)));
    arr.Add(Masked::CharRule(static_cast<char>(0xE9), nullptr, nullptr));
    const std::vector<BYTE> bytes = Store(arr);
    const std::vector<BYTE> expected = {
        5,    0,    0,    0,                            // count
        '#',  0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, // "#", no colour
        '@',  0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, //
        '$',  0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, //
        'U',  0,    0,    0,    1,    2,    3,    0,    // colour RGB(1, 2, 3)
        0xE9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // sign-extended
    };
    EXPECT_EQ(expected, bytes);

    // Into an array that knows "U": its functions come back; the standard
    // characters get the standard ones.
    Masked::CharRuleArray known;
    known.Add(Masked::CharRule('U', OnlyXY, UpperCase));
    Load(known, bytes);
    ASSERT_EQ(5, known.GetSize());
    EXPECT_EQ(RGB(1, 2, 3), known[3].m_clrRule);
    EXPECT_TRUE(known[3].Validate('x'));
    EXPECT_FALSE(known[3].Validate('z'));
    EXPECT_EQ(static_cast<UINT>('X'), known[3].Convert('x'));
    EXPECT_TRUE(known[0].Validate('5'));
    EXPECT_FALSE(known[0].Validate('a'));
    EXPECT_FALSE(known[1].Validate('5'));
    EXPECT_EQ(static_cast<char>(0xE9), known[4].m_chMask);
    EXPECT_TRUE(known[4].Validate('?')) << "an unknown character accepts everything";

    // Into an empty array: "U" has no functions left.
    Masked::CharRuleArray empty;
    Load(empty, bytes);
    ASSERT_EQ(5, empty.GetSize());
    EXPECT_TRUE(empty[3].Validate('z'));
    EXPECT_TRUE(empty[0].Validate('5'));
    EXPECT_FALSE(empty[0].Validate('a'));
}

TEST(MaskedEditRules, DamagedArchivesAreRefused)
{
    const std::vector<std::vector<BYTE>> damaged = {
        {0xFF, 0xFF, 0xFF, 0x7F},   // a count no array of rules has
        {0xFF, 0xFF, 0xFF, 0xFF},   // negative
        {2, 0, 0, 0, '#', 0, 0, 0}, // cut short
    };
    for (const std::vector<BYTE>& bytes : damaged)
    {
        Masked::CharRuleArray arr;
        bool bThrown = false;
        try
        {
            Load(arr, bytes);
        }
        catch (CArchiveException* e)
        {
            bThrown = true;
            e->Delete();
        }
        EXPECT_TRUE(bThrown);
    }
}

TEST_F(MaskedEditTest, ACustomRuleConvertsTypedCharacters)
{
    Create("");
    m_edit->GetCharRules().Add(Masked::CharRule('U', OnlyXY, UpperCase));
    m_edit->SetMaskText("UU-##");
    Play("xz");
    EXPECT_EQ("X_-__", WindowText(Edit())) << "z is refused, x converted";
    Play("y1");
    EXPECT_EQ("XY-1_", WindowText(Edit()));
}

TEST_F(MaskedEditTest, RichEditShowsRulePositionsInTheirColours)
{
    ASSERT_NE(nullptr, ::LoadLibraryA("riched20.dll"));
    m_edit = std::make_unique<CExtEditMasked>();
    const COLORREF clrDigits = RGB(200, 0, 0);
    m_edit->GetCharRules()[0].m_clrRule = clrDigits; // "#"
    const RECT rc = {20, 60, 260, 88};
    ASSERT_TRUE(m_edit->CreateEx(WS_EX_CLIENTEDGE, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc,
                                 m_host.get(), 101));
    ASSERT_TRUE(m_edit->IsRichMode());
    m_edit->SetMaskText("@-##");
    m_edit->SetText("a-12");
    CString sText;
    m_edit->GetText(sText);
    EXPECT_EQ(std::string("a-12"), std::string(sText));
    const auto colourAt = [&](int nPos) {
        m_edit->SendMessage(EM_SETSEL, nPos, nPos + 1);
        CHARFORMAT cf = {};
        cf.cbSize = sizeof cf;
        m_edit->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        return cf.crTextColor;
    };
    EXPECT_EQ(clrDigits, colourAt(2));
    EXPECT_EQ(clrDigits, colourAt(3));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), colourAt(0)) << "a rule without a colour";
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), colourAt(1)) << "a literal";
    // Text from outside is filtered in rich mode too.
    m_edit->SetWindowText("b-x");
    m_edit->GetText(sText);
    EXPECT_EQ(std::string("b-"), std::string(sText));
}

} // namespace masked_edit_test
