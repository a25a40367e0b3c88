/*
 * Turns parsed CSS declarations into fields of a style rule. A property name is looked up in a
 * static table through FindCssPropertyHandler, and the handler found there reads the declaration's
 * value tokens, checks how many there are, matches keywords or parses lengths and colours through
 * the item's layout, and writes the rule. The parent's style serves as the source for "inherit"
 * and as the reference for relative lengths. Some handlers read what an earlier declaration left
 * in the rule, so declarations have to be applied in their order. The size functions and the
 * per-side parsers at the end have external linkage, since HTML attributes and the item class use
 * them too.
 */
#include "toolkit/text/rich_css_properties.h"

#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_item.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_codes.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_value_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// One keyword of a property and its code.
struct Keyword
{
    // Compared character by character with a value that has already been normalized, so a name has
    // to be written in the table in the form that normalizing gives.
    const char* pszName;
    // A code has a meaning only within its own property: "none" is 0 for display, 2 for float and
    // 1 for a border style. A code that is changed here must be changed wherever the rule's field
    // is read.
    int nValue;
};

// Searches the table from its start and takes the first match. On a miss nValue is left untouched,
// and callers depend on that: they pass a field of the rule directly, so that an unknown word
// cannot disturb what an earlier declaration set. The table is taken by reference to an array,
// which lets the compiler supply its length.
template <size_t N>
bool FindKeyword(const CString& strValue, const Keyword (&arrKeywords)[N], int& nValue)
{
    for (const Keyword& keyword : arrKeywords)
        if (strValue == keyword.pszName)
        {
            nValue = keyword.nValue;
            return true;
        }
    return false;
}

// The value tokens of a declaration, in order.
std::vector<CString> ValuesOf(const CExtRichContentItem& declaration)
{
    std::vector<CString> vecValues;
    vecValues.reserve(static_cast<size_t>(declaration.m_listAttributes.GetCount()));
    // GetNext returns the attribute at pos and moves pos on, so the loop has no step of its own;
    // pos becomes null after the last attribute. A declaration without values gives an empty
    // vector.
    for (POSITION pos = declaration.m_listAttributes.GetHeadPosition(); pos != nullptr;)
        vecValues.push_back(declaration.m_listAttributes.GetNext(pos)->m_strValue);
    return vecValues;
}

// The single value of a declaration, normalized; false when the
// declaration has another number of values (it is then ignored).
bool SingleValue(const CExtRichContentItem& declaration, CString& strValue, bool bNormalize = true)
{
    // A declaration without any value is refused here as well, so GetHead below is reached only
    // with an element in the list.
    if (declaration.m_listAttributes.GetCount() != 1)
        return false;
    const CString& strRaw = declaration.m_listAttributes.GetHead()->m_strValue;
    // Without normalizing, the value only loses its surrounding blanks; generated content asks for
    // this because its text is to be kept as it was written.
    strValue = bNormalize ? Normalized(strRaw) : Trimmed(strRaw);
    return true;
}

// The normalized values of a declaration with nMin to nMax values; false
// (the declaration is ignored) for another number.
bool ValuesInRange(const CExtRichContentItem& declaration, size_t nMin, size_t nMax, std::vector<CString>& vecValues)
{
    // The output is filled before the count is checked, so after a false result it holds raw
    // values that callers must not use.
    vecValues = ValuesOf(declaration);
    // The declaration stands or falls as a whole: a box shorthand with five values sets no side,
    // instead of using the first four.
    if (vecValues.size() < nMin || vecValues.size() > nMax)
        return false;
    for (CString& strValue : vecValues)
        strValue = Normalized(strValue);
    return true;
}

// A single keyword value: a keyword of the table sets its code, "inherit"
// (when the property takes it) the parent's value; other values are
// ignored.
template <size_t N>
void ApplyKeyword(const CExtRichContentItem& declaration, const Keyword (&arrKeywords)[N], int& nField,
                  const int* pnParentValue)
{
    // The table is searched before "inherit" is considered. Properties that keep a code of their
    // own for "inherit", such as white-space with 5, therefore list it in their table and pass no
    // parent value.
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    // nField is the rule's field itself and changes only on a match. For display, "block" writes
    // 1, "inherit" copies the parent's code, and an unknown word leaves the field with what it
    // had.
    if (!FindKeyword(strValue, arrKeywords, nField) && pnParentValue != nullptr && strValue == "inherit")
        nField = *pnParentValue;
}

// A length in pixels along an axis; nDefault for anything unusable.
int LengthOf(CExtRichContentItem& item, const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue, bool bHorizontal,
             int nDefault)
{
    // Units can be converted only through the layout, so an item that belongs to none gets the
    // default. Callers that must tell an unusable value from a real 0 pass -1 as the default.
    if (item.m_pLayout == nullptr)
        return nDefault;
    // The parent's style is the reference, so em and percentage values are taken of the parent's
    // font height and not of the font of the rule being built. The last argument refuses negative
    // lengths.
    return item.m_pLayout->ParseLength(pszValue, bHorizontal, parentStyle, nDefault, nullptr, nullptr, nullptr, false);
}

// Returns a reference into the rectangle, so that a caller can assign through it. A number that is
// not the left, right or top side ends at the bottom, so only the SIDE_ constants should be
// passed.
LONG& SideOf(RECT& rc, int nSide)
{
    switch (nSide)
    {
    case SIDE_LEFT:
        return rc.left;
    case SIDE_RIGHT:
        return rc.right;
    case SIDE_TOP:
        return rc.top;
    default:
        return rc.bottom;
    }
}

// The value of each side (left, right, top, bottom) of a box shorthand of
// one to four values: one for all; top and bottom, left and right; top,
// left and right, bottom; top, right, bottom, left.
void DistributeValues(size_t nCount, size_t (&arrIndex)[4])
{
    // The results are indexes into the list of values. For "1px 2px 3px" the top gets index 0, the
    // right 1, the bottom 2 and the left 1, that is 1px, 2px, 3px and 2px. The count must be at
    // least 1, because index 0 is handed out in every case.
    arrIndex[SIDE_TOP] = 0;
    arrIndex[SIDE_RIGHT] = nCount > 1 ? 1 : 0;
    arrIndex[SIDE_BOTTOM] = nCount > 2 ? 2 : 0;
    // Reads the entry of the right side, so it has to come after that entry is set. With two
    // values the left takes index 1 like the right, and with one value index 0.
    arrIndex[SIDE_LEFT] = nCount > 3 ? 3 : arrIndex[SIDE_RIGHT];
}

// ---- the handlers, in the order of the table -----------------------------------------------

const int* ParentValue(const int& nParentValue)
{
    // Gives the address of the parent's own field, not of a copy. It is valid only as long as the
    // parent's style is, which is enough for the handlers, since they use it within a single call.
    // ApplyKeyword takes a null pointer to mean that the property does not accept "inherit", hence
    // a pointer and not a value.
    return &nParentValue;
}

// The pattern of the plain keyword properties: a table of codes and one call of ApplyKeyword,
// which ignores unknown words. The item is left unnamed because it is not needed, but it stays in
// the list of parameters, since every handler must have the same signature to stand in the
// property table.
void HandleVisibility(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    static const Keyword s_arrKeywords[] = {{"visible", 0}, {"hidden", 1}, {"collapse", 2}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nVisibility, ParentValue(parentStyle.m_nVisibility));
}

void HandleDisplay(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription& parentStyle)
{
    // The codes are stored in the rule as plain numbers, so a new keyword should get a new number
    // at the end and not shift those that follow it.
    static const Keyword s_arrKeywords[] = {{"none", 0},
                                            {"block", 1},
                                            {"inline", 2},
                                            {"inline-block", 3},
                                            {"inline-table", 4},
                                            {"list-item", 5},
                                            {"run-in", 6},
                                            {"table", 7},
                                            {"table-caption", 8},
                                            {"table-cell", 9},
                                            {"table-column", 10},
                                            {"table-column-group", 11},
                                            {"table-footer-group", 12},
                                            {"table-header-group", 13},
                                            {"table-row", 14},
                                            {"table-row-group", 15},
                                            {"ui-dock", 16}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nDisplay, ParentValue(parentStyle.m_nDisplay));
}

// Any value that names no side clears the side.
void HandleDock(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                const CExtRichStyleDescription&)
{
    // Each side has a "pre-" form whose code is one higher: "left" is 5 and "pre-left" is 6.
    static const Keyword s_arrKeywords[] = {{"top", 1},  {"pre-top", 2},  {"bottom", 3}, {"pre-bottom", 4},
                                            {"left", 5}, {"pre-left", 6}, {"right", 7},  {"pre-right", 8},
                                            {"fill", 9}, {"pre-fill", 10}};
    CString strValue;
    // A declaration with several values leaves an earlier side in place; only a single unknown
    // value clears it.
    if (!SingleValue(declaration, strValue))
        return;
    // FindKeyword has already written the side when it succeeds, so this assignment is for a miss.
    // "inherit" is not in the table and clears the side like any other unknown word.
    if (!FindKeyword(strValue, s_arrKeywords, rule.m_nDockSide))
        rule.m_nDockSide = 0;
}

