// Menu texts from any bytes (read as UTF-8), parsed in every menu mode. Two answers are held
// against each other: the levels a menu builder gives the items, worked out here from the tab
// depths alone, and the path finder's path of each line, which must have one name per level
// and end with that line's own name. Every line gives one item, no label is longer than its line.
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/menu_path_finder.h"
#include "controls/button/menu_string.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"

namespace
{

// Only so many lines get a path of their own: each search parses the whole text again.
constexpr uint32_t kMostSearchedLines = 48;

struct Line
{
    uint32_t level;
    std::u16string tag;
};

class LevelModel : public RyMenuBuilder
{
  public:
    explicit LevelModel(const std::vector<size_t> &lengths) : m_lengths(lengths) {}
    bool AddItem(const RyMenuItem &item) override
    {
        RY_FUZZ_CHECK(lines.size() < m_lengths.size());
        RY_FUZZ_CHECK(item.label.size() <= m_lengths[lines.size()]);
        RY_FUZZ_CHECK(item.mnemonic <= item.label.size());
        // One level deeper at most, and never past the limit; the first line at the top.
        uint32_t level = item.depth;
        if (lines.empty())
            level = 0;
        else if (level > lines.back().level + 1)
            level = lines.back().level + 1;
        if (level > kRyMenuDepthLimit) level = kRyMenuDepthLimit;
        lines.push_back({level, std::u16string(item.tag)});
        return false;
    }
    std::vector<Line> lines;

  private:
    const std::vector<size_t> &m_lengths;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    RyOwned<RyString> text;
    if (!RyStringCreateWithBytes(data, uint32_t(size), kRyStringEncodingUTF8, false, text.out()))
    {
        RyFuzzDropError();
        return 0;
    }
    std::u16string units = RyFuzzUnits(text);
    std::vector<size_t> lengths;
    for (size_t start = 0;;)
    {
        size_t end = units.find(u'\n', start);
        lengths.push_back((end == std::u16string::npos ? units.size() : end) - start);
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    static const uint8_t kModes[] = {0,
                                     kRyMenuModeTabbed,
                                     kRyMenuModePulldown,
                                     kRyMenuModePopup,
                                     kRyMenuModeOption,
                                     kRyMenuModeCascade,
                                     kRyMenuModeComboBox};
    for (uint8_t mode : kModes)
    {
        LevelModel model(lengths);
        RY_FUZZ_CHECK(RyParseMenuString(text.get(), model, mode));
        RY_FUZZ_CHECK(model.lines.size() == lengths.size());
        for (uint32_t line = 0; line < model.lines.size() && line < kMostSearchedLines; line++)
        {
            RyButtonMenuPathFinder finder(line + 1);
            RY_FUZZ_CHECK(RyParseMenuString(text.get(), finder, mode));
            RY_FUZZ_CHECK(finder.ReachedTarget());
            const std::vector<std::u16string> &names = finder.GetNames();
            RY_FUZZ_CHECK(names.size() == model.lines[line].level + 1);
            RY_FUZZ_CHECK(names.back() == model.lines[line].tag);
            // Each entry names the nearest line above at that level.
            for (uint32_t level = 0; level + 1 < names.size(); level++)
            {
                uint32_t above = line;
                while (model.lines[above].level != level)
                    above--;
                RY_FUZZ_CHECK(names[level] == model.lines[above].tag);
            }
        }
    }
    return 0;
}
