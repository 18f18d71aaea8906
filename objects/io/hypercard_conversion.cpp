// Text and script conversion of classic stacks. Names go through the same table as scripts, so
// that a script naming a card by a name with accented letters still finds it after import.
#include "objects/io/hypercard_conversion.h"

#include "objects/io/primitives.h"

namespace
{

constexpr uint8_t kMacReturn = 13, kMacNotEqual = 0xAD, kMacLessEqual = 0xB2,
                  kMacGreaterEqual = 0xB3, kMacContinuation = 0xC2;

void AppendText(std::string &r_out, uint8_t byte)
{
    r_out += byte == kMacReturn ? '\n' : char(RyIOMacToNativeByte(byte));
}

} // namespace

std::string RyHyperCardConvertText(const std::string &mac)
{
    std::string out;
    out.reserve(mac.size());
    for (char c : mac)
        AppendText(out, uint8_t(c));
    return out;
}

std::string RyHyperCardConvertScript(const std::string &mac)
{
    std::string out;
    out.reserve(mac.size());
    for (char c : mac)
    {
        switch (uint8_t(c))
        {
        case kMacNotEqual:
            out += "<>";
            break;
        case kMacLessEqual:
            out += "<=";
            break;
        case kMacGreaterEqual:
            out += ">=";
            break;
        case kMacContinuation:
            out += '\\';
            break;
        default:
            AppendText(out, uint8_t(c));
            break;
        }
    }
    return out;
}
