// The bundle's signature check with keys and signatures made by the real
// openssl program, and the bundle's installation under a per-test HOME.
#include "common/CaBundle.h"
#include "common/Process.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

using namespace qrl_util;

namespace {

class CaBundle : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new zvtest::TempDir;
        // Several hundred kilobytes of certificate-like text.
        std::string bundle;
        for (int i = 0; bundle.size() < 220000; ++i)
            bundle += "-----BEGIN CERTIFICATE-----\nMIIB" + std::to_string(i) +
                      "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo=\n-----END CERTIFICATE-----\n";
        zvtest::WriteFile(dir_->file("bundle.crt"), bundle);
        Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out",
                 dir_->file("key.pem")});
        Openssl({"pkey", "-in", dir_->file("key.pem"), "-pubout", "-out", dir_->file("pub.pem")});
        Openssl({"dgst", "-sha256", "-sign", dir_->file("key.pem"), "-out", dir_->file("sig.bin"),
                 dir_->file("bundle.crt")});
        Openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out",
                 dir_->file("ec.pem")});
        Openssl({"pkey", "-in", dir_->file("ec.pem"), "-pubout", "-out", dir_->file("ecpub.pem")});
        source_.bundle = bundle;
        source_.signature = zvtest::ReadFile(dir_->file("sig.bin"));
        source_.publicKeyPem = zvtest::ReadFile(dir_->file("pub.pem"));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static void Openssl(std::vector<std::string> args)
    {
        args.insert(args.begin(), "openssl");
        const ProcessResult r = RunProcess(args);
        ASSERT_EQ(r.exitCode, 0) << r.error << r.err;
    }
    void TearDown() override { SetCaBundleSource({}); }

    static bool Verify(const std::string& data, const std::string& sig, const std::string& pem)
    {
        return VerifySignature(reinterpret_cast<const unsigned char*>(data.data()),
                               static_cast<std::uint32_t>(data.size()),
                               reinterpret_cast<const unsigned char*>(sig.data()),
                               static_cast<std::uint32_t>(sig.size()), pem.data(), pem.size());
    }
    static std::vector<std::string> Entries(const std::string& folder)
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    static zvtest::TempDir* dir_;
    static CaBundleSource source_;
};

zvtest::TempDir* CaBundle::dir_ = nullptr;
CaBundleSource CaBundle::source_;

TEST_F(CaBundle, SignatureCheckCatchesEveryChange)
{
    const std::string& data = source_.bundle;
    const std::string& sig = source_.signature;
    const std::string& pem = source_.publicKeyPem;
    ASSERT_EQ(sig.size(), 256u);
    EXPECT_TRUE(Verify(data, sig, pem));

    std::string badSig = sig;
    badSig[100] ^= 0x01;
    std::string badData = data;
    badData[data.size() / 2] ^= 0x20;
    const std::string privatePem = zvtest::ReadFile(dir_->file("key.pem"));
    const std::string ecPem = zvtest::ReadFile(dir_->file("ecpub.pem"));
    std::string brokenPem = pem;
    brokenPem[40] = '!';
    struct Case {
        const char* what;
        std::string data, sig, pem;
    } cases[] = {
        {"signature byte", data, badSig, pem},
        {"data byte", badData, sig, pem},
        {"short signature", data, sig.substr(0, 255), pem},
        {"long signature", data, sig + "x", pem},
        {"private key text", data, sig, privatePem},
        {"other kind of key", data, sig, ecPem},
        {"broken key text", data, sig, brokenPem},
        {"no key text", data, sig, "not a key"},
        {"truncated key", data, sig, pem.substr(0, pem.size() / 2)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Verify(c.data, c.sig, c.pem)) << c.what;

    EXPECT_FALSE(VerifySignature(nullptr, 5, reinterpret_cast<const unsigned char*>(sig.data()),
                                 256, pem.data(), pem.size()));
    EXPECT_FALSE(VerifySignature(reinterpret_cast<const unsigned char*>(data.data()), 4, nullptr,
                                 256, pem.data(), pem.size()));
    EXPECT_FALSE(VerifySignature(reinterpret_cast<const unsigned char*>(data.data()), 4,
                                 reinterpret_cast<const unsigned char*>(sig.data()), 256,
                                 nullptr, 0));
}

TEST_F(CaBundle, FileCheck)
{
    SetCaBundleSource(source_);
    EXPECT_TRUE(VerifyFileSignature(wxString::FromUTF8(dir_->file("bundle.crt"))));
    EXPECT_FALSE(VerifyFileSignature(wxString::FromUTF8(dir_->file("missing.crt"))));
    EXPECT_FALSE(VerifyFileSignature(wxString::FromUTF8(dir_->path())));

    // Longer than the limit: refused before anything is checked.
    zvtest::WriteFile(dir_->file("big.crt"), std::string(1048576, 'x'));
    EXPECT_FALSE(VerifyFileSignature(wxString::FromUTF8(dir_->file("big.crt"))));

    zvtest::WriteFile(dir_->file("tampered.crt"), source_.bundle + "\n");
    EXPECT_FALSE(VerifyFileSignature(wxString::FromUTF8(dir_->file("tampered.crt"))));
}

TEST_F(CaBundle, InstallsASignedBundle)
{
    zvtest::ScopedHome home;
    SetCaBundleSource(source_);
    EXPECT_EQ(GetCaBundlePath(true), "");
    const wxString expected = wxString::FromUTF8(home.path()) + "/.qrl/common/curl-ca-bundle.crt";
    EXPECT_EQ(GetCaBundlePath(false), expected);

    ASSERT_TRUE(ExtractAndVerifyCACert());
    EXPECT_EQ(GetCaBundlePath(true), expected);
    EXPECT_TRUE(zvtest::ReadFile(expected.utf8_string()) == source_.bundle);
    // Run again: overwritten, and nothing else is left in the folder.
    ASSERT_TRUE(ExtractAndVerifyCACert());
    EXPECT_EQ(Entries(home.path() + "/.qrl/common"),
              std::vector<std::string>{"curl-ca-bundle.crt"});
}

TEST_F(CaBundle, TamperedBundleNeverReachesItsPlace)
{
    zvtest::ScopedHome home;
    SetCaBundleSource(source_);
    ASSERT_TRUE(ExtractAndVerifyCACert());
    const std::string path = GetCaBundlePath(true).utf8_string();

    CaBundleSource tampered = source_;
    tampered.bundle[1000] ^= 0x01;
    SetCaBundleSource(tampered);
    EXPECT_FALSE(ExtractAndVerifyCACert());
    // The good bundle stays, and no temporary file is left behind.
    EXPECT_TRUE(zvtest::ReadFile(path) == source_.bundle);
    EXPECT_EQ(Entries(home.path() + "/.qrl/common"),
              std::vector<std::string>{"curl-ca-bundle.crt"});
    EXPECT_TRUE(VerifyFileSignature(wxString::FromUTF8(path)));
}

TEST_F(CaBundle, NothingWrittenWithoutABundleOrAFolder)
{
    zvtest::ScopedHome home;
    // This build carries none.
    EXPECT_FALSE(ExtractAndVerifyCACert());
    EXPECT_EQ(GetCaBundlePath(true), "");
    EXPECT_FALSE(zvtest::Exists(home.path() + "/.qrl"));

    // A file where the folder should be.
    SetCaBundleSource(source_);
    zvtest::WriteFile(home.path() + "/.qrl", "x");
    EXPECT_FALSE(ExtractAndVerifyCACert());
    EXPECT_EQ(GetCaBundlePath(true), "");
}

} // namespace
