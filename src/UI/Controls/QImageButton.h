#pragma once

#include <QPushButton>
#include <QString>

class QTimer;

// Picture button: its face is a per-button style sheet built from up to four
// state images (or colours), with an optional checked image set that the
// button toggles itself on every click.
class QImageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QImageButton(bool bColorMode);
    ~QImageButton() override;

    void SetBtnImage(const QString& strNormal, const QString& strHover, const QString& strPressed,
                     const QString& strDisabled);
    void SetCheckable(bool bCheckable, const QString& strNormal, const QString& strHover,
                      const QString& strPressed);
    void SetCheck(bool bCheck);
#ifdef JAS_EDITION_MAIN
    // Ignores mouse presses for 200 ms (restarted by a further call).
    void ControlClickEvent();
#endif

    // The process-wide counter behind the "QImageButton<n>" object names.
    static int g_nBtnGuid;

signals:
    void SigButtonClicked(int iBtnIndex, bool bChecked);
    void SigButtonPressed(int iBtnIndex);
    void SigButtonReleased(int iBtnIndex);

private slots:
    void OnButtonClicked();
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
#ifdef JAS_EDITION_MAIN
    void OnControlTimeout();
#endif

private:
    QString Rule(int nState, const QString& strValue, bool bDisabledAsBackground = false) const;

    QString m_strNormal;
    QString m_strHover;
    QString m_strDisabled;
    QString m_strPressed;
    QString m_strCheckNormal;
    QString m_strCheckHover;
    QString m_strCheckPressed;
    bool m_bCheckable = false;
    bool m_bChecked = false;
    int m_nBtnIndex = -1;
    QString m_strObjectName;
    bool m_bColorMode = false;
    bool m_bPressEnabled = true;
#ifdef JAS_EDITION_MAIN
    QTimer* m_pControlTimer = nullptr;
#endif
};
