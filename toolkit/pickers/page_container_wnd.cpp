// CExtPageContainerWnd: the items, the metrics, the layout, the scroll bar
// and the painting, and the window's message dispatch.
#include "toolkit/pickers/page_container_wnd.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/pickers/page_container_class_names.h"
#include "toolkit/pickers/page_container_messages.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/theme_ids.h"

#include <algorithm>
#include <vector>

// Owns the page items, stacks their captions and pages, moves the page windows to match, and
// paints the rest through the theme's paint manager. Changes mark the layout as pending; an
// update, an idle-type message or a paint then runs RecalcLayout, which writes the rectangles into
// the items for painting and hit testing to read. SyncScrollBar has to follow the layout, because
// it uses the scroll area and range found there. The layout is computed as if vertical, with the
// axes exchanged for the horizontal orientation. WindowProc routes the messages and guards against
// feedback from the scroll bar.
IMPLEMENT_DYNCREATE(CExtPageContainerWnd, CWnd)

UINT CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor =
    ::RegisterWindowMessageA(ext_msg_name::kPageContainerQueryCancelResetDragCursor);

namespace {

// The expand/collapse glyphs: index 1 is the stroke colour, 0 is left out.
const UINT kPageGlyphPlus[9 * 9] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 1, 0, 0, 0, 0, //
    0, 0, 0, 0, 1, 0, 0, 0, 0, //
    0, 0, 1, 1, 1, 1, 1, 0, 0, //
    0, 0, 0, 0, 1, 0, 0, 0, 0, //
    0, 0, 0, 0, 1, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
};
// Same 9 by 9 grid as the plus, so toggling an item does not change the measured size of its
// caption.
const UINT kPageGlyphMinus[9 * 9] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 1, 1, 1, 1, 1, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0, 0, 0, 0, 0, 0, 0, 0, 0, //
};

// The container computes its layout as if it were vertical; the horizontal
// orientation exchanges x and y on the way in and out.
CRect PageAxisSwap(const CRect& rc, bool bSwap)
{
    // Left trades with top and right with bottom: (10, 20, 110, 60) becomes (20, 10, 60, 110). A
    // second swap restores the original, so one function serves both directions.
    return bSwap ? CRect(rc.top, rc.left, rc.bottom, rc.right) : rc;
}

CSize PageAxisSwap(const CSize& size, bool bSwap)
{
    return bSwap ? CSize(size.cy, size.cx) : size;
}

} // namespace

// ---- page items ---------------------------------------------------------------------------------

CExtPageContainerWnd::PAGE_ITEM_INFO::PAGE_ITEM_INFO(HWND hWndPage, LPCTSTR lpszCaption, HICON hIcon, bool bExpanded,
                                                     bool bVisible)
    : m_hWndPage(hWndPage), m_strCaption(lpszCaption != nullptr ? lpszCaption : ""),
      m_nFlags(static_cast<BYTE>((bExpanded ? DWORD(ITEM_EXPANDED) : 0u) | (bVisible ? DWORD(ITEM_VISIBLE) : 0u))),
      m_sizeCaption(0, 0), m_sizeText(0, 0), m_rcCaption(0, 0, 0, 0), m_rcItem(0, 0, 0, 0), m_rcPage(0, 0, 0, 0),
      m_rcPreferred(0, 0, 0, 0)
{
    // Without an icon m_icon stays empty, and measuring and hit testing then reserve no room for
    // it.
    if (hIcon != nullptr)
        m_icon.AssignFromHICON(hIcon, false);
}

// The page window is left alone. Whether it is destroyed with its item is decided in RemoveItems.
CExtPageContainerWnd::PAGE_ITEM_INFO::~PAGE_ITEM_INFO()
{
    m_strCaption.Empty();
    m_icon.Empty();
}

HWND CExtPageContainerWnd::PAGE_ITEM_INFO::GetPageHwnd() const
{
    // A page may be destroyed behind the item's back, so the stored handle is checked on each
    // call. Callers must expect null.
    return m_hWndPage != nullptr && ::IsWindow(m_hWndPage) ? m_hWndPage : nullptr;
}

CExtPageContainerWnd* CExtPageContainerWnd::PAGE_ITEM_INFO::GetPageContainer() const
{
    const HWND hWnd = GetPageHwnd();
    if (hWnd == nullptr)
        return nullptr;
    // The container is found as the page window's parent, so the result is null for a dead page or
    // one whose parent is not a permanent CExtPageContainerWnd object.
    return DYNAMIC_DOWNCAST(CExtPageContainerWnd, CWnd::FromHandlePermanent(::GetParent(hWnd)));
}

CExtCmdIcon* CExtPageContainerWnd::PAGE_ITEM_INFO::GetIcon()
{
    CExtPageContainerWnd* pContainer = GetPageContainer();
    // Asking the container lets its GetItemIcon decide. The item's own icon is the answer when no
    // container is found.
    return pContainer != nullptr ? pContainer->GetItemIcon(this) : &m_icon;
}

CString CExtPageContainerWnd::PAGE_ITEM_INFO::GetText() const
{
    CExtPageContainerWnd* pContainer = GetPageContainer();
    // The cast is needed because GetItemText takes a non-const item.
    return pContainer != nullptr ? pContainer->GetItemText(const_cast<PAGE_ITEM_INFO*>(this)) : m_strCaption;
}

void CExtPageContainerWnd::PAGE_ITEM_INFO::SetText(LPCTSTR lpszText)
{
    CExtPageContainerWnd* pContainer = GetPageContainer();
    // The container receives m_strCaption by reference, writes it and marks the layout as pending.
    // Without a container just the member changes.
    if (pContainer != nullptr)
        pContainer->SetItemText(this, m_strCaption, lpszText);
    else
        m_strCaption = lpszText != nullptr ? lpszText : "";
}

CFont* CExtPageContainerWnd::PAGE_ITEM_INFO::GetFont()
{
    CExtPageContainerWnd* pContainer = GetPageContainer();
    return pContainer != nullptr ? pContainer->GetItemFont(this, 0) : nullptr;
}

