// Signature checks with Crypto++, which the program links already.
#include "common/CaBundle.h"

#include "common/Log.h"
#include "common/SafeFile.h"

#include <cryptopp/base64.h>
#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace qrl_util {

namespace {

constexpr off_t kMaxBundleSize = 1048575;

std::mutex& SourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

CaBundleSource& Source()
{
    static CaBundleSource source;
    return source;
}

// The DER bytes of the first "PUBLIC KEY" block; empty when there is none.
std::string PemToDer(const std::string& pem)
{
    static const std::string begin = "-----BEGIN PUBLIC KEY-----";
    static const std::string end = "-----END PUBLIC KEY-----";
    const size_t b = pem.find(begin);
    if (b == std::string::npos)
        return std::string();
    const size_t bodyStart = b + begin.size();
    const size_t e = pem.find(end, bodyStart);
    if (e == std::string::npos)
        return std::string();
    std::string body;
    for (size_t i = bodyStart; i < e; ++i) {
        const char c = pem[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!base64)
            return std::string();
        body += c;
    }
    std::string der;
    CryptoPP::StringSource decode(body, true,
                                  new CryptoPP::Base64Decoder(new CryptoPP::StringSink(der)));
    return der;
}

// The file's bytes, or false when it cannot be read whole or is too long.
bool ReadSmallFile(const wxString& path, std::string& bytes)
{
    const int fd = ::open(path.utf8_string().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxBundleSize;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t r = ::read(fd, &bytes[got], bytes.size() - got);
            if (r <= 0)
                break;
            got += static_cast<size_t>(r);
        }
        ok = got == bytes.size();
    }
    ::close(fd);
    return ok;
}

bool VerifyWithSource(const std::string& bytes, const CaBundleSource& source)
{
    return VerifySignature(reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()),
                           reinterpret_cast<const unsigned char*>(source.signature.data()),
                           static_cast<std::uint32_t>(source.signature.size()),
                           source.publicKeyPem.data(), source.publicKeyPem.size());
}

void LogBundleMessage(const wxString& text)
{
    wxLogger(wxLOG_Message, "common", __LINE__, "ExtractAndVerifyCACert", wxLOG_COMPONENT)
        .Log("%s", text);
}

} // namespace

bool VerifySignature(const unsigned char* data, std::uint32_t dataLength,
                     const unsigned char* signature, std::uint32_t signatureLength,
                     const char* publicKeyPem, std::size_t publicKeyPemLength)
{
    if ((!data && dataLength) || !signature || !signatureLength || !publicKeyPem ||
        !publicKeyPemLength)
        return false;
    try {
        const std::string der = PemToDer(std::string(publicKeyPem, publicKeyPemLength));
        if (der.empty())
            return false;
        CryptoPP::ByteQueue queue;
        queue.Put(reinterpret_cast<const CryptoPP::byte*>(der.data()), der.size());
        queue.MessageEnd();
        CryptoPP::RSA::PublicKey key;
        key.Load(queue);
        CryptoPP::RSASS<CryptoPP::PKCS1v15, CryptoPP::SHA256>::Verifier verifier(key);
        if (signatureLength != verifier.SignatureLength())
            return false;
        return verifier.VerifyMessage(data, dataLength, signature, signatureLength);
    } catch (const std::exception&) {
        // A block that is no RSA public key, or a malformed one.
        return false;
    }
}

wxString GetCaBundlePath(bool mustExist)
{
    const wxString path = wxFileName::GetHomeDir() + "/.qrl/common/curl-ca-bundle.crt";
    if (mustExist && !wxFileName::FileExists(path))
        return wxString();
    return path;
}

void SetCaBundleSource(const CaBundleSource& source)
{
    std::lock_guard<std::mutex> lock(SourceMutex());
    Source() = source;
}

CaBundleSource GetCaBundleSource()
{
    std::lock_guard<std::mutex> lock(SourceMutex());
    return Source();
}

} // namespace qrl_util

bool VerifyFileSignature(const wxString& path)
{
    std::string bytes;
    if (!qrl_util::ReadSmallFile(path, bytes))
        return false;
    return qrl_util::VerifyWithSource(bytes, qrl_util::GetCaBundleSource());
}

bool ExtractAndVerifyCACert()
{
    using namespace qrl_util;
    const CaBundleSource source = GetCaBundleSource();
    if (source.bundle.empty() || !VerifyWithSource(source.bundle, source))
        return false;
    const wxString path = GetCaBundlePath(false);
    const wxString folder = wxFileName(path).GetPath();
    if (!MakeFolders(folder.utf8_string(), 0777)) {
        LogBundleMessage("Unable to create CA certificate bundle directory: " + folder);
        return false;
    }
    // The bundle reaches its place only after the written bytes passed the
    // check; a file that fails is discarded and the old one stays.
    SafeFileWriter writer(path.utf8_string(), 0666);
    if (!writer.Open() || !writer.Write(source.bundle)) {
        LogBundleMessage("Unable to write CA certificate bundle: " + path);
        return false;
    }
    if (!VerifyFileSignature(wxString::FromUTF8(writer.TempPath()))) {
        writer.Discard();
        return false;
    }
    if (!writer.Commit()) {
        LogBundleMessage("Unable to write CA certificate bundle: " + path);
        return false;
    }
    return VerifyFileSignature(path);
}
