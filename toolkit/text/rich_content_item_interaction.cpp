// Item interaction: classification, states and notifications, focus, hit
// testing, scroll bars and scrolling, embedded windows, moving a tree.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_item_box.h"

#include <algorithm>
#include <climits>
#include <mbstring.h>
#include <vector>

namespace {

// The fourteen flags of a states record, in their order.
int CExtRichItemStates::*const g_arrStateFlags[] = {
    &CExtRichItemStates::m_nAfter,       &CExtRichItemStates::m_nBefore,    &CExtRichItemStates::m_nFirstChild,
    &CExtRichItemStates::m_nFirstLetter, &CExtRichItemStates::m_nFirstLine, &CExtRichItemStates::m_nDisabled,
    &CExtRichItemStates::m_nActive,      &CExtRichItemStates::m_nFocus,     &CExtRichItemStates::m_nSelection,
    &CExtRichItemStates::m_nHover,       &CExtRichItemStates::m_nPressed,   &CExtRichItemStates::m_nReserved,
    &CExtRichItemStates::m_nLink,        &CExtRichItemStates::m_nVisited,
};

// A mask selects flags by being non-zero, whatever the value, so one non-zero flag is enough to
// make it count. ApplyStates and HasStateRule use this to skip their work when nothing is
// selected.
bool IsEmptyMask(const CExtRichItemStates& mask)
{
    for (auto pFlag : g_arrStateFlags)
        if (mask.*pFlag != 0)
            return false;
    return true;
}

// An item without a layout counts as not rotated. Rotation switches scroll bars off throughout:
// both mode getters answer 1, and the hit tests and ComputeScrollBarData step around the bar code.
bool IsRotated(const CExtRichContentLayout* pLayout)
{
    return pLayout != nullptr && pLayout->m_nRotationAngle != 0;
}

// Point tests include a rectangle's left and top edges and exclude its right
// and bottom edges.
bool Contains(const RECT& rc, LONG x, LONG y)
{
    // Because the far edges are excluded, two bands that share an edge do not both claim a pixel,
    // and an empty rectangle contains no point. That is why a margin or border of zero width
    // cannot be hit.
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

bool Contains(const RECT& rc, const POINT& pt)
{
    return Contains(rc, pt.x, pt.y);
}

// The rectangle with its right and bottom edges moved in by one, so that its
// corners are its outermost pixels.
RECT ReducedByOne(const RECT& rc)
{
    return RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1};
}

// How many corner pixels of the first area lie in the second.
int CornersInside(const RECT& rcArea, const RECT& rcOther)
{
    // For an area of 0,0,10,10 the pixels tested are (0,0), (9,0), (0,9) and (9,9). A result of 4
    // means that the whole area lies in the other one, as both are upright rectangles.
    const RECT rc = ReducedByOne(rcArea);
    return int(Contains(rcOther, rc.left, rc.top)) + int(Contains(rcOther, rc.right, rc.top)) +
           int(Contains(rcOther, rc.left, rc.bottom)) + int(Contains(rcOther, rc.right, rc.bottom));
}

// A corner of either area lies in the other.
bool Overlaps(const RECT& rcV, const RECT& rcA)
{
    // The second count is needed when the first area encloses the other: none of its own corners
    // then lies inside, but the other's do.
    return CornersInside(rcV, rcA) > 0 || CornersInside(rcA, rcV) > 0;
}

// A band's code and rectangle when the point lies in it; the left band
// stores its rectangle without a code. True when a code was set.
bool TestBands(const POINT& pt, const RECT& rcOuter, const RECT& rcInner, DWORD dwTop, DWORD dwBottom, DWORD dwRight,
               RichContentHitInfo& hit)
{
    // Top and bottom run the full width and so own the four corners; left and right span the inner
    // height alone. With an outer box 0,0,100,50 and an inner one 10,5,90,45, the point (3,2) is
    // in the top band and (95,20) in the right one.
    const RECT rcTop = {rcOuter.left, rcOuter.top, rcOuter.right, rcInner.top};
    const RECT rcBottom = {rcOuter.left, rcInner.bottom, rcOuter.right, rcOuter.bottom};
    const RECT rcLeft = {rcOuter.left, rcInner.top, rcInner.left, rcInner.bottom};
    const RECT rcRight = {rcInner.right, rcInner.top, rcOuter.right, rcInner.bottom};
    if (Contains(rcTop, pt))
    {
        hit.m_dwHitCode = dwTop;
        hit.m_rcTop = rcTop;
        return true;
    }
    if (Contains(rcBottom, pt))
    {
        hit.m_dwHitCode = dwBottom;
        hit.m_rcBottom = rcBottom;
        return true;
    }
    if (Contains(rcRight, pt))
    {
        hit.m_dwHitCode = dwRight;
        hit.m_rcRight = rcRight;
        return true;
    }
    // The result stays false here, so the caller carries on with its later tests and the stored
    // rectangle is the sole trace of this band.
    if (Contains(rcLeft, pt))
        hit.m_rcLeft = rcLeft;
    return false;
}

// The item hit code of a scroll-bar record's part.
DWORD ScrollBarHitCode(int nPart, bool bHorizontal)
{
    DWORD dwCode = 0;
    switch (nPart)
    {
    case CExtTextServices::PAINTSCROLLBARDATA::PART_ARROW_FIRST:
        dwCode = RICH_HT_SB_V_ARROW_FIRST;
        break;
    case CExtTextServices::PAINTSCROLLBARDATA::PART_ARROW_SECOND:
        dwCode = RICH_HT_SB_V_ARROW_SECOND;
        break;
    case CExtTextServices::PAINTSCROLLBARDATA::PART_PAGE_BEFORE:
        dwCode = RICH_HT_SB_V_PAGE_BEFORE;
        break;
    case CExtTextServices::PAINTSCROLLBARDATA::PART_PAGE_AFTER:
        dwCode = RICH_HT_SB_V_PAGE_AFTER;
        break;
    case CExtTextServices::PAINTSCROLLBARDATA::PART_THUMB:
        dwCode = RICH_HT_SB_V_THUMB;
        break;
    default:
        return bHorizontal ? RICH_HT_SB_H_NO_PART : RICH_HT_SB_V_NO_PART;
    }
    // This relies on each horizontal part code being 16 times its vertical counterpart, which lets
    // one switch serve both bars. The two "no part" codes are returned separately above and do not
    // depend on it.
    return bHorizontal ? dwCode * 16 : dwCode;
}

bool IsPopOverType(int nType)
{
    // Types 3 and 4 are drawn over the content, and their rectangles come from the item's own box.
    // ComputeScrollBarData gives type 3 no arrows, while type 4 has arrows and a further inner
    // margin.
    return nType == 3 || nType == 4;
}

// Part rectangles along one axis of a bar: [nStart, nEnd) with the bar's
// cross extent.
RECT AlongBar(bool bHorizontal, const RECT& rcBar, int nStart, int nEnd)
{
    return bHorizontal ? RECT{nStart, rcBar.top, nEnd, rcBar.bottom} : RECT{rcBar.left, nStart, rcBar.right, nEnd};
}

} // namespace

// ---- classification ----------------------------------------------------------

bool CExtRichContentItem::Classified(WORD nKnown, WORD nAnswer, bool& bAnswer) const
{
    // Each classification takes two bits of m_nClassification, one saying that the answer is known
    // and one holding it. When the first is clear, bAnswer is left as it was and the caller must
    // work the answer out and store it with Classify.
    if ((m_nClassification & nKnown) == 0)
        return false;
    bAnswer = (m_nClassification & nAnswer) != 0;
    return true;
}

bool CExtRichContentItem::Classify(WORD nKnown, WORD nAnswer, bool bAnswer)
{
    // Stores the answer and hands it back, so that callers can end with a single return. A stored
    // answer is repeated until its known bit is cleared, so a change of kind, tag or style that
    // affects it has to clear that bit.
    m_nClassification |= nKnown;
    if (bAnswer)
        m_nClassification |= nAnswer;
    else
        m_nClassification &= static_cast<WORD>(~nAnswer);
    return bAnswer;
}

