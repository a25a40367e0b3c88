#include "client/ctl_history.h"

#include "auction/client_seam.h"
#include "auction/event_lines.h"
#include "auction/server_message.h"
#include "toolkit/docking/bars/control_bar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Each line keeps its kind character as item data and the shown text as the
// list box's string, so GetText answers the text as the user reads it.

BEGIN_MESSAGE_MAP(CCtlHistory, CListBox)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CCtlHistory::OnContextMenu(CWnd* pWnd, CPoint point)
{
    CExtControlBar* bar = DYNAMIC_DOWNCAST(CExtControlBar, GetParent());
    CFrameWnd* frame = bar != nullptr ? bar->GetDockingFrame() : nullptr;
    if (point.x != -1 || point.y != -1 || frame == nullptr)
    {
        CListBox::OnContextMenu(pWnd, point);
        return;
    }
    CRect row;
    const int selected = GetCurSel();
    if (selected == LB_ERR || GetItemRect(selected, &row) == LB_ERR)
    {
        GetClientRect(&row);
        row.bottom = row.top;
    }
    CPoint at(row.left + 8, row.CenterPoint().y);
    ClientToScreen(&at);
    CExtControlBar::TrackFrameBarsMenu(frame, bar, CExtControlBar::POPUP_MENU_EVENT_DATA::EVENT_BAR_CLIENT,
                                       WM_CONTEXTMENU, at);
}

void CCtlHistory::AddEvent(int what, CLot* lot, const CServerMessage* record)
{
    if (m_hWnd == nullptr)
        return;
    if (what == kViewEvent && record != nullptr)
    {
        char line[kEventLineSize];
        FormatEventLine(line, sizeof(line), *record, lot, true);
        if (line[0] != '\0' && line[0] != '0')
            QueueLine(line[0], line + 1);
    }
    m_bSelectLast = true;
    ArmFlush();
}

void CCtlHistory::AddLine(LPCSTR text)
{
    if (m_hWnd == nullptr)
        return;
    QueueLine('0', text);
    m_bSelectLast = true;
    ArmFlush();
}

int CCtlHistory::AddKindLine(char kind, LPCSTR text)
{
    if (m_hWnd == nullptr)
        return -1;
    FlushPending();
    return AppendLine(kind, text);
}

void CCtlHistory::QueueLine(char kind, LPCSTR text)
{
    const size_t length = text ? strnlen(text, kMaxLineLength) : 0;
    m_pending.push_back(PendingLine{kind, std::string(text ? text : "", length)});
    // Each addition deletes at most one line, so no more lines of the queue
    // can survive than the larger of the maximum and the list's length (the
    // list is asked only once the queue outgrows the maximum).
    if (int(m_pending.size()) <= std::max<int>(0, m_maximum))
        return;
    const size_t keep = size_t(std::max<int>({0, m_maximum, GetCount()}));
    while (m_pending.size() > keep)
        m_pending.pop_front();
}

void CCtlHistory::ArmFlush()
{
    if (!m_bFlushPending)
    {
        m_bFlushPending = true;
        SetTimer(kFlushTimer, kFlushDelayMs, nullptr);
    }
}

void CCtlHistory::FlushPending()
{
    if (!m_bFlushPending)
        return;
    m_bFlushPending = false;
    if (m_hWnd == nullptr)
    {
        m_pending.clear();
        return;
    }
    KillTimer(kFlushTimer);
    // The lines go in with drawing off: the list scrolls and repaints once.
    const bool many = m_pending.size() > 1;
    if (many)
        SetRedraw(FALSE);
    for (const PendingLine& line : m_pending)
        AppendLine(line.kind, line.text.c_str());
    m_pending.clear();
    if (m_bSelectLast)
    {
        m_bSelectLast = false;
        const int count = GetCount();
        if (count > 0)
            SetCurSel(count - 1);
    }
    if (many)
    {
        SetRedraw(TRUE);
        Invalidate(FALSE);
    }
}

int CCtlHistory::AppendLine(char kind, LPCSTR text)
{
    char line[kMaxLineLength + 1];
    const size_t length = text ? strnlen(text, kMaxLineLength) : 0;
    std::memcpy(line, text ? text : "", length);
    line[length] = '\0';
    int index = AddString(line);
    if (index < 0)
        return index;
    SetItemData(index, static_cast<unsigned char>(kind));
    if (GetCount() > m_maximum)
    {
        DeleteString(0);
        --index;
    }
    return index;
}

void CCtlHistory::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFlushTimer)
    {
        FlushPending();
        return;
    }
    CListBox::OnTimer(nIDEvent);
}

void CCtlHistory::OnDestroy()
{
    if (m_bFlushPending)
        KillTimer(kFlushTimer);
    m_bFlushPending = false;
    m_pending.clear();
    CListBox::OnDestroy();
}

char CCtlHistory::GetLineKind(int index) const
{
    if (m_hWnd == nullptr || index < 0 || index >= GetCount())
        return '0';
    return static_cast<char>(GetItemData(index) & 0xFF);
}

COLORREF CCtlHistory::KindColour(char kind)
{
    switch (kind)
    {
    case '2':
        return kCountingColour;
    case '3':
        return kFinishedColour;
    default:
        return kPlainColour;
    }
}

