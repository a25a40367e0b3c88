// What the user chose is what the client acts on: a key typed in the lots
// list selects the lot it names or nothing else; the bid dialog sends the
// amount it shows in the mode the user confirmed in; a bid on a lot that
// takes none is refused in words; "Variação Mínima" refuses a negative
// variation. Real keys through the program's message loop, against the
// simulated server on loopback.
#include "tests/client/frame_fixture.h"

#include "auction/bid.h"
#include "auction/lot_state.h"
#include "auction/server_message.h"
#include "client/command_dialog_ids.h"
#include "client/ctl_lots.h"
#include "client/dlg_bid.h"
#include "client/dlg_min_variation.h"
#include "hedit/hedit.h"
#include "tests/client/ribbon_clicks.h"
#include "tests/support/dialog_responder.h"
#include "tests/support/real_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace choices_test {

using namespace frame_test;

namespace {

constexpr int kTender44 = 3; // index of the second tender of room 0

// The lots list: lots 1 to 7 of tender 012, lots 1 and 2 of tender 044 (both
// in room 0), then tender 007 of room 2.
class UserChoiceTest : public ClientFrameFixture
{
protected:
    void SetUp() override
    {
        ClientFrameFixture::SetUp();
        SimTender t44 = scenario.tenders[size_t(kSaleTender)];
        t44.number = 44;
        t44.shortName = "PREGAO44";
        scenario.tenders.push_back(t44);
        scenario.lots.clear();
        for (uint16_t lot = 1; lot <= 7; ++lot)
            scenario.lots.push_back(MakeLot(kSaleTender, lot, 0, lot == 7 ? 10 : 8, 100));
        scenario.lots.push_back(MakeLot(kTender44, 1, 0, 1, 50));
        scenario.lots.push_back(MakeLot(kTender44, 2, 0, 1, 50));
        scenario.lots.push_back(MakeLot(kPurchaseTender, 1, 0, 5, 50));
        // The user's client has bids on lots 012/003 and 012/007.
        scenario.bids.clear();
        for (WORD lot : {3, 7})
        {
            SimBid own = MakeBid(kSaleTender, lot, 0, lot == 3 ? 115.094 : 1300000.0, 111, 1, "ABC");
            own.users = {{kToken, 1}};
            scenario.bids.push_back(own);
        }
    }

    // Logs on with the real command dialogs, the program's amount format,
    // and the lot of tender 012 given selected.
    CLot* ConnectWithLot(WORD number)
    {
        if (!ConnectLive())
            return nullptr;
        CApp::SetupAmountEdits();
        RegisterHEditClasses();
        frame->realDialogs = true;
        const int row = Row(kSaleTender, number);
        frame->GetLots()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        CLot* lot = frame->GetSelectedLot();
        if (lot != nullptr)
            lot->SetShowTotals(true);
        return lot;
    }

    // Lets the keys sent so far be handled as the dialog's own loop does
    // (its pre-translation: Enter and Escape reach its buttons).
    static void SettleIn(HWND dialog)
    {
        test_support::SettlePreTranslated([dialog](MSG& msg) {
            CWnd* window = CWnd::FromHandlePermanent(dialog);
            return window != nullptr && window->PreTranslateMessage(&msg) != FALSE;
        });
    }
    // Presses a key in the dialog and lets it be handled.
    static void Press(HWND dialog, WORD key)
    {
        test_support::KeyPress(key);
        SettleIn(dialog);
    }
    // Ends the dialog with Escape when it is still open; true when it was.
    static bool LeaveOpen(HWND dialog)
    {
        if (!::IsWindow(dialog) || !::IsWindowVisible(dialog))
            return false;
        Press(dialog, VK_ESCAPE);
        if (::IsWindow(dialog) && ::IsWindowVisible(dialog))
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }

