#include "engine/monitor/SystemProbe.h"

#include "platform/MachineModel.h"
#include "platform/PlatformTerms.h"

#include <QStringDecoder>

namespace SystemProbe {

namespace {

// What boards report when the maker left the field unset.
bool isPlaceholder(const QString& name)
{
    for (const char* placeholder : {"System Product Name", "To Be Filled By O.E.M.", "Default string"}) {
        if (name.compare(QLatin1String(placeholder), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isBlankButNotLineBreak(QChar c)
{
    return c.isSpace() && c != '\n' && c != '\r' && c != QChar(0x2028) && c != QChar(0x2029);
}

// The model a firmware field names, or nothing when it names none: the text up to its first
// zero byte, strict UTF-8, without a parenthesised suffix (" (2019)", " (Gen 9)").
std::optional<QString> modelIn(const std::optional<QByteArray>& field)
{
    if (!field)
        return std::nullopt;
    const qsizetype zero = field->indexOf('\0');
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(zero >= 0 ? field->first(zero) : *field);
    if (utf8.hasError())
        return std::nullopt;
    const qsizetype suffix = text.indexOf(QLatin1String(" ("));
    if (suffix >= 0)
        text.truncate(suffix);
    qsizetype start = 0, end = text.size();
    while (start < end && isBlankButNotLineBreak(text[start]))
        ++start;
    while (end > start && isBlankButNotLineBreak(text[end - 1]))
        --end;
    text = text.mid(start, end - start);
    if (text.isEmpty() || isPlaceholder(text))
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> machineModel()
{
    const Platform::MachineModelSources sources = Platform::readMachineModelSources();
    if (const std::optional<QString> model = modelIn(sources.deviceTreeModel))
        return model;
    // Lenovo keeps the machine-type code ("20XW0055GE") in the product name and the model in
    // the version.
    const bool lenovo = sources.vendor && sources.vendor->trimmed() == "LENOVO";
    return modelIn(lenovo ? sources.productVersion : sources.productName);
}

QString modelName()
{
    return machineModel().value_or(Platform::PlatformTerms::computer(Platform::PlatformTerms::Capital::yes));
}

} // namespace SystemProbe
