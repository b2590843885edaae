#pragma once

#include <QString>

class QWidget;

namespace ListCard {

// A card of a list: an optional header over a rule, the list taking the height left, and an
// optional footer under a rule.
QWidget* make(QWidget* header, QWidget* list, QWidget* footer = nullptr);

// The header of a list card: a caption in a row 44 high.
QWidget* captionHeader(const QString& caption);

} // namespace ListCard
