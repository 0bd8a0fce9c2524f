// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points the process's temporary directory (TMPDIR) at `path` while alive.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& path);
    ~ScopedTmpDir();

private:
    std::string previous_;
    bool hadPrevious_;
};
