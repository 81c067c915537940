/*
 * gcstring: the string type of the GenApi-style node access.
 *
 * Threads: a value type; one object is not shared between threads
 * without the caller's own lock.
 */
#ifndef GENICAM_GCSTRING_H
#define GENICAM_GCSTRING_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace GenICam_3_0 {

// A std::string that also converts to a C string, as node names and
// values are passed around as both.
class gcstring {
public:
    gcstring() = default;
    gcstring(const char *psz) : m_str(psz ? psz : "") {}
    gcstring(const char *psz, size_t count) : m_str(psz ? std::string(psz, count) : std::string()) {}
    gcstring(const std::string &str) : m_str(str) {}

    const char *c_str() const { return m_str.c_str(); }
    operator const char *() const { return m_str.c_str(); }
    const std::string &toStdString() const { return m_str; }
    size_t size() const { return m_str.size(); }
    size_t length() const { return m_str.size(); }
    bool empty() const { return m_str.empty(); }

    gcstring &operator+=(const gcstring &other) { m_str += other.m_str; return *this; }
    friend gcstring operator+(const gcstring &a, const gcstring &b) { return gcstring(a.m_str + b.m_str); }
    friend bool operator==(const gcstring &a, const gcstring &b) { return a.m_str == b.m_str; }
    friend bool operator!=(const gcstring &a, const gcstring &b) { return a.m_str != b.m_str; }
    friend bool operator==(const gcstring &a, const char *b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const gcstring &a, const char *b) { return !(a == b); }
    friend bool operator<(const gcstring &a, const gcstring &b) { return a.m_str < b.m_str; }
    friend std::ostream &operator<<(std::ostream &os, const gcstring &s) { return os << s.m_str; }

private:
    std::string m_str;
};

typedef std::vector<gcstring> gcstring_vector;

} // namespace GenICam_3_0

#endif
