// The report grid's group area: geometry, hit tests, painting, layout, the
// right click and the drag of its items.
#include "toolkit/grid/report/report_grid_group_area.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

// Draws the strip that shows a report grid's grouping columns and turns mouse input on it into
// requests to the owner grid. The item rectangles are not stored: sizing, hit tests, drop markers
// and painting each compute them again from the owner's sort order, so they follow its current
// state. WindowProc passes painting, parent layout, the context menu and left presses on to the
// other methods. A left press on an item runs a message loop of its own until the drag ends, then
// hands the result to the owner. During that loop the dragged column is held here and in a slot
// shared by the grids.
IMPLEMENT_DYNAMIC(CExtReportGridGroupAreaWnd, CWnd)

namespace {

const char g_szGroupAreaClassName[] = "Talvex-ReportGroupArea";

bool IsGroupAreaShiftOrCtrl(const MSG& msg)
{
    // The drag loop removes these keys without dispatching them, so pressing or releasing a
    // modifier neither cancels nor ends a drag.
    return (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
           (msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL);
}

// The messages that end a report column drag and stay in the queue.
bool IsGroupAreaDragBreaker(UINT message)
{
    switch (message)
    {
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_CONTEXTMENU:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
        return true;
    default:
        // The range takes in the non-client mouse moves and the left, right and middle button
        // messages of the non-client area.
        return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
    }
}

bool IsGroupAreaMenuCommand(const MSG& msg)
{
    // A menu or accelerator command has a zero lParam, while a control notification carries the
    // control's window handle there and does not end the drag.
    return msg.message == WM_COMMAND && msg.lParam == 0;
}

} // namespace

CExtReportGridGroupAreaWnd::CExtReportGridGroupAreaWnd(CExtReportGridWnd* pOwner)
    : m_pOwner(pOwner), m_pDraggedColumn(nullptr), m_bDragFocusLost(false), m_bCreating(false), m_nMinHeight(34),
      m_nMaxItemWidth(200), m_rcMargins(10, 8, 10, 7)
{
    RegisterGroupAreaClass();
}

CExtReportGridGroupAreaWnd::~CExtReportGridGroupAreaWnd() = default;

LPCTSTR CExtReportGridGroupAreaWnd::GetWindowClassName()
{
    return g_szGroupAreaClassName;
}

bool CExtReportGridGroupAreaWnd::RegisterGroupAreaClass()
{
    // The flag is set only on success, so a failed registration is tried again by the next
    // constructor or window creation.
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInstance = ::AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The class may already be known for this instance, and registering the same name again would
    // fail, so finding it counts as success.
    if (::GetClassInfoA(hInstance, g_szGroupAreaClassName, &wc))
        return s_bRegistered = true;
    // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which
    // WindowProc leaves to the base class, so it does not start item tracking.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    // This is only the initial procedure; MFC puts its own in place while the window is being
    // created, and messages then reach WindowProc.
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = g_szGroupAreaClassName;
    s_bRegistered = ::RegisterClassA(&wc) != 0;
    return s_bRegistered;
}

BOOL CExtReportGridGroupAreaWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterGroupAreaClass())
        return FALSE;
    cs.lpszClass = g_szGroupAreaClassName;
    return CWnd::PreCreateWindow(cs);
}

void CExtReportGridGroupAreaWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (!m_bCreating)
        InitializeArea();
}

// WM_NCDESTROY is the window's last message, so the object ends here and must have been allocated
// with new. The shared drag slot is cleared only if this area has a drag running, which leaves a
// drag started elsewhere alone. Code that dispatches messages must test the window handle before
// it touches members again.
void CExtReportGridGroupAreaWnd::PostNcDestroy()
{
    if (m_pDraggedColumn != nullptr)
        CExtReportGridWnd::SetDraggedReportColumn(nullptr);
    delete this;
}

// ---- the operations ------------------------------------------------------------------------------

bool CExtReportGridGroupAreaWnd::InitializeArea()
{
    return true;
}

