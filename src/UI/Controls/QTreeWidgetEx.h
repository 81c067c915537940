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

    // A plain list of one column: no header, one row selected at a time,
    // the column as wide as its contents.
    void SetSingleColumnList();
};
