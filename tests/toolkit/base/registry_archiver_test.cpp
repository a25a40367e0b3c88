/*
 * Checks that a byte stream stored under a registry key is cut into fixed-size pieces, comes back
 * unchanged, and is refused once a stored part has been altered. The fixture's helpers write
 * through the archiver but look at the registry directly, so the layout is verified without
 * relying on the reader. Reads go into a stream that already has content, which shows whether a
 * failed read disturbed it. The damage test stores a good stream and then overwrites one value,
 * while the failed-write test moves a good stream to a place where new keys are refused.
 */
#include <gtest/gtest.h>

#include "toolkit/base/integrity_checksum.h"
#include "toolkit/base/registry_archiver.h"
#include "tests/toolkit/base/registry_scratch.h"

#include <string>
#include <vector>

namespace {

// A scratch key under HKCU, removed before and after each test.
class RegistryArchiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time from deleting each other's
        // keys.
        m_strRoot.Format("Software\\LeilaoTests\\RegistryArchiver%lu", ::GetCurrentProcessId());
        m_strPath = m_strRoot + "\\stream";
        // Clears what an aborted run with the same process id may have left.
        RemoveScratch();
    }
    void TearDown() override { RemoveScratch(); }

    void RemoveScratch() { registry_test::RemoveScratchKey(m_strRoot); }

    // The bytes run 3, 10, 17 and so on, wrapping at 256 (index 37 gives 262, stored as 6).
    // Neighbouring lines therefore differ, and a swapped or shifted line shows up in a comparison.
    static std::vector<BYTE> Pattern(size_t n)
    {
        std::vector<BYTE> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<BYTE>(i * 7 + 3);
        return bytes;
    }

    bool Write(const std::vector<BYTE>& bytes, bool bThrow = false)
    {
        CMemFile file;
        if (!bytes.empty())
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // The file's position is at its end after the Write above, yet the tests expect every byte
        // to be stored, so the archiver must not start from the current position.
        return RegistryArchiverWrite(file, m_strPath, HKEY_CURRENT_USER, bThrow);
    }

    // Reads into a stream that already holds "prefix" at its end.
    bool Read(std::vector<BYTE>& bytes, bool bThrow = false)
    {
        CMemFile file;
        file.Write("prefix", 6);
        bool bOk = RegistryArchiverRead(file, m_strPath, HKEY_CURRENT_USER, bThrow);
        // Taken before SeekToBegin below, which would hide where the archiver left the stream.
        m_nPositionAfterRead = file.GetPosition();
        bytes.resize(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bOk;
    }

    static std::vector<BYTE> Prefixed(const std::vector<BYTE>& bytes)
    {
        // What a successful Read should yield: 20 stored bytes come back as 26. With no bytes it
        // is the untouched stream expected after a failure.
        std::vector<BYTE> all = {'p', 'r', 'e', 'f', 'i', 'x'};
        all.insert(all.end(), bytes.begin(), bytes.end());
        return all;
    }

    // A key below the stream key ("" for the key itself).
    CString KeyPath(LPCTSTR lpszSubKey) const
    {
        CString strKey = m_strPath;
        if (*lpszSubKey != '\0')
            strKey += CString("\\") + lpszSubKey;
        return strKey;
    }

    // A raw value of a key below the stream key ("" for the key itself).
    bool QueryRaw(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD& dwType, std::vector<BYTE>& data)
    {
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(lpszSubKey), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        // The first query passes no buffer and yields the type and the size; the second fetches
        // the data. A value of zero length skips the second call and still counts as found.
        DWORD cb = 0;
        LONG lResult = ::RegQueryValueExA(hKey, lpszName, nullptr, &dwType, nullptr, &cb);
        data.resize(cb);
        if (lResult == ERROR_SUCCESS && cb != 0)
            lResult = ::RegQueryValueExA(hKey, lpszName, nullptr, &dwType, data.data(), &cb);
        ::RegCloseKey(hKey);
        return lResult == ERROR_SUCCESS;
    }

    DWORD QueryDword(LPCTSTR lpszName)
    {
        DWORD dwType = 0;
        std::vector<BYTE> data;
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(QueryRaw("", lpszName, dwType, data)) << lpszName;
        EXPECT_EQ(dwType, static_cast<DWORD>(REG_DWORD)) << lpszName;
        // Stays 0 when the value does not have exactly four bytes, so a wrong size cannot overrun
        // dw.
        DWORD dw = 0;
        if (data.size() == sizeof dw)
            memcpy(&dw, data.data(), sizeof dw);
        return dw;
    }

    std::string QueryString(LPCTSTR lpszName)
    {
        DWORD dwType = 0;
        std::vector<BYTE> data;
        EXPECT_TRUE(QueryRaw("", lpszName, dwType, data)) << lpszName;
        EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ)) << lpszName;
        // The terminating zero must be stored as part of the value. The return below cuts it off,
        // and its check for empty data keeps the end iterator from moving before the beginning.
        EXPECT_TRUE(!data.empty() && data.back() == 0) << lpszName;
        return std::string(data.begin(), data.end() - (data.empty() ? 0 : 1));
    }

    std::vector<std::string> SubKeys(LPCTSTR lpszPath) { return Names(lpszPath, false); }
    std::vector<std::string> ValueNames(LPCTSTR lpszPath) { return Names(lpszPath, true); }

    // The names of a key's sub-keys, or of its values.
    std::vector<std::string> Names(LPCTSTR lpszPath, bool bValues)
    {
        // A key that cannot be opened gives an empty list, the same as a key with no entries.
        std::vector<std::string> names;
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, lpszPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return names;
        char name[256];
        for (DWORD i = 0;; ++i)
        {
            // The call overwrites cch with the length of the name found, so it is set again each
            // round. Otherwise a longer name after a short one would not fit and would end the
            // loop early.
            DWORD cch = sizeof name;
            const LONG lResult = bValues ? ::RegEnumValueA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr)
                                         : ::RegEnumKeyExA(hKey, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
            if (lResult != ERROR_SUCCESS)
                break;
            names.push_back(name);
        }
        ::RegCloseKey(hKey);
        return names;
    }

    void SetRaw(LPCTSTR lpszSubKey, LPCTSTR lpszName, DWORD dwType, const void* pData, DWORD cb)
    {
        HKEY hKey = nullptr;
        // Opens existing keys and creates none, so a wrong sub-key name fails here instead of
        // adding a stray key.
        ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(lpszSubKey), 0, KEY_ALL_ACCESS, &hKey), ERROR_SUCCESS);
        EXPECT_EQ(::RegSetValueExA(hKey, lpszName, 0, dwType, static_cast<const BYTE*>(pData), cb), ERROR_SUCCESS);
        ::RegCloseKey(hKey);
    }

    CString m_strRoot;
    CString m_strPath;
    // Position in which Read found the stream after the archiver returned: 6 is just behind the
    // prefix, 0 means rewound.
    ULONGLONG m_nPositionAfterRead = 0;
};

