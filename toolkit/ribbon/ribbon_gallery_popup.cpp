// The gallery popup: the gallery above (or beside) the node's menu commands,
// its size from the node's pairs, the keyboard handed between the gallery
// and the items, the wheel, and the open state mirrored in the button.
#include "toolkit/ribbon/ribbon_gallery_popup.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>

// Runs the drop-down that joins a gallery window with ordinary menu items. It opens from a gallery
// button, or from a menu item through MakeMenuItemPopup; then there is no origin button, and the
// ribbon page fills the gallery and hears of the choice. One flag puts the gallery above the items
// or in a column at the right, and the margins, child rectangle and window size must agree on it.
// Another tells whether the gallery or the items own the keyboard, and keys are routed by it. The
// spy, hooked from window creation to destruction, brings in the wheel.
IMPLEMENT_DYNCREATE(CExtRibbonGalleryPopupMenuWnd, CExtPopupControlMenuWnd)

namespace {

bool IsLivePopupWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

} // namespace

CExtRibbonGalleryPopupMenuWnd::CExtRibbonGalleryPopupMenuWnd(HWND hWndRibbonBar, CExtRibbonButtonGallery* pButton)
    : m_spy(*this), m_hWndRibbonBar(hWndRibbonBar), m_pOriginButton(pButton), m_pOpenedFrom(pButton)
{
    // The index is remembered beside the pointer so that IsOriginButtonValid can later check the
    // button without touching it.
    if (pButton != nullptr && pButton->GetBar() != nullptr)
        m_nOriginButtonIndex = pButton->GetBar()->IndexOfButton(pButton);
}

CExtRibbonGalleryPopupMenuWnd::~CExtRibbonGalleryPopupMenuWnd()
{
    // Covers a popup that is deleted without its window having been destroyed first; the spy
    // refers back to this object and must not outlive it.
    m_spy.UnhookSpy();
}

void CExtRibbonGalleryPopupMenuWnd::SetSizesFromNode(const CExtRibbonNodeGallery& node)
{
    // Pair 0 is the starting size, pair 1 the smallest and pair 2 the largest.
    const CSize size = node.GetSizePair(0);
    const CSize sizeMin = node.GetSizePair(1);
    const CSize sizeMax = node.GetSizePair(2);
    m_nControlWidth = size.cx;
    m_nControlHeight = size.cy;
    m_nMinControlWidth = sizeMin.cx;
    m_nMinControlHeight = sizeMin.cy;
    m_nMaxControlWidth = sizeMax.cx;
    m_nMaxControlHeight = sizeMax.cy;
}

// ---- the gallery node as a menu item -------------------------------------------------------

namespace {

CExtRibbonPage* RibbonPageOfWindow(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return nullptr;
    // Only the permanent map is searched, so a window without an MFC object of its own gives null
    // instead of a temporary wrapper. A window of another class gives null too.
    return DYNAMIC_DOWNCAST(CExtRibbonPage, CWnd::FromHandlePermanent(hWnd));
}

} // namespace

// Turns a gallery node's menu item into a submenu holding the gallery. On false the item has not
// been touched and the popup, if it was made, is deleted; on true the item holds the popup.
bool CExtRibbonGalleryPopupMenuWnd::MakeMenuItemPopup(CExtRibbonNodeGallery& node, CExtPopupMenuWnd* pMenu,
                                                      CExtPopupMenuWnd::MENUITEMDATA& item, int nItemIndex)
{
    // The ribbon page the menu belongs to: the item's command window, else
    // the first menu up the chain that has a command window.
    HWND hWndPage = RibbonPageOfWindow(item.m_hWndSpecCmdReceiver) != nullptr ? item.m_hWndSpecCmdReceiver : nullptr;
    // The walk ends at the first menu that has a command window, even when that window is no
    // ribbon page; the test below then refuses the item.
    for (CExtPopupMenuWnd* pWalk = pMenu; hWndPage == nullptr && pWalk != nullptr; pWalk = pWalk->GetParentMenuWnd())
        if (pWalk->GetCmdReceiverHwnd() != nullptr)
        {
            hWndPage = pWalk->GetCmdReceiverHwnd();
            break;
        }
    CExtRibbonPage* pPage = RibbonPageOfWindow(hWndPage);
    if (pPage == nullptr)
        return false;
    auto* pPopup = new CExtRibbonGalleryPopupMenuWnd(hWndPage, nullptr);
    pPopup->SetSizesFromNode(node);
    CRect rcMargins(0, 0, 0, 0);
    if (CExtPaintManager* pPM = pPage->CExtMenuControlBar::GetPaintManager())
        pPM->GetPopupMenuBorderMetrics(rcMargins, pPopup);
    // The node's width counts the gallery's content alone, so the scroll bar and the menu borders
    // are added. A width of 200 with a 17 pixel scroll bar and borders of 2 and 2 gives 221.
    pPopup->m_nControlWidth += ::GetSystemMetrics(SM_CXVSCROLL) + rcMargins.left + rcMargins.right;
    // A command window set on the item wins over the page, even where the page was found through
    // the menu chain.
    const HWND hWndCmd = item.m_hWndSpecCmdReceiver != nullptr ? item.m_hWndSpecCmdReceiver : hWndPage;
    if (!pPopup->InitPopupMenu(hWndCmd))
    {
        delete pPopup;
        return false;
    }
    // The menu builds the popup's commands from the node's children.
    item.MakePopup(nItemIndex, "", CExtCmdIcon(), pPopup);
    pPopup->SetCmdReceiverHwnd(hWndCmd);
    pPopup->SetParentMenuWnd(pMenu);
    return true;
}

