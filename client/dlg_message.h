// The message dialog: the auctioneer composes the free text broadcast to
// every participant (a preset or any text, at most 51 characters),
// optionally tied to the selected lot. After IDOK the caller sends
// m_text with the selected lot when m_tieToLot is 1, else without a lot.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

class CDlgMessage : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgMessage)

public:
    enum
    {
        IDD = 135,
        kMaxText = 51
    };

    explicit CDlgMessage(CWnd* pParent = nullptr);

    bool m_lotSelected = false; // set by the caller
    CString m_text;             // after IDOK
    int m_tieToLot = 0;         // after IDOK: 1 ties the text to the lot

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CExtComboBox m_combo;
    CExtCheckBox m_tieCheck;
    CExtButton m_ok;
    CExtButton m_cancel;
};
