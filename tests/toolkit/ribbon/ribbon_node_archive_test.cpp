// The ribbon node archive: one node byte for byte, a round trip of every
// kind, the file node's key tips, the selected page, short galleries and
// archives that lie about their contents.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include <memory>
#include <vector>

namespace ribbon_node_archive_test {

using ribbon_test::ByteWriter;
using ribbon_test::Bytes;
using ribbon_test::LoadInto;
using ribbon_test::LoadObject;
using ribbon_test::Store;
using Rules = std::vector<DWORD>;

Bytes EmptyIconBytes()
{
    CExtCmdIcon icon;
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        icon.Serialize(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// A ribbon node that counts its live instances.
class CCountedRibbonNode : public CExtRibbonNode
{
    DECLARE_SERIAL(CCountedRibbonNode)
public:
    static int s_nLive;
    CCountedRibbonNode() { ++s_nLive; }
    ~CCountedRibbonNode() override { --s_nLive; }
};
int CCountedRibbonNode::s_nLive = 0;
IMPLEMENT_SERIAL(CCountedRibbonNode, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

// The command-tree part of a childless node: ids 100, flags 0x00C00000,
// texts "A", "B", "C", metrics 100, -2, 250.
ByteWriter CommandRecord(DWORD childCount = 0)
{
    ByteWriter w;
    w.Dword(100).Dword(100).Dword(0x00C00000);
    w.Text("A").Text("B").Text("C").Text("").Text("");
    w.Dword(0).Dword(100).Dword(0xFFFFFFFE).Dword(250);
    w.Text("");
    w.Dword(childCount);
    return w;
}

// The ribbon fields after the command-tree record, with the rule count
// given and that many rules, and the level and collapse level given.
ByteWriter& RibbonFields(ByteWriter& w, DWORD ruleCount, const Bytes& icon, DWORD level = 30, DWORD collapse = 30)
{
    w.Dword(0).Dword(2).Dword(2).Dword(level).Dword(collapse).Dword(0x00100000).Dword(ruleCount);
    for (DWORD i = 0; i < ruleCount && i < 64; ++i)
        w.Dword(0x1E);
    w.Append(icon).Append(icon);
    return w;
}

TEST(RibbonNodeArchive, APlainNodeByteForByte)
{
    CExtRibbonNode node(100, 0, nullptr, 0, "A", "B", "C");
    const Bytes icon = EmptyIconBytes();
    ByteWriter expected = CommandRecord().Append(icon);
    expected.Dword(0).Dword(2).Dword(2);                   // minimum, current, maximum size
    expected.Dword(30).Dword(30);                          // level, collapse level
    expected.Dword(0x00100000);                            // style word
    expected.Dword(3).Dword(0x5D).Dword(0x3C).Dword(0x1B); // the rules
    expected.Append(icon).Append(icon);                    // large and small icon
    EXPECT_EQ(expected.bytes, Store(node));

    // And back: the same bytes load into the same node.
    CExtRibbonNode loaded;
    loaded.SetSizeRules(Rules{});
    ASSERT_TRUE(LoadInto(loaded, expected.bytes));
    EXPECT_EQ(100u, loaded.GetCmdID(false));
    EXPECT_EQ((Rules{0x5D, 0x3C, 0x1B}), loaded.GetSizeRules());
    EXPECT_EQ(expected.bytes, Store(loaded));
}

TEST(RibbonNodeArchive, EveryKindRoundTrips)
{
    CExtCmdIcon small;
    small.CreateEmptyGlyph(g_PaintManager.GetPM(), RGB(0, 128, 0), 16, 16);
    CRuntimeClass* classes[] = {
        RUNTIME_CLASS(CExtRibbonNode),
        RUNTIME_CLASS(CExtRibbonNodeTabPageCollection),
        RUNTIME_CLASS(CExtRibbonNodeTabPage),
        RUNTIME_CLASS(CExtRibbonNodeGroup),
        RUNTIME_CLASS(CExtRibbonNodeToolGroup),
        RUNTIME_CLASS(CExtRibbonNodeToolButton),
        RUNTIME_CLASS(CExtRibbonNodeLabel),
        RUNTIME_CLASS(CExtRibbonNodeDialogLauncher),
        RUNTIME_CLASS(CExtRibbonNodeContractExpand),
        RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection),
        RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection),
        RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons),
        RUNTIME_CLASS(CExtRibbonNodeGallery),
        RUNTIME_CLASS(CExtRibbonNodeFile),
    };
    for (CRuntimeClass* pClass : classes)
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        std::unique_ptr<CExtRibbonNode> node(static_cast<CExtRibbonNode*>(pClass->CreateObject()));
        node->SetCmdID(1234);
        node->SetTextInToolbar("Lance");
        node->SetSize(1, -1);
        node->SetSize(1, 1);
        node->SetCollapseLevel(12);
        node->SetRibbonStyle(0xABCD0001);
        node->SetSizeRules(Rules{0x3C | 0x8000, 0x1B});
        node->SetLevel(28);
        node->SetSize(1, 0); // as loading leaves it: the maximum size
        node->GetSmallIcon().AssignFrom(small);
        // Two children, the second selected in a collection.
        node->InsertNode(nullptr, new CExtRibbonNodeToolButton(7, node.get()));
        node->InsertNode(nullptr, new CExtRibbonNodeGroup(8, node.get(), 0, "G"));
        if (auto* pTabs = dynamic_cast<CExtRibbonNodeTabPageCollection*>(node.get()))
            pTabs->SetSelectedPage(1);
        if (auto* pGallery = dynamic_cast<CExtRibbonNodeGallery*>(node.get()))
            pGallery->SetSizePair(1, CSize(-7, 70000));
        if (auto* pFile = dynamic_cast<CExtRibbonNodeFile*>(node.get()))
            pFile->GetFileKeyTip(false).AssignText("FX");

        const Bytes bytes = Store(*node, true);
        std::unique_ptr<CObject> pRead(LoadObject(bytes, RUNTIME_CLASS(CExtRibbonNode)));
        ASSERT_NE(nullptr, pRead);
        ASSERT_EQ(pClass, pRead->GetRuntimeClass());
        auto* pLoaded = static_cast<CExtRibbonNode*>(pRead.get());
        EXPECT_EQ(1234u, pLoaded->GetCmdID(false));
        EXPECT_EQ("Lance", pLoaded->GetTextInToolbar(nullptr, true));
        EXPECT_EQ(node->GetSize(-1), pLoaded->GetSize(-1));
        EXPECT_EQ(node->GetSize(1), pLoaded->GetSize(1));
        EXPECT_EQ(node->GetLevel(), pLoaded->GetLevel());
        EXPECT_EQ(12, pLoaded->GetCollapseLevel());
        EXPECT_EQ(0xABCD0001u, pLoaded->GetRibbonStyle());
        EXPECT_EQ((Rules{0x3C | 0x8000, 0x1B}), pLoaded->GetSizeRules());
        EXPECT_EQ(CSize(16, 16), pLoaded->GetSmallIcon().GetSize());
        EXPECT_TRUE(pLoaded->GetLargeIcon().IsEmpty());
        ASSERT_EQ(2, pLoaded->GetNodeCount());
        EXPECT_TRUE(pLoaded->ElementAt(0)->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeToolButton)));
        EXPECT_TRUE(pLoaded->ElementAt(1)->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeGroup)));
        if (auto* pTabs = dynamic_cast<CExtRibbonNodeTabPageCollection*>(pLoaded))
        {
            EXPECT_EQ(1, pTabs->GetSelectedPage());
        }
        if (auto* pGallery = dynamic_cast<CExtRibbonNodeGallery*>(pLoaded))
        {
            EXPECT_EQ(CSize(-7, 70000), pGallery->GetSizePair(1));
        }
        if (auto* pFile = dynamic_cast<CExtRibbonNodeFile*>(pLoaded))
        {
            EXPECT_EQ("FX", pFile->GetFileKeyTip(false).GetText());
        }
        // Stored again, the loaded node gives the same bytes.
        EXPECT_EQ(bytes, Store(*pLoaded, true));
    }
}

