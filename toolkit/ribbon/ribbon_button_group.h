// CExtRibbonButtonGroup: a group of a ribbon page. Its child buttons are the
// group's commands, laid out in columns under a caption; the group can
// collapse into one button, places its dialog launchers in the caption and
// aligns its columns after layout. CExtRibbonButtonToolGroup lays its small
// buttons out in rows instead, ended by the row-break bit of each button's
// size rule.
#pragma once

#include "toolkit/ribbon/ribbon_button.h"

class CExtRibbonButtonGroup : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonGroup)
public:
    // Group state bits.
    enum : BYTE
    {
        GROUP_COLLAPSED = 0x01,
        GROUP_RELAYOUT = 0x02, // re-laying itself out from a new rectangle
        GROUP_POPUP_OPEN = 0x04,
    };
    // Caption state bit: the caption is wider than the content and the group
    // was not widened to it.
    enum : BYTE
    {
        CAPTION_CLIPPED = 0x01,
    };
    // The smallest width of a collapsed group, of a group on the page, and
    // the smallest icon side of a collapsed group.
    static constexpr int kMinCollapsedWidth = 45;
    static constexpr int kMinGroupWidth = 40;
    static constexpr int kMinCollapsedIcon = 32;
    // A separator is laid out this long, then stretched over the content.
    static constexpr int kSeparatorLayoutLength = 100;

    explicit CExtRibbonButtonGroup(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    ~CExtRibbonButtonGroup() override;

    bool IsCheckedOrTracked() const override;
    // A collapsed group opens its whole content in the page's popup: a copy
    // of its node under a new root, every group at full size; bSelectAny
    // (opened by keyboard) puts the keyboard on the popup's first button.
    // A group hosting a control window asks that window instead. Always -1.
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    // Empty for a size-0 group inside a tab button, else the node's text.
    CString GetButtonText() override;
    // Stores the rectangle and lays the group out at its corner (guarded by
    // GROUP_RELAYOUT against the layout's own SetRect).
    void SetRect(const RECT& rc) override;
    bool CanStartDrag(CPoint point) override;
    bool HasDropDown() override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    // Collapsed: as a bar button. Otherwise the caption text over the main
    // rectangle when the page reports the caption clipped; -1 without tip.
    INT_PTR GetToolTipInfo(CPoint point, TOOLINFO* pTI) override;
    // Runs no command update: only the disabled style is cleared.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    // The size LayoutGroup measures at (0, 0); a group on the quick-access
    // bar measures as a bar button.
    CSize QueryThemeSize(CDC& dc, int nLayoutKind) override;
    CRect GetButtonMargins() override;
    // Centres and spreads the columns, then lays the caption out.
    void OnAfterLayout(CDC& dc) override;
    bool ShowKeyTip(bool bShow, HDWP* phDefer = nullptr) override;
    void ShowKeyTipDeep(bool bShowSelf, HDWP* phDefer = nullptr) override;
    // A group the page's row has scrolled out comes into view before its
    // popup opens.
    void ActivateByKeyTip() override;
    // Visible, not hidden and collapsed.
    bool IsNavigable() override;
    // A collapsed group of the page is one button (its popup holds its
    // commands): the arrows and its key tip reach it; else as a parent.
    bool IsKeyTipTarget() override;
    // A group inside another button runs no hover or press animation.
    bool IsAnimationRunning(int nAnimationKind) override;

    // Collapsed when the level is at or below the collapse level; true when
    // the collapsed state changed.
    virtual bool SetRibbonCollapseLevel(int nLevel);
    // State bit 0, or always on the quick-access bar.
    virtual bool IsCollapsed() const;
    virtual void SetCollapsed(bool bCollapsed);
    virtual bool IsCaptionVisible();
    virtual CRect GetCaptionRect();
    virtual int GetGroupGap(bool bLeading);
    // The size of the collapsed group button: at least kMinCollapsedWidth.
    virtual CSize MeasureCollapsed(CDC& dc);
    // Measures the group at the origin and, with bPlace, places it and its
    // children. The answer includes both gaps; the origin is not moved.
    virtual CSize LayoutGroup(CDC& dc, CPoint ptOrigin, bool bPlace);
    virtual CRect GetContentRect();
    virtual void QueryColumnAlignment(CDC& dc, bool& bCentre, bool& bSpread);
    // Places the dialog launchers at the right end of the caption band and
    // keeps the rest of the band as the caption text rectangle.
    virtual void LayoutCaption(CDC& dc);
    virtual void SetPopupOpen(CObject* pPopup, bool bOpen);
    virtual CRect GetCaptionTextRect() const { return m_rcCaptionText; }

    bool IsCaptionClipped() const { return (m_nCaptionState & CAPTION_CLIPPED) != 0; }
    BYTE GetGroupState() const { return m_nGroupState; }

    // CExtRibbonButtonThemeServices.
    bool IsGroupCollapsed() override { return IsCollapsed(); }
    void GetGroupCaptionRect(RECT& rc) override { rc = m_rcCaptionText; }

protected:
    // What the layouts share.
    static bool IsLauncher(const CExtBarButton* pButton);
    static bool IsShown(const CExtBarButton* pButton);
    // A dialog launcher takes no place in the rows or columns: it is
    // measured, hidden when placing (the caption's layout places it) and
    // its width plus one answered.
    static int SetLauncherAside(CExtBarButton* pLauncher, CDC& dc, bool bPlace);
    CRect ChildMargins(CExtBarButton* pChild);
    int ChildSeparatorThickness(CExtBarButton* pChild, bool bHorizontal);
    static void ChildAfterLayout(CExtBarButton* pChild, CDC& dc);
    // The child's size for the layouts (kept by ribbon buttons).
    static CSize ChildLayoutSize(CExtBarButton* pChild, CDC& dc);
    // The group margins with the caption height added on its side.
    CRect MarginsWithCaption();
    // The caption's text (carriage returns removed, line feeds made blanks)
    // and its single-line width in the caption font plus 6, or 0.
    CString CaptionText();
    int MeasureCaptionTextWidth(CDC& dc);
    int MeasureCaptionTextWidthNow(CDC& dc);
    CSize MeasureCollapsedNow(CDC& dc);
    // The caption's measures are kept for one layout pass of the page;
    // false outside a pass.
    bool IsMeasuredCaptionValid();
    // Widens the content to the caption or marks the caption clipped; the
    // content width after it.
    int FitCaption(int nCaptionWidth, int nContentWidth, bool bPlace);
    // Sets the group's own rectangle without re-laying it out.
    void SetGroupRect(const CRect& rc);

    BYTE m_nGroupState;
    CRect m_rcCaptionText;
    BYTE m_nCaptionState;

private:
    struct CaptionSizes
    {
        UINT nPass = 0;
        int nTextWidth = -1;
        CSize sizeCollapsed{-1, -1};
    };
    CaptionSizes m_captionSizes;
};

class CExtRibbonButtonToolGroup : public CExtRibbonButtonGroup
{
    DECLARE_DYNCREATE(CExtRibbonButtonToolGroup)
public:
    explicit CExtRibbonButtonToolGroup(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // The rows: a row ends after a button whose node has the row-break bit
    // at its level, and at a separator.
    CSize LayoutGroup(CDC& dc, CPoint ptOrigin, bool bPlace) override;
    // Centres, spreads and centres in the row, then lays the caption out.
    void OnAfterLayout(CDC& dc) override;
    // Node flags 0x00200000, 0x00400000 and 0x00800000; all false without
    // node.
    virtual void QueryRowAlignment(CDC& dc, bool& bCentreRows, bool& bSpreadRows, bool& bCentreInRow);

protected:
    // A row ends after the child.
    static bool EndsRow(CExtBarButton* pChild);
};
