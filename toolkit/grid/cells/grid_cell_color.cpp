// The colour cell: its value and text forms, the named colours, the swatch,
// the colour dialog and the colour popup.
#include "toolkit/grid/cells/grid_cell_color.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/grid/cells/grid_cell_action.h"
#include "toolkit/grid/cells/grid_cell_grid.h"
#include "toolkit/grid/grid_wnd.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/theme/core/glyph_image.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

// Keeps one 32-bit value and a state byte, which together mean a plain colour with an extra high
// byte, a system colour index or no colour. GetColor turns a system index into a real colour, and
// the text, the variant, the swatch, the dialog and the popup take their colour from it, while
// CompareEx and Serialize work on the raw value. Typed text goes through TextToColor into
// SetColor; dialog and popup choices reach SetColor as well, and the grid then hears of them
// through OnInplaceEditCommitted. The text form number steers both TextToColor and ColorToText, so
// a change to one form must be made in both.
IMPLEMENT_SERIAL(CExtGridCellColor, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

// One row of the name table. The order of the rows matters, because the maps built from it keep
// the first entry for a repeated key.
struct CNamedCellColor
{
    // Shown in this spelling; lookups go through a lower-cased copy. GetColorName hands this
    // pointer out, so it has to outlive its callers, as a string literal does.
    const char* pszName;
    // The high byte is 0 in every row, so COLORREF(-1) can never be a table colour and is free to
    // mean "not found".
    COLORREF clr;
};

// The web colours, then the popup's colour names; a colour shown by name
// takes the first name given to it.
const CNamedCellColor g_arrNamedCellColors[] = {
    {"WebSnow", RGB(255, 250, 250)},
    {"WebGhostWhite", RGB(248, 248, 255)},
    {"WebWhiteSmoke", RGB(245, 245, 245)},
    {"WebGainsboro", RGB(220, 220, 220)},
    {"WebFloralWhite", RGB(255, 250, 240)},
    {"WebOldLace", RGB(253, 245, 230)},
    {"WebLinen", RGB(250, 240, 230)},
    {"WebAntiqueWhite", RGB(250, 235, 215)},
    {"WebPapayaWhip", RGB(255, 239, 213)},
    {"WebBlanchedAlmond", RGB(255, 235, 205)},
    {"WebBisque", RGB(255, 250, 240)},
    {"WebPeachPuff", RGB(255, 218, 185)},
    {"WebNavajoWhite", RGB(255, 222, 173)},
    {"WebMoccasin", RGB(255, 228, 181)},
    {"WebCornsilk", RGB(255, 248, 220)},
    {"WebIvory", RGB(255, 255, 240)},
    {"WebLemonChiffon", RGB(255, 250, 205)},
    {"WebSeashell", RGB(255, 245, 238)},
    {"WebHoneydew", RGB(240, 255, 240)},
    {"WebMintCream", RGB(245, 255, 250)},
    {"WebAzure", RGB(240, 255, 255)},
    {"WebAliceBlue", RGB(240, 248, 255)},
    {"Weblavender", RGB(230, 230, 250)},
    {"WebLavenderBlush", RGB(255, 240, 245)},
    {"WebMistyRose", RGB(255, 228, 225)},
    {"WebWhite", RGB(255, 255, 255)},
    {"WebBlack", RGB(0, 0, 0)},
    {"WebDarkSlateGray", RGB(47, 79, 79)},
    {"WebLightSlateGray", RGB(119, 136, 153)},
    {"WebGrey", RGB(190, 190, 190)},
    {"WebLightGray", RGB(211, 211, 211)},
    {"WebMidnightBlue", RGB(25, 25, 112)},
    {"WebCornflowerBlue", RGB(100, 149, 237)},
    {"WebDarkSlateBlue", RGB(72, 61, 139)},
    {"WebSlateBlue", RGB(106, 90, 205)},
    {"WebMediumSlateBlue", RGB(123, 104, 238)},
    {"WebLightSlateBlue", RGB(132, 112, 255)},
    {"WebNavyBlue", RGB(0, 0, 128)},
    {"WebDimGrey", RGB(105, 105, 105)},
    {"WebSlateGrey", RGB(112, 128, 144)},
    {"WebMediumBlue", RGB(0, 0, 205)},
    {"WebRoyalBlue", RGB(65, 105, 225)},
    {"WebBlue", RGB(0, 0, 255)},
    {"WebDodgerBlue", RGB(30, 144, 255)},
    {"WebDeepSkyBlue", RGB(0, 191, 255)},
    {"WebSkyBlue", RGB(135, 206, 235)},
    {"WebLightSkyBlue", RGB(135, 206, 250)},
    {"WebSteelBlue", RGB(70, 130, 180)},
    {"WebLightSteelBlue", RGB(176, 196, 222)},
    {"WebLightBlue", RGB(173, 216, 230)},
    {"WebPowderBlue", RGB(176, 224, 230)},
    {"WebPaleTurquoise", RGB(175, 238, 238)},
    {"WebDarkTurquoise", RGB(0, 206, 209)},
    {"WebMediumTurquoise", RGB(72, 209, 204)},
    {"WebTurquoise", RGB(64, 224, 208)},
    {"WebCyan", RGB(0, 255, 255)},
    {"WebLightCyan", RGB(224, 255, 255)},
    {"WebCadetBlue", RGB(95, 158, 160)},
    {"WebMediumAquamarine", RGB(102, 205, 170)},
    {"WebAquamarine", RGB(127, 255, 212)},
    {"WebDarkGreen", RGB(0, 100, 0)},
    {"WebDarkOliveGreen", RGB(85, 107, 47)},
    {"WebDarkSeaGreen", RGB(143, 188, 143)},
    {"WebSeaGreen", RGB(46, 139, 87)},
    {"WebMediumSeaGreen", RGB(60, 179, 113)},
    {"WebLightSeaGreen", RGB(32, 178, 170)},
    {"WebPaleGreen", RGB(152, 251, 152)},
    {"WebSpringGreen", RGB(0, 255, 127)},
    {"WebLawnGreen", RGB(124, 252, 0)},
    {"WebGreen", RGB(0, 255, 0)},
    {"WebChartreuse", RGB(127, 255, 0)},
    {"WebMedSpringGreen", RGB(0, 250, 154)},
    {"WebGreenYellow", RGB(173, 255, 47)},
    {"WebLimeGreen", RGB(50, 205, 50)},
    {"WebYellowGreen", RGB(154, 205, 50)},
    {"WebForestGreen", RGB(34, 139, 34)},
    {"WebOliveDrab", RGB(107, 142, 35)},
    {"WebDarkKhaki", RGB(189, 183, 107)},
    {"WebPaleGoldenrod", RGB(238, 232, 170)},
    {"WebLtGoldenrodYello", RGB(250, 250, 210)},
    {"WebLightYellow", RGB(255, 255, 224)},
    {"WebYellow", RGB(255, 255, 0)},
    {"WebGold", RGB(255, 215, 0)},
    {"WebLightGoldenrod", RGB(238, 221, 130)},
    {"WebGoldenrod", RGB(218, 165, 32)},
    {"WebDarkGoldenrod", RGB(184, 134, 11)},
    {"WebRosyBrown", RGB(188, 143, 143)},
    {"WebIndianRed", RGB(205, 92, 92)},
    {"WebSaddleBrown", RGB(139, 69, 19)},
    {"WebSienna", RGB(160, 82, 45)},
    {"WebPeru", RGB(205, 133, 63)},
    {"WebBurlywood", RGB(222, 184, 135)},
    {"WebBeige", RGB(245, 245, 220)},
    {"WebWheat", RGB(245, 222, 179)},
    {"WebSandyBrown", RGB(244, 164, 96)},
    {"WebTan", RGB(210, 180, 140)},
    {"WebChocolate", RGB(210, 105, 30)},
    {"WebFirebrick", RGB(178, 34, 34)},
    {"WebBrown", RGB(165, 42, 42)},
    {"WebDarkSalmon", RGB(233, 150, 122)},
    {"WebSalmon", RGB(250, 128, 114)},
    {"WebLightSalmon", RGB(255, 160, 122)},
    {"WebOrange", RGB(255, 165, 0)},
    {"WebDarkOrange", RGB(255, 140, 0)},
    {"WebCoral", RGB(255, 127, 80)},
    {"WebLightCoral", RGB(240, 128, 128)},
    {"WebTomato", RGB(255, 99, 71)},
    {"WebOrangeRed", RGB(255, 69, 0)},
    {"WebRed", RGB(255, 0, 0)},
    {"WebHotPink", RGB(255, 105, 180)},
    {"WebDeepPink", RGB(255, 20, 147)},
    {"WebPink", RGB(255, 192, 203)},
    {"WebMediumVioletRed", RGB(199, 21, 133)},
    {"WebVioletRed", RGB(208, 32, 144)},
    {"WebMagenta", RGB(255, 0, 255)},
    {"WebViolet", RGB(238, 130, 238)},
    {"WebPlum", RGB(221, 160, 221)},
    {"WebLightPink", RGB(255, 182, 193)},
    {"WebPaleVioletRed", RGB(219, 112, 147)},
    {"WebMaroon", RGB(176, 48, 96)},
    {"WebOrchid", RGB(218, 112, 214)},
    {"WebMediumOrchid", RGB(186, 85, 211)},
    {"WebDarkOrchid", RGB(153, 50, 204)},
    {"WebDarkViolet", RGB(148, 0, 211)},
    {"WebBlueViolet", RGB(138, 43, 226)},
    {"WebPurple", RGB(160, 32, 240)},
    {"WebMediumPurple", RGB(147, 112, 219)},
    {"WebThistle", RGB(216, 191, 216)},
    {"Black", RGB(0, 0, 0)},
    {"Brown", RGB(165, 42, 0)},
    {"DarkOliveGreen", RGB(0, 64, 64)},
    {"DarkGreen", RGB(0, 85, 0)},
    {"DarkTeal", RGB(0, 0, 94)},
    {"DarkBlue", RGB(0, 0, 139)},
    {"Indigo", RGB(75, 0, 130)},
    {"DarkGrey", RGB(40, 40, 40)},
    {"DarkRed", RGB(139, 0, 0)},
    {"Orange", RGB(255, 104, 32)},
    {"DarkYellow", RGB(139, 139, 0)},
    {"Green", RGB(0, 147, 0)},
    {"Teal", RGB(56, 142, 142)},
    {"Blue", RGB(0, 0, 255)},
    {"Blue-Grey", RGB(123, 123, 192)},
    {"Grey-50", RGB(102, 102, 102)},
    {"Red", RGB(255, 0, 0)},
    {"LightOrange", RGB(255, 173, 91)},
    {"Lime", RGB(50, 205, 50)},
    {"SeaGreen", RGB(60, 179, 113)},
    {"Aqua", RGB(127, 255, 212)},
    {"LightBlue", RGB(125, 158, 192)},
    {"Violet", RGB(128, 0, 128)},
    {"Grey-40", RGB(127, 127, 127)},
    {"Pink", RGB(255, 192, 203)},
    {"Gold", RGB(255, 215, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"BrightGreen", RGB(0, 255, 0)},
    {"Turquoise", RGB(64, 224, 208)},
    {"Skyblue", RGB(192, 255, 255)},
    {"Plum", RGB(72, 0, 72)},
    {"LightGrey", RGB(192, 192, 192)},
    {"Rose", RGB(255, 228, 225)},
    {"Tan", RGB(210, 180, 140)},
    {"LightYellow", RGB(255, 255, 224)},
    {"PaleGreen ", RGB(152, 251, 152)},
    {"PaleTurquoise", RGB(175, 238, 238)},
    {"PaleBlue", RGB(104, 131, 139)},
    {"Lavender", RGB(230, 230, 250)},
    {"White", RGB(255, 255, 255)},
};

// The two name maps, read only, built once for every colour cell.
struct CCellColorNames
{
    // Keyed by the full 32-bit value, so a colour with a nonzero high byte finds no name unless
    // the caller masks that byte off. The values point into the table.
    std::unordered_map<COLORREF, const char*> mapNames;
    // Keyed by the lower-cased name; a caller must lower-case its text before searching.
    std::unordered_map<std::string, COLORREF> mapColors;

    CCellColorNames()
    {
        for (const CNamedCellColor& entry : g_arrNamedCellColors)
        {
            // emplace leaves an existing key alone, which is what makes the first name win: RGB(0,
            // 0, 0) is shown as "WebBlack", not "Black". Assigning through operator[] would let
            // the last row win. Both names can still be typed, since each has its own key in the
            // other map.
            mapNames.emplace(entry.clr, entry.pszName);
            CString strLower(entry.pszName);
            strLower.MakeLower();
            mapColors.emplace(std::string(strLower.GetString()), entry.clr);
        }
    }
    static const CCellColorNames& Get()
    {
        // A function-local static, so the maps are built on the first name lookup rather than at
        // program start, and their initialisation is thread-safe under the language rules.
        static const CCellColorNames names;
        return names;
    }
};

constexpr LPCTSTR kRandomColorCaption = "Random Color";

// A number of the numeric text forms: below 0 reads as 0, above 254 as 255.
int ReadColorChannel(LPCTSTR pszText)
{
    // atoi stops at the first character that is not part of a number and answers 0 when there is
    // none, so "12x" reads as 12 and "x" as 0; 300 becomes 255 and -5 becomes 0. Bad digits
    // therefore never make the caller fail.
    const int nValue = std::atoi(pszText);
    return nValue < 0 ? 0 : (nValue > 254 ? 255 : nValue);
}

// Scales a fraction of 0 to 1 to a whole number of 0 to 255, rounding to the nearest: 0.5 gives
// 127.5 + 0.5 = 128. The cap holds a fraction slightly above 1 at 255.
int HlsChannelText(double dValue)
{
    return std::min(255, static_cast<int>(dValue * 255.0 + 0.5));
}

// Scales a channel number back to a fraction. The cap is needed at the top end, where 255 gives
// 255.5 / 255, slightly more than 1.
double HlsChannelValue(int nValue)
{
    return std::min(1.0, (nValue + 0.5) / 255.0);
}

} // namespace

// Starts as a plain colour in text form 2, the name or else the decimal numbers. The default
// colour of COLORREF(-1) means that choosing the default button clears the cell to no colour until
// another default is set.
CExtGridCellColor::CExtGridCellColor(CExtGridDataProvider* pDataProvider, COLORREF clr, INT nSwatchWidth,
                                     INT nSwatchHeight, bool bRandomButton, bool bMoreButton, bool bDefaultButton)
    : CExtGridCellEx(pDataProvider), m_strRandomCaption(kRandomColorCaption), m_nOptions(0), m_clrDefault(COLORREF(-1)),
      m_dwColor(clr), m_nState(0), m_nTextForm(2), m_sizeSwatch(nSwatchWidth, nSwatchHeight)
{
    // The random and the default button share one button of the popup, so a request for both keeps
    // the default one. ConfigureColorPopup applies the same precedence.
    if (bRandomButton && !bDefaultButton)
        m_nOptions |= OPTION_RANDOM_BUTTON;
    if (bMoreButton)
        m_nOptions |= OPTION_MORE_BUTTON;
    if (bDefaultButton)
        m_nOptions |= OPTION_DEFAULT_BUTTON;
    ModifyStyle(EGCS_BUTTON_DROPDOWN);
    ModifyStyleEx(EGCSEX_ACCEPT_ANY_TEXT);
}

CExtGridCell* CExtGridCellColor::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellColor::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    BYTE arrValue[5];
    DWORD arrSwatch[2];
    if (ar.IsStoring())
    {
        // Written byte by byte from the high byte down, so the record does not depend on the
        // machine's byte order: 0x80112233 is stored as 80 11 22 33. The reading branch has to
        // take the fields in exactly this order.
        arrValue[0] = static_cast<BYTE>(m_dwColor >> 24);
        arrValue[1] = static_cast<BYTE>(m_dwColor >> 16);
        arrValue[2] = static_cast<BYTE>(m_dwColor >> 8);
        arrValue[3] = static_cast<BYTE>(m_dwColor);
        arrValue[4] = m_nState;
        ar.Write(arrValue, sizeof(arrValue));
        arrSwatch[0] = static_cast<DWORD>(m_sizeSwatch.cx);
        arrSwatch[1] = static_cast<DWORD>(m_sizeSwatch.cy);
        ar.Write(arrSwatch, sizeof(arrSwatch));
        // Masked when written and again when read, so bits outside OPTION_MASK neither enter the
        // record nor come back from it.
        ar << static_cast<DWORD>(m_nOptions & OPTION_MASK);
        ar << m_strRandomCaption << m_strMoreCaption << m_strDefaultCaption;
        ar << static_cast<DWORD>(m_clrDefault) << static_cast<DWORD>(m_nTextForm);
        return;
    }
    // CArchive::Read answers a short count at the end of the data instead of throwing, so the
    // check is made here. The >> operators below throw by themselves.
    if (ar.Read(arrValue, sizeof(arrValue)) != sizeof(arrValue) ||
        ar.Read(arrSwatch, sizeof(arrSwatch)) != sizeof(arrSwatch))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Everything is read into locals first and the members are set only afterwards. A record that
    // ends early thus throws with this class's members unchanged, although the base part has
    // already been loaded.
    DWORD dwOptions = 0, dwDefault = 0, dwForm = 0;
    CString strRandom, strMore, strDefault;
    ar >> dwOptions >> strRandom >> strMore >> strDefault >> dwDefault >> dwForm;
    m_dwColor = (DWORD(arrValue[0]) << 24) | (DWORD(arrValue[1]) << 16) | (DWORD(arrValue[2]) << 8) | arrValue[3];
    m_nState = arrValue[4];
    // The cast back to LONG restores the sign, so a negative size survives the trip through DWORD.
    m_sizeSwatch.cx = static_cast<LONG>(arrSwatch[0]);
    m_sizeSwatch.cy = static_cast<LONG>(arrSwatch[1]);
    m_nOptions = static_cast<BYTE>(dwOptions & OPTION_MASK);
    m_strRandomCaption = strRandom;
    m_strMoreCaption = strMore;
    m_strDefaultCaption = strDefault;
    m_clrDefault = dwDefault;
    // Taken as stored, without a range check. A form outside 1 to 8 shows an empty text and
    // refuses typed text.
    m_nTextForm = static_cast<INT>(dwForm);
}

