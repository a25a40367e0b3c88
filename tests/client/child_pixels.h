// Whether each control of a dialog shows on the screen what it paints: the
// control's own picture (through WM_PRINT into a bitmap, whatever covers or
// clips it) against the dialog's pixels at its place. The ink of the picture
// (its pixels far from its background) must be found on the screen; a control
// covered by a sibling, or clipped away, shows the sibling's pixels instead.
#pragma once

#include "framework/platform.h"
#include "tests/support/pixel_capture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace child_pixels {

inline bool IsGroupBox(HWND hWnd)
{
    char szClass[32] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return ::lstrcmpiA(szClass, "Button") == 0 && (::GetWindowLongA(hWnd, GWL_STYLE) & 0xF) == BS_GROUPBOX;
}

inline int Distance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

inline bool Near(COLORREF a, COLORREF b)
{
    return Distance(a, b) <= 64;
}

// The share (0..1) of the control's ink found at its place on the screen
// (`screen`: the dialog's client area); -1 when its picture has no ink to
// look for (an empty field, an empty label).
inline double ShownShare(HWND hWndDialog, const test_support::PixelCapture& screen, HWND hWndChild)
{
    constexpr COLORREF kFill = RGB(255, 0, 255);
    test_support::PixelCapture printed;
    if (!printed.CapturePrinted(hWndChild, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, kFill))
        return -1.0;
    std::map<COLORREF, int> counts;
    for (int y = 0; y < printed.Height(); ++y)
        for (int x = 0; x < printed.Width(); ++x)
            ++counts[printed.GetPixel(x, y)];
    COLORREF background = kFill;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
        {
            most = count;
            background = colour;
        }
    // WM_PRINT may place the client area where it lies in the window (past
    // a border) or at the bitmap's corner: the best place a few pixels
    // around the client area's is taken.
    POINT clientOrigin = {0, 0};
    ::MapWindowPoints(hWndChild, hWndDialog, &clientOrigin, 1);
    // Past a border: the picture starts at the window's corner, the client
    // area's width of border before the client area.
    RECT rcWindow = {};
    ::GetWindowRect(hWndChild, &rcWindow);
    POINT clientOnScreen = {0, 0};
    ::ClientToScreen(hWndChild, &clientOnScreen);
    const POINT places[] = {{0, 0}, {rcWindow.left - clientOnScreen.x, rcWindow.top - clientOnScreen.y}};
    double best = -1.0;
    for (const POINT& place : places)
        for (int dy = place.y - 3; dy <= place.y + 3; ++dy)
            for (int dx = place.x - 3; dx <= place.x + 3; ++dx)
            {
                int ink = 0, found = 0;
                for (int y = 0; y < printed.Height(); ++y)
                    for (int x = 0; x < printed.Width(); ++x)
                    {
                        // Ink: the pixels far from the picture's background (the
                        // cores of letters, lines and glyphs; the edges of
                        // smoothed letters depend on the background a control is
                        // given).
                        const COLORREF c = printed.GetPixel(x, y);
                        if (c == kFill || Distance(c, background) < 112)
                            continue;
                        ++ink;
                        if (Near(screen.GetPixel(clientOrigin.x + dx + x, clientOrigin.y + dy + y), c))
                            ++found;
                    }
                if (ink >= 8)
                    best = std::max(best, double(found) / ink);
            }
    return best;
}

// The controls (id and text) whose ink is not on the screen: less than a
// tenth of it found at their place (a covered control shows none of it; a
// shown one most, though an edit's text comes out of WM_PRINT with its
// letters placed a little differently). Group boxes are left out: they
// leave their interior to the controls they group.
inline std::vector<std::string> ChildrenNotShown(HWND hWndDialog)
{
    std::vector<std::string> missing;
    test_support::PixelCapture screen;
    if (!screen.CaptureWindow(hWndDialog, true))
        return {"(the dialog could not be captured)"};
    for (HWND h = ::GetWindow(hWndDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(h) || IsGroupBox(h))
            continue;
        const double share = ShownShare(hWndDialog, screen, h);
        if (share < 0.0 || share >= 0.1)
            continue;
        char szText[128] = {};
        ::GetWindowTextA(h, szText, sizeof(szText));
        missing.push_back(std::to_string(::GetDlgCtrlID(h)) + " \"" + szText + "\" " +
                          std::to_string(int(share * 100)) + "%");
    }
    if (!missing.empty())
        screen.SaveForDebug("children_not_shown");
    return missing;
}

// Every control painted, then each group box painted again alone, as after a
// change of its caption or state: what a user then sees.
inline void PaintAsAfterAGroupChange(HWND hWndDialog)
{
    ::RedrawWindow(hWndDialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    for (HWND h = ::GetWindow(hWndDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && IsGroupBox(h))
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
}

} // namespace child_pixels