TEST(RibbonNodeArchive, AClonedNodeKeepsItsKindAndFields)
{
    CExtRibbonNodeGallery gallery(42, nullptr, 0, "Estilos");
    gallery.SetSizePair(2, CSize(11, 12));
    gallery.SetCollapseLevel(5);
    gallery.InsertNode(nullptr, new CExtRibbonNode(43, 43, &gallery));
    std::unique_ptr<CExtCustomizeCmdTreeNode> clone(gallery.CloneThroughArchive());
    ASSERT_NE(nullptr, clone);
    auto* pClone = dynamic_cast<CExtRibbonNodeGallery*>(clone.get());
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(RUNTIME_CLASS(CExtRibbonNodeGallery), pClone->GetRuntimeClass());
    EXPECT_EQ(42u, pClone->GetCmdID(false));
    EXPECT_EQ(CSize(11, 12), pClone->GetSizePair(2));
    EXPECT_EQ(5, pClone->GetCollapseLevel());
    EXPECT_EQ(1, pClone->GetNodeCount());
}

TEST(RibbonNodeArchive, LoadingSetsTheLevelThroughAnEmptyTable)
{
    // Current size 0 is stored, but with the table still empty the level
    // gives the maximum size: loading ends at current = maximum.
    CExtRibbonNode node(5);
    node.SetLevel(27);
    ASSERT_EQ(0, node.GetSize(0));
    CExtRibbonNode loaded;
    ASSERT_TRUE(LoadInto(loaded, Store(node)));
    EXPECT_EQ(27, loaded.GetLevel());
    EXPECT_EQ(2, loaded.GetSize(0));
    // The page's next level sets the size from the rules again.
    loaded.SetLevel(28);
    EXPECT_EQ(1, loaded.GetSize(0));
}

