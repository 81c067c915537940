// Camera back end: save queue, pixel-format rules, rate control.
#include "CBufList.h"
#include "CZorSample.h"
#include "QCamera.h"
#include "QDisplayRateControl.h"
#include "QFrameBufManager.h"
#include "QPixelFormatTable.h"
#include "QRateMeter.h"

#include <QTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself: it supplies the rows for the slot of the same name, which then runs once per row. The
// queue tests each obtain their own pool with Instance(node count, node size) and release it at
// the end, so the counts they check start from a known state.
class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void bufListOrder();
    void queueKeepsNewestFrames();
    void queueGrowsNodeForLargerFrame();
    void queueRefusesFrameLargerThanDestination();
    void queueClearAndEmptyPool();
    void queueConservesNodesAcrossThreads();

    void frameSizes_data();
    void frameSizes();
    void formatsFromPayloadNode();
    void renderFormats_data();
    void renderFormats();

    void packetSizeSnapping_data();
    void packetSizeSnapping();

    void rateMeterSamplesOncePerSecond();
    void rateControlSteps_data();
    void rateControlSteps();
    void rateControlRecoversWhenDisplayCatchesUp();
};

// ---- buffer pool -------------------------------------------------------------

void TestCamera::bufListOrder()
{
    CBufList list;
    // A null node is refused, and an empty list gives null instead of failing.
    QVERIFY(!list.AddTail(nullptr));
    QVERIFY(!list.RemoveHead());
    BUF_NODE* a = new BUF_NODE;
    BUF_NODE* b = new BUF_NODE;
    BUF_NODE* c = new BUF_NODE;
    QVERIFY(list.AddTail(a));
    QVERIFY(list.AddTail(b));
    QVERIFY(list.AddTail(c));
    QCOMPARE(list.GetCount(), 3u);
    QCOMPARE(list.RemoveHead(), a);
    // The new head must drop its link to the removed node, which now belongs to the caller.
    QVERIFY(!b->pPrev);
    QCOMPARE(list.RemoveHead(), b);
    // With one node left, head and tail are the same node; removing it must clear both ends, as
    // the checks below require.
    QCOMPARE(list.GetTail(), c);
    QCOMPARE(list.RemoveHead(), c);
    QVERIFY(!list.GetHead());
    QVERIFY(!list.GetTail());
    QCOMPARE(list.GetCount(), 0u);
    // Re-adding and RemoveAll frees them (checked by the leak sanitiser).
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(c);
    list.RemoveAll();
    QCOMPARE(list.GetCount(), 0u);
}

static std::vector<unsigned char> Frame(unsigned char nTag, unsigned int nLength)
{
    // Filling the whole frame with one tag lets a test identify a frame from any byte and notice a
    // mixture of two.
    return std::vector<unsigned char>(nLength, nTag);
}

void TestCamera::queueKeepsNewestFrames()
{
    // Three nodes for five frames: the queue must give up the oldest ones, so frames 1 and 2 are
    // lost and 3, 4 and 5 come out in that order.
    QFrameBufManager* pQueue = QFrameBufManager::Instance(3, 16);
    QVERIFY(pQueue);
    for (unsigned char i = 1; i <= 5; ++i) {
        auto f = Frame(i, 16);
        pQueue->AddOneFrameToList(f.data(), 16);
    }
    QCOMPARE(pQueue->GetQueuedCount(), 3u);
    unsigned char out[16];
    for (unsigned char expected = 3; expected <= 5; ++expected) {
        QVERIFY(pQueue->GetOneFrame(out, sizeof(out)));
        // The first and the last byte together show that the whole 16-byte frame was copied.
        QCOMPARE(out[0], expected);
        QCOMPARE(out[15], expected);
    }
    QVERIFY(!pQueue->GetOneFrame(out, sizeof(out)));
    // Reading a frame returns its node to the spare list, so all three are back.
    QCOMPARE(pQueue->GetSpareCount(), 3u);
    pQueue->ReleaseInstance();
}

