// Feature tree of the colour model (the largest): GUI-thread CPU time of
// binding the camera (element map, dependency tables, tree) and of applying
// the first full read (one editor per feature), each against parsing the
// same description into a DOM document on the same thread. The first read's
// longest stretch without an event-loop turn is set against the whole time
// it takes to show: its records are shown in slices, so the ratio stays far
// below 1.
//
// Then descriptions no camera should send (a long pValue chain, a deep
// category chain, many features): binding the XML model and building the
// tree from it, against parsing the same description. Each stays a small
// multiple of the parse: no walk grows faster than the description.
//
// Run: scripts/netns env QT_QPA_PLATFORM=offscreen build/bin/bench_featuretree
#include "QCamera.h"
#include "QCameraContainer.h"
#include "QCameraRef.h"
#include "QFeatureNodeReader.h"
#include "QFeatureTreeBuilder.h"
#include "QFeatureXmlModel.h"
#include "QFeaturesWidget.h"
#include "QTreeWidgetItemEx.h"
#include "QFunction.h"
#include "QLocalCfg.h"
#include "QRenderInterface.h"
#include "ZiDovuzoRidavaz.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Runs two independent halves from main: BenchHostile feeds generated descriptions straight to the
// model, reader and builder without a camera, then a simulated camera is opened and a fresh panel
// is bound to it in each run. Both halves take CPU times from ThreadCpuMs into vectors and print
// ratios of their medians. The renderer below does no drawing but must be registered before the
// camera exists and outlive it, so main keeps it on its own stack and unregisters it last.
class NullRender : public QRenderInterface
{
public:
    // A non-null dummy, so that a test for a null handle passes. Nothing here reads through it,
    // and DestroyHandle has nothing to free.
    void* CreateHandle() override { return reinterpret_cast<void*>(0x1); }
    unsigned int Init(void*, tagSRPixelFormat, tagSRRenderEngine, unsigned int) override { return 1; }
    // The one answer that depends on its input: a null window gives 0, as against the 1 the other
    // calls return.
    unsigned int AddSubPort(void*, void* hWnd, unsigned int, tagSRDisplayEffect) override { return hWnd ? 1 : 0; }
    unsigned int DelSubPort(void*, unsigned int) override { return 1; }
    unsigned int SetVerticalSyncPeriod(void*, unsigned int, unsigned int) override { return 1; }
    unsigned int SetCallBack(void*, unsigned int, unsigned int, SRDrawCallBack, void*) override { return 1; }
    unsigned int SetDisplayRect(void*, unsigned int, tagSRRectF*, tagSRRectF*) override { return 1; }
    unsigned int UpdateFrameData(void*, unsigned char*, int, int) override { return 1; }
    unsigned int Display(void*, unsigned int, void*) override { return 1; }
    unsigned int WndResolutionChange(void*, unsigned int) override { return 1; }
    unsigned int DestroyHandle(void*) override { return 1; }
};

