// The brace scan of Match Brace with the partner 500 MB away (half the generated size when
// that is smaller): "{" on the first line, C-like lines with parentheses,
// brackets and comments but no braces, "}" at the end; forwards from the
// first brace and backwards from the last, beside grep reading the same
// file. Prints seconds, the ratio and peak RSS.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "BenchKit.h"
#include "common/Process.h"
#include "zvDoc.h"
#include "zvLangSyntax.h"
#include "zvMDIChildFrame.h"
#include "zvTextCtrl.h"
#include "zvView.h"

using namespace benchkit;

namespace {

class BraceDoc : public zvDocument {
public:
    bool OpenFile(const std::string& path)
    {
        SetEncoding(4);
        m_lineTerminator = ZV_EOL_LF;
        return GetFile().Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write);
    }
};

class BraceView : public zvView {
public:
    void Attach(wxDocument* doc)
    {
        m_viewDocument = doc;
        doc->GetViews().Append(this);
    }
    ~BraceView() override
    {
        RemovePane(nullptr);
        if (m_frame)
            m_frame->Destroy();
        if (m_viewDocument)
            m_viewDocument->GetViews().DeleteObject(this);
    }
};

// Returns the offset of the closing brace.
int64_t Generate(const std::string& path, int64_t bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return -1;
    std::string block = "int main() {\n";
    int64_t written = 0;
    const std::string row = "    x = call(a[i], (b + 1)); /* note */\n";
    while (written + int64_t(block.size()) < bytes) {
        while (block.size() < 1048576)
            block += row;
        std::fwrite(block.data(), 1, block.size(), f);
        written += int64_t(block.size());
        block.clear();
    }
    std::fwrite(block.data(), 1, block.size(), f);
    written += int64_t(block.size());
    std::fputs("}\n", f);
    return std::fclose(f) == 0 ? written : -1;
}

} // namespace

void BenchBraces(const std::string& folder, int64_t bytes)
{
    const std::string path = folder + "/braces.c";
    const int64_t close = Generate(path, std::min<int64_t>(bytes / 2, 500LL * 1000 * 1000));
    if (close < 0)
        return;
    LanguageDefinition def;
    def.lineComment[0] = L'/';
    def.lineComment[1] = L'/';
    const wchar_t on[] = L"/*";
    const wchar_t off[] = L"*/";
    std::copy(on, on + 2, def.blockCommentOn);
    std::copy(off, off + 2, def.blockCommentOff);
    def.blockCommentOnLength = 2;
    def.blockCommentOffLength = 2;
    LanguageTable& table = zvLangSyntax::WritableTable();
    table.languages.push_back(def);
    table.languageKinds.push_back(1);
    table.languageCount = static_cast<uint32_t>(table.languages.size());
    const int32_t language = static_cast<int32_t>(table.languageCount - 1);

    BraceDoc doc;
    if (!doc.OpenFile(path))
        return;
    doc.SetLanguage(language);
    auto* view = new BraceView;
    view->Attach(&doc);
    view->SetFrame(new zvMDIChildFrame(nullptr, "brace bench"));
    if (!view->CreatePaneControl(0)) {
        delete view;
        return;
    }
    view->SetLanguageForPane(0, language, language);
    view->LoadSegmentForPane(0, 0, 400000);

    qrl_util::RunProcess({"sync"});
    auto t0 = Clock::now();
    qrl_util::RunProcess({"grep", "-c", "}", path});
    const double grep = Since(t0);

    // The scan of the command in both directions. (The whole command also
    // hands the selected block to the primary selection, which holds it in
    // memory; that part is not the scan's.)
    view->SetSelectionForPane(0, 11, 11, true, true);
    ClearPeak();
    t0 = Clock::now();
    const int64_t found = view->FindBraceMatchInFile(11, L"{", 1, L"}", 1, false);
    const double forward = Since(t0);
    std::printf("brace scan forwards %.0f MB: %.2f s, grep %.2f s, ratio %.2f, %s, peak RSS %ld KiB\n", close / 1e6,
                forward, grep, forward / std::max(grep, 1e-9), found == close + 1 ? "found" : "NOT FOUND", PeakKiB());

    view->LoadSegmentForPane(0, close - 200000, 400000);
    view->SetSelectionForPane(0, close, close, true, true);
    ClearPeak();
    t0 = Clock::now();
    int64_t start = -1;
    const int64_t back = view->FindBraceMatchInFile(close, L"{", 1, L"}", 1, true, &start);
    const double backward = Since(t0);
    std::printf("brace scan backwards %.0f MB: %.2f s, grep %.2f s, ratio %.2f, %s, peak RSS %ld KiB\n", close / 1e6,
                backward, grep, backward / std::max(grep, 1e-9), back == 12 && start == 11 ? "found" : "NOT FOUND",
                PeakKiB());
    delete view;
    std::remove(path.c_str());
}
