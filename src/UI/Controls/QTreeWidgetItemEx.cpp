/*
 * Keeps a feature's descriptive data beside a tree row and decides from its visibility text
 * whether a user level may see it. Constructors start from the defaults in Initialize(), the
 * setters then fill the fields, and IsItemVisible() reads only the visibility.
 */
#include "QTreeWidgetItemEx.h"

namespace {

// Serves both as the default visibility and as the text compared in IsItemVisible(), so the two
// cannot drift apart.
const QString kBeginner = QStringLiteral("Beginner");

}

QTreeWidgetItemEx::QTreeWidgetItemEx(int type)
    : QTreeWidgetItem(type)
{
    Initialize();
}

QTreeWidgetItemEx::QTreeWidgetItemEx(QTreeWidgetItem* parent, int type)
    : QTreeWidgetItem(parent, type)
{
    Initialize();
}

QTreeWidgetItemEx::~QTreeWidgetItemEx()
{
    Initialize();
}

// Sets defaults for every field. The parent pointer is only forgotten, never deleted, which is why
// the destructor can call this as well.
bool QTreeWidgetItemEx::Initialize()
{
    m_strXMLNodeName.clear();
    m_strToolTip.clear();
    m_strDescription.clear();
    m_pParentItem = nullptr;
    m_strVisibility = kBeginner;
    m_bFavorite = false;
    m_strDisplayName.clear();
    return true;
}

void QTreeWidgetItemEx::SetXMLNodeName(QString strNodeName)
{
    m_strXMLNodeName = strNodeName;
}

// Only stored in this object; the tree widget's own tooltip, set per column through the base
// class, is not touched.
void QTreeWidgetItemEx::SetToolTip(QString strToolTip)
{
    m_strToolTip = strToolTip;
}

void QTreeWidgetItemEx::SetDescription(QString strDescription)
{
    m_strDescription = strDescription;
}

// A plain reference without ownership. It is independent of the tree parent handed to the
// constructor, which does not fill it.
void QTreeWidgetItemEx::SetParentItem(QTreeWidgetItemEx* pParentItem)
{
    m_pParentItem = pParentItem;
}

void QTreeWidgetItemEx::SetVisibility(QString strVisibility)
{
    m_strVisibility = strVisibility;
}

void QTreeWidgetItemEx::SetFavoriteItem(bool bFavorite)
{
    m_bFavorite = bFavorite;
}

void QTreeWidgetItemEx::SetDisplayName(QString strDisplayName)
{
    m_strDisplayName = strDisplayName;
}

QString QTreeWidgetItemEx::GetXMLNodeName()
{
    return m_strXMLNodeName;
}

QString QTreeWidgetItemEx::GetDisplayName()
{
    return m_strDisplayName;
}

// An empty text is visible at any level, even one outside 0 to 2, because it is answered before
// the switch. An unknown text is hidden at every level.
bool QTreeWidgetItemEx::IsItemVisible(int nUserLevel)
{
    // Visibility texts come from the device's XML and are compared exactly.
    if (m_strVisibility.isEmpty())
        return true;
    if (m_strVisibility == QLatin1String("Invisible"))
        return false;
    const bool bBeginner = m_strVisibility == kBeginner;
    const bool bExpert = m_strVisibility == QLatin1String("Expert");
    const bool bGuru = m_strVisibility == QLatin1String("Guru");
    // Each level sees its own group and the simpler ones: "Expert" is shown at levels 0 and 1 but
    // not at 2.
    switch (nUserLevel) {
    case 0:
        return bGuru || bExpert || bBeginner;
    case 1:
        return bExpert || bBeginner;
    case 2:
        return bBeginner;
    default:
        return false;
    }
}

// Names, texts, parent and favourite mark are kept; the other item flags survive as well, since
// the enabled bit is only added.
void QTreeWidgetItemEx::ResetData()
{
    m_strVisibility = kBeginner;
    setFlags(flags() | Qt::ItemIsEnabled);
}
