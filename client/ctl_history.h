// The event history in the "Histórico" bar: a list box with one line per
// auction event, its background coloured by the line's kind (count-down
// yellow, negotiated or withdrawn red, everything else white). It never
// holds more lines than the session's maximum ("MaxMessageSize"): the oldest
// line goes when a new one would exceed it.
#pragma once

#include "framework/framework.h"

class CLot;
class CServerMessage;

class CCtlHistory : public CListBox
{
public:
    enum
    {
        kRowHeight = 14,
        kRowWidth = 300,
        kMaxLineLength = 510 // longer texts are cut
    };
    static constexpr COLORREF kCountingColour = RGB(255, 255, 0); // kind '2'
    static constexpr COLORREF kFinishedColour = RGB(255, 0, 0);   // kind '3'
    static constexpr COLORREF kPlainColour = RGB(255, 255, 255);  // any other kind

    CCtlHistory() = default;

    // kViewEvent with a record: appends the event's standard line (events
    // without one add nothing). In every case the last line is selected,
    // which scrolls it into view.
    void AddEvent(int what, CLot* lot, const CServerMessage* record);
    // Appends a plain line (kind '0') and selects it.
    void AddLine(LPCSTR text);
    // Appends a line of a kind ('0', '2', '3', 'x' ...); returns its index or
    // a negative value. When the list then holds more lines than the
    // maximum, its first line is deleted (one per addition).
    int AddKindLine(char kind, LPCSTR text);

    // The maximum, a 16-bit setting compared as a signed value: 0 or less
    // keeps the list empty.
    void SetMaximum(int maximum) { m_maximum = static_cast<short>(maximum); }
    int GetMaximum() const { return m_maximum; }

    // The kind character of a line ('0' for a line that does not exist).
    char GetLineKind(int index) const;
    // The background of a line kind.
    static COLORREF KindColour(char kind);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    short m_maximum = 50;
};