void CExtPageContainerWnd::PAGE_ITEM_INFO::Measure(CDC& dc, bool bHorizontal, PAGE_ITEM_INFO* pPrevItem)
{
    CExtPageContainerWnd* pContainer = GetPageContainer();
    // Without a container the two sizes keep their previous values.
    if (pContainer != nullptr)
        pContainer->MeasureItem(dc, bHorizontal, this, pPrevItem, m_sizeCaption, m_sizeText);
}

// ---- construction -------------------------------------------------------------------------------

CExtPageContainerWnd::CExtPageContainerWnd()
    : CExtHookSink(false), m_hFont(nullptr), m_dwStyle(PCS_DEFAULT), m_nState(0), m_nScrollSync(0), m_nScrollPos(0),
      m_nScrollRange(0), m_nDragStartPos(0), m_nMarginLeft(0), m_nMarginTop(0), m_nMarginRight(0), m_nMarginBottom(0),
      m_nCaptionInsetStart(0), m_nCaptionInsetEnd(0), m_nSpacing(0), m_rcScrollArea(0, 0, 0, 0), m_pItemHot(nullptr),
      m_pItemPressed(nullptr), m_pItemEnsureVisible(nullptr), m_ptDragStart(-1, -1), m_hWndEditor(nullptr)
{
    JoinPaintManagerList();
}

CExtPageContainerWnd::~CExtPageContainerWnd()
{
    LeavePaintManagerList();
    // Deletes the items still in the list, for example when the window was never created or
    // OnQueryItemRemove refused a removal. No notification is sent and the page windows are not
    // touched.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
}

bool CExtPageContainerWnd::RegisterPageContainerWndClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The class may already be registered in this process though the static flag is unset;
    // registering it again would fail.
    if (!::GetClassInfoA(hInst, ext_class_name::kWindowClassPageContainer, &wc))
    {
        wc.style = CS_GLOBALCLASS;
        // The default procedure is enough for the class, since MFC subclasses the window and
        // routes its messages to WindowProc.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = ext_class_name::kWindowClassPageContainer;
        if (!::RegisterClassA(&wc))
            return false;
    }
    // Set on success only, so a failed registration is tried again at the next call.
    s_bRegistered = true;
    return true;
}

BOOL CExtPageContainerWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle,
                                  DWORD dwContainerStyle)
{
    if (!RegisterPageContainerWndClass())
        return FALSE;
    // Must be set before CWnd::Create, which calls PreSubclassWindow. That method would otherwise
    // replace m_dwStyle with bits of the window style and run the initialisation a second time.
    m_nState |= PCST_OWN_CREATE;
    m_dwStyle = dwContainerStyle;
    if (!CWnd::Create(ext_class_name::kWindowClassPageContainer, nullptr, dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID))
        return FALSE;
    // The window exists by now, so a failed initialisation is reported with an exception and not
    // with FALSE.
    if (!OnPageContainerInit())
        AfxThrowMemoryException();
    return TRUE;
}

BOOL CExtPageContainerWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterPageContainerWndClass() || !CWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base class has run, so that its choice of class does not replace this one.
    cs.lpszClass = ext_class_name::kWindowClassPageContainer;
    return TRUE;
}

void CExtPageContainerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if ((m_nState & PCST_OWN_CREATE) != 0)
        return;
    // A window not made by Create, such as a dialog control, carries the container style in the
    // low 16 bits of its window style. 0x50010003 gives m_dwStyle 0x0003 and leaves 0x50010000 as
    // the window style.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    m_dwStyle = dwStyle & 0x0000FFFF;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & 0xFFFF0000));
    if (!OnPageContainerInit())
        AfxThrowMemoryException();
}

bool CExtPageContainerWnd::OnPageContainerInit()
{
    // Tolerates a second call, as an existing tooltip window is kept. On false both callers throw.
    if (m_wndToolTip.GetSafeHwnd() == nullptr && !m_wndToolTip.Create(this))
        return false;
    m_wndToolTip.Activate(TRUE);
    NormalizeExpandedItems();
    m_nState |= PCST_LAYOUT_PENDING;
    return true;
}

void CExtPageContainerWnd::PostNcDestroy()
{
    m_nScrollSync = 0;
    // The editor is destroyed before the items go, as it edits the caption of one of them.
    if (m_hWndEditor != nullptr && ::IsWindow(m_hWndEditor))
        ::DestroyWindow(m_hWndEditor);
    m_hWndEditor = nullptr;
    m_wndContentExpand.Dismiss();
    // Page windows are not destroyed here, and with the handle already gone the update inside just
    // marks the layout.
    RemoveAllItems(false, false);
    CWnd::PostNcDestroy();
}

CExtPaintManager* CExtPageContainerWnd::PageContainerPaintManager()
{
    // The items' font and all painting get the paint manager here. Callers check for null, in
    // which case nothing is drawn.
    return GetPaintManager();
}

const CExtPaintManager::GlyphImage& CExtPageContainerWnd::GetPlusGlyph()
{
    // Built at the first call and kept for the life of the process, so pointers to it stay valid.
    static const CExtPaintManager::GlyphImage s_glyph(9, 9, 2, kPageGlyphPlus);
    return s_glyph;
}

const CExtPaintManager::GlyphImage& CExtPageContainerWnd::GetMinusGlyph()
{
    static const CExtPaintManager::GlyphImage s_glyph(9, 9, 2, kPageGlyphMinus);
    return s_glyph;
}

// ---- items --------------------------------------------------------------------------------------

int CExtPageContainerWnd::InsertItem(int nIndex, HWND hWndPage, LPCTSTR lpszCaption, HICON hIcon, bool bExpanded,
                                     bool bVisible)
{
    // A missing or dead window is refused with -1 and no item is created.
    if (hWndPage == nullptr || !::IsWindow(hWndPage))
        return -1;
    auto* pItem = new PAGE_ITEM_INFO(hWndPage, lpszCaption, hIcon, bExpanded, bVisible);
    CRect rcWnd;
    ::GetWindowRect(hWndPage, &rcWnd);
    // The page's size at this moment becomes its preferred size, so a page should have its
    // intended size before it is inserted.
    pItem->m_rcPreferred.SetRect(0, 0, rcWnd.Width(), rcWnd.Height());
    const int nCount = GetItemCount();
    // An index outside the list appends: with three items, both -1 and 9 become 3.
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    m_arrItems.InsertAt(nIndex, pItem);
    HookPageWindow(hWndPage);
    // Inserting does no layout itself. The item appears with the next update, paint or idle-type
    // message.
    m_nState |= PCST_LAYOUT_PENDING;
    return nIndex;
}

