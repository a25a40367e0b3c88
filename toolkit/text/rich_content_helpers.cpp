/*
 * Prepares device contexts for rich-content text through scoped guards, and formats and reads the
 * small values that styles and list markers need. A file-local font cache stands behind the
 * guards: RichContentDcStyle takes its font from a lending or from a locked cache entry, while
 * RichContentLentFont puts the device context's current font on the stack of lendings. Selections
 * made by guards are counted against the newest lending of the same device context, which tells
 * later guards and ReadCurrentFont whether the lent font is still current. The cache has no thread
 * synchronisation, and guards and lendings must end in the reverse order of their creation.
 */
#include "toolkit/text/rich_content_helpers.h"

#include "toolkit/text/rich_text_extent_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mbstring.h>

namespace {

// The fonts rich content selected last, by logical font. An entry is locked
// while a guard has its font selected, so that it is never deleted under a
// device context; when every entry is locked a guard makes a font of its own.
class RichFontCache
{
public:
    // One entry of the lending stack. The font and the device context stay the property of whoever
    // lent them; the cache only compares and hands out the handles.
    struct Lent
    {
        LOGFONTA lf; // as AssignFromHandle reads the font
        HFONT hFont;
        HDC hDC;
        TEXTMETRICA tm;
        int nOtherSelections; // fonts selected by guards since it was lent
    };

    RichFontCache() = default;
    RichFontCache(const RichFontCache&) = delete;
    RichFontCache& operator=(const RichFontCache&) = delete;
    // Deletes the cache's own fonts only; lent fonts are not its property. Locks are not looked
    // at, so no guard may still be alive by then.
    ~RichFontCache()
    {
        for (int i = 0; i < m_nCount; ++i)
            ::DeleteObject(m_arrEntries[i].hFont);
    }

    static RichFontCache& Get()
    {
        static RichFontCache s_cache;
        return s_cache;
    }

