// The client's own message box: the platform message box's style word
// (button set, icon, default button, system-modal flag, help button) on a
// skinned dialog with Portuguese buttons, sized from its text. Every
// message, question and error of the client goes through it (AppMessageBox,
// reached through the client seam).
#pragma once

#include "framework/framework.h"
#include "toolkit/controls/msg_box_ids.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"

#include <functional>
#include <vector>

// The "yes to all" and "no to all" button ids are the toolkit message box's
// (IDYESTOALL, IDNOTOALL).

class CMessageBox : public CExtNCW<CExtResizableDialog>
{
public:
    struct CButtonInfo
    {
        int id = 0;
        bool enabled = true;
        CString text;
        CExtButton* button = nullptr;
    };

    // pOwner (optional) owns the box; without one the main window does.
    CMessageBox(LPCSTR text, LPCSTR caption, UINT style, CWnd* pOwner = nullptr);
    ~CMessageBox() override;

    // Appends a button. An enabled Cancel, or Ok while no escape button is
    // set, becomes the escape button.
    void AddButton(LPCSTR text, int id, bool enabled = true);
    // Index of the first button with that id, or -1.
    int FindButton(int id) const;

    int GetButtonCount() const { return int(m_buttons.size()); }
    const CButtonInfo& GetButton(int index) const { return m_buttons[size_t(index)]; }
    int GetEscapeIndex() const { return m_escape; }
    int GetDefaultIndex() const { return m_default; }
    bool IsSystemModal() const { return m_systemModal; }
    HICON GetIconHandle() const { return m_icon; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnFontChange();
    DECLARE_MESSAGE_MAP()

private:
    void EndWith(int id);

    CString m_text;
    CString m_caption;
    std::vector<CButtonInfo> m_buttons;
    int m_escape = -1;
    int m_default = -1;
    bool m_systemModal = false;
    HICON m_icon = nullptr;
    COLORREF m_textColour;
    HFONT m_font;
    CStatic* m_textWnd = nullptr;
    CStatic* m_iconWnd = nullptr;
};

// Runs the client's message box and returns the id of the button that ended
// it. The owner is the given window when it belongs to the calling thread,
// else the main window of this thread while it is enabled, else (a modal
// dialog runs) the main window's last active pop-up. While an
// answerer is installed (tests), the answerer's result is returned instead
// of showing the box, unless it answers -1.
int ShowAppMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// Tests answer the client's message boxes here: text, caption and style in,
// button id out (-1 shows the box). May be called from any thread. Empty
// removes the answerer.
using MessageBoxAnswerer = std::function<int(const char* text, const char* caption, UINT style)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