// Compares without regard to case, so "BR" and "br" both match. A null or empty name is not a void
// element. The casts read the name as bytes, which fits a build where TCHAR is char.
bool CExtRichContentItem::IsEmptyElementName(LPCTSTR pszTagName)
{
    if (pszTagName == nullptr || pszTagName[0] == '\0')
        return false;
    // HTML's void elements (an image is made empty by the parser on its
    // own) and the markers of comments and declarations: empty wherever
    // they stand, so that what follows is never their content (a table
    // after "<col>" became the column's, a document after "<input>" the
    // input's).
    static const char* const s_arrNames[] = {
        "br",    "hr",     "meta",  "link",   "area",  "base", "basefont", "bgsound", "col",      "embed", "frame",
        "input", "keygen", "param", "source", "track", "wbr",  "isindex",  "![if",    "![endif]", "!--",   "!DOCTYPE"};
    for (const char* pszName : s_arrNames)
        if (_mbsicmp(reinterpret_cast<const unsigned char*>(pszTagName),
                     reinterpret_cast<const unsigned char*>(pszName)) == 0)
            return true;
    return false;
}

bool CExtRichContentItem::IsEmptyElement()
{
    bool bAnswer = false;
    if (Classified(CLASS_EMPTY_KNOWN, CLASS_EMPTY, bAnswer))
        return bAnswer;
    // Words, space runs and the root are settled by what they are, before a tag name is asked for.
    if (m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN || IsRoot())
        return Classify(CLASS_EMPTY_KNOWN, CLASS_EMPTY, false);
    return Classify(CLASS_EMPTY_KNOWN, CLASS_EMPTY, IsEmptyElementName(GetTagName()));
}

bool CExtRichContentItem::IsInlineElement()
{
    bool bAnswer = false;
    if (Classified(CLASS_INLINE_KNOWN, CLASS_INLINE, bAnswer))
        return bAnswer;
    // Kinds above ITEM_ELEMENT are inline and kinds below it are not; the style is consulted for
    // real elements alone. Display 0, which IsDisplayed treats as not shown, counts as inline next
    // to display 2, so such an element does not act as a block.
    if (m_nKind > ITEM_ELEMENT)
        return Classify(CLASS_INLINE_KNOWN, CLASS_INLINE, true);
    if (m_nKind != ITEM_ELEMENT)
        return Classify(CLASS_INLINE_KNOWN, CLASS_INLINE, false);
    const int nDisplay = GetEffectiveDisplay();
    return Classify(CLASS_INLINE_KNOWN, CLASS_INLINE, nDisplay == 2 || nDisplay == 0);
}

bool CExtRichContentItem::IsBlockLevel()
{
    bool bAnswer = false;
    if (Classified(CLASS_BLOCK_KNOWN, CLASS_BLOCK, bAnswer))
        return bAnswer;
    // The root is block level whatever its kind or display, so it has to be asked about before the
    // test on the kind can turn it down.
    if (IsRoot())
        return Classify(CLASS_BLOCK_KNOWN, CLASS_BLOCK, true);
    if (m_nKind != ITEM_ELEMENT)
        return Classify(CLASS_BLOCK_KNOWN, CLASS_BLOCK, false);
    switch (GetEffectiveDisplay())
    {
    case 1:  // block
    case 5:  // list-item
    case 6:  // run-in
    case 8:  // table-caption
    case 9:  // table-cell
    case 16: // ui-dock
        return Classify(CLASS_BLOCK_KNOWN, CLASS_BLOCK, true);
    // What lands here is not block level but need not be inline either: display 2 is inline, while
    // display 7, for one, is neither and is reported by IsOtherDisplay.
    default:
        return Classify(CLASS_BLOCK_KNOWN, CLASS_BLOCK, false);
    }
}

bool CExtRichContentItem::IsInlineNoWrap()
{
    bool bAnswer = false;
    if (Classified(CLASS_NOWRAP_KNOWN, CLASS_NOWRAP, bAnswer))
        return bAnswer;
    // The style is read only once the item is known to be inline; for others the cached answer is
    // false whatever their white-space value.
    return Classify(CLASS_NOWRAP_KNOWN, CLASS_NOWRAP, IsInlineElement() && GetStyle().m_nWhiteSpace == 1);
}

bool CExtRichContentItem::IsOtherDisplay()
{
    // Covers what the two cached classifications leave over, so it needs no bits of its own. An
    // element with display 16 is block level and therefore not included.
    return !IsInlineElement() && !IsBlockLevel();
}

// Looks at display and not at the item's own visibility. With bCheckAncestors the ancestors must
// be visible themselves, but no rectangles are compared, so an item scrolled out of sight still
// passes.
bool CExtRichContentItem::IsDisplayed(bool bCheckAncestors)
{
    if (m_nKind > ITEM_ELEMENT || GetEffectiveDisplay() == 0)
        return false;
    return !bCheckAncestors || IsVisibleInAncestors(true, true);
}

// Adds two conditions to IsDisplayed: the item's own visibility must be 0, and with
// bCheckAncestors the rectangles along the parent chain must overlap as well. Calls with false
// look at this item alone and cost no walk.
bool CExtRichContentItem::IsVisible(bool bCheckAncestors)
{
    if (m_nKind > ITEM_ELEMENT || GetEffectiveDisplay() == 0 || GetEffectiveVisibility() != 0)
        return false;
    return !bCheckAncestors || IsVisibleInAncestors(false, true);
}

// Walks up until the parents end or one is not an element. The first mode asks for the ancestors'
// own visibility; the second also compares rectangles as they appear after scrolling. There
// bAnyCorner accepts a partial overlap, while without it the item must lie wholly inside the
// ancestors.
bool CExtRichContentItem::IsVisibleInAncestors(bool bVisibilityOnly, bool bAnyCorner)
{
    if (bVisibilityOnly)
    {
        for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr && pAncestor->IsElement();
             pAncestor = pAncestor->m_pParent)
            if (!pAncestor->IsVisible(false))
                return false;
        return true;
    }
    const RECT rcOwn = GetVisibleRect();
    RECT rcV = rcOwn;
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr && pAncestor->IsElement();
         pAncestor = pAncestor->m_pParent)
    {
        if (!pAncestor->IsVisible(false))
            return false;
        const RECT rcA = pAncestor->GetVisibleRect();
        if (bAnyCorner)
        {
            // An item at 0,0,10,10 in an ancestor at 5,5,50,50 passes, because its corner pixel
            // (9,9) lies inside. The strict test below finds one corner instead of four and
            // rejects it.
            if (!Overlaps(rcV, rcA))
                return false;
        }
        else if (pAncestor == m_pParent)
        {
            // At the parent rcV is still the item's own rectangle, so one count is enough. Farther
            // up rcV is the previous ancestor, and the item's own corners have to be counted
            // separately through rcOwn.
            if (CornersInside(rcV, rcA) != 4)
                return false;
        }
        else if (!Overlaps(rcV, rcA) || CornersInside(rcOwn, rcA) != 4)
        {
            return false;
        }
        // The next ancestor is compared with this one, not with the item. The lenient mode
        // therefore checks that neighbours in the chain overlap, link by link.
        rcV = rcA;
    }
    return true;
}

// The gate that HitTest applies to an item. Elements need the hover state set to yes in their
// style; other kinds have no such condition. HitTest passes false for the ancestors, since it
// comes down from them and has already asked them.
bool CExtRichContentItem::CanBeHovered(bool bCheckAncestors, bool bAnyCorner)
{
    if (!IsVisible(false))
        return false;
    if (IsElement() && GetStyle().m_states.m_nHover != CExtRichItemStates::STATE_YES)
        return false;
    return !bCheckAncestors || IsVisibleInAncestors(false, bAnyCorner);
}

// The ancestors are checked for visibility and not for position, so an item that is scrolled out
// of view can still take the focus. OnFocusGained can then bring it into view.
bool CExtRichContentItem::CanBeFocused(bool bCheckAncestors)
{
    if (!IsElement() || !IsVisible(false) || GetStyle().m_states.m_nFocus != CExtRichItemStates::STATE_YES)
        return false;
    return !bCheckAncestors || IsVisibleInAncestors(true, true);
}

