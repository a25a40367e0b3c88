/*
 * Turns calls on the client seam into Call entries in one list, which a test reads back
 * afterwards. The recording overrides fill the fields that fit their kind, leave the rest zero or
 * empty, and hand the entry to Record. One mutex guards the list and the message-box answer, and
 * GetCalls returns copies made under it.
 */
#include "tests/auction/recording_client_seam.h"

#include "auction/server_message.h"
#include "auction/session_settings.h"

namespace {

// A null becomes an empty text, since std::string must not be built from a null pointer.
std::string Text(LPCSTR s)
{
    return s != nullptr ? std::string(s) : std::string();
}

} // namespace

// Takes m_lock itself, and std::mutex is not recursive, so callers must not hold it.
void CRecordingClientSeam::Record(Call call)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(call));
}

void CRecordingClientSeam::OnLotChanged(int what, const CServerMessage* record, int index)
{
    Record(Call{kLotChanged, what, index, record != nullptr ? record->GetCode() : WORD(0), nullptr, {}, {}, 0});
}

void CRecordingClientSeam::KeepAnswering()
{
    Record(Call{kKeepAnswering, 0, 0, 0, nullptr, {}, {}, 0});
}

// The record's code is copied but the lot is kept as a bare pointer, so it may be dereferenced
// only while the lot lives.
void CRecordingClientSeam::AddEvent(int what, CLot* lot, const CServerMessage* record)
{
    Record(Call{kEvent, what, 0, record != nullptr ? record->GetCode() : WORD(0), lot, {}, {}, 0});
}

void CRecordingClientSeam::AddHistoryLine(LPCSTR text)
{
    Record(Call{kHistoryLine, 0, 0, 0, nullptr, Text(text), {}, 0});
}

void CRecordingClientSeam::AddTickerText(LPCSTR text)
{
    Record(Call{kTickerText, 0, 0, 0, nullptr, Text(text), {}, 0});
}

void CRecordingClientSeam::ShowNotification(LPCSTR text, int flag, CLot* lot)
{
    Record(Call{kNotification, flag, 0, 0, lot, Text(text), {}, 0});
}

int CRecordingClientSeam::MessageBox(HWND, LPCSTR text, LPCSTR title, UINT style)
{
    Record(Call{kMessageBox, 0, 0, 0, nullptr, Text(text), Text(title), style});
    // Locked only after Record has released the mutex; one guard around both would deadlock.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_answer;
}

CClientList& CRecordingClientSeam::GetClientList()
{
    return m_clients;
}

void CRecordingClientSeam::OnSettingsChanged(const CSessionSettings& settings)
{
    Record(Call{kSettingsChanged, settings.historyMaximum, 0, 0, nullptr, Text(settings.serverName), {}, 0});
}

void CRecordingClientSeam::SetMessageBoxAnswer(int id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answer = id;
}

std::vector<CRecordingClientSeam::Call> CRecordingClientSeam::GetCalls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

std::vector<CRecordingClientSeam::Call> CRecordingClientSeam::GetCalls(CallKind kind) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<Call> out;
    for (const Call& c : m_calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Empties the calls only; the set answer and the client list stay.
void CRecordingClientSeam::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
}
