#include "toolkit/text/rich_content_layout.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/rich_doc_object.h"
#include "toolkit/text/rich_item_box.h"
#include "toolkit/text/rich_layout_scratch.h"
#include "toolkit/text/rich_style_rule.h"
#include "toolkit/text/rich_text_extent_cache.h"
#include "toolkit/text/rich_value_text.h"
#include "toolkit/text/text_services.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace {

// Blank, tab, carriage return and line feed; then the quotes; then the full
// stop.
const char g_szNameTrimSet[] = " \t\r\n'\".";

CString LowerCased(LPCTSTR pszName)
{
    CString str(pszName != nullptr ? pszName : "");
    str.MakeLower();
    return str;
}

// The layout of a style sheet kept by name (a layout keeper whose layout
// holds a style sheet); nullptr for any other object.
CExtRichContentLayout* KeptStyleSheet(CExtRichDocObjectBase* pObject)
{
    if (pObject == nullptr || !pObject->IsLayoutKeeper())
        return nullptr;
    CExtRichContentLayout& layout = static_cast<CExtRichDocObjectLayoutKeeper*>(pObject)->GetLayout();
    return layout.m_nContentKind == CExtRichContentLayout::CONTENT_STYLE_SHEET ? &layout : nullptr;
}

CExtRichContentItem* LookupItem(const CMapStringToPtr& map, const CString& strKey)
{
    void* pValue = nullptr;
    return map.Lookup(strKey, pValue) ? static_cast<CExtRichContentItem*>(pValue) : nullptr;
}

// A whole number of pixels from a computed value: the nearest representable
// value for one outside the int range, 0 for one that is not a number.
int ToPixels(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (dValue <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(dValue);
}

// Rounds half up: the ceiling when it is at most half a pixel above the
// value, otherwise the floor.
int RoundHalfUp(double dValue)
{
    const double dCeil = std::ceil(dValue);
    return ToPixels(1.0 - (dCeil - dValue) >= 0.5 ? dCeil : std::floor(dValue));
}

double ReferenceHeight(const CExtRichStyleDescription& referenceStyle)
{
    return std::fabs(static_cast<double>(referenceStyle.m_font.m_lf.lfHeight));
}

// A memory surface over a rectangle of a target DC, in the target's logical
// coordinates: a 32-bit top-down DIB starting as a copy of the target's
// pixels, copied back by Flush. Without a surface the drawing goes to the
// target directly.
class RunSurface
{
public:
    RunSurface(HDC hDC, const RECT& rc)
        : m_hTarget(hDC), m_rc(rc), m_hDC(nullptr), m_hBitmap(nullptr), m_hOldBitmap(nullptr)
    {
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        if (cx <= 0 || cy <= 0)
            return;
        m_hDC = ::CreateCompatibleDC(hDC);
        if (m_hDC == nullptr)
            return;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (m_hBitmap == nullptr)
        {
            ::DeleteDC(m_hDC);
            m_hDC = nullptr;
            return;
        }
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        ::SetWindowOrgEx(m_hDC, rc.left, rc.top, nullptr);
        ::BitBlt(m_hDC, rc.left, rc.top, cx, cy, hDC, rc.left, rc.top, SRCCOPY);
    }
    ~RunSurface()
    {
        if (m_hDC == nullptr)
            return;
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    RunSurface(const RunSurface&) = delete;
    RunSurface& operator=(const RunSurface&) = delete;

    HDC GetDC() const { return m_hDC != nullptr ? m_hDC : m_hTarget; }
    void Flush()
    {
        if (m_hDC != nullptr)
            ::BitBlt(m_hTarget, m_rc.left, m_rc.top, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top, m_hDC, m_rc.left,
                     m_rc.top, SRCCOPY);
    }

private:
    HDC m_hTarget;
    RECT m_rc;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
};

// Takes the target's background mode and colour, text colour and font into
// the surface, and gives the surface its own back when it ends.
class SurfaceTextState
{
public:
    SurfaceTextState(HDC hSurface, HDC hTarget) : m_hDC(hSurface), m_bActive(hSurface != hTarget)
    {
        if (!m_bActive)
            return;
        m_nOldBkMode = ::SetBkMode(m_hDC, ::GetBkMode(hTarget));
        m_clrOldBk = ::SetBkColor(m_hDC, ::GetBkColor(hTarget));
        m_clrOldText = ::SetTextColor(m_hDC, ::GetTextColor(hTarget));
        m_hOldFont = ::SelectObject(m_hDC, ::GetCurrentObject(hTarget, OBJ_FONT));
    }
    ~SurfaceTextState()
    {
        if (!m_bActive)
            return;
        ::SetBkMode(m_hDC, m_nOldBkMode);
        ::SetBkColor(m_hDC, m_clrOldBk);
        ::SetTextColor(m_hDC, m_clrOldText);
        ::SelectObject(m_hDC, m_hOldFont);
    }
    SurfaceTextState(const SurfaceTextState&) = delete;
    SurfaceTextState& operator=(const SurfaceTextState&) = delete;

private:
    HDC m_hDC;
    bool m_bActive;
    int m_nOldBkMode = 0;
    COLORREF m_clrOldBk = 0;
    COLORREF m_clrOldText = 0;
    HGDIOBJ m_hOldFont = nullptr;
};

// Keeps the DC's background mode transparent for as long as it lives.
class TransparentBackground
{
public:
    explicit TransparentBackground(HDC hDC) : m_hDC(hDC), m_nOldMode(::SetBkMode(hDC, TRANSPARENT)) {}
    ~TransparentBackground()
    {
        if (m_nOldMode != 0)
            ::SetBkMode(m_hDC, m_nOldMode);
    }
    TransparentBackground(const TransparentBackground&) = delete;
    TransparentBackground& operator=(const TransparentBackground&) = delete;

private:
    HDC m_hDC;
    int m_nOldMode;
};

} // namespace

namespace {

// Every layout's tab replacement starts as this text, shared.
const CString& FourBlanks()
{
    static const CString s_strFourBlanks("    ");
    return s_strFourBlanks;
}

// Items are listed in blocks of this many: a caption's fit in one.
const INT_PTR ITEM_LIST_BLOCK = 32;

} // namespace

CExtRichContentLayout::CExtRichContentLayout(const char* pszText, int nKind, int nRotationAngle)
    : m_nCallOptions(0), m_nDtFormat(0), m_dwExtendedFlags(0), m_nDefaultLineHeight(0), hWndTheme(nullptr),
      pszThemeClassList(nullptr), dwThemeOpenFlags(0), nThemePartId(0), nThemeStateId(0), pThemeTextOptions(nullptr),
      pOptions(nullptr), m_pLocalObjects(nullptr), m_nContentKind(CONTENT_NONE), m_nRotationAngle(nRotationAngle),
      m_listItems(ITEM_LIST_BLOCK), m_strTabReplacement(FourBlanks()),
      m_nLayoutOptions(LAYOUT_TRIM_LAST_LEADING | LAYOUT_HALFTONE_STRETCHING), m_rcLayout(0, 0, 0, 0)
{
    if (pszText != nullptr)
        SetContent(pszText, nKind, 0, 0, true);
}

CExtRichContentLayout::~CExtRichContentLayout()
{
    Clear(true);
    m_mapWindows.RemoveAll();
    m_mapWindowIds.RemoveAll();
}

CExtRichLayoutScratch& CExtRichContentLayout::GetLayoutScratch()
{
    if (m_pLayoutScratch == nullptr)
        m_pLayoutScratch = std::make_unique<CExtRichLayoutScratch>();
    return *m_pLayoutScratch;
}

CExtRichContentItem* CExtRichContentLayout::GetRootItem() const
{
    if (m_listItems.IsEmpty())
        return nullptr;
    CExtRichContentItem* pRoot = m_listItems.GetHead();
    return pRoot->IsRoot() ? pRoot : nullptr;
}

int CExtRichContentLayout::GetScreenDpi(bool bHorizontal)
{
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder == nullptr)
        return 96;
    return bHorizontal ? pHolder->m_nDpiX : pHolder->m_nDpiY;
}

