#include "toolkit/text/draw_text.h"

#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/text_services.h"

#include <cstring>
#include <mbctype.h>
#include <mbstring.h>

bool g_bUseNativeDrawText = false;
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

// Draws or measures through the visual-styles engine; false when no visual
// style is available for the class list, or the engine failed.
bool DrawThemedText(HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat, HWND hWndTheme,
                    const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId, int nThemeStateId,
                    const DTTOPTS* pThemeTextOptions, int& nHeight)
{
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pServices == nullptr || pHolder == nullptr || !pHolder->m_bOsXPPlus)
        return false;
    bool bOpened = false;
    if (!pServices->IsThemeOpen())
    {
        const HWND hWnd = hWndTheme != nullptr ? hWndTheme : ::GetDesktopWindow();
        HTHEME hTheme = nullptr;
        if (pHolder->m_bOsVistaPlus)
            hTheme = pServices->OpenThemeForWindowEx(hWnd, pszThemeClassList, dwThemeOpenFlags);
        if (hTheme == nullptr)
            hTheme = pServices->OpenThemeForWindow(hWnd, pszThemeClassList);
        if (hTheme == nullptr)
            return false;
        bOpened = true;
    }
    RECT rcExtent = {0, 0, 0, 0};
    bool bDone = pServices->GetThemeTextExtent(hDC, nThemePartId, nThemeStateId, pszText, nLength,
                                               nFormat | DT_CALCRECT, pRect, &rcExtent) == S_OK;
    if (bDone)
    {
        nHeight = rcExtent.bottom - rcExtent.top;
        if ((nFormat & DT_CALCRECT) != 0)
        {
            pRect->right = pRect->left + (rcExtent.right - rcExtent.left);
            pRect->bottom = pRect->top + nHeight;
        }
        else if (pThemeTextOptions != nullptr && pHolder->m_bOsVistaPlus)
        {
            DTTOPTS options = *pThemeTextOptions;
            options.dwSize = sizeof options;
            if ((options.dwFlags & DTT_TEXTCOLOR) == 0)
            {
                options.dwFlags |= DTT_TEXTCOLOR;
                options.crText = ::GetTextColor(hDC);
            }
            RECT rcDraw = *pRect;
            bDone = pServices->DrawThemeTextEx(hDC, nThemePartId, nThemeStateId, pszText, nLength, nFormat, &rcDraw,
                                               &options) == S_OK;
        }
        else
        {
            bDone =
                pServices->DrawThemeText(hDC, nThemePartId, nThemeStateId, pszText, nLength, nFormat, 0, pRect) == S_OK;
        }
    }
    if (bOpened)
        pServices->CloseCachedTheme(false);
    return bDone;
}

// Embossed text through DrawStateA, placed in the rectangle as DrawTextA
// would place it.
int DrawEmbossedText(HDC hDC, const char* pszText, int nLength, const RECT& rc, UINT nFormat,
                     const TextDrawOptions& options)
{
    RECT rcText = rc;
    const int nHeight = ::DrawTextA(hDC, pszText, nLength, &rcText, nFormat | DT_CALCRECT);
    const int cx = rcText.right - rcText.left, cy = rcText.bottom - rcText.top;
    int x = rc.left, y = rc.top;
    if ((nFormat & DT_CENTER) != 0)
        x += (rc.right - rc.left - cx) / 2;
    else if ((nFormat & DT_RIGHT) != 0)
        x = rc.right - cx;
    if ((nFormat & DT_SINGLELINE) != 0)
    {
        if ((nFormat & DT_VCENTER) != 0)
            y += (rc.bottom - rc.top - cy) / 2;
        else if ((nFormat & DT_BOTTOM) != 0)
            y = rc.bottom - cy;
    }
    ::DrawStateA(hDC, options.hBrush, options.pfnOutput, reinterpret_cast<LPARAM>(pszText),
                 static_cast<WPARAM>(nLength), x, y, cx, cy, options.nStateFlags | DST_TEXT);
    return nHeight;
}

// The drawing both paths share until the rich-content engine draws them:
// themed text when a class list is given and the text is not rotated,
// embossed text with an options record, DrawTextA otherwise. The angle is
// rounded, but the text is drawn unrotated.
int DrawTextPassThrough(int nAngle, HDC hDC, const char* pszText, int nLength, RECT* pRect, UINT nFormat,
                        HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags, int nThemePartId,
                        int nThemeStateId, const DTTOPTS* pThemeTextOptions, const TextDrawOptions* pOptions)
{
    const int nRoundedAngle = RoundTextAngle(nAngle);
    RECT rcClip;
    if (pRect == nullptr)
    {
        ::GetClipBox(hDC, &rcClip);
        pRect = &rcClip;
    }
    if (nLength == 0)
    {
        if ((nFormat & DT_CALCRECT) != 0)
        {
            pRect->right = pRect->left;
            pRect->bottom = pRect->top;
        }
        return 0;
    }
    int nHeight = 0;
    if (nRoundedAngle == 0 && pszThemeClassList != nullptr && pszThemeClassList[0] != L'\0' &&
        DrawThemedText(hDC, pszText, nLength, pRect, nFormat, hWndTheme, pszThemeClassList, dwThemeOpenFlags,
                       nThemePartId, nThemeStateId, pThemeTextOptions, nHeight))
        return nHeight;
    if (pOptions != nullptr && (nFormat & DT_CALCRECT) == 0)
        return DrawEmbossedText(hDC, pszText, nLength, *pRect, nFormat, *pOptions);
    return ::DrawTextA(hDC, pszText, nLength, pRect, nFormat);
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
    return DrawTextPassThrough(nAngle, hDC, pszText, nLength, pRect, nFormat, hWndTheme, pszThemeClassList,
                               dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions, pOptions);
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
                    DWORD /*dwExtendedFlags*/, HWND hWndTheme, const wchar_t* pszThemeClassList, DWORD dwThemeOpenFlags,
                    int nThemePartId, int nThemeStateId, const DTTOPTS* pThemeTextOptions,
                    const TextDrawOptions* pOptions)
{
    if (hDC == nullptr || pszText == nullptr || pszText[0] == '\0')
        return 0;
    if (nLength < 0)
        nLength = StringLength(pszText);
    nFormat &= ~static_cast<UINT>(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    return DrawTextPassThrough(nAngle, hDC, pszText, nLength, pRect, nFormat, hWndTheme, pszThemeClassList,
                               dwThemeOpenFlags, nThemePartId, nThemeStateId, pThemeTextOptions, pOptions);
}
