/*
 * Ties the rows of a property grid to the items of its store and lets the item found decide how a
 * cell looks and reacts. Painting, font, margins, colour, hit testing and clicks start from a
 * window and a row number: ServicesOf casts the window to its services, ItemOfRow goes on from row
 * to tree node to item, and the item's runtime class picks the branch. In a window that is no
 * property grid both answer null and drawing falls back on the text cell base. Brushes, colours
 * and options are asked of the window when needed, so the cell keeps none of them.
 */
#include "toolkit/grid/property/property_grid.h"

#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/grid_hit_test_info.h"
#include "toolkit/grid/property/property_messages.h"
#include "toolkit/grid/property/property_store.h"
#include "toolkit/grid/tree/tree_grid_wnd.h"
#include "toolkit/theme/core/paint_manager.h"

#include <mbstring.h>

// Windows gives one number to one message name within a session, so sender and receiver have to
// agree on the text alone. The call runs while globals are being constructed; another global's
// constructor may still read 0 here.
UINT g_nMsgInitPropertyGridCtrl = ::RegisterWindowMessageA(ext_msg_name::kPropertyGridCtrlInitPropertyGridCtrl);

// MFC writes these class names into archives, so renaming a class makes stored cells unreadable.
// The runtime classes also serve the downcast in Assign and the store, which creates compound
// cells through CreateObject.
IMPLEMENT_SERIAL(CExtPropertyGridCellCompound, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtPropertyGridCellArea, CExtGridCellStringDM, VERSIONABLE_SCHEMA | 1)

namespace {

const int kPropertyCompoundIndent = 18;
const int kPropertyThemeBackColor = 1000;
// HitTestParts takes both bits of this mask out of hits on category rows.
const DWORD kPropertyHitNearSides = 0xC0;

// False also for a row without an item and for a window that is no property grid. A store counts
// as a category, since its class derives from CExtPropertyCategory.
bool PropertyRowIsCategory(CExtGridWnd* pGrid, LONG nRowNo)
{
    CExtPropertyItem* pItem = CExtPropertyGridCellArea::ItemOfRow(pGrid, nRowNo);
    return pItem != nullptr && pItem->IsKindOf(RUNTIME_CLASS(CExtPropertyCategory));
}

void PropertyFill(CExtGridWnd* pGrid, CDC& dc, const RECT& rc, HBRUSH hBrush)
{
    // The strip left of the first column has no width, or a negative one, when the cell starts at
    // or before the client edge; such rectangles end here.
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    if (hBrush != nullptr)
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    else
        dc.FillSolidRect(&rc, CellGridPaintManager(pGrid)->GetColor(kPropertyThemeBackColor));
}

} // namespace

// ==================================================================== compound

CExtPropertyGridCellCompound::CExtPropertyGridCellCompound(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider)
{}

CExtGridCell* CExtPropertyGridCellCompound::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// ======================================================================== area

CExtPropertyGridCellArea::CExtPropertyGridCellArea(CExtGridDataProvider* pDataProvider)
    : CExtGridCellStringDM(pDataProvider)
{
    // The check bit stands for "expanded" in OnCellClick, so a new cell starts out as the cell of
    // an expanded row.
    ModifyStyle(EGCS_CHECKED, 0);
}

CExtGridCell* CExtPropertyGridCellArea::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtPropertyGridCellArea::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellStringDM::Assign(other);
    // The case flag is taken over from another area cell alone; after a copy from a different kind
    // of cell the flag set here stays. The const_cast is there because the macro takes a non-const
    // pointer, nothing is written through it.
    if (const auto* pOther = DYNAMIC_DOWNCAST(CExtPropertyGridCellArea, const_cast<CExtGridCell*>(&other)))
        m_bCompareIgnoreCase = pOther->m_bCompareIgnoreCase;
}

CExtPropertyGridWndServices* CExtPropertyGridCellArea::ServicesOf(CExtGridWnd* pGrid)
{
    // The services are a separate base of the window, unrelated to CExtGridWnd, so a static cast
    // would not compile and the dynamic one yields null for other windows.
    return dynamic_cast<CExtPropertyGridWndServices*>(pGrid);
}

