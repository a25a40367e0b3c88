// Formatted edit control: the window classes "HEdit" and "HEdit_SS".
//
// A control holds one typed value (number, date, time, boolean, character,
// masked or free text). Its window text at creation is its format string,
// "%<class><type>|min;max|picture;negative picture", for example
// "%nd###,###,##0.000;[Red]-###,###,##0.000". Without the focus it shows the
// value formatted through the picture; with the focus it shows an edit form
// in which every keystroke is checked against the picture; the typed text is
// read back into the value when the edit is committed (focus loss,
// HEM_COMMIT, HEM_GETVALUE). The library is a set of plain functions with
// one window procedure; the state of a control lives in a record whose
// address is kept in the window's extra bytes.
#pragma once

#include "framework/platform.h"

// ---- Styles (low 16 bits of the window style) ------------------------------
#define HES_CENTER 0x0001
#define HES_RIGHT 0x0002
#define HES_UPPERCASE 0x0008
#define HES_LOWERCASE 0x0010
#define HES_PASSWORD 0x0020
#define HES_AUTOHSCROLL 0x0080
#define HES_NOHIDESEL 0x0100
#define HES_BORDER3D 0x0200
#define HES_FOCUSBRUSH 0x0400
#define HES_EDITRIGHT 0x0800
#define HES_WANTALLKEYS 0x1000
#define HES_READONLY 0x2000

// ---- State flags (HEM_GETSTATE / HEM_SETSTATE) -----------------------------
#define HESF_DISPLAY 0x0002    // display form shown
#define HESF_RIGHT 0x0004      // text right-aligned at present
#define HESF_CENTER 0x0008     // text centred at present
#define HESF_REPLACED 0x0010   // the character being typed replaced a selection
#define HESF_FIXEDLIMIT 0x0020 // text limit of an 's' control is fixed
#define HESF_CHANGED 0x0040    // edit text changed since the last commit
#define HESF_NEGATIVE 0x0080   // value negative (or false): colour of section 2
#define HESF_SWALLOW 0x0100    // swallow the next WM_CHAR
#define HESF_TRACKING 0x0200   // scroll thumb tracked
#define HESF_FOCUS 0x0400      // control has the focus
#define HESF_NOTIFYOFF 0x0800  // notifications suppressed
#define HESF_ANSWER 0x1000     // HEM_ACCEPT received during a notification
#define HESF_MODIFIED 0x2000   // the last commit changed the value
#define HESF_EMPTY 0x4000      // the value is empty

