// Helpers shared by the tests: temporary folders that clean up after
// themselves, a per-test HOME, and small file helpers.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zvtest {

// A fresh folder under $TMPDIR, removed with its content on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
private:
    std::string path_;
};

// Points HOME (and the XDG folders) at a fresh folder for the life of the
// object, and restores the previous values afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    const std::string& path() const { return dir_.path(); }
private:
    TempDir dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
    std::vector<std::string> unset_;
};

// Sets one environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const char* value);  // null unsets
    ~ScopedEnv();
private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Folder of the source tree (ZVX_SOURCE_DIR), for fixtures under tests/.
std::string SourceDir();

// Handles the application's queued events until pred() holds; false when it
// did not come about within a generous watchdog.
bool PumpUntil(const std::function<bool()>& pred);

// A few rounds of queued events, idle handling and the display's own events,
// for windows to settle after a change.
void SettleWindows();

// Command line that runs this test program with one gtest filter as an
// unprivileged user when the tests run as root (access rights cannot fail
// for root). The program runs from a copy in dir: the build tree may lie
// where that user cannot reach.
std::vector<std::string> UnprivilegedSelf(const TempDir& dir, const std::string& filter);

} // namespace zvtest
