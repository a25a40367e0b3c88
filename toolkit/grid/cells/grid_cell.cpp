/*
 * Implements the root of the grid's cell classes: style bits, an icon index, a font index and a
 * user value, with neutral answers for text, colors, joins, extents and input that the root does
 * not store. Most operations are composed from a few accessors, so comparing, copying and
 * measuring go through calls such as GetStyle, GetTextBuffer and OnMeasureContent instead of
 * repeating their logic. Icons and fonts are indexes into a data provider that the cell points to
 * but does not own. The last part creates, stores, loads and destroys cells in memory from a given
 * IMalloc, which must be the same one from creation to destruction.
 */
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_grid.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/cells/grid_variant.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <mbctype.h>
#include <mbstring.h>

#include <algorithm>
#include <cstring>

// The runtime class made here is what CloneOnHeap, CreateGridCellFromClass and the archive
// functions use to create a cell. A derived cell without its own macro would report its base class
// and be copied or stored as that.
IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell::CExtGridCell(CExtGridDataProvider* pDataProvider)
{
    // The defaults come first because they set the provider to null; in the other order the
    // argument would be lost.
    InitDefaults();
    m_pDataProvider = pDataProvider;
}

CExtGridCell* CExtGridCell::g_pCellMenuTracking = nullptr;

CExtGridCell::~CExtGridCell()
{
    // Clears the shared pointer when this cell is the one it names, so that it is not left
    // pointing at freed memory.
    if (g_pCellMenuTracking == this)
        g_pCellMenuTracking = nullptr;
}

// The five 32-bit values and their order are the storage format, so both branches must change
// together. The data provider is not stored: a loaded cell keeps the one it has.
void CExtGridCell::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << DWORD(m_dwStyle) << DWORD(m_dwStyleEx) << LONG(m_nIconIndex) << LONG(m_nFontIndex)
           << DWORD(static_cast<DWORD_PTR>(m_lParam));
        return;
    }
    DWORD dwStyle = 0, dwStyleEx = 0, dwUserData = 0;
    LONG nIconIndex = -1, nFontIndex = -1;
    // Everything is read into locals before the first member changes, so a read that throws
    // halfway leaves these fields as they were.
    ar >> dwStyle >> dwStyleEx >> nIconIndex >> nFontIndex >> dwUserData;
    m_dwStyle = dwStyle;
    m_dwStyleEx = dwStyleEx;
    m_nIconIndex = nIconIndex;
    m_nFontIndex = nFontIndex;
    // Going through LONG extends the sign where LPARAM has 64 bits: -1 is stored as 0xFFFFFFFF and
    // comes back as -1, not as 4294967295.
    m_lParam = static_cast<LPARAM>(static_cast<LONG>(dwUserData));
}

void CExtGridCell::InitDefaults()
{
    m_pDataProvider = nullptr;
    m_dwStyle = EGCS_DEFAULT;
    // A fresh cell counts as undefined, so GetTextForEditing gives an empty text until this bit is
    // removed.
    m_dwStyleEx = EGCSEX_UNDEFINED;
    m_nIconIndex = -1;
    m_nFontIndex = -1;
    m_lParam = 0;
}

LPARAM CExtGridCell::GetUserData() const
{
    return m_lParam;
}

LPARAM CExtGridCell::SetUserData(LPARAM lParam)
{
    const LPARAM lOld = GetUserData();
    m_lParam = lParam;
    return lOld;
}

DWORD CExtGridCell::GetStyle() const
{
    return m_dwStyle;
}

// Bits are removed before the new ones are added, so a bit named in both arguments ends up set.
// Style 0x5 with add 0x2 and remove 0x3 becomes 0x2 | 0x4 = 0x6. Returns the style from before the
// change.
DWORD CExtGridCell::ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove)
{
    const DWORD dwOld = GetStyle();
    if (dwStyleAdd != 0 || dwStyleRemove != 0)
        m_dwStyle = dwStyleAdd | (m_dwStyle & ~dwStyleRemove);
    return dwOld;
}

// Follows the same remove-then-add rule as ModifyStyle, on the extended bits.
DWORD CExtGridCell::ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove)
{
    const DWORD dwOld = GetStyleEx();
    if (dwStyleExAdd != 0 || dwStyleExRemove != 0)
        m_dwStyleEx = dwStyleExAdd | (m_dwStyleEx & ~dwStyleExRemove);
    return dwOld;
}

CExtGridDataProvider* CExtGridCell::GetDataProvider() const
{
    return m_pDataProvider;
}

// Hands back the previous provider. Neither is deleted here or in the destructor, so the provider
// must outlive the cell's use of it. The icon and font indexes stay as they are and now refer to
// the new provider's lists.
CExtGridDataProvider* CExtGridCell::SetDataProvider(CExtGridDataProvider* pDataProvider)
{
    CExtGridDataProvider* pOld = GetDataProvider();
    m_pDataProvider = pDataProvider;
    return pOld;
}

bool CExtGridCell::IsClearedByDeleteKey() const
{
    return true;
}

bool CExtGridCell::IsEmpty() const
{
    return (GetStyleEx() & EGCSEX_EMPTY) != 0;
}

bool CExtGridCell::IsInvisible() const
{
    return (GetStyleEx() & EGCSEX_INVISIBLE) != 0;
}

bool CExtGridCell::IsUndefined() const
{
    return (GetStyleEx() & EGCSEX_UNDEFINED) != 0;
}

