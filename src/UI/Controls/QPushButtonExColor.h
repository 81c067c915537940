#pragma once

#include "QIndexPushButton.h"

// Styled primary push button (white text on the accent images) that
// reports its caller-given index (QIndexPushButton).
class QPushButtonExColor : public QIndexPushButton
{
    Q_OBJECT
public:
    explicit QPushButtonExColor(QWidget* parent = nullptr);
    QPushButtonExColor(const QString& strText, QWidget* parent = nullptr);
    QPushButtonExColor(const QIcon& icon, const QString& strText, QWidget* parent = nullptr);
    ~QPushButtonExColor() override;

#ifdef JAS_EDITION_MAIN
    void InitFont();
#endif

    // The primary look's rules written for the given object name (the
    // message dialog gives its close button this look).
    static QString PrimaryStyleSheet(const QString& strObjectName);

private:
    void InitStyle(QWidget* parent);
};