void HandleTableLayout(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription& parentStyle)
{
    // With "inherit" the parent's code is copied at once, so whoever reads the rule later finds a
    // plain value and needs no marker for inheriting.
    static const Keyword s_arrKeywords[] = {{"auto", 0}, {"fixed", 1}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nTableLayout, ParentValue(parentStyle.m_nTableLayout));
}

void HandleEmptyCells(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    static const Keyword s_arrKeywords[] = {{"hide", 0}, {"show", 1}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nEmptyCells, ParentValue(parentStyle.m_nEmptyCells));
}

void HandleCaptionSide(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription& parentStyle)
{
    static const Keyword s_arrKeywords[] = {{"top", 0}, {"bottom", 1}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nCaptionSide, ParentValue(parentStyle.m_nCaptionSide));
}

// One or two spacings (horizontal, vertical); a percentage gives 0.
void HandleBorderSpacing(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription& parentStyle)
{
    std::vector<CString> vecValues;
    // Without a layout nothing is written, not even for "inherit", since the check stands before
    // that case.
    if (!ValuesInRange(declaration, 1, 2, vecValues) || item.m_pLayout == nullptr)
        return;
    // Only the first value is compared, and the parent's pair is then copied as a whole, whatever
    // a second value says.
    if (vecValues[0] == "inherit")
    {
        rule.m_sizeBorderSpacing = parentStyle.m_sizeBorderSpacing;
        return;
    }
    // The lambda converts one spacing along its own axis. The percentage flag has to be looked at
    // separately, because the parser turns a percentage into pixels of the font height and the
    // number alone would look like a proper length.
    const auto spacing = [&](const CString& strValue, bool bHorizontal) {
        bool bPercent = false;
        const int nPixels =
            item.m_pLayout->ParseLength(strValue, bHorizontal, parentStyle, 0, nullptr, &bPercent, nullptr, false);
        return bPercent ? 0 : std::max(nPixels, 0);
    };
    // The horizontal spacing comes first, unlike the box shorthands, which begin at the top. With
    // a single value, front and back are the same element, so it serves both directions; it is
    // still converted twice, as units such as pt depend on the pixels per inch of each axis.
    rule.m_sizeBorderSpacing.cx = spacing(vecValues[0], true);
    rule.m_sizeBorderSpacing.cy = spacing(vecValues.back(), false);
}

void HandleBorderCollapse(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription& parentStyle)
{
    // Code 0 is "collapse", so 0 is a real choice here and must not be taken for a field that was
    // not set.
    static const Keyword s_arrKeywords[] = {{"collapse", 0}, {"separate", 1}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nBorderCollapse, ParentValue(parentStyle.m_nBorderCollapse));
}

// A whole number without unit (0 counts as auto); anything else is auto.
void HandleZIndex(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    // Handled before the number is read, and only the kind is written.
    if (strValue == "auto")
    {
        rule.m_nZIndexKind = 0;
        return;
    }
    if (strValue == "inherit")
    {
        // The parent's number comes with its kind: a number kind without it
        // would stack the item at the not-set value.
        rule.m_nZIndexKind = parentStyle.m_nZIndexKind;
        rule.m_nZIndex = parentStyle.m_nZIndex;
        return;
    }
    // Stays false without a layout, so that a number is then treated as auto.
    bool bNoUnit = false;
    // The length itself is thrown away; the call is made only to learn whether the value is a
    // number without a unit. Negative values are allowed, because a stacking number below 0 is
    // legal and would otherwise be refused.
    if (item.m_pLayout != nullptr)
        item.m_pLayout->ParseLength(strValue, true, parentStyle, 0, nullptr, nullptr, &bNoUnit, true);
    // For "5" this gives 5, so the kind becomes 2 and the number 5. For "5px" a unit was found, so
    // it gives 0, and the kind becomes 0 with the number not set, just as for a plain "0".
    const int nNumber = bNoUnit ? RichReadInteger(strValue) : 0;
    rule.m_nZIndexKind = nNumber != 0 ? 2 : 0;
    rule.m_nZIndex = nNumber != 0 ? nNumber : RICH_STYLE_NOT_SET;
}

// Pairs of quotation marks (opening, closing), appended; an empty value
// empties the list.
void HandleQuotes(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription&)
{
    std::vector<CString> vecValues = ValuesOf(declaration);
    // All values are looked at before any pair is added, so an empty value in any place clears the
    // list without leaving some of the new pairs in it.
    for (CString& strValue : vecValues)
    {
        strValue = Normalized(strValue);
        if (strValue.IsEmpty())
        {
            rule.m_listQuotes.RemoveAll();
            return;
        }
    }
    // An odd number of values cannot be paired, so the declaration is ignored and the pairs of
    // earlier declarations remain. A lone "inherit" falls under this too.
    if (vecValues.empty() || vecValues.size() % 2 != 0)
        return;
    // Each step takes an opening mark and the closing one after it: four values add two pairs, the
    // first two values first. The pairs go behind those that earlier declarations left in the
    // list.
    for (size_t i = 0; i < vecValues.size(); i += 2)
        rule.m_listQuotes.AddTail(CExtRichStyleDescription::CQuoutes(vecValues[i], vecValues[i + 1]));
}

void HandleCounter(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription&)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        rule.m_strContent = strValue;
}

// Generated content: on a rule of a ":before" or ":after" selector it is
// that pseudo-element's content.
void HandleContent(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription&)
{
    // Read without normalizing, because this is text to be shown and not a keyword.
    CString strValue;
    if (!SingleValue(declaration, strValue, false))
        return;
    // The item is expected to be the one of the style rule, with its selector as its text. The
    // pseudo-element may stand anywhere in that text, and ":before" is tested first.
    if (item.m_strText.Find(":before") >= 0)
    {
        rule.m_strContentBefore = strValue;
        // Marks the item besides filling the rule, so that its states say which pseudo-element it
        // describes. The branch for ":after" does the same with its own flag.
        item.m_states.m_nBefore = CExtRichItemStates::STATE_YES;
    }
    else if (item.m_strText.Find(":after") >= 0)
    {
        rule.m_strContentAfter = strValue;
        item.m_states.m_nAfter = CExtRichItemStates::STATE_YES;
    }
    else
    {
        rule.m_strContent = strValue;
    }
}

// nSide: 0 left, 1 top, 2 right, 3 bottom.
template <int nSide>
void HandleOffset(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription& parentStyle)
{
    // The side goes to ParseOffset as the plain number given in the property table. It is not one
    // of the SIDE_ constants that the margin and border handlers use, so the two must not be
    // mixed.
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseOffset(rule, parentStyle, strValue, nSide);
}

// rect(top, right, bottom, left); a percentage anywhere makes the clip auto.
void HandleClip(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    if (strValue == "auto")
    {
        rule.m_nClipKind = 1;
        return;
    }
    // The parent's rectangle is copied only when its kind is 0, the kind that goes with a
    // rectangle. For another kind the rule's own rectangle is left as it was.
    if (strValue == "inherit")
    {
        rule.m_nClipKind = parentStyle.m_nClipKind;
        if (parentStyle.m_nClipKind == 0)
            rule.m_rcClip = parentStyle.m_rcClip;
        return;
    }
    // A value that is neither a keyword nor a rectangle leaves the clip unchanged.
    if (strValue.Find("rect") < 0)
        return;
    if (strValue.Find('%') >= 0)
    {
        rule.m_nClipKind = 1;
        return;
    }
    // TrimLeft takes its argument as a set of characters, not as a prefix: it removes leading r,
    // e, c, t and opening brackets in any order. It stops at the first digit, so "rect(1px, 2px"
    // becomes "1px, 2px".
    strValue.TrimLeft("rect(");
    strValue.TrimRight(')');
    std::vector<CString> vecParts;
    // Splits at the commas. The part is stored before the test for the end, so the text after the
    // last comma counts too, and a text without commas gives one part. "0px, 40px, 20px, 0px"
    // gives four parts.
    for (int nStart = 0;;)
    {
        const int nComma = strValue.Find(',', nStart);
        vecParts.push_back(Trimmed(strValue.Mid(nStart, (nComma < 0 ? strValue.GetLength() : nComma) - nStart)));
        if (nComma < 0)
            break;
        nStart = nComma + 1;
    }
    // Checked before the rule is touched, so that a rectangle with too few or too many parts
    // cannot leave the kind and the numbers at odds.
    if (vecParts.size() != 4)
        return;
    // Kind 0 says that the rectangle below holds. The four parts come clockwise from the top, so
    // the first and third are vertical lengths and the second and fourth horizontal ones. In
    // "rect(0px, 40px, 20px, 0px)" the right edge is 40px and the bottom edge 20px; a part that is
    // unusable gives 0.
    rule.m_nClipKind = 0;
    rule.m_rcClip.top = LengthOf(item, parentStyle, vecParts[0], false, 0);
    rule.m_rcClip.right = LengthOf(item, parentStyle, vecParts[1], true, 0);
    rule.m_rcClip.bottom = LengthOf(item, parentStyle, vecParts[2], false, 0);
    rule.m_rcClip.left = LengthOf(item, parentStyle, vecParts[3], true, 0);
}

