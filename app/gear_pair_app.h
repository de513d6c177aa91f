// The application: start-up shows the input form modally, and the program ends when it closes.
#pragma once

#include <QApplication>
#include <QTranslator>

namespace kinevar {

class CGearPairApp {
public:
    CGearPairApp(int& argc, char** argv);

    // Shows the form and returns when it has closed. Returns false: there is nothing to run after
    // the form, so the program ends.
    bool InitInstance();

private:
    QApplication application_;
    QTranslator qtTranslator_;
};

}  // namespace kinevar
