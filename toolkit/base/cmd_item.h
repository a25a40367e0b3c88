// CExtCmdItem: one command id of one command profile: its texts for menus,
// tool bars, tips and the status bar, its icon (an index into the profile's
// icon array), its state as the last user-interface update left it, option
// bits that menus, tool bars and the customization pages read, four numbers
// for field buttons, and a usage counter behind the rarely-used commands of
// personalised menus. Menus, bars and the ribbon keep no texts or icons of
// their own for plain commands: they ask the command item.
//
// CExtCmdItemUI is the framework's command-update object whose answers go
// into a command item.
#pragma once

#include "framework/framework.h"

class CExtCmdProfile;
class CExtPaintManager;

class CExtCmdItem
{
public:
    // Bits of the flag word (m_dwStateFlags).
    enum : DWORD
    {
        STATE_DISABLED = 0x00000001,
        STATE_CHECK = 0x00000002,
        STATE_RADIO = 0x00000004,
        STATE_INDETERMINATE = 0x00000008,
        STATE_BASICCMDPROP = 0x00000010,   // always shown, never counted
        STATE_NO_USAGE_COUNT = 0x00000020, // usage counting off
        STATE_POPUP_COMMAND = 0x00000040,  // a sub-menu id of the menu bar; not stored in the statistics
        STATE_TEXT_FIELD = 0x00000400,
        STATE_COMBO_FIELD = 0x00001400,
        STATE_DATE_FIELD = 0x10000400,
        STATE_UNDO_REDO_BUTTON = 0x20000000,
        STATE_CHECK_BOX_BUTTON = 0x40000000,
        STATE_RADIO_BOX_BUTTON = 0x80000000,
        // The three bits that check, radio and indeterminate share; the
        // three field kinds' bits.
        STATE_CHECK_GROUP = STATE_CHECK | STATE_RADIO | STATE_INDETERMINATE,
        STATE_FIELD_GROUP = STATE_TEXT_FIELD | STATE_COMBO_FIELD | STATE_DATE_FIELD,
    };
    // Bit of the second flag word (m_dwExStateFlags).
    enum : DWORD
    {
        EX_STATE_EXTRA_OPTION = 0x00000001,
    };

    explicit CExtCmdItem(UINT nCmdID = 0);
    CExtCmdItem(const CExtCmdItem& other);
    CExtCmdItem& operator=(const CExtCmdItem& other);

    // Every field of the other item (profile and usage count too).
    virtual void AssignFrom(const CExtCmdItem& other);
    // The other item's icon index when it has one, and each of its texts
    // that is not empty.
    virtual void UpdateFrom(const CExtCmdItem& other);
    // When the profile's total usage has reached 0xFFFFFFFE, halves the total
    // and every usage count of the profile.
    virtual void AnalyzeUsageOverflow();
    virtual ~CExtCmdItem();
    // Empties the tool tip and the status text.
    virtual void ResetTips();
    // Reads "status text\ntool tip" from the string resource of the command
    // id through the resource manager: tabs become blanks, "\r" is dropped;
    // split at the last "\n", both parts trimmed; without "\n" all of it is
    // the status text. False for id 0, an id with the high bit set, or a
    // missing or empty string (the tips are then empty).
    virtual bool LoadTipsFromResource();
    // Takes the other item's icon index when this one has none, and its
    // menu, tip, status and accelerator texts where this one's are empty.
    virtual void FillEmptyFrom(const CExtCmdItem& other);

    // Flags: a setter with true sets the bits of its value, with false clears
    // them.
    virtual void SetBasicCommand(bool bOn = true);
    // Also true for the special id ranges (IsSpecialCommandId).
    virtual bool IsBasicCommand() const;
    virtual bool IsRarelyUsed() const;
    virtual void SetNoUsageCount(bool bOn = true);
    // False for the special id ranges.
    virtual bool IsNoUsageCount() const;
    // The disabled bit is inverted: Enable(true) clears it.
    virtual void Enable(bool bOn = true);
    virtual bool IsEnabled() const;
    // Check, radio and indeterminate exclude each other: each setter first
    // clears all three.
    virtual void SetCheck(bool bOn = true);
    virtual bool IsChecked() const;
    virtual void SetRadio(bool bOn = true);
    virtual bool IsRadio() const;
    virtual void SetIndeterminate(bool bOn = true);
    virtual bool IsIndeterminate() const;
    virtual void SetPopupCommand(bool bOn = true);
    virtual bool IsPopupCommand() const;
    virtual void SetOptionBit7(bool bOn = true);
    virtual bool IsOptionBit7() const;
    virtual void SetOptionBit8(bool bOn = true);
    virtual bool IsOptionBit8() const;
    virtual void SetOptionBit9(bool bOn = true);
    virtual bool IsOptionBit9() const;
    // The field kinds exclude each other: each setter first clears the bits
    // of all three. A test is true when all bits of its value are set, so
    // IsTextField is also true for combo and date fields.
    virtual void SetTextField(bool bOn = true);
    virtual bool IsTextField() const;
    virtual void SetOptionBit11(bool bOn = true);
    virtual bool IsOptionBit11() const;
    virtual void SetComboField(bool bOn = true);
    virtual bool IsComboField() const;
    virtual void SetDateField(bool bOn = true);
    virtual bool IsDateField() const;
    virtual void SetOptionBit13(bool bOn = true);
    virtual bool IsOptionBit13() const;
    virtual void SetOptionBit14(bool bOn = true);
    virtual bool IsOptionBit14() const;
    virtual void SetUndoRedoButton(bool bOn = true);
    virtual bool IsUndoRedoButton() const;
    virtual void SetCheckBoxButton(bool bOn = true);
    virtual bool IsCheckBoxButton() const;
    virtual void SetRadioBoxButton(bool bOn = true);
    virtual bool IsRadioBoxButton() const;
    virtual void SetOptionBit15(bool bOn = true);
    virtual bool IsOptionBit15() const;
    virtual void SetOptionBit16(bool bOn = true);
    virtual bool IsOptionBit16() const;
    virtual void SetOptionBit17(bool bOn = true);
    virtual bool IsOptionBit17() const;
    virtual void SetOptionBit18(bool bOn = true);
    virtual bool IsOptionBit18() const;
    virtual void SetOptionBit19(bool bOn = true);
    virtual bool IsOptionBit19() const;
    virtual void SetOptionBit20(bool bOn = true);
    virtual bool IsOptionBit20() const;
    virtual void SetOptionBit21(bool bOn = true);
    virtual bool IsOptionBit21() const;
    virtual void SetExtraOption(bool bOn = true);
    virtual bool IsExtraOption() const;