INT CExtReportGridGroupAreaWnd::GetMinHeight() const
{
    return m_nMinHeight;
}

void CExtReportGridGroupAreaWnd::SetMinHeight(INT nHeight)
{
    // Zero and negative heights become 1, so the stored minimum stays positive.
    m_nMinHeight = nHeight <= 0 ? 1 : nHeight;
}

INT CExtReportGridGroupAreaWnd::GetMaxItemWidth() const
{
    return m_nMaxItemWidth;
}

void CExtReportGridGroupAreaWnd::SetMaxItemWidth(INT nWidth)
{
    m_nMaxItemWidth = nWidth <= 0 ? 1 : nWidth;
}

CRect CExtReportGridGroupAreaWnd::GetMargins() const
{
    return m_rcMargins;
}

void CExtReportGridGroupAreaWnd::SetMargins(const RECT& rcMargins)
{
    // Each margin is clamped on its own: (-3, 8, 10, -1) is stored as (0, 8, 10, 0).
    m_rcMargins.SetRect(std::max<LONG>(rcMargins.left, 0), std::max<LONG>(rcMargins.top, 0),
                        std::max<LONG>(rcMargins.right, 0), std::max<LONG>(rcMargins.bottom, 0));
}

CExtReportGridSortOrder* CExtReportGridGroupAreaWnd::GetSortOrder()
{
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return nullptr;
    return m_pOwner->GetSortOrder();
}

CSize CExtReportGridGroupAreaWnd::CalcItemSize(CExtReportGridColumn* pColumn)
{
    if (pColumn == nullptr)
        return CSize(0, 0);
    // A null window gives a DC for the whole screen, so items can be measured before this window
    // exists.
    CWindowDC dc(m_hWnd != nullptr ? this : nullptr);
    HGDIOBJ hOldFont = nullptr;
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        if (HFONT hFont = m_pOwner->GetItemFont())
            hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    CSize size = pColumn->MeasureGroupAreaItem(dc);
    // The font belongs to the owner, and the DC gets its previous one back before it is released
    // at the end of the method.
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // Only the width is capped: with the default limit, a measured 260 by 20 becomes 200 by 20.
    size.cx = std::min<LONG>(size.cx, GetMaxItemWidth());
    return size;
}

CSize CExtReportGridGroupAreaWnd::GetItemSpacing()
{
    return CSize(4, 9);
}

void CExtReportGridGroupAreaWnd::GetConnectorPen(CPen& pen, INT& nInset, INT& nDrop)
{
    COLORREF clr = ::GetSysColor(COLOR_BTNTEXT);
    if (m_pOwner != nullptr && (m_pOwner->GetItemWndStyleEx() & GBX_THEMED_COLORS) != 0)
        if (CExtPaintManager* pPM = m_pOwner->GetPaintManager())
        {
            // A theme answer of -1 means it has no colour of its own, and the system button text
            // colour stays.
            const COLORREF clrTheme = pPM->GetReportGroupAreaLineColor(this);
            if (clrTheme != COLORREF(-1))
                clr = clrTheme;
        }
    // CreatePen needs a CPen with no GDI pen attached, so callers must pass a fresh one.
    pen.CreatePen(PS_SOLID, 1, clr);
    nInset = 6;
    nDrop = 3;
}

void CExtReportGridGroupAreaWnd::CalcItemRects(std::vector<CRect>& rects)
{
    // One rectangle is added for each leading group entry of the sort order, so an index here is
    // also an index for GetAt. A null column gives an empty rectangle, which keeps the numbering
    // intact and cannot be hit. With the default margins, items of 80 by 20 and 60 by 20 get (10,
    // 8, 90, 28) and (94, 17, 154, 37): the next left edge is 90 + 4 and the next top is 8 + 9,
    // whatever the item's height.
    rects.clear();
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (pOrder == nullptr)
        return;
    const CSize sizeSpacing = GetItemSpacing();
    const CRect rcMargins = GetMargins();
    int x = rcMargins.left, y = rcMargins.top;
    const INT nGroups = pOrder->GetGroupCount();
    for (INT i = 0; i < nGroups; ++i)
    {
        const CSize size = CalcItemSize(pOrder->GetAt(i));
        rects.emplace_back(x, y, x + size.cx, y + size.cy);
        x += size.cx + sizeSpacing.cx;
        y += sizeSpacing.cy;
    }
}

