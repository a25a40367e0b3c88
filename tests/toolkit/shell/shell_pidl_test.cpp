// Item-id lists: the raw functions on synthetic byte lists, CExtPIDL on a
// real folder tree, the archive form and its registry form, and the array.
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_pidl.h"

#include "tests/support/shell_com_fakes.h"
#include "tests/support/temp_tree.h"
#include "tests/toolkit/base/registry_scratch.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <vector>

namespace {

// A list made of records with the given data lengths (each record's data
// bytes are its index + 1), ended by a terminator.
std::vector<BYTE> MakeList(const std::vector<int>& arrDataLengths)
{
    // MakeList({3}) gives 05 00 01 01 01 00 00: a record of five bytes and a terminator of two,
    // seven in all.
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < arrDataLengths.size(); ++i)
    {
        // The count at the head of a record covers its own two bytes as well as the data, and is
        // stored low byte first. Data of length 0 therefore gives a count of 2, which a reader can
        // tell from the terminator's 0.
        const USHORT cb = USHORT(arrDataLengths[i] + 2);
        bytes.push_back(BYTE(cb & 0xFF));
        bytes.push_back(BYTE(cb >> 8));
        bytes.insert(bytes.end(), size_t(arrDataLengths[i]), BYTE(i + 1));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Only a view of the vector's bytes: it is valid while the vector lives and is not resized. A
// temporary passed in a call lasts until the end of that full expression.
LPCITEMIDLIST AsList(const std::vector<BYTE>& bytes)
{
    return reinterpret_cast<LPCITEMIDLIST>(bytes.data());
}

// The lock is a member, so it exists before SetUp and the test body run and until after they end.
// The tests on a real folder tree inherit it.
class PidlTest : public ::testing::Test
{
protected:
    CExtShellLock m_lock;
};

// For {0, 4, 2} the records take 2, 6 and 4 bytes and the terminator 2, so the size is 14, the
// count 3 and the last record starts at 2 + 6 = 8. In the empty list the last record is the
// terminator itself, at offset 0.
TEST_F(PidlTest, SizesCountsAndLastRecordOfSyntheticLists)
{
    struct Case
    {
        std::vector<int> arrLengths;
        UINT nSize, nCount;
        size_t nLastOffset; // of PidlFindLast from the start
        bool bEmpty, bDesktopChild;
    } cases[] = {
        {{}, 2, 0, 0, true, true},
        {{3}, 7, 1, 0, false, true},
        {{3, 1}, 10, 2, 5, false, false},
        {{0, 4, 2}, 14, 3, 8, false, false},
    };
    for (const Case& c : cases)
    {
        const std::vector<BYTE> bytes = MakeList(c.arrLengths);
        SCOPED_TRACE(c.arrLengths.size());
        EXPECT_EQ(c.nSize, PidlGetSize(AsList(bytes)));
        EXPECT_EQ(c.nSize - 2, PidlGetDataSize(AsList(bytes)));
        EXPECT_EQ(c.nCount, PidlGetCount(AsList(bytes)));
        EXPECT_EQ(bytes.data() + c.nLastOffset, reinterpret_cast<const BYTE*>(PidlFindLast(AsList(bytes))));
        EXPECT_EQ(c.bEmpty, PidlIsEmpty(AsList(bytes)));
        EXPECT_EQ(c.bDesktopChild, PidlIsDesktopChild(AsList(bytes)));
    }
    // Null and the empty list both count as empty, but their sizes differ: 0 for null, 2 for a
    // lone terminator.
    EXPECT_EQ(0u, PidlGetSize(nullptr));
    EXPECT_EQ(0u, PidlGetCount(nullptr));
    EXPECT_TRUE(PidlIsEmpty(nullptr));
    EXPECT_EQ(nullptr, PidlGetNext(nullptr));
    const std::vector<BYTE> two = MakeList({3, 1});
    // The first record is 3 + 2 bytes long, so the next begins at offset 5. Stepping on from the
    // last record gives null and not a pointer to the terminator, which lets a loop end on null.
    EXPECT_EQ(two.data() + 5, reinterpret_cast<const BYTE*>(PidlGetNextItem(AsList(two))));
    EXPECT_EQ(nullptr, PidlGetNextItem(PidlGetNextItem(AsList(two))));
    EXPECT_EQ(nullptr, PidlGetNextItem(AsList(MakeList({}))));
}

// Null and empty are not interchangeable here. An empty parent with a null relative part gives an
// empty list, but a null parent with an empty relative part gives no list at all.
TEST_F(PidlTest, CombineWithNullAndEmptyParts)
{
    const std::vector<BYTE> a = MakeList({3});
    const std::vector<BYTE> b = MakeList({1, 2});
    const std::vector<BYTE> ab = MakeList({3, 1, 2});
    const std::vector<BYTE> empty = MakeList({});
    struct Case
    {
        LPCITEMIDLIST pParent, pRelative;
        const std::vector<BYTE>* pExpected; // null: no list
    } cases[] = {
        {AsList(a), AsList(b), nullptr}, // filled below
        {AsList(a), nullptr, &a},        {AsList(a), AsList(empty), &a},         {nullptr, AsList(b), &b},
        {AsList(empty), AsList(b), &b},  {AsList(empty), AsList(empty), &empty}, {AsList(empty), nullptr, &empty},
        {nullptr, nullptr, nullptr},     {nullptr, AsList(empty), nullptr},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        SCOPED_TRACE(i);
        LPITEMIDLIST p = PidlCombine(cases[i].pParent, cases[i].pRelative);
        if (i == 0)
        {
            // The parent's records then the relative's, byte for byte (the
            // data bytes of b's records are 1 and 2 again).
            std::vector<BYTE> expected(a.begin(), a.end() - 2);
            // The parent's two terminator bytes were left out above, or the result would read as
            // ending after the first record. That makes 5 bytes of a and 9 of b, 14 in all.
            expected.insert(expected.end(), b.begin(), b.end());
            ASSERT_NE(nullptr, p);
            ASSERT_EQ(expected.size(), PidlGetSize(p));
            EXPECT_EQ(0, memcmp(expected.data(), p, expected.size()));
        }
        else if (cases[i].pExpected == nullptr)
        {
            EXPECT_EQ(nullptr, p);
        }
        else
        {
            ASSERT_NE(nullptr, p);
            ASSERT_EQ(cases[i].pExpected->size(), PidlGetSize(p));
            EXPECT_EQ(0, memcmp(cases[i].pExpected->data(), p, cases[i].pExpected->size()));
        }
        // Runs for the two cases without a result as well, so PidlFree has to accept null.
        PidlFree(p);
    }
}

// The return value is the number of records in the parent: 2 for three records, 0 for one record,
// whose parent is the empty list, and -1 when there is no parent.
TEST_F(PidlTest, CopyParentGivesTheDesktopForOneRecordAndNothingForTheEmptyList)
{
    const std::vector<BYTE> three = MakeList({3, 1, 2});
    LPITEMIDLIST pParent = nullptr;
    EXPECT_EQ(2, PidlCopyParent(AsList(three), &pParent));
    const std::vector<BYTE> expected = MakeList({3, 1});
    ASSERT_EQ(expected.size(), PidlGetSize(pParent));
    EXPECT_EQ(0, memcmp(expected.data(), pParent, expected.size()));
    PidlFree(pParent);

    pParent = nullptr;
    EXPECT_EQ(0, PidlCopyParent(AsList(MakeList({3})), &pParent));
    ASSERT_NE(nullptr, pParent);
    EXPECT_TRUE(PidlIsEmpty(pParent));
    EXPECT_NE(CExtShellBase::GetDesktopPidl(), pParent); // a new list, the caller's
    PidlFree(pParent);

    // The pointer starts as a value that is not null, to show that the failing call itself writes
    // null into it. A caller can then free or test the result without looking at the return value.
    pParent = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(-1, PidlCopyParent(AsList(MakeList({})), &pParent));
    EXPECT_EQ(nullptr, pParent);
}

TEST_F(PidlTest, RemoveLastAndFreeNeverTouchTheSharedDesktopList)
{
    std::vector<BYTE> two = MakeList({3, 1});
    // The list is shortened in place, inside the vector's own memory, so the function must not
    // free or reallocate what it is given.
    EXPECT_TRUE(PidlRemoveLast(reinterpret_cast<LPITEMIDLIST>(two.data())));
    EXPECT_EQ(1u, PidlGetCount(AsList(two)));
    // Null and the empty list have no last record to remove, and both answer false.
    EXPECT_FALSE(PidlRemoveLast(nullptr));
    std::vector<BYTE> empty = MakeList({});
    EXPECT_FALSE(PidlRemoveLast(reinterpret_cast<LPITEMIDLIST>(empty.data())));

    // The list behind GetDesktopPidl is shared by its users, so a free that reached the allocator
    // would leave the others with a dangling pointer.
    LPITEMIDLIST pDesktop = CExtShellBase::GetDesktopPidl();
    ASSERT_NE(nullptr, pDesktop);
    PidlFree(pDesktop);
    {
        CExtPIDL owner;
        owner.Attach(pDesktop);
    } // the destructor frees through PidlFree as well
    // DidAlloc answers 1 while the allocator still owns the block, so both attempts to free it
    // above have left it alone.
    IMalloc* pMalloc = CExtShellBase::GetMalloc();
    EXPECT_EQ(1, pMalloc->DidAlloc(pDesktop));
    EXPECT_TRUE(PidlIsEmpty(pDesktop));
}

TEST_F(PidlTest, TheEmptyListIsTheDesktopAndItsParentIsTheDesktopFolder)
{
    CExtPIDL desktop;
    ASSERT_TRUE(desktop.SetSpecialFolder(nullptr, CSIDL_DESKTOP));
    EXPECT_TRUE(desktop.IsEmpty());
    EXPECT_TRUE(desktop.IsDesktopChild());
    CExtPIDL none;
    // A CExtPIDL holding no list is not empty in this sense, although PidlIsEmpty answers true for
    // a null pointer. Code that means "no list" has to test GetPtr.
    EXPECT_FALSE(none.IsEmpty());
    EXPECT_TRUE(none.IsDesktopChild());

    // The caller owns the returned reference, hence the Release at the end.
    IShellFolder* pParent = desktop.GetParentFolder();
    ASSERT_NE(nullptr, pParent);
    // The desktop folder names the desktop list as the shell does.
    STRRET a = {}, b = {};
    ASSERT_EQ(S_OK, pParent->GetDisplayNameOf(desktop, SHGDN_FORPARSING, &a));
    ASSERT_EQ(S_OK, CExtShellBase::GetDesktopFolder()->GetDisplayNameOf(desktop, SHGDN_FORPARSING, &b));
    char szA[MAX_PATH] = {}, szB[MAX_PATH] = {};
    // StrRetToBufA also frees a string the folder allocated for the STRRET, so each one is
    // converted once and not used again.
    StrRetToBufA(&a, desktop, szA, MAX_PATH);
    StrRetToBufA(&b, desktop, szB, MAX_PATH);
    EXPECT_STREQ(szB, szA);
    pParent->Release();
}

// Sub holds exactly three files: one plain, one hidden and one read-only. The enumeration tests
// below count on that number, so a file added here changes their results.
class PidlTreeTest : public PidlTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.AddFolder("Sub"));
        ASSERT_TRUE(m_tree.AddFile("Sub\\plain.txt"));
        ASSERT_TRUE(m_tree.AddFile("Sub\\hidden.txt", "h", FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(m_tree.AddFile("Sub\\readonly.txt", "r", FILE_ATTRIBUTE_READONLY));
    }
    test_support::TempTree m_tree{"pidl"};
};

// Equality is the shell's and not that of the bytes, so the spelling of a path does not matter. A
// null list equals only null: a real one compared with null is false, two nulls are true.
TEST_F(PidlTreeTest, ParsedPathsCompareByTheShellWhateverTheirCase)
{
    CExtPIDL sub(m_tree.Path("Sub").c_str(), nullptr);
    ASSERT_NE(nullptr, sub.GetPtr());
    std::string strUpper = m_tree.Path("SUB");
    // Works in place on the string's buffer and changes the whole path, the temporary root
    // included.
    CharUpperA(&strUpper[0]);
    CExtPIDL upper(strUpper.c_str(), nullptr);
    ASSERT_NE(nullptr, upper.GetPtr());
    EXPECT_TRUE(sub.IsEqual(upper));
    CExtPIDL other(m_tree.Root().c_str(), nullptr);
    EXPECT_FALSE(sub.IsEqual(other));
    EXPECT_FALSE(sub.IsEqual(nullptr));
    EXPECT_TRUE(CExtPIDL().IsEqual(nullptr));

    // A copy is deep and equal; the path comes back.
    CExtPIDL copy(sub);
    EXPECT_NE(sub.GetPtr(), copy.GetPtr());
    EXPECT_TRUE(copy.IsEqual(sub));
    EXPECT_EQ(0, copy.GetPath().CompareNoCase(m_tree.Path("Sub").c_str()));
    EXPECT_TRUE(PathParsesAsShellItem(m_tree.Path("Sub\\plain.txt").c_str()));
    EXPECT_FALSE(PathParsesAsShellItem(m_tree.Path("Sub\\missing.txt").c_str()));
    // A path that does not exist leaves the object without a list, so GetPtr is the test for a
    // failed parse.
    EXPECT_EQ(nullptr, CExtPIDL(m_tree.Path("missing").c_str(), nullptr).GetPtr());
}

TEST_F(PidlTreeTest, AnEnumeratedChildCombinedWithItsFolderEqualsTheParsedPath)
{
    CExtPIDL sub(m_tree.Path("Sub").c_str(), nullptr);
    IShellFolder* pSub = nullptr;
    // The desktop folder is the root of the namespace, so it can bind a full item-id list such as
    // the one parsed from the path.
    ASSERT_EQ(S_OK, CExtShellBase::GetDesktopFolder()->BindToObject(sub, nullptr, IID_IShellFolder,
                                                                    reinterpret_cast<void**>(&pSub)));
    IEnumIDList* pEnum = nullptr;
    // Hidden items come only when asked for: without SHCONTF_INCLUDEHIDDEN the loop would find two
    // files and not three.
    ASSERT_EQ(S_OK, pSub->EnumObjects(nullptr, SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &pEnum));
    int nFound = 0;
    LPITEMIDLIST pChild = nullptr;
    ULONG nFetched = 0;
    while (pEnum->Next(1, &pChild, &nFetched) == S_OK)
    {
        CExtPIDL child;
        // The enumerator returns ids relative to Sub, so the folder's own list has to go in front
        // before the shell can give a full path. The result does not depend on pChild, which is
        // freed at the end of each round.
        child.Combine(sub, pChild);
        CExtPIDL parsed(child.GetPath(), nullptr);
        EXPECT_TRUE(child.IsEqual(parsed)) << LPCSTR(child.GetPath());
        // Its display name in its own folder is the file's name.
        CExtPIDL relative(pChild);
        const CString strName = relative.GetDisplayName(pSub, SHGDN_INFOLDER | SHGDN_FORPARSING);
        // Only the tail of the path is compared, over the length of the name, since GetDisplayName
        // was asked for the name inside its folder.
        EXPECT_EQ(0, child.GetPath().Right(strName.GetLength()).CompareNoCase(strName));
        ::CoTaskMemFree(pChild);
        ++nFound;
    }
    EXPECT_EQ(3, nFound);
    pEnum->Release();
    pSub->Release();
}

// The fake enumeration the shell controls' tests hand out through a fake
// folder steps as the shell's own does over as many items, and every
// reference to it is given back.
TEST_F(PidlTreeTest, TheFakeEnumerationStepsLikeTheShellsOwn)
{
    CExtPIDL sub(m_tree.Path("Sub").c_str(), nullptr);
    IShellFolder* pSub = nullptr;
    ASSERT_EQ(S_OK, CExtShellBase::GetDesktopFolder()->BindToObject(sub, nullptr, IID_IShellFolder,
                                                                    reinterpret_cast<void**>(&pSub)));
    const SHCONTF nFlags = SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
    IEnumIDList* pReal = nullptr;
    ASSERT_EQ(S_OK, pSub->EnumObjects(nullptr, nFlags, &pReal));
    // As many items as Sub has files. The names need not match the real ones, because the steps
    // compare counts and results and not the items themselves.
    test_support::FakeEnumIDList items;
    for (const char* pszName : {"plain", "hidden", "readonly"})
        items.AddItem(pszName);
    test_support::FakeShellFolder folder;
    // The fake folder hands out this local object and not a new one, so each reference taken on it
    // must be given back before the test ends.
    folder.m_pEnum = &items;
    IEnumIDList* pFake = nullptr;
    ASSERT_EQ(S_OK, folder.EnumObjects(nullptr, nFlags, &pFake));
    ASSERT_EQ(std::vector<SHCONTF>{nFlags}, folder.m_arrEnumFlags);

    enum
    {
        kNext,
        kSkip,
        kReset
    };
    // With three items the fetches get 2, then the 1 left, then 0. After a reset, skipping 2
    // leaves one to fetch and a further skip starts at the end. Then come a skip of 5 past the
    // end, a fetch of all 3 and one with nothing left.
    const struct
    {
        int nStep;
        ULONG nCount;
    } steps[] = {{kNext, 2}, {kNext, 2},  {kNext, 1}, {kReset, 0}, {kSkip, 2}, {kNext, 1},
                 {kSkip, 1}, {kReset, 0}, {kSkip, 5}, {kReset, 0}, {kNext, 3}, {kNext, 1}};
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        HRESULT arrResults[2] = {};
        ULONG arrFetched[2] = {};
        IEnumIDList* arrEnums[2] = {pReal, pFake};
        for (int nEnum = 0; nEnum < 2; ++nEnum)
        {
            // The slots start as null, so the clean-up loop frees just what was delivered. Five is
            // enough, as the largest fetch asks for 3; a step asking for more than 5 would need a
            // larger array.
            LPITEMIDLIST arrItems[5] = {};
            if (steps[i].nStep == kNext)
                arrResults[nEnum] = arrEnums[nEnum]->Next(steps[i].nCount, arrItems, &arrFetched[nEnum]);
            else if (steps[i].nStep == kSkip)
                arrResults[nEnum] = arrEnums[nEnum]->Skip(steps[i].nCount);
            else
                arrResults[nEnum] = arrEnums[nEnum]->Reset();
            for (LPITEMIDLIST pItem : arrItems)
            {
                if (pItem != nullptr)
                {
                    EXPECT_EQ(1u, PidlGetCount(pItem));
                    ::CoTaskMemFree(pItem);
                }
            }
        }
        // A fetch that gets some but fewer items than asked answers S_OK
        // under Wine and S_FALSE on Windows (the fake's answer): there only
        // the counts are compared.
        EXPECT_EQ(arrFetched[0], arrFetched[1]) << "step " << i;
        // Of the steps above only the second is left out here: it asks for 2 and gets 1. Skips,
        // resets, full fetches and fetches that get nothing are compared by result too.
        if (steps[i].nStep != kNext || arrFetched[1] == 0 || arrFetched[1] == steps[i].nCount)
        {
            EXPECT_EQ(arrResults[0], arrResults[1]) << "step " << i;
        }
    }
    pFake->Release();
    // The one reference left is the object's own, from its construction.
    EXPECT_EQ(1, items.m_nRefs);
    pReal->Release();
    pSub->Release();
}

