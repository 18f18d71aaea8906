// A 1024 × 768 card of 200 buttons of every style, with labels and icons, drawn off screen
// through the drawing context, beside the same fills, lines, polylines, text runs and icons
// issued to Cairo directly (the buttons drawn once into a context that writes them down); one
// hilite change redrawn on a card of 1 and of 200 buttons; menu text of 100 to 10,000 lines
// parsed, and parsed and built into menus, beside splitting it into lines with the foundation;
// and a typed accelerator found among 10 and 10,000 bindings.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/menu_string.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "foundation/strings/string_split.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "platform/interface/font_list.h"
#include "platform/linux/platform_fonts.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/null_context.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"
#include "testing/test_text.h"

namespace
{

// The length passed is in UTF-16 code units, not characters. The caller owns the string through
// the returned RyOwned, and a failed creation stops at RyBenchRequire.
RyOwned<RyString> Text(const std::u16string &text)
{
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// The text must end in a null, since strlen measures it.
RyOwned<RyName> Name(const char *text)
{
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

// A stack with one card of the given number of buttons, every style in turn, open.
class Card
{
  public:
    // RyDispatcher must already be set, as Before does, because the new stack is appended to it.
    // The icon image takes its id before any button does, so the buttons can refer to it by that
    // id.
    explicit Card(int count)
    {
        stack = new RyStack;
        stack->SetName(Name("Bench"));
        RyDispatcher->AppendStack(stack);
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, Name("DejaVu Sans"), 12, 0);
        card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        stack->SetCurrentCard(card);
        auto *icon = new RyImage;
        icon->SetId(stack->NextObjectId());
        icon->SetRect({0, 0, 16, 16});
        // The image only serves as the source of the buttons' icons, so it is hidden rather than
        // being one more control to show on the card.
        icon->SetFlag(false, kRyObjectFlagVisible);
        card->AttachControl(icon, nullptr);
        RyBitmap *bitmap = nullptr;
        RyBenchRequire(RyBitmapCreate(16, 16, bitmap));
        RyBitmapFill(bitmap, 0xFF3060C0);
        RyBenchRequire(icon->SetBitmap(bitmap, true));
        // The bitmap stays this constructor's to destroy once the image has been given it.
        RyBitmapDestroy(bitmap);
        const uint32_t styles[] = {kRyButtonStyleStandard,  kRyButtonStyleRoundRect,
                                   kRyButtonStyleCheckbox,  kRyButtonStyleRadio,
                                   kRyButtonStyleMenu,      kRyButtonStyleOval,
                                   kRyButtonStyleRectangle, kRyButtonStyleShadow,
                                   kRyButtonStyleOpaque,    kRyButtonStyleTransparent};
        const uint8_t modes[] = {kRyMenuModeOption, kRyMenuModePulldown, kRyMenuModeCascade};
        // Ten columns 102 apart and rows 38 apart. With 200 buttons the last one, i = 199, has its
        // left at 9 * 102 + 2 = 920 and its top at 19 * 38 + 2 = 724, so it ends at 1018 by 758,
        // inside 1024 by 768.
        for (int i = 0; i < count; i++)
        {
            auto *button = new RyButton;
            button->SetId(stack->NextObjectId());
            button->SetName(Name(("Button " + std::to_string(i)).c_str()));
            card->AttachControl(button, nullptr);
            // The style follows the column, so a card of 200 has 20 buttons of each style.
            uint32_t style = styles[i % 10];
            button->SetStyle(style);
            // The menu style falls in column 4 and its mode follows the row: button 4 is an option
            // menu, 14 a pulldown, 24 a cascade, and 34 an option menu again.
            if (style == kRyButtonStyleMenu) button->SetMenuMode(modes[(i / 10) % 3]);
            button->SetRect({int16_t((i % 10) * 102 + 2), int16_t((i / 10) * 38 + 2), 98, 34});
            (void)button->Open();
            if (i % 3 == 0) RyBenchRequire(button->SetHilite(0, true));
            // Icons go to columns 4 and 9, the menu and transparent styles: 40 of 200 buttons.
            if (i % 5 == 4) RyBenchRequire(button->SetIcon(kRyButtonIconPlain, icon->GetId()));
            buttons.push_back(button);
        }
    }
    // Open counts, so each button is closed until its count is back at 0 before the stack leaves
    // the dispatcher. The pool is drained last, after the stack's deletion may have put objects
    // into it.
    ~Card()
    {
        for (RyButton *button : buttons)
            while (button->GetOpenCount() != 0)
                (void)button->Close();
        RyDispatcher->RemoveStack(stack);
        delete stack;
        RyDeletionPoolDrainCurrent();
    }
    RyStack *stack = nullptr;
    RyCard *card = nullptr;
    // Bare pointers in creation order. They are not to be followed once the destructor has deleted
    // the stack.
    std::vector<RyButton *> buttons;
};

// One thing a button asked to draw, with the colour then current.
struct Primitive
{
    // The kind says which of the fields below hold something: points for lines and polygons, text
    // with x and y for text, rect for the rest.
    enum Kind
    {
        kFillRect,
        kStrokeRect,
        kLines,
        kPolygon,
        kFillRoundRect,
        kStrokeRoundRect,
        kFillOval,
        kStrokeOval,
        kText,
        kImage,
    } kind;
    // From 0 to 1, as cairo_set_source_rgb takes them.
    double red, green, blue;
    // Read for kLines alone: whether the last point is joined to the first.
    bool closed;
    RyRectangle rect;
    std::vector<RyPoint> points;
    std::string text;
    int x, y;
};

// Turns the drawing calls of the buttons into a list that IssueToCairo can replay. SetForeground
// only remembers the colour, and each recorded call copies the colour then current. Corner radii,
// arc angles, fonts and the flag arguments are dropped, so the replay uses its own fixed choices
// for them. Calls not overridden here fall to NullContext and leave no primitive.
class PrimitiveRecorder : public NullContext
{
  public:
    std::vector<Primitive> primitives;
    void SetForeground(const RyColor &color) override { m_color = color; }
    void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        // A single line is a polyline of two points, left open.
        Add(Primitive::kLines).points = {{x1, y1}, {x2, y2}};
    }
    void DrawLines(const RyPoint *points, uint16_t count, bool closed) override
    {
        Primitive &p = Add(Primitive::kLines);
        p.points.assign(points, points + count);
        p.closed = closed;
    }
    void DrawRect(const RyRectangle &rect, bool) override
    {
        Add(Primitive::kStrokeRect).rect = rect;
    }
    void FillRect(const RyRectangle &rect, bool) override { Add(Primitive::kFillRect).rect = rect; }
    void FillRects(const RyRectangle *rects, uint32_t count) override
    {
        // Each rectangle becomes a primitive of its own, so one call with five of them adds five
        // to the count.
        for (uint32_t i = 0; i < count; i++)
            Add(Primitive::kFillRect).rect = rects[i];
    }
    void FillPolygon(const RyPoint *points, uint16_t count) override
    {
        Add(Primitive::kPolygon).points.assign(points, points + count);
    }
    void FillRoundRect(const RyRectangle &rect, uint16_t, bool) override
    {
        Add(Primitive::kFillRoundRect).rect = rect;
    }
    void DrawRoundRect(const RyRectangle &rect, uint16_t, bool) override
    {
        Add(Primitive::kStrokeRoundRect).rect = rect;
    }
    // The angles are not kept: a segment of any extent is replayed as a whole oval.
    void FillSegment(const RyRectangle &rect, uint16_t, uint16_t, bool) override
    {
        Add(Primitive::kFillOval).rect = rect;
    }
    void DrawArc(const RyRectangle &rect, uint16_t, uint16_t, bool) override
    {
        Add(Primitive::kStrokeOval).rect = rect;
    }
    void DrawText(float x, int16_t y, RyStringRef string, RyFont *, bool, bool, bool, bool) override
    {
        Primitive &p = Add(Primitive::kText);
        p.text = Utf8(string);
        // The fraction of x is cut off, so 10.75 is kept as 10.
        p.x = int(x), p.y = y;
    }
    void DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range, RyFont *, bool,
                           bool, bool, bool) override
    {
        Primitive &p = Add(Primitive::kText);
        // The range is cut out before the conversion to UTF-8, because its offset and length count
        // units of the original text, not UTF-8 bytes. An offset past the end would make substr
        // throw.
        p.text = Utf8(TextOf(string).substr(range.offset, range.length));
        p.x = int(x), p.y = y;
    }
    // Only the destination is kept. The replay paints a surface of its own in place of the image's
    // pixels.
    void DrawImage(const RyImageDescriptor &, int16_t, int16_t, uint16_t width, uint16_t height,
                   int16_t x, int16_t y) override
    {
        Add(Primitive::kImage).rect = {x, y, width, height};
    }

