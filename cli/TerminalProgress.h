// The companion's status line. On a terminal it is one line of standard error, rewritten in
// place at most ten times a second with the directory being searched and the names found so
// far; anywhere else (a file, a pipe) only the outcome is written, so a log holds one line and
// the search does not wait on a terminal for every directory. Ctrl+C reaches the search at the
// walk's message step, as Cancel Search does in the window.
#pragma once

#include "core/String.h"
#include "engine/SearchProgress.h"

#include <csignal>
#include <cstdio>
#include <ctime>

class CTwinlyDoc;

class CTerminalProgress : public CSearchProgress {
public:
    // pbInterrupted is set by the Ctrl+C handler.
    CTerminalProgress(CTwinlyDoc* pDoc, const volatile std::sig_atomic_t* pbInterrupted);

    void SetStatusText(LPCSTR lpszText) override;
    void LetOneMessageThrough() override;
    // Writes the last status text, the outcome, on a line of its own.
    void Finish();
    // Writes lpszLine on a line of its own, so that no status line shows in front of it; the
    // status comes back below it with the next rewrite.
    void Say(LPCSTR lpszLine);

private:
    void Rewrite();
    void EraseLine();

    CTwinlyDoc* m_pDoc;
    const volatile std::sig_atomic_t* m_pbInterrupted;
    FILE* m_pStream;
    bool m_bTerminal;
    bool m_bLineShown = false;
    CString m_strText;
    timespec m_tNextShow{};
};
