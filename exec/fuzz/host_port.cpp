// Host:port texts and socket names come from scripts and peers: the parser and the socket-name
// split against a plain model of the grammar, read character by character. A text is
// "[" host "]" [":" port] with a non-empty host holding no "]", or a text with two or more
// colons that is all host, or host [":" port] split at its only colon; a socket name is such a
// text, then "|" and a tag. The port must be a whole number up to 65535 or a service name.
#include <string>

#include "exec/network/names.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

struct Parts
{
    bool valid = true;
    std::string host;
    bool has_port = false;
    std::string port;
};

Parts Model(const std::string &text)
{
    Parts parts;
    size_t colons = 0;
    for (char c : text)
        colons += c == ':';
    if (!text.empty() && text[0] == '[')
    {
        size_t i = 1;
        while (i < text.size() && text[i] != ']')
            parts.host += text[i++];
        if (i == text.size() || parts.host.empty()) return Parts{false, "", false, ""};
        i++;
        if (i == text.size()) return parts;
        if (text[i] != ':') return Parts{false, "", false, ""};
        parts.has_port = true;
        parts.port = text.substr(i + 1);
        return parts;
    }
    if (colons >= 2)
    {
        parts.host = text;
        return parts;
    }
    bool after = false;
    for (char c : text)
        if (!after && c == ':')
            after = parts.has_port = true;
        else
            (after ? parts.port : parts.host) += c;
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 512) return 0;
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t bar = text.find('|');
    std::string address = text.substr(0, bar);

    std::string host;
    bool has_port = false;
    uint16_t port = 0;
    const char *error = RyHostPortError(address, host, has_port, port);
    Parts model = Model(address);
    if (!model.valid)
        RY_FUZZ_CHECK(error != nullptr && std::string(error) == "not a valid host:port string");
    else if (error != nullptr)
        RY_FUZZ_CHECK(std::string(error) == "not a valid port" && model.has_port);
    else
    {
        RY_FUZZ_CHECK(host == model.host && has_port == model.has_port);
        uint16_t service = RyServicePort(model.port.c_str());
        if (has_port && service != 0 && model.port.find('\0') == std::string::npos)
            RY_FUZZ_CHECK(port == service);
        if (has_port && model.port.size() <= 5 && !model.port.empty() &&
            model.port.find_first_not_of("0123456789") == std::string::npos)
            RY_FUZZ_CHECK(port == std::stoul(model.port));
    }

    std::string name_host, name_port, tag;
    RyNetworkSplitSocketName(text, name_host, name_port, tag);
    RY_FUZZ_CHECK(tag == (bar == std::string::npos ? std::string() : text.substr(bar + 1)));
    RY_FUZZ_CHECK(RyNetworkGetSocketHost(text) == name_host);
    if (model.valid)
        RY_FUZZ_CHECK(name_host == model.host && name_port == model.port);
    else
        RY_FUZZ_CHECK(name_host == address && name_port.empty());
    return 0;
}
