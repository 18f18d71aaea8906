// Long ids and long names of controls deep in groups: each piece is written into a first room
// of fixed size and the rest into a string, so the chains here cross that room's end inside
// every kind of piece (type words short and long, ids of one to eleven characters, names), and
// each text must read exactly as its pieces joined.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/object/object.h"
#include "testing/test_text.h"

namespace
{

struct Stack : RyObject
{
    bool classic = false;
    RyStringRef file = nullptr;
    uint32_t GetType() const override { return kRyTypeStack; }
    const char *GetTypeName() const override { return "stack"; }
    RyObject *GetStack() override { return this; }
    bool UsesHyperCardAddressing() const override { return classic; }
    RyStringRef GetFileName() const override { return file; }
};

// An object of a fixed type and type word.
struct Typed : RyObject
{
    uint32_t type;
    const char *word;
    Typed(uint32_t type_code, const char *type_word) : type(type_code), word(type_word) {}
    uint32_t GetType() const override { return type; }
    const char *GetTypeName() const override { return word; }
};

void Name(RyObject &object, const std::string &name)
{
    RyOwned<RyName> made;
    ASSERT_TRUE(RyNameCreateWithNativeChars(name.data(), uint32_t(name.size()), made.out()));
    object.SetName(made);
}

std::string Form(RyObject &object, uint32_t property)
{
    RyOwned<RyString> text;
    if (!object.GetNameString(property, text.out())) return "(failed)";
    return Utf8(TextOf(text));
}

// An id as a script reads it: the signed value of its 32 bits.
std::string IdText(uint32_t id)
{
    return std::to_string(int32_t(id));
}

TEST(LongForms, ChainsCrossingTheFirstRoomReadAsTheirPiecesJoined)
{
    const std::string long_word(50, 'w');
    const char *words[] = {"button", long_word.c_str()};
    const uint32_t button_ids[] = {7, 1234567, 0x80000001u, 0xFFFFFFFFu};
    Stack stack;
    Name(stack, "Home");
    Typed card(kRyTypeCard, "card");
    card.SetOwner(&stack);
    card.SetId(1002);
    for (uint32_t depth = 0; depth <= 14; depth++)
        for (const char *word : words)
            for (uint32_t button_id : button_ids)
                for (bool classic : {false, true})
                    for (bool named : {false, true})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "depth " << depth << ", word " << strlen(word) << ", id "
                                     << button_id << (classic ? ", classic" : "")
                                     << (named ? ", named" : ""));
                        stack.classic = classic;
                        std::vector<std::unique_ptr<Typed>> groups;
                        RyObject *owner = &card;
                        std::string owners_id = "card id 1002 of stack \"Home\"";
                        std::string owners_name = owners_id;
                        for (uint32_t level = 0; level < depth; level++)
                        {
                            groups.push_back(std::make_unique<Typed>(kRyTypeGroup, "group"));
                            Typed &group = *groups.back();
                            group.SetOwner(owner);
                            group.SetId(1003 + level * 977);
                            std::string name = "G" + std::string(level, 'g');
                            if (named) Name(group, name);
                            owners_id = "group id " + IdText(group.GetId()) + " of " + owners_id;
                            owners_name = (named ? "group \"" + name + "\""
                                                 : "group id " + IdText(group.GetId())) +
                                          " of " + owners_name;
                            owner = &group;
                        }
                        Typed button(kRyTypeButton, word);
                        button.SetOwner(owner);
                        button.SetId(button_id);
                        if (named) Name(button, "OK");
                        std::string prefix = !classic ? "" : depth > 0 ? "bkgnd " : "card ";
                        EXPECT_EQ(Form(button, kRyPropertyLongId),
                                  prefix + word + " id " + IdText(button_id) + " of " + owners_id);
                        // An unnamed object turns the rest of a long name into its long id.
                        EXPECT_EQ(Form(button, kRyPropertyLongName),
                                  prefix + word + (named ? " \"OK\"" : " id " + IdText(button_id)) +
                                      " of " + (named ? owners_name : owners_id));
                    }
}

TEST(LongForms, AStackWithAFileEndsTheChainWithItsPath)
{
    Stack stack;
    Name(stack, "Home");
    RyOwned<RyString> file;
    const std::string path = "/tmp/" + std::string(230, 'p') + ".rev";
    ASSERT_TRUE(RyStringCreateWithNativeChars(path.data(), uint32_t(path.size()), file.out()));
    stack.file = file;
    Typed card(kRyTypeCard, "card");
    card.SetOwner(&stack);
    card.SetId(1002);
    Name(card, "Start");
    Typed button(kRyTypeButton, "button");
    button.SetOwner(&card);
    button.SetId(1003);
    Name(button, "OK");
    EXPECT_EQ(Form(button, kRyPropertyLongId),
              "button id 1003 of card id 1002 of stack \"" + path + "\"");
    // The extension language is given names, never paths.
    EXPECT_EQ(Form(button, kRyPropertyExtensionName),
              "button \"OK\" of card \"Start\" of stack \"Home\"");
    stack.file = nullptr;
}

} // namespace
