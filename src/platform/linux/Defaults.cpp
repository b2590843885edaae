#include "platform/Defaults.h"

#include "platform/linux/Posix.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cerrno>
#include <cmath>
#include <optional>

// A stored value of a type this version does not know (written by another version, or by
// hand), kept as it was so that the next write gives it back unchanged. It reads as absent.
struct Verbatim {
    QJsonValue json;
};
Q_DECLARE_METATYPE(Verbatim)

namespace {

// Every value is stored as {"t": type, "v": value} so that reading gives back the type that
// was written: JSON alone cannot tell 2 from 2.0, and has no dates or non-finite numbers.
QJsonValue encode(const QVariant& value);
QVariant decode(const QJsonValue& stored);

QJsonObject tagged(const char* type, const QJsonValue& value)
{
    return QJsonObject {{QStringLiteral("t"), QLatin1String(type)}, {QStringLiteral("v"), value}};
}

QJsonValue encode(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Verbatim>())
        return value.value<Verbatim>().json;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return tagged("bool", value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return tagged("int", QString::number(value.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return tagged("int", QString::number(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return tagged("double", QString::number(value.toDouble(), 'g', 17));
    case QMetaType::QDateTime:
        return tagged("date", value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encode(it.value()));
        return tagged("dict", object);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(encode(item));
        return tagged("list", array);
    }
    default:
        return tagged("string", value.toString());
    }
}

QVariant decode(const QJsonValue& stored)
{
    const QJsonObject object = stored.toObject();
    const QString type = object.value(QStringLiteral("t")).toString();
    const QJsonValue value = object.value(QStringLiteral("v"));
    if (type == QLatin1String("bool"))
        return value.toBool();
    if (type == QLatin1String("int"))
        return value.toString().toLongLong();
    if (type == QLatin1String("double"))
        return value.toString().toDouble();
    if (type == QLatin1String("date"))
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (type == QLatin1String("dict")) {
        QVariantMap map;
        const QJsonObject entries = value.toObject();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
            map.insert(it.key(), decode(it.value()));
        return map;
    }
    if (type == QLatin1String("list")) {
        QVariantList list;
        for (const QJsonValue& item : value.toArray())
            list.append(decode(item));
        return list;
    }
    if (type == QLatin1String("string"))
        return value.toString();
    return QVariant::fromValue(Verbatim {stored});
}

// The entries of a settings file; nothing when it is not one (an empty file is an empty one).
std::optional<QJsonObject> parseStore(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool readStore(QIODevice& device, QSettings::SettingsMap& map)
{
    const auto root = parseStore(device.readAll());
    if (!root)
        return false;
    for (auto it = root->constBegin(); it != root->constEnd(); ++it)
        map.insert(it.key(), decode(it.value()));
    return true;
}

// A write would replace a settings file that could not be read with only what this run holds,
// losing every other setting in it. So such a file is first kept as "defaults.json.corrupt"
// (or ".corrupt.2" and so on: an earlier one is never replaced). False when it is there and
// could not be kept, and must not be written over.
bool keepUnreadableFileAside()
{
    const QString path = Platform::Defaults::filePath();
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.open(QIODevice::ReadOnly) && parseStore(file.readAll()))
        return true;
    file.close();
    const QByteArray from = QFile::encodeName(path);
    for (int number = 1;; ++number) {
        const QByteArray to = from + ".corrupt" + (number == 1 ? QByteArray() : '.' + QByteArray::number(number));
        const int error = Platform::Posix::renameWithoutReplacing(from, to);
        if (error != EEXIST)
            return error == 0;
    }
}

bool writeStore(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject root;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        root.insert(it.key(), encode(it.value()));
    return device.write(QJsonDocument(root).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format storeFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readStore, writeStore);
    return format;
}

// A fresh QSettings per call picks up the current $XDG_CONFIG_HOME; Qt shares the parsed file
// between instances in one process and writes it atomically when the instance goes away.
QVariant stored(const QString& key)
{
    QSettings settings(Platform::Defaults::filePath(), storeFormat());
    QVariant value = settings.value(key);
    if (value.metaType() == QMetaType::fromType<Verbatim>())
        return {};
    return value;
}

} // namespace

bool Platform::Defaults::isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

namespace Platform::Defaults {

QString filePath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/brimwick/defaults.json");
}

double doubleValue(const QString& key)
{
    const QVariant value = stored(key);
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok ? parsed : 0.0;
    }
    return 0.0;
}

qint64 integerValue(const QString& key)
{
    const QVariant value = stored(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return value.toLongLong();
    default:
        break;
    }
    // The fraction dropped; 0 for what is not finite or does not fit 64 bits (2^63 is exact
    // as a double, and anything at or beyond it does not fit).
    const double number = doubleValue(key);
    if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
        return 0;
    return static_cast<qint64>(number);
}

bool boolValue(const QString& key, bool fallback)
{
    const QVariant value = stored(key);
    if (!isNumber(value))
        return fallback;
    return value.typeId() == QMetaType::Bool ? value.toBool() : value.toDouble() != 0.0;
}

std::optional<QString> string(const QString& key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QVariantMap> dictionary(const QString& key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QDateTime> date(const QString& key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

std::optional<QVariant> object(const QString& key)
{
    QVariant value = stored(key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

bool set(const QString& key, const QVariant& value)
{
    if (!keepUnreadableFileAside())
        return false;
    QSettings settings(filePath(), storeFormat());
    settings.setValue(key, value);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

bool remove(const QString& key)
{
    if (!keepUnreadableFileAside())
        return false;
    QSettings settings(filePath(), storeFormat());
    settings.remove(key);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace Platform::Defaults
