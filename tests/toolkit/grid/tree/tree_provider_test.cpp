// The tree provider: a seeded random walk over every tree operation checked
// against the invariants recomputed from scratch, the edge-case tables, the
// single-pass sort against the repeated rotation passes, the mapping
// template over the tree, and the node cell.
#include <gtest/gtest.h>

#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/tree/tree_grid_data_provider.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

typedef CExtTreeGridCellNode Node;

// Inner columns: 0 the node's label, 1 its sort key, 2 empty.
const LONG kLabel = 0, kKey = 1;

// Every inserted node carries a unique number as its label in a cell, and the same number is kept
// beside the tree in m_labels. Comparing the two shows whether a node's cells travelled with it
// through moves, sorts and copies.
class CTreeFixture
{
public:
    // The columns must exist before the first Insert, which writes into columns 0 and 1.
    CTreeFixture() { m_provider.InsertColumns(0, 3); }

    // All nCount new nodes get the same key but different labels. The first one is returned, and a
    // failed insertion gives null without using up a label.
    Node* Insert(Node* pParent, LONG nPos, ULONG nCount, const char* pszKey = nullptr)
    {
        Node* pFirst = m_provider.InsertNodes(pParent, nPos, nCount);
        if (pFirst == nullptr)
            return nullptr;
        Node* pNode = pFirst;
        // Reaching the new nodes through the sibling links relies on them being adjacent. After
        // the last one pNode may be null or an older sibling, but the loop ends before using it.
        for (ULONG k = 0; k < nCount; ++k, pNode = pNode->GetNextSibling())
        {
            SetText(pNode, kLabel, std::to_string(++m_nLabels));
            // Assigning replaces any entry left behind by a removed node that lived at the same
            // address.
            m_labels[pNode] = std::to_string(m_nLabels);
            if (pszKey != nullptr)
                SetText(pNode, kKey, pszKey);
        }
        return pFirst;
    }
    void SetText(Node* pNode, LONG nColumn, const std::string& text)
    {
        CExtGridCellString cell;
        cell.SetText(text.c_str());
        // A failed ASSERT leaves only this helper, so the random walk asks HasFailure after each
        // step instead of relying on the return.
        ASSERT_TRUE(m_provider.SetNodeCell(pNode, nColumn, &cell));
    }
    std::string Text(Node* pNode, LONG nColumn)
    {
        CExtGridCell* pCell = m_provider.GetNodeCell(pNode, nColumn, nullptr, false, false);
        // The dash keeps a missing cell apart from a cell whose text is empty.
        if (pCell == nullptr)
            return "-";
        CString text;
        pCell->GetText(text);
        return std::string(text);
    }
    // Pre-order with the root first, hidden and collapsed nodes included, so a random pick from
    // this list can also hit the root.
    std::vector<Node*> AllNodes()
    {
        std::vector<Node*> nodes;
        std::function<void(Node*)> walk = [&](Node* pNode) {
            nodes.push_back(pNode);
            for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
                walk(pNode->GetChildAt(i));
        };
        walk(m_provider.GetRootNode());
        return nodes;
    }
    std::string ChildLabels(Node* pParent)
    {
        std::string labels;
        for (ULONG i = 0; i < pParent->GetChildCount(); ++i)
            labels += (i == 0 ? "" : " ") + Text(pParent->GetChildAt(i), kLabel);
        return labels;
    }

