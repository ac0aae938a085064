#include "dos/ShortName.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<bool, 256> MakeValidTable() {
    std::array<bool, 256> arrValid{};
    for (int ch = 'A'; ch <= 'Z'; ++ch)
        arrValid[static_cast<std::size_t>(ch)] = true;
    for (int ch = 'a'; ch <= 'z'; ++ch)
        arrValid[static_cast<std::size_t>(ch)] = true;
    for (int ch = '0'; ch <= '9'; ++ch)
        arrValid[static_cast<std::size_t>(ch)] = true;
    for (char ch : std::string_view("!#$%&'()-@^_`{}~"))
        arrValid[static_cast<unsigned char>(ch)] = true;
    return arrValid;
}

constexpr std::array<bool, 256> g_arrValid = MakeValidTable();

constexpr unsigned NAME_FIELD = 8;
constexpr unsigned EXTENSION_FIELD = 3;
constexpr std::string_view BASE32 = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// FNV-1a over the upper-cased bytes, then the round number byte by byte, so that the value
// is the same on every machine whatever its byte order.
std::uint64_t HashFolded(std::string_view strHost, unsigned nRound) {
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    const auto Mix = [&nHash](unsigned char ch) {
        nHash ^= ch;
        nHash *= 0x100000001b3ULL;
    };
    for (char ch : strHost)
        Mix(static_cast<unsigned char>(CShortName::ToUpper(ch)));
    for (unsigned nShift = 0; nRound != 0 && nShift < 32; nShift += 8)
        Mix(static_cast<unsigned char>((nRound >> nShift) & 0xff));
    // Fold the high half in: FNV's low bits alone mix poorly for short inputs.
    return nHash ^ (nHash >> 29) ^ (nHash >> 47);
}

} // namespace

bool CShortName::IsValidChar(unsigned char ch) {
    return g_arrValid[ch];
}

bool CShortName::IsValid(std::string_view strHost) {
    // One pass, as every entry of every directory is judged; '.' is no valid character, so a
    // second dot fails the extension.
    if (strHost.size() > MAX_LENGTH)
        return false;
    std::size_t nDot = 0;
    while (nDot < strHost.size() && strHost[nDot] != '.') {
        if (!IsValidChar(static_cast<unsigned char>(strHost[nDot])))
            return false;
        ++nDot;
    }
    if (nDot == 0 || nDot > NAME_FIELD)
        return false;
    if (nDot == strHost.size())
        return true;
    const std::size_t nExtension = strHost.size() - nDot - 1;
    if (nExtension == 0 || nExtension > EXTENSION_FIELD)
        return false;
    for (std::size_t i = nDot + 1; i < strHost.size(); ++i) {
        if (!IsValidChar(static_cast<unsigned char>(strHost[i])))
            return false;
    }
    return true;
}

bool CShortName::MakePrimary(std::string_view strHost, char* pszShort) {
    if (!IsValid(strHost)) {
        MakeAlias(strHost, 0, pszShort);
        return false;
    }
    for (char ch : strHost)
        *pszShort++ = ToUpper(ch);
    *pszShort = '\0';
    return true;
}

void CShortName::MakeAlias(std::string_view strHost, unsigned nRound, char* pszShort) {
    std::size_t nStart = strHost.find_first_not_of('.');
    if (nStart == std::string_view::npos)
        nStart = strHost.size();
    std::size_t nLength = 0;
    pszShort[nLength++] = '~';
    std::uint64_t nHash = HashFolded(strHost, nRound);
    while (nLength < NAME_FIELD) {
        pszShort[nLength++] = BASE32[nHash & 31];
        nHash >>= 5;
    }
    // A dot that only starts a hidden name does not start an extension.
    const std::size_t nDot = strHost.rfind('.');
    if (nDot != std::string_view::npos && nDot >= nStart) {
        std::size_t nExtension = 0;
        for (std::size_t i = nDot + 1; i < strHost.size() && nExtension < EXTENSION_FIELD; ++i) {
            if (IsValidChar(static_cast<unsigned char>(strHost[i])))
                pszShort[nLength + 1 + nExtension++] = ToUpper(strHost[i]);
        }
        if (nExtension != 0) {
            pszShort[nLength] = '.';
            nLength += 1 + nExtension;
        }
    }
    pszShort[nLength] = '\0';
}

bool CShortName::Normalize(std::string_view strDos, char* pszShort) {
    if (strDos.size() > MAX_LENGTH)
        return false;
    for (char ch : strDos)
        *pszShort++ = ToUpper(ch);
    *pszShort = '\0';
    return true;
}