// ---- text runs -------------------------------------------------------------------

namespace {

// Whether runs of this layout go through the visual-styles engine.
bool UsesThemedText(const CExtRichContentLayout& layout)
{
    if (layout.m_nRotationAngle != 0 || layout.pszThemeClassList == nullptr || layout.pszThemeClassList[0] == L'\0')
        return false;
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    return pHolder != nullptr && pHolder->m_bOsXPPlus && CExtTextServices::GetProvider() != nullptr;
}

// Opens the visual style of the layout when none is open; false when none
// opens. bOpened says whether this call opened it (and must close it).
bool OpenRunTheme(const CExtRichContentLayout& layout, bool& bOpened)
{
    bOpened = false;
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    if (pServices->IsThemeOpen())
        return true;
    const HWND hWnd = layout.hWndTheme != nullptr ? layout.hWndTheme : ::GetDesktopWindow();
    HTHEME hTheme = nullptr;
    if (CExtPmHolder::GetHolder()->m_bOsVistaPlus)
        hTheme = pServices->OpenThemeForWindowEx(hWnd, layout.pszThemeClassList, layout.dwThemeOpenFlags);
    if (hTheme == nullptr)
        hTheme = pServices->OpenThemeForWindow(hWnd, layout.pszThemeClassList);
    bOpened = hTheme != nullptr;
    return bOpened;
}

} // namespace

void CExtRichContentLayout::MeasureTextRun(SIZE& size, HDC hDC, const char* pszText, int nLength)
{
    size.cx = size.cy = 0;
    if (hDC == nullptr || pszText == nullptr || nLength == 0 || (nLength < 0 && pszText[0] == '\0'))
        return;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(pszText));
    if (UsesThemedText(*this))
    {
        bool bOpened = false;
        if (OpenRunTheme(*this, bOpened))
        {
            CExtTextServices* pServices = CExtTextServices::GetProvider();
            RECT rcExtent = {0, 0, 0, 0};
            const HRESULT hr =
                pServices->GetThemeTextExtent(hDC, nThemePartId, nThemeStateId, pszText, nLength,
                                              DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX, nullptr, &rcExtent);
            if (bOpened)
                pServices->CloseCachedTheme(false);
            if (hr == S_OK)
            {
                size.cx = rcExtent.right - rcExtent.left;
                size.cy = rcExtent.bottom - rcExtent.top;
                return;
            }
        }
    }
    ::GetTextExtentPoint32A(hDC, pszText, nLength, &size);
}

