// Window procedure of the formatted edit control: the instance record,
// messages and notifications, keyboard, mouse, clipboard, caret,
// scrolling, painting and class registration.
#include "hedit/hedit.h"
#include "hedit/hedit_format.h"

#include "framework/measured_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

struct HEditData
{
    HWND hwnd;
    HWND notify;
    WORD id;
    HFONT font;
    WORD state;
    DWORD style;
    HBRUSH bkBrush;
    HBRUSH focusBrush;
    COLORREF colour1;
    COLORREF colour2;
    RECT rect;
    int lineHeight;
    int pageWidth;
    char cls;
    char type;
    int valueSize;
    int textLimit;
    int textSize;
    int anchor;
    int caret;
    int firstVisible;
    int scrollMax;
    char passwordChar;
    char* picture;
    char* emptyText;
    void* value;
    void* boundVar;
    int boundSize; // bytes of the bound variable: the value size when it was bound
    char* text;
    HEditValidateProc validate;
    double minimum;
    double maximum;
    WORD rangeFlags;
    int avgCharWidth;
    bool savedSelection; // F2: selection kept while the display form is shown
    bool insertRun;      // typing goes on in the place of a removed selection
    int depth;           // window-procedure calls in progress for this control
    bool dead;           // destroyed while a call was in progress: freed when it returns
    int savedAnchor, savedCaret;
    int lastCaret;   // caret when it was last kept visible: its movement since sizes the scroll
    int refusals;    // characters the class rules refused since the count was zeroed
    bool trial;      // a paste tried out before it is made: refusals do not beep
    bool decimalKey; // the next character comes from the keypad's decimal key
    // The text the program set that the field refused to read (shown as
    // set, the value untouched): what undo gives back while the user edits
    // over it. Null when the field shows a value it holds.
    char* undoText;
    // The edit text and selection on show when the focus last left (the
    // text as the user typed it, group marks and all): given back when the
    // focus returns to a value it still reads as. Null when there is none.
    char* leftText;
    int leftAnchor, leftCaret;
};

// Process-wide state.
int g_overwrite = 0;
HCURSOR g_ibeam = nullptr;
HCURSOR g_arrow = nullptr;
HINSTANCE g_instance = nullptr;
bool g_registered = false;

const UINT kTimerClock = 1;

// ---- Memory ----------------------------------------------------------------
void* GAlloc(size_t size)
{
    return ::GlobalAlloc(GPTR, size ? size : 1);
}
void* GRealloc(void* p, size_t size)
{
    if (!p)
        return GAlloc(size);
    return ::GlobalReAlloc(p, size ? size : 1, GMEM_MOVEABLE | GMEM_ZEROINIT);
}
void GFree(void*& p)
{
    if (p)
        ::GlobalFree(p);
    p = nullptr;
}
void GFree(char*& p)
{
    if (p)
        ::GlobalFree(p);
    p = nullptr;
}
char* GStrDup(const char* s)
{
    size_t n = std::strlen(s);
    char* p = static_cast<char*>(GAlloc(n + 1));
    if (p)
        std::memcpy(p, s, n + 1);
    return p;
}

HEditData* Record(HWND hwnd)
{
    return reinterpret_cast<HEditData*>(::GetWindowLongPtrA(hwnd, 0));
}
bool Alive(HWND hwnd, HEditData* d)
{
    return ::IsWindow(hwnd) && Record(hwnd) == d;
}

bool IsVariable(char cls)
{
    return cls == 's' || cls == 'm';
}
int TextLength(const HEditData* d)
{
    return d->text ? static_cast<int>(std::strlen(d->text)) : 0;
}
int SelStart(const HEditData* d)
{
    return d->anchor < d->caret ? d->anchor : d->caret;
}
int SelEnd(const HEditData* d)
{
    return d->anchor < d->caret ? d->caret : d->anchor;
}
bool Focused(const HEditData* d)
{
    return (d->state & HESF_FOCUS) != 0;
}
bool Scrolls(const HEditData* d)
{
    return (d->style & (WS_HSCROLL | HES_AUTOHSCROLL)) != 0;
}

// Sends a notification; 1 when the receiver answered HEM_ACCEPT, 0 when
// not, -1 when the control was destroyed meanwhile (d is then gone).
int Notify(HEditData* d, WORD code)
{
    if (!d->notify || (d->state & HESF_NOTIFYOFF))
        return 0;
    HWND self = d->hwnd;
    d->state &= ~HESF_ANSWER;
    ::SendMessageA(d->notify, WM_COMMAND, MAKEWPARAM(d->id, code), reinterpret_cast<LPARAM>(self));
    if (!Alive(self, d))
        return -1;
    int answer = (d->state & HESF_ANSWER) ? 1 : 0;
    d->state &= ~HESF_ANSWER;
    return answer;
}

// ---- Measuring -------------------------------------------------------------
struct FontDC
{
    HWND hwnd;
    HDC dc;
    HGDIOBJ old;
    FontDC(HEditData* d) : hwnd(d->hwnd), dc(::GetDC(d->hwnd))
    {
        old = ::SelectObject(dc, d->font ? static_cast<HGDIOBJ>(d->font) : ::GetStockObject(SYSTEM_FONT));
    }
    ~FontDC()
    {
        ::SelectObject(dc, old);
        ::ReleaseDC(hwnd, dc);
    }
};

// The characters drawn: the text, or password characters.
const char* DrawnText(HEditData* d, char* buf, int size)
{
    if (!(d->style & HES_PASSWORD))
        return d->text ? d->text : "";
    int n = TextLength(d);
    if (n > size - 1)
        n = size - 1;
    std::memset(buf, d->passwordChar, static_cast<size_t>(n));
    buf[n] = 0;
    return buf;
}

int Extent(HDC dc, const char* s, int n)
{
    if (n <= 0)
        return 0;
    SIZE sz = {};
    ::GetTextExtentPoint32A(dc, s, n, &sz);
    return sz.cx;
}

// Width of n characters from index i (overhangs counted through the next one).
int Width(HDC dc, const char* s, int len, int i, int n)
{
    if (n <= 0)
        return 0;
    if (i + n < len)
        return Extent(dc, s + i, n + 1) - Extent(dc, s + i + n, 1);
    return Extent(dc, s + i, n);
}

bool RightAligned(const HEditData* d)
{
    return (d->state & HESF_RIGHT) && !(d->state & HESF_CENTER);
}

int XOfIndex(HEditData* d, HDC dc, int index)
{
    char pw[1024];
    const char* s = DrawnText(d, pw, sizeof pw);
    int len = static_cast<int>(std::strlen(s));
    if (index > len)
        index = len;
    if (d->state & HESF_CENTER)
    {
        int total = Extent(dc, s, len);
        int left = d->rect.left + ((d->rect.right - d->rect.left) - total) / 2;
        return left + Width(dc, s, len, 0, index);
    }
    if (RightAligned(d))
    {
        int end = len - d->firstVisible;
        if (end < index)
            end = index;
        return d->rect.right - Width(dc, s, len, index, end - index);
    }
    int first = d->firstVisible < index ? d->firstVisible : index;
    return d->rect.left + Width(dc, s, len, first, index - first);
}

