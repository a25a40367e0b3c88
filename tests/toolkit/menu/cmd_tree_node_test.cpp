// Command-tree nodes: the archive byte for byte, copies, trees built from
// menus, the flag table against command items, text and icon fallbacks, the
// tree operations and archives that lie about their contents.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/archive_bytes.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/cmd_profile.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Node = CExtCustomizeCmdTreeNode;
using Bytes = std::vector<BYTE>;
using test_support::ByteWriter;
using test_support::LoadInto;

// Both the fixture that creates and removes the command profile and the recording list box further
// down use this one name. If the two differed, the list box would name a profile without the
// test's commands.
constexpr char kNodeProfile[] = "cmd_tree_node_tests";

// The bytes an object writes with its own Serialize.
Bytes Store(CObject& object, bool bWithClass = false)
{
    // Writes into memory and reads the result back, so a test can compare a whole archive with
    // bytes it put together by hand.
    CMemFile file(1024);
    {
        // The inner scope ends the archive before the file is read. CArchive buffers its output
        // (4096 bytes here), so the data is in the file for certain only after Close; a length
        // taken earlier could be short.
        CArchive ar(&file, CArchive::store, 4096);
        if (bWithClass)
            ar.WriteClass(object.GetRuntimeClass());
        object.Serialize(ar);
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    Bytes bytes(nLength);
    // Writing leaves the file position at the end, and a Read from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// The stored form of a default icon, taken from the icon's own Serialize. The expected archives
// append it as an opaque block, so these tests pin where a node stores its icon and not how an
// icon is stored.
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

// The stored form of a node with these fields and no children.
ByteWriter NodeHead(DWORD basic, DWORD effective, DWORD flags)
{
    // Three words: basic id, effective id, flags. When the flags hold __ECTN_STORED_EX, the
    // flags-ex word and the tips come right after this head, so the tests add them before calling
    // NodeTail.
    ByteWriter w;
    w.Dword(basic).Dword(effective).Dword(flags);
    return w;
}

// Appends to the writer it is given and returns that same writer, so calls can be chained. It
// stops after the child count because the children stand between the count and the node's icon;
// the caller appends both. The texts and the 7 match the constructor arguments of the nodes in the
// byte-for-byte test.
ByteWriter& NodeTail(ByteWriter& w, DWORD childCount = 0)
{
    w.Text("Tb").Text("Mn").Text("Nome").Text("").Text("");
    // 7 is the LPARAM given to the constructor. 100, -2 and 250 are what a node stores when the
    // constructor's last three arguments are left out; -2 goes out as the unsigned word
    // 0xFFFFFFFE.
    w.Dword(7).Dword(100).Dword(static_cast<DWORD>(-2)).Dword(250);
    w.Text("");
    w.Dword(childCount);
    return w;
}

// The expected bytes are built without the node's own Serialize, so a change of field order or
// width shows up here even when storing and loading still agree with each other.
TEST(CmdTreeNodeArchive, StoresTheFieldsByteForByte)
{
    // Without tips or flags-ex the stored-ex bit stays clear (even when it
    // was set) and no flags-ex word follows.
    {
        Node node(5, 6, nullptr, 0x10 | Node::__ECTN_STORED_EX, "Tb", "Mn", "Nome", 7);
        ByteWriter w = NodeHead(5, 6, 0x10);
        NodeTail(w).Append(EmptyIconBytes());
        EXPECT_EQ(w.bytes, Store(node));
    }
    // Only the second screen tip: flags-ex 0x10 and that one tip; stale
    // presence bits of flags-ex are rebuilt, other bits are kept.
    {
        Node node(5, 5, nullptr, 0, "Tb", "Mn", "Nome", 7);
        // 0x109 goes in and 0x110 comes out: 0x1 and 0x8 are dropped because no tip stands behind
        // them, 0x10 is added for the second screen tip, and 0x100 passes through.
        node.ModifyFlagsEx(0x100 | 0x1 | 0x8);
        auto* pTip = new CExtCustomizeCmdScreenTip;
        pTip->SetCaptionMain("Lance");
        // The first flag says not to clone, so the node takes over this very object; the second
        // picks the second tip. pTip stays usable for the expected bytes below while the node
        // lives.
        node.SetScreenTip(pTip, false, false);
        ByteWriter w = NodeHead(5, 5, Node::__ECTN_STORED_EX);
        w.Dword(0x100 | 0x10).NewClass("CExtCustomizeCmdScreenTip").Append(Store(*pTip));
        NodeTail(w).Append(EmptyIconBytes());
        EXPECT_EQ(w.bytes, Store(node));
    }
    // A child follows with its class record.
    {
        Node node(5, 5, nullptr, 0, "Tb", "Mn", "Nome", 7);
        node.InsertNode(nullptr, new Node(9, 9, nullptr, 0, "Tb", "Mn", "Nome", 7));
        ByteWriter child = NodeHead(9, 9, 0);
        NodeTail(child).Append(EmptyIconBytes());
        // The parent was constructed with flags 0; inserting the child added __ECTN_DISPLAY_POPUP,
        // and that changed value is what gets stored.
        ByteWriter w = NodeHead(5, 5, Node::__ECTN_DISPLAY_POPUP);
        // The order matters: child count, class record, the complete child with its own icon, and
        // only then the parent's icon.
        NodeTail(w, 1).NewClass("CExtCustomizeCmdTreeNode").Append(child.bytes).Append(EmptyIconBytes());
        EXPECT_EQ(w.bytes, Store(node));
    }
}

TEST(CmdTreeNodeArchive, RoundTripKeepsTreesAndTips)
{
    // Basic and effective id differ, and the texts, widths and LPARAM are distinct values, so two
    // fields swapped between storing and loading would be noticed by the getters or the byte
    // comparison.
    Node root(1, 2, nullptr, 0x3, "Barra", "Menu", "raiz", 11, nullptr, 120, -1, 300);
    root.SetText4("descr");
    root.SetText5("cinco");
    root.SetExtra("extra");
    // With the last argument true the tip goes into the first slot, with false into the second.
    // The root gets both key tips but only the first screen tip, so the load must also leave the
    // second screen-tip slot empty.
    root.SetKeyTip(new CExtCustomizeCmdKeyTip('B'), false, true);
    auto* pKeySecond = new CExtCustomizeCmdKeyTip;
    pKeySecond->AssignText("XY");
    pKeySecond->ModifyFlags(4);
    root.SetKeyTip(pKeySecond, false, false);
    auto* pScreen = new CExtCustomizeCmdScreenTip;
    pScreen->SetTextMain("principal");
    root.SetScreenTip(pScreen, false, true);
    Node* pChild = new Node(3, 3, nullptr, 0x10, "Filho");
    pChild->InsertNode(nullptr, new Node(4, 4, nullptr, 0, "Neto"));
    root.InsertNode(nullptr, pChild);

    Node copy;
    ASSERT_TRUE(LoadInto(copy, Store(root)));
    // Comparing the bytes covers the fields that have no getter check below, such as the LPARAM,
    // the widths and the fourth and fifth texts.
    EXPECT_EQ(Store(root), Store(copy)) << "stores the same bytes again";
    EXPECT_EQ(2u, copy.GetCmdID(true));
    EXPECT_EQ(1u, copy.GetCmdID(false));
    EXPECT_EQ("extra", std::string(copy.GetExtra()));
    ASSERT_NE(nullptr, copy.GetKeyTip(false));
    EXPECT_TRUE(copy.GetKeyTip(false)->IsEqual(*pKeySecond));
    EXPECT_EQ(4u, copy.GetKeyTip(false)->GetFlags());
    ASSERT_NE(nullptr, copy.GetScreenTip(true));
    EXPECT_EQ("principal", std::string(copy.GetScreenTip(true)->GetTextMain()));
    EXPECT_EQ(nullptr, copy.GetScreenTip(false));
    ASSERT_EQ(1, copy.GetNodeCount());
    // The archive holds no parent links, so loading has to set them; the ancestor checks below
    // need the link at both levels.
    EXPECT_EQ(&copy, copy.ElementAt(0)->GetParentNode());
    ASSERT_EQ(1, copy.ElementAt(0)->GetNodeCount());
    EXPECT_EQ("Neto", std::string(copy.ElementAt(0)->ElementAt(0)->GetTextInToolbar(nullptr, true)));
    EXPECT_TRUE(copy.IsAncestorOf(copy.ElementAt(0)->ElementAt(0)));
    // A node does not count as its own ancestor.
    EXPECT_FALSE(copy.IsAncestorOf(&copy));
}

TEST(CmdTreeNodeArchive, CloneDropsWhatAssignFromKeeps)
{
    // Flags, ids and width are the part a clone takes along. Flags-ex, the fourth text, the extra
    // text and the tips, set in the next lines, are the part it drops and AssignFrom copies.
    Node source(7, 8, nullptr, 0x80 | 0x10, "Tb", "Mn", "Nome", 3, nullptr, 90, -1, 120);
    source.ModifyFlagsEx(0x100);
    source.SetText4("quatro");
    source.SetExtra("extra");
    source.SetKeyTip(new CExtCustomizeCmdKeyTip('K'), false, true);
    auto* pTip = new CExtCustomizeCmdScreenTip;
    pTip->SetCaptionMain("dica");
    source.SetScreenTip(pTip, false, false);
    Node* pChild = new Node(9, 9, nullptr, 0, "c");
    pChild->SetKeyTip(new CExtCustomizeCmdKeyTip('C'), false, true);
    source.InsertNode(nullptr, pChild);

    // The clone has no parent that would delete it, so the test owns it.
    std::unique_ptr<Node> clone(source.Clone(nullptr, true));
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(source.GetFlags(), clone->GetFlags());
    EXPECT_EQ(8u, clone->GetCmdID(true));
    EXPECT_EQ(90, clone->GetTextFieldWidth());
    EXPECT_EQ(0u, clone->GetFlagsEx());
    EXPECT_EQ(nullptr, clone->GetKeyTip(true));
    EXPECT_EQ(nullptr, clone->GetScreenTip(false));
    EXPECT_TRUE(clone->GetText4().IsEmpty());
    EXPECT_TRUE(clone->GetExtra().IsEmpty());
    EXPECT_EQ(nullptr, clone->GetParentNode());
    ASSERT_EQ(1, clone->GetNodeCount());
    EXPECT_EQ(nullptr, clone->ElementAt(0)->GetKeyTip(true)) << "deep clones drop the children's tips too";
    std::unique_ptr<Node> shallow(source.Clone(nullptr, false));
    EXPECT_EQ(0, shallow->GetNodeCount());

    // The target starts with a text and a child of its own. If AssignFrom only added to them, the
    // child count would be 2 instead of 1 and the byte comparison below would fail.
    Node assigned(1, 1, nullptr, 0, "velho");
    assigned.InsertNode(nullptr, new Node(2, 2));
    assigned.AssignFrom(source);
    EXPECT_EQ(Store(source), Store(assigned)) << "AssignFrom copies everything";
    ASSERT_NE(nullptr, assigned.GetScreenTip(false));
    // Each node owns its tips, so the two must not share one object; otherwise both destructors
    // would delete it.
    EXPECT_NE(source.GetScreenTip(false), assigned.GetScreenTip(false)) << "the tips are copies";
}

// Archives that lie about their contents raise the archive exception.
TEST(CmdTreeNodeArchive, HostileArchivesRaiseTheArchiveException)
{
    const Bytes icon = EmptyIconBytes();
    // Builds a parent around a child count and raw child bytes that need not agree. The parent's
    // icon is left out, so a caller that wants a loadable archive must append it after the
    // children.
    auto nodeWithChildren = [&](DWORD count, const Bytes& children) {
        ByteWriter w = NodeHead(1, 1, 0);
        NodeTail(w, count).Append(children);
        return w.bytes;
    };
    ByteWriter plainChild = NodeHead(2, 2, 0);
    NodeTail(plainChild).Append(icon);

    // A tree nested deeper than the limit: each level holds one child; the
    // icons of all levels follow the innermost one.
    Bytes deep;
    {
        // Eight levels beyond the limit, so the load has to stop for the depth well before the
        // innermost node.
        const int nLevels = Node::kMaxArchiveDepth + 8;
        ByteWriter w;
        for (int i = 0; i < nLevels; ++i)
        {
            w.Append(NodeHead(1, 1, 0).bytes);
            // The innermost node gets child count 0; a count of 1 there would announce a child
            // that does not exist and make the archive wrong for a second reason.
            const bool bLast = i + 1 == nLevels;
            NodeTail(w, bLast ? 0 : 1);
            // CArchive writes a class by name only once. Later objects of that class carry 0x8000
            // combined with its index in the archive, which is 1 for the first class, hence
            // 0x8001.
            if (!bLast && i == 0)
                w.NewClass("CExtCustomizeCmdTreeNode");
            else if (!bLast)
                w.Word(0x8001); // the class record read before
        }
        // One icon per level makes the data complete, so the depth is the only thing left that can
        // make this load fail.
        for (int i = 0; i < nLevels; ++i)
            w.Append(icon);
        deep = w.bytes;
    }

    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    CExtCustomizeCmdKeyTip keyTip('A');
    // Each case starts with a well-formed head, so the load gets as far as the false part. In the
    // key tip with too many characters, 0xFFFF is CArchive's sign that the real count follows as a
    // 32-bit word: the tip claims 0x7FFFFFFF characters and supplies one.
    const Case cases[] = {
        {"a child of a foreign class",
         nodeWithChildren(1, ByteWriter().NewClass("CExtCustomizeCmdKeyTip").Append(Store(keyTip)).bytes)},
        {"a child of an unknown class", nodeWithChildren(1, ByteWriter().NewClass("CNoSuchClass").bytes)},
        {"a child count beyond the data",
         nodeWithChildren(0xFFFFFFFF,
                          ByteWriter().NewClass("CExtCustomizeCmdTreeNode").Append(plainChild.bytes).bytes)},
        {"a key tip that is a screen tip", NodeHead(1, 1, Node::__ECTN_STORED_EX)
                                               .Dword(0x1)
                                               .NewClass("CExtCustomizeCmdScreenTip")
                                               .Append(Store(*std::make_unique<CExtCustomizeCmdScreenTip>()))
                                               .bytes},
        {"a key tip with more characters than bytes", NodeHead(1, 1, Node::__ECTN_STORED_EX)
                                                          .Dword(0x1)
                                                          .NewClass("CExtCustomizeCmdKeyTip")
                                                          .Dword(0)
                                                          .Dword(0)
                                                          .Word(0xFFFF)
                                                          .Dword(0x7FFFFFFF)
                                                          .Dword('A')
                                                          .bytes},
        {"a tree nested too deep", deep},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new node for each case keeps a partly loaded one from influencing the next. Its
        // destructor runs right after the failed load, so whatever was loaded up to then must be
        // in a state that can be destroyed.
        Node node;
        EXPECT_FALSE(LoadInto(node, c.bytes));
    }
    // The same shapes within the limits load.
    Node ok;
    // The counterpart to the failing cases, built with the same helpers. The first icon appended
    // here belongs to the parent, since plainChild already carries its own. Without this check, a
    // loader that refused everything would pass.
    EXPECT_TRUE(LoadInto(
        ok, nodeWithChildren(
                1, ByteWriter().NewClass("CExtCustomizeCmdTreeNode").Append(plainChild.bytes).Append(icon).bytes)));
    EXPECT_EQ(1, ok.GetNodeCount());
}

TEST(CmdTreeNodeTree, InsertRemoveSwapAndSearch)
{
    // The searches and removals below rely on this order: index 0 is id 10 "a", index 1 is id 20
    // (effective 21) "b" with a group start, index 2 is id 30 "a" with the name "nome".
    Node root;
    EXPECT_EQ(-1, root.FindNodeByCmd(1)) << "an empty node finds nothing";
    root.InsertNode(nullptr, new Node(10, 10, nullptr, 0, "a"), 0);
    // Index 99 lies past the end and appends, so this node lands at 1; the -1 in the next line
    // appends as well and lands at 2.
    root.InsertNode(nullptr, new Node(20, 21, nullptr, Node::__ECTN_GROUP_START, "b"), 99);
    root.InsertNode(nullptr, new Node(30, 30, nullptr, 0, "a", nullptr, "nome"), -1);
    EXPECT_NE(0u, root.GetFlags() & Node::__ECTN_DISPLAY_POPUP) << "the parent became a popup";
    EXPECT_EQ(3, root.GetNodeCount());
    EXPECT_EQ(2, root.ElementAt(2)->GetIndexInParent());

    struct Search
    {
        const char* what;
        int found;
        int expected;
    };
    // The results are computed while the table is built, before anything is swapped or removed.
    // The start index itself is excluded: "a" after 0 finds 2, and backwards before 2 it finds 0.
    // Start 7 is out of range, so the search covers the nodes from the beginning and finds 0.
    // Looking backwards for id 30 before 1 sees only index 0 and gives -1.
    const Search searches[] = {
        {"by basic id", root.FindNodeByCmd(20), 1},
        {"by effective id", root.FindNodeByCmd(21, -1, true), 1},
        {"basic id 21 is none", root.FindNodeByCmd(21), -1},
        {"text after start 0", root.FindNodeByText("a", 0, 0), 2},
        {"text with start out of range", root.FindNodeByText("a", 0, 7), 0},
        {"name", root.FindNodeByText("nome", 2), 2},
        {"reverse from the end", root.FindNodeByTextReverse("a"), 2},
        {"reverse before start 2", root.FindNodeByTextReverse("a", 0, 2), 0},
        {"reverse by id before start 1", root.FindNodeByCmdReverse(30, 1), -1},
    };
    for (const Search& s : searches)
        EXPECT_EQ(s.expected, s.found) << s.what;

    // Ids 10 and 20 trade places, but the bits in the mask belong to the position: index 0 had no
    // group start and still has none, index 1 had one and now shows it on id 10.
    root.SwapNodes(0, 1, Node::__ECTN_GROUP_START);
    EXPECT_EQ(20u, root.ElementAt(0)->GetCmdID(false));
    EXPECT_EQ(0u, root.ElementAt(0)->GetFlags() & Node::__ECTN_GROUP_START) << "the masked flag stays in place";
    EXPECT_NE(0u, root.ElementAt(1)->GetFlags() & Node::__ECTN_GROUP_START);
    // The framework throws exceptions by pointer, so the handler must call Delete or the object
    // leaks. Other exception types are not caught and fail the test.
    auto raisesInvalidArg = [](const std::function<void()>& fn) {
        try
        {
            fn();
        }
        catch (CInvalidArgException* pException)
        {
            pException->Delete();
            return true;
        }
        return false;
    };
    // Three nodes have the indexes 0 to 2, so 3 is the first invalid one. Unlike InsertNode, these
    // calls do not adjust it.
    EXPECT_TRUE(raisesInvalidArg([&] { root.SwapNodes(0, 3); }));
    EXPECT_TRUE(raisesInvalidArg([&] { root.ElementAt(3); }));

    // Removes id 20. Id 10, which took over the group start in the swap, moves to index 0 and
    // loses the flag.
    root.ElementAt(0)->RemoveSelf(nullptr, true);
    ASSERT_EQ(2, root.GetNodeCount());
    EXPECT_EQ(0u, root.ElementAt(0)->GetFlags() & Node::__ECTN_GROUP_START) << "the follower loses its group start";
    // The return values are the numbers of nodes removed. Ids 10 and 30 are left here: a count of
    // 0 removes none, the id range 25 to 35 takes only 30, and -1 takes everything from index 0
    // on, which is id 10.
    EXPECT_EQ(0, root.RemoveNodes(1, 0));
    EXPECT_EQ(1, root.RemoveCommandRange(25, 35));
    EXPECT_EQ(1, root.RemoveNodes(0, -1));
    EXPECT_EQ(0, root.GetNodeCount());
}

// Gives each test a new command profile tied to a window, because LoadFromMenu and
// RegisterInWindowProfile find the profile through the window handle. Ids handed out from 0xFFFE
// downwards depend on what the profile holds, so the tests that expect exact ids need it empty at
// the start.
class CmdTreeNodeProfile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kNodeProfile, m_wnd.hwnd()));
        m_pProfile = g_CmdManager->FindProfile(kNodeProfile);
        ASSERT_NE(nullptr, m_pProfile);
    }
    void TearDown() override { g_CmdManager->RemoveProfile(kNodeProfile, true); }

    // The profile owns the returned item. A null result is passed on because googletest's fatal
    // assertions cannot be used in a function that returns a value; a caller that needs the item
    // checks it.
    CExtCmdItem* Command(UINT nCmdID, const char* menuText, const char* toolbarText = "")
    {
        CExtCmdItem* pItem = m_pProfile->AllocCommand(nCmdID);
        if (pItem != nullptr)
        {
            pItem->m_sMenuText = menuText;
            pItem->m_sToolbarText = toolbarText;
        }
        return pItem;
    }

    // As a member, the window exists before SetUp and until after TearDown, so the profile is
    // removed while its window is still there.
    test_support::TestWindow m_wnd{200, 100, false};
    CExtCmdProfile* m_pProfile = nullptr;
};

