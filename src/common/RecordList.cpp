#include "common/RecordList.h"

#include "common/FileSystem.h"
#include "common/SafeFile.h"

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

// A login list is a handful of records; a larger file is not one.
constexpr off_t kMaxRecordFile = 16 * 1024 * 1024;

void PutUnit(std::string& out, uint32_t unit)
{
    out.push_back(char(unit & 0xFF));
    out.push_back(char((unit >> 8) & 0xFF));
    out.push_back(char((unit >> 16) & 0xFF));
    out.push_back(char((unit >> 24) & 0xFF));
}

uint32_t GetUnit(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool WriteRecordList(const wchar_t* path, const std::vector<RecordListEntry>& records)
{
    if (!path || !*path)
        return false;
    const std::string file = ToFileSystemPath(path);
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(file.substr(0, slash), 0700))
        return false;
    std::string bytes;
    for (const RecordListEntry& record : records) {
        bytes.append(reinterpret_cast<const char*>(record.block), RecordListEntry::kBlockSize);
        for (wxString::const_iterator it = record.text.begin(); it != record.text.end(); ++it)
            PutUnit(bytes, uint32_t(wxUniChar(*it).GetValue()));
        PutUnit(bytes, 0x08);
        PutUnit(bytes, record.flag ? '1' : '0');
        PutUnit(bytes, '\n');
    }
    // Remembered logins: readable by their owner only.
    return ReplaceFileContents(file, bytes, 0600);
}

void ReadRecordList(const wchar_t* path, std::vector<RecordListEntry>& records)
{
    if (!path || !*path)
        return;
    const int fd = ::open(ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > kMaxRecordFile) {
        ::close(fd);
        return;
    }
    std::string data(size_t(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, &data[got], data.size() - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    if (got != data.size())
        return;

    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < RecordListEntry::kBlockSize)
            break;
        RecordListEntry record;
        std::copy(p + pos, p + pos + RecordListEntry::kBlockSize, record.block);
        pos += RecordListEntry::kBlockSize;
        if (pos >= size)
            break;
        std::wstring text;
        bool valid = true;
        while (pos + 4 <= size) {
            const uint32_t unit = GetUnit(p + pos);
            pos += 4;
            if (unit == '\n')
                break;
            // Beyond Unicode or a surrogate: not text this writer produces.
            if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
                valid = false;
            text.push_back(wchar_t(unit));
        }
        if (pos + 4 > size)
            pos = size;  // an incomplete unit at the end is dropped
        if (text.empty() || !valid)
            continue;
        const size_t first = text.find(L'\x08');
        const size_t last = text.rfind(L'\x08');
        record.text = wxString(first == std::wstring::npos ? text : text.substr(0, first));
        const std::wstring tail = last == std::wstring::npos ? text : text.substr(last + 1);
        record.flag = tail == L"1";
        records.push_back(record);
    }
}

}  // namespace qrl_util
