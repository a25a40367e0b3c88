#include "toolkit/text/draw_text.h"

#include "toolkit/text/rich_text_extent_cache.h"

#include "toolkit/text/bidi.h"
#include "toolkit/text/rich_content_helpers.h"
#include "toolkit/text/rich_content_layout.h"
#include "toolkit/text/rich_style_description.h"
#include "toolkit/text/rich_style_rule.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <mbctype.h>
#include <mbstring.h>

bool g_bUseNativeDrawText = false;
bool g_bDirectPlainLines = true;

void ExtResetTextExtentCache()
{
    RichTextExtentCache::Get().Reset();
}
PFNEXTDETECTTEXTFORMATKIND g_pfnDetectTextFormatKind = DetectTextFormatKind;
PFNEXTROUNDTEXTANGLE g_pfnRoundTextAngle = RoundAngleToQuadrant;

namespace {

int StringLength(const char* pszText)
{
    return pszText != nullptr ? static_cast<int>(std::strlen(pszText)) : 0;
}

int RoundTextAngle(int nAngle)
{
    return g_pfnRoundTextAngle != nullptr ? g_pfnRoundTextAngle(nAngle) : RoundAngleToQuadrant(nAngle);
}

const UINT ELLIPSIS_FLAGS = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
// The room an end ellipsis may need beyond the text the caller passed, with
// the terminating zero: the platform's documented promise for DT_MODIFYSTRING.
const int MODIFY_STRING_EXTRA = 4;

typedef CExtRichContentItem Item;

// ---- the off-screen surface ---------------------------------------------------------------------

// A 32-bit surface over the visible part of a rectangle of a target device
// context: the target's pixels are copied in, its text state (background
// mode and colour, text colour, font) is taken over, and the pixels are
// copied back when the surface ends, so that text drawn into it is clipped
// to the rectangle and reaches the screen in one piece. The surface of the
// last call is kept for the next one (user-interface thread only), so that
// drawing allocates nothing while that surface is large enough. GetDC answers
// nullptr when the target cannot be mirrored (another mapping mode, a world
// transform, a mirrored layout, nothing of the rectangle visible, or no
// memory): the caller then draws into the target under a clip rectangle.
class OffscreenTextSurface
{
public:
    OffscreenTextSurface(HDC hTarget, const RECT& rcArea) : m_hTarget(hTarget), m_rc(), m_pSurface(nullptr)
    {
        if (::GetMapMode(hTarget) != MM_TEXT || (::GetLayout(hTarget) & LAYOUT_RTL) != 0)
            return;
        if (::GetGraphicsMode(hTarget) == GM_ADVANCED)
        {
            XFORM xf = {};
            if (!::GetWorldTransform(hTarget, &xf) || xf.eM11 != 1.0f || xf.eM12 != 0.0f || xf.eM21 != 0.0f ||
                xf.eM22 != 1.0f || xf.eDx != 0.0f || xf.eDy != 0.0f)
                return;
        }
        RECT rcClip;
        if (::GetClipBox(hTarget, &rcClip) == ERROR || !::IntersectRect(&m_rc, &rcArea, &rcClip))
            return;
        const int cx = m_rc.right - m_rc.left, cy = m_rc.bottom - m_rc.top;
        Surface& cached = CachedSurface();
        if (!cached.bInUse && cached.Ensure(cx, cy))
        {
            m_pSurface = &cached;
        }
        else
        {
            m_own.bInUse = false;
            if (!m_own.Ensure(cx, cy))
                return;
            m_pSurface = &m_own;
        }
        const HDC hDC = m_pSurface->hDC;
        ::SelectClipRgn(hDC, nullptr);
        ::SetWindowOrgEx(hDC, 0, 0, nullptr);
        ::SetViewportOrgEx(hDC, -m_rc.left, -m_rc.top, nullptr);
        if (!::BitBlt(hDC, m_rc.left, m_rc.top, cx, cy, hTarget, m_rc.left, m_rc.top, SRCCOPY))
        {
            m_pSurface = nullptr;
            return;
        }
        m_pSurface->bInUse = true;
        m_nOldBkMode = ::SetBkMode(hDC, ::GetBkMode(hTarget));
        m_clrOldBk = ::SetBkColor(hDC, ::GetBkColor(hTarget));
        m_clrOldText = ::SetTextColor(hDC, ::GetTextColor(hTarget));
        m_nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        m_hOldFont = ::SelectObject(hDC, ::GetCurrentObject(hTarget, OBJ_FONT));
    }
    ~OffscreenTextSurface()
    {
        if (m_pSurface == nullptr)
            return;
        const HDC hDC = m_pSurface->hDC;
        ::BitBlt(m_hTarget, m_rc.left, m_rc.top, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top, hDC, m_rc.left,
                 m_rc.top, SRCCOPY);
        ::SelectObject(hDC, m_hOldFont);
        ::SetTextAlign(hDC, m_nOldAlign);
        ::SetTextColor(hDC, m_clrOldText);
        ::SetBkColor(hDC, m_clrOldBk);
        ::SetBkMode(hDC, m_nOldBkMode);
        ::SetViewportOrgEx(hDC, 0, 0, nullptr);
        m_pSurface->bInUse = false;
    }
    OffscreenTextSurface(const OffscreenTextSurface&) = delete;
    OffscreenTextSurface& operator=(const OffscreenTextSurface&) = delete;

    HDC GetDC() const { return m_pSurface != nullptr ? m_pSurface->hDC : nullptr; }

private:
    struct Surface
    {
        HDC hDC = nullptr;
        HBITMAP hBitmap = nullptr;
        HGDIOBJ hOldBitmap = nullptr;
        int cx = 0;
        int cy = 0;
        bool bInUse = false;

        Surface() = default;
        Surface(const Surface&) = delete;
        Surface& operator=(const Surface&) = delete;
        ~Surface() { Free(); }
        void Free()
        {
            if (hDC != nullptr)
            {
                ::SelectObject(hDC, hOldBitmap);
                ::DeleteDC(hDC);
            }
            if (hBitmap != nullptr)
                ::DeleteObject(hBitmap);
            hDC = nullptr;
            hBitmap = nullptr;
            cx = cy = 0;
        }
        // At least cx x cy pixels; a surface that grows keeps the larger of
        // its old and the new extents.
        bool Ensure(int cxNeeded, int cyNeeded)
        {
            if (hDC != nullptr && cx >= cxNeeded && cy >= cyNeeded)
                return true;
            const int cxNew = std::max(cx, cxNeeded), cyNew = std::max(cy, cyNeeded);
            Free();
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
            bmi.bmiHeader.biWidth = cxNew;
            bmi.bmiHeader.biHeight = -cyNew;
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            void* pBits = nullptr;
            hDC = ::CreateCompatibleDC(nullptr);
            hBitmap = hDC != nullptr ? ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
            if (hBitmap == nullptr)
            {
                Free();
                return false;
            }
            hOldBitmap = ::SelectObject(hDC, hBitmap);
            cx = cxNew;
            cy = cyNew;
            return true;
        }
    };
    static Surface& CachedSurface()
    {
        static Surface s_surface;
        return s_surface;
    }

