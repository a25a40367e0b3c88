/*
 * Implements an edit control for a time span: one span is split into day, hour, minute and second
 * fields that the keyboard, mouse, wheel and clipboard can change. m_value is the source of truth,
 * and the numbers in the items are derived from it. An edit becomes a new total in seconds, passes
 * through SetDurationSeconds and SetDurationValue, where the notification target can refuse it,
 * and returns through UpdateDurationWnd, which refills the items, recomputes their rectangles and
 * repaints. Painting and hit testing read the rectangles that RecalcLayout left behind.
 * UpdateDurationWnd does nothing until STATE_INITIALIZED is set, so the items have to be built
 * before that flag goes on.
 */
#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/base/startup_order.h"

#include "toolkit/base/registered_message.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/pickers_ids.h"
#include "toolkit/pickers/pickers_messages.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager.h"

#include <climits>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtDurationWnd, CWnd)

UINT CExtDurationWnd::g_nMsgChangingNotification =
    ::RegisterWindowMessageA(ext_msg_name::kDurationWndChangingNotification);

namespace {

constexpr char kDurationClassName[] = "Talvex-DurationWnd";
constexpr UINT kDaysStringId = IDS_EXT_DURATION_DAYS;
constexpr char kDefaultDaysText[] = " Days ";
// Marks "no colour set": the paint code then asks the paint manager for a colour, or leaves the
// item background unfilled.
constexpr COLORREF kDurationNoColor = COLORREF(-1);
constexpr int kColorDisabledText = 1017;
constexpr UINT kItemDrawFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
// The span limit of a valid value, in days.
constexpr double kDurationMaxDays = 3615897.0;
// Half a second as a fraction of a day, used to round a span to the nearest second before
// truncation.
constexpr double kHalfSecondDays = 0.5 / 86400.0;

// Animation kinds of the button states.
constexpr int kDurationAnimHoverIn = 0;
constexpr int kDurationAnimHoverOut = 1;
constexpr int kDurationAnimPress = 2;
constexpr int kDurationAnimRelease = 3;

bool g_bDurationClassRegistered = false;

// Registers the window class on first use and remembers success, so later calls return at once. A
// failed registration is not remembered and the next call tries again.
bool RegisterDurationClass()
{
    if (g_bDurationClassRegistered)
        return true;
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // RegisterClass fails for a name that is already registered, so an existing class is looked up
    // first and counts as success.
    if (!::GetClassInfoA(hInstance, kDurationClassName, &wc))
    {
        // CS_DBLCLKS makes the second press of a fast pair arrive as WM_LBUTTONDBLCLK, which is
        // why WindowProc handles that message exactly like WM_LBUTTONDOWN.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        // The default procedure is enough here because MFC subclasses the window while
        // CWnd::Create runs, and messages then reach the WindowProc override.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInstance;
        wc.hCursor = CExtDurationWnd::GetArrowCursor();
        wc.lpszClassName = kDurationClassName;
        if (::RegisterClassA(&wc) == 0)
            return false;
    }
    g_bDurationClassRegistered = true;
    return true;
}

bool IsPressedButtonState(int nState)
{
    return nState == CExtDurationWnd::BUTTON_DROP_DOWN_PRESSED || nState == CExtDurationWnd::BUTTON_SPIN_UP_PRESSED ||
           nState == CExtDurationWnd::BUTTON_SPIN_DOWN_PRESSED;
}

bool IsHotButtonState(int nState)
{
    return nState == CExtDurationWnd::BUTTON_DROP_DOWN_HOT || nState == CExtDurationWnd::BUTTON_SPIN_UP_HOT ||
           nState == CExtDurationWnd::BUTTON_SPIN_DOWN_HOT;
}

bool IsDialogWindow(HWND hWnd)
{
    // The permanent handle map holds only windows attached to a lasting CWnd object of this
    // thread. A dialog made with plain Win32 calls is not in it and counts as no dialog.
    return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd)) != nullptr;
}

bool IsButtonClass(HWND hWnd)
{
    // A longer class name is cut to 15 characters, which still cannot compare equal to the six
    // letters of "BUTTON", so truncation gives no false match.
    char szClass[16] = {};
    ::GetClassNameA(hWnd, szClass, static_cast<int>(sizeof(szClass)));
    return ::lstrcmpiA(szClass, "BUTTON") == 0;
}

// Runs the text call with the plain-text shortcut switched on.
class CDurationNativeText
{
public:
    // The flag is global, so the old value is kept and put back by the destructor. Keep the object
    // in a scope that holds just the text call, or other drawing would run with the shortcut on as
    // well.
    CDurationNativeText() : m_bSaved(g_bUseNativeDrawText) { g_bUseNativeDrawText = true; }
    ~CDurationNativeText() { g_bUseNativeDrawText = m_bSaved; }
    CDurationNativeText(const CDurationNativeText&) = delete;
    CDurationNativeText& operator=(const CDurationNativeText&) = delete;

private:
    bool m_bSaved;
};

} // namespace

HCURSOR CExtDurationWnd::GetArrowCursor()
{
    static const HCURSOR s_hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    static ExtStartupMark s_mark(16, "duration window cursor");
    return s_hCursor;
}

// ---------------------------------------------------------------------------
// ITEM_INFO

CExtDurationWnd::ITEM_INFO::ITEM_INFO(int nType, LPCTSTR pszText, bool bLeading)
    : m_nType(nType), m_strText(pszText != nullptr ? pszText : ""), m_nValue(0), m_rcItem(0, 0, 0, 0),
      m_nFlags(static_cast<BYTE>(VISIBLE | (bLeading ? LEADING : 0)))
{}

void CExtDurationWnd::ITEM_INFO::SetVisible(bool bVisible)
{
    if (bVisible)
        m_nFlags |= VISIBLE;
    else
        m_nFlags &= static_cast<BYTE>(~VISIBLE);
}

// ---------------------------------------------------------------------------
// Construction

CExtDurationWnd::CExtDurationWnd()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr), m_dwNotificationCookie(0), m_hWndNotificationTarget(nullptr),
      m_bAutoDelete(false), m_hFont(nullptr), m_nState(STATE_INITIAL), m_nOptions(0), m_dwDurationStyle(0),
      m_rcDropDown(0, 0, 0, 0), m_rcSpinUp(0, 0, 0, 0), m_rcSpinDown(0, 0, 0, 0), m_rcButtonStrip(0, 0, 0, 0),
      m_nButtonState(BUTTON_NONE), m_nAutoRepeat(0), m_pSelectedItem(nullptr), m_pTypingItem(nullptr), m_value(0.0),
      m_nUpperLimit(DEFAULT_UPPER_LIMIT), m_clrBackground(kDurationNoColor), m_clrText(kDurationNoColor),
      m_nShownStatus(0), m_nAlignment(0)
{}

CExtDurationWnd::~CExtDurationWnd()
{
    LeavePaintManagerList();
    if (CExtAnimationSite* pSite = GetAnimationSite())
        pSite->UnregisterClient(this);
    // The array owns the items. Labels sit in it next to their fields, and m_arrAttachedLabels
    // merely points at them, so deleting through this one array reaches each object once.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        delete m_arrItems[i];
    m_arrItems.RemoveAll();
}

BOOL CExtDurationWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle, CCreateContext* pContext)
{
    if (!RegisterDurationClass())
        return FALSE;
    // This has to be set before the base call: MFC calls PreSubclassWindow while the window is
    // being created, and the flag makes that override leave the set-up to this method. If creation
    // fails the flag is cleared again, so a later attempt or a subclassing starts fresh.
    m_nState |= STATE_CREATED;
    if (!CWnd::Create(kDurationClassName, "", dwStyle, rect, pParentWnd, nID, pContext))
    {
        m_nState &= static_cast<BYTE>(~STATE_CREATED);
        return FALSE;
    }
    if (!InitItems())
        AfxThrowMemoryException();
    m_nState |= STATE_INITIALIZED;
    // The update inside InitItems returns at once because STATE_INITIALIZED is not yet set there.
    // This call, made after the flag, does the first real layout.
    UpdateDurationWnd(true, false);
    return TRUE;
}

void CExtDurationWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A window that did not come through Create, such as a dialog control being subclassed, has no
    // STATE_CREATED flag and gets its items built here instead.
    if ((m_nState & STATE_CREATED) != 0)
        return;
    if (!InitItems())
        AfxThrowMemoryException();
    m_nState |= STATE_INITIALIZED;
    UpdateDurationWnd(true, false);
}

BOOL CExtDurationWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The editor paints its own frame.
    cs.style &= ~WS_BORDER;
    return CWnd::PreCreateWindow(cs);
}

void CExtDurationWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // With m_bAutoDelete set the object must have been allocated with new, and no member may be
    // touched after this statement.
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------------------
// Value

int64_t CExtDurationWnd::GetDurationSeconds() const
{
    // Spans are stored as fractional days, so whole seconds seldom come back exact. Half a second
    // is added away from zero before the cast cuts the fraction: a stored second that reads back
    // as 0.99999 becomes 1.49999 and yields 1, where plain truncation would yield 0. The status of
    // the span is not looked at.
    const double dbl = m_value.m_span;
    const double dblRounded = dbl < 0 ? dbl - kHalfSecondDays : dbl + kHalfSecondDays;
    return static_cast<int64_t>(dblRounded * 86400.0);
}

