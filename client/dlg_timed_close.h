// The timed-closing dialog: when a lot at "Dou-lhe 1" is hammered, asks
// whether and after how many seconds (15 to 60) the hammer repeats by
// itself. After IDOK the caller sends GetSecondsToSend() with command 40.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

class CDlgAutocount : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgAutocount)

public:
    enum
    {
        IDD = 155,
        kMinSeconds = 15,
        kMaxSeconds = 60
    };

    explicit CDlgAutocount(CWnd* pParent = nullptr);

    int m_repeat = 1;    // "Martelar novamente em..." checked
    BYTE m_seconds = 15; // 15..60

    // The seconds when the hammer repeats, else 0.
    BYTE GetSecondsToSend() const { return m_repeat ? m_seconds : BYTE(0); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnRepeatCheck();
    DECLARE_MESSAGE_MAP()

private:
    CExtCheckBox m_repeatCheck;
    CExtGroupBox m_group;
    CExtEdit m_secondsEdit;
    CSpinButtonCtrl m_spin;
    CExtButton m_ok;
    CExtButton m_cancel;
};
