// The logon, room and loading dialogs, run for real (modal loops included)
// and driven from a timer inside their message loop.
#include "client/dlg_loading.h"
#include "client/dlg_logon.h"
#include "client/dlg_rooms.h"
#include "client/dialog_ids.h"
#include "client/message_box.h"

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/room_table.h"
#include "tests/client/modal_driver.h"
#include "tests/support/test_window.h"
#include "tests/auction/recording_client_seam.h"
#include "tests/client/app_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace dialogs_test {

using namespace test_support;
using dialog_test::ModalDriver;

namespace {

// The buffer starts zeroed and takes 255 characters at most, so a handle of no window reads as an
// empty text and a longer text comes back cut.
std::string WindowText(HWND h)
{
    char text[256] = {};
    ::GetWindowTextA(h, text, sizeof(text));
    return text;
}

std::string PaneText(CExtStatusControlBar& bar)
{
    CString text;
    bar.GetPaneText(0, text);
    return std::string(text);
}

// The slot index also becomes the room number, so a test that needs the two to differ overwrites
// number afterwards. The copy leaves the last byte of the name alone: the terminator there comes
// from the caller's zeroed array.
void Available(CRoomListEntry* entries, int index, const char* name)
{
    entries[index].number = static_cast<WORD>(index);
    std::strncpy(entries[index].name, name, sizeof(entries[index].name) - 1);
    entries[index].available = 1;
}

// Sent, not posted: the dialog's handler has run to its end when this returns, so a script can
// look at the outcome on its next line.
void Click(HWND dialog, int id)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

} // namespace

// Only the two filled slots become rows, in slot order: slot 3 is row 0 and slot 7 is row 1. The
// script checks nothing itself, so the count of 2 shows that the rows open checked. The mask has
// one bit per room number: bit 3 (0x0008) and bit 7 (0x0080) make 0x0088.
TEST(RoomsDialog, OkTakesTheCheckedRooms)
{
    CRoomListEntry entries[16] = {};
    Available(entries, 3, "Sala Três");
    Available(entries, 7, "Sala Sete");
    CDlgRooms dialog(entries);
    std::string first, second;
    int checked = 0;
    const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) {
        HWND list = ::GetDlgItem(h, IDC_ROOMS_LIST);
        char text[64] = {};
        ::SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        first = text;
        ::SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
        second = text;
        for (int i = 0; i < 2; ++i)
            checked += dialog.GetList().GetCheck(i) == BST_CHECKED;
        EXPECT_EQ(PaneText(dialog.GetStatusBar()), ""); // empty until the first tick
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(first, "Sala Três");
    EXPECT_EQ(second, "Sala Sete");
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(dialog.GetRoomMask(), 0x0088);
}

TEST(RoomsDialog, RefusesRoomIndexesBeyondTheMaskAndBoundsNames)
{
    CRoomListEntry entries[16] = {};
    Available(entries, 1, "Sala Um");
    // A name filling its whole field without an end, and a room index that
    // no bit of the 16-bit mask can carry.
    std::memset(entries[2].name, 'N', sizeof(entries[2].name));
    // Filled by hand, because Available would leave room for a terminator and this name must have
    // none.
    entries[2].number = 2;
    entries[2].available = 1;
    Available(entries, 5, "Sala Fora");
    // Now slot 5 says room 20. No row may appear for it, so the list has the rows of rooms 1 and 2
    // alone, and the mask is 0x0002 + 0x0004 = 0x0006.
    entries[5].number = 20;
    CDlgRooms dialog(entries);
    std::string longName;
    int rows = 0;
    const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) {
        HWND list = ::GetDlgItem(h, IDC_ROOMS_LIST);
        rows = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
        // LB_GETTEXT is given no buffer size, so the buffer has to be larger than any name the
        // list could hold here.
        char text[256] = {};
        ::SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
        longName = text;
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, 2);
    // The exact length matters: one character more would mean that the dialog read past the name
    // field into the fields that follow it.
    EXPECT_EQ(longName, std::string(sizeof(entries[2].name), 'N'));
    EXPECT_EQ(dialog.GetRoomMask(), 0x0006);
}

