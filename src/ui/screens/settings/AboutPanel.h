#pragma once

#include "engine/services/UpdateCheck.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class KitButton;
class QStackedWidget;
class SettingRow;

// The version and build, the update check on request with the download when a newer release is
// out, and the project's pages: each only when this build names its address.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);

    const UpdateCheck& check() const { return check_; }
    QString updateDetail() const;
    KitButton* checkButton() const { return checkButton_; }
    KitButton* downloadButton() const { return download_; }

private:
    void startCheck();
    QCoro::Task<> runCheck();
    void refresh();

    UpdateCheck check_;
    bool checks_ = false;
    SettingRow* version_;
    QStackedWidget* control_;
    KitButton* checkButton_;
    KitButton* download_;
};
