// twinscan-delay-proxy LISTEN_PORT TARGET_PORT RTT_MS
//
// Puts a network's round trip between a client and a server on the loopback, for the network
// file system benchmark (bench/run-network-bench): listens on 127.0.0.1:LISTEN_PORT (0: any free
// port), connects every client it accepts to 127.0.0.1:TARGET_PORT and forwards the bytes both
// ways, each chunk RTT_MS/2 milliseconds (a decimal, 0 or more) after it arrived and in the order
// it came, so that a request and its answer take RTT_MS longer. The end of a stream travels as
// late as its bytes. There is no limit on the rate, and nothing is dropped or reordered. Once it
// listens it writes "ready PORT" (the port it listens on) and a line feed to standard output; it
// runs until it is killed.
#include "DelayedStream.h"
#include "core/FileDescriptor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

using CClock = CDelayedStream::CClock;

constexpr int LISTEN_BACKLOG = 64;
constexpr double MAX_RTT_MS = 60000;

[[noreturn]] void Fail(const std::string& strWhat) {
    std::fprintf(stderr, "twinscan-delay-proxy: %s: %s\n", strWhat.c_str(), std::strerror(errno));
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: twinscan-delay-proxy LISTEN_PORT TARGET_PORT RTT_MS\n");
    std::exit(2);
}

template <typename T> bool ParseNumber(const char* psz, T& value) {
    const char* pszEnd = psz + std::strlen(psz);
    const auto result = std::from_chars(psz, pszEnd, value);
    return result.ec == std::errc() && result.ptr == pszEnd && pszEnd != psz;
}

