// The record of the tool-bar text-field painters
// (CExtPaintManager::TextFieldPaintData): a text or combo field inside a
// tool bar, a menu or a ribbon group, filled by the text-field bar button
// for one call while its field is not edited in place. Every body paints
// inside the record's m_rcButton only and leaves the caller's clip region as
// it was.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManager::TextFieldPaintData
{
public:
    enum : BYTE
    {
        STATE_COMBO = 0x01,   // the field has a drop-down part
        STATE_HOVER = 0x02,   // the mouse is over the field
        STATE_PUSHED = 0x04,  // the drop-down list is open
        STATE_ENABLED = 0x08, // the field takes input
        STATE_LOW_BITS = 0x0F,
    };

    // m_lParam 0, format DT_SINGLELINE | DT_NOPREFIX (2080); a null text is
    // stored empty; the four low state bits from the flags, the upper four
    // kept.
    TextFieldPaintData(CObject* pOwner, LPCTSTR lpszText, const RECT& rcButton, const RECT& rcTextField,
                       bool bComboField, bool bHover, bool bPushed, bool bEnabled);

    bool IsComboField() const { return (m_nStateBits & STATE_COMBO) != 0; }
    bool IsHover() const { return (m_nStateBits & STATE_HOVER) != 0; }
    bool IsPushed() const { return (m_nStateBits & STATE_PUSHED) != 0; }
    bool IsEnabled() const { return (m_nStateBits & STATE_ENABLED) != 0; }

    // The text-field bar button; the helper object of every colour query.
    CObject* m_pOwner;
    LPARAM m_lParam;
    // DrawText flags of the text.
    UINT m_nDrawTextFlags;
    CString m_sText;
    // The whole button, and its edit area (the drop-down part of a combo
    // field lies to the right of the edit area).
    RECT m_rcButton;
    RECT m_rcTextField;
    BYTE m_nStateBits = 0;
};
