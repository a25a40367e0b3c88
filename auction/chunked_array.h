// An array that grows by blocks, each twice as large as the last: appending
// never moves or copies what is there (a vector of a million 56-byte
// entries copied 28 MB at once when it doubled, with the window waiting),
// elements keep their addresses, a small array stays small, and an element
// is found by its index in two steps.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <typename T>
class CChunkedArray
{
public:
    CChunkedArray() = default;
    CChunkedArray(const CChunkedArray&) = delete;
    CChunkedArray& operator=(const CChunkedArray&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i)
    {
        size_t offset;
        const size_t block = BlockOf(i, offset);
        return m_blocks[block][offset];
    }
    const T& operator[](size_t i) const
    {
        size_t offset;
        const size_t block = BlockOf(i, offset);
        return m_blocks[block][offset];
    }

    // Makes room for one more element, so that the push_back that follows
    // cannot fail. Throws std::bad_alloc, leaving the array as it was.
    void ReserveOneMore()
    {
        size_t offset;
        const size_t block = BlockOf(m_size, offset);
        if (block < m_blocks.size())
            return;
        m_blocks.reserve(m_blocks.size() + 1);                        // may throw; nothing changed yet
        m_blocks.emplace_back(new T[kFirstBlock << m_blocks.size()]); // may throw; the reserve above stays unused
    }
    // Appends; room must have been made (ReserveOneMore).
    void push_back(const T& value) { (*this)[m_size++] = value; }

    void clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_size = 0;
    }

private:
    enum : size_t
    {
        kFirstShift = 4,
        kFirstBlock = size_t(1) << kFirstShift
    };
    // Block b holds the indexes from kFirstBlock * (2^b - 1) on, 2^b times
    // kFirstBlock of them.
    static size_t BlockOf(size_t i, size_t& offset)
    {
        const size_t j = i + kFirstBlock;
        size_t high = kFirstShift;
        while ((j >> (high + 1)) != 0)
            ++high;
        offset = j - (size_t(1) << high);
        return high - kFirstShift;
    }

    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
};