double ThreadCpuMs()
{
    // This clock advances only while the calling thread runs, so waiting and the work of other
    // threads stay out. Two readings may be subtracted only when taken on the same thread.
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Sorts its own copy, so the caller's vector keeps its run order. Seven runs give index 3, three
// give index 1; an even count gives the upper of the two middle values. The vector must not be
// empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shape is chosen by its exact text, and text matching neither of the first two falls through
// to the many-features case.
QString HostileXml(const QString& strShape)
{
    QString strXml = QStringLiteral("<RegisterDescription>");
    if (strShape == QLatin1String("pValue chain, 10000 links")) {
        strXml += QStringLiteral("<Category Name='Root'><pFeature>N0</pFeature></Category>");
        // Link i names link i + 1: N0 points to N1, and N9999 to N10000, which is added after the
        // loop without a pValue and so ends the chain.
        for (int i = 0; i < 10000; ++i)
            strXml += QStringLiteral("<Integer Name='N%1'><pValue>N%2</pValue></Integer>").arg(i).arg(i + 1);
        strXml += QStringLiteral("<Integer Name='N10000'><Inc>1</Inc></Integer>");
    } else if (strShape == QLatin1String("categories, 50000 deep")) {
        strXml += QStringLiteral("<Category Name='Root'><pFeature>C1</pFeature></Category>");
        // The elements are siblings in the text and the depth lies only in their references, so
        // the DOM parser meets a flat document while a walk along pFeature goes 50000 levels down.
        for (int i = 1; i <= 50000; ++i)
            strXml += QStringLiteral("<Category Name='C%1'><pFeature>C%2</pFeature></Category>").arg(i).arg(i + 1);
    } else {
        strXml += QStringLiteral("<Category Name='Root'>");
        for (int i = 0; i < 20; ++i)
            strXml += QStringLiteral("<pFeature>Cat%1</pFeature>").arg(i);
        strXml += QStringLiteral("</Category>");
        // 20000 features with 960 characters each make 19.2 million characters, nearly all of the
        // 20 MB in the shape's name.
        const QString strDescription(960, QLatin1Char('d'));
        for (int i = 0; i < 20; ++i) {
            strXml += QStringLiteral("<Category Name='Cat%1'>").arg(i);
            for (int j = 0; j < 1000; ++j)
                strXml += QStringLiteral("<pFeature>F%1_%2</pFeature>").arg(i).arg(j);
            strXml += QStringLiteral("</Category>");
            // One arg call replaces every occurrence of its marker, so i fills all the %1 places
            // at once. Each register names its category as invalidator, and that category lists
            // 1000 features: a walk that expanded the category anew for each register would visit
            // 1000 x 1000 entries per category.
            for (int j = 0; j < 1000; ++j)
                strXml += QStringLiteral("<Integer Name='F%1_%2'><Description>%3</Description><pValue>R%1_%2</pValue>"
                                         "</Integer><IntReg Name='R%1_%2'><pInvalidator>Cat%1</pInvalidator></IntReg>")
                              .arg(i)
                              .arg(j)
                              .arg(strDescription);
        }
    }
    return strXml + QStringLiteral("</RegisterDescription>");
}

void BenchHostile()
{
    std::printf("%-28s %10s %12s %8s\n", "hostile description", "ours ms", "DOM parse ms", "ratio");
    // These strings are both the printed labels and the keys HostileXml compares, so they must be
    // changed in both places together.
    for (const char* pShape : {"pValue chain, 10000 links", "categories, 50000 deep", "20000 features, 20 MB"}) {
        const QString strXml = HostileXml(QString::fromLatin1(pShape));
        std::vector<double> parse, walk;
        for (int nRun = 0; nRun < 3; ++nRun) {
            double t0 = ThreadCpuMs();
            QDomDocument doc;
            doc.setContent(strXml);
            parse.push_back(ThreadCpuMs() - t0);
            // The clock restarts after the parse, and the model is bound to the document already
            // parsed, so neither figure contains the other.
            t0 = ThreadCpuMs();
            QFeatureXmlModel model;
            model.Bind(doc);
            // Each value asked for through this callback is 1 and succeeds, which lets the tree be
            // built with no device behind it.
            QFeatureNodeReader nodes(model, [](const QString&, qint64& nValue) {
                nValue = 1;
                return true;
            });
            QFeatureTreeBuilder builder(model, nodes, 4);
            const QDomElement root = builder.IndexCategories(
                model.Document().documentElement().elementsByTagName(QStringLiteral("Category")));
            QTreeWidget tree;
            QTreeWidgetItemEx* pTop = new QTreeWidgetItemEx();
            tree.addTopLevelItem(pTop);
            QMap<QString, QTreeWidgetItemEx*> items;
            builder.InsertMembers(pTop, root, items);
            // The names come from the map handed to InsertMembers, so this has to follow the
            // tree's building.
            model.SetTreeNames(items.keys());
            model.GenerateFeaturePValueList();
            model.GenerateFeaturePairList();
            // Taken before the scope ends, so destroying the tree and the model is not counted.
            walk.push_back(ThreadCpuMs() - t0);
        }
        std::printf("%-28s %10.2f %12.2f %8.2f\n", pShape, Median(walk), Median(parse), Median(walk) / Median(parse));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Widgets need the application object, and BenchHostile already creates a QTreeWidget.
    QApplication app(argc, argv);
    BenchHostile();
    // Settings and favourites are pointed at a temporary directory, which is removed when main
    // returns. The paths are set before the first Instance calls here.
    QTemporaryDir dir;
    QLocalCfg::SetProgramDir(dir.path());
    QLocalCfg::Instance();
    QFunction::Instance();
    QFeaturesWidget::SetFavoritesDir(dir.path());
    NullRender render;
    QCamera::SetRenderInterface(&render);

    JA_CC_DEVICE_INFO_LIST stList;
    // The result of the enumeration is not looked at; a list left untouched by the call has a
    // count of 0, and the search ends as not found.
    std::memset(&stList, 0, sizeof(stList));
    JA_CC_EnumDevices(JA_GIGE_DEVICE, &stList);
    JA_CC_DEVICE_INFO stInfo;
    bool bFound = false;
    for (unsigned int i = 0; i < stList.nDeviceNum && i < JA_MAX_DEVICE_NUM && !bFound; ++i) {
        const JA_CC_DEVICE_INFO* p = stList.pDeviceInfo[i];
        // Compares at most 16 bytes, including the literal's terminator, so a longer serial number
        // that merely begins with the same text does not match.
        if (p && std::strncmp(reinterpret_cast<const char*>(p->SpecialInfo.stGigEInfo.chSerialNumber), "SIM10000002",
                              16) == 0) {
            stInfo = *p;
            bFound = true;
        }
    }
    if (!bFound) {
        std::fprintf(stderr, "bench_featuretree: the simulated colour camera is not found\n");
        return 1;
    }
    // The id is set before the camera joins the container, because LookUp then finds it by that
    // id.
    QCamera* pNew = QCamera::NewInstance();
    const long lId = QFunction::GetCameraIDIndex();
    pNew->SetCameraID(lId);
    pNew->SetJACCDevInfo(stInfo);
    QCameraContainer::Instance()->AddCamera(pNew);
    QCameraRef camera = QCameraRef::LookUp(lId);
    if (camera->OpenCamera() != 0) {
        std::fprintf(stderr, "bench_featuretree: cannot open the camera\n");
        return 1;
    }
    QDomDocument shared;
    camera->GetXMLDomDocument(shared);
    // Kept as text so that each run parses the camera's own description from scratch.
    const QString strXml = shared.toString();

    std::vector<double> parse, bind, read, total, gap, readWall;
    for (int nRun = 0; nRun < 7; ++nRun) {
        double t0 = ThreadCpuMs();
        QDomDocument doc;
        doc.setContent(strXml);
        parse.push_back(ThreadCpuMs() - t0);

        // A new panel per run makes every read a first read. Its construction lies before the
        // clock starts.
        QFeaturesWidget panel;
        t0 = ThreadCpuMs();
        panel.OnCameraOpen(lId);
        const double t1 = ThreadCpuMs();
        // Wall-clock gaps between the turns of a zero-time timer.
        QElapsedTimer wall, sinceTurn;
        wall.start();
        sinceTurn.start();
        qint64 nLongest = 0;
        QTimer probe;
        probe.setInterval(0);
        // restart returns the milliseconds since the last turn and begins the next gap: turns at
        // 3, 5 and 40 ms give gaps of 3, 2 and 35, so 35 is kept.
        QObject::connect(&probe, &QTimer::timeout, [&]() { nLongest = std::max(nLongest, sinceTurn.restart()); });
        probe.start();
        // The panel's work and the probe both need the event loop to turn. What the pumping itself
        // costs is part of the read figure.
        while (panel.IsReaderBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        probe.stop();
        // Counts the stretch after the last turn too; if the probe never fired, this is the whole
        // read.
        nLongest = std::max(nLongest, sinceTurn.elapsed());
        const double t2 = ThreadCpuMs();
        gap.push_back(double(nLongest));
        // elapsed gives whole milliseconds, so a very short read could be 0; at least 1 keeps the
        // ratio's divisor above zero.
        readWall.push_back(double(std::max<qint64>(1, wall.elapsed())));
        bind.push_back(t1 - t0);
        read.push_back(t2 - t1);
        total.push_back(t2 - t0);
    }
    std::printf("%-28s %10s %12s %8s\n", "case", "ours ms", "DOM parse ms", "ratio");
    const double dParse = Median(parse);
    std::printf("%-28s %10.2f %12.2f %8.2f\n", "bind camera (tree, tables)", Median(bind), dParse, Median(bind) / dParse);
    std::printf("%-28s %10.2f %12.2f %8.2f\n", "apply first full read", Median(read), dParse, Median(read) / dParse);
    std::printf("%-28s %10.2f %12.2f %8.2f\n", "whole load (GUI thread)", Median(total), dParse, Median(total) / dParse);
    std::printf("%-28s %10s %12s %8s\n", "case", "longest ms", "read ms", "ratio");
    std::printf("%-28s %10.2f %12.2f %8.2f\n", "first read without a turn", Median(gap), Median(readWall),
                Median(gap) / Median(readWall));
    // The camera is closed and the reference dropped before the container is released, and the
    // renderer goes last.
    camera->CloseCamera();
    camera.Reset();
    QCameraContainer::ReleaseInstance();
    QCamera::SetRenderInterface(nullptr);
    return 0;
}
