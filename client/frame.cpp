#include "client/frame.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/room.h"
#include "auction/tender.h"
#include "client/app.h"
#include "client/ctl_status.h"
#include "client/dlg_config.h"
#include "client/dlg_bid.h"
#include "client/dlg_bids.h"
#include "client/dlg_loading.h"
#include "client/dlg_logon.h"
#include "client/lots_view.h"
#include "client/message_box.h"
#include "client/resource.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"

#include <cstdlib>
#include <ctime>

namespace {

CFrame* g_pFrame = nullptr;

} // namespace

CFrame* GetClientFrame()
{
    return g_pFrame;
}

IMPLEMENT_DYNAMIC(CFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CFrame, CExtNCW<CMDIFrameWnd>)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ENTERIDLE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(ID_CONNECT, &CFrame::OnConnect)
    ON_COMMAND(ID_CONFIGURE, &CFrame::OnConfigure)
    ON_COMMAND(ID_APP_EXIT, &CFrame::OnAppExit)
    ON_MESSAGE(WM_AUCTION_SERVER_MESSAGE, &CFrame::OnServerMessage)
    ON_MESSAGE(WM_AUCTION_ROOM_LIST, &CFrame::OnRoomListMessage)
    ON_MESSAGE(WM_AUCTION_BULK_PROGRESS, &CFrame::OnBulkProgress)
    ON_MESSAGE(WM_AUCTION_BULK_DATA, &CFrame::OnBulkData)
    ON_MESSAGE(WM_AUCTION_LOAD_FINISHED, &CFrame::OnLoadFinished)
    ON_MESSAGE(WM_AUCTION_LOGIN_ACCEPTED, &CFrame::OnLoginAccepted)
    ON_MESSAGE(WM_AUCTION_SESSION_ERROR, &CFrame::OnSessionError)
    ON_COMMAND_EX(ID_VIEW_TOGGLE_32787, &CFrame::OnToggleView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOGGLE_32787, &CFrame::OnUpdateToggleView)
    ON_COMMAND_EX(ID_VIEW_TOGGLE_137, &CFrame::OnToggleView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOGGLE_137, &CFrame::OnUpdateToggleView)
    ON_COMMAND_EX(ID_VIEW_HISTORY_BAR, &CFrame::OnToggleView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_HISTORY_BAR, &CFrame::OnUpdateToggleView)
    ON_COMMAND_EX(ID_VIEW_BIDS_BAR, &CFrame::OnToggleView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BIDS_BAR, &CFrame::OnUpdateToggleView)
    ON_COMMAND_EX(ID_VIEW_TOGGLE_32801, &CFrame::OnToggleView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOGGLE_32801, &CFrame::OnUpdateToggleView)
    ON_COMMAND(ID_LOT_DETAIL, &CFrame::OnLotDetail)
    ON_COMMAND(ID_LOT_BID, &CFrame::OnBid)
    ON_COMMAND(ID_HAMMER, &CFrame::OnHammer)
    ON_COMMAND(ID_WITHDRAW, &CFrame::OnWithdraw)
    ON_COMMAND(ID_OPEN_LOT, &CFrame::OnOpenLot)
    ON_COMMAND(ID_CANCEL_LOT, &CFrame::OnCancelLot)
    ON_COMMAND(ID_SEND_MESSAGE, &CFrame::OnSendMessage)
    ON_COMMAND(ID_UNLOCK_BID, &CFrame::OnUnlockBid)
    ON_COMMAND(ID_MINIMUM_VARIATION, &CFrame::OnMinimumVariation)
    ON_COMMAND(ID_PUBLISH_NAMES, &CFrame::OnPublishNames)
    ON_COMMAND(ID_RANDOM_CLOSING, &CFrame::OnRandomClosing)
    ON_COMMAND(ID_START_EXTENSION, &CFrame::OnStartExtension)
    ON_COMMAND(ID_END_EXTENSION, &CFrame::OnEndExtension)
    ON_COMMAND(ID_PRESENT_DEFENCE, &CFrame::OnPresentDefence)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HAMMER, ID_END_EXTENSION, &CFrame::OnUpdateAuctioneerCommand)
    ON_MESSAGE(WM_NOTIFIER_DONE, &CFrame::OnConvocationPrompt)
END_MESSAGE_MAP()

CFrame::CFrame() = default;

CFrame::~CFrame()
{
    delete m_pBidsDialog;
    delete m_pConnectionPane;
    if (g_pFrame == this)
        g_pFrame = nullptr;
}

