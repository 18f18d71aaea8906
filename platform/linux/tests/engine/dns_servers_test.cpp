// The resolver's servers, which the system services read from the host's configuration.
#include <fstream>
#include <sstream>
#include <string>

#include "exec/engine/engine.h"
#include "exec/security/secure_mode.h"
#include "exec/tests/runtime_values.h"

namespace
{

using E = RyExecEngine;

class EngineQueries : public ExecTest
{
};

// The servers named by the resolver configuration, in their order, read here line by line.
TEST_F(EngineQueries, DnsServersFollowTheResolverConfiguration)
{
    std::string expected, line;
    std::ifstream resolver("/etc/resolv.conf");
    while (std::getline(resolver, line))
    {
        std::istringstream words(line);
        std::string keyword, address;
        if (words >> keyword >> address && keyword == "nameserver")
            expected += (expected.empty() ? "" : "\n") + address;
    }
    RyExecContext context;
    RyOwned<RyString> servers;
    E::EvalDnsServers(context, servers.out());
    ASSERT_TRUE(context.Succeeded()) << ExecErrorText();
    EXPECT_EQ(Utf8(servers), expected);

    RySecureModeMask |= 1u << kRySecureModeNetwork;
    RyExecContext denied;
    RyOwned<RyString> none;
    E::EvalDnsServers(denied, none.out());
    RySecureModeMask = 0;
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_NE(ExecErrorText().find("680"), std::string::npos) << ExecErrorText();
}

} // namespace
