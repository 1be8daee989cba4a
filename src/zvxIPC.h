// The single-instance channel: a local socket served by the first instance,
// to which later starts hand their file requests. Built on the toolkit's
// socket IPC classes with the socket in a folder only the user can enter.
#pragma once

#include <wx/event.h>
#include <wx/sckipc.h>
#include <wx/socket.h>
#include <wx/string.h>

#include <vector>

#include "zvxCmdLine.h"

class zvIPCServer;

// Channel constants.
extern const char kIPCTopic[];          // "IPC_TOPIC"
extern const char kIPCItemFileOpen[];   // "FILEOPEN"
extern const char kIPCItemForceFocus[]; // "FORCEFOCUS"
extern const char kIPCItemUpdateResolved[]; // "UpdateResolved"

// Ids of the IPC event (zvEVT_IPC).
enum {
    zvIPC_FILE_REQUEST = 10000,    // text: a request's text form
    zvIPC_CONNECTION_CLOSED = 10001, // event object: the connection
    zvIPC_GIT_STATE = 10002,       // text: a folder
};

// One end of the channel. Connections the server accepts notify their
// handler; the client's own connection has none and answers false.
class zvIPCConnection : public wxTCPConnection {
public:
    explicit zvIPCConnection(wxEvtHandler* handler = nullptr, zvIPCServer* server = nullptr);
    ~zvIPCConnection() override;

    bool OnPoke(const wxString& topic, const wxString& item, const void* data, size_t size,
                wxIPCFormat format) override;
    bool OnStartAdvise(const wxString& topic, const wxString& item) override;
    bool OnStopAdvise(const wxString& topic, const wxString& item) override;
    bool OnDisconnect() override;

    const wxString& GetAdviseItem() const { return m_adviseItem; }
    wxEvtHandler* GetHandler() const { return m_handler; }

    // Time-out of every later wait on the socket (the toolkit's default is
    // ten minutes); nothing before the connection is made.
    void SetSocketTimeout(long seconds)
    {
        if (m_sock)
            m_sock->SetTimeout(seconds);
    }

    // Whether the process at the other end of an accepted socket runs as
    // this user; checked once, then remembered.
    bool IsPeerTrusted();

protected:
    bool DoPoke(const wxString& item, const void* data, size_t size, wxIPCFormat format) override;

private:
    // False (and the connection closed) when the peer is another user.
    bool Admit();

    wxEvtHandler* m_handler;
    zvIPCServer* m_server;
    wxString m_adviseItem;
    int m_peerState = 0;  // 0 not checked, 1 same user, -1 refused
};

class zvIPCServer : public wxTCPServer {
public:
    explicit zvIPCServer(wxEvtHandler* handler);
    ~zvIPCServer() override;

    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

    // The most recently accepted connection that is still open, or null.
    zvIPCConnection* GetCurrentConnection() const { return m_current; }
    size_t GetConnectionCount() const { return m_connections.size(); }
    // Disconnects and deletes one connection this server accepted; false
    // when it is not (or no longer) one of them.
    bool CloseConnection(wxObject* connection);

private:
    wxEvtHandler* m_handler;
    zvIPCConnection* m_current = nullptr;
    std::vector<zvIPCConnection*> m_connections;
};

class zvIPCClient : public wxTCPClient {
public:
    zvIPCClient() = default;
    ~zvIPCClient() override;
    wxConnectionBase* OnMakeConnection() override;
    // Hands over the connection made; the caller deletes it.
    zvIPCConnection* TakeConnection();

private:
    zvIPCConnection* m_connection = nullptr;
};

// The folder of the socket and the lock: $XDG_RUNTIME_DIR when it is a
// directory of this user that nobody else may enter, else a folder of mode
// 0700 of this user's own in the temporary folder. Empty (and problem set)
// when neither can be had.
wxString GetIPCSocketFolder(wxString* problem = nullptr);
// "TMPDIR", "TMP" or "TEMP", the first set, without a trailing "/"; else "/tmp".
wxString GetIPCTempFolder();
// Login name of the real user id (the number when it has no entry).
wxString GetIPCLoginName();
// Whether path is a socket owned by this user (not followed if a link).
bool IsOwnIPCSocket(const wxString& path);

// Hands every file request (and then the focus request) to a server
// already connected; the requests arrive in order. The connection stays.
void SendIPCRequests(wxConnectionBase& connection, const std::vector<FileOpenRequest>& files,
                     bool forceFocus);
