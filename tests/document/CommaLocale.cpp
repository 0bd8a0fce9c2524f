/*
 * Implements a scoped switch of LC_NUMERIC to a comma-decimal locale. The constructor saves the
 * current locale name, tries a list of installed German and French names, and keeps the first
 * whose printed 1.5 really reads "1,5". Failing that, it compiles a German locale into a private
 * directory once per process and points LOCPATH at it. If nothing works, the previous locale is
 * restored at once; the destructor restores it in every case.
 */
#include "CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "TempDirectory.h"

namespace {
bool NumbersUseComma() {
    char text[16];
    // Prints through the C library under the current LC_NUMERIC, so the result shows the separator
    // actually in effect.
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::string(text) == "1,5";
}

// A locale name can be accepted while its decimal point is still a point, so success also requires
// the printed comma.
bool TrySet(const char* name) { return std::setlocale(LC_NUMERIC, name) != nullptr && NumbersUseComma(); }

// Compiles de_DE.UTF-8 from the system's locale sources once per process.
bool CompilePrivateLocale() {
    // Static, so the directory outlives every instance and LOCPATH keeps pointing at existing
    // files. A set pointer also marks the attempt as made, so a failed compile is not retried.
    static std::unique_ptr<TempDirectory> directory;
    static bool compiled = false;
    if (directory) return compiled;
    directory = std::make_unique<TempDirectory>();
    const std::string target = *directory / "de_DE.UTF-8";
    // Output is discarded; success is judged by the compiled files at the next step, not by the
    // command's exit status.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    std::system(command.c_str());
    compiled = std::filesystem::exists(target + "/LC_NUMERIC");
    // Overwrites LOCPATH so that the setlocale call that follows looks for locale data in the
    // private directory.
    if (compiled) setenv("LOCPATH", directory->path().c_str(), 1);
    return compiled;
}
}  // namespace

ScopedCommaLocale::ScopedCommaLocale() {
    // A null name only queries the locale. The result is copied into previous_ because a later
    // setlocale call may overwrite the returned text.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
        if ((active_ = TrySet(name))) return;
    active_ = CompilePrivateLocale() && TrySet("de_DE.UTF-8");
    // A failed TrySet may still have switched to a locale that uses a point, so the saved one is
    // put back.
    if (!active_) std::setlocale(LC_NUMERIC, previous_.c_str());
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