    HDC m_hTarget;
    RECT m_rc;
    Surface* m_pSurface;
    Surface m_own;
    int m_nOldBkMode = 0;
    COLORREF m_clrOldBk = 0;
    COLORREF m_clrOldText = 0;
    UINT m_nOldAlign = 0;
    HGDIOBJ m_hOldFont = nullptr;
};

// Keeps a device context's clip region and selects it again when it ends.
// The region object is kept for the next call (user-interface thread only),
// so that a clipped call creates none.
class SavedClipRegion
{
public:
    explicit SavedClipRegion(HDC hDC) : m_hDC(hDC), m_hRegion(nullptr), m_bKept(false)
    {
        KeptRegion& kept = Kept();
        if (!kept.bInUse)
        {
            if (kept.hRegion == nullptr)
                kept.hRegion = ::CreateRectRgn(0, 0, 0, 0);
            m_hRegion = kept.hRegion;
            m_bKept = kept.bInUse = m_hRegion != nullptr;
        }
        if (m_hRegion == nullptr)
            m_hRegion = ::CreateRectRgn(0, 0, 0, 0);
        m_nSaved = m_hRegion != nullptr ? ::GetClipRgn(hDC, m_hRegion) : -1;
    }
    ~SavedClipRegion()
    {
        ::SelectClipRgn(m_hDC, m_nSaved == 1 ? m_hRegion : nullptr);
        if (m_bKept)
            Kept().bInUse = false;
        else if (m_hRegion != nullptr)
            ::DeleteObject(m_hRegion);
    }
    SavedClipRegion(const SavedClipRegion&) = delete;
    SavedClipRegion& operator=(const SavedClipRegion&) = delete;

private:
    struct KeptRegion
    {
        HRGN hRegion = nullptr;
        bool bInUse = false;
        KeptRegion() = default;
        KeptRegion(const KeptRegion&) = delete;
        KeptRegion& operator=(const KeptRegion&) = delete;
        ~KeptRegion()
        {
            if (hRegion != nullptr)
                ::DeleteObject(hRegion);
        }
    };
    static KeptRegion& Kept()
    {
        static KeptRegion s_kept;
        return s_kept;
    }