// An empty choice would give mask 0, so OK must refuse it. The refusal shows in three ways: one
// message box in the seam, a dialog still visible after the click, and a result that comes from
// the Cancel that follows.
TEST(RoomsDialog, OkWithNothingCheckedAsksAgainInsteadOfChoosingRoomZero)
{
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    CRoomListEntry entries[16] = {};
    Available(entries, 4, "Sala Quatro");
    CDlgRooms dialog(entries);
    bool stillOpen = false;
    const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) {
        dialog.GetList().SetCheck(0, BST_UNCHECKED);
        Click(h, IDOK);
        stillOpen = ::IsWindowVisible(h) != FALSE;
        // The refused OK left the modal loop running; this is what ends it.
        Click(h, IDCANCEL);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.GetChosenMask(), 0);
    ASSERT_EQ(seam.GetCalls(CRecordingClientSeam::kMessageBox).size(), 1u);
}

TEST(RoomsDialog, CountDownTakesTheCheckedRoomsOrCancels)
{
    // Both cases run the same countdown to its end. With rooms 1 and 2 left checked it acts as OK
    // and gives 0x0006; with both unchecked there is nothing to take, so it acts as Cancel and
    // gives 0.
    struct
    {
        bool uncheck;
        INT_PTR result;
        WORD mask;
    } const cases[] = {{false, IDOK, 0x0006}, {true, IDCANCEL, 0}};
    for (const auto& c : cases)
    {
        CRoomListEntry entries[16] = {};
        Available(entries, 1, "Sala Um");
        Available(entries, 2, "Sala Dois");
        CDlgRooms dialog(entries);
        std::string firstText;
        int afterOtherTimer = 0;
        const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) {
            if (c.uncheck)
            {
                dialog.GetList().SetCheck(0, BST_UNCHECKED);
                dialog.GetList().SetCheck(1, BST_UNCHECKED);
            }
            // Another timer does not count.
            ::SendMessage(h, WM_TIMER, 51, 0);
            // Read before the first tick of the dialog's own timer, so it must still be the full
            // 60.
            afterOtherTimer = dialog.GetSecondsLeft();
            ::SendMessage(h, WM_TIMER, CDlgRooms::kTimerId, 0);
            firstText = PaneText(dialog.GetStatusBar());
            // Starts at 1 because one tick has been sent already; the two together make kSeconds
            // ticks. They are sent by hand, so the test does not wait for the real time to pass.
            for (int i = 1; i < CDlgRooms::kSeconds; ++i)
                ::SendMessage(h, WM_TIMER, CDlgRooms::kTimerId, 0);
        });
        EXPECT_EQ(afterOtherTimer, 60);
        EXPECT_EQ(firstText, "  Esta tela fechará em 59 segundos");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.GetChosenMask(), c.mask);
    }
}

