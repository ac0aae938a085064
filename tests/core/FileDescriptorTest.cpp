#include "core/FileDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace {

int OpenNull() {
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

bool IsOpen(int fd) {
    return fcntl(fd, F_GETFD) != -1;
}

// Each way a descriptor leaves its holder closes it exactly once, or not at all when it is
// given up; a second close would hit whatever reused the number.
TEST(FileDescriptorTest, EachDescriptorIsClosedOnceByItsLastHolder) {
    const int fdFirst = OpenNull();
    const int fdSecond = OpenNull();
    ASSERT_GE(fdFirst, 0);
    ASSERT_GE(fdSecond, 0);
    {
        CFileDescriptor fdHeld(fdFirst);
        CFileDescriptor fdMoved(std::move(fdHeld));
        EXPECT_FALSE(fdHeld); // NOLINT(bugprone-use-after-move): what a move leaves
        EXPECT_EQ(fdMoved.Get(), fdFirst);
        CFileDescriptor fdOther(fdSecond);
        fdOther = std::move(fdMoved);
        EXPECT_FALSE(IsOpen(fdSecond)) << "the descriptor moved over is closed";
        EXPECT_TRUE(IsOpen(fdFirst));
    }
    EXPECT_FALSE(IsOpen(fdFirst)) << "the last holder closes it";

    const int fdGiven = OpenNull();
    {
        CFileDescriptor fdHeld(fdGiven);
        EXPECT_EQ(fdHeld.Release(), fdGiven);
    }
    EXPECT_TRUE(IsOpen(fdGiven)) << "given up, it is the caller's";
    CFileDescriptor fdReset(fdGiven);
    fdReset.Reset(fdGiven);
    EXPECT_TRUE(IsOpen(fdGiven)) << "reset to what it holds, it keeps it";
    fdReset.Reset();
    EXPECT_FALSE(IsOpen(fdGiven));
}

// A failure's cause is read after its descriptor has gone.
TEST(FileDescriptorTest, ClosingKeepsErrnoAndCloseReportsFailure) {
    CFileDescriptor fd(OpenNull());
    ASSERT_TRUE(fd);
    errno = ENOSPC;
    fd.Reset();
    EXPECT_EQ(errno, ENOSPC);

    CFileDescriptor fdClosedFirst(OpenNull());
    CFileDescriptor fdStale(fdClosedFirst.Get());
    fdClosedFirst.Reset();
    errno = 0;
    EXPECT_FALSE(fdStale.Close());
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(fdStale) << "gone after a failed close too";
    EXPECT_TRUE(fdStale.Close()) << "nothing left to close";
}

} // namespace