void CExtGridCellColor::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    // The base part is copied for any kind of source; what follows deals with the colour cell's
    // own members.
    CExtGridCellEx::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellColor*>(&other))
    {
        m_dwColor = pOther->m_dwColor;
        m_nState = pOther->m_nState;
        m_sizeSwatch = pOther->m_sizeSwatch;
        m_nOptions = pOther->m_nOptions;
        m_strRandomCaption = pOther->m_strRandomCaption;
        m_strMoreCaption = pOther->m_strMoreCaption;
        m_strDefaultCaption = pOther->m_strDefaultCaption;
        m_clrDefault = pOther->m_clrDefault;
        m_nTextForm = pOther->m_nTextForm;
        return;
    }
    // The source is not a colour cell, and its value is not converted: the cell ends with no
    // colour. The other members get fixed settings that differ from the constructor's, such as
    // text form 1 instead of 2.
    m_dwColor = 0;
    m_nState = STATE_NO_COLOR;
    m_sizeSwatch = CSize(20, 13);
    m_nOptions = OPTION_MORE_BUTTON;
    m_strRandomCaption = kRandomColorCaption;
    m_strMoreCaption.Empty();
    m_strDefaultCaption.Empty();
    m_clrDefault = COLORREF(-1);
    m_nTextForm = 1;
}