bool CExtRibbonGalleryPopupMenuWnd::GetRightPane(RECT& rcPaneScreen, SIZE& sizeMinimal) const
{
    // Only the side layout has a right pane. The minimal size is the gallery's present size: a
    // pane from 300 to 500 across gives 200. It is written only on success.
    if ((m_nGalleryPopupFlags & GPF_SIDE_LAYOUT) == 0 || m_wndGallery.GetSafeHwnd() == nullptr ||
        !::IsWindowVisible(m_wndGallery.GetSafeHwnd()))
        return false;
    if (!::GetWindowRect(m_wndGallery.GetSafeHwnd(), &rcPaneScreen))
        return false;
    sizeMinimal.cx = rcPaneScreen.right - rcPaneScreen.left;
    sizeMinimal.cy = rcPaneScreen.bottom - rcPaneScreen.top;
    return true;
}

CExtRibbonPage* CExtRibbonGalleryPopupMenuWnd::GetNotifiedPage() const
{
    if (!IsLivePopupWindow(m_hWndRibbonBar))
        return nullptr;
    return dynamic_cast<CExtRibbonPage*>(CWnd::FromHandlePermanent(m_hWndRibbonBar));
}

bool CExtRibbonGalleryPopupMenuWnd::IsOriginButtonValid() const
{
    if (m_pOriginButton == nullptr || m_nOriginButtonIndex < 0)
        return false;
    CExtRibbonPage* pPage = GetNotifiedPage();
    // The stored pointer is only compared, never followed, so the check also works after the bar
    // has dropped and deleted the button. A removed or moved button no longer matches at its old
    // index.
    return pPage != nullptr && m_nOriginButtonIndex < pPage->GetButtonsCount() &&
           pPage->GetButton(m_nOriginButtonIndex) == m_pOriginButton;
}

// ---- the gallery and the layout ----------------------------------------------------------

HWND CExtRibbonGalleryPopupMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    const CExtRibbonNodeGallery* pNode = m_pOriginButton != nullptr ? m_pOriginButton->GetGalleryNode() : nullptr;
    if (!m_wndGallery.Create(this, rcChildControl, kGalleryCtrlID,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             CExtRibbonButtonGallery::GalleryStyleForNode(pNode)))
        return nullptr;
    // The popup is the gallery's parent window, but its owner is taken from the bar: the bar's own
    // owner, else the bar's parent.
    if (CWnd* pBar = CWnd::FromHandle(m_hWndRibbonBar); IsLivePopupWindow(m_hWndRibbonBar))
    {
        CWnd* pOwner = pBar->GetOwner();
        m_wndGallery.SetOwner(pOwner != nullptr ? pOwner : pBar->GetParent());
    }
    // The content comes from the origin button when there is one. A popup made for a menu item has
    // none and asks the page, passing null for the button.
    if (m_pOriginButton != nullptr)
        m_pOriginButton->OnGalleryInitContent(m_wndGallery, this);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryInitContent(m_wndGallery, this, nullptr);
    return m_wndGallery.GetSafeHwnd();
}