TEST_F(PidlTreeTest, AttributesAreTheShellsForTheLastRecord)
{
    const ULONG nMask = SFGAO_HIDDEN | SFGAO_READONLY | SFGAO_FOLDER | SFGAO_FILESYSTEM;
    struct Case
    {
        const char* pszRelative;
        ULONG nExpected;
    } cases[] = {
        {"Sub", SFGAO_FOLDER | SFGAO_FILESYSTEM},
        {"Sub\\plain.txt", SFGAO_FILESYSTEM},
        {"Sub\\hidden.txt", SFGAO_FILESYSTEM | SFGAO_HIDDEN},
        {"Sub\\readonly.txt", SFGAO_FILESYSTEM | SFGAO_READONLY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszRelative);
        CExtPIDL item(m_tree.Path(c.pszRelative).c_str(), nullptr);
        ASSERT_NE(nullptr, item.GetPtr());
        // The answer is masked again so that a bit outside the asked ones cannot fail the
        // comparison.
        EXPECT_EQ(c.nExpected, item.GetAttributesOf(nMask) & nMask);
        EXPECT_TRUE(item.HasAllAttributes(c.nExpected));
        // False for every case, the plain folder Sub included, so being a folder on disk is not
        // enough for this test to hold.
        EXPECT_FALSE(item.IsBrowsableFileFolder());
        EXPECT_TRUE(item.CanBeWatched());
    }
    // No list or no attributes asked for both answer 0.
    EXPECT_EQ(0u, CExtPIDL().GetAttributesOf(nMask));
    EXPECT_EQ(0u, CExtPIDL(m_tree.Path("Sub").c_str(), nullptr).GetAttributesOf(0));
}

