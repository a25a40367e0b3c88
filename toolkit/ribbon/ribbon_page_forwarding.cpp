// CExtRibbonPage: what a page inside a ribbon popup passes on to the ribbon
// page that owns the popup (the gallery hooks, the field buttons' and
// drop-downs' requests), so that its buttons behave as if they stood on the
// ribbon; and the default gallery hooks of a page without owner.
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_gallery_popup.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/toolbar/tool_control_bar.h"

namespace {

// The menu-closed value that closes the whole chain of ribbon popups.
constexpr WPARAM kCloseChain = 0xFFFF;

// The ribbon popup window that hosts the page window, nullptr when the
// page does not live in one.
CExtRibbonPopupMenuWnd* HostingRibbonPopup(HWND hWndPage)
{
    // Both handles are tested with IsWindow as well as for null, because a window handle can
    // outlive its window while popups are being torn down.
    if (hWndPage == nullptr || !::IsWindow(hWndPage))
        return nullptr;
    const HWND hWndParent = ::GetParent(hWndPage);
    if (hWndParent == nullptr || !::IsWindow(hWndParent))
        return nullptr;
    // FromHandlePermanent looks only at windows that already have a lasting CWnd object and makes
    // no temporary wrapper, so a parent unknown to MFC gives nullptr. DYNAMIC_DOWNCAST lets that
    // nullptr through and also gives nullptr for a parent of another class, so callers need one
    // test for all of these cases.
    return DYNAMIC_DOWNCAST(CExtRibbonPopupMenuWnd, CWnd::FromHandlePermanent(hWndParent));
}

} // namespace

// Gallery hooks are forwarded only while the page is of the popup kind and its window really sits
// in a ribbon popup. A page without a window fails the second test, since its null handle yields
// no host. The result may still be nullptr when both tests pass, if no owner page is set, so
// callers must test it.
CExtRibbonPage* CExtRibbonPage::GetGalleryHookOwner()
{
    if (!IsPopupPage() || HostingRibbonPopup(GetSafeHwnd()) == nullptr)
        return nullptr;
    return GetRibbonOwnerPage();
}

// Looser than GetGalleryHookOwner: neither the page kind nor the parent window counts here, so
// field requests reach the owner even before the page has a window or after it has lost it.
CExtRibbonPage* CExtRibbonPage::GetFieldRequestOwner()
{
    return GetRibbonOwnerPage();
}

// ---- gallery hooks ------------------------------------------------------------------------

void CExtRibbonPage::OnRibbonGalleryInitContent(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                CExtRibbonButtonGallery* pButton)
{
    // The owner is asked through the same hook, so if it has a hook owner itself the call climbs
    // on: a page C owned by B, itself owned by A, passes it from C to B to A. The climb ends at a
    // page for which GetGalleryHookOwner gives nullptr, and there this default does nothing.
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGalleryInitContent(wndGallery, pPopup, pButton);
}

// With a hook owner, the owner handles the click first and then the popup around this page is
// destroyed. Without one, this page decides by the popup's key flag whether the click counts; a
// null pPopup is taken as no flag set. Unless the flag makes it return early, both ways go on to
// end the tracking below.
void CExtRibbonPage::OnRibbonGalleryItemClick(CExtRibbonGalleryWnd& wndGallery, CExtRibbonGalleryPopupMenuWnd* pPopup,
                                              CExtRibbonButtonGallery* pButton, GalleryItem* pItem)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
    {
        // The handle is taken before the call because the owner's handling of the click may
        // destroy the owner's window. Afterwards the saved value can be checked with IsWindow
        // without touching pOwner. If the window is gone, the host popup is not destroyed from
        // here.
        const HWND hWndOwner = pOwner->GetSafeHwnd();
        // Unless overridden, the owner's method also ends the menu tracking before it returns,
        // which can already affect the popup. That is why the host is looked up only after this
        // call and not kept from before it.
        pOwner->OnRibbonGalleryItemClick(wndGallery, pPopup, pButton, pItem);
        // The choice is made: the popup this page lives in closes.
        if (hWndOwner != nullptr && ::IsWindow(hWndOwner))
            if (CExtRibbonPopupMenuWnd* pHost = HostingRibbonPopup(GetSafeHwnd()))
                pHost->DestroyWindow();
    }
    // A key the popup handles itself (Enter) reports its click after
    // clearing the flag; any other click while it is set is ignored.
    else if (pPopup != nullptr && (pPopup->m_nGalleryPopupFlags & CExtRibbonGalleryPopupMenuWnd::GPF_KEY_HANDLING) != 0)
        return;
    // Ending the menu tracking closes the popup that holds the gallery.
    CExtToolControlBar::CancelAllBarsTracking();
    // A forwarded click comes through here as well, after the owner has made its own pass through
    // the same three calls. They therefore have to stand being repeated when nothing is left to
    // cancel or close.
    CExtPopupMenuWnd::CancelMenuTracking();
    CExtToolControlBar::CloseAllBarPopups();
}

