// Saving and closing a document: Save, Save As, the save routine with its
// format conversion, the final write, revert, close and the save question.
//
// A save never leaves the target half written: the new bytes go to a
// sibling temporary file that replaces the target by a rename (its mode and
// owner kept, symbolic links written through); only a target that cannot be
// replaced so (hard links, a folder without write access, another owner) is
// rewritten in place after its space has been reserved. A save that changes
// the encoding or the line terminator converts the working file into the
// target in one pass; the working file itself stays until the save has
// succeeded.
#include "zvDoc.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "CGitWrapper.h"
#include "Generated/zvConfig.h"
#include "common/SafeFile.h"
#include "main.h"
#include "qrlNetManager.h"
#include "util/zvCodePages.h"
#include "util/zvConverter.h"
#include "zvDocAsker.h"
#include "zvDocFileOps.h"
#include "zvLangSyntax.h"
#include "zvSortProcess.h"
#include "zvSpellChecker.h"
#include "zvx.h"

namespace {

wxString s_mountTable = "/etc/mtab";

constexpr size_t kReadBlock = size_t(1) << 20;
constexpr size_t kEncodeChunk = size_t(256) << 10;

using ByteSink = std::function<bool(const char*, size_t)>;

wxString ReadStringSetting(const wxString& key, const wxString& def)
{
    return zvConfig::Get()->ReadValue("Settings", key, def, false);
}

// Converts the bytes of `fd` from `start` to its end from one code page into
// another, line ends made `terminator` (kind 0, 1 or 2; another value keeps
// them), with the target's byte-order mark first when asked. One pass, in
// blocks of a megabyte.
bool ConvertStream(int fd, int64_t start, int32_t from, int32_t to, bool writeBOM, int32_t terminator,
                   const ByteSink& sink, std::string* error)
{
    UConverter* decoder = nullptr;
    UConverter* encoder = nullptr;
    ConversionState decodeState = 0;
    ConversionState encodeState = 0;
    std::vector<char> in(kReadBlock);
    std::vector<wchar_t> wide(kReadBlock * 2 + 16);
    std::vector<wchar_t> chunk;
    chunk.reserve(kEncodeChunk + 4);
    const size_t unit = size_t(std::max<int32_t>(GetEncodingMaxCharSize(to), 4));
    std::vector<char> out(kEncodeChunk * unit * 2 + 64);
    bool ok = true;
    bool pendingCR = false;
    const bool convertEol = terminator == ZV_EOL_CRLF || terminator == ZV_EOL_LF || terminator == ZV_EOL_CR;

    auto fail = [&](const std::string& what) {
        if (error && ok)
            *error = what;
        ok = false;
        return false;
    };
    auto encode = [&](bool last) -> bool {
        if (chunk.empty() && !last)
            return true;
        int64_t consumed = 0;
        uint64_t written = 0;
        const wchar_t* src = chunk.data();
        if (!WideToCodePage(encodeState, to, src, src + chunk.size(), out.data(), out.data() + out.size(),
                            &consumed, &written, nullptr, &encoder, last))
            return fail("The text cannot be converted to the chosen encoding.");
        chunk.clear();
        if (written > 0 && !sink(out.data(), size_t(written)))
            return fail("");
        return true;
    };
    auto emitEol = [&]() {
        if (terminator == ZV_EOL_CRLF) {
            chunk.push_back(L'\r');
            chunk.push_back(L'\n');
        } else {
            chunk.push_back(terminator == ZV_EOL_CR ? L'\r' : L'\n');
        }
    };

    if (writeBOM && to >= 4 && to <= 8)
        chunk.push_back(wchar_t(0xFEFF));

    int64_t offset = start;
    size_t carried = 0;
    bool eof = false;
    while (ok && !eof) {
        ssize_t got = ::pread(fd, in.data() + carried, in.size() - carried, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(std::string("Cannot read the working file: ") + std::strerror(errno));
            break;
        }
        offset += got;
        eof = got == 0;
        const size_t have = carried + size_t(got);
        uint64_t consumed = 0, produced = 0;
        if (!CodePageToWide(decodeState, from, in.data(), in.data() + have, wide.data(),
                            wide.data() + wide.size(), &consumed, &produced, nullptr, &decoder, eof)) {
            fail("The working file cannot be decoded.");
            break;
        }
        carried = have - size_t(consumed);
        if (carried > 0)
            std::memmove(in.data(), in.data() + consumed, carried);
        if (eof)
            carried = 0;
        for (uint64_t i = 0; i < produced && ok; ++i) {
            const wchar_t c = wide[i];
            if (convertEol) {
                if (pendingCR) {
                    pendingCR = false;
                    emitEol();
                    if (c == L'\n')
                        goto next;
                }
                if (c == L'\r') {
                    pendingCR = true;
                    goto next;
                }
                if (c == L'\n') {
                    emitEol();
                    goto next;
                }
            }
            chunk.push_back(c);
        next:
            if (chunk.size() >= kEncodeChunk)
                encode(false);
        }
    }
    if (ok && pendingCR)
        emitEol();
    if (ok)
        encode(true);
    if (decoder)
        ucnv_close(decoder);
    if (encoder)
        ucnv_close(encoder);
    return ok;
}

bool StartsWithGvfs(const std::string& type) { return type.rfind("fuse.gvfs-fuse-daemon", 0) == 0; }

// The real path a write to `target` lands in (links followed); the path
// itself when it cannot be resolved.
std::string RealTarget(const std::string& target)
{
    std::string path = target;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char buf[4096];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof(buf) - 1);
        if (n <= 0)
            break;
        std::string link(buf, size_t(n));
        if (link[0] == '/') {
            path = link;
        } else {
            const size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const wxString& a, const wxString& b)
{
    struct stat sa{}, sb{};
    if (::stat(zvdocfs::ToFs(a).c_str(), &sa) != 0 || ::stat(zvdocfs::ToFs(b).c_str(), &sb) != 0)
        return wxFileName(a).SameAs(wxFileName(b));
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void zvDocument::SetMountTableForTesting(const wxString& path) { s_mountTable = path.empty() ? "/etc/mtab" : path; }

bool zvDocument::Save()
{
    if (!IsModified() && GetDocumentSaved())
        return true;
    if (m_saveKind == ZV_SAVE_WAIT_BACKUP)
        return true;
    const wxString name = GetFilename();
    if (name.empty() || !GetDocumentSaved())
        return SaveAs();
    const bool remote = name.Contains("ftp://") || name.Contains("sftp://");
    if (!remote) {
        if (!zvdocfs::IsUtf8FileWritable(name))
            return SaveAs();
        if (!wxFileExists(name)) {
            GetAsker().Message(_("Could not open file for write: ") + name, _("File Error"),
                               wxOK | wxICON_EXCLAMATION);
            return false;
        }
    }
    const bool result = SaveToPath(name, nullptr);
    zvMain* frame = GetMainFrame();
    if (frame && CGitWrapper::IsGitControlled(name))
        frame->UpdateGitStatus(name);
    return result;
}

bool zvDocument::SaveAs()
{
    wxDocTemplate* templ = GetDocumentTemplate();
    if (!templ)
        return false;
    if (m_newDocument)
        m_saveKind = ZV_SAVE_ORDINARY;
    const wxString filter = ReadStringSetting("File Type Filter", wxString());

    wxString folder = templ->GetDirectory();
    const wxString defaultDir = ReadStringSetting("Default Save Directory", wxString());
    if (!defaultDir.empty() && wxDirExists(defaultDir))
        folder = defaultDir;
    const wxFileName current(GetFilename());
    if (folder.empty() || !m_newDocument)
        folder = current.GetPath();

    zvFileDialogOptions format = m_openRequest;
    format.encoding = m_encoding;
    format.lineTerminator = m_lineTerminator;
    format.writeBOM = m_bomSize > 0;
    wxString name = current.GetName();
    if (!current.GetExt().empty())
        name = current.GetFullName();
    const wxString newExt = ReadStringSetting("Default New File Extension", "txt");
    if (!GetDocumentSaved() && current.GetExt().empty() && !newExt.empty())
        name += "." + newExt;

    const wxString chosen = GetAsker().SaveAsPath(folder, name, filter, format);
    if (chosen.empty()) {
        if (m_newDocument)
            m_saveKind = ZV_SAVE_NONE;
        return false;
    }
    const wxFileName target(chosen);
    if (!GetDocumentSaved() && !target.GetExt().empty())
        zvConfig::Get()->WriteValue("Settings", "Default New File Extension", target.GetExt(), false);
    if (ZvxApp* app = ZvxApp::Get())
        app->RecordSaveAs(chosen);

    const wxString oldName = GetFilename();
    const int32_t oldLanguage = m_language;
    const bool oldRemote = m_remote;
    SetFilename(chosen, false);
    SetTitle(target.GetFullName());
    m_remote = false;

    if (!SaveToPath(chosen, &format)) {
        SetFilename(oldName, false);
        SetTitle(wxFileName(oldName).GetFullName());
        m_remote = oldRemote;
        if (m_newDocument)
            m_saveKind = ZV_SAVE_NONE;
        return false;
    }
    if (!m_remote)
        SetReadOnly(false, false);
    if (zvLangSyntax::IsValidLanguage(oldLanguage))
        SetLanguage(oldLanguage);
    else
        SetLanguage(zvLangSyntax::DetectLanguageForPath(chosen));
    if (zvView* first = GetFirstView())
        first->ApplyAllDisplaySettings();
    UpdateViewTitles();
    if (templ->FileMatchesTemplate(chosen) && GetDocumentManager())
        GetDocumentManager()->AddFileToHistory(chosen);
    zvMain* frame = GetMainFrame();
    if (frame)
        frame->FillTemplateTree(GetFirstView());
    if (ZvxApp* app = ZvxApp::Get())
        app->SetLastFilePath(chosen);
    if (frame && CGitWrapper::IsGitControlled(chosen))
        frame->UpdateGitStatus(chosen);
    return true;
}

bool zvDocument::SaveToFile(const wxString& target, zvFileDialogOptions* format)
{
    if (m_saveKind != ZV_SAVE_AUTO)
        m_saveKind = ZV_SAVE_ORDINARY;
    m_backupName.clear();
    m_backupCounterUsed = false;
    m_lastFileError.clear();

    if (!WritePendingPaneEdits(zvViewPane())) {
        m_lastFileError = _("The edits of a pane could not be written to the working file.");
        return false;
    }
    const std::vector<zvView*> views = GetViews();
    if (!views.empty() && zvConfig::Get()->m_TrimSpacesOnExit && m_saveKind != ZV_SAVE_AUTO)
        views.front()->TrimTrailingSpaces();

    // The conversion needs no view: it streams the working file.
    bool converted = false;
    if (format) {
        bool convert = format->encoding != m_encoding || format->lineTerminator != m_lineTerminator;
        if (!convert)
            convert = (m_bomSize == 0 && format->writeBOM) || (m_bomSize > 0 && !format->writeBOM);
        if (convert) {
            m_saveFormat = *format;
            converted = true;
        }
    }

    if (m_remote) {
        if (converted && !ConvertWorkingFile(m_saveFormat.encoding, m_saveFormat.writeBOM,
                                             m_saveFormat.lineTerminator))
            return false;
        if (m_remoteHub) {
            LockForSort();
            m_remoteHub->SaveRemoteFile(this, m_workingFileName.GetFullPath(), m_remotePath, m_remoteAccount);
        }
        return false;
    }

    // No backup stage yet: every local save writes now.
    bool result = false;
    if (m_saveKind == ZV_SAVE_ORDINARY || m_saveKind == ZV_SAVE_AUTO || m_saveAsPending) {
        result = WriteSavedFile(target, converted);
        m_saveKind = ZV_SAVE_NONE;
    }
    if (!views.empty()) {
        if (zvMain* frame = views.front()->GetMainFrame())
            frame->UpdateJsonView(this);
    }
    return result;
}

bool zvDocument::ConvertEncoding(int32_t encoding, bool writeBOM)
{
    return ConvertWorkingFile(encoding, writeBOM, -1);
}

bool zvDocument::ConvertWorkingFile(int32_t encoding, bool writeBOM, int32_t terminator)
{
    if (!m_file.IsOpened())
        return false;
    const wxString working = m_workingFileName.GetFullPath();
    std::string error;
    bool ok = false;
    if (m_tempWorkingCopy) {
        // Into a new private file beside the copy, which then takes its place.
        wxString fresh;
        int fd = -1;
        if (!zvdocfs::CreatePrivateFile(working + ".", &fresh, &fd, &error)) {
            m_lastFileError = wxString::FromUTF8(error);
            return false;
        }
        ok = ConvertStream(m_file.Handle().fd(), m_bomSize, m_encoding, encoding, writeBOM, terminator,
                           [&](const char* p, size_t n) {
                               while (n > 0) {
                                   ssize_t w = ::write(fd, p, n);
                                   if (w < 0 && errno == EINTR)
                                       continue;
                                   if (w <= 0) {
                                       error = std::string("Cannot write the working file: ") +
                                               std::strerror(w < 0 ? errno : ENOSPC);
                                       return false;
                                   }
                                   p += w;
                                   n -= size_t(w);
                               }
                               return true;
                           },
                           &error);
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = std::strerror(errno);
        }
        if (ok)
            ok = ::rename(zvdocfs::ToFs(fresh).c_str(), zvdocfs::ToFs(working).c_str()) == 0;
        if (!ok)
            ::unlink(zvdocfs::ToFs(fresh).c_str());
    } else {
        qrl_util::SafeFileWriter writer(zvdocfs::ToFs(working), 0666);
        ok = writer.Open() &&
             ConvertStream(m_file.Handle().fd(), m_bomSize, m_encoding, encoding, writeBOM, terminator,
                           [&](const char* p, size_t n) { return writer.Write(p, n); }, &error) &&
             writer.Commit();
        if (!ok && error.empty())
            error = writer.Error();
    }
    if (!ok) {
        m_lastFileError = wxString::FromUTF8(error);
        return false;
    }
    const int32_t oldEncoding = m_encoding;
    m_encoding = encoding;
    if (!ReopenWorkingFile(working)) {
        m_encoding = oldEncoding;
        m_lastFileError = _("The converted working file could not be opened again.");
        return false;
    }
    m_openRequest.encoding = encoding;
    if (terminator == ZV_EOL_CRLF || terminator == ZV_EOL_LF || terminator == ZV_EOL_CR)
        m_lineTerminator = terminator;
    std::vector<char> mark;
    if (writeBOM && encoding >= 4 && encoding <= 8)
        m_bomSize = (encoding == 4) ? 3 : (encoding <= 6 ? 2 : 4);
    else
        m_bomSize = 0;
    // The history's offsets belong to the old bytes.
    ResetUndo(true);
    return true;
}

bool zvDocument::WriteSavedFile(const wxString& target, bool converted)
{
    const wxString working = m_workingFileName.GetFullPath();
    const bool targetIsWorking = !m_tempWorkingCopy && SameFile(target, working);
    std::string error;
    auto failWith = [&](const wxString& message) {
        m_lastFileError = message;
        GetAsker().Message(message, _("File Error"), wxOK | wxICON_EXCLAMATION);
        return false;
    };

    if (!m_file.IsOpened() || !wxFileExists(working))
        return failWith(_("The working file is missing; nothing was saved."));

    if (targetIsWorking && !converted) {
        // Edits already live in the file itself: make them durable.
        if (::fsync(m_file.Handle().fd()) != 0)
            return failWith(wxString::Format(_("Could not save \"%s\": %s"), target,
                                             wxString::FromUTF8(std::strerror(errno))));
    } else {
        if (zvdocfs::IsSpecialFile(target))
            return failWith(wxString::Format(_("Cannot save to \"%s\": it is not a regular file."), target));

        const std::string real = RealTarget(zvdocfs::ToFs(target));
        struct stat st{};
        const bool exists = ::stat(real.c_str(), &st) == 0;
        const uid_t me = ::geteuid();
        const bool replaceInPlace =
            exists && (st.st_nlink > 1 || ::faccessat(AT_FDCWD, FolderOf(real).c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
                       (me != 0 && st.st_uid != me));
        const int workingFd = m_file.Handle().fd();
        auto produce = [&](const ByteSink& sink) -> bool {
            if (converted)
                return ConvertStream(workingFd, m_bomSize, m_encoding, m_saveFormat.encoding, m_saveFormat.writeBOM,
                                     m_saveFormat.lineTerminator, sink, &error);
            std::vector<char> buf(size_t(4) << 20);
            int64_t offset = 0;
            for (;;) {
                ssize_t got = ::pread(workingFd, buf.data(), buf.size(), offset);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    error = std::string("Cannot read the working file: ") + std::strerror(errno);
                    return false;
                }
                if (got == 0)
                    return true;
                offset += got;
                if (!sink(buf.data(), size_t(got)))
                    return false;
            }
        };

        bool ok = false;
        if (replaceInPlace) {
            // The target must keep its inode: rewrite it from a finished copy.
            if (converted) {
                wxString staged;
                int fd = -1;
                ok = zvdocfs::CreatePrivateFile(working + ".", &staged, &fd, &error);
                if (ok) {
                    ok = produce([&](const char* p, size_t n) {
                        while (n > 0) {
                            ssize_t w = ::write(fd, p, n);
                            if (w < 0 && errno == EINTR)
                                continue;
                            if (w <= 0) {
                                error = std::string("Cannot stage the converted text: ") +
                                        std::strerror(w < 0 ? errno : ENOSPC);
                                return false;
                            }
                            p += w;
                            n -= size_t(w);
                        }
                        return true;
                    });
                    if (::close(fd) != 0)
                        ok = false;
                    if (ok)
                        ok = qrl_util::CopyFileInPlace(zvdocfs::ToFs(staged), real, &error);
                    ::unlink(zvdocfs::ToFs(staged).c_str());
                }
            } else {
                ok = qrl_util::CopyFileInPlace(zvdocfs::ToFs(working), real, &error);
            }
        } else if (!exists && StartsWithGvfs(zvdocfs::MountTypeOf(real, zvdocfs::ToFs(s_mountTable)))) {
            // gvfs folders do not rename reliably: the new file is written directly.
            const int fd = ::open(real.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                error = std::string("Cannot create the file: ") + std::strerror(errno);
            } else {
                ok = produce([&](const char* p, size_t n) {
                    while (n > 0) {
                        ssize_t w = ::write(fd, p, n);
                        if (w < 0 && errno == EINTR)
                            continue;
                        if (w <= 0) {
                            error = std::string("Cannot write the file: ") + std::strerror(w < 0 ? errno : ENOSPC);
                            return false;
                        }
                        p += w;
                        n -= size_t(w);
                    }
                    return true;
                });
                if (ok && ::fsync(fd) != 0) {
                    ok = false;
                    error = std::string("Cannot write the file to disk: ") + std::strerror(errno);
                }
                if (::close(fd) != 0 && ok) {
                    ok = false;
                    error = std::strerror(errno);
                }
                if (!ok)
                    ::unlink(real.c_str());
            }
        } else {
            qrl_util::SafeFileWriter writer(zvdocfs::ToFs(target), 0666);
            ok = writer.Open() &&
                 (converted ? produce([&](const char* p, size_t n) { return writer.Write(p, n); })
                            : writer.WriteFromFile(workingFd, 0)) &&
                 writer.Commit();
            if (!ok && error.empty())
                error = writer.Error();
        }
        if (!ok)
            return failWith(wxString::Format(_("Could not save \"%s\": %s"), target, wxString::FromUTF8(error)));

        if (!m_tempWorkingCopy && !targetIsWorking && !converted)
            ReopenWorkingFile(target);
    }

    if (converted) {
        // The document re-opens the target in its new format; the old working
        // copy goes only once the new one is open.
        const wxString oldWorking = working;
        const bool oldWasCopy = m_tempWorkingCopy;
        const int32_t oldEncoding = m_encoding, oldTerminator = m_lineTerminator, oldBom = m_bomSize;
        const int32_t oldRequest = m_openRequest.encoding;
        m_openRequest.encoding = m_saveFormat.encoding;
        m_file.Close();
        if (!DoOpenDocument(target)) {
            m_openRequest.encoding = oldRequest;
            m_encoding = oldEncoding;
            m_lineTerminator = oldTerminator;
            m_bomSize = oldBom;
            m_tempWorkingCopy = oldWasCopy;
            ReopenWorkingFile(oldWorking);
            return failWith(wxString::Format(_("\"%s\" was saved but could not be opened again."), target));
        }
        if (oldWasCopy && !SameFile(oldWorking, m_workingFileName.GetFullPath()))
            ::unlink(zvdocfs::ToFs(oldWorking).c_str());
        // The history's offsets belong to the old bytes.
        ResetUndo(true);
        UpdateAllViews();
    }

    const wxFileName saved(target);
    const wxULongLong size = saved.GetSize();
    m_sizeAtLastCheck = size == wxInvalidSize ? -1 : int64_t(size.GetValue());
    m_timeAtLastCheck = saved.FileExists() ? saved.GetModificationTime() : wxDateTime();
    m_saveKind = ZV_SAVE_NONE;
    // Only a written file moves the history's save point.
    SetSavePoint();
    SaveFileState(GetFilename());

    if (ZvxApp* app = ZvxApp::Get()) {
        const wxString words = app->GetWordfilesDir();
        if (target.find(".zvw", 1) != wxString::npos && !words.empty() && target.StartsWith(words))
            zvLangSyntax::LoadWordfiles(words);
    }
    return true;
}

bool zvDocument::Revert()
{
    if (m_newDocument)
        return false;
    if (IsModified() && GetAsker().Message(_("Reload file and lose changes?"), _("File is modified!"),
                                           wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    if (!m_remote) {
        wxDocument::Modify(false);
        OnCloseDocument();
        m_reverting = true;
        DoOpenDocument(GetFilename());
        m_reverting = false;
        UpdateAllViews();
        StartContentParsing();
        // A file that could not be opened again is no successful revert.
        return m_file.IsOpened();
    }
    m_remoteDownloadPending = true;
    if (m_remoteHub)
        m_remoteHub->OpenRemoteFile(this, m_remotePath, m_workingFileName.GetFullPath(), m_remoteAccount);
    return false;
}

bool zvDocument::OnSaveModified()
{
    zvView* first = GetFirstView();
    if (first && IsModified() && first->GetFrame())
        first->GetFrame()->Raise();
    if (!m_tempWorkingCopy && zvConfig::Get()->m_TempFileForEdit != 2)
        return Save();
    if (!IsModified())
        return true;

    zvMain* frame = GetMainFrame();
    ZvxApp* app = ZvxApp::Get();
    if (frame && app && (!app->IsActive() || frame->IsIconized()))
        frame->RequestUserAttention(wxUSER_ATTENTION_INFO);

    zvDocAsker& asker = GetAsker();
    const int round = asker.RoundAnswer();
    if (round == ZV_ANSWER_YES_TO_ALL)
        return Save();
    if (round == ZV_ANSWER_NO_TO_ALL) {
        Modify(false);
        return true;
    }
    const int answer = asker.SaveChanges(GetUserReadableName(), true);
    if (answer == wxYES || answer == ZV_ANSWER_YES_TO_ALL)
        return Save();
    if (answer == wxNO || answer == ZV_ANSWER_NO_TO_ALL) {
        Modify(false);
        return true;
    }
    return false;
}

bool zvDocument::OnCloseDocument()
{
    if (!wxDocument::OnCloseDocument())
        return false;
    if (m_file.IsOpened()) {
        SaveFileState(GetFilename());
        m_file.Close();
        if (zvMain* frame = GetMainFrame()) {
            if (zvSpellChecker* spell = frame->GetSpellChecker())
                spell->DeleteIgnoreList(m_frameHandle);
        }
    }
    if (m_tempWorkingCopy && !m_remoteDownloadPending) {
        const wxString path = m_workingFileName.GetFullPath();
        if (!path.empty() && wxFileExists(path)) {
            if (!wxRemoveFile(path))
                return false;
            m_workingFileName.Clear();
        }
    }
    return true;
}

bool zvDocument::Close()
{
    if (GetViews().size() < 2)
        m_closing = true;
    return wxDocument::Close();
}

void zvDocument::Modify(bool modified)
{
    if (modified == IsModified())
        return;
    wxDocument::Modify(modified);
    UpdateViewTitles();
}

bool zvDocument::RemoveView(wxView* view)
{
    zvMain* frame = GetMainFrame();
    const bool removed = wxDocument::RemoveView(view);
    if (frame)
        frame->OnViewClosed(nullptr);
    return removed;
}

void zvDocument::ShowSortLock(zvSortProcess* sort)
{
    if (!sort)
        return;
    m_sortProcess = sort;
    const zvGNUSortData data = sort->GetSortData();
    if (data.allOpenFiles) {
        ShowNotification(_("All open files are locked for sorting."), _("Canceling will stop sorting for all files."),
                         10002, 8, 128);
    } else {
        ShowNotificationWithChoice(_("The file, ") + GetFilename() + _(", is locked for sorting."), wxString(),
                                   10002, 8, 0, wxString(), 0, 0);
    }
}