// Only the text is judged, so the paths need not exist. The colon matters: "b:" is refused as a
// drive, while "AB" begins with a drive letter but passes. Null and the empty path are refused as
// well.
TEST(PidlWatchablePath, FloppyNetworkAndEmptyPathsAreNotWatched)
{
    struct Case
    {
        const char* pszPath;
        bool bWatched;
    } cases[] = {
        {"A:\\", false},
        {"a:\\x", false},
        {"b:", false},
        {"B:\\dir", false},
        {"\\\\srv\\s", false},
        {"", false},
        {nullptr, false},
        {"C:\\", true},
        {"c:\\temp\\a", true},
        {"AB", true},
        {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bWatched, CExtPIDL::CanPathBeWatched(c.pszPath)) << (c.pszPath ? c.pszPath : "(null)");
    // A shell namespace item has no file-system path: never watched.
    CExtShellLock lock;
    CExtPIDL drives;
    ASSERT_TRUE(drives.SetSpecialFolder(nullptr, CSIDL_DRIVES));
    EXPECT_FALSE(drives.CanBeWatched());
    EXPECT_FALSE(CExtPIDL().CanBeWatched());
}

// ---- archive form ---------------------------------------------------------------

std::vector<BYTE> StoreToBytes(CExtPIDL& pidl)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(pidl.Serialize(ar));
        // The archive buffers what it writes. Closing it hands the bytes on to the file, so the
        // length read below is complete.
        ar.Close();
    }
    const UINT nLength = UINT(file.GetLength());
    std::vector<BYTE> bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// Returns false both for a load that reports failure and for one that throws; only pbThrew tells