  private:
    // Appends a primitive with the current colour and empty geometry for the caller to fill in.
    // The reference holds only until the next Add, which may move the vector's storage. The top
    // eight bits of a colour component are scaled to 0 to 1: 0xFFFF gives 255 / 255 = 1.0, and
    // 0x8000 gives 128 / 255, about 0.5.
    Primitive &Add(Primitive::Kind kind)
    {
        primitives.push_back({kind,
                              (m_color.red >> 8) / 255.0,
                              (m_color.green >> 8) / 255.0,
                              (m_color.blue >> 8) / 255.0,
                              false,
                              {0, 0, 0, 0},
                              {},
                              {},
                              0,
                              0});
        return primitives.back();
    }
    // Black until the first SetForeground, so a primitive recorded before it still has a defined
    // colour.
    RyColor m_color = GetBlack();
};

// Adds the outline to the path and leaves filling or stroking to the caller. The four quarter arcs
// run clockwise from the top right, and Cairo draws the straight sides itself by joining each arc
// to the end of the one before. The radius is fixed at 7.5, so a rectangle needs at least 15 each
// way for the arcs not to overlap.
void RoundRect(cairo_t *cr, const RyRectangle &r)
{
    double x = r.x, y = r.y, w = r.width, h = r.height, c = 7.5;
    // Without a new sub-path, a point left current would be joined to the first arc by a stray
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - c, y + c, c, -M_PI / 2, 0);
    cairo_arc(cr, x + w - c, y + h - c, c, 0, M_PI / 2);
    cairo_arc(cr, x + c, y + h - c, c, M_PI / 2, M_PI);
    cairo_arc(cr, x + c, y + c, c, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A unit circle stretched to the rectangle: one of 98 by 34 at (2, 2) is centred on (51, 19) and
// scaled by 49 and 17. Width and height must not be 0, since Cairo rejects a scale of 0 and puts
// the context into an error state.
void Oval(cairo_t *cr, const RyRectangle &r)
{
    cairo_save(cr);
    cairo_translate(cr, r.x + r.width / 2.0, r.y + r.height / 2.0);
    cairo_scale(cr, r.width / 2.0, r.height / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape after the restore, while a stroke that follows is made with an
    // unscaled pen.
    cairo_restore(cr);
}

// Replays the primitives in recorded order, so later ones cover earlier ones as they did when the
// buttons drew.
void IssueToCairo(cairo_t *cr, cairo_surface_t *icon, const std::vector<Primitive> &primitives)
{
    for (const Primitive &p : primitives)
    {
        // Set again for each primitive, which also replaces the icon surface that an image before
        // it left as the source.
        cairo_set_source_rgb(cr, p.red, p.green, p.blue);
        const RyRectangle &r = p.rect;
        switch (p.kind)
        {
        case Primitive::kFillRect:
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_fill(cr);
            break;
        case Primitive::kStrokeRect:
            cairo_set_line_width(cr, 1);
            // A line of width 1 lies half to each side of its path, so the path runs through pixel
            // centres. For x = 2 and width 98 it goes from 2.5 to 99.5 and covers pixels 2 to 99,
            // staying inside the rectangle.
            cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
            cairo_stroke(cr);
            break;
        case Primitive::kLines:
            cairo_set_line_width(cr, 1);
            // The first point is read before the loop, so a recorded polyline must have at least
            // one.
            cairo_move_to(cr, p.points[0].x + 0.5, p.points[0].y + 0.5);
            for (size_t i = 1; i < p.points.size(); i++)
                cairo_line_to(cr, p.points[i].x + 0.5, p.points[i].y + 0.5);
            if (p.closed) cairo_close_path(cr);
            cairo_stroke(cr);
            break;
        case Primitive::kPolygon:
            // No half pixel here: a fill covers the area between its edges, which lie on pixel
            // borders.
            cairo_move_to(cr, p.points[0].x, p.points[0].y);
            for (size_t i = 1; i < p.points.size(); i++)
                cairo_line_to(cr, p.points[i].x, p.points[i].y);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Primitive::kFillRoundRect:
            RoundRect(cr, r);
            cairo_fill(cr);
            break;
        case Primitive::kStrokeRoundRect:
            RoundRect(cr, r);
            cairo_stroke(cr);
            break;
        case Primitive::kFillOval:
            Oval(cr, r);
            cairo_fill(cr);
            break;
        case Primitive::kStrokeOval:
            Oval(cr, r);
            cairo_stroke(cr);
            break;
        case Primitive::kText:
            // The point is the left end of the text's baseline, not its top left corner.
            cairo_move_to(cr, p.x, p.y);
            cairo_show_text(cr, p.text.c_str());
            break;
        case Primitive::kImage:
            // The source's origin is moved to the rectangle's corner, otherwise the icon would lie
            // at the top left of the surface.
            cairo_set_source_surface(cr, icon, r.x, r.y);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_fill(cr);
            break;
        }
    }
}

// Calls the buttons directly rather than through the card, each with its own rectangle as the
// dirty area so that it draws in full. The recorder and the real context are both passed here, so
// the two benchmarks start from the same drawing.
void DrawCard(RyContext &context, Card &card)
{
    for (RyButton *button : card.buttons)
        button->Draw(context, button->GetRect(), false, false);
}

// Argument 0 hides the labels, leaving the faces, borders, indicators and icons.
void ShowNames(Card &card, bool on)
{
    for (RyButton *button : card.buttons)
        button->SetFlag(on, kRyButtonFlagShowName);
}

// The buttons draw once, before the timed loop, so the loop measures Cairo's work without the
// buttons' own layout and decisions.
void BM_Baseline_CairoButtonPrimitives(benchmark::State &state)
{
    Card card(200);
    ShowNames(card, state.range(0) != 0);
    PrimitiveRecorder recorder;
    DrawCard(recorder, card);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_surface_t *icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t *cr = cairo_create(surface);
    // This turns off smoothing for shapes; Cairo takes the smoothing of text from the font options
    // instead.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The same face and size that Card gives its stack.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    for (auto _ : state)
    {
        IssueToCairo(cr, icon, recorder.primitives);
        // Inside the loop, so that drawing Cairo may have put off is counted too.
        cairo_surface_flush(surface);
    }
    size_t texts = 0;
    for (const Primitive &p : recorder.primitives)
        texts += p.kind == Primitive::kText ? 1 : 0;
    // Plain counts for one pass over the card, not multiplied by the iterations.
    state.counters["primitives"] = double(recorder.primitives.size());
    state.counters["text_runs"] = double(texts);
    cairo_destroy(cr);
    cairo_surface_destroy(icon);
    cairo_surface_destroy(surface);
}

// The same card and argument as the Cairo baseline. What it takes beyond the baseline is the cost
// of the buttons' drawing code and of the drawing context. The context is made before the loop, so
// its creation is not timed.
void BM_ButtonsThroughTheContext(benchmark::State &state)
{
    Card card(200);
    ShowNames(card, state.range(0) != 0);
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        DrawCard(context, card);
}

// One button's hilite turned over and its rectangle drawn again, as the card draws a dirty
// area: the card's drawing index offers the area only to the controls near it.
void BM_OneHiliteChange(benchmark::State &state)
{
    Card card(int(state.range(0)));
    RyGraphicsContext context(1024, 768, true);
    RyButton *button = card.buttons[0];
    // Button 0 was hilited by Card, as 0 % 3 is 0, so the first pass sets what is already on and
    // the later ones alternate.
    bool on = false;
    for (auto _ : state)
    {
        on = !on;
        RyBenchRequire(button->SetHilite(0, on));
        card.card->Draw(context, button->GetRect());
    }
}

std::u16string MenuText(int lines)
{
    std::u16string text;
    for (int i = 0; i < lines; i++)
    {
        if (i % 10 == 3) text += u"\t";
        if (i % 25 == 7)
            text += u"-";
        else
            text += u"Item " + std::u16string(1, char16_t(u'A' + i % 26)) + u" number/" +
                    std::u16string(1, char16_t(u'a' + i % 26));
        text += u"\n";
    }
    return text;
}

// Takes the parsed items without making any controls, so that parsing is measured alone. Items
// with an empty label are not counted.
class CountingBuilder : public RyMenuBuilder
{
  public:
    size_t items = 0;
    bool AddItem(const RyMenuItem &item) override
    {
        items += item.label.size() != 0 ? 1 : 0;
        return false;
    }
};

// The baseline for the two menu benchmarks, on the same text and line counts.
void BM_Baseline_SplitIntoLines(benchmark::State &state)
{
    RyOwned<RyString> text = Text(MenuText(int(state.range(0))));
    RyOwned<RyString> line_end = Text(u"\n");
    for (auto _ : state)
    {
        RyProperListRef lines = nullptr;
        RyBenchRequire(RyStringSplitByDelimiter(text, line_end, kRyStringOptionExact, lines));
        // Each split hands over a new list, which would pile up over the iterations if it were not
        // released.
        RyValueRelease(lines);
    }
    // Iterations times lines, so the reported rate is lines per second and can be compared across
    // the sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ParseMenuString(benchmark::State &state)
{
    RyOwned<RyString> text = Text(MenuText(int(state.range(0))));
    for (auto _ : state)
    {
        // A new builder each time, so the count starts from 0 for every parse.
        CountingBuilder builder;
        RyBenchRequire(RyParseMenuString(text, builder, kRyMenuModePulldown));
        // Using the count keeps the compiler from dropping the work that leads to it.
        benchmark::DoNotOptimize(builder.items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The text parsed and built into the menu stacks of a pulldown, each item measured.
void BM_BuildMenu(benchmark::State &state)
{
    Card card(1);
    RyButton *button = card.buttons[0];
    // The first button of a Card has the standard style, so it is made a pulldown before it can
    // have a menu.
    button->SetStyle(kRyButtonStyleMenu);
    button->SetMenuMode(kRyMenuModePulldown);
    RyOwned<RyString> text = Text(MenuText(int(state.range(0))));
    for (auto _ : state)
    {
        // The button is open, so SetText itself finds the menu for the new text; the call after it
        // checks that there is one.
        button->SetText(text);
        RyBenchRequire(button->FindMenu());
        state.PauseTiming();
        // SetText returns at once for an equal text, so without emptying it here the second
        // iteration would build nothing. The old menu is dropped and the pool drained with the
        // clock stopped, which keeps the removal out of the figure and the memory from growing.
        button->SetText(kRyEmptyString);
        RyDeletionPoolDrainCurrent();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The key typed is the last bound. Its stack is not among the open ones, so no button acts on
// it and only the finding is measured.
void BM_FindAccelerator(benchmark::State &state)
{
    Card card(1);
    RyButton *button = card.buttons[0];
    RyStackList table(true);
    int bound = int(state.range(0));
    // The keys are consecutive: 10 bindings take 0x10000 to 0x10009, and 0x10009 is the one looked
    // for.
    for (int i = 0; i < bound; i++)
        RyBenchRequire(table.AddAccelerator(button, card.stack, 0x10000 + uint32_t(i),
                                            kRyMenuModifierControl));
    // The modifiers are global input state. They must match the bound ones while the loop runs,
    // and are cleared afterwards so that later benchmarks do not start with Control held.
    RyInputState.modifiers = kRyMenuModifierControl;
    uint32_t last = 0x10000 + uint32_t(bound - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.HandleAccelerator(last));
    RyInputState.modifiers = 0;
}

// Argument 1 draws with the labels and 0 without, so the difference between the two is the cost of
// text.
BENCHMARK(BM_Baseline_CairoButtonPrimitives)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonsThroughTheContext)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneHiliteChange)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_SplitIntoLines)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseMenuString)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMenu)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAccelerator)->Arg(10)->Arg(10000);

// The dispatcher made by Before and deleted by After; RyDispatcher points to the same object in
// between.
RyDispatch *g_dispatch = nullptr;

// Sets up what the benchmarks rely on, the foundation first and the dispatcher after the names and
// deletion pools. Card needs RyDispatcher from here.
void Before()
{
    RyBenchRequire(RyGInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyBenchRequire(RyDeletionPoolsInitialize());
    RyStackGlobalsReset();
    RyPlatformFontLayer = kRyDesktopFontHooks;
    // The look decides what the buttons draw, so another one would change the recorded primitives
    // and the figures.
    RyLookAndFeel = kRyLookWindows95;
    g_dispatch = new RyDispatch;
    RyDispatcher = g_dispatch;
    RyButtonRegisterKind();
}

// Undoes Before. The global pointer is cleared before the dispatcher is deleted, so nothing can
// reach it half destroyed, and the pool is drained before the pools themselves are finalized.
void After()
{
    RyDispatcher = nullptr;
    delete g_dispatch;
    RyDeletionPoolDrainCurrent();
    RyDeletionPoolsFinalize();
    RyStackGlobalsReset();
    RyPlatformFontLayer = {};
    RyPredefinedNamesFinalize();
    RyGFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
