#pragma once

#include <QWidget>

class KitToggle;

// The usage-statistics switch and three facts on what is and is not sent.
class PrivacyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPanel(QWidget* parent = nullptr);

    KitToggle* usageToggle() const { return usage_; }

private:
    KitToggle* usage_;
};