// them apart. Without that pointer an exception looks like a plain failure.
bool LoadFromBytes(CExtPIDL& pidl, const std::vector<BYTE>& bytes, bool bThrow, bool* pbThrew = nullptr)
{
    CMemFile file;
    file.Write(bytes.data(), UINT(bytes.size()));
    // Writing left the file position at the end, where the archive would find nothing to read.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    if (pbThrew != nullptr)
        *pbThrew = false;
    try
    {
        return pidl.Serialize(ar, bThrow);
    }
    catch (CException* e)
    {
        // Framework exceptions are thrown as pointers, and whoever catches one has to release it
        // through Delete.
        e->Delete();
        if (pbThrew != nullptr)
            *pbThrew = true;
    }
    return false;
}

TEST_F(PidlTest, ANullListIsOneZeroByteAndAListRoundTrips)
{
    CExtPIDL none;
    EXPECT_EQ(std::vector<BYTE>{0}, StoreToBytes(none));
    // The object holds a list before the load, so the null afterwards shows that reading the zero
    // byte drops the old contents.
    CExtPIDL loaded(AsList(MakeList({4})));
    EXPECT_TRUE(LoadFromBytes(loaded, {0}, false));
    EXPECT_EQ(nullptr, loaded.GetPtr());

    const std::vector<BYTE> list = MakeList({3, 1});
    CExtPIDL pidl(AsList(list));
    const std::vector<BYTE> stored = StoreToBytes(pidl);
    // A byte 1, the size as four bytes with the lowest first, then the list with its terminator.
    // For {3, 1} the size is 10, so the whole is 01 0A 00 00 00 and ten more bytes. One byte holds
    // the size only because the list is shorter than 256.
    std::vector<BYTE> expected = {1, BYTE(list.size()), 0, 0, 0};
    expected.insert(expected.end(), list.begin(), list.end());
    EXPECT_EQ(expected, stored);
    CExtPIDL back;
    ASSERT_TRUE(LoadFromBytes(back, stored, false));
    ASSERT_EQ(list.size(), PidlGetSize(back));
    EXPECT_EQ(0, memcmp(list.data(), back.GetPtr(), list.size()));
}

