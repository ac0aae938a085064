#include "core/ListNodeArena.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace ListNodeArena {

#if defined(__SANITIZE_ADDRESS__)

namespace {

std::vector<void*>& Nodes() {
    // Index 0 names no node.
    static auto* s_parrNodes = new std::vector<void*>(1, nullptr);
    return *s_parrNodes;
}

} // namespace

std::uint32_t Allocate() {
    std::vector<void*>& arrNodes = Nodes();
    if (arrNodes.size() > UINT32_MAX)
        throw std::bad_alloc();
    // The place first, so that a node is never left without one.
    arrNodes.push_back(nullptr);
    void* pNode = std::malloc(NODE_SIZE);
    if (!pNode) {
        arrNodes.pop_back();
        throw std::bad_alloc();
    }
    arrNodes.back() = pNode;
    return static_cast<std::uint32_t>(arrNodes.size() - 1);
}

void Free(std::uint32_t nIndex) noexcept {
    std::free(Nodes()[nIndex]);
}

void* At(std::uint32_t nIndex) {
    return Nodes()[nIndex];
}

#else

char* g_apChunks[MAX_CHUNKS];
std::uint32_t g_nFree = 0;

namespace {

std::uint32_t g_nNextUnused = 1; // index 0 names no node

} // namespace

std::uint32_t AllocateUnused() {
    if (g_nNextUnused == 0)
        throw std::bad_alloc(); // all 2^32 - 1 indices are in use
    char*& pChunk = g_apChunks[g_nNextUnused >> CHUNK_SHIFT];
    if (!pChunk) {
        pChunk = static_cast<char*>(std::malloc(NODE_SIZE << CHUNK_SHIFT));
        if (!pChunk)
            throw std::bad_alloc();
    }
    return g_nNextUnused++;
}

#endif

} // namespace ListNodeArena
