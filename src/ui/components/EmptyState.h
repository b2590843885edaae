#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What a screen shows when it has nothing to list: a grey icon tile, a title and a message,
// centred in the area given, with a primary button only when both its title and its action
// are given.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& icon, const QString& title, const QString& message,
               const std::optional<QString>& actionTitle = std::nullopt, std::function<void()> action = {},
               QWidget* parent = nullptr);
};
