// Keeps the main window's layout between runs: which docks the view flags
// show, and the window's geometry with the arrangement of its docks and
// toolbar. The layout is stored once, when the window closes; a window that
// never reached the screen stores nothing, so a failed start keeps the
// layout of the last good run.
#ifndef QJASLAYOUTSTORE_H
#define QJASLAYOUTSTORE_H

#include <QByteArray>

class QDockWidget;
class QMainWindow;

class QJasLayoutStore
{
public:
    explicit QJasLayoutStore(QMainWindow& window);

    QJasLayoutStore(const QJasLayoutStore&) = delete;
    QJasLayoutStore& operator=(const QJasLayoutStore&) = delete;

    // The docks the view flags switch; any may be null.
    void SetDocks(QDockWidget* pFeatureDock, QDockWidget* pLogDock, QDockWidget* pEmbeddedDock);

    // View flags: 1 the Feature dock, 6 (both bits) the Log dock, 8 the
    // Embedded Information dock. Loading hides the docks whose bits are
    // clear; saving records which docks are shown, until the layout of the
    // closing window has been stored.
    void LoadViewFlags();
    void SaveViewFlags();
    int ViewFlags() const { return m_nViewFlags; }

    // The window's geometry and dock arrangement. Reading applies them to
    // the window as it is built and keeps the stored arrangement for
    // ApplyShownLayout().
    void ReadLayout();
    void WriteLayout();
    // Once the window is laid out on screen (the dock tab bars exist only
    // then): applies the stored arrangement again, so that the dock sizes
    // and the tab in front are those stored. False when nothing was stored.
    bool ApplyShownLayout();

    // The window is on screen: from now on there is a layout to keep.
    void OnShown() { m_bShown = true; }
    // The user closes the window: stores the view flags and the layout as
    // they are on screen now, before anything is torn down.
    void StoreAtClose();
    // The window is released without a close (its owner deletes it): the
    // layout is stored unless the close stored it or it was never shown.
    void StoreAtRelease();

private:
    QMainWindow& m_window;
    QDockWidget* m_pFeatureDock = nullptr;
    QDockWidget* m_pLogDock = nullptr;
    QDockWidget* m_pEmbeddedDock = nullptr;
    int m_nViewFlags = 3;
    QByteArray m_storedState;
    bool m_bShown = false;
    // What the docks do while the closed window is torn down no longer
    // counts.
    bool m_bStored = false;
};

#endif
