/*
 * Builds outcome values and turns them into log text. The factories leave `shownAs` unset, so the
 * tag follows the kind unless a caller sets it afterwards; `line()` puts that tag before
 * `message()`, and `linesOf()` does so for a whole list.
 */
#include "engine/common/Outcome.h"

#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"

namespace {

QString tagOf(Outcome::Kind kind)
{
    switch (kind) {
    case Outcome::Kind::done:
        return QStringLiteral("[done] ");
    case Outcome::Kind::skipped:
        return QStringLiteral("[skip] ");
    case Outcome::Kind::failed:
        return QStringLiteral("[fail] ");
    case Outcome::Kind::trashed:
        return QStringLiteral("[trash] ");
    }
    return {};
}

} // namespace

Outcome Outcome::done(const QString& path, const QString& detail)
{
    return {Kind::done, path, detail, std::nullopt};
}

Outcome Outcome::skipped(const QString& path, const QString& detail)
{
    return {Kind::skipped, path, detail, std::nullopt};
}

Outcome Outcome::failed(const QString& path, const QString& detail)
{
    return {Kind::failed, path, detail, std::nullopt};
}

Outcome Outcome::trashed(const QString& path)
{
    return {Kind::trashed, path, {}, std::nullopt};
}

Outcome Outcome::command(Kind kind, const QString& text)
{
    return {kind, {}, text, std::nullopt};
}

QString Outcome::message() const
{
    // Only the path is shortened and escaped; the detail is appended as given.
    return path.isEmpty() ? detail : Engine::displayPath(path) + detail;
}

QString Outcome::line() const
{
    // `shownAs` changes the tag alone: with kind failed and `shownAs` done the line starts "[done]
    // ", while callers testing `kind` still see a failure.
    return tagOf(shownAs.value_or(kind)) + message();
}

QStringList linesOf(const QList<Outcome>& outcomes)
{
    QStringList lines;
    for (const Outcome& outcome : outcomes)
        lines.append(outcome.line());
    return lines;
}
