/*
 * Grid cells that hold a string, a masked string, a password, an IPv4 address or a key
 * combination, the last two packed into a DWORD. Values come in through the setters, which also
 * clear the undefined bit, and go out through GetText, which answers an empty text while the cell
 * is invisible, empty or undefined. The string cells keep the first eight bytes of their text as a
 * number beside it, so that sorting rarely has to read the strings; code that changes the text
 * must refresh that number. Overrides do their own part and leave the rest of the state to the
 * base class.
 */
#include "toolkit/grid/cells/grid_cell_text.h"

#include "toolkit/frame/edit_hot_key.h"
#include "toolkit/grid/cells/grid_variant.h"
#include "toolkit/grid/editors/grid_inplace_edit_kinds.h"
#include "toolkit/grid/editors/grid_inplace_hot_key.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/text/draw_text.h"

#include <cstdlib>
#include <cstring>
#include <typeinfo>

// The base named in each macro is what IsKindOf and DYNAMIC_DOWNCAST follow at run time. It must
// match the C++ base: Assign and CompareEx of the string cell rely on masked and password cells
// counting as string cells.
IMPLEMENT_SERIAL(CExtGridCellString, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellStringMasked, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellPassword, CExtGridCellString, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellIPAddress, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellHotKey, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

int CompareTextCellValues(DWORD dwLeft, DWORD dwRight)
{
    return dwLeft < dwRight ? -1 : (dwRight < dwLeft ? 1 : 0);
}

// Whether the cell's class is exactly T, read from its type record without a
// call (sorting asks it for every comparison). The program links statically,
// so each class has one record: a second copy of one could only answer
// false, which takes the general path.
template <class T>
bool IsTextCellClass(const CExtGridCell& cell)
{
    // On a reference to a polymorphic object typeid gives the dynamic type, so a cell of a derived
    // class answers false here, where IsKindOf would answer true.
    return &typeid(cell) == &typeid(T);
}

// The string cell classes of this file, which keep GetText and the hidden
// tests of the string cell (a class derived from them may not).
bool HasOwnStringText(const CExtGridCell& cell)
{
    return IsTextCellClass<CExtGridCellString>(cell) || IsTextCellClass<CExtGridCellPassword>(cell) ||
           IsTextCellClass<CExtGridCellStringMasked>(cell);
}

} // namespace

bool ParseIPAddressText(LPCTSTR pszText, DWORD& dwAddress)
{
    CString strText(pszText != nullptr ? pszText : "");
    strText.Remove(' ');
    if (strText.IsEmpty())
        return false;
    DWORD dwResult = 0;
    int nStart = 0;
    for (int nPart = 0; nPart < 4; ++nPart)
    {
        CString strPart;
        if (nPart < 3)
        {
            const int nDot = strText.Find('.', nStart);
            if (nDot < 0)
                return false;
            strPart = strText.Mid(nStart, nDot - nStart);
            nStart = nDot + 1;
        }
        else
        {
            // The last part is the whole rest of the text. atoi stops at the first character that
            // is no digit, so whatever follows the fourth number is ignored.
            strPart = strText.Mid(nStart);
        }
        int nValue = std::atoi(strPart);
        if (nValue < 0)
            nValue = 0;
        else if (nValue > 255)
            nValue = 255;
        // Earlier parts move up one byte for each new one. The clamp above keeps a part within its
        // 8 bits, so it cannot spill into its neighbour.
        dwResult = (dwResult << 8) | DWORD(nValue);
    }
    dwAddress = dwResult;
    return true;
}

// ---- CExtGridCellString ---------------------------------------------------------------

CExtGridCellString::CExtGridCellString(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider) {}

// CloneAs receives *this typed as the class this method belongs to, which is why the derived cells
// below have an override of their own instead of inheriting this one.
CExtGridCell* CExtGridCellString::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellString::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_strText;
        return;
    }
    ar >> m_strText;
    // The prefix is not archived, so it is rebuilt from the loaded text; Compare would otherwise
    // order the cell by its former text.
    UpdateTextPrefix();
}

