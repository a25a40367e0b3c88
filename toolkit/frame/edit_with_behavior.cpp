/*
 * Filters what goes into an edit control, plain or rich, through a mask made of literals and input
 * positions. Messages enter WindowProc, which keeps a one-step undo around user changes, and go on
 * to HandleMessage, which turns clipboard keys into messages and checks set text against
 * GetValidText. The mask edits a "raw" text, which is the shown text without the mask's literals,
 * then lays it out over the mask again and normalizes it. Nested messages are common here, so
 * counters and state bits tell an inner message from one the user caused. Text positions and mask
 * positions are the same index throughout.
 */
#include "toolkit/frame/edit_with_behavior.h"

#include "toolkit/frame/frame_internal.h"
#include "toolkit/theme/core/paint_manager.h"

#include <algorithm>
#include <climits>
#include <mbstring.h>
#include <utility>

using ext_frame_detail::KeyDown;

namespace {

// Only '0'-'9' are digits: the code page's superscripts and other digits
// ('\xB2', '\xB9') are no digits of a value.
int ValidateDigit(UINT nChar)
{
    return nChar >= '0' && nChar <= '9';
}

int ValidateLetter(UINT nChar)
{
    return !ValidateDigit(nChar) && _ismbcalpha(nChar & 0xFF);
}

int ValidateLetterOrDigit(UINT nChar)
{
    return ValidateDigit(nChar) || ValidateLetter(nChar);
}

// EM_STREAMIN calls this again and again until it reports zero bytes. The pair behind the cookie
// is the read position: next byte and bytes left. With 5000 bytes left and a 4096-byte buffer the
// calls deliver 4096, then 904, then 0. The string must outlive the SendMessage call, as nothing
// is copied beforehand.
DWORD CALLBACK StreamInFromString(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    auto* pState = reinterpret_cast<std::pair<const char*, LONG>*>(dwCookie);
    const LONG nCopy = pState->second < cb ? pState->second : cb;
    if (nCopy > 0)
        ::memcpy(pbBuff, pState->first, static_cast<size_t>(nCopy));
    pState->first += nCopy;
    pState->second -= nCopy;
    *pcb = nCopy;
    // Zero means no error; the end of the text is told by the count, not by this value.
    return 0;
}

// The highest rule count an archive may hold: one per 8-bit character.
constexpr LONG kMaxArchivedRules = 256;

} // namespace

// ---------------------------------------------------------------------------
// CExtEditWithBehavior

IMPLEMENT_DYNAMIC(CExtEditWithBehavior, CExtEdit)

BEGIN_MESSAGE_MAP(CExtEditWithBehavior, CExtEdit)
    ON_NOTIFY_REFLECT(EN_PROTECTED, &CExtEditWithBehavior::OnRichProtectedNotify)
END_MESSAGE_MAP()

void CExtEditWithBehavior::SendInternalKeyDown(UINT nVirtKey)
{
    // While the counter is above zero, HandleMessage passes the key on without looking at Ctrl or
    // Shift, and WindowProc opens no undo point for it. Without it, a cut by Shift+Delete would
    // see Shift still held at its own inner Delete and take that for another cut. It is a counter
    // because one such key can send another: Backspace over a selection sends Delete.
    ++m_nInternalKeys;
    SendMessage(WM_KEYDOWN, nVirtKey, 0);
    --m_nInternalKeys;
}

CExtEditWithBehavior::CExtEditWithBehavior() : m_nBehaviorState(0)
{
    // COLORREF(-1) stands for "no colour set" and makes ApplyRichFormat fall back to a system
    // colour.
    for (int i = 0; i < 3; ++i)
        m_clrRichText[i] = m_clrRichBack[i] = COLORREF(-1);
}

void CExtEditWithBehavior::SetTextNow(LPCTSTR sText)
{
    // Streaming does not raise WM_SETTEXT, so a rich edit is neither filtered nor recoloured on
    // its own and OnRichTextUpdated has to be called here. SetWindowText does raise WM_SETTEXT,
    // and the handler in HandleMessage filters the text. The pointer must not be null; SetText
    // sees to that.
    if (IsRichMode())
    {
        std::pair<const char*, LONG> state(sText, static_cast<LONG>(::lstrlenA(sText)));
        EDITSTREAM es = {};
        es.dwCookie = reinterpret_cast<DWORD_PTR>(&state);
        es.pfnCallback = StreamInFromString;
        SendMessage(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es));
        OnRichTextUpdated();
    }
    else
        SetWindowText(sText);
}

void CExtEditWithBehavior::SetText(LPCTSTR sText)
{
    SetTextNow(sText != nullptr ? sText : "");
}

void CExtEditWithBehavior::GetText(CString& sText)
{
    if (IsRichMode())
        sText = StreamOutText();
    else
        GetWindowText(sText);
}

CString CExtEditWithBehavior::GetTrimmedText()
{
    CString s;
    GetText(s);
    s.Trim();
    return s;
}

void CExtEditWithBehavior::OnRichTextUpdated() {}

// Answering 0 lets the change go ahead. Format changes are left out because OnRichTextUpdated
// sends EM_SETCHARFORMAT itself and would otherwise call itself through this notification.
LRESULT CExtEditWithBehavior::OnRichProtected(ENPROTECTED* pProtected)
{
    if (pProtected == nullptr || pProtected->msg != EM_SETCHARFORMAT)
        OnRichTextUpdated();
    return 0;
}

// Writes the text back only when the filter changes it, so that a valid text keeps its caret and
// selection.
void CExtEditWithBehavior::ReapplyValidText()
{
    CString sValid, sText;
    GetValidText(sValid);
    GetText(sText);
    if (sValid != sText)
        SetTextNow(sValid);
}

void CExtEditWithBehavior::GetValidText(CString& sText)
{
    GetText(sText);
}

// A veto on single characters, asked after the mask's own rule has accepted the character. The
// mask may ask it more than once for one key, so an override should not count calls.
bool CExtEditWithBehavior::QueryCharAllowed(UINT)
{
    return true;
}

