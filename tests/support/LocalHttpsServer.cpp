/*
 * Makes a throwaway certificate authority with OpenSSL, signs a server certificate with it, and
 * runs an HTTPS server on the loopback address that records POST requests and sends back a preset
 * reply. The certificates come first: their PEM files are what the server loads when it is
 * constructed. The server then listens on a thread of its own, while the test sets replies and
 * reads the recorded requests from another. One mutex guards the reply and the records that both
 * sides touch.
 */
#include "tests/support/LocalHttpsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstdio>
#include <thread>

namespace testing_support {
namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

// Builds the extension from OpenSSL's text form, such as "CA:FALSE", and gives false when that
// text is not accepted. X509_add_ext stores a copy, so the extension made here is freed either
// way.
bool AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr) return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

// A certificate for `commonName` with `key`, signed by `issuerKey` (itself when `issuer` is null).
Cert MakeCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long serial,
              bool authority, const std::string& serverName) {
    Cert cert(X509_new());
    // The field counts from zero: 2 means X.509 version 3, the version that has extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // A self-signed certificate takes its issuer name from its own subject, so the subject must be
    // filled in before this point.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    bool ok = true;
    if (authority) {
        ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        const bool ip = !serverName.empty() && std::isdigit(static_cast<unsigned char>(serverName[0]));
        ok = ok && AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        ok = ok && AddExtension(cert.get(), signer, NID_subject_alt_name, (ip ? "IP:" : "DNS:") + serverName);
        ok = ok && AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers every field and extension set above.
    // X509_sign returns the signature's size, hence the test for more than 0.
    ok = ok && X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0;
    return ok ? std::move(cert) : Cert();
}

// Writes the certificate when there is one, and otherwise the key, unencrypted. The file is closed
// even after a failed write, and a failing close counts too, since buffered bytes may only reach
// the disk then.
bool WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                                    : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// The folder must already exist. On an early return the paths are filled in but `ok` is still
// false.
TestCertificates MakeTestCertificates(const std::filesystem::path& folder, const std::string& serverName) {
    TestCertificates made;
    made.caFile = folder / "ca.pem";
    made.certFile = folder / "server.pem";
    made.keyFile = folder / "server-key.pem";
    Key caKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) return made;
    // Each authority has a name of its own, so a client that trusts another one finds no issuer.
    Cert ca = MakeCert(caKey.get(), "Island Idle test authority " + folder.filename().string(), nullptr, caKey.get(), 1,
                       true, "");
    if (!ca) return made;
    Cert server = MakeCert(serverKey.get(), serverName, ca.get(), caKey.get(), 2, false, serverName);
    if (!server) return made;
    made.ok = WritePem(made.caFile, ca.get(), nullptr) && WritePem(made.certFile, server.get(), nullptr) &&
              WritePem(made.keyFile, nullptr, serverKey.get());
    return made;
}

struct LocalHttpsServer::Impl {
    explicit Impl(const TestCertificates& c) : server(c.certFile.c_str(), c.keyFile.c_str()) {}
    httplib::SSLServer server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<ReceivedRequest> requests;
    int status = 200;
    std::string text = "{}";
};

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates) : impl_(std::make_unique<Impl>(certificates)) {
    // Leaves the port at 0, so running() is false and no thread is started.
    if (!certificates.ok || !impl_->server.is_valid()) return;
    Impl* impl = impl_.get();
    impl->server.Post(".*", [impl](const httplib::Request& request, httplib::Response& response) {
        // Held until the handler returns, so a request is recorded and answered with one matching
        // pair of status and text.
        std::lock_guard<std::mutex> lock(impl->mutex);
        ReceivedRequest received{request.method, request.path, {}, request.body};
        for (const auto& [name, value] : request.headers) {
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            received.headers[lower] = value;
        }
        impl->requests.push_back(std::move(received));
        response.status = impl->status;
        response.set_content(impl->text, "application/json");
    });
    // Binding before the thread starts makes the port known to the constructor.
    port_ = impl->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() only stops a server that is already listening: wait for it (a few milliseconds).
    for (int i = 0; i < 2000 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listening call return, so the join can finish; only then is Impl, which the
// thread and the handler use by raw pointer, destroyed. The thread is not joinable when the
// constructor returned early.
LocalHttpsServer::~LocalHttpsServer() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LocalHttpsServer::address() const { return "https://127.0.0.1:" + std::to_string(port_); }

void LocalHttpsServer::Answer(int status, const std::string& text) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->status = status;
    impl_->text = text;
}

// Returns a copy made under the lock, so the caller can read it while more requests arrive.
std::vector<ReceivedRequest> LocalHttpsServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace testing_support
