// CExtPointerSnapshot: a copy of a list of object pointers taken before a
// walk that calls out to those objects, which may add or remove entries of
// the list (or delete themselves) while the walk goes on. The walk visits the
// copy and asks the live list, entry by entry, whether the object is still
// listed; a pointer is only compared, never followed, until then. Up to
// sixteen entries live on the stack, so a walk allocates nothing in the
// usual case.
#pragma once

#include <cstddef>
#include <vector>

template <class T>
class CExtPointerSnapshot
{
public:
    CExtPointerSnapshot() = default;
    CExtPointerSnapshot(const CExtPointerSnapshot&) = delete;
    CExtPointerSnapshot& operator=(const CExtPointerSnapshot&) = delete;

    void Add(T* p)
    {
        if (m_nCount < kInline)
        {
            m_arrInline[m_nCount] = p;
        }
        else
        {
            if (m_vecMore.empty())
                m_vecMore.assign(m_arrInline, m_arrInline + kInline);
            m_vecMore.push_back(p);
        }
        ++m_nCount;
    }
    size_t GetCount() const { return m_nCount; }
    T* GetAt(size_t nIndex) const { return m_nCount <= kInline ? m_arrInline[nIndex] : m_vecMore[nIndex]; }

private:
    static const size_t kInline = 16;
    T* m_arrInline[kInline];
    std::vector<T*> m_vecMore;
    size_t m_nCount = 0;
};
