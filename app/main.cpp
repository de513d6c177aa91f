// kinevar: the desktop program. One form; the program ends when it is closed.
#include "gear_pair_app.h"

int main(int argc, char** argv) {
    kinevar::CGearPairApp app(argc, argv);
    app.InitInstance();
    return 0;
}
