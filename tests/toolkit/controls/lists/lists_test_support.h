// What the header and list tests share: a parent window that records the
// header's notifications and registered messages, a header that records the
// resize steps it hands to a list, a theme that records the items it is asked
// to paint, a header in a plain top-level window with columns of given
// widths, and small icons made on the spot.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/controls/lists/header_ctrl.h"
#include "toolkit/controls/lists/list_ctrl.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <string>
#include <vector>

namespace lists_test {

// One WM_NOTIFY of a header, or its registered button click (code 0).
struct HeaderNote
{
    UINT nCode;
    int nItem;
    int nButton;
};

inline std::string CodeName(UINT nCode)
{
    switch (nCode)
    {
    case HDN_BEGINTRACKA:
        return "begintrack";
    case HDN_ENDTRACKA:
        return "endtrack";
    case HDN_ITEMCHANGEDA:
        return "changed";
    case HDN_ITEMCLICKA:
        return "click";
    case HDN_ITEMDBLCLICKA:
        return "dblclick";
    case HDN_BEGINDRAG:
        return "begindrag";
    case HDN_ENDDRAG:
        return "enddrag";
    case 0:
        return "button";
    default:
        return "code " + std::to_string(static_cast<int>(nCode));
    }
}

// A framework window over a test window that records what its children
// tell it and answers HDN_BEGINDRAG with m_lBeginDragAnswer.
class CRecordingParent : public CWnd
{
public:
    std::vector<HeaderNote> m_notes;
    std::vector<std::pair<WPARAM, LPARAM>> m_commands;
    std::vector<WPARAM> m_nextDlgCtl;
    LRESULT m_lBeginDragAnswer = 0;
    bool m_bRecordChanges = true;

    // The notes as "code item/button" words; without the changes, the
    // item-changing and item-changed notes (the platform's header sends them
    // for every width set) are left out.
    std::string Notes(bool bWithChanges = true) const
    {
        std::string s;
        for (const HeaderNote& n : m_notes)
        {
            if (!bWithChanges && (n.nCode == HDN_ITEMCHANGEDA || n.nCode == HDN_ITEMCHANGINGA ||
                                  n.nCode == HDN_ITEMCHANGEDW || n.nCode == HDN_ITEMCHANGINGW))
                continue;
            s += (s.empty() ? "" : " ") + CodeName(n.nCode) + " " + std::to_string(n.nItem) +
                 (n.nCode == HDN_ITEMCLICKA ? "/" + std::to_string(n.nButton) : "");
        }
        return s;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            const auto* pNM = reinterpret_cast<const NMHEADERA*>(lParam);
            const UINT nCode = pNM->hdr.code;
            char szClass[32] = {};
            ::GetClassNameA(pNM->hdr.hwndFrom, szClass, sizeof szClass);
            if (::lstrcmpiA(szClass, WC_HEADERA) == 0 && nCode >= HDN_LAST && nCode <= HDN_FIRST)
            {
                m_notes.push_back({nCode, pNM->iItem, pNM->iButton});
                return nCode == HDN_BEGINDRAG ? m_lBeginDragAnswer : 0;
            }
        }
        if (message == CExtHeaderCtrl::g_nMsgHeaderButtonClick)
        {
            m_notes.push_back({0, static_cast<int>(wParam), 0});
            return 0;
        }
        if (message == WM_COMMAND)
            m_commands.emplace_back(wParam, lParam);
        if (message == WM_NEXTDLGCTL)
            m_nextDlgCtl.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A header that records the resize records it would hand to a list.
class CTestHeader : public CExtHeaderCtrl
{
public:
    std::vector<int> m_trackWidths;
    void NotifyListTrack(NMHEADERA* pNMHeader) override
    {
        if (pNMHeader->hdr.code == HDN_TRACKA && pNMHeader->pitem != nullptr &&
            (pNMHeader->pitem->mask & HDI_WIDTH) != 0)
            m_trackWidths.push_back(pNMHeader->pitem->cxy);
        CExtHeaderCtrl::NotifyListTrack(pNMHeader);
    }
};

// One PaintHeaderCtrlItem call.
struct PaintedHeaderItem
{
    int nItem;
    CRect rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton, rcButtonIcon;
    bool bSorted, bAscending, bHover, bPressed, bButtonHot;
    std::string text;
};

class CRecordingHeaderTheme : public CExtPaintManager
{
    DECLARE_DYNCREATE(CRecordingHeaderTheme)
public:
    std::vector<PaintedHeaderItem> m_items;
    int m_nBackgrounds = 0;