TEST(RibbonNodeArchive, TheFileNodeStoresItsKeyTipsBehindBit4)
{
    CExtRibbonNodeFile file;
    file.GetFileKeyTip(true).AssignText("F");
    file.GetFileKeyTip(false).AssignText("Q");
    const Bytes stored = Store(file);
    // The store set bit 0x4 of the second flag word, so the flag word
    // announces it: 0x20000000 in the flags, then 0x4.
    ASSERT_GE(stored.size(), 16u);
    EXPECT_EQ(0x20u, stored[11] & 0x20u);
    EXPECT_EQ(0x04u, stored[12]);
    CExtCustomizeCmdKeyTip tipF;
    tipF.AssignText("F");
    CExtCustomizeCmdKeyTip tipQ;
    tipQ.AssignText("Q");
    ByteWriter tail;
    tail.Append(Store(tipF)).Append(Store(tipQ));
    ASSERT_GE(stored.size(), tail.bytes.size());
    EXPECT_TRUE(std::equal(tail.bytes.begin(), tail.bytes.end(), stored.end() - tail.bytes.size()));

    // A file node whose record has the bit clear holds no key-tip records:
    // its archive ends after the size pairs.
    CExtRibbonNodeGallery plainGallery;
    ByteWriter w;
    w.Append(Store(plainGallery));
    CExtRibbonNodeFile loaded;
    loaded.GetFileKeyTip(true).AssignText("Z");
    int nCause = 0;
    ASSERT_TRUE(LoadInto(loaded, w.bytes, &nCause)) << nCause;
    EXPECT_EQ("Z", loaded.GetFileKeyTip(true).GetText());
    EXPECT_EQ(0u, loaded.GetFlagsEx() & CExtRibbonNodeFile::kFlagExKeyTips);
}

TEST(RibbonNodeArchive, TheSelectedPageIsCheckedAgainstTheChildren)
{
    CExtRibbonNodeTabPageCollection tabs;
    for (int i = 0; i < 3; ++i)
        tabs.InsertNode(nullptr, new CExtRibbonNodeTabPage(0, &tabs, "T"));
    tabs.SetSelectedPage(2);
    Bytes bytes = Store(tabs);
    // The last four bytes are the index: make it 5.
    ASSERT_GE(bytes.size(), 4u);
    bytes[bytes.size() - 4] = 5;
    CExtRibbonNodeTabPageCollection loaded;
    ASSERT_TRUE(LoadInto(loaded, bytes));
    EXPECT_EQ(3, loaded.GetNodeCount());
    EXPECT_EQ(-1, loaded.GetSelectedPage());
    tabs.SetSelectedPage(5);
    EXPECT_EQ(-1, tabs.GetSelectedPage());
}

