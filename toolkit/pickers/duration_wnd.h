// CExtDurationWnd: a themed single-line editor of a time span shown as a row
// of fields (days, hours, minutes, seconds) separated by fixed labels. One
// field at a time is selected and changed by digits, Up/Down, the wheel, the
// spin buttons and the clipboard. Every change is announced to the
// notification window with g_nMsgChangingNotification, once before it (a
// negative reply vetoes it) and once after it.
//
// The class is the base of the other field editors (CExtDateTimeWnd): they
// reuse its item list, layout, painting, keyboard, mouse and clipboard
// handling through the virtual operations below and add field types of their
// own.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/theme/core/paint_control_frames.h"

#include <cstddef>
#include <cstdint>

class CExtDurationWnd : public CWnd, public CExtAnimationSingleton, public CExtBackgroundColorThemeServices
{
    DECLARE_DYNCREATE(CExtDurationWnd)
public:
    // Item types.
    enum eItemType : int
    {
        label = 0,
        year = 1,
        month = 2,
        day = 3,
        hour = 4,
        minute = 5,
        second = 6,
        designator = 7,
        month_short_name = 8,
        month_name = 9,
    };

    // State flags.
    enum eStateFlags : BYTE
    {
        STATE_CREATED = 0x01,          // made by Create
        STATE_INITIALIZED = 0x02,      // items built: updates happen
        STATE_IN_LAYOUT = 0x04,        // a layout pass is running
        STATE_MOUSE_OVER = 0x08,       // the mouse is over the window
        STATE_CANCEL_TRACKING = 0x10,  // CancelTracking is running
        STATE_SPIN_BUTTONS = 0x20,     // spin buttons shown
        STATE_DROP_DOWN_BUTTON = 0x40, // drop-down button shown (read by the date-time editor)
        STATE_CARRY_ON_STEP = 0x80,    // a step carries into the next larger unit
        STATE_INITIAL = STATE_SPIN_BUTTONS | STATE_DROP_DOWN_BUTTON,
    };

    // Style word bits.
    enum eDurationStyle : DWORD
    {
        // The selected field stays highlighted while the editor has no focus.
        DURATION_STYLE_KEEP_SELECTION = 0x00000001,
    };

    // Button states.
    enum eButtonState : int
    {
        BUTTON_NONE = 0,
        BUTTON_CLIENT_HOVER = 1,
        BUTTON_DROP_DOWN_PRESSED = 2,
        BUTTON_DROP_DOWN_HOT = 3,
        BUTTON_SPIN_UP_PRESSED = 4,
        BUTTON_SPIN_UP_HOT = 5,
        BUTTON_SPIN_DOWN_PRESSED = 6,
        BUTTON_SPIN_DOWN_HOT = 7,
    };

    // HitTest answers.
    enum eHitTest : int
    {
        HT_NOWHERE = 0,
        HT_CLIENT = 1,
        HT_BUTTON_STRIP = 2,
        HT_DROP_DOWN = 3,
        HT_SPIN_UP = 4,
        HT_SPIN_DOWN = 5,
    };

    // Timers of the spin auto-repeat.
    enum : UINT_PTR
    {
        ID_TIMER_REPEAT = 1, // every REPEAT_MS while a spin button is held
        ID_TIMER_DELAY = 2,  // once, DELAY_MS after the press
    };
    static constexpr UINT DELAY_MS = 500;
    static constexpr UINT REPEAT_MS = 100;

    // The largest number of seconds an edit may give unless another limit is
    // set.
    static constexpr LONG DEFAULT_UPPER_LIMIT = 0x7FFFFFFE;

    // One field or label.
    class ITEM_INFO
    {
    public:
        enum eItemFlags : BYTE
        {
            VISIBLE = 0x01,
            LEADING = 0x02, // a label before its field (fields carry it too)
        };

        ITEM_INFO(int nType, LPCTSTR pszText, bool bLeading);

