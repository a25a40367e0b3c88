// What the month-calendar tests share: a locale pinned through the resource
// manager, a picker whose today is fixed and whose timer requests are
// recorded, a host window that records the picker's notifications, and
// real input through SendInput.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/menu/date_picker_wnd.h"

#include <utility>
#include <vector>

namespace date_picker_test {

using test_support::kLangEnglishUS;
using test_support::kLangPortugueseBrazil;
using test_support::PinnedLocale;

inline COleDateTime Date(int nYear, int nMonth, int nDay)
{
    COleDateTime dt;
    dt.SetDate(nYear, nMonth, nDay);
    return dt;
}

inline COleDateTime NullDate()
{
    COleDateTime dt;
    dt.SetStatus(COleDateTime::null);
    return dt;
}

// A picker with a fixed today, an optional first day of the week and the
// timer requests recorded.
class TestPicker : public CExtDatePickerWnd
{
public:
    COleDateTime m_dtToday = Date(2024, 3, 14);
    int m_nFirstDay = -1; // -1: the locale's
    std::vector<std::pair<UINT_PTR, UINT>> m_timers;

    void GetTodayDate(COleDateTime& dt) const override { dt = m_dtToday; }
    int GetFirstDayOfWeek() const override
    {
        return m_nFirstDay >= 0 ? m_nFirstDay : CExtDatePickerWnd::GetFirstDayOfWeek();
    }
    using CExtDatePickerWnd::TrackMonthList;

protected:
    void StartTimer(UINT_PTR nIdEvent, UINT nElapse) override
    {
        m_timers.emplace_back(nIdEvent, nElapse);
        CExtDatePickerWnd::StartTimer(nIdEvent, nElapse);
    }
};

// One selection notification as the receiver saw it.
struct Notice
{
    COleDateTime begin, end;
    bool bFinal;
    bool bCloseParent;
};

// The picker's parent: records the notifications and the cancel-mode
// messages it gets; may destroy the picker on the first final notice.
class Host : public CWnd
{
public:
    std::vector<Notice> m_notices;
    int m_nCancelModes = 0;
    CWnd* m_pDestroyOnFinal = nullptr;

    bool Open(int x = 40, int y = 40, int cx = 640, int cy = 480)
    {
        return CreateEx(0,
                        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                        "anfitriao", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy, nullptr, nullptr) != FALSE;
    }
    std::vector<bool> FinalBits() const
    {
        std::vector<bool> bits;
        for (const Notice& n : m_notices)
            bits.push_back(n.bFinal);
        return bits;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification)
        {
            const auto* pData = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam);
            m_notices.push_back({pData->m_dtBegin, pData->m_dtEnd, pData->m_bFinal, pData->m_bCloseParent});
            if (pData->m_bFinal && m_pDestroyOnFinal != nullptr)
            {
                m_pDestroyOnFinal->DestroyWindow();
                m_pDestroyOnFinal = nullptr;
            }
            return 0;
        }
        if (message == WM_CANCELMODE)
            ++m_nCancelModes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline void MoveTo(POINT pt)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
}

inline void Button(bool bDown, bool bRight = false)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bRight ? (bDown ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                           : (bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
}

inline void ClickAt(POINT pt)
{
    MoveTo(pt);
    Button(true);
    Button(false);
}

inline void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(::MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof in);
}

// The screen point at the centre of a client rectangle of the picker.
inline POINT ScreenCenter(const CWnd& wnd, const RECT& rcClient)
{
    POINT pt = CRect(rcClient).CenterPoint();
    ::ClientToScreen(wnd.GetSafeHwnd(), &pt);
    return pt;
}

// The cell of a date in the picker's blocks; empty when it is not shown.
inline CRect CellOf(const CExtDatePickerWnd& picker, const COleDateTime& dt, int nBlock = -1)
{
    for (int i = 0; i < picker.GetMonthCount(); ++i)
    {
        if (nBlock >= 0 && i != nBlock)
            continue;
        const CExtDatePickerWnd::MONTH_INFO* pMonth = picker.GetMonthAt(i);
        for (const auto& cell : pMonth->m_arrCells)
            if (cell.m_dt.GetStatus() == COleDateTime::valid && cell.m_dt == dt &&
                cell.m_dt.GetMonth() == pMonth->m_nMonth)
                return cell.m_rcCell;
    }
    return CRect(0, 0, 0, 0);
}

} // namespace date_picker_test
