#pragma once

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

// The program names icons by platform symbol names ("sparkles", "trash.fill"); this table maps
// each to a Material Icons glyph.
namespace Symbols {

std::optional<QChar> glyph(const QString& name);
// Every symbol name the table knows.
QStringList names();
// The symbol font at a point size; registers the bundled fonts on first use.
QFont font(qreal pointSize);

} // namespace Symbols