    HDC m_hDC;
    HRGN m_hRegion;
    bool m_bKept;
    int m_nSaved;
};

// Draws clipped to R: a window's device context through an off-screen
// surface over R, so that the text reaches the screen in one piece; a memory
// device context (already off-screen, and maybe of fewer colours than the
// surface) or one that cannot be mirrored directly under a clip rectangle.
// fnDraw is called with the device context to draw into, DT_NOCLIP being
// added by the caller.
template <typename DrawFunction>
int DrawOffscreen(HDC hDC, const RECT& rcWork, DrawFunction fnDraw)
{
    if (::GetObjectType(hDC) != OBJ_MEMDC)
    {
        OffscreenTextSurface surface(hDC, rcWork);
        if (surface.GetDC() != nullptr)
            return fnDraw(surface.GetDC());
    }
    SavedClipRegion saved(hDC);
    ::IntersectClipRect(hDC, rcWork.left, rcWork.top, rcWork.right, rcWork.bottom);
    return fnDraw(hDC);
}

// ---- geometry along the reading direction -----------------------------------------------------

// A rectangle seen along the reading direction of a rotation: s runs along
// a line from its start to its end, t across the lines toward the later
// ones. At 90 degrees lines read downward and follow each other leftward, at
// 180 leftward and upward, at 270 upward and rightward.
struct ReadingBox
{
    long s0, s1, t0, t1;
};

ReadingBox ToReading(const RECT& rc, int nAngle)
{
    switch (nAngle)
    {
    case 90:
        return {rc.top, rc.bottom, -rc.right, -rc.left};
    case 180:
        return {-rc.right, -rc.left, -rc.bottom, -rc.top};
    case 270:
        return {-rc.bottom, -rc.top, rc.left, rc.right};
    default:
        return {rc.left, rc.right, rc.top, rc.bottom};
    }
}

// The device offset of a move by ds along and dt across the lines.
SIZE FromReadingOffset(long ds, long dt, int nAngle)
{
    switch (nAngle)
    {
    case 90:
        return {-dt, ds};
    case 180:
        return {-ds, -dt};
    case 270:
        return {dt, -ds};
    default:
        return {ds, dt};
    }
}

// Moves the laid-out document so that its root's rectangle sits in R as the
// format asks: across the lines when bVertical (DT_VCENTER, DT_BOTTOM or
// the start), along them when bHorizontal (DT_CENTER, DT_RIGHT or the
// start); never back past where layout put it on the reading start side.
void AlignDocument(Item* pRoot, const RECT& rcWork, UINT nFormat, int nAngle, bool bVertical, bool bHorizontal)
{
    const ReadingBox r = ToReading(rcWork, nAngle), c = ToReading(pRoot->m_rcItem, nAngle);
    long dt = 0, ds = 0;
    if (bVertical)
    {
        if ((nFormat & DT_VCENTER) != 0)
            dt = r.t0 - c.t0 + ((r.t1 - r.t0) - (c.t1 - c.t0)) / 2;
        else if ((nFormat & DT_BOTTOM) != 0)
            dt = r.t1 - c.t1;
        else
            dt = r.t0 - c.t0;
    }
    if (bHorizontal)
    {
        if ((nFormat & DT_CENTER) != 0)
            ds = r.s0 - c.s0 + ((r.s1 - r.s0) - (c.s1 - c.s0)) / 2;
        else if ((nFormat & DT_RIGHT) != 0)
            ds = r.s1 - c.s1;
        else
            ds = r.s0 - c.s0;
    }
    ds = std::max(0L, ds);
    dt = std::max(0L, dt);
    if (ds != 0 || dt != 0)
        pRoot->OffsetBy(FromReadingOffset(ds, dt, nAngle));
}

// ---- the document of one call -------------------------------------------------------------------

bool IsLineBreak(Item* pItem)
{
    return pItem->m_nKind == Item::ITEM_ELEMENT && pItem->m_strText == "br" && pItem->GetEffectiveDisplay() == 1;
}

void FillCallFields(CExtRichContentLayout& layout, UINT nFormat, DWORD dwExtendedFlags, HWND hWndTheme,
                    const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId, int nThemeStateId,
                    const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    layout.m_nCallOptions |= CExtRichContentLayout::CALL_SINGLE_DRAWING;
    layout.m_nDtFormat = nFormat;
    layout.m_dwExtendedFlags = dwExtendedFlags;
    layout.hWndTheme = hWndTheme;
    layout.pszThemeClassList =
        pszThemeClassList != nullptr && pszThemeClassList[0] != L'\0' ? pszThemeClassList : nullptr;
    layout.dwThemeOpenFlags = dwThemeOpenFlags;
    layout.nThemePartId = nThemePartId;
    layout.nThemeStateId = nThemeStateId;
    layout.pThemeTextOptions = pThemeTextOptions;
    layout.pOptions = pOptions;
}

// R: the caller's rectangle with an empty width or height made 32767, or the
// clip box without one.
RECT WorkingRect(HDC hDC, const RECT* pRect)
{
    RECT rc = {0, 0, 0, 0};
    if (pRect == nullptr)
    {
        ::GetClipBox(hDC, &rc);
        return rc;
    }
    rc = *pRect;
    if (rc.right - rc.left <= 0)
        rc.right = rc.left + 32767;
    if (rc.bottom - rc.top <= 0)
        rc.bottom = rc.top + 32767;
    return rc;
}

// The style every call starts from: the defaults with the device context's
// font.
class CallStyle
{
public:
    explicit CallStyle(const CExtRichFontDescription& font) { m_style.m_font.Assign(font); }
    CExtRichStyleDescription m_style;
};

// The union of the rectangles of the first block's displayed content. A
// hard line break, and blanks collapsed at the start of a line, count for
// the height of their line only.
RECT ContentRect(Item* pBlock, const RECT& rcWork, int nAngle)
{
    RECT rcContent = {rcWork.left, rcWork.top, rcWork.left, rcWork.top};
    if (pBlock == nullptr)
        return rcContent;
    const bool bAcross = nAngle == 90 || nAngle == 270;
    bool bAlong = false, bAcrossSet = false; // which extents are set
    for (POSITION pos = pBlock->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        Item* pItem = pBlock->m_listChildren.GetNext(pos);
        if (pItem->m_nKind >= Item::ITEM_ATTRIBUTE)
            continue;
        const bool bElement = pItem->m_nKind == Item::ITEM_ELEMENT;
        if (bElement && !pItem->IsInlineElement() && !pItem->IsBlockLevel())
        {
            const int nDisplay = pItem->GetEffectiveDisplay();
            if (nDisplay != 7 && nDisplay != 4 && nDisplay != 3)
                continue;
        }
        const int nPosition = pItem->GetEffectivePosition();
        if (nPosition == 0 || nPosition == 1)
            continue;
        const bool bUnion = bElement && pItem->IsInlineElement() && pItem->m_strText != "img" &&
                            !pItem->IsInlineNoWrap() && !pItem->m_listChildren.IsEmpty();
        if (bUnion)
            pItem->UnionChildBounds();
        RECT rc = pItem->m_rcItem;
        if (bUnion)
            pItem->ClearInlineBounds();
        // A hard line break counts for the height of its line only, and so
        // does a blank run the flow collapsed at the start of a line: the
        // blanks a text starts with, on a line of their own when its first
        // word does not fit beside them (DrawTextA counts that line too).
        const bool bCollapsedBlank =
            pItem->m_nKind == Item::ITEM_SPACE_RUN && (bAcross ? rc.right > rc.left : rc.bottom > rc.top);
        const bool bBreak = IsLineBreak(pItem) || (::IsRectEmpty(&rc) && bCollapsedBlank);
        if (::IsRectEmpty(&rc) && !bBreak)
            continue;
        // The extent across the lines (top and bottom at 0 and 180 degrees).
        long& nLow = bAcross ? rcContent.left : rcContent.top;
        long& nHigh = bAcross ? rcContent.right : rcContent.bottom;
        const long nItemLow = bAcross ? rc.left : rc.top, nItemHigh = bAcross ? rc.right : rc.bottom;
        nLow = bAcrossSet ? std::min(nLow, nItemLow) : nItemLow;
        nHigh = bAcrossSet ? std::max(nHigh, nItemHigh) : nItemHigh;
        bAcrossSet = true;
        if (bBreak)
            continue;
        long& nStart = bAcross ? rcContent.top : rcContent.left;
        long& nEnd = bAcross ? rcContent.bottom : rcContent.right;
        const long nItemStart = bAcross ? rc.top : rc.left, nItemEnd = bAcross ? rc.bottom : rc.right;
        if (!bAlong)
        {
            nStart = nItemStart;
            nEnd = nItemEnd;
            if (pBlock->GetStyle().m_nWhiteSpace == 1)
                nStart = std::max(0L, nStart - pBlock->GetStyle().m_nTextIndent);
            bAlong = true;
            continue;
        }
        nStart = std::min(nStart, nItemStart);
        nEnd = std::max(nEnd, nItemEnd);
    }
    return rcContent;
}

// The height a call returns and, with DT_CALCRECT, the rectangle it answers.
int ResultOfCall(const RECT& rcContent, const RECT& rcWork, UINT nFormat, DWORD dwExtendedFlags, RECT* pResult)
{
    const bool bVertical = (nFormat & DT_SINGLELINE) != 0 || (dwExtendedFlags & DTX_VALIGN_MULTILINE) != 0;
    const bool bFromTop = (nFormat & (DT_VCENTER | DT_BOTTOM)) != 0;
    if ((nFormat & DT_CALCRECT) != 0 && pResult != nullptr)
    {
        RECT rc = rcContent;
        if (bVertical && bFromTop)
            rc.top = rcWork.top;
        if ((nFormat & (DT_CENTER | DT_RIGHT)) != 0)
            ::OffsetRect(&rc, rcWork.left - rc.left, 0);
        *pResult = (dwExtendedFlags & DTX_CALCRECT_CONTENT) != 0 ? rcContent : rc;
    }
    return bFromTop ? rcContent.bottom - rcWork.top : rcContent.bottom - rcContent.top;
}

// ---- plain single lines ------------------------------------------------------------------------

// The longest text the direct path below takes (its glyph offsets live on
// the stack); longer lines go through the document.
const int DIRECT_LINE_MAX = 256;

// The format flags a plain single line may carry on the direct path; any
// other flag (ellipses, tabs, prefix-only, string changes, word breaking)
// leaves the call to the document.
const UINT DIRECT_LINE_FLAGS =
    DT_SINGLELINE | DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX;

// A plain single line without mark-up, in the device context's font and at
// angle 0, measured and drawn directly: the document of such a line holds
// one paragraph of words and blanks in that font, laid out one after the
// other from the left (or the right, or the middle) on one line of the
// font's height, and painted with one ExtTextOutA whose glyph offsets are
// the runs' partial extents. The same line's partial extents give the same
// places without building the document (a line of one run is drawn, as the
// document draws it, by TextOutA alone). Answers false, having done nothing,
// for any call it does not cover: a line break, tab or mnemonic in the text,
// a flag other than the ones above, an underlined or struck-out font,
// character extra, a device text alignment other than top-left, a
// double-byte code page.
bool DirectPlainLine(HDC hDC, const char* pszText, int nLength, const RECT& rcWork, UINT nFormat, DWORD dwExtendedFlags,
                     RECT* pResult, int& nHeight)
{
    static const bool s_bSingleByte = []() {
        CPINFO info = {};
        return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
    }();
    if (!s_bSingleByte || (nFormat & DT_SINGLELINE) == 0 || (nFormat & ~DIRECT_LINE_FLAGS) != 0 ||
        (dwExtendedFlags & ~static_cast<DWORD>(DTX_CALCRECT_CONTENT | DTX_VALIGN_MULTILINE)) != 0 || nLength <= 0 ||
        nLength > DIRECT_LINE_MAX)
        return false;
    const bool bPrefix = (nFormat & DT_NOPREFIX) == 0;
    int nBlanks = 0;
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = pszText[i];
        if (ch == '\r' || ch == '\n' || ch == '\t' || ch == '\0' || (bPrefix && ch == '&'))
            return false;
        if (ch == ' ')
            ++nBlanks;
    }
    if ((::GetTextAlign(hDC) & (TA_UPDATECP | TA_RIGHT | TA_CENTER | TA_BASELINE | TA_BOTTOM | TA_RTLREADING)) != 0 ||
        ::GetTextCharacterExtra(hDC) != 0)
        return false;
    TEXTMETRICA tm;
    if (!::GetTextMetricsA(hDC, &tm) || tm.tmUnderlined != 0 || tm.tmStruckOut != 0)
        return false;
    INT arrPartials[DIRECT_LINE_MAX];
    SIZE size = {0, 0};
    if (!::GetTextExtentExPointA(hDC, pszText, nLength, 0, nullptr, arrPartials, &size))
        return false;
    const long nWidth = size.cx, nLineHeight = tm.tmHeight;

