// A CUPS scheduler of the test's own: cupsd with its configuration, spool and logs in a
// directory of the test, listening only on a socket there, with one raw queue whose jobs
// land in a file there. It touches nothing of the system's printing. Programs reach it
// through CUPS_SERVER, which the scheduler sets while it runs.
#pragma once

#include <string>
#include <sys/types.h>

class CCupsScheduler {
public:
    // Starts cupsd in strDir and adds the queue strQueue; Running() tells whether that worked.
    CCupsScheduler(const std::string& strDir, const std::string& strQueue);
    ~CCupsScheduler();
    CCupsScheduler(const CCupsScheduler&) = delete;
    CCupsScheduler& operator=(const CCupsScheduler&) = delete;

    bool Running() const { return m_bRunning; }
    // The file the queue's jobs are written to.
    const std::string& OutputPath() const { return m_strOutput; }
    // Waits until the queue has no job left that is not completed; false when the watchdog of
    // nSeconds ran out first.
    bool WaitForJobs(int nSeconds) const;

private:
    std::string m_strDir;
    std::string m_strQueue;
    std::string m_strOutput;
    pid_t m_pid = -1;
    bool m_bRunning = false;
};
