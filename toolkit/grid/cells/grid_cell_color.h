// CExtGridCellColor: one colour, shown as a swatch beside its text in one
// of nine text forms, chosen from the colour popup of its drop-down button
// or from the colour dialog. The value is a 32-bit colour (the high byte an
// alpha the four-part forms show) with a state: a plain colour, a system
// colour index, or no colour.
#pragma once

#include "toolkit/grid/cells/grid_cell_ex.h"

class CExtPopupColorMenuWnd;

class CExtGridCellColor : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellColor)
public:
    // Option bits of the popup.
    enum : BYTE
    {
        OPTION_RANDOM_BUTTON = 0x01,  // the default button chooses a random colour
        OPTION_MORE_BUTTON = 0x02,    // a button opening the colour dialog
        OPTION_DEFAULT_BUTTON = 0x04, // the default button chooses the default colour
        OPTION_MASK = 0x07,
    };
    // Bits of the value's state byte.
    enum : BYTE
    {
        STATE_SYS_COLOR = 0x01,
        STATE_NO_COLOR = 0x02,
    };
    // The default button's value that stands for a random colour.
    static constexpr COLORREF RANDOM_COLOR_VALUE = static_cast<COLORREF>(-100);

    // The drop-down button and any non-empty text acceptable; the cell stays
    // undefined until a value is stored. A random button asked together with
    // the default button is dropped.
    explicit CExtGridCellColor(CExtGridDataProvider* pDataProvider = nullptr, COLORREF clr = RGB(0, 0, 0),
                               INT nSwatchWidth = 20, INT nSwatchHeight = 13, bool bRandomButton = false,
                               bool bMoreButton = true, bool bDefaultButton = false);

    // The lower layers' record; the value (four bytes from the most
    // significant down, then the state), the swatch size as one 8-byte block,
    // the option bits, the three captions, the default colour and the text
    // form.
    void Serialize(CArchive& ar) override;
    // From another colour cell its value, swatch, options, captions, default
    // colour and text form; from any other cell no colour, 20 x 13, the more
    // button alone, the default captions, no default colour and text form 1.
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Against another colour cell the value bytes in record order, then the
    // lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // ColorToText of GetColor; empty while invisible, empty or undefined.
    void GetText(CString& strText) const override;
    // A text TextToColor reads is stored with its high byte.
    void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false) override;
    HRESULT ParseText(LPCTSTR pszText) const override;
    // VT_UI4 of GetColor.
    void GetVariant(VARIANT& varValue) const override;
    void ResetValue() override;
    // The extended bit, or no colour.
    bool IsUndefined() const override;
    CSize GetIconSize() const override;
    // 1 on every side, 3 at the left beside a swatch.
    void GetContentMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const override;
    // The swatch: the colour in a black frame, or the grid's colour 15 with
    // the no-value glyph while the cell shows no value.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    // The ellipsis button opens the colour dialog (after the grid's hook);
    // the other buttons as every cell.
    void OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType) override;
    // The colour popup.
    bool TrackDropDownPopup(CExtGridCellActionContext& context) override;
    // F4 in the editor of a cell that is not read-only: the editor ends
    // saving and the drop-down (else the ellipsis) button opens.
    bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                         const RECT& rcCell, const RECT& rcEditor) override;

    // ---- own operations -----------------------------------------------------
    virtual INT GetColorTextForm() const;
    // Answers the previous form.
    virtual INT SetColorTextForm(INT nForm);
    virtual void SetColorNone();
    virtual bool IsSysColor() const;
    virtual COLORREF GetRawColor() const;
    // GetSysColor of a system colour index, else the stored value.
    virtual COLORREF GetColor() const;
    // The first name the tables give the value, or null.
    virtual LPCTSTR GetColorName(COLORREF clr) const;
    // The colour of a lower-case name, or -1.
    virtual COLORREF FindColorByName(LPCTSTR pszLowerCaseName) const;
    virtual void SetSysColor(INT nSysColorIndex);
    // A negative value without bKeepHighByte is no colour; else the low three
    // bytes, and the high byte only with bKeepHighByte.
    virtual void SetColor(COLORREF clr, bool bKeepHighByte = false);
    // Each channel low + rand() % (high - low), or low when they are equal.
    virtual void SetRandomColor(INT nRedLow, INT nRedHigh, INT nGreenLow, INT nGreenHigh, INT nBlueLow, INT nBlueHigh);
    virtual bool TextToColor(LPCTSTR pszText, COLORREF& clr) const;
    virtual void ColorToText(CString& strText, COLORREF clr) const;
    // The user's list separator, ";" when it cannot be read.
    virtual CString GetListSeparator() const;

    // ---- plain accessors ----------------------------------------------------
    BYTE GetOptions() const { return m_nOptions; }
    void SetOptions(BYTE nOptions) { m_nOptions = static_cast<BYTE>(nOptions & OPTION_MASK); }
    CSize GetSwatchSize() const { return m_sizeSwatch; }
    void SetSwatchSize(const CSize& size) { m_sizeSwatch = size; }
    COLORREF GetDefaultColor() const { return m_clrDefault; }
    void SetDefaultColor(COLORREF clr) { m_clrDefault = clr; }
    CString m_strRandomCaption;
    CString m_strMoreCaption;
    CString m_strDefaultCaption;

protected:
    // Opens the colour dialog on GetColor; on OK stores its colour and
    // answers true.
    bool RunColorDialog(CExtGridWnd* pGrid);
    // Sets the popup's buttons and colour from the options.
    void ConfigureColorPopup(CExtPopupColorMenuWnd& popup) const;

private:
    BYTE m_nOptions;
    COLORREF m_clrDefault;
    DWORD m_dwColor;
    BYTE m_nState;
    INT m_nTextForm;
    CSize m_sizeSwatch;
};