    // The font of the logical font, locked; nullptr when it cannot be kept.
    HFONT Lock(const LOGFONTA& lf)
    {
        // The clock advances once per call, so a larger nLastUse means a more recent use.
        ++m_nClock;
        Entry* pFree = nullptr;
        for (int i = 0; i < m_nCount; ++i)
        {
            Entry& entry = m_arrEntries[i];
            // The comparison covers every byte of the structure, including those after the end of
            // the face name, so descriptions must be filled the same way to match.
            if (std::memcmp(&entry.lf, &lf, sizeof lf) == 0)
            {
                ++entry.nLocks;
                entry.nLastUse = m_nClock;
                return entry.hFont;
            }
            // While searching for a match, the loop also remembers the unlocked entry that was
            // used longest ago, as the one to replace if there is no match.
            if (entry.nLocks == 0 && (pFree == nullptr || entry.nLastUse < pFree->nLastUse))
                pFree = &entry;
        }
        // An unused slot goes before a replacement, so fonts are only thrown out once all 16 slots
        // are taken.
        if (m_nCount < MAX_FONTS)
            pFree = &m_arrEntries[m_nCount];
        if (pFree == nullptr)
            return nullptr;
        // The new font is created before the old one is deleted, so a failure leaves the cache as
        // it was.
        HFONT hFont = ::CreateFontIndirectA(&lf);
        if (hFont == nullptr)
            return nullptr;
        // With a full cache m_nCount is 16 and this address lies just past the array, which pFree
        // never equals, so the replacement branch runs.
        if (pFree == &m_arrEntries[m_nCount])
            ++m_nCount;
        else
            ::DeleteObject(pFree->hFont);
        pFree->lf = lf;
        pFree->hFont = hFont;
        pFree->nLocks = 1;
        pFree->nLastUse = m_nClock;
        return hFont;
    }
    // Lends a font that the cache does not own under a logical font, ahead
    // of its own; false when there is no room.
    bool Lend(const LOGFONTA& lf, HFONT hFont, HDC hDC, const TEXTMETRICA& tm)
    {
        // A refused lending leaves the stack alone, and the caller must then not call TakeBack, or
        // it would end somebody else's lending.
        if (m_nLent >= MAX_LENT)
            return false;
        m_arrLent[m_nLent].lf = lf;
        m_arrLent[m_nLent].hFont = hFont;
        m_arrLent[m_nLent].hDC = hDC;
        m_arrLent[m_nLent].tm = tm;
        m_arrLent[m_nLent].nOtherSelections = 0;
        ++m_nLent;
        return true;
    }
    // The last font lent with this device context while it is still its
    // current font: no guard has selected a font into it since (guards
    // restore what they select, as every drawing code does), so the device
    // need not be asked. nullptr otherwise.
    const Lent* FindCurrentLent(HDC hDC) const
    {
        // Only the newest lending of the device context is judged. If its font has been replaced
        // the answer is nullptr, even when an older lending names the same device context.
        for (int i = m_nLent; i-- > 0;)
            if (m_arrLent[i].hDC == hDC)
                return m_arrLent[i].nOtherSelections == 0 ? &m_arrLent[i] : nullptr;
        return nullptr;
    }
    // Whether that font is this one.
    bool IsLentFontCurrent(HDC hDC, HFONT hFont) const
    {
        const Lent* pCurrent = FindCurrentLent(hDC);
        return pCurrent != nullptr && pCurrent->hFont == hFont;
    }
    // A guard selected a font into the device context (+1) or restored the
    // one before (-1).
    void NoteSelection(HDC hDC, int nDelta)
    {
        // The +1 and the -1 of one guard must reach the same lending, so a guard must not begin
        // before a lending of its device context and end during it. Without a lending for the
        // device context nothing is counted.
        for (int i = m_nLent; i-- > 0;)
            if (m_arrLent[i].hDC == hDC)
            {
                m_arrLent[i].nOtherSelections += nDelta;
                return;
            }
    }
    // Takes back the last font lent.
    void TakeBack()
    {
        if (m_nLent > 0)
            --m_nLent;
    }
    // The lent font of a logical font, the last lent first; its metrics
    // when it was lent with the same device context (nullptr otherwise).
    HFONT FindLent(const LOGFONTA& lf, HDC hDC, const TEXTMETRICA*& pMetrics) const
    {
        pMetrics = nullptr;
        for (int i = m_nLent; i-- > 0;)
            if (std::memcmp(&m_arrLent[i].lf, &lf, sizeof lf) == 0)
            {
                // Metrics belong to a font on a particular device, so they are passed on only for
                // the same device context; otherwise the caller gets the font alone and must
                // measure it.
                if (m_arrLent[i].hDC == hDC)
                    pMetrics = &m_arrLent[i].tm;
                return m_arrLent[i].hFont;
            }
        return nullptr;
    }
    // False when the font is not one of the cache's.
    bool Unlock(HFONT hFont)
    {
        // Searches by handle because a guard keeps only the HFONT. The entry stays in the cache at
        // zero locks, ready for reuse or replacement.
        for (int i = 0; i < m_nCount; ++i)
            if (m_arrEntries[i].hFont == hFont)
            {
                if (m_arrEntries[i].nLocks > 0)
                    --m_arrEntries[i].nLocks;
                return true;
            }
        return false;
    }

private:
    static const int MAX_FONTS = 16;
    static const int MAX_LENT = 8;
    Lent m_arrLent[MAX_LENT] = {};
    int m_nLent = 0;
    // An entry with nLocks above 0 is in use by that many guards and must not be replaced. Entries
    // from m_nCount onward are unused.
    struct Entry
    {
        LOGFONTA lf;
        HFONT hFont;
        int nLocks;
        unsigned nLastUse;
    };
    Entry m_arrEntries[MAX_FONTS] = {};
    int m_nCount = 0;
    unsigned m_nClock = 0;
};

} // namespace

