// The fit check shared by the main program's and the side programs' tests:
// every visible label, button, check box, radio button, tab, header section,
// group title and menu entry of a window must show its whole text at the
// widget's own font, within the part of the widget that is on screen. A
// text may be cut only by a widget that elides it on purpose ("…") and
// shows the whole text as its tooltip.
#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace TextFit {

// Room a text needs beyond its advance: a pixel either side, as the
// styles draw the first and last glyph from the edge of their rectangle.
const int kSlack = 2;

inline QString PlainText(const QString& text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

// The widest line of the text as the font draws it ('&' mnemonics out).
inline int TextWidth(const QFontMetrics& fm, QString text, bool bMnemonic)
{
    if (bMnemonic) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove('&');
        text.replace('\x01', '&');
    }
    int w = 0;
    for (const QString& line : text.split('\n'))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// How much of the widget's width its ancestors cut off: the part of it
// outside each parent up to the window (the content of a scroll area can
// be scrolled into view and is not cut).
inline int HiddenWidth(const QWidget* w)
{
    QRect r = w->rect();
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && !child->isWindow(); child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        if (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
            return w->width() - r.width();
        r &= p->rect();
        if (r.isEmpty())
            return w->width();
    }
    return w->width() - r.width();
}

// Elided on purpose: the shown text is a shortening with "…" of the
// tooltip's whole text.
inline bool ElidedWithTooltip(const QString& shown, const QString& toolTip)
{
    if (toolTip.isEmpty() || !shown.contains(QChar(0x2026)))
        return false;
    const QString head = shown.left(shown.indexOf(QChar(0x2026)));
    return toolTip.startsWith(head) && toolTip != shown;
}

inline QString Name(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className()) +
           (o->objectName().isEmpty() ? QString() : QStringLiteral("#") + o->objectName());
}

// Where a widget is: its class and its parent's.
inline QString Where(const QWidget* w)
{
    return Name(w) + (w->parentWidget() ? QStringLiteral(" in ") + Name(w->parentWidget()) : QString());
}

inline QString Report(const QWidget* w, const QString& what, const QString& text, int need, int room)
{
    const QFontInfo font(w->font());
    return QStringLiteral("%1%2: \"%3\" needs %4 px, has %5 px (%6 %7 px%8)")
        .arg(Where(w), what.isEmpty() ? QString() : QStringLiteral(" ") + what, text)
        .arg(need)
        .arg(room)
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString());
}

// The font a sub-control (a header section, a tab) is drawn with: the
// widget's, changed by the last rule for that sub-control ("QHeaderView::
// section", "QTabBar::tab") of the style sheets that apply to it (the
// application's, then each ancestor's down to the widget's own), which the
// style applies only while it draws the sub-control. pbWidth: set when a
// rule gives the sub-control a width of its own.
inline QFont SubControlFont(QWidget* widget, const QString& subControl, bool* pbWidth = nullptr)
{
    QFont font = widget->font();
    QStringList sheets;
    for (QWidget* w = widget; w; w = w->parentWidget())
        sheets.prepend(w->styleSheet());
    sheets.prepend(qApp->styleSheet());
    const QRegularExpression rule(QRegularExpression::escape(subControl) + QStringLiteral("\\s*\\{([^}]*)\\}"));
    static const QRegularExpression size(QStringLiteral("font-size\\s*:\\s*(\\d+)px"));
    static const QRegularExpression bold(QStringLiteral("font-weight\\s*:\\s*(bold|[6-9]00)"));
    static const QRegularExpression width(QStringLiteral("(^|[;\\s])(min-)?width\\s*:"));
    for (const QString& sheet : sheets) {
        auto it = rule.globalMatch(sheet);
        while (it.hasNext()) {
            const QString body = it.next().captured(1);
            const auto m = size.match(body);
            if (m.hasMatch())
                font.setPixelSize(m.captured(1).toInt());
            if (bold.match(body).hasMatch())
                font.setBold(true);
            if (pbWidth && width.match(body).hasMatch())
                *pbWidth = true;
        }
    }
    return font;
}

