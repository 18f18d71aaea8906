// What the printing tests over real documents share: the output of the tools that read the
// documents back, and a control that fills its rectangle in red.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "stack/control/control.h"
#include "stack/drawing/context.h"

inline std::string Output(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

// The value of one of pdfinfo's fields, without the padding before it.
inline std::string Field(const std::string &info, const std::string &name)
{
    size_t at = info.find(name + ":");
    if (at == std::string::npos) return "<missing>";
    size_t start = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

inline std::string Contents(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A control that fills its rectangle in red.
class FilledControl final : public RyControl
{
  public:
    FilledControl() = default;
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground(RyColor{0xFFFF, 0, 0});
        context.FillRect(GetRect(), false);
    }
    RyControl *Clone(bool, uint32_t, bool) override { return new FilledControl(*this); }

  private:
    FilledControl(const FilledControl &source) : RyControl(source) {}
};
