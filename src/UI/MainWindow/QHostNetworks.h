// The host networks of the device list: one record per hardware address,
// holding every counted IPv4 address of the interfaces with it, and one item
// for it under the "GigE" root. GigE cameras found through a network hang
// under its item; its addresses decide whether the camera is reachable.
//
// Threads: GUI thread only.
#ifndef QHOSTNETWORKS_H
#define QHOSTNETWORKS_H

#include "QHostInterfaces.h"

#include <QMap>
#include <QNetworkAddressEntry>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTreeWidgetItem;

// One host network: every counted IPv4 address of the interfaces with this
// hardware address, each with its netmask (first octet in the top byte).
struct _Struct_Net_WORK {
    QMap<unsigned int, unsigned int> addresses;
    QString strMac;
};

// One address entry, prepared for the network tooltip.
struct _Struct_IP_GROUP {
    unsigned int nIP = 0;
    unsigned int nMask = 0;
    QString strIP;
    QString strMask;
    QString strBroadcast;
};

class QHostNetworks
{
public:
    using Entry = std::pair<std::unique_ptr<_Struct_Net_WORK>, QTreeWidgetItem*>;
    // Called with a network's item just before it is deleted together with
    // the camera items under it.
    using RemoveHook = std::function<void(QTreeWidgetItem* pItem)>;

    void SetRemoveHook(RemoveHook hook) { m_onRemove = std::move(hook); }

    // Forgets the networks (their items went with the tree) and makes one
    // under pRoot for each hardware address with a counted entry; the item
    // shows the first entry, later ones only add their address.
    void Build(QTreeWidgetItem* pRoot, const QList<_Struct_Host_Interface>& interfaces);
    // Follows the interfaces: networks whose interface went (or has no
    // counted entry any more) are removed, new ones added, and each kept
    // one holds the current addresses, its item showing the last entry.
    void Refresh(const QList<_Struct_Host_Interface>& interfaces);
    // Adds the entry's address to the network with this hardware address;
    // false when there is none.
    bool AddToExisting(const QString& strMac, const QNetworkAddressEntry& entry);

    // Whether nIP lies in one of the network's subnets.
    static bool IsReachable(const _Struct_Net_WORK& net, unsigned int nIP);
    // The first network, in the order first seen, holding this address, or null.
    Entry* FindByAddress(unsigned int nIP);
    Entry* FindByMac(const QString& strMac);
    // In the order they were first seen.
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    Entry& Add(const QString& strText, const _Struct_Host_Interface& iface, const QNetworkAddressEntry& entry);
    static void SetItem(QTreeWidgetItem* pItem, const QString& strText, const QString& strMac,
                        const QNetworkAddressEntry& entry, const QString& strGateway);
    void Remove(size_t nIndex);

    QTreeWidgetItem* m_pRoot = nullptr;
    std::vector<Entry> m_entries;
    RemoveHook m_onRemove;
};

#endif