TEST(RegistryArchiverKey, ProfilePathIsSanitised)
{
    struct Case
    {
        const char* section;
        const char* profile;
        const char* expected;
    };
    // The section comes first in the arguments but last in the path. Each forbidden character
    // becomes its own underscore, so \r\t\n gives three. Empty names keep their separators, which
    // leaves two backslashes at the end, and accented letters pass unchanged.
    const Case cases[] = {
        {"ControlBar", "CmdMgrProfile", "Software\\Quillon\\App\\Talvex\\Profiles\\CmdMgrProfile\\ControlBar"},
        {"a?b*c", "p\r\t\nq", "Software\\Quillon\\App\\Talvex\\Profiles\\p___q\\a_b_c"},
        {"", "", "Software\\Quillon\\App\\Talvex\\Profiles\\\\"},
        {"Seção", "Perfil é", "Software\\Quillon\\App\\Talvex\\Profiles\\Perfil é\\Seção"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(BuildProfileRegistryKey(c.section, c.profile, "Quillon", "App"), c.expected) << c.section;
    // "?" and "*" anywhere in the path, the caller's parts included.
    EXPECT_STREQ(BuildProfileRegistryKey("s", "p", "K*y", "A?p"), "Software\\K_y\\A_p\\Talvex\\Profiles\\p\\s");
}

// Streams laid out in values: data_size, the lines in their blocks, then
// the fixed values; and read back unchanged.
TEST_F(RegistryArchiverTest, StreamsAreLaidOutInLinesAndBlocks)
{
    struct Case
    {
        size_t nBytes;
        std::vector<std::string> blocks; // sub-keys of the stream key
        size_t nLines;
    };
    const Case cases[] = {
        {0, {}, 0},
        {20, {"block_0x00000000"}, 2},
        {2048, {"block_0x00000000"}, 128},
        {2049, {"block_0x00000000", "block_0x00000001"}, 129},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nBytes);
        const std::vector<BYTE> bytes = Pattern(c.nBytes);
        ASSERT_TRUE(Write(bytes));

        EXPECT_EQ(QueryDword("data_size"), c.nBytes);
        // Computed here from the source bytes, so the stored text is compared with an independent
        // result.
        CExtIntegrityCheckSum checksum;
        checksum.UpdateBytes(bytes.data(), bytes.size());
        EXPECT_EQ(QueryString("data_integrity"), std::string(checksum.FormatText()));
        EXPECT_EQ(QueryString("data_generator"), "Talvex registry archiver rev. 0");
        EXPECT_EQ(QueryString("library_version"), "Talvex v. 3.0.0.0");
        EXPECT_EQ(QueryDword("data_line_size"), 16u);
        EXPECT_EQ(QueryDword("data_block_size"), 128u);
        EXPECT_EQ(QueryDword("data_fmt_rev"), 0u);
        // The seven values checked above and no others; the data lines live in the block sub-keys.
        EXPECT_EQ(ValueNames(m_strPath).size(), 7u);

        std::vector<std::string> blocks = SubKeys(m_strPath);
        // The registry promises no order of enumeration.
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(blocks, c.blocks);
        size_t nValues = 0;
        for (const std::string& block : blocks)
            nValues += ValueNames(m_strPath + "\\" + block.c_str()).size();
        EXPECT_EQ(nValues, c.nLines);
        // Every line in its block with its bytes; the last one holds the rest.
        for (size_t nLine = 0; nLine < c.nLines; ++nLine)
        {
            CString strBlock, strValue;
            strBlock.Format("block_0x%08lX", static_cast<unsigned long>(nLine / 128));
            strValue.Format("data_0x%08lX", static_cast<unsigned long>(nLine));
            DWORD dwType = 0;
            std::vector<BYTE> line;
            ASSERT_TRUE(QueryRaw(strBlock, strValue, dwType, line)) << strValue;
            EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
            const size_t nLen = std::min<size_t>(16, c.nBytes - nLine * 16);
            EXPECT_EQ(line, std::vector<BYTE>(bytes.begin() + nLine * 16, bytes.begin() + nLine * 16 + nLen));
        }
        // Nothing is left beside the stream key.
        EXPECT_EQ(SubKeys(m_strRoot), std::vector<std::string>{"stream"});

        std::vector<BYTE> read;
        ASSERT_TRUE(Read(read));
        // The prefix is still in front, so reading adds to the stream at its position and does not
        // replace what it held.
        EXPECT_EQ(read, Prefixed(bytes));
        // An empty stream leaves the stream where it was; others rewind it.
        EXPECT_EQ(m_nPositionAfterRead, c.nBytes == 0 ? 6u : 0u);
    }
}

TEST_F(RegistryArchiverTest, OverwritingRemovesStaleBlocks)
{
    // Leaves two blocks and 129 lines. The second write needs one block and two lines, so both the
    // extra block and the surplus lines of the first block have to disappear.
    ASSERT_TRUE(Write(Pattern(2049)));
    ASSERT_TRUE(Write(Pattern(20)));
    EXPECT_EQ(SubKeys(m_strPath), std::vector<std::string>{"block_0x00000000"});
    EXPECT_EQ(ValueNames(m_strPath + "\\block_0x00000000").size(), 2u);
    std::vector<BYTE> read;
    ASSERT_TRUE(Read(read));
    EXPECT_EQ(read, Prefixed(Pattern(20)));
}

// Each kind of damage fails the read and leaves the caller's stream as it
// was; with the throw flag it raises CUserException.
TEST_F(RegistryArchiverTest, DamagedStreamFailsAndLeavesTheCallersStream)
{
    const std::vector<BYTE> original = Pattern(20);
    const BYTE sixteen[16] = {};
    const BYTE three[3] = {0x24, 0x2B, 0x32};
    std::vector<BYTE> lastChanged(original.begin() + 16, original.end());
    // Flips one bit and keeps length and type, so the checksum is what gives this damage away.
    lastChanged.back() ^= 1;
    struct Damage
    {
        const char* what;
        const char* subKey;
        const char* name;
        DWORD dwType;
        // Null marks the rows whose data the loop supplies: the lower-cased checksum text, or the
        // size that is too large.
        const void* pData;
        DWORD cb;
    };
    // Sizes of strings include the terminator: the checksum text has 47 characters and is written
    // as 48 bytes. The rows aimed at data_0x00000001 hit the short second line, where 4 bytes
    // remain.
    const Damage damages[] = {
        {"last byte changed", "block_0x00000000", "data_0x00000001", REG_BINARY, lastChanged.data(), 4},
        {"integrity text changed", "", "data_integrity", REG_SZ, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 48},
        {"integrity in lower case", "", "data_integrity", REG_SZ, nullptr, 0},
        {"line longer than the rest", "block_0x00000000", "data_0x00000001", REG_BINARY, sixteen, 16},
        {"line shorter than the rest", "block_0x00000000", "data_0x00000001", REG_BINARY, three, 3},
        {"line of another type", "block_0x00000000", "data_0x00000001", REG_SZ, "abc", 4},
        {"size of another type", "", "data_size", REG_SZ, "20", 3},
        {"size beyond the lines", "", "data_size", REG_DWORD, nullptr, 4},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.what);
        // Stored afresh for every row, so that each read meets a single kind of damage.
        ASSERT_TRUE(Write(original));
        // Declared outside the branch below because pData may point into it until SetRaw has run.
        std::string strLower;
        // 36 bytes would need three lines, while the 20 stored bytes fill two.
        const DWORD dwLonger = 36;
        const void* pData = d.pData;
        DWORD cb = d.cb;
        if (std::string(d.what) == "integrity in lower case")
        {
            // The text is compared with regard to case. This row relies on the checksum of the
            // pattern having at least one hex letter; without one, lower-casing would change
            // nothing and the read would succeed.
            strLower = QueryString("data_integrity");
            for (char& ch : strLower)
                ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
            pData = strLower.c_str();
            cb = static_cast<DWORD>(strLower.size() + 1);
        }
        else if (pData == nullptr)
        {
            pData = &dwLonger;
        }
        SetRaw(d.subKey, d.name, d.dwType, pData, cb);

        std::vector<BYTE> read;
        EXPECT_FALSE(Read(read));
        EXPECT_EQ(read, Prefixed({}));
        // Still just behind the prefix: a failed read must not move the position either.
        EXPECT_EQ(m_nPositionAfterRead, 6u);
        EXPECT_THROW(
            {
                try
                {
                    Read(read, true);
                }
                catch (CUserException* e)
                {
                    // MFC throws a pointer that the catcher must delete. The int thrown next tells
                    // EXPECT_THROW that the right type arrived; if Read does not throw, the check
                    // fails.
                    e->Delete();
                    throw 1;
                }
            },
            int);
    }
}