// Picks the font in three steps: a lent font with the same logical font, then a cached one, then
// one created for this guard alone. When none of them applies the current font stays and only its
// metrics are read. With a null device context nothing happens and m_tm stays zeroed.
RichContentDcStyle::RichContentDcStyle(HDC hDC, const CExtRichStyleDescription& style, int nAngle, bool bUnderline)
    : m_tm(), m_hDC(hDC), m_lf(), m_bLogFont(false), m_hFont(nullptr), m_bOwnFont(false), m_hOldFont(nullptr),
      m_nOldBkMode(0), m_bBkColorSet(false), m_clrOldBk(0), m_bTextColorSet(false), m_clrOldText(0)
{
    if (m_hDC == nullptr)
        return;
    LOGFONTA lf;
    HFONT hLent = nullptr;
    const TEXTMETRICA* pLentMetrics = nullptr;
    if (style.m_font.BuildLogFont(lf, nAngle, bUnderline) &&
        (hLent = RichFontCache::Get().FindLent(lf, m_hDC, pLentMetrics)) != nullptr)
    {
        // The lending's own count is asked first because it answers without a call to the device;
        // GetCurrentObject decides only when that count cannot.
        if (!RichFontCache::Get().IsLentFontCurrent(m_hDC, hLent) && ::GetCurrentObject(m_hDC, OBJ_FONT) != hLent)
            m_hOldFont = ::SelectObject(m_hDC, hLent);
        if (pLentMetrics != nullptr)
            m_tm = *pLentMetrics;
        else
            ::GetTextMetricsA(m_hDC, &m_tm);
        m_bLogFont = true;
    }
    else if (style.m_font.m_lf.lfFaceName[0] != '\0')
    {
        m_hFont = RichFontCache::Get().Lock(lf);
        // Lock gives nullptr when all entries are locked or the font could not be created. The
        // guard then tries once more on its own account, and m_bOwnFont makes the destructor
        // delete the result.
        if (m_hFont == nullptr)
        {
            m_hFont = ::CreateFontIndirectA(&lf);
            m_bOwnFont = true;
        }
        m_bLogFont = m_hFont != nullptr;
    }
    // Selecting a font is dear on some devices: a font already selected
    // stays.
    if (m_hFont != nullptr && ::GetCurrentObject(m_hDC, OBJ_FONT) != m_hFont)
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
    // Only a real change of font is counted. The destructor tests the same condition, which keeps
    // the +1 and -1 in pairs.
    if (m_hOldFont != nullptr && m_hOldFont != HGDI_ERROR)
        RichFontCache::Get().NoteSelection(m_hDC, +1);
    if (hLent == nullptr)
    {
        // Without a font of its own the style leaves the current font
        // selected: a lent one knows its metrics.
        const RichFontCache::Lent* pCurrent =
            m_hFont == nullptr ? RichFontCache::Get().FindCurrentLent(m_hDC) : nullptr;
        if (pCurrent != nullptr)
            m_tm = pCurrent->tm;
        else
            ::GetTextMetricsA(m_hDC, &m_tm);
    }
    if (m_bLogFont)
        m_lf = lf;
    const COLORREF clrNone = static_cast<COLORREF>(-1), clrTransparent = static_cast<COLORREF>(-2);
    if (style.m_nBackgroundColorKind == 1 && style.m_clrBackground != clrNone &&
        style.m_clrBackground != clrTransparent)
    {
        // A flag records that the colour was changed, because the old colour cannot tell: 0 is
        // black, a valid colour to restore.
        m_clrOldBk = ::SetBkColor(m_hDC, style.m_clrBackground);
        m_bBkColorSet = true;
        m_nOldBkMode = ::SetBkMode(m_hDC, OPAQUE);
    }
    else
    {
        m_nOldBkMode = ::SetBkMode(m_hDC, TRANSPARENT);
    }
    if (style.m_clrText != clrNone)
    {
        m_clrOldText = ::SetTextColor(m_hDC, style.m_clrText);
        m_bTextColorSet = true;
    }
}