TEST_F(CmdTreeNodeProfile, LoadFromMenuBuildsTheTree)
{
    // The profile knows 101 and 102 but not 103. That gives three sources for a text: a command
    // that overrides the menu, a menu entry without a command, and an empty menu text filled from
    // the command.
    Command(101, "&Abrir do perfil", "Abrir");
    Command(102, "&Sair");
    HMENU hMenu = ::CreateMenu();
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 103, "&Lance");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, 101, "&Abrir\tCtrl+O");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "&Mais");
    ::AppendMenuA(hMenu, MF_STRING, 102, "");

    Node root;
    ASSERT_TRUE(root.LoadFromMenu(m_wnd.hwnd(), nullptr, hMenu, false));
    // The menu has five entries, two of them separators. Separators become no nodes; they only
    // mark the node that follows, which is why three are left.
    ASSERT_EQ(3, root.GetNodeCount());
    const Node* pOpen = root.ElementAt(0);
    EXPECT_EQ(0u, pOpen->GetFlags() & Node::__ECTN_GROUP_START) << "a leading separator starts no group";
    EXPECT_EQ(101u, pOpen->GetCmdID());
    EXPECT_EQ("&Abrir do perfil", std::string(pOpen->GetTextInMenu(nullptr))) << "the command's texts win";
    const Node* pMore = root.ElementAt(1);
    EXPECT_NE(0u, pMore->GetFlags() & Node::__ECTN_GROUP_START);
    EXPECT_NE(0u, pMore->GetFlags() & Node::__ECTN_AUTO_POPUP);
    EXPECT_EQ(0xFFFEu, pMore->GetCmdID()) << "submenus count down from 0xFFFE";
    CExtCmdItem* pMoreItem = m_pProfile->FindCommand(0xFFFE);
    ASSERT_NE(nullptr, pMoreItem);
    EXPECT_EQ("&Mais", std::string(pMoreItem->m_sMenuText));
    EXPECT_EQ(0x110u, pMoreItem->m_dwStateFlags & 0x110u);
    ASSERT_EQ(1, pMore->GetNodeCount());
    EXPECT_EQ(103u, pMore->ElementAt(0)->GetCmdID());
    // No command 103 existed before the load, so this text comes from the menu entry itself.
    EXPECT_EQ("&Lance", std::string(pMore->ElementAt(0)->GetTextInMenu(nullptr)));
    EXPECT_EQ("&Sair", std::string(root.ElementAt(2)->GetTextInMenu(nullptr))) << "an empty text takes the command's";

    Node fromFirst;
    HMENU hBar = ::CreateMenu();
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hMenu), "&Arquivo");
    // With the last argument true, the tree is built from the bar's first submenu and not from the
    // bar, so the result has that submenu's three nodes instead of the single "&Arquivo".
    ASSERT_TRUE(fromFirst.LoadFromMenu(m_wnd.hwnd(), nullptr, hBar, true));
    EXPECT_EQ(3, fromFirst.GetNodeCount());
    // The first load already took 0xFFFE in this profile, so the same submenu gets the next lower
    // id.
    EXPECT_EQ(0xFFFDu, fromFirst.ElementAt(1)->GetCmdID());
    ::DestroyMenu(hBar);

    Node unbound;
    test_support::TestWindow other(100, 100, false);
    EXPECT_FALSE(unbound.LoadFromMenu(other.hwnd(), nullptr, hMenu, false)) << "no profile for the window";
}