// Only adds the undefined bit; the other extended bits, the icon, the font and the user value
// survive, unlike in Reset.
void CExtGridCell::ResetValue()
{
    ModifyStyleEx(EGCSEX_UNDEFINED);
}

void CExtGridCell::Reset()
{
    ResetValue();
    // The qualified name runs the root's version even if a derived class has its own, so just the
    // root's fields are reset here. This also sets the provider to null: GetIcon and GetFont
    // answer null until SetDataProvider is called again.
    CExtGridCell::InitDefaults();
}

// Copies every root field except the data provider. The target keeps its own, and the copied icon
// and font indexes are then looked up there.
void CExtGridCell::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    m_dwStyle = other.GetStyle();
    m_dwStyleEx = other.GetStyleEx();
    m_nIconIndex = other.GetIconIndex();
    m_nFontIndex = other.GetFontIndex();
    m_lParam = other.GetUserData();
}

int CExtGridCell::Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                          LPARAM lReserved) const
{
    (void)nReserved;
    (void)lReserved;
    return CompareEx(other, dwStyleMask, dwStyleExMask);
}

// Uses the text buffers when both cells have one, which avoids building variants; if either cell
// lacks a buffer, both values are compared as variants. The styles are a tie-break in both paths.
int CExtGridCell::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    LPCTSTR pszThis = GetTextBuffer();
    LPCTSTR pszOther = other.GetTextBuffer();
    if (pszThis != nullptr && pszOther != nullptr)
    {
        // Equal texts hold equal values: the styles decide.
        const int nResult = CompareGridCellTexts(pszThis, pszOther);
        if (nResult != 0)
            return nResult;
        return CompareStyles(other, dwStyleMask, dwStyleExMask);
    }
    VARIANT varThis, varOther;
    ::VariantInit(&varThis);
    ::VariantInit(&varOther);
    // Both variants had to be initialized first, because GetVariant begins by clearing its
    // argument and would otherwise act on random type bits.
    GetVariant(varThis);
    other.GetVariant(varOther);
    const int nResult = CompareVariants(varThis, varOther, LOCALE_USER_DEFAULT, 0);
    // Both values are released before the result is looked at, so that neither return below leaks
    // a string made by GetVariant.
    ClearVariantValue(&varThis);
    ClearVariantValue(&varOther);
    if (nResult != 0)
        return nResult;
    return CompareStyles(other, dwStyleMask, dwStyleExMask);
}

// Compares just the bits the masks select, as unsigned numbers, plain styles before extended ones.
// With mask 0x0F, styles 0x13 and 0x25 compare as 3 and 5, giving -1 although other bits differ
// too.
int CExtGridCell::CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (dwStyleMask == 0)
        return 0;
    const DWORD dwThis = GetStyle() & dwStyleMask, dwOther = other.GetStyle() & dwStyleMask;
    if (dwThis != dwOther)
        return dwThis < dwOther ? -1 : 1;
    const DWORD dwThisEx = GetStyleEx() & dwStyleExMask, dwOtherEx = other.GetStyleEx() & dwStyleExMask;
    if (dwThisEx != dwOtherEx)
        return dwThisEx < dwOtherEx ? -1 : 1;
    return 0;
}

void CExtGridCell::GetText(CString& strText) const
{
    strText.Empty();
}

void CExtGridCell::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    (void)pszText;
    (void)bAllowChangeDataType;
}

// Builds the value from GetText, so a cell that supplies text gets a string variant from it. An
// empty text or a failed conversion leaves the variant empty. The caller must have initialized the
// variant and must clear it afterwards.
void CExtGridCell::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    CString strText;
    GetText(strText);
    if (strText.IsEmpty())
        return;
    // The first call only measures. The length is passed explicitly, so the count leaves out the
    // terminator, which SysAllocStringLen adds by itself.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    if (nChars <= 0)
        return;
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    if (bstr == nullptr)
        return;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), bstr, nChars);
    // The type is set only once the string exists and is filled, so the earlier returns leave a
    // valid empty variant.
    varValue.vt = VT_BSTR;
    varValue.bstrVal = bstr;
}

// Null means that there is no buffer to lend, not that the text is empty; it sends CompareEx to
// the variants.
LPCTSTR CExtGridCell::GetTextBuffer() const
{
    return nullptr;
}

CExtGridCell* CExtGridCell::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Creates an object of the source's runtime class on the ordinary heap and assigns the source to
// it. Failures, thrown or not, come back as null. The caller owns the copy and frees it with plain
// delete, not with DestroyGridCell.
CExtGridCell* CExtGridCell::CloneOnHeap(const CExtGridCell& source)
{
    CExtGridCell* pCopy = nullptr;
    try
    {
        CObject* pObject = source.GetRuntimeClass()->CreateObject();
        pCopy = static_cast<CExtGridCell*>(pObject);
        if (pCopy == nullptr)
            return nullptr;
        pCopy->Assign(source);
        return pCopy;
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (...)
    {}
    // Reached only after an exception: the pointer is null if creation failed, or the
    // half-assigned copy if Assign threw.
    delete pCopy;
    return nullptr;
}

bool CExtGridCell::IsExtStyleBit8() const
{
    return (GetStyleEx() & EGCSEX_SLIDER_VERTICAL) != 0;
}

bool CExtGridCell::OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo)
{
    (void)pGrid;
    (void)htInfo;
    return false;
}

bool CExtGridCell::AccessExtentPercent(double& dExtentPercent, bool bGet)
{
    // A failed get still writes 0.0, whereas AccessExtent and AccessExtraSpace leave their
    // argument untouched when they answer false.
    if (bGet)
        dExtentPercent = 0.0;
    return false;
}

