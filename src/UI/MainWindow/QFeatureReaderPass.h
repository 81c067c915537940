// The Feature dock's reader passes: one QGetFeaturesThread run at a time,
// requests made while a pass runs merged into one pass that starts right
// after it, and the application-modal loading dialog that holds user input
// off while a pass runs (its records keep arriving in the dialog's loop).
//
// The reader's records (SigFeatureNodes, SigUpdataFeature) are queued here
// and handed to the panel's sinks a slice at a time, with the window's
// events (but not the user's input, which waits for the pass's end) handled
// between slices, so a pass over thousands of features never holds the
// window; the pass ends once its last record was handed on.
//
// Threads: the GUI thread; the reader reports through queued signals.
#ifndef QFEATUREREADERPASS_H
#define QFEATUREREADERPASS_H

#include "QFeatureReadRequests.h"
#include "QGetFeaturesThread.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QTimer>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>

class QLoadingDlg;
class QWidget;

class QFeatureReaderPass : public QObject
{
    Q_OBJECT
public:
    // What a pass reads, taken afresh for every pass.
    struct Scope
    {
        long lCameraID = -1;
        // Feature name -> element tag.
        QMap<QString, QString> mapTags;
        QStringList listTree;
        QStringList listFavorites;
        // Per feature, the integer nodes read along with it.
        QMap<QString, QStringList> mapNodesToRead;
    };

    // pOwner: the panel, parent of the loading dialog.
    QFeatureReaderPass(QWidget* pOwner, std::function<Scope()> fnScope);
    ~QFeatureReaderPass() override;

    // Longest run of records handed on before the window's events are
    // handled.
    static const int kSliceMs = 20;
    using NodesSink = std::function<void(const QVariantMap& nodeValues)>;
    using RecordSink = std::function<void(const QString& strName, const QVariant& dataVar, bool bFavorites)>;
    // Where the reader's records go (SigFeatureNodes, SigUpdataFeature).
    void SetRecordSinks(NodesSink fnNodes, RecordSink fnRecord);

    QGetFeaturesThread* Reader() const { return m_pReader.get(); }
    // True from the start of a pass until its end was handled.
    bool IsBusy() const { return m_bBusy; }

    // Starts a pass, or merges the request into the one that follows the
    // running pass: a full read absorbs everything, otherwise the names add
    // up.
    void Request(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames);
    void ClearPending() { m_pending.Clear(); }
    // Forgets the records not yet handed on (with the pass's end, which
    // the caller handles itself).
    void DropRecords();
    // Waits for a running pass to return; false when none runs. Its end is
    // still to be handled (PassEnded).
    bool WaitForPass();
    // Lets a running pass go without waiting for it (its camera may not
    // answer): it stops at its next feature, the loading dialog goes, and
    // what it still reports is to be dropped while IsAbandoned() holds.
    // Requests made meanwhile start right after its end. False when no
    // pass runs.
    bool Abandon();
    bool IsAbandoned() const { return m_bAbandoned; }
    // Before the owner goes: the reader stops reporting and is joined, the
    // loading dialog goes.
    void Shutdown();

public slots:
    void PassStarted();
    void PassEnded();

private:
    void CloseLoadingDialog();
    void StartPass(_FEATURES_UPDATE_TYPE_ eType, const QList<QString>& listNames, const Scope& scope);
    // One record of the reader, in the order it came.
    struct Record
    {
        enum Kind
        {
            NODES,
            VALUE,
            END
        } eKind;
        QString strName;
        QVariant dataVar;
        bool bFavorites;
        QVariantMap nodeValues;
    };
    void Queue(Record record);
    void HandSlice();

    QWidget* m_pOwner;
    std::function<Scope()> m_fnScope;
    NodesSink m_fnNodes;
    RecordSink m_fnRecord;
    std::deque<Record> m_records;
    QTimer m_sliceTimer;
    bool m_bHanding = false;
    std::unique_ptr<QGetFeaturesThread> m_pReader;
    QFeatureReadRequests m_pending;
    QPointer<QLoadingDlg> m_pLoadingDlg;
    bool m_bBusy = false;
    bool m_bAbandoned = false;
};

#endif
