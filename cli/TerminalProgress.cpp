#include "TerminalProgress.h"

#include "doc/TwinlyDoc.h"

#include <unistd.h>

namespace {

constexpr long SHOW_INTERVAL_NS = 100'000'000;
// Back to the start of the line, and everything after the text erased.
constexpr const char* CARRIAGE_RETURN = "\r";
constexpr const char* ERASE_TO_END = "\x1b[K";

bool IsLater(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

} // namespace

CTerminalProgress::CTerminalProgress(CTwinlyDoc* pDoc,
                                     const volatile std::sig_atomic_t* pbInterrupted)
    : m_pDoc(pDoc), m_pbInterrupted(pbInterrupted), m_pStream(stderr),
      m_bTerminal(isatty(fileno(stderr)) == 1) {}

void CTerminalProgress::SetStatusText(LPCSTR lpszText) {
    // Stored before either return, so that Finish has the outcome even when it was never shown.
    m_strText = lpszText;
    if (!m_bTerminal)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!IsLater(now, m_tNextShow))
        return;
    m_tNextShow = now;
    m_tNextShow.tv_nsec += SHOW_INTERVAL_NS;
    // IsLater compares seconds before nanoseconds, so the sum must carry: 950,000,000 plus the
    // interval becomes one more second and 50,000,000.
    if (m_tNextShow.tv_nsec >= 1'000'000'000) {
        m_tNextShow.tv_nsec -= 1'000'000'000;
        ++m_tNextShow.tv_sec;
    }
    Rewrite();
}

void CTerminalProgress::Rewrite() {
    std::fprintf(m_pStream, "%s%s  %d file names so far%s", CARRIAGE_RETURN,
                 static_cast<LPCSTR>(m_strText), m_pDoc->m_mapNames.GetCount(), ERASE_TO_END);
    std::fflush(m_pStream);
    m_bLineShown = true;
}

void CTerminalProgress::LetOneMessageThrough() {
    if (*m_pbInterrupted)
        m_pDoc->m_bSearching = FALSE;
}

void CTerminalProgress::Finish() {
    EraseLine();
    std::fprintf(m_pStream, "%s\n", static_cast<LPCSTR>(m_strText));
    std::fflush(m_pStream);
}

void CTerminalProgress::Say(LPCSTR lpszLine) {
    EraseLine();
    std::fprintf(m_pStream, "%s\n", lpszLine);
    std::fflush(m_pStream);
}

void CTerminalProgress::EraseLine() {
    if (m_bLineShown)
        std::fprintf(m_pStream, "%s%s", CARRIAGE_RETURN, ERASE_TO_END);
    m_bLineShown = false;
}
