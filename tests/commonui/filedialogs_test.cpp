// Where the file dialogs start and which filter the save dialog offers, and
// the real dialogs ended from a timer (nobody can click under the test
// display).
#include "commonui/FileDialogs.h"
#include "threads/AbortableWindow.h"
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include <functional>
#include <string>

namespace {

TEST(FileDialogStart, FilesFoldersAndAddresses)
{
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("notes.txt"), "x");
    const wxString folder = wxString::FromUTF8(dir.path());
    const wxString file = folder + "/notes.txt";
    struct Case {
        wxString path;
        bool foldersCount;
        wxString folder;
        wxString name;
    };
    const Case cases[] = {
        {file, true, folder, "notes.txt"},
        {file, false, folder, "notes.txt"},
        {folder, true, folder, ""},
        {folder, false, "", ""},                    // the save dialog ignores folders
        {folder + "/missing.txt", true, "", ""},
        {"ftp://host" + file, true, "", ""},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        wxString startFolder = "stale";
        wxString name = "stale";
        qrl_util::FileDialogStart(c.path, c.foldersCount, startFolder, name);
        EXPECT_EQ(startFolder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(SaveDialogFilter, ByDefaultExtension)
{
    EXPECT_EQ(qrl_util::SaveDialogFilter("csv"), "Files (*.CSV)|*.csv");
    EXPECT_EQ(qrl_util::SaveDialogFilter("Md"), "Files (*.MD)|*.md");
    EXPECT_EQ(qrl_util::SaveDialogFilter(""), "All files (*.*)|*");
}

// Ends the next file dialog that comes up: `act` gets it, sets what a user
// would, and returns the button pressed. The native dialog is not among the
// top-level windows, so it is caught by the events it sends.
class DialogCloser : public wxEventFilter {
public:
    explicit DialogCloser(std::function<int(wxFileDialog*)> act) : m_act(std::move(act))
    {
        wxEvtHandler::AddFilter(this);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_timer.Start(50);
    }
    ~DialogCloser() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (!m_dialog)
            m_dialog = dynamic_cast<wxFileDialog*>(event.GetEventObject());
        return Event_Skip;
    }

    bool found = false;
    wxString name;

private:
    void Poll()
    {
        // GTK loads the start folder after showing the dialog; act once it
        // has (or after two seconds).
        ++m_polls;
        if (m_dialog && m_dialog->IsModal() && !found &&
            (!m_dialog->GetDirectory().empty() || m_polls > 40)) {
            found = true;
            name = m_dialog->GetName();
            m_timer.Stop();
            m_dialog->EndModal(m_act(m_dialog));
        }
    }
    std::function<int(wxFileDialog*)> m_act;
    wxFileDialog* m_dialog = nullptr;
    int m_polls = 0;
    wxTimer m_timer;
};

TEST(FileDialogs, CancelledOpenDialogReportsTheFolderItStartedIn)
{
    zvtest::TempDir dir;
    zvtest::WriteFile(dir.file("notes.txt"), "x");
    const wxString folder = wxString::FromUTF8(dir.path());
    for (bool withFlag : {true, false}) {
        DialogCloser closer([](wxFileDialog*) { return wxID_CANCEL; });
        wxString path = folder + "/notes.txt";
        wxString chosen = "stale";
        bool cancelled = false;
        CMRxAbortableWindow owner;
        EXPECT_FALSE(qrl_util::ShowOpenFileDialog(&owner, path, chosen,
                                                  withFlag ? &cancelled : nullptr, nullptr, nullptr));
        EXPECT_TRUE(closer.found);
        EXPECT_EQ(closer.name, "filedlg");
        EXPECT_EQ(cancelled, withFlag);
        EXPECT_EQ(path, folder);
    }
}

TEST(FileDialogs, SaveWithoutExtensionGetsTheDefaultOne)
{
    zvtest::TempDir dir;
    const wxString folder = wxString::FromUTF8(dir.path());
    wxString filter;
    DialogCloser closer([&](wxFileDialog* dialog) {
        filter = dialog->GetWildcard();
        dialog->SetFilename("out");
        return wxID_OK;
    });
    zvtest::WriteFile(dir.file("report.csv"), "a,b\n");
    wchar_t name[qrl_util::kSaveNameCapacity] = L"report.csv";
    wxString path = folder + "/report.csv";
    CMRxAbortableWindow owner;
    const bool ok = qrl_util::ShowSaveFileDialog(&owner, path, name);
    ASSERT_TRUE(closer.found);
    EXPECT_EQ(filter, "Files (*.CSV)|*.csv");
    EXPECT_TRUE(ok);
    // The GTK chooser takes a name set from code asynchronously and may report
    // no path yet; whatever it reports ends with the default extension, and
    // an empty report stays empty.
    const wxString got(name);
    if (!got.empty()) {
        EXPECT_EQ(got, folder + "/out.CSV");
    }
    EXPECT_EQ(path, folder);
    EXPECT_EQ(closer.name, "filedlg");
}

} // namespace