// ---- states and notifications ------------------------------------------------

int CExtRichContentItem::SetStates(const CExtRichItemStates& mask, int nValue, bool bRecursive)
{
    // Kinds above ITEM_ELEMENT keep their states untouched. The recursion goes through element
    // children alone, so anything below a child that is not an element is not reached. The mask
    // merely picks the flags; what gets written is nValue.
    if (m_nKind <= ITEM_ELEMENT)
        for (auto pFlag : g_arrStateFlags)
            if (mask.*pFlag != 0)
                m_states.*pFlag = nValue;
    if (bRecursive)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            if (pChild->IsElement())
                pChild->SetStates(mask, nValue, true);
        }
    return nValue;
}

bool CExtRichContentItem::ApplyStates(const CExtRichItemStates& mask, int nValue, bool bRecursive)
{
    // Skipping an empty mask saves a walk over the whole subtree that would change nothing. The
    // result is true in either case, so it does not tell whether a state was written.
    if (!IsEmptyMask(mask))
        SetStates(mask, nValue, bRecursive);
    return true;
}

// Asks the attached style sheets in list order and stops at the first that has a rule for this
// item and these states. An empty mask or a missing layout means no rule.
bool CExtRichContentItem::HasStateRule(const CExtRichItemStates& mask)
{
    if (IsEmptyMask(mask) || m_pLayout == nullptr)
        return false;
    const auto& listSheets = m_pLayout->m_listAttachedStyleSheets;
    for (POSITION pos = listSheets.GetHeadPosition(); pos != nullptr;)
        if (listSheets.GetNext(pos)->HasStateRule(this, mask))
            return true;
    return false;
}

// True means that the layout has dealt with the change itself, and ChangeSelection then leaves the
// states alone. Without a layout the answer is false, so the default handling goes ahead.
bool CExtRichContentItem::RaiseStatesChanging(HWND hWndHost, const CExtRichItemStates& mask, int nValue,
                                              bool bRecursive)
{
    return m_pLayout != nullptr && m_pLayout->OnItemStatesChanging(this, hWndHost, mask, nValue, bRecursive);
}

// Like the other Raise methods, this hands the item and its arguments to the layout unchanged and
// returns the layout's answer, or false when the item has no layout.
bool CExtRichContentItem::RaiseNotifyA(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                                       LPARAM lParam6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyA(this, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
}

bool CExtRichContentItem::RaiseSelectionChanged(HWND hWndHost, bool bSelected)
{
    return m_pLayout != nullptr && m_pLayout->OnItemSelectionChanged(this, hWndHost, bSelected);
}

bool CExtRichContentItem::RaiseNotifyB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyB(this, lParam1, lParam2, lParam3);
}

bool CExtRichContentItem::RaiseNotifyC(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyC(this, lParam1, lParam2, lParam3);
}