// Command-item flags and the node flags InitFromCmdItem gives for them.
TEST_F(CmdTreeNodeProfile, InitFromCmdItemFollowsTheFlagTable)
{
    // The item's flags, the node's flags before the call and the expected ones after it. A bit
    // that is set before and missing after proves that the call clears it.
    struct Case
    {
        DWORD item;
        DWORD nodeBefore;
        DWORD nodeAfter;
    };
    // Read by bits, 0x400 gives 0x800 and 0x1000 adds 0x2000, so 0x1400 becomes 0x2800. 0x2000
    // adds 0x4000 only together with 0x400: 0x2400 becomes 0x4800, while 0x2000 alone gives
    // nothing.
    const Case cases[] = {
        {0x00001400, 0x00080000, 0x00002800},              // combo: 0x2800 set, date cleared
        {0x10000400, 0x00002000, 0x00080800},              // date: 0x80800 set, combo cleared
        {0x00000400, 0x00082000, 0x00000800},              // text field
        {0x00000000, 0x00086800, 0x00000000},              // no field
        {0x00002400, 0x00000000, 0x00004800},              // a field of draggable width
        {0x00002000, 0x00000000, 0x00000000},              // draggable width without a field
        {0x00000800, 0x00000000, 0x00001000},              // field option
        {0x40000000, 0x04000000, 0x02000000},              // check box set, radio cleared
        {0x80000000, 0x00000000, 0x04000000},              // radio
        {0x20000000, 0x00000000, 0x00100000},              // undo/redo
        {0x0001C000, 0x00000000, 0x00038000},              // colour with both buttons
        {0x00000000, 0x00038000 | 0x00100000, 0x00000000}, // cleared again
        {0x003E0100, 0x00000000, 0x000403C4},              // set-only flags and the popup bit
        {0x00000000, 0x000403C4, 0x000403C4},              // which stay set
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "item 0x" << c.item);
        // The command is allocated at the start of each round and removed at its end, so no flag
        // of one row carries over to the next.
        CExtCmdItem* pItem = Command(500, "Menu", "Barra");
        ASSERT_NE(nullptr, pItem);
        pItem->m_dwStateFlags = c.item;
        pItem->m_nLParam = 9;
        pItem->m_nTextFieldWidth = 77;
        // Ids 1 and 2 and the text "velho" differ from the item's values, so the checks below can
        // only pass if InitFromCmdItem overwrites them.
        Node node(1, 2, nullptr, c.nodeBefore, "velho", "velho");
        node.InitFromCmdItem(pItem);
        EXPECT_EQ(c.nodeAfter, node.GetFlags());
        EXPECT_EQ(500u, node.GetCmdID(false));
        EXPECT_EQ(500u, node.GetCmdID(true));
        EXPECT_EQ("Barra", std::string(node.GetTextInToolbar(nullptr, true)));
        EXPECT_EQ(9, node.GetLParam());
        EXPECT_EQ(77, node.GetTextFieldWidth());
        m_pProfile->RemoveCommand(500);
    }
}

