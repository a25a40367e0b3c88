// The MDI child that holds the lots list. It cannot be closed by the user;
// the list fills its client area (control id AFX_IDW_PANE_FIRST).
#pragma once

#include "framework/framework.h"

class CCtlLots;
class CLot;
class CLotSelectionSink;
class CRoomTable;

class CFrameLists : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CFrameLists)

public:
    enum
    {
        kIconId = 128
    };
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_OVERLAPPEDWINDOW;

    CFrameLists();
    ~CFrameLists() override;

    // Creates the child in an MDI frame with its lots list filled from the
    // rooms. The list reports selection changes to the sink; null uses the
    // frame itself when it is a CLotSelectionSink.
    BOOL Create(CMDIFrameWnd* pFrame, const CRoomTable& rooms, LPCTSTR lpszTitle, CLotSelectionSink* pSink = nullptr);

    CCtlLots* GetLots() const { return m_pLots; }
    // The selected lot of the list, or null.
    CLot* GetSelectedLot() const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    const CRoomTable* m_pRooms = nullptr;
    CLotSelectionSink* m_pSink = nullptr;
    HICON m_hIcon = nullptr;
    CCtlLots* m_pLots = nullptr;
};
