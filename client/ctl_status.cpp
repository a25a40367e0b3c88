/*
 * Draws the connection pane by hand, as a bar or as a blinking text. Two virtual queries read the
 * auction session at each paint, so a repaint is enough to show a change. The state that changes
 * between paints is m_blink.
 */
#include "client/ctl_status.h"

#include "auction/auction.h"

IMPLEMENT_DYNAMIC(CCtlConnectionStatus, CWnd)

BEGIN_MESSAGE_MAP(CCtlConnectionStatus, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCtlConnectionStatus::CCtlConnectionStatus(CAuction& auction) : m_auction(auction)
{
    m_green.CreateSolidBrush(kGreen);
    m_yellow.CreateSolidBrush(kYellow);
    m_red.CreateSolidBrush(kRed);
}

CCtlConnectionStatus::~CCtlConnectionStatus()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CCtlConnectionStatus::Create(CWnd* pParent, const RECT& rect, UINT nID, DWORD dwStyle)
{
    return CWnd::Create(nullptr, "StatusConexao", dwStyle, rect, pParent, nID);
}

BOOL CCtlConnectionStatus::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return cs.lpszClass != nullptr;
}

bool CCtlConnectionStatus::IsConnected() const
{
    return m_auction.GetConnection().IsConnected();
}

unsigned CCtlConnectionStatus::GetSilentTicks() const
{
    return static_cast<unsigned>(m_auction.KeepAliveCounter().load());
}

BOOL CCtlConnectionStatus::OnEraseBkgnd(CDC*)
{
    // Paint fills its own background; erasing first would only add flicker.
    return TRUE;
}

void CCtlConnectionStatus::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

void CCtlConnectionStatus::Paint(CDC* pDC)
{
    const CRect area(0, 0, 100, 100);
    unsigned count = GetSilentTicks();
    if (IsConnected())
    {
        pDC->FillSolidRect(&area, RGB(255, 255, 255));
        CBrush* bar = &m_green;
        if (count > 15)
        {
            bar = &m_yellow;
            // The yellow bar starts again from the left: 16 ticks leave 1 and draw 5 pixels, 29
            // leave 14 and draw 70. Exactly 15 ticks still draw 75 in green.
            count %= 15;
        }
        if (count > 0)
        {
            const CRect rect(0, 0, static_cast<int>(count) * 5, 100);
            pDC->FillRect(&rect, bar);
        }
        return;
    }
    // Flips on each paint without a connection, whatever caused it, so the blinking follows the
    // repaints. It starts as false, so the first such paint shows black on white and the next
    // white on red.
    m_blink = !m_blink;
    CFont* pOldFont = nullptr;
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
    {
        if (CFont* pFont = pParent->GetFont())
            pOldFont = pDC->SelectObject(pFont);
    }
    COLORREF text;
    if (!m_blink)
    {
        pDC->FillRect(&area, &m_red);
        text = RGB(255, 255, 255);
    }
    else
    {
        pDC->FillSolidRect(&area, RGB(255, 255, 255));
        text = RGB(0, 0, 0);
    }
    const COLORREF oldText = pDC->SetTextColor(text);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(3, -1, "Sem Conexão");
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}
