#pragma once

#include <QString>

// The forms of a path the program shows and compares.
namespace Engine {

// The path as shown to the user: a leading home folder replaced by "~" when it stands as whole
// path components ("/home/al" never turns "/home/alice" into "~ice", nor "/backup/home/al"
// into "/backup~"), and control characters escaped ("\n", "\t", ...) so that it stays one line.
QString displayPath(const QString& path);

// A path in standard form: a leading "~" expanded to the user's home folder, empty, "." and
// ".." components resolved as text, no trailing "/".
QString standardized(const QString& path);

} // namespace Engine