bool CExtGridCell::IsEditorAutoSize() const
{
    return (GetStyleEx() & EGCSEX_EDITOR_AUTO_SIZE) != 0;
}

bool CExtGridCell::AccessExtent(INT& nExtent, bool bGet, INT nType)
{
    (void)nExtent;
    (void)bGet;
    (void)nType;
    return false;
}

bool CExtGridCell::AccessExtraSpace(INT& nExtraSpace, bool bGet, bool bAfter)
{
    (void)nExtraSpace;
    (void)bGet;
    (void)bAfter;
    return false;
}

INT CExtGridCell::GetIconIndex() const
{
    return m_nIconIndex;
}

INT CExtGridCell::SetIconIndex(INT nIconIndex)
{
    const INT nOld = GetIconIndex();
    m_nIconIndex = nIconIndex;
    return nOld;
}

INT CExtGridCell::GetFontIndex() const
{
    return m_nFontIndex;
}

INT CExtGridCell::SetFontIndex(INT nFontIndex)
{
    const INT nOld = GetFontIndex();
    m_nFontIndex = nFontIndex;
    return nOld;
}

CExtCmdIcon* CExtGridCell::GetIcon() const
{
    CExtGridDataProvider* pProvider = GetDataProvider();
    if (pProvider == nullptr)
        return nullptr;
    const INT nIndex = GetIconIndex();
    // The index is checked at each call, so -1 (no icon) and an index left over from a longer list
    // both give null instead of reaching the provider.
    if (nIndex < 0 || nIndex >= pProvider->GetIconCount())
        return nullptr;
    return pProvider->GetIconAt(nIndex);
}

CSize CExtGridCell::GetIconSize() const
{
    const CExtCmdIcon* pIcon = GetIcon();
    // A missing icon and an empty one both measure 0 by 0, which GetContentMargins takes as having
    // no icon.
    if (pIcon == nullptr || pIcon->IsEmpty())
        return CSize(0, 0);
    return pIcon->GetSize();
}

HFONT CExtGridCell::GetFont() const
{
    CExtGridDataProvider* pProvider = GetDataProvider();
    if (pProvider == nullptr)
        return nullptr;
    const INT nIndex = GetFontIndex();
    // The same range check as in GetIcon, against the provider's fonts; null means that the cell
    // has no font of its own to offer.
    if (nIndex < 0 || nIndex >= pProvider->GetFontCount())
        return nullptr;
    return pProvider->GetFontAt(nIndex);
}

// Gives an empty text for invisible, empty and undefined cells without asking GetText, so a text
// still kept behind those bits does not show up in an editor.
void CExtGridCell::GetTextForEditing(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        GetText(strText);
}

TCHAR CExtGridCell::GetPasswordChar() const
{
    return '*';
}

// The empty text is refused first, even for cells that accept any text. Otherwise ParseText
// decides, and only a result of exactly 0 passes; the root's version accepts every non-null text.
bool CExtGridCell::IsTextAcceptable(CString& strText) const
{
    if (strText.IsEmpty())
        return false;
    if ((GetStyleEx() & EGCSEX_ACCEPT_ANY_TEXT) != 0)
        return true;
    return ParseText(strText) == 0;
}

HRESULT CExtGridCell::ParseText(LPCTSTR pszText) const
{
    return pszText == nullptr ? E_INVALIDARG : 0;
}

void CExtGridCell::SetTextWithContext(LPCTSTR pszText, bool bAllowChangeDataType, LPVOID /*pContext*/)
{
    SetText(pszText, bAllowChangeDataType);
}

// ---- painting and part layout (the painting itself: grid_cell_paint.cpp) ---------------

bool CExtGridCell::PaintContent(const RECT& /*rcCellContent*/, CExtGridWnd* /*pGrid*/, CDC& /*dc*/,
                                LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                INT /*nColType*/, INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                DWORD /*dwHelperPaintFlags*/) const
{
    // The root draws nothing. It answers true just when one of the three states leaves no content
    // to show.
    return IsInvisible() || IsEmpty() || IsUndefined();
}

// The left margin is 2 when an icon with a width is present and 1 otherwise; the other three sides
// are 1.
void CExtGridCell::GetContentMargins(RECT& rcMargins, CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                     LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                     INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                     const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                     DWORD /*dwHelperPaintFlags*/) const
{
    ::SetRect(&rcMargins, GetIconSize().cx > 0 ? 2 : 1, 1, 1, 1);
}

void CExtGridCell::GetTextMargins(RECT& rcMargins, CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                  LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                  INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                  const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                  DWORD /*dwHelperPaintFlags*/) const
{
    ::SetRect(&rcMargins, 2, 0, 2, 0);
}

CSize CExtGridCell::MeasureSortArrow(CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                     LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT nColType,
                                     INT nRowType, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                     const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                     DWORD /*dwHelperPaintFlags*/) const
{
    // Data cells have both types 0 and get no room for a sort arrow, even with the style bit set;
    // a header cell has at least one type that is not 0.
    if ((nColType != 0 || nRowType != 0) && (GetStyle() & EGCS_SORT_ARROW) != 0)
        return CSize(14, 14);
    return CSize(0, 0);
}