int CExtGridCellColor::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = dynamic_cast<const CExtGridCellColor*>(&other))
    {
        // The record's bytes in order: the colour from its high byte down,
        // then the state.
        if (m_dwColor != pOther->m_dwColor)
            return m_dwColor < pOther->m_dwColor ? -1 : 1;
        // The state has to be compared too, because the same number can mean different things:
        // system index 8 and the plain colour RGB(8, 0, 0) both hold the value 8 and differ only
        // here.
        if (m_nState != pOther->m_nState)
            return m_nState < pOther->m_nState ? -1 : 1;
    }
    // Reached for another kind of cell, or when value and state are equal. The swatch size,
    // captions, options and text form of two colour cells are not compared here.
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellColor::GetText(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    ColorToText(strText, GetColor());
}

// Text that TextToColor refuses, null and blank included, leaves the cell as it was.
void CExtGridCellColor::SetText(LPCTSTR pszText, bool /*bAllowChangeDataType*/)
{
    COLORREF clr = 0;
    // The high byte has to be taken from the text, since forms 4 to 6 carry it as a fourth value.
    // With false, "0;0;0;200" in form 4 would give 0xC8000000, which is negative as a LONG, and
    // SetColor would clear the cell. The three-value forms deliver a high byte of 0, so typing one
    // of them resets it.
    if (TextToColor(pszText, clr))
        SetColor(clr, true);
}

