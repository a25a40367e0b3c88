// CExtLLEditWnd: the field editor of a latitude/longitude pair: a row of
// fields (hemisphere letter, degrees, minutes, seconds, seconds fraction for
// each coordinate shown) on the duration editor's item list, layout,
// painting and buttons. The value and its settings are those of the
// CExtLLBaseControlProperties mix-in; the drop-down button opens the world
// map in a popup, whose changes the editor follows.
#pragma once

#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/pickers/ll_properties.h"

class CExtLLEditWnd : public CExtDurationWnd, public CExtLLBaseControlProperties
{
    DECLARE_DYNCREATE(CExtLLEditWnd)
public:
    // Field types (0 is a label).
    enum eLLItemType : int
    {
        longitude_hemisphere = 1,
        longitude_degrees = 2,
        longitude_minutes = 3,
        longitude_seconds = 4,
        longitude_fraction = 5,
        latitude_hemisphere = 6,
        latitude_degrees = 7,
        latitude_minutes = 8,
        latitude_seconds = 9,
        latitude_fraction = 10,
    };

    CExtLLEditWnd();
    ~CExtLLEditWnd() override;

    // Both bases have an archive operation: the properties' form is the
    // editor's.
    void Serialize(CArchive& ar) override;

    // ---- field adders --------------------------------------------------------

    virtual ITEM_INFO* AddLongitudeHemisphereItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLongitudeDegreesItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLongitudeMinutesItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLongitudeSecondsItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLongitudeFractionItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLatitudeHemisphereItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLatitudeDegreesItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLatitudeMinutesItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLatitudeSecondsItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    virtual ITEM_INFO* AddLatitudeFractionItem(LPCTSTR pszLeading = nullptr, LPCTSTR pszTrailing = nullptr);
    // The hemisphere led by the leading text, degrees, minutes and seconds
    // led by the field separator, the fraction led by the decimal separator
    // and followed by the trailing text.
    virtual void AddLongitudeItems(LPCTSTR pszLeading, LPCTSTR pszTrailing);
    virtual void AddLatitudeItems(LPCTSTR pszLeading, LPCTSTR pszTrailing);

    // ---- the duration editor's operations ----------------------------------

    bool IsDropDownButtonVisible() const override;
    void StepSelectedItem(int nDelta) override;
    bool InitItems() override;
    void SyncItemsFromValue() override;
    void BuildDefaultItems() override;
    CString GetItemText(const ITEM_INFO* pItem) const override;
    void OnSelectionChanged() override;
    void OnItemEditFinished() override;
    void OnDigitTyped(UINT nDigit) override;
    bool ShowDropDown() override;
    HWND GetNotificationTarget() const override;

    // ---- the properties' operations ----------------------------------------

    // Rebuilds the fields of the mode, keeping each type's visibility, and
    // relabels the groups.
    void SetLayoutMode(int nMode, bool bUpdate = true) override;
    void SetLongitudeRange(double lfMin, double lfMax, bool bUpdate = true) override;
    void SetLatitudeRange(double lfMin, double lfMax, bool bUpdate = true) override;
    bool SetLongitude(double lfLongitude, bool bUpdate = true) override;
    bool SetLatitude(double lfLatitude, bool bUpdate = true) override;
    bool SetValueFromText(LPCTSTR pszText, bool bUpdate = true) override;
    bool SetValue(double lfLongitude, double lfLatitude, bool bUpdate = true) override;
    HWND GetOwnerWnd() const override;

    static bool IsLongitudeType(int nType) { return nType >= longitude_hemisphere && nType <= longitude_fraction; }
    static bool IsLatitudeType(int nType) { return nType >= latitude_hemisphere && nType <= latitude_fraction; }

protected:
    // The editor's own keys; false for keys left to the duration editor.
    bool OnLLKeyDown(UINT nChar);
    // Home (minimum) or End (maximum) on the selected field.
    void ApplyHomeEnd(bool bEnd);
    // The map popup's change: both coordinates follow.
    void OnMapNotification(WPARAM wParam);
    // Relabels one group: its type range, the separator-after and
    // strip-first flags.
    void RelabelGroup(bool bLongitude, bool bSeparatorAfter, bool bStripFirst);
    void DeleteAllItems();
    CString FieldSeparatorText() const;
    CString DecimalSeparatorText() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