TEST_F(PidlTest, DamagedArchivesAreErrorsWithEitherFlag)
{
    const std::vector<BYTE> list = MakeList({3});
    // Builds the stored form with any size in front of any bytes, so the two can disagree.
    auto withSize = [&](DWORD nSize, std::vector<BYTE> tail) {
        std::vector<BYTE> bytes = {1, BYTE(nSize), BYTE(nSize >> 8), BYTE(nSize >> 16), BYTE(nSize >> 24)};
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // The good list has 7 bytes. A size of 17 asks for ten that are not there, and a size of 5
    // takes in the record but cuts off its terminator. In the sixth case the record's count is 1,
    // less than the two bytes the count itself takes.
    const std::vector<std::vector<BYTE>> damaged = {
        withSize(0, {}),                         // size 0
        withSize(0, list),                       // size 0 with bytes after it
        withSize(DWORD(list.size() + 10), list), // more than is stored
        withSize(0xFFFFFFF0u, list),             // far more than is stored
        withSize(DWORD(list.size() - 2), list),  // records run past the size
        withSize(3, {1, 0, 0}),                  // a record shorter than its count
        {1, 5, 0},                               // the size itself cut short
    };
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        SCOPED_TRACE(i);
        for (bool bThrow : {false, true})
        {
            // Starts from a good list each time, so the null at the end shows that a failed load
            // clears the object and does not leave the earlier list in it.
            CExtPIDL pidl(AsList(list));
            bool bThrew = false;
            EXPECT_FALSE(LoadFromBytes(pidl, damaged[i], bThrow, &bThrew));
            // The flag changes only how the failure is reported: an exception when it is set, a
            // plain false when not.
            EXPECT_EQ(bThrow, bThrew);
            EXPECT_EQ(nullptr, pidl.GetPtr());
        }
    }
}

