// Shared helpers of the field editor tests: a pinned locale, a parent window
// that records (and may veto) the change notifications together with the
// value the editor held when each arrived, and a modeless dialog made from
// an in-memory template.
#pragma once

#include "framework/framework.h"

#include "tests/support/test_window.h"
#include "tests/toolkit/base/pinned_locale.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/pickers/duration_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pickers_test {

using test_support::kLangEnglishUS;
using test_support::kLangPortugueseBrazil;
using test_support::PinnedLocale;

// The texts of the editor's visible items, in array order, joined by "|".
inline std::string ShownItems(const CExtDurationWnd& wnd)
{
    std::string s;
    for (INT_PTR i = 0; i < wnd.GetItemCount(); ++i)
    {
        const CExtDurationWnd::ITEM_INFO* pItem = wnd.GetItemAt(i);
        if (!pItem->IsVisible())
            continue;
        if (!s.empty())
            s += "|";
        s += static_cast<LPCTSTR>(wnd.GetItemText(pItem));
    }
    return s;
}

// Each character of the text as a WM_KEYDOWN of its own code.
inline void SendKeyCodes(CWnd& wnd, const char* pszKeys)
{
    for (const char* p = pszKeys; *p != '\0'; ++p)
        wnd.SendMessage(WM_KEYDOWN, static_cast<UINT>(*p), 0);
}

// The platform's own answer for the language.
inline std::string LocaleText(WORD nLangId, LCTYPE nType)
{
    char sz[200] = {};
    ::GetLocaleInfoA(MAKELCID(nLangId, SORT_DEFAULT), nType, sz, static_cast<int>(sizeof(sz)));
    return sz;
}

// One change notification as the parent saw it.
struct Notice
{
    UINT nMessage;
    CExtDurationWnd::CHANGING_NOTIFICATION record;
    LPARAM lParam;
    double dblStoredAtArrival; // what the editor's value read when it arrived
};

// A top-level window that records the change notifications of its child
// editor; m_nReply answers the before-change ones.
class CNoticeParent : public CWnd
{
public:
    CNoticeParent()
    {
        CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 40, 40, 460, 200, nullptr, nullptr);
    }
    ~CNoticeParent() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }

    std::vector<Notice> m_notices;
    LRESULT m_nReply = 0;
    UINT m_nMessage = CExtDurationWnd::g_nMsgChangingNotification;
    // Reads the stored value when a notice arrives.
    double (*m_pfnStored)(CWnd* pEditor) = nullptr;
    CWnd* m_pEditor = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nMessage && wParam != 0)
        {
            Notice notice{};
            notice.nMessage = message;
            notice.record = *reinterpret_cast<const CExtDurationWnd::CHANGING_NOTIFICATION*>(wParam);
            notice.lParam = lParam;
            notice.dblStoredAtArrival = m_pfnStored != nullptr && m_pEditor != nullptr ? m_pfnStored(m_pEditor) : 0.0;
            m_notices.push_back(notice);
            return notice.record.m_bChanged == 0 ? m_nReply : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A modeless dialog made from an in-memory template (no controls; tests add
// theirs). DM_GETDEFID answers m_nDefIdReply when it is not 0.
class CTemplateDialog : public CDialog
{
public:
    CTemplateDialog()
    {
        struct
        {
            DLGTEMPLATE dlg;
            WORD menu, cls, title;
        } tpl = {};
        tpl.dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
        tpl.dlg.cx = 260;
        tpl.dlg.cy = 120;
        CreateIndirect(&tpl.dlg, nullptr);
        SetWindowPos(&CWnd::wndTop, 60, 60, 480, 240, SWP_SHOWWINDOW);
    }
    ~CTemplateDialog() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    std::vector<WPARAM> m_commands;
    LRESULT m_nDefIdReply = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(wParam);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == DM_GETDEFID && m_nDefIdReply != 0)
            return m_nDefIdReply;
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

inline LPARAM PointParam(CPoint pt)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

} // namespace pickers_test
