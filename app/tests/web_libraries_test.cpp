// The engine binds WebKitGTK when a page is first shown and links none of it: a start without
// web views loads none of WebKit, GTK or JavaScriptCore, and a machine without them keeps the
// rest of the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

TEST(EngineLinks, NoWebLibraryIsNeeded)
{
    std::string command = std::string("readelf -d '") + RY_VANTREL + "'";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string needed;
    char line[512];
    int entries = 0;
    while (fgets(line, sizeof line, pipe) != nullptr)
    {
        std::string text = line;
        if (text.find("(NEEDED)") == std::string::npos) continue;
        entries++;
        for (const char *name : {"webkit", "javascriptcore", "gtk", "gdk-3", "glib", "gobject"})
            EXPECT_EQ(text.find(name), std::string::npos) << text;
    }
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_GT(entries, 0) << "readelf read no dynamic section";
}

} // namespace