TEST_F(CmdTreeNodeProfile, RegisterCommandsWritesTheTreeIntoTheProfile)
{
    Node root;
    // The text has blanks at both ends and a line break with blanks inside; registration turns it
    // into "Dar lance". The menu text is null.
    Node* pButton = new Node(600, 600, nullptr, 0x40 | 0x100000, " Dar\r\n  lance ", nullptr);
    // Basic and effective id differ, so registration must create two commands, and both must end
    // up with the same flags.
    Node* pAuto = new Node(601, 602, nullptr, 0x80, "Auto", "Automatico");
    // A node without ids registers only when its class asks for it (the
    // ribbon's tab pages); its children always do.
    struct PageNode : Node
    {
        PageNode() : Node(0, 0, nullptr, 0, "Pagina") {}
        bool RegistersWithoutCommand() const override { return true; }
    };
    Node* pNew = new PageNode;
    Node* pPlain = new Node(0, 0, nullptr, 0, "Grupo");
    pPlain->InsertNode(nullptr, new Node(603, 603, nullptr, 0, "Filho"));
    root.InsertNode(nullptr, pPlain);
    root.InsertNode(nullptr, pButton);
    // The group node and its child were inserted first, so the page node's new id is handed out
    // after the ids of these nodes are in use or registered.
    root.InsertNode(nullptr, pAuto);
    root.InsertNode(nullptr, pNew);
    ASSERT_TRUE(root.RegisterInWindowProfile(m_wnd.hwnd(), true, true));

    CExtCmdItem* pItem = m_pProfile->FindCommand(600);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ("Dar lance", std::string(pItem->m_sToolbarText)) << "blanks collapsed and trimmed";
    // 0x20000000 is the item's counterpart of the node flag 0x100000, as in the flag table above.
    // 0x10 is not among the flags this node was given; the item made for a submenu in the menu
    // test has it too.
    EXPECT_EQ(0x10u | 0x20000u | 0x20000000u, pItem->m_dwStateFlags);
    CExtCmdItem* pEffective = m_pProfile->FindCommand(602);
    ASSERT_NE(nullptr, pEffective);
    EXPECT_EQ("Automatico", std::string(pEffective->m_sMenuText));
    EXPECT_EQ(m_pProfile->FindCommand(601)->m_dwStateFlags, pEffective->m_dwStateFlags);
    EXPECT_EQ(0xFFFEu, pNew->GetCmdID(false)) << "the page node gets a new command";
    EXPECT_EQ(0xFFFEu, pNew->GetCmdID(true));
    EXPECT_EQ(0u, pPlain->GetCmdID()) << "a plain node without ids stays without";
    EXPECT_NE(nullptr, m_pProfile->FindCommand(603)) << "the children are registered";

    // With false the same walk removes the commands again and also sets the nodes' ids back to 0,
    // as the check on pButton shows. A node kept after this no longer refers to a command.
    ASSERT_TRUE(root.RegisterCommands(m_pProfile, false)) << "unregistering walks the whole tree";
    EXPECT_EQ(nullptr, m_pProfile->FindCommand(600));
    EXPECT_EQ(nullptr, m_pProfile->FindCommand(602));
    EXPECT_EQ(nullptr, m_pProfile->FindCommand(603));
    EXPECT_EQ(0u, pButton->GetCmdID());
    EXPECT_EQ(nullptr, m_pProfile->FindCommand(0xFFFE));
}

