#include "services/server/local_certificates.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {
namespace {

constexpr long kDaySeconds = 24 * 60 * 60;
constexpr long kCaDays = 3650;
// Clients refuse server certificates valid for longer than this.
constexpr long kServerDays = 825;

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

Cert ReadCert(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nullptr;
  Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return cert;
}

Key ReadKey(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nullptr;
  Key key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return key;
}

// Valid now and still a day from now.
bool ValidForADay(X509* cert) {
  time_t inADay = time(nullptr) + kDaySeconds;
  return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 &&
         X509_cmp_time(X509_get0_notAfter(cert), &inADay) > 0;
}

// The files there serve: the server certificate is signed by the authority, matches its key,
// and both certificates stay valid long enough.
bool Usable(const LocalCertificates& files) {
  Cert ca = ReadCert(files.caPem), server = ReadCert(files.serverPem);
  Key serverKey = ReadKey(files.serverKey);
  if (!ca || !server || !serverKey) return false;
  if (!ValidForADay(ca.get()) || !ValidForADay(server.get())) return false;
  EVP_PKEY* caKey = X509_get0_pubkey(ca.get());
  return caKey != nullptr && X509_verify(server.get(), caKey) == 1 &&
         X509_check_private_key(server.get(), serverKey.get()) == 1;
}

Key NewKey() { return Key(EVP_EC_gen("P-256")); }

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `key` named `commonName`, signed by issuerKey (the issuer's name from
// issuer, or its own name when issuer is null: self-signed).
Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long days) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  serial[0] &= 0x7f;  // a positive number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  const bool serialSet =
      bn != nullptr && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) != nullptr;
  BN_free(bn);
  if (!serialSet) return nullptr;
  X509_set_version(cert.get(), 2);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);  // a clock a little behind still accepts it
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kDaySeconds);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  X509_set_pubkey(cert.get(), key);
  X509* issuing = issuer ? issuer : cert.get();
  const bool ok =
      issuer == nullptr
          ? AddExtension(cert.get(), issuing, NID_basic_constraints, "critical,CA:TRUE") &&
                AddExtension(cert.get(), issuing, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                AddExtension(cert.get(), issuing, NID_subject_key_identifier, "hash")
          : AddExtension(cert.get(), issuing, NID_basic_constraints, "critical,CA:FALSE") &&
                AddExtension(cert.get(), issuing, NID_key_usage, "critical,digitalSignature") &&
                AddExtension(cert.get(), issuing, NID_ext_key_usage, "serverAuth") &&
                AddExtension(cert.get(), issuing, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                AddExtension(cert.get(), issuing, NID_authority_key_identifier, "keyid");
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) return nullptr;
  return cert;
}

// Written beside the file and renamed over it, so a reader never sees half a file.
bool WritePem(const std::string& path, mode_t mode, const std::function<int(FILE*)>& write) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ::fchmod(fd, mode);  // an old file of that name may have had other rights
  FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    ::close(fd);
    return false;
  }
  const bool written = write(f) == 1;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
  return WritePem(path, 0600, [key](FILE* f) {
    return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  });
}

bool WriteCert(const std::string& path, X509* cert) {
  return WritePem(path, 0644, [cert](FILE* f) { return PEM_write_X509(f, cert); });
}

// Holds an exclusive lock on dir/.lock for its lifetime.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir)
      : fd_(::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

LocalCertificates EnsureLocalCertificates(const std::string& dir) {
  LocalCertificates files;
  files.caPem = dir + "/ca.pem";
  files.serverPem = dir + "/server.pem";
  files.serverKey = dir + "/server.key";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    files.error = "cannot make the folder " + dir + ": " + ec.message();
    return files;
  }
  const FolderLock lock(dir);
  if (Usable(files)) return files;

  // The authority's key is kept beside its certificate, as a hand-made folder has it.
  Key caKey = NewKey(), serverKey = NewKey();
  if (!caKey || !serverKey) {
    files.error = "cannot make a key";
    return files;
  }
  Cert ca = NewCert(caKey.get(), "Cooravel local services CA", nullptr, caKey.get(), kCaDays);
  Cert server = ca ? NewCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), kServerDays) : nullptr;
  if (!ca || !server) {
    files.error = "cannot make the certificates";
    return files;
  }
  // The server's files first: until ca.pem changes, no client trusts a half-made pair.
  if (!WriteKey(dir + "/ca.key", caKey.get()) || !WriteKey(files.serverKey, serverKey.get()) ||
      !WriteCert(files.serverPem, server.get()) || !WriteCert(files.caPem, ca.get())) {
    files.error = "cannot write the certificates in " + dir;
    return files;
  }
  files.made = true;
  return files;
}

}  // namespace services