CSize CExtGridCell::MeasureFocusArrow(CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                      LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT nColType,
                                      INT nRowType, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                      const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                      DWORD dwHelperPaintFlags) const
{
    if (nColType == 0 && nRowType == 0)
        return CSize(0, 0);
    // Either style bit is enough to reserve the room.
    if ((GetStyle() & (EGCS_FOCUS_ARROW_ROOM | EGCS_FOCUS_ARROW_FOCUSED)) == 0)
        return CSize(0, 0);
    // The room is dropped only when both flags are there: the no-arrow flag has no effect while
    // painting on screen.
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0 && (dwHelperPaintFlags & EGCPF_NO_FOCUS_ARROW) != 0)
        return CSize(0, 0);
    return CSize(12, 12);
}

void CExtGridCell::GetOuterNumberText(CString& strText, CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                      LONG /*nVisibleRowNo*/, LONG nColNo, LONG nRowNo, INT nColType, INT /*nRowType*/,
                                      const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                      const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                      DWORD /*dwHelperPaintFlags*/) const
{
    // Positions count from 0 and the shown numbers from 1, so row 0 reads "1". Any nonzero column
    // type selects the row number; otherwise the column number is used.
    strText.Format("%ld", static_cast<long>(nColType != 0 ? nRowNo + 1 : nColNo + 1));
}

// Translates the style bits into DrawText flags in three groups, each of which the caller can
// leave out. The printing adjustment at the end applies whichever groups were asked for.
UINT CExtGridCell::QueryDrawTextFlags(LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                      INT /*nColType*/, INT /*nRowType*/, DWORD /*dwAreaFlags*/,
                                      DWORD dwHelperPaintFlags, bool bIncludeHorzFlags, bool bIncludeVertFlags,
                                      bool bIncludeOtherFlags) const
{
    const DWORD dwStyle = GetStyle(), dwStyleEx = GetStyleEx();
    UINT nFlags = 0;
    if (bIncludeOtherFlags)
    {
        // Word wrap wins if both multiline bits are set. Single line is the fallback, and DrawText
        // honors vertical centering and bottom alignment only together with it.
        if ((dwStyleEx & EGCSEX_WRAP_WORDS) != 0)
            nFlags = DT_NOPREFIX | DT_WORDBREAK;
        else if ((dwStyleEx & EGCSEX_MULTILINE_NO_WRAP) != 0)
            nFlags = DT_NOPREFIX;
        else
            nFlags = DT_NOPREFIX | DT_SINGLELINE;
        if ((dwStyle & EGCS_TEXT_ELLIPSIS) != 0)
            nFlags |= DT_END_ELLIPSIS;
    }
    if (bIncludeHorzFlags)
    {
        // Left alignment adds nothing because DT_LEFT is 0; any value other than right or center
        // therefore ends up left-aligned.
        if ((dwStyle & EGCS_TA_HORZ_MASK) == EGCS_TA_HORZ_RIGHT)
            nFlags |= DT_RIGHT;
        else if ((dwStyle & EGCS_TA_HORZ_MASK) == EGCS_TA_HORZ_CENTER)
            nFlags |= DT_CENTER;
    }
    if (bIncludeVertFlags)
    {
        // Here the fallback is the center: only an explicit top value adds no flag, since DT_TOP
        // is 0 as well.
        if ((dwStyle & EGCS_TA_VERT_MASK) == EGCS_TA_VERT_BOTTOM)
            nFlags |= DT_BOTTOM;
        else if ((dwStyle & EGCS_TA_VERT_MASK) != EGCS_TA_VERT_TOP)
            nFlags |= DT_VCENTER;
    }
    // Printed text is neither shortened with an ellipsis nor clipped. This must come last, because
    // the ellipsis flag may have been added above.
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
        nFlags = (nFlags & ~UINT(DT_END_ELLIPSIS)) | DT_NOCLIP;
    return nFlags;
}

UINT CExtGridCell::QueryValueAlignClass(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                        INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                        bool bIncludeHorzFlags, bool bIncludeVertFlags, bool bIncludeOtherFlags) const
{
    return QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              dwHelperPaintFlags, bIncludeHorzFlags, bIncludeVertFlags, bIncludeOtherFlags);
}

void CExtGridCell::AdjustTextMeasureFlags(UINT& nDrawTextFlags, LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/,
                                          LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/, INT /*nRowType*/,
                                          DWORD /*dwAreaFlags*/) const
{
    // With both multiline bits set, QueryDrawTextFlags has chosen word breaking; it is taken out
    // here so that lines are measured at their full width.
    if ((GetStyleEx() & EGCSEX_MULTILINE_NO_WRAP) != 0)
        nDrawTextFlags &= ~UINT(DT_WORDBREAK);
}

// ---- the buttons' pressed bits and keys (the rest of the input: grid_cell_input.cpp) ---

DWORD CExtGridCell::SetButtonPressed(INT nButtonType, bool bPressed)
{
    const DWORD dwStyle = GetStyle();
    DWORD dwPresent = 0, dwPressed = 0;
    switch (nButtonType)
    {
    case BUTTON_ELLIPSIS:
        dwPresent = EGCS_BUTTON_ELLIPSIS;
        dwPressed = EGCS_PRESSED_ELLIPSIS;
        break;
    case BUTTON_DROPDOWN:
        dwPresent = EGCS_BUTTON_DROPDOWN;
        dwPressed = EGCS_PRESSED_DROPDOWN;
        break;
    case BUTTON_UP:
        // Up and down share one presence bit, as they appear as a pair, but each has its own
        // pressed bit.
        dwPresent = EGCS_BUTTON_UPDOWN;
        dwPressed = EGCS_PRESSED_UP;
        break;
    case BUTTON_DOWN:
        dwPresent = EGCS_BUTTON_UPDOWN;
        dwPressed = EGCS_PRESSED_DOWN;
        break;
    default:
        return dwStyle;
    }
    // A button the cell does not have cannot become pressed; its pressed bit is not cleared here
    // either.
    if ((dwStyle & dwPresent) == 0)
        return dwStyle;
    return bPressed ? ModifyStyle(dwPressed) : ModifyStyle(0, dwPressed);
}

