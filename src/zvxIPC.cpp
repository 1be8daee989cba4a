// Start-up lock and single-instance channel.
#include "zvx.h"
#include "zvxIPC.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "Generated/zvConfig.h"
#include "common/Log.h"
#include "main.h"
#include "zvOpenFileEvent.h"

// The frames' open-file event type; its handler comes with the main frame.
wxDEFINE_EVENT(zvEVT_OPEN_FILE, wxCommandEvent);

const char kIPCTopic[] = "IPC_TOPIC";
const char kIPCItemFileOpen[] = "FILEOPEN";
const char kIPCItemForceFocus[] = "FORCEFOCUS";
const char kIPCItemUpdateResolved[] = "UpdateResolved";

namespace {

const char kSocketIdentifier[] = "4FB1C19C-1DC6-4550-8535-61B38FE55A24-ZVX-";

// A folder that this user owns and nobody else may enter, and not a link.
bool IsPrivateFolder(const wxString& folder, wxString& problem)
{
    struct stat st;
    if (lstat(folder.fn_str(), &st) != 0) {
        problem = folder + ": " + wxString(strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = folder + " is not a folder";
        return false;
    }
    if (st.st_uid != getuid()) {
        problem = folder + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        problem = folder + " may be used by other users";
        return false;
    }
    return true;
}

// The characters of a UTF-32 block as text (size rounded down to whole
// characters; the block need not be aligned).
wxString TextFromWideData(const void* data, size_t size)
{
    const size_t count = data ? size / sizeof(wchar_t) : 0;
    std::wstring chars(count, L'\0');
    if (count)
        memcpy(&chars[0], data, count * sizeof(wchar_t));
    return wxString(chars);
}

// Whether no character lies past U+10FFFF: a block from the peer may hold any
// 32-bit values, and a path with such a character names no file (the
// toolkit's file-name conversion asserts on it).
bool WithinUnicode(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() > 0x10FFFF)
            return false;
    return true;
}

} // namespace

// ---- folder, name and lock ----------------------------------------------

wxString GetIPCTempFolder()
{
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
        wxString value;
        if (wxGetEnv(name, &value) && !value.empty()) {
            while (value.length() > 1 && value.Last() == '/')
                value.RemoveLast();
            return value;
        }
    }
    return "/tmp";
}

wxString GetIPCLoginName()
{
    const uid_t uid = getuid();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return wxString(found->pw_name, wxConvUTF8);
    return wxString::Format("%lu", static_cast<unsigned long>(uid));
}

wxString GetIPCSocketFolder(wxString* problem)
{
    wxString why;
    wxString runtime;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && !runtime.empty() && runtime.StartsWith("/")) {
        while (runtime.length() > 1 && runtime.Last() == '/')
            runtime.RemoveLast();
        if (IsPrivateFolder(runtime, why))
            return runtime;
    }
    // A folder of our own in the shared temporary folder; one that someone
    // else made or opened up is not used.
    const wxString folder =
        GetIPCTempFolder() + wxString::Format("/zvx-%lu", static_cast<unsigned long>(getuid()));
    if (mkdir(folder.fn_str(), 0700) != 0 && errno != EEXIST) {
        why = folder + ": " + wxString(strerror(errno));
    } else if (IsPrivateFolder(folder, why)) {
        return folder;
    }
    if (problem)
        *problem = why;
    return wxString();
}

