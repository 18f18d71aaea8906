// The matchers behind the filter command: a wildcard pattern, a regular expression or a
// condition evaluated with "each" set to the piece. One matcher serves one command: it is built
// over the source (a text or an array) and asked about each chunk or element in turn.
#pragma once

#include "exec/text/regex.h"
#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

class RyExpression;

class RyPatternMatcher
{
  public:
    // Each retains what it is given; the options are the context's compare options.
    RyPatternMatcher(RyStringRef pattern, RyStringRef source, RyArrayRef source_array,
                     RyStringOptions options);
    RyPatternMatcher(const RyPatternMatcher &) = delete;
    RyPatternMatcher &operator=(const RyPatternMatcher &) = delete;
    virtual ~RyPatternMatcher();

    // Prepares the pattern; false with the reason in r_error (the caller's reference).
    [[nodiscard]] virtual bool Compile(RyStringRef &r_error);
    // The element under the key: its key's text when match_keys is set, else its value.
    virtual bool MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys) = 0;
    // That range of code units of the source text.
    virtual bool MatchRange(RyExecContext &context, RyRange range) = 0;
    // Whether a match could not be carried out (a limit, memory) rather than finding nothing.
    bool HasFailed() const { return m_failed; }

  protected:
    // The key's text or the element's value as text; null when it does not convert.
    RyStringRef CopyElementText(RyExecContext &context, RyNameRef key, bool match_keys);

    RyStringRef m_pattern = nullptr;
    RyStringRef m_source = nullptr;
    RyArrayRef m_source_array = nullptr;
    RyStringOptions m_options;
    bool m_failed = false;
};

class RyWildcardMatcher : public RyPatternMatcher
{
  public:
    RyWildcardMatcher(RyStringRef pattern, RyStringRef source, RyArrayRef source_array,
                      RyStringOptions options);
    bool MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys) override;
    bool MatchRange(RyExecContext &context, RyRange range) override;
    // The whole of the 8-bit chunk against the whole pattern. Letters compare caseless (ASCII
    // only) when `caseless` is set; class members always exactly. Backtracks to the last star
    // only, so the time is at most the product of the two lengths.
    static bool MatchNative(const char *chunk, uint32_t count, const char *pattern,
                            uint32_t pattern_length, bool caseless);

  private:
    // Set when pattern and source are both stored as native characters.
    bool m_native;
};

class RyRegexMatcher : public RyPatternMatcher
{
  public:
    // A form-insensitive comparison takes the pattern in its composed form.
    RyRegexMatcher(RyStringRef pattern, RyStringRef source, RyArrayRef source_array,
                   RyStringOptions options);
    ~RyRegexMatcher() override;
    [[nodiscard]] bool Compile(RyStringRef &r_error) override;
    bool MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys) override;
    bool MatchRange(RyExecContext &context, RyRange range) override;

  private:
    bool Run(RyStringRef text, RyRange range);
    bool RunUnits(const char16_t *units, uint32_t count);
    // The source's code units, widened once when it is stored as native characters.
    const char16_t *SourceUnits();

    RyRegexMatchState *m_state = nullptr;
    char16_t *m_widened = nullptr;
};

class RyExpressionMatcher : public RyPatternMatcher
{
  public:
    // The condition stays the caller's.
    RyExpressionMatcher(RyExpression *condition, RyStringRef source, RyArrayRef source_array,
                        RyStringOptions options);
    bool MatchArrayElement(RyExecContext &context, RyNameRef key, bool match_keys) override;
    bool MatchRange(RyExecContext &context, RyRange range) override;

  private:
    // The condition with "each" holding the piece; an evaluation that fails counts as false.
    bool Test(RyExecContext &context, RyValueRef piece);

    RyExpression *m_condition;
};