BOOL CFrame::LoadClientFrame()
{
    if (!LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    theAuction.GetConnection().SetTargetWindow(m_hWnd);
    return TRUE;
}

BOOL CFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The caption is exactly the text start-up sets.
    cs.style &= ~FWS_ADDTOTITLE;
    return CExtNCW<CMDIFrameWnd>::PreCreateWindow(cs);
}

int CFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CExtNCW<CMDIFrameWnd>::OnCreate(lpCreateStruct) == -1)
        return -1;
    g_pFrame = this;

    g_CmdManager->SetupCommandProfile(kCommandProfile);
    g_CmdManager->BindWindowToProfile(kCommandProfile, m_hWnd);
    g_CmdManager->ImportMenuResource(kCommandProfile, IDR_MAINFRAME);

    // The ticker along the bottom, created first: docked bars take their
    // places in creation order, so it lies under the status bar, at the very
    // edge. A thread that could not start leaves a bar that stands still.
    if (!m_wndTicker.Create(this))
        return -1;

    // The ribbon is the frame's one command surface. Being a menu bar, it
    // takes the platform menu away in its creation (menus 128 and 129 stay
    // resources: the profile above imported their commands, and the lots
    // child carries its menu); without a platform menu the frame skin
    // takes the main frame, and its MDI watcher the MDI client, at the end
    // of WM_CREATE.
    if (!m_wndRibbon.CreateBar(nullptr, this, ID_RIBBON_BAR,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_GRIPPER | CBRS_TOP |
                                   CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE))
        return -1;
    m_wndRibbon.BuildRibbon();

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    static const UINT indicators[kStatusPaneCount] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                                      ID_INDICATOR_SCRL, ID_INDICATOR_CONNECTION};
    if (!m_wndStatusBar.SetIndicators(indicators, kStatusPaneCount))
        return -1;

    if (!CreateBidsBar() || !CreateHistoryBar())
        return -1;
    if (!m_wndNotifier.Create(this))
        return -1;
    m_wndNotifier.SetSkin(IDB_NOTIFIER);
    m_wndNotifier.SetFonts("Arial", 90, 0, 4);
    m_wndNotifier.SetColours(RGB(0, 0, 0), RGB(0, 0, 200));
    const CSize skin = m_wndNotifier.GetSkinSize();
    m_wndNotifier.SetTextRect(10, 40, skin.cx - 10, skin.cy - 25);

    m_wndStatusBar.SetPaneInfo(kConnectionPane, ID_INDICATOR_CONNECTION, SBPS_NORMAL, kConnectionPaneWidth);
    m_pConnectionPane = new CCtlConnectionStatus(theAuction);
    if (!m_pConnectionPane->Create(&m_wndStatusBar, CRect(0, 0, kConnectionPaneWidth, 20), ID_INDICATOR_CONNECTION))
        return -1;
    m_wndStatusBar.AddPaneControl(m_pConnectionPane, ID_INDICATOR_CONNECTION, true);
    m_wndStatusBar.SetPaneText(kConnectionPane, "Status da Conexão");
    m_wndStatusBar.EnablePaneControl(kConnectionPane, true);

    m_wndHistoryBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndBidsBar.EnableDocking(CBRS_ALIGN_ANY);
    if (!CExtControlBar::SetupFrameDocking(this, CBRS_ALIGN_ANY, true) || !CExtControlBar::SetupFrameAutoHide(this))
        return -1;
    // Both at the right edge in circle 1, each docked at the leading end: a
    // row of its own, the bids list inner.
    m_wndHistoryBar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, this, true);
    m_wndBidsBar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, this, true);

    std::srand(unsigned(std::time(nullptr)));
    SetTimer(ID_TIMER_KEEPALIVE, UINT(1000 + std::rand() % 20), nullptr);

    if (!m_wndTabs.Create(this, CRect(0, 0, 0, 0), ID_MDI_TABS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                          TWS_CLOSE_BUTTON | TWS_HELP_ENABLED | TWS_CLOSE_ENABLED | TWS_CENTERED_TEXT |
                              TWS_AUTOHIDE_SCROLL | TWS_TAB_LIST_BUTTON | TWS_TAB_LIST_ENABLED))
        return -1;
    // The tabs show the rooms' names as the server sent them: an "&" in one
    // is no mnemonic.
    m_wndTabs.ModifyTabStyleEx(0, TWSX_NO_PREFIX);
    return 0;
}

