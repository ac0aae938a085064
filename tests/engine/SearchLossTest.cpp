#include "engine/SearchLoss.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// What and why, the path as DOS shows it, in the words the companion and the window share; the
// window names a directory by its host path where the walk could tell it.
TEST(SearchLossTest, EachLossSaysWhatAndWhy) {
    const std::string strDenied = std::strerror(EACCES);
    const struct {
        CSearchLoss m_loss;
        std::string m_strText;
        std::string m_strHostText;
    } arrRows[] = {
        {{CSearchLoss::unreadDirectory, "C:\\SECRET", EACCES, "/srv/data/secret"},
         "C:\\SECRET\\: not read: " + strDenied,
         "/srv/data/secret: not read: " + strDenied},
        {{CSearchLoss::unreadDirectory, "C:\\D\\D", EMFILE, {}},
         "C:\\D\\D\\: not read: " + std::string(std::strerror(EMFILE)),
         "C:\\D\\D\\: not read: " + std::string(std::strerror(EMFILE))},
        {{CSearchLoss::lostFile, "c:\\tmp\\README.TXT", ENOENT, {}},
         "C:\\TMP\\README.TXT: not listed: gone since the search found it",
         "C:\\TMP\\README.TXT: not listed: gone since the search found it"},
        {{CSearchLoss::lostFile, "c:\\a\\X.TXT", EACCES, {}},
         "C:\\A\\X.TXT: not listed: " + strDenied,
         "C:\\A\\X.TXT: not listed: " + strDenied},
    };
    for (const auto& row : arrRows) {
        EXPECT_EQ(std::string(row.m_loss.GetText()), row.m_strText);
        EXPECT_EQ(std::string(row.m_loss.GetHostText()), row.m_strHostText);
    }
}

} // namespace