TEST_F(CmdTreeNodeProfile, TextsAndIconsFallBack)
{
    CExtCmdItem* pItem = Command(700, "Menu do comando", "Barra do comando");
    ASSERT_NE(nullptr, pItem);
    CExtCmdIcon icon;
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RGB(200, 0, 0), CSize(16, 16)));
    icon.m_bmpNormal = bmp;
    ASSERT_TRUE(m_pProfile->SetCommandIcon(700, icon));
    // Looked up again so that the checks below use the item the profile holds once the icon is
    // set.
    pItem = m_pProfile->FindCommand(700);

    struct Case
    {
        const char* what;
        DWORD style;
        const char* toolbar;
        const char* menu;
        const char* expectToolbar;
        const char* expectMenu;
        bool expectToolbarIcon;
        bool expectMenuIcon;
    };
    // With style 3 an empty text is first replaced by the node's other text and only then by the
    // command's, so "" and "M" give "M" in the tool bar. The other rows keep both texts and vary
    // the style: 0 and 1 suppress the tool-bar text, 1 drops the menu icon, 2 drops both icons.
    const Case cases[] = {
        {"own texts", 3, "T", "M", "T", "M", true, true},
        {"menu text only", 3, "", "M", "M", "M", true, true},
        {"tool-bar text only", 3, "T", "", "T", "T", true, true},
        {"the command's texts", 3, "", "", "Barra do comando", "Menu do comando", true, true},
        {"default style with an image has no tool-bar text", 0, "T", "M", "", "M", true, true},
        {"text only in menus", 1, "T", "M", "", "M", true, false},
        {"text only everywhere", 2, "T", "M", "T", "M", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Node node(700, 700, nullptr, c.style, c.toolbar, c.menu);
        EXPECT_EQ(c.expectToolbar, std::string(node.GetTextInToolbar(pItem, false)));
        EXPECT_EQ(c.expectMenu, std::string(node.GetTextInMenu(pItem, false)));
        EXPECT_EQ(c.expectToolbarIcon, node.GetIconInToolbar(pItem, false) != nullptr);
        EXPECT_EQ(c.expectMenuIcon, node.GetIconInMenu(pItem, false) != nullptr);
    }

    // The node's own image wins over the command's unless the item is used.
    CExtCmdIcon own;
    CExtBitmap ownBmp;
    ASSERT_TRUE(ownBmp.CreateFilled(RGB(0, 0, 200), CSize(16, 16)));
    own.m_bmpNormal = ownBmp;
    // The node's image is blue and the command's red, but the checks compare icon pointers, not
    // pixels. The last argument of GetIconInToolbar decides between the two.
    Node node(700, 700, nullptr, 3, "T", "M", nullptr, 0, &own);
    CExtCmdIcon* pCommandIcon = m_pProfile->GetCommandIcon(700);
    EXPECT_NE(pCommandIcon, node.GetIconInToolbar(pItem, false));
    EXPECT_EQ(pCommandIcon, node.GetIconInToolbar(pItem, true));
    EXPECT_FALSE(Node(1, 1, nullptr, Node::__ECTN_TBB_CONTROL).CanUseIcon(pItem)) << "fields use no icon";
}

