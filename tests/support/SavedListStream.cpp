#include "support/SavedListStream.h"

namespace {

void PutWord(std::string& strBytes, unsigned nWord) {
    strBytes += static_cast<char>(nWord & 0xFF);
    strBytes += static_cast<char>((nWord >> 8) & 0xFF);
}

} // namespace

std::string SavedListStream(const std::vector<std::string>& arrLines) {
    std::string strBytes;
    const std::size_t nCount = arrLines.size();
    if (nCount < 0xFFFF) {
        PutWord(strBytes, static_cast<unsigned>(nCount));
    } else {
        PutWord(strBytes, 0xFFFF);
        PutWord(strBytes, static_cast<unsigned>(nCount & 0xFFFF));
        PutWord(strBytes, static_cast<unsigned>(nCount >> 16));
    }
    for (std::size_t i = 0; i < nCount; ++i) {
        if (i == 0) {
            PutWord(strBytes, 0xFFFF); // a new class ...
            PutWord(strBytes, 1);      // ... of schema 1 ...
            PutWord(strBytes, 9);      // ... whose name has nine letters
            strBytes += "CFileInfo";
        } else {
            PutWord(strBytes, 0x8001); // an object of class number 1
        }
        strBytes += arrLines[i];
    }
    return strBytes;
}
