// The client's message box: button sets, texts and results of each style,
// Escape and the close box, the default button, and the size from the text.
#include "client/message_box.h"

#include "tests/client/app_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the client's message boxes through their real modal loop and checks what each style shows
// and returns. For the button sets, each row of a case table is played through RunBox twice, once
// with Escape and once with a close request, because either action may end the box. RunBox reads
// the buttons while the window still exists and hands back an Outcome to compare with the row. The
// later tests look at the style bits, the measured window size, and a recorder that answers
// without any window.
struct ButtonSeen
{
    std::string text;
    int id;
    bool isDefault;
};

// Lists the push buttons in the order the window manager walks the dialog's children. The tests
// compare by index, so this order is part of what they check.
std::vector<ButtonSeen> Buttons(HWND dialog)
{
    std::vector<ButtonSeen> out;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        char name[16] = {}, text[64] = {};
        ::GetClassNameA(child, name, sizeof(name));
        // Compared without regard to case. A class name too long for the buffer is cut to 15
        // characters, which still cannot match by accident.
        if (_stricmp(name, "Button") != 0)
            continue;
        ::GetWindowTextA(child, text, sizeof(text));
        // Asked as the dialog manager asks (the themed buttons are owner-drawn
        // windows whose style no longer shows the type).
        const bool isDefault = (::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        out.push_back({text, ::GetDlgCtrlID(child), isDefault});
    }
    return out;
}

bool HasCloseItem(HWND dialog)
{
    // FALSE returns the window's current system menu instead of resetting it. GetMenuState gives
    // -1 only when the item is absent, so a greyed Close item would still count as present.
    HMENU menu = ::GetSystemMenu(dialog, FALSE);
    return menu && ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != UINT(-1);
}

enum class Action
{
    Escape,
    Close
};

struct StyleCase
{
    UINT style;
    // Runs parallel to ids, both in button order. The last id matters twice: RunBox uses it to end
    // a box that ignored the action.
    std::vector<std::string> texts;
    std::vector<int> ids;
    int escapeResult; // -1: Escape is swallowed
    int closeResult;  // -1: the close box does nothing
};

struct Outcome
{
    std::vector<ButtonSeen> buttons;
    bool hasClose = false;
    bool survived = false; // still open after the action
    // When survived is true this is the id of the last button, clicked to end the box, and not an
    // effect of the action.
    INT_PTR result = 0;
};

// Shows one box and tries one action on it. The first callback records the buttons and posts the
// action; a second callback comes only if the box is still open, and that is how survived gets
// set.
Outcome RunBox(UINT style, Action action, LPCSTR text = "Texto da mensagem")
{
    ClientTestApp();
    Outcome out;
    int step = 0;
    CMessageBox box(text, "Atenção", style);
    out.result = DriveModal([&] { return box.DoModal(); },
                            [&](HWND dialog) {
                                if (step++ == 0)
                                {
                                    out.buttons = Buttons(dialog);
                                    out.hasClose = HasCloseItem(dialog);
                                    HWND first = ::GetWindow(dialog, GW_CHILD);
                                    // Passes over children with the id 0xFFFF, so the key goes to
                                    // the first child with an id of its own. If there is none,
                                    // first ends up null and the dialog itself gets the key.
                                    while (first && ::GetDlgCtrlID(first) == 0xFFFF)
                                        first = ::GetWindow(first, GW_HWNDNEXT);
                                    // Posted, not sent: Escape is handled as the modal loop takes
                                    // the key from the queue, and a direct send would bypass that.
                                    if (action == Action::Escape)
                                        ::PostMessageA(first ? first : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
                                    else
                                        ::PostMessageA(dialog, WM_CLOSE, 0, 0);
                                    // False keeps the driver going, so the callback runs again if
                                    // the box outlives the action.
                                    return false;
                                }
                                // Still open: the action did nothing; end it with the last button.
                                out.survived = true;
                                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(out.buttons.back().id, BN_CLICKED), 0);
                                return true;
                            });
    return out;
}

// Escape and the close box can differ within one row: a lone Ok answers Escape with IDOK, yet
// ignores the close request.
const StyleCase kCases[] = {
    {MB_OK, {"Ok"}, {IDOK}, IDOK, -1},
    {MB_OKCANCEL, {"Ok", "Cancelar"}, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {"&Abortar", "&Tentar novamente", "&Ignorar"}, {IDABORT, IDRETRY, IDIGNORE}, -1, -1},
    {MB_YESNOCANCEL, {"&Sim", "&Não", "Cancelar"}, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
    {MB_YESNO, {"&Sim", "&Não"}, {IDYES, IDNO}, -1, -1},
    {MB_RETRYCANCEL, {"&Tentar novamente", "Cancelar"}, {IDRETRY, IDCANCEL}, IDCANCEL, IDCANCEL},
    {13, {"&Sim", "&Não", "Sim p/ &todos", "Não p/ to&dos"}, {IDYES, IDNO, IDYESTOALL, IDNOTOALL}, -1, -1},
    {14,
     {"&Sim", "&Não", "Sim p/ &todos", "Não p/ to&dos", "Cancelar"},
     {IDYES, IDNO, IDYESTOALL, IDNOTOALL, IDCANCEL},
     IDCANCEL,
     IDCANCEL},
    {MB_OK | MB_HELP, {"Ok", "&Ajuda"}, {IDOK, IDHELP}, IDOK, -1},
    // Sets that would have no button get an Ok.
    {6, {"Ok"}, {IDOK}, IDOK, -1},
    {15, {"Ok"}, {IDOK}, IDOK, -1},
};

} // namespace