int CExtRichContentLayout::ExtentFontKey(HDC hDC, const LOGFONTA* pLogFont, int nLength)
{
    if (pLogFont == nullptr || hDC == nullptr || nLength <= 0 || nLength > RichTextExtentCache::MAX_TEXT ||
        typeid(*this) != typeid(CExtRichContentLayout) || UsesThemedText(*this))
        return -1;
    if (m_hExtentDC != hDC)
    {
        m_hExtentDC = hDC;
        m_bExtentDCCacheable = RichTextExtentCache::IsCacheableDevice(hDC);
    }
    return m_bExtentDCCacheable ? RichTextExtentCache::Get().FontKey(*pLogFont) : -1;
}

void CExtRichContentLayout::MeasureTextRunCached(SIZE& size, HDC hDC, const LOGFONTA* pLogFont, const char* pszText,
                                                 int nLength)
{
    const int nFontKey = pszText != nullptr ? ExtentFontKey(hDC, pLogFont, nLength) : -1;
    RichTextExtentCache& cache = RichTextExtentCache::Get();
    if (nFontKey >= 0 && cache.Find(nFontKey, pszText, nLength, size))
        return;
    MeasureTextRun(size, hDC, pszText, nLength);
    if (nFontKey >= 0)
        cache.Store(nFontKey, pszText, nLength, size);
}

const INT* CExtRichContentLayout::GetTextRunPartials(HDC hDC, const LOGFONTA* pLogFont, const char* pszText,
                                                     int nLength, INT* pScratch)
{
    if (hDC == nullptr || pszText == nullptr || nLength <= 0 || typeid(*this) != typeid(CExtRichContentLayout) ||
        UsesThemedText(*this))
        return nullptr;
    const int nFontKey = ExtentFontKey(hDC, pLogFont, nLength);
    RichTextExtentCache& cache = RichTextExtentCache::Get();
    if (nFontKey >= 0)
        if (const INT* pPartials = cache.FindPartials(nFontKey, pszText, nLength))
            return pPartials;
    SIZE size = {0, 0};
    if (!::GetTextExtentExPointA(hDC, pszText, nLength, 0, nullptr, pScratch, &size))
        return nullptr;
    if (nFontKey >= 0)
        cache.StorePartials(nFontKey, pszText, nLength, size, pScratch);
    return pScratch;
}

bool CExtRichContentLayout::DrawTextRun(HDC hDC, int x, int y, const char* pszText, int nLength)
{
    if (hDC == nullptr || pszText == nullptr || nLength == 0 || (nLength < 0 && pszText[0] == '\0'))
        return false;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(pszText));
    TransparentBackground transparent(hDC);
    if (UsesThemedText(*this))
    {
        SIZE size = {0, 0};
        MeasureTextRun(size, hDC, pszText, nLength);
        bool bOpened = false;
        if (OpenRunTheme(*this, bOpened))
        {
            CExtTextServices* pServices = CExtTextServices::GetProvider();
            RECT rc = {x, y, x + size.cx, y + size.cy};
            const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX;
            HRESULT hr;
            if (pThemeTextOptions != nullptr && CExtPmHolder::GetHolder()->m_bOsVistaPlus)
            {
                DTTOPTS options = *pThemeTextOptions;
                options.dwSize = sizeof options;
                if ((options.dwFlags & DTT_TEXTCOLOR) == 0)
                {
                    options.dwFlags |= DTT_TEXTCOLOR;
                    options.crText = ::GetTextColor(hDC);
                }
                // Glows and shadows need a surface of their own.
                RunSurface surface(hDC, rc);
                {
                    SurfaceTextState state(surface.GetDC(), hDC);
                    hr = pServices->DrawThemeTextEx(surface.GetDC(), nThemePartId, nThemeStateId, pszText, nLength,
                                                    nFormat, &rc, &options);
                }
                if (hr == S_OK)
                    surface.Flush();
            }
            else
            {
                hr = pServices->DrawThemeText(hDC, nThemePartId, nThemeStateId, pszText, nLength, nFormat, 0, &rc);
            }
            if (bOpened)
                pServices->CloseCachedTheme(false);
            if (hr == S_OK)
                return true;
        }
    }
    if (pOptions != nullptr && m_nRotationAngle != 0)
    {
        const COLORREF clrNone = static_cast<COLORREF>(-1);
        const COLORREF clrHighlight =
            pOptions->clrHighlight != clrNone ? pOptions->clrHighlight : ::GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF clrShadow =
            pOptions->clrShadow != clrNone ? pOptions->clrShadow : ::GetSysColor(COLOR_BTNSHADOW);
        const COLORREF clrOld = ::SetTextColor(hDC, clrHighlight);
        const BOOL bFirst =
            ::TextOutA(hDC, x + pOptions->nHighlightOffsetX, y + pOptions->nHighlightOffsetY, pszText, nLength);
        ::SetTextColor(hDC, clrShadow);
        const BOOL bSecond =
            ::TextOutA(hDC, x + pOptions->nShadowOffsetX, y + pOptions->nShadowOffsetY, pszText, nLength);
        ::SetTextColor(hDC, clrOld);
        return bFirst != FALSE || bSecond != FALSE;
    }
    if (pOptions != nullptr)
    {
        SIZE size = {0, 0};
        MeasureTextRun(size, hDC, pszText, nLength);
        return ::DrawStateA(hDC, pOptions->hBrush, pOptions->pfnOutput, reinterpret_cast<LPARAM>(pszText),
                            static_cast<WPARAM>(nLength), x, y, size.cx, size.cy,
                            pOptions->nStateFlags | DST_TEXT) != FALSE;
    }
    return ::TextOutA(hDC, x, y, pszText, nLength) != FALSE;
}

