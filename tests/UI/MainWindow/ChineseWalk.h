// The Chinese walk shared by the main program's and the side programs'
// tests: every visible text of a window (titles, labels, buttons, group and
// tab titles, menu entries, tree and table headers) must hold no English
// word, except the names kept as they are in every language (units, file
// types, standards, the product name).
#ifndef CHINESEWALK_H
#define CHINESEWALK_H

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

namespace ChineseWalk {

// Words every language shows as they are.
inline const QSet<QString>& KeptWords()
{
    static const QSet<QString> words = {
        // product and standards
        "JAS", "DRUX", "CAPTURE", "GigE", "USB", "USB3", "Vision", "GenICam", "GenApi", "IP", "MAC", "DHCP", "LLA", "TCP", "UDP",
        "OpenGL", "GDI", "XML", "ID", "SN", "CPU", "GPU", "HDR", "ROI", "AOI", "RGB", "YUV", "Bayer", "Mono",
        // file types
        "BMP", "JPG", "JPEG", "PNG", "TIF", "TIFF", "RAW", "AVI", "INI", "bmp", "jpg", "png", "tif", "raw", "avi",
        "xml", "ini", "zip",
        // units
        "ms", "us", "fps", "FPS", "MB", "KB", "GB", "Mbps", "Gbps", "Kbps", "Hz", "kHz", "MHz", "px", "MiB",
        "bit", "bits", "B",
    };
    return words;
}

// Whole texts the program shows as they are in every language.
inline const QSet<QString>& KeptTexts()
{
    static const QSet<QString> texts = {
        "DRUX CAPTURE(Linux)", "Open Directory", "Execute", "N/A", "Off", "Once", "Continuous",
        // the language menu names each language in that language
        "English",
    };
    return texts;
}

inline bool HasCjk(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// An English word left in the text: a Latin word of two letters or more
// that is not kept as it is, in a text without any Chinese.
inline bool IsEnglish(QString text)
{
    if (text.contains('<'))
        text = [&] {
            QTextDocument doc;
            doc.setHtml(text);
            return doc.toPlainText();
        }();
    text.remove('&');
    static const QRegularExpression version(QStringLiteral("^V\\d+\\.\\d+\\.\\d+ build\\s*\\d+$"));
    if (KeptTexts().contains(text.trimmed()) || text.startsWith("RGB:") || text.startsWith("YUV:") ||
        version.match(text.trimmed()).hasMatch())
        return false;
    if (HasCjk(text))
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z]+"));
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!KeptWords().contains(w))
            return true;
    }
    return false;
}

// strip: the cameras' own data (names, models, serial numbers) a window
// shows as they are; they are taken out of a text before it is judged.
inline QStringList EnglishIn(QWidget* root, const QStringList& strip = QStringList())
{
    QStringList found;
    auto check = [&](const QString& where, const QString& text) {
        QString judged = text;
        for (const QString& data : strip)
            if (!data.isEmpty())
                judged.remove(data);
        if (IsEnglish(judged))
            found << QStringLiteral("%1: \"%2\"").arg(where, text);
    };
    auto name = [](QObject* o) {
        return QString::fromLatin1(o->metaObject()->className()) +
               (o->objectName().isEmpty() ? QString() : QStringLiteral("#") + o->objectName());
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow())
            check(name(w) + QStringLiteral(" title"), w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w))
            check(name(l), l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            check(name(b), b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            check(name(g), g->title());
        else if (auto* d = qobject_cast<QDockWidget*>(w))
            check(name(d) + QStringLiteral(" title"), d->windowTitle());
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(name(t) + QStringLiteral(" tab"), t->tabText(i));
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            check(name(m) + QStringLiteral(" title"), m->title());
            for (QAction* a : m->actions())
                if (!a->isSeparator())
                    check(name(m) + QStringLiteral(" entry"), a->text());
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            // Tree and table headers, Qt's own views (the file dialog's) too.
            if (!h->isHidden() && h->model())
                for (int c = 0; c < h->count(); ++c)
                    check(name(h), h->model()->headerData(c, h->orientation(), Qt::DisplayRole).toString());
        }
    }
    found.removeDuplicates();
    return found;
}

// How many of a window's title, labels and buttons are in Chinese: a
// window with none left in English must still show translated texts.
inline int ChineseTexts(QWidget* root)
{
    int n = HasCjk(root->windowTitle()) ? 1 : 0;
    for (QLabel* l : root->findChildren<QLabel*>())
        n += HasCjk(l->text()) ? 1 : 0;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        n += HasCjk(b->text()) ? 1 : 0;
    return n;
}

} // namespace ChineseWalk

#endif
