// The expression node on its own: a new node, children and parents,
// adopting, spans, the node set, and the text of hand-made trees.
#include <gtest/gtest.h>

#include "toolkit/formula/formula_item.h"

#include <memory>
#include <string>
#include <vector>

namespace {

CExtFormulaItem* NewItem(UINT nKind, const char* pszText, LONG nBegin = 0, LONG nEnd = 0)
{
    CExtFormulaItem* pItem = new CExtFormulaItem(nKind);
    pItem->m_strText = pszText;
    pItem->m_nBegin = nBegin;
    pItem->m_nEnd = nEnd;
    pItem->m_nBeginColumn = nBegin + 100;
    pItem->m_nEndColumn = nEnd + 100;
    pItem->m_nBeginLine = nBegin + 200;
    pItem->m_nEndLine = nEnd + 200;
    return pItem;
}

TEST(FormulaItem, NewNode)
{
    CExtFormulaItem item;
    EXPECT_EQ(CExtFormulaItem::KIND_EMPTY, item.m_nKind);
    EXPECT_EQ(CExtFormulaItem::KIND_RANGE, CExtFormulaItem(CExtFormulaItem::KIND_RANGE).m_nKind);
    EXPECT_EQ(nullptr, item.m_pParent);
    EXPECT_TRUE(item.m_strText.IsEmpty());
    EXPECT_TRUE(item.m_strDescription.IsEmpty());
    EXPECT_EQ(0, item.m_nBegin);
    EXPECT_EQ(0, item.m_nEnd);
    EXPECT_EQ(0, item.m_nBeginColumn + item.m_nBeginLine + item.m_nEndColumn + item.m_nEndLine);
    EXPECT_EQ(0, item.m_nFormatFlags);
    // COLORREF is unsigned, so the cast turns -1 into 0xFFFFFFFF, which can't be confused with
    // black (0).
    EXPECT_EQ(static_cast<COLORREF>(-1), item.m_clr);
    EXPECT_EQ(CRect(-1, -1, -1, -1), item.m_rcReference);
    EXPECT_EQ(CRect(-1, -1, -1, -1), item.m_rcReferenceAsWritten);
    EXPECT_EQ(0, item.m_ranges.GetSize());
    EXPECT_EQ(0, item.GetChildCount());
    EXPECT_EQ(nullptr, item.GetChild(0));
    EXPECT_EQ("=", std::string(item.GetText())) << "an empty root prints only the equals sign";
}

TEST(FormulaItem, ChildrenParentsAndAdopting)
{
    // The count is static and covers every live node in the process, so the checks compare with
    // this baseline. The inner block makes the destructor of call run before the last check.
    const LONG nLiveBefore = CExtFormulaItem::GetLiveItemCount();
    {
        CExtFormulaItem call(CExtFormulaItem::KIND_FUNCTION_CALL);
        call.m_strText = "F";
        CExtFormulaItem* pA = NewItem(CExtFormulaItem::KIND_IDENTIFIER, "a");
        CExtFormulaItem* pB = NewItem(CExtFormulaItem::KIND_IDENTIFIER, "b");
        CExtFormulaItem* pC = NewItem(CExtFormulaItem::KIND_IDENTIFIER, "c");
        // The return value is the index really used. b lands at 0, a inserted at 0 pushes b to 1,
        // and c asked for 7 with two children present lands at 2.
        EXPECT_EQ(0, call.AddChild(pB));
        EXPECT_EQ(0, call.InsertChild(pA, 0));
        EXPECT_EQ(2, call.InsertChild(pC, 7)) << "beyond the end: at the end";
        EXPECT_EQ(&call, pA->m_pParent);
        EXPECT_EQ(&call, pC->m_pParent);
        EXPECT_EQ("=F(a,b,c)", std::string(call.GetText()));
        EXPECT_EQ(pB, call.GetChild(1));
        // With three children the valid indexes are 0 to 2. One past the end and a negative index
        // both give null.
        EXPECT_EQ(nullptr, call.GetChild(3));
        EXPECT_EQ(nullptr, call.GetChild(-1));
        EXPECT_EQ("a", std::string(pA->GetText())) << "no equals sign below the root";

        CExtFormulaItem* pOther = new CExtFormulaItem;
        pOther->AddChild(NewItem(CExtFormulaItem::KIND_INTEGER, "1"));
        pOther->AddChild(NewItem(CExtFormulaItem::KIND_INTEGER, "2"));
        // Passing false leaves the emptied donor alive, so it can be filled again below. The two
        // nodes go after the existing three in their old order.
        call.AdoptChildren(pOther, false);
        EXPECT_EQ(0, pOther->GetChildCount());
        EXPECT_EQ(5, call.GetChildCount());
        // Adopting must also redirect the parent pointer. Otherwise the moved nodes would still
        // point at pOther, which is destroyed a few lines on.
        EXPECT_EQ(&call, call.GetChild(4)->m_pParent);
        EXPECT_EQ("=F(a,b,c,1,2)", std::string(call.GetText()));
        pOther->AddChild(NewItem(CExtFormulaItem::KIND_STRING, "x"));
        call.AdoptChildren(pOther, true); // destroys pOther
        EXPECT_EQ("=F(a,b,c,1,2,\"x\")", std::string(call.GetText()));

        // The pointers are saved first because, once detached, the six nodes can be reached in no
        // other way.
        std::vector<CExtFormulaItem*> children;
        for (INT_PTR i = 0; i < call.GetChildCount(); ++i)
            children.push_back(call.GetChild(i));
        call.DetachChildren();
        EXPECT_EQ(0, call.GetChildCount());
        // Seven is call itself plus a, b, c, 1, 2 and x. pOther no longer counts, since the second
        // adoption destroyed it.
        EXPECT_EQ(nLiveBefore + 7, CExtFormulaItem::GetLiveItemCount()) << "detached, not destroyed";
        // Adding the nodes back gives call ownership again. Without this, DeleteChildren would
        // find nothing and the six would leak.
        for (CExtFormulaItem* pItem : children)
            call.AddChild(pItem);
        call.DeleteChildren();
        EXPECT_EQ(0, call.GetChildCount());
        EXPECT_EQ(nLiveBefore + 1, CExtFormulaItem::GetLiveItemCount());
    }
    EXPECT_EQ(nLiveBefore, CExtFormulaItem::GetLiveItemCount());
}

TEST(FormulaItem, SpansCopied)
{
    // The operator covers 5 to 6 and its operands 3 to 4 and 7 to 9, so the node's own span
    // differs from that of the whole expression, 3 to 9.
    std::unique_ptr<CExtFormulaItem> pOther(NewItem(CExtFormulaItem::KIND_ADD, "+", 5, 6));
    pOther->AddChild(NewItem(CExtFormulaItem::KIND_INTEGER, "1", 3, 4));
    pOther->AddChild(NewItem(CExtFormulaItem::KIND_INTEGER, "22", 7, 9));

    CExtFormulaItem item;
    // The first flag chooses between the node's own span (false) and one that takes in its
    // children (true). The other two select the begin and the end.
    item.CopySpan(pOther.get(), false, true, false);
    EXPECT_EQ(5, item.m_nBegin);
    EXPECT_EQ(105, item.m_nBeginColumn);
    EXPECT_EQ(205, item.m_nBeginLine);
    EXPECT_EQ(0, item.m_nEnd) << "the end was not asked for";
    // The end comes from the last child, 9 rather than 6, and the begin keeps its earlier value.
    item.CopySpan(pOther.get(), true, false, true);
    EXPECT_EQ(5, item.m_nBegin);
    EXPECT_EQ(9, item.m_nEnd);
    EXPECT_EQ(109, item.m_nEndColumn);
    EXPECT_EQ(209, item.m_nEndLine);
    // Now the begin comes from the first child, 3 instead of the operator's 5.
    item.CopySpan(pOther.get(), true, true, false);
    EXPECT_EQ(3, item.m_nBegin);
    EXPECT_EQ(103, item.m_nBeginColumn);
    std::unique_ptr<CExtFormulaItem> pLeaf(NewItem(CExtFormulaItem::KIND_INTEGER, "4", 11, 12));
    item.CopySpan(pLeaf.get(), true, true, true);
    EXPECT_EQ(11, item.m_nBegin) << "no children: the node's own span";
    EXPECT_EQ(12, item.m_nEnd);
}

TEST(FormulaItem, RemovedFromTheSetWithItsDescendants)
{
    std::unique_ptr<CExtFormulaItem> pRoot(NewItem(CExtFormulaItem::KIND_ADD, "+"));
    CExtFormulaItem* pLeft = NewItem(CExtFormulaItem::KIND_NEGATE, "-");
    CExtFormulaItem* pGrandChild = NewItem(CExtFormulaItem::KIND_INTEGER, "1");
    pLeft->AddChild(pGrandChild);
    CExtFormulaItem* pRight = NewItem(CExtFormulaItem::KIND_INTEGER, "2");
    pRoot->AddChild(pLeft);
    pRoot->AddChild(pRight);
    std::unique_ptr<CExtFormulaItem> pStray(NewItem(CExtFormulaItem::KIND_EMPTY, "("));
    CExtFormulaItemSet set(10);
    for (CExtFormulaItem* pItem : {pRoot.get(), pLeft, pGrandChild, pRight, pStray.get()})
        set[pItem] = true;
    // Removing the subtree takes out pLeft and its child, so five entries become three.
    pLeft->RemoveFromSet(set);
    EXPECT_EQ(3, set.GetCount());
    bool bValue = false;
    EXPECT_FALSE(set.Lookup(pGrandChild, bValue));
    // This walk meets pLeft and pGrandChild again, already gone from the set, so missing nodes
    // must be tolerated. Just the root and pRight are left to remove, and the unattached stray
    // stays.
    pRoot->RemoveFromSet(set);
    EXPECT_EQ(1, set.GetCount());
    EXPECT_TRUE(set.Lookup(pStray.get(), bValue));
}

// Every kind's printed form, on hand-made trees.
TEST(FormulaItem, TextOfEachKind)
{
    auto binary = [](UINT nKind, const char* pszOperator) {
        CExtFormulaItem* pItem = NewItem(nKind, pszOperator);
        pItem->AddChild(NewItem(CExtFormulaItem::KIND_IDENTIFIER, "A1"));
        pItem->AddChild(NewItem(CExtFormulaItem::KIND_INTEGER, "2"));
        return pItem;
    };
    // The node text is empty here, so the percent or minus sign in the result must come from the
    // kind.
    auto unary = [](UINT nKind, CExtFormulaItem* pChild) {
        CExtFormulaItem* pItem = NewItem(nKind, "");
        pItem->AddChild(pChild);
        return pItem;
    };
    // The table holds owning raw pointers. Arithmetic, text and comparison operators get one pair
    // of parentheses; unary ones get a pair around the operand and another around the whole. So 5
    // negated is (-(5)), and its percent is (((-(5)))%). Range and intersection add none, and
    // their separators come from the kind. An empty or unknown kind prints nothing after the
    // equals sign, even with children.
    const struct
    {
        CExtFormulaItem* pItem;
        const char* pszText;
    } cases[] = {
        {NewItem(CExtFormulaItem::KIND_IDENTIFIER, "Name_1"), "=Name_1"},
        {NewItem(CExtFormulaItem::KIND_INTEGER, "0x1F"), "=0x1F"},
        {NewItem(CExtFormulaItem::KIND_FLOATING, "1.e0"), "=1.e0"},
        {NewItem(CExtFormulaItem::KIND_STRING, "say \"hi\""), "=\"say \"hi\"\""},
        {binary(CExtFormulaItem::KIND_MULTIPLY, "*"), "=(A1*2)"},
        {binary(CExtFormulaItem::KIND_CONCATENATE, "&"), "=(A1&2)"},
        {binary(CExtFormulaItem::KIND_GREATER_OR_EQUAL, ">="), "=(A1>=2)"},
        {binary(CExtFormulaItem::KIND_EQUAL, "="), "=(A1=2)"},
        {binary(CExtFormulaItem::KIND_RANGE, ""), "=A1:2"},
        {binary(CExtFormulaItem::KIND_INTERSECTION, ""), "=A1 2"},
        {binary(CExtFormulaItem::KIND_EMPTY, ""), "="},
        {binary(99, "?"), "="},
        {unary(CExtFormulaItem::KIND_PERCENT, NewItem(CExtFormulaItem::KIND_INTEGER, "5")), "=((5)%)"},
        {unary(CExtFormulaItem::KIND_NEGATE, NewItem(CExtFormulaItem::KIND_INTEGER, "5")), "=(-(5))"},
        {unary(CExtFormulaItem::KIND_PERCENT,
               unary(CExtFormulaItem::KIND_NEGATE, NewItem(CExtFormulaItem::KIND_INTEGER, "5"))),
         "=(((-(5)))%)"},
        {NewItem(CExtFormulaItem::KIND_FUNCTION_CALL, "NOW"), "=NOW()"},
    };
    for (const auto& c : cases)
    {
        // Ownership is taken before the check, and EXPECT lets the loop go on after a mismatch. An
        // ASSERT would return early and leak the remaining trees.
        std::unique_ptr<CExtFormulaItem> pItem(c.pItem);
        EXPECT_EQ(std::string(c.pszText), std::string(pItem->GetText())) << c.pszText;
    }
}

} // namespace
