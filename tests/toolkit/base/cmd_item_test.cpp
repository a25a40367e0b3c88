// Command items: flag groups and special id ranges, delivery, usage counting
// with its overflow, tips from the string table and updates from command
// handlers.
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/base/base_test_res.h"
#include "toolkit/base/cmd_manager.h"

namespace {

using test_support::MessageRecorder;
using test_support::PumpPending;
using test_support::TestWindow;

// Each row writes a state word, calls one setter through a member pointer and compares the
// complete word, so a stale bit left behind and a changed unrelated bit both fail. The later
// blocks check how the predicates read flags and ids.
TEST(CmdItem, FlagGroupsExcludeEachOther)
{
    using Setter = void (CExtCmdItem::*)(bool);
    struct Row
    {
        DWORD dwBefore;
        Setter pfnSet;
        bool bOn;
        DWORD dwAfter;
    };
    // kOther stands for bits outside the two groups: the rows that start with it must end with
    // exactly it.
    const DWORD kCheck = CExtCmdItem::STATE_CHECK, kRadio = CExtCmdItem::STATE_RADIO,
                kIndeterminate = CExtCmdItem::STATE_INDETERMINATE, kText = CExtCmdItem::STATE_TEXT_FIELD,
                kCombo = CExtCmdItem::STATE_COMBO_FIELD, kDate = CExtCmdItem::STATE_DATE_FIELD, kOther = 0x20000080;
    // Switching a flag off clears its whole group, not just its own value: SetCheck(false) on
    // kRadio | kOther leaves kOther, and SetTextField(false) clears a combo field. The failure
    // message gives the zero-based index into this table.
    const Row rows[] = {
        {kCheck, &CExtCmdItem::SetRadio, true, kRadio},
        {kRadio | kOther, &CExtCmdItem::SetCheck, false, kOther},
        {kIndeterminate, &CExtCmdItem::SetCheck, false, 0},
        {kCheck, &CExtCmdItem::SetIndeterminate, true, kIndeterminate},
        {kText, &CExtCmdItem::SetComboField, true, kCombo},
        {kCombo | kOther, &CExtCmdItem::SetTextField, false, kOther},
        {kDate, &CExtCmdItem::SetComboField, true, kCombo},
        {kCombo, &CExtCmdItem::SetDateField, true, kDate},
        {CExtCmdItem::STATE_DISABLED, &CExtCmdItem::Enable, true, 0},
        {0, &CExtCmdItem::Enable, false, CExtCmdItem::STATE_DISABLED},
        {0, &CExtCmdItem::SetOptionBit21, true, 0x00200000},
        {0, &CExtCmdItem::SetRadioBoxButton, true, 0x80000000},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        CExtCmdItem item(100);
        // Stored directly rather than through another setter, so that a failing row points at the
        // one setter it names.
        item.m_dwStateFlags = rows[i].dwBefore;
        (item.*rows[i].pfnSet)(rows[i].bOn);
        EXPECT_EQ(rows[i].dwAfter, item.m_dwStateFlags) << "row " << i;
    }

    // A field test holds when all bits of its value are set.
    CExtCmdItem item(100);
    item.SetComboField(true);
    // The combo and the date value both include the bits of the text value, so IsTextField holds
    // for either. Each of the two also has a bit the other lacks, which keeps IsComboField and
    // IsDateField apart.
    EXPECT_TRUE(item.IsTextField());
    EXPECT_TRUE(item.IsComboField());
    EXPECT_FALSE(item.IsDateField());
    item.SetDateField(true);
    EXPECT_TRUE(item.IsTextField());
    EXPECT_FALSE(item.IsComboField());
    EXPECT_TRUE(item.IsDateField());
    item.SetExtraOption(true);
    // This option lives in a second flag word, separate from m_dwStateFlags.
    EXPECT_EQ(1u, item.m_dwExStateFlags);

    // The special id ranges are basic and counted whatever the flags say.
    struct IdRow
    {
        UINT nCmdID;
        bool bSpecial;
    };
    // Neighbours on both sides of an edge pin the ranges down: 0xF1EF is special and 0xF1F0 is
    // not, 0xE11F is and 0xE120 is not.
    const IdRow ids[] = {{0xF000, true}, {0xF060, true}, {0xF1EF, true},  {0xF1F0, false},
                         {0xE110, true}, {0xE11F, true}, {0xE120, false}, {0xE210, true},
                         {0xE21F, true}, {0xFF05, true}, {0xFF0A, false}, {0x8001, false}};
    for (const IdRow& row : ids)
    {
        CExtCmdItem special(row.nCmdID);
        special.SetNoUsageCount(true);
        // Checked before SetBasicCommand is called, so a true answer here can come only from the
        // id. For a plain id such as 0x8001 the usage flag set above does take effect.
        EXPECT_EQ(row.bSpecial, special.IsBasicCommand()) << std::hex << row.nCmdID;
        EXPECT_EQ(!row.bSpecial, special.IsNoUsageCount()) << std::hex << row.nCmdID;
        special.SetNoUsageCount(false);
        special.SetBasicCommand(true);
        EXPECT_TRUE(special.IsBasicCommand()) << std::hex << row.nCmdID;
    }
}

// Delivers four kinds of command to a recorded window and compares the message, its parameters and
// the usage count, first posted and then sent.
TEST(CmdItem, DeliveryPostsSystemAndPlainCommands)
{
    TestWindow window(100, 100, false);
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(window));
    // The exact message counts below depend on this filter, since a window may receive other
    // messages while the queue is pumped.
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND, WM_SYSCOMMAND}));
    CExtCmdProfile profile("entrega");
    const UINT ids[] = {0xF120, 0x8001, 0x8002, 0x8003};
    for (UINT nCmdID : ids)
    {
        const CExtCmdItem item(nCmdID);
        ASSERT_TRUE(profile.UpdateCommand(&item));
    }
    // The local items above are gone by now, so the flags have to be set on the profile's own
    // items, which FindCommand returns.
    profile.FindCommand(0x8002)->SetBasicCommand(true);
    profile.FindCommand(0x8003)->SetNoUsageCount(true);

    struct Row
    {
        UINT nCmdID;
        UINT nMessage;
        UINT nCount;
    };
    // Only 0x8001 is counted. 0xF120 is basic through its id, 0x8002 through its flag, and 0x8003
    // has counting switched off.
    const Row rows[] = {
        {0xF120, WM_SYSCOMMAND, 0}, {0x8001, WM_COMMAND, 1}, {0x8002, WM_COMMAND, 0}, {0x8003, WM_COMMAND, 0}};
    // A system command carries the cursor position in lParam. It is read once for all rows, so the
    // comparison needs the cursor to stay where it is during the loop.
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    for (const Row& row : rows)
    {
        recorder.Clear();
        CExtCmdItem* pItem = profile.FindCommand(row.nCmdID);
        ASSERT_TRUE(pItem->DeliverToHwnd(window, false));
        // A posted message waits in the queue until PumpPending runs, so a recorded message at
        // this point would mean it was sent.
        EXPECT_EQ(0u, recorder.Messages().size()) << "posted, not sent";
        PumpPending();
        ASSERT_EQ(1u, recorder.Messages().size()) << std::hex << row.nCmdID;
        const test_support::RecordedMessage& msg = recorder.Messages()[0];
        EXPECT_EQ(row.nMessage, msg.message) << std::hex << row.nCmdID;
        EXPECT_EQ(static_cast<WPARAM>(row.nCmdID), msg.wParam);
        EXPECT_EQ(row.nMessage == WM_SYSCOMMAND ? MAKELPARAM(pt.x, pt.y) : 0, msg.lParam);
        EXPECT_EQ(row.nCount, pItem->GetUsageCount()) << std::hex << row.nCmdID;
    }
    // The profile total sums the counted deliveries of its items: 0 + 1 + 0 + 0.
    EXPECT_EQ(1u, profile.m_nTotalUsage);

    // Sending answers what the window answered; no window fails.
    CExtCmdItem* pPlain = profile.FindCommand(0x8001);
    EXPECT_FALSE(pPlain->DeliverToHwnd(window, true)) << "the window answers 0 to WM_COMMAND";
    // The use is counted although the call returned false: the result of a send is the window's
    // answer, not a sign of whether the command was delivered.
    EXPECT_EQ(2u, pPlain->GetUsageCount());
    EXPECT_FALSE(pPlain->DeliverToHwnd(nullptr));
    EXPECT_FALSE(pPlain->Deliver(nullptr));
    EXPECT_FALSE(pPlain->DeliverToOwner(nullptr));
    // The three calls without a target fail without counting a use.
    EXPECT_EQ(2u, pPlain->GetUsageCount());
}

