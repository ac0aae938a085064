#include "DelayedStream.h"

#include <sys/socket.h>

#include <cerrno>

namespace {

constexpr std::size_t READ_SIZE = std::size_t{64} << 10;
// What may wait for a sink before the source is left unread: far more than a round trip's worth
// of anything a file system protocol sends, so that it never paces one.
constexpr std::size_t MAX_PENDING_BYTES = std::size_t{16} << 20;

bool WouldBlock(int nError) {
    return nError == EAGAIN || nError == EWOULDBLOCK || nError == EINTR;
}

} // namespace

CDelayedStream::CDelayedStream(int fdSource, int fdSink, CClock::duration delay)
    : m_fdSource(fdSource), m_fdSink(fdSink), m_delay(delay) {}

bool CDelayedStream::WantsInput() const {
    return !m_bSourceEnded && !m_bFailed && m_nPendingBytes < MAX_PENDING_BYTES;
}

CDelayedStream::CClock::time_point CDelayedStream::NextDue() const {
    if (m_bFinished || m_bFailed || m_bSinkFull)
        return CClock::time_point::max();
    if (!m_listPending.empty())
        return m_listPending.front().m_tDue;
    return m_bSourceEnded ? m_tEndDue : CClock::time_point::max();
}

void CDelayedStream::Receive(CClock::time_point tNow) {
    if (!WantsInput())
        return;
    char achBuffer[READ_SIZE];
    const ssize_t nRead = recv(m_fdSource, achBuffer, sizeof achBuffer, 0);
    if (nRead > 0) {
        m_listPending.push_back({tNow + m_delay, std::string(achBuffer, nRead)});
        m_nPendingBytes += static_cast<std::size_t>(nRead);
    } else if (nRead == 0) {
        m_bSourceEnded = true;
        m_tEndDue = tNow + m_delay;
    } else if (!WouldBlock(errno)) {
        m_bFailed = true;
    }
}

void CDelayedStream::Deliver(CClock::time_point tNow) {
    m_bSinkFull = false;
    while (!m_bFailed && !m_listPending.empty() && m_listPending.front().m_tDue <= tNow) {
        const std::string& strBytes = m_listPending.front().m_strBytes;
        const std::size_t nLeft = strBytes.size() - m_nHeadWritten;
        const ssize_t nWritten =
            send(m_fdSink, strBytes.data() + m_nHeadWritten, nLeft, MSG_NOSIGNAL);
        if (nWritten < 0) {
            m_bSinkFull = WouldBlock(errno);
            m_bFailed = !m_bSinkFull;
            return;
        }
        if (static_cast<std::size_t>(nWritten) < nLeft) {
            m_nHeadWritten += static_cast<std::size_t>(nWritten);
            m_bSinkFull = true;
            return;
        }
        m_nPendingBytes -= strBytes.size();
        m_nHeadWritten = 0;
        m_listPending.pop_front();
    }
    if (!m_bFailed && !m_bFinished && m_listPending.empty() && m_bSourceEnded &&
        m_tEndDue <= tNow) {
        // A peer that has gone already cannot be told; the connection ends with it either way.
        shutdown(m_fdSink, SHUT_WR);
        m_bFinished = true;
    }
}