bool IsOwnIPCSocket(const wxString& path)
{
    struct stat st;
    return lstat(path.fn_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

wxString ZvxApp::GetIPCSocketName()
{
    wxString problem;
    const wxString folder = GetIPCSocketFolder(&problem);
    if (folder.empty()) {
        ZV_LOG_ALWAYS << "No private folder for the single-instance socket: " << problem << std::endl;
        return wxString();
    }
    return folder + "/" + kSocketIdentifier + GetIPCLoginName();
}

bool ZvxApp::AcquireStartupLock(int& fd, const wxString& path)
{
    fd = -1;
    if (!path.StartsWith("/") || path == ".lock") {
        ZV_LOG_ALWAYS << "No start-up lock file; starting without the lock." << std::endl;
        return false;
    }
    fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ZV_LOG_ALWAYS << "Cannot open the start-up lock file " << path << ": " << strerror(errno) << std::endl;
        return false;
    }
    struct flock lock;
    memset(&lock, 0, sizeof lock);
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    int rc;
    do {
        rc = fcntl(fd, F_SETLKW, &lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ZV_LOG_ALWAYS << "Cannot lock the start-up lock file " << path << ": " << strerror(errno) << std::endl;
        return false;
    }
    return true;
}

void ZvxApp::ReleaseStartupLock(int fd)
{
    if (fd < 0)
        return;
    struct flock lock;
    memset(&lock, 0, sizeof lock);
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    fcntl(fd, F_SETLK, &lock);
}

// ---- connection ------------------------------------------------------------

zvIPCConnection::zvIPCConnection(wxEvtHandler* handler, zvIPCServer* server)
    : m_handler(handler), m_server(server)
{
}

zvIPCConnection::~zvIPCConnection()
{
    // One never joined to a socket has nothing to say goodbye on.
    if (!m_sock)
        SetConnected(false);
}

bool zvIPCConnection::IsPeerTrusted()
{
    if (m_peerState == 0) {
        m_peerState = -1;
        if (m_sock) {
            struct ucred cred;
            socklen_t length = sizeof cred;
            if (getsockopt(static_cast<int>(m_sock->GetSocket()), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
                length == sizeof cred && cred.uid == getuid())
                m_peerState = 1;
        }
    }
    return m_peerState == 1;
}

bool zvIPCConnection::Admit()
{
    if (!m_handler)
        return false;
    if (!m_server || IsPeerTrusted())
        return true;
    if (m_peerState == -1) {
        ZV_LOG_ALWAYS << "IPC connection from another user refused." << std::endl;
        m_peerState = -2;
        Disconnect();
        // Deleted once the toolkit has finished with it.
        wxCommandEvent* closed = new wxCommandEvent(zvEVT_IPC, zvIPC_CONNECTION_CLOSED);
        closed->SetEventObject(this);
        m_handler->QueueEvent(closed);
    }
    return false;
}

bool zvIPCConnection::OnPoke(const wxString&, const wxString& item, const void* data, size_t size, wxIPCFormat)
{
    if (!Admit())
        return false;
    if (item == kIPCItemFileOpen) {
        wxCommandEvent event(zvEVT_IPC, zvIPC_FILE_REQUEST);
        event.SetString(TextFromWideData(data, size));
        event.SetEventObject(this);
        m_handler->ProcessEvent(event);
        return true;
    }
    if (item == kIPCItemForceFocus) {
        if (ZvxApp* app = ZvxApp::Get())
            app->RaiseMainFrame();
        return true;
    }
    if (item == kIPCItemUpdateResolved) {
        const wxString path = TextFromWideData(data, size);
        if (WithinUnicode(path) && wxFileName::FileExists(path)) {
            const int slash = path.Find('/', true);
            const wxString folder = slash > 0 ? path.Left(slash) : wxString();
            wxCommandEvent event(zvEVT_IPC, zvIPC_GIT_STATE);
            event.SetString(folder);
            event.SetEventObject(this);
            m_handler->ProcessEvent(event);
        }
        return true;
    }
    return false;
}

bool zvIPCConnection::OnStartAdvise(const wxString&, const wxString& item)
{
    if (m_server && !Admit())
        return false;
    m_adviseItem = item;
    return true;
}

bool zvIPCConnection::OnStopAdvise(const wxString&, const wxString&)
{
    if (m_server && !Admit())
        return false;
    m_adviseItem.clear();
    return true;
}

bool zvIPCConnection::OnDisconnect()
{
    // The handler deletes the connection that closed; it does not delete
    // itself here.
    if (m_handler) {
        wxCommandEvent event(zvEVT_IPC, zvIPC_CONNECTION_CLOSED);
        event.SetEventObject(this);
        m_handler->ProcessEvent(event);
    }
    return true;
}

bool zvIPCConnection::DoPoke(const wxString& item, const void* data, size_t size, wxIPCFormat format)
{
    return wxTCPConnection::DoPoke(item, data, size, format);
}

// ---- server ------------------------------------------------------------------

zvIPCServer::zvIPCServer(wxEvtHandler* handler) : m_handler(handler) {}

zvIPCServer::~zvIPCServer()
{
    for (zvIPCConnection* connection : m_connections) {
        connection->Disconnect();
        delete connection;
    }
    m_connections.clear();
    m_current = nullptr;
}

wxConnectionBase* zvIPCServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != kIPCTopic)
        return nullptr;
    // The peer's user is checked on its first request: the toolkit hands
    // the socket to the connection only after this returns.
    zvIPCConnection* connection = new zvIPCConnection(m_handler, this);
    m_connections.push_back(connection);
    m_current = connection;
    return connection;
}

bool zvIPCServer::CloseConnection(wxObject* object)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (*it != object)
            continue;
        zvIPCConnection* connection = *it;
        m_connections.erase(it);
        if (m_current == connection)
            m_current = m_connections.empty() ? nullptr : m_connections.back();
        connection->Disconnect();
        delete connection;
        return true;
    }
    return false;
}

// ---- client ------------------------------------------------------------------

zvIPCClient::~zvIPCClient()
{
    if (m_connection) {
        m_connection->Disconnect();
        delete m_connection;
    }
}