void CExtEditWithBehavior::SetSelectionTextColor(COLORREF clr)
{
    CHARFORMAT cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    // The automatic-colour effect has to be off, or the rich edit ignores crTextColor. The mask
    // names the colour alone, so the protected flag and the font set by ApplyRichFormat stay.
    cf.dwEffects = 0;
    cf.crTextColor = clr;
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

// True tells PasteAndFilter that the paste is finished, whether taken or refused. False makes it
// run the platform's paste and filter the result.
bool CExtEditWithBehavior::PasteAsTyped(const CString&)
{
    return false;
}

// The clipboard text is first offered to PasteAsTyped. If that declines, the platform pastes and
// the whole text is then cut down to what GetValidText allows.
LRESULT CExtEditWithBehavior::PasteAndFilter()
{
    if (IsReadOnly())
        return 0;
    CString sPasted;
    if (::IsClipboardFormatAvailable(CF_TEXT) && ::OpenClipboard(m_hWnd))
    {
        if (HANDLE hData = ::GetClipboardData(CF_TEXT))
        {
            if (const char* p = static_cast<const char*>(::GlobalLock(hData)))
            {
                // The scan is bounded by the size of the block as well as by the terminator, since
                // a clipboard block need not end in a zero byte. The handle belongs to the
                // clipboard: it is unlocked but not freed.
                const SIZE_T nSize = ::GlobalSize(hData);
                SIZE_T n = 0;
                while (n < nSize && p[n] != 0)
                    ++n;
                // CString counts in int, so a longer block is cut at INT_MAX instead of turning
                // into a negative length.
                sPasted = CString(p, static_cast<int>(std::min<SIZE_T>(n, INT_MAX)));
                ::GlobalUnlock(hData);
            }
        }
        ::CloseClipboard();
    }
    if (PasteAsTyped(sPasted))
        return 0;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Default() hands on the message being processed at this moment, so the method pastes only
    // when it is called while WM_PASTE is handled.
    Default();
    CString sValid, sText;
    GetValidText(sValid);
    GetText(sText);
    if (sValid != sText)
    {
        SetTextNow(sValid);
        // Writing the filtered text loses the caret, so the selection from before the paste is put
        // back.
        SetSel(nStart, nEnd);
        SendMessage(EM_SCROLLCARET);
    }
    return 0;
}

// Index into the three-entry colour arrays. Disabled wins over read-only when both hold.
int CExtEditWithBehavior::RichStateIndex() const
{
    if (!IsWindowEnabled())
        return RICH_DISABLED;
    return IsReadOnly() ? RICH_READ_ONLY : RICH_NORMAL;
}

// Gives the whole text one base format. Each colour is looked up in turn: the edit's own, the one
// set for the current state, then the system's. With bUseOwnTextColor false the first step is
// skipped for the text colour, but not for the background.
void CExtEditWithBehavior::ApplyRichFormat(bool bUseOwnTextColor)
{
    CHARFORMAT cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = 0xE800001F;
    // Protected text makes the rich edit send EN_PROTECTED before a change, which is how
    // OnRichProtectedNotify learns of edits.
    cf.dwEffects = CFE_PROTECTED;
    cf.bCharSet = DEFAULT_CHARSET;
    LOGFONT lf = {};
    CFont* pFont = GetFont();
    // Without a font of its own the edit takes its parent's, and failing that the paint manager's.
    if (pFont == nullptr && GetParent() != nullptr)
        pFont = GetParent()->GetFont();
    if (pFont != nullptr && pFont->GetSafeHandle() != nullptr)
        pFont->GetLogFont(&lf);
    else
        GetPaintManager()->m_FontNormal.GetLogFont(&lf);
    ::lstrcpynA(cf.szFaceName, lf.lfFaceName, LF_FACESIZE);
    HDC hScreen = ::GetDC(nullptr);
    const int nLogPixelsY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    // yHeight is in twips, 1440 to the inch. A lfHeight of -16 at 96 dots per inch gives 16 * 1440
    // / 96 = 240 twips, which is 12 points. LOGFONT uses negative heights for the character
    // height, hence the abs.
    cf.yHeight = ::abs(::MulDiv(lf.lfHeight, 1440, nLogPixelsY > 0 ? nLogPixelsY : 96));
    const int nState = RichStateIndex();
    COLORREF clrText = bUseOwnTextColor ? GetTextColor() : COLORREF(-1);
    if (clrText == COLORREF(-1))
        clrText = m_clrRichText[nState];
    if (clrText == COLORREF(-1))
        clrText = ::GetSysColor(nState == RICH_NORMAL      ? COLOR_WINDOWTEXT
                                : nState == RICH_READ_ONLY ? COLOR_BTNSHADOW
                                                           : COLOR_GRAYTEXT);
    COLORREF clrBack = GetBkColor();
    if (clrBack == COLORREF(-1))
        clrBack = m_clrRichBack[nState];
    if (clrBack == COLORREF(-1))
        clrBack = ::GetSysColor(nState == RICH_NORMAL ? COLOR_WINDOW : COLOR_BTNFACE);
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(clrBack));
    cf.crTextColor = clrText;
    // The format is applied through the selection, so the user's selection is saved, the whole
    // text selected and the selection put back. Hiding it meanwhile avoids flicker.
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    CHARRANGE crOld = {};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    SendMessage(EM_SETSEL, 0, -1);
    // The default format is for text typed later, the selection format for the text already there;
    // one does not set the other.
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    SetSelectionTextColor(clrText);
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    SendMessage(EM_HIDESELECTION, FALSE, 0);
}

// Rich mode is decided by the window class: any class name with "rich" in it, in either case, such
// as RichEdit20A. The bits are cleared first because the object may have been attached to another
// window before.
void CExtEditWithBehavior::PreSubclassWindow()
{
    CExtEdit::PreSubclassWindow();
    m_nOptions &= static_cast<BYTE>(~OPT_RICH_MODE);
    m_nBehaviorState &= static_cast<BYTE>(~STATE_CUTTING);
    char sClass[261] = {};
    ::GetClassNameA(m_hWnd, sClass, sizeof sClass);
    CString sLower(sClass);
    sLower.MakeLower();
    if (sLower.Find("rich") < 0)
        return;
    m_nOptions |= OPT_RICH_MODE;
    // Held until the first format is applied, so that notifications raised by the formatting do
    // not start a recolouring on top of it.
    m_nBehaviorState |= STATE_FORMATTING;
    // Without ENM_PROTECTED in the event mask the protected text would raise no EN_PROTECTED.
    SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_PROTECTED);
    // ECOOP_AND keeps these two options if they were on and turns the others off; it switches
    // nothing on.
    SendMessage(EM_SETOPTIONS, ECOOP_AND, ECO_AUTOWORDSELECTION | ECO_AUTOHSCROLL);
    SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(&g_OleCallBack)));
    ApplyRichFormat(true);
    m_nBehaviorState &= static_cast<BYTE>(~STATE_FORMATTING);
}

void CExtEditWithBehavior::PostNcDestroy()
{
    // A window destroyed in the middle of WM_CUT leaves this bit set, and a window created later
    // on the same object would refuse to cut. It is cleared before the base call, as an override
    // of PostNcDestroy may delete the object.
    m_nBehaviorState &= static_cast<BYTE>(~STATE_CUTTING);
    CExtEdit::PostNcDestroy();
}

void CExtEditWithBehavior::OnRichProtectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = OnRichProtected(reinterpret_cast<ENPROTECTED*>(pNMHDR));
}

// Takes a snapshot of text and selection for the lifetime of one user change. Points nest, and
// just the outermost one records. Shift+Delete opens a point for the key and another for the
// WM_CUT it sends, yet gives a single undo step.
CExtEditWithBehavior::UndoPoint::UndoPoint(CExtEditWithBehavior& edit) : m_edit(edit), m_hWnd(edit.m_hWnd)
{
    if (m_edit.m_nUserChanges++ == 0)
    {
        m_edit.GetWindowText(m_sText);
        m_edit.GetSel(m_nStart, m_nEnd);
    }
}

CExtEditWithBehavior::UndoPoint::~UndoPoint()
{
    // Handling the message may have destroyed the window and the edit with it. The handle was
    // copied in the constructor so that this test can be made without touching m_edit.
    if (!::IsWindow(m_hWnd) || CWnd::FromHandlePermanent(m_hWnd) != &m_edit)
        return;
    if (--m_edit.m_nUserChanges != 0)
        return;
    CString sNow;
    m_edit.GetWindowText(sNow);
    // A key that changed nothing, such as a refused one, leaves the earlier undo step in place.
    if (sNow == m_sText)
        return;
    m_edit.m_sUndoText = m_sText;
    m_edit.m_nUndoStart = m_nStart;
    m_edit.m_nUndoEnd = m_nEnd;
    m_edit.m_bCanUndo = true;
}

