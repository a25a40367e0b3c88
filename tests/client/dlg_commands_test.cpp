// The dialogs of the auctioneer's and broker's commands, run for real
// (modal loops included) and driven from a timer inside their loop; the
// client's message boxes are answered by a seam that records them.
#include "client/app.h"
#include "client/command_dialog_ids.h"
#include "client/dlg_bid.h"
#include "client/dlg_end_auction.h"
#include "client/dlg_end_extension.h"
#include "client/dlg_message.h"
#include "client/dlg_min_variation.h"
#include "client/dlg_timed_close.h"
#include "client/dlg_unlock.h"

#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/number_format.h"
#include "hedit/hedit.h"
#include "hedit/hedit_format.h"
#include "tests/auction/model_builders.h"
#include "tests/client/child_pixels.h"
#include "tests/client/modal_driver.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/auction/recording_client_seam.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace model_test;
using dialog_test::ModalDriver;

namespace {

// The dialogs hold HEdit fields, whose window classes must exist first.
INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> script)
{
    RegisterHEditClasses();
    return ModalDriver::Run(dialog, std::move(script));
}

// Answers the client's message boxes from a queue (IDOK once it is empty)
// and keeps what they asked.
class AnsweringSeam : public CRecordingClientSeam
{
public:
    // The texts are copied, so they can be compared after the dialog and its buffers are gone.
    struct Box
    {
        std::string text;
        std::string caption;
        UINT style;
    };
    std::deque<int> answers;
    std::vector<Box> boxes;

    // The box is recorded before the answer is chosen, so boxes shows each call in order, also
    // those that no queued answer was meant for. A null text or title is kept as an empty string.
    int MessageBox(HWND, LPCSTR text, LPCSTR title, UINT style) override
    {
        boxes.push_back({text ? text : "", title ? title : "", style});
        // A test that queues nothing thus gets IDOK for every box. That suits plain notices and
        // OK/Cancel questions; a test of a Yes/No question has to queue its answer.
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The handler has finished when this returns. A dialog that accepted the click is hidden by then,
// though its window may still exist, which is why the scripts test for visible as well as for a
// live window.
void Click(HWND dialog, int id)
{
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// The message carries the address of the number, not the number. That is sound for a local
// variable because SendMessage returns only after the field has handled it.
void SetValue(HWND dialog, int id, double value)
{
    ::SendDlgItemMessage(dialog, id, HEM_SETVALUE, 0, reinterpret_cast<LPARAM>(&value));
}

double GetValue(HWND dialog, int id)
{
    // A value no test expects. If the control is missing or does not answer, it comes back
    // unchanged and the comparison fails, where a 0 might have passed.
    double value = -12345.0;
    ::SendDlgItemMessage(dialog, id, HEM_GETVALUE, 8, reinterpret_cast<LPARAM>(&value));
    return value;
}

// A combo box sends no CBN_SELCHANGE when a program sets its selection, so the notice is sent by
// hand. Without it the list would show the new mode while the dialog went on working in the old
// one.
void ChooseMode(HWND dialog, int mode)
{
    HWND combo = ::GetDlgItem(dialog, IDC_BID_MODE);
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_BID_MODE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::string Text(HWND h)
{
    char text[256] = {};
    ::GetWindowTextA(h, text, sizeof(text));
    return text;
}

// The broker the tests act for. AddBid links the broker's bids to this number and gives a
// stranger's bid -1.
const int32_t kUser = 4242;

// One sale lot of quantity `quantity` with bids of the broker's clients
// (linked to kUser and in the client list) and of a stranger.
struct BidFixture
{
    // The order of these members counts: the scope takes the address of the seam, so the seam is
    // built first and destroyed last. The lot comes from the tender, which must live as long as
    // the lot is used.
    AnsweringSeam seam;
    CClientSeamScope scope{&seam};
    OneTender tender;
    CLot* lot = nullptr;

    // The quantity is what separates the two modes: a total is the unit value times it. The
    // opening price of 500 is the amount a first bid is measured against when the lot has no bids.
    explicit BidFixture(double quantity, BYTE icms = 0)
    {
        LotSpec spec;
        spec.quantity = quantity;
        spec.icms = icms;
        spec.opening = 500.0;
        lot = tender.AddLot(spec);
    }
    // The record starts zeroed and the copy leaves its last byte alone, so the name always has its
    // terminator. The same two keys go into the record and into the list's own key.
    void AddClient(int32_t low, int32_t high, const char* name)
    {
        CClientRecord record{};
        std::strncpy(record.name, name, sizeof(record.name) - 1);
        record.keyLow = low;
        record.keyHigh = high;
        seam.GetClientList().Add(low, high, record);
    }
    // Gives the bid as the lot holds it, found again by its two keys. With mine false the bid gets
    // user -1 and no link to kUser, which makes it a stranger's.
    CBid* AddBid(int32_t low, int32_t high, double value, bool mine = true)
    {
        lot->AddBid(low, high, value, 0.0, 0.0, 1, mine ? kUser : -1);
        CBid* bid = lot->GetBids().Find(low, high);
        // Links the broker only if adding the bid has not done so already, so the user is not
        // entered twice.
        if (mine && !bid->HasUser(kUser))
            bid->AddUser(kUser);
        return bid;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Bid dialog

TEST(BidDialog, ListsTheBrokersClientsAndOpensInTheLotsUnitMode)
{
    // With a quantity of 4 the total of 10 shows as 2.5 per unit. The bid of client 13 is a
    // stranger's and gets no row, so two rows are left. The document number joins both keys: 1 x
    // 4294967296 + 12 = 4294967308.
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddClient(12, 1, "Cliente Doze");
    f.AddBid(11, 0, 10.0);
    f.AddBid(12, 1, 20.0);
    f.AddBid(13, 0, 30.0, false); // not the broker's
    f.lot->SetShowTotals(false);
    CDlgBid dialog(f.lot, kUser);
    int mode = -1, rows = -1;
    double value = 0, best = 0;
    std::string name, document, gross;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        mode = static_cast<int>(::SendDlgItemMessage(h, IDC_BID_MODE, CB_GETCURSEL, 0, 0));
        rows = static_cast<int>(::SendDlgItemMessage(h, IDC_CMD_CLIENTS, LVM_GETITEMCOUNT, 0, 0));
        value = GetValue(h, IDC_BID_VALUE);
        best = GetValue(h, IDC_BID_BEST_VALUE);
        name = Text(::GetDlgItem(h, IDC_BID_CLIENT_NAME));
        document = dialog.GetCellText(1, 2);
        gross = dialog.GetCellText(0, 3);
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(mode, CDlgBid::kModeUnit);
    EXPECT_EQ(rows, 2);
    EXPECT_DOUBLE_EQ(value, 2.5); // row 0 chosen: its bid in unit terms
    // The lot keeps its best value as a total, so the field must show a quarter of it.
    EXPECT_DOUBLE_EQ(best, f.lot->GetBestValueField() / 4.0);
    EXPECT_EQ(name, "Cliente Onze");
    EXPECT_EQ(document, "4294967308"); // keys 12 and 1 as one unsigned 64-bit number
    EXPECT_EQ(gross, std::string(FormatDecimal(2.5, 3)));
}

// After a new opening price every bid is 0: the dialog shows no best price
// that no bid holds.
TEST(BidDialog, ShowsNoBestPriceAfterANewOpeningPrice)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 100.0);
    f.lot->SetShowTotals(true);
    // Makes sure there was a best price to lose; otherwise the 0 at the end would prove nothing.
    ASSERT_GT(f.lot->GetBestValueField(), 0.0);
    f.lot->SetOpeningPrice(50.0);
    CDlgBid dialog(f.lot, kUser);
    double best = -1;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        best = GetValue(h, IDC_BID_BEST_VALUE);
        Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(0.0, best);
}

// One lot of 4 seen both ways: the typed total of 200 becomes 50 per unit, the client's own 100
// becomes 25, and changing back gives 200 again. OK then sends that total.
TEST(BidDialog, SwitchingModesConvertsTheTypedValue)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 100.0);
    // 200 is twice the client's bid of 100, so OK asks for confirmation, and this answer lets the
    // bid go.
    f.seam.answers = {IDYES};
    CDlgBid dialog(f.lot, kUser);
    double inUnits = 0, backInTotals = 0, previousInUnits = 0;
    std::string gross;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        SetValue(h, IDC_BID_VALUE, 200.0);
        ChooseMode(h, CDlgBid::kModeUnit);
        inUnits = GetValue(h, IDC_BID_VALUE);
        previousInUnits = dialog.GetPreviousValue();
        gross = dialog.GetCellText(0, 3);
        // Checked while the dialog is in unit mode, where the rounding button is disabled.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_BID_ROUND_BUTTON)));
        ChooseMode(h, CDlgBid::kModeTotal);
        backInTotals = GetValue(h, IDC_BID_VALUE);
        Click(h, IDOK);
    });
    EXPECT_DOUBLE_EQ(inUnits, 50.0);
    EXPECT_DOUBLE_EQ(previousInUnits, 25.0);
    EXPECT_EQ(gross, std::string(FormatDecimal(25.0, 3)));
    EXPECT_DOUBLE_EQ(backInTotals, 200.0);
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(dialog.GetBidValue(), 200.0);
    ASSERT_EQ(f.seam.boxes.size(), 1u); // 100 % above the client's bid
    EXPECT_EQ(f.seam.boxes[0].caption, "CONFIRMAR");
}

