/* The guard of a GigE Vision stream socket (see stream_guard.h).
 *
 * Aravis does not hand out its stream socket, and a filter attached to a
 * socket already bound leaves what it queued before unchecked. So, with
 * Aravis's thread stopped, its socket is found among the process's
 * descriptors by its local port, and a socket of ours takes its place
 * under the same descriptor: the filter attached first, then bound to the
 * same address and port. Aravis's thread then starts again on it. The
 * camera sends nothing before acquisition starts, so no frame is lost.
 *
 * Counting: the kernel drops what a socket filter refuses without telling
 * anyone but the socket's drop counter, which also counts packets lost to
 * a full receive buffer (those show as missing packets already). So the
 * stream socket is open to a second socket of ours on its port, and the
 * same checks, as the port's reuse selector, steer refused packets to
 * ours: each one read there (or dropped there, when ours was full) was
 * refused. The stream socket keeps its filter whatever the selector does.
 * Should the kernel refuse the selector, the stream socket's drop counter
 * stands in. */
#define _GNU_SOURCE /* dup3 */
#include "internal/stream_guard.h"
#include "internal/sync.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

/* IPv4 and UDP headers in front of every packet; the GVSP header is 8
 * bytes, or 20 with extended ids (status, flags, format, 64-bit block id,
 * 32-bit packet id). */
#define GUARD_IP_UDP 28u
#define GUARD_UDP_HEADER 8u
#define GUARD_GVSP_HEADER 8u
#define GUARD_GVSP_HEADER_EXTENDED 20u
#define GUARD_EXTENDED_FLAG 0x80u
#define GUARD_PACKET_ID_MASK 0x00FFFFFFu
/* Offset of the IPv4 source address in the network header. */
#define GUARD_IP_SOURCE 12

struct JasStreamGuard {
    JasMutex lock;                /* the counting */
    int stream_fd;                /* our duplicate of Aravis's socket */
    int quarantine_fd;            /* ours in the port's reuse group, -1: none */
    uint32_t drops_at_start;      /* of the socket that counts */
    uint64_t received;            /* refused packets read from ours */
};

/* The highest packet id a frame of the rule can carry: its trailer's. */
static uint32_t last_packet(const JasStreamRule *rule, int extended_ids)
{
    unsigned overhead = GUARD_IP_UDP + (extended_ids ? GUARD_GVSP_HEADER_EXTENDED : GUARD_GVSP_HEADER);
    size_t block = rule->packet_size > overhead ? rule->packet_size - overhead : 1;
    uint64_t blocks = (rule->payload + block - 1) / block;
    uint64_t last = blocks + 1; /* the leader is packet 0, the trailer follows the blocks */
    return last > UINT32_MAX ? UINT32_MAX : (uint32_t)last;
}

/* The program: `pass` for a packet the camera could have sent, `refuse`
 * otherwise. `base` is where the GVSP header starts in what the program
 * sees: after the UDP header for a socket filter, at once for a reuse
 * selector. Loads past the end of the packet end the program with 0. */
enum { GUARD_PROGRAM_LENGTH = 15 };

static void guard_program(struct sock_filter *p, unsigned base, const JasStreamRule *rule, uint32_t pass,
                          uint32_t refuse)
{
    const uint8_t to_refuse_from_flag = rule->extended_ids ? 3 : 8;
    const struct sock_filter program[GUARD_PROGRAM_LENGTH] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, (uint32_t)(SKF_NET_OFF + GUARD_IP_SOURCE)),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, rule->camera, 0, 12),
        /* 2 */ BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
        /* 3 */ BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, base + GUARD_GVSP_HEADER, 0, 10),
        /* 4 */ BPF_STMT(BPF_LD | BPF_B | BPF_ABS, base + 4),
        /* 5 */ BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, GUARD_EXTENDED_FLAG, to_refuse_from_flag, 0),
        /* standard header: 24-bit packet id after the format byte */
        /* 6 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, base + 4),
        /* 7 */ BPF_STMT(BPF_ALU | BPF_AND | BPF_K, GUARD_PACKET_ID_MASK),
        /* 8 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, last_packet(rule, 0), 5, 4),
        /* extended ids: 32-bit packet id after the 64-bit block id */
        /* 9 */ BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
        /* 10 */ BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, base + GUARD_GVSP_HEADER_EXTENDED, 0, 3),
        /* 11 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, base + 16),
        /* 12 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, last_packet(rule, 1), 1, 0),
        /* 13 */ BPF_STMT(BPF_RET | BPF_K, pass),
        /* 14 */ BPF_STMT(BPF_RET | BPF_K, refuse),
    };
    memcpy(p, program, sizeof program);
}