CSize CExtReportGridGroupAreaWnd::CalcIdealSize()
{
    const CRect rcMargins = GetMargins();
    std::vector<CRect> rects;
    CalcItemRects(rects);
    CSize size(rcMargins.left + rcMargins.right, rcMargins.top + rcMargins.bottom);
    // The last item's right and bottom edges plus the margins give the size: an item ending at
    // (154, 37) gives 164 by 44. Without items the margins alone give 20 by 15, and the default
    // minimum raises the height to 34.
    if (!rects.empty())
    {
        size.cx = rects.back().right + rcMargins.right;
        size.cy = rects.back().bottom + rcMargins.bottom;
    }
    size.cy = std::max<LONG>(size.cy, GetMinHeight());
    return size;
}

INT CExtReportGridGroupAreaWnd::HitTestItem(CPoint pt, RECT* prcItem)
{
    if (m_hWnd == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr ||
        !m_pOwner->IsGroupAreaVisible())
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt))
        return -1;
    std::vector<CRect> rects;
    CalcItemRects(rects);
    // PtInRect leaves out the right and bottom edges, so for an item spanning x 10 to 90, x = 89
    // hits and x = 90 misses. Points in the gaps return -1, and on any miss prcItem is left as it
    // was.
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].PtInRect(pt))
        {
            if (prcItem != nullptr)
                *prcItem = rects[i];
            return static_cast<INT>(i);
        }
    return -1;
}

INT CExtReportGridGroupAreaWnd::HitTestDropIndex(CPoint pt)
{
    if (m_hWnd == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr ||
        !m_pOwner->IsGroupAreaVisible())
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt))
        return -1;
    std::vector<CRect> rects;
    CalcItemRects(rects);
    // Only x picks the slot, and the middle of each item is the border. For items spanning 10 to
    // 90 and 94 to 154 the middles are 50 and 124: x = 49 gives 0, x = 50 gives 1 and x = 124
    // gives 2, the place after the last item. An area without items gives 0 at every point inside
    // it.
    for (size_t i = 0; i < rects.size(); ++i)
        if (pt.x < rects[i].left + rects[i].Width() / 2)
            return static_cast<INT>(i);
    return static_cast<INT>(rects.size());
}

bool CExtReportGridGroupAreaWnd::GetDropMarker(INT nIndex, CPoint& pt, INT& nHeight)
{
    std::vector<CRect> rects;
    CalcItemRects(rects);
    const INT nCount = static_cast<INT>(rects.size());
    if (nIndex < 0 || nIndex > nCount)
        return false;
    // With no item to align to, the marker fills the height between the margins: a client height
    // of 34 gives 34 - 8 - 7 = 19. It is never shorter than 10.
    if (nCount == 0)
    {
        CRect rcClient;
        if (m_hWnd != nullptr)
            GetClientRect(&rcClient);
        const CRect rcMargins = GetMargins();
        pt = CPoint(rcClient.left + rcMargins.left, rcClient.top + rcMargins.top);
        nHeight = std::max<INT>(rcClient.Height() - rcMargins.top - rcMargins.bottom, 10);
        return true;
    }
    // An index equal to the count is valid and means the end, marked at the right edge of the last
    // item and with that item's height.
    if (nIndex < nCount)
        pt = rects[nIndex].TopLeft();
    else
        pt = CPoint(rects.back().right, rects.back().top);
    nHeight = rects[std::min(nIndex, nCount - 1)].Height();
    return true;
}

// ---- painting --------------------------------------------------------------------------------------