// ---- style rules -------------------------------------------------------------------

CExtRichContentItem* CExtRichContentLayout::FindStyleRuleItem(LPCTSTR pszName)
{
    CString strName(pszName != nullptr ? pszName : "");
    strName.Trim(g_szNameTrimSet);
    if (strName.IsEmpty())
        return nullptr;
    strName.MakeLower();
    return LookupItem(m_mapStyleRules, strName);
}

CExtRichContentItem* CExtRichContentLayout::GetStyleRuleItem(LPCTSTR pszSelector)
{
    CString strSelector(pszSelector != nullptr ? pszSelector : "");
    strSelector.Trim(g_szNameTrimSet);
    if (strSelector.IsEmpty())
        return nullptr;
    strSelector.MakeLower();
    const int nColon = strSelector.Find(':');
    if (nColon == 0)
        return nullptr;
    CString strBase = nColon < 0 ? strSelector : strSelector.Left(nColon);
    strBase.Trim(g_szNameTrimSet);
    if (strBase.IsEmpty())
        return nullptr;
    CExtRichContentItem* pBase = FindStyleRuleItem(strBase);
    if (pBase == nullptr)
    {
        pBase = new CExtRichContentItem(this, CExtRichContentItem::ITEM_STYLE_RULE);
        m_mapStyleRules.SetAt(strBase, pBase);
    }
    if (nColon < 0)
        return pBase;

    const CString strPseudo = strSelector.Mid(nColon);
    CExtRichItemStates states;
    bool bSet = false;
    const int nYes = CExtRichItemStates::STATE_YES;
    if (strPseudo.Find(':', 1) < 0)
    {
        // One pseudo-element or structural pseudo-class.
        static const struct
        {
            const char* pszName;
            int CExtRichItemStates::*pFlag;
        } s_arrPseudoElements[] = {
            {":after", &CExtRichItemStates::m_nAfter},
            {":before", &CExtRichItemStates::m_nBefore},
            {":first-child", &CExtRichItemStates::m_nFirstChild},
            {":first-letter", &CExtRichItemStates::m_nFirstLetter},
            {":first-line", &CExtRichItemStates::m_nFirstLine},
        };
        for (const auto& entry : s_arrPseudoElements)
            if (strPseudo == entry.pszName)
            {
                states.*entry.pFlag = nYes;
                bSet = true;
            }
    }
    if (!bSet)
    {
        // A chain of interaction states; unknown parts are ignored.
        static const struct
        {
            const char* pszName;
            int CExtRichItemStates::*pFlag;
        } s_arrStates[] = {
            {"active", &CExtRichItemStates::m_nActive},       {"focus", &CExtRichItemStates::m_nFocus},
            {"selection", &CExtRichItemStates::m_nSelection}, {"selected", &CExtRichItemStates::m_nSelection},
            {"hover", &CExtRichItemStates::m_nHover},         {"pressed", &CExtRichItemStates::m_nPressed},
            {"link", &CExtRichItemStates::m_nLink},           {"visited", &CExtRichItemStates::m_nVisited},
            {"disabled", &CExtRichItemStates::m_nDisabled},
        };
        int nStart = 1;
        while (nStart <= strPseudo.GetLength())
        {
            int nEnd = strPseudo.Find(':', nStart);
            if (nEnd < 0)
                nEnd = strPseudo.GetLength();
            const CString strPart = strPseudo.Mid(nStart, nEnd - nStart);
            for (const auto& entry : s_arrStates)
                if (strPart == entry.pszName)
                {
                    states.*entry.pFlag = nYes;
                    bSet = true;
                }
            nStart = nEnd + 1;
        }
    }
    if (!bSet)
        return nullptr;
    CExtRichContentItem* pVariant = new CExtRichContentItem(this, CExtRichContentItem::ITEM_STYLE_RULE);
    pVariant->m_states = states;
    pBase->m_listChildren.AddTail(pVariant);
    m_listItems.AddTail(pVariant);
    return pVariant;
}

bool CExtRichContentLayout::StatesMatch(const CExtRichItemStates& v, const CExtRichItemStates& i)
{
    if (v.m_nAfter != 0 || v.m_nBefore != 0 || v.m_nFirstChild != 0 || v.m_nFirstLetter != 0 || v.m_nFirstLine != 0 ||
        v.m_nReserved != 0)
        return true;
    static int CExtRichItemStates::*const s_arrInteraction[] = {
        &CExtRichItemStates::m_nDisabled,  &CExtRichItemStates::m_nActive,  &CExtRichItemStates::m_nFocus,
        &CExtRichItemStates::m_nSelection, &CExtRichItemStates::m_nHover,   &CExtRichItemStates::m_nPressed,
        &CExtRichItemStates::m_nLink,      &CExtRichItemStates::m_nVisited,
    };
    const int nYes = CExtRichItemStates::STATE_YES;
    bool bShared = false;
    for (auto pFlag : s_arrInteraction)
    {
        if (v.*pFlag != nYes)
            continue;
        if (i.*pFlag != nYes)
            return false;
        bShared = true;
    }
    return bShared;
}

