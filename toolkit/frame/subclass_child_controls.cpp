/*
 * Gives toolkit objects to the standard controls of a window whose children already exist, then
 * reorders its group boxes. SubclassChildControls walks the direct children once: KindOfChild
 * classifies each by window class and button style, and SubclassChild attaches an object from
 * NewControlObject. No list of these objects is kept, since an attached object lives until its
 * window is destroyed. A later call passes over children that already have an object but orders
 * the group boxes again.
 */
#include "toolkit/frame/subclass_child_controls.h"

#include "toolkit/frame/ncsb_container_services.h"

#include <new>

#include <vector>

IMPLEMENT_DYNCREATE(CExtLabelDynamic, CExtLabel)
IMPLEMENT_DYNCREATE(CExtEditDynamic, CExtEdit)
IMPLEMENT_DYNCREATE(CExtComboBoxDynamic, CExtComboBox)
IMPLEMENT_DYNCREATE(CExtButtonDynamic, CExtButton)
IMPLEMENT_DYNCREATE(CExtRadioButtonDynamic, CExtRadioButton)
IMPLEMENT_DYNCREATE(CExtCheckBoxDynamic, CExtCheckBox)
IMPLEMENT_DYNCREATE(CExtGroupBoxDynamic, CExtGroupBox)
IMPLEMENT_DYNCREATE(CExtProgressWndDynamic, CExtProgressWnd)
IMPLEMENT_DYNCREATE(CExtSpinWndDynamic, CExtSpinWnd)

namespace {

enum class ControlKind
{
    None,
    Label,
    Edit,
    ComboBox,
    Button,
    RadioButton,
    CheckBox,
    GroupBox,
    Progress,
    ScrollBar,
    Spin,
};

ControlKind KindOfChild(HWND hWnd)
{
    char szClass[513] = {};
    ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    if (::lstrcmpiA(szClass, "BUTTON") == 0)
    {
        // The button type is a number in the low bits, not a set of flags, so it is masked and
        // compared whole. A style of 0x50010003 gives 3, BS_AUTOCHECKBOX, although bit 0 alone
        // would be BS_DEFPUSHBUTTON.
        switch (static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & BS_TYPEMASK)
        {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return ControlKind::Button;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return ControlKind::RadioButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return ControlKind::CheckBox;
        case BS_GROUPBOX:
            return ControlKind::GroupBox;
        default: // user, push-box, owner-drawn, split and command-link buttons
            return ControlKind::None;
        }
    }
    static const struct
    {
        const char* pszClass;
        ControlKind kind;
    } arrClasses[] = {
        {"STATIC", ControlKind::Label},        {"EDIT", ControlKind::Edit},
        {"COMBOBOX", ControlKind::ComboBox},   {"PROGRESS", ControlKind::Progress},
        {"SCROLLBAR", ControlKind::ScrollBar}, {"MSCTLS_UPDOWN32", ControlKind::Spin},
    };
    // Whole names are compared, so a class whose name merely contains "EDIT" is not taken for an
    // edit control.
    for (const auto& entry : arrClasses)
        if (::lstrcmpiA(szClass, entry.pszClass) == 0)
            return entry.kind;
    return ControlKind::None;
}

CWnd* NewControlObject(ControlKind kind)
{
    switch (kind)
    {
    case ControlKind::Label:
        return new CExtLabelDynamic;
    case ControlKind::Edit:
        return new CExtEditDynamic;
    case ControlKind::ComboBox:
        return new CExtComboBoxDynamic;
    case ControlKind::Button:
        return new CExtButtonDynamic;
    case ControlKind::RadioButton:
        return new CExtRadioButtonDynamic;
    case ControlKind::CheckBox:
        return new CExtCheckBoxDynamic;
    case ControlKind::GroupBox:
        return new CExtGroupBoxDynamic;
    case ControlKind::Progress:
        return new CExtProgressWndDynamic;
    case ControlKind::ScrollBar:
        return CExtServices::Get<CExtNCSB_ContainerServices>().NewScrollBarDynamic();
    case ControlKind::Spin:
        return new CExtSpinWndDynamic;
    case ControlKind::None:
        break;
    }
    return nullptr;
}

// Subclasses one child with a new object of the kind; a failure leaves the
// child as it was.
void SubclassChild(HWND hWndChild, ControlKind kind)
{
    CWnd* pWnd = nullptr;
    try
    {
        pWnd = NewControlObject(kind);
        // Null means there is no object for this kind, and the child keeps its plain look.
        if (pWnd == nullptr)
            return;
        if (!pWnd->SubclassWindow(hWndChild))
        {
            // Self-deletion starts from the window's destruction, so an object that got no window
            // must be deleted here.
            delete pWnd;
            return;
        }
    }
    catch (CException* pException)
    {
        pException->Delete();
        // An object that already holds the window is left to delete itself with it; deleting it
        // here as well would free it twice.
        if (pWnd != nullptr && pWnd->GetSafeHwnd() == nullptr)
            delete pWnd;
        return;
    }
    catch (const std::bad_alloc&)
    {
        // std::bad_alloc does not derive from CException, so it needs its own handler with the
        // same ownership rule.
        if (pWnd != nullptr && pWnd->GetSafeHwnd() == nullptr)
            delete pWnd;
        return;
    }
    if (::IsWindowVisible(hWndChild))
        ::RedrawWindow(hWndChild, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
}

} // namespace

void SubclassChildControls(HWND hWndParent)
{
    if (hWndParent == nullptr || !::IsWindow(hWndParent))
        return;
    std::vector<HWND> vecGroupBoxes;
    HWND hWndLast = nullptr;
    for (HWND hWndChild = ::GetWindow(hWndParent, GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        hWndLast = hWndChild;
        const ControlKind kind = KindOfChild(hWndChild);
        if (kind == ControlKind::None)
            continue;
        // FromHandlePermanent creates no temporary wrapper, so null means that no lasting object
        // owns the child.
        if (CWnd::FromHandlePermanent(hWndChild) == nullptr)
            SubclassChild(hWndChild, kind);
        if (kind == ControlKind::GroupBox && ::IsWindow(hWndChild))
        {
            vecGroupBoxes.push_back(hWndChild);
            ::InvalidateRect(hWndChild, nullptr, TRUE);
        }
    }
    if (hWndLast == nullptr)
        return;
    // The group boxes go beneath every other child, in their own order.
    HWND hWndInsertAfter = HWND_BOTTOM;
    // Moving starts only after the walk: a box sent to the bottom has no next sibling, which would
    // end the walk early. Each box goes just below the previous one, so A above B stays A above B.
    for (HWND hWndGroupBox : vecGroupBoxes)
    {
        if (!::IsWindow(hWndGroupBox))
            continue;
        ::SetWindowPos(hWndGroupBox, hWndInsertAfter, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        hWndInsertAfter = hWndGroupBox;
    }
}