// ---- press tracking and dragging of outer header cells ----------------------------------

bool CExtGridCell::OnPressTrackBegin(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/, INT /*nButton*/,
                                     UINT /*nFlags*/)
{
    return false;
}

bool CExtGridCell::OnPressTrackMove(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/, INT /*nButton*/,
                                    UINT /*nFlags*/, bool /*bInside*/)
{
    return false;
}

bool CExtGridCell::OnPressTrackEnd(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/, INT /*nButton*/,
                                   UINT /*nFlags*/, bool /*bReleasedInside*/, bool /*bDragStarted*/)
{
    return false;
}

bool CExtGridCell::OnBeforeOuterDrag(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/, INT /*nButton*/,
                                     UINT /*nFlags*/)
{
    return false;
}

INT CExtGridCell::OnOuterDndMove(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htSource*/,
                                 const CExtGridHitTestInfo& /*htTarget*/)
{
    return 0;
}

bool CExtGridCell::OnOuterDndRemove(CExtGridWnd* /*pGrid*/, const CExtGridHitTestInfo& /*htInfo*/)
{
    return false;
}

bool CExtGridCell::IsExtStyleBit12() const
{
    return (GetStyleEx() & EGCSEX_BIT12) != 0;
}

void CExtGridCell::SetExtStyleBit12(bool bSet)
{
    if (bSet)
        ModifyStyleEx(EGCSEX_BIT12);
    else
        ModifyStyleEx(0, EGCSEX_BIT12);
}

COLORREF CExtGridCell::SetTextColorAt(INT nIndex, COLORREF clr)
{
    (void)nIndex;
    (void)clr;
    // COLORREF(-1) stands for "no color". An RGB value has a zero top byte, so it cannot be
    // mistaken for one.
    return COLORREF(-1);
}

COLORREF CExtGridCell::GetTextColorAt(INT nIndex) const
{
    (void)nIndex;
    return COLORREF(-1);
}

COLORREF CExtGridCell::SetBackColorAt(INT nIndex, COLORREF clr)
{
    (void)nIndex;
    (void)clr;
    return COLORREF(-1);
}

COLORREF CExtGridCell::GetBackColorAt(INT nIndex) const
{
    (void)nIndex;
    return COLORREF(-1);
}

// Resets by storing COLORREF(-1) in each of the ten indexes through the setters, so a cell that
// overrides just those is reset as well.
void CExtGridCell::ResetColors(bool bText, bool bBack)
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bText)
            SetTextColorAt(nIndex, COLORREF(-1));
        if (bBack)
            SetBackColorAt(nIndex, COLORREF(-1));
    }
}

// Unset entries are copied like the others, so a color the target had is removed where the source
// has none.
void CExtGridCell::AssignColors(const CExtGridCell& other, bool bText, bool bBack)
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bBack)
            SetBackColorAt(nIndex, other.GetBackColorAt(nIndex));
        if (bText)
            SetTextColorAt(nIndex, other.GetTextColorAt(nIndex));
    }
}

// Goes index by index, background before text, and stops at the first difference. A difference in
// text color at index 0 thus outweighs one in background at index 1.
int CExtGridCell::CompareColors(const CExtGridCell& other, bool bText, bool bBack) const
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bBack)
        {
            // As a signed number the unset color is -1 and sorts before every RGB value; unsigned,
            // it would be 0xFFFFFFFF and sort last.
            const LONG nThis = static_cast<LONG>(GetBackColorAt(nIndex));
            const LONG nOther = static_cast<LONG>(other.GetBackColorAt(nIndex));
            if (nThis != nOther)
                return nThis < nOther ? -1 : 1;
        }
        if (bText)
        {
            const LONG nThis = static_cast<LONG>(GetTextColorAt(nIndex));
            const LONG nOther = static_cast<LONG>(other.GetTextColorAt(nIndex));
            if (nThis != nOther)
                return nThis < nOther ? -1 : 1;
        }
    }
    return 0;
}

void CExtGridCell::SerializeColors(CArchive& ar, bool bText, bool bBack)
{
    if (ar.IsStoring())
    {
        // Both colors are written for all ten indexes whatever bText and bBack say, so the layout
        // does not depend on them: 4 bytes of count and 80 of colors. When loading, the flags only
        // select what is applied.
        ar << DWORD(10);
        for (INT nIndex = 0; nIndex < 10; ++nIndex)
            ar << DWORD(GetTextColorAt(nIndex)) << DWORD(GetBackColorAt(nIndex));
        return;
    }
    // Resetting first matters for shorter data: with a count of 6, indexes 6 to 9 are not in the
    // archive and must end up unset.
    ResetColors(bText, bBack);
    DWORD nCount = 0;
    ar >> nCount;
    // Pair by pair as the data holds them; those beyond index 9 are dropped.
    for (DWORD nIndex = 0; nIndex < nCount; ++nIndex)
    {
        DWORD clrText = 0, clrBack = 0;
        ar >> clrText >> clrBack;
        // The pair has already been read at this point. With a count of 12, the last two pairs are
        // consumed but not applied, and the archive stands at the next field.
        if (nIndex >= 10)
            continue;
        if (bText)
            SetTextColorAt(INT(nIndex), COLORREF(clrText));
        if (bBack)
            SetBackColorAt(INT(nIndex), COLORREF(clrBack));
    }
}

