#include "engine/SearchLoss.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// What and why, the path as DOS shows it, in the words the companion and the window share.
TEST(SearchLossTest, EachLossSaysWhatAndWhy) {
    const struct {
        CSearchLoss m_loss;
        std::string m_strText;
    } arrRows[] = {
        {{CSearchLoss::unreadDirectory, "C:\\SECRET", EACCES},
         "C:\\SECRET\\: not read: " + std::string(std::strerror(EACCES))},
        {{CSearchLoss::unreadDirectory, "C:\\D\\D", EMFILE},
         "C:\\D\\D\\: not read: " + std::string(std::strerror(EMFILE))},
        {{CSearchLoss::lostFile, "c:\\tmp\\README.TXT", ENOENT},
         "C:\\TMP\\README.TXT: not listed: gone since the search found it"},
        {{CSearchLoss::lostFile, "c:\\a\\X.TXT", EACCES},
         "C:\\A\\X.TXT: not listed: " + std::string(std::strerror(EACCES))},
    };
    for (const auto& row : arrRows)
        EXPECT_EQ(std::string(row.m_loss.GetText()), row.m_strText);
}

} // namespace
