// Storage for many objects of one type whose addresses never change: the
// objects are built in place in blocks that are never moved or grown, so
// pointers to them stay valid until Clear. One allocation per block instead
// of one per object; blocks grow from small (a tender with a few lots stays
// small) by doubling up to a largest size that keeps them few: under Wine
// each large allocation costs more the more the process has (blocks of
// 1,024 lots, 147 KB, took from 0.9 to 4.5 ms each as a load of 600 of them
// went on).
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class CBlockPool
{
public:
    enum : size_t
    {
        kFirstBlock = 8,
        kLargestBlock = 65536
    };

    CBlockPool() = default;
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;
    ~CBlockPool() { Clear(); }

    size_t GetCount() const { return m_count; }

    // Whether the next `count` calls of Construct need no new block.
    bool HasRoom(size_t count) const
    {
        return !m_blocks.empty() && m_blocks.back().capacity - m_blocks.back().used >= count;
    }

    // Makes sure the next `count` calls of Construct cannot fail. Throws
    // std::bad_alloc, leaving the pool as it was.
    void Reserve(size_t count)
    {
        if (HasRoom(count))
            return;
        size_t capacity = m_blocks.empty() ? size_t(kFirstBlock) : m_blocks.back().capacity * 2;
        if (capacity > kLargestBlock)
            capacity = kLargestBlock;
        if (capacity < count)
            capacity = count;
        m_blocks.reserve(m_blocks.size() + 1); // may throw; nothing changed yet
        Block block;
        block.items = static_cast<T*>(::operator new(capacity * sizeof(T)));
        block.capacity = capacity;
        m_blocks.push_back(block); // cannot fail: room reserved above
    }

    // Builds an object in the current block; room must have been reserved.
    template <typename... Args>
    T* Construct(Args&&... args)
    {
        Block& block = m_blocks.back();
        T* item = new (block.items + block.used) T(std::forward<Args>(args)...);
        ++block.used;
        ++m_count;
        return item;
    }

    // Destroys every object (newest first) and frees the blocks.
    void Clear()
    {
        for (size_t b = m_blocks.size(); b-- > 0;)
        {
            Block& block = m_blocks[b];
            for (size_t i = block.used; i-- > 0;)
                block.items[i].~T();
            ::operator delete(block.items);
        }
        m_blocks.clear();
        m_count = 0;
    }

private:
    struct Block
    {
        T* items = nullptr;
        size_t capacity = 0;
        size_t used = 0;
    };
    std::vector<Block> m_blocks;
    size_t m_count = 0;
};
