// The start-up lock, the socket's folder and the single-instance channel:
// a server in this process, clients in child processes (a client blocks on
// its answers, so it cannot share the server's thread).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../support/TestEnv.h"
#include "common/Process.h"
#include "zvx.h"
#include "zvxIPC.h"

namespace {

// ---- folder and name ------------------------------------------------------

class SocketFolderTest : public ::testing::Test {
protected:
    zvtest::TempDir tmp_;
    zvtest::ScopedEnv tmpdir_{"TMPDIR", tmp_.path().c_str()};
    zvtest::ScopedEnv tmpVar_{"TMP", nullptr};
    zvtest::ScopedEnv tempVar_{"TEMP", nullptr};
    std::string OwnFolder() const { return tmp_.path() + "/zvx-" + std::to_string(getuid()); }
};

TEST_F(SocketFolderTest, RuntimeFolderOfTheUserIsUsed)
{
    zvtest::TempDir run;
    ASSERT_EQ(chmod(run.path().c_str(), 0700), 0);
    zvtest::ScopedEnv xdg("XDG_RUNTIME_DIR", (run.path() + "/").c_str());
    EXPECT_EQ(GetIPCSocketFolder(), wxString(run.path()));
    EXPECT_EQ(ZvxApp::GetIPCSocketName(),
              wxString(run.path()) + "/4FB1C19C-1DC6-4550-8535-61B38FE55A24-ZVX-" + GetIPCLoginName());
}

TEST_F(SocketFolderTest, OpenRuntimeFolderFallsBackToAnOwnFolderOfMode0700)
{
    zvtest::TempDir run;
    ASSERT_EQ(chmod(run.path().c_str(), 0755), 0);
    for (const char* xdg : {run.path().c_str(), static_cast<const char*>(nullptr), "relative"}) {
        zvtest::ScopedEnv env("XDG_RUNTIME_DIR", xdg);
        EXPECT_EQ(GetIPCSocketFolder(), wxString(OwnFolder()));
        struct stat st;
        ASSERT_EQ(lstat(OwnFolder().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
    }
}

TEST_F(SocketFolderTest, PlantedFoldersAreRefused)
{
    zvtest::ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    zvtest::TempDir elsewhere;
    ASSERT_EQ(chmod(elsewhere.path().c_str(), 0700), 0);
    const std::string own = OwnFolder();
    struct Plant {
        const char* what;
        std::function<void()> make;
    } plants[] = {
        {"open to others", [&] { ASSERT_EQ(mkdir(own.c_str(), 0700), 0); chmod(own.c_str(), 0777); }},
        {"a link", [&] { ASSERT_EQ(symlink(elsewhere.path().c_str(), own.c_str()), 0); }},
        {"a file", [&] { zvtest::WriteFile(own, "x"); }},
    };
    for (const Plant& plant : plants) {
        plant.make();
        wxString problem;
        EXPECT_TRUE(GetIPCSocketFolder(&problem).empty()) << plant.what;
        EXPECT_FALSE(problem.empty()) << plant.what;
        EXPECT_TRUE(ZvxApp::GetIPCSocketName().empty()) << plant.what;
        if (rmdir(own.c_str()) != 0)
            unlink(own.c_str());
    }
    if (geteuid() == 0) {
        ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
        ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
        EXPECT_TRUE(GetIPCSocketFolder().empty()) << "another user's folder";
        rmdir(own.c_str());
    }
}

TEST(SocketName, TemporaryFolderFromTheEnvironment)
{
    struct Case {
        const char* tmpdir;
        const char* tmp;
        const char* temp;
        const char* folder;
    } cases[] = {
        {"/a/b/", "/c", "/d", "/a/b"},
        {nullptr, "/c//", "/d", "/c"},
        {nullptr, nullptr, "/d", "/d"},
        {"", nullptr, "/d", "/d"},
        {nullptr, nullptr, nullptr, "/tmp"},
    };
    for (const Case& c : cases) {
        zvtest::ScopedEnv a("TMPDIR", c.tmpdir), b("TMP", c.tmp), d("TEMP", c.temp);
        EXPECT_EQ(GetIPCTempFolder(), c.folder);
    }
}

// ---- the start-up lock --------------------------------------------------------

TEST(StartupLock, CreatedPrivateAndKeptOpen)
{
    zvtest::TempDir dir;
    const std::string path = dir.file("s.lock");
    int fd = -1;
    ASSERT_TRUE(ZvxApp::AcquireStartupLock(fd, path));
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ZvxApp::ReleaseStartupLock(fd);
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
    close(fd);
    EXPECT_TRUE(zvtest::Exists(path));
}

TEST(StartupLock, LinkAtTheLockPathIsNotFollowed)
{
    zvtest::TempDir dir;
    const std::string target = dir.file("victim");
    const std::string path = dir.file("s.lock");
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    int fd = 5;
    EXPECT_FALSE(ZvxApp::AcquireStartupLock(fd, path));
    EXPECT_EQ(fd, -1);
    EXPECT_FALSE(zvtest::Exists(target));
}

TEST(StartupLock, NoNameMeansNoLock)
{
    int fd = 5;
    EXPECT_FALSE(ZvxApp::AcquireStartupLock(fd, ".lock"));
    EXPECT_EQ(fd, -1);
}

// A second process waits for the lock until the first gives it back: the
// order of the marks in a shared file shows who went first.
TEST(StartupLock, SecondProcessWaitsUntilReleased)
{
    zvtest::TempDir dir;
    const std::string path = dir.file("s.lock");
    const std::string marks = dir.file("marks");
    int fd = -1;
    ASSERT_TRUE(ZvxApp::AcquireStartupLock(fd, path));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        if (write(ready[1], "r", 1) != 1)
            _exit(3);
        int childFd = -1;
        const bool got = ZvxApp::AcquireStartupLock(childFd, path);
        const int out = open(marks.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        if (write(out, "child\n", 6) != 6)
            _exit(3);
        _exit(got ? 0 : 2);
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    // Give the child every chance to get past a lock that does not hold.
    usleep(300 * 1000);
    zvtest::WriteFile(marks, "parent\n");
    ZvxApp::ReleaseStartupLock(fd);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(zvtest::ReadFile(marks), "parent\nchild\n");
    close(fd);
}

// ---- the channel ----------------------------------------------------------------

// Records what the connections report; closes the connection that closed,
// as the application does.
class Recorder : public wxEvtHandler {
public:
    explicit Recorder(zvIPCServer** server) : server_(server)
    {
        Bind(zvEVT_IPC, &Recorder::OnIPC, this);
    }
    std::vector<wxString> requests;
    std::vector<wxString> folders;
    int closed = 0;

private:
    void OnIPC(wxCommandEvent& event)
    {
        switch (event.GetId()) {
        case zvIPC_FILE_REQUEST: requests.push_back(event.GetString()); break;
        case zvIPC_GIT_STATE: folders.push_back(event.GetString()); break;
        case zvIPC_CONNECTION_CLOSED:
            ++closed;
            if (*server_)
                (*server_)->CloseConnection(event.GetEventObject());
            break;
        }
    }
    zvIPCServer** server_;
};

// The handlers of an accepted connection, called as the toolkit calls them.
TEST(IPCConnection, PokeItems)
{
    zvIPCServer* none = nullptr;
    Recorder recorder(&none);
    zvIPCConnection connection(&recorder);
    const wxString text = "false|false|false|1|1|2|3|2F61";
    const wxWCharBuffer chars = text.wc_str();
    EXPECT_TRUE(connection.OnPoke(kIPCTopic, "FILEOPEN", chars.data(), text.length() * sizeof(wchar_t), wxIPC_PRIVATE));
    // A size that is no whole number of characters loses the broken one.
    EXPECT_TRUE(connection.OnPoke(kIPCTopic, "FILEOPEN", chars.data(), text.length() * sizeof(wchar_t) - 3,
                                  wxIPC_PRIVATE));
    EXPECT_TRUE(connection.OnPoke(kIPCTopic, "FILEOPEN", nullptr, 0, wxIPC_PRIVATE));
    ASSERT_EQ(recorder.requests.size(), 3u);
    EXPECT_EQ(recorder.requests[0], text);
    EXPECT_EQ(recorder.requests[1], text.Left(text.length() - 1));
    EXPECT_EQ(recorder.requests[2], "");

    EXPECT_TRUE(connection.OnPoke(kIPCTopic, "FORCEFOCUS", "1", 1, wxIPC_TEXT));
    EXPECT_FALSE(connection.OnPoke(kIPCTopic, "NOSUCH", "1", 1, wxIPC_TEXT));
    EXPECT_FALSE(connection.OnPoke(kIPCTopic, "fileopen", chars.data(), 4, wxIPC_PRIVATE));

    zvtest::TempDir dir;
    const std::string file = dir.file("f.txt");
    zvtest::WriteFile(file, "x");
    for (const std::string& path : {file, dir.path(), dir.file("missing")}) {
        const wxString wide(path);
        const wxWCharBuffer w = wide.wc_str();
        EXPECT_TRUE(connection.OnPoke(kIPCTopic, "UpdateResolved", w.data(), wide.length() * sizeof(wchar_t),
                                      wxIPC_PRIVATE));
    }
    ASSERT_EQ(recorder.folders.size(), 1u);
    EXPECT_EQ(recorder.folders[0], wxString(dir.path()));

    EXPECT_TRUE(connection.OnStartAdvise(kIPCTopic, "FILEOPEN"));
    EXPECT_EQ(connection.GetAdviseItem(), "FILEOPEN");
    EXPECT_TRUE(connection.OnStopAdvise(kIPCTopic, "FILEOPEN"));
    EXPECT_TRUE(connection.GetAdviseItem().empty());

    zvIPCConnection clientSide;
    EXPECT_FALSE(clientSide.OnPoke(kIPCTopic, "FILEOPEN", chars.data(), 4, wxIPC_PRIVATE));
    EXPECT_TRUE(clientSide.OnDisconnect());
}

// A focus request that reaches a process whose application object is not the
// editor's (this test's, a tool's) finds no editor and raises nothing. The
// application lookup used to convert the object to the editor's class before
// checking it, which the sanitizer tree reports as undefined behaviour.
TEST(IPCConnection, FocusRequestWithoutTheEditorsApplication)
{
    ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
    EXPECT_EQ(ZvxApp::Get(), nullptr);
    zvIPCServer* none = nullptr;
    Recorder recorder(&none);
    zvIPCConnection connection(&recorder);
    EXPECT_TRUE(connection.OnPoke(kIPCTopic, kIPCItemForceFocus, "1", 1, wxIPC_TEXT));
    EXPECT_TRUE(recorder.requests.empty());
}

int g_toolkitAssertions = 0;

// The data of a request is the peer's: any 32-bit values. A resolved path
// with a character past U+10FFFF names no file and reports no folder; it used
// to reach the toolkit's file-name conversion, which asserts on it.
TEST(IPCConnection, ResolvedPathOutsideUnicodeNamesNoFolder)
{
    g_toolkitAssertions = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++g_toolkitAssertions; });
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("f.txt"), "x");
    zvIPCServer* none = nullptr;
    Recorder recorder(&none);
    zvIPCConnection connection(&recorder);
    for (const uint32_t bad : {0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::wstring wide = wxString(dir.file("f.txt")).ToStdWstring();
        wide.push_back(static_cast<wchar_t>(bad));
        EXPECT_TRUE(connection.OnPoke(kIPCTopic, kIPCItemUpdateResolved, wide.data(), wide.size() * sizeof(wchar_t),
                                      wxIPC_PRIVATE));
    }
    wxSetAssertHandler(previous);
    EXPECT_TRUE(recorder.folders.empty());
    EXPECT_EQ(g_toolkitAssertions, 0);
}

// The client end, run as a child process of the exchange tests.
TEST(IPCChild, Client)
{
    const char* socket = getenv("ZVX_IPC_CHILD_SOCKET");
    if (!socket)
        GTEST_SKIP() << "run by the exchange tests";
    const char* topic = getenv("ZVX_IPC_CHILD_TOPIC");
    std::vector<FileOpenRequest> files;
    for (const char* path : {"/first/a.txt", "/second/b \xc3\xa9.txt"}) {
        FileOpenRequest r;
        r.path = wxString::FromUTF8(path);
        r.line = static_cast<int64_t>(files.size()) + 10;
        r.column = static_cast<int64_t>(files.size()) + 20;
        files.push_back(r);
    }
    zvIPCClient client;
    client.MakeConnection("localhost", socket, topic ? topic : kIPCTopic);
    std::unique_ptr<zvIPCConnection> connection(client.TakeConnection());
    if (!connection)
        exit(3);
    SendIPCRequests(*connection, files, true);
    connection->Disconnect();
    exit(0);
}

class IPCExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_.reset(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
        activator_.reset(new wxEventLoopActivator(loop_.get()));
        socket_ = dir_.file("sock");
        server_ = new zvIPCServer(&recorder_);
        ASSERT_TRUE(server_->Create(socket_));
    }
    void TearDown() override
    {
        delete server_;
        server_ = nullptr;
        activator_.reset();
        loop_.reset();
    }
    // Runs the client child to its end while this thread serves.
    int RunClient(const std::vector<std::string>& prefix, const char* topic)
    {
        std::vector<std::string> argv = prefix;
        if (argv.empty())
            argv = {"/proc/self/exe", "--gtest_filter=IPCChild.Client"};
        qrl_util::ProcessOptions options;
        options.setEnv["ZVX_IPC_CHILD_SOCKET"] = socket_;
        if (topic)
            options.setEnv["ZVX_IPC_CHILD_TOPIC"] = topic;
        std::atomic<bool> done{false};
        qrl_util::ProcessResult result;
        std::thread runner([&] {
            result = qrl_util::RunProcess(argv, options);
            done = true;
        });
        Serve([&] { return done.load(); });
        runner.join();
        return result.exitCode;
    }
    bool Serve(const std::function<bool()>& until)
    {
        for (int i = 0; i < 60000 && !until(); ++i) {
            loop_->DispatchTimeout(5);
            wxAppConsole::GetInstance()->ProcessPendingEvents();
        }
        return until();
    }

    zvtest::TempDir dir_;
    std::string socket_;
    zvIPCServer* server_ = nullptr;
    Recorder recorder_{&server_};
    std::unique_ptr<wxEventLoopBase> loop_;
    std::unique_ptr<wxEventLoopActivator> activator_;
};

TEST_F(IPCExchange, RequestsArriveInOrderAndTheConnectionIsDeleted)
{
    struct stat st;
    ASSERT_EQ(lstat(socket_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(IsOwnIPCSocket(socket_));

    ASSERT_EQ(RunClient({}, nullptr), 0);
    ASSERT_EQ(recorder_.requests.size(), 2u);
    const FileOpenRequest first = FileOpenRequest::FromText(recorder_.requests[0]);
    const FileOpenRequest second = FileOpenRequest::FromText(recorder_.requests[1]);
    EXPECT_EQ(first.path, "/first/a.txt");
    EXPECT_EQ(first.line, 10);
    EXPECT_EQ(first.column, 20);
    EXPECT_EQ(second.path, wxString::FromUTF8("/second/b \xc3\xa9.txt"));
    EXPECT_EQ(second.line, 11);
    EXPECT_EQ(second.column, 21);
    EXPECT_TRUE(Serve([&] { return server_->GetConnectionCount() == 0; }));
    EXPECT_EQ(server_->GetCurrentConnection(), nullptr);

    // A second client after the first: served the same way.
    ASSERT_EQ(RunClient({}, nullptr), 0);
    EXPECT_EQ(recorder_.requests.size(), 4u);
    EXPECT_TRUE(Serve([&] { return server_->GetConnectionCount() == 0; }));
}

TEST_F(IPCExchange, WrongTopicIsRefused)
{
    EXPECT_EQ(RunClient({}, "OTHER_TOPIC"), 3);
    EXPECT_TRUE(recorder_.requests.empty());
    EXPECT_EQ(server_->GetConnectionCount(), 0u);
}

TEST_F(IPCExchange, AnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    // Open the way for the other user: only the credentials check is left.
    ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(socket_.c_str(), 0777), 0);
    RunClient(zvtest::UnprivilegedSelf(dir_, "IPCChild.Client"), nullptr);
    EXPECT_TRUE(recorder_.requests.empty());
    EXPECT_TRUE(Serve([&] { return server_->GetConnectionCount() == 0; }));
}

} // namespace
