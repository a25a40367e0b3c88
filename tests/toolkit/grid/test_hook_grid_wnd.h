// A grid window for the cell tests: a child of a plain test window, its bars
// hidden, a paint manager of the test's, and the hooks the cells ask, each
// recorded by name and answering what the test sets (by default what the
// grid window answers). The header clicks and committed edits the cells
// hand the grid are recorded too.
#pragma once

#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/grid_wnd.h"

#include <string>
#include <vector>

class CTestHookGridWnd : public CExtGridWnd
{
public:
    bool CreateIn(HWND hParent, DWORD dwItemStyle, int cx, int cy)
    {
        m_wScrollWndFlags |= HideScrollBars;
        return Create(CWnd::FromHandle(hParent), CRect(0, 0, cx, cy), 1, dwItemStyle,
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL);
    }
    CExtPaintManager* GetPaintManager() override
    {
        return m_pPaintManager != nullptr ? m_pPaintManager : CExtGridWnd::GetPaintManager();
    }
    CExtPaintManager* m_pPaintManager = nullptr;
    // A stand-in for an in-place editor.
    void SetEditor(HWND hWnd) { m_hWndInplaceEditor = hWnd; }

    // Every hook asked, by name.
    std::vector<std::string> m_vecHooks;
    int Count(const char* pszHook) const
    {
        int n = 0;
        for (const std::string& str : m_vecHooks)
            n += str == pszHook ? 1 : 0;
        return n;
    }

    // ---- painting, font and colours ----
    bool m_bPaintBackground = false, m_bPaintCell = false, m_bPaintText = false;
    std::vector<int> m_vecTextPhases;
    HFONT m_hFont = nullptr;
    bool m_bFontMustBeDestroyed = false;
    COLORREF m_clrText = COLORREF(-1), m_clrBack = COLORREF(-1);
    bool HookPaintCellBackground(const CExtGridCell&, CDC&, LONG, LONG, INT, INT, const RECT&, DWORD, DWORD) override
    {
        m_vecHooks.push_back("PaintCellBackground");
        return m_bPaintBackground;
    }
    bool HookPaintCell(const CExtGridCell&, CDC&, LONG, LONG, INT, INT, const RECT&, DWORD, DWORD) override
    {
        m_vecHooks.push_back("PaintCell");
        return m_bPaintCell;
    }
    bool HookPaintCellText(int nPhase, const CExtGridCell&, const RECT&, CDC&, LONG, LONG, INT, INT, DWORD,
                           DWORD) override
    {
        m_vecHooks.push_back("PaintCellText");
        m_vecTextPhases.push_back(nPhase);
        return nPhase == 0 && m_bPaintText;
    }
    HFONT HookQueryCellFont(const CExtGridCell&, LONG, LONG, INT, INT, DWORD, bool& bFontMustBeDestroyed,
                            DWORD) override
    {
        m_vecHooks.push_back("QueryCellFont");
        bFontMustBeDestroyed = m_bFontMustBeDestroyed;
        return m_hFont;
    }
    COLORREF OnQueryCellTextColor(const CExtGridCell&, CDC&, int, int, DWORD) override
    {
        m_vecHooks.push_back("QueryCellTextColor");
        return m_clrText;
    }
    COLORREF HookQueryCellBackColor(const CExtGridCell&, CDC&) override
    {
        m_vecHooks.push_back("QueryCellBackColor");
        return m_clrBack;
    }

