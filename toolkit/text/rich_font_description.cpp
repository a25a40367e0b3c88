/*
 * Keeps the font choice of a computed style as a GDI logical font with its line height values,
 * compares and copies it, and makes a GDI font of it on request. Existing fonts come in through
 * AssignFromHandle, to which the font-object, stock-font and device-context routes lead.
 * BuildLogFont serves the way out, working on a copy so that the stored font stays as it was. An
 * empty face name stands for no font chosen and stops creation. The stock GUI font steps in where
 * a device context yields none.
 */
#include "toolkit/text/rich_font_description.h"

#include "toolkit/base/pm_bridge.h"

#include <cstring>

static_assert(sizeof(LOGFONTA) == 60, "the logical font GDI reads and writes");

namespace {

template <class T>
int CompareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Any non-zero byte counts as on, so 1 and 255 compare equal here although they differ as numbers.
int CompareOnOff(BYTE a, BYTE b)
{
    return CompareValues(a != 0, b != 0);
}

HFONT StockGuiFont()
{
    static const HFONT s_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return s_hFont;
}

typedef HGDIOBJ(WINAPI* PFNGETCURRENTOBJECT)(HDC, UINT);

// GDI32's GetCurrentObject, looked up once for the process (a failure too).
PFNGETCURRENTOBJECT GetCurrentObjectFunction()
{
    static bool s_bLookedUp = false;
    static PFNGETCURRENTOBJECT s_pfn = nullptr;
    if (!s_bLookedUp)
    {
        // Set before the lookup, so a failure is remembered as nullptr and later calls do not try
        // again.
        s_bLookedUp = true;
        if (HMODULE hGdi = ::GetModuleHandleA("GDI32.DLL"))
            s_pfn = reinterpret_cast<PFNGETCURRENTOBJECT>(
                reinterpret_cast<void*>(::GetProcAddress(hGdi, "GetCurrentObject")));
    }
    return s_pfn;
}

} // namespace

CExtRichFontDescription::CExtRichFontDescription() : m_lf(), m_nLineHeight(-1), m_dLineHeightFactor(1.0)
{
    m_lf.lfCharSet = DEFAULT_CHARSET;
}

CExtRichFontDescription::CExtRichFontDescription(const CExtRichFontDescription& other)
    : m_lf(other.m_lf), m_nLineHeight(other.m_nLineHeight), m_dLineHeightFactor(other.m_dLineHeightFactor)
{}

CExtRichFontDescription& CExtRichFontDescription::operator=(const CExtRichFontDescription& other)
{
    Assign(other);
    return *this;
}

CExtRichFontDescription::~CExtRichFontDescription() {}

int CExtRichFontDescription::Compare(const CExtRichFontDescription& other) const
{
    // The comparison ends at the terminating zero, so bytes left behind a shorter name do not
    // count, and it cannot run past the array.
    const int nFace = std::strncmp(m_lf.lfFaceName, other.m_lf.lfFaceName, LF_FACESIZE);
    if (nFace != 0)
        return nFace < 0 ? -1 : 1;
    // The position in this array decides which difference wins, so moving an entry changes the
    // sort order. Heights -12 and -16 give 1, whatever the weights are.
    const int arrResults[] = {
        CompareValues(m_lf.lfHeight, other.m_lf.lfHeight),
        CompareValues(m_lf.lfWidth, other.m_lf.lfWidth),
        CompareValues(m_lf.lfEscapement, other.m_lf.lfEscapement),
        CompareValues(m_lf.lfOrientation, other.m_lf.lfOrientation),
        CompareValues(m_lf.lfWeight, other.m_lf.lfWeight),
        CompareValues(m_nLineHeight, other.m_nLineHeight),
        CompareValues(m_dLineHeightFactor, other.m_dLineHeightFactor),
        CompareOnOff(m_lf.lfItalic, other.m_lf.lfItalic),
        CompareOnOff(m_lf.lfUnderline, other.m_lf.lfUnderline),
        CompareOnOff(m_lf.lfStrikeOut, other.m_lf.lfStrikeOut),
        CompareValues(m_lf.lfCharSet, other.m_lf.lfCharSet),
        CompareValues(m_lf.lfOutPrecision, other.m_lf.lfOutPrecision),
        CompareValues(m_lf.lfClipPrecision, other.m_lf.lfClipPrecision),
        CompareValues(m_lf.lfQuality, other.m_lf.lfQuality),
        CompareValues(m_lf.lfPitchAndFamily, other.m_lf.lfPitchAndFamily),
    };
    for (int nResult : arrResults)
        if (nResult != 0)
            return nResult;
    return 0;
}