        bool IsVisible() const { return (m_nFlags & VISIBLE) != 0; }
        void SetVisible(bool bVisible);
        bool IsLeading() const { return (m_nFlags & LEADING) != 0; }
        bool IsLabel() const { return m_nType == label; }

        int m_nType;
        CString m_strText;
        int m_nValue;
        CRect m_rcItem;
        BYTE m_nFlags;
        // The labels made together with this field; the editor's item array
        // owns them.
        CTypedPtrArray<CPtrArray, ITEM_INFO*> m_arrAttachedLabels;
    };

    // The record whose address is the WPARAM of g_nMsgChangingNotification
    // (the LPARAM is the cookie). The same 32 bytes on every platform.
#pragma pack(push, 4)
    struct CHANGING_NOTIFICATION
    {
        BYTE m_bChanged; // 0 before the change (the reply may veto), 1 after it
        BYTE m_reserved[3];
        DWORD m_dwCookie;
        double m_dblOld;
        LONG m_nOldStatus;
        double m_dblNew;
        LONG m_nNewStatus;
    };
#pragma pack(pop)

    // "CExtDurationWnd::g_nMsgChangingNotification".
    static UINT g_nMsgChangingNotification;
    // The cursor of the duration and date-time windows' class: the system's
    // arrow, loaded when the start-up's value-editors step first asks for it
    // and kept.
    static HCURSOR GetArrowCursor();

    CExtDurationWnd();
    ~CExtDurationWnd() override;

    // ---- value ------------------------------------------------------------

    COleDateTimeSpan GetDurationValue() const
    {
        return m_value;
    }
    // A negative span is ignored; an equal value notifies too.
    void SetDurationValue(const COleDateTimeSpan& span);
    // Status invalid when the span lies outside +-3615897 days.
    void SetDurationSeconds(int64_t nSeconds);
    // The value in whole seconds (rounded half away from zero).
    int64_t GetDurationSeconds() const;
    LONG GetUpperLimit() const
    {
        return m_nUpperLimit;
    }
    void SetUpperLimit(LONG nSeconds)
    {
        m_nUpperLimit = nSeconds;
    }

    // ---- options -----------------------------------------------------------

    bool IsReadOnly() const
    {
        return (m_nOptions & OPTION_READ_ONLY) != 0;
    }
    void SetReadOnly(bool bReadOnly);
    COLORREF GetTextColor() const
    {
        return m_clrText;
    }
    void SetTextColor(COLORREF clr);
    COLORREF GetBkColor() const
    {
        return m_clrBackground;
    }
    void SetBkColor(COLORREF clr);
    // 0 left, 1 right, 2 centred.
    int GetLayoutValue() const
    {
        return m_nAlignment;
    }
    void SetLayoutValue(int nAlignment);
    void SetCarryOnStep(bool bCarry);
    bool IsCarryOnStep() const
    {
        return (m_nState & STATE_CARRY_ON_STEP) != 0;
    }
    BYTE GetStateFlags() const
    {
        return m_nState;
    }
    int GetButtonState() const
    {
        return m_nButtonState;
    }
    int GetAutoRepeatDirection() const
    {
        return m_nAutoRepeat;
    }

    // The owner's settings (the editor has no operation of its own for them).
    DWORD m_dwNotificationCookie;
    HWND m_hWndNotificationTarget;
    bool m_bAutoDelete;

    // ---- items -------------------------------------------------------------

