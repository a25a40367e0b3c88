// Property values: lengths with their units and colours in every notation
// (operations of the document, which knows the unit conversions), and the
// keyword parsers of fonts, line height, outlines, list style, box offsets
// and backgrounds (operations of the item). A keyword parser writes into the
// target rule, reads the parent's computed style for "inherit" and as the
// reference of relative units, and answers whether it knew the value.
#include "toolkit/text/rich_content_item.h"

#include "toolkit/base/color_arithmetic.h"
#include "toolkit/text/rich_color_names.h"
#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_codes.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_value_text.h"
#include "toolkit/text/text_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The decimal number at the start of a text (after white space): an
// optional sign, digits and a fraction; 0 when there is none.
double ReadDecimal(const char* psz, const char* pszEnd)
{
    // Reading stops at the first character that does not fit, so "12abc" gives 12 and text without
    // a leading number gives 0. ParseLineHeight relies on that 0 to refuse unknown words.
    while (psz < pszEnd && (*psz == ' ' || *psz == '\t' || *psz == '\r' || *psz == '\n'))
        ++psz;
    bool bNegative = false;
    if (psz < pszEnd && (*psz == '-' || *psz == '+'))
        bNegative = *psz++ == '-';
    // The digits as one whole number, divided once by the fraction's scale.
    double dValue = 0.0, dScale = 1.0;
    while (psz < pszEnd && IsAsciiDigit(*psz))
        dValue = dValue * 10.0 + (*psz++ - '0');
    if (psz < pszEnd && *psz == '.')
    {
        ++psz;
        // The scale ends the loop after fifteen fraction digits; further ones are ignored. "1.25"
        // collects 125 with a scale of 100 and gives 1.25.
        while (psz < pszEnd && IsAsciiDigit(*psz) && dScale < 1e15)
        {
            dValue = dValue * 10.0 + (*psz++ - '0');
            dScale *= 10.0;
        }
    }
    dValue /= dScale;
    return bNegative ? -dValue : dValue;
}

// The index of the value in a keyword list, -1 when absent.
template <size_t N>
int KeywordIndex(const CString& strValue, const char* const (&arrKeywords)[N])
{
    // The comparison is exact, case included. Callers store the index, or look up a number with
    // it, so the order of their keyword tables is part of the meaning.
    for (size_t i = 0; i < N; ++i)
        if (strValue == arrKeywords[i])
            return static_cast<int>(i);
    return -1;
}

// One component of rgb(): empty 0, "n%" n * 255 / 100 rounded half up,
// otherwise the integer; limited to 0..255.
int RgbComponent(const CString& strComponent)
{
    if (strComponent.IsEmpty())
        return 0;
    const int nPercent = strComponent.Find('%');
    if (nPercent >= 0)
    {
        const int nNumber = RichReadInteger(strComponent.Left(nPercent));
        // "50%" becomes 127.5 + 0.5, so 128. Limiting comes last, which turns "120%" (306) into
        // 255.
        return Clamp(static_cast<int>(std::floor(nNumber * 255.0 / 100.0 + 0.5)), 0, 255);
    }
    return Clamp(RichReadInteger(strComponent), 0, 255);
}

// The next separator of rgb() from a position: a comma, or a semicolon
// where no comma follows; -1 when none.
int NextRgbSeparator(const CString& str, int nFrom)
{
    // A comma anywhere ahead wins over a nearer semicolon: "1;2,3" splits at its comma, finds no
    // second separator, and ParseRgb answers the default.
    const int nComma = str.Find(',', nFrom);
    return nComma >= 0 ? nComma : str.Find(';', nFrom);
}

// Takes the text between the parentheses, already free of white space. Two separators are required
// but the components may be empty: "255,," is pure red. The third component is everything after
// the second separator.
COLORREF ParseRgb(const CString& strInside, COLORREF clrDefault)
{
    const int nFirst = NextRgbSeparator(strInside, 0);
    if (nFirst < 0)
        return clrDefault;
    const int nSecond = NextRgbSeparator(strInside, nFirst + 1);
    if (nSecond < 0)
        return clrDefault;
    return RGB(RgbComponent(strInside.Left(nFirst)), RgbComponent(strInside.Mid(nFirst + 1, nSecond - nFirst - 1)),
               RgbComponent(strInside.Mid(nSecond + 1)));
}

