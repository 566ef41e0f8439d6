// Items kept in groups that stand together and never move once the next group has begun: the
// rows of a list of unknown length (many megabytes for a whole-database list) are neither copied
// nor faulted in again as it grows, and a view of a finished group stays good as long as the
// store lives. The items go into blocks; each block has room for at least as many items as all
// blocks before it, and a group that does not fit the rest of its block moves whole to the next.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

template <class T, class Allocator = std::allocator<T>>
class StableGroups {
public:
    // firstRoom: the items the first block has room for, made at the first Append.
    explicit StableGroups(size_t firstRoom) : m_firstRoom(std::max<size_t>(firstRoom, 1)) {}

    // Begins the next group: the groups before it stay where they are from now on.
    void NewGroup() { m_start = m_blocks.empty() ? 0 : m_blocks.back().size(); }

    // Adds an item to the current group.
    void Append(T &&item)
    {
        if (m_blocks.empty())
            m_blocks.emplace_back().reserve(m_firstRoom);
        Block *block = &m_blocks.back();
        if (block->size() == block->capacity()) {
            // The group's items so far go along, so that its items stay together.
            size_t before = 0;
            for (const Block &b : m_blocks)
                before += b.capacity();
            const size_t moved = block->size() - m_start;
            Block next;
            next.reserve(std::max(before, 2 * (moved + 1)));
            const auto from = block->begin() + std::ptrdiff_t(m_start);
            std::move(from, block->end(), std::back_inserter(next));
            block->erase(from, block->end());
            m_blocks.push_back(std::move(next));
            block = &m_blocks.back();
            m_start = 0;
        }
        block->push_back(std::move(item));
    }

    // The current group's items; they stay where they are once the next group has begun.
    std::span<const T> Group() const
    {
        if (m_blocks.empty())
            return {};
        const Block &block = m_blocks.back();
        return std::span<const T>(block.data() + m_start, block.size() - m_start);
    }

private:
    using Block = std::vector<T, Allocator>;
    size_t m_firstRoom;
    std::vector<Block> m_blocks;
    size_t m_start = 0; // the current group's first item in the last block
};