void CExtDurationWnd::SetDurationSeconds(int64_t nSeconds)
{
    COleDateTimeSpan span;
    span.m_span = static_cast<double>(nSeconds) / 86400.0;
    // A span beyond the day limit is still handed on, carrying the invalid status, so the target
    // sees that status in the notification.
    span.m_status = (span.m_span > kDurationMaxDays || span.m_span < -kDurationMaxDays) ? COleDateTimeSpan::invalid
                                                                                        : COleDateTimeSpan::valid;
    SetDurationValue(span);
}

void CExtDurationWnd::SetDurationValue(const COleDateTimeSpan& span)
{
    // Negative spans are dropped without a notification. StepSelectedItem relies on this when it
    // steps down from zero with carry on.
    if (span.m_span < 0.0)
        return;
    // A copy is needed because m_value is overwritten before the second notification, which still
    // reports the old span.
    const COleDateTimeSpan spanOld = m_value;
    // The target is asked before anything is stored, so a refusal leaves both the value and the
    // shown numbers as they were. Setting an equal value is not filtered out and sends both
    // notifications too. m_nUpperLimit is not checked here but by the editing methods that call
    // in.
    if (!OnDurationChanging(spanOld, span))
        return;
    m_value.m_span = span.m_span;
    m_value.m_status = span.m_status;
    OnDurationChanged(spanOld, m_value);
    UpdateDurationWnd(true, true);
}

// Builds the record for both notification phases and sends it synchronously. The record lives on
// this stack frame, so a receiver has to copy what it wants to keep.
bool CExtDurationWnd::SendChangingNotification(HWND hWndTarget, UINT nMessage, DWORD dwCookie, bool bChanged,
                                               double dblOld, int nOldStatus, double dblNew, int nNewStatus)
{
    // Without a live target nobody can object, so the change counts as accepted.
    if (hWndTarget == nullptr || !::IsWindow(hWndTarget))
        return true;
    CHANGING_NOTIFICATION record = {};
    record.m_bChanged = bChanged ? 1 : 0;
    record.m_dwCookie = dwCookie;
    record.m_dblOld = dblOld;
    record.m_nOldStatus = nOldStatus;
    record.m_dblNew = dblNew;
    record.m_nNewStatus = nNewStatus;
    const LRESULT lResult =
        ::SendMessageA(hWndTarget, nMessage, reinterpret_cast<WPARAM>(&record), static_cast<LPARAM>(dwCookie));
    // A negative result is the veto. A window that does not know the message returns 0 from its
    // default procedure and therefore agrees.
    return lResult >= 0;
}

bool CExtDurationWnd::OnDurationChanging(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew)
{
    return SendChangingNotification(GetNotificationTarget(), g_nMsgChangingNotification, m_dwNotificationCookie, false,
                                    spanOld.m_span, spanOld.m_status, spanNew.m_span, spanNew.m_status);
}

bool CExtDurationWnd::OnDurationChanged(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew)
{
    // The value is already stored at this point, and SetDurationValue ignores the result, so a
    // negative answer in this phase undoes nothing.
    return SendChangingNotification(GetNotificationTarget(), g_nMsgChangingNotification, m_dwNotificationCookie, true,
                                    spanOld.m_span, spanOld.m_status, spanNew.m_span, spanNew.m_status);
}

HWND CExtDurationWnd::GetNotificationTarget() const
{
    // A target that has been destroyed falls back to the parent window, as if none had been set.
    if (m_hWndNotificationTarget != nullptr && ::IsWindow(m_hWndNotificationTarget))
        return m_hWndNotificationTarget;
    return m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
}

// ---------------------------------------------------------------------------
// Options