inline void CheckLabel(QLabel* l, QStringList& found)
{
    const QString text = PlainText(l->text());
    if (text.trimmed().isEmpty() || !l->pixmap(Qt::ReturnByValue).isNull() || ElidedWithTooltip(text, l->toolTip()))
        return;
    const QRect cr = l->contentsRect();
    const int margin = 2 * l->margin() + qMax(0, l->indent());
    const int room = cr.width() - margin - HiddenWidth(l);
    if (l->wordWrap()) {
        // A wrapped text fits when no single word is wider than the line
        // and the lines it needs fit the height.
        const QFontMetrics fm(l->font());
        int widest = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = qMax(widest, fm.horizontalAdvance(word));
        const bool bCjk = text.contains(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9fff}]")));
        if (!bCjk && widest > room + kSlack)
            found << Report(l, QStringLiteral("(a word)"), text, widest, room);
        const int need = l->heightForWidth(l->width());
        if (need > l->height() + kSlack)
            found << QStringLiteral("%1: wrapped \"%2\" needs %3 px of height, has %4 px")
                         .arg(Name(l), text)
                         .arg(need)
                         .arg(l->height());
        return;
    }
    const int need = TextWidth(QFontMetrics(l->font()), text, false);
    if (need > room + kSlack)
        found << Report(l, QString(), text, need, room);
}

inline void CheckButton(QAbstractButton* b, QStringList& found)
{
    const QString text = b->text();
    if (text.trimmed().isEmpty() || ElidedWithTooltip(text, b->toolTip()))
        return;
    if (auto* t = qobject_cast<QToolButton*>(b))
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
    const QFontMetrics fm(b->font());
    int need = TextWidth(fm, text, true);
    int room = b->width();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<QCheckBox*>(b))
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    else if (qobject_cast<QRadioButton*>(b))
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    else if (qobject_cast<QPushButton*>(b)) {
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
    }
    room -= HiddenWidth(b);
    if (need > room + kSlack)
        found << Report(b, QString(), text, need, room);
}

// A read-only line edit is a label that can be selected from (the status
// fields); an editable one scrolls its text and is not judged.
inline void CheckReadOnlyEdit(QLineEdit* e, QStringList& found)
{
    const QString text = e->text();
    if (!e->isReadOnly() || text.trimmed().isEmpty() || ElidedWithTooltip(text, e->toolTip()))
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins tm = e->textMargins();
    // The edit keeps two pixels either side of its text.
    const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - tm.left() -
                     tm.right() - 4 - HiddenWidth(e);
    const int need = TextWidth(QFontMetrics(e->font()), text, false);
    if (need > room + kSlack)
        found << Report(e, QString(), text, need, room);
}

inline void CheckTabs(QTabBar* t, QStringList& found)
{
    // A tab whose width a style sheet sets has that width for its text;
    // otherwise the style adds its spacing to the text.
    bool bSheetWidth = false;
    const QFont font = SubControlFont(t, QStringLiteral("QTabBar::tab"), &bSheetWidth);
    const int hspace = bSheetWidth ? 0 : t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
    const QFontMetrics fm(font);
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i))
            continue;
        const QString text = t->tabText(i);
        int need = TextWidth(fm, text, true);
        if (!t->tabIcon(i).isNull())
            need += t->iconSize().width() + 4;
        const int room = t->tabRect(i).width() - hspace;
        if (!text.isEmpty() && need > room + kSlack && !ElidedWithTooltip(text, t->tabToolTip(i)))
            found << Report(t, QStringLiteral("tab"), text, need, room);
    }
}