bool CExtRichContentItem::RaiseNotifyD(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                                       LPARAM lParam6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyD(this, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
}

bool CExtRichContentItem::RaiseNotifyE(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5,
                                       LPARAM lParam6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyE(this, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
}

bool CExtRichContentItem::RaiseNotifyF(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyF(this, lParam1, lParam2, lParam3, lParam4, lParam5);
}

bool CExtRichContentItem::RaiseNotifyG(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
    return m_pLayout != nullptr && m_pLayout->OnItemNotifyG(this, lParam1, lParam2, lParam3, lParam4, lParam5);
}

int CExtRichContentItem::QueryScrollBarType()
{
    return m_pLayout != nullptr ? m_pLayout->QueryItemScrollBarType(this) : 2;
}

// The embedded window follows the item before the layout is told. The flag says "disabled" while
// EnableWindow expects "enabled", hence the inversion. A handle whose window is gone is dropped,
// since the system may later reuse its value for another window.
bool CExtRichContentItem::OnEnabledChanged(HWND hWndHost, bool bDisabled)
{
    if (m_hWndEmbedded != nullptr)
    {
        if (::IsWindow(m_hWndEmbedded))
            ::EnableWindow(m_hWndEmbedded, bDisabled ? FALSE : TRUE);
        else
            m_hWndEmbedded = nullptr;
    }
    return m_pLayout != nullptr && m_pLayout->OnItemEnabledChanged(this, hWndHost, bDisabled);
}

// The selection notice goes out first and its answer is ignored. The states notice follows and can
// take the change over; otherwise the states are written here for the item and its element
// descendants. Deselecting writes STATE_NOT_SET, not an explicit "no".
void CExtRichContentItem::ChangeSelection(HWND hWndHost, bool bSelected)
{
    RaiseSelectionChanged(hWndHost, bSelected);
    CExtRichItemStates mask;
    mask.m_nSelection = CExtRichItemStates::STATE_YES;
    const int nValue = bSelected ? CExtRichItemStates::STATE_YES : CExtRichItemStates::STATE_NOT_SET;
    if (!RaiseStatesChanging(hWndHost, mask, nValue, true))
        ApplyStates(mask, nValue, true);
}

// Affects the siblings of the same kind and the same tag name, compared without regard to case,
// that could take the focus now. In a list this reaches the other list entries and leaves hidden
// ones as they are. The item itself is left out, so its own selection is a separate step.
void CExtRichContentItem::ChangeSiblingSelection(HWND hWndHost, bool bSelected)
{
    if (m_pParent == nullptr)
        return;
    const CString strTag = GetTagName();
    for (POSITION pos = m_pParent->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pSibling = m_pParent->m_listChildren.GetNext(pos);
        if (pSibling == this || pSibling->m_nKind != m_nKind || pSibling->GetTagName().CompareNoCase(strTag) != 0 ||
            !pSibling->CanBeFocused(true))
            continue;
        pSibling->ChangeSelection(hWndHost, bSelected);
    }
}

bool CExtRichContentItem::OnFocusGained(HWND hWndHost, LPARAM lParam)
{
    // The flags are copied out before anything runs, because the steps below change states and
    // call into the layout. All decisions thus rest on the style as it stood on entry.
    const CExtRichStyleDescription& style = GetStyle();
    const bool bEnsureVisible = style.m_nFocusEnsureVisibility == CExtRichItemStates::STATE_YES;
    const bool bSelectThis = style.m_nFocusOnMakeSelected == CExtRichItemStates::STATE_YES;
    const bool bUnselectSiblings = style.m_nFocusOnMakeUnselectedSibling == CExtRichItemStates::STATE_YES;
    // The order is: scroll into view, select this item, deselect the siblings, and tell the layout
    // last, so that the layout's handler sees the finished selection.
    if (bEnsureVisible)
        EnsureVisible(true, true, true, true, true);
    if (bSelectThis)
        ChangeSelection(hWndHost, true);
    if (bUnselectSiblings)
        ChangeSiblingSelection(hWndHost, false);
    return m_pLayout != nullptr && m_pLayout->OnItemFocusGained(this, hWndHost, lParam);
}

bool CExtRichContentItem::OnFocusLost(HWND hWndHost, LPARAM lParam)
{
    // Mirrors OnFocusGained without the scrolling: the flags are read first, then this item and
    // its siblings are deselected as the style asks, and the layout hears of it last.
    const CExtRichStyleDescription& style = GetStyle();
    const bool bUnselectThis = style.m_nFocusOffMakeUnselected == CExtRichItemStates::STATE_YES;
    const bool bUnselectSiblings = style.m_nFocusOffMakeUnselectedSibling == CExtRichItemStates::STATE_YES;
    if (bUnselectThis)
        ChangeSelection(hWndHost, false);
    if (bUnselectSiblings)
        ChangeSiblingSelection(hWndHost, false);
    return m_pLayout != nullptr && m_pLayout->OnItemFocusLost(this, hWndHost, lParam);
}

bool CExtRichContentItem::OnMouseWheel(UINT nFlags, int nAmount, int x, int y, LPARAM lParam, HWND hWndHost)
{
    // The layout is asked first and can consume the wheel event; the scrolling below is the
    // default.
    if (m_pLayout != nullptr && m_pLayout->OnItemMouseWheel(this, nFlags, nAmount, x, y, lParam, hWndHost))
        return true;
    // The amount is the low 16 bits read as a signed number: 0x0078 gives 120 and 0xFF88 gives
    // -120. A positive amount leads towards the start of the content.
    const int nLines = static_cast<short>(nAmount & 0xFFFF);
    bool bHorizontal;
    // The vertical bar has priority. The wheel moves the content sideways only if the vertical bar
    // is not shown or has nothing to scroll, and the event is reported as unhandled if neither
    // axis can move.
    if (GetVerticalScrollBarMode() == 2 && m_sizeOverflow.cy > 0)
        bHorizontal = false;
    else if (GetHorizontalScrollBarMode() == 2 && m_sizeOverflow.cx > 0)
        bHorizontal = true;
    else
        return false;
    const int nOld = bHorizontal ? m_ptScroll.x : m_ptScroll.y;
    // Computed in 64 bits so that the product cannot overflow before the limits below bring the
    // position back into the range of an int.
    long long nNew = nOld - static_cast<long long>(GetScrollLineStep(bHorizontal)) * (nLines - 1);
    CExtTextServices::PAINTSCROLLBARDATA data;
    const CRect rcBar(0, 0, 0, 0);
    // Only the scroll range is wanted here, so an empty bar rectangle is good enough. As bClamp is
    // set, the call may also pull the stored scroll position back into its range; nOld was read
    // before that.
    ComputeScrollBarData(bHorizontal, rcBar, data, true);
    nNew = std::max<long long>(nNew, data.m_si.nMin);
    nNew = std::min<long long>(nNew, static_cast<long long>(data.m_si.nMax) - data.m_si.nPage + 1);
    // At the end of the range nothing moves and the event counts as unhandled, which lets the
    // caller offer it elsewhere.
    if (nNew == nOld)
        return false;
    const int nPosition = static_cast<int>(nNew);
    if (bHorizontal)
        SetScrollPosition(nPosition, m_ptScroll.y, hWndHost);
    else
        SetScrollPosition(m_ptScroll.x, nPosition, hWndHost);
    return true;
}

int CExtRichContentItem::GetScrollLineStep(bool)
{
    return 1;
}

// Stores the position as given; keeping it in range is up to the caller, as OnMouseWheel does. An
// unchanged position returns early and so causes no repaint. A null or dead host window just means
// that nothing is invalidated.
void CExtRichContentItem::SetScrollPosition(int x, int y, HWND hWndHost)
{
    if (m_ptScroll.x == x && m_ptScroll.y == y)
        return;
    m_ptScroll.x = x;
    m_ptScroll.y = y;
    if (hWndHost != nullptr && ::IsWindow(hWndHost))
        ::InvalidateRect(hWndHost, nullptr, TRUE);
}

// ---- geometry -----------------------------------------------------------------

CRect CExtRichContentItem::GetVisibleRect()
{
    // m_rcItem ignores scrolling, so the scroll offsets of the ancestors are taken off here. An
    // item at top 300 in a box scrolled by 120, within a root scrolled by 50, shows at 130. The
    // item's own offset is left out, as it moves the content and not the box. Shifts still held
    // back in an ancestor's m_sizeChildShift are not included; ApplyAncestorShifts delivers them.
    CRect rc(m_rcItem);
    if (IsPositionedAbsolutely(this))
        return rc;
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
    {
        rc.OffsetRect(-pAncestor->m_ptScroll.x, -pAncestor->m_ptScroll.y);
        // The test comes after the subtraction: an absolutely positioned ancestor's own scrolling
        // still moves this item, but that of the ancestors above it does not.
        if (IsPositionedAbsolutely(pAncestor))
            break;
    }
    return rc;
}

// Document order puts a parent before its children. From a leaf the walk climbs until some
// ancestor has a next sibling, and it yields null after the last item.
CExtRichContentItem* CExtRichContentItem::GetNextInDocument()
{
    if (!m_listChildren.IsEmpty())
        return m_listChildren.GetHead();
    for (CExtRichContentItem* pItem = this; pItem != nullptr; pItem = pItem->m_pParent)
        if (pItem->m_pNext != nullptr)
            return pItem->m_pNext;
    return nullptr;
}

// The reverse of GetNextInDocument: the deepest last descendant of the previous sibling, or else
// the parent. The two differ at the ends, since going back from the root gives the last item of
// the tree while going forward from there gives null. A root without children gets itself.
CExtRichContentItem* CExtRichContentItem::GetPrevInDocument()
{
    CExtRichContentItem* pItem = nullptr;
    if (m_pPrev != nullptr)
        pItem = m_pPrev;
    else if (m_pParent != nullptr)
        return m_pParent;
    else
        pItem = this; // the root: the order wraps around to the last item
    while (!pItem->m_listChildren.IsEmpty())
        pItem = pItem->m_listChildren.GetTail();
    return pItem;
}

// Takes off the cell padding, the margin and the border width, leaving the area inside the borders
// with scroll bars and padding still in it. Absolutely positioned items skip the margin.
// HitTestBox peels the same layers by hand, so the two have to stay in step.
CRect CExtRichContentItem::DeflateToPaddingBox(const RECT& rc)
{
    const CExtRichStyleDescription& style = GetStyle();
    RECT rcBox = rc;
    Deflate(rcBox, style.m_rcCellPadding);
    if (!IsPositionedAbsolutely(this))
        Deflate(rcBox, style.m_rcMargin);
    Deflate(rcBox, style.m_rcBorderWidth);
    return CRect(rcBox);
}

void CExtRichContentItem::OffsetBy(SIZE sizeOffset, bool bSelf, bool bChildren, bool bForce)
{
    // Absolutely positioned items do not follow the flow around them; bForce is the way to move
    // one on purpose.
    if (!bForce && IsPositionedAbsolutely(this))
        return;
    if (sizeOffset.cx == 0 && sizeOffset.cy == 0)
        return;
    // A kept layout follows its box when the box moves with its content;
    // one of them moved alone makes it stale.
    if (bSelf && bChildren)
    {
        m_layoutMemo.m_sizeShift.cx += sizeOffset.cx;
        m_layoutMemo.m_sizeShift.cy += sizeOffset.cy;
    }
    else
    {
        m_layoutMemo.m_nGeneration = 0;
    }
    if (bSelf)
        ::OffsetRect(&m_rcItem, sizeOffset.cx, sizeOffset.cy);
    if (!bChildren)
        return;
    // While layouts are being kept, a closed box notes the shift for its content instead of
    // walking the subtree. Moves by (0,10) and then (0,5) add up to one pending shift of (0,15).
    // Until ApplyChildShift runs, the children's rectangles lag behind by that amount.
    if (m_bClosedBox && m_pLayout != nullptr && m_pLayout->m_bKeepingLayouts)
    {
        m_sizeChildShift.cx += sizeOffset.cx;
        m_sizeChildShift.cy += sizeOffset.cy;
        return;
    }
    // Delivers what earlier deferred moves still owe the children, so that their rectangles are up
    // to date once this move is done.
    ApplyChildShift();
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (!IsPositionedAbsolutely(pChild))
            pChild->OffsetBy(sizeOffset, true, true, false);
    }
}

void CExtRichContentItem::ApplyChildShift()
{
    // The pending shift is copied and cleared before the children move, so it cannot be applied
    // twice. It goes down one level at a time: a child that is itself a closed box may in turn
    // hold it back for its own children.
    const SIZE sizeShift = m_sizeChildShift;
    if (sizeShift.cx == 0 && sizeShift.cy == 0)
        return;
    m_sizeChildShift = SIZE{0, 0};
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (!IsPositionedAbsolutely(pChild))
            pChild->OffsetBy(sizeShift, true, true, false);
    }
}