// Widens the base margins by the gallery's share, which keeps the items clear of it. At the top
// layout a base margin of 3 and a control height of 150 give 153. The size and placement methods
// below call CExtPopupMenuWnd's version by name to get the borders without this share.
void CExtRibbonGalleryPopupMenuWnd::AdjustItemAreaRect(RECT& rcMargins)
{
    CExtPopupControlMenuWnd::AdjustItemAreaRect(rcMargins);
    if ((m_nGalleryPopupFlags & GPF_SIDE_LAYOUT) != 0)
        rcMargins.right += m_nControlWidth;
    else
        rcMargins.top += m_nControlHeight;
}

void CExtRibbonGalleryPopupMenuWnd::CalcChildControlRect(RECT& rc)
{
    CExtPopupControlMenuWnd::CalcChildControlRect(rc);
    CRect rcControl(rc);
    if ((m_nGalleryPopupFlags & GPF_SIDE_LAYOUT) != 0)
    {
        CRect rcBase(0, 0, 0, 0);
        CExtPopupMenuWnd::AdjustItemAreaRect(rcBase);
        CRect rcClient;
        // Before the window exists there is no client area to ask, so the calculated window size
        // stands in for it.
        if (IsLivePopupWindow(m_hWnd))
            GetClientRect(&rcClient);
        else
            rcClient = CRect(CPoint(0, 0), CExtPopupMenuWnd::CalcWindowSize());
        // Moves the right edge to the inside of the right border. With a client width of 400, a
        // border of 3 and a control from 100 to 250, the shift is 147 and the control ends up from
        // 247 to 397. The next line aligns its top with the upper border.
        rcControl.OffsetRect(rcClient.right - rcBase.right - rcControl.right, 0);
        rcControl.OffsetRect(0, -(rcControl.top - rcBase.top));
    }
    else
        rcControl.OffsetRect(0, -rcControl.Height());
    rc = rcControl;
}

CSize CExtRibbonGalleryPopupMenuWnd::CalcWindowSize()
{
    CRect rcBase(0, 0, 0, 0);
    CExtPopupMenuWnd::AdjustItemAreaRect(rcBase);
    if ((m_nGalleryPopupFlags & GPF_SIDE_LAYOUT) != 0)
    {
        // The gallery's column is made at least as tall as the items, before the base class
        // measures the window with it.
        m_nControlHeight = std::max(m_nControlHeight, static_cast<int>(GetContentSize().cy));
        CSize size = CExtPopupMenuWnd::CalcWindowSize();
        size.cy = std::max(static_cast<int>(size.cy), static_cast<int>(m_nControlHeight + rcBase.top + rcBase.bottom));
        return size;
    }
    CSize size = CExtPopupMenuWnd::CalcWindowSize();
    size.cx = std::max(static_cast<int>(size.cx), static_cast<int>(m_nControlWidth + rcBase.left + rcBase.right));
    // The gallery grows to fill a menu that is wider than itself. With a window of 260, borders of
    // 3 and 3 and a left area of 24, a gallery of 200 becomes 230. The member is only ever raised
    // here, so repeated calls don't shrink it.
    m_nControlWidth =
        std::max(m_nControlWidth, static_cast<int>(size.cx - rcBase.left - rcBase.right) - GetLeftAreaWidth());
    return size;
}

void CExtRibbonGalleryPopupMenuWnd::CalcWindowSize(SIZE& size)
{
    const CSize sizeWindow = CalcWindowSize();
    const int s = GetShadowSize();
    size.cx = sizeWindow.cx + s;
    size.cy = sizeWindow.cy + s;
}

void CExtRibbonGalleryPopupMenuWnd::RecalcLayout()
{
    // The base class lays out the popup first, and the gallery then arranges its items in the
    // resulting space.
    CExtPopupControlMenuWnd::RecalcLayout();
    if (m_wndGallery.GetSafeHwnd() == nullptr)
        return;
    m_wndGallery.UpdateToolBoxWnd(true, true);
}

void CExtRibbonGalleryPopupMenuWnd::OnResized(int dx, int dy)
{
    CExtPopupControlMenuWnd::OnResized(dx, dy);
}

// ---- input --------------------------------------------------------------------------------

bool CExtRibbonGalleryPopupMenuWnd::IsOverGallery(int x, int y) const
{
    if (m_wndGallery.GetSafeHwnd() == nullptr)
        return false;
    // Takes screen coordinates and asks for the topmost window there, so a spot of the gallery
    // covered by another window doesn't count. The gallery's child windows do.
    const HWND hWnd = ::WindowFromPoint(CPoint(x, y));
    return hWnd != nullptr && (hWnd == m_wndGallery.GetSafeHwnd() || ::IsChild(m_wndGallery.GetSafeHwnd(), hWnd));
}

