#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace editor {

// "ＭＳ Ｐゴシック" of 12 pixels where it is installed, else the nearest Japanese proportional
// Gothic.
QFont EditorFont();

// The 16 x 16 tab images of the page states: a document, and the document with a blue
// exclamation mark for unsaved changes.
QPixmap DocumentSymbol(bool unsavedChanges);

// The program's icon, drawn at any size (32 x 32 in the About box).
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

}  // namespace editor
