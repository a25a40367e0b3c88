// Extents of short text runs already measured, and text metrics, by logical
// font, so that rich content laid out again (the same captions painted over
// and over, a document laid out at a new width) does not ask the device for
// them again.
// Only runs measured on a display device in MM_TEXT, without a world
// transform or character extra, are kept: there a logical font and a text
// always give the same extent. User-interface thread only, like the font
// cache of the style guards.
#pragma once

#include "framework/framework.h"

#include <memory>

class RichTextExtentCache
{
public:
    static RichTextExtentCache& Get();

    // Whether extents measured on this device context can be kept (see
    // above). Costs four device queries.
    static bool IsCacheableDevice(HDC hDC);

    // The key of a logical font, made when new (the least recently used
    // font and its runs make room).
    int FontKey(const LOGFONTA& lf);
    // The extent kept for a run in a font; false when none is kept.
    bool Find(int nFontKey, const char* pszText, int nLength, SIZE& size) const;
    // Keeps the extent of a run; runs longer than MAX_TEXT are not kept.
    void Store(int nFontKey, const char* pszText, int nLength, const SIZE& size);
    // The partial extents kept for a run (the extent of its first 1, 2, ...
    // characters, as GetTextExtentExPointA gives them); nullptr when none.
    const INT* FindPartials(int nFontKey, const char* pszText, int nLength) const;
    // Keeps the extent and the partial extents of a run (nLength of them).
    void StorePartials(int nFontKey, const char* pszText, int nLength, const SIZE& size, const INT* pPartials);
    // The text metrics kept for a font; false when none are kept.
    bool FindMetrics(int nFontKey, TEXTMETRICA& tm) const;
    void StoreMetrics(int nFontKey, const TEXTMETRICA& tm);
    // Forgets everything (the system's fonts or their rendering changed).
    void Reset();

    static const int MAX_TEXT = 23;

private:
    RichTextExtentCache() = default;
    RichTextExtentCache(const RichTextExtentCache&) = delete;
    RichTextExtentCache& operator=(const RichTextExtentCache&) = delete;

    static const int MAX_FONTS = 8;
    static const int RUN_SLOTS = 512; // a power of two
    struct Run
    {
        unsigned nHash;
        unsigned char nLength; // 0: empty slot
        bool bPartials;        // arrPartials holds nLength extents
        char szText[MAX_TEXT];
        LONG cx, cy;
        INT arrPartials[MAX_TEXT];
    };
    const Run* FindRun(int nFontKey, const char* pszText, int nLength) const;
    Run* StoreRun(int nFontKey, const char* pszText, int nLength, const SIZE& size);
    struct Font
    {
        LOGFONTA lf;
        unsigned nLastUse;
        bool bInUse;
        bool bMetrics; // tm is kept
        TEXTMETRICA tm;
        std::unique_ptr<Run[]> pRuns;
    };
    static unsigned Hash(const char* pszText, int nLength);

    Font m_arrFonts[MAX_FONTS] = {};
    unsigned m_nClock = 0;
    int m_nLastKey = -1;
};
