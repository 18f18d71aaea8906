// The shared enumeration and set tables: each description is found by its name and holds its
// tags in stored order with their values and read-only flags, so a value shared by several tags
// turns back into the first of them.
#include <gtest/gtest.h>

#include <string>

#include "script/enum_tables.h"

namespace
{

// "tag=value" per element, "!" after a read-only one, "," between them.
std::string Describe(const RyEnumTable &table)
{
    std::string text;
    for (size_t i = 0; i < table.count; i++)
    {
        const RyEnumElement &element = table.elements[i];
        if (i != 0) text += ",";
        text += std::string(element.tag) + "=" + std::to_string(element.value);
        if (element.read_only) text += "!";
    }
    return text;
}

} // namespace

TEST(EnumTables, EveryDescriptionHoldsItsElements)
{
    struct Row
    {
        const char *name;
        const char *elements;
    };
    const Row rows[] = {
        {"Interface.Encoding", "native=0!,unicode=1!"},
        {"Interface.TextAlign", "left=0,=0,center=512,right=1024,justify=1536"},
        {"Interface.StackStyle", "modeless=3,palette=4,shadow=4,roundrect=4,modal=5,dialog=5,"
                                 "movable=5,sheet=6,drawer=13!,toplevel=1"},
        {"Interface.AcceleratorModifiers", "shift=0,control=1,command=4,alt=2,option=5"},
        {"Interface.ButtonMenuMode",
         "tabbed=1,pulldown=7,popup=8,option=9,cascade=10,combobox=11,=0"},
        {"Interface.ButtonStyle", "standard=0,=0,menu=5,popup=8,checkbox=3,radiobutton=4,"
                                  "roundrect=1,rectangle=7,oval=6,transparent=9,shadow=10,"
                                  "opaque=11"},
        {"Interface.FieldStyle", "scrolling=0,rectangle=1,transparent=2,shadow=3,opaque=4"},
        {"Interface.GraphicStyle",
         "rectangle=0,roundrect=1,polygon=2,curve=3,oval=4,regular=5,line=6,text=7,arc=8"},
        {"Interface.ScrollbarStyle", "scrollbar=0,scale=1,progress=2"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        const RyEnumTable *table = RyEnumTableFind(row.name);
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(table->name, row.name);
        EXPECT_EQ(Describe(*table), row.elements);
    }
    EXPECT_EQ(RyEnumTableFind("Interface.textalign"), nullptr);
    EXPECT_EQ(RyEnumTableFind("Interface.NamedColor"), nullptr);
}
