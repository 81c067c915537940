/*
 * Saves and restores the main window's layout in two places: dock visibility as a bit mask through
 * QLocalCfg, geometry and dock arrangement through QSettings. ReadLayout() leaves the accepted
 * arrangement in m_storedState for one later ApplyShownLayout(). OnShown() and StoreAtClose() set
 * the two flags that decide whether anything is written at the end.
 */
#include "QJasLayoutStore.h"

#include "QLocalCfg.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QSettings>

QJasLayoutStore::QJasLayoutStore(QMainWindow& window)
    : m_window(window)
{
}

void QJasLayoutStore::SetDocks(QDockWidget* pFeatureDock, QDockWidget* pLogDock, QDockWidget* pEmbeddedDock)
{
    m_pFeatureDock = pFeatureDock;
    m_pLogDock = pLogDock;
    m_pEmbeddedDock = pEmbeddedDock;
}

void QJasLayoutStore::LoadViewFlags()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return;
    m_nViewFlags = pCfg->GetViewShowFlage();
    // Docks are only hidden here, never shown. A value of 3 keeps the Feature dock but hides the
    // Log dock, because 3 & 6 is 2, and the embedded one, because bit 8 is clear.
    if (m_pFeatureDock && !(m_nViewFlags & 1))
        m_pFeatureDock->hide();
    if (m_pLogDock && (m_nViewFlags & 6) != 6)
        m_pLogDock->hide();
    if (m_pEmbeddedDock && !(m_nViewFlags & 8))
        m_pEmbeddedDock->hide();
}

void QJasLayoutStore::SaveViewFlags()
{
    if (m_bStored)
        return;
    int nFlags = 0;
    // isHidden() reflects the dock's own state, so a dock still counts as shown while its window
    // is not visible. Feature and Log alone give 1 + 6 = 7.
    if (m_pFeatureDock && !m_pFeatureDock->isHidden())
        nFlags += 1;
    if (m_pLogDock && !m_pLogDock->isHidden())
        nFlags += 6;
    if (m_pEmbeddedDock && !m_pEmbeddedDock->isHidden())
        nFlags += 8;
    m_nViewFlags = nFlags;
    if (QLocalCfg* pCfg = QLocalCfg::Instance())
        pCfg->SetViewShowFlage(nFlags);
}

void QJasLayoutStore::ReadLayout()
{
    QSettings settings(QStringLiteral("Software Inc."), QStringLiteral("Icon Editor"));
    settings.beginGroup(QStringLiteral("mainWindow"));
    m_window.restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    const QByteArray state = settings.value(QStringLiteral("state")).toByteArray();
    // A state that restoreState() refuses, an empty one included, is not kept for the second pass.
    m_storedState = m_window.restoreState(state, 0) ? state : QByteArray();
    settings.endGroup();
}

bool QJasLayoutStore::ApplyShownLayout()
{
    if (m_storedState.isEmpty())
        return false;
    const bool bApplied = m_window.restoreState(m_storedState, 0);
    m_storedState.clear();
    return bApplied;
}

void QJasLayoutStore::WriteLayout()
{
    QSettings settings(QStringLiteral("Software Inc."), QStringLiteral("Icon Editor"));
    settings.beginGroup(QStringLiteral("mainWindow"));
    settings.setValue(QStringLiteral("geometry"), m_window.saveGeometry());
    // The version number 0 has to match the one passed to restoreState(), which rejects a state
    // saved under another.
    settings.setValue(QStringLiteral("state"), m_window.saveState(0));
    settings.endGroup();
}

void QJasLayoutStore::StoreAtClose()
{
    // A close by the window manager hides every dock as it destroys the
    // window, which would otherwise be stored as "all hidden".
    if (!m_bShown || m_bStored)
        return;
    // Must come before m_bStored is set, because SaveViewFlags() does nothing afterwards.
    SaveViewFlags();
    WriteLayout();
    m_bStored = true;
}

void QJasLayoutStore::StoreAtRelease()
{
    if (m_bShown && !m_bStored)
        WriteLayout();
}