inline void CheckHeader(QHeaderView* h, QStringList& found)
{
    if (!h->model() || h->isHidden())
        return;
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const QFont font = SubControlFont(h, QStringLiteral("QHeaderView::section"));
    const QFontMetrics fm(font);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
            continue;
        const QString text = h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QString toolTip = h->model()->headerData(i, h->orientation(), Qt::ToolTipRole).toString();
        int need = TextWidth(fm, text, false);
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            need += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin / 2;
        // The part of the section inside the header's viewport.
        const int left = qMax(0, h->sectionViewportPosition(i));
        const int right = qMin(h->viewport()->width(), h->sectionViewportPosition(i) + h->sectionSize(i));
        const int room = (h->orientation() == Qt::Horizontal ? right - left : h->sectionSize(i)) - margin;
        if (need > room + kSlack && toolTip != text)
            found << Report(h, QStringLiteral("section %1").arg(i), text, need, room) +
                         QStringLiteral(" [section font %1 px]").arg(font.pixelSize());
    }
}

// A menu sizes itself to its entries unless its width is fixed.
inline void CheckMenu(QMenu* m, QStringList& found)
{
    m->ensurePolished();
    const int need = m->sizeHint().width();
    if (m->maximumWidth() < need)
        found << Report(m, QStringLiteral("entries"), m->title(), need, m->maximumWidth());
}

inline void CheckGroupTitle(QGroupBox* g, QStringList& found)
{
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | (g->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
    opt.textAlignment = g->alignment();
    const int room = g->width() - HiddenWidth(g) - 16;
    const int need = TextWidth(QFontMetrics(g->font()), g->title(), true);
    if (need > room + kSlack)
        found << Report(g, QStringLiteral("title"), g->title(), need, room);
}

// The texts cut in the widgets of root that are on screen now.
inline QStringList ClippedIn(QWidget* root)
{
    QStringList found;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (auto* m = qobject_cast<QMenu*>(w)) {
            CheckMenu(m, found);
            continue;
        }
        // Not on screen: hidden, or wholly outside its parents (a strip
        // that is not in use, a dock squeezed shut).
        if (!w->isVisible() || w->width() <= 0 || HiddenWidth(w) >= w->width())
            continue;
        w->ensurePolished();
        if (auto* l = qobject_cast<QLabel*>(w))
            CheckLabel(l, found);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            CheckButton(b, found);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            CheckTabs(t, found);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            CheckReadOnlyEdit(e, found);
        else if (auto* h = qobject_cast<QHeaderView*>(w))
            CheckHeader(h, found);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            CheckGroupTitle(g, found);
    }
    found.removeDuplicates();
    return found;
}

// Checks what root shows now, then shows each other page of every stack
// (tab pages included) in turn and checks it, nested stacks within their
// page. Leaves each stack on the page it had.
inline QStringList ClippedInPages(QWidget* root)
{
    QStringList found;
    // bCheck false: w was checked already, only its stacks' other pages
    // are left.
    std::function<void(QWidget*, const QString&, bool)> walk = [&](QWidget* w, const QString& where, bool bCheck) {
        if (bCheck)
            for (const QString& f : ClippedIn(w))
                found << where + f;
        for (QStackedWidget* stack : w->findChildren<QStackedWidget*>()) {
            bool nested = !stack->isVisible();
            for (QWidget* p = stack->parentWidget(); p && p != w && !nested; p = p->parentWidget())
                nested = qobject_cast<QStackedWidget*>(p) != nullptr;
            if (nested)
                continue;
            // A page is shown the way the user shows it: through its tab,
            // or through the list of page names beside the stack, so that
            // the page fills itself as it does then.
            auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            QListWidget* list = nullptr;
            for (QListWidget* l : stack->window()->findChildren<QListWidget*>())
                if (l->isVisible() && l->count() == stack->count())
                    list = l;
            auto show = [&](int i) {
                if (tabs)
                    tabs->setCurrentIndex(i);
                else if (list)
                    list->setCurrentRow(i);
                else
                    stack->setCurrentIndex(i);
                QApplication::processEvents();
            };
            const int current = stack->currentIndex();
            for (int i = 0; i < stack->count(); ++i) {
                show(i);
                walk(stack->widget(i), QStringLiteral("%1%2 page %3: ").arg(where, Name(stack)).arg(i), i != current);
            }
            show(current);
        }
    };
    walk(root, QString(), true);
    found.removeDuplicates();
    return found;
}

} // namespace TextFit

#endif
