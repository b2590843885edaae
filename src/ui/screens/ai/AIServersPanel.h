#pragma once

#include <QString>
#include <QWidget>

class AIStore;
class KitText;
class PanelMessage;
class ScrollColumn;
class SearchField;

// The AI screen's "Local servers" panel: the listening local servers of the last live sample,
// searchable by port or process.
class AIServersPanel : public QWidget {
    Q_OBJECT
public:
    explicit AIServersPanel(AIStore& ai, QWidget* parent = nullptr);
    // Follows the store's last sample.
    void refresh();

private:
    AIStore& ai_;
    QString query_;
    KitText* count_;
    SearchField* search_;
    PanelMessage* message_;
    ScrollColumn* list_;
};