TEST(CmdItem, OverflowHalvesEveryCounterOfTheProfile)
{
    CExtCmdProfile profile("contagem");
    const UINT ids[] = {0x8001, 0x8002, 0x8003};
    for (UINT nCmdID : ids)
    {
        const CExtCmdItem item(nCmdID);
        ASSERT_TRUE(profile.UpdateCommand(&item));
    }
    CExtCmdItem* pA = profile.FindCommand(0x8001);
    CExtCmdItem* pB = profile.FindCommand(0x8002);
    CExtCmdItem* pC = profile.FindCommand(0x8003);
    // The counters are written directly, because reaching these values by delivering commands
    // would take billions of calls.
    pA->m_nUsageCount = 0x7FFFFFFF;
    pB->m_nUsageCount = 7;
    pC->m_nUsageCount = 0x7FFFFFF5;
    profile.m_nTotalUsage = 0xFFFFFFFDu;
    EXPECT_EQ(50u, pA->GetUsagePercent()) << "in 64 bits: count * 100 does not fit 32";
    EXPECT_TRUE(pB->IsRarelyUsed());
    pA->IncrementUsageCount();
    // The increment comes first and the halving second: the total goes from 0xFFFFFFFD to
    // 0xFFFFFFFE and then to 0x7FFFFFFF, and pA from 0x80000000 to 0x40000000. Halving all items
    // together keeps their shares nearly the same; integer division turns 7 into 3.
    EXPECT_EQ(0xFFFFFFFEu / 2, profile.m_nTotalUsage);
    EXPECT_EQ(0x80000000u / 2, pA->GetUsageCount());
    EXPECT_EQ(3u, pB->GetUsageCount());
    EXPECT_EQ(0x7FFFFFF5u / 2, pC->GetUsageCount());

    pB->SetProfileRarelyUsedPercent(250);
    // The setter on an item changes the limit of the profile that owns it, and 250 is cut to 100.
    EXPECT_EQ(100u, profile.m_nRarelyUsedPercent);
    pB->SetBasicCommand(true);
    // With 3 uses out of 0x7FFFFFFF the share rounds down to 0 percent, so the basic flag alone
    // decides this answer.
    EXPECT_FALSE(pB->IsRarelyUsed()) << "basic commands are never rarely used";
    pB->ResetUsageCount();
    EXPECT_EQ(3u, pB->GetUsageCount()) << "a basic command keeps its count";
    profile.ResetUsageStatistics();
    EXPECT_EQ(0u, pA->GetUsageCount());
    EXPECT_EQ(0u, profile.m_nTotalUsage);
}