    // The first item of the type. When its visible bit differs from bShow it
    // is changed, the editor updates and nullptr is answered; otherwise the
    // item is answered unchanged (nullptr when there is none).
    ITEM_INFO* ShowItemOfType(int nType, bool bShow, bool bRedraw = true);
    ITEM_INFO* FindItemOfType(int nType) const;
    bool IsItemTypeVisible(int nType) const;
    ITEM_INFO* GetSelectedItem() const
    {
        return m_pSelectedItem;
    }
    ITEM_INFO* GetTypingItem() const
    {
        return m_pTypingItem;
    }
    bool IsFirstEditableItem(const ITEM_INFO* pItem) const;
    bool IsLastEditableItem(const ITEM_INFO* pItem) const;
    ITEM_INFO* ItemFromPoint(CPoint ptClient) const;
    INT_PTR IndexOfItem(const ITEM_INFO* pItem) const;
    INT_PTR GetItemCount() const
    {
        return m_arrItems.GetSize();
    }
    // Throws CInvalidArgException outside the array.
    ITEM_INFO* GetItemAt(INT_PTR nIndex) const;
    void SelectFirstItem();
    void SelectLastItem();
    void SelectPrevItem(ITEM_INFO* pItem);
    void UpdateDurationWnd(bool bRecalc, bool bRepaintNow);
    CRect GetSpinUpRect() const
    {
        return m_rcSpinUp;
    }
    CRect GetSpinDownRect() const
    {
        return m_rcSpinDown;
    }
    CRect GetDropDownRect() const
    {
        return m_rcDropDown;
    }
    CRect GetButtonStripRect() const
    {
        return m_rcButtonStrip;
    }

    // CExtBackgroundColorThemeServices: the background colour.
    COLORREF QueryBackgroundColor() override
    {
        return m_clrBackground;
    }

    // ---- virtual operations ------------------------------------------------

    virtual BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID = UINT(-1),
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP, CCreateContext* pContext = nullptr);
    virtual bool IsSpinButtonVisible() const;
    virtual bool IsDropDownButtonVisible() const;
    virtual ITEM_INFO* AddYearItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddMonthItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddMonthShortNameItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddMonthNameItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddDayItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddHourItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddMinuteItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddSecondItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddDesignatorItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual DWORD GetDurationStyle() const;
    // style = add OR (style AND NOT remove); the old style is answered.
    virtual DWORD ModifyDurationStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bUpdate = true);
    virtual void StepSelectedItem(int nDelta);
    virtual void SetValueStatus(int nStatus);
    virtual int GetValueStatus() const;
    virtual bool InitItems();
    virtual void RecalcLayout();
    virtual void SyncItemsFromValue();
    virtual void CancelTracking();
    virtual int HitTest(CPoint ptClient) const;
    virtual void BuildDefaultItems();
    virtual void UpdateLabelVisibility(ITEM_INFO* pItem);
    virtual void PaintEditor(CDC& dc, const CRect& rcClient);
    virtual void PaintBackground(CDC& dc, const CRect& rcClient);
    virtual void PaintFrame(CDC& dc, const CRect& rcClient);
    virtual CSize GetFrameSize() const;
    virtual int GetSpinButtonWidth() const;
    virtual int GetDropDownButtonWidth() const;
    virtual CRect GetItemMargins(const ITEM_INFO* pItem) const;
    virtual CString GetItemText(const ITEM_INFO* pItem) const;
    virtual CString GetTimeSeparator() const;
    virtual CString GetDateSeparator() const;
    virtual CString GetHourLeadingZero() const;
    virtual CString GetDayLeadingZero() const;
    virtual CString GetMonthLeadingZero() const;
    virtual CString GetCenturyFormat() const;
    virtual CString GetAmDesignator() const;
    virtual CString GetPmDesignator() const;
    virtual CString GetDesignatorPosition() const;
    virtual COLORREF GetItemBkColor(const ITEM_INFO* pItem) const;
    virtual COLORREF GetItemTextColor(const ITEM_INFO* pItem) const;
    virtual HFONT GetEditorFont() const;
    virtual bool IsFocused() const;
    virtual void SelectItem(ITEM_INFO* pItem);
    virtual void OnSelectionChanged();
    virtual void OnItemEditFinished();
    virtual void SelectNextItem(ITEM_INFO* pItem);
    virtual CSize CalcMinimalSize() const;
    virtual bool OnDurationChanging(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);
    virtual bool OnDurationChanged(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);
    virtual void OnDigitTyped(UINT nDigit);
    virtual bool ShowDropDown();
    virtual HWND GetNotificationTarget() const;

    // ---- animation site and client ----------------------------------------

    HWND GetAnimationHostWindow() override
    {
        return m_hWnd;
    }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;
    bool CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind) override;
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind) override;

    // One locale text (GetLocaleInfo through the resource manager).
    static CString ReadLocaleText(LCTYPE nType, int nBufferChars = 10);
    // Sends a change record with the message to the window; false when the
    // reply is negative, true without a window.
    static bool SendChangingNotification(HWND hWndTarget, UINT nMessage, DWORD dwCookie, bool bChanged, double dblOld,
                                         int nOldStatus, double dblNew, int nNewStatus);

