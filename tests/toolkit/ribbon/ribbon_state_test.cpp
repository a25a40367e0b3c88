// The ribbon state: the exact record after the site's own, loading into a
// bar whose built-in buttons differ, the user's buttons coming back last, the
// minimized flag, and damaged or hostile records that must leave the bar as
// it was.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

#include <vector>

namespace ribbon_state_test {

using ribbon_test::Bytes;
using ribbon_test::ByteWriter;
using ribbon_test::kQatbFirstCmd;
using ribbon_test::RibbonBarTest;
using ribbon_test::RibbonTree;

Bytes ReadAll(CMemFile& file)
{
    const UINT nLength = static_cast<UINT>(file.GetLength());
    Bytes bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// The site's own record of the bar (what comes before the ribbon's part).
Bytes SitePart(CExtRibbonBar& bar)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        EXPECT_TRUE(bar.CExtCustomizeSite::SerializeState(ar, true));
        ar.Close();
    }
    return ReadAll(file);
}

Bytes StoreState(CExtRibbonBar& bar)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        EXPECT_TRUE(bar.SerializeState(ar, true));
        ar.Close();
    }
    return ReadAll(file);
}

// The node as field 6 holds it: its class record, then its own record.
Bytes NodeRecord(CExtRibbonNode& node)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar.WriteClass(node.GetRuntimeClass());
        node.Serialize(ar);
        ar.Close();
    }
    return ReadAll(file);
}

// Loads the state; the archive exception's cause, or -1 when none was raised.
int LoadState(CExtRibbonBar& bar, const Bytes& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    int nCause = -1;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        bar.SerializeState(ar, true);
        ar.Close();
    }
    catch (CArchiveException* pException)
    {
        nCause = pException->m_cause;
        pException->Delete();
    }
    file.Detach();
    return nCause;
}

class RibbonStateTest : public RibbonBarTest
{
protected:
    void AddToQatb(CExtBarButton* pButton)
    {
        ASSERT_TRUE(m_bar.TrackButtonContextMenu(pButton, 0, pButton->GetRect().CenterPoint()));
        CloseMenus();
        Command(ID_EXT_RIBBON_QATB_ADD);
    }
    // The quick access list: command ids, 0 for the chevron, negative for a
    // hidden button.
    static std::vector<long> QatbList(CExtRibbonBar& bar)
    {
        std::vector<long> list;
        for (int i = 0; i < bar.GetQatbButtonCount(); ++i)
        {
            CExtBarButton* pButton = bar.GetQatbButton(i);
            const long nId = pButton == bar.GetQatbChevron() ? 0 : static_cast<long>(pButton->GetCmdID(false));
            list.push_back((pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0 ? -nId : nId);
        }
        return list;
    }
};

TEST_F(RibbonStateTest, StoredRecordIsTheSiteStateThenFlagsEntriesAndUserNodes)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    const UINT nUserCmd = GroupChild(0)->GetCmdID(false);
    AddToQatb(GroupChild(0));
    m_bar.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    auto* pUserNode = static_cast<CExtRibbonNode*>(m_bar.GetQatbButton(2)->GetCmdNode());

    ByteWriter expected;
    expected.Append(SitePart(m_bar))
        .Dword(0x3) // above, expanded
        .Dword(2)   // built-in entries
        .Word(6)
        .Dword(kQatbFirstCmd)
        .Dword(1)
        .Dword(kQatbFirstCmd + 1)
        .Dword(3)
        .Dword(nUserCmd)
        .Dword(0)
        .Dword(1) // one added node
        .Append(NodeRecord(*pUserNode));
    EXPECT_EQ(expected.bytes, StoreState(m_bar));
}

