#pragma once

#include <QWidget>

class KitToggle;

// The usage-statistics switch and three facts on what is and is not sent; when this build names
// no statistics service, only that nothing is recorded or sent.
class PrivacyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPanel(QWidget* parent = nullptr);

    // None when no statistics service is named.
    KitToggle* usageToggle() const { return usage_; }

private:
    KitToggle* usage_ = nullptr;
};