void CCtlHistory::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kRowHeight;
    lpMeasureItemStruct->itemWidth = kRowWidth;
}

void CCtlHistory::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (int(dis->itemID) < 0)
        return;
    // The selected line shows as selected while the list holds the focus
    // (where Shift+F10 opens the menu at it); otherwise the line keeps its
    // kind's colour, as the last line, always selected, must.
    const bool bShowSelected = (dis->itemState & ODS_SELECTED) != 0 && ::GetFocus() == m_hWnd;
    if (dis->itemAction != ODA_DRAWENTIRE && !bShowSelected)
    {
        // Unselected or the focus gone: the list's own erasing and a whole
        // drawing put the line back as it was.
        ::InvalidateRect(m_hWnd, &dis->rcItem, TRUE);
        return;
    }
    HDC hdc = dis->hDC;
    const int length = int(::SendMessageA(m_hWnd, LB_GETTEXTLEN, dis->itemID, 0));
    if (length < 0)
        return;
    char line[kMaxLineLength + 1];
    int shown = 0;
    if (length <= kMaxLineLength)
        shown = int(::SendMessageA(m_hWnd, LB_GETTEXT, dis->itemID, LPARAM(line)));
    if (shown < 0)
        shown = 0;
    line[shown] = '\0';

    // Only the text is painted, on its kind's background; the row itself is
    // not filled (but for the selected line). The line holds the server's
    // names: an "&" in one is shown, not taken for a mnemonic.
    COLORREF back = KindColour(static_cast<char>(dis->itemData & 0xFF));
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    if (bShowSelected)
    {
        back = ::GetSysColor(COLOR_HIGHLIGHT);
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        const COLORREF oldFill = ::SetBkColor(hdc, back);
        ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &dis->rcItem, nullptr, 0, nullptr);
        ::SetBkColor(hdc, oldFill);
    }
    const COLORREF oldBack = ::SetBkColor(hdc, back);
    const int oldMode = ::SetBkMode(hdc, OPAQUE);
    const COLORREF oldText = ::SetTextColor(hdc, text);
    RECT rc = dis->rcItem;
    ::DrawTextA(hdc, line, shown, &rc, DT_LEFT | DT_TOP | DT_NOPREFIX);
    if (bShowSelected)
        ::DrawFocusRect(hdc, &dis->rcItem);
    ::SetTextColor(hdc, oldText);
    ::SetBkMode(hdc, oldMode);
    ::SetBkColor(hdc, oldBack);
}

void CCtlHistory::InvalidateSelectedLine()
{
    CRect row;
    const int selected = GetCurSel();
    if (selected != LB_ERR && GetItemRect(selected, &row) != LB_ERR)
        InvalidateRect(&row, TRUE);
}

void CCtlHistory::OnSetFocus(CWnd* pOldWnd)
{
    CListBox::OnSetFocus(pOldWnd);
    InvalidateSelectedLine();
}

void CCtlHistory::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    InvalidateSelectedLine();
}

INT_PTR CCtlHistory::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (m_hWnd == nullptr)
        return -1;
    const DWORD hit = DWORD(::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
    const int index = int(LOWORD(hit));
    if (HIWORD(hit) != 0 || index >= GetCount())
        return -1;
    RECT row;
    if (::SendMessageA(m_hWnd, LB_GETITEMRECT, WPARAM(index), LPARAM(&row)) == LB_ERR || !::PtInRect(&row, point))
        return -1;
    const int length = int(::SendMessageA(m_hWnd, LB_GETTEXTLEN, WPARAM(index), 0));
    if (length <= 0 || length > kMaxLineLength)
        return -1;
    char line[kMaxLineLength + 1];
    const int got = int(::SendMessageA(m_hWnd, LB_GETTEXT, WPARAM(index), LPARAM(line)));
    if (got <= 0)
        return -1;
    line[got] = '\0';
    // The text's width as DrawItem draws it, in the list's font.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT need = row;
    HDC hdc = ::GetDC(m_hWnd);
    const HGDIOBJ oldFont = ::SelectObject(hdc, HGDIOBJ(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    ::DrawTextA(hdc, line, got, &need, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
    ::SelectObject(hdc, oldFont);
    ::ReleaseDC(m_hWnd, hdc);
    if (need.right <= client.right)
        return -1;
    if (pTI != nullptr && pTI->cbSize >= TTTOOLINFOA_V1_SIZE)
    {
        // A long line's tip wraps at the list's width rather than running
        // off the screen.
        const AFX_THREAD_STATE* pState = AfxGetThreadState();
        if (pState->m_pToolTip != nullptr && pState->m_pToolTip->m_hWnd != nullptr)
            pState->m_pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, std::max<LONG>(300, client.right));
        // The tip takes an "&" for a mnemonic: each is doubled to be shown.
        CString tip(line);
        tip.Replace("&", "&&");
        const size_t size = size_t(tip.GetLength()) + 1;
        char* copy = static_cast<char*>(std::malloc(size));
        if (copy == nullptr)
            return -1;
        std::memcpy(copy, tip.GetString(), size);
        pTI->hwnd = m_hWnd;
        pTI->uId = UINT_PTR(index) + 1;
        pTI->rect = row;
        pTI->lpszText = copy;
    }
    return index + 1;
}
