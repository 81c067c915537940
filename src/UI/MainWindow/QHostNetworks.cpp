/*
 * Keeps the network records and their tree items in step with the host's interfaces, matching them
 * by hardware address. Build starts afresh under a root item, and Refresh later compares the same
 * list with the current interfaces, first removing, then updating or adding. Each entry owns its
 * record, while the item belongs to the tree, so the two are released separately.
 */
#include "QHostNetworks.h"

#include "QDevListWidget.h"

#include <QHostAddress>
#include <QSet>
#include <QTreeWidgetItem>

namespace {

_Struct_IP_GROUP IPGroup(const QNetworkAddressEntry& entry)
{
    _Struct_IP_GROUP group;
    group.nIP = entry.ip().toIPv4Address();
    group.nMask = entry.netmask().toIPv4Address();
    group.strIP = entry.ip().toString();
    group.strMask = entry.netmask().toString();
    group.strBroadcast = entry.broadcast().toString();
    return group;
}

} // namespace

void QHostNetworks::Build(QTreeWidgetItem* pRoot, const QList<_Struct_Host_Interface>& interfaces)
{
    m_pRoot = pRoot;
    // This frees the records but not the items, so the old items must already have been destroyed
    // by their tree.
    m_entries.clear();
    for (const _Struct_Host_Interface& iface : interfaces) {
        for (const QNetworkAddressEntry& entry : iface.entries) {
            if (!QHostInterfaces::IsCountedEntry(entry))
                continue;
            if (AddToExisting(iface.strMac, entry))
                continue;
            Add(QStringLiteral("%1[%2]").arg(iface.strName, entry.ip().toString()), iface, entry);
        }
    }
}

void QHostNetworks::Refresh(const QList<_Struct_Host_Interface>& interfaces)
{
    if (!m_pRoot)
        return;

    // Networks whose interface is gone.
    for (size_t i = 0; i < m_entries.size();) {
        bool bStays = false;
        for (const _Struct_Host_Interface& iface : interfaces) {
            if (iface.strMac == m_entries[i].first->strMac && QHostInterfaces::HasCountedEntry(iface)) {
                bStays = true;
                break;
            }
        }
        // Remove moves the following entries down by one, so the index advances only when the
        // entry stays.
        if (bStays)
            ++i;
        else
            Remove(i);
    }

    // Current networks: a record holds every counted address of the
    // interfaces with its hardware address (emptied once per refresh, so a
    // second interface with the same address adds to it); its item shows
    // the last one.
    QSet<const _Struct_Net_WORK*> refreshed;
    for (const _Struct_Host_Interface& iface : interfaces) {
        for (const QNetworkAddressEntry& entry : iface.entries) {
            if (!QHostInterfaces::IsCountedEntry(entry))
                continue;
            const QString strText = QDevListWidget::tr("%1[%2]").arg(iface.strName, entry.ip().toString());
            // Looked up afresh for each address, because Add may reallocate the vector and
            // invalidate entry pointers. The record pointers in the refreshed set survive that, as
            // the records live on the heap.
            Entry* pNet = FindByMac(iface.strMac);
            if (!pNet) {
                // A new network is marked at once, so a second address of the same interface is
                // added to it instead of clearing the first.
                refreshed.insert(Add(strText, iface, entry).first.get());
                continue;
            }
            if (!refreshed.contains(pNet->first.get())) {
                pNet->first->addresses.clear();
                refreshed.insert(pNet->first.get());
            }
            pNet->first->addresses.insert(entry.ip().toIPv4Address(), entry.netmask().toIPv4Address());
            pNet->first->strMac = iface.strMac;
            SetItem(pNet->second, strText, iface.strMac, entry, iface.strGateway);
        }
    }
}

bool QHostNetworks::AddToExisting(const QString& strMac, const QNetworkAddressEntry& entry)
{
    Entry* pEntry = FindByMac(strMac);
    if (!pEntry)
        return false;
    pEntry->first->addresses.insert(entry.ip().toIPv4Address(), entry.netmask().toIPv4Address());
    return true;
}

bool QHostNetworks::IsReachable(const _Struct_Net_WORK& net, unsigned int nIP)
{
    for (auto it = net.addresses.constBegin(); it != net.addresses.constEnd(); ++it) {
        if (((it.key() ^ nIP) & it.value()) == 0)
            return true;
    }
    return false;
}

QHostNetworks::Entry* QHostNetworks::FindByMac(const QString& strMac)
{
    for (Entry& net : m_entries) {
        if (net.first->strMac == strMac)
            return &net;
    }
    return nullptr;
}

// Matches the host's own addresses exactly; whether a camera's address falls in a subnet is for
// IsReachable.
QHostNetworks::Entry* QHostNetworks::FindByAddress(unsigned int nIP)
{
    for (Entry& net : m_entries) {
        if (net.first->addresses.contains(nIP))
            return &net;
    }
    return nullptr;
}

// Does not look for duplicates: both callers first make sure that no entry has this hardware
// address. The returned reference holds only until the list changes again.
QHostNetworks::Entry& QHostNetworks::Add(const QString& strText, const _Struct_Host_Interface& iface,
                                         const QNetworkAddressEntry& entry)
{
    QTreeWidgetItem* pItem = new QTreeWidgetItem(m_pRoot);
    auto pNet = std::make_unique<_Struct_Net_WORK>();
    pNet->addresses.insert(entry.ip().toIPv4Address(), entry.netmask().toIPv4Address());
    pNet->strMac = iface.strMac;
    m_entries.emplace_back(std::move(pNet), pItem);
    SetItem(pItem, strText, iface.strMac, entry, iface.strGateway);
    return m_entries.back();
}

void QHostNetworks::SetItem(QTreeWidgetItem* pItem, const QString& strText, const QString& strMac,
                            const QNetworkAddressEntry& entry, const QString& strGateway)
{
    const _Struct_IP_GROUP group = IPGroup(entry);
    pItem->setText(0, strText);
    pItem->setData(0, Qt::UserRole, QSize(TREE_ITEM_NETWORK, static_cast<int>(group.nIP)));
    pItem->setExpanded(true);
    // The five texts are filled in by one arg() call, so a percent sign in an interface name is
    // not taken for a placeholder.
    QDevListWidget::SetItemToolTip(pItem, QDevListWidget::tr("%1\n\nMAC:                   %2\nIP Address:          "
                                                             "%3\nSubnet Mask:       %4\nDefault Gateway:  %5")
                                              .arg(strText, strMac, group.strIP, group.strMask, strGateway));
}

void QHostNetworks::Remove(size_t nIndex)
{
    QTreeWidgetItem* pItem = m_entries[nIndex].second;
    // The hook runs while the item and the cameras under it still exist; deleting the item
    // destroys its children and takes it out of the tree.
    if (pItem && m_onRemove)
        m_onRemove(pItem);
    delete pItem;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(nIndex));
}
