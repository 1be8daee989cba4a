// Key-mapping files of the five schemes: names, loading (from the file or
// from the default shortcuts) and saving.
#include "commands/zvKeyMap.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "Generated/zvConfig.h"
#include "commands/zvCommandTable.h"
#include "commands/zvKeyStroke.h"
#include "common/Log.h"
#include "common/SafeFile.h"

namespace {

constexpr size_t kRecordSize = sizeof(_wxKeyCommand);
constexpr size_t kEndRecordSize = 8;
constexpr size_t kInitialBufferSize = 1024;

std::string ToNative(const wxString& path)
{
    const wxCharBuffer buf(path.fn_str());
    return buf.data() ? std::string(buf.data()) : std::string();
}

// Fills the table from the scheme's default shortcut texts; true when any
// binding was assigned. A later row with the same keys takes them over.
bool LoadDefaultShortcuts(KeyMapTable& table, int scheme)
{
    table.Clear();
    size_t assigned = 0;
    int32_t commandId = 0;
    const wchar_t* text = nullptr;
    for (int32_t row = 0; GetDefaultKeyBinding(row, commandId, text, scheme); ++row) {
        if (!text || !*text)
            continue;
        bool alt = false, ctrl = false, shift = false, meta = false;
        int32_t code = 0;
        if (!ParseKeyStroke(text, &alt, &ctrl, &shift, &meta, &code))
            continue;
        _wxKeyCommand b;
        b.first.alt = alt;
        b.first.ctrl = ctrl;
        b.first.shift = shift;
        b.first.meta = meta;
        b.first.keyCode = code;
        if (const wchar_t* comma = std::wcschr(text, L',')) {
            if (ParseKeyStroke(comma + 1, &alt, &ctrl, &shift, &meta, &code)) {
                b.second.alt = alt;
                b.second.ctrl = ctrl;
                b.second.shift = shift;
                b.second.meta = meta;
                b.second.keyCode = code;
            }
        }
        b.command = commandId;
        if (table.Assign(b, true))
            ++assigned;
    }
    return assigned > 0;
}

enum class ReadResult { Ok, CannotOpen, Damaged };

// Reads the whole key-mapping file into the buffer when its shape is that of
// a key map: 20n + 8 bytes ending in the end record, at most the size cap.
ReadResult ReadKeyMappingFile(const wxString& path, wxMemoryBuffer& buffer, std::string& why)
{
    const std::string native = ToNative(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return ReadResult::CannotOpen;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    const uint64_t size = uint64_t(st.st_size);
    if (size == 0 || size > kMaxKeyMappingFileSize || size % kRecordSize != kEndRecordSize) {
        why = size == 0 ? "empty file"
                        : (size > kMaxKeyMappingFileSize ? "file too large" : "truncated file");
        why += " (" + std::to_string(size) + " bytes)";
        ::close(fd);
        return ReadResult::Damaged;
    }
    size_t capacity = kInitialBufferSize;
    if (capacity <= size)  // room for the probe byte past the end, too
        capacity = size_t(size) + kInitialBufferSize;
    unsigned char* p = static_cast<unsigned char*>(buffer.GetWriteBuf(capacity));
    if (!p) {
        why = "no memory";
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    // One byte past the size shows a file that grew while it was read.
    size_t got = 0;
    const size_t want = size_t(size) + 1;
    while (got < want) {
        const ssize_t n = ::read(fd, p + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            buffer.UngetWriteBuf(0);
            return ReadResult::CannotOpen;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    buffer.UngetWriteBuf(got);
    if (got != size) {
        why = "file changed while it was read";
        return ReadResult::Damaged;
    }
    static const unsigned char kMarker[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (std::memcmp(p + got - kEndRecordSize, kMarker, sizeof(kMarker)) != 0) {
        why = "no end record";
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

} // namespace

wxString GetKeyMappingFileName(int scheme)
{
    static const wchar_t* const kSuffix[] = {L"", L"_KDE", L"_WIN", L"_EMACS", L"_OSX"};
    const wchar_t* suffix = (scheme >= 1 && scheme <= 4) ? kSuffix[scheme] : L"";
    return zvConfig::GetConfigDir(true) + wxS("Zavrine") + suffix + wxS(".zvk");
}

bool LoadKeyMapping(KeyMapTable& table, bool upgrade, bool useDefaults, int scheme)
{
    const wxString path = GetKeyMappingFileName(scheme);
    if (useDefaults || !wxFileExists(path))
        return LoadDefaultShortcuts(table, scheme);

    wxMemoryBuffer buffer(kInitialBufferSize);
    std::string why;
    switch (ReadKeyMappingFile(path, buffer, why)) {
    case ReadResult::CannotOpen:
        ZV_LOG_ALWAYS << "Cannot read key-mapping file " << path << ": " << why << std::endl;
        return false;
    case ReadResult::Damaged:
        // The file is left alone: the user may still want it.
        ZV_LOG_ALWAYS << "Key-mapping file " << path << " is damaged (" << why
                      << "); using the default keys." << std::endl;
        return LoadDefaultShortcuts(table, scheme);
    case ReadResult::Ok:
        break;
    }
    table.ReadFromBuffer(buffer, upgrade);
    return true;
}

bool SaveKeyMapping(const KeyMapTable& table, int scheme)
{
    const wxString path = GetKeyMappingFileName(scheme);
    wxMemoryBuffer buffer(kInitialBufferSize);
    const size_t length = table.WriteToBuffer(buffer);
    if (length == 0) {
        ZV_LOG_ALWAYS << "Cannot save key-mapping file " << path << ": no memory." << std::endl;
        return false;
    }
    buffer.SetDataLen(length);
    const std::string bytes(static_cast<const char*>(buffer.GetData()), length);
    std::string error;
    // Key bindings are not secret: the mode of a new file is 0666 before the umask.
    if (!qrl_util::ReplaceFileContents(ToNative(path), bytes, 0666, &error)) {
        ZV_LOG_ALWAYS << "Cannot save key-mapping file " << path << ": " << error << std::endl;
        return false;
    }
    return true;
}

bool InitKeyMapping(KeyMapTable& table)
{
    ZV_LOG << "Loading keymapping table." << std::endl;
    const int scheme = zvConfig::Get()->m_KeyMapMode;
    if (LoadKeyMapping(table, true, false, scheme))
        return true;
    return LoadKeyMapping(table, false, true, scheme);
}
