#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace Platform {

// Shows the file in the file manager with the file selected; where no file manager answers
// that request, opens the folder holding it instead. Returns at once: `done` learns on the
// main thread, in the event loop of `context`, whether either way worked.
void revealInFileManager(const QString& path, QObject* context, std::function<void(bool)> done);
// The same for several files at once, all selected in the file manager. The fallback opens the
// folder holding the first of them: opening a file itself would start whatever handles it.
void revealInFileManager(const QStringList& paths, QObject* context, std::function<void(bool)> done);

// Tests answer in place of the file manager, at once, asked once per path in order;
// std::nullopt brings the real one back.
void setRevealForTesting(std::optional<std::function<bool(const QString& path)>> reveal);

} // namespace Platform
