#pragma once

#include "engine/ai/AIKind.h"

#include <QString>
#include <QStringList>

#include <variant>

// One place where an AI tool keeps data. Catalog paths may start with "~/" (the home folder
// being scanned) and may end in a "*" (every entry of the parent that starts with the text
// before it).
struct AISource {
    // A fixed list of files or folders; whatever of them exists is one item.
    struct Paths {
        QStringList paths;
        bool operator==(const Paths&) const = default;
    };
    // One item per entry `depth` levels below `dir` whose name starts with `prefix` and ends
    // with `suffix` (empty matches everything): model folders.
    struct Each {
        QString dir;
        QString prefix;
        QString suffix;
        int depth = 1;
        bool operator==(const Each&) const = default;
    };
    // One item for everything in the folder that no other source of any tool claims.
    struct Rest {
        QString dir;
        bool operator==(const Rest&) const = default;
    };
    // An Ollama model store: one item per model, and one for orphaned downloads.
    struct Ollama {
        QString dir;
        bool operator==(const Ollama&) const = default;
    };
    using Shape = std::variant<Paths, Each, Rest, Ollama>;

    AIKind kind = AIKind::cache;
    QString name; // the item's name for `Paths` and `Rest`; empty for the others
    Shape shape;

    bool operator==(const AISource&) const = default;
};