int CExtPageContainerWnd::GetItemCount() const
{
    return static_cast<int>(m_arrItems.GetSize());
}

CExtPageContainerWnd::PAGE_ITEM_INFO* CExtPageContainerWnd::GetItemAt(int nIndex) const
{
    // Out-of-range indices give null, so the -1 of a failed search can be passed straight in.
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[nIndex] : nullptr;
}

int CExtPageContainerWnd::IndexOfItem(const PAGE_ITEM_INFO* pItem) const
{
    if (pItem == nullptr)
        return -1;
    // Compares addresses and does not read pItem, so the pointer of an item that has since been
    // deleted can be tested too.
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_arrItems[i] == pItem)
            return i;
    return -1;
}

int CExtPageContainerWnd::FindItemByPageWindow(HWND hWnd) const
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_arrItems[i]->m_hWndPage == hWnd)
            return i;
    return -1;
}

void CExtPageContainerWnd::GetItemRects(int nIndex, RECT* pRcItem, RECT* pRcCaption, RECT* pRcPage) const
{
    // The rectangles are emptied before the index is checked, so a bad index or a hidden item
    // gives empty results. Each of the three pointers may be null.
    for (RECT* p : {pRcItem, pRcCaption, pRcPage})
        if (p != nullptr)
            ::SetRectEmpty(p);
    const PAGE_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr || !pItem->IsVisible())
        return;
    if (pRcItem != nullptr)
        *pRcItem = pItem->m_rcItem;
    if (pRcCaption != nullptr)
        *pRcCaption = pItem->m_rcCaption;
    // A collapsed page has a placeholder rectangle far off screen, so its result stays empty.
    if (pRcPage != nullptr && pItem->IsExpanded())
        *pRcPage = pItem->m_rcPage;
}

// Finds the next item after nStart, or the one before it when searching backwards; nStart itself
// is not tested. With four items, 1 going forward begins at 2, and 4 going backwards begins at 3.
// A negative start means the whole list in either direction, and -1 means no match.
int CExtPageContainerWnd::FindItem(int nStart, bool bExpandedOnly, bool bVisibleOnly, bool bForward,
                                   bool bEnabledOnly) const
{
    const int nCount = GetItemCount();
    auto matches = [&](int i) {
        const PAGE_ITEM_INFO* pItem = m_arrItems[i];
        if (bExpandedOnly && !pItem->IsExpanded())
            return false;
        if (bVisibleOnly && !pItem->IsVisible())
            return false;
        // An item whose page window is gone counts as not enabled.
        if (bEnabledOnly)
        {
            const HWND hWnd = pItem->GetPageHwnd();
            if (hWnd == nullptr || !::IsWindowEnabled(hWnd))
                return false;
        }
        return true;
    };
    if (bForward)
    {
        for (int i = nStart < 0 ? 0 : nStart + 1; i < nCount; ++i)
            if (matches(i))
                return i;
        return -1;
    }
    for (int i = (nStart < 0 || nStart >= nCount) ? nCount - 1 : nStart - 1; i >= 0; --i)
        if (matches(i))
            return i;
    return -1;
}

int CExtPageContainerWnd::RemoveItems(int nFirst, int nCount, bool bDestroyWindows, bool bUpdate)
{
    if (nFirst < 0 || nFirst >= GetItemCount() || nCount <= 0)
        return 0;
    CancelTracking();
    // The end is clamped to the list: first 2 with count 10 in a list of five gives last 4.
    const int nLast = std::min(nFirst + nCount - 1, GetItemCount() - 1);
    int nRemoved = 0;
    // Going backwards keeps the indices still to be visited valid while items are taken out. An
    // item that OnQueryItemRemove refuses stays and is not counted.
    for (int i = nLast; i >= nFirst; --i)
    {
        if (!OnQueryItemRemove(i, bDestroyWindows))
            continue;
        PAGE_ITEM_INFO* pItem = m_arrItems[i];
        // The item is deleted below, so no member may go on pointing to it.
        if (m_pItemEnsureVisible == pItem)
            m_pItemEnsureVisible = nullptr;
        if (m_pItemHot == pItem)
            m_pItemHot = nullptr;
        if (m_pItemPressed == pItem)
            m_pItemPressed = nullptr;
        // The item leaves the list before its window is touched, so a message the page receives
        // while being destroyed finds no item in OnHookWndMsg.
        m_arrItems.RemoveAt(i);
        const HWND hWndPage = pItem->GetPageHwnd();
        if (hWndPage != nullptr)
        {
            if (IsHookedTo(hWndPage))
                HookWindow(hWndPage, true);
            if (bDestroyWindows)
                ::DestroyWindow(hWndPage);
        }
        // The handler gets the old index and an item that is still alive but is deleted right
        // afterwards, so it must not keep the pointer.
        OnItemRemoved(i, bDestroyWindows, pItem);
        delete pItem;
        ++nRemoved;
    }
    UpdatePageContainerWnd(bUpdate);
    return nRemoved;
}

void CExtPageContainerWnd::RemoveAllItems(bool bDestroyWindows, bool bUpdate)
{
    RemoveItems(0, GetItemCount(), bDestroyWindows, bUpdate);
}

bool CExtPageContainerWnd::EnsureItemVisible(int nIndex, bool bUpdate)
{
    PAGE_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr || !pItem->IsVisible())
        return false;
    // Only a request: the next RecalcLayout adjusts the scroll position and then clears it. A
    // later call before that replaces the earlier one.
    m_pItemEnsureVisible = pItem;
    UpdatePageContainerWnd(bUpdate);
    return true;
}

void CExtPageContainerWnd::ScrollBy(int nDelta, bool bUpdate)
{
    // The position is kept within 0 and the range: 40 with a delta of -60 becomes 0. If nothing
    // changes there is no layout or repaint.
    const int nPos = std::max(0, std::min(m_nScrollPos + nDelta, m_nScrollRange));
    if (nPos == m_nScrollPos)
        return;
    m_nScrollPos = nPos;
    // The bar is synchronised here as well, so that its thumb follows even when bUpdate is false.
    SyncScrollBar();
    UpdatePageContainerWnd(bUpdate);
}

