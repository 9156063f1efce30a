#pragma once

#include <QStringList>
#include <string>

namespace common {

// The file dialogs' filter "desc|pattern|desc|pattern" as Qt name filters "desc (pattern)",
// one per file type in the same order. Patterns separated by ";" become Qt's blank-separated
// list; a description that already ends with its pattern in parentheses keeps its text. A
// trailing description without a pattern is dropped.
QStringList ToQtNameFilters(const std::string& filter);

// The extension of a Qt name filter's first "*.ext" pattern ("png" for "16色 PNG (*.png)");
// empty when it has none.
QString FirstExtensionOf(const QString& nameFilter);

}  // namespace common
