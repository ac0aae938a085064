// Answers that the caller's buffer receives: as much of the text as fits, always terminated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// Copies at most nBufferSize - 1 characters of strText and a terminating 0 into pBuffer, and
// answers how many characters it copied. A buffer of size 0 receives nothing.
inline std::size_t CopyToBuffer(std::string_view strText, char* pBuffer, std::size_t nBufferSize) {
    if (nBufferSize == 0)
        return 0;
    const std::size_t nCopied = std::min(strText.size(), nBufferSize - 1);
    std::memcpy(pBuffer, strText.data(), nCopied);
    pBuffer[nCopied] = 0;
    return nCopied;
}