void TestCamera::queueGrowsNodeForLargerFrame()
{
    // A single node of 8 bytes has to take a frame of 100 bytes, so its buffer must grow.
    QFrameBufManager* pQueue = QFrameBufManager::Instance(1, 8);
    QVERIFY(pQueue);
    auto big = Frame(7, 100);
    pQueue->AddOneFrameToList(big.data(), 100);
    // Prefilled with 0xEE so that a zero behind the frame can only come from GetOneFrame.
    std::vector<unsigned char> out(128, 0xEE);
    QVERIFY(pQueue->GetOneFrame(out.data(), 128));
    QCOMPARE(out[99], 7);
    QCOMPARE(out[100], 0); // the destination is zeroed beyond the frame
    // The pool's only node is used again for a shorter frame. If it kept the old length of 100,
    // the 10-byte destination below would be refused.
    auto small = Frame(9, 10);
    pQueue->AddOneFrameToList(small.data(), 10);
    QVERIFY(pQueue->GetOneFrame(out.data(), 10));
    QCOMPARE(out[9], 9);
    pQueue->ReleaseInstance();
}

void TestCamera::queueRefusesFrameLargerThanDestination()
{
    QFrameBufManager* pQueue = QFrameBufManager::Instance(2, 32);
    QVERIFY(pQueue);
    auto f = Frame(1, 32);
    pQueue->AddOneFrameToList(f.data(), 32);
    unsigned char out[16];
    // A 32-byte frame does not fit into 16 bytes. The refused frame is not kept for another try:
    // the queue is empty afterwards and both nodes are spare.
    QVERIFY(!pQueue->GetOneFrame(out, sizeof(out)));
    QCOMPARE(pQueue->GetQueuedCount(), 0u);
    QCOMPARE(pQueue->GetSpareCount(), 2u);
    QVERIFY(!pQueue->GetOneFrame(nullptr, 64));
    // A null source must not use up a node or queue an empty frame.
    pQueue->AddOneFrameToList(nullptr, 4);
    QCOMPARE(pQueue->GetQueuedCount(), 0u);
    pQueue->ReleaseInstance();
}

void TestCamera::queueClearAndEmptyPool()
{
    QFrameBufManager* pQueue = QFrameBufManager::Instance(3, 4);
    QVERIFY(pQueue);
    // Clearing a queue that is already empty must leave the pool whole.
    pQueue->ClearFrameBufList();
    QCOMPARE(pQueue->GetSpareCount(), 3u);
    auto f = Frame(1, 4);
    pQueue->AddOneFrameToList(f.data(), 4);
    pQueue->AddOneFrameToList(f.data(), 4);
    // Clearing moves the two queued nodes back to the spare list instead of losing them.
    pQueue->ClearFrameBufList();
    QCOMPARE(pQueue->GetQueuedCount(), 0u);
    QCOMPARE(pQueue->GetSpareCount(), 3u);
    pQueue->ReleaseInstance();

    // A pool without nodes is valid: the frame is dropped, since there is neither a spare node nor
    // an older frame to replace.
    QFrameBufManager* pEmpty = QFrameBufManager::Instance(0, 4);
    QVERIFY(pEmpty);
    pEmpty->AddOneFrameToList(f.data(), 4);
    QCOMPARE(pEmpty->GetQueuedCount(), 0u);
    pEmpty->ReleaseInstance();

    CZorSample sample;
    // Creating no nodes counts as success; only the later request for a spare node comes back
    // empty.
    QVERIFY(sample.InitList(0, 100));
    QVERIFY(!sample.GetSpareNode());
}

void TestCamera::queueConservesNodesAcrossThreads()
{
    const unsigned int kNodes = 4;
    // Frames are 33 to 232 bytes long, so many exceed the 64-byte nodes and buffers have to grow
    // while the other thread is reading.
    QFrameBufManager* pQueue = QFrameBufManager::Instance(kNodes, 64);
    QVERIFY(pQueue);
    std::atomic<bool> bStop{false};
    std::atomic<int> nTorn{0};
    std::thread consumer([&] {
        std::vector<unsigned char> out(256);
        while (!bStop) {
            if (pQueue->GetOneFrame(out.data(), 256)) {
                // Every frame is one tag repeated over its length.
                const unsigned char nTag = out[0];
                // The length follows from the tag, as in the producer below: tag 200 means 232
                // bytes, which fits the 256-byte destination. No second channel between the
                // threads is needed.
                const unsigned int nLen = 32u + nTag;
                for (unsigned int i = 0; i < nLen; ++i) {
                    if (out[i] != nTag) {
                        ++nTorn;
                        break;
                    }
                }
            }
        }
    });
    for (int i = 0; i < 20000; ++i) {
        // Tags run from 1 to 200 and start again: i = 199 gives 200, i = 200 gives 1. The producer
        // does not wait for the consumer, so frames may be dropped; the test does not count them.
        const unsigned char nTag = static_cast<unsigned char>(1 + i % 200);
        auto f = Frame(nTag, 32u + nTag);
        pQueue->AddOneFrameToList(f.data(), static_cast<unsigned int>(f.size()));
    }
    bStop = true;
    // Joined before the checks, because a failing check returns from the function and destroying a
    // running std::thread ends the process.
    consumer.join();
    QCOMPARE(nTorn.load(), 0);
    // The consumer may stop with frames still queued, so only the sum of both lists is fixed.
    QCOMPARE(pQueue->GetQueuedCount() + pQueue->GetSpareCount(), kNodes);
    pQueue->ReleaseInstance();
}