CExtPropertyItem* CExtPropertyGridCellArea::ItemOfRow(CExtGridWnd* pGrid, LONG nRowNo, CExtTreeGridCellNode** ppNode)
{
    // Cleared before the early return, so a caller reads null and not a stale node. The node is
    // handed out even when it has no item, which is why the two results have to be tested
    // separately.
    if (ppNode != nullptr)
        *ppNode = nullptr;
    CExtPropertyGridWndServices* pServices = ServicesOf(pGrid);
    CExtTreeGridWnd* pTree = dynamic_cast<CExtTreeGridWnd*>(pGrid);
    if (pServices == nullptr || pTree == nullptr)
        return nullptr;
    CExtTreeGridCellNode* pNode = pTree->GetNodeAtRow(int(nRowNo));
    if (ppNode != nullptr)
        *ppNode = pNode;
    return pNode != nullptr ? pServices->PropertyItemOfNode(pNode) : nullptr;
}

int CExtPropertyGridCellArea::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    CString strThis, strOther;
    GetText(strThis);
    other.GetText(strOther);
    // With the flag set, "Width" and "WIDTH" give 0 here and go on to the styles. The casts are
    // needed because _mbsicmp works on unsigned characters.
    const int nTexts = m_bCompareIgnoreCase
                           ? ::_mbsicmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(strThis)),
                                        reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(strOther)))
                           : CompareGridCellTexts(strThis, strOther);
    if (nTexts != 0)
        return nTexts < 0 ? -1 : 1;
    // Texts equal but for letter case stay equal: the styles decide, as the
    // base comparison decides for equal texts.
    if (m_bCompareIgnoreCase)
        return CompareStyles(other, dwStyleMask, dwStyleExMask);
    return CExtGridCellStringDM::CompareEx(other, dwStyleMask, dwStyleExMask);
}

bool CExtPropertyGridCellArea::PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                               const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                               DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Printing leaves before the fills, so neither the category brush nor the strip reaches paper
    // through this cell.
    if (dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK)
        return false;
    CExtPropertyGridWndServices* pServices = ServicesOf(pGrid);
    bool bFilled = false;
    if (pServices != nullptr)
    {
        // The category fill comes before the base call, so whatever the base paints lies on top of
        // it.
        bFilled = PropertyRowIsCategory(pGrid, nRowNo);
        if (bFilled)
            PropertyFill(pGrid, dc, rcCell,
                         pServices->GetPropertyGridBrush(CExtPropertyGridWndServices::BRUSH_CATEGORY));
        // The first inner column also paints the gap between the window's left edge and its own.
        // With the client area starting at 0 and the cell at 18, the strip covers 0 to 18 at the
        // height of the row. It does not count towards the return value.
        if (nColNo == 0 && nColType == 0)
        {
            CRect rcClient;
            pGrid->GetClientRect(&rcClient);
            const CRect rcStrip(rcClient.left, rcCell.top, rcCell.left, rcCell.bottom);
            PropertyFill(pGrid, dc, rcStrip, pServices->GetPropertyGridBrush(CExtPropertyGridWndServices::BRUSH_STRIP));
        }
    }
    // A filled category cell counts as painted: the grid's own background
    // would cover it.
    const bool bPainted = CExtGridCellStringDM::PaintBackground(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                                nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange,
                                                                dwAreaFlags, dwHelperPaintFlags);
    return bPainted || bFilled;
}

HFONT CExtPropertyGridCellArea::OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                            LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                            bool& bFontMustBeDestroyed, DWORD dwStateFlags) const
{
    if (CExtPropertyGridWndServices* pServices = ServicesOf(pGrid))
        if (CExtPropertyItem* pItem = ItemOfRow(pGrid, nRowNo))
        {
            // A category is bold whatever the options say. For other items the option is tested
            // first, so the comparison of value and default is not run while the option is off.
            const bool bBold =
                pItem->IsKindOf(RUNTIME_CLASS(CExtPropertyCategory)) ||
                ((pServices->GetPropertyGridOptions() & CExtPropertyGridWndServices::OPTION_BOLD_CHANGED_VALUES) != 0 &&
                 pItem->DiffersFromDefault());
            if (bBold)
            {
                // The bold font belongs to the paint manager and is shared, so the caller is told
                // not to destroy it.
                bFontMustBeDestroyed = false;
                return static_cast<HFONT>(CellGridPaintManager(pGrid)->m_FontBold.GetSafeHandle());
            }
        }
    return CExtGridCellStringDM::OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                             dwAreaFlags, bFontMustBeDestroyed, dwStateFlags);
}

