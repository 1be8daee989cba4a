#include "TestEnv.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <ftw.h>

namespace zvtest {

static std::string TmpRoot()
{
    const char* t = std::getenv("TMPDIR");
    return (t && *t) ? t : "/tmp";
}

TempDir::TempDir()
{
    std::string tmpl = TmpRoot() + "/zvtest-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed for " + tmpl);
    path_ = buf.data();
}

static int RemoveEntry(const char* p, const struct stat*, int, struct FTW*)
{
    ::chmod(p, 0700);
    return ::remove(p);
}

TempDir::~TempDir()
{
    if (!path_.empty())
        ::nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

ScopedHome::ScopedHome()
{
    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    for (const char* n : names) {
        if (const char* v = std::getenv(n))
            saved_.emplace_back(n, v);
        else
            unset_.emplace_back(n);
    }
    ::setenv("HOME", dir_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_.path() + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_.path() + "/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir_.path() + "/.cache").c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    for (auto& kv : saved_)
        ::setenv(kv.first.c_str(), kv.second.c_str(), 1);
    for (auto& n : unset_)
        ::unsetenv(n.c_str());
}

ScopedEnv::ScopedEnv(const std::string& name, const char* value) : name_(name)
{
    if (const char* v = std::getenv(name.c_str())) {
        had_ = true;
        old_ = v;
    }
    if (value)
        ::setenv(name.c_str(), value, 1);
    else
        ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        ::setenv(name_.c_str(), old_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string SourceDir()
{
    const char* s = std::getenv("ZVX_SOURCE_DIR");
    return s ? s : ".";
}

void SettleWindows()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    for (int i = 0; app && i < 5; ++i) {
        app->ProcessPendingEvents();
        app->ProcessIdle();
        app->Yield();
    }
}

bool PumpUntil(const std::function<bool()>& pred)
{
    for (int i = 0; i < 30000; ++i) {
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ProcessPendingEvents();
        if (pred())
            return true;
        wxMilliSleep(1);
    }
    return pred();
}

std::vector<std::string> UnprivilegedSelf(const TempDir& dir, const std::string& filter)
{
    const std::string self = dir.file("child-test");
    if (!Exists(self)) {
        WriteFile(self, ReadFile("/proc/self/exe"));
        ::chmod(self.c_str(), 0755);
    }
    std::vector<std::string> argv;
    if (::geteuid() == 0)
        argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    argv.push_back(self);
    argv.push_back("--gtest_filter=" + filter);
    return argv;
}

} // namespace zvtest
