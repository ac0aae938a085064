// A directory served by OpenSSH's sftp-server behind socat on the loopback and mounted with
// sshfs, for as long as the object lives: a network drive whose inode numbers are the FUSE
// daemon's, and whose server a test may stop and resume.
#pragma once

#include <string>

class CServedTree {
public:
    CServedTree(const std::string& strServed, const std::string& strMount);
    ~CServedTree();
    CServedTree(const CServedTree&) = delete;
    CServedTree& operator=(const CServedTree&) = delete;

    // Why the tree is not served here (a tool or FUSE missing), empty when it is.
    const std::string& WhyNot() const { return m_strWhyNot; }
    // Stops or resumes the server that answers the mount: sshfs then waits for it, as for a
    // machine gone from the network.
    void Signal(const char* pszSignal) const;

private:
    std::string m_strMount;
    std::string m_strServer; // socat's process id
    std::string m_strWhyNot;
    bool m_bMounted = false;
};