// Brings this item's own rectangle up to date, without touching what it holds back for its
// children.
void CExtRichContentItem::ApplyAncestorShifts()
{
    std::vector<CExtRichContentItem*> vecAncestors;
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
        vecAncestors.push_back(pAncestor);
    // Has to run from the root downwards. An ancestor's shift may be added to the pending shift of
    // the next closed box on the way; in the opposite order that box would already have been
    // passed, and the shift would stop there.
    for (auto it = vecAncestors.rbegin(); it != vecAncestors.rend(); ++it)
        (*it)->ApplyChildShift();
}

void CExtRichContentItem::ApplyChildShiftsDeep()
{
    // The item's own shift goes first because it may add to what its children hold back, which the
    // calls below then deliver.
    ApplyChildShift();
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->ApplyChildShiftsDeep();
}

void CExtRichContentItem::ComputeBoundsFromChildren(bool bKeepChildren)
{
    // The children's rectangles are read next, so a shift still owed to them has to be applied
    // first, or the union would be taken at the old place.
    ApplyChildShift();
    bool bFirst = true;
    RECT rcUnion = {0, 0, 0, 0};
    // Children with display 0 or visibility 1 do not contribute. If no child remains, the item's
    // rectangle becomes 0,0,0,0. With bKeepChildren the children's rectangles are taken as they
    // stand; otherwise they are recomputed from below first.
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->GetEffectiveDisplay() == 0 || pChild->GetEffectiveVisibility() == 1)
            continue;
        // A leaf keeps its own rectangle: it has no children to take it from.
        if (!bKeepChildren && !pChild->m_listChildren.IsEmpty())
            pChild->ComputeBoundsFromChildren(false);
        const RECT& rc = pChild->m_rcItem;
        // The first child starts the union, because starting from zeros would pull in the origin.
        // Children at 40,40,60,60 and 50,30,90,50 give 40,30,90,60, not a box beginning at 0,0.
        if (bFirst)
        {
            rcUnion = rc;
            bFirst = false;
            continue;
        }
        rcUnion.left = std::min(rcUnion.left, rc.left);
        rcUnion.top = std::min(rcUnion.top, rc.top);
        rcUnion.right = std::max(rcUnion.right, rc.right);
        rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
    }
    m_rcItem = rcUnion;
}

void CExtRichContentItem::ClearInlineBounds()
{
    // Images and inline items that do not wrap keep their rectangles, and so does everything below
    // them, since the method returns before it descends. Other inline items are emptied along with
    // their inline children.
    if (!IsInlineElement() || HasTagName("img") || IsInlineNoWrap())
        return;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->IsInlineElement())
            pChild->ClearInlineBounds();
    }
    ::SetRectEmpty(&m_rcItem);
}

// ---- hit testing --------------------------------------------------------------

bool CExtRichContentItem::HitTest(RichContentHitTestRequest& request, CExtRichContentItem* pTopItem)
{
    // Tells whether this item takes the point. The item's own hit record is added by the parent's
    // HitTestChildren after this call returns, so records are listed from the innermost item
    // outwards and the item on which the test starts gets none here.
    if (!CanBeHovered(false, true))
        return false;
    // An absolutely positioned item is skipped when it is met below another item; it is tested
    // when it is itself the top item of a pass.
    if (IsPositionedAbsolutely(this) && this != pTopItem)
        return false;
    // The root and inline elements are exempt from the rectangle test; whether the point is theirs
    // is left to their children.
    if (m_nKind <= ITEM_ELEMENT && !IsRoot() && !IsInlineElement() && !Contains(m_rcItem, request.m_pt))
        return false;
    if (!IsElement() || IsRotated(m_pLayout))
        return HitTestChildren(request, pTopItem);
    bool bHit;
    if (ShowsHorizontalScrollBar() || ShowsVerticalScrollBar())
    {
        // Adding the scroll offset turns the point into content coordinates: with the box scrolled
        // by 200, a point at y 30 looks for children at 230. m_ptUnscrolled stays as it is for
        // comparisons with visible rectangles. The offset is taken back afterwards because
        // siblings tested later share the same request.
        request.m_pt.x += m_ptScroll.x;
        request.m_pt.y += m_ptScroll.y;
        bHit = HitTestChildren(request, pTopItem);
        request.m_pt.x -= m_ptScroll.x;
        request.m_pt.y -= m_ptScroll.y;
    }
    else
    {
        const int nOverflow = GetStyle().m_nOverflow;
        if (nOverflow != 1 && nOverflow != 3)
            return HitTestChildren(request, pTopItem);
        bHit = HitTestChildren(request, pTopItem);
    }
    // What was hit inside a scrolled or clipped box must show in it.
    if (bHit && !request.m_listHits.IsEmpty())
    {
        // The head of the list is the innermost item, as deeper calls add their records first.
        CExtRichContentItem* pHitItem = request.m_listHits.GetHead().m_pItem;
        if (pHitItem != nullptr && pHitItem != this)
        {
            const CRect rcHit = pHitItem->GetVisibleRect(), rcBox = GetVisibleRect();
            if (rcHit.top >= rcBox.bottom || rcHit.left >= rcBox.right || rcHit.right <= rcBox.left ||
                rcHit.bottom <= rcBox.top)
                return false;
        }
    }
    return bHit;
}

bool CExtRichContentItem::HitTestChildren(RichContentHitTestRequest& request, CExtRichContentItem* pTopItem)
{
    if (IsElement() && !IsRotated(m_pLayout))
    {
        const bool bHorizontal = ShowsHorizontalScrollBar(), bVertical = ShowsVerticalScrollBar();
        if (bHorizontal || bVertical)
        {
            // Pop-over bars lie on top of the content, so they have to be asked before the
            // children. The empty rectangle is enough, since for these types the bar's place is
            // worked out from the item's box.
            if (IsPopOverType(GetScrollBarType()))
            {
                const CRect rcNone(0, 0, 0, 0);
                for (int i = 0; i < 2; ++i)
                {
                    const bool bBarHorizontal = i == 0;
                    if (!(bBarHorizontal ? bHorizontal : bVertical))
                        continue;
                    CExtTextServices::PAINTSCROLLBARDATA data;
                    ComputeScrollBarData(bBarHorizontal, rcNone, data, false);
                    if (Contains(data.m_rcClient, request.m_ptUnscrolled))
                        return true;
                }
            }
            CRect rcBox = DeflateToPaddingBox(GetVisibleRect());
            if (bVertical)
                rcBox.right -= GetVerticalScrollBarWidth();
            if (bHorizontal)
                rcBox.bottom -= GetHorizontalScrollBarHeight();
            // A point on a border, a margin or a classic scroll bar belongs to this item and not
            // to content scrolled underneath. Returning true without a record lets the parent add
            // this item, and HitTestBox then names the part.
            if (!Contains(rcBox, request.m_ptUnscrolled))
                return true;
        }
    }
    // Ordinary and side-docked children, then the fill-docked ones, then
    // the pre-fill-docked ones.
    for (int nGroup = 0; nGroup < 3; ++nGroup)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            int nChildGroup = 0;
            if (pChild->GetEffectiveDisplay() == 16)
            {
                // Children that are not docked stay in group 0, as do those docked to sides other
                // than 0, 9 and 10. Each pass goes through the whole list and looks at its own
                // group.
                const int nSide = pChild->GetStyle().m_nDockSide;
                nChildGroup = (nSide == 0 || nSide == 9) ? 1 : nSide == 10 ? 2 : 0;
            }
            // The first child in order that takes the point ends the search, so children after it
            // and later groups are not asked.
            if (nChildGroup != nGroup || !pChild->HitTest(request, pTopItem))
                continue;
            RichContentHitInfo hit;
            hit.m_pItem = pChild;
            // Content is the starting answer, which HitTestBox refines for block boxes and leaves
            // as it is for inline elements and other kinds.
            hit.m_dwHitCode = RICH_HT_CONTENT;
            pChild->HitTestBox(request, hit);
            if (hit.m_dwHitCode != RICH_HT_NOWHERE)
                request.m_listHits.AddTail(hit);
            return true;
        }
    // When no child took the point, words, space runs and non-inline elements claim it themselves.
    // An inline element declines, so the search goes on with its next sibling.
    return m_nKind == ITEM_WORD || m_nKind == ITEM_SPACE_RUN || (IsElement() && !IsInlineElement());
}