// The owner receives the popup's gallery and button, not counterparts of its own, so an override
// there must work on the arguments and not on the owner's buttons.
void CExtRibbonPage::OnRibbonGalleryItemInserted(CExtRibbonGalleryWnd& wndGallery,
                                                 CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                 CExtRibbonButtonGallery* pButton, GalleryItem* pItem)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGalleryItemInserted(wndGallery, pPopup, pButton, pItem);
}

// The owner is told within this call, before control goes back to whoever removes the item. There
// is no result, so an override can react to the removal but cannot refuse it through this hook.
void CExtRibbonPage::OnRibbonGalleryItemRemoving(CExtRibbonGalleryWnd& wndGallery,
                                                 CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                 CExtRibbonButtonGallery* pButton, GalleryItem* pItem)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGalleryItemRemoving(wndGallery, pPopup, pButton, pItem);
}

// Neither item is tested or dereferenced here: an override gets exactly what the caller passed,
// and has to deal with a null pOld or pNew itself if the caller can pass one.
void CExtRibbonPage::OnRibbonGalleryActiveGroupChanged(CExtRibbonGalleryWnd& wndGallery,
                                                       CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                       CExtRibbonButtonGallery* pButton, GalleryItem* pOld,
                                                       GalleryItem* pNew)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGalleryActiveGroupChanged(wndGallery, pPopup, pButton, pOld, pNew);
}

// Unlike OnRibbonGalleryItemClick, a changed selection ends no tracking and destroys no popup
// here, so the selection can move several times before a click settles it.
void CExtRibbonPage::OnRibbonGallerySelectionChanged(CExtRibbonGalleryWnd& wndGallery,
                                                     CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                     CExtRibbonButtonGallery* pButton, GalleryItem* pOld,
                                                     GalleryItem* pNew)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGallerySelectionChanged(wndGallery, pPopup, pButton, pOld, pNew);
}

// Forwarded on every call without comparing pOld and pNew, so an override that does costly work
// should check for itself whether anything changed.
void CExtRibbonPage::OnRibbonGalleryHoverChanged(CExtRibbonGalleryWnd& wndGallery,
                                                 CExtRibbonGalleryPopupMenuWnd* pPopup,
                                                 CExtRibbonButtonGallery* pButton, GalleryItem* pOld, GalleryItem* pNew)
{
    if (CExtRibbonPage* pOwner = GetGalleryHookOwner())
        pOwner->OnRibbonGalleryHoverChanged(wndGallery, pPopup, pButton, pOld, pNew);
}

// ---- field buttons and drop-downs ---------------------------------------------------------

CSize CExtRibbonPage::OnPopupListBoxGetMargins(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxGetMargins(pButton, pNode);
    // The qualified name calls the base's version directly. Through virtual dispatch the call
    // would come back to this override and never end. The other field requests fall back in the
    // same way.
    return CExtCustomizeSite::OnPopupListBoxGetMargins(pButton, pNode);
}

// Exactly one of the owner and the base class gets the list, so its items are not added twice. The
// result goes back unchanged.
bool CExtRibbonPage::OnPopupListBoxInitContent(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxInitContent(pButton, pNode, list);
    return CExtCustomizeSite::OnPopupListBoxInitContent(pButton, pNode, list);
}

// The list handed on is the one given to OnPopupListBoxInitContent's handler, if the caller passes
// the same control, and both requests choose their handler alike; size and content thus come from
// the same page as long as the owner stays set.
CSize CExtRibbonPage::OnPopupListBoxCalcSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxCalcSize(pButton, pNode, list);
    return CExtCustomizeSite::OnPopupListBoxCalcSize(pButton, pNode, list);
}

CSize CExtRibbonPage::OnPopupListBoxCalcDropDownSize(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxCalcDropDownSize(pButton, pNode);
    return CExtCustomizeSite::OnPopupListBoxCalcDropDownSize(pButton, pNode);
}

