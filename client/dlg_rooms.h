// The room dialog: one checked row per room the server offers; the user
// keeps or unchecks them. It closes by itself after a 60-second count-down,
// taking the rows still checked; with none checked it counts as Cancel.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/frame/status_control_bar.h"

struct CRoomListEntry;

class CDlgRooms : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgRooms)

public:
    enum
    {
        IDD = 143,
        kRoomCount = 16,
        kTimerId = 50,
        kSeconds = 60
    };

    // entries: the 16 records of the server's room list, in index order.
    explicit CDlgRooms(const CRoomListEntry* entries, CWnd* pParent = nullptr);
    ~CDlgRooms() override;

    // The chosen rooms, one bit per room index; 1 when nothing was chosen.
    WORD GetRoomMask() const { return m_mask != 0 ? m_mask : 1; }
    // The mask as chosen (0 before a choice).
    WORD GetChosenMask() const { return m_mask; }
    int GetSecondsLeft() const { return m_secondsLeft; }
    // The rows: how many, and the room index of each.
    int GetRowCount() const { return m_rowCount; }
    WORD GetRowRoom(int row) const { return row >= 0 && row < m_rowCount ? m_rowRooms[row] : 0; }

    CCheckListBox& GetList() { return m_list; }
    CExtStatusControlBar& GetStatusBar() { return m_statusBar; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The mask of the checked rows.
    WORD CollectMask() const;

    const CRoomListEntry* m_pEntries;
    WORD m_mask = 0;
    WORD m_secondsLeft = kSeconds;
    bool m_timerRunning = false;
    int m_rowCount = 0;
    WORD m_rowRooms[kRoomCount] = {};
    CCheckListBox m_list;
    CExtButton m_ok;
    CExtButton m_cancel;
    CExtStatusControlBar m_statusBar;
};