void CExtDurationWnd::SetReadOnly(bool bReadOnly)
{
    if (bReadOnly)
        m_nOptions |= OPTION_READ_ONLY;
    else
        m_nOptions &= static_cast<BYTE>(~OPTION_READ_ONLY);
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

void CExtDurationWnd::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

void CExtDurationWnd::SetLayoutValue(int nAlignment)
{
    // RecalcLayout reads 1 as packed against the right side, 2 as centred and other values as
    // packed against the left side.
    m_nAlignment = nAlignment;
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetCarryOnStep(bool bCarry)
{
    if (bCarry)
        m_nState |= STATE_CARRY_ON_STEP;
    else
        m_nState &= static_cast<BYTE>(~STATE_CARRY_ON_STEP);
}

bool CExtDurationWnd::IsSpinButtonVisible() const
{
    return (m_nState & STATE_SPIN_BUTTONS) != 0;
}

bool CExtDurationWnd::IsDropDownButtonVisible() const
{
    // With false here RecalcLayout leaves m_rcDropDown empty. No point lies in an empty rectangle,
    // so HitTest does not report the drop-down button.
    return false;
}

DWORD CExtDurationWnd::GetDurationStyle() const
{
    return m_dwDurationStyle;
}

DWORD CExtDurationWnd::ModifyDurationStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate)
{
    const DWORD dwOld = m_dwDurationStyle;
    if (dwAdd == 0 && dwRemove == 0)
        return dwOld;
    // The removed bits are cleared first and the added ones set last, so a bit named in both ends
    // up set. For example an old style of 6 with dwAdd 1 and dwRemove 3 gives (6 & ~3) | 1 = 5.
    // The return value is the style before the change.
    m_dwDurationStyle = dwAdd | (m_dwDurationStyle & ~dwRemove);
    if (bUpdate && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        UpdateDurationWnd(true, true);
    return dwOld;
}

void CExtDurationWnd::SetValueStatus(int nStatus)
{
    // This status is separate from the one inside m_value. A value other than 0 makes RecalcLayout
    // leave the item rectangles empty, so no field is drawn or can be clicked, and it blocks the
    // navigation and stepping keys.
    m_nShownStatus = nStatus;
    UpdateDurationWnd(true, true);
}

int CExtDurationWnd::GetValueStatus() const
{
    return m_nShownStatus;
}

// ---------------------------------------------------------------------------
// Items

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddFieldItem(int nType, LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    // Appends the field between its optional labels. The order in m_arrItems is the order on
    // screen from left to right, and it is also the order in which the selection moves. A null
    // label text adds no label.
    auto* pField = new ITEM_INFO(nType, nullptr, true);
    if (pszLeading != nullptr)
    {
        auto* pLabel = new ITEM_INFO(label, pszLeading, true);
        m_arrItems.Add(pLabel);
        // The link back to the field is what lets UpdateLabelVisibility hide a label with its
        // field and SelectItem turn a click on a label into a selection of the field.
        pField->m_arrAttachedLabels.Add(pLabel);
    }
    m_arrItems.Add(pField);
    if (pszTrailing != nullptr)
    {
        auto* pLabel = new ITEM_INFO(label, pszTrailing, false);
        m_arrItems.Add(pLabel);
        pField->m_arrAttachedLabels.Add(pLabel);
    }
    return pField;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddYearItem(LPCTSTR, LPCTSTR)
{
    // Years have no fixed length in seconds, so a span offers no such field. Like the month and
    // designator variants, this adds nothing and returns null, which callers must expect.
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddMonthItem(LPCTSTR, LPCTSTR)
{
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddMonthShortNameItem(LPCTSTR, LPCTSTR)
{
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddMonthNameItem(LPCTSTR, LPCTSTR)
{
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddDayItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(day, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddHourItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(hour, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddMinuteItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(minute, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddSecondItem(LPCTSTR pszLeading, LPCTSTR pszTrailing)
{
    return AddFieldItem(second, pszLeading, pszTrailing);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddDesignatorItem(LPCTSTR, LPCTSTR)
{
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::GetItemAt(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrItems.GetSize())
        AfxThrowInvalidArgException();
    return m_arrItems[nIndex];
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::ShowItemOfType(int nType, bool bShow, bool bRedraw)
{
    ITEM_INFO* pItem = FindItemOfType(nType);
    if (pItem == nullptr)
        return nullptr;
    if (pItem->IsVisible() == bShow)
        return pItem;
    pItem->SetVisible(bShow);
    // The recalculation also redistributes the value: when the day field is hidden, the hour field
    // takes over its days.
    UpdateDurationWnd(true, bRedraw);
    return nullptr;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::FindItemOfType(int nType) const
{
    // Labels share one type, so the type cannot identify a particular one.
    if (nType == label)
        return nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i]->m_nType == nType)
            return m_arrItems[i];
    return nullptr;
}

bool CExtDurationWnd::IsItemTypeVisible(int nType) const
{
    const ITEM_INFO* pItem = FindItemOfType(nType);
    return pItem == nullptr || pItem->IsVisible();
}

// Hidden items and labels are skipped, so the answer changes whenever a field is shown or hidden.
// The edge tests decide which separators would dangle at the ends of the row.
bool CExtDurationWnd::IsFirstEditableItem(const ITEM_INFO* pItem) const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i]->IsVisible() && !m_arrItems[i]->IsLabel())
            return m_arrItems[i] == pItem;
    return false;
}

bool CExtDurationWnd::IsLastEditableItem(const ITEM_INFO* pItem) const
{
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i)
        if (m_arrItems[i]->IsVisible() && !m_arrItems[i]->IsLabel())
            return m_arrItems[i] == pItem;
    return false;
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::ItemFromPoint(CPoint ptClient) const
{
    // Labels can be returned as well; SelectItem maps them to their field.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i]->IsVisible() && m_arrItems[i]->m_rcItem.PtInRect(ptClient))
            return m_arrItems[i];
    return nullptr;
}

INT_PTR CExtDurationWnd::IndexOfItem(const ITEM_INFO* pItem) const
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i] == pItem)
            return i;
    return -1;
}

void CExtDurationWnd::SelectFirstItem()
{
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        if (m_arrItems[i]->IsVisible() && !m_arrItems[i]->IsLabel())
        {
            SelectItem(m_arrItems[i]);
            return;
        }
}

void CExtDurationWnd::SelectLastItem()
{
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i)
        if (m_arrItems[i]->IsVisible() && !m_arrItems[i]->IsLabel())
        {
            SelectItem(m_arrItems[i]);
            return;
        }
}

void CExtDurationWnd::SelectNextItem(ITEM_INFO* pItem)
{
    const INT_PTR nCount = m_arrItems.GetSize();
    if (nCount == 0)
        return;
    // An unknown or null item gives -1, so the search below begins at index 0.
    const INT_PTR nStart = IndexOfItem(pItem);
    for (INT_PTR n = 1; n <= nCount; ++n)
    {
        // The default row has 7 items with the day at 0 and the seconds at 6. From the seconds, n
        // = 1 gives (6 + 1 + 7) % 7 = 0, so the selection wraps to the day. The loop runs nCount
        // times and thus comes back to the start item, which means a lone field is selected again.
        ITEM_INFO* pNext = m_arrItems[(nStart + n + nCount) % nCount];
        if (pNext->IsVisible() && !pNext->IsLabel())
        {
            SelectItem(pNext);
            return;
        }
    }
}

void CExtDurationWnd::SelectPrevItem(ITEM_INFO* pItem)
{
    const INT_PTR nCount = m_arrItems.GetSize();
    if (nCount == 0)
        return;
    INT_PTR nStart = IndexOfItem(pItem);
    if (nStart < 0)
        nStart = nCount;
    for (INT_PTR n = 1; n <= nCount; ++n)
    {
        // The remainder of a negative number is negative in C++, so nCount is added and the
        // remainder taken again: from index 0 of 7, -1 % 7 = -1, and (-1 + 7) % 7 = 6.
        ITEM_INFO* pPrev = m_arrItems[((nStart - n) % nCount + nCount) % nCount];
        if (pPrev->IsVisible() && !pPrev->IsLabel())
        {
            SelectItem(pPrev);
            return;
        }
    }
}

void CExtDurationWnd::SelectItem(ITEM_INFO* pItem)
{
    // Moving away from a field that is being typed into ends that edit before the selection
    // changes.
    if (m_pTypingItem != nullptr && m_pTypingItem != pItem)
        OnItemEditFinished();
    // A label cannot hold the selection, so the field it is attached to is looked up. If that
    // field is hidden, or the label belongs to none, the selection stays as it was.
    if (pItem != nullptr && pItem->IsLabel())
    {
        ITEM_INFO* pField = nullptr;
        for (INT_PTR i = 0; i < m_arrItems.GetSize() && pField == nullptr; ++i)
        {
            ITEM_INFO* pCandidate = m_arrItems[i];
            for (INT_PTR j = 0; j < pCandidate->m_arrAttachedLabels.GetSize(); ++j)
                if (pCandidate->m_arrAttachedLabels[j] == pItem)
                {
                    pField = pCandidate;
                    break;
                }
        }
        if (pField != nullptr && pField->IsVisible())
            m_pSelectedItem = pField;
    }
    else
        m_pSelectedItem = pItem;
    // This is cleared even when the same field is selected again, so the next digit starts a new
    // number instead of extending the old one.
    m_pTypingItem = nullptr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
    OnSelectionChanged();
}

void CExtDurationWnd::OnSelectionChanged() {}

// OnDigitTyped passes each accepted digit straight to ApplyDurationFieldValue, so no typed text is
// waiting to be stored when an edit ends.
void CExtDurationWnd::OnItemEditFinished() {}

bool CExtDurationWnd::InitItems()
{
    // Keeps a window that is attached again from getting a second set of items.
    if ((m_nState & STATE_INITIALIZED) != 0)
        return true;
    BuildDefaultItems();
    UpdateDurationWnd(true, false);
    ResetAnimationState();
    return true;
}

void CExtDurationWnd::BuildDefaultItems()
{
    CString strDays;
    if (!g_ResourceManager->LoadString(strDays, kDaysStringId))
        strDays = kDefaultDaysText;
    const CString strSeparator = GetTimeSeparator();
    // The separators are trailing labels, so 1 day, 2 hours, 3 minutes and 4 seconds read as "1
    // Days 02:03:04" where the time separator is a colon.
    AddDayItem(nullptr, strDays);
    AddHourItem(nullptr, strSeparator);
    AddMinuteItem(nullptr, strSeparator);
    AddSecondItem(nullptr, nullptr);
}

// Spreads the total over the visible fields from the largest unit down. A hidden field leaves its
// amount in the local counter and the next smaller visible field absorbs it. For 93784 seconds the
// fields are 1, 2, 3 and 4; without the day field the hours show 2 + 24 = 26, and without day and
// hour the minutes show 3 + 120 + 1440 = 1563. An amount smaller than the last visible unit is not
// shown but stays in m_value.
void CExtDurationWnd::SyncItemsFromValue()
{
    // Hidden fields must end at 0, because the editing methods subtract m_nValue from the total as
    // the field's own share.
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
        m_arrItems[i]->m_nValue = 0;
    int64_t nTotal = GetDurationSeconds();
    if (nTotal < 0)
        nTotal = 0;
    int64_t nDays = nTotal / 86400;
    int64_t nHours = (nTotal / 3600) % 24;
    int64_t nMinutes = (nTotal / 60) % 60;
    const int64_t nSeconds = nTotal % 60;
    // Items hold an int, so a count beyond INT_MAX is capped instead of being cut to its low bits.
    auto shown = [](int64_t n) { return static_cast<int>(n > INT_MAX ? INT_MAX : n); };
    if (ITEM_INFO* pDays = FindItemOfType(day); pDays != nullptr && pDays->IsVisible())
    {
        pDays->m_nValue = shown(nDays);
        // A counter is zeroed once a visible field has shown it, otherwise the next field would
        // count the same time twice.
        nDays = 0;
    }
    if (ITEM_INFO* pHours = FindItemOfType(hour); pHours != nullptr && pHours->IsVisible())
    {
        pHours->m_nValue = shown(nHours + 24 * nDays);
        nDays = nHours = 0;
    }
    if (ITEM_INFO* pMinutes = FindItemOfType(minute); pMinutes != nullptr && pMinutes->IsVisible())
    {
        pMinutes->m_nValue = shown(nMinutes + 60 * nHours + 1440 * nDays);
        nDays = nHours = nMinutes = 0;
    }
    if (ITEM_INFO* pSeconds = FindItemOfType(second); pSeconds != nullptr && pSeconds->IsVisible())
        pSeconds->m_nValue = shown(nSeconds + 60 * (nMinutes + 60 * nHours + 1440 * nDays));
}

// Derives the visibility of a label from its field. Separators are meant to stand between two
// visible fields, so one at the outer end of the row is hidden, while a word such as the day text
// stays. With the seconds hidden the minutes come last and their trailing separator goes too,
// giving "1 Days 02:03". RecalcLayout runs this for the whole row, so a visibility set directly on
// an attached label does not last.
void CExtDurationWnd::UpdateLabelVisibility(ITEM_INFO* pItem)
{
    if (pItem == nullptr || !pItem->IsLabel())
        return;
    ITEM_INFO* pField = nullptr;
    for (INT_PTR i = 0; i < m_arrItems.GetSize() && pField == nullptr; ++i)
        for (INT_PTR j = 0; j < m_arrItems[i]->m_arrAttachedLabels.GetSize(); ++j)
            if (m_arrItems[i]->m_arrAttachedLabels[j] == pItem)
            {
                pField = m_arrItems[i];
                break;
            }
    if (pField == nullptr)
        return;
    if (!pField->IsVisible())
    {
        pItem->SetVisible(false);
        return;
    }
    const bool bSeparator = pItem->m_strText == GetTimeSeparator() || pItem->m_strText == GetDateSeparator();
    if (IsFirstEditableItem(pField) && pItem->IsLeading() && bSeparator)
    {
        pItem->SetVisible(false);
        return;
    }
    // Once the field is not the last one, its labels all have a neighbour to the right and can be
    // shown.
    if (!IsLastEditableItem(pField))
    {
        pItem->SetVisible(true);
        return;
    }
    // The last field keeps its leading label, since that one stands between it and the field
    // before, and loses a trailing one only if it is a separator.
    pItem->SetVisible(pItem->IsLeading() || !bSeparator);
}

// ---------------------------------------------------------------------------
// Layout

void CExtDurationWnd::UpdateDurationWnd(bool bRecalc, bool bRepaintNow)
{
    // Setters may run before the window or the items exist. They just store their value then, and
    // the first update after initialization picks it up.
    if ((m_nState & STATE_INITIALIZED) == 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (bRecalc)
    {
        SyncItemsFromValue();
        RecalcLayout();
    }
    // A hidden window still gets its layout above and skips just the repaint, so its rectangles
    // are current when it is shown.
    if (::IsWindowVisible(m_hWnd))
    {
        UINT nFlags = RDW_INVALIDATE | RDW_ERASE;
        if (bRepaintNow)
            nFlags |= RDW_UPDATENOW | RDW_ERASENOW;
        RedrawWindow(nullptr, nullptr, nFlags);
    }
}

CSize CExtDurationWnd::GetFrameSize() const
{
    return CSize(2, 2);
}

int CExtDurationWnd::GetSpinButtonWidth() const
{
    // The const is cast away because the paint manager calls take a non-const window.
    auto* pThis = const_cast<CExtDurationWnd*>(this);
    return pThis->GetPaintManager()->GetSpinButtonWidth(static_cast<CWnd*>(pThis));
}

int CExtDurationWnd::GetDropDownButtonWidth() const
{
    auto* pThis = const_cast<CExtDurationWnd*>(this);
    return pThis->GetPaintManager()->GetDropDownButtonWidth(static_cast<CWnd*>(pThis));
}

CRect CExtDurationWnd::GetItemMargins(const ITEM_INFO* pItem) const
{
    if (pItem != nullptr && pItem->IsLabel())
        return CRect(0, 1, 0, 1);
    return CRect(1, 1, 1, 1);
}

// Places the buttons from the right edge inwards, then measures the items from last to first in
// the space left of them, and finally shifts the whole row for the alignment. Running from the
// right means the button widths are already taken off when the first text is placed.
void CExtDurationWnd::RecalcLayout()
{
    // The in-layout flag stops a nested call from clearing rectangles that the outer one is still
    // filling in.
    if ((m_nState & STATE_IN_LAYOUT) != 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    m_nState |= STATE_IN_LAYOUT;
    // Everything starts out empty. Whatever is not placed below, such as a hidden item or an
    // absent button, stays empty and is thereby skipped by painting and hit testing.
    m_rcDropDown.SetRectEmpty();
    m_rcSpinUp.SetRectEmpty();
    m_rcSpinDown.SetRectEmpty();
    m_rcButtonStrip.SetRectEmpty();
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        m_arrItems[i]->m_rcItem.SetRectEmpty();
        // This has to come before the measuring, which takes up room just for visible items.
        UpdateLabelVisibility(m_arrItems[i]);
    }
    CRect rcInner;
    GetClientRect(&rcInner);
    const CSize sizeFrame = GetFrameSize();
    if (sizeFrame.cx > 0 || sizeFrame.cy > 0)
        rcInner.DeflateRect(sizeFrame.cx, sizeFrame.cy);
    m_rcButtonStrip = rcInner;
    CRect rcMargins(0, 0, 0, 0);
    GetPaintManager()->GetDurationButtonMargins(rcMargins, static_cast<CWnd*>(this));
    int x = rcInner.right;
    bool bAnyButton = false;
    if (IsDropDownButtonVisible())
    {
        x -= rcMargins.right;
        m_rcDropDown.SetRect(x - GetDropDownButtonWidth(), rcInner.top + rcMargins.top, x,
                             rcInner.bottom - rcMargins.bottom);
        x = m_rcDropDown.left - rcMargins.left;
        bAnyButton = true;
    }
    if (IsSpinButtonVisible())
    {
        x -= rcMargins.right;
        const int nLeft = x - GetSpinButtonWidth();
        const int h = rcInner.Height();
        // The two halves overlap slightly in the middle so that no gap shows. With an inner height
        // of 18 and no margins, h / 2 is 9: the upper button covers rows 0 to 9 and the lower one
        // rows 8 to 17. HitTest asks for the upper one first, so the shared rows belong to it.
        m_rcSpinUp.SetRect(nLeft, rcInner.top + rcMargins.top, x, rcInner.bottom - rcMargins.bottom - h / 2 + 1);
        m_rcSpinDown.SetRect(nLeft, rcInner.top + rcMargins.top + h / 2 - 1, x, rcInner.bottom - rcMargins.bottom);
        x = nLeft - rcMargins.left;
        bAnyButton = true;
    }
    // The strip began as the whole inner area and now shrinks to the button part. With no button,
    // left equals right and the strip is empty.
    m_rcButtonStrip.left = x;
    x -= bAnyButton ? 1 : 2;
    // With another status the item rectangles remain empty, which keeps the field texts from being
    // painted.
    if (GetValueStatus() == 0)
    {
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(CFont::FromHandle(GetEditorFont()));
        int nMinLeft = x;
        for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i)
        {
            ITEM_INFO* pItem = m_arrItems[i];
            if (!pItem->IsVisible())
                continue;
            const CString strText = GetItemText(pItem);
            CSize size(0, 0);
            if (!strText.IsEmpty())
            {
                CRect rcText(0, 0, 0, 0);
                {
                    CDurationNativeText native;
                    ExtDrawText(dc.GetSafeHdc(), strText, strText.GetLength(), &rcText, DT_SINGLELINE | DT_CALCRECT);
                }
                const CRect rcItemMargins = GetItemMargins(pItem);
                size.cx = rcText.Width() + rcItemMargins.left + rcItemMargins.right;
                size.cy = rcText.Height() + rcItemMargins.top + rcItemMargins.bottom;
            }
            const int nTop = rcInner.top + (rcInner.Height() - size.cy) / 2;
            pItem->m_rcItem.SetRect(x - size.cx, nTop, x, nTop + size.cy);
            x = pItem->m_rcItem.left;
            if (x < nMinLeft)
                nMinLeft = x;
        }
        if (m_nAlignment != 1)
        {
            // The row now touches the button side, and s is its distance from the inner left edge.
            // If the leftmost item starts at 60 and the inner area at 2, s is 58, or 56 after
            // keeping a gap of 2, and left alignment moves the row by 56 so that it starts at 4. A
            // row too wide for the space gives a negative s and moves right, so its beginning
            // stays in view and its end runs under the buttons.
            int s = nMinLeft - rcInner.left;
            if (sizeFrame.cx > 0)
                s -= 2;
            if (m_nAlignment == 2)
                s = s >= 0 ? (s + 1) / 2 : -((-s + 1) / 2);
            for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
                if (m_arrItems[i]->IsVisible())
                    m_arrItems[i]->m_rcItem.OffsetRect(-s, 0);
        }
        // The font must be taken out of the device context again before dc is destroyed.
        dc.SelectObject(pOldFont);
    }
    m_nState &= static_cast<BYTE>(~STATE_IN_LAYOUT);
}

int CExtDurationWnd::HitTest(CPoint ptClient) const
{
    if (m_hWnd == nullptr)
        return HT_NOWHERE;
    CRect rcClient;
    GetClientRect(&rcClient);
    // While the window holds the mouse capture, points outside the client area arrive too.
    // Reporting them as HT_NOWHERE is how OnMouseHover learns that the pointer has left.
    if (rcClient.IsRectEmpty() || !rcClient.PtInRect(ptClient))
        return HT_NOWHERE;
    // The buttons lie inside the strip, so they are tested before it; what is left for
    // HT_BUTTON_STRIP are the margins around them.
    if (m_rcDropDown.PtInRect(ptClient))
        return HT_DROP_DOWN;
    if (m_rcSpinUp.PtInRect(ptClient))
        return HT_SPIN_UP;
    if (m_rcSpinDown.PtInRect(ptClient))
        return HT_SPIN_DOWN;
    if (m_rcButtonStrip.PtInRect(ptClient))
        return HT_BUTTON_STRIP;
    return HT_CLIENT;
}

// Adds up the rectangles of the last layout, so it needs a RecalcLayout with the current font and
// fields, and a shown status of 0, before the result means anything. Items totalling 100 by 15
// pixels without buttons give a width of 100 + 4 + 8 = 112 and a height of 15 + 4 = 19, raised to
// the minimum of 20.
CSize CExtDurationWnd::CalcMinimalSize() const
{
    int nWidth = 0;
    int nHeight = 0;
    for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i)
    {
        const ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible())
            continue;
        nWidth += pItem->m_rcItem.Width();
        if (pItem->m_rcItem.Height() > nHeight)
            nHeight = pItem->m_rcItem.Height();
    }
    if (IsSpinButtonVisible())
        nWidth += GetSpinButtonWidth();
    if (IsDropDownButtonVisible())
        nWidth += GetDropDownButtonWidth();
    const CSize sizeFrame = GetFrameSize();
    nWidth += sizeFrame.cx * 2 + 8;
    nHeight += sizeFrame.cy * 2;
    if (nHeight < 20)
        nHeight = 20;
    return CSize(nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// Texts

CString CExtDurationWnd::ReadLocaleText(LCTYPE nType, int nBufferChars)
{
    CString strText;
    // One character and its terminator are the least that makes sense, and the writes below need a
    // buffer of at least that size.
    if (nBufferChars < 2)
        nBufferChars = 2;
    char* pBuffer = strText.GetBuffer(nBufferChars);
    pBuffer[0] = '\0';
    // A failed lookup yields an empty text rather than whatever the call may have left in the
    // buffer.
    if (g_ResourceManager->GetLocaleInfo(nType, pBuffer, nBufferChars) <= 0)
        pBuffer[0] = '\0';
    // ReleaseBuffer finds the length by searching for the terminator, so one is forced into the
    // last place first.
    pBuffer[nBufferChars - 1] = '\0';
    strText.ReleaseBuffer();
    return strText;
}

CString CExtDurationWnd::GetTimeSeparator() const
{
    return ReadLocaleText(LOCALE_STIME);
}

CString CExtDurationWnd::GetDateSeparator() const
{
    return ReadLocaleText(LOCALE_SDATE);
}

CString CExtDurationWnd::GetHourLeadingZero() const
{
    return ReadLocaleText(LOCALE_ITLZERO);
}

CString CExtDurationWnd::GetDayLeadingZero() const
{
    return ReadLocaleText(LOCALE_IDAYLZERO);
}

CString CExtDurationWnd::GetMonthLeadingZero() const
{
    return ReadLocaleText(LOCALE_IMONLZERO);
}

CString CExtDurationWnd::GetCenturyFormat() const
{
    return ReadLocaleText(LOCALE_ICENTURY);
}

CString CExtDurationWnd::GetAmDesignator() const
{
    return ReadLocaleText(LOCALE_S1159);
}

CString CExtDurationWnd::GetPmDesignator() const
{
    return ReadLocaleText(LOCALE_S2359);
}

CString CExtDurationWnd::GetDesignatorPosition() const
{
    return ReadLocaleText(LOCALE_ITIMEMARKPOSN);
}

CString CExtDurationWnd::GetItemText(const ITEM_INFO* pItem) const
{
    CString strText;
    if (pItem == nullptr)
        return strText;
    switch (pItem->m_nType)
    {
    case label:
        // The text is passed as an argument and not as the format, so a percent sign in a label is
        // printed as it stands.
        strText.Format("%s", static_cast<LPCTSTR>(pItem->m_strText));
        break;
    case day:
        strText.Format("%d", pItem->m_nValue);
        break;
    case hour:
    case minute:
    case second:
        // Two digits are a minimum, not a limit: 5 becomes "05", while a first field that has
        // taken over larger units can show "1563".
        strText.Format("%02d", pItem->m_nValue);
        break;
    default:
        break;
    }
    return strText;
}

// Tries the control's own font, which WM_GETFONT answers from m_hFont, then the parent's font,
// then the stock GUI font. The result stays owned by whoever supplied it, so a caller must not
// delete it.
HFONT CExtDurationWnd::GetEditorFont() const
{
    if (m_hWnd != nullptr)
    {
        if (auto hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); hFont != nullptr)
            return hFont;
        if (const HWND hWndParent = ::GetParent(m_hWnd); hWndParent != nullptr)
            if (auto hFont = reinterpret_cast<HFONT>(::SendMessageA(hWndParent, WM_GETFONT, 0, 0)); hFont != nullptr)
                return hFont;
    }
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

bool CExtDurationWnd::IsFocused() const
{
    if (m_hWnd == nullptr)
        return false;
    const HWND hWndFocus = ::GetFocus();
    // Focus in a child window counts as focus of the editor.
    return hWndFocus != nullptr && (hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus));
}

// ---------------------------------------------------------------------------
// Painting

COLORREF CExtDurationWnd::GetItemBkColor(const ITEM_INFO* pItem) const
{
    // Returns the no-colour mark for items without a selection bar, and PaintEditor then leaves
    // the background as it is. Without focus a bar is shown only with
    // DURATION_STYLE_KEEP_SELECTION, and then in the grey face colour.
    if (pItem == nullptr || pItem != m_pSelectedItem)
        return kDurationNoColor;
    const bool bFocused = IsFocused();
    if (!bFocused && (m_dwDurationStyle & DURATION_STYLE_KEEP_SELECTION) == 0)
        return kDurationNoColor;
    auto* pThis = const_cast<CExtDurationWnd*>(this);
    return pThis->GetPaintManager()->GetColor(bFocused ? COLOR_HIGHLIGHT : COLOR_3DFACE, static_cast<CWnd*>(pThis));
}

COLORREF CExtDurationWnd::GetItemTextColor(const ITEM_INFO* pItem) const
{
    // An explicit text colour wins over the disabled and the selected look.
    if (m_clrText != kDurationNoColor)
        return m_clrText;
    auto* pThis = const_cast<CExtDurationWnd*>(this);
    CExtPaintManager* pPM = pThis->GetPaintManager();
    if (m_hWnd == nullptr || !::IsWindowEnabled(m_hWnd))
        return pPM->GetColor(kColorDisabledText, static_cast<CWnd*>(pThis));
    const bool bSelected = pItem != nullptr && pItem == m_pSelectedItem && IsFocused();
    return pPM->GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, static_cast<CWnd*>(pThis));
}

void CExtDurationWnd::PaintBackground(CDC& dc, const CRect& rcClient)
{
    COLORREF clr = m_clrBackground;
    if (clr == kDurationNoColor)
        clr = GetPaintManager()->GetColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_3DFACE, static_cast<CWnd*>(this));
    dc.FillSolidRect(&rcClient, clr);
}

void CExtDurationWnd::PaintFrame(CDC& dc, const CRect& rcClient)
{
    const CSize sizeFrame = GetFrameSize();
    CRect rcInner = rcClient;
    rcInner.DeflateRect(sizeFrame.cx, sizeFrame.cy);
    const int nSaved = dc.SaveDC();
    // The inner area is clipped out so that the paint manager's frame touches just the border and
    // leaves the background painted before it intact. RestoreDC brings the old clipping back,
    // without which the items could not be drawn.
    dc.ExcludeClipRect(&rcInner);
    CExtPaintManager::ControlFramePaintData data(static_cast<CWnd*>(this), rcClient, false,
                                                 (m_nState & STATE_MOUSE_OVER) != 0, IsWindowEnabled() != FALSE,
                                                 IsFocused(), IsReadOnly());
    GetPaintManager()->PaintControlFrame(dc, data);
    dc.RestoreDC(nSaved);
}

// Draws in layers: background, frame, items, then buttons. The order matters because each layer
// fills its own area, so a later background would cover the texts. It is used for the screen, for
// printing and for the animation pictures.
void CExtDurationWnd::PaintEditor(CDC& dc, const CRect& rcClient)
{
    if (!dc.RectVisible(&rcClient))
        return;
    // A true result means that the animation has already supplied the picture, so nothing may be
    // drawn over it.
    if (PaintAnimationFrame(dc))
        return;
    CFont* pOldFont = dc.SelectObject(CFont::FromHandle(GetEditorFont()));
    const int nOldMode = dc.SetBkMode(TRANSPARENT);
    PaintBackground(dc, rcClient);
    const CSize sizeFrame = GetFrameSize();
    if (sizeFrame.cx > 0 || sizeFrame.cy > 0)
        PaintFrame(dc, rcClient);
    for (INT_PTR i = m_arrItems.GetSize() - 1; i >= 0; --i)
    {
        const ITEM_INFO* pItem = m_arrItems[i];
        // An empty rectangle means that the last layout did not place the item.
        if (!pItem->IsVisible() || pItem->m_rcItem.IsRectEmpty())
            continue;
        const COLORREF clrBack = GetItemBkColor(pItem);
        if (clrBack != kDurationNoColor)
            dc.FillSolidRect(&pItem->m_rcItem, clrBack);
        const COLORREF clrOldText = dc.SetTextColor(GetItemTextColor(pItem));
        const CString strText = GetItemText(pItem);
        CRect rcText = pItem->m_rcItem;
        {
            CDurationNativeText native;
            ExtDrawText(dc.GetSafeHdc(), strText, strText.GetLength(), &rcText, kItemDrawFormat);
        }
        dc.SetTextColor(clrOldText);
    }
    CExtPaintManager* pPM = GetPaintManager();
    const bool bEnabled = IsWindowEnabled() != FALSE && !IsReadOnly();
    if (IsSpinButtonVisible())
    {
        // The spin buttons act on the selected field, so they look disabled while there is none,
        // as well as when the editor is read-only or shows another status.
        const bool bSpinEnabled =
            bEnabled && m_pSelectedItem != nullptr && m_pSelectedItem->IsVisible() && GetValueStatus() == 0;
        pPM->PaintUpDownButton(dc, m_rcSpinUp, true, bSpinEnabled, m_nButtonState == BUTTON_SPIN_UP_PRESSED,
                               m_nButtonState == BUTTON_SPIN_UP_HOT, static_cast<CWnd*>(this));
        pPM->PaintUpDownButton(dc, m_rcSpinDown, false, bSpinEnabled, m_nButtonState == BUTTON_SPIN_DOWN_PRESSED,
                               m_nButtonState == BUTTON_SPIN_DOWN_HOT, static_cast<CWnd*>(this));
    }
    if (IsDropDownButtonVisible())
        pPM->PaintDropDownButton(dc, m_rcDropDown, bEnabled, m_nButtonState == BUTTON_DROP_DOWN_PRESSED,
                                 m_nButtonState == BUTTON_DROP_DOWN_HOT, static_cast<CWnd*>(this));
    dc.SetBkMode(nOldMode);
    dc.SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// Editing

int64_t CExtDurationWnd::UnitSeconds(int nType)
{
    switch (nType)
    {
    case day:
        return 86400;
    case hour:
        return 3600;
    case minute:
        return 60;
    case second:
        return 1;
    default:
        // A result of 0 marks a type without a unit, such as a label, and the editing methods give
        // up on it.
        return 0;
    }
}

// Replaces one field's share of the total and leaves the others alone. With 93784 seconds shown as
// 1 day 02:03:04, setting the hours to 5 gives 93784 - 2 * 3600 + 5 * 3600 = 104584, which is 1
// day 05:03:04. It works because m_nValue is the number last derived from m_value.
void CExtDurationWnd::ApplyDurationFieldValue(const ITEM_INFO* pItem, int64_t nNewValue)
{
    // Whole 64-bit arithmetic: a value that would not fit the limit is
    // dropped, never wrapped into it.
    const int64_t nUnit = UnitSeconds(pItem->m_nType);
    // Dividing the bound by the unit tests the product before it is formed, and halving INT64_MAX
    // leaves room for adding the rest of the total without overflow.
    if (nUnit == 0 || nNewValue < 0 || nNewValue > (INT64_MAX / 2) / nUnit)
        return;
    const int64_t nSeconds = GetDurationSeconds() - static_cast<int64_t>(pItem->m_nValue) * nUnit + nNewValue * nUnit;
    if (nSeconds <= static_cast<int64_t>(m_nUpperLimit))
        SetDurationSeconds(nSeconds);
}

// Stores the value after each digit. The first digit in a field replaces its number and later ones
// are appended: in the hours, 1 gives 1 and then 7 gives 17. Another 5 would make 175, which is
// over 23, so the number starts again at 5. The first visible field also carries the larger units
// and may therefore grow until the upper limit stops it.
void CExtDurationWnd::OnDigitTyped(UINT nDigit)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (IsReadOnly() || pItem == nullptr)
        return;
    int64_t n = nDigit;
    // The number comes from the item and not from a separate buffer, so after a refused digit
    // typing goes on from the value that is really shown.
    if (pItem == m_pTypingItem)
        n = static_cast<int64_t>(static_cast<UINT>(pItem->m_nValue)) * 10 + nDigit;
    switch (pItem->m_nType)
    {
    case day:
        break;
    case hour:
        if (n > 23 && !IsFirstVisibleField(pItem))
            n = nDigit;
        break;
    case minute:
    case second:
        if (n > 59 && !IsFirstVisibleField(pItem))
            n = nDigit;
        break;
    default:
        return;
    }
    // Labels have left through the default case by now, so just a real field is remembered as
    // being typed into.
    m_pTypingItem = pItem;
    ApplyDurationFieldValue(pItem, n);
}

// Moves the selected field by nDelta units. With carry the total simply moves, so 02:03:59 plus
// one second becomes 02:04:00. Without carry the field turns over on its own and the same step
// gives 02:03:00, leaving the minutes alone.
void CExtDurationWnd::StepSelectedItem(int nDelta)
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr)
        return;
    const int64_t nUnit = UnitSeconds(pItem->m_nType);
    if (nUnit == 0)
        return;
    int64_t nSeconds = GetDurationSeconds();
    if (IsCarryOnStep())
        nSeconds += nDelta * nUnit;
    else
    {
        int64_t nNew = static_cast<int64_t>(pItem->m_nValue) + nDelta;
        const bool bFirst = IsFirstVisibleField(pItem);
        switch (pItem->m_nType)
        {
        case day:
            // Days have no upper bound to wrap around, so they stop at 0 instead of turning over.
            if (nNew < 0)
                nNew = 0;
            break;
        case hour:
            // The first visible field may pass its usual maximum, since there is no larger field
            // beside it: 23 goes on to 24 there but turns to 0 elsewhere. Downwards it wraps from
            // 0 to 23 in both cases.
            if (nNew > 23 && !bFirst)
                nNew = 0;
            else if (nNew < 0)
                nNew = 23;
            break;
        default:
            if (nNew > 59 && !bFirst)
                nNew = 0;
            else if (nNew < 0)
                nNew = 59;
            break;
        }
        // The old share of the field is taken out and the new one put in, so the other fields keep
        // their numbers.
        nSeconds = nSeconds - static_cast<int64_t>(pItem->m_nValue) * nUnit + nNew * nUnit;
    }
    // A step beyond the upper limit is dropped and not cut back to the limit.
    if (nSeconds <= static_cast<int64_t>(m_nUpperLimit))
        SetDurationSeconds(nSeconds);
}