// The variation question is asked about the amount that will be sent, in
// either mode, and only Sim lets the bid go.
TEST(BidDialog, VariationQuestionOnTheAmountSent)
{
    // One row of the table. answers is what the seam replies, asked is whether a box must appear,
    // and sent is compared only when the dialog ends with OK. A row without a question text leaves
    // the wording unchecked.
    struct Case
    {
        const char* name;
        int mode;
        double typed;
        std::vector<int> answers;
        bool asked;
        INT_PTR result;
        double sent;
        const char* question;
        // The only member with a default, so most rows can leave it out. The two first-bid rows
        // set it to 0.
        double previous = 100.0; // the client's own bid
    };
    // The change is (sent - reference) / reference. From 100, 115 gives 15% and 109 gives 9%. In
    // unit mode the amount is multiplied by 4 first: 250 becomes 1000, which is 900%, and 26
    // becomes 104, which is 4%. With no bid of the client's own, the opening price 500 is the
    // reference, so 5000 is again 900%.
    const Case cases[] = {
        {"15 % asks, Sim sends",
         CDlgBid::kModeTotal,
         115.0,
         {IDYES},
         true,
         IDOK,
         115.0,
         "Confirma lance com 15% de variação ?\r\n( de 100,00 para 115,00 )"},
        {"9 % does not ask", CDlgBid::kModeTotal, 109.0, {}, false, IDOK, 109.0, ""},
        {"Não keeps the dialog open", CDlgBid::kModeTotal, 115.0, {IDNO}, true, IDCANCEL, 0.0, ""},
        {"closing the question keeps it open", CDlgBid::kModeTotal, 115.0, {IDCANCEL}, true, IDCANCEL, 0.0, ""},
        // 250 per unit of 4 is 1000 in all: ten times the client's 100.
        {"unit value ten times the total asks",
         CDlgBid::kModeUnit,
         250.0,
         {IDYES},
         true,
         IDOK,
         1000.0,
         "Confirma lance com 900% de variação ?\r\n( de 100,00 para 1.000,00 )"},
        {"unit value near the total's unit does not ask", CDlgBid::kModeUnit, 26.0, {}, false, IDOK, 104.0, ""},
        // A client without a bid yet, on a lot without bids: measured against
        // the opening price 500.
        {"first bid ten times the best price asks",
         CDlgBid::kModeTotal,
         5000.0,
         {IDNO},
         true,
         IDCANCEL,
         0.0,
         "Confirma lance com 900% de variação ?\r\n( de 500,00 para 5.000,00 )",
         0.0},
        {"first bid near the best price does not ask", CDlgBid::kModeTotal, 480.0, {}, false, IDOK, 480.0, "", 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BidFixture f(4.0);
        f.AddClient(11, 0, "Cliente Onze");
        f.AddBid(11, 0, c.previous);
        // The lot's setting decides the mode the dialog opens in, so the script needs no mode
        // change before it types.
        f.lot->SetShowTotals(c.mode == CDlgBid::kModeTotal);
        f.seam.answers.assign(c.answers.begin(), c.answers.end());
        CDlgBid dialog(f.lot, kUser);
        bool openAfterOk = false;
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            SetValue(h, IDC_BID_VALUE, c.typed);
            Click(h, IDOK);
            // Tells a refused OK from an accepted one. Cancel is clicked only if the dialog is
            // still up: after an accepted OK it could replace the result the test wants to see.
            openAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
            if (openAfterOk)
                Click(h, IDCANCEL);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(f.seam.boxes.size(), c.asked ? 1u : 0u);
        if (c.asked && *c.question)
        {
            ASSERT_FALSE(f.seam.boxes.empty());
            EXPECT_EQ(f.seam.boxes[0].text, c.question);
            // MB_DEFBUTTON2 makes the second button, No, the default, so that pressing Enter
            // without reading does not send the bid.
            EXPECT_EQ(f.seam.boxes[0].style, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        }
        if (c.result == IDOK)
        {
            EXPECT_DOUBLE_EQ(dialog.GetBidValue(), c.sent);
            EXPECT_EQ(dialog.GetClientKeyLow(), 11);
        }
    }
}

// 100 for 3 units is 33.333... each. Rounded to cents that is 33.33, or 99.99 in all. Yes sends
// 99.99, No sends the 100 as typed, and Cancel sends nothing and leaves the dialog open. The typed
// value equals the client's own bid, so no variation question is mixed in with this one.
TEST(BidDialog, FractionsQuestionRoundsOnSim)
{
    struct Case
    {
        int answer;
        INT_PTR result;
        double sent;
    };
    const Case cases[] = {{IDYES, IDOK, 99.99}, {IDNO, IDOK, 100.0}, {IDCANCEL, IDCANCEL, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        BidFixture f(3.0);
        f.AddClient(11, 0, "Cliente Onze");
        f.AddBid(11, 0, 100.0);
        f.seam.answers = {c.answer};
        CDlgBid dialog(f.lot, kUser);
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            SetValue(h, IDC_BID_VALUE, 100.0);
            Click(h, IDOK);
            if (::IsWindow(h) && ::IsWindowVisible(h))
                Click(h, IDCANCEL);
        });
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(f.seam.boxes.size(), 1u);
        EXPECT_EQ(f.seam.boxes[0].caption, "ATENÇÃO - FRAÇÕES");
        // Looks for the rounded total inside the message, so the rest of the wording is free to
        // change.
        EXPECT_NE(f.seam.boxes[0].text.find(std::string(FormatDecimal(99.99, 2))), std::string::npos);
        // Holds for each of the three answers: the exact and the rounded unit value are worked out
        // before the question, whatever is then replied.
        EXPECT_DOUBLE_EQ(dialog.GetUnitValue(), 100.0 / 3.0);
        EXPECT_DOUBLE_EQ(dialog.GetRoundedUnitValue(), 33.33);
        if (c.result == IDOK)
        {
            EXPECT_DOUBLE_EQ(dialog.GetBidValue(), c.sent);
        }
    }
}

TEST(BidDialog, WholeCentsPerUnitNeedNoRounding)
{
    // 0.87 for 3 units is 0.29 each, which is 28.999... cents in binary.
    BidFixture f(3.0);
    f.AddClient(11, 0, "Cliente Onze");
    // Close to the 0.87 typed below, about 3% away, so the variation question stays out of this
    // test and an empty list of boxes speaks for the rounding alone.
    f.AddBid(11, 0, 0.9);
    CDlgBid dialog(f.lot, kUser);
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        SetValue(h, IDC_BID_VALUE, 0.87);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(f.seam.boxes.empty());
    EXPECT_DOUBLE_EQ(dialog.GetBidValue(), 0.87);
}

// The same click on two lots that differ only in their icms byte. With 1 both fields open without
// a word; with 0 both stay disabled and one box says why.
TEST(BidDialog, IcmsButtonOpensTheFieldsOnlyForALotWithIcms)
{
    for (BYTE icms : {BYTE(0), BYTE(1)})
    {
        SCOPED_TRACE(int(icms));
        BidFixture f(4.0, icms);
        f.AddClient(11, 0, "Cliente Onze");
        f.AddBid(11, 0, 100.0);
        CDlgBid dialog(f.lot, kUser);
        bool icmsEnabled = false, reductionEnabled = false;
        RunModal(dialog, [&](HWND h) {
            Click(h, IDC_BID_ICMS_BUTTON);
            icmsEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_BID_ICMS)) != FALSE;
            reductionEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_BID_REDUCTION)) != FALSE;
            Click(h, IDCANCEL);
        });
        EXPECT_EQ(icms != 0, icmsEnabled);
        EXPECT_EQ(icms != 0, reductionEnabled);
        if (icms != 0)
        {
            EXPECT_TRUE(f.seam.boxes.empty());
        }
        else
        {
            ASSERT_EQ(f.seam.boxes.size(), 1u);
            EXPECT_EQ(f.seam.boxes[0].text, "Lote/Item sem ICMS !");
            EXPECT_EQ(f.seam.boxes[0].caption, "Atenção");
            EXPECT_EQ(f.seam.boxes[0].style, static_cast<UINT>(MB_ICONHAND));
        }
    }
}