// Swaps the present text and selection with the stored ones, so a second undo brings the text
// back: from "12" to "1" and then to "12" again. There is one level, no history.
bool CExtEditWithBehavior::Undo()
{
    if (!m_bCanUndo || IsReadOnly())
        return false;
    CString sNow;
    GetWindowText(sNow);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Copies are needed because the UndoPoint below overwrites the stored text when it closes.
    const CString sBack = m_sUndoText;
    const int nBackStart = m_nUndoStart, nBackEnd = m_nUndoEnd;
    {
        // An open point also keeps m_nUserChanges above zero, so the WM_SETTEXT sent by
        // SetWindowText does not switch undo off.
        UndoPoint undo(*this); // the undo is the change to undo next
        SetWindowText(sBack);
        SetSel(nBackStart, nBackEnd);
    }
    // Stored again after the block because the point records nothing when the text came out the
    // same, and the selection should still swap.
    m_sUndoText = sNow;
    m_nUndoStart = nStart;
    m_nUndoEnd = nEnd;
    m_bCanUndo = true;
    return true;
}

// Undo is answered from the stored snapshot and these messages never reach the control's own undo.
// The messages that let the user change text run inside an UndoPoint; keys sent by
// SendInternalKeyDown belong to a change already under way and get none.
LRESULT CExtEditWithBehavior::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case EM_CANUNDO:
        return m_bCanUndo && !IsReadOnly() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_bCanUndo = false;
        return 0;
    case EM_UNDO:
    case WM_UNDO:
        return Undo() ? TRUE : FALSE;
    default:
        break;
    }
    if (m_nInternalKeys == 0 &&
        (message == WM_CHAR || message == WM_PASTE || message == WM_CUT || message == WM_CLEAR ||
         (message == WM_KEYDOWN && (wParam == VK_BACK || wParam == VK_DELETE))))
    {
        UndoPoint undo(*this);
        return HandleMessage(message, wParam, lParam);
    }
    // Text set by the program ends the undo. During a user change the mask writes its result
    // through WM_SETTEXT too, and that must not end it.
    if (message == WM_SETTEXT && m_nUserChanges == 0)
        m_bCanUndo = false;
    return HandleMessage(message, wParam, lParam);
}

LRESULT CExtEditWithBehavior::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    {
        if (m_nInternalKeys > 0)
            return CWnd::WindowProc(message, wParam, lParam);
        // Every clipboard key goes through the messages below, so that a
        // paste always passes the behaviour's filter (in plain mode too).
        if (KeyDown(VK_MENU))
            break;
        const bool bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT);
        // Ctrl and Shift together are none of the clipboard keys, so the key goes on to the base
        // class.
        if (bCtrl && bShift)
            break;
        const bool bKeyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        const UINT nKey = static_cast<UINT>(wParam);
        // Zero means the key is no clipboard key. UINT(-1) means it is one but must do nothing, as
        // for paste and undo in a read-only edit. Cut in a read-only edit becomes copy.
        UINT nAction = 0;
        if ((bCtrl && nKey == 'C') || (bCtrl && nKey == VK_INSERT))
            nAction = WM_COPY;
        else if ((bCtrl && nKey == 'V') || (bShift && nKey == VK_INSERT))
            nAction = IsReadOnly() ? UINT(-1) : WM_PASTE;
        else if ((bCtrl && nKey == 'X') || (bShift && nKey == VK_DELETE))
            nAction = IsReadOnly() ? WM_COPY : WM_CUT;
        else if (bCtrl && nKey == 'Z')
            nAction = IsReadOnly() ? UINT(-1) : WM_UNDO;
        if (nAction == 0)
            break;
        // The action runs on key-down, while key-up is swallowed as well so that the control never
        // sees half of the key.
        if (bKeyDown && nAction != UINT(-1))
            SendMessage(nAction);
        return 0;
    }
    case WM_CHAR:
        // The control characters of the keys above (Ctrl+C, Ctrl+V, Ctrl+X,
        // Ctrl+Z) were handled on key-down.
        if (wParam == 0x03 || wParam == 0x16 || wParam == 0x18 || wParam == 0x1A)
            return 0;
        break;
    case WM_CLEAR:
        // Sent as a Delete key so that the mask decides what is left of the selection. Without a
        // selection that key would take the character at the caret, so nothing is sent.
        if (HasSelection())
            SendInternalKeyDown(VK_DELETE);
        return 0;
    case WM_CUT:
    {
        // The bit stops a second cut from starting while copy and delete of the first are still
        // running.
        if ((m_nBehaviorState & STATE_CUTTING) != 0 || !HasSelection())
            return 0;
        m_nBehaviorState |= STATE_CUTTING;
        const HWND hWnd = m_hWnd;
        // Copy comes first, since the Delete key removes what is to be copied.
        SendMessage(WM_COPY);
        SendInternalKeyDown(VK_DELETE);
        // Sending messages may have destroyed the window, so the member is touched again only if
        // the handle still leads to this object.
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
            m_nBehaviorState &= static_cast<BYTE>(~STATE_CUTTING);
        return 0;
    }
    case WM_PASTE:
        EndAltCollection();
        return PasteAndFilter();
    case WM_SETTEXT:
    {
        // The text goes in first because GetValidText reads what the control holds.
        const LRESULT lResult = CExtEdit::WindowProc(message, wParam, lParam);
        const CString sPassed(reinterpret_cast<LPCTSTR>(lParam) != nullptr ? reinterpret_cast<LPCTSTR>(lParam) : "");
        CString sValid;
        GetValidText(sValid);
        // In plain mode SetTextNow comes back here with the filtered text, and this ends once the
        // filter returns what it was given. With mask "##", "1a" is set, filtered to "1", set
        // again and accepted.
        if (sValid != sPassed)
            SetTextNow(sValid);
        else if (IsRichMode())
            OnRichTextUpdated();
        if (IsWindowVisible())
            Invalidate(TRUE);
        return lResult;
    }
    default:
        break;
    }
    return CExtEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CBehaviorBase

void CExtEditWithBehavior::CBehaviorBase::OnKeyDown(UINT, UINT, UINT)
{
    DefaultHandling();
}

void CExtEditWithBehavior::CBehaviorBase::OnKillFocus(CWnd*)
{
    DefaultHandling();
}

LRESULT CExtEditWithBehavior::CBehaviorBase::OnPaste(WPARAM, LPARAM)
{
    if (!HasWindow() || m_pEditWithBehaviorWnd->IsReadOnlyEdit())
        return 0;
    return m_pEditWithBehaviorWnd->PasteAndFilter();
}

void CExtEditWithBehavior::CBehaviorBase::DefaultHandling()
{
    if (HasWindow())
        m_pEditWithBehaviorWnd->Default();
}

void CExtEditWithBehavior::CBehaviorBase::ReapplyText()
{
    if (HasWindow())
        m_pEditWithBehaviorWnd->ReapplyValidText();
}

bool CExtEditWithBehavior::CBehaviorBase::QueryCharAllowed(UINT nChar)
{
    return HasWindow() ? m_pEditWithBehaviorWnd->QueryCharAllowed(nChar) : true;
}