bool CExtRibbonGalleryPopupMenuWnd::HandleMouseMoveEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (IsOverGallery(x, y))
    {
        // The menu leaves the message uneaten and unhandled, so that the gallery window receives
        // it itself. The click handler below does the same.
        bNoEat = true;
        return false;
    }
    return CExtPopupMenuWnd::HandleMouseMoveEvent(nMessage, x, y, bNoEat);
}

bool CExtRibbonGalleryPopupMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (IsOverGallery(x, y))
    {
        bNoEat = true;
        return false;
    }
    return CExtPopupMenuWnd::HandleMouseClickEvent(nMessage, x, y, bNoEat);
}

bool CExtRibbonGalleryPopupMenuWnd::HandleMouseWheelEvent(UINT, const MOUSEHOOKSTRUCT* pData, bool& bNoEat)
{
    // The spy scrolls the gallery by the wheel's lines; with the holder's
    // option the menu also scrolls it by pixels. The menu never eats the
    // wheel.
    bNoEat = true;
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    if (pHolder == nullptr || (pHolder->m_nPopupOptions & CExtPmHolder::POPUP_OPTION_GALLERY_WHEEL_PIXELS) == 0 ||
        m_bResizing || m_wndGallery.GetSafeHwnd() == nullptr || pData == nullptr)
        return true;
    // The wheel distance is the signed high word of mouseData; without the cast to short a
    // backward turn would read as a large positive number. Only its sign is used below, not its
    // size.
    const short zDelta = static_cast<short>(HIWORD(reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(pData)->mouseData));
    if (zDelta == 0)
        return true;
    int nLines = pHolder->GetWheelScrollLines();
    if (nLines == CExtPmHolder::WHEEL_LINES_PAGE)
    {
        CRect rcClient;
        m_wndGallery.GetClientRect(&rcClient);
        nLines = rcClient.Height();
    }
    else if (nLines > 2)
        --nLines;
    m_wndGallery.ScrollByOffset(0, zDelta < 0 ? nLines : -nLines, true);
    return true;
}

bool CExtRibbonGalleryPopupMenuWnd::OnSpyWheel(const MOUSEHOOKSTRUCTEX* pData)
{
    m_nGalleryPopupFlags &= ~GPF_KEY_HANDLING;
    if (m_wndGallery.GetSafeHwnd() == nullptr || pData == nullptr)
        return false;
    const short zDelta = static_cast<short>(HIWORD(pData->mouseData));
    // The hook tells the message, not the keys held with the wheel: those
    // are read here.
    UINT nKeys = 0;
    // GetKeyState sets the high bit of a held key, which makes its value negative.
    if (::GetKeyState(VK_CONTROL) < 0)
        nKeys |= MK_CONTROL;
    if (::GetKeyState(VK_SHIFT) < 0)
        nKeys |= MK_SHIFT;
    if (!m_wndGallery.CExtScrollWnd::HandleMouseWheel(nKeys, zDelta, pData->pt))
        return false;
    m_wndGallery.UpdateToolBoxWnd(false, false);
    return true;
}

int CExtRibbonGalleryPopupMenuWnd::FirstSelectableItem() const
{
    return FindFirstSelectableItem(-1);
}

int CExtRibbonGalleryPopupMenuWnd::LastSelectableItem() const
{
    for (int n = ItemGetCount() - 1; n >= 0; --n)
        if (IsItemSelectable(n))
            return n;
    return -1;
}