void HandleCursor(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription& parentStyle)
{
    // Code 0 is absent from this table, because it is reserved for a cursor given by a URL.
    static const Keyword s_arrKeywords[] = {
        {"auto", 1},       {"crosshair", 2},  {"default", 3},   {"e-resize", 4},  {"help", 5},      {"move", 6},
        {"n-resize", 7},   {"ne-resize", 8},  {"nw-resize", 9}, {"pointer", 10},  {"progress", 11}, {"s-resize", 12},
        {"se-resize", 13}, {"sw-resize", 14}, {"text", 15},     {"w-resize", 16}, {"wait", 17}};
    CString strValue;
    // One test for two ways out: either the declaration has not exactly one value, or a keyword
    // was found and FindKeyword has already stored its code.
    if (!SingleValue(declaration, strValue) || FindKeyword(strValue, s_arrKeywords, rule.m_nCursor))
        return;
    if (strValue == "inherit")
    {
        // The address is copied only with kind 0, the only kind under which this handler stores
        // one.
        rule.m_nCursor = parentStyle.m_nCursor;
        if (parentStyle.m_nCursor == 0)
            rule.m_strCursorUrl = parentStyle.m_strCursorUrl;
    }
    else if (strValue.Find("url(") >= 0)
    {
        // Kind and address are set together. The address keeps its "url(" and the closing bracket,
        // so whoever loads the cursor has to take them off.
        rule.m_nCursor = 0;
        rule.m_strCursorUrl = strValue;
    }
    else
    {
        // An unknown word resets the cursor to "auto", unlike the plain keyword properties, which
        // would keep the earlier value.
        rule.m_nCursor = 1;
    }
}

void HandleFloat(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription& parentStyle)
{
    // Code 0 means "left" and "none" is 2, so a field holding 0 is a real float and not the
    // absence of one.
    static const Keyword s_arrKeywords[] = {{"left", 0}, {"right", 1}, {"none", 2}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nFloat, ParentValue(parentStyle.m_nFloat));
}

void HandleOverflow(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription& parentStyle)
{
    // These codes are not those of the separate scroll-bar properties: "auto" is 3 here but 0
    // there.
    static const Keyword s_arrKeywords[] = {{"visible", 0}, {"hidden", 1}, {"scroll", 2}, {"auto", 3}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nOverflow, ParentValue(parentStyle.m_nOverflow));
}

// One handler for the horizontal and the vertical bar; the template argument names the field of
// the rule to write. "hidden" and "none" are synonyms with the same code. No parent value is
// passed, so "inherit" is ignored like an unknown word.
template <int CExtRichStyleRule::*pField>
void HandleScrollBar(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription&)
{
    static const Keyword s_arrKeywords[] = {{"auto", 0}, {"hidden", 1}, {"none", 1}, {"visible", 2}};
    ApplyKeyword(declaration, s_arrKeywords, rule.*pField, nullptr);
}

void HandlePosition(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription& parentStyle)
{
    // Code 0 is "absolute" and the ordinary placement, "static", is 3, so 0 must not be used here
    // as a neutral value.
    static const Keyword s_arrKeywords[] = {{"absolute", 0}, {"fixed", 1}, {"relative", 2}, {"static", 3}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nPosition, ParentValue(parentStyle.m_nPosition));
}

// Image, then position, then type: a value its stage refuses is skipped,
// and the next stage begins after an accepted value.
void HandleListStyle(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle)
{
    std::vector<CString> vecValues;
    if (!ValuesInRange(declaration, 1, 3, vecValues))
        return;
    // The stage says which of the three parts is expected next. It belongs to one declaration, so
    // each new one begins again with the image.
    int nStage = 0;
    for (const CString& strValue : vecValues)
    {
        // A value is shown only to the parser of the current stage. When that parser refuses it,
        // it is not tried again with a later one.
        bool bAccepted = false;
        if (nStage == 0)
            bAccepted = item.ParseListStyleImage(rule, parentStyle, strValue);
        else if (nStage == 1)
            bAccepted = item.ParseListStylePosition(rule, parentStyle, strValue);
        else if (nStage == 2)
            bAccepted = item.ParseListStyleType(rule, parentStyle, strValue);
        // The stage moves on only after an accepted value. With three values at most it can reach
        // 3 only after the last one, so no value meets a stage without a parser.
        if (bAccepted)
            ++nStage;
    }
}

// Uses the parser of the shorthand's first stage, so that both spellings take the same values. Its
// result is dropped: acceptance matters only for the staging of the shorthand.
void HandleListStyleImage(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStyleImage(rule, parentStyle, strValue);
}

void HandleListStylePosition(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                             const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStylePosition(rule, parentStyle, strValue);
}

void HandleListStyleType(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseListStyleType(rule, parentStyle, strValue);
}

// Serves width and height; the argument chooses the axis. The work is done in ApplyRichExtent,
// which the HTML attributes share, so a change there affects both ways of giving a size.
template <bool bWidth>
void HandleExtent(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                  const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        ApplyRichExtent(item, rule, parentStyle, strValue, bWidth);
}

// The word "none" is passed on for the two maximum limits only, where it removes the limit. For
// the minimum limits a null pointer is passed, so that the word has no special meaning there.
template <int nLimit>
void HandleSizeLimit(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        ApplyRichSizeLimit(item, rule, parentStyle, strValue, nLimit,
                           nLimit == RICH_LIMIT_MAX_HEIGHT || nLimit == RICH_LIMIT_MAX_WIDTH ? "none" : nullptr);
}

// Colour, then style, then width, staged as list-style.
void HandleOutline(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription& parentStyle)
{
    std::vector<CString> vecValues;
    if (!ValuesInRange(declaration, 1, 3, vecValues))
        return;
    // Works as for list-style: the stage advances only when its parser accepts, so the order of
    // the values matters and a colour given after the style is not read as a colour.
    int nStage = 0;
    for (const CString& strValue : vecValues)
    {
        bool bAccepted = false;
        if (nStage == 0)
            bAccepted = item.ParseOutlineColor(rule, parentStyle, strValue);
        else if (nStage == 1)
            bAccepted = item.ParseOutlineStyle(rule, parentStyle, strValue);
        else if (nStage == 2)
            bAccepted = item.ParseOutlineWidth(rule, parentStyle, strValue);
        if (bAccepted)
            ++nStage;
    }
}

// Calls the same parser as the first stage of the outline shorthand. With no other part expected,
// the value cannot be missed because of its place.
void HandleOutlineColor(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseOutlineColor(rule, parentStyle, strValue);
}

void HandleOutlineStyle(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseOutlineStyle(rule, parentStyle, strValue);
}

void HandleOutlineWidth(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseOutlineWidth(rule, parentStyle, strValue);
}

// Colour, image, repeat and attachment in stages (a value its stage refuses
// is skipped), then up to two position values. A position that is refused,
// or more than two, take back everything but the colour kind.
void HandleBackground(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    std::vector<CString> vecValues;
    if (!ValuesInRange(declaration, 1, 6, vecValues))
        return;
    // The old values are copied before any parser runs, since the parsers write straight into the
    // rule and a bad position is noticed only at the end. A field that the shorthand learns to set
    // must be saved here and put back below.
    const COLORREF clrSaved = rule.m_clrBackground;
    const CString strImageSaved = rule.m_strBackgroundImage;
    const int nRepeatSaved = rule.m_nBackgroundRepeat, nAttachmentSaved = rule.m_nBackgroundAttachment;
    const int nKindSaved = rule.m_nBackgroundPositionKind, nBitsSaved = rule.m_nBackgroundPosition;
    const POINT ptPositionSaved = rule.m_ptBackgroundPosition;
    std::vector<CString> vecPositions;
    int nStage = 0;
    for (const CString& strValue : vecValues)
    {
        // "inherit" counts at any place: it overwrites what the values before it set, and those
        // after it are not read.
        if (strValue == "inherit")
        {
            // The colour kind asks for the parent's colour too: with the kind
            // left as it was, the copied colour would never be applied.
            rule.m_nBackgroundColorKind = 2;
            rule.m_clrBackground = parentStyle.m_clrBackground;
            rule.m_strBackgroundImage = parentStyle.m_strBackgroundImage;
            rule.m_nBackgroundRepeat = parentStyle.m_nBackgroundRepeat;
            rule.m_nBackgroundAttachment = parentStyle.m_nBackgroundAttachment;
            rule.m_nBackgroundPositionKind = parentStyle.m_nBackgroundPositionKind;
            rule.m_nBackgroundPosition = parentStyle.m_nBackgroundPosition;
            rule.m_ptBackgroundPosition = parentStyle.m_ptBackgroundPosition;
            return;
        }
        bool bAccepted = false;
        // Colour, image, repeat and attachment each have to be accepted before the next is tried,
        // so the position values are reached only after all four.
        switch (nStage)
        {
        case 0:
            bAccepted = item.ParseBackgroundColor(rule, parentStyle, strValue);
            break;
        case 1:
            bAccepted = item.ParseBackgroundImage(rule, parentStyle, strValue);
            break;
        case 2:
            bAccepted = item.ParseBackgroundRepeat(rule, parentStyle, strValue);
            break;
        case 3:
            bAccepted = item.ParseBackgroundAttachment(rule, parentStyle, strValue);
            break;
        // Positions are only collected here, because their parser needs to know how many there
        // are. bAccepted stays false, so the stage remains at 4 and the values that follow are
        // collected too.
        default:
            vecPositions.push_back(strValue);
            break;
        }
        if (bAccepted)
            ++nStage;
    }
    // Without positions nothing can force a step back, so what the stages have written stands.
    if (vecPositions.empty())
        return;
    bool bRestore = vecPositions.size() > 2;
    const int nCount = static_cast<int>(vecPositions.size());
    // Each position is passed with the total and its number counted from 1: for "10px 20px" these
    // are 2 and 1, then 2 and 2. The condition stops the loop at the first refusal.
    for (int i = 0; i < nCount && !bRestore; ++i)
        bRestore =
            !item.ParseBackgroundPosition(rule, parentStyle, vecPositions[static_cast<size_t>(i)], nCount, i + 1);
    if (!bRestore)
        return;
    // Puts back the values saved on entry, including those that the position parser may already
    // have changed for a first value before it refused the second.
    rule.m_clrBackground = clrSaved;
    rule.m_strBackgroundImage = strImageSaved;
    rule.m_nBackgroundRepeat = nRepeatSaved;
    rule.m_nBackgroundAttachment = nAttachmentSaved;
    rule.m_nBackgroundPositionKind = nKindSaved;
    rule.m_nBackgroundPosition = nBitsSaved;
    rule.m_ptBackgroundPosition = ptPositionSaved;
}