// Takes the text the source shows, not its stored member. A source that is no string cell gives an
// empty text, so the old text of this cell does not survive. SetText comes last and leaves the
// cell defined, whatever state the base Assign left.
void CExtGridCellString::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    CString strText;
    if (other.IsKindOf(RUNTIME_CLASS(CExtGridCellString)))
        other.GetText(strText);
    SetText(strText);
}

// A fast path for sorting, taken only when both classes are known exactly and texts are
// single-byte, since only then does the order of the prefix bytes stand for the order of the
// texts. Equal texts, and cells outside these conditions, go on to the general comparison of the
// base.
int CExtGridCellString::Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                                LPARAM lReserved) const
{
    // Two texts of single-byte characters mostly differ in their prefixes,
    // kept in the cells: their strings are read only on a tie.
    // The password cell compares by its own rule (CompareEx).
    const bool bThisByText =
        IsTextCellClass<CExtGridCellString>(*this) || IsTextCellClass<CExtGridCellStringMasked>(*this);
    if (g_bGridCellTextsSingleByte && bThisByText && HasOwnStringText(other))
    {
        const CExtGridCellString& otherString = static_cast<const CExtGridCellString&>(other);
        // Unequal prefixes settle the order without touching the strings: "Apple" and "Banana"
        // already differ in the top byte. Texts that share their first eight bytes, such as
        // "Customer 1" and "Customer 2", tie here and are compared in full below.
        const ULONGLONG nThis = ShownTextPrefix(), nOther = otherString.ShownTextPrefix();
        if (nThis != nOther)
            return nThis < nOther ? -1 : 1;
        const int nResult = CompareGridCellTexts(ShownText(), otherString.ShownText());
        if (nResult != 0)
            return nResult < 0 ? -1 : 1;
    }
    return CExtGridCellEx::Compare(nReserved, other, dwStyleMask, dwStyleExMask, lReserved);
}

// Compares the shown texts, so an invisible, empty or undefined cell counts as an empty text. A
// cell that is no string cell is compared by the lower layers alone, as are two cells with equal
// texts.
int CExtGridCellString::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    // The classes of this file answer GetText from their member: their
    // texts are read in place (sorting compares them many times).
    const bool bOwnTexts = HasOwnStringText(*this) && HasOwnStringText(other);
    if (bOwnTexts || other.IsKindOf(RUNTIME_CLASS(CExtGridCellString)))
    {
        int nResult = 0;
        if (bOwnTexts)
        {
            nResult = CompareGridCellTexts(ShownText(), static_cast<const CExtGridCellString&>(other).ShownText());
        }
        else
        {
            // A derived class may override GetText, so its text has to be fetched through the
            // virtual call, at the price of two string copies.
            CString strThis, strOther;
            GetText(strThis);
            other.GetText(strOther);
            nResult = CompareGridCellTexts(strThis, strOther);
        }
        if (nResult != 0)
            return nResult < 0 ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellString::GetText(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        strText = m_strText;
}

// The text as GetText would give it, but without a copy or a virtual call. The three bits tested
// must stay the same as in GetText and ShownTextPrefix, or sorting would disagree with the
// display. The pointer reaches into m_strText and holds only until that text changes.
LPCTSTR CExtGridCellString::ShownText() const
{
    // Only for the classes of this file, which keep the root's GetStyleEx.
    return (CExtGridCell::GetStyleEx() & (EGCSEX_INVISIBLE | EGCSEX_EMPTY | EGCSEX_UNDEFINED)) != 0
               ? ""
               : m_strText.GetString();
}

// A null text is stored as an empty one. Clearing the undefined bit is what makes the new text
// visible, since GetText answers an empty text while the bit is set.
void CExtGridCellString::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    m_strText = pszText != nullptr ? pszText : "";
    UpdateTextPrefix();
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// Clears the variant before filling it, so the caller must pass an initialised one. When the BSTR
// cannot be allocated, the variant stays VT_EMPTY.
void CExtGridCellString::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    CString strText;
    GetText(strText);
    BSTR bstr = AllocBstrFromText(strText);
    if (bstr == nullptr)
        return;
    varValue.vt = VT_BSTR;
    varValue.bstrVal = bstr;
}