bool CFrame::CreateBidsBar()
{
    m_wndBidsBar.m_sizeDockedH = CSize(400, 200);
    m_wndBidsBar.m_sizeDockedV = CSize(200, 400);
    if (!m_wndBidsBar.CreateBar("Lista de Lances", this, ID_VIEW_BIDS_BAR,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                    CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC))
        return false;
    m_pBidsDialog = new CDlgBidsList;
    if (m_pBidsDialog->Create(&m_wndBidsBar))
        return true;
    delete m_pBidsDialog;
    m_pBidsDialog = nullptr;
    return false;
}

bool CFrame::CreateHistoryBar()
{
    m_wndHistoryBar.m_sizeDockedH = CSize(400, 200);
    m_wndHistoryBar.m_sizeDockedV = CSize(200, 400);
    if (!m_wndHistoryBar.CreateBar("Histórico", this, ID_VIEW_HISTORY_BAR,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE |
                                       CBRS_SIZE_DYNAMIC))
        return false;
    if (!m_wndHistory.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                                 LBS_OWNERDRAWFIXED,
                             CRect(0, 0, 0, 0), &m_wndHistoryBar, ID_VIEW_HISTORY_BAR))
        return false;
    m_wndHistory.SendMessage(WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // From now on the seam passes every change of the setting on.
    m_wndHistory.SetMaximum(theAuction.GetHistoryMaximum());
    return true;
}

BOOL CFrame::CreateListsWindow(HMENU hMenu, HACCEL hAccel)
{
    CFrameLists* child = new CFrameLists;
    if (!child->Create(this, theAuction.GetRooms(), "", this))
    {
        // A child that failed before its window existed is still ours.
        if (!child->GetSafeHwnd())
            delete child;
        return FALSE;
    }
    child->SetHandles(hMenu, hAccel);
    m_pListsChild = child;
    OnUpdateFrameMenu(nullptr);
    m_wndTabs.UpdateTabWnd(true);
    return TRUE;
}

CCtlLots* CFrame::GetLots() const
{
    return m_pListsChild ? m_pListsChild->GetLots() : nullptr;
}

CLot* CFrame::GetSelectedLot() const
{
    return m_pListsChild ? m_pListsChild->GetSelectedLot() : nullptr;
}

void CFrame::SelectLot(CLot* lot)
{
    // The lots child carries the room's name, and the tabs follow it; an
    // event on the lot already shown changes neither.
    bool retitled = false;
    if (lot && lot->GetTender() && m_pListsChild)
    {
        if (const CRoom* room = theAuction.GetRooms().GetByMask(lot->GetTender()->GetRoomMask()))
        {
            CString title;
            m_pListsChild->GetWindowText(title);
            if (title != room->GetName())
            {
                m_pListsChild->SetWindowText(room->GetName());
                retitled = true;
            }
        }
    }
    const bool sameLot = m_pBidsDialog && m_pBidsDialog->GetSafeHwnd() && lot && m_pBidsDialog->GetLot() == lot;
    if (m_wndTabs.GetSafeHwnd() && (retitled || !sameLot))
        m_wndTabs.UpdateTabWnd(true);
    if (m_pBidsDialog && m_pBidsDialog->GetSafeHwnd())
        m_pBidsDialog->ShowLot(lot);
    if (m_pOpenBidDialog && m_pOpenBidDialog->GetSafeHwnd() && lot && m_pOpenBidDialog->GetLot() == lot)
        m_pOpenBidDialog->OnLotChanged();
}

void CFrame::ShowNotification(LPCSTR text, int flag, CLot* lot)
{
    if (m_wndNotifier.GetSafeHwnd())
        m_wndNotifier.Notify(text ? text : "", flag, lot);
}

void CFrame::InvalidateConnectionPane()
{
    if (m_pConnectionPane && m_pConnectionPane->GetSafeHwnd())
        m_pConnectionPane->Invalidate(FALSE);
}

void CFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Only the keep-alive timer counts silent seconds.
    if (nIDEvent == ID_TIMER_KEEPALIVE)
    {
        theAuction.GetProtocol().OnTimerTick();
        InvalidateConnectionPane();
        // A load the connection dropped never ends: its dialog goes too.
        if (GetLoadingDialog() && !theAuction.GetConnection().IsConnected())
            CDlgLoading::Close();
    }
    CExtNCW<CMDIFrameWnd>::OnTimer(nIDEvent);
}

