#pragma once

#include "engine/disk/DiskIndex.h"
#include "engine/clean/LargeFile.h"
#include "ui/components/CheckBox.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class BusyLabel;
class DiskStore;
class ElidedText;
class KitButton;
class KitText;
class LargeFileRow;
class Page;
class Panel;
class QSlider;
class QStackedWidget;
class RunButton;
class ScrollColumn;
class Segmented;

// The screen of the Large Files tab: the large files of the last disk measurement above a
// chosen size, to tick and move to the Trash after a confirmation.
class LargeFilesView : public QWidget {
    Q_OBJECT
public:
    explicit LargeFilesView(DiskStore& disk, QWidget* parent = nullptr);

    // The list shown: stored order (largest first), or by file name, case-insensitively in the
    // user's locale, equal names keeping stored order.
    static QList<LargeFile> files(const QList<LargeFile>& largeFiles, bool byName);
    static QString subtitle(const std::optional<DiskIndex>& index, qsizetype listed, qint64 threshold,
                            qint64 listedBytes, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The slider position of a threshold: its place among the steps, else the default's.
    static int stepIndex(qint64 threshold);
    // The step at a slider position, rounded to the nearest whole one.
    static qint64 thresholdAt(double position);
    static CheckBox::Mark allMark(qsizetype ticked, qsizetype listed);
    static QString footerText(qsizetype ticked, qint64 tickedBytes);
    static QString confirmationTitle(qsizetype ticked);
    static QString confirmationMessage(qint64 tickedBytes);

private:
    QWidget* makeHeaderControls();
    QWidget* makeList();
    void refresh();
    void showEmptyState(const QString& icon, const QString& title);
    void toggleAll();
    void confirmTrash();

    DiskStore& disk_;
    bool byName_ = false;
    Page* page_ = nullptr;
    QWidget* thresholdControls_ = nullptr;
    QSlider* slider_ = nullptr;
    ElidedText* thresholdText_ = nullptr;
    BusyLabel* busy_ = nullptr;
    RunButton* measure_ = nullptr;
    QStackedWidget* body_ = nullptr;
    Panel* empty_ = nullptr;
    QStringList emptyShown_; // icon and title of the empty state shown
    QWidget* listPanel_ = nullptr;
    CheckBox* allBox_ = nullptr;
    ScrollColumn* list_ = nullptr;
    QStringList listed_; // what the rows show, in order
    QHash<QString, LargeFileRow*> rows_;
    Segmented* order_ = nullptr;
    KitText* footer_ = nullptr;
    KitButton* trash_ = nullptr;
};
