// The end-of-extension dialog: closes a lot's extension with or without a
// deal. After IDOK the caller sends command 540 with GetDealByte().
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/radio_button.h"
#include "toolkit/frame/resizable_dialog.h"

class CDlgEndProrogation : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgEndProrogation)

public:
    enum
    {
        IDD = 163
    };
    enum
    {
        kChoiceDeal = 0,
        kChoiceNoDeal = 1
    };

    explicit CDlgEndProrogation(CWnd* pParent = nullptr);

    int m_choice = kChoiceDeal; // "Negócio Fechado" or "Sem negócio (retirado)"

    // 1 for a closed deal, 0 for none (withdrawn).
    BYTE GetDealByte() const { return m_choice == kChoiceDeal ? BYTE(1) : BYTE(0); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CExtGroupBox m_group;
    CExtRadioButton m_dealRadio;
    CExtRadioButton m_noDealRadio;
    CExtButton m_ok;
    CExtButton m_cancel;
};