// Only commas separate here, unlike in ParseRgb. Exactly two percent signs are accepted, one in
// the saturation and one in the lightness; any other pattern gives the default colour.
COLORREF ParseHsl(const CString& strInside, COLORREF clrDefault)
{
    int nPercents = 0;
    for (int i = 0; i < strInside.GetLength(); ++i)
        if (strInside[i] == '%')
            ++nPercents;
    const int nFirst = strInside.Find(',');
    const int nSecond = nFirst < 0 ? -1 : strInside.Find(',', nFirst + 1);
    if (nPercents != 2 || nFirst < 0 || nSecond < 0)
        return clrDefault;
    const CString strHue = strInside.Left(nFirst);
    const CString strSaturation = strInside.Mid(nFirst + 1, nSecond - nFirst - 1);
    const CString strLightness = strInside.Mid(nSecond + 1);
    if (strHue.Find('%') >= 0 || strSaturation.Find('%') < 0 || strLightness.Find('%') < 0)
        return clrDefault;
    // Values out of range are limited rather than refused, so a hue of 400 counts as 360.
    const int nHue = Clamp(RichReadInteger(strHue), 0, 360);
    const int nSaturation = Clamp(RichReadInteger(strSaturation.Left(strSaturation.Find('%'))), 0, 100);
    const int nLightness = Clamp(RichReadInteger(strLightness.Left(strLightness.Find('%'))), 0, 100);
    // The arguments go in the order hue, lightness, saturation, not in the order of the notation.
    // "hsl(120,100%,50%)" passes 0.333, 0.5 and 1.0.
    return HLStoRGB(nHue / 360.0, nLightness / 100.0, nSaturation / 100.0);
}

// Knows lower-case letters only, so the text must have been lower-cased before, as ParseColor
// does.
int HexDigit(char ch)
{
    if (IsAsciiDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return 0; // not a hexadecimal digit: counts as 0
}

// Reads two characters without a length test; the caller makes sure that nPos + 1 lies inside the
// text.
int HexPair(const CString& str, int nPos)
{
    return HexDigit(str[nPos]) * 16 + HexDigit(str[nPos + 1]);
}

// The face name of the installed theme's normal font.
CString ThemeFontFaceName()
{
    // Without a services provider, or without a font from it, the stock GUI font stands in, so
    // there is a handle to query in either case.
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    HFONT hFont = pServices != nullptr ? pServices->GetNormalFont() : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // Zeroed first, so that a failed query leaves an empty face name instead of stray bytes.
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof lf, &lf);
    return CString(lf.lfFaceName);
}

// The name inside "url(...)": a leading "url(" (or, without one, leading
// opening parentheses), closing parentheses at the end and apostrophes at
// both ends go.
CString ImageNameOf(const CString& strValue, bool bTrimOpeningParentheses)
{
    CString strName = strValue;
    // The wrapping comes off from the outside in: "url('a.png')" becomes "'a.png')", then
    // "'a.png'", then "a.png". The closing parentheses must go before the apostrophes, or the last
    // apostrophe would not stand at the end and would stay.
    if (strName.Left(4) == "url(")
        strName.Delete(0, 4);
    else if (bTrimOpeningParentheses)
        strName.TrimLeft('(');
    strName.TrimRight(')');
    strName.Trim('\'');
    return strName;
}

} // namespace

// ---- lengths and colours -------------------------------------------------------------

