/* jas_loopback_camera: one simulated camera behind a real GigE Vision
 * control (GVCP) and stream (GVSP) channel, for tests and benchmarks that
 * run the real transport end to end. It listens on <address>:3956, which
 * must be a loopback address (127.x.x.x), or an address of the test
 * network's camera ranges (see scripts/netns): it is meant to run only
 * inside a private network namespace. Off loopback it serves only in a
 * namespace whose interfaces are loopback and the test network's camera
 * side ("jascam*"), and refuses to start anywhere else; there it puts its
 * address on the camera side's interface while it serves, so that the
 * address answers as a device's does, and nothing else does.
 *
 * It answers DISCOVERY (sent to the address or to the broadcast address it
 * listens on: 127.255.255.255, or --broadcast on the test network; by
 * broadcast when the request allows it, as a camera on another subnet),
 * FORCEIP (a new address of the same kind only), READREG, WRITEREG, READMEM and
 * WRITEMEM on the simcam register memory, keeps the control channel
 * privilege with its heartbeat (exclusive access refuses every other
 * client, control access refuses their writes), and streams the simcam
 * frames as GVSP while acquisition runs. It answers PACKETRESEND from the
 * last few frames it sent, as a camera with a frame memory does (resent
 * packets are never dropped), unless told otherwise.
 *
 * Options:
 *   --address A        address to serve (required): 127.x, or on the test
 *                      network 192.168.10.64/26 or 10.77.0.0/24
 *   --broadcast B      the segment's broadcast address to listen on (on the
 *                      test network: 192.168.10.255)
 *   --model M          simcam model (default color: 1920x1080)
 *   --serial S  --mac 00:11:22:33:44:55  --mask M  --gateway G
 *   --ip-config N      IP configuration word (bit 0 static, 1 DHCP, 2 LLA)
 *   --user-name U  --model-name N  --version V  --vendor V
 *   --packet-loss P    drops each stream data packet with probability P
 *   --packet-resend M  on (default): offers packet resend and answers it;
 *                      off: does not offer it (the capability bit is clear)
 *                      and ignores requests; ignore: offers it but never
 *                      answers, as a camera whose frame memory is gone
 *   --frame-rate F     frames per second, in place of the model's timing
 *                      (ResultingFrameRate and AcquisitionFrameRate say it)
 *   --width W  --height H  --pixel-format CODE
 *                      the image the camera starts with (CODE as a number,
 *                      e.g. 0x01080001 Mono8, 0x01080009 BayerRG8), as
 *                      if a client had set them; refused when the model
 *                      cannot take them
 *   --bandwidth MBIT   stream link speed in Mbit/s (default 1000)
 *   --still-frame M    off (default): each frame is drawn anew; on: while
 *                      frames run free at one payload size, every frame
 *                      carries the pixels of the last one drawn (with a
 *                      block id, number and time stamp of its own), so
 *                      that a benchmark's camera spends its time sending,
 *                      not drawing
 *   --time-limit S     exits after S seconds (default 60, at most 3600); 0:
 *                      runs until SIGTERM or SIGINT (scripts/run --gige)
 *   --help             prints the options with their defaults
 *
 * It prints "ready" on stdout once it listens, and exits by itself at the
 * time limit, so no test leaves it running. On exit (time limit, SIGTERM
 * or SIGINT) it prints what it streamed:
 *   "frames F packets P dropped D resent R requests Q"
 * (data packets sent, data packets dropped by --packet-loss, packets sent
 * again, PACKETRESEND requests heard). */
#define _GNU_SOURCE
#include "internal/gvcp.h"
#include "simcam.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
    SimCamera *cam;
    pthread_mutex_t lock;          /* the camera and the fields below */
    int ctl_fd;                    /* bound to address:3956 */
    int bcast_fd;                  /* bound to the broadcast address:3956 */
    int lbcast_fd;                 /* bound to 255.255.255.255:3956 */
    uint32_t address;

    uint32_t ccp;
    uint32_t ctrl_ip;
    uint16_t ctrl_port;
    int64_t last_contact_us;

    pthread_t stream_thread;
    int stream_running;
    atomic_int stream_stop;

    double packet_loss;
    int resend_mode;               /* RESEND_* */
    double frame_rate;
    double bandwidth_mbit;
    int still_frame;
    uint64_t rng;
} Loopback;

enum { RESEND_ON, RESEND_OFF, RESEND_IGNORE };

/* The last frames sent, for resend requests. */
#define RESEND_FRAMES 4
typedef struct {
    uint16_t block_id;             /* 0: empty */
    uint8_t *data;
    size_t capacity;
    SimFrameInfo info;
    size_t chunk;                  /* data bytes per packet */
    struct sockaddr_in to;
} SentFrame;

static struct {
    pthread_mutex_t lock;
    SentFrame frames[RESEND_FRAMES];
    unsigned next;
} history = {PTHREAD_MUTEX_INITIALIZER, {{0}}, 0};

static atomic_ullong frames_sent, packets_sent, packets_dropped, packets_resent, resend_requests;

static atomic_int quit;
/* Serving on the test network rather than on loopback. */
static int on_test_network;
/* The test network's camera side: the interface that holds the address. */
static unsigned test_ifindex;

static int64_t now_us(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}

static void sleep_us(int64_t us)
{
    if (us <= 0)
        return;
    struct timespec ts = {(time_t)(us / 1000000), (long)(us % 1000000) * 1000};
    nanosleep(&ts, NULL);
}

static double next_random(Loopback *lb)
{
    /* xorshift64*: deterministic for a run, cheap per packet. */
    lb->rng ^= lb->rng >> 12;
    lb->rng ^= lb->rng << 25;
    lb->rng ^= lb->rng >> 27;
    return (double)((lb->rng * 2685821657736338717ull) >> 11) / 9007199254740992.0;
}

static int parse_ipv4(const char *text, uint32_t *out)
{
    struct in_addr a;
    if (text == NULL || inet_pton(AF_INET, text, &a) != 1)
        return 0;
    *out = ntohl(a.s_addr);
    return 1;
}

static int is_loopback(uint32_t ip)
{
    return (ip >> 24) == 127 && ip != 0x7FFFFFFFu;
}

/* True when every interface of this namespace is loopback or the test
 * network's camera side: nothing sent here can reach a real network. */