sockaddr_in LoopbackAddress(unsigned nPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(nPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Small requests must leave at once: the delay is the proxy's to add, not Nagle's.
void SendAtOnce(int fd) {
    const int nOn = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
}

CFileDescriptor Listen(unsigned& nPort) {
    CFileDescriptor fd(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd)
        Fail("cannot make a socket");
    const int nOn = 1;
    setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    sockaddr_in address = LoopbackAddress(nPort);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        Fail("cannot listen on 127.0.0.1:" + std::to_string(nPort));
    if (listen(fd.Get(), LISTEN_BACKLOG) != 0)
        Fail("cannot listen");
    socklen_t nLength = sizeof address;
    if (getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
        Fail("cannot read the port listened on");
    nPort = ntohs(address.sin_port);
    return fd;
}

// A connection to the target, non-blocking once made; on the loopback, connect answers at once.
CFileDescriptor ConnectTarget(unsigned nPort) {
    CFileDescriptor fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = LoopbackAddress(nPort);
    if (!fd ||
        connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        fcntl(fd.Get(), F_SETFL, O_NONBLOCK) != 0) {
        std::fprintf(stderr, "twinscan-delay-proxy: cannot connect to 127.0.0.1:%u: %s\n", nPort,
                     std::strerror(errno));
        return {};
    }
    SendAtOnce(fd.Get());
    return fd;
}

// A client the proxy accepted and its own connection to the target, each way delayed.
class CProxiedConnection {
public:
    CProxiedConnection(CFileDescriptor fdClient, CFileDescriptor fdServer, CClock::duration delay)
        : m_fdClient(std::move(fdClient)), m_fdServer(std::move(fdServer)),
          m_streamUp(m_fdClient.Get(), m_fdServer.Get(), delay),
          m_streamDown(m_fdServer.Get(), m_fdClient.Get(), delay) {}

    CDelayedStream& Up() { return m_streamUp; }
    CDelayedStream& Down() { return m_streamDown; }
    // The first time either direction has something to deliver.
    CClock::time_point NextDue() const {
        return std::min(m_streamUp.NextDue(), m_streamDown.NextDue());
    }
    bool IsOver() const {
        return (m_streamUp.IsFinished() && m_streamDown.IsFinished()) || m_streamUp.HasFailed() ||
               m_streamDown.HasFailed();
    }

private:
    CFileDescriptor m_fdClient;
    CFileDescriptor m_fdServer;
    CDelayedStream m_streamUp;   // client to server
    CDelayedStream m_streamDown; // server to client
};

// What to poll a socket for: input for the stream it is the source of, room for the stream it
// is the sink of. A socket wanted for neither is left out, so that a hang-up it has no use for
// does not wake the loop again and again.
pollfd PollEntry(const CDelayedStream& streamFrom, const CDelayedStream& streamTo) {
    const short nEvents = static_cast<short>((streamFrom.WantsInput() ? POLLIN : 0) |
                                             (streamTo.WantsOutput() ? POLLOUT : 0));
    return {nEvents != 0 ? streamFrom.GetSource() : -1, nEvents, 0};
}

class CDelayProxy {
public:
    CDelayProxy(CFileDescriptor fdListen, unsigned nTargetPort, CClock::duration delay)
        : m_fdListen(std::move(fdListen)), m_nTargetPort(nTargetPort), m_delay(delay) {}

    [[noreturn]] void Run();

private:
    void AcceptClients();
    bool Timeout(timespec& tsTimeout) const;

    CFileDescriptor m_fdListen;
    unsigned m_nTargetPort;
    CClock::duration m_delay;
    std::list<CProxiedConnection> m_listConnections;
};

void CDelayProxy::AcceptClients() {
    for (;;) {
        CFileDescriptor fdClient(
            accept4(m_fdListen.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fdClient) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                Fail("cannot accept a connection");
            return;
        }
        CFileDescriptor fdServer = ConnectTarget(m_nTargetPort);
        if (!fdServer)
            continue;
        SendAtOnce(fdClient.Get());
        m_listConnections.emplace_back(std::move(fdClient), std::move(fdServer), m_delay);
    }
}

// How long poll may wait: until the first chunk falls due, or for the sockets alone (false).
bool CDelayProxy::Timeout(timespec& tsTimeout) const {
    CClock::time_point tNext = CClock::time_point::max();
    for (const CProxiedConnection& connection : m_listConnections)
        tNext = std::min(tNext, connection.NextDue());
    if (tNext == CClock::time_point::max())
        return false;
    const auto remaining =
        std::chrono::duration_cast<std::chrono::nanoseconds>(tNext - CClock::now());
    const long long nNanoseconds = std::max<long long>(0, remaining.count());
    tsTimeout.tv_sec = static_cast<time_t>(nNanoseconds / 1000000000);
    tsTimeout.tv_nsec = static_cast<long>(nNanoseconds % 1000000000);
    return true;
}

void CDelayProxy::Run() {
    std::vector<pollfd> arrPoll;
    for (;;) {
        arrPoll.assign(1, {m_fdListen.Get(), POLLIN, 0});
        for (CProxiedConnection& connection : m_listConnections) {
            arrPoll.push_back(PollEntry(connection.Up(), connection.Down()));
            arrPoll.push_back(PollEntry(connection.Down(), connection.Up()));
        }
        timespec tsTimeout{};
        const timespec* pTimeout = Timeout(tsTimeout) ? &tsTimeout : nullptr;
        if (ppoll(arrPoll.data(), arrPoll.size(), pTimeout, nullptr) < 0 && errno != EINTR)
            Fail("poll");
        const CClock::time_point tNow = CClock::now();
        std::size_t nEntry = 1;
        for (CProxiedConnection& connection : m_listConnections) {
            for (CDelayedStream* pStream : {&connection.Up(), &connection.Down()}) {
                if (arrPoll[nEntry++].revents & (POLLIN | POLLHUP | POLLERR))
                    pStream->Receive(tNow);
            }
            connection.Up().Deliver(tNow);
            connection.Down().Deliver(tNow);
        }
        m_listConnections.remove_if(
            [](const CProxiedConnection& connection) { return connection.IsOver(); });
        if (arrPoll[0].revents & POLLIN)
            AcceptClients();
    }
}

} // namespace

int main(int argc, char** argv) {
    unsigned nListenPort = 0;
    unsigned nTargetPort = 0;
    double dRttMs = 0;
    if (argc != 4 || !ParseNumber(argv[1], nListenPort) || nListenPort > 65535 ||
        !ParseNumber(argv[2], nTargetPort) || nTargetPort == 0 || nTargetPort > 65535 ||
        !ParseNumber(argv[3], dRttMs) || !(dRttMs >= 0 && dRttMs <= MAX_RTT_MS))
        Usage();
    const auto delay = std::chrono::duration_cast<CClock::duration>(
        std::chrono::duration<double, std::milli>(dRttMs / 2));
    CDelayProxy proxy(Listen(nListenPort), nTargetPort, delay);
    std::printf("ready %u\n", nListenPort);
    std::fflush(stdout);
    proxy.Run();
}
