// CExtRichContentEvents: what a rich-content document reports about its
// items (state changes, selection, enabling, focus, the mouse wheel and
// pointer input, one query) to a listener. CExtRichContentEventsBroadcast
// hands every notification to a list of listeners in order until one of them
// handles it; every document (CExtRichContentLayout) is such a broadcaster,
// to which a window that shows rich content attaches its listeners.
//
// Each notification receives the item first and returns true when handled.
// The meaning of the plain values of OnItemNotifyA to OnItemNotifyG and of
// the wheel's value is the host window's affair: the document passes them on
// unchanged.
#pragma once

#include "framework/framework.h"

class CExtRichContentItem;
class CExtRichItemStates;

class CExtRichContentEvents
{
public:
    virtual ~CExtRichContentEvents();

    // A request to set the flagged states of the item (and, with bRecursive,
    // of its element children) to nValue.
    virtual bool OnItemStatesChanging(CExtRichContentItem* pItem, HWND hWndHost, const CExtRichItemStates& mask,
                                      int nValue, bool bRecursive);
    virtual bool OnItemNotifyA(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3,
                               LPARAM lParam4, LPARAM lParam5, LPARAM lParam6);
    virtual bool OnItemSelectionChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bSelected);
    virtual bool OnItemEnabledChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bDisabled);
    virtual bool OnItemFocusGained(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam);
    virtual bool OnItemFocusLost(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam);
    // nAmount: the low 16 bits are the signed wheel amount.
    virtual bool OnItemMouseWheel(CExtRichContentItem* pItem, UINT nFlags, int nAmount, int x, int y, LPARAM lParam,
                                  HWND hWndHost);
    virtual bool OnItemNotifyB(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3);
    virtual bool OnItemNotifyC(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3);
    virtual bool OnItemNotifyD(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3,
                               LPARAM lParam4, LPARAM lParam5, LPARAM lParam6);
    virtual bool OnItemNotifyE(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3,
                               LPARAM lParam4, LPARAM lParam5, LPARAM lParam6);
    virtual bool OnItemNotifyF(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3,
                               LPARAM lParam4, LPARAM lParam5);
    virtual bool OnItemNotifyG(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3,
                               LPARAM lParam4, LPARAM lParam5);
    // The scroll-bar type a host wants for an item whose style leaves it to
    // the host (the codes of CExtRichStyleDescription::m_nScrollBarType);
    // 2 (classic) here.
    virtual int QueryItemScrollBarType(CExtRichContentItem* pItem);
};

// Forwards every notification to its listeners in list order and answers
// true as soon as one of them handles it; the query answers the first reply
// that is neither 0 nor 1 (2 when there is none). The listeners are not
// owned: a listener must be removed before it is destroyed, and no listener
// may be added or removed while a notification is being forwarded.
class CExtRichContentEventsBroadcast : public CExtRichContentEvents
{
public:
    CExtRichContentEventsBroadcast();
    // Removes the listeners without deleting them.
    ~CExtRichContentEventsBroadcast() override;
    CExtRichContentEventsBroadcast(const CExtRichContentEventsBroadcast&) = delete;
    CExtRichContentEventsBroadcast& operator=(const CExtRichContentEventsBroadcast&) = delete;

    bool OnItemStatesChanging(CExtRichContentItem* pItem, HWND hWndHost, const CExtRichItemStates& mask, int nValue,
                              bool bRecursive) override;
    bool OnItemNotifyA(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                       LPARAM lParam5, LPARAM lParam6) override;
    bool OnItemSelectionChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bSelected) override;
    bool OnItemEnabledChanged(CExtRichContentItem* pItem, HWND hWndHost, bool bDisabled) override;
    bool OnItemFocusGained(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam) override;
    bool OnItemFocusLost(CExtRichContentItem* pItem, HWND hWndHost, LPARAM lParam) override;
    bool OnItemMouseWheel(CExtRichContentItem* pItem, UINT nFlags, int nAmount, int x, int y, LPARAM lParam,
                          HWND hWndHost) override;
    bool OnItemNotifyB(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3) override;
    bool OnItemNotifyC(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3) override;
    bool OnItemNotifyD(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                       LPARAM lParam5, LPARAM lParam6) override;
    bool OnItemNotifyE(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                       LPARAM lParam5, LPARAM lParam6) override;
    bool OnItemNotifyF(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                       LPARAM lParam5) override;
    bool OnItemNotifyG(CExtRichContentItem* pItem, LPARAM lParam1, LPARAM lParam2, LPARAM lParam3, LPARAM lParam4,
                       LPARAM lParam5) override;
    int QueryItemScrollBarType(CExtRichContentItem* pItem) override;

    // Appends the listener (bAtEnd) or puts it first; the same listener may
    // be listed twice. Returns its position in the list.
    virtual POSITION AddListener(CExtRichContentEvents* pListener, bool bAtEnd = true);
    virtual bool IsListener(CExtRichContentEvents* pListener) const;
    // Removes the first entry of the listener; false when it is not listed.
    virtual bool RemoveListener(CExtRichContentEvents* pListener);
    virtual void RemoveAllListeners();
    virtual POSITION GetFirstListenerPosition() const;
    virtual POSITION GetLastListenerPosition() const;
    virtual CExtRichContentEvents* GetNextListener(POSITION& pos) const;
    virtual CExtRichContentEvents* GetPrevListener(POSITION& pos) const;

private:
    // Calls fn(listener) in list order until one answers true.
    template <class Fn>
    bool Forward(Fn fn) const
    {
        for (POSITION pos = m_listListeners.GetHeadPosition(); pos != nullptr;)
            if (fn(m_listListeners.GetNext(pos)))
                return true;
        return false;
    }

    CTypedPtrList<CPtrList, CExtRichContentEvents*> m_listListeners;
};
