// The Feature dock's controls: the search strip above the tree, the
// description pane and the user-level strip below it in a splitter, and the
// tree's context menu. BuildControls() makes, styles and lays them out into
// the panel in one step; ReleaseControls() deletes them. The panel derives
// from this class privately, as from a form, and wires the signals itself.
#ifndef QFEATURESPANELCONTROLS_H
#define QFEATURESPANELCONTROLS_H

class QAction;
class QHBoxLayout;
class QImageButton;
class QLabel;
class QLineEditEx;
class QMenu;
class QPropertyComboBox;
class QSearchWidget;
class QSplitter;
class QTextEdit;
class QTreeWidgetEx;
class QVBoxLayout;
class QWidget;

class QFeaturesPanelControls
{
public:
    // False when a control cannot be made or the settings are missing (the
    // user level comes from them); ReleaseControls() then deletes what was
    // made.
    bool BuildControls(QWidget* pPanel);
    // Deletes the controls, also those no layout took over yet (a failed
    // build), and clears the pointers; safe to call again.
    void ReleaseControls();

    QTreeWidgetEx* m_pTree = nullptr;
    QLabel* m_pUserLevelLabel = nullptr;
    // Item data is the level: 0 Guru, 1 Expert, 2 Beginner.
    QPropertyComboBox* m_pUserLevel = nullptr;
    QImageButton* m_pRefreshBtn = nullptr;
    QLineEditEx* m_pSearchEdit = nullptr;
    QSearchWidget* m_pSearchBtn = nullptr;
    QLabel* m_pDescriptionTitle = nullptr;
    QTextEdit* m_pDescription = nullptr;
    QMenu* m_pMenu = nullptr;
    QAction* m_pActionAdd = nullptr;
    QAction* m_pActionRemove = nullptr;
    QAction* m_pActionRemoveAll = nullptr;

private:
    bool MakeControls();
    void StyleControls(QWidget* pPanel);
    // The tree's columns, header and context-menu policy.
    void InitFeaturesTree();
    bool LayOut(QWidget* pPanel);
    bool MakeMenu(QWidget* pPanel);

    QWidget* m_pUpperPane = nullptr;
    QWidget* m_pLowerPane = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pUserLevelStrip = nullptr;
    QWidget* m_pSearchStrip = nullptr;
    QWidget* m_pDescriptionStrip = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QHBoxLayout* m_pUserLevelLayout = nullptr;
};

#endif
