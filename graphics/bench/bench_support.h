// What the graphics benchmarks share: the library up for the whole run, DejaVu Sans 16 as a
// platform font, and a megabyte of text lines in five scripts.
#pragma once

#include <string>
#include <vector>

#include "graphics/library.h"
#include "graphics/text.h"
#include "testing/bench_main.h"

inline int RyGraphicsBenchmarkMain(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv, [] { (void)RyGInitialize(); }, [] { RyGFinalize(); });
}

inline const char *kBenchFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline RyGFont BenchFont()
{
    static HostFontRef handle = []
    {
        HostLogicalFont logical{};
        std::u16string face = u"DejaVu Sans";
        std::copy(face.begin(), face.end(), logical.face);
        logical.weight = 400;
        HostFontRef made = nullptr;
        (void)HostFontCreate(logical, made);
        return made;
    }();
    return RyGFont{handle, 16, 0, 12, 4, 0, 0};
}

// Lines of words of one script each, the scripts taking turns, 1 MiB of UTF-16 in all.
inline const std::vector<std::u16string> &BenchLines()
{
    static const std::vector<std::u16string> lines = []
    {
        const std::vector<std::vector<std::u16string>> words = {
            {u"layout", u"The", u"quick", u"brown", u"fox", u"jumps", u"office", u"AVATAR"},
            {u"αλφα", u"βήτα", u"γράμμα", u"λόγος", u"κόσμος", u"φως"},
            {u"привет", u"мир", u"жизнь", u"текст", u"строка", u"шрифт"},
            {u"مرحبا", u"بالعالم", u"كتاب", u"سلام", u"نص", u"خط"},
            {u"שלום", u"עולם", u"ספר", u"כתב", u"אות", u"מילה"},
        };
        std::vector<std::u16string> made;
        size_t bytes = 0;
        uint32_t seed = 12345;
        for (size_t n = 0; bytes < 1024 * 1024; n++)
        {
            const auto &script = words[n % words.size()];
            std::u16string line;
            for (size_t w = 0; w < 8; w++)
            {
                seed = seed * 1103515245 + 12345;
                if (w > 0) line += u' ';
                line += script[(seed >> 16) % script.size()];
            }
            bytes += line.size() * 2;
            made.push_back(line);
        }
        return made;
    }();
    return lines;
}