void CFrame::OnClose()
{
    // The session may ask to close from inside the Connect command (a
    // version mismatch, a second login): the frame goes once that returns.
    if (m_bConnecting)
    {
        PostMessage(WM_CLOSE);
        return;
    }
    // Not from inside the bulk load's steps: the close comes when it is over.
    if (m_bApplyingLoad)
    {
        m_bCloseAfterLoad = true;
        return;
    }
    if (!theAuction.IsClosing() &&
        AppMessageBox("Tem certeza que deseja encerrar a aplicação ?", "ATENÇÃO", MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    if (theAuction.GetConnection().IsConnected())
        theAuction.GetConnection().Close();
    CExtNCW<CMDIFrameWnd>::OnClose();
}

BOOL CFrame::DestroyWindow()
{
    CWinApp* app = AfxGetApp();
    CExtControlBar::SaveBarStateToRegistry(this, app ? app->m_pszRegistryKey : nullptr,
                                           app ? app->m_pszProfileName : nullptr,
                                           app ? app->m_pszProfileName : nullptr);
    g_CmdManager->UnbindWindowFromProfile(m_hWnd);
    KillTimer(ID_TIMER_KEEPALIVE);
    CDlgLoading::Close();
    m_wndTicker.StopThread();
    if (m_wndNotifier.GetSafeHwnd())
        m_wndNotifier.DestroyWindow();
    if (m_pConnectionPane)
    {
        if (m_pConnectionPane->GetSafeHwnd())
            m_pConnectionPane->DestroyWindow();
        delete m_pConnectionPane;
        m_pConnectionPane = nullptr;
    }
    m_wndWatchMDIMF.RemoveAllWndHooks();
    return CExtNCW<CMDIFrameWnd>::DestroyWindow();
}

void CFrame::OnDestroy()
{
    if (theAuction.GetConnection().GetTargetWindow() == m_hWnd)
    {
        theAuction.GetConnection().Close();
        theAuction.GetConnection().SetTargetWindow(nullptr);
    }
    m_pListsChild = nullptr;
    CExtNCW<CMDIFrameWnd>::OnDestroy();
    if (g_pFrame == this)
        g_pFrame = nullptr;
}

void CFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    // "prompt\ntip": the prompt.
    CString full;
    if (!g_ResourceManager->LoadString(full, nID))
        full.Empty();
    const int nNewLine = full.Find('\n');
    rMessage = nNewLine >= 0 ? full.Left(nNewLine) : full;
}

BOOL CFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
    {
        const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0;
        const bool bAlt = ::GetKeyState(VK_MENU) < 0;
        const bool bShift = ::GetKeyState(VK_SHIFT) < 0;
        // F6 and Shift+F6 move the focus among the lists of the main window.
        if (pMsg->wParam == VK_F6 && !bCtrl && !bAlt && MoveFocusAmongLists(!bShift))
            return TRUE;
        // The next or previous child with one child only would only restore
        // the maximized lots child: nothing to switch to.
        if ((pMsg->wParam == VK_TAB || pMsg->wParam == VK_F6) && bCtrl && !bAlt && CountMdiChildren() <= 1)
            return TRUE;
    }
    // The ribbon sees every other message first: its keys, key tips, the
    // frame's accelerators in its menu context and the wheel over its tabs.
    if (m_wndRibbon.GetSafeHwnd() != nullptr && m_wndRibbon.TranslateKeyboard(pMsg))
        return TRUE;
    return CExtNCW<CMDIFrameWnd>::PreTranslateMessage(pMsg);
}

int CFrame::CountMdiChildren() const
{
    int count = 0;
    for (HWND hWnd = m_hWndMDIClient != nullptr ? ::GetWindow(m_hWndMDIClient, GW_CHILD) : nullptr; hWnd != nullptr;
         hWnd = ::GetWindow(hWnd, GW_HWNDNEXT))
        if (::GetWindow(hWnd, GW_OWNER) == nullptr && ::IsWindowVisible(hWnd))
            ++count;
    return count;
}

