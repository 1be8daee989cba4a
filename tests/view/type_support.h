// A document on a real working file with views whose panes have real
// controls, for the typing and caret tests.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "EncodeText.h"
#include "Generated/zvConfig.h"
#include "ViewTestKit.h"
#include "TestEnv.h"
#include "zvDoc.h"
#include "zvDocAsker.h"
#include "zvTextCtrl.h"
#include "zvView.h"

namespace typetest {

inline wxString W(const std::string& s) { return wxString::FromUTF8(s); }

inline std::wstring Loaded(zvView& view, int pane = 0)
{
    std::vector<wchar_t> text;
    view.GetLoadedTextForPane(pane, text);
    return std::wstring(text.begin(), text.end());
}

// Records the document's messages instead of showing boxes.
using RecordingAsker = zvtest::RecordingAsker;

using TypeDoc = zvtest::TestDocument;

using TypeView = zvtest::TestView;

class ViewFixture : public zvtest::ViewTest<> {
protected:
    // A document on a file of the bytes (UTF-8 unless told), one view with
    // pane 0 holding the whole file.
    TypeView& Open(const std::string& bytes, int32_t encoding = 4, wxFile::OpenMode mode = wxFile::read_write)
    {
        WriteAndOpen(bytes, encoding, mode);
        return AddView();
    }
    TypeView& AddView()
    {
        TypeView& view = ViewTest::AddView("typing test");
        EXPECT_TRUE(view.ReadPaneSegment(0, 0, int64_t(zvtest::ReadFile(path_).size())));
        return view;
    }
    // Puts caret k of the pane's control on [from, to) (character indices),
    // adding carets up to k.
    static void PlaceCaret(zvView& view, int k, int64_t from, int64_t to, int pane = 0)
    {
        zvTextCtrl* ctrl = view.GetTextCtrl(pane);
        while (ctrl->CaretCount() <= k)
            ctrl->AddCaret();
        ctrl->SetCaretSelection(from, to, k, true, true, false);
    }
    std::string File() const { return zvtest::ReadFile(path_); }

};

} // namespace typetest
