/*
 * Supplies default answers to the events of rich-content items and a broadcaster that passes the
 * same events on to a list of listeners. Each bool event of the broadcaster wraps its arguments in
 * a small function and gives that to Forward, whose result it returns; the scroll bar query walks
 * the list itself. Adding and removing listeners changes the one list that these calls use. The
 * list holds plain pointers, and nothing here deletes a listener.
 */
#include "toolkit/text/rich_content_events.h"

CExtRichContentEvents::~CExtRichContentEvents() = default;

// Like the other bool events of this class, a default that ignores its arguments and answers
// false, so a listener class need only override the events it cares about.
bool CExtRichContentEvents::OnItemStatesChanging(CExtRichContentItem*, HWND, const CExtRichItemStates&, int, bool)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyA(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemSelectionChanged(CExtRichContentItem*, HWND, bool)
{
    return false;
}

bool CExtRichContentEvents::OnItemEnabledChanged(CExtRichContentItem*, HWND, bool)
{
    return false;
}

bool CExtRichContentEvents::OnItemFocusGained(CExtRichContentItem*, HWND, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemFocusLost(CExtRichContentItem*, HWND, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemMouseWheel(CExtRichContentItem*, UINT, int, int, int, LPARAM, HWND)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyB(CExtRichContentItem*, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyC(CExtRichContentItem*, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyD(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyE(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyF(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

bool CExtRichContentEvents::OnItemNotifyG(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM)
{
    return false;
}

// The same value that the broadcaster gives when no listener settles the question.
int CExtRichContentEvents::QueryItemScrollBarType(CExtRichContentItem*)
{
    return 2;
}

// ---------------------------------------------------------------------------

CExtRichContentEventsBroadcast::CExtRichContentEventsBroadcast() : m_listListeners(10) {}

// Only empties the list; the listeners live on with their owners. Within a destructor the call
// reaches this class's own version, not one of a derived class.
CExtRichContentEventsBroadcast::~CExtRichContentEventsBroadcast()
{
    RemoveAllListeners();
}

bool CExtRichContentEventsBroadcast::OnItemStatesChanging(CExtRichContentItem* pItem, HWND hWndHost,
                                                          const CExtRichItemStates& mask, int nValue, bool bRecursive)
{
    // The arguments are captured by reference, here and in the events below, so the function is
    // good only until this call returns and must not be kept for later.
    return Forward(
        [&](CExtRichContentEvents* p) { return p->OnItemStatesChanging(pItem, hWndHost, mask, nValue, bRecursive); });
}

// OnItemNotifyA, OnItemNotifyD and OnItemNotifyE take the same parameters, so a call forwarded to
// the wrong one would still compile.
bool CExtRichContentEventsBroadcast::OnItemNotifyA(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6)
{
    return Forward([&](CExtRichContentEvents* p) {
        return p->OnItemNotifyA(pItem, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
    });
}

bool CExtRichContentEventsBroadcast::OnItemSelectionChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bSelected)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemSelectionChanged(pItem, hWndHost, bSelected); });
}

// The flag is called bDisabled, against the sense of the method's name; it is passed on unchanged.
bool CExtRichContentEventsBroadcast::OnItemEnabledChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bDisabled)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemEnabledChanged(pItem, hWndHost, bDisabled); });
}

bool CExtRichContentEventsBroadcast::OnItemFocusGained(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemFocusGained(pItem, hWndHost, lParam); });
}

bool CExtRichContentEventsBroadcast::OnItemFocusLost(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemFocusLost(pItem, hWndHost, lParam); });
}

// The host window comes last here, not second as in the selection, enabled and focus events.
bool CExtRichContentEventsBroadcast::OnItemMouseWheel(CExtRichContentItem* pItem, UINT nFlags, int nAmount, int x,
                                                      int y, LPARAM lParam, HWND hWndHost)
{
    return Forward(
        [&](CExtRichContentEvents* p) { return p->OnItemMouseWheel(pItem, nFlags, nAmount, x, y, lParam, hWndHost); });
}

// Shares its parameter list with OnItemNotifyC: the letter alone tells the two apart.
bool CExtRichContentEventsBroadcast::OnItemNotifyB(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemNotifyB(pItem, lParam1, lParam2, lParam3); });
}

bool CExtRichContentEventsBroadcast::OnItemNotifyC(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3)
{
    return Forward([&](CExtRichContentEvents* p) { return p->OnItemNotifyC(pItem, lParam1, lParam2, lParam3); });
}

