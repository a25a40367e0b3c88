// The event history in the "Histórico" bar: a list box with one line per
// auction event, its background coloured by the line's kind (count-down
// yellow, negotiated or withdrawn red, everything else white). It never
// holds more lines than the session's maximum ("MaxMessageSize"): the oldest
// line goes when a new one would exceed it.
//
// Lines of the session arrive one event at a time, thousands a second on a
// busy lot: they wait in a queue and reach the list together on a timer, so
// that a burst costs one scroll and one repaint of the list, not one each.
#pragma once

#include "framework/framework.h"

#include <deque>
#include <string>

class CLot;
class CServerMessage;

class CCtlHistory : public CListBox
{
public:
    enum
    {
        kRowHeight = 14,
        kRowWidth = 300,
        kMaxLineLength = 510, // longer texts are cut
        // The timer that adds the queued lines, and its delay.
        kFlushTimer = 0x4C48,
        kFlushDelayMs = 40
    };
    static constexpr COLORREF kCountingColour = RGB(255, 255, 0); // kind '2'
    static constexpr COLORREF kFinishedColour = RGB(255, 0, 0);   // kind '3'
    static constexpr COLORREF kPlainColour = RGB(255, 255, 255);  // any other kind

    // Lines cut at the list's right edge show their whole text in a tip.
    CCtlHistory() { EnableToolTips(TRUE); }

    // kViewEvent with a record: queues the event's standard line (events
    // without one add nothing). In every case the last line is selected
    // when the queue is flushed, which scrolls it into view.
    void AddEvent(int what, CLot* lot, const CServerMessage* record);
    // Queues a plain line (kind '0'), selected when it is added.
    void AddLine(LPCSTR text);
    // Appends a line of a kind ('0', '2', '3', 'x' ...) at once, after the
    // queued ones; returns its index or a negative value. When the list
    // then holds more lines than the maximum, its first line is deleted
    // (one per addition).
    int AddKindLine(char kind, LPCSTR text);

    // Adds the queued lines (oldest first, as if each came alone), keeps
    // the maximum and selects the last line when an event asked for it.
    void FlushPending();
    bool HasPending() const { return m_bFlushPending; }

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
    // A line whose text runs past the list's right edge is a tool whose
    // tip is the whole text (allocated for the framework, which frees it).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // From the keyboard (Shift+F10, the menu key): the menu of the bar
    // that holds the list, at the selected line (the list's top when no
    // line is selected), rather than at the pointer.
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDestroy();
    // The selected line shows as selected while the list holds the focus.
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    struct PendingLine
    {
        char kind;
        std::string text;
    };
    // Queues a line; the queue drops lines that could not survive the
    // flush.
    void QueueLine(char kind, LPCSTR text);
    void ArmFlush();
    // Appends one line, deleting the first one when the list then holds
    // more than the maximum; its index or a negative value.
    int AppendLine(char kind, LPCSTR text);
    void InvalidateSelectedLine();

    short m_maximum = 50;
    std::deque<PendingLine> m_pending;
    bool m_bSelectLast = false;
    bool m_bFlushPending = false;
};