LPCTSTR CExtGridCell::GetCustomTipText() const
{
    return nullptr;
}

void CExtGridCell::SetCustomTipText(LPCTSTR pszText)
{
    (void)pszText;
}

CSize CExtGridCell::SetJoin(INT nColumns, INT nRows)
{
    (void)nColumns;
    (void)nRows;
    // Returns the join in force after the call, not the previous one. In the root that is 1 by 1
    // whatever was asked for.
    return GetJoin();
}

CSize CExtGridCell::GetJoin() const
{
    return CSize(1, 1);
}

void CExtGridCell::ResetJoin()
{
    SetJoin(1, 1);
}

void CExtGridCell::AssignJoin(const CExtGridCell& other)
{
    const CSize sizeJoin = other.GetJoin();
    SetJoin(sizeJoin.cx, sizeJoin.cy);
}

// Columns decide before rows: 2 by 5 comes before 3 by 1, although it covers more cells.
int CExtGridCell::CompareJoin(const CExtGridCell& other) const
{
    const CSize sizeThis = GetJoin(), sizeOther = other.GetJoin();
    if (sizeThis.cx != sizeOther.cx)
        return sizeThis.cx < sizeOther.cx ? -1 : 1;
    if (sizeThis.cy != sizeOther.cy)
        return sizeThis.cy < sizeOther.cy ? -1 : 1;
    return 0;
}

void CExtGridCell::SerializeJoin(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const CSize sizeJoin = GetJoin();
        ar << LONG(sizeJoin.cx) << LONG(sizeJoin.cy);
        return;
    }
    LONG nColumns = 1, nRows = 1;
    ar >> nColumns >> nRows;
    // Item positions are 0 to 0x7FFFFFFE: a covered cell lies at most that
    // far behind its join's first cell, and a join from position 0 spans at
    // most 0x7FFFFFFF items (any positive value).
    constexpr LONG kFarthestOffset = -0x7FFFFFFE;
    // -0x7FFFFFFE is still accepted and -0x7FFFFFFF is refused. The check stands before SetJoin,
    // so bad data leaves the present join alone.
    if (nColumns < kFarthestOffset || nRows < kFarthestOffset)
        AfxThrowArchiveException(CArchiveException::badSchema);
    SetJoin(nColumns, nRows);
}

void CExtGridCell::QueryJoin(CSize& sizeJoin, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType) const
{
    (void)pGrid;
    (void)nColNo;
    (void)nRowNo;
    (void)nColType;
    (void)nRowType;
    sizeJoin = GetJoin();
}

// The root keeps no font attribute: set and reset do nothing, get answers
// false.
#define EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Name, SetType, GetType) \
    void CExtGridCell::SetFont##Name(SetType value)               \
    {                                                             \
        (void)value;                                              \
    }                                                             \
    bool CExtGridCell::GetFont##Name(GetType value) const         \
    {                                                             \
        (void)value;                                              \
        return false;                                             \
    }                                                             \
    void CExtGridCell::ResetFont##Name() {}
// The get functions do not write to value, so a caller must test the result before using it.
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Height, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Width, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Weight, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Italic, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Underline, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(StrikeOut, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(CharSet, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Quality, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(FaceName, LPCTSTR, CString&)
#undef EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE

// ---- measuring ------------------------------------------------------------------------

CSize CExtGridCell::MeasureCell(CExtGridWnd* pGrid, CDC& dc) const
{
    return MeasureCellInDC(pGrid, dc, 0);
}

CSize CExtGridCell::MeasureCellWithState(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const
{
    return OnMeasureContent(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, 0);
}

CSize CExtGridCell::MeasureCellInDC(CExtGridWnd* pGrid, CDC& dc, DWORD dwHelperPaintFlags) const
{
    // A grid object whose window does not exist is treated as no grid, so the measuring code is
    // not handed a window it cannot use.
    if (pGrid != nullptr && !::IsWindow(CellGridBase(pGrid)->GetSafeHwnd()))
        pGrid = nullptr;
    // The zeros stand for the first column and row with both types 0, so the cell is measured as a
    // data cell, not a header.
    return OnMeasureContent(pGrid, dc, 0, 0, 0, 0, 0, 0, dwHelperPaintFlags);
}

// Measures the whole cell and returns one side of the result, so asking for width and height
// separately measures twice.
INT CExtGridCell::MeasureCellExtent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, bool bWidth) const
{
    const CSize size =
        MeasureCellWithState(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType);
    return bWidth ? size.cx : size.cy;
}

// Gives the space that fits the check box in both box states, by taking the larger width and the
// larger height separately: 13 by 12 and 12 by 14 would give 13 by 14.
void CExtGridCell::MeasureCheckGlyph(CSize& size, CDC* pDC, CExtGridWnd* pGrid) const
{
    size = CSize(0, 0);
    HDC hDesktopDC = nullptr;
    CDC dcDesktop;
    if (pDC == nullptr)
    {
        // Without a DC from the caller, the desktop's is borrowed; if that fails, the size stays 0
        // by 0.
        hDesktopDC = ::GetWindowDC(nullptr);
        if (hDesktopDC == nullptr)
            return;
        dcDesktop.Attach(hDesktopDC);
        pDC = &dcDesktop;
    }
    CExtPaintManager* pPM = CellGridPaintManager(pGrid);
    CExtPaintManager::CheckRadioPaintData data;
    data.m_pOwner = const_cast<CExtGridCell*>(this);
    for (int nBoxState : {0, 1})
    {
        data.m_nBoxState = nBoxState;
        SIZE sizeBox = {0, 0};
        pPM->GetCheckButtonBoxSize(sizeBox, *pDC, data);
        size.cx = std::max(size.cx, sizeBox.cx);
        size.cy = std::max(size.cy, sizeBox.cy);
    }
    if (hDesktopDC != nullptr)
    {
        // The handle must be detached before it is released; otherwise the CDC destructor would
        // try to delete a DC that was only borrowed.
        dcDesktop.Detach();
        ::ReleaseDC(nullptr, hDesktopDC);
    }
}

bool CExtGridCell::OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                        LONG nRowNo)
{
    (void)pGrid;
    (void)pArchive;
    (void)nColNo;
    (void)nRowNo;
    // Copying leaves the value alone. Cut, paste, clear and drop mark it undefined through
    // ResetValue. Other commands change nothing and answer false.
    switch (dwCommand)
    {
    case GRID_COMMAND_COPY:
    case GRID_COMMAND_TEXT_ONLY:
        return true;
    case GRID_COMMAND_CUT:
    case GRID_COMMAND_PASTE:
    case GRID_COMMAND_CLEAR:
    case GRID_COMMAND_DROP:
        ResetValue();
        return true;
    default:
        return false;
    }
}

bool CExtGridCell::OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                       LONG nRowNo)
{
    (void)dwCommand;
    (void)pGrid;
    (void)pArchive;
    (void)nColNo;
    (void)nRowNo;
    return false;
}