TEST(LogonDialog, ShowsTheResolvedServerAndLimitsItsFields)
{
    CAuction auction;
    CSessionSettings settings;
    // A numeric loopback address, so the test depends on no name server.
    settings.serverName = "127.0.0.2";
    auction.SetSettings(settings);
    CDlgLogon dialog(auction.GetConnection());
    std::string pane;
    LRESULT userLimit = 0, passwordLimit = 0;
    LONG userStyle = 0, passwordStyle = 0;
    LRESULT defaultId = 0;
    const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) {
        pane = PaneText(dialog.GetStatusBar());
        HWND user = ::GetDlgItem(h, IDC_LOGON_USER);
        HWND password = ::GetDlgItem(h, IDC_LOGON_PASSWORD);
        // The limits and styles are read, not tried out: an edit applies them to what a user
        // types, while the SetWindowText calls below put their text in whatever the limit is.
        userLimit = ::SendMessage(user, EM_GETLIMITTEXT, 0, 0);
        passwordLimit = ::SendMessage(password, EM_GETLIMITTEXT, 0, 0);
        userStyle = ::GetWindowLong(user, GWL_STYLE);
        passwordStyle = ::GetWindowLong(password, GWL_STYLE);
        ::SetWindowTextA(user, "123456");
        ::SetWindowTextA(password, "segredo");
        defaultId = ::SendMessage(h, DM_GETDEFID, 0, 0);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(pane, " Conectando em 127.0.0.2");
    // DM_GETDEFID answers with the button's id in the low word and DC_HASDEFID in the high word,
    // so the whole value is compared.
    EXPECT_EQ(defaultId, MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(userLimit, 15);
    EXPECT_EQ(passwordLimit, 20);
    EXPECT_TRUE(userStyle & ES_NUMBER);
    EXPECT_TRUE(passwordStyle & ES_PASSWORD);
    // Read after the modal loop has ended and the controls are gone: the dialog object must have
    // kept both texts.
    EXPECT_EQ(std::string(dialog.GetUser()), "123456");
    EXPECT_EQ(std::string(dialog.GetPassword()), "segredo");
    dialog.ClearPassword();
    EXPECT_TRUE(dialog.GetPassword().IsEmpty());
}

namespace {
// What the password edit is given and holds as it goes.
std::vector<std::string> g_passwordEditTexts;
// The edit's own window procedure, saved when the recorder is put in front of it. The recorder
// passes each message on to it.
WNDPROC g_passwordEditProc = nullptr;
// Records each text set on the edit and, at WM_DESTROY, what the edit still holds. It then puts
// the saved procedure back and passes that last message on, so the edit ends as it would without
// the recorder.
LRESULT CALLBACK RecordPasswordEdit(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_SETTEXT may carry a null pointer, from which no string can be built.
    if (message == WM_SETTEXT && lParam != 0)
        g_passwordEditTexts.push_back(reinterpret_cast<const char*>(lParam));
    if (message == WM_DESTROY)
    {
        // Read before the message is passed on, while the edit can still answer. The read sends
        // WM_GETTEXT through this same procedure, which does not record it.
        g_passwordEditTexts.push_back("destroyed holding \"" + WindowText(hWnd) + "\"");
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_passwordEditProc));
    }
    return ::CallWindowProcA(g_passwordEditProc, hWnd, message, wParam, lParam);
}
} // namespace

// The edit's own buffer is written over with a text of the password's length
// (in place: the edit keeps its buffer for a text that fits), then emptied,
// before the edit is destroyed and frees it.
TEST(LogonDialog, ThePasswordEditIsOverwrittenBeforeItGoes)
{
    CAuction auction;
    CSessionSettings settings;
    settings.serverName = "127.0.0.2";
    auction.SetSettings(settings);
    // Both ways out are run, since the text has to be gone after a cancelled logon too.
    for (const int button : {IDOK, IDCANCEL})
    {
        SCOPED_TRACE(button);
        CDlgLogon dialog(auction.GetConnection());
        // The record is global; without this the second round would be compared together with the
        // first.
        g_passwordEditTexts.clear();
        ModalDriver::Run(dialog, [&](HWND h) {
            HWND password = ::GetDlgItem(h, IDC_LOGON_PASSWORD);
            ::SetWindowTextA(::GetDlgItem(h, IDC_LOGON_USER), "123456");
            ::SetWindowTextA(password, "segredo");
            // Put in place only after the password is set, so the record begins with what the
            // dialog itself does to the edit.
            g_passwordEditProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(password, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPasswordEdit)));
            Click(h, button);
        });
        // Seven asterisks for the seven letters of "segredo", then the empty text, then an edit
        // that holds nothing. The order is part of the check.
        EXPECT_EQ((std::vector<std::string>{"*******", "", "destroyed holding \"\""}), g_passwordEditTexts);
        dialog.ClearPassword();
    }
}