void HandleBackgroundColor(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseBackgroundColor(rule, parentStyle, strValue);
}

void HandleBackgroundRepeat(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                            const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseBackgroundRepeat(rule, parentStyle, strValue);
}

void HandleBackgroundAttachment(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                                const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseBackgroundAttachment(rule, parentStyle, strValue);
}

void HandleBackgroundImage(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseBackgroundImage(rule, parentStyle, strValue);
}

void HandleBackgroundPosition(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                              const CExtRichStyleDescription& parentStyle)
{
    // Unlike the shorthand, nothing is saved or taken back here: if the second value is refused,
    // what the first one wrote remains.
    std::vector<CString> vecValues;
    if (!ValuesInRange(declaration, 1, 2, vecValues))
        return;
    const int nCount = static_cast<int>(vecValues.size());
    for (int i = 0; i < nCount; ++i)
        item.ParseBackgroundPosition(rule, parentStyle, vecValues[static_cast<size_t>(i)], nCount, i + 1);
}

void HandleWhiteSpace(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription&)
{
    // "inherit" has a code of its own, 5, so the parent's value is not copied here; whoever uses
    // the rule has to resolve it.
    static const Keyword s_arrKeywords[] = {{"normal", 0},   {"nowrap", 1},   {"pre", 2},
                                            {"pre-line", 3}, {"pre-wrap", 4}, {"inherit", 5}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nWhiteSpace, nullptr);
}

// The font shorthand: size and line height only as "size/line-height"; a
// style only as the first value; a weight before any size or family; then
// families. A parser that accepts a value writes it even when it does not
// count, so that "12px face" sets the weight to 12.
void HandleFont(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                const CExtRichStyleDescription& parentStyle)
{
    // Any number of values is accepted, because a list of families has no fixed length.
    const std::vector<CString> vecValues = ValuesOf(declaration);
    bool bStyle = false, bWeight = false, bSize = false, bFamily = false;
    for (size_t i = 0; i < vecValues.size(); ++i)
    {
        const CString strValue = Normalized(vecValues[i]);
        // "inherit" is passed over and does not end the loop, so the other values of the
        // declaration still count.
        if (strValue.IsEmpty() || strValue == "inherit")
            continue;
        // Taking "bold 12px/14px arial" with parsers that know these words: "bold" sets the
        // weight, "12px/14px" is cut at the slash into the size 12px and the line height 14px, and
        // "arial" reaches the family parser.
        const int nSlash = strValue.Find('/');
        // Once a size or a family has been seen, a slash no longer has this meaning, and the value
        // goes on to the parsers below.
        if (nSlash >= 0 && !bSize && !bFamily)
        {
            item.ParseFontSize(rule, parentStyle, Trimmed(strValue.Left(nSlash)));
            item.ParseLineHeight(rule, parentStyle, Trimmed(strValue.Mid(nSlash + 1)));
            bSize = true;
            continue;
        }
        // The parser stands first in the condition, so it runs for every value that gets here and
        // may write the rule; the tests behind it only decide whether the value is used up.
        // Putting them first would change which values are written.
        if (item.ParseFontStyle(rule, parentStyle, strValue) && i == 0 && !(bStyle || bWeight || bSize || bFamily))
        {
            bStyle = true;
            continue;
        }
        // The same order of tests as for the style: the parser is called even after a size, and
        // its acceptance then just does not end the handling of the value, which goes on to the
        // family parser.
        if (item.ParseFontWeight(rule, parentStyle, strValue) && !bWeight && !bSize && !bFamily)
        {
            bWeight = true;
            continue;
        }
        // After a family has been accepted, later values can no longer count as a weight or as a
        // size with a line height, but they are still tried as families.
        if (item.ParseFontFamily(rule, parentStyle, strValue))
            bFamily = true;
    }
}

void HandleFontFamily(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    // The values are alternatives in order of preference, and the first one accepted ends the
    // search. They are only trimmed and not normalized, so the parser sees a name as it was
    // written.
    for (const CString& strValue : ValuesOf(declaration))
        if (item.ParseFontFamily(rule, parentStyle, Trimmed(strValue)))
            return;
}

// Here the place of the value does not matter, whereas in the font shorthand a style counts only
// as the first value.
void HandleFontStyle(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontStyle(rule, parentStyle, strValue);
}

void HandleFontSize(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontSize(rule, parentStyle, strValue);
}

void HandleFontWeight(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseFontWeight(rule, parentStyle, strValue);
}

// The border shorthands: each value, in order, is a style, else a colour,
// else a width; "inherit" reaches all three parsers.
template <bool bLeft, bool bRight, bool bTop, bool bBottom>
void HandleBorderShorthand(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription& parentStyle)
{
    // There is no limit on the number of values, and for each kind the last accepted one holds.
    // Parts that are not mentioned are not reset, so "border: solid" keeps a width set before.
    for (const CString& strRaw : ValuesOf(declaration))
    {
        const CString strValue = Normalized(strRaw);
        const bool bInherit = strValue == "inherit";
        // The style parser knows its keywords exactly, so it can go first without catching colours
        // or widths. It accepts "inherit" as well, and the extra test is needed to let that word
        // go on to the colour.
        if (item.ParseBorderStyle(rule, strValue, bLeft, bRight, bTop, bBottom) && !bInherit)
            continue;
        // The colour parser clears the sides' colours for "inherit" but reports a refusal, so the
        // word also reaches the width parser, which ignores it.
        if (item.ParseBorderColor(rule, strValue, bLeft, bRight, bTop, bBottom) && !bInherit)
            continue;
        // Nothing follows, so the result is not needed: a value that is no width either is passed
        // over without effect.
        item.ParseBorderWidth(rule, parentStyle, strValue, bLeft, bRight, bTop, bBottom);
    }
}

void HandleTextIndent(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    // An unusable value gives 0 and replaces an earlier indent, unlike the spacing properties,
    // which keep the old value.
    if (SingleValue(declaration, strValue))
        rule.m_nTextIndent = std::max(LengthOf(item, parentStyle, strValue, false, 0), 0);
}

void HandleLineHeight(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        item.ParseLineHeight(rule, parentStyle, strValue);
}

void HandleColor(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue) || item.m_pLayout == nullptr)
        return;
    // The marker for no colour is also the default passed to the parser, so getting it back means
    // that the text was not understood, and the earlier text colour stays.
    const COLORREF clr = item.m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    if (clr != CLR_NONE_VALUE)
        rule.m_clrText = clr;
}

void HandleDirection(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    // There is no field for the direction; it is expressed through the alignment. "rtl" turns
    // justified text (3) into 5 and anything else into right-aligned (2).
    if (strValue == "ltr")
        rule.m_nTextAlign = 0;
    else if (strValue == "rtl")
        rule.m_nTextAlign = rule.m_nTextAlign == 3 ? 5 : 2;
}

void HandleTextAlign(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription&)
{
    CString strValue;
    if (!SingleValue(declaration, strValue))
        return;
    // Works together with the direction handler, which writes the same field. "rtl" and then
    // "justify" goes from 2 to 5; "justify" and then "rtl" goes from 3 to 5, so both orders end
    // alike. As 2 also stands for "right", "justify" after "right" gives 5 too. For "inherit" the
    // marker -1 is stored, to be resolved by whoever reads the rule.
    if (strValue == "left")
        rule.m_nTextAlign = 0;
    else if (strValue == "center")
        rule.m_nTextAlign = 1;
    else if (strValue == "right")
        rule.m_nTextAlign = 2;
    else if (strValue == "justify")
        rule.m_nTextAlign = (rule.m_nTextAlign == 2 || rule.m_nTextAlign == 5) ? 5 : 3;
    else if (strValue == "justifywithlastline")
        rule.m_nTextAlign = 4;
    else if (strValue == "inherit")
        rule.m_nTextAlign = -1;
}

