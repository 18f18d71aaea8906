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

// A card that keeps its controls' common ending, as the stack's cards do: a control's long id
// then writes its own piece alone.
struct TailCard : Typed
{
    LongIdTail tail;
    TailCard() : Typed(kRyTypeCard, "card") {}
    LongIdTail *GetLongIdTail() override { return &tail; }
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

// The digits of the id last written are kept for the next long id, whose id is mostly one
// above it: whatever order ids come in (runs carrying into a new digit, into 2^31 where they
// turn negative and past 2^32 - 1 back to 0, repeats, steps down and jumps, two objects in
// turn), on a card that keeps its controls' ending and on one whose own id is written between
// theirs, each long id reads its own id alone.
TEST(LongForms, IdsInAnyOrderReadAsTheirOwnDigits)
{
    const std::vector<std::vector<uint32_t>> runs = {
        {1, 2, 3, 8, 9, 10, 11, 19, 20, 21},
        {97, 98, 99, 100, 101, 999, 1000, 1001, 1009, 1010},
        {2147483645u, 2147483646u, 2147483647u, 2147483648u, 2147483649u, 2147483650u},
        {0xFFFFFFFEu, 0xFFFFFFFFu, 0, 1, 2, 0},
        {1003, 1003, 1004, 1004, 1003, 1002, 5, 4, 12345678, 12345679, 7},
        {1999999999, 2000000000, 2000000001, 9, 10, 100, 99},
    };
    Stack stack;
    Name(stack, "Home");
    Typed plain_card(kRyTypeCard, "card");
    TailCard tail_card;
    for (Typed *card : {&plain_card, static_cast<Typed *>(&tail_card)})
    {
        card->SetOwner(&stack);
        card->SetId(1002);
    }
    Typed first(kRyTypeButton, "button"), second(kRyTypeField, "field");
    for (Typed *card : {&plain_card, static_cast<Typed *>(&tail_card)})
        for (const std::vector<uint32_t> &run : runs)
            for (bool in_turn : {false, true})
                for (size_t i = 0; i < run.size(); i++)
                {
                    SCOPED_TRACE(testing::Message()
                                 << "id " << run[i] << (in_turn ? " in turn" : "")
                                 << (card == &tail_card ? " on a tail" : ""));
                    Typed &object = in_turn && i % 2 == 1 ? second : first;
                    object.SetOwner(card);
                    object.SetId(run[i]);
                    EXPECT_EQ(Form(object, kRyPropertyLongId),
                              std::string(object.word) + " id " + IdText(run[i]) +
                                  " of card id 1002 of stack \"Home\"");
                    EXPECT_EQ(Form(object, kRyPropertyAbbreviatedId),
                              std::string(object.word) + " id " + IdText(run[i]));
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