TEST_F(PidlTest, RegistryFormRoundTripsUnderTheProfileKeyAndNeverRaises)
{
    const char* const kRegKey = "LeilaoTests";
    const char* const kProduct = "toolkit_shell_tests";
    const CString strKey = BuildProfileRegistryKey("ShellItem", "pidl", kRegKey, kProduct);
    EXPECT_EQ(0, strKey.Find("Software\\LeilaoTests\\"));

    test_support::TempTree tree("reg");
    CExtPIDL pidl(tree.Root().c_str(), nullptr);
    ASSERT_NE(nullptr, pidl.GetPtr());
    // The last argument chooses the direction: true stores, false loads. Both calls need the same
    // three names to reach the same key.
    ASSERT_TRUE(pidl.RegSerialize("pidl", kRegKey, kProduct, true));
    CExtPIDL back;
    ASSERT_TRUE(back.RegSerialize("pidl", kRegKey, kProduct, false));
    EXPECT_TRUE(back.IsEqual(pidl));
    EXPECT_EQ(PidlGetSize(pidl), PidlGetSize(back));

    // A profile that was never stored: false, even with the throw flag.
    CExtPIDL missing;
    // The throw flag is passed as true here, yet a value that is simply absent has to come back as
    // false.
    EXPECT_FALSE(missing.RegSerialize("never stored", kRegKey, kProduct, false, HKEY_CURRENT_USER, true));
    // Deletes what the test stored, so that no later run finds it. The open below has to fail,
    // which also leaves no key handle to close.
    registry_test::RemoveScratchKey(CString("Software\\LeilaoTests\\") + kProduct);
    HKEY hKey = nullptr;
    EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey));
}

