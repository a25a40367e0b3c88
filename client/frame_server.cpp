// The main frame's handlers of the connection's records. The receiving
// thread blocks in SendMessage until each handler returns, so records are
// applied strictly in order, and only on the user-interface thread.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/packed_transfer.h"
#include "auction/server_message.h"
#include "client/app.h"
#include "client/dlg_loading.h"
#include "client/dlg_rooms.h"

namespace {

// While the bulk load is applied, the window's messages are served at least
// this often (milliseconds of the installed clock).
const int64_t kLoadPumpMs = 25;

int64_t LoadClockNow()
{
    return CClock::Get().SteadyMilliseconds();
}

// Copies a 60-byte record out of the thread's block and frees the block.
CServerMessage TakeRecord(LPARAM lParam)
{
    HLOCAL block = reinterpret_cast<HLOCAL>(lParam);
    CServerMessage record(reinterpret_cast<const void*>(lParam));
    LocalFree(block);
    return record;
}

} // namespace

LRESULT CFrame::OnServerMessage(WPARAM, LPARAM lParam)
{
    if (!lParam)
        return 0;
    theAuction.OnServerMessage(TakeRecord(lParam));
    return 0;
}

LRESULT CFrame::OnRoomListMessage(WPARAM, LPARAM lParam)
{
    if (!lParam)
        return 0;
    const CServerMessage record = TakeRecord(lParam);
    if (!theAuction.OnRoomListRecord(record))
        return 0;
    WORD mask = 0;
    // Nothing chosen counts as Cancel: the client never asks for a room the
    // user did not pick.
    if (RunRoomsDialog(mask) == IDOK && mask != 0)
    {
        theAuction.ChooseRooms(mask);
        OpenLoadingDialog();
    }
    else
    {
        theAuction.GetConnection().Close();
    }
    return 0;
}

INT_PTR CFrame::RunRoomsDialog(WORD& mask)
{
    CDlgRooms dialog(theAuction.GetRoomList(), this);
    const INT_PTR result = dialog.DoModal();
    mask = result == IDOK ? dialog.GetChosenMask() : 0;
    return result;
}

void CFrame::OpenLoadingDialog()
{
    CDlgLoading::Open(this, theAuction.GetConnection());
}

CDlgLoading* CFrame::GetLoadingDialog() const
{
    return CDlgLoading::GetCurrent();
}

void CFrame::ShowProgress()
{
    // Nothing without a dialog; a cancelled one ends itself here. The total
    // is the server's announced count, which only drives this display: a
    // negative one shows as an empty transfer.
    CDlgLoading::SetProgress(unsigned(m_recordsDone > 0 ? m_recordsDone : 0),
                             unsigned(m_recordsTotal > 0 ? m_recordsTotal : 0),
                             m_progressInBytes ? CDlgLoading::kBytes : CDlgLoading::kRecords);
}

LRESULT CFrame::OnBulkProgress(WPARAM wParam, LPARAM lParam)
{
    // Packed bytes while the transfer comes (never 0 after a block); the
    // record count once it is unpacked.
    m_recordsDone = int(wParam);
    m_recordsTotal = int(lParam);
    m_progressInBytes = wParam != 0;
    // A message comes for every 400 bytes: the dialog shows the first, the
    // end, and one every kLoadPumpMs between (redrawing it for each would
    // hold the transfer back many times over).
    const int64_t now = LoadClockNow();
    if (wParam == 0 || now - m_lastProgressTick >= kLoadPumpMs)
    {
        m_lastProgressTick = now;
        ShowProgress();
    }
    return 0;
}

bool CFrame::OnBulkStep(void* context, int done, int count)
{
    CFrame* frame = static_cast<CFrame*>(context);
    frame->m_recordsDone = done;
    frame->m_recordsTotal = count;
    // The dialog some 50 times a load, as the records go.
    const int step = count / 50 > 1 ? count / 50 : 1;
    if (done - frame->m_lastProgressShown >= step || done == count)
    {
        frame->m_lastProgressShown = done;
        frame->ShowProgress();
    }
    if (LoadClockNow() - frame->m_lastLoadPump >= kLoadPumpMs)
    {
        frame->PumpWhileLoading();
        frame->m_lastLoadPump = LoadClockNow();
    }
    // "Cancelar" closed the connection: the rest of the load has nowhere to go.
    return !frame->m_bLoadStopped && theAuction.GetConnection().IsConnected();
}

void CFrame::PumpWhileLoading()
{
    MSG msg;
    // Bounded: what keeps coming waits for the next step.
    for (int i = 0; i < 256 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        if (msg.message == WM_QUIT)
        {
            // For the loop outside, once the load has stopped.
            ::PostQuitMessage(int(msg.wParam));
            m_bLoadStopped = true;
            return;
        }
        CDlgLoading* dialog = CDlgLoading::GetCurrent();
        if (dialog != nullptr && dialog->m_hWnd != nullptr && ::IsDialogMessage(dialog->m_hWnd, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void CFrame::PumpWhileWalking()
{
    const int64_t now = LoadClockNow();
    if (now - m_lastWalkPump < kLoadPumpMs)
        return;
    MSG msg;
    // Messages sent from other threads are handled inside PeekMessage; of
    // what waits in the queue only paints come out. Bounded, as the load's.
    for (int i = 0; i < 256 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_PAINT); ++i)
        ::DispatchMessage(&msg);
    m_lastWalkPump = LoadClockNow();
}

LRESULT CFrame::OnBulkData(WPARAM, LPARAM lParam)
{
    m_recordsDone = 0;
    m_lastProgressShown = 0;
    m_progressInBytes = false;
    auto* transfer = reinterpret_cast<CPackedTransfer*>(lParam);
    if (transfer)
        m_recordsTotal = int(transfer->GetRecordCount());
    // The records are applied here, on this thread, while the receiving
    // thread waits; the window keeps answering between steps. Like a modal
    // dialog the loading dialog then has the user's input to itself: the
    // frame takes none until the load is over.
    const bool wasEnabled = !EnableWindow(FALSE);
    m_bApplyingLoad = true;
    m_bLoadStopped = false;
    m_lastLoadPump = LoadClockNow();
    theAuction.ApplyBulkTransfer(transfer, &CFrame::OnBulkStep, this);
    m_bApplyingLoad = false;
    if (wasEnabled)
        EnableWindow(TRUE);
    // A load stopped by "Cancelar" (or by a connection lost meanwhile):
    // nothing more comes for the dialog.
    if (!theAuction.GetConnection().IsConnected())
        CDlgLoading::Close();
    if (m_bCloseAfterLoad)
    {
        m_bCloseAfterLoad = false;
        PostMessage(WM_CLOSE);
    }
    return 0;
}

LRESULT CFrame::OnLoadFinished(WPARAM, LPARAM)
{
    m_recordsDone = m_recordsTotal = 0;
    m_progressInBytes = false;
    theAuction.OnLoadFinished();
    if (m_wndStatusBar.GetSafeHwnd())
        m_wndStatusBar.SetPaneText(0, "");
    // Its end repaints the frame: by a message of its own, so that the
    // rows' reload and that repaint are not one long wait.
    CDlgLoading::CloseSoon();
    return 0;
}

LRESULT CFrame::OnSessionError(WPARAM, LPARAM lParam)
{
    // The receiving thread's error: shown here, over this window, then the
    // connection closes.
    theAuction.GetConnection().OnSessionError(lParam);
    return 0;
}

LRESULT CFrame::OnLoginAccepted(WPARAM, LPARAM)
{
    theAuction.OnLoginAccepted();
    m_recordsDone = 0;
    return 0;
}