// The name ends in .invalid, a domain reserved so that it never resolves. The dialog then gives
// Cancel, although the script asks for OK, and shows exactly one box.
TEST(LogonDialog, UnresolvableServerIsReportedAndCancels)
{
    CRecordingClientSeam seam;
    CClientSeamScope scope(&seam);
    CAuction auction;
    CSessionSettings settings;
    settings.serverName = "servidor-inexistente.invalid";
    auction.SetSettings(settings);
    CDlgLogon dialog(auction.GetConnection());
    const INT_PTR result = ModalDriver::Run(dialog, [&](HWND h) { Click(h, IDOK); });
    EXPECT_EQ(result, IDCANCEL);
    auto boxes = seam.GetCalls(CRecordingClientSeam::kMessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Erro obtendo endereço do computador central do tramvo.");
    EXPECT_EQ(boxes[0].title, "Erro");
    // Only the icon bits are compared, so the check says nothing about the box's buttons.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// This dialog is not modal, so no driver is needed: Open returns at once and the static calls act
// on the current dialog. The percentages are plain parts of the total: 50 of 200 is 25 and 800 of
// 1000 is 80.
TEST(LoadingDialog, ShowsProgressAndNeverDividesByZero)
{
    CAuction auction;
    TestWindow parent(640, 480);
    CDlgLoading* dialog = CDlgLoading::Open(CWnd::FromHandle(parent), auction.GetConnection());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CDlgLoading::GetCurrent(), dialog);
    EXPECT_TRUE(::IsWindowVisible(dialog->m_hWnd));
    EXPECT_EQ(WindowText(dialog->m_hWnd), "Carregando Salas . . .");

    CDlgLoading::SetProgress(50, 200);
    EXPECT_EQ(dialog->GetPosition(), 25);
    EXPECT_EQ(WindowText(::GetDlgItem(dialog->m_hWnd, IDC_LOADING_LINE1)), "Carregando Vuvuvo !");
    EXPECT_EQ(WindowText(::GetDlgItem(dialog->m_hWnd, IDC_LOADING_LINE3)), "Registro 50 de 200");

    // While the transfer comes it counts packed bytes, and says so.
    CDlgLoading::SetProgress(800, 1000, CDlgLoading::kBytes);
    EXPECT_EQ(dialog->GetPosition(), 80);
    EXPECT_EQ(WindowText(::GetDlgItem(dialog->m_hWnd, IDC_LOADING_LINE3)), "Recebidos 800 de 1000 bytes");

    // A total of 0 must give position 0, not a division; the text still shows both numbers.
    CDlgLoading::SetProgress(0, 0);
    EXPECT_EQ(dialog->GetPosition(), 0);
    EXPECT_EQ(WindowText(::GetDlgItem(dialog->m_hWnd, IDC_LOADING_LINE3)), "Registro 0 de 0");
    // More than the total is held at 100, where the plain quotient would be 200.
    EXPECT_EQ(CDlgLoading::GetPositionFor(400, 200), 100);
    // Three thousand million times 100 does not fit in 32 bits, so 75 comes out only if the
    // calculation is made in a wider type.
    EXPECT_EQ(CDlgLoading::GetPositionFor(3000000000u, 4000000000u), 75);

    // The end of the load destroys it; the owner has nothing left to clear.
    CDlgLoading::Close();
    EXPECT_EQ(CDlgLoading::GetCurrent(), nullptr);
    // With no current dialog, a late step and a second Close must both do nothing.
    CDlgLoading::SetProgress(1, 2);
    CDlgLoading::Close();
}

TEST(LoadingDialog, CancelShowsClosingThenTheDialogGoesAndIsForgotten)
{
    CAuction auction;
    TestWindow parent(640, 480);
    // The two ways a cancelled dialog goes: at the next progress step, or at Close when no step
    // comes.
    for (bool stepAfterCancel : {true, false})
    {
        CDlgLoading* dialog = CDlgLoading::Open(CWnd::FromHandle(parent), auction.GetConnection());
        ASSERT_NE(dialog, nullptr);
        // Kept apart from the object, because the checks below ask about the window after the
        // dialog has gone, when the pointer may no longer be used.
        HWND h = dialog->m_hWnd;
        CDlgLoading::SetProgress(10, 100);
        ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(::IsWindow(h));
        EXPECT_TRUE(dialog->IsCancelled());
        EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_LOADING_LINE1)), "Encerrando operação");
        EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_LOADING_LINE3)), "");
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDCANCEL)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDC_LOADING_PROGRESS)));
        if (stepAfterCancel)
        {
            // The next progress step ends it at once.
            CDlgLoading::SetProgress(20, 100);
            EXPECT_FALSE(::IsWindow(h));
        }
        else
        {
            // Without a step it stays, saying so, until the end of the load.
            PumpPending();
            ASSERT_TRUE(::IsWindow(h));
            EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_LOADING_LINE1)), "Encerrando operação");
            CDlgLoading::Close();
            EXPECT_FALSE(::IsWindow(h));
        }
        EXPECT_EQ(CDlgLoading::GetCurrent(), nullptr);
        CDlgLoading::SetProgress(30, 100); // later steps do nothing
        CDlgLoading::Close();
        PumpPending();
    }
}

