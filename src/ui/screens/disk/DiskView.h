#pragma once

#include "ui/screens/disk/DiskDisplay.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class AccessNote;
class AppState;
class BusyLabel;
class DiskOverview;
class FileTypes;
class FolderBrowser;
class Page;
class Panel;
class QStackedWidget;
class RunButton;
class Segmented;

// The screen of the Disk tab: the last disk measurement as an overview by kind of content, a
// treemap of folders, a folder list or a list by file type, with the folders it could not
// measure noted below; before the first measurement, the action that starts one.
class DiskView : public QWidget {
    Q_OBJECT
public:
    DiskView(AppState& state, DiskDisplay::Mode startMode, QWidget* parent = nullptr);

    DiskDisplay::Mode mode() const { return mode_; }
    void setMode(DiskDisplay::Mode mode);

private:
    QWidget* makeHeaderControls();
    void refresh();
    void showEmptyState(bool measuring);

    AppState& state_;
    DiskDisplay::Mode mode_;
    std::optional<QDateTime> shownDate_; // the measurement the trail belongs to
    std::optional<bool> emptyMeasuring_; // the form of the empty state shown
    Page* page_ = nullptr;
    Segmented* modes_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* measure_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    QWidget* measured_ = nullptr;
    QStackedWidget* modeViews_ = nullptr;
    DiskOverview* overview_ = nullptr;
    FolderBrowser* browser_ = nullptr;
    FileTypes* fileTypes_ = nullptr;
    AccessNote* note_ = nullptr;
};