static int only_test_interfaces(void)
{
    struct if_nameindex *list = if_nameindex();
    if (list == NULL)
        return 0;
    int ok = 1;
    for (struct if_nameindex *i = list; i->if_index != 0; i++) {
        if (strncmp(i->if_name, "jascam", 6) == 0 && test_ifindex == 0)
            test_ifindex = i->if_index;
        else if (strcmp(i->if_name, "lo") != 0 && strncmp(i->if_name, "jascam", 6) != 0)
            ok = 0;
    }
    if_freenameindex(list);
    return ok;
}

/* ---- the address on the test network ----
 *
 * On the test network the camera holds its address on the camera side's
 * interface for as long as it serves there, as a device holds its own: the
 * address answers (ping, ARP) only while a camera has it, and a forced
 * address moves with the camera. The kernel is asked through a routing
 * netlink socket. A small keeper process, forked at start, takes the
 * address away should this process die without doing so itself (SIGKILL):
 * it learns each address the camera holds over a pipe and removes the last
 * one when the pipe closes. */

static int keeper_fd = -1;         /* write end of the keeper's pipe */
static pid_t keeper_pid = -1;

/* The test network's camera ranges: 192.168.10.64/26 and 10.77.0.0/24. */
static int in_camera_range(uint32_t ip)
{
    return (ip & 0xFFFFFFC0u) == 0xC0A80A40u || (ip & 0xFFFFFF00u) == 0x0A4D0000u;
}

/* Adds (RTM_NEWADDR) or removes (RTM_DELADDR) ip/32 on the interface: 0 or
 * the kernel's errno (EEXIST: held already; EADDRNOTAVAIL: not held). */
static int change_address(int add, unsigned ifindex, uint32_t ip)
{
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return errno;
    struct {
        struct nlmsghdr nh;
        struct ifaddrmsg ifa;
        char attrs[2 * RTA_SPACE(4)];
    } req;
    memset(&req, 0, sizeof req);
    req.nh.nlmsg_len = NLMSG_LENGTH(sizeof req.ifa);
    req.nh.nlmsg_type = add ? RTM_NEWADDR : RTM_DELADDR;
    req.nh.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | (add ? NLM_F_CREATE | NLM_F_EXCL : 0);
    req.nh.nlmsg_seq = 1;
    req.ifa.ifa_family = AF_INET;
    req.ifa.ifa_prefixlen = 32; /* no prefix route: the segment's route is there */
    req.ifa.ifa_scope = RT_SCOPE_UNIVERSE;
    req.ifa.ifa_index = ifindex;
    const uint32_t be = htonl(ip);
    const unsigned short types[2] = {IFA_LOCAL, IFA_ADDRESS};
    for (int i = 0; i < 2; i++) {
        struct rtattr *rta = (struct rtattr *)((char *)&req + NLMSG_ALIGN(req.nh.nlmsg_len));
        rta->rta_type = types[i];
        rta->rta_len = RTA_LENGTH(sizeof be);
        memcpy(RTA_DATA(rta), &be, sizeof be);
        req.nh.nlmsg_len = NLMSG_ALIGN(req.nh.nlmsg_len) + RTA_SPACE(sizeof be);
    }
    struct sockaddr_nl kernel;
    memset(&kernel, 0, sizeof kernel);
    kernel.nl_family = AF_NETLINK;
    int rc = 0;
    if (sendto(fd, &req, req.nh.nlmsg_len, 0, (struct sockaddr *)&kernel, sizeof kernel) < 0) {
        rc = errno;
    } else {
        union {
            char buf[512];
            struct nlmsghdr align;
        } answer;
        ssize_t got = recv(fd, answer.buf, sizeof answer.buf, 0);
        const struct nlmsghdr *nh = (const struct nlmsghdr *)answer.buf;
        if (got < 0)
            rc = errno;
        else if (!NLMSG_OK(nh, (size_t)got) || nh->nlmsg_type != NLMSG_ERROR)
            rc = EPROTO;
        else
            rc = -((const struct nlmsgerr *)NLMSG_DATA(nh))->error;
    }
    close(fd);
    return rc;
}

/* The keeper: remembers the last address reported (0: none held) and
 * removes it when the camera's end of the pipe closes. */
static void keeper_main(int fd)
{
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    uint32_t held = 0, next;
    ssize_t got;
    while ((got = read(fd, &next, sizeof next)) == (ssize_t)sizeof next || (got < 0 && errno == EINTR))
        if (got > 0)
            held = next;
    if (held != 0)
        change_address(0, test_ifindex, held);
    _exit(0);
}

static void tell_keeper(uint32_t held)
{
    /* Should the keeper be gone, the camera still gives its address back
     * on a clean exit. */
    if (keeper_fd >= 0 && write(keeper_fd, &held, sizeof held) != (ssize_t)sizeof held) {
        close(keeper_fd);
        keeper_fd = -1;
    }
}

static int start_keeper(void)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[1]);
        /* Not to hold the caller's output open after the camera ends. */
        int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        keeper_main(fds[0]);
    }
    close(fds[0]);
    keeper_fd = fds[1];
    keeper_pid = pid;
    return 0;
}

/* Moves the camera's address on the interface from the one it holds to ip
 * (0: none). An address the interface had already (another camera's, or
 * one left behind) is used, never removed. 0 on success; -1 when ip could
 * not be added, and the old address stays. */
static int move_address(uint32_t ip)
{
    static uint32_t added;         /* the address this camera added, or 0 */
    uint32_t now_added = 0;
    if (ip != 0) {
        int rc = change_address(1, test_ifindex, ip);
        if (rc != 0 && rc != EEXIST) {
            fprintf(stderr, "jas_loopback_camera: cannot take %s: %s\n", inet_ntoa((struct in_addr){htonl(ip)}),
                    strerror(rc));
            return -1;
        }
        now_added = rc == 0 ? ip : 0;
    }
    if (added != 0 && added != ip)
        change_address(0, test_ifindex, added);
    if (added != ip)
        added = now_added;
    tell_keeper(added);
    return 0;
}

static int is_plain_unicast(uint32_t ip)
{
    uint32_t first = ip >> 24;
    return first != 127 && first != 0 && first < 224;
}

/* An address this camera may serve at or be forced to: loopback, or one of
 * the test network's camera ranges. */
static int servable(uint32_t ip)
{
    return on_test_network ? in_camera_range(ip) : is_loopback(ip);
}

static int parse_mac(const char *text, uint8_t mac[6])
{
    unsigned m[6];
    char tail;
    if (sscanf(text, "%x:%x:%x:%x:%x:%x%c", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &tail) != 6)
        return 0;
    for (int i = 0; i < 6; i++) {
        if (m[i] > 255)
            return 0;
        mac[i] = (uint8_t)m[i];
    }
    return 1;
}