namespace {
// The box a thread timer found while the load ended under it.
struct BoxDuringLoadEnd
{
    HWND box = nullptr;
    HWND owner = nullptr;
    bool standsAfterTheEnd = false;
};
// A thread timer's procedure gets no pointer of the caller's, so both callbacks find their result
// here. It must be set before the timer starts and stay set until the timer is killed.
BoxDuringLoadEnd* s_boxDuringLoadEnd = nullptr;

// Runs for each top-level window of the thread: TRUE goes on to the next, FALSE stops at the box.
// The box is examined right after Close, and its OK is posted, not sent, so that it is handled
// once this callback has returned.
BOOL CALLBACK FindBoxCaption(HWND hWnd, LPARAM)
{
    if (!::IsWindowVisible(hWnd) || WindowText(hWnd) != "Caixa durante a carga")
        return TRUE;
    BoxDuringLoadEnd& seen = *s_boxDuringLoadEnd;
    seen.box = hWnd;
    seen.owner = ::GetWindow(hWnd, GW_OWNER);
    CDlgLoading::Close(); // the end of the load
    seen.standsAfterTheEnd = ::IsWindow(hWnd) != FALSE;
    ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// The timer repeats, and its first ticks may come before the box is up. Once the box has been
// found, later ticks do nothing, so the load is ended once.
void CALLBACK EndTheLoadUnderTheBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_boxDuringLoadEnd->box == nullptr)
        ::EnumThreadWindows(::GetCurrentThreadId(), FindBoxCaption, 0);
}
} // namespace

// Windows destroys an owned window together with its owner. Were the box owned by the loading
// dialog, Close would take it away too; so the test checks the owner as well as the box itself.
TEST(LoadingDialog, TheEndOfTheLoadLeavesAMessageBoxStanding)
{
    // A box without an owner, raised while the loading dialog is up, is the
    // main window's: the end of the load does not take it away unread.
    CWinApp& app = ClientTestApp();
    CAuction auction;
    TestWindow main(640, 480);
    CWnd mainWnd;
    mainWnd.Attach(main);
    app.m_pMainWnd = &mainWnd;
    CDlgLoading* dialog = CDlgLoading::Open(&mainWnd, auction.GetConnection());
    ASSERT_NE(dialog, nullptr);
    ::SetActiveWindow(dialog->m_hWnd);
    BoxDuringLoadEnd seen;
    s_boxDuringLoadEnd = &seen;
    // With no window given, Windows chooses the timer's id and returns it; KillTimer needs that
    // value.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, EndTheLoadUnderTheBox);
    const int result = ShowAppMessageBox(nullptr, "Texto", "Caixa durante a carga", MB_OK);
    ::KillTimer(nullptr, timer);
    s_boxDuringLoadEnd = nullptr;
    app.m_pMainWnd = nullptr;
    // The window belongs to the TestWindow. Without Detach, the destructor of mainWnd would
    // destroy it first.
    mainWnd.Detach();
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(static_cast<HWND>(main), seen.owner);
    EXPECT_TRUE(seen.standsAfterTheEnd);
    EXPECT_EQ(CDlgLoading::GetCurrent(), nullptr);
}

} // namespace dialogs_test