    // Everything the provider keeps, against a recount from the links.
    void Check(const std::string& step)
    {
        // The step name is attached to each failure below, which tells a walk of hundreds of
        // checks where it broke.
        SCOPED_TRACE(step);
        Node* pRoot = m_provider.GetRootNode();
        std::vector<Node*> preorder, display;
        std::map<Node*, ULONG> totals, displayed;
        // The lists are filled on the way down, which gives pre-order, while the counts are summed
        // on the way back up from the finished counts of the children. bShown says whether pNode
        // itself is displayed.
        std::function<void(Node*, bool)> walk = [&](Node* pNode, bool bShown) {
            ULONG nTotal = 0, nDisplayed = 0;
            // A node's displayed count depends on its own state and not on its ancestors. An
            // expanded node with two plain children under a collapsed parent still counts 2,
            // though none of them has a row.
            const bool bCounts = pNode->IsExpanded() && !pNode->IsHidden();
            for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
            {
                Node* pChild = pNode->GetChildAt(i);
                EXPECT_EQ(pNode, pChild->GetParentNode());
                EXPECT_EQ(i, pChild->GetIndexInParent());
                EXPECT_EQ(i == 0 ? nullptr : pNode->GetChildAt(i - 1), pChild->GetPrevSibling());
                // For the last child the index i + 1 equals the child count, so this also relies
                // on GetChildAt answering an index past the end with what GetNextSibling returns
                // there.
                EXPECT_EQ(pNode->GetChildAt(i + 1), pChild->GetNextSibling());
                preorder.push_back(pChild);
                // The result is passed down as bShown, so one hidden or collapsed ancestor takes
                // the whole subtree out of the display list.
                const bool bChildShown = bShown && pNode->IsExpanded() && !pChild->IsHidden();
                if (bChildShown)
                    display.push_back(pChild);
                EXPECT_EQ(bChildShown, pChild->IsDisplayed());
                walk(pChild, bChildShown);
                // The walk of the child must have run first, as it fills totals[pChild]. A child
                // with two leaves adds 2 + 1 = 3.
                nTotal += totals[pChild] + 1;
                if (bCounts && !pChild->IsHidden())
                    nDisplayed += displayed[pChild] + 1;
            }
            // A node that loses its last child has to end up collapsed. The root is exempt, since
            // it is expanded even in an empty tree.
            if (pNode != pRoot && pNode->GetChildCount() == 0)
            {
                EXPECT_FALSE(pNode->IsExpanded());
            }
            totals[pNode] = nTotal;
            displayed[pNode] = nDisplayed;
            EXPECT_EQ(nTotal, pNode->GetTotalCount());
            EXPECT_EQ(nDisplayed, pNode->GetDisplayedCount());
        };
        walk(pRoot, true);
        // These two stop the check on a mismatch, because the loops below index the provider by
        // the recounted sizes.
        ASSERT_EQ(preorder.size(), m_provider.GetPreorderNodeCount());
        ASSERT_EQ(display.size(), m_provider.GetDisplayedNodeCount());
        ULONG nOuterColumns = 0, nOuterRows = 0;
        // The storage keeps its outer rows ahead of the nodes, so the node at pre-order index i
        // sits in storage row nOuterRows + i, whether it is displayed or not.
        m_provider.GetStorage().GetOuterItemCounts(&nOuterColumns, &nOuterRows);
        for (size_t i = 0; i < preorder.size(); ++i)
        {
            EXPECT_EQ(preorder[i], m_provider.GetPreorderNodeAt(ULONG(i)));
            EXPECT_EQ(LONG(i), preorder[i]->GetFlatIndex(false, true));
            // The node object is itself the cell in storage column 0, hence the comparison of
            // pointers and not of contents.
            EXPECT_EQ(static_cast<CExtGridCell*>(preorder[i]),
                      m_provider.GetStorage().GetCell(0, nOuterRows + ULONG(i), nullptr, false, false));
            EXPECT_EQ(m_labels[preorder[i]], Text(preorder[i], kLabel));
        }
        for (size_t i = 0; i < display.size(); ++i)
        {
            EXPECT_EQ(display[i], m_provider.GetDisplayedNodeAt(ULONG(i)));
            EXPECT_EQ(LONG(i), display[i]->GetFlatIndex(true, false));
            // Row numbers and display indexes agree only because the fixture never adds header
            // rows. With one header row each node would sit one row lower.
            EXPECT_EQ(display[i], m_provider.GetNodeAtRow(ULONG(i)));
        }
        EXPECT_EQ(display.size(), m_provider.GetRowCount());
    }

    CExtTreeGridDataProvider m_provider;
    // Entries of removed nodes stay here. They do no harm, since Check looks up only nodes that it
    // reaches through the tree.
    std::map<Node*, std::string> m_labels;
    int m_nLabels = 0;
};

// Labels of a copy follow the source, position by position (the stop node
// skipped).
void MapCopiedLabels(CTreeFixture& tree, Node* pSource, Node* pCopy, Node* pStop)
{
    // The copy is a new node that the map does not know yet, so its expected label has to come
    // from the source.
    tree.m_labels[pCopy] = tree.m_labels[pSource];
    // Counts only the children that were copied. With the stop node at index 1 of three, source
    // child 2 pairs with copy child 1.
    ULONG j = 0;
    for (ULONG i = 0; i < pSource->GetChildCount(); ++i)
        if (pSource->GetChildAt(i) != pStop)
            MapCopiedLabels(tree, pSource->GetChildAt(i), pCopy->GetChildAt(j++), pStop);
}

// Climbs the parent links, starting at the node itself, so a node counts as part of its own
// subtree and a null node gives false.
bool IsInSubtree(Node* pNode, Node* pAncestor)
{
    for (; pNode != nullptr; pNode = pNode->GetParentNode())
        if (pNode == pAncestor)
            return true;
    return false;
}

