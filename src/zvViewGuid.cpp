// GUID insertion: a new value from the system's UUID source, as the bare
// value or written as a declaration, inserted at the caret (at every caret
// when there are several).
#include "common/SystemLookup.h"
#include "common/TextCodecs.h"
#include "zvDoc.h"
#include "zvView.h"

namespace {

void InsertGuid(zvView& view, wxCommandEvent& event, zvcodec::GuidForm form)
{
    if (!view.PassCommandGuards(event, zvView::kGuardPending | zvView::kGuardReadOnly | zvView::kGuardHex |
                                           zvView::kGuardRefocus))
        return;
    // Without a value there is nothing to insert in any form: a declaration
    // with empty groups would not compile and could pass for a real one.
    const std::wstring text = zvcodec::FormatGuid(qrl_util::GenerateUuid().ToStdWstring(), form);
    if (!text.empty()) {
        view.RecordMacroStep(event.GetId(), 0, 0, 0, false);
        view.BeginEdit(true, false, true);
        view.InsertText(text.data(), int64_t(text.size()));
        view.EndEdit(0);
    }
    view.RefocusActivePane();
}

} // namespace

void zvView::OnGuidConstGuid(wxCommandEvent& event) { InsertGuid(*this, event, zvcodec::GuidForm::ConstGuid); }
void zvView::OnGuidDefineGuid(wxCommandEvent& event) { InsertGuid(*this, event, zvcodec::GuidForm::DefineGuid); }
void zvView::OnGuidImplementOleCreate(wxCommandEvent& event)
{
    InsertGuid(*this, event, zvcodec::GuidForm::ImplementOleCreate);
}
void zvView::OnGuidRawValue(wxCommandEvent& event) { InsertGuid(*this, event, zvcodec::GuidForm::Raw); }
