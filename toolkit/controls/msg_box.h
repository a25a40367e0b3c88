// CExtMsgBox: the toolkit's message box. A skinned resizable dialog built at
// run time from an in-memory template: an icon, the message (a label, or
// read-only selectable text in an edit with themed scroll bars), a row of
// push buttons chosen by the style word with optional Copy and Help buttons,
// an optional do-not-show-again check box whose answer is remembered in the
// application's profile, and an optional count-down time-out.
//
// ExtMsgBox / ExtMsgBoxRun (texts) and ExtMsgBoxFromResource /
// ExtMsgBoxFromResourceRun (string-resource ids) show it in one call.
// InstallMessageBoxServices makes it the frame's message-box service
// (toolkit/frame/message_box_services.h).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/controls/msg_box_ids.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

#include <vector>

// The message box's bits of the style word, beside the platform's MB_* bits.
#define EXT_MB_CONTINUEABORT 0x00000007L
#define EXT_MB_SKIPSKIPALLCANCEL 0x00000008L
#define EXT_MB_IGNOREIGNOREALLCANCEL 0x00000009L
#define EXT_MB_DEFBUTTON5 0x00000400L
#define EXT_MB_DEFBUTTON6 0x00000500L
#define EXT_MB_DO_NOT_DISPLAY_AGAIN 0x01000000L
#define EXT_MB_DO_NOT_ASK_AGAIN 0x02000000L
#define EXT_MB_YES_TO_ALL 0x04000000L
#define EXT_MB_NO_TO_ALL 0x08000000L
#define EXT_MB_RIGHT_BUTTONS 0x10000000L
#define EXT_MB_NO_SOUND 0x20000000L

// The extended style word.
#define EXT_MB_EX_NO_DEFAULT_ICON 0x0001
#define EXT_MB_EX_COPY_BUTTON 0x0002
#define EXT_MB_EX_COPY_BUTTON_FIRST 0x0004
#define EXT_MB_EX_SELECTABLE_TEXT 0x0008
#define EXT_MB_EX_TEXT_VSCROLL 0x0010
#define EXT_MB_EX_NO_COPY_KEYS 0x0020
#define EXT_MB_EX_CHECKBOX_UNCHECKED 0x0040
#define EXT_MB_EX_F1_HELP 0x4000