// Each seed starts a fresh tree and applies 300 random operations, with the full recount after
// each one. Refused operations are welcome, because the tree must be consistent after them too.
TEST(TreeProviderTest, RandomOperationsKeepEveryInvariant)
{
    for (unsigned nSeed : {1u, 2u, 3u, 4u, 5u, 6u})
    {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        // A fixed seed lets the same build repeat the same walk, so the seed and step in a failure
        // message are enough to reproduce it.
        std::mt19937 random(nSeed);
        // Gives 0 to nBelow - 1, so nBelow must be at least 1. The callers add 1 or 2 to a child
        // count for that reason.
        auto pick = [&](int nBelow) { return int(random() % unsigned(nBelow)); };
        CTreeFixture tree;
        // Three keys spread over dozens of nodes give the sort step plenty of ties.
        const char* keys[] = {"a", "b", "c"};
        bool bReserved = false;
        for (int nStep = 0; nStep < 300; ++nStep)
        {
            // Collected anew in every step, since the step before may have removed nodes and left
            // older pointers dangling.
            std::vector<Node*> nodes = tree.AllNodes();
            Node* pAny = nodes[size_t(pick(int(nodes.size())))];
            Node* pOther = nodes[size_t(pick(int(nodes.size())))];
            // Below six nodes, the root included, the step is an insertion. This grows the first
            // tree from the bare root and refills one that a removal has emptied.
            const int nOperation = nodes.size() < 6 ? 0 : pick(12);
            std::string step = std::to_string(nStep) + " op " + std::to_string(nOperation);
            switch (nOperation)
            {
            case 0:
            case 1:
                // The position runs from -1, which appends, to the child count. With two children
                // pick(4) - 1 gives -1, 0, 1 or 2.
                tree.Insert(pAny, pick(int(pAny->GetChildCount()) + 2) - 1, ULONG(pick(3) + 1), keys[pick(3)]);
                break;
            case 2:
                // Up to 40 nodes one removal in eight is skipped, and above that none is, which
                // holds the size down. Picking the root empties the tree but leaves the root in
                // place.
                if (pick(8) != 0 || nodes.size() > 40)
                    tree.m_provider.RemoveNode(pAny, pick(3) == 0);
                break;
            case 3:
            case 4:
                tree.m_provider.ExpandNode(pAny, pick(3) + 1);
                break;
            case 5:
                pAny->SetHidden(tree.m_provider, !pAny->IsHidden());
                break;
            case 6:
                // The result is ignored because a random pair may be an impossible move, such as a
                // node into its own subtree. Check has to pass either way.
                tree.m_provider.MoveNode(pAny, pOther, pick(int(pOther->GetChildCount()) + 2) - 1, true, false, false,
                                         0, false, nullptr);
                break;
            case 7:
                // The target must lie outside the source and the source must not be the root. The
                // size limit is there because a copy can nearly double the tree.
                if (!IsInSubtree(pOther, pAny) && pAny->GetParentNode() != nullptr && nodes.size() < 60)
                {
                    Node* pCopy = tree.m_provider.CopyNodeTree(pAny, pOther, nullptr, pick(3) - 1, pick(4), true);
                    ASSERT_NE(nullptr, pCopy);
                    MapCopiedLabels(tree, pAny, pCopy, nullptr);
                }
                break;
            case 8:
                tree.m_provider.RelocateNode(pAny, pOther, pick(int(pOther->GetChildCount()) + 2) - 1);
                break;
            case 9:
            {
                CExtGridDataSortOrder order;
                // The key goes in either direction, and half of the time the label follows as a
                // second key to order the nodes with equal keys.
                order.Add(kKey, pick(2) == 0);
                if (pick(2) == 0)
                    order.Add(kLabel, true);
                EXPECT_TRUE(tree.m_provider.SortChildren(pAny, order, nullptr));
                break;
            }
            case 10:
                // Splits this operation three ways: half of the time hidden bits with one rebuild,
                // a quarter a rebuild with a callback, and a quarter the reserved columns.
                if (pick(2) == 0)
                {
                    // Hidden bits of many nodes, then one rebuild.
                    for (Node* pNode : nodes)
                        if (pick(4) == 0)
                            CExtTreeGridDataProvider::SetNodeHiddenBit(pNode, !pNode->IsHidden());
                    // The bit setter is given a node and a flag but no provider, so the display
                    // list is brought up to date here, before Check compares it.
                    tree.m_provider.RebuildDisplay();
                    break;
                }
                if (pick(2) == 0)
                {
                    // The bits set by the rebuild's own walk: asked in
                    // pre-order for the nodes under no hidden one, which
                    // are shown.
                    std::map<Node*, bool> hide;
                    // All answers are drawn beforehand, so the callback and the recount below work
                    // from the same ones.
                    for (Node* pNode : nodes)
                        hide[pNode] = pick(3) == 0;
                    std::vector<Node*> asked;
                    tree.m_provider.RebuildDisplay([&](ULONG nIndex, Node* pNode) {
                        EXPECT_EQ(pNode, tree.m_provider.GetPreorderNodeAt(nIndex));
                        asked.push_back(pNode);
                        return hide[pNode];
                    });
                    std::vector<Node*> expectedAsked;
                    // Rebuilds the expected questions from the links. If a node and its child both
                    // have a hide answer, only the node is asked and hidden. The child is never
                    // asked and its own bit must be clear.
                    std::function<void(Node*, bool)> expect = [&](Node* pNode, bool bUnderHidden) {
                        for (ULONG i = 0; i < pNode->GetChildCount(); ++i)
                        {
                            Node* pChild = pNode->GetChildAt(i);
                            if (!bUnderHidden)
                                expectedAsked.push_back(pChild);
                            const bool bHidden = !bUnderHidden && hide[pChild];
                            EXPECT_EQ(bHidden, pChild->IsHidden()) << tree.m_labels[pChild];
                            expect(pChild, bUnderHidden || bHidden);
                        }
                    };
                    expect(tree.m_provider.GetRootNode(), false);
                    // Comparing the whole lists fixes the order of the questions as well as the
                    // set of nodes asked.
                    EXPECT_EQ(expectedAsked, asked);
                    break;
                }
                // The two calls must alternate, as each undoes the other: the column count goes
                // from 3 to 2 and back to 3. bReserved is flipped before the count is compared, so
                // it already describes the new state.
                if (!bReserved)
                    EXPECT_TRUE(tree.m_provider.ReserveColumns(2, 1, 1));
                else
                    EXPECT_TRUE(tree.m_provider.UnreserveColumns(1, 1, 2));
                bReserved = !bReserved;
                EXPECT_EQ(bReserved ? 2u : 3u, tree.m_provider.GetColumnCount());
                break;
            default:
                tree.m_provider.MoveNode(pAny, pOther, pick(3) - 1, false, false, true, 2, false, nullptr);
                // A copy made this way may land inside its own source, so MapCopiedLabels is not
                // used and the expected labels are read back from the cells. In this step Check
                // therefore tests links and counts, and the labels serve the steps that follow.
                tree.m_labels.clear();
                for (Node* pNode : tree.AllNodes())
                    tree.m_labels[pNode] = tree.Text(pNode, kLabel);
                break;
            }
            tree.Check(step);
            // Stops at the first bad step and drops the remaining seeds, since later operations on
            // a broken tree would only bury the cause. It also catches an ASSERT that left just a
            // helper.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// ---- edge cases -------------------------------------------------------------

TEST(TreeProviderTest, NewProviderAndInsertion)
{
    CExtTreeGridDataProvider provider;
    EXPECT_EQ(0u, provider.GetColumnCount());
    EXPECT_EQ(0u, provider.GetRowCount());
    // The storage is one column and one row larger than what the provider reports. Column 0 holds
    // the node cells, and the extra row is still there after all nodes below the root are removed.
    EXPECT_EQ(1u, provider.GetStorage().GetColumnCount());
    EXPECT_EQ(1u, provider.GetStorage().GetRowCount());
    EXPECT_TRUE(provider.GetRootNode()->IsExpanded());
    EXPECT_EQ(19, provider.m_nDefaultIndent);

    Node* pFirst = provider.InsertNodes(nullptr, -1, 3);
    ASSERT_NE(nullptr, pFirst);
    for (ULONG i = 0; i < 3; ++i)
    {
        Node* pNode = provider.GetRootNode()->GetChildAt(i);
        EXPECT_EQ(LONG(i), pNode->GetFlatIndex(true, false));
        EXPECT_EQ(LONG(i), pNode->GetFlatIndex(false, true));
        EXPECT_EQ(1u, pNode->GetLevel());
    }
    // Under a collapsed node: no display rows, every total raised.
    Node* pChild = provider.InsertNodes(pFirst, -1, 1);
    Node* pGrand = provider.InsertNodes(pChild, -1, 2);
    ASSERT_NE(nullptr, pGrand);
    EXPECT_EQ(3u, provider.GetDisplayedNodeCount());
    // The first node holds its child and that child's two nodes, 1 + 2 = 3. The root holds its
    // three children and those three, 6 in all.
    EXPECT_EQ(3u, pFirst->GetTotalCount());
    EXPECT_EQ(2u, pChild->GetTotalCount());
    EXPECT_EQ(6u, provider.GetRootNode()->GetTotalCount());
    EXPECT_EQ(nullptr, provider.InsertNodes(nullptr, 0, 0));
    // Rows only into the header area; removal and swaps refused.
    LONG nSwaps = 0;
    EXPECT_FALSE(provider.RemoveRows(0, 1));
    EXPECT_FALSE(provider.SwapSeries(0, 1, nSwaps, nullptr, false));
    // With no header rows yet, position 1 lies past the header area and is refused, while position
    // 0 is accepted.
    EXPECT_FALSE(provider.InsertRows(1, 1));
    EXPECT_TRUE(provider.InsertRows(0, 1));
    provider.SetOuterItemCounts(0, 1);
    // Starting at 9 shows that both outputs are really written, the zero included.
    ULONG nOuterColumns = 9, nOuterRows = 9;
    provider.GetOuterItemCounts(&nOuterColumns, &nOuterRows);
    EXPECT_EQ(0u, nOuterColumns);
    EXPECT_EQ(1u, nOuterRows);
    // One header row and three displayed nodes. The first node moves from row 0 to row 1.
    EXPECT_EQ(4u, provider.GetRowCount());
    EXPECT_EQ(pFirst, provider.GetNodeAtRow(1));
}

TEST(TreeProviderTest, ExpandHideAndRemoveTable)
{
    CExtTreeGridDataProvider provider;
    // The tree is two top nodes, the first with two children, and the first of those with two
    // leaves. InsertNodes returns the first node of a batch, so pChildren is only the first child.
    Node* pTop = provider.InsertNodes(nullptr, -1, 2);
    Node* pSecond = pTop->GetNextSibling();
    Node* pChildren = provider.InsertNodes(pTop, -1, 2);
    provider.InsertNodes(pChildren, -1, 2);
    EXPECT_FALSE(provider.ExpandNode(pTop, 1)); // collapsed already
    // Mode 1 collapses, mode 2 expands, and a call that changes nothing returns false. The state
    // of a node can change while its parent is collapsed, and it then shows up once the parent
    // opens.
    EXPECT_TRUE(provider.ExpandNode(pChildren, 2));
    EXPECT_EQ(2u, provider.GetDisplayedNodeCount()); // parent still collapsed
    EXPECT_TRUE(provider.ExpandNode(pTop, 3));
    EXPECT_FALSE(provider.ExpandNode(pTop, 2)); // expanded already
    // The two top nodes, two children and two leaves. Without the two top nodes that leaves the 4
    // expected for pTop.
    EXPECT_EQ(6u, provider.GetDisplayedNodeCount());
    EXPECT_EQ(4u, pTop->GetDisplayedCount());
    // Hiding a displayed expanded node with 4 displayed descendants: 5 rows.
    pTop->SetHidden(provider, true);
    EXPECT_EQ(1u, provider.GetDisplayedNodeCount());
    EXPECT_EQ(pSecond, provider.GetDisplayedNodeAt(0));
    // A hidden node reports level 0, where a displayed top node has level 1, and nodes below it
    // have no display index.
    EXPECT_EQ(0u, pTop->GetLevel());
    EXPECT_EQ(-1, pChildren->GetFlatIndex(true, false));
    pTop->SetHidden(provider, false);
    EXPECT_EQ(6u, provider.GetDisplayedNodeCount());
    // Collapsing a node whose descendants are all hidden removes nothing.
    Node* pOther = pChildren->GetNextSibling();
    Node* pLeaf = provider.InsertNodes(pOther, -1, 1);
    EXPECT_TRUE(provider.ExpandNode(pOther, 2));
    pLeaf->SetHidden(provider, true);
    const ULONG nBefore = provider.GetDisplayedNodeCount();
    // The call still returns true, because the node did change its state even though no row went
    // away.
    EXPECT_TRUE(provider.ExpandNode(pOther, 1));
    EXPECT_EQ(nBefore, provider.GetDisplayedNodeCount());
    // Removing a node with children counts itself; the root keeps itself.
    EXPECT_EQ(3u, provider.RemoveNode(pChildren, false));
    EXPECT_EQ(4u, provider.RemoveNode(provider.GetRootNode(), false));
    EXPECT_EQ(0u, provider.GetRowCount());
    EXPECT_NE(nullptr, provider.GetRootNode());
    EXPECT_EQ(1u, provider.GetStorage().GetRowCount());
}

TEST(TreeProviderTest, MovingIntoOwnSubtreeAndReservedColumns)
{
    CExtTreeGridDataProvider provider;
    provider.InsertColumns(0, 2);
    Node* pTop = provider.InsertNodes(nullptr, -1, 2);
    Node* pChild = provider.InsertNodes(pTop, -1, 1);
    bool bInto = false;
    struct
    {
        bool bAllow;
        bool bExpected;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& each : cases)
    {
        // The flag decides only the answer. That the target lies in the node's own subtree is
        // reported through bInto in both cases.
        EXPECT_EQ(each.bExpected, provider.CanMoveNode(pTop, pChild, 0, each.bAllow, &bInto));
        EXPECT_TRUE(bInto);
    }
    EXPECT_FALSE(provider.CanMoveNode(provider.GetRootNode(), nullptr, 0, true, nullptr));
    EXPECT_FALSE(provider.CanMoveNode(pTop, nullptr, 0, false, nullptr)); // its own place
    // A real move into the own subtree is refused even with the permitting flag, since the node
    // would become its own ancestor. The same call as a copy succeeds below.
    EXPECT_EQ(nullptr, provider.MoveNode(pTop, pChild, 0, true, false, false, 0, true, nullptr));
    // A copy into its own subtree stops at the copy.
    Node* pCopy = provider.MoveNode(pTop, pChild, 0, false, false, false, 0, true, nullptr);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(pChild, pCopy->GetParentNode());
    // The copy of pTop has one child, the copy of pChild. That one has no children, because the
    // only child of pChild at this point is the new copy itself, which is skipped.
    EXPECT_EQ(1u, pCopy->GetChildCount());
    EXPECT_EQ(0u, pCopy->GetChildAt(0)->GetChildCount());

    EXPECT_TRUE(provider.SetReservedColumnCount(3));
    // Growing the reserve to 3 and shrinking it to 1 must both leave the two ordinary columns
    // alone.
    EXPECT_EQ(2u, provider.GetColumnCount());
    EXPECT_EQ(3u, provider.GetReservedColumnCount());
    EXPECT_TRUE(provider.SetReservedColumnCount(1));
    EXPECT_EQ(2u, provider.GetColumnCount());
}

// The walks over A (expanded: A1, A2 (collapsed: A21)), B (hidden), C.
TEST(TreeProviderTest, NavigationWalksTable)
{
    CTreeFixture tree;
    Node* pA = tree.Insert(nullptr, -1, 1);
    Node* pA1 = tree.Insert(pA, -1, 1);
    Node* pA2 = tree.Insert(pA, -1, 1);
    Node* pA21 = tree.Insert(pA2, -1, 1);
    Node* pB = tree.Insert(nullptr, -1, 1);
    Node* pC = tree.Insert(nullptr, -1, 1);
    // Only A is expanded and A2 stays collapsed, so the full order is A, A1, A2, A21, B, C while
    // the display shows A, A1, A2, C.
    tree.m_provider.ExpandNode(pA, 2);
    pB->SetHidden(tree.m_provider, true);
    typedef CExtTreeGridDataProvider P;
    // The table stores results, not arguments: every walk has already run when the array is built,
    // and the loop after it only compares.
    struct
    {
        const char* pszWalk;
        Node* pFound;
        Node* pExpected;
    } cases[] = {
        {"next, enter children", P::NextNode(pA, false, true, true, false), pA1},
        {"next, collapsed not entered in display order", P::NextNode(pA2, false, true, true, false), pC},
        {"next, collapsed entered", P::NextNode(pA2, false, false, true, false), pA21},
        {"next, climbing in display order", P::NextNode(pA21, false, true, false, false), pC},
        {"next, no climbing", P::NextNode(pA21, false, false, false, false), nullptr},
        {"next sibling, hidden skipped", P::NextNode(pA, true, true, true, false), pC},
        {"next sibling, hidden included", P::NextNode(pA, true, true, true, true), pB},
        {"previous, last descendant", P::PreviousNode(pC, false, false, false), pA21},
        {"previous, expanded only", P::PreviousNode(pC, false, true, false), pA2},
        {"previous, the parent", P::PreviousNode(pA1, false, true, false), pA},
        {"previous, never the root", P::PreviousNode(pA, false, true, false), nullptr},
        {"in order, into children", P::NextNodeInOrder(pA2, false, false, false), pA21},
        {"in order, collapsed skipped", P::NextNodeInOrder(pA2, false, true, false), pC},
        {"in order, hidden included", P::NextNodeInOrder(pA21, false, false, true), pB},
        {"in order, never the root", P::NextNodeInOrder(pC, false, false, true), nullptr},
        {"back in order", P::PreviousNodeInOrder(pC, false, false, false), pA21},
        {"back in order, collapsed skipped", P::PreviousNodeInOrder(pC, false, true, false), pA2},
        {"back in order, first child", P::PreviousNodeInOrder(pA1, false, false, false), pA},
    };
    // Labels make a failure readable where addresses would not. A null result looks up as an empty
    // text, which no inserted node has as its label.
    for (const auto& each : cases)
        EXPECT_EQ(tree.m_labels[each.pExpected], tree.m_labels[each.pFound]) << each.pszWalk;
}

// ---- sorting ------------------------------------------------------------------

class CSortLog : public CExtTreeGridDataProvider::ITreeDataProviderEvents
{
public:
    void OnSortChildrenBegin() override { m_lines.push_back("begin"); }
    void OnSortChildrenEnd() override { m_lines.push_back("end"); }
    // Logs the running number of the exchange within one sort, so two exchanges appear as x0 and
    // x1.
    void OnChildrenExchanged(Node*, Node*, LONG nCount) override { m_lines.push_back("x" + std::to_string(nCount)); }
    std::vector<std::string> m_lines;
};

TEST(TreeProviderTest, SortingAnOrderedLevelExchangesNothing)
{
    CTreeFixture tree;
    for (const char* pszKey : {"a", "b", "b", "c"})
        tree.Insert(nullptr, -1, 1, pszKey);
    CExtGridDataSortOrder order;
    order.Add(kKey, true);
    CSortLog log;
    EXPECT_TRUE(tree.m_provider.SortChildren(nullptr, order, &log));
    EXPECT_EQ((std::vector<std::string>{"begin", "end"}), log.m_lines);
    // Add appends a further key, so without emptying the list the ascending key would still come
    // first.
    order.Empty();
    order.Add(kKey, false);
    log.m_lines.clear();
    EXPECT_TRUE(tree.m_provider.SortChildren(nullptr, order, &log));
    // Descending, ties in their order: c b b a from 4 2 3 1.
    EXPECT_EQ("4 2 3 1", tree.ChildLabels(tree.m_provider.GetRootNode()));
    EXPECT_EQ((std::vector<std::string>{"begin", "x0", "x1", "end"}), log.m_lines); // places 0 and 3
    // Sorting twice changes nothing.
    log.m_lines.clear();
    EXPECT_TRUE(tree.m_provider.SortChildren(nullptr, order, &log));
    // Only the begin and end lines: they are reported even when nothing has to move.
    EXPECT_EQ(2u, log.m_lines.size());
    tree.Check("sorted");
    // A column past the count fails.
    CExtGridDataSortOrder bad;
    // The fixture has three columns, so index 7 does not exist and the sort has to report failure.
    bad.Add(7, true);
    EXPECT_FALSE(tree.m_provider.SortChildren(nullptr, bad, nullptr));
}

// The rotation passes: a quicksort over child indexes whose exchanges rotate
// the later child to the earlier place, repeated until a pass exchanges
// nothing; ties go by the index each child had when the sort began.
class CPassSorter
{
public:
    CPassSorter(CTreeFixture& tree, Node* pParent) : m_tree(tree), m_pParent(pParent)
    {
        // Taken before any exchange, while the indexes still are the original order. Compare uses
        // them to settle equal keys.
        for (ULONG i = 0; i < pParent->GetChildCount(); ++i)
            m_start[pParent->GetChildAt(i)] = i;
    }
    int Compare(ULONG i, ULONG j)
    {
        // Only a child compared with itself gives 0. Without this test it would fall through to
        // the start indexes and give 1, and the scan from the right would run past the pivot.
        if (i == j)
            return 0;
        Node* a = m_pParent->GetChildAt(i);
        Node* b = m_pParent->GetChildAt(j);
        const int nKeys = m_tree.Text(a, kKey).compare(m_tree.Text(b, kKey));
        if (nKeys != 0)
            return nKeys < 0 ? -1 : 1;
        // Two different children never tie, as their start indexes differ. The sorted order is
        // therefore unique, and it is the stable one.
        return m_start[a] < m_start[b] ? -1 : 1;
    }
    // Partitions the range around the child at the middle index, then recurses into the two parts.
    // An empty parent gives the range 0 to -1, for which nothing runs.
    void Pass(LONG nFirst, LONG nLast, LONG& nExchanges)
    {
        LONG i = nFirst, j = nLast, p = (nFirst + nLast) / 2;
        while (i <= j)
        {
            while (Compare(ULONG(i), ULONG(p)) < 0)
                ++i;
            while (Compare(ULONG(j), ULONG(p)) > 0)
                --j;
            if (i <= j)
            {
                if (i != j && Compare(ULONG(i), ULONG(j)) != 0)
                {
                    m_tree.m_provider.ExchangeChildren(ULONG(i), ULONG(j), nExchanges, nullptr, m_pParent);
                    // The pivot is followed by index as if two children had swapped places. A
                    // rotation of c b a at places 0 and 2 gives a c b, so index 1 now names c
                    // instead of b. One pass may thus leave the range unsorted, and Sort repeats
                    // it.
                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;
                }
                ++i;
                --j;
            }
        }
        if (nFirst < j)
            Pass(nFirst, j, nExchanges);
        if (i < nLast)
            Pass(i, nLast, nExchanges);
    }
    void Sort()
    {
        // The limit turns passes that never settle into a reported failure instead of a hanging
        // test.
        for (int nPasses = 0; nPasses < 1000; ++nPasses)
        {
            LONG nExchanges = 0;
            Pass(0, LONG(m_pParent->GetChildCount()) - 1, nExchanges);
            if (nExchanges == 0)
                return;
        }
        ADD_FAILURE() << "the passes do not end";
    }

    CTreeFixture& m_tree;
    Node* m_pParent;
    std::map<Node*, ULONG> m_start;
};

// Sorts two equal trees, one through SortChildren and one through the passes, and compares the
// label order. As the passes have just one possible result, a match also shows that SortChildren
// keeps ties in their order.
TEST(TreeProviderTest, SinglePassSortMatchesTheRotationPasses)
{
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed)
    {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        std::mt19937 random(nSeed);
        // Gives 2 to 200 children with 1 to 6 different keys. With a single key all children tie
        // and the order has to stay as it was.
        const int nChildren = 2 + int(random() % 199);
        const int nKeys = 1 + int(random() % 6);
        CTreeFixture sorted, passes;
        for (CTreeFixture* pTree : {&sorted, &passes})
        {
            // Each tree gets its own generator with the same seed, so both are built alike and
            // equal labels stand for matching nodes.
            std::mt19937 same(nSeed * 7);
            Node* pParent = pTree->Insert(nullptr, -1, 1);
            for (int i = 0; i < nChildren; ++i)
            {
                const std::string key(1, char('a' + same() % unsigned(nKeys)));
                Node* pChild = pTree->Insert(pParent, -1, 1, key.c_str());
                // About a quarter of the children get one or two nodes of their own, so that whole
                // subtrees have to move along. Their key plays no part, since only one level is
                // sorted.
                if (same() % 4 == 0)
                    pTree->Insert(pChild, -1, 1 + same() % 2, "z");
            }
            // With the parent expanded the sorted children have rows, so the checks at the end
            // cover the display order as well.
            pTree->m_provider.ExpandNode(pParent, 2);
        }
        CExtGridDataSortOrder order;
        order.Add(kKey, true);
        Node* pSortedParent = sorted.m_provider.GetRootNode()->GetChildAt(0);
        Node* pPassesParent = passes.m_provider.GetRootNode()->GetChildAt(0);
        ASSERT_TRUE(sorted.m_provider.SortChildren(pSortedParent, order, nullptr));
        CPassSorter(passes, pPassesParent).Sort();
        EXPECT_EQ(passes.ChildLabels(pPassesParent), sorted.ChildLabels(pSortedParent));
        sorted.Check("single pass");
        passes.Check("rotations");
    }
}

// ---- the mapping template and the node cell -------------------------------------

TEST(TreeProviderTest, MappingTemplateDropsRefusedRowsFromItsView)
{
    CExtTreeGridMDP provider;
    EXPECT_EQ(CExtTreeGridMDP::MAPPING_COLUMNS_AUTO_OFF | CExtTreeGridMDP::MAPPING_ROWS_AUTO_OFF,
              provider.m_nMappingFlags);
    provider.InsertColumns(0, 1);
    provider.InsertNodes(nullptr, -1, 3);
    ASSERT_TRUE(provider.EnableRowMapping(true));
    EXPECT_EQ(3u, provider.GetRowCount());
    // The call returns false because no node is removed, yet the row leaves the mapped view: 3
    // rows become 2 while the tree still displays 3 nodes.
    EXPECT_FALSE(provider.RemoveRows(1, 1));
    EXPECT_EQ(2u, provider.GetRowCount());
    EXPECT_EQ(3u, provider.GetDisplayedNodeCount());
    Node* pThird = provider.GetRootNode()->GetChildAt(2);
    // View row 1 now maps to storage row 2, past the dropped row. GetNodeAtRow takes the unmapped
    // number, so the row has to be translated first.
    EXPECT_EQ(pThird, provider.GetNodeAtRow(provider.MapRowToStorage(1)));
}

TEST(TreeProviderTest, NodeCellExtentsCloneAndArchive)
{
    CExtTreeGridDataProvider provider;
    Node* pNode = provider.InsertNodes(nullptr, -1, 1);
    provider.InsertNodes(pNode, -1, 2);
    provider.ExpandNode(pNode, 2);
    INT nValue = 0;
    ASSERT_TRUE(pNode->GetExtent(nValue, 0));
    // Computed from the system metric, so the expected default follows the settings of the machine
    // that runs the test.
    EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL) + 1, nValue);
    ASSERT_TRUE(pNode->GetExtent(nValue, 1));
    EXPECT_EQ(32767, nValue);
    EXPECT_EQ(-1, pNode->GetIndent());
    EXPECT_EQ(1, pNode->GetExpandButtonState());
    const INT values[5] = {25, 3, 90, 4, 6}; // current, minimum, maximum, after, before
    // The second argument selects the extent: 0 the current one, -1 the minimum, 1 the maximum.
    // All five values differ, so a mix-up between them cannot go unnoticed.
    pNode->SetExtent(values[0], 0);
    pNode->SetExtent(values[1], -1);
    pNode->SetExtent(values[2], 1);
    pNode->SetExtraSpace(values[3], true);
    pNode->SetExtraSpace(values[4], false);
    // Takes the base class, so one check serves the assigned node, the clone and the loaded node.
    // The outputs start at 0, which is none of the expected values, so one left unwritten shows.
    auto expectExtents = [&](const CExtGridCell& cell) {
        INT nCurrent = 0, nMin = 0, nMax = 0, nAfter = 0, nBefore = 0;
        cell.GetExtent(nCurrent, 0);
        cell.GetExtent(nMin, -1);
        cell.GetExtent(nMax, 1);
        cell.GetExtraSpace(nAfter, true);
        cell.GetExtraSpace(nBefore, false);
        EXPECT_EQ((std::vector<INT>{25, 3, 90, 4, 6}), (std::vector<INT>{nCurrent, nMin, nMax, nAfter, nBefore}));
    };
    // Assign and Clone copy the extents, never the tree.
    Node assigned;
    assigned.Assign(*pNode);
    expectExtents(assigned);
    EXPECT_EQ(0u, assigned.GetChildCount());
    EXPECT_FALSE(assigned.IsExpanded() && assigned.GetParentNode() != nullptr);
    IMalloc* pMalloc = provider.GetStorage().GetCellAllocator();
    CExtGridCell* pClone = pNode->Clone(pMalloc);
    ASSERT_NE(nullptr, pClone);
    // The clone must keep the node's own class, which the static_cast below depends on.
    EXPECT_TRUE(pClone->IsKindOf(RUNTIME_CLASS(CExtTreeGridCellNode)));
    expectExtents(*pClone);
    EXPECT_EQ(0u, static_cast<Node*>(pClone)->GetChildCount());
    // A clone made with an allocator has to go back through the same allocator, while the one made
    // with null comes from the heap and is deleted.
    DestroyGridCell(pClone, pMalloc);
    CExtGridCell* pHeapClone = pNode->Clone(nullptr);
    ASSERT_NE(nullptr, pHeapClone);
    EXPECT_TRUE(pHeapClone->IsKindOf(RUNTIME_CLASS(CExtTreeGridCellNode)));
    delete pHeapClone;
    // The archive: five base words, then the five extents; no structure.
    CMemFile file;
    {
        // The inner block closes the archive, which flushes its buffer into the file. Only after
        // that is the length complete.
        CArchive ar(&file, CArchive::store);
        pNode->Serialize(ar);
    }
    // Five base words and five extents are ten values of 4 bytes each.
    EXPECT_EQ(40u, file.GetLength());
    // Writing left the position at the end of the file, so loading needs it back at the start.
    file.SeekToBegin();
    Node loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    expectExtents(loaded);
    EXPECT_EQ(0u, loaded.GetChildCount());
    // The saved node was expanded and had button state 1. The loaded one has no children and gives
    // 0, as neither is stored.
    EXPECT_EQ(0, loaded.GetExpandButtonState());
}

} // namespace