// The platform changes the text first, so that the recolouring sees the new characters.
void CExtEditWithBehavior::CBehaviorBase::DefaultAndRefresh()
{
    DefaultHandling();
    if (HasWindow())
        m_pEditWithBehaviorWnd->OnRichTextUpdated();
}

// Removal is applied before addition, so a bit named in both ends up set: flags 6, add 1, remove 3
// gives 5. Returns false, and leaves the text alone, when the flags stay the same.
bool CExtEditWithBehavior::CBehaviorBase::ModifyBehaviorFlags(DWORD nAdd, DWORD nRemove)
{
    const DWORD dwNew = nAdd | (m_dwBehaviorFlags & ~nRemove);
    if (dwNew == m_dwBehaviorFlags)
        return false;
    m_dwBehaviorFlags = dwNew;
    ReapplyText();
    return true;
}

// ---------------------------------------------------------------------------
// CBehaviorMasked rules

CExtEditWithBehavior::CBehaviorMasked::CharRule::CharRule()
    : m_chMask(0), m_clrRule(COLORREF(-1)), m_pfnValidate(nullptr), m_pfnConvert(nullptr)
{}

CExtEditWithBehavior::CBehaviorMasked::CharRule::CharRule(char chMask, PFN_VALIDATE pfnValidate, PFN_CONVERT pfnConvert,
                                                          COLORREF clrRule)
    : m_chMask(chMask), m_clrRule(clrRule), m_pfnValidate(pfnValidate), m_pfnConvert(pfnConvert)
{}

// A rule without a validator accepts any character, and one without a converter leaves it as it
// is.
bool CExtEditWithBehavior::CBehaviorMasked::CharRule::Validate(UINT nChar) const
{
    return m_pfnValidate == nullptr || m_pfnValidate(nChar) != 0;
}

UINT CExtEditWithBehavior::CBehaviorMasked::CharRule::Convert(UINT nChar) const
{
    return m_pfnConvert != nullptr ? m_pfnConvert(nChar) : nChar;
}

void CExtEditWithBehavior::CBehaviorMasked::CharRule::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Going through signed char makes the stored number the same whether char is signed or
        // not: '\xB2' is written as -78.
        ar << static_cast<LONG>(static_cast<signed char>(m_chMask));
        ar << static_cast<DWORD>(m_clrRule);
    }
    else
    {
        LONG nChar = 0;
        DWORD dwColor = 0;
        ar >> nChar;
        ar >> dwColor;
        m_chMask = static_cast<char>(nChar);
        m_clrRule = dwColor;
        // Function pointers mean nothing in an archive. CharRuleArray::Serialize binds them again
        // after this returns.
        m_pfnValidate = nullptr;
        m_pfnConvert = nullptr;
    }
}

int CExtEditWithBehavior::CBehaviorMasked::CharRuleArray::FindRule(char chMask) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetData()[i].m_chMask == chMask)
            return i;
    return -1;
}

void CExtEditWithBehavior::CBehaviorMasked::CharRuleArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<LONG>(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            ElementAt(i).Serialize(ar);
        return;
    }
    // The functions cannot be stored: they are bound again by character.
    CharRuleArray arrBound;
    // Must be copied before RemoveAll, which drops the functions along with the rules.
    arrBound.Copy(*this);
    CharRuleArray arrDefaults;
    AddDefaultRules(arrDefaults);
    RemoveAll();
    LONG nCount = 0;
    ar >> nCount;
    // The count comes from the archive and is checked before any rule is read. When it is out of
    // range the array has already been emptied.
    if (nCount < 0 || nCount > kMaxArchivedRules)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (LONG i = 0; i < nCount; ++i)
    {
        CharRule rule;
        rule.Serialize(ar);
        // The functions of the rule now in use win over the default ones. A character found in
        // neither keeps null functions and so accepts anything.
        int nBound = arrBound.FindRule(rule.m_chMask);
        const CharRuleArray* pFrom = &arrBound;
        if (nBound < 0)
        {
            nBound = arrDefaults.FindRule(rule.m_chMask);
            pFrom = &arrDefaults;
        }
        if (nBound >= 0)
        {
            rule.m_pfnValidate = pFrom->GetData()[nBound].m_pfnValidate;
            rule.m_pfnConvert = pFrom->GetData()[nBound].m_pfnConvert;
        }
        Add(rule);
    }
}

void CExtEditWithBehavior::CBehaviorMasked::AddDefaultRules(CharRuleArray& arrRules)
{
    arrRules.Add(CharRule('#', ValidateDigit));
    arrRules.Add(CharRule('@', ValidateLetter));
    arrRules.Add(CharRule('$', ValidateLetterOrDigit));
}

// ---------------------------------------------------------------------------
// CBehaviorMasked

CExtEditWithBehavior::CBehaviorMasked::CBehaviorMasked(LPCTSTR sMask)
    : m_sMask(sMask != nullptr ? sMask : ""), m_nMaskOptions(OPT_FILL | OPT_SKIP_TO_NEXT_FIELD), m_chPlaceholder('_'),
      m_nMaskState(0)
{
    AddDefaultRules(m_arrRules);
}

// Null means that the position is a literal or lies outside the mask; callers that care about the
// difference check the length themselves. In "##:##" positions 0, 1, 3 and 4 have a rule and
// position 2 is a literal.
const CExtEditWithBehavior::CBehaviorMasked::CharRule* CExtEditWithBehavior::CBehaviorMasked::RuleAt(int nPos) const
{
    if (nPos < 0 || nPos >= m_sMask.GetLength())
        return nullptr;
    const int nRule = m_arrRules.FindRule(m_sMask[nPos]);
    return nRule >= 0 ? &m_arrRules.GetData()[nRule] : nullptr;
}

bool CExtEditWithBehavior::CBehaviorMasked::IsInputPosition(int nPos) const
{
    return RuleAt(nPos) != nullptr;
}

bool CExtEditWithBehavior::CBehaviorMasked::IsReadOnlyOwner() const
{
    return HasWindow() && m_pEditWithBehaviorWnd->IsReadOnlyEdit();
}

void CExtEditWithBehavior::CBehaviorMasked::GetOwnerSel(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
    if (HasWindow())
        m_pEditWithBehaviorWnd->CEdit::GetSel(nStart, nEnd);
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
}

void CExtEditWithBehavior::CBehaviorMasked::SetOwnerSel(int nStart, int nEnd)
{
    if (HasWindow())
        m_pEditWithBehaviorWnd->SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd);
}

CString CExtEditWithBehavior::CBehaviorMasked::GetOwnerText() const
{
    CString s;
    if (HasWindow())
        m_pEditWithBehaviorWnd->GetText(s);
    return s;
}

// Drops each character that equals the mask at its own position: with "##:##", "12:34" becomes
// "1234". Placeholders are kept, so "1_:__" becomes "1___", and so are characters beyond the mask.
CString CExtEditWithBehavior::CBehaviorMasked::RawText(const CString& sText) const
{
    CString sRaw;
    const int nMask = m_sMask.GetLength();
    for (int i = 0; i < sText.GetLength(); ++i)
        if (i >= nMask || sText[i] != m_sMask[i])
            sRaw += sText[i];
    return sRaw;
}