int CExtRichContentLayout::ParseLength(LPCTSTR pszText, bool bHorizontal,
                                       const CExtRichStyleDescription& referenceStyle, int nDefault, double* pdFactor,
                                       bool* pbIsPercent, bool* pbNoUnit, bool bAllowNegative)
{
    // The optional results are set before the first return, so a caller can read them whatever the
    // text was. The factor stays 0 for everything but percentages.
    if (pdFactor != nullptr)
        *pdFactor = 0.0;
    if (pbIsPercent != nullptr)
        *pbIsPercent = false;
    if (pbNoUnit != nullptr)
        *pbNoUnit = false;
    // The width keywords have no length here and give the caller's default; a parser that gives
    // them a meaning, such as ParseOutlineWidth, must test for them before calling.
    if (pszText == nullptr || pszText[0] == '\0' || ::_stricmp(pszText, "thin") == 0 ||
        ::_stricmp(pszText, "medium") == 0 || ::_stricmp(pszText, "thick") == 0)
        return nDefault;
    CString strText(pszText);
    strText.MakeLower();
    const char* pszStart = strText;
    // The position in this table is the case number in the switch below, and its order is the
    // order of the search. A unit is looked for anywhere in the text, and the first one in the
    // table that occurs wins, not the first one in the text.
    static const char* const s_arrUnits[] = {"px", "pt", "cm", "em", "__qem", "%", "in", "mm", "ex", "pc"};
    int nUnit = -1, nAt = -1;
    for (int i = 0; i < static_cast<int>(sizeof s_arrUnits / sizeof s_arrUnits[0]); ++i)
    {
        nAt = strText.Find(s_arrUnits[i]);
        if (nAt >= 0)
        {
            nUnit = i;
            break;
        }
    }
    // A bare number counts as pixels. The flag lets callers treat it otherwise: ParseLineHeight
    // reads it as a factor and ParseOutlineWidth refuses it. A negative one gives the default.
    if (nUnit < 0)
    {
        if (pbNoUnit != nullptr)
            *pbNoUnit = true;
        const int nPixels = PixelsFromPx(ReadDecimal(pszStart, pszStart + strText.GetLength()), bHorizontal);
        return nPixels < 0 ? nDefault : nPixels;
    }
    // Only the text before the unit is read: in "12pt" the unit is found at 2 and the number comes
    // from "12".
    const double dNumber = ReadDecimal(pszStart, pszStart + nAt);
    int nPixels = 0;
    switch (nUnit)
    {
    case 0: // px: negative values too
        // Returned without the test for negative results that the other units go through, so
        // "-5px" keeps its sign.
        return PixelsFromPx(dNumber, bHorizontal);
    case 5: // %
        // Set before the sign is looked at, so a refused negative percentage is still reported as
        // one and the caller goes on to use the factor.
        if (pbIsPercent != nullptr)
            *pbIsPercent = true;
        // Where negatives are not allowed, the factor is made from the default as if that were a
        // percentage: ParseFontSize passes 1 and gets 0.01 for "-50%".
        if (dNumber < 0.0 && !bAllowNegative)
        {
            if (pdFactor != nullptr)
                *pdFactor = nDefault / 100.0;
            return nDefault;
        }
        // "150%" gives 1.5. With negatives allowed "-50%" gives -0.5, while the returned pixels
        // are only the default; such a caller must use the factor.
        if (pdFactor != nullptr)
            *pdFactor = dNumber / 100.0;
        if (dNumber < 0.0)
            return nDefault;
        nPixels = PixelsFromPercent(dNumber, referenceStyle);
        return nPixels < 0 ? nDefault : nPixels;
    case 8: // ex
        nPixels = PixelsFromEx(dNumber, bHorizontal);
        return nPixels < 0 ? nDefault : nPixels;
    case 1:
        nPixels = PixelsFromPoints(dNumber, bHorizontal);
        break;
    case 2:
        nPixels = PixelsFromCentimetres(dNumber, bHorizontal);
        break;
    case 3:
    case 4: // "__qem" holds "em", which is found first
        nPixels = PixelsFromEm(dNumber, referenceStyle);
        break;
    case 6:
        nPixels = PixelsFromInches(dNumber, bHorizontal);
        break;
    case 7:
        nPixels = PixelsFromMillimetres(dNumber, bHorizontal);
        break;
    default: // pc
        nPixels = PixelsFromPicas(dNumber, bHorizontal);
        break;
    }
    // A negative result is replaced by the default, which callers choose so that they can limit or
    // recognise it.
    return nPixels < 0 ? nDefault : nPixels;
}

COLORREF CExtRichContentLayout::ParseColor(LPCTSTR pszText, COLORREF clrDefault)
{
    if (pszText == nullptr || pszText[0] == '\0')
        return clrDefault;
    CString strColor(pszText);
    // White space goes everywhere, not just at the ends, so "rgb(255, 0, 0)" meets the prefix,
    // length and separator tests below and the components need no trimming.
    strColor.Remove(' ');
    strColor.Remove('\t');
    strColor.Remove('\r');
    strColor.Remove('\n');
    if (strColor.IsEmpty())
        return clrDefault;
    // HexDigit and the "rgb(" and "hsl(" prefixes know lower case only.
    strColor.MakeLower();
    const int nLength = strColor.GetLength();
    // The default is not used for this notation. A pair is read only when both its characters
    // exist, and a missing pair counts as 0: "#ff80" is red 255, green 128, blue 0.
    if (strColor[0] == '#')
    {
        // Pairs of digits as they come: "#abc" is red 0xab alone.
        const int nRed = nLength > 2 ? HexPair(strColor, 1) : 0;
        const int nGreen = nLength > 4 ? HexPair(strColor, 3) : 0;
        const int nBlue = nLength > 6 ? HexPair(strColor, 5) : 0;
        return RGB(nRed, nGreen, nBlue);
    }
    // Ten characters is the shortest form, "rgb(0,0,0)". Taking nLength - 5 characters from
    // position 4 leaves out the prefix and the closing parenthesis.
    if (nLength >= 10 && strColor.Left(4) == "rgb(" && strColor[nLength - 1] == ')')
        return ParseRgb(strColor.Mid(4, nLength - 5), clrDefault);
    // The shortest form here is "hsl(0,0%,0%)", twelve characters.
    if (nLength >= 12 && strColor.Left(4) == "hsl(" && strColor[nLength - 1] == ')')
        return ParseHsl(strColor.Mid(4, nLength - 5), clrDefault);
    COLORREF clr = 0;
    // Named colours are tried before system colours, so a name known to both gets its fixed value.
    if (FindNamedColor(strColor, clr))
        return clr;
    const int nSystemIndex = FindSystemColorIndex(strColor);
    // The system colour is read now and returned as a plain value; a later change of the system's
    // colours shows only when the text is parsed again.
    if (nSystemIndex >= 0)
        return ::GetSysColor(nSystemIndex);
    return clrDefault;
}

