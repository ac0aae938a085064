#include "ReadAheadBudget.h"

#include "DriveContext.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

// Of the descriptors the process may open, the most the readers hold: the walk must not run
// out for their sake.
constexpr std::size_t DESCRIPTOR_SHARE = 8;
// Fewer directories ahead are not worth a reader: with so few descriptors, reading ahead is off.
constexpr std::size_t MIN_AHEAD = 8;

// TWINSCAN_READERS, or 0 when it is not set.
unsigned ReadersSet() {
    if (const char* pszReaders = std::getenv("TWINSCAN_READERS")) {
        const long nReaders = std::strtol(pszReaders, nullptr, 10);
        if (nReaders >= 1)
            return static_cast<unsigned>(std::min<long>(nReaders, 64));
    }
    return 0;
}

std::size_t MaxAhead() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return CReadAheadBudget::MAX_AHEAD;
    return std::min<std::size_t>(limit.rlim_cur / DESCRIPTOR_SHARE, CReadAheadBudget::MAX_AHEAD);
}

} // namespace

CReadAheadBudget::CReadAheadBudget()
    : m_nMaxAhead(MaxAhead()), m_nReadersSet(ReadersSet()),
      m_nLocalReaders(!IsOn() ? 1
                      : m_nReadersSet != 0
                          ? m_nReadersSet
                          : std::clamp(std::thread::hardware_concurrency(), 1u, DEFAULT_READERS)) {}

bool CReadAheadBudget::IsOn() const {
    return m_nMaxAhead >= MIN_AHEAD && m_nReadersSet != 1;
}

unsigned CReadAheadBudget::ReadersFor(const CDriveContext& context) const {
    if (!IsOn())
        return 1;
    if (m_nReadersSet != 0 || !context.IsServed())
        return m_nLocalReaders;
    return static_cast<unsigned>(std::min<std::size_t>(SERVED_READERS, m_nMaxAhead / 2));
}
