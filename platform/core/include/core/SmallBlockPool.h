// Allocation of the many small, equal-sized blocks that a search makes (records, list and map
// nodes, short name strings): one free list per 8-byte size class, carved from large chunks,
// so a block costs its own size and nothing more. Blocks over the largest class come from the
// C heap. The pool serves the program's thread alone: the threads of the file-system layer
// take nothing from it. Freed blocks are kept for the next search and never returned to the
// system. Under the address sanitizer every block is a
// heap block of its own, so the sanitizer sees each one.
#pragma once

#include <cstddef>

namespace SmallBlockPool {

inline constexpr std::size_t MAX_POOLED = 256;

// The block size actually reserved for nSize bytes.
constexpr std::size_t RoundedSize(std::size_t nSize) {
    return (nSize + 7) & ~std::size_t(7);
}

void* Allocate(std::size_t nSize);
// nSize must be the size the block was allocated with.
void Free(void* pBlock, std::size_t nSize) noexcept;

} // namespace SmallBlockPool
