/*
 * An MDI child window that hosts one lots list and passes focus and commands on to it. Create must
 * store the rooms and the sink before it calls the base class, because OnCreate runs inside that
 * call and builds the list from them. The list's window goes in OnDestroy, while its object lives
 * until the destructor.
 */
#include "client/lots_view.h"

#include "client/ctl_lots.h"

IMPLEMENT_DYNCREATE(CFrameLists, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CFrameLists, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFrameLists::CFrameLists()
{
    m_hIcon = static_cast<HICON>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

CFrameLists::~CFrameLists()
{
    delete m_pLots;
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
}

BOOL CFrameLists::Create(CMDIFrameWnd* pFrame, const CRoomTable& rooms, LPCTSTR lpszTitle, CLotSelectionSink* pSink)
{
    m_pRooms = &rooms;
    // The cast gives null when the frame does not implement the sink, so the list may be built
    // with a null sink.
    m_pSink = pSink != nullptr ? pSink : dynamic_cast<CLotSelectionSink*>(pFrame);
    return CMDIChildWnd::Create(nullptr, lpszTitle, kStyle, rectDefault, pFrame);
}

BOOL CFrameLists::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // Both styles are set after the base class call, so they override what it left in cs.
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.style = kStyle;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return cs.lpszClass != nullptr;
}

int CFrameLists::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // An object made through the dynamic creation macro has no rooms until Create has run; -1
    // makes the window creation fail.
    if (m_pRooms == nullptr)
        return -1;
    if (m_hIcon != nullptr)
    {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    // The lots child stays open for the whole session.
    if (HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE))
        ::DeleteMenu(hMenu, SC_CLOSE, MF_BYCOMMAND);

    m_pLots = new CCtlLots(*m_pRooms, m_pSink);
    // The 100 x 100 rectangle is provisional: the frame's layout stretches the pane with this id
    // over the client area.
    if (!m_pLots->Create(CCtlLots::kStyle, CRect(0, 0, 100, 100), this, AFX_IDW_PANE_FIRST))
    {
        delete m_pLots;
        // The destructor deletes m_pLots too, so it must not keep the stale pointer.
        m_pLots = nullptr;
        return -1;
    }
    // The same font as the other lists of the main window.
    m_pLots->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    m_pLots->AttachHeader();
    m_pLots->InsertColumns();
    m_pLots->Reload();
    return 0;
}

void CFrameLists::OnSetFocus(CWnd* pOldWnd)
{
    CMDIChildWnd::OnSetFocus(pOldWnd);
    if (m_pLots != nullptr && m_pLots->m_hWnd != nullptr)
        m_pLots->SetFocus();
}

void CFrameLists::OnDestroy()
{
    if (m_pLots != nullptr && m_pLots->m_hWnd != nullptr)
        m_pLots->DestroyWindow();
    CMDIChildWnd::OnDestroy();
}

BOOL CFrameLists::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The list gets each command first; the frame's own routing runs only for those it does not
    // handle.
    if (m_pLots != nullptr && m_pLots->m_hWnd != nullptr && m_pLots->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CLot* CFrameLists::GetSelectedLot() const
{
    return m_pLots != nullptr ? m_pLots->GetSelectedLot() : nullptr;
}
