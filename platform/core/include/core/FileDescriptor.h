// One open host descriptor and the duty to close it. Whoever holds a CFileDescriptor owns the
// descriptor: it closes with its holder, passes on only by moving, and functions that merely use
// a descriptor take it as a plain int (Get). Closing never changes errno, so the cause of a
// failure survives the descriptor that the failure leaves behind.
#pragma once

#include <utility>

class CFileDescriptor {
public:
    CFileDescriptor() = default;
    // Takes over fd, which may be -1 (holds nothing), as open and its kin return it.
    explicit CFileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~CFileDescriptor() { Reset(); }
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

    // Gives the descriptor up without closing it: the caller owns it now.
    [[nodiscard]] int Release() noexcept { return std::exchange(m_fd, -1); }
    // Closes what it holds, ignoring any error, and holds fd instead.
    void Reset(int fd = -1) noexcept;
    // Closes what it holds now. False, with errno set, when the system reports an error (data
    // a network file system had not written yet): the descriptor is gone all the same.
    bool Close();

private:
    int m_fd = -1;
};