TEST_F(RibbonStateTest, LoadMatchesBuiltInsByPositionAndPutsUserButtonsLast)
{
    RibbonTree& tree = MakeTree(3);
    Install(tree);
    const long nUser0 = static_cast<long>(GroupChild(1)->GetCmdID(false));
    const long nUser1 = static_cast<long>(GroupChild(0)->GetCmdID(false));
    AddToQatb(GroupChild(1));
    AddToQatb(GroupChild(0));
    m_bar.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    m_bar.SetExpanded(false, false);
    const Bytes state = StoreState(m_bar);
    const long n0 = kQatbFirstCmd, n1 = kQatbFirstCmd + 1, n2 = kQatbFirstCmd + 2;

    // The last two built-ins swapped: the hidden entry's position now holds
    // another command, so nothing is hidden there. A user button already on
    // the bar goes away.
    RibbonTree& swapped = MakeTree({kQatbFirstCmd, kQatbFirstCmd + 2, kQatbFirstCmd + 1});
    CExtRibbonBar other;
    InstallInto(other, swapped, ribbon_test::kBarId + 1);
    ASSERT_TRUE(other.TrackButtonContextMenu(other.GetGroupButton(0)->ChildGet(1), 0, CPoint(1, 1)));
    CloseMenus();
    other.SendMessage(WM_COMMAND, ID_EXT_RIBBON_QATB_ADD);
    ASSERT_EQ(5, other.GetQatbButtonCount());
    ASSERT_EQ(-1, LoadState(other, state));
    EXPECT_EQ((std::vector<long>{n0, n2, n1, nUser0, nUser1, 0}), QatbList(other));
    EXPECT_FALSE(other.IsExpanded());
    EXPECT_TRUE(other.IsQatbAboveRibbon());
    EXPECT_EQ(5, swapped.pQatb->GetNodeCount());
    for (int i = 3; i < 5; ++i)
        EXPECT_NE(0u, other.GetQatbButton(i)->GetCmdNode()->GetFlags() & CExtRibbonBar::kUserQatbNodeFlag);
    Uninstall(other);

    // Into the bar the state came from, the hidden button is hidden again
    // and the user's buttons are not doubled.
    ASSERT_EQ(-1, LoadState(m_bar, state));
    EXPECT_EQ((std::vector<long>{n0, -n1, n2, nUser0, nUser1, 0}), QatbList(m_bar));
    EXPECT_EQ(5, tree.pQatb->GetNodeCount());
}

TEST_F(RibbonStateTest, DamagedOrHostileRecordsFailAndLeaveTheBarAsItWas)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    AddToQatb(GroupChild(0));
    m_bar.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    const Bytes good = StoreState(m_bar);
    ByteWriter head;
    head.Append(SitePart(m_bar)).Dword(0x0); // would minimize and move the bar below

    CExtCustomizeCmdTreeNode foreign(7000, 7000);
    CMemFile foreignFile(256);
    {
        CArchive ar(&foreignFile, CArchive::store, 4096);
        ar.WriteClass(foreign.GetRuntimeClass());
        foreign.Serialize(ar);
        ar.Close();
    }
    const Bytes foreignRecord = ReadAll(foreignFile);
    CExtRibbonNode userNode(7001, 7001);
    const Bytes userRecord = NodeRecord(userNode);

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"odd entry list", ByteWriter(head).Dword(1).Word(3).Dword(1).Dword(1).Dword(7).Dword(0).bytes},
        {"entry list beyond any ribbon", ByteWriter(head).Dword(0).Word(0xFFFF).Dword(0x7FFFFFFE).bytes},
        {"node count beyond any ribbon", ByteWriter(head).Dword(0).Word(0).Dword(0x10000000).bytes},
        {"a node that is no ribbon node",
         ByteWriter(head).Dword(0).Word(2).Dword(7000).Dword(0).Dword(1).Append(foreignRecord).bytes},
        {"second node cut short", ByteWriter(head)
                                      .Dword(0)
                                      .Word(4)
                                      .Dword(7001)
                                      .Dword(0)
                                      .Dword(7001)
                                      .Dword(0)
                                      .Dword(2)
                                      .Append(userRecord)
                                      .Append(Bytes(userRecord.begin(), userRecord.begin() + 8))
                                      .bytes},
        {"cut after the flags", head.bytes},
        {"good record cut short", Bytes(good.begin(), good.end() - 3)},
    };
    const std::vector<long> before = QatbList(m_bar);
    for (const auto& c : cases)
    {
        EXPECT_NE(-1, LoadState(m_bar, c.bytes)) << c.what;
        EXPECT_EQ(before, QatbList(m_bar)) << c.what;
        EXPECT_TRUE(m_bar.IsExpanded()) << c.what;
        EXPECT_TRUE(m_bar.IsQatbAboveRibbon()) << c.what;
        EXPECT_EQ(3, tree.pQatb->GetNodeCount()) << c.what;
    }
    // The good record still loads.
    EXPECT_EQ(-1, LoadState(m_bar, good));
    EXPECT_EQ(before, QatbList(m_bar));
}

