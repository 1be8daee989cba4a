// The job owner embedded in windows that start background jobs, show
// message boxes or launch programs: it knows the main frame and the window
// that embeds it.
//
// This library has no GUI, so frames are seen as event handlers here. What
// a job needs of the application object and of a main frame (queue the Exit
// command, close a frame, is the frame closing) is reached through
// CMRxAppServices, which the GUI application installs at start-up.
#pragma once

#include <wx/event.h>

#include <functional>

struct CMRxAppServices {
    // Queue the application's Exit command (wxID_EXIT) to the application.
    std::function<void()> queueExit;
    // Queue a close request that may be vetoed to a main frame.
    std::function<void(wxEvtHandler* mainFrame)> queueClose;
    // True while the main frame is closing or its close handler runs.
    std::function<bool(wxEvtHandler* mainFrame)> isMainFrameClosing;
    // The main frame's busy level (0 idle, 1 guarded box or launch, 2
    // levelled launch); read and written on the GUI thread only.
    std::function<int(wxEvtHandler* mainFrame)> getBusyLevel;
    std::function<void(wxEvtHandler* mainFrame, int level)> setBusyLevel;
};

class CMRxAbortableWindow {
public:
    explicit CMRxAbortableWindow(wxEvtHandler* ownerFrame = nullptr,
                                 wxEvtHandler* mainFrame = nullptr);
    virtual ~CMRxAbortableWindow();

    // The main frame the object was given; null before a main frame exists.
    wxEvtHandler* GetMainFrame() const { return m_mainFrame; }
    // The window that embeds this object (the main frame for its own).
    wxEvtHandler* GetOwnerFrame() const { return m_ownerFrame; }
    void SetMainFrame(wxEvtHandler* mainFrame) { m_mainFrame = mainFrame; }
    void SetOwnerFrame(wxEvtHandler* ownerFrame) { m_ownerFrame = ownerFrame; }

    // False without a main frame; otherwise the frame's closing state.
    bool IsMainFrameClosing() const;
    // False without a main frame; with checkClosing off true as soon as
    // there is one; with it on also false while the frame is closing.
    bool IsAppRunning(bool checkClosing) const;

    // Installed once by the application at start-up, before jobs run.
    static void SetAppServices(const CMRxAppServices& services);
    static CMRxAppServices GetAppServices();

    // Through the installed services; without them the exit ends the main
    // loop and the close request is only logged.
    static void QueueAppExit();
    static void QueueMainFrameClose(wxEvtHandler* mainFrame);

private:
    wxEvtHandler* m_ownerFrame;
    wxEvtHandler* m_mainFrame;
};
