// The nodes of every list (CListCore): 16 bytes each, named by 32-bit indices, so that a
// node's two links take 8 bytes instead of 16 and a search's million-entry list costs a third
// less. Nodes are carved from large chunks that never move and are reused once freed; index 0
// names no node. One thread only, as the small-block pool. Under the address sanitizer every
// node is a heap block of its own and no index is given twice, so the sanitizer sees a node
// used after it was freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ListNodeArena {

inline constexpr std::size_t NODE_SIZE = 16;

#if defined(__SANITIZE_ADDRESS__)
// A new node's index, never 0.
std::uint32_t Allocate();
void Free(std::uint32_t nIndex) noexcept;
void* At(std::uint32_t nIndex);
#else
inline constexpr int CHUNK_SHIFT = 12; // 4096 nodes, 64 KiB a chunk
inline constexpr std::uint32_t CHUNK_MASK = (std::uint32_t{1} << CHUNK_SHIFT) - 1;
inline constexpr std::size_t MAX_CHUNKS = std::size_t{1} << (32 - CHUNK_SHIFT);
// Only the part of the table that chunks fill is ever touched.
extern char* g_apChunks[MAX_CHUNKS];
// The node freed last, 0 for none; each freed node holds the one freed before in its first
// bytes.
extern std::uint32_t g_nFree;

inline void* At(std::uint32_t nIndex) {
    return g_apChunks[nIndex >> CHUNK_SHIFT] + std::size_t{nIndex & CHUNK_MASK} * NODE_SIZE;
}

// A node never given before, from a new chunk when needed.
std::uint32_t AllocateUnused();

// A new node's index, never 0.
inline std::uint32_t Allocate() {
    if (!g_nFree)
        return AllocateUnused();
    const std::uint32_t nIndex = g_nFree;
    std::memcpy(&g_nFree, At(nIndex), sizeof g_nFree);
    return nIndex;
}

inline void Free(std::uint32_t nIndex) noexcept {
    std::memcpy(At(nIndex), &g_nFree, sizeof g_nFree);
    g_nFree = nIndex;
}
#endif

} // namespace ListNodeArena