// ---------------------------------------------------------------------------
// Clipboard

void CExtDurationWnd::CopySelectedItemText(const CString& strText)
{
    if (!::OpenClipboard(m_hWnd))
        return;
    ::EmptyClipboard();
    // CF_TEXT data must end with a zero byte, so the terminator is copied along.
    const SIZE_T nBytes = static_cast<SIZE_T>(strText.GetLength()) + 1;
    if (HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nBytes); hGlobal != nullptr)
    {
        if (auto* pBytes = static_cast<char*>(::GlobalLock(hGlobal)); pBytes != nullptr)
        {
            ::memcpy(pBytes, static_cast<LPCTSTR>(strText), nBytes);
            ::GlobalUnlock(hGlobal);
            // After a successful call the system owns the memory and it must not be freed here. On
            // failure it still belongs to this method.
            if (::SetClipboardData(CF_TEXT, hGlobal) == nullptr)
                ::GlobalFree(hGlobal);
        }
        else
            ::GlobalFree(hGlobal);
    }
    ::CloseClipboard();
}

// Returns false when the clipboard cannot be opened or gives no text. The handles it delivers
// belong to the clipboard, so they are unlocked but not freed, and the text is copied into strText
// before the clipboard is closed.
bool CExtDurationWnd::ReadClipboardText(CString& strText)
{
    if (!::OpenClipboard(m_hWnd))
        return false;
    bool bRead = false;
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    // Unicode text is preferred on systems flagged as NT and converted to the thread's ANSI code
    // page; without a holder object plain CF_TEXT is used.
    const bool bNT = pHolder != nullptr && pHolder->m_bOsNT;
    if (bNT && ::IsClipboardFormatAvailable(CF_UNICODETEXT))
    {
        if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT); hData != nullptr)
            if (auto* pWide = static_cast<const wchar_t*>(::GlobalLock(hData)); pWide != nullptr)
            {
                // The length of -1 makes the count include the terminator, so a buffer of nBytes
                // holds the whole result and ReleaseBuffer finds its end.
                const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pWide, -1, nullptr, 0, nullptr, nullptr);
                if (nBytes > 0)
                {
                    char* pBuffer = strText.GetBuffer(nBytes);
                    ::WideCharToMultiByte(CP_THREAD_ACP, 0, pWide, -1, pBuffer, nBytes, nullptr, nullptr);
                    strText.ReleaseBuffer();
                    bRead = true;
                }
                ::GlobalUnlock(hData);
            }
    }
    else if (::IsClipboardFormatAvailable(CF_TEXT))
    {
        if (HANDLE hData = ::GetClipboardData(CF_TEXT); hData != nullptr)
            if (auto* pText = static_cast<const char*>(::GlobalLock(hData)); pText != nullptr)
            {
                strText = pText;
                bRead = true;
                ::GlobalUnlock(hData);
            }
    }
    ::CloseClipboard();
    return bRead;
}

