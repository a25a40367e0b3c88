// The bid dialog: a broker places a bid on the selected lot for one of its
// clients. The dialog lists the broker's clients that take part in the lot
// with their current bids, takes the value in total or unit terms, the ICMS
// and reduction percentages when the lot has ICMS, offers rounding to whole
// cents per unit and asks before an unusual value goes out.
//
// IDOK only after the user confirmed every question; the caller then sends
// GetBidValue() (always a total, above 0: the value shown, times the
// quantity in unit terms), the two percentages and the client's key.
// IDCANCEL: nothing is sent (also when the lot closed meanwhile, which the
// dialog says in words).
#pragma once

#include "client/amount_notice.h"
#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

#include <vector>

class CBid;
class CClientList;
class CLot;

class CDlgBid : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgBid)

public:
    enum
    {
        IDD = 132
    };
    enum
    {
        kModeTotal = 0,
        kModeUnit = 1
    };
    static constexpr double kMaximumValue = 1000000000.0;

    // lot: the selected lot (not null; it outlives the dialog). userToken:
    // the logged-in user's token (rows are the lot's bids linked to it).
    // clients: the broker's clients; null takes the client seam's list.
    // The tender, lot and item numbers and the best value are taken from
    // the lot.
    CDlgBid(CLot* lot, int32_t userToken, CWnd* pParent = nullptr, const CClientList* clients = nullptr);
    ~CDlgBid() override;

    // ---- results after IDOK ------------------------------------------------
    double GetBidValue() const { return m_bidValue; } // the total to send
    double GetIcmsPercent() const { return m_icmsPercent; }
    double GetReductionPercent() const { return m_reductionPercent; }
    int32_t GetClientKeyLow() const { return m_clientLow; }
    int32_t GetClientKeyHigh() const { return m_clientHigh; }

    // ---- state (also for tests) ----------------------------------------------
    int GetValueMode() const { return m_valueMode; }
    int GetRowCount() const { return m_rowCount; }
    double GetPreviousValue() const { return m_previousValue; }
    double GetBestValue() const { return m_bestValue; }
    const CString& GetClientName() const { return m_clientName; }
    // Text of a cell of the client list (column 0..4) as the list shows it.
    CString GetCellText(int row, int column) const;
    // The notice on an amount field that refused a paste.
    const CAmountNotice& GetNotice() const { return m_notice; }
    CLot* GetLot() const { return m_lot; }

    // The lot changed (a live record): "Melhor lance", the clients' bids
    // and the chosen client's own bid (the base of the variation question)
    // take its values now; the fields the user types in keep theirs.
    void OnLotChanged();

    // Rounds the bid value down to whole cents per unit: returns the rounded
    // total (0 without a lot or with a quantity of 0) and keeps the unit
    // value, the rounded unit value and the rounded total.
    double ComputeRoundedValue();
    double GetUnitValue() const { return m_unitValue; }
    double GetRoundedUnitValue() const { return m_roundedUnitValue; }
    double GetRoundedTotal() const { return m_roundedTotal; }

    // The lot's state refuses a bid (Negociado, Cancelado, Retirado): the
    // Portuguese text that says so, naming the state; empty when it takes one.
    static CString RefusalForState(const CLot* lot);

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnIcms();
    afx_msg void OnRound();
    afx_msg void OnModeChange();
    DECLARE_MESSAGE_MAP()

private:
    struct Row
    {
        CBid* bid = nullptr;
        CString name;
        char document[24] = {};
        char gross[64] = {};
        char nominal[64] = {};
    };

    const CClientList& Clients() const;
    // A value of the lot (a total) in the current mode.
    double InMode(double total) const;
    // A value of the field converted between the modes (total, unit).
    double Convert(double value, int from, int to) const;
    // The field's value given in `mode` (by the user or the program): shown
    // in the current mode in whole cents, as the field shows it.
    void SetBidValue(int mode, double value);
    // After the field was read: a value other than the one put there is
    // the user's own, in the current mode.
    void TakeTypedValue();
    bool IsUnitMode() const { return m_valueMode == kModeUnit; }
    void InsertColumns();
    // Sizes the columns to their texts (see the definition).
    void SizeColumns();
    void FillClients();
    void FormatRowValues(Row& row) const;
    void SelectFirstRow();
    void OnRowSelected(int row);
    int SelectedRow() const;

    CLot* m_lot;
    int32_t m_userToken;
    const CClientList* m_clients;

    // Bound values.
    int m_valueMode = kModeTotal;
    int m_tenderNumber = 0;
    int m_lotNumber = 0;
    short m_itemNumber = 0;
    double m_bestValue = 0.0;
    CString m_clientName;
    double m_bidValue = 0.0;
    // The amount the field's value comes from and its mode (the user's last
    // typed value, or the one the program set), and the value last put in
    // the field: a mode switch converts from the source, so that switching
    // back and forth gives the same amounts.
    int m_sourceMode = kModeTotal;
    double m_sourceValue = 0.0;
    double m_shownValue = 0.0;
    double m_icmsPercent = 0.0;
    double m_reductionPercent = 0.0;

    int32_t m_clientLow = 0;
    int32_t m_clientHigh = 0;
    double m_previousValue = 0.0; // the chosen client's bid, in the current mode
    double m_previousTotal = 0.0; // the same as a total
    int m_rowCount = 0;
    double m_unitValue = 0.0;
    double m_roundedUnitValue = 0.0;
    double m_roundedTotal = 0.0;

    std::vector<Row> m_rows;
    bool m_filling = false;

    CExtLabel m_labels[8];
    CExtComboBox m_mode;
    CExtGroupBox m_group;
    CListCtrl m_list;
    CExtButton m_icmsButton;
    CExtButton m_roundButton;
    CExtButton m_ok;
    CExtButton m_cancel;
    CAmountNotice m_notice;
};