// ---- pixel formats ---------------------------------------------------------------

void TestCamera::frameSizes_data()
{
    // The payload and display columns are sizes in bytes; imaging is the code expected from
    // GetConvertPixelFormat.
    QTest::addColumn<qint64>("format");
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<quint64>("payload");
    QTest::addColumn<quint64>("display");
    QTest::addColumn<uint>("imaging");
    QTest::newRow("Mono8") << qint64(0x01080001) << 640u << 480u << quint64(307200) << quint64(307200) << 0u;
    // 1280 x 1024 is 1310720 pixels: three bytes each make the payload of 3932160, four bytes each
    // the display size of 5242880.
    QTest::newRow("Mono12 reserves 3P") << qint64(0x01100005) << 1280u << 1024u << quint64(3932160) << quint64(5242880) << 2u;
    QTest::newRow("Mono10Packed") << qint64(0x010C0004) << 1280u << 1024u << quint64(1966080) << quint64(1966080) << 3u;
    QTest::newRow("BayerRG8") << qint64(0x01080009) << 1280u << 1024u << quint64(1310720) << quint64(5242880) << 6u;
    QTest::newRow("BayerGR10") << qint64(0x0110000C) << 1280u << 1024u << quint64(2621440) << quint64(5242880) << 15u;
    QTest::newRow("BayerRG12Packed") << qint64(0x010C002B) << 1280u << 1024u << quint64(1966080) << quint64(5242880) << 22u;
    // Nine pixels at one and a half bytes make 13.5, rounded down to 13; the display size is 9 x 4
    // = 36.
    QTest::newRow("BayerRG12Packed, odd pixel count") << qint64(0x010C002B) << 3u << 3u << quint64(13) << quint64(36) << 22u;
    QTest::newRow("RGB8Packed") << qint64(0x02180014) << 100u << 10u << quint64(3000) << quint64(3000) << 27u;
    QTest::newRow("YUV422Packed") << qint64(0x0210001F) << 100u << 10u << quint64(3000) << quint64(4000) << 25u;
    QTest::newRow("YUV422_YUYV_Packed") << qint64(0x02100032) << 100u << 10u << quint64(3000) << quint64(4000) << 26u;
    QTest::newRow("JPEG marker") << qint64(QPixelFormatTable::kJpegMarker) << 100u << 10u << quint64(3000) << quint64(3000) << 0u;
    // 65535 x 65535 just fits into 32 bits, but four times that does not, so the display size must
    // be computed in 64 bits.
    QTest::newRow("beyond 32 bits") << qint64(0x01080009) << 65535u << 65535u << quint64(4294836225ull)
                                    << quint64(17179344900ull) << 6u;
}

void TestCamera::frameSizes()
{
    QFETCH(qint64, format);
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(quint64, payload);
    QFETCH(quint64, display);
    QFETCH(uint, imaging);
    uint64_t nPayload = 0, nDisplay = 0;
    QVERIFY(QPixelFormatTable::ComputeFrameSizes(format, width, height, nPayload, nDisplay));
    QCOMPARE(quint64(nPayload), payload);
    QCOMPARE(quint64(nDisplay), display);
    QCOMPARE(QPixelFormatTable::GetConvertPixelFormat(format), imaging);
}