void CExtGridCellString::ResetValue()
{
    m_strText.Empty();
    UpdateTextPrefix();
    CExtGridCellEx::ResetValue();
}

// Zero for a cell that shows nothing, which is also the prefix of an empty text, so both sort
// together and ahead of any other text.
ULONGLONG CExtGridCellString::ShownTextPrefix() const
{
    return (CExtGridCell::GetStyleEx() & (EGCSEX_INVISIBLE | EGCSEX_EMPTY | EGCSEX_UNDEFINED)) != 0 ? 0 : m_nTextPrefix;
}

// Packs the first eight bytes with the first one on top, so that comparing two numbers compares
// the texts byte by byte: "AB" gives 0x4142000000000000. Shorter texts are filled up with zeros
// and so sort before longer ones that start the same. Has to run after each change of m_strText.
void CExtGridCellString::UpdateTextPrefix()
{
    ULONGLONG nPrefix = 0;
    // Read as unsigned, bytes above 127 keep their value; as signed characters they would extend
    // their sign over the higher bytes of the prefix.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_strText.GetString());
    for (int i = 0; i < 8 && p[i] != 0; ++i)
        nPrefix |= ULONGLONG(p[i]) << (56 - 8 * i);
    m_nTextPrefix = nPrefix;
}

// ---- CExtGridCellStringMasked ---------------------------------------------------------

CExtGridCellStringMasked::CExtGridCellStringMasked(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider)
{}

CExtGridCell* CExtGridCellStringMasked::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// The archive holds, after the string cell's record, the option bits, the placeholder, the mask
// and then the character rules. Loading must read them in this same order, so the values are first
// collected in locals and applied once the rules have been read.
void CExtGridCellStringMasked::Serialize(CArchive& ar)
{
    using CBehaviorMasked = CExtEditWithBehavior::CBehaviorMasked;
    CExtGridCellString::Serialize(ar);
    if (ar.IsStoring())
    {
        const DWORD dwOptions = (m_behavior.GetInsertMode() ? CBehaviorMasked::OPT_INSERT : 0) |
                                (m_behavior.GetFillMode() ? CBehaviorMasked::OPT_FILL : 0) |
                                (m_behavior.GetSkipToNextField() ? CBehaviorMasked::OPT_SKIP_TO_NEXT_FIELD : 0);
        ar << dwOptions << LONG(m_behavior.GetPlaceholderChar()) << m_behavior.GetMaskText();
        m_behavior.GetCharRules().Serialize(ar);
        return;
    }
    DWORD dwOptions = 0, dwPrompt = 0;
    CString strMask;
    ar >> dwOptions >> dwPrompt >> strMask;
    m_behavior.GetCharRules().Serialize(ar);
    m_behavior.SetInsertMode((dwOptions & CBehaviorMasked::OPT_INSERT) != 0);
    m_behavior.SetFillMode((dwOptions & CBehaviorMasked::OPT_FILL) != 0);
    m_behavior.SetSkipToNextField((dwOptions & CBehaviorMasked::OPT_SKIP_TO_NEXT_FIELD) != 0);
    // Only the low byte counts. Where char is signed, a placeholder of 0xE9 is widened to
    // 0xFFFFFFE9 when it is stored, and the mask brings back 0xE9.
    m_behavior.SetPlaceholderChar(static_cast<char>(dwPrompt & 0xFF));
    // The mask goes in last, when the rules, modes and placeholder are in place; Assign keeps the
    // same order.
    m_behavior.SetMaskText(strMask);
}

