// A client seam for tests: records every call in order and answers message
// boxes with a settable button id. Thread-safe (message boxes may come from
// any thread). Owns a client list of its own.
#pragma once

#include "auction/client_seam.h"

#include <mutex>
#include <string>
#include <vector>

class CRecordingClientSeam : public CClientSeam
{
public:
    enum CallKind
    {
        kLotChanged,
        kEvent,
        kHistoryLine,
        kTickerText,
        kNotification,
        kMessageBox,
        kSettingsChanged,
        kKeepAnswering
    };
    struct Call
    {
        CallKind kind;
        int what;          // OnLotChanged/AddEvent: what; ShowNotification: flag; OnSettingsChanged: history maximum
        int index;         // OnLotChanged: index
        WORD code;         // code of the record, 0 without one
        CLot* lot;         // AddEvent, ShowNotification
        std::string text;  // lines, ticker texts, notifications, message-box texts, server names
        std::string title; // message boxes
        UINT style;        // message boxes
    };

    CRecordingClientSeam() = default;

    void OnLotChanged(int what, const CServerMessage* record, int index) override;
    void AddEvent(int what, CLot* lot, const CServerMessage* record) override;
    void AddHistoryLine(LPCSTR text) override;
    void AddTickerText(LPCSTR text) override;
    void ShowNotification(LPCSTR text, int flag, CLot* lot) override;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) override;
    CClientList& GetClientList() override;
    void OnSettingsChanged(const CSessionSettings& settings) override;
    void KeepAnswering() override;

    void SetMessageBoxAnswer(int id);
    std::vector<Call> GetCalls() const;              // a copy, safe across threads
    std::vector<Call> GetCalls(CallKind kind) const; // only the calls of one kind
    void Clear();

private:
    void Record(Call call);

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    int m_answer = IDOK;
    CClientList m_clients;
};