// ---- keyword parsers -------------------------------------------------------------------

bool CExtRichContentItem::ParseFontFamily(CExtRichStyleRule& rule, const CExtRichStyleDescription&, LPCTSTR pszValue)
{
    // Answers false and leaves the rule alone, whereas ParseFontSize and ParseLineHeight answer
    // true for "inherit" without touching the rule.
    if (IsInheritKeyword(pszValue))
        return false;
    if (IsSystemFontKeyword(pszValue))
    {
        rule.m_strFontFace = ThemeFontFaceName();
        return true;
    }
    // The whole value is kept, a list of several families included, in lower case. The theme's
    // face name above keeps its case.
    rule.m_strFontFace = pszValue;
    rule.m_strFontFace.MakeLower();
    return true;
}

bool CExtRichContentItem::ParseFontStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription&, LPCTSTR pszValue)
{
    // A null value becomes an empty text, which matches no keyword and is answered with false.
    // "inherit" is known but writes nothing, so the rule keeps what it had.
    const CString strValue(pszValue != nullptr ? pszValue : "");
    if (strValue == "italic" || strValue == "oblique")
        rule.m_nItalic = 1;
    else if (strValue == "normal")
        rule.m_nItalic = 0;
    else
        return strValue == "inherit";
    return true;
}

bool CExtRichContentItem::ParseFontSize(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                        LPCTSTR pszValue)
{
    const CString strValue(pszValue != nullptr ? pszValue : "");
    static const char* const s_arrSizes[] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};
    static const int s_arrPixels[] = {9, 10, 13, 16, 18, 24, 32};
    // The index selects the pixel size from the parallel table, so both tables must keep the same
    // order and length: "medium" is index 3 and gives 16.
    const int nKeyword = KeywordIndex(strValue, s_arrSizes);
    if (nKeyword >= 0)
    {
        rule.m_nFontSize = s_arrPixels[nKeyword];
        return true;
    }
    if (strValue == "smaller" || strValue == "larger")
    {
        // A relative size is stored as a factor, apart from the pixel size, and is not multiplied
        // out here.
        rule.m_dFontSizeFactor = strValue == "smaller" ? 0.75 : 1.25;
        return true;
    }
    if (strValue == "inherit")
        return true;
    // The keywords above need no document; lengths do, because the layout does the unit
    // conversions.
    if (m_pLayout == nullptr)
        return false;
    double dFactor = 0.0;
    bool bPercent = false, bNoUnit = false;
    // The default of 1 is what a negative length in a unit other than px comes back as, so "-5pt"
    // gives one pixel.
    const int nPixels = m_pLayout->ParseLength(strValue, false, parentStyle, 1, &dFactor, &bPercent, &bNoUnit, false);
    if (bPercent)
    {
        // For a percentage the returned pixels are ignored and the factor is kept: "150%" stores
        // 1.5.
        rule.m_dFontSizeFactor = dFactor;
        return true;
    }
    // A word without a number also arrives here as a unitless 0, so a bare "0" is refused together
    // with unknown words, while "14" is taken as pixels.
    if (bNoUnit && RichReadInteger(strValue) == 0)
        return false;
    // The limit matters for px, whose negative values ParseLength passes through: "-5px" becomes
    // 0.
    rule.m_nFontSize = std::max(nPixels, 0);
    return true;
}

// Absolute weights and the relative steps go to separate fields, so "bolder" stores +300 without
// replacing a weight already in the rule. A value that reads as 0 is refused.
bool CExtRichContentItem::ParseFontWeight(CExtRichStyleRule& rule, const CExtRichStyleDescription&, LPCTSTR pszValue)
{
    const CString strValue(pszValue != nullptr ? pszValue : "");
    if (strValue == "normal" || strValue == "bold")
        rule.m_nFontWeight = strValue == "normal" ? 400 : 700;
    else if (strValue == "lighter" || strValue == "bolder")
        rule.m_nFontWeightDelta = strValue == "lighter" ? -300 : 300;
    else if (const int nWeight = RichReadInteger(strValue))
        rule.m_nFontWeight = nWeight; // taken as it is: "12px" weighs 12
    else
        return false;
    return true;
}