    static std::string Text(HWND window)
    {
        char text[256] = {};
        ::GetWindowTextA(window, text, sizeof(text));
        return text;
    }
    // An amount as the field shows it, read the Brazilian way.
    static double ReadShown(const std::string& text)
    {
        std::string plain;
        for (char c : text)
            if (c == ',')
                plain += '.';
            else if (c != '.')
                plain += c;
        return std::atof(plain.c_str());
    }
    // Types over the whole value field of the bid dialog.
    static void TypeAmount(HWND dialog, const wchar_t* keys)
    {
        HWND field = ::GetDlgItem(dialog, IDC_BID_VALUE);
        ::SetFocus(field);
        test_support::Settle();
        ::SendMessageA(field, EM_SETSEL, 0, -1);
        test_support::TypeUnicode(keys);
        SettleIn(dialog);
    }
    // Chooses a mode in "Trabalhar com valor" with the arrow keys.
    static void ChooseMode(HWND dialog, int mode)
    {
        HWND combo = ::GetDlgItem(dialog, IDC_BID_MODE);
        ::SetFocus(combo);
        test_support::Settle();
        Press(dialog, mode == CDlgBid::kModeUnit ? VK_DOWN : VK_UP);
    }
    // The field's text, and the amount the dialog reads from it.
    static double Read(HWND dialog, std::string& shown)
    {
        shown = Text(::GetDlgItem(dialog, IDC_BID_VALUE));
        auto* bid = static_cast<CDlgBid*>(CWnd::FromHandlePermanent(dialog));
        bid->UpdateData(TRUE);
        return bid->GetBidValue();
    }
    std::vector<CServerMessage> Bids(size_t mark)
    {
        std::vector<CServerMessage> bids;
        for (const CServerMessage& record : ReceivedSince(mark))
            if (record.GetCode() == kCodeBid)
                bids.push_back(record);
        return bids;
    }

    // Selects a row with a real click on it.
    void ClickRow(int row)
    {
        CCtlLots* lots = frame->GetLots();
        lots->EnsureVisible(row, FALSE);
        lots->UpdateWindow();
        CRect rect;
        ASSERT_TRUE(lots->GetItemRect(row, &rect, LVIR_BOUNDS));
        test_support::ClickClient(lots->GetSafeHwnd(), {rect.left + 30, rect.CenterPoint().y});
        ASSERT_TRUE(Pump([&] { return lots->GetSelectedRow() == row; })) << "row " << row;
        ASSERT_EQ(lots->GetSafeHwnd(), ::GetFocus());
    }

