#include "threads/AbortableWindow.h"

#include "common/Log.h"

#include <wx/app.h>
#include <wx/thread.h>

namespace {

wxMutex& ServicesMutex()
{
    static wxMutex* mutex = new wxMutex;
    return *mutex;
}

CMRxAppServices& Services()
{
    static CMRxAppServices* services = new CMRxAppServices;
    return *services;
}

} // namespace

CMRxAbortableWindow::CMRxAbortableWindow(wxEvtHandler* ownerFrame, wxEvtHandler* mainFrame)
    : m_ownerFrame(ownerFrame), m_mainFrame(mainFrame)
{
}

CMRxAbortableWindow::~CMRxAbortableWindow() = default;

bool CMRxAbortableWindow::IsMainFrameClosing() const
{
    if (!m_mainFrame)
        return false;
    CMRxAppServices services = GetAppServices();
    return services.isMainFrameClosing ? services.isMainFrameClosing(m_mainFrame) : false;
}

bool CMRxAbortableWindow::IsAppRunning(bool checkClosing) const
{
    if (!m_mainFrame)
        return false;
    if (!checkClosing)
        return true;
    return !IsMainFrameClosing();
}

void CMRxAbortableWindow::SetAppServices(const CMRxAppServices& services)
{
    wxMutexLocker lock(ServicesMutex());
    Services() = services;
}

CMRxAppServices CMRxAbortableWindow::GetAppServices()
{
    wxMutexLocker lock(ServicesMutex());
    return Services();
}

void CMRxAbortableWindow::QueueAppExit()
{
    CMRxAppServices services = GetAppServices();
    if (services.queueExit) {
        services.queueExit();
        return;
    }
    // No application hook: end the main loop from the GUI thread. The
    // console form of the instance, as this library has no GUI.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->CallAfter([] {
            if (wxAppConsole* running = wxAppConsole::GetInstance())
                running->ExitMainLoop();
        });
}

void CMRxAbortableWindow::QueueMainFrameClose(wxEvtHandler* mainFrame)
{
    if (!mainFrame)
        return;
    CMRxAppServices services = GetAppServices();
    if (services.queueClose) {
        services.queueClose(mainFrame);
        return;
    }
    ZV_LOG_ALWAYS << "No close request handler; main frame left open." << std::endl;
}
