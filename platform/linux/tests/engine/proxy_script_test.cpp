// The proxy script of httpProxyForURL in the desktop's JavaScript environment: a fixture in the
// shape of a PAC file, with the usual helper functions written in it and the engine's two host
// functions; scripts that fail or run away answer empty, and the next good script works.
#include <string>

#include "platform/host/host_sockets.h"
#include "platform/interface/screen_context.h"
#include "platform/linux/windows_screen.h"
#include "statements/tests/runtime/network_fixture.h"

namespace
{

// On the desktop's own screen, which makes the JavaScript environments.
class ProxyScript : public NetworkSockets
{
  protected:
    void SetUp() override
    {
        NetworkSockets::SetUp();
        m_before = &RyScreenContextGet();
        RyScreenContextSet(&m_screen);
    }
    void TearDown() override
    {
        // The loaded script goes with the screen that made it.
        (void)Run("get httpProxyForURL(\"http://a.test/\", \"a.test\", empty)");
        RyScreenContextSet(m_before);
        NetworkSockets::TearDown();
    }
    RyWindowsScreen m_screen;
    RyScreenContext *m_before = nullptr;
};

// Leaves a text in the result, which the proxy calls must not touch.
const char kKeep[] = "on keep\n  return \"kept\"\nend keep\n";

// The helpers a PAC file expects, then its FindProxyForURL, then the entry the engine calls;
// the script's last act sets the result that says it loaded.
const char kPac[] = R"(
function isPlainHostName(host) { return host.indexOf('.') < 0; }
function dnsDomainIs(host, domain) {
  return host.length >= domain.length &&
         host.substring(host.length - domain.length) === domain;
}
function shExpMatch(text, pattern) {
  var expression = '^' + pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&')
                                .replace(/\*/g, '.*').replace(/\?/g, '.') + '$';
  return new RegExp(expression).test(text);
}
function FindProxyForURL(url, host) {
  if (isPlainHostName(host)) return 'DIRECT';
  if (dnsDomainIs(host, '.intranet.test')) return 'DIRECT';
  if (shExpMatch(url, 'https://*')) return 'PROXY secure.test:3128';
  if (shExpMatch(host, '*.example.test')) return 'PROXY proxy.test:8080; DIRECT';
  if (host === 'resolve.test') return 'PROXY ' + __dnsResolve('localhost') + ':1';
  if (host === 'nowhere.test') return String(__dnsResolve('no.such.host.invalid'));
  if (host === 'me.test') return 'ME ' + __myIpAddress();
  return 'PROXY proxy.test:8080';
}
function __FindProxyForURL(url, host) { return FindProxyForURL(url, host); }
result = 'loaded';
)";

std::string Quoted(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"'    ? std::string("\" & quote & \"")
                  : c == '\n' ? "\" & lf & \""
                              : std::string(1, c);
    return quoted + "\"";
}

TEST_F(ProxyScript, APacScriptAnswersForEachUrl)
{
    const struct
    {
        const char *url;
        const char *host;
        std::string answer;
    } rows[] = {
        {"http://intranet/", "intranet", "DIRECT"},
        {"http://wiki.intranet.test/a", "wiki.intranet.test", "DIRECT"},
        {"https://bank.test/", "bank.test", "PROXY secure.test:3128"},
        {"http://www.example.test/", "www.example.test", "PROXY proxy.test:8080; DIRECT"},
        {"http://a.b.example.test/x?y", "a.b.example.test", "PROXY proxy.test:8080; DIRECT"},
        {"http://other.test/", "other.test", "PROXY proxy.test:8080"},
        {"ftp://files.test/", "files.test", "PROXY proxy.test:8080"},
        {"http://resolve.test/", "resolve.test", "PROXY 127.0.0.1:1"},
        {"http://nowhere.test/", "nowhere.test", "undefined"},
        {"http://me.test/", "me.test", "ME " + HostGetFirstInterfaceAddress()},
    };
    std::string script = "put " + Quoted(kPac) + " into tPac\n";
    bool first = true;
    for (const auto &row : rows)
    {
        std::string call = std::string("httpProxyForURL(\"") + row.url + "\", \"" + row.host +
                           "\"" + (first ? ", tPac" : "") + ")";
        first = false;
        script += "put " + call + " & lf after gOut\n";
    }
    std::string expected;
    for (const auto &row : rows)
        expected += row.answer + "\n";
    EXPECT_EQ(Run("put empty into gOut\nkeep\n" + script + "put the result after gOut", kKeep),
              expected + "kept");
}

TEST_F(ProxyScript, FailingAndRunawayScriptsAnswerEmptyAndLeaveNoneLoaded)
{
    const char *bad[] = {
        "function FindProxyForURL(u, h) { return 'DIRECT'; } result = 'no entry';",
        "function __FindProxyForURL(u, h) { throw new Error('no'); } result = 'x';",
        "function __FindProxyForURL(u, h) { return 'DIRECT'; }",
        "this is not JavaScript",
        "while (true) {}",
        "function f(n) { return f(n + 1) + 1; } f(0); result = 'x';",
        "var s = 'x'; while (true) s = s + s; result = 'x';",
    };
    std::string good = "function __FindProxyForURL(u, h) { return 'PROXY good:1'; } result = 1;";
    for (const char *script : bad)
    {
        std::string out = Run("put httpProxyForURL(\"http://a.test/\", \"a.test\", " +
                              Quoted(script) + ") & \"/\" into gOut\n" +
                              "put httpProxyForURL(\"http://a.test/\", \"a.test\") & \"/\" after "
                              "gOut\nput httpProxyForURL(\"http://a.test/\", \"a.test\", " +
                              Quoted(good) + ") after gOut");
        EXPECT_EQ(out, "//PROXY good:1") << script;
    }
    // An empty script drops the loaded one.
    EXPECT_EQ(Run("put httpProxyForURL(\"http://a.test/\", \"a.test\", empty) into gOut"), "");
    EXPECT_EQ(Run("put httpProxyForURL(\"http://a.test/\", \"a.test\") into gOut"), "");
}

} // namespace
