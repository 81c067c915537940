#pragma once

#include <QLineEdit>

// Read-only, frameless, centred one-line field for status texts. A text
// wider than the field is shown shortened with "…" and whole in the
// tooltip; the text never changes the field's size or its minimum, so that
// no status value can widen the window that holds it. The field's preferred
// width is its maximum width.
class QStatusLabel : public QLineEdit
{
    Q_OBJECT
public:
    explicit QStatusLabel(QWidget* parent = nullptr);
    ~QStatusLabel() override;

    void SetStatusText(const QString& strText);
    // The whole status text, also when the field shows it shortened.
    QString StatusText() const { return m_strStatusText; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowFitted();

    QString m_strStatusText;
};
