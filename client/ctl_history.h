// The event history in the "Histórico" bar: a list box that appends one line
// per event and keeps at most the session's maximum number of lines.
//
// Kept small for now: plain lines drawn in the list's colours. The history's
// own painting (line kinds and colours) comes with the full history list.
#pragma once

#include "framework/framework.h"

class CLot;
class CServerMessage;

class CCtlHistory : public CListBox {
public:
    CCtlHistory() = default;

    // With what == 0 and a record: appends the event's standard line (none
    // for events without one) and selects it.
    void AddEvent(int what, CLot* lot, const CServerMessage* record);
    // Appends a line and selects it; the oldest lines go beyond the limit.
    void AddLine(LPCSTR text);
    // The limit; below 1 counts as 1.
    void SetMaximum(int maximum) { m_maximum = maximum < 1 ? 1 : maximum; }
    int GetMaximum() const { return m_maximum; }

protected:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    int m_maximum = 50;
};