    // Types the text into the focused window through the program's loop
    // (the frame's pre-translation, then the window), after the list's
    // type-ahead from any earlier key has ended: the list joins keys that
    // come within half a second into one search, so the wait is on that
    // condition, never on a time the verdict depends on.
    void Type(const std::wstring& text)
    {
        Pump([&] { return ::GetTickCount() - m_lastKeyTick > 1500; }, 5000);
        ribbon_clicks::MainWindowScope mainWindow(*frame);
        test_support::TypeUnicode(text);
        test_support::SettlePreTranslated([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
        frame->GetLots()->FlushChanges();
        m_lastKeyTick = ::GetTickCount();
    }

    DWORD m_lastKeyTick = 0;
};

} // namespace

// A key typed in the lots list selects the next lot whose "Edital" starts
// with it, "04" the first lot of tender 044, and a key that names no lot
// leaves the selection (and the lot the bids bar and "Efetuar Lance" act on)
// where it was: the virtual list took row 0 as found for any key.
TEST_F(UserChoiceTest, AKeyInTheLotsListSelectsTheLotItNamesOrNone)
{
    ASSERT_TRUE(ConnectLive());
    CCtlLots* lots = frame->GetLots();
    frame->SetForegroundWindow();
    const int lot3 = Row(kSaleTender, 3), lot4 = Row(kSaleTender, 4), lot7 = Row(kSaleTender, 7);
    const int first44 = Row(kTender44, 1);
    ASSERT_GE(lot3, 1);
    ASSERT_EQ(lot7 + 1, first44) << "tender 044 follows lot 012/007";

    struct Case
    {
        const char* name;
        int from;
        const wchar_t* keys;
        int to; // -1: the selection stays
    } const cases[] = {
        {"a letter no lot starts with", lot3, L"i", lot3},
        {"a digit no lot starts with", lot3, L"9", lot3},
        {"the next lot whose tender starts with the digit", lot3, L"0", lot4},
        // Whether the two keys come as one search or as two, the first
        // lot of 044 is the next one that starts with "0" and with "04".
        {"the tender typed", lot7, L"04", first44},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickRow(c.from);
        Type(c.keys);
        const int expected = c.to >= 0 ? c.to : c.from;
        EXPECT_EQ(expected, lots->GetSelectedRow());
        EXPECT_EQ(expected, lots->GetNextItem(-1, LVNI_SELECTED));
        EXPECT_EQ(lots->GetLot(expected), frame->GetSelectedLot()) << "the lot the commands act on";
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A switch to "Unitário" shows the unit price in whole cents, and that is
// what the dialog reads and, times the quantity, sends: a total that makes
// no whole cents a unit (1.400.000,05 over 10 units) is told before anything
// goes, and a "Não" sends nothing (the unrounded quotient went as the
// typed total, 140.000,005 a unit, with the field showing 140.000,01).
TEST_F(UserChoiceTest, TheUnitModeSendsTheUnitPriceShownAndTellsWhenItIsNotTheTotal)
{
    CLot* lot = ConnectWithLot(7);
    ASSERT_NE(nullptr, lot);
    ASSERT_EQ(10.0, lot->GetQuantity());
    for (const int answer : {IDNO, IDYES})
    {
        SCOPED_TRACE(answer == IDYES ? "Sim" : "Não");
        lot->SetShowTotals(true); // the dialog opens in totals
        boxes.Clear();
        boxes.SetAnswer([answer](const std::string& text, UINT style) {
            return text.find("centavos") != std::string::npos ? answer : MessageBoxRecorder::DefaultAnswer(style);
        });
        const size_t mark = server.Commands().size();
        std::string shown;
        double read = 0.0;
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
                   [&](HWND dialog) {
                       TypeAmount(dialog, L"1.400.000,05");
                       ChooseMode(dialog, CDlgBid::kModeUnit);
                       read = Read(dialog, shown);
                       ::SetFocus(::GetDlgItem(dialog, IDC_BID_VALUE));
                       Press(dialog, VK_RETURN);
                       LeaveOpen(dialog);
                       return true;
                   });
        EXPECT_EQ(ReadShown(shown), read) << "shown \"" << shown << "\"";
        EXPECT_EQ(read, std::round(read * 100.0) / 100.0) << "whole cents";
        bool told = false;
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            told |= box.text.find("1.400.000,05") != std::string::npos && box.text.find(shown) != std::string::npos;
        EXPECT_TRUE(told) << "the user is told the unit price does not hold the total";
        const std::vector<CServerMessage> bids = Bids(mark);
        if (answer == IDNO)
        {
            EXPECT_TRUE(bids.empty());
            continue;
        }
        ASSERT_EQ(1u, bids.size());
        EXPECT_DOUBLE_EQ(ReadShown(shown) * 10.0, bids[0].GetValue()) << "the unit price shown, times the quantity";
    }
}

// Switching between "Total" and "Unitário" any number of times gives the
// amounts it gave the first time (a total of 1,00 over 8 units showed 0,13,
// then 1,04): each switch converts from the amount the user gave, and each
// shows what the dialog reads.
TEST_F(UserChoiceTest, SwitchingModesBackAndForthDoesNotDrift)
{
    CLot* lot = ConnectWithLot(3);
    ASSERT_NE(nullptr, lot);
    ASSERT_EQ(8.0, lot->GetQuantity());
    boxes.SetAnswer([](const std::string& text, UINT style) {
        return text.find("arredondar") != std::string::npos ? IDNO : MessageBoxRecorder::DefaultAnswer(style);
    });
    const size_t mark = server.Commands().size();
    std::vector<std::string> seen;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
               [&](HWND dialog) {
                   TypeAmount(dialog, L"1,00");
                   for (int i = 0; i < 3 && !HasFailure(); ++i)
                       for (const int mode : {CDlgBid::kModeUnit, CDlgBid::kModeTotal})
                       {
                           ChooseMode(dialog, mode);
                           std::string shown;
                           const double read = Read(dialog, shown);
                           EXPECT_EQ(ReadShown(shown), read) << "shown \"" << shown << "\"";
                           seen.push_back(shown);
                       }
                   ::SetFocus(::GetDlgItem(dialog, IDC_BID_VALUE));
                   Press(dialog, VK_RETURN);
                   EXPECT_FALSE(LeaveOpen(dialog)) << "Enter left the dialog open";
                   return true;
               });
    ASSERT_EQ(6u, seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(i % 2 == 0 ? "0,13" : "1,00", seen[i]) << i;
    const std::vector<CServerMessage> bids = Bids(mark);
    ASSERT_EQ(1u, bids.size());
    EXPECT_EQ(1.0, bids[0].GetValue());
}

// A bid on a lot that takes none ("Negociado", "Cancelado", "Retirado")
// never goes out unannounced: refused with the lot's state named, whether
// the lot closed before "Efetuar Lance" or while the amount was typed.
TEST_F(UserChoiceTest, ABidOnALotThatTakesNoneIsRefusedInWords)
{
    struct Case
    {
        const char* name;
        WORD code;
        const char* state;
        bool whileOpen;
    } const cases[] = {
        {"negotiated before", kCodeNegotiated, "Negociado", false},
        {"cancelled while typed", kCodeCancelled, "Cancelado", true},
        {"negotiated while typed", kCodeNegotiated, "Negociado", true},
        {"withdrawn before", kCodeWithdrawn, "Retirado", false},
    };
    CLot* lot = ConnectWithLot(7);
    ASSERT_NE(nullptr, lot);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        lot->SetStateAll(kStateNegotiating);
        boxes.Clear();
        frame->dialogs.clear();
        const size_t mark = server.Commands().size();
        const auto close = [&] {
            server.Broadcast(MakeEvent(scenario, c.code, kSaleTender, 7));
            return Pump([&] { return lot->GetState() != kStateNegotiating; });
        };
        if (!c.whileOpen)
        {
            ASSERT_TRUE(close());
            DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
                       [&](HWND dialog) {
                           TypeAmount(dialog, L"1.350.000,00");
                           ::SetFocus(::GetDlgItem(dialog, IDC_BID_VALUE));
                           Press(dialog, VK_RETURN);
                           LeaveOpen(dialog);
                           return true;
                       });
            EXPECT_TRUE(frame->dialogs.empty()) << "no bid dialog for a closed lot";
        }
        else
        {
            DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
                       [&](HWND dialog) {
                           TypeAmount(dialog, L"1.350.000,00");
                           EXPECT_TRUE(close());
                           ::SetFocus(::GetDlgItem(dialog, IDC_BID_VALUE));
                           Press(dialog, VK_RETURN);
                           EXPECT_FALSE(LeaveOpen(dialog)) << "the dialog stayed open";
                           return true;
                       });
        }
        EXPECT_TRUE(Bids(mark).empty()) << "no bid goes out";
        bool told = false;
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            told |= box.text.find(std::string("O lote está ") + c.state + " e não aceita lances") != std::string::npos;
        EXPECT_TRUE(told) << (boxes.Boxes().empty() ? std::string("no box") : boxes.Boxes()[0].text);
    }
}