void CExtPageContainerWnd::UpdatePageContainerWnd(bool bRedraw)
{
    // With bRedraw false, or without a window, this mark is all that happens, which lets several
    // changes share one layout.
    m_nState |= PCST_LAYOUT_PENDING;
    if (!bRedraw || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // The order matters: the layout finds the scroll area and range, the bar takes them over, and
    // then the window is painted at once.
    RecalcLayout();
    SyncScrollBar();
    Invalidate();
    UpdateWindow();
}

bool CExtPageContainerWnd::IsScrollingPossible() const
{
    // Every bit of PCS_FILL has to be set for the fill style, so the whole mask is compared. A
    // filled container fits its items to the window and does not scroll.
    return (m_dwStyle & PCS_FILL) != PCS_FILL;
}

bool CExtPageContainerWnd::IsScrollBarShown() const
{
    return (m_dwStyle & PCS_SCROLL_BAR) != 0 && IsScrollingPossible();
}

void CExtPageContainerWnd::NormalizeExpandedItems()
{
    if ((m_dwStyle & PCS_SINGLE_EXPANDED) != 0)
    {
        // The first expanded item in list order is kept and later ones are collapsed, hidden items
        // included. With B and C expanded, B remains.
        bool bFound = false;
        for (int i = 0; i < GetItemCount(); ++i)
        {
            PAGE_ITEM_INFO* pItem = m_arrItems[i];
            if (!pItem->IsExpanded())
                continue;
            if (bFound)
                pItem->m_nFlags &= ~ITEM_EXPANDED;
            bFound = true;
        }
    }
    // If no visible item is expanded, the first visible one is opened. This comes after the step
    // above, which may have collapsed the visible item that was open.
    if ((m_dwStyle & PCS_KEEP_EXPANDED) != 0 && GetItemCount() > 0 && FindItem(-1, true, true) < 0)
    {
        const int nFirst = FindItem(-1, false, true);
        if (nFirst >= 0)
            m_arrItems[nFirst]->m_nFlags |= ITEM_EXPANDED;
    }
    SyncScrollBar();
}

// ---- simple overridables ------------------------------------------------------------------------

CExtCmdIcon* CExtPageContainerWnd::GetItemIcon(PAGE_ITEM_INFO* pItem)
{
    return pItem != nullptr ? &pItem->m_icon : nullptr;
}

CString CExtPageContainerWnd::GetItemText(PAGE_ITEM_INFO* pItem)
{
    return pItem != nullptr ? pItem->m_strCaption : CString();
}

void CExtPageContainerWnd::SetItemText(PAGE_ITEM_INFO*, CString& strMember, LPCTSTR lpszText)
{
    // strMember is the item's own caption, passed by SetText. The layout is marked because the
    // caption's measured length depends on the text; nothing is painted yet.
    strMember = lpszText != nullptr ? lpszText : "";
    m_nState |= PCST_LAYOUT_PENDING;
}

CFont* CExtPageContainerWnd::GetItemFont(PAGE_ITEM_INFO*, int)
{
    CExtPaintManager* pPM = PageContainerPaintManager();
    // The font belongs to the paint manager, so callers must not delete it.
    return pPM != nullptr ? &pPM->m_FontNormal : nullptr;
}

bool CExtPageContainerWnd::HookPageWindow(HWND hWnd)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    return HookWindow(hWnd);
}

// Returning false keeps the item in the list and its window untouched.
bool CExtPageContainerWnd::OnQueryItemRemove(int, bool)
{
    return true;
}

bool CExtPageContainerWnd::OnQueryItemExpand(int, bool)
{
    return true;
}

// Called after the item has left the list and just before it is deleted.
void CExtPageContainerWnd::OnItemRemoved(int, bool, PAGE_ITEM_INFO*) {}

void CExtPageContainerWnd::OnItemExpanded(int, bool) {}

// ---- metrics ------------------------------------------------------------------------------------

