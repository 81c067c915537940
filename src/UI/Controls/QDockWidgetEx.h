#pragma once

#include <QDockWidget>

// Frameless dock window of the central window.
class QDockWidgetEx : public QDockWidget
{
    Q_OBJECT
public:
    explicit QDockWidgetEx(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QDockWidgetEx() override;
};
