// Shared pieces of the icon editor dialog tests: icons made from pixel
// rows, the icon's pixels read back, the dialog run for real with steps
// given from a timer inside its modal loop, and commands posted by the
// editor's keyboard table taken off the dialog's queue.
#pragma once

#include "framework/framework.h"

#include "tests/support/modal_steps.h"
#include "toolkit/toolbar/iconedit/icon_edit_dlg.h"
#include "toolkit/toolbar/iconedit/iconedit_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace icon_edit_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
// Pixels of this colour become transparent in the icons the tests make.
constexpr COLORREF kKey = RGB(1, 2, 3);

// An icon of cx x cy filled with clr; the pixels for which fnTransparent
// answers true are transparent.
inline bool MakeIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF clr,
                     const std::function<bool(int, int)>& fnTransparent = nullptr)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    {
        CExtImageEditWnd::CSurfaceDC dc(hBitmap);
        dc.FillSolidRect(0, 0, cx, cy, clr);
        if (fnTransparent)
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    if (fnTransparent(x, y))
                        dc.SetPixel(x, y, kKey);
    }
    return icon.AssignFromHBITMAP(hBitmap, fnTransparent ? kKey : COLORREF(-1));
}

// The colour of an icon pixel, COLORREF(-1) for a transparent one.
inline COLORREF IconPixel(const CExtCmdIcon& icon, int x, int y)
{
    BYTE nAlpha = 0;
    const COLORREF clr = icon.m_bmpNormal.GetPixelColor(x, y, &nAlpha);
    return nAlpha == 0 ? COLORREF(-1) : clr;
}

// The commands posted to the dialog, taken off its queue.
inline std::vector<UINT> TakePostedCommands(HWND hWndDialog)
{
    std::vector<UINT> arrCommands;
    MSG msg;
    while (::PeekMessageA(&msg, hWndDialog, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        arrCommands.push_back(LOWORD(msg.wParam));
    return arrCommands;
}

// A command update answered by the dialog: check, enable and text.
class RecordingCmdUI : public CCmdUI
{
public:
    explicit RecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn != FALSE; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
    bool m_bEnabled = false;
    int m_nCheck = -1;
    std::string m_strText;
};

inline RecordingCmdUI QueryCommand(CExtIconEditDlg& dlg, UINT nID)
{
    RecordingCmdUI ui(nID);
    dlg.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
}

inline LPARAM ClientPoint(CPoint pt)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

// The client point of the middle of an image pixel of the editor.
inline CPoint PixelPoint(CExtImageEditWnd& editor, int x, int y)
{
    const CRect rc = editor.ImageToClientRect(CRect(x, y, x + 1, y + 1), false);
    return rc.CenterPoint();
}

// A mouse drag over image pixels with real messages.
inline void DragPixels(CExtImageEditWnd& editor, CPoint ptFrom, CPoint ptTo, bool bRelease = true)
{
    editor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(PixelPoint(editor, ptFrom.x, ptFrom.y)));
    editor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(PixelPoint(editor, ptTo.x, ptTo.y)));
    if (bRelease)
        editor.SendMessage(WM_LBUTTONUP, 0, ClientPoint(PixelPoint(editor, ptTo.x, ptTo.y)));
}

inline std::string WindowText(CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return std::string(static_cast<LPCTSTR>(str));
}

using Step = test_support::ModalSteps::Step;

// Runs the dialog with the steps; the last step should end it.
inline int RunDialog(CExtIconEditDlg& dlg, std::vector<Step> steps, bool* pbShown = nullptr)
{
    return test_support::ModalSteps::Run(dlg, std::move(steps), pbShown);
}

inline Step EndWith(int nResult)
{
    return [nResult](HWND hWnd) { ::PostMessageA(hWnd, WM_COMMAND, static_cast<WPARAM>(nResult), 0); };
}

} // namespace icon_edit_test