void CExtRichContentItem::HitTestBox(RichContentHitTestRequest& request, RichContentHitInfo& hit)
{
    // Works from the outside in: margin, border, scroll bars, padding, content. Each stage starts
    // from what the previous one left, so the order cannot be changed. The unscrolled point is
    // used because these rectangles are the ones seen on screen.
    if (m_nKind != ITEM_ELEMENT || IsInlineElement())
        return;
    const CExtRichStyleDescription& style = GetStyle();
    const POINT pt = request.m_ptUnscrolled;
    // Margin (with the cell padding), then border.
    RECT rcOuter = GetVisibleRect();
    RECT rcInner = rcOuter;
    Deflate(rcInner, style.m_rcCellPadding);
    if (!IsPositionedAbsolutely(this))
        Deflate(rcInner, style.m_rcMargin);
    if (TestBands(pt, rcOuter, rcInner, RICH_HT_MARGIN_TOP, RICH_HT_MARGIN_BOTTOM, RICH_HT_MARGIN_RIGHT, hit))
        return;
    rcOuter = rcInner;
    Deflate(rcInner, style.m_rcBorderWidth);
    if (TestBands(pt, rcOuter, rcInner, RICH_HT_BORDER_TOP, RICH_HT_BORDER_BOTTOM, RICH_HT_BORDER_RIGHT, hit))
        return;
    // Scroll bars at the bottom and the right of the box inside the borders.
    rcOuter = rcInner;
    if (!IsRotated(m_pLayout))
    {
        const bool bHorizontal = ShowsHorizontalScrollBar(), bVertical = ShowsVerticalScrollBar();
        const bool bPopOver = IsPopOverType(GetScrollBarType());
        const int nBarHeight = bHorizontal ? GetHorizontalScrollBarHeight() : 0;
        const int nBarWidth = bVertical ? GetVerticalScrollBarWidth() : 0;
        for (int i = 0; i < 2; ++i)
        {
            const bool bBarHorizontal = i == 0;
            if (!(bBarHorizontal ? bHorizontal : bVertical))
                continue;
            // Where both bars show, each stops short of the shared corner. In a box of 0,0,200,100
            // with bars 17 thick, the horizontal strip is 0,83,183,100, the vertical one
            // 183,0,200,83 and the corner 183,83,200,100.
            const RECT rcStrip =
                bBarHorizontal
                    ? RECT{rcOuter.left, rcOuter.bottom - nBarHeight, rcOuter.right - nBarWidth, rcOuter.bottom}
                    : RECT{rcOuter.right - nBarWidth, rcOuter.top, rcOuter.right, rcOuter.bottom - nBarHeight};
            // Pop-over bars do not lie in these strips, so the early test is skipped for them and
            // their computed rectangle decides below.
            if (!bPopOver && !Contains(rcStrip, pt))
                continue;
            CExtTextServices::PAINTSCROLLBARDATA data;
            ComputeScrollBarData(bBarHorizontal, rcStrip, data, false);
            if (!Contains(data.m_rcClient, pt))
                continue;
            // A bar with nothing to scroll still takes the point, but has no parts to report; its
            // code then says that the bar was hit outside its parts.
            const int nPart = data.m_bEnabled ? data.HitTest(pt) : CExtTextServices::PAINTSCROLLBARDATA::PART_NONE;
            hit.m_dwHitCode = ScrollBarHitCode(nPart, bBarHorizontal);
            hit.m_rcPart = data.m_rcClient;
            return;
        }
        if (bHorizontal && bVertical)
        {
            const RECT rcCorner = {rcOuter.right - nBarWidth, rcOuter.bottom - nBarHeight, rcOuter.right,
                                   rcOuter.bottom};
            if (Contains(rcCorner, pt))
            {
                hit.m_dwHitCode = RICH_HT_SIZE_BOX;
                hit.m_rcPart = rcCorner;
                return;
            }
        }
        // The padding begins inside the bars. A bar that is not shown has a size of 0 here and
        // takes nothing away.
        rcOuter.right -= nBarWidth;
        rcOuter.bottom -= nBarHeight;
    }
    // Padding.
    rcInner = rcOuter;
    Deflate(rcInner, style.m_rcPadding);
    if (TestBands(pt, rcOuter, rcInner, RICH_HT_PADDING_TOP, RICH_HT_PADDING_BOTTOM, RICH_HT_PADDING_RIGHT, hit))
        return;
    hit.m_dwHitCode = RICH_HT_CONTENT;
}

// ---- scroll bars ----------------------------------------------------------------

int CExtRichContentItem::GetHorizontalScrollBarMode()
{
    // Mode 2 means that the bar is shown. The order decides: rotation rules bars out, overflow 2
    // shows one as soon as the content is too wide, and overflow 3 suppresses it. After that the
    // style's own setting counts, with 0 read as 1. Overflow 2 without excess content also falls
    // through to that setting.
    if (IsRotated(m_pLayout))
        return 1;
    const CExtRichStyleDescription& style = GetStyle();
    if (style.m_nOverflow == 2 && m_sizeOverflow.cx > 0)
        return 2;
    if (style.m_nOverflow == 3)
        return 1;
    return style.m_nScrollBarH == 0 ? 1 : style.m_nScrollBarH;
}

int CExtRichContentItem::GetVerticalScrollBarMode()
{
    // The same rules as for the horizontal bar, applied to the excess height and the vertical
    // setting. The two axes are decided independently.
    if (IsRotated(m_pLayout))
        return 1;
    const CExtRichStyleDescription& style = GetStyle();
    if (style.m_nOverflow == 2 && m_sizeOverflow.cy > 0)
        return 2;
    if (style.m_nOverflow == 3)
        return 1;
    return style.m_nScrollBarV == 0 ? 1 : style.m_nScrollBarV;
}

bool CExtRichContentItem::ShowsHorizontalScrollBar()
{
    return GetHorizontalScrollBarMode() == 2;
}

bool CExtRichContentItem::ShowsVerticalScrollBar()
{
    return GetVerticalScrollBarMode() == 2;
}

int CExtRichContentItem::GetScrollBarType()
{
    return m_pLayout != nullptr ? m_pLayout->GetScrollBarType(this) : 2;
}

int CExtRichContentItem::GetHorizontalScrollBarHeight()
{
    return m_pLayout != nullptr ? m_pLayout->GetHorizontalScrollBarHeight(this) : 0;
}

int CExtRichContentItem::GetVerticalScrollBarWidth()
{
    return m_pLayout != nullptr ? m_pLayout->GetVerticalScrollBarWidth(this) : 0;
}

const CExtRichContentItem::PopOverMetrics& CExtRichContentItem::GetPopOverMetrics()
{
    // Computed at the first call and then kept for the life of the process, so a later change of
    // scale does not show here. Widths and heights are scaled separately; without a services
    // provider the plain numbers are used.
    static const PopOverMetrics s_metrics = [] {
        CExtTextServices* pServices = CExtTextServices::GetProvider();
        auto scaled = [pServices](int nValue) {
            return SIZE{pServices != nullptr ? pServices->UiScale(nValue, 0) : nValue,
                        pServices != nullptr ? pServices->UiScale(nValue, 1) : nValue};
        };
        return PopOverMetrics{scaled(12), scaled(4), scaled(2), scaled(2)};
    }();
    return s_metrics;
}