// "Variação Mínima": a negative variation is refused in Portuguese and
// nothing goes (it went, and removed the variation); 0 still removes it.
TEST_F(UserChoiceTest, ANegativeMinimumVariationIsRefusedAndZeroRemovesIt)
{
    CLot* lot = ConnectWithLot(7);
    ASSERT_NE(nullptr, lot);
    lot->SetStateAll(kStateNegotiating);
    struct Case
    {
        const wchar_t* keys;
        bool sent;
    } const cases[] = {{L"-5,25", false}, {L"-0,001", false}, {L"0", true}, {L"5,25", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.keys, c.keys + wcslen(c.keys)));
        boxes.Clear();
        const size_t mark = server.Commands().size();
        DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_MINIMUM_VARIATION)); },
                   [&](HWND dialog) {
                       HWND field = ::GetDlgItem(dialog, IDC_STEP_MIN_VARIATION);
                       ::SetFocus(field);
                       test_support::Settle();
                       ::SendMessageA(field, EM_SETSEL, 0, -1);
                       test_support::TypeUnicode(c.keys);
                       Press(dialog, VK_RETURN);
                       EXPECT_EQ(!c.sent, LeaveOpen(dialog)) << "refused, the dialog stays";
                       return true;
                   });
        std::vector<CServerMessage> sent;
        for (const CServerMessage& record : ReceivedSince(mark))
            if (record.GetCode() == kCodeMinimumVariation)
                sent.push_back(record);
        ASSERT_EQ(c.sent ? 1u : 0u, sent.size());
        if (c.sent)
        {
            EXPECT_LE(0.0, sent[0].GetValue());
            continue;
        }
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ("A variação mínima de lance não pode ser negativa.\r\nPara removê-la, digite 0.",
                  boxes.Boxes()[0].text);
    }
}

