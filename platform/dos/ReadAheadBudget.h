// How far reading ahead of a walk may go: how many threads read, and how many directories they
// may hold open at once. Internal to platform/dos.
//
// TWINSCAN_READERS=N reads with N threads in all, the program's included; 1 turns reading ahead
// off. Without it, one thread per core up to DEFAULT_READERS, and on a drive whose files are
// served (a network file system, FUSE) SERVED_READERS, since there the readers wait for round
// trips rather than work.
#pragma once

#include <cstddef>

class CDriveContext;

class CReadAheadBudget {
public:
    static constexpr unsigned DEFAULT_READERS = 6;
    // On a drive whose files a server or a FUSE daemon serves.
    static constexpr unsigned SERVED_READERS = 16;
    static constexpr std::size_t MAX_AHEAD = 512;

    // From TWINSCAN_READERS and the descriptors the process may open now, the drive table
    // having raised the limit as far as it goes.
    CReadAheadBudget();

    bool IsOn() const;
    // The threads that read a local drive, the program's included.
    unsigned GetReaders() const { return m_nLocalReaders; }
    // The threads that read the drive of context, the program's included: where the files are
    // served, each answer costs a round trip more than it costs work, and the readers are as
    // many as keep the link busy, whatever the cores.
    unsigned ReadersFor(const CDriveContext& context) const;
    // The directories the readers may hold: their share of the descriptors.
    std::size_t GetMaxAhead() const { return m_nMaxAhead; }

private:
    const std::size_t m_nMaxAhead;
    const unsigned m_nReadersSet; // TWINSCAN_READERS, or 0
    const unsigned m_nLocalReaders;
};
