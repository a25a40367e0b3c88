// CExtEditHotKeyBase: a themed edit in which the user presses a key
// combination instead of typing text. Each key press replaces the stored
// combination (an ACCEL record) and the edit shows it as the keyboard
// layout's key names joined by "+" ("Ctrl+Shift+F5"). Derived editors (the
// keyboard page of the customization dialog, the grid's hot-key cell) react
// through the notification hooks.
#pragma once

#include "toolkit/frame/edit.h"

class CExtEditHotKeyBase : public CExtEditBase
{
    DECLARE_DYNCREATE(CExtEditHotKeyBase)
public:
    enum : BYTE
    {
        OPT_CAPTURE_TAB = 0x01,
    };

    CExtEditHotKeyBase();

    virtual void GetEmptyText(CString& sText);
    virtual void GetAccelText(CString& sText);
    // True accepts the change (old, new).
    virtual bool OnAccelChanging(const ACCEL& accelOld, const ACCEL& accelNew);
    virtual void OnAccelChanged();
    virtual void OnAccelKeyComplete();
    virtual bool IsClearingAccel(const ACCEL& accel);
    virtual bool KeyNeedsModifier(WORD nVirtKey);
    virtual bool IsIgnoredKey(WORD nVirtKey);

    const ACCEL& GetAccelRef() const { return m_accel; }
    void SetAccel(const ACCEL& accel);
    void ClearAccel();
    bool HasKey() const { return m_accel.key != 0; }
    bool IsEmpty() const { return m_accel.key == 0 && m_accel.fVirt == 0; }
    BYTE GetDefaultModifiers() const { return m_nDefaultModifiers; }
    void SetDefaultModifiers(BYTE nModifiers)
    {
        m_nDefaultModifiers = static_cast<BYTE>(nModifiers & (FSHIFT | FCONTROL | FALT));
    }
    bool IsTabCaptured() const { return (m_nHotKeyOptions & OPT_CAPTURE_TAB) != 0; }
    void SetTabCaptured(bool bCapture)
    {
        m_nHotKeyOptions =
            static_cast<BYTE>(bCapture ? (m_nHotKeyOptions | OPT_CAPTURE_TAB) : (m_nHotKeyOptions & ~OPT_CAPTURE_TAB));
    }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BYTE m_nHotKeyOptions;
    BYTE m_nDefaultModifiers;
    ACCEL m_accel;

    // Shows GetAccelText in the window.
    void RefreshText();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The key combination as text with the thread's keyboard layout: the names
// of Ctrl, Shift and Alt (in that order, each followed by "+"), then the key.
CString KeyCombinationToText(const ACCEL& accel);
// The keyboard layout's name of the virtual key, title-cased when asked,
// with the suffix appended (nothing for a key without a name).
CString VirtualKeyName(HKL hKeyboardLayout, UINT nVirtKey, LPCTSTR sSuffix, bool bTitleCase);
