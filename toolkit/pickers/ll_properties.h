// CExtLLBaseControlProperties: the value, ranges, display settings, text
// form, change notifications, archive form and marker list shared by the
// latitude/longitude controls (the field editor, the world map, the grid
// cell). It is a mix-in, not a window: the controls override a few of its
// operations so that each change also refreshes them.
//
// Coordinates are arc-seconds held in doubles (1 degree = 3600): latitude is
// positive to the north (-324000..324000), longitude positive to the east
// (-648000..648000). A value of exactly zero is on the south/west side
// wherever a sign or a hemisphere letter is derived from it.
#pragma once

#include "framework/framework.h"

// ---- single coordinate values ---------------------------------------------

constexpr double LL_LATITUDE_BOUND = 324000.0;  // 90 degrees
constexpr double LL_LONGITUDE_BOUND = 648000.0; // 180 degrees

// Into [-bound, +bound] (or (-bound, +bound] with an exclusive lower bound);
// latitude is periodic with 180 degrees (100 degrees gives -80 degrees).
double NormalizeLatitudeSeconds(double lfValue, bool bExclusiveLowerBound);
double NormalizeLongitudeSeconds(double lfValue, bool bExclusiveLowerBound);

// degrees * 3600 + minutes * 60 + seconds + fraction, negated for a negative
// sign, normalised when asked.
double LatitudeFromDMS(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                       bool bExclusiveLowerBound);
double LongitudeFromDMS(int nSign, int nDegrees, int nMinutes, int nSeconds, double lfFraction, bool bNormalize,
                        bool bExclusiveLowerBound);

// The parts of a value (sign -1 for values <= 0, else +1).
void DecomposeLatitude(double lfValue, bool bNormalize, bool bExclusiveLowerBound, int& nSign, int& nDegrees,
                       int& nMinutes, int& nSeconds, double& lfFraction);
void DecomposeLongitude(double lfValue, bool bNormalize, bool bExclusiveLowerBound, int& nSign, int& nDegrees,
                        int& nMinutes, int& nSeconds, double& lfFraction);

// One part of a value (no normalisation).
int GetLatitudeSign(double lfValue);
int GetLatitudeDegrees(double lfValue);
int GetLatitudeMinutes(double lfValue);
int GetLatitudeSeconds(double lfValue);
double GetLatitudeFraction(double lfValue);
int GetLongitudeSign(double lfValue);
int GetLongitudeDegrees(double lfValue);
int GetLongitudeMinutes(double lfValue);
int GetLongitudeSeconds(double lfValue);
double GetLongitudeFraction(double lfValue);

