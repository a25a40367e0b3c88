#include "auction/client_seam.h"

#include "auction/server_message.h"

#include <atomic>

namespace {

// Stands in until the client windows install their seam: shows nothing,
// answers every message box with IDOK and keeps a client list of its own.
class CDefaultClientSeam : public CClientSeam
{
public:
    void OnLotChanged(int, const CServerMessage*, int) override {}
    void AddEvent(int, CLot*, const CServerMessage*) override {}
    void AddHistoryLine(LPCSTR) override {}
    void AddTickerText(LPCSTR) override {}
    void ShowNotification(LPCSTR, int, CLot*) override {}
    int MessageBox(HWND, LPCSTR, LPCSTR, UINT) override { return IDOK; }
    CClientList& GetClientList() override { return m_clients; }

private:
    CClientList m_clients;
};

CDefaultClientSeam& DefaultSeam()
{
    static CDefaultClientSeam seam;
    return seam;
}

std::atomic<CClientSeam*> g_seam{nullptr};

} // namespace

CClientSeam* SetClientSeam(CClientSeam* seam)
{
    CClientSeam* previous = g_seam.exchange(seam);
    return previous != nullptr ? previous : &DefaultSeam();
}

CClientSeam& GetClientSeam()
{
    CClientSeam* seam = g_seam.load();
    return seam != nullptr ? *seam : DefaultSeam();
}

int AppMessageBox(LPCSTR text, LPCSTR title, UINT style)
{
    return GetClientSeam().MessageBox(nullptr, text, title, style);
}

int AppMessageBoxEx(HWND owner, LPCSTR text, LPCSTR title, UINT style)
{
    return GetClientSeam().MessageBox(owner, text, title, style);
}