RichContentDcStyle::~RichContentDcStyle()
{
    if (m_hDC == nullptr)
        return;
    if (m_nOldBkMode != 0)
        ::SetBkMode(m_hDC, m_nOldBkMode);
    if (m_bTextColorSet)
        ::SetTextColor(m_hDC, m_clrOldText);
    if (m_bBkColorSet)
        ::SetBkColor(m_hDC, m_clrOldBk);
    // The old font must go back before the guard gives up its own: an unlocked cache entry may be
    // deleted by the next Lock, and a font must not be deleted while it is selected.
    if (m_hOldFont != nullptr && m_hOldFont != HGDI_ERROR)
    {
        ::SelectObject(m_hDC, m_hOldFont);
        RichFontCache::Get().NoteSelection(m_hDC, -1);
    }
    if (m_hFont != nullptr && (m_bOwnFont || !RichFontCache::Get().Unlock(m_hFont)))
        ::DeleteObject(m_hFont);
}

// If the font cannot be described or measured, the constructor returns early with m_bLent false;
// drawing then goes on without a lending.
RichContentLentFont::RichContentLentFont(HDC hDC) : m_tm(), m_bLent(false)
{
    const HFONT hFont = GetCurrentFontOfDC(hDC);
    m_font.AssignFromHandle(hFont);
    LOGFONTA lf;
    if (hDC == nullptr || !m_font.BuildLogFont(lf, 0, false))
        return;
    // Where run extents are kept by logical font, so are the metrics.
    RichTextExtentCache& cache = RichTextExtentCache::Get();
    // The key is asked for only on devices the extent cache accepts; -1 leads straight to
    // GetTextMetricsA below.
    const int nFontKey = RichTextExtentCache::IsCacheableDevice(hDC) ? cache.FontKey(lf) : -1;
    if (nFontKey < 0 || !cache.FindMetrics(nFontKey, m_tm))
    {
        if (!::GetTextMetricsA(hDC, &m_tm))
            return;
        cache.StoreMetrics(nFontKey, m_tm);
    }
    m_bLent = RichFontCache::Get().Lend(lf, hFont, hDC, m_tm);
}

RichContentLentFont::~RichContentLentFont()
{
    // A lending that was refused must not take one back, since TakeBack always removes the newest,
    // which would belong to an outer object.
    if (m_bLent)
        RichFontCache::Get().TakeBack();
}

void ReadCurrentFont(HDC hDC, CExtRichFontDescription& font)
{
    if (const RichFontCache::Lent* pCurrent = RichFontCache::Get().FindCurrentLent(hDC))
        font.m_lf = pCurrent->lf;
    else
        font.AssignFromHandle(GetCurrentFontOfDC(hDC));
}

// ---------------------------------------------------------------------------

namespace {

int PercentOf(int nExtent, int nPercent)
{
    // The product is formed in 64 bits so that large extents do not overflow, and the division
    // drops the fraction: 33 per cent of 150 is 49.5 and gives 49.
    return static_cast<int>(static_cast<long long>(nExtent) * nPercent / 100);
}

} // namespace

RichContentRelativeOffset::RichContentRelativeOffset(HDC hDC, CExtRichContentItem* pItem,
                                                     const CExtRichStyleDescription& style)
    : m_ptOffset(), m_hDC(hDC)
{
    if (m_hDC == nullptr || pItem == nullptr || !pItem->IsElement() || style.m_nPosition != 2)
        return;
    // The pixel offsets are set first and each axis is then replaced by its percentage where there
    // is one. With a parent 200 wide, a left offset of 7 pixels and 10 per cent gives 20, not 27.
    m_ptOffset.x = style.m_rcOffset.left != RICH_STYLE_NOT_SET ? style.m_rcOffset.left : 0;
    m_ptOffset.y = style.m_rcOffset.top != RICH_STYLE_NOT_SET ? style.m_rcOffset.top : 0;
    const CExtRichContentItem* pParent = pItem->m_pParent;
    if (pParent != nullptr && pParent->IsElement())
    {
        // A percentage offset is a part of the parent's extent.
        const RECT& rcParent = pParent->m_rcItem;
        if (style.m_rcOffsetPercent.left != RICH_STYLE_NOT_SET)
            m_ptOffset.x = PercentOf(rcParent.right - rcParent.left, style.m_rcOffsetPercent.left);
        if (style.m_rcOffsetPercent.top != RICH_STYLE_NOT_SET)
            m_ptOffset.y = PercentOf(rcParent.bottom - rcParent.top, style.m_rcOffsetPercent.top);
    }
    if (m_ptOffset.x != 0 || m_ptOffset.y != 0)
        ::OffsetViewportOrgEx(m_hDC, m_ptOffset.x, m_ptOffset.y, nullptr);
}

