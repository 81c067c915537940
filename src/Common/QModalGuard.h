// Owns a dialog made on the heap for one modal run.
//
// A dialog's parent may be deleted while the dialog runs its own event loop:
// a page of the Features dialog is deleted there, children and all, when
// its camera is lost. A dialog held by a plain owner would then be deleted
// a second time when the run ends. The guard deletes the dialog only when it
// still exists, and tests false once it has gone with its parent, so the
// caller reads nothing from it.
#ifndef QMODALGUARD_H
#define QMODALGUARD_H

#include <QPointer>

template <class TDialog>
class QModalGuard
{
public:
    explicit QModalGuard(TDialog* pDialog) : m_pDialog(pDialog) {}
    ~QModalGuard() { delete m_pDialog.data(); }
    QModalGuard(const QModalGuard&) = delete;
    QModalGuard& operator=(const QModalGuard&) = delete;

    TDialog* get() const { return m_pDialog.data(); }
    TDialog* operator->() const { return m_pDialog.data(); }
    explicit operator bool() const { return !m_pDialog.isNull(); }

private:
    QPointer<TDialog> m_pDialog;
};

#endif
