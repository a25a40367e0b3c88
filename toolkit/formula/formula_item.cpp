/*
 * Holds the nodes of a parsed formula as a tree that owns its children: deleting a node deletes
 * everything below it, so a child has to leave one list before another owner deletes it.
 * InsertChild is the one place that links a child in, setting its parent and raising the height of
 * the receiving node; AddChild and AdoptChildren go through it. GetText walks the finished tree
 * recursively to print it, and EvaluateLiteral turns the text of a literal into a cell value
 * through the two static conversions. A counter shared by all nodes follows construction and
 * destruction.
 */
#include "toolkit/formula/formula_item.h"

#include "toolkit/formula/formula_errors.h"
#include "toolkit/formula/formula_value.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

LONG g_nLiveFormulaItems = 0;

} // namespace

CExtFormulaItem::CExtFormulaItem(UINT nKind)
    : m_pParent(nullptr), m_nKind(nKind), m_nBegin(0), m_nEnd(0), m_nBeginColumn(0), m_nBeginLine(0), m_nEndColumn(0),
      m_nEndLine(0), m_nFormatFlags(0), m_clr(static_cast<COLORREF>(-1)), m_rcReference(-1, -1, -1, -1),
      m_rcReferenceAsWritten(-1, -1, -1, -1), m_nHeight(0)
{
    ++g_nLiveFormulaItems;
}

CExtFormulaItem::~CExtFormulaItem()
{
    DeleteChildren();
    --g_nLiveFormulaItems;
}

LONG CExtFormulaItem::GetLiveItemCount()
{
    return g_nLiveFormulaItems;
}

INT_PTR CExtFormulaItem::InsertChild(CExtFormulaItem* pChild, INT_PTR nIndex)
{
    if (nIndex < 0 || nIndex > m_arrChildren.GetSize())
        nIndex = m_arrChildren.GetSize();
    m_arrChildren.InsertAt(nIndex, pChild);
    if (pChild != nullptr)
    {
        pChild->m_pParent = this;
        // The height is one more than the tallest child: a child of height 2 makes this node at
        // least 3. Only this node is raised, not its ancestors, and taking children out never
        // lowers it.
        if (pChild->m_nHeight >= m_nHeight)
            m_nHeight = pChild->m_nHeight + 1;
    }
    return nIndex;
}

INT_PTR CExtFormulaItem::AddChild(CExtFormulaItem* pChild)
{
    return InsertChild(pChild, -1);
}

void CExtFormulaItem::AdoptChildren(CExtFormulaItem* pOther, bool bDestroyOther)
{
    if (pOther == nullptr || pOther == this)
        return;
    for (INT_PTR i = 0; i < pOther->m_arrChildren.GetSize(); ++i)
        AddChild(pOther->m_arrChildren[i]);
    // The list must be empty before the delete below, whose destructor would otherwise destroy the
    // children just taken over.
    pOther->m_arrChildren.RemoveAll();
    if (bDestroyOther)
        delete pOther;
}

void CExtFormulaItem::CopySpan(const CExtFormulaItem* pOther, bool bUseChildren, bool bBegin, bool bEnd)
{
    if (pOther == nullptr)
        return;
    // With children asked for but none present, the other node's own span serves. The outer
    // children give their own spans, not those of their subtrees.
    const bool bChildren = bUseChildren && pOther->m_arrChildren.GetSize() > 0;
    if (bBegin)
    {
        const CExtFormulaItem* pFrom = bChildren ? pOther->m_arrChildren[0] : pOther;
        m_nBegin = pFrom->m_nBegin;
        m_nBeginColumn = pFrom->m_nBeginColumn;
        m_nBeginLine = pFrom->m_nBeginLine;
    }
    if (bEnd)
    {
        const CExtFormulaItem* pFrom = bChildren ? pOther->m_arrChildren[pOther->m_arrChildren.GetSize() - 1] : pOther;
        m_nEnd = pFrom->m_nEnd;
        m_nEndColumn = pFrom->m_nEndColumn;
        m_nEndLine = pFrom->m_nEndLine;
    }
}

void CExtFormulaItem::DeleteChildren()
{
    for (INT_PTR i = 0; i < m_arrChildren.GetSize(); ++i)
        delete m_arrChildren[i];
    m_arrChildren.RemoveAll();
}

// Only forgets the pointers: the children live on with their old parent pointer, and the caller
// must have another owner for them.
void CExtFormulaItem::DetachChildren()
{
    m_arrChildren.RemoveAll();
}

INT_PTR CExtFormulaItem::GetChildCount() const
{
    return m_arrChildren.GetSize();
}

CExtFormulaItem* CExtFormulaItem::GetChild(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrChildren.GetSize())
        return nullptr;
    return m_arrChildren[nIndex];
}

