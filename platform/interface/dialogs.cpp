// Filter lists, initial paths and the custom colours of the system choosers.
#include "platform/interface/dialogs.h"

#include "platform/interface/input_state.h"
#include "platform/interface/screen_context.h"

namespace
{

// One set for the whole process, kept between dialogs and copied whole in and out by
// GetCustomColors and SetCustomColors.
uint32_t s_custom_colors[RyWindowsDialogs::kCustomColorCount] = {};

const std::u16string kAllFilesPattern = u"*.*";

// The parts of the text between the separator, empty parts included.
template <typename F> void ForEachField(const std::u16string &text, char16_t separator, F each)
{
    // "a,,b" gives "a", "" and "b". An empty text still gives one empty field, so callers that
    // want none must check first.
    size_t start = 0;
    for (;;)
    {
        size_t end = text.find(separator, start);
        each(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) return;
        start = end + 1;
    }
}

} // namespace

std::u16string RyWindowsDialogs::FilterFromText(const std::u16string &text)
{
    // The NULs are joined on as single characters, because a literal with a NUL inside would be
    // cut there when made into a string.
    if (text.empty()) return std::u16string(u"All Files (*.*)") + u'\0' + kAllFilesPattern + u'\0';
    std::u16string filter = text;
    // "*.txt" becomes "*.txt", NUL, "*.txt", NUL, while "Text,*.txt" becomes "Text", NUL, "*.txt",
    // NUL. One NUL is added at the end; the string's own terminator follows it in memory.
    if (text.find_first_of(u"\n,") == std::u16string::npos) filter += u'\0' + text;
    filter += u'\0';
    for (char16_t &unit : filter)
        if (unit == u'\n' || unit == u',') unit = u'\0';
    return filter;
}

// The records "Text|txt,md|TEXT" and "Any" give the parts "Text", "*.txt;*.md", "Any" and "*.*",
// with a NUL between parts and two at the end.
std::u16string RyWindowsDialogs::FilterFromTypes(const std::u16string *types, uint32_t count)
{
    std::u16string filter;
    bool first = true;
    for (uint32_t i = 0; i < count; i++)
    {
        if (types[i].empty()) continue;
        size_t bar = types[i].find(u'|');
        // Without a bar the position is npos, and substr then takes the whole record as the
        // description.
        std::u16string description = types[i].substr(0, bar);
        std::u16string extensions;
        if (bar != std::u16string::npos)
        {
            // The extensions end at a second bar, and what follows it is not used.
            size_t next = types[i].find(u'|', bar + 1);
            extensions = types[i].substr(
                bar + 1, next == std::u16string::npos ? std::u16string::npos : next - bar - 1);
        }
        // The NUL goes before each pair but the first, so skipped empty records leave no empty
        // part, which would end the list early. If the flag is still set after the loop, no record
        // was used.
        if (!first) filter += u'\0';
        first = false;
        filter += description;
        filter += u'\0';
        if (extensions.empty())
        {
            filter += kAllFilesPattern;
            // Leaves before the split, which would turn the empty extension list into the pattern
            // "*.".
            continue;
        }
        bool first_pattern = true;
        ForEachField(extensions, u',',
                     [&](const std::u16string &extension)
                     {
                         if (!first_pattern) filter += u';';
                         first_pattern = false;
                         filter += u"*." + extension;
                     });
    }
    if (first) return std::u16string(u"All Files") + u'\0' + kAllFilesPattern + u'\0' + u'\0';
    return filter + u'\0' + u'\0';
}

std::u16string RyWindowsDialogs::FilterDescription(const std::u16string &filter, uint32_t index)
{
    // Descriptions stand at the even places of the NUL-separated parts.
    size_t start = 0;
    for (uint32_t part = 0; start < filter.size(); part++)
    {
        size_t end = filter.find(u'\0', start);
        if (end == std::u16string::npos) end = filter.size();
        // An empty part is the list's end, even if more text follows it.
        if (end == start) return {};
        // Index 1 asks for part 0 and index 2 for part 2. Index 0 wraps to part 4294967294, which
        // no list of ordinary length reaches, so it gives an empty text.
        if (part == 2 * (index - 1)) return filter.substr(start, end - start);
        start = end + 1;
    }
    return {};
}

RyDialogInitialPath
RyWindowsDialogs::SplitInitialPath(const std::u16string &path, uint32_t flags,
                                   bool (*folder_exists)(const std::u16string &))
{
    std::u16string slashed = path;
    for (char16_t &unit : slashed)
        if (unit == u'\\') unit = u'/';
    RyDialogInitialPath initial;
    // The folder flag wins over the save flag: the whole path is the folder and no name is
    // proposed.
    if ((flags & kRyDialogFlagFolder) != 0)
        initial.folder = slashed;
    else
    {
        // "C:\docs\a.txt" gives the folder "C:/docs", and the name "a.txt" only when saving. A
        // bare "a.txt" gives no folder, and when saving it is the name.
        size_t slash = slashed.rfind(u'/');
        if (slash != std::u16string::npos) initial.folder = slashed.substr(0, slash);
        if ((flags & kRyDialogFlagSave) != 0)
            initial.file_name = slash == std::u16string::npos ? slashed : slashed.substr(slash + 1);
    }
    // The test is not called for an empty folder. Dropping a folder keeps the proposed name.
    if (!initial.folder.empty() && !folder_exists(initial.folder)) initial.folder.clear();
    return initial;
}

RyDialogOutcome RyWindowsDialogs::ChooseFile(const std::u16string &, const std::u16string &,
                                             const RyDialogInitialPath &, uint32_t,
                                             std::u16string &, std::u16string &)
{
    return RyDialogOutcome::kNotAvailable;
}

RyDialogOutcome RyWindowsDialogs::ChooseFolder(const std::u16string &, const std::u16string &,
                                               std::u16string &)
{
    return RyDialogOutcome::kNotAvailable;
}

RyDialogOutcome RyWindowsDialogs::ChooseColor(const RyColor &, RyColor &)
{
    return RyDialogOutcome::kNotAvailable;
}

void RyWindowsDialogs::GetCustomColors(uint32_t (&r_colors)[kCustomColorCount])
{
    for (uint32_t i = 0; i < kCustomColorCount; i++)
        r_colors[i] = s_custom_colors[i];
}

void RyWindowsDialogs::SetCustomColors(const uint32_t (&colors)[kCustomColorCount])
{
    for (uint32_t i = 0; i < kCustomColorCount; i++)
        s_custom_colors[i] = colors[i];
}

// The click that closed a dialog must not reach the stack under it: its mouse input is taken
// away while the button is still held, and whatever is queued once it is up.
void RyWindowsDialogs::FinishDialog()
{
    RyScreenContext &screen = RyScreenContextGet();
    auto flush_mouse = [&screen]
    {
        screen.FlushEvents(kRyFlushMouseDown);
        screen.FlushEvents(kRyFlushMouseUp);
    };
    constexpr uint32_t kPrimaryButton = 1;
    bool abort = false;
    // The button is asked before abort is looked at, since that call can set it. Abort ends the
    // wait even with the button still down.
    while (screen.GetMouseButtonState(kPrimaryButton, abort) && !abort)
        flush_mouse();
    // Needed even when the loop never ran: the release, or a whole click, may have been queued
    // since the last flush.
    flush_mouse();
    // Read last, so that keys let go during the wait for the button count as up too.
    RyModifierSnapshot = screen.GetModifierState();
}
