// TLS for secure sockets over the SSL library bound at run time: the client handshake stepped
// by each read or write readiness, reads and writes the library may hold back, the peer-name
// check and the texts of failed verifications. Trusted certificates are the system's own, or
// the files and folders the "sslcertificates" property lists, loaded once into a client context
// the sockets share until the list changes. Peers are verified unless the script asks otherwise.
#include <cstdio>
#include <string>

#include "exec/network/names.h"
#include "exec/network/sockets.h"
#include "exec/network/tls_names.h"
#include "exec/security/ssl_library.h"
#include "foundation/strings/strings.h"
#include "objects/network/network_settings.h"
#include "platform/host/host_files.h"
#include "platform/host/host_sockets.h"

struct RySocketTls
{
    SSL *connection = nullptr;
    // How a read that had already taken records ended, given to the next read: the library's
    // error (0 for none) and the text it left.
    int held_error = 0;
    std::string held_text;
};

namespace
{

enum : uint16_t
{
    kTlsFinished = 2,
    kTlsClientPending = 4,
    kTlsReadWaiting = 8,
    kTlsWriteWaiting = 16,
    // The last handshake step or write waits for the peer's bytes: until a read has run, the
    // socket's write readiness would only repeat it.
    kTlsWantsRead = 32,
};

constexpr long kApplicationVerification = X509_V_ERR_APPLICATION_VERIFICATION;

// The most plain bytes a TLS record carries.
constexpr uint64_t kTlsRecordMost = 16384;

// The last verification or certificate-loading text, taken by the next error report.
std::string s_last_error;

int VerifyCallback(int passed, X509_STORE_CTX *store)
{
    if (passed != 0) return passed;
    const RySslLibrary &ssl = RySsl();
    X509 *certificate = ssl.X509_STORE_CTX_get_current_cert(store);
    char issuer[256] = "", subject[256] = "";
    if (certificate != nullptr)
    {
        ssl.X509_NAME_oneline(ssl.X509_get_issuer_name(certificate), issuer, sizeof issuer);
        ssl.X509_NAME_oneline(ssl.X509_get_subject_name(certificate), subject, sizeof subject);
    }
    int code = ssl.X509_STORE_CTX_get_error(store);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "-Error with certificate at depth: %i\n  issuer   = %s\n  subject  = %s\n"
                  "  err %i:%s\n",
                  ssl.X509_STORE_CTX_get_error_depth(store), issuer, subject, code,
                  ssl.X509_verify_cert_error_string(code));
    s_last_error = text;
    return 0;
}

bool IsFolder(const std::string &path)
{
    HostFileKind kind;
    return HostFileGetKind(path.c_str(), true, kind) && kind == kHostFileKindDirectory;
}

struct FolderLoad
{
    SSL_CTX *context;
    std::string folder;
};

bool LoadFolderEntry(void *context, const char *name)
{
    auto *load = static_cast<FolderLoad *>(context);
    std::string entry = name;
    if (entry.size() < 4) return true;
    std::string suffix = entry.substr(entry.size() - 4);
    for (char &c : suffix)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    std::string path = load->folder + "/" + entry;
    if (suffix != ".pem" || IsFolder(path)) return true;
    (void)RySsl().SSL_CTX_load_verify_locations(load->context, path.c_str(), nullptr);
    return true;
}

// A folder counts as loaded when it could be listed; each ".pem" file in it is added.
bool LoadFolder(SSL_CTX *context, const std::string &folder)
{
    FolderLoad load{context, folder};
    return HostDirectoryList(folder.c_str(), LoadFolderEntry, &load);
}

bool LoadCertificates(SSL_CTX *context)
{
    const RySslLibrary &ssl = RySsl();
    if (RySslCertificates.empty())
    {
        if (ssl.SSL_CTX_set_default_verify_paths(context) == 1) return true;
        s_last_error = "Error loading default CAs";
        return false;
    }
    size_t start = 0;
    while (start <= RySslCertificates.size())
    {
        size_t end = RySslCertificates.find_first_of("\r\n", start);
        if (end == std::string::npos) end = RySslCertificates.size();
        std::string path = RySslCertificates.substr(start, end - start);
        start = end + 1;
        if (path.empty()) continue;
        bool loaded = IsFolder(path)
                          ? LoadFolder(context, path)
                          : ssl.SSL_CTX_load_verify_locations(context, path.c_str(), nullptr) == 1;
        if (!loaded)
        {
            s_last_error = "Error loading CA file and/or directory " + path;
            return false;
        }
    }
    return true;
}

