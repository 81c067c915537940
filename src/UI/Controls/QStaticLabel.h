/*
 * Declares a label that differs from QLabel only in the style sheet it installs at construction.
 */
#pragma once

#include <QLabel>

// The library's plain grey label.
class QStaticLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QStaticLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    QStaticLabel(const QString& strText, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~QStaticLabel() override;

private:
    void InitStyle();
};
