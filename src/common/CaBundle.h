// The certificate-authority bundle of secure transfers and the RSA signature
// (SHA-256, PKCS #1 v1.5) that proves a bundle is the one its maker signed.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrl_util {

// True when signature is a valid signature of data under the RSA public key
// given as a PEM "PUBLIC KEY" block. Null or malformed input gives false.
bool VerifySignature(const unsigned char* data, std::uint32_t dataLength,
                     const unsigned char* signature, std::uint32_t signatureLength,
                     const char* publicKeyPem, std::size_t publicKeyPemLength);

// ~/.qrl/common/curl-ca-bundle.crt; with mustExist, empty while no file is
// there.
wxString GetCaBundlePath(bool mustExist);

// The bundle the program carries, its signature and the key that checks it.
struct CaBundleSource {
    std::string bundle;
    std::string signature;
    std::string publicKeyPem;
};
// This build carries no bundle: until one is installed here, nothing passes
// and nothing is written.
void SetCaBundleSource(const CaBundleSource& source);
CaBundleSource GetCaBundleSource();

} // namespace qrl_util

// True when the file (at most 1048575 bytes) carries the bundle's signature.
bool VerifyFileSignature(const wxString& path);
// Checks the carried bundle, writes it to a temporary file beside
// GetCaBundlePath(false), checks the written file and only then puts it in
// place. A file that fails is removed; the one in place stays untouched.
bool ExtractAndVerifyCACert();