// Copies a key with its values and sub-keys as volatile keys.
void CopyAsVolatile(HKEY hFrom, HKEY hToParent, LPCTSTR lpszName)
{
    HKEY hTo = nullptr;
    // Everything below a volatile key must be volatile too, so the option is passed at each level
    // of the recursion.
    ASSERT_EQ(
        ::RegCreateKeyExA(hToParent, lpszName, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &hTo, nullptr),
        ERROR_SUCCESS);
    char name[256];
    // Large enough for what a small stream stores. A value above 256 bytes would fail the
    // enumeration and end the copy there.
    BYTE data[256];
    for (DWORD i = 0;; ++i)
    {
        // Both sizes are input and output, so they are reset for every value.
        DWORD cch = sizeof name, cb = sizeof data, dwType = 0;
        if (::RegEnumValueA(hFrom, i, name, &cch, nullptr, &dwType, data, &cb) != ERROR_SUCCESS)
            break;
        ::RegSetValueExA(hTo, name, 0, dwType, data, cb);
    }
    for (DWORD i = 0;; ++i)
    {
        DWORD cch = sizeof name;
        if (::RegEnumKeyExA(hFrom, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY hSub = nullptr;
        ::RegOpenKeyExA(hFrom, name, 0, KEY_READ, &hSub);
        // Recurses into the block keys; the caller of each level opens and closes the source key.
        CopyAsVolatile(hSub, hTo, name);
        ::RegCloseKey(hSub);
    }
    ::RegCloseKey(hTo);
}

// A key that cannot be created fails the write (false even with the throw
// flag); the stream stored before stays readable.
TEST_F(RegistryArchiverTest, FailedWriteKeepsTheOldStream)
{
    // The old stream lies in a volatile key, where no lasting key can be
    // created.
    ASSERT_TRUE(Write(Pattern(40)));
    HKEY hStream = nullptr, hVolatile = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, m_strPath, 0, KEY_READ, &hStream), ERROR_SUCCESS);
    // Placed under the scratch root, so TearDown removes it along with the rest.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, m_strRoot + "\\volatile", 0, nullptr, REG_OPTION_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &hVolatile, nullptr),
              ERROR_SUCCESS);
    CopyAsVolatile(hStream, hVolatile, "stream");
    ::RegCloseKey(hStream);

    CMemFile file;
    file.Write("new", 3);
    // Here the path is relative to hVolatile and not to HKEY_CURRENT_USER. Windows refuses a
    // lasting key below a volatile one, which makes the write fail.
    EXPECT_FALSE(RegistryArchiverWrite(file, "stream", hVolatile, true));

    CMemFile old;
    ASSERT_TRUE(RegistryArchiverRead(old, "stream", hVolatile));
    ::RegCloseKey(hVolatile);
    std::vector<BYTE> read(static_cast<size_t>(old.GetLength()));
    // No seek is needed first, because a successful read of a non-empty stream leaves it rewound.
    old.Read(read.data(), static_cast<UINT>(read.size()));
    EXPECT_EQ(read, Pattern(40));
}

TEST_F(RegistryArchiverTest, MissingStreamFails)
{
    std::vector<BYTE> read;
    // SetUp has removed the key, so there is nothing to find; the caller's stream must keep just
    // its prefix.
    EXPECT_FALSE(Read(read));
    EXPECT_EQ(read, Prefixed({}));
    CMemFile file;
    // A null path is refused by reading and writing alike, with a false result and no exception,
    // and writing refuses an empty one as well.
    EXPECT_FALSE(RegistryArchiverRead(file, nullptr));
    EXPECT_FALSE(RegistryArchiverWrite(file, nullptr));
    EXPECT_FALSE(RegistryArchiverWrite(file, ""));
}

} // namespace