// ---- Messages --------------------------------------------------------------
#define HEM_GETVALUE (WM_USER + 40)
#define HEM_SETVALUE (WM_USER + 41)
#define HEM_GETRECT (WM_USER + 42)
#define HEM_SETRECT (WM_USER + 43)
#define HEM_GETLIMIT (WM_USER + 44)
#define HEM_GETOVERWRITE (WM_USER + 45)
#define HEM_SETOVERWRITE (WM_USER + 46)
#define HEM_GETPASSWORDCHAR (WM_USER + 47)
#define HEM_SETPASSWORDCHAR (WM_USER + 48)
#define HEM_GETFIRSTVISIBLE (WM_USER + 49)
#define HEM_SCROLLTO (WM_USER + 50)
#define HEM_COMMIT (WM_USER + 53)
#define HEM_GETVALIDATEPROC (WM_USER + 54)
#define HEM_SETVALIDATEPROC (WM_USER + 55)
#define HEM_CALLVALIDATEPROC (WM_USER + 56)
#define HEM_GETSELTEXT (WM_USER + 57)
#define HEM_REPLACESEL (WM_USER + 58)
#define HEM_GETMAX (WM_USER + 59)
#define HEM_SETMAX (WM_USER + 60)
#define HEM_GETMIN (WM_USER + 61)
#define HEM_SETMIN (WM_USER + 62)
#define HEM_REFOCUS (WM_USER + 63)
#define HEM_LIMITTEXT (WM_USER + 64)
#define HEM_GETSELRANGE (WM_USER + 65)
#define HEM_SETSELEX (WM_USER + 66)
#define HEM_GETBKBRUSH (WM_USER + 100)
#define HEM_SETBKBRUSH (WM_USER + 101)
#define HEM_GETPICTURE (WM_USER + 102)
#define HEM_SETPICTURE (WM_USER + 103)
#define HEM_GETFOCUSBRUSH (WM_USER + 104)
#define HEM_SETFOCUSBRUSH (WM_USER + 105)
#define HEM_GETCOLOR (WM_USER + 106)
#define HEM_SETCOLOR (WM_USER + 107)
#define HEM_GETCLASS (WM_USER + 108)
#define HEM_GETVALUESIZE (WM_USER + 109)
#define HEM_GETTYPE (WM_USER + 110)
#define HEM_GETBOUNDVAR (WM_USER + 111)
#define HEM_BINDVAR (WM_USER + 112)
#define HEM_GETMODIFY (WM_USER + 113)
#define HEM_SETMODIFY (WM_USER + 114)
#define HEM_GETSTATE (WM_USER + 117)
#define HEM_SETSTATE (WM_USER + 118)
#define HEM_SETNOTIFYOFF (WM_USER + 119)
#define HEM_GETNOTIFYOFF (WM_USER + 120)
#define HEM_GETINSTANCE (WM_USER + 123)
#define HEM_SETINSTANCE (WM_USER + 124)
#define HEM_GETNOTIFYWND (WM_USER + 125)
#define HEM_SETNOTIFYWND (WM_USER + 126)
#define HEM_GETSTYLE (WM_USER + 127)
#define HEM_SETSTYLE (WM_USER + 128)
#define HEM_GETTEXTPTR (WM_USER + 129)
#define HEM_GETPICTUREPTR (WM_USER + 130)
#define HEM_ACCEPT (WM_USER + 131)
#define HEM_ISEMPTY (WM_USER + 132)

// ---- Notifications (WM_COMMAND code in the high word of wParam) ------------
// EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE, EN_UPDATE, EN_MAXTEXT and EN_HSCROLL
// keep their edit-control values.
#define HEN_RETURN 0x0101
#define HEN_ESCAPE 0x0102
#define HEN_TAB 0x0107
#define HEN_BACKTAB 0x0108
#define HEN_DBLCLK 0x010C
#define HEN_HELP 0x010D
#define HEN_INVALID 0x0602
#define HEN_BELOWMIN 0x0603
#define HEN_ABOVEMAX 0x0604
// A typed key the class rules refused in a number, an amount or a date: the
// field, its selection and its value are as they were.
#define HEN_REFUSEDKEY 0x0605

// ---- Results of the library's functions and messages -----------------------
#define HE_OK 1
#define HE_NOTHING 0
#define HE_WRONGCLASS (-1)
#define HE_NULLPTR (-2)
#define HE_BADARG (-3)
#define HE_NOMEMORY (-5)

// Date-time record of type letter 'D', and the working form of every date
// and time conversion of the library.
#pragma pack(push, 1)
struct HEditDateTime
{
    short year;
    unsigned char month;
    unsigned char day;
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char unused;
    unsigned short milliseconds;
};
#pragma pack(pop)
static_assert(sizeof(HEditDateTime) == 10, "HEditDateTime is the 10-byte 'D' layout");

// Validation callback: (control, control id, value buffer); 0 accepts.
typedef int(CALLBACK* HEditValidateProc)(HWND hwnd, int id, void* value);

// One-time set-up: reads the regional settings and registers both classes.
// First call: the class atom of "HEdit", or 0 when either class could not be
// registered. Later calls: the module instance handle.
ULONG_PTR RegisterHEditClasses();

// Converts a caller's value of the given class and type to the double form
// of ranges (numbers as such, dates and times as day numbers since
// 30 December 1899) and back. 1 on success, 0 for a null pointer, another
// class or a value that cannot be represented.
int HEditValueToDouble(double* out, const void* value, char cls, char type);
int HEditDoubleToValue(double in, void* value, char cls, char type);
