#pragma once

#include <QMenu>

// White drop-down menu with the blue highlight of the title-bar menus.
class QMenuEx : public QMenu
{
    Q_OBJECT
public:
    explicit QMenuEx(QWidget* parent = nullptr);
    ~QMenuEx() override;
};
