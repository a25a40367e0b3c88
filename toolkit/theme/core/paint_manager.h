// CExtPaintManager: the theme interface. One object of this class or of one
// of its theme classes is installed in the process-wide holder
// (CExtPaintManager::CExtPaintManagerAutoPtr, g_PaintManager), and every
// toolkit window measures and paints through it. The class itself is the
// "Office 2000" look; each theme class overrides what differs.
//
// The operations are virtual and keep one order, the order of the theme
// interface: later theme classes and painters fill them in. Each painting or
// metric operation takes, after its own arguments, the object that asks (a
// window, bar, button, menu or nullptr) and an lParam, and passes both on to
// every colour query, so that a theme may answer per asking object. A
// colour argument of -1 means the theme's default. Hooks answer a neutral
// value (false, -1, 0, an empty size, nullptr) when they have nothing to add,
// and the caller then does its own thing. Objects of later subsystems are
// passed as CObject* (or CWnd* for windows); records nested in classes of
// later subsystems (tab items, gallery items, page items) as const void*.
//
// A theme object is inert after construction: its colours, brushes and fonts
// are built when the holder installs it (RefreshFontsAndSysColors,
// SetupThemeColors, SetupHelperBrushes) and again on every system change.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/animation.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_icon.h"

#include <uxtheme.h>

class CExtCustomizeCmdScreenTip; // the screen-tip record of the tool bars

class CExtPaintManager : public CObject
{
    DECLARE_SERIAL(CExtPaintManager)
public:
    // The process-wide holder of the installed theme.
    class CExtPaintManagerAutoPtr;

    // Records the painters take (each built by its caller for one call).
    class PushButtonPaintData;
    class CheckRadioPaintData;
    class ControlFramePaintData;
    class ComboBoxPaintData;
    class BarCaptionPaintData;
    class BarFramePaintData;
    class MenuItemPaintData;
    class BarBordersPaintData;
    class ShortcutListItemPaintData;
    class NcButtonPaintData;
    class TextFieldPaintData;
    class BarBackgroundPaintData;
    class RibbonFileMenuButtonData;
    class ProgressPaintParams;
    class PAINTSCROLLBARDATA;
    class SCROLLBARSKINDATA;
    // A built-in glyph picture and the dock-marker painters.
    class GlyphImage;
    class DockMarkerBase;
    class DockMarkerBeta2;
    class DockMarker2008XP;
    class DockMarker2008Vista;
    class DockMarker2010;

    // "CExtPaintManager::g_nMsgPaintInheritedBackground": sent up a window's
    // parent chain with a BarBackgroundPaintData* in WPARAM (LPARAM 0) by
    // PaintInheritedBackground.
    static UINT g_nMsgPaintInheritedBackground;

    // Inert: empty colour and brush tables, the half-tone palette, no font
    // and no brush yet.
    CExtPaintManager();
    ~CExtPaintManager() override;

    void Serialize(CArchive& ar) override;

    // ---- scaling, identity and visual style ------------------------------