void CExtReportGridGroupAreaWnd::PaintArea(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // WM_ERASEBKGND erases nothing, so this fill is what covers the whole client area, even when
    // there is no owner to paint for.
    dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_BTNSHADOW));
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return;
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = dc.SetTextColor(m_pOwner->GetItemColor(18));
    HGDIOBJ hOldFont = nullptr;
    if (HFONT hFont = m_pOwner->GetItemFont())
        hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
    std::vector<CRect> rects;
    CalcItemRects(rects);
    const CString strEmpty = rects.empty() ? m_pOwner->GetGroupAreaEmptyText() : CString();
    const bool bThemed = (m_pOwner->GetItemWndStyleEx() & GBX_THEMED_COLORS) != 0;
    CExtPaintManager* pPM = m_pOwner->GetPaintManager();
    bool bBackgroundPainted = false;
    // The theme is given the hint text only when there are no items. If it returns true, the plain
    // hint box further down is skipped, so the text is not drawn twice.
    if (bThemed && pPM != nullptr)
        bBackgroundPainted = pPM->PaintHeaderAreaBackground(
            dc, rcClient, rects.empty() ? static_cast<LPCTSTR>(strEmpty) : nullptr, this);
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    if (!rects.empty() && pOrder != nullptr)
    {
        CPen pen;
        INT nInset = 6, nDrop = 3;
        GetConnectorPen(pen, nInset, nDrop);
        const CSize sizeSpacing = GetItemSpacing();
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const CRect& rc = rects[i];
            // Each item but the last gets an elbow to its successor. From an item ending at (90,
            // 28) it starts at (84, 28), drops to y = 31 and runs right to x = 94, the left edge
            // of the next item.
            if (i + 1 < rects.size())
            {
                CPen* pOldPen = dc.SelectObject(&pen);
                dc.MoveTo(rc.right - nInset, rc.bottom);
                dc.LineTo(rc.right - nInset, rc.bottom + nDrop);
                dc.LineTo(rc.right + sizeSpacing.cx, rc.bottom + nDrop);
                dc.SelectObject(pOldPen);
            }
            CExtReportGridColumn* pColumn = pOrder->GetAt(static_cast<INT>(i));
            if (pColumn == nullptr)
                continue;
            // The theme may paint the item's background; if it declines, the column paints its
            // own. The foreground comes from the column in both cases.
            const bool bThemedItem = bThemed && pPM != nullptr && pPM->PaintReportGroupAreaItem(dc, rc, pColumn, this);
            if (!bThemedItem)
                pColumn->PaintBackground(m_pOwner, dc, 0, 0, 0, 0, 0, -1, rc, rc, rc, 0x101, 0x40000);
            pColumn->PaintForeground(m_pOwner, dc, 0, 0, 0, 0, 0, -1, rc, rc, rc, 0x101, 0x40000);
        }
    }
    else if (!bBackgroundPainted && !strEmpty.IsEmpty())
    {
        const CRect rcMargins = GetMargins();
        const CSize sizeText = dc.GetTextExtent(strEmpty);
        CRect rcBox(rcClient.left + rcMargins.left, rcClient.top + rcMargins.top, 0,
                    rcClient.bottom - rcMargins.bottom);
        // The 8 extra pixels are the 4 pixel inset on each side of the text. The box stops at the
        // right margin, where a longer hint ends in an ellipsis, and a window too narrow for the
        // margins leaves an empty box that is not drawn.
        rcBox.right = std::min<LONG>(rcBox.left + sizeText.cx + 8, rcClient.right - rcMargins.right);
        if (!rcBox.IsRectEmpty())
        {
            dc.FillSolidRect(&rcBox, ::GetSysColor(COLOR_BTNFACE));
            CRect rcText(rcBox);
            rcText.DeflateRect(4, 4);
            dc.SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
            dc.DrawText(strEmpty, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    dc.SetTextColor(clrOldText);
    dc.SetBkMode(nOldMode);
    // WM_PAINT and the print messages set this flag on the owner before they start painting; it is
    // taken back here once the items are done.
    m_pOwner->SetPaintContext(m_pOwner->GetPaintContext() & ~CExtReportGridWnd::PAINTING_GROUP_AREA);
}

void CExtReportGridGroupAreaWnd::PrintArea(HDC hDC, LPARAM lParam)
{
    if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
    {
        CRect rcClient, rcWindow;
        GetClientRect(&rcClient);
        GetWindowRect(&rcWindow);
        ScreenToClient(&rcWindow);
        CDC dcTarget;
        // The DC belongs to the sender of the message, so it is detached again below; otherwise
        // the CDC destructor would delete it.
        dcTarget.Attach(hDC);
        CDC dcMem;
        dcMem.CreateCompatibleDC(&dcTarget);
        CBitmap bmp;
        // The bitmap is made from the target DC because a new memory DC is monochrome. Both sides
        // are at least 1, so a collapsed area still has a bitmap to select.
        bmp.CreateCompatibleBitmap(&dcTarget, std::max(rcClient.Width(), 1), std::max(rcClient.Height(), 1));
        CBitmap* pOld = dcMem.SelectObject(&bmp);
        PaintArea(dcMem);
        // In client coordinates the window's corner is zero or negative. With a border of 2 pixels
        // it is (-2, -2), so the client image lands at (2, 2) of the target.
        const CPoint ptOffset = -rcWindow.TopLeft();
        dcTarget.BitBlt(ptOffset.x, ptOffset.y, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
        dcTarget.Detach();
    }
    if ((lParam & PRF_CHILDREN) != 0)
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            ::SendMessage(hChild, WM_PRINT, reinterpret_cast<WPARAM>(hDC), lParam);
}

// ---- messages ----------------------------------------------------------------------------------------

LRESULT CExtReportGridGroupAreaWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        m_bCreating = true;
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        m_bCreating = false;
        // Returning -1 from WM_CREATE makes Windows destroy the window, and the object then
        // deletes itself in PostNcDestroy, so a caller must not delete it after a failed creation.
        if (lResult == -1 || !InitializeArea())
            return -1;
        return lResult;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_KILLFOCUS:
        if (m_pDraggedColumn != nullptr)
            m_bDragFocusLost = true;
        break;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (m_pOwner != nullptr)
            m_pOwner->SetPaintContext(m_pOwner->GetPaintContext() | CExtReportGridWnd::PAINTING_GROUP_AREA);
        CExtMemoryDC dc(&dcPaint, &rcClient);
        PaintArea(dc);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (m_pOwner != nullptr)
            m_pOwner->SetPaintContext(m_pOwner->GetPaintContext() | CExtReportGridWnd::PAINTING_GROUP_AREA);
        PrintArea(reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_SIZEPARENT:
    {
        AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // The window's own style bit is tested, not IsWindowVisible, so the strip still gets its
        // space while a parent is hidden.
        if ((GetStyle() & WS_VISIBLE) == 0 || pLayout == nullptr)
            return 0;
        const CSize size = CalcIdealSize();
        // The strip takes the full width at the top of the space still free, and the top edge is
        // then moved down for the windows laid out later. From a free area of 0 to 300, an ideal
        // height of 44 leaves 44 to 300.
        CRect rc(pLayout->rect.left, pLayout->rect.top, pLayout->rect.right, pLayout->rect.top + size.cy);
        ::AfxRepositionWindow(pLayout, m_hWnd, &rc);
        pLayout->rect.top += size.cy;
        return 0;
    }
    case WM_RBUTTONUP:
    {
        const CPoint pt(lParam);
        CRect rcItem;
        const INT nItem = HitTestItem(pt, &rcItem);
        CExtReportGridSortOrder* pOrder = GetSortOrder();
        if (nItem >= 0 && pOrder != nullptr)
        {
            CPoint ptScreen = pt;
            ClientToScreen(&ptScreen);
            ClientToScreen(&rcItem);
            m_pOwner->TrackContextMenu(this, pOrder->GetAt(nItem), ptScreen, &rcItem, &rcItem);
            return 0;
        }
        // A right click beside the items goes to the default handling, which turns it into
        // WM_CONTEXTMENU.
        break;
    }
    case WM_LBUTTONDOWN:
    {
        const CPoint pt(lParam);
        const INT nItem = HitTestItem(pt);
        if (nItem >= 0)
        {
            // This returns only after the whole drag, and the object may have deleted itself by
            // then, so nothing may touch a member between this call and the return.
            TrackItemDrag(nItem, pt);
            return 0;
        }
        break;
    }
    default:
        if (message == CExtContentExpandWnd::g_nMsgPaintItemContent)
        {
            // The drag image has no picture of its own and asks this window to draw its content.
            // The dragged column is painted into the given DC and rectangle; the result is 1 after
            // painting and 0 when no drag is running or the data is incomplete.
            auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
            if (m_pDraggedColumn == nullptr || pData == nullptr || pData->m_pDC == nullptr || m_pOwner == nullptr)
                return 0;
            CDC& dc = *pData->m_pDC;
            const CRect rc(pData->m_rcItem);
            const int nOldMode = dc.SetBkMode(TRANSPARENT);
            const COLORREF clrOld = dc.SetTextColor(m_pOwner->GetItemColor(18));
            HGDIOBJ hOldFont = nullptr;
            if (HFONT hFont = m_pOwner->GetItemFont())
                hOldFont = ::SelectObject(dc.GetSafeHdc(), hFont);
            m_pDraggedColumn->PaintBackground(m_pOwner, dc, 0, 0, 0, 0, 0, -1, rc, rc, rc, 0x101, 0x200);
            m_pDraggedColumn->PaintForeground(m_pOwner, dc, 0, 0, 0, 0, 0, -1, rc, rc, rc, 0x101, 0x200);
            if (hOldFont != nullptr)
                ::SelectObject(dc.GetSafeHdc(), hOldFont);
            dc.SetTextColor(clrOld);
            dc.SetBkMode(nOldMode);
            return 1;
        }
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the drag of an item ------------------------------------------------------------------------------

void CExtReportGridGroupAreaWnd::TrackItemDrag(INT nItem, CPoint ptPress)
{
    CExtReportGridSortOrder* pOrder = GetSortOrder();
    CExtReportGridColumn* pColumn = pOrder != nullptr ? pOrder->GetAt(nItem) : nullptr;
    // The dragged column is one slot shared by the grids, so a second drag is refused while it is
    // in use.
    if (pColumn == nullptr || !pColumn->IsDraggable() || CExtReportGridWnd::GetDraggedReportColumn() != nullptr)
        return;
    // The handles are copied to locals because a dispatched message can destroy this window and,
    // with it, the object and its members.
    const HWND hWnd = m_hWnd;
    const HWND hWndOwner = m_pOwner->GetSafeHwnd();
    CExtReportGridWnd::SetDraggedReportColumn(pColumn);
    m_pDraggedColumn = pColumn;
    m_bDragFocusLost = false;
    // Name and category are copied while the column is known to exist, so that it can be looked up
    // after the loop without reading through a pointer that may be stale.
    const CString strName = pColumn->GetName(), strCategory = pColumn->GetCategory();
    CRect rcItem;
    HitTestItem(ptPress, &rcItem);
    const CSize sizeThreshold = m_pOwner->GetDragThreshold();
    ::SetCapture(hWnd);
    // The result: 0 nothing, 1 click, 2 header target, 3 group index, 4 no target.
    int nAction = 0;
    bool bCancelled = false;
    bool bDragging = false;
    CExtGridHitTestInfo hitSource;
    hitSource.m_dwAreaFlags = CExtGridHitTestInfo::HT_OUTER | CExtGridHitTestInfo::HT_AREA_TOP;
    hitSource.m_nColNo = 0;
    hitSource.m_nRowNo = 0;
    CExtGridHitTestInfo hitTarget;
    INT nDropIndex = -1;
    CExtContentExpandWnd wndImage, wndMarker;
    CRect rcImage(rcItem);
    // Given true, this keeps the action chosen by the last mouse move, so an interrupted drag
    // still ends on its last target. Given false, before the drag has begun, it clears the action.
    auto fnEnd = [&](bool bDrop) {
        if (!bDrop)
            nAction = 0;
        return true;
    };
    for (bool bDone = false; !bDone && ::IsWindow(hWnd);)
    {
        // Losing the capture or the focus ends the drag (phase 1 with nothing).
        if (::GetCapture() != hWnd || m_bDragFocusLost)
        {
            bDone = fnEnd(bDragging);
            break;
        }
        MSG msg = {};
        // The message is only looked at first. The branches that end the loop before removing it
        // leave it in the queue for the normal message loop to handle.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            ::WaitMessage();
            continue;
        }
        const bool bOwn = msg.hwnd == hWnd;
        if (msg.message == WM_MOUSEMOVE)
        {
            if (!bOwn)
            {
                bDone = fnEnd(bDragging);
                break;
            }
            ::PeekMessage(&msg, hWnd, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            const CPoint pt(msg.lParam);
            if (!bDragging)
            {
                // Passing the threshold in one direction is enough, and reaching it is not: with a
                // threshold of 4, a move of 4 still counts as a press and a move of 5 starts the
                // drag.
                if (std::abs(pt.x - ptPress.x) <= sizeThreshold.cx && std::abs(pt.y - ptPress.y) <= sizeThreshold.cy)
                    continue;
                bDragging = true;
                rcImage = rcItem;
                // The image is centred on the mouse horizontally and ends 4 pixels below it. An
                // item at (10, 8, 90, 28) with the mouse at (100, 50) moves by (50, 26) to (60,
                // 34, 140, 54).
                rcImage.OffsetRect(pt.x - rcItem.Width() / 2 - rcItem.left, pt.y + 4 - rcItem.bottom);
                // The capture is taken again right after the image is shown, because the loop ends
                // as soon as another window holds it.
                wndImage.ShowOverItem(rcImage, this,
                                      CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE |
                                          CExtContentExpandWnd::ECW_TRANSPARENT);
                ::SetCapture(hWnd);
            }
            if (wndImage.GetSafeHwnd() != nullptr)
            {
                CRect rcScreen(rcItem);
                rcScreen.OffsetRect(pt.x - rcItem.Width() / 2 - rcItem.left, pt.y + 4 - rcItem.bottom);
                ClientToScreen(&rcScreen);
                wndImage.SetWindowPos(nullptr, rcScreen.left, rcScreen.top, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            // The target under the mouse: the owner's header, else this area.
            CPoint ptOwner = pt;
            ::MapWindowPoints(hWnd, hWndOwner, &ptOwner, 1);
            // The header is asked first, in the owner's coordinates, so it wins over this area
            // wherever both would accept the point.
            m_pOwner->HitTestHeaderDragTarget(hitSource, hitTarget, ptOwner.x, ptOwner.y);
            if (!hitTarget.HitsNoItem())
            {
                nAction = 2;
                const bool bAfter = (hitTarget.m_dwAreaFlags & CExtGridHitTestInfo::HT_SECOND_HALF) != 0;
                CRect rcMarker = hitTarget.m_rcCell;
                // The marker is a rectangle of no width on the edge where the column would go: for
                // a cell from 100 to 180, the second half gives 180 and the first half 100.
                rcMarker.left = rcMarker.right = bAfter ? rcMarker.right : rcMarker.left;
                wndMarker.ShowOverItem(rcMarker, m_pOwner,
                                       CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
                ::SetCursor(m_pOwner->m_hCursorDragInside);
                continue;
            }
            nDropIndex = HitTestDropIndex(pt);
            if (nDropIndex >= 0)
            {
                // Drop indexes count the dragged item as still in place, so the slots on either
                // side of it change nothing. For item 1 these are 1 and 2, while 0 and 3 are real
                // moves. The action must be reset here, as an earlier move may have set another
                // one.
                if (nDropIndex == nItem || nDropIndex == nItem + 1)
                {
                    nAction = 0;
                    wndMarker.Dismiss();
                }
                else
                {
                    nAction = 3;
                    CPoint ptMarker;
                    INT nHeight = 0;
                    if (GetDropMarker(nDropIndex, ptMarker, nHeight))
                        wndMarker.ShowOverItem(CRect(ptMarker.x, ptMarker.y, ptMarker.x, ptMarker.y + nHeight), this,
                                               CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
                }
                ::SetCursor(m_pOwner->m_hCursorDragInside);
                continue;
            }
            // The mouse is over neither the header nor this area. The owner is told so with a
            // value of its own, distinct from 0.
            nAction = 4;
            wndMarker.Dismiss();
            ::SetCursor(m_pOwner->m_hCursorNoDrop);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_MBUTTONUP)
        {
            if (bOwn)
                ::PeekMessage(&msg, hWnd, msg.message, msg.message, PM_REMOVE);
            // Before the drag has begun, only a left release over the pressed item, with no key
            // typed since the press, counts as a click. Once dragging, releasing any of the three
            // buttons keeps the action of the last mouse move.
            if (!bDragging)
            {
                nAction = 0;
                if (msg.message == WM_LBUTTONUP && bOwn && !bCancelled)
                {
                    const CPoint pt(msg.lParam);
                    if (HitTestItem(pt) == nItem)
                        nAction = 1;
                }
            }
            bDone = true;
            break;
        }
        if (msg.message == WM_MOUSEWHEEL)
        {
            if (bOwn)
            {
                ::PeekMessage(&msg, hWnd, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE);
                continue;
            }
            bDone = fnEnd(bDragging);
            break;
        }
        if (IsGroupAreaShiftOrCtrl(msg))
        {
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
            (msg.message >= WM_SYSKEYDOWN && msg.message <= WM_SYSDEADCHAR))
        {
            if (bDragging)
            {
                // Every key or character ends the drag with nothing done.
                nAction = 0;
                bDone = true;
                break;
            }
            // A key typed before the drag begins does not stop the loop. It is dispatched below,
            // and the flag voids whatever result follows.
            bCancelled = true;
        }
        else if (IsGroupAreaDragBreaker(msg.message) || IsGroupAreaMenuCommand(msg) ||
                 (msg.message == WM_KILLFOCUS && bOwn))
        {
            bDone = fnEnd(bDragging);
            break;
        }
        // Everything else is dispatched as usual, so painting and timers go on during the drag.
        // These handlers may destroy the window, which the loop condition checks on each pass.
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        // This loop took WM_QUIT out of the queue, so it is posted again for the outer message
        // loop to end on.
        if (msg.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (!bDragging && nAction != 1)
        nAction = 0;
    if (bCancelled)
        nAction = 0;
    wndImage.Dismiss();
    wndMarker.Dismiss();
    // The slot is static and the two helper windows are locals, so all three are cleaned up before
    // the test of whether this object still exists.
    CExtReportGridWnd::SetDraggedReportColumn(nullptr);
    if (!::IsWindow(hWnd))
        return;
    m_pDraggedColumn = nullptr;
    // Another window may have taken the capture in the meantime, and it must keep it.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    // The owner is used only if its window still exists. The column pointer is compared with the
    // result of the lookup and not read, so a column removed during the drag ends here without a
    // drop.
    if (!::IsWindow(hWndOwner) || m_pOwner->FindColumn(strName, strCategory) != pColumn)
        return;
    // The owner is called for action 0 too. The header target has meaning only with action 2, and
    // the drop index only with action 3.
    m_pOwner->OnGroupAreaItemDropped(pColumn, nAction, hitTarget, nDropIndex);
    // The owner's handler may destroy this window as well, so the handle is tested once more
    // before the repaint.
    if (::IsWindow(hWnd))
    {
        Invalidate();
        UpdateWindow();
    }
}