bool CExtRichContentItem::ParseLineHeight(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                          LPCTSTR pszValue)
{
    const CString strValue(pszValue != nullptr ? pszValue : "");
    if (strValue == "inherit")
        return true;
    if (strValue == "normal")
    {
        // Heights parsed below are limited to 0 or more, so -1 cannot be confused with a given
        // height. The factor is reset too, which removes one set earlier in the same rule.
        rule.m_nLineHeight = -1;
        rule.m_dLineHeightFactor = 1.0;
        return true;
    }
    if (m_pLayout == nullptr)
        return false;
    double dFactor = 0.0;
    bool bPercent = false, bNoUnit = false;
    const int nPixels = m_pLayout->ParseLength(strValue, false, parentStyle, -1, &dFactor, &bPercent, &bNoUnit, false);
    if (bNoUnit)
    {
        // A factor of the height of the lines' own font, fractions included,
        // passed on as a factor (as a percentage is): "1.5" counted as 1,
        // and a number of heights of the parent's font put the lines of a
        // larger heading over each other.
        const double dFactor = std::fabs(ReadDecimal(strValue, static_cast<LPCTSTR>(strValue) + strValue.GetLength()));
        // ReadDecimal gives 0 for a word without a number as well, so "0" and unknown words are
        // refused alike. The sign was dropped before: "-1.5" counts as 1.5.
        if (dFactor == 0.0)
            return false;
        // Limited to 100 heights, however large the number given.
        rule.m_dLineHeightFactor = std::min(dFactor, 100.0);
        return true;
    }
    // A percentage sets the factor ("150%" stores 1.5), a length the pixel height; the other field
    // keeps its earlier value. Negative lengths end up as 0.
    if (bPercent)
        rule.m_dLineHeightFactor = dFactor;
    else
        rule.m_nLineHeight = std::max(nPixels, 0);
    return true;
}

bool CExtRichContentItem::ParseOutlineColor(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                            LPCTSTR pszValue)
{
    const CString strValue = Trimmed(pszValue);
    if (strValue == "invert")
    {
        // Stored as a colour value of 0; the rule has no separate mark for it here.
        rule.m_clrOutline = 0;
        return true;
    }
    if (strValue == "inherit")
    {
        // The parent's computed colour is copied at once, so the rule holds a value and not a
        // reference to the parent.
        rule.m_clrOutline = parentStyle.m_clrOutline;
        return true;
    }
    if (m_pLayout == nullptr)
        return false;
    // Black is 0, which also stands for "invert".
    const COLORREF clr = m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    // CLR_NONE_VALUE was passed as the default, so getting it back means the text was no colour,
    // and the rule is left unchanged.
    if (clr == CLR_NONE_VALUE)
        return false;
    rule.m_clrOutline = clr;
    return true;
}

bool CExtRichContentItem::ParseOutlineStyle(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                            LPCTSTR pszValue)
{
    const CString strValue = Normalized(pszValue);
    static const char* const s_arrStyles[] = {"none",   "dotted", "dashed", "solid", "double",
                                              "groove", "ridge",  "inset",  "outset"};
    // The index is the stored style code: "none" is 0, "solid" 3, "outset" 8. A new style must go
    // to the end, or the codes of the others shift.
    const int nStyle = KeywordIndex(strValue, s_arrStyles);
    if (nStyle >= 0)
        rule.m_nOutlineStyle = nStyle;
    else if (strValue == "inherit")
        rule.m_nOutlineStyle = parentStyle.m_nOutlineStyle;
    else
        return false;
    return true;
}

bool CExtRichContentItem::ParseOutlineWidth(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                            LPCTSTR pszValue)
{
    const CString strValue(pszValue != nullptr ? pszValue : "");
    if (strValue == "inherit")
    {
        rule.m_nOutlineWidth = parentStyle.m_nOutlineWidth;
        return true;
    }
    static const char* const s_arrWidths[] = {"thin", "medium", "thick"};
    const int nKeyword = KeywordIndex(strValue, s_arrWidths);
    // Gives 3, 5 and 7 pixels. These words have to be caught here, because ParseLength would
    // answer them with its default of -1.
    if (nKeyword >= 0)
    {
        rule.m_nOutlineWidth = 3 + 2 * nKeyword;
        return true;
    }
    if (m_pLayout == nullptr)
        return false;
    bool bPercent = false, bNoUnit = false;
    const int nPixels = m_pLayout->ParseLength(strValue, true, parentStyle, -1, nullptr, &bPercent, &bNoUnit, false);
    // A width needs a unit: "2" and "0" are refused, as are percentages.
    if (bPercent || bNoUnit)
        return false;
    // Brings "-2px", which arrives as -2, and "-2pt", which arrives as the default -1, both to 0.
    rule.m_nOutlineWidth = std::max(nPixels, 0);
    return true;
}