protected:
    enum eOptionFlags : BYTE
    {
        OPTION_READ_ONLY = 0x01,
    };

    // Creates a field with its optional labels and appends them to the
    // array in leading label, field, trailing label order.
    ITEM_INFO* AddFieldItem(int nType, LPCTSTR pszLeading, LPCTSTR pszTrailing);
    bool IsFirstVisibleField(const ITEM_INFO* pItem) const
    {
        return IsFirstEditableItem(pItem);
    }
    // The seconds of one unit of a duration field (0 for other types).
    static int64_t UnitSeconds(int nType);
    // Applies a new field value of a duration field: the value changes when
    // the result (in 64 bits) is representable and within the upper limit.
    void ApplyDurationFieldValue(const ITEM_INFO* pItem, int64_t nNewValue);
    // Enter / Escape: the parent's default button or cancel.
    void OnEnterKey();
    void OnEscapeKey();
    bool OnEditorKeyDown(UINT nChar);
    void CopySelectedItemText(const CString& strText);
    // The clipboard's text (Unicode on the NT family, else ANSI); false
    // without text.
    bool ReadClipboardText(CString& strText);
    void PasteIntoSelectedItem();
    // Press, release and hover.
    void OnMouseClick(CPoint point, bool bDown);
    void OnMouseHover(CPoint point, bool bFromMenuClosed);
    void SetButtonState(int nNewState, int nAnimationKind);
    void StartAutoRepeat();
    void ResetAnimationState();

    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HFONT m_hFont;
    BYTE m_nState;
    BYTE m_nOptions;
    DWORD m_dwDurationStyle;
    CRect m_rcDropDown;
    CRect m_rcSpinUp;
    CRect m_rcSpinDown;
    CRect m_rcButtonStrip;
    int m_nButtonState;
    int m_nAutoRepeat;
    ITEM_INFO* m_pSelectedItem;
    ITEM_INFO* m_pTypingItem;
    COleDateTimeSpan m_value;
    LONG m_nUpperLimit;
    CTypedPtrArray<CPtrArray, ITEM_INFO*> m_arrItems;
    COLORREF m_clrBackground;
    COLORREF m_clrText;
    int m_nShownStatus;
    int m_nAlignment;
};

static_assert(sizeof(CExtDurationWnd::CHANGING_NOTIFICATION) == 32, "32-byte change record");
static_assert(offsetof(CExtDurationWnd::CHANGING_NOTIFICATION, m_dwCookie) == 4, "cookie at 4");
static_assert(offsetof(CExtDurationWnd::CHANGING_NOTIFICATION, m_dblOld) == 8, "old value at 8");
static_assert(offsetof(CExtDurationWnd::CHANGING_NOTIFICATION, m_nOldStatus) == 16, "old status at 16");
static_assert(offsetof(CExtDurationWnd::CHANGING_NOTIFICATION, m_dblNew) == 20, "new value at 20");
static_assert(offsetof(CExtDurationWnd::CHANGING_NOTIFICATION, m_nNewStatus) == 28, "new status at 28");