// Runs the same conversion as SetText and drops the result, so the two agree on what is accepted.
HRESULT CExtGridCellColor::ParseText(LPCTSTR pszText) const
{
    COLORREF clr = 0;
    return TextToColor(pszText, clr) ? S_OK : E_FAIL;
}

// VariantClear releases what the variant held, so the caller must pass an initialised one. A
// system colour is delivered as its current real colour. A cell without a colour delivers 0, the
// same as black; IsUndefined tells the two apart.
void CExtGridCellColor::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    varValue.vt = VT_UI4;
    varValue.ulVal = GetColor();
}

void CExtGridCellColor::ResetValue()
{
    // Puts the no-colour state in place, which by itself makes IsUndefined true, whatever the
    // base's reset does with the style bits.
    SetColorNone();
    CExtGridCellEx::ResetValue();
}

// Undefined has two sources, the base's own test and the no-colour state here. SetColorNone relies
// on the second.
bool CExtGridCellColor::IsUndefined() const
{
    return CExtGridCellEx::IsUndefined() || (m_nState & STATE_NO_COLOR) != 0;
}

// The swatch takes the icon's place: this size is answered as the icon's, and PaintIcon ignores
// the icon passed to it and fills the rectangle with the colour.
CSize CExtGridCellColor::GetIconSize() const
{
    return m_sizeSwatch;
}

// The left margin is 3 pixels beside a swatch and 1 when the swatch has no width; the other three
// sides get 1.
void CExtGridCellColor::GetContentMargins(RECT& rcMargins, CExtGridWnd* /*pGrid*/, CDC& /*dc*/, LONG /*nVisibleColNo*/,
                                          LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/, INT /*nColType*/,
                                          INT /*nRowType*/, const RECT& /*rcCellExtra*/, const RECT& /*rcCell*/,
                                          const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                          DWORD /*dwHelperPaintFlags*/) const
{
    ::SetRect(&rcMargins, m_sizeSwatch.cx > 0 ? 3 : 1, 1, 1, 1);
}

