// The records of the edit and combo-box frame painters
// (CExtPaintManager::ControlFramePaintData and ComboBoxPaintData) and what
// those painters ask of the controls and dialogs they paint for. Each record
// is filled by its caller for one call. Every body paints inside the
// record's m_rcFrame only: pixels outside it are never touched.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::ControlFramePaintData
{
public:
    // m_lParam 0.
    ControlFramePaintData(CObject* pOwner, const RECT& rcFrame, bool bAuxiliary, bool bHover, bool bEnabled,
                          bool bFocused, bool bReadOnly);

    // The control window; the helper object of every colour query.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // The control's outer rectangle; the rings lie inside it.
    RECT m_rcFrame;
    // Set by every caller, read by no painter.
    bool m_bAuxiliary : 1;
    bool m_bHover : 1;
    bool m_bEnabled : 1;
    bool m_bFocused : 1;
    bool m_bReadOnly : 1;
};

class CExtPaintManager::ComboBoxPaintData
{
public:
    // m_lParam 0, the three colours -1, m_bNoOuterFrame cleared.
    ComboBoxPaintData(CObject* pOwner, const RECT& rcFrame, bool bHover, bool bPushed, bool bEnabled, bool bButtonLeft);

    // The combo box, a bar button or a popup menu hosting a combo field.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // The whole combo box.
    RECT m_rcFrame;
    bool m_bHover : 1;
    // The list is dropped or the button pressed.
    bool m_bPushed : 1;
    bool m_bEnabled : 1;
    // Background of the edit part, border when not hot and border when
    // hovered or pushed; -1 the theme's.
    COLORREF m_clrBackground;
    COLORREF m_clrBorder;
    COLORREF m_clrHotBorder;
    // The XP body draws no outer ring.
    bool m_bNoOuterFrame : 1;
    // The drop-down button at the left (right-to-left layout).
    bool m_bButtonLeft : 1;
};

// Implemented by CExtEdit, CExtComboBoxBase and CExtDurationWnd (the
// background of the control's edit part) and by CExtResizableDialog (the
// dialog's background): the frame painters take these colours for the
// inside of a frame and the area around it.
class CExtBackgroundColorThemeServices
{
public:
    virtual ~CExtBackgroundColorThemeServices() = default;

    // COLORREF(-1): the object has no colour of its own.
    virtual COLORREF QueryBackgroundColor() = 0;
};

// ---- shared by the frame bodies of every theme ------------------------------

// While alive, the DC draws inside the rectangle only (its clip region
// intersected with it); the DC's state is restored on leaving.
class FramePaintClip
{
public:
    FramePaintClip(CDC& dc, const RECT& rc);
    ~FramePaintClip();
    FramePaintClip(const FramePaintClip&) = delete;
    FramePaintClip& operator=(const FramePaintClip&) = delete;

private:
    CDC& m_dc;
    int m_nSavedDC;
};

// The owner's own background colour (-1 none): a control's
// CExtBackgroundColorThemeServices answer.
COLORREF QueryFrameControlColor(CObject* pOwner);
// The colour of the field inside a frame: the owner's own background colour,
// else the window colour (the face colour when the field is disabled).
COLORREF QueryFrameFieldColor(CExtPaintManager& pm, CObject* pOwner, LPARAM lParam, bool bEnabled);
// The colour of the dialog around an edit control (-1 none): the background
// of a CExtResizableDialog parent, the button face for another dialog.
COLORREF QueryFrameDialogColor(CExtPaintManager& pm, CObject* pOwner, LPARAM lParam);
// The owner as a window with a handle, else nullptr.
CWnd* FrameOwnerWindow(CObject* pOwner);
// The owner is a popup menu hosting the field.
bool IsFrameOwnerPopupMenu(CObject* pOwner);
// The drop-down button's columns of a combo's rectangle: its last nWidth
// pixels, or the first ones with bButtonLeft.
CRect ComboButtonRect(const RECT& rc, int nWidth, bool bButtonLeft);

class CExtPaintManagerOffice2003;

// The themed combo path of the Office 2003 line (and of the skinned one)
// may be taken: an owner that is a combo box, a bar button or a popup menu,
// no colours of the caller's, the docker background inherited and more than
// 8 bits per pixel. The enabled state is not tested.
bool IsThemedComboPathOpen(CExtPaintManagerOffice2003& pm, CDC& dc, const CExtPaintManager::ComboBoxPaintData& data);
// The themed combo geometry: the frame (the rectangle less one pixel, whole
// in a popup menu), the drop-down button and the edit part, nEditRightGap
// pixels short of the frame's right edge and one pixel inside elsewhere
// (one pixel larger all round in a popup menu). With bShrinkPopupButton a
// popup menu's button is one pixel smaller all round and two more on its
// inner side.
void ComputeThemedComboGeometry(CExtPaintManager& pm, const CExtPaintManager::ComboBoxPaintData& data,
                                int nEditRightGap, bool bShrinkPopupButton, CRect& rcFrame, CRect& rcButton,
                                CRect& rcEdit);
// Outside popup menus: the docker background under the frame less the edit
// part, then the frame and the strip around the edit part in the combo's
// background colour (the button's place keeps the docker background). False
// when a combo box's docker background could not be painted.
bool PaintThemedComboBackground(CExtPaintManagerOffice2003& pm, CDC& dc,
                                const CExtPaintManager::ComboBoxPaintData& data, const CRect& rcFrame,
                                const CRect& rcButton, const CRect& rcEdit);
