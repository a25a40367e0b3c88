// The font cell: its LOGFONT, text, OLE font and the font dialog.
#include "toolkit/grid/cells/grid_cell_font.h"

#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/cells/grid_variant.h"
#include "toolkit/grid/grid_wnd.h"

#include <mbstring.h>
#include <olectl.h>

#include <cstdlib>
#include <cstring>

// A grid cell whose value is a LOGFONT with an optional colour, where COLORREF(-1) means that no
// colour is used. The font dialog, reached by the ellipsis button or F4, changes the value through
// SetLogFont, which also makes the cell defined so that GetText shows it. Text and OLE font both
// derive the point size from the height and the screen resolution. An empty face name stands for
// "no font": it gives no text, and the dialog's result is not taken over with one.
IMPLEMENT_SERIAL(CExtGridCellFont, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

// Falls back to 96 when there is no screen DC or the reported value is not positive, since the
// callers divide by the result.
int ScreenPixelsPerInchY()
{
    const HDC hDC = ::GetDC(nullptr);
    const int nDpi = hDC != nullptr ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 96;
    if (hDC != nullptr)
        ::ReleaseDC(nullptr, hDC);
    return nDpi > 0 ? nDpi : 96;
}

} // namespace

CExtGridCellFont::CExtGridCellFont(CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider), m_clrFont(COLORREF(-1))
{
    std::memset(&m_lf, 0, sizeof(m_lf));
    ModifyStyle(EGCS_BUTTON_ELLIPSIS);
    ModifyStyleEx(EGCSEX_ACCEPT_ANY_TEXT);
}

CExtGridCell* CExtGridCellFont::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellFont::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    if (ar.IsStoring())
    {
        // The signed fields go out as DWORDs with their bits unchanged: a height of -16 is stored
        // as 0xFFFFFFF0 and cast back to -16 on reading. The order must match the array indexes
        // used below.
        ar << static_cast<DWORD>(m_lf.lfHeight) << static_cast<DWORD>(m_lf.lfWidth)
           << static_cast<DWORD>(m_lf.lfEscapement) << static_cast<DWORD>(m_lf.lfOrientation)
           << static_cast<DWORD>(m_lf.lfWeight);
        ar << m_lf.lfItalic << m_lf.lfUnderline << m_lf.lfStrikeOut << m_lf.lfCharSet << m_lf.lfOutPrecision
           << m_lf.lfClipPrecision << m_lf.lfQuality << m_lf.lfPitchAndFamily;
        ar << CString(m_lf.lfFaceName) << static_cast<DWORD>(m_clrFont);
        return;
    }
    // Everything is read into locals and copied to the members at the end, so an archive that
    // throws midway leaves the font and colour unchanged.
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    DWORD arrNumbers[5] = {0, 0, 0, 0, 0};
    for (DWORD& dwNumber : arrNumbers)
        ar >> dwNumber;
    ar >> lf.lfItalic >> lf.lfUnderline >> lf.lfStrikeOut >> lf.lfCharSet >> lf.lfOutPrecision >> lf.lfClipPrecision >>
        lf.lfQuality >> lf.lfPitchAndFamily;
    CString strFace;
    DWORD dwColor = 0;
    ar >> strFace >> dwColor;
    lf.lfHeight = static_cast<LONG>(arrNumbers[0]);
    lf.lfWidth = static_cast<LONG>(arrNumbers[1]);
    lf.lfEscapement = static_cast<LONG>(arrNumbers[2]);
    lf.lfOrientation = static_cast<LONG>(arrNumbers[3]);
    lf.lfWeight = static_cast<LONG>(arrNumbers[4]);
    // A longer stored name is cut to the 31 characters the field holds.
    ::lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    m_lf = lf;
    m_clrFont = dwColor;
}

void CExtGridCellFont::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellFont*>(&other))
    {
        m_lf = pOther->m_lf;
        m_clrFont = pOther->m_clrFont;
        return;
    }
    // A cell of another kind has no font to give, so the old one is cleared and does not stay
    // beside the newly assigned base part.
    std::memset(&m_lf, 0, sizeof(m_lf));
    m_clrFont = COLORREF(-1);
}

