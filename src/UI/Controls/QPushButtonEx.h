#pragma once

#include "QIndexPushButton.h"

// Styled secondary push button that reports its caller-given index
// (QIndexPushButton).
class QPushButtonEx : public QIndexPushButton
{
    Q_OBJECT
public:
    explicit QPushButtonEx(QWidget* parent = nullptr);
    QPushButtonEx(const QString& strText, QWidget* parent = nullptr);
    QPushButtonEx(const QIcon& icon, const QString& strText, QWidget* parent = nullptr);
    ~QPushButtonEx() override;

#ifdef JAS_EDITION_MAIN
    void InitFont();
#endif

private:
    void InitStyle(QWidget* parent);
};