void CExtPropertyGridCellArea::GetTextMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                              DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    CExtGridCellStringDM::GetTextMargins(rcMargins, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                         nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                         dwHelperPaintFlags);
    // Counts the compounds above the item, not the item itself. A value in a compound that lies in
    // another compound moves right by 36 pixels, and the categories further up add nothing. Mixed
    // compounds count because they set themselves as parent of their mixed children.
    if (CExtPropertyItem* pItem = ItemOfRow(pGrid, nRowNo))
        for (CExtPropertyItem* pParent = pItem->GetParent(); pParent != nullptr; pParent = pParent->GetParent())
            if (pParent->IsKindOf(RUNTIME_CLASS(CExtPropertyValueCompound)) ||
                pParent->IsKindOf(RUNTIME_CLASS(CExtPropertyValueMixedCompound)))
                rcMargins.left += kPropertyCompoundIndent;
}

COLORREF CExtPropertyGridCellArea::GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                                DWORD dwHelperPaintFlags) const
{
    if (CExtPropertyGridWndServices* pServices = ServicesOf(pGrid))
        if ((pServices->GetPropertyGridOptions() & CExtPropertyGridWndServices::OPTION_CATEGORY_PLAIN_COLOR) == 0 &&
            PropertyRowIsCategory(pGrid, nRowNo))
            return pServices->GetPropertyGridColor(CExtPropertyGridWndServices::COLOR_CATEGORY_TEXT);
    return CExtGridCellStringDM::GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                              nRowType, dwAreaFlags, dwHelperPaintFlags);
}

void CExtPropertyGridCellArea::HitTestParts(CExtGridWnd* pGrid, CExtGridHitTestInfo& htInfo) const
{
    CExtGridCellStringDM::HitTestParts(pGrid, htInfo);
    // The row number is looked up as an item row for inner rows alone; in the other row areas it
    // does not number the items. The base has to run first, since it sets the flags that are
    // cleared here.
    const bool bInnerRow = htInfo.GetAreaRowType() == 0;
    if (bInnerRow && PropertyRowIsCategory(pGrid, htInfo.m_nRowNo))
        htInfo.m_dwAreaFlags &= ~kPropertyHitNearSides;
}

bool CExtPropertyGridCellArea::OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton,
                                           UINT nEvent, UINT nFlags)
{
    // An invisible or read-only cell takes no click at all, not even through the base class.
    if ((GetStyleEx() & EGCSEX_INVISIBLE) != 0 || (GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    const bool bSingleClick = nEvent == 1 && (nButton == 1 || nButton == 2) && (nFlags & (MK_SHIFT | MK_CONTROL)) == 0;
    if (bSingleClick && (htInfo.m_dwAreaFlags & CExtGridHitTestInfo::HT_PART_A) != 0 &&
        (GetStyle() & EGCS_CHK_MASK) != 0)
    {
        const bool bInner = htInfo.IsInnerCell();
        // Focus moves to the clicked cell before the toggle, while the row numbers of the hit
        // still fit; expanding or collapsing can shift the rows below.
        if (bInner)
            CellGridFocusAndSelect(pGrid, htInfo.m_nColNo, htInfo.m_nRowNo, 0, 0);
        CExtTreeGridCellNode* pNode = nullptr;
        ItemOfRow(pGrid, htInfo.m_nRowNo, &pNode);
        // The wanted state is the opposite of the check bit: a checked cell asks for a collapse.
        // The bit itself is not changed here, and the node passed on is null when the row has
        // none.
        if (CExtPropertyGridWndServices* pServices = ServicesOf(pGrid))
            pServices->OnPropertyExpandToggle((GetStyle() & EGCS_CHECKED) == 0, pNode);
        return true;
    }
    return CExtGridCellStringDM::OnCellClick(pGrid, htInfo, nButton, nEvent, nFlags);
}
