#pragma once

#include <QWidget>

class QCheckBoxEx;
class QGroupBoxEx;
class QRadioButtonEx;
class QVBoxLayout;

// "General" page of the options dialog: the feature visibility level and
// the camera list's auto-refresh. Loads from the settings store when built;
// writes back only through SaveCfgInfo.
class QGeneralCfgWidget : public QWidget
{
    Q_OBJECT
public:
    // Throws std::bad_alloc when the page cannot be built.
    explicit QGeneralCfgWidget(QWidget* parent = nullptr);
    ~QGeneralCfgWidget() override;

    bool InitWidget();
    bool Initialize();
    void SaveCfgInfo();
    void RefreshWidgetInfo();
    void Release();

protected:
    void changeEvent(QEvent* e) override;

private:
    bool InitCtrl();
    bool InitLayout();
    bool InitSignals();

    QGroupBoxEx* m_pUserLevelGroup = nullptr;
    QRadioButtonEx* m_pBeginnerRadio = nullptr;
    QRadioButtonEx* m_pExpertRadio = nullptr;
    QRadioButtonEx* m_pGuruRadio = nullptr;
    QGroupBoxEx* m_pAppGroup = nullptr;
    QCheckBoxEx* m_pAutoRefreshCheck = nullptr;
    QVBoxLayout* m_pUserLevelLayout = nullptr;
    QVBoxLayout* m_pAppLayout = nullptr;
    QVBoxLayout* m_pPageLayout = nullptr;
};
