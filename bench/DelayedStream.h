#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

// One direction of a connection the delay proxy forwards. Every chunk read from the source is
// written to the sink a fixed delay after it arrived, in the order the chunks came, and the
// source's end reaches the sink just as late, as a shutdown of the sink's writing side. Nothing
// limits the rate: the stream stops reading its source only while a sink that does not read
// leaves several megabytes waiting. Both descriptors must be non-blocking sockets; the stream
// uses them and owns neither.
class CDelayedStream {
public:
    using CClock = std::chrono::steady_clock;

    CDelayedStream(int fdSource, int fdSink, CClock::duration delay);

    // Reads what the source holds now, once, as one chunk due at tNow plus the delay.
    void Receive(CClock::time_point tNow);
    // Writes whatever is due by tNow as far as the sink takes it without blocking, and passes
    // the end on once it is due.
    void Deliver(CClock::time_point tNow);

    int GetSource() const { return m_fdSource; }
    int GetSink() const { return m_fdSink; }
    // Whether to poll the source for input.
    bool WantsInput() const;
    // Whether to poll the sink for room: a due chunk did not fit.
    bool WantsOutput() const { return m_bSinkFull; }
    // When Deliver has something to do next without waiting for the sink; max() for never.
    CClock::time_point NextDue() const;
    // The end has been passed on: this direction has nothing more to do.
    bool IsFinished() const { return m_bFinished; }
    // A read or a write failed other than for want of data or room (a reset, a closed peer):
    // the connection is over in both directions.
    bool HasFailed() const { return m_bFailed; }

private:
    struct CChunk {
        CClock::time_point m_tDue;
        std::string m_strBytes;
    };

    int m_fdSource;
    int m_fdSink;
    CClock::duration m_delay;
    std::deque<CChunk> m_listPending;
    std::size_t m_nPendingBytes = 0;
    std::size_t m_nHeadWritten = 0; // of the first pending chunk, when the sink took part of it
    CClock::time_point m_tEndDue;   // when the source's end is to reach the sink
    bool m_bSourceEnded = false;
    bool m_bSinkFull = false;
    bool m_bFinished = false;
    bool m_bFailed = false;
};
