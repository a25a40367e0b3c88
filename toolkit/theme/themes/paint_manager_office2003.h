// CExtPaintManagerOffice2003: the "Office 2003" look with gradient colours
// that follow the system's visual style, and its variant without the visual
// style's colours.
#pragma once

#include "toolkit/theme/themes/paint_manager_xp.h"

class CExtPaintManagerOffice2003 : public CExtPaintManagerXP
{
    DECLARE_SERIAL(CExtPaintManagerOffice2003)
public:
    CExtPaintManagerOffice2003();
    ~CExtPaintManagerOffice2003() override;

    UINT GetThemeNameResourceId() const override;
    void GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner, COLORREF& clrBorder,
                                 COLORREF& clrFillFrom, COLORREF& clrFillTo, COLORREF& clrText) override;
    void GetTabItemColorSet(bool bSelected, bool bIgnored, bool bEnabled, COLORREF& clrBorder, COLORREF& clrFill,
                            COLORREF& clrFill2, COLORREF& clrText) override;
    // In high contrast the XP rule; otherwise visual styles on, the task
    // band's colours read and a visual style recognised.
    bool IsStyleThemed() override;
    // The XP scheme, then the Office 2003 colours: at 8 bits per pixel or
    // fewer only the bar border; otherwise the scheme derived from the
    // accent colours while the look follows the visual style, else the
    // classic scheme from the system colours.
    void SetupThemeColors() override;
    // Popup shadows tinted from the light accent colour of the visual style
    // (darker, more saturated); -1, the plain shadow, in high contrast or
    // without a themed accent colour.
    COLORREF GetShadowColor() override;

    // Metrics and docker backgrounds of the line; each falls back to the XP
    // answer in high contrast (the metrics also on palette displays).
    void AdjustBarNcClientRect(CObject* pBar, RECT& rc) override;
    int GetToolBarRowGap(CObject* pToolBar) override;
    // True outside high contrast on screens of more than 8 bits per pixel for
    // docked tool bars that are no menu bars.
    bool QueryToolBarRowBackground(CObject* pToolBar) override;
    CSize GetToolBarButtonsOffset(CObject* pToolBar) override;
    CSize GetChevronGap(CObject* pToolBar) override;

    // Tab strips: a gradient strip background, the docker background behind
    // docked and MDI strips with the band in GetTabBandColor.
    void PaintTabAreaBackground(CDC& dc, const RECT& rcArea, CObject* pTabWnd, LPARAM lParam = 0) override;
    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea, const RECT& rcTabNearBorderArea,
                            DWORD dwOrientation, bool bGroupedMode, CObject* pOwner, LPARAM lParam = 0) override;
    virtual COLORREF GetTabBandColor(CObject* pOwner, LPARAM lParam);
    // Header controls: a vertical gradient background.
    void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
    // Panes in the line's task-pane colours (3027 to 3036).
    void PaintPaneBorder(CDC& dc, const RECT& rc) override;
    void PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder, bool bSelected,
                       bool bPressed, bool bHover) override;
    void PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText) override;
    void PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bAlternateColors, bool bIgnored,
                              bool bShowGlyph, bool bExpanded, bool bTopLine) override;
    void PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip) override;
    // Report header cells from the report grid's shared image.
    bool PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwFlags) override;
    bool IsThemedFloatingToolBar(CObject* pBar) override;
    CSize GetTextShiftForFlag(bool bFlag) override;
    CSize GetBarButtonShift() override;
    bool IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam = 0) override;
    // The docking rows' band: a horizontal gradient of colours 3001 to 3000
    // over the first 686 pixels, then colour 3000.
    bool PaintDockingAreaBackground(bool bClientArea, CDC* pDC, const RECT& rcArea, const RECT& rcReference,
                                    LPARAM lParam = 0) override;
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0) override;
    // The docking rows' band laid over the outer frame, shown inside rc
    // (over rc itself when the outer frame is empty).
    bool PaintDockerBackgroundRect(bool bClientArea, CDC* pDC, const RECT& rc, const RECT& rcOuterFrame,
                                   LPARAM lParam = 0) override;
    // Edit and combo frames: the XP rings with the docker background
    // around the control; the XP bodies in high contrast.
    void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
    void PaintComboFrame(CDC& dc, ComboBoxPaintData& data) override;

    // Gradient spin buttons, the dotted size gripper and the flat date
    // picker; each falls back to its base in high contrast (the gripper
    // also on palette displays).
    void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat, bool bDrawBorder,
                         bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam = 0) override;
    void PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    void PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam = 0) override;
    void PaintDatePickerHeader(CDC& dc, const RECT& rcHeader, const RECT& rcInner, int nYear, int nMonth,
                               bool bFirstMonth, bool bLastMonth, CObject* pDatePicker, LPARAM lParam = 0) override;
    // The background of a bar button whose menu is open: gradients of colours
    // 3043 to 3044 (light at the top), framed in 2008 on vertical bars;
    // nothing in high contrast or on palette displays.
    void PaintMenuTrackedButtonBackground(CDC& dc, CObject* pButton, LPARAM lParam = 0) override;
    // Outside high contrast: joined, the area in the tracked button's
    // gradient (colours 3043 to 3044).
    bool IsMenuCombinedAreaAllowed() const override;
    void PaintMenuCombinedArea(CDC& dc, const RECT& rcArea, CObject* pHelperSrc, LPARAM lParam = 0) override;

    // Bars: dotted grippers over the bar's band, no frame around docked
    // bars, the gradient band of tool bars and tool-bar rows (rounded, with
    // the end cap of the chevron), the docking-area band behind outer dock
    // bars and the pane frame of status bars. Each falls back to the XP
    // body in high contrast and on palette displays.
    void PaintGripper(CDC& dc, BarCaptionPaintData& data) override;
    void PaintDockingFrame(CDC& dc, BarFramePaintData& data) override;
    void PaintToolBarRowBackground(CDC& dc, CObject* pBar, LPARAM lParam, const RECT& rc) override;
    void PaintToolBarChevron(CDC& dc, const RECT& rc, bool bHorz, bool bNoHiddenButtons, bool bEnabled, bool bPushed,
                             bool bHover, CObject* pButton, LPARAM lParam, bool bTransparent) override;
    // The chevron's menu joins the chevron only in high contrast.
    bool QueryContentExpandPopupFlag() override;
    void PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0) override;
    void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0) override;
    void PaintControlBarBorders(CDC& dc, BarBordersPaintData& data) override;

    // Menu parts: tool-bar, bar-button and status-bar separators etched in
    // the line's colours, the expand row with a shaded ball, check marks at
    // least 18 pixels (each the XP answer in high contrast, the first two
    // also on palette displays).
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool bHighlightedAlt, CObject* pPopup,
                               LPARAM lParam = 0) override;
    int GetMenuCheckMarkSize() override;
    // Popup menus: the XP look is active only in high contrast; a dotted
    // tear-off grip; a menu dropped from a docked tool bar joins its button
    // (the XP bodies in high contrast and on palette displays).
    bool IsXpStyleActive() override;
    void PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                             LPARAM lParam = 0) override;
    void PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton, int nAttachedSide,
                                      CObject* pPopup, LPARAM lParam = 0) override;
    // Dock markers: the pictures tinted for the visual style (olive and
    // silver), the highlight's default fill from the visual style; the XP
    // bodies in high contrast and on palette displays.
    void AdjustDockMarkerBitmaps(int nMarkerKind, CExtBitmap& bmpNormal, COLORREF clrKeyNormal, CExtBitmap& bmpHover,
                                 COLORREF clrKeyHover) override;
    void PaintDockHighlightPixels(COLORREF* pSurface, int cx, int cy, bool bShaped, bool bTabOnTop, const RECT& rcOuter,
                                  const RECT& rcTab, COLORREF clrFill, COLORREF clrBorder, int nBorderWidth) override;
    void CreateDockHighlightLayer(CWnd* pWnd, int cx, int cy, bool bShaped, bool bTabOnTop, const RECT& rcOuter,
                                  const RECT& rcTab, COLORREF clrFill, COLORREF clrBorder, int nBorderWidth) override;

    // The light and the accent colour of the look (each out optional); true
    // when the theme has them: only while the look follows the visual style
    // (fixed colours for Royale and Vista or later, else derived from the
    // task band's colours).
    virtual bool GetThemeAccentColors(COLORREF* pclrLight, COLORREF* pclrAccent);
    // A two-colour gradient (-1: the theme's colours).
    virtual void PaintGradientRect(CDC& dc, RECT rc, bool bVert, CObject* pHelperSrc, LPARAM lParam,
                                   COLORREF clrFirst = COLORREF(-1), COLORREF clrSecond = COLORREF(-1));
    // The face of the chevron's end cap over rcFill, and the colours of its
    // glyphs and their shadow (-1: no shadow), which the caller set to the
    // line's defaults: gradients of the hover, pressed or chevron colours.
    virtual void PaintToolBarChevronCap(CDC& dc, const RECT& rcFill, bool bHorz, bool bPushed, bool bHover,
                                        CObject* pButton, LPARAM lParam, COLORREF& clrShadow, COLORREF& clrGlyph);

    // Without a tint (GetDisabledIconTintColor -1) a grey tinted with the
    // face colour at alpha scaled by -0.7; with one, a grey in the tint's
    // hue and lightness at saturation 0.3, alpha scaled by
    // GetDisabledIconAlphaDelta.
    bool GenerateDisabledIcon(CExtCmdIcon* pIcon) override;
    // -1 in high contrast, else the face colour (table entry 15).
    COLORREF GetDisabledIconTintColor() override;
    // 0 in high contrast, else -0.5.
    double GetDisabledIconAlphaDelta() override;

    // The colour id of the line along a docked tool bar's edge, -1 for none.
    int m_nClrIdToolBarEdge;

protected:
    // The two schemes above 8 bits per pixel.
    void SetupThemedColors(COLORREF clrLight, COLORREF clrAccent);
    void SetupClassicColors();
};

class CExtPaintManagerOffice2003NoThemes : public CExtPaintManagerOffice2003
{
    DECLARE_SERIAL(CExtPaintManagerOffice2003NoThemes)
public:
    CExtPaintManagerOffice2003NoThemes();
    ~CExtPaintManagerOffice2003NoThemes() override;

    UINT GetThemeNameResourceId() const override;
    bool IsStyleThemed() override;
    // The face colour (table entry 15), in high contrast too.
    COLORREF GetDisabledIconTintColor() override;
    // -0.7.
    double GetDisabledIconAlphaDelta() override;
};
