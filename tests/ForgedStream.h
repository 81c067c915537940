// Stream packets forged on the camera side of the test network of
// scripts/netns, for tests that a user's network cannot end a grab.
#ifndef JAS_TESTS_FORGEDSTREAM_H
#define JAS_TESTS_FORGEDSTREAM_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Stream packets as the camera side of the test network delivers them: a
// thread of ours enters the camera's namespace and writes raw IPv4
// datagrams, with any source, to the host's stream port. Nothing leaves
// the namespaces of scripts/netns.
class CameraSide
{
public:
    explicit CameraSide(uint32_t camera) : m_camera(camera) {}

    // The camera's stream source port (its UDP socket on its address other
    // than the control port), 0 when not found.
    uint16_t streamSourcePort() const
    {
        uint16_t port = 0;
        run([&] {
            QFile f("/proc/thread-self/net/udp");
            if (!f.open(QIODevice::ReadOnly))
                return;
            for (const QByteArray &line : f.readAll().split('\n')) {
                unsigned address = 0, local = 0;
                if (sscanf(line.constData(), " %*u: %8X:%4X", &address, &local) == 2 && address == htonl(m_camera) &&
                    local != 3956)
                    port = uint16_t(local);
            }
        });
        return port;
    }

    // The host's stream port: where the camera's stream packets go, read
    // off the camera's link while it streams; 0 when none is seen in 2 s.
    uint16_t hostStreamPort(uint16_t sourcePort) const
    {
        uint16_t port = 0;
        run([&] {
            // Only a tap on every protocol sees what the camera sends.
            const int fd = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_ALL));
            if (fd < 0)
                return;
            timeval tv{0, 100000};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            QElapsedTimer t;
            t.start();
            while (port == 0 && t.elapsed() < 2000) {
                unsigned char b[64];
                sockaddr_ll from{};
                socklen_t length = sizeof from;
                const ssize_t n = recvfrom(fd, b, sizeof b, MSG_TRUNC, reinterpret_cast<sockaddr *>(&from), &length);
                if (n < 28 || from.sll_protocol != htons(ETH_P_IP) || (b[0] >> 4) != 4 || b[9] != IPPROTO_UDP)
                    continue;
                const auto *ip = reinterpret_cast<const iphdr *>(b);
                const auto *udp = reinterpret_cast<const udphdr *>(b + ip->ihl * 4);
                if (ntohl(ip->saddr) == m_camera && ntohs(udp->source) == sourcePort)
                    port = ntohs(udp->dest);
            }
            close(fd);
        });
        return port;
    }

    // Sends the payloads as UDP from source:sourcePort to the host's
    // 192.168.10.5:port, for at most `ms`; how many went out, -1 without
    // the camera side.
    int send(const std::vector<QByteArray> &payloads, uint32_t source, uint16_t sourcePort, uint16_t port,
             int ms) const
    {
        int sent = -1;
        run([&] {
            const int fd = socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
            if (fd < 0)
                return;
            sent = 0;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(0xC0A80A05); // 192.168.10.5
            QElapsedTimer t;
            t.start();
            for (const QByteArray &payload : payloads) {
                if (t.elapsed() > ms)
                    break;
                QByteArray datagram(int(sizeof(iphdr) + sizeof(udphdr)), '\0');
                auto *ip = reinterpret_cast<iphdr *>(datagram.data());
                ip->version = 4;
                ip->ihl = 5;
                ip->ttl = 64;
                ip->protocol = IPPROTO_UDP;
                ip->saddr = htonl(source);
                ip->daddr = to.sin_addr.s_addr;
                ip->tot_len = htons(uint16_t(datagram.size() + payload.size()));
                auto *udp = reinterpret_cast<udphdr *>(datagram.data() + sizeof(iphdr));
                udp->source = htons(sourcePort);
                udp->dest = htons(port);
                udp->len = htons(uint16_t(sizeof(udphdr) + payload.size()));
                datagram += payload;
                if (sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr *>(&to),
                           sizeof to) == datagram.size())
                    sent++;
            }
            close(fd);
        });
        return sent;
    }

private:
    // Runs `f` on a thread of its own inside the camera's namespace.
    template <typename F> void run(F f) const
    {
        const QByteArray ns = qgetenv("JAS_TESTNET_CAMERA_NETNS");
        std::thread t([&] {
            const int fd = ns.isEmpty() ? -1 : open(ns.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            const bool entered = setns(fd, CLONE_NEWNET) == 0;
            close(fd);
            if (entered)
                f();
        });
        t.join();
    }

    uint32_t m_camera;
};

// A GVSP header: the standard one (16-bit block id, 24-bit packet id), or
// with extended ids (64-bit block id, 32-bit packet id).
inline QByteArray gvspHeader(uint8_t format, uint64_t block, uint32_t packet, bool extended)
{
    QByteArray h;
    auto put = [&h](uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; i--)
            h.append(char((v >> (8 * i)) & 0xFF));
    };
    put(0, 2); // status
    if (extended) {
        put(0, 2);
        put(uint32_t(0x80 | format) << 24, 4);
        put(block, 8);
        put(packet, 4);
    } else {
        put(block & 0xFFFF, 2);
        put((uint32_t(format) << 24) | (packet & 0xFFFFFF), 4);
    }
    return h;
}

inline QByteArray imageTrailer(uint64_t block, uint32_t packet, bool extended)
{
    // Reserved, payload type image, height.
    return gvspHeader(2, block, packet, extended) + QByteArray::fromHex("0000000100000001");
}

#endif
