#pragma once

#include "QImageButton.h"

class QMenuEx;

// A drop-down menu button of the main window's title bars: 65 x 30, or wider
// when its name needs it; follows its name when the language changes, and
// is drawn at rest whenever its menu is closed.
class QTitleMenuButton : public QImageButton
{
public:
    QTitleMenuButton();

    // The styled button for pMenu named strText, as both title bars put it
    // in their menu row; null when it cannot be made.
    static QImageButton* Create(const QString& strText, QMenuEx* pMenu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