// The Customize dialog's command list box as the node sees it: its profile
// and the lines inserted, in order.
class RecordingCmdList : public ICustomizeCmdListBox
{
public:
    LPCTSTR GetCmdProfileName() override { return kNodeProfile; }
    int InsertCmdNodeLine(CExtCustomizeCmdTreeNode* pNode, int nIndex) override
    {
        // A negative index or one past the end appends, so the tests can pass -1 for "at the end".
        // The returned value is the position actually used.
        if (nIndex < 0 || nIndex > static_cast<int>(m_lines.size()))
            nIndex = static_cast<int>(m_lines.size());
        m_lines.insert(m_lines.begin() + nIndex, pNode);
        return nIndex;
    }
    // The lines only point to nodes owned by the test's trees, so the list may be cleared freely.
    std::vector<CExtCustomizeCmdTreeNode*> m_lines;
};

// A site that refuses one command.
class RefusingSite : public ICustomizeCmdTreeSite
{
public:
    CExtCustomizeCmdTreeNode* CreateCmdTreeNode(UINT nBasic, UINT nEffective, CExtCustomizeCmdTreeNode* pParent,
                                                DWORD dwFlags, LPCTSTR, LPCTSTR, LPCTSTR, LPARAM, const CExtCmdIcon*,
                                                int, int, int) override
    {
        // Passes on ids, parent and flags and leaves out texts, LPARAM, icon and widths.
        return new CExtCustomizeCmdTreeNode(nBasic, nEffective, pParent, dwFlags);
    }
    void OnCmdNodeInserted(CExtCustomizeCmdTreeNode*) override {}
    bool IsCommandAllowed(CExtCmdItem* pCmdItem) override { return pCmdItem->m_nCmdID != 712; }
};