void CExtRichFontDescription::Assign(const CExtRichFontDescription& other)
{
    if (&other == this)
        return;
    m_lf = other.m_lf;
    m_nLineHeight = other.m_nLineHeight;
    m_dLineHeightFactor = other.m_dLineHeightFactor;
}

int CExtRichFontDescription::AssignFromFont(CFont* pFont)
{
    if (pFont != nullptr)
        return AssignFromHandle(static_cast<HFONT>(pFont->GetSafeHandle()));
    // The line height and its factor keep their values; only the logical font is reset.
    std::memset(&m_lf, 0, sizeof m_lf);
    m_lf.lfCharSet = DEFAULT_CHARSET;
    return 0;
}

HFONT CExtRichFontDescription::CreateFontHandle(int nAngle, bool bUnderline) const
{
    LOGFONTA lf;
    return BuildLogFont(lf, nAngle, bUnderline) ? ::CreateFontIndirectA(&lf) : nullptr;
}

bool CExtRichFontDescription::BuildLogFont(LOGFONTA& lf, int nAngle, bool bUnderline) const
{
    if (m_lf.lfFaceName[0] == '\0')
        return false;
    lf = m_lf;
    // An angle of 0 leaves the stored escapement in force instead of setting it to 0.
    if (nAngle != 0)
    {
        // 90 becomes 270 and so 2700 tenths of a degree, 270 becomes 900, and 45 stays 45 and
        // gives 450.
        const int nTurned = nAngle == 90 ? 270 : (nAngle == 270 ? 90 : nAngle);
        lf.lfEscapement = nTurned * 10;
    }
    if (bUnderline)
        lf.lfUnderline = TRUE;
    return true;
}

int CExtRichFontDescription::AssignFromHandle(HFONT hFont)
{
    // Cleared first, so that a failed read leaves an empty face name, which BuildLogFont refuses,
    // and not the previous font.
    std::memset(&m_lf, 0, sizeof m_lf);
    const int nResult = ::GetObjectA(hFont, sizeof m_lf, &m_lf);
    m_lf.lfCharSet = DEFAULT_CHARSET;
    return nResult;
}

int CExtRichFontDescription::AssignDefaultGuiFont()
{
    return AssignFromHandle(StockGuiFont());
}

int CExtRichFontDescription::AssignFromDC(CDC* pDC)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return AssignDefaultGuiFont();
    return AssignFromHandle(GetCurrentFontOfDC(pDC->GetSafeHdc()));
}

HFONT GetCurrentFontOfDC(HDC hDC)
{
    const HFONT hStock = StockGuiFont();
    if (hDC == nullptr)
        return hStock;
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder != nullptr && pHolder->m_bOsWin2000Plus)
    {
        if (PFNGETCURRENTOBJECT pfn = GetCurrentObjectFunction())
        {
            if (HGDIOBJ hFont = pfn(hDC, OBJ_FONT))
                return static_cast<HFONT>(hFont);
        }
    }
    // GDI tells the current font by handing it back when another is selected, so the stock font
    // goes in briefly and the previous one is put back at once.
    const HGDIOBJ hPrevious = ::SelectObject(hDC, hStock);
    if (hPrevious == nullptr || hPrevious == HGDI_ERROR)
        return hStock;
    ::SelectObject(hDC, hPrevious);
    return static_cast<HFONT>(hPrevious);
}

CFont* GetCurrentFontObjectOfDC(CDC* pDC)
{
    return CFont::FromHandle(GetCurrentFontOfDC(pDC != nullptr ? pDC->GetSafeHdc() : nullptr));
}

void CExtRichFontDescription::LimitSize()
{
    // The sign is kept because GDI reads a negative height as character height and a positive one
    // as cell height: -5000 becomes -1000, not 1000.
    const auto limit = [](LONG& nValue) {
        if (nValue > kMaxFontSize)
            nValue = kMaxFontSize;
        else if (nValue < -kMaxFontSize)
            nValue = -kMaxFontSize;
    };
    limit(m_lf.lfHeight);
    limit(m_lf.lfWidth);
}