// From another masked cell the mask settings come along with the text. From any other cell only
// the base part is taken over, and this cell keeps its own mask.
void CExtGridCellStringMasked::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellString::Assign(other);
    const CExtGridCellStringMasked* pOther =
        DYNAMIC_DOWNCAST(CExtGridCellStringMasked, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
        return;
    // The cast only opens the way to the getters of the source's behaviour; nothing is set on the
    // source here.
    CExtEditWithBehavior::CBehaviorMasked& behaviorOther = const_cast<CExtGridCellStringMasked*>(pOther)->m_behavior;
    m_behavior.GetCharRules().Copy(behaviorOther.GetCharRules());
    m_behavior.SetInsertMode(behaviorOther.GetInsertMode());
    m_behavior.SetFillMode(behaviorOther.GetFillMode());
    m_behavior.SetSkipToNextField(behaviorOther.GetSkipToNextField());
    m_behavior.SetPlaceholderChar(behaviorOther.GetPlaceholderChar());
    m_behavior.SetMaskText(behaviorOther.GetMaskText());
}

// Any non-empty text may start editing; the mask is not consulted at this point.
bool CExtGridCellStringMasked::IsTextAcceptable(CString& strText) const
{
    return !strText.IsEmpty();
}

// ---- CExtGridCellPassword -------------------------------------------------------------

CExtGridCellPassword::CExtGridCellPassword(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider) {}

CExtGridCell* CExtGridCellPassword::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Orders passwords by length first and by text only among equal lengths, so "zz" comes before
// "aaa". Against a cell that is no password cell the answer is 0, without asking the lower layers.
// Compare of the string cell leaves this class out of its fast path so that the prefix does not
// overrule this order.
int CExtGridCellPassword::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (!other.IsKindOf(RUNTIME_CLASS(CExtGridCellPassword)))
        return 0;
    CString strThis, strOther;
    GetText(strThis);
    other.GetText(strOther);
    if (strThis.GetLength() != strOther.GetLength())
        return strThis.GetLength() < strOther.GetLength() ? -1 : 1;
    return CExtGridCellString::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// Draws as many password characters as the text has, so that on this path only the length of the
// text reaches the drawing call: "abc" appears as three of them. Font and text colour of the
// device context are put back afterwards.
void CExtGridCellPassword::PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    if (::IsRectEmpty(&rcCellText) || !dc.RectVisible(&rcCellText) || IsInvisible() || IsEmpty() || IsUndefined())
        return;
    const UINT nFormat = QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                            dwAreaFlags, dwHelperPaintFlags, true, true, true);
    // For cells with the outer numbering style, outside the plain data area (column or row type
    // not 0), this paint pass goes to the string cell and is drawn without substitution.
    if ((dwAreaFlags & 0x100) != 0 && (GetStyle() & EGCS_NUMBERED_OUTER) != 0 && (nColType != 0 || nRowType != 0))
    {
        CExtGridCellString::PaintText(rcCellText, pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                      nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
        return;
    }
    bool bFontMustBeDestroyed = false;
    HFONT hFont = OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                              bFontMustBeDestroyed, dwHelperPaintFlags);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    LPCTSTR pszBuffer = GetTextBuffer();
    CString strText;
    // A non-empty text buffer takes precedence; the text from GetText is fetched only when there
    // is none.
    if (pszBuffer == nullptr || *pszBuffer == '\0')
        GetText(strText);
    const int nLength = pszBuffer != nullptr && *pszBuffer != '\0' ? int(std::strlen(pszBuffer)) : strText.GetLength();
    if (nLength > 0)
    {
        const COLORREF clrText = GetTextColor(pGrid, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                              nRowType, dwAreaFlags, dwHelperPaintFlags);
        // A colour of -1 means that none was given: the device context then keeps its current one,
        // and nothing is restored later.
        const COLORREF clrOld = clrText != COLORREF(-1) ? dc.SetTextColor(clrText) : COLORREF(-1);
        const CString strHidden(GetPasswordChar(), nLength);
        RECT rcDraw = rcCellText;
        ExtDrawText(dc.GetSafeHdc(), strHidden, nLength, &rcDraw, nFormat);
        if (clrText != COLORREF(-1))
            dc.SetTextColor(clrOld);
    }
    // The old font must be selected back before the delete below, because GDI objects must not be
    // deleted while selected into a device context. The font is deleted only when OnQueryFont
    // handed it over for that.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (hFont != nullptr && bFontMustBeDestroyed)
        ::DeleteObject(hFont);
}

