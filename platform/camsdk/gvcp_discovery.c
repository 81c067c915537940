/* GVCP over plain UDP sockets: discovery, FORCEIP and single register
 * reads. Packets are built and parsed by gvcp_packets.c. */
#include "internal/gvcp_discovery.h"
#include "internal/gvcp.h"
#include "internal/result_map.h"
#include "internal/settings.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

/* Shared by every request from every thread and advanced only atomically, so two callers that run
   at once draw different counter values. */
static gint next_request_id = 1;

/* Draws the next counter value and folds it into 1 to 65535. A counter of 65534 gives 65535, and
   65535 gives 1, so the 16-bit result skips 0 even when the counter passes a multiple of 65536. */
static uint16_t request_id(void)
{
    /* Request ids are never 0. */
    guint v = (guint)g_atomic_int_add(&next_request_id, 1);
    /* The cast to guint above matters here: a counter that has run into negative values would give
       a negative remainder in signed arithmetic. */
    return (uint16_t)((v % 0xFFFFu) + 1);
}

/* No list at all admits every interface, while a list with no entries admits none. Names must
   match exactly, so "eth0" in the settings does not admit the address label "eth0:1". */
static gboolean allowed(const JasSettings *s, const char *name)
{
    if (s->gige_interfaces == NULL)
        return TRUE;
    for (gchar **n = s->gige_interfaces; *n != NULL; n++)
        if (g_strcmp0(*n, name) == 0)
            return TRUE;
    return FALSE;
}

/* Falls back to 1500, the usual Ethernet MTU, whenever the kernel gives no usable answer, so
   callers need no error path. */
static unsigned interface_mtu(const char *name)
{
    /* The socket carries no traffic; the ioctl just needs a descriptor to work on. */
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 1500;
    struct ifreq req;
    memset(&req, 0, sizeof req);
    g_strlcpy(req.ifr_name, name, sizeof req.ifr_name);
    unsigned mtu = ioctl(fd, SIOCGIFMTU, &req) == 0 && req.ifr_mtu > 0 ? (unsigned)req.ifr_mtu : 1500;
    close(fd);
    return mtu;
}

/* Writes one entry per IPv4 address, not per device, so an interface with two addresses takes two
   entries. Returns the number written, at most max; a failed getifaddrs looks the same as a host
   with no interfaces. */
unsigned jas_gvcp_interfaces(JasNetInterface *out, unsigned max)
{
    struct ifaddrs *list = NULL;
    if (getifaddrs(&list) != 0)
        return 0;
    /* The reference is held across the loop because allowed() reads the interface list inside the
       settings. */
    JasSettings *s = jas_settings_get();
    unsigned n = 0;
    for (struct ifaddrs *i = list; i != NULL && n < max; i = i->ifa_next) {
        /* getifaddrs also lists interfaces without an address and entries of other families; the
           sockaddr_in casts below hold only for AF_INET. */
        if (i->ifa_addr == NULL || i->ifa_addr->sa_family != AF_INET || i->ifa_netmask == NULL)
            continue;
        if ((i->ifa_flags & IFF_UP) == 0 || !allowed(s, i->ifa_name))
            continue;
        JasNetInterface *x = &out[n];
        memset(x, 0, sizeof *x);
        g_strlcpy(x->name, i->ifa_name, sizeof x->name);
        /* Addresses are kept in host byte order throughout, so the subnet tests are plain integer
           operations; ntohl and htonl appear only where a sockaddr or control message is read or
           built. */
        x->address = ntohl(((struct sockaddr_in *)i->ifa_addr)->sin_addr.s_addr);
        x->mask = ntohl(((struct sockaddr_in *)i->ifa_netmask)->sin_addr.s_addr);
        if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr != NULL)
            x->broadcast = ntohl(((struct sockaddr_in *)i->ifa_broadaddr)->sin_addr.s_addr);
        else
            /* Loopback has no broadcast flag: its subnet's broadcast address
             * still reaches every listener on it. */
            x->broadcast = x->address | ~x->mask;
        x->mtu = interface_mtu(i->ifa_name);
        n++;
    }
    jas_settings_unref(s);
    freeifaddrs(list);
    return n;
}

