// The usage statistics of a command profile: their bytes, a round trip
// through the real registry, and streams that are short or damaged.
#include <gtest/gtest.h>

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/registry_archiver.h"
#include "tests/toolkit/base/registry_scratch.h"

#include <vector>

namespace {

// A profile with used, unused, basic, uncounted, popup and system commands,
// and a scratch registry key removed before and after each test.
class CmdUsageArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strApp.Format("CmdUsage%lu", ::GetCurrentProcessId());
        RemoveScratch();
        const UINT ids[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0xF060};
        for (UINT nCmdID : ids)
        {
            const CExtCmdItem item(nCmdID);
            ASSERT_TRUE(m_profile.UpdateCommand(&item));
        }
        Item(0x8001)->m_nUsageCount = 7;
        Item(0x8002)->m_nUsageCount = 0; // never used
        Item(0x8003)->m_nUsageCount = 4;
        Item(0x8003)->SetBasicCommand(true);
        Item(0x8004)->m_nUsageCount = 4;
        Item(0x8004)->SetNoUsageCount(true);
        Item(0x8005)->m_nUsageCount = 4;
        Item(0x8005)->SetPopupCommand(true);
        Item(0x8006)->m_nUsageCount = 0xABCDEF12u;
        Item(0xF060)->m_nUsageCount = 4;
        m_profile.m_nTotalUsage = 1000;
    }
    void TearDown() override { RemoveScratch(); }

    void RemoveScratch() { registry_test::RemoveScratchKey("Software\\LeilaoTests\\" + m_strApp); }

    CExtCmdItem* Item(UINT nCmdID) { return m_profile.FindCommand(nCmdID); }

    static std::vector<DWORD> Store(CExtCmdProfile& profile)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(profile.SerializeState(ar));
        }
        std::vector<DWORD> values(static_cast<size_t>(file.GetLength() / 4));
        EXPECT_EQ(values.size() * 4, file.GetLength());
        file.SeekToBegin();
        if (!values.empty())
            file.Read(values.data(), static_cast<UINT>(values.size() * 4));
        return values;
    }

    static bool Load(CExtCmdProfile& profile, const std::vector<DWORD>& values, size_t nBytes)
    {
        CMemFile file;
        file.Write(values.data(), static_cast<UINT>(nBytes));
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        return profile.SerializeState(ar);
    }

    // The counters of the profile, in id order.
    std::vector<UINT> Counters()
    {
        std::vector<UINT> counters;
        for (UINT nCmdID : {0x8001u, 0x8002u, 0x8003u, 0x8004u, 0x8005u, 0x8006u, 0xF060u})
            counters.push_back(Item(nCmdID)->m_nUsageCount);
        counters.push_back(m_profile.m_nTotalUsage);
        return counters;
    }

    CString m_strApp;
    CExtCmdProfile m_profile{"Estatisticas"};
};

TEST_F(CmdUsageArchiveTest, OnlyUsedCountedCommandsAreWritten)
{
    const std::vector<DWORD> values = Store(m_profile);
    ASSERT_EQ(11u, values.size()) << "5 zeros, the total, two pairs, the end";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0u, values[i]);
    EXPECT_EQ(1000u, values[5]);
    // The pairs in the map's order: 0x8001 and 0x8006 only.
    std::vector<std::pair<DWORD, DWORD>> pairs = {{values[6], values[7]}, {values[8], values[9]}};
    if (pairs[0].first > pairs[1].first)
        std::swap(pairs[0], pairs[1]);
    EXPECT_EQ(0x8001u, pairs[0].first);
    EXPECT_EQ(7u, pairs[0].second);
    EXPECT_EQ(0x8006u, pairs[1].first);
    EXPECT_EQ(0xABCDEF12u, pairs[1].second);
    EXPECT_EQ(0u, values[10]);

    // An empty profile writes 28 bytes.
    CExtCmdProfile empty("vazio");
    empty.m_nTotalUsage = 3;
    const std::vector<DWORD> emptyValues = Store(empty);
    EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 0, 0, 3, 0}), emptyValues);
}

