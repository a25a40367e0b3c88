// The end-of-auction dialog: ends the auction of a tender or postpones it
// to the next day, and decides whether the participants' names are
// published. After IDOK the caller sends command 430 with
// ShouldPublishNames() and EndsAuction().
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/radio_button.h"
#include "toolkit/frame/resizable_dialog.h"

class CDlgFinish : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgFinish)

public:
    enum
    {
        IDD = 144
    };
    enum
    {
        kChoiceEnd = 0,
        kChoiceContinueTomorrow = 1
    };

    explicit CDlgFinish(CWnd* pParent = nullptr);

    // Set by the caller: "%d / %d" (tender number, year) and the number of
    // lots of the tender still to be negotiated.
    CString m_tenderText;
    int m_remainingLots = 0;

    // After IDOK.
    int m_choice = -1; // kChoiceEnd or kChoiceContinueTomorrow
    int m_publishNames = 0;
    bool EndsAuction() const { return m_choice == kChoiceEnd; }
    bool ShouldPublishNames() const { return m_publishNames != 0; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnEndAuction();
    afx_msg void OnContinueTomorrow();
    afx_msg void OnConfirm();
    DECLARE_MESSAGE_MAP()

private:
    int m_keptPublishNames = 0;

    CExtGroupBox m_identGroup;
    CExtGroupBox m_modeGroup;
    CExtEdit m_tenderEdit;
    CExtEdit m_remainingEdit;
    CExtRadioButton m_endRadio;
    CExtRadioButton m_continueRadio;
    CExtCheckBox m_publishCheck;
    CExtButton m_ok;
    CExtButton m_cancel;
};
