#pragma once

#include <QTreeWidget>

// Tree widget with the library's look: 30-pixel rows, fold images, image
// scroll bars.
class QTreeWidgetEx : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QTreeWidgetEx(QWidget* parent = nullptr);
    ~QTreeWidgetEx() override;
};