// Turns a position in the shown text into one in RawText by taking off the literals before it:
// position 3 in "12:34" is 2 in "1234". The result can lie past the end of the raw text, so
// callers have to limit it.
int CExtEditWithBehavior::CBehaviorMasked::RawPosition(const CString& sText, int nPos) const
{
    int nRaw = nPos;
    const int nLimit = std::min(nPos, std::min(sText.GetLength(), m_sMask.GetLength()));
    for (int i = 0; i < nLimit; ++i)
        if (sText[i] == m_sMask[i])
            --nRaw;
    return nRaw;
}

void CExtEditWithBehavior::CBehaviorMasked::SetPlaceholderChar(char ch)
{
    const char chOld = m_chPlaceholder;
    // Set before the text is rewritten, because the filter run by SetText accepts the current
    // placeholder and would stop at a new one it does not know yet.
    m_chPlaceholder = ch;
    // The shown placeholders change with it; otherwise the text would be cut
    // at the first old one and what was typed after it lost.
    if (HasWindow() && chOld != ch)
    {
        CString sText = GetOwnerText();
        bool bChanged = false;
        for (int i = 0; i < sText.GetLength() && i < m_sMask.GetLength(); ++i)
            if (IsInputPosition(i) && sText[i] == chOld)
            {
                sText.SetAt(i, ch);
                bChanged = true;
            }
        if (bChanged)
            m_pEditWithBehaviorWnd->SetText(sText);
    }
    ReapplyText();
}

bool CExtEditWithBehavior::CBehaviorMasked::SetSkipToNextField(bool bSkip)
{
    const bool bOld = GetSkipToNextField();
    SetOption(OPT_SKIP_TO_NEXT_FIELD, bSkip);
    return bOld;
}

void CExtEditWithBehavior::CBehaviorMasked::SetMaskText(LPCTSTR sMask)
{
    const CString sNew(sMask != nullptr ? sMask : "");
    if (sNew == m_sMask)
        return;
    m_sMask = sNew;
    // In fill mode the old value is given up and the empty form is shown, "__:__" for "##:##".
    // Otherwise ReapplyText keeps the leading part of the old text that fits the new mask.
    if (HasWindow() && GetFillMode())
    {
        CString sText(m_sMask);
        for (int i = 0; i < sText.GetLength(); ++i)
            if (IsInputPosition(i))
                sText.SetAt(i, m_chPlaceholder);
        m_pEditWithBehaviorWnd->SetText(sText);
    }
    ReapplyText();
}

// Keeps the longest leading part that fits the mask and cuts at the first character that does not:
// "12-34" under "##:##" gives "12". Nothing is skipped or moved; that is left to NormalizeText. An
// empty mask lets the text through.
void CExtEditWithBehavior::CBehaviorMasked::BuildValidText(CString& sText, bool)
{
    if (HasWindow())
        m_pEditWithBehaviorWnd->GetText(sText);
    if (m_sMask.IsEmpty())
        return;
    CString sValid;
    const int nMask = m_sMask.GetLength();
    for (int p = 0; p < sText.GetLength() && p < nMask; ++p)
    {
        const char c = sText[p];
        const CharRule* pRule = RuleAt(p);
        // The cast to BYTE matters for characters above 0x7F, which a signed char would turn into
        // huge values.
        if (pRule != nullptr && pRule->Validate(static_cast<BYTE>(c)))
            sValid += static_cast<char>(pRule->Convert(static_cast<BYTE>(c)));
        else if (pRule == nullptr && c == m_sMask[p])
            sValid += c;
        else if (GetFillMode() && c == m_chPlaceholder)
            sValid += c;
        else
            break;
    }
    sText = sValid;
}

void CExtEditWithBehavior::CBehaviorMasked::OnTextNormalizing(CString&) {}

// Lays raw characters into the input positions and puts in the literals between them: "123" under
// "##:##" becomes "12:3". It stops when the raw text is used up, so "12" gets no ":" here, and raw
// characters that find no position are dropped. The owner must be set.
void CExtEditWithBehavior::CBehaviorMasked::SetRawText(const CString& sRaw)
{
    CString sText;
    int r = 0;
    for (int p = 0; p < m_sMask.GetLength() && r < sRaw.GetLength(); ++p)
        sText += IsInputPosition(p) ? sRaw[r++] : m_sMask[p];
    m_pEditWithBehaviorWnd->SetText(sText);
}

// Replaces the selection in the raw text, so that later characters move across literals without
// taking them along. The limits are clamped because RawPosition can point past the end.
void CExtEditWithBehavior::CBehaviorMasked::ReplaceSelection(const CString& s)
{
    int nStart = 0, nEnd = 0;
    GetOwnerSel(nStart, nEnd);
    const CString sText = GetOwnerText();
    CString sRaw = RawText(sText);
    int rs = std::min(RawPosition(sText, nStart), sRaw.GetLength());
    int re = std::min(RawPosition(sText, nEnd), sRaw.GetLength());
    bool bDeletedBefore = false;
    // In fill mode the number of positions is fixed, so an insertion has to use up a placeholder.
    // With "####" and "12__", typing 9 at position 1 removes the next placeholder and gives
    // "192_". A placeholder right at the caret needs none of this, as TypeChar has selected it to
    // be replaced.
    if (GetFillMode() && GetInsertMode() && (rs >= sRaw.GetLength() || sRaw[rs] != m_chPlaceholder) &&
        sRaw.Find(m_chPlaceholder) >= 0)
    {
        if (rs != re)
        {
            sRaw.Delete(rs, re - rs);
            re = rs;
        }
        else
        {
            const int nAfter = sRaw.Find(m_chPlaceholder, rs);
            if (nAfter >= 0)
                sRaw.Delete(nAfter);
            else
            {
                // With no placeholder behind the caret, the nearest one before it is used up:
                // "_234" with 9 typed at position 2 becomes "2934".
                int nBefore = -1;
                for (int i = 0; i < rs; ++i)
                    if (sRaw[i] == m_chPlaceholder)
                        nBefore = i;
                if (nBefore >= 0)
                {
                    sRaw.Delete(nBefore);
                    bDeletedBefore = true;
                }
            }
        }
    }
    if (rs == re)
    {
        // A placeholder deleted before the caret moved the text under it
        // one to the left.
        sRaw.Insert(bDeletedBefore && rs > 0 ? rs - 1 : rs, s);
    }
    else
    {
        sRaw.Delete(rs, re - rs);
        sRaw.Insert(rs, s);
    }
    SetRawText(sRaw);
}

// Adds the literals that close the mask once the last input position is filled, and leaves the
// caret in front of them: "12:34" under "##:##h" becomes "12:34h" with the caret at 5. Does
// nothing unless text and caret both end exactly there.
bool CExtEditWithBehavior::CBehaviorMasked::CompleteTrailingLiterals()
{
    const int nMask = m_sMask.GetLength();
    int n = 0;
    while (n < nMask && !IsInputPosition(nMask - 1 - n))
        ++n;
    if (n == 0 || n == nMask)
        return false;
    int nStart = 0, nEnd = 0;
    GetOwnerSel(nStart, nEnd);
    CString sText = GetOwnerText();
    if (nStart != nMask - n || sText.GetLength() != nStart)
        return false;
    sText += m_sMask.Right(n);
    m_pEditWithBehaviorWnd->SetText(sText);
    SetOwnerSel(nStart, nEnd);
    return true;
}