CExtGridCell& CExtGridCell::operator=(const CExtGridCell& other)
{
    Assign(other);
    return *this;
}

bool CExtGridCell::IsButtonEnabled(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType) const
{
    // Starts as false, so a query that succeeds without filling it in counts as disabled. The call
    // stands left of && because it must fill the flag before the flag is read.
    bool bEnabled = false;
    return QueryButtonInfo(nButtonType, pGrid, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled;
}

CSize CExtGridCell::MeasureContent(CExtGridWnd* pGrid) const
{
    // A client DC of the grid window, a window DC of the desktop without one.
    HWND hWnd = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    if (hWnd != nullptr && !::IsWindow(hWnd))
        hWnd = nullptr;
    // The window used here must be the one passed to ReleaseDC, which is why hWnd is kept, null
    // included, up to the end.
    HDC hDC = hWnd != nullptr ? ::GetDC(hWnd) : ::GetWindowDC(nullptr);
    if (hDC == nullptr)
        return CSize(0, 0);
    CDC dc;
    dc.Attach(hDC);
    CSize size(0, 0);
    try
    {
        size = OnMeasureContent(pGrid, dc, 0, 0, 0, 0, 0, 0, 0);
    }
    catch (...)
    {
        // Measuring may throw; the DC is detached and released here as well, and the exception
        // then goes on to the caller unchanged.
        dc.Detach();
        ::ReleaseDC(hWnd, hDC);
        throw;
    }
    dc.Detach();
    ::ReleaseDC(hWnd, hDC);
    return size;
}

bool CExtGridCell::GetExtent(INT& nExtent, INT nType) const
{
    // One Access function serves both directions and is therefore not const. The cast holds only
    // as long as an override leaves the cell unchanged when bGet is true.
    return const_cast<CExtGridCell*>(this)->AccessExtent(nExtent, true, nType);
}

bool CExtGridCell::SetExtent(INT nExtent, INT nType)
{
    return AccessExtent(nExtent, false, nType);
}

bool CExtGridCell::GetExtentPercent(double& dExtentPercent) const
{
    return const_cast<CExtGridCell*>(this)->AccessExtentPercent(dExtentPercent, true);
}

bool CExtGridCell::SetExtentPercent(double dExtentPercent)
{
    return AccessExtentPercent(dExtentPercent, false);
}

bool CExtGridCell::GetExtraSpace(INT& nExtraSpace, bool bAfter) const
{
    return const_cast<CExtGridCell*>(this)->AccessExtraSpace(nExtraSpace, true, bAfter);
}

bool CExtGridCell::SetExtraSpace(INT nExtraSpace, bool bAfter)
{
    return AccessExtraSpace(nExtraSpace, false, bAfter);
}

namespace {

// The program never changes the multibyte code page, and asking it costs
// more than comparing: it is asked once.
bool IsMultiByteCodePageSingleByte()
{
    const int nCodePage = ::_getmbcp();
    CPINFO info;
    // _getmbcp gives 0 when no multibyte code page is in use. Otherwise the longest character
    // decides: 1 byte for code page 1252, 2 for 932. The structure is read only if GetCPInfo
    // filled it.
    return nCodePage == 0 || (::GetCPInfo(UINT(nCodePage), &info) && info.MaxCharSize == 1);
}

} // namespace

// Set during static initialization; initializers in other source files that run earlier still see
// false.
const bool g_bGridCellTextsSingleByte = IsMultiByteCodePageSingleByte();

// Compares by whole characters, taking a lead byte and its trail byte together, which a plain byte
// comparison would not do. Neither pointer may be null.
int CompareGridCellTextsMultiByte(LPCTSTR pszLeft, LPCTSTR pszRight)
{
    return ::_mbscmp(reinterpret_cast<const unsigned char*>(pszLeft), reinterpret_cast<const unsigned char*>(pszRight));
}

// Combines one column part and one row part; a negative and a positive type give different bits.
// Types -1 and 1 give 0x104 | 0x102 = 0x106. With both types 0 no part applies, and the result is
// 0x200.
DWORD GridHitFlagsFromAreaTypes(INT nColType, INT nRowType)
{
    DWORD dwFlags = 0;
    if (nColType < 0)
        dwFlags = 0x104;
    else if (nColType > 0)
        dwFlags = 0x108;
    if (nRowType < 0)
        dwFlags |= 0x101;
    else if (nRowType > 0)
        dwFlags |= 0x102;
    return dwFlags == 0 ? 0x200 : dwFlags;
}

// ---- cell memory --------------------------------------------------------------------

void* CExtGridCell::AllocCellBlock(size_t nSize, IMalloc* pMalloc, bool bThrow)
{
    // A missing allocator and a size of 0 are treated like a failed allocation: null, or a memory
    // exception if bThrow is set.
    void* pBlock = pMalloc != nullptr && nSize != 0 ? pMalloc->Alloc(nSize) : nullptr;
    if (pBlock == nullptr && bThrow)
        AfxThrowMemoryException();
    return pBlock;
}

// A plain delete expression does not choose this form; DestroyGridCell calls it by name after
// running the destructor.
void CExtGridCell::operator delete(void* pBlock, IMalloc* pMalloc, bool bThrow)
{
    // DidAlloc answers 1 for its own block, 0 for a foreign one and -1 when it cannot tell; only 0
    // is refused. A refused block is not freed.
    if (pMalloc != nullptr && pBlock != nullptr && pMalloc->DidAlloc(pBlock) != 0)
    {
        pMalloc->Free(pBlock);
        return;
    }
    if (bThrow)
        AfxThrowMemoryException();
}

// The counterpart of creating a cell in allocator memory: the destructor must run first, as
// freeing the block does not run it. Pass the allocator the cell was created with. A null cell is
// ignored, even with bThrow set.
void DestroyGridCell(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow)
{
    if (pCell == nullptr)
        return;
    pCell->~CExtGridCell();
    CExtGridCell::operator delete(pCell, pMalloc, bThrow);
}

CExtGridCell* CreateGridCellFromClass(CRuntimeClass* pRuntimeClass, IMalloc* pMalloc, bool bThrow)
{
    // A class that is null or not a cell class gives null even when bThrow is set; the exceptions
    // are for failures while creating.
    if (pRuntimeClass == nullptr || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CExtGridCell)))
        return nullptr;
    CExtGridCell* pTemporary = nullptr;
    CExtGridCell* pCell = nullptr;
    try
    {
        // The runtime class can only create on the ordinary heap, so a temporary cell is made
        // there and then cloned into the caller's allocator.
        pTemporary = static_cast<CExtGridCell*>(pRuntimeClass->CreateObject());
        if (pTemporary != nullptr)
            pCell = pTemporary->Clone(pMalloc);
    }
    catch (CException* pException)
    {
        // Deleted before the rethrow, as nothing after it would run. The exception object itself
        // is deleted only if it goes no further.
        delete pTemporary;
        if (bThrow)
            throw;
        pException->Delete();
        return nullptr;
    }
    try
    {
        delete pTemporary;
    }
    catch (...)
    {}
    // Covers both a class that could not create an object and a clone that came back null without
    // throwing.
    if (pCell == nullptr && bThrow)
        AfxThrowMemoryException();
    return pCell;
}

