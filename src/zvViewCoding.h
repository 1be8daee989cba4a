// Runs a streaming text coder over a range of the document (the HTML, URL,
// entity, protector and Base64 commands): in memory as one replacement when
// the range lies in the pane's loaded text, else through the streaming
// rewrite of the working file, block by block, in one undo step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <wx/string.h>

class zvView;

class zvSelectionCoder {
public:
    virtual ~zvSelectionCoder() = default;
    // Converts the next piece of the text; false refuses the conversion.
    virtual bool Feed(const wchar_t* text, size_t count, std::wstring& out) = 0;
    // The end of the text; false refuses the conversion.
    virtual bool Finish(std::wstring& out) = 0;
    // A coder in its first state for a trial run over a range too large to
    // hold, before anything is written; null when every text converts.
    virtual std::unique_ptr<zvSelectionCoder> Fresh() const { return nullptr; }
    // Shown when the coder refused.
    virtual wxString Refusal() const { return wxString(); }
};

namespace zvcoding {

// Replaces [from, to) of the active pane by its conversion. undoFlagA goes
// with an in-memory replacement. False when nothing changed (read-only
// document, an empty range, a refusal or a failure, the last two reported).
bool ConvertRange(zvView& view, int64_t from, int64_t to, zvSelectionCoder& coder, uint8_t undoFlagA);

// The same over the main selection of the active pane.
bool ConvertSelection(zvView& view, zvSelectionCoder& coder, uint8_t undoFlagA);

// Shows an error message of these commands (captioned "Zavrine").
void ShowCodingError(zvView& view, const wxString& message);

} // namespace zvcoding
