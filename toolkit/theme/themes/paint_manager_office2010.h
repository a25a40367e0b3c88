// The Office 2010 looks: CExtPaintManagerOffice2010_Impl on the Office 2007
// skin engine (never installed by itself: it has no factory) and its four
// themes, each built by one step sequence from its values
// (paint_manager_office2010_skins.h).
#pragma once

#include "toolkit/base/cmd_icon.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

class CExtPaintManagerOffice2010_Impl : public CExtPaintManagerOffice2007_Impl
{
    DECLARE_DYNAMIC(CExtPaintManagerOffice2010_Impl)
public:
    // Destroys the MDI button glyphs first.
    ~CExtPaintManagerOffice2010_Impl() override;

    // The dock-site picture stretched over the whole client area (the base
    // body in high contrast or without a picture).
    bool PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
    // The minimize, restore and close buttons of a maximized MDI child shown
    // on a ribbon bar (one that shows its MDI document buttons): the ribbon
    // button face on the button grown by 3 pixels left and top and 1 right
    // and bottom, then the theme's glyph inside the content padding. Every
    // other button goes to PaintPushButtonPart. The caller's record is left
    // as it was.
    void PaintPushButtonMdiRight(CDC& dc, PushButtonPaintData& data) override;
    // The glyph index of m_arrIconMdiButton2010 for the button of this
    // record (0 minimize, 1 maximize or restore, 2 close), -1 when the
    // record is not one of those buttons on such a ribbon bar.
    static int GetRibbonMdiButtonIcon(const PushButtonPaintData& data);

    // Panes (paint/paint_panes.cpp): the Office 2007 splitter with a second
    // line of colour 3027 along its bottom, and no grip dots; both as in
    // Office 2007 in high contrast and on palette displays.
    void PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip) override;
    void PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY) override;

    // The Office 2010 ribbon (paint/ribbon/paint_ribbon_office2010.cpp): the
    // tab row in the caption band, a lower group area, groups without outer
    // gaps, top-level groups without bottom padding, a small-button minimum
    // that does not grow with the DPI, no separators after tool groups, the
    // quick-access bar in the caption after the frame's icon (which stays
    // shown), and the file button as a tab at the left of the tab row.
    bool IsRibbonTabRowInCaptionBand() override;
    int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam = 0) override;
    int GetRibbonGroupOuterGap(CObject* pGroup, bool bBefore, LPARAM lParam = 0) override;
    void GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM lParam = 0) override;
    void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam = 0) override;
    bool IsRibbonToolGroupSeparatorShown(CObject* pToolGroup = nullptr, LPARAM lParam = 0) override;
    int GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM lParam = 0) override;
    bool IsNcFrameIconShownWithRibbon() override;
    bool LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam = 0) override;

    // The values that tell the four themes apart.
    struct Office2010Skins;

    // The glyphs of the minimize, restore and close buttons of a maximized
    // MDI child shown on the ribbon (13 x 12, 32 bits per pixel).
    CExtCmdIcon m_arrIconMdiButton2010[3];

protected:
    // The Office 2007 skin engine's values; pane group captions in the
    // icon-title font's own face at normal weight.
    CExtPaintManagerOffice2010_Impl();
    // The 26 construction steps of the Office 2010 themes, read from one
    // theme's values. A resource that does not load leaves its member empty.
    void ConstructOffice2010(const Office2010Skins& skins);
};

class CExtPaintManagerOffice2010_R1 : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R1)
public:
    CExtPaintManagerOffice2010_R1();
    ~CExtPaintManagerOffice2010_R1() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2010_R2_Blue : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Blue)
public:
    CExtPaintManagerOffice2010_R2_Blue();
    ~CExtPaintManagerOffice2010_R2_Blue() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2010_R2_Silver : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Silver)
public:
    CExtPaintManagerOffice2010_R2_Silver();
    ~CExtPaintManagerOffice2010_R2_Silver() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
};

class CExtPaintManagerOffice2010_R2_Black : public CExtPaintManagerOffice2010_Impl
{
    DECLARE_SERIAL(CExtPaintManagerOffice2010_R2_Black)
public:
    CExtPaintManagerOffice2010_R2_Black();
    ~CExtPaintManagerOffice2010_R2_Black() override;

    UINT GetThemeNameResourceId() const override;
    // The skin engine's scheme with this theme's colours.
    void SetupThemeColors() override;
    // The black preset, then the skinned body: as the Obsidian theme's dark
    // preset with RGB(220,220,220) for the light caption, and a button on a
    // ribbon page gets it too when it has a caption and its node sits in
    // the ribbon's right-side buttons. Works on a copy of the record.
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override;
    // Whether a button on a ribbon page is one of the captioned buttons at
    // the right end of the tab row.
    static bool IsCaptionedRibbonRightButton(CObject* pOwner);
    // Strip buttons with light grey glyphs (black in popup menus).
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam, bool bNoFrame) override;
    // As the Obsidian theme's, with RGB(220,220,220) for enabled texts.
    COLORREF GetControlTextColor(CDC& dc, bool bEnabled, bool bIgnored, bool bHover, bool bPushed, CObject* pHelperSrc,
                                 LPARAM lParam = 0) override;
};
