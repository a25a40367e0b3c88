// CToolBar: a control bar that is the common tool-bar control (buttons with
// images from the control's image list). Buttons and images are added with
// the control's own messages; the bar lays its buttons out in one row and
// takes their enabled and checked states from the command-update handlers.
#pragma once

#include "framework/controlbar.h"

#include <commctrl.h>

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT nID = AFX_IDW_TOOLBAR);

    // The number of buttons (separators included).
    int GetCount() const;
    // The index of the button with the command id, -1 when there is none.
    int CommandToIndex(UINT nIDFind) const;
    // The command id of the button at the index (0 for a separator).
    UINT GetItemID(int nIndex) const;
    // The button's command id, its style (low word) and state (high word),
    // and its image index; zeros and -1 for an index out of range.
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    bool GetButton(int nIndex, TBBUTTON& button) const;
};
