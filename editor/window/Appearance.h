#pragma once

#include <QIcon>
#include <QPixmap>

namespace editor {

// The 16 x 16 tab images of the page states: a document, and the document with a blue
// exclamation mark for unsaved changes.
QPixmap DocumentSymbol(bool unsavedChanges);

// The program's icon, drawn at any size (32 x 32 in the About box).
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();

}  // namespace editor