    // Along the line: the paragraph's alignment, never back past the left.
    long x = rcWork.left;
    if ((nFormat & DT_CENTER) != 0)
        x += std::max(0L, (rcWork.right - rcWork.left - nWidth) / 2);
    else if ((nFormat & DT_RIGHT) != 0)
        x += std::max(0L, rcWork.right - rcWork.left - nWidth);
    // Across: the line in the rectangle, never above its top.
    long y = rcWork.top;
    if ((nFormat & DT_VCENTER) != 0)
        y += std::max(0L, (rcWork.bottom - rcWork.top - nLineHeight) / 2);
    else if ((nFormat & DT_BOTTOM) != 0)
        y += std::max(0L, rcWork.bottom - rcWork.top - nLineHeight);

    if ((nFormat & DT_CALCRECT) == 0)
    {
        INT arrDx[DIRECT_LINE_MAX];
        int nBefore = 0;
        for (int i = 0; i < nLength; ++i)
        {
            arrDx[i] = arrPartials[i] - nBefore;
            nBefore = arrPartials[i];
        }
        // A line of one run (no blanks between words) is drawn as the
        // document draws a lone run, without offsets; blanks alone show
        // nothing.
        const int nOldBkMode = ::SetBkMode(hDC, TRANSPARENT);
        if (nBlanks == 0)
            ::TextOutA(hDC, x, y, pszText, nLength);
        else if (nBlanks < nLength)
            ::ExtTextOutA(hDC, x, y, 0, nullptr, pszText, static_cast<UINT>(nLength), arrDx);
        ::SetBkMode(hDC, nOldBkMode);
    }
    const RECT rcContent = {x, y, x + nWidth, y + nLineHeight};
    nHeight = ResultOfCall(rcContent, rcWork, nFormat, dwExtendedFlags, pResult);
    return true;
}

// ---- ellipsis emulation --------------------------------------------------------------------------

// Rebuilds the text of a plain document laid out one item per character,
// shortened for an ellipsis mode.
class EllipsisText
{
public:
    EllipsisText(CExtRichContentLayout& layout, HDC hDC, Item* pBlock, const RECT& rcWork, UINT nFormat, int nAngle)
        : m_layout(layout), m_hDC(hDC), m_r(ToReading(rcWork, nAngle)), m_nFormat(nFormat), m_nAngle(nAngle),
          m_bWordBreak((nFormat & DT_WORDBREAK) != 0 && (nFormat & DT_SINGLELINE) == 0)
    {
        for (POSITION pos = pBlock->m_listChildren.GetHeadPosition(); pos != nullptr;)
        {
            Item* pItem = pBlock->m_listChildren.GetNext(pos);
            if (pItem->m_nKind < Item::ITEM_ATTRIBUTE)
                m_vecItems.push_back(pItem);
        }
        // Lines: hard breaks end them; with word breaking so does a move
        // across the lines.
        m_vecLines.resize(m_vecItems.size());
        int nLine = 0;
        bool bLineStarted = false;
        long nLineEnd = 0;
        for (size_t i = 0; i < m_vecItems.size(); ++i)
        {
            Item* pItem = m_vecItems[i];
            if (m_bWordBreak && !IsLineBreak(pItem) && !::IsRectEmpty(&pItem->m_rcItem))
            {
                const ReadingBox a = Box(pItem);
                if (bLineStarted && a.t0 >= nLineEnd)
                {
                    ++nLine;
                    nLineEnd = a.t1;
                }
                nLineEnd = bLineStarted ? std::max(nLineEnd, a.t1) : a.t1;
                bLineStarted = true;
            }
            m_vecLines[i] = nLine;
            if (IsLineBreak(pItem))
            {
                ++nLine;
                bLineStarted = false;
            }
        }
    }

