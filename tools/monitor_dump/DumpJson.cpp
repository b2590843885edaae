/*
 * Builds one-line JSON text for the monitor's figures by keeping each key beside a value that is
 * already rendered. The add overloads turn a value, an object or a list into bytes at once, and
 * text() joins the pairs in the order they were added. The two DumpJson functions fill such an
 * object, one straight from SystemProbe and one from a sampler's snapshot. A reading that is
 * absent is written as null, so its key stays in the line.
 */
#include "DumpJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// QJsonDocument takes only an array or an object at its top level, hence the wrapping.
QByteArray jsonText(const QJsonValue& value)
{
    // A lone value is written as the only element of an array, without the brackets.
    const QByteArray array = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    // Drops the first and last byte: "[3.5]" has 5 bytes, so sliced(1, 3) leaves "3.5".
    return array.sliced(1, array.size() - 2);
}

template <typename T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The qint64 parameter settles which QJsonValue constructor is used; an unsigned 64-bit argument
// passed directly would be ambiguous.
QJsonValue count(qint64 value)
{
    return QJsonValue(value);
}

QJsonArray triple(const std::array<double, 3>& values)
{
    return QJsonArray {values[0], values[1], values[2]};
}

OrderedJson batteryObject(const SystemProbe::Battery& battery)
{
    OrderedJson object;
    object.add("percent", battery.percent)
        .add("isCharging", battery.isCharging)
        .add("onBattery", battery.onBattery)
        .add("cycles", orNull(battery.cycles));
    return object;
}

} // namespace

// Keys aren't checked for duplicates: adding one twice writes it twice. Returning *this lets calls
// be chained.
OrderedJson& OrderedJson::add(const QString& key, const QJsonValue& value)
{
    fields_.append({key, jsonText(value)});
    return *this;
}

// The object is rendered here, so changes made to it afterwards don't show up in this one.
OrderedJson& OrderedJson::add(const QString& key, const OrderedJson& object)
{
    fields_.append({key, object.text()});
    return *this;
}

// An empty list gives "[]", not null.
OrderedJson& OrderedJson::add(const QString& key, const QList<OrderedJson>& objects)
{
    QByteArray list = "[";
    for (qsizetype i = 0; i < objects.size(); ++i)
        list += (i ? "," : "") + objects[i].text();
    fields_.append({key, list + ']'});
    return *this;
}

// Keys go through jsonText as well, which quotes and escapes them. Adding "a" as 1 and then "b" as
// null gives {"a":1,"b":null}; with no fields the result is {}.
QByteArray OrderedJson::text() const
{
    QByteArray text = "{";
    for (qsizetype i = 0; i < fields_.size(); ++i)
        text += (i ? "," : "") + jsonText(fields_[i].first) + ':' + fields_[i].second;
    return text + '}';
}

namespace DumpJson {

OrderedJson probes()
{
    OrderedJson json;
    json.add("modelName", SystemProbe::modelName());
    const std::optional<QDateTime> boot = SystemProbe::bootTime();
    // Whole seconds since the Unix epoch, or null without a boot time.
    json.add("bootTime", boot ? QJsonValue(boot->toSecsSinceEpoch()) : QJsonValue(QJsonValue::Null));
    if (const std::optional<SystemProbe::CpuTicks> ticks = SystemProbe::cpuTicks())
        json.add("cpuTicks",
                 OrderedJson().add("busy", count(qint64(ticks->busy))).add("total", count(qint64(ticks->total))));
    else
        json.add("cpuTicks", QJsonValue::Null);
    json.add("loadAverage", triple(SystemProbe::loadAverage()));
    json.add("memoryUsed", orNull(SystemProbe::memoryUsed()));
    json.add("pressure", toRaw(SystemProbe::pressure()));
    json.add("gpuUtilization", orNull(SystemProbe::gpuUtilization()));
    if (const std::optional<SystemProbe::NetworkBytes> bytes = SystemProbe::networkBytes())
        json.add("networkBytes",
                 OrderedJson().add("received", count(qint64(bytes->received))).add("sent", count(qint64(bytes->sent))));
    else
        json.add("networkBytes", QJsonValue::Null);
    if (const std::optional<SystemProbe::Battery> reading = SystemProbe::battery())
        json.add("battery", batteryObject(*reading));
    else
        json.add("battery", QJsonValue::Null);
    json.add("swapUsed", orNull(SystemProbe::swapUsed()));
    json.add("memTotal", orNull(SystemProbe::memoryTotal()));
    json.add("pids", count(SystemProbe::allPids().size()));
    return json;
}

OrderedJson snapshot(const SystemSampler::Snapshot& snapshot)
{
    OrderedJson json;
    json.add("cpu", orNull(snapshot.cpu))
        .add("load", triple(snapshot.load))
        .add("memUsed", orNull(snapshot.memUsed))
        .add("swapUsed", count(snapshot.swapUsed))
        .add("pressure", toRaw(snapshot.pressure))
        .add("gpu", orNull(snapshot.gpu))
        .add("netDown", orNull(snapshot.netDown))
        .add("netUp", orNull(snapshot.netUp));
    if (snapshot.battery)
        json.add("battery", batteryObject(*snapshot.battery));
    else
        json.add("battery", QJsonValue::Null);
    // Null means the snapshot carries no process list, while a list with no groups comes out as
    // [].
    if (!snapshot.processes)
        return json.add("processes", QJsonValue::Null);
    QList<OrderedJson> rows;
    for (const SystemProbe::ProcessGroup& group : *snapshot.processes) {
        OrderedJson row;
        row.add("id", group.id)
            .add("name", group.name)
            .add("appPath", orNull(group.appPath))
            .add("count", group.count)
            .add("cpu", group.cpu)
            .add("memory", count(group.memory));
        rows.append(row);
    }
    return json.add("processes", rows);
}

} // namespace DumpJson
