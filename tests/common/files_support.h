// Helpers of the file-helper tests: run a body in a forked child (for a
// private mount or another user) and collect its exit code and text.
#pragma once

#include <wx/string.h>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace filestest {

struct ChildResult {
    int code = -1;
    std::string text;
};

inline ChildResult RunInChild(const std::function<int(std::string&)>& body)
{
    int fds[2];
    ChildResult r;
    if (::pipe(fds) != 0)
        return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        const int code = body(text);
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(code);
    }
    ::close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        r.text.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// In a child only: drops root for user nobody, so access rights can fail.
inline bool BecomeNobody()
{
    const passwd* pw = ::getpwnam("nobody");
    if (!pw)
        return false;
    const group* gr = ::getgrnam("nogroup");
    const gid_t gid = gr ? gr->gr_gid : pw->pw_gid;
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(pw->pw_uid) == 0;
}

inline wxString W(const std::string& path) { return wxString::FromUTF8(path); }

}  // namespace filestest