// The bar's own state with the user's button in it, one level of that
// button changed (the level or the collapse level, below 0 or above 31): the
// whole state is refused, the bar keeps its buttons and saves the same bytes.
TEST_F(RibbonStateTest, AStoredLevelOutsideTheLevelsRefusesTheState)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    AddToQatb(GroupChild(0));
    m_bar.GetQatbButton(1)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    auto* pUserNode = static_cast<CExtRibbonNode*>(m_bar.GetQatbButton(2)->GetCmdNode());
    ASSERT_NE(nullptr, pUserNode);
    pUserNode->SetCollapseLevel(17);
    const Bytes good = StoreState(m_bar);
    // The user's node is the last record: its level and collapse level lie
    // before the style word, the rules and the two icons.
    CMemFile iconFile(256);
    {
        CArchive ar(&iconFile, CArchive::store, 4096);
        pUserNode->GetLargeIcon().Serialize(ar);
        pUserNode->GetSmallIcon().Serialize(ar);
        ar.Close();
    }
    const size_t nTail = static_cast<size_t>(iconFile.GetLength()) + 4 * pUserNode->GetSizeRules().size() + 8;
    ASSERT_GT(good.size(), nTail + 8);
    const size_t nLevelAt = good.size() - nTail - 8;
    const auto dwordAt = [](const Bytes& bytes, size_t nAt) {
        return DWORD(bytes[nAt]) | DWORD(bytes[nAt + 1]) << 8 | DWORD(bytes[nAt + 2]) << 16 |
               DWORD(bytes[nAt + 3]) << 24;
    };
    ASSERT_EQ(DWORD(pUserNode->GetLevel()), dwordAt(good, nLevelAt));
    ASSERT_EQ(17u, dwordAt(good, nLevelAt + 4));

    const std::vector<long> before = QatbList(m_bar);
    const struct
    {
        const char* what;
        size_t nAt;
        DWORD dwValue;
    } cases[] = {
        {"level -1", nLevelAt, 0xFFFFFFFF},
        {"level 32", nLevelAt, 32},
        {"collapse level -1", nLevelAt + 4, 0xFFFFFFFF},
        {"collapse level 32", nLevelAt + 4, 32},
        {"collapse level 30 with bit 27 set", nLevelAt + 4, 0x0800001E},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[c.nAt + size_t(i)] = BYTE(c.dwValue >> (8 * i));
        EXPECT_EQ(int(CArchiveException::badIndex), LoadState(m_bar, bytes));
        EXPECT_EQ(before, QatbList(m_bar));
        EXPECT_EQ(good, StoreState(m_bar));
    }
    // The same state with the levels at their ends loads.
    Bytes ends = good;
    ends[nLevelAt] = 0;
    ends[nLevelAt + 4] = 31;
    EXPECT_EQ(-1, LoadState(m_bar, ends));
}

