#pragma once

#include "engine/projects/CloudDestination.h"

#include <QWidget>

class DestinationsStore;
class HoverButton;
class LinkButton;
class SettingRow;

// One backup destination: its name, whether the last probe could write there, a button that
// probes again, and, for a folder the user added, one that removes it.
class DestinationRow : public QWidget {
    Q_OBJECT
public:
    DestinationRow(DestinationsStore& destinations, const CloudDestination& destination, QWidget* parent = nullptr);

    void refresh();
    QString statusText() const;
    LinkButton* testButton() const { return test_; }
    HoverButton* removeButton() const { return remove_; }
    bool hasRemoveButton() const;

private:
    DestinationsStore& destinations_;
    CloudDestination destination_;
    SettingRow* row_;
    LinkButton* test_;
    HoverButton* remove_;
    QString statusText_;
};
