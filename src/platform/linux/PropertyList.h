#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>

// Our own reader of property lists, for the few strings the program needs from a bundle's
// information dictionary. These files come with any downloaded bundle, so the reader trusts
// nothing in them: it never crashes, hangs or allocates beyond a small multiple of the input,
// and anything it cannot read whole counts as an empty dictionary.
namespace Platform::PropertyList {

// The largest file worth reading; a real information dictionary is a few kilobytes.
inline constexpr qsizetype maximumBytes = 4 * 1024 * 1024;

using Strings = QHash<QString, QString>;

// The string values of the top-level dictionary, by key: binary ("bplist00") or XML. Values of
// any other type are left out; a document whose top level is not a dictionary, in another
// format (OpenStep text) or malformed anywhere gives an empty dictionary.
Strings topLevelStrings(QByteArrayView data);

// The two formats on their own.
Strings fromXml(QByteArrayView data);
Strings fromBinary(QByteArrayView data);

} // namespace Platform::PropertyList
