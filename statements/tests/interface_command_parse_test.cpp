// The parse errors of the navigation, window, show and hide, lock, push and pop, visual effect
// and input commands, and the forms each reads without one: every row is a statement and the
// codes its parse records first ("" for none).
#include <gtest/gtest.h>

#include <string>

#include "script/diagnostic_list.h"
#include "script/tests/command_run_support.h"
#include "script/tests/script_test_support.h"
#include "script/token_scanner.h"
#include "statements/commands/import_export_statements.h"

namespace
{

class InterfaceCommandParseTest : public CommandRunTest
{
};

struct ParseRow
{
    const char *body;
    const char *codes;
};

TEST_F(InterfaceCommandParseTest, ErrorsAndForms)
{
    const ParseRow rows[] = {
        // go
        {"go", "160 "},
        {"go stack \"M\" card 1", "152 "},
        {"go card 1 as sideways", "161 "},
        {"go card 1 as 99", "161 "},
        {"go card 1 as modal", ""},
        {"go card 1 in a new window", ""},
        {"go next", ""},
        {"go to the next card", ""},
        {"go back 3", ""},
        {"go forth", ""},
        {"go home", ""},
        {"go start", ""},
        {"go marked card 2", ""},
        {"go card 2 of stack \"S\" of stack \"M\"", ""},
        {"go invisible stack \"M\"", ""},
        {"go card 2 in window \"M\"", ""},
        {"go card 2 in this stack", ""},
        {"go back in", "567 "},
        {"go card 1 cards", "159 "},
        {"go to at", "156 "},
        // hide and show
        {"hide", "179 "},
        {"show", "381 "},
        {"show button 1 at", "380 "},
        {"show all", "381 "},
        {"show all cards", ""},
        {"show marked cards", ""},
        {"hide button 1 with visual", "448 178 "},
        {"show button 1 with visual effect", "448 379 "},
        {"hide titlebar", ""},
        {"hide message box", ""},
        {"show card window", ""},
        {"show window \"M\"", ""},
        {"show 3 cards", ""},
        {"show groups", ""},
        {"show button 1 at 10,20 with visual effect dissolve", ""},
        {"hide card picture", ""},
        // lock and unlock
        {"lock", "222 "},
        {"lock sideways", "223 "},
        {"unlock", "435 "},
        {"unlock sideways", "436 "},
        {"lock screen for visual effect in 1,2,3,4", "518 "},
        {"lock screen for visual effect in rect", "517 "},
        {"lock screen for", "223 "},
        {"lock screen for visual effect in rect 1,2,3,4", ""},
        {"unlock screen with visual", "448 434 "},
        {"unlock screen with visual effect wipe left", ""},
        {"lock error dialogs", ""},
        {"unlock the messages", ""},
        {"lock colormap", ""},
        // push and pop
        {"push", "299 "},
        {"push card", ""},
        {"push recent card", ""},
        {"push card 2", ""},
        {"pop", "281 "},
        {"pop card into", "279 "},
        {"pop card at x", "280 "},
        {"pop card into tCard", ""},
        // window modes
        {"modal", "407 "},
        {"palette stack \"M\" at", "407 "},
        {"sheet stack \"M\" in", "407 "},
        {"drawer stack \"M\" aligned", "407 "},
        {"popup widget", "407 "},
        {"modeless stack \"M\" with properties", "407 "},
        {"drawer stack \"M\" at \"left\" in stack \"P\" aligned to \"top\"", ""},
        {"sheet \"M\" in this stack", ""},
        {"popup button 1 at 10,20", ""},
        {"popup widget \"com.x\" at 1,2 with properties tProps", ""},
        // input and move
        {"click", "47 "},
        {"click at", "46 "},
        {"click button at 1,1", "45 "},
        {"click with button 3 at 10,20 with shiftkey, controlkey", ""},
        {"drag", "89 "},
        {"drag button from 1,1 to 2,2", "86 "},
        {"drag from", "88 "},
        {"drag from 1,1", "90 "},
        {"drag from 1,1 to", "87 "},
        {"drag from 1,1 to 5,5 with optionkey", ""},
        {"type", "429 "},
        {"type \"abc\" with shiftkey", ""},
        {"move", "247 "},
        {"move button 1 from", "249 "},
        {"move button 1", "251 "},
        {"move button 1 to", "248 "},
        {"move button 1 to 10,10 without stopping", "250 "},
        {"move button 1 to 10,10 in 2 seconds without messages", ""},
        {"move button 1 relative 5,5 without waiting", ""},
        {"move button 1 from 1,1 to 10,10", ""},
        {"cancel", "30 "},
        {"breakpoint", ""},
        // media and image editing
        {"play", "274 "},
        {"play pause videoclip", "274 "},
        {"play video", "274 "},
        {"prepare image file", "274 "},
        {"play videoclip \"v\" at", "275 "},
        {"play videoclip \"v\" at 1,2 options", "276 "},
        {"play audioclip \"a\" tempo", "277 "},
        {"play \"a\" of", "278 "},
        {"prepare image", "278 "},
        {"play stop", ""},
        {"play videoclip stop", ""},
        {"play step forward", ""},
        {"play audioclip \"a\" of this stack looping tempo 120 \"c d e\"", ""},
        {"play bg player id 3 pause", ""},
        {"prepare videoclip url \"v\" looping at 10,10 options \"o\"", ""},
        {"prepare image file \"x.png\"", ""},
        {"prepare image 1", ""},
        {"record", "314 "},
        {"record sound file", "314 "},
        {"record pause", ""},
        {"record resume", ""},
        {"record sound file \"x.wav\"", ""},
        {"crop image", "72 "},
        {"crop image 1 to", "73 "},
        {"crop", "73 "},
        {"crop image 1 to 1,2,3,4", ""},
        {"crop to 1,2,3,4", ""},
        {"flip of", "133 "},
        {"flip image 1", "134 "},
        {"flip image 1 sideways", "134 "},
        {"flip horizontal", ""},
        {"flip image 1 down", ""},
        {"rotate image", "352 "},
        {"rotate image 1 by", "353 "},
        {"rotate", "353 "},
        {"rotate image 1 by -90", ""},
        {"rotate by 45", ""},
        // import and export
        {"import", "197 "},
        {"import sideways", "193 "},
        {"import png file \"x\"", "195 "},
        {"import png from \"x\"", "194 "},
        {"import png from file", "191 "},
        {"import png from file \"x\" with \"m\"", "196 "},
        {"import png from file \"x\" with mask", "192 "},
        {"import widget from array", "565 "},
        {"import png from file \"x\" into", "65 "},
        {"import snapshot from rect", "191 "},
        {"import snapshot from button 1 with", "191 "},
        {"import snapshot at 10,10", "191 "},
        {"import snapshot", ""},
        {"import snapshot from rect 0,0,10,10 of window 1 of display \":0\" at size 5,5", ""},
        {"import snapshot from rect 0,0,10,10", ""},
        {"import snapshot from button 1 without effects at size 10,10", ""},
        {"import widget from array tArray into card 1", ""},
        {"import paint from file \"x\" with mask \"m\" in group 1", ""},
        {"import audioclip from file \"x.wav\"", ""},
        {"export", "108 "},
        {"export png file \"x\"", "107 "},
        {"export png to file", "102 "},
        {"export png to", "105 "},
        {"export png to file \"x\" with \"m\"", "106 "},
        {"export png to file \"x\" with mask", "103 "},
        {"export png to file \"x\" as sideways", "104 "},
        {"export png to file \"x\" as gif with palette", "482 "},
        {"export png to file \"x\" as gif with 16 colors", "482 "},
        {"export widget 1 to array", "566 "},
        {"export snapshot from rect to file \"x\"", "191 "},
        {"export png with metadata to x", "191 "},
        {"export snapshot to file \"x\" as raw with standard palette", ""},
        {"export image 1 to file \"x\" as raw bgra", ""},
        {"export snapshot from button 1 with metadata tMeta to x as png", ""},
        {"export snapshot from window 1 with metadata tMeta to file \"x\" as jpeg", ""},
        {"export png to file \"x\" with mask \"m\" as png with 16 color optimized palette", ""},
        {"export widget 1 to array tArray", ""},
        // interface state functions
        {"put mouse(1, 2) into x", "246 "},
        {"put the mouse into x", ""},
        {"put mouse(3) into x", ""},
        {"put globalLoc() into x", "149 "},
        {"put localLoc(1, 2, 3) into x", "221 "},
        {"put topStack(1, 2) into x", "421 "},
        {"put the screenRects & the mouseLoc & the shiftKey into x", ""},
        {"put within(button 1, 10,20) into x", "125 "},
        {"put within(button 1, \"10,20\") into x", ""},
        {"put within button 1 into x", "124 "},
        {"put intersect(button 1) into x", "202 "},
        {"put intersect(button 1, button 2 into x", "125 "},
        {"put intersect(button 1, button 2, 255) into x", ""},
        {"put fontStyles(\"x\") into x", "139 "},
        {"put the fontNames & fontNames(\"printer\") into x", ""},
        {"put controlAtLoc() into x", "522 "},
        {"put controlAtScreenLoc(\"1,1\") into x", ""},
        {"put the selectedButton into x", "123 "},
        {"put the selectedButton of 1 into x", "367 "},
        {"put the selectedButton of card 1 into x", "367 "},
        {"put the selectedButton of family into x", "122 "},
        {"put the selectedButton of family 1 of into x", "368 "},
        {"put the selectedButton of bkgnd family 1 into x", ""},
        {"put the selectedButton of card family (1 + 1) of card 2 into x", ""},
        {"put the selectedField & the selectedObjects & the movingControls into x", ""},
        {"put the mouseChar & the mouseText & the mouseLine into x", ""},
        {"put the mouseCharChunk & the mouseChunk & the mouseColor into x", ""},
        {"put mouseColor(1) into x", "141 "},
        {"put the sound & the movies & the qtVersion & the recordLoudness into x", ""},
        {"put sound(1) into x", "141 "},
        // a one-line if goes on with its else part
        {"if x then go next else go prev", ""},
        {"if x then visual effect dissolve else visual effect wipe left", ""},
        {"if x then hide button 1 with visual effect dissolve else show button 1", ""},
        {"if x then lock screen else unlock screen", ""},
        // visual effect
        {"visual", "448 "},
        {"visual effect iris open close", "444 "},
        {"visual effect dissolve with 3", "471 "},
        {"visual effect dissolve with angle", "471 "},
        {"visual effect dissolve \"x\"", "448 "},
        {"visual effect dissolve very fast", ""},
        {"visual barn door open", ""},
        {"visual effect wipe left with sound \"s\" and angle 5 and image id 3", ""},
    };
    // An operand's own errors come before the statement's, the handler's after them.
    for (const ParseRow &row : rows)
    {
        std::string codes = ParseErrorCodes(row.body);
        if (*row.codes == 0)
            EXPECT_EQ(codes, "") << row.body;
        else
            EXPECT_NE((" " + codes).find(std::string(" ") + row.codes), std::string::npos)
                << row.body << ": " << codes;
    }
}

TEST_F(InterfaceCommandParseTest, ExportFormats)
{
    const struct
    {
        const char *text;
        uint32_t format;
    } rows[] = {
        {"image 1 to file \"x\" as raw", 18},
        {"image 1 to file \"x\" as raw with standard palette", 18},
        {"image 1 to file \"x\" as raw with palette tColors", 26},
        {"image 1 to file \"x\" as raw rgba with palette tColors", 20},
        {"image 1 to file \"x\" as gif with optimized palette", 4},
        {"snapshot to file \"x\"", 8},
    };
    for (const auto &row : rows)
    {
        RyParseErrors->Clear();
        RyTokenScanner scanner;
        std::string text = row.text;
        StartScanner(scanner, std::u16string(text.begin(), text.end()));
        RyExportStatement node;
        RyParseStatus status = node.Parse(scanner);
        RyOwned<RyString> errors;
        EXPECT_TRUE(RyParseErrors->CopyText(errors.out()));
        ASSERT_EQ(status, kRyParseStatusNormal) << row.text << Utf8(errors);
        EXPECT_EQ(node.GetFormat(), row.format) << row.text;
    }
}

} // namespace
