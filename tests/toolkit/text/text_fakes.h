// Stand-ins of the theme core for text tests: a paint-manager holder that
// claims a given Windows version, and visual styles that open for "BUTTON"
// only and record what they were asked.
#pragma once

#include "toolkit/base/pm_bridge.h"
#include "toolkit/text/text_services.h"

#include <string>
#include <vector>

// Puts a recording text service in place of the current one for as long as the object lives. Every
// way of opening a theme runs through one helper that sets the open flag, and the text calls run
// through another that logs them, so a test can compare the order of calls in m_calls as plain
// strings. The results a test needs to steer, such as the extent's return code and the fill
// colour, are public fields to set beforehand. The holder is separate: it supplies a version and
// no installed manager.
class FakePmHolder : public CExtPmHolder
{
public:
    FakePmHolder(DWORD dwMajor, DWORD dwMinor) { ApplyOsVersion(dwMajor, dwMinor, VER_PLATFORM_WIN32_NT); }
    CExtPaintManager* GetInstalled() override { return nullptr; }
    bool IsNotificationSource(CWnd*) override { return true; }
};

class FakeTextServices : public CExtTextServices
{
public:
    // Fakes may be nested but must be destroyed in reverse order, because each one puts back the
    // provider it found. If the outer fake went first, the inner one would later reinstall a
    // pointer to a dead object.
    FakeTextServices() { m_pBefore = SetProvider(this); }
    ~FakeTextServices() override { SetProvider(m_pBefore); }

    bool IsThemeOpen() override { return m_bOpen; }
    HTHEME OpenThemeForWindow(HWND hWnd, LPCWSTR pszClassList) override { return Open("open", hWnd, pszClassList); }
    HTHEME OpenThemeForWindowEx(HWND hWnd, LPCWSTR pszClassList, DWORD dwFlags) override
    {
        m_dwOpenFlags = dwFlags;
        return Open("open-ex", hWnd, pszClassList);
    }
    HRESULT CloseCachedTheme(bool bKeep) override
    {
        m_calls.push_back(bKeep ? "close-keep" : "close");
        m_bOpen = false;
        // 1 is a success code other than S_OK, so SUCCEEDED accepts it while a comparison with
        // S_OK does not.
        return 1;
    }
    HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                          DWORD, const RECT* pRect) override
    {
        Text("draw", nPartId, nStateId, pszText, nLength, dwTextFlags);
        Fill(hDC, pRect);
        return S_OK;
    }
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                            RECT* pRect, const DTTOPTS* pOptions) override
    {
        Text("draw-ex", nPartId, nStateId, pszText, nLength, dwTextFlags);
        // Copied by value, so a test can look at the options after the caller's structure is gone.
        // pOptions must not be null.
        m_options = *pOptions;
        Fill(hDC, pRect);
        return S_OK;
    }
    HRESULT GetThemeTextExtent(HDC, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags,
                               const RECT*, RECT* pExtent) override
    {
        Text("extent", nPartId, nStateId, pszText, nLength, dwTextFlags);
        *pExtent = {0, 0, 40, 13};
        // The 40 by 13 extent is written even when m_hrExtent is set to a failure code.
        return m_hrExtent;
    }
    HFONT GetNormalFont() override { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }
    int UiScale(int nValue, int) override { return nValue; }
    bool GetScrollBarMetrics(int&, int&, int&, int&, int&, int&) override { return false; }

    std::vector<std::string> m_calls;
    HWND m_hWndOpened = nullptr;
    std::wstring m_strClassList;
    DWORD m_dwOpenFlags = 0;
    DTTOPTS m_options = {};
    HRESULT m_hrExtent = S_OK;
    DWORD m_dwLastTextFlags = 0; // of the last text call
    // Not -1: the text calls fill their rectangle with this colour (in the
    // device context they were given), standing for the glyphs.
    COLORREF m_clrFill = static_cast<COLORREF>(-1);
    // The theme is open from the start (opened by someone else).
    void SetOpen(bool bOpen) { m_bOpen = bOpen; }

private:
    HTHEME Open(const char* pszCall, HWND hWnd, LPCWSTR pszClassList)
    {
        m_calls.push_back(pszCall);
        m_hWndOpened = hWnd;
        m_strClassList = pszClassList != nullptr ? pszClassList : L"";
        // The whole string has to match, case included: "Button" or "BUTTON;EDIT" does not open. A
        // failed open also clears a flag left by an earlier one.
        m_bOpen = m_strClassList == L"BUTTON";
        // The handle is only a non-null token and must not reach the real theme functions.
        return m_bOpen ? reinterpret_cast<HTHEME>(this) : nullptr;
    }
    void Text(const char* pszCall, int nPartId, int nStateId, const char* pszText, int nLength, DWORD dwTextFlags)
    {
        m_dwLastTextFlags = dwTextFlags;
        // Part 1, state 2 and "OK" measured by a draw call give "draw 1/2 OK calc". Exactly
        // nLength characters are copied, so the length must be the real one and not -1.
        m_calls.push_back(std::string(pszCall) + " " + std::to_string(nPartId) + "/" + std::to_string(nStateId) + " " +
                          std::string(pszText, nLength) + ((dwTextFlags & DT_CALCRECT) != 0 ? " calc" : ""));
    }
    void Fill(HDC hDC, const RECT* pRect)
    {
        if (m_clrFill == static_cast<COLORREF>(-1) || pRect == nullptr)
            return;
        HBRUSH hBrush = ::CreateSolidBrush(m_clrFill);
        ::FillRect(hDC, pRect, hBrush);
        ::DeleteObject(hBrush);
    }

    CExtTextServices* m_pBefore;
    bool m_bOpen = false;
};