    // DT_PATH_ELLIPSIS: each line too long for R keeps its beginning while
    // it fits, then "...", then its part from the last backslash on. False
    // when the text has at most one backslash (nothing is rebuilt).
    bool BuildPath(std::string& strResult)
    {
        int nBackslashes = 0;
        for (Item* pItem : m_vecItems)
            nBackslashes += pItem->m_nKind == Item::ITEM_WORD && pItem->m_strText == "\\" ? 1 : 0;
        if (nBackslashes <= 1)
            return false;
        const long nEllipsis = EllipsisWidth(3);
        strResult.clear();
        for (size_t nFirst = 0; nFirst < m_vecItems.size();)
        {
            size_t nEnd = nFirst;
            while (nEnd < m_vecItems.size() && m_vecLines[nEnd] == m_vecLines[nFirst])
                ++nEnd;
            size_t nTextEnd = nEnd; // the line without its hard break
            while (nTextEnd > nFirst && IsLineBreak(m_vecItems[nTextEnd - 1]))
                --nTextEnd;
            size_t nLastBackslash = nTextEnd;
            long nLineEnd = m_r.s0;
            for (size_t i = nFirst; i < nTextEnd; ++i)
            {
                nLineEnd = std::max(nLineEnd, Box(m_vecItems[i]).s1);
                if (m_vecItems[i]->m_nKind == Item::ITEM_WORD && m_vecItems[i]->m_strText == "\\")
                    nLastBackslash = i;
            }
            if (nLineEnd <= m_r.s1 || nLastBackslash == nTextEnd)
            {
                for (size_t i = nFirst; i < nEnd; ++i)
                    strResult += TextOf(m_vecItems[i]);
            }
            else
            {
                long nTail = 0;
                for (size_t i = nLastBackslash; i < nTextEnd; ++i)
                    nTail += Box(m_vecItems[i]).s1 - Box(m_vecItems[i]).s0;
                const long nLimit = m_r.s1 - nEllipsis - nTail;
                for (size_t i = nFirst; i < nLastBackslash && Box(m_vecItems[i]).s1 <= nLimit; ++i)
                    strResult += TextOf(m_vecItems[i]);
                strResult += "...";
                for (size_t i = nLastBackslash; i < nEnd; ++i)
                    strResult += TextOf(m_vecItems[i]);
            }
            nFirst = nEnd;
        }
        return true;
    }

    // DT_END_ELLIPSIS and DT_WORD_ELLIPSIS: the items are visited from the
    // last to the first; those that do not fit R with the reserve for the
    // ellipsis are dropped, and the last line that keeps any ends in "...".
    void BuildEnd(std::string& strResult)
    {
        const bool bEndEllipsis = (m_nFormat & DT_END_ELLIPSIS) != 0;
        std::vector<std::string> vecLines; // from the last line to the first
        std::string strLine;
        bool bEllipsisMode = true, bCut = false, bReserve = false, bEarliestKept = false, bLineKept = false;
        bool bLineBreak = false;
        long nReserve = 0;
        int nLine = -1;
        auto fnCloseLine = [&]() {
            if (bEllipsisMode && bCut && bEarliestKept)
                strLine += "...";
            if (bLineBreak)
                strLine += "\n";
            vecLines.push_back(strLine);
            strLine.clear();
            if (bEllipsisMode && bLineKept)
            {
                // The line that carries the ellipsis is written: the lines
                // before it keep what fits, unless each line of a text
                // without word breaking takes a word ellipsis of its own.
                nReserve = 0;
                if (bEndEllipsis || m_bWordBreak)
                    bEllipsisMode = false;
                bCut = bReserve = false;
            }
            bEarliestKept = bLineKept = bLineBreak = false;
        };
        for (size_t n = m_vecItems.size(); n-- > 0;)
        {
            Item* pItem = m_vecItems[n];
            if (m_vecLines[n] != nLine)
            {
                if (nLine >= 0)
                    fnCloseLine();
                nLine = m_vecLines[n];
            }
            if (IsLineBreak(pItem))
            {
                bLineBreak = ::IsRectEmpty(&pItem->m_rcItem) || Box(pItem).t0 < m_r.t1;
                continue;
            }
            if (!bEllipsisMode)
            {
                if (Fits(pItem, 0))
                    strLine.insert(0, TextOf(pItem));
                continue;
            }
            bool bFits = Fits(pItem, nReserve);
            if (!bFits && bReserve && m_bWordBreak && IsLineStart(n) && Fits(pItem, 0))
            {
                // The line's first item stays: the reserve shrinks by a dot
                // at a time until it fits beside it.
                for (int nDots = 2; nDots >= 0 && !bFits; --nDots)
                {
                    nReserve = EllipsisWidth(nDots);
                    bFits = Fits(pItem, nReserve);
                }
            }
            if (!bFits)
            {
                bCut = true;
                bEarliestKept = false;
                continue;
            }
            if (bCut && !bReserve)
            {
                bReserve = true;
                nReserve = EllipsisWidth(3);
                bEarliestKept = false;
                continue;
            }
            strLine.insert(0, TextOf(pItem));
            bEarliestKept = bLineKept = true;
        }
        if (nLine >= 0)
            fnCloseLine();
        strResult.clear();
        for (size_t n = vecLines.size(); n-- > 0;)
            strResult += vecLines[n];
    }

private:
    ReadingBox Box(Item* pItem) const { return ToReading(pItem->m_rcItem, m_nAngle); }
    bool Fits(Item* pItem, long nReserve) const
    {
        const ReadingBox a = Box(pItem);
        return a.s0 <= m_r.s1 - nReserve && a.s1 <= m_r.s1 - nReserve && a.t0 < m_r.t1;
    }
    bool IsLineStart(size_t n) const { return n == 0 || m_vecLines[n - 1] != m_vecLines[n]; }
    long EllipsisWidth(int nDots)
    {
        if (nDots <= 0)
            return 0;
        SIZE size = {0, 0};
        m_layout.MeasureTextRun(size, m_hDC, "...", nDots);
        return size.cx;
    }
    // An item's share of the rebuilt text: a mnemonic keeps its "&", a
    // literal ampersand is doubled again unless prefixes are off.
    std::string TextOf(Item* pItem) const
    {
        if (IsLineBreak(pItem))
            return "\n";
        const CString& str = pItem->m_strText;
        std::string strText(static_cast<const char*>(str), static_cast<size_t>(str.GetLength()));
        if ((m_nFormat & DT_NOPREFIX) != 0 || pItem->m_nKind != Item::ITEM_WORD)
            return strText;
        if (pItem->m_bUnderline)
            return "&" + strText;
        return strText == "&" ? "&&" : strText;
    }