static void set_text(char *field, size_t width, const char *text)
{
    memset(field, 0, width);
    memcpy(field, text, strnlen(text, width));
}

static struct sockaddr_in sockaddr_of(uint32_t ip, uint16_t port)
{
    struct sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(ip);
    sa.sin_port = htons(port);
    return sa;
}

static int bind_udp(uint32_t ip, uint16_t port, int reuse)
{
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    if (reuse)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    struct sockaddr_in sa = sockaddr_of(ip, port);
    if (bind(fd, (struct sockaddr *)&sa, sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* recvfrom that also tells the interface a datagram arrived on (0 when the
 * socket does not report it). */
static ssize_t receive_datagram(int fd, uint8_t *buf, size_t cap, struct sockaddr_in *from, unsigned *ifindex)
{
    struct iovec iov = {buf, cap};
    union {
        char buf[CMSG_SPACE(sizeof(struct in_pktinfo))];
        struct cmsghdr align;
    } control;
    struct msghdr msg;
    memset(&msg, 0, sizeof msg);
    msg.msg_name = from;
    msg.msg_namelen = sizeof *from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control.buf;
    msg.msg_controllen = sizeof control.buf;
    ssize_t got = recvmsg(fd, &msg, 0);
    *ifindex = 0;
    for (struct cmsghdr *c = CMSG_FIRSTHDR(&msg); got > 0 && c != NULL; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            struct in_pktinfo info;
            memcpy(&info, CMSG_DATA(c), sizeof info);
            *ifindex = (unsigned)info.ipi_ifindex;
        }
    }
    return got;
}

static uint32_t read_reg_locked(Loopback *lb, uint32_t address, int *ok)
{
    uint8_t b[4];
    *ok = simcam_read(lb->cam, address, b, 4) == 0;
    return ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
}

/* ---- stream ---- */

static void send_paced(Loopback *lb, int fd, const struct sockaddr_in *to, const uint8_t *packet, size_t len,
                       int64_t *clock_us)
{
    /* The link speed sets when each packet may leave, as on a wire. */
    double bits = (double)(len + 28) * 8.0;
    *clock_us += (int64_t)(bits / lb->bandwidth_mbit);
    int64_t ahead = *clock_us - now_us();
    if (ahead > 200)
        sleep_us(ahead);
    sendto(fd, packet, len, 0, (const struct sockaddr *)to, sizeof *to);
}

static void remember_frame(uint16_t block_id, const uint8_t *frame, const SimFrameInfo *info, size_t chunk,
                           const struct sockaddr_in *to)
{
    pthread_mutex_lock(&history.lock);
    SentFrame *f = &history.frames[history.next];
    history.next = (history.next + 1) % RESEND_FRAMES;
    f->block_id = 0;
    if (info->length > f->capacity) {
        free(f->data);
        f->data = malloc(info->length);
        f->capacity = f->data ? info->length : 0;
    }
    if (f->data != NULL) {
        memcpy(f->data, frame, info->length);
        f->block_id = block_id;
        f->info = *info;
        f->chunk = chunk;
        f->to = *to;
    }
    pthread_mutex_unlock(&history.lock);
}

/* Sends packets first..last of a remembered frame again, from the stream
 * source address. Requests for frames no longer held go unanswered. */
static void resend_packets(uint32_t source, uint16_t block_id, uint32_t first, uint32_t last)
{
    pthread_mutex_lock(&history.lock);
    const SentFrame *f = NULL;
    for (unsigned i = 0; i < RESEND_FRAMES; i++)
        if (history.frames[i].block_id != 0 && history.frames[i].block_id == block_id)
            f = &history.frames[i];
    uint32_t data_packets = f ? (uint32_t)((f->info.length + f->chunk - 1) / f->chunk) : 0;
    if (f == NULL || first > last || last > data_packets + 1 || last - first > 4096) {
        pthread_mutex_unlock(&history.lock);
        return;
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in src = sockaddr_of(source, 0);
    if (fd < 0 || bind(fd, (struct sockaddr *)&src, sizeof src) != 0) {
        if (fd >= 0)
            close(fd);
        pthread_mutex_unlock(&history.lock);
        return;
    }
    uint8_t *packet = malloc(JAS_GVSP_HEADER_SIZE + f->chunk + 64);
    for (uint32_t id = first; packet != NULL && id <= last; id++) {
        size_t n;
        if (id == 0) {
            n = jas_gvsp_encode_image_leader(packet, JAS_GVSP_HEADER_SIZE + f->chunk + 64, block_id,
                                             f->info.timestamp_ns, f->info.pixel_format, f->info.width,
                                             f->info.height, f->info.offset_x, f->info.offset_y);
        } else if (id == data_packets + 1) {
            n = jas_gvsp_encode_image_trailer(packet, JAS_GVSP_HEADER_SIZE + f->chunk + 64, block_id, id,
                                              f->info.height);
        } else {
            size_t off = (size_t)(id - 1) * f->chunk;
            size_t part = f->info.length - off < f->chunk ? f->info.length - off : f->chunk;
            jas_gvsp_encode_header(packet, JAS_GVSP_HEADER_SIZE + f->chunk, 0, block_id, JAS_GVSP_FORMAT_PAYLOAD, id);
            memcpy(packet + JAS_GVSP_HEADER_SIZE, f->data + off, part);
            n = JAS_GVSP_HEADER_SIZE + part;
        }
        if (n > 0 && sendto(fd, packet, n, 0, (const struct sockaddr *)&f->to, sizeof f->to) > 0)
            atomic_fetch_add(&packets_resent, 1);
    }
    free(packet);
    close(fd);
    pthread_mutex_unlock(&history.lock);
}

static void *stream_main(void *data)
{
    Loopback *lb = data;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    struct sockaddr_in src = sockaddr_of(lb->address, 0);
    bind(fd, (struct sockaddr *)&src, sizeof src);
    int sndbuf = 4 << 20;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);

    size_t capacity = 0;
    uint8_t *frame = NULL;
    uint8_t *packet = malloc(65536);
    uint16_t block_id = 0;
    int64_t next_frame = now_us();
    int64_t link_clock = now_us();
    /* --still-frame: the last frame drawn, sent again while the free run
     * and the payload size last. */
    SimFrameInfo still = {0};
    uint64_t still_frames = 0;
    int64_t still_us = 0;
    int have_still = 0;

    while (!atomic_load(&lb->stream_stop) && !atomic_load(&quit)) {
        pthread_mutex_lock(&lb->lock);
        if (!simcam_is_streaming(lb->cam)) {
            pthread_mutex_unlock(&lb->lock);
            break;
        }
        uint64_t period_ns = simcam_frame_period_ns(lb->cam);
        int ok1, ok2, ok3;
        uint32_t dest_ip = read_reg_locked(lb, JAS_GVBS_SCDA0, &ok1);
        uint32_t dest_port = read_reg_locked(lb, JAS_GVBS_SCP0_PORT, &ok2) & 0xFFFFu;
        uint32_t packet_size = read_reg_locked(lb, JAS_GVBS_SCPS0, &ok3) & 0xFFFFu;
        size_t need = simcam_payload_size(lb->cam);
        if (need > capacity) {
            free(frame);
            frame = malloc(need);
            capacity = frame ? need : 0;
        }
        int64_t now = now_us();
        int due = period_ns == 0 || now >= next_frame;
        SimFrameInfo info;
        int rc = -1;
        if (due && frame != NULL && lb->still_frame && have_still && period_ns != 0 && need == still.length) {
            info = still;
            info.frame_id = still.frame_id + ++still_frames;
            info.timestamp_ns = still.timestamp_ns + (uint64_t)(now - still_us) * 1000u;
            rc = 0;
        } else if (due && frame != NULL) {
            rc = simcam_generate_frame(lb->cam, frame, capacity, &info);
            if (rc == 0) {
                still = info;
                still_frames = 0;
                still_us = now;
                have_still = !info.compressed;
            }
        }
        pthread_mutex_unlock(&lb->lock);

        if (rc != 0) {
            /* Not due yet, or triggered mode without a trigger. */
            int64_t wait = period_ns ? next_frame - now_us() : 2000;
            sleep_us(wait > 5000 ? 5000 : (wait < 100 ? 100 : wait));
            continue;
        }
        if (period_ns != 0) {
            next_frame += (int64_t)(period_ns / 1000);
            if (next_frame < now - (int64_t)(period_ns / 1000))
                next_frame = now;
        }
        if (!ok1 || !ok2 || !ok3 || dest_port == 0 || dest_ip == 0 ||
            !(on_test_network ? is_plain_unicast(dest_ip) : is_loopback(dest_ip)))
            continue; /* nobody to stream to (and never off the namespace) */
        if (packet_size < JAS_GVSP_OVERHEAD + 4 || packet_size > 65000)
            packet_size = 1500;
        size_t chunk = packet_size - JAS_GVSP_OVERHEAD;
        struct sockaddr_in to = sockaddr_of(dest_ip, (uint16_t)dest_port);
        if (link_clock < now_us())
            link_clock = now_us();

        block_id = (uint16_t)(block_id == 0xFFFF ? 1 : block_id + 1);
        if (lb->resend_mode == RESEND_ON)
            remember_frame(block_id, frame, &info, chunk, &to);
        atomic_fetch_add(&frames_sent, 1);
        uint32_t packet_id = 0;
        size_t n = jas_gvsp_encode_image_leader(packet, 65536, block_id, info.timestamp_ns, info.pixel_format,
                                                info.width, info.height, info.offset_x, info.offset_y);
        send_paced(lb, fd, &to, packet, n, &link_clock);
        for (size_t off = 0; off < info.length; off += chunk) {
            packet_id++;
            size_t part = info.length - off < chunk ? info.length - off : chunk;
            jas_gvsp_encode_header(packet, 65536, 0, block_id, JAS_GVSP_FORMAT_PAYLOAD, packet_id);
            memcpy(packet + JAS_GVSP_HEADER_SIZE, frame + off, part);
            if (lb->packet_loss > 0 && next_random(lb) < lb->packet_loss) {
                link_clock += (int64_t)((double)(part + 64) * 8.0 / lb->bandwidth_mbit);
                atomic_fetch_add(&packets_dropped, 1);
                continue;
            }
            send_paced(lb, fd, &to, packet, JAS_GVSP_HEADER_SIZE + part, &link_clock);
            atomic_fetch_add(&packets_sent, 1);
        }
        packet_id++;
        n = jas_gvsp_encode_image_trailer(packet, 65536, block_id, packet_id, info.height);
        send_paced(lb, fd, &to, packet, n, &link_clock);
    }
    free(packet);
    free(frame);
    close(fd);
    return NULL;
}

/* Starts or joins the stream thread to follow the camera's acquisition
 * state. Called without the lock. */
static void follow_acquisition(Loopback *lb)
{
    pthread_mutex_lock(&lb->lock);
    int streaming = simcam_is_streaming(lb->cam);
    pthread_mutex_unlock(&lb->lock);
    if (streaming && !lb->stream_running) {
        atomic_store(&lb->stream_stop, 0);
        if (pthread_create(&lb->stream_thread, NULL, stream_main, lb) == 0)
            lb->stream_running = 1;
    } else if (!streaming && lb->stream_running) {
        atomic_store(&lb->stream_stop, 1);
        pthread_join(lb->stream_thread, NULL);
        lb->stream_running = 0;
    }
}

/* ---- control ---- */

static void identity_record(Loopback *lb, JA_CC_DEVICE_INFO *r)
{
    SimIdentity id;
    simcam_get_identity(lb->cam, &id);
    memset(r, 0, sizeof *r);
    r->nMajorVer = 2;
    r->nMinorVer = 0;
    r->nMacAddrHigh = ((uint32_t)id.mac[0] << 8) | id.mac[1];
    r->nMacAddrLow = ((uint32_t)id.mac[2] << 24) | ((uint32_t)id.mac[3] << 16) | ((uint32_t)id.mac[4] << 8) | id.mac[5];
    JA_GIGE_DEVICE_INFO *g = &r->SpecialInfo.stGigEInfo;
    g->nIpCfgOption = JA_IP_CFG_STATIC | JA_IP_CFG_DHCP | JA_IP_CFG_LLA;
    g->nIpCfgCurrent = id.ip_config;
    g->nCurrentIp = lb->address;
    g->nCurrentSubNetMask = id.mask;
    g->nDefultGateWay = id.gateway;
    memcpy(g->chManufacturerName, id.vendor, sizeof g->chManufacturerName);
    memcpy(g->chModelName, id.model, sizeof g->chModelName);
    memcpy(g->chDeviceVersion, id.version, sizeof g->chDeviceVersion);
    memcpy(g->chManufacturerSpecificInfo, id.firmware_version, sizeof id.firmware_version);
    memcpy(g->chSerialNumber, id.serial, sizeof g->chSerialNumber);
    memcpy(g->chUserDefinedName, id.user_name, sizeof g->chUserDefinedName);
}

static int is_controller(const Loopback *lb, uint32_t ip, uint16_t port)
{
    return lb->ccp != 0 && lb->ctrl_ip == ip && lb->ctrl_port == port;
}

static void release_control_locked(Loopback *lb)
{
    lb->ccp = 0;
    lb->ctrl_ip = 0;
    lb->ctrl_port = 0;
    /* A camera that loses its controller stops streaming to it. */
    if (simcam_is_streaming(lb->cam))
        simcam_stop(lb->cam);
}

static uint16_t status_of(int simcam_rc)
{
    return simcam_rc == 0 ? JAS_GVCP_STATUS_SUCCESS
                          : simcam_rc == -2 ? JAS_GVCP_STATUS_WRITE_PROTECT : JAS_GVCP_STATUS_INVALID_ADDRESS;
}

static void handle_command(Loopback *lb, int reply_fd, const uint8_t *buf, size_t len,
                           const struct sockaddr_in *from)
{
    JasGvcpHeader h;
    const uint8_t *p = NULL;
    if (jas_gvcp_decode_cmd(buf, len, &h, &p) != JA_OK)
        return; /* not GVCP: ignored as a device does */
    uint32_t peer_ip = ntohl(from->sin_addr.s_addr);
    uint16_t peer_port = ntohs(from->sin_port);
    uint8_t out[JAS_GVCP_MAX_PACKET + 64];
    uint8_t data[JAS_GVCP_MAX_PACKET];
    size_t data_len = 0;
    uint16_t status = JAS_GVCP_STATUS_SUCCESS;
    int wrote = 0;

    pthread_mutex_lock(&lb->lock);
    int controller = is_controller(lb, peer_ip, peer_port);
    if (controller)
        lb->last_contact_us = now_us();
    int exclusive_elsewhere = lb->ccp != 0 && !controller && (lb->ccp & JAS_GVBS_CCP_EXCLUSIVE);
    int control_elsewhere = lb->ccp != 0 && !controller;

    switch (h.code) {
    case JAS_GVCP_DISCOVERY_CMD: {
        JA_CC_DEVICE_INFO r;
        identity_record(lb, &r);
        jas_gvcp_encode_discovery_data(&r, data);
        data_len = JAS_GVCP_DISCOVERY_DATA_SIZE;
        break;
    }
    case JAS_GVCP_FORCEIP_CMD: {
        uint8_t mac[6];
        uint32_t ip, mask, gateway;
        SimIdentity id;
        simcam_get_identity(lb->cam, &id);
        if (jas_gvcp_decode_forceip(p, h.length, mac, &ip, &mask, &gateway) != JA_OK) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
        } else if (memcmp(mac, id.mac, 6) != 0) {
            pthread_mutex_unlock(&lb->lock);
            return; /* for another device */
        } else if (!servable(ip)) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER; /* not where this camera can live */
        } else {
            /* On the test network the address moves with the camera: the
             * new one is taken before the old one is given back. */
            uint32_t old_address = lb->address;
            int fd = on_test_network && move_address(ip) != 0 ? -1 : bind_udp(ip, JAS_GVCP_PORT, 1);
            int on = 1;
            if (fd >= 0)
                setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            if (fd < 0) {
                if (on_test_network && ip != old_address)
                    move_address(old_address);
                status = JAS_GVCP_STATUS_ERROR;
            } else {
                close(lb->ctl_fd);
                lb->ctl_fd = fd;
                reply_fd = fd; /* the acknowledge comes from the new address */
                lb->address = ip;
                simcam_force_ip(lb->cam, ip, mask, gateway);
            }
        }
        break;
    }
    case JAS_GVCP_READREG_CMD: {
        if (exclusive_elsewhere) {
            status = JAS_GVCP_STATUS_ACCESS_DENIED;
            break;
        }
        unsigned n = h.length / 4;
        if (n == 0 || n > JAS_GVCP_MAX_READREG || h.length % 4) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
            break;
        }
        for (unsigned i = 0; i < n && status == JAS_GVCP_STATUS_SUCCESS; i++) {
            uint32_t address = ((uint32_t)p[4 * i] << 24) | ((uint32_t)p[4 * i + 1] << 16) |
                               ((uint32_t)p[4 * i + 2] << 8) | p[4 * i + 3];
            uint32_t v = 0;
            if (address & 3u) {
                status = JAS_GVCP_STATUS_BAD_ALIGNMENT;
            } else if (address == JAS_GVBS_CCP) {
                v = lb->ccp;
            } else if (address == JAS_GVBS_GVCP_CAPABILITY) {
                int ok;
                v = read_reg_locked(lb, address, &ok);
                v = lb->resend_mode == RESEND_OFF ? v & ~JAS_GVBS_CAP_PACKET_RESEND : v | JAS_GVBS_CAP_PACKET_RESEND;
            } else {
                int ok;
                v = read_reg_locked(lb, address, &ok);
                if (!ok)
                    status = JAS_GVCP_STATUS_INVALID_ADDRESS;
            }
            data[4 * i] = (uint8_t)(v >> 24);
            data[4 * i + 1] = (uint8_t)(v >> 16);
            data[4 * i + 2] = (uint8_t)(v >> 8);
            data[4 * i + 3] = (uint8_t)v;
        }
        data_len = status == JAS_GVCP_STATUS_SUCCESS ? 4u * n : 0;
        break;
    }
    case JAS_GVCP_WRITEREG_CMD: {
        unsigned n = h.length / 8, done = 0;
        if (n == 0 || h.length % 8) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
        }
        for (unsigned i = 0; i < n && status == JAS_GVCP_STATUS_SUCCESS; i++) {
            const uint8_t *q = p + 8 * i;
            uint32_t address = ((uint32_t)q[0] << 24) | ((uint32_t)q[1] << 16) | ((uint32_t)q[2] << 8) | q[3];
            uint32_t v = ((uint32_t)q[4] << 24) | ((uint32_t)q[5] << 16) | ((uint32_t)q[6] << 8) | q[7];
            if (address == JAS_GVBS_CCP) {
                if (control_elsewhere) {
                    status = JAS_GVCP_STATUS_ACCESS_DENIED;
                } else if ((v & (JAS_GVBS_CCP_EXCLUSIVE | JAS_GVBS_CCP_CONTROL)) != 0) {
                    lb->ccp = v & (JAS_GVBS_CCP_EXCLUSIVE | JAS_GVBS_CCP_CONTROL);
                    lb->ctrl_ip = peer_ip;
                    lb->ctrl_port = peer_port;
                    lb->last_contact_us = now_us();
                } else {
                    release_control_locked(lb);
                    wrote = 1;
                }
            } else if (control_elsewhere || lb->ccp == 0) {
                /* Only the controlling application writes. */
                status = JAS_GVCP_STATUS_ACCESS_DENIED;
            } else if (address & 3u) {
                status = JAS_GVCP_STATUS_BAD_ALIGNMENT;
            } else {
                uint8_t b[4] = {q[4], q[5], q[6], q[7]};
                status = status_of(simcam_write(lb->cam, address, b, 4));
                wrote = 1;
            }
            if (status == JAS_GVCP_STATUS_SUCCESS)
                done++;
        }
        data[0] = 0;
        data[1] = 0;
        data[2] = (uint8_t)(done >> 8);
        data[3] = (uint8_t)done;
        data_len = 4;
        break;
    }
    case JAS_GVCP_READMEM_CMD: {
        if (exclusive_elsewhere) {
            status = JAS_GVCP_STATUS_ACCESS_DENIED;
            break;
        }
        if (h.length < 8) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
            break;
        }
        uint32_t address = ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
        uint16_t count = (uint16_t)((p[6] << 8) | p[7]);
        if (count == 0 || count > JAS_GVCP_MAX_READMEM || (count & 3u) || (address & 3u)) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
            break;
        }
        memcpy(data, p, 4);
        int rc = simcam_read(lb->cam, address, data + 4, count);
        /* Reads are whole 32-bit words: the last word of a block whose
         * length is not a multiple of 4 reaches past it. Pad with zeros,
         * as a device's memory map does. */
        for (uint16_t pad = 1; rc == -1 && pad < 4; pad++) {
            if (simcam_read(lb->cam, address, data + 4, count - pad) == 0) {
                memset(data + 4 + count - pad, 0, pad);
                rc = 0;
            }
        }
        status = status_of(rc);
        data_len = status == JAS_GVCP_STATUS_SUCCESS ? 4u + count : 0;
        break;
    }
    case JAS_GVCP_WRITEMEM_CMD: {
        if (h.length < 8 || (h.length & 3u)) {
            status = JAS_GVCP_STATUS_INVALID_PARAMETER;
        } else if (control_elsewhere || lb->ccp == 0) {
            status = JAS_GVCP_STATUS_ACCESS_DENIED;
        } else {
            uint32_t address = ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
            status = (address & 3u) ? JAS_GVCP_STATUS_BAD_ALIGNMENT
                                    : status_of(simcam_write(lb->cam, address, p + 4, h.length - 4u));
            wrote = 1;
        }
        uint16_t done = status == JAS_GVCP_STATUS_SUCCESS ? (uint16_t)(h.length - 4u) : 0;
        data[0] = 0;
        data[1] = 0;
        data[2] = (uint8_t)(done >> 8);
        data[3] = (uint8_t)done;
        data_len = 4;
        break;
    }
    case JAS_GVCP_PACKETRESEND_CMD: {
        /* Never acknowledged: the answer is the packets themselves, on the
         * stream channel. Only the controlling application's host asks. */
        int mode = lb->resend_mode;
        uint32_t source = lb->address;
        int asker = lb->ccp != 0 && peer_ip == lb->ctrl_ip;
        pthread_mutex_unlock(&lb->lock);
        atomic_fetch_add(&resend_requests, 1);
        if (mode != RESEND_ON || !asker || (h.flags & JAS_GVCP_FLAG_EXTENDED_IDS) ||
            h.length < JAS_GVCP_PACKETRESEND_SIZE)
            return;
        uint16_t block = (uint16_t)((p[2] << 8) | p[3]);
        uint32_t first = (((uint32_t)p[4] << 24) | ((uint32_t)p[5] << 16) | ((uint32_t)p[6] << 8) | p[7]) & 0xFFFFFFu;
        uint32_t last = (((uint32_t)p[8] << 24) | ((uint32_t)p[9] << 16) | ((uint32_t)p[10] << 8) | p[11]) & 0xFFFFFFu;
        resend_packets(source, block, first, last);
        return;
    }
    default:
        status = JAS_GVCP_STATUS_NOT_IMPLEMENTED;
        break;
    }
    pthread_mutex_unlock(&lb->lock);

    if (wrote)
        follow_acquisition(lb);
    if ((h.flags & JAS_GVCP_FLAG_ACK_REQUIRED) == 0)
        return;
    size_t n = jas_gvcp_encode_ack(out, sizeof out, status, (uint16_t)(h.code + 1), h.id, data, data_len);
    struct sockaddr_in to = *from;
    if (h.code == JAS_GVCP_DISCOVERY_CMD && (h.flags & JAS_GVCP_FLAG_BROADCAST_ACK)) {
        /* Answer as a camera on another subnet must: by broadcast, on
         * loopback's broadcast address, or the limited broadcast on the
         * test network (the camera does not know the host's subnet). */
        to.sin_addr.s_addr = htonl(on_test_network ? 0xFFFFFFFFu : 0x7FFFFFFFu);
    }
    if (n > 0)
        sendto(reply_fd, out, n, 0, (const struct sockaddr *)&to, sizeof to);
}

