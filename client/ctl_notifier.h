// The notifier: a skinned pop-up window that slides in from the screen edge
// where the taskbar sits, shows a short text until the user clicks it, slides
// out again and then tells its owner that the notification is finished.
// Notifications that arrive while one is shown wait in a queue (one per lot
// and flag).
//
// Messages:
//   WM_NOTIFIER_QUEUE (client_messages.h), sent to the notifier: lParam is a
//     CNotification* allocated with new; the notifier takes ownership.
//   WM_NOTIFIER_DONE, posted to the owner when a notification has
//     been dismissed: wParam = the flag given to Notify; lParam = a
//     CNotificationLotKey* allocated with new, or 0 when the notification had
//     no lot. The receiver owns the key: take it with
//     CCtlNotifier::TakeLotKey(lParam) (frees it at the end of scope) and look
//     the lot up again with FindNotificationLot - the rooms may have been
//     destroyed and rebuilt (new login) while the notification was queued or
//     shown, so no pointer into the model is ever carried in a message.
#pragma once

#include "framework/framework.h"
#include "client/client_messages.h"
#include "auction/tender_key.h"

#include <deque>
#include <memory>

class CLot;
class CRoomTable;

// The key of the lot a notification is about.
struct CNotificationLotKey
{
    CTenderKey tender;
    WORD lot = 0;
    WORD item = 0;

    static CNotificationLotKey FromLot(const CLot& lot);
    bool operator==(const CNotificationLotKey& o) const;
};

// The lot with the key in the rooms, or null when it is gone.
CLot* FindNotificationLot(const CRoomTable& rooms, const CNotificationLotKey& key);

// One queued notification.
class CNotification : public CObject
{
public:
    CString text;
    int flag = 0;
    bool hasLot = false;
    CNotificationLotKey key;
};

class CCtlNotifier : public CWnd
{
    DECLARE_DYNAMIC(CCtlNotifier)
public:
    enum
    {
        kTimerAppear = 1,
        kTimerDisappear = 3,
        kAppearMs = 400,
        kDisappearMs = 250,
        kStepPixels = 2
    };
    enum State
    {
        kIdle = 0,
        kAppearing = 1,
        kShown = 2,
        kDisappearing = 3
    };
    enum Edge
    {
        kEdgeTop = 1,
        kEdgeLeft = 2,
        kEdgeRight = 3,
        kEdgeBottom = 4
    };

    CCtlNotifier();
    ~CCtlNotifier() override;

    // Creates the hidden pop-up window owned by the frame (owner of the end
    // messages).
    BOOL Create(CWnd* pOwner);
    // Loads the skin bitmap; its size is the window's size. When none of the
    // colour parts is -1 the pixels of exactly that colour are cut out of the
    // window. False when the bitmap could not be loaded.
    BOOL SetSkin(UINT nBitmapId, int red = -1, int green = -1, int blue = -1);
    // The same with a bitmap made by the caller (the notifier owns it then).
    BOOL SetSkin(HBITMAP hBitmap, int red = -1, int green = -1, int blue = -1);
    // Face and size in tenths of a point; style bits 1 bold, 2 italic, 4 underline.
    void SetFonts(LPCSTR face, int tenthsOfPoint, UINT normalStyle, UINT hoverStyle);
    void SetColours(COLORREF normal, COLORREF hover);
    void SetTextRect(int left, int top, int right, int bottom);

    // Queues a notification (sent synchronously: queued when this returns).
    // The lot's key is kept, never the pointer. One about a lot, with the
    // flag of one shown (not yet clicked) or waiting for the same lot,
    // replaces that one's text instead.
    LRESULT Notify(LPCSTR text, int flag, const CLot* lot);
    LRESULT Notify(LPCSTR text, int flag, const CNotificationLotKey* key);

    // Takes ownership of the key carried by a WM_NOTIFIER_DONE lParam (null for 0).
    static std::unique_ptr<CNotificationLotKey> TakeLotKey(LPARAM lParam);

    // What a click does: starts the slide out.
    void Dismiss();
    // One timer step (what WM_TIMER does for kTimerAppear / kTimerDisappear).
    void TimerStep(UINT_PTR nIDEvent);

    // The taskbar's edge from the desktop work area and the screen size.
    static int EdgeFromWorkArea(const CRect& work, const CSize& screen);
    // Start position (screen) and per-step delays (ms, at least 1) of a
    // window of size w x h sliding from the edge; a zero size never divides.
    static void ComputeStart(int edge, const CRect& work, int w, int h, CPoint& start, UINT& appearMs,
                             UINT& disappearMs);

    int GetState() const { return m_state; }
    int GetEdge() const { return m_edge; }
    CPoint GetPosition() const { return m_pos; }
    CPoint GetStartPosition() const { return m_start; }
    UINT GetAppearDelay() const { return m_appearDelay; }
    UINT GetDisappearDelay() const { return m_disappearDelay; }
    CSize GetSkinSize() const { return CSize(m_cx, m_cy); }
    CString GetText() const { return m_text; }
    int GetFlag() const { return m_flag; }
    int GetQueueCount() const { return static_cast<int>(m_queue.size()); }
    // Where the pop-up stands once it has slid in (screen), for the latest
    // notification shown.
    CRect GetShownRect() const;
    bool IsHovering() const { return m_bHover; }

protected:
    void ShowNext();
    void Show(const CNotification& n);
    void Finish();
    void PlaceWindow();
    HRGN CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF transparent);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQueueMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    // WM_PRINTCLIENT: the skin (with PRF_ERASEBKGND) and the text into the
    // given DC.
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The text in the hover or normal font and colour.
    void PaintText(HDC hdc);
    HWND m_hOwner = nullptr;
    CBitmap m_skin;
    int m_cx = 0, m_cy = 0;
    CRect m_textRect;
    CFont m_fontNormal, m_fontHover;
    COLORREF m_colNormal = RGB(133, 146, 181);
    COLORREF m_colHover = RGB(10, 36, 106);
    HCURSOR m_hHand = nullptr;

    CString m_text;
    int m_flag = 0;
    bool m_hasLot = false;
    CNotificationLotKey m_key;

    bool m_bHover = false;
    int m_state = kIdle;
    UINT m_appearDelay = 1, m_disappearDelay = 1;
    int m_edge = kEdgeBottom;
    CPoint m_start, m_pos;
    std::deque<std::unique_ptr<CNotification>> m_queue;
};