bool CExtRibbonGalleryPopupMenuWnd::GiveKeyboardToItems(bool bFirst)
{
    // The target is looked up before anything changes, so a menu without a selectable item leaves
    // the keyboard and the selection with the gallery.
    const int nItem = bFirst ? FirstSelectableItem() : LastSelectableItem();
    if (nItem < 0)
        return false;
    m_nGalleryPopupFlags &= ~GPF_GALLERY_KEYBOARD;
    // The gallery's selection is taken off item by item in the visible groups, so that gallery and
    // menu don't both show a current item.
    if (CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pRoot = m_wndGallery.ItemGetRoot())
        for (auto* pGroup = pRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
            if (pGroup->IsVisible())
                for (auto* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext)
                    if ((pItem->GetState() & CExtToolBoxWnd::ITEM_SELECTED) != 0)
                        pItem->ModifyState(0, CExtToolBoxWnd::ITEM_SELECTED);
    m_wndGallery.Invalidate();
    SelectItem(nItem, false, true);
    return true;
}

void CExtRibbonGalleryPopupMenuWnd::GiveKeyboardToGallery(bool bLastItem)
{
    CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pTarget = nullptr;
    if (CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pRoot = m_wndGallery.ItemGetRoot())
        for (auto* pGroup = pRoot->m_pFirstChild; pGroup != nullptr; pGroup = pGroup->m_pNext)
        {
            if (!pGroup->IsVisible())
                continue;
            for (auto* pItem = pGroup->m_pFirstChild; pItem != nullptr; pItem = pItem->m_pNext)
                if (pItem->IsVisible())
                {
                    // The first visible item is kept once found, while for the last one the target
                    // is overwritten up to the end of the walk. Items of hidden groups are passed
                    // over.
                    if (!bLastItem && pTarget == nullptr)
                        pTarget = pItem;
                    if (bLastItem)
                        pTarget = pItem;
                }
        }
    // The menu's current item is dropped even when the gallery has no visible item; the gallery
    // then owns the keyboard with nothing selected.
    DeselectCurrentItem(true, true, false);
    if (pTarget != nullptr)
        m_wndGallery.ItemSelect(pTarget, false, false);
    m_wndGallery.SetScrollBarPos(SB_VERT, 0, false);
    m_wndGallery.UpdateToolBoxWnd(true, true);
    m_nGalleryPopupFlags |= GPF_GALLERY_KEYBOARD;
}

bool CExtRibbonGalleryPopupMenuWnd::ChooseSelectedItem()
{
    CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pGroup = m_wndGallery.ItemGetActiveGroup();
    CExtToolBoxWnd::TOOLBOX_ITEM_DATA* pItem = pGroup != nullptr ? pGroup->GetSelectedChild() : nullptr;
    if (pItem == nullptr)
        return false;
    // A choice goes to the origin button, or to the page with a null button when the popup came
    // from a menu item.
    if (m_pOriginButton != nullptr)
        m_pOriginButton->OnGalleryItemClick(m_wndGallery, this, pItem);
    else if (CExtRibbonPage* pPage = GetNotifiedPage())
        pPage->OnRibbonGalleryItemClick(m_wndGallery, this, nullptr, pItem);
    return true;
}

bool CExtRibbonGalleryPopupMenuWnd::OnSpyKey(UINT nVirtKey)
{
    if ((m_nGalleryPopupFlags & GPF_GALLERY_KEYBOARD) == 0 || m_wndGallery.GetSafeHwnd() == nullptr)
        return false;
    // The flag marks the time in which the gallery works on a key. It is lowered before Enter
    // reports the choice, so the click callback runs without it.
    m_nGalleryPopupFlags |= GPF_KEY_HANDLING;
    // The gallery gets the key first. Up and Down reach the items only when the gallery has no use
    // for them: Down goes on to the first menu item, Up to the last.
    bool bHandled = m_wndGallery.OnNavigationKey(nVirtKey);
    if (!bHandled)
    {
        if (nVirtKey == VK_RETURN)
        {
            m_nGalleryPopupFlags &= ~GPF_KEY_HANDLING;
            bHandled = ChooseSelectedItem();
        }
        else if (nVirtKey == VK_UP || nVirtKey == VK_DOWN)
            bHandled = GiveKeyboardToItems(nVirtKey == VK_DOWN);
    }
    m_nGalleryPopupFlags &= ~GPF_KEY_HANDLING;
    return bHandled;
}

bool CExtRibbonGalleryPopupMenuWnd::HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat)
{
    if (!IsLivePopupWindow(m_hWnd) || GetMenuSite().IsClosing())
        return true;
    if ((m_nGalleryPopupFlags & GPF_GALLERY_KEYBOARD) != 0)
    {
        // Clearing bNoEat reports the key as consumed.
        if (OnSpyKey(nVirtKey))
        {
            bNoEat = false;
            return true;
        }
        // Tested again because handling the key may have destroyed the window.
        if (!IsLivePopupWindow(m_hWnd))
            return true;
        // The key codes of letters and of the upper digit row equal their character codes. These
        // keys and Escape still reach the menu; the remaining ones the gallery didn't use are
        // swallowed, so that they don't move the menu's selection behind it.
        const bool bMnemonicKey = (nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9');
        if (nVirtKey == VK_ESCAPE || bMnemonicKey)
            return CExtPopupMenuWnd::HandleKeyboardEvent(nVirtKey, nRepeatCount, nFlags, bNoEat);
        bNoEat = false;
        return true;
    }
    const bool bSide = (m_nGalleryPopupFlags & GPF_SIDE_LAYOUT) != 0;
    const int nCur = GetCurrentIndex();
    // Stacked, the gallery is entered only from a current item. At the side it may also be entered
    // with none: when the menu has no selectable item, -1 equals -1 and Up or Down goes to the
    // gallery.
    if (nCur >= 0 || bSide)
    {
        // Both ends of the menu lead into the gallery: Up from the first item selects the
        // gallery's last, Down from the last item selects its first.
        if (nVirtKey == VK_UP && nCur == FirstSelectableItem())
        {
            GiveKeyboardToGallery(true);
            bNoEat = false;
            return true;
        }
        if (nVirtKey == VK_DOWN && nCur == LastSelectableItem())
        {
            GiveKeyboardToGallery(false);
            bNoEat = false;
            return true;
        }
    }
    if (CExtPopupMenuWnd::HandleKeyboardEvent(nVirtKey, nRepeatCount, nFlags, bNoEat))
        return true;
    // A key that the menu has no use for hands the keyboard to the gallery for the keys that
    // follow; this one is reported as unhandled.
    m_nGalleryPopupFlags |= GPF_GALLERY_KEYBOARD;
    return false;
}

// ---- the spy -----------------------------------------------------------------------------

bool CExtRibbonGalleryPopupMenuWnd::Spy::HookSpyKey(UINT, UINT, UINT)
{
    // Keys reach the popup through the menu tracking (HandleKeyboardEvent),
    // which only the innermost tracking popup receives.
    return false;
}

bool CExtRibbonGalleryPopupMenuWnd::Spy::HookSpyMouseWheel(WPARAM, MOUSEHOOKSTRUCTEX* pMHS)
{
    // The result is dropped, and the hook reports the wheel as unhandled even when the gallery has
    // scrolled.
    m_popup.OnSpyWheel(pMHS);
    return false;
}

bool CExtRibbonGalleryPopupMenuWnd::Spy::HookSpyMouseMove(HWND, WPARAM, int, int)
{
    m_popup.m_nGalleryPopupFlags &= ~GPF_KEY_HANDLING;
    return false;
}

bool CExtRibbonGalleryPopupMenuWnd::Spy::HookSpyMouseClick(HWND, UINT, WPARAM, int, int)
{
    m_popup.m_nGalleryPopupFlags &= ~GPF_KEY_HANDLING;
    return false;
}

// ---- window lifetime -----------------------------------------------------------------------

BOOL CExtRibbonGalleryPopupMenuWnd::DestroyWindow()
{
    m_spy.UnhookSpy();
    // The button hears of the closing while the window still exists, and only if it is still in
    // its bar. Clearing the pointer afterwards keeps later steps of the destruction from reaching
    // it.
    if (IsLivePopupWindow(m_hWnd) && IsOriginButtonValid())
        m_pOriginButton->OnGalleryPopupOpenChange(this, false);
    m_pOriginButton = nullptr;
    return CExtPopupControlMenuWnd::DestroyWindow();
}

LRESULT CExtRibbonGalleryPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // The spy is hooked and the button told before the base class handles the creation.
        m_spy.HookSpy(kSpyMask);
        if (IsOriginButtonValid())
            m_pOriginButton->OnGalleryPopupOpenChange(this, true);
        break;
    case WM_DESTROY:
        // Needed besides DestroyWindow, since Windows can destroy the window, with its owner for
        // instance, without calling that method.
        m_spy.UnhookSpy();
        // The binding is removed while the handle is still valid, because Windows may later give
        // the same value to another window. Alive can give null, and then there is nothing to
        // unbind.
        if (CExtCmdManager* pCmdManager = CExtCmdManager::CExtCmdManagerAutoPtr::Alive())
            pCmdManager->UnbindWindowFromProfile(m_hWnd);
        break;
    default:
        break;
    }
    return CExtPopupControlMenuWnd::WindowProc(message, wParam, lParam);
}
