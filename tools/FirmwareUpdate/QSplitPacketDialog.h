#pragma once

#include "QMainWindowEx.h"
#include "repack.h"

#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLineEditEx;
class QPushButtonEx;
class QPushButtonExColor;
class QStaticLabel;
class QTableWidget;
class QVBoxLayout;

// Cuts the single-device package of one camera model out of a combined
// package by hand: choose the combined package, pick a model, choose where
// to save, Split.
class QSplitPacketDialog : public QMainWindowEx
{
    Q_OBJECT
public:
    explicit QSplitPacketDialog(QWidget* parent);
    ~QSplitPacketDialog() override;

    bool InitWidget();
    void AddRow(_DEV_TYPE_& record);
    void Release();
    // Lists the models of the combined package at strPath (the chooser's
    // answer); a file that lists none is reported.
    void ListModels(const QString& strPath);

private slots:
    void OnBtnSelectBig();
    void OnBtnSelectSmall();
    void OnGenerateBtn();

private:
    bool CreatCtrls();
    bool InitSlots();
    bool InitLayout();
    void InitTableWidget();
    void ShowInfo(const QString& strContent);

    QVBoxLayout* m_pMainLayout = nullptr;
    QTableWidget* m_pModelTable = nullptr;
    QGridLayout* m_pPathGrid = nullptr;
    QStaticLabel* m_pBigLabel = nullptr;
    QLineEditEx* m_pBigPath = nullptr;
    QPushButtonEx* m_pBigBtn = nullptr;
    QStaticLabel* m_pSmallLabel = nullptr;
    QLineEditEx* m_pSmallPath = nullptr;
    QPushButtonEx* m_pSmallBtn = nullptr;
    QHBoxLayout* m_pBtnRow = nullptr;
    QPushButtonExColor* m_pSplitBtn = nullptr;
    std::vector<_DEV_TYPE_> m_vecRecords;
};
