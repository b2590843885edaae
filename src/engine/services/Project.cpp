#include "engine/services/Project.h"

// BRIMWICK_VERSION and BRIMWICK_BUILD come from the build configuration, for this file only.
namespace Project {

namespace {

QString orElse(const char* configured, const char* fallback)
{
    const QString value = QString::fromUtf8(configured);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

QString version()
{
    return orElse(BRIMWICK_VERSION, "dev");
}

QString build()
{
    return orElse(BRIMWICK_BUILD, "0");
}

} // namespace Project
