#pragma once

#include <QScrollArea>
#include <QString>

// Scroll area with the library's image scroll bars.
class QScrollAreaEx : public QScrollArea
{
    Q_OBJECT
public:
    explicit QScrollAreaEx(QWidget* parent = nullptr);
    ~QScrollAreaEx() override;

    // The shared scroll-bar rules (type selectors, vertical block first),
    // also used by the combo box, the tree widget and other panes.
    static QString ScrollBarStyleSheet();
};