/* Prefers the interface that owns host, provided device is 0 or lies in its subnet; otherwise
   takes the first one whose subnet holds device. A host that cannot reach device is therefore
   passed over, and the result may carry another address than host. On FALSE, out is untouched. */
gboolean jas_gvcp_interface_for(uint32_t host, uint32_t device, JasNetInterface *out)
{
    JasNetInterface all[32];
    unsigned n = jas_gvcp_interfaces(all, G_N_ELEMENTS(all));
    for (unsigned i = 0; i < n; i++) {
        if (host != 0 && all[i].address == host && (device == 0 || ((device ^ host) & all[i].mask) == 0)) {
            *out = all[i];
            return TRUE;
        }
    }
    for (unsigned i = 0; i < n; i++) {
        if (device != 0 && ((device ^ all[i].address) & all[i].mask) == 0) {
            *out = all[i];
            return TRUE;
        }
    }
    return FALSE;
}

/* The port stays 0, so the kernel picks a free one and answers come back to it. A local address of
   0 listens on all addresses. The caller owns the descriptor and closes it. */
static int open_socket(uint32_t local, gboolean broadcast)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    if (broadcast)
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(local);
    if (bind(fd, (struct sockaddr *)&sa, sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

static gboolean send_to(int fd, uint32_t ip, const uint8_t *packet, size_t len)
{
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(ip);
    to.sin_port = htons(JAS_GVCP_PORT);
    return sendto(fd, packet, len, 0, (struct sockaddr *)&to, sizeof to) == (ssize_t)len;
}

/* Sends to the limited broadcast 255.255.255.255 out of `iface` only.
 *
 * Cameras that follow GigE Vision answer the limited broadcast; a camera
 * set up for another subnet may drop a broadcast directed at a subnet not
 * its own. The interface is named per packet (IP_PKTINFO), so the packet
 * never takes the default route to another interface. */
static gboolean send_broadcast(int fd, const JasNetInterface *iface, const uint8_t *packet, size_t len)
{
    /* getifaddrs names an address label "eth0:1"; the device is "eth0". */
    char device[sizeof iface->name];
    g_strlcpy(device, iface->name, sizeof device);
    char *colon = strchr(device, ':');
    if (colon != NULL)
        *colon = '\0';
    /* An index of 0 in the control message would leave the choice of interface to routing, so an
       unknown name must fail here. */
    unsigned index = if_nametoindex(device);
    if (index == 0)
        return FALSE;

    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    to.sin_port = htons(JAS_GVCP_PORT);
    struct iovec iov = {(void *)packet, len};
    /* The union gives the byte buffer the alignment of a cmsghdr, which a plain char array does
       not guarantee. */
    union {
        char buf[CMSG_SPACE(sizeof(struct in_pktinfo))];
        struct cmsghdr align;
    } control;
    memset(&control, 0, sizeof control);
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.buf;
    /* Must be set before CMSG_FIRSTHDR, which returns NULL when the control length cannot hold a
       header. */
    msg.msg_controllen = sizeof control.buf;
    struct cmsghdr *c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    /* CMSG_LEN covers header and data without the trailing padding; CMSG_SPACE, used for the
       buffer size, includes it. */
    c->cmsg_len = CMSG_LEN(sizeof(struct in_pktinfo));
    struct in_pktinfo info;
    memset(&info, 0, sizeof info);
    info.ipi_ifindex = (int)index;
    /* Sets the packet's source address, which discovery needs because its sockets are bound to no
       address. */
    info.ipi_spec_dst.s_addr = htonl(iface->address);
    memcpy(CMSG_DATA(c), &info, sizeof info);
    return sendmsg(fd, &msg, 0) == (ssize_t)len;
}

/* Waits until the deadline for a datagram; its length, 0 at the deadline,
 * -1 on a socket error. */
static ssize_t receive_until(int fd, uint8_t *buf, size_t cap, gint64 deadline, uint32_t *from)
{
    for (;;) {
        /* Rounds up to whole milliseconds: with 1 microsecond left this is 1, not 0, so the wait
           does not end early. At the deadline it is 0. */
        gint64 left_ms = (deadline - g_get_monotonic_time() + 999) / 1000;
        if (left_ms <= 0)
            return 0;
        struct pollfd p = {fd, POLLIN, 0};
        /* Waiting at most a second at a time keeps the value within int for any deadline; the loop
           then works out the rest afresh. */
        int r = poll(&p, 1, (int)MIN(left_ms, 1000));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            continue;
        struct sockaddr_in sa;
        socklen_t sl = sizeof sa;
        ssize_t got = recvfrom(fd, buf, cap, 0, (struct sockaddr *)&sa, &sl);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return -1;
        if (from != NULL)
            *from = ntohl(sa.sin_addr.s_addr);
        /* An empty datagram is skipped, since returning 0 would tell the caller that the deadline
           had passed. */
        if (got > 0)
            return got;
    }
}

/* A MAC has 48 bits: the low 16 of the high word and all 32 of the low word. The upper half of the
   high word is masked off so that it cannot make one device look like two. */
static gboolean same_mac(const JA_CC_DEVICE_INFO *a, const JA_CC_DEVICE_INFO *b)
{
    return (a->nMacAddrHigh & 0xFFFF) == (b->nMacAddrHigh & 0xFFFF) && a->nMacAddrLow == b->nMacAddrLow;
}

/* Appends to out from *count onwards, so the caller must set *count beforehand. *count may end
   above max, which tells the caller how many devices answered, but no more than max records are
   stored. Finding nothing is still JA_OK. */
int jas_gvcp_discover(JA_CC_DEVICE_INFO *out, unsigned max, unsigned *count, unsigned timeout_ms)
{
    JasNetInterface ifaces[32];
    unsigned n_if = jas_gvcp_interfaces(ifaces, G_N_ELEMENTS(ifaces));
    if (n_if == 0)
        return JA_OK;
    int fds[32];
    uint16_t ids[32];
    unsigned open_fds = 0;
    for (unsigned i = 0; i < n_if; i++) {
        /* Bound to no address: a camera configured for another subnet may
         * answer by broadcast (it cannot route a reply to us), and only
         * such a socket hears that. The request goes to the limited
         * broadcast, through this interface only. */
        fds[i] = open_socket(0, TRUE);
        if (fds[i] < 0)
            continue;
        /* Each interface gets its own id, and an answer counts only if it carries the id sent from
           the socket it arrived on. */
        ids[i] = request_id();
        uint8_t packet[JAS_GVCP_HEADER_SIZE];
        size_t len = jas_gvcp_encode_discovery(packet, sizeof packet, ids[i], TRUE);
        if (!send_broadcast(fds[i], &ifaces[i], packet, len)) {
            close(fds[i]);
            fds[i] = -1;
            continue;
        }
        open_fds++;
    }
    /* Duplicates are looked for from here on only; records the caller already had in the table are
       not compared. */
    unsigned first = *count;
    GArray *extra = g_array_new(FALSE, FALSE, sizeof(JA_CC_DEVICE_INFO));
    gint64 deadline = g_get_monotonic_time() + (gint64)timeout_ms * 1000;
    /* The number of cameras is unknown, so the loop listens for the full time-out even after
       answers arrive. It is skipped when no request could be sent. */
    while (open_fds > 0 && g_get_monotonic_time() < deadline) {
        struct pollfd p[32];
        /* poll gets a compact array, and map leads back to the interface. With descriptors 5, -1
           and 7, np is 2 and map holds 0 and 2. */
        unsigned map[32], np = 0;
        for (unsigned i = 0; i < n_if; i++) {
            if (fds[i] >= 0) {
                p[np].fd = fds[i];
                p[np].events = POLLIN;
                p[np].revents = 0;
                map[np++] = i;
            }
        }
        gint64 left_ms = (deadline - g_get_monotonic_time() + 999) / 1000;
        /* The deadline may pass after the loop test; the lower bound of 1 keeps a negative value
           away from poll, which would take it as no time limit. */
        int r = poll(p, np, (int)MAX(left_ms, 1));
        if (r <= 0)
            continue;
        for (unsigned k = 0; k < np; k++) {
            if ((p[k].revents & POLLIN) == 0)
                continue;
            unsigned i = map[k];
            uint8_t buf[JAS_GVCP_MAX_PACKET + 64];
            /* Must not block: poll's readiness does not guarantee a datagram, and a blocking read
               here could outlast the deadline. Further datagrams on the same socket are picked up
               in the next round. */
            ssize_t got = recv(fds[i], buf, sizeof buf, MSG_DONTWAIT);
            JasGvcpHeader h;
            const uint8_t *payload;
            JA_CC_DEVICE_INFO rec;
            if (got <= 0 || jas_gvcp_decode_ack(buf, (size_t)got, &h, &payload) != JA_OK ||
                h.code != JAS_GVCP_DISCOVERY_ACK || h.id != ids[i] || h.status != JAS_GVCP_STATUS_SUCCESS ||
                jas_gvcp_decode_discovery_data(payload, h.length, &rec) != JA_OK)
                continue; /* stray or malformed answers are ignored */
            /* Records which local address reached the camera. A camera heard through two
               interfaces keeps the one whose answer was handled first. */
            rec.SpecialInfo.stGigEInfo.nNetExport = ifaces[i].address;
            gboolean seen = FALSE;
            /* Both bounds are needed because *count can pass max. With max 2 and three devices
               counted, this looks at no more than two records, and the third is found in extra. */
            for (unsigned j = first; j < *count && j < max && !seen; j++)
                seen = same_mac(&out[j], &rec);
            for (guint j = 0; j < extra->len && !seen; j++)
                seen = same_mac(&g_array_index(extra, JA_CC_DEVICE_INFO, j), &rec);
            if (seen)
                continue;
            /* A device past the table is counted, and kept aside only so
             * that its repeated answers are counted once. */
            if (*count < max)
                out[*count] = rec;
            else
                g_array_append_val(extra, rec);
            (*count)++;
        }
    }
    for (unsigned i = 0; i < n_if; i++)
        if (fds[i] >= 0)
            close(fds[i]);
    g_array_free(extra, TRUE);
    return JA_OK;
}

/* One command, one acknowledge: up to `tries` sends, each waiting
 * timeout_ms. The answer's payload is copied into `answer`. */
static int transaction(const JasNetInterface *iface, uint32_t device, gboolean broadcast, const uint8_t *cmd,
                       size_t cmd_len, uint16_t id, uint16_t ack_code, uint8_t *answer, size_t cap,
                       size_t *answer_len, unsigned timeout_ms, unsigned tries)
{
    int fd = open_socket(iface->address, broadcast);
    if (fd < 0)
        return jas_result_from_errno(errno);
    /* JA_E_NETER doubles as "no answer yet": it keeps the send loop going and is what the caller
       gets when every try stays silent. */
    int rc = JA_E_NETER;
    for (unsigned t = 0; t < tries && rc == JA_E_NETER; t++) {
        /* Each try repeats the same bytes and id, so a late answer to an earlier send is still
           accepted. */
        gboolean sent = broadcast ? send_broadcast(fd, iface, cmd, cmd_len) : send_to(fd, device, cmd, cmd_len);
        if (!sent) {
            rc = jas_result_from_errno(errno);
            if (rc == JA_E_UNKNOW)
                rc = JA_E_NETER;
            /* Needed because rc may be JA_E_NETER here, which would otherwise lead to another
               send. */
            break;
        }
        /* Each try has its own deadline, so two tries of 500 ms can take a full second. */
        gint64 deadline = g_get_monotonic_time() + (gint64)timeout_ms * 1000;
        for (;;) {
            uint8_t buf[JAS_GVCP_MAX_PACKET + 64];
            ssize_t got = receive_until(fd, buf, sizeof buf, deadline, NULL);
            if (got <= 0)
                break;
            JasGvcpHeader h;
            const uint8_t *payload;
            /* Stray packets do not extend the wait: the deadline stays fixed while the loop reads
               on. */
            if (jas_gvcp_decode_ack(buf, (size_t)got, &h, &payload) != JA_OK || h.id != id || h.code != ack_code)
                continue;
            rc = jas_result_from_gvcp_status(h.status);
            if (rc == JA_OK) {
                size_t n = MIN((size_t)h.length, cap);
                if (n > 0)
                    memcpy(answer, payload, n);
                *answer_len = h.length;
            }
            break;
        }
    }
    close(fd);
    return rc;
}

static gboolean unicast_allowed(const JasNetInterface *iface, uint32_t device)
{
    return device != 0 && ((device ^ iface->address) & iface->mask) == 0 && device != iface->broadcast;
}

/* Sends a single request, so a silent device costs timeout_ms once. An address outside the subnet
   gives the same JA_E_NETER as silence, without sending. */
int jas_gvcp_discover_one(const JasNetInterface *iface, uint32_t device, JA_CC_DEVICE_INFO *out,
                          unsigned timeout_ms)
{
    if (!unicast_allowed(iface, device))
        return JA_E_NETER;
    uint8_t cmd[JAS_GVCP_HEADER_SIZE];
    uint16_t id = request_id();
    size_t len = jas_gvcp_encode_discovery(cmd, sizeof cmd, id, FALSE);
    uint8_t data[JAS_GVCP_DISCOVERY_DATA_SIZE];
    size_t n = 0;
    int rc = transaction(iface, device, FALSE, cmd, len, id, JAS_GVCP_DISCOVERY_ACK, data, sizeof data, &n,
                         timeout_ms, 1);
    if (rc == JA_OK)
        rc = jas_gvcp_decode_discovery_data(data, n, out);
    if (rc == JA_OK)
        out->SpecialInfo.stGigEInfo.nNetExport = iface->address;
    return rc;
}

/* Reads one register with up to two sends, so a silent device takes twice timeout_ms to report. */
int jas_gvcp_read_register(const JasNetInterface *iface, uint32_t device, uint32_t address, uint32_t *value,
                           unsigned timeout_ms)
{
    if (!unicast_allowed(iface, device))
        return JA_E_NETER;
    uint8_t cmd[JAS_GVCP_HEADER_SIZE + 4];
    uint16_t id = request_id();
    size_t len = jas_gvcp_encode_readreg(cmd, sizeof cmd, id, &address, 1);
    if (len == 0)
        return JA_E_PARAMETER;
    uint8_t data[4];
    size_t n = 0;
    int rc = transaction(iface, device, FALSE, cmd, len, id, JAS_GVCP_READREG_ACK, data, sizeof data, &n,
                         timeout_ms, 2);
    if (rc == JA_OK)
        rc = jas_gvcp_decode_readreg_ack(data, n, value, 1);
    return rc;
}

/* The request names its target by MAC, so transaction() gets device 0, which the broadcast path
   does not use. The result is the acknowledge's status; its payload is dropped. */
int jas_gvcp_force_ip(const JasNetInterface *iface, const uint8_t mac[6], uint32_t ip, uint32_t mask,
                      uint32_t gateway, unsigned timeout_ms)
{
    uint8_t cmd[JAS_GVCP_HEADER_SIZE + JAS_GVCP_FORCEIP_SIZE];
    uint16_t id = request_id();
    size_t len = jas_gvcp_encode_forceip(cmd, sizeof cmd, id, mac, ip, mask, gateway);
    if (len == 0)
        return JA_E_PARAMETER;
    uint8_t data[8];
    size_t n = 0;
    /* The device may sit on another subnet: FORCEIP goes by broadcast on
     * the interface that found it. */
    return transaction(iface, 0, TRUE, cmd, len, id, JAS_GVCP_FORCEIP_ACK, data, sizeof data, &n, timeout_ms, 2);
}
