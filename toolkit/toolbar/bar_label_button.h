// CExtBarLabelButton: a static text on a tool bar. It is measured and painted
// like a command button but never reacts: no animation, hover, press or
// click action, never disabled, no key tip, and nothing of it goes into the
// chevron's menu.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/bar_button.h"

class CExtBarLabelButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarLabelButton)
public:
    explicit CExtBarLabelButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // Only the bar's click hook hears of a click (it may veto; nothing
    // else happens).
    void HandleClick(CPoint point, bool bDown) override;
    void OnHover(CPoint point, bool bEnter, bool* pbHandled = nullptr) override;
    void ExecuteCommand() override;
    // The command-UI update only removes a disabled look.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    bool IsDisabled() const override;
    bool IsHover() const override;
    bool IsHighlighted() const override;
    bool IsCheckedOrTracked() const override;
    void SetHover(bool bHover = true) override;
    // Adds nothing and answers true.
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    bool IsKeyTipTarget() override;
};