bool CExtRichContentItem::ParseListStyleImage(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                              LPCTSTR pszValue)
{
    const CString strValue = Normalized(pszValue);
    // An empty name stands for no image. A name without "url(" is refused, unlike in
    // ParseBackgroundImage, which takes a bare name.
    if (strValue == "inherit")
        rule.m_strListStyleImage = parentStyle.m_strListStyleImage;
    else if (strValue == "none")
        rule.m_strListStyleImage.Empty();
    else if (strValue.Find("url(") >= 0)
        rule.m_strListStyleImage = ImageNameOf(strValue, false);
    else
        return false;
    return true;
}

bool CExtRichContentItem::ParseListStylePosition(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                                 LPCTSTR pszValue)
{
    const CString strValue = Normalized(pszValue);
    // The codes are 0 for inside and 1 for outside. "inherit" has no code of its own; the parent's
    // value is copied.
    if (strValue == "inside" || strValue == "outside")
        rule.m_nListStylePosition = strValue == "inside" ? 0 : 1;
    else if (strValue == "inherit")
        rule.m_nListStylePosition = parentStyle.m_nListStylePosition;
    else
        return false;
    return true;
}

bool CExtRichContentItem::ParseListStyleType(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                             LPCTSTR pszValue)
{
    const CString strValue = Normalized(pszValue);
    static const char* const s_arrTypes[] = {
        "none",        "circle",      "disc",        "square",      "decimal",     "decimal-leading-zero",
        "lower-alpha", "upper-alpha", "lower-latin", "upper-latin", "lower-roman", "upper-roman"};
    // The index is the stored code, so the order of the table must stay. "lower-latin" (8) and
    // "lower-alpha" (6) keep separate codes, as do their upper-case forms.
    const int nType = KeywordIndex(strValue, s_arrTypes);
    if (nType >= 0)
        rule.m_nListStyleType = nType;
    else if (strValue == "inherit")
        rule.m_nListStyleType = parentStyle.m_nListStyleType;
    else
        return false;
    return true;
}

// The sides are numbered 0 left, 1 top, 2 right, 3 bottom. There is no answer for the caller: a
// value that is not taken simply leaves the rule as it was.
void CExtRichContentItem::ParseOffset(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                      LPCTSTR pszValue, int nSide)
{
    if (nSide < 0 || nSide > 3)
        return;
    // Returns a reference into the rectangle passed in, so one selector serves for reading and
    // writing both the pixel and the percent rectangle.
    const auto side = [nSide](RECT& rc) -> LONG& {
        switch (nSide)
        {
        case 0:
            return rc.left;
        case 1:
            return rc.top;
        case 2:
            return rc.right;
        default:
            return rc.bottom;
        }
    };
    const CString strValue = Normalized(pszValue);
    // Writes nothing, so an offset set earlier in the same rule stays.
    if (strValue == "auto")
        return;
    if (strValue == "inherit")
    {
        // The selector needs rectangles it may change, and the parent's style is constant, hence
        // the copies. Both fields are taken over, so the parent's choice between pixels and
        // percent comes along.
        RECT rcParent = parentStyle.m_rcOffset, rcParentPercent = parentStyle.m_rcOffsetPercent;
        side(rule.m_rcOffset) = side(rcParent);
        side(rule.m_rcOffsetPercent) = side(rcParentPercent);
        return;
    }
    if (m_pLayout == nullptr)
        return;
    // Left and right are converted with the horizontal resolution, top and bottom with the
    // vertical one.
    const bool bHorizontal = nSide == 0 || nSide == 2;
    double dFactor = 0.0;
    bool bPercent = false;
    const int nPixels =
        m_pLayout->ParseLength(strValue, bHorizontal, parentStyle, -1, &dFactor, &bPercent, nullptr, true);
    // Negative percentages are allowed in this call, so "-25%" arrives as the factor -0.25.
    if (bPercent)
    {
        // Pixels and percent exclude each other: setting one marks the other as not set, so that a
        // later "10px" fully replaces an earlier "50%" in the same rule.
        side(rule.m_rcOffsetPercent) = RichWholePercent(dFactor);
        side(rule.m_rcOffset) = RICH_STYLE_NOT_SET;
    }
    else
    {
        side(rule.m_rcOffset) = nPixels;
        side(rule.m_rcOffsetPercent) = RICH_STYLE_NOT_SET;
    }
}