// ---- the array -----------------------------------------------------------------

TEST_F(PidlTest, ArrayCopiesSetsRemovesAndDropsDuplicateStorage)
{
    const std::vector<BYTE> a = MakeList({3});
    const std::vector<BYTE> b = MakeList({1, 1});
    CExtArrayOfPIDLs arr;
    // An index of -1 appends. Inserting at 0 then moves this element to 1, and an index equal to
    // the size is still valid, while 5 in an array of two is refused.
    EXPECT_TRUE(arr.InsertAt(-1, AsList(a)));
    EXPECT_TRUE(arr.InsertAt(0, AsList(b)));
    EXPECT_FALSE(arr.InsertAt(5, AsList(b)));
    EXPECT_TRUE(arr.InsertAt(2, nullptr));
    ASSERT_EQ(3, arr.GetSize());
    EXPECT_EQ(2u, PidlGetCount(arr.GetPidlAt(0)));
    EXPECT_NE(AsList(a), arr.GetPidlAt(1)); // a copy
    // A null slot inside the array and an index past its end both read as null, so only GetSize
    // tells them apart.
    EXPECT_EQ(nullptr, arr.GetAt(2));
    EXPECT_EQ(nullptr, arr.GetAt(3));
    EXPECT_EQ(nullptr, arr.GetPidlAt(-1));
    EXPECT_FALSE(arr.SetAt(3, AsList(a)));
    EXPECT_TRUE(arr.SetAt(2, AsList(a)));
    EXPECT_NE(nullptr, arr.GetAt(2));
    // Setting null empties the slot but keeps it, so the size stays 3 for the steps below.
    EXPECT_TRUE(arr.SetAt(2, nullptr));
    EXPECT_EQ(nullptr, arr.GetAt(2));

    // Two elements sharing one storage (as Attach can make them), a null
    // slot and an equal but separate copy: the later sharer and the null
    // slot go, and the shared list stays alive in the first.
    CExtPIDL* pSharer = new CExtPIDL;
    // Attach takes the pointer without copying, so elements 1 and 3 now hold the same storage.
    pSharer->Attach(arr.GetPidlAt(1));
    arr.Add(pSharer);
    EXPECT_TRUE(arr.InsertAt(-1, AsList(a)));
    ASSERT_EQ(5, arr.GetSize());
    // The five elements are b, a, null, the sharer and a separate copy of a. Positions 2 and 3 go,
    // which gives the result 2 and leaves b, a and the copy. Equal bytes alone do not make a
    // duplicate.
    EXPECT_EQ(2, arr.RemoveDuplicates());
    ASSERT_EQ(3, arr.GetSize());
    EXPECT_EQ(1u, PidlGetCount(arr.GetPidlAt(1)));
    EXPECT_EQ(0, memcmp(a.data(), arr.GetPidlAt(1), a.size()));
    EXPECT_EQ(0, memcmp(a.data(), arr.GetPidlAt(2), a.size()));

    // An index at the end removes nothing. A count that runs past the end is cut to what is there:
    // 10 asked from index 1 of three removes 2.
    EXPECT_EQ(0, arr.RemoveAt(3, 1));
    EXPECT_EQ(2, arr.RemoveAt(1, 10));
    EXPECT_EQ(1, arr.GetSize());
    arr.RemoveAll();
    EXPECT_EQ(0, arr.GetSize());
}

} // namespace

namespace {

TEST(PidlFloppyRoot, TheRootOfAOrBAnswersFromTheMaskAlone)
{
    CExtShellLock lock;
    test_support::TempTree tree("floppy");
    char szRoot[MAX_PATH];
    lstrcpynA(szRoot, tree.Root().c_str(), MAX_PATH);
    // The temporary folder stands in for the drive, so no real floppy is needed. Where the mapping
    // is refused there is nothing to undo, and the test can leave at once.
    if (!::DefineDosDeviceA(0, "A:", szRoot))
        GTEST_SKIP() << "drive A: cannot be mapped here";
    CExtPIDL upper("A:\\", nullptr), lower("a:\\", nullptr);
    // Kept in a variable because the mapping has to be removed before the test may skip, and a
    // skip returns from the function.
    const bool bParsed = upper.GetPtr() != nullptr && lower.GetPtr() != nullptr;
    if (bParsed)
    {
        // Only EXPECT checks are used in this loop: an ASSERT would return early and leave drive
        // A: mapped.
        for (CExtPIDL* p : {&upper, &lower})
        {
            EXPECT_GT(PidlGetCount(*p), 1u);
            EXPECT_EQ(ULONG(0x72000000), p->GetAttributesOf(0xFFFFFFFF));
            // Hidden is asked for as well but not returned, so the answer is limited to the asked
            // bits that the fixed set contains.
            EXPECT_EQ(ULONG(SFGAO_FOLDER), p->GetAttributesOf(SFGAO_FOLDER | SFGAO_HIDDEN));
            EXPECT_FALSE(p->CanBeWatched());
        }
    }
    ::DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, "A:", szRoot);
    if (!bParsed)
        GTEST_SKIP() << "the shell does not see a mapped drive A:";
}