void TestCamera::formatsFromPayloadNode()
{
    // Recognisable start values: a refused format must leave both results as they were.
    uint64_t nPayload = 11, nDisplay = 12;
    QVERIFY(!QPixelFormatTable::ComputeFrameSizes(0x0110002F, 64, 64, nPayload, nDisplay)); // BayerRG16
    QVERIFY(!QPixelFormatTable::ComputeFrameSizes(0x01234567, 64, 64, nPayload, nDisplay));
    QCOMPARE(nPayload, uint64_t(11));
    QCOMPARE(nDisplay, uint64_t(12));
    // Being a Bayer format does not depend on having frame sizes: this format was refused above
    // and still counts as Bayer.
    QVERIFY(QPixelFormatTable::IsBayer(0x0110002F));
    QVERIFY(QPixelFormatTable::IsBayer(0x010C0026));
    QVERIFY(!QPixelFormatTable::IsBayer(0x01080001));
    QVERIFY(!QPixelFormatTable::IsBayer(QPixelFormatTable::kJpegMarker));
}

void TestCamera::renderFormats_data()
{
    QTest::addColumn<qint64>("format");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<uint>("sr");
    QTest::addColumn<int>("conversion");
    QTest::newRow("Mono8") << qint64(0x01080001) << true << 0x40000u << int(QPixelFormatTable::ConvertNone);
    QTest::newRow("Mono12Packed") << qint64(0x010C0006) << true << 0x40000u << int(QPixelFormatTable::ConvertMono);
    QTest::newRow("BayerBG8") << qint64(0x0108000B) << true << 0x2000u << int(QPixelFormatTable::ConvertBayer);
    QTest::newRow("RGB8Packed") << qint64(0x02180014) << true << 0x2000u << int(QPixelFormatTable::ConvertNone);
    QTest::newRow("YUYV") << qint64(0x02100032) << true << 0x2000u << int(QPixelFormatTable::ConvertYuv);
    QTest::newRow("JPEG marker") << qint64(QPixelFormatTable::kJpegMarker) << true << 0x2000u << int(QPixelFormatTable::ConvertNone);
    // A Bayer format that is not drawn gets no conversion either, so both lookups must agree.
    QTest::newRow("BayerGB16 never drawn") << qint64(0x01100030) << false << 0u << int(QPixelFormatTable::ConvertNone);
    QTest::newRow("unlisted") << qint64(0x02200015) << false << 0u << int(QPixelFormatTable::ConvertNone);
}

void TestCamera::renderFormats()
{
    QFETCH(qint64, format);
    QFETCH(bool, drawn);
    QFETCH(uint, sr);
    QFETCH(int, conversion);
    unsigned int nFormat = 0;
    QCOMPARE(QPixelFormatTable::GetSRPixelFormat(format, nFormat), drawn);
    QCOMPARE(nFormat, sr);
    QCOMPARE(int(QPixelFormatTable::GetDisplayConversion(format)), conversion);
}

void TestCamera::packetSizeSnapping_data()
{
    QTest::addColumn<qlonglong>("optimal");
    QTest::addColumn<qlonglong>("min");
    QTest::addColumn<qlonglong>("max");
    QTest::addColumn<int>("inc");
    QTest::addColumn<int>("size");
    // The limit applies first: 900 becomes 800, and 800 is then rounded down to the grid, 100 + 87
    // x 8 = 796.
    QTest::newRow("above the maximum") << 900LL << 100LL << 800LL << 8 << 796;
    QTest::newRow("on the grid") << 500LL << 100LL << 800LL << 8 << 500;
    // The grid starts at the minimum, not at zero: (503 - 100) / 8 is 50 whole steps, giving 100 +
    // 400 = 500, which is no multiple of 8 itself.
    QTest::newRow("off the grid") << 503LL << 100LL << 800LL << 8 << 500;
    QTest::newRow("below the minimum") << 50LL << 100LL << 800LL << 8 << 100;
    // A negative value is treated like one below the minimum.
    QTest::newRow("no advice") << -1LL << 576LL << 9000LL << 4 << 576;
    QTest::newRow("increment 0 counts as 1") << 1499LL << 576LL << 9000LL << 0 << 1499;
}

void TestCamera::packetSizeSnapping()
{
    QFETCH(qlonglong, optimal);
    QFETCH(qlonglong, min);
    QFETCH(qlonglong, max);
    QFETCH(int, inc);
    QFETCH(int, size);
    QCOMPARE(QCamera::SnapPacketSize(optimal, min, max, inc), size);
}

// ---- rates ---------------------------------------------------------------------------