TEST(BidDialog, RoundButtonTakesWholeCentsPerUnit)
{
    // 100 for 3 units: 33.33 each, 99.99 in all; rounded, OK asks nothing.
    BidFixture f(3.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 100.0);
    CDlgBid dialog(f.lot, kUser);
    double shown = 0.0;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        SetValue(h, IDC_BID_VALUE, 100.0);
        Click(h, IDC_BID_ROUND_BUTTON);
        shown = GetValue(h, IDC_BID_VALUE);
        Click(h, IDOK);
    });
    EXPECT_DOUBLE_EQ(shown, 99.99);
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(dialog.GetBidValue(), 99.99);
    // Neither question comes: 99.99 is a whole number of cents for each of the 3 units, and it is
    // almost the same as the client's bid of 100.
    EXPECT_TRUE(f.seam.boxes.empty());
}

// Zero is refused just as a negative amount is. The one recorded box also shows that the check
// comes before the other questions: neither the fractions nor the variation is asked about.
TEST(BidDialog, RefusesZeroAndNegativeValues)
{
    for (double typed : {0.0, -5.0})
    {
        SCOPED_TRACE(typed);
        BidFixture f(4.0);
        f.AddClient(11, 0, "Cliente Onze");
        f.AddBid(11, 0, 100.0);
        CDlgBid dialog(f.lot, kUser);
        bool open = false;
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            SetValue(h, IDC_BID_VALUE, typed);
            Click(h, IDOK);
            open = ::IsWindow(h) && ::IsWindowVisible(h);
            if (open)
                Click(h, IDCANCEL);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(f.seam.boxes.size(), 1u);
        EXPECT_EQ(f.seam.boxes[0].text, "O valor do lance deve ser maior que zero.");
        EXPECT_EQ(f.seam.boxes[0].caption, "Atenção");
    }
}

TEST(BidDialog, WithoutAClientOkTellsAndCancels)
{
    // With or without a value typed: the missing client comes first.
    for (bool typed : {true, false})
    {
        SCOPED_TRACE(typed);
        BidFixture f(4.0);
        // The only bid is a stranger's, so the list is empty and there is no client to choose.
        f.AddBid(13, 0, 30.0, false);
        CDlgBid dialog(f.lot, kUser);
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            if (typed)
                SetValue(h, IDC_BID_VALUE, 50.0);
            Click(h, IDOK);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(dialog.GetRowCount(), 0);
        // One box in both rounds: without a typed value the dialog speaks of the missing client
        // and not of the zero amount.
        ASSERT_EQ(f.seam.boxes.size(), 1u);
        EXPECT_EQ(f.seam.boxes[0].text, "Você deve selecionar um cliente antes de enviar o lance");
        EXPECT_EQ(f.seam.boxes[0].caption, kProductName) << "titled with the program's name";
    }
}

// 2.5 per unit for a quantity of 4 is sent as 10. That is also the client's present bid, so the
// variation question has no reason to appear.
TEST(BidDialog, UnitModeReturnsTheTotal)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 10.0);
    f.lot->SetShowTotals(false);
    CDlgBid dialog(f.lot, kUser);
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        SetValue(h, IDC_BID_VALUE, 2.5);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(dialog.GetBidValue(), 10.0);
    EXPECT_TRUE(f.seam.boxes.empty());
}

// ---------------------------------------------------------------------------
// Unlock and minimum-variation dialogs

// A paste an amount field refuses (more whole digits than it holds, an
// amount in the other regional layout, a word) is told on the field, in
// Portuguese, by a balloon that takes no focus (no message box): the next
// key typed goes into the field and takes the notice away.
void ExpectRefusedPasteNotice(HWND dialog, int fieldId, const CAmountNotice& notice, const AnsweringSeam& seam)
{
    HWND field = ::GetDlgItem(dialog, fieldId);
    ::SetForegroundWindow(dialog);
    ::SetFocus(field);
    test_support::Settle();
    // In a helper like this a failed ASSERT leaves only the helper. The calling script goes on to
    // its Cancel click, so the modal loop still ends.
    ASSERT_EQ(::GetFocus(), field);
    for (const char* paste : {"1234567890", "12 reais", "1.2.3"})
    {
        SCOPED_TRACE(paste);
        char before[64] = {};
        ::GetWindowTextA(field, before, sizeof before);
        ASSERT_TRUE(::OpenClipboard(dialog));
        ::EmptyClipboard();
        // The clipboard wants movable memory, and CF_TEXT wants the terminator, hence the extra
        // byte. Once SetClipboardData has taken the block it belongs to the system, so it is not
        // freed here.
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(paste) + 1);
        std::memcpy(::GlobalLock(mem), paste, std::strlen(paste) + 1);
        ::GlobalUnlock(mem);
        ::SetClipboardData(CF_TEXT, mem);
        ::CloseClipboard();
        // Pasted with a real Ctrl+V, so the keystroke takes the path a user's would.
        test_support::KeyPress('V', {VK_CONTROL});
        test_support::Settle();
        EXPECT_EQ(Text(field), std::string(before)) << "the field as it was";
        EXPECT_TRUE(notice.IsShown());
        EXPECT_EQ(notice.GetField(), field);
        EXPECT_NE(notice.GetText().Find("não é um valor"), -1) << notice.GetText().GetString();
        // The text is asked of the tool tip window itself, not only of the notice object, to prove
        // that the balloon on the screen has it. The tool is named by the pair of dialog and field
        // handle, and the answer is written into this buffer.
        char shown[512] = {};
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = dialog;
        info.uId = reinterpret_cast<UINT_PTR>(field);
        info.lpszText = shown;
        ::SendMessageA(notice.GetTipWindow(), TTM_GETTEXTA, sizeof shown, reinterpret_cast<LPARAM>(&info));
        // The tool tip answers at most its first 80 characters.
        EXPECT_GT(std::strlen(shown), 40u);
        // Compares only as many characters as the tool tip gave back: what it shows has to be the
        // beginning of the notice's full text.
        EXPECT_EQ(std::string(notice.GetText()).compare(0, std::strlen(shown), shown), 0) << "the balloon shows it";
        EXPECT_EQ(::GetFocus(), field) << "the notice took no focus";
    }
    EXPECT_TRUE(seam.boxes.empty()) << "no message box";
    // An accepted digit must do two things: go into the field, since the balloon never took the
    // focus, and make the balloon disappear.
    test_support::KeyPress('5');
    test_support::Settle();
    EXPECT_FALSE(notice.IsShown()) << "typing takes it away";
    EXPECT_EQ(Text(field).substr(0, 1), "5");
}

// The shared check runs on the bid field; the dialog's own notice and the fixture's seam are
// handed in so that it can tell the balloon from a message box.
TEST(BidDialog, ARefusedPasteIsToldOnTheField)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 10.0);
    CDlgBid dialog(f.lot, kUser);
    RunModal(dialog, [&](HWND h) {
        ExpectRefusedPasteNotice(h, IDC_BID_VALUE, dialog.GetNotice(), f.seam);
        Click(h, IDCANCEL);
    });
}

// Ctrl+Z after a refused paste and some typing undoes the typing: the
// refused paste is no edit of its own.
TEST(BidDialog, UndoAfterARefusedPasteUndoesTheTyping)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 10.0);
    f.lot->SetShowTotals(true);
    CDlgBid dialog(f.lot, kUser);
    std::string before, typed, undone;
    RunModal(dialog, [&](HWND h) {
        HWND field = ::GetDlgItem(h, IDC_BID_VALUE);
        ::SetForegroundWindow(h);
        ::SetFocus(field);
        test_support::Settle();
        before = Text(field);
        ASSERT_TRUE(::OpenClipboard(h));
        ::EmptyClipboard();
        // Six characters and their terminator make the 7 bytes copied; the block has one to spare.
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, 8);
        std::memcpy(::GlobalLock(mem), "12 abc", 7);
        ::GlobalUnlock(mem);
        ::SetClipboardData(CF_TEXT, mem);
        ::CloseClipboard();
        test_support::KeyPress('V', {VK_CONTROL});
        // Three keys, but one Ctrl+Z below: the digits have to be undone together, back to the
        // text from before the paste.
        for (WORD key : {WORD('1'), WORD('2'), WORD('3')})
            test_support::KeyPress(key);
        test_support::Settle();
        typed = Text(field);
        test_support::KeyPress('Z', {VK_CONTROL});
        test_support::Settle();
        undone = Text(field);
        Click(h, IDCANCEL);
    });
    // Without this the test would also pass if the digits had never reached the field.
    EXPECT_NE(typed, before);
    EXPECT_EQ(undone, before);
}