int IndexFromX(HEditData* d, int x)
{
    FontDC f(d);
    int len = TextLength(d);
    // Positions grow with the index: find the first boundary at or right
    // of the point, then take the nearer of it and the one before.
    int lo = 0, hi = len;
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        if (XOfIndex(d, f.dc, mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && x - XOfIndex(d, f.dc, lo - 1) <= XOfIndex(d, f.dc, lo) - x)
        --lo;
    return lo;
}

// ---- Caret and scrolling -----------------------------------------------------
void PlaceCaret(HEditData* d)
{
    if (!Focused(d))
        return;
    FontDC f(d);
    int x = XOfIndex(d, f.dc, d->caret);
    if (RightAligned(d) || d->caret >= TextLength(d))
        x -= 1;
    ::SetCaretPos(x, d->rect.top);
}

void MakeCaret(HEditData* d)
{
    if (!Focused(d))
        return;
    int width = 0;
    if (d->cls == 's' && g_overwrite && d->anchor == d->caret && d->caret < TextLength(d))
    {
        FontDC f(d);
        width = Extent(f.dc, d->text + d->caret, 1);
    }
    ::CreateCaret(d->hwnd, nullptr, width, d->lineHeight > 0 ? d->lineHeight : 16);
    PlaceCaret(d);
    ::ShowCaret(d->hwnd);
}

int FittingChars(HEditData* d, HDC dc)
{
    char pw[1024];
    const char* s = DrawnText(d, pw, sizeof pw);
    int len = static_cast<int>(std::strlen(s));
    int width = d->rect.right - d->rect.left;
    if (len == 0 || width <= 0)
        return 0;
    if (!RightAligned(d))
    {
        int fit = 0;
        SIZE sz;
        ::GetTextExtentExPointA(dc, s, len, width, &fit, nullptr, &sz);
        return fit;
    }
    // From the end: the widest tail that fits.
    int n = 0;
    int total = Extent(dc, s, len);
    int lo = 0, hi = len;
    while (lo < hi)
    { // smallest start whose tail fits
        int mid = (lo + hi) / 2;
        if (total - Extent(dc, s, mid) <= width)
            hi = mid;
        else
            lo = mid + 1;
    }
    n = len - lo;
    return n;
}

void UpdateScrollRange(HEditData* d)
{
    int len = TextLength(d);
    if (!Scrolls(d) || len == 0 || (d->state & HESF_CENTER))
    {
        d->scrollMax = 0;
    }
    else
    {
        FontDC f(d);
        int fit = FittingChars(d, f.dc);
        if (fit >= len)
        {
            d->scrollMax = 0;
        }
        else if (d->scrollMax < len - fit || d->scrollMax > len - fit + 3)
        {
            int m = len - fit + 3;
            d->scrollMax = m > len ? len : m;
        }
    }
    if (d->firstVisible > d->scrollMax)
        d->firstVisible = d->scrollMax;
    if ((d->style & WS_HSCROLL) && !(d->state & HESF_TRACKING))
    {
        ::SetScrollRange(d->hwnd, SB_HORZ, 0, d->scrollMax, FALSE);
        int pos = RightAligned(d) ? d->scrollMax - d->firstVisible : d->firstVisible;
        ::SetScrollPos(d->hwnd, SB_HORZ, pos, TRUE);
        if (d->style & HES_BORDER3D)
            ::SetWindowPos(d->hwnd, nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
    }
}

// Pixel width of the characters between two first-visible indexes: how far
// the drawn text moves when the first visible index goes from one to the other.
int ScrolledWidth(HEditData* d, int from, int to)
{
    char pw[1024];
    const char* s = DrawnText(d, pw, sizeof pw);
    int len = static_cast<int>(std::strlen(s));
    int first = from < to ? from : to;
    int count = from < to ? to - from : from - to;
    if (RightAligned(d))
        first = len - first - count; // a right-aligned text drops characters at its end
    if (first < 0)
    {
        count += first;
        first = 0;
    }
    if (first + count > len)
        count = len - first;
    FontDC f(d);
    return Width(f.dc, s, len, first, count);
}

void ScrollBy(HEditData* d, int n)
{
    if (RightAligned(d))
        n = -n;
    int target = d->firstVisible + n;
    if (target < 0)
        target = 0;
    if (target > d->scrollMax)
        target = d->scrollMax;
    if (target == d->firstVisible)
        return;
    int from = d->firstVisible;
    d->firstVisible = target;
    if ((d->style & WS_HSCROLL) && !(d->state & HESF_TRACKING))
        ::SetScrollPos(d->hwnd, SB_HORZ, RightAligned(d) ? d->scrollMax - target : target, TRUE);
    if (Notify(d, EN_HSCROLL) < 0)
        return;
    // Later characters move the text left; a right-aligned text moves right
    // as its first visible index grows.
    int dx = ScrolledWidth(d, from, target);
    if ((target > from) != RightAligned(d))
        dx = -dx;
    ::ScrollWindow(d->hwnd, dx, 0, &d->rect, &d->rect);
    PlaceCaret(d);
}

// True when the caret's character boundary is drawn inside the rectangle.
bool CaretShown(HEditData* d, HDC dc)
{
    if (RightAligned(d) ? d->caret > TextLength(d) - d->firstVisible : d->caret < d->firstVisible)
        return false;
    int x = XOfIndex(d, dc, d->caret);
    return x >= d->rect.left && x <= d->rect.right;
}

void KeepCaretVisible(HEditData* d)
{
    int movement = d->caret > d->lastCaret ? d->caret - d->lastCaret : d->lastCaret - d->caret;
    d->lastCaret = d->caret;
    if (!Scrolls(d) || !Focused(d) || (d->scrollMax == 0 && d->firstVisible == 0))
        return;
    // Counts are in reading direction: positive shows later characters
    // (ScrollBy turns them round for a right-aligned text).
    int x;
    {
        FontDC f(d);
        x = XOfIndex(d, f.dc, d->caret);
    }
    int width = d->rect.right - d->rect.left;
    int step = d->pageWidth / 3 + movement;
    if (x > d->rect.right - width / 8)
        ScrollBy(d, step);
    else if (x < d->rect.left + width / 8)
        ScrollBy(d, -step);
    if (!Alive(d->hwnd, d))
        return;
    // A caret that jumped from one edge far past the other is still outside:
    // find the nearest first visible index that shows it, and scroll there
    // in one step.
    int later = 0; // in reading direction
    {
        FontDC f(d);
        if (CaretShown(d, f.dc))
            return;
        const int start = d->firstVisible;
        const int towards = RightAligned(d) ? -1 : 1; // index change that shows later characters
        // Earlier characters when the caret lies before the shown ones,
        // later ones when it lies after them.
        int dir;
        if (RightAligned(d))
            dir = XOfIndex(d, f.dc, d->caret) < d->rect.left ? -1 : 1;
        else
            dir = d->caret < d->firstVisible ? -1 : 1;
        for (;;)
        {
            int next = d->firstVisible + dir * towards;
            if (next < 0 || next > d->scrollMax)
                break;
            d->firstVisible = next;
            later += dir;
            if (CaretShown(d, f.dc))
                break;
        }
        d->firstVisible = start;
    }
    if (later)
        ScrollBy(d, later);
}

void SelectionChanged(HEditData* d)
{
    int len = TextLength(d);
    if (d->caret > len)
        d->caret = len;
    if (d->anchor > len)
        d->anchor = len;
    if (d->caret < 0)
        d->caret = 0;
    if (d->anchor < 0)
        d->anchor = 0;
    KeepCaretVisible(d);
    PlaceCaret(d);
    ::InvalidateRect(d->hwnd, nullptr, FALSE);
}

// ---- Value, text and format ---------------------------------------------------
void ReadBoundVariable(HEditData* d)
{
    if (!d->boundVar)
        return;
    if (IsVariable(d->cls))
    {
        const char* src = static_cast<const char*>(d->boundVar);
        std::snprintf(static_cast<char*>(d->value), static_cast<size_t>(d->valueSize), "%s", src);
    }
    else
    {
        std::memcpy(d->value, d->boundVar, static_cast<size_t>(d->valueSize));
    }
}

// Copies the value into the bound variable; a text is cut to the variable's
// size (a text value grows with what is typed or set, the caller's variable
// does not). The bytes copied.
int WriteBoundVariable(HEditData* d)
{
    if (!d->boundVar || d->boundVar == d->value)
        return 0;
    if (!IsVariable(d->cls))
    {
        std::memcpy(d->boundVar, d->value, static_cast<size_t>(d->valueSize));
        return d->valueSize;
    }
    if (d->boundSize <= 0)
        return 0;
    const char* src = static_cast<const char*>(d->value);
    const size_t length = std::min(std::strlen(src), static_cast<size_t>(d->boundSize) - 1);
    char* dst = static_cast<char*>(d->boundVar);
    std::memcpy(dst, src, length);
    dst[length] = '\0';
    return static_cast<int>(length) + 1;
}

// Whether a text reads, cleanly (no correction, nothing refused), as the
// value the field holds.
bool ReadsAsValue(const HEditData* d, const char* text)
{
    if ((d->state & HESF_EMPTY) || static_cast<int>(std::strlen(text)) >= d->textSize)
        return false;
    const size_t size = static_cast<size_t>(d->valueSize);
    void* read = GAlloc(size);
    if (!read)
        return false;
    std::memcpy(read, d->value, size);
    if (IsVariable(d->cls))
        static_cast<char*>(read)[size - 1] = 0;
    bool same = false;
    if (HEditReadValue(read, d->valueSize, d->cls, d->type, d->picture, text, d->validate != nullptr) == HEREAD_OK)
    {
        same = IsVariable(d->cls) ? std::strcmp(static_cast<char*>(read), static_cast<char*>(d->value)) == 0
                                  : std::memcmp(read, d->value, size) == 0;
    }
    ::GlobalFree(read);
    return same;
}

// keepEntry: a number or an amount on show as typed in the focused field
// that reads as the value held stays as the user typed it ("1.230,01", not
// the edit form "1230,01"): a commit, or the same value set again, changes
// nothing shown. A new format always shows the value in its own form.
void Refresh(HEditData* d, bool editing, bool keepEntry = true)
{
    const bool typedShown =
        keepEntry && editing && Focused(d) && !(d->state & HESF_DISPLAY) && (d->cls == 'n' || d->cls == 'c');
    d->insertRun = false;
    d->state &= ~(HESF_DISPLAY | HESF_RIGHT | HESF_CENTER);
    if (!editing)
        d->state |= HESF_DISPLAY;
    if (editing ? (d->style & HES_EDITRIGHT) : (d->style & HES_RIGHT))
        d->state |= HESF_RIGHT;
    if (!editing && (d->style & HES_CENTER))
        d->state |= HESF_CENTER;
    if (d->state & HESF_CHANGED)
    {
        // A typed text that was not accepted stays as typed: the old value
        // must not show as if it were what the user entered.
    }
    else if ((d->state & HESF_EMPTY) && editing && HEditIsDateClass(d->cls))
    {
        // An empty date or time is edited in its mask with blanks where the
        // digits go: an empty text takes no typed digit (each date field
        // has its place), so the field could not be filled in at all.
        const unsigned char zero[64] = {};
        HEditFormatValue(zero, d->cls, d->type, d->picture, d->text, d->textSize, true, nullptr);
        for (char* p = d->text; *p; ++p)
            if (*p >= '0' && *p <= '9')
                *p = ' ';
        d->state &= ~HESF_NEGATIVE;
    }
    else if (d->state & HESF_EMPTY)
    {
        const char* empty = (!editing && d->emptyText) ? d->emptyText : "";
        std::snprintf(d->text, static_cast<size_t>(d->textSize), "%s", empty);
        d->state &= ~HESF_NEGATIVE;
    }
    else
    {
        ReadBoundVariable(d);
        bool negative = false;
        if (typedShown && ReadsAsValue(d, d->text))
        {
            char* scratch = static_cast<char*>(GAlloc(static_cast<size_t>(d->textSize)));
            if (scratch)
                HEditFormatValue(d->value, d->cls, d->type, d->picture, scratch, d->textSize, editing, &negative);
            GFree(scratch);
        }
        else
        {
            HEditFormatValue(d->value, d->cls, d->type, d->picture, d->text, d->textSize, editing, &negative);
        }
        if (negative)
            d->state |= HESF_NEGATIVE;
        else
            d->state &= ~HESF_NEGATIVE;
    }
    UpdateScrollRange(d);
    if (Focused(d))
    {
        int len = TextLength(d);
        if (d->anchor > len)
            d->anchor = len;
        if (d->caret > len)
            d->caret = len;
        PlaceCaret(d);
    }
    ::InvalidateRect(d->hwnd, nullptr, TRUE);
}

// A read-only number or amount is never edited: focused, it keeps showing
// its display form, fitted to the field, all of it selected (a copy takes
// the whole value); its edit form, wider and right-aligned, lost its first
// digits off the left edge.
bool ShowsDisplayFormFocused(const HEditData* d)
{
    return (d->style & HES_READONLY) && (d->cls == 'n' || d->cls == 'c');
}

bool EditFormDue(const HEditData* d)
{
    return Focused(d) && !ShowsDisplayFormFocused(d) && !(d->state & HESF_DISPLAY && d->savedSelection);
}

void Refresh(HEditData* d)
{
    Refresh(d, EditFormDue(d));
}

// After a new format or picture: the value in the new form, whatever was typed.
void RefreshInNewFormat(HEditData* d)
{
    Refresh(d, EditFormDue(d), false);
}

// Called as the focus comes back, the edit form just made from the value:
// the text on show when the focus left, and its selection, are given back
// when that text still reads cleanly as the value held (nothing set it
// since) or is still on show as an entry not taken. The edit form alone
// would drop what the user typed and saw ("1.230,01" came back as
// "1230,01" after a message box over the field) and select it all.
bool TakeBackLeftText(HEditData* d)
{
    char* left = d->leftText;
    d->leftText = nullptr;
    if (!left)
        return false;
    bool same = false;
    if (d->state & HESF_CHANGED)
    {
        same = std::strcmp(left, d->text) == 0;
    }
    else if (ReadsAsValue(d, left))
    {
        same = true;
        std::memcpy(d->text, left, std::strlen(left) + 1);
    }
    ::GlobalFree(left);
    if (!same)
        return false;
    const int len = TextLength(d);
    d->anchor = std::min(d->leftAnchor, len);
    d->caret = std::min(d->leftCaret, len);
    UpdateScrollRange(d);
    ::InvalidateRect(d->hwnd, nullptr, TRUE);
    return true;
}

// Converts the value to the range form, clamps, converts back.
void Clamp(HEditData* d)
{
    if (!d->rangeFlags || IsVariable(d->cls))
        return;
    double x;
    if (!HEditValueToDouble(&x, d->value, d->cls, d->type))
        return;
    if ((d->rangeFlags & 1) && x < d->minimum)
        HEditDoubleToValue(d->minimum, d->value, d->cls, d->type);
    else if ((d->rangeFlags & 2) && x > d->maximum)
        HEditDoubleToValue(d->maximum, d->value, d->cls, d->type);
}

bool ApplyFormat(HEditData* d, const char* format)
{
    HEditFormat f;
    HEditParseFormat(format, f);
    d->cls = f.cls;
    d->type = f.type;
    d->rangeFlags = f.rangeFlags;
    d->minimum = f.minimum;
    d->maximum = f.maximum;
    // A format that names no colour keeps the one set before (HEM_SETCOLOR).
    if (f.colour1Set)
        d->colour1 = f.colour1;
    if (f.colour2Set)
        d->colour2 = f.colour2;
    GFree(d->picture);
    GFree(d->emptyText);
    GFree(d->value);
    GFree(d->text);
    GFree(d->undoText);
    d->state &= ~(HESF_MODIFIED | HESF_CHANGED | HESF_EMPTY);
    const char* rest = f.rest;
    int restLen = static_cast<int>(std::strlen(rest));
    if (d->cls == 's')
    {
        d->state &= ~HESF_FIXEDLIMIT;
        d->textLimit = 0;
        if (rest[0] >= '0' && rest[0] <= '9')
        {
            int limit = 0;
            while (*rest >= '0' && *rest <= '9')
            {
                if (limit < 0x7FFF)
                    limit = limit * 10 + (*rest - '0');
                ++rest;
            }
            d->textLimit = limit;
            d->state |= HESF_FIXEDLIMIT;
            restLen = static_cast<int>(std::strlen(rest));
        }
        d->textSize = d->textLimit + 1 > restLen + 32 ? d->textLimit + 1 : restLen + 32;
        if (!(d->state & HESF_FIXEDLIMIT))
            d->textLimit = d->textSize - 1;
        d->valueSize = d->textSize;
        d->picture = GStrDup("");
        d->value = GAlloc(static_cast<size_t>(d->valueSize));
        d->text = static_cast<char*>(GAlloc(static_cast<size_t>(d->textSize)));
        if (d->value)
            std::snprintf(static_cast<char*>(d->value), static_cast<size_t>(d->textLimit) + 1, "%s", rest);
    }
    else
    {
        d->textLimit = 0;
        d->textSize = restLen + 32 > 64 ? restLen + 32 : 64;
        d->valueSize = d->cls == 'm' ? restLen + 1 : HEditTypeSize(d->cls, d->type);
        d->picture = GStrDup(restLen ? rest : HEditDefaultPicture(d->cls, d->type));
        d->value = GAlloc(static_cast<size_t>(d->valueSize));
        d->text = static_cast<char*>(GAlloc(static_cast<size_t>(d->textSize)));
        d->textLimit = d->textSize - 1;
    }
    if (!d->value || !d->text || !d->picture)
        return false;
    if (d->rangeFlags)
        Clamp(d);
    d->anchor = d->caret = d->firstVisible = 0;
    UpdateScrollRange(d);
    return true;
}

bool GrowTextBuffers(HEditData* d, int limit)
{
    void* value = GRealloc(d->value, static_cast<size_t>(limit) + 1);
    if (!value)
        return false;
    d->value = value;
    void* text = GRealloc(d->text, static_cast<size_t>(limit) + 1);
    if (!text)
        return false;
    d->text = static_cast<char*>(text);
    d->textLimit = limit;
    d->valueSize = d->textSize = limit + 1;
    return true;
}

LRESULT SetValue(HEditData* d, const void* source)
{
    void* zero = nullptr;
    if (!source)
    {
        d->state |= HESF_EMPTY;
        zero = GAlloc(static_cast<size_t>(d->valueSize));
        if (!zero)
            return HE_NOMEMORY;
        source = zero;
    }
    else
    {
        d->state &= ~HESF_EMPTY;
    }
    if (IsVariable(d->cls))
    {
        int len = static_cast<int>(std::strlen(static_cast<const char*>(source)));
        if (d->cls == 's' && len >= d->valueSize && !(d->state & HESF_FIXEDLIMIT))
        {
            if (!GrowTextBuffers(d, len + 32))
            {
                GFree(zero);
                return HE_NOMEMORY;
            }
        }
        std::snprintf(static_cast<char*>(d->value), static_cast<size_t>(d->valueSize), "%s",
                      static_cast<const char*>(source));
    }
    else
    {
        std::memcpy(d->value, source, static_cast<size_t>(d->valueSize));
    }
    if (d->validate)
        d->validate(d->hwnd, d->id, d->value);
    if (d->boundVar != source)
        WriteBoundVariable(d);
    d->state &= ~(HESF_MODIFIED | HESF_CHANGED);
    GFree(d->undoText);
    Refresh(d);
    d->anchor = 0;
    d->caret = Focused(d) ? TextLength(d) : 0;
    if (Focused(d))
        SelectionChanged(d);
    GFree(zero);
    return HE_OK;
}

// Reads the edit text into the value. 0 accepted, non-zero rejected.
// fromKillFocus: the focus-loss handler gives the focus back itself.
int Commit(HEditData* d, bool fromKillFocus = false)
{
    if (!(d->state & HESF_CHANGED))
        return 0;
    HWND self = d->hwnd;
    size_t size = static_cast<size_t>(d->valueSize);
    void* old = GAlloc(size);
    if (!old)
        return 1;
    std::memcpy(old, d->value, size);
    bool wasEmpty = (d->state & HESF_EMPTY) != 0;
    int read = HEditReadValue(d->value, d->valueSize, d->cls, d->type, d->picture, d->text, d->validate != nullptr);
    if (read == HEREAD_EMPTY)
    {
        // Nothing typed: the value becomes empty, never 0 or the old amount.
        std::memset(d->value, 0, size);
        if (!wasEmpty)
            d->state |= HESF_MODIFIED;
        d->state |= HESF_EMPTY;
        d->state &= ~HESF_CHANGED;
        GFree(d->undoText);
        WriteBoundVariable(d);
        GFree(old);
        return 0;
    }
    // A date the reader corrected by the rule is a value: it is kept (also
    // in a field that was empty) and shown, unless the parent, told with
    // HEN_INVALID, answers that the old value stays.
    const bool corrected = read == HEREAD_CORRECTED;
    int result = corrected ? HEREAD_INVALID : read;
    bool numberRejected = HEditIsNumberClass(d->cls) && read != HEREAD_OK;
    if (d->rangeFlags && !numberRejected && (HEditIsNumberClass(d->cls) || HEditIsDateClass(d->cls)))
    {
        double x;
        if (HEditValueToDouble(&x, d->value, d->cls, d->type))
        {
            if ((d->rangeFlags & 2) && x > d->maximum)
            {
                int answer = Notify(d, HEN_ABOVEMAX);
                if (answer < 0)
                {
                    ::GlobalFree(old);
                    return 1;
                }
                if (answer != 1)
                    HEditDoubleToValue(d->maximum, d->value, d->cls, d->type);
            }
            else if ((d->rangeFlags & 1) && x < d->minimum)
            {
                int answer = Notify(d, HEN_BELOWMIN);
                if (answer < 0)
                {
                    ::GlobalFree(old);
                    return 1;
                }
                if (answer != 1)
                    HEditDoubleToValue(d->minimum, d->value, d->cls, d->type);
            }
        }
    }
    if (d->validate)
    {
        result = d->validate(self, static_cast<int>(::GetWindowLongA(self, GWL_ID)), d->value);
        if (!Alive(self, d))
        {
            ::GlobalFree(old);
            return 1;
        }
        if (result && !fromKillFocus)
            ::PostMessageA(self, HEM_REFOCUS, 0, 0);
    }
    if (result)
    {
        int answer = Notify(d, HEN_INVALID);
        if (answer < 0)
        {
            ::GlobalFree(old);
            return 1;
        }
        if (answer == 1)
        {
            result = 0;
            std::memcpy(d->value, old, size);
        }
    }
    const bool keepCorrected = corrected && result != 0;
    if (wasEmpty && result && !keepCorrected)
    {
        std::memcpy(d->value, old, size);
    }
    else if (wasEmpty)
    {
        d->state |= HESF_MODIFIED;
    }
    else
    {
        bool differs = IsVariable(d->cls) ? std::strcmp(static_cast<char*>(d->value), static_cast<char*>(old)) != 0
                                          : std::memcmp(d->value, old, size) != 0;
        if (differs)
            d->state |= HESF_MODIFIED;
        else
            d->state &= ~HESF_MODIFIED;
    }
    WriteBoundVariable(d);
    GFree(old);
    if (result == 0 || keepCorrected)
    {
        d->state &= ~(HESF_CHANGED | HESF_EMPTY);
        GFree(d->undoText);
    }
    // The corrected date replaces the typed text at once, whatever path
    // committed it: the field always shows what it holds.
    if (keepCorrected)
        Refresh(d);
    return result;
}

// What the entry being typed reads as, taking nothing: the text parsed into
// out (a buffer of the value's size, starting as a copy of the value), the
// HEREAD_* result. The control, its value, text and flags stay as they are:
// the range and the correction of a date are applied when the entry ends.
int PeekEntry(const HEditData* d, void* out)
{
    std::memcpy(out, d->value, static_cast<size_t>(d->valueSize));
    if (IsVariable(d->cls))
        static_cast<char*>(out)[d->valueSize - 1] = 0;
    return HEditReadValue(out, d->valueSize, d->cls, d->type, d->picture, d->text, d->validate != nullptr);
}

// Whether a value read from the entry lies within the control's range.
bool PeekInRange(const HEditData* d, const void* v)
{
    if (!d->rangeFlags || !(HEditIsNumberClass(d->cls) || HEditIsDateClass(d->cls)))
        return true;
    double x;
    if (!HEditValueToDouble(&x, v, d->cls, d->type))
        return true;
    return !((d->rangeFlags & 2) && x > d->maximum) && !((d->rangeFlags & 1) && x < d->minimum);
}

// ---- Editing -------------------------------------------------------------------
bool Printable(unsigned char c)
{
    return (c >= 0x20 && c != 0x7F) || c >= 0x80;
}

int WordStart(const char* s, int i)
{
    while (i > 0 && s[i - 1] == ' ')
        --i;
    while (i > 0 && s[i - 1] != ' ' && Printable(static_cast<unsigned char>(s[i - 1])))
        --i;
    return i;
}
int WordEnd(const char* s, int i)
{
    int len = static_cast<int>(std::strlen(s));
    while (i < len && s[i] != ' ' && Printable(static_cast<unsigned char>(s[i])))
        ++i;
    while (i < len && s[i] == ' ')
        ++i;
    return i;
}

// One deletion at the caret by the class's rule.
int DeleteAt(HEditData* d, int caret, HEditEdit& res)
{
    if (d->cls == 's')
    {
        res = HEditEdit();
        int len = TextLength(d);
        if (caret >= len)
            return -1;
        std::memmove(d->text + caret, d->text + caret + 1, static_cast<size_t>(len - caret));
        res.changed = 1;
        return 0;
    }
    return HEditDeleteChar(d->cls, d->type, d->picture, d->text, caret, res);
}

void DeleteSelection(HEditData* d, bool notify)
{
    int start = SelStart(d), end = SelEnd(d);
    if (start == end)
        return;
    HWND self = d->hwnd;
    ::SendMessageA(self, WM_SETREDRAW, FALSE, 0);
    WORD quiet = d->state & HESF_NOTIFYOFF;
    d->state |= HESF_NOTIFYOFF;
    int caret = start;
    for (int i = 0; i < end - start; ++i)
    {
        HEditEdit res;
        int r = DeleteAt(d, caret, res);
        if (r < 0)
            break;
        if (d->cls == 'z')
            caret += res.advance;
        else if (r == 1)
            caret += res.advance > 0 ? res.advance : 1;
        if (caret < 0)
            caret = 0;
        if (caret > TextLength(d))
            caret = TextLength(d);
    }
    d->caret = d->anchor = (d->cls == 'z') ? caret : start;
    d->state = static_cast<WORD>((d->state & ~HESF_NOTIFYOFF) | quiet);
    if (notify && Notify(d, EN_UPDATE) < 0)
        return;
    ::SendMessageA(self, WM_SETREDRAW, TRUE, 0);
    UpdateScrollRange(d);
    ::InvalidateRect(self, nullptr, TRUE);
    d->state |= HESF_CHANGED;
    if (notify && Notify(d, EN_CHANGE) < 0)
        return;
    SelectionChanged(d);
}

void Refuse(HEditData* d)
{
    ++d->refusals;
    if (!d->trial)
        ::MessageBeep(0);
}

void DeleteOne(HEditData* d, bool deleteKey)
{
    HEditEdit res;
    int r = DeleteAt(d, d->caret, res);
    if (r < 0)
    {
        Refuse(d);
        return;
    }
    if (deleteKey || d->cls == 'z')
        d->caret += res.advance;
    if (d->caret < 0)
        d->caret = 0;
    d->anchor = d->caret;
    // Also when the rule only stepped over a fixed character.
    if (Notify(d, EN_UPDATE) < 0)
        return;
    UpdateScrollRange(d);
    ::InvalidateRect(d->hwnd, nullptr, TRUE);
    d->state |= HESF_CHANGED;
    SelectionChanged(d);
    Notify(d, EN_CHANGE);
}

// Typing rule of a text control. 0 accepted, 1 rejected.
int TypeText(HEditData* d, char ch, HEditEdit& res)
{
    res = HEditEdit();
    int len = TextLength(d);
    bool overwrite = g_overwrite && !(d->state & HESF_REPLACED) && d->caret < len;
    if (!overwrite && len >= d->textLimit)
    {
        if (d->state & HESF_FIXEDLIMIT)
        {
            Notify(d, EN_MAXTEXT);
            return 1;
        }
        if (!GrowTextBuffers(d, d->textLimit + 32))
            return 1;
    }
    char saved[1024];
    bool canRestore = len < static_cast<int>(sizeof saved);
    if (canRestore)
        std::memcpy(saved, d->text, static_cast<size_t>(len) + 1);
    if (overwrite)
    {
        d->text[d->caret] = ch;
    }
    else
    {
        std::memmove(d->text + d->caret + 1, d->text + d->caret, static_cast<size_t>(len - d->caret) + 1);
        d->text[d->caret] = ch;
    }
    if (!Scrolls(d) && canRestore)
    {
        FontDC f(d);
        char pw[1024];
        const char* s = DrawnText(d, pw, sizeof pw);
        if (Extent(f.dc, s, static_cast<int>(std::strlen(s))) >= d->rect.right - d->rect.left)
        {
            std::memcpy(d->text, saved, static_cast<size_t>(len) + 1);
            return 1;
        }
    }
    res.advance = 1;
    res.changed = 1;
    return 0;
}

// The character pipeline (WM_CHAR, paste, HEM_REPLACESEL). insertDigits:
// digits go in front of the digit at the caret instead of over it (text
// that takes the place of a selection).
void CharInput(HEditData* d, unsigned char ch, bool insertDigits = false)
{
    HWND self = d->hwnd;
    if (d->state & HESF_SWALLOW)
    {
        d->state &= ~HESF_SWALLOW;
        return;
    }
    if (ch == '\t' || ch == '\r' || ch == 27)
        return;
    if (d->style & HES_READONLY)
        return;
    bool backspace = ch == 8;
    if (!Printable(ch) && !backspace)
        return;
    bool replaced = false;
    if (d->anchor != d->caret)
    {
        int before = TextLength(d);
        int selected = SelEnd(d) - SelStart(d);
        DeleteSelection(d, false);
        if (!Alive(self, d))
            return;
        d->state |= HESF_REPLACED;
        replaced = true;
        // Every selected character went: what stands at the caret now was
        // never selected and must not be typed over, by this character or
        // the ones typed right after it.
        d->insertRun = before - TextLength(d) == selected;
    }
    insertDigits = insertDigits || d->insertRun;
    if (d->style & (HES_UPPERCASE | HES_LOWERCASE))
    {
        // Through a one-character buffer: no character passed as a pointer.
        char c = static_cast<char>(ch);
        if (d->style & HES_UPPERCASE)
            ::CharUpperBuffA(&c, 1);
        else
            ::CharLowerBuffA(&c, 1);
        ch = static_cast<unsigned char>(c);
    }
    if (backspace)
    {
        if (replaced)
        {
            // Backspace over a selection removes the selection only.
            if (Notify(d, EN_UPDATE) < 0)
                return;
            if (Notify(d, EN_CHANGE) < 0)
                return;
        }
        else if (d->caret > 0)
        {
            --d->caret;
            DeleteOne(d, false);
            if (!Alive(self, d))
                return;
        }
        d->state &= ~HESF_REPLACED;
        return;
    }
    HEditEdit res;
    int r = d->cls == 's' ? TypeText(d, static_cast<char>(ch), res)
                          : HEditTypeChar(d->cls, d->type, d->picture, d->text, d->textSize, d->caret,
                                          static_cast<char>(ch), res, insertDigits);
    if (!Alive(self, d))
        return;
    if (r)
    {
        Refuse(d);
        d->state &= ~HESF_REPLACED;
        if (replaced)
        {
            // The selection went; say so.
            d->state |= HESF_CHANGED;
            if (Notify(d, EN_UPDATE) < 0 || Notify(d, EN_CHANGE) < 0)
                return;
        }
        return;
    }
    if (Notify(d, EN_UPDATE) < 0)
        return;
    if (d->cls == 'b')
    {
        unsigned int v = 0;
        HEditReadValue(&v, sizeof v, 'b', 'i', d->picture, d->text, false);
        if (v)
            d->state &= ~HESF_NEGATIVE;
        else
            d->state |= HESF_NEGATIVE;
        UpdateScrollRange(d);
        ::InvalidateRect(self, nullptr, TRUE);
        d->caret = 0;
    }
    else
    {
        UpdateScrollRange(d);
        ::InvalidateRect(self, nullptr, TRUE);
        d->caret += res.advance;
    }
    if (d->caret < 0)
        d->caret = 0;
    d->anchor = d->caret;
    // Also when the key only moved the caret (date punctuation).
    d->state |= HESF_CHANGED;
    SelectionChanged(d);
    if (Notify(d, EN_CHANGE) < 0)
        return;
    d->state &= ~HESF_REPLACED;
}

void TypeString(HEditData* d, const char* s)
{
    HWND self = d->hwnd;
    bool insertDigits = false;
    if (d->anchor != d->caret)
    {
        int before = TextLength(d);
        int selected = SelEnd(d) - SelStart(d);
        DeleteSelection(d, true);
        if (!Alive(self, d))
            return;
        // The pasted text takes the place of the selection: when all of it
        // went, the digits behind it stay where they are.
        insertDigits = before - TextLength(d) == selected;
    }
    ::SendMessageA(self, WM_SETREDRAW, FALSE, 0);
    const char thousands = HEditGetLocale().thousandSep;
    const char decimal = HEditGetLocale().decimalSep;
    bool number = d->cls == 'n' || d->cls == 'c';
    bool pastPoint = false;
    for (const char* p = s; *p; ++p)
    {
        // In a number pasted from elsewhere, a thousands separator that
        // groups three digits in front of the decimal point is grouping,
        // not the decimal point; behind the point it is a second point.
        if (HEditIsNumberClass(d->cls) && *p == thousands && thousands != decimal && !pastPoint &&
            HEditGroupsThreeDigits(p))
            continue;
        if (number && (*p == decimal || *p == ',' || *p == '.'))
            pastPoint = true;
        CharInput(d, static_cast<unsigned char>(*p), insertDigits);
        if (!Alive(self, d))
            return;
    }
    ::SendMessageA(self, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(self, nullptr, TRUE);
}

// A number or a date is pasted whole or not at all: a text that the class
// rules would take only in part (an amount in another regional layout, a
// second decimal point, more whole or fraction digits than the picture
// has, a letter, a date in another order) is refused with HEN_INVALID and
// the field stays as it was, so that no cut value is ever taken for the
// pasted one. The paste is tried out first, silently, and undone. A pasted
// number must also read as one once in ("1.2.3" or "12.5" in an amount
// grouped by '.': group marks that group no three digits).
bool PasteFits(HEditData* d, const char* s, bool mustRead = false)
{
    for (const char* p = s; *p; ++p)
    {
        if (!Printable(static_cast<unsigned char>(*p)))
            return false;
    }
    char* savedText = static_cast<char*>(GAlloc(static_cast<size_t>(d->textSize)));
    if (!savedText)
        return false;
    std::memcpy(savedText, d->text, static_cast<size_t>(d->textSize));
    const int anchor = d->anchor, caret = d->caret, firstVisible = d->firstVisible;
    const WORD state = d->state;
    const bool insertRun = d->insertRun;
    HWND self = d->hwnd;
    d->refusals = 0;
    d->trial = true;
    d->state |= HESF_NOTIFYOFF;
    TypeString(d, s);
    if (!Alive(self, d))
    {
        ::GlobalFree(savedText);
        return false;
    }
    bool fits = d->refusals == 0;
    if (fits && mustRead && (d->cls == 'n' || d->cls == 'c'))
    {
        double read = 0.0;
        fits = HEditReadNumber(d->text, read) == HEREAD_OK;
    }
    d->trial = false;
    std::memcpy(d->text, savedText, static_cast<size_t>(d->textSize));
    ::GlobalFree(savedText);
    d->anchor = anchor;
    d->caret = caret;
    d->firstVisible = firstVisible;
    d->state = state;
    d->insertRun = insertRun;
    UpdateScrollRange(d);
    SelectionChanged(d);
    return fits;
}

// A number, an amount or a date: what the class rules refuse changes
// nothing in it, typed or pasted.
bool TakesWholeValuesOnly(const HEditData* d)
{
    return d->cls == 'n' || d->cls == 'c' || HEditIsDateClass(d->cls);
}

// WM_CHAR. A key the class rules refuse changes nothing in a number, an
// amount or a date: a key typed over a selection is tried out first, so
// that a refused one leaves the selection standing (its digits gone would
// be another amount); the refusal is told with HEN_REFUSEDKEY.
void TypeKey(HEditData* d, unsigned char ch, bool decimalKey)
{
    HWND self = d->hwnd;
    const bool value = TakesWholeValuesOnly(d) && !(d->style & HES_READONLY) && !(d->state & HESF_SWALLOW);
    // The keypad's decimal key is the decimal point whatever character the
    // keyboard layout gives it.
    if (decimalKey && HEditIsNumberClass(d->cls) && (ch == '.' || ch == ','))
        ch = static_cast<unsigned char>(HEditGetLocale().decimalSep ? HEditGetLocale().decimalSep : '.');
    if (value && d->anchor != d->caret && Printable(ch))
    {
        const char key[2] = {static_cast<char>(ch), 0};
        if (!PasteFits(d, key))
        {
            if (!Alive(self, d))
                return;
            Refuse(d);
            Notify(d, HEN_REFUSEDKEY);
            return;
        }
    }
    const int refusals = d->refusals;
    CharInput(d, ch);
    if (value && Alive(self, d) && d->refusals != refusals)
        Notify(d, HEN_REFUSEDKEY);
}

void CopySelection(HEditData* d)
{
    int start = SelStart(d), end = SelEnd(d);
    if (!::OpenClipboard(d->hwnd))
        return;
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<size_t>(end - start) + 1);
    if (mem)
    {
        char* p = static_cast<char*>(::GlobalLock(mem));
        std::memcpy(p, d->text + start, static_cast<size_t>(end - start));
        p[end - start] = 0;
        ::GlobalUnlock(mem);
        ::EmptyClipboard();
        if (!::SetClipboardData(CF_TEXT, mem))
            ::GlobalFree(mem);
    }
    ::CloseClipboard();
}

void Paste(HEditData* d)
{
    if (d->style & HES_READONLY)
        return;
    if (!::OpenClipboard(d->hwnd))
        return;
    char* copy = nullptr;
    if (HANDLE h = ::GetClipboardData(CF_TEXT))
    {
        if (const char* p = static_cast<const char*>(::GlobalLock(h)))
        {
            size_t n = ::GlobalSize(h);
            size_t len = 0;
            while (len < n && p[len])
                ++len;
            copy = static_cast<char*>(GAlloc(len + 1));
            if (copy)
                std::memcpy(copy, p, len);
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    if (!copy)
        return;
    const char* text = copy;
    // A number or a date is pasted whole or not at all.
    if (d->cls == 'n' || d->cls == 'c' || HEditIsDateClass(d->cls))
    {
        // The spaces and line ends around a copied amount are not part of it.
        while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
            ++text;
        size_t len = std::strlen(text);
        while (len && (text[len - 1] == ' ' || text[len - 1] == '\t' || text[len - 1] == '\r' || text[len - 1] == '\n'))
            copy[text - copy + static_cast<ptrdiff_t>(--len)] = 0;
        if (!*text || !PasteFits(d, text, true))
        {
            ::GlobalFree(copy);
            ::MessageBeep(0);
            Notify(d, HEN_INVALID);
            return;
        }
    }
    TypeString(d, text);
    ::GlobalFree(copy);
}

void Undo(HEditData* d, bool selectAll)
{
    if (d->undoText != nullptr && (d->state & HESF_CHANGED))
    {
        // Over a text the program set and the field refused, undo gives
        // that text back as it was shown (never the value held under it,
        // a zero or the range's end the user never saw).
        std::snprintf(d->text, static_cast<size_t>(d->textSize), "%s", d->undoText);
        Refresh(d);
    }
    else
    {
        d->state &= ~HESF_CHANGED;
        Refresh(d);
    }
    d->anchor = 0;
    d->caret = selectAll ? TextLength(d) : 0;
    SelectionChanged(d);
}

// ---- Painting ---------------------------------------------------------------------
// A number or an amount shown (not edited) in a field narrower than its
// text is never drawn as a shorter number (a right-aligned text loses its
// leading digits): its fraction is cut from the right, down to the decimal
// separator, and an ellipsis says so; when not even the whole digits and
// the ellipsis fit, "#" marks fill the field, as in a spreadsheet. Answers
// s itself when it fits.
const char* FitShownNumber(HDC dc, const char* s, int width, char* buf, int size)
{
    const int len = static_cast<int>(std::strlen(s));
    if (Extent(dc, s, len) <= width || len + 2 > size)
        return s;
    const char decimal = HEditGetLocale().decimalSep ? HEditGetLocale().decimalSep : '.';
    const char* point = std::strchr(s, decimal);
    if (point != nullptr)
    {
        for (int keep = len - 1; keep >= static_cast<int>(point - s); --keep)
        {
            std::memcpy(buf, s, static_cast<size_t>(keep));
            buf[keep] = '\x85'; // the ellipsis of the ANSI code page
            buf[keep + 1] = 0;
            if (Extent(dc, buf, keep + 1) <= width)
                return buf;
        }
    }
    // At least one mark, then as many as fit.
    int marks = 0;
    while (marks + 1 < size)
    {
        buf[marks] = '#';
        if (marks > 0 && Extent(dc, buf, marks + 1) > width)
            break;
        ++marks;
    }
    buf[marks] = 0;
    return buf;
}

// How far the ink of a text's last character stands past its advance (its
// C width below 0); 0 where the font does not say.
int InkPastAdvance(HDC dc, const char* s, int n)
{
    if (n <= 0)
        return 0;
    const UINT last = static_cast<unsigned char>(s[n - 1]);
    ABC abc = {};
    return ::GetCharABCWidthsA(dc, last, last, &abc) && abc.abcC < 0 ? -abc.abcC : 0;
}

void PaintText(HEditData* d, HDC dc, const RECT& clip)
{
    HGDIOBJ oldFont = ::SelectObject(dc, d->font ? static_cast<HGDIOBJ>(d->font) : ::GetStockObject(SYSTEM_FONT));
    char pw[1024];
    const char* s = DrawnText(d, pw, sizeof pw);
    bool fitted = false;
    const bool displayed = !Focused(d) || (d->state & HESF_DISPLAY);
    if ((d->cls == 'n' || d->cls == 'c') && displayed && !(d->style & (HES_NOHIDESEL | HES_PASSWORD)))
    {
        // One pixel to spare: a right-aligned text is drawn one pixel in.
        const char* shown = FitShownNumber(dc, s, d->rect.right - d->rect.left - 1, pw, sizeof pw);
        fitted = shown != s;
        s = shown;
    }
    int len = static_cast<int>(std::strlen(s));
    UINT flags = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    const char* from = s;
    int count = len;
    if (fitted)
    {
        flags |= (d->state & HESF_CENTER) ? DT_CENTER : RightAligned(d) ? DT_RIGHT : 0;
    }
    else if (d->state & HESF_CENTER)
    {
        flags |= DT_CENTER;
    }
    else if (RightAligned(d))
    {
        flags |= DT_RIGHT;
        count = len - d->firstVisible;
        if (count < 0)
            count = 0;
    }
    else
    {
        from = s + (d->firstVisible < len ? d->firstVisible : len);
        count = len - static_cast<int>(from - s);
    }
    RECT r = d->rect;
    // The text is drawn at its measured advances (DrawMeasuredText): the
    // caret, the selection and the right alignment come from that measure,
    // and the dialogs' "MS Shell Dlg" under Wine draws '.' and ',' a pixel
    // wider than it measures them (the last digit went past the field's
    // edge, a caret at the end stood on it: "1.250,50C"). A right-aligned
    // text that fits is not cut at the rectangle's edge: the ink of a last
    // character whose font says it stands past its advance (a C width below
    // 0) has the field's margin (a highlight behind the text reaches as far).
    int past = 0;
    if ((flags & DT_RIGHT) && Extent(dc, from, count) <= r.right - r.left)
    {
        flags |= DT_NOCLIP;
        past = InkPastAdvance(dc, from, count);
    }
    const RECT pastEnd = {r.right, r.top, r.right + past, r.bottom};
    bool disabled = (d->style & WS_DISABLED) != 0;
    COLORREF colour = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : (d->state & HESF_NEGATIVE) ? d->colour2 : d->colour1;
    if (Focused(d) && (d->state & HESF_DISPLAY) && ShowsDisplayFormFocused(d))
    {
        // A read-only value focused is all of it selected: the mark says so.
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        ::SetBkMode(dc, OPAQUE);
        ::FillRect(dc, &pastEnd, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    else
    {
        ::SetTextColor(dc, colour);
        ::SetBkMode(dc, TRANSPARENT);
    }
    DrawMeasuredText(dc, from, count, r, flags);
    bool showSelection = (Focused(d) || (d->style & HES_NOHIDESEL)) && !(d->state & HESF_DISPLAY);
    if (showSelection && d->anchor != d->caret)
    {
        RECT sel = d->rect;
        int x1 = XOfIndex(d, dc, SelStart(d));
        int x2 = XOfIndex(d, dc, SelEnd(d));
        sel.left = x1 > d->rect.left ? x1 : d->rect.left;
        sel.right = x2 < d->rect.right ? x2 : d->rect.right;
        // Selected to its end, the text's ink past the end is selected too.
        if (SelEnd(d) >= TextLength(d))
            sel.right += past;
        RECT hit;
        if (::IntersectRect(&hit, &sel, &clip))
        {
            int saved = ::SaveDC(dc);
            ::IntersectClipRect(dc, hit.left, hit.top, hit.right, hit.bottom);
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
            ::SetBkMode(dc, OPAQUE);
            ::FillRect(dc, &pastEnd, ::GetSysColorBrush(COLOR_HIGHLIGHT));
            DrawMeasuredText(dc, from, count, d->rect, flags);
            ::RestoreDC(dc, saved);
        }
    }
    ::SelectObject(dc, oldFont);
}

// Fills the client area with the background brush; nothing without one.
void EraseBackground(HEditData* d, HDC dc)
{
    HBRUSH brush = nullptr;
    if (Focused(d) && (d->style & HES_FOCUSBRUSH) && d->focusBrush)
        brush = d->focusBrush;
    else if (d->bkBrush)
        brush = d->bkBrush;
    else if (d->notify)
    {
        UINT msg = (d->style & (HES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        brush = reinterpret_cast<HBRUSH>(
            ::SendMessageA(d->notify, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(d->hwnd)));
    }
    if (!brush)
        return;
    RECT rc;
    ::GetClientRect(d->hwnd, &rc);
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::Rectangle(dc, rc.left, rc.top, rc.right + 1, rc.bottom + 1);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
}

void PaintBorder(HEditData* d)
{
    HDC dc = ::GetWindowDC(d->hwnd);
    if (!dc)
        return;
    RECT wr, cr;
    ::GetWindowRect(d->hwnd, &wr);
    ::GetClientRect(d->hwnd, &cr);
    POINT origin = {0, 0};
    ::ClientToScreen(d->hwnd, &origin);
    // Client area in window coordinates.
    RECT c = {origin.x - wr.left, origin.y - wr.top, origin.x - wr.left + cr.right, origin.y - wr.top + cr.bottom};
    if (d->style & WS_HSCROLL)
        c.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HPEN white = static_cast<HPEN>(::GetStockObject(WHITE_PEN));
    auto frame = [&](int inset, HPEN topLeft, HPEN bottomRight) {
        int l = c.left - inset, t = c.top - inset, r = c.right + inset - 1, b = c.bottom + inset - 1;
        HGDIOBJ old = ::SelectObject(dc, topLeft);
        ::MoveToEx(dc, l, b, nullptr);
        ::LineTo(dc, l, t);
        ::LineTo(dc, r, t);
        ::SelectObject(dc, bottomRight);
        ::LineTo(dc, r, b);
        ::LineTo(dc, l - 1, b);
        ::SelectObject(dc, old);
    };
    if (d->style & WS_BORDER)
    {
        frame(2, white, shadow);
        frame(1, shadow, white);
    }
    else
    {
        // The sunken edge of the system's edit fields, in the same colours,
        // so that a formatted field beside a plain one shows one border.
        RECT edge = {c.left - 2, c.top - 2, c.right + 2, c.bottom + 2};
        ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    ::DeleteObject(shadow);
    ::ReleaseDC(d->hwnd, dc);
}

// ---- Messages -------------------------------------------------------------------
LRESULT SetRect(HEditData* d, BOOL refresh, const RECT* rc)
{
    if (rc)
    {
        d->rect = *rc;
    }
    else
    {
        RECT client;
        ::GetClientRect(d->hwnd, &client);
        int height = d->lineHeight;
        d->rect.left = 3;
        d->rect.right = client.right - 3;
        d->rect.top = (client.bottom - height) / 2;
        d->rect.bottom = d->rect.top + height;
    }
    int avg = d->avgCharWidth > 0 ? d->avgCharWidth : 8;
    d->pageWidth = (d->rect.right - d->rect.left) / avg;
    if (d->pageWidth < 1)
        d->pageWidth = 1;
    if (refresh)
        Refresh(d);
    return 1;
}

void MeasureFont(HEditData* d)
{
    FontDC f(d);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(f.dc, &tm);
    d->lineHeight = tm.tmHeight;
    d->avgCharWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
}

LRESULT SetSelection(HEditData* d, int mode, int anchor, int caret)
{
    d->insertRun = false;
    if ((d->style & HES_NOHIDESEL) && anchor == 0 && caret == -2)
        return 0;
    int len = TextLength(d);
    if (anchor < 0 || anchor > len)
        anchor = anchor < 0 ? len : len;
    if (caret < 0 || caret > len)
        caret = caret < 0 ? len : len;
    if (mode == 1)
        d->caret = caret;
    else if (mode == 2)
        d->anchor = anchor;
    else
    {
        d->anchor = anchor;
        d->caret = caret;
    }
    // The display form shown focused has no caret.
    if (Focused(d) && !(d->state & HESF_DISPLAY))
    {
        ::DestroyCaret();
        MakeCaret(d);
    }
    SelectionChanged(d);
    return 1;
}

LRESULT CommonHandler(HWND hwnd, HEditData* d, UINT msg, WPARAM wp, LPARAM lp)
{
    if (d)
    {
        switch (msg)
        {
        case WM_ENABLE:
            if (wp)
                d->style &= ~WS_DISABLED;
            else
                d->style |= WS_DISABLED;
            ::InvalidateRect(hwnd, nullptr, TRUE);
            return 1;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(d->font);
        case HEM_GETMODIFY:
        case EM_GETMODIFY:
            if (msg == EM_GETMODIFY)
                return 0;
            if (Focused(d) && (d->state & HESF_CHANGED) && !(d->state & HESF_MODIFIED))
            {
                // A read while the user types takes nothing: whether the
                // text, taken now, would give another value.
                void* peek = GAlloc(static_cast<size_t>(d->valueSize));
                if (!peek)
                    return 0;
                const int read = PeekEntry(d, peek);
                const bool wasEmpty = (d->state & HESF_EMPTY) != 0;
                bool differs;
                if (read == HEREAD_EMPTY)
                    differs = !wasEmpty;
                else if (wasEmpty)
                    differs = read != HEREAD_INVALID;
                else
                    differs = IsVariable(d->cls)
                                  ? std::strcmp(static_cast<char*>(peek), static_cast<char*>(d->value)) != 0
                                  : std::memcmp(peek, d->value, static_cast<size_t>(d->valueSize)) != 0;
                GFree(peek);
                return differs ? 1 : 0;
            }
            return (d->state & HESF_MODIFIED) ? 1 : 0;
        case HEM_SETMODIFY:
            if (wp)
                d->state |= HESF_MODIFIED;
            else
                d->state &= ~HESF_MODIFIED;
            return 1;
        case HEM_SETNOTIFYOFF:
            if (wp)
                d->state |= HESF_NOTIFYOFF;
            else
                d->state &= ~HESF_NOTIFYOFF;
            return 1;
        case HEM_GETNOTIFYOFF:
            return (d->state & HESF_NOTIFYOFF) ? 1 : 0;
        case HEM_GETNOTIFYWND:
            return reinterpret_cast<LRESULT>(d->notify);
        case HEM_SETNOTIFYWND:
        {
            HWND old = d->notify;
            d->notify = reinterpret_cast<HWND>(wp);
            return reinterpret_cast<LRESULT>(old);
        }
        case HEM_GETSTYLE:
            return static_cast<LRESULT>(d->style);
        case HEM_SETSTYLE:
            d->style = static_cast<DWORD>(lp);
            ::SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(lp));
            return 1;
        case HEM_ACCEPT:
            d->state |= HESF_ANSWER;
            return 1;
        case HEM_ISEMPTY:
            return (d->state & HESF_EMPTY) ? 1 : 0;
        }
    }
    else
    {
        switch (msg)
        {
        case HEM_GETNOTIFYWND:
        case HEM_SETNOTIFYWND:
            return 0;
        }
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT OnCreate(HWND hwnd, CREATESTRUCTA* cs)
{
    HEditData* d = static_cast<HEditData*>(GAlloc(sizeof(HEditData)));
    if (!d)
        return 0;
    d->hwnd = hwnd;
    d->notify = cs->hwndParent;
    d->id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(cs->hMenu) & 0xFFFF);
    d->style = static_cast<DWORD>(cs->style);
    d->passwordChar = '#';
    if (d->style & HES_FOCUSBRUSH)
        d->focusBrush = static_cast<HBRUSH>(
            ::GetStockObject(::GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255) ? LTGRAY_BRUSH : WHITE_BRUSH));
    const char* format = cs->lpszName;
    if (format && !HIWORD(reinterpret_cast<ULONG_PTR>(format)))
        format = nullptr; // ordinal, not text
    if (!ApplyFormat(d, format))
    {
        GFree(d->picture);
        GFree(d->value);
        GFree(d->text);
        ::GlobalFree(d);
        return 0;
    }
    if (d->cls == 'z')
        d->style |= HES_EDITRIGHT;
    ::SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(d));
    if (d->cls == 'k')
    {
        ::SetTimer(hwnd, kTimerClock, std::strchr(d->picture, 'h') || std::strchr(d->picture, 'H') ? 1000 : 60000,
                   nullptr);
    }
    d->font = nullptr;
    MeasureFont(d);
    SetRect(d, FALSE, nullptr);
    Refresh(d, false);
    return ::DefWindowProcA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

void FreeRecord(HEditData* d)
{
    GFree(d->undoText);
    GFree(d->leftText);
    GFree(d->picture);
    GFree(d->emptyText);
    GFree(d->value);
    GFree(d->text);
    ::GlobalFree(d);
}

void OnDestroy(HWND hwnd, HEditData* d)
{
    d->validate = nullptr;
    if (Focused(d))
    {
        // The parent may be going away too: commit quietly.
        d->state |= HESF_NOTIFYOFF;
        Commit(d, true);
    }
    if (d->cls == 'k')
        ::KillTimer(hwnd, kTimerClock);
    // A parent may destroy the control while it handles one of its
    // notifications: the record then lives until that call has returned.
    ::SetWindowLongPtrA(hwnd, 0, 0);
    d->dead = true;
}

void ClockTick(HEditData* d)
{
    if (Focused(d))
        return;
    long long now = static_cast<long long>(_time64(nullptr));
    long long current = 0;
    std::memcpy(&current, d->value, sizeof current);
    bool seconds = std::strchr(d->picture, 's') || std::strchr(d->picture, 'S');
    if (seconds ? current != now : current / 60 != now / 60)
        SetValue(d, &now);
}

LRESULT OnKeyDown(HEditData* d, WPARAM vk)
{
    HWND self = d->hwnd;
    if ((d->state & HESF_DISPLAY) && ShowsDisplayFormFocused(d) && ::GetKeyState(VK_CONTROL) < 0 &&
        (vk == 'C' || vk == VK_INSERT))
    {
        if (vk == 'C')
            d->state |= HESF_SWALLOW;
        ::SendMessageA(self, WM_COPY, 0, 0);
        return 0;
    }
    if (d->state & HESF_DISPLAY)
        return 0;
    bool shift = ::GetKeyState(VK_SHIFT) < 0;
    bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    int len = TextLength(d);
    switch (vk)
    {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DELETE:
    case VK_INSERT:
    case VK_F2:
        d->insertRun = false;
        break;
    }
    if (ctrl)
        d->insertRun = false;
    switch (vk)
    {
    case VK_TAB:
        ::SendMessageA(::GetParent(self), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
        if (Alive(self, d))
            Notify(d, shift ? HEN_BACKTAB : HEN_TAB);
        return 0;
    case VK_RETURN:
        Notify(d, HEN_RETURN);
        return 0;
    case VK_ESCAPE:
        Notify(d, HEN_ESCAPE);
        return 0;
    case VK_F1:
        if (Notify(d, HEN_HELP) >= 0)
            Notify(d, HEN_ESCAPE);
        return 0;
    case VK_F2:
        ::HideCaret(self);
        d->savedAnchor = d->anchor;
        d->savedCaret = d->caret;
        Commit(d);
        if (!Alive(self, d))
            return 0;
        d->savedSelection = true;
        Refresh(d, false);
        return 0;
    case VK_HOME:
    case VK_END:
        d->caret = vk == VK_HOME ? 0 : (32767 < len ? 32767 : len);
        if (!shift)
            d->anchor = d->caret;
        SelectionChanged(d);
        return 0;
    case VK_LEFT:
    case VK_UP:
        d->caret = ctrl ? WordStart(d->text, d->caret) : d->caret - 1;
        if (d->caret < 0)
            d->caret = 0;
        if (!shift)
            d->anchor = d->caret;
        SelectionChanged(d);
        return 0;
    case VK_RIGHT:
    case VK_DOWN:
        d->caret = ctrl ? WordEnd(d->text, d->caret) : d->caret + 1;
        if (d->caret > len)
            d->caret = len;
        if (!shift)
            d->anchor = d->caret;
        SelectionChanged(d);
        return 0;
    case VK_INSERT:
        if (shift)
            ::SendMessageA(self, WM_PASTE, 0, 0);
        else if (ctrl)
            ::SendMessageA(self, WM_COPY, 0, 0);
        else
        {
            g_overwrite = !g_overwrite;
            ::DestroyCaret();
            MakeCaret(d);
        }
        return 0;
    case VK_DELETE:
        if (shift)
        {
            ::SendMessageA(self, WM_CUT, 0, 0);
            return 0;
        }
        if (d->style & HES_READONLY)
        {
            ::MessageBeep(0);
            return 0;
        }
        if (d->anchor != d->caret)
            DeleteSelection(d, true);
        else
            DeleteOne(d, true);
        return 0;
    }
    if (ctrl)
    {
        switch (vk)
        {
        case 'C':
            d->state |= HESF_SWALLOW;
            ::SendMessageA(self, WM_COPY, 0, 0);
            return 0;
        case 'V':
            ::SendMessageA(self, WM_PASTE, 0, 0);
            return 0;
        case 'X':
            ::SendMessageA(self, WM_CUT, 0, 0);
            return 0;
        case 'Z':
            Undo(d, true);
            return 0;
        }
    }
    return 0;
}

LRESULT OnHScroll(HEditData* d, WPARAM wp)
{
    int code = LOWORD(wp);
    switch (code)
    {
    case SB_LINELEFT:
        ScrollBy(d, -1);
        break;
    case SB_LINERIGHT:
        ScrollBy(d, 1);
        break;
    case SB_PAGELEFT:
    case SB_PAGERIGHT:
    {
        int n = d->pageWidth - 1 > 0 ? d->pageWidth - 1 : 1;
        ScrollBy(d, code == SB_PAGELEFT ? -n : n);
        break;
    }
    case SB_THUMBTRACK:
    {
        d->state |= HESF_TRACKING;
        int pos = HIWORD(wp);
        int target = RightAligned(d) ? d->scrollMax - pos : pos;
        ScrollBy(d, RightAligned(d) ? d->firstVisible - target : target - d->firstVisible);
        break;
    }
    default:
        d->state &= ~HESF_TRACKING;
        if (d->style & WS_HSCROLL)
            ::SetScrollPos(d->hwnd, SB_HORZ, RightAligned(d) ? d->scrollMax - d->firstVisible : d->firstVisible, TRUE);
        PlaceCaret(d);
        break;
    }
    return 0;
}

LRESULT Dispatch(HWND hwnd, HEditData* d, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg)
    {
    case WM_NCDESTROY:
        OnDestroy(hwnd, d);
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SIZE:
        SetRect(d, FALSE, nullptr);
        UpdateScrollRange(d);
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SETFONT:
    {
        HFONT old = d->font;
        d->font = reinterpret_cast<HFONT>(wp);
        MeasureFont(d);
        SetRect(d, FALSE, nullptr);
        UpdateScrollRange(d);
        if (lp)
            ::InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETTEXT:
    {
        const char* s = reinterpret_cast<const char*>(lp);
        if (!s)
            return HE_NULLPTR;
        GFree(d->leftText);
        if (s[0] == '%')
        {
            if (!ApplyFormat(d, s))
                return HE_NOMEMORY;
            if (d->cls == 'z')
                d->style |= HES_EDITRIGHT;
            RefreshInNewFormat(d);
            if (Focused(d))
            {
                d->anchor = 0;
                d->caret = TextLength(d);
                SelectionChanged(d);
            }
            return 1;
        }
        if (d->cls == 's')
            return SetValue(d, s);
        if ((d->cls == 'n' || d->cls == 'c') && !HEditWholeDigitsFit(d->picture, s))
        {
            // More whole digits than the picture holds: refused whole, the
            // field keeps what it showed.
            Notify(d, HEN_INVALID);
            return 0;
        }
        d->state |= HESF_CHANGED;
        std::snprintf(d->text, static_cast<size_t>(d->textSize), "%s", s);
        GFree(d->undoText);
        Commit(d);
        if (!Alive(hwnd, d))
            return 1;
        if (d->state & HESF_CHANGED)
        {
            // Refused: the text stays shown as set, and undo comes back to it.
            const size_t n = std::strlen(d->text) + 1;
            d->undoText = static_cast<char*>(GAlloc(n));
            if (d->undoText != nullptr)
                std::memcpy(d->undoText, d->text, n);
        }
        Refresh(d);
        return 1;
    }
    case WM_GETTEXT:
    {
        char* buf = reinterpret_cast<char*>(lp);
        if (!buf || wp == 0)
            return 0;
        int n = TextLength(d);
        if (n > static_cast<int>(wp) - 1)
            n = static_cast<int>(wp) - 1;
        std::memcpy(buf, d->text, static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return TextLength(d);
    case WM_SETFOCUS:
        d->insertRun = false;
        d->state |= HESF_FOCUS;
        d->savedSelection = false;
        if (ShowsDisplayFormFocused(d))
        {
            // No caret: nothing is typed here.
            Refresh(d, false);
            d->anchor = 0;
            d->caret = TextLength(d);
            Notify(d, EN_SETFOCUS);
            return 1;
        }
        Refresh(d, true);
        if (TakeBackLeftText(d))
        {
            // The entry as the user left it: a message box over the field,
            // or the focus gone elsewhere and back, changes nothing shown.
        }
        else if (!(d->style & HES_NOHIDESEL))
        {
            if (g_overwrite && d->cls == 's' && d->anchor == d->caret)
                d->anchor = d->caret = 0;
            else
            {
                d->anchor = 0;
                d->caret = TextLength(d);
            }
        }
        MakeCaret(d);
        SelectionChanged(d);
        Notify(d, EN_SETFOCUS);
        return 1;
    case WM_KILLFOCUS:
    {
        d->insertRun = false;
        // A number or an amount keeps its entry as typed for the focus's
        // return (its edit form has no group marks).
        const bool edited = !(d->state & HESF_DISPLAY) && (d->cls == 'n' || d->cls == 'c');
        d->state &= ~HESF_FOCUS;
        d->savedSelection = false;
        GFree(d->leftText);
        if (edited)
        {
            d->leftText = GStrDup(d->text);
            d->leftAnchor = d->anchor;
            d->leftCaret = d->caret;
        }
        Commit(d, true);
        if (!Alive(hwnd, d))
            return 0;
        ::DestroyCaret();
        if (reinterpret_cast<HWND>(wp) != hwnd)
            Refresh(d, false);
        if (Notify(d, EN_KILLFOCUS) < 0)
            return 0;
        if (wp && d->validate)
        {
            if (d->validate(hwnd, static_cast<int>(::GetWindowLongA(hwnd, GWL_ID)), d->value) && Alive(hwnd, d))
                ::PostMessageA(hwnd, HEM_REFOCUS, 0, 0);
        }
        return 0;
    }
    case WM_PAINT:
    {
        bool plainOnly = !Focused(d) && !(d->style & HES_NOHIDESEL);
        RECT box;
        HDC wdc = ::GetDC(hwnd);
        int kind = ::GetClipBox(wdc, &box);
        ::ReleaseDC(hwnd, wdc);
        if (!plainOnly && kind == NULLREGION)
            return ::DefWindowProcA(hwnd, msg, wp, lp);
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (ps.fErase)
            EraseBackground(d, dc);
        PaintText(d, dc, ps.rcPaint);
        ::EndPaint(hwnd, &ps);
        UpdateScrollRange(d);
        return 0;
    }
    case WM_PRINTCLIENT:
    {
        HDC dc = reinterpret_cast<HDC>(wp);
        if (lp & PRF_ERASEBKGND)
            EraseBackground(d, dc);
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        PaintText(d, dc, rc);
        return 0;
    }
    case WM_ERASEBKGND:
        // Without a brush nothing is painted, and the background counts as erased.
        EraseBackground(d, reinterpret_cast<HDC>(wp));
        return 1;
    case WM_NCCALCSIZE:
    {
        LRESULT r = ::DefWindowProcA(hwnd, msg, wp, lp);
        if (d->style & HES_BORDER3D)
        {
            RECT* rc = reinterpret_cast<RECT*>(lp);
            int inset = (d->style & WS_BORDER) ? 1 : 2;
            ::InflateRect(rc, -inset, -inset);
        }
        return r;
    }
    case WM_NCPAINT:
    {
        LRESULT r = ::DefWindowProcA(hwnd, msg, wp, lp);
        if (d->style & HES_BORDER3D)
            PaintBorder(d);
        return r;
    }
    case WM_SETCURSOR:
        if (Focused(d) && LOWORD(lp) != HTHSCROLL && LOWORD(lp) != HTVSCROLL)
        {
            ::SetCursor(g_ibeam);
            return TRUE;
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_GETDLGCODE:
        return (d->style & HES_WANTALLKEYS) ? (DLGC_WANTALLKEYS | DLGC_HASSETSEL)
                                            : (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    case WM_KEYDOWN:
        d->decimalKey = wp == VK_DECIMAL;
        OnKeyDown(d, wp);
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_KEYUP:
        if (wp == VK_F2 && d->savedSelection && Focused(d))
        {
            d->savedSelection = false;
            Refresh(d, true);
            d->anchor = d->savedAnchor;
            d->caret = d->savedCaret;
            SelectionChanged(d);
            ::ShowCaret(hwnd);
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_SYSKEYDOWN:
        if (wp == VK_BACK && (lp & (1 << 29)))
        {
            Undo(d, true);
            return 0;
        }
        return ::DefWindowProcA(hwnd, msg, wp, lp);
    case WM_CHAR:
    {
        const bool decimalKey = d->decimalKey;
        d->decimalKey = false;
        if (!(d->state & HESF_DISPLAY))
            TypeKey(d, static_cast<unsigned char>(wp), decimalKey);
        return 0;
    }
    case WM_HSCROLL:
        return OnHScroll(d, wp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (!Focused(d))
        {
            ::SetFocus(hwnd);
            ::SetCursor(g_ibeam);
            if (msg == WM_LBUTTONDOWN)
                return 0;
            if (!Alive(hwnd, d) || !Focused(d))
                return 0;
        }
        // The display form shown has no caret to place.
        if (d->state & HESF_DISPLAY)
            return 0;
        d->insertRun = false;
        int x = static_cast<short>(LOWORD(lp));
        int index = IndexFromX(d, x);
        d->caret = index;
        if (!(wp & MK_SHIFT))
            d->anchor = index;
        ::SetCapture(hwnd);
        if (msg == WM_LBUTTONDBLCLK)
        {
            d->anchor = WordStart(d->text, index);
            d->caret = WordEnd(d->text, index);
        }
        SelectionChanged(d);
        if (msg == WM_LBUTTONDBLCLK)
            Notify(d, HEN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (::GetCapture() == hwnd && Focused(d))
        {
            int index = IndexFromX(d, static_cast<short>(LOWORD(lp)));
            if (index != d->caret)
            {
                d->caret = index;
                SelectionChanged(d);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (::GetCapture() == hwnd)
            ::ReleaseCapture();
        return 0;
    case WM_TIMER:
        if (wp == kTimerClock && d->cls == 'k')
            ClockTick(d);
        return 0;
    case WM_CUT:
        if (d->style & (HES_PASSWORD | HES_READONLY))
        {
            ::MessageBeep(0);
            return 0;
        }
        if (d->anchor != d->caret)
        {
            CopySelection(d);
            DeleteSelection(d, true);
        }
        return 1;
    case WM_COPY:
        if (d->style & HES_PASSWORD)
        {
            ::MessageBeep(0);
            return 0;
        }
        if (d->anchor != d->caret)
            CopySelection(d);
        return 1;
    case WM_PASTE:
        Paste(d);
        return 1;
    case WM_CLEAR:
        std::memset(d->value, 0, static_cast<size_t>(d->valueSize));
        d->state &= ~(HESF_CHANGED | HESF_EMPTY);
        GFree(d->undoText);
        Refresh(d);
        d->anchor = 0;
        d->caret = TextLength(d);
        SelectionChanged(d);
        return 1;
    case WM_UNDO:
    case EM_UNDO:
        Undo(d, false);
        return 1;
    case EM_CANUNDO:
        return 1;
    case EM_GETSEL:
    {
        int start = SelStart(d), end = SelEnd(d);
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(start);
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        return SetSelection(d, 0, static_cast<int>(wp), static_cast<int>(lp));
    case EM_GETRECT:
    case HEM_GETRECT:
        if (!lp)
            return HE_NULLPTR;
        *reinterpret_cast<RECT*>(lp) = d->rect;
        return 1;
    case EM_SETRECT:
    case EM_SETRECTNP:
        return reinterpret_cast<LRESULT>(d->focusBrush);
    case EM_LIMITTEXT:
    case WM_USER + 21:
    case HEM_LIMITTEXT:
    {
        if (d->cls != 's')
            return HE_WRONGCLASS;
        int limit = static_cast<int>(wp);
        if (limit >= 0)
            d->state |= HESF_FIXEDLIMIT;
        else
            d->state &= ~HESF_FIXEDLIMIT;
        int newLimit = limit < 0 ? 32 : limit;
        if (!GrowTextBuffers(d, newLimit))
            return HE_NOMEMORY;
        d->text[newLimit] = 0;
        static_cast<char*>(d->value)[newLimit] = 0;
        Refresh(d);
        return 1;
    }
    case HEM_GETVALUE:
    {
        // While the user types, the entry is read without being taken: a
        // text that is a whole value within the range gives it; an empty
        // text passes on; anything else (half a date, a date the rule would
        // correct, a number out of the range) gives no value yet (0). Nothing
        // the user sees changes: the range and the correction come when the
        // entry ends.
        if (Focused(d) && (d->state & HESF_CHANGED))
        {
            void* peek = GAlloc(static_cast<size_t>(d->valueSize));
            if (!peek)
                return 0;
            const int read = PeekEntry(d, peek);
            LRESULT result = 0;
            if (read == HEREAD_EMPTY)
                result = ::DefWindowProcA(hwnd, msg, wp, lp);
            else if (read == HEREAD_OK && PeekInRange(d, peek) && lp)
            {
                if (IsVariable(d->cls))
                {
                    if (wp != 0)
                    {
                        int n = static_cast<int>(std::strlen(static_cast<char*>(peek)));
                        if (n > static_cast<int>(wp) - 1)
                            n = static_cast<int>(wp) - 1;
                        std::memcpy(reinterpret_cast<char*>(lp), peek, static_cast<size_t>(n));
                        reinterpret_cast<char*>(lp)[n] = 0;
                        result = n;
                    }
                }
                else if (wp != 0 && static_cast<int>(wp) < d->valueSize)
                    result = HE_BADARG;
                else
                {
                    std::memcpy(reinterpret_cast<void*>(lp), peek, static_cast<size_t>(d->valueSize));
                    result = d->valueSize;
                }
            }
            GFree(peek);
            return result;
        }
        // An entry changed by the program, not focused, is taken first; one
        // that was rejected gives no value.
        if (d->state & HESF_CHANGED)
        {
            int r = Commit(d);
            if (!Alive(hwnd, d))
                return 0;
            // A rejected entry gives no value; a corrected date is the
            // value held and shown.
            if (r && (d->state & HESF_CHANGED))
                return 0;
        }
        if (d->state & HESF_EMPTY)
            return ::DefWindowProcA(hwnd, msg, wp, lp);
        if (!lp)
            return 0;
        if (IsVariable(d->cls))
        {
            if (wp == 0)
                return 0;
            int n = static_cast<int>(std::strlen(static_cast<char*>(d->value)));
            if (n > static_cast<int>(wp) - 1)
                n = static_cast<int>(wp) - 1;
            std::memcpy(reinterpret_cast<char*>(lp), d->value, static_cast<size_t>(n));
            reinterpret_cast<char*>(lp)[n] = 0;
            return n;
        }
        if (wp != 0 && static_cast<int>(wp) < d->valueSize)
            return HE_BADARG;
        std::memcpy(reinterpret_cast<void*>(lp), d->value, static_cast<size_t>(d->valueSize));
        return d->valueSize;
    }
    case HEM_SETVALUE:
        return SetValue(d, reinterpret_cast<const void*>(lp));
    case HEM_SETRECT:
        return SetRect(d, static_cast<BOOL>(wp), reinterpret_cast<const RECT*>(lp));
    case HEM_GETLIMIT:
        return d->textLimit;
    case HEM_GETOVERWRITE:
        return g_overwrite;
    case HEM_SETOVERWRITE:
        g_overwrite = wp ? 1 : 0;
        if (Focused(d))
        {
            ::DestroyCaret();
            MakeCaret(d);
        }
        return 1;
    case HEM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(d->passwordChar);
    case HEM_SETPASSWORDCHAR:
        if (!static_cast<char>(wp))
            return HE_BADARG;
        d->passwordChar = static_cast<char>(wp);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 1;
    case HEM_GETFIRSTVISIBLE:
        return d->firstVisible;
    case HEM_SCROLLTO:
    {
        int target = static_cast<int>(wp);
        ScrollBy(d, RightAligned(d) ? d->firstVisible - target : target - d->firstVisible);
        return 1;
    }
    case HEM_COMMIT:
        if (wp)
        {
            int r = Commit(d);
            if (!Alive(hwnd, d))
                return r ? r : 1;
            if (lp)
                Refresh(d);
            return r;
        }
        Refresh(d);
        return 1;
    case HEM_GETVALIDATEPROC:
        return reinterpret_cast<LRESULT>(d->validate);
    case HEM_SETVALIDATEPROC:
        d->validate = reinterpret_cast<HEditValidateProc>(lp);
        return 1;
    case HEM_CALLVALIDATEPROC:
        if (!d->validate)
            return HE_WRONGCLASS;
        return d->validate(hwnd, d->id, d->value);
    case HEM_GETSELTEXT:
    {
        char* buf = reinterpret_cast<char*>(lp);
        if (buf && wp > 0)
        {
            int start = SelStart(d), n = SelEnd(d) - start;
            if (n > static_cast<int>(wp) - 1)
                n = static_cast<int>(wp) - 1;
            std::memcpy(buf, d->text + start, static_cast<size_t>(n));
            buf[n] = 0;
        }
        return 1;
    }
    case HEM_REPLACESEL:
        if (lp)
            TypeString(d, reinterpret_cast<const char*>(lp));
        return 1;
    case HEM_GETMAX:
    case HEM_GETMIN:
        return HEditDoubleToValue(msg == HEM_GETMAX ? d->maximum : d->minimum, reinterpret_cast<void*>(lp), d->cls,
                                  d->type);
    case HEM_SETMAX:
    case HEM_SETMIN:
    {
        WORD flag = msg == HEM_SETMAX ? 2 : 1;
        double& limit = msg == HEM_SETMAX ? d->maximum : d->minimum;
        if (!lp)
        {
            d->rangeFlags &= static_cast<WORD>(~flag);
            limit = 0;
        }
        else if (HEditValueToDouble(&limit, reinterpret_cast<const void*>(lp), d->cls, d->type))
        {
            d->rangeFlags |= flag;
        }
        Clamp(d);
        Refresh(d);
        return 0;
    }
    case HEM_REFOCUS:
        ::SetFocus(nullptr);
        ::SetFocus(hwnd);
        return 1;
    case HEM_GETSELRANGE:
        return MAKELONG(SelStart(d), SelEnd(d));
    case HEM_SETSELEX:
        return SetSelection(d, static_cast<int>(wp), static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
    case HEM_GETBKBRUSH:
        return reinterpret_cast<LRESULT>(d->bkBrush);
    case HEM_SETBKBRUSH:
    {
        HBRUSH old = d->bkBrush;
        d->bkBrush = reinterpret_cast<HBRUSH>(wp);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case HEM_GETFOCUSBRUSH:
        return reinterpret_cast<LRESULT>(d->focusBrush);
    case HEM_SETFOCUSBRUSH:
    {
        HBRUSH old = d->focusBrush;
        d->focusBrush = reinterpret_cast<HBRUSH>(wp);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case HEM_GETPICTURE:
    {
        char* buf = reinterpret_cast<char*>(lp);
        if (!buf || wp == 0)
            return 0;
        int n = static_cast<int>(std::strlen(d->picture));
        if (n > static_cast<int>(wp) - 1)
            n = static_cast<int>(wp) - 1;
        std::memcpy(buf, d->picture, static_cast<size_t>(n));
        buf[n] = 0;
        return n;
    }
    case HEM_SETPICTURE:
    {
        const char* pic = reinterpret_cast<const char*>(lp);
        if (!pic)
            return HE_NULLPTR;
        if (d->cls == 's')
            return 0;
        if (HEditIsNumberClass(d->cls) && !HEditNumberPictureFits(pic))
            return HE_BADARG;
        char* copy = GStrDup(pic);
        if (!copy)
            return HE_NOMEMORY;
        const char* empty = nullptr;
        const char* semi = std::strchr(pic, ';');
        if (d->cls == 'b' || d->cls == 'c' || d->cls == 'n')
        {
            if (semi)
            {
                const char* second = std::strchr(semi + 1, ';');
                if (second)
                    empty = second + 1;
            }
        }
        else if (semi)
        {
            empty = semi + 1;
        }
        char* emptyCopy = nullptr;
        if (empty)
        {
            emptyCopy = GStrDup(empty);
            if (!emptyCopy)
            {
                ::GlobalFree(copy);
                return HE_NOMEMORY;
            }
        }
        int picLen = static_cast<int>(std::strlen(pic));
        if (d->cls == 'm' && d->valueSize < picLen + 1)
        {
            void* v = GRealloc(d->value, static_cast<size_t>(picLen) + 1);
            if (!v)
            {
                ::GlobalFree(copy);
                GFree(emptyCopy);
                return HE_NOMEMORY;
            }
            d->value = v;
            d->valueSize = picLen + 1;
        }
        if (d->textSize < picLen + 32)
        {
            void* t = GRealloc(d->text, static_cast<size_t>(picLen) + 32);
            if (!t)
            {
                ::GlobalFree(copy);
                GFree(emptyCopy);
                return HE_NOMEMORY;
            }
            d->text = static_cast<char*>(t);
            d->textSize = picLen + 32;
            d->textLimit = d->textSize - 1;
        }
        GFree(d->picture);
        GFree(d->emptyText);
        GFree(d->leftText);
        d->picture = copy;
        d->emptyText = emptyCopy;
        if (wp)
            RefreshInNewFormat(d);
        return 1;
    }
    case HEM_GETCOLOR:
        return wp ? d->colour2 : d->colour1;
    case HEM_SETCOLOR:
        if (wp)
            d->colour2 = static_cast<COLORREF>(lp);
        else
            d->colour1 = static_cast<COLORREF>(lp);
        ::InvalidateRect(hwnd, nullptr, FALSE);
        return 1;
    case HEM_GETCLASS:
        return static_cast<unsigned char>(d->cls);
    case HEM_GETVALUESIZE:
        if (d->cls == 's')
            return TextLength(d);
        if (d->cls == 'm')
            return -1;
        return d->valueSize;
    case HEM_GETTYPE:
        return static_cast<unsigned char>(d->type);
    case HEM_GETBOUNDVAR:
        return reinterpret_cast<LRESULT>(d->boundVar);
    case HEM_BINDVAR:
    {
        // The variable is taken to hold the value as it is now (or, loaded
        // from, the text it holds): later copies never go past that size.
        d->boundVar = reinterpret_cast<void*>(lp);
        d->boundSize = d->valueSize;
        if (lp && wp && IsVariable(d->cls))
            d->boundSize = std::max(d->boundSize, static_cast<int>(std::strlen(reinterpret_cast<const char*>(lp))) + 1);
        if (wp || !lp)
            return SetValue(d, reinterpret_cast<const void*>(lp));
        return WriteBoundVariable(d);
    }
    case HEM_GETSTATE:
        return d->state;
    case HEM_SETSTATE:
        if (lp)
            d->state |= static_cast<WORD>(wp);
        else
            d->state &= static_cast<WORD>(~wp);
        return 1;
    case HEM_GETTEXTPTR:
        return reinterpret_cast<LRESULT>(d->text);
    case HEM_GETPICTUREPTR:
        return reinterpret_cast<LRESULT>(d->picture);
    }
    return CommonHandler(hwnd, d, msg, wp, lp);
}

LRESULT CALLBACK HEditWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == HEM_GETINSTANCE)
        return ::GetWindowLongPtrA(hwnd, 0);
    if (msg == HEM_SETINSTANCE)
    {
        ::SetWindowLongPtrA(hwnd, 0, lp);
        return 0;
    }
    if (msg == WM_NCCREATE)
        return OnCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lp));
    HEditData* d = Record(hwnd);
    if (!d)
        return CommonHandler(hwnd, nullptr, msg, wp, lp);
    ++d->depth;
    LRESULT result = Dispatch(hwnd, d, msg, wp, lp);
    if (--d->depth == 0 && d->dead)
        FreeRecord(d);
    return result;
}

} // namespace

ULONG_PTR RegisterHEditClasses()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&HEditWndProc), &module);
    g_instance = module ? module : ::GetModuleHandleA(nullptr);
    if (g_registered)
        return reinterpret_cast<ULONG_PTR>(g_instance);
    g_ibeam = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM));
    g_arrow = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    HEditReadLocale(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = HEditWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = g_instance;
    wc.hCursor = g_arrow;
    wc.lpszClassName = "HEdit_SS";
    ATOM ss = ::RegisterClassA(&wc);
    wc.lpszClassName = "HEdit";
    ATOM plain = ::RegisterClassA(&wc);
    if (!ss || !plain)
    {
        // Either class missing means some dialogs cannot be created: report
        // it, and leave nothing half registered so that a later call can retry.
        if (ss)
            ::UnregisterClassA("HEdit_SS", g_instance);
        if (plain)
            ::UnregisterClassA("HEdit", g_instance);
        return 0;
    }
    g_registered = true;
    return plain;
}