    // Axis 0 horizontal, 1 vertical, 2 both: the holder's switches.
    virtual bool IsUiScalingEnabled(int nAxis) const;
    // A pixel value scaled by the screen's resolution along an axis (axis 2:
    // the average); unchanged for another axis or while scaling is off.
    virtual int UiScale(int nValue, int nAxis = 0) const;
    virtual void RecreateRibbonFonts();
    // The string id of the theme's display name.
    virtual UINT GetThemeNameResourceId() const;
    virtual int GetMenuSeparatorHeight() const;
    virtual void PaintTabAreaBackground(CDC& dc, const RECT& rcArea, CObject* pTabWnd, LPARAM lParam = 0);
    // The colours of a notebook-style tab item.
    virtual void GetOneNoteTabItemColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrInner,
                                         COLORREF& clrBorder, COLORREF& clrFillFrom, COLORREF& clrFillTo,
                                         COLORREF& clrText);
    // The colours of a plain tab item (the second flag is not read).
    virtual void GetTabItemColorSet(bool bSelected, bool bIgnored, bool bEnabled, COLORREF& clrBorder,
                                    COLORREF& clrFill, COLORREF& clrFill2, COLORREF& clrText);
    // Whether the theme follows the system's visual style.
    virtual bool IsStyleThemed();
    // 0 none; 1 Luna blue, 2 Luna olive, 3 Luna silver, 4 Royale (the
    // holder's detection); else on Vista or later 6 with composition, 5 with
    // visual styles.
    virtual int GetVisualStyleKind();
    // The system's button face is white or black.
    virtual bool IsHighContrast();
    // What the theme adds to the stream that keeps another holder in step.
    virtual void SerializeSynchronizationData(CArchive& ar);
    // The animation of a kind of element (pHelperSrc: the window or bar
    // button that animates, pClient: the animated element).
    virtual const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                  const CExtAnimationClient* pClient,
                                                                  LPARAM lParam = 0);
    // Called by windows after they painted into a memory DC, before it is
    // flushed.
    virtual void OnPaintSessionComplete(CObject* pPainter, int nFlag);

    // ---- skinned non-client frames --------------------------------------

    virtual bool NcFrameIsSupported(const CWnd* pWnd, LPARAM lParam = 0);
    // A region the caller owns (for SetWindowRgn), nullptr for none.
    virtual HRGN NcFrameGetRegion(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0);
    virtual int NcFrameGetCaptionHeight(bool bActive, const CWnd* pWnd, LPARAM lParam = 0);
    // The caption height added to rcBordersWithCaption.
    virtual int NcFrameGetBorders(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam = 0);
    virtual void NcFramePaint(CDC& dc, HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags, const RECT& rcWnd,
                              const RECT& rcClient, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                              const RECT& rcMinimize, const RECT& rcMaximizeRestore, const RECT& rcClose, bool bActive,
                              bool bEnabled, bool bMaximized, int nStateHelp, int nStateMinimize,
                              int nStateMaximizeRestore, int nStateClose, const CWnd* pWnd, LPARAM lParam = 0);
    virtual void NcFrameGetElementRect(RECT& rcElement, UINT nHitTest, bool bScreenCoordinates, bool bResizableH,
                                       bool bResizableV, HICON hIcon, const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo,
                                       LPARAM lParam = 0);
    virtual void NcFrameLayoutCaption(HICON hIcon, LPCTSTR lpszCaption, UINT nDrawTextFlags, RECT& rcIcon, RECT& rcText,
                                      RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore, RECT& rcClose,
                                      const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo, LPARAM lParam = 0);

    // ---- floating frames, control bars, bar buttons, status bars ----------

    virtual bool GetFloatingFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight, const CWnd* pFrame,
                                         const CObject* pBar, LPARAM lParam = 0);
    virtual bool OnFloatingFrameNcCalcSize(NCCALCSIZE_PARAMS* pParams, const CWnd* pFrame, const CObject* pBar,
                                           LPARAM lParam = 0);
    virtual bool GetFloatingFrameCaptionRect(RECT& rcCaption, const CWnd* pFrame, const CObject* pBar,
                                             LPARAM lParam = 0);
    virtual void PaintBarSeparatorArea(CDC* pDC, const RECT& rc, bool bHorz, CObject* pBar, LPARAM lParam = 0);
    virtual bool GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject* pButton, CObject* pPrevButton,
                                    CObject* pBar, LPARAM lParam = 0);
    virtual void GetBarNcPadding(RECT& rcPadding, CObject* pBar, LPARAM lParam = 0);
    // -1: the bar's own default.
    virtual int GetBarSeparatorWidth(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarSeparatorHeight(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarCaptionExtentVert(CObject* pBar, LPARAM lParam = 0);
    virtual int GetBarCaptionExtentHorz(CObject* pBar, LPARAM lParam = 0);
    virtual LRESULT ExtensionHookA(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3);
    virtual CSize GetBarButtonExtraSize(CObject* pButton, LPARAM lParam = 0);
    virtual void AdjustBarButtonSize(CObject* pButton, SIZE& size);
    virtual HFONT GetToolBarFont(bool bVert, CObject* pToolBar, LPARAM lParam = 0);
    virtual bool ExtensionHookB(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4, LPARAM lParam5);
    virtual bool MeasureContentExpandButton(SIZE& sizeOut, const SIZE& sizeIn, bool bHorz, int nValue, CObject* pButton,
                                            LPARAM lParam = 0);
    virtual bool IsStatusPaneOutlineHidden(CObject* pStatusBar, LPARAM lParam = 0);
    virtual bool PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar, LPARAM lParam = 0);
    virtual bool PaintStatusPaneBackground(CDC* pDC, int nPane, const RECT& rc, CObject* pStatusBar, LPARAM lParam = 0);
    virtual bool PaintStatusPaneText(CDC* pDC, int nPane, const RECT& rc, UINT nPaneStyle, HICON hIcon,
                                     LPCTSTR lpszText, UINT nDrawTextFlags, COLORREF clrText, CObject* pStatusBar,
                                     LPARAM lParam = 0);
    virtual bool PaintStatusPaneSeparator(CDC* pDC, int nPane, const RECT& rcPaneLeft, int nNextPaneLeft,
                                          CObject* pStatusBar, LPARAM lParam = 0);
    virtual bool GetButtonFont(HFONT& hFont, CObject* pButton, LPARAM lParam = 0);
    // A replacement of a dialog template in global memory (the caller frees
    // it), nullptr to keep the template.
    virtual HGLOBAL QueryTemplateFont(LPCDLGTEMPLATE lpTemplate, CObject* pDialog, bool bWizard, LPARAM lParam = 0);

    // ---- fonts, colours and brushes ------------------------------------

    // New fonts the caller owns: the system menu font (CreateUiFontFromMetrics)
    // and the small-caption font at weight 400; the stock DEFAULT_GUI_FONT
    // (else SYSTEM_FONT) when the system makes none.
    virtual HFONT CreateNormalFont();
    virtual HFONT CreateCaptionFont();
    // Re-reads the visual style, the fonts and the system colours.
    virtual void RefreshFontsAndSysColors();
    // The system brush of an index 0 to 49.
    virtual HBRUSH GetBrush(int nSysColor);
    // A colour index (0 to 49: system colours) or a toolkit colour id
    // (1000 and up).
    // An id without a map entry, or an index outside the table, answers
    // table entry 15; before the first RefreshFontsAndSysColors the system
    // colour.
    virtual COLORREF GetColor(int nColor, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // GetColor with the same arguments.
    COLORREF QueryColor(int nColor, CObject* pHelperSrc, LPARAM lParam);
    // Overwrites table entry nIndex when it lies in the table, else appends
    // the colour; the entry's index.
    int InstallColor(COLORREF clr, int nIndex = -1);
    // Entries 0 to 49 of the colour and brush tables from the system.
    void ReloadSysColorTables();
    // The half-tone brushes for a screen of that depth: 16 x 16 dither
    // patterns at 8 bits per pixel or fewer, solid mixed colours above.
    void CreateHelperBrushes(int nScreenBitsPerPixel);
    virtual COLORREF GetMenuBackgroundColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The background colour of a window the theme paints as a list or page
    // (colour id 1000 here); -1: none, the caller fills nothing.
    virtual COLORREF GetWindowBkColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The tint of popup shadows, -1 for the plain dark shadow.
    virtual COLORREF GetShadowColor();
    virtual void AdjustBarNcClientRect(CObject* pBar, RECT& rc);
    virtual int GetToolBarRowGap(CObject* pToolBar);
    // Whether the theme paints a band of its own behind each row of a docked
    // tool bar (PaintToolBarRowBackground): false here.
    virtual bool QueryToolBarRowBackground(CObject* pToolBar);
    virtual bool IsThemedFloatingToolBar(CObject* pBar);
    // The tool bar's four borders (left, top, right, bottom in the rectangle)
    // and its gripper extents (across a horizontal bar, across a vertical
    // one); false keeps the bar's defaults (1, 0, 1, 0 and 10, 8).
    virtual bool QueryToolBarMetrics(CObject* pToolBar, RECT& rcBorders, SIZE& sizeGripperExtents);
    // Moved onto every laid-out button of a docked tool bar.
    virtual CSize GetToolBarButtonsOffset(CObject* pToolBar);
    // Kept free between the chevron and the last button before it.
    virtual CSize GetChevronGap(CObject* pToolBar);
    // The size of the customize-mode resizer (the frame dragged over a field
    // button whose width changes): 6 x 6 in every theme.
    virtual CSize GetCustomizeResizerMetric();
    // Whether lines are drawn between the rows of a wrapped tool bar, and
    // the painter of one such line over the row rectangle.
    virtual bool IsToolBarRowSeparated(CObject* pToolBar);
    virtual void PaintToolBarRowSeparator(CDC& dc, const RECT& rcRow, CObject* pToolBar);
    // Rebuilds the colour-id map; every override runs its base's version
    // first (the base cuts the table back to its system entries).
    virtual void SetupThemeColors();
    // Re-creates the twelve half-tone brushes for the screen's depth.
    virtual void SetupHelperBrushes();
    virtual CSize GetPushedContentOffset();

    // ---- glyphs ----------------------------------------------------------

    virtual void LoadTreeGridExpandGlyph(CExtCmdIcon& icon, bool bExpanded, bool bModern);
    // Colour table: COLORREF by colour index (index 0 is never drawn).
    virtual void PaintGlyph(CDC* pDC, int x, int y, const GlyphImage& glyph, const COLORREF* pColorValues);
    virtual void PaintGlyphCentered(CDC* pDC, const RECT& rc, const GlyphImage& glyph, const COLORREF* pColorValues);

    // ---- tool bars, menus and tabs -----------------------------------------

    virtual void PaintToolBarRowBackground(CDC& dc, CObject* pBar, LPARAM lParam, const RECT& rc);
    virtual void PaintToolBarChevron(CDC& dc, const RECT& rc, bool bHorz, bool bNoHiddenButtons, bool bEnabled,
                                     bool bPushed, bool bHover, CObject* pButton, LPARAM lParam, bool bTransparent);
    // The chevron's menu is painted as one shape with the chevron (the
    // menu's track flag 0x20). False here.
    virtual bool QueryContentExpandPopupFlag();
    virtual void PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool bHighlightedAlt,
                                       CObject* pPopup, LPARAM lParam = 0);
    virtual void PaintMenuScrollButton(CDC& dc, bool bHover, bool bPushed, bool bUp, const RECT& rc,
                                       CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void PaintMenuTearOffBar(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pPopup,
                                     LPARAM lParam = 0);
    virtual int GetMenuCheckMarkSize();
    // Each out colour is optional.
    virtual void GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight, COLORREF* pclrDark,
                                    CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // One item of a tab strip (nItemIndex is passed on to every colour query).
    virtual void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                              bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                              const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                              CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                              COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited);
    virtual bool QueryTabWndHoverTracking(CObject* pTabWnd, LPARAM lParam = 0);
    virtual void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                    const RECT& rcTabNearBorderArea, DWORD dwOrientation, bool bGroupedMode,
                                    CObject* pOwner, LPARAM lParam = 0);
    virtual void PaintTabClientAreaPlain(CDC& dc, const RECT& rcClient, const RECT& rcTabItemsArea,
                                         const RECT& rcTabNearBorderArea, DWORD dwOrientation, bool bGroupedMode,
                                         CObject* pOwner, LPARAM lParam = 0);
    virtual void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled,
                                bool bHover, bool bPushed, bool bGroupedMode, CObject* pOwner, LPARAM lParam,
                                bool bNoFrame);
    virtual void PaintTabNcAreaRect(CDC& dc, const RECT& rcWnd, CObject* pTabWnd, LPARAM lParam = 0);
    // The frame of a tab page container, printed around its client area;
    // the base draws the one-pixel frame of PaintTabNcAreaRect.
    virtual void PaintTabContainerBorder(CDC& dc, const RECT& rcWnd, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintTabMdiClientNcArea(CDC& dc, const RECT& rcWnd, const RECT& rcClient, const RECT& rcInner,
                                         HWND hWnd, CObject* pTabWnd, LPARAM lParam = 0);
    virtual void AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM lParam = 0);
    virtual void QueryTabWndMetrics(CObject* pTabWnd, int& nItemsIndent, int& nButtonsEndGap, int& nPageGap);
    virtual void AdjustTabItemSize(CObject* pTabWnd, const void* pItem, bool bIgnored, SIZE& sizeItem);
    virtual bool QueryTabbedBarTabGap(int& nGap, bool bTabsAtBottom, CObject* pTabWnd);
    virtual void AdjustTabButtonRect(RECT& rcButton, CObject* pTabWnd);
    // The extra thickness a strip takes when it docks into its parent's
    // layout; false when the theme has none (the strip's own then applies).
    virtual bool QueryTabWndExtraThickness(CObject* pTabWnd, int& nThickness, LPARAM lParam = 0);
    // The close button of a strip's item, in the strip's client coordinates.
    virtual void AdjustTabItemCloseButtonRect(RECT& rcCloseButton, CObject* pTabWnd);

    // ---- borders, icons, caption buttons, push buttons, check boxes --------

    virtual void PaintControlBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintIcon(CDC& dc, bool bHorz, CExtCmdIcon* pIcon, const RECT& rc, bool bPushed, bool bEnabled,
                           bool bHover, int nIconAlignment, bool bRTL, RECT* prcIcon, RECT* prcRemaining,
                           const RECT* prcMargins, COLORREF clrTint);
    virtual void PaintBarNcAreaButton(CDC& dc, NcButtonPaintData& data);
    virtual void PaintSysCmdGlyph(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed, bool bEnabled,
                                  COLORREF clrGlyph);
    virtual int GetDropDownButtonExtent(CObject* pObject, bool bHorz);
    virtual int GetDefaultDropDownButtonExtent(CObject* pObject, bool bHorz);
    virtual void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data);
    virtual void PaintPushButtonMdiRight(CDC& dc, PushButtonPaintData& data);
    virtual void PaintPushButtonText(CDC& dc, const RECT& rcCaption, PushButtonPaintData& data);
    // Leaves in rcCaption the space the caption may use.
    virtual void PaintPushButtonIcon(CDC& dc, const RECT& rcClient, RECT& rcCaption, RECT& rcFocus,
                                     PushButtonPaintData& data);
    virtual void GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data);
    virtual void GetRadioButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data);
    virtual void PaintCheckOrRadioText(CDC& dc, CheckRadioPaintData& data, int nBoxWidth, int nBoxHeight, RECT& rcBox);
    virtual void PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data);
    virtual void PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data);
    virtual void PaintCheckButton(CDC& dc, CheckRadioPaintData& data);
    virtual void PaintRadioButton(CDC& dc, CheckRadioPaintData& data);

    // ---- drag markers --------------------------------------------------------

    virtual void GetDragInsertMarkerSize(SIZE& size);
    virtual void PaintDragInsertMarker(CDC& dc, const RECT& rcItem, bool bAtStart, bool bHorz);
    virtual void PaintDragSourceRect(CDC& dc, const RECT& rc);
    // The frame around the bar button selected in customize mode: two nested
    // one-pixel rectangles in colour 18 (button text), when the rectangle is
    // visible in the DC.
    virtual void PaintCustomizeSelection(CDC& dc, const RECT& rc);
    virtual int GetReservedMetric();
    virtual void PaintReservedPart(CDC& dc, const RECT& rc, int nValue1, int nValue2, CObject* pHelperSrc,
                                   LPARAM lParam);

    // ---- menu items, separators, grippers, frames --------------------------

    // Ends with PaintMenuItemIcon and PaintMenuItemInPlaceWnd on the same
    // record.
    virtual void PaintMenuItem(CDC& dc, MenuItemPaintData& data);
    virtual void PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data);
    virtual void PaintMenuItemInPlaceWnd(CDC& dc, MenuItemPaintData& data);
    virtual void PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                    bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam = 0);
    virtual void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                                LPARAM lParam = 0);
    virtual void PaintGripper(CDC& dc, BarCaptionPaintData& data);
    virtual void PaintDockingFrame(CDC& dc, BarFramePaintData& data);
    virtual void PaintControlFrame(CDC& dc, ControlFramePaintData& data);
    virtual void PaintComboFrame(CDC& dc, ComboBoxPaintData& data);

    // ---- popup menus -------------------------------------------------------

    virtual int GetFieldDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetFieldDropDownButtonWidthAlt(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetFieldContentMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // The normal font's text height plus 2 (MeasureMenuTextHeights).
    virtual int GetTextLineHeight(bool bBold);
    virtual int GetTipShadowSize();
    virtual int GetPopupShadowSize();
    // -1: no minimum.
    virtual int GetMinMenuIconAreaWidth();
    virtual void GetPopupMenuBorderMetrics(RECT& rcBorders, CObject* pPopup, LPARAM lParam = 0);
    // Height of a menu's expand and scroll buttons, of its tear-off caption,
    // and width of the sub-menu arrow strip.
    virtual int GetMenuExpandButtonHeight();
    virtual int GetMenuTearOffCaptionHeight();
    virtual int GetMenuPopupArrowWidth();
    // The menu's style word.
    virtual DWORD GetMenuResizeAreaSize(int& nHeight, int& nGripperWidth, CObject* pPopup, LPARAM lParam = 0);
    virtual void PaintMenuResizeArea(CDC& dc, const RECT& rcBand, CObject* pPopup, LPARAM lParam = 0);
    virtual HFONT GetMenuCaptionFont(CObject* pPopup, LPARAM lParam = 0);
    virtual void MeasureMenuCaption(SIZE& size, CDC& dc, LPCTSTR lpszCaption, CObject* pPopup, LPARAM lParam = 0);
    virtual void PaintMenuCaption(CDC& dc, const RECT& rcBand, LPCTSTR lpszCaption, CObject* pPopup, LPARAM lParam = 0);
    virtual void PaintPopupMenuBorder(CDC& dc, const RECT& rcWnd, CObject* pPopup, LPARAM lParam = 0);
    virtual void ExcludePopupMenuCorners(CObject* pPopup, CDC& dc, bool bSecondPass, LPARAM lParam = 0);
    virtual bool IsObjectPopupThemed(CObject* pObject);
    virtual bool IsXpStyleActive();
    // nAttachedSide: 1 bottom, 2 top, 3 left, 4 right.
    virtual void PaintPopupMenuBorderAttached(CDC& dc, const RECT& rcWnd, const RECT& rcButton, int nAttachedSide,
                                              CObject* pPopup, LPARAM lParam = 0);

    // ---- bar borders and backgrounds ---------------------------------------

    virtual void PaintControlBarBorders(CDC& dc, BarBordersPaintData& data);
    virtual int GetDockMarkerStyle();
    // 1 when auto-hide areas get a window border, else 0.
    virtual int GetAutoHideAreaBorderStyle();
    // Whether auto-hide areas draw their tabs with tab style bit 0x800000
    // (false; the Studio and Office 2007/2010 themes answer true unless high
    // contrast is on).
    virtual bool QueryAutoHideTabFlag(CObject* pArea);
    virtual bool PaintInheritedBackground(bool bClientArea, CDC* pDC, CObject* pObject, LPARAM lParam = 0);
    virtual bool IsBackgroundInheritanceEnabled();
    virtual bool IsBarBackgroundInherited(CObject* pObject, LPARAM lParam = 0);
    virtual bool IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam = 0);
    virtual bool PaintDockingAreaBackground(bool bClientArea, CDC* pDC, const RECT& rcArea, const RECT& rcReference,
                                            LPARAM lParam = 0);
    virtual bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0);
    // The window's client rectangle filled with colour 15 when the window is
    // visible; true when painted.
    virtual bool PaintPlainClientBackground(CDC* pDC, CWnd* pWnd, LPARAM lParam = 0);
    // The docker background of rc, placed relative to rcOuterFrame (the outer
    // frame's window rectangle in the same coordinates); true when painted.
    // The base fills rc with colour 1000; gradient themes draw their gradient.
    virtual bool PaintDockerBackgroundRect(bool bClientArea, CDC* pDC, const RECT& rc, const RECT& rcOuterFrame,
                                           LPARAM lParam = 0);
    // The 1-pixel 3-D frame of a child window with a client edge: colour 1033
    // at top and left, colour 20 at bottom and right (flat themes: 1033 all
    // round).
    virtual void PaintClientEdgeBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintDockSiteBackground(CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
    virtual void PaintToolBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    virtual void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pDockBar, LPARAM lParam = 0);
    virtual void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pBar, LPARAM lParam = 0);
    virtual void PaintScrollArrowButton(CDC& dc, bool bHorz, const RECT& rc, bool bUpOrLeft, bool bHover, bool bPushed,
                                        CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void PaintShortcutListItem(CDC& dc, ShortcutListItemPaintData& data);

    // ---- system changes (the holder's fan-outs) ----------------------------

    // Each rebuilds the fonts, colours and brushes.
    virtual void OnSysColorChanged();
    virtual void OnSettingChanged(WPARAM wParam, LPARAM lParam);
    virtual void OnDisplayChanged(int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnThemeChanged(WPARAM wParam, LPARAM lParam);

    // ---- state, metrics, disabled icons, panes, spins, sliders -------------

    // The theme's own state in the theme archive.
    virtual bool SerializeThemeState(CArchive& ar, bool bEnableThrowExceptions = false);
    virtual CSize GetTextShiftForFlag(bool bFlag);
    virtual void PaintToolBarTextField(CDC& dc, TextFieldPaintData& data);
    // -1: no tint.
    virtual COLORREF GetDisabledIconTintColor();
    virtual double GetDisabledIconAlphaDelta();
    // Builds the icon's disabled image; false (nothing done) for nullptr, an
    // empty icon or one whose disabled image is its own.
    virtual bool GenerateDisabledIcon(CExtCmdIcon* pIcon);
    virtual CSize GetBarButtonShift();
    virtual CSize GetSizeGripperSize(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintSizeGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetScaledMetric6();
    virtual int GetScaledMetric24();
    virtual int GetScaledMetric19();
    virtual void PaintPaneBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc);
    virtual void PaintPaneBorder(CDC& dc, const RECT& rc);
    virtual void PaintPaneItem(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder,
                               bool bSelected, bool bPressed, bool bHover);
    virtual void PaintPaneHeaderText(CDC& dc, const RECT& rc, LPCTSTR lpszText);
    virtual void PaintPaneHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText);
    virtual void PaintPaneItemContent(CDC& dc, const RECT& rc, LPCTSTR lpszText, CExtCmdIcon* pIcon, bool bBorder,
                                      bool bSelected, bool bPressed, bool bHover, bool bLightOnActive,
                                      COLORREF clrText);
    virtual void PaintPaneItemText(CDC& dc, const RECT& rc, LPCTSTR lpszText);
    virtual void PaintPaneItemCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bSelected, bool bPressed,
                                      bool bHover, bool bLightOnActive, COLORREF clrText);
    virtual void PaintPaneGroupText(CDC& dc, const RECT& rc, LPCTSTR lpszText);
    virtual void PaintPaneGroupCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText);
    virtual void PaintPaneGroupHeader(CDC& dc, const RECT& rc, LPCTSTR lpszText, bool bAlternateColors, bool bIgnored,
                                      bool bShowGlyph, bool bExpanded, bool bTopLine);
    virtual void PaintPaneMenuGlyph(CDC& dc, const RECT& rc);
    virtual void PaintPaneSplitter(CDC& dc, const RECT& rc, bool bGrip);
    virtual void PaintPaneSplitterGrip(CDC& dc, const RECT& rc, int nOffsetY);
    virtual void PaintGripDots(CDC& dc, const RECT& rc, COLORREF clrDot, COLORREF clrShadow, int nOffsetY, int nCount);
    virtual void PaintDatePickerButton(CDC& dc, const RECT& rc, int nButtonID, LPCTSTR lpszText, bool bFlag1,
                                       bool bFlag2, bool bHover, bool bPressed, HFONT hFont, CObject* pDatePicker,
                                       LPARAM lParam = 0);
    virtual void PaintDatePickerSeparator(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam = 0);
    virtual void PaintDatePickerBackground(CDC& dc, const RECT& rcClient, const RECT& rcMonthArea, CObject* pDatePicker,
                                           LPARAM lParam = 0);
    virtual void PaintDatePickerBorder(CDC& dc, const RECT& rc, CObject* pDatePicker, LPARAM lParam = 0);
    virtual void PaintDatePickerHeader(CDC& dc, const RECT& rcHeader, const RECT& rcInner, int nYear, int nMonth,
                                       bool bFirstMonth, bool bLastMonth, CObject* pDatePicker, LPARAM lParam = 0);
    virtual void PaintUndoRedoCaption(CDC& dc, const RECT& rc, LPCTSTR lpszText, CObject* pHelperSrc,
                                      LPARAM lParam = 0);
    virtual void GetSpinNcMargins(RECT& rcMargins, bool bRightAligned, bool bLeftAligned, bool bBuddyScrollBars);
    virtual void PaintSpinArrowGlyph(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bPushed,
                                     bool bHover, bool bHotTrack, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void PaintSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bHorz, bool bEnabled, bool bFlat,
                                 bool bDrawBorder, bool bPushed, bool bHover, bool bHotTrack, CObject* pHelperSrc,
                                 LPARAM lParam = 0);
    virtual bool PaintSliderChannel(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled, CObject* pHelperSrc,
                                    LPARAM lParam = 0);
    virtual bool PaintSliderThumb(CDC& dc, const RECT& rc, bool bHorz, bool bLeftTopTicks, bool bRightBottomTicks,
                                  bool bEnabled, bool bPushed, bool bFocused, bool bHover, CObject* pHelperSrc,
                                  LPARAM lParam = 0);
    virtual bool PaintSliderTics(CDC& dc, const RECT& rc, bool bHorz, bool bEnabled, CObject* pHelperSrc,
                                 LPARAM lParam = 0);
    // A line button (part 5 or 6) or the thumb (7) of a tool-bar slider
    // button; false when the theme leaves it to the button (every theme here).
    virtual bool PaintSliderPart(CDC& dc, CObject* pSliderButton, int nPart, const RECT& rc, bool bPushed, bool bHot);
    virtual int GetSpinButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetDurationContentMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetDurationButtonMargins(RECT& rcMargins, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintUpDownButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed, bool bHover,
                                   CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintDropDownButton(CDC& dc, const RECT& rc, bool bEnabled, bool bPushed, bool bHover,
                                     CObject* pHelperSrc, LPARAM lParam = 0);

    // ---- dock markers ------------------------------------------------------

    // A new marker painter for the style (the caller owns it).
    virtual DockMarkerBase* CreateDockMarker(int nMarkerStyle);
    virtual bool CreateDockMarkerWindows(CWnd* pWndOwner, int nKind, int nLeft, int nTop, int nRight, int nBottom,
                                         CPtrArray& arrWindows, int nMarkerStyle, CObject* pBarOwner);
    virtual void PaintDockMarkerHoverOutline(CDC& dc, int nLeft, int nTop, int nRight, int nBottom, int nMarkerKind,
                                             bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0);
    virtual void GetDockHighlightMargins(RECT& rcMargins);
    virtual BYTE GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam = 0);
    virtual bool IsDockMarkerBitmapAdjusted(int nMarkerKind);
    virtual void AdjustDockMarkerBitmaps(int nMarkerKind, CExtBitmap& bmpNormal, COLORREF clrKeyNormal,
                                         CExtBitmap& bmpHover, COLORREF clrKeyHover);
    virtual void PaintDockHighlightPixels(COLORREF* pSurface, int cx, int cy, bool bShaped, bool bTabOnTop,
                                          const RECT& rcOuter, const RECT& rcTab, COLORREF clrFill, COLORREF clrBorder,
                                          int nBorderWidth);
    virtual void CreateDockHighlightLayer(CWnd* pWnd, int cx, int cy, bool bShaped, bool bTabOnTop, const RECT& rcOuter,
                                          const RECT& rcTab, COLORREF clrFill, COLORREF clrBorder, int nBorderWidth);

    // ---- dialog controls, scroll bars, grids and headers -------------------

    virtual void PaintMenuTrackedButtonBackground(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    // A popup may be painted as one shape with the bar button that opened
    // it (track flag 0x20); the base look does not join them.
    virtual bool IsMenuCombinedAreaAllowed() const;
    // The background of the button's area inside a combined popup (client
    // coordinates of the popup's DC); nothing in the base look.
    virtual void PaintMenuCombinedArea(CDC& dc, const RECT& rcArea, CObject* pHelperSrc, LPARAM lParam = 0);
    // -1: the control's own default (the third flag is not read).
    virtual COLORREF GetControlTextColor(CDC& dc, bool bEnabled, bool bIgnored, bool bHover, bool bPushed,
                                         CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintGroupBoxFrame(CDC& dc, const RECT& rc, COLORREF clrFrame, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintGroupBoxText(CDC& dc, LPCTSTR lpszText, COLORREF clrText, HFONT hFont, UINT nDrawTextFlags,
                                   bool bEnabled, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
    // Each out value is optional.
    virtual bool GetZoomScrollBarMetrics(int* pnHorzBarHeight, int* pnVertBarWidth, int* pnHorzButtonWidth,
                                         int* pnVertButtonHeight, int* pnMinThumbWidth, int* pnMinThumbHeight,
                                         CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void PaintScrollBar(CDC& dc, PAINTSCROLLBARDATA& data);
    virtual SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorz, CObject* pHelperSrc, LPARAM lParam, bool bFirstSkinSet);
    // nKind: 0 ellipsis, 1 drop-down, 2 spin up, 3 spin down, 4 filter, 5
    // clear filter.
    virtual bool PaintControlButton(CDC& dc, const RECT& rc, int nKind, bool bPushed, bool bHover, bool bFocused,
                                    bool bEnabled, COLORREF clrFace, COLORREF clrLight, COLORREF clrDark,
                                    COLORREF clrBk, COLORREF clrGlyph, DWORD dwFlags, CObject* pHelperSrc,
                                    LPARAM lParam = 0);
    // The glyph image of the filter (bFilter) or the clear-filter control
    // button: both are loaded on first use (empty when their resources are
    // missing).
    CExtBitmap* GetControlButtonGlyphBitmap(bool bFilter);
    virtual bool PaintGridSortArrow(CDC& dc, const RECT& rc, bool bTurned, bool bAscending,
                                    const COLORREF* pColorValues, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintGridCellBackground(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo, CObject* pCallerA,
                                         CObject* pCallerB, DWORD dwAreaFlags, DWORD dwCellFlags, CObject* pGridWnd,
                                         LPARAM lParam = 0);
    virtual COLORREF GetReservedColor(CDC& dc, LONG nValue1, LONG nValue2, LONG nValue3, LONG nValue4, int nValue5,
                                      int nValue6, DWORD dwValue7, DWORD dwValue8, CObject* pHelperSrc);
    virtual bool PaintHeaderCellBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc, DWORD dwFlags);
    virtual bool PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual bool PaintHeaderAreaBackground(CDC& dc, const RECT& rc, LPCTSTR lpszPrompt, CObject* pHelperSrc,
                                           LPARAM lParam = 0);
    // One item of the report grid's group area (pColumn the report column,
    // pHelperSrc the area); false: the column paints its own background.
    virtual bool PaintReportGroupAreaItem(CDC& dc, const RECT& rc, CObject* pColumn, CObject* pHelperSrc,
                                          LPARAM lParam = 0);
    // The colour of the group area's connectors, or -1 for the default.
    virtual COLORREF GetReportGroupAreaLineColor(CObject* pHelperSrc, LPARAM lParam = 0);
    virtual COLORREF GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags);
    virtual COLORREF GetReservedColorAlt(CObject* pHelperSrc, LPARAM lParam);
    virtual bool PaintReservedHook(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam);
    virtual bool IsReservedFeatureEnabled();

    // ---- ribbon ------------------------------------------------------------

    virtual void AdjustRibbonGlassMargins(CObject* pRibbonBar, MARGINS& margins, LPARAM lParam = 0);
    virtual bool IsRibbonTabRowInCaptionBand();
    virtual int GetRibbonMinimizedPageHeight(CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void PaintRibbonMinimizedBottomLines(CDC& dc, CObject* pRibbonBar, LPARAM lParam = 0);
    virtual int GetRibbonGroupAreaHeight(CObject* pButton, LPARAM lParam = 0);
    virtual int GetRibbonToolGroupTopOffset(CObject* pToolGroup, LPARAM lParam = 0);
    virtual int GetRibbonToolGroupRowGap(CObject* pToolGroup, LPARAM lParam = 0);
    virtual int GetRibbonGroupOuterGap(CObject* pGroup, bool bBefore, LPARAM lParam = 0);
    virtual void GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM lParam = 0);
    virtual void GetRibbonButtonIconSize(SIZE& size, CObject* pButton, int nLayoutKind, LPARAM lParam = 0);
    virtual void GetRibbonButtonTextSpacing(SIZE& size, CDC& dc, int nLayoutKind, CObject* pButton, LPARAM lParam = 0);
    virtual int GetRibbonButtonIconTextGap(CDC& dc, int nLayoutKind, CObject* pButton, LPARAM lParam = 0);
    virtual void MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind, LPARAM lParam = 0);
    virtual int GetRibbonGroupCaptionHeight(CObject* pButton, LPARAM lParam = 0);
    virtual bool IsRibbonGroupCaptionAtTop(CObject* pButton, LPARAM lParam = 0);
    virtual CExtCmdIcon* GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam = 0);
    virtual int PaintRibbonButtonText(CDC& dc, LPCTSTR lpszText, const RECT& rcText, UINT nDrawTextFlags,
                                      bool bDrawArrow, CExtBitmap* pArrow, CObject* pOwner, LPARAM lParam = 0);
    virtual void PaintRibbonGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0);
    virtual bool PaintRibbonQuickAccessGroup(CDC& dc, const RECT& rc, CObject* pGroup, LPARAM lParam = 0);
    virtual void GetRibbonPagePadding(RECT& rcPadding, CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void PaintRibbonSeparator(CDC& dc, const RECT& rc, CObject* pOwner, LPARAM lParam = 0);
    virtual bool IsRibbonToolGroupSeparatorShown(CObject* pToolGroup = nullptr, LPARAM lParam = 0);
    virtual void GetRibbonLargeButtonDropDownRect(RECT& rc, CObject* pButton, LPARAM lParam = 0);
    virtual void PaintRibbonPushButton(CDC& dc, PushButtonPaintData& data);
    virtual void GetRibbonPopupPageMargins(RECT& rcMargins, CObject* pRibbonPage, LPARAM lParam = 0);
    virtual bool AreRibbonGroupCaptionsAlwaysShown(CObject* pObject, LPARAM lParam = 0);
    // -1: right after the file button.
    virtual int GetRibbonQuickAccessBarCaptionLeft(CObject* pRibbonBar, LPARAM lParam = 0);
    virtual int GetRibbonQuickAccessBarBelowHeight(CObject* pRibbonPage, LPARAM lParam = 0);
    // -1 left, 0 centred, 1 right.
    virtual int GetRibbonQuickAccessBarBelowAlignment(CObject* pRibbonPage, LPARAM lParam = 0);
    virtual void PaintRibbonQuickAccessBarBelowBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                          LPARAM lParam = 0);
    virtual void AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rc, LPARAM lParam = 0);
    virtual int GetRibbonQuickAccessBarCaptionTail(bool bOnGlass, CObject* pRibbonBar, LPARAM lParam = 0);
    virtual int GetRibbonQuickAccessBarCaptionTop(bool bOnGlass, CObject* pRibbonBar, LPARAM lParam = 0);
    virtual int GetRibbonTabRowOverlap(CObject* pRibbonBar, LPARAM lParam = 0);
    virtual void PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected, const RECT& rcItem, HFONT hFont,
                                      LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex,
                                      COLORREF clrText, COLORREF clrBk, COLORREF clrLight, COLORREF clrDark,
                                      COLORREF clrSeparator);
    virtual void PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow, const RECT& rcBand,
                                             CObject* pRibbonBar, LPARAM lParam = 0);
    virtual int GetRibbonTabRowHeight(CObject* pRibbonBar, LPARAM lParam = 0);
    // Regions the caller owns, nullptr for none.
    virtual HRGN GetRibbonQuickAccessCornerRegion(CWnd* pWnd, LPARAM lParam = 0);
    virtual HRGN GetRibbonQuickAccessCornerRegionEx(CWnd* pWnd, LPARAM lParam = 0);
    virtual void PaintRibbonCaptionGlowText(CDC& dc, bool bActive, bool bIgnored, bool bEnabled, const RECT& rcCaption,
                                            LPCTSTR lpszText, CObject* pRibbonBar, LPARAM lParam = 0);
    virtual void PaintRibbonCaptionText(CDC& dc, bool bActive, LPCTSTR lpszText, RECT rcText, LPCTSTR lpszSeparator,
                                        CObject* pRibbonBar, LPARAM lParam = 0);
    virtual UINT GetRibbonCaptionTextFormat(CObject* pRibbonBar, LPARAM lParam = 0);
    virtual void AdjustRibbonCaptionTextRect(RECT& rcText, CObject* pRibbonBar, LPARAM lParam = 0);
    // Paints (or, without a DC in the record, measures) a command button at
    // the bottom of the application menu; the button's width when
    // measuring.
    virtual int PaintRibbonFileMenuButton(RibbonFileMenuButtonData& data, CExtCmdIcon* pIcon, LPCTSTR lpszText,
                                          LPARAM lParam = 0);
    virtual bool IsRibbonCaptionIntegrationEnabled();
    virtual bool IsNcFrameIconShownWithRibbon();
    virtual int GetRibbonFileMenuOverlap();
    virtual bool LayoutRibbonFileButton(CDC& dc, CObject* pFrameSkin, CObject* pFileButton, LPARAM lParam = 0);
    virtual bool PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam = 0);
    virtual bool MeasureQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    virtual bool PaintQuickAccessExpandButton(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    virtual void GetQuickAccessExpandButtonOffset(SIZE& sizeOffset, CDC& dc, CObject* pButton, LPARAM lParam = 0);
    virtual bool IsRibbonDialogLauncherVisible(CObject* pButton, LPARAM lParam = 0);
    virtual void MeasureRibbonDialogLauncher(SIZE& size, CDC& dc, CObject* pButton, LPARAM lParam = 0);
    virtual void PaintRibbonDialogLauncher(CDC& dc, CObject* pButton, LPARAM lParam = 0);
    // nullptr: the gallery's own font.
    virtual CFont* GetRibbonGalleryItemFont(CObject* pGallery, const void* pItem, LPARAM lParam = 0);
    // (-1, -1): the gallery measures.
    virtual void MeasureRibbonGalleryGroupCaption(SIZE& size, CDC& dc, CObject* pGallery, const void* pItem,
                                                  LPARAM lParam = 0);
    virtual bool PaintRibbonGalleryItem(CDC& dc, CObject* pGallery, const RECT& rcItem, const void* pItem,
                                        LPARAM lParam = 0);
    virtual bool PaintRibbonGalleryBackground(CDC& dc, const RECT& rc, DWORD dwValue1, DWORD dwValue2, DWORD dwValue3,
                                              DWORD dwValue4, CObject* pGallery, LPARAM lParam = 0);
    virtual void AdjustRibbonGalleryClientRect(RECT& rcClient, CObject* pGallery, LPARAM lParam = 0);
    virtual int PaintRibbonGalleryScrollButtons(CDC& dc, CObject* pScrollBar, LPARAM lParam = 0);

    // ---- tips, progress bars, page containers, header controls -------------

    // Tip windows: rcWnd includes the shadow; nFlag set keeps the corner
    // where a layered shadow joins the tip. False, nullptr, -1: the tip
    // window's own look.
    virtual void AdjustTipWindowRegion(HRGN hRgn, const RECT& rcWnd, int nFlag, int nShadowSize,
                                       CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual bool PaintTipWindowBackground(CDC& dc, const RECT& rc, int nFlag, CObject* pHelperSrc = nullptr,
                                          LPARAM lParam = 0);
    virtual HFONT GetTipWindowFont(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual COLORREF GetTipWindowTextColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // False: the caller paints the bar.
    virtual bool PaintProgress(CDC& dc, ProgressPaintParams& params);
    // Screen tips: pHelperSrc is the tip window (or nullptr). Images are
    // measured and drawn UI-scaled.
    virtual HFONT GetScreenTipFont(bool bCaption, bool bMain, const CExtCustomizeCmdScreenTip& tip,
                                   CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetScreenTipPadding(RECT& rcPadding, const CExtCustomizeCmdScreenTip& tip,
                                     CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetScreenTipIconMargins(RECT& rcMargins, bool bMain, const CExtCustomizeCmdScreenTip& tip,
                                         CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void GetScreenTipTextMargins(RECT& rcMargins, bool bCaption, bool bMain,
                                         const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc = nullptr,
                                         LPARAM lParam = 0);
    virtual int GetScreenTipSeparatorHeight(const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc = nullptr,
                                            LPARAM lParam = 0);
    virtual COLORREF GetScreenTipTextColor(bool bCaption, bool bMain, const CExtCustomizeCmdScreenTip& tip,
                                           CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual CSize MeasureScreenTip(CDC& dc, const CExtCustomizeCmdScreenTip& tip, CObject* pHelperSrc = nullptr,
                                   LPARAM lParam = 0);
    virtual void PaintScreenTipBackground(CDC& dc, const RECT& rc, const CExtCustomizeCmdScreenTip& tip,
                                          CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    virtual void PaintScreenTip(CDC& dc, const RECT& rc, const CExtCustomizeCmdScreenTip& tip,
                                CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
    // Page containers (one body for every theme): pContainer is the page
    // container (CExtPageContainerThemeServices, core/paint_page_container.h),
    // pPageItem one of its page items.
    virtual void PaintPageContainerBackground(CDC& dc, const RECT& rc, CObject* pContainer, LPARAM lParam = 0);
    virtual void PaintPageContainerScrollTrack(CDC& dc, const RECT& rc, int nPos, int nRange, CObject* pContainer,
                                               LPARAM lParam = 0);
    virtual void PaintPageContainerScrollThumb(CDC& dc, const RECT& rc, int nPos, int nRange, CObject* pContainer,
                                               LPARAM lParam = 0);
    virtual void PaintPageItemBorder(CDC& dc, const void* pPageItem, const RECT& rcItem, const RECT& rcCaption,
                                     const RECT& rcPageWnd, CObject* pContainer, LPARAM lParam = 0);
    virtual void PaintPageItemExtra(CDC& dc, const void* pPageItem, const RECT& rcItem, const RECT& rcCaption,
                                    const RECT& rcPageWnd, CObject* pContainer, LPARAM lParam = 0);
    virtual void PaintPageItemCaptionBackground(CDC& dc, const void* pPageItem, const RECT& rcCaption,
                                                CObject* pContainer, LPARAM lParam = 0);
    virtual void PaintPageItemCaption(CDC& dc, const void* pPageItem, const RECT& rcCaption, CObject* pContainer,
                                      LPARAM lParam = 0);
    virtual void PaintHeaderCtrlBackground(CDC& dc, RECT rc, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void GetHeaderCtrlItemPadding(RECT& rcPadding, int nItemIndex, int nItemCount, CObject* pHelperSrc,
                                          LPARAM lParam = 0);
    virtual void PaintHeaderCtrlItem(CDC& dc, RECT rcItem, RECT rcContent, RECT rcIcon, RECT rcText, RECT rcSortArrow,
                                     RECT rcButton, RECT rcButtonIcon, bool bSorted, bool bSortAscending,
                                     int nItemIndex, int nItemCount, const CExtCmdIcon& icon,
                                     const CExtCmdIcon& iconButton, bool bHover, bool bPressed, bool bButtonEvent,
                                     LPCTSTR lpszText, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual void GetHeaderCtrlButtonMargins(int& nLeft, int& nRight, int nItemIndex, int nItemCount,
                                            CObject* pHelperSrc, LPARAM lParam = 0);
    virtual int GetHeaderCtrlSortArrowGap(int nItemIndex, int nItemCount, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual int GetHeaderCtrlIconTextGap(int nItemIndex, int nItemCount, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual int GetHeaderCtrlItemGap(int nItemIndex, int nItemCount, CObject* pHelperSrc, LPARAM lParam = 0);
    virtual int GetHeaderCtrlSortArrowWidth(int nItemIndex, int nItemCount, CObject* pHelperSrc, LPARAM lParam = 0);

    // ---- font helpers (not part of the theme interface) ---------------------

    // cx: the text height of the bold font (bBold) or of the normal font, cy:
    // of the normal font, each plus 2, measured on a window DC of the screen.
    CSize MeasureMenuTextHeights(bool bBold);

    // ---- colour forwarders ---------------------------------------------------

    static COLORREF AdjustColorHLS(COLORREF clr, double dHueDelta, double dLightnessDelta, double dSaturationDelta);
    static COLORREF HLStoRGB(double dHue, double dLightness, double dSaturation);
    static COLORREF BlendColors(COLORREF clrA, COLORREF clrB, int nWeight);

protected:
    // Re-creates the normal, bold, caption, bar caption and Marlett fonts
    // from CreateNormalFont and CreateCaptionFont (RefreshFontsAndSysColors).
    void RecreateThemeFonts();

public:
    // ---- data ------------------------------------------------------------

    // The colour table: 0..49 the system colours, then the theme's own.
    CArray<COLORREF, COLORREF> m_colors;
    // 0..49 the system brushes (never deleted).
    CArray<HBRUSH, HBRUSH> m_brushes;
    // Toolkit colour id (1000 and up) to index in m_colors.
    CMap<int, int, int, int> m_mapColorIds;
    // 252 entries: 7 reds, 6 greens, 6 blues.
    CPalette m_paletteHalftone;
    // Half-tone brushes from the theme's and from the system's colours.
    CBrush m_brushLight, m_brushLightSys, m_brushDark, m_brushDarkSys, m_brushLighter, m_brushLighterSys, m_brushDarker,
        m_brushDarkerSys, m_brushLightest, m_brushLightestSys, m_brushDarkest, m_brushDarkestSys;
    bool m_bRibbonCaptionIntegration;
    CFont m_FontRibbonA, m_FontRibbonB, m_FontRibbonC, m_FontNormal, m_FontBold, m_FontCaption, m_FontCaptionBold,
        m_FontBarCaption, m_FontBarCaptionBold, m_FontMarlett;
    // Extra option bits of the text drawing for disabled menu item texts.
    DWORD m_dwMenuTextFlags;
    bool m_bUseTahomaFont;
    // Loaded on first use by the control-button painter.
    CExtBitmap m_bmpControlButtonGlyphA, m_bmpControlButtonGlyphB;
    bool m_bBackgroundInheritance : 1;
    bool m_bScrollButtonsAsPushButtons : 1;
    bool m_bBarClientDockerBackground : 1;
    bool m_bShortcutItemsAsPushButtons : 1;
    COLORREF m_clrShortcutItemText;
    // The colour splitters fill their bars, boxes and borders with; -1: not
    // forced (the splitters show the background).
    COLORREF m_clrForceSplitterBk;
    // Drawing variant 1..3 of the Studio 2005 line.
    int m_nStyleVariant;
    bool m_bScrollBarFlatHot : 1;
    bool m_bPageCaptionAsPushButton : 1;
    bool m_bPageItemBorder : 1;
    bool m_bPageCaptionFlat : 1;
};
