// CExtFormulaItem: a node of a parsed formula. Each node knows its kind, its
// text, the span of formula text it came from, its children (owned, in
// order: left operand first, arguments in order) and its parent, and prints
// itself back as formula text with every operation in parentheses:
// =1+2*A1 prints =(1+(2*A1)).
//
// Kinds, with the node's text and children:
//   0 empty (the argument list of a call under construction; no text)
//   1 identifier, 2 integer, 3 floating, 4 string: the token text (an
//     integer as written, a floating number in its normalized form, a string
//     without its quotes); no children
//   5 "*", 6 "/", 8 "+", 9 "-", 10 "<", 11 ">", 12 ">=", 13 "<=", 14 "<>",
//     15 "&", 16 "^", 17 "=": the operator; two children
//   7 percent "%", 18 negation "-" (description "unary"): one child
//   19 function call (description "function call"): the function's name;
//     the arguments
//   20 range (description "range"): no text; two children
//   21 intersection (description "range intersection"): no text; two or
//     more children
//
// Evaluation answers a formula error code (formula_errors.h) and names the
// node to blame in the optional error-node slot.
#pragma once

#include "framework/framework.h"
#include "toolkit/formula/formula_maps.h"
#include "toolkit/grid/range_set.h"

class CExtFormulaDataManager;
class CExtFormulaInplaceEdit;
class CExtFormulaValue;

class CExtFormulaItem
{
public:
    enum e_kind_t : UINT
    {
        KIND_EMPTY = 0,
        KIND_IDENTIFIER = 1,
        KIND_INTEGER = 2,
        KIND_FLOATING = 3,
        KIND_STRING = 4,
        KIND_MULTIPLY = 5,
        KIND_DIVIDE = 6,
        KIND_PERCENT = 7,
        KIND_ADD = 8,
        KIND_SUBTRACT = 9,
        KIND_LESS = 10,
        KIND_GREATER = 11,
        KIND_GREATER_OR_EQUAL = 12,
        KIND_LESS_OR_EQUAL = 13,
        KIND_NOT_EQUAL = 14,
        KIND_CONCATENATE = 15,
        KIND_POWER = 16,
        KIND_EQUAL = 17,
        KIND_NEGATE = 18,
        KIND_FUNCTION_CALL = 19,
        KIND_RANGE = 20,
        KIND_INTERSECTION = 21,
    };

    // Colour and both rectangles -1, everything else empty or 0.
    explicit CExtFormulaItem(UINT nKind = KIND_EMPTY);
    // Destroys the children.
    virtual ~CExtFormulaItem();
    CExtFormulaItem(const CExtFormulaItem&) = delete;
    CExtFormulaItem& operator=(const CExtFormulaItem&) = delete;