TEST_F(CmdTreeNodeProfile, CommandListLines)
{
    Command(710, "&Abrir\tCtrl+O", "Abrir");
    CExtCmdItem* pBlank = Command(711, "", "");
    CExtCmdItem* pRefused = Command(712, "Recusado");
    CExtCmdIcon icon;
    CExtBitmap bmp;
    ASSERT_TRUE(bmp.CreateFilled(RGB(0, 160, 0), CSize(16, 16)));
    icon.m_bmpNormal = bmp;
    ASSERT_TRUE(m_pProfile->SetCommandIcon(710, icon));
    CExtCmdItem* pOpen = m_pProfile->FindCommand(710);
    RecordingCmdList list;
    RefusingSite site;

    // The display text, blanks for tab and line breaks, no "&"; the node's
    // forced texts when the command has none; the icon scaled.
    Node open(710, 710);
    CString sText;
    CExtCmdIcon lineIcon;
    // The tab turns into one blank and the "&" goes, giving "Abrir Ctrl+O". The 16 by 16 icon
    // comes out at the requested 32 by 32.
    ASSERT_TRUE(open.BuildMenuItemText(&list, &site, pOpen, sText, &lineIcon, 32, 32));
    EXPECT_EQ(std::string("Abrir Ctrl+O"), std::string(sText));
    EXPECT_EQ(CSize(32, 32), lineIcon.GetSize());
    // The carriage return and the line feed each become a blank, which is why "Barra  nova" has
    // two; they are not collapsed as they are in registration.
    Node blank(711, 711, nullptr, 0, "Bar&ra\r\nnova");
    ASSERT_TRUE(blank.BuildMenuItemText(&list, &site, pBlank, sText, &lineIcon, 16, 16));
    EXPECT_EQ(std::string("Barra  nova"), std::string(sText));
    // The previous call filled this same icon object, so it must be emptied for a command without
    // an image, not just left alone.
    EXPECT_TRUE(lineIcon.IsEmpty()) << "the command has no image";
    Node refused(712, 712);
    EXPECT_FALSE(refused.BuildMenuItemText(&list, &site, pRefused, sText));
    EXPECT_TRUE(refused.BuildMenuItemText(nullptr, &site, pRefused, sText)) << "no list: nothing to refuse for";

    // A tree into the list: the node, then its subtree in order.
    Node root;
    auto* pFirst = new Node(710, 710);
    auto* pChild = new Node(711, 711);
    auto* pSecond = new Node(712, 712);
    root.InsertNode(nullptr, pFirst);
    pFirst->InsertNode(nullptr, pChild);
    root.InsertNode(nullptr, pSecond);
    // The third argument says whether the node itself is listed, the fourth whether its subtree
    // is. The root is left out here, and each child stands directly after its parent.
    root.AddToCommandList(&list, -1, false, true);
    EXPECT_EQ((std::vector<Node*>{pFirst, pChild, pSecond}), list.m_lines);
    list.m_lines.clear();
    // The null entry stands for a line that is already there. Inserting at 0 must push it to the
    // end and keep the new lines in tree order, so the position has to advance with each
    // insertion.
    list.m_lines.push_back(nullptr);
    root.AddToCommandList(&list, 0, true, true);
    EXPECT_EQ((std::vector<Node*>{&root, pFirst, pChild, pSecond, nullptr}), list.m_lines);
    list.m_lines.clear();
    pFirst->AddToCommandList(&list, -1, true, false);
    EXPECT_EQ((std::vector<Node*>{pFirst}), list.m_lines) << "not deep: the node alone";
}