static void check_heartbeat(Loopback *lb)
{
    pthread_mutex_lock(&lb->lock);
    int released = 0;
    if (lb->ccp != 0) {
        int ok;
        uint32_t timeout_ms = read_reg_locked(lb, JAS_GVBS_HEARTBEAT_TIMEOUT, &ok);
        if (!ok || timeout_ms < 500)
            timeout_ms = 3000;
        if (now_us() - lb->last_contact_us > (int64_t)timeout_ms * 1000) {
            release_control_locked(lb);
            released = 1;
        }
    }
    pthread_mutex_unlock(&lb->lock);
    if (released)
        follow_acquisition(lb);
}

static void on_signal(int sig)
{
    (void)sig;
    atomic_store(&quit, 1);
}

/* Writes a start setting into the camera's register, as a client would:
 * big-endian, with the device's checks. */
static int set_start_value(SimCamera *cam, const char *feature, const char *text)
{
    char *end = NULL;
    unsigned long long v = strtoull(text, &end, 0);
    uint64_t address;
    uint32_t length;
    if (end == text || *end != '\0' || simcam_register(cam, feature, &address, &length) != 0 || length > 8) {
        fprintf(stderr, "jas_loopback_camera: cannot set %s to %s\n", feature, text);
        return -1;
    }
    uint8_t be[8];
    for (uint32_t i = 0; i < length; i++)
        be[i] = (uint8_t)(v >> (8 * (length - 1 - i)));
    if (simcam_write(cam, address, be, length) != 0) {
        fprintf(stderr, "jas_loopback_camera: the %s model refuses %s %s\n", simcam_model(cam), feature, text);
        return -1;
    }
    return 0;
}

