// Temporary files that an interrupt (SIGINT), a termination request (SIGTERM) or a closed
// terminal (SIGHUP) must not leave behind: a run's temporaries can take gigabytes. The paths sit
// in a fixed table that the signal handler reads without allocating or locking; the handler
// removes every file listed, then ends the process by the signal's default action.
#pragma once

#include <string>

namespace kinevar {

// One listed path, for as long as the object lives (or until release()). The handlers are
// installed on first use, and only for signals whose disposition is still the default: a signal
// ignored (nohup) or handled by the program is left as it is. When the table is full or the path
// too long, the file is simply not listed.
class TemporaryRegistration {
public:
    TemporaryRegistration() = default;
    explicit TemporaryRegistration(const std::string& path);
    ~TemporaryRegistration() { release(); }
    TemporaryRegistration(TemporaryRegistration&& other) noexcept;
    TemporaryRegistration& operator=(TemporaryRegistration&& other) noexcept;
    TemporaryRegistration(const TemporaryRegistration&) = delete;
    TemporaryRegistration& operator=(const TemporaryRegistration&) = delete;

    void release();

private:
    int slot_ = -1;
};

}  // namespace kinevar