bool CExtRichContentEventsBroadcast::OnItemNotifyD(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6)
{
    return Forward([&](CExtRichContentEvents* p) {
        return p->OnItemNotifyD(pItem, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
    });
}

bool CExtRichContentEventsBroadcast::OnItemNotifyE(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3, LPARAM lParam4, LPARAM lParam5, LPARAM lParam6)
{
    return Forward([&](CExtRichContentEvents* p) {
        return p->OnItemNotifyE(pItem, lParam1, lParam2, lParam3, lParam4, lParam5, lParam6);
    });
}

// Shares its parameter list with OnItemNotifyG, one value fewer than OnItemNotifyD and
// OnItemNotifyE.
bool CExtRichContentEventsBroadcast::OnItemNotifyF(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
    return Forward(
        [&](CExtRichContentEvents* p) { return p->OnItemNotifyF(pItem, lParam1, lParam2, lParam3, lParam4, lParam5); });
}

bool CExtRichContentEventsBroadcast::OnItemNotifyG(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2,
                                                   LPARAM lParam3, LPARAM lParam4, LPARAM lParam5)
{
    return Forward(
        [&](CExtRichContentEvents* p) { return p->OnItemNotifyG(pItem, lParam1, lParam2, lParam3, lParam4, lParam5); });
}

// Does not use Forward, since the answer is a number. Listeners are asked from the head of the
// list: answers of 1, 0 and 5 give 5, and a listener behind the third is not asked.
int CExtRichContentEventsBroadcast::QueryItemScrollBarType(CExtRichContentItem* pItem)
{
    for (POSITION pos = m_listListeners.GetHeadPosition(); pos != nullptr;)
    {
        // GetNext moves pos on before the listener is asked, so during the call pos already stands
        // at the following entry, which must still be in the list afterwards.
        const int nType = m_listListeners.GetNext(pos)->QueryItemScrollBarType(pItem);
        // 0 and 1 pass the question on; anything else ends the walk, including the 2 of a listener
        // that keeps the default.
        if (nType != 0 && nType != 1)
            return nType;
    }
    // Reached with an empty list, or when each listener answered 0 or 1.
    return 2;
}

// The place decides who is asked first about scroll bars: with A in the list, adding B at the head
// gives B, A. There is no check for a listener already present, so adding it twice makes two
// entries. The pointer must not be null, as it is called through later, and the listener must stay
// alive until it is removed.
POSITION CExtRichContentEventsBroadcast::AddListener(CExtRichContentEvents* pListener, bool bAtEnd)
{
    return bAtEnd ? m_listListeners.AddTail(pListener) : m_listListeners.AddHead(pListener);
}

// Compares pointers, not contents.
bool CExtRichContentEventsBroadcast::IsListener(CExtRichContentEvents* pListener) const
{
    return m_listListeners.Find(pListener) != nullptr;
}

// Takes out one entry only: a listener added twice is still listed after the first call, and needs
// a second. False means that it was not in the list. Call it before the listener is destroyed.
bool CExtRichContentEventsBroadcast::RemoveListener(CExtRichContentEvents* pListener)
{
    const POSITION pos = m_listListeners.Find(pListener);
    if (pos == nullptr)
        return false;
    m_listListeners.RemoveAt(pos);
    return true;
}

// Positions obtained earlier must not be used after this.
void CExtRichContentEventsBroadcast::RemoveAllListeners()
{
    m_listListeners.RemoveAll();
}

// Starts a walk with GetNextListener; null for an empty list, so test it before the first step.
POSITION CExtRichContentEventsBroadcast::GetFirstListenerPosition() const
{
    return m_listListeners.GetHeadPosition();
}

// Starts a walk backwards with GetPrevListener; null for an empty list.
POSITION CExtRichContentEventsBroadcast::GetLastListenerPosition() const
{
    return m_listListeners.GetTailPosition();
}

// Returns the listener at pos and then moves pos on, to null after the last. With A and B listed,
// the first call gives A, the second gives B and leaves null, which ends the loop. pos must not be
// null on entry.
CExtRichContentEvents* CExtRichContentEventsBroadcast::GetNextListener(POSITION& pos) const
{
    return m_listListeners.GetNext(pos);
}

// The mirror of GetNextListener: pos moves towards the head and becomes null once the first
// listener has been returned.
CExtRichContentEvents* CExtRichContentEventsBroadcast::GetPrevListener(POSITION& pos) const
{
    return m_listListeners.GetPrev(pos);
}