// The bid dialog's amounts read as the lists' do, in the program's number
// format whatever the regional settings: the best bid of fifteen whole
// digits shows every one of them with the lists' separators (it showed
// "999,999,999,999,999.875" beside the list's "999.999.999.999.999,875"),
// and so does the bid field it fills.
TEST(BidDialog, AmountsReadInTheProgramsNumberFormat)
{
    // A copy of the settings, which all amount fields share. It is put back once the dialog has
    // closed, so that later tests do not inherit the changed separators.
    const HEditLocale saved = HEditGetLocale();
    // Starts from the opposite layout on purpose: SetupAmountEdits must replace both separators,
    // not merely find them right already.
    HEditGetLocale().thousandSep = ',';
    HEditGetLocale().decimalSep = '.';
    CApp::SetupAmountEdits();
    EXPECT_EQ(HEditGetLocale().thousandSep, '.');
    EXPECT_EQ(HEditGetLocale().decimalSep, ',');
    // With a quantity of 1 the total and the unit value are the same number, so no division can
    // disturb its digits.
    BidFixture f(1.0);
    f.AddClient(11, 0, "Cliente Onze");
    // Near the limit of what a double can tell apart: at this size neighbouring values are 0.125
    // apart, and .875 is seven such steps, so the number is held exactly and each digit can be
    // compared.
    const double best = 999999999999999.875;
    f.AddBid(11, 0, best);
    CDlgBid dialog(f.lot, kUser);
    std::string shownBest, shownBid;
    RunModal(dialog, [&](HWND h) {
        shownBest = Text(::GetDlgItem(h, IDC_BID_BEST_VALUE));
        // The client's row chosen: its bid fills the bid field.
        ListView_SetItemState(::GetDlgItem(h, IDC_CMD_CLIENTS), 0, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        test_support::Settle();
        shownBid = Text(::GetDlgItem(h, IDC_BID_VALUE));
        Click(h, IDCANCEL);
    });
    HEditGetLocale() = saved;
    // The best price shows three decimals, the same as the lists, while the bid field shows two.
    // Each is compared with the program's own formatting at that precision.
    EXPECT_EQ(shownBest, std::string(FormatValue(best, 3)));
    EXPECT_EQ(shownBid, std::string(FormatValue(best, 2)));
}

// A key the bid field refuses, typed over a selection or at the caret,
// changes nothing (the selected digits stay) and is told on the field by the
// Portuguese balloon, as a refused paste is; the next accepted key takes it
// away.
TEST(BidDialog, ARefusedKeyChangesNothingAndIsToldOnTheField)
{
    BidFixture f(4.0);
    f.AddClient(11, 0, "Cliente Onze");
    f.AddBid(11, 0, 10.0);
    CDlgBid dialog(f.lot, kUser);
    RunModal(dialog, [&](HWND h) {
        HWND field = ::GetDlgItem(h, IDC_BID_VALUE);
        ::SetForegroundWindow(h);
        ::SetFocus(field);
        test_support::Settle();
        ASSERT_EQ(::GetFocus(), field);
        // Digits typed for real, so the selections below work on a text the field itself has
        // accepted and formatted.
        for (WORD key : {WORD('1'), WORD('2'), WORD('3'), WORD('4')})
            test_support::KeyPress(key);
        test_support::Settle();
        const std::string before = Text(field);
        // The place is looked up, not assumed, because the field may add separators or decimals
        // around the digits.
        const size_t at = before.find("34");
        ASSERT_NE(at, std::string::npos) << before;
        struct Case
        {
            const char* name;
            int start, end;
            WORD key;
        };
        // Three selections: two digits, the whole text, and an empty one at the end, where start
        // and end are equal. A refused key could do harm in each: delete the selection, or move
        // the caret.
        const Case cases[] = {
            {"a letter over 34", static_cast<int>(at), static_cast<int>(at) + 2, WORD('X')},
            {"a letter over the whole text", 0, static_cast<int>(before.size()), WORD('A')},
            {"a letter at the caret", static_cast<int>(before.size()), static_cast<int>(before.size()), WORD('Q')},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            ::SendMessageA(field, HEM_SETSELEX, 0, MAKELPARAM(c.start, c.end));
            test_support::KeyPress(c.key);
            test_support::Settle();
            EXPECT_EQ(Text(field), before) << "the field as it was";
            // The text alone would not show a lost selection, so the range is read back as well,
            // start in the low word and end in the high word.
            EXPECT_EQ(::SendMessageA(field, HEM_GETSELRANGE, 0, 0), MAKELRESULT(c.start, c.end));
            const CAmountNotice& notice = dialog.GetNotice();
            EXPECT_TRUE(notice.IsShown());
            EXPECT_EQ(notice.GetField(), field);
            EXPECT_NE(notice.GetText().Find("tecla digitada"), -1) << notice.GetText().GetString();
            EXPECT_EQ(::GetFocus(), field) << "the notice took no focus";
        }
        EXPECT_TRUE(f.seam.boxes.empty()) << "no message box";
        ::SendMessageA(field, HEM_SETSELEX, 0, MAKELPARAM(at, at + 2));
        test_support::KeyPress('9');
        test_support::Settle();
        EXPECT_FALSE(dialog.GetNotice().IsShown()) << "an accepted key takes it away";
        // The 9 takes the place of the selected 34. Only the text up to the new digit is compared,
        // since what follows it depends on the field's format.
        EXPECT_EQ(Text(field).substr(0, at + 1), before.substr(0, at) + "9");
        Click(h, IDCANCEL);
    });
}

// The same check as for the bid field, on a dialog without a fixture; it needs a seam of its own
// so that a stray message box would be counted.
TEST(MinVariationDialog, ARefusedPasteIsToldOnTheField)
{
    AnsweringSeam seam;
    CClientSeamScope scope(&seam);
    CDlgStep dialog;
    dialog.m_minimumVariation = 1.0;
    RunModal(dialog, [&](HWND h) {
        ExpectRefusedPasteNotice(h, IDC_STEP_MIN_VARIATION, dialog.GetNotice(), seam);
        Click(h, IDCANCEL);
    });
}

// Three bids, of which the one with key 99 is a stranger's and gets no row. Row 1 is therefore
// client 22, the last bid added, and its value column reads 149.25. The dialog must hand back both
// halves of that client's key, 22 and 3.
TEST(UnlockDialog, ListsTheBrokersClientsAndReturnsTheChosenKey)
{
    BidFixture f(1.0);
    f.AddClient(21, 2, "Cliente A");
    f.AddClient(22, 3, "Cliente B");
    f.AddBid(21, 2, 150.5);
    f.AddBid(99, 0, 140.0, false); // not a client of the broker
    f.AddBid(22, 3, 149.25);
    CDlgUnlock dialog(f.lot);
    int rows = 0, selectedAtStart = 0;
    std::string value;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        HWND list = ::GetDlgItem(h, IDC_CMD_CLIENTS);
        rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        selectedAtStart = static_cast<int>(::SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0));
        char text[64] = {};
        LVITEMA item{};
        // Column 1 of the row named in the message, which is row 1; columns count from 0.
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(list, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
        value = text;
        ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, 2);
    // Nothing is chosen at the start, so a key can come back only from a choice made by the user.
    EXPECT_EQ(selectedAtStart, 0);
    EXPECT_EQ(value, std::string(FormatDecimal(149.25, 3)));
    EXPECT_EQ(dialog.GetClientKeyLow(), 22);
    EXPECT_EQ(dialog.GetClientKeyHigh(), 3);
    EXPECT_TRUE(f.seam.boxes.empty());
}