bool StoreGridCellToArchive(CExtGridCell& cell, CArchive& ar, bool bThrow)
{
    try
    {
        // The class record goes first because LoadGridCellFromArchive needs it to know which cell
        // to create before it can read the fields. If a later write fails, what has already been
        // written stays in the archive.
        ar.WriteClass(cell.GetRuntimeClass());
        cell.Serialize(ar);
        return true;
    }
    catch (CException* pException)
    {
        if (bThrow)
            throw;
        pException->Delete();
    }
    return false;
}

// Returns a new cell that the caller must release through DestroyGridCell with the same allocator.
// On failure the archive stays wherever reading stopped, so the data after it cannot be read as if
// the cell had been skipped.
CExtGridCell* LoadGridCellFromArchive(CArchive& ar, IMalloc* pMalloc, bool bThrow)
{
    CExtGridCell* pCell = nullptr;
    try
    {
        DWORD dwObjectTag = 0;
        CRuntimeClass* pRuntimeClass = ar.ReadClass(RUNTIME_CLASS(CExtGridCell), nullptr, &dwObjectTag);
        // A null class means there was no class record at this position; throwing here sends it
        // through the same cleanup as a failed read.
        if (pRuntimeClass == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass);
        pCell = CreateGridCellFromClass(pRuntimeClass, pMalloc, bThrow);
        if (pCell == nullptr)
            return nullptr;
        pCell->Serialize(ar);
        return pCell;
    }
    catch (CException* pException)
    {
        // Cleaning up with bThrow false keeps a second exception from replacing the one being
        // handled. The cell is still null if reading the class or creating the cell failed, which
        // DestroyGridCell accepts.
        DestroyGridCell(pCell, pMalloc, false);
        if (bThrow)
            throw;
        pException->Delete();
    }
    return nullptr;
}
