#pragma once

#include <QFont>

// The two text styles of the duplicate cards: the platform's headline and caption.
namespace DuplicateFonts {

QFont headline();
QFont caption(QFont::Weight weight = QFont::Normal);

} // namespace DuplicateFonts