// The lot has one bid, but not one of the broker's, so the list is empty. OK then gives its
// message and ends as Cancel, so the caller has no key to act on.
TEST(UnlockDialog, WithoutAChoiceTellsAndCancels)
{
    BidFixture f(1.0);
    f.AddBid(99, 0, 140.0, false);
    CDlgUnlock dialog(f.lot);
    const INT_PTR result = RunModal(dialog, [&](HWND h) { Click(h, IDOK); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.GetRowCount(), 0);
    ASSERT_EQ(f.seam.boxes.size(), 1u);
    EXPECT_EQ(f.seam.boxes[0].text, "Você deve selecionar um cliente");
    EXPECT_EQ(f.seam.boxes[0].caption, kProductName);
    EXPECT_EQ(f.seam.boxes[0].style, UINT(MB_ICONHAND));
}

TEST(MinVariationDialog, ShowsThePricesAndConfirmsTheNewVariation)
{
    AnsweringSeam seam;
    CClientSeamScope scope(&seam);
    // The first answer turns the question down and the second accepts it, so one run covers both
    // ways with two OK clicks.
    seam.answers = {IDCANCEL, IDOK};
    CDlgStep dialog;
    dialog.m_tenderNumber = 7;
    dialog.m_lotNumber = 3;
    dialog.m_itemNumber = 2;
    dialog.m_openingPrice = 1000.0;
    dialog.m_bestPrice = 950.0;
    dialog.m_minimumVariation = 1.0;
    double opening = 0, best = 0, variation = 0;
    bool openAfterCancel = false;
    std::string tender;
    std::vector<std::string> labels;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        // Walks all the child windows, since the label is looked for by its text and not by an id.
        for (HWND child = ::GetWindow(h, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            labels.push_back(Text(child));
        opening = GetValue(h, IDC_STEP_OPENING_PRICE);
        best = GetValue(h, IDC_STEP_BEST_PRICE);
        variation = GetValue(h, IDC_STEP_MIN_VARIATION);
        tender = Text(::GetDlgItem(h, IDC_CMD_TENDER));
        SetValue(h, IDC_STEP_MIN_VARIATION, 0.5);
        Click(h, IDOK); // Cancelar: stays open
        openAfterCancel = ::IsWindow(h) && ::IsWindowVisible(h);
        Click(h, IDOK); // Ok
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_DOUBLE_EQ(opening, 1000.0);
    EXPECT_DOUBLE_EQ(best, 950.0);
    EXPECT_DOUBLE_EQ(variation, 1.0);
    EXPECT_EQ(tender, "7");
    // The variation's label has no mnemonic.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Var. Mínima :"), labels.end());
    // The new value reaches the member the caller reads, although the first attempt to confirm it
    // was turned down.
    EXPECT_DOUBLE_EQ(dialog.m_minimumVariation, 0.5);
    ASSERT_EQ(seam.boxes.size(), 2u);
    EXPECT_EQ(seam.boxes[0].text, "Confirma variação mínima de lance ?\r\n( 0,500 )");
    EXPECT_EQ(seam.boxes[0].caption, "CONFIRMAR");
    EXPECT_EQ(seam.boxes[0].style, 289u);
}

TEST(MinVariationDialog, ANegativeValueIsRefusedAndZeroIsAsked)
{
    // A negative variation is no step between bids: refused in Portuguese,
    // the dialog stays (it was asked about and sent, and removed the
    // variation); 0, the way to remove it, is asked about as any value.
    AnsweringSeam seam;
    CClientSeamScope scope(&seam);
    CDlgStep dialog;
    bool openAfterRefusal = false;
    // No answers are queued, so both boxes get IDOK. For -1 that changes nothing, because the box
    // only tells of the refusal; for 0 it confirms the question, and the dialog closes.
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        SetValue(h, IDC_STEP_MIN_VARIATION, -1.0);
        Click(h, IDOK);
        openAfterRefusal = ::IsWindow(h) && ::IsWindowVisible(h);
        SetValue(h, IDC_STEP_MIN_VARIATION, 0.0);
        Click(h, IDOK);
    });
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_minimumVariation, 0.0);
    ASSERT_EQ(seam.boxes.size(), 2u);
    EXPECT_EQ(seam.boxes[0].text, "A variação mínima de lance não pode ser negativa.\r\nPara removê-la, digite 0.");
    EXPECT_EQ(seam.boxes[1].text, "Confirma variação mínima de lance ?\r\n( 0,000 )");
}

// ---------------------------------------------------------------------------
// Timed closing, message, end of auction, end of extension

TEST(TimedCloseDialog, OpensCheckedWith15SecondsAndUncheckingSendsZero)
{
    CDlgAutocount dialog;
    bool enabledAtStart = false, enabledAfter = true;
    std::string seconds;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        enabledAtStart = ::IsWindowEnabled(::GetDlgItem(h, IDC_AUTOCOUNT_SECONDS)) != FALSE;
        seconds = Text(::GetDlgItem(h, IDC_AUTOCOUNT_SECONDS));
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_AUTOCOUNT_REPEAT), UINT(BST_CHECKED));
        ::CheckDlgButton(h, IDC_AUTOCOUNT_REPEAT, BST_UNCHECKED);
        Click(h, IDC_AUTOCOUNT_REPEAT);
        enabledAfter = ::IsWindowEnabled(::GetDlgItem(h, IDC_AUTOCOUNT_SECONDS)) != FALSE;
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(enabledAtStart);
    EXPECT_EQ(seconds, "15");
    EXPECT_FALSE(enabledAfter);
    EXPECT_EQ(dialog.m_repeat, 0);
    // The field still held 15 when OK was clicked, but with the box unchecked the caller must get
    // 0.
    EXPECT_EQ(dialog.GetSecondsToSend(), 0);
}

TEST(TimedCloseDialog, TypedSecondsAreSent)
{
    CDlgAutocount dialog;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        ::SetDlgItemTextA(h, IDC_AUTOCOUNT_SECONDS, "30");
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // 30 lies inside the accepted range of 15 to 60, and the box was left checked, so the typed
    // number is what goes out.
    EXPECT_EQ(dialog.GetSecondsToSend(), 30);
}

TEST(TimedCloseDialog, SecondsOutsideTheRangeKeepTheDialogOpen)
{
    // One message, the field's range, whatever the number: 999 was told
    // "entre 0 e 255" (the byte's own range, checked first).
    for (const char* text : {"70", "999", "256", "14", "-5", "0"})
    {
        SCOPED_TRACE(text);
        AnsweringSeam seam;
        CClientSeamScope scope(&seam);
        CDlgAutocount dialog;
        bool open = false;
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            ::SetDlgItemTextA(h, IDC_AUTOCOUNT_SECONDS, text);
            Click(h, IDOK);
            open = ::IsWindow(h) && ::IsWindowVisible(h);
            // Clicked without a test first: none of these texts may close the dialog, so it has to
            // be there to cancel.
            Click(h, IDCANCEL);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(seam.boxes.size(), 1u);
        EXPECT_EQ(seam.boxes[0].text, "Digite um número inteiro entre 15 e 60.");
    }
}

// Sixty characters go in and 51 stay. They are sent as single WM_CHAR messages because an edit
// applies its limit to typing; setting the text in one call would go round the limit.
TEST(MessageDialog, WithoutALotTheTextGoesAloneAndIsCutAt51)
{
    CDlgMessage dialog;
    bool checkEnabled = true;
    int presets = 0;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        HWND combo = ::GetDlgItem(h, IDC_MESSAGE_TEXT);
        presets = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        checkEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_MESSAGE_TIE_TO_LOT)) != FALSE;
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_MESSAGE_TIE_TO_LOT), UINT(BST_UNCHECKED));
        // Typed into the combo box's edit, one character at a time.
        HWND edit = ::GetWindow(combo, GW_CHILD);
        for (int i = 0; i < 60; ++i)
            ::SendMessage(edit, WM_CHAR, 'A' + i % 26, 0);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presets, 10);
    EXPECT_FALSE(checkEnabled);
    EXPECT_EQ(dialog.m_text.GetLength(), 51);
    // No lot was selected, so the check box is disabled and unchecked, and the message must not
    // claim to belong to one.
    EXPECT_EQ(dialog.m_tieToLot, 0);
}

// An empty message is allowed: OK closes the dialog without a question and hands back an empty
// text.
TEST(MessageDialog, OkTakesAnyTextEvenNone)
{
    AnsweringSeam seam;
    CClientSeamScope scope(&seam);
    CDlgMessage dialog;
    const INT_PTR result = RunModal(dialog, [&](HWND h) { Click(h, IDOK); });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.m_text.IsEmpty());
    EXPECT_TRUE(seam.boxes.empty());
}

TEST(MessageDialog, WithALotAPresetIsTiedToIt)
{
    CDlgMessage dialog;
    // Set before the dialog opens, as its caller would: this is what makes the check box start
    // checked.
    dialog.m_lotSelected = true;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_MESSAGE_TIE_TO_LOT), UINT(BST_CHECKED));
        ::SendDlgItemMessage(h, IDC_MESSAGE_TEXT, CB_SETCURSEL, 8, 0);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Index 8 is the ninth preset, as the list counts from 0. Nothing is typed, so the text has to
    // come from the selection.
    EXPECT_EQ(std::string(dialog.m_text), "FAVOR AGILIZAR LANCES !");
    EXPECT_EQ(dialog.m_tieToLot, 1);
}

// With 3 lots left the dialog starts on continuing, and publishing is not yet open. Choosing the
// end enables publishing. OK then asks twice, first about the names and then about the end, and
// both need a Yes.
TEST(EndAuctionDialog, WithLotsLeftEndingAsksBothQuestions)
{
    AnsweringSeam seam;
    CClientSeamScope scope(&seam);
    seam.answers = {IDYES, IDYES};
    CDlgFinish dialog;
    dialog.m_tenderText = "7 / 26";
    dialog.m_remainingLots = 3;
    bool publishEnabledAtStart = true, continueEnabled = true, publishEnabledAfter = false;
    const INT_PTR result = RunModal(dialog, [&](HWND h) {
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_FINISH_CONTINUE), UINT(BST_CHECKED));
        EXPECT_EQ(::IsDlgButtonChecked(h, IDC_FINISH_PUBLISH), UINT(BST_UNCHECKED));
        publishEnabledAtStart = ::IsWindowEnabled(::GetDlgItem(h, IDC_FINISH_PUBLISH)) != FALSE;
        // The choice to continue is disabled although it is the one selected. The keyboard tests
        // further down depend on this odd start.
        continueEnabled = ::IsWindowEnabled(::GetDlgItem(h, IDC_FINISH_CONTINUE)) != FALSE;
        ::SendDlgItemMessage(h, IDC_FINISH_END, BM_CLICK, 0, 0);
        publishEnabledAfter = ::IsWindowEnabled(::GetDlgItem(h, IDC_FINISH_PUBLISH)) != FALSE;
        ::SendDlgItemMessage(h, IDC_FINISH_PUBLISH, BM_CLICK, 0, 0);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(publishEnabledAtStart);
    EXPECT_FALSE(continueEnabled);
    EXPECT_TRUE(publishEnabledAfter);
    EXPECT_TRUE(dialog.EndsAuction());
    EXPECT_TRUE(dialog.ShouldPublishNames());
    ASSERT_EQ(seam.boxes.size(), 2u);
    EXPECT_EQ(seam.boxes[0].text, "Este edital AINDA TEM LOTES a serem negociados.\r\nConfirma publicar nomes ?");
    EXPECT_EQ(seam.boxes[1].text, "Este edital AINDA TEM LOTES a serem negociados.\r\nConfirma encerrar tramvo ?");
    EXPECT_EQ(seam.boxes[1].caption, "Atenção");
    EXPECT_EQ(seam.boxes[1].style, UINT(MB_YESNO | MB_ICONQUESTION));
}

