// What the user chose is what the client acts on: a key typed in the lots
// list selects the lot it names or nothing else; the bid dialog sends the
// amount it shows in the mode the user confirmed in; a bid on a lot that
// takes none is refused in words; "Variação Mínima" refuses a negative
// variation. Real keys through the program's message loop, against the
// simulated server on loopback.
#include "tests/client/frame_fixture.h"

#include "auction/lot_state.h"
#include "auction/server_message.h"
#include "client/command_dialog_ids.h"
#include "client/ctl_lots.h"
#include "client/dlg_bid.h"
#include "tests/client/ribbon_clicks.h"
#include "tests/support/real_input.h"

#include <gtest/gtest.h>

#include <string>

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
        scenario.bids.clear();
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

} // namespace choices_test