bool CExtFormulaItem::EvaluateLiteral(CExtFormulaValue& value) const
{
    if (!IsLiteral())
        return false;
    value.Reset();
    switch (m_nKind)
    {
    case KIND_INTEGER:
    {
        // Exact: VT_I4 when it fits, else the number as a double.
        const double dValue = IntegerLiteralValue(m_strText);
        // Only the upper bound needs a test, as a literal has no sign of its own (a minus is a
        // separate node). 2147483647 still becomes an integer, 2147483648 a double.
        if (dValue <= static_cast<double>(LONG_MAX))
            value.m_cell.AssignInt32(static_cast<LONG>(dValue));
        else
            value.m_cell.AssignDouble(dValue);
        break;
    }
    case KIND_FLOATING:
        value.m_cell.AssignDouble(FloatingLiteralValue(m_strText));
        break;
    default:
        value.m_cell.AssignString(m_strText);
        break;
    }
    value.m_nKind = CExtFormulaValue::KIND_SINGLE;
    return true;
}

CString CExtFormulaItem::GetText() const
{
    CString strText;
    if (m_pParent == nullptr)
        strText = "=";
    auto childText = [this](INT_PTR nIndex) {
        const CExtFormulaItem* pChild = GetChild(nIndex);
        return pChild != nullptr ? pChild->GetText() : CString();
    };
    switch (m_nKind)
    {
    case KIND_IDENTIFIER:
    case KIND_INTEGER:
    case KIND_FLOATING:
        strText += m_strText;
        break;
    case KIND_STRING:
        strText += "\"" + m_strText + "\"";
        break;
    case KIND_PERCENT:
        // The sign prints behind its operand even when it was written in front: both =5% and =%5
        // give =((5)%).
        strText += "((" + childText(0) + ")%)";
        break;
    case KIND_NEGATE:
        strText += "(-(" + childText(0) + "))";
        break;
    case KIND_FUNCTION_CALL:
        strText += m_strText + "(";
        for (INT_PTR i = 0; i < GetChildCount(); ++i)
        {
            if (i > 0)
                strText += ",";
            strText += childText(i);
        }
        strText += ")";
        break;
    case KIND_RANGE:
        strText += childText(0) + ":" + childText(1);
        break;
    case KIND_INTERSECTION:
        for (INT_PTR i = 0; i < GetChildCount(); ++i)
        {
            if (i > 0)
                strText += " ";
            strText += childText(i);
        }
        break;
    case KIND_MULTIPLY:
    case KIND_DIVIDE:
    case KIND_ADD:
    case KIND_SUBTRACT:
    case KIND_LESS:
    case KIND_GREATER:
    case KIND_GREATER_OR_EQUAL:
    case KIND_LESS_OR_EQUAL:
    case KIND_NOT_EQUAL:
    case KIND_CONCATENATE:
    case KIND_POWER:
    case KIND_EQUAL:
        strText += "(" + childText(0) + m_strText + childText(1) + ")";
        break;
    default:
        break;
    }
    return strText;
}

// Used once a tree is complete, so that the clean-up of the set no longer reaches its nodes. It
// recurses to the leaves, one reason why the parser limits the height.
void CExtFormulaItem::RemoveFromSet(CExtFormulaItemSet& setItems)
{
    setItems.RemoveKey(this);
    for (INT_PTR i = 0; i < m_arrChildren.GetSize(); ++i)
        if (m_arrChildren[i] != nullptr)
            m_arrChildren[i]->RemoveFromSet(setItems);
}

double CExtFormulaItem::IntegerLiteralValue(LPCSTR pszText)
{
    if (pszText == nullptr)
        return 0.0;
    int nBase = 10;
    if (pszText[0] == '0' && (pszText[1] == 'x' || pszText[1] == 'X'))
    {
        pszText += 2;
        nBase = 16;
    }
    // The scanner gives only digits here; a sign or blank would not be ours.
    if (!(nBase == 16 ? isxdigit(static_cast<unsigned char>(*pszText)) : isdigit(static_cast<unsigned char>(*pszText))))
        return 0.0;
    // The digit test above has to come first, since strtod by itself would also take leading
    // blanks, a sign or a word such as "inf".
    if (nBase == 10)
        return std::strtod(pszText, nullptr); // the nearest double, infinite past its range
    // Exact up to 2^53, the nearest double beyond (the digits one by one).
    double dValue = 0.0;
    for (; isxdigit(static_cast<unsigned char>(*pszText)); ++pszText)
    {
        const char ch = static_cast<char>(tolower(static_cast<unsigned char>(*pszText)));
        // Each digit shifts the sum by one hexadecimal place: 0x2A gives 2, then 2 * 16 + 10 = 42.
        // Letters are already in lower case here, so anything above '9' is 'a' to 'f'.
        dValue = dValue * 16.0 + (ch <= '9' ? ch - '0' : ch - 'a' + 10);
    }
    return dValue;
}

double CExtFormulaItem::FloatingLiteralValue(LPCSTR pszText)
{
    return pszText != nullptr ? std::strtod(pszText, nullptr) : 0.0;
}
