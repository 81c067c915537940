/*
 * Lends a native child window to a camera to draw into. OnStartRender binds the window by camera
 * id, and Unbind, called on stop and on destruction, takes it back.
 */
#include "QRenderWidget.h"

#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"

#include <QGuiApplication>
#include <QHBoxLayout>

QRenderWidget::QRenderWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RenderWidget"));
    m_pSurface = new QWidget(this);
    // Gives the surface a native window of its own, whose handle is passed to the camera.
    m_pSurface->setAttribute(Qt::WA_NativeWindow);
    m_pSurface->setAutoFillBackground(true);
    QPalette palette = m_pSurface->palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    m_pSurface->setPalette(palette);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSurface);
}

QRenderWidget::~QRenderWidget()
{
    Unbind();
}

void QRenderWidget::OnCameraOpen(long lCameraID)
{
    m_lCameraID = lCameraID;
}

void QRenderWidget::OnStartRender(bool bBindPreview, long lCameraID)
{
    if (lCameraID < 0)
        return;
    // The id is recorded even when no window gets bound below.
    m_lCameraID = lCameraID;
    // Only an X11 window can take the render library's GL context.
    if (!bBindPreview || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    QCameraRef camera(pRegistry ? pRegistry->GetCamera(lCameraID) : nullptr);
    if (!camera)
        return;
    camera->SetPlayWnd(reinterpret_cast<void*>(m_pSurface->winId()));
    m_bBound = true;
}

void QRenderWidget::Unbind()
{
    if (!m_bBound)
        return;
    m_bBound = false;
    QCameraContainer* pRegistry = QCameraContainer::Instance();
    // The camera is looked up again by id, since it may have left the registry since binding.
    QCameraRef camera(pRegistry ? pRegistry->GetCamera(m_lCameraID) : nullptr);
    if (camera)
        camera->SetPlayWnd(nullptr);
}

void QRenderWidget::OnStopRender()
{
    // Unbind needs the camera id, so it must run before the id is reset.
    Unbind();
    m_lCameraID = -1;
    m_pSurface->update();
}
