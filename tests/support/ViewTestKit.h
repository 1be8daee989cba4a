// What view tests share: a document opened straight on a working file, a
// view attached to it without a document manager, and an asker that keeps
// the messages the document shows.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>

#include "Generated/zvConfig.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace zvtest {

class RecordingAsker : public zvDocAsker {
public:
    int Message(const wxString& text, const wxString& caption, long) override
    {
        messages.push_back(text);
        captions.push_back(caption);
        return wxOK;
    }
    std::vector<wxString> messages;
    std::vector<wxString> captions;
};

class TestDocument : public zvDocument {
public:
    using zvDocument::m_bomSize;
    using zvDocument::m_lineTerminator;
    using zvDocument::m_readOnly;

    // Opens the file as the working file itself, in an encoding and with a
    // line terminator (0 CR LF, 1 LF, 2 CR) and a BOM size.
    bool OpenFile(const std::string& path, int32_t encoding = 4, wxFile::OpenMode mode = wxFile::read_write,
                  int32_t terminator = 1, int32_t bom = 0)
    {
        SetEncoding(encoding);
        m_lineTerminator = terminator;
        m_bomSize = bom;
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), mode);
    }
};

class TestView : public zvView {
public:
    ~TestView() override { Detach(); }
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    void Detach()
    {
        RemovePane(nullptr);
        if (m_frame) {
            m_frame->Destroy();
            m_frame = nullptr;
        }
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
        m_viewDocument = nullptr;
    }
    void Split() { m_splitMode = 1; }
    void SetActive(int pane) { m_activePane = pane; }
};

// A view test's own settings file, the asker that keeps the document's
// messages, and toolkit checks that fail the test instead of opening a box.
// Returns the asker to put back at the end.
inline zvDocAsker* BeginViewTest(const std::string& confPath, zvDocAsker* asker)
{
    zvConfig::SetPathsForTesting(wxString::FromUTF8(confPath));
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) { ADD_FAILURE() << file << ":" << line << " " << cond << " " << msg; });
    return zvDocument::SetAsker(asker);
}

inline void EndViewTest(zvDocAsker* previous)
{
    zvDocument::SetAsker(previous);
    zvConfig::DeleteInstance();
}

// A fixture with its own HOME, settings file and asker, a document on a
// working file in a temporary folder, and the views made over it.
template <class View = TestView, class Doc = TestDocument>
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = BeginViewTest(dir_.file("zvx.conf"), &asker_); }
    void TearDown() override
    {
        views_.clear();
        EndViewTest(previous_);
    }
    // Writes the bytes as the working file and opens the document on it.
    void WriteAndOpen(const std::string& bytes, int32_t encoding = 4, wxFile::OpenMode mode = wxFile::read_write,
                      int32_t terminator = 1)
    {
        path_ = dir_.file("work.txt");
        WriteFile(path_, bytes);
        EXPECT_TRUE(doc_.OpenFile(path_, encoding, mode, terminator));
    }
    // One more view of the document, with a window and pane 0.
    View& AddView(const char* title)
    {
        views_.push_back(std::make_unique<View>());
        View& view = *views_.back();
        view.Attach(&doc_);
        view.SetFrame(new zvMDIChildFrame(nullptr, title));
        EXPECT_TRUE(view.CreatePaneControl(0));
        return view;
    }
    // The same, with the window shown and the pane laid out at 640 x 480,
    // as placement and paging need real rows.
    View& AddShownView(const char* title)
    {
        View& view = AddView(title);
        view.GetFrame()->Show();
        if (zvTextCtrl* ctrl = view.GetTextCtrl(0)) {
            view.GetFrame()->SetClientSize(640, 480);
            ctrl->SetSize(0, 0, 640, 480);
            wxTheApp->Yield(true);
        }
        return view;
    }

    ScopedHome home_;
    TempDir dir_;
    RecordingAsker asker_;
    zvDocAsker* previous_ = nullptr;
    std::string path_;
    Doc doc_;
    std::vector<std::unique_ptr<View>> views_;
};

} // namespace zvtest