void CExtPageContainerWnd::GetLayoutMetrics(CDC&, CRect& rcMargins, int& nCaptionInsetStart, int& nCaptionInsetEnd,
                                            int& nSpacing, int& nScrollThickness, bool bHorizontal)
{
    // Margins are given in the real orientation and RecalcLayout exchanges the axes. The wide
    // style keeps 6 pixels on each side and insets the caption ends by 4 more.
    if ((m_dwStyle & PCS_WIDE_MARGINS) != 0)
    {
        rcMargins.SetRect(6, 6, 6, 6);
        nCaptionInsetStart = nCaptionInsetEnd = 4;
    }
    else
    {
        nCaptionInsetStart = nCaptionInsetEnd = 0;
        // The narrow style leaves a single pixel after each item: on the right when horizontal, at
        // the bottom when vertical.
        if (bHorizontal)
            rcMargins.SetRect(0, 0, 1, 0);
        else
            rcMargins.SetRect(0, 0, 0, 1);
    }
    nSpacing = 1;
    nScrollThickness = 0;
    if (IsScrollingPossible())
    {
        // The scroll bar takes precedence over the thin area, which is a fixed 6 pixels. Without
        // either style the thickness stays 0 and no strip is set aside.
        if ((m_dwStyle & PCS_SCROLL_BAR) != 0)
            nScrollThickness = ::GetSystemMetrics(bHorizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
        else if ((m_dwStyle & PCS_THIN_SCROLL_AREA) != 0)
            nScrollThickness = 6;
    }
}

// The caption is measured as if vertical (text length across, thickness
// down) and turned for the horizontal orientation.
void CExtPageContainerWnd::MeasureItem(CDC& dc, bool bHorizontal, PAGE_ITEM_INFO* pItem, PAGE_ITEM_INFO*,
                                       CSize& sizeCaption, CSize& sizeText)
{
    sizeCaption = sizeText = CSize(0, 0);
    if (pItem == nullptr)
        return;
    CSize sizeIcon(0, 0);
    CExtCmdIcon* pIcon = GetItemIcon(pItem);
    if (pIcon != nullptr && !pIcon->IsEmpty())
        sizeIcon = pIcon->GetSize();
    const CString strText = GetItemText(pItem);
    CFont* pFont = GetItemFont(pItem, 0);
    const HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
    CRect rcText(0, 0, 0, 0);
    // The text is measured turned for the horizontal orientation, so sizeText is in real
    // coordinates and must be swapped before the sums below.
    MeasureTextRectEx(rcText, 0, bHorizontal ? 270 : 0, &dc, hFont, strText, DT_CALCRECT | DT_SINGLELINE);
    sizeText = rcText.Size();
    CSize sizeGlyph(0, 0);
    if ((m_dwStyle & PCS_EXPAND_GLYPH) != 0)
    {
        const CExtPaintManager::GlyphImage* pGlyph = GetExpandGlyph(pItem, pItem->IsExpanded());
        if (pGlyph != nullptr)
            sizeGlyph = pGlyph->GetSize();
    }
    const CSize text = PageAxisSwap(sizeText, bHorizontal);
    const CSize glyph = PageAxisSwap(sizeGlyph, bHorizontal);
    const CSize icon = PageAxisSwap(sizeIcon, bHorizontal);
    // For a text of 80 by 14 with a 9 by 9 glyph and a 16 by 16 icon, the length is 80 + 9 + 6,
    // then 18 for the icon and 4 at the end, 117 in all. The thickness is 16 + 4, or 20.
    int cx = glyph.cx > 0 ? text.cx + glyph.cx + 6 : text.cx + 4;
    int cy = std::max(glyph.cy, text.cy);
    if (icon.cx > 0 && icon.cy > 0)
    {
        cx += icon.cx + 2;
        cy = std::max<int>(cy, icon.cy);
    }
    // The least thickness is 15 before padding, so a small font still gives a caption of 19.
    cy = std::max(cy, 15);
    cx += 4;
    cy += 4;
    CExtPaintManager* pPM = PageContainerPaintManager();
    // The skin theme's minimum applies after the padding, so 24 is the final thickness.
    if (pPM != nullptr && pPM->GetThemeNameResourceId() == IDS_EXT_PM_SKIN)
        cy = std::max(cy, 24);
    sizeCaption = PageAxisSwap(CSize(cx, cy), bHorizontal);
}

// ---- layout -------------------------------------------------------------------------------------

void CExtPageContainerWnd::RecalcLayout()
{
    // Moving the page windows below sends messages that can ask for another layout.
    // PCST_LAYOUT_RUNNING makes such a nested call return at once.
    if ((m_nState & PCST_LAYOUT_PENDING) == 0 || (m_nState & PCST_LAYOUT_RUNNING) != 0 || m_hWnd == nullptr ||
        !::IsWindow(m_hWnd))
        return;
    // Cleared before the work begins, so a change made during this layout sets it again and gets a
    // layout of its own later.
    m_nState &= ~PCST_LAYOUT_PENDING;
    m_nState |= PCST_LAYOUT_RUNNING;
    m_nScrollRange = 0;
    if (!IsScrollingPossible())
        m_nScrollPos = 0;
    const bool bHorz = IsHorizontal();

    m_rcScrollArea.SetRectEmpty();
    CRect rcClientReal;
    GetClientRect(&rcClientReal);
    CClientDC dc(this);
    CRect rcMargins(0, 0, 0, 0);
    int nScrollThickness = 0;
    GetLayoutMetrics(dc, rcMargins, m_nCaptionInsetStart, m_nCaptionInsetEnd, m_nSpacing, nScrollThickness, bHorz);
    m_nMarginLeft = rcMargins.left;
    m_nMarginTop = rcMargins.top;
    m_nMarginRight = rcMargins.right;
    m_nMarginBottom = rcMargins.bottom;
    // Layout space: the container seen vertical.
    const CRect rcMarginsL = PageAxisSwap(rcMargins, bHorz);
    const int mL = rcMarginsL.left, mT = rcMarginsL.top, mR = rcMarginsL.right, mB = rcMarginsL.bottom;
    CRect rcClient = PageAxisSwap(rcClientReal, bHorz);
    if (nScrollThickness > 0)
    {
        // The strip lies at the right in layout space, which is the bottom of a horizontal
        // container. For a 300 by 200 client and thickness 17, (183, 0, 200, 300) turns into (0,
        // 183, 300, 200). The items get the remaining width.
        const CRect rcArea(rcClient.right - nScrollThickness, rcClient.top, rcClient.right, rcClient.bottom);
        m_rcScrollArea = PageAxisSwap(rcArea, bHorz);
        rcClient.right -= nScrollThickness;
    }
    // The lower bound keeps W at 2 or more when the window is very narrow.
    const int cxClient = std::max<int>(rcClient.Width(), mR - mL + 2);
    const int W = cxClient - mR + mL;

    std::vector<HWND> vecHide;
    PAGE_ITEM_INFO* pPrev = nullptr;
    int y = 0;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        PAGE_ITEM_INFO* pItem = m_arrItems[i];
        const HWND hWndPage = pItem->GetPageHwnd();
        if (!pItem->IsVisible())
        {
            // WS_VISIBLE is read directly because IsWindowVisible also depends on the parents. A
            // hidden item takes no room and keeps its old rectangles.
            if (hWndPage != nullptr && (::GetWindowLongA(hWndPage, GWL_STYLE) & WS_VISIBLE) != 0)
                vecHide.push_back(hWndPage);
            continue;
        }
        MeasureItem(dc, bHorz, pItem, pPrev, pItem->m_sizeCaption, pItem->m_sizeText);
        pPrev = pItem;
        // The caption is at least as thick as the top margin.
        const int nThickness = std::max<int>(PageAxisSwap(pItem->m_sizeCaption, bHorz).cy, mT);
        const CSize sizePage = PageAxisSwap(pItem->m_rcPreferred.Size(), bHorz);
        CRect rcCaption(0, y, W, y + nThickness);
        rcCaption.left += m_nCaptionInsetStart + mL;
        rcCaption.right -= m_nCaptionInsetEnd + mR;
        CRect rcItem(0, y, cxClient, y + nThickness);
        CRect rcPage(0, 0, sizePage.cx, sizePage.cy);
        if (pItem->IsExpanded())
        {
            // With wide margins, width 200, caption thickness 19, page size 100 and y 0, the
            // caption is (10, 0, 190, 19), the page (6, 20, 194, 120), the item's bottom 126 and
            // the next y 126.
            rcPage.SetRect(mL, rcCaption.bottom + m_nSpacing, W - mR, rcCaption.bottom + m_nSpacing + sizePage.cy);
            rcItem.bottom = rcPage.bottom + mB;
            y += nThickness + sizePage.cy + m_nSpacing + mB;
        }
        else
        {
            // A collapsed page keeps its size but is placed far off screen. Its window is hidden
            // below and not moved there.
            rcPage.OffsetRect(-32000 - sizePage.cx, -32000 - sizePage.cy);
            y += nThickness + mB;
        }
        pItem->m_rcCaption = rcCaption;
        pItem->m_rcItem = rcItem;
        pItem->m_rcPage = rcPage;
    }

    if (IsScrollingPossible())
    {
        // Content of 500 in a view of 300 gives a range of 200. A position of 250 left over from
        // longer content is pulled back to 200.
        m_nScrollRange = std::max(0, y - rcClient.Height());
        m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollRange));
    }

    if (m_pItemEnsureVisible != nullptr)
    {
        // The item may have been hidden since the request was made, so it is checked again here.
        if (IndexOfItem(m_pItemEnsureVisible) >= 0 && m_pItemEnsureVisible->IsVisible())
        {
            CRect rc = m_pItemEnsureVisible->m_rcItem;
            rc.OffsetRect(0, -m_nScrollPos);
            // Scrolls no further than needed. An item from 250 to 400 in a view of 300 moves the
            // position from 0 to 100. If the item is too tall for the view, its bottom is aligned
            // first.
            if (rc.bottom > rcClient.bottom)
                m_nScrollPos += rc.bottom - rcClient.bottom;
            else if (rc.top < rcClient.top)
                m_nScrollPos -= rcClient.top - rc.top;
            m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollRange));
        }
        m_pItemEnsureVisible = nullptr;
    }

    // In the fill style the last expanded item takes up the free space. This is skipped during the
    // animation, where ExpandItem sets the sizes itself.
    if (!IsScrollingPossible() && (m_nState & PCST_ANIMATING) == 0)
    {
        const int nExpanded = FindItem(GetItemCount(), true, true, false);
        if (nExpanded >= 0)
        {
            m_nScrollRange = m_nScrollPos = 0;
            // The items after it are packed against the bottom, from the last one up. In a view of
            // 300, a collapsed item of 19 with bottom margin 1 goes to 281 through 300, and the
            // edge moves up to 280.
            int nEdge = rcClient.bottom;
            for (int i = GetItemCount() - 1; i > nExpanded; --i)
            {
                PAGE_ITEM_INFO* pItem = m_arrItems[i];
                if (!pItem->IsVisible())
                    continue;
                const int dy = nEdge - pItem->m_rcItem.bottom;
                pItem->m_rcItem.OffsetRect(0, dy);
                pItem->m_rcCaption.OffsetRect(0, dy);
                if (pItem->IsExpanded())
                    pItem->m_rcPage.OffsetRect(0, dy);
                nEdge -= pItem->m_rcItem.Height() + mB;
            }
            PAGE_ITEM_INFO* pItem = m_arrItems[nExpanded];
            // The expanded item's bottom is set to the edge that is left. The difference is
            // negative when the content is too tall, and the page then shrinks.
            const int dy = nEdge - pItem->m_rcItem.bottom;
            pItem->m_rcItem.bottom += dy;
            pItem->m_rcPage.bottom += dy;
        }
    }

    struct Move
    {
        HWND hWnd;
        CRect rc;
    };
    std::vector<Move> vecMove;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        PAGE_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible())
            continue;
        // Up to here the rectangles ignore scrolling. Now they become client coordinates: first
        // the offset along the layout's y axis, then the exchange of axes. The reverse order would
        // scroll the wrong axis.
        pItem->m_rcItem.OffsetRect(0, -m_nScrollPos);
        pItem->m_rcCaption.OffsetRect(0, -m_nScrollPos);
        if (pItem->IsExpanded())
            pItem->m_rcPage.OffsetRect(0, -m_nScrollPos);
        pItem->m_rcItem = PageAxisSwap(pItem->m_rcItem, bHorz);
        pItem->m_rcCaption = PageAxisSwap(pItem->m_rcCaption, bHorz);
        pItem->m_rcPage = PageAxisSwap(pItem->m_rcPage, bHorz);
        const HWND hWndPage = pItem->GetPageHwnd();
        if (hWndPage == nullptr)
            continue;
        const bool bShown = (::GetWindowLongA(hWndPage, GWL_STYLE) & WS_VISIBLE) != 0;
        if (pItem->IsExpanded())
        {
            CRect rcNow;
            ::GetWindowRect(hWndPage, &rcNow);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcNow), 2);
            // A page already shown in the right place is left out, so an unchanged layout moves no
            // windows.
            if (!bShown || rcNow != pItem->m_rcPage)
                vecMove.push_back({hWndPage, pItem->m_rcPage});
        }
        else if (bShown)
            vecHide.push_back(hWndPage);
    }

    if (!vecHide.empty() || !vecMove.empty())
    {
        // All changes are gathered and applied together. DeferWindowPos may return a new handle,
        // or null on failure, so its result is kept each time and the rest is skipped after a
        // failure.
        HDWP hDwp = ::BeginDeferWindowPos(static_cast<int>(vecHide.size() + vecMove.size()));
        for (HWND hWnd : vecHide)
            if (hDwp != nullptr)
                hDwp = ::DeferWindowPos(hDwp, hWnd, nullptr, 0, 0, 0, 0,
                                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW |
                                            SWP_NOOWNERZORDER);
        for (const Move& move : vecMove)
            if (hDwp != nullptr)
                hDwp = ::DeferWindowPos(hDwp, move.hWnd, nullptr, move.rc.left, move.rc.top, move.rc.Width(),
                                        move.rc.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
        if (hDwp != nullptr)
            ::EndDeferWindowPos(hDwp);
    }
    m_nState &= ~PCST_LAYOUT_RUNNING;
}