static int socket_drops(int fd, uint32_t *drops)
{
    uint32_t info[SK_MEMINFO_VARS] = {0};
    socklen_t length = sizeof info;
    if (getsockopt(fd, SOL_SOCKET, SO_MEMINFO, info, &length) != 0 || length <= SK_MEMINFO_DROPS * sizeof info[0])
        return -1;
    *drops = info[SK_MEMINFO_DROPS];
    return 0;
}

static int is_udp4(int fd)
{
    int domain = 0, type = 0;
    socklen_t l1 = sizeof domain, l2 = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &l1) == 0 && domain == AF_INET &&
           getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &l2) == 0 && type == SOCK_DGRAM;
}

static int local_address(int fd, struct sockaddr_in *out)
{
    socklen_t length = sizeof *out;
    memset(out, 0, sizeof *out);
    return getsockname(fd, (struct sockaddr *)out, &length) == 0 && out->sin_family == AF_INET ? 0 : -1;
}

/* The descriptor of the process's one IPv4 UDP socket bound to `port`,
 * and a duplicate of ours that holds it; -1 when there is none, or more
 * than one. */
static int find_socket(uint16_t port, int *held_out)
{
    DIR *dir = opendir("/proc/self/fd");
    if (dir == NULL)
        return -1;
    int found = -1, held_found = -1, matches = 0;
    struct dirent *e;
    while ((e = readdir(dir)) != NULL) {
        char *end = NULL;
        long fd = strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == dirfd(dir))
            continue;
        /* Hold it first: a descriptor closed and reused meanwhile is then
         * checked as what it now is. */
        int held = fcntl((int)fd, F_DUPFD_CLOEXEC, 0);
        if (held < 0)
            continue;
        struct stat st;
        struct sockaddr_in sa;
        if (fstat(held, &st) == 0 && S_ISSOCK(st.st_mode) && is_udp4(held) && local_address(held, &sa) == 0 &&
            ntohs(sa.sin_port) == port) {
            matches++;
            if (held_found >= 0)
                close(held_found);
            held_found = held;
            found = (int)fd;
        } else {
            close(held);
        }
    }
    closedir(dir);
    if (matches != 1) {
        if (held_found >= 0)
            close(held_found);
        return -1;
    }
    *held_out = held_found;
    return found;
}