// The client context every secure socket shares while the certificate list it was made under
// holds: making one (the library reads its configuration, fetches its algorithms and parses the
// CA files) costs more than the rest of this side's handshake. Each connection holds its own
// reference, so one opened under an older list goes on with it; verification is chosen per
// connection. A list that fails to load is not kept, so each socket meets its failure.
struct ClientContext
{
    SSL_CTX *context = nullptr;
    std::string certificates;
};

ClientContext s_client;

void ForgetClientContext()
{
    if (s_client.context != nullptr) RySsl().SSL_CTX_free(s_client.context);
    s_client.context = nullptr;
    s_client.certificates.clear();
}

SSL_CTX *SharedClientContext()
{
    if (!RySslInitialize()) return nullptr;
    if (s_client.context != nullptr && s_client.certificates == RySslCertificates)
        return s_client.context;
    ForgetClientContext();
    const RySslLibrary &ssl = RySsl();
    SSL_CTX *context = ssl.SSL_CTX_new(ssl.TLS_method());
    if (context == nullptr) return nullptr;
    if (!LoadCertificates(context))
    {
        ssl.SSL_CTX_free(context);
        return nullptr;
    }
    ssl.SSL_CTX_set_verify_depth(context, 9);
    s_client.context = context;
    s_client.certificates = RySslCertificates;
    RySslSetReleaseHook(ForgetClientContext);
    return context;
}

