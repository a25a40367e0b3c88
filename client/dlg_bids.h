// The bids-list dialog inside the "Lista de Lances" bar: the bids list of
// the selected lot, the lot's best value and, for the clicked bid, its value
// and its distance from the best value.
#pragma once

#include "framework/framework.h"
#include "client/amount_edit.h"
#include "client/ctl_bids.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/resizable_dialog.h"

class CLot;

class CDlgBidsList : public CExtResizableDialog
{
    DECLARE_DYNAMIC(CDlgBidsList)
public:
    enum
    {
        IDD = 153
    };

    CDlgBidsList();

    // Creates the dialog as a child of the bar that hosts it.
    BOOL Create(CWnd* pParentWnd);

    // The selected lot changed (or changed its bids): fills the list (or,
    // for the lot already shown, brings it up to date) and shows the lot's
    // values. Null empties the list.
    void ShowLot(CLot* lot);
    // Shows the values of the lot and of the selected row.
    void UpdateValues(CLot* lot);

    CCtlBids& GetList() { return m_list; }
    CLot* GetLot() const { return m_pLot; }

    // Keys go to the main window first (F6 and Shift+F6 among the lists,
    // its accelerators, the ribbon's key tips), then to the dialog's own
    // navigation, which would otherwise take every key its list gets.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The values' whole texts (a field narrower than its amount shows it
    // cut with an ellipsis, or "#" marks, never as a shorter number).
    const CString& GetBestText() const { return m_bestText; }
    const CString& GetParticipantText() const { return m_participantText; }
    const CString& GetValueText() const { return m_valueText; }
    const CString& GetVariationText() const { return m_variationText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A child dialog: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // Puts the texts into the controls, the amounts fitted to their fields.
    void ShowTexts();
    // Tab or Shift+Tab on a control of the dialog: the focus to the next or
    // previous tab stop of the dialog, wrapping round; false for any other
    // message.
    bool TabAround(const MSG* pMsg);

    CCtlBids m_list;
    CExtGroupBox m_group;
    CAmountEdit m_best, m_value, m_variation;
    CExtLabel m_participant;
    CString m_bestText, m_participantText, m_valueText, m_variationText;
    CString m_groupText;
    CLot* m_pLot = nullptr;
};

// The name the frame's wiring uses.
using CDlgBids = CDlgBidsList;
