// The unlock dialog: the auctioneer picks the participant among the
// broker's clients whose wrong bid on the lot may be corrected. IDOK leaves
// the chosen client's key (for command 300); without a choice the dialog
// says so and ends with IDCANCEL.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

#include <vector>

class CBid;
class CClientList;
class CLot;

class CDlgUnlock : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgUnlock)

public:
    enum
    {
        IDD = 140
    };

    // lot: the selected lot (not null; it outlives the dialog); clients:
    // the broker's clients (null: the client seam's list). The tender, lot
    // and item numbers are taken from the lot.
    explicit CDlgUnlock(CLot* lot, CWnd* pParent = nullptr, const CClientList* clients = nullptr);
    ~CDlgUnlock() override;

    int32_t GetClientKeyLow() const { return m_clientLow; }
    int32_t GetClientKeyHigh() const { return m_clientHigh; }
    bool HasClient() const { return m_clientLow != 0 || m_clientHigh != 0; }
    int GetRowCount() const { return m_rowCount; }
    CString GetCellText(int row, int column) const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void InsertColumns();
    void FillBids();

    CLot* m_lot;
    const CClientList* m_clients;
    int m_tenderNumber = 0;
    int m_lotNumber = 0;
    short m_itemNumber = 0;
    int32_t m_clientLow = 0;
    int32_t m_clientHigh = 0;
    int m_rowCount = 0;
    std::vector<CBid*> m_rows;

    CExtGroupBox m_group;
    CListCtrl m_list;
    CExtButton m_ok;
    CExtButton m_cancel;
};
