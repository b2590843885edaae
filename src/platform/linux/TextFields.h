#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// Splitting the text of kernel files into lines and blank-separated words, without copying.
namespace Platform::TextFields {

// Each line of the text, without its line feed.
QList<QByteArrayView> lines(QByteArrayView text);
// The words of a line, split at runs of blanks and tabs.
QList<QByteArrayView> words(QByteArrayView line);

// A whole unsigned decimal number; nothing for anything else (a sign, a fraction, text).
std::optional<quint64> unsignedNumber(QByteArrayView word);
// A decimal number such as "0.25", finite and not below zero as every average the system
// reports is; nothing for anything else ("nan", "inf", "-1", text).
std::optional<double> decimal(QByteArrayView word);

} // namespace Platform::TextFields
