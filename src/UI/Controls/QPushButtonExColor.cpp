#include "QPushButtonExColor.h"

#include <QPalette>

QPushButtonExColor::QPushButtonExColor(QWidget* parent)
    : QPushButton(nullptr)
{
    InitStyle(parent);
}

QPushButtonExColor::QPushButtonExColor(const QString& strText, QWidget* parent)
    : QPushButton(nullptr)
{
    setText(strText);
    InitStyle(parent);
}

QPushButtonExColor::QPushButtonExColor(const QIcon& icon, const QString& strText, QWidget* parent)
    : QPushButton(nullptr)
{
    setIcon(icon);
    setText(strText);
    InitStyle(parent);
}

QPushButtonExColor::~QPushButtonExColor() = default;

QString QPushButtonExColor::PrimaryStyleSheet(const QString& strObjectName)
{
    const QString n = QStringLiteral("#") + strObjectName;
    return n + QStringLiteral("{border-image:url(:/JAS/Resources/btn/btn.png) 2;border-width:2;}")
        + n + QStringLiteral(":hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 2;border-width:2;}")
        + n + QStringLiteral(":pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}")
        + n + QStringLiteral(":pressed:hover{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}")
        + n + QStringLiteral(":disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 2;border-width:2;}")
        + n + QStringLiteral("{border-radius:2px;color:white;font-size:14px;font-family:FZShuSong-Z01S;}");
}

void QPushButtonExColor::InitStyle(QWidget* parent)
{
    setObjectName(QStringLiteral("QPushButtonExColor"));
#if defined(JAS_EDITION_MAIN)
    setStyleSheet(PrimaryStyleSheet(objectName()));
#elif defined(JAS_EDITION_FIRMWARE)
    setStyleSheet(QStringLiteral(
        "#QPushButtonExColor{border-image:url(:/JAS/Resources/btn/btn.png) 2;border-width:2;}"
        "#QPushButtonExColor:hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 2;border-width:2;}"
        "#QPushButtonExColor:pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}"
        "#QPushButtonExColor:pressed:hover{border-image:url(:/JAS/Resources/btn/btn_sel.png) 2;border-width:2;}"
        "#QPushButtonExColor:disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 2;border-width:2;}"));
#else
    setStyleSheet(QStringLiteral(
        "#QPushButtonExColor{border-image:url(:/JAS/Resources/btn/btn.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:hover{border-image:url(:/JAS/Resources/btn/btn_hov.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:pressed{border-image:url(:/JAS/Resources/btn/btn_sel.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor:disabled{border-image:url(:/JAS/Resources/btn/btn_dis.png) 1 1 1 1 stretch stretch;border-width:1;}"
        "#QPushButtonExColor{color:white;font-size:14px;font-family:FZShuSong-Z01S;}"));
#endif
    setParent(parent);
    m_nIndex = 0;
    connect(this, SIGNAL(clicked()), this, SLOT(OnClickedBtn()));
#ifdef JAS_EDITION_MAIN
    InitFont();
#endif
}

void QPushButtonExColor::SetIndex(int nIndex)
{
    m_nIndex = nIndex;
}

#ifdef JAS_EDITION_MAIN
void QPushButtonExColor::InitFont()
{
    QPalette pal;
    pal.setColor(QPalette::All, QPalette::ButtonText, Qt::white);
    setPalette(pal);
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(14);
    setFont(f);
}
#endif

void QPushButtonExColor::OnClickedBtn()
{
    emit SigOnClickedButton(m_nIndex);
}
