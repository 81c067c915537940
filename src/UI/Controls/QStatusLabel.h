#pragma once

#include <QLineEdit>

// Read-only, frameless, centred one-line field for status texts.
class QStatusLabel : public QLineEdit
{
    Q_OBJECT
public:
    explicit QStatusLabel(QWidget* parent = nullptr);
    ~QStatusLabel() override;
};
