// SubclassChildControls: turns the standard controls of a window built from
// a plain dialog template into the toolkit's themed controls, subclassing
// each direct child with an object of the self-deleting class below that its
// window class and style call for:
//
//   "STATIC"           CExtLabelDynamic
//   "EDIT"             CExtEditDynamic
//   "COMBOBOX"         CExtComboBoxDynamic
//   "BUTTON"           push buttons CExtButtonDynamic, check boxes (two- and
//                      three-state) CExtCheckBoxDynamic, radio buttons
//                      CExtRadioButtonDynamic, group boxes CExtGroupBoxDynamic
//   "PROGRESS"         CExtProgressWndDynamic
//   "SCROLLBAR"        the themed scroll bar of the controls library (when
//                      it is installed, ncsb_container_services.h)
//   "MSCTLS_UPDOWN32"  CExtSpinWndDynamic
//
// Class names are compared without regard to case. User, push-box,
// owner-drawn, split and command-link buttons, windows of any other class and
// windows that already have a framework object are left alone. Group boxes
// (old and new) are then moved to the bottom of the Z-order, keeping their
// order, so that they paint beneath the controls they enclose.
//
// Every object created deletes itself after its window is destroyed.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/check_box.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/progress_wnd.h"
#include "toolkit/frame/radio_button.h"
#include "toolkit/frame/spin_wnd.h"

void SubclassChildControls(HWND hWndParent);

// A toolkit control class whose object deletes itself after its window is
// gone.
template <class Base>
class CExtSelfDeletingControl : public Base
{
protected:
    void PostNcDestroy() override
    {
        Base::PostNcDestroy();
        delete this;
    }
};

class CExtLabelDynamic : public CExtSelfDeletingControl<CExtLabel>
{
    DECLARE_DYNCREATE(CExtLabelDynamic)
};

class CExtEditDynamic : public CExtSelfDeletingControl<CExtEdit>
{
    DECLARE_DYNCREATE(CExtEditDynamic)
};

class CExtComboBoxDynamic : public CExtSelfDeletingControl<CExtComboBox>
{
    DECLARE_DYNCREATE(CExtComboBoxDynamic)
};

class CExtButtonDynamic : public CExtSelfDeletingControl<CExtButton>
{
    DECLARE_DYNCREATE(CExtButtonDynamic)
};

class CExtRadioButtonDynamic : public CExtSelfDeletingControl<CExtRadioButton>
{
    DECLARE_DYNCREATE(CExtRadioButtonDynamic)
};

class CExtCheckBoxDynamic : public CExtSelfDeletingControl<CExtCheckBox>
{
    DECLARE_DYNCREATE(CExtCheckBoxDynamic)
};

class CExtGroupBoxDynamic : public CExtSelfDeletingControl<CExtGroupBox>
{
    DECLARE_DYNCREATE(CExtGroupBoxDynamic)
};

class CExtProgressWndDynamic : public CExtSelfDeletingControl<CExtProgressWnd>
{
    DECLARE_DYNCREATE(CExtProgressWndDynamic)
};

class CExtSpinWndDynamic : public CExtSelfDeletingControl<CExtSpinWnd>
{
    DECLARE_DYNCREATE(CExtSpinWndDynamic)
};