bool CExtEditWithBehavior::CBehaviorMasked::SkipToNextField(int nPos)
{
    if (!GetSkipToNextField())
        return false;
    const CString sText = GetOwnerText();
    const int nMask = m_sMask.GetLength();
    // Skips only from the last position of a field, where a literal follows. From position 1 in
    // "##:##" the next field is 3 to 4, so the selection becomes 3 to 5, cut to the length of the
    // text.
    if (sText.IsEmpty() || !IsInputPosition(nPos) || nPos + 1 >= nMask || IsInputPosition(nPos + 1))
        return false;
    int nFirst = nPos + 1;
    while (nFirst < nMask && !IsInputPosition(nFirst))
        ++nFirst;
    if (nFirst >= nMask)
        return false;
    int nLast = nFirst;
    while (nLast + 1 < nMask && IsInputPosition(nLast + 1))
        ++nLast;
    const int nLength = sText.GetLength();
    const int nSelStart = std::min(nFirst, nLength), nSelEnd = std::min(nLast + 1, nLength);
    // The field is selected with its value kept: typing replaces it (a key
    // over a selection), Tab or a move leaves it as it was.
    SetOwnerSel(nSelStart, nSelEnd);
    // Kept for TypeChar, which uses position and text together to tell whether the next key comes
    // straight after this skip.
    m_nSkippedTo = nSelStart;
    m_sTextAtSkip = sText;
    return true;
}

// Lays the text over the mask anew. Literals come from the mask whether the text has them or not,
// and characters a position does not take are dropped: "1234" under "##:##" becomes "12:34". With
// bAppendLiterals the literals that follow are added as well, "12" becoming "12:".
void CExtEditWithBehavior::CBehaviorMasked::NormalizeText(bool bAppendLiterals)
{
    if (!HasWindow())
        return;
    const CString sOld = GetOwnerText();
    int nStart = 0, nEnd = 0;
    GetOwnerSel(nStart, nEnd);
    const int nMask = m_sMask.GetLength();
    CString sText = sOld;
    // An insertion made the text too long, so one placeholder is given up before the end would be
    // cut off. The last character is not considered.
    if (sText.GetLength() > nMask && GetFillMode())
    {
        const int nPh = sText.Left(sText.GetLength() - 1).Find(m_chPlaceholder);
        if (nPh >= 0)
            sText.Delete(nPh);
    }
    CString sNew;
    int t = 0, p = 0;
    while (p < nMask && t < sText.GetLength())
    {
        const char c = sText[t];
        const CharRule* pRule = RuleAt(p);
        if (pRule == nullptr)
        {
            if (c == m_sMask[p])
                ++t;
            sNew += m_sMask[p++];
        }
        else if (GetFillMode() && c == m_chPlaceholder)
        {
            sNew += c;
            ++t, ++p;
        }
        else if (pRule->Validate(static_cast<BYTE>(c)))
        {
            sNew += c;
            ++t, ++p;
        }
        else
            ++t;
    }
    int nCaret = std::min(nStart, nEnd);
    if (bAppendLiterals)
    {
        // Tested before the literals are added: a caret at the end of the text moves behind them,
        // one further left stays.
        const bool bEndAtEnd = nEnd == sNew.GetLength();
        while (p < nMask && !IsInputPosition(p))
            sNew += m_sMask[p++];
        if (bEndAtEnd)
            nCaret = sNew.GetLength();
    }
    if (GetFillMode())
        for (int i = sNew.GetLength(); i < nMask; ++i)
            sNew += IsInputPosition(i) ? m_chPlaceholder : m_sMask[i];
    if (sNew != sOld)
    {
        OnTextNormalizing(sNew);
        m_pEditWithBehaviorWnd->SetText(sNew);
        SetOwnerSel(nCaret, nCaret);
    }
    else if (nCaret != std::min(nStart, nEnd))
        SetOwnerSel(nCaret, nCaret);
}

void CExtEditWithBehavior::CBehaviorMasked::OnChar(UINT nChar, UINT, UINT)
{
    if (m_sMask.IsEmpty())
    {
        DefaultAndRefresh();
        return;
    }
    // Backspace was dealt with on key-down, so its WM_CHAR is dropped.
    if (IsReadOnlyOwner() || nChar == VK_BACK || !HasWindow())
        return;
    TypeChar(nChar, false);
}

// A pasted placeholder counts as an empty position, so that a half-filled form such as "1_:__" can
// be pasted. A typed one must satisfy the rule like any other character.
bool CExtEditWithBehavior::CBehaviorMasked::TakesAt(const CharRule& rule, UINT nChar, bool bPasted) const
{
    return rule.Validate(static_cast<BYTE>(nChar)) ||
           (bPasted && GetFillMode() && static_cast<char>(nChar) == m_chPlaceholder);
}

// Looks back over the whole run of literals directly before the field, not just the nearest one.
bool CExtEditWithBehavior::CBehaviorMasked::IsPassedLiteral(int nPos, char ch) const
{
    if (!IsInputPosition(nPos))
        return false;
    for (int p = nPos - 1; p >= 0 && !IsInputPosition(p); --p)
        if (m_sMask[p] == ch)
            return true;
    return false;
}

// Asks what TypeChar would ask, but changes nothing. The character may fit the position itself, be
// the literal standing there, or fit the first input position behind the literals.
bool CExtEditWithBehavior::CBehaviorMasked::WouldTake(int nPos, UINT nChar, bool bPasted)
{
    const int nMask = m_sMask.GetLength();
    const char ch = static_cast<char>(nChar);
    if (nPos >= nMask)
        return false;
    if (const CharRule* pRule = RuleAt(nPos))
        return TakesAt(*pRule, nChar, bPasted) && QueryCharAllowed(nChar);
    if (ch == m_sMask[nPos])
        return QueryCharAllowed(nChar);
    int q = nPos;
    while (q < nMask && !IsInputPosition(q))
        ++q;
    return q < nMask && TakesAt(*RuleAt(q), nChar, bPasted) && QueryCharAllowed(nChar);
}

