// A side program started twice on the same lock folder, as the start-up
// tests of both side programs run it: the test helper built as that program
// holds the single-instance lock, then a second copy is started and must
// refuse to run.
#ifndef SECONDINSTANCE_H
#define SECONDINSTANCE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

struct SecondInstance
{
    QTemporaryDir lockDir;
    QProcess first;    // holds the lock until ended
    QByteArray out;    // what the second copy wrote

    // pHelper: the helper program's file name, beside the test.
    void Start(const char* pHelper)
    {
        const QString strHelper = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(pHelper);
        first.start(strHelper, {lockDir.path(), QStringLiteral("hold")});
        QVERIFY(first.waitForStarted());
        const QString strPid = PidFile(pHelper);
        QTRY_VERIFY_WITH_TIMEOUT(QFile(strPid).size() > 0, 10000);

        QProcess second;
        second.start(strHelper, {lockDir.path(), QStringLiteral("report")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        out = second.readAllStandardOutput();
    }
    QString PidFile(const char* pHelper) const { return lockDir.filePath(QLatin1String(pHelper) + QStringLiteral(".pid")); }
};

#endif