static int same_file(int a, int b)
{
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

/* Puts a socket of ours, filter attached before it is bound, in the place
 * of Aravis's stream socket: same descriptor, same local address and
 * receive buffer, open to a second socket on its port. Aravis's thread
 * must be stopped. Returns our descriptor of it, -1 on failure (the
 * stream is then unusable). */
static int replace_socket(uint16_t port, const struct sock_fprog *filter, size_t payload)
{
    int held = -1;
    int aravis = find_socket(port, &held);
    if (aravis < 0)
        return -1;
    struct sockaddr_in sa;
    int rcvbuf = 0;
    socklen_t l = sizeof rcvbuf;
    int one = 1;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || local_address(held, &sa) != 0 || getsockopt(held, SOL_SOCKET, SO_RCVBUF, &rcvbuf, &l) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, filter, sizeof *filter) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 || !same_file(aravis, held)) {
        if (fd >= 0)
            close(fd);
        close(held);
        return -1;
    }
    /* The kernel reports twice what it holds; ask for what was asked, or
     * for room for a few frames where that is more: with the library's
     * packet ring turned off this buffer is all that holds a burst while
     * the receiving thread waits for a processor. Beyond the system's
     * limit only a privileged process gets it; others keep the limit. */
    rcvbuf /= 2;
    const size_t room = payload > ((size_t)64 << 20) / 4 ? (size_t)64 << 20 : payload * 4;
    int wanted = (int)room > rcvbuf ? (int)room : rcvbuf;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &wanted, sizeof wanted) != 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
    close(held);
    /* Closes Aravis's socket, which frees the port for ours. */
    if (dup3(fd, aravis, O_CLOEXEC) < 0 || bind(fd, (struct sockaddr *)&sa, sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* A socket of ours on the stream socket's port, to which the port's
 * reuse selector steers what the filter refuses; -1 when the kernel
 * refuses it. */
static int quarantine_new(int stream_fd, const JasStreamRule *rule)
{
    struct sockaddr_in sa;
    if (local_address(stream_fd, &sa) != 0)
        return -1;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    struct sock_filter code[GUARD_PROGRAM_LENGTH];
    /* The stream socket came first on the port: index 0; ours is 1. */
    guard_program(code, 0, rule, 0, 1);
    struct sock_fprog program = {GUARD_PROGRAM_LENGTH, code};
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
        bind(fd, (struct sockaddr *)&sa, sizeof sa) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof program) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* Reads away what the socket holds; how many packets that was. */
static uint64_t drain(int fd)
{
    uint64_t n = 0;
    char byte;
    while (recv(fd, &byte, sizeof byte, MSG_DONTWAIT | MSG_TRUNC) >= 0)
        n++;
    return n;
}

JasStreamGuard *jas_stream_guard_new(ArvStream *stream, const JasStreamRule *rule)
{
    if (!ARV_IS_GV_STREAM(stream))
        return NULL;
    arv_stream_stop_thread(stream, FALSE);
    struct sock_filter code[GUARD_PROGRAM_LENGTH];
    /* A UDP socket's filter sees the UDP header first. */
    guard_program(code, GUARD_UDP_HEADER, rule, 0xFFFFFFFFu, 0);
    struct sock_fprog filter = {GUARD_PROGRAM_LENGTH, code};
    int fd = replace_socket(arv_gv_stream_get_port(ARV_GV_STREAM(stream)), &filter, rule->payload);
    JasStreamGuard *g = fd >= 0 ? calloc(1, sizeof *g) : NULL;
    if (g != NULL) {
        jas_mutex_init(&g->lock);
        g->stream_fd = fd;
        g->quarantine_fd = quarantine_new(fd, rule);
        int counting = g->quarantine_fd >= 0 ? g->quarantine_fd : fd;
        if (socket_drops(counting, &g->drops_at_start) != 0)
            g->drops_at_start = 0;
    } else if (fd >= 0) {
        close(fd);
    }
    arv_stream_start_thread(stream);
    return g;
}

uint64_t jas_stream_guard_refused(JasStreamGuard *g)
{
    jas_mutex_lock(&g->lock);
    uint32_t drops = g->drops_at_start;
    if (g->quarantine_fd >= 0) {
        g->received += drain(g->quarantine_fd);
        socket_drops(g->quarantine_fd, &drops);
    } else {
        socket_drops(g->stream_fd, &drops);
    }
    uint64_t refused = g->received + (uint32_t)(drops - g->drops_at_start);
    jas_mutex_unlock(&g->lock);
    return refused;
}

void jas_stream_guard_free(JasStreamGuard *g)
{
    if (g == NULL)
        return;
    if (g->quarantine_fd >= 0)
        close(g->quarantine_fd);
    close(g->stream_fd);
    jas_mutex_clear(&g->lock);
    free(g);
}