static void usage(void)
{
    fprintf(stderr, "usage: jas_loopback_camera --address 127.0.0.N [--broadcast B] [--model M] [--serial S] [--mac M]\n"
                    "  [--mask M] [--gateway G] [--ip-config N] [--user-name U] [--model-name N]\n"
                    "  [--version V] [--vendor V] [--packet-loss P] [--packet-resend on|off|ignore]\n"
                    "  [--frame-rate F] [--width W] [--height H] [--pixel-format CODE]\n"
                    "  [--bandwidth MBIT] [--still-frame on|off] [--time-limit S]\n"
                    "  (--help: what each option does and its default)\n");
}

static void help(void)
{
    printf("usage: jas_loopback_camera --address A [options]\n"
           "A simulated GigE Vision camera serving at address A, for tests and for trying\n"
           "the programs without a camera. Off loopback it runs only on the test network's\n"
           "camera side (scripts/netns: nsenter --net=\"$JAS_TESTNET_CAMERA_NETNS\" ...).\n"
           "\n"
           "  --address A        address to serve (required): 127.x, or on the test network\n"
           "                     192.168.10.64/26 or 10.77.0.0/24\n"
           "  --broadcast B      the segment's broadcast address to listen on\n"
           "                     (default 127.255.255.255 on loopback; on the test network\n"
           "                     give 192.168.10.255)\n"
           "  --model M          simulated model (default color, 1920x1080)\n"
           "  --serial S  --mac M  --mask M  --gateway G  --user-name U  --model-name N\n"
           "  --version V  --vendor V\n"
           "                     identity (default: the model's own)\n"
           "  --ip-config N      IP configuration word, bit 0 static, 1 DHCP, 2 LLA\n"
           "                     (default: the model's own)\n"
           "  --packet-loss P    drops each stream data packet with probability P (default 0)\n"
           "  --packet-resend M  on (default), off, or ignore (offered, never answered)\n"
           "  --frame-rate F     frames per second, which its rate nodes then say\n"
           "                     (default: the model's timing)\n"
           "  --width W  --height H  --pixel-format CODE\n"
           "                     the image it starts with (default: the model's own)\n"
           "  --bandwidth MBIT   stream link speed in Mbit/s (default 1000)\n"
           "  --still-frame M    on: every frame repeats the last pixels drawn (default off)\n"
           "  --time-limit S     exits after S seconds (default 60, at most 3600); 0: runs\n"
           "                     until SIGTERM or SIGINT\n"
           "\n"
           "Prints \"ready\" once it listens and, on exit, what it streamed.\n");
}