    // At the index, or at the end for an index below 0 or above the count;
    // makes this node the child's parent. Answers the index used.
    virtual INT_PTR InsertChild(CExtFormulaItem* pChild, INT_PTR nIndex);
    virtual INT_PTR AddChild(CExtFormulaItem* pChild);
    // Appends the other node's children in order and empties its list
    // (without destroying them); destroys the other node when asked.
    virtual void AdoptChildren(CExtFormulaItem* pOther, bool bDestroyOther);
    // Copies the begin (position, column, line) and end parts asked for from
    // the other node, or, with bUseChildren and when it has children, the
    // begin from its first child and the end from its last.
    virtual void CopySpan(const CExtFormulaItem* pOther, bool bUseChildren, bool bBegin, bool bEnd);
    virtual void DeleteChildren();
    virtual void DetachChildren();
    virtual INT_PTR GetChildCount() const;
    // Null for an index out of range.
    virtual CExtFormulaItem* GetChild(INT_PTR nIndex) const;
    // The node's value (reset first, the slot cleared); answers a formula
    // error code, the slot naming the node to blame. Literals give their
    // values; + - * / ^ convert to numbers (22 left, 23 right; 3 for a zero
    // divisor; 8 for a result that is not finite), a date on the left of
    // + - * / giving a date; comparisons give booleans; & joins display
    // texts (30, 31); % and negation take one value (21, 5); two operands
    // that are not single values give 5. An identifier is a named range (one
    // cell: its value), a function usable without parentheses, or a cell
    // (11 when it is none, 10 when it cannot be read); a call goes to its
    // function (100 when there is none); ranges and intersections give
    // range values. Other kinds answer 101.
    virtual int Evaluate(CExtFormulaCellMap& context, CExtFormulaValue& value, CExtFormulaDataManager* pDataManager,
                         CExtFormulaItem** ppErrorNode);
    // Whether the node is a literal (integer, floating, string). A literal
    // resets the value and writes its own as a single value: VT_I4 of
    // IntegerLiteralValue (VT_R8 when it does not fit), VT_R8 of
    // FloatingLiteralValue, or VT_BSTR of the string. Any other node leaves the value as it is.
    virtual bool EvaluateLiteral(CExtFormulaValue& value) const;
    // The formula text of the node and its children ("=" first at the root).
    virtual CString GetText() const;
    // Colours and upper-cases the node's part of the formula in the editor:
    // references take the palette's colours in turn (the manager's colour
    // counter) and are listed among the displayed references, numbers,
    // strings and function names take their colours (none for -1), a
    // function name the set knows only in another case is replaced in the
    // text. A node the edited cell's grid colours itself is left alone.
    virtual void Colorize(CExtFormulaInplaceEdit* pEditor);
    // Rewrites the cell references of the node and its children in the
    // formula text, each moved by the offsets (children from the last to the
    // first, so that the spans of nodes further left stay valid). Only cells
    // the filter holds move, when there is a filter. Named ranges, whole
    // columns and rows and numbers never move; a leading "$" does not hold a
    // reference (the new name has none). A reference moved before the first
    // column or row becomes "#REF!", which does not parse.
    virtual void ShiftReferences(CExtFormulaDataManager* pDataManager, CString& strFormula, LONG nColumnOffset,
                                 LONG nRowOffset, const CExtGridRangeSet* pFilter);
    // The innermost function call whose subtree span (both ends included)
    // holds the position, with the argument there: 0 on the name or before
    // the first argument, else the argument holding the position or the
    // last one starting before it. Null when no call holds it.
    virtual CExtFormulaItem* FindCallAtPosition(LONG nPosition, INT_PTR& nArgument);
    // The first node (this one, then the children in order) with that span;
    // a negative begin matches any begin, a negative end any end (the node
    // ending at a position: begin -1). Both negative: null.
    virtual CExtFormulaItem* FindBySpan(LONG nBegin, LONG nEnd);
    // The first node with a complete reference rectangle that ends at the
    // end and begins at the begin (or whose begin is not asked: begin ==
    // end).
    virtual CExtFormulaItem* FindReferenceBySpan(LONG nBegin, LONG nEnd);
    // Marks the references for drawing: identifiers and ranges get their
    // rectangles (as written and normalized; -1 when invalid), named ranges
    // their own set; every valid one is added to the set.
    virtual void CollectDisplayReferences(CExtFormulaDataManager* pDataManager, CExtGridRangeSet& setRanges);
    // Adds every cell the node references: a named range's set, a cell
    // (an identifier that is no function usable without parentheses), a
    // range of two good sides, and an intersection built as the evaluation
    // builds it (what it holds when a bad part stops it).
    virtual void CollectReferencedRanges(CExtFormulaCellMap& context, CExtFormulaDataManager* pDataManager,
                                         CExtGridRangeSet& setRanges);
    // The span of the node's text with its descendants: the smallest begin
    // down the chain of first children, the largest end down the chain of
    // last children.
    void GetSubtreeSpan(LONG& nBegin, LONG& nEnd) const;

    // Takes the node and all its descendants out of the set.
    void RemoveFromSet(CExtFormulaItemSet& setItems);

    bool IsLiteral() const { return m_nKind == KIND_INTEGER || m_nKind == KIND_FLOATING || m_nKind == KIND_STRING; }
    // The value of an integer literal's text: decimal for any leading zeros
    // (09 is 9), hexadecimal after "0x" (0x1F is 31; "0x" alone is 0); the
    // nearest double (exact up to 2^53), infinite past the double's range.
    // A literal evaluates as VT_I4 when it fits in 32 bits, else as VT_R8.
    static double IntegerLiteralValue(LPCSTR pszText);
    // The value of a floating literal's normalized text.
    static double FloatingLiteralValue(LPCSTR pszText);
    // The nodes alive in the process (a check that no parse leaks).
    static LONG GetLiveItemCount();

    CTypedPtrArray<CPtrArray, CExtFormulaItem*> m_arrChildren;
    CExtFormulaItem* m_pParent;
    CString m_strText;
    CString m_strDescription;
    UINT m_nKind;
    LONG m_nBegin, m_nEnd; // character positions, end exclusive
    LONG m_nBeginColumn, m_nBeginLine, m_nEndColumn, m_nEndLine;
    BYTE m_nFormatFlags;          // bit 0 bold, bit 1 italic
    COLORREF m_clr;               // -1 for none
    CRect m_rcReference;          // normalized; -1 values when none
    CRect m_rcReferenceAsWritten; // before normalization
    CExtGridRangeSet m_ranges;    // the cells of a named range node
    // Levels of descendants below the node (0 for a leaf), kept up to date
    // by InsertChild as a tree is built from its leaves up: the parser
    // refuses a tree taller than it can walk.
    LONG m_nHeight;
};
