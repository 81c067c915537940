#pragma once

#include <QMenuBar>

// Menu bar with the title bar's navigation images.
class QMenuBarEx : public QMenuBar
{
    Q_OBJECT
public:
    explicit QMenuBarEx(QWidget* parent = nullptr);
    ~QMenuBarEx() override;
};
