#pragma once

#include <QString>
#include <QTreeWidgetItem>

// Row of the feature tree: remembers the GenICam node it shows with the
// node's descriptive attributes and says whether the row is visible at a
// user level (0 Guru, 1 Expert, 2 Beginner).
class QTreeWidgetItemEx : public QTreeWidgetItem
{
public:
    explicit QTreeWidgetItemEx(int type = Type);
    QTreeWidgetItemEx(QTreeWidgetItem* parent, int type = Type);
    ~QTreeWidgetItemEx() override;

    bool Initialize();

    void SetXMLNodeName(QString strNodeName);
    void SetToolTip(QString strToolTip);
    void SetDescription(QString strDescription);
    void SetParentItem(QTreeWidgetItemEx* pParentItem);
    void SetVisibility(QString strVisibility);
    void SetFavoriteItem(bool bFavorite);
    void SetDisplayName(QString strDisplayName);

    QString GetXMLNodeName();
    QString GetDisplayName();

    bool IsItemVisible(int nUserLevel);
    // Back to "Beginner" and enabled, before a fresh reading of the node is
    // applied again.
    void ResetData();

private:
    QString m_strXMLNodeName;
    QString m_strToolTip;
    QString m_strDescription;
    QTreeWidgetItemEx* m_pParentItem = nullptr;
    QString m_strVisibility;
    bool m_bFavorite = false;
    QString m_strDisplayName;
};