// Replace one part of the value in place (the decomposed sign kept, so a zero
// value becomes south/west); the old part is answered.
int SetLatitudeDegrees(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
int SetLatitudeMinutes(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
int SetLatitudeSeconds(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
double SetLatitudeFraction(double& lfValue, double lfPart, bool bNormalize, bool bExclusiveLowerBound);
int SetLongitudeDegrees(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
int SetLongitudeMinutes(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
int SetLongitudeSeconds(double& lfValue, int nPart, bool bNormalize, bool bExclusiveLowerBound);
double SetLongitudeFraction(double& lfValue, double lfPart, bool bNormalize, bool bExclusiveLowerBound);

// The sum, wrapped into the longitude range (lower bound inclusive).
double AddLongitudeSeconds(double& lfValue, double lfDelta);

// 0 when equal after normalisation with an exclusive lower bound, else -1 or
// +1 by the values normalised with an inclusive one.
int CompareLatitudeValues(double lfA, double lfB);
int CompareLongitudeValues(double lfA, double lfB);

// "N:45:30:15.250" / "W:073:30:00.000" (no normalisation; the fraction is
// truncated to the digits).
CString FormatLatitudeText(double lfValue, char chNorth, char chSouth, char chFieldSeparator, char chDecimalSeparator,
                           int nFractionDigits);
CString FormatLongitudeText(double lfValue, char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                            int nFractionDigits);
// The groups joined by the layout mode.
CString FormatCoordinatesText(double lfLongitude, double lfLatitude, int nLayoutMode, char chNorth, char chSouth,
                              char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                              int nFractionDigits, LPCTSTR pszGroupSeparator);

// One group from the cursor, which is left where the group ended. The
// fraction reads as a decimal by the digits written (".5" is half a second
// whatever the digit count). No range check, no normalisation.
bool ParseLatitudeText(LPCTSTR& pszCursor, char chNorth, char chSouth, char chFieldSeparator, char chDecimalSeparator,
                       int nFractionDigits, double& lfValue);
bool ParseLongitudeText(LPCTSTR& pszCursor, char chEast, char chWest, char chFieldSeparator, char chDecimalSeparator,
                        int nFractionDigits, double& lfValue);
// The groups of the layout mode; every parsed group must be valid. A
// coordinate the mode does not carry is left unchanged.
bool ParseCoordinatesText(int nLayoutMode, LPCTSTR pszText, char chNorth, char chSouth, char chEast, char chWest,
                          char chFieldSeparator, char chDecimalSeparator, int nFractionDigits, double& lfLongitude,
                          double& lfLatitude);

// ---- the properties ---------------------------------------------------------

// One built-in city.
struct LL_WORLD_CITY
{
    LPCTSTR m_pszCity;
    LPCTSTR m_pszCountry; // may be null
    double m_lfLatitude;  // degrees, north positive
    double m_lfLongitude; // degrees, east positive
    COLORREF m_clr;       // COLORREF(-1): the map's default marker colour
    DWORD m_dwFlags;
};
constexpr int LL_WORLD_CITY_COUNT = 76;
extern const LL_WORLD_CITY g_WorldCities[LL_WORLD_CITY_COUNT];

class CExtLLBaseControlProperties
{
public:
    // Layout modes.
    enum eLayoutMode : int
    {
        LAYOUT_LONGITUDE_LATITUDE = 0,
        LAYOUT_LATITUDE_LONGITUDE = 1,
        LAYOUT_LONGITUDE = 2,
        LAYOUT_LATITUDE = 3,
    };

    // One marker of the map.
    struct MAP_MARKER
    {
        double m_lfLongitude = 0.0;
        double m_lfLatitude = 0.0;
        CString m_strText;
        COLORREF m_clr = COLORREF(-1);
        DWORD m_dwUserValue = 0;
    };
    typedef CArray<MAP_MARKER, const MAP_MARKER&> MarkerArray;

    // The record whose address is the WPARAM of g_nMsgChangingNotification
    // (the LPARAM is the cookie). It never leaves the process.
    struct CHANGING_NOTIFICATION
    {
        LONG m_bChanged; // 0 before the change (a negative reply vetoes), 1 after it
        CExtLLBaseControlProperties* m_pSender;
        LONG m_nCookie;
        double m_lfOldLongitude;
        double m_lfNewLongitude;
        double m_lfOldLatitude;
        double m_lfNewLatitude;
    };

    // "CExtLLBaseControlProperties::g_nMsgChangingNotification".
    static UINT g_nMsgChangingNotification;

    CExtLLBaseControlProperties();
    CExtLLBaseControlProperties(const CExtLLBaseControlProperties&) = delete;
    CExtLLBaseControlProperties& operator=(const CExtLLBaseControlProperties&) = delete;

    // The packed options word of the archive: the alphas in bits 0-15, the
    // options in bits 16-31.
    DWORD GetPackedOptions() const;
    void SetPackedOptions(DWORD dwPacked);

    CExtLLBaseControlProperties* m_pLinkedProperties;
    COleDateTime m_dtReference; // status invalid: the current UTC time

    // Options, in their declared order.
    bool m_bLiveDragValue : 1;
    bool m_bShowValueCrossHair : 1;
    bool m_bShowHoverCrossHair : 1;
    bool m_bLargeMapImages : 1;
    bool m_bSetValueOnPress : 1;
    bool m_bSetValueOnRelease : 1;
    bool m_bShowCityMarkers : 1;
    bool m_bHighlightTimeZone : 1;
    bool m_bTimeZoneTip : 1;
    bool m_bMarkerTip : 1;
    bool m_bPositionTip : 1;
    bool m_bTipShowsDate : 1;
    bool m_bTipShowsTime : 1;
    bool m_bTimeZoneTipFlag : 1;
    bool m_bMarkerTipFlag : 1;
    bool m_bPositionTipFlag : 1;

    char m_chNorth;
    char m_chSouth;
    char m_chEast;
    char m_chWest;
    char m_chFieldSeparator;
    char m_chDecimalSeparator;
    LONG m_nFractionDigits;
    CString m_strGroupSeparator;
    LONG m_nLayoutMode;
    double m_lfLongitude;
    double m_lfLongitudeMin;
    double m_lfLongitudeMax;
    double m_lfLatitude;
    double m_lfLatitudeMin;
    double m_lfLatitudeMax;
    LONG m_nCookie;
    BYTE m_nHighlightAlpha;
    BYTE m_nTintAlpha;
    MarkerArray m_arrMarkers;

    // ---- virtual operations, in slot order --------------------------------

    virtual ~CExtLLBaseControlProperties();
    virtual void Serialize(CArchive& ar);
    // Every member except the linked pointer and the markers.
    virtual void CopyFrom(const CExtLLBaseControlProperties& other);
    virtual void SetLayoutMode(int nMode, bool bUpdate = true);
    virtual int GetLayoutMode() const;
    virtual void GetLongitudeRange(double& lfMin, double& lfMax) const;
    virtual void SetLongitudeRange(double lfMin, double lfMax, bool bUpdate = true);
    virtual void GetLatitudeRange(double& lfMin, double& lfMax) const;
    virtual void SetLatitudeRange(double lfMin, double lfMax, bool bUpdate = true);
    virtual double GetLongitude() const;
    virtual bool SetLongitude(double lfLongitude, bool bUpdate = true);
    virtual double GetLatitude() const;
    virtual bool SetLatitude(double lfLatitude, bool bUpdate = true);
    virtual void GetEffectiveLongitudeRange(double& lfMin, double& lfMax) const;
    virtual void GetEffectiveLatitudeRange(double& lfMin, double& lfMax) const;
    virtual HWND GetOwnerWnd() const = 0;
    virtual HWND GetNotificationTarget() const = 0;
    virtual bool OnValueChanging(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude,
                                 double lfNewLatitude, CExtLLBaseControlProperties* pSender = nullptr);
    virtual bool OnValueChanged(double lfOldLongitude, double lfNewLongitude, double lfOldLatitude,
                                double lfNewLatitude, CExtLLBaseControlProperties* pSender = nullptr);
    virtual CString FormatValueText() const;
    virtual bool ParseValueText(LPCTSTR pszText, double& lfLongitude, double& lfLatitude) const;
    // Parse, then set the coordinates the text carries in one change.
    virtual bool SetValueFromText(LPCTSTR pszText, bool bUpdate = true);
    virtual MarkerArray& LoadCityMarkers();
    // Both coordinates in one vetoable change: one changing record with both
    // new values, and a veto keeps both.
    virtual bool SetValue(double lfLongitude, double lfLatitude, bool bUpdate = true);
};