void CExtRichContentLayout::ApplyStyleRules(CExtRichContentItem* pItem, LPCTSTR pszName, CExtRichStyleRule& ruleTarget,
                                            const CExtRichStyleDescription& parentStyle)
{
    if (pItem == nullptr)
        return;
    CExtRichContentItem* pBase = FindStyleRuleItem(pszName != nullptr ? CString(pszName) : pItem->GetTagName());
    if (pBase == nullptr)
        return;
    CExtRichStyleRule rule;
    pBase->GetStyleRule(rule, parentStyle);
    ruleTarget.Merge(rule);
    for (POSITION pos = pBase->m_listChildren.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pVariant = pBase->m_listChildren.GetNext(pos);
        if (!StatesMatch(pVariant->m_states, pItem->m_states))
            continue;
        pVariant->GetStyleRule(rule, parentStyle);
        ruleTarget.Merge(rule);
    }
}

bool CExtRichContentLayout::HasStateRule(CExtRichContentItem* pItem, const CExtRichItemStates& states)
{
    if (pItem == nullptr)
        return false;
    auto hasMatchingVariant = [&](LPCTSTR pszName) {
        CExtRichContentItem* pBase = FindStyleRuleItem(pszName);
        if (pBase == nullptr)
            return false;
        for (POSITION pos = pBase->m_listChildren.GetHeadPosition(); pos != nullptr;)
            if (StatesMatch(pBase->m_listChildren.GetNext(pos)->m_states, states))
                return true;
        return false;
    };
    if (hasMatchingVariant(pItem->GetTagName()))
        return true;
    // The default sheet's rules are for element names only.
    if (pItem->m_pListClassNames != nullptr && !IsDefaultStyleSheet(this))
        for (POSITION pos = pItem->m_pListClassNames->GetHeadPosition(); pos != nullptr;)
            if (hasMatchingVariant(pItem->m_pListClassNames->GetNext(pos)))
                return true;
    return false;
}

// ---- registries ----------------------------------------------------------------------

void CExtRichContentLayout::UnregisterSourceId(LPCTSTR pszName)
{
    if (!IsEmptyName(pszName))
        m_mapSourceIds.RemoveKey(LowerCased(pszName));
}