// With no lots left the dialog opens with ending and publishing already chosen, and OK asks
// nothing. In the second half 2 lots are left and only the end is chosen, so a single question
// comes, and No leaves the dialog open until it is cancelled.
TEST(EndAuctionDialog, NoLotsLeftEndsWithoutAQuestionAndNaoKeepsItOpen)
{
    {
        AnsweringSeam seam;
        CClientSeamScope scope(&seam);
        CDlgFinish dialog;
        dialog.m_remainingLots = 0;
        const INT_PTR result = RunModal(dialog, [&](HWND h) { Click(h, IDOK); });
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(dialog.EndsAuction());
        EXPECT_TRUE(dialog.ShouldPublishNames());
        EXPECT_TRUE(seam.boxes.empty());
    }
    {
        AnsweringSeam seam;
        CClientSeamScope scope(&seam);
        seam.answers = {IDNO};
        CDlgFinish dialog;
        dialog.m_remainingLots = 2;
        bool open = false;
        const INT_PTR result = RunModal(dialog, [&](HWND h) {
            ::SendDlgItemMessage(h, IDC_FINISH_END, BM_CLICK, 0, 0);
            Click(h, IDOK);
            open = ::IsWindow(h) && ::IsWindowVisible(h);
            Click(h, IDCANCEL);
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(seam.boxes.size(), 1u);
    }
}

// OK without touching anything gives 1, the closed deal; choosing the other button gives 0. Each
// way has a dialog object of its own, so the first result cannot carry over into the second.
TEST(EndExtensionDialog, DefaultIsAClosedDeal)
{
    CDlgEndProrogation deal;
    EXPECT_EQ(RunModal(deal, [&](HWND h) { Click(h, IDOK); }), IDOK);
    EXPECT_EQ(deal.GetDealByte(), 1);

    CDlgEndProrogation noDeal;
    EXPECT_EQ(RunModal(noDeal,
                       [&](HWND h) {
                           ::SendDlgItemMessage(h, IDC_PROROGATION_NO_DEAL, BM_CLICK, 0, 0);
                           Click(h, IDOK);
                       }),
              IDOK);
    EXPECT_EQ(noDeal.GetDealByte(), 0);
}

// ---------------------------------------------------------------------------
// Every dialog draws every control

namespace {

// The seven command dialogs over one lot with a client's bid, each with
// what it shows set, in the order the frame's commands open them.
struct CommandDialogSet
{
    // Declared first because the dialogs below are built from its lot. Members are built in this
    // order, and the client's bid is added while bid is being built, so it is there before unlock
    // gets the lot.
    BidFixture f{4.0};
    CDlgBid bid;
    CDlgUnlock unlock;
    CDlgStep step;
    CDlgAutocount timed;
    CDlgMessage message;
    CDlgFinish finish;
    CDlgEndProrogation extension;

    CommandDialogSet() : bid(AddClientBid(f), kUser), unlock(f.lot)
    {
        step.m_tenderNumber = 7;
        step.m_openingPrice = 1000.0;
        finish.m_tenderText = "7 / 26";
        finish.m_remainingLots = 3;
    }
    // Adds the bid and returns the lot, so that both fit into the initializer of bid: the dialog's
    // constructor receives a lot that already has its client.
    static CLot* AddClientBid(BidFixture& fixture)
    {
        fixture.AddClient(11, 0, "Cliente Onze");
        fixture.AddBid(11, 0, 10.0);
        return fixture.lot;
    }
    // The pointers lead into this object, so the set must outlive the list. The names serve only
    // to say in a failure which dialog it was.
    std::vector<std::pair<const char*, CDialog*>> All()
    {
        return {{"Lance", &bid},
                {"Permitir Correção", &unlock},
                {"Variação MÍNIMA", &step},
                {"Temporizado", &timed},
                {"Mensagem", &message},
                {"Encerrar", &finish},
                {"Término de Prorrogação", &extension}};
    }
};

} // namespace

namespace {

// The ids of the enabled, visible radio buttons of a dialog, by group: a
// group starts at a control with WS_GROUP.
std::vector<std::vector<int>> EnabledRadioGroups(HWND hDialog)
{
    // Example: radio A with WS_GROUP, radio B, a push button, radio C. A opens a group and B joins
    // it; the button ends it; C opens another. The result is {A, B} and {C}.
    std::vector<std::vector<int>> groups;
    bool inGroup = false;
    for (HWND h = ::GetWindow(hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        // The toolkit draws its radio buttons itself: they answer as radio
        // buttons, whatever their button style.
        const LONG style = ::GetWindowLongA(h, GWL_STYLE);
        const bool radio = (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
        // A control that is no radio button also adds a group, which stays empty. So does a group
        // whose buttons are all disabled or hidden. The step after the loop removes them.
        if (!radio || (style & WS_GROUP) != 0 || !inGroup)
            groups.emplace_back();
        inGroup = radio;
        if (radio && ::IsWindowVisible(h) && ::IsWindowEnabled(h))
            groups.back().push_back(::GetDlgCtrlID(h));
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const auto& g) { return g.empty(); }), groups.end());
    return groups;
}

} // namespace

// Tab, pressed for real in each command dialog, reaches every group of
// choices that holds an enabled button ("Encerrar" starts on a choice that
// is disabled).
TEST(CommandDialogs, TabReachesEveryGroupOfChoices)
{
    CommandDialogSet set;
    // Each dialog runs once, in turn, and the groups are compared after it has closed.
    for (const auto& [name, dialog] : set.All())
    {
        std::vector<std::vector<int>> groups;
        std::vector<int> reached;
        // dialog is a name from a structured binding, which a lambda cannot capture in C++17; the
        // copy under the same name can be.
        RunModal(*dialog, [&, dialog = dialog](HWND h) {
            groups = EnabledRadioGroups(h);
            int children = 0;
            for (HWND c = ::GetWindow(h, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
                ++children;
            // The focus cannot have more stops than there are children, so twice their number is
            // enough to go all the way round, wherever it starts.
            for (int i = 0; i < 2 * children; ++i)
            {
                test_support::KeyPress(VK_TAB);
                // Tab between controls is the work of the dialog's pre-translation. Messages that
                // were merely dispatched would not move the focus, so the dialog is handed each
                // one first.
                test_support::SettlePreTranslated(
                    [dialog](MSG& msg) { return dialog->PreTranslateMessage(&msg) != FALSE; });
                reached.push_back(::GetDlgCtrlID(::GetFocus()));
            }
            Click(h, IDCANCEL);
        });
        // One button of each group is enough: Tab stops once in a group, and the arrow keys move
        // inside it.
        for (const auto& group : groups)
            EXPECT_TRUE(
                std::any_of(group.begin(), group.end(),
                            [&](int id) { return std::find(reached.begin(), reached.end(), id) != reached.end(); }))
                << name << ": the group of " << group.front();
    }
}

TEST(CommandDialogs, EveryControlIsOnTheScreenAfterItsGroupRepaints)
{
    CommandDialogSet set;
    const auto dialogs = set.All();
    int index = 0;
    for (const auto& [name, dialog] : dialogs)
    {
        // Only names the picture files, which are then numbered from 1 in the order of the set.
        ++index;
        std::vector<std::string> missing;
        RunModal(*dialog, [&](HWND h) {
            // The dialog is painted as it would be after a change of group, and only then
            // examined, so a control that was painted over shows up as missing.
            child_pixels::PaintAsAfterAGroupChange(h);
            missing = child_pixels::ChildrenNotShown(h);
            // Pictures are written only when this variable is set; the result of the test is the
            // same without it.
            if (std::getenv("LEILAO_TEST_DUMP_DIR") != nullptr)
            {
                // For a look at each dialog.
                test_support::PixelCapture picture;
                if (picture.CaptureWindow(h, false))
                    picture.SaveForDebug(("command_dialog_" + std::to_string(index)).c_str());
            }
            Click(h, IDCANCEL);
        });
        EXPECT_TRUE(missing.empty()) << name << ": " << ::testing::PrintToString(missing);
    }
}

namespace {

// The colours of a field's two border rings, read on the screen at the
// middle of each side (outer then inner: left, top, right, bottom).
std::vector<COLORREF> BorderRings(const test_support::PixelCapture& picture, HWND dialog, HWND field)
{
    CRect rc;
    ::GetWindowRect(field, &rc);
    CRect rcDialog;
    ::GetWindowRect(dialog, &rcDialog);
    // The picture begins at the dialog's top left corner, while both rectangles are in screen
    // coordinates, so the dialog's origin is taken off.
    rc.OffsetRect(-rcDialog.left, -rcDialog.top);
    const int x = rc.CenterPoint().x, y = rc.CenterPoint().y;
    std::vector<COLORREF> rings;
    for (int ring = 0; ring < 2; ++ring)
    {
        rings.push_back(picture.GetPixel(rc.left + ring, y));
        rings.push_back(picture.GetPixel(x, rc.top + ring));
        // The right and bottom of a rectangle lie just outside it, hence the 1 taken off before
        // the ring number.
        rings.push_back(picture.GetPixel(rc.right - 1 - ring, y));
        rings.push_back(picture.GetPixel(x, rc.bottom - 1 - ring));
    }
    return rings;
}

} // namespace

// Every read-only field of the Lance, Permitir Correção and Variação Mínima
// dialogs, plain or formatted, shows the border of the system's read-only
// edit (the Lance dialog's "Aviso" field is the reference).
TEST(CommandDialogs, ReadOnlyFieldsShowOneBorder)
{
    CommandDialogSet set;
    std::vector<COLORREF> reference;
    // The pointers lead into the set, and each dialog runs once. The tender field of the first
    // dialog captured gives the reference for all the others.
    const struct
    {
        const char* name;
        CDialog* dialog;
        std::vector<int> fields;
    } cases[] = {
        {"Lance", &set.bid, {IDC_CMD_TENDER, IDC_CMD_LOT, IDC_CMD_ITEM, IDC_BID_BEST_VALUE}},
        {"Permitir Correção", &set.unlock, {IDC_CMD_TENDER, IDC_CMD_LOT, IDC_CMD_ITEM}},
        {"Variação Mínima",
         &set.step,
         {IDC_CMD_TENDER, IDC_CMD_LOT, IDC_CMD_ITEM, IDC_STEP_OPENING_PRICE, IDC_STEP_BEST_PRICE}},
    };
    for (const auto& c : cases)
    {
        RunModal(*c.dialog, [&](HWND h) {
            ::RedrawWindow(h, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            test_support::PixelCapture picture;
            const bool captured = picture.CaptureWindow(h, false);
            // EXPECT and not ASSERT: the script has to reach its Cancel click even when the
            // picture fails, or the modal loop would have nothing to end it.
            EXPECT_TRUE(captured) << c.name;
            if (captured && reference.empty())
                reference = BorderRings(picture, h, ::GetDlgItem(h, IDC_CMD_TENDER));
            for (const int id : c.fields)
            {
                const HWND field = ::GetDlgItem(h, id);
                EXPECT_NE(nullptr, field) << c.name << " " << id;
                if (captured && field != nullptr)
                {
                    EXPECT_EQ(reference, BorderRings(picture, h, field)) << c.name << " " << id;
                }
            }
            Click(h, IDCANCEL);
        });
    }
    // Four sides of two rings. Fewer would mean that no dialog was captured, and the comparison
    // after this one would read past the end.
    ASSERT_EQ(8u, reference.size());
    // A sunken edge: not the field's own background all round.
    EXPECT_NE(reference[0], reference[4]);
}

// The extent of what a field draws in its client area: all that differs
// from its background.
RECT FieldInk(HWND field)
{
    ::RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    test_support::PixelCapture picture;
    // An empty rectangle stands for a failed capture; the callers' comparisons with the field's
    // right edge then fail.
    if (!picture.CaptureWindow(field, true))
        return RECT{};
    // The pixel at (1, 1) is taken as the background, which holds as long as the text keeps away
    // from the top left corner. The amounts do, being right-aligned.
    return picture.BoundsNot(picture.GetPixel(1, 1));
}

// How far a text's ink reaches past the end of its advance (negative: it
// ends before it), drawn whole in the font, each character at its measured
// advance (as the fields draw, so that the text ends where its measure
// says: under Wine the font draws '.' and ',' wider than it measures them).
int InkPastTheAdvance(HFONT font, const std::string& text)
{
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 40);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    RECT all = {0, 0, 400, 40};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetBkMode(memory, TRANSPARENT);
    // The text starts away from the edge of the bitmap, so ink that reaches left of its starting
    // point is not cut off.
    constexpr int kX = 20;
    SIZE advance = {};
    ::GetTextExtentPoint32A(memory, text.c_str(), static_cast<int>(text.size()), &advance);
    // The text measure gives running totals, while ExtTextOut wants the step of each character.
    // Totals of 6, 9 and 15 become steps of 6, 3 and 6.
    std::vector<INT> ends(text.size() + 1), advances(text.size() + 1);
    SIZE whole = {};
    ::GetTextExtentExPointA(memory, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &whole);
    for (size_t i = 0; i < text.size(); ++i)
        advances[i] = ends[i] - (i > 0 ? ends[i - 1] : 0);
    ::ExtTextOutA(memory, kX, 5, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), advances.data());
    test_support::PixelCapture picture;
    // The pixels are copied while the bitmap is still selected into the memory DC; everything
    // after this only puts back and frees the GDI objects.
    picture.CaptureDC(memory, all);
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // Text starting at 20 with an advance of 50 should end at 70. Ink that ends at 71 gives 1, and
    // ink that ends at 69 gives -1.
    return picture.BoundsNot(RGB(255, 255, 255)).right - (kX + advance.cx);
}

// The amounts of the formatted fields are drawn whole inside them, their
// last fraction digit too, shown or edited: the ink of the text ends where
// the text's own ink ends, right-aligned in the field, not cut at its edge.
TEST(CommandDialogs, AmountsAreDrawnWholeInsideTheirFields)
{
    CommandDialogSet set;
    // Values with many digits and three decimals, so that a field too narrow for them, or one that
    // loses its last digit, is noticed.
    set.step.m_openingPrice = 1234567.125;
    set.step.m_bestPrice = 950.5;
    set.step.m_minimumVariation = 12345.678;
    const struct
    {
        const char* name;
        CDialog* dialog;
        std::vector<int> fields;
    } cases[] = {
        {"Lance", &set.bid, {IDC_BID_BEST_VALUE, IDC_BID_VALUE}},
        {"Variação Mínima", &set.step, {IDC_STEP_OPENING_PRICE, IDC_STEP_BEST_PRICE, IDC_STEP_MIN_VARIATION}},
    };
    for (const auto& c : cases)
    {
        RunModal(*c.dialog, [&](HWND h) {
            // Each field is looked at twice, without the focus and then with it, since a field may
            // draw its text differently while it is edited.
            for (const bool focused : {false, true})
            {
                for (const int id : c.fields)
                {
                    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id) + (focused ? " focused" : ""));
                    const HWND field = ::GetDlgItem(h, id);
                    if (focused)
                    {
                        // The caret at the start: the text's end alone.
                        ::SetFocus(field);
                        ::SendMessageA(field, HEM_SETSELEX, 0, MAKELPARAM(0, 0));
                    }
                    else
                    {
                        ::SetFocus(::GetDlgItem(h, IDCANCEL));
                    }
                    test_support::Settle();
                    // A read-only amount focused shows itself selected: its
                    // highlight reaches the end of its advance.
                    const bool highlighted = focused && (::GetWindowLongA(field, GWL_STYLE) & HES_READONLY);
                    // format is the area the field sets its text in, client the whole inside of
                    // the field. The text has to end at the right of the first, and its ink must
                    // stay within the second.
                    RECT format = {}, client = {};
                    ::SendMessageA(field, HEM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
                    ::GetClientRect(field, &client);
                    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(field, WM_GETFONT, 0, 0));
                    const std::string text = Text(field);
                    const RECT ink = FieldInk(field);
                    const int past = InkPastTheAdvance(font, text);
                    if (highlighted)
                    {
                        // The highlight is ink too and reaches the end of the advance, so the
                        // exact end of the last digit cannot be seen. The drawing must go at least
                        // that far.
                        EXPECT_GE(ink.right, format.right + std::max(past, 0)) << "\"" << text << "\" whole";
                    }
                    else
                    {
                        // Exact in both directions: a smaller value means a cut or shifted digit,
                        // a larger one means ink beyond what the font draws by itself.
                        EXPECT_EQ(format.right + past, ink.right) << "\"" << text << "\" whole";
                    }
                    EXPECT_LT(ink.right, client.right) << "inside the field";
                }
            }
            Click(h, IDCANCEL);
        });
    }
}

// ---------------------------------------------------------------------------
// From the keyboard: real key events through the dialogs' own handling

namespace {

// A key pressed and released with the modifiers held around it; the arrows
// come from the block beside the letters (extended), as a keyboard sends them.
void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {})
{
    // The extended flag is set for the keys from VK_PRIOR to VK_DOWN, which also takes in Page Up,
    // Page Down, End and Home. Without it these codes stand for the keys of the numeric pad.
    const auto send = [](WORD key, bool up) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(key, 0));
        in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (key >= VK_PRIOR && key <= VK_DOWN ? KEYEVENTF_EXTENDEDKEY : 0);
        ::SendInput(1, &in, sizeof in);
    };
    // The modifiers go down before the key and come up after it, so the key's own press and
    // release both happen while they are held.
    for (WORD m : modifiers)
        send(m, false);
    send(vk, false);
    send(vk, true);
    for (WORD m : modifiers)
        send(m, true);
}