void CExtGridCellPassword::QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo,
                                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType, DWORD dwAreaFlags, bool& bReadOnly, bool& bHiddenChars,
                                                  COLORREF& clrBack, COLORREF& clrText) const
{
    CExtGridCellString::QueryEditorTextOptions(pGrid, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                               nColType, nRowType, dwAreaFlags, bReadOnly, bHiddenChars, clrBack,
                                               clrText);
    // Set after the base call, so that whatever the base answered, the editor is told to hide its
    // characters.
    bHiddenChars = true;
}

// ---- CExtGridCellIPAddress ------------------------------------------------------------

CExtGridCellIPAddress::CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_dwAddress(0)
{}

CExtGridCell* CExtGridCellIPAddress::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellIPAddress::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dwAddress;
    else
        ar >> m_dwAddress;
}

void CExtGridCellIPAddress::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    const CExtGridCellIPAddress* pOther = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, const_cast<CExtGridCell*>(&other));
    SetAddress(pOther != nullptr ? pOther->GetAddress() : 0);
}

int CExtGridCellIPAddress::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const CExtGridCellIPAddress* pOther = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        if (const int nResult = CompareTextCellValues(m_dwAddress, pOther->m_dwAddress))
            return nResult;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellIPAddress::GetText(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        FormatAddress(strText, m_dwAddress);
}

// A text that does not parse, an empty one included, leaves both the address and the undefined bit
// as they were.
void CExtGridCellIPAddress::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    DWORD dwAddress = 0;
    if (ParseIPAddressText(pszText, dwAddress))
        SetAddress(dwAddress);
}

void CExtGridCellIPAddress::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue.vt = VT_UINT;
    varValue.uintVal = m_dwAddress;
}

void CExtGridCellIPAddress::ResetValue()
{
    m_dwAddress = 0;
    CExtGridCellEx::ResetValue();
}

// Takes the outcome of an edit. The address is stored before the grid's hook runs, so the hook
// finds the new value in the cell; it is also called for a cancelled edit, with bSave false and
// the cell unchanged.
void CExtGridCellIPAddress::ApplyEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                 const RECT& rcEditor, DWORD dwIPAddress, bool bSave)
{
    if (bSave)
        SetAddress(dwIPAddress);
    if (pGrid != nullptr)
        pGrid->HookIPAddressEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                   rcCellExtra, rcCell, rcEditor, dwIPAddress, bSave);
}

bool CExtGridCellIPAddress::IsTextAcceptable(CString& strText) const
{
    if (ParseText(strText) == S_OK)
        return true;
    if (strText.GetLength() != 1 || strText[0] < '0' || strText[0] > '2')
        return false;
    // Typing the first digit of an address starts from the current one.
    const DWORD dwAddress = (DWORD(strText[0] - '0') << 24) | (m_dwAddress & 0x00FFFFFF);
    FormatAddress(strText, dwAddress);
    return true;
}

// Runs the same parse as SetText and drops the address, so S_OK here means that SetText would
// store the text.
HRESULT CExtGridCellIPAddress::ParseText(LPCTSTR pszText) const
{
    DWORD dwAddress = 0;
    return ParseIPAddressText(pszText, dwAddress) ? S_OK : E_FAIL;
}

void CExtGridCellIPAddress::FormatAddress(CString& strText, DWORD dwAddress) const
{
    strText.Format("%d.%d.%d.%d", int((dwAddress >> 24) & 0xFF), int((dwAddress >> 16) & 0xFF),
                   int((dwAddress >> 8) & 0xFF), int(dwAddress & 0xFF));
}

