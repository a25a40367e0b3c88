// The minimum-variation dialog: shows a lot's opening and current best
// prices and asks for its minimum bid variation. IDOK (after the user
// confirmed the value) leaves the new variation for command 380.
#pragma once

#include "client/amount_notice.h"
#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

class CDlgStep : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgStep)

public:
    enum
    {
        IDD = 139
    };

    explicit CDlgStep(CWnd* pParent = nullptr);

    // Set by the caller before DoModal.
    int m_tenderNumber = 0;
    int m_lotNumber = 0;
    int m_itemNumber = 0;
    double m_openingPrice = 0.0;
    double m_bestPrice = 0.0;
    // In: the lot's current minimum variation; after IDOK: the new one.
    double m_minimumVariation = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CExtGroupBox m_identGroup;
    CExtGroupBox m_priceGroup;
    CExtButton m_ok;
    CExtButton m_cancel;
    CAmountNotice m_notice;

public:
    // The notice on the variation field after it refused a paste.
    const CAmountNotice& GetNotice() const { return m_notice; }
};