void CExtGridCellColor::PaintIcon(const CExtCmdIcon* /*pIcon*/, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                                  LONG /*nVisibleColNo*/, LONG /*nVisibleRowNo*/, LONG /*nColNo*/, LONG /*nRowNo*/,
                                  INT /*nColType*/, INT /*nRowType*/, const RECT& /*rcCellExtra*/,
                                  const RECT& /*rcCell*/, const RECT& /*rcVisibleRange*/, DWORD /*dwAreaFlags*/,
                                  DWORD /*dwHelperPaintFlags*/) const
{
    if (::IsRectEmpty(&rcIcon) || !dc.RectVisible(&rcIcon))
        return;
    // FillSolidRect and Draw3dRect change the device context's background colour, so it is saved
    // here and put back at the end for whatever is painted next.
    const COLORREF clrBackSaved = dc.GetBkColor();
    if (IsInvisible() || IsEmpty() || IsUndefined())
    {
        // Without a colour to show, the rectangle gets the button face colour and a glyph, so it
        // cannot be mistaken for a black swatch even though the stored value is 0.
        dc.FillSolidRect(&rcIcon, CellGridColor(pGrid, COLOR_BTNFACE));
        const COLORREF arrColors[2] = {0, RGB(0, 0, 0)};
        CellGridPaintManager(pGrid)->PaintGlyphCentered(&dc, rcIcon, *g_pGlyphTable[7], arrColors);
    }
    else
    {
        // The high byte is stripped because GDI reads it as a palette marker, not as part of the
        // colour.
        dc.FillSolidRect(&rcIcon, GetColor() & 0x00FFFFFF);
    }
    dc.Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
    dc.SetBkColor(clrBackSaved);
}

// ---- the value ------------------------------------------------------------------------------

INT CExtGridCellColor::GetColorTextForm() const
{
    return m_nTextForm;
}

// Forms: 1 decimal red, green, blue; 2 a name, else form 1; 3 six hex digits; 4 form 1 plus the
// high byte; 5 a name plus the high byte, else form 4; 6 eight hex digits with the high byte last;
// 7 hue, saturation and lightness numbers; 8 each channel subtracted from 255. The number is not
// checked. The old form is answered so that a caller can restore it.
INT CExtGridCellColor::SetColorTextForm(INT nForm)
{
    const INT nPrevious = m_nTextForm;
    m_nTextForm = nForm;
    return nPrevious;
}