    // ---- buttons and steps ----
    // When set, the button query is answered: this answer, enabled.
    bool m_bAnswerButtons = false, m_bButtonAnswer = false, m_bButtonEnabled = false;
    bool m_bHandlePress = false, m_bHandleClick = false;
    // Steps: -1 not handled, else the answer (handled).
    int m_nCanStep = -1, m_nStep = -1;
    std::vector<INT> m_vecPressed, m_vecClicked;
    bool HookQueryButtonInfo(INT, const CExtGridCell&, LONG, LONG, INT, INT, bool* pbEnabled, bool*, bool*, UINT*,
                             bool& bAnswer) override
    {
        m_vecHooks.push_back("QueryButtonInfo");
        if (!m_bAnswerButtons)
            return false;
        if (pbEnabled != nullptr)
            *pbEnabled = m_bButtonEnabled;
        bAnswer = m_bButtonAnswer;
        return true;
    }
    bool HookCellButtonPressed(CExtGridCell&, INT nButtonType, const RECT&, const RECT&, LONG, LONG, INT, INT) override
    {
        m_vecHooks.push_back("CellButtonPressed");
        m_vecPressed.push_back(nButtonType);
        return m_bHandlePress;
    }
    bool HookCellButtonClicked(CExtGridCell&, INT nButtonType, const RECT&, const RECT&, LONG, LONG, INT, INT) override
    {
        m_vecHooks.push_back("CellButtonClicked");
        m_vecClicked.push_back(nButtonType);
        return m_bHandleClick;
    }
    bool Step(const char* pszHook, int nAnswer, bool& bHandled)
    {
        m_vecHooks.push_back(pszHook);
        bHandled = nAnswer >= 0;
        return nAnswer > 0;
    }
    bool HookCanIncrement(const CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled) override
    {
        return Step("CanIncrement", m_nCanStep, bHandled);
    }
    bool HookCanDecrement(const CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled) override
    {
        return Step("CanDecrement", m_nCanStep, bHandled);
    }
    bool HookIncrement(CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled) override
    {
        return Step("Increment", m_nStep, bHandled);
    }
    bool HookDecrement(CExtGridCell&, LONG, LONG, INT, INT, bool& bHandled) override
    {
        return Step("Decrement", m_nStep, bHandled);
    }

    // ---- tips ----
    // When set, the tip text the grid supplies.
    bool m_bSupplyTip = false;
    CString m_strTip;
    bool HookCellTipText(const CExtGridCell&, const CExtGridHitTestInfo&, CString& strText) override
    {
        m_vecHooks.push_back("CellTipText");
        if (!m_bSupplyTip)
            return false;
        strText = m_strTip;
        return true;
    }

    // ---- the hover's tips and expansion ----
    // The records a content expansion was scheduled for with a delay: the
    // delay is the test's to end (by posting the timer), no timer is set.
    std::vector<CPoint> m_vecScheduled;
    std::vector<UINT> m_vecDelays;
    int m_nTipsShown = 0;
    void ScheduleContentExpand(const CExtGridHitTestInfo& hit, UINT nDelay) override
    {
        if (nDelay != 0)
        {
            m_vecScheduled.push_back(CPoint(hit.m_nColNo, hit.m_nRowNo));
            m_vecDelays.push_back(nDelay);
            return;
        }
        CExtGridWnd::ScheduleContentExpand(hit, nDelay);
    }
    bool ShowCellTip(const CExtGridHitTestInfo& hit) override
    {
        ++m_nTipsShown;
        return CExtGridWnd::ShowCellTip(hit);
    }

    // ---- what the cells hand the grid ----
    struct HeaderClick
    {
        int nButton;
        UINT nKeyFlags;
        bool bAllowDrag;
        bool bSort;
        CExtGridDataSortOrder order;
        bool bMerge, bColumns;
    };
    std::vector<HeaderClick> m_vecHeaderClicks;
    bool m_bRecordHeaderClicks = false;
    void TrackHeaderClick(CExtGridCell* pCell, const CExtGridHitTestInfo& hit, int nButton, UINT nKeyFlags,
                          bool bAllowDrag, const CExtGridDataSortOrder* pOrder, bool bMerge, bool bColumns) override
    {
        if (!m_bRecordHeaderClicks)
        {
            CExtGridWnd::TrackHeaderClick(pCell, hit, nButton, nKeyFlags, bAllowDrag, pOrder, bMerge, bColumns);
            return;
        }
        HeaderClick click{nButton, nKeyFlags, bAllowDrag, pOrder != nullptr, {}, bMerge, bColumns};
        if (pOrder != nullptr)
            click.order = *pOrder;
        m_vecHeaderClicks.push_back(click);
    }
    int m_nCommitted = 0;
    void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                bool bAdvance) override
    {
        ++m_nCommitted;
        CExtGridWnd::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
    }
};
