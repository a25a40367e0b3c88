// CExtRichStyleDescription: the computed style of a rich-content item: the
// final value of every style property that layout and painting read. And
// CExtRichItemStates, the three-valued state flags that serve as the
// pseudo-class set of a selector and as the states an item may take.
//
// Descriptions are values: constructed, reset, copied and compared with a
// total order. The style properties (and their codes) are those of the table
// in rich_style_properties.h, which the declared rule shares.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_font_description.h"
#include "toolkit/text/rich_style_properties.h"

// The value of style fields that are not set (auto, none).
const int RICH_STYLE_NOT_SET = -32761;

class CExtRichItemStates
{
public:
    enum e_state_value_t
    {
        STATE_NOT_SET = 0,
        STATE_NO = 1,
        STATE_YES = 2,
    };

    // All flags not set.
    CExtRichItemStates() { Clear(); }

    // Every flag not set.
    void Clear();
    // The states a description allows by default: every flag not set, then
    // disabled, hover and pressed yes.
    void ResetToDefault();
    void Assign(const CExtRichItemStates& other) { *this = other; }
    // Each flag the other record sets (not 0) replaces this one's.
    void Merge(const CExtRichItemStates& other);

    // Pseudo-elements and structural pseudo-classes...
    int m_nAfter;
    int m_nBefore;
    int m_nFirstChild;
    int m_nFirstLetter;
    int m_nFirstLine;
    // ...and interaction states.
    int m_nDisabled;
    int m_nActive;
    int m_nFocus;
    int m_nSelection;
    int m_nHover;
    int m_nPressed;
    int m_nReserved; // kept in the record; nothing sets it
    int m_nLink;
    int m_nVisited;
};

class CExtRichStyleDescription
{
public:
    // One pair of quotation marks of the quotes property.
    class CQuoutes
    {
    public:
        CQuoutes() = default;
        CQuoutes(LPCTSTR pszOpen, LPCTSTR pszClose) : m_strOpen(pszOpen), m_strClose(pszClose) {}
        CString m_strOpen;
        CString m_strClose;
    };
    typedef CList<CQuoutes, const CQuoutes&> CQuoutesList;

    // Every field at its initial value.
    CExtRichStyleDescription();
    CExtRichStyleDescription(const CExtRichStyleDescription& other);
    CExtRichStyleDescription& operator=(const CExtRichStyleDescription& other);

    // Three-way (-1, 0, 1) and lexicographic over every field but the state
    // flags, in a fixed order; strings byte-wise and case-sensitively.
    virtual int Compare(const CExtRichStyleDescription& other) const;
    // Copies every field (the quotes are copied pair by pair).
    virtual void Assign(const CExtRichStyleDescription& other);
    // Every field back to its initial value, except the font and the quotes,
    // which keep their contents.
    virtual void Reset();
    virtual ~CExtRichStyleDescription();
    // m_font.CreateFontHandle.
    virtual HFONT CreateFontHandle(int nAngle, bool bUnderline) const;

    // The process-wide description with every initial value (for items that
    // reset their computed style, and as the style of plain text).
    static const CExtRichStyleDescription& GetDefault();

    CExtRichFontDescription m_font;
    // The style properties, with their codes and initial values
    // (rich_style_properties.h).
    EXT_RICH_STYLE_PROPERTIES(EXT_RICH_STYLE_DECLARE)
    int m_nListMarkerWidth; // width of an inside list marker, pixels; 0

private:
    // Every field but the font and the quotes to its initial value.
    void InitFields();
};

// Copies each side of the source that is not RICH_STYLE_NOT_SET into the
// target; returns the target.
RECT& MergeSetSides(RECT& rcTarget, const RECT& rcSource);