TEST(CmdTreeNodeTips, ScreenTipExFallsBack)
{
    Node node(1, 1);
    auto* pSecond = new CExtCustomizeCmdScreenTip;
    node.SetScreenTip(pSecond, false, false);
    EXPECT_EQ(pSecond, node.GetScreenTipEx(true)) << "no first tip: the second";
    EXPECT_EQ(pSecond, node.GetScreenTipEx(false));

    // An auto-change node shows the drop-down tip of the chosen command.
    Node autoNode(1, 5, nullptr, Node::__ECTN_TBB_AUTOCHANGE_ID);
    Node* pChosen = new Node(5, 5);
    auto* pChosenTip = new CExtCustomizeCmdScreenTip;
    pChosen->SetScreenTip(pChosenTip, false, false);
    autoNode.InsertNode(nullptr, pChosen);
    EXPECT_EQ(pChosenTip, autoNode.GetScreenTipEx(false));
    // The lookup in the chosen child applies only when the second tip is asked for; a request for
    // the first gives null even though the child has a second one.
    EXPECT_EQ(nullptr, autoNode.GetScreenTipEx(true));

    // Setting the stored tip again keeps it, with or without cloning; a
    // clone of another tip is a new object.
    node.SetScreenTip(pSecond, false, false);
    node.SetScreenTip(pSecond, true, false);
    EXPECT_EQ(pSecond, node.GetScreenTip(false));
    CExtCustomizeCmdScreenTip other;
    other.SetTextMain("outra");
    // This tip lives on the stack, and the node deletes the tips it owns, so it has to be cloned.
    node.SetScreenTip(&other, true, false);
    ASSERT_NE(nullptr, node.GetScreenTip(false));
    EXPECT_NE(&other, node.GetScreenTip(false));
    EXPECT_TRUE(node.GetScreenTip(false)->IsEqual(other));
    // Detaching hands the tip to the caller, who must delete it, and leaves the slot empty.
    std::unique_ptr<CExtCustomizeCmdScreenTip> detached(node.DetachScreenTip(false));
    EXPECT_NE(nullptr, detached);
    EXPECT_EQ(nullptr, node.GetScreenTip(false));
}

} // namespace
