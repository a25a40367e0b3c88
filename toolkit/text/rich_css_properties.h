// The CSS properties that rich content understands. Each declaration of a
// "style" attribute or of a style-sheet rule is dispatched by its property
// name to a handler that takes its value tokens apart and writes the
// declared value into the rule being collected (CExtRichStyleRule). The
// names and handlers are a constant table, loaded on first use into a map
// that lives until exit.
#pragma once

#include "framework/framework.h"

class CExtRichContentItem;
class CExtRichStyleDescription;
class CExtRichStyleRule;

// A handler of a CSS property or of an HTML attribute: the item whose style
// is being collected (it gives the document for lengths and colours, and its
// source text), the declaration (its value tokens are its attribute list) or
// attribute item (its value is m_strValue), the rule being filled and the
// parent's computed style (for "inherit" and relative units). Handlers never
// fail: a value they cannot use leaves the rule as it was unless the
// property says otherwise.
typedef void (*RichStyleHandler)(CExtRichContentItem& item, CExtRichContentItem& declaration, CExtRichStyleRule& rule,
                                 const CExtRichStyleDescription& parentStyle);

// The handler of a property name (lower case); nullptr for a name that is
// not in the table.
RichStyleHandler FindCssPropertyHandler(LPCTSTR pszName);

// ---- shared with the HTML attributes of the same names --------------------------

// The size limits (RICH_LIMIT_*): "inherit" takes the parent's pixel limit;
// pszNoneKeyword (nullptr: none) removes the pixel limit (-1); a number
// without unit is its absolute value in pixels; a percentage sets the
// percent limit (a whole number, 0-100); another length the pixel limit
// (negative results 0). The value is trimmed and lower-cased first.
enum e_rich_size_limit_t
{
    RICH_LIMIT_MAX_HEIGHT = 0,
    RICH_LIMIT_MAX_WIDTH = 1,
    RICH_LIMIT_MIN_HEIGHT = 2,
    RICH_LIMIT_MIN_WIDTH = 3,
};
void ApplyRichSizeLimit(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                        LPCTSTR pszValue, int nLimit, LPCTSTR pszNoneKeyword);

// Width (bWidth) or height: a percentage sets the percent extent (truncated,
// 0-100), "auto" leaves the extent automatic (-1), another length sets it in
// pixels along its axis (-1 when it cannot be used).
void ApplyRichExtent(CExtRichContentItem& item, CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                     LPCTSTR pszValue, bool bWidth);