int CExtGridCellFont::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = dynamic_cast<const CExtGridCellFont*>(&other))
    {
        // The first difference decides: face, then height, then colour. Only when all three agree
        // do the lower layers have a say.
        const int nFace = _mbsicmp(reinterpret_cast<const unsigned char*>(m_lf.lfFaceName),
                                   reinterpret_cast<const unsigned char*>(pOther->m_lf.lfFaceName));
        if (nFace != 0)
            return nFace < 0 ? -1 : 1;
        // Larger fonts (the more negative character heights) first.
        const LONG nHeight = -m_lf.lfHeight, nOtherHeight = -pOther->m_lf.lfHeight;
        // Heights of -16 and -12 become 16 and 12, so the -16 font answers -1 and sorts first.
        if (nHeight != nOtherHeight)
            return nHeight > nOtherHeight ? -1 : 1;
        // COLORREF is unsigned, so an unused colour (0xFFFFFFFF) sorts after every real one.
        if (m_clrFont != pOther->m_clrFont)
            return m_clrFont < pOther->m_clrFont ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// MulDiv rounds to the nearest whole point. At 96 pixels per inch a height of -16 gives 16 * 72 /
// 96 = 12 pt, and -13 gives 9.75, shown as 10 pt.
void CExtGridCellFont::FormatFontText(CString& strText, const LOGFONT& lf) const
{
    if (lf.lfFaceName[0] == '\0')
        return;
    // The size from |lfHeight|: a positive (cell) height shows the same
    // size as its negative (character) form.
    strText.Format("%s; %i pt", lf.lfFaceName, ::MulDiv(std::labs(lf.lfHeight), 72, ScreenPixelsPerInchY()));
}

void CExtGridCellFont::GetText(CString& strText) const
{
    // Emptied first, because both the early return and an empty face name leave the string
    // untouched.
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    FormatFontText(strText, m_lf);
}

// Clears the font and then the base value; the colour setting stays.
void CExtGridCellFont::ResetValue()
{
    std::memset(&m_lf, 0, sizeof(m_lf));
    CExtGridCellEx::ResetValue();
}

void CExtGridCellFont::GetVariant(VARIANT& varValue) const
{
    // Cleared at the start, so a failure further down leaves VT_EMPTY.
    ClearVariantValue(&varValue);
    WCHAR szFace[LF_FACESIZE] = {0};
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, m_lf.lfFaceName, -1, szFace, LF_FACESIZE);
    // Guarantees a terminator even if the conversion filled the whole buffer.
    szFace[LF_FACESIZE - 1] = 0;
    FONTDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.cbSizeofstruct = sizeof(FONTDESC);
    desc.lpstrName = szFace;
    // CY counts in ten-thousandths, hence 72 * 10000. At 96 pixels per inch a height of -13 gives
    // 97500, that is 9.75 points, without the rounding to whole points seen in the text.
    desc.cySize.int64 = ::MulDiv(std::labs(m_lf.lfHeight), 720000, ScreenPixelsPerInchY());
    desc.sWeight = static_cast<SHORT>(m_lf.lfWeight);
    desc.sCharset = m_lf.lfCharSet;
    desc.fItalic = m_lf.lfItalic != 0;
    desc.fUnderline = m_lf.lfUnderline != 0;
    desc.fStrikethrough = m_lf.lfStrikeOut != 0;
    IFontDisp* pFont = nullptr;
    if (FAILED(::OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&pFont))) || pFont == nullptr)
        return;
    // The reference from OleCreateFontIndirect passes to the variant and is not released here;
    // clearing the variant releases it.
    varValue.vt = VT_DISPATCH;
    varValue.pdispVal = pFont;
}

LOGFONT CExtGridCellFont::SetLogFont(const LOGFONT& lf)
{
    const LOGFONT lfPrevious = m_lf;
    m_lf = lf;
    // The second argument lists the bits to remove. While the undefined bit is set, GetText
    // answers an empty string whatever the font is.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return lfPrevious;
}

COLORREF CExtGridCellFont::SetFontColor(COLORREF clr)
{
    const COLORREF clrPrevious = m_clrFont;
    m_clrFont = clr;
    return clrPrevious;
}

void CExtGridCellFont::OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                       INT nRowType)
{
    if (nButtonType != BUTTON_ELLIPSIS)
    {
        CExtGridCellEx::OnButtonClicked(pGrid, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                        nRowNo, nColType, nRowType);
        return;
    }
    if (pGrid == nullptr || IsInvisible() ||
        pGrid->HookCellButtonClicked(*this, nButtonType, rcCellExtra, rcCell, nColNo, nRowNo, nColType, nRowType))
        return;
    CExtGridBaseWnd* pBase = CellGridBase(pGrid);
    // Kept for the IsWindow test after the dialog, during which the grid may be destroyed.
    const HWND hWndGrid = pBase->GetSafeHwnd();
    CellGridFocusAndSelect(pGrid, nColNo, nRowNo, nColType, nRowType);
    // A cell that uses no colour gets the dialog without effects and never picks up a colour from
    // it.
    const bool bUseColor = m_clrFont != COLORREF(-1);
    // CFontDialog works in the buffer it is given, so it gets a copy and m_lf stays unchanged
    // until the choice is confirmed.
    LOGFONT lf = m_lf;
    CFontDialog dlg(&lf, bUseColor ? (CF_SCREENFONTS | CF_EFFECTS) : CF_SCREENFONTS, nullptr, pBase);
    if (bUseColor)
        dlg.m_cf.rgbColors = m_clrFont;
    if (dlg.DoModal() != IDOK || !::IsWindow(hWndGrid))
        return;
    // With no face name chosen, the old font and colour stay, but the repaint and the notification
    // below still follow.
    if (dlg.m_lf.lfFaceName[0] != '\0')
    {
        SetLogFont(dlg.m_lf);
        if (bUseColor)
            m_clrFont = dlg.GetColor();
    }
    ::InvalidateRect(hWndGrid, &rcCellExtra, FALSE);
    pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
}

bool CExtGridCellFont::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                       LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                       const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // True means that the key has opened the dialog, so the message must not reach the base class
    // as well.
    if (CellEditorKeyOpensButton(*this, msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                 nRowType, rcCellExtra, rcCell, false))
        return true;
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}
