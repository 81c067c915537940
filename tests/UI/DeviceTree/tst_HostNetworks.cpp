// The device list's host networks alone, under a bare root item: which
// interfaces make a network, what a refresh keeps, adds and removes, and
// which network reaches a camera.
#include "QDevListWidget.h"
#include "QHostNetworks.h"

#include <QHostAddress>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

namespace {

// An interface from "address/prefix" entries.
_Struct_Host_Interface Iface(const char* pName, const char* pMac, const QStringList& entries)
{
    // The gateway is the same for every interface built here, and the tooltip check below relies
    // on finding it as the last text.
    _Struct_Host_Interface iface{QString::fromLatin1(pName), QString::fromLatin1(pMac), {}, "192.168.10.1"};
    for (const QString& strEntry : entries) {
        QNetworkAddressEntry entry;
        entry.setIp(QHostAddress(strEntry.section(QLatin1Char('/'), 0, 0)));
        // The address has to be set first, because Qt applies the prefix length according to the
        // protocol of the address already in the entry.
        entry.setPrefixLength(strEntry.section(QLatin1Char('/'), 1).toInt());
        iface.entries << entry;
    }
    return iface;
}

// An IPv4 address as the host-order number that serves as key in the address maps and as argument
// to the lookups.
unsigned int IP(const char* pAddress)
{
    return QHostAddress(QString::fromLatin1(pAddress)).toIPv4Address();
}

QStringList Texts(const QTreeWidgetItem& root)
{
    QStringList texts;
    // Only direct children are listed, in tree order, so comparing the result also checks the
    // order of the networks and leaves out cameras below them.
    for (int i = 0; i < root.childCount(); ++i)
        texts << root.child(i)->text(0);
    return texts;
}

} // namespace

// Qt Test runs the private slots in turn. Each builds its own objects, so none depends on another;
// reachable_data() only supplies rows to reachable().
class tst_HostNetworks : public QObject
{
    Q_OBJECT
private slots:
    void buildGroupsByHardwareAddress();
    void refreshFollowsInterfaces();
    void reachable_data();
    void reachable();
};

void tst_HostNetworks::buildGroupsByHardwareAddress()
{
    QTreeWidgetItem root;
    QHostNetworks networks;
    networks.Build(&root, {Iface("lo", "00:00:00:00:00:00", {"127.0.0.1/8"}),
                           Iface("eth0", "02:00:00:00:00:01", {"fe80::1/64", "192.168.10.5/24"}),
                           Iface("eth0.5", "02:00:00:00:00:01", {"10.5.0.1/24"}),
                           Iface("eth1", "02:00:00:00:00:02", {"172.16.0.9/16"})});
    // 127.0.0.1 and IPv6 name no network; a second interface with the same
    // hardware address only adds its address.
    QCOMPARE(Texts(root), (QStringList{"eth0[192.168.10.5]", "eth1[172.16.0.9]"}));
    QCOMPARE(networks.Entries().size(), size_t(2));
    QCOMPARE(networks.Entries()[0].first->addresses.keys(), (QList<unsigned int>{IP("10.5.0.1"), IP("192.168.10.5")}));
    // Comparing pointers checks that the lookup returns the stored entry itself and not an equal
    // one.
    QCOMPARE(networks.FindByAddress(IP("10.5.0.1")), &networks.Entries()[0]);
    QCOMPARE(networks.FindByAddress(IP("172.16.0.9")), &networks.Entries()[1]);
    QVERIFY(!networks.FindByAddress(IP("10.5.0.2")));
    QCOMPARE(networks.FindByMac(QStringLiteral("02:00:00:00:00:02")), &networks.Entries()[1]);

    const QTreeWidgetItem* pItem = root.child(0);
    QCOMPARE(pItem->data(0, Qt::UserRole).toSize(), QSize(TREE_ITEM_NETWORK, int(IP("192.168.10.5"))));
    const QString strPlain = pItem->data(0, QDevListWidget::PlainToolTipRole).toString();
    QVERIFY(strPlain.startsWith(QStringLiteral("eth0[192.168.10.5]\n\nMAC:")));
    QVERIFY(strPlain.contains(QStringLiteral("255.255.255.0")));
    QVERIFY(strPlain.endsWith(QStringLiteral("192.168.10.1")));
}

void tst_HostNetworks::refreshFollowsInterfaces()
{
    QTreeWidgetItem root;
    QHostNetworks networks;
    QStringList removed;
    networks.SetRemoveHook([&removed](QTreeWidgetItem* pItem) {
        // The item still holds its cameras when the hook runs.
        removed << QStringLiteral("%1/%2").arg(pItem->text(0)).arg(pItem->childCount());
    });
    networks.Build(&root, {Iface("eth0", "02:00:00:00:00:01", {"192.168.10.5/24"}),
                           Iface("eth1", "02:00:00:00:00:02", {"10.5.0.1/24"})});
    new QTreeWidgetItem(root.child(1));

    // eth1 went, eth2 came, eth0 has new addresses: the item shows the last.
    networks.Refresh({Iface("eth0", "02:00:00:00:00:01", {"192.168.20.5/24", "10.9.0.1/16"}),
                      Iface("eth2", "02:00:00:00:00:03", {"172.16.0.9/16"})});
    QCOMPARE(removed, QStringList{"eth1[10.5.0.1]/1"});
    QCOMPARE(Texts(root), (QStringList{"eth0[10.9.0.1]", "eth2[172.16.0.9]"}));
    QCOMPARE(networks.Entries()[0].first->addresses.keys(), (QList<unsigned int>{IP("10.9.0.1"), IP("192.168.20.5")}));
    // A refresh replaces the addresses of a network it keeps; the old one must no longer be found.
    QVERIFY(!networks.FindByAddress(IP("192.168.10.5")));

    // An interface left with no counted entry takes its network with it.
    networks.Refresh({Iface("eth0", "02:00:00:00:00:01", {"fe80::1/64"}),
                      Iface("eth2", "02:00:00:00:00:03", {"172.16.0.9/16"})});
    // The list still holds the first removal, so this also shows that the hook ran just once more.
    QCOMPARE(removed, (QStringList{"eth1[10.5.0.1]/1", "eth0[10.9.0.1]/0"}));
    QCOMPARE(Texts(root), QStringList{"eth2[172.16.0.9]"});
}

void tst_HostNetworks::reachable_data()
{
    QTest::addColumn<unsigned int>("camera");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("first subnet") << IP("192.168.10.200") << true;
    QTest::newRow("second subnet") << IP("10.5.255.1") << true;
    QTest::newRow("outside both") << IP("192.168.11.1") << false;
}

void tst_HostNetworks::reachable()
{
    QFETCH(unsigned int, camera);
    QFETCH(bool, reachable);
    _Struct_Net_WORK net;
    // Each address maps to its own mask, so a camera needs to match just one of the pairs.
    net.addresses.insert(IP("192.168.10.5"), IP("255.255.255.0"));
    net.addresses.insert(IP("10.5.0.1"), IP("255.255.0.0"));
    QCOMPARE(QHostNetworks::IsReachable(net, camera), reachable);
    // A network without addresses reaches no camera, whichever row is running.
    QVERIFY(!QHostNetworks::IsReachable(_Struct_Net_WORK(), camera));
}

QTEST_MAIN(tst_HostNetworks)
#include "tst_HostNetworks.moc"