// The dialog's own message handling (its pre-translation included) runs
// until the condition holds (test_support::kConditionBoundMs at most).
bool PumpDialogUntil(const std::function<bool()>& done)
{
    const DWORD start = ::GetTickCount();
    // The condition is tried before each message, so the pump stops right after the message that
    // made it true and leaves later ones in the queue.
    while (!done())
    {
        // The difference is unsigned, so it stays right even when the tick count wraps round to 0
        // during the wait.
        if (::GetTickCount() - start > test_support::kConditionBoundMs)
            return false;
        MSG msg;
        // With an empty queue the loop sleeps for at most 10 ms or until input comes, and then
        // tries the condition and the time limit again.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        // The quit message is posted again because it is meant for the outer loop; taken out here
        // and dropped, it would be lost.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // Dialog keys such as Tab, the arrows, Esc and the mnemonics are used up here. Only a
        // message that nobody took is translated and dispatched, as in the program's own loop.
        if (!AfxPreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return true;
}

// A window the focus may rest on: neither a label nor a group box.
bool TakesTheFocus(HWND h)
{
    // A null handle, when no window of the thread has the focus, counts as a failure as well.
    return h != nullptr && (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0 && !child_pixels::IsGroupBox(h);
}

} // namespace

TEST(CommandDialogs, ArrowKeysFromTheButtonsStayOnControlsThatTakeTheFocus)
{
    CommandDialogSet set;
    const auto dialogs = set.All();
    for (const auto& [name, dialog] : dialogs)
    {
        std::vector<std::string> reached;
        bool moved = true;
        RunModal(*dialog, [&](HWND h) {
            // Every key starts again from Cancel, so each one tests a single step. Both directions
            // are tried twice, with the order turned round the second time.
            for (const WORD key : {VK_DOWN, VK_UP, VK_UP, VK_DOWN})
            {
                const HWND cancel = ::GetDlgItem(h, IDCANCEL);
                ::SendMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
                PressKey(key);
                // The pump stands on the left so that it runs for every key; behind a false moved
                // it would be skipped, and the focus would be read before the key was handled.
                moved = PumpDialogUntil([&] { return ::GetFocus() != cancel; }) && moved;
                const HWND focus = ::GetFocus();
                // Notes the id and text of the wrong control, so that the failure names it.
                if (!TakesTheFocus(focus))
                    reached.push_back(std::to_string(::GetDlgCtrlID(focus)) + " \"" + Text(focus) + "\"");
            }
            Click(h, IDCANCEL);
        });
        EXPECT_TRUE(moved) << name << ": an arrow key left the focus on Cancel";
        EXPECT_TRUE(reached.empty()) << name << ": " << ::testing::PrintToString(reached);
    }
}

TEST(MessageDialog, AltDownOpensTheListAndEscClosesOnlyTheList)
{
    CDlgMessage dialog;
    bool opened = false, closed = false, openAfterEsc = false;
    RunModal(dialog, [&](HWND h) {
        const HWND combo = ::GetDlgItem(h, IDC_MESSAGE_TEXT);
        ::SendMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(combo), TRUE);
        // Asks the combo box each time it is called, so the same test serves to wait for the list
        // to open and then for it to close.
        const auto dropped = [combo] { return ::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
        PressKey(VK_DOWN, {VK_MENU});
        opened = PumpDialogUntil(dropped);
        PressKey(VK_ESCAPE);
        // The key that closes the list does not reach the dialog.
        closed = PumpDialogUntil([&] { return !dropped(); });
        // Had Esc reached the dialog, it would have cancelled it, and the window would be hidden
        // by now.
        openAfterEsc = ::IsWindowVisible(h) != FALSE;
        Click(h, IDCANCEL);
    });
    EXPECT_TRUE(opened) << "Alt+Down";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(openAfterEsc);
}

TEST(MessageDialog, TheCheckBoxMnemonicTogglesItAndTakesTheFocus)
{
    CDlgMessage dialog;
    // With a lot selected the check box is enabled and starts checked; so one press of the
    // mnemonic has to leave it unchecked.
    dialog.m_lotSelected = true;
    bool toggled = false;
    HWND focus = nullptr, check = nullptr;
    RunModal(dialog, [&](HWND h) {
        check = ::GetDlgItem(h, IDC_MESSAGE_TIE_TO_LOT);
        ::SendMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(h, IDC_MESSAGE_TEXT)), TRUE);
        // The focus was put on the combo box first, so finding it on the check box afterwards can
        // only be the work of this key.
        PressKey('L', {VK_MENU});
        toggled = PumpDialogUntil([&] { return ::IsDlgButtonChecked(h, IDC_MESSAGE_TIE_TO_LOT) == BST_UNCHECKED; });
        focus = ::GetFocus();
        Click(h, IDCANCEL);
    });
    EXPECT_TRUE(toggled) << "Alt+L";
    EXPECT_EQ(focus, check);
}

