// The geometry and the shared steps of the skinned window frame, used by the
// base bodies (system metrics, visual styles or classic drawing) and by the
// Office 2007/2010 skin engine, which differ only in a few measures passed
// here.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

// What differs between the frame bodies when rectangles are computed.
struct NcFrameGeometry
{
    // How far the caption moves up for a maximized top-level window while
    // the desktop is not composed; -1: the top border.
    int nMaximizedShiftUp = -1;
    // The caption-button size and the offset of the first button place, for
    // a normal and a maximized window.
    SIZE sizeButton = {0, 0};
    POINT ptOffsetNormal = {0, 0};
    POINT ptOffsetMaximized = {0, 0};
    // Without a system menu, how far the text of a maximized window moves
    // down; -1: the top border.
    int nMaximizedTextShift = -1;
};

// The rectangle of a non-client element (a hit-test code) of the window.
void ComputeNcFrameElementRect(CExtPaintManager& pm, const NcFrameGeometry& geometry, RECT& rcElement, UINT nHitTest,
                               bool bScreenCoordinates, bool bResizableH, bool bResizableV, HICON hIcon,
                               const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo, LPARAM lParam);

// The caption layout: icon, text and the four button places.
void ComputeNcFrameCaptionLayout(CExtPaintManager& pm, const NcFrameGeometry& geometry, HICON hIcon, RECT& rcIcon,
                                 RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore, RECT& rcClose,
                                 const CWnd* pWnd, const MINMAXINFO* pMinMaxInfo, LPARAM lParam);

// The caption icon in its place: at natural size when the sizes agree, else
// scaled to the place. Nothing for a null icon or an empty or invisible
// place.
void PaintNcFrameIcon(CDC& dc, HICON hIcon, const RECT& rcIcon);

// The caption text in a colour (-1: no text) and a font, with the frame's
// text format; right-to-left windows get their text mirrored unless it is
// centred.
void PaintNcFrameText(CDC& dc, LPCTSTR lpszCaption, UINT nDrawTextFlags, const RECT& rcText, COLORREF clrText,
                      HFONT hFont, const CWnd* pWnd);

// The size of an icon, (0, 0) for a null or unreadable one.
SIZE GetNcFrameIconSize(HICON hIcon);

// The window is maximized, is not a child and the desktop is not composed:
// its frame lies partly beyond the screen.
bool IsNcFrameMaximizedUncomposed(const CWnd* pWnd);