// The bid dialog follows the live values: "Melhor lance", the client's own
// "Lance (Bruto)" and the base of the 10 % question are those of the last
// records, not of the moment the dialog opened ("de 115,09 para ..." after
// three newer bids of the client's own).
TEST_F(UserChoiceTest, TheBidDialogFollowsTheLiveValues)
{
    CLot* lot = ConnectWithLot(3);
    ASSERT_NE(nullptr, lot);
    std::string question;
    boxes.SetAnswer([&](const std::string& text, UINT style) {
        if (text.find("variação") == std::string::npos)
            return MessageBoxRecorder::DefaultAnswer(style);
        question = text;
        return IDNO;
    });
    const size_t mark = server.Commands().size();
    std::string best, own;
    bool followed = false;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
               [&](HWND dialog) {
                   auto* bid = static_cast<CDlgBid*>(CWnd::FromHandlePermanent(dialog));
                   WORD order = 2;
                   std::vector<CServerMessage> records;
                   for (const double value : {6100.0, 6500.0, 7000.0})
                   {
                       CServerMessage e = MakeEvent(scenario, kCodeBid, kSaleTender, 3);
                       e.SetParticipant(111, 0);
                       e.SetValue(value);
                       e.SetOrder(order++);
                       records.push_back(e);
                   }
                   CServerMessage other = MakeEvent(scenario, kCodeBid, kSaleTender, 3);
                   other.SetParticipant(333, 0);
                   other.SetValue(9000.0);
                   other.SetOrder(order++);
                   records.push_back(other);
                   server.Broadcast(records);
                   HWND bestField = ::GetDlgItem(dialog, IDC_BID_BEST_VALUE);
                   followed = Pump([&] {
                       best = Text(bestField);
                       own = std::string(bid->GetCellText(0, 3));
                       return lot->GetBestValueField() == 9000.0 && best == "9.000,000" && own == "7.000,000";
                   });
                   TypeAmount(dialog, L"7.800,00");
                   ::SetFocus(::GetDlgItem(dialog, IDC_BID_VALUE));
                   Press(dialog, VK_RETURN);
                   LeaveOpen(dialog);
                   return true;
               });
    EXPECT_TRUE(followed) << "best \"" << best << "\", own \"" << own << "\"";
    EXPECT_NE(std::string::npos, question.find("( de 7.000,00 para 7.800,00 )")) << question;
    EXPECT_TRUE(Bids(mark).empty()) << "the question was answered Não";
}

// Cancelling the fractions question, a real box over the dialog, leaves
// the amount shown as typed: the field, focused again, showed it without
// its group marks ("1.230,01" came back as "1230,01"); nothing is sent.
TEST_F(UserChoiceTest, CancellingTheFractionsQuestionLeavesTheAmountAsTyped)
{
    CLot* lot = ConnectWithLot(3);
    ASSERT_NE(nullptr, lot);
    bool asked = false;
    boxes.SetAnswer([&](const std::string& text, UINT style) {
        if (text.find("arredondar") == std::string::npos)
            return MessageBoxRecorder::DefaultAnswer(style);
        asked = true;
        return -1; // the real box, answered by the responder
    });
    const size_t mark = server.Commands().size();
    std::string after;
    bool focused = false;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
               [&](HWND dialog) {
                   TypeAmount(dialog, L"1.230,01");
                   HWND field = ::GetDlgItem(dialog, IDC_BID_VALUE);
                   {
                       test_support::DialogResponder cancel("ATENÇÃO - FRAÇÕES", IDCANCEL);
                       Press(dialog, VK_RETURN);
                   }
                   SettleIn(dialog);
                   focused = ::GetFocus() == field;
                   after = Text(field);
                   LeaveOpen(dialog);
                   return true;
               });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(focused);
    EXPECT_EQ("1.230,01", after);
    EXPECT_TRUE(Bids(mark).empty());
}