// The names the peer's certificate is issued for: an IP literal against its address entries
// only; a host name against its DNS entries, and against its common name only when it has none.
long CheckPeerHost(SSL *connection, const std::string &host)
{
    const RySslLibrary &ssl = RySsl();
    X509 *certificate = ssl.SSL_get1_peer_certificate(connection);
    if (certificate == nullptr || host.empty())
    {
        if (certificate != nullptr) ssl.X509_free(certificate);
        return kApplicationVerification;
    }
    bool literal = RyTlsHostIsIpLiteral(host);
    bool matched = false, has_dns = false;
    auto *names = static_cast<GENERAL_NAMES *>(
        ssl.X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    if (names != nullptr)
    {
        int count = ssl.OPENSSL_sk_num(reinterpret_cast<const OPENSSL_STACK *>(names));
        for (int i = 0; i < count && !matched; i++)
        {
            auto *name = static_cast<const GENERAL_NAME *>(
                ssl.OPENSSL_sk_value(reinterpret_cast<const OPENSSL_STACK *>(names), i));
            if (name == nullptr || (name->type != GEN_DNS && name->type != GEN_IPADD)) continue;
            const ASN1_STRING *value = name->type == GEN_DNS ? name->d.dNSName : name->d.iPAddress;
            const unsigned char *bytes = ssl.ASN1_STRING_get0_data(value);
            int length = ssl.ASN1_STRING_length(value);
            if (bytes == nullptr || length < 0) continue;
            std::string entry(reinterpret_cast<const char *>(bytes), size_t(length));
            if (name->type == GEN_DNS)
            {
                has_dns = true;
                matched = !literal && RyTlsMatchHostName(entry, host);
            }
            else
                matched = literal && RyTlsMatchIpAddress(entry, host);
        }
        ssl.GENERAL_NAMES_free(names);
    }
    if (!matched && !literal && !has_dns)
    {
        // The length, not the first zero byte, ends the name, so a name holding one is seen.
        // The library cuts a name to the buffer without saying so, so the whole name's length
        // is asked first and a name too long for the buffer covers nothing.
        X509_NAME *subject = ssl.X509_get_subject_name(certificate);
        char common[256] = "";
        int whole = ssl.X509_NAME_get_text_by_NID(subject, NID_commonName, nullptr, 0);
        int length =
            whole > 0 && size_t(whole) < sizeof common
                ? ssl.X509_NAME_get_text_by_NID(subject, NID_commonName, common, sizeof common)
                : -1;
        matched = length > 0 && length == whole &&
                  RyTlsMatchHostName(std::string(common, size_t(length)), host);
    }
    long answer = matched ? ssl.SSL_get_verify_result(connection) : kApplicationVerification;
    ssl.X509_free(certificate);
    return answer;
}

// The host a secure socket checks the peer against: the name given for it, else the host part
// of the socket's name, without brackets or port.
std::string PeerHost(const RySocket &socket)
{
    return RyNetworkGetSocketHost(socket.tls_host_name != nullptr
                                      ? RySocketNameText(socket.tls_host_name)
                                      : RySocketNameText(socket.name));
}

// The library's calls that may write to the peer, which may have gone.
struct Transfer
{
    int (*call)(SSL *, void *, int);
    SSL *connection;
    void *bytes;
    int length;
};

int RunTransfer(void *context)
{
    auto *transfer = static_cast<Transfer *>(context);
    return transfer->call(transfer->connection, transfer->bytes, transfer->length);
}

int Guarded(int (*call)(SSL *, void *, int), SSL *connection, void *bytes, int length)
{
    Transfer transfer{call, connection, bytes, length};
    return HostCallWithoutPipeSignal(RunTransfer, &transfer);
}

int Connect(SSL *connection, void *, int)
{
    return RySsl().SSL_connect(connection);
}

int Shutdown(SSL *connection, void *, int)
{
    return RySsl().SSL_shutdown(connection);
}

int Write(SSL *connection, void *bytes, int length)
{
    return RySsl().SSL_write(connection, bytes, length);
}

// A read of records into the bytes, run with the pipe signal held back once for all of them.
struct RecordsRead
{
    RySocketTls *tls;
    char *bytes;
    uint32_t capacity;
    int64_t total;
};

// The first record's answer; after it, what the library already holds decrypted, which no
// readiness would announce, and further whole records while they fit: a record a read cut would
// leave its rest with the library, unannounced. An end or a failure met after records is held
// for the next read.
int ReadRecords(void *context)
{
    auto &read = *static_cast<RecordsRead *>(context);
    const RySslLibrary &ssl = RySsl();
    SSL *connection = read.tls->connection;
    int result = ssl.SSL_read(connection, read.bytes, int(read.capacity));
    if (result <= 0) return result;
    read.total = result;
    while (uint64_t(read.total) < read.capacity)
    {
        uint64_t room = read.capacity - uint64_t(read.total);
        if (ssl.SSL_pending(connection) <= 0 && room < kTlsRecordMost) break;
        int more = ssl.SSL_read(connection, read.bytes + read.total, int(room));
        if (more > 0)
        {
            read.total += more;
            continue;
        }
        int error = ssl.SSL_get_error(connection, more);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
        {
            read.tls->held_error = error;
            if (error != SSL_ERROR_ZERO_RETURN) read.tls->held_text = RySocketTlsErrorText();
        }
        break;
    }
    return 1;
}

// One step of the client handshake; false when it failed (the reason is set).
bool StepClientHandshake(RySocket &socket, int &r_reason)
{
    socket.tls_flags &= uint16_t(~(kTlsClientPending | kTlsWantsRead));
    if (socket.tls == nullptr)
    {
        socket.tls = new RySocketTls;
        socket.end_tls = RySocketShutdownTls;
    }
    const RySslLibrary &ssl = RySsl();
    if (socket.tls->connection == nullptr)
    {
        SSL_CTX *context = SharedClientContext();
        SSL *connection = context != nullptr ? ssl.SSL_new(context) : nullptr;
        if (connection == nullptr)
        {
            r_reason = kRySocketBroken;
            return false;
        }
        socket.tls->connection = connection;
        ssl.SSL_set_verify(connection, socket.verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE,
                           VerifyCallback);
        ssl.SSL_set_connect_state(socket.tls->connection);
        ssl.SSL_set_fd(socket.tls->connection, socket.descriptor);
        // A server name is a DNS name: an address literal is sent as none.
        std::string peer = PeerHost(socket);
        if (!RyTlsHostIsIpLiteral(peer))
            ssl.SSL_ctrl(socket.tls->connection, SSL_CTRL_SET_TLSEXT_HOSTNAME,
                         TLSEXT_NAMETYPE_host_name, peer.data());
    }
    int result = Guarded(Connect, socket.tls->connection, nullptr, 0);
    if (result == 1)
    {
        if (socket.verify)
        {
            long code = CheckPeerHost(socket.tls->connection, PeerHost(socket));
            if (code != X509_V_OK)
            {
                s_last_error = ssl.X509_verify_cert_error_string(code);
                r_reason = kRySocketBroken;
                return false;
            }
        }
        // A certificate the check let pass without verification leaves no text for a later
        // failure.
        s_last_error.clear();
        socket.tls_flags |= kTlsFinished;
        return true;
    }
    int error = ssl.SSL_get_error(socket.tls->connection, result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
    {
        r_reason = error;
        return false;
    }
    socket.tls_flags |= kTlsClientPending;
    if (error == SSL_ERROR_WANT_READ) socket.tls_flags |= kTlsWantsRead;
    return true;
}

} // namespace

void RySocketTlsForgetContext()
{
    if (RySslIsLoaded()) ForgetClientContext();
}

void RySocketShutdownTls(RySocket &socket)
{
    if (socket.tls == nullptr) return;
    const RySslLibrary &ssl = RySsl();
    if (socket.tls->connection != nullptr)
    {
        if ((socket.tls_flags & kTlsFinished) != 0)
            (void)Guarded(Shutdown, socket.tls->connection, nullptr, 0);
        else
            (void)ssl.SSL_clear(socket.tls->connection);
        ssl.SSL_free(socket.tls->connection);
    }
    delete socket.tls;
    socket.tls = nullptr;
    socket.tls_flags = 0;
    socket.end_tls = nullptr;
}

bool RySocketTlsWaitsToRead(const RySocket &socket)
{
    return (socket.tls_flags & kTlsWantsRead) != 0;
}

bool RySocketTlsHoldsReadEnd(const RySocket &socket)
{
    return socket.tls != nullptr && socket.tls->held_error != 0;
}

std::string RySocketTlsErrorText()
{
    if (!RySslInitialize()) return "cannot load SSL library";
    if (!s_last_error.empty())
    {
        std::string text;
        text.swap(s_last_error);
        return text;
    }
    unsigned long code = RySsl().ERR_get_error();
    if (code == 0) return std::string();
    char text[256];
    RySsl().ERR_error_string_n(code, text, sizeof text);
    return text;
}

int64_t RySocketTlsRead(RySocket &socket, char *r_bytes, uint32_t capacity, int &r_reason)
{
    // A read and a write that the library holds back do not hold each other back: under a
    // poll that reports readiness for as long as it lasts, either could wait for ever for the
    // other's next attempt.
    socket.tls_flags &= uint16_t(~(kTlsReadWaiting | kTlsWantsRead));
    if ((socket.tls_flags & kTlsClientPending) != 0)
    {
        if (!StepClientHandshake(socket, r_reason)) return -1;
        // Data that came with the end of the handshake is read at once: no readiness may
        // follow for what the library already holds.
        if ((socket.tls_flags & kTlsClientPending) != 0)
        {
            r_reason = kRySocketRetry;
            return -1;
        }
    }
    if (socket.tls == nullptr || socket.tls->connection == nullptr) return 0;
    RySocketTls &tls = *socket.tls;
    if (tls.held_error != 0)
    {
        int held = tls.held_error;
        tls.held_error = 0;
        if (held == SSL_ERROR_ZERO_RETURN) return 0;
        s_last_error.swap(tls.held_text);
        tls.held_text.clear();
        r_reason = held;
        return -1;
    }
    RecordsRead read{&tls, r_bytes, capacity, 0};
    int result = HostCallWithoutPipeSignal(ReadRecords, &read);
    if (result > 0) return read.total;
    const RySslLibrary &ssl = RySsl();
    int error = ssl.SSL_get_error(tls.connection, result);
    if (error == SSL_ERROR_ZERO_RETURN) return 0;
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
    {
        r_reason = error;
        return -1;
    }
    socket.tls_flags |= kTlsReadWaiting;
    r_reason = kRySocketRetry;
    return -1;
}

int64_t RySocketTlsWrite(RySocket &socket, const char *bytes, uint32_t length, int &r_reason)
{
    socket.tls_flags &= uint16_t(~(kTlsWriteWaiting | kTlsWantsRead));
    if ((socket.tls_flags & kTlsClientPending) != 0)
    {
        if (!StepClientHandshake(socket, r_reason))
        {
            r_reason = kRySocketBroken;
            return -1;
        }
        // A finished handshake lets the write go at once.
        if ((socket.tls_flags & kTlsClientPending) != 0)
        {
            r_reason = kRySocketRetry;
            return -1;
        }
    }
    if (socket.tls == nullptr || socket.tls->connection == nullptr) return 0;
    const RySslLibrary &ssl = RySsl();
    int result = Guarded(Write, socket.tls->connection, const_cast<char *>(bytes), int(length));
    if (result > 0) return result;
    int error = ssl.SSL_get_error(socket.tls->connection, result);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
    {
        r_reason = kRySocketBroken;
        return -1;
    }
    socket.tls_flags |= kTlsWriteWaiting;
    if (error == SSL_ERROR_WANT_READ) socket.tls_flags |= kTlsWantsRead;
    r_reason = kRySocketRetry;
    return -1;
}

void RySocket::MakeSecure(bool verify_peer, RyNameRef host)
{
    if (secure) return;
    RySocketsNoteChange();
    tls_flags |= kTlsClientPending;
    secure = true;
    verify = verify_peer;
    if (verify_peer && host != nullptr)
    {
        RyValueRelease(tls_host_name);
        tls_host_name = RyValueRetain(host);
    }
}