void CExtDurationWnd::PasteIntoSelectedItem()
{
    ITEM_INFO* pItem = m_pSelectedItem;
    if (pItem == nullptr)
        return;
    CString strText;
    if (!ReadClipboardText(strText))
        return;
    // The leading decimal number; one too large for 64 bits saturates and is
    // then dropped by the limit. A text without one, or a negative one, is
    // no number for a field; a zero is, as when it is typed.
    LPCTSTR pszText = strText;
    char* pszEnd = nullptr;
    const long long nNumber = std::strtoll(pszText, &pszEnd, 10);
    if (pszEnd == pszText || nNumber < 0)
        return;
    // Pasting is stricter than typing: a number too large for the field is refused and does not
    // start over. "75" is ignored by a minute field that follows the hours, but accepted as 75
    // minutes if the minutes are the first visible field.
    const bool bFirst = IsFirstVisibleField(pItem);
    switch (pItem->m_nType)
    {
    case day:
        break;
    case hour:
        if (nNumber > 23 && !bFirst)
            return;
        break;
    case minute:
    case second:
        if (nNumber > 59 && !bFirst)
            return;
        break;
    default:
        return;
    }
    ApplyDurationFieldValue(pItem, nNumber);
}

// ---------------------------------------------------------------------------
// Keyboard

