// CExtCheckBox: the toolkit's themed check box, subclassing a dialog's
// control by data exchange (DDX_Control) or created like the framework's
// CButton. It keeps the whole mechanism of CExtButton (owner drawing,
// remembered type and check state, hover and press tracking, keyboard,
// mnemonics, tips and colours) and paints a check box through the installed
// paint manager (PaintCheckButton); auto types toggle on a click. With
// BS_PUSHLIKE it looks like a push button that stays pushed while checked.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"

class CExtCheckBox : public CExtButton
{
    DECLARE_DYNCREATE(CExtCheckBox)
public:
    CExtCheckBox();

    int GetTextAlignment() const override;
    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    void Paint(CDC& dc, bool bTransparentBackground = false, bool bCombinedArea = false) override;
    // Called after every paint with the rectangle the painter returned and
    // the state index; nothing here.
    virtual void OnPostPaint(CDC& dc, const RECT& rcBox, int nStateIndex);

    // The state index handed to the painter: check state + 3 x look (0
    // normal, 1 pressed, 2 hover, 3 disabled).
    int GetBoxStateIndex() const;

protected:
    // A radio button (PaintRadioButton) instead of a check box.
    virtual bool PaintsRadio() const { return false; }
};
