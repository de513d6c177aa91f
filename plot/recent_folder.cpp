#include "plot/recent_folder.h"

#include <QDir>
#include <QFileInfo>

namespace kinevar {
namespace {

QString& lastFolder() {
    static QString folder;  // the dialogs run on the user-interface thread only
    return folder;
}

}  // namespace

QString recentFolder() {
    return lastFolder().isEmpty() ? QDir::currentPath() : lastFolder();
}

void rememberFolderOf(const QString& filePath) {
    if (!filePath.isEmpty()) lastFolder() = QFileInfo(filePath).absolutePath();
}

}  // namespace kinevar
