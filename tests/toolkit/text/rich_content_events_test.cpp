// The broadcast of rich-content notifications: forwarding in list order
// until one listener handles a notification, the scroll-bar query, and the
// listener list.
#include <gtest/gtest.h>

#include "toolkit/text/rich_content_events.h"
#include "toolkit/text/rich_style_description.h"

#include <string>
#include <vector>

namespace {

// Answers every notification with a fixed verdict and the query with a
// fixed type, and writes its name into a shared journal when called.
class JournalListener : public CExtRichContentEvents
{
public:
    // The journal is held by reference and must outlive the listener; since several listeners
    // share one, its entries show the order of calls across them.
    JournalListener(std::vector<std::string>& journal, const char* pszName, bool bHandles, int nScrollBarType = 0)
        : m_journal(journal), m_strName(pszName), m_bHandles(bHandles), m_nScrollBarType(nScrollBarType)
    {}
    bool OnItemSelectionChanged(CExtRichContentItem*, HWND, bool) override { return Note(); }
    bool OnItemMouseWheel(CExtRichContentItem*, UINT, int nAmount, int, int, LPARAM, HWND) override
    {
        m_nLastAmount = nAmount;
        return Note();
    }
    bool OnItemNotifyG(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM lParam5) override
    {
        m_lLastParam = lParam5;
        return Note();
    }
    int QueryItemScrollBarType(CExtRichContentItem*) override
    {
        // The query answers with a type and not a verdict, so it writes to the journal itself
        // instead of going through Note().
        m_journal.push_back(m_strName);
        return m_nScrollBarType;
    }

    int m_nLastAmount = 0;
    LPARAM m_lLastParam = 0;

private:
    bool Note()
    {
        // The name is written before the verdict is returned, so a listener that declines shows up
        // in the journal too.
        m_journal.push_back(m_strName);
        return m_bHandles;
    }
    std::vector<std::string>& m_journal;
    std::string m_strName;
    bool m_bHandles;
    int m_nScrollBarType;
};

TEST(RichContentEventsBroadcast, ForwardsInOrderUntilOneHandles)
{
    const struct
    {
        // Listeners are named by their index, so called is the expected run of calls: {true,
        // false} gives just "0", because listener 1 must not be reached once 0 has handled the
        // notification.
        std::vector<bool> handles; // one listener per entry, in list order
        bool bResult;
        std::vector<std::string> called;
    } rows[] = {
        {{}, false, {}},
        {{false, true}, true, {"0", "1"}},
        {{true, false}, true, {"0"}},
        {{false, false, true}, true, {"0", "1", "2"}},
        {{false, false}, false, {"0", "1"}},
    };
    for (const auto& row : rows)
    {
        std::vector<std::string> journal;
        std::vector<JournalListener*> listeners;
        CExtRichContentEventsBroadcast broadcast;
        for (size_t i = 0; i < row.handles.size(); ++i)
        {
            // The constructor copies the name into m_strName; the text from std::to_string is gone
            // at the end of this statement.
            listeners.push_back(new JournalListener(journal, std::to_string(i).c_str(), row.handles[i]));
            broadcast.AddListener(listeners.back());
        }
        EXPECT_EQ(row.bResult, broadcast.OnItemSelectionChanged(nullptr, nullptr, true));
        EXPECT_EQ(row.called, journal);
        // Emptied first, so that the broadcast holds no pointers to the listeners deleted below.
        broadcast.RemoveAllListeners();
        for (JournalListener* p : listeners)
            delete p;
    }
}

TEST(RichContentEventsBroadcast, PassesArgumentsUnchanged)
{
    std::vector<std::string> journal;
    JournalListener listener(journal, "a", false);
    CExtRichContentEventsBroadcast broadcast;
    broadcast.AddListener(&listener);
    // The negative amount shows that the sign survives the forwarding as well.
    broadcast.OnItemMouseWheel(nullptr, 0, -240, 1, 2, 0, nullptr);
    broadcast.OnItemNotifyG(nullptr, 1, 2, 3, 4, static_cast<LPARAM>(-77));
    EXPECT_EQ(-240, listener.m_nLastAmount);
    EXPECT_EQ(static_cast<LPARAM>(-77), listener.m_lLastParam);
    broadcast.RemoveListener(&listener);
}

TEST(RichContentEventsBroadcast, QueryAnswersTheFirstTypeOtherThanZeroOrOne)
{
    const struct
    {
        // In {1, 3} the 1 is passed over and 3 wins; in {4, 3} the first fitting answer wins; {0,
        // 1} and the empty list have none, so the default 2 comes back.
        std::vector<int> answers;
        int nResult;
    } rows[] = {
        {{}, 2}, {{1, 3}, 3}, {{0, 1}, 2}, {{4, 3}, 4}, {{0, 5}, 5},
    };
    for (const auto& row : rows)
    {
        std::vector<std::string> journal;
        std::vector<JournalListener*> listeners;
        CExtRichContentEventsBroadcast broadcast;
        for (int nAnswer : row.answers)
        {
            listeners.push_back(new JournalListener(journal, "q", false, nAnswer));
            broadcast.AddListener(listeners.back());
        }
        EXPECT_EQ(row.nResult, broadcast.QueryItemScrollBarType(nullptr));
        broadcast.RemoveAllListeners();
        for (JournalListener* p : listeners)
            delete p;
    }
    // The base class gives the same 2 that the broadcast falls back to, and declines a
    // notification by returning false.
    CExtRichContentEvents plain;
    EXPECT_EQ(2, plain.QueryItemScrollBarType(nullptr));
    EXPECT_FALSE(plain.OnItemStatesChanging(nullptr, nullptr, CExtRichItemStates(), 2, true));
}

TEST(RichContentEventsBroadcast, ListenerList)
{
    std::vector<std::string> journal;
    // Declared before the broadcast, the listeners are destroyed after it, so b, still listed at
    // the end, outlives the list.
    JournalListener a(journal, "a", false), b(journal, "b", false);
    CExtRichContentEventsBroadcast broadcast;
    EXPECT_EQ(nullptr, broadcast.GetFirstListenerPosition());
    broadcast.AddListener(&a);
    broadcast.AddListener(&b, false); // first
    broadcast.AddListener(&a);        // twice
    POSITION pos = broadcast.GetFirstListenerPosition();
    std::vector<CExtRichContentEvents*> order;
    // GetNextListener returns the entry at pos and moves pos on; after the last entry pos is null,
    // which ends the loop.
    while (pos != nullptr)
        order.push_back(broadcast.GetNextListener(pos));
    EXPECT_EQ((std::vector<CExtRichContentEvents*>{&b, &a, &a}), order);
    pos = broadcast.GetLastListenerPosition();
    EXPECT_EQ(&a, broadcast.GetPrevListener(pos));

    EXPECT_TRUE(broadcast.RemoveListener(&a)); // the first entry only
    EXPECT_TRUE(broadcast.IsListener(&a));
    pos = broadcast.GetFirstListenerPosition();
    // The list is now b, a: one of the two entries for a is gone and the order is kept.
    EXPECT_EQ(&b, broadcast.GetNextListener(pos));
    EXPECT_EQ(&a, broadcast.GetNextListener(pos));
    EXPECT_TRUE(broadcast.RemoveListener(&a));
    // Both entries for a are gone, so there is nothing to remove and the result is false.
    EXPECT_FALSE(broadcast.RemoveListener(&a));
    EXPECT_FALSE(broadcast.IsListener(&a));
    // The destructor lets the listeners live.
}

} // namespace
