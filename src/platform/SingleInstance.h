#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps one interactive instance per user and home folder: a second launch asks the first to
// bring its window forward and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);

    // True when this process is now the running instance; false when another instance answered
    // (it has been asked to show its window).
    bool claim();

signals:
    void activationRequested();

private:
    QString socketPath() const;
    QLocalServer* server_ = nullptr;
};