RichContentRelativeOffset::~RichContentRelativeOffset()
{
    // Moves the origin back by the same amount instead of restoring a saved one, so m_ptOffset
    // must not be altered while the guard lives.
    if (m_hDC != nullptr && (m_ptOffset.x != 0 || m_ptOffset.y != 0))
        ::OffsetViewportOrgEx(m_hDC, -m_ptOffset.x, -m_ptOffset.y, nullptr);
}

// ---------------------------------------------------------------------------

namespace {

CString FormatDecimal(int nNumber, bool bFallback)
{
    CString str;
    if (bFallback)
        str.Format("%d", nNumber);
    return str;
}

// Counts in base 26 without a zero digit, filling the buffer from the end; taking 1 off before
// each digit makes 26 a "Z". For 28, n becomes 27, giving "B" and 27 / 26 = 1; that becomes 0 and
// gives "A", so the text is "AB". The largest int needs 7 letters, well within the buffer.
CString FormatAlpha(int nNumber)
{
    char arrDigits[16];
    int nPos = sizeof arrDigits;
    arrDigits[--nPos] = '\0';
    for (unsigned int n = static_cast<unsigned int>(nNumber); n > 0 && nPos > 0; n /= 26)
    {
        --n;
        arrDigits[--nPos] = static_cast<char>('A' + n % 26);
    }
    return CString(arrDigits + nPos);
}

// The number must lie between 0 and 4999, as the thousands table has five entries and is indexed
// unchecked; FormatListNumber lets only 1 to 4000 through. 1994 is put together as "M", "CM",
// "XC", "IV".
CString FormatRoman(int nNumber)
{
    static const char* const s_arrThousands[] = {"", "M", "MM", "MMM", "MMMM"};
    static const char* const s_arrHundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char* const s_arrTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const s_arrUnits[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    CString str(s_arrThousands[nNumber / 1000]);
    str += s_arrHundreds[nNumber / 100 % 10];
    str += s_arrTens[nNumber / 10 % 10];
    str += s_arrUnits[nNumber % 10];
    return str;
}

} // namespace

CString FormatListNumber(int nListStyleType, int nNumber, bool bFallback)
{
    CString str;
    switch (nListStyleType)
    {
    case -1: // none
    case 0:  // none
    case 1:  // circle
    case 2:  // disc
    case 3:  // square
        return str;
    case 4: // decimal
        str.Format("%d", nNumber);
        return str;
    case 5: // decimal-leading-zero
        // Pads to two characters with the sign included: 7 gives "07", 12 stays "12" and -5 stays
        // "-5".
        str.Format("%02d", nNumber);
        return str;
    case 6: // lower-alpha
    case 7: // upper-alpha
    case 8: // lower-latin
    case 9: // upper-latin
        if (nNumber < 1)
            return FormatDecimal(nNumber, bFallback);
        str = FormatAlpha(nNumber);
        if (nListStyleType == 6 || nListStyleType == 8)
            str.MakeLower();
        return str;
    case 10: // lower-roman
    case 11: // upper-roman
        if (nNumber < 1 || nNumber > 4000)
            return FormatDecimal(nNumber, bFallback);
        str = FormatRoman(nNumber);
        if (nListStyleType == 10)
            str.MakeLower();
        return str;
    default:
        return FormatDecimal(nNumber, bFallback);
    }
}

void FillSolidRectKeepBackground(HDC hDC, const RECT& rc, COLORREF clr)
{
    if (hDC == nullptr)
        return;
    const int nOldMode = ::SetBkMode(hDC, OPAQUE);
    // ExtTextOutA with ETO_OPAQUE and no characters fills the rectangle with the background
    // colour, so no brush has to be created.
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

bool IsSystemFontKeyword(LPCTSTR pszValue)
{
    if (pszValue == nullptr || pszValue[0] == '\0')
        return false;
    static const char* const s_arrKeywords[] = {"caption",     "icon",          "menu",
                                                "message-box", "small-caption", "status-bar"};
    for (const char* pszKeyword : s_arrKeywords)
        if (::_stricmp(pszValue, pszKeyword) == 0)
            return true;
    return false;
}

bool IsInheritKeyword(LPCTSTR pszValue)
{
    return pszValue == nullptr || pszValue[0] == '\0' || ::_stricmp(pszValue, "inherit") == 0;
}

bool IsCharInSet(char ch, LPCTSTR pszSet)
{
    // Byte 0 is ruled out first because strchr would find the set's own terminator and answer
    // true.
    return pszSet != nullptr && ch != '\0' && std::strchr(pszSet, ch) != nullptr;
}

void RotateBoxSides(int nAngle, RECT& rcBox)
{
    const RECT rc = rcBox;
    switch (nAngle)
    {
    case 90:
        // The sides (1, 2, 3, 4) become (4, 1, 2, 3) here, (3, 4, 1, 2) at 180 and (2, 3, 4, 1) at
        // 270, so 270 undoes 90.
        rcBox = {rc.bottom, rc.left, rc.top, rc.right};
        break;
    case 180:
        rcBox = {rc.right, rc.bottom, rc.left, rc.top};
        break;
    case 270:
        rcBox = {rc.top, rc.right, rc.bottom, rc.left};
        break;
    default:
        break;
    }
}

bool StringLess(LPCTSTR pszA, LPCTSTR pszB)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(pszA != nullptr ? pszA : "");
    const unsigned char* b = reinterpret_cast<const unsigned char*>(pszB != nullptr ? pszB : "");
    // Equal strings answer false in both directions, as a strict ordering for sorting requires.
    return ::_mbscmp(a, b) < 0;
}

bool PreservesLineBreaks(const CExtRichStyleDescription& style)
{
    return style.m_nWhiteSpace == 2 || style.m_nWhiteSpace == 3 || style.m_nWhiteSpace == 4;
}

int RichReadInteger(LPCTSTR psz)
{
    if (psz == nullptr)
        return 0;
    while (*psz == ' ' || *psz == '\t' || *psz == '\r' || *psz == '\n')
        ++psz;
    bool bNegative = false;
    if (*psz == '-' || *psz == '+')
        bNegative = *psz++ == '-';
    long long nValue = 0;
    while (*psz >= '0' && *psz <= '9')
    {
        nValue = nValue * 10 + (*psz++ - '0');
        // The value sticks at 2147483648, one above the largest int, so that long digit strings
        // cannot overflow and "-2147483648" still reaches the smallest int. Without a minus sign
        // the limit at the end brings it down to 2147483647.
        if (nValue > 0x7FFFFFFFLL)
            nValue = 0x80000000LL;
    }
    if (bNegative)
        nValue = -nValue;
    return static_cast<int>(std::max<long long>(std::min<long long>(nValue, 0x7FFFFFFFLL), -0x7FFFFFFFLL - 1));
}

int RichWholePercent(double dFactor)
{
    const double dPercent = dFactor * 100.0;
    // The nudge goes away from zero, by far less than a per cent: 0.29 * 100 comes out as
    // 28.999999999999996 in double precision, would be cut to 28 and now gives 29. A real fraction
    // such as 28.5 still gives 28.
    const double dNudged = dPercent + (dPercent < 0.0 ? -1e-7 : 1e-7);
    // A value that is not a number fails both range tests below, and converting it to int is
    // undefined, so it is caught first.
    if (std::isnan(dNudged))
        return 0;
    if (dNudged >= 2147483647.0)
        return 2147483647;
    if (dNudged <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(dNudged);
}
