// The folder the program's file dialogs open in: the one the user last chose a file in since the
// program started, else the folder it was started from. Nothing is kept between sessions.
#pragma once

#include <QString>

namespace kinevar {

QString recentFolder();

// Remembers the folder of a file the user has just chosen in a dialog.
void rememberFolderOf(const QString& filePath);

}  // namespace kinevar
