// Working file access. (Placeholder bodies until the working file is written.)
#include "zvFile.h"

zvFile::zvFile() = default;
zvFile::~zvFile() = default;
bool zvFile::Create(const wchar_t* path, bool overwrite, int access)
{
    DropLengthCache();
    m_path = path ? path : L"";
    return m_file.Create(m_path, overwrite, access);
}
bool zvFile::Open(const wchar_t* path, wxFile::OpenMode mode, int access)
{
    DropLengthCache();
    m_path = path ? path : L"";
    return m_file.Open(m_path, mode, access);
}
bool zvFile::Close() { DropLengthCache(); return m_file.Close(); }
ssize_t zvFile::Read(void* buffer, size_t count) { return m_file.Read(buffer, count); }
size_t zvFile::Write(const void* buffer, size_t count) { DropLengthCache(); return m_file.Write(buffer, count); }
bool zvFile::MoveTail(int64_t, int64_t, int64_t, bool, bool*) { return false; }
bool zvFile::ReplaceBytes(const std::vector<char>*, int64_t, int64_t, int64_t, bool*) { return false; }
bool zvFile::ReadSegment(std::vector<wchar_t>&, int64_t, int64_t*, int64_t*, std::vector<int32_t>*) { return false; }
bool zvFile::ReadByteSegment(std::vector<char>&, int64_t, int64_t*, int64_t*, std::vector<int32_t>*) { return false; }
bool zvFile::WriteWholeText(const std::vector<wchar_t>&, int64_t, int64_t*, bool*) { return false; }
bool zvFile::WriteText(const std::vector<wchar_t>&, int64_t, int64_t, int64_t*, bool*) { return false; }
int64_t zvFile::AlignToCharBoundary(int64_t* position, bool) { return *position; }
int64_t zvFile::GetLength() { return m_file.Length(); }
int64_t zvFile::Length() { return m_file.Length(); }
bool zvFile::Truncate(int64_t) { return false; }
int32_t zvFile::DetectBOM() { return 0; }
int64_t zvFile::CharIndexToByteOffset(int64_t, int64_t, const std::vector<wchar_t>&, int64_t) { return -1; }