int main(int argc, char **argv)
{
    const char *model = "color";
    uint32_t address = 0;
    uint32_t broadcast = 0;
    double time_limit = 60;
    Loopback lb;
    memset(&lb, 0, sizeof lb);
    lb.bandwidth_mbit = 1000;
    lb.rng = 0x9E3779B97F4A7C15ull;

    SimIdentity id;
    int have_identity_option = 0;
    const char *serial = NULL, *mac = NULL, *mask = NULL, *gateway = NULL, *ipcfg = NULL, *user = NULL;
    const char *model_name = NULL, *version = NULL, *vendor = NULL;
    const char *width = NULL, *height = NULL, *pixel_format = NULL;
    for (int i = 1; i < argc; i++) {
        const char *opt = argv[i];
        if (!strcmp(opt, "--help") || !strcmp(opt, "-h")) {
            help();
            return 0;
        }
        const char *val = i + 1 < argc ? argv[i + 1] : NULL;
        if (val == NULL) {
            usage();
            return 2;
        }
        i++;
        if (!strcmp(opt, "--address")) {
            if (!parse_ipv4(val, &address)) {
                fprintf(stderr, "jas_loopback_camera: %s is no address\n", val);
                return 2;
            }
        } else if (!strcmp(opt, "--broadcast")) {
            if (!parse_ipv4(val, &broadcast)) {
                fprintf(stderr, "jas_loopback_camera: %s is no address\n", val);
                return 2;
            }
        } else if (!strcmp(opt, "--model")) {
            model = val;
        } else if (!strcmp(opt, "--serial")) {
            serial = val;
        } else if (!strcmp(opt, "--mac")) {
            mac = val;
        } else if (!strcmp(opt, "--mask")) {
            mask = val;
        } else if (!strcmp(opt, "--gateway")) {
            gateway = val;
        } else if (!strcmp(opt, "--ip-config")) {
            ipcfg = val;
        } else if (!strcmp(opt, "--user-name")) {
            user = val;
        } else if (!strcmp(opt, "--model-name")) {
            model_name = val;
        } else if (!strcmp(opt, "--version")) {
            version = val;
        } else if (!strcmp(opt, "--vendor")) {
            vendor = val;
        } else if (!strcmp(opt, "--packet-loss")) {
            lb.packet_loss = atof(val);
        } else if (!strcmp(opt, "--packet-resend")) {
            if (!strcmp(val, "on"))
                lb.resend_mode = RESEND_ON;
            else if (!strcmp(val, "off"))
                lb.resend_mode = RESEND_OFF;
            else if (!strcmp(val, "ignore"))
                lb.resend_mode = RESEND_IGNORE;
            else {
                usage();
                return 2;
            }
        } else if (!strcmp(opt, "--frame-rate")) {
            lb.frame_rate = atof(val);
        } else if (!strcmp(opt, "--width")) {
            width = val;
        } else if (!strcmp(opt, "--height")) {
            height = val;
        } else if (!strcmp(opt, "--pixel-format")) {
            pixel_format = val;
        } else if (!strcmp(opt, "--bandwidth")) {
            lb.bandwidth_mbit = atof(val);
        } else if (!strcmp(opt, "--still-frame")) {
            if (!strcmp(val, "on") || !strcmp(val, "off")) {
                lb.still_frame = !strcmp(val, "on");
            } else {
                usage();
                return 2;
            }
        } else if (!strcmp(opt, "--time-limit")) {
            time_limit = atof(val);
        } else {
            usage();
            return 2;
        }
        have_identity_option = 1;
    }
    (void)have_identity_option;
    if (address != 0 && !is_loopback(address)) {
        if (!only_test_interfaces()) {
            fprintf(stderr, "jas_loopback_camera: %s is off loopback, and this is not the test network's "
                            "camera side (scripts/netns)\n",
                    inet_ntoa((struct in_addr){htonl(address)}));
            return 2;
        }
        on_test_network = 1;
    }
    if (broadcast == 0)
        broadcast = on_test_network ? 0 : 0x7FFFFFFFu;
    if (address == 0 || broadcast == 0 || !servable(address) || time_limit < 0 || time_limit > 3600 || lb.packet_loss < 0 || lb.packet_loss > 1 ||
        lb.frame_rate < 0 || lb.frame_rate > 10000 || lb.bandwidth_mbit < 1) {
        usage();
        return 2;
    }

    SimCamera *defaults = simcam_new(model, NULL);
    if (defaults == NULL) {
        fprintf(stderr, "jas_loopback_camera: unknown model %s\n", model);
        return 2;
    }
    simcam_get_identity(defaults, &id);
    simcam_free(defaults);
    id.ip = address;
    if (mac && !parse_mac(mac, id.mac)) {
        fprintf(stderr, "jas_loopback_camera: bad MAC %s\n", mac);
        return 2;
    }
    if ((mask && !parse_ipv4(mask, &id.mask)) || (gateway && !parse_ipv4(gateway, &id.gateway))) {
        fprintf(stderr, "jas_loopback_camera: bad mask or gateway\n");
        return 2;
    }
    if (ipcfg)
        id.ip_config = (uint32_t)strtoul(ipcfg, NULL, 0) & 7u;
    if (serial)
        set_text(id.serial, sizeof id.serial, serial);
    if (user)
        set_text(id.user_name, sizeof id.user_name, user);
    if (model_name)
        set_text(id.model, sizeof id.model, model_name);
    if (version)
        set_text(id.version, sizeof id.version, version);
    if (vendor)
        set_text(id.vendor, sizeof id.vendor, vendor);
    id.persistent_ip = id.ip;
    id.persistent_mask = id.mask;
    id.persistent_gateway = id.gateway;

    lb.cam = simcam_new(model, &id);
    if (user != NULL) {
        /* An empty name is a name too: the model's default must not stay. */
        char name[16];
        set_text(name, sizeof name, user);
        simcam_write(lb.cam, JAS_GVBS_USER_NAME, name, sizeof name);
    }
    /* The rate it sends is the rate its nodes say. */
    if (lb.frame_rate > 0)
        simcam_set_frame_rate(lb.cam, lb.frame_rate);
    if ((pixel_format && set_start_value(lb.cam, "PixelFormat", pixel_format) != 0) ||
        (width && set_start_value(lb.cam, "Width", width) != 0) ||
        (height && set_start_value(lb.cam, "Height", height) != 0)) {
        simcam_free(lb.cam);
        return 2;
    }
    lb.address = address;
    if (on_test_network && (start_keeper() != 0 || move_address(address) != 0)) {
        simcam_free(lb.cam);
        return 1;
    }
    pthread_mutex_init(&lb.lock, NULL);
    lb.ctl_fd = bind_udp(address, JAS_GVCP_PORT, 1);
    int one = 1;
    if (lb.ctl_fd >= 0)
        setsockopt(lb.ctl_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    lb.bcast_fd = bind_udp(broadcast, JAS_GVCP_PORT, 1);
    /* A camera hears the limited broadcast too, whatever its subnet. */
    lb.lbcast_fd = bind_udp(0xFFFFFFFFu, JAS_GVCP_PORT, 1);
    if (lb.lbcast_fd >= 0)
        setsockopt(lb.lbcast_fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one);
    /* The host keeps a copy of every broadcast it sends out of an interface;
     * a camera on loopback must not hear the copy of one sent out of the
     * test network. */
    const unsigned own_ifindex = on_test_network ? 0 : if_nametoindex("lo");
    if (lb.ctl_fd < 0 || lb.bcast_fd < 0 || lb.lbcast_fd < 0) {
        fprintf(stderr, "jas_loopback_camera: cannot listen on %s:%d: %s\n", inet_ntoa((struct in_addr){htonl(address)}),
                JAS_GVCP_PORT, strerror(errno));
        return 1;
    }

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);

    printf("ready\n");
    fflush(stdout);

    int64_t end = time_limit > 0 ? now_us() + (int64_t)(time_limit * 1e6) : INT64_MAX;
    while (!atomic_load(&quit) && now_us() < end) {
        struct pollfd fds[3] = {{lb.ctl_fd, POLLIN, 0}, {lb.bcast_fd, POLLIN, 0}, {lb.lbcast_fd, POLLIN, 0}};
        int n = poll(fds, 3, 50);
        for (int i = 0; n > 0 && i < 3; i++) {
            if (!(fds[i].revents & POLLIN))
                continue;
            uint8_t buf[2048];
            struct sockaddr_in from;
            unsigned arrived_on = 0;
            ssize_t got = receive_datagram(fds[i].fd, buf, sizeof buf, &from, &arrived_on);
            if (got > 0 && (fds[i].fd != lb.lbcast_fd || own_ifindex == 0 || arrived_on == own_ifindex))
                handle_command(&lb, lb.ctl_fd, buf, (size_t)got, &from);
        }
        check_heartbeat(&lb);
    }
    atomic_store(&quit, 1);
    if (lb.stream_running)
        pthread_join(lb.stream_thread, NULL);
    printf("frames %llu packets %llu dropped %llu resent %llu requests %llu\n", atomic_load(&frames_sent),
           atomic_load(&packets_sent), atomic_load(&packets_dropped), atomic_load(&packets_resent),
           atomic_load(&resend_requests));
    fflush(stdout);
    close(lb.ctl_fd);
    close(lb.bcast_fd);
    close(lb.lbcast_fd);
    if (on_test_network) {
        /* The address goes with the camera; the keeper then ends. */
        move_address(0);
        if (keeper_fd >= 0)
            close(keeper_fd);
        if (keeper_pid > 0)
            waitpid(keeper_pid, NULL, 0);
    }
    simcam_free(lb.cam);
    return 0;
}
