// Key tips of commands: the character operations at their index edges,
// prefix matching, comparing, copying and the archive (also against data
// that claims more characters than it holds).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Each call builds a new tip, so a case that changes its tip cannot affect the next. The text goes
// in through AssignText, which leaves the flags as the default constructor set them.
CExtCustomizeCmdKeyTip KeyTipOf(const char* text)
{
    CExtCustomizeCmdKeyTip tip;
    tip.AssignText(text);
    return tip;
}

// The std::string result makes EXPECT_EQ compare characters, not pointers. nStart goes straight to
// GetText, so the tests can also pass a start beyond the text.
std::string KeyTipText(const CExtCustomizeCmdKeyTip& tip, int nStart = 0)
{
    return std::string(tip.GetText(nStart));
}

TEST(KeyTip, InsertRemoveAndIndexEdges)
{
    struct InsertCase
    {
        int index;
        const char* expected;
    };
    // Index 0 or 2 inserts before that character of "ABC". The indexes -1, 3 (the length) and 8
    // are outside the text and append instead, giving "ABCx".
    const InsertCase inserts[] = {{-1, "ABCx"}, {3, "ABCx"}, {8, "ABCx"}, {0, "xABC"}, {2, "ABxC"}};
    for (const InsertCase& c : inserts)
    {
        CExtCustomizeCmdKeyTip tip = KeyTipOf("ABC");
        tip.InsertChar(c.index, 'x');
        EXPECT_EQ(c.expected, KeyTipText(tip)) << "InsertChar at " << c.index;
    }

    struct RemoveCase
    {
        int start;
        int count;
        int removed;
        const char* left;
    };
    // The count is clipped to what follows the start: {1, 100} removes the two characters "BC" and
    // returns 2. A start of -1 or 3, or a count of zero or less, removes nothing and returns 0.
    const RemoveCase removes[] = {{1, 100, 2, "A"},  {3, 1, 0, "ABC"}, {-1, 1, 0, "ABC"}, {0, 0, 0, "ABC"},
                                  {1, -2, 0, "ABC"}, {0, 1, 1, "BC"},  {1, 1, 1, "AC"}};
    for (const RemoveCase& c : removes)
    {
        CExtCustomizeCmdKeyTip tip = KeyTipOf("ABC");
        EXPECT_EQ(c.removed, tip.RemoveChars(c.start, c.count)) << "RemoveChars(" << c.start << ", " << c.count << ")";
        EXPECT_EQ(c.left, KeyTipText(tip));
    }

    CExtCustomizeCmdKeyTip tip = KeyTipOf("ABC");
    EXPECT_EQ(DWORD('A'), tip.GetCharAt(0));
    EXPECT_EQ(0u, tip.GetCharAt(-1));
    EXPECT_EQ(0u, tip.GetCharAt(3));
    // Writes at 3 and -1 are outside "ABC" and must be dropped without growing the text, so just
    // the write at index 1 shows in "AZC".
    tip.SetCharAt(3, 'Z');
    tip.SetCharAt(-1, 'Z');
    tip.SetCharAt(1, 'Z');
    EXPECT_EQ("AZC", KeyTipText(tip));
    EXPECT_EQ("ZC", KeyTipText(tip, 1));
    EXPECT_EQ("", KeyTipText(tip, 7));
    tip.ModifyFlags(0x5);
    EXPECT_EQ(3, tip.RemoveAllChars());
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ(0x5u, tip.GetFlags()) << "emptying keeps the flags";
    tip.AssignText(nullptr);
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ("Q", KeyTipText(CExtCustomizeCmdKeyTip('Q')));
}

TEST(KeyTip, MatchPrefix)
{
    struct Case
    {
        const char* tip;
        const char* other;
        int n;
        bool expected;
    };
    // With n -1 the whole other tip must begin the tip, so an empty one matches. With a positive n
    // the first n characters are compared and both tips must have that many: "AB" against "A" with
    // n 2 fails, "A" against "AB" with n 1 holds.
    const Case cases[] = {
        {"AB", "A", -1, true},  {"AB", "AB", -1, true},  {"AB", "ABC", -1, false}, {"AB", "", -1, true},
        {"AB", "B", -1, false}, {"ABC", "ABX", 2, true}, {"ABC", "ABX", 3, false}, {"A", "AB", 1, true},
        {"AB", "A", 2, false},  {"", "", -1, true},      {"", "", 1, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, KeyTipOf(c.tip).MatchPrefix(KeyTipOf(c.other), c.n))
            << "\"" << c.tip << "\" against \"" << c.other << "\", n " << c.n;
    }
}

