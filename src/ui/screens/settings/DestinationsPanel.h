#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class DestinationRow;
class DestinationsStore;
class QVBoxLayout;

// The folders archives can go to, each with the result of its last probe, and the button that
// adds a folder of the user's choosing.
class DestinationsPanel : public QWidget {
    Q_OBJECT
public:
    explicit DestinationsPanel(DestinationsStore& destinations, QWidget* parent = nullptr);

    // Asks for a folder (folders only; a new one may be made there) and adds it once chosen;
    // cancelling does nothing. Returns while the picker is open.
    void addFolder();
    QList<DestinationRow*> rows() const;

    // Tests answer in place of the folder picker: a folder, or nothing for a cancel.
    static void setFolderPickerForTesting(std::optional<std::function<std::optional<QString>()>> picker);

private:
    QCoro::Task<> addPickedFolder();
    void refresh();

    DestinationsStore& destinations_;
    QVBoxLayout* list_;
    QWidget* empty_;
    QStringList listed_;
    QHash<QString, DestinationRow*> rows_;
    QList<QWidget*> rules_;
};
