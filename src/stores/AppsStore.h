#pragma once

#include "engine/apps/AppInfo.h"

#include <QList>
#include <QObject>

// The installed applications and the survey that sizes them. Lives on the main thread; the
// survey runs on the background pool.
class AppsStore : public QObject {
    Q_OBJECT
public:
    explicit AppsStore(QObject* parent = nullptr);

    const QList<AppInfo>& apps() const { return apps_; } // bytes descending
    bool scanned() const { return scanned_; }
    bool scanning() const { return scanning_; }

    // Surveys and sizes the applications; returns at once. Ignored while a survey runs. The
    // previous list stays until the new one is complete.
    void scan();

signals:
    void changed();

private:
    void apply(QList<AppInfo> apps);

    QList<AppInfo> apps_;
    bool scanned_ = false;
    bool scanning_ = false;
};
