// CExtDatePickerWnd: the toolkit's month calendar. A child window shows one
// or more month blocks in a grid (columns across, rows down); the user picks
// one day or, with DPS_MULTIPLE_SELECTION, a range of days with the mouse or
// the keyboard, scrolls through the months with the two arrows of the outer
// blocks, jumps to a month through the month list that a press on a month's
// caption opens (CExtDatePickerHeaderPopupWnd), and may press the "Today"
// and "None" buttons. Every change of the selection reaches the notification
// target with g_nMsgSelectionNotification and a SELECTION_NOTIFICATION.
//
// All dates are framework dates of which only the date part is kept; the
// months shown never leave January 100 .. December 9999. Month and day names
// and the first day of the week come from the locale through the resource
// manager. Everything is painted through the installed paint manager.
//
// The same window runs inside a popup menu (the date popup of the
// control-hosting menus): there Escape and Return end the popup, and a final
// choice closes it (WM_CANCELMODE to the parent).
//
// The window's metrics, layout, month blocks and painting are in
// date_picker_layout.cpp; the input and notifications in date_picker_wnd.cpp.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"

class CExtDatePickerWnd : public CWnd, public CExtAnimationSingleton
{
    DECLARE_DYNCREATE(CExtDatePickerWnd)
public:
    // Picker style bits (GetDatePickerStyle, ModifyDatePickerStyle).
    enum : DWORD
    {
        DPS_BORDER = 0x00000001,            // 4 pixels of border space on every side
        DPS_BORDER_PAINTED = 0x00000002,    // with DPS_BORDER: the border is painted
        DPS_BUTTON_TODAY = 0x00000004,      // the "Today" button
        DPS_BUTTON_NONE = 0x00000008,       // the "None" button
        DPS_BUTTON_SEPARATOR = 0x00000010,  // a line above the buttons
        DPS_BOLD_CAPTION = 0x00000020,      // bold month name and year
        DPS_BOLD_MONTH_LIST = 0x00000040,   // bold month list (and caption measuring)
        DPS_BOLD_DAY_NAMES = 0x00000080,    // bold week-day names
        DPS_BOLD_DAYS = 0x00000100,         // bold day numbers
        DPS_SHOW_ADJACENT = 0x00000200,     // days of adjacent months painted and clickable
        DPS_ADJACENT_AT_ENDS = 0x00000400,  // adjacent days only before the first and after the last month
        DPS_MARK_TODAY = 0x00000800,        // today's cell framed
        DPS_MONTH_LIST_SHADOW = 0x00001000, // the month list has a shadow
        DPS_MULTIPLE_SELECTION = 0x00002000,
        DPS_AUTO_DIMENSIONS = 0x00004000, // the number of months follows the window size
        DPS_NO_CAPTION_BACKGROUND = 0x00008000,
        DPS_CENTER_HORZ = 0x00010000,
        DPS_CENTER_VERT = 0x00020000,
        DPS_DEFAULT = 0x00001E17,
        DPS_METRICS_MASK = 0x000005E1, // the bits that change the metrics
        DPS_BOLD_ANY = 0x000001E0,     // any of them makes the measuring font bold
    };
    // What the mouse is doing.
    enum : int
    {
        TRACK_NOTHING = 0,
        TRACK_PREV_PRESSED = 1,
        TRACK_NEXT_PRESSED = 2,
        TRACK_NONE_PRESSED = 3,
        TRACK_NONE_HOVER = 4,
        TRACK_TODAY_PRESSED = 5,
        TRACK_TODAY_HOVER = 6,
        TRACK_SELECTING = 7,
    };
    // HitTest codes.
    enum : int
    {
        HT_NOWHERE = 0,
        HT_BUTTON_NONE = 1,
        HT_BUTTON_TODAY = 2,
        HT_MONTHS = 3,
        HT_PREV_ARROW = 4,
        HT_NEXT_ARROW = 5,
        HT_CAPTION = 6,
        HT_DAY_NAMES = 7,
        HT_DAYS = 8,
    };
    // Buttons (GetButtonText, PaintButton).
    enum : int
    {
        BUTTON_NONE = 1,
        BUTTON_TODAY = 2,
    };
    // State flags.
    enum : BYTE
    {
        STATE_CREATED_BY_CREATE = 0x01,
        STATE_CANCELING = 0x02,
        STATE_IN_LAYOUT = 0x04,
    };
    // Option flags.
    enum : BYTE
    {
        OPT_AUTO_DELETE = 0x01, // the object deletes itself after its window
    };
    // Window timers: scrolling while an arrow is held; the one-shot delay
    // before the repetition starts.
    enum : UINT_PTR
    {
        ID_TIMER_SCROLL_REPEAT = 1,
        ID_TIMER_SCROLL_DELAY = 2,
    };
    static constexpr UINT SCROLL_DELAY_MS = 300;
    static constexpr UINT SCROLL_REPEAT_MS = 150;
    // Animation kinds of the state changes.
    enum : int
    {
        ANIM_ENTER_BUTTON = 0,
        ANIM_LEAVE_BUTTON = 1,
        ANIM_PRESS_BUTTON = 2,
        ANIM_OTHER = 3,
    };

