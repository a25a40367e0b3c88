#include "client/ctl_history.h"

#include "auction/client_seam.h"
#include "auction/event_lines.h"
#include "auction/server_message.h"

#include <cstring>

// Each line keeps its kind character as item data and the shown text as the
// list box's string, so GetText answers the text as the user reads it.

void CCtlHistory::AddEvent(int what, CLot* lot, const CServerMessage* record)
{
    if (m_hWnd == nullptr)
        return;
    if (what == kViewEvent && record != nullptr)
    {
        char line[kEventLineSize];
        FormatEventLine(line, sizeof(line), *record, lot, true);
        if (line[0] != '\0' && line[0] != '0')
            AddKindLine(line[0], line + 1);
    }
    const int count = GetCount();
    if (count > 0)
        SetCurSel(count - 1);
}

void CCtlHistory::AddLine(LPCSTR text)
{
    const int index = AddKindLine('0', text);
    if (index >= 0)
    {
        const int count = GetCount();
        if (count > 0)
            SetCurSel(count - 1);
    }
}

int CCtlHistory::AddKindLine(char kind, LPCSTR text)
{
    if (m_hWnd == nullptr)
        return -1;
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
    if (int(dis->itemID) < 0 || dis->itemAction != ODA_DRAWENTIRE)
        return;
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
    // not filled, and an "&" marks the next character as DrawText does.
    const COLORREF oldBack = ::SetBkColor(hdc, KindColour(static_cast<char>(dis->itemData & 0xFF)));
    const int oldMode = ::SetBkMode(hdc, OPAQUE);
    const COLORREF oldText = ::SetTextColor(hdc, ::GetSysColor(COLOR_WINDOWTEXT));
    RECT rc = dis->rcItem;
    ::DrawTextA(hdc, line, shown, &rc, DT_LEFT | DT_TOP);
    ::SetTextColor(hdc, oldText);
    ::SetBkMode(hdc, oldMode);
    ::SetBkColor(hdc, oldBack);
}