TEST(CmdItem, TipsComeFromTheStringTable)
{
    struct Row
    {
        UINT nCmdID;
        bool bLoaded;
        const char* pszStatus;
        const char* pszTip;
    };
    // The last line break separates the status text from the tip, so a status text may contain one
    // itself. A string without a tip still counts as loaded. An id with the top bit set fails even
    // though its lower part names an existing string.
    const Row rows[] = {
        {ID_BT_TIP_SPLIT, true, "Abre um arquivo", "Abrir"},
        {ID_BT_TIP_LAST, true, "Primeira\nSegunda", "Dica"},
        {ID_BT_TIP_ONLY, true, "Somente o estado", ""},
        {ID_BT_TIP_NONE, false, "", ""},
        {ID_BT_TIP_BLANK, false, "", ""},
        {IDS_BT_EMPTY, false, "", ""},
        {0, false, "", ""},
        {0x80000000u | ID_BT_TIP_SPLIT, false, "", ""},
    };
    for (const Row& row : rows)
    {
        CExtCmdItem item(row.nCmdID);
        // Old texts are put in first to show that a failed load empties both fields instead of
        // leaving them as they were.
        item.m_sTipTool = "antiga";
        item.m_sTipStatus = "antigo";
        EXPECT_EQ(row.bLoaded, item.LoadTipsFromResource()) << row.nCmdID;
        EXPECT_STREQ(row.pszStatus, item.m_sTipStatus) << row.nCmdID;
        EXPECT_STREQ(row.pszTip, item.m_sTipTool) << row.nCmdID;
    }

    // What is shown for the command: the menu text, else the tip, else the
    // tool-bar text.
    CExtCmdItem item(ID_BT_TIP_SPLIT);
    // The sources are filled from the lowest priority upwards, so each new text has to displace
    // the one shown before. The ampersand of the menu text is kept.
    item.m_sToolbarText = "Barra";
    EXPECT_STREQ("Barra", item.GetDisplayText());
    item.LoadTipsFromResource();
    EXPECT_STREQ("Abrir", item.GetDisplayText());
    item.m_sMenuText = "&Abrir";
    EXPECT_STREQ("&Abrir", item.GetDisplayText());
}