    class MONTH_INFO;

    // The record whose address is the WPARAM of g_nMsgSelectionNotification
    // (the LPARAM is the cookie).
    struct SELECTION_NOTIFICATION
    {
        COleDateTime m_dtBegin;
        COleDateTime m_dtEnd;
        HWND m_hWndDatePicker = nullptr;
        LPARAM m_lParamCookie = 0;
        bool m_bFinal : 1;       // the user's final choice
        bool m_bCloseParent : 1; // a final choice may close the host of the picker
        COleDateTime* m_pExternalSelection = nullptr;
        SELECTION_NOTIFICATION() : m_bFinal(false), m_bCloseParent(false) {}
    };

    // "CExtDatePickerWnd::g_nMsgSelectionNotification".
    static UINT g_nMsgSelectionNotification;
    // The month list's window while one is tracked, else null.
    static HWND g_hWndMonthList;

    CExtDatePickerWnd();
    ~CExtDatePickerWnd() override;

    // "Talvex-DatePickerWnd", registered once per process on first need.
    static LPCTSTR GetWindowClassName();
    static bool RegisterDatePickerClass();

    // ---- the operations, in the order of the class ------------------------

    // After creation or subclassing: layout, months, the animation element.
    virtual bool InitDatePicker();
    virtual void RecalcLayout();
    virtual void RebuildMonths();
    virtual void CancelTracking();
    virtual bool Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID = 0, int nMinColumns = 1, int nMinRows = 1,
                        int nMaxColumns = 1, int nMaxRows = 1,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        DWORD dwDatePickerStyle = DPS_DEFAULT, CCreateContext* pContext = nullptr);
    virtual DWORD GetDatePickerStyle() const;
    // Returns the old style.
    virtual DWORD ModifyDatePickerStyle(DWORD dwRemove, DWORD dwAdd = 0, bool bRedraw = true);
    virtual void UpdateDatePicker(bool bUpdateLayout = false, bool bUpdateMonths = false, bool bRedraw = false);
    // Inside the selection (both ends included; within half a second counts
    // as equal); false without a valid selection.
    virtual bool IsDateSelected(const COleDateTime& dt) const;
    virtual bool EnsureVisible(const COleDateTime& dt, bool bRedraw = true);
    virtual void SetSelection(const COleDateTime& dtBegin, const COleDateTime& dtEnd, bool bNormalize = false,
                              bool bRedraw = true);
    virtual void GetSelection(COleDateTime& dtBegin, COleDateTime& dtEnd) const;
    virtual void GetDisplayedRange(COleDateTime& dtFirst, COleDateTime& dtLast) const;
    virtual void SetCurrentDate(const COleDateTime& dt, bool bRedraw = true);
    virtual COleDateTime GetCurrentDate() const;
    virtual void SetDimensions(int nMinColumns, int nMinRows, int nMaxColumns, int nMaxRows, bool bRedraw = true);
    virtual void GetDimensions(SIZE* pSizeMin, SIZE* pSizeMax, SIZE* pSizeCurrent) const;
    virtual void GetMonthName(CString& sName, int nMonth, bool bUpperCase = false) const;
    // 0 Monday .. 6 Sunday.
    virtual int GetFirstDayOfWeek() const;
    // nDay 1 Monday .. 7 Sunday; cut to two characters.
    virtual void GetDayName(CString& sName, int nDay, bool bUpperCase = false) const;
    // Now, in local time, on the installed clock (CClock).
    virtual void GetTodayDate(COleDateTime& dt) const;
    virtual HWND GetNotificationTarget() const;
    virtual void PaintTodayMarker(CDC& dc, bool bShowAdjacent, bool bMarkToday, bool bAdjacentMonth, bool bToday,
                                  const RECT& rcCell, const COleDateTime& dt, bool bSelected);
    virtual void PaintDayCell(CDC& dc, bool bShowAdjacent, bool bMarkToday, bool bAdjacentMonth, bool bToday,
                              const RECT& rcCell, const COleDateTime& dt, bool bSelected);
    virtual void PaintButtonsSeparator(CDC& dc, const RECT& rc);
    virtual void GetButtonText(CString& sText, int nButton) const;
    virtual void PaintButton(CDC& dc, const RECT& rc, int nButton, const CString& sText, bool bOption, bool bEnabled,
                             bool bPushed, bool bHover, HFONT hFont);
    virtual void PaintMonthHeaderBackground(int nColumn, int nRow, CDC& dc, int nYear, int nMonth,
                                            const RECT& rcCaptionBand, const RECT& rcInnerBand,
                                            const RECT& rcCaptionText, const RECT& rcPrevArrow,
                                            const RECT& rcNextArrow);
    virtual void PaintMonthHeader(int nColumn, int nRow, CDC& dc, int nYear, int nMonth, const RECT& rcCaptionBand,
                                  const RECT& rcInnerBand, const RECT& rcCaptionText, const RECT& rcPrevArrow,
                                  const RECT& rcNextArrow);
    virtual void PaintDayNames(int nYear, int nMonth, CDC& dc, const RECT& rc);
    virtual void PaintDatePicker(CDC& dc, const RECT& rcClient);
    virtual void PaintBackground(CDC& dc, const RECT& rcClient);
    virtual void PaintBorder(CDC& dc, const RECT& rc);
    virtual void GetBorderMargins(RECT& rcMargins) const;
    virtual void CreateMonthListFont(CFont& font) const;
    virtual void CreateDayFont(CFont& font, const COleDateTime& dt) const;
    virtual void CreateCaptionFont(CFont& font, int nYear, int nMonth) const;
    virtual void CreateDayNamesFont(CFont& font, int nYear, int nMonth) const;
    virtual int GetMonthHorzMargin() const;
    virtual CSize GetDayCellSize() const;
    virtual CSize GetButtonSize() const;
    virtual CSize GetScrollButtonSize() const;
    virtual int GetCaptionHeight() const;
    virtual int GetDayNamesHeight() const;
    virtual int GetButtonAreaHeight() const;
    virtual CSize GetMonthSize() const;
    virtual void CalcMetrics(CDC& dc, SIZE& sizeMonth, SIZE& sizeDayCell, SIZE& sizeButton, SIZE& sizeScrollButton,
                             int& nCaptionHeight, int& nButtonAreaHeight, int& nDayNamesHeight, int& nMonthHorzMargin);
    // The window size for a number of months (columns x rows).
    virtual CSize CalcSize(const SIZE& sizeDimensions);
    virtual HFONT QueryFont() const;
    // Scrolls in the direction of the held arrow (tracking state 1 or 2).
    virtual void ScrollMonths(int nMonths, bool bStartRepeat);

    // ---- further operations ---------------------------------------------

    void SetCurrentDate(int nYear, int nMonth, int nDay, bool bRedraw = true);
    void SelectionClear(bool bRedraw = true);
    int HitTest(const POINT& ptClient, COleDateTime* pDate = nullptr, const MONTH_INFO** ppMonth = nullptr,
                bool* pbOnCell = nullptr) const;
    int GetTrackingState() const { return m_nTrackingState; }
    // The blocks in building order (row by row).
    int GetMonthCount() const { return static_cast<int>(m_arrMonths.GetSize()); }
    const MONTH_INFO* GetMonthAt(int nIndex) const;
    const MONTH_INFO* FindMonth(int nRow, int nColumn) const;
    CRect GetOuterRect() const { return m_rcOuter; }
    CRect GetMonthsRect() const { return m_rcMonths; }
    CRect GetButtonRect(int nButton) const { return nButton == BUTTON_NONE ? m_rcButtonNone : m_rcButtonToday; }
    // Measures again on a window DC of the screen (the metric fields).
    void MeasureMetrics();
    // The date part of a valid date (00:00:00); other values unchanged.
    static COleDateTime DatePart(const COleDateTime& dt);
    // (year, month) stepped by nMonths (either sign).
    static void StepMonth(int& nYear, int& nMonth, int nMonths);
    // The first day of the week as the framework counts (1 Sunday .. 7
    // Saturday) for a locale value (0 Monday .. 6 Sunday).
    static int FrameworkDayOfWeek(int nFirstDayOfWeek);
    // Sends a notification with the selection as stored.
    void SendSelectionNotification(bool bFinal);

    // The animation client paints the picker (the whole client area).
    HWND GetAnimationHostWindow() override { return m_hWnd; }
    bool CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;

    // ---- data -----------------------------------------------------------

    int m_nTrackingState = TRACK_NOTHING;
    DWORD m_dwDatePickerStyle = DPS_DEFAULT;
    int m_nMinColumns = 1, m_nMinRows = 1;
    int m_nCurrentColumns = 1, m_nCurrentRows = 1;
    int m_nMaxColumns = 1, m_nMaxRows = 1;
    CRect m_rcOuter;
    CRect m_rcMonths;
    CRect m_rcButtonNone;
    CRect m_rcButtonToday;
    CTypedPtrArray<CPtrArray, MONTH_INFO*> m_arrMonths;
    COleDateTime m_dtCurrentDate;
    COleDateTime m_dtSelBegin;
    COleDateTime m_dtSelEnd;
    COleDateTime m_dtDisplayedBegin;
    COleDateTime m_dtDisplayedEnd;
    BYTE m_nStateFlags = 0;
    CSize m_sizeMonth;
    CSize m_sizeDayCell;
    CSize m_sizeButton;
    CSize m_sizeScrollButton;
    int m_nCaptionHeight = 0;
    int m_nButtonAreaHeight = 0;
    int m_nDayNamesHeight = 0;
    int m_nMonthHorzMargin = 0;
    LPARAM m_lParamCookie = 0;
    HWND m_hWndNotificationTarget = nullptr;
    COleDateTime* m_pExternalSelection = nullptr; // two dates
    HFONT m_hFont = nullptr;
    BYTE m_nOptionFlags = 0;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Input (Algorithms of the picker); true when handled.
    virtual bool OnDatePickerClick(UINT nMessage, const POINT& ptClient);
    virtual bool OnDatePickerMouseMove(const POINT& ptClient);
    virtual void OnDatePickerKey(UINT nVirtKey, UINT nRepeatCount, UINT nFlags);
    // Opens the month list over a block's caption and, when a month is
    // picked, makes that month land in the block.
    virtual void TrackMonthList(const MONTH_INFO& month);
    // Starts a window timer; a test may watch the requests.
    virtual void StartTimer(UINT_PTR nIdEvent, UINT nElapse);
    // Changes the tracking state, cross-fading the look unless bAnimate is
    // false or the animation is off.
    void ChangeTrackingState(int nNewState, bool bAnimate, int nAnimationKind);
    void ResetAnimation();
    bool IsInPopupMenu() const;
    void DeleteMonths();
    // Makes a font from the window font, bold when asked.
    void MakeFont(CFont& font, bool bBold) const;
};