    CExtRichContentLayout& m_layout;
    HDC m_hDC;
    ReadingBox m_r;
    UINT m_nFormat;
    int m_nAngle;
    bool m_bWordBreak;
    std::vector<Item*> m_vecItems;
    std::vector<int> m_vecLines;
};

// DT_MODIFYSTRING: the rebuilt text goes back into the caller's buffer, which
// the platform's contract sizes at the text's length plus four bytes; a
// longer result is cut there, and the buffer always ends in a zero.
void WriteBack(const char* pszText, int nLength, const std::string& strNew)
{
    char* pBuffer = const_cast<char*>(pszText);
    const int nCapacity = nLength + MODIFY_STRING_EXTRA;
    const int nNew = std::min(static_cast<int>(strNew.size()), nCapacity - 1);
    const int nZeroed = std::min(std::max(nLength, nNew) + 1, nCapacity);
    std::memset(pBuffer, 0, static_cast<size_t>(nZeroed));
    std::memcpy(pBuffer, strNew.data(), static_cast<size_t>(nNew));
}
} // namespace

int DetectTextFormatKind(const char* pszText, int nLength)
{
    if (pszText == nullptr || pszText[0] == '\0')
        return TEXT_KIND_PLAIN;
    if (nLength < 0)
        nLength = StringLength(pszText);
    if (nLength < 5)
        return TEXT_KIND_PLAIN;
    unsigned char arrCollected[7] = {0, 0, 0, 0, 0, 0, 0};
    int nCollected = 0;
    for (int i = 0; i < nLength && nCollected < 5; ++i)
    {
        const unsigned char b = static_cast<unsigned char>(pszText[i]);
        if (_ismbcspace(b))
            continue;
        if (nCollected == 0 ? b == '<' : _ismbcalpha(b) != 0)
            arrCollected[nCollected++] = b;
    }
    _mbslwr(arrCollected);
    return std::strcmp(reinterpret_cast<const char*>(arrCollected), "<html") == 0 ? TEXT_KIND_MARKUP : TEXT_KIND_PLAIN;
}

int RoundAngleToQuadrant(int nAngle)
{
    int nNormal = nAngle % 360;
    if (nNormal < 0)
        nNormal += 360;
    const int nRest = nNormal % 90;
    int nRounded = nRest >= 45 ? nNormal - nRest + 90 : nNormal - nRest;
    if (nRounded == 360)
        nRounded = 0;
    return nRounded;
}

int ExtDrawText(HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags,
                HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId,
                int nThemeStateId, const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    return ExtDrawTextKind(TEXT_KIND_DETECT, hDC, pszText, nLength, pRect, nFormat, dwExtendedFlags, hWndTheme,
                           pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                           pOptions);
}

int ExtDrawTextSz(HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags, HWND hWndTheme,
                  const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId, int nThemeStateId,
                  const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    return ExtDrawTextKindSz(TEXT_KIND_DETECT, hDC, pszText, pRect, nFormat, dwExtendedFlags, hWndTheme,
                             pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                             pOptions);
}

int ExtDrawTextKind(int nKind, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                    DWORD dwExtendedFlags, HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags,
                    int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                    const TextDrawOptions* pOptions)
{
    return ExtDrawTextRotated(nKind, 0, hDC, pszText, nLength, pRect, nFormat, dwExtendedFlags, hWndTheme,
                              pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                              pOptions);
}

int ExtDrawTextKindSz(int nKind, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags,
                      HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId,
                      int nThemeStateId, const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    return ExtDrawTextRotatedSz(nKind, 0, hDC, pszText, pRect, nFormat, dwExtendedFlags, hWndTheme, pszThemeClassList,
                                dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions, pOptions);
}

int ExtDrawTextRotated(int nKind, int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                       DWORD dwExtendedFlags, HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags,
                       int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                       const TextDrawOptions* pOptions)
{
    if (hDC == nullptr || pszText == nullptr || pszText[0] == '\0')
        return 0;
    if (nLength < 0)
        nLength = StringLength(pszText);
    if (nKind == TEXT_KIND_DETECT)
    {
        if (g_pfnDetectTextFormatKind == nullptr)
            return 0;
        nKind = g_pfnDetectTextFormatKind(pszText, nLength);
    }
    switch (nKind)
    {
    case TEXT_KIND_MARKUP:
        return ExtDrawTextHtml(nAngle, hDC, pszText, nLength, pRect, nFormat, dwExtendedFlags, hWndTheme,
                               pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                               pOptions);
    case TEXT_KIND_PLAIN:
        return ExtDrawTextPlain(nAngle, hDC, pszText, nLength, pRect, nFormat, dwExtendedFlags, hWndTheme,
                                pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                                pOptions);
    default:
        return 0;
    }
}

int ExtDrawTextRotatedSz(int nKind, int nAngle, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat,
                         DWORD dwExtendedFlags, HWND hWndTheme, const wchar_t* pszThemeClassList,
                         DWORD dwThemeOpenFlags, int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                         const TextDrawOptions* pOptions)
{
    return ExtDrawTextRotated(nKind, nAngle, hDC, pszText, StringLength(pszText), pRect, nFormat, dwExtendedFlags,
                              hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId,
                              pThemeTextOptions, pOptions);
}