// A command target with an update handler for one command and a command
// handler for another.
class CUpdateTarget : public CCmdTarget
{
public:
    enum : UINT
    {
        ID_UPDATED = 0x9001,
        ID_HANDLED = 0x9002,
        ID_UNHANDLED = 0x9003,
    };
    // Handed to SetCheck by the handler; 2 is neither off nor on and makes the item indeterminate.
    int m_nCheck = 2;
    int m_nUpdates = 0;

protected:
    // Enable is deliberately not called here, so the enabled state is left to whether a command
    // handler exists.
    void OnUpdateUpdated(CCmdUI* pCmdUI)
    {
        ++m_nUpdates;
        pCmdUI->SetCheck(m_nCheck);
        pCmdUI->SetText("Texto novo");
    }
    void OnHandled() {}
    DECLARE_MESSAGE_MAP()
};

// One id has only an update handler, one only a command handler, and ID_UNHANDLED has no entry, so
// each source of the enabled state is tested by itself.
BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(CUpdateTarget::ID_UPDATED, &CUpdateTarget::OnUpdateUpdated)
    ON_COMMAND(CUpdateTarget::ID_HANDLED, &CUpdateTarget::OnHandled)
END_MESSAGE_MAP()

TEST(CmdItem, UpdatesComeFromTheCommandHandlers)
{
    CUpdateTarget target;
    CExtCmdItem updated(CUpdateTarget::ID_UPDATED);
    updated.SetCheck(true);
    // The result tells whether an update handler took part, not whether the command is enabled:
    // here it is true for an item that ends up disabled.
    EXPECT_TRUE(updated.UpdateFromCmdTarget(&target));
    EXPECT_TRUE(updated.IsIndeterminate()) << "a check state other than 0 and 1";
    EXPECT_FALSE(updated.IsChecked());
    EXPECT_STREQ("Texto novo", updated.m_sMenuText);
    EXPECT_FALSE(updated.IsEnabled()) << "no command handler and the update did not enable it";
    target.m_nCheck = 1;
    updated.UpdateFromCmdTarget(&target);
    EXPECT_TRUE(updated.IsChecked());

    CExtCmdItem handled(CUpdateTarget::ID_HANDLED);
    // Disabled beforehand so that the update has to change the state; without an update handler
    // the call returns false and still enables the item.
    handled.Enable(false);
    EXPECT_FALSE(handled.UpdateFromCmdTarget(&target));
    EXPECT_TRUE(handled.IsEnabled()) << "a command handler exists";

    CExtCmdItem unhandled(CUpdateTarget::ID_UNHANDLED);
    EXPECT_FALSE(unhandled.UpdateFromCmdTarget(&target));
    EXPECT_FALSE(unhandled.IsEnabled());

    // System and reserved commands are enabled without asking.
    const int nUpdates = target.m_nUpdates;
    for (UINT nCmdID : {0xF060u, 0xFF05u})
    {
        CExtCmdItem system(nCmdID);
        system.Enable(false);
        // True although the target's map has no entry for either id.
        EXPECT_TRUE(system.UpdateFromCmdTarget(&target));
        EXPECT_TRUE(system.IsEnabled());
    }
    EXPECT_EQ(nUpdates, target.m_nUpdates);

    // The update object writes into its item.
    CExtCmdItem item(0x9100);
    CExtCmdItemUI cmdUI(&item, 3);
    EXPECT_EQ(0x9100u, cmdUI.m_nID);
    EXPECT_EQ(3u, cmdUI.m_nIndexMax);
    cmdUI.SetRadio(TRUE);
    EXPECT_TRUE(item.IsRadio());
    // Check and radio share one group, so clearing the check through the update object clears the
    // radio flag as well.
    cmdUI.SetCheck(0);
    EXPECT_FALSE(item.IsRadio());
    cmdUI.Enable(FALSE);
    // MFC uses this member to tell whether a handler settled the enabled state itself.
    EXPECT_TRUE(cmdUI.m_bEnableChanged);
    EXPECT_FALSE(item.IsEnabled());
    cmdUI.SetText(nullptr);
    EXPECT_STREQ("", item.m_sMenuText);
}

} // namespace