// One shown month: 42 day cells (6 rows of 7) and the rectangles of its
// caption, arrows, week-day names and day grid (client coordinates).
class CExtDatePickerWnd::MONTH_INFO : public CObject
{
public:
    class DATE_INFO : public CObject
    {
    public:
        DATE_INFO() = default;
        CRect m_rcCell;
        COleDateTime m_dt; // null when the cell shows no day
        CExtDatePickerWnd* m_pPicker = nullptr;
        MONTH_INFO* m_pMonth = nullptr;
    };

    // Builds the block: its cells and rectangles.
    MONTH_INFO(int nRow, int nColumn, int nMonth, int nYear, const RECT& rcBlock, CExtDatePickerWnd* pPicker);
    ~MONTH_INFO() override = default;

    // The cell whose rectangle holds the point, or nullptr.
    const DATE_INFO* CellFromPoint(const POINT& pt) const;
    // Paints the caption, the week-day names and the cells.
    void Paint(CDC& dc) const;

    DATE_INFO m_arrCells[42];
    int m_nMonth = 1;
    int m_nYear = 2000;
    CRect m_rcPrevArrow;
    CRect m_rcNextArrow;
    CRect m_rcCaptionText;
    CRect m_rcCaptionBand;
    CRect m_rcInnerBand;
    CRect m_rcDayGrid;
    CRect m_rcDayNames;
    CExtDatePickerWnd* m_pPicker = nullptr;
    int m_nRow = 0;
    int m_nColumn = 0;
    CRect m_rcBlock;

protected:
    void BuildCells();
    void LayoutRects();
};
