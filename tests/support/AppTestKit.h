// A test's own application object: a ZvxApp that is never run, with a
// document manager and a settings file in the test's folder. The toolkit's
// application object of the test program is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "main.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvDocManager.h"
#include "zvx.h"

namespace zvtest {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zvConfig::SetPathsForTesting(wxString::FromUTF8(dir_.file("zvx.conf")));
        previous_ = wxApp::GetInstance();
        app_ = new ZvxApp();
        app_->SetExitOnFrameDelete(false);
        manager_ = new zvDocManager();
        app_->SetDocManager(manager_);
    }

    void TearDown() override
    {
        manager_->CloseDocuments(true);
        for (zvMain* frame : app_->CopyMainFrames())
            frame->Destroy();
        Idle();
        app_->SetDocManager(nullptr);
        delete manager_;
        delete app_;
        wxApp::SetInstance(previous_);
        zvConfig::DeleteInstance();
    }

    // Runs what the event loop would: queued events and deferred deletions.
    void Idle()
    {
        for (int i = 0; i < 3; ++i) {
            app_->ProcessPendingEvents();
            app_->ProcessIdle();
        }
    }

    TempDir dir_;
    wxAppConsole* previous_ = nullptr;
    ZvxApp* app_ = nullptr;
    zvDocManager* manager_ = nullptr;
};

// Keeps the documents' messages and gives each the same answer; a save
// question is answered No.
template <int Answer>
class RecordingAsker : public zvDocAsker {
public:
    int SaveChanges(const wxString& /*name*/, bool /*buttonFlag*/) override { return wxNO; }
    int Message(const wxString& text, const wxString& /*caption*/, long /*style*/) override
    {
        messages.push_back(text);
        return answer;
    }
    std::vector<wxString> messages;
    int answer = Answer;
};

// The application fixture with one main frame of 1000 x 700, the
// documents' questions going to an Asker of the test's own.
template <class Asker>
class FrameFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        previousAsker_ = zvDocument::SetAsker(&asker_);
        frame_ = app_->CreateMainWindow(true);
        ASSERT_NE(nullptr, frame_);
        frame_->SetSize(0, 0, 1000, 700);
    }
    void TearDown() override
    {
        manager_->CloseDocuments(true);
        zvDocument::SetAsker(previousAsker_);
        AppFixture::TearDown();
    }

    Asker asker_;
    zvDocAsker* previousAsker_ = nullptr;
    zvMain* frame_ = nullptr;
};

} // namespace zvtest