TEST(MessageBoxTest, ButtonSetsAndTheirResults)
{
    for (const StyleCase& c : kCases)
    {
        SCOPED_TRACE("style " + std::to_string(c.style));
        const Outcome escape = RunBox(c.style, Action::Escape);
        // Must stop the test on a mismatch, since the loop below indexes the buttons by the row's
        // size.
        ASSERT_EQ(c.texts.size(), escape.buttons.size());
        for (size_t i = 0; i < c.texts.size(); ++i)
        {
            EXPECT_EQ(c.texts[i], escape.buttons[i].text);
            EXPECT_EQ(c.ids[i], escape.buttons[i].id);
        }
        // The close box exists exactly when Cancel is the escape button.
        EXPECT_EQ(c.closeResult == IDCANCEL, escape.hasClose);
        // For MB_YESNO, Escape is swallowed, RunBox then clicks the last button, and the result is
        // IDNO, the last id of the row.
        if (c.escapeResult < 0)
        {
            EXPECT_TRUE(escape.survived);
            EXPECT_EQ(c.ids.back(), escape.result);
        }
        else
        {
            EXPECT_FALSE(escape.survived);
            EXPECT_EQ(c.escapeResult, escape.result);
        }
        const Outcome close = RunBox(c.style, Action::Close);
        if (c.closeResult < 0)
        {
            EXPECT_TRUE(close.survived);
            EXPECT_EQ(c.ids.back(), close.result);
        }
        else
        {
            EXPECT_FALSE(close.survived);
            EXPECT_EQ(c.closeResult, close.result);
        }
    }
}

TEST(MessageBoxTest, StyleBitsChooseDefaultIconAndTopmost)
{
    // Never shown: the getters already answer after construction. Indexes count from zero, so
    // MB_DEFBUTTON2 gives 1.
    CMessageBox question("Pergunta", "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(1, question.GetDefaultIndex());
    EXPECT_NE(nullptr, question.GetIconHandle());
    EXPECT_FALSE(question.IsSystemModal());
    CMessageBox plain("Texto", "", MB_OK);
    EXPECT_EQ(nullptr, plain.GetIconHandle());
    EXPECT_EQ(0, plain.GetEscapeIndex());
    CMessageBox okCancel("Texto", "", MB_OKCANCEL | MB_SYSTEMMODAL);
    EXPECT_EQ(1, okCancel.GetEscapeIndex()); // Cancel, though Ok came first
    EXPECT_TRUE(okCancel.IsSystemModal());

    // 292: "&Não" is the default push button and ends the box on Enter-like clicks.
    std::vector<ButtonSeen> buttons;
    // Both flags start at the opposite of the expected value, so a callback that never ran would
    // fail the checks.
    bool topmost = false;
    bool minimizeBox = true;
    ClientTestApp();
    CMessageBox box("Martela ?", "Confirma Operação", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL);
    const INT_PTR result = DriveModal([&] { return box.DoModal(); },
                                      [&](HWND dialog) {
                                          buttons = Buttons(dialog);
                                          topmost = (::GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
                                          minimizeBox = (::GetWindowLongA(dialog, GWL_STYLE) & WS_MINIMIZEBOX) != 0;
                                          ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                                          return true;
                                      });
    EXPECT_EQ(IDNO, result);
    ASSERT_EQ(2u, buttons.size());
    EXPECT_FALSE(buttons[0].isDefault);
    EXPECT_TRUE(buttons[1].isDefault);
    EXPECT_TRUE(topmost);
    EXPECT_FALSE(minimizeBox) << "a modal box cannot be minimized";
}

TEST(MessageBoxTest, TextLinesSetTheHeightAndTheButtonsTheWidth)
{
    ClientTestApp();
    // Takes the window's size while it is open, then ends it through IDOK, so it suits only styles
    // that have an Ok button.
    auto measure = [](LPCSTR text, UINT style) {
        CRect rect;
        CMessageBox box(text, "", style);
        DriveModal([&] { return box.DoModal(); },
                   [&](HWND dialog) {
                       ::GetWindowRect(dialog, &rect);
                       ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       return true;
                   });
        return rect;
    };
    const CRect one = measure("a", MB_OK);
    const CRect two = measure("a\r\nb\r\n", MB_OK); // the final line break adds no line
    const CRect three = measure("a\r\nb\r\nc", MB_OK);
    EXPECT_GT(two.Height(), one.Height());
    // Each extra line must add the same height. If the final break of the second text counted as a
    // line, two and three would be equally high and the left side would be 0.
    EXPECT_EQ(three.Height() - two.Height(), two.Height() - one.Height());
    // A short text keeps the box as wide as its buttons.
    EXPECT_EQ(one.Width(), measure("", MB_OK).Width());
    // The text is the same in both boxes, so the added Cancel button alone accounts for the extra
    // width.
    EXPECT_GT(measure("a", MB_OKCANCEL).Width(), one.Width());
}

// No modal driver is used here: the recorder's answer comes straight back as the result, while the
// caption and the full style, icon bits included, are kept for checking.
TEST(MessageBoxTest, AnswererStandsInForTheBox)
{
    MessageBoxRecorder recorder;
    recorder.SetAnswer([](const std::string&, UINT) { return IDNO; });
    EXPECT_EQ(IDNO, ShowAppMessageBox(nullptr, "Pergunta ?", "ATENÇÃO", MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(1u, recorder.Boxes().size());
    EXPECT_EQ("ATENÇÃO", recorder.Boxes()[0].caption);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), recorder.Boxes()[0].style);
}