bool CFrame::MoveFocusAmongLists(bool forward)
{
    // In order: the lots list, the bids list and the history, each while it
    // shows (a hidden or auto-hidden bar's list is passed over).
    // A field of the bids bar counts as the bids list's place, so that F6
    // from it goes on to the history.
    HWND lists[3] = {}, places[3] = {};
    int count = 0;
    CCtlLots* lots = GetLots();
    const HWND bidsBar = m_pBidsDialog != nullptr ? m_pBidsDialog->GetSafeHwnd() : nullptr;
    const HWND candidates[3] = {lots != nullptr ? lots->GetSafeHwnd() : nullptr,
                                m_pBidsDialog != nullptr ? m_pBidsDialog->GetList().GetSafeHwnd() : nullptr,
                                m_wndHistory.GetSafeHwnd()};
    for (HWND hWnd : candidates)
        if (hWnd != nullptr && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
        {
            places[count] = hWnd == candidates[1] && bidsBar != nullptr ? bidsBar : hWnd;
            lists[count++] = hWnd;
        }
    if (count == 0)
        return false;
    const HWND focus = ::GetFocus();
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (focus == places[i] || ::IsChild(places[i], focus))
            current = i;
    const int next = current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
    if (lots != nullptr && lists[next] == lots->GetSafeHwnd() && m_pListsChild != nullptr)
        MDIActivate(m_pListsChild);
    ::SetFocus(lists[next]);
    return true;
}

void CFrame::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CExtNCW<CMDIFrameWnd>::OnEnterIdle(nWhy, pWho);
    // Keep command states fresh while a modal dialog or menu waits.
    MSG msg;
    CWinThread* thread = AfxGetThread();
    for (LONG count = 0; thread && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++count)
        if (!thread->OnIdle(count))
            break;
}

// The bar commands ("Exibe / Oculta ...") show or hide their bar and check
// the item while the bar is visible (toggle on).
BOOL CFrame::OnToggleView(UINT nID)
{
    return CExtControlBar::DoFrameBarCheckCmd(this, nID, true) ? TRUE : FALSE;
}

void CFrame::OnUpdateToggleView(CCmdUI* pCmdUI)
{
    CExtControlBar::DoFrameBarCheckUpdate(this, pCmdUI, true);
}

INT_PTR CFrame::RunLogonDialog(CString& login, CString& password)
{
    CDlgLogon dialog(theAuction.GetConnection(), this);
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
    {
        login = dialog.GetUser();
        password = dialog.GetPassword();
    }
    dialog.ClearPassword();
    return result;
}

bool CFrame::ConnectWith(LPCSTR login, LPCSTR password)
{
    theAuction.StopSequenceCheck();
    m_bConnecting = true;
    const bool connected = theAuction.Connect(login, password);
    m_bConnecting = false;
    if (!connected)
        return false;
    InvalidateConnectionPane();
    return true;
}

void CFrame::OnConnect()
{
    if (theAuction.GetConnection().IsConnected())
    {
        AppMessageBox("Usuário já conectado", "Atenção", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString login, password;
    if (RunLogonDialog(login, password) != IDOK)
        return;
    ConnectWith(login, password);
    // The password is not kept beyond the login.
    if (!password.IsEmpty())
        SecureZeroMemory(password.GetBuffer(), size_t(password.GetLength()));
}

void CFrame::OnAppExit()
{
    // "Sair" closes the program as the close box does (with its question).
    SendMessage(WM_CLOSE);
}

void CFrame::OnConfigure()
{
    CDlgConfig dialog(theAuction, this);
    dialog.DoModal();
}

// ---------------------------------------------------------------------------
// The client seam

CFrameSeam& GetFrameSeam()
{
    static CFrameSeam seam;
    return seam;
}

void CFrameSeam::OnLotChanged(int what, const CServerMessage* record, int index)
{
    if (CFrame* frame = GetClientFrame())
        if (CCtlLots* lots = frame->GetLots())
            lots->OnLotChanged(what, record, index);
}

void CFrameSeam::KeepAnswering()
{
    if (CFrame* frame = GetClientFrame())
        frame->PumpWhileWalking();
}

void CFrameSeam::AddEvent(int what, CLot* lot, const CServerMessage* record)
{
    if (CFrame* frame = GetClientFrame())
        frame->GetHistory().AddEvent(what, lot, record);
}

void CFrameSeam::AddHistoryLine(LPCSTR text)
{
    if (CFrame* frame = GetClientFrame())
        frame->GetHistory().AddLine(text);
}

void CFrameSeam::AddTickerText(LPCSTR text)
{
    if (CFrame* frame = GetClientFrame())
        if (frame->GetTicker().GetSafeHwnd())
            frame->GetTicker().AddText(text);
}

void CFrameSeam::ShowNotification(LPCSTR text, int flag, CLot* lot)
{
    if (CFrame* frame = GetClientFrame())
        frame->ShowNotification(text, flag, lot);
}

int CFrameSeam::MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style)
{
    return ShowAppMessageBox(owner, text, title, style);
}

void CFrameSeam::OnSettingsChanged(const CSessionSettings& settings)
{
    if (CFrame* frame = GetClientFrame())
        frame->GetHistory().SetMaximum(settings.historyMaximum);
}

CClientList& CFrameSeam::GetClientList()
{
    static CClientList clients;
    return clients;
}
