// The questions a document asks its user. The application answers them with
// its dialogs; tests and headless tools install an asker of their own.
#pragma once

#include <wx/string.h>

struct zvFileDialogOptions;

// Answers beside wxYES, wxNO, wxOK and wxCANCEL for the save-changes round.
enum : int {
    ZV_ANSWER_YES_TO_ALL = 0x10000,
    ZV_ANSWER_NO_TO_ALL = 0x20000,
};

class zvDocAsker {
public:
    virtual ~zvDocAsker() = default;

    // A message box with the style's buttons: wxYES, wxNO, wxOK or wxCANCEL.
    virtual int Message(const wxString& text, const wxString& caption, long style);
    // The large-file hint; true when it ended with OK, *disableTempFiles then
    // holds the user's choice for the rest of the session.
    virtual bool TemporaryFileHint(const wxString& humanSize, bool* disableTempFiles);
    // The save-changes question of a closing document: wxYES, wxNO, wxCANCEL
    // or one of the to-all answers.
    virtual int SaveChanges(const wxString& documentName, bool buttonFlag);
    // The to-all answer given earlier in this round of questions, else 0.
    virtual int RoundAnswer() const { return 0; }
    // The Save As dialog: the chosen path (empty when cancelled); the user
    // may change the format record.
    virtual wxString SaveAsPath(const wxString& folder, const wxString& name, const wxString& filter,
                                zvFileDialogOptions& format);
};