void CExtRichContentItem::ComputeScrollBarData(bool bHorizontal, const RECT& rcBox,
                                               CExtTextServices::PAINTSCROLLBARDATA& data, bool bClamp)
{
    // With a rotated layout the record is left exactly as it was passed in. The callers in the hit
    // tests and the wheel handler get here only when a bar is shown or rotation has been ruled
    // out.
    if (IsRotated(m_pLayout))
        return;
    const int nType = GetScrollBarType();
    const PopOverMetrics& metrics = GetPopOverMetrics();
    RECT rcBar = rcBox;
    // Classic bars use the rectangle passed in, while pop-over bars ignore it and are placed along
    // the item's border box, inset by the margins. If both bars show, each is shortened by the
    // other's thickness plus a gap so that they do not cross.
    if (IsPopOverType(nType))
    {
        const bool bBoth = ShowsHorizontalScrollBar() && ShowsVerticalScrollBar();
        RECT rcBorderBox = GetVisibleRect();
        Deflate(rcBorderBox, GetStyle().m_rcCellPadding);
        if (!IsPositionedAbsolutely(this))
            Deflate(rcBorderBox, GetStyle().m_rcMargin);
        ::InflateRect(&rcBorderBox, -metrics.m_sizeOuterMargin.cx, -metrics.m_sizeOuterMargin.cy);
        if (nType == 4)
            ::InflateRect(&rcBorderBox, -metrics.m_sizeInnerMargin.cx, -metrics.m_sizeInnerMargin.cy);
        const SIZE& thick = metrics.m_sizeThickness;
        if (bHorizontal)
            rcBar = RECT{rcBorderBox.left, rcBorderBox.bottom - thick.cy,
                         rcBorderBox.right - (bBoth ? thick.cx + metrics.m_sizeGap.cx : 0), rcBorderBox.bottom};
        else
            rcBar = RECT{rcBorderBox.right - thick.cx, rcBorderBox.top, rcBorderBox.right,
                         rcBorderBox.bottom - (bBoth ? thick.cy + metrics.m_sizeGap.cy : 0)};
    }
    data.m_bHorzBar = bHorizontal;
    data.m_rcClient = rcBar;
    const int nOverflow = bHorizontal ? m_sizeOverflow.cx : m_sizeOverflow.cy;
    data.m_bEnabled = nOverflow > 0;
    SCROLLINFO& si = data.m_si;
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // The page is the full size of the item's box and the range adds the excess content: a box 100
    // high with 300 of overflow gives a page of 100 and nMax 400. Negative sizes count as 0.
    const int nPage = bHorizontal ? m_rcItem.right - m_rcItem.left : m_rcItem.bottom - m_rcItem.top;
    si.nPage = static_cast<UINT>(std::max(nPage, 0));
    si.nMax = std::max(nPage, 0) + std::max(nOverflow, 0);
    si.nPos = si.nTrackPos = bHorizontal ? m_ptScroll.x : m_ptScroll.y;
    // True when there is no overflow. The range is then made one unit longer than the page, and
    // positions above 0 move along with it. The upper bound keeps the increment from overflowing.
    if (static_cast<int>(si.nPage) == si.nMax - si.nMin && si.nMax < 0x7FFFFFFE)
    {
        ++si.nMax;
        if (si.nPos > 0)
            ++si.nPos;
        if (si.nTrackPos > 0)
            ++si.nTrackPos;
    }
    // Arrow and minimum thumb lengths along the bar.
    int nHorzBarHeight = ::GetSystemMetrics(SM_CYHSCROLL), nVertBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    int nHorzButton = ::GetSystemMetrics(SM_CXHSCROLL), nVertButton = ::GetSystemMetrics(SM_CYVSCROLL);
    int nMinThumbWidth = 9, nMinThumbHeight = 9;
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    if (pServices != nullptr)
        pServices->GetScrollBarMetrics(nHorzBarHeight, nVertBarWidth, nHorzButton, nVertButton, nMinThumbWidth,
                                       nMinThumbHeight);
    // Type 3 bars have no arrows, so the whole bar becomes the track.
    const int nArrow = nType == 3 ? 0 : (bHorizontal ? nHorzButton : nVertButton);
    const int nMinThumb = bHorizontal ? nMinThumbWidth : nMinThumbHeight;
    const int nStart = bHorizontal ? rcBar.left : rcBar.top;
    const int nEnd = bHorizontal ? rcBar.right : rcBar.bottom;
    const int nLength = nEnd - nStart;
    data.m_rcPageBefore = data.m_rcPageAfter = data.m_rcThumb = RECT{0, 0, 0, 0};
    // With arrows of 17 on a bar 30 long, 34 exceeds 30 and the arrows meet at 15. The track is
    // then empty, and the thumb and page areas keep the empty rectangles set above.
    if (2 * nArrow > nLength)
    {
        // The arrows would overlap: each takes half of the bar.
        const int nMiddle = nStart + std::max(nLength, 0) / 2;
        data.m_rcArrowFirst = AlongBar(bHorizontal, rcBar, nStart, nMiddle);
        data.m_rcArrowSecond = AlongBar(bHorizontal, rcBar, nMiddle, std::max(nEnd, nMiddle));
        data.m_rcTrack = AlongBar(bHorizontal, rcBar, nMiddle, nMiddle);
    }
    else
    {
        const int nTrackStart = nStart + nArrow, nTrackEnd = nEnd - nArrow;
        data.m_rcArrowFirst = AlongBar(bHorizontal, rcBar, nStart, nTrackStart);
        data.m_rcArrowSecond = AlongBar(bHorizontal, rcBar, nTrackEnd, nEnd);
        data.m_rcTrack = AlongBar(bHorizontal, rcBar, nTrackStart, nTrackEnd);
        const int nTrack = nTrackEnd - nTrackStart;
        // A track of 5 pixels or less gets no thumb and no page areas.
        if (nTrack > 5)
        {
            // For a track of 200, a page of 100 and nMax 400, the thumb is 200 * 100 / 400 = 50
            // long. The range is 301, so position 150 puts the thumb at 150 * 150 / 301 = 74 from
            // the start of the track. The products are formed in 64 bits to avoid overflow.
            long long nThumb =
                si.nMax > 0 ? static_cast<long long>(nTrack) * static_cast<long long>(si.nPage) / si.nMax : nTrack;
            if (data.m_bEnabled)
                nThumb = std::max<long long>(nThumb, nMinThumb);
            // Comes after the minimum length so that a short track wins over it and the thumb does
            // not grow past the track.
            nThumb = std::min<long long>(nThumb, nTrack);
            const long long nRange = static_cast<long long>(si.nMax) - si.nPage - si.nMin + 1;
            const long long nPos = std::max(si.nPos, 0);
            long long nOffset = nRange > 0 ? (nTrack - nThumb) * std::min(nPos, nRange) / nRange : 0;
            const int nThumbStart = nTrackStart + static_cast<int>(nOffset);
            const int nThumbEnd = nThumbStart + static_cast<int>(nThumb);
            data.m_rcThumb = AlongBar(bHorizontal, rcBar, nThumbStart, nThumbEnd);
            // A page area exists only on a side towards which there is something to scroll. At
            // position 0 the area before the thumb stays empty.
            if (si.nPos > 0)
                data.m_rcPageBefore = AlongBar(bHorizontal, rcBar, nTrackStart, nThumbStart);
            if (si.nPos < nRange)
                data.m_rcPageAfter = AlongBar(bHorizontal, rcBar, nThumbEnd, nTrackEnd);
        }
    }
    // Runs after the rectangles are built. They do not need the corrected position, as the thumb's
    // offset is limited to the range on its own.
    if (bClamp)
        ClampScrollPosition(data);
    // Done last so that the track and thumb stay where they were computed: just the arrows move
    // outwards, by the inner margin that was taken off the bar earlier.
    if (nType == 4)
    {
        // Full pop-over bars keep their arrows out at the inner margin.
        const int nShift = bHorizontal ? metrics.m_sizeInnerMargin.cx : metrics.m_sizeInnerMargin.cy;
        ::OffsetRect(&data.m_rcArrowFirst, bHorizontal ? -nShift : 0, bHorizontal ? 0 : -nShift);
        ::OffsetRect(&data.m_rcArrowSecond, bHorizontal ? nShift : 0, bHorizontal ? 0 : nShift);
    }
}