TEST_F(CmdUsageArchiveTest, RoundTripThroughTheRegistry)
{
    ASSERT_TRUE(m_profile.SerializeStateToRegistry("LeilaoTests", m_strApp, true));
    // Where it went.
    const CString strKey = CommandManagerRegistryKey("Estatisticas", "LeilaoTests", m_strApp);
    EXPECT_STREQ("Software\\LeilaoTests\\" + m_strApp + "\\Talvex\\Profiles\\Estatisticas\\CommandManager", strKey);
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey));
    DWORD dwSize = 0, cb = sizeof dwSize;
    EXPECT_EQ(ERROR_SUCCESS,
              ::RegQueryValueExA(hKey, "data_size", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwSize), &cb));
    ::RegCloseKey(hKey);
    EXPECT_EQ(44u, dwSize);

    // A profile of the same name with other counters gets the stored ones;
    // counters that were not stored, and commands it does not have, stay.
    CExtCmdProfile loaded("Estatisticas");
    for (UINT nCmdID : {0x8001u, 0x8002u, 0x8007u})
    {
        const CExtCmdItem item(nCmdID);
        ASSERT_TRUE(loaded.UpdateCommand(&item));
    }
    loaded.FindCommand(0x8001)->m_nUsageCount = 1;
    loaded.FindCommand(0x8002)->m_nUsageCount = 2;
    loaded.FindCommand(0x8007)->m_nUsageCount = 3;
    ASSERT_TRUE(loaded.SerializeStateToRegistry("LeilaoTests", m_strApp, false));
    EXPECT_EQ(1000u, loaded.m_nTotalUsage);
    EXPECT_EQ(7u, loaded.FindCommand(0x8001)->m_nUsageCount);
    EXPECT_EQ(2u, loaded.FindCommand(0x8002)->m_nUsageCount);
    EXPECT_EQ(3u, loaded.FindCommand(0x8007)->m_nUsageCount);

    // Back into the profile itself: every counter as written.
    const std::vector<UINT> before = Counters();
    m_profile.ResetUsageStatistics();
    ASSERT_TRUE(m_profile.SerializeStateToRegistry("LeilaoTests", m_strApp, false));
    std::vector<UINT> expected = before;
    expected[4] = 0; // the popup command's counter is not stored
    EXPECT_EQ(expected, Counters());

    // A damaged integrity value fails and changes nothing.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_SET_VALUE, &hKey));
    ::RegSetValueExA(hKey, "data_integrity", 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 2);
    ::RegCloseKey(hKey);
    m_profile.ResetUsageStatistics();
    const std::vector<UINT> reset = Counters();
    EXPECT_FALSE(m_profile.SerializeStateToRegistry("LeilaoTests", m_strApp, false));
    EXPECT_EQ(reset, Counters());
    // No stored state at all fails too.
    EXPECT_FALSE(m_profile.SerializeStateToRegistry("LeilaoTests", m_strApp + "x", false));
}

TEST_F(CmdUsageArchiveTest, ShortOrDamagedStreamsLeaveEveryCounter)
{
    std::vector<DWORD> values = Store(m_profile);
    CExtCmdProfile& profile = m_profile;
    profile.ResetUsageStatistics();
    Item(0x8001)->m_nUsageCount = 55;
    profile.m_nTotalUsage = 66;
    const std::vector<UINT> before = Counters();

    // Cut before the end marker, inside a pair, inside the total.
    for (size_t nBytes : {values.size() * 4 - 4, values.size() * 4 - 6, size_t(22), size_t(0)})
    {
        EXPECT_FALSE(Load(profile, values, nBytes)) << nBytes;
        EXPECT_EQ(before, Counters()) << nBytes;
    }
    // The whole stream is taken.
    EXPECT_TRUE(Load(profile, values, values.size() * 4));
    EXPECT_EQ(7u, Item(0x8001)->m_nUsageCount);
    EXPECT_EQ(1000u, profile.m_nTotalUsage);

    // A pair for a command the profile does not have, or a basic one, is skipped.
    std::vector<DWORD> other = {1, 2, 3, 4, 5, 9, 0x9999, 8, 0x8003, 8, 0x8001, 12, 0};
    EXPECT_TRUE(Load(profile, other, other.size() * 4));
    EXPECT_EQ(12u, Item(0x8001)->m_nUsageCount);
    EXPECT_EQ(4u, Item(0x8003)->m_nUsageCount);
    EXPECT_EQ(9u, profile.m_nTotalUsage);

    // With rethrow the archive's exception reaches the caller.
    CMemFile file;
    file.Write(values.data(), 10);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    bool bThrown = false;
    try
    {
        profile.SerializeState(ar, true);
    }
    catch (CArchiveException* e)
    {
        bThrown = e->m_cause == CArchiveException::endOfFile;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

} // namespace
