#ifndef CSRCONTEXTGUARD_H
#define CSRCONTEXTGUARD_H

class CSRXgl;

// Makes a sub-port's GLX context current for its scope and releases it on
// every exit path. Use with g_csContext held.
class CSRContextGuard
{
public:
    CSRContextGuard(CSRXgl* pXgl, void* hWnd);
    ~CSRContextGuard();
    CSRContextGuard(const CSRContextGuard&) = delete;
    CSRContextGuard& operator=(const CSRContextGuard&) = delete;

    bool Bound() const { return m_bBound; }
    // Releases now; false when the release itself failed.
    bool Release();

private:
    CSRXgl* m_pXgl;
    void* m_hWnd;
    bool m_bBound;
};

#endif
