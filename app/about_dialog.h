// The About box (dialog template 100): the icon, the program's name and version, and "OK".
#pragma once

#include <QDialog>

namespace kinevar {

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

}  // namespace kinevar