TEST(KeyTip, EqualityCopyAndClone)
{
    CExtCustomizeCmdKeyTip a = KeyTipOf("XY");
    CExtCustomizeCmdKeyTip b = KeyTipOf("XY");
    b.ModifyFlags(1);
    b.ModifyFlags2(2);
    EXPECT_TRUE(a.IsEqual(b)) << "the flags do not count";
    EXPECT_FALSE(a.IsEqual(KeyTipOf("X")));
    EXPECT_FALSE(a.IsEqual(KeyTipOf("YX")));

    CExtCustomizeCmdKeyTip copy(b);
    EXPECT_EQ(1u, copy.GetFlags());
    EXPECT_EQ(2u, copy.GetFlags2());
    // The caller owns what Clone returns, so a unique_ptr takes it at once and a failing ASSERT
    // does not leak it.
    std::unique_ptr<CExtCustomizeCmdKeyTip> clone(b.Clone());
    ASSERT_NE(nullptr, clone);
    EXPECT_TRUE(clone->IsEqual(b));
    EXPECT_EQ(1u, clone->GetFlags());
    EXPECT_EQ(2u, clone->GetFlags2());

    // The screen tip copies through the same body.
    CExtCustomizeCmdScreenTip screen;
    screen.SetCaptionMain("Lance");
    screen.ModifyFlags2(8);
    std::unique_ptr<CExtCustomizeCmdScreenTip> screenClone(screen.Clone());
    ASSERT_NE(nullptr, screenClone);
    EXPECT_TRUE(screenClone->IsEqual(screen));
}

std::vector<BYTE> StoreKeyTip(CExtCustomizeCmdKeyTip& tip)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        tip.Serialize(ar);
        // Closing flushes the archive's 4096-byte buffer into the file. The length and the bytes
        // read below would be incomplete without it.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Returns false when the archive throws, and leaves the tip for the caller to inspect. The bytes
// come by value because CMemFile needs a writable buffer.
bool LoadKeyTip(CExtCustomizeCmdKeyTip& tip, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    bool bLoaded = false;
    try
    {
        CArchive ar(&file, CArchive::load, 4096);
        tip.Serialize(ar);
        ar.Close();
        bLoaded = true;
    }
    catch (CArchiveException* pException)
    {
        // MFC throws its exceptions as pointers, and the handler that ends one must release it
        // with Delete.
        pException->Delete();
    }
    // The vector owns the memory, so the file lets go of it before both are destroyed.
    file.Detach();
    return bLoaded;
}

TEST(KeyTip, ArchiveKeepsOrderAndFlags)
{
    CExtCustomizeCmdKeyTip tip = KeyTipOf("QW");
    tip.ModifyFlags(0x11);
    tip.ModifyFlags2(0x22);
    // Two little-endian 4-byte flag words, a 2-byte count, then 4 bytes for each character in text
    // order: 4 + 4 + 2 + 2 * 4 = 18 bytes.
    const std::vector<BYTE> expected = {0x11, 0, 0, 0, 0x22, 0, 0, 0, 2, 0, 'Q', 0, 0, 0, 'W', 0, 0, 0};
    EXPECT_EQ(expected, StoreKeyTip(tip));
    CExtCustomizeCmdKeyTip loaded;
    ASSERT_TRUE(LoadKeyTip(loaded, expected));
    EXPECT_EQ("QW", KeyTipText(loaded));
    EXPECT_EQ(0x11u, loaded.GetFlags());
    EXPECT_EQ(0x22u, loaded.GetFlags2());

    // A count far beyond the data ends at the archive's end and leaves the
    // tip as it was.
    const std::vector<BYTE> lying = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'A', 0, 0, 0};
    // The count word 0xFFFF announces a 4-byte count, here 0x7FFFFFFF, while a single character
    // follows. Loading must therefore fail, and "QW" from the load above must survive.
    EXPECT_FALSE(LoadKeyTip(loaded, lying));
    EXPECT_EQ("QW", KeyTipText(loaded));
}

} // namespace
