#include "client/ctl_history.h"

#include "auction/event_lines.h"
#include "auction/server_message.h"

void CCtlHistory::AddEvent(int what, CLot* lot, const CServerMessage* record)
{
    if (what != 0 || !record)
        return;
    char line[kEventLineSize];
    FormatEventLine(line, sizeof(line), *record, lot, false);
    if (line[0])
        AddLine(line);
}

void CCtlHistory::AddLine(LPCSTR text)
{
    if (!GetSafeHwnd() || !text)
        return;
    SetRedraw(FALSE);
    while (GetCount() >= m_maximum && GetCount() > 0)
        DeleteString(0);
    const int index = AddString(text);
    SetRedraw(TRUE);
    if (index >= 0)
        SetCurSel(index);
    Invalidate(FALSE);
}

void CCtlHistory::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    TEXTMETRIC tm = {};
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(hdc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::GetTextMetrics(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    lpMeasureItemStruct->itemHeight = UINT(tm.tmHeight + 2);
}

void CCtlHistory::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (int(dis->itemID) < 0)
        return;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HDC hdc = dis->hDC;
    ::FillRect(hdc, &dis->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CString text;
    GetText(int(dis->itemID), text);
    const int mode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF colour = ::SetTextColor(hdc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT rc = dis->rcItem;
    rc.left += 2;
    ::DrawTextA(hdc, text, text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(hdc, colour);
    ::SetBkMode(hdc, mode);
}
