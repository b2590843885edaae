#pragma once

class QVBoxLayout;
class QWidget;

namespace Kit {

// Adds `content` as the last part of a column that fills its height: content that expands
// vertically takes the height left, other content keeps its natural height at the top.
void addTopAligned(QVBoxLayout* column, QWidget* content);

} // namespace Kit
