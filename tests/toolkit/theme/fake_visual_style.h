// A scripted visual style for painter tests. While a fake_visual_style::Scope
// lives, the holder's visual-styles access sees visual styles switched on for
// controls (or, with bThemed false, no visual-styles library at all). Every
// class opens unless listed in FailingClasses(); parts measure PartSize();
// each background drawn is recorded (class, part, state, rectangle, clip)
// and, unless DrawResult() was set to a failure or FillsParts() to false,
// filled inside its clip rectangle with kPartColor, so that a test also sees
// where the part went.
#pragma once

#include "toolkit/theme/paint_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fake_visual_style {

constexpr COLORREF kPartColor = RGB(12, 34, 56);

struct DrawnPart
{
    std::wstring strClass;
    int nPart;
    int nState;
    CRect rc;
    CRect rcClip;
};

class Scope
{
public:
    explicit Scope(bool bThemed) : m_saved(g_PaintManager.m_UxTheme.m_entryPoints)
    {
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        Drawn().clear();
        Opened().clear();
        FailingClasses().clear();
        PartSize() = {15, 15};
        DrawResult() = S_OK;
        FillsParts() = true;
        CExtUxTheme::EntryPoints& ep = g_PaintManager.m_UxTheme.m_entryPoints;
        ep = CExtUxTheme::EntryPoints();
        if (!bThemed)
            return;
        ep.pfnIsThemeActive = []() -> BOOL WINAPI { return TRUE; };
        ep.pfnIsAppThemed = []() -> BOOL WINAPI { return TRUE; };
        ep.pfnGetThemeAppProperties = []() -> DWORD WINAPI { return STAP_ALLOW_CONTROLS; };
        ep.pfnOpenThemeData = [](HWND, LPCWSTR pszClass) -> HTHEME WINAPI {
            const std::wstring strClass = pszClass != nullptr ? pszClass : L"";
            const std::vector<std::wstring>& failing = FailingClasses();
            if (std::find(failing.begin(), failing.end(), strClass) != failing.end())
                return nullptr;
            Opened().push_back(strClass);
            return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(Opened().size()));
        };
        ep.pfnCloseThemeData = [](HTHEME) -> HRESULT WINAPI { return S_OK; };
        ep.pfnGetThemePartSize = [](HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE* pSize) -> HRESULT WINAPI {
            *pSize = PartSize();
            return S_OK;
        };
        ep.pfnDrawThemeBackground = [](HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                                       const RECT* pClip) -> HRESULT WINAPI {
            const size_t nIndex = static_cast<size_t>(reinterpret_cast<INT_PTR>(hTheme)) - 1;
            const CRect rcClip(pClip != nullptr ? *pClip : *pRect);
            Drawn().push_back(
                {nIndex < Opened().size() ? Opened()[nIndex] : L"?", nPart, nState, CRect(*pRect), rcClip});
            if (FAILED(DrawResult()) || !FillsParts())
                return DrawResult();
            CRect rcFill;
            rcFill.IntersectRect(pRect, &rcClip);
            HBRUSH hBrush = ::CreateSolidBrush(kPartColor);
            ::FillRect(hDC, &rcFill, hBrush);
            ::DeleteObject(hBrush);
            return S_OK;
        };
    }
    ~Scope()
    {
        g_PaintManager.m_UxTheme.CloseCachedTheme();
        g_PaintManager.m_UxTheme.m_entryPoints = m_saved;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    static std::vector<DrawnPart>& Drawn()
    {
        static std::vector<DrawnPart> s_arrDrawn;
        return s_arrDrawn;
    }
    static std::vector<std::wstring>& FailingClasses()
    {
        static std::vector<std::wstring> s_arrFailing;
        return s_arrFailing;
    }
    static SIZE& PartSize()
    {
        static SIZE s_size = {15, 15};
        return s_size;
    }
    // What every background drawing answers.
    static HRESULT& DrawResult()
    {
        static HRESULT s_hrDraw = S_OK;
        return s_hrDraw;
    }
    // Whether a drawn part is filled with kPartColor (else nothing is
    // painted).
    static bool& FillsParts()
    {
        static bool s_bFills = true;
        return s_bFills;
    }
    // The part and state of every background drawn, in drawing order.
    static std::vector<std::pair<int, int>> PartsAndStates()
    {
        std::vector<std::pair<int, int>> parts;
        for (const DrawnPart& part : Drawn())
            parts.emplace_back(part.nPart, part.nState);
        return parts;
    }

private:
    static std::vector<std::wstring>& Opened()
    {
        static std::vector<std::wstring> s_arrOpened;
        return s_arrOpened;
    }

    CExtUxTheme::EntryPoints m_saved;
};

} // namespace fake_visual_style