// Any value that is no keyword aligns to the bottom.
void HandleVerticalAlign(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    static const Keyword s_arrKeywords[] = {{"top", 0},    {"text-top", 1},    {"middle", 2},
                                            {"bottom", 3}, {"text-bottom", 4}, {"baseline", 5},
                                            {"sub", 6},    {"super", 7},       {"inherit", -1}};
    CString strValue;
    // A match has already stored the code, including -1 for "inherit"; 3 is written only on a
    // miss. A length such as "4px" is no keyword and therefore gives the bottom as well.
    if (SingleValue(declaration, strValue) && !FindKeyword(strValue, s_arrKeywords, rule.m_nVerticalAlign))
        rule.m_nVerticalAlign = 3;
}

// Decorations can be switched on only.
void HandleTextDecoration(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription&)
{
    // Each value is looked at on its own, so "underline line-through" switches both on. Other
    // words are passed over, and nothing here sets a decoration back to off.
    for (const CString& strRaw : ValuesOf(declaration))
    {
        const CString strValue = Normalized(strRaw);
        if (strValue == "underline")
            rule.m_nUnderline = 1;
        else if (strValue == "line-through")
            rule.m_nStrikeOut = 1;
    }
}

void HandleTextTransform(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    // The -1 for "inherit" is a marker for whoever reads the rule, so no parent value is passed to
    // ApplyKeyword.
    static const Keyword s_arrKeywords[] = {{"capitalize", 0}, {"uppercase", 1}, {"lowercase", 2}, {"inherit", -1}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nTextTransform, nullptr);
}

// Word and letter spacing: pixels, negative ones too.
template <int CExtRichStyleRule::*pField>
void HandleSpacing(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (!SingleValue(declaration, strValue) || item.m_pLayout == nullptr)
        return;
    // Negative spacings are legal, so -1 cannot serve as the sign of an unusable value; the
    // not-set constant does. When it comes back, the field keeps what it had.
    const int nPixels =
        item.m_pLayout->ParseLength(strValue, true, parentStyle, RICH_STYLE_NOT_SET, nullptr, nullptr, nullptr, true);
    if (nPixels != RICH_STYLE_NOT_SET)
        rule.*pField = nPixels;
}

// What a box shorthand or a longhand does with the value of one side.
typedef bool (*SideParser)(CExtRichContentItem& item, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue, int nSide);

// The item's parsers of a value for any of the four sides, with and without
// the parent's style.
typedef bool (CExtRichContentItem::*SidesParserOfParent)(CExtRichStyleRule&, const CExtRichStyleDescription&, LPCTSTR,
                                                         bool, bool, bool, bool);
// For the parsers that need no reference for relative lengths: border colour and border style. The
// two pointer types differ only in the parent's style, and that difference selects the overload
// below.
typedef bool (CExtRichContentItem::*SidesParser)(CExtRichStyleRule&, LPCTSTR, bool, bool, bool, bool);

// Turns the number of a side into the four flags that the item's parsers expect; for a SIDE_
// constant exactly one of them is true. The pointer is called on the item, so the parser can use
// that item's layout.
bool CallSidesParser(SidesParserOfParent pfnParse, CExtRichContentItem& item, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription& parentStyle, LPCTSTR pszValue, int nSide)
{
    return (item.*pfnParse)(rule, parentStyle, pszValue, nSide == SIDE_LEFT, nSide == SIDE_RIGHT, nSide == SIDE_TOP,
                            nSide == SIDE_BOTTOM);
}

// Takes the parent's style only to have the same arguments as the other overload, and drops it.
// ParseOneSide can then make the same call for both kinds of parser.
bool CallSidesParser(SidesParser pfnParse, CExtRichContentItem& item, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription&, LPCTSTR pszValue, int nSide)
{
    return (item.*pfnParse)(rule, pszValue, nSide == SIDE_LEFT, nSide == SIDE_RIGHT, nSide == SIDE_TOP,
                            nSide == SIDE_BOTTOM);
}

// One of the item's parsers (margin, padding, border colour, style or width)
// for one side.
template <auto pfnParse>
bool ParseOneSide(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                  LPCTSTR pszValue, int nSide)
{
    // The parser is a template argument, so each one yields a plain function of type SideParser,
    // which can itself be an argument of the longhand and shorthand templates. The type of the
    // member pointer decides at compile time which overload is called.
    return CallSidesParser(pfnParse, item, rule, parentStyle, pszValue, nSide);
}

// A side of margin, padding, ui-slice, ui-background-slice and
// ui-background-extend: a length; an unusable or negative one gives 0.
template <RECT CExtRichStyleRule::*pBox>
bool SetBoxLength(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                  LPCTSTR pszValue, int nSide)
{
    // Left and right are converted with the horizontal pixels per inch, top and bottom with the
    // vertical ones.
    const bool bHorizontal = nSide == SIDE_LEFT || nSide == SIDE_RIGHT;
    // The default -1 and negative results both end as 0. This differs from the longhands: an
    // unusable value in "margin" sets the side to 0, while the parser behind "margin-left" refuses
    // it and keeps the earlier margin.
    SideOf(rule.*pBox, nSide) = std::max(LengthOf(item, parentStyle, pszValue, bHorizontal, -1), 0);
    return true;
}

// A longhand of one side: every value in order (the last accepted wins).
template <SideParser pfnParse, int nSide>
void HandleSideLonghand(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription& parentStyle)
{
    // What the parser returns is not used: a refused value is passed over and the next one is
    // tried. The number of values is not limited.
    for (const CString& strValue : ValuesOf(declaration))
        pfnParse(item, rule, parentStyle, Normalized(strValue), nSide);
}

// The box shorthands (margin, padding, border-color, border-style,
// border-width, ui-slice, ...): one to four values spread over the sides,
// each side's value given to the side's parser; another number of values
// is ignored.
template <SideParser pfnParse>
void HandleSideShorthand(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription& parentStyle)
{
    std::vector<CString> vecValues;
    if (!ValuesInRange(declaration, 1, 4, vecValues))
        return;
    // The check above guarantees one to four values, which DistributeValues needs: with none,
    // index 0 would point outside the vector.
    size_t arrIndex[4];
    DistributeValues(vecValues.size(), arrIndex);
    // The constants of the sides are used as array indexes, so they must run from 0 to 3 without a
    // gap. For "1px 2px 3px" the left and right sides both receive 2px, the top 1px and the bottom
    // 3px.
    for (int nSide = SIDE_LEFT; nSide <= SIDE_BOTTOM; ++nSide)
        pfnParse(item, rule, parentStyle, vecValues[arrIndex[nSide]], nSide);
}

// Yes (2), no (1) or not set (0).
int YesNoValue(const CString& strValue)
{
    // The results are the codes kept in the rule, so "no" is 1 and not 0; this keeps an explicit
    // refusal apart from a property that was never given.
    if (strValue == "yes" || strValue == "true" || strValue == "1")
        return 2;
    if (strValue == "no" || strValue == "not" || strValue == "false" || strValue == "0")
        return 1;
    return 0;
}

// Sets whether an item can take on a state; the template argument names the state. Several
// spellings in the property table, such as "disable" and "disabled", lead to the same field, so
// the last one given holds. An unknown word stores 0 and so takes back an earlier yes or no.
template <int CExtRichItemStates::*pFlag>
void HandleCanBe(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        rule.m_states.*pFlag = YesNoValue(strValue);
}

// The same as the handler above, but for a field of the rule itself instead of its states.
template <int CExtRichStyleRule::*pField>
void HandleYesNo(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                 const CExtRichStyleDescription&)
{
    CString strValue;
    if (SingleValue(declaration, strValue))
        rule.*pField = YesNoValue(strValue);
}

void HandleListNavigation(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                          const CExtRichStyleDescription&)
{
    // A plain "yes" is the same as "list-y", code 3. The horizontal form is 2, the form for both
    // directions 4, and the ways of saying no are 1.
    static const Keyword s_arrKeywords[] = {{"yes", 3},    {"true", 3},   {"1", 3},       {"list", 3},
                                            {"list-y", 3}, {"list-x", 2}, {"list-xy", 4}, {"no", 1},
                                            {"not", 1},    {"0", 1},      {"none", 1}};
    CString strValue;
    // Reached with a single value that is not in the table: the setting goes back to 0, which none
    // of the words has as its code.
    if (SingleValue(declaration, strValue) && !FindKeyword(strValue, s_arrKeywords, rule.m_nListNavigation))
        rule.m_nListNavigation = 0;
}

