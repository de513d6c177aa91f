// A progress bar on standard error, drawn only when it is a terminal.
#pragma once

namespace kinevar {

class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();  // clears the bar
    // Redraws the bar; always returns true (the command line does not cancel).
    bool update(int done, int total);

private:
    bool enabled_;
    int shownPercent_ = -1;
};

}  // namespace kinevar
