// The connection-status pane in the main window's status bar: a bar that
// grows by 5 pixels for every silent second of the server (green, then yellow
// after 15 seconds), or a blinking "Sem Conexão" without a connection. The
// frame's one-second timer invalidates it.
#pragma once

#include "framework/framework.h"

class CAuction;

class CCtlConnectionStatus : public CWnd
{
    DECLARE_DYNAMIC(CCtlConnectionStatus)

public:
    static constexpr COLORREF kGreen = RGB(0, 255, 0);
    static constexpr COLORREF kYellow = RGB(240, 240, 0);
    static constexpr COLORREF kRed = RGB(255, 0, 0);

    explicit CCtlConnectionStatus(CAuction& auction);
    ~CCtlConnectionStatus() override;

    // Creates the pane as a child of the status bar ("StatusConexao").
    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP);

    // Paints the pane into a device context (client origin).
    void Paint(CDC* pDC);

protected:
    // What the pane shows; virtual so that tests can stand in for the session.
    virtual bool IsConnected() const;
    virtual unsigned GetSilentTicks() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CAuction& m_auction;
    CBrush m_green;
    CBrush m_yellow;
    CBrush m_red;
    bool m_blink = false;
};
