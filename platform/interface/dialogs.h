// The system's own choosers behind answer file, answer folder, ask file and answer color: the
// filter lists and the initial folder and name they are handed, the sixteen custom colours of
// the colour chooser, and the clean-up after every dialog. This build has no native chooser:
// the screen offers none (its dialog features are off), so the scripted dialog stacks serve and
// the choosers answer that they are not available.
#pragma once

#include <cstdint>
#include <string>

#include "platform/interface/screen_types.h"

// What a chooser is asked for, as bits.
enum : uint32_t
{
    kRyDialogFlagSheet = 1,
    kRyDialogFlagMultiple = 2,
    kRyDialogFlagTypes = 4,
    kRyDialogFlagSave = 8,
    kRyDialogFlagFolder = 16,
};

// How a chooser ended.
enum class RyDialogOutcome
{
    kChosen,
    kCancelled,
    kNotAvailable,
};

// The folder a file chooser opens in and the name it proposes (both empty for none).
struct RyDialogInitialPath
{
    std::u16string folder;
    std::u16string file_name;
};

struct RyWindowsDialogs
{
    static constexpr uint32_t kCustomColorCount = 16;

    // A filter list of (description, patterns) pairs, each part ended by a NUL and the list by
    // one more. An empty text gives every file; a text with no comma and no line feed stands
    // for itself as description and pattern; otherwise each comma and line feed splits it.
    static std::u16string FilterFromText(const std::u16string &text);
    // The same from type records "description|ext1,ext2|…": empty records are skipped, a record
    // without extensions matches every file, and no record at all gives every file.
    static std::u16string FilterFromTypes(const std::u16string *types, uint32_t count);
    // The description of the pair at the one-based index of a filter list, empty past its end.
    static std::u16string FilterDescription(const std::u16string &filter, uint32_t index);
    // Where a chooser opens for the path (already resolved): backslashes become slashes; a
    // folder chooser opens in the path itself; a save chooser proposes the part after the last
    // "/" in the part before it; an open chooser only opens in the part before it. A folder the
    // test does not find is not used.
    static RyDialogInitialPath SplitInitialPath(const std::u16string &path, uint32_t flags,
                                                bool (*folder_exists)(const std::u16string &));

    // The choosers: the paths one a line (and for types the chosen description), the folder, or
    // the colour. Here each answers kNotAvailable and leaves its outputs alone.
    static RyDialogOutcome ChooseFile(const std::u16string &prompt, const std::u16string &filter,
                                      const RyDialogInitialPath &initial, uint32_t flags,
                                      std::u16string &r_paths, std::u16string &r_type);
    static RyDialogOutcome ChooseFolder(const std::u16string &prompt, const std::u16string &initial,
                                        std::u16string &r_path);
    static RyDialogOutcome ChooseColor(const RyColor &initial, RyColor &r_color);

    // The custom colours as 0x00BBGGRR words of 8-bit components, black at first.
    static void GetCustomColors(uint32_t (&r_colors)[kCustomColorCount]);
    static void SetCustomColors(const uint32_t (&colors)[kCustomColorCount]);

    // After every dialog: the modifier state is read again from the screen, so a key let go
    // while the dialog was up is not still held.
    static void FinishDialog();
};
