// Undo history of a document: recording entries, groups and the save point.
// (Placeholder bodies until the history is written.)
#include "zvDoc.h"

bool zvDocument::AddStep(wxView*, int32_t, int64_t, uint8_t, uint8_t, int64_t, int64_t, int32_t, int32_t)
{
    return true;
}
bool zvDocument::Replace(wxView*, int32_t, int64_t, const void*, int64_t, LCIEditRecord*, uint8_t, uint8_t,
                         int64_t, int64_t, int32_t, int32_t)
{
    return true;
}
bool zvDocument::ReplaceEncoded(wxView*, int32_t, int64_t, const void*, int64_t, LCIEditRecord*, uint8_t,
                                uint8_t, int64_t, int64_t, int32_t, int32_t)
{
    return true;
}
void zvDocument::CloseGroups(wxView*) {}
int64_t zvDocument::Undo(wxView*) { return -1; }
int64_t zvDocument::Redo(wxView*) { return -1; }
void zvDocument::ResetUndo(bool full)
{
    m_undo = UndoHistory();
    if (full)
        m_saveGeneration = 0;
}
void zvDocument::SetSavePoint() { m_undo.savePoint = m_undo.undoPosition; }
bool zvDocument::BatchChanges(wxView*, int64_t, bool, int64_t, uint8_t, int32_t) { return true; }
void zvDocument::DiscardBatch(bool) {}
bool zvDocument::RecordChange(wxView*, int64_t, int64_t, int64_t, const char*, const char*, bool,
                              LCIEditRecord*)
{
    return true;
}