void CExtRichContentItem::ClampScrollPosition(CExtTextServices::PAINTSCROLLBARDATA& data)
{
    // A disabled bar leaves the stored scroll position untouched, even if it is not 0.
    if (!data.m_bEnabled || IsRotated(m_pLayout))
        return;
    SCROLLINFO& si = data.m_si;
    // With a page of 100 and an nMax of 150 the highest position is 51. Only this upper end is
    // enforced; the lower one is left to the caller. Both the record and the item's own m_ptScroll
    // are corrected, the latter through a reference to the axis of this bar.
    const long long nLimit64 = static_cast<long long>(si.nMax) - si.nPage - si.nMin + 1;
    const int nLimit = static_cast<int>(std::max<long long>(std::min<long long>(nLimit64, INT_MAX), INT_MIN));
    si.nPos = std::min(si.nPos, nLimit);
    si.nTrackPos = std::min(si.nTrackPos, nLimit);
    LONG& nScroll = data.m_bHorzBar ? m_ptScroll.x : m_ptScroll.y;
    if (nScroll > nLimit)
        nScroll = nLimit;
}

// ---- making a rectangle visible --------------------------------------------------

bool CExtRichContentItem::ScrollRectIntoView(CRect& rc, bool bHorizontal, bool bVertical, bool bEndFirstH,
                                             bool bEndFirstV)
{
    // The rectangle is in visible coordinates and comes back at the place where it will show after
    // scrolling, so that the next ancestor can continue from there. Axes without a bar are not
    // moved. The new offset is not limited to the scroll range here; ClampScrollPosition does
    // that.
    const bool bShowsH = ShowsHorizontalScrollBar(), bShowsV = ShowsVerticalScrollBar();
    if (!bShowsH && !bShowsV)
        return false;
    CRect rcView = DeflateToPaddingBox(GetVisibleRect());
    if (bShowsV)
        rcView.right -= GetVerticalScrollBarWidth();
    if (bShowsH)
        rcView.bottom -= GetHorizontalScrollBarHeight();
    // Moves the rectangle along one axis; the rule applied last wins when
    // the rectangle is larger than the view: the start unless the end is
    // asked to come first.
    auto fit = [](LONG& nLow, LONG& nHigh, LONG nViewLow, LONG nViewHigh, bool bEndFirst) {
        // With a view of 0 to 100, a rectangle at 130 to 150 moves to 80 to 100 and the result is
        // 50, to be added to the scroll offset. One at 20 to 180 is too large: aligning the end
        // gives -60 to 100, then aligning the start gives 0 to 160, and the content scrolls by 20.
        const LONG nOriginal = nLow;
        auto alignStart = [&] {
            const LONG nExcess = nViewLow - nLow;
            if (nExcess > 0)
            {
                nLow += nExcess;
                nHigh += nExcess;
            }
        };
        auto alignEnd = [&] {
            const LONG nExcess = nHigh - nViewHigh;
            if (nExcess > 0)
            {
                nLow -= nExcess;
                nHigh -= nExcess;
            }
        };
        if (bEndFirst)
        {
            alignStart();
            alignEnd();
        }
        else
        {
            alignEnd();
            alignStart();
        }
        return nOriginal - nLow; // how far the content scrolls
    };
    bool bScrolled = false;
    if (bHorizontal && bShowsH)
    {
        const LONG nDelta = fit(rc.left, rc.right, rcView.left, rcView.right, bEndFirstH);
        if (nDelta != 0)
        {
            m_ptScroll.x += nDelta;
            bScrolled = true;
        }
    }
    if (bVertical && bShowsV)
    {
        const LONG nDelta = fit(rc.top, rc.bottom, rcView.top, rcView.bottom, bEndFirstV);
        if (nDelta != 0)
        {
            m_ptScroll.y += nDelta;
            bScrolled = true;
        }
    }
    return bScrolled;
}

void CExtRichContentItem::EnsureRectVisible(const RECT& rc, bool bHorizontal, bool bVertical, bool bEndFirstH,
                                            bool bEndFirstV, bool bContinue)
{
    CRect rcMoved(rc);
    // Without bContinue the climb ends at the first ancestor that had to scroll. With it the climb
    // goes up to the root, passing the moved rectangle on so that outer boxes work with the new
    // place.
    if (ScrollRectIntoView(rcMoved, bHorizontal, bVertical, bEndFirstH, bEndFirstV) && !bContinue)
        return;
    if (m_pParent != nullptr)
        m_pParent->EnsureRectVisible(rcMoved, bHorizontal, bVertical, bEndFirstH, bEndFirstV, bContinue);
}

void CExtRichContentItem::EnsureVisible(bool bHorizontal, bool bVertical, bool bEndFirstH, bool bEndFirstV,
                                        bool bContinue)
{
    // Starts at the parent because an item's own scroll offset moves its content and not its box.
    // The offsets are changed directly and no window is invalidated, so repainting is up to the
    // caller.
    if ((bHorizontal || bVertical) && m_pParent != nullptr)
        m_pParent->EnsureRectVisible(GetVisibleRect(), bHorizontal, bVertical, bEndFirstH, bEndFirstV, bContinue);
}

// ---- embedded windows --------------------------------------------------------------

HDWP CExtRichContentItem::AddWindowPosition(HDWP hDwp, POINT ptOrigin)
{
    // The handle is threaded through a series of calls: the caller has to go on with the returned
    // one, as DeferWindowPos may give back a different handle. Null means that the batch has
    // failed, and it is passed along untouched.
    if (hDwp == nullptr)
        return nullptr;
    if (m_hWndEmbedded == nullptr)
        return hDwp;
    // The window may have been destroyed in the meantime. The stale handle is dropped and the
    // batch goes on without it, since a bad window would make the deferred call fail.
    if (!::IsWindow(m_hWndEmbedded))
    {
        m_hWndEmbedded = nullptr;
        return hDwp;
    }
    // The visible rectangle is made relative to the given origin, then reduced to the area inside
    // the borders and finally by the padding, so the window fills the content box.
    CRect rc = GetVisibleRect();
    rc.OffsetRect(-ptOrigin.x, -ptOrigin.y);
    rc = DeflateToPaddingBox(rc);
    RECT rcContent = rc;
    Deflate(rcContent, GetStyle().m_rcPadding);
    // Visibility is judged from this item alone, not from its ancestors. As the z-order flag is
    // set, the null insert-after window below is ignored.
    const UINT nFlags =
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | (IsVisible(false) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    return ::DeferWindowPos(hDwp, m_hWndEmbedded, nullptr, rcContent.left, rcContent.top,
                            rcContent.right - rcContent.left, rcContent.bottom - rcContent.top, nFlags);
}

// ---- the shared grey box -------------------------------------------------------------

const CExtBitmap& CExtRichContentItem::GetSharedGrayBoxBitmap()
{
    // Built on first use and shared from then on. If creating the pixels fails, the empty bitmap
    // is returned and the next call tries again.
    static CExtBitmap s_bitmap;
    if (!s_bitmap.IsEmpty())
        return s_bitmap;
    const int nSize = 32;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = nSize;
    // The negative height makes the rows run from top to bottom, so row y starts at y * nSize.
    // With 32 bits per pixel the rows need no padding.
    bmi.bmiHeader.biHeight = -nSize;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    const HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap == nullptr)
        return s_bitmap;
    RGBQUAD* pPixels = static_cast<RGBQUAD*>(pBits);
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
        {
            // Lowering the alpha near the corners rounds the box off: (0,0) is fully transparent,
            // (1,0) and (0,1) get 50, and (1,1), like the rest, gets 200.
            const bool bEdgeX = x == 0 || x == nSize - 1, bEdgeY = y == 0 || y == nSize - 1;
            const bool bNextX = x == 1 || x == nSize - 2, bNextY = y == 1 || y == nSize - 2;
            BYTE nAlpha = 200;
            if (bEdgeX && bEdgeY)
                nAlpha = 0; // a corner
            else if ((bEdgeX && bNextY) || (bNextX && bEdgeY))
                nAlpha = 50; // a corner's neighbour along an edge
            pPixels[y * nSize + x] = RGBQUAD{0x80, 0x80, 0x80, nAlpha};
        }
    // The source handle is deleted right afterwards, so this depends on the bitmap holding its own
    // copy of the pixels, alpha included.
    s_bitmap.FromHBITMAP(hBitmap, nullptr, false, true);
    ::DeleteObject(hBitmap);
    return s_bitmap;
}