    // Lets the target's update handlers set the item's state (disabled when
    // no handler exists); system and reserved commands are enabled without
    // asking. True when a handler took it.
    virtual bool UpdateFromCmdTarget(CCmdTarget* pCmdTarget, UINT nIndex = 0);
    // Delivers the command to the window's owner (its parent without one).
    virtual bool DeliverToOwner(CWnd* pWnd, bool bSend = false);
    virtual bool Deliver(CWnd* pWnd, bool bSend = false);
    // Counts one use, then sends or posts WM_SYSCOMMAND (system commands,
    // lParam the cursor position) or WM_COMMAND (lParam 0) with the id.
    // True when the message was sent (non-zero answer) or posted.
    virtual bool DeliverToHwnd(HWND hWnd, bool bSend = false);
    virtual UINT GetUsageCount() const;
    // Usage count * 100 / the profile's total usage; 0 without uses.
    virtual UINT GetUsagePercent() const;
    // Nothing for a basic command or one without usage counting.
    virtual void IncrementUsageCount();
    // Nothing for a basic command; unless usage counting is off, the count
    // becomes 0.
    virtual void ResetUsageCount();
    virtual UINT GetProfileTotalUsage() const;
    virtual UINT GetProfileRarelyUsedPercent() const;
    // 100 at most.
    virtual void SetProfileRarelyUsedPercent(UINT nPercent);

    // The system changes, passed on to the item's icon in its profile.
    virtual void OnPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);

    // The menu text; when empty the tool tip; when empty the tool-bar text.
    virtual CString GetDisplayText() const;
    virtual void GetDisplayText(CString& strText) const;
    virtual void GetStatusText(CString& strText) const;
    // Whether the usage statistics keep the command: used at least once, not
    // basic, counted, no popup command and no system command.
    virtual bool IsUsageStored() const;

    // System commands (0xF000-0xF1EF), recent-file commands (0xE110-0xE11F),
    // OLE verbs (0xE210-0xE21F) and the toolkit's reserved ids (0xFF00-0xFF09).
    static bool IsSpecialCommandId(UINT nCmdID);
    // 0xF000-0xF1EF.
    static bool IsSystemCommandId(UINT nCmdID);

    CExtCmdProfile* m_pProfile;
    UINT m_nCmdID;
    int m_nIconIdx; // into the profile's icon array, -1 for none
    DWORD m_dwStateFlags;
    DWORD m_dwExStateFlags;
    CString m_sMenuText;    // without the accelerator part
    CString m_sToolbarText; // on a tool-bar button
    CString m_sTipTool;     // tool tip
    CString m_sTipStatus;   // status-bar prompt
    CString m_sAccelText;   // the key text at the right of a menu item
    // Field buttons: a user value, the text field's width, the drop-down
    // list's width (-2 as wide as the field, -1 as wide as its widest item)
    // and its highest height, in pixels. Copied as they are.
    int m_nLParam;
    int m_nTextFieldWidth;
    int m_nDropDownWidth;
    int m_nDropDownHeight;
    UINT m_nUsageCount;

protected:
    void SetStateBits(DWORD dwBits, bool bOn);
    bool HasStateBits(DWORD dwBits) const { return (m_dwStateFlags & dwBits) == dwBits; }
};

// A command-update object whose answers go into a command item.
class CExtCmdItemUI : public CCmdUI
{
public:
    CExtCmdItemUI(CExtCmdItem* pCmdItem, int nIndexMax = 0);

    void Enable(BOOL bOn = TRUE) override;
    // 0 and 1 check or uncheck; any other value makes it indeterminate.
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    // The menu text (nullptr empties it).
    void SetText(LPCTSTR lpszText) override;

    CExtCmdItem* m_pCmdItem;
};