// Verifying leaves the popups open whatever the answer. Only OnTextFieldSetText, which takes the
// text over, asks for them to close.
bool CExtRibbonPage::OnTextFieldVerify(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, LPCTSTR lpszOld,
                                       LPCTSTR lpszNew)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnTextFieldVerify(pButton, pNode, lpszOld, lpszNew);
    return CExtCustomizeSite::OnTextFieldVerify(pButton, pNode, lpszOld, lpszNew);
}

// An if/else takes the place of the early return because there is no result; without the else the
// base class would run after the owner and could overwrite sText.
void CExtRibbonPage::OnTextFieldQueryText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sText)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        pOwner->OnTextFieldQueryText(pButton, pNode, sText);
    else
        CExtCustomizeSite::OnTextFieldQueryText(pButton, pNode, sText);
}

// The text is handed over first and the popups are told to close afterwards, so the handler still
// finds the button and its popup in place.
bool CExtRibbonPage::OnTextFieldSetText(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CString& sFieldText,
                                        LPCTSTR lpszNewText)
{
    CExtRibbonPage* pOwner = GetFieldRequestOwner();
    const bool bResult = pOwner != nullptr
                             ? pOwner->OnTextFieldSetText(pButton, pNode, sFieldText, lpszNewText)
                             : CExtCustomizeSite::OnTextFieldSetText(pButton, pNode, sFieldText, lpszNewText);
    // Sent whether the text was accepted or not, and also on a page without owner. An owner
    // running this same method has by then sent the notice for itself; this one is for the page
    // here.
    OnNotifyMenuClosed(kCloseChain);
    // The result was put in a local before the notice, so nothing has to be asked of the owner or
    // the button once the popups are closing.
    return bResult;
}

// Both limits come from one handler and are passed back as they are: nothing here checks that nMin
// does not exceed nMax.
void CExtRibbonPage::GetFieldWidthLimits(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, int& nMin, int& nMax)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        pOwner->GetFieldWidthLimits(pButton, pNode, nMin, nMax);
    else
        CExtCustomizeSite::GetFieldWidthLimits(pButton, pNode, nMin, nMax);
}

bool CExtRibbonPage::OnPopupListBoxGetStyle(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, DWORD& dwStyle)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxGetStyle(pButton, pNode, dwStyle);
    return CExtCustomizeSite::OnPopupListBoxGetStyle(pButton, pNode, dwStyle);
}

bool CExtRibbonPage::OnPopupListBoxItemDraw(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list,
                                            LPDRAWITEMSTRUCT pDIS)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxItemDraw(pButton, pNode, list, pDIS);
    return CExtCustomizeSite::OnPopupListBoxItemDraw(pButton, pNode, list, pDIS);
}

// Measuring and OnPopupListBoxItemDraw must be answered by the same page, or items would be drawn
// into rows sized for something else. Both pick it with GetFieldRequestOwner, so a change to one's
// choice belongs in the other too.
bool CExtRibbonPage::OnPopupListBoxItemMeasure(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list,
                                               LPMEASUREITEMSTRUCT pMIS)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxItemMeasure(pButton, pNode, list, pMIS);
    return CExtCustomizeSite::OnPopupListBoxItemMeasure(pButton, pNode, list, pMIS);
}

// Moving the selection only reports it. The chain stays open so that the user can go on through
// the list until OnPopupListBoxSelEndOK confirms a choice.
bool CExtRibbonPage::OnPopupListBoxSelChange(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxSelChange(pButton, pNode, list);
    return CExtCustomizeSite::OnPopupListBoxSelChange(pButton, pNode, list);
}

// A confirmed choice is handled first and then closes the chain, in the same order as in
// OnTextFieldSetText and regardless of the result.
bool CExtRibbonPage::OnPopupListBoxSelEndOK(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    CExtRibbonPage* pOwner = GetFieldRequestOwner();
    const bool bResult = pOwner != nullptr ? pOwner->OnPopupListBoxSelEndOK(pButton, pNode, list)
                                           : CExtCustomizeSite::OnPopupListBoxSelEndOK(pButton, pNode, list);
    OnNotifyMenuClosed(kCloseChain);
    return bResult;
}

// Giving up the list sends no menu-closed notice, so the ribbon popup with the field is not asked
// to close and another choice can be made there.
bool CExtRibbonPage::OnPopupListBoxSelEndCancel(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxSelEndCancel(pButton, pNode, list);
    return CExtCustomizeSite::OnPopupListBoxSelEndCancel(pButton, pNode, list);
}