template <int CExtRichStyleRule::*pField>
void HandleDrawMethod(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription&)
{
    // "hollow" has code 0, so an unknown word, "inherit" included, has to be stored as -1 to stay
    // distinct from it.
    static const Keyword s_arrKeywords[] = {
        {"hollow", 0}, {"center", 1}, {"stretch", 2}, {"tile-horizontally", 3}, {"tile-vertically", 4}, {"tile", 5}};
    CString strValue;
    if (SingleValue(declaration, strValue) && !FindKeyword(strValue, s_arrKeywords, rule.*pField))
        rule.*pField = -1;
}

// The alpha of the item's drawing or of its background: a whole number
// (taken as pixels) limited to 0-255, or a percentage of 255; other units
// are ignored.
template <int CExtRichStyleRule::*pField>
void HandleTransparency(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                        const CExtRichStyleDescription& parentStyle)
{
    CString strValue;
    if (!SingleValue(declaration, strValue) || item.m_pLayout == nullptr)
        return;
    // These are words for widths and no measure of alpha, so they leave before the length parser
    // sees them.
    if (strValue == "thin" || strValue == "medium" || strValue == "thick")
        return;
    // The units are searched for anywhere in the text, not only at its end. "inherit" contains
    // "in" and so leaves here as well, with the field unchanged.
    for (const char* pszUnit : {"px", "pt", "cm", "em", "__qem", "in", "mm", "ex", "pc"})
        if (strValue.Find(pszUnit) >= 0)
            return;
    // A bare number is given a unit so that the parser reads it as whole pixels: "128" becomes
    // "128px" and comes back as 128.
    if (strValue.Find('%') < 0)
        strValue += "px";
    double dFactor = 0.0;
    bool bPercent = false;
    // Negative values are let through on purpose, so that they can be limited below: "-5" becomes
    // 0 and "300" becomes 255.
    const int nPixels = item.m_pLayout->ParseLength(strValue, true, parentStyle, 0, &dFactor, &bPercent, nullptr, true);
    // The factor is a fraction, limited to 0 through 1 before it is scaled: "50%" is 0.5, giving
    // 127.5 and so 127 after truncation, and "150%" is cut to 1 and gives 255.
    if (bPercent)
        // Nudged as whole percentages are: 60% is 153, not a hair below.
        rule.*pField = static_cast<int>(std::max(0.0, std::min(dFactor, 1.0)) * 255.0 + 1e-7);
    else
        rule.*pField = Clamp(nPixels, 0, 255);
}

void HandleFocusEnsureVisibility(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                                 const CExtRichStyleDescription&)
{
    // The codes are those of YesNoValue, 2 for yes and 1 for no, with "ensure" and "none" as
    // further spellings.
    static const Keyword s_arrKeywords[] = {{"yes", 2}, {"true", 2}, {"1", 2}, {"ensure", 2},
                                            {"no", 1},  {"not", 1},  {"0", 1}, {"none", 1}};
    CString strValue;
    // As with the other yes-or-no settings, a single unknown word puts the field back to 0.
    if (SingleValue(declaration, strValue) && !FindKeyword(strValue, s_arrKeywords, rule.m_nFocusEnsureVisibility))
        rule.m_nFocusEnsureVisibility = 0;
}

void HandleDelayedDraw(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                       const CExtRichStyleDescription&)
{
    // Each group of synonyms ends in one number from 0 to 4, and the number itself is accepted as
    // a word. "inherit" is simply a name for code 1 here and copies nothing from the parent.
    static const Keyword s_arrKeywords[] = {{"0", 0},
                                            {"default", 0},
                                            {"bottom", 0},
                                            {"bottommost", 0},
                                            {"1", 1},
                                            {"inherit", 1},
                                            {"2", 2},
                                            {"post-sibling", 2},
                                            {"sibling", 2},
                                            {"level", 2},
                                            {"post-level", 2},
                                            {"3", 3},
                                            {"pre-fa", 3},
                                            {"pre-fixed-absolute", 3},
                                            {"non-top", 3},
                                            {"non-topmost", 3},
                                            {"4", 4},
                                            {"post-fa", 4},
                                            {"post-fixed-absolute", 4},
                                            {"top", 4},
                                            {"topmost", 4}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nDelayedDraw, nullptr);
}

void HandleScrollBarType(CExtRichContentItem&, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                         const CExtRichStyleDescription&)
{
    // The numbers are the types that the layout's GetScrollBarType works with: 1 takes the
    // parent's type, 0 asks the listeners, 2 stands for the classic bars and 5 for none. "inherit"
    // is therefore stored as 1 and resolved there.
    static const Keyword s_arrKeywords[] = {{"0", 0},
                                            {"default", 0},
                                            {"similar", 0},
                                            {"1", 1},
                                            {"inherit", 1},
                                            {"2", 2},
                                            {"classic", 2},
                                            {"3", 3},
                                            {"pop-over-light", 3},
                                            {"popover-light", 3},
                                            {"pop-light", 3},
                                            {"4", 4},
                                            {"pop-over-full", 4},
                                            {"popover-full", 4},
                                            {"pop-full", 4},
                                            {"5", 5},
                                            {"none", 5},
                                            {"no", 5},
                                            {"not", 5},
                                            {"empty", 5},
                                            {"hidden", 5}};
    ApplyKeyword(declaration, s_arrKeywords, rule.m_nScrollBarType, nullptr);
}

struct PropertyEntry
{
    // The name has to match exactly when it is looked up. Two rows may share a handler, which is
    // how synonyms are made, but a name should appear only once.
    const char* pszName;
    RichStyleHandler pfnHandler;
};

// Short names that keep the member pointers in the table below readable.
typedef CExtRichItemStates States;
typedef CExtRichStyleRule Rule;
// The longhands and the border shorthands take these as template arguments, which must be constant
// expressions; hence constexpr. The shorthands of margin and padding do not use them, but set the
// lengths through SetBoxLength, which turns bad values into 0.
constexpr SideParser MarginSide = ParseOneSide<&CExtRichContentItem::ParseMargin>;
constexpr SideParser PaddingSide = ParseOneSide<&CExtRichContentItem::ParsePadding>;
constexpr SideParser BorderColorSide = ParseOneSide<&CExtRichContentItem::ParseBorderColor>;
constexpr SideParser BorderStyleSide = ParseOneSide<&CExtRichContentItem::ParseBorderStyle>;
constexpr SideParser BorderWidthSide = ParseOneSide<&CExtRichContentItem::ParseBorderWidth>;