wxConnectionBase* zvIPCClient::OnMakeConnection()
{
    m_connection = new zvIPCConnection();
    return m_connection;
}

zvIPCConnection* zvIPCClient::TakeConnection()
{
    zvIPCConnection* connection = m_connection;
    m_connection = nullptr;
    return connection;
}

void SendIPCRequests(wxConnectionBase& connection, const std::vector<FileOpenRequest>& files, bool forceFocus)
{
    for (const FileOpenRequest& request : files) {
        const wxString text = request.ToText();
        const wxWCharBuffer chars = text.wc_str();
        connection.Poke(kIPCItemFileOpen, chars.data(), text.length() * sizeof(wchar_t), wxIPC_PRIVATE);
        // Each advise request waits for the answer, so the server has
        // handled this request before the next one goes out.
        connection.StartAdvise(kIPCItemFileOpen);
        connection.StopAdvise(kIPCItemFileOpen);
    }
    if (!files.empty() && forceFocus)
        connection.Poke(kIPCItemForceFocus, "1", 1, wxIPC_TEXT);
}

// ---- the application's side ----------------------------------------------------

bool ZvxApp::InitIPC(const wxString& socketName)
{
    const CommandLineOptions& options = m_cmdLine;
    if (options.instanceMode == 2)
        return true;
    if (options.instanceMode == 1) {
        if (!options.gitPrompt.empty())
            return true;
    } else {
        if (!options.gitPrompt.empty())
            return true;
        bool multiple = false;
        try {
            if (zvConfig* config = zvConfig::Get())
                config->ReadBool(multiple, "Settings", "Multiple Instances", "false", "", "", false);
        } catch (...) {
            multiple = false;
        }
        if (multiple)
            return true;
    }
    if (socketName.empty()) {
        ZV_LOG_ALWAYS << "Running without the single-instance channel." << std::endl;
        return true;
    }

    // Only a socket of this user's own is asked; anything else at the name
    // is replaced by this instance's server.
    if (IsOwnIPCSocket(socketName)) {
        zvIPCClient client;
        client.MakeConnection("localhost", socketName, kIPCTopic);
        if (zvIPCConnection* connection = client.TakeConnection()) {
            connection->SetSocketTimeout(5);
            SendIPCRequests(*connection, options.files, options.forceFocus);
            connection->Disconnect();
            delete connection;
            return false;
        }
    }

    if (!m_ipcEventBound) {
        Bind(zvEVT_IPC, &ZvxApp::OnIPCEvent, this);
        m_ipcEventBound = true;
    }
    delete m_ipcServer;
    m_ipcServer = new zvIPCServer(this);
    if (!m_ipcServer->Create(socketName))
        ZV_LOG_ALWAYS << "Cannot create the single-instance socket " << socketName << std::endl;
    return true;
}

void ZvxApp::CloseIPC()
{
    delete m_ipcServer;
    m_ipcServer = nullptr;
}

void ZvxApp::OnIPCEvent(wxCommandEvent& event)
{
    if (event.GetId() == zvIPC_CONNECTION_CLOSED) {
        // The connection that closed, not whichever came last.
        if (m_ipcServer)
            m_ipcServer->CloseConnection(event.GetEventObject());
        return;
    }
    zvMain* frame = GetMainFrame();
    if (event.GetId() == zvIPC_FILE_REQUEST) {
        const FileOpenRequest request = FileOpenRequest::FromText(event.GetString());
        ZV_LOG_ALWAYS << "IPC open request: " << request.path << std::endl;
        if (!frame)
            return;
        OPENFILE_EVENT* record = new OPENFILE_EVENT;
        record->path = request.path;
        record->line = request.line;
        record->column = request.column;
        wxWindow* window = dynamic_cast<wxWindow*>(static_cast<wxEvtHandler*>(frame));
        wxCommandEvent* open = new wxCommandEvent(zvEVT_OPEN_FILE, window ? window->GetId() : wxID_ANY);
        open->SetClientObject(record);
        static_cast<wxEvtHandler*>(frame)->QueueEvent(open);
    } else if (event.GetId() == zvIPC_GIT_STATE) {
        if (frame)
            frame->UpdateGitStatus(event.GetString());
    }
}

bool ZvxApp::RaiseMainFrame()
{
    zvMain* frame = GetMainFrame();
    wxWindow* window = frame ? dynamic_cast<wxWindow*>(static_cast<wxEvtHandler*>(frame)) : nullptr;
    if (!window)
        return false;
    // Four switches leave the style as it was and bring the window forward.
    bool result = false;
    for (int i = 0; i < 4; ++i)
        result = window->ToggleWindowStyle(wxSTAY_ON_TOP);
    return result;
}
