// The customization site's key maps: the packed key form, assigning and
// removing keys of a menu context (a key moves from the command that held
// it; the last key's removal drops the command), resetting to the table
// last loaded, and the archives byte for byte, with refused directions and
// counts larger than the archive.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

#include <functional>
#include <vector>

namespace customize_key_map_test {

using KeyInfo = CExtCustomizeSite::CCmdKeyInfo;
using KeySet = CExtCustomizeSite::CCmdKeySet;
using Context = CExtCustomizeSite::CustomizeMenuContext;

std::vector<BYTE> Store(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const ULONGLONG nLength = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(nLength));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs fn over a loading archive of the bytes; true when it threw the
// archive exception.
bool LoadThrows(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try
    {
        fn(ar);
    }
    catch (CArchiveException* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

std::vector<BYTE> Dwords(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> bytes;
    for (DWORD dw : values)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(dw >> (8 * i)));
    }
    return bytes;
}

HACCEL MakeTable(std::initializer_list<ACCEL> accels)
{
    std::vector<ACCEL> arr(accels);
    return ::CreateAcceleratorTable(arr.data(), static_cast<int>(arr.size()));
}

std::vector<DWORD> KeysOf(const Context& context, UINT nCmdID)
{
    KeySet set;
    std::vector<DWORD> keys;
    if (context.KeyGetSet(nCmdID, set))
    {
        for (INT_PTR i = 0; i < set.GetSize(); ++i)
            keys.push_back(set[i].GetPacked());
    }
    return keys;
}

TEST(CustomizeKeyMapTest, PackedFormFollowsTheAccelBits)
{
    struct Case
    {
        ACCEL accel;
        DWORD dwPacked;
    };
    const Case cases[] = {
        {{FVIRTKEY | FCONTROL | FSHIFT, VK_F2, 1}, 0xD0071},
        {{FVIRTKEY | FALT, 'X', 1}, 0x110058},
        {{0, 'a', 1}, 0x61},
        {{FVIRTKEY, VK_DELETE, 1}, 0x1002E},
    };
    for (const Case& c : cases)
    {
        const KeyInfo key(c.accel);
        EXPECT_EQ(c.dwPacked, key.GetPacked()) << c.accel.key;
        EXPECT_EQ(key, KeyInfo::FromPacked(c.dwPacked));
        const ACCEL back = key.GetAccel(77);
        EXPECT_EQ(c.accel.fVirt, back.fVirt);
        EXPECT_EQ(c.accel.key, back.key);
        EXPECT_EQ(77, back.cmd);
    }
}

TEST(CustomizeKeyMapTest, AssigningMovesTheKeyAndRemovingTheLastDropsTheCommand)
{
    Context context(nullptr, "Principal");
    const KeyInfo ctrlN(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'N');
    const KeyInfo ctrlO(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'O');
    const KeyInfo f5(KeyInfo::FLAG_VIRTKEY, VK_F5);
    ASSERT_TRUE(context.SetAccelTable(
        MakeTable({{FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY | FCONTROL, 'O', 101}, {FVIRTKEY, VK_F5, 101}})));
    EXPECT_EQ((std::vector<DWORD>{ctrlO.GetPacked(), f5.GetPacked()}), KeysOf(context, 101));

    // Ctrl+O moves from 101 to the front of 100's keys.
    context.KeyAssign(100, ctrlO, 0);
    EXPECT_EQ((std::vector<DWORD>{ctrlO.GetPacked(), ctrlN.GetPacked()}), KeysOf(context, 100));
    EXPECT_EQ((std::vector<DWORD>{f5.GetPacked()}), KeysOf(context, 101));
    EXPECT_EQ(100u, context.KeyGetCommand(ctrlO));
    EXPECT_FALSE(context.IsAccelTableValid());

    // Assigning a key the command has changes nothing, at any index.
    context.EnsureAccelTable();
    context.KeyAssign(100, ctrlN, 0);
    EXPECT_EQ((std::vector<DWORD>{ctrlO.GetPacked(), ctrlN.GetPacked()}), KeysOf(context, 100));
    EXPECT_TRUE(context.IsAccelTableValid());

    // The last key's removal drops the command's entry.
    EXPECT_EQ(101u, context.KeyRemove(f5));
    KeySet set;
    EXPECT_FALSE(context.KeyGetSet(101, set));
    EXPECT_EQ(0u, context.KeyRemove(f5));

    // The rebuilt table holds the current assignments.
    HACCEL hAccel = context.GetAccelTable(false);
    ASSERT_NE(nullptr, hAccel);
    EXPECT_EQ(2, ::CopyAcceleratorTable(hAccel, nullptr, 0));
    HACCEL hCopy = context.GetAccelTable(true);
    ASSERT_NE(nullptr, hCopy);
    EXPECT_NE(hAccel, hCopy);
    ::DestroyAcceleratorTable(hCopy);
}

TEST(CustomizeKeyMapTest, ResetReturnsToTheLoadedTableNotToAnArchive)
{
    Context context(nullptr, "Principal");
    const KeyInfo ctrlN(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'N');
    const KeyInfo f9(KeyInfo::FLAG_VIRTKEY, VK_F9);
    ASSERT_TRUE(context.SetAccelTable(MakeTable({{FVIRTKEY | FCONTROL, 'N', 100}}), true));
    context.KeyAssign(200, f9);
    const std::vector<BYTE> archive = Store([&](CArchive& ar) { context.SerializeKeyMap(ar); });
    context.KeyRemove(f9);
    context.KeyRemove(ctrlN);
    EXPECT_FALSE(LoadThrows(archive, [&](CArchive& ar) { context.SerializeKeyMap(ar); }));
    EXPECT_EQ(200u, context.KeyGetCommand(f9));
    EXPECT_EQ(100u, context.KeyGetCommand(ctrlN));

    context.KeyResetAll();
    EXPECT_EQ(0u, context.KeyGetCommand(f9));
    EXPECT_EQ(100u, context.KeyGetCommand(ctrlN));
    EXPECT_EQ((std::vector<DWORD>{ctrlN.GetPacked()}), KeysOf(context, 100));
}

TEST(CustomizeKeyMapTest, ArchivesByteForByte)
{
    CExtCustomizeSite::CMapKey2Cmd keys;
    keys.SetAt(0xD0071, 100);
    keys.SetAt(0x10074, 0xE123);
    EXPECT_EQ(Dwords({2, 0xD0071, 100, 0x10074, 0xE123}), Store([&](CArchive& ar) { keys.Serialize(ar); }));

    CExtCustomizeSite::CMapCmd2KeySet commands;
    keys.BuildCmd2KeySet(commands);
    commands.InsertKeyForCommand(100, KeyInfo::FromPacked(0x110058));
    EXPECT_EQ(Dwords({2, 100, 2, 0xD0071, 0x110058, 0xE123, 1, 0x10074}),
              Store([&](CArchive& ar) { commands.Serialize(ar); }));

    // Reading gives the same maps back.
    CExtCustomizeSite::CMapKey2Cmd keysRead;
    EXPECT_FALSE(LoadThrows(Dwords({2, 0xD0071, 100, 0x10074, 0xE123}), [&](CArchive& ar) { keysRead.Serialize(ar); }));
    EXPECT_TRUE(keysRead == keys);
    CExtCustomizeSite::CMapCmd2KeySet commandsRead;
    EXPECT_FALSE(LoadThrows(Dwords({2, 100, 2, 0xD0071, 0x110058, 0xE123, 1, 0x10074}),
                            [&](CArchive& ar) { commandsRead.Serialize(ar); }));
    ASSERT_NE(nullptr, commandsRead.Lookup(100));
    EXPECT_EQ(2, commandsRead.Lookup(100)->GetSize());
    EXPECT_EQ(0x110058u, commandsRead.Lookup(100)->GetAt(1).GetPacked());
}

// 131,072 keys bound to one command (as only a damaged or hostile stored
// state carries) build its set in the map's order, each key once: packed
// keys differing in bits a key does not keep are one key. Building used to
// search the command's set for every key (quadratic; the benchmark
// toolkit_key_map_load_bench measures it).
TEST(CustomizeKeyMapTest, ManyKeysOfOneCommandBuildItsSetInOrderOnce)
{
    CExtCustomizeSite::CMapKey2Cmd keys;
    constexpr DWORD kKeys = 0x20000;
    for (DWORD i = 0; i < kKeys; ++i)
        keys.SetAt(KeyInfo::PACKED_VIRTKEY | (i >= 0x10000 ? DWORD(KeyInfo::PACKED_CTRL) : DWORD(0)) | (i & 0xFFFF), 7);
    keys.SetAt(KeyInfo::PACKED_VIRTKEY | 0x20000 | 'A', 7); // 'A' again, with a bit no key keeps
    keys.SetAt(KeyInfo::PACKED_VIRTKEY | 0x20000 | 'A', 7);
    keys.SetAt(KeyInfo::PACKED_ALT | 'B', 8);
    ASSERT_EQ(int(kKeys) + 2, keys.GetCount());
    CExtCustomizeSite::CMapCmd2KeySet commands;
    keys.BuildCmd2KeySet(commands);
    ASSERT_EQ(2, commands.GetCount());
    const KeySet* pSet = commands.Lookup(7);
    ASSERT_NE(nullptr, pSet);
    ASSERT_EQ(INT_PTR(kKeys), pSet->GetSize());
    for (DWORD i = 0; i < kKeys; i += 4099)
        EXPECT_EQ(KeyInfo::PACKED_VIRTKEY | (i >= 0x10000 ? DWORD(KeyInfo::PACKED_CTRL) : DWORD(0)) | (i & 0xFFFF),
                  pSet->GetAt(INT_PTR(i)).GetPacked());
    ASSERT_NE(nullptr, commands.Lookup(8));
    EXPECT_EQ(KeyInfo::PACKED_ALT | 'B', commands.Lookup(8)->GetAt(0).GetPacked());
}

// Counts larger than the archive and short archives are refused before
// anything changes.
TEST(CustomizeKeyMapTest, BadArchivesChangeNothing)
{
    CExtCustomizeSite::CMapKey2Cmd keys;
    keys.SetAt(0x41, 7);
    const CExtCustomizeSite::CMapKey2Cmd before = keys;
    const std::vector<BYTE> cases[] = {
        Dwords({0xFFFFFFFF, 1, 2}),    // a count far beyond the bytes left
        Dwords({2, 0x42, 8, 0x43}),    // the last entry cut short
        std::vector<BYTE>{0x01, 0x00}, // not even a count
    };
    for (const std::vector<BYTE>& bytes : cases)
    {
        EXPECT_TRUE(LoadThrows(bytes, [&](CArchive& ar) { keys.Serialize(ar); }));
        EXPECT_TRUE(keys == before);
    }
    CExtCustomizeSite::CMapCmd2KeySet commands;
    commands.InsertKeyForCommand(5, KeyInfo::FromPacked(0x41));
    EXPECT_TRUE(LoadThrows(Dwords({1, 5, 0x7FFFFFFF, 0x41}), [&](CArchive& ar) { commands.Serialize(ar); }));
    ASSERT_NE(nullptr, commands.Lookup(5));
    EXPECT_EQ(1, commands.Lookup(5)->GetSize());
}

// The maps find their entries through an index beside the stored order:
// after removals in the middle, every lookup, replacement in place and new
// key still lands where the order says, and the stored bytes follow it.
TEST(CustomizeKeyMapTest, LookupsFollowRemovalsAndKeepTheStoredOrder)
{
    CExtCustomizeSite::CMapKey2Cmd keys;
    for (DWORD i = 0; i < 6; ++i)
        keys.SetAt(0x10041 + i, 100 + i);
    EXPECT_TRUE(keys.RemoveKey(0x10042));
    EXPECT_FALSE(keys.RemoveKey(0x10042));
    EXPECT_TRUE(keys.RemoveKey(0x10044));
    keys.SetAt(0x10045, 205); // replaced in place
    keys.SetAt(0x10042, 302); // new: at the end
    const struct
    {
        DWORD dwKey;
        UINT nCmd; // 0: absent
    } lookups[] = {{0x10041, 100}, {0x10042, 302}, {0x10043, 102}, {0x10044, 0}, {0x10045, 205}, {0x10046, 105}};
    for (const auto& c : lookups)
    {
        UINT nCmd = 0;
        EXPECT_EQ(c.nCmd != 0, keys.Lookup(c.dwKey, nCmd)) << std::hex << c.dwKey;
        EXPECT_EQ(c.nCmd, nCmd) << std::hex << c.dwKey;
    }
    EXPECT_EQ(Dwords({5, 0x10041, 100, 0x10043, 102, 0x10045, 205, 0x10046, 105, 0x10042, 302}),
              Store([&](CArchive& ar) { keys.Serialize(ar); }));

    CExtCustomizeSite::CMapCmd2KeySet commands;
    for (UINT nCmd : {7u, 8u, 9u})
        commands.InsertKeyForCommand(nCmd, KeyInfo::FromPacked(0x10030 + nCmd));
    commands.RemoveKeyFromCommand(8, KeyInfo::FromPacked(0x10038)); // its set empties: the entry goes
    EXPECT_EQ(nullptr, commands.Lookup(8));
    ASSERT_NE(nullptr, commands.Lookup(9));
    commands.InsertKeyForCommand(9, KeyInfo::FromPacked(0x10050));
    commands.InsertKeyForCommand(8, KeyInfo::FromPacked(0x10051));
    EXPECT_EQ(2, commands.Lookup(9)->GetSize());
    EXPECT_EQ(Dwords({3, 7, 1, 0x10037, 9, 2, 0x10039, 0x10050, 8, 1, 0x10051}),
              Store([&](CArchive& ar) { commands.Serialize(ar); }));
}

} // namespace customize_key_map_test