void CExtGridCellIPAddress::SetAddress(DWORD dwAddress)
{
    m_dwAddress = dwAddress;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// ---- CExtGridCellHotKey ---------------------------------------------------------------

CExtGridCellHotKey::CExtGridCellHotKey(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_dwHotKey(0)
{}

CExtGridCell* CExtGridCellHotKey::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellHotKey::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
        ar << m_dwHotKey;
    else
        ar >> m_dwHotKey;
}

// A source that is no hot key cell sets the combination to 0.
void CExtGridCellHotKey::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    const CExtGridCellHotKey* pOther = DYNAMIC_DOWNCAST(CExtGridCellHotKey, const_cast<CExtGridCell*>(&other));
    SetHotKey(pOther != nullptr ? pOther->GetHotKey() : 0);
}

// The high word, which holds the modifier flags, decides before the key in the low word. Shift+Z
// (0x0005005A) therefore sorts before Ctrl+A (0x00090041).
int CExtGridCellHotKey::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const CExtGridCellHotKey* pOther = DYNAMIC_DOWNCAST(CExtGridCellHotKey, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        if (const int nResult = CompareTextCellValues(HIWORD(m_dwHotKey), HIWORD(pOther->m_dwHotKey)))
            return nResult;
        if (const int nResult = CompareTextCellValues(LOWORD(m_dwHotKey), LOWORD(pOther->m_dwHotKey)))
            return nResult;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellHotKey::GetText(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
    {
        strText.Empty();
        return;
    }
    ACCEL accel;
    // The low word is the key and bits 16 to 23 are the ACCEL flags. Ctrl+C is 0x00090043: flags
    // 0x09 (FVIRTKEY and FCONTROL) and key 0x43. The command plays no part in the text and is set
    // to 0 so that the structure is fully initialised.
    accel.fVirt = static_cast<BYTE>((m_dwHotKey >> 16) & 0xFF);
    accel.key = static_cast<WORD>(m_dwHotKey & 0xFFFF);
    accel.cmd = 0;
    strText = KeyCombinationToText(accel);
}

void CExtGridCellHotKey::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue.vt = VT_UI4;
    varValue.ulVal = m_dwHotKey;
}

void CExtGridCellHotKey::ResetValue()
{
    m_dwHotKey = 0;
    CExtGridCellEx::ResetValue();
}

// Works as for the address cell: store first, then tell the grid, which hears of a cancelled edit
// too.
void CExtGridCellHotKey::ApplyEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                           DWORD dwHotKey, bool bSave)
{
    if (bSave)
        SetHotKey(dwHotKey);
    if (pGrid != nullptr)
        pGrid->HookHotKeyEdited(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                rcCellExtra, rcCell, rcEditor, dwHotKey, bSave);
}

void CExtGridCellHotKey::SetHotKey(DWORD dwHotKey)
{
    m_dwHotKey = dwHotKey;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

// Returns null, so that no editor opens, without a grid, for an invisible cell, and for one that
// is read-only or bars in-place controls. A missing parent window is replaced by the grid itself.
HWND CExtGridCellHotKey::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                     LONG nLastEditedRowNo)
{
    if (pGrid == nullptr || IsInvisible() || (GetStyle() & (EGCS_READ_ONLY | EGCS_NO_INPLACE_CONTROL)) != 0)
        return nullptr;
    if (pWndParent == nullptr)
        pWndParent = pGrid;
    return BeginCellInplaceEditor<CExtGridInplaceHotKey>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                         nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                         rcEditor, nLastEditedColNo, nLastEditedRowNo);
}

// The grid is passed on by reference, hence the null test first. The parent window is handed over
// as given, without the fallback to the grid that the hot key cell has.
HWND CExtGridCellStringMasked::CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                   INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                   const RECT& /*rcEditorUnadjusted*/, const RECT& rcEditor,
                                                   LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    if (pGrid == nullptr)
        return nullptr;
    return CreateCellInplaceEditor<CExtGridInplaceEditMasked>(*this, pWndParent, *pGrid, nVisibleColNo, nVisibleRowNo,
                                                              nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                              rcEditor, nLastEditedColNo, nLastEditedRowNo);
}
