#pragma once

#include <QPushButton>

class QLineEditEx;

// Flat magnifier button laid inside a line edit at its right end.
class QSearchWidget : public QPushButton
{
    Q_OBJECT
public:
    QSearchWidget(QWidget* parent, QLineEditEx* pLineEdit);
    ~QSearchWidget() override;

    // The magnifier image's own size.
    QSize sizeHint() const override;
};