// The property table, in its order.
const PropertyEntry g_arrProperties[] = {
    {"visibility", HandleVisibility},
    {"display", HandleDisplay},
    {"ui-dock", HandleDock},
    {"table-layout", HandleTableLayout},
    {"empty-cells", HandleEmptyCells},
    {"caption-side", HandleCaptionSide},
    {"border-spacing", HandleBorderSpacing},
    {"border-collapse", HandleBorderCollapse},
    {"z-index", HandleZIndex},
    {"quotes", HandleQuotes},
    {"counter-increment", HandleCounter},
    {"counter-reset", HandleCounter},
    {"content", HandleContent},
    {"left", HandleOffset<0>},
    {"top", HandleOffset<1>},
    {"right", HandleOffset<2>},
    {"bottom", HandleOffset<3>},
    {"clip", HandleClip},
    {"cursor", HandleCursor},
    {"float", HandleFloat},
    {"overflow", HandleOverflow},
    {"ui-sbh", HandleScrollBar<&Rule::m_nScrollBarH>},
    {"ui-sbv", HandleScrollBar<&Rule::m_nScrollBarV>},
    {"position", HandlePosition},
    {"list-style", HandleListStyle},
    {"list-style-image", HandleListStyleImage},
    {"list-style-position", HandleListStylePosition},
    {"list-style-type", HandleListStyleType},
    {"width", HandleExtent<true>},
    {"height", HandleExtent<false>},
    {"max-height", HandleSizeLimit<RICH_LIMIT_MAX_HEIGHT>},
    {"max-width", HandleSizeLimit<RICH_LIMIT_MAX_WIDTH>},
    {"min-height", HandleSizeLimit<RICH_LIMIT_MIN_HEIGHT>},
    {"min-width", HandleSizeLimit<RICH_LIMIT_MIN_WIDTH>},
    {"outline", HandleOutline},
    {"outline-color", HandleOutlineColor},
    {"outline-style", HandleOutlineStyle},
    {"outline-width", HandleOutlineWidth},
    {"background", HandleBackground},
    {"background-color", HandleBackgroundColor},
    {"background-repeat", HandleBackgroundRepeat},
    {"background-attachment", HandleBackgroundAttachment},
    {"background-image", HandleBackgroundImage},
    {"background-position", HandleBackgroundPosition},
    {"white-space", HandleWhiteSpace},
    {"font", HandleFont},
    {"font-family", HandleFontFamily},
    {"font-style", HandleFontStyle},
    {"font-size", HandleFontSize},
    {"font-weight", HandleFontWeight},
    {"border", HandleBorderShorthand<true, true, true, true>},
    {"padding", HandleSideShorthand<SetBoxLength<&Rule::m_rcPadding>>},
    {"margin", HandleSideShorthand<SetBoxLength<&Rule::m_rcMargin>>},
    {"line-height", HandleLineHeight},
    {"text-indent", HandleTextIndent},
    {"color", HandleColor},
    {"direction", HandleDirection},
    {"text-align", HandleTextAlign},
    {"vertical-align", HandleVerticalAlign},
    {"text-decoration", HandleTextDecoration},
    {"text-transform", HandleTextTransform},
    {"word-spacing", HandleSpacing<&Rule::m_nWordSpacing>},
    {"letter-spacing", HandleSpacing<&Rule::m_nLetterSpacing>},
    {"margin-left", HandleSideLonghand<MarginSide, SIDE_LEFT>},
    {"margin-right", HandleSideLonghand<MarginSide, SIDE_RIGHT>},
    {"margin-top", HandleSideLonghand<MarginSide, SIDE_TOP>},
    {"margin-bottom", HandleSideLonghand<MarginSide, SIDE_BOTTOM>},
    {"padding-left", HandleSideLonghand<PaddingSide, SIDE_LEFT>},
    {"padding-right", HandleSideLonghand<PaddingSide, SIDE_RIGHT>},
    {"padding-top", HandleSideLonghand<PaddingSide, SIDE_TOP>},
    {"padding-bottom", HandleSideLonghand<PaddingSide, SIDE_BOTTOM>},
    {"border-color", HandleSideShorthand<BorderColorSide>},
    {"border-left", HandleBorderShorthand<true, false, false, false>},
    {"border-style", HandleSideShorthand<BorderStyleSide>},
    {"border-top", HandleBorderShorthand<false, false, true, false>},
    {"border-right", HandleBorderShorthand<false, true, false, false>},
    {"border-bottom", HandleBorderShorthand<false, false, false, true>},
    {"border-left-color", HandleSideLonghand<BorderColorSide, SIDE_LEFT>},
    {"border-top-color", HandleSideLonghand<BorderColorSide, SIDE_TOP>},
    {"border-right-color", HandleSideLonghand<BorderColorSide, SIDE_RIGHT>},
    {"border-bottom-color", HandleSideLonghand<BorderColorSide, SIDE_BOTTOM>},
    {"border-left-width", HandleSideLonghand<BorderWidthSide, SIDE_LEFT>},
    {"border-top-width", HandleSideLonghand<BorderWidthSide, SIDE_TOP>},
    {"border-right-width", HandleSideLonghand<BorderWidthSide, SIDE_RIGHT>},
    {"border-bottom-width", HandleSideLonghand<BorderWidthSide, SIDE_BOTTOM>},
    {"border-width", HandleSideShorthand<BorderWidthSide>},
    {"border-left-style", HandleSideLonghand<BorderStyleSide, SIDE_LEFT>},
    {"border-top-style", HandleSideLonghand<BorderStyleSide, SIDE_TOP>},
    {"border-right-style", HandleSideLonghand<BorderStyleSide, SIDE_RIGHT>},
    {"border-bottom-style", HandleSideLonghand<BorderStyleSide, SIDE_BOTTOM>},
    {"ui-can-be-disable", HandleCanBe<&States::m_nDisabled>},
    {"ui-can-be-disabled", HandleCanBe<&States::m_nDisabled>},
    {"ui-can-be-active", HandleCanBe<&States::m_nActive>},
    {"ui-can-be-focus", HandleCanBe<&States::m_nFocus>},
    {"ui-can-be-focused", HandleCanBe<&States::m_nFocus>},
    {"ui-can-be-selected", HandleCanBe<&States::m_nSelection>},
    {"ui-can-be-selection", HandleCanBe<&States::m_nSelection>},
    {"ui-can-be-hover", HandleCanBe<&States::m_nHover>},
    {"ui-can-be-hovered", HandleCanBe<&States::m_nHover>},
    {"ui-can-be-press", HandleCanBe<&States::m_nPressed>},
    {"ui-can-be-pressed", HandleCanBe<&States::m_nPressed>},
    {"ui-can-be-link", HandleCanBe<&States::m_nLink>},
    {"ui-can-be-visit", HandleCanBe<&States::m_nVisited>},
    {"ui-can-be-visited", HandleCanBe<&States::m_nVisited>},
    {"ui-focus-on-make-selected", HandleYesNo<&Rule::m_nFocusOnMakeSelected>},
    {"ui-focus-on-make-selection", HandleYesNo<&Rule::m_nFocusOnMakeSelected>},
    {"ui-focus-on-make-unselected-sibling", HandleYesNo<&Rule::m_nFocusOnMakeUnselectedSibling>},
    {"ui-focus-on-make-unselection-sibling", HandleYesNo<&Rule::m_nFocusOnMakeUnselectedSibling>},
    {"ui-focus-off-make-unselected", HandleYesNo<&Rule::m_nFocusOffMakeUnselected>},
    {"ui-focus-off-make-unselection", HandleYesNo<&Rule::m_nFocusOffMakeUnselected>},
    {"ui-focus-off-make-unselected-sibling", HandleYesNo<&Rule::m_nFocusOffMakeUnselectedSibling>},
    {"ui-focus-off-make-unselection-sibling", HandleYesNo<&Rule::m_nFocusOffMakeUnselectedSibling>},
    {"ui-list-navigation", HandleListNavigation},
    {"ui-draw-method", HandleDrawMethod<&Rule::m_nDrawMethod>},
    {"ui-background-draw-method", HandleDrawMethod<&Rule::m_nBackgroundDrawMethod>},
    {"ui-slice", HandleSideShorthand<SetBoxLength<&Rule::m_rcSlice>>},
    {"ui-background-slice", HandleSideShorthand<SetBoxLength<&Rule::m_rcBackgroundSlice>>},
    {"ui-transparency", HandleTransparency<&Rule::m_nTransparency>},
    {"ui-background-transparency", HandleTransparency<&Rule::m_nBackgroundTransparency>},
    {"ui-focus-ensure-visibility", HandleFocusEnsureVisibility},
    {"ui-background-extend", HandleSideShorthand<SetBoxLength<&Rule::m_rcBackgroundExtend>>},
    {"ui-delayed-draw", HandleDelayedDraw},
    {"ui-sb-type", HandleScrollBarType},
};
// Stops the build when a row is added or lost by accident; whoever changes the table on purpose
// changes the number as well.
static_assert(sizeof g_arrProperties / sizeof g_arrProperties[0] == 123, "the property table has 123 entries");

} // namespace

// Returns null for an unknown name or a null pointer, and the caller has to check for that. The
// lookup is by exact spelling and the names in the table are in lower case, so the name must
// arrive in lower case without blanks.
RichStyleHandler FindCssPropertyHandler(LPCTSTR pszName)
{
    // Built once, at the first call, from the table; the language makes the initialization of a
    // local static safe when several threads arrive together. Afterwards the map is only read.
    static const std::unordered_map<std::string, RichStyleHandler> s_mapHandlers = [] {
        std::unordered_map<std::string, RichStyleHandler> map;
        // emplace does not overwrite, so if a name stood in the table twice, the first row would
        // hold.
        for (const PropertyEntry& entry : g_arrProperties)
            map.emplace(entry.pszName, entry.pfnHandler);
        return map;
    }();
    // Must come before the lookup, because building a std::string from a null pointer is not
    // defined.
    if (pszName == nullptr)
        return nullptr;
    // The name is converted to a std::string for the lookup, which requires that TCHAR is char in
    // this build.
    const auto it = s_mapHandlers.find(pszName);
    return it != s_mapHandlers.end() ? it->second : nullptr;
}

// ---- shared with the HTML attributes --------------------------------------------------------

void ApplyRichSizeLimit(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                        LPCTSTR pszValue, int nLimit, LPCTSTR pszNoneKeyword)
{
    // The switch picks the two fields to write and the parent's field to read, so that the
    // handling of the value below is written only once for the four limits.
    int* pnPixels = nullptr;
    double* pdPercent = nullptr;
    const int* pnParentPixels = nullptr;
    switch (nLimit)
    {
    case RICH_LIMIT_MAX_HEIGHT:
        pnPixels = &rule.m_nMaxHeight;
        pdPercent = &rule.m_dMaxHeightPercent;
        pnParentPixels = &parentStyle.m_nMaxHeight;
        break;
    case RICH_LIMIT_MAX_WIDTH:
        pnPixels = &rule.m_nMaxWidth;
        pdPercent = &rule.m_dMaxWidthPercent;
        pnParentPixels = &parentStyle.m_nMaxWidth;
        break;
    case RICH_LIMIT_MIN_HEIGHT:
        pnPixels = &rule.m_nMinHeight;
        pdPercent = &rule.m_dMinHeightPercent;
        pnParentPixels = &parentStyle.m_nMinHeight;
        break;
    case RICH_LIMIT_MIN_WIDTH:
        pnPixels = &rule.m_nMinWidth;
        pdPercent = &rule.m_dMinWidthPercent;
        pnParentPixels = &parentStyle.m_nMinWidth;
        break;
    // An unknown limit returns before anything is read, so past the switch all three pointers are
    // set.
    default:
        return;
    }
    // A null pointer is treated as an empty text.
    const CString strValue = Normalized(pszValue != nullptr ? pszValue : "");
    if (strValue == "inherit")
    {
        *pnPixels = *pnParentPixels;
        return;
    }
    // -1 in the pixel field stands for no limit. The word is compared only when the caller
    // supplied one.
    if (pszNoneKeyword != nullptr && strValue == pszNoneKeyword)
    {
        *pnPixels = -1;
        return;
    }
    if (item.m_pLayout == nullptr)
        return;
    // Chooses the axis for the unit conversion: the two width limits are horizontal, the two
    // height limits vertical.
    const bool bHorizontal = nLimit == RICH_LIMIT_MAX_WIDTH || nLimit == RICH_LIMIT_MIN_WIDTH;
    double dFactor = 0.0;
    bool bPercent = false, bNoUnit = false;
    const int nPixels =
        item.m_pLayout->ParseLength(strValue, bHorizontal, parentStyle, -1, &dFactor, &bPercent, &bNoUnit, false);
    // A number without a unit, as HTML attributes give it, is read as whole pixels and loses its
    // sign: "-40" gives 40. A percentage goes to a field of its own, limited to 0 through 100, so
    // "150%" is stored as 100. Other lengths are pixels, with an unusable one ending as 0.
    if (bNoUnit)
        *pnPixels = std::abs(RichReadInteger(strValue));
    else if (bPercent)
        *pdPercent = Clamp(RichWholePercent(dFactor), 0, 100);
    else
        *pnPixels = std::max(nPixels, 0);
}