void CExtDurationWnd::OnEnterKey()
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    ::PostMessageA(hWndParent, WM_CANCELMODE, 0, 0);
    if ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) != 0 || !IsDialogWindow(hWndParent))
        return;
    bool bFound = false;
    int nId = 0;
    for (HWND hChild = ::GetWindow(hWndParent, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (!IsButtonClass(hChild))
            continue;
        auto* pButton = dynamic_cast<CExtButton*>(CWnd::FromHandlePermanent(hChild));
        const bool bDefault = (pButton != nullptr && pButton->IsDefaultButton()) ||
                              (::GetWindowLongA(hChild, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        if (bDefault)
        {
            nId = ::GetDlgCtrlID(hChild);
            // A button with the ID 0 cannot be named in a command, so the fallback below is used
            // for it.
            bFound = nId != 0;
            break;
        }
    }
    if (!bFound)
    {
        // DM_GETDEFID returns the ID in the low word and a flag in the high word. If the dialog
        // has no control with that ID, IDOK is assumed.
        const auto nDefId = static_cast<int>(LOWORD(::SendMessageA(hWndParent, DM_GETDEFID, 0, 0)));
        nId = ::GetDlgItem(hWndParent, nDefId) != nullptr ? nDefId : IDOK;
    }
    const HWND hWndButton = ::GetDlgItem(hWndParent, nId);
    // A disabled or hidden button must not fire from the keyboard either. The command is posted
    // and not sent, because its handler may close the dialog and destroy this window while the key
    // is still being handled.
    if (hWndButton != nullptr && ::IsWindowEnabled(hWndButton) && ::IsWindowVisible(hWndButton))
        ::PostMessageA(hWndParent, WM_COMMAND, static_cast<WPARAM>(nId), 0);
}

void CExtDurationWnd::OnEscapeKey()
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    if (hWndParent == nullptr)
        return;
    ::PostMessageA(hWndParent, WM_CANCELMODE, 0, 0);
    if ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) != 0 || !IsDialogWindow(hWndParent))
        return;
    const HWND hWndCancel = ::GetDlgItem(hWndParent, IDCANCEL);
    // A Cancel button that is disabled or hidden blocks the key. A dialog with no such button
    // still gets IDCANCEL, unlike Enter, which needs an existing button.
    if (hWndCancel != nullptr && (!::IsWindowEnabled(hWndCancel) || !::IsWindowVisible(hWndCancel)))
        return;
    ::PostMessageA(hWndParent, WM_COMMAND, IDCANCEL, 0);
}

