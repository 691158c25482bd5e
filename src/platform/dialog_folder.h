#pragma once

#include <QString>

namespace junction {

// The folder the program's file dialogs open in: the one last used in any of them, remembered
// between runs in the user's settings; at first (or when it is gone) the user's documents
// folder, else the home folder, never the working folder of the moment.
QString dialogStartFolder();

// Remembers the folder of a file the user has chosen in a dialog.
void rememberDialogFolder(const QString& chosenFile);

}  // namespace junction
