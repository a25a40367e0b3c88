// CExtRadioButton: the toolkit's themed radio button, subclassing a
// dialog's control by data exchange (DDX_Control) or created like the
// framework's CButton. It paints through PaintRadioButton, clears the other
// radio buttons of its dialog group when an auto radio button is clicked,
// moves between the group's buttons with the arrow keys and keeps
// WS_TABSTOP on the checked button of the group only.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/check_box.h"

class CExtRadioButton : public CExtCheckBox
{
    DECLARE_DYNCREATE(CExtRadioButton)
public:
    CExtRadioButton() = default;

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Checks the next (bForward) or previous enabled, visible radio button of
    // the group, focuses it and tells the parent; false when none was found
    // or it was already checked.
    virtual bool SelectInGroup(bool bForward);
    // Unchecks every other checked radio button of the dialog group.
    virtual void UncheckGroupSiblings();

protected:
    bool PaintsRadio() const override { return true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The other radio buttons of the group: walked backwards, then forwards,
    // from this button until the walk comes back to it.
    template <typename Visit>
    void ForEachGroupRadio(Visit visit);
    // Gives the group's first radio button the tab stop when none of the
    // group is checked.
    void KeepGroupReachable();
};