int ExtDrawTextPlain(int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                     DWORD dwExtendedFlags, HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags,
                     int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                     const TextDrawOptions* pOptions)
{
    if (hDC == nullptr || pszText == nullptr || pszText[0] == '\0')
        return 0;
    if (g_bUseNativeDrawText && nAngle == 0 && (dwExtendedFlags == 0 || dwExtendedFlags == DTX_CALCRECT_CONTENT) &&
        pszThemeClassList == nullptr && pThemeTextOptions == nullptr && pOptions == nullptr)
    {
        RECT rcClip;
        if (pRect == nullptr && ::GetClipBox(hDC, &rcClip) != ERROR)
            pRect = &rcClip; // DrawTextA needs a rectangle
        return pRect != nullptr ? ::DrawTextA(hDC, pszText, nLength, pRect, nFormat) : 0;
    }
    if (nLength < 0)
        nLength = StringLength(pszText);

    if ((nFormat & DT_RTLREADING) != 0)
    {
        // Drawn left to right in visual order. The reordered copy is never
        // written back: the caller's buffer keeps the text in typed order.
        CString strVisual(pszText, nLength);
        BidiReorderText(strVisual, (nFormat & DT_SINGLELINE) != 0, 1, true, -1, true);
        return ExtDrawTextPlainSz(nAngle, hDC, strVisual, pRect,
                                  nFormat & ~static_cast<UINT>(DT_RTLREADING | DT_MODIFYSTRING), dwExtendedFlags,
                                  hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId,
                                  pThemeTextOptions, pOptions);
    }

    RECT rcWork = WorkingRect(hDC, pRect);
    RECT rcDiscarded = rcWork;
    RECT* pResult = pRect != nullptr ? pRect : &rcDiscarded;

    if ((nFormat & (DT_CALCRECT | DT_NOCLIP)) == 0)
    {
        return DrawOffscreen(hDC, rcWork, [&](HDC hDrawDC) {
            RECT rcInner = rcWork;
            return ExtDrawTextPlain(nAngle, hDrawDC, pszText, nLength, &rcInner, nFormat | DT_NOCLIP, dwExtendedFlags,
                                    hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId,
                                    pThemeTextOptions, pOptions);
        });
    }

    // From here on the text is measured, or drawn without clipping.
    const int nRoundedAngle = RoundTextAngle(nAngle);
    if (g_bDirectPlainLines && nRoundedAngle == 0 && (pszThemeClassList == nullptr || pszThemeClassList[0] == L'\0') &&
        pThemeTextOptions == nullptr && pOptions == nullptr)
    {
        int nHeight = 0;
        if (DirectPlainLine(hDC, pszText, nLength, rcWork, nFormat, dwExtendedFlags, pResult, nHeight))
            return nHeight;
    }
    const CString strWork(pszText, nLength);
    CExtRichContentLayout layout(nullptr, TEXT_KIND_PLAIN, nRoundedAngle);
    FillCallFields(layout, nFormat, dwExtendedFlags, hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId,
                   nThemeStateId, pThemeTextOptions, pOptions);
    // The caller's font, read once: runs in it are measured and drawn in it.
    const RichContentLentFont lentFont(hDC);
    {
        RichContentDcStyle dcStyle(hDC, CExtRichStyleDescription::GetDefault(), nRoundedAngle, false);
        layout.m_nDefaultLineHeight = dcStyle.m_tm.tmHeight;
    }
    layout.SetContent(strWork, TEXT_KIND_PLAIN, nFormat, dwExtendedFlags, true);
    Item* pRoot = layout.GetRootItem();
    Item* pBlock = pRoot != nullptr && !pRoot->m_listChildren.IsEmpty() ? pRoot->m_listChildren.GetHead() : nullptr;
    if (pBlock == nullptr)
    {
        if ((nFormat & DT_CALCRECT) != 0)
        {
            pResult->right = pResult->left;
            pResult->bottom = pResult->top;
        }
        return 0;
    }
    const bool bRotatedAcross = nRoundedAngle == 90 || nRoundedAngle == 270;
    const bool bVertical = (nFormat & DT_SINGLELINE) != 0 || (dwExtendedFlags & DTX_VALIGN_MULTILINE) != 0;
    if (bVertical)
        pBlock->GetRule().m_sizeExtent.cy = bRotatedAcross ? rcWork.right - rcWork.left : rcWork.bottom - rcWork.top;

    const bool bEllipsis = (nFormat & ELLIPSIS_FLAGS) != 0;
    if (bEllipsis && (nFormat & (DT_SINGLELINE | DT_WORDBREAK)) == DT_WORDBREAK)
    {
        // The items are measured before layout: their styles are resolved
        // now (layout resolves them again, to the same).
        const CallStyle callStyle(lentFont.m_font);
        pRoot->ResolveStyles(hDC, callStyle.m_style, reinterpret_cast<LPARAM>(&rcWork));
        // A hard break after text takes no line of its own.
        const long nWidth = bRotatedAcross ? rcWork.bottom - rcWork.top : rcWork.right - rcWork.left;
        Item* pPending = nullptr;
        bool bPendingAtEdge = false;
        int nIndex = static_cast<int>(pBlock->m_listChildren.GetCount());
        for (POSITION pos = pBlock->m_listChildren.GetTailPosition(); pos != nullptr;)
        {
            Item* pItem = pBlock->m_listChildren.GetPrev(pos);
            --nIndex;
            if (IsLineBreak(pItem))
            {
                RichContentDcStyle dcStyle(hDC, pItem->GetStyle(), nRoundedAngle, pItem->m_bUnderline);
                pItem->GetRule().m_nLineHeight = dcStyle.m_tm.tmHeight;
                pPending = pItem;
                bPendingAtEdge =
                    nIndex == 0 || pos == nullptr || nIndex == static_cast<int>(pBlock->m_listChildren.GetCount()) - 1;
                continue;
            }
            if (pPending == nullptr)
                continue;
            pItem->Measure(hDC, rcWork);
            if (pItem->m_sizePreferred.cx < nWidth && !bPendingAtEdge)
                pPending->m_nFixedHeight = 0;
            if (pItem->m_nKind != Item::ITEM_SPACE_RUN)
                pPending = nullptr;
        }
    }
    layout.Layout(hDC, rcWork);

    if ((nFormat & DT_CALCRECT) == 0 && !bEllipsis)
    {
        AlignDocument(pRoot, rcWork, nFormat, nRoundedAngle, bVertical, false);
        layout.Paint(hDC, rcWork, POINT{0, 0});
    }
    const RECT rcContent = ContentRect(pBlock, rcWork, nRoundedAngle);
    const int nHeight = ResultOfCall(rcContent, rcWork, nFormat, dwExtendedFlags, pResult);
    if (!bEllipsis)
        return nHeight;

    std::string strShort;
    EllipsisText ellipsis(layout, hDC, pBlock, rcWork, nFormat, nRoundedAngle);
    bool bRebuilt = false;
    if ((nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0)
    {
        ellipsis.BuildEnd(strShort);
        bRebuilt = true;
    }
    else if ((nFormat & DT_WORDBREAK) == 0)
    {
        bRebuilt = ellipsis.BuildPath(strShort);
    }
    if (bRebuilt && (nFormat & DT_MODIFYSTRING) != 0)
        WriteBack(pszText, nLength, strShort);
    if ((nFormat & DT_CALCRECT) != 0)
        return nHeight;
    const UINT nRedraw = nFormat & ~static_cast<UINT>(ELLIPSIS_FLAGS | DT_MODIFYSTRING);
    if (!bRebuilt)
        return ExtDrawTextPlain(nRoundedAngle, hDC, strWork, nLength, &rcWork, nRedraw, dwExtendedFlags, hWndTheme,
                                pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                                pOptions);
    if (strShort.empty())
        return 0;
    return ExtDrawTextPlain(nRoundedAngle, hDC, strShort.c_str(), static_cast<int>(strShort.size()), &rcWork, nRedraw,
                            dwExtendedFlags, hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId,
                            nThemeStateId, pThemeTextOptions, pOptions);
}

int ExtDrawTextPlainSz(int nAngle, HDC hDC, const char* pszText, RECT* pRect, UINT nFormat, DWORD dwExtendedFlags,
                       HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId,
                       int nThemeStateId, const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    return ExtDrawTextPlain(nAngle, hDC, pszText, StringLength(pszText), pRect, nFormat, dwExtendedFlags, hWndTheme,
                            pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions,
                            pOptions);
}

int ExtDrawTextHtml(int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                    DWORD dwExtendedFlags, HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags,
                    int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                    const TextDrawOptions* pOptions)
{
    if (hDC == nullptr || pszText == nullptr || pszText[0] == '\0')
        return 0;
    if (nLength < 0)
        nLength = StringLength(pszText);
    // Mark-up is never shortened: drawn, it is drawn in full.
    if ((nFormat & DT_CALCRECT) == 0)
        nFormat &= ~static_cast<UINT>(ELLIPSIS_FLAGS | DT_MODIFYSTRING);
    RECT rcWork = WorkingRect(hDC, pRect);
    RECT rcDiscarded = rcWork;
    RECT* pResult = pRect != nullptr ? pRect : &rcDiscarded;

    if ((nFormat & (DT_CALCRECT | DT_NOCLIP)) == 0)
    {
        return DrawOffscreen(hDC, rcWork, [&](HDC hDrawDC) {
            RECT rcInner = rcWork;
            return ExtDrawTextHtml(nAngle, hDrawDC, pszText, nLength, &rcInner, nFormat | DT_NOCLIP, dwExtendedFlags,
                                   hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId, nThemeStateId,
                                   pThemeTextOptions, pOptions);
        });
    }

    const int nRoundedAngle = RoundTextAngle(nAngle);
    const CString strWork(pszText, nLength);
    CExtRichContentLayout layout(nullptr, TEXT_KIND_MARKUP, nRoundedAngle);
    FillCallFields(layout, nFormat, dwExtendedFlags, hWndTheme, pszThemeClassList, dwThemeOpenFlags, nThemePartId,
                   nThemeStateId, pThemeTextOptions, pOptions);
    layout.SetContent(strWork, TEXT_KIND_MARKUP, nFormat, dwExtendedFlags, true);
    Item* pRoot = layout.GetRootItem();
    if (pRoot == nullptr)
    {
        if ((nFormat & DT_CALCRECT) != 0)
        {
            pResult->right = pResult->left;
            pResult->bottom = pResult->top;
        }
        return 0;
    }
    // Runs in the caller's font are measured and drawn in it.
    const RichContentLentFont lentFont(hDC);
    const CallStyle callStyle(lentFont.m_font);
    pRoot->ResolveStyles(hDC, callStyle.m_style, reinterpret_cast<LPARAM>(&rcWork));

    // Line breaks: one that ends a line of content adds no height; one on
    // an empty line keeps its font's.
    const bool bRotatedAcross = nRoundedAngle == 90 || nRoundedAngle == 270;
    const bool bWordBreak = (nFormat & DT_WORDBREAK) != 0;
    if (!pRoot->m_listChildren.IsEmpty())
    {
        CExtRichContentItemList& listChildren = pRoot->m_listChildren.GetHead()->m_listChildren;
        const long nWidth = bRotatedAcross ? rcWork.bottom - rcWork.top : rcWork.right - rcWork.left;
        Item* pPending = nullptr;
        bool bPendingAtEdge = false;
        for (POSITION pos = listChildren.GetTailPosition(); pos != nullptr;)
        {
            const bool bLast = pos == listChildren.GetTailPosition();
            Item* pItem = listChildren.GetPrev(pos);
            if (IsLineBreak(pItem))
            {
                RichContentDcStyle dcStyle(hDC, pItem->GetStyle(), nRoundedAngle, pItem->m_bUnderline);
                pItem->m_nFixedHeight = dcStyle.m_tm.tmHeight;
                pPending = pItem;
                bPendingAtEdge = bLast || pos == nullptr;
                continue;
            }
            if (pPending == nullptr)
                continue;
            pItem->Measure(hDC, rcWork);
            if (!bPendingAtEdge && (pItem->m_sizePreferred.cx < nWidth || !bWordBreak) &&
                (pItem->m_nKind != Item::ITEM_SPACE_RUN || bWordBreak))
                pPending->m_nFixedHeight = 0;
            if (bWordBreak && pItem->m_nKind != Item::ITEM_SPACE_RUN)
                pPending = nullptr;
        }
    }
    pRoot->ResetStyles(true, true, true);
    layout.Layout(hDC, rcWork);

    const bool bVertical = (nFormat & DT_SINGLELINE) != 0 || (dwExtendedFlags & DTX_VALIGN_MULTILINE) != 0;
    const RECT rcLaidOut = pRoot->m_rcItem;
    if (::IsRectEmpty(&rcLaidOut))
    {
        // Nothing to show: measured, an empty rectangle at the corner.
        if ((nFormat & DT_CALCRECT) != 0)
        {
            pResult->right = pResult->left;
            pResult->bottom = pResult->top;
        }
        return 0;
    }
    if ((nFormat & (DT_CALCRECT | ELLIPSIS_FLAGS)) == 0)
    {
        AlignDocument(pRoot, rcWork, nFormat, nRoundedAngle, bVertical, true);
        layout.Paint(hDC, rcWork, POINT{0, 0});
    }
    return ResultOfCall(rcLaidOut, rcWork, nFormat, dwExtendedFlags, pResult);
}
