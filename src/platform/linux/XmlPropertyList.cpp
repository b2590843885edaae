#include "platform/linux/PropertyList.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

// The XML form: <plist> holding one value, here a <dict> of <key> and value pairs. Values other
// than strings are skipped without looking inside them. Qt's stream reader never loads external
// entities; a document type with an internal subset is refused outright, so no declared entity
// is ever expanded (real information dictionaries only name Apple's public document type).
namespace Platform::PropertyList {

namespace {

enum class Stage { prolog, inPlist, inDictionary, afterDictionary, done };

bool isValueElement(QStringView name)
{
    static const QLatin1String values[] = {QLatin1String("string"), QLatin1String("integer"), QLatin1String("real"),
                                           QLatin1String("true"),   QLatin1String("false"),   QLatin1String("date"),
                                           QLatin1String("data"),   QLatin1String("array"),   QLatin1String("dict")};
    return std::any_of(std::begin(values), std::end(values), [&](QLatin1String value) { return name == value; });
}

bool declaresAnything(const QXmlStreamReader& xml)
{
    return xml.text().contains(QLatin1Char('[')) || !xml.entityDeclarations().isEmpty()
        || !xml.notationDeclarations().isEmpty();
}

} // namespace

Strings fromXml(QByteArrayView data)
{
    QXmlStreamReader xml(data.toByteArray());
    xml.setNamespaceProcessing(false);
    Strings result;
    Stage stage = Stage::prolog;
    std::optional<QString> key;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (declaresAnything(xml))
                return {};
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            if (stage == Stage::prolog && name == QLatin1String("plist")) {
                stage = Stage::inPlist;
            } else if (stage == Stage::inPlist && name == QLatin1String("dict")) {
                stage = Stage::inDictionary;
            } else if (stage == Stage::inDictionary && name == QLatin1String("key") && !key) {
                key = xml.readElementText();
            } else if (stage == Stage::inDictionary && key && isValueElement(name)) {
                // A later entry of the same key wins, whatever its type.
                if (name == QLatin1String("string"))
                    result.insert(*key, xml.readElementText());
                else {
                    result.remove(*key);
                    xml.skipCurrentElement();
                }
                key.reset();
            } else {
                return {};
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (stage == Stage::inDictionary && !key)
                stage = Stage::afterDictionary;
            else if (stage == Stage::afterDictionary)
                stage = Stage::done;
            else
                return {};
            break;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                return {};
            break;
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            return {};
        default: // the document's start and end, comments, processing instructions
            break;
        }
    }
    if (xml.hasError() || stage != Stage::done)
        return {};
    return result;
}

} // namespace Platform::PropertyList