TEST_F(PidlTest, DisplayNamesOfEachKindTheShellAnswersWith)
{
    // A record whose data holds a text, for the offset kind.
    std::vector<BYTE> bytes = {10, 0, 'x', 'o', 'f', 'f', 's', 0, 0, 0, 0, 0};
    // The count of 10 covers itself and eight data bytes, with the terminator after them. Offsets
    // are taken from the start of the list: 0 and 1 are the count, 2 is 'x', so offset 3 reads
    // "offs" up to its null.
    CExtPIDL pidl(AsList(bytes));
    test_support::FakeShellFolder folder;
    struct Case
    {
        int nKind;
        const wchar_t* pszW;
        const char* pszA;
        UINT nOffset;
        const char* pszExpected;
    } cases[] = {
        {STRRET_WSTR, L"wide \x00E9", "", 0, "wide \xE9"},
        // A name the code page lacks, with no path to give a short name: its
        // characters as their codes, a text no file name can be (a best fit
        // would read "Omega", another item's name).
        {STRRET_WSTR, L"\x03A9mega \xD83D\xDE00", "", 0, "<U+03A9>mega <U+1F600>"},
        {STRRET_CSTR, L"", "inline", 0, "inline"},
        {STRRET_OFFSET, L"", "", 3, "offs"},
        {7, L"", "", 0, ""},
        {-1, L"", "", 0, ""}, // the folder fails
    };
    // In the second name two UTF-16 units form one character: D83D gives 3D shifted left by ten
    // bits, F400, DE00 gives 200, and with 10000 added the code is 1F600. It is therefore written
    // as one code and not as two.
    for (const Case& c : cases)
    {
        folder.m_nDisplayKind = c.nKind;
        folder.m_strDisplayW = c.pszW;
        folder.m_strDisplayA = c.pszA;
        folder.m_nDisplayOffset = c.nOffset;
        // A kind the function does not know and a folder that fails both end in an empty text.
        EXPECT_STREQ(c.pszExpected, pidl.GetDisplayName(&folder, SHGDN_NORMAL)) << c.nKind;
    }
    EXPECT_STREQ("", CExtPIDL().GetDisplayName(&folder));
}

TEST_F(PidlTest, SpecialFoldersAreTheShellsOwnAndAMissingOneIsAbsent)
{
    const int folders[] = {CSIDL_DESKTOP,  CSIDL_DRIVES,   CSIDL_NETWORK,    CSIDL_BITBUCKET,
                           CSIDL_CONTROLS, CSIDL_PERSONAL, CSIDL_CONNECTIONS};
    for (int nFolder : folders)
    {
        SCOPED_TRACE(nFolder);
        LPITEMIDLIST pidlShell = nullptr;
        const HRESULT hr = ::SHGetSpecialFolderLocation(nullptr, nFolder, &pidlShell);
        CExtPIDL pidl;
        // Success is expected exactly when the shell itself returns a list, so the test also holds
        // on a system that lacks one of these folders.
        EXPECT_EQ(SUCCEEDED(hr) && pidlShell != nullptr, pidl.SetSpecialFolder(nullptr, nFolder));
        if (pidlShell == nullptr)
        {
            EXPECT_EQ(nullptr, pidl.GetPtr());
            // Nothing was allocated in this case, so going on to the next folder skips the
            // comparison and the free alike.
            continue;
        }
        EXPECT_TRUE(pidl.IsEqual(pidlShell));
        STRRET strret = {};
        ASSERT_EQ(S_OK, CExtShellBase::GetDesktopFolder()->GetDisplayNameOf(pidlShell, SHGDN_NORMAL, &strret));
        char szName[MAX_PATH] = {};
        StrRetToBufA(&strret, pidlShell, szName, MAX_PATH);
        // Called without arguments, the name is the one the desktop folder gives for SHGDN_NORMAL.
        EXPECT_STREQ(szName, pidl.GetDisplayName());
        ::CoTaskMemFree(pidlShell);
    }
}

} // namespace
