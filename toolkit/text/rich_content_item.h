// CExtRichContentItem: one node of a rich-content document (the root, an
// element, a word, a run of blanks, an attribute or a declaration, a style
// rule). The document object creates every item and deletes it; the items
// link themselves into a tree.
//
// Thin: only the tree links, the kind, the rectangle, the owning document and
// the computed style are here so far; the item's full field set and virtual
// interface (rules, lookups, classification, interaction, measuring, layout,
// painting) come with the rich-content item model.
#pragma once

#include "framework/framework.h"

#include "toolkit/text/rich_style_description.h"

class CExtRichContentLayout; // the document that owns the items

class CExtRichContentItem
{
public:
    enum e_item_kind_t
    {
        ITEM_ROOT = -1,
        ITEM_WORD = 0,
        ITEM_SPACE_RUN = 1,
        ITEM_ELEMENT = 2,
        ITEM_ATTRIBUTE = 3,
        ITEM_STYLE_ATTRIBUTE = 4,
        ITEM_DECLARATION = 5, // a declaration or a value token
        ITEM_STYLE_RULE = 6,
        ITEM_TITLE = 7,
        ITEM_STYLE = 8,
        ITEM_SCRIPT = 9,
        ITEM_META = 10,
        ITEM_LINK = 11,
    };

    // Without explicit siblings, an item with a parent follows the tail of the
    // parent's attribute list (attributes, style attributes, declarations) or
    // of its child list (every other kind); the siblings' links are set to it.
    // The caller appends the item to the parent's list.
    CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind, CExtRichContentItem* pParent = nullptr,
                        CExtRichContentItem* pPrev = nullptr, CExtRichContentItem* pNext = nullptr);
    CExtRichContentItem(const CExtRichContentItem&) = delete;
    CExtRichContentItem& operator=(const CExtRichContentItem&) = delete;

    // Elements and the root.
    virtual bool IsElement() const;
    // The computed style: an element's own (made on first use with every
    // initial value), the parent's for other items (their own when they have
    // no parent).
    virtual CExtRichStyleDescription& GetStyle();
    // Deletes the attribute items and the style; children belong to the
    // document.
    virtual ~CExtRichContentItem();

    bool IsRoot() const { return m_nKind == ITEM_ROOT; }
    // The style position of an element or the root (0 absolute, 1 fixed, 2
    // relative, 3 static); 3 for every other kind.
    int GetEffectivePosition();

    CExtRichContentItem* m_pParent;
    CExtRichContentItem* m_pPrev;
    CExtRichContentItem* m_pNext;
    int m_nKind;
    CTypedPtrList<CPtrList, CExtRichContentItem*> m_listChildren;   // document order, not owned
    CTypedPtrList<CPtrList, CExtRichContentItem*> m_listAttributes; // owned
    RECT m_rcItem;                                                  // outer rectangle in document coordinates
    CExtRichContentLayout* m_pLayout;

private:
    CExtRichStyleDescription* m_pStyle;
};
