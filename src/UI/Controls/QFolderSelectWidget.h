#pragma once

#include <QWidget>

class QHBoxLayout;
class QImageButton;
class QLineEditEx;

// Path field with a folder button that opens the directory chooser.
// Throws std::bad_alloc when it cannot be built.
class QFolderSelectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QFolderSelectWidget(QWidget* parent = nullptr);
    ~QFolderSelectWidget() override;

    bool InitWidget();
    QString text();
    void setText(QString strText);

private slots:
    void OnBtnSelectFolder();

private:
    QLineEditEx* m_pLineEdit = nullptr;
    QImageButton* m_pFolderBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};