// Puts one character in at the start of the selection. True means it was taken or passed as a
// literal, false that it was refused; PasteAsTyped rolls back on false. The three cases after the
// checks are an input position, the literal itself, and a character meant for the field behind the
// literals.
bool CExtEditWithBehavior::CBehaviorMasked::TypeChar(UINT nChar, bool bPasted)
{
    int nStart = 0, nEnd = 0;
    GetOwnerSel(nStart, nEnd);
    const int nMask = m_sMask.GetLength();
    const bool bFill = GetFillMode(), bInsert = GetInsertMode();
    const char ch = static_cast<char>(nChar);
    const BYTE byChar = static_cast<BYTE>(nChar);
    {
        const CString sText = GetOwnerText();
        // Nothing can be inserted into a full text with no selection and no placeholder left, so
        // the key is refused. In overwrite mode it goes on and replaces a character.
        if (sText.GetLength() >= nMask && bInsert && nStart == nEnd && (!bFill || sText.Find(m_chPlaceholder) < 0))
        {
            NormalizeText(true);
            return false;
        }
    }
    if (!_ismbcprint(byChar) && !::IsCharAlphaNumericA(ch))
    {
        // A control character: the platform's (Ctrl+C and the like); never
        // part of a paste.
        if (!bPasted && QueryCharAllowed(nChar))
            DefaultAndRefresh();
        return false;
    }
    if (nStart >= nMask)
        return false;
    // The separator in front of this field, typed again after the skip (or
    // the caret) passed it: the field's own shown form is typed through.
    // Right after the skip the key is that separator even where the field
    // would take it as data (a literal "x" before a field of any
    // characters): "12x34" typed or pasted into `$$x$$` is 12x34.
    const bool bJustSkipped = m_nSkippedTo >= 0 && nStart == m_nSkippedTo && GetOwnerText() == m_sTextAtSkip;
    // Cleared at once, so that just the first key after a skip can be read as the separator.
    m_nSkippedTo = -1;
    const CharRule* pRuleAtStart = RuleAt(nStart);
    if (IsPassedLiteral(nStart, ch) && (bJustSkipped || !TakesAt(*pRuleAtStart, nChar, bPasted)))
        return true;
    if (bFill && nStart != nEnd)
    {
        // A key over a selection keeps every position: the selection is
        // cleared as Delete clears it, then the key is typed at its start.
        // A key refused there changes nothing, the selection included.
        if (!WouldTake(nStart, nChar, bPasted))
            return false;
        m_pEditWithBehaviorWnd->SendInternalKeyDown(VK_DELETE);
        SetOwnerSel(nStart, nStart);
        nEnd = nStart;
    }
    const CString sText = GetOwnerText();
    const int nLength = sText.GetLength();
    // Taken after the selection was cleared and before the character goes in: the caret rule
    // further down needs the text as it was.
    const bool bPlaceholderAfter = bFill && sText.Find(m_chPlaceholder, std::min(nStart, nLength)) >= 0;
    const int nFirstPlaceholder = sText.Find(m_chPlaceholder);
    const bool bSelection = nStart != nEnd;
    if (pRuleAtStart != nullptr)
    {
        if (!TakesAt(*pRuleAtStart, nChar, bPasted) || !QueryCharAllowed(nChar))
            return false;
        if (bFill && ch == m_chPlaceholder && !pRuleAtStart->Validate(byChar))
        {
            // A placeholder of a pasted shown form: the position is empty.
            CString sNew = sText;
            if (nStart < nLength)
                sNew.SetAt(nStart, m_chPlaceholder);
            else
                sNew += m_chPlaceholder;
            m_pEditWithBehaviorWnd->SetText(sNew);
            SetOwnerSel(nStart + 1, nStart + 1);
            NormalizeText(true);
            SkipToNextField(nStart);
            return true;
        }
        const bool bPlaceholderAtStart = bFill && nStart < nLength && sText[nStart] == m_chPlaceholder;
        // Selecting the character at the caret makes ReplaceSelection overwrite it. This is done
        // in overwrite mode, and in insert mode over a placeholder, so that an empty position is
        // filled and not pushed along.
        if ((!bInsert || bPlaceholderAtStart) && !bSelection && nStart < nLength)
            SetOwnerSel(nStart, nStart + 1);
        ReplaceSelection(CString(static_cast<char>(pRuleAtStart->Convert(byChar)), 1));
        SetOwnerSel(nStart + 1, nStart + 1);
        // Has to come before NormalizeText, which would add the closing literals too but move the
        // caret behind them.
        const bool bTrailing = CompleteTrailingLiterals();
        // ReplaceSelection used up a placeholder before the caret here, so the text moved one to
        // the left and the old position is already behind the new character. In "_234" with 9
        // typed at 2 the caret stays at 2: "29|34".
        if (bInsert && nFirstPlaceholder >= 0 && nFirstPlaceholder < nStart && nStart < nLength &&
            sText[nStart] != m_chPlaceholder && !bPlaceholderAfter)
            SetOwnerSel(nStart, nStart);
        if (bInsert || bFill)
            NormalizeText(true);
        if (!bTrailing)
            SkipToNextField(nStart);
        return true;
    }
    if (ch == m_sMask[nStart])
    {
        if (!QueryCharAllowed(nChar))
            return false;
        if (!bSelection && nStart < nLength && sText[nStart] == ch)
        {
            // The literal stands there already: the caret passes it. (Put
            // in again, it went into the raw text and pushed every later
            // character one place on, and the last ones out.)
            SetOwnerSel(nStart + 1, nStart + 1);
            return true;
        }
        if (!bSelection && nStart < nLength)
            SetOwnerSel(nStart, nStart + 1);
        ReplaceSelection(CString(ch, 1));
        SetOwnerSel(nStart + 1, nStart + 1);
        if (bInsert || bFill)
            NormalizeText(true);
        SkipToNextField(nStart);
        return true;
    }
    for (int r = 0; r < m_arrRules.GetSize(); ++r)
    {
        const CharRule& rule = m_arrRules.GetData()[r];
        if (!TakesAt(rule, nChar, bPasted))
            continue;
        // Finds the input position behind the literals at the caret; the rule must be the one the
        // mask has there.
        int q = nStart;
        while (q < nMask && !IsInputPosition(q))
            ++q;
        if (q >= nMask || m_sMask[q] != rule.m_chMask || !QueryCharAllowed(nChar))
            continue;
        if (!bSelection)
        {
            // Writes the missing literals and types the character again behind them. With "12" and
            // the caret at 2, typing 3 first gives "12:" and then "12:3". The second call starts
            // at an input position, so it cannot come back here.
            SetOwnerSel(nStart, q);
            const CString sLiterals = m_sMask.Mid(nStart, q - nStart);
            m_pEditWithBehaviorWnd->SendMessage(EM_REPLACESEL, TRUE,
                                                reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(sLiterals)));
            SetOwnerSel(q, q);
            return TypeChar(nChar, bPasted);
        }
        // A selection can get this far only without fill mode, which has cleared it above.
        ReplaceSelection(CString(static_cast<char>(rule.Convert(byChar)), 1));
        SetOwnerSel(q + 1, q + 1);
        if (bFill)
            NormalizeText(true);
        return true;
    }
    return false;
}

