// Shared by the open and save tests: a settings store and a private
// temporary folder of the test's own, a document whose inner state the test
// can reach, and an asker that answers from a script and remembers messages.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Generated/zvConfig.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"

namespace savetest {

inline wxString W(const std::string& s) { return wxString::FromUTF8(s); }
inline std::string U(const wxString& s) { return std::string(s.utf8_str()); }

class ScriptedAsker : public zvDocAsker {
public:
    int Message(const wxString& text, const wxString& caption, long style) override
    {
        messages.push_back(U(text));
        (void)caption;
        return (style & wxYES_NO) ? answer : wxOK;
    }
    bool TemporaryFileHint(const wxString&, bool*) override { return false; }
    int SaveChanges(const wxString&, bool) override { return saveAnswer; }
    wxString SaveAsPath(const wxString&, const wxString&, const wxString&, zvFileDialogOptions&) override
    {
        ++saveAsAsked;
        return W(saveAsPath);
    }
    std::vector<std::string> messages;
    int answer = wxNO;
    int saveAnswer = wxCANCEL;
    int saveAsAsked = 0;
    std::string saveAsPath;
};

class TestDoc : public zvDocument {
public:
    using zvDocument::m_file;
    using zvDocument::m_openRequest;
    using zvDocument::m_undo;
    using zvDocument::m_workingFileName;
    using zvDocument::m_tempWorkingCopy;
};

// Once per program: the store and the instance's temporary folder.
class Env : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static zvtest::ScopedHome* home = new zvtest::ScopedHome();
        zvConfig::SetPathsForTesting(W(home->path() + "/zvx.conf"));
        zvConfig* config = zvConfig::Get();
        if (zvConfig::GetTempDir(false).empty())
            config->SetupSession();
    }
    void SetUp() override { zvDocument::SetAsker(&asker); }
    void TearDown() override { zvDocument::SetAsker(nullptr); }

    static mode_t ModeOf(const std::string& path)
    {
        struct stat st{};
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    ScriptedAsker asker;
    zvtest::TempDir dir;
};

} // namespace savetest