TEST_F(RibbonStateTest, PageStateWithBitOneClearRestoresAMinimizedRibbon)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    ByteWriter state;
    state.Append(SitePart(m_bar)).Dword(0x1).Dword(0).Word(0).Dword(0);
    ASSERT_EQ(-1, LoadState(m_bar, state.bytes));
    EXPECT_FALSE(m_bar.IsExpanded());
    EXPECT_TRUE(m_bar.IsQatbAboveRibbon());
    state = ByteWriter();
    state.Append(SitePart(m_bar)).Dword(0x2).Dword(0).Word(0).Dword(0);
    ASSERT_EQ(-1, LoadState(m_bar, state.bytes));
    EXPECT_TRUE(m_bar.IsExpanded());
    EXPECT_FALSE(m_bar.IsQatbAboveRibbon());
}

TEST_F(RibbonStateTest, SiteAnswersItsActiveContextAndTheParentFrame)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    ASSERT_FALSE(m_bar.CExtCustomizeSite::IsCustomizeMode());
    CExtCustomizeSite::CustomizeMenuContext* pDefault = m_bar.MenuContextFind("Default");
    ASSERT_NE(nullptr, pDefault);
    EXPECT_EQ(pDefault, m_bar.MenuContextGetCurrent());
    EXPECT_EQ(pDefault, m_bar.MenuContextFindForActiveView());
    EXPECT_EQ(m_pFrame, m_bar.GetCustomizeFrame());
}

// A refused state changes nothing: the site's part (here with a new key) is
// read but not applied when the quick access record after it is damaged, the
// answer is false without the throw flag, and the bar saves the same bytes
// as before.
TEST_F(RibbonStateTest, RefusedStatesLeaveSiteAndBarByteIdentical)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    AddToQatb(GroupChild(0));
    const Bytes good = StoreState(m_bar);
    CExtCustomizeSite::CustomizeMenuContext* pContext = m_bar.MenuContextFind("Default");
    ASSERT_NE(nullptr, pContext);
    const DWORD dwKey =
        CExtCustomizeSite::CCmdKeyInfo(
            CExtCustomizeSite::CCmdKeyInfo::FLAG_VIRTKEY | CExtCustomizeSite::CCmdKeyInfo::FLAG_CTRL, 'K')
            .GetPacked();
    UINT nCmd = 0;
    ASSERT_FALSE(pContext->m_mapKey2Cmd.Lookup(dwKey, nCmd));
    pContext->m_mapKey2Cmd.SetAt(dwKey, kQatbFirstCmd);
    const Bytes withKey = SitePart(m_bar);
    pContext->m_mapKey2Cmd.RemoveKey(dwKey);
    ASSERT_EQ(good, StoreState(m_bar));

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut in the quick access record", ByteWriter().Append(withKey).Dword(0x3).Dword(0).Word(2).bytes},
        {"odd entry list", ByteWriter().Append(withKey).Dword(0x3).Dword(0).Word(3).Dword(1).Dword(1).Dword(7).bytes},
        {"cut after the flags", ByteWriter().Append(withKey).Dword(0x3).bytes},
    };
    for (const auto& c : cases)
    {
        CMemFile file(const_cast<BYTE*>(c.bytes.data()), static_cast<UINT>(c.bytes.size()));
        {
            CArchive ar(&file, CArchive::load, 4096);
            EXPECT_FALSE(m_bar.SerializeState(ar, false)) << c.what;
            ar.Abort();
        }
        file.Detach();
        EXPECT_FALSE(pContext->m_mapKey2Cmd.Lookup(dwKey, nCmd)) << c.what;
        EXPECT_EQ(good, StoreState(m_bar)) << c.what;
    }
    // The page's own state (site part and flags) is refused the same way.
    const Bytes pageCut = withKey;
    CMemFile file(const_cast<BYTE*>(pageCut.data()), static_cast<UINT>(pageCut.size()));
    {
        CArchive ar(&file, CArchive::load, 4096);
        EXPECT_FALSE(m_bar.CExtRibbonPage::SerializeState(ar, false));
        ar.Abort();
    }
    file.Detach();
    EXPECT_FALSE(pContext->m_mapKey2Cmd.Lookup(dwKey, nCmd));
    EXPECT_EQ(good, StoreState(m_bar));
}

} // namespace ribbon_state_test
