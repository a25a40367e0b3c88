/*
 * Keeps measured text in a fixed table of font slots, each owning a table of runs in which the
 * hash of a text picks the one slot it may occupy. A caller tests the device context, takes a key
 * from FontKey, looks a run up and stores what it had to measure under the same key. The key is a
 * slot index, so it must be used before further FontKey calls can give that slot to another font.
 */
#include "toolkit/text/rich_text_extent_cache.h"

#include <cstring>

RichTextExtentCache& RichTextExtentCache::Get()
{
    static RichTextExtentCache s_cache;
    return s_cache;
}

bool RichTextExtentCache::IsCacheableDevice(HDC hDC)
{
    return hDC != nullptr && ::GetDeviceCaps(hDC, TECHNOLOGY) == DT_RASDISPLAY && ::GetMapMode(hDC) == MM_TEXT &&
           ::GetGraphicsMode(hDC) == GM_COMPATIBLE && ::GetTextCharacterExtra(hDC) == 0;
}

unsigned RichTextExtentCache::Hash(const char* pszText, int nLength)
{
    unsigned nHash = 2166136261u;
    // FNV-1a; the product wraps as unsigned arithmetic, and the cast keeps characters from 0x80 up
    // from being sign-extended into the high bits.
    for (int i = 0; i < nLength; ++i)
        nHash = (nHash ^ static_cast<unsigned char>(pszText[i])) * 16777619u;
    return nHash;
}

int RichTextExtentCache::FontKey(const LOGFONTA& lf)
{
    ++m_nClock;
    // Repeated requests for one font skip the search. Every byte of the structure counts, so equal
    // face names with different bytes after the terminator are two fonts.
    if (m_nLastKey >= 0 && m_arrFonts[m_nLastKey].bInUse &&
        std::memcmp(&m_arrFonts[m_nLastKey].lf, &lf, sizeof lf) == 0)
    {
        m_arrFonts[m_nLastKey].nLastUse = m_nClock;
        return m_nLastKey;
    }
    int nVictim = 0;
    for (int i = 0; i < MAX_FONTS; ++i)
    {
        Font& font = m_arrFonts[i];
        if (font.bInUse && std::memcmp(&font.lf, &lf, sizeof lf) == 0)
        {
            font.nLastUse = m_nClock;
            return m_nLastKey = i;
        }
        const Font& victim = m_arrFonts[nVictim];
        // A free slot beats a used one, and among used slots the smallest clock value, the least
        // recently used, wins.
        if (victim.bInUse && (!font.bInUse || font.nLastUse < victim.nLastUse))
            nVictim = i;
    }
    Font& font = m_arrFonts[nVictim];
    if (font.pRuns == nullptr)
        font.pRuns.reset(new Run[RUN_SLOTS]);
    // Length 0 marks an empty slot, so clearing drops the runs of the font that held this slot
    // before.
    std::memset(font.pRuns.get(), 0, sizeof(Run) * RUN_SLOTS);
    font.lf = lf;
    font.bInUse = true;
    font.bMetrics = false;
    font.nLastUse = m_nClock;
    return m_nLastKey = nVictim;
}

const RichTextExtentCache::Run* RichTextExtentCache::FindRun(int nFontKey, const char* pszText, int nLength) const
{
    if (nFontKey < 0 || nFontKey >= MAX_FONTS || nLength <= 0 || nLength > MAX_TEXT)
        return nullptr;
    const Font& font = m_arrFonts[nFontKey];
    if (!font.bInUse)
        return nullptr;
    const unsigned nHash = Hash(pszText, nLength);
    // The mask keeps the low 9 bits, which works only while RUN_SLOTS is a power of two.
    const Run& run = font.pRuns[nHash & (RUN_SLOTS - 1)];
    if (run.nLength != nLength || run.nHash != nHash ||
        std::memcmp(run.szText, pszText, static_cast<size_t>(nLength)) != 0)
        return nullptr;
    return &run;
}

RichTextExtentCache::Run* RichTextExtentCache::StoreRun(int nFontKey, const char* pszText, int nLength,
                                                        const SIZE& size)
{
    if (nFontKey < 0 || nFontKey >= MAX_FONTS || nLength <= 0 || nLength > MAX_TEXT)
        return nullptr;
    Font& font = m_arrFonts[nFontKey];
    if (!font.bInUse)
        return nullptr;
    const unsigned nHash = Hash(pszText, nLength);
    Run& run = font.pRuns[nHash & (RUN_SLOTS - 1)];
    run.nHash = nHash;
    run.nLength = static_cast<unsigned char>(nLength);
    // The slot may still hold the partial extents of another run; StorePartials sets the flag
    // again after copying its own.
    run.bPartials = false;
    std::memcpy(run.szText, pszText, static_cast<size_t>(nLength));
    run.cx = size.cx;
    run.cy = size.cy;
    return &run;
}

bool RichTextExtentCache::Find(int nFontKey, const char* pszText, int nLength, SIZE& size) const
{
    const Run* pRun = FindRun(nFontKey, pszText, nLength);
    if (pRun == nullptr)
        return false;
    size.cx = pRun->cx;
    size.cy = pRun->cy;
    return true;
}

void RichTextExtentCache::Store(int nFontKey, const char* pszText, int nLength, const SIZE& size)
{
    StoreRun(nFontKey, pszText, nLength, size);
}

// The pointer leads into the run's slot, so a later store or FontKey call may overwrite what it
// shows.
const INT* RichTextExtentCache::FindPartials(int nFontKey, const char* pszText, int nLength) const
{
    const Run* pRun = FindRun(nFontKey, pszText, nLength);
    return pRun != nullptr && pRun->bPartials ? pRun->arrPartials : nullptr;
}

void RichTextExtentCache::StorePartials(int nFontKey, const char* pszText, int nLength, const SIZE& size,
                                        const INT* pPartials)
{
    Run* pRun = StoreRun(nFontKey, pszText, nLength, size);
    if (pRun == nullptr)
        return;
    // StoreRun has refused lengths above MAX_TEXT, so the copy fits the array.
    std::memcpy(pRun->arrPartials, pPartials, sizeof(INT) * static_cast<size_t>(nLength));
    pRun->bPartials = true;
}

bool RichTextExtentCache::FindMetrics(int nFontKey, TEXTMETRICA& tm) const
{
    if (nFontKey < 0 || nFontKey >= MAX_FONTS || !m_arrFonts[nFontKey].bInUse || !m_arrFonts[nFontKey].bMetrics)
        return false;
    tm = m_arrFonts[nFontKey].tm;
    return true;
}

void RichTextExtentCache::StoreMetrics(int nFontKey, const TEXTMETRICA& tm)
{
    if (nFontKey < 0 || nFontKey >= MAX_FONTS || !m_arrFonts[nFontKey].bInUse)
        return;
    m_arrFonts[nFontKey].tm = tm;
    m_arrFonts[nFontKey].bMetrics = true;
}

void RichTextExtentCache::Reset()
{
    // The run tables stay allocated; FontKey clears one when it gives out its slot again. Until
    // then old keys find nothing.
    for (Font& font : m_arrFonts)
        font.bInUse = false;
    m_nLastKey = -1;
}