TEST(RibbonNodeArchive, AShortGalleryIsTheEndOfTheFile)
{
    CExtRibbonNodeGallery gallery(3);
    const Bytes bytes = Store(gallery);
    // Cut into the last 8-byte pair.
    for (size_t nCut : {1u, 4u, 7u, 8u})
    {
        SCOPED_TRACE(nCut);
        const Bytes shortBytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(nCut));
        CExtRibbonNodeGallery loaded;
        loaded.SetSizePair(0, CSize(1, 2));
        int nCause = 0;
        EXPECT_FALSE(LoadInto(loaded, shortBytes, &nCause));
        EXPECT_EQ(CArchiveException::endOfFile, nCause);
        EXPECT_EQ(CSize(1, 2), loaded.GetSizePair(0)); // no pair was taken
    }
}

TEST(RibbonNodeArchive, HostileArchivesRaiseTheArchiveException)
{
    const Bytes icon = EmptyIconBytes();
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool bLoads;
    };
    auto withRuleCount = [&](DWORD count) {
        ByteWriter w = CommandRecord().Append(icon);
        return RibbonFields(w, count, icon).bytes;
    };
    auto withLevels = [&](DWORD level, DWORD collapse) {
        ByteWriter w = CommandRecord().Append(icon);
        return RibbonFields(w, 3, icon, level, collapse).bytes;
    };
    CExtCustomizeCmdKeyTip keyTip('A');
    ByteWriter foreignChild = CommandRecord(1);
    foreignChild.NewClass("CExtCustomizeCmdKeyTip").Append(Store(keyTip)).Append(icon);
    RibbonFields(foreignChild, 3, icon);
    const Case cases[] = {
        {"a negative rule count", withRuleCount(0xFFFFFFFF), false},
        {"one rule more than levels", withRuleCount(33), false},
        {"a huge rule count", withRuleCount(0x7FFFFFFF), false},
        {"one rule per level", withRuleCount(32), true},
        {"no rules", withRuleCount(0), true},
        {"a child that is no command-tree node", foreignChild.bytes, false},
        // Levels run from 0 to 31; a collapse level of 31 means never.
        {"levels 0 and 31", withLevels(0, 31), true},
        {"level -1", withLevels(0xFFFFFFFF, 30), false},
        {"level 32", withLevels(32, 30), false},
        {"collapse level -1", withLevels(30, 0xFFFFFFFF), false},
        {"collapse level 32", withLevels(30, 32), false},
        {"collapse level 30 with bit 27 set", withLevels(30, 0x0800001E), false},
        {"the most negative level", withLevels(0x80000000, 30), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CExtRibbonNode node;
        node.SetCollapseLevel(12);
        int nCause = 0;
        EXPECT_EQ(c.bLoads, LoadInto(node, c.bytes, &nCause));
        // A refused record leaves the ribbon fields as they were.
        if (!c.bLoads)
        {
            EXPECT_EQ(12, node.GetCollapseLevel());
            EXPECT_EQ((Rules{0x5D, 0x3C, 0x1B}), node.GetSizeRules());
        }
    }
    // The command-tree node's own record refuses the foreign child too.
    ByteWriter foreignInPlain = CommandRecord(1);
    foreignInPlain.NewClass("CExtCustomizeCmdKeyTip").Append(Store(keyTip)).Append(icon);
    CExtCustomizeCmdTreeNode plain;
    EXPECT_FALSE(LoadInto(plain, foreignInPlain.bytes));
}

TEST(RibbonNodeArchive, NothingReadBeforeAFailureLeaks)
{
    const Bytes icon = EmptyIconBytes();
    // A parent with two counted children: the first is whole, the second
    // announces 40 rules.
    ByteWriter w = CommandRecord(2);
    w.NewClass("CCountedRibbonNode");
    {
        ByteWriter child = CommandRecord().Append(icon);
        w.Append(RibbonFields(child, 1, icon).bytes);
    }
    w.Word(0x8001); // the class record read before
    {
        ByteWriter child = CommandRecord().Append(icon);
        w.Append(RibbonFields(child, 40, icon).bytes);
    }
    w.Append(icon);
    RibbonFields(w, 3, icon);
    {
        CExtRibbonNode parent;
        int nCause = 0;
        EXPECT_FALSE(LoadInto(parent, w.bytes, &nCause));
        EXPECT_EQ(CArchiveException::badIndex, nCause);
        EXPECT_EQ(1, CCountedRibbonNode::s_nLive); // the whole child is the parent's
    }
    EXPECT_EQ(0, CCountedRibbonNode::s_nLive);
}

} // namespace ribbon_node_archive_test
