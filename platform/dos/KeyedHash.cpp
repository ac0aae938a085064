#include "KeyedHash.h"

#include <cstdio>
#include <cstdlib>
#include <sodium.h>

namespace {

struct CRunKey {
    unsigned char m_achKey[crypto_shorthash_KEYBYTES];

    CRunKey() {
        // Without a working random source no key can be trusted: nothing the layer tells
        // apart would hold.
        if (sodium_init() < 0) {
            std::fputs("twinscan: no random source for the run's key\n", stderr);
            std::abort();
        }
        crypto_shorthash_keygen(m_achKey);
    }
};

const CRunKey& RunKey() {
    static const CRunKey s_key;
    return s_key;
}

} // namespace

std::uint64_t KeyedHash(const void* pData, std::size_t nSize) {
    static_assert(crypto_shorthash_BYTES == sizeof(std::uint64_t));
    unsigned char achHash[crypto_shorthash_BYTES];
    crypto_shorthash(achHash, static_cast<const unsigned char*>(pData), nSize, RunKey().m_achKey);
    std::uint64_t nHash = 0;
    for (std::size_t i = 0; i < sizeof achHash; ++i)
        nHash = nHash << 8 | achHash[i];
    return nHash;
}
