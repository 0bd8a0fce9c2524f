// Switches the C library's number format to a locale whose decimal
// separator is a comma while alive, to show that file and text formats do
// not follow the user's locale. Uses an installed German or French locale,
// else compiles one into a private directory when the system can.
#pragma once

#include <string>

class ScopedCommaLocale {
public:
    ScopedCommaLocale();
    ~ScopedCommaLocale();
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    std::string previous_;
};
