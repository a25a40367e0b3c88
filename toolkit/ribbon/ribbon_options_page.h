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
#include "toolkit/frame/wff.h"
#include "toolkit/ribbon/ribbon_options_ids.h"
#include "toolkit/toolbar/customize/customize_command_list_box.h"

class CExtRibbonBar;
class CExtRibbonOptionsDialog;

class CExtRibbonOptionsPage : public CExtResizableDialog
{
    DECLARE_DYNAMIC(CExtRibbonOptionsPage)
public:
    // The template's title control, drawn by the page itself.
    static constexpr UINT kTitleControlId = IDC_EXT_RIBBON_OPTIONS_PAGE_TITLE;
    // The page's picture (top left corner).
    static constexpr UINT kBackgroundBitmapId = IDB_EXT_RIBBON_OPTIONS_PAGE;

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
    // The white background, the picture and the title (rcPaint in the
    // page's client coordinates).
    virtual void PaintBackground(CDC& dc, const CRect& rcPaint);

    const CString& GetCaption() const { return m_sCaption; }

    // A push button with the page's one look: always the theme's framed
    // push button (never the flat face of BS_FLAT), whatever the template
    // asks.
    class CSimpleButton : public CExtButton
    {
    public:
        CSimpleButton();

    protected:
        void PreSubclassWindow() override;
    };

    // A push button whose text is a "Marlett" glyph sized from the button.
    class CSimpleMarlettButton : public CSimpleButton
    {
    public:
        CSimpleMarlettButton();
        // The glyph's point size in tenths for a client area: n = 2/3 of
        // the smaller side (6 when that is 5 or less), scaled from 96
        // pixels per inch to the screen's horizontal pixels per inch.
        static int CalcGlyphPointSize(const CSize& sizeClient, int nPixelsPerInchX);

    protected:
        void PreSubclassWindow() override;

        CFont m_fontMarlett;
    };

    // A label whose background is the page's: its DC is shifted into the
    // page's coordinates and the page paints what lies under the label.
    // Under a parent that is no page it paints as a CExtLabel.
    class CConsistentLabel : public CExtLabel
    {
    public:
        CConsistentLabel();
        void EraseBackground(CDC& dc, const CRect& rc) override;
    };

    // A command list box painted through a memory DC.
    class CSimpleFlockerFreeListBox : public CExtWFF<CExtCustomizeCommandListBox>
    {
    public:
        CSimpleFlockerFreeListBox();
    };

    // The command list with the toolkit's themed non-client scroll bars,
    // placed at the first layout message (not when the list is attached).
    // While it holds no lines its client area is the button face; adding,
    // inserting, deleting lines or setting the count repaints it at once.
    class CSimpleCommandsListBox : public CExtNCSB<CSimpleFlockerFreeListBox>
    {
    public:
        CSimpleCommandsListBox();

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        bool IsEmptyList() const;
        void FillEmpty(HDC hDC);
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

    // The caption font: the theme's normal font, height and width x 5/4.
    void CreateCaptionFont();
};
