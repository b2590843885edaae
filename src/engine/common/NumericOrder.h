#pragma once

#include <QString>

// The order in which version numbers sort: runs of digits compare by their value, every other
// character by its character value, and a text that is the start of another comes first. So
// "1.10" follows "1.9", and "1.2.0" follows "1.2".
namespace NumericOrder {

// Below 0 when `a` comes first, 0 when they are equal in this order, above 0 when `b` does.
int compare(const QString& a, const QString& b);

} // namespace NumericOrder