void CExtRichContentLayout::RegisterSourceId(LPCTSTR pszName, CExtRichContentItem* pItem)
{
    if (!IsEmptyName(pszName) && pItem != nullptr)
        m_mapSourceIds.SetAt(LowerCased(pszName), pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindBySourceId(LPCTSTR pszName)
{
    return IsEmptyName(pszName) ? nullptr : LookupItem(m_mapSourceIds, LowerCased(pszName));
}

void CExtRichContentLayout::UnregisterDestinationId(LPCTSTR pszName)
{
    if (!IsEmptyName(pszName))
        m_mapDestinationIds.RemoveKey(LowerCased(pszName));
}

void CExtRichContentLayout::RegisterDestinationId(LPCTSTR pszName, CExtRichContentItem* pItem)
{
    if (!IsEmptyName(pszName) && pItem != nullptr)
        m_mapDestinationIds.SetAt(LowerCased(pszName), pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindByDestinationId(LPCTSTR pszName)
{
    return IsEmptyName(pszName) ? nullptr : LookupItem(m_mapDestinationIds, LowerCased(pszName));
}

void CExtRichContentLayout::UnregisterId(LPCTSTR pszName)
{
    if (!IsEmptyName(pszName))
        m_mapIds.RemoveKey(LowerCased(pszName));
}

void CExtRichContentLayout::RegisterId(LPCTSTR pszName, CExtRichContentItem* pItem)
{
    if (IsEmptyName(pszName) || pItem == nullptr)
        return;
    const CString strKey = LowerCased(pszName);
    m_mapIds.SetAt(strKey, pItem);
    void* pWindow = nullptr;
    if (m_mapWindows.Lookup(strKey, pWindow) && ::IsWindow(static_cast<HWND>(pWindow)))
        pItem->m_hWndEmbedded = static_cast<HWND>(pWindow);
}

CExtRichContentItem* CExtRichContentLayout::FindById(LPCTSTR pszName)
{
    return IsEmptyName(pszName) ? nullptr : LookupItem(m_mapIds, LowerCased(pszName));
}

void CExtRichContentLayout::UnregisterName(LPCTSTR pszName)
{
    if (!IsEmptyName(pszName))
        m_mapNames.RemoveKey(pszName);
}

void CExtRichContentLayout::RegisterName(LPCTSTR pszName, CExtRichContentItem* pItem)
{
    if (!IsEmptyName(pszName) && pItem != nullptr)
        m_mapNames.SetAt(pszName, pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindByName(LPCTSTR pszName)
{
    return IsEmptyName(pszName) ? nullptr : LookupItem(m_mapNames, CString(pszName));
}

// ---- embedded windows ------------------------------------------------------------------

void CExtRichContentLayout::BindWindow(LPCTSTR pszId, HWND hWnd)
{
    if (IsEmptyName(pszId))
        return;
    const CString strKey = LowerCased(pszId);
    CExtRichContentItem* pItem = FindById(strKey);
    // The window bound to the id before loses its way back to the id.
    void* pOldWindow = nullptr;
    if (m_mapWindows.Lookup(strKey, pOldWindow) && static_cast<HWND>(pOldWindow) != hWnd)
    {
        CString strOldId;
        if (m_mapWindowIds.Lookup(static_cast<HWND>(pOldWindow), strOldId) && strOldId == strKey)
            m_mapWindowIds.RemoveKey(static_cast<HWND>(pOldWindow));
    }
    if (hWnd != nullptr && ::IsWindow(hWnd))
    {
        if (pItem != nullptr)
            pItem->m_hWndEmbedded = hWnd;
        m_mapWindows.SetAt(strKey, hWnd);
        m_mapWindowIds.SetAt(hWnd, strKey);
        return;
    }
    if (hWnd != nullptr)
        m_mapWindowIds.RemoveKey(hWnd);
    m_mapWindows.RemoveKey(strKey);
    if (pItem != nullptr)
        pItem->m_hWndEmbedded = nullptr;
}

CString CExtRichContentLayout::GetWindowId(HWND hWnd)
{
    CString strId;
    if (hWnd != nullptr)
        m_mapWindowIds.Lookup(hWnd, strId);
    return strId;
}

HWND CExtRichContentLayout::FindWindowById(LPCTSTR pszId)
{
    if (IsEmptyName(pszId))
        return nullptr;
    void* pWindow = nullptr;
    if (!m_mapWindows.Lookup(LowerCased(pszId), pWindow))
        return nullptr;
    const HWND hWnd = static_cast<HWND>(pWindow);
    return ::IsWindow(hWnd) ? hWnd : nullptr;
}

void CExtRichContentLayout::RepositionWindows(POINT ptOrigin)
{
    if (m_mapWindows.IsEmpty())
        return;
    HDWP hDwp = ::BeginDeferWindowPos(8);
    if (hDwp == nullptr)
        return;
    for (POSITION pos = m_mapWindows.GetStartPosition(); pos != nullptr;)
    {
        CString strId;
        void* pWindow = nullptr;
        m_mapWindows.GetNextAssoc(pos, strId, pWindow);
        const HWND hWnd = static_cast<HWND>(pWindow);
        if (!::IsWindow(hWnd))
            continue;
        CExtRichContentItem* pItem = FindById(strId);
        if (pItem == nullptr || pItem->m_hWndEmbedded != hWnd)
            continue;
        hDwp = pItem->AddWindowPosition(hDwp, ptOrigin);
        if (hDwp == nullptr)
            return; // the platform ended the batch
    }
    ::EndDeferWindowPos(hDwp);
}

// ---- the document ------------------------------------------------------------------------

void CExtRichContentLayout::Clear(bool bFreeLocalObjects)
{
    DetachStyleSheets();
    m_listPositionedItems.RemoveAll();
    m_listRelativeItems.RemoveAll();
    m_listDelayedBeforePositioned.RemoveAll();
    m_listDelayedTopmost.RemoveAll();
    m_listHeadElements.RemoveAll();
    while (!m_listItems.IsEmpty())
        delete m_listItems.RemoveHead();
    for (POSITION pos = m_mapStyleRules.GetStartPosition(); pos != nullptr;)
    {
        CString strName;
        void* pRule = nullptr;
        m_mapStyleRules.GetNextAssoc(pos, strName, pRule);
        delete static_cast<CExtRichContentItem*>(pRule);
    }
    m_mapStyleRules.RemoveAll();
    if (bFreeLocalObjects)
    {
        delete m_pLocalObjects;
        m_pLocalObjects = nullptr;
    }
    m_mapSourceIds.RemoveAll();
    m_mapDestinationIds.RemoveAll();
    m_mapIds.RemoveAll();
    m_mapNames.RemoveAll();
}

bool CExtRichContentLayout::IsEmpty() const
{
    return m_listItems.IsEmpty() && m_mapStyleRules.IsEmpty();
}

CExtRichDocObjectContainer* CExtRichContentLayout::GetLocalObjects()
{
    if (m_pLocalObjects == nullptr)
        m_pLocalObjects = new CExtRichDocObjectContainer("$-object-container-local-$");
    return m_pLocalObjects;
}

CExtRichDocObjectContainer* CExtRichContentLayout::GetGlobalObjects()
{
    return &GetGlobalRichDocObjectContainer();
}

CExtRichDocObjectBase* CExtRichContentLayout::FindObject(LPCTSTR pszName)
{
    if (IsEmptyName(pszName))
        return nullptr;
    // A lookup makes no local container.
    if (m_pLocalObjects != nullptr)
        if (CExtRichDocObjectBase* pObject = m_pLocalObjects->FindObject(pszName))
            return pObject;
    return GetGlobalObjects()->FindObject(pszName);
}

CExtBitmap* CExtRichContentLayout::FindImage(LPCTSTR pszName)
{
    CExtRichDocObjectBase* pObject = FindObject(pszName);
    if (pObject == nullptr || !pObject->IsImage())
        return nullptr;
    CExtBitmap& bitmap = static_cast<CExtRichDocObjectImage*>(pObject)->GetBitmap();
    return bitmap.IsEmpty() ? nullptr : &bitmap;
}

bool CExtRichContentLayout::HasStyleSheet(LPCTSTR pszName)
{
    return KeptStyleSheet(FindObject(pszName)) != nullptr;
}

void CExtRichContentLayout::DetachStyleSheets()
{
    m_listAttachedStyleSheets.RemoveAll();
}

void CExtRichContentLayout::AttachSheet(CExtRichContentLayout* pSheet)
{
    if (pSheet != nullptr && !pSheet->IsEmpty())
        m_listAttachedStyleSheets.AddTail(pSheet);
}

void CExtRichContentLayout::AttachStyleSheets()
{
    DetachStyleSheets();
    AttachDefaultStyleSheet();
    AttachLinkedStyleSheets(true, true);
    AttachOwnStyleRules();
}

int CExtRichContentLayout::AttachLinkedStyleSheets(bool bSearchGlobal, bool bSearchLocal)
{
    if (!bSearchGlobal && !bSearchLocal)
        return 0;
    int nFailures = 0;
    for (POSITION pos = m_listHeadElements.GetHeadPosition(); pos != nullptr;)
    {
        CExtRichContentItem* pItem = m_listHeadElements.GetNext(pos);
        if (pItem->m_nKind != CExtRichContentItem::ITEM_LINK)
            continue;
        if (TrimmedAttributeValue(pItem, "type") != "text/css" || TrimmedAttributeValue(pItem, "rel") != "stylesheet")
            continue;
        const CString strHref = TrimmedAttributeValue(pItem, "href");
        if (strHref.IsEmpty())
            continue;
        if (!AttachStyleSheet(strHref, bSearchGlobal, bSearchLocal))
        {
            pItem->m_nParseStatus = CExtRichContentItem::PARSE_STYLE_SHEET_NOT_FOUND;
            ++nFailures;
        }
    }
    return nFailures;
}

bool CExtRichContentLayout::AttachStyleSheet(LPCTSTR pszName, bool bSearchGlobal, bool bSearchLocal)
{
    if (!bSearchGlobal && !bSearchLocal)
        return false;
    CExtRichContentLayout* pSheet = nullptr;
    if (bSearchGlobal)
        pSheet = KeptStyleSheet(GetGlobalObjects()->FindObject(pszName));
    if (pSheet == nullptr && bSearchLocal && m_pLocalObjects != nullptr)
        pSheet = KeptStyleSheet(m_pLocalObjects->FindObject(pszName));
    if (pSheet == nullptr)
        return false;
    AttachSheet(pSheet);
    return true;
}

void CExtRichContentLayout::AttachOwnStyleRules()
{
    AttachSheet(this);
}

void CExtRichContentLayout::AttachDefaultStyleSheet()
{
    AttachStyleSheet(g_szDefaultStyleSheetName, true, false);
}

bool CExtRichContentLayout::IsDefaultStyleSheet(const CExtRichContentLayout* pSheet)
{
    return pSheet != nullptr && pSheet == KeptStyleSheet(GetGlobalObjects()->FindObject(g_szDefaultStyleSheetName));
}

void CExtRichContentLayout::AttachAllStyleSheets(bool bSearchLocal, bool bSearchGlobal, bool bAddOwn)
{
    if (!bSearchLocal && !bSearchGlobal && !bAddOwn)
        return;
    CExtRichDocObjectContainer* arrContainers[2] = {bSearchGlobal ? GetGlobalObjects() : nullptr,
                                                    bSearchLocal ? m_pLocalObjects : nullptr};
    for (CExtRichDocObjectContainer* pContainer : arrContainers)
    {
        if (pContainer == nullptr)
            continue;
        for (POSITION pos = pContainer->GetStartPosition(); pos != nullptr;)
            AttachSheet(KeptStyleSheet(pContainer->GetNextObject(pos)));
    }
    if (bAddOwn)
        AttachOwnStyleRules();
}

int CExtRichContentLayout::GetScrollBarType(CExtRichContentItem* pItem)
{
    if (m_nRotationAngle != 0)
        return 5;
    if (pItem == nullptr)
        return 2;
    const int nType = pItem->GetStyle().m_nScrollBarType;
    if (nType == 1 && pItem->m_pParent != nullptr)
        return GetScrollBarType(pItem->m_pParent);
    if (nType == 0 || nType == 1)
        return pItem->QueryScrollBarType();
    return nType;
}

int CExtRichContentLayout::GetHorizontalScrollBarHeight(CExtRichContentItem* pItem)
{
    return (pItem != nullptr && m_nRotationAngle == 0 && pItem->GetScrollBarType() == 2)
               ? ::GetSystemMetrics(SM_CYHSCROLL)
               : 0;
}

int CExtRichContentLayout::GetVerticalScrollBarWidth(CExtRichContentItem* pItem)
{
    return (pItem != nullptr && m_nRotationAngle == 0 && pItem->GetScrollBarType() == 2)
               ? ::GetSystemMetrics(SM_CXVSCROLL)
               : 0;
}

namespace {

// Joins to the union what an item shows in the flow: its rectangle, unless
// it is empty, and what its children show, unless it clips them. Boxes
// positioned absolutely or fixed go by their offsets, outside the flow.
void JoinShownInFlow(CExtRichContentItem* pItem, RECT& rcUnion, bool& bFirst)
{
    if (pItem->m_nKind > CExtRichContentItem::ITEM_ELEMENT)
        return;
    const bool bElement = pItem->m_nKind == CExtRichContentItem::ITEM_ELEMENT;
    if (bElement && (!pItem->IsDisplayed() || IsPositionedAbsolutely(pItem)))
        return;
    const RECT& rc = pItem->m_rcItem;
    if (!IsEmpty(rc))
    {
        if (bFirst)
            rcUnion = rc;
        rcUnion.left = std::min(rcUnion.left, rc.left);
        rcUnion.top = std::min(rcUnion.top, rc.top);
        rcUnion.right = std::max(rcUnion.right, rc.right);
        rcUnion.bottom = std::max(rcUnion.bottom, rc.bottom);
        bFirst = false;
    }
    const int nOverflow = bElement ? pItem->GetStyle().m_nOverflow : 0;
    if (nOverflow == 1 || nOverflow == 2 || nOverflow == 3)
        return;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
        JoinShownInFlow(pItem->m_listChildren.GetNext(pos), rcUnion, bFirst);
}

} // namespace

void CExtRichContentLayout::Layout(HDC hDC, const RECT& rcLayout)
{
    if (m_listItems.IsEmpty())
        return;
    m_rcLayout = rcLayout;
    m_hExtentDC = nullptr;
    m_listPositionedItems.RemoveAll();
    m_listRelativeItems.RemoveAll();
    m_listDelayedBeforePositioned.RemoveAll();
    m_listDelayedTopmost.RemoveAll();
    AttachStyleSheets();
    CExtRichContentItem* pRoot = GetRootItem();
    if (pRoot == nullptr)
        return;
    pRoot->LayoutDocument(hDC, rcLayout);
    pRoot->ComputeBoundsFromChildren(true);
    // The document's extent holds all it shows in its flow: also what
    // overflows a box of a set size without being clipped, and the content
    // of a box left empty (a float as high as a percentage of nothing).
    bool bFirst = ::IsRectEmpty(&pRoot->m_rcItem) != FALSE;
    RECT rcShown = pRoot->m_rcItem;
    for (POSITION pos = pRoot->m_listChildren.GetHeadPosition(); pos != nullptr;)
        JoinShownInFlow(pRoot->m_listChildren.GetNext(pos), rcShown, bFirst);
    if (!bFirst)
        pRoot->m_rcItem = rcShown;
}

void CExtRichContentLayout::Paint(HDC hDC, const RECT& rcClip, POINT ptOrigin)
{
    CExtRichContentItem* pRoot = GetRootItem();
    if (pRoot != nullptr)
        pRoot->PaintDocument(hDC, rcClip, ptOrigin);
}

void CExtRichContentLayout::ComputeStyles(HDC hDC, bool bInvalidate, bool bRecurse)
{
    CExtRichContentItem* pRoot = GetRootItem();
    if (pRoot == nullptr)
        return;
    CExtRichStyleDescription parentStyle;
    parentStyle.m_font.AssignFromHandle(GetCurrentFontOfDC(hDC));
    pRoot->ComputeStyle(hDC, &parentStyle, bInvalidate, bRecurse);
}

bool CExtRichContentLayout::SetContent(const char* pszText, int nKind, UINT nDtFormat, DWORD dwExtendedFlags,
                                       bool bClearAll)
{
    if (nKind == TEXT_KIND_DETECT)
    {
        if (g_pfnDetectTextFormatKind == nullptr)
            return false;
        nKind = g_pfnDetectTextFormatKind(pszText, pszText != nullptr ? static_cast<int>(std::strlen(pszText)) : 0);
    }
    switch (nKind)
    {
    case TEXT_KIND_MARKUP:
        return ParseMarkup(pszText, bClearAll);
    case TEXT_KIND_STYLE_SHEET:
        return SetStyleSheetContent(pszText, bClearAll);
    case TEXT_KIND_PLAIN:
        return ParsePlainText(pszText, nDtFormat, dwExtendedFlags, bClearAll);
    default:
        return false;
    }
}

bool CExtRichContentLayout::SetStyleSheetContent(const char* pszText, bool bClearAll)
{
    Clear(bClearAll);
    m_nContentKind = CONTENT_STYLE_SHEET;
    if (pszText != nullptr && pszText[0] != '\0')
        ParseStyleSheetText(pszText);
    return true;
}

// ---- units ----------------------------------------------------------------------------------

int CExtRichContentLayout::PixelsFromPx(double dValue, bool)
{
    return ToPixels(dValue);
}

int CExtRichContentLayout::PixelsFromPoints(double dValue, bool bHorizontal)
{
    return RoundHalfUp(dValue * 0.35146 / 25.4 * GetScreenDpi(bHorizontal));
}

int CExtRichContentLayout::PixelsFromCentimetres(double dValue, bool bHorizontal)
{
    return RoundHalfUp(GetScreenDpi(bHorizontal) * dValue / 2.54);
}

int CExtRichContentLayout::PixelsFromEm(double dValue, const CExtRichStyleDescription& referenceStyle)
{
    return RoundHalfUp(ReferenceHeight(referenceStyle) * dValue);
}

int CExtRichContentLayout::PixelsFromQem(double dValue, const CExtRichStyleDescription& referenceStyle)
{
    return PixelsFromEm(dValue, referenceStyle);
}

int CExtRichContentLayout::PixelsFromPercent(double dValue, const CExtRichStyleDescription& referenceStyle)
{
    return RoundHalfUp(ReferenceHeight(referenceStyle) * dValue / 100.0);
}

int CExtRichContentLayout::PixelsFromInches(double dValue, bool bHorizontal)
{
    return RoundHalfUp(GetScreenDpi(bHorizontal) * dValue);
}

int CExtRichContentLayout::PixelsFromMillimetres(double dValue, bool bHorizontal)
{
    return RoundHalfUp(GetScreenDpi(bHorizontal) * dValue / 2.54 / 10.0);
}

int CExtRichContentLayout::PixelsFromEx(double dValue, bool)
{
    return ToPixels(dValue);
}

int CExtRichContentLayout::PixelsFromPicas(double dValue, bool bHorizontal)
{
    return PixelsFromPoints(12.0 * dValue, bHorizontal);
}
