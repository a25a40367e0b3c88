// CExtRibbonOptionsPage: the base of every page of the ribbon's Options
// dialog (CExtRibbonOptionsDialog). A page is a borderless resizable child
// dialog painted on a white background with the page's picture in its top
// left corner and its title drawn over the template's control 30543. Its
// nested classes are the small controls that blend with that background.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncsb.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/toolbar/customize_command_list_box.h"

class CExtRibbonBar;
class CExtRibbonOptionsDialog;

class CExtRibbonOptionsPage : public CExtResizableDialog
{
    DECLARE_DYNAMIC(CExtRibbonOptionsPage)
public:
    // The template's title control, drawn by the page itself.
    static constexpr UINT kTitleControlId = 30543;
    // The page's picture (top left corner).
    static constexpr UINT kBackgroundBitmapId = 29514;

    explicit CExtRibbonOptionsPage(UINT nIDTemplate);
    ~CExtRibbonOptionsPage() override;

    // The owning dialog's ribbon bar, or nullptr.
    virtual CExtRibbonBar* GetRibbonBar();
    // The parent window as the Options dialog, or nullptr.
    virtual CExtRibbonOptionsDialog* GetOptionsDialog();
    // The page's dialog resource id.
    virtual UINT GetTemplateId() const = 0;
    // Called once every page of the dialog exists; false fails the dialog.
    virtual bool OnInitPage();
    // The dialog's OK: apply the page's changes to the bar.
    virtual void OnApply();
    // The dialog's Cancel: drop the page's changes (never ends the page).
    void OnCancel() override;
    // The white background, the picture and the title.
    virtual void PaintBackground(CDC& dc, const CRect& rcPaint);

    const CString& GetCaption() const { return m_sCaption; }

    // A push button with the page's flat look.
    class CSimpleButton : public CExtButton
    {
    public:
        CSimpleButton();
    };

    // A push button whose text is a "Marlett" glyph sized from the button.
    class CSimpleMarlettButton : public CSimpleButton
    {
    public:
        CSimpleMarlettButton();
    };

    // A label whose background is the page's.
    class CConsistentLabel : public CExtLabel
    {
    public:
        CConsistentLabel();
    };

    // A command list box painted through a memory DC.
    class CSimpleFlockerFreeListBox : public CExtCustomizeCommandListBox
    {
    public:
        CSimpleFlockerFreeListBox();
    };

    // The command list with the toolkit's themed non-client scroll bars.
    class CSimpleCommandsListBox : public CExtNCSB<CSimpleFlockerFreeListBox>
    {
    public:
        CSimpleCommandsListBox();
    };

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CFont m_fontCaption;
    CExtBitmap m_bmpBackground;
    COLORREF m_clrText = RGB(0, 0, 0);
    COLORREF m_clrBackground = RGB(255, 255, 255);
    CString m_sCaption;
    CString m_sTitle;
};
