// CExtRichStyleRule: declared style, the values that style sheets,
// presentational attributes and style declarations give for one item, each
// field with a value that means "not given". Rules are merged (later rules
// overlay earlier ones) and then applied to the parent's computed style to
// give the item's CExtRichStyleDescription.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_style_description.h"
#include "toolkit/text/rich_style_properties.h"

// The properties only a rule carries: the declared font and line height,
// which the description keeps in its font (m_font). X(type, member, reset,
// merge), the columns of EXT_RICH_STYLE_PROPERTIES without the initial value.
// clang-format off
#define EXT_RICH_STYLE_RULE_OWN_PROPERTIES(X)                                                                          \
    /* weight 100-900, and a delta: -300 lighter, +300 bolder */                                                       \
    X(int, m_nFontWeight, 0, IfSet(0))                                                                                 \
    X(int, m_nFontWeightDelta, 0, IfSet(0))                                                                            \
    /* positive on, negative off */                                                                                    \
    X(int, m_nItalic, 0, IfSet(0))                                                                                     \
    X(int, m_nUnderline, 0, IfSet(0))                                                                                  \
    X(int, m_nStrikeOut, 0, IfSet(0))                                                                                  \
    /* the lower-case face name */                                                                                     \
    X(CString, m_strFontFace, kEmpty, Text)                                                                            \
    /* the size in pixels, and a factor of the font height */                                                          \
    X(int, m_nFontSize, 0, IfSet(0))                                                                                   \
    X(double, m_dFontSizeFactor, 1.0, IfSet(1.0))                                                                      \
    /* the line height in pixels, and a factor of it */                                                                \
    X(int, m_nLineHeight, -1, NonNegative)                                                                             \
    X(double, m_dLineHeightFactor, 1.0, IfSet(1.0))
// clang-format on
#define EXT_RICH_STYLE_RULE_DECLARE_OWN(type, member, reset, merge) type member;

class CExtRichStyleRule
{
public:
    // Every field not set (Reset).
    CExtRichStyleRule();
    CExtRichStyleRule(const CExtRichStyleRule& other);
    CExtRichStyleRule& operator=(const CExtRichStyleRule& other);

    virtual ~CExtRichStyleRule();
    // Copies every field; assigning a rule to itself does nothing.
    virtual void Assign(const CExtRichStyleRule& other);
    // Overlays the fields the other rule sets, as the merge column of the
    // property tables says. Set means: zero or more for the boxes, spacings,
    // sizes, spans, background position, text indent, line height, list
    // start, transparencies, pixel limits and the word and letter spacing;
    // not -1 for colours, border styles and border spacing; otherwise
    // different from the field's not-set value. The background colour kind,
    // dock side, delayed draw and scroll-bar type keep this rule's value once
    // set; strings are replaced by non-empty ones (and the image names'
    // "inherit" by anything); a non-empty quotes list replaces this one;
    // states merge flag by flag.
    virtual void Merge(const CExtRichStyleRule& other);
    // Always false, so that callers always apply a rule.
    virtual bool IsEmpty() const;
    // Every field to its not-set value, but the four border colours to 0
    // (black): a rule gives black borders unless it states a colour.
    virtual void Reset();
    // Computes the target from the parent's computed style and this rule:
    // a copy of the parent with a static position; then the font; alignment;
    // the properties that are not inherited (the rule's value or the initial
    // one); the dock side; the inherited properties the rule sets; cursor,
    // clip and stacking; the offsets; the background.
    virtual void ApplyTo(const CExtRichStyleDescription& parent, CExtRichStyleDescription& target) const;

    // The rule's own properties (EXT_RICH_STYLE_RULE_OWN_PROPERTIES), then
    // the style properties it shares with the description
    // (rich_style_properties.h), each at its not-set value after Reset.
    EXT_RICH_STYLE_RULE_OWN_PROPERTIES(EXT_RICH_STYLE_RULE_DECLARE_OWN)
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_DECLARE)
};