void CExtGridCellColor::SetColorNone()
{
    // The value is zeroed as well, so GetColor answers black and a later SetColor finds no old
    // high byte to keep.
    m_dwColor = 0;
    m_nState = STATE_NO_COLOR;
    // The state now carries the undefined meaning, so the style bit is dropped; the setters need
    // only replace the state to end it.
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

bool CExtGridCellColor::IsSysColor() const
{
    return (m_nState & STATE_SYS_COLOR) != 0;
}

// The stored number as it is: for a system colour the index, not a colour. Use GetColor for
// anything that is to be shown.
COLORREF CExtGridCellColor::GetRawColor() const
{
    return m_dwColor;
}

COLORREF CExtGridCellColor::GetColor() const
{
    // Looked up on each call, so the cell follows a change of the system colours without being set
    // again.
    return IsSysColor() ? ::GetSysColor(static_cast<int>(m_dwColor)) : m_dwColor;
}

// Answers null when no name fits. The match covers all 32 bits, so a caller with a high byte in
// use must mask it first, as form 5 does. The pointer leads into the static table and must not be
// freed.
LPCTSTR CExtGridCellColor::GetColorName(COLORREF clr) const
{
    const auto& mapNames = CCellColorNames::Get().mapNames;
    const auto it = mapNames.find(clr);
    return it != mapNames.end() ? it->second : nullptr;
}

COLORREF CExtGridCellColor::FindColorByName(LPCTSTR pszLowerCaseName) const
{
    if (pszLowerCaseName == nullptr)
        return COLORREF(-1);
    const auto& mapColors = CCellColorNames::Get().mapColors;
    // The name is searched as given; "WebRed" is not found, "webred" is.
    const auto it = mapColors.find(std::string(pszLowerCaseName));
    return it != mapColors.end() ? it->second : COLORREF(-1);
}

void CExtGridCellColor::SetSysColor(INT nSysColorIndex)
{
    // The index replaces the whole value, including any high byte the previous colour had.
    m_dwColor = static_cast<DWORD>(nSysColorIndex);
    m_nState = STATE_SYS_COLOR;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

void CExtGridCellColor::SetColor(COLORREF clr, bool bKeepHighByte)
{
    // Without the high byte, a value with its top bit set counts as "no colour"; COLORREF(-1) is
    // the usual one. This is how an unset default colour clears the cell.
    if (!bKeepHighByte && static_cast<LONG>(clr) < 0)
    {
        SetColorNone();
        return;
    }
    // The flag is about the high byte of the argument, not that of the cell. With 0x80112233
    // stored, SetColor(0x00445566, false) gives 0x80445566, and with true it gives 0x00445566.
    m_dwColor = bKeepHighByte ? clr : ((m_dwColor & 0xFF000000) | (clr & 0x00FFFFFF));
    // Also drops the system colour flag, so the value is read as a colour again and not as an
    // index.
    m_nState = 0;
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

void CExtGridCellColor::SetRandomColor(INT nRedLow, INT nRedHigh, INT nGreenLow, INT nGreenHigh, INT nBlueLow,
                                       INT nBlueHigh)
{
    const auto channel = [](INT nLow, INT nHigh) {
        // The upper bound is excluded: 32 and 244 give 32 to 243. Equal bounds are answered
        // directly, because the remainder would otherwise divide by zero.
        return static_cast<BYTE>(nLow == nHigh ? nLow : nLow + std::rand() % (nHigh - nLow));
    };
    const BYTE nRed = channel(nRedLow, nRedHigh);
    const BYTE nGreen = channel(nGreenLow, nGreenHigh);
    const BYTE nBlue = channel(nBlueLow, nBlueHigh);
    // RGB leaves the high byte 0, so the value is never taken for "no colour", and the cell's own
    // high byte survives.
    SetColor(RGB(nRed, nGreen, nBlue), false);
}

// Reads the text by the current form and answers false for what it cannot read; clr is written
// only just before a true answer. Names are tried first in forms 2 and 5, and a text that is no
// name is then read as numbers.
bool CExtGridCellColor::TextToColor(LPCTSTR pszText, COLORREF& clr) const
{
    CString strText(pszText != nullptr ? pszText : "");
    // ColorToText puts a space after each separator; removing all spaces lets its output be read
    // back, and makes a blank text count as empty.
    strText.Remove(' ');
    if (strText.IsEmpty())
        return false;
    const CString strSeparator = GetListSeparator();
    const INT nForm = m_nTextForm;
    if (nForm == 3 || nForm == 6)
    {
        CString strDigits(strText);
        // Separators between the digits are allowed and dropped, so with ";" as separator
        // "FF;80;00" reads like "FF8000".
        strDigits.Replace(strSeparator, "");
        if (strDigits.IsEmpty())
            return false;
        char* pEnd = nullptr;
        const unsigned long nValue = std::strtoul(strDigits, &pEnd, 16);
        // The whole text has to be hexadecimal; one stray character refuses it, unlike the decimal
        // forms.
        if (pEnd == nullptr || *pEnd != '\0')
            return false;
        const DWORD dwValue = static_cast<DWORD>(nValue);
        // Form 3 has red in the third byte: "FF8000" is 0x00FF8000 and gives RGB(255, 128, 0).
        // Form 6 has it in the top byte and the high byte of the colour last: "FF800040" gives the
        // same colour with 0x40 on top. Digits are right-aligned, so "FF" in form 3 is pure blue.
        if (nForm == 3)
            clr = RGB((dwValue >> 16) & 0xFF, (dwValue >> 8) & 0xFF, dwValue & 0xFF);
        else
            clr = RGB((dwValue >> 24) & 0xFF, (dwValue >> 16) & 0xFF, (dwValue >> 8) & 0xFF) | ((dwValue & 0xFF) << 24);
        return true;
    }
    if (nForm == 2)
    {
        CString strLower(strText);
        strLower.MakeLower();
        const COLORREF clrNamed = FindColorByName(strLower);
        if (clrNamed != COLORREF(-1))
        {
            clr = clrNamed;
            return true;
        }
    }
    if (nForm == 5)
    {
        // Only the part before the first separator is tried as a name. With ";" as separator,
        // "WebRed; 128" has become "WebRed;128", which gives red with a high byte of 0x80. If the
        // name is unknown, the text falls through to the four numbers of form 4.
        const int nSeparator = strText.Find(strSeparator);
        if (nSeparator >= 0)
        {
            CString strLower = strText.Left(nSeparator);
            strLower.MakeLower();
            const COLORREF clrNamed = FindColorByName(strLower);
            if (clrNamed != COLORREF(-1))
            {
                const int nAlpha = ReadColorChannel(strText.Mid(nSeparator + strSeparator.GetLength()));
                clr = (clrNamed & 0x00FFFFFF) | (DWORD(nAlpha) << 24);
                return true;
            }
        }
    }
    // Forms 3 and 6 have already returned, so this refuses the numbers that are no known form. A
    // new form has to be added here as well as in the switches.
    if (nForm != 1 && nForm != 2 && nForm != 4 && nForm != 5 && nForm != 7 && nForm != 8)
        return false;
    const int nParts = (nForm == 4 || nForm == 5) ? 4 : 3;
    int arrValues[4] = {0, 0, 0, 0};
    int nStart = 0;
    // Cuts the text at the separators, with the last part taking the rest. "10;20;30" finds
    // separators at 2 and 5, so the parts start at 0, 3 and 6. Too few separators refuse the text;
    // an empty part reads as 0.
    for (int nPart = 0; nPart < nParts; ++nPart)
    {
        CString strPart;
        if (nPart + 1 < nParts)
        {
            const int nSeparator = strText.Find(strSeparator, nStart);
            if (nSeparator < 0)
                return false;
            strPart = strText.Mid(nStart, nSeparator - nStart);
            nStart = nSeparator + strSeparator.GetLength();
        }
        else
        {
            strPart = strText.Mid(nStart);
        }
        arrValues[nPart] = ReadColorChannel(strPart);
    }
    switch (nForm)
    {
    case 7:
        clr = HLStoRGB(HlsChannelValue(arrValues[0]), HlsChannelValue(arrValues[2]), HlsChannelValue(arrValues[1])) &
              0x00FFFFFF;
        break;
    case 8:
        // The same subtraction as in ColorToText, so it undoes itself: red is shown as 0, 255, 255
        // and read back as 255, 0, 0.
        clr = RGB(255 - arrValues[0], 255 - arrValues[1], 255 - arrValues[2]);
        break;
    default:
        // For the three-value forms the fourth entry is still 0, so the high byte comes out 0.
        clr = RGB(arrValues[0], arrValues[1], arrValues[2]) | (DWORD(arrValues[3]) << 24);
        break;
    }
    return true;
}

void CExtGridCellColor::ColorToText(CString& strText, COLORREF clr) const
{
    strText.Empty();
    const int nRed = GetRValue(clr), nGreen = GetGValue(clr), nBlue = GetBValue(clr);
    const int nAlpha = static_cast<int>((clr >> 24) & 0xFF);
    const CString strSeparator = GetListSeparator();
    const LPCTSTR pszSeparator = strSeparator;
    INT nForm = m_nTextForm;
    if (nForm == 2)
    {
        // Looked up with the high byte included, so a colour that has one gets no name in this
        // form and is shown as three numbers, which leave the high byte out.
        if (LPCTSTR pszName = GetColorName(clr))
        {
            strText = pszName;
            return;
        }
        nForm = 1;
    }
    if (nForm == 5)
    {
        // Here the high byte is masked off for the lookup and written after the name: 0x800000FF
        // is shown as "WebRed; 128" where the separator is ";".
        if (LPCTSTR pszName = GetColorName(clr & 0x00FFFFFF))
        {
            strText.Format("%s%s %d", pszName, pszSeparator, nAlpha);
            return;
        }
        nForm = 4;
    }
    switch (nForm)
    {
    case 1:
        strText.Format("%d%s %d%s %d", nRed, pszSeparator, nGreen, pszSeparator, nBlue);
        break;
    case 3:
        strText.Format("%02X%02X%02X", nRed, nGreen, nBlue);
        break;
    case 4:
        strText.Format("%d%s %d%s %d%s %d", nRed, pszSeparator, nGreen, pszSeparator, nBlue, pszSeparator, nAlpha);
        break;
    case 6:
        strText.Format("%02X%02X%02X%02X", nRed, nGreen, nBlue, nAlpha);
        break;
    case 7:
    {
        double dHue = 0, dSaturation = 0, dLightness = 0;
        RGBtoHLS(clr & 0x00FFFFFF, &dHue, &dSaturation, &dLightness);
        strText.Format("%d%s %d%s %d", HlsChannelText(dHue), pszSeparator, HlsChannelText(dSaturation), pszSeparator,
                       HlsChannelText(dLightness));
        break;
    }
    case 8:
        strText.Format("%d%s %d%s %d", 255 - nRed, pszSeparator, 255 - nGreen, pszSeparator, 255 - nBlue);
        break;
    // An unknown form leaves the text empty, as emptied at the start.
    default:
        break;
    }
}

CString CExtGridCellColor::GetListSeparator() const
{
    char szSeparator[5] = {0, 0, 0, 0, 0};
    // The separator comes from the locale, so the same colour may be written differently on
    // another system. A failed call or an empty answer falls back to ";", because the searches in
    // TextToColor need a separator that is not empty: an empty one would match at once and yield
    // empty parts.
    if (g_ResourceManager->GetLocaleInfo(LOCALE_SLIST, szSeparator, 5) <= 0 || szSeparator[0] == '\0')
        return CString(";");
    return CString(szSeparator);
}

// ---- the dialog and the popup -----------------------------------------------------------------

bool CExtGridCellColor::RunColorDialog(CExtGridWnd* pGrid)
{
    // The dialog starts from the real colour without the high byte; a system colour is resolved
    // and a cell without a colour starts from black.
    const COLORREF clr = GetColor() & 0x00FFFFFF;
    CExtLocalResourceHelper resources;
    CExtColorDlg dlg(clr, clr, pGrid != nullptr ? CellGridBase(pGrid) : nullptr);
    if (dlg.DoModal() != IDOK)
        return false;
    // Keeps the cell's high byte, which the dialog was not given. A system colour becomes a plain
    // one here. Cancelling returns earlier and changes nothing.
    SetColor(dlg.m_clrNew, false);
    return true;
}

void CExtGridCellColor::OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra,
                                        const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                        LONG nRowNo, INT nColType, INT nRowType)
{
    if (nButtonType != BUTTON_ELLIPSIS)
    {
        CExtGridCellEx::OnButtonClicked(pGrid, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                        nRowNo, nColType, nRowType);
        return;
    }
    // The grid's hook comes before focus, selection and dialog, so a hook that answers true
    // suppresses all of them.
    if (pGrid == nullptr || IsInvisible() ||
        pGrid->HookCellButtonClicked(*this, nButtonType, rcCellExtra, rcCell, nColNo, nRowNo, nColType, nRowType))
        return;
    // The handle is taken before the dialog because the dialog's message loop can let the grid
    // window be destroyed. Below, pGrid is used again only after IsWindow has confirmed this
    // handle.
    const HWND hWndGrid = CellGridBase(pGrid)->GetSafeHwnd();
    CellGridFocusAndSelect(pGrid, nColNo, nRowNo, nColType, nRowType);
    if (!RunColorDialog(pGrid) || !::IsWindow(hWndGrid))
        return;
    ::InvalidateRect(hWndGrid, &rcCellExtra, FALSE);
    // Sent only after the dialog was confirmed and the new colour stored, so a handler that reads
    // the cell sees the new value.
    pGrid->OnInplaceEditCommitted(this, nColNo, nRowNo, nColType, nRowType, false);
}

void CExtGridCellColor::ConfigureColorPopup(CExtPopupColorMenuWnd& popup) const
{
    BYTE nButtons = 0;
    if ((m_nOptions & OPTION_DEFAULT_BUTTON) != 0)
    {
        // The popup's own caption stays in place when the cell has none.
        nButtons |= CExtPopupColorMenuWnd::BUTTON_DEFAULT_COLOR;
        popup.m_clrDefault = m_clrDefault;
        if (!m_strDefaultCaption.IsEmpty())
            popup.m_sBtnTextColorDefault = m_strDefaultCaption;
    }
    else if ((m_nOptions & OPTION_RANDOM_BUTTON) != 0)
    {
        nButtons |= CExtPopupColorMenuWnd::BUTTON_DEFAULT_COLOR;
        // The random button borrows the popup's default button. This marker value is what
        // TrackDropDownPopup later checks to tell the two apart.
        popup.m_clrDefault = RANDOM_COLOR_VALUE;
        popup.m_sBtnTextColorDefault = m_strRandomCaption;
    }
    if ((m_nOptions & OPTION_MORE_BUTTON) != 0)
    {
        nButtons |= CExtPopupColorMenuWnd::BUTTON_CUSTOM_COLOR;
        if (!m_strMoreCaption.IsEmpty())
            popup.m_sBtnTextColorCustom = m_strMoreCaption;
    }
    popup.m_nButtonFlags = nButtons;
    popup.m_clrInitial = GetColor() & 0x00FFFFFF;
}

// Runs the popup to its end and applies the choice. An invisible cell answers false; the other
// early exits answer true although nothing was changed, so true does not mean that a colour was
// chosen.
bool CExtGridCellColor::TrackDropDownPopup(CExtGridCellActionContext& context)
{
    if (IsInvisible())
        return false;
    CExtGridWnd* pGrid = context.m_pGrid;
    const HWND hWndGrid = pGrid != nullptr ? CellGridBase(pGrid)->GetSafeHwnd() : nullptr;
    if (hWndGrid == nullptr || !::IsWindow(hWndGrid))
        return true;
    CellGridFocusAndSelect(pGrid, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType);
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    ::UpdateWindow(hWndGrid);
    CExtPopupMenuWnd* pMade =
        CExtPopupMenuWnd::InstantiatePopupMenu(hWndGrid, RUNTIME_CLASS(CExtPopupColorMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupColorMenuWnd*>(pMade);
    if (pPopup == nullptr)
    {
        // dynamic_cast failed, so pMade is either null, which delete ignores, or a menu of another
        // class that nobody else will release.
        delete pMade;
        return true;
    }
    if (!pPopup->InitPopupMenu(hWndGrid))
    {
        // The popup has not been tracked yet, so it still belongs to this method. After
        // TrackPopupMenu it is neither deleted nor touched here.
        delete pPopup;
        return true;
    }
    ConfigureColorPopup(*pPopup);
    // The default button's value decides between the default and a random
    // colour. The menu's result is the button chosen (default or more
    // colours) or 0; the colour finally chosen, when there was one, comes
    // through the popup's result colour.
    const COLORREF clrDefaultButton = pPopup->m_clrDefault;
    COLORREF clrChosen = CExtPopupColorMenuWnd::NO_COLOR;
    // The popup writes through this pointer to a local variable. That works because
    // TPMX_DO_MESSAGE_LOOP keeps TrackPopupMenu from returning until the popup is done.
    pPopup->m_pClrValueFinal = &clrChosen;
    POINT ptTrack = {context.m_rcCell.right, context.m_rcCell.bottom};
    ::ClientToScreen(hWndGrid, &ptTrack);
    UINT nResult = 0;
    // Marks this cell as the one with an open menu. If the mark is null after tracking, the method
    // returns without using the cell or the grid again.
    g_pCellMenuTracking = this;
    if (!pPopup->TrackPopupMenu(TPMX_DO_MESSAGE_LOOP | TPMX_NO_WM_COMMAND, ptTrack.x, ptTrack.y, nullptr, this, nullptr,
                                &nResult, true))
    {
        // Cleared only while it still names this cell, so a mark set for another cell in the
        // meantime is left alone.
        if (g_pCellMenuTracking == this)
            g_pCellMenuTracking = nullptr;
        return true;
    }
    // Messages handled during tracking may have destroyed the grid or cleared the mark, so both
    // are tested before any member is used.
    if (!::IsWindow(hWndGrid) || g_pCellMenuTracking == nullptr)
        return true;
    if (g_pCellMenuTracking == this)
        g_pCellMenuTracking = nullptr;
    const COLORREF clrResult = static_cast<COLORREF>(nResult);
    if (clrResult == CExtPopupColorMenuWnd::RESULT_CUSTOM_COLOR)
    {
        // The more colours button hands over to the dialog. Its message loop runs as well, so the
        // window is checked once more; a cancelled dialog ends here without a commit.
        if (!RunColorDialog(pGrid) || !::IsWindow(hWndGrid))
            return true;
    }
    else if (clrResult == CExtPopupColorMenuWnd::RESULT_DEFAULT_COLOR)
    {
        // Uses the copy taken before tracking, as the popup may no longer exist. With the default
        // colour still COLORREF(-1), SetColor clears the cell to no colour.
        if (clrDefaultButton == RANDOM_COLOR_VALUE)
            SetRandomColor(32, 244, 32, 244, 32, 244);
        else
            SetColor(m_clrDefault, false);
    }
    else if (clrChosen == CExtPopupColorMenuWnd::NO_COLOR)
    {
        // Closed without a choice.
        return true;
    }
    else if (clrChosen == RANDOM_COLOR_VALUE)
    {
        // The random value can also arrive as the final colour instead of a button result. The
        // bounds give channels of 32 to 243, which avoids the darkest and the lightest values.
        SetRandomColor(32, 244, 32, 244, 32, 244);
    }
    else
    {
        SetColor(clrChosen, false);
    }
    ::InvalidateRect(hWndGrid, &context.m_rcCellExtra, FALSE);
    // Reached by each path that changed the value, after the colour is stored and the cell marked
    // for repainting; the paths without a choice have returned before.
    pGrid->OnInplaceEditCommitted(this, context.m_nColNo, context.m_nRowNo, context.m_nColType, context.m_nRowType,
                                  false);
    return OnPopupListBoxClosedOK(context);
}

bool CExtGridCellColor::OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo,
                                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    // Asked first, so a key that opens the cell's button is used up here and does not reach the
    // base's handling of the editor message.
    if (CellEditorKeyOpensButton(*this, msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                 nRowType, rcCellExtra, rcCell, true))
        return true;
    return CExtGridCellEx::OnEditorMessage(msg, hWndEditor, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                           nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}