bool CExtRichContentItem::ParseBackgroundColor(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                               LPCTSTR pszValue)
{
    const CString strValue = Trimmed(pszValue);
    if (strValue == "transparent")
    {
        // The kinds written here are 0 for transparent, 1 for a colour of the rule's own and 2 for
        // the parent's.
        rule.m_nBackgroundColorKind = 0;
        // The high byte of this value is not 0, so no colour made by RGB() can equal it.
        rule.m_clrBackground = static_cast<COLORREF>(-2);
        return true;
    }
    if (strValue == "inherit")
    {
        // The parent's colour is copied, but the kind says inherited and does not repeat the
        // parent's own kind.
        rule.m_nBackgroundColorKind = 2;
        rule.m_clrBackground = parentStyle.m_clrBackground;
        return true;
    }
    if (m_pLayout == nullptr)
        return false;
    const COLORREF clr = m_pLayout->ParseColor(strValue, CLR_NONE_VALUE);
    // Kind and colour are written only after this test, so an unreadable value leaves an earlier
    // background in the rule intact.
    if (clr == CLR_NONE_VALUE)
        return false;
    rule.m_nBackgroundColorKind = 1;
    rule.m_clrBackground = clr;
    return true;
}

bool CExtRichContentItem::ParseBackgroundImage(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                               LPCTSTR pszValue)
{
    const CString strValue = Normalized(pszValue);
    if (strValue == "inherit")
    {
        rule.m_strBackgroundImage = parentStyle.m_strBackgroundImage;
        rule.m_nBackgroundPositionKind = parentStyle.m_nBackgroundPositionKind;
        return true;
    }
    if (strValue == "none")
    {
        // Only the name is emptied; a position parsed before stays in the rule.
        rule.m_strBackgroundImage.Empty();
        return true;
    }
    // Any other value is taken as an image name, so this parser does not answer false. Without
    // "url(" the leading parentheses are trimmed: "(a.bmp)" gives "a.bmp".
    rule.m_strBackgroundImage = ImageNameOf(strValue, strValue.Find("url(") < 0);
    // Kind 0 means that no position has been set; the image then gets kind 3, a position in
    // pixels. A position parsed earlier is kept.
    if (rule.m_nBackgroundPositionKind == 0)
        rule.m_nBackgroundPositionKind = 3;
    return true;
}

bool CExtRichContentItem::ParseBackgroundRepeat(CExtRichStyleRule& rule, const CExtRichStyleDescription&,
                                                LPCTSTR pszValue)
{
    static const char* const s_arrRepeats[] = {"repeat", "repeat-x", "repeat-y", "no-repeat", "inherit"};
    // "inherit" is stored as a code of its own, 4, and the parent is not read here, so whoever
    // uses the rule has to resolve it.
    const int nRepeat = KeywordIndex(Normalized(pszValue), s_arrRepeats);
    if (nRepeat < 0)
        return false;
    rule.m_nBackgroundRepeat = nRepeat;
    return true;
}

bool CExtRichContentItem::ParseBackgroundAttachment(CExtRichStyleRule& rule, const CExtRichStyleDescription&,
                                                    LPCTSTR pszValue)
{
    static const char* const s_arrAttachments[] = {"scroll", "fixed", "inherit"};
    // As with the repeat codes, "inherit" (2) is stored and not resolved.
    const int nAttachment = KeywordIndex(Normalized(pszValue), s_arrAttachments);
    if (nAttachment < 0)
        return false;
    rule.m_nBackgroundAttachment = nAttachment;
    return true;
}