// Returns true for a key that is used up, even if the editor's state made it do nothing; false
// passes it to the default handling in WindowProc.
bool CExtDurationWnd::OnEditorKeyDown(UINT nChar)
{
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Blocks moving and stepping when the editor is read-only or shows another status. Copying is
    // not affected by it.
    const bool bGuarded = IsReadOnly() || GetValueStatus() != 0;
    switch (nChar)
    {
    case VK_TAB:
        // WM_GETDLGCODE claims Tab as well, so the focus has to be moved on by hand; a wParam of 1
        // goes to the previous control.
        if (const HWND hWndParent = ::GetParent(m_hWnd); hWndParent != nullptr)
            ::SendMessageA(hWndParent, WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
        return true;
    case VK_RETURN:
        OnEnterKey();
        return true;
    case VK_ESCAPE:
        OnEscapeKey();
        return true;
    case VK_HOME:
        if (!bGuarded)
            SelectFirstItem();
        return true;
    case VK_END:
        if (!bGuarded)
            SelectLastItem();
        return true;
    case VK_LEFT:
        if (!bGuarded)
        {
            if (m_pSelectedItem != nullptr)
                SelectPrevItem(m_pSelectedItem);
            else
                SelectFirstItem();
        }
        return true;
    case VK_RIGHT:
    // Separator keys move on like the right arrow, so a time can be typed as it is written: 2,
    // colon or point, 30.
    case VK_DECIMAL:
    case VK_DIVIDE:
    case VK_OEM_COMMA:
    case VK_OEM_MINUS:
    case VK_OEM_PERIOD:
    case VK_OEM_2:
        if (!bGuarded)
        {
            if (m_pSelectedItem != nullptr)
                SelectNextItem(m_pSelectedItem);
            else
                SelectFirstItem();
        }
        return true;
    case VK_UP:
    case VK_DOWN:
        if (!bGuarded)
            StepSelectedItem(nChar == VK_UP ? 1 : -1);
        return true;
    case 'C':
        // Without Ctrl the letter falls through to the digit test and comes back as unhandled.
        if (!bCtrl)
            break;
        if (m_pSelectedItem != nullptr)
            CopySelectedItemText(GetItemText(m_pSelectedItem));
        return true;
    case 'V':
        if (!bCtrl)
            break;
        if (!IsReadOnly())
            PasteIntoSelectedItem();
        return true;
    case VK_INSERT:
        // Ctrl+Insert and Shift+Insert are the older keys for copy and paste.
        if (bCtrl)
        {
            if (m_pSelectedItem != nullptr)
                CopySelectedItemText(GetItemText(m_pSelectedItem));
            return true;
        }
        if (bShift)
        {
            if (!IsReadOnly())
                PasteIntoSelectedItem();
            return true;
        }
        break;
    case VK_F4:
        if (!IsReadOnly())
            ShowDropDown();
        return true;
    default:
        break;
    }
    // The keypad codes start at 0x60 and the digit row at 0x30, so one comparison tells which base
    // to subtract: 0x67 - 0x60 and 0x37 - 0x30 both give 7.
    if ((nChar >= '0' && nChar <= '9') || (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9))
    {
        if (!IsReadOnly())
            OnDigitTyped(nChar >= VK_NUMPAD0 ? nChar - VK_NUMPAD0 : nChar - '0');
        return true;
    }
    return false;
}

bool CExtDurationWnd::ShowDropDown()
{
    return false;
}

// ---------------------------------------------------------------------------
// Mouse, buttons and animation

const CExtAnimationParameters* CExtDurationWnd::GetAnimationParameters(int nAnimationKind)
{
    return CExtPmAnimationServices::GetAnimationParameters(nAnimationKind, static_cast<CWnd*>(this), this, 0);
}

bool CExtDurationWnd::CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind)
{
    // The picture is the editor's real look, never a frame of a cross-fade.
    CRect rcClient;
    GetClientRect(&rcClient);
    LockAnimation();
    PaintEditor(dc, rcClient);
    UnlockAnimation();
    return CExtAnimationClient::CaptureFrame(dc, rcElement, bStart, nAnimationKind);
}

void CExtDurationWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    // Button widths and margins come from the paint manager, so a change of manager calls for a
    // new layout and not just a repaint.
    UpdateDurationWnd(true, false);
    CExtAnimationSingleton::OnPaintManagerChanged(pPM);
}

void CExtDurationWnd::ResetAnimationState()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    // Old pictures no longer match the window after a change of size, so they are dropped before
    // the element rectangle is set to the current client area.
    StopClientAnimation(this);
    EmptyAnimationState();
    CRect rcClient;
    GetClientRect(&rcClient);
    SetElementRect(rcClient);
}

// Changes the button look with a cross-fade. One picture has to be taken before m_nButtonState
// changes and one after it, since PaintEditor draws the buttons from that member; with the order
// changed both pictures would be the same. If this kind of animation is already running, the state
// changes without new pictures.
void CExtDurationWnd::SetButtonState(int nNewState, int nAnimationKind)
{
    if (nNewState == m_nButtonState)
        return;
    const bool bAnimate = !IsAnimationRunning(nAnimationKind);
    if (bAnimate)
        CaptureHostState(false, nAnimationKind);
    m_nButtonState = nNewState;
    if (bAnimate)
        CaptureHostState(true, nAnimationKind);
    Invalidate();
}

// Steps once right away, then waits DELAY_MS before the repeating starts, so a short click changes
// the value by one. A direction of 1 counts up and 2 counts down, while 0 stops both timers.
void CExtDurationWnd::StartAutoRepeat()
{
    if (m_nAutoRepeat != 0)
    {
        SetTimer(ID_TIMER_DELAY, DELAY_MS, nullptr);
        StepSelectedItem(m_nAutoRepeat == 1 ? 1 : -1);
    }
    else
    {
        KillTimer(ID_TIMER_REPEAT);
        KillTimer(ID_TIMER_DELAY);
    }
}