// Sets the width or the height of the rule for both the CSS properties and the HTML attributes. In
// both the pixel and the percentage field -1 means that nothing is given, and this is what lets
// the later code tell a missing size from a size of 0.
void ApplyRichExtent(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                     LPCTSTR pszValue, bool bWidth)
{
    const CString strValue = Normalized(pszValue != nullptr ? pszValue : "");
    // A percentage and a pixel extent replace each other: the last one
    // given holds (a rule of the default sheet gives "hr" 100%, which a
    // pixel width of the element itself replaces).
    LONG& nPixels = bWidth ? rule.m_sizeExtent.cx : rule.m_sizeExtent.cy;
    // References to the fields of the chosen axis, so that the rest is the same for width and
    // height.
    LONG& nPercent = bWidth ? rule.m_sizeExtentPercent.cx : rule.m_sizeExtentPercent.cy;
    if (strValue == "auto")
    {
        // Read as a length, "auto" would be a number 0: no extent at all.
        nPixels = -1;
        nPercent = -1;
        return;
    }
    // The word "auto" needs no conversion and has been dealt with above, so it works even for an
    // item without a layout.
    if (item.m_pLayout == nullptr)
        return;
    double dFactor = 0.0;
    bool bPercent = false;
    // The default -1 marks an unusable value, while 0 is a proper extent. bWidth doubles as the
    // axis of the conversion.
    const int nLength =
        item.m_pLayout->ParseLength(strValue, bWidth, parentStyle, -1, &dFactor, &bPercent, nullptr, false);
    if (bPercent)
    {
        // "50%" stores 50 and clears the pixels; "150%" is limited to 100.
        nPercent = Clamp(RichWholePercent(dFactor), 0, 100);
        nPixels = -1;
    }
    else if (nLength >= 0)
    {
        // "40px" after "50%" leaves 40 in the pixel field and -1 in the percentage field, so the
        // two never compete.
        nPixels = nLength;
        nPercent = -1;
    }
    else
    {
        // An unusable value removes the pixel extent only; a percentage given earlier stays.
        nPixels = -1;
    }
}

// ---- the per-side parsers of the item -----------------------------------------------------------

bool CExtRichContentItem::ParseBorderStyle(CExtRichStyleRule& rule, LPCTSTR pszValue, bool bLeft, bool bRight,
                                           bool bTop, bool bBottom)
{
    // At least one side has to be asked for; without one nothing is read, and the value counts as
    // refused.
    if (!bLeft && !bRight && !bTop && !bBottom)
        return false;
    // "hidden" is 0, "none" 1 and "inherit" 2; the visible styles begin at 3. So 0 is a real style
    // and does not mean that none was given.
    static const Keyword s_arrKeywords[] = {{"none", 1},  {"hidden", 0},  {"dotted", 3}, {"dashed", 4},
                                            {"solid", 5}, {"double", 6},  {"groove", 7}, {"ridge", 8},
                                            {"inset", 9}, {"outset", 10}, {"inherit", 2}};
    int nStyle = 0;
    // The code goes into a local first, because several sides may have to receive it, and an
    // unknown word must leave every side as it was.
    if (!FindKeyword(Normalized(pszValue != nullptr ? pszValue : ""), s_arrKeywords, nStyle))
        return false;
    // The order left, right, top, bottom is the index order of the rule's border arrays, for the
    // styles here and for the colours below, and must be kept in both places.
    const bool arrSides[4] = {bLeft, bRight, bTop, bBottom};
    for (int i = 0; i < 4; ++i)
        if (arrSides[i])
            rule.m_nBorderStyle[i] = nStyle;
    // "inherit" is reported as accepted here, unlike in the colour parser; the border shorthand
    // therefore tests for the word itself.
    return true;
}

bool CExtRichContentItem::ParseBorderColor(CExtRichStyleRule& rule, LPCTSTR pszValue, bool bLeft, bool bRight,
                                           bool bTop, bool bBottom)
{
    if (!bLeft && !bRight && !bTop && !bBottom)
        return false;
    const CString strValue = Normalized(pszValue != nullptr ? pszValue : "");
    // This starting value is what "transparent" and "inherit" both store. They differ only in the
    // result: the first is accepted, the second refused.
    COLORREF clr = CLR_NONE_VALUE;
    bool bAccepted = false;
    // Must be caught before the colour parser is asked, because its answer for no colour is taken
    // below as a failure.
    if (strValue == "transparent")
    {
        bAccepted = true;
    }
    else if (strValue != "inherit")
    {
        if (m_pLayout == nullptr)
            return false;
        clr = m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
        // Returns before any side is written, so a word that is no colour leaves the earlier
        // colours alone. The border shorthand relies on the refusal to try the value as a width.
        if (clr == CLR_NONE_VALUE)
            return false;
        bAccepted = true;
    }
    // "inherit" lets the parent's colour through and still counts as refused.
    const bool arrSides[4] = {bLeft, bRight, bTop, bBottom};
    for (int i = 0; i < 4; ++i)
        if (arrSides[i])
            rule.m_clrBorder[i] = clr;
    return bAccepted;
}

namespace {

// Border widths, margins and padding: a length per side along its axis;
// "inherit", an unusable value and a negative one are refused.
bool ParseSideLengths(CExtRichContentItem& item, RECT& rcBox, const CExtRichStyleDescription& parentStyle,
                      LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    // Without a layout no length can be converted, so the value is refused and the box stays as it
    // was.
    if ((!bLeft && !bRight && !bTop && !bBottom) || item.m_pLayout == nullptr)
        return false;
    const CString strValue = Normalized(pszValue != nullptr ? pszValue : "");
    if (strValue == "inherit")
        return false;
    // Each axis is converted on its own, since the pixels per inch may differ; at 96 per inch
    // "3pt" is 4 pixels. An axis without a requested side gets 0, so that it cannot cause a
    // refusal in the next test.
    const int nHorizontal = (bLeft || bRight) ? LengthOf(item, parentStyle, strValue, true, -1) : 0;
    const int nVertical = (bTop || bBottom) ? LengthOf(item, parentStyle, strValue, false, -1) : 0;
    // Both results are checked before the first side is written, so the box is changed either for
    // all the requested sides or for none.
    if (nHorizontal < 0 || nVertical < 0)
        return false;
    if (bLeft)
        rcBox.left = nHorizontal;
    if (bRight)
        rcBox.right = nHorizontal;
    if (bTop)
        rcBox.top = nVertical;
    if (bBottom)
        rcBox.bottom = nVertical;
    return true;
}

} // namespace

// The four flags and the parent's style give this and the next two parsers the signature that
// ParseOneSide expects. The border shorthands also call it directly, with several sides at once.
bool CExtRichContentItem::ParseBorderWidth(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                           LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    return ParseSideLengths(*this, rule.m_rcBorderWidth, parentStyle, pszValue, bLeft, bRight, bTop, bBottom);
}

// Stands behind the longhands such as "margin-left", where a refused value keeps the margin set
// before. The "margin" shorthand does not come through here.
bool CExtRichContentItem::ParseMargin(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                      LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    return ParseSideLengths(*this, rule.m_rcMargin, parentStyle, pszValue, bLeft, bRight, bTop, bBottom);
}

// The counterpart for the padding longhands, with the same refusals; the "padding" shorthand sets
// its sides through SetBoxLength instead.
bool CExtRichContentItem::ParsePadding(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                       LPCTSTR pszValue, bool bLeft, bool bRight, bool bTop, bool bBottom)
{
    return ParseSideLengths(*this, rule.m_rcPadding, parentStyle, pszValue, bLeft, bRight, bTop, bBottom);
}