// Called once for each word of the value, with the number of words and the index of this one from
// 1. The first word must be parsed before the second into the same rule, because the second is
// interpreted by the kind and bits the first left there.
bool CExtRichContentItem::ParseBackgroundPosition(CExtRichStyleRule& rule, const CExtRichStyleDescription& parentStyle,
                                                  LPCTSTR pszValue, int nCount, int nIndex)
{
    const CString strValue = Normalized(pszValue);
    const auto percentValue = [](double dFactor) {
        const int nPercent = RichWholePercent(dFactor);
        // Limits the percentage to 0..100.
        return nPercent < 1 ? 0 : std::min(nPercent, 100);
    };
    if (nCount == 1)
    {
        // Known only as the sole word; here all three position fields are taken from the parent
        // together.
        if (strValue == "inherit")
        {
            rule.m_nBackgroundPosition = parentStyle.m_nBackgroundPosition;
            rule.m_nBackgroundPositionKind = parentStyle.m_nBackgroundPositionKind;
            rule.m_ptBackgroundPosition = parentStyle.m_ptBackgroundPosition;
            return true;
        }
        static const char* const s_arrKeywords[] = {"top", "center", "bottom", "left", "right"};
        // The low two bits are horizontal (1 left, 2 centre, 3 right), the next two vertical (4
        // top, 8 centre, 12 bottom). A single word centres the other axis: "top" is 4 + 2 = 6,
        // "left" is 8 + 1 = 9.
        static const int s_arrBits[] = {6, 10, 14, 9, 11};
        const int nKeyword = KeywordIndex(strValue, s_arrKeywords);
        if (nKeyword < 0)
            return false;
        rule.m_nBackgroundPosition = s_arrBits[nKeyword];
        rule.m_nBackgroundPositionKind = 1;
        return true;
    }
    // More than two words are refused. So are two words without a layout, even when both are
    // keywords.
    if (nCount != 2 || m_pLayout == nullptr)
        return false;
    if (nIndex == 1)
    {
        static const char* const s_arrKeywords[] = {"top", "center", "bottom", "left", "right"};
        // Only the bits of the word's own axis, since the second word supplies the other. "center"
        // is entered as vertical (8) for now and reinterpreted if a vertical word follows.
        static const int s_arrBits[] = {4, 8, 12, 1, 3};
        const int nKeyword = KeywordIndex(strValue, s_arrKeywords);
        if (nKeyword >= 0)
        {
            rule.m_nBackgroundPosition = s_arrBits[nKeyword];
            rule.m_nBackgroundPositionKind = 1;
            return true;
        }
        double dFactor = 0.0;
        bool bPercent = false;
        const int nPixels =
            m_pLayout->ParseLength(strValue, true, parentStyle, -1, &dFactor, &bPercent, nullptr, false);
        // A word that is no keyword counts as a horizontal measure. Kind 2 stands for percent and
        // 3 for pixels, and the second word has to be of the same kind.
        rule.m_nBackgroundPositionKind = bPercent ? 2 : 3;
        rule.m_ptBackgroundPosition.x = bPercent ? percentValue(dFactor) : nPixels;
        return true;
    }
    if (nIndex != 2)
        return false;
    switch (rule.m_nBackgroundPositionKind)
    {
    // "left top" gives 1 | 4 = 5, "top center" 4 | 2 = 6 and "left center" 1 | 8 = 9. After
    // "center" (8), "top" replaces the value with 6: adding 4 to 8 would make 12, the bits of
    // bottom. "center bottom" becomes 14 in the same way, with the centre moved to the horizontal
    // axis.
    case 1:
        // "center" after a horizontal keyword is the vertical centre (8),
        // after a vertical one (or "center") the horizontal one (2).
        if (strValue == "center" && (rule.m_nBackgroundPosition & 3) != 0)
            rule.m_nBackgroundPosition |= 8;
        else if (strValue == "left" || strValue == "center" || strValue == "right")
            rule.m_nBackgroundPosition |= strValue == "left" ? 1 : strValue == "center" ? 2 : 3;
        else if (strValue == "top")
            rule.m_nBackgroundPosition = rule.m_nBackgroundPosition == 8 ? 6 : rule.m_nBackgroundPosition | 4;
        else if (strValue == "bottom")
            rule.m_nBackgroundPosition = rule.m_nBackgroundPosition == 8 ? 14 : rule.m_nBackgroundPosition | 12;
        else
        {
            // An unknown second word withdraws the first one too: kind 0 again means no position,
            // which ParseBackgroundImage tests for.
            rule.m_nBackgroundPositionKind = 0;
            return false;
        }
        return true;
    case 2:
    case 3:
    {
        double dFactor = 0.0;
        bool bPercent = false;
        const int nPixels =
            m_pLayout->ParseLength(strValue, false, parentStyle, -1, &dFactor, &bPercent, nullptr, false);
        // Both words must be percentages or both not, as one kind describes the whole point: "50%
        // 10px" is refused and the position withdrawn.
        if (bPercent != (rule.m_nBackgroundPositionKind == 2))
        {
            rule.m_nBackgroundPositionKind = 0;
            return false;
        }
        rule.m_ptBackgroundPosition.y = bPercent ? percentValue(dFactor) : nPixels;
        return true;
    }
    // Kind 0 arrives here when the first word left no position, so the second has nothing to
    // complete.
    default:
        return false;
    }
}
