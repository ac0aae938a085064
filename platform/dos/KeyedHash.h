// A hash whose key is drawn at random once for each run: what the layer tells files and names
// apart by where someone who can make files on a drive must not be able to make two agree.
// Internal to platform/dos; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// SipHash-2-4 of the bytes at pData under the run's key.
std::uint64_t KeyedHash(const void* pData, std::size_t nSize);