// Handles both press and release. A press on a spin button starts the repeat, and a release comes
// through with nDirection still 0, which stops it.
void CExtDurationWnd::OnMouseClick(CPoint point, bool bDown)
{
    // Focus is taken first because the WM_SETFOCUS handler selects the first field if none is
    // selected, which gives a spin button something to step.
    if ((GetStyle() & WS_TABSTOP) != 0 && !IsFocused())
        SetFocus();
    if (IsReadOnly())
        return;
    if (ITEM_INFO* pItem = ItemFromPoint(point); pItem != nullptr)
        SelectItem(pItem);
    int nState = BUTTON_NONE;
    int nDirection = 0;
    switch (HitTest(point))
    {
    case HT_DROP_DOWN:
        if (bDown)
            nState = BUTTON_DROP_DOWN_PRESSED;
        else if (m_nButtonState == BUTTON_DROP_DOWN_PRESSED)
        {
            // The capture goes back before the drop-down opens, so that mouse input is no longer
            // tied to this window.
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
            SetButtonState(BUTTON_NONE, kDurationAnimRelease);
            ShowDropDown();
            return;
        }
        break;
    case HT_SPIN_UP:
        if (bDown)
        {
            nState = BUTTON_SPIN_UP_PRESSED;
            nDirection = 1;
        }
        break;
    case HT_SPIN_DOWN:
        if (bDown)
        {
            nState = BUTTON_SPIN_DOWN_PRESSED;
            nDirection = 2;
        }
        break;
    default:
        break;
    }
    if (IsPressedButtonState(nState))
    {
        // The capture ensures that the release arrives even if the pointer has left the window;
        // otherwise the repeat would go on.
        if (::GetCapture() != m_hWnd)
            SetCapture();
    }
    else if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetButtonState(nState, IsPressedButtonState(nState) ? kDurationAnimPress : kDurationAnimRelease);
    m_nAutoRepeat = nDirection;
    StartAutoRepeat();
    if (!bDown)
        OnMouseHover(point, true);
}

// Works out the hover look for the point and keeps the capture in step with it. Moves are ignored
// while the active window does not belong to this window's family, unless a menu has just closed
// or a button was released.
void CExtDurationWnd::OnMouseHover(CPoint point, bool bFromMenuClosed)
{
    if (!bFromMenuClosed && !CExtPopupMenuWnd::IsWindowInFamily(m_hWnd, ::GetActiveWindow(), true, true, true))
        return;
    int nHot = BUTTON_NONE;
    switch (HitTest(point))
    {
    case HT_CLIENT:
        nHot = BUTTON_CLIENT_HOVER;
        break;
    case HT_BUTTON_STRIP:
        // In the margins between buttons the present look is kept, so that a button does not
        // flicker as the pointer passes from one to the next.
        nHot = m_nButtonState;
        break;
    case HT_DROP_DOWN:
        nHot = BUTTON_DROP_DOWN_HOT;
        break;
    case HT_SPIN_UP:
        nHot = BUTTON_SPIN_UP_HOT;
        break;
    case HT_SPIN_DOWN:
        nHot = BUTTON_SPIN_DOWN_HOT;
        break;
    default:
        break;
    }
    const BYTE nOldState = m_nState;
    if (nHot != BUTTON_NONE)
        m_nState |= STATE_MOUSE_OVER;
    else
        m_nState &= static_cast<BYTE>(~STATE_MOUSE_OVER);
    // A pressed button keeps its look until it is released or tracking is cancelled. The
    // mouse-over flag above is still updated, since it affects the frame.
    if (IsPressedButtonState(m_nButtonState))
        return;
    if (nHot != m_nButtonState)
    {
        const bool bOldNone = m_nButtonState == BUTTON_NONE || m_nButtonState == BUTTON_CLIENT_HOVER;
        const bool bNewNone = nHot == BUTTON_NONE || nHot == BUTTON_CLIENT_HOVER;
        // Fades run when a button becomes hot, cools down or hands over to another. Going between
        // no state and the plain client area changes no button and needs just a repaint.
        const bool bAnimate = (bOldNone && IsHotButtonState(nHot)) || (IsHotButtonState(m_nButtonState) && bNewNone) ||
                              (IsHotButtonState(m_nButtonState) && IsHotButtonState(nHot));
        if (bAnimate)
            SetButtonState(nHot, IsHotButtonState(nHot) ? kDurationAnimHoverIn : kDurationAnimHoverOut);
        else
        {
            m_nButtonState = nHot;
            Invalidate();
        }
    }
    else if (nOldState != m_nState)
        Invalidate();
    // Holding the capture shows when the mouse leaves.
    if (nHot != BUTTON_NONE)
    {
        if (::GetCapture() != m_hWnd)
            SetCapture();
    }
    else if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CExtDurationWnd::CancelTracking()
{
    // ReleaseCapture below sends WM_CAPTURECHANGED before it returns, and that handler leads back
    // here. The flag ends the second call at once.
    if ((m_nState & STATE_CANCEL_TRACKING) != 0)
        return;
    m_nState |= STATE_CANCEL_TRACKING;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        KillTimer(ID_TIMER_REPEAT);
        KillTimer(ID_TIMER_DELAY);
    }
    // A timer message may already be on its way when the timers are killed; with 0 here the
    // WM_TIMER handler does not step for it.
    m_nAutoRepeat = 0;
    if (m_nButtonState != BUTTON_NONE && m_hWnd != nullptr)
        SetButtonState(BUTTON_NONE,
                       IsPressedButtonState(m_nButtonState) ? kDurationAnimRelease : kDurationAnimHoverOut);
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nState &= static_cast<BYTE>(~STATE_CANCEL_TRACKING);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CExtDurationWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ExtIsRegisteredMessage(message, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed))
    {
        // The pointer may have moved while the menu was taking the input, so the hover look is
        // worked out from the real cursor position.
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        OnMouseHover(pt, true);
        return 0;
    }
    // The casts to short keep the sign. With the mouse captured, a point 5 pixels left of the
    // window has 0xFFFB in its low word, which must become -5 and not 65531.
    const CPoint ptMessage(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnMouseClick(ptMessage, true);
        return 0;
    case WM_LBUTTONUP:
        OnMouseClick(ptMessage, false);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseHover(ptMessage, false);
        return 0;
    case WM_KEYDOWN:
        if (OnEditorKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // A selection kept from an earlier focus is left alone, so returning to the editor
        // continues in the same field.
        if (m_pSelectedItem == nullptr)
            SelectFirstItem();
        Invalidate();
        return lResult;
    }
    case WM_KILLFOCUS:
    {
        if (m_pTypingItem != nullptr)
            OnItemEditFinished();
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        Invalidate();
        return lResult;
    }
    case WM_SIZE:
    {
        ResetAnimationState();
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        UpdateDurationWnd(true, true);
        return lResult;
    }
    case WM_ERASEBKGND:
        // Claims the erase as done, because WM_PAINT fills the whole client area from an
        // off-screen picture and a separate erase would flicker.
        return 1;
    case WM_PAINT:
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        {
            CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
            PaintEditor(dc, rcClient);
        }
        GetPaintManager()->OnPaintSessionComplete(this, 0);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT:
        // For these messages wParam is the device context to draw into, and the off-screen step is
        // left out.
        if (wParam != 0)
        {
            CRect rcClient;
            GetClientRect(&rcClient);
            PaintEditor(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        }
        return 1;
    case WM_MOUSEWHEEL:
    {
        if (IsReadOnly())
            return 0;
        // The sign alone matters: a message with a delta of 120 or 240 makes one step.
        const auto nDelta = static_cast<short>(HIWORD(wParam));
        if (nDelta > 0)
            StepSelectedItem(1);
        else if (nDelta < 0)
            StepSelectedItem(-1);
        return 1;
    }
    case WM_ENABLE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        Invalidate();
        return lResult;
    }
    case WM_TIMER:
        if (wParam == ID_TIMER_DELAY)
        {
            // The delay timer is used once and then replaced by the faster repeat timer.
            KillTimer(ID_TIMER_DELAY);
            SetTimer(ID_TIMER_REPEAT, REPEAT_MS, nullptr);
            return 0;
        }
        if (wParam == ID_TIMER_REPEAT)
        {
            if (m_nAutoRepeat != 0)
                StepSelectedItem(m_nAutoRepeat == 1 ? 1 : -1);
            return 0;
        }
        // Other timer IDs may belong to the animation, so they are offered to it before the
        // default handling.
        if (OnAnimationTimer(wParam))
            return 0;
        break;
    case WM_SETFONT:
        // The handle is stored but not owned. The layout depends on the font and is redone here;
        // lParam says whether to repaint at once.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdateDurationWnd(true, lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_CANCELMODE:
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // WM_ACTIVATEAPP with a wParam of 0 means that the application loses activation, where a
        // held button or a hover look must not remain. On gaining activation nothing is cancelled.
        if (message == WM_CANCELMODE || wParam == 0)
            CancelTracking();
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // Reacts when the capture goes away during a hover or a press. It does nothing if
        // CancelTracking caused the change itself, if there is nothing to cancel, or if this
        // window still holds the capture.
        if ((m_nState & STATE_CANCEL_TRACKING) == 0 && (m_nButtonState != BUTTON_NONE || m_nAutoRepeat != 0) &&
            ::GetCapture() != m_hWnd)
            CancelTracking();
        return lResult;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // Colours, fonts and button sizes can change with these settings, so the layout is redone
        // after the default handling.
        UpdateDurationWnd(true, false);
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