// The dialog procedure of a template opened only to be looked at.
static INT_PTR CALLBACK TemplateProbeDialogProc(HWND, UINT nMessage, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest
    // leaves each message to its default handling.
    return nMessage == WM_INITDIALOG;
}

// A mnemonic of a label or a group box takes the focus to the first control
// after it that is neither (the dialog manager passes over labels and group
// boxes): in every dialog of the client that control must take the focus,
// else the key falls through to the next tab stop, another group's control.
TEST(ClientDialogTemplates, EveryLabelMnemonicLeadsToTheControlItLabels)
{
    // These templates are opened without RunModal, which does this for the other tests. A dialog
    // cannot be created while the class of one of its controls is unknown.
    RegisterHEditClasses();
    const UINT kDialogs[] = {IDD_BID,         IDD_MESSAGE,     IDD_MIN_VARIATION, IDD_UNLOCK,
                             IDD_END_AUCTION, IDD_TIMED_CLOSE, IDD_END_EXTENSION};
    // Labels are static controls and group boxes; a group box is of the Button class, so the class
    // name alone does not tell it from a push button, and the type bits of its style are needed.
    auto isLabel = [](HWND h) {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof(cls));
        const LONG_PTR style = ::GetWindowLongPtrA(h, GWL_STYLE);
        if (_stricmp(cls, "Static") == 0)
            return true;
        return _stricmp(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
    };
    // Looks for an & with a character after it. Two together stand for a printed & and are passed
    // over as a pair: "&Valor" has a mnemonic, "A && B" has none.
    auto hasMnemonic = [](HWND h) {
        char text[256] = {};
        ::GetWindowTextA(h, text, sizeof(text));
        for (const char* p = text; *p != '\0'; ++p)
            if (*p == '&')
            {
                if (p[1] != '&' && p[1] != '\0')
                    return true;
                ++p;
            }
        return false;
    };
    for (UINT id : kDialogs)
    {
        // Created straight from the resource without the client's dialog classes, so what is
        // checked is the template's own order and styles, before any code changes them.
        HWND dialog = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr,
                                           TemplateProbeDialogProc, 0);
        ASSERT_NE(nullptr, dialog) << "dialog " << id;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            // A static control with SS_NOPREFIX prints its & as it stands, so it has no mnemonic
            // to follow.
            if (!isLabel(child) || !hasMnemonic(child) || (::GetWindowLongPtrA(child, GWL_STYLE) & SS_NOPREFIX) != 0)
                continue;
            // Follows the order of the controls in the template, which is the order the dialog
            // manager searches. A null target at the end means that nothing follows the label, and
            // the check fails.
            HWND target = ::GetWindow(child, GW_HWNDNEXT);
            while (target != nullptr && isLabel(target))
                target = ::GetWindow(target, GW_HWNDNEXT);
            char text[256] = {};
            ::GetWindowTextA(child, text, sizeof(text));
            EXPECT_TRUE(target != nullptr && (::GetWindowLongPtrA(target, GWL_STYLE) & WS_TABSTOP) != 0)
                << "dialog " << id << ", \"" << text << "\": its mnemonic leads to a control that takes no focus";
        }
        ::DestroyWindow(dialog);
    }
}
