// CExtRibbonButton: a tool-bar button on a ribbon page. Its size (large icon
// with text below, small icon with text, small icon alone), icon and text
// come from its ribbon node; the installed theme measures and paints it.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/theme_services.h"
#include "toolkit/toolbar/bar_button.h"

class CExtPopupMenuWnd;
class CExtRibbonNode;
class CExtRibbonPage;

class CExtRibbonButton : public CExtBarButton, public CExtRibbonButtonThemeServices
{
    DECLARE_DYNCREATE(CExtRibbonButton)
public:
    explicit CExtRibbonButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
    ~CExtRibbonButton() override;

    // The bar when it is a ribbon page, else nullptr.
    CExtRibbonPage* GetRibbonPage() const;
    // The active node when it is a ribbon node.
    CExtRibbonNode* GetRibbonNodeOfButton() const;
    // 2 without node, 0 in the quick-access and right-side collections,
    // else the node's current size.
    int GetRibbonSize() { return RibbonGetLayout(); }

    // 2 without ribbon node, 0 when the node sits in the quick-access or the
    // right-side collection, else the node's current size.
    int RibbonGetLayout() override;
    // The command text, empty at size 0.
    CString GetButtonText() override;
    // The node's text whatever its display style (a ribbon button shows
    // its icon and its text), else the bar button's text; none for a
    // separator.
    CString GetNodeText();
    // At size 2 the theme's drop-down part of a large button.
    CRect GetDropDownRect() const override;
    // True when the node has children.
    bool HasDropDown() override;
    // The theme's size for the button.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    // The node's icon of the button's size, made once from the other size
    // and kept in the node when missing.
    CExtCmdIcon* GetIconPtr() override;
    // A separator as the theme's ribbon separator, a parent by its shown
    // children, any other as a bar button.
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;

    // What the ribbon asks of every button on its page.
    // The rectangle without the separate drop-down part.
    virtual CRect GetMainRect() const;
    // The page's margins for the button.
    virtual CRect GetButtonMargins();
    // The page's separator thickness (2).
    virtual int GetSeparatorThickness(bool bHorizontal);
    // Called after the page laid the buttons out.
    virtual void OnAfterLayout(CDC& dc);
    // The keyboard may stop on the button.
    virtual bool IsNavigable();
    // A drag of the button may start at the point (customize mode).
    virtual bool CanStartDrag(CPoint point);
    // The text measured with the page's button font, widened by the theme's
    // drop-down arrow area of a large button; (0, 0) for an empty text.
    virtual CSize MeasureCaption(CDC& dc);
    // QueryThemeSize(dc, -1) for the page's layouts, kept per level of the
    // node while the page's measuring generation, the theme, the node's text
    // and, at that level, the button's size kind, icon and drop-down stay the
    // same (the text shows at some levels and not at others, so each level
    // keeps what it was measured with). Measured afresh without ribbon node,
    // off a ribbon page, while the page's cache is off and for buttons that
    // are not cacheable.
    CSize QueryLayoutSize(CDC& dc);
    // Whether the layout size depends on nothing but the level, the size
    // kind, the text, the icon and the drop-down: true for plain ribbon
    // buttons.
    virtual bool IsLayoutSizeCacheable();

protected:
    // Shown on its bar (visible, without the hidden style).
    bool IsShownOnBar() const;
    // Tracks a drop-down popup of the button (screen point, exclusion
    // rectangle): the button becomes the tool bars' tracked drop-down button
    // and its bar's tracking button. A popup that cannot be tracked cancels
    // every bar's tracking. False when it was not tracked or the bar is gone.
    bool TrackDropDownPopup(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point, const CRect& rcExclude);

private:
    // The sizes measured at each level (bit n of the mask: level n) and
    // what they were measured with: the node's text for all levels, the
    // size kind, icon and drop-down for each.
    struct LevelSize
    {
        CSize size;
        int nKind = 0;
        bool bIcon = false;
        bool bDropDown = false;
    };
    struct LayoutSizes
    {
        UINT nGeneration = 0;
        const void* pTheme = nullptr;
        CString sNodeText;
        UINT nTextPass = 0; // the page's layout pass that compared the text last
        DWORD dwValid = 0;
        LevelSize levels[32];
    };
    LayoutSizes m_layoutSizes;
};