// Handles Backspace and Delete and leaves other keys to the platform. Backspace is done as a move
// to the left followed by an internal Delete, which enters this method again.
void CExtEditWithBehavior::CBehaviorMasked::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_sMask.IsEmpty() || !HasWindow() || (nChar != VK_BACK && nChar != VK_DELETE))
    {
        CBehaviorBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (IsReadOnlyOwner())
        return;
    CExtEditWithBehavior* pEdit = m_pEditWithBehaviorWnd;
    const int nMask = m_sMask.GetLength();
    int nStart = 0, nEnd = 0;
    GetOwnerSel(nStart, nEnd);
    CString sText = GetOwnerText();
    const auto holdsLiteral = [&](int p) {
        return p >= 0 && p < nMask && p < sText.GetLength() && !IsInputPosition(p) && sText[p] == m_sMask[p];
    };
    if (nChar == VK_BACK)
    {
        // Tells the inner Delete that it serves a Backspace, so that in fill mode the caret stays
        // on the emptied position and does not step past it.
        m_nMaskState |= 0x01;
        if (nStart != nEnd)
            pEdit->SendInternalKeyDown(VK_DELETE);
        else
        {
            // The literals that end the mask come back by themselves: the
            // key passes them and takes the character before them (End then
            // Backspace in "##:##h" takes the last digit).
            const auto endsTheMask = [&](int p) {
                for (int q = p; q < nMask; ++q)
                    if (IsInputPosition(q))
                        return false;
                return holdsLiteral(p);
            };
            bool bSkipped = false;
            for (int p = nStart - 1; p >= 0; --p)
            {
                if (p < nMask && endsTheMask(p))
                    continue;
                if (IsInputPosition(p))
                {
                    // A separator inside the text takes a key of its own. In "12:34" with the
                    // caret at 3, the first Backspace only moves to 2 and the next one takes the
                    // 2.
                    if (bSkipped)
                        SetOwnerSel(p + 1, p + 1);
                    else
                    {
                        SetOwnerSel(p, p);
                        pEdit->SendInternalKeyDown(VK_DELETE);
                    }
                    break;
                }
                // A literal that ends the text is not stepped over: it is selected and replaced,
                // and the key stops there.
                if (p == sText.GetLength() - 1)
                {
                    SetOwnerSel(p, p + 1);
                    pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
                    break;
                }
                bSkipped = true;
            }
            pEdit->SendMessage(EM_SCROLLCARET);
        }
        m_nMaskState &= static_cast<BYTE>(~0x01);
        return;
    }
    const bool bBackspace = (m_nMaskState & 0x01) != 0;
    if (nStart == nEnd)
    {
        if (nStart == nMask - 1 && holdsLiteral(nStart))
            return;
        // Delete in front of literals moves the caret past them and removes nothing: in "12:34"
        // from 2 to 3.
        int p = nStart;
        while (holdsLiteral(p))
            ++p;
        if (p != nStart)
        {
            SetOwnerSel(p, p);
            return;
        }
        if (p >= sText.GetLength())
            return;
        // Fill mode empties the position and moves nothing: Delete at 0 turns "12:34" into
        // "_2:34". Without it the rest closes up across the literal, giving "23:4".
        if (GetFillMode())
        {
            sText.SetAt(p, m_chPlaceholder);
            pEdit->SetText(sText);
            const int nCaret = bBackspace ? p : std::min(p + 1, nMask);
            SetOwnerSel(nCaret, nCaret);
        }
        else
        {
            CString sRaw = RawText(sText);
            const int r = RawPosition(sText, p);
            if (r < sRaw.GetLength())
                sRaw.Delete(r);
            SetRawText(sRaw);
            SetOwnerSel(p, p);
        }
        return;
    }
    CString sRaw = RawText(sText);
    const int rs = std::min(RawPosition(sText, nStart), sRaw.GetLength());
    const int re = std::min(RawPosition(sText, nEnd), sRaw.GetLength());
    // Equal limits mean that just literals were selected. They stay, and the selection collapses
    // to its start.
    if (rs != re)
    {
        sRaw.Delete(rs, re - rs);
        // As many placeholders go in as characters came out, so what follows keeps its place:
        // "12:34" with 1 to 4 selected becomes "1_:_4".
        if (GetFillMode())
            sRaw.Insert(rs, CString(m_chPlaceholder, re - rs));
        SetRawText(sRaw);
        // SetRawText stops after the last raw character, so the literals that close the mask have
        // to be added again.
        if (GetFillMode())
            NormalizeText(false);
    }
    SetOwnerSel(nStart, nStart);
}

// ---------------------------------------------------------------------------
// CExtEditMasked

IMPLEMENT_DYNCREATE(CExtEditMasked, CExtEditWithBehavior)

BEGIN_MESSAGE_MAP(CExtEditMasked, CExtEditWithBehavior)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CExtEditMasked::CExtEditMasked(LPCTSTR sMask) : CExtEditWithBehavior::CBehaviorMasked(sMask)
{
    // The object is edit and behaviour in one, so calls the mask makes on its owner come back to
    // this same object.
    m_pEditWithBehaviorWnd = this;
}

void CExtEditMasked::GetValidText(CString& sText)
{
    BuildValidText(sText, false);
}

bool CExtEditMasked::PasteAsTyped(const CString& sPasted)
{
    // Without a mask the edit pastes as the platform's does.
    if (m_sMask.IsEmpty())
        return false;
    // Nothing to paste (an empty text, or none on the clipboard) changes
    // nothing: the platform's paste would empty the selection and cut the
    // text behind it at the first position it left out of place.
    if (sPasted.IsEmpty())
        return true;
    // A text the mask cannot take whole (a date in another order, a letter
    // among the digits, more characters than the mask holds) is refused:
    // a cut part of it would stand in the field as if it were the value.
    const auto refuse = [this]() {
        ::MessageBeep(0);
        return true;
    };
    // Checked before anything is typed, so there is nothing to restore.
    if (sPasted.GetLength() > m_sMask.GetLength())
        return refuse();
    CString sBefore;
    GetText(sBefore);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Both "1234" and "12:34" fill "##:##": after the 2 the caret skips to the next field, and the
    // ":" is then passed as a literal already behind it.
    for (int i = 0; i < sPasted.GetLength(); ++i)
    {
        if (!TypeChar(static_cast<BYTE>(sPasted[i]), true))
        {
            // Refused: the field, its selection and its undo as they were.
            SetTextNow(sBefore);
            // Writing the text moves the caret, so the selection comes after it. The enclosing
            // UndoPoint then finds the text unchanged and records nothing.
            SetSel(nStart, nEnd);
            return refuse();
        }
    }
    // The caret stands where typing the same text would have left it, so
    // that the keys typed next follow the pasted text as they would follow
    // it typed.
    SendMessage(EM_SCROLLCARET);
    return true;
}

void CExtEditMasked::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The qualified name picks the mask's handler over the one inherited from the window class;
    // the two handlers below do the same.
    CExtEditWithBehavior::CBehaviorMasked::OnChar(nChar, nRepCnt, nFlags);
}

void CExtEditMasked::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CExtEditWithBehavior::CBehaviorMasked::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CExtEditMasked::OnKillFocus(CWnd* pNewWnd)
{
    CExtEditWithBehavior::CBehaviorMasked::OnKillFocus(pNewWnd);
}

// Colours each character by the rule at its position. The formatting bit keeps notifications
// raised by these messages from starting it again, and must be cleared on the way out or the
// colours would stop updating.
void CExtEditMasked::OnRichTextUpdated()
{
    if (!IsRichMode() || (m_nBehaviorState & STATE_FORMATTING) != 0 || m_hWnd == nullptr)
        return;
    m_nBehaviorState |= STATE_FORMATTING;
    CString sText;
    GetText(sText);
    const int nCount = std::min(sText.GetLength(), m_sMask.GetLength());
    CHARRANGE crOld = {};
    SendMessage(EM_HIDESELECTION, TRUE, 0);
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    // Resets the whole text to the base colour, so it has to run before the rules put theirs on
    // top.
    ApplyRichFormat(false);
    for (int i = 0; i < nCount; ++i)
    {
        const CharRule* pRule = RuleAt(i);
        if (pRule == nullptr || pRule->m_clrRule == COLORREF(-1))
            continue;
        SendMessage(EM_SETSEL, static_cast<WPARAM>(i), i + 1);
        SetSelectionTextColor(pRule->m_clrRule);
    }
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&crOld));
    SendMessage(EM_HIDESELECTION, FALSE, 0);
    m_nBehaviorState &= static_cast<BYTE>(~STATE_FORMATTING);
}