class CExtMsgBox : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNCREATE(CExtMsgBox)
public:
    struct msgbox_button_info_t
    {
        UINT m_nButtonID;
        CString m_strCaption;
    };

    enum : UINT
    {
        // The count-down timer and its period.
        TIMER_ID_TIMEOUT = 678,
        TIMER_PERIOD_MS = 1000,
        // The id of the icon label, the message label and the message edit.
        ID_STATIC_CONTROL = 0xFFFF,
    };

    CExtMsgBox();
    // An empty caption is the application's name.
    CExtMsgBox(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption = nullptr, UINT nMsgBoxStyle = MB_OK,
               UINT nHelpID = 0, LPCTSTR strUniqueID = nullptr, UINT nMsgBoxStyleEx = 0);
    ~CExtMsgBox() override;

    virtual UINT GetMsgBoxStyle() const;
    virtual void SetMsgBoxStyle(UINT nMsgBoxStyle);
    virtual UINT GetMsgBoxStyleEx() const;
    virtual void SetMsgBoxStyleEx(UINT nMsgBoxStyleEx);
    virtual int GetMinEditHeight() const;
    virtual void SetMinEditHeight(int nHeight);
    virtual int GetMaxEditHeight() const;
    virtual void SetMaxEditHeight(int nHeight);
    virtual CString GetMsgText() const;
    virtual void SetMsgText(LPCTSTR strMessage);
    virtual CString GetMsgCaption() const;
    virtual void SetMsgCaption(LPCTSTR strCaption);
    // The seconds left; the lock flag through the pointer.
    virtual UINT GetTimeout(bool* pbLockButtonsDuringTimeout = nullptr) const;
    virtual void SetTimeout(UINT nTimeoutSeconds, bool bLockButtonsDuringTimeout = false);
    virtual void AddButton(UINT nButtonID, LPCTSTR strCaption, bool bIsDefault = false, bool bIsCancel = false);
    virtual void RemoveAllButtons();
    // "msgbox-<unique id or not-unique>-helpid-<help id>-chksum-<checksum>".
    virtual CString GetRegistryEntryName() const;
    // One tick of the count-down: true when the time-out has expired.
    virtual bool OnTimeoutTick();
    virtual void DefineButtons();
    virtual bool CreateIconControl();
    virtual bool CreateMessageControl();
    virtual bool CreateCheckBox();
    virtual bool CreateButtons();
    virtual void RecalcLayout();
    virtual bool CopyToClipboard();
    virtual void OnHelpRequest();

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void AddButtonFromResource(UINT nButtonID, UINT nStringID, bool bIsDefault = false, bool bIsCancel = false);
    // Stores the answer when the do-not-show-again box is checked, then ends
    // the dialog with it.
    void EndWithResult(int nResult);
    // MB_ICONEXCLAMATION for an icon-less OK, OK/Cancel, Yes/No/Cancel or
    // Yes/No box without an image of its own.
    void ApplyDefaultIcon();
    bool IsTimeoutLockingButtons() const;

    // The message's checksum: the sum of i times the signed byte at i.
    static int CalcMessageChecksum(LPCTSTR strMessage);
    // Whether a button of the style word would show nID (a remembered answer
    // is taken only then).
    bool IsButtonOfStyle(int nID);

    const std::vector<msgbox_button_info_t*>& GetButtons() const { return m_arrButtons; }
    int GetDefaultButtonID() const { return m_nDefaultButtonID; }
    int GetCancelButtonID() const { return m_nCancelButtonID; }
    const CExtBitmap& GetIconImage() const { return m_bmpIcon; }
    CExtBitmap& GetIconImage() { return m_bmpIcon; }
    void SetEditColors(COLORREF clrText, COLORREF clrBack)
    {
        m_clrEditText = clrText;
        m_clrEditBack = clrBack;
    }

    // The message edit's type: deferred containers, no outer one.
    typedef CExtNCSB<CExtEdit> CMessageEdit;
    CMessageEdit& GetMessageEdit() { return m_wndEditMsg; }
    CExtLabel& GetMessageLabel() { return m_wndLabelMsg; }
    CExtLabel& GetIconLabel() { return m_wndIcon; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The caption of a button as shown: with the seconds left while a
    // time-out runs.
    CString FormatButtonCaption(const msgbox_button_info_t& info, bool bWithTimeout) const;
    // The size of a single-line text in the dialog font.
    CSize MeasureSingleLine(CDC& dc, LPCTSTR strText) const;
    HFONT GetDialogFontHandle() const;
    bool IsTimeoutLockRunning() const;
    void EnableButtonsAndCheckBox(bool bEnable);
    CString LoadResourceString(UINT nStringID) const;

    CString m_strCaption;
    CString m_strMessage;
    CString m_strUniqueID;
    UINT m_nMsgBoxStyle = 0;
    UINT m_nMsgBoxStyleEx = 0;
    UINT m_nHelpID = 0;
    UINT m_nTimeoutSeconds = 0;
    UINT_PTR m_nTimerID = 0;
    int m_nDefaultButtonID = -1;
    int m_nCancelButtonID = -1;
    bool m_bLockButtonsDuringTimeout = false;
    bool m_bIconAreaEmpty = false;
    std::vector<msgbox_button_info_t*> m_arrButtons;
    CExtLabel m_wndIcon;
    CExtLabel m_wndLabelMsg;
    CMessageEdit m_wndEditMsg;
    int m_nButtonWidth = 0, m_nButtonHeight = 0;
    int m_nCheckBoxWidth = 0, m_nCheckBoxHeight = 0;
    int m_nMessageWidth = 0, m_nMessageHeight = 0;
    int m_nMarginX = 8, m_nMarginY = 8;
    int m_nMinButtonWidth = 50, m_nMinButtonHeight = 12;
    int m_nButtonPaddingX = 5, m_nButtonPaddingY = 1;
    int m_nCheckBoxGlyphRoom = 14;
    int m_nButtonGap = 6;
    int m_nMinEditHeight = 32, m_nMaxEditHeight = 80;
    HWND m_hWndParentMsgBox = nullptr;
    COLORREF m_clrEditText = RGB(0, 0, 0);
    COLORREF m_clrEditBack = RGB(255, 255, 255);
    CExtBitmap m_bmpIcon;
    // The buttons and check box made by CreateButtons and CreateCheckBox.
    std::vector<HWND> m_arrButtonWnds;
    HWND m_hWndCheckBox = nullptr;
};

// Shows a message box and answers the id of the button that closed it, or
// the remembered answer.
int ExtMsgBoxRun(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption = nullptr, UINT nMsgBoxStyle = MB_OK,
                 UINT nHelpID = 0, LPCTSTR strUniqueID = nullptr, UINT nMsgBoxStyleEx = 0, UINT nTimeoutSeconds = 0,
                 bool bLockButtonsDuringTimeout = false, const CExtBitmap* pBmpIcon = nullptr);
int ExtMsgBox(HWND hWndParent, LPCTSTR strMessage, LPCTSTR strCaption = nullptr, UINT nMsgBoxStyle = MB_OK,
              UINT nHelpID = 0, LPCTSTR strUniqueID = nullptr, UINT nMsgBoxStyleEx = 0, UINT nTimeoutSeconds = 0,
              bool bLockButtonsDuringTimeout = false, const CExtBitmap* pBmpIcon = nullptr);
// nCaptionID 0: the application's name.
int ExtMsgBoxFromResourceRun(HWND hWndParent, UINT nMessageID, UINT nCaptionID = 0, UINT nMsgBoxStyle = MB_OK,
                             UINT nHelpID = 0, LPCTSTR strUniqueID = nullptr, UINT nMsgBoxStyleEx = 0,
                             UINT nTimeoutSeconds = 0, bool bLockButtonsDuringTimeout = false,
                             const CExtBitmap* pBmpIcon = nullptr);
int ExtMsgBoxFromResource(HWND hWndParent, UINT nMessageID, UINT nCaptionID = 0, UINT nMsgBoxStyle = MB_OK,
                          UINT nHelpID = 0, LPCTSTR strUniqueID = nullptr, UINT nMsgBoxStyleEx = 0,
                          UINT nTimeoutSeconds = 0, bool bLockButtonsDuringTimeout = false,
                          const CExtBitmap* pBmpIcon = nullptr);

// Makes the message box the frame's message-box service
// (CExtMessageBoxServices), called by InstallToolkitServices.
void InstallMessageBoxServices();