void TestCamera::rateMeterSamplesOncePerSecond()
{
    QRateMeter meter;
    // The clock is passed in as milliseconds, so the test needs no waiting; the start value is
    // arbitrary and not zero.
    int64_t t = 5000;
    meter.Update(0, t); // first frame request starts the stopwatch
    uint64_t n = 0;
    // 25 frames per second for 1.2 seconds.
    for (int i = 0; i < 30; ++i) {
        // 40 ms per frame are 25 frames per second; 30 steps cover 1200 ms, enough for one sample.
        t += 40;
        meter.Update(++n, t);
    }
    QVERIFY(qAbs(meter.GetRate() - 25.0f) <= 1.0f);
    // The camera stops sending: within about a second the rate falls to 0.
    for (int i = 0; i < 22; ++i) {
        // The frame count stands still for 2200 ms. The first sample may still include frames from
        // before the stop, but the next covers a second without any.
        t += 100;
        meter.Update(n, t);
    }
    QCOMPARE(meter.GetRate(), 0.0f);
    meter.Reset();
    QCOMPARE(meter.GetRate(), 0.0f);
}

void TestCamera::rateControlSteps_data()
{
    // Each row feeds a series of displayed rates to one controller and lists the interval in
    // milliseconds expected after each step.
    QTest::addColumn<uint>("config");
    QTest::addColumn<float>("receive");
    QTest::addColumn<QList<float>>("shown");
    QTest::addColumn<bool>("trigger");
    QTest::addColumn<QList<uint>>("intervals");
    // 30 fps starts from 1000 / 30 = 33 ms. Each step with the display behind takes off 1 ms, and
    // at 29 fps the interval holds.
    QTest::newRow("30 of 100 fps, display behind") << 30u << 100.0f << QList<float>{25, 25, 26, 28, 29, 29}
                                                   << false << QList<uint>{32, 31, 30, 29, 29, 29};
    QTest::newRow("slow camera 0.5 fps") << 30u << 0.5f << QList<float>{0, 1, 0} << false << QList<uint>{30, 30, 30};
    QTest::newRow("slow camera, display too fast") << 30u << 0.5f << QList<float>{3, 3} << false << QList<uint>{31, 32};
    QTest::newRow("trigger mode at 5 fps") << 30u << 5.0f << QList<float>{5, 5} << true << QList<uint>{30, 30};
    // 1000 / 60 gives 16 ms, and a display that runs ahead adds 1 ms per step: 17, then 18.
    QTest::newRow("60 fps configured, display ahead") << 60u << 200.0f << QList<float>{63, 63} << false
                                                      << QList<uint>{17, 18};
    // The base interval is already 1 ms, so a slow display cannot shorten it further.
    QTest::newRow("never below 1 ms") << 1000u << 1000.0f << QList<float>{10, 10, 10} << false << QList<uint>{1, 1, 1};
    QTest::newRow("never above 1000 ms") << 30u << 1.5f << QList<float>{1, 1} << false << QList<uint>{1000, 1000};
}

void TestCamera::rateControlSteps()
{
    QFETCH(uint, config);
    QFETCH(float, receive);
    QFETCH(QList<float>, shown);
    QFETCH(bool, trigger);
    QFETCH(QList<uint>, intervals);
    // One controller serves the whole row, since every interval depends on the correction left by
    // the steps before it.
    QDisplayRateControl control;
    QList<uint> actual;
    for (float fShown : shown)
        actual << control.Step(config, receive, fShown, trigger);
    QCOMPARE(actual, intervals);
}

void TestCamera::rateControlRecoversWhenDisplayCatchesUp()
{
    // A display that cannot keep up for ten minutes must not pile up a
    // correction: once it catches up, the interval moves back at once.
    QDisplayRateControl control;
    // From 33 ms the interval falls by 1 ms per step: 32 at i = 0, 1 at i = 31, and it then stays
    // at 1 for the remaining steps.
    for (int i = 0; i < 600; ++i)
        QCOMPARE(control.Step(30, 100.0f, 5.0f, false), i < 32 ? 32u - i : 1u);
    // One step with the display ahead must already lengthen the interval from 1 to 2 ms. A
    // correction that had grown through all 600 steps would need more than 500 such steps to get
    // there.
    const unsigned int nAfter = control.Step(30, 100.0f, 40.0f, false);
    QCOMPARE(nAfter, 2u);
    QVERIFY(control.GetCorrection() <= 33);
}

// Runs on QCoreApplication, so the tests need no display. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCamera)
#include "tst_Camera.moc"