// The bar is kept while its orientation matches: re-creating it at every
// sync would flicker.
void CExtPageContainerWnd::SyncScrollBar()
{
    if (!IsScrollingPossible() || (m_dwStyle & PCS_SCROLL_BAR) == 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
    {
        if (m_wndScrollBar.GetSafeHwnd() != nullptr)
            m_wndScrollBar.DestroyWindow();
        return;
    }
    // The flag is also set while WindowProc handles a thumb drag, so the bar is not changed under
    // the user's mouse.
    if (m_nScrollSync != 0)
        return;
    m_nScrollSync = 1;
    const bool bHorz = IsHorizontal();
    if (m_wndScrollBar.GetSafeHwnd() != nullptr)
    {
        const bool bBarVert = (m_wndScrollBar.GetStyle() & SBS_VERT) != 0;
        // Equal values mean that the bar has the wrong direction, since a vertical bar belongs to
        // a container that is not horizontal.
        if (bBarVert == bHorz)
            m_wndScrollBar.DestroyWindow();
    }
    if (m_wndScrollBar.GetSafeHwnd() == nullptr)
        m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | (bHorz ? SBS_HORZ : SBS_VERT), m_rcScrollArea, this, ID_CHILD);
    else
    {
        CRect rcNow;
        m_wndScrollBar.GetWindowRect(&rcNow);
        ScreenToClient(&rcNow);
        if (rcNow != m_rcScrollArea)
            m_wndScrollBar.MoveWindow(&m_rcScrollArea);
    }
    if (m_wndScrollBar.GetSafeHwnd() != nullptr)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        const int nPage = bHorz ? rcClient.Width() : rcClient.Height();
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        si.nMin = 0;
        // A scroll bar's highest position is nMax - nPage + 1, so this makes it equal to the
        // range. A range of 200 with a page of 300 gives nMax 499 and a highest position of 200.
        si.nMax = m_nScrollRange + nPage - 1;
        si.nPage = static_cast<UINT>(std::max(nPage, 0));
        si.nPos = m_nScrollPos;
        m_wndScrollBar.SetScrollInfo(&si, TRUE);
        // With nothing to scroll the bar stays in place but disabled, in line with
        // SIF_DISABLENOSCROLL.
        m_wndScrollBar.EnableWindow(m_nScrollRange > 0);
    }
    m_nScrollSync = 0;
}

