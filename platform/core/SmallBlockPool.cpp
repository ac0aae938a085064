#include "core/SmallBlockPool.h"

#include <cstdlib>
#include <new>

namespace SmallBlockPool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool g_bPooling = false;
#else
constexpr bool g_bPooling = true;
#endif

constexpr std::size_t CHUNK_SIZE = std::size_t{64} * 1024;
constexpr std::size_t CLASS_COUNT = MAX_POOLED / 8;

struct CFreeBlock {
    CFreeBlock* m_pNext;
};

CFreeBlock* g_arrFree[CLASS_COUNT];
char* g_pChunkNext = nullptr;
std::size_t g_nChunkLeft = 0;

void* HeapAllocate(std::size_t nSize) {
    void* pBlock = std::malloc(nSize ? nSize : 1);
    if (!pBlock)
        throw std::bad_alloc();
    return pBlock;
}

void* CarveBlock(std::size_t nRounded) {
    if (g_nChunkLeft < nRounded) {
        // The tail of the old chunk is too small for this class; it serves no other
        // allocation, which costs at most MAX_POOLED bytes a chunk.
        g_pChunkNext = static_cast<char*>(HeapAllocate(CHUNK_SIZE));
        g_nChunkLeft = CHUNK_SIZE;
    }
    void* pBlock = g_pChunkNext;
    g_pChunkNext += nRounded;
    g_nChunkLeft -= nRounded;
    return pBlock;
}

} // namespace

void* Allocate(std::size_t nSize) {
    if (nSize == 0 || nSize > MAX_POOLED)
        return HeapAllocate(nSize);
    // A pooled block may be used up to its rounded size; so may its sanitized twin.
    const std::size_t nRounded = RoundedSize(nSize);
    if (!g_bPooling)
        return HeapAllocate(nRounded);
    CFreeBlock*& pFree = g_arrFree[nRounded / 8 - 1];
    if (!pFree)
        return CarveBlock(nRounded);
    // Freed blocks lie anywhere: the next one is fetched now, so taking it costs no wait.
    CFreeBlock* pBlock = pFree;
    pFree = pBlock->m_pNext;
    if (pFree)
        __builtin_prefetch(pFree, 1);
    return pBlock;
}

void Free(void* pBlock, std::size_t nSize) noexcept {
    if (!pBlock)
        return;
    if (!g_bPooling || nSize == 0 || nSize > MAX_POOLED) {
        std::free(pBlock);
        return;
    }
    CFreeBlock*& pFree = g_arrFree[RoundedSize(nSize) / 8 - 1];
    auto* pFreed = static_cast<CFreeBlock*>(pBlock);
    pFreed->m_pNext = pFree;
    pFree = pFreed;
}

} // namespace SmallBlockPool