// The list going away is not taken for a choice either: a notice here would close the ribbon popup
// even after a cancelled list.
bool CExtRibbonPage::OnPopupListBoxClose(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CListBox& list)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupListBoxClose(pButton, pNode, list);
    return CExtCustomizeSite::OnPopupListBoxClose(pButton, pNode, list);
}

// Columns, rows and style are in-out values: whatever the caller put in them stays if the handler
// leaves them alone.
void CExtRibbonPage::OnPopupDatePickerGetParams(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, int& nColumns,
                                                int& nRows, DWORD& dwStyle)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        pOwner->OnPopupDatePickerGetParams(pButton, pNode, nColumns, nRows, dwStyle);
    else
        CExtCustomizeSite::OnPopupDatePickerGetParams(pButton, pNode, nColumns, nRows, dwStyle);
}

bool CExtRibbonPage::OnPopupDatePickerInitContent(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, CWnd& wnd)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupDatePickerInitContent(pButton, pNode, wnd);
    return CExtCustomizeSite::OnPopupDatePickerInitContent(pButton, pNode, wnd);
}

// No closing notice is sent from here, in contrast to a confirmed list item, and wParam is handed
// on without being interpreted.
bool CExtRibbonPage::OnPopupDatePickerSelChange(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, WPARAM wParam)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupDatePickerSelChange(pButton, pNode, wParam);
    return CExtCustomizeSite::OnPopupDatePickerSelChange(pButton, pNode, wParam);
}

// The bool and lResult belong together, so both have to come from the same handler. Returning the
// owner's answer directly keeps the base class from replacing an lResult the owner has set.
bool CExtRibbonPage::OnTextFieldInplaceEditMessage(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                                   LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                                   CWnd* pEdit)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnTextFieldInplaceEditMessage(pButton, pNode, lResult, message, wParam, lParam, pEdit);
    return CExtCustomizeSite::OnTextFieldInplaceEditMessage(pButton, pNode, lResult, message, wParam, lParam, pEdit);
}

// The popup pointer goes straight to the caller. This page neither stores nor deletes it, and a
// nullptr is passed on like any other result.
CExtPopupMenuWnd* CExtRibbonPage::OnPopupCreate(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode,
                                                CObject* pSource)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnPopupCreate(pButton, pNode, pSource);
    return CExtCustomizeSite::OnPopupCreate(pButton, pNode, pSource);
}

void CExtRibbonPage::OnColorItemGenerateIcon(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF clr,
                                             CExtCmdIcon& icon)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        pOwner->OnColorItemGenerateIcon(pButton, pNode, clr, icon);
    else
        CExtCustomizeSite::OnColorItemGenerateIcon(pButton, pNode, clr, icon);
}

bool CExtRibbonPage::OnColorItemValueGet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF& clr,
                                         bool bSelected)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnColorItemValueGet(pButton, pNode, clr, bSelected);
    return CExtCustomizeSite::OnColorItemValueGet(pButton, pNode, clr, bSelected);
}

// Setting a value leaves the chain open; the step that can close it is OnColorItemChangedFinally.
// As clr is a reference, a handler may also change the caller's colour.
bool CExtRibbonPage::OnColorItemValueSet(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, COLORREF& clr,
                                         bool bSelected)
{
    if (CExtRibbonPage* pOwner = GetFieldRequestOwner())
        return pOwner->OnColorItemValueSet(pButton, pNode, clr, bSelected);
    return CExtCustomizeSite::OnColorItemValueSet(pButton, pNode, clr, bSelected);
}

// The handler gets the colour in either case, but only bFinal closes the chain: a call with false
// is forwarded and returns with the popups open, while one with true is forwarded and then sends
// kCloseChain.
bool CExtRibbonPage::OnColorItemChangedFinally(CExtBarButton* pButton, CExtCustomizeCmdTreeNode* pNode, bool bFinal,
                                               COLORREF clr, LPARAM lParam)
{
    CExtRibbonPage* pOwner = GetFieldRequestOwner();
    const bool bResult = pOwner != nullptr
                             ? pOwner->OnColorItemChangedFinally(pButton, pNode, bFinal, clr, lParam)
                             : CExtCustomizeSite::OnColorItemChangedFinally(pButton, pNode, bFinal, clr, lParam);
    if (bFinal)
        OnNotifyMenuClosed(kCloseChain);
    return bResult;
}