// ---- painting -----------------------------------------------------------------------------------

void CExtPageContainerWnd::PaintBuffered(CDC& dc, const CRect& rc)
{
    // Painting reads the rectangles in the items, so a pending layout has to run first.
    if ((m_nState & PCST_LAYOUT_PENDING) != 0)
        RecalcLayout();
    CExtMemoryDC dcMem(&dc, &rc);
    // Applied to the memory DC before any drawing, as it must limit all of it.
    ExcludeChildAreas(dcMem.GetSafeHdc(), m_hWnd);
    PaintContent(dcMem, rc);
}

void CExtPageContainerWnd::PaintContent(CDC& dc, const CRect& rc)
{
    if (!dc.RectVisible(&rc))
        return;
    PaintContainerBackground(dc, rc);
    for (int i = 0; i < GetItemCount(); ++i)
    {
        PAGE_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible() || pItem->m_rcItem.IsRectEmpty() || !dc.RectVisible(&pItem->m_rcItem))
            continue;
        // Painted from back to front: the frame and decoration first, then the caption's
        // background and its content over them.
        PaintItemFrame(dc, pItem, pItem->m_rcItem, pItem->m_rcCaption, pItem->m_rcPage);
        PaintItemDecoration(dc, pItem, pItem->m_rcItem, pItem->m_rcCaption, pItem->m_rcPage);
        PaintItemCaptionBackground(dc, pItem, pItem->m_rcCaption);
        PaintItemCaptionContent(dc, pItem, pItem->m_rcCaption);
    }
    // Empty unless the layout set a strip aside, and painted last so that it lies over the items.
    if (!m_rcScrollArea.IsRectEmpty())
    {
        PaintScrollAreaBackground(dc, m_rcScrollArea, m_nScrollPos, m_nScrollRange);
        PaintScrollAreaThumb(dc, m_rcScrollArea, m_nScrollPos, m_nScrollRange);
    }
}

void CExtPageContainerWnd::PaintContainerBackground(CDC& dc, const CRect& rc)
{
    // The container passes itself along, so that the theme can ask about an item through the
    // GetPageItem methods below.
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageContainerBackground(dc, rc, this);
}

void CExtPageContainerWnd::PaintItemFrame(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcItem, const CRect& rcCaption,
                                          const CRect& rcPage)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageItemBorder(dc, pItem, rcItem, rcCaption, rcPage, this);
}

void CExtPageContainerWnd::PaintItemDecoration(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcItem,
                                               const CRect& rcCaption, const CRect& rcPage)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageItemExtra(dc, pItem, rcItem, rcCaption, rcPage, this);
}

void CExtPageContainerWnd::PaintItemCaptionBackground(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcCaption)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageItemCaptionBackground(dc, pItem, rcCaption, this);
}

void CExtPageContainerWnd::PaintItemCaptionContent(CDC& dc, PAGE_ITEM_INFO* pItem, const CRect& rcCaption)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageItemCaption(dc, pItem, rcCaption, this);
}

void CExtPageContainerWnd::PaintScrollAreaBackground(CDC& dc, const CRect& rcArea, int nPos, int nRange)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageContainerScrollTrack(dc, rcArea, nPos, nRange, this);
}

void CExtPageContainerWnd::PaintScrollAreaThumb(CDC& dc, const CRect& rcArea, int nPos, int nRange)
{
    if (CExtPaintManager* pPM = PageContainerPaintManager())
        pPM->PaintPageContainerScrollThumb(dc, rcArea, nPos, nRange, this);
}

// ---- the theme's questions ----------------------------------------------------------------------

DWORD CExtPageContainerWnd::GetPageItemFlags(const void* pPageItem)
{
    // To the theme an item is an opaque pointer, but it must be a live PAGE_ITEM_INFO. Null gives
    // no flags.
    return pPageItem != nullptr ? static_cast<const PAGE_ITEM_INFO*>(pPageItem)->m_nFlags : 0;
}

HWND CExtPageContainerWnd::GetPageItemHwnd(const void* pPageItem)
{
    return pPageItem != nullptr ? static_cast<const PAGE_ITEM_INFO*>(pPageItem)->GetPageHwnd() : nullptr;
}