    void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam) override
    {
        ++m_nBackgrounds;
        CExtPaintManager::PaintHeaderCtrlBackground(dc, rc, pHelperSrc, lParam);
    }
    void PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText, RECT rcSortArrow,
                             RECT rcButton, RECT rcButtonIcon, bool bSorted, bool bSortAscending, int nItemIndex,
                             int nItemCount, const CExtCmdIcon& icon, const CExtCmdIcon& iconButton, bool bHover,
                             bool bPressed, bool bButtonEvent, LPCTSTR lpszText, CObject* pHelperSrc,
                             LPARAM lParam) override
    {
        m_items.push_back(PaintedHeaderItem{nItemIndex, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton,
                                            rcButtonIcon, bSorted, bSortAscending, bHover, bPressed, bButtonEvent,
                                            lpszText != nullptr ? lpszText : ""});
        CExtPaintManager::PaintHeaderCtrlItem(dc, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton,
                                              rcButtonIcon, bSorted, bSortAscending, nItemIndex, nItemCount, icon,
                                              iconButton, bHover, bPressed, bButtonEvent, lpszText, pHelperSrc, lParam);
    }
    // The last painting of an item; nullptr when it was not painted.
    const PaintedHeaderItem* Last(int nItem) const
    {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
            if (it->nItem == nItem)
                return &*it;
        return nullptr;
    }
};

// A 32-bit icon of the given size, filled with one colour.
inline HICON MakeSolidIcon(int cx, int cy, COLORREF clr)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hColor);
    RECT rc = {0, 0, cx, cy};
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hDC, hMask);
    ::PatBlt(hDC, 0, 0, cx, cy, BLACKNESS);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmColor = hColor;
    ii.hbmMask = hMask;
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

inline void SetIcon(CExtCmdIcon& icon, int cx, int cy, COLORREF clr = RGB(0, 128, 0))
{
    icon.AssignFromHICON(MakeSolidIcon(cx, cy, clr), false);
}

// A header of given column widths at the top of a plain top-level window,
// under the recording theme.
class HeaderFixture : public ::testing::Test
{
protected:
    static constexpr int kHeaderHeight = 24;

    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CRecordingHeaderTheme)));
        m_pWindow = new test_support::TestWindow(400, 200);
        ASSERT_TRUE(m_parent.SubclassWindow(m_pWindow->hwnd()));
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        if (m_header.GetSafeHwnd() != nullptr)
            m_header.DestroyWindow();
        m_parent.UnsubclassWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    void CreateHeader(std::initializer_list<int> widths, DWORD dwStyle = HDS_BUTTONS | HDS_DRAGDROP)
    {
        ASSERT_TRUE(m_header.Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(0, 0, 360, kHeaderHeight), &m_parent, 7));
        int i = 0;
        for (int cx : widths)
        {
            std::string text(1, static_cast<char>('A' + i));
            HDITEMA hdi = {};
            hdi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            hdi.fmt = HDF_LEFT | HDF_STRING;
            hdi.cxy = cx;
            hdi.pszText = const_cast<char*>(text.c_str());
            m_header.InsertItem(i++, &hdi);
        }
        m_header.UpdateWindow();
    }
    CRecordingHeaderTheme& Theme() { return *static_cast<CRecordingHeaderTheme*>(g_PaintManager.GetPM()); }
    CRect ItemRect(int nItem)
    {
        CRect rc;
        m_header.GetItemRect(nItem, &rc);
        return rc;
    }
    CPoint ToScreen(CPoint pt)
    {
        m_header.ClientToScreen(&pt);
        return pt;
    }
    std::string OrderText()
    {
        const int n = m_header.GetItemCount();
        std::vector<int> order(static_cast<size_t>(n));
        m_header.GetOrderArray(order.data(), n);
        std::string s;
        for (int v : order)
            s += static_cast<char>('A' + v);
        return s;
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CRecordingParent m_parent;
    CTestHeader m_header;
};

} // namespace lists_test