// Generated sessions of the bid dialog: amounts typed key by key in either
// mode, mode switches at any point, live records between the steps and
// between the keys (the client's own bids, other bids, "Dou-lhe 1", the lot
// negotiated or cancelled), on lots of 8 and 10 units starting in any state
// (some closed before the dialog opens). After every step the field shows
// what the dialog reads, and a live record moves neither the text, its
// selection nor the mode; at the end the bid sent is the amount shown in
// the mode confirmed in (times the quantity in "Unitário"), and a lot that
// takes no bid sends none and says so. A failure prints the seed and the
// steps; CHOICES_SEED replays a pass.
TEST_F(UserChoiceTest, GeneratedSessionsSendWhatTheDialogShows)
{
    const char* seedText = std::getenv("CHOICES_SEED");
    const uint32_t seed = seedText != nullptr && *seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 224u;
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    CLot* lots[2] = {ConnectWithLot(7), nullptr};
    ASSERT_NE(nullptr, lots[0]);
    lots[1] = frame->GetLots()->GetLot(Row(kSaleTender, 3));
    ASSERT_NE(nullptr, lots[1]);
    boxes.SetAnswer([](const std::string& text, UINT style) {
        return text.find("arredondar") != std::string::npos ? IDNO : MessageBoxRecorder::DefaultAnswer(style);
    });
    WORD order = 10;
    constexpr int kSessions = 16;
    int sent = 0, refused = 0, switches = 0, records = 0;
    for (int session = 0; session < kSessions && !HasFailure(); ++session)
    {
        const int which = pick(2);
        CLot* lot = lots[which];
        const WORD number = which == 0 ? 7 : 3;
        frame->GetLots()->SetItemState(Row(kSaleTender, number), LVIS_SELECTED | LVIS_FOCUSED,
                                       LVIS_SELECTED | LVIS_FOCUSED);
        lot->SetShowTotals(pick(2) == 0);
        // Every state to start from: Negociado, Cancelado and Retirado take
        // no bid, the others go to the server as before.
        // The first session starts closed, so that every pass draws a refusal.
        const WORD first = session == 0   ? WORD(kStateNegotiated)
                           : pick(3) == 0 ? WORD(kStateFirst + pick(kStateLast - kStateFirst + 1))
                                          : WORD(kStateNegotiating);
        lot->SetStateAll(first);
        std::ostringstream steps;
        steps << "seed " << seed << ", session " << session << ", lot " << number << ", state " << first << ":";
        boxes.Clear();
        frame->dialogs.clear();
        const size_t mark = server.Commands().size();
        std::string shown;
        double read = 0.0;
        int mode = -1;
        DriveModal(
            [&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_LOT_BID)); },
            [&](HWND dialog) {
                HWND combo = ::GetDlgItem(dialog, IDC_BID_MODE);
                HWND field = ::GetDlgItem(dialog, IDC_BID_VALUE);
                // A live record: applied to the lot, it moves neither
                // the field's text and selection nor the mode.
                const auto live = [&] {
                    if (IsLotStateIn(lot->GetState(), kGroupFinished))
                        return; // a "Dou-lhe 1" would open it again
                    CServerMessage record = MakeEvent(scenario, kCodeBid, kSaleTender, number);
                    const int kind = lot->IsOpenForBids() ? pick(4) : 2 + pick(2);
                    std::function<bool()> applied;
                    if (kind <= 1)
                    {
                        const int32_t participant = kind == 0 ? 111 : 333;
                        const double value = double(1 + pick(100000000)) / 100.0;
                        record.SetParticipant(participant, 0);
                        record.SetValue(value);
                        record.SetOrder(order++);
                        steps << " live bid " << (kind == 0 ? "own " : "") << value;
                        applied = [=] {
                            const CBid* bid = lot->FindBid(participant, 0);
                            return bid != nullptr && bid->GetValue() == value;
                        };
                    }
                    else
                    {
                        const WORD code = kind == 2 ? kCodeGoingOnce : pick(2) == 0 ? kCodeNegotiated : kCodeCancelled;
                        const WORD state = code == kCodeGoingOnce    ? kStateGoingOnce
                                           : code == kCodeNegotiated ? kStateNegotiated
                                                                     : kStateCancelled;
                        record.SetCode(code);
                        steps << " live state " << state;
                        applied = [=] { return lot->GetState() == state; };
                    }
                    const std::string before = Text(field);
                    const LRESULT selection = ::SendMessageA(field, HEM_GETSELRANGE, 0, 0);
                    const int beforeMode = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
                    server.Broadcast(record);
                    ++records;
                    EXPECT_TRUE(Pump(applied)) << steps.str();
                    frame->GetLots()->FlushChanges();
                    SettleIn(dialog);
                    EXPECT_EQ(before, Text(field)) << "a live record moved the text; " << steps.str();
                    EXPECT_EQ(selection, ::SendMessageA(field, HEM_GETSELRANGE, 0, 0)) << steps.str();
                    EXPECT_EQ(beforeMode, int(::SendMessageA(combo, CB_GETCURSEL, 0, 0))) << steps.str();
                };
                const int count = 3 + pick(8);
                for (int i = 0; i < count && !HasFailure(); ++i)
                {
                    const int kind = pick(6);
                    if (kind <= 2)
                    {
                        // An amount as the program shows it, typed
                        // key by key over the field, records between
                        // the keys now and then.
                        const double amount = double(1 + pick(200000000)) / 100.0;
                        const std::string text = std::string(FormatDecimal(amount, 2));
                        steps << " type \"" << text << "\"";
                        ::SetFocus(field);
                        SettleIn(dialog);
                        ::SendMessageA(field, EM_SETSEL, 0, -1);
                        for (char c : text)
                        {
                            if (pick(6) == 0)
                                live();
                            test_support::TypeUnicode(std::wstring(1, wchar_t(c)));
                            SettleIn(dialog);
                        }
                    }
                    else if (kind == 3)
                    {
                        const int to = pick(2);
                        steps << (to == CDlgBid::kModeUnit ? " Unitário" : " Total");
                        ++switches;
                        ChooseMode(dialog, to);
                    }
                    else
                    {
                        live();
                    }
                    read = Read(dialog, shown);
                    EXPECT_EQ(ReadShown(shown), read) << "shown \"" << shown << "\"; " << steps.str();
                }
                mode = int(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
                ::SetFocus(field);
                Press(dialog, VK_RETURN);
                EXPECT_FALSE(LeaveOpen(dialog)) << "Enter left the dialog open; " << steps.str();
                return true;
            });
        const bool closed = IsLotStateIn(lot->GetState(), kGroupFinished);
        const std::vector<CServerMessage> bids = Bids(mark);
        if (closed)
        {
            EXPECT_TRUE(bids.empty()) << steps.str();
            bool told = false;
            for (const MessageBoxRecorder::Box& box : boxes.Boxes())
                told |= box.text.find("não aceita lances") != std::string::npos;
            EXPECT_TRUE(told) << steps.str();
            ++refused;
            continue;
        }
        ASSERT_EQ(1u, bids.size()) << steps.str();
        ++sent;
        const double expected = mode == CDlgBid::kModeUnit ? read * lot->GetQuantity() : read;
        EXPECT_DOUBLE_EQ(expected, bids[0].GetValue()) << "shown \"" << shown << "\"; " << steps.str();
    }
    // The pass drew every way in.
    EXPECT_GT(sent, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(switches, 0);
    EXPECT_GT(records, 0);
}

// The About box opens centred on the frame it was opened from, not on the
// screen (where no place of the user's is kept for it).
TEST_F(UserChoiceTest, TheAboutBoxOpensCentredOnTheFrame)
{
    AfxGetApp()->WriteProfileString("Positions", "DialogAbout-Position", "");
    frame->SetWindowPos(nullptr, 10, 20, 640, 480, SWP_NOZORDER);
    ribbon_clicks::MainWindowScope mainWindow(*frame);
    CRect box;
    DriveModal([&] { return INT_PTR(frame->SendMessage(WM_COMMAND, ID_APP_ABOUT)); },
               [&](HWND dialog) {
                   ::GetWindowRect(dialog, &box);
                   ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                   return true;
               });
    CRect outer;
    frame->GetWindowRect(&outer);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_NEAR(outer.CenterPoint().x, box.CenterPoint().x, 1);
    EXPECT_NEAR(outer.CenterPoint().y, box.CenterPoint().y, 1);
}

} // namespace choices_test