CExtCmdIcon* CExtPageContainerWnd::GetPageItemIcon(const void* pPageItem)
{
    // The casts restore the type and drop const, as GetItemIcon takes a non-const item. It also
    // handles null.
    return GetItemIcon(static_cast<PAGE_ITEM_INFO*>(const_cast<void*>(pPageItem)));
}

CString CExtPageContainerWnd::GetPageItemCaption(const void* pPageItem)
{
    return GetItemText(static_cast<PAGE_ITEM_INFO*>(const_cast<void*>(pPageItem)));
}

HFONT CExtPageContainerWnd::GetPageItemCaptionFont(const void* pPageItem)
{
    CFont* pFont = GetItemFont(static_cast<PAGE_ITEM_INFO*>(const_cast<void*>(pPageItem)), 0);
    // The handle still belongs to the font's owner and must not be deleted. Null means that no
    // font is available.
    return pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
}

const CExtPaintManager::GlyphImage* CExtPageContainerWnd::GetPageItemExpandGlyph(const void* pPageItem, bool bExpanded)
{
    // The state comes from the caller, so the theme can ask for either glyph whatever the item's
    // own state.
    return GetExpandGlyph(static_cast<PAGE_ITEM_INFO*>(const_cast<void*>(pPageItem)), bExpanded);
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT CExtPageContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A pending layout is carried out before a message that MFC counts as idle work, so the
    // handler below sees current rectangles. The destroy messages are left out, because the window
    // is going away.
    if ((m_nState & PCST_LAYOUT_PENDING) != 0 && m_hWnd != nullptr && message != WM_DESTROY && message != WM_NCDESTROY)
    {
        MSG msg = {};
        msg.hwnd = m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        // The position is filled in because MFC's idle check compares it to ignore mouse moves
        // that did not move.
        const DWORD dwPos = ::GetMessagePos();
        msg.pt.x = static_cast<short>(LOWORD(dwPos));
        msg.pt.y = static_cast<short>(HIWORD(dwPos));
        CWinThread* pThread = AfxGetThread();
        if (pThread != nullptr ? pThread->IsIdleMessage(&msg) : AfxInternalIsIdleMessage(&msg))
            UpdatePageContainerWnd(true);
    }
    switch (message)
    {
    case WM_PAINT:
    {
        // Constructed even if the client area is empty, as it validates the window; otherwise
        // WM_PAINT would keep coming.
        CPaintDC dc(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty())
            PaintBuffered(dc, rcClient);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, since painting covers it from a buffer and a separate
        // erase would flicker.
        return 1;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdatePageContainerWnd(true);
        if (lParam != 0)
            Invalidate();
        return 0;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case WM_SHOWWINDOW:
    {
        // The base class runs first so that the new size or visibility is in effect when the
        // layout reads it.
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd != nullptr && IsWindowVisible())
        {
            CancelTracking();
            UpdatePageContainerWnd(true);
        }
        return lResult;
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
        // The items are released while the page windows can still be unhooked, and those windows
        // are left to the normal destruction of children.
        RemoveAllItems(false, false);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_wndScrollBar.GetSafeHwnd())
        {
            const int nCode = LOWORD(wParam);
            if ((nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) && m_nScrollSync == 0)
            {
                // While the flag is set, SyncScrollBar returns early and does not write a position
                // back into the bar being dragged. The layout keeps the new position within the
                // range.
                m_nScrollSync = 1;
                m_nScrollPos = static_cast<int>(HIWORD(wParam));
                UpdatePageContainerWnd(true);
                m_nScrollSync = 0;
            }
            return 0;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
    {
        const HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 0;
        CRect rcClient;
        GetClientRect(&rcClient);
        // Draws the whole client area into the caller's DC with the same code as WM_PAINT, then
        // the children if PRF_CHILDREN asks for them.
        PaintBuffered(*CDC::FromHandle(hDC), rcClient);
        if ((lParam & PRF_CHILDREN) != 0)
            SendDcMessageToChildren(m_hWnd, message, hDC, lParam, false);
        return 1;
    }
    case WM_LBUTTONDOWN:
        // Both halves of lParam are taken as signed, since a captured mouse can report positions
        // outside the window.
        OnLButtonDown(static_cast<UINT>(wParam),
                      CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam),
                    CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam),
                    CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_MOUSEWHEEL:
        return HandleMouseWheel(static_cast<short>(HIWORD(wParam)), true) ? 1 : 0;
    case WM_SETCURSOR:
        if (OnSetCursorMsg())
            return 1;
        break;
    case WM_TIMER:
        // Timers with other identifiers go on to the base class.
        if (wParam == TIMER_HOVER || wParam == TIMER_REPAINT)
        {
            OnTimerMsg(static_cast<UINT_PTR>(wParam));
            return 0;
        }
        break;
    case WM_CANCELMODE:
        OnCancelModeMsg();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends a press or a drag. A change that names this
        // window as the new owner is ignored.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            CancelTracking();
        break;
    case WM_KILLFOCUS:
    {
        const HWND hWndNew = reinterpret_cast<HWND>(wParam);
        // Focus moving into a page or into the caption editor stays within the container and does
        // not cancel the tracking.
        const bool bInside = hWndNew != nullptr && (::IsChild(m_hWnd, hWndNew) ||
                                                    (m_hWndEditor != nullptr && ::IsChild(m_hWndEditor, hWndNew)));
        if (!bInside)
            CancelTracking();
        break;
    }
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
            CancelTracking();
        break;
    default:
        // The number of a registered message is known only at run time, so it cannot be a case
        // label.
        if (ExtIsRegisteredMessage(message, CExtContentExpandWnd::g_nMsgPaintItemContent))
        {
            auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
            // The request is always answered for the hot item, so there is nothing to draw once
            // the hover has ended.
            if (m_pItemHot == nullptr || pData == nullptr || pData->m_pDC == nullptr)
                return 0;
            // The caption is painted into the rectangle of the request, which can be longer than
            // the caption in the container and so shows the text that is cut off there.
            const CRect rcItem(pData->m_rcItem);
            PaintItemCaptionBackground(*pData->m_pDC, m_pItemHot, rcItem);
            PaintItemCaptionContent(*pData->m_pDC, m_pItemHot, rcItem);
            return 1;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
